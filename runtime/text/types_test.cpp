/*
 * Checks TRange counting, overlap with touching ends, and expansion into line numbers.
 */
#include "runtime/text/types.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(Range, CountOverlapsAndIntArray)
{
    EXPECT_EQ(MakeRange(2, 5).Count(), 4);
    EXPECT_TRUE(MakeRange(2, 5).Overlaps(MakeRange(5, 9)));
    EXPECT_TRUE(MakeRange(2, 5).Overlaps(MakeRange(0, 2)));
    EXPECT_FALSE(MakeRange(2, 5).Overlaps(MakeRange(6, 9)));
    // A reversed range on the calling side never overlaps, even with a range covering it.
    EXPECT_FALSE(MakeRange(5, 2).Overlaps(MakeRange(0, 9)));

    EXPECT_EQ(MakeRange(3, 5).ToIntArray().FItems, (std::vector<std::int32_t>{ 3, 4, 5 }));
    // Reversed ends are still listed ascending.
    EXPECT_EQ(MakeRange(5, 3).ToIntArray().FItems, (std::vector<std::int32_t>{ 3, 4, 5 }));
    EXPECT_EQ(MakeRange(4, 4).ToIntArray().FItems, (std::vector<std::int32_t>{ 4 }));
}

} // namespace
} // namespace pyrax
