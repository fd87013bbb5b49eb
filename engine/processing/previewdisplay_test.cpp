#include "engine/processing/previewdisplay.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(PreviewDisplay, LinesAreCountedAsTheEditorCountsThem)
{
    struct TCase {
        QString Text;
        int Lines;
        int Longest;
    };
    const TCase cases[] = {
        { u""_s, 1, 0 },
        { u"abc"_s, 1, 0 },
        { u"a\r\nbc\r\n"_s, 3, 1 },
        { u"a\nbcd\rxy"_s, 3, 1 },
        { u"\r\r\n\n"_s, 4, 1 },           // CR, CR LF, LF, then the empty last line
        { u"ab\r\nä\r\n"_s, 3, 0 },        // "ä" is two bytes: as long as "ab", the first wins
        { u"a\r\nää\r\n"_s, 3, 1 },        // bytes count, not characters
        { u"x\u0000yz\r\n"_s, 2, 0 },      // NUL ends no editor line
    };
    for (const TCase& c : cases) {
        const TPreparedText prepared = PrepareText(c.Text);
        EXPECT_EQ(prepared.Utf8, c.Text.toUtf8()) << c.Text.toStdString();
        EXPECT_EQ(prepared.EditorLineCount, c.Lines) << c.Text.toStdString();
        EXPECT_EQ(prepared.LongestLine, c.Longest) << c.Text.toStdString();
        EXPECT_TRUE(prepared.Markers.Changed.empty());
    }
}

TEST(PreviewDisplay, BelongsOnlyToTheVeryTextItWasMadeFrom)
{
    const QString text = u"eins\r\nzwei"_s;
    const TPreparedText prepared = PrepareText(text);
    const QString copy = text;
    EXPECT_TRUE(prepared.IsMadeFrom(copy));
    QString sameCharacters = text;
    sameCharacters.detach();
    EXPECT_FALSE(prepared.IsMadeFrom(sameCharacters)) << "equal characters in other data: not known to be the same";
    EXPECT_FALSE(prepared.IsMadeFrom(u"eins"_s));
    EXPECT_TRUE(PrepareText(QString()).IsMadeFrom(u""_s));
}

// Every 100th line changed, on texts small (one thread) and large (several).
TEST(PreviewDisplay, ComparisonAndMarkersEqualTheWindowsOwn)
{
    for (const int lineCount : { 300, 30000 }) {
        QString unedited, edited;
        for (int i = 0; i < lineCount; ++i) {
            const QString line = u"Zeile %1 mit etwas Text darin\r\n"_s.arg(i);
            unedited += line;
            edited += i % 100 == 50 ? u"geändert\r\n"_s : line;
        }
        const std::shared_ptr<TPreparedDisplay> prepared = PrepareDisplay(nullptr, unedited, edited, true);
        ASSERT_TRUE(prepared->Diff);
        TDiffManager expected;
        expected.AssignTexts(unedited, edited);
        EXPECT_EQ(prepared->Diff->Positions, expected.Positions());
        EXPECT_EQ(prepared->Original.EditorLineCount, lineCount + 1);
        for (const auto& [side, expectedSide] : { std::pair(&prepared->Original, &expected.Original()),
                                                  std::pair(&prepared->Edited, &expected.Edited()) }) {
            EXPECT_EQ(side->Markers, MarkerLinesOf(*expectedSide, side->EditorLineCount));
            EXPECT_EQ(side->Markers.Changed.size(), static_cast<std::size_t>(lineCount / 100));
            EXPECT_EQ(side->Markers.Bordering.size(), static_cast<std::size_t>(lineCount / 100 * 2));
        }
        for (int line = 0; line < lineCount; line += 37) {
            EXPECT_EQ(prepared->Diff->Edited.GetNewLineIndex(line), expected.Edited().GetNewLineIndex(line));
            EXPECT_EQ(prepared->Diff->Original.GetNewLineIndex(line), expected.Original().GetNewLineIndex(line));
        }
    }
}

TEST(PreviewDisplay, WithoutComparisonNoDiffAndNoMarkers)
{
    const std::shared_ptr<TPreparedDisplay> prepared = PrepareDisplay(nullptr, u"a\r\nb"_s, u"a\r\nB"_s, false);
    EXPECT_FALSE(prepared->Diff);
    EXPECT_TRUE(prepared->Edited.Markers.Changed.empty());
    EXPECT_EQ(prepared->Edited.Utf8, "a\r\nB");
}

} // namespace
} // namespace pyrax
