/*
 * Implements the placement walk and the drop decision by following parent links upward from a
 * node, and none of the functions changes the tree. PlacementGroup and PlanDrop both decide
 * acceptance through GroupAccepts, where a null group stands for the top level.
 */
#include "engine/actions/actionplacement.h"

#include <algorithm>

namespace pyrax {
namespace {

TSerInfo* ParentOf(const TSerInfo* action)
{
    return static_cast<TSerInfo*>(action->Parent());
}

// Climbs to the root and checks that the root is one of topLevel, so a node under a root missing
// from topLevel counts as outside the tree.
bool InTree(const std::vector<TSerInfo*>& topLevel, const TSerInfo* action)
{
    const TSerInfo* top = action;
    while (TSerInfo* parent = ParentOf(top))
        top = parent;
    return std::find(topLevel.begin(), topLevel.end(), top) != topLevel.end();
}

// The index of `action` among the children of its parent (or the top level).
qsizetype IndexIn(const std::vector<TSerInfo*>& topLevel, const TSerInfo* action)
{
    if (const TSerInfo* parent = ParentOf(action)) {
        const auto& children = parent->Children();
        return std::find(children.begin(), children.end(), action) - children.begin();
    }
    return std::find(topLevel.begin(), topLevel.end(), action) - topLevel.begin();
}

} // namespace

bool GroupAccepts(const TSerInfo* group, TTextActionType type, TEditingType editing)
{
    return !group || TTextAction::CanInsertAction(group->ActionType(), type, editing);
}

bool GroupAccepts(const TSerInfo* group, const TSerInfo& action)
{
    return GroupAccepts(group, action.ActionType(), action.GetEditingType());
}

TSerInfo* PlacementGroup(TSerInfo* selected, TOperationType op)
{
    const TTextActionType type = GetActionType(op);
    const TEditingType editing = TSerInfo::GetEditingType(op);
    TSerInfo* group = selected;
    // Climbs until some ancestor accepts the action; if even the root refuses, the loop ends at
    // null, which is the top level.
    while (group && !GroupAccepts(group, type, editing))
        group = ParentOf(group);
    return group;
}

std::optional<TActionPlace> PlanDrop(const std::vector<TSerInfo*>& topLevel, const TSerInfo* dragged,
                                     const TSerInfo* target, TDropMode mode)
{
    if (mode == TDropMode::dmNowhere || !dragged || !target || dragged == target || !InTree(topLevel, dragged)
        || !InTree(topLevel, target))
        return std::nullopt;
    // A target inside the dragged subtree would make the dragged action its own ancestor, so any
    // ancestor of the target equal to dragged refuses the drop.
    for (const TSerInfo* node = ParentOf(target); node; node = ParentOf(node))
        if (node == dragged)
            return std::nullopt;
    TSerInfo* receiver = mode == TDropMode::dmOnNode ? const_cast<TSerInfo*>(target) : ParentOf(target);
    if (!GroupAccepts(receiver, *dragged))
        return std::nullopt;

    if (mode == TDropMode::dmOnNode) {
        const qsizetype count = target->ChildCount();
        // If dragged is already a child of target, taking it out shortens the list by one, so the
        // last place is count - 1; e.g. c onto b, which has two children, gives b1.
        return TActionPlace{ receiver, ParentOf(dragged) == target ? count - 1 : count };
    }
    qsizetype index = IndexIn(topLevel, target) + (mode == TDropMode::dmBelow ? 1 : 0);
    // Taking the dragged action out of the same list moves the later ones up.
    if (ParentOf(dragged) == receiver && IndexIn(topLevel, dragged) < index)
        --index;
    return TActionPlace{ receiver, index };
}

} // namespace pyrax
