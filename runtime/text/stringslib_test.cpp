/*
 * Checks the locators declared in stringslib.h on small literal texts, mostly as tables whose rows
 * pair an input with an expected position, text or replace result. Helpers build TTextInfo,
 * TRegExInfo and TPositionsInfo values from literals. Each table is walked by a loop that attaches
 * the row's term, text or row number to a failed expectation. Expected positions are one-based,
 * and a not-found result is compared with a default TRangeInfo.
 */
#include "runtime/text/stringslib.h"

#include <limits>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

// Short names for the three occurrence types, so that table rows fit on one line.
constexpr auto kFromStart = TOccurrenceType::octIndexFromStart;
constexpr auto kFromEnd = TOccurrenceType::octIndexFromEnd;
constexpr auto kAll = TOccurrenceType::octAll;

QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

TTextInfo Term(const char16_t* term, TOccurrenceType type, int index, bool ignoreCase = false, bool wholeWords = false,
               bool regex = false)
{
    TTextInfo info;
    info.FText = S(term);
    info.FOcrInfo = MakeOccurenceInfo(type, index);
    info.FIgnoreCase = ignoreCase;
    info.FWholeWords = wholeWords;
    info.FRegex = regex;
    return info;
}

// --- Terms -------------------------------------------------------------------

TEST(TextInfo, OccurrencePositions)
{
    // Expected is the one-based StartPos, or 0 when nothing is found. In "aaa" the overlapping
    // occurrences of "aa" start at 1 and 2, so index 2 finds 2 and index 3 finds nothing. From the
    // end the non-overlapping count is 1, so index 1 maps to the first occurrence, at 1. With
    // whole words, "cat" in "category cat" passes over "category" and is found at 10.
    const struct {
        const char16_t* Term;
        const char16_t* Text;
        TOccurrenceType Type;
        int Index;
        bool IgnoreCase;
        bool WholeWords;
        // Upper-casing unit by unit cannot make the one unit ß equal the two units "SS", so "ß" is
        // found only at 4. In "cats CAT" the only whole word that matches while ignoring case is
        // "CAT", at 6.
        int Expected;
    } cases[] = {
        { u"abc", u"xABCx", kFromStart, 1, true, false, 2 },
        { u"abc", u"xABCx", kFromStart, 1, false, false, 0 },
        { u"cat", u"category cat", kFromStart, 1, false, true, 10 },
        { u"cat", u"category cat", kFromStart, 1, false, false, 1 },
        { u"aa", u"aaa", kFromStart, 2, false, false, 2 }, // overlapping
        { u"aa", u"aaa", kFromStart, 3, false, false, 0 }, // fewer than asked
        { u"aa", u"aaa", kFromEnd, 1, false, false, 1 },   // non-overlapping count 1
        { u"ab", u"abxab", kFromEnd, 1, false, false, 4 },
        { u"ab", u"abxab", kFromEnd, 2, false, false, 1 },
        { u"ab", u"abxab", kFromEnd, 3, false, false, 0 },
        { u"ab", u"abxab", kFromStart, 0, false, false, 0 }, // index below 1
        { u"ab", u"abxab", kFromEnd, 0, false, false, 0 },
        { u"", u"abc", kFromStart, 1, false, false, 0 }, // empty term
        { u"", u"", kFromEnd, 1, true, true, 0 },
        { u"abc", u"", kFromStart, 1, false, false, 0 },
        { u"ß", u"xSSß", kFromStart, 1, true, false, 4 }, // per-unit case: no shift
        { u"cat", u"cats CAT", kFromEnd, 1, true, true, 6 },
    };
    for (const auto& c : cases) {
        const TTextInfo info = Term(c.Term, c.Type, c.Index, c.IgnoreCase, c.WholeWords);
        EXPECT_EQ(info.GetOccurrenceRange(S(c.Text)).StartPos, c.Expected)
            << QString::fromUtf16(c.Term).toStdString() << " in " << QString::fromUtf16(c.Text).toStdString() << " #"
            << c.Index;
    }
    // GetOccurrencePos counts overlapping occurrences, so index 2 is at 2. From the end, c = 1, so
    // index 1 becomes GetOccurrencePos(1 - 1 + 1) = 1.
    const TTextInfo aa = Term(u"aa", kFromStart, 1);
    EXPECT_EQ(aa.GetOccurrencePos(2, QStringLiteral("aaa")), 2);
    EXPECT_EQ(Term(u"aa", kFromEnd, 1).GetOccurrencePosFromEnd(QStringLiteral("aaa")), 1);
}

TEST(TextInfo, RangeAndText)
{
    const TTextInfo info = Term(u"abc", kFromStart, 1, true);
    // The range reports the characters as they stand in the text, and EndPos 5 is StartPos 2 plus
    // Length 3.
    const TRangeInfo range = info.GetOccurrenceRange(QStringLiteral("xABCx"));
    EXPECT_EQ(range.StartPos, 2);
    EXPECT_EQ(range.Length, 3);
    EXPECT_EQ(range.EndPos, 5);
    EXPECT_TRUE(range.StartPosInRange);
    EXPECT_TRUE(range.EndPosInRange);
    EXPECT_EQ(range.MatchedText, QStringLiteral("ABC"));
    EXPECT_EQ(info.GetOccurrenceRange(QStringLiteral("xyz")), TRangeInfo{});
    // The term itself, as given.
    EXPECT_EQ(info.GetOccurrenceText(QStringLiteral("xABCx")), QStringLiteral("abc"));

    // The pattern matches "12" at 2 and "345" at 5, so the last match supplies both the text and
    // the start.
    const TTextInfo digits = Term(u"[0-9]+", kFromEnd, 1, false, false, true);
    EXPECT_EQ(digits.GetOccurrenceText(QStringLiteral("a12b345c")), QStringLiteral("345"));
    EXPECT_EQ(digits.GetOccurrenceRange(QStringLiteral("a12b345c")).StartPos, 5);
    // octAll, where one occurrence is needed, counts from the start.
    EXPECT_EQ(Term(u"ab", kAll, 2).GetOccurrenceRange(QStringLiteral("abxab")).StartPos, 4);
}

TEST(TextInfo, ReplaceByOccurrence)
{
    // From the end, index 2 in "abxab" has a count of 2 and maps to the first occurrence (2 - 2 +
    // 1), so the leading "ab" is replaced. "x*" replaces its three empty matches in "ab" (before
    // a, between the letters, after b). The unbalanced "(" finds nothing.
    const struct {
        TTextInfo Info;
        const char16_t* Text;
        const char16_t* NewText;
        const char16_t* Expected;
        bool Found;
    } cases[] = {
        { Term(u"ab", kFromStart, 2), u"abxab", u"#", u"abx#", true },
        { Term(u"ab", kFromEnd, 2), u"abxab", u"#", u"#xab", true },
        { Term(u"ab", kFromStart, 3), u"abxab", u"#", u"abxab", false },
        { Term(u"AB", kAll, 1, true), u"abxAb", u"#", u"#x#", true },
        { Term(u"cat", kAll, 1, false, true), u"cat category cat", u"dog", u"dog category dog", true },
        // Only inside words: nothing qualifies, so nothing is found.
        { Term(u"cat", kAll, 1, false, true), u"category", u"dog", u"category", false },
        { Term(u"", kAll, 1), u"abc", u"x", u"abc", false },
        { Term(u"", kFromStart, 1), u"abc", u"x", u"abc", false },
        { Term(u"(\\d)", kAll, 1, false, false, true), u"a1b2", u"<$1>", u"a<1>b<2>", true },
        { Term(u"\\d", kFromEnd, 1, false, false, true), u"a1b2", u"#", u"a1b#", true },
        { Term(u"x*", kAll, 1, false, false, true), u"ab", u"-", u"-a-b-", true },
        { Term(u"(", kAll, 1, false, false, true), u"a(b", u"-", u"a(b", false },
        { Term(u"B", kFromStart, 1, true, false, true), u"abc", u"#", u"a#c", true },
    };
    for (const auto& c : cases) {
        const TReplaceResult result = c.Info.ReplaceByOccurrence(S(c.Text), S(c.NewText));
        EXPECT_EQ(result.Text, S(c.Expected)) << c.Info.FText.toStdString();
        EXPECT_EQ(result.Found, c.Found) << c.Info.FText.toStdString();
    }
}

TEST(TermSearch, CountsAndFindsFromAnOffset)
{
    // Upper-cased, the text is "AXA XA AX", which holds "XA" at 0-based 1 and 4. Count() is
    // therefore 2, and from offset 2 only the one at 4 remains. Find from the end takes c = 2, so
    // index 1 maps to the second occurrence, at 4.
    const TTermSearch search(QStringLiteral("aXa xa ax"), QStringLiteral("xa"), true, false);
    EXPECT_EQ(search.Count(), 2);
    EXPECT_EQ(search.Count(2), 1);
    EXPECT_EQ(search.Nth(1, 2), 4);
    EXPECT_EQ(search.Find(MakeOccurenceInfo(kFromEnd, 1), 0), 4);
    // Whole words are judged in the whole text, not at the search start.
    const TTermSearch words(QStringLiteral("abc bc"), QStringLiteral("bc"), false, true);
    // From offset 1 the search meets "bc" at 1, but the 'a' before it in the whole text makes it
    // part of a word. The first whole word is therefore at 4.
    EXPECT_EQ(words.Nth(1, 1), 4);
    EXPECT_EQ(words.Count(1), 1);
}

// --- Regular expressions -------------------------------------------------------

TRegExInfo Regex(const char16_t* pattern, bool ignoreCase = false, bool multiLine = true)
{
    TRegExInfo info;
    info.FRegEx = S(pattern);
    info.FIgnoreCase = ignoreCase;
    info.FMultiLine = multiLine;
    return info;
}

TEST(RegExInfo, CountAndFind)
{
    // "x*" has three empty matches in "ab", at 0, 1 and 2. With the default multi-line option, "^"
    // finds three line starts and "$" finds two line ends. A pattern that does not compile, and an
    // empty pattern, both count 0.
    const struct {
        const char16_t* Pattern;
        const char16_t* Text;
        qsizetype Count;
    } counts[] = {
        { u"a", u"banana", 3 },
        { u"x*", u"ab", 3 },
        { u"^", u"a\r\nb\nc", 3 },
        { u"$", u"a\nb", 2 },
        { u"(", u"((", 0 },
        { u"", u"abc", 0 },
        { u"(a+)+$", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", 0 }, // a limit counts as no match
    };
    for (const auto& c : counts)
        EXPECT_EQ(Regex(c.Pattern).CountMatches(S(c.Text)), c.Count) << QString::fromUtf16(c.Pattern).toStdString();

    const TRegExInfo digits = Regex(u"\\d+");
    // The matches are "12" at 2, "3" at 5 and "456" at 7. Start offset 3 lies inside "12", so the
    // first match from there is "2". Index 4 from the end gives 3 - 4 + 1 = 0 and finds nothing.
    const QString text = QStringLiteral("a12b3c456");
    EXPECT_EQ(digits.FindFirstMatch(text).MatchedText, QStringLiteral("12"));
    EXPECT_EQ(digits.FindMatch(text, 2, 1).StartPos, 5);
    EXPECT_EQ(digits.FindMatch(text, 1, 3).MatchedText, QStringLiteral("2")); // from position 3
    EXPECT_EQ(digits.FindMatch(text, 2, 3).MatchedText, QStringLiteral("3"));
    EXPECT_EQ(digits.FindMatch(text, 4, 1), TRangeInfo{});
    EXPECT_EQ(digits.FindMatch(text, 1, 100), TRangeInfo{});
    EXPECT_EQ(digits.FindMatchOccurrence(text, MakeOccurenceInfo(kFromEnd, 1)).MatchedText, QStringLiteral("456"));
    EXPECT_EQ(digits.FindMatchOccurrence(text, MakeOccurenceInfo(kFromEnd, 4)), TRangeInfo{});
    EXPECT_EQ(digits.GetTextPart(text, MakeOccurenceInfo(kFromStart, 2)), QStringLiteral("3"));
    EXPECT_EQ(digits.GetTextPart(QStringLiteral("none")), QString());

    // Successive matches from an offset: empty matches move on by one
    // character and never split a surrogate pair.
    const QString emoji = QString::fromUtf16(u"a\U0001F600b");
    // The text is four UTF-16 units: a, the two halves of the pair, and b. "x*" matches empty at
    // 0, 1, 3 and 4 but not at 2. That gives 4 matches in all, 3 from offset 1, the second of
    // those at 3, and none from 5, which is past the end.
    const auto xs = TRegex::Get(QStringLiteral("x*"), {});
    EXPECT_EQ(xs->CountMatches(emoji), 4);
    EXPECT_EQ(CountMatchesFrom(*xs, emoji, 1), 3);
    EXPECT_EQ(FindNthMatchFrom(*xs, emoji, 2, 1), (TRegexMatch{ 3, 3 }));
    EXPECT_EQ(CountMatchesFrom(*xs, emoji, 5), 0);

    // An empty match is no found range.
    EXPECT_EQ(Regex(u"x*").FindFirstMatch(QStringLiteral("ab")), TRangeInfo{});
    EXPECT_EQ(Regex(u"x*").FindMatch(QStringLiteral("abx"), 3, 1).MatchedText, QStringLiteral("x"));
    // Options.
    EXPECT_EQ(Regex(u"B", true).FindFirstMatch(QStringLiteral("abc")).StartPos, 2);
    EXPECT_EQ(Regex(u"B").FindFirstMatch(QStringLiteral("abc")).StartPos, 0);
    // With multi-line on, "^" also matches after a line break; "b" is at position 4 because \r and
    // \n take positions 2 and 3.
    EXPECT_EQ(Regex(u"^b", false, true).FindFirstMatch(QStringLiteral("a\r\nb")).StartPos, 4);
    EXPECT_EQ(Regex(u"^b", false, false).FindFirstMatch(QStringLiteral("a\r\nb")).StartPos, 0);
}

TEST(RegExInfo, Replace)
{
    const QString text = QStringLiteral("a1b22c333");
    // "(\\d)+" matches "1", "22" and "333", and group 1 holds the last digit each repetition took,
    // which gives <1>, <2> and <3>. Index 4 is past the three matches.
    TRegExInfo info = Regex(u"(\\d)+");
    EXPECT_EQ(info.ReplaceFirstOrAll(text, QStringLiteral("#")), (TReplaceResult{ QStringLiteral("a#b22c333"), true }));
    info.FReplaceAll = true;
    EXPECT_EQ(info.ReplaceFirstOrAll(text, QStringLiteral("<$1>")),
              (TReplaceResult{ QStringLiteral("a<1>b<2>c<3>"), true }));
    EXPECT_EQ(info.ReplaceMatch(text, QStringLiteral("#"), 2), (TReplaceResult{ QStringLiteral("a1b#c333"), true }));
    EXPECT_EQ(info.ReplaceMatch(text, QStringLiteral("#"), 4), (TReplaceResult{ text, false }));
    EXPECT_EQ(info.ReplaceMatchOccurrence(text, QStringLiteral("#"), MakeOccurenceInfo(kFromEnd, 1)),
              (TReplaceResult{ QStringLiteral("a1b22c#"), true }));
    // octAll replaces every match even with FReplaceAll false, and the call leaves that field
    // unchanged.
    info.FReplaceAll = false;
    EXPECT_EQ(info.ReplaceMatchOccurrence(text, QStringLiteral("#"), MakeOccurenceInfo(kAll, 1)),
              (TReplaceResult{ QStringLiteral("a#b#c#"), true }));
    EXPECT_FALSE(info.FReplaceAll);
    // An invalid template replaces nothing and is not reported as found.
    EXPECT_EQ(info.ReplaceFirstOrAll(text, QStringLiteral("$9")), (TReplaceResult{ text, false }));
    // "[" never compiles and an empty pattern never matches, so both keep the text and report not
    // found.
    EXPECT_EQ(Regex(u"[").ReplaceFirstOrAll(text, QStringLiteral("#")), (TReplaceResult{ text, false }));
    EXPECT_EQ(Regex(u"").ReplaceFirstOrAll(text, QStringLiteral("#")), (TReplaceResult{ text, false }));
    // Empty matches: replace-all ends and inserts between characters.
    TRegExInfo empty = Regex(u"(?=b)");
    empty.FReplaceAll = true;
    EXPECT_EQ(empty.ReplaceFirstOrAll(QStringLiteral("abab"), QStringLiteral("-")),
              (TReplaceResult{ QStringLiteral("a-ba-b"), true }));

    // Without FStringFunc nothing is replaced, although "ab" and "cd" match. With the function,
    // each match is passed through it.
    TRegExInfo upper = Regex(u"[a-z]+");
    EXPECT_EQ(upper.ReplaceMatchesWithFunction(QStringLiteral("ab-cd")),
              (TReplaceResult{ QStringLiteral("ab-cd"), false })); // no function
    upper.FStringFunc = [](const QString& s) { return s.toUpper(); };
    EXPECT_EQ(upper.ReplaceMatchesWithFunction(QStringLiteral("ab-cd")),
              (TReplaceResult{ QStringLiteral("AB-CD"), true }));
}

// --- Character classes ---------------------------------------------------------

TEST(CharTypes, SegmentsAndCounts)
{
    // Group classes cut "a12b3" into the uncounted "a" and "b" and the counted runs "12" and "3".
    // The single-digit class splits the run into "1" and "2".
    EXPECT_EQ(SplitByCharType(QStringLiteral("a12b3"), TCharType::chtDigitGroup).FItems,
              (QStringList{ "a", "12", "b", "3" }));
    EXPECT_EQ(SplitByCharType(QStringLiteral("a12b3"), TCharType::chtDigit).FItems,
              (QStringList{ "a", "1", "2", "b", "3" }));
    EXPECT_EQ(SplitByCharType(QStringLiteral("12ab"), TCharType::chtDigit).FItems, (QStringList{ "1", "2", "ab" }));
    EXPECT_EQ(SplitByCharType(QString(), TCharType::chtDigit).GetCount(), 0);

    // Only counted segments add up: "ab cd  e" has three letter runs and three single spaces, and
    // "a1b" is one alphanumeric run.
    const struct {
        const char16_t* Text;
        TCharType Type;
        qsizetype Count;
    } counts[] = {
        { u"a12b3", TCharType::chtDigitGroup, 2 }, { u"a12b3", TCharType::chtDigit, 3 },
        { u"", TCharType::chtDigit, 0 },           { u"ab cd  e", TCharType::chtAlphaGroup, 3 },
        { u"ab cd  e", TCharType::chtSpace, 3 },   { u"a1b", TCharType::chtAlnumGroup, 1 },
    };
    for (const auto& c : counts)
        EXPECT_EQ(CountTypeOccurrences(S(c.Text), c.Type), c.Count) << QString::fromUtf16(c.Text).toStdString();

    const QString text = QStringLiteral("a12b3");
    const auto group = TCharType::chtDigitGroup;
    // The digit runs start at 2 (length 2) and 5 (length 1). From the end, index 2 is the run at
    // 2, and a third run gives position 0 and length 0.
    EXPECT_EQ(FindTypePos(text, MakeOccurenceInfo(kFromStart, 1), group), 2);
    EXPECT_EQ(GetTypeOccurrenceLength(text, MakeOccurenceInfo(kFromStart, 1), group), 2);
    EXPECT_EQ(FindTypePos(text, MakeOccurenceInfo(kFromStart, 2), group), 5);
    EXPECT_EQ(FindTypePos(text, MakeOccurenceInfo(kFromEnd, 1), group), 5);
    EXPECT_EQ(FindTypePos(text, MakeOccurenceInfo(kFromEnd, 2), group), 2);
    EXPECT_EQ(FindTypePos(text, MakeOccurenceInfo(kFromStart, 3), group), 0);
    EXPECT_EQ(GetTypeOccurrenceLength(text, MakeOccurenceInfo(kFromStart, 3), group), 0);
    // From a start position inside a run, the rest of the run is an occurrence.
    EXPECT_EQ(FindTypePos(text, MakeOccurenceInfo(kFromStart, 1), group, 3), 3);
    // From position 3 the counted segments are "2" at 3 and "3" at 5. The count is 2, so index 2
    // from the end is the one at 3.
    EXPECT_EQ(FindTypePos(text, MakeOccurenceInfo(kFromEnd, 2), group, 3), 3);
    EXPECT_EQ(FindTypePos(text, MakeOccurenceInfo(kFromStart, 1), group, 9), 0);
    // The group segments are "a", "12", "b", "3", so the second run is segment 3. The single-digit
    // segments are "a", "1", "2", "b", "3", so the second digit is segment 2.
    EXPECT_EQ(FindTypeSegment(text, MakeOccurenceInfo(kFromStart, 2), group), 3);
    EXPECT_EQ(FindTypeSegment(text, MakeOccurenceInfo(kFromStart, 2), TCharType::chtDigit), 2);
    EXPECT_EQ(FindTypeSegment(text, MakeOccurenceInfo(kFromStart, 9), group), -1);
}

TEST(CharTypes, TypeInfo)
{
    EXPECT_TRUE(TCharTypeInfo::ContainsType(u"ab1", TCharType::chtDigit));
    EXPECT_FALSE(TCharTypeInfo::ContainsType(u"", TCharType::chtDigit));
    EXPECT_TRUE(TCharTypeInfo::StartsType(u"1b", TCharType::chtDigit));
    EXPECT_FALSE(TCharTypeInfo::StartsType(u"", TCharType::chtDigit));
    EXPECT_TRUE(TCharTypeInfo::EndsType(u"b1", TCharType::chtDigitGroup));
    EXPECT_FALSE(TCharTypeInfo::EndsType(u"1b", TCharType::chtDigit));

    TCharTypeInfo info;
    info.FCharType = TCharType::chtDigitGroup;
    info.FOcrInfo = MakeOccurenceInfo(kFromStart, 1);
    const TRangeInfo range = info.GetTypeRange(QStringLiteral("a12b3"));
    EXPECT_EQ(range.StartPos, 2);
    EXPECT_EQ(range.Length, 2);
    EXPECT_EQ(range.EndPos, 4);
    EXPECT_EQ(range.MatchedText, QStringLiteral("12"));
    info.FOcrInfo = MakeOccurenceInfo(kFromStart, 2);
    EXPECT_EQ(info.GetTypeText(QStringLiteral("a12b3")), QStringLiteral("3"));
    // The run "3" starts at 5, and its EndPos 6 lies one past the five-character text.
    EXPECT_FALSE(info.GetTypeRange(QStringLiteral("a12b3")).EndPosInRange);
    info.FOcrInfo = MakeOccurenceInfo(kFromStart, 3);
    EXPECT_EQ(info.GetTypeRange(QStringLiteral("a12b3")), TRangeInfo{});
}

TEST(CharTypes, ReplaceType)
{
    // Under octAll each group run becomes one "#", while the single-digit class replaces every
    // digit. A text without the class, including the empty one, is unchanged and not found.
    const struct {
        TCharType Type;
        TOccurrenceType OcrType;
        int Index;
        const char16_t* Text;
        const char16_t* Expected;
        bool Found;
    } cases[] = {
        { TCharType::chtDigitGroup, kAll, 1, u"a12b3", u"a#b#", true },
        { TCharType::chtDigit, kAll, 1, u"a12b3", u"a##b#", true },
        { TCharType::chtDigit, kAll, 1, u"abc", u"abc", false },
        { TCharType::chtDigitGroup, kFromStart, 1, u"a12b3", u"a#b3", true },
        { TCharType::chtDigitGroup, kFromEnd, 1, u"a12b3", u"a12b#", true },
        { TCharType::chtDigit, kFromStart, 2, u"a12b3", u"a1#b3", true },
        { TCharType::chtDigit, kFromStart, 4, u"a12b3", u"a12b3", false },
        { TCharType::chtSpace, kAll, 1, u"", u"", false },
    };
    for (const auto& c : cases) {
        TCharTypeInfo info;
        info.FCharType = c.Type;
        info.FOcrInfo = MakeOccurenceInfo(c.OcrType, c.Index);
        const TReplaceResult result = info.ReplaceType(S(c.Text), QStringLiteral("#"));
        EXPECT_EQ(result.Text, S(c.Expected)) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_EQ(result.Found, c.Found) << QString::fromUtf16(c.Text).toStdString();
    }
}

// --- Positions -----------------------------------------------------------------

TPositionsInfo Positions(TRelativePosition relative, TOccurrenceType startType, int p,
                         TOccurrenceType endType = kFromStart, int e = 0)
{
    TPositionsInfo info;
    info.FRelativePos = relative;
    info.FStartInfo = TPosInfo{ startType, p };
    info.FEndInfo = TPosInfo{ endType, e };
    return info;
}

TEST(PositionsInfo, Ranges)
{
    using R = TRelativePosition;
    // From the end, position p is L - p + 1, so kFromEnd 3 is position 6. repBefore then gives
    // "abcde", repUntil "abcdef", repFrom "fgh" and repAfter "gh".
    const QString text = QStringLiteral("abcdefgh"); // L = 8
    const int kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        // For repBetween, FEndInfo from the start is a character count: 3 characters from 2 give
        // "bcd". From the end it is an end position: kFromEnd 2 is 7, which gives "bcdefg". Parts
        // reaching outside the text are clipped, so -3 over 5 keeps only "a".
        TPositionsInfo Info;
        const char16_t* Expected; // the part's text; nullptr: not found
    } cases[] = {
        { Positions(R::repBefore, kFromStart, 3), u"ab" },
        { Positions(R::repBefore, kFromEnd, 3), u"abcde" },
        { Positions(R::repUntil, kFromStart, 3), u"abc" },
        { Positions(R::repUntil, kFromEnd, 3), u"abcdef" },
        { Positions(R::repFrom, kFromStart, 3), u"cdefgh" },
        { Positions(R::repFrom, kFromEnd, 3), u"fgh" },
        { Positions(R::repAfter, kFromStart, 3), u"defgh" },
        { Positions(R::repAfter, kFromEnd, 3), u"gh" },
        { Positions(R::repBetween, kFromStart, 2, kFromStart, 3), u"bcd" },
        { Positions(R::repBetween, kFromStart, 2, kFromEnd, 2), u"bcdefg" },
        { Positions(R::repBetween, kFromEnd, 4, kFromEnd, 1), u"fgh" },
        { Positions(R::repBetween, kFromStart, 6, kFromEnd, 6), nullptr }, // end before start
        { Positions(R::repFrom, kFromStart, 9), nullptr },                 // beyond the text
        { Positions(R::repFrom, kFromStart, kMax), nullptr },
        { Positions(R::repBefore, kFromStart, 1), nullptr }, // empty part
        { Positions(R::repBefore, kFromStart, 0), nullptr },
        { Positions(R::repFrom, kFromStart, 0), nullptr },
        { Positions(R::repUntil, kFromStart, 20), u"abcdefgh" },           // clipped
        { Positions(R::repBetween, kFromStart, -3, kFromStart, 5), u"a" }, // clipped
        { Positions(R::repBetween, kFromStart, 7, kFromStart, kMax), u"gh" },
        { Positions(R::repAfter, kFromEnd, kMax), nullptr },
        { Positions(R::repFromTo, kFromStart, 2), nullptr },
    };
    int row = 0;
    for (const auto& c : cases) {
        const TRangeInfo range = c.Info.GetPositionsRange(text);
        if (!c.Expected) {
            EXPECT_EQ(range, TRangeInfo{}) << "row " << row;
        } else {
            // StartPos is one-based, hence StartPos - 1 for mid.
            EXPECT_EQ(range.MatchedText, S(c.Expected)) << "row " << row;
            EXPECT_EQ(range.Length, range.MatchedText.size()) << "row " << row;
            EXPECT_EQ(range.EndPos, range.StartPos + range.Length) << "row " << row;
            EXPECT_EQ(text.mid(range.StartPos - 1, range.Length), range.MatchedText) << "row " << row;
        }
        ++row;
    }
    EXPECT_EQ(Positions(R::repFrom, kFromStart, 3).GetPositionsRange(QString()), TRangeInfo{});
    // Computed on a given length.
    EXPECT_EQ(Positions(R::repFrom, kFromEnd, 1).GetPositionsRange(text, 4).StartPos, 4);
}

TEST(PositionsInfo, ReplaceAndInsert)
{
    using R = TRelativePosition;
    const QString text = QStringLiteral("abcd");
    // repFrom 3 covers "cd". Position 5 lies past the four characters, so the text is returned
    // unchanged.
    EXPECT_EQ(Positions(R::repFrom, kFromStart, 3).ReplacePositions(text, QStringLiteral("#")),
              (TReplaceResult{ QStringLiteral("ab#"), true }));
    EXPECT_EQ(Positions(R::repFrom, kFromStart, 5).ReplacePositions(text, QStringLiteral("#")),
              (TReplaceResult{ text, false }));
    EXPECT_EQ(Positions(R::repFrom, kFromStart, 2).GetPositionsText(text), QStringLiteral("bcd"));

    const struct {
        TPositionsInfo Info;
        const char16_t* Expected;
        // repBefore accepts positions 1 to L + 1, and 5 appends; repAfter accepts 1 to L. From the
        // end, repAfter 5 is position 0 and inserts at the front, while 6 is out of range.
        bool Found;
    } inserts[] = {
        { Positions(R::repBefore, kFromStart, 1), u"#abcd", true },
        { Positions(R::repBefore, kFromStart, 3), u"ab#cd", true },
        { Positions(R::repBefore, kFromStart, 5), u"abcd#", true },
        { Positions(R::repBefore, kFromStart, 6), u"abcd", false },
        { Positions(R::repBefore, kFromStart, 0), u"abcd", false },
        { Positions(R::repBefore, kFromEnd, 1), u"abc#d", true },
        { Positions(R::repAfter, kFromStart, 1), u"a#bcd", true },
        { Positions(R::repAfter, kFromStart, 4), u"abcd#", true },
        { Positions(R::repAfter, kFromStart, 5), u"abcd", false },
        { Positions(R::repAfter, kFromEnd, 1), u"abcd#", true },
        { Positions(R::repAfter, kFromEnd, 4), u"a#bcd", true },
        { Positions(R::repAfter, kFromEnd, 5), u"#abcd", true },
        { Positions(R::repAfter, kFromEnd, 6), u"abcd", false },
        { Positions(R::repFrom, kFromStart, 2), u"abcd", false },
    };
    int row = 0;
    for (const auto& c : inserts) {
        const TReplaceResult result = c.Info.InsertAtPosition(text, QStringLiteral("#"));
        EXPECT_EQ(result.Text, S(c.Expected)) << "row " << row;
        EXPECT_EQ(result.Found, c.Found) << "row " << row;
        ++row;
    }
    EXPECT_EQ(Positions(R::repBefore, kFromStart, 1).InsertAtPosition(QString(), QStringLiteral("#")),
              (TReplaceResult{ QStringLiteral("#"), true }));
    // An empty new text leaves the text unchanged, so Found is false even though position 2 is
    // valid.
    EXPECT_EQ(Positions(R::repBefore, kFromStart, 2).InsertAtPosition(text, QString()),
              (TReplaceResult{ text, false }));
}

} // namespace
} // namespace pyrax
