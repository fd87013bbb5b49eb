#include "kit/rowlists/spinpairs.h"

#include "kit/edits/spinvalue.h"

#include <algorithm>

namespace pyrax {

TSpinPair NextSpinPair(TSpinPair previous, int minValue, int maxValue)
{
    // 64-bit sums, so a pair at the top of the int range does not wrap.
    const qint64 a = previous.Value1;
    const qint64 b = previous.Value2;
    qint64 next1 = a + 1;
    qint64 next2 = b + 1;
    if (a - b == 1 || b - a == 1) {
        const qint64 larger = std::max(a, b);
        next1 = a < b ? larger + 1 : larger + 2;
        next2 = a < b ? larger + 2 : larger + 1;
    }
    return { ClampSpinValue(next1, minValue, maxValue), ClampSpinValue(next2, minValue, maxValue) };
}

} // namespace pyrax
