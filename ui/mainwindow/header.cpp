/*
 * Builds the header bar of the main window: save, profile and restore buttons, four picture
 * switches, the preview detail menu, the debug box, a hidden update button and the main menu, all
 * in one gradient panel. The form listens to the action handler and the messenger; settings,
 * preview, mode and update messages set its switches and buttons, and each state change re-checks
 * whether the file check runs. Saving in batch mode stops the full preview and asks for the tasks
 * window. In free-text mode the text is saved through a dialog, after any due or running text
 * preview has ended.
 */
#include "ui/mainwindow/header.h"

#include "engine/actions/actionlist.h"
#include "engine/actions/profilehistory.h"
#include "engine/config/settings.h"
#include "engine/processing/preview.h"
#include "engine/processing/processingmanager.h"
#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/button.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/panels/gradientpanel.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/hinttable.h"
#include "ui/shell/styler.h"
#include "ui/shell/textsave.h"
#include "ui/shell/uiservices.h"
#include "ui/shell/webaddresses.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// German captions, registered together by RegisterHeaderTexts and translated at use through T.
constexpr const char16_t* kLoad = u"Laden";
constexpr const char16_t* kSave = u"Speichern";
constexpr const char16_t* kRecent = u"Zuletzt verwendet";
constexpr const char16_t* kTextFilter = u"Textdateien (*.txt)|*.txt";
constexpr const char16_t* kAllFilter = u"Alle Dateien (*.*)|*.*";
constexpr const char16_t* kDetailed = u"Detaillierte Vorschau";
constexpr const char16_t* kStandard = u"Standardvorschau";
constexpr const char16_t* kHelp = u"Programmhilfe";
constexpr const char16_t* kOptions = u"Optionen...";
constexpr const char16_t* kBatch = u"Batch-Skript-Generator...";
constexpr const char16_t* kCheckUpdates = u"Auf Updates prüfen";
constexpr const char16_t* kAbout = u"Über...";
constexpr const char16_t* kUpToDate = u"Ihre Version von Pyrax ist auf dem neuesten Stand!";
constexpr const char16_t* kDebugRefused = u"Das Speichern von Änderungen ist bei aktiven Debug-Modus nicht möglich!";
constexpr const char16_t* kNewVersion = u"Eine neue Version von Pyrax ist verfügbar!";
constexpr const char16_t* kStartCaption = u"Speichern...";
constexpr const char16_t* kProfileCaption = u"Profil";
constexpr const char16_t* kRestoreCaption = u"Wiederherstellen...";
constexpr const char16_t* kDebugCaption = u"DEBUG-MODUS";
constexpr const char16_t* kMenuCaption = u"Menü";
constexpr const char16_t* kUpdateCaption = u"Update verfügbar...";
constexpr const char16_t* kSaveTitle = u"Bearbeiteten Text speichern";
// %s1 takes the file name and %s2 the error text, passed to GetWithParam in that order.
constexpr const char16_t* kSaveFailed = u"Der Text konnte nicht in %s1 gespeichert werden: %s2";
constexpr const char16_t* kNoEditedText = u"Der bearbeitete Text kann nicht gespeichert werden: %s1";

// The pictures of the menus and of the view switches: a theme icon, else
// the first alternative the themes have. Names outside the freedesktop
// naming rules get an alternative within them, or a picture of our own,
// so a desktop theme without the first name (Adwaita) still shows one.
struct TThemePicture {
    // Null in kSwitchImages marks the entry that is drawn instead of looked up.
    const char* Name;
    QStringList Alternatives;
};

// The order matches kImages, as the constructor adds the pictures in that order and menu items use
// these values as image indexes.
enum TImage {
    imgLoad,
    imgSave,
    imgRecent,
    imgRecentItem,
    imgDetailed,
    imgStandard,
    imgHelp,
    imgOptions,
    imgBatch,
    imgUpdate,
    imgAbout
};
const TThemePicture kImages[] = {
    { "document-open", {} },
    { "document-save", {} },
    { "document-open-recent", {} },
    { "document-open", {} },
    { "view-list-details", { u"format-justify-fill"_s } },
    { "view-list-text", { u"format-justify-left"_s } },
    { "help-contents", {} },
    { "configure", { u"preferences-system"_s } },
    { "tools-wizard", { u"system-run"_s } },
    { "system-software-update", {} },
    { "help-about", {} },
};

// Indexes into kSwitchImages, and so into FSwitchImages, in the same order.
enum TSwitchImage { swiSyncScrolling, swiJumpToChange, swiLineEnds, swiAllFiles };
// The line-end switch has no theme icon: its picture is drawn (GlyphIcon).
const TThemePicture kSwitchImages[] = {
    { "view-split-left-right", { u":/ui/sync-scrolling.svg"_s } },
    { "go-jump", {} },
    { nullptr, {} },
    { "view-process-all", { u":/ui/all-files.svg"_s } },
};

// A picture of one character (the pilcrow of the line-end switch), drawn for
// `size`: no theme icon names line ends.
QIcon GlyphIcon(QChar glyph, QSize size)
{
    QIcon icon;
    // One pixmap at ratio 1 and one at ratio 2, so a 16x16 size gives 16x16 and 32x32 pixmaps and
    // the icon stays sharp on a dense screen.
    for (const qreal ratio : { 1.0, 2.0 }) {
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = QApplication::font();
        // The glyph fills 95% of the height: 16 pixels high gives a 15-pixel font.
        font.setPixelSize(qRound(size.height() * 0.95));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(60, 80, 105));
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString(glyph));
        // The painter ends before the pixmap is added, so the icon takes the finished picture.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Whether the preview of the current free text is still due or running.
bool FreeTextPreviewPending()
{
    const TActionState& textPreview = TActionStates::Instance().CalculateTextPreview();
    // Either state counts as pending, so SaveFreeText waits both for a preview not yet started and
    // for one underway.
    return textPreview.NeedsUpdate() || textPreview.IsRunning();
}

bool FreeTextMode()
{
    const TProcessingManager* manager = TProcessingManager::Instance();
    // False when no processing manager exists.
    return manager && manager->GetMode() == TProcessingMode::procFreeText;
}

QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

TVYXButton* NewButton(QWidget* parent, const char* name, const char16_t* caption)
{
    auto* button = new TVYXButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(QString::fromUtf16(caption));
    button->SetAutosize(true);
    return button;
}

TVYXDropDownButton* NewDropDown(QWidget* parent, const char* name, TImageList* images)
{
    auto* button = new TVYXDropDownButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetImages(images);
    button->SetAutosize(true);
    return button;
}

void Inform(const QString& text)
{
    MessageDlgResult(text, TMsgDlgType::mtInformation, TMsgButtonKind::mbkOk);
}

// Stops a running full preview and waits for it, before files are written or
// restored: no preview thread may read a file meanwhile.
void StopFullPreview()
{
    if (TPreview* preview = TPreview::Instance())
        preview->StopAndWait();
    // The full preview is marked cancelled even when no preview object exists.
    TActionStates::Instance().CalculateFullPreview().MarkAsCanceled();
}

} // namespace

void RegisterHeaderTexts()
{
    // The registration runs once; later calls find `done` already set.
    static const bool done = [] {
        RegisterTexts({ kLoad,         kSave,         kRecent,        kTextFilter,   kAllFilter,      kDetailed,
                        kStandard,     kHelp,         kOptions,       kBatch,        kCheckUpdates,   kAbout,
                        kUpToDate,     kDebugRefused, kNewVersion,    kStartCaption, kProfileCaption, kRestoreCaption,
                        kDebugCaption, kMenuCaption,  kUpdateCaption, kSaveTitle,    kSaveFailed,     kNoEditedText });
        RegisterTextSaveTexts();
        return true;
    }();
    (void)done;
}

TFormHeader::TFormHeader(QWidget* parent) : QWidget(parent)
{
    RegisterHeaderTexts();
    setObjectName(FormName(TFormId::fiHeader));
    FImages = TImageList::ForDpi(16, this);
    for (const TThemePicture& picture : kImages)
        FImages->AddThemeIcon(QString::fromLatin1(picture.Name), picture.Alternatives);
    FSwitchImages = TImageList::ForDpi(16, this);
    for (const TThemePicture& picture : kSwitchImages) {
        if (picture.Name)
            FSwitchImages->AddThemeIcon(QString::fromLatin1(picture.Name), picture.Alternatives);
        else
            FSwitchImages->Add(GlyphIcon(QChar(0x00B6), FSwitchImages->Size()));
    }
    // The bar is built before the receivers are added and the menus filled, as those steps use the
    // buttons made here.
    BuildBar();
    FHttpFile = std::make_unique<THttpFileDownloader>();
    PlaceInHost(this);
    // Both receivers are removed again in the destructor.
    TActionHandler::Instance().AddReceiver(this);
    TMessenger::Instance().AddReceiver(this);
    FillPreviewDetailMenu();
    UpdateButtons();
}

TFormHeader::~TFormHeader()
{
    TActionHandler::Instance().RemoveReceiver(this);
    TMessenger::Instance().RemoveReceiver(this);
}

void TFormHeader::BuildBar()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FPnlHeader = new TVYXPanel(this);
    FPnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    FPnlHeader->SetBgColor(QColor(226, 234, 243));
    FPnlHeader->Gradient().SetEnabled(true);
    FPnlHeader->Gradient().SetStartColor(QColor(250, 252, 254));
    FPnlHeader->Gradient().SetEndColor(QColor(226, 234, 243));
    FPnlHeader->Gradient().SetHeightPerc(100);
    // Only the bottom line of the border is drawn, under a gradient over the full height from near
    // white to the panel colour.
    FPnlHeader->Border().SetEnabledLines(TBorder::TEnabledLines{ TBorder::TEnabledLine::elBottom });
    FPnlHeader->Border().SetColor(QColor(170, 196, 234));
    FPnlHeader->Border().SetRounded(false);
    outer->addWidget(FPnlHeader);

    auto* row = new QHBoxLayout(FPnlHeader);
    const int gap = ScaleForDpi(6);
    row->setContentsMargins(gap, gap, gap, gap);
    row->setSpacing(gap);

    FBtnStart = NewButton(FPnlHeader, "btnStart", kStartCaption);
    row->addWidget(FBtnStart);
    connect(FBtnStart, &TMouseEventPanel::Click, this, [this] { SaveClicked(); });

    FDbtnProfile = NewDropDown(FPnlHeader, "dbtnProfile", FImages);
    // The profile and main-menu buttons keep the fixed caption set next rather than taking a
    // chosen item's.
    FDbtnProfile->CaptionSettings().SetAllowChange(false);
    FDbtnProfile->SetCaption(QString::fromUtf16(kProfileCaption));
    row->addWidget(FDbtnProfile);
    // The menu is filled anew before each popup, so the recent entries and the enabled states are
    // current.
    connect(FDbtnProfile, &TBasicButton::BeforePopup, this, [this] { FillProfileMenu(); });
    connect(FDbtnProfile, &TBasicButton::ItemClick, this, [this](int id) { ProfileMenuChosen(id); });

    FBtnRestore = NewButton(FPnlHeader, "btnRestore", kRestoreCaption);
    row->addWidget(FBtnRestore);
    connect(FBtnRestore, &TMouseEventPanel::Click, this, [this] { RestoreClicked(); });
    // The stretch pushes the switches and everything after them to the right end.
    row->addStretch(1);

    FSwitchStyler = new TjqCheckBoxStyler(this);
    StyleCheckedSwitches(*FSwitchStyler);
    FSwitchStyler->Images().SetImageList(FSwitchImages);
    FChkVSyncScrolling = NewSwitch("chkVSyncScrolling", swiSyncScrolling, true);
    FChkJumpToFirstChange = NewSwitch("chkJumpToFirstChange", swiJumpToChange, true);
    // The line-end switch starts unchecked and the other three checked; MSG_SETTINGS_LOADED later
    // sets the jump and sync switches from the settings.
    FChkViewEOL = NewSwitch("chkViewEOL", swiLineEnds, false);
    FChkBatchPreview = NewSwitch("chkBatchPreview", swiAllFiles, true);
    for (TjqCheckBox* box : { FChkVSyncScrolling, FChkJumpToFirstChange, FChkViewEOL, FChkBatchPreview })
        row->addWidget(box);

    FDbtnPreviewDetail = NewDropDown(FPnlHeader, "dbtnPreviewDetail", FImages);
    row->addWidget(FDbtnPreviewDetail);
    // Id 1 chooses the standard preview and any other id the detailed one, matching the ids
    // FillPreviewDetailMenu gives.
    connect(FDbtnPreviewDetail, &TBasicButton::ItemClick, this, [](int id) {
        if (TPreview* preview = TPreview::Instance())
            preview->SetPreviewDetail(id == 1 ? TPreviewDetail::pdStandard : TPreviewDetail::pdDetail);
    });

    FDebugStyler = new TjqCheckBoxStyler(this);
    // The debug box has its own styler with check-mark pictures, unlike the picture-only switches.
    FDebugStyler->Images().SetImageList(CreateCheckMarkImages(this));
    FChkDebugMode = new TjqCheckBox(FPnlHeader);
    FChkDebugMode->setObjectName(QStringLiteral("chkDebugMode"));
    FChkDebugMode->SetCaption(QString::fromUtf16(kDebugCaption));
    FChkDebugMode->SetStyler(FDebugStyler);
    UseCheckMarkImages(FChkDebugMode->Indices());
    row->addWidget(FChkDebugMode);
    connect(FChkDebugMode, &TMouseEventPanel::Click, this, [this] { SwitchClicked(FChkDebugMode); });

    FBtnUpdate = NewButton(FPnlHeader, "btnUpdate", kUpdateCaption);
    // Hidden until MSG_UPDATE_AVAILABLE arrives; its click opens the download address for the
    // options language.
    FBtnUpdate->hide();
    row->addWidget(FBtnUpdate);
    connect(FBtnUpdate, &TMouseEventPanel::Click, this,
            [] { UiServices().OpenUrl(DownloadAddress(OptionsLanguage())); });

    FDbtnMainMenu = NewDropDown(FPnlHeader, "dbtnMainMenu", FImages);
    FDbtnMainMenu->CaptionSettings().SetAllowChange(false);
    FDbtnMainMenu->SetCaption(QString::fromUtf16(kMenuCaption));
    row->addWidget(FDbtnMainMenu);
    connect(FDbtnMainMenu, &TBasicButton::BeforePopup, this, [this] { FillMainMenu(); });
    connect(FDbtnMainMenu, &TBasicButton::ItemClick, this, [this](int id) { MainMenuChosen(id); });
}

TjqCheckBox* TFormHeader::NewSwitch(const char* name, int image, bool checked)
{
    auto* box = new TjqCheckBox(FPnlHeader);
    box->setObjectName(QString::fromLatin1(name));
    box->SetStyler(FSwitchStyler);
    // Checked and unchecked, in every state, get the same picture, so the picture does not change
    // with the state.
    for (TIndices* indices : { &box->Indices().Checked(), &box->Indices().Unchecked() }) {
        indices->SetInactive(image);
        indices->SetActive(image);
        indices->SetDisabled(image);
    }
    box->SetChecked(checked);
    // A picture alone: the hint names the switch (the status bar shows it too).
    box->SetHint(GermanHintFor(box->objectName()));
    // A click runs the switch's handler; a change made by the program does not.
    connect(box, &TMouseEventPanel::Click, this, [this, box] { SwitchClicked(box); });
    return box;
}

void TFormHeader::SwitchClicked(QObject* sender)
{
    TSettings* settings = TSettings::Instance();
    TMessenger& messenger = TMessenger::Instance();
    if (sender == FChkBatchPreview) {
        if (TPreview* preview = TPreview::Instance())
            preview->SetPreviewState(FChkBatchPreview->Checked() ? TPreviewStateType::pstActive
                                                                 : TPreviewStateType::pstInactive);
    } else if (sender == FChkDebugMode) {
        // FLoading is set while MSG_SETTINGS_LOADED writes the boxes, so a call during that load
        // neither writes the settings back nor sends a message; the same holds for the two
        // switches below.
        if (FLoading)
            return;
        if (settings)
            settings->FDebugMode = FChkDebugMode->Checked();
        messenger.InformReceivers(MSG_UPDATE_PREVIEW);
    } else if (sender == FChkJumpToFirstChange) {
        if (FLoading)
            return;
        if (settings)
            settings->FJumpToFirstChange = FChkJumpToFirstChange->Checked();
        messenger.InformReceivers(MSG_JUMP_TO_FIRST_CHANGE_CHANGED);
    } else if (sender == FChkVSyncScrolling) {
        if (FLoading)
            return;
        if (settings)
            settings->FVSyncScrolling = FChkVSyncScrolling->Checked();
        messenger.InformReceivers(MSG_SYNC_SCROLLING_CHANGED);
    } else if (sender == FChkViewEOL) {
        // The line-end view is written to no setting here; only the message is sent.
        messenger.InformReceivers(MSG_VIEW_EOL_CHANGED);
    }
}

void TFormHeader::SaveClicked()
{
    const TSettings* settings = TSettings::Instance();
    // Debug mode refuses the save in both modes, before the mode is looked at.
    if (settings && settings->FDebugMode) {
        Inform(T(kDebugRefused));
        return;
    }
    const TProcessingManager* manager = TProcessingManager::Instance();
    // With no processing manager the mode counts as unknown and the click does nothing.
    switch (manager ? manager->GetMode() : TProcessingMode::procUnknown) {
    case TProcessingMode::procFreeText:
        SaveFreeText();
        break;
    case TProcessingMode::procBatch:
        StopFullPreview();
        TMessenger::Instance().InformReceivers(MSG_SHOW_TASKS);
        break;
    case TProcessingMode::procUnknown:
        break;
    }
}

void TFormHeader::RestoreClicked()
{
    StopFullPreview();
    TMessenger::Instance().InformReceivers(MSG_SHOW_RESTORE);
}

bool TFormHeader::SaveFreeText()
{
    TProcessingManager* manager = TProcessingManager::Instance();
    if (!manager)
        return false;
    // The edited text is the one of the current text: while a preview of it
    // is still due or running, the save waits for its end (OnStateChanged),
    // with "Speichern..." off.
    if (FSaveAwaitsPreview)
        return false;
    if (FreeTextPreviewPending()) {
        // The flag turns "Speichern..." off through UpdateButtons and makes OnStateChanged start
        // the save again once the preview has ended.
        FSaveAwaitsPreview = true;
        UpdateButtons();
        return false;
    }
    if (const TPreview* preview = TPreview::Instance()) {
        // A preview that ended in an error leaves no edited text to save: its error text is shown
        // and no dialog opens.
        const QString failure = preview->DisplayedErrorText();
        if (!failure.isEmpty()) {
            MessageDlgResult(TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kNoEditedText), failure),
                             TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
            return false;
        }
    }

    const QList<TEncodingChoice> choices = FreeTextEncodingChoices(TLanguageManager::Instance().Language());
    TTextSaveRequest request;
    request.Title = T(kSaveTitle);
    const TSettings* settings = TSettings::Instance();
    request.StartPath = settings ? settings->FLastPath : QString();
    request.Filters = DialogFilters(T(kTextFilter) + u'|' + T(kAllFilter));
    request.DefaultSuffix = QStringLiteral("txt");
    for (const TEncodingChoice& choice : choices)
        request.Encodings.append(choice.Text);
    // The encoding preselected is the one matching the source's new code page.
    request.SelectedEncoding = PreselectedEncoding(choices, manager->SourceInfo().FileInfo().NewCodePage());

    const TTextSaveChoice chosen = UiServices().GetTextSaveFile(window(), request);
    // A cancel, or an encoding index outside `choices`, saves nothing: with 3 choices only 0 to 2
    // are taken.
    if (chosen.FileName.isEmpty() || chosen.Encoding < 0 || chosen.Encoding >= choices.size())
        return false;
    const TResult<void, TCodePageError> saved =
        SaveTextAs(chosen.FileName, manager->SourceInfo().PreviewText(), choices.at(chosen.Encoding));
    if (saved)
        return true;
    // A text that could not be written is reported, never taken as saved.
    MessageDlgResult(
        TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kSaveFailed), chosen.FileName, saved.ErrorText()),
        TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
    return false;
}

void TFormHeader::FillProfileMenu()
{
    TPmItemDataList& items = FDbtnProfile->Items();
    items.Clear();
    TPmItemData& load = items.Add(pmiLoad, T(kLoad) + QStringLiteral("..."));
    load.ImageIndex = imgLoad;
    // Load and save are enabled only when their forms are available.
    load.Enabled = FormAvailable(TFormId::fiProfileLoad);
    TPmItemData& save = items.Add(pmiSave, T(kSave) + QStringLiteral("..."));
    save.ImageIndex = imgSave;
    save.Enabled = FormAvailable(TFormId::fiProfileSave);
    items.AddDelimiter();
    TPmItemData& recent = items.AddSubMenu(T(kRecent));
    recent.ImageIndex = imgRecent;
    if (TProfileHistory* history = TProfileHistory::Instance()) {
        // Reloaded first, so the menu shows the history as stored now; entry i gets id
        // pmiRecentFirst + i, which ProfileMenuChosen turns back into the index.
        history->Reload();
        for (int i = 0; i < history->GetCount(); ++i) {
            if (const TProfileHistoryInfo* entry = history->GetItem(i))
                recent.List.Add(pmiRecentFirst + i, entry->GetCaption()).ImageIndex = imgRecentItem;
        }
    }
    // An empty history leaves the submenu disabled.
    recent.Enabled = !recent.List.IsEmpty();
}

void TFormHeader::ProfileMenuChosen(int id)
{
    TOpActionList* list = TOpActionList::Instance();
    if (!list)
        return;
    if (id == pmiLoad) {
        TProfileLoadInfo info;
        ShowProfileLoadDialog(info);
        // An empty name loads nothing.
        if (!info.Name.isEmpty())
            list->LoadList(info);
        return;
    }
    if (id == pmiSave) {
        SaveCurrentActionList();
        return;
    }
    const TProfileHistory* history = TProfileHistory::Instance();
    // An id below pmiRecentFirst that is neither load nor save, or an index the history no longer
    // holds, finds no entry and is ignored.
    const TProfileHistoryInfo* entry =
        history && id >= pmiRecentFirst ? history->GetItem(id - pmiRecentFirst) : nullptr;
    if (!entry)
        return;
    TProfileLoadInfo info;
    // A history entry loads as a history profile, carrying its original type, category, name and
    // settings flag.
    info.ProfileType = TProfileType::proHistory;
    info.OriginalProfileType = entry->FProfileType;
    info.Category = entry->FCategory;
    info.Name = entry->FName;
    info.UseSettings = entry->FUseSettings;
    list->LoadList(info);
}

void TFormHeader::FillMainMenu()
{
    TPmItemDataList& items = FDbtnMainMenu->Items();
    items.Clear();
    items.Add(mmiHelp, T(kHelp)).ImageIndex = imgHelp;
    items.AddDelimiter();
    TPmItemData& options = items.Add(mmiOptions, T(kOptions));
    options.ImageIndex = imgOptions;
    options.Enabled = FormAvailable(TFormId::fiOptions);
    TPmItemData& batch = items.Add(mmiBatchGenerator, T(kBatch));
    batch.ImageIndex = imgBatch;
    batch.Enabled = FormAvailable(TFormId::fiBatchGenerator);
    items.AddDelimiter();
    items.Add(mmiCheckForUpdates, T(kCheckUpdates)).ImageIndex = imgUpdate;
    TPmItemData& about = items.Add(mmiAbout, T(kAbout));
    about.ImageIndex = imgAbout;
    about.Enabled = FormAvailable(TFormId::fiAbout);
}

void TFormHeader::MainMenuChosen(int id)
{
    switch (id) {
    case mmiHelp:
        UiServices().OpenUrl(HelpAddress(OptionsLanguage()));
        break;
    case mmiOptions:
        ShowOptionsDialog(-1);
        break;
    case mmiBatchGenerator:
        ShowBatchGenerator();
        break;
    case mmiCheckForUpdates:
        // The downloaded text reaches UpdateListDownloaded through the callback.
        FHttpFile->DownloadFile(UpdateListAddress(), 0, this,
                                [this](const QString& content) { UpdateListDownloaded(content); });
        break;
    case mmiAbout:
        ShowAbout();
        break;
    default:
        break;
    }
}

void TFormHeader::UpdateListDownloaded(const QString& content)
{
    // An empty answer is reported as an unreachable server.
    if (content.isEmpty()) {
        Inform(ServerUnreachableText());
        return;
    }
    const TUpdateCheckResult result = EvaluateUpdateText(content, StrToVersion(GetAppVersionStr()));
    // An update is announced only when the check reports one and the newest version's number is
    // above the running one's; any other result, an equal version included, reads as up to date.
    if (result.State == TUpdateState::updAvailable
        && VersionToNumber(StrToVersion(GetAppVersionStr())) < VersionToNumber(result.NewestVersion)) {
        Inform(T(kNewVersion));
        // MSG_UPDATE_AVAILABLE makes OnMessage show the update button.
        TMessenger::Instance().InformReceivers(MSG_UPDATE_AVAILABLE);
        return;
    }
    Inform(T(kUpToDate));
}

void TFormHeader::FillPreviewDetailMenu()
{
    TPmItemDataList& items = FDbtnPreviewDetail->Items();
    items.Clear();
    // Ids 0 and 1 match the handler in BuildBar; the captions show in capitals.
    items.Add(0, T(kDetailed).toUpper()).ImageIndex = imgDetailed;
    items.Add(1, T(kStandard).toUpper()).ImageIndex = imgStandard;
    const TPreview* preview = TPreview::Instance();
    // The choice follows the preview's current detail, and is the detailed entry when no preview
    // exists.
    FDbtnPreviewDetail->SetTextId(preview && preview->PreviewDetail() == TPreviewDetail::pdStandard ? 1 : 0);
    FDbtnPreviewDetail->ItemsChanged();
}

void TFormHeader::UpdateButtons()
{
    const TProcessingManager* manager = TProcessingManager::Instance();
    // With no processing manager the mode is taken as free text.
    const bool freeText = !manager || manager->GetMode() == TProcessingMode::procFreeText;
    // Files are written through the tasks window; the free text needs none.
    FBtnStart->setEnabled(!FFileCheckRunning && !FSaveAwaitsPreview && (freeText || FormAvailable(TFormId::fiTasks)));
    FBtnRestore->setEnabled(!FFileCheckRunning && FormAvailable(TFormId::fiRestore));
}

void TFormHeader::AfterLanguageChanged()
{
    // Refilled so its captions show in the new language; the other menus refill at each popup.
    FillPreviewDetailMenu();
}

void TFormHeader::OnMessage(const TMsgInfo& msg)
{
    switch (msg.Msg) {
    case MSG_SETTINGS_LOADED:
        if (const TSettings* settings = TSettings::Instance()) {
            // FLoading brackets the three SetChecked calls, so SwitchClicked ignores any call for
            // these boxes meanwhile.
            FLoading = true;
            FChkJumpToFirstChange->SetChecked(settings->FJumpToFirstChange);
            FChkVSyncScrolling->SetChecked(settings->FVSyncScrolling);
            FChkDebugMode->SetChecked(settings->FDebugMode);
            FLoading = false;
        }
        break;
    case MSG_PREVIEW_CANCELED:
        // A cancelled preview unchecks the batch-preview switch without running its handler.
        FChkBatchPreview->SetChecked(false);
        break;
    case MSG_UPDATE_AVAILABLE:
        FBtnUpdate->show();
        break;
    case MSG_PROCESSING_MODE_CHANGED:
        // Files came into the list: no free text is saved any more.
        if (!FreeTextMode())
            FSaveAwaitsPreview = false;
        UpdateButtons();
        break;
    default:
        break;
    }
}

void TFormHeader::OnStateChanged()
{
    ShowState(TActionStates::Instance().ActionToExecute());
    // Goes on only when a save waits and the text preview is no longer due or running.
    if (!FSaveAwaitsPreview || FreeTextPreviewPending())
        return;
    FSaveAwaitsPreview = false;
    UpdateButtons();
    // The save dialog opens after this tick, not inside it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The mode is checked again when the queued call runs, as files may have come into the
            // list since.
            if (FreeTextMode())
                SaveFreeText();
        },
        Qt::QueuedConnection);
}

void TFormHeader::ShowState(const QString& stateName)
{
    // Both buttons wait while the file check runs, and come back as soon as
    // it has ended, whatever runs next.
    FFileCheckRunning = stateName == TActionStates::Instance().CheckFileParameters().Description();
    UpdateButtons();
}

namespace {
// This namespace-scope object registers the form factory for fiHeader during static
// initialisation.
const TFormRegistration kRegistration(TFormId::fiHeader, NewForm<TFormHeader>);
} // namespace

} // namespace pyrax
