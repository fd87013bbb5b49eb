/*
 * Tests the work-area search and its settings. Small helpers build borders, areas and CRLF-joined
 * texts, and table-driven cases check several things in turn: line conditions, border search with
 * occurrence index and adjustment, single areas, and the full area search through both overloads.
 * Further cases cover cutting a text into parts, copying and XML storage of the settings, and the
 * repetition counts, captions, restriction groups and value kinds. Each table carries its own
 * expected result, and the failure messages name the case so that a broken row can be found.
 */
#include "runtime/text/areafilter.h"

#include "runtime/storage/xml.h"
#include "runtime/system/translation.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <limits>
#include <vector>

namespace pyrax {
namespace {

using R = TWorkAreaRestriction;
using O = TOccurrenceType;
using V = TVertDirection;

// fromUtf16 without a size reads up to the first NUL, so a literal with an embedded NUL needs the
// sized overload instead.
QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The sign of `adjust` picks the direction and its magnitude becomes FValue. For example, -3 gives
// vdUp with FValue 3, so GetAdjustmentOffset returns -3. Zero is stored as vdDown 0, which moves
// nothing.
TWorkAreaRestrictionInfo Border(R restriction, const char16_t* value, std::int32_t adjust = 0,
                                O ocrType = O::octIndexFromStart, std::int32_t ocrIndex = 1)
{
    TWorkAreaRestrictionInfo border;
    border.FRestriction = restriction;
    border.FValue = S(value);
    border.FOcrType = ocrType;
    border.FOcrIndex = ocrIndex;
    border.FAdjustmentInfo.FVertDirection = adjust < 0 ? V::vdUp : V::vdDown;
    border.FAdjustmentInfo.FValue = adjust < 0 ? -adjust : adjust;
    return border;
}

// The default repetition is warAll, so a case finds every area unless it asks for fewer.
TWorkAreaInfo Area(TWorkAreaRestrictionInfo begin, TWorkAreaRestrictionInfo end,
                   TWorkAreaRepetition repetition = TWorkAreaRepetition::warAll, std::int32_t count = 1)
{
    TWorkAreaInfo area;
    area.FBeginInfo = std::move(begin);
    area.FEndInfo = std::move(end);
    area.FRepetition = repetition;
    area.FRepetitionCount = count;
    return area;
}

// Every line, the last included, gets a CRLF. The from-the-end cases show that this final break
// adds no empty line to TLines: five words give indexes 0..4.
QString Join(std::initializer_list<const char16_t*> lines)
{
    QString text;
    for (const char16_t* line : lines)
        text += S(line) + QStringLiteral("\r\n");
    return text;
}

// Each row gives one restriction, term, case and word flags, a line and its index. Notable rows:
// the line-number term is compared as a one-based number, so "3" (trimmed) matches index 2, and a
// term that is no number matches nothing. An empty term is never contained, so its negation is
// true. An invalid regex never matches, so its negation is true. warUnknown matches nothing.
TEST(WorkAreas, IsLineMatch)
{
    const struct {
        R Restriction;
        const char16_t* Value;
        bool IgnoreCase;
        bool WholeWords;
        const char16_t* Line;
        qsizetype Index;
        bool Expected;
    } cases[] = {
        { R::warLineNumberEquals, u"3", true, false, u"any", 2, true },
        { R::warLineNumberEquals, u" 3 ", true, false, u"any", 2, true },
        { R::warLineNumberEquals, u"3", true, false, u"any", 3, false },
        { R::warLineNumberEquals, u"x", true, false, u"any", 0, false },
        { R::warLineContains, u"cat", true, false, u"Category", 0, true },
        { R::warLineContains, u"cat", true, true, u"Category", 0, false },
        { R::warLineContains, u"cat", true, true, u"the CAT sat", 0, true },
        { R::warLineContains, u"cat", false, false, u"CAT", 0, false },
        { R::warLineContains, u"", true, false, u"abc", 0, false },
        { R::warLineContainsNot, u"", true, false, u"abc", 0, true },
        { R::warLineContainsNot, u"b", true, false, u"abc", 0, false },
        { R::warLineStartsWith, u"AB", true, false, u"abc", 0, true },
        { R::warLineStartsWith, u"ab", true, true, u"abc", 0, false },
        { R::warLineStartsWith, u"b", true, false, u"abc", 0, false },
        { R::warLineStartsNotWith, u"b", true, false, u"abc", 0, true },
        { R::warLineEndsWith, u"aa", true, false, u"aaa", 0, true }, // not the last overlapping hit
        { R::warLineEndsWith, u"BC", true, false, u"abc", 0, true },
        { R::warLineEndsWith, u"bc", true, true, u"abc", 0, false },
        { R::warLineEndsWith, u"ab", true, false, u"abc", 0, false },
        { R::warLineEndsWith, u"abcd", true, false, u"abc", 0, false },
        { R::warLineEndsNotWith, u"aa", true, false, u"aaa", 0, false },
        { R::warLineEndsNotWith, u"x", true, false, u"abc", 0, true },
        { R::warLineIsEmpty, u"", true, false, u"", 0, true },
        { R::warLineIsEmpty, u"", true, false, u" ", 0, false },
        { R::warLineIsNotEmpty, u"", true, false, u" ", 0, true },
        { R::warLineEquals, u"abc", true, false, u"ABC", 0, false },
        { R::warLineEquals, u"abc", true, false, u"abc", 0, true },
        { R::warLineDoesNotEqual, u"abc", true, false, u"ABC", 0, true },
        { R::warLineMatchesRegex, u"^a.c$", true, false, u"ABC", 0, true },
        { R::warLineMatchesRegex, u"^a.c$", false, false, u"ABC", 0, false },
        { R::warLineMatchesRegex, u"(", true, false, u"(", 0, false },
        { R::warLineMatchesRegex, u"", true, false, u"", 0, false },
        { R::warLineDoesNotMatchRegex, u"(", true, false, u"(", 0, true },
        { R::warLineDoesNotMatchRegex, u"b", true, false, u"abc", 0, false },
        { R::warUnknown, u"a", true, false, u"a", 0, false },
    };
    // Border leaves adjustment 0 and occurrence 1, so only the condition itself is under test
    // here.
    for (const auto& c : cases) {
        TWorkAreaRestrictionInfo border = Border(c.Restriction, c.Value);
        border.FIgnoreCase = c.IgnoreCase;
        border.FWholeWords = c.WholeWords;
        EXPECT_EQ(border.IsLineMatch(S(c.Line), c.Index), c.Expected)
            << EnumToName(c.Restriction).toStdString() << " '" << S(c.Value).toStdString() << "' on '"
            << S(c.Line).toStdString() << "'";
    }
}

TEST(WorkAreas, FindBorderLine)
{
    const TLines lines(Join({ u"a", u"x", u"a", u"x", u"a" }));
    const struct {
        TWorkAreaRestrictionInfo Border;
        std::int32_t From;
        std::int32_t Expected;
    } cases[] = {
        { Border(R::warLineContains, u"a"), 0, 0 },
        { Border(R::warLineContains, u"a"), 1, 2 },
        { Border(R::warLineContains, u"a", 0, O::octIndexFromStart, 3), 0, 4 },
        { Border(R::warLineContains, u"a", 0, O::octIndexFromStart, 4), 0, -1 },
        { Border(R::warLineContains, u"a", 0, O::octIndexFromStart, 0), 0, -1 },
        { Border(R::warLineContains, u"a", 0, O::octIndexFromEnd, 1), 0, 4 },
        { Border(R::warLineContains, u"a", 0, O::octIndexFromEnd, 3), 0, 0 },
        { Border(R::warLineContains, u"a", 0, O::octIndexFromEnd, 3), 1, -1 },
        { Border(R::warLineContains, u"a", 2), 0, 2 },   // moved down
        { Border(R::warLineContains, u"a", -1), 0, -1 }, // moved above the text
        { Border(R::warLineContains, u"a", 9), 0, 9 },   // moved behind the text
        { Border(R::warLineContains, u"z", 2), 0, -1 },
        { Border(R::warLineNumberEquals, u"", 0, O::octIndexFromStart, 2), 0, 1 },
        { Border(R::warLineNumberEquals, u"", 0, O::octIndexFromStart, 2), 3, 4 },
        { Border(R::warLineNumberEquals, u"", 0, O::octIndexFromStart, 3), 3, -1 },
        { Border(R::warLineNumberEquals, u"", 0, O::octIndexFromEnd, 1), 0, 4 },
        { Border(R::warLineNumberEquals, u"", 0, O::octIndexFromEnd, 5), 1, -1 },
        { Border(R::warLineNumberEquals, u"", 0, O::octIndexFromStart, std::numeric_limits<std::int32_t>::max()), 3,
          -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Border.FindBorderLine(lines, c.From), c.Expected)
            << EnumToName(c.Border.FRestriction).toStdString() << " index " << c.Border.FOcrIndex << " from " << c.From
            << " moved " << c.Border.GetAdjustmentOffset();
}

// Over "x, BEGIN, a, END", moved borders are not clamped here: begin -1 and end +2 give (0, 5),
// one past the text. A missing begin gives (-1, -1) and a missing end (1, -1).
TEST(WorkAreas, FindArea)
{
    const TLines lines(Join({ u"x", u"BEGIN", u"a", u"END" }));
    const auto contains = [](const char16_t* term, std::int32_t adjust = 0) {
        return Border(R::warLineContains, term, adjust);
    };
    EXPECT_EQ(FindArea(Area(contains(u"BEGIN"), contains(u"END")), lines, 0), MakeRange(1, 3));
    EXPECT_EQ(FindArea(Area(contains(u"BEGIN", -1), contains(u"END", 2)), lines, 0), MakeRange(0, 5));
    EXPECT_EQ(FindArea(Area(contains(u"NONE"), contains(u"END")), lines, 0), MakeRange(-1, -1));
    EXPECT_EQ(FindArea(Area(contains(u"BEGIN"), contains(u"NONE")), lines, 0), MakeRange(1, -1));
    // The end is searched from the unadjusted begin line, that line included.
    EXPECT_EQ(FindArea(Area(contains(u"BEGIN", 2), contains(u"BEGIN")), lines, 0), MakeRange(3, 1));
}

TEST(WorkAreas, FindWorkAreaRanges)
{
    using Rep = TWorkAreaRepetition;
    const auto contains = [](const char16_t* term, std::int32_t adjust = 0) {
        return Border(R::warLineContains, term, adjust);
    };
    const QString blocks = Join({ u"x", u"BEGIN", u"a", u"END", u"BEGIN", u"b", u"END" });
    const QString three = Join({ u"BEGIN", u"END", u"BEGIN", u"END", u"BEGIN", u"END" });
    const struct {
        const char* Name;
        QString Text;
        TWorkAreaInfo Area;
        std::vector<TRange> Expected;
    } cases[] = {
        { "every block", blocks, Area(contains(u"BEGIN"), contains(u"END")), { { 1, 3 }, { 4, 6 } } },
        { "one area", blocks, Area(contains(u"BEGIN"), contains(u"END"), Rep::warNone), { { 1, 3 } } },
        { "x times 1: at most two",
          three,
          Area(contains(u"BEGIN"), contains(u"END"), Rep::warXTimes, 1),
          { { 0, 1 }, { 2, 3 } } },
        { "x times 0: one", three, Area(contains(u"BEGIN"), contains(u"END"), Rep::warXTimes, 0), { { 0, 1 } } },
        { "begin line meets the end condition",
          Join({ u"x", u"A", u"y" }),
          Area(contains(u"A"), contains(u"A")),
          { { 1, 1 } } },
        { "inner lines", blocks, Area(contains(u"BEGIN", 1), contains(u"END", -1)), { { 2, 2 }, { 5, 5 } } },
        { "no begin line", blocks, Area(contains(u"NONE"), contains(u"END")), {} },
        { "no end line", blocks, Area(contains(u"BEGIN"), contains(u"NONE")), {} },
        { "later begins are the next match",
          blocks,
          Area(Border(R::warLineContains, u"BEGIN", 0, O::octIndexFromStart, 2), contains(u"END")),
          { { 4, 6 } } },
        { "first begin counted from the end",
          three,
          Area(Border(R::warLineContains, u"BEGIN", 0, O::octIndexFromEnd, 2), contains(u"END")),
          { { 2, 3 }, { 4, 5 } } },
        { "borders moved past each other are no area",
          Join({ u"B", u"E", u"x", u"B", u"x", u"x", u"E" }),
          Area(contains(u"B", 1), contains(u"E", -1)),
          { { 4, 5 } } },
        { "a first begin moved above the text ends the search",
          Join({ u"B", u"E", u"B", u"E", u"x", u"x", u"B", u"E" }),
          Area(contains(u"B", -1), contains(u"E")),
          {} },
        { "overlap dropped, later area kept",
          Join({ u"x", u"B", u"E", u"B", u"E", u"x", u"x", u"B", u"E" }),
          Area(contains(u"B", -1), contains(u"E")),
          { { 0, 2 }, { 6, 8 } } },
        { "end moved behind the text is clamped", blocks, Area(contains(u"BEGIN"), contains(u"END", 5)), { { 1, 6 } } },
        { "begin moved behind the text is no area",
          Join({ u"B", u"E" }),
          Area(contains(u"B", 3), contains(u"E", 5)),
          {} },
        { "line numbers: every second and third line",
          Join({ u"0", u"1", u"2", u"3", u"4", u"5" }),
          Area(Border(R::warLineNumberEquals, u"", 0, O::octIndexFromStart, 2),
               Border(R::warLineNumberEquals, u"", 0, O::octIndexFromStart, 2)),
          { { 1, 2 }, { 3, 4 } } },
        { "empty text", QString(), Area(contains(u"BEGIN"), contains(u"END")), {} },
        { "a last line without break", S(u"BEGIN\nEND"), Area(contains(u"BEGIN"), contains(u"END")), { { 0, 1 } } },
    };
    // Both overloads must return the same ranges, with the count limit taken from the settings as
    // callers take it.
    for (const auto& c : cases) {
        EXPECT_EQ(FindWorkAreaRanges(c.Area, c.Text, c.Area.GetRepetitions()), c.Expected) << c.Name;
        const TLines lines(c.Text);
        EXPECT_EQ(FindWorkAreaRanges(c.Area, lines, c.Area.GetRepetitions()), c.Expected) << c.Name;
    }
}

TEST(WorkAreas, SplitTextParts)
{
    const QString text = S(u"a\r\nb\nc\rd");
    const struct {
        TRange Range;
        TTextParts Expected;
    } cases[] = {
        { { 1, 2 }, { S(u"a\r\n"), S(u"b\nc\r"), S(u"d") } },
        { { 0, 0 }, { S(u""), S(u"a\r\n"), S(u"b\nc\rd") } },
        { { 3, 9 }, { S(u"a\r\nb\nc\r"), S(u"d"), S(u"") } },
        { { -2, 0 }, { S(u""), S(u"a\r\n"), S(u"b\nc\rd") } },
        { { 5, 7 }, { text, S(u""), S(u"") } },
        { { 2, 1 }, { S(u"a\r\nb\n"), S(u""), S(u"c\rd") } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitTextParts(text, c.Range), c.Expected) << c.Range.Start << ".." << c.Range.Stop;

    // A NUL ends a line as in TLines, but the text keeps it.
    const QString withNul = QString::fromUtf16(u"a\0b\nc", 5);
    EXPECT_EQ(SplitTextParts(withNul, MakeRange(1, 1)),
              (TTextParts{ QString::fromUtf16(u"a\0", 2), S(u"b\n"), S(u"c") }));
}

// With two ranges there are three gaps. Areas carry their own breaks, and the last gap is the
// unbroken last line.
TEST(WorkAreas, SplitTextAreasGivesTheTextBack)
{
    const QString text = S(u"0\n1\r\n2\n3\n4\n5");
    const std::vector<TRange> ranges = { { 1, 1 }, { 3, 4 } };
    const TTextAreaParts parts = SplitTextAreas(text, ranges);
    // ASSERT stops the test before the indexed reads below could go out of bounds.
    ASSERT_EQ(parts.Gaps.size(), 3u);
    ASSERT_EQ(parts.Areas.size(), 2u);
    EXPECT_EQ(parts.Gaps[0], u"0\n");
    EXPECT_EQ(parts.Areas[0], u"1\r\n");
    EXPECT_EQ(parts.Gaps[1], u"2\n");
    EXPECT_EQ(parts.Areas[1], u"3\n4\n");
    EXPECT_EQ(parts.Gaps[2], u"5");
}

TEST(WorkAreas, SettingsDefaultsCopyAndStorage)
{
    // editTextOfLines gives both borders warLineNumberEquals, while another type such as editText
    // leaves warUnknown.
    const TWorkAreaInfo lineArea(TEditingType::editTextOfLines);
    EXPECT_EQ(lineArea.FBeginInfo.FRestriction, R::warLineNumberEquals);
    EXPECT_EQ(lineArea.FEndInfo.FRestriction, R::warLineNumberEquals);
    EXPECT_EQ(TWorkAreaInfo(TEditingType::editText).FBeginInfo.FRestriction, R::warUnknown);
    EXPECT_TRUE(lineArea.FBeginInfo.FIgnoreCase);
    EXPECT_EQ(lineArea.FRepetition, TWorkAreaRepetition::warNone);

    TWorkAreaInfo source = Area(Border(R::warLineEndsWith, u"term", -3, O::octIndexFromEnd, 4),
                                Border(R::warLineMatchesRegex, u"a+", 2), TWorkAreaRepetition::warXTimes, 5);
    source.FEndInfo.FWholeWords = true;
    TWorkAreaInfo copy;
    // The source sets every kind of field to a value other than its default, so a field that
    // Assign fails to copy shows up as a difference.
    copy.Assign(source);
    EXPECT_TRUE(StoredPropertiesEqual(copy, source));

    pugi::xml_document doc;
    // A round trip through XML must reproduce every stored property. The enum is stored by its
    // name, and the serialized order follows the property table.
    WriteSerializableToXml(doc.append_child("Area"), source);
    TWorkAreaInfo read;
    ReadSerializableFromXml(doc.child("Area"), read);
    EXPECT_EQ(StoredPropertyDifferences(read, source), QStringList());
    EXPECT_EQ(GetPropertyText(source.FBeginInfo, u"Restriction"), QStringLiteral("warLineEndsWith"));
    EXPECT_EQ(
        source.FBeginInfo.GetPropertiesToSerialize(),
        QStringList({ "OcrType", "OcrIndex", "IgnoreCase", "WholeWords", "Restriction", "Value", "AdjustmentInfo" }));
}

TEST(WorkAreas, RepetitionsCaptionsAndGroups)
{
    using Rep = TWorkAreaRepetition;
    const struct {
        Rep Repetition;
        std::int32_t Count;
        std::int32_t Expected;
    } cases[] = {
        { Rep::warNone, 7, 1 },
        { Rep::warAll, 7, std::numeric_limits<std::int32_t>::max() },
        { Rep::warXTimes, 1, 2 },
        { Rep::warXTimes, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max() },
        { Rep::warXTimes, -5, 0 },
    };
    for (const auto& c : cases) {
        TWorkAreaInfo area;
        area.FRepetition = c.Repetition;
        area.FRepetitionCount = c.Count;
        EXPECT_EQ(area.GetRepetitions(), c.Expected) << c.Count;
    }

    EXPECT_EQ(GetRestrictionCaption(R::warUnknown), QString());
    EXPECT_EQ(GetRestrictionCaption(R::warLineNumberEquals), QStringLiteral("Zeile Nr. X"));
    EXPECT_EQ(GetRestrictionCaption(R::warLineDoesNotMatchRegex), S(u"Zeile enthält nicht Regex-Muster"));
    // This caption was never fetched above, yet it is expected to be registered, so registration
    // covers every restriction.
    EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(S(u"Zeile endet mit")));

    const TWorkAreaRestrictions some{ R::warLineContains };
    // editUnknown allows nothing, editTextOfLines allows every restriction but warUnknown
    // regardless of `some`, and another group gets `some` back unchanged.
    EXPECT_TRUE(GetRestrictionsOfGroup(TEditingType::editUnknown, some).isEmpty());
    const TWorkAreaRestrictions lineSet = GetRestrictionsOfGroup(TEditingType::editTextOfLines, some);
    EXPECT_FALSE(lineSet.contains(R::warUnknown));
    EXPECT_TRUE(lineSet.contains(R::warLineDoesNotMatchRegex));
    EXPECT_EQ(GetRestrictionsOfGroup(TEditingType::editLines, some), some);

    // 9 is a kind no restriction has, so only the warUnknown row can return it, through the
    // default.
    EXPECT_EQ(GetRestrictionValueKind(R::warLineNumberEquals, 9), 2);
    EXPECT_EQ(GetRestrictionValueKind(R::warLineEndsNotWith, 9), 1);
    EXPECT_EQ(GetRestrictionValueKind(R::warLineIsNotEmpty, 9), 0);
    EXPECT_EQ(GetRestrictionValueKind(R::warLineMatchesRegex, 9), 1);
    EXPECT_EQ(GetRestrictionValueKind(R::warUnknown, 9), 9);
}

} // namespace
} // namespace pyrax
