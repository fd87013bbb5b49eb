/*
 * Builds the status bar as a panel with a top border that holds the busy indicator, the
 * description label and a hidden cancel button, and sends hints and scheduler progress through one
 * THintDisplay. On each state change it reads the action the scheduler will execute, passes that
 * name to the hint display as progress, and chooses the cancel command from the name. The button
 * is visible only while a command exists, and a click carries out the command chosen last. When
 * adding files has finished, it reports removed leftovers as a hint.
 */
#include "ui/mainwindow/statusbar.h"

#include "engine/events/messages.h"
#include "engine/processing/preview.h"
#include "engine/sources/sources.h"
#include "kit/base/dpi.h"
#include "kit/buttons/button.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "runtime/system/countedtext.h"
#include "runtime/system/translation.h"
#include "ui/mainwindow/busyindicator.h"
#include "ui/mainwindow/hintdisplay.h"
#include "ui/shell/formaccess.h"

#include <QtWidgets/QHBoxLayout>

namespace pyrax {
namespace {

constexpr const char16_t* kCancel = u"Vorgang abbrechen";
// The singular and plural forms go to TrCounted together with the count, which fills %s1.
constexpr TCountedText kLeftoversRemoved{ u"%s1 vorübergehende Datei eines abgebrochenen Laufs entfernt",
                                          u"%s1 vorübergehende Dateien eines abgebrochenen Laufs entfernt" };
constexpr int kHeight = 34; // design pixels

} // namespace

void RegisterStatusBarTexts()
{
    // The lambda initialising this static local runs once per process, so building more than one
    // status bar never registers the texts twice.
    static const bool done = [] {
        RegisterTexts({ kCancel });
        RegisterTexts({ kLeftoversRemoved });
        RegisterHintDisplayTexts();
        return true;
    }();
    (void)done;
}

TFormStatusBar::TFormStatusBar(QWidget* parent) : QWidget(parent)
{
    RegisterStatusBarTexts();
    setObjectName(FormName(TFormId::fiStatusBar));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPnlStatus = new TVYXPanel(this);
    FPnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    FPnlStatus->SetUseDefaultColor(true);
    // Only the top line is drawn, which separates the bar from the pages above it.
    FPnlStatus->Border().SetEnabledLines(TBorder::TEnabledLines{ TBorder::TEnabledLine::elTop });
    FPnlStatus->setMinimumHeight(ScaleForDpi(kHeight));
    layout->addWidget(FPnlStatus);

    auto* row = new QHBoxLayout(FPnlStatus);
    row->setContentsMargins(ScaleForDpi(6), 1, ScaleForDpi(6), 1);
    row->setSpacing(ScaleForDpi(7));
    FImgProgress = new TBusyIndicator(FPnlStatus);
    FImgProgress->setObjectName(QStringLiteral("imgProgress"));
    row->addWidget(FImgProgress);
    FLblDescr = new TVYXLabel(FPnlStatus);
    FLblDescr->setObjectName(QStringLiteral("lblDescr"));
    FLblDescr->SetKind(TLabelKind::lkDescription);
    // Stretch 1 gives the label all spare width, so the cancel button sits at the right edge.
    row->addWidget(FLblDescr, 1);
    FBtnCancel = new TVYXButton(FPnlStatus);
    FBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    FBtnCancel->SetCaption(QString::fromUtf16(kCancel));
    FBtnCancel->SetAutosize(true);
    // The button stays hidden until ShowProgressOf finds a cancel command.
    FBtnCancel->hide();
    row->addWidget(FBtnCancel);
    // The command is read when the click happens, not when the connection is made, so it always
    // matches the latest state.
    connect(FBtnCancel, &TMouseEventPanel::Click, this, [this] { CancelClicked(); });

    FHintDisplay = new THintDisplay(FImgProgress, FLblDescr, this);
    PlaceInHost(this);
    TActionHandler::Instance().AddReceiver(this);
    // The posted message's integer argument is ignored.
    TMessenger::Instance().AddReceiverForPostedMsg(this, MSG_ADDING_FILES_FINISHED,
                                                   [this](int32_t) { ReportLeftoversRemoved(); });
}

TFormStatusBar::~TFormStatusBar()
{
    // Both registrations are removed so that no message reaches a destroyed bar.
    TMessenger::Instance().RemoveReceiverForPostedMsg(this, MSG_ADDING_FILES_FINISHED);
    TActionHandler::Instance().RemoveReceiver(this);
}

// Names must match exactly, and any other name gives caNone. The preview can be cancelled only
// while it is active, so "CalculateFullPreview" with an inactive preview also gives caNone and the
// button stays hidden.
TFormStatusBar::TCancelAction TFormStatusBar::CancelActionFor(const QString& stateName)
{
    if (stateName == u"AddItems")
        return TCancelAction::caCancelAddingFiles;
    if (stateName == u"CheckFileParameters")
        return TCancelAction::caCancelCheckingFileParameters;
    if (stateName == u"CalculateFullPreview") {
        const TPreview* preview = TPreview::Instance();
        if (preview && preview->PreviewState() == TPreviewStateType::pstActive)
            return TCancelAction::caCancelPreview;
    }
    return TCancelAction::caNone;
}

void TFormStatusBar::OnStateChanged()
{
    // When nothing runs the name is empty, which gives caNone and hides the button.
    ShowProgressOf(TActionStates::Instance().ActionToExecute());
}

void TFormStatusBar::ShowProgressOf(const QString& name)
{
    FHintDisplay->SetNewProgressEvent(name);
    FCancelAction = CancelActionFor(name);
    FBtnCancel->setVisible(FCancelAction != TCancelAction::caNone);
}

void TFormStatusBar::CancelClicked()
{
    switch (FCancelAction) {
    case TCancelAction::caCancelAddingFiles:
        TActionStates::Instance().CancelAddItems().MarkAsPlanned();
        break;
    case TCancelAction::caCancelCheckingFileParameters:
        // Cancelling the check empties the file list.
        if (TPlanner* planner = TPlanner::Instance())
            planner->BookClear();
        else
            TActionStates::Instance().ClearList().MarkAsPlanned();
        break;
    case TCancelAction::caCancelPreview:
        if (TPreview* preview = TPreview::Instance())
            preview->SetPreviewState(TPreviewStateType::pstInactive);
        // The cancel message is sent even when no preview instance exists.
        TMessenger::Instance().InformReceivers(MSG_PREVIEW_CANCELED);
        break;
    case TCancelAction::caNone:
        break;
    }
}

void TFormStatusBar::ReportLeftoversRemoved()
{
    TSourceInfoRoot* root = TSourceInfoRoot::Instance();
    // A missing root counts as zero removals, and zero shows nothing.
    const int removed = root ? root->TakeLeftoversRemoved() : 0;
    if (removed > 0)
        SetHintText(TrCounted(kLeftoversRemoved, removed));
}

void TFormStatusBar::SetHintText(const QString& text)
{
    // The text is kept so that HintText returns the last hint given.
    FHintText = text;
    FHintDisplay->SetNewHint(text);
}

namespace {
// This static object links fiStatusBar to its factory during static initialisation.
const TFormRegistration kRegistration(TFormId::fiStatusBar, NewForm<TFormStatusBar>);
} // namespace

} // namespace pyrax
