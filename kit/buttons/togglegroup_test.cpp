/*
 * Tests the group rule in two ways. A table drives TToggleGroup directly over plain check boxes
 * and logs each store. A typed test checks, for both grouped toggle classes, who belongs to a
 * toggle's group and how grouping, clicks and writes move the check among the members. The logged
 * store records only real changes, so an empty log means nothing changed.
 */
#include "kit/buttons/togglegroup.h"

#include "kit/buttons/imgcheckbox.h"
#include "kit/buttons/jqcheckbox.h"

#include <gtest/gtest.h>
#include <QtWidgets/QCheckBox>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pyrax {
namespace {

// What a table row asks of the group: a click, writing true, writing false, or grouping through
// CheckFirstWhenNone.
enum class TOp { Click, SetTrue, SetFalse, Group };

// States as one character per member, "1" checked; stores in order as
// "member+" or "member-".
struct TGroupCase {
    const char* Name;
    const char* Before;
    bool Grouped;
    TOp Op;
    int Member; // the member acted for; unused by Group
    const char* After;
    // The stores in call order, separated by spaces; for example "0- 2- 1+" for writing true to
    // member 1 of "101".
    const char* Stores;
};

// The rule alone, on plain check boxes whose store is logged: which members
// change, and in which order (others are unchecked before one is checked).
TEST(ToggleGroup, TheRuleTable)
{
    // A store can look redundant: writing false to member 0 of "100" stores 0-, then
    // CheckFirstWhenNone finds no member checked and stores 0+.
    const TGroupCase cases[] = {
        { "click unchecks the others first", "100", true, TOp::Click, 2, "001", "0- 2+" },
        { "click on the checked one keeps it", "010", true, TOp::Click, 1, "010", "" },
        { "click in a group with none checked", "000", true, TOp::Click, 1, "010", "1+" },
        { "ungrouped click flips alone", "100", false, TOp::Click, 1, "110", "1+" },
        { "ungrouped click unchecks itself", "011", false, TOp::Click, 1, "001", "1-" },
        { "set true unchecks the others first", "101", true, TOp::SetTrue, 1, "010", "0- 2- 1+" },
        { "set true on the checked one", "010", true, TOp::SetTrue, 1, "010", "" },
        { "ungrouped set true leaves the others", "100", false, TOp::SetTrue, 2, "101", "2+" },
        { "set false hands over to the first", "010", true, TOp::SetFalse, 1, "100", "1- 0+" },
        { "the only checked first member stays", "100", true, TOp::SetFalse, 0, "100", "0- 0+" },
        { "set false while another is checked", "011", true, TOp::SetFalse, 1, "001", "1-" },
        { "ungrouped set false may leave none", "010", false, TOp::SetFalse, 1, "000", "1-" },
        { "grouping checks the first when none is", "000", true, TOp::Group, 0, "100", "0+" },
        { "grouping keeps a checked one", "001", true, TOp::Group, 0, "001", "" },
        { "alone: a grouped click checks", "0", true, TOp::Click, 0, "1", "0+" },
        { "alone: the checked one stays", "1", true, TOp::Click, 0, "1", "" },
    };
    for (const TGroupCase& c : cases) {
        std::vector<std::unique_ptr<QCheckBox>> boxes;
        QList<QAbstractButton*> members;
        // There is one check box per character of Before, in order, so a member's index is its
        // position in the string.
        for (const char* state = c.Before; *state; ++state) {
            boxes.push_back(std::make_unique<QCheckBox>());
            boxes.back()->setChecked(*state == '1');
            members.append(boxes.back().get());
        }
        std::string stores;
        const TToggleGroup group(members, [&](QAbstractButton* member, bool checked) {
            if (member->isChecked() == checked)
                return; // as the toggles store: only a change
            if (!stores.empty())
                stores += ' ';
            stores += std::to_string(members.indexOf(member)) + (checked ? "+" : "-");
            member->setChecked(checked);
        });
        QAbstractButton* toggle = members.at(c.Member);
        switch (c.Op) {
        case TOp::Click:
            group.Click(toggle, c.Grouped);
            break;
        case TOp::SetTrue:
            group.SetChecked(toggle, c.Grouped, true);
            break;
        case TOp::SetFalse:
            group.SetChecked(toggle, c.Grouped, false);
            break;
        case TOp::Group:
            group.CheckFirstWhenNone();
            break;
        }
        std::string after;
        for (const auto& box : boxes)
            after += box->isChecked() ? '1' : '0';
        EXPECT_EQ(after, c.After) << c.Name;
        EXPECT_EQ(stores, c.Stores) << c.Name;
    }
}

// Who belongs to a toggle's group, for both kinds of grouped toggles: every
// toggle of its class on its parent, hidden and disabled ones too; not the
// other class, not another parent's.
template <class TToggle>
class ToggleGroupMembership : public ::testing::Test {
};

// Maps each grouped toggle class to the other, so that each run puts a toggle of a different class
// on the same parent.
template <class TToggle>
struct TOtherClass;
template <>
struct TOtherClass<TVYXImgCheckBox> {
    using Type = TjqCheckBox;
};
template <>
struct TOtherClass<TjqCheckBox> {
    using Type = TVYXImgCheckBox;
};

using TGroupedToggles = ::testing::Types<TVYXImgCheckBox, TjqCheckBox>;
TYPED_TEST_SUITE(ToggleGroupMembership, TGroupedToggles);

TYPED_TEST(ToggleGroupMembership, HiddenAndDisabledMembersCountOtherClassesAndParentsDoNot)
{
    using TOther = typename TOtherClass<TypeParam>::Type;
    using TMembers = decltype(std::declval<TypeParam>().Siblings());
    QWidget parent;
    QWidget elsewhere;
    auto* hidden = new TypeParam(&parent);
    hidden->hide();
    auto* disabled = new TypeParam(&parent);
    disabled->setEnabled(false);
    auto* other = new TOther(&parent);
    auto* plain = new TypeParam(&parent);
    auto* last = new TypeParam(&parent);
    // "away" has the same class but another parent; it and "other" start checked, which shows that
    // the group's moves never reach them.
    auto* away = new TypeParam(&elsewhere);
    other->SetChecked(true);
    away->SetChecked(true);
    const auto states = [&] {
        return std::vector<bool>{ hidden->Checked(), disabled->Checked(), plain->Checked(), last->Checked() };
    };

    // "other" is left out, although it was created between "disabled" and "plain".
    EXPECT_EQ(plain->Siblings(), (TMembers{ hidden, disabled, plain, last }));
    last->SetGrouped(true);
    EXPECT_EQ(states(), (std::vector<bool>{ true, false, false, false })) << "the hidden first member is checked";
    disabled->SetChecked(true);
    EXPECT_EQ(states(), (std::vector<bool>{ true, true, false, false })) << "an ungrouped member sets alone";
    // "last" is grouped and unchecked, so its click unchecks the members before it and then checks
    // itself.
    last->click();
    EXPECT_EQ(states(), (std::vector<bool>{ false, false, false, true })) << "grouped or not, every member is up";
    plain->click();
    EXPECT_EQ(states(), (std::vector<bool>{ false, false, true, true })) << "an ungrouped click flips alone";
    last->SetChecked(false);
    EXPECT_EQ(states(), (std::vector<bool>{ false, false, true, false })) << "another is checked: none takes over";
    EXPECT_TRUE(other->Checked()) << "another class is another group";
    EXPECT_TRUE(away->Checked()) << "another parent is another group";

    // A toggle without a parent forms a group by itself: grouping checks it, and writing false
    // unchecks it and then checks it again as the first member.
    TypeParam alone;
    EXPECT_EQ(alone.Siblings(), TMembers{ &alone });
    alone.SetGrouped(true);
    EXPECT_TRUE(alone.Checked());
    alone.SetChecked(false);
    EXPECT_TRUE(alone.Checked()) << "the only member cannot be unchecked";
}

} // namespace
} // namespace pyrax
