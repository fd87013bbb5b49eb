#pragma once
// The file-property filter: criteria on the properties of a file (name, size,
// dates, ...), each testing one property with one compare type. A file passes
// a filter when it passes every criterion.
//
// The filter never reads files itself: the tested object gives each property's
// value as text through IAmFilterable. What a value must look like, by kind:
//   text    as shown to the user; the extension with its leading "."
//   number  a decimal integer
//   size    a decimal integer number of bytes
//   date    a date-time as DateTimeToDisplayStr writes it (the system
//           locale's short date and long time); ISO 8601 is read as well
//   yes/no  "True" or "False" (any letter case), or a number (0 is false)
//
// The line filter of the text engine has classes of the same names; these live
// in the nested namespace pyrax::fileprops so that both can be used side by side.
//
// A criterion is prepared when it changes (alternatives split, numbers, sizes
// and dates read, the pattern compiled), not per tested file. Testing never
// changes a criterion, so one filter may test files from several threads as
// long as no thread changes it meanwhile.

#include "runtime/fileprops/fileproperties.h"
#include "runtime/fileprops/size.h"
#include "runtime/storage/properties.h"
#include "runtime/text/chartypes.h"
#include "runtime/text/filterutils.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

namespace pyrax {

// An object whose file properties a filter can test.
class IAmFilterable {
public:
    virtual ~IAmFilterable() = default;
    // The value of `property` as text; empty when the object has none.
    virtual QString GetData(TFileProperty property) const = 0;
};

// The compare types offered for a property of `kind`: none for pvkNone, the
// text compares for pvkText, the value compares for numbers, sizes and dates;
// `fallback` for a kind outside pvkNone..pvkDate.
TCompareTypes GetCompareTypesOfValueKind(TFilePropertyValueKind kind, TCompareTypes fallback);

namespace fileprops {

// One criterion of a file filter. Stored properties, in this order:
// FileProperty, CompareType, SizeUnit, Text, CharType, WholeWordsOnly, IgnoreCase.
class TFilterItem : public TStoredObject {
public:
    // sokNone, cmpUnknown, suByte, empty text, chtDigit, not whole words, ignoring case.
    TFilterItem();
    TFilterItem(const TFilterItem&) = default;
    TFilterItem& operator=(const TFilterItem&) = default;
    ~TFilterItem() override;

    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }

    // Copies all seven values of `other`.
    void Assign(const TFilterItem& other) { *this = other; }

    TFileProperty FileProperty() const { return FFileProperty; }
    void SetFileProperty(TFileProperty value);
    TCompareType CompareType() const { return FCompareType; }
    void SetCompareType(TCompareType value);
    // The unit of the criterion's number for sokSize.
    TSizeUnit SizeUnit() const { return FSizeUnit; }
    void SetSizeUnit(TSizeUnit value);
    // Alternatives one per line (and separated by "|" when splitting is
    // allowed), a decimal number, a compact date stamp "yyyymmddThhnnss", or a
    // regular expression (always matched case-sensitively).
    const QString& Text() const { return FText; }
    void SetText(const QString& value);
    TCharType CharType() const { return FCharType; }
    void SetCharType(TCharType value);
    bool WholeWordsOnly() const { return FWholeWordsOnly; }
    void SetWholeWordsOnly(bool value);
    bool IgnoreCase() const { return FIgnoreCase; }
    void SetIgnoreCase(bool value);

    // True for the character-class compares cmpContainsType to cmpEndsNotType.
    bool ComparesCharType() const;

    // Whether `object` passes this criterion; with `allowSplitting` every "|"
    // of the text separates alternatives like a line break.
    bool IsValid(const IAmFilterable& object, bool allowSplitting) const;

private:
    struct TPrepared;

    // Rebuilds FPrepared from the current values.
    void Prepare();
    bool TextComparison(const QString& value, bool allowSplitting) const;

    TFileProperty FFileProperty = TFileProperty::sokNone;
    TCompareType FCompareType = TCompareType::cmpUnknown;
    TSizeUnit FSizeUnit = TSizeUnit::suByte;
    QString FText;
    TCharType FCharType = TCharType::chtDigit;
    bool FWholeWordsOnly = false;
    bool FIgnoreCase = true;

    // Immutable once built; shared by copies until one of them changes.
    std::shared_ptr<const TPrepared> FPrepared;
};

// The criteria of one filter; owns its items.
class TFilterItemList {
public:
    TFilterItemList() = default;
    // A deep copy.
    TFilterItemList(const TFilterItemList& other) { Assign(other); }
    TFilterItemList& operator=(const TFilterItemList& other);
    TFilterItemList(TFilterItemList&&) noexcept = default;
    TFilterItemList& operator=(TFilterItemList&&) noexcept = default;
    virtual ~TFilterItemList() = default;

    // Empties the list and adds a copy of each item of `other`, in order.
    void Assign(const TFilterItemList& other);

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    // The item at `index` (0 <= index < Count()).
    TFilterItem& Item(int index) { return *FItems.at(static_cast<std::size_t>(index)); }
    const TFilterItem& Item(int index) const { return *FItems.at(static_cast<std::size_t>(index)); }

    // Appends `item` (a new default item when none is given) and returns it.
    TFilterItem& Add(std::unique_ptr<TFilterItem> item = nullptr);
    // Inserts `item` before `index` (clamped to 0..Count()) and returns it.
    TFilterItem& Insert(int index, std::unique_ptr<TFilterItem> item = nullptr);
    // Removes and frees the item at `index`; nothing for an index outside the list.
    void Delete(int index);
    // Removes and frees every item.
    void Clear() { FItems.clear(); }

    // True when every item passes, checked in order up to the first that
    // fails; an empty list passes everything.
    bool IsValid(const IAmFilterable& object, bool allowSplitting) const;

private:
    std::vector<std::unique_ptr<TFilterItem>> FItems;
};

} // namespace fileprops

} // namespace pyrax
