/*
 * Checks the scaling arithmetic against fixed cases, and expects nested TPinnedDpi scopes to pin a
 * value for their lifetime and to leave the previous value in force when they end.
 */
#include "kit/base/dpi.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(ScaleForDpi, DividesBy115AndRoundsHalfToEven)
{
    struct Case {
        double dpi;
        int length;
        int expected;
    };
    // Each expected value is dpi × length ÷ 115 rounded, e.g. 96 and 185 give 154.43, so 154; 120
    // and 17 give 17.74, so 18; negative lengths round symmetrically.
    const Case cases[] = {
        { 96, 100, 83 },
        { 96, 115, 96 },
        { 96, 185, 154 },
        { 96, 1, 1 },
        { 96, 0, 0 },
        { 96, -100, -83 },
        { 115, 100, 100 },
        { 115, 37, 37 },
        { 120, 100, 104 },
        { 120, 17, 18 },
        { 144, 100, 125 },
        { 144, 8, 10 },
        { 144, 20, 25 },
        // 57.5 pixels per inch halves every length: .5 goes to the even neighbour.
        { 57.5, 1, 0 },
        { 57.5, 3, 2 },
        { 57.5, 5, 2 },
        { 57.5, 7, 4 },
        { 57.5, -3, -2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleForDpiAt(c.dpi, c.length), c.expected) << c.dpi << " dpi, " << c.length;
}

TEST(ScaleForDpi, UsesThePinnedPixelsPerInchAndRestoresThem)
{
    const double before = ScreenPixelsPerInch();
    {
        testing::TPinnedDpi dpi(144);
        EXPECT_EQ(ScaleForDpi(100), 125);
        {
            // The inner pin must win while it lives, and the outer 144 must be back once it ends.
            testing::TPinnedDpi inner(96);
            EXPECT_EQ(ScaleForDpi(100), 83);
        }
        EXPECT_EQ(ScaleForDpi(100), 125);
    }
    EXPECT_EQ(ScreenPixelsPerInch(), before);
}

} // namespace
} // namespace pyrax
