#pragma once
// The file list's sort order as the settings keep it: the property sorted by,
// the direction and how numbers inside the values compare, and the sorting of
// the file list's items by it.

#include "runtime/files/fileproperties.h"
#include "runtime/system/enumnames.h"
#include "runtime/system/properties.h"

#include <QtCore/QString>

namespace pyrax {

class TSourceInfo;
class TSourceInfoList;

#define PYRAX_SORT_DIRECTION_MEMBERS(X) X(sodUp) X(sodDown)
PYRAX_ENUM(TSortDirection, PYRAX_SORT_DIRECTION_MEMBERS)

class TSortingSettings : public TStoredObject {
public:
    // Stored properties in declaration order: Direction, IgnoreLeadingZeros,
    // Kind, NumbersByValue.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }

    // Copies the four values.
    void Assign(const TSortingSettings& source) { *this = source; }
    bool operator==(const TSortingSettings& o) const
    {
        return FDirection == o.FDirection && FIgnoreLeadingZeros == o.FIgnoreLeadingZeros && FKind == o.FKind
            && FNumbersByValue == o.FNumbersByValue;
    }

    // Orders `list` by Kind in Direction. Values compare as follows: sizes,
    // numbers and the line and character differences by their signed value
    // (values that are not plain integers sort before numbers, naturally
    // among themselves); other values naturally (digit runs by value, see
    // NaturalCompareText, with IgnoreLeadingZeros) when NumbersByValue is on,
    // else ignoring case per UTF-16 unit. Items with equal values are ordered
    // by full path ascending whatever the direction: ignoring case first,
    // then exactly. Each item's values are taken once per sort; null entries
    // are dropped from the list.
    void Sort(TSourceInfoList& list) const;
    // The value an item is sorted by: for the creation and modification dates
    // the fixed-width digits "yyyymmddhhnnsszzz" of the local time (all zeros
    // for an unknown date), for every other kind the item's GetData of Kind.
    QString GetSortText(const TSourceInfo& item) const;

    TSortDirection FDirection = TSortDirection::sodUp;
    bool FIgnoreLeadingZeros = false;
    TFileProperty FKind = TFileProperty::sokName;
    bool FNumbersByValue = true;
};

} // namespace pyrax
