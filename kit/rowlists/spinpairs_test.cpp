/*
 * Checks NextSpinPair against a table of previous pairs and the pairs that follow them within
 * 1..16500, then checks that values far outside the range are clamped rather than wrapped.
 */
#include "kit/rowlists/spinpairs.h"

#include <gtest/gtest.h>

#include <climits>

namespace pyrax {
namespace {

TEST(SpinPairs, ANewRowContinuesThePreviousPair)
{
    struct Case {
        TSpinPair previous;
        TSpinPair next;
    };
    const Case cases[] = {
        { { 1, 1 }, { 2, 2 } },
        { { 1, 2 }, { 3, 4 } },
        { { 2, 1 }, { 4, 3 } },
        { { 5, 5 }, { 6, 6 } },
        { { 7, 8 }, { 9, 10 } },
        { { 8, 7 }, { 10, 9 } },
        { { 3, 9 }, { 4, 10 } },
        { { 9, 3 }, { 10, 4 } },
        { { 4, 6 }, { 5, 7 } },
        // At the CSV frame's upper limit the values stay there.
        { { 16500, 16500 }, { 16500, 16500 } },
        { { 16499, 16500 }, { 16500, 16500 } },
        { { 16498, 16499 }, { 16500, 16500 } },
        { { 16000, 16499 }, { 16001, 16500 } },
    };
    for (const Case& c : cases) {
        // With range 1..16500, the pair 16498, 16499 differs by 1, so it becomes 16500, 16501 from
        // the larger value 16499, and the clamp turns that into 16500, 16500.
        const TSpinPair next = NextSpinPair(c.previous, 1, 16500);
        // The streamed previous pair names the failing row of the table.
        EXPECT_EQ(next.Value1, c.next.Value1) << c.previous.Value1 << ", " << c.previous.Value2;
        EXPECT_EQ(next.Value2, c.next.Value2) << c.previous.Value1 << ", " << c.previous.Value2;
    }
}

TEST(SpinPairs, ValuesStayInTheirRangeWithoutWrapping)
{
    EXPECT_EQ(NextSpinPair({ INT_MAX, INT_MAX - 1 }, 0, 0), (TSpinPair{ INT_MAX, INT_MAX }));
    // The two values differ by 3, so each only goes up by one, to 1 and -2. Both are then raised
    // to the minimum, 1.
    EXPECT_EQ(NextSpinPair({ 0, -3 }, 1, 16500), (TSpinPair{ 1, 1 }));
}

} // namespace
} // namespace pyrax
