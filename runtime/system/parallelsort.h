#pragma once
// Sorting a long vector on all cores: parts sorted side by side, then merged
// two at a time, the merges of one round side by side too, and each merge cut
// into pieces when the round has fewer merges than threads. A short vector is
// sorted on the calling thread. The order is that of std::sort with `less`
// (not stable: give `less` a last key where equal elements must keep an order).

#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace pyrax {

// Below this many elements per part, a part is not worth a thread.
inline constexpr qsizetype kParallelSortItemsPerThread = 16384;

// Merges the sorted runs [aBegin, aEnd) and [bBegin, bEnd) into `out` in
// `pieces` pieces side by side: the first run is cut evenly, and the second
// where the first's cut elements would go. On equal elements the first run's
// come first, as with std::merge.
template <typename TIn, typename TOut, typename TLess>
void ParallelMerge(TIn aBegin, TIn aEnd, TIn bBegin, TIn bEnd, TOut out, TLess less, int pieces)
{
    const auto aCount = aEnd - aBegin;
    if (pieces <= 1 || aCount < pieces) {
        std::merge(std::make_move_iterator(aBegin), std::make_move_iterator(aEnd), std::make_move_iterator(bBegin),
                   std::make_move_iterator(bEnd), out, less);
        return;
    }
    // The cuts: the first run's at even steps, the second's before the
    // elements that are not less than the first run's element at its cut.
    std::vector<TIn> aCuts(static_cast<std::size_t>(pieces) + 1);
    std::vector<TIn> bCuts(static_cast<std::size_t>(pieces) + 1);
    for (int k = 0; k <= pieces; ++k) {
        aCuts[static_cast<std::size_t>(k)] = aBegin + aCount * k / pieces;
        bCuts[static_cast<std::size_t>(k)] =
            k == pieces ? bEnd : std::lower_bound(bBegin, bEnd, *aCuts[static_cast<std::size_t>(k)], less);
    }
    bCuts[0] = bBegin;
    TParallelOptions parallel;
    parallel.Threads = pieces;
    parallel.MinItemsPerThread = 1;
    ParallelFor(
        pieces,
        [&](qsizetype piece) {
            const auto k = static_cast<std::size_t>(piece);
            const auto at = (aCuts[k] - aBegin) + (bCuts[k] - bBegin);
            std::merge(std::make_move_iterator(aCuts[k]), std::make_move_iterator(aCuts[k + 1]),
                       std::make_move_iterator(bCuts[k]), std::make_move_iterator(bCuts[k + 1]), out + at, less);
        },
        parallel);
}

// Sorts `items` by `less` (see the top of this file); `threads` as in
// TParallelOptions (0 for one per core). Parts are sorted side by side, then
// merged two at a time into a second list and back, each round on all the
// threads: the merges of a round side by side, and each merge in pieces.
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
    const auto offset = [&](int part) { return static_cast<std::ptrdiff_t>(count * part / parts); };
    // From here each part, and each merge of a round, is one item.
    parallel.MinItemsPerThread = 1;
    parallel.Threads = parts;
    ParallelFor(
        parts,
        [&](qsizetype part) {
            std::sort(items.begin() + offset(static_cast<int>(part)),
                      items.begin() + offset(static_cast<int>(part) + 1), less);
        },
        parallel);
    std::vector<T> other;
    ResizeFreshOnAllCores(other, items.size());
    std::vector<T>* from = &items;
    std::vector<T>* to = &other;
    for (int width = 1; width < parts; width *= 2) {
        std::vector<int> firsts;
        for (int first = 0; first < parts; first += 2 * width)
            firsts.push_back(first);
        // Each merge of the round gets its share of the threads.
        const int pieces = std::max(1, parts / static_cast<int>(firsts.size()));
        ParallelFor(
            static_cast<qsizetype>(firsts.size()),
            [&](qsizetype k) {
                const int first = firsts[static_cast<size_t>(k)];
                const auto begin = from->begin();
                const auto a = begin + offset(first);
                const auto middle = begin + offset(std::min(first + width, parts));
                const auto end = begin + offset(std::min(first + 2 * width, parts));
                ParallelMerge(a, middle, middle, end, to->begin() + offset(first), less, pieces);
            },
            parallel);
        std::swap(from, to);
    }
    if (from != &items)
        items.swap(other);
}

} // namespace pyrax
