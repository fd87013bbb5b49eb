/*
 * Table-driven tests of TStringMover and TStringSwapper. Small builders fill the info structs for
 * one locator or target kind each, wrapper functions run a fresh worker on a text, and each table
 * row pairs a name, the infos, an input and the expected output. Separate tests cover the rarer
 * part kinds and the raw values of TMoveToInfo::GetTargetPos.
 */
#include "runtime/text/moveworkers.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

constexpr auto kFromStart = TOccurrenceType::octIndexFromStart;
constexpr auto kFromEnd = TOccurrenceType::octIndexFromEnd;

// Builds a QString from a UTF-16 literal, so the tables can hold plain char16_t pointers.
QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// A locator for the index-th occurrence of term, counted from the start unless type says
// otherwise.
TTextInfo Term(const char16_t* term, int index = 1, TOccurrenceType type = kFromStart)
{
    TTextInfo info;
    info.FText = S(term);
    info.FOcrInfo = MakeOccurenceInfo(type, index);
    return info;
}

TMoveInfo MoveTerm(const char16_t* term, int index = 1)
{
    TMoveInfo info;
    info.FMoveOperation = TMoveOperation::mooMoveText;
    info.FTextInfo = Term(term, index);
    return info;
}

// Locates the first occurrence of the digit character type; in "a1bc" the shift rows expect it to
// be "1" at position 2.
TMoveInfo MoveDigit()
{
    TMoveInfo info;
    info.FMoveOperation = TMoveOperation::mooMoveCharType;
    info.FCharTypeInfo.FCharType = TCharType::chtDigit;
    info.FCharTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 1);
    return info;
}

// pos counts one-based in the text without the part; the mover clamps 0 and values beyond the end
// to the start or the end.
TMoveToInfo ToPos(int pos, TOccurrenceType type = kFromStart)
{
    TMoveToInfo info;
    info.FMoveToOperation = TMoveToOperation::mtoMoveToPos;
    info.FPosInfo = TPosInfo{ type, pos };
    return info;
}

TMoveToInfo Shift(TMoveToOperation op, int value)
{
    TMoveToInfo info;
    info.FMoveToOperation = op;
    info.FShiftValue = value;
    return info;
}

// Target delimiter: the index-th occurrence of term, counted from the start.
TMoveToInfo ToTerm(TMoveToOperation op, const char16_t* term, int index = 1)
{
    TMoveToInfo info;
    info.FMoveToOperation = op;
    info.FPartTextInfo.FData.FSearchWord = S(term);
    info.FPartTextInfo.FData.FOcrInfo = MakeOccurenceInfo(kFromStart, index);
    // The operation, not the stored relative position, decides before or after.
    info.FPartTextInfo.FRelativePos = TRelativePosition::repBetween;
    return info;
}

// Target delimiter: the first occurrence of a character type.
TMoveToInfo ToType(TMoveToOperation op, TCharType type)
{
    TMoveToInfo info;
    info.FMoveToOperation = op;
    info.FPartTypeInfo.FCharType = type;
    info.FPartTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 1);
    return info;
}

// Uses a fresh mover, so no row depends on another.
QString Move(const TMoveInfo& what, const TMoveToInfo& where, const QString& text)
{
    TStringMover mover;
    mover.FMoveInfo = what;
    mover.FMoveToInfo = where;
    return mover.Move(text);
}

// Name is streamed with a failed expectation to identify the row.
struct TMoveCase {
    const char* Name;
    TMoveInfo What;
    TMoveToInfo Where;
    const char16_t* Text;
    const char16_t* Expected;
};

TEST(StringMover, Table)
{
    using M = TMoveToOperation;
    // Worked rows: "far from the end" gives 3 - 50 + 2 = -45, minus 1, clamped to 1; "bounded"
    // caps 2 + 5 = 7 at the end 5; "target right behind the part" has target 4 = start 2 + length
    // 2 and stays unchanged; "after itself" reinserts "x" where it was.
    const TMoveCase cases[] = {
        { "to position 1", MoveTerm(u"b"), ToPos(1), u"abc", u"bac" },
        { "to position 4 (the end)", MoveTerm(u"b"), ToPos(4), u"abc", u"acb" },
        { "to its own position", MoveTerm(u"b"), ToPos(2), u"abc", u"abc" },
        { "to a position beyond the end", MoveTerm(u"a"), ToPos(99), u"abc", u"bca" },
        { "to position 0", MoveTerm(u"c"), ToPos(0), u"abc", u"cab" },
        { "longer part to a position", MoveTerm(u"bc"), ToPos(3), u"abcd", u"adbc" },
        { "to the last position from the end", MoveTerm(u"a"), ToPos(1, kFromEnd), u"abc", u"bca" },
        { "to the second position from the end", MoveTerm(u"a"), ToPos(2, kFromEnd), u"abcd", u"bcad" },
        { "far from the end goes to the start", MoveTerm(u"c"), ToPos(50, kFromEnd), u"abc", u"cab" },
        { "digit 2 to the right", MoveDigit(), Shift(M::mtoMoveToRight, 2), u"a1bc", u"abc1" },
        { "digit 5 to the right, bounded", MoveDigit(), Shift(M::mtoMoveToRight, 5), u"a1bc", u"abc1" },
        { "digit 1 to the right", MoveDigit(), Shift(M::mtoMoveToRight, 1), u"a1bc", u"ab1c" },
        { "digit 1 to the left", MoveDigit(), Shift(M::mtoMoveToLeft, 1), u"a1bc", u"1abc" },
        { "digit far to the left", MoveDigit(), Shift(M::mtoMoveToLeft, 2147483647), u"ab1c", u"1abc" },
        { "shift 0", MoveDigit(), Shift(M::mtoMoveToLeft, 0), u"ab1c", u"ab1c" },
        { "before a later term", MoveTerm(u"a"), ToTerm(M::mtoMoveToBeforeText, u"c"), u"abcd", u"bacd" },
        { "after a later term", MoveTerm(u"a"), ToTerm(M::mtoMoveToAfterText, u"c"), u"abcd", u"bcad" },
        { "after the last character", MoveTerm(u"a"), ToTerm(M::mtoMoveToAfterText, u"c"), u"abc", u"bca" },
        { "before the first character", MoveTerm(u"c"), ToTerm(M::mtoMoveToBeforeText, u"a"), u"abc", u"cab" },
        { "before an earlier term", MoveTerm(u"d"), ToTerm(M::mtoMoveToBeforeText, u"b"), u"abcd", u"adbc" },
        { "after an earlier term", MoveTerm(u"d"), ToTerm(M::mtoMoveToAfterText, u"b"), u"abcd", u"abdc" },
        { "before itself", MoveTerm(u"x"), ToTerm(M::mtoMoveToBeforeText, u"x"), u"axb", u"axb" },
        { "after itself", MoveTerm(u"x"), ToTerm(M::mtoMoveToAfterText, u"x"), u"axb", u"axb" },
        { "target inside the part", MoveTerm(u"bcd"), ToTerm(M::mtoMoveToBeforeText, u"c"), u"abcde", u"abcde" },
        { "target right behind the part", MoveTerm(u"bc"), ToTerm(M::mtoMoveToAfterText, u"c"), u"abcd", u"abcd" },
        { "longer part before a later term", MoveTerm(u"ab"), ToTerm(M::mtoMoveToBeforeText, u"e"), u"abcdef",
          u"cdabef" },
        { "target term missing", MoveTerm(u"a"), ToTerm(M::mtoMoveToBeforeText, u"z"), u"abc", u"abc" },
        { "empty target term", MoveTerm(u"a"), ToTerm(M::mtoMoveToAfterText, u""), u"abc", u"abc" },
        { "before a digit", MoveTerm(u"x"), ToType(M::mtoMoveToBeforeType, TCharType::chtDigit), u"ab1x", u"abx1" },
        { "after a digit", MoveTerm(u"x"), ToType(M::mtoMoveToAfterType, TCharType::chtDigit), u"x1ab", u"1xab" },
        { "after a digit group", MoveTerm(u"x"), ToType(M::mtoMoveToAfterType, TCharType::chtDigitGroup), u"x123ab",
          u"123xab" },
        { "class missing", MoveTerm(u"x"), ToType(M::mtoMoveToAfterType, TCharType::chtDigit), u"xab", u"xab" },
        { "part missing", MoveTerm(u"z"), ToPos(1), u"abc", u"abc" },
        { "empty part term", MoveTerm(u""), ToPos(1), u"abc", u"abc" },
        { "empty text", MoveTerm(u"a"), ToPos(1), u"", u"" },
        { "second occurrence", MoveTerm(u"a", 2), ToPos(1), u"bab a", u"abab " },
    };
    // EXPECT_EQ does not abort, so every row runs and each mismatch reports its row name.
    for (const auto& c : cases)
        EXPECT_EQ(Move(c.What, c.Where, S(c.Text)), S(c.Expected)) << c.Name;
}

TEST(StringMover, PartKinds)
{
    const QString text = QStringLiteral("ab[cd]ef");
    TMoveInfo part;
    part.FMoveOperation = TMoveOperation::mooMovePartText;
    // repFromTo with "[" and "]" takes the bracketed part including both delimiters, as the
    // expected "[cd]abef" shows.
    part.FPartTextInfo.FRelativePos = TRelativePosition::repFromTo;
    part.FPartTextInfo.FData.FSearchWord = QStringLiteral("[");
    part.FPartTextInfo.FData2.FSearchWord = QStringLiteral("]");
    EXPECT_EQ(Move(part, ToPos(1), text), QStringLiteral("[cd]abef"));

    TMoveInfo regex;
    regex.FMoveOperation = TMoveOperation::mooMovePartRegex;
    // Anchored at the end, the pattern matches "ef".
    regex.FRegExInfo.FRegEx = QStringLiteral("[a-z]{2}$");
    EXPECT_EQ(Move(regex, ToPos(1), text), QStringLiteral("efab[cd]"));
    // An unparsable pattern is expected to leave the text unchanged.
    regex.FRegExInfo.FRegEx = QStringLiteral("(");
    EXPECT_EQ(Move(regex, ToPos(1), text), text);

    TMoveInfo positions;
    positions.FMoveOperation = TMoveOperation::mooMovePartPos;
    // The expected text is what moving the last two characters, "ef", to position 1 gives.
    positions.FPosInfo.FRelativePos = TRelativePosition::repBetween;
    positions.FPosInfo.FStartInfo = TPosInfo{ kFromStart, 7 };
    positions.FPosInfo.FEndInfo = TPosInfo{ kFromStart, 2 };
    EXPECT_EQ(Move(positions, ToPos(1), text), QStringLiteral("efab[cd]"));

    TMoveInfo types;
    types.FMoveOperation = TMoveOperation::mooMovePartType;
    types.FPartTypeInfo.FRelativePos = TRelativePosition::repBefore;
    types.FPartTypeInfo.FCharType = TCharType::chtPunct;
    types.FPartTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 1);
    // From the end, FPos 1 gives target 8 - 1 + 2 = 9, insertAt 9 - 2 = 7, clamped to the 6
    // characters left, so "ab", the part before "[", goes last.
    EXPECT_EQ(Move(types, ToPos(1, kFromEnd), text), QStringLiteral("[cd]efab"));
}

TEST(StringMover, TargetPos)
{
    const QString text = QStringLiteral("abcabc");
    // In "abcabc", "before" yields the one-based delimiter position and "after" the position
    // behind it; the second "c" gives 6 and a missing term -1. From the end, FPos 2 gives 6 - 2 +
    // 2 = 6. Shifting left 3 from 3 floors at 1, and right 3 gives 6.
    EXPECT_EQ(ToTerm(TMoveToOperation::mtoMoveToBeforeText, u"c").GetTargetPos(text), 3);
    EXPECT_EQ(ToTerm(TMoveToOperation::mtoMoveToAfterText, u"c").GetTargetPos(text), 4);
    EXPECT_EQ(ToTerm(TMoveToOperation::mtoMoveToBeforeText, u"a").GetTargetPos(text), 0);
    EXPECT_EQ(ToTerm(TMoveToOperation::mtoMoveToBeforeText, u"c", 2).GetTargetPos(text), 6);
    EXPECT_EQ(ToTerm(TMoveToOperation::mtoMoveToBeforeText, u"z").GetTargetPos(text), -1);
    EXPECT_EQ(ToPos(2, kFromEnd).GetTargetPos(text), 6);
    EXPECT_EQ(Shift(TMoveToOperation::mtoMoveToLeft, 3).GetTargetPos(text, 3), 1);
    EXPECT_EQ(Shift(TMoveToOperation::mtoMoveToRight, 3).GetTargetPos(text, 3), 6);
}

// --- Swap --------------------------------------------------------------------

TSwapInfo SwapTerm(const char16_t* term, int index = 1)
{
    // SwapTerm and WithTerm build the same text locator for the two sides of a swap.
    TSwapInfo info;
    info.FSwapOperation = TSwapOperation::swoSwapText;
    info.FTextInfo = Term(term, index);
    return info;
}

TSwapWithInfo WithTerm(const char16_t* term, int index = 1)
{
    TSwapWithInfo info;
    info.FSwapWithOperation = TSwapWithOperation::swwSwapWithText;
    info.FTextInfo = Term(term, index);
    return info;
}

// Uses a fresh swapper for each call.
QString Swap(const TSwapInfo& first, const TSwapWithInfo& second, const QString& text)
{
    TStringSwapper swapper;
    swapper.FSwapInfo = first;
    swapper.FSwapWithInfo = second;
    return swapper.Swap(text);
}

// Same row shape as TMoveCase, for swaps.
struct TSwapCase {
    const char* Name;
    TSwapInfo First;
    TSwapWithInfo Second;
    const char16_t* Text;
    const char16_t* Expected;
};

TEST(StringSwapper, Table)
{
    // "second part first" checks that the parts are ordered by start; "same start" rejects "ab"
    // against "a"; "overlapping parts" rejects "abc" at 1 and "cd" at 3 since 1 + 3 > 3; "adjacent
    // parts" passes because 1 + 2 = 3 is not greater than 3.
    const TSwapCase cases[] = {
        { "a and c", SwapTerm(u"a"), WithTerm(u"c"), u"abc", u"cba" },
        { "second part first", SwapTerm(u"c"), WithTerm(u"a"), u"abc", u"cba" },
        { "different lengths", SwapTerm(u"one"), WithTerm(u"three"), u"one, two, three!", u"three, two, one!" },
        { "adjacent parts", SwapTerm(u"ab"), WithTerm(u"cde"), u"abcdef", u"cdeabf" },
        { "missing second part", SwapTerm(u"a"), WithTerm(u"z"), u"abc", u"abc" },
        { "missing first part", SwapTerm(u"z"), WithTerm(u"a"), u"abc", u"abc" },
        { "empty term", SwapTerm(u""), WithTerm(u"a"), u"abc", u"abc" },
        { "same start", SwapTerm(u"ab"), WithTerm(u"a"), u"abc", u"abc" },
        { "overlapping parts", SwapTerm(u"abc"), WithTerm(u"cd"), u"abcde", u"abcde" },
        { "one inside the other", SwapTerm(u"abcd"), WithTerm(u"bc"), u"abcde", u"abcde" },
        { "second occurrences", SwapTerm(u"x", 2), WithTerm(u"y", 2), u"xyxy", u"xyyx" },
        { "empty text", SwapTerm(u"a"), WithTerm(u"b"), u"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Swap(c.First, c.Second, S(c.Text)), S(c.Expected)) << c.Name;
}

TEST(StringSwapper, PartKinds)
{
    TSwapInfo digit;
    digit.FSwapOperation = TSwapOperation::swoSwapCharType;
    digit.FCharTypeInfo.FCharType = TCharType::chtDigitGroup;
    digit.FCharTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 1);
    TSwapWithInfo regex;
    regex.FSwapWithOperation = TSwapWithOperation::swwSwapWithPartRegex;
    regex.FRegExInfo.FRegEx = QStringLiteral("[a-z]+$");
    // The digit group "12" is exchanged with the final letters "xyz", and " = " stays between
    // them.
    EXPECT_EQ(Swap(digit, regex, QStringLiteral("12 = xyz")), QStringLiteral("xyz = 12"));

    TSwapWithInfo positions;
    positions.FSwapWithOperation = TSwapWithOperation::swwSwapWithPartPos;
    positions.FPosInfo.FRelativePos = TRelativePosition::repFrom;
    // repFrom with position 2 from the end is expected to take "yz", leaving "x" in place.
    positions.FPosInfo.FStartInfo = TPosInfo{ kFromEnd, 2 };
    EXPECT_EQ(Swap(digit, positions, QStringLiteral("12 = xyz")), QStringLiteral("yz = x12"));

    // The text before " :" ("ab") is exchanged with the text after the first punctuation character
    // (" cd"); the middle " :" stays, giving " cd :ab".
    TSwapInfo part;
    part.FSwapOperation = TSwapOperation::swoSwapPartText;
    part.FPartTextInfo.FRelativePos = TRelativePosition::repBefore;
    part.FPartTextInfo.FData.FSearchWord = QStringLiteral(" :");
    TSwapWithInfo typePart;
    typePart.FSwapWithOperation = TSwapWithOperation::swwSwapWithPartType;
    typePart.FPartTypeInfo.FRelativePos = TRelativePosition::repAfter;
    typePart.FPartTypeInfo.FCharType = TCharType::chtPunct;
    typePart.FPartTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 1);
    EXPECT_EQ(Swap(part, typePart, QStringLiteral("ab : cd")), QStringLiteral(" cd :ab"));
}

} // namespace
} // namespace pyrax
