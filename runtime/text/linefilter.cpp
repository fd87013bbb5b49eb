/*
 * Defines a line condition (a TConditionSettings built with the SplitAlternatives rule on) and an
 * owning list of such conditions whose test is the AND of every item. The list deep-copies its
 * items on copy and assignment. LineTest takes a snapshot of each item's prepared condition into a
 * closure, so later edits to the list or the items never reach a test that was already handed out.
 */
#include "runtime/text/linefilter.h"

#include <algorithm>

namespace pyrax {

// --- TFilterItem -------------------------------------------------------------------

namespace {

TFilterCondition::TRules LineConditionRules()
{
    TFilterCondition::TRules rules;
    rules.SplitAlternatives = true;
    return rules;
}

} // namespace

TFilterItem::TFilterItem() : TConditionSettings(LineConditionRules())
{
}

// A default item is built first so Checked stays true; Assign then copies only the stored
// condition values, never the check mark.
std::unique_ptr<TFilterItem> TFilterItem::CreateAndAssign(const TFilterItem& source)
{
    auto item = std::make_unique<TFilterItem>();
    item->Assign(source);
    return item;
}

void TFilterItem::Assign(const TStoredObject& source)
{
    // A source of any other class, such as a TTextFilter, leaves this item unchanged.
    if (const auto* other = dynamic_cast<const TFilterItem*>(&source))
        AssignCondition(*other);
}

const TPropertyTable& TFilterItem::PropertyTable()
{
    // Built once on first call from the base class's condition properties and shared by every
    // TFilterItem.
    static const TPropertyTable table(u"TFilterItem", ConditionProperties());
    return table;
}

// --- TFilterItemList ---------------------------------------------------------------

TFilterItemList::TFilterItemList(const TFilterItemList& other)
{
    // FItems starts empty here, so Assign only has to fill it.
    Assign(other);
}

TFilterItemList& TFilterItemList::operator=(const TFilterItemList& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

void TFilterItemList::Assign(const TFilterItemList& source)
{
    if (this == &source)
        return;
    // Copies go into a local vector and are moved in at the end, so if an item copy throws, the
    // list keeps its old items. The copy constructor is used, so Checked is copied too.
    std::vector<std::unique_ptr<TFilterItem>> items;
    items.reserve(source.FItems.size());
    for (const auto& item : source.FItems)
        items.push_back(std::make_unique<TFilterItem>(*item));
    FItems = std::move(items);
}

TFilterItem* TFilterItemList::Add()
{
    return Add(std::make_unique<TFilterItem>());
}

TFilterItem* TFilterItemList::Add(std::unique_ptr<TFilterItem> item)
{
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

TFilterItem* TFilterItemList::Insert(int index, std::unique_ptr<TFilterItem> item)
{
    // The index is clamped to [0, Count]: -3 inserts at the front, and 99 in a two-item list
    // appends. The raw pointer is taken before the move empties `item`.
    const auto at = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(FItems.size()));
    TFilterItem* result = item.get();
    FItems.insert(FItems.begin() + at, std::move(item));
    return result;
}

void TFilterItemList::Delete(int index)
{
    // A negative index or one at or past Count does nothing.
    if (index < 0 || index >= Count())
        return;
    FItems.erase(FItems.begin() + index);
}

bool TFilterItemList::IsValidLine(QStringView lineText) const
{
    // all_of over an empty range is true, so an empty list accepts every line.
    return std::all_of(FItems.cbegin(), FItems.cend(),
                       [lineText](const auto& item) { return item->IsValidLine(lineText); });
}

std::function<bool(const QString&)> TFilterItemList::LineTest() const
{
    // Each item's Condition() is copied by value now; the lambda owns this vector, so the test
    // does not depend on the items staying alive.
    std::vector<TFilterCondition> conditions;
    conditions.reserve(FItems.size());
    for (const auto& item : FItems)
        conditions.push_back(item->Condition());
    return [conditions = std::move(conditions)](const QString& lineText) {
        return std::all_of(conditions.cbegin(), conditions.cend(),
                           [&lineText](const TFilterCondition& c) { return c.Accepts(lineText); });
    };
}

} // namespace pyrax
