#pragma once
// The values of the spin list's rows: pairs of CSV column numbers.

namespace pyrax {

struct TSpinPair {
    int Value1 = 1;
    int Value2 = 1;
    bool operator==(const TSpinPair&) const = default;
};

// The pair of a row added after a row holding `previous`: each value one
// higher, except when the two differ by exactly 1: then the two numbers
// above the larger one, in the same order (1, 2 gives 3, 4; 2, 1 gives 4, 3;
// 5, 5 gives 6, 6). Each value is then kept within minValue..maxValue as a
// spin edit keeps it (ClampSpinValue of spinvalue.h).
TSpinPair NextSpinPair(TSpinPair previous, int minValue, int maxValue);

} // namespace pyrax
