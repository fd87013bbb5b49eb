#pragma once
// The group rule of the kit's toggles, written once for the image toggles
// and the styled check boxes: the grouped toggles of one parent act as a
// radio group of which exactly one stays checked. A toggle's group is every
// toggle of its class among its parent's children (grouped or not, hidden or
// disabled alike), in the parent's order; a toggle without a parent is alone.
// Groups have no index that divides a parent's toggles and no "all up".

#include <QtCore/QList>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>

#include <functional>
#include <utility>

namespace pyrax {

class TToggleGroup {
public:
    // Stores one member's state as the member does on its own (repaint,
    // CheckedChanged), without the group rule.
    using TStore = std::function<void(QAbstractButton* member, bool checked)>;

    // `members` holds every toggle the rule is asked to act for.
    TToggleGroup(QList<QAbstractButton*> members, TStore store);

    // A click on `toggle` (in its nextCheckState): grouped, an unchecked
    // toggle unchecks the other members, then becomes checked, and a checked
    // one stays; not grouped, it flips and the others stay.
    void Click(QAbstractButton* toggle, bool grouped) const;
    // Writing Checked: grouped and true unchecks the other members first;
    // grouped and false checks the first member when then none is (so a
    // first member that was the only checked one ends checked again).
    void SetChecked(QAbstractButton* toggle, bool grouped, bool value) const;
    // Grouping a toggle: checks the first member when none is checked.
    void CheckFirstWhenNone() const;

private:
    void UncheckOthers(const QAbstractButton* toggle) const;

    QList<QAbstractButton*> FMembers;
    TStore FStore;
};

// The toggles of `toggle`'s class among its parent's children, in their
// order; `toggle` alone without a parent.
template <class TToggle>
QList<TToggle*> ToggleGroupMembers(const TToggle* toggle)
{
    QList<TToggle*> members;
    const QWidget* parent = toggle->parentWidget();
    if (!parent) {
        members.append(const_cast<TToggle*>(toggle));
        return members;
    }
    for (QObject* child : parent->children()) {
        if (auto* member = qobject_cast<TToggle*>(child))
            members.append(member);
    }
    return members;
}

// The group of `toggle`, whose members store their state with `store` (the
// class's own store, private or not).
template <class TToggle>
TToggleGroup ToggleGroupOf(const TToggle* toggle, void (TToggle::*store)(bool))
{
    const QList<TToggle*> members = ToggleGroupMembers(toggle);
    return TToggleGroup(
        QList<QAbstractButton*>(members.begin(), members.end()),
        [store](QAbstractButton* member, bool checked) { (static_cast<TToggle*>(member)->*store)(checked); });
}

} // namespace pyrax
