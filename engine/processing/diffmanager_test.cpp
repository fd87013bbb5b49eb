/*
 * Checks TDiffManager from the outside. Texts go in through AssignTexts, or a ready TDiffState
 * goes in through AssignState. The tests then read back whether there are changes, the change
 * positions, the count on each side and the line maps of Original() and Edited(). The assertions
 * fix the conventions: Positions and GetNewLineIndex take zero-based lines, ContainsLine and
 * SurroundsLine take one-based ones, and MarkerLinesOf gives zero-based lines cut at the shown
 * line count. The last test checks the manager against two TStandardTextComparer runs, one exact
 * and one that numbers blank runs.
 */
#include "engine/processing/diffmanager.h"

#include "runtime/system/translation.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <random>
#include <set>

namespace pyrax {
namespace {

QString Numbered(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

// Before any texts are assigned, the manager has no changes, and both scroll sync and the jump to
// the first difference are on.
TEST(DiffManager, StartsEmptyWithSyncAndFirstDiffOn)
{
    TDiffManager manager;
    EXPECT_FALSE(manager.HasChanges());
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_EQ(manager.GetCurrentIndex(), 0);
    EXPECT_TRUE(manager.SyncScroll());
    EXPECT_TRUE(manager.ShowFirstDiff());
}

TEST(DiffManager, EqualTextsHaveNoChangesAndMapLinesToThemselves)
{
    TDiffManager manager;
    manager.AssignTexts(Numbered(5), Numbered(5));
    EXPECT_FALSE(manager.HasChanges());
    EXPECT_EQ(manager.GetCount(), 0);
    // The range runs one past each end (-1 and 6 for five lines), so the identity map also holds
    // for indices outside the text.
    for (int i = -1; i < 7; ++i) {
        EXPECT_EQ(manager.Edited().GetNewLineIndex(i), i);
        EXPECT_EQ(manager.Original().GetNewLineIndex(i), i);
        EXPECT_FALSE(manager.Original().ContainsLine(i + 1));
    }
}

TEST(DiffManager, ChangedMiddleLine)
{
    TDiffManager manager;
    manager.AssignTexts(QStringLiteral("a\nb\nc\n"), QStringLiteral("a\nX\nc\n"));
    EXPECT_TRUE(manager.HasChanges());
    for (const TDiffOccurrences* side : { &manager.Original(), &manager.Edited() }) {
        EXPECT_EQ(side->GetCount(), 1);
        EXPECT_FALSE(side->ContainsLine(1));
        EXPECT_TRUE(side->ContainsLine(2));
        EXPECT_FALSE(side->ContainsLine(3));
        EXPECT_TRUE(side->SurroundsLine(1));
        EXPECT_FALSE(side->SurroundsLine(2));
        EXPECT_TRUE(side->SurroundsLine(3));
    }
    ASSERT_EQ(manager.GetCount(), 1);
    // Positions holds the zero-based left start of each difference: "b" sits at index 1.
    EXPECT_EQ(manager.Positions(), std::vector<std::int32_t>{ 1 });
    EXPECT_EQ(manager.GetCurrentIndex(), 1);
    // With one difference, index 1 equals the count, and the assertion below expects it to read
    // back as 0.
    manager.SetCurrentIndex(1);
    EXPECT_EQ(manager.GetCurrentIndex(), 0); // outside the list
}

TEST(DiffManager, MapsFollowInsertedAndDeletedLines)
{
    TDiffManager manager;
    // Two lines inserted after the first of ten.
    QStringList edited = Numbered(10).split(QLatin1Char('\n'));
    edited.insert(1, QStringLiteral("new a"));
    edited.insert(2, QStringLiteral("new b"));
    manager.AssignTexts(Numbered(10), edited.join(QLatin1Char('\n')));
    EXPECT_EQ(manager.Edited().GetNewLineIndex(5), 7);
    EXPECT_EQ(manager.Edited().GetNewLineIndex(0), 0);
    EXPECT_EQ(manager.Original().GetNewLineIndex(7), 5);
    // Only inserted lines: nothing is removed from the unedited side, and the edited side counts
    // the two new lines.
    EXPECT_EQ(manager.Original().GetCount(), 0);
    EXPECT_EQ(manager.Edited().GetCount(), 2);
    EXPECT_EQ(manager.Positions(), std::vector<std::int32_t>{ 1 });

    // Seven of ten lines deleted: late unedited lines still find their place.
    QStringList shorter = Numbered(10).split(QLatin1Char('\n'));
    shorter.erase(shorter.begin() + 1, shorter.begin() + 8);
    manager.AssignTexts(Numbered(10), shorter.join(QLatin1Char('\n')));
    EXPECT_EQ(manager.Edited().GetNewLineIndex(8), 1);
    EXPECT_EQ(manager.Edited().GetNewLineIndex(9), 2);
    EXPECT_EQ(manager.Original().GetNewLineIndex(2), 9);
    EXPECT_EQ(manager.Original().GetCount(), 7);
}

TEST(DiffManager, BlankLineRunsAreStillChanges)
{
    TDiffManager manager;
    manager.AssignTexts(QStringLiteral("a\n\nb\n"), QStringLiteral("a\n\n\nb\n"));
    EXPECT_TRUE(manager.HasChanges());
    // The numbered runs pair the first blank lines; the third is the insertion.
    EXPECT_EQ(manager.Positions(), std::vector<std::int32_t>{ 2 });
    EXPECT_EQ(manager.Edited().GetNewLineIndex(2), 3);

    manager.AssignTexts(QStringLiteral("a\r\n\r\nb"), QStringLiteral("a\r\n\nb"));
    EXPECT_TRUE(manager.HasChanges());
    EXPECT_TRUE(manager.Original().ContainsLine(2));
}

TEST(DiffManager, ResetForgetsEverything)
{
    TDiffManager manager;
    manager.AssignTexts(QStringLiteral("a\n"), QStringLiteral("b\n"));
    // An index is set before Reset, so the reset also has to drop navigation state along with the
    // comparison.
    manager.SetCurrentIndex(0);
    ASSERT_TRUE(manager.HasChanges());
    manager.Reset();
    EXPECT_FALSE(manager.HasChanges());
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_FALSE(manager.Original().SurroundsLine(2));
    // After Reset, the map is the identity again, as for equal texts.
    EXPECT_EQ(manager.Edited().GetNewLineIndex(3), 3);
}

TEST(DiffManager, MarkerLinesOfTheLinesAnEditorShows)
{
    TDiffManager manager;
    // Line 0 and line 3 changed; the neighbours are 1, 2 and 4 (4 only while shown).
    manager.AssignTexts(QStringLiteral("a\nb\nc\nd\ne\n"), QStringLiteral("A\nb\nc\nD\ne\n"));
    // The first set holds the changed lines, the second their unchanged neighbours. Both are
    // zero-based and the same on both sides, because only lines were replaced.
    const TMarkerLines expected{ { 0, 3 }, { 1, 2, 4 } };
    EXPECT_EQ(MarkerLinesOf(manager.Original(), 6), expected);
    EXPECT_EQ(MarkerLinesOf(manager.Edited(), 6), expected);
    const TMarkerLines cut{ { 0, 3 }, { 1, 2 } };
    // With 4 shown lines, neighbour 4 falls outside and is dropped. With 0 shown lines, or with no
    // comparison, the result is empty.
    EXPECT_EQ(MarkerLinesOf(manager.Original(), 4), cut);
    EXPECT_EQ(MarkerLinesOf(manager.Original(), 0), TMarkerLines());
    TDiffManager none;
    EXPECT_EQ(MarkerLinesOf(none.Original(), 6), TMarkerLines());
}

TEST(DiffManager, AdoptsAComparisonMadeElsewhere)
{
    const QString unedited = QStringLiteral("a\n\nb\nc\n"), edited = QStringLiteral("a\nx\n\nb\nC\n");
    TDiffManager own;
    own.AssignTexts(unedited, edited);
    TDiffManager adopting;
    // An index left over from before the state was adopted must not survive: CurrentPosition is
    // expected to be 0 afterwards.
    adopting.SetCurrentIndex(5);
    // Compare is static and yields a TDiffState that any manager can adopt. The adopted manager
    // must then answer every query like one that compared the texts itself.
    adopting.AssignState(std::make_shared<const TDiffState>(TDiffManager::Compare(unedited, edited)));
    EXPECT_EQ(adopting.CurrentPosition(), 0);
    EXPECT_EQ(adopting.Positions(), own.Positions());
    for (int i = -1; i < 7; ++i) {
        EXPECT_EQ(adopting.Edited().GetNewLineIndex(i), own.Edited().GetNewLineIndex(i));
        EXPECT_EQ(adopting.Original().GetNewLineIndex(i), own.Original().GetNewLineIndex(i));
        EXPECT_EQ(adopting.Original().ContainsLine(i), own.Original().ContainsLine(i));
        EXPECT_EQ(adopting.Edited().SurroundsLine(i), own.Edited().SurroundsLine(i));
    }
    // A null state takes the manager back to having no changes.
    adopting.AssignState(nullptr);
    EXPECT_FALSE(adopting.HasChanges());
}

// With and without runs of blank lines (which need the second, numbered
// comparison), large enough to compare on two threads: the changed lines are
// those of the exact comparison, the change positions those of the numbered
// one, and the maps pair each line outside the differences with its partner.
TEST(DiffManager, ChangesAndMapsFollowTheirComparisons)
{
    // The fixed seed makes every run build the same texts, so a failure can be reproduced.
    std::mt19937 rng(3);
    for (const bool blankLines : { false, true }) {
        for (const int lineCount : { 60, 40000 }) {
            QStringList unedited, edited;
            for (int i = 0; i < lineCount; ++i) {
                // About one line in seven is blank when blankLines is set. i % 50 repeats each
                // text line many times, so the comparison meets many equal candidates.
                const QString line = blankLines && rng() % 7 == 0 ? QString() : QStringLiteral("Zeile %1").arg(i % 50);
                unedited << line;
                // Each line is replaced, dropped or followed by an inserted line with chance 1/23
                // each, and otherwise kept.
                switch (rng() % 23) {
                case 0:
                    edited << QStringLiteral("neu %1").arg(i);
                    break;
                case 1:
                    break;
                case 2:
                    edited << line << QStringLiteral("eingefügt");
                    break;
                default:
                    edited << line;
                    break;
                }
            }
            const QString a = unedited.join(u'\n'), b = edited.join(u'\n');
            TDiffManager manager;
            manager.AssignTexts(a, b);

            TStandardTextComparer exact;
            exact.CompareTexts(a, b);
            std::set<int> changedLeft;
            for (const TDifference& d : exact.Differences())
                for (int line = d.Left.Start; line < d.Left.Stop; ++line)
                    changedLeft.insert(line);
            // Every unedited line is checked: it is changed in the manager exactly when the exact
            // comparison puts it inside a difference.
            for (int line = 0; line < exact.LeftLineCount(); ++line)
                ASSERT_EQ(manager.Original().ContainsLine(line + 1), changedLeft.contains(line)) << line;

            TStandardTextComparer numbered;
            numbered.SetNumberBlankRuns(true);
            numbered.CompareTexts(a, b);
            std::vector<std::int32_t> positions;
            int left = 0, right = 0;
            // Walks the equal stretch that ends at leftStop and checks that each left line and its
            // right partner map to each other in both directions.
            const auto pairUpTo = [&](int leftStop) {
                for (; left < leftStop; ++left, ++right) {
                    ASSERT_EQ(manager.Edited().GetNewLineIndex(left), right) << left;
                    ASSERT_EQ(manager.Original().GetNewLineIndex(right), left) << right;
                }
            };
            // Each difference adds its left start to the expected positions and then skips both
            // sides past its end, so the next equal stretch starts paired.
            for (const TDifference& d : numbered.Differences()) {
                positions.push_back(d.Left.Start);
                pairUpTo(d.Left.Start);
                left = d.Left.Stop;
                right = d.Right.Stop;
            }
            // The stretch after the last difference runs to the end of the left text.
            pairUpTo(numbered.LeftLineCount());
            EXPECT_EQ(manager.Positions(), positions) << blankLines << " " << lineCount;
        }
    }
}

} // namespace
} // namespace pyrax
