/*
 * Checks the sequence, line-list and random-list types with table-driven GoogleTest cases.
 * MakeSequence and Values build a number or letter sequence and read its first values under the
 * all-empty key, which is always the common key. Column and Uses do the same for a three-line
 * list. Each helper takes its object by value, so a case's object is never changed by reading it.
 * The random list is tested both with Qt's generator, checking only which values come out, and
 * with injected functions that fix the order and record the bounds requested.
 */
#include "runtime/text/sequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace pyrax {
namespace {

// The start goes through SetStartValue, so width and first value come from the text just as the
// user would type it.
TSequenceInfo MakeSequence(const QString& start, std::int32_t increment,
                           TSequenceFormat format = TSequenceFormat::seqNumber)
{
    TSequenceInfo seq;
    seq.FNumberingInfo.SetStartValue(start);
    seq.FIncrement = increment;
    seq.FSequenceFormat = format;
    return seq;
}

// The first `count` values of the sequence under the empty key.
QStringList Values(TSequenceInfo seq, int count)
{
    QStringList values;
    // Each value is read before advancing, so the first entry is FMinValue.
    for (int i = 0; i < count; ++i) {
        values << seq.GetSequenceValue({}, {}, {});
        seq.AdvanceSequence({}, {}, {});
    }
    return values;
}

TEST(NumberingInfo, StartValues)
{
    struct Case {
        QString start;
        std::int32_t minValue;
        QString startValue;
        std::int32_t minLength;
    };
    // Each case gives the start text, then the expected FMinValue, FStartValue and FMinLength.
    // "AB" is letters worth 28; "abc" is no letters and gives 0; "-005" keeps its sign out of the
    // width 3; "99999999999" overflows and falls back to 0.
    const Case cases[] = {
        { "", 0, "0", 1 },         { "001", 1, "001", 3 }, { "AB", 28, "28", 2 },
        { "Y", 25, "25", 1 },      { "000", 0, "000", 3 }, { "abc", 0, "abc", 3 },
        { "-005", -5, "-005", 3 }, { "42", 42, "42", 2 },  { "99999999999", 0, "99999999999", 11 },
    };
    for (const Case& c : cases) {
        TNumberingInfo info;
        info.SetStartValue(c.start);
        EXPECT_EQ(info.FMinValue, c.minValue) << c.start.toStdString();
        EXPECT_EQ(info.FStartValue, c.startValue) << c.start.toStdString();
        EXPECT_EQ(info.FMinLength, c.minLength) << c.start.toStdString();
    }
}

TEST(SequenceInfo, ValueRuns)
{
    struct Case {
        QString start;
        std::int32_t increment;
        TSequenceFormat format;
        QStringList expected;
    };
    constexpr auto kLetters = TSequenceFormat::seqLetters;
    constexpr auto kNumber = TSequenceFormat::seqNumber;
    // "Y" runs 25, 26, 27, written "Y", "Z", "AA" without padding at width 1. "005" stepping by -2
    // pads the magnitude, so -1 becomes "-001". "C" stepping down writes 0 and -1 as empty text.
    // "5" is read as a number even in letter format, so 5 prints "E".
    const Case cases[] = {
        { "009", 1, kNumber, { "009", "010", "011" } },
        { "Y", 1, kLetters, { "Y", "Z", "AA" } },
        { "AY", 1, kLetters, { "AY", "AZ", "BA" } },
        { "5", -2, kNumber, { "5", "3", "1", "-1" } },
        // The sign stands in front of the padded digits.
        { "005", -2, kNumber, { "005", "003", "001", "-001", "-003" } },
        { "-005", 2, kNumber, { "-005", "-003", "-001", "001" } },
        { "1", 10, kNumber, { "1", "11", "21" } },
        { "C", -1, kLetters, { "C", "B", "A", "", "" } },
        { "5", 1, kLetters, { "E", "F" } },
    };
    for (const Case& c : cases) {
        const TSequenceInfo seq = MakeSequence(c.start, c.increment, c.format);
        EXPECT_EQ(Values(seq, static_cast<int>(c.expected.size())), c.expected) << c.start.toStdString();
    }
}

TEST(SequenceInfo, PrefixAndSuffixFrameThePaddedValue)
{
    // "01" gives width 2 and value 1; one step of -2 gives -1, written "-01" inside the frame.
    TSequenceInfo seq = MakeSequence("01", -2);
    seq.FNumberingInfo.FPrefix = "[";
    seq.FNumberingInfo.FSuffix = "]";
    EXPECT_EQ(Values(seq, 2), QStringList({ "[01]", "[-01]" }));
}

TEST(SequenceInfo, ExtremeValuesSaturate)
{
    TSequenceInfo seq = MakeSequence("1", std::numeric_limits<std::int32_t>::min());
    // Starting one above the 64-bit minimum makes adding the 32-bit minimum overflow, so the
    // result must saturate.
    seq.SetCurrentIndex({}, {}, std::numeric_limits<std::int64_t>::min() + 1, {});
    seq.AdvanceSequence({}, {}, {});
    EXPECT_EQ(seq.GetCurrentIndex({}, {}, {}), std::numeric_limits<std::int64_t>::min());
    // The lowest value prints in full because FormatValue writes its unsigned magnitude.
    EXPECT_EQ(seq.GetSequenceValue({}, {}, {}), "-9223372036854775808");
}

TEST(SequenceInfo, KeysFollowTheRestartFlags)
{
    TSequenceInfo seq = MakeSequence("1", 1);
    // Without flags every call shares one sequence.
    seq.AdvanceSequence("/a", "txt", "x");
    // One advance from 1 gives 2, even though folder, type and name all differ.
    EXPECT_EQ(seq.GetSequenceValue("/b", "csv", "y"), "2");

    seq.Reset();
    seq.FSequenceRestart = { TSequenceRestart::srFolder, TSequenceRestart::srFileType };
    seq.AdvanceSequence("/a", "txt", "x");
    seq.AdvanceSequence("/a", "TXT", "y"); // same file type, other name
    // "txt", "TXT" and "Txt" build the same key "/a?txt?", and the name is not part of it, so two
    // advances give 3.
    EXPECT_EQ(seq.GetSequenceValue("/a", "Txt", "z"), "3");
    EXPECT_EQ(seq.GetSequenceValue("/A", "txt", ""), "1"); // folders are exact
    // A new file type starts again at FMinValue 1.
    EXPECT_EQ(seq.GetSequenceValue("/a", "csv", ""), "1");

    seq.Reset();
    seq.FSequenceRestart = { TSequenceRestart::srName };
    seq.AdvanceSequence("", "", "Line");
    EXPECT_EQ(seq.GetSequenceValue("/x", "y", "LINE"), "2");
    EXPECT_EQ(seq.GetSequenceValue("", "", "other"), "1");

    // An empty name is a key of its own, apart from every named one.
    seq.SetCurrentIndex("", "", 7, "");
    seq.AdvanceSequence("/x", "y", "");
    // The common counter went from 7 to 8, while "line" keeps the 2 set above.
    EXPECT_EQ(seq.GetSequenceValue("", "", ""), "8");
    EXPECT_EQ(seq.GetSequenceValue("", "", "line"), "2");

    seq.SetCurrentIndex("", "", 40, "other");
    // Names are lower-cased in the key, so "OTHER" reads the 40 stored under "other".
    EXPECT_EQ(seq.GetCurrentIndex("", "", "OTHER"), 40);
    seq.Reset();
    // Reset forgets every key, so an unused key reports FMinValue 1 again.
    EXPECT_EQ(seq.GetCurrentIndex("", "", "other"), 1);
}

TLinesAsColumnInfo Column(bool repeat)
{
    TLinesAsColumnInfo column;
    // Mixes a CR LF break and an LF break; both split, giving three lines.
    column.SetText("one\r\ntwo\nthree");
    column.FRepeatText = repeat;
    return column;
}

QStringList Uses(TLinesAsColumnInfo column, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines << column.GetCurrentLine();
        column.AdvanceLine();
    }
    return lines;
}

TEST(LinesAsColumnInfo, UsedUpOrRepeated)
{
    // Without repeat the list is used up after three lines and then gives empty strings. With
    // repeat, the fourth read wraps to "one".
    EXPECT_EQ(Uses(Column(false), 5), QStringList({ "one", "two", "three", "", "" }));
    EXPECT_EQ(Uses(Column(true), 7), QStringList({ "one", "two", "three", "one", "two", "three", "one" }));

    TLinesAsColumnInfo framed = Column(false);
    framed.FPrefix = "<";
    framed.FSuffix = ">";
    EXPECT_TRUE(framed.HasCurrentLine());
    EXPECT_EQ(framed.GetCurrentLine(), "<one>");
    // Index 3 lies past the last of three lines, and without FRepeatText nothing is current.
    framed.FIndex = 3;
    EXPECT_FALSE(framed.HasCurrentLine());
    EXPECT_EQ(framed.GetCurrentLine(), "");

    TLinesAsColumnInfo empty;
    // Repeating cannot help an empty list: every read stays empty.
    empty.FRepeatText = true;
    EXPECT_FALSE(empty.HasCurrentLine());
    EXPECT_EQ(Uses(empty, 2), QStringList({ "", "" }));
}

TEST(LinesAsColumnInfo, TextRoundTrip)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    // A final break adds no line. A lone CR followed by CR LF makes an empty middle line.
    const Case cases[] = {
        { "", {} },
        { "a", { "a" } },
        { "a\r\nb\rc\nd", { "a", "b", "c", "d" } },
        { "a\r\n", { "a" } },
        { "a\n\nb", { "a", "", "b" } },
        { "\r\n", { "" } },
        { "a\r\r\nb", { "a", "", "b" } },
    };
    for (const Case& c : cases) {
        TLinesAsColumnInfo column;
        column.SetText(c.text);
        EXPECT_EQ(column.FLines, c.lines) << c.text.toStdString();
    }
    TLinesAsColumnInfo column;
    column.SetText("x\ry\nz");
    // GetText re-joins every line with CR LF, whatever break split it.
    EXPECT_EQ(column.GetText(), "x\r\ny\r\nz");
    column.FIndex = 2;
    column.Reset();
    EXPECT_TRUE(column.FLines.isEmpty());
    // Reset empties the lines and returns the index to 0.
    EXPECT_EQ(column.FIndex, 0);
}

TEST(RandomList, HandsOutEveryIndexOnce)
{
    // Qt's generator gives no fixed order, so only the sorted values are compared.
    TRandomList list(3);
    std::vector<std::int32_t> seen;
    while (list.HasNext())
        seen.push_back(list.GetNext());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::int32_t>{ 0, 1, 2 }));
    // A used-up list returns -1.
    EXPECT_EQ(list.GetNext(), -1);

    TRandomList none(0);
    EXPECT_FALSE(none.HasNext());
    EXPECT_FALSE(TRandomList(-4).HasNext());
}

TEST(RandomList, InjectedGeneratorIsRepeatable)
{
    // Always draw the first entry left: 0, then the last swapped into its place.
    std::vector<std::uint32_t> bounds;
    // Records each bound requested. It shrinks by one per draw because GetNext removes the chosen
    // entry.
    TRandomList list(4, [&bounds](std::uint32_t bound) {
        bounds.push_back(bound);
        return 0u;
    });
    std::vector<std::int32_t> order;
    while (list.HasNext())
        order.push_back(list.GetNext());
    // Trace: [0,1,2,3] yields 0 and leaves [3,1,2]; then 3, leaving [2,1]; then 2; then 1.
    EXPECT_EQ(order, (std::vector<std::int32_t>{ 0, 3, 2, 1 }));
    EXPECT_EQ(bounds, (std::vector<std::uint32_t>{ 4, 3, 2, 1 }));

    // An out-of-range draw is clamped instead of reading past the list.
    TRandomList clamped(2, [](std::uint32_t) { return 99u; });
    // 99 is clamped to the last index, 1, which holds the value 1 and leaves [0].
    EXPECT_EQ(clamped.GetNext(), 1);
    EXPECT_EQ(clamped.GetNext(), 0);
}

} // namespace
} // namespace pyrax
