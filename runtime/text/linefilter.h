#pragma once
// The line filter: a list of conditions that a line must all satisfy. The
// action tree hides the lines that fail (TLines::AddFilter, through
// TFilterItemList::LineTest) and the line workers pick lines with the same test.
// The test is TFilterCondition (filter.h); a line condition's value holds
// alternatives, one per line, and its patterns always match case-sensitively.

#include "runtime/storage/properties.h"
#include "runtime/text/chartypes.h"
#include "runtime/text/fastreplace.h"
#include "runtime/text/filterutils.h"
#include "runtime/text/textfilter.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <functional>
#include <memory>
#include <vector>

namespace pyrax {

// One condition of a line filter: its value holds alternatives, one per line,
// and its patterns always match case-sensitively. Stored properties:
// CompareType, CharType, Value, Flags (Checked is not stored).
class TFilterItem : public TConditionSettings {
public:
    // Checked, contains, class digit, empty value, ignore case and whole words.
    TFilterItem();
    // A full copy, Checked included.
    TFilterItem(const TFilterItem&) = default;
    TFilterItem& operator=(const TFilterItem&) = default;

    // A new item (checked) with the four stored values of `source`.
    static std::unique_ptr<TFilterItem> CreateAndAssign(const TFilterItem& source);
    // Copies compare type, class, value and flags when `source` is a
    // TFilterItem; does nothing for any other class.
    void Assign(const TStoredObject& source);

    // The check mark of the condition's row; the test does not read it.
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }

    // Whether the line's text (without its break) satisfies the condition.
    bool IsValidLine(QStringView lineText) const { return Condition().Accepts(lineText); }

    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }

private:
    bool FChecked = true;
};

// An owning list of line conditions; a line passes when it satisfies all.
class TFilterItemList {
public:
    TFilterItemList() = default;
    // A deep copy.
    TFilterItemList(const TFilterItemList& other);
    TFilterItemList& operator=(const TFilterItemList& other);
    TFilterItemList(TFilterItemList&&) noexcept = default;
    TFilterItemList& operator=(TFilterItemList&&) noexcept = default;

    // Empties the list, then appends a copy of every item of `source`.
    void Assign(const TFilterItemList& source);

    // The number of conditions.
    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    // The condition at a valid 0-based `index`.
    TFilterItem& operator[](int index) { return *FItems[static_cast<size_t>(index)]; }
    const TFilterItem& operator[](int index) const { return *FItems[static_cast<size_t>(index)]; }
    // Appends a new default condition; returns it.
    TFilterItem* Add();
    // Appends `item`, which the list then owns; returns it.
    TFilterItem* Add(std::unique_ptr<TFilterItem> item);
    // Inserts `item` before `index` (at the end for an index past it); returns it.
    TFilterItem* Insert(int index, std::unique_ptr<TFilterItem> item);
    // Frees the condition at a valid `index`.
    void Delete(int index);
    // Frees every condition.
    void Clear() { FItems.clear(); }

    // True when the line satisfies every condition; an empty list accepts every line.
    bool IsValidLine(QStringView lineText) const;
    // The same test as a function for TLines::AddFilter. It holds its own
    // copy of the prepared conditions, so it stays valid and unchanged when the
    // list changes or is freed.
    std::function<bool(const QString&)> LineTest() const;

private:
    std::vector<std::unique_ptr<TFilterItem>> FItems;
};

} // namespace pyrax
