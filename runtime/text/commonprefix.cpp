#include "runtime/text/commonprefix.h"

#include <algorithm>
#include <cstddef>

namespace pyrax {

namespace {

constexpr std::int32_t kBlock = 32; // entries of FLcp scanned directly at each end of a query

} // namespace

// Induced sorting: classify every suffix as S (smaller than the suffix after
// it) or L (larger; the last suffix is L, as if an end mark smaller than every
// value followed it). The leftmost S suffixes of each S stretch (LMS) cut the
// text into pieces; one induced pass sorts those pieces, the pieces are named
// by rank, their order as suffixes comes from the suffix array of the
// (at most half as long) sequence of names, and a second induced pass places
// every suffix from that order.
std::vector<std::int32_t> SuffixArray(const std::vector<std::int32_t>& s, std::int32_t upper)
{
    const std::int32_t n = static_cast<std::int32_t>(s.size());
    if (n == 0)
        return {};
    if (n == 1)
        return { 0 };
    if (n == 2)
        return s[0] < s[1] ? std::vector<std::int32_t>{ 0, 1 } : std::vector<std::int32_t>{ 1, 0 };

    std::vector<std::uint8_t> smaller(static_cast<std::size_t>(n), 0); // S type
    for (std::int32_t i = n - 2; i >= 0; --i)
        smaller[i] = s[i] < s[i + 1] || (s[i] == s[i + 1] && smaller[i + 1]);
    auto isLms = [&](std::int32_t i) { return i > 0 && smaller[i] && !smaller[i - 1]; };

    // Bucket of value c: [bucket[c], bucket[c + 1]).
    std::vector<std::int32_t> bucket(static_cast<std::size_t>(upper) + 2, 0);
    for (std::int32_t v : s)
        ++bucket[static_cast<std::size_t>(v) + 1];
    for (std::size_t c = 1; c < bucket.size(); ++c)
        bucket[c] += bucket[c - 1];
    std::vector<std::int32_t> cursor(static_cast<std::size_t>(upper) + 1);

    std::vector<std::int32_t> sa(static_cast<std::size_t>(n));
    // Places the LMS suffixes at the ends of their buckets in the given order,
    // then the L suffixes left to right and the S suffixes right to left.
    auto induce = [&](const std::vector<std::int32_t>& lms) {
        std::fill(sa.begin(), sa.end(), -1);
        for (std::size_t c = 0; c < cursor.size(); ++c)
            cursor[c] = bucket[c + 1];
        for (auto it = lms.rbegin(); it != lms.rend(); ++it)
            sa[--cursor[s[*it]]] = *it;
        for (std::size_t c = 0; c < cursor.size(); ++c)
            cursor[c] = bucket[c];
        sa[cursor[s[n - 1]]++] = n - 1; // follows the end mark
        for (std::int32_t r = 0; r < n; ++r) {
            const std::int32_t j = sa[r] - 1;
            if (j >= 0 && !smaller[j])
                sa[cursor[s[j]]++] = j;
        }
        for (std::size_t c = 0; c < cursor.size(); ++c)
            cursor[c] = bucket[c + 1];
        for (std::int32_t r = n - 1; r >= 0; --r) {
            const std::int32_t j = sa[r] - 1;
            if (j >= 0 && smaller[j])
                sa[--cursor[s[j]]] = j;
        }
    };

    std::vector<std::int32_t> lms;
    std::vector<std::int32_t> lmsIndex(static_cast<std::size_t>(n), -1);
    for (std::int32_t i = 1; i < n; ++i) {
        if (isLms(i)) {
            lmsIndex[i] = static_cast<std::int32_t>(lms.size());
            lms.push_back(i);
        }
    }
    induce(lms);
    const std::int32_t m = static_cast<std::int32_t>(lms.size());
    if (m == 0)
        return sa;

    // The LMS pieces in sorted order, named by rank (equal pieces share a name).
    std::vector<std::int32_t> sorted;
    sorted.reserve(static_cast<std::size_t>(m));
    for (std::int32_t v : sa)
        if (isLms(v))
            sorted.push_back(v);
    // A piece runs from its LMS position up to and including the next one (or the end mark).
    auto pieceEnd = [&](std::int32_t i) { return lmsIndex[i] + 1 < m ? lms[lmsIndex[i] + 1] : n; };
    std::vector<std::int32_t> names(static_cast<std::size_t>(m));
    std::int32_t name = 0;
    names[lmsIndex[sorted[0]]] = 0;
    for (std::int32_t k = 1; k < m; ++k) {
        const std::int32_t a = sorted[k - 1], b = sorted[k];
        const std::int32_t endA = pieceEnd(a), endB = pieceEnd(b);
        bool same = endA - a == endB - b && endA < n && endB < n;
        for (std::int32_t t = 0; same && t <= endA - a; ++t)
            same = s[a + t] == s[b + t];
        if (!same)
            ++name;
        names[lmsIndex[b]] = name;
    }

    std::vector<std::int32_t> order(static_cast<std::size_t>(m));
    if (name + 1 == m) {
        for (std::int32_t k = 0; k < m; ++k)
            order[names[k]] = k;
    } else {
        order = SuffixArray(names, name);
    }
    for (std::int32_t k = 0; k < m; ++k)
        sorted[k] = lms[order[k]];
    induce(sorted);
    return sa;
}

TCommonPrefixIndex::TCommonPrefixIndex(const std::vector<std::int32_t>& first, const std::vector<std::int32_t>& second,
                                       std::int32_t valueCount)
    : FFirstCount(static_cast<std::int32_t>(first.size()))
    , FSecondCount(static_cast<std::int32_t>(second.size()))
{
    // Both sequences joined by a value of their own, so no common prefix crosses it.
    std::vector<std::int32_t> joined;
    joined.reserve(first.size() + second.size() + 1);
    joined.insert(joined.end(), first.begin(), first.end());
    joined.push_back(valueCount);
    joined.insert(joined.end(), second.begin(), second.end());
    const std::int32_t n = static_cast<std::int32_t>(joined.size());

    std::vector<std::int32_t> sa = SuffixArray(joined, valueCount);
    FRank.resize(static_cast<std::size_t>(n));
    for (std::int32_t r = 0; r < n; ++r)
        FRank[sa[r]] = r;
    // Neighbouring common prefixes in text order: the one at i + 1 is at
    // least the one at i minus one, so the total work is linear.
    FLcp.assign(static_cast<std::size_t>(n), 0);
    std::int32_t h = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t r = FRank[i];
        if (r == 0) {
            h = 0;
            continue;
        }
        const std::int32_t j = sa[r - 1];
        while (i + h < n && j + h < n && joined[i + h] == joined[j + h])
            ++h;
        FLcp[r] = h;
        if (h > 0)
            --h;
    }
    sa = {};

    const std::int32_t blocks = (n + kBlock - 1) / kBlock;
    std::vector<std::int32_t> level(static_cast<std::size_t>(blocks));
    for (std::int32_t b = 0; b < blocks; ++b)
        level[b] = *std::min_element(FLcp.begin() + b * kBlock, FLcp.begin() + std::min(n, (b + 1) * kBlock));
    FBlockMin.push_back(std::move(level));
    for (std::int32_t width = 1; 2 * width <= blocks; width *= 2) {
        const std::vector<std::int32_t>& below = FBlockMin.back();
        std::vector<std::int32_t> next(static_cast<std::size_t>(blocks - 2 * width + 1));
        for (std::size_t b = 0; b < next.size(); ++b)
            next[b] = std::min(below[b], below[b + static_cast<std::size_t>(width)]);
        FBlockMin.push_back(std::move(next));
    }
}

std::int32_t TCommonPrefixIndex::Minimum(std::int32_t lo, std::int32_t hi) const
{
    const std::int32_t firstBlock = lo / kBlock + 1, lastBlock = hi / kBlock - 1; // whole blocks inside
    if (firstBlock > lastBlock)
        return *std::min_element(FLcp.begin() + lo, FLcp.begin() + hi + 1);
    std::int32_t result = std::min(*std::min_element(FLcp.begin() + lo, FLcp.begin() + firstBlock * kBlock),
                                   *std::min_element(FLcp.begin() + (lastBlock + 1) * kBlock, FLcp.begin() + hi + 1));
    const std::int32_t count = lastBlock - firstBlock + 1;
    std::size_t k = 0;
    while ((std::int32_t(2) << k) <= count)
        ++k;
    const std::vector<std::int32_t>& table = FBlockMin[k];
    return std::min({ result, table[firstBlock], table[lastBlock + 1 - (std::int32_t(1) << k)] });
}

std::int32_t TCommonPrefixIndex::Length(std::int32_t i, std::int32_t j) const
{
    if (i >= FFirstCount || j >= FSecondCount)
        return 0;
    const std::int32_t a = FRank[i], b = FRank[FFirstCount + 1 + j];
    return Minimum(std::min(a, b) + 1, std::max(a, b));
}

} // namespace pyrax
