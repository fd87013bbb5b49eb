/*
 * Counts the passes of a repeater group: Reset clears the counters before a run, HasNext decides
 * whether another pass runs, Next records each pass and whether it changed the text, and
 * LimitReached tells afterwards whether a repeat-while run was cut off at the pass bound.
 */
#include "runtime/text/repeater.h"

#include <algorithm>

namespace pyrax {

void TRepetitionInfo::Assign(const TRepetitionInfo& source)
{
    FRepetitionType = source.FRepetitionType;
    FRepetitionCount = source.FRepetitionCount;
    FAllowedNumberOfNoChanges = source.FAllowedNumberOfNoChanges;
}

void TRepetitionInfo::Reset()
{
    FIndex = 0;
    FNumberOfNoChanges = 0;
}

bool TRepetitionInfo::WithinAllowance() const
{
    return FNumberOfNoChanges <= std::max<std::int32_t>(FAllowedNumberOfNoChanges, 0);
}

bool TRepetitionInfo::HasNext() const
{
    if (FRepetitionType == TActionRepetitionType::artRepeatWhile)
        return WithinAllowance() && FIndex < kMaxRepeatWhilePasses;
    return FIndex < FRepetitionCount;
}

void TRepetitionInfo::Next(bool textChanged)
{
    // Counters saturate rather than wrap (repeat-for counts up to the largest
    // 32-bit number).
    if (FIndex < INT32_MAX)
        ++FIndex;
    if (!textChanged && FNumberOfNoChanges < INT32_MAX)
        ++FNumberOfNoChanges;
}

bool TRepetitionInfo::LimitReached() const
{
    // For example, with allowance 1000, 100000 passes of which 3 left the text unchanged give
    // true: only the bound stopped the run.
    return FRepetitionType == TActionRepetitionType::artRepeatWhile && FIndex >= kMaxRepeatWhilePasses
           && WithinAllowance();
}

} // namespace pyrax
