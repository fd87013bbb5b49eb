#pragma once
// Where an action goes in the action tree: the group a new action is put
// into (the placement walk) and the place a dragged action lands on (the drop
// decision). Pure functions over a tree of actions: they read the nodes and
// change nothing, so the action list and the window ask the same questions.
//
// A group takes a child only where TTextAction::CanInsertAction allows the
// child's action type and editing type under the group's type; the top level
// takes every action.

#include "engine/actions/serprofile.h"
#include "engine/operations/operationtypes.h"

#include <optional>
#include <vector>

namespace pyrax {

// Where a dragged action is dropped relative to the target action.
enum class TDropMode { dmNowhere, dmAbove, dmOnNode, dmBelow };

// A place in the tree: before the child at Index of Parent (null: the top
// level).
struct TActionPlace {
    TSerInfo* Parent = nullptr;
    qsizetype Index = 0;

    bool operator==(const TActionPlace&) const = default;
};

// Whether `group` (null: the top level) takes an action of `type` with
// `editing` as a child.
bool GroupAccepts(const TSerInfo* group, TTextActionType type, TEditingType editing);
// The same for the action's own type and editing type.
bool GroupAccepts(const TSerInfo* group, const TSerInfo& action);

// The placement walk of a new action of `op`: `selected` or the first of its
// ancestors that takes the action; null (the top level) when none does or
// nothing is selected.
TSerInfo* PlacementGroup(TSerInfo* selected, TOperationType op);

// The drop decision. Where `dragged` lands when it is dropped on `target`
// with `mode` (dmAbove: before the target, dmOnNode: as its last child,
// dmBelow: after it), the index counted once `dragged` has left its place.
// Refused (nullopt): dmNowhere; a missing target; `dragged` or `target` not
// in the tree of `topLevel`; the target being `dragged` or inside its
// subtree; a receiving group (the target for dmOnNode, else the target's
// parent) that does not take `dragged`.
std::optional<TActionPlace> PlanDrop(const std::vector<TSerInfo*>& topLevel, const TSerInfo* dragged,
                                     const TSerInfo* target, TDropMode mode);

} // namespace pyrax
