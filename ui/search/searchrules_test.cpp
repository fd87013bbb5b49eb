// The search window's rules without a widget.

#include "ui/search/searchrules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(SearchRules, AHitStandsInsideItsBarFromTheFirstToTheLastLine)
{
    struct TCase {
        int Line;
        int LineCount;
        int Width;
        double Fraction;
        int Offset;
    };
    // Each case is a line, the file's line count, the bar width, the expected fraction and the
    // expected column. The last line of 10 gives 0.9, so column 90 of 100, and 999999 of a million
    // lines gives floor(119.99988) = 119 of 120.
    const TCase cases[] = {
        { 1, 10, 100, 0.0, 0 }, // the first line at the left edge
        { 6, 10, 100, 0.5, 50 },
        { 10, 10, 100, 0.9, 90 }, // the last line stays inside the frame
        { 1, 1, 100, 0.0, 0 },    // a file of one line
        { 2, 2, 7, 0.5, 3 },
        { 1, 0, 100, 0.0, 0 }, // an empty file divides by nothing
        { 5, 0, 100, 0.0, 0 },
        { 0, 10, 100, 0.0, 0 }, // lines outside the file are clamped
        { -3, 10, 100, 0.0, 0 },
        { 25, 10, 100, 0.9, 90 },
        { 3, 4, 0, 0.5, 0 }, // a bar without width
        { 1000000, 1000000, 120, 0.999999, 119 },
    };
    // Every case also checks that the fraction stays below 1, which keeps the mark inside the bar.
    for (const TCase& c : cases) {
        EXPECT_DOUBLE_EQ(HitBarFraction(c.Line, c.LineCount), c.Fraction) << c.Line << '/' << c.LineCount;
        EXPECT_EQ(HitBarOffset(c.Line, c.LineCount, c.Width), c.Offset) << c.Line << '/' << c.LineCount;
        EXPECT_LT(HitBarFraction(c.Line, c.LineCount), 1.0);
    }
}

TEST(SearchRules, CountsTellCheckedFilesWithAndWithoutHitsAndTheLinesOfCheckedHits)
{
    // One matched block per entry of blockSizes, each holding that many default lines; an empty
    // list makes a file without hits.
    const auto file = [](bool checked, std::vector<int> blockSizes) {
        TSearchFileInfo info(u"/f"_s, checked);
        for (const int size : blockSizes)
            info.MatchedBlocks.push_back(TMatchedBlock{ std::vector<TMatchedLineInfo>(static_cast<size_t>(size)) });
        return info;
    };
    EXPECT_EQ(CountSearchResults({}), TSearchCounts{});
    // Three files have blocks, two of them checked with 3 and 1 lines, so 4 lines; the unchecked
    // five-line block adds none. Of the three files without blocks, one is checked.
    const std::vector<TSearchFileInfo> files = { file(true, { 1, 2 }), file(false, { 5 }), file(true, { 1 }),
                                                 file(false, {}),      file(true, {}),     file(false, {}) };
    EXPECT_EQ(CountSearchResults(files), (TSearchCounts{ 3, 2, 3, 1, 4 }));
    // While a pass runs, only its leading files count.
    EXPECT_EQ(CountSearchResults(files, 2), (TSearchCounts{ 2, 1, 0, 0, 3 }));
    // The first four files take in one more file without hits, unchecked, so only UnmatchedFiles
    // grows.
    EXPECT_EQ(CountSearchResults(files, 4), (TSearchCounts{ 3, 2, 1, 0, 4 }));
    // A ready beyond the list counts the same as all files.
    EXPECT_EQ(CountSearchResults(files, 99), CountSearchResults(files));
}

TEST(SearchRules, TreesScaleByNinetySixAndThePreviewKeepsFiveLinesAboveAHit)
{
    EXPECT_EQ(ScaleForSearchTree(96.0, 120), 120);
    // 144 DPI is 1.5 times the design, so 120 becomes 180.
    EXPECT_EQ(ScaleForSearchTree(144.0, 120), 180);
    EXPECT_EQ(ScaleForSearchTree(120.0, 750), 938);
    EXPECT_EQ(PreviewTopLine(1), 0);
    EXPECT_EQ(PreviewTopLine(6), 0);
    EXPECT_EQ(PreviewTopLine(7), 1);
    EXPECT_EQ(PreviewTopLine(100), 94);
}

TEST(SearchRules, AListOfFoundFilesIsUtf8WithALineFeedAfterEachPath)
{
    // An empty list gives no bytes, not a lone line feed.
    EXPECT_TRUE(FoundFilesListBytes({}).isEmpty());
    const QStringList paths = { u"/home/anna/Grüße.txt"_s, u"/tmp/a b/€ 'q'.csv"_s };
    const QByteArray bytes = FoundFilesListBytes(paths);
    // The expected bytes are the two paths in UTF-8, each ended by a line feed, with no byte-order
    // mark in front.
    EXPECT_EQ(bytes, QByteArray("/home/anna/Gr\xC3\xBC\xC3\x9F"
                                "e.txt\n/tmp/a b/\xE2\x82\xAC 'q'.csv\n"));
    // The clipboard text equals those bytes read back as UTF-8.
    EXPECT_EQ(FoundFilesListText(paths), QString::fromUtf8(bytes));
}

} // namespace
} // namespace pyrax
