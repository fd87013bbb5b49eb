/*
 * Checks the case worker against tables of inputs and expected outputs: whole-text operations with
 * ChangeNotation, that ChangeCaseUnits keeps the unit count, and every kind of area with
 * ChangeNotationOfArea. Each row gets a fresh TStringNotationChanger. Area rows set the area kind
 * first, then run a set-up callback that fills TNotationAreaInfo. A failing row prints its input
 * text or its name, and the last test also reads the range GetNotationRange reports.
 */
#include "runtime/text/caseworkers.h"

#include <gtest/gtest.h>

#include <functional>

namespace pyrax {
namespace {

constexpr auto kFromStart = TOccurrenceType::octIndexFromStart;
constexpr auto kFromEnd = TOccurrenceType::octIndexFromEnd;
constexpr auto kAll = TOccurrenceType::octAll;

// Builds a QString from a null-terminated UTF-16 literal, so rows can hold non-ASCII text
// directly.
QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

struct TNotationCase {
    TCaseType CaseType;
    TNotationOperation Operation;
    const char16_t* Text;
    const char16_t* Expected;
};

TEST(StringNotationChanger, ChangeNotation)
{
    using N = TNotationOperation;
    constexpr auto up = TCaseType::catUpperCase;
    constexpr auto low = TCaseType::catLowerCase;
    // Rows to note: an apostrophe inside a word does not start a capital ("don't"), but a leading
    // one does ("'Tis"). A digit counts as letter-or-digit, so "a1b" keeps its b, and after-spaces
    // reacts to a space but not to a tab or hyphen. Upper case only raises, so "wORLD" keeps its
    // capitals, ß stays ß while ǆ becomes Ǆ, and with lower case every operation lowers the whole
    // text.
    const TNotationCase cases[] = {
        { up, N::nooUpAfterNonLit, u"don't stop-now", u"Don't Stop-Now" },
        { up, N::nooUpAfterNonLit, u"'tis a 'quote'", u"'Tis A 'Quote'" },
        { up, N::nooUpAfterNonLit, u"x'", u"X'" },
        { up, N::nooUpAfterNonLit, u"a1b c_d", u"A1b C_D" },
        { up, N::nooUpAfterSpaces, u"hello  wORLD", u"Hello  WORLD" },
        { up, N::nooUpAfterSpaces, u"one-two\tthree", u"One-two\tthree" },
        { up, N::nooUpFirstLetter, u"123 abc", u"123 abc" },
        { up, N::nooUpFirstLetter, u"  -abc def", u"  -Abc def" },
        { up, N::nooUpFirstLetter, u"--", u"--" },
        { up, N::nooUpFirstChar, u"abc def", u"Abc def" },
        { up, N::nooUpFirstChar, u" abc", u" abc" },
        { up, N::nooUpAll, u"straße ǆ éa", u"STRAßE Ǆ ÉA" },
        { low, N::nooUpAll, u"StRAẞE ÄÖÜ", u"straße äöü" },
        { low, N::nooUpFirstChar, u"ABC", u"abc" },
        { up, N::nooUpAll, u"", u"" },
        { up, N::nooUpAfterSpaces, u"", u"" },
    };
    // A new changer per row, so no setting carries over from the row before.
    for (const auto& c : cases) {
        TStringNotationChanger changer;
        changer.FCaseType = c.CaseType;
        changer.FOperation = c.Operation;
        EXPECT_EQ(changer.ChangeNotation(S(c.Text)), S(c.Expected)) << S(c.Text).toStdString();
    }
}

TEST(StringNotationChanger, MappingKeepsEveryLength)
{
    // A character outside the basic plane and one whose full mapping grows.
    const QString text = S(u"ß\U00010428ŉ");
    for (const auto caseType : { TCaseType::catUpperCase, TCaseType::catLowerCase })
        EXPECT_EQ(ChangeCaseUnits(text, caseType).size(), text.size());
}

using TAreaSetUp = std::function<void(TNotationAreaInfo&)>;

// There is no case type field, so area rows run with the default, upper case.
struct TAreaCase {
    const char* Name;
    TNotationArea Area;
    TAreaSetUp SetUp;
    TNotationOperation Operation;
    const char16_t* Text;
    const char16_t* Expected;
};

TAreaSetUp Term(const char16_t* term, TOccurrenceType type, int index = 1, bool ignoreCase = false,
                bool wholeWords = false, bool regex = false)
{
    // Captures by value, so the callback can sit in a table and run later; the regex flag stays
    // false in every row here.
    return [=](TNotationAreaInfo& info) {
        info.FOcrInfo.FText = S(term);
        info.FOcrInfo.FOcrInfo = MakeOccurenceInfo(type, index);
        info.FOcrInfo.FIgnoreCase = ignoreCase;
        info.FOcrInfo.FWholeWords = wholeWords;
        info.FOcrInfo.FRegex = regex;
    };
}

TEST(StringNotationChanger, ChangeNotationOfArea)
{
    using A = TNotationArea;
    using N = TNotationOperation;
    const TAreaSetUp nothing = [](TNotationAreaInfo&) {};
    // With octAll and ignore case, every occurrence becomes the changed form of the one at the
    // index: index 2 picks "ABC", which up-first-char leaves as is, so all three read "ABC". A
    // pattern area changes each match on its own ("Sing, Bring"). A missing or empty term and an
    // invalid pattern leave the text unchanged. The alpha-group class counts the run "two" as
    // occurrence 2, and the between part leaves out the "<" and ">" delimiters.
    const TAreaCase cases[] = {
        { "entire text", A::noaEntireText, nothing, N::nooUpAfterSpaces, u"ab cd", u"Ab Cd" },
        { "empty text", A::noaEntireText, nothing, N::nooUpAll, u"", u"" },
        { "all occurrences take the first one's change", A::noaText, Term(u"abc", kAll, 1, true), N::nooUpAll,
          u"abc ABC aBc", u"ABC ABC ABC" },
        { "all occurrences from the second one's form", A::noaText, Term(u"abc", kAll, 2, true), N::nooUpFirstChar,
          u"abc ABC aBc", u"ABC ABC ABC" },
        { "all occurrences, case-sensitive", A::noaText, Term(u"ab", kAll), N::nooUpAll, u"ab Ab ab", u"AB Ab AB" },
        { "all occurrences, whole words", A::noaText, Term(u"ab", kAll, 1, false, true), N::nooUpAll, u"ab abc ab",
          u"AB abc AB" },
        { "second occurrence", A::noaText, Term(u"ab", kFromStart, 2), N::nooUpAll, u"ab ab ab", u"ab AB ab" },
        { "last occurrence", A::noaText, Term(u"ab", kFromEnd), N::nooUpAll, u"ab ab ab", u"ab ab AB" },
        { "missing term", A::noaText, Term(u"x", kAll), N::nooUpAll, u"ab", u"ab" },
        { "empty term", A::noaText, Term(u"", kAll), N::nooUpAll, u"ab", u"ab" },
        { "every match on its own", A::noaRegexOccurrences, Term(u"[a-z]+ing", kAll), N::nooUpFirstChar,
          u"sing, bring it", u"Sing, Bring it" },
        { "match with ignore case", A::noaRegexOccurrences, Term(u"X[a-z]", kFromStart, 2, true), N::nooUpAll,
          u"xa xb xc", u"xa XB xc" },
        { "last match", A::noaRegexOccurrences, Term(u"x.", kFromEnd), N::nooUpAll, u"xa xb xc", u"xa xb XC" },
        { "invalid pattern", A::noaRegexOccurrences, Term(u"(x", kAll), N::nooUpAll, u"(xa", u"(xa" },
        { "character class", A::noaCharType,
          [](TNotationAreaInfo& info) {
              info.FCharTypeInfo.FCharType = TCharType::chtAlphaGroup;
              info.FCharTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 2);
          },
          N::nooUpAll, u"one two three", u"one TWO three" },
        { "part between terms", A::noaPartText,
          [](TNotationAreaInfo& info) {
              info.FPartTextInfo.FRelativePos = TRelativePosition::repBetween;
              info.FPartTextInfo.FData.FSearchWord = QStringLiteral("<");
              info.FPartTextInfo.FData2.FSearchWord = QStringLiteral(">");
          },
          N::nooUpAfterNonLit, u"a <b-c> d", u"a <B-C> d" },
        { "part before a class", A::noaPartType,
          [](TNotationAreaInfo& info) {
              info.FPartTypeInfo.FRelativePos = TRelativePosition::repBefore;
              info.FPartTypeInfo.FCharType = TCharType::chtDigit;
              info.FPartTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 1);
          },
          N::nooUpAll, u"ab1cd", u"AB1cd" },
        { "positions", A::noaPartPos,
          [](TNotationAreaInfo& info) {
              info.FPosInfo.FRelativePos = TRelativePosition::repFrom;
              // Position 4 lands on "d", so positions count from 1; repFrom runs to the end,
              // giving "def" and then "Def".
              info.FPosInfo.FStartInfo = TPosInfo{ kFromStart, 4 };
          },
          N::nooUpFirstChar, u"abcdef", u"abcDef" },
        { "first match", A::noaPartRegex,
          [](TNotationAreaInfo& info) { info.FRegExInfo.FRegEx = QStringLiteral("b+"); }, N::nooUpAll, u"abba bb",
          u"aBBa bb" },
    };
    for (const auto& c : cases) {
        TStringNotationChanger changer;
        changer.FOperation = c.Operation;
        changer.FNotationAreaInfo.FNotationArea = c.Area;
        c.SetUp(changer.FNotationAreaInfo);
        EXPECT_EQ(changer.ChangeNotationOfArea(S(c.Text)), S(c.Expected)) << c.Name;
    }
}

TEST(StringNotationChanger, LowerCaseOfArea)
{
    TStringNotationChanger changer;
    changer.FCaseType = TCaseType::catLowerCase;
    changer.FNotationAreaInfo.FNotationArea = TNotationArea::noaText;
    Term(u"AB", kAll, 1, true)(changer.FNotationAreaInfo);
    EXPECT_EQ(changer.ChangeNotationOfArea(QStringLiteral("AB Ab XY")), QStringLiteral("ab ab XY"));
    // The term "AB" starts at index 3 of "xx AB", so StartPos 4 again counts from 1; octAll takes
    // index 1, the first occurrence.
    const TRangeInfo range = changer.GetNotationRange(QStringLiteral("xx AB"));
    EXPECT_EQ(range.StartPos, 4);
    EXPECT_EQ(range.Length, 2);
}

} // namespace
} // namespace pyrax
