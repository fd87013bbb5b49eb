/*
 * Checks SuffixArray against a brute-force sort of all suffixes for short random sequences, and by
 * permutation and order checks for long ones. It then checks TCommonPrefixIndex::Length against a
 * direct walk at every pair of positions, ends included. Fixed seeds keep every run the same.
 */
#include "runtime/text/commonprefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace pyrax {
namespace {

using TSeq = std::vector<std::int32_t>;

// Random sequences over few values, or repeating a random group with a few changes.
TSeq RandomSeq(std::mt19937& rng, int size, int values, int period)
{
    std::uniform_int_distribution<int> value(0, values - 1);
    TSeq s(static_cast<std::size_t>(size));
    // Positions past the first period copy the value one period back, so period 3 turns a b c into
    // a b c a b c and so on; the two changes below then break some repeats.
    for (int i = 0; i < size; ++i)
        s[i] = period > 0 && i >= period ? s[i - period] : value(rng);
    if (period > 0 && size > 0) {
        std::uniform_int_distribution<int> at(0, size - 1);
        for (int k = 0; k < 2; ++k)
            s[at(rng)] = value(rng);
    }
    return s;
}

TEST(CommonPrefix, SuffixArraySortsAllSuffixes)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 600; ++round) {
        const int values = 1 + round % 6;
        // Sizes run from 0 to 89, so the empty, one- and two-value inputs are covered; every third
        // round is periodic.
        const TSeq s = RandomSeq(rng, round % 90, values, round % 3 == 0 ? 1 + round % 7 : 0);
        TSeq expected(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            expected[i] = static_cast<std::int32_t>(i);
        // lexicographical_compare orders a suffix that is a prefix of another first, as
        // SuffixArray promises.
        std::sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
            return std::lexicographical_compare(s.begin() + a, s.end(), s.begin() + b, s.end());
        });
        EXPECT_EQ(SuffixArray(s, values - 1), expected) << round;
    }
    // Longer sequences (deeper recursion): every suffix below its successor.
    for (const auto& [size, values, period] :
         { std::tuple{ 50'000, 2, 0 }, std::tuple{ 3'000, 4, 7 }, std::tuple{ 20'000, 30'000, 0 } }) {
        // Three large cases: a binary sequence, a periodic one, and one with more possible values
        // than positions.
        const TSeq s = RandomSeq(rng, size, values, period);
        const TSeq sa = SuffixArray(s, values - 1);
        ASSERT_EQ(sa.size(), s.size());
        TSeq seen(s.size(), 0);
        for (std::int32_t v : sa)
            ++seen[static_cast<std::size_t>(v)];
        // Each position appears exactly once, so the result is a permutation.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), size);
        for (std::size_t r = 1; r < sa.size(); ++r)
            ASSERT_TRUE(std::lexicographical_compare(s.begin() + sa[r - 1], s.end(), s.begin() + sa[r], s.end()))
                << size << " " << r;
    }
}

TEST(CommonPrefix, LengthAtEveryPairOfPositions)
{
    std::mt19937 rng(9);
    for (int round = 0; round < 300; ++round) {
        const int values = 1 + round % 5;
        const int period = round % 2 == 0 ? 1 + round % 12 : 0;
        const TSeq a = RandomSeq(rng, round % 150, values, period);
        // Every fifth round compares a sequence with itself, giving long common prefixes.
        const TSeq b = round % 5 == 0 ? a : RandomSeq(rng, (round * 7) % 170, values, period);
        const TCommonPrefixIndex index(a, b, values);
        // i and j run up to the sizes, where Length must be 0.
        for (std::size_t i = 0; i <= a.size(); ++i) {
            for (std::size_t j = 0; j <= b.size(); ++j) {
                std::int32_t n = 0;
                while (i + n < a.size() && j + n < b.size() && a[i + n] == b[j + n])
                    ++n;
                ASSERT_EQ(index.Length(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j)), n)
                    << round << " " << i << " " << j;
            }
        }
    }
}

} // namespace
} // namespace pyrax
