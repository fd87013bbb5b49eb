#pragma once
// Longest common prefixes between two integer sequences: how many equal values
// follow from a position of the first and a position of the second, answered
// in constant time after a linear-time preparation (suffix array of both
// sequences joined, common prefixes of neighbouring suffixes, and a
// range-minimum table over them). The line comparer uses it on the line ids
// of two texts to measure runs of equal lines without walking them.

#include <cstdint>
#include <vector>

namespace pyrax {

// The suffix array of s, whose values lie in 0 .. upper: the start positions
// of all suffixes of s in ascending order of the suffixes (a suffix that is a
// prefix of another comes first). Linear time (induced sorting).
std::vector<std::int32_t> SuffixArray(const std::vector<std::int32_t>& s, std::int32_t upper);

class TCommonPrefixIndex {
public:
    // Indexes both sequences, whose values lie in 0 .. valueCount - 1. Needs
    // about 12 bytes per value of both together once built (more while building).
    TCommonPrefixIndex(const std::vector<std::int32_t>& first, const std::vector<std::int32_t>& second,
                       std::int32_t valueCount);

    // The number of equal pairs first[i + k] == second[j + k] for k = 0, 1, ...
    // before the first unequal pair or the end of either sequence;
    // 0 <= i <= first.size(), 0 <= j <= second.size().
    std::int32_t Length(std::int32_t i, std::int32_t j) const;

private:
    // The smallest entry of FLcp[lo .. hi], lo <= hi.
    std::int32_t Minimum(std::int32_t lo, std::int32_t hi) const;

    std::int32_t FFirstCount = 0;
    std::int32_t FSecondCount = 0;
    std::vector<std::int32_t> FRank; // per joined position: its place in the suffix order
    std::vector<std::int32_t> FLcp;  // per place r > 0: common prefix of the suffixes at r - 1 and r
    // Minima of blocks of kBlock entries of FLcp, then of 2, 4, 8, ... blocks.
    std::vector<std::vector<std::int32_t>> FBlockMin;
};

} // namespace pyrax
