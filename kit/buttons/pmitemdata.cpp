/*
 * Keeps each entry behind its own unique pointer, so entries never move when the vector grows and
 * references returned by Add stay valid until the entry is removed. Copy construction and copy
 * assignment both go through Assign, which copies each entry and, through the entry's own list
 * member, every sub-entry. Lookup by ID recurses into sub-lists.
 */
#include "kit/buttons/pmitemdata.h"

namespace pyrax {

TPmItemDataList::TPmItemDataList(const TPmItemDataList& other)
{
    Assign(other);
}

TPmItemDataList& TPmItemDataList::operator=(const TPmItemDataList& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

TPmItemDataList::~TPmItemDataList() = default;

void TPmItemDataList::Assign(const TPmItemDataList& source)
{
    if (&source == this)
        return;
    // The copies are built in a separate vector and moved in at the end, so if a copy throws, the
    // list keeps its old entries.
    TItems copies;
    copies.reserve(source.FItems.size());
    for (const auto& item : source.FItems)
        copies.push_back(std::make_unique<TPmItemData>(*item));
    FItems = std::move(copies);
}

TPmItemData& TPmItemDataList::Add(const TPmItemData& item)
{
    FItems.push_back(std::make_unique<TPmItemData>(item));
    return *FItems.back();
}

TPmItemData& TPmItemDataList::Add(int id, const QString& caption)
{
    auto item = std::make_unique<TPmItemData>();
    item->ID = id;
    item->Caption = caption;
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TPmItemData& TPmItemDataList::AddSubMenu(const QString& caption)
{
    return Add(-1, caption);
}

void TPmItemDataList::AddDelimiter()
{
    Add(-1, QStringLiteral("-"));
}

void TPmItemDataList::Clear()
{
    FItems.clear();
}

void TPmItemDataList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FItems.erase(FItems.begin() + index);
}

const TPmItemData* TPmItemDataList::GetItemDataById(int id) const
{
    if (id == -1)
        return nullptr;
    for (const auto& item : FItems) {
        if (!item->List.IsEmpty()) {
            if (const TPmItemData* found = item->List.GetItemDataById(id))
                return found;
        } else if (item->ID == id) {
            return item.get();
        }
    }
    return nullptr;
}

TPmItemData* TPmItemDataList::GetItemDataById(int id)
{
    // The mutable lookup reuses the const search; the result points into this list's own entries,
    // so the const_cast only restores access the caller already has.
    return const_cast<TPmItemData*>(std::as_const(*this).GetItemDataById(id));
}

QString TPmItemDataList::GetText(int id) const
{
    const TPmItemData* item = GetItemDataById(id);
    return item ? item->ShownText() : QString();
}

} // namespace pyrax
