#include "engine/actions/actionplacement.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace pyrax {
namespace {

using OT = TOperationType;

// A small tree, each action named by one letter:
//   a  replace (whole text)
//   b  area limiter
//      c  replace in each line
//      d  line filter
//         e  remove in each line
//   f  change the encoding (a file action)
//   g  line filter
//   h  insert (whole text)
class Placement : public ::testing::Test {
protected:
    Placement()
    {
        Add('a', OT::otTextReplace);
        Add('b', OT::otAreaLimiter);
        Add('c', OT::otLineTextReplace, 'b');
        Add('d', OT::otLineFilter, 'b');
        Add('e', OT::otLineTextRemove, 'd');
        Add('f', OT::otChangeEncoding);
        Add('g', OT::otLineFilter);
        Add('h', OT::otTextInsert);
    }
    ~Placement() override
    {
        FList.FreeActions();
        delete FOutsider;
    }

    void Add(char name, OT op, char parent = 0)
    {
        auto* action = new TSerInfo(GetActionType(op));
        action->SetOpType(op);
        FNodes[name] = action;
        if (parent)
            FNodes.at(parent)->AddChild(action);
        else
            FList.Add(action);
    }
    TSerInfo* N(char name) const { return name ? FNodes.at(name) : nullptr; }
    // "b1": under b before its child 1; "-3": the top level at 3; "refused".
    QString Plan(char dragged, char target, TDropMode mode) const
    {
        return Describe(PlanDrop(FList.List(), N(dragged), N(target), mode));
    }
    QString Describe(const std::optional<TActionPlace>& place) const
    {
        if (!place)
            return QStringLiteral("refused");
        QString parent = QStringLiteral("-");
        for (const auto& [name, node] : FNodes)
            if (node == place->Parent)
                parent = QString(QLatin1Char(name));
        return parent + QString::number(place->Index);
    }

    TSerInfoList FList;
    std::map<char, TSerInfo*> FNodes;
    TSerInfo* FOutsider = new TSerInfo();
};

TEST_F(Placement, NewActionsGoIntoTheNearestAcceptingGroup)
{
    const struct {
        char Selected;
        OT Op;
        char Group; // 0: the top level
    } cases[] = {
        { 0, OT::otTextReplace, 0 },         { 'a', OT::otTextReplace, 0 }, // a plain action takes no children
        { 'c', OT::otLineFilter, 'b' },                                     // the selected action's group
        { 'e', OT::otLineTextReplace, 'd' },                                // a line filter takes line actions
        { 'e', OT::otTextReplace, 'b' },                                    // ... but not whole-text ones
        { 'd', OT::otChangeEncoding, 'b' },                                 // nor file actions
        { 'd', OT::otVariableLimiter, 'd' }, { 'g', OT::otAreaLimiter, 0 }, { 'g', OT::otLineFilter, 'g' },
        { 'b', OT::otRepeater, 'b' },        { 'f', OT::otTextInsert, 0 }, // a file action takes no children
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacementGroup(N(c.Selected), c.Op), N(c.Group)) << c.Selected << " " << static_cast<int>(c.Op);
}

TEST_F(Placement, DropDecision)
{
    using M = TDropMode;
    const struct {
        char Dragged;
        char Target;
        M Mode;
        const char* Place;
    } cases[] = {
        // Between top-level actions: always accepted; later ones move up.
        { 'a', 'h', M::dmAbove, "-3" },
        { 'a', 'h', M::dmBelow, "-4" },
        { 'h', 'a', M::dmAbove, "-0" },
        { 'e', 'a', M::dmBelow, "-1" },
        // Onto a group: its last child.
        { 'a', 'b', M::dmOnNode, "b2" },
        { 'f', 'b', M::dmOnNode, "b2" }, // an area limiter takes file actions
        { 'e', 'b', M::dmOnNode, "b2" }, // from deeper inside the group
        { 'c', 'b', M::dmOnNode, "b1" }, // a child onto its own group: last
        { 'd', 'g', M::dmOnNode, "g0" }, // a line filter inside a line filter
        // Beside a node inside a group: the group decides.
        { 'c', 'd', M::dmBelow, "b1" },
        { 'c', 'e', M::dmAbove, "d0" },
        // Refused by the groups.
        { 'a', 'g', M::dmOnNode, "refused" }, // a whole-text action into a line filter
        { 'a', 'e', M::dmAbove, "refused" },
        { 'f', 'g', M::dmOnNode, "refused" }, // a file action into a line filter
        { 'b', 'g', M::dmOnNode, "refused" }, // an area limiter into a line filter
        // Refused by the tree.
        { 'b', 'b', M::dmOnNode, "refused" }, // onto itself
        { 'b', 'd', M::dmOnNode, "refused" }, // into its own subtree
        { 'b', 'e', M::dmAbove, "refused" },
        { 'a', 'h', M::dmNowhere, "refused" },
        { 'a', 0, M::dmOnNode, "refused" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Plan(c.Dragged, c.Target, c.Mode), QString::fromLatin1(c.Place))
            << c.Dragged << " " << (c.Target ? c.Target : '0') << " " << static_cast<int>(c.Mode);

    // Actions outside the tree are never moved or moved onto.
    EXPECT_FALSE(PlanDrop(FList.List(), FOutsider, N('b'), TDropMode::dmOnNode));
    EXPECT_FALSE(PlanDrop(FList.List(), N('a'), FOutsider, TDropMode::dmAbove));
}

} // namespace
} // namespace pyrax
