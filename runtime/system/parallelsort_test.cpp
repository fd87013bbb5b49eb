#include "runtime/system/parallelsort.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace pyrax {
namespace {

// Around the size from which parts are sorted on several threads, with many
// equal keys told apart by a second one: the result is std::sort's.
TEST(ParallelSort, GivesTheOrderOfOneThreadAtEverySize)
{
    std::mt19937 random(7);
    const auto less = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a < b; };
    for (const qsizetype count :
         { qsizetype{ 0 }, qsizetype{ 1 }, kParallelSortItemsPerThread - 1, kParallelSortItemsPerThread * 2 + 1,
           kParallelSortItemsPerThread * 5 + 3, kParallelSortItemsPerThread * 8 + 5 }) {
        // Random keys, and keys falling all the way (each part's elements
        // then all go before those of the part before it when merged).
        for (const bool falling : { false, true }) {
            std::vector<std::pair<int, int>> items;
            for (qsizetype i = 0; i < count; ++i)
                items.emplace_back(falling ? static_cast<int>(count - i) / 3 : static_cast<int>(random() % 97),
                                   static_cast<int>(i));
            std::vector<std::pair<int, int>> expected = items;
            std::sort(expected.begin(), expected.end(), less);
            for (const int threads : { 1, 3, 8 }) {
                std::vector<std::pair<int, int>> sorted = items;
                ParallelSort(sorted, less, threads);
                EXPECT_EQ(sorted, expected) << count << " items on " << threads << " threads, falling " << falling;
            }
        }
    }
}

} // namespace
} // namespace pyrax
