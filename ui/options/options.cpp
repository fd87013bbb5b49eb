/*
 * Builds the options dialog's four pages, copies a TOptions into the controls and back, and
 * applies the edits. Prepare reloads the stored options from file unless the last save failed,
 * then shows them through ShowOptions. ShowOptions sets FLoading so that the change signals it
 * fires skip UpdateStates until the controls are filled. Each control change runs UpdateStates,
 * which enables the dependent controls and enables Übernehmen while the edits differ from the
 * options in effect. Apply stores the trimmed controls, saves, refreshes the exclusion filter,
 * handles a language switch and refills the controls; done sends MSG_LIMIT_BACKUPS once for each
 * Prepare.
 */
#include "ui/options/options.h"

#include "engine/config/pathes.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/focusorder.h"
#include "kit/buttons/button.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "kit/edits/spinedit.h"
#include "runtime/storage/base64.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/frames/settingsframe.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listwindow.h"
#include "ui/shell/pager.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pyrax {
namespace {

// These are the German texts. Widgets are built with them as they stand, and T passes one through
// Tr for messages and dialog titles.
constexpr const char16_t* kCaption = u"Optionen";
constexpr const char16_t* kTitle = u"Programmeinstellungen anpassen";
constexpr const char16_t* kProgramPage = u"Programm";
constexpr const char16_t* kBackupsPage = u"Sicherungen";
constexpr const char16_t* kConfirmationsPage = u"Bestätigungen";
constexpr const char16_t* kExclusionsPage = u"Ausschluss";
constexpr const char16_t* kEditor = u"Standard-Text-Editor:";
constexpr const char16_t* kCheckForUpdates = u"Beim Programmstart nach Aktualisierungen suchen";
constexpr const char16_t* kLanguage = u"Sprache:";
constexpr const char16_t* kAmbiguous = u"Verwende bei mehrdeutiger Kodierung:";
constexpr const char16_t* kAnsi = u"ANSI (System-Zeichensatz)";
constexpr const char16_t* kUtf8 = u"UTF-8";
constexpr const char16_t* kStartTab = u"Starte mit Registerkarte:";
constexpr const char16_t* kTabActions = u"Aktionen";
constexpr const char16_t* kTabFiles = u"Dateien";
constexpr const char16_t* kSharedFolder = u"Mit anderen Anwendern geteiltes, gemeinsames Profilverzeichnis:";
constexpr const char16_t* kMaxBackups = u"Maximale Anzahl der aufbewahrten Sicherungen:";
constexpr const char16_t* kLimitBackups = u"Anzahl der Sicherungen begrenzen auf";
constexpr const char16_t* kConfirmDeletion = u"Automatische Löschung bestätigen";
constexpr const char16_t* kConfirmations = u"Bestätigungen:";
constexpr const char16_t* kConfirmClear = u"Aktionsliste leeren";
constexpr const char16_t* kExclusions =
    u"Ordner/Dateien mit folgenden Dateinamensmasken ausschließen (Werte bitte zeilenweise eingeben):";
constexpr const char16_t* kExclFolders = u"Ordner (Namen/Pfade)";
constexpr const char16_t* kExclFiles = u"Dateien (Namen/Endungen)";
constexpr const char16_t* kExcludedFolders = u"Auszuschließende Ordner";
constexpr const char16_t* kExcludedFiles = u"Auszuschließende Dateien";
constexpr const char16_t* kFolderExample = u"Beispiel: .git, bin oder /projekt/build";
constexpr const char16_t* kFileExample = u"Beispiel: *.bak, *.tmp oder Thumbs.db";
constexpr const char16_t* kOk = u"OK";
constexpr const char16_t* kCancel = u"Abbrechen";
constexpr const char16_t* kApply = u"Übernehmen";
constexpr const char16_t* kChooseEditor = u"Texteditor wählen";
constexpr const char16_t* kAllFiles = u"Alle Dateien (*)";
constexpr const char16_t* kChooseFolder = u"Ordner wählen";
constexpr const char16_t* kRestartNeeded = u"Die Änderung der Sprache erfordert einen Neustart des Programms!";

// The list's entries name each language in itself.
const QString kLanguageNames[] = { QStringLiteral("Deutsch"), QStringLiteral("English") };

// The tab height is in unscaled pixels; ScaleForDpi applies the screen factor where it is used.
constexpr int kTabHeight = 30;

QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

// A stored mask text as the memo holds it: decoded, every break CR LF.
QString MasksWithCrLf(const QString& base64)
{
    // Masks are stored base64-encoded. Decoding them and making every break CR LF lets a stored
    // text and a memo text be compared whatever their line breaks were.
    return TextWithCrLf(DecodeBase64(base64));
}

QLabel* NewLabel(QWidget* parent, const char* name, const char16_t* caption)
{
    auto* label = new QLabel(QString::fromUtf16(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// Works for any button type that takes a caption and a parent, here QCheckBox and QRadioButton.
template <class T>
T* NewButton(QWidget* parent, const char* name, const char16_t* caption)
{
    auto* button = new T(QString::fromUtf16(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// An edit with a "..." button beside it.
QHBoxLayout* EditWithBrowse(QWidget* parent, TVYXEdit*& edit, const char* editName, QPushButton*& browse,
                            const char* browseName)
{
    auto* row = new QHBoxLayout();
    edit = new TVYXEdit(parent);
    edit->setObjectName(QString::fromLatin1(editName));
    row->addWidget(edit, 1);
    browse = new QPushButton(QStringLiteral("..."), parent);
    browse->setObjectName(QString::fromLatin1(browseName));
    // The browse button is at least as wide as it is high, and never narrower than 30 scaled
    // pixels.
    browse->setFixedWidth(std::max(browse->sizeHint().height(), ScaleForDpi(30)));
    row->addWidget(browse);
    return row;
}

QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    // The margin is 12 pixels and the spacing 6, both scaled for the screen.
    const int margin = ScaleForDpi(12);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(ScaleForDpi(6));
    return layout;
}

} // namespace

void RegisterOptionsWindowTexts()
{
    // A function-local static runs the registration once per process, however many windows are
    // built.
    static const bool done = [] {
        RegisterTexts({ kCaption,
                        kTitle,
                        kProgramPage,
                        kBackupsPage,
                        kConfirmationsPage,
                        kExclusionsPage,
                        kEditor,
                        kCheckForUpdates,
                        kLanguage,
                        kAmbiguous,
                        kAnsi,
                        kStartTab,
                        kTabActions,
                        kTabFiles,
                        kSharedFolder,
                        kMaxBackups,
                        kLimitBackups,
                        kConfirmDeletion,
                        kConfirmations,
                        kConfirmClear,
                        kExclusions,
                        kExclFolders,
                        kExclFiles,
                        kExcludedFolders,
                        kExcludedFiles,
                        kFolderExample,
                        kFileExample,
                        kOk,
                        kCancel,
                        kApply,
                        kChooseEditor,
                        kAllFiles,
                        kChooseFolder,
                        kRestartNeeded });
        // The save error texts are registered here too, because Apply can show the save error.
        RegisterSaveErrorTexts();
        return true;
    }();
    (void)done;
}

TLanguageType ShownLanguage(const TOptions& options, TLanguageType systemLanguage)
{
    // Until a language has been chosen the list follows the system. For example, fresh options
    // with FLanguageChosen false on an English system show English.
    return options.FLanguageChosen ? options.FLanguageType : systemLanguage;
}

bool OptionsDiffer(const TOptions& edited, const TOptions& stored)
{
    // Each field the dialog edits is compared, and FLanguageChosen is not one of them. The mask
    // fields are compared after decoding and CR LF normalising, so a text that differs only in its
    // line breaks is no change.
    return edited.FLanguageType != stored.FLanguageType || edited.FCheckForUpdates != stored.FCheckForUpdates
           || edited.FLimitBackups != stored.FLimitBackups || edited.FMaxBackups != stored.FMaxBackups
           || edited.FConfirmBackupDeletion != stored.FConfirmBackupDeletion
           || edited.FConfirmClearActionList != stored.FConfirmClearActionList
           || edited.FDefaultTextEditor != stored.FDefaultTextEditor || edited.FAnsiAsUtf8 != stored.FAnsiAsUtf8
           || edited.FStartWithFilesTab != stored.FStartWithFilesTab
           || edited.FSecondaryProfilePath != stored.FSecondaryProfilePath
           || edited.FActiveExclusions != stored.FActiveExclusions
           || MasksWithCrLf(edited.FExcludedFolders) != MasksWithCrLf(stored.FExcludedFolders)
           || MasksWithCrLf(edited.FExcludedFiles) != MasksWithCrLf(stored.FExcludedFiles);
}

// SystemLanguage answers the system language; ShowOptions falls back to German when it is null.
TFormOptions::TFormOptions(QWidget* parent) : QDialog(parent), SystemLanguage(&TLanguageManager::GetSystemLanguageType)
{
    RegisterOptionsWindowTexts();
    setObjectName(FormName(TFormId::fiOptions));
    BuildWindow();
}

void TFormOptions::BuildWindow()
{
    setWindowTitle(QString::fromUtf16(kCaption));
    // The title bar keeps only its title and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    FPcOptions = new TPager(frame.Center);
    FPcOptions->setObjectName(QStringLiteral("pcOptions"));
    FPcOptions->SetTabHeight(ScaleForDpi(kTabHeight));
    FPcOptions->addTab(BuildProgramPage(), QString::fromUtf16(kProgramPage));
    FPcOptions->addTab(BuildBackupsPage(), QString::fromUtf16(kBackupsPage));
    FPcOptions->addTab(BuildConfirmationsPage(), QString::fromUtf16(kConfirmationsPage));
    FPcOptions->addTab(BuildExclusionsPage(), QString::fromUtf16(kExclusionsPage));
    FPcOptions->setCurrentIndex(pgProgram);
    frame.CenterLayout->addWidget(FPcOptions, 1);

    // Each bottom button gets its name and caption. It is at least 90 scaled pixels wide and grows
    // to fit its caption.
    const auto newButton = [&frame](const char* name, const char16_t* caption) {
        auto* button = new TVYXButton(frame.Bottom);
        button->setObjectName(QString::fromLatin1(name));
        button->SetCaption(QString::fromUtf16(caption));
        button->setMinimumWidth(ScaleForDpi(90));
        button->SetAutosize(true);
        frame.ButtonLayout->addWidget(button);
        return button;
    };
    FBtnOk = newButton("btnOK", kOk);
    FBtnOk->SetDefault(true);
    FBtnCancel = newButton("btnCancel", kCancel);
    FBtnApply = newButton("btnApply", kApply);
    // OK applies even when nothing changed and then closes as accepted. Übernehmen applies only
    // when the controls differ from the options in effect.
    connect(FBtnOk, &TMouseEventPanel::Click, this, [this] {
        Apply();
        accept();
    });
    connect(FBtnCancel, &TMouseEventPanel::Click, this, &QDialog::reject);
    connect(FBtnApply, &TMouseEventPanel::Click, this, [this] {
        if (IsDirty())
            Apply();
    });

    // Every change of a control sets "Übernehmen" and the dependent controls.
    const auto changed = [this] { UpdateStates(); };
    // These connections must come after the page builders, which set the member pointers they use.
    for (QCheckBox* box : { FChkCheckForUpdates, FChkLimitBackups, FChkConfirmBackupDeletion,
                            FChkConfirmClearActionList, FChkExclFolders, FChkExclFiles })
        connect(box, &QCheckBox::toggled, this, changed);
    for (QRadioButton* radio : { FRbtnAnsi, FRbtnUtf8, FRbtnTabActions, FRbtnTabFiles })
        connect(radio, &QRadioButton::toggled, this, changed);
    connect(FCbLngTypes, &QComboBox::currentIndexChanged, this, changed);
    connect(FEdtDefaultTextEditor, &TBorderedEdit::Change, this, changed);
    connect(FEdtSecondaryProfilePath, &TBorderedEdit::Change, this, changed);
    connect(FSpedtMaxBackups, &TCustomSpinEdit::Change, this, changed);
    connect(FMemoFolders, &QsciScintilla::textChanged, this, changed);
    connect(FMemoFiles, &QsciScintilla::textChanged, this, changed);
    connect(FBtnDefaultTextEditor, &QPushButton::clicked, this, [this] { ChooseEditor(); });
    connect(FBtnSecondaryProfilePath, &QPushButton::clicked, this, [this] { ChooseProfileFolder(); });

    resize(ScaleForDpi(600), ScaleForDpi(470));
}

QWidget* TFormOptions::BuildProgramPage()
{
    auto* page = new QWidget(FPcOptions);
    page->setObjectName(QStringLiteral("tbsProgram"));
    QVBoxLayout* layout = PageLayout(page);

    QLabel* editorLabel = NewLabel(page, "lblDefaultTextEditor", kEditor);
    layout->addWidget(editorLabel);
    layout->addLayout(EditWithBrowse(page, FEdtDefaultTextEditor, "edtDefaultTextEditor", FBtnDefaultTextEditor,
                                     "btnDefaultTextEditor"));
    // As buddy, the label's mnemonic moves the focus to the edit.
    editorLabel->setBuddy(FEdtDefaultTextEditor);
    SetTranslatedAccessibleName(FEdtDefaultTextEditor, QString::fromUtf16(kEditor));
    SetTranslatedAccessibleName(FBtnDefaultTextEditor, QString::fromUtf16(kChooseEditor));
    layout->addSpacing(ScaleForDpi(4));

    FChkCheckForUpdates = NewButton<QCheckBox>(page, "chkCheckForUpdates", kCheckForUpdates);
    layout->addWidget(FChkCheckForUpdates);
    layout->addSpacing(ScaleForDpi(4));

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(ScaleForDpi(12));
    grid->setVerticalSpacing(ScaleForDpi(6));
    QLabel* languageLabel = NewLabel(page, "lblLanguage", kLanguage);
    languageLabel->setWordWrap(false);
    FCbLngTypes = new QComboBox(page);
    FCbLngTypes->setObjectName(QStringLiteral("cbLngTypes"));
    for (const QString& name : kLanguageNames)
        FCbLngTypes->addItem(name);
    languageLabel->setBuddy(FCbLngTypes);
    grid->addWidget(languageLabel, 0, 0);
    grid->addWidget(FCbLngTypes, 0, 1, Qt::AlignLeft);

    // The grid's captions keep one line: a wrapping caption lets the grid
    // squeeze its column until the text stands on three lines.
    QLabel* ambiguousLabel = NewLabel(page, "lblAmbiguous", kAmbiguous);
    ambiguousLabel->setWordWrap(false);
    FRbtnAnsi = NewButton<QRadioButton>(page, "rbtnAnsi", kAnsi);
    FRbtnUtf8 = NewButton<QRadioButton>(page, "rbtnUtf8", kUtf8);
    auto* codePages = new QButtonGroup(page);
    codePages->addButton(FRbtnAnsi);
    codePages->addButton(FRbtnUtf8);
    EnterRadioGroupAtChecked(codePages->buttons());
    auto* codePageRow = new QHBoxLayout();
    codePageRow->addWidget(FRbtnAnsi);
    codePageRow->addWidget(FRbtnUtf8);
    codePageRow->addStretch(1);
    grid->addWidget(ambiguousLabel, 1, 0);
    grid->addLayout(codePageRow, 1, 1);

    QLabel* startTabLabel = NewLabel(page, "lblStartTab", kStartTab);
    startTabLabel->setWordWrap(false);
    FRbtnTabActions = NewButton<QRadioButton>(page, "rbtnTabActions", kTabActions);
    FRbtnTabFiles = NewButton<QRadioButton>(page, "rbtnTabFiles", kTabFiles);
    auto* tabs = new QButtonGroup(page);
    tabs->addButton(FRbtnTabActions);
    tabs->addButton(FRbtnTabFiles);
    EnterRadioGroupAtChecked(tabs->buttons());
    auto* tabRow = new QHBoxLayout();
    tabRow->addWidget(FRbtnTabActions);
    tabRow->addWidget(FRbtnTabFiles);
    tabRow->addStretch(1);
    grid->addWidget(startTabLabel, 2, 0);
    grid->addLayout(tabRow, 2, 1);
    // Only column 1 takes extra width, so the caption column stays as wide as its longest caption.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addSpacing(ScaleForDpi(4));

    QLabel* folderLabel = NewLabel(page, "lblSecondaryProfilePath", kSharedFolder);
    layout->addWidget(folderLabel);
    layout->addLayout(EditWithBrowse(page, FEdtSecondaryProfilePath, "edtSecondaryProfilePath",
                                     FBtnSecondaryProfilePath, "btnSecondaryProfilePath"));
    folderLabel->setBuddy(FEdtSecondaryProfilePath);
    SetTranslatedAccessibleName(FEdtSecondaryProfilePath, QString::fromUtf16(kSharedFolder));
    SetTranslatedAccessibleName(FBtnSecondaryProfilePath, QString::fromUtf16(kChooseFolder));
    layout->addStretch(1);
    return page;
}

QWidget* TFormOptions::BuildBackupsPage()
{
    auto* page = new QWidget(FPcOptions);
    page->setObjectName(QStringLiteral("tbsBackups"));
    QVBoxLayout* layout = PageLayout(page);
    layout->addWidget(NewLabel(page, "lblMaxBackups", kMaxBackups));
    auto* row = new QHBoxLayout();
    FChkLimitBackups = NewButton<QCheckBox>(page, "chkLimitBackups", kLimitBackups);
    row->addWidget(FChkLimitBackups);
    FSpedtMaxBackups = new TVYXSpinEdit(page);
    FSpedtMaxBackups->setObjectName(QStringLiteral("spedtMaxBackups"));
    // The range is 1 to 10000. The default stands until ShowOptions sets the stored value.
    FSpedtMaxBackups->SetMinValue(1);
    FSpedtMaxBackups->SetMaxValue(10000);
    FSpedtMaxBackups->SetValue(TOptions::kDefaultMaxBackups);
    // The check box before it is "Anzahl der Sicherungen begrenzen auf".
    SetTranslatedAccessibleName(FSpedtMaxBackups, QString::fromUtf16(kMaxBackups));
    row->addWidget(FSpedtMaxBackups);
    row->addStretch(1);
    layout->addLayout(row);
    FChkConfirmBackupDeletion = NewButton<QCheckBox>(page, "chkConfirmBackupDeletion", kConfirmDeletion);
    layout->addWidget(FChkConfirmBackupDeletion);
    layout->addStretch(1);
    return page;
}

QWidget* TFormOptions::BuildConfirmationsPage()
{
    auto* page = new QWidget(FPcOptions);
    page->setObjectName(QStringLiteral("tbsConfirmations"));
    QVBoxLayout* layout = PageLayout(page);
    layout->addWidget(NewLabel(page, "lblConfirmations", kConfirmations));
    FChkConfirmClearActionList = NewButton<QCheckBox>(page, "chkConfirmClearActionList", kConfirmClear);
    layout->addWidget(FChkConfirmClearActionList);
    layout->addStretch(1);
    return page;
}

QWidget* TFormOptions::BuildExclusionsPage()
{
    auto* page = new QWidget(FPcOptions);
    page->setObjectName(QStringLiteral("tbsExclusions"));
    QVBoxLayout* layout = PageLayout(page);
    layout->addWidget(NewLabel(page, "lblExclusions", kExclusions));
    // Each list follows the check box that turns it on, and is named for what it holds.
    const auto addList = [&](QCheckBox*& box, const char* boxName, const char16_t* caption, TSynEditMemo*& memo,
                             const char* memoName, const char16_t* memoCaption, const char* exampleName,
                             const char16_t* example) {
        box = NewButton<QCheckBox>(page, boxName, caption);
        layout->addWidget(box);
        memo = new TSynEditMemo(page);
        memo->setObjectName(QString::fromLatin1(memoName));
        SetTranslatedAccessibleName(memo, QString::fromUtf16(memoCaption));
        // Each memo has a stretch of 1, so the two lists share the spare height equally.
        memo->setMinimumHeight(ScaleForDpi(70));
        layout->addWidget(memo, 1);
        QLabel* label = NewLabel(page, exampleName, example);
        // The example line is disabled so it reads as a greyed hint.
        label->setEnabled(false);
        layout->addWidget(label);
    };
    addList(FChkExclFolders, "chkExclFolders", kExclFolders, FMemoFolders, "memoFolders", kExcludedFolders,
            "lblFolderExample", kFolderExample);
    layout->addSpacing(ScaleForDpi(4));
    addList(FChkExclFiles, "chkExclFiles", kExclFiles, FMemoFiles, "memoFiles", kExcludedFiles, "lblFileExample",
            kFileExample);
    return page;
}

void TFormOptions::Prepare()
{
    FOpen = true;
    // The options singleton is created on first use.
    TOptions& options = TOptions::Instance() ? *TOptions::Instance() : TOptions::CreateInstance();
    // After a failed save the file is older than the options in effect;
    // those are shown, so nothing the user set is silently dropped.
    if (!FSaveFailed) {
        // A copy is loaded, so the options in effect are replaced only when the file differs in an
        // edited field or in whether a language was chosen.
        TOptions fromFile = options;
        fromFile.Load();
        if (OptionsDiffer(fromFile, options) || fromFile.FLanguageChosen != options.FLanguageChosen)
            options.Assign(fromFile);
    }
    // Apply compares against this to tell whether the language changed since the window opened or
    // since the last Apply.
    FPreviousLanguage = TLanguageManager::Instance().Language();
    ShowOptions(options);
    CentreOnMainWindow(this);
}

void TFormOptions::ShowOptions(const TOptions& options)
{
    // While FLoading is set, UpdateStates returns at once for each change signal that the setters
    // fire. It runs once at the end instead.
    FLoading = true;
    FEdtDefaultTextEditor->SetText(options.FDefaultTextEditor);
    FChkCheckForUpdates->setChecked(options.FCheckForUpdates);
    const TLanguageType shown = ShownLanguage(options, SystemLanguage ? SystemLanguage() : TLanguageType::lngDe);
    // Index 0 is German and 1 is English, as in kLanguageNames; StoreControls maps back the same
    // way.
    FCbLngTypes->setCurrentIndex(shown == TLanguageType::lngEn ? 1 : 0);
    (options.FAnsiAsUtf8 ? FRbtnUtf8 : FRbtnAnsi)->setChecked(true);
    (options.FStartWithFilesTab ? FRbtnTabFiles : FRbtnTabActions)->setChecked(true);
    FEdtSecondaryProfilePath->SetText(options.FSecondaryProfilePath);
    FChkLimitBackups->setChecked(options.FLimitBackups);
    FSpedtMaxBackups->SetValue(options.FMaxBackups);
    FChkConfirmBackupDeletion->setChecked(options.FConfirmBackupDeletion);
    FChkConfirmClearActionList->setChecked(options.FConfirmClearActionList);
    FChkExclFolders->setChecked(options.FActiveExclusions.contains(TExclusion::xclFolders));
    FMemoFolders->setText(MasksWithCrLf(options.FExcludedFolders));
    FChkExclFiles->setChecked(options.FActiveExclusions.contains(TExclusion::xclFiles));
    FMemoFiles->setText(MasksWithCrLf(options.FExcludedFiles));
    FLoading = false;
    UpdateStates();
}

// Apply stores trimmed paths, while EditedOptions compares them untrimmed. A typed trailing blank
// therefore enables Übernehmen, and after Apply the trimmed text shown makes the controls equal to
// the stored options again.
void TFormOptions::StoreControls(TOptions& options, bool trimmed) const
{
    options.FLanguageType = FCbLngTypes->currentIndex() == 1 ? TLanguageType::lngEn : TLanguageType::lngDe;
    options.FCheckForUpdates = FChkCheckForUpdates->isChecked();
    options.FDefaultTextEditor = trimmed ? FEdtDefaultTextEditor->Text().trimmed() : FEdtDefaultTextEditor->Text();
    options.FSecondaryProfilePath =
        trimmed ? FEdtSecondaryProfilePath->Text().trimmed() : FEdtSecondaryProfilePath->Text();
    options.FAnsiAsUtf8 = FRbtnUtf8->isChecked();
    options.FStartWithFilesTab = FRbtnTabFiles->isChecked();
    options.FLimitBackups = FChkLimitBackups->isChecked();
    options.FMaxBackups = FSpedtMaxBackups->Value();
    options.FConfirmBackupDeletion = FChkConfirmBackupDeletion->isChecked();
    options.FConfirmClearActionList = FChkConfirmClearActionList->isChecked();
    TActiveExclusions active;
    if (FChkExclFolders->isChecked())
        active.include(TExclusion::xclFolders);
    if (FChkExclFiles->isChecked())
        active.include(TExclusion::xclFiles);
    options.FActiveExclusions = active;
    options.SetExcludedFoldersText(TextWithCrLf(FMemoFolders->text()));
    options.SetExcludedFilesText(TextWithCrLf(FMemoFiles->text()));
}

TOptions TFormOptions::EditedOptions() const
{
    // Starts from the options in effect, so fields this dialog does not show carry over unchanged.
    TOptions edited = TOptions::Instance() ? *TOptions::Instance() : TOptions();
    StoreControls(edited, false);
    return edited;
}

bool TFormOptions::IsDirty() const
{
    const TOptions* stored = TOptions::Instance();
    // Without an options instance the dialog always counts as changed.
    return !stored || OptionsDiffer(EditedOptions(), *stored);
}

void TFormOptions::UpdateStates()
{
    if (FLoading)
        return;
    // The spin edit and each memo can be used only while their check box is checked.
    FSpedtMaxBackups->setEnabled(FChkLimitBackups->isChecked());
    FMemoFolders->setEnabled(FChkExclFolders->isChecked());
    FMemoFiles->setEnabled(FChkExclFiles->isChecked());
    FBtnApply->setEnabled(IsDirty());
}

bool TFormOptions::Apply()
{
    TOptions& options = TOptions::Instance() ? *TOptions::Instance() : TOptions::CreateInstance();
    // A copy of the options from before Assign, needed afterwards to tell whether the exclusions
    // changed.
    const TOptions before = options;
    TOptions updated = options;
    StoreControls(updated, true);
    // Every Apply marks the language as chosen, so from then on the shown language no longer
    // follows the system.
    updated.FLanguageChosen = true;
    const bool exclusionsChanged = updated.FActiveExclusions != before.FActiveExclusions
                                   || MasksWithCrLf(updated.FExcludedFolders) != MasksWithCrLf(before.FExcludedFolders)
                                   || MasksWithCrLf(updated.FExcludedFiles) != MasksWithCrLf(before.FExcludedFiles);
    options.Assign(updated);
    const bool saved = options.Save();
    // After a failed save the next Prepare keeps the options in memory instead of reloading the
    // older file.
    FSaveFailed = !saved;
    if (!saved)
        ShowOptionsSaveError();

    // When the exclusions changed, the filter is rebuilt, the file parameter check and the list
    // update are marked as planned, and receivers are told to refresh the preview.
    if (exclusionsChanged) {
        options.UpdateExclusionFilter();
        TActionStates& states = TActionStates::Instance();
        states.CheckFileParameters().MarkAsPlanned();
        states.UpdateList().MarkAsPlanned();
        TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
    }
    // The restart message appears once per change. For example, after switching to English and
    // applying twice, only the first Apply shows it, because FPreviousLanguage is updated.
    if (options.FLanguageType != FPreviousLanguage) {
        ApplyLanguage();
        FPreviousLanguage = options.FLanguageType;
        MessageDlgResult(T(kRestartNeeded), TMsgDlgType::mtInformation, TMsgButtonKind::mbkOk);
    }
    // The controls show what was stored (the texts trimmed).
    ShowOptions(options);
    return saved;
}

void TFormOptions::ChooseEditor()
{
    const QString current = FEdtDefaultTextEditor->Text().trimmed();
    // The dialog starts in the folder of the editor path typed now; an empty path leaves the start
    // folder to the dialog.
    const QString start = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen = UiServices().GetOpenFileName(this, T(kChooseEditor), start, { T(kAllFiles) });
    // A cancelled dialog answers an empty name and leaves the edit unchanged.
    if (!chosen.isEmpty())
        FEdtDefaultTextEditor->SetText(chosen);
}

void TFormOptions::ChooseProfileFolder()
{
    const QString chosen =
        UiServices().GetExistingFolder(this, T(kChooseFolder), FEdtSecondaryProfilePath->Text().trimmed());
    if (!chosen.isEmpty())
        FEdtSecondaryProfilePath->SetText(chosen);
}

void TFormOptions::SelectPage(int page)
{
    // A page number outside the pager's range is ignored.
    if (page >= 0 && page < FPcOptions->count())
        FPcOptions->setCurrentIndex(page);
}

void TFormOptions::AfterLanguageChanged()
{
    // The language list names each language in itself: nothing to translate.
    for (int i = 0; i < FCbLngTypes->count(); ++i)
        FCbLngTypes->setItemText(i, kLanguageNames[i]);
}

void TFormOptions::done(int result)
{
    // FOpen makes sure MSG_LIMIT_BACKUPS goes out only once per Prepare, even if done runs again.
    QDialog::done(result);
    if (!FOpen)
        return;
    FOpen = false;
    TMessenger::Instance().InformReceivers(MSG_LIMIT_BACKUPS);
}

namespace {
// This static object ties the options form id to a factory for TFormOptions.
const TFormRegistration kRegistration(TFormId::fiOptions, NewForm<TFormOptions>);
} // namespace

} // namespace pyrax
