/*
 * Bodies of the TRange helpers: overlap testing and expansion into line numbers.
 */
#include "runtime/text/types.h"

#include <algorithm>

namespace pyrax {

bool TRange::Overlaps(const TRange& other) const
{
    if (Stop < Start)
        return false;
    // Only the other range's ends are ordered, so the other range may be reversed.
    const std::int32_t lo = std::min(other.Start, other.Stop);
    const std::int32_t hi = std::max(other.Start, other.Stop);
    return Start <= hi && Stop >= lo;
}

TIntArray TRange::ToIntArray() const
{
    TIntArray result;
    result.FillRange(Start, Stop);
    return result;
}

} // namespace pyrax
