#include "kit/base/contrast.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(Contrast, RatiosOfKnownPairs)
{
    struct Case {
        QColor a;
        QColor b;
        double ratio;
    };
    const Case cases[] = {
        { QColor(0, 0, 0), QColor(255, 255, 255), 21.0 },       { QColor(255, 255, 255), QColor(0, 0, 0), 21.0 },
        { QColor(119, 119, 119), QColor(255, 255, 255), 4.48 }, { QColor(118, 118, 118), QColor(255, 255, 255), 4.54 },
        { QColor(128, 128, 128), QColor(255, 255, 255), 3.95 }, { QColor(200, 30, 60), QColor(200, 30, 60), 1.0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << ::testing::PrintToString(c.a);
}

// A colour that reads keeps itself; one that does not moves the least way
// towards black or white that reads on every background given, and a text
// made for the other side turns over with the contrast it had there.
TEST(Contrast, ReadableTextColorMovesOnlyAsFarAsNeeded)
{
    const QColor light(235, 241, 250);
    const QColor dark(45, 48, 52);
    struct Case {
        const char* what;
        QColor wanted;
        std::vector<QColor> backgrounds;
        double least; // the contrast the result reaches on the worst background
        double most;
    };
    const Case cases[] = {
        { "reads already", QColor(26, 26, 26), { light }, 15.0, 16.0 },
        { "too light on light", QColor(180, 180, 180), { light }, 4.5, 4.7 },
        { "dim on light", QColor(108, 118, 140), { light }, 4.5, 4.7 },
        { "dim on dark", QColor(108, 118, 140), { dark }, 4.5, 4.7 },
        { "both ends of a gradient",
          QColor(100, 125, 155),
          { QColor(239, 243, 244), QColor(196, 221, 246) },
          4.5,
          4.7 },
        { "dark on dark turns white", QColor(26, 26, 26), { dark }, 13.0, 21.0 },
        { "white on a middle blue turns black", QColor(255, 255, 255), { QColor(121, 146, 172) }, 6.0, 21.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QColor readable = ReadableTextColor(c.wanted, c.backgrounds);
        const double contrast = WorstContrast(readable, c.backgrounds);
        EXPECT_GE(contrast, c.least) << ::testing::PrintToString(readable);
        EXPECT_LE(contrast, c.most) << ::testing::PrintToString(readable);
        if (WorstContrast(c.wanted, c.backgrounds) >= kMinTextContrast) {
            EXPECT_EQ(readable, c.wanted);
        }
    }
    EXPECT_EQ(ReadableTextColor(QColor(255, 255, 255), { QColor(121, 146, 172) }), QColor(0, 0, 0));
    EXPECT_EQ(ReadableTextColor(QColor(26, 26, 26), { dark }), QColor(255, 255, 255));
}

// Dark text on a dark background turns light and keeps its weight: the
// strong text stays stronger than the dim one.
TEST(Contrast, TextMadeForLightBackgroundsKeepsItsWeightOnDarkOnes)
{
    const QColor dark(45, 48, 52);
    const QColor strong = ReadableTextColor(QColor(26, 26, 26), { dark });
    const QColor dim = ReadableTextColor(QColor(108, 118, 140), { dark });
    EXPECT_GT(ContrastRatio(strong, dark), ContrastRatio(dim, dark) + 3.0);
    EXPECT_GE(ContrastRatio(dim, dark), kMinTextContrast);
    EXPECT_GT(dim.blue(), dim.red()) << "keeps its hue";
    EXPECT_EQ(ReadableTextColor(QColor(26, 26, 26), {}), QColor(26, 26, 26)) << "no background: as wanted";
}

} // namespace
} // namespace pyrax
