/*
 * A modal dialog where the user picks how output files are written, starts a write run, follows
 * its progress and reads the result. ShowTasks calls Prepare, which resets the window to the start
 * phase, holds retired file-list items and asks for the output list to be built. Clicks on the
 * options pass through ApplyOutputOptions into the output manager. Start marks the write action as
 * planned, and the action handler hands it out. After that, manager callbacks (Progress, Finished)
 * and messenger messages (MSG_OUTPUT_STARTED, MSG_OUTPUT_FINISHED) move the window along. FPhase
 * decides what the single button does, whether the settings page can be used and whether the
 * window may close.
 */
#include "ui/writing/tasks.h"

#include "engine/config/parammanager.h"
#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/output/outputmanager.h"
#include "engine/sources/sources.h"
#include "kit/base/dpi.h"
#include "kit/base/focusorder.h"
#include "kit/buttons/button.h"
#include "runtime/gui/icons.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/engineinstances.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listwindow.h"
#include "ui/shell/pager.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

constexpr const char16_t* kCaption = u"Aufgaben";
constexpr const char16_t* kTitle = u"Dateien speichern";
constexpr const char16_t* kSettingsPage = u"Ausgabeeinstellungen";
constexpr const char16_t* kOutputPage = u"Ausgabe";
constexpr const char16_t* kOverwrite = u"Bestehende Dateien überschreiben";
constexpr const char16_t* kNewFile = u"Neue Datei anlegen";
constexpr const char16_t* kNameScheme = u"Namensschema: Dateiname-Zeitstempel.Endung";
constexpr const char16_t* kBackupToZip = u"Sicherung als ZIP-Archiv";
constexpr const char16_t* kOverwriteExisting = u"Existierende Dateien überschreiben";
constexpr const char16_t* kNothingToWrite =
    u"Es gibt nichts zu schreiben: Die Aktionsliste ist leer oder keine Datei der Dateiliste ist markiert.";
constexpr const char16_t* kListUpdating =
    u"Die Dateiliste wird noch aktualisiert: Geschrieben wird erst, wenn sie steht.";
constexpr const char16_t* kStart = u"Start";
constexpr const char16_t* kCancel = u"Abbrechen";
constexpr const char16_t* kClose = u"Schließen";
constexpr const char16_t* kWriting = u"Status: Dateien werden geschrieben";
constexpr const char16_t* kWritten = u"Status: Dateien wurden geschrieben";

constexpr int kTabHeight = 30;

// Returns null when there is no engine instance. Every caller checks for this, so without an
// engine the window still works but never writes.
TOutputManager* Manager()
{
    TEngineInstances* engine = TEngineInstances::Instance();
    return engine ? &engine->OutputManager() : nullptr;
}

// Passes the German source text through Tr. BuildWindow sets its first captions from the raw
// German, and SetPhase and AfterLanguageChanged later replace them with translated text through
// this helper.
QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

} // namespace

// The lambda that initialises the function-local static runs only on the first call, so the texts
// are registered once per process and later calls do nothing. The constructor calls this so the
// texts are known before the window is built.
void RegisterTasksTexts()
{
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kSettingsPage, kOutputPage, kOverwrite, kNewFile, kNameScheme, kBackupToZip,
                        kOverwriteExisting, kNothingToWrite, kListUpdating, kStart, kCancel, kClose, kWriting,
                        kWritten });
        RegisterOutputOptionTexts();
        return true;
    }();
    (void)done;
}

// The manager callbacks capture this, which is why the destructor clears them again. The window
// also registers with the messenger and the action handler, which deliver OnMessage and
// OnStateChanged.
TFormTasks::TFormTasks(QWidget* parent) : QDialog(parent)
{
    RegisterTasksTexts();
    setObjectName(FormName(TFormId::fiTasks));
    BuildWindow();
    if (TOutputManager* manager = Manager()) {
        manager->OnProgress = [this](int percent) { Progress(percent); };
        manager->OnFinished = [this](TOutputResult result) { Finished(result); };
    }
    TMessenger::Instance().AddReceiver(this);
    TActionHandler::Instance().AddReceiver(this);
}

// Undoes the constructor in reverse order. Clearing the callbacks stops the manager from reaching
// this window after it is destroyed.
TFormTasks::~TFormTasks()
{
    TActionHandler::Instance().RemoveReceiver(this);
    TMessenger::Instance().RemoveReceiver(this);
    if (TOutputManager* manager = Manager()) {
        manager->OnProgress = nullptr;
        manager->OnFinished = nullptr;
    }
}

// Builds a pager with a settings page (index 0) and an output page (index 1), plus one button
// whose caption and action follow FPhase.
void TFormTasks::BuildWindow()
{
    setWindowTitle(QString::fromUtf16(kCaption));
    // Only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    FPcOutput = new TPager(frame.Center);
    FPcOutput->setObjectName(QStringLiteral("pcOutput"));
    FPcOutput->SetTabHeight(ScaleForDpi(kTabHeight));
    frame.CenterLayout->addWidget(FPcOutput, 1);

    // The settings page: two ways of writing, each with its own check box
    // indented below it.
    FTbsSettings = new QWidget(FPcOutput);
    FTbsSettings->setObjectName(QStringLiteral("tbsSettings"));
    auto* settings = new QGridLayout(FTbsSettings);
    const int indent = ScaleForDpi(24);
    settings->setContentsMargins(ScaleForDpi(12), ScaleForDpi(12), ScaleForDpi(12), ScaleForDpi(12));
    settings->setVerticalSpacing(ScaleForDpi(6));
    settings->setColumnMinimumWidth(0, indent);
    FRbtnOverwrite = new QRadioButton(QString::fromUtf16(kOverwrite), FTbsSettings);
    FRbtnOverwrite->setObjectName(QStringLiteral("rbtnOverwrite"));
    FRbtnOverwrite->setChecked(true);
    FChkBackupToZip = new QCheckBox(QString::fromUtf16(kBackupToZip), FTbsSettings);
    FChkBackupToZip->setObjectName(QStringLiteral("chkBackupToZip"));
    FChkBackupToZip->setChecked(true);
    FRbtnNewFilename = new QRadioButton(QString::fromUtf16(kNewFile), FTbsSettings);
    FRbtnNewFilename->setObjectName(QStringLiteral("rbtnNewFilename"));
    FLblNameScheme = new QLabel(QString::fromUtf16(kNameScheme), FTbsSettings);
    FLblNameScheme->setObjectName(QStringLiteral("lblNameScheme"));
    FLblNameScheme->setWordWrap(true);
    FChkOverwrite = new QCheckBox(QString::fromUtf16(kOverwriteExisting), FTbsSettings);
    FChkOverwrite->setObjectName(QStringLiteral("chkOverwrite"));
    FChkOverwrite->setChecked(true);
    FLblNothingToWrite = new QLabel(QString::fromUtf16(kNothingToWrite), FTbsSettings);
    FLblNothingToWrite->setObjectName(QStringLiteral("lblNothingToWrite"));
    FLblNothingToWrite->setWordWrap(true);
    FLblNothingToWrite->hide();
    FLblListUpdating = new QLabel(QString::fromUtf16(kListUpdating), FTbsSettings);
    FLblListUpdating->setObjectName(QStringLiteral("lblListUpdating"));
    FLblListUpdating->setWordWrap(true);
    FLblListUpdating->hide();
    // Column 0 is only the indent, so each radio button spans both columns while its dependent
    // controls sit indented in column 1. Rows 2 and 6 are spacers and row 8 takes the spare
    // height.
    settings->addWidget(FRbtnOverwrite, 0, 0, 1, 2);
    settings->addWidget(FChkBackupToZip, 1, 1);
    settings->setRowMinimumHeight(2, ScaleForDpi(8));
    settings->addWidget(FRbtnNewFilename, 3, 0, 1, 2);
    settings->addWidget(FLblNameScheme, 4, 1);
    settings->addWidget(FChkOverwrite, 5, 1);
    settings->setRowMinimumHeight(6, ScaleForDpi(8));
    settings->addWidget(FLblNothingToWrite, 7, 0, 1, 2);
    settings->addWidget(FLblListUpdating, 7, 0, 1, 2); // never both at once
    settings->setRowStretch(8, 1);
    settings->setColumnStretch(1, 1);
    FPcOutput->addTab(FTbsSettings, QString::fromUtf16(kSettingsPage));
    // Every click maps the choice again, so the enabled state of the dependent controls and the
    // manager's output and backup types follow what is shown.
    for (QAbstractButton* control :
         std::initializer_list<QAbstractButton*>{ FRbtnOverwrite, FRbtnNewFilename, FChkBackupToZip, FChkOverwrite })
        connect(control, &QAbstractButton::clicked, this, [this] { ApplyOutputOptions(); });

    // The output page: the status above the output list, which places
    // itself below it.
    FTbsOutput = new QWidget(FPcOutput);
    FTbsOutput->setObjectName(QStringLiteral("tbsOutput"));
    auto* output = new QVBoxLayout(FTbsOutput);
    output->setContentsMargins(ScaleForDpi(8), ScaleForDpi(8), ScaleForDpi(8), ScaleForDpi(8));
    output->setSpacing(ScaleForDpi(6));
    FPnlStatus = new QWidget(FTbsOutput);
    FPnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    auto* status = new QVBoxLayout(FPnlStatus);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(ScaleForDpi(4));
    FPbProgress = new QProgressBar(FPnlStatus);
    FPbProgress->setObjectName(QStringLiteral("pbProgress"));
    // Matches Progress, which ignores values outside 0 to 100.
    FPbProgress->setRange(0, 100);
    status->addWidget(FPbProgress);
    auto* statusLine = new QHBoxLayout();
    FImgSuccess = new QLabel(FPnlStatus);
    FImgSuccess->setObjectName(QStringLiteral("imgSuccess"));
    const int picture = ScaleForDpi(20);
    // "dialog-ok" is no freedesktop name: the emblem that is, where a theme
    // lacks it.
    FImgSuccess->setPixmap(
        ThemeIcon(QStringLiteral("dialog-ok"), { QStringLiteral("emblem-default") }).pixmap(picture, picture));
    FImgSuccess->setFixedSize(picture, picture);
    statusLine->addWidget(FImgSuccess);
    FLblStatus = new QLabel(QString::fromUtf16(kWriting), FPnlStatus);
    FLblStatus->setObjectName(QStringLiteral("lblStatus"));
    FLblStatus->setWordWrap(true);
    statusLine->addWidget(FLblStatus, 1);
    status->addLayout(statusLine);
    output->addWidget(FPnlStatus);
    FPcOutput->addTab(FTbsOutput, QString::fromUtf16(kOutputPage));

    // The one button means start, cancel or close depending on FPhase. It opens with the start
    // caption.
    FBtnCancel = new TVYXButton(frame.Bottom);
    FBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    FBtnCancel->SetCaption(QString::fromUtf16(kStart));
    FBtnCancel->setMinimumWidth(ScaleForDpi(90));
    FBtnCancel->SetAutosize(true);
    FBtnCancel->SetDefault(true);
    frame.ButtonLayout->addWidget(FBtnCancel);
    connect(FBtnCancel, &TMouseEventPanel::Click, this, [this] { ButtonClicked(); });

    resize(ScaleForDpi(720), ScaleForDpi(480));
}

// The two radio buttons share a parent and are auto-exclusive, so the new-file choice needs no
// field of its own: it is simply OverwriteSources being false.
TOutputOptionChoice TFormTasks::Choice() const
{
    TOutputOptionChoice choice;
    choice.OverwriteSources = FRbtnOverwrite->isChecked();
    choice.BackupToZip = FChkBackupToZip->isChecked();
    choice.OverwriteExisting = FChkOverwrite->isChecked();
    return choice;
}

// Checking one radio button unchecks the other. setChecked emits no clicked signal, so the
// connected handler does not run and ApplyOutputOptions is called here instead.
void TFormTasks::SetChoice(const TOutputOptionChoice& choice)
{
    (choice.OverwriteSources ? FRbtnOverwrite : FRbtnNewFilename)->setChecked(true);
    FChkBackupToZip->setChecked(choice.BackupToZip);
    FChkOverwrite->setChecked(choice.OverwriteExisting);
    ApplyOutputOptions();
}

// MapOutputOptions decides which dependent controls are usable. The name-scheme label is enabled
// together with the overwrite-existing check box. The mapped output type and backup type also go
// to the manager whenever a manager exists.
void TFormTasks::ApplyOutputOptions()
{
    const TOutputOptions options = MapOutputOptions(Choice());
    FChkBackupToZip->setEnabled(options.BackupEnabled);
    FChkOverwrite->setEnabled(options.OverwriteExistingEnabled);
    FLblNameScheme->setEnabled(options.OverwriteExistingEnabled);
    if (TOutputManager* manager = Manager()) {
        manager->List().SetOutputType(options.OutputType);
        manager->SetBackupType(options.BackupType);
    }
}

void TFormTasks::Prepare()
{
    // The run holds the output list until it ends.
    if (FPhase == TPhase::phWriting)
        return;
    TMessenger& messenger = TMessenger::Instance();
    // Paired with MSG_RESTORE_PREVIEW_STATE, which done sends when the window closes.
    messenger.InformReceivers(MSG_SAVE_PREVIEW_STATE);
    // Puts the window back into its start state: settings page visible and current, status panel
    // and success image hidden, old outcome cleared.
    FPbProgress->setValue(0);
    FPcOutput->setTabVisible(0, true);
    FPcOutput->setCurrentIndex(0);
    FPnlStatus->hide();
    FImgSuccess->hide();
    FOutcome.reset();
    FLblStatus->setText(T(kWriting));
    SetPhase(TPhase::phStart);
    // The output list shows files of the file list by pointer: none of them
    // may be freed while the window is open, even when the file list drops
    // them (an unreadable file is removed once the preview has run).
    if (!FOpen && (FHeldItems = TSourceInfoRoot::Instance()))
        FHeldItems->HoldRetired();
    FOpen = true;
    // The answer arrives as MSG_OUTPUT_LIST_BUILT, which calls UpdateStartAvailability again.
    messenger.InformReceivers(MSG_BUILD_OUTPUT_LIST);
    ApplyOutputOptions();
    UpdateStartAvailability();
    // The window opens on the chosen way of writing.
    FocusFirstControl(FTbsSettings);
}

void TFormTasks::ShowTasks()
{
    Prepare();
    CentreOnMainWindow(this);
    ShowModal(TFormId::fiTasks);
}

// Only in the start phase does it show a hint or disable the button. For example, with an update
// pending and 3 listed files, the updating hint shows and the button stays enabled. With 0 files,
// only the nothing-to-write hint shows and the button is disabled. Both hints share row 7, but the
// updating hint requires a non-empty list, so they never overlap.
void TFormTasks::UpdateStartAvailability()
{
    const TOutputManager* manager = Manager();
    // Until a list update lands, the output list may hold files that left
    // the shown list. The scheduler hands the writing out only after it, and
    // the window then takes the new list (MSG_SOURCE_LIST_REBUILT).
    const bool updating = TActionHandler::Instance().IsListUpdatePending();
    const bool nothing = !manager || manager->List().Count() == 0;
    FLblListUpdating->setVisible(updating && !nothing && FPhase == TPhase::phStart);
    FLblNothingToWrite->setVisible(nothing && FPhase == TPhase::phStart);
    FBtnCancel->setEnabled(FPhase != TPhase::phStart || !nothing);
}

// Called through the action handler's receiver list. The pending-update state matters only before
// a run, hence the phase check.
void TFormTasks::OnStateChanged()
{
    if (FPhase == TPhase::phStart)
        UpdateStartAvailability();
}

// Always enables the button. Start disables it again right after switching to the writing phase.
void TFormTasks::SetPhase(TPhase phase)
{
    FPhase = phase;
    const char16_t* caption = phase == TPhase::phStart ? kStart : phase == TPhase::phWriting ? kCancel : kClose;
    FBtnCancel->SetCaption(T(caption));
    FBtnCancel->setEnabled(true);
    // The choices are the run's: they rest while it writes.
    FTbsSettings->setEnabled(phase != TPhase::phWriting);
}

// In the ended phase accept() goes through done, which then releases the held items.
void TFormTasks::ButtonClicked()
{
    switch (FPhase) {
    case TPhase::phStart:
        Start();
        break;
    case TPhase::phWriting:
        // Takes effect before the next file; the window stays until the end.
        if (TOutputManager* manager = Manager())
            manager->SetCancel(true);
        break;
    case TPhase::phEnded:
        accept();
        break;
    }
}

// Returns without effect when there is no manager or the list is empty, although the button is
// already disabled in that case. The options are pushed once more so the run uses what is shown.
void TFormTasks::Start()
{
    const TOutputManager* manager = Manager();
    if (!manager || manager->List().Count() == 0)
        return;
    ApplyOutputOptions();
    TActionStates::Instance().WriteFiles().MarkAsPlanned();
    // Handed out on the next pass of the event loop, not after the
    // scheduler's interval.
    TActionHandler::Instance().TickSoon();
    FLblNothingToWrite->hide();
    FLblListUpdating->hide();
    FPcOutput->setTabVisible(0, false);
    FPcOutput->setCurrentIndex(1);
    FPnlStatus->show();
    // Writing from here: the window is not closed before the run has ended.
    // The button waits for the scheduler to hand the writing out (a cancel
    // before that would be cleared when the run starts).
    SetPhase(TPhase::phWriting);
    // The button stays disabled until MSG_OUTPUT_STARTED calls SetPhase, which enables it as the
    // cancel button.
    FBtnCancel->setEnabled(false);
}

// For example, -1 or 150 leave the bar where it was.
void TFormTasks::Progress(int percent)
{
    if (percent >= 0 && percent <= 100)
        FPbProgress->setValue(percent);
}

// The phase does not change here; MSG_OUTPUT_FINISHED does that. The result and counts are stored
// so AfterLanguageChanged can rebuild the status text. No message box appears on success or in
// command mode. A cancelled run gets an information box and any other result an error box.
void TFormTasks::Finished(TOutputResult result)
{
    const TOutputManager* manager = Manager();
    const TOutputCounts counts = manager ? CountOutputs(manager->List()) : TOutputCounts();
    FOutcome = std::make_pair(result, counts);
    FLblStatus->setText(OutputStatusText(result, counts));
    FImgSuccess->setVisible(IsCleanSuccess(result, counts));
    if (result == TOutputResult::oprSuccess || TParamManager::Instance().CmdMode())
        return;
    MessageDlgResult(TOutputGenerator::GetOutputResultAsString(result),
                     result == TOutputResult::oprCancelled ? TMsgDlgType::mtInformation : TMsgDlgType::mtError,
                     TMsgButtonKind::mbkOk);
}

void TFormTasks::OnMessage(const TMsgInfo& msg)
{
    switch (msg.Msg) {
    case MSG_SHOW_TASKS:
        ShowTasks();
        break;
    case MSG_OUTPUT_LIST_BUILT:
        UpdateStartAvailability();
        break;
    case MSG_SOURCE_LIST_REBUILT:
        // The window takes the new list until its run has begun (also after
        // "Start", while the writing waits to be handed out).
        if (const TOutputManager* manager = Manager();
            manager && FOpen && FPhase != TPhase::phEnded && !manager->IsWriting())
            TMessenger::Instance().InformReceivers(MSG_BUILD_OUTPUT_LIST);
        break;
    // Repeats Start's switch to the output page and also covers a run that begins without Start
    // having been pressed. SetPhase here enables the cancel button.
    case MSG_OUTPUT_STARTED:
        FPcOutput->setTabVisible(0, false);
        FPcOutput->setCurrentIndex(1);
        FPnlStatus->show();
        FPbProgress->setValue(0);
        FOutcome.reset();
        FLblStatus->setText(T(kWriting));
        SetPhase(TPhase::phWriting);
        break;
    case MSG_OUTPUT_FINISHED:
        SetPhase(TPhase::phEnded);
        break;
    // The size is restored only when both width and height are stored, and never below the minimum
    // size hint. expandedTo takes the larger value in each dimension: stored 300x200 with a hint
    // of 400x150 gives 400x200.
    case MSG_SETTINGS_LOADED:
        if (const TSettings* settings = TSettings::Instance()) {
            const TWindowGeometry& size = settings->WindowSize(TSizedWindow::swTasks);
            if (size.Width && size.Height)
                resize(QSize(*size.Width, *size.Height).expandedTo(minimumSizeHint()));
        }
        break;
    default:
        break;
    }
}

// SetPhase with the current phase re-translates the button caption. The status text is rebuilt
// from the stored outcome if there is one, otherwise it shows the writing text.
void TFormTasks::AfterLanguageChanged()
{
    SetPhase(FPhase);
    if (FPhase == TPhase::phStart)
        UpdateStartAvailability();
    FLblStatus->setText(FOutcome ? OutputStatusText(FOutcome->first, FOutcome->second) : T(kWriting));
}

// Counterpart of the size restore in MSG_SETTINGS_LOADED.
void TFormTasks::StoreSettings(TSettings& settings) const
{
    TWindowGeometry& size = settings.WindowSize(TSizedWindow::swTasks);
    size.Width = width();
    size.Height = height();
}

// accept, reject and Escape all end here, so during a run none of them closes the window.
void TFormTasks::done(int result)
{
    // The report of the run stays in front of the user until "Schließen".
    if (FPhase == TPhase::phWriting)
        return;
    QDialog::done(result);
    // Once per opening, however often the window is told to close.
    if (!FOpen)
        return;
    FOpen = false;
    // Releases the hold taken by Prepare.
    if (FHeldItems)
        FHeldItems->ReleaseRetired();
    FHeldItems = nullptr;
    TMessenger& messenger = TMessenger::Instance();
    // Both messages are sent once per opening, after the dialog has finished.
    messenger.InformReceivers(MSG_RESTORE_PREVIEW_STATE);
    messenger.InformReceivers(MSG_LIMIT_BACKUPS);
}

// Blocks the title-bar close box during a run, which done's own guard alone would not cover.
void TFormTasks::closeEvent(QCloseEvent* event)
{
    if (FPhase == TPhase::phWriting) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

namespace {
// A static object that registers the factory for fiTasks at start-up, so the form can be created
// by its id.
const TFormRegistration kRegistration(TFormId::fiTasks, NewForm<TFormTasks>);
} // namespace

} // namespace pyrax
