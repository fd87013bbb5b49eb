#pragma once
// The entries of a drop-down menu: a tree of item descriptions from which the
// drop-down controls build their menu each time it opens. Each entry carries
// the number it stands for (an enumeration member, a variable's index), which
// the control reports when the entry is chosen; parent entries of submenus
// carry -1 and are never chosen themselves.
//
//     TPmItemDataList items;
//     items.Add(0, "Ersetzen");                        // captions are German
//     items.Add(1, "Einfügen").CbText = "Einf.";       // shorter text on the button
//     items.AddDelimiter();
//     TPmItemData& more = items.AddSubMenu("Weitere");
//     more.List.Add(2, "Löschen").Enabled = false;
//
// References returned by Add stay valid until the entry is removed.

#include "runtime/system/enumnames.h"

#include <QtCore/QString>

#include <iterator>
#include <memory>
#include <vector>

namespace pyrax {

#define PYRAX_PM_ITEM_KIND_MEMBERS(X) X(itkStandard) X(itkCheckbox) X(itkRadio)
PYRAX_ENUM(TPMItemKind, PYRAX_PM_ITEM_KIND_MEMBERS)

struct TPmItemData;

// An owning list of entries; copying copies every entry and its sub-entries.
class TPmItemDataList {
public:
    TPmItemDataList() = default;
    TPmItemDataList(const TPmItemDataList& other);
    TPmItemDataList& operator=(const TPmItemDataList& other);
    TPmItemDataList(TPmItemDataList&&) noexcept = default;
    TPmItemDataList& operator=(TPmItemDataList&&) noexcept = default;
    ~TPmItemDataList();

    // Clears the list and appends a copy of every entry of `source`.
    void Assign(const TPmItemDataList& source);

    // Appends a copy of `item`; returns the appended entry.
    TPmItemData& Add(const TPmItemData& item);
    // Appends an entry with `id` and `caption` and the other fields at
    // their defaults; returns it.
    TPmItemData& Add(int id, const QString& caption);
    // Appends a parent entry (id -1) whose List holds its submenu.
    TPmItemData& AddSubMenu(const QString& caption);
    // Appends a separator (caption "-", id -1).
    void AddDelimiter();
    void Clear();
    // Removes the entry at `index` (ignored outside the list).
    void Delete(int index);

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    // The entry at 0 <= index < Count().
    TPmItemData& operator[](int index) { return *FItems[static_cast<size_t>(index)]; }
    const TPmItemData& operator[](int index) const { return *FItems[static_cast<size_t>(index)]; }

    // The first entry without sub-entries whose ID is `id`, depth first in
    // list order; parent entries are searched into and never match. Null for
    // -1 and when none matches.
    TPmItemData* GetItemDataById(int id);
    const TPmItemData* GetItemDataById(int id) const;
    // The found entry's CbText, or its Caption when CbText is empty; empty
    // when no entry matches.
    QString GetText(int id) const;

    // Iteration over the entries (not their sub-entries).
    template <class Item, class Base>
    class TIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TPmItemData;
        using difference_type = std::ptrdiff_t;
        using pointer = Item*;
        using reference = Item&;
        TIterator() = default;
        explicit TIterator(Base at) : FAt(at) {}
        Item& operator*() const { return **FAt; }
        Item* operator->() const { return FAt->get(); }
        TIterator& operator++()
        {
            ++FAt;
            return *this;
        }
        TIterator operator++(int)
        {
            TIterator before = *this;
            ++FAt;
            return before;
        }
        bool operator==(const TIterator&) const = default;

    private:
        Base FAt{};
    };
    using TItems = std::vector<std::unique_ptr<TPmItemData>>;
    using iterator = TIterator<TPmItemData, TItems::iterator>;
    using const_iterator = TIterator<const TPmItemData, TItems::const_iterator>;
    iterator begin() { return iterator(FItems.begin()); }
    iterator end() { return iterator(FItems.end()); }
    const_iterator begin() const { return const_iterator(FItems.begin()); }
    const_iterator end() const { return const_iterator(FItems.end()); }

private:
    TItems FItems;
};

// One menu entry.
struct TPmItemData {
    // Reported when the entry is chosen.
    int ID = -1;
    // The menu text, translated when the menu is built; "-" makes a separator.
    QString Caption;
    // Sub-entries: an entry with sub-entries opens a submenu and is never
    // chosen itself.
    TPmItemDataList List;
    // The entry's picture in the control's image list (standard entries and
    // submenu parents).
    int ImageIndex = -1;
    // A short text the control shows in place of Caption while this entry is
    // the chosen one; shown as stored, never translated.
    QString CbText;
    // The mark of a check-box or radio entry. The control never writes it
    // back: an owner that wants the mark kept sets it when it is told.
    bool Checked = false;
    TPMItemKind Kind = TPMItemKind::itkStandard;
    bool Enabled = true;
    // The caption is a name (a folder, a file), shown as stored: never
    // translated and never a separator.
    bool Literal = false;

    // A separator entry.
    bool IsDelimiter() const { return !Literal && Caption == QLatin1String("-"); }
    // The text a control shows while this entry is chosen.
    QString ShownText() const { return CbText.isEmpty() ? Caption : CbText; }
};

} // namespace pyrax
