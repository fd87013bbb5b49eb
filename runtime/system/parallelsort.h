#pragma once
// Sorting a long vector on all cores: parts sorted side by side, then merged
// two at a time, the merges of one round side by side too. A short vector is
// sorted on the calling thread. The order is that of std::sort with `less`
// (not stable: give `less` a last key where equal elements must keep an order).

#include "runtime/system/parallel.h"

#include <algorithm>
#include <vector>

namespace pyrax {

// Below this many elements per part, a part is not worth a thread.
inline constexpr qsizetype kParallelSortItemsPerThread = 16384;

// Sorts `items` by `less` (see the top of this file); `threads` as in
// TParallelOptions (0 for one per core).
template <typename T, typename TLess>
void ParallelSort(std::vector<T>& items, TLess less, int threads = 0)
{
    TParallelOptions parallel;
    parallel.Threads = threads;
    parallel.MinItemsPerThread = kParallelSortItemsPerThread;
    const auto count = static_cast<qsizetype>(items.size());
    const int parts = ParallelThreadCount(count, parallel);
    if (parts <= 1) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    const auto at = [&](int part) { return items.begin() + static_cast<std::ptrdiff_t>(count * part / parts); };
    parallel.MinItemsPerThread = 1;
    parallel.Threads = parts;
    ParallelFor(
        parts, [&](qsizetype part) { std::sort(at(static_cast<int>(part)), at(static_cast<int>(part) + 1), less); },
        parallel);
    for (int width = 1; width < parts; width *= 2) {
        std::vector<int> firsts;
        for (int first = 0; first + width < parts; first += 2 * width)
            firsts.push_back(first);
        ParallelFor(
            static_cast<qsizetype>(firsts.size()),
            [&](qsizetype k) {
                const int first = firsts[static_cast<size_t>(k)];
                std::inplace_merge(at(first), at(first + width), at(std::min(first + 2 * width, parts)), less);
            },
            parallel);
    }
}

} // namespace pyrax
