/*
 * Exercises the line workers of lineslib.h through table-driven cases: addressing by line numbers,
 * work areas and line filters, keeping the final break, handing over hidden lines, and the move,
 * swap and indent workers. Most tables build a TLines from a string, run one worker with a few
 * settings changed, and compare the whole text afterwards. Filtered cases hide lines that start
 * with '#' (and, in the hand-over tests, also '-') through AddFilter. They compare through
 * Restored, so every hidden line must come back exactly once and at its place.
 */
#include "runtime/text/lineslib.h"

#include <gtest/gtest.h>

#include <functional>

namespace pyrax {
namespace {

// The tables hold plain char literals; this turns one into a QString as UTF-8.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A filter predicate returns true for a line that stays visible, so kNoHash hides lines starting
// with '#' and kNoDash those starting with '-'.
const auto kNoHash = [](const QString& text) { return !text.startsWith(u'#'); };
const auto kNoDash = [](const QString& text) { return !text.startsWith(u'-'); };

// Removes every active filter and gives the whole text.
QString Restored(TLines& lines)
{
    // The loop runs until no filter is left, so nested filters all come off before the text is
    // read back.
    while (lines.FilterCount() > 0)
        lines.RemoveFilter();
    return lines.ToString();
}

QStringList VisibleTexts(const TLines& lines)
{
    // Only the visible lines are listed, in their visible order.
    QStringList result;
    for (qsizetype i = 0; i < lines.GetCount(); ++i)
        result << lines.GetLine(i)->Text();
    return result;
}

// Line numbers count from 1; the default counts from the start of the text.
TLinePosInfo Pos(std::int32_t pos, TOccurrenceType type = TOccurrenceType::octIndexFromStart)
{
    return TLinePosInfo{ type, pos };
}

void SetContainsFilter(TFilterItemList& filter, const char* term)
{
    // One contains-condition with empty flags; a filter with no condition at all picks no line.
    TFilterItem* item = filter.Add();
    item->SetCompareType(TCompareType::cmpContainsStr);
    item->SetFlags(TReplaceFlags{});
    item->SetValue(S(term));
}

TEST(LinesLib, LinePositionRanges)
{
    // With last index 4, line n from the end is index 4 - (n - 1), so Pos(1, fromEnd) gives 4 and
    // Pos(5, fromEnd) gives 0. A number below 1, a number past the text, an empty text (last -1)
    // and the int32 maximum all give NoLineRange.
    const auto fromEnd = TOccurrenceType::octIndexFromEnd;
    const struct {
        TLinePosInfo Info;
        std::int32_t Last;
        TRange Expected;
    } cases[] = {
        { Pos(1), 4, { 0, 0 } },          { Pos(5), 4, { 4, 4 } },
        { Pos(6), 4, NoLineRange },       { Pos(0), 4, NoLineRange },
        { Pos(-3), 4, NoLineRange },      { Pos(1, fromEnd), 4, { 4, 4 } },
        { Pos(5, fromEnd), 4, { 0, 0 } }, { Pos(6, fromEnd), 4, NoLineRange },
        { Pos(1), -1, NoLineRange },      { Pos(2147483647), 4, NoLineRange },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Info.GetRange(c.Last), c.Expected) << c.Info.FPos;
}

TEST(LinesLib, LineRangeByNumbers)
{
    const auto fromEnd = TOccurrenceType::octIndexFromEnd;
    using R = TRelativePosition;
    const struct {
        TLinePositionsInfo Info;
        std::int32_t Last;
        TRange Expected;
    } cases[] = {
        { { Pos(2), Pos(1), R::repUntil }, 4, { 0, 1 } },
        { { Pos(10), Pos(1), R::repUntil }, 4, { 0, 9 } },
        { { Pos(0), Pos(1), R::repUntil }, 4, NoLineRange },
        { { Pos(2), Pos(1), R::repFrom }, 4, { 3, 4 } },
        { { Pos(10), Pos(1), R::repFrom }, 4, { -5, 4 } },
        { { Pos(2), Pos(3), R::repBetween }, 4, { 1, 3 } },
        { { Pos(2, fromEnd), Pos(4, fromEnd), R::repBetween }, 4, { 1, 3 } },
        { { Pos(2), Pos(0), R::repBetween }, 4, NoLineRange },
        { { Pos(2), Pos(2147483647), R::repBetween }, 4, { 1, 2147483647 } },
        { { Pos(1), Pos(1), R::repBetween }, 0, { 0, 0 } },
        { { Pos(1), Pos(1), R::repAfter }, 4, NoLineRange },
        { { Pos(1), Pos(1), R::repBetween }, -1, NoLineRange },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Info.GetRange(c.Last), c.Expected) << c.Info.FStartInfo.FPos << " " << c.Info.FEndInfo.FPos;
}

TEST(LinesLib, RangesStayInsideTheText)
{
    // Three lines, indexes 0 to 2; both ends of a range must fall inside them.
    const TLines lines(u"a\nb\nc");
    EXPECT_TRUE(IsValidRange(lines, { 0, 2 }));
    EXPECT_FALSE(IsValidRange(lines, { 1, 3 }));
    EXPECT_FALSE(IsValidRange(lines, { -1, 0 }));
    // Reversed ends are never a usable range.
    EXPECT_FALSE(IsValidRange(lines, { 2, 1 }));
    // Conversion clips instead of rejecting: {1, int max} keeps 1 and 2, and {-5, 0} keeps 0.
    EXPECT_EQ(RangeToLineIndexes(lines, { 1, 2147483647 }).FItems, (std::vector<std::int32_t>{ 1, 2 }));
    EXPECT_EQ(RangeToLineIndexes(lines, { -5, 0 }).FItems, (std::vector<std::int32_t>{ 0 }));
    EXPECT_TRUE(RangeToLineIndexes(lines, NoLineRange).IsEmpty());
    EXPECT_TRUE(RangeToLineIndexes(TLines(), { 0, 0 }).IsEmpty());

    // A range by numbers on a text of one line addresses that line.
    TLineRangeInfo info;
    info.FPositionInfo = { Pos(1), Pos(1), TRelativePosition::repBetween };
    const TLines one(u"x");
    EXPECT_EQ(info.GetRange(TLineRangeKind::lrkLineNumbers, one), (TRange{ 0, 0 }));
    EXPECT_EQ(info.GetRange(TLineRangeKind::lrkAllLines, one), (TRange{ 0, 0 }));
    // An empty text has no lines to address, so even the all-lines range is NoLineRange.
    EXPECT_EQ(info.GetRange(TLineRangeKind::lrkAllLines, TLines()), NoLineRange);
}

TEST(LinesLib, WorkAreaRanges)
{
    // Lines a, [, b, ], c, [, d, ] sit at indexes 0 to 7, so the two areas are 1 to 3 and 5 to 7.
    const TLines lines(u"a\n[\nb\n]\nc\n[\nd\n]\n");
    TLineRangeInfo info;
    info.FAreaInfo.FBeginInfo.FRestriction = TWorkAreaRestriction::warLineEquals;
    info.FAreaInfo.FBeginInfo.FValue = S("[");
    info.FAreaInfo.FEndInfo.FRestriction = TWorkAreaRestriction::warLineEquals;
    info.FAreaInfo.FEndInfo.FValue = S("]");
    // Before a repetition is set, only the first area is addressed.
    EXPECT_EQ(info.GetRange(TLineRangeKind::lrkArea, lines), (TRange{ 1, 3 }));
    EXPECT_EQ(info.GetAreaLineIndexes(lines).FItems, (std::vector<std::int32_t>{ 1, 2, 3 }));
    info.FAreaInfo.FRepetition = TWorkAreaRepetition::warAll;
    EXPECT_EQ(info.GetRanges(TLineRangeKind::lrkArea, lines), (std::vector<TRange>{ { 1, 3 }, { 5, 7 } }));
    EXPECT_EQ(info.GetAreaLineIndexes(lines).FItems, (std::vector<std::int32_t>{ 1, 2, 3, 5, 6, 7 }));

    // An area without its end addresses no line.
    info.FAreaInfo.FRepetition = TWorkAreaRepetition::warNone;
    info.FAreaInfo.FEndInfo.FValue = S("never");
    EXPECT_TRUE(info.GetAreaLineIndexes(lines).IsEmpty());
}

TEST(LinesLib, FilteredLines)
{
    const TLines lines(u"x1\na\nx2\nx3\n");
    TRangeAndFilterInfo info;
    // An empty FLineFilter picks nothing rather than every line.
    EXPECT_TRUE(info.GetFilteredLines(lines).IsEmpty()) << "a filter without conditions picks nothing";
    SetContainsFilter(info.FLineFilter, "x");
    // The matches for x are indexes 0, 2 and 3, and FOcrIndex counts them from 1. The 2nd match
    // from the start is index 2 and the 1st from the end is index 3. A 4th match from the end, or
    // index 0, gives nothing.
    const struct {
        TOccurenceInfo Ocr;
        std::vector<std::int32_t> Expected;
    } cases[] = {
        { { TOccurrenceType::octAll, 1 }, { 0, 2, 3 } },    { { TOccurrenceType::octIndexFromStart, 2 }, { 2 } },
        { { TOccurrenceType::octIndexFromEnd, 1 }, { 3 } }, { { TOccurrenceType::octIndexFromEnd, 4 }, {} },
        { { TOccurrenceType::octIndexFromStart, 0 }, {} },
    };
    for (const auto& c : cases) {
        info.FOcrInfo = c.Ocr;
        EXPECT_EQ(info.GetFilteredLines(lines).FItems, c.Expected) << c.Ocr.FOcrIndex;
    }
}

TEST(LinesLib, TrailingBreak)
{
    TLines lines(u"a\r\nb");
    TTrailingLbInfo trailing;
    // The line b has no break, so for the operation it borrows the \r\n of a.
    trailing.InitializeLines(lines);
    EXPECT_FALSE(trailing.FEndsWithLb);
    EXPECT_EQ(lines.ToString(), S("a\r\nb\r\n"));
    lines.InsertLine(0, lines.TakeLine(1));
    // After b moves to the front, the now-last line a loses its break, while b keeps the \r\n it
    // borrowed.
    trailing.FinalizeLines(lines);
    EXPECT_EQ(lines.ToString(), S("b\r\na"));

    // The text's last line may be hidden: the visible lines keep their breaks.
    TLines filtered(u"a\n#1\nb\n#2");
    filtered.AddFilter(kNoHash);
    trailing.InitializeLines(filtered);
    EXPECT_FALSE(trailing.FEndsWithLb);
    // pop_back drops the visible b together with the #2 behind it. That makes #1 the text's last
    // line, so #1 loses its break and the visible a keeps its own.
    filtered.List().pop_back();
    trailing.FinalizeLines(filtered);
    EXPECT_EQ(Restored(filtered), S("a\n#1"));
}

// The hidden lines of a removed line keep the filter that hid them, also
// when filters are nested.
TEST(LinesLib, HandOverKeepsEachLayer)
{
    // A hides #1, -x and #2 over the two filters, and B hides -y.
    TLines lines(u"A\n#1\n-x\n#2\nB\n-y\nC");
    lines.AddFilter(kNoHash);
    lines.AddFilter(kNoDash);
    ASSERT_EQ(VisibleTexts(lines), (QStringList{ "A", "B", "C" }));
    // Taking A leaves its hidden lines without a line to follow. They go to the head line, which
    // stands before the first visible line.
    TLinePtr removed = lines.TakeLine(0);
    HandOverHiddenLines(*removed, lines.HeadLine(), lines.FilterCount());
    EXPECT_FALSE(HasHiddenLines(*removed));
    // The removed line keeps its two layers, one per active filter, now empty.
    EXPECT_EQ(removed->FilteredLines().size(), 2u);

    // This removes the dash filter: -x and -y reappear, while #1 and #2 stay hidden behind the
    // head line.
    lines.RemoveFilter();
    EXPECT_EQ(VisibleTexts(lines), (QStringList{ "-x", "B", "-y", "C" }))
        << "a line the outer filter hides stays hidden";
    EXPECT_EQ(Restored(lines), S("#1\n-x\n#2\nB\n-y\nC"));
}

TEST(LinesLib, HandOverBehindTheReceiversHiddenLines)
{
    TLines lines(u"A\n#1\n-x\n#2\nB\n#3\n-y\n#4\nC\n");
    lines.AddFilter(kNoHash);
    lines.AddFilter(kNoDash);
    ASSERT_EQ(VisibleTexts(lines), (QStringList{ "A", "B", "C" }));
    // Taking B hands #3, -y and #4 to A. They follow A's own #1, -x and #2, so the restored text
    // only lacks B.
    TLinePtr removed = lines.TakeLine(1);
    HandOverHiddenLines(*removed, *lines.GetLine(0), lines.FilterCount());
    EXPECT_EQ(Restored(lines), S("A\n#1\n-x\n#2\n#3\n-y\n#4\nC\n"));
}

// --- Move ---------------------------------------------------------------------

struct TMoveCase {
    const char* Text;
    TLineMoveOperation What;
    TLinePosInfo Line;
    TLinePositionsInfo Numbers;
    TLineMoveToOperation Where;
    TLinePosInfo Target;
    std::int32_t Shift;
    const char* FilterTerm;
    const char* Expected;
};

TLineMover MakeMover(const TMoveCase& c)
{
    TLineMover mover;
    mover.FMoveInfo.FMoveOperation = c.What;
    mover.FMoveInfo.FPosInfo = c.Line;
    mover.FMoveInfo.FPositionInfo = c.Numbers;
    mover.FMoveToInfo.FMoveToOperation = c.Where;
    mover.FMoveToInfo.FPosInfo = c.Target;
    mover.FMoveToInfo.FShiftValue = c.Shift;
    // FOcrInfo is fixed to the first match from the start, so a filter target is the first line
    // that contains the term.
    mover.FMoveToInfo.FOcrInfo = { TOccurrenceType::octIndexFromStart, 1 };
    if (c.FilterTerm)
        SetContainsFilter(mover.FMoveToInfo.FLineFilter, c.FilterTerm);
    return mover;
}

TEST(LinesLib, Move)
{
    using M = TLineMoveOperation;
    using T = TLineMoveToOperation;
    const auto fromEnd = TOccurrenceType::octIndexFromEnd;
    const TLinePositionsInfo twoFrom2{ Pos(2), Pos(2), TRelativePosition::repBetween };
    const TLinePositionsInfo none;
    // Five lines, each ending in \n.
    const char* five = "1\n2\n3\n4\n5\n";
    const TMoveCase cases[] = {
        { "a\r\nb", M::lmoMoveLine, Pos(2), none, T::lmtoMoveToLineNumber, Pos(1), 0, nullptr, "b\r\na" },
        { five, M::lmoMoveLine, Pos(1), none, T::lmtoMoveToLineNumber, Pos(3), 0, nullptr, "2\n3\n1\n4\n5\n" },
        { five, M::lmoMoveLineRangeNumbers, Pos(1), twoFrom2, T::lmtoMoveToLineNumber, Pos(5), 0, nullptr,
          "1\n4\n5\n2\n3\n" },
        { five, M::lmoMoveLine, Pos(1), none, T::lmtoMoveToLineNumber, Pos(1, fromEnd), 0, nullptr, "2\n3\n4\n5\n1\n" },
        { five, M::lmoMoveLine, Pos(1), none, T::lmtoMoveToLineNumber, Pos(6), 0, nullptr, five },
        { five, M::lmoMoveLine, Pos(1), none, T::lmtoMoveToLineNumber, Pos(0), 0, nullptr, five },
        { five, M::lmoMoveLine, Pos(7), none, T::lmtoMoveToLineNumber, Pos(1), 0, nullptr, five },
        { five, M::lmoMoveLine, Pos(3), none, T::lmtoMoveToUp, Pos(1), 1, nullptr, "1\n3\n2\n4\n5\n" },
        { five, M::lmoMoveLine, Pos(3), none, T::lmtoMoveToUp, Pos(1), 3, nullptr, five },
        { five, M::lmoMoveLine, Pos(1), none, T::lmtoMoveToDown, Pos(1), 1, nullptr, "2\n1\n3\n4\n5\n" },
        { five, M::lmoMoveLine, Pos(1), none, T::lmtoMoveToDown, Pos(1), 5, nullptr, five },
        { five, M::lmoMoveLine, Pos(1), none, T::lmtoMoveToBeforeLineByFilter, Pos(1), 0, "4", "2\n3\n1\n4\n5\n" },
        { five, M::lmoMoveLine, Pos(1), none, T::lmtoMoveToAfterLineByFilter, Pos(1), 0, "4", "2\n3\n4\n1\n5\n" },
        { five, M::lmoMoveLine, Pos(5), none, T::lmtoMoveToBeforeLineByFilter, Pos(1), 0, "2", "1\n5\n2\n3\n4\n" },
        { five, M::lmoMoveLine, Pos(5), none, T::lmtoMoveToAfterLineByFilter, Pos(1), 0, "2", "1\n2\n5\n3\n4\n" },
        { five, M::lmoMoveLine, Pos(5), none, T::lmtoMoveToAfterLineByFilter, Pos(1), 0, "5", five },
        { five, M::lmoMoveLineRangeNumbers, Pos(1), twoFrom2, T::lmtoMoveToAfterLineByFilter, Pos(1), 0, "3", five },
        { five, M::lmoMoveLine, Pos(1), none, T::lmtoMoveToAfterLineByFilter, Pos(1), 0, "9", five },
        { "1\n2\n3", M::lmoMoveLine, Pos(3), none, T::lmtoMoveToLineNumber, Pos(1), 0, nullptr, "3\n1\n2" },
        { "1\n2\n3", M::lmoMoveLine, Pos(1), none, T::lmtoMoveToLineNumber, Pos(3), 0, nullptr, "2\n3\n1" },
        { "", M::lmoMoveLine, Pos(1), none, T::lmtoMoveToLineNumber, Pos(1), 0, nullptr, "" },
    };
    for (const auto& c : cases) {
        TLines lines(S(c.Text));
        MakeMover(c).Move(lines);
        EXPECT_EQ(lines.ToString(), S(c.Expected)) << c.Text << " -> " << c.Expected;
    }
}

TEST(LinesLib, MoveWorkArea)
{
    TLineMover mover;
    mover.FMoveInfo.FMoveOperation = TLineMoveOperation::lmoMoveLineRangeArea;
    mover.FMoveInfo.FAreaInfo.FBeginInfo.FRestriction = TWorkAreaRestriction::warLineContains;
    mover.FMoveInfo.FAreaInfo.FBeginInfo.FValue = S("2");
    mover.FMoveInfo.FAreaInfo.FEndInfo.FRestriction = TWorkAreaRestriction::warLineContains;
    mover.FMoveInfo.FAreaInfo.FEndInfo.FValue = S("3");
    mover.FMoveToInfo.FPosInfo = Pos(5);
    TLines lines(u"1\n2\n3\n4\n5\n");
    EXPECT_EQ(mover.Move(lines).ToString(), S("1\n4\n5\n2\n3\n"));
}

// Under a filter only visible lines move; every hidden line stays at its
// place in the text, behind the visible line that it followed.
TEST(LinesLib, MoveUnderFilter)
{
    using M = TLineMoveOperation;
    using T = TLineMoveToOperation;
    const TLinePositionsInfo none;
    const TLinePositionsInfo first2{ Pos(1), Pos(2), TRelativePosition::repBetween };
    // Numbers count only the visible lines A, B, C and so on. Moving D to 2 puts it before B, and
    // #c stays behind C. Moving A to 3 leaves #a at the start, behind the head line, and A follows
    // C's #c. Moving C to 1 puts it in front of #0, which the head line hides. In the last case A
    // becomes the last line, so the missing final break moves from #b to A.
    const TMoveCase cases[] = {
        { "A\n#a\nB\n#b\nC\n#c\nD", M::lmoMoveLine, Pos(4), none, T::lmtoMoveToLineNumber, Pos(2), 0, nullptr,
          "A\n#a\nD\nB\n#b\nC\n#c" },
        { "A\n#a\nB\n#b\nC\nD\n#d\nE\n", M::lmoMoveLine, Pos(5), none, T::lmtoMoveToLineNumber, Pos(2), 0, nullptr,
          "A\n#a\nE\nB\n#b\nC\nD\n#d\n" },
        { "A\n#a\nB\n#b\nC\n#c\nD", M::lmoMoveLine, Pos(1), none, T::lmtoMoveToLineNumber, Pos(3), 0, nullptr,
          "#a\nB\n#b\nC\n#c\nA\nD" },
        { "#0\nA\n#a\nB\nC\n#c\nD", M::lmoMoveLine, Pos(3), none, T::lmtoMoveToLineNumber, Pos(1), 0, nullptr,
          "C\n#0\nA\n#a\nB\n#c\nD" },
        { "A\n#a\nB\n#b\nC\n#c", M::lmoMoveLineRangeNumbers, Pos(1), first2, T::lmtoMoveToDown, Pos(1), 1, nullptr,
          "#a\n#b\nC\n#c\nA\nB" },
        { "A\n#a\nB\n#b", M::lmoMoveLine, Pos(1), none, T::lmtoMoveToLineNumber, Pos(2), 0, nullptr, "#a\nB\n#b\nA" },
    };
    for (const auto& c : cases) {
        TLines lines(S(c.Text));
        lines.AddFilter(kNoHash);
        MakeMover(c).Move(lines);
        EXPECT_EQ(Restored(lines), S(c.Expected)) << c.Text << " -> " << c.Expected;
    }
}

// --- Swap ---------------------------------------------------------------------

TEST(LinesLib, Swap)
{
    const struct {
        const char* Text;
        TLinePosInfo A;
        TLinePositionsInfo B;
        bool Filtered;
        const char* Expected;
    } cases[] = {
        { "1\n2\n3\n4\n5\n", Pos(1), { Pos(3), Pos(2), TRelativePosition::repBetween }, false, "3\n4\n2\n1\n5\n" },
        { "1\n2\n3\n4\n5\n", Pos(5), { Pos(1), Pos(1), TRelativePosition::repBetween }, false, "5\n2\n3\n4\n1\n" },
        { "1\n2\n3\n4\n5\n", Pos(2), { Pos(1), Pos(2), TRelativePosition::repBetween }, false, "1\n2\n3\n4\n5\n" },
        { "1\n2\n3\n4\n5\n", Pos(6), { Pos(1), Pos(1), TRelativePosition::repBetween }, false, "1\n2\n3\n4\n5\n" },
        { "1\n2\n3", Pos(1), { Pos(3), Pos(1), TRelativePosition::repBetween }, false, "3\n2\n1" },
        { "A\n#a\nB\n#b\nC\n#c\nD",
          Pos(1),
          { Pos(3), Pos(1), TRelativePosition::repBetween },
          true,
          "C\n#a\nB\n#b\nA\n#c\nD" },
        { "A\n#a\nB\n#b\nC\n#c",
          Pos(3),
          { Pos(1), Pos(2), TRelativePosition::repBetween },
          true,
          "C\n#a\n#b\nA\nB\n#c" },
    };
    for (const auto& c : cases) {
        TLineSwapper swapper;
        // The first block keeps the default swap operation, which reads FPosInfo.
        swapper.FSwapInfo.FPosInfo = c.A;
        swapper.FSwapWithInfo.FSwapWithOperation = TLineSwapWithOperation::lswwSwapWithLineRangeNumbers;
        swapper.FSwapWithInfo.FPositionInfo = c.B;
        TLines lines(S(c.Text));
        if (c.Filtered)
            lines.AddFilter(kNoHash);
        swapper.Swap(lines);
        EXPECT_EQ(Restored(lines), S(c.Expected)) << c.Text << " -> " << c.Expected;
    }
}

// --- Indent -------------------------------------------------------------------

TEST(LinesLib, AdjustIndent)
{
    // For amtMinus only the chosen whitespace kind is removed, up to FValue characters. With tabs,
    // 1 taken from a tab-then-space indent leaves the space. With spaces, 5 taken from space, tab,
    // space removes both spaces and leaves the tab. amtExactly discards the old indent, a negative
    // amtPlus adds nothing, and the sentinel text passes through unchanged.
    const struct {
        TAmountType Amount;
        std::int32_t Value;
        TWhiteSpace Whitespace;
        const char* Text;
        const char* Expected;
    } cases[] = {
        { TAmountType::amtPlus, 2, TWhiteSpace::wstSpace, "  x", "    " },
        { TAmountType::amtMinus, 1, TWhiteSpace::wstTab, "\t x", " " },
        { TAmountType::amtMinus, 5, TWhiteSpace::wstSpace, " \t x", "\t" },
        { TAmountType::amtExactly, 3, TWhiteSpace::wstSpace, "\t\tx", "   " },
        { TAmountType::amtPlus, -2, TWhiteSpace::wstSpace, "x", "" },
        { TAmountType::amtPlus, 1, TWhiteSpace::wstSpace, "INVALID_INDENT", "INVALID_INDENT" },
    };
    for (const auto& c : cases) {
        TIndentPartInfo info;
        info.FAmount = c.Amount;
        info.FValue = c.Value;
        info.FWhitespace = c.Whitespace;
        EXPECT_EQ(AdjustIndent(info, S(c.Text)), S(c.Expected)) << c.Text;
    }
    // U+0001 is not above U+0020, so it is part of the indent; the indent ends at x.
    EXPECT_EQ(GetIndentOfStr(u" \t\x01x y"), QStringView(u" \t\x01"));
    EXPECT_EQ(RemoveIndent(u"  x y"), QStringView(u"x y"));
    // A line made only of whitespace is all indent.
    EXPECT_EQ(RemoveIndent(u"   "), QStringView(u""));
}

struct TIndentCase {
    const char* Text;
    TLineIndentArea Area;
    TLineIndentOperation Operation;
    TRelativePosition RelPos;
    std::int32_t IntValue;
    const char* TextValue;
    TAmountType Amount;
    std::int32_t Value;
    const char* Expected;
};

TEST(LinesLib, Indent)
{
    using A = TLineIndentArea;
    using O = TLineIndentOperation;
    using R = TRelativePosition;
    const auto plus = TAmountType::amtPlus;
    const TIndentCase cases[] = {
        { "  x\ny", A::liaIndentLineNumber, O::lioIndentBySpecification, R::repAbove, 0, "", plus, 2, "  \t\tx\ny" },
        { "a\nb", A::liaIndentAllLines, O::lioIndentLikeLineX, R::repAbove, 3, "", plus, 0, "a\nb" },
        { "\tA\nB\n C", A::liaIndentAllLines, O::lioIndentLikeLineX, R::repAbove, 1, "", plus, 0, "\tA\n\tB\n\tC" },
        { "\tA\nB\nC", A::liaIndentAllLines, O::lioIndentLikeLineRel, R::repAbove, 1, "", plus, 0, "\tA\n\tB\nC" },
        { "A\nB\n\tC", A::liaIndentAllLines, O::lioIndentLikeLineRel, R::repBeyond, 1, "", plus, 0, "A\n\tB\n\tC" },
        { "A\n\tB", A::liaIndentAllLines, O::lioIndentLikeLineRel, R::repBefore, 1, "", plus, 0, "A\n\tB" },
        { "\tkey\nx\n  KEY\ny", A::liaIndentAllLines, O::lioIndentLikeLineWithTxt, R::repAbove, 0, "key", plus, 0,
          "\tkey\n\tx\n\tKEY\n  y" },
        { "a\n  key\nb", A::liaIndentAllLines, O::lioIndentLikeLineWithTxt, R::repBeyond, 0, "Key", plus, 0,
          "  a\n  key\nb" },
        { "a\n  key\nb", A::liaIndentAllLines, O::lioIndentLikeLineWithTxt, R::repBeyond, 0, "", plus, 0,
          "a\n  key\nb" },
        { "x1\na\nx2", A::liaIndentFilteredLines, O::lioIndentBySpecification, R::repAbove, 0, "", plus, 1,
          "\tx1\na\n\tx2" },
        { "a\nb\nc", A::liaIndentLineRangeNumbers, O::lioIndentBySpecification, R::repAbove, 0, "", plus, 1,
          "a\n\tb\n\tc" },
        { "", A::liaIndentAllLines, O::lioIndentBySpecification, R::repAbove, 0, "", plus, 1, "" },
    };
    for (const auto& c : cases) {
        TLineIndenter indenter;
        indenter.FIndentAreaInfo.FIndentArea = c.Area;
        // Each case gets the same line, range and filter settings; only the area it picks decides
        // which of them is used.
        indenter.FIndentAreaInfo.FPosInfo = Pos(1);
        indenter.FIndentAreaInfo.FPositionInfo = { Pos(2), Pos(9), TRelativePosition::repBetween };
        SetContainsFilter(indenter.FIndentAreaInfo.FLineFilter, "x");
        indenter.FIndentChangeInfo.FOperation = c.Operation;
        indenter.FIndentChangeInfo.FRelPos = c.RelPos;
        indenter.FIndentChangeInfo.FIntValue = c.IntValue;
        indenter.FIndentChangeInfo.FTextValue = S(c.TextValue);
        indenter.FIndentChangeInfo.FPartInfo.FAmount = c.Amount;
        indenter.FIndentChangeInfo.FPartInfo.FValue = c.Value;
        TLines lines(S(c.Text));
        indenter.Indent(lines);
        EXPECT_EQ(lines.ToString(), S(c.Expected)) << c.Text;
    }
}

TEST(LinesLib, IndentUnderFilterTouchesVisibleLinesOnly)
{
    TLineIndenter indenter;
    TLines lines(u"a\n#h\nb");
    lines.AddFilter(kNoHash);
    // With default settings every visible line gains one tab; the hidden #h keeps its text.
    indenter.Indent(lines);
    EXPECT_EQ(Restored(lines), S("\ta\n#h\n\tb"));
}

} // namespace
} // namespace pyrax
