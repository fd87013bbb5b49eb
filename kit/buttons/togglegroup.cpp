/*
 * Applies the group rule by calling the store for each member that must change, in a fixed order:
 * the others are unchecked before a member is checked.
 */
#include "kit/buttons/togglegroup.h"

#include <algorithm>

namespace pyrax {

TToggleGroup::TToggleGroup(QList<QAbstractButton*> members, TStore store)
    : FMembers(std::move(members))
    , FStore(std::move(store))
{
}

void TToggleGroup::UncheckOthers(const QAbstractButton* toggle) const
{
    for (QAbstractButton* member : FMembers) {
        if (member != toggle)
            FStore(member, false);
    }
}

void TToggleGroup::Click(QAbstractButton* toggle, bool grouped) const
{
    if (!grouped) {
        FStore(toggle, !toggle->isChecked());
        return;
    }
    // A grouped click never unchecks, so the checked toggle stays checked.
    if (toggle->isChecked())
        return;
    UncheckOthers(toggle);
    FStore(toggle, true);
}

void TToggleGroup::SetChecked(QAbstractButton* toggle, bool grouped, bool value) const
{
    // This runs only if the toggle was unchecked, so writing true to the checked toggle stores
    // nothing in the others.
    if (grouped && value && !toggle->isChecked())
        UncheckOthers(toggle);
    FStore(toggle, value);
    if (grouped && !value)
        CheckFirstWhenNone();
}

void TToggleGroup::CheckFirstWhenNone() const
{
    const bool anyChecked =
        std::any_of(FMembers.begin(), FMembers.end(), [](const QAbstractButton* m) { return m->isChecked(); });
    if (!anyChecked && !FMembers.isEmpty())
        FStore(FMembers.first(), true);
}

} // namespace pyrax
