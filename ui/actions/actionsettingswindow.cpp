/*
 * Shows and edits the engine's selected action in two side-by-side parts, one for each frame side.
 * It follows the engine's messages: a list change decides which parts are visible, a new selection
 * couples the action's settings into frame hosts inside each part's scroll area, and a cleared
 * tree hides both parts. Each part has a verb drop-down that swaps the action's part type and a
 * defaults drop-down that saves, loads or resets the stored defaults for that type. TPartsArea
 * places the two parts by hand from a width rule, and TFrameScrollArea lets a frame's minimum
 * width reach that rule.
 */
#include "ui/actions/actionsettingswindow.h"

#include "engine/actions/serdefaults.h"
#include "engine/config/pathes.h"
#include "engine/operations/operationtexts.h"
#include "engine/operations/sertypes.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/gui/fonts.h"
#include "runtime/system/translation.h"
#include "ui/actions/actionimages.h"
#include "ui/actions/partlayout.h"
#include "ui/frames/optioncaptions.h"
#include "ui/frames/optionmenus.h"
#include "ui/shell/formaccess.h"

#include <QtCore/QScopedValueRollback>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <functional>
#include <mutex>

namespace pyrax {
namespace {

// The German source texts, registered once for translation; German shows them as written,
// Translated passes them through Tr.
constexpr const char16_t* kTitle = u"Aktionseinstellungen:";
constexpr const char16_t* kSaveAsDefault = u"Als Standard speichern";
constexpr const char16_t* kLoadDefault = u"Standard laden";
constexpr const char16_t* kReset = u"Zurücksetzen";
constexpr const char16_t* kDefaults = u"Standardeinstellungen";

QString German(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString Translated(const char16_t* text)
{
    return Tr(German(text));
}

// Returns the program-wide defaults, creating them empty when none exist yet; the constructor
// creates and loads them from their file.
TDefaultSerValues& Defaults()
{
    TDefaultSerValues* values = TDefaultSerValues::Instance();
    return values ? *values : TDefaultSerValues::CreateInstance();
}

// A null action counts as not reserved.
bool IsReserved(const TSerInfo* action)
{
    return action && IsReservedOperation(action->OpType());
}

} // namespace

void RegisterActionSettingsWindowTexts()
{
    // call_once lets each new window call this while the texts are registered only once.
    static std::once_flag once;
    std::call_once(once, [] { RegisterTexts({ kTitle, kSaveAsDefault, kLoadDefault, kReset, kDefaults }); });
}

// The scroll area around a frame host. Its minimum width is the width the
// frame's controls need (and the room of a vertical scroll bar), so the part
// around it asks for that width and the frame is cut only when the window
// has no room at all; its height still scrolls.
class TFrameScrollArea : public QScrollArea {
public:
    explicit TFrameScrollArea(QWidget* parent) : QScrollArea(parent) {}

    void SetHost(QWidget* host)
    {
        setWidget(host);
        // The filter lets the area see the host's layout requests.
        host->installEventFilter(this);
    }

    QSize minimumSizeHint() const override
    {
        // Example: a host needing 280 px, frameWidth 0 (the area has no frame) and a 16 px scroll
        // bar give 296; the base hint's width is kept when it is larger.
        QSize size = QScrollArea::minimumSizeHint();
        if (const QWidget* host = widget()) {
            const int needed =
                host->minimumSizeHint().width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
            size.setWidth(std::max(size.width(), needed));
        }
        return size;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A frame coupled, decoupled or changed in size: the part measures again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

// The area of the two parts: the left part as wide as the rules say, the
// right part the rest, neither narrower than its controls need while the
// other has room to spare. Placed by hand, so a width given to the left part
// never becomes a minimum that keeps the window from shrinking.
class TFormActionSettings::TPartsArea : public QWidget {
public:
    // leftWidth maps the area's width to the width the rules give the left part.
    TPartsArea(QWidget* parent, std::function<int(int)> leftWidth) : QWidget(parent), FLeftWidth(std::move(leftWidth))
    {
        setObjectName(QStringLiteral("pnlParts"));
    }

    void SetParts(QWidget* left, QWidget* right)
    {
        FLeft = left;
        FRight = right;
    }

    void Relayout()
    {
        // PartsLeftWidth weighs the rule's width against both minimums; the right part takes the
        // rest, so the two together always fill the width. A hidden right part needs no room.
        const int width = this->width();
        const int rightMinimum = FRight->isHidden() ? 0 : FRight->minimumSizeHint().width();
        const int left = PartsLeftWidth(FLeftWidth(width), width, FLeft->minimumSizeHint().width(), rightMinimum);
        FLeft->setGeometry(0, 0, left, height());
        FRight->setGeometry(left, 0, width - left, height());
        // The area's own minimum depends on the parts' visibility and hints, so its parent
        // measures again.
        updateGeometry();
    }

    QSize minimumSizeHint() const override
    {
        // A hidden part adds nothing to the minimum.
        const QSize left = FLeft->isHidden() ? QSize(0, 0) : FLeft->minimumSizeHint();
        const QSize right = FRight->isHidden() ? QSize(0, 0) : FRight->minimumSizeHint();
        return QSize(left.width() + right.width(), std::max(left.height(), right.height()));
    }
    QSize sizeHint() const override
    {
        // Two halves side by side, each as large as the larger part asks.
        const QSize left = FLeft->sizeHint();
        const QSize right = FRight->isHidden() ? QSize(0, 0) : FRight->sizeHint();
        // Example: hints 300 and 250 wide give 2 × 300 + 8 = 608, but never less than the minimum
        // hint.
        return QSize(2 * std::max(left.width(), right.width()) + 8, std::max(left.height(), right.height()))
            .expandedTo(minimumSizeHint());
    }

protected:
    void resizeEvent(QResizeEvent*) override { Relayout(); }
    bool event(QEvent* event) override
    {
        // A part asks for another minimum (the parts have no layout to do it).
        if (event->type() == QEvent::LayoutRequest)
            Relayout();
        return QWidget::event(event);
    }

private:
    std::function<int(int)> FLeftWidth;
    QWidget* FLeft = nullptr;
    QWidget* FRight = nullptr;
};

TFormActionSettings::TFormActionSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormActionSettings"));
    RegisterActionSettingsWindowTexts();
    // The window takes the system font; child widgets built afterwards inherit it.
    QFont systemFont = font();
    AssignSystemFont(systemFont);
    setFont(systemFont);
    // The defaults are loaded from their file once, by the first window that finds none.
    if (!TDefaultSerValues::Instance())
        TDefaultSerValues::CreateInstance().Load(GetPathes().OfFile.DefaultValues);
    FDefaultsImages = CreateDefaultsImages(this);

    auto* layout = new QVBoxLayout(this);
    const int gap = ScaleForDpi(4);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlLevelHeader"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    FTitle = new QLabel(German(kTitle), header);
    FTitle->setObjectName(QStringLiteral("lblAclDescr"));
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    headerLayout->addWidget(FTitle);
    headerLayout->addStretch(1);
    layout->addWidget(header);

    // The rule reads the current action's operation at each layout, and uses otUnknown when there
    // is no engine list.
    FParts = new TPartsArea(this, [this](int width) {
        const TOpActionList* actions = List();
        const TOperationType op = actions ? actions->OpType() : TOperationType::otUnknown;
        return LeftPartWidth(op, width, ScreenPixelsPerInch());
    });
    FLeft = BuildPart(FParts, QStringLiteral("Left"));
    FRight = BuildPart(FParts, QStringLiteral("Right"));
    FParts->SetParts(FLeft.Panel, FRight.Panel);
    layout->addWidget(FParts, 1);

    // Both parts start hidden; the engine's messages show them.
    FLeft.Panel->hide();
    FRight.Panel->hide();
    UpdateLanguage();
    TMessenger::Instance().AddReceiver(this);
    // Made by the program: fill the main window's place.
    if (!parent)
        PlaceInHost(this);
}

TFormActionSettings::~TFormActionSettings()
{
    // Unregisters first, so no message reaches the window while it is being destroyed.
    TMessenger::Instance().RemoveReceiver(this);
    // The frames belong to the frame factory: take them out before the hosts go.
    if (TOpActionList* actions = List()) {
        actions->DecoupleFrame(TFrameType::tftLeft);
        actions->DecoupleFrame(TFrameType::tftRight);
    }
}

// Looked up at each use; it may be null, and the callers that can meet that case check it.
TOpActionList* TFormActionSettings::List() const
{
    return TOpActionList::Instance();
}

TFormActionSettings::TPart TFormActionSettings::BuildPart(QWidget* parent, const QString& side)
{
    // Example: name("pnl", "Caption") on the right side gives "pnlRightCaption".
    const auto name = [&side](const char* prefix, const char* suffix) {
        return QLatin1String(prefix) + side + QLatin1String(suffix);
    };
    // Any side other than "Right" is the left frame.
    const TFrameType frameType = side == QLatin1String("Right") ? TFrameType::tftRight : TFrameType::tftLeft;
    const int gap = ScaleForDpi(4);
    TPart part;
    part.Panel = new QWidget(parent);
    part.Panel->setObjectName(name("pnl", ""));
    // Both parts may hold the same controls ("Text:", "Standardeinstellungen"):
    // a screen reader tells them apart by the part's question.
    MarkAsGroup(part.Panel);
    auto* layout = new QVBoxLayout(part.Panel);
    layout->setContentsMargins(gap, 0, gap, 0);
    layout->setSpacing(gap);

    part.CaptionRow = new QWidget(part.Panel);
    part.CaptionRow->setObjectName(name("pnl", "Caption"));
    auto* captionLayout = new QHBoxLayout(part.CaptionRow);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    part.Description = new QLabel(part.CaptionRow);
    part.Description->setObjectName(name("lbl", "Descr"));
    part.Description->setWordWrap(true);
    QFont bold = part.Description->font();
    bold.setBold(true);
    part.Description->setFont(bold);
    captionLayout->addWidget(part.Description, 1);
    // The defaults button shows a fixed image as its caption that never changes with a choice; its
    // menu is filled before each popup.
    part.Defaults = new TVYXDropDownButton(part.CaptionRow);
    part.Defaults->setObjectName(name("dbtn", "Frame"));
    part.Defaults->CaptionSettings().SetAllowChange(false);
    part.Defaults->CaptionSettings().SetImages(FDefaultsImages);
    part.Defaults->CaptionSettings().SetImageIndex(diButton);
    part.Defaults->SetImages(FDefaultsImages);
    part.Defaults->SetAutosize(true);
    // The lambdas capture the frame side, so the same handlers serve both parts.
    connect(part.Defaults, &TBasicButton::BeforePopup, this, [this, frameType] { FillDefaultsMenu(frameType); });
    connect(part.Defaults, &TBasicButton::ItemClick, this,
            [this, frameType](int id) { RunDefaultsCommand(frameType, static_cast<TDefaultsCommand>(id)); });
    captionLayout->addWidget(part.Defaults, 0, Qt::AlignTop);
    layout->addWidget(part.CaptionRow);

    part.Header = new QWidget(part.Panel);
    part.Header->setObjectName(name("pnl", "Header"));
    auto* headerLayout = new QHBoxLayout(part.Header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    part.TypeRow = new QWidget(part.Header);
    part.TypeRow->setObjectName(name("pnl", "Type"));
    auto* typeLayout = new QHBoxLayout(part.TypeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->setSpacing(ScaleForDpi(6));
    // The verb button's menu is built before each popup; an item's id is a TOperationPartType.
    part.Verb = new TVYXDropDownButton(part.TypeRow);
    part.Verb->setObjectName(name("dbtn", "Type"));
    part.Verb->CaptionSettings().SetAllowChange(false);
    part.Verb->SetAutosize(true);
    connect(part.Verb, &TBasicButton::BeforePopup, this, [this, frameType] { FillVerbMenu(frameType); });
    connect(part.Verb, &TBasicButton::ItemClick, this,
            [this, frameType](int id) { ChoosePartType(frameType, static_cast<TOperationPartType>(id)); });
    typeLayout->addWidget(part.Verb);
    part.Option = new QLabel(part.TypeRow);
    part.Option->setObjectName(name("lbl", "Type"));
    part.Option->setWordWrap(true);
    typeLayout->addWidget(part.Option, 1);
    headerLayout->addWidget(part.TypeRow, 1);
    layout->addWidget(part.Header);

    auto* scroll = new TFrameScrollArea(part.Panel);
    part.Scroll = scroll;
    part.Scroll->setObjectName(name("sbx", "Frame"));
    part.Scroll->setFrameShape(QFrame::NoFrame);
    part.Scroll->setWidgetResizable(true);
    // No stop of its own for Tab: the frame's controls are; the area
    // scrolls to the one that takes the focus.
    part.Scroll->setFocusPolicy(Qt::NoFocus);
    // The host is made without a parent; setWidget in SetHost makes the scroll area its parent.
    part.FrameHost = new QWidget();
    part.FrameHost->setObjectName(name("pnl", "Frame"));
    auto* hostLayout = new QVBoxLayout(part.FrameHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->setSpacing(0);
    scroll->SetHost(part.FrameHost);
    layout->addWidget(part.Scroll, 1);
    // TPart is returned by value; it holds only pointers to widgets owned through their parents.
    return part;
}

void TFormActionSettings::UpdateLanguage()
{
    FTitle->setText(Translated(kTitle));
    // The hint is the same for both parts.
    for (TPart* p : { &FLeft, &FRight })
        p->Defaults->SetHint(Translated(kDefaults));
    // The wording and option captions of the shown action, in the new language.
    const TOpActionList* actions = List();
    const TSerInfo* selected = actions ? actions->SelInfo() : nullptr;
    // With no list, no selection or a reserved action, only the fixed texts change.
    if (!selected || IsReserved(selected))
        return;
    ShowWording(FLeft, actions->OpTxtTypeLeft());
    FLeft.Option->setText(GetOptionCaption(actions->GetSelOpPartType(TFrameType::tftLeft)));
    // The right part's texts change only when the action has a right wording key.
    if (actions->OpTxtTypeRight() != TOperationTextType::ottUnknown) {
        ShowWording(FRight, actions->OpTxtTypeRight());
        FRight.Option->setText(GetOptionCaption(actions->GetSelOpPartType(TFrameType::tftRight)));
    }
}

// --- Following the engine ---------------------------------------------------------------

void TFormActionSettings::OnMessage(const TMsgInfo& msg)
{
    switch (msg.Msg) {
    // A list change can add the first action or remove the last one, which shows or hides the
    // parts.
    case MSG_ACTION_LIST_CHANGED:
        UpdatePartVisibility();
        break;
    case MSG_SELECTED_ACTION_CHANGED:
        ShowSelected();
        break;
    case MSG_ACTION_TREE_CLEARED:
        // A cleared tree leaves nothing to show, so both parts hide and the area is laid out
        // again.
        FLeft.Panel->hide();
        FRight.Panel->hide();
        ResizeParts();
        break;
    case MSG_OPTIONS_APPLIED:
        UpdateLanguage();
        break;
    default:
        break;
    }
}

void TFormActionSettings::UpdatePartVisibility()
{
    const TOpActionList* actions = List();
    // Without an engine list, or with an empty one, both parts hide.
    const bool hasActions = actions && !actions->IsEmpty();
    FLeft.Panel->setVisible(hasActions);
    // The reserved operation keeps the previous action's wording keys; it
    // has no right part all the same.
    FRight.Panel->setVisible(hasActions && actions->OpTxtTypeRight() != TOperationTextType::ottUnknown
                             && !IsReserved(actions->SelInfo()));
    ResizeParts();
}

void TFormActionSettings::ShowSelected()
{
    TOpActionList* actions = List();
    // With no list or no actions the parts keep their state.
    if (!actions || actions->IsEmpty())
        return;
    TSerInfo* selected = actions->SelInfo();
    // With nothing selected both parts hide.
    if (!selected) {
        FLeft.Panel->hide();
        FRight.Panel->hide();
        ResizeParts();
        return;
    }
    // PartLayoutOf decides from the operation which rows and verbs the parts show.
    const TPartLayout layout = PartLayoutOf(selected->OpType());
    FLeft.Panel->show();
    if (layout.Empty) {
        // An action that only a profile can hold: nothing to set, nothing to choose.
        FLeft.Description->setText(GetOperationTypeText(selected->OpType()));
        // The panel's accessible name follows the description, as in ShowWording.
        FLeft.Panel->setAccessibleName(FLeft.Description->text());
        FLeft.Defaults->hide();
        FLeft.Header->hide();
        FLeft.Option->clear();
        FRight.Panel->hide();
        ResizeParts();
        return;
    }
    FLeft.Defaults->show();
    // Couples the action's left settings into the left frame host.
    ShowPart(TFrameType::tftLeft, selected->FrameLeft(), actions->OpTxtTypeLeft());
    const bool hasRight = actions->OpTxtTypeRight() != TOperationTextType::ottUnknown;
    // Only an action with a right wording key shows the right part.
    FRight.Panel->setVisible(hasRight);
    if (hasRight)
        ShowPart(TFrameType::tftRight, selected->FrameRight(), actions->OpTxtTypeRight());
    FLeft.Header->setVisible(layout.LeftTypeRow);
    FLeft.Verb->setVisible(layout.LeftVerb);
    FRight.Verb->setVisible(layout.RightVerb);
    ResizeParts();
}

void TFormActionSettings::ShowPart(TFrameType side, TSerData* partData, TOperationTextType key)
{
    TPart& p = Part(side);
    // Without data the part type is unknown; it still gets a caption and is passed on to
    // CoupleFrame.
    const TOperationPartType partType = partData ? partData->FOpPartType : TOperationPartType::optUnKnown;
    p.Option->setText(GetOptionCaption(partType));
    ShowWording(p, key);
    // The engine couples the frame for this part type, with the action's data, into the part's
    // host.
    List()->CoupleFrame(side, partData, partType, p.FrameHost);
}

void TFormActionSettings::ShowWording(TPart& p, TOperationTextType key)
{
    const TOperationTextInfo& info = TOperationTexts::Instance().GetTextInfo(key);
    // The repeater's "Wiederholen" is "Repeat" in its context, not the button's "Retry".
    p.Description->setText(Tr(info.FCaption, info.FContext));
    p.Panel->setAccessibleName(p.Description->text());
    p.Verb->SetCaption(Tr(info.FCbCatText, info.FContext));
    p.Verb->ItemsChanged();
}

void TFormActionSettings::ResizeParts()
{
    // Updates are off while both parts move, so the window does not paint them half placed.
    setUpdatesEnabled(false);
    FParts->Relayout();
    setUpdatesEnabled(true);
}

void TFormActionSettings::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeParts();
}

void TFormActionSettings::showEvent(QShowEvent* event)
{
    // The parts are placed once the window is shown and has its real width.
    QWidget::showEvent(event);
    ResizeParts();
}

QSize TFormActionSettings::sizeHint() const
{
    return QSize(ScaleForDpi(700), ScaleForDpi(260));
}

QSize TFormActionSettings::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    // At least 300 scaled pixels wide, whatever the children ask.
    size.setWidth(std::max(size.width(), ScaleForDpi(300)));
    return size;
}

// --- The user's choices -----------------------------------------------------------------

void TFormActionSettings::FillVerbMenu(TFrameType side)
{
    TPart& p = Part(side);
    const TOpActionList* actions = List();
    if (!actions) {
        // Without an engine list the menu is left empty.
        p.Verb->Items().Clear();
        return;
    }
    // The menu is built from the side's wording key and the selected action's editing type.
    const TOperationTextType key = side == TFrameType::tftRight ? actions->OpTxtTypeRight() : actions->OpTxtTypeLeft();
    BuildPartTypeMenu(key, p.Verb->Items(), actions->GetSelEditingType());
}

void TFormActionSettings::ChoosePartType(TFrameType side, TOperationPartType partType)
{
    TOpActionList* actions = List();
    TSerInfo* selected = actions ? actions->SelInfo() : nullptr;
    // A reserved action or an unknown type changes nothing.
    if (!selected || IsReserved(selected) || partType == TOperationPartType::optUnKnown)
        return;
    TPart& p = Part(side);
    // The old frame is decoupled before the new one is coupled into the same host.
    actions->DecoupleFrame(side);
    // A reset couples the frame with no settings; otherwise the stored defaults for the type are
    // used.
    TSerData* settings = FResetRightClicked ? nullptr : Defaults().GetStoredSer(partType);
    p.Option->setText(GetOptionCaption(partType));
    actions->CoupleFrame(side, settings, partType, p.FrameHost);
    if (side == TFrameType::tftRight)
        actions->ChangeRightAction(partType, selected);
    else
        actions->ChangeLeftAction(partType, selected);
    // The engine saves the frame into the action's new settings, then plans
    // the preview.
    TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
}

void TFormActionSettings::FillDefaultsMenu(TFrameType side)
{
    TPmItemDataList& items = Part(side).Defaults->Items();
    // The menu is rebuilt before every popup; an item's id is its TDefaultsCommand.
    items.Clear();
    items.Add(dcSaveAsDefault, German(kSaveAsDefault)).ImageIndex = diSave;
    items.Add(dcLoadDefault, German(kLoadDefault)).ImageIndex = diLoad;
    items.Add(dcReset, German(kReset)).ImageIndex = diReset;
}

void TFormActionSettings::RunDefaultsCommand(TFrameType side, TDefaultsCommand command)
{
    TOpActionList* actions = List();
    if (!actions)
        return;
    switch (command) {
    case dcSaveAsDefault: {
        // Saves what the frame shows now, for the frame's own part type.
        IAmOpFrame* frame = side == TFrameType::tftRight ? actions->OpFrameRight() : actions->OpFrameLeft();
        if (!frame)
            return;
        const TOperationPartType partType = frame->GetOpPartType();
        std::unique_ptr<TSerData> stored = CreateSerData(partType);
        // CreateSerData may give no object for a part type; then nothing is saved.
        if (!stored)
            return;
        frame->Save(*stored);
        TDefaultSerValues& values = Defaults();
        // The new defaults replace any already stored for that type.
        values.SetStoredSer(partType, std::move(stored));
        // A failed write is reported by the defaults; they stay in memory.
        values.Save(GetPathes().OfFile.DefaultValues);
        break;
    }
    case dcLoadDefault:
        // Loading chooses the current part type again, which couples the stored defaults into the
        // frame.
        ChoosePartType(side, actions->GetSelOpPartType(side));
        break;
    case dcReset: {
        // The rollback sets the flag only for this one ChoosePartType call and restores it
        // afterwards, so the frame comes up with no settings.
        const QScopedValueRollback reset(FResetRightClicked, true);
        ChoosePartType(side, actions->GetSelOpPartType(side));
        break;
    }
    }
}

namespace {
// A static registration that makes fiActionSettings windows through NewForm<TFormActionSettings>.
const TFormRegistration kRegistration(TFormId::fiActionSettings, NewForm<TFormActionSettings>);
} // namespace

} // namespace pyrax
