/*
 * Pins the behaviour of the free text helpers declared in stringutils.h through table-driven and
 * single-expectation gtest cases: line-break detection and conversion, whole-word tests at a
 * position, term search with optional case folding and whole words, occurrence counting, trimming
 * by character class, the letter numbering, cutting text around characters and markers, per-unit
 * upper-casing and date display. The tests share no state. Each builds its input from UTF-16
 * literals through S, so non-ASCII units arrive unchanged.
 */
#include "runtime/text/stringutils.h"

#include <limits>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

// Builds a QString from a null-terminated UTF-16 literal, so table rows can hold units such as
// U+0131 without depending on the source encoding.
QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

TEST(StringUtils, LineBreaks)
{
    // lbrNone yields an empty string, and lbrAuto resolves to CR LF, the same as lbr1310.
    EXPECT_EQ(LineBreakToStr(TLineBreak::lbrNone), QString());
    EXPECT_EQ(LineBreakToStr(TLineBreak::lbrAuto), QStringLiteral("\r\n"));
    EXPECT_EQ(LineBreakToStr(TLineBreak::lbr1310), QStringLiteral("\r\n"));
    EXPECT_EQ(LineBreakToStr(TLineBreak::lbr13), QStringLiteral("\r"));
    EXPECT_EQ(LineBreakToStr(TLineBreak::lbr10), QStringLiteral("\n"));

    // The rows pin a precedence rather than the first break found. Any CR LF gives lbr1310;
    // otherwise any lone LF gives lbr10; otherwise any CR gives lbr13. Text without a break, even
    // empty text, falls back to lbr1310. For example, a CR CR b LF has two CRs but also an LF, so
    // lbr10 wins; LF followed by CR is no CR LF pair and also gives lbr10.
    const struct {
        const char16_t* Text;
        TLineBreak Expected;
    } cases[] = {
        { u"a\nb\r\nc", TLineBreak::lbr1310 },  { u"a\rb\nc", TLineBreak::lbr10 }, { u"a\rb", TLineBreak::lbr13 },
        { u"abc", TLineBreak::lbr1310 },        { u"", TLineBreak::lbr1310 },      { u"\n\r", TLineBreak::lbr10 },
        { u"a\r\rb\r\n", TLineBreak::lbr1310 }, { u"a\r", TLineBreak::lbr13 },     { u"\r\r\r", TLineBreak::lbr13 },
        { u"a\r\rb\n", TLineBreak::lbr10 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectLineBreak(S(c.Text)), c.Expected) << QString::fromUtf16(c.Text).size();
    // DetectLineBreakStr returns the break itself; x CR y holds only a lone CR, so the result is
    // CR.
    EXPECT_EQ(DetectLineBreakStr(u"x\ry"), QStringLiteral("\r"));
}

TEST(StringUtils, IsWholeWord)
{
    // Position is 1-based: cat in "a cat." starts at 3, and position 0 or a term running past the
    // end gives false. A neighbouring word character (a letter or a decimal digit, but not the low
    // line) blocks the match only when the term's own edge character is a word character too, as
    // the "-x" and "x-" rows show.
    const struct {
        const char16_t* Sub;
        const char16_t* Text;
        qsizetype Position;
        bool Expected;
    } cases[] = {
        { u"-x", u"a-x", 2, true }, // the term's own first character is no letter
        { u"cat", u"category", 1, false },   { u"cat", u"a cat.", 3, true },
        { u"cat", u"acat", 2, false },       { u"cat", u"cat9", 1, false }, // digits continue words
        { u"cat", u"cat_", 1, true },                                       // the low line does not
        { u"x-", u"x-y", 1, true },                                        // the term's own last character is no letter
        { u"\u00E4", u"b\u00E4", 2, false },                               // a-umlaut is a letter
        { u"2", u"\u00B22", 2, true },                                     // superscript two is no decimal digit
        { u"", u"abc", 1, false },           { u"abc", u"abc", 2, false }, // does not fit
        { u"abc", u"abc", 0, false },
    };
    for (const auto& c : cases) {
        // The streamed pair names the failing row in the failure message.
        EXPECT_EQ(IsWholeWord(S(c.Sub), S(c.Text), c.Position), c.Expected)
            << S(c.Sub).toStdString() << " in " << S(c.Text).toStdString();
    }
}

TEST(StringUtils, TermTests)
{
    // ContainsWholeWord(term, text, ignoreCase) looks past non-word hits. The first cat sits
    // inside category and the second stands alone, so the result is true; with cats at the end
    // there is no standalone hit.
    EXPECT_TRUE(ContainsWholeWord(u"cat", u"category cat", false));
    EXPECT_FALSE(ContainsWholeWord(u"cat", u"category cats", false));
    EXPECT_TRUE(ContainsWholeWord(u"CAT", u"a Cat", true));
    EXPECT_FALSE(ContainsWholeWord(u"CAT", u"a Cat", false));
    EXPECT_FALSE(ContainsWholeWord(u"", u"a", false));

    // ContainsTerm takes ignoreCase and then wholeWords; an empty term never matches, whatever the
    // flags.
    EXPECT_TRUE(ContainsTerm(u"AT", u"cat", true, false));
    EXPECT_FALSE(ContainsTerm(u"AT", u"cat", false, false));
    EXPECT_FALSE(ContainsTerm(u"at", u"cat", false, true));
    EXPECT_FALSE(ContainsTerm(u"", u"cat", false, false));
    // Per-unit upper case: "ß" does not become "SS".
    EXPECT_FALSE(ContainsTerm(u"SS", u"Fu\u00DF", true, false));

    // StartsWithTerm and EndsWithTerm take the same argument order. With whole words, the
    // character after a prefix or before a suffix must not continue a word, so ab starts "ab c"
    // but not "abc". A term longer than the text fails.
    EXPECT_TRUE(StartsWithTerm(u"ab", u"abc", false, false));
    EXPECT_TRUE(StartsWithTerm(u"AB", u"abc", true, false));
    EXPECT_FALSE(StartsWithTerm(u"AB", u"abc", false, false));
    EXPECT_FALSE(StartsWithTerm(u"ab", u"abc", false, true));
    EXPECT_TRUE(StartsWithTerm(u"ab", u"ab c", false, true));
    EXPECT_FALSE(StartsWithTerm(u"abcd", u"abc", false, false));
    EXPECT_FALSE(StartsWithTerm(u"", u"abc", false, false));

    EXPECT_TRUE(EndsWithTerm(u"bc", u"abc", false, false));
    EXPECT_TRUE(EndsWithTerm(u"BC", u"abc", true, false));
    EXPECT_FALSE(EndsWithTerm(u"bc", u"abc", false, true));
    EXPECT_TRUE(EndsWithTerm(u"bc", u"a bc", false, true));
    EXPECT_FALSE(EndsWithTerm(u"", u"abc", false, false));
    EXPECT_FALSE(EndsWithTerm(u"abcd", u"abc", false, false));
}

TEST(StringUtils, CountOccurrences)
{
    // Matches do not overlap: five a units hold two separate aa pairs, so the count is 2 rather
    // than the 4 overlapping ones.
    EXPECT_EQ(CountOccurrences(u"aa", u"aaaa", false, false), 2);
    EXPECT_EQ(CountOccurrences(u"aa", u"aaaaa", false, false), 2);
    EXPECT_EQ(CountOccurrences(u"A", u"aAa", true, false), 3);
    EXPECT_EQ(CountOccurrences(u"A", u"aAa", false, false), 1);
    // With whole words the hit inside category is skipped, which leaves the two standalone cats.
    EXPECT_EQ(CountOccurrences(u"cat", u"cat category cat", false, true), 2);
    // An empty term and an empty text both count zero.
    EXPECT_EQ(CountOccurrences(u"", u"abc", false, false), 0);
    EXPECT_EQ(CountOccurrences(u"a", u"", false, false), 0);
}

TEST(StringUtils, Trimming)
{
    // Each option adds one class: spaces, tabs or control characters. TAB is left out of the
    // control class and has to be requested with trmTabs.
    const TTrimOptions all{ TTrimOption::trmSpaces, TTrimOption::trmTabs, TTrimOption::trmControlChars };
    const TTrimOptions spaces{ TTrimOption::trmSpaces };
    EXPECT_TRUE(IsTrimChar(u' ', spaces));
    EXPECT_FALSE(IsTrimChar(u'\t', spaces));
    EXPECT_TRUE(IsTrimChar(u'\t', { TTrimOption::trmTabs }));
    EXPECT_FALSE(IsTrimChar(u'\t', { TTrimOption::trmControlChars })); // TAB has its own option
    EXPECT_TRUE(IsTrimChar(QChar(0), { TTrimOption::trmControlChars }));
    EXPECT_TRUE(IsTrimChar(u'\n', { TTrimOption::trmControlChars }));
    // Neither DEL nor the no-break space counts as a trim character, even with every option set.
    EXPECT_FALSE(IsTrimChar(QChar(0x7F), all));
    EXPECT_FALSE(IsTrimChar(QChar(0xA0), all));

    // The left trim stops at a and the right trim at b. With only spaces allowed, both ends stop
    // at the TAB, which keeps the TAB and the control unit inside.
    const QString text = QStringLiteral(" \t\x01 a b \t ");
    EXPECT_EQ(TrimLeftChars(text, all), QStringLiteral("a b \t "));
    EXPECT_EQ(TrimRightChars(text, all), QStringLiteral(" \t\x01 a b"));
    EXPECT_EQ(TrimChars(text, all), QStringLiteral("a b"));
    EXPECT_EQ(TrimChars(text, spaces), QStringLiteral("\t\x01 a b \t"));
    // Text made up only of trim characters trims to an empty QString.
    EXPECT_EQ(TrimChars(QStringLiteral("   "), spaces), QString());

    // TrimBlankText leaves text with visible content untouched. For blank text it removes only the
    // characters the options name, so the TAB between the spaces survives.
    EXPECT_EQ(TrimBlankText(QStringLiteral(" \t "), spaces), QStringLiteral("\t"));
    EXPECT_EQ(TrimBlankText(QStringLiteral(" x "), spaces), QStringLiteral(" x "));
    EXPECT_EQ(WhiteSpaceToStr(TWhiteSpace::wstTab), QStringLiteral("\t"));
    EXPECT_EQ(WhiteSpaceToStr(TWhiteSpace::wstSpace), QStringLiteral(" "));
}

TEST(StringUtils, LettersAsNumbers)
{
    // The letters form a bijective base-26 numbering with A as 1 and no zero digit: 28 is 1 times
    // 26 plus 2, giving AB; 703 is 676 plus 26 plus 1, giving AAA; 702 is 26 times 26 plus 26,
    // giving ZZ.
    const struct {
        std::int64_t Number;
        const char* Letters;
    } cases[] = { { 1, "A" },   { 26, "Z" },  { 27, "AA" },  { 28, "AB" },
                  { 52, "AZ" }, { 53, "BA" }, { 702, "ZZ" }, { 703, "AAA" } };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberToLetters(c.Number), QLatin1StringView(c.Letters));
        EXPECT_EQ(LettersToNumber(QString::fromLatin1(c.Letters)), c.Number);
    }
    // Numbers below 1 have no letters and give an empty string.
    EXPECT_EQ(NumberToLetters(0), QString());
    EXPECT_EQ(NumberToLetters(-5), QString());
    // Reading accepts lower case and reads empty text as 0. A run too long for 64 bits saturates
    // at the largest int64 instead of wrapping.
    EXPECT_EQ(LettersToNumber(u"ab"), 28);
    EXPECT_EQ(LettersToNumber(u""), 0);
    EXPECT_EQ(LettersToNumber(QString(40, u'Z')), std::numeric_limits<std::int64_t>::max());
}

TEST(StringUtils, Cutting)
{
    // A count past the length empties the text, and a negative count leaves it whole.
    EXPECT_EQ(RemoveLeadingChars(QStringLiteral("abc"), 2), QStringLiteral("c"));
    EXPECT_EQ(RemoveLeadingChars(QStringLiteral("abc"), 5), QString());
    EXPECT_EQ(RemoveLeadingChars(QStringLiteral("abc"), -1), QStringLiteral("abc"));
    EXPECT_EQ(RemoveTrailingChars(QStringLiteral("abc"), 1), QStringLiteral("ab"));
    EXPECT_EQ(RemoveTrailingChars(QStringLiteral("abc"), 9), QString());
    // RemoveLeadingText removes as many units as the second text holds, whatever their content:
    // xyz has three units, so abc goes even though it differs.
    EXPECT_EQ(RemoveLeadingText(QStringLiteral("abcdef"), u"xyz"), QStringLiteral("def"));

    const QString path = QStringLiteral("a/b/c");
    // The flag selects the last occurrence instead of the first. GetTextFromChar keeps the
    // character and returns the whole text when the character is missing; GetTextAfterChar drops
    // it and returns empty text when it is missing.
    EXPECT_EQ(GetTextFromChar(u'/', path, false), QStringLiteral("/b/c"));
    EXPECT_EQ(GetTextFromChar(u'/', path, true), QStringLiteral("/c"));
    EXPECT_EQ(GetTextFromChar(u'|', path, false), path);
    EXPECT_EQ(GetTextAfterChar(u'/', path, false), QStringLiteral("b/c"));
    EXPECT_EQ(GetTextAfterChar(u'/', path, true), QStringLiteral("c"));
    EXPECT_EQ(GetTextAfterChar(u'|', path, false), QString());
    // GetTextUpToLastChar keeps the last separator and GetTextBeforeLastChar drops it; both return
    // the whole text when the character is absent.
    EXPECT_EQ(GetTextUpToLastChar(u'/', path), QStringLiteral("a/b/"));
    EXPECT_EQ(GetTextUpToLastChar(u'|', path), path);
    EXPECT_EQ(GetTextUpToLastChar(u'|', QString()), QString());
    EXPECT_EQ(GetTextBeforeLastChar(u'/', path), QStringLiteral("a/b"));
    EXPECT_EQ(GetTextBeforeLastChar(u'|', path), path);

    // AddLeadingChar adds the character only when the text does not already start with it, and
    // that check ignores case, so a is not added before Abc.
    EXPECT_EQ(AddLeadingChar(QStringLiteral("abc"), u'.'), QStringLiteral(".abc"));
    EXPECT_EQ(AddLeadingChar(QStringLiteral(".abc"), u'.'), QStringLiteral(".abc"));
    EXPECT_EQ(AddLeadingChar(QStringLiteral("Abc"), u'a'), QStringLiteral("Abc"));
    EXPECT_EQ(AddLeadingChar(QString(), u'.'), QStringLiteral("."));

    const QString pairs = QStringLiteral("x<V1>one</V1><V2>two</V2>");
    EXPECT_EQ(GetTextBetween(pairs, u"<V1>", u"</V1>"), QStringLiteral("one"));
    EXPECT_EQ(GetTextBetween(pairs, u"<V2>", u"</V2>"), QStringLiteral("two"));
    EXPECT_EQ(GetTextBetween(pairs, u"<V3>", u"</V3>"), QString());
    // When the end marker occurs before the start marker, the result is empty even though a later
    // pair encloses a. An empty enclosed part also gives empty text.
    EXPECT_EQ(GetTextBetween(QStringLiteral("</V1><V1>a</V1>"), u"<V1>", u"</V1>"), QString());
    EXPECT_EQ(GetTextBetween(QStringLiteral("<V1></V1>"), u"<V1>", u"</V1>"), QString());

    // The prefix is taken over all strings: /a/b and /a/d agree only up to /a/. A single string is
    // its own prefix, and an empty list gives an empty string.
    EXPECT_EQ(GetCommonPrefix({ QStringLiteral("C:\\a\\x.txt"), QStringLiteral("C:\\b\\x.txt") }),
              QStringLiteral("C:\\"));
    EXPECT_EQ(GetCommonPrefix({ QStringLiteral("/a/b"), QStringLiteral("/a/b/c"), QStringLiteral("/a/d") }),
              QStringLiteral("/a/"));
    EXPECT_EQ(GetCommonPrefix({ QStringLiteral("abc") }), QStringLiteral("abc"));
    EXPECT_EQ(GetCommonPrefix({}), QString());
}

TEST(StringUtils, UpCaseUnitsKeepsTheLength)
{
    // Upper-casing works unit by unit. ß has no single-unit capital and stays as it is, dotless ı
    // becomes I, and ÿ becomes U+0178. The length is therefore unchanged, unlike a full case
    // mapping that turns ß into SS.
    const QString text = S(u"stra\u00DFe \u0131i\u00FF");
    const QString up = UpCaseUnits(text);
    EXPECT_EQ(up, S(u"STRA\u00DFE II\u0178"));
    EXPECT_EQ(up.size(), text.size());
}

TEST(StringUtils, DateTimeToDisplayStrShowsDateAndTimeWithSeconds)
{
    // Only the year and the zero-padded minute and second are checked, so the checks do not depend
    // on the order or separators of the display format.
    const QDateTime dt(QDate(2026, 3, 4), QTime(13, 5, 9));
    const QString shown = DateTimeToDisplayStr(dt);
    EXPECT_TRUE(shown.contains(QStringLiteral("2026"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("05")) && shown.contains(QStringLiteral("09"))) << shown.toStdString();
}

} // namespace
} // namespace pyrax
