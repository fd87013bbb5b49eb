#include "kit/spinpairs.h"

#include <algorithm>

namespace pyrax {

int ClampSpinValue(long long value, int minValue, int maxValue)
{
    if (maxValue < minValue)
        return minValue;
    return static_cast<int>(std::clamp<long long>(value, minValue, maxValue));
}

TSpinPair NextSpinPair(TSpinPair previous, int minValue, int maxValue)
{
    // 64-bit sums, so a pair at the top of the int range does not wrap.
    const long long a = previous.Value1;
    const long long b = previous.Value2;
    long long next1 = a + 1;
    long long next2 = b + 1;
    if (a - b == 1 || b - a == 1) {
        const long long larger = std::max(a, b);
        next1 = a < b ? larger + 1 : larger + 2;
        next2 = a < b ? larger + 2 : larger + 1;
    }
    return { ClampSpinValue(next1, minValue, maxValue), ClampSpinValue(next2, minValue, maxValue) };
}

} // namespace pyrax
