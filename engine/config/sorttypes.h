#pragma once
// The file list's sort order as the settings keep it: the property sorted by,
// the direction and how numbers inside the values compare. The sorting itself
// is SortSources (engine/sources/sorting.h).

#include "runtime/fileprops/fileproperties.h"
#include "runtime/storage/properties.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QString>

namespace pyrax {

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

    TSortDirection FDirection = TSortDirection::sodUp;
    bool FIgnoreLeadingZeros = false;
    TFileProperty FKind = TFileProperty::sokName;
    bool FNumbersByValue = true;
};

} // namespace pyrax
