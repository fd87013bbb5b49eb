/*
 * Exercises the text-part engine through tables of input texts and expected results. Delim and
 * Pattern build one search term, plain or regular expression. Part wraps one or two of these with
 * a relative position and a repeat flag, and TypePart does the same with character classes. Each
 * test calls one operation on the built part and compares the returned text, position or found
 * flag. The operations are extracting the text, locating its range or insert position, replacing
 * it, or inserting at the delimiters.
 */
#include "runtime/text/textparts.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using R = TRelativePosition;
constexpr auto kFromStart = TOccurrenceType::octIndexFromStart;
constexpr auto kFromEnd = TOccurrenceType::octIndexFromEnd;

// Converts a UTF-16 literal, so the case tables can hold plain char16_t pointers and build
// QStrings only when a row is checked.
QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Builds one plain-text search term; by default it means the first occurrence from the start,
// matched case-sensitively and also inside longer words.
TPartTextData Delim(const char16_t* term, int index = 1, TOccurrenceType type = kFromStart, bool ignoreCase = false,
                    bool wholeWords = false, bool regex = false)
{
    TPartTextData data;
    data.FSearchWord = S(term);
    data.FOcrInfo = MakeOccurenceInfo(type, index);
    data.FIgnoreCase = ignoreCase;
    data.FWholeWords = wholeWords;
    data.FRegex = regex;
    return data;
}

// The same term read as a regular expression, with case and word matching left at their defaults.
TPartTextData Pattern(const char16_t* pattern, int index = 1, TOccurrenceType type = kFromStart)
{
    return Delim(pattern, index, type, false, false, true);
}

// The second term stays default-built unless given; the cases pass one only for the two-delimiter
// positions between and from-to, where the repeat flag makes them take every part instead of the
// first.
TPartTextInfo Part(R relative, TPartTextData first, TPartTextData second = {}, bool repeat = false)
{
    TPartTextInfo info;
    info.FRelativePos = relative;
    info.FData = std::move(first);
    info.FData2 = std::move(second);
    info.FRepeatExecution = repeat;
    return info;
}

TEST(PartTextData, GetOffset)
{
    const QString text = QStringLiteral("abcABCabc");
    QString matched;
    // Offsets are one-based: a match at the very start gives 1, and the matched text comes back
    // through the optional pointer.
    EXPECT_EQ(Delim(u"abc").GetOffset(text, 0, &matched), 1);
    EXPECT_EQ(matched, QStringLiteral("abc"));
    // A start offset of 2 passes over the first match, so the next case-sensitive one, at 7, is
    // found.
    EXPECT_EQ(Delim(u"abc").GetOffset(text, 2), 7);
    // Ignoring case, the upper-case run at 4 is the first match after offset 2.
    EXPECT_EQ(Delim(u"abc", 1, kFromStart, true).GetOffset(text, 2, &matched), 4);
    EXPECT_EQ(matched, QStringLiteral("ABC")); // the text's own characters
    // Counting from the end returns the last match, at 7.
    EXPECT_EQ(Delim(u"abc", 1, kFromEnd, true).GetOffset(text, 0), 7);
    // With octAll the index still picks which match's offset is returned: the second gives 7, the
    // first gives 1.
    EXPECT_EQ(Delim(u"abc", 2, TOccurrenceType::octAll).GetOffset(text, 0), 7);
    EXPECT_EQ(Delim(u"abc", 1, TOccurrenceType::octAll).GetOffset(text, 0), 1);
    // A start beyond the text finds nothing: the result is 0 and the matched text is reset to
    // empty.
    EXPECT_EQ(Delim(u"abc").GetOffset(text, 20, &matched), 0);
    EXPECT_EQ(matched, QString());
    // An empty search term never matches.
    EXPECT_EQ(Delim(u"").GetOffset(text, 0), 0);
    // A regular expression reports its whole match, here the three capitals starting at 4.
    EXPECT_EQ(Pattern(u"[A-Z]+").GetOffset(text, 0, &matched), 4);
    EXPECT_EQ(matched, QStringLiteral("ABC"));
    // From the end, the last "b" of the text, at 8, is found.
    EXPECT_EQ(Pattern(u"b", 1, kFromEnd).GetOffset(text, 3), 8);
    // A pattern that does not compile counts as no match and gives 0.
    EXPECT_EQ(Pattern(u"(").GetOffset(text, 0), 0);
}

TEST(PartTextInfo, TextOfParts)
{
    // Each row pairs a part with a text and the expected extraction. A single occurrence picks one
    // part, while repeated between and from-to join every part found, in order. A missing closer,
    // an empty delimiter, a delimiter at the text's edge and the repSurround position all give an
    // empty result.
    const struct {
        TPartTextInfo Info;
        const char16_t* Text;
        const char16_t* Expected;
    } cases[] = {
        { Part(R::repAfter, Delim(u"=")), u"a=b=c", u"b=c" },
        { Part(R::repAfter, Delim(u"=", 2)), u"a=b=c", u"c" },
        { Part(R::repBefore, Delim(u"=", 1, kFromEnd)), u"a=b=c", u"a=b" },
        { Part(R::repUntil, Delim(u"abc", 1, kFromStart, true)), u"xxABCyy", u"xxABC" },
        { Part(R::repFrom, Delim(u"=")), u"a=b=c", u"=b=c" },
        { Part(R::repBetween, Delim(u"["), Delim(u"]"), true), u"[a][b]", u"ab" },
        { Part(R::repBetween, Delim(u"["), Delim(u"]"), false), u"[a][b]", u"a" },
        { Part(R::repFromTo, Delim(u"["), Delim(u"]"), true), u"[a][b]", u"[a][b]" },
        { Part(R::repFromTo, Delim(u"["), Delim(u"]"), false), u"[a][b]", u"[a]" },
        // A closing delimiter never opens the next part.
        { Part(R::repBetween, Delim(u"\""), Delim(u"\""), true), u"\"a\" \"b\"", u"ab" },
        { Part(R::repBetween, Delim(u"["), Delim(u"]"), true), u"[a", u"" },
        { Part(R::repBetween, Delim(u"cat", 1, kFromStart, false, true), Delim(u"."), true), u"category. cat one.",
          u" one" },
        { Part(R::repAfter, Delim(u"")), u"a=b", u"" },
        { Part(R::repBetween, Delim(u""), Delim(u""), true), u"abc", u"" },
        { Part(R::repAfter, Delim(u"=")), u"abc=", u"" },
        { Part(R::repBefore, Delim(u"=")), u"=abc", u"" },
        { Part(R::repSurround, Delim(u"=")), u"a=b", u"" },
        { Part(R::repBetween, Pattern(u"\\d+"), Pattern(u"\\d+"), true), u"1a22b333c4", u"abc" },
        { Part(R::repAfter, Pattern(u"^", 2)), u"a\r\nb", u"b" },
        { Part(R::repBetween, Pattern(u"x*"), Pattern(u"x*"), true), u"abc", u"" },
        { Part(R::repBefore, Pattern(u"[")), u"a[b", u"" },
    };
    // The row number goes into each failure message, so a failing entry of the table can be found.
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.Info.GetTextPart(S(c.Text)), S(c.Expected)) << "row " << row;
        ++row;
    }

    // FRepetitions caps how many repeated parts are collected: with 2, the third part "c" is left
    // out.
    TPartTextInfo limited = Part(R::repBetween, Delim(u"("), Delim(u")"), true);
    limited.FRepetitions = 2;
    EXPECT_EQ(limited.GetTextPart(QStringLiteral("(a)(b)(c)")), QStringLiteral("ab"));
    limited.FRepetitions = 0; // at least one part
    EXPECT_EQ(limited.GetTextPart(QStringLiteral("(a)(b)(c)")), QStringLiteral("a"));
}

TEST(PartTextInfo, RangeAndInsertPos)
{
    const QString text = QStringLiteral("a=b=c");
    // The first "=" stands at position 2, so the part after it starts at 3 and runs to the end,
    // three characters long.
    const TRangeInfo range = Part(R::repAfter, Delim(u"=")).GetPartRange(text);
    EXPECT_EQ(range.StartPos, 3);
    EXPECT_EQ(range.Length, 3);
    EXPECT_EQ(range.MatchedText, QStringLiteral("b=c"));
    // Between the two signs the part again starts at 3; from-to keeps both delimiters in the
    // matched text.
    EXPECT_EQ(Part(R::repBetween, Delim(u"="), Delim(u"=")).GetPartRange(text).StartPos, 3);
    EXPECT_EQ(Part(R::repFromTo, Delim(u"="), Delim(u"=")).GetPartRange(text).MatchedText, QStringLiteral("=b="));
    EXPECT_EQ(Part(R::repBefore, Delim(u"a")).GetPartRange(text), TRangeInfo{}); // empty part
    // A delimiter that is never found also yields the default range.
    EXPECT_EQ(Part(R::repBefore, Delim(u"x")).GetPartRange(text), TRangeInfo{});

    // Insert positions for the "=" at position 2: before gives 1, from gives 2 and after gives 3.
    EXPECT_EQ(Part(R::repBefore, Delim(u"=")).GetInsertPos(text), 1);
    EXPECT_EQ(Part(R::repAfter, Delim(u"=")).GetInsertPos(text), 3);
    EXPECT_EQ(Part(R::repFrom, Delim(u"=")).GetInsertPos(text), 2);
    // A missing or an empty delimiter gives -1 instead of a position.
    EXPECT_EQ(Part(R::repBefore, Delim(u"x")).GetInsertPos(text), -1);
    EXPECT_EQ(Part(R::repBefore, Delim(u"")).GetInsertPos(text), -1);
}

TEST(PartTextInfo, ReplacePart)
{
    // Each row replaces the part with "#" and checks both the new text and Found. A delimiter at
    // the very end still yields an empty part after it, which is filled in. Repeated between
    // replaces each pair, empty pairs included. An unclosed pair, an empty delimiter or
    // repSurround leave the text unchanged and report not found.
    const struct {
        TPartTextInfo Info;
        const char16_t* Text;
        const char16_t* Expected;
        bool Found;
    } cases[] = {
        { Part(R::repBefore, Delim(u"=")), u"a=b", u"#=b", true },
        { Part(R::repUntil, Delim(u"=")), u"a=b", u"#b", true },
        { Part(R::repFrom, Delim(u"=")), u"a=b", u"a#", true },
        { Part(R::repAfter, Delim(u"=")), u"a=b", u"a=#", true },
        { Part(R::repAfter, Delim(u"=")), u"ab=", u"ab=#", true },
        { Part(R::repBetween, Delim(u"("), Delim(u")"), true), u"(x)(y)", u"(#)(#)", true },
        { Part(R::repBetween, Delim(u"("), Delim(u")"), false), u"(x)(y)", u"(#)(y)", true },
        { Part(R::repBetween, Delim(u"("), Delim(u")"), true), u"()()", u"(#)(#)", true },
        { Part(R::repFromTo, Delim(u"("), Delim(u")"), true), u"a(x)b(y)c", u"a#b#c", true },
        { Part(R::repBetween, Delim(u"("), Delim(u")"), true), u"(x", u"(x", false },
        { Part(R::repBetween, Delim(u"\""), Delim(u"\""), true), u"\"a\" \"b\"", u"\"#\" \"#\"", true },
        // A replacement that changes nothing ends the repetition.
        { Part(R::repBetween, Delim(u"("), Delim(u")"), true), u"(#)(y)", u"(#)(y)", true },
        { Part(R::repAfter, Delim(u"")), u"a=b", u"a=b", false },
        { Part(R::repBetween, Delim(u""), Delim(u")"), true), u"(x)", u"(x)", false },
        { Part(R::repSurround, Delim(u"=")), u"a=b", u"a=b", false },
        // Empty matches as delimiters: every part is empty, the loop still ends.
        { Part(R::repBetween, Pattern(u"x*"), Pattern(u"x*"), true), u"ab", u"#a#b", true },
        { Part(R::repFromTo, Pattern(u"(?=b)"), Pattern(u"b"), true), u"abab", u"a#a#", true },
    };
    int row = 0;
    for (const auto& c : cases) {
        // Every row uses the same one-character replacement, so the expected texts show where each
        // part was.
        const TReplaceResult result = c.Info.ReplacePart(S(c.Text), QStringLiteral("#"));
        EXPECT_EQ(result.Text, S(c.Expected)) << "row " << row;
        EXPECT_EQ(result.Found, c.Found) << "row " << row;
        ++row;
    }
    // With two repetitions and an empty replacement, only the first two pairs are emptied; the
    // third keeps its "c".
    TPartTextInfo limited = Part(R::repBetween, Delim(u"("), Delim(u")"), true);
    limited.FRepetitions = 2;
    EXPECT_EQ(limited.ReplacePart(QStringLiteral("(a)(b)(c)"), QString()).Text, QStringLiteral("()()(c)"));
}

TEST(PartTextInfo, Insert)
{
    // Each row inserts the new text at every occurrence of the delimiter, before or after it.
    // Matches do not overlap: "aa" is found twice in "aaaa", not three times. Empty new text, a
    // missing or empty delimiter and the from position leave the text unchanged and not found. The
    // "^" pattern marks the start of every line, including after a CR LF break.
    const struct {
        TPartTextInfo Info;
        const char16_t* Text;
        const char16_t* NewText;
        const char16_t* Expected;
        bool Found;
    } all[] = {
        { Part(R::repBefore, Delim(u"ab")), u"abab", u"-", u"-ab-ab", true },
        { Part(R::repAfter, Delim(u"ab")), u"abab", u"-", u"ab-ab-", true },
        { Part(R::repBefore, Delim(u"aa")), u"aaaa a", u"-", u"-aa-aa a", true },
        { Part(R::repBefore, Delim(u"AB", 1, kFromStart, true)), u"xaby", u"-", u"x-aby", true },
        { Part(R::repAfter, Delim(u"ab", 1, kFromStart, false, true)), u"abc ab", u"-", u"abc ab-", true },
        { Part(R::repBefore, Delim(u"ab")), u"abab", u"", u"abab", false },
        { Part(R::repBefore, Delim(u"x")), u"abab", u"-", u"abab", false },
        { Part(R::repBefore, Delim(u"")), u"abab", u"-", u"abab", false },
        { Part(R::repFrom, Delim(u"ab")), u"abab", u"-", u"abab", false },
        { Part(R::repBefore, Pattern(u"^")), u"a\r\nb", u"> ", u"> a\r\n> b", true },
        { Part(R::repAfter, Pattern(u"\\d+")), u"a1b22", u"#", u"a1#b22#", true },
    };
    int row = 0;
    for (const auto& c : all) {
        const TReplaceResult result = c.Info.InsertAtAllDelimiters(S(c.Text), S(c.NewText));
        EXPECT_EQ(result.Text, S(c.Expected)) << "row " << row;
        EXPECT_EQ(result.Found, c.Found) << "row " << row;
        ++row;
    }

    // InsertAtDelimiter inserts only at the chosen occurrence: before the second "=", or after the
    // first.
    const QString text = QStringLiteral("a=b=c");
    EXPECT_EQ(Part(R::repBefore, Delim(u"=", 2)).InsertAtDelimiter(text, QStringLiteral("#")),
              (TReplaceResult{ QStringLiteral("a=b#=c"), true }));
    EXPECT_EQ(Part(R::repAfter, Delim(u"=")).InsertAtDelimiter(text, QStringLiteral("#")),
              (TReplaceResult{ QStringLiteral("a=#b=c"), true }));
    // A missing delimiter and the from position both return the text unchanged with Found false.
    EXPECT_EQ(Part(R::repAfter, Delim(u"x")).InsertAtDelimiter(text, QStringLiteral("#")),
              (TReplaceResult{ text, false }));
    EXPECT_EQ(Part(R::repFrom, Delim(u"=")).InsertAtDelimiter(text, QStringLiteral("#")),
              (TReplaceResult{ text, false }));
}

// --- Parts between character classes --------------------------------------------

TPartTypeInfo TypePart(R relative, TCharType first, int index, TCharType second = TCharType::chtDigit, int index2 = 1,
                       bool repeat = false)
{
    // The part's bounds are occurrences of character classes, both counted from the start; the
    // second class defaults to chtDigit and matters only for two-bound positions.
    TPartTypeInfo info;
    info.FRelativePos = relative;
    info.FCharType = first;
    info.FOcrInfo = MakeOccurenceInfo(kFromStart, index);
    info.FCharType2 = second;
    info.FOcrInfo2 = MakeOccurenceInfo(kFromStart, index2);
    info.FRepeatExecution = repeat;
    return info;
}

TEST(PartTypeInfo, Parts)
{
    // In "ab12cd 34 ef" a digit group counts once, so between the first group "12" and the next
    // group "34" lies "cd ".
    const auto digits = TCharType::chtDigitGroup;
    const auto space = TCharType::chtSpace;
    const QString text = QStringLiteral("ab12cd 34 ef");
    EXPECT_EQ(TypePart(R::repBetween, digits, 1, digits).GetTextPart(text), QStringLiteral("cd "));
    EXPECT_EQ(TypePart(R::repFromTo, digits, 1, space).GetTextPart(text), QStringLiteral("12cd "));
    EXPECT_EQ(TypePart(R::repAfter, digits, 2).GetTextPart(text), QStringLiteral(" ef"));
    // chtDigit counts single digits, so the second occurrence is the "2" of "12", and the part
    // until it ends there.
    EXPECT_EQ(TypePart(R::repUntil, TCharType::chtDigit, 2).GetTextPart(text), QStringLiteral("ab12"));
    // There is no third digit group, so the part is empty.
    EXPECT_EQ(TypePart(R::repBefore, digits, 3).GetTextPart(text), QString());
    // One part only, even with repetition.
    EXPECT_EQ(TypePart(R::repBetween, space, 1, space, 1, true).GetTextPart(QStringLiteral("a b c d")),
              QStringLiteral("b"));

    // The second group "34" starts at position 8, and from keeps it in the part.
    const TRangeInfo range = TypePart(R::repFrom, digits, 2).GetPartRange(text);
    EXPECT_EQ(range.StartPos, 8);
    EXPECT_EQ(range.MatchedText, QStringLiteral("34 ef"));
    // Insert positions around the first group "12": after gives 5, before gives 2, and a fifth
    // group, which does not exist, gives -1.
    EXPECT_EQ(TypePart(R::repAfter, digits, 1).GetInsertPos(text), 5);
    EXPECT_EQ(TypePart(R::repBefore, digits, 1).GetInsertPos(text), 2);
    EXPECT_EQ(TypePart(R::repBefore, digits, 5).GetInsertPos(text), -1);

    // After the part between 1 and 2, the closing 2 does not open the next part, so "b" stays and
    // the next part lies between 3 and 4.
    EXPECT_EQ(TypePart(R::repBetween, TCharType::chtDigit, 1, TCharType::chtDigit, 1, true)
                  .ReplacePart(QStringLiteral("1a2b3c4"), QStringLiteral("#")),
              (TReplaceResult{ QStringLiteral("1#2b3#4"), true }));
    // With no digit group, the text comes back unchanged and not found.
    EXPECT_EQ(TypePart(R::repAfter, digits, 1).ReplacePart(QStringLiteral("abc"), QStringLiteral("#")),
              (TReplaceResult{ QStringLiteral("abc"), false }));
    EXPECT_EQ(TypePart(R::repAfter, digits, 1).InsertAtDelimiter(text, QStringLiteral("#")),
              (TReplaceResult{ QStringLiteral("ab12#cd 34 ef"), true }));
}

TEST(PartTypeInfo, InsertAtAllDelimiters)
{
    // Rows insert at every class occurrence, before each digit group or after each single digit;
    // no digit, empty new text or the between position report not found.
    const struct {
        TPartTypeInfo Info;
        const char16_t* Text;
        const char16_t* NewText;
        const char16_t* Expected;
        bool Found;
    } cases[] = {
        { TypePart(R::repBefore, TCharType::chtDigitGroup, 1), u"a12b3", u"#", u"a#12b#3", true },
        { TypePart(R::repAfter, TCharType::chtDigit, 1), u"a12b3", u"#", u"a1#2#b3#", true },
        { TypePart(R::repAfter, TCharType::chtDigit, 1), u"abc", u"#", u"abc", false },
        { TypePart(R::repAfter, TCharType::chtDigit, 1), u"a1", u"", u"a1", false },
        { TypePart(R::repBetween, TCharType::chtDigit, 1), u"a1", u"#", u"a1", false },
    };
    int row = 0;
    for (const auto& c : cases) {
        const TReplaceResult result = c.Info.InsertAtAllDelimiters(S(c.Text), S(c.NewText));
        EXPECT_EQ(result.Text, S(c.Expected)) << "row " << row;
        EXPECT_EQ(result.Found, c.Found) << "row " << row;
        ++row;
    }
}

} // namespace
} // namespace pyrax
