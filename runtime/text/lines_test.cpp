/*
 * Unit tests for TLines and its string routines. The helpers turn texts and filters into expected
 * values: Visible snapshots the visible lines as (text, break) pairs, and CutSlowly is a
 * one-character-at-a-time reference cutter that the constructor is checked against on random
 * texts. The tests cover several areas: cutting and joining, line counts, filter layers that are
 * added, removed or deleted, deep and shallow copies, ranges and position lookups, and blank-line
 * routines. They also cover lines that outlive their TLines or die on other threads, and texts
 * large enough for huge pages. Each TEST builds its own TLines and shares no state with the
 * others.
 */
#include "runtime/text/lines.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace pyrax {
namespace {

using LB = TLineBreak;
using TExpectedLines = std::vector<std::pair<QString, LB>>;

QString S(const char16_t* text)
{
    // fromUtf16 without a length stops at the first NUL, so texts that contain NUL are built with
    // an explicit length instead.
    return QString::fromUtf16(text);
}

TExpectedLines Visible(const TLines& lines)
{
    // Only visible lines are listed; hidden lines never appear here, so comparisons see exactly
    // what a filter left.
    TExpectedLines result;
    for (qsizetype i = 0; i < lines.GetCount(); ++i)
        result.emplace_back(lines.GetLine(i)->Text(), lines.GetLine(i)->LineBreak());
    return result;
}

auto Accepting(std::initializer_list<const char*> texts)
{
    // The accepted texts are captured by value, so the returned filter stays valid after this call
    // returns; a line passes only on an exact, whole-text match.
    QStringList accepted;
    for (const char* t : texts)
        accepted << QString::fromLatin1(t);
    return [accepted](const QString& text) { return accepted.contains(text); };
}

TEST(Lines, Cutting)
{
    const struct {
        QString Text;
        TExpectedLines Expected;
    } cases[] = {
        { S(u""), {} },
        { S(u"abc"), { { "abc", LB::lbrNone } } },
        { S(u"abc\r\n"), { { "abc", LB::lbr1310 } } },
        { S(u"\n\n"), { { "", LB::lbr10 }, { "", LB::lbr10 } } },
        { S(u"\r"), { { "", LB::lbr13 } } },
        { S(u"\r\r\n"), { { "", LB::lbr13 }, { "", LB::lbr1310 } } },
        { S(u"a\r\nb\rc\nd"), { { "a", LB::lbr1310 }, { "b", LB::lbr13 }, { "c", LB::lbr10 }, { "d", LB::lbrNone } } },
        { QString::fromUtf16(u"a\0b", 3), { { "a", LB::lbrNone }, { "b", LB::lbrNone } } },
        { QString::fromUtf16(u"a\0\n", 3), { { "a", LB::lbrNone }, { "", LB::lbr10 } } },
    };
    // Each case checks three things: the cut, that joining restores the text minus its NULs (a NUL
    // ends a line with lbrNone and adds nothing back), and that the member CountLines equals the
    // number of lines.
    for (const auto& c : cases) {
        const TLines lines(c.Text);
        // The size is streamed instead of the text, since the texts hold control characters.
        EXPECT_EQ(Visible(lines), c.Expected) << c.Text.size();
        QString withoutNul = c.Text;
        withoutNul.remove(QChar(0));
        EXPECT_EQ(lines.ToString(), withoutNul);
        EXPECT_EQ(lines.CountLines(), static_cast<qsizetype>(c.Expected.size()));
    }
}

TEST(Lines, CountLinesOfAText)
{
    const struct {
        const char16_t* Text;
        qsizetype Expected;
    } cases[] = {
        { u"", 0 },
        { u"abc", 1 },
        { u"a\r\nb", 2 },
        // Every break counts once, plus one for a last line without break:
        // "a" CR LF therefore has one line.
        { u"a\r\n", 1 },
        { u"\n\n", 2 },
        { u"\r\r\n", 2 },
        { u"a\rb\nc", 3 },
        { u"a\n\rb", 3 },
    };
    // For "a\n\rb", LF and CR each count once because LF CR is not a pair, and "b" adds one for a
    // last line without break: 3.
    for (const auto& c : cases)
        EXPECT_EQ(TLines::CountLines(S(c.Text)), c.Expected) << S(c.Text).toStdString();
}

TEST(Lines, LineForms)
{
    // lbrAuto is written as CR LF, here and in GetTextIncludingLbType.
    TLine line(QStringLiteral("x"), LB::lbrAuto);
    EXPECT_EQ(line.ToString(), QStringLiteral("x\r\n"));
    const struct {
        LB Break;
        const char16_t* Expected;
    } cases[] = { { LB::lbrAuto, u"x§§lbr1310§§" },
                  { LB::lbr1310, u"x§§lbr1310§§" },
                  { LB::lbr13, u"x§§lbr13§§" },
                  { LB::lbr10, u"x§§lbr10§§" },
                  { LB::lbrNone, u"x" } };
    for (const auto& c : cases) {
        line.SetLineBreak(c.Break);
        EXPECT_EQ(line.GetTextIncludingLbType(), S(c.Expected));
    }
    // An empty layer is added so that Clear has a layer to free.
    line.FilteredLines().emplace_back();
    line.Clear();
    EXPECT_EQ(line.Text(), QString());
    EXPECT_EQ(line.LineBreak(), LB::lbrAuto);
    EXPECT_TRUE(line.FilteredLines().empty());
}

struct TFilterCase {
    const char* Name;
    QString Text;
    std::function<bool(const QString&)> Filter;
    QString Filtered; // ToString while the filter is active
    QString Restored; // ToString after RemoveFilter
};

TEST(Lines, AddAndRemoveFilter)
{
    // In "hidden runs keep their breaks", b sits behind a and d behind c, so the filtered text is
    // a's LF and c's CR. In "lines before the first visible line", x and y go into the head line's
    // layer and b goes behind a.
    const TFilterCase cases[] = {
        { "accepts no line", S(u"a\r\nb\nc"), [](const QString&) { return false; }, S(u""), S(u"a\r\nb\nc") },
        // A filter that edits nothing gives every line its own break back.
        { "accepts every line: mixed breaks kept", S(u"a\r\nb\nc\rd"), [](const QString&) { return true; },
          S(u"a\r\nb\nc\rd"), S(u"a\r\nb\nc\rd") },
        { "accepts every line, final break kept", S(u"a\nb\r\n"), [](const QString&) { return true; }, S(u"a\nb\r\n"),
          S(u"a\nb\r\n") },
        { "hidden runs keep their breaks", S(u"a\nb\r\nc\rd"), Accepting({ "a", "c" }), S(u"a\nc\r"),
          S(u"a\nb\r\nc\rd") },
        { "lines before the first visible line", S(u"x\r\ny\r\na\r\nb"), Accepting({ "a" }), S(u"a\r\n"),
          S(u"x\r\ny\r\na\r\nb") },
        { "uniform breaks restore exactly", S(u"1\r\n2\r\n3\r\n4\r\n"), Accepting({ "2", "3" }), S(u"2\r\n3\r\n"),
          S(u"1\r\n2\r\n3\r\n4\r\n") },
        { "empty text", S(u""), [](const QString&) { return true; }, S(u""), S(u"") },
    };
    for (const TFilterCase& c : cases) {
        TLines lines(c.Text);
        lines.AddFilter(c.Filter);
        EXPECT_EQ(lines.ToString(), c.Filtered) << c.Name;
        lines.RemoveFilter();
        EXPECT_EQ(lines.ToString(), c.Restored) << c.Name;
        // Removing the only filter must leave no empty layer behind, on the head line or on any
        // visible line.
        EXPECT_TRUE(lines.HeadLine().FilteredLines().empty()) << c.Name;
        for (qsizetype i = 0; i < lines.GetCount(); ++i)
            EXPECT_TRUE(lines.GetLine(i)->FilteredLines().empty()) << c.Name;
    }
}

QString NumberedText(int count, const QString& lineBreak, bool finalBreak)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("l%1").arg(i);
        if (i + 1 < count || finalBreak)
            text += lineBreak;
    }
    return text;
}

bool NumberDivisibleBy(const QString& line, int d)
{
    // The leading 'l' is dropped before parsing, so "l12" gives 12.
    return line.mid(1).toInt() % d == 0;
}

TEST(Lines, NestedFiltersRemovedInReverseOrderRestoreTheText)
{
    // Every combination of CR LF or LF, with and without a final break, must come back unchanged
    // after the filters are removed newest first.
    for (const bool finalBreak : { true, false }) {
        for (const char* lb : { "\r\n", "\n" }) {
            const QString text = NumberedText(13, QString::fromLatin1(lb), finalBreak);
            TLines lines(text);
            // With 13 lines, the first filter leaves l0, l2, ..., l12 (7 lines). The second leaves
            // l0, l4, l8, l12. The third accepts only l9, which is already hidden, so nothing
            // stays visible.
            lines.AddFilter([](const QString& l) { return NumberDivisibleBy(l, 2); });
            lines.AddFilter([](const QString& l) { return NumberDivisibleBy(l, 4); });
            lines.AddFilter([](const QString& l) { return l == QStringLiteral("l9"); });
            EXPECT_EQ(lines.GetCount(), 0);
            // The head line holds one layer per filter, and all 13 lines are counted through it
            // recursively.
            EXPECT_EQ(lines.HeadLine().FilteredLines().size(), 3u);
            EXPECT_EQ(lines.HeadLine().GetFilteredLinesCount(), 13);
            lines.RemoveFilter();
            EXPECT_EQ(Visible(lines).size(), 4u); // l0, l4, l8, l12
            EXPECT_EQ(lines.GetLine(1)->Text(), QStringLiteral("l4"));
            // l5 was hidden by the first filter and l6 by the second; l7 counts through l6's own
            // layer, giving 3.
            EXPECT_EQ(lines.GetLine(1)->GetFilteredLinesCount(), 3); // l5, l6 (l7 behind l6)
            lines.RemoveFilter();
            EXPECT_EQ(lines.GetCount(), 7);
            lines.RemoveFilter();
            EXPECT_EQ(lines.ToString(), text) << finalBreak << lb;
        }
    }
}

TEST(Lines, NestedFiltersRestoreTheOrderOfLinesWithMixedBreaks)
{
    // The first filter hides b behind a. The second keeps c (CR) and f (no break), so lines with
    // four different breaks get restored through two layers.
    const QString text = S(u"a\r\nb\nc\rd\r\ne\nf");
    TLines lines(text);
    lines.AddFilter([](const QString& l) { return l != QStringLiteral("b"); });
    lines.AddFilter([](const QString& l) { return l == QStringLiteral("c") || l == QStringLiteral("f"); });
    EXPECT_EQ(Visible(lines), (TExpectedLines{ { "c", LB::lbr13 }, { "f", LB::lbrNone } }));
    lines.RemoveFilter();
    lines.RemoveFilter();
    QStringList order;
    for (const auto& [t, lb] : Visible(lines))
        order << t;
    EXPECT_EQ(order.join(QString()), QStringLiteral("abcdef"));
    // f was the last line without a break and stays so after both removals.
    EXPECT_EQ(lines.GetLine(5)->LineBreak(), LB::lbrNone);
}

TEST(Lines, EditsWhileFilteredSurviveRemoval)
{
    TLines lines(S(u"keep 1\r\ndrop\r\nkeep 2\r\n"));
    lines.AddFilter([](const QString& l) { return l.startsWith(QStringLiteral("keep")); });
    // Index 1 is "keep 2", since "drop" is hidden behind "keep 1".
    lines.GetLine(1)->SetText(QStringLiteral("KEPT 2"));
    lines.TakeLine(0); // the worker that removes a line hands its followers on first
    // The taken line is discarded at once, which frees it together with "drop" in its layer.
    lines.RemoveFilter();
    // "drop" was hidden behind the removed line and went with it.
    EXPECT_EQ(lines.ToString(), S(u"KEPT 2\r\n"));

    TLines other(S(u"keep 1\r\ndrop\r\nkeep 2"));
    other.AddFilter([](const QString& l) { return l.startsWith(QStringLiteral("keep")); });
    auto first = other.TakeLine(0);
    // While a filter is active the head line has a layer, so "drop" moves into it and is put back
    // before the first visible line.
    other.HeadLine().AddFilteredLines(*first);
    // As a line worker does: the old last line gets a break, the new last none.
    other.GetLine(0)->SetLineBreak(LB::lbr1310);
    other.InsertLine(1, MakeLine(QStringLiteral("new"), LB::lbrNone));
    other.RemoveFilter();
    EXPECT_EQ(other.ToString(), S(u"drop\r\nkeep 2\r\nnew"));
}

TEST(Lines, ARunLeftWithoutABreakGetsTheFirstLinesBreak)
{
    // An operation removed the break of a line that ends a run: it is not
    // glued to the next run.
    TLines joined(S(u"a\r\nb\nc\n"));
    // A filter that accepts every line adds a layer that hides nothing, so RemoveFilter has only
    // the breaks to settle.
    joined.AddFilter([](const QString&) { return true; });
    joined.GetLine(1)->SetLineBreak(LB::lbrNone);
    // b was left with lbrNone; it gets a's CR LF, while c keeps its own LF.
    joined.RemoveFilter();
    EXPECT_EQ(joined.ToString(), S(u"a\r\nb\r\nc\n"));
}

TEST(Lines, RemovingWithoutAnActiveFilterChangesNothing)
{
    const QString text = S(u"a\nb\r\nc");
    TLines lines(text);
    // Both calls come before any filter exists and must leave the text as it is.
    lines.RemoveFilter();
    lines.DeleteFilteredLines();
    EXPECT_EQ(lines.ToString(), text);
    lines.AddFilter(Accepting({ "b" }));
    EXPECT_EQ(lines.FilterCount(), 1);
    lines.RemoveFilter();
    EXPECT_EQ(lines.FilterCount(), 0);
    // The second removal finds FilterCount zero and does nothing.
    lines.RemoveFilter();
    EXPECT_EQ(lines.ToString(), text);
}

TEST(Lines, DeleteFilteredLines)
{
    // a and b stay visible; x is hidden behind a and y behind b.
    TLines lines(S(u"a\nx\r\nb\r\ny"));
    lines.AddFilter(Accepting({ "a", "b" }));
    // Deleting gives every visible line a's LF, so b's CR LF becomes LF, and x and y are freed.
    lines.DeleteFilteredLines();
    // The last visible line had no break: the text now ends with the first line's.
    EXPECT_EQ(lines.ToString(), S(u"a\nb\n"));
    EXPECT_TRUE(lines.HeadLine().FilteredLines().empty());

    // x and y lie in the head line's layer and are freed. a, the first visible line, keeps its
    // lbrNone.
    TLines hidden(S(u"x\ny\na"));
    hidden.AddFilter(Accepting({ "a" }));
    hidden.DeleteFilteredLines();
    EXPECT_EQ(hidden.ToString(), S(u"a"));
}

TEST(Lines, DestroyingWithLayersAppliedFreesTheHiddenLines)
{
    // Run under a leak checker: the hidden lines of every layer belong to the
    // TLines and go with it.
    for (int round = 0; round < 3; ++round) {
        auto lines = std::make_unique<TLines>(NumberedText(50, QStringLiteral("\n"), false));
        lines->AddFilter([](const QString& l) { return NumberDivisibleBy(l, 2); });
        lines->AddFilter([](const QString& l) { return NumberDivisibleBy(l, 6); });
        if (round == 1)
            lines->AddFilter([](const QString&) { return false; });
        if (round == 0) {
            // The moved-into TLines is destroyed at the end of this block, and reset below then
            // destroys the moved-from one.
            TLines moved(std::move(*lines));
            EXPECT_EQ(moved.FilterCount(), 2);
        }
        if (round == 2) {
            lines->Clear();
            EXPECT_EQ(lines->ToString(), QString());
            EXPECT_TRUE(lines->HeadLine().FilteredLines().empty());
        }
        lines.reset();
    }
}

TEST(Lines, CopiesAreDeep)
{
    // b and c end up behind a in one layer, giving the hidden count of 2 checked next.
    TLines lines(S(u"a\r\nb\r\nc\r\n"));
    lines.AddFilter(Accepting({ "a" }));
    TLine copy;
    copy.Assign(*lines.GetLine(0));
    EXPECT_EQ(copy.GetFilteredLinesCount(), 2);
    // The copy's hidden line is changed; the original's first hidden line must still read "b".
    copy.FilteredLines().back().front()->SetText(QStringLiteral("changed"));
    EXPECT_EQ(lines.GetLine(0)->FilteredLines().back().front()->Text(), QStringLiteral("b"));

    TLine shape;
    // Only the layer structure is copied: one layer, no lines.
    shape.AssignFilteredListOnly(*lines.GetLine(0));
    EXPECT_EQ(shape.FilteredLines().size(), 1u);
    EXPECT_EQ(shape.GetFilteredLinesCount(), 0);

    TLines simple;
    // Only visible lines are copied; the empty head line adds nothing, so the hidden b and c are
    // not part of the result.
    simple.SimpleCopyFromList(lines);
    EXPECT_EQ(simple.ToString(), S(u"a\r\n"));
    EXPECT_TRUE(simple.GetLine(0)->FilteredLines().empty());

    // A line without layers takes no hidden lines; one with a layer takes them all.
    TLine bare;
    bare.AddFilteredLines(*lines.GetLine(0));
    EXPECT_EQ(lines.GetLine(0)->GetFilteredLinesCount(), 2);
    shape.AddFilteredLines(*lines.GetLine(0));
    EXPECT_EQ(shape.GetFilteredLinesCount(), 2);
    EXPECT_EQ(lines.GetLine(0)->GetFilteredLinesCount(), 0);
}

TEST(Lines, Ranges)
{
    TLines lines(S(u"0\n1\n2\n3\n4\n"));
    // Index 5 is not a visible index of five lines, so nothing is removed; the same holds for -1
    // below.
    EXPECT_TRUE(lines.DeleteRange(MakeRange(1, 5)).empty());
    EXPECT_TRUE(lines.DeleteRange(MakeRange(-1, 2)).empty());
    EXPECT_EQ(lines.GetCount(), 5);
    TLineList removed = lines.DeleteRange(MakeRange(3, 1));
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed.front()->Text(), QStringLiteral("1"));
    EXPECT_EQ(lines.ToString(), S(u"0\n4\n"));

    TLines five(S(u"0\n1\n2\n3\n4"));
    EXPECT_TRUE(five.GetLineRangeAsArray(MakeRange(3, 5)).empty());
    EXPECT_TRUE(five.GetLineRangeAsArray(MakeRange(-1, 2)).empty());
    // Unlike DeleteRange, reading a range requires Start <= Stop, so 3..2 gives nothing.
    EXPECT_TRUE(five.GetLineRangeAsArray(MakeRange(3, 2)).empty());
    const TLineArray refs = five.GetLineRangeAsArray(MakeRange(1, 2));
    ASSERT_EQ(refs.size(), 2u);
    // The references point at the very line objects, while the copies below are new objects.
    EXPECT_EQ(refs[0], five.GetLine(1));
    const TLineList copies = five.GetLineRangeCopyAsArray(MakeRange(3, 4));
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0].get(), five.GetLine(3));
    EXPECT_EQ(LineListToString(copies), S(u"3\n4"));
    EXPECT_EQ(LineListToString(TLines::GetLineArrayCopy(refs)), S(u"1\n2\n"));

    EXPECT_EQ(five.GetLineRangeAsStr(MakeRange(-2, 1)), S(u"0\n1\n"));
    EXPECT_EQ(five.GetLineRangeAsStr(MakeRange(3, 9)), S(u"3\n4"));
    EXPECT_EQ(five.GetLineRangeAsStr(MakeRange(2, 1)), QString());
    // The static DeleteRange accepts the reversed range 2..0 and removes all three lines. 0..3
    // names a line beyond the text and leaves it unchanged.
    EXPECT_EQ(TLines::DeleteRange(S(u"0\n1\n2"), MakeRange(2, 0)), QString());
    EXPECT_EQ(TLines::DeleteRange(S(u"0\n1\n2"), MakeRange(0, 3)), S(u"0\n1\n2"));
}

TEST(Lines, StrPosToLineNo)
{
    const TLines lines(S(u"ab\r\nc\nde"));
    const struct {
        qsizetype Position;
        qsizetype Expected;
    } cases[] = { { 1, 0 }, { 3, 0 }, { 4, 0 }, { 5, 1 }, { 6, 1 }, { 7, 2 }, { 8, 2 }, { 99, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ(lines.StrPosToLineNo(c.Position), c.Expected) << c.Position;
    EXPECT_EQ(TLines().StrPosToLineNo(1), -1);
}

TEST(Lines, BlankLineRoutines)
{
    using O = TOccurrenceType;
    // The lines are a, blank (CR LF), b, blank (LF), blank (CR LF), c. That is six lines, three of
    // them blank.
    const QString text = S(u"a\r\n\r\nb\r\n\n\r\nc");
    const struct {
        TOccurenceInfo Occurrence;
        const char16_t* Expected;
    } one[] = {
        { { O::octIndexFromStart, 0 }, u"a\r\nb\r\n\n\r\nc" },
        { { O::octIndexFromStart, 2 }, u"a\r\n\r\nb\r\n\nc" },
        { { O::octIndexFromEnd, 0 }, u"a\r\n\r\nb\r\n\nc" },
        { { O::octIndexFromEnd, 2 }, u"a\r\nb\r\n\n\r\nc" },
        { { O::octIndexFromStart, 3 }, u"a\r\n\r\nb\r\n\n\r\nc" }, // too few blank lines
        { { O::octIndexFromStart, -1 }, u"a\r\n\r\nb\r\n\n\r\nc" },
        { { O::octIndexFromStart, 6 }, u"a\r\n\r\nb\r\n\n\r\nc" },
        { { O::octAll, 0 }, u"a\r\n\r\nb\r\n\n\r\nc" },
    };
    // Index 0 from the end is the last blank line, the same as index 2 from the start. Index 3
    // exceeds the three blank lines, and 6 is not below the six lines, so both leave the text
    // unchanged.
    for (const auto& c : one)
        EXPECT_EQ(TLines::DeleteBlankLine(text, c.Occurrence), S(c.Expected)) << c.Occurrence.FOcrIndex;

    // The last blank lines of each run stay.
    EXPECT_EQ(TLines::DeleteBlankLines(text, 1), S(u"a\r\n\r\nb\r\n\r\nc"));
    EXPECT_EQ(TLines::DeleteBlankLines(text, 0), S(u"a\r\nb\r\nc"));
    EXPECT_EQ(TLines::DeleteBlankLines(text, 5), text);

    const QString padded = S(u"\n\r\nx\r\n\r\n\n");
    // The padding is two blank lines before x and two after; x keeps its own CR LF break.
    EXPECT_EQ(TLines::DeleteSurroundingBlankLines(padded, TTrimType::trtBoth), S(u"x\r\n"));
    EXPECT_EQ(TLines::DeleteSurroundingBlankLines(padded, TTrimType::trtBegin), S(u"x\r\n\r\n\n"));
    EXPECT_EQ(TLines::DeleteSurroundingBlankLines(padded, TTrimType::trtEnd), S(u"\n\r\nx\r\n"));
    EXPECT_EQ(TLines::DeleteSurroundingBlankLines(S(u"\n\n"), TTrimType::trtBoth), QString());
}

TEST(Lines, WholeTextRoutines)
{
    // The NUL is removed too, like the breaks, giving "abcde".
    EXPECT_EQ(TLines::DeleteLineBreaks(QString::fromUtf16(u"a\r\nb\rc\nd\0e", 10)), S(u"abcde"));

    EXPECT_EQ(TLines::GetLimitedLineRange(S(u"a\nb\r\nc"), 2), S(u"a\nb\r\n"));
    EXPECT_EQ(TLines::GetLimitedLineRange(S(u"a\nb\r\nc"), 3), S(u"a\nb\r\nc"));
    EXPECT_EQ(TLines::GetLimitedLineRange(S(u"a\nb\n"), 2), S(u"a\nb\n"));
    // A limit of zero gives the empty text.
    EXPECT_EQ(TLines::GetLimitedLineRange(S(u"a\nb"), 0), QString());

    const TLineNumberList lengths = TLines::GetLineNumberList(S(u"ab\r\nc\n\nxyz"));
    // The running sums are 4, 6, 7 and 10. The zero-based position 4 is the first whose sum
    // exceeds it at entry 1, and position 10 exceeds none, so the result is -1.
    EXPECT_EQ(lengths.Items(), (std::vector<std::int32_t>{ 4, 2, 1, 3 }));
    EXPECT_EQ(lengths.GetLineFromPos(0), 0);
    EXPECT_EQ(lengths.GetLineFromPos(3), 0);
    EXPECT_EQ(lengths.GetLineFromPos(4), 1);
    EXPECT_EQ(lengths.GetLineFromPos(9), 3);
    EXPECT_EQ(lengths.GetLineFromPos(10), -1);

    TLineNumberList numbers;
    // Both ends are included; a reversed range gives an empty list.
    numbers.AssignRange(MakeRange(3, 5));
    EXPECT_EQ(numbers.Items(), (std::vector<std::int32_t>{ 3, 4, 5 }));
    numbers.AssignRange(MakeRange(5, 3));
    EXPECT_EQ(numbers.Count(), 0);
    numbers.AssignList(lengths);
    EXPECT_EQ(numbers.Items(), lengths.Items());
}

// Cuts `text` one character at a time, as the rules say.
TExpectedLines CutSlowly(const QString& text)
{
    TExpectedLines result;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // CR LF must be tested before a lone CR, and ++i skips its LF.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            result.emplace_back(current, LB::lbr1310);
            ++i;
        } else if (c == u'\r') {
            result.emplace_back(current, LB::lbr13);
        } else if (c == u'\n') {
            result.emplace_back(current, LB::lbr10);
        } else if (c == QChar(0)) {
            // A NUL ends the line with lbrNone, and the character itself is dropped.
            result.emplace_back(current, LB::lbrNone);
        } else {
            current += c;
            // Ordinary characters skip the clear below.
            continue;
        }
        current.clear();
    }
    // An empty rest adds no line, so "abc\n" gives one line.
    if (!current.isEmpty())
        result.emplace_back(current, LB::lbrNone);
    return result;
}

TEST(Lines, CuttingFindsEveryBreakWhereverItStands)
{
    // Breaks at every place of a text, also a CR LF split between two blocks
    // of characters that are scanned together, and a text that ends in them.
    std::mt19937 random(31);
    const char16_t alphabet[] = { u'a', u'b', u'\r', u'\n', 0, u'\t', 0x00E4, 0x2028 };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = static_cast<int>(random() % 41);
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[random() % (round % 3 == 0 ? 8 : 4)]);
        const TLines lines(text);
        ASSERT_EQ(Visible(lines), CutSlowly(text)) << round;
        QString withoutNul = text;
        withoutNul.remove(QChar(0));
        ASSERT_EQ(lines.ToString(), withoutNul) << round;
        // The QStringView constructor cuts from its own copy and must agree with the QString one.
        const TLines copied{ QStringView(text) };
        ASSERT_EQ(Visible(copied), Visible(lines)) << round;
        const qsizetype limit = static_cast<qsizetype>(random() % 6);
        const QString firstLines = TLines::GetLimitedLineRange(text, limit);
        // Up to five lines are taken; a text with no more lines than that must come back whole,
        // otherwise the first lines joined.
        if (lines.GetCount() <= limit) {
            ASSERT_EQ(firstLines, text) << round;
        } else {
            QString expected;
            for (qsizetype i = 0; i < limit; ++i)
                expected += lines.GetLine(i)->ToString();
            ASSERT_EQ(firstLines, expected) << round;
        }
    }
}

TEST(Lines, LineCountsAndLimitedRangesOfLargeTexts)
{
    // Every break kind at every place of blocks of eight units, against the
    // count one unit at a time.
    std::mt19937 random(5);
    const char16_t alphabet[] = { u'a', u'\r', u'\n', u'b', 0, 0x00E4 };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        for (int i = static_cast<int>(random() % 40); i > 0; --i)
            text += QChar(alphabet[random() % 6]);
        qsizetype expected = 0;
        // Every LF counts, and so does a CR not followed by LF. For "a\r\nb" that gives 1, plus
        // one for the last line "b" without break: 2.
        for (qsizetype i = 0; i < text.size(); ++i)
            expected += text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
        if (!text.isEmpty() && text.back() != u'\r' && text.back() != u'\n')
            ++expected;
        ASSERT_EQ(TLines::CountLines(text), expected) << round;
    }

    // A text within the limit comes back as itself, without a copy.
    QString text;
    for (int line = 0; line < 1000; ++line)
        text += QStringLiteral("Zeile %1\r\n").arg(line);
    const QString whole = TLines::GetLimitedLineRange(text, 1000);
    // A text with exactly 1000 lines is returned as the same data, not a copy.
    EXPECT_EQ(whole.constData(), text.constData());
    const QString cut = TLines::GetLimitedLineRange(text, 999);
    EXPECT_EQ(cut, text.left(text.size() - QStringLiteral("Zeile 999\r\n").size()));
    EXPECT_EQ(TLines::GetLimitedLineRange(QStringView(text), 1000), text);
}

TEST(Lines, ATextWhoseLinesGetShorterIsCutWhole)
{
    // The storage is sized by the start of the text; here the start has one
    // long line and the rest many short ones, so more storage follows.
    QString text(50000, u'a');
    text += u'\n';
    // Each seventh piece is a lone CR, an empty line with lbr13; the others are "b" plus a digit
    // and LF.
    for (int i = 0; i < 30000; ++i)
        text += (i % 7 == 0) ? QStringLiteral("\r") : QStringLiteral("b%1\n").arg(i % 10);
    TLines lines(text);
    EXPECT_EQ(Visible(lines), CutSlowly(text));
    EXPECT_EQ(lines.ToString(), text);
    // Lines of length 2, the "bN" lines, are hidden; the long line and the empty lines stay
    // visible.
    lines.AddFilter([](const QString& line) { return line.size() != 2; });
    TLinePtr first = lines.TakeLine(0); // hides lines of later storage
    lines.RemoveFilter();
    // The taken line counts itself and the lines hidden behind it; added to the remaining lines,
    // this must give every line of the cut.
    EXPECT_EQ(first->GetFilteredLinesCount() + lines.GetCount() + 1, CutSlowly(text).size());
    // The first three lines are the long line with its LF, the empty CR line (piece 0) and "b1\n"
    // (piece 1).
    EXPECT_EQ(TLines::GetLimitedLineRange(text, 3), text.left(50001) + QStringLiteral("\rb1\n"));
}

TEST(Lines, ALineOutlivesTheLinesItWasCutWith)
{
    TLinePtr kept;
    TLinePtr hiding;
    {
        TLines lines(S(u"one\ntwo\nthree\nfour\n"));
        lines.AddFilter(Accepting({ "one", "three" }));
        // "three" is taken first, so that index 0 still names "one".
        kept = lines.TakeLine(1);   // "three", hiding "four"
        hiding = lines.TakeLine(0); // "one", hiding "two"
    }
    EXPECT_EQ(kept->Text(), S(u"three"));
    EXPECT_EQ(kept->FilteredLines().back().front()->Text(), S(u"four"));
    // Changing the text gives this line a buffer of its own, while "two" keeps reading the shared
    // one.
    kept->Text() += S(u"!");
    EXPECT_EQ(kept->ToString(), S(u"three!\n"));
    kept.reset();
    // The line "three" is freed, but "one" and "two" must still be readable; their block lives on
    // until its last line goes.
    EXPECT_EQ(hiding->FilteredLines().back().front()->ToString(), S(u"two\n"));
    hiding.reset();
}

TEST(Lines, LinesOfOneCutMayDieOnDifferentThreads)
{
    // Lines of one cut spread over several TLines, each freed on its own
    // thread while the first still holds lines of the same cut.
    QString text;
    for (int i = 0; i < 4000; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    for (int round = 0; round < 20; ++round) {
        auto source = std::make_unique<TLines>(text);
        // Lines ending in 7 are hidden, so the 4000 lines leave 3600 visible.
        source->AddFilter([](const QString& line) { return !line.endsWith(u'7'); });
        std::vector<TLines> parts(4);
        // i starts at 3599 and steps by 2, so only parts 1 and 3 get lines. InsertLine at 0 keeps
        // each part in text order.
        for (qsizetype i = source->GetCount() - 1; i >= 0; i -= 2)
            parts[static_cast<std::size_t>(i % 4)].InsertLine(0, source->TakeLine(i));
        std::vector<std::thread> threads;
        std::vector<QString> joined(parts.size());
        for (std::size_t p = 0; p < parts.size(); ++p) {
            threads.emplace_back([&, p] {
                // The part is moved into a local, so its lines are freed on this thread while the
                // main thread frees the source.
                TLines mine = std::move(parts[p]);
                joined[p] = mine.ToString();
            });
        }
        const QString rest = source->ToString();
        source.reset();
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_FALSE(rest.isEmpty());
        for (const QString& part : joined)
            EXPECT_TRUE(part.isEmpty() || part.startsWith(QStringLiteral("line "))) << round;
    }
}

TEST(Lines, LargeTextsCutAndJoinWhole)
{
    // Large enough for the line list, the lines and the joined text to lie
    // on huge pages; the joined text is an ordinary string afterwards.
    QString text;
    text.reserve(6000000);
    for (int i = 0; text.size() < 5900000; ++i)
        text += (i % 5 == 0) ? QStringLiteral("\n") : QStringLiteral("x%1\r\n").arg(i);
    TLines lines(text);
    EXPECT_EQ(lines.GetCount(), TLines::CountLines(text));
    EXPECT_EQ(TLines(QStringView(text)).ToString(), text); // cut from its own copy
    QString joined = lines.ToString();
    EXPECT_EQ(joined, text);
    // The joined text must be NUL-terminated at its size like any QString.
    EXPECT_EQ(joined.utf16()[joined.size()], 0);
    const QString unchanged = joined;
    joined.append(QStringLiteral("end"));
    joined.prepend(QStringLiteral("start"));
    // Replacing one character by one keeps the size, so the growth is "start" plus "end": 8.
    joined.replace(5, 1, QStringLiteral("\n"));
    EXPECT_EQ(joined.size(), text.size() + 8);
    // The copy made before the edits still holds the joined text unchanged.
    EXPECT_EQ(unchanged, text);
    joined.squeeze();
    EXPECT_TRUE(joined.endsWith(QStringLiteral("end")));
    lines.GetLine(1)->SetText(QStringLiteral("changed"));
    EXPECT_EQ(lines.GetLine(1)->Text(), QStringLiteral("changed"));
    // Piece 0 is a lone LF, so the text starts "\nx".
    EXPECT_EQ(text.left(2), QStringLiteral("\nx"));
}

TEST(Lines, CuttingALargeTextKeepsItWhole)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text +=
            QStringLiteral("line %1 with some words").arg(i) + (i % 3 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    const TLines lines(text);
    EXPECT_EQ(lines.GetCount(), 20000);
    EXPECT_EQ(lines.ToString(), text);
    EXPECT_EQ(TLines::CountLines(text), 20000);
}

} // namespace
} // namespace pyrax
