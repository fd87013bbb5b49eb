/*
 * Keeps the program's one list of actions and every edit of it: a tree of TSerInfo nodes whose top
 * level is held by FSerList, edited by insert, paste, copy, move, drop, delete, check, rename,
 * load and save. Changes to the tree and to data that copies on preview threads read are made
 * under FSerList's monitor; freeing, file writing and messages happen outside it. The selection
 * FSelInfo is tied to two settings frames lent by a frame provider: SetSelInfo decouples them,
 * SaveAction writes their values back into the selected action, and TMessenger messages tell the
 * windows to redraw. The list also receives messages and answers them by saving the selection and
 * asking the preview planner for an update.
 */
#include "engine/actions/actionlist.h"

#include "engine/actions/profilehistory.h"
#include "engine/actions/serdefaults.h"
#include "engine/config/parammanager.h"
#include "engine/config/pathes.h"
#include "engine/operations/operationcatalogue.h"
#include "engine/operations/sertypes.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"

#include <algorithm>
#include <functional>

namespace pyrax {

namespace {

// Message and caption texts, each registered once for translation by RegisterActionListTexts and
// shown through Translated.
constexpr const char16_t* kDeleteFailed = u"Die Datei konnte nicht gelöscht werden:";
constexpr const char16_t* kNewList = u"Neue Aktionsliste";
constexpr const char16_t* kIncompatible = u"Die Aktionsliste ist mit dieser Programmversion nicht kompatibel!";
constexpr const char16_t* kTakeSettings =
    u"Sollen die Profileinstellungen (Filter, angezeigte Spalten der Vorschauliste, Sortierung) "
    u"mitgeladen werden?";
constexpr const char16_t* kGeneral = u"Allgemein";
constexpr const char16_t* kUnnamed = u"Unbenannt";

using OT = TOperationType;
using PT = TOperationPartType;

// Holder of the single program-wide list; a function-local static, so it exists before any caller
// asks for it and starts out empty.
std::unique_ptr<TOpActionList>& ProgramList()
{
    static std::unique_ptr<TOpActionList> instance;
    return instance;
}

// Looks the German source text up in the translation table.
QString Translated(const char16_t* text)
{
    return Tr(QString::fromUtf16(text));
}

// Null for a top-level action; the tree stores plain text-action parents, so each one is cast back
// to TSerInfo.
TSerInfo* ParentOf(const TSerInfo* action)
{
    return static_cast<TSerInfo*>(action->Parent());
}

// The action and every action below it, parents before their children.
std::vector<TSerInfo*> Subtree(TSerInfo* action)
{
    // Breadth-first: the vector grows while it is read, so it is walked by index, because
    // push_back would invalidate iterators.
    std::vector<TSerInfo*> nodes{ action };
    for (size_t i = 0; i < nodes.size(); ++i)
        for (TTextAction* child : nodes[i]->Children())
            nodes.push_back(static_cast<TSerInfo*>(child));
    return nodes;
}

// Frees the action with its whole subtree.
void FreeSubtree(TSerInfo* action)
{
    // The tree deleter frees the node together with all its descendants.
    TSerInfoTreeDeleter()(action);
}

// A copy of `source` with copies of all its children; each copy refers to
// itself as its original, so that it is an independent action.
TSerInfo* CopyTree(const TSerInfo& source)
{
    // Copied without children first, so that the recursion below builds each child copy exactly
    // once and attaches it to the new parent.
    TSerInfo* copy = source.GetCopyWithoutChildren().release();
    copy->SetOriginalData(nullptr);
    for (TTextAction* child : source.Children())
        copy->AddChild(CopyTree(*static_cast<TSerInfo*>(child)));
    return copy;
}

// The right part's variable data of a save-to-variable action, or null.
const TVariableData* SaveVariableData(const TSerInfo& action)
{
    // Only the right part can hold a save-to-variable setting; a missing right part or another
    // part type yields null.
    const TSerData* data = action.GetFrameData(TFrameType::tftRight);
    if (!data || data->FOpPartType != PT::optSaveToVariable)
        return nullptr;
    // The cast also yields null when the data's part type says save-to-variable but the object is
    // of another class.
    return dynamic_cast<const TVariableData*>(data);
}

// The walk of GetCurrentVariableName over one list of actions.
bool VariableNameWalk(const std::vector<TTextAction*>& list, const TSerInfo* selected, int varIndex, QString& result)
{
    // Depth-first in list order until the selected action: the last matching save-to-variable
    // action before it wins, so a later assignment overrides an earlier one. Example with index 2:
    // top-level S1 saves "a", then group G holds S2 saving "b" and the selection; S1 sets "a", the
    // inner walk finds "b" and the selection, and "b" is returned.
    for (TTextAction* node : list) {
        const auto* action = static_cast<const TSerInfo*>(node);
        if (action == selected)
            return true;
        QString inner;
        // A group that contains the selection is not itself checked as a saver, because the walk
        // returns before reaching that test.
        if (VariableNameWalk(action->Children(), selected, varIndex, inner)) {
            // An inner walk that found no match keeps the name found earlier at this level.
            if (!inner.isEmpty())
                result = inner;
            return true;
        }
        if (const TVariableData* data = SaveVariableData(*action); data && data->FValue == varIndex)
            result = data->FName.isEmpty() ? Translated(kUnnamed) : data->FName;
    }
    // False tells the caller the selection was not under this list, so its own walk continues.
    return false;
}

} // namespace

TSerInfoTree CopyActionTree(const TSerInfo& action)
{
    // Wraps the raw copy so the caller owns the tree and frees it if it is never attached.
    return TSerInfoTree(CopyTree(action));
}

void RegisterActionListTexts()
{
    // call_once keeps the texts from being registered again when the list is recreated by
    // CreateInstance.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTexts({ kDeleteFailed, kNewList, kIncompatible, kTakeSettings, kGeneral, kUnnamed });
    });
}

// --- TOpActionList -----------------------------------------------------------------

TOpActionList::TOpActionList() : FSerList(std::make_unique<TSerInfoList>())
{
    // Texts are registered before the first use of Translated so the new list's name is already
    // translated.
    RegisterActionListTexts();
    FListName = Translated(kNewList);
    // Registration is undone in the destructor; until then every messenger broadcast reaches
    // OnMessage.
    TMessenger::Instance().AddReceiver(this);
}

TOpActionList::~TOpActionList()
{
    // Removed first, so no message arrives while the actions are being freed.
    TMessenger::Instance().RemoveReceiver(this);
    // The frames and their provider belong to the windows, which are gone at
    // shut-down: only the references are dropped.
    FOpFrameLeft = FOpFrameRight = nullptr;
    // Cleared before freeing, so the selection never points at a freed action.
    FSelInfo = nullptr;
    FreeAllActions();
}

TOpActionList* TOpActionList::Instance()
{
    return ProgramList().get();
}

TOpActionList& TOpActionList::CreateInstance()
{
    // The old list is destroyed, and its messenger registration removed, before the new one is
    // built and registers itself.
    ProgramList().reset();
    ProgramList() = std::make_unique<TOpActionList>();
    return *ProgramList();
}

void TOpActionList::FreeInstance()
{
    ProgramList().reset();
}

const std::vector<TSerInfo*>& TOpActionList::Actions() const
{
    // The top-level actions only; children are reached through each action's Children.
    return FSerList->List();
}

void TOpActionList::SetOpType(TOperationType op)
{
    // The type is kept even when invalid or reserved; only the wording keys are conditional.
    FOpType = op;
    if (!IsValidOperationType(op) || IsReservedOperation(op))
        return; // otTextAdjustLbPos has no wording: the previous keys stay
    const TOperationInfo& info = GetOperationInfo(op);
    FOpTxtTypeLeft = info.LeftWording;
    FOpTxtTypeRight = info.RightWording;
}

void TOpActionList::SetSelInfo(TSerInfo* action)
{
    // A pointer that is not in this tree (or belongs to a freed list) selects nothing, so FSelInfo
    // only ever names a contained action.
    if (action && !Contains(action))
        action = nullptr;
    // Both frames are taken off their host before the selection moves; their references are
    // dropped below only when the selection really changes.
    DecoupleFrame(TFrameType::tftLeft);
    DecoupleFrame(TFrameType::tftRight);
    // The frames show the previous action's settings until the settings window
    // couples new ones; they must never be saved into another action.
    if (action != FSelInfo)
        FOpFrameLeft = FOpFrameRight = nullptr;
    {
        // Copies read the selection to mark the break point.
        std::lock_guard lock(FSerList->Monitor());
        FSelInfo = action;
    }
    if (action)
        SetOpType(action->OpType());
}

bool TOpActionList::Contains(const TSerInfo* action) const
{
    // Null is never contained; callers use this as their null check too.
    if (!action)
        return false;
    const TSerInfo* top = action;
    // Climbs to the topmost ancestor: any node of a tree whose root is in the top-level list
    // counts as contained.
    while (TSerInfo* parent = ParentOf(top))
        top = parent;
    return std::find(FSerList->List().begin(), FSerList->List().end(), top) != FSerList->List().end();
}

std::vector<TSerInfoTree> TOpActionList::CopyCheckedActions(bool debugMode) const
{
    std::vector<TSerInfoTree> copies;
    // Held for the whole loop, so no edit on the window thread can change a tree while it is
    // copied.
    std::lock_guard lock(FSerList->Monitor());
    for (const TSerInfo* action : FSerList->List())
        if (action->Checked())
            copies.push_back(action->GetCopy(FSelInfo, debugMode));
    return copies;
}

// --- Helpers ---------------------------------------------------------------------------

void TOpActionList::NameNewList()
{
    FListName = Translated(kNewList);
}

void TOpActionList::Send(std::initializer_list<int32_t> messages) const
{
    // Each message is broadcast separately and in the order given, so receivers see them in that
    // sequence.
    for (const int32_t msg : messages)
        TMessenger::Instance().InformReceivers(msg);
}

void TOpActionList::AnnounceSelection() const
{
    // The tree and list views, the selected-action views and the preview are all told, in that
    // order.
    Send({ MSG_ACTION_TREE_CHANGED, MSG_ACTION_LIST_CHANGED, MSG_SELECTED_ACTION_CHANGED, MSG_UPDATE_PREVIEW });
}

void TOpActionList::FreeAllActions()
{
    // The list is swapped out under the lock and the trees freed after it is released, so threads
    // copying the list see either the whole list or an empty one, never a half-freed tree.
    std::vector<TSerInfo*> actions;
    {
        std::lock_guard lock(FSerList->Monitor());
        actions.swap(FSerList->List());
    }
    for (TSerInfo* action : actions)
        FreeSubtree(action);
}

qsizetype TOpActionList::CountChildren(const TSerInfo* parent) const
{
    // A null parent stands for the top level, whose size is the top-level list's.
    return parent ? parent->ChildCount() : static_cast<qsizetype>(FSerList->List().size());
}

TSerInfo* TOpActionList::ChildAt(const TSerInfo* parent, qsizetype index) const
{
    // Out of range returns null, so callers may probe index - 1 and index + 1 without checking
    // bounds.
    if (index < 0 || index >= CountChildren(parent))
        return nullptr;
    return parent ? static_cast<TSerInfo*>(parent->Children()[static_cast<size_t>(index)])
                  : FSerList->List()[static_cast<size_t>(index)];
}

qsizetype TOpActionList::IndexOf(const TSerInfo* action) const
{
    const TSerInfo* parent = ParentOf(action);
    // Position among the siblings, or among the top-level actions when there is no parent; -1 if
    // the action is not found there.
    for (qsizetype i = 0, n = CountChildren(parent); i < n; ++i)
        if (ChildAt(parent, i) == action)
            return i;
    return -1;
}

bool TOpActionList::Accepts(const TSerInfo* group, const TSerInfo* action) const
{
    // A null group stands for the top level; the decision lies with GroupAccepts.
    return GroupAccepts(group, *action);
}

// Callers hold the monitor; the node keeps its own children and is not freed here.
void TOpActionList::Detach(TSerInfo* action)
{
    if (TSerInfo* parent = ParentOf(action))
        parent->RemoveChild(action);
    else
        std::erase(FSerList->List(), action);
}

// Callers hold the monitor; at the top level a negative or too-large index appends, e.g. index 5
// in a list of 3 puts the action fourth.
void TOpActionList::Attach(TSerInfo* action, TSerInfo* parent, qsizetype index)
{
    if (parent) {
        parent->InsertChild(index, action);
        return;
    }
    const auto at = index < 0 || index >= static_cast<qsizetype>(FSerList->List().size())
                        ? FSerList->List().end()
                        : FSerList->List().begin() + index;
    FSerList->List().insert(at, action);
}

bool TOpActionList::DropRefusedChildren()
{
    // Collected first and detached afterwards, so the tree is not changed while it is walked.
    std::vector<TSerInfo*> refused;
    for (TSerInfo* top : FSerList->List())
        for (TSerInfo* node : Subtree(top))
            for (TTextAction* child : node->Children())
                if (!Accepts(node, static_cast<TSerInfo*>(child)))
                    refused.push_back(static_cast<TSerInfo*>(child));
    if (refused.empty())
        return false;
    {
        std::lock_guard lock(FSerList->Monitor());
        for (TSerInfo* node : refused)
            Detach(node);
    }
    // Each refused node was detached from its parent, also one inside another
    // refused node, so every subtree is freed once.
    for (TSerInfo* node : refused)
        FreeSubtree(node);
    // True tells LoadList that the file held actions this program version cannot place.
    return true;
}

// --- Actions ---------------------------------------------------------------------------

std::unique_ptr<TSerInfo> TOpActionList::AddAction(TOperationType op)
{
    // Unknown or invalid types produce no action, so callers must check for null.
    if (op == OT::otUnknown || !IsValidOperationType(op))
        return nullptr;
    auto action = std::make_unique<TSerInfo>(GetActionType(op));
    action->SetOpType(op);
    action->SetCaption(GetOperationTypeText(op));
    action->SetChecked(true);
    action->SetValid(true);
    const TOperationInfo& info = GetOperationInfo(op);
    // Parts without a default stay empty; the defaults are set through ChangePart.
    if (info.DefaultLeft != PT::optUnKnown)
        ChangePart(TFrameType::tftLeft, info.DefaultLeft, action.get());
    if (info.DefaultRight != PT::optUnKnown)
        ChangePart(TFrameType::tftRight, info.DefaultRight, action.get());
    // Marked changed although the action is not yet in the list; the caller owns it until it is
    // inserted.
    SetChanged();
    return action;
}

TSerInfo* TOpActionList::InsertNewAction(TOperationType op)
{
    std::unique_ptr<TSerInfo> action = AddAction(op);
    if (!action)
        return nullptr;
    // The group the new action goes into depends on the selection and the operation; it is
    // appended at the end of that group.
    TSerInfo* group = PlacementGroup(FSelInfo, op);
    // Kept before the move, because the unique pointer is empty afterwards.
    TSerInfo* placed = action.get();
    InsertAction(std::move(action), group, -1);
    SetSelInfo(placed);
    AnnounceSelection();
    Send({ MSG_UPDATE_PREVIEW });
    return placed;
}

bool TOpActionList::InsertAction(std::unique_ptr<TSerInfo> action, TSerInfo* parent, qsizetype index)
{
    if (!action)
        return false;
    // The parent must be in this tree and accept the action, and every group inside the incoming
    // tree must accept its own children.
    bool allowed = (!parent || Contains(parent)) && Accepts(parent, action.get());
    for (const TSerInfo* node : Subtree(action.get()))
        for (const TTextAction* child : node->Children())
            allowed = allowed && Accepts(node, static_cast<const TSerInfo*>(child));
    if (!allowed) {
        // A refused tree is freed here, so the caller must not use any pointer into it after
        // false.
        FreeSubtree(action.release());
        return false;
    }
    {
        std::lock_guard lock(FSerList->Monitor());
        // A negative index means "at the end": for [A, B] under a parent, -1 becomes 2 and the
        // action comes third.
        Attach(action.release(), parent, index < 0 ? CountChildren(parent) : index);
    }
    SetChanged();
    return true;
}

void TOpActionList::ChangePart(TFrameType side, TOperationPartType partType, TSerInfo* action)
{
    // GetDefaultSer may give null; the side is then set to no data at all.
    std::unique_ptr<TSerData> data = GetDefaultSer(partType);
    if (data)
        data->FOpPartType = partType;
    // Locked because copies on preview threads read the action's parts.
    std::lock_guard lock(FSerList->Monitor());
    if (side == TFrameType::tftRight)
        action->SetFrameRight(std::move(data));
    else
        action->SetFrameLeft(std::move(data));
}

void TOpActionList::ChangeLeftAction(TOperationPartType partType, TSerInfo* action)
{
    // Ignored unless the part type is one of the operation's left parts, so an action never holds
    // a part its operation cannot use.
    if (!action || !IsPartTypeOf(action->OpType(), TPartSide::Left, partType))
        return;
    ChangePart(TFrameType::tftLeft, partType, action);
    SetChanged();
}

void TOpActionList::ChangeRightAction(TOperationPartType partType, TSerInfo* action)
{
    if (!action || !IsPartTypeOf(action->OpType(), TPartSide::Right, partType))
        return;
    ChangePart(TFrameType::tftRight, partType, action);
    SetChanged();
}

void TOpActionList::SaveAction(TSerInfo* action)
{
    if (!action)
        return;
    std::lock_guard lock(FSerList->Monitor());
    // The operation type chosen in the settings is written back along with the frames.
    action->SetOpType(FOpType);
    const auto save = [action](TFrameType side, IAmOpFrame* frame) {
        TSerData* data = action->GetFrameData(side);
        // A frame only saves into data of its own part type; a frame still showing another part
        // would otherwise overwrite unrelated settings.
        if (data && frame && data->FOpPartType == frame->GetOpPartType())
            frame->Save(*data);
    };
    save(TFrameType::tftLeft, FOpFrameLeft);
    save(TFrameType::tftRight, FOpFrameRight);
}

void TOpActionList::DeleteAction(TSerInfo* action)
{
    // Actions outside this tree, and null, are ignored.
    if (!Contains(action))
        return;
    TSerInfo* parent = ParentOf(action);
    const qsizetype index = IndexOf(action);
    // The next selection is found before the action is freed: next sibling, else previous sibling,
    // else the parent, which is null for the last top-level action.
    TSerInfo* next = ChildAt(parent, index + 1);
    if (!next)
        next = ChildAt(parent, index - 1);
    if (!next)
        next = parent;
    // The selection is cleared first so the frames are decoupled and FSelInfo never points at the
    // freed action.
    SetSelInfo(nullptr);
    {
        std::lock_guard lock(FSerList->Monitor());
        Detach(action);
    }
    FreeSubtree(action);
    SetChanged();
    // An emptied list gets the new-list name back.
    if (FSerList->List().empty())
        NameNewList();
    SetSelInfo(next);
    // Without a new selection only the tree, list and preview are told, since no action is
    // selected any more.
    if (next)
        AnnounceSelection();
    else
        Send({ MSG_ACTION_TREE_CHANGED, MSG_ACTION_LIST_CHANGED, MSG_UPDATE_PREVIEW });
    Send({ MSG_UPDATE_PREVIEW });
}

TSerInfo* TOpActionList::CopyAction(TSerInfo* action)
{
    if (!Contains(action))
        return nullptr;
    // The copy goes directly after the original, under the same parent.
    TSerInfo* copy = CopyTree(*action);
    {
        std::lock_guard lock(FSerList->Monitor());
        Attach(copy, ParentOf(action), IndexOf(action) + 1);
    }
    SetChanged();
    SetSelInfo(copy);
    AnnounceSelection();
    return copy;
}

TSerInfo* TOpActionList::PasteAction(const TSerInfo& source)
{
    TSerInfoTree copy = CopyActionTree(source);
    // Kept before release; used only after InsertAction succeeded, because on refusal InsertAction
    // frees the tree.
    TSerInfo* placed = copy.get();
    // Placed like a new action of the source's operation: appended to the group chosen from the
    // current selection.
    if (!InsertAction(std::unique_ptr<TSerInfo>(copy.release()), PlacementGroup(FSelInfo, source.OpType()), -1))
        return nullptr;
    SetSelInfo(placed);
    AnnounceSelection();
    return placed;
}

void TOpActionList::RenameAction(const QString& newCaption, TSerInfo* action)
{
    // An empty caption leaves the old one.
    if (!Contains(action) || newCaption.isEmpty())
        return;
    {
        std::lock_guard lock(FSerList->Monitor());
        action->SetCaption(newCaption);
    }
    SetChanged();
}

void TOpActionList::SetActionChecked(TSerInfo* action, bool checked)
{
    if (!Contains(action))
        return;
    {
        std::lock_guard lock(FSerList->Monitor());
        // The whole subtree takes the new state, under the lock because copying reads Checked.
        for (TSerInfo* node : Subtree(action))
            node->SetChecked(checked);
    }
    SetChanged();
    Send({ MSG_UPDATE_PREVIEW });
}

bool TOpActionList::CanMoveAction(const TSerInfo* action, TMoveDirection direction) const
{
    // Not contained means it cannot move in any direction.
    if (!Contains(action))
        return false;
    const TSerInfo* parent = ParentOf(action);
    const qsizetype index = IndexOf(action);
    switch (direction) {
    case TMoveDirection::mdUp:
        // Up and down stay within the same siblings.
        return index > 0;
    case TMoveDirection::mdDown:
        return index + 1 < CountChildren(parent);
    case TMoveDirection::mdUpLeft:
    case TMoveDirection::mdDownLeft:
        // Moving left leaves the group: there must be a group, and its own parent (null at the top
        // level) must accept the action.
        return parent && Accepts(ParentOf(parent), action);
    case TMoveDirection::mdUpRight: {
        // Moving right enters the neighbouring sibling, which must exist and accept the action as
        // a child.
        const TSerInfo* previous = ChildAt(parent, index - 1);
        return previous && Accepts(previous, action);
    }
    case TMoveDirection::mdDownRight: {
        const TSerInfo* next = ChildAt(parent, index + 1);
        return next && Accepts(next, action);
    }
    }
    return false;
}

bool TOpActionList::MoveAction(TSerInfo* action, TMoveDirection direction)
{
    // Every move is checked first, so the cases below may assume the neighbour or group exists.
    if (!CanMoveAction(action, direction))
        return false;
    {
        std::lock_guard lock(FSerList->Monitor());
        TSerInfo* parent = ParentOf(action);
        // Indexes are read before detaching; the Attach indexes below are chosen for the list
        // after the action is removed.
        const qsizetype index = IndexOf(action);
        switch (direction) {
        case TMoveDirection::mdUp:
            Detach(action);
            // Example: in [A, B, C], B up: after detaching, [A, C]; insert at 0 gives [B, A, C].
            Attach(action, parent, index - 1);
            break;
        case TMoveDirection::mdDown:
            Detach(action);
            // Example: in [A, B, C], B down: after detaching, [A, C]; insert at 2 gives [A, C, B].
            Attach(action, parent, index + 1);
            break;
        case TMoveDirection::mdUpLeft:
        case TMoveDirection::mdDownLeft: {
            TSerInfo* grandParent = ParentOf(parent);
            // The group's index in its own parent does not change when one of its children is
            // removed.
            const qsizetype groupIndex = IndexOf(parent);
            Detach(action);
            // Up-left puts the action just before its former group, down-left just after it.
            Attach(action, grandParent, direction == TMoveDirection::mdUpLeft ? groupIndex : groupIndex + 1);
            break;
        }
        case TMoveDirection::mdUpRight: {
            TSerInfo* group = ChildAt(parent, index - 1);
            Detach(action);
            // Into the previous sibling, as its last child.
            Attach(action, group, group->ChildCount());
            break;
        }
        case TMoveDirection::mdDownRight: {
            TSerInfo* group = ChildAt(parent, index + 1);
            Detach(action);
            // Into the next sibling, as its first child.
            Attach(action, group, 0);
            break;
        }
        }
    }
    SetChanged();
    SetSelInfo(action);
    AnnounceSelection();
    return true;
}

bool TOpActionList::DropAction(TSerInfo* dragged, TSerInfo* target, TDropMode mode)
{
    // PlanDrop decides the new parent and index from the list, the dragged and target actions and
    // the mode; no plan means the drop is refused and nothing changes.
    const std::optional<TActionPlace> place = PlanDrop(FSerList->List(), dragged, target, mode);
    if (!place)
        return false;
    {
        std::lock_guard lock(FSerList->Monitor());
        Detach(dragged);
        Attach(dragged, place->Parent, place->Index);
    }
    SetChanged();
    SetSelInfo(dragged);
    AnnounceSelection();
    return true;
}

void TOpActionList::SelectAction(TSerInfo* action)
{
    // Selections reported by the views while a list loads are ignored; LoadList selects the first
    // action itself.
    if (FLoading)
        return;
    SetSelInfo(action);
    AnnounceSelection();
}

void TOpActionList::ClearList()
{
    // The loading message goes out before the content is removed.
    Send({ MSG_ACTION_LIST_LOADING });
    ClearContent();
    Send({ MSG_ACTION_TREE_CHANGED, MSG_ACTION_LIST_CHANGED, MSG_UPDATE_PREVIEW });
}

void TOpActionList::ClearContent()
{
    // The selection is cleared first, so no frame remains coupled to an action about to be freed.
    SetSelInfo(nullptr);
    FOpFrameLeft = FOpFrameRight = nullptr;
    FreeAllActions();
    NameNewList();
    FListCat.clear();
    // A cleared list counts as unchanged.
    FChanged = false;
    Send({ MSG_ACTION_TREE_CLEARED });
}

// --- Frames and queries ---------------------------------------------------------------

void TOpActionList::SetFrameProvider(IOpFrameProvider* provider)
{
    // Frames of another provider are dropped, since they belong to that provider.
    if (provider != FFrameProvider)
        FOpFrameLeft = FOpFrameRight = nullptr;
    FFrameProvider = provider;
}

void TOpActionList::CoupleFrame(TFrameType frameType, TSerData* data, TOperationPartType partType, QObject* host)
{
    // Without a provider nothing is coupled and the stored frames are unchanged.
    if (!FFrameProvider)
        return;
    IAmOpFrame* frame = FFrameProvider->GetFrame(partType);
    if (frame) {
        // The frame shows the part's data, or its defaults when the action has none.
        if (data)
            frame->Load(*data);
        else
            frame->Reset();
        FFrameProvider->PlaceFrame(frame, host);
    }
    (frameType == TFrameType::tftRight ? FOpFrameRight : FOpFrameLeft) = frame;
}

void TOpActionList::DecoupleFrame(TFrameType frameType)
{
    IAmOpFrame* frame = frameType == TFrameType::tftRight ? FOpFrameRight : FOpFrameLeft;
    // The frame leaves its host but stays referenced; SetSelInfo drops it when the selection
    // changes.
    if (frame && FFrameProvider)
        FFrameProvider->PlaceFrame(frame, nullptr);
}

TOperationPartType TOpActionList::GetSelOpPartType(TFrameType frameType) const
{
    if (FSerList->List().empty() || !FSelInfo)
        return PT::optUnKnown;
    const TSerData* left = FSelInfo->GetFrameData(TFrameType::tftLeft);
    const TSerData* right = FSelInfo->GetFrameData(TFrameType::tftRight);
    switch (frameType) {
    case TFrameType::tftLeft:
        return left ? left->FOpPartType : PT::optUnKnown;
    case TFrameType::tftRight:
        return right ? right->FOpPartType : PT::optUnKnown;
    default:
        // Any other frame type reports the left part, or the right one when there is no left.
        return left ? left->FOpPartType : right ? right->FOpPartType : PT::optUnKnown;
    }
}

TEditingType TOpActionList::GetSelEditingType() const
{
    // With nothing selected, plain text editing is reported.
    if (FSerList->List().empty() || !FSelInfo)
        return TEditingType::editText;
    return FSelInfo->GetEditingType();
}

QString TOpActionList::GetCurrentVariableName(int varIndex) const
{
    if (FSerList->List().empty() || !FSelInfo)
        return QString();
    // Copied as text-action pointers because the walk takes the same list type as Children gives.
    const std::vector<TTextAction*> top(FSerList->List().begin(), FSerList->List().end());
    QString result;
    VariableNameWalk(top, FSelInfo, varIndex, result);
    return result;
}

// --- Profiles ----------------------------------------------------------------------------

QString TOpActionList::GetLoadFileName(const TProfileLoadInfo& info)
{
    // Maps a profile kind to its file; kinds without a mapping give an empty name, which LoadList
    // reports as an error.
    const auto byType = [&info](TProfileType type) {
        switch (type) {
        case TProfileType::proUser:
            return GetProfileFileName(info.Category, info.Name);
        case TProfileType::proSecondary:
            return GetSecondaryProfileFileName(info.Name);
        case TProfileType::proSample:
            return GetSampleProfileFileName(info.Name);
        default:
            return QString();
        }
    };
    switch (info.ProfileType) {
    case TProfileType::proParam:
        // A profile named on the command line is read from the file as given.
        return info.ParamFilename;
    case TProfileType::proHistory:
        // A history entry is opened by the kind of profile it was recorded from.
        return byType(info.OriginalProfileType);
    default:
        return byType(info.ProfileType);
    }
}

TSerInfoList::TLoadResult TOpActionList::LoadList(const TProfileLoadInfo& info)
{
    // Blocks SelectAction until the load ends.
    FLoading = true;
    const QString fileName = GetLoadFileName(info);
    Send({ MSG_ACTION_LIST_LOADING });
    ClearContent();

    // Read into a list of its own, so that copies on other threads never see
    // a half-read list; then take it over under the lock.
    TSerInfoList loaded;
    // An empty file name is an error without any reading; the emptied list is still taken over
    // below.
    TSerInfoList::TLoadResult result = fileName.isEmpty() ? TSerInfoList::TLoadResult::ldrError : loaded.Load(fileName);
    {
        std::lock_guard lock(FSerList->Monitor());
        FSerList->List().swap(loaded.List());
        FSerList->SerProfile().Assign(loaded.SerProfile());
    }
    // A group of a hand-edited file may hold an action it cannot run.
    if (DropRefusedChildren() && result == TSerInfoList::TLoadResult::ldrOk)
        result = TSerInfoList::TLoadResult::ldrIncompatible;
    // The warning dialog is skipped in command-line mode.
    if (result == TSerInfoList::TLoadResult::ldrIncompatible && !TParamManager::Instance().CmdMode())
        MessageDlgResult(Translated(kIncompatible), TMsgDlgType::mtWarning, TMsgButtonKind::mbkOk);

    if (!FSerList->List().empty()) {
        FListName = info.Name;
        FListCat = info.Category;
        bool takeSettings = false;
        // User, command-line and secondary profiles bring their settings, a history entry only
        // when it was recorded with them, other kinds never.
        switch (info.ProfileType) {
        case TProfileType::proUser:
        case TProfileType::proParam:
        case TProfileType::proSecondary:
            takeSettings = true;
            break;
        case TProfileType::proHistory:
            takeSettings = info.UseSettings;
            break;
        default:
            break;
        }
        if (takeSettings) {
            if (TProfile* profile = TProfile::Instance()) {
                profile->Assign(FSerList->SerProfile());
                profile->FilterList().SetEnabled(true);
            }
            Send({ MSG_PROFILE_FILTER_LOADED });
        }
        SetSelInfo(FSerList->List().front());
        Send({ MSG_ACTION_LIST_READ, MSG_ACTION_LIST_LOADED });
        AnnounceSelection();
        TProfileLoadInfo record = info;
        // The history records the profile's own kind, not the history entry it was opened from.
        if (record.ProfileType == TProfileType::proHistory)
            record.ProfileType = record.OriginalProfileType;
        AddProfileToHistory(record);
    } else {
        NameNewList();
    }
    // Just loaded or emptied, the list counts as unchanged in both cases.
    FChanged = false;
    FLoading = false;
    return result;
}

bool TOpActionList::SaveList(const TProfileLoadInfo& info)
{
    // Only secondary profiles have their own file name; every other kind is saved as a user
    // profile in its category.
    const QString fileName = info.ProfileType == TProfileType::proSecondary
                                 ? GetSecondaryProfileFileName(info.Name)
                                 : GetProfileFileName(info.Category, info.Name);
    if (fileName.isEmpty()) {
        ShowSaveError();
        return false;
    }
    if (const TProfile* profile = TProfile::Instance())
        FSerList->SerProfile().Assign(*profile);
    // A copy is written, so that neither the writing nor its error message
    // holds the lock that the preview threads wait for.
    TSerInfoList toSave;
    toSave.SerProfile().Assign(FSerList->SerProfile());
    std::vector<TSerInfoTree> copies;
    {
        std::lock_guard lock(FSerList->Monitor());
        copies.reserve(FSerList->List().size());
        for (const TSerInfo* action : FSerList->List())
            copies.push_back(action->GetCopy(nullptr, false));
    }
    for (const TSerInfoTree& copy : copies)
        toSave.Add(copy.get());
    const bool saved = toSave.Save(fileName);
    toSave.Clear();
    // The writer has reported a failure itself.
    if (!saved)
        return false;
    FListName = info.Name;
    FListCat = info.Category;
    // A saved profile is recorded in the history like a loaded one.
    AddProfileToHistory(info);
    FChanged = false;
    return true;
}

void TOpActionList::AddProfileToHistory(const TProfileLoadInfo& info)
{
    // Command-line profiles are never recorded.
    if (info.ProfileType == TProfileType::proParam)
        return;
    TProfileHistory* history = TProfileHistory::Instance();
    if (!history)
        return;
    // User and secondary profiles bring their settings, history entries keep their flag, all
    // others do not.
    bool useSettings = false;
    switch (info.ProfileType) {
    case TProfileType::proUser:
    case TProfileType::proSecondary:
        useSettings = true;
        break;
    case TProfileType::proHistory:
        useSettings = info.UseSettings;
        break;
    default:
        break;
    }
    history->Add(std::make_unique<TProfileHistoryInfo>(info.ProfileType, info.Category, info.Name, useSettings));
}

void TOpActionList::SaveSelAndUpdatePreview(bool selectedOnly)
{
    // The frames' values are written into the selected action first, so the preview works with the
    // current settings.
    if (!FSerList->List().empty() && FSelInfo)
        SaveAction(FSelInfo);
    if (!FPreviewPlanner)
        return;
    // After another file is selected only the preview of that file is updated.
    if (selectedOnly)
        FPreviewPlanner->UpdateSelected();
    else
        FPreviewPlanner->Update();
}

void TOpActionList::OnMessage(const TMsgInfo& msg)
{
    switch (msg.Msg) {
    case MSG_ACTION_SETTINGS_CHANGED:
    case MSG_UPDATE_PREVIEW:
        SaveSelAndUpdatePreview(false);
        break;
    case MSG_SELECTED_FILE_CHANGED:
        SaveSelAndUpdatePreview(true);
        break;
    case MSG_ACTION_TREE_CHANGED:
        // The tree is this object's own: only an empty list is renamed.
        if (FSerList->List().empty())
            NameNewList();
        break;
    case MSG_ACTION_LIST_CLOSING:
        // Closing clears the list as ClearList does, but without the preview update.
        Send({ MSG_ACTION_LIST_LOADING });
        ClearContent();
        Send({ MSG_ACTION_TREE_CHANGED, MSG_ACTION_LIST_CHANGED });
        break;
    default:
        break;
    }
}

} // namespace pyrax
