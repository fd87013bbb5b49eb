/*
 * Tests the delete, extract, insert and replace line workers by building a TLines from text,
 * optionally hiding lines under a filter, running one worker, then removing every filter and
 * comparing the whole text, hidden lines included. The table-driven tests give every row the same
 * positions, range and "contains z" filter, so a row changes only the text, the operation and a
 * few per-row fields. The last two tests drive the workers under two nested filters and check only
 * invariants: which lines survive, how often, and in what order the hidden ones come back.
 */
#include "runtime/text/lineworkers.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// Lets the case tables hold plain UTF-8 char pointers, converted only when a row is used.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Hides the lines that begin with "#".
void HideHashLines(TLines& lines)
{
    // The predicate returns true for a line that stays visible, so only lines starting with '#'
    // drop out of List().
    lines.AddFilter([](const QString& text) { return !text.startsWith(u'#'); });
}

// Pops filters until none is left, so the string also holds every line the workers could not see;
// it takes a non-const TLines because removing filters changes it.
QString Restored(TLines& lines)
{
    while (lines.FilterCount() > 0)
        lines.RemoveFilter();
    return lines.ToString();
}

// Positions count from 1 when taken from the start: Pos(2) on "a\nb\nc" names "b", and the rows
// show that Pos(0) names no line.
TLinePosInfo Pos(std::int32_t pos, TOccurrenceType type = TOccurrenceType::octIndexFromStart)
{
    return TLinePosInfo{ type, pos };
}

// One filter item with default flags that matches lines containing the term; every test passes
// "z", so lines such as "z1" and "z2" are the filtered ones.
void SetContainsFilter(TFilterItemList& filter, const char* term)
{
    TFilterItem* item = filter.Add();
    item->SetCompareType(TCompareType::cmpContainsStr);
    item->SetFlags(TReplaceFlags{});
    item->SetValue(S(term));
}

// --- Delete -------------------------------------------------------------------

struct TDeleteCase {
    const char* Text;
    TLineDeleteOperation Operation;
    bool Filtered;
    const char* Expected;
    // Which occurrence of a blank line the blank-line-number operation aims at; the default
    // selects all of them.
    TOccurenceInfo Ocr = { TOccurrenceType::octAll, 1 };
    // Upper limit used by the more-than-X blanks and the consecutive same-text operations; 0
    // removes every line of such a run.
    std::int32_t MaxRepetitions = 1;
    TTrimType Trim = TTrimType::trtBoth;
    // Copied into FText, the text that the consecutive same-text rows compare lines against.
    const char* Text2 = "";
};

TEST(LineWorkers, Delete)
{
    using D = TLineDeleteOperation;
    const auto fromStart = TOccurrenceType::octIndexFromStart;
    const auto fromEnd = TOccurrenceType::octIndexFromEnd;
    // The blank-line-number rows show the occurrence index counts from 0: on "a\n\nb\n\nc",
    // {fromStart, 1} and {fromEnd, 0} both hit the second blank line and {fromEnd, 1} hits the
    // first, while index 2, index -1 and octAll with 0 change nothing. The more-than-X rows cut a
    // run of three blanks to 2 with a limit of 2, and a limit of 0 removes the whole run. The trim
    // rows keep the final break ("x\n\n\n\n" with trtEnd gives "x\n"), and text that is only blank
    // lines becomes empty. Duplicate and same-text matching is case sensitive, and the first copy
    // stays.
    const TDeleteCase cases[] = {
        { "a\nb\nc", D::ldoDeleteLineNumber, false, "a\nc" },
        { "a\nb\nc", D::ldoDeleteLineRangeNumbers, false, "a" },
        { "a\nz1\nb\nz2", D::ldoDeleteLinesByFilter, false, "a\nb" },
        { "a\n\nb\n\nc", D::ldoDeleteBlanksLineNumber, false, "a\n\nb\nc", { fromStart, 1 } },
        { "a\n\nb\n\nc", D::ldoDeleteBlanksLineNumber, false, "a\n\nb\nc", { fromEnd, 0 } },
        { "a\n\nb\n\nc", D::ldoDeleteBlanksLineNumber, false, "a\nb\n\nc", { fromEnd, 1 } },
        { "a\n\nb\n\nc", D::ldoDeleteBlanksLineNumber, false, "a\n\nb\n\nc", { fromStart, 2 } },
        { "a\n\nb\n\nc", D::ldoDeleteBlanksLineNumber, false, "a\n\nb\n\nc", { fromStart, -1 } },
        { "a\n\nb\n\nc", D::ldoDeleteBlanksLineNumber, false, "a\n\nb\n\nc", { TOccurrenceType::octAll, 0 } },
        { "a\n\nb\n\n", D::ldoDeleteBlanksAllLines, false, "a\nb\n" },
        { "a\n\n\nb", D::ldoDeleteBlanksMoreThanXLines, false, "a\n\nb" },
        { "a\n\n\n\nb\n\n", D::ldoDeleteBlanksMoreThanXLines, false, "a\n\n\nb\n\n", {}, 2 },
        { "a\n\n\nb", D::ldoDeleteBlanksMoreThanXLines, false, "a\nb", {}, 0 },
        { "x\n\n\n\n", D::ldoDeleteBlanksSurroundingLines, false, "x\n", {}, 1, TTrimType::trtEnd },
        { "\n\nx\n\n", D::ldoDeleteBlanksSurroundingLines, false, "x\n", {}, 1, TTrimType::trtBoth },
        { "\n\nx\n\n", D::ldoDeleteBlanksSurroundingLines, false, "x\n\n", {}, 1, TTrimType::trtBegin },
        { "\n\n\n", D::ldoDeleteBlanksSurroundingLines, false, "", {}, 1, TTrimType::trtBoth },
        { "A\na\nA\nb\na", D::ldoDeleteDuplicateLines, false, "A\na\nb" },
        { "x\nx\nx\ny\nx\nx",
          D::ldoDeleteConsecutiveLinesWithSameText,
          false,
          "x\ny\nx",
          {},
          1,
          TTrimType::trtBoth,
          "x" },
        { "x\nx\nx\ny\nx\nx", D::ldoDeleteConsecutiveLinesWithSameText, false, "y", {}, 0, TTrimType::trtBoth, "x" },
        { "X\nx\nx", D::ldoDeleteConsecutiveLinesWithSameText, false, "X\nx", {}, 1, TTrimType::trtBoth, "x" },
        { "a\nb\n", D::ldoDeleteAllLines, false, "" },
        { "", D::ldoDeleteAllLines, false, "" },
        // Under a filter a removed line's hidden lines stay in the text.
        { "A\n#a\nB\n#b\nC", D::ldoDeleteLineNumber, true, "A\n#a\n#b\nC" },
        { "#0\nA\n#a\nB", D::ldoDeleteLineNumber, true, "#0\nA\n#a" },
        { "A\n#1\nA\n#2\nB", D::ldoDeleteDuplicateLines, true, "A\n#1\n#2\nB" },
        { "\n#1\n\n#2\nx", D::ldoDeleteBlanksAllLines, true, "#1\n#2\nx" },
        { "a\n\n#1\n\n#2\n\nb", D::ldoDeleteBlanksMoreThanXLines, true, "a\n\n#1\n#2\nb" },
        { "A\n#a\nB\n#b", D::ldoDeleteAllLines, true, "#a\n#b" },
        { "A\n#a\nB\n#b\n", D::ldoDeleteLineNumber, true, "A\n#a\n#b\n" },
        { "A\n#a\nB\n#b\nC", D::ldoDeleteLineRangeNumbers, true, "A\n#a\n#b" },
    };
    // A fresh deleter for each row, so no setting carries over from the row before; the range 2..9
    // reaches past every text in the table.
    for (const auto& c : cases) {
        TLineDeleter deleter;
        TLineDeleteInfo& info = deleter.FDeleteInfo;
        info.FDeleteOperation = c.Operation;
        info.FPosInfo = Pos(2);
        info.FPositionInfo = { Pos(2), Pos(9), TRelativePosition::repBetween };
        SetContainsFilter(info.FLineFilter, "z");
        info.FOcrInfo = c.Ocr;
        info.FMaxRepetitions = c.MaxRepetitions;
        info.FTrimType = c.Trim;
        info.FText = S(c.Text2);
        TLines lines(S(c.Text));
        // The filter is added after the TLines is built, so the worker sees only the visible lines
        // and hands each removed line's hidden lines on.
        if (c.Filtered)
            HideHashLines(lines);
        deleter.Delete(lines);
        // The message names the operation, because many rows share the same input text.
        EXPECT_EQ(Restored(lines), S(c.Expected)) << EnumToName(c.Operation).toStdString() << ": " << c.Text;
    }
}

// Each area runs from a line equal to "[" to a line equal to "]", and the bracket lines are
// removed with it.
TEST(LineWorkers, DeleteWorkAreas)
{
    TLineDeleter deleter;
    TLineDeleteInfo& info = deleter.FDeleteInfo;
    info.FDeleteOperation = TLineDeleteOperation::ldoDeleteLineRangeText;
    info.FAreaInfo.FBeginInfo.FRestriction = TWorkAreaRestriction::warLineEquals;
    info.FAreaInfo.FBeginInfo.FValue = S("[");
    info.FAreaInfo.FEndInfo.FRestriction = TWorkAreaRestriction::warLineEquals;
    info.FAreaInfo.FEndInfo.FValue = S("]");
    const QString text = S("a\n[\nb\n]\nc\n[\nd\n]\ne");
    TLines first(text);
    // Under the default repetition only the first area goes; the second "[ d ]" block stays.
    EXPECT_EQ(deleter.Delete(first).ToString(), S("a\nc\n[\nd\n]\ne"));
    // The same deleter is used again with the repetition changed, on a new TLines built from the
    // unchanged text.
    info.FAreaInfo.FRepetition = TWorkAreaRepetition::warAll;
    TLines all(text);
    // With warAll every area is removed, and the lines between the areas join up.
    EXPECT_EQ(deleter.Delete(all).ToString(), S("a\nc\ne"));
}

TEST(LineWorkers, DeleteDuplicatesOfManyLines)
{
    QString text;
    // Two hundred copies of each text "0" to "999" give many duplicates, which exercises the
    // single pass the header describes.
    constexpr int kLines = 200000;
    for (int i = 0; i < kLines; ++i)
        text += QString::number(i % 1000) + u'\n';
    TLines lines(text);
    TLineDeleter deleter;
    deleter.FDeleteInfo.FDeleteOperation = TLineDeleteOperation::ldoDeleteDuplicateLines;
    deleter.Delete(lines);
    // Only the first copy of each text survives, so 1000 lines remain in the order they first
    // appeared.
    ASSERT_EQ(lines.GetCount(), 1000);
    // The last kept line is the first "999", taken from the first block of 1000 lines.
    EXPECT_EQ(lines.GetLine(999)->Text(), S("999"));
}

// --- Extract ------------------------------------------------------------------

TEST(LineWorkers, Extract)
{
    using E = TLineExtractOperation;
    // The Line field becomes FPosInfo, so each row picks its own line, while the range stays 2..9.
    const struct {
        const char* Text;
        E Operation;
        TLinePosInfo Line;
        bool Filtered;
        const char* Expected;
    } cases[] = {
        { "a\nb\nc", E::leoExtractLineNumber, Pos(5), false, "" },
        { "a\nb\nc", E::leoExtractLineNumber, Pos(3), false, "c" },
        { "a\nb\nc\n", E::leoExtractLineNumber, Pos(1), false, "a\n" },
        { "a\nb\nc", E::leoExtractLineRangeNumbers, Pos(1), false, "b\nc" },
        { "z1\na\nz2", E::leoExtractLinesByFilter, Pos(1), false, "z1\nz2" },
        { "a\nb", E::leoExtractAllLines, Pos(1), false, "a\nb" },
        { "A\n#a\nB\n#b\nC", E::leoExtractLineNumber, Pos(2), true, "#a\nB\n#b" },
        { "A\n#a\nB\n#b\nC", E::leoExtractLineNumber, Pos(9), true, "#a\n#b" },
    };
    for (const auto& c : cases) {
        TLineExtractor extractor;
        TLineExtractInfo& info = extractor.FExtractInfo;
        info.FExtractOperation = c.Operation;
        info.FPosInfo = c.Line;
        info.FPositionInfo = { Pos(2), Pos(9), TRelativePosition::repBetween };
        SetContainsFilter(info.FLineFilter, "z");
        TLines lines(S(c.Text));
        if (c.Filtered)
            HideHashLines(lines);
        // The result is ignored here; Restored reads the TLines itself.
        extractor.Extract(lines);
        EXPECT_EQ(Restored(lines), S(c.Expected)) << c.Text << " -> " << c.Expected;
    }
}

// --- Insert -------------------------------------------------------------------

struct TInsertCase {
    const char* Text;
    TLineInsertOperation Where;
    TLinePosInfo Line;
    TLineInsertPattern What;
    const char* NewLines;
    bool Filtered;
    const char* Expected;
};

TEST(LineWorkers, Insert)
{
    using W = TLineInsertOperation;
    using P = TLineInsertPattern;
    const auto fromEnd = TOccurrenceType::octIndexFromEnd;
    // The rows show which break a new line gets. Plain text and copies take the target text's
    // break, even when FLines itself uses CRLF. An empty text or a single line without a break
    // gets CRLF, and the mixed "a\r\nb\nc" row gets LF. Inserting into empty text also adds a
    // final break. From the end, Pos(1) is behind the last line and Pos(2) is before it. Pos(3) on
    // two lines also means behind the last line, while Pos(4), Pos(0) and a from-end Pos(4) insert
    // nothing, as does empty FNewLineText.
    const TInsertCase cases[] = {
        { "a\r\nb", W::linInsertOnLineNumber, Pos(1), P::lipInsertNewLines, "x\r\ny", false, "x\r\ny\r\na\r\nb" },
        { "a\nb", W::linInsertOnLineNumber, Pos(1, fromEnd), P::lipInsertNewLines, "x", false, "a\nb\nx" },
        { "a\nb\n", W::linInsertOnLineNumber, Pos(1, fromEnd), P::lipInsertNewLines, "x", false, "a\nb\nx\n" },
        { "a\nb", W::linInsertOnLineNumber, Pos(2, fromEnd), P::lipInsertNewLines, "x", false, "a\nx\nb" },
        { "a\nb", W::linInsertOnLineNumber, Pos(3), P::lipInsertNewLines, "x", false, "a\nb\nx" },
        { "a\nb", W::linInsertOnLineNumber, Pos(4), P::lipInsertNewLines, "x", false, "a\nb" },
        { "a\nb", W::linInsertOnLineNumber, Pos(0), P::lipInsertNewLines, "x", false, "a\nb" },
        { "a\nb", W::linInsertOnLineNumber, Pos(4, fromEnd), P::lipInsertNewLines, "x", false, "a\nb" },
        { "a\nb", W::linInsertOnLineNumber, Pos(1), P::lipInsertNewLines, "", false, "a\nb" },
        { "", W::linInsertOnLineNumber, Pos(1), P::lipInsertNewLines, "x\ny", false, "x\r\ny\r\n" },
        { "a\n", W::linInsertOnLineNumber, Pos(1), P::lipInsertNewLines, "x", false, "x\na\n" },
        { "a", W::linInsertOnLineNumber, Pos(1), P::lipInsertNewLines, "x", false, "x\r\na" },
        { "a\r\nb\nc", W::linInsertOnLineNumber, Pos(1), P::lipInsertNewLines, "x", false, "x\na\r\nb\nc" },
        { "z1\na\nz2", W::linInsertBeforeFilteredLines, Pos(1), P::lipInsertNewLines, "x", false, "x\nz1\na\nx\nz2" },
        { "z1\na\nz2", W::linInsertAfterFilteredLines, Pos(1), P::lipInsertNewLines, "x", false, "z1\nx\na\nz2\nx" },
        { "a\nb\nc", W::linInsertOnLineNumber, Pos(1, fromEnd), P::lipInsertLineNumber, "", false, "a\nb\nc\na" },
        { "a\nb\nc", W::linInsertOnLineNumber, Pos(1), P::lipInsertLineRangeNumbers, "", false, "b\nc\na\nb\nc" },
        { "a\nb", W::linInsertOnLineNumber, Pos(1), P::lipInsertLineNumber, "", false, "a\na\nb" },
        { "a\nb", W::linInsertOnLineNumber, Pos(1), P::lipInsertLinesFromVariable, "", false, "v1\nv2\na\nb" },
        // Under a filter new lines go between visible lines, hidden lines stay.
        { "A\n#a\nB\n#b", W::linInsertOnLineNumber, Pos(2), P::lipInsertNewLines, "x", true, "A\n#a\nx\nB\n#b" },
        { "A\n#a\nB\n#b", W::linInsertOnLineNumber, Pos(1, fromEnd), P::lipInsertNewLines, "x", true,
          "A\n#a\nB\n#b\nx" },
        { "#0\nA\n#a", W::linInsertOnLineNumber, Pos(1), P::lipInsertLineNumber, "", true, "#0\nA\nA\n#a" },
    };
    for (const auto& c : cases) {
        TLineInserter inserter;
        inserter.FInsertInfo.FInsertOperation = c.Where;
        inserter.FInsertInfo.FPosInfo = c.Line;
        SetContainsFilter(inserter.FInsertInfo.FLineFilter, "z");
        // Only the after-filtered-lines rows insert behind each matching line; every other row
        // inserts before it.
        inserter.FInsertInfo.FRelPos = c.Where == TLineInsertOperation::linInsertAfterFilteredLines
                                           ? TRelativePosition::repAfter
                                           : TRelativePosition::repBefore;
        TLineInsertPatternInfo& pattern = inserter.FInsertPatternInfo;
        pattern.FInsertPattern = c.What;
        pattern.FNewLineText = S(c.NewLines);
        pattern.FPosInfo = Pos(1);
        pattern.FPositionInfo = { Pos(2), Pos(2), TRelativePosition::repBetween };
        // CRLF breaks in these source lines do not carry over; the rows expect "v1\nv2" with the
        // target's LF.
        pattern.FLines = TLines(u"v1\r\nv2");
        TLines lines(S(c.Text));
        if (c.Filtered)
            HideHashLines(lines);
        inserter.Insert(lines);
        EXPECT_EQ(Restored(lines), S(c.Expected)) << c.Text << " -> " << c.Expected;
    }
}

// A range to copy that lies outside the text inserts nothing.
TEST(LineWorkers, InsertCopyOfMissingRange)
{
    TLineInserter inserter;
    inserter.FInsertInfo.FPosInfo = Pos(1);
    // The operation is left at its default, insert on a line number, so only the pattern changes
    // here.
    inserter.FInsertPatternInfo.FInsertPattern = TLineInsertPattern::lipInsertLineRangeNumbers;
    inserter.FInsertPatternInfo.FPositionInfo = { Pos(2), Pos(5), TRelativePosition::repBetween };
    TLines lines(u"a\nb");
    EXPECT_EQ(inserter.Insert(lines).ToString(), S("a\nb"));
}

// --- Replace ------------------------------------------------------------------

struct TReplaceCase {
    const char* Text;
    TLineReplaceOperation Target;
    TLineReplaceWithOperation With;
    const char* NewLines;
    bool Filtered;
    const char* Expected;
};

TEST(LineWorkers, Replace)
{
    using T = TLineReplaceOperation;
    using W = TLineReplaceWithOperation;
    const TReplaceCase cases[] = {
        { "a\nz1\nb\nz2", T::lroReplaceLinesByFilter, W::lrwReplaceWithNewLines, "", false, "a\nb" },
        { "a\nz1\nb\nz2\n", T::lroReplaceLinesByFilter, W::lrwReplaceWithNewLines, "x\ny", false,
          "a\nx\ny\nb\nx\ny\n" },
        { "a\nz1\nb\nz2", T::lroReplaceLinesByFilter, W::lrwReplaceWithNewLines, "x", false, "a\nx\nb\nx" },
        { "a\nb\nc", T::lroReplaceLineNumber, W::lrwReplaceWithNewLines, "x", false, "a\nx\nc" },
        { "a\nb\nc", T::lroReplaceLineNumber, W::lrwReplaceWithLineNumber, "", false, "a\na\nc" },
        { "a\nb\nc", T::lroReplaceLineRangeNumbers, W::lrwReplaceWithLineNumber, "", false, "a\nb\nc" },
        { "a\nb\nc", T::lroReplaceAllLines, W::lrwReplaceWithLineRangeNumbers, "", false, "b\nc" },
        { "a\nb\nc", T::lroReplaceAllLines, W::lrwReplaceWithLinesFromVariable, "", false, "v1\nv2" },
        { "a\r\nb", T::lroReplaceLineNumber, W::lrwReplaceWithNewLines, "x\ny", false, "a\r\nx\r\ny" },
        { "a", T::lroReplaceLineNumber, W::lrwReplaceWithNewLines, "x", false, "a" },
        // Under a filter the hidden lines of a replaced line follow the new lines.
        { "A\n#a\nB\n#b\nC", T::lroReplaceLineNumber, W::lrwReplaceWithNewLines, "x\ny", true, "A\n#a\nx\ny\n#b\nC" },
        { "A\n#a\nB\n#b\nC", T::lroReplaceLineNumber, W::lrwReplaceWithNewLines, "", true, "A\n#a\n#b\nC" },
        { "A\n#a\nB\n#b", T::lroReplaceAllLines, W::lrwReplaceWithNewLines, "x", true, "x\n#a\n#b" },
        { "A\n#a\nB\n#b", T::lroReplaceAllLines, W::lrwReplaceWithNewLines, "", true, "#a\n#b" },
    };
    for (const auto& c : cases) {
        TLineReplacer replacer;
        replacer.FReplaceInfo.FReplaceOperation = c.Target;
        replacer.FReplaceInfo.FPosInfo = Pos(2);
        replacer.FReplaceInfo.FPositionInfo = { Pos(2), Pos(9), TRelativePosition::repBetween };
        SetContainsFilter(replacer.FReplaceInfo.FLineFilter, "z");
        TLineReplaceWithInfo& with = replacer.FReplaceWithInfo;
        with.FReplaceWithOperation = c.With;
        with.FNewLineText = S(c.NewLines);
        with.FPosInfo = Pos(1);
        with.FPositionInfo = { Pos(2), Pos(2), TRelativePosition::repBetween };
        // FLines is assigned per row; only the variable rows read it.
        with.FLines = TLines(u"v1\r\nv2");
        TLines lines(S(c.Text));
        if (c.Filtered)
            HideHashLines(lines);
        replacer.Replace(lines);
        EXPECT_EQ(Restored(lines), S(c.Expected)) << c.Text << " -> " << c.Expected;
    }
}

// Every work area is replaced, from the last to the first; a range that is not
// valid replaces nothing, and does not stop the others.
TEST(LineWorkers, ReplaceWorkAreas)
{
    TLineReplacer replacer;
    TLineReplaceInfo& target = replacer.FReplaceInfo;
    // The replacement operation is left at its default, so FNewLineText "x" replaces each area.
    target.FReplaceOperation = TLineReplaceOperation::lroReplaceLineRangeText;
    target.FAreaInfo.FBeginInfo.FRestriction = TWorkAreaRestriction::warLineEquals;
    target.FAreaInfo.FBeginInfo.FValue = S("[");
    target.FAreaInfo.FEndInfo.FRestriction = TWorkAreaRestriction::warLineEquals;
    target.FAreaInfo.FEndInfo.FValue = S("]");
    target.FAreaInfo.FRepetition = TWorkAreaRepetition::warAll;
    replacer.FReplaceWithInfo.FNewLineText = S("x");
    // The first area "[" "]" holds only the bracket lines; both areas become one "x" each, and the
    // final break stays.
    TLines lines(u"[\n]\na\n[\nb\n]\n");
    EXPECT_EQ(replacer.Replace(lines).ToString(), S("x\na\nx\n"));

    // The last area's end moved behind the text ends at the last line.
    target.FAreaInfo.FEndInfo.FAdjustmentInfo.FVertDirection = TVertDirection::vdDown;
    target.FAreaInfo.FEndInfo.FAdjustmentInfo.FValue = 1;
    TLines moved(u"[\n]\na\n[\nb\n]");
    // The end of the first area moves down onto "a", so "a" is replaced too; the second area's end
    // moves past the last line.
    EXPECT_EQ(replacer.Replace(moved).ToString(), S("x\nx"));

    target.FReplaceOperation = TLineReplaceOperation::lroReplaceLineRangeNumbers;
    target.FPositionInfo = { Pos(2), Pos(9), TRelativePosition::repBetween };
    TLines partly(u"a\nb\nc");
    // Range 2..9 reaches past the three lines, so it is not a valid target and nothing changes.
    EXPECT_EQ(replacer.Replace(partly).ToString(), S("a\nb\nc"));

    const TLines three(u"a\nb\nc");
    target.FPositionInfo = { Pos(1), Pos(2), TRelativePosition::repBetween };
    EXPECT_EQ(target.GetTargets(three), (std::vector<TRange>{ { 0, 1 } }));
    target.FPositionInfo = { Pos(3), Pos(2), TRelativePosition::repBetween };
    // A range whose start comes after its end gives no target at all, rather than an empty range.
    EXPECT_TRUE(target.GetTargets(three).empty());
}

TEST(LineWorkers, NestedFiltersKeepEveryHiddenLine)
{
    // The outer filter hides the "#" lines and the inner one hides the "-" lines, so only A, B and
    // C stay visible under both.
    const QString text = S("A\n#1\n-x\n#2\nB\n-y\n#3\nC\n");
    TLineDeleter deleter;
    deleter.FDeleteInfo.FDeleteOperation = TLineDeleteOperation::ldoDeleteLineNumber;
    deleter.FDeleteInfo.FPosInfo = Pos(1);
    TLines lines(text);
    HideHashLines(lines);
    lines.AddFilter([](const QString& t) { return !t.startsWith(u'-'); });
    deleter.Delete(lines);
    // Popping only the inner filter shows that the "-" lines that A hid are visible again, in
    // order.
    lines.RemoveFilter();
    QStringList visible;
    for (const auto& line : lines.List())
        visible << line->Text();
    EXPECT_EQ(visible, (QStringList{ "-x", "B", "-y", "C" }));
    // Popping the outer filter as well brings back every "#" line, and the final break stays.
    EXPECT_EQ(Restored(lines), S("#1\n-x\n#2\nB\n-y\n#3\nC\n"));
}

} // namespace
} // namespace pyrax

namespace pyrax {
namespace {

// Random edits of visible lines under two nested filters: after each filter is
// removed no line that filter should hide is visible, and in the end every
// line that was not removed is there exactly once, the hidden ones in their
// original order, none glued to another.
TEST(LineWorkers, NestedFiltersRandomEdits)
{
    // A fixed seed makes every failing round reproducible from the round number in the message.
    std::mt19937 rng(11);
    // Lines ending in '#' are hidden by the outer filter and lines ending in '-' by the inner one,
    // so the inner filter only sees lines that the outer one already lets through.
    auto outer = [](const QString& t) { return !t.endsWith(u'#'); };
    auto inner = [](const QString& t) { return !t.endsWith(u'-'); };
    for (int round = 0; round < 1000; ++round) {
        const int count = std::uniform_int_distribution<int>(0, 12)(rng);
        QStringList original;
        QString text;
        for (int i = 0; i < count; ++i) {
            const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
            // Each text starts with its index, so every original line is unique; removeOne and
            // contains below depend on that, and "new", "r1" and "r2" cannot match an original
            // line.
            original << QString::number(i) + QLatin1StringView(kind == 0 ? "#" : kind == 1 ? "-" : "");
            text += original.back() + u'\n';
        }
        // Every fourth round drops the final break, so both endings are checked.
        const bool finalBreak = round % 4 != 0;
        if (!finalBreak)
            text.chop(1);
        TLines lines(text);
        lines.AddFilter(outer);
        lines.AddFilter(inner);
        QStringList visible;
        for (const auto& line : lines.List())
            visible << line->Text();
        // Draws from 0 up to the top value, at least 1, so positions include 0 and values one past
        // the visible lines, which reach invalid positions.
        const auto number = [&](int top) { return std::uniform_int_distribution<int>(0, std::max(top, 1))(rng); };

        QStringList removed;
        QStringList added;
        const int op = std::uniform_int_distribution<int>(0, 5)(rng);
        // k may reach the visible count plus one: invalid for delete and replace, but valid for
        // insert, where it stands for behind the last line.
        const int k = number(static_cast<int>(visible.size()) + 1);
        const int m = number(static_cast<int>(visible.size()) + 1);
        const bool valid = k >= 1 && k <= visible.size();
        switch (op) {
        case 0: {
            TLineDeleter deleter;
            deleter.FDeleteInfo.FPosInfo = Pos(k);
            deleter.Delete(lines);
            if (valid)
                removed << visible[k - 1];
            break;
        }
        // Move and swap add and remove no lines, so they leave removed and added empty, and only
        // the hidden-line checks below test them.
        case 1: {
            TLineMover mover;
            mover.FMoveInfo.FPosInfo = Pos(k);
            mover.FMoveInfo.FMoveOperation = TLineMoveOperation::lmoMoveLineRangeNumbers;
            mover.FMoveInfo.FPositionInfo = { Pos(k), Pos(number(3)), TRelativePosition::repBetween };
            if (round % 2 == 0)
                mover.FMoveInfo.FMoveOperation = TLineMoveOperation::lmoMoveLine;
            mover.FMoveToInfo.FPosInfo = Pos(m);
            mover.FMoveToInfo.FShiftValue = number(4) - 2;
            // The round number also picks the move target kind, giving 0, 1 or 2 as the
            // TLineMoveToOperation value.
            mover.FMoveToInfo.FMoveToOperation = static_cast<TLineMoveToOperation>(round % 3);
            mover.Move(lines);
            break;
        }
        case 2: {
            TLineSwapper swapper;
            swapper.FSwapInfo.FPosInfo = Pos(k);
            swapper.FSwapWithInfo.FPosInfo = Pos(m);
            swapper.FSwapWithInfo.FSwapWithOperation = TLineSwapWithOperation::lswwSwapWithLineRangeNumbers;
            swapper.FSwapWithInfo.FPositionInfo = { Pos(m), Pos(number(3)), TRelativePosition::repBetween };
            if (round % 2 == 0)
                swapper.FSwapWithInfo.FSwapWithOperation = TLineSwapWithOperation::lswwSwapWithLineNumber;
            swapper.Swap(lines);
            break;
        }
        case 3: {
            TLineInserter inserter;
            inserter.FInsertInfo.FPosInfo = Pos(k);
            inserter.FInsertPatternInfo.FNewLineText = S("new");
            inserter.Insert(lines);
            // Position 1 also counts on an empty list, because there the visible count plus one is
            // 1.
            if (k >= 1 && k <= visible.size() + 1)
                added << S("new");
            break;
        }
        case 4: {
            TLineReplacer replacer;
            replacer.FReplaceInfo.FPosInfo = Pos(k);
            replacer.FReplaceWithInfo.FNewLineText = S("r1\nr2");
            replacer.Replace(lines);
            if (valid) {
                removed << visible[k - 1];
                added << S("r1") << S("r2");
            }
            break;
        }
        // Extract removes every visible line but line k, and all of them when k names none, which
        // is why the loop below does not check k.
        default: {
            TLineExtractor extractor;
            extractor.FExtractInfo.FPosInfo = Pos(k);
            extractor.Extract(lines);
            for (int i = 0; i < visible.size(); ++i) {
                if (i != k - 1)
                    removed << visible[i];
            }
            break;
        }
        }

        // The inner filter comes off first; each line now visible must still pass the outer
        // filter, so no '#' line may have been revealed too early.
        lines.RemoveFilter();
        for (const auto& line : lines.List())
            ASSERT_TRUE(outer(line->Text())) << "round " << round << ": " << line->Text().toStdString();
        lines.RemoveFilter();
        // Restoring a filter gives the ends of runs the first visible line's
        // break; this test is about lines, not break kinds.
        const QString result = lines.ToString().replace(u"\r\n"_s, u"\n"_s);
        // The ending is checked only when lines remain; removing everything can leave a text with
        // no break to compare.
        if (!result.isEmpty() && count > 0) {
            ASSERT_EQ(result.endsWith(u'\n'), finalBreak)
                << "round " << round << " op " << op << ": " << text.toStdString() << " -> " << result.toStdString();
        }
        QStringList got = result.split(u'\n');
        // Splitting text that has a final break leaves an empty last piece, which is not a line.
        if (!got.isEmpty() && got.back().isEmpty())
            got.removeLast();

        QStringList expected = original;
        for (const QString& r : removed)
            expected.removeOne(r);
        expected += added;
        QStringList sortedGot = got;
        sortedGot.sort();
        expected.sort();
        // Sorted lists compare as multisets, so this checks each surviving line appears exactly
        // once, whatever its position; two lines glued together would show up as one unknown
        // entry.
        ASSERT_EQ(sortedGot, expected) << "round " << round << " op " << op << ": " << text.toStdString() << " -> "
                                       << result.toStdString();
        // Lines that both filters hid before the edit; none of them is a target, so all must
        // survive.
        QStringList hiddenBefore;
        for (const QString& t : original) {
            if (!visible.contains(t))
                hiddenBefore << t;
        }
        QStringList hiddenAfter;
        for (const QString& t : got) {
            if (hiddenBefore.contains(t))
                hiddenAfter << t;
        }
        // The hidden lines must come back in their original relative order, however the visible
        // lines were rearranged.
        ASSERT_EQ(hiddenAfter, hiddenBefore) << "round " << round << " op " << op;
    }
}

} // namespace
} // namespace pyrax
