#pragma once
// Sorting the file list's items by the sort order that the settings keep
// (TSortingSettings, engine/config/sorttypes.h).

#include "engine/config/sorttypes.h"
#include "engine/sources/sourceinfo.h"

#include <QtCore/QString>

#include <cstdint>
#include <vector>

namespace pyrax {

// The items of a list by the values of one kind, ascending: the places
// (indexes into the list) in that order, and where each run of equal values
// begins. Equal values stand by full path ascending, as in every direction.
struct TValueOrder {
    std::vector<std::uint32_t> Places;
    // RunStarts[i] is 1 when the value at Places[i] differs from the one
    // before it (always at 0).
    std::vector<std::uint8_t> RunStarts;
};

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

// The order SortSources gives `list` (no null entries) ascending, whatever
// the settings' Direction, with its runs of equal values. With `tieRanks`
// (TieRanksOf(list)), equal values are ordered by them instead of by
// comparing paths again.
TValueOrder OrderByValue(const TSourceInfoList& list, const TSortingSettings& settings,
                         const std::vector<std::uint32_t>* tieRanks = nullptr);

// For each item of `list`, its rank in the order of the full paths ignoring
// case, then exactly (how SortSources orders equal values). `byPath`: the
// places of `list` by full path (ordinal), from which the ranks follow at
// once where no two paths order differently ignoring case.
std::vector<std::uint32_t> TieRanksOf(const TSourceInfoList& list, const std::vector<std::uint32_t>& byPath);

// The places of `order` in `direction`: descending takes the runs of equal
// values from the last to the first, each keeping its order (by path
// ascending), which is the order SortSources gives descending.
std::vector<std::uint32_t> PlacesInDirection(const TValueOrder& order, TSortDirection direction);

// Whether the values of `kind` follow from an item's full path alone (its
// name, folder, extension): an order by them holds as long as the items do.
bool IsPathDerivedKind(TFileProperty kind);

// The value `item` is sorted by: for the creation and modification dates the
// fixed-width digits "yyyymmddhhnnsszzz" of the local time (all zeros for an
// unknown date), for every other kind the item's GetData of the settings' Kind.
QString GetSortText(const TSourceInfo& item, const TSortingSettings& settings);

} // namespace pyrax
