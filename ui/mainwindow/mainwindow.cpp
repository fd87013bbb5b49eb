#include "ui/mainwindow/mainwindow.h"

#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "engine/config/settings.h"
#include "engine/processing/preview.h"
#include "engine/processing/processingmanager.h"
#include "engine/sources/sources.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/hints.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/mainwindow/filecounters.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/hinttable.h"
#include "ui/shell/pager.h"
#include "ui/shell/uiservices.h"
#include "ui/shell/webaddresses.h"

#include <QtCore/QMimeData>
#include <QtGui/QCloseEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QScreen>
#include <QtGui/QShortcut>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

constexpr const char16_t* kFiles = u"Dateien";
constexpr const char16_t* kActions = u"Aktionen";
constexpr const char16_t* kGeneral = u"Allgemein";
constexpr const char16_t* kUnsavedQuestion =
    u"Die letzten Änderungen an der Aktionsliste wurden noch nicht gespeichert! Möchten Sie diese Änderungen "
    u"jetzt speichern?";

// Design sizes.
constexpr int kMinWidth = 1100;
constexpr int kMinHeight = 600;
constexpr int kTabHeight = 32;
constexpr int kMinLowerArea = 390;
constexpr int kMinUpperArea = 200;
constexpr int kStartLowerArea = 420;
constexpr int kStartActionList = 420;
constexpr int kStartWidth = 1250;
constexpr int kStartHeight = 860;
// How long the close waits for running work before it goes on regardless
// (the engine's shut-down then cancels and waits for its threads).
constexpr qint64 kCloseWaitLimitMs = 30000;

QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

// An empty place: a panel that another window fills once it is built.
TVYXPanel* NewPlace(QWidget* parent, const char* name)
{
    auto* panel = new TVYXPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->SetUseDefaultColor(true);
    panel->Border().SetEnabled(false);
    return panel;
}

int Width(const QWidget* widget)
{
    return widget ? widget->width() : 0;
}

} // namespace

void RegisterMainWindowTexts()
{
    static const bool done = [] {
        RegisterTexts({ kFiles, kActions, kGeneral, kUnsavedQuestion });
        RegisterFileCounterTexts();
        RegisterFileAddingTexts();
        RegisterHintTexts();
        return true;
    }();
    (void)done;
}

TFormMain::TFormMain(QWidget* parent) : QWidget(parent)
{
    RegisterMainWindowTexts();
    setObjectName(FormName(TFormId::fiMain));
    setWindowTitle(QStringLiteral("Pyrax"));
    setAcceptDrops(true);
    BuildWindow();

    FTimParam.setSingleShot(true);
    FTimParam.setInterval(650);
    connect(&FTimParam, &QTimer::timeout, this, [this] { OpenCommandLineSources(); });
    // A close waits for running work by looking at it now and then, up to a
    // limit, so the window closes in every case.
    FCloseCheck.setInterval(TActionHandler::BusyInterval);
    connect(&FCloseCheck, &QTimer::timeout, this, [this] { CheckWorkAfterClose(); });
    FCloseLimit.setParent(this);
    FCloseLimit.setObjectName(QStringLiteral("timCloseLimit"));
    FCloseLimit.setSingleShot(true);
    FCloseLimit.setInterval(kCloseWaitLimitMs);
    connect(&FCloseLimit, &QTimer::timeout, this, [this] { EndCloseWait(); });

    // The hint hook names the control under the mouse; its hint goes to the
    // status bar. There is one hook per application: a second main window
    // (tests, the gallery) listens to the one that runs.
    FHints = TVyxHints::Instance();
    if (!FHints)
        FHints = new TVyxHints(this);
    FHints->setObjectName(QStringLiteral("VyxHints1"));
    connect(FHints, &TVyxHints::Hint, this, [this](const QString& name) { ShowHintOf(name); });

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { OpenHelp(); });

    TActionHandler::Instance().AddReceiver(this);
    TMessenger::Instance().AddReceiver(this);
}

TFormMain::~TFormMain()
{
    TActionHandler::Instance().RemoveReceiver(this);
    TMessenger::Instance().RemoveReceiver(this);
}

void TFormMain::BuildWindow()
{
    setMinimumSize(ScaleForDpi(kMinWidth), ScaleForDpi(kMinHeight));
    resize(ScaleForDpi(kStartWidth), ScaleForDpi(kStartHeight));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FPnlHeader = NewPlace(this, "pnlHeader");
    layout->addWidget(FPnlHeader);

    FSplitter = new QSplitter(Qt::Vertical, this);
    FSplitter->setObjectName(QStringLiteral("Splitter1"));
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setHandleWidth(ScaleForDpi(6));
    FSplitter->installEventFilter(this);
    layout->addWidget(FSplitter, 1);

    FPnlPreview = NewPlace(FSplitter, "pnlPreview");
    FSplitter->addWidget(FPnlPreview);

    FPcBottomArea = new TPager(FSplitter);
    FPcBottomArea->setObjectName(QStringLiteral("pcBottomArea"));
    FPcBottomArea->SetTabHeight(ScaleForDpi(kTabHeight));
    FPcBottomArea->setDocumentMode(true);
    FSplitter->addWidget(FPcBottomArea);
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 0);

    FTbsFiles = NewPlace(FPcBottomArea, "tbsFiles");
    FTbsActions = new QWidget(FPcBottomArea);
    FTbsActions->setObjectName(QStringLiteral("tbsActions"));
    FPcBottomArea->addTab(FTbsFiles, QString::fromUtf16(kFiles));
    FPcBottomArea->addTab(FTbsActions, QString::fromUtf16(kActions));

    // The "Dateien" tab's check box chooses between the file list and the free text.
    FChkFiles = new QCheckBox(FPcBottomArea->tabBar());
    FChkFiles->setObjectName(QStringLiteral("chkFilesTab"));
    FChkFiles->setChecked(true);
    FChkFiles->setFocusPolicy(Qt::TabFocus);
    SetTranslatedAccessibleName(FChkFiles, QString::fromUtf16(kFiles));
    FPcBottomArea->tabBar()->setTabButton(0, QTabBar::LeftSide, FChkFiles);
    connect(FChkFiles, &QCheckBox::clicked, this, [this](bool checked) { ProcessingModeClicked(checked); });

    auto* actionsLayout = new QHBoxLayout(FTbsActions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    FActionsSplitter = new QSplitter(Qt::Horizontal, FTbsActions);
    FActionsSplitter->setObjectName(QStringLiteral("splActions"));
    FActionsSplitter->setChildrenCollapsible(false);
    actionsLayout->addWidget(FActionsSplitter);
    FPnlActionList = NewPlace(FActionsSplitter, "pnlActionList");
    FPnlActionSettings = NewPlace(FActionsSplitter, "pnlActionsettings");
    FPnlActionList->setMinimumWidth(ScaleForDpi(200));
    // The settings window says itself how narrow it may get (what its frames
    // need): the splitter then takes the room from the list.
    FActionsSplitter->addWidget(FPnlActionList);
    FActionsSplitter->addWidget(FPnlActionSettings);
    FActionsSplitter->setStretchFactor(0, 0);
    FActionsSplitter->setStretchFactor(1, 1);
    FActionsSplitter->setSizes({ ScaleForDpi(kStartActionList), ScaleForDpi(kStartWidth - kStartActionList) });

    // The counters stand at the right end of the tab row.
    FPnlFileInfo = new QWidget(FPcBottomArea);
    FPnlFileInfo->setObjectName(QStringLiteral("pnlFileInfo"));
    auto* infoLayout = new QHBoxLayout(FPnlFileInfo);
    infoLayout->setContentsMargins(0, 0, ScaleForDpi(6), 0);
    infoLayout->setSpacing(ScaleForDpi(4));
    FLblFilteredCount = new TVYXLabel(FPnlFileInfo);
    FLblFilteredCount->setObjectName(QStringLiteral("lblFilteredCount"));
    FLblFilteredCount->SetKind(TLabelKind::lkLink);
    FLblFileCount = new TVYXLabel(FPnlFileInfo);
    FLblFileCount->setObjectName(QStringLiteral("lblFileCount"));
    FLblFileCount->SetKind(TLabelKind::lkValue);
    infoLayout->addWidget(FLblFilteredCount);
    infoLayout->addWidget(FLblFileCount);
    FPcBottomArea->setCornerWidget(FPnlFileInfo, Qt::TopRightCorner);
    connect(FLblFilteredCount, &TVYXLabel::Click, this, [] { ShowFileFilter(); });

    FPnlStatusBar = NewPlace(this, "pnlStatusBar");
    layout->addWidget(FPnlStatusBar);

    FSplitter->setSizes({ ScaleForDpi(kStartHeight - kStartLowerArea), ScaleForDpi(kStartLowerArea) });
    UpdateFileCountLabels(false);
    UpdateSplitterLimits();
}

void TFormMain::TakeCommandLine(const TCommandLineSorting& sorting)
{
    FProfileLoadInfo = sorting.Profile;
    FSourceList = sorting.Sources;
}

void TFormMain::OpenCommandLineSources()
{
    FTimParam.stop();
    if (!FProfileLoadInfo.ParamFilename.isEmpty()) {
        FProfileLoadInfo.Category = T(kGeneral);
        if (TOpActionList* list = TOpActionList::Instance())
            list->LoadList(FProfileLoadInfo);
        FProfileLoadInfo.ParamFilename.clear();
    } else {
        AddFilesAndFolders(FSourceList);
    }
    FSourceList.clear();
    const TOptions* options = TOptions::Instance();
    if (isVisible() && options && options->FStartWithFilesTab)
        FPcBottomArea->setCurrentWidget(FTbsFiles);
}

void TFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (FFullyLoaded)
        return;
    FPcBottomArea->setCurrentWidget(FTbsActions);
    FFullyLoaded = true;
    if (FHints && !FHints->IsRunning())
        FHints->Run();
    FTimParam.start();
}

void TFormMain::ProcessingModeClicked(bool checked)
{
    if (FLoading)
        return;
    if (TProcessingManager* manager = TProcessingManager::Instance())
        manager->SetUserDefinedMode(checked ? TProcessingMode::procBatch : TProcessingMode::procFreeText);
    TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
}

void TFormMain::UpdateFileCountLabels(bool withChanged)
{
    FLastWithChanged = withChanged;
    const TSources* sources = TSources::Instance();
    const TPreview* preview = TPreview::Instance();
    const int shown = sources ? static_cast<int>(sources->List().size()) : 0;
    const int filtered = sources ? static_cast<int>(sources->FilteredList().size()) : 0;
    const bool known = withChanged && preview && preview->PreviewState() == TPreviewStateType::pstActive;
    const int changed = sources ? sources->GetCountInfo().ChangesCount : 0;
    FLblFileCount->SetCaption(ChangedCountText(known, changed, shown));
    FLblFilteredCount->SetCaption(FilteredCountText(filtered));
    FLblFilteredCount->setEnabled(FormAvailable(TFormId::fiFileFilter));
}

void TFormMain::UpdateFileInfoPanel()
{
    const TProcessingManager* manager = TProcessingManager::Instance();
    const bool batch = manager && manager->UserDefinedMode() == TProcessingMode::procBatch;
    FPnlFileInfo->setVisible(batch);
}

void TFormMain::ShowHintOf(const QString& controlName)
{
    ShowStatusHint(HintFor(controlName));
}

int TFormMain::MinLowerAreaHeight()
{
    return ScaleForDpi(kMinLowerArea);
}

int TFormMain::MaxLowerAreaHeight(int clientHeight)
{
    return clientHeight - ScaleForDpi(kMinUpperArea);
}

void TFormMain::UpdateSplitterLimits()
{
    // The lower area stays between its minimum and the client height less
    // the upper minimum: the splitter keeps the preview at least that high.
    FPcBottomArea->setMinimumHeight(MinLowerAreaHeight());
    const int aboveSplitter = height() - FSplitter->height();
    const int previewMin = ScaleForDpi(kMinUpperArea) - aboveSplitter - FSplitter->handleWidth();
    FPnlPreview->setMinimumHeight(qMax(0, previewMin));
}

void TFormMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateSplitterLimits();
}

void TFormMain::ApplySettings()
{
    const TSettings* settings = TSettings::Instance();
    if (!settings)
        return;
    if (settings->CenterMainWindow()) {
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    } else {
        const TWindowGeometry& stored = settings->FMainWindow;
        const TWindowState state = stored.State.value_or(TWindowState::wsNormal);
        if (state != TWindowState::wsMaximized) {
            QRect bounds = geometry();
            if (stored.Width && stored.Height)
                bounds.setSize(QSize(*stored.Width, *stored.Height).expandedTo(minimumSize()));
            if (stored.Left && stored.Top)
                bounds.moveTopLeft(QPoint(*stored.Left, *stored.Top));
            // A window stored on a screen that is gone comes back onto this one.
            if (const QScreen* screen = this->screen()) {
                const QRect available = screen->availableGeometry();
                if (!available.intersects(bounds))
                    bounds.moveCenter(available.center());
            }
            setGeometry(bounds);
        }
        if (state == TWindowState::wsMaximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    // The splitter has its real height only once the window is laid out on
    // the screen: the stored height waits for that (ApplyStoredLowerArea).
    FStoredLowerArea = settings->PanelSize(TStoredPanel::spAction);
    if (FStoredLowerArea && FSplitter->isVisible())
        QMetaObject::invokeMethod(
            this, [this] { ApplyStoredLowerArea(); }, Qt::QueuedConnection);
    if (const std::optional<int>& width = settings->PanelSize(TStoredPanel::spActionList)) {
        const int total = FActionsSplitter->sizes().value(0) + FActionsSplitter->sizes().value(1);
        FActionsSplitter->setSizes({ *width, qMax(0, total - *width) });
    }
}

void TFormMain::ApplyStoredLowerArea()
{
    if (!FStoredLowerArea || !FSplitter->isVisible() || FSplitter->height() <= 0)
        return;
    const QList<int> sizes = FSplitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total <= 0)
        return;
    const int upperMin = FPnlPreview->minimumHeight();
    const int wanted = qBound(MinLowerAreaHeight(), *FStoredLowerArea, qMax(MinLowerAreaHeight(), total - upperMin));
    FStoredLowerArea.reset();
    FSplitter->setSizes({ qMax(0, total - wanted), wanted });
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    // The first time the splitter is on the screen with its size, the stored
    // height of the lower area is taken (after the splitter's own handling:
    // a window shown at the size it had sends its resize before it is visible).
    const bool shownOrResized = event->type() == QEvent::Show || event->type() == QEvent::Resize;
    if (watched == FSplitter && shownOrResized && FStoredLowerArea && FSplitter->isVisible())
        QMetaObject::invokeMethod(
            this, [this] { ApplyStoredLowerArea(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TFormMain::StoreSettings(TSettings& settings) const
{
    TWindowGeometry& stored = settings.FMainWindow;
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (normal.isValid()) {
        stored.Left = normal.left();
        stored.Top = normal.top();
        stored.Width = normal.width();
        stored.Height = normal.height();
    }
    stored.State = isMaximized() ? TWindowState::wsMaximized : TWindowState::wsNormal;
    // A window closed before it was ever laid out keeps the stored height.
    settings.PanelSize(TStoredPanel::spAction) = FStoredLowerArea ? *FStoredLowerArea : FPcBottomArea->height();
    settings.PanelSize(TStoredPanel::spActionList) = Width(FPnlActionList);
}

void TFormMain::OnMessage(const TMsgInfo& msg)
{
    switch (msg.Msg) {
    case MSG_SETTINGS_LOADED: {
        FLoading = true;
        const TProcessingManager* manager = TProcessingManager::Instance();
        FChkFiles->setChecked(!manager || manager->UserDefinedMode() == TProcessingMode::procBatch);
        FLoading = false;
        ApplySettings();
        UpdateFileInfoPanel();
        UpdateFileCountLabels(false);
        break;
    }
    case MSG_PROCESSING_MODE_CHANGED:
    case MSG_UPDATE_PREVIEW:
        UpdateFileInfoPanel();
        break;
    default:
        break;
    }
}

void TFormMain::OnStateChanged()
{
    const TActionStates& states = TActionStates::Instance();
    const QString& name = states.ActionToExecute();
    if (name.isEmpty())
        return;
    if (name == states.State(TActionStateId::CalculateFullPreview).Description()
        || name == states.State(TActionStateId::CalculateSelPreview).Description())
        UpdateFileCountLabels(false);
    else if (name == states.State(TActionStateId::UpdateDescrControls).Description())
        UpdateFileCountLabels(true);
}

void TFormMain::UpdateColors()
{
    setWindowTitle(QStringLiteral("Pyrax"));
    // The counters take the colour of the tab row they stand in.
    const QColor tabs = FPcBottomArea->tabBar()->palette().color(QPalette::Window);
    QPalette palette = FPnlFileInfo->palette();
    palette.setColor(QPalette::Window, tabs);
    FPnlFileInfo->setPalette(palette);
    FPnlFileInfo->setAutoFillBackground(true);
    FLblFilteredCount->SetColor(tabs);
    FLblFileCount->SetColor(tabs);
}

void TFormMain::AfterLanguageChanged()
{
    UpdateFileCountLabels(FLastWithChanged);
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalPathsOfDrop(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (!LocalPathsOfDrop(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPathsOfDrop(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    AddFilesAndFolders(paths);
}

void TFormMain::OpenHelp()
{
    UiServices().OpenUrl(HelpAddress(OptionsLanguage()));
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // The window always closes: neither an answer nor a failure keeps it,
    // and running work only until it has ended (or the limit has passed).
    switch (FCloseStep) {
    case TCloseStep::cstOpen:
        FCloseStep = TCloseStep::cstWaiting;
        RunCloseQuery();
        if (WorkRunsAfterClose()) {
            // Nothing waits here: the close comes again once the work has ended.
            event->ignore();
            FCloseCheck.start();
            FCloseLimit.start();
            return;
        }
        FinishClose();
        break;
    case TCloseStep::cstWaiting:
        event->ignore();
        return;
    case TCloseStep::cstDone:
        break;
    }
    event->accept();
}

bool TFormMain::WorkRunsAfterClose() const
{
    // The scheduler's own ticks clear the name of the state handed out last.
    const TActionStates& states = TActionStates::Instance();
    return states.IsAnyRunning() || !states.ActionToExecute().isEmpty();
}

void TFormMain::CheckWorkAfterClose()
{
    // A tick is driven here when the scheduler's timer is off (the close may
    // come from inside a tick's modal window, or after the tick that cleared
    // the name).
    TActionHandler& handler = TActionHandler::Instance();
    if (!handler.TimerActive())
        handler.Tick();
    if (!WorkRunsAfterClose())
        EndCloseWait();
}

void TFormMain::EndCloseWait()
{
    if (FCloseStep != TCloseStep::cstWaiting)
        return;
    // At the limit the engine's shut-down cancels and waits for its threads itself.
    FCloseCheck.stop();
    FCloseLimit.stop();
    FinishClose();
    close();
}

void TFormMain::FinishClose()
{
    FCloseStep = TCloseStep::cstDone;
    SaveSettings();
    TMessenger::Instance().InformReceivers(MSG_ACTION_LIST_CLOSING);
}

void TFormMain::RunCloseQuery()
{
    const TOpActionList* list = TOpActionList::Instance();
    const TOptions* options = TOptions::Instance();
    if (list && list->Changed() && !list->IsEmpty() && options && options->FConfirmClearActionList
        && !TParamManager::Instance().CmdMode()) {
        if (MessageDlgResult(T(kUnsavedQuestion), TMsgDlgType::mtConfirmation, TMsgButtonKind::mbkYesNo) == kIdYes)
            SaveCurrentActionList();
    }

    // No work is handed out any more, and running work is told to cancel.
    // One tick now clears the name of a state handed out last when nothing
    // runs (it does nothing when the close comes from inside a tick).
    TActionHandler& handler = TActionHandler::Instance();
    handler.StopTimer();
    handler.Tick();
}

namespace {
const TFormRegistration kRegistration(TFormId::fiMain, NewForm<TFormMain>);
} // namespace

} // namespace pyrax
