#pragma once
// Sorting the file list's items by the sort order that the settings keep
// (TSortingSettings, engine/config/sorttypes.h).

#include "engine/config/sorttypes.h"
#include "engine/sources/sourceinfo.h"

#include <QtCore/QString>

namespace pyrax {

// Orders `list` by the settings' Kind in their Direction. Values compare as
// follows: sizes, numbers and the line and character differences by their
// signed value (values that are not plain integers sort before numbers,
// naturally among themselves); other values naturally (digit runs by value,
// see NaturalCompareText, with IgnoreLeadingZeros) when NumbersByValue is on,
// else ignoring case per UTF-16 unit. Items with equal values are ordered by
// full path ascending whatever the direction: ignoring case first, then
// exactly. Each item's values are taken once per sort; null entries are
// dropped from the list.
void SortSources(TSourceInfoList& list, const TSortingSettings& settings);

// The value `item` is sorted by: for the creation and modification dates the
// fixed-width digits "yyyymmddhhnnsszzz" of the local time (all zeros for an
// unknown date), for every other kind the item's GetData of the settings' Kind.
QString GetSortText(const TSourceInfo& item, const TSortingSettings& settings);

} // namespace pyrax
