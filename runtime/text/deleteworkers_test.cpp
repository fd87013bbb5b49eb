/*
 * Table-driven tests for the string deleter and extractor. Each row names an operation, a setup
 * callback that fills the matching info fields, an input text and the expected output. Every
 * delete row runs through both Delete and DeleteExtension on a fresh TStringDeleterV2, so the two
 * entry points must agree on every row. Every extract row runs through Extract on a fresh
 * TStringExtractor. Occurrence, Trim and Between build the common setups as lambdas that capture
 * their arguments by value.
 */
#include "runtime/text/deleteworkers.h"

#include <gtest/gtest.h>

#include <functional>

namespace pyrax {
namespace {

// Short names for the occurrence kinds the tables use.
constexpr auto kFromStart = TOccurrenceType::octIndexFromStart;
constexpr auto kFromEnd = TOccurrenceType::octIndexFromEnd;
constexpr auto kAll = TOccurrenceType::octAll;

// Reads a null-terminated UTF-16 literal, so inputs and expected values are compared as QStrings.
QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

using TSetUp = std::function<void(TDeleteInfo&)>;

// One delete row: Name is streamed into the failure message, and SetUp runs only after the
// operation has been set.
struct TDeleteCase {
    const char* Name;
    TDeleteOperation Operation;
    TSetUp SetUp;
    const char16_t* Text;
    const char16_t* Expected;
};

// The captured term is a pointer to a string literal, so the lambda stays valid for the whole
// test; index defaults to 1, and kAll rows also pass 1.
TSetUp Occurrence(const char16_t* term, TOccurrenceType type, int index = 1)
{
    return [=](TDeleteInfo& info) {
        info.FOcrInfo.FText = S(term);
        info.FOcrInfo.FOcrInfo = MakeOccurenceInfo(type, index);
    };
}

// Replaces the whole trim info with the given type and option set.
TSetUp Trim(TTrimType type, TTrimOptions options)
{
    return [=](TDeleteInfo& info) { info.FTrimInfo = TTrimInfo{ type, options }; };
}

TEST(StringDeleter, Table)
{
    using D = TDeleteOperation;
    // Most trim rows use both options; one row passes only spaces and expects tabs to stay.
    const TTrimOptions spacesAndTabs{ TTrimOption::trmSpaces, TTrimOption::trmTabs };
    // Setup for operations that read no info fields.
    const TSetUp nothing = [](TDeleteInfo&) {};
    const TDeleteCase cases[] = {
        { "first occurrence", D::deoDeleteOccurrences, Occurrence(u"ab", kFromStart), u"ab-ab-ab", u"-ab-ab" },
        { "last occurrence", D::deoDeleteOccurrences, Occurrence(u"ab", kFromEnd), u"ab-ab-ab", u"ab-ab-" },
        { "every occurrence", D::deoDeleteOccurrences, Occurrence(u"ab", kAll), u"ab-ab-ab", u"--" },
        { "missing occurrence", D::deoDeleteOccurrences, Occurrence(u"x", kAll), u"abc", u"abc" },
        { "empty term", D::deoDeleteOccurrences, Occurrence(u"", kAll), u"abc", u"abc" },
        { "pattern occurrence", D::deoDeleteOccurrences,
          [](TDeleteInfo& info) {
              // With FRegex the term is a pattern: in "a1b22c333" its matches are "1", "22" and
              // "333", and index 2 from the start removes "22", leaving "a1bc333".
              info.FOcrInfo.FText = QStringLiteral("[0-9]+");
              info.FOcrInfo.FRegex = true;
              info.FOcrInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 2);
          },
          u"a1b22c333", u"a1bc333" },
        { "every digit", D::deoDeleteType,
          [](TDeleteInfo& info) {
              info.FCharTypeInfo.FCharType = TCharType::chtDigit;
              info.FCharTypeInfo.FOcrInfo = MakeOccurenceInfo(kAll, 1);
          },
          u"a1b22c", u"abc" },
        { "second digit group", D::deoDeleteType,
          [](TDeleteInfo& info) {
              // Digit groups in "a1b22c" are "1" and "22"; the second is removed, giving "a1bc",
              // whereas chtDigit with kAll removes every digit.
              info.FCharTypeInfo.FCharType = TCharType::chtDigitGroup;
              info.FCharTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 2);
          },
          u"a1b22c", u"a1bc" },
        { "part between terms", D::deoDeletePartText,
          [](TDeleteInfo& info) {
              // repFromTo removes both terms along with the text between them, and only the first
              // pair: "a<b>c<d>" becomes "ac<d>".
              info.FPartTextInfo.FRelativePos = TRelativePosition::repFromTo;
              info.FPartTextInfo.FData.FSearchWord = QStringLiteral("<");
              info.FPartTextInfo.FData2.FSearchWord = QStringLiteral(">");
          },
          u"a<b>c<d>", u"ac<d>" },
        { "repeated parts between terms", D::deoDeletePartText,
          [](TDeleteInfo& info) {
              info.FPartTextInfo.FRelativePos = TRelativePosition::repFromTo;
              // With FRepeatExecution the same removal repeats for every later pair, so "<d>" goes
              // too and "ac" is left.
              info.FPartTextInfo.FRepeatExecution = true;
              info.FPartTextInfo.FData.FSearchWord = QStringLiteral("<");
              info.FPartTextInfo.FData2.FSearchWord = QStringLiteral(">");
          },
          u"a<b>c<d>", u"ac" },
        { "part after a class", D::deoDeletePartType,
          [](TDeleteInfo& info) {
              // repAfter removes everything after the first punctuation character and keeps the
              // character itself: "key: value" becomes "key:".
              info.FPartTypeInfo.FRelativePos = TRelativePosition::repAfter;
              info.FPartTypeInfo.FCharType = TCharType::chtPunct;
              info.FPartTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 1);
          },
          u"key: value", u"key:" },
        { "positions", D::deoDeletePartPos,
          [](TDeleteInfo& info) {
              // The expected "aef" shows these start and end positions remove "bcd" from "abcdef".
              info.FPosInfo.FRelativePos = TRelativePosition::repBetween;
              info.FPosInfo.FStartInfo = TPosInfo{ kFromStart, 2 };
              info.FPosInfo.FEndInfo = TPosInfo{ kFromStart, 3 };
          },
          u"abcdef", u"aef" },
        { "first match", D::deoDeletePartRegex,
          [](TDeleteInfo& info) { info.FRegExInfo.FRegEx = QStringLiteral("\\s+"); }, u"a b  c", u"ab  c" },
        { "every match", D::deoDeletePartRegex,
          [](TDeleteInfo& info) {
              // Without FReplaceAll only the first run of whitespace is removed; with it every run
              // goes, so "a b  c" becomes "abc".
              info.FRegExInfo.FRegEx = QStringLiteral("\\s+");
              info.FRegExInfo.FReplaceAll = true;
          },
          u"a b  c", u"abc" },
        { "invalid pattern", D::deoDeletePartRegex,
          [](TDeleteInfo& info) { info.FRegExInfo.FRegEx = QStringLiteral("(a"); }, u"a(a", u"a(a" },
        { "spaces at both ends", D::deoDeleteSpaces, Trim(TTrimType::trtBoth, spacesAndTabs), u" \t a b \t", u"a b" },
        { "spaces at the start", D::deoDeleteSpaces, Trim(TTrimType::trtBegin, spacesAndTabs), u" \t a b \t",
          u"a b \t" },
        { "spaces at the end", D::deoDeleteSpaces, Trim(TTrimType::trtEnd, spacesAndTabs), u" \t a b \t", u" \t a b" },
        { "tabs are kept without the option", D::deoDeleteSpaces,
          Trim(TTrimType::trtBoth, TTrimOptions{ TTrimOption::trmSpaces }), u"\t a \t", u"\t a \t" },
        { "blank text becomes empty", D::deoDeleteSpaces, Trim(TTrimType::trtLinesWoText, spacesAndTabs), u" \t  \t",
          u"" },
        { "text with a letter stays", D::deoDeleteSpaces, Trim(TTrimType::trtLinesWoText, spacesAndTabs), u"a ",
          u"a " },
        { "every line break", D::deoDeleteLineBreaks, nothing, u"a\r\nb\nc", u"abc" },
        { "lone CRs and LFs", D::deoDeleteLineBreaks, nothing, u"\ra\n\rb\r", u"ab" },
        { "no line break", D::deoDeleteLineBreaks, nothing, u"abc", u"abc" },
        { "trailing CR LF only once", D::deoDeleteTrailingLineBreak, nothing, u"a\r\n\r\n", u"a\r\n" },
        { "trailing CR", D::deoDeleteTrailingLineBreak, nothing, u"a\n\r", u"a\n" },
        { "trailing LF", D::deoDeleteTrailingLineBreak, nothing, u"a\r\n\n", u"a\r\n" },
        { "no trailing break", D::deoDeleteTrailingLineBreak, nothing, u"a\r\nb", u"a\r\nb" },
        { "empty text", D::deoDeleteTrailingLineBreak, nothing, u"", u"" },
        { "whole text", D::deoDeleteWholeText, nothing, u"a\r\nb", u"" },
    };
    // A new deleter for each row, so no state from one row reaches the next.
    for (const auto& c : cases) {
        TStringDeleterV2 deleter;
        // The operation is set before SetUp, and SetUp changes only the info structure.
        deleter.FDeleteInfo.FDeleteOperation = c.Operation;
        c.SetUp(deleter.FDeleteInfo);
        EXPECT_EQ(deleter.Delete(S(c.Text)), S(c.Expected)) << c.Name;
        // The same expected text for DeleteExtension, for every row in the table.
        EXPECT_EQ(deleter.DeleteExtension(S(c.Text)), S(c.Expected)) << c.Name;
    }
}

// --- Extract -------------------------------------------------------------------

using TExtractSetUp = std::function<void(TStringExtractor&)>;

// Unlike the delete row, SetUp receives the whole extractor, because its info fields sit directly
// on it.
struct TExtractCase {
    const char* Name;
    TExtractOperation Operation;
    TExtractSetUp SetUp;
    const char16_t* Text;
    const char16_t* Expected;
};

// repBetween extracts the text between the terms but not the terms themselves, and yields empty
// when either term is missing. With repeat, every piece is joined without a separator:
// "<a>-<b>-<c>" gives "abc".
TExtractSetUp Between(const char16_t* first, const char16_t* second, bool repeat = false)
{
    return [=](TStringExtractor& e) {
        e.FPartTextInfo.FRelativePos = TRelativePosition::repBetween;
        e.FPartTextInfo.FRepeatExecution = repeat;
        e.FPartTextInfo.FData.FSearchWord = S(first);
        e.FPartTextInfo.FData2.FSearchWord = S(second);
    };
}

TEST(StringExtractor, Table)
{
    using E = TExtractOperation;
    const TExtractSetUp nothing = [](TStringExtractor&) {};
    const TExtractCase cases[] = {
        { "second digit group", E::extExtractType,
          [](TStringExtractor& e) {
              // Of the digit groups "1" and "22" in "a1b22c", the second is extracted; a class
              // that never occurs yields an empty string.
              e.FCharTypeInfo.FCharType = TCharType::chtDigitGroup;
              e.FCharTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 2);
          },
          u"a1b22c", u"22" },
        { "class missing", E::extExtractType,
          [](TStringExtractor& e) { e.FCharTypeInfo.FCharType = TCharType::chtDigit; }, u"abc", u"" },
        { "between two terms", E::extExtractPartText, Between(u"(", u")"), u"f(x, y)", u"x, y" },
        { "second term missing", E::extExtractPartText, Between(u"(", u")"), u"f(x, y", u"" },
        { "first term missing", E::extExtractPartText, Between(u"(", u")"), u"f x, y)", u"" },
        { "repeated parts joined", E::extExtractPartText, Between(u"<", u">", true), u"<a>-<b>-<c>", u"abc" },
        { "between classes", E::extExtractPartType,
          [](TStringExtractor& e) {
              // Both bounds are set to the first digit from the start. The expected "bcd" is what
              // lies between the digits "1" and "2" of "a1bcd2e", with both digits left out.
              e.FPartTypeInfo.FRelativePos = TRelativePosition::repBetween;
              e.FPartTypeInfo.FCharType = TCharType::chtDigit;
              e.FPartTypeInfo.FOcrInfo = MakeOccurenceInfo(kFromStart, 1);
              e.FPartTypeInfo.FCharType2 = TCharType::chtDigit;
              e.FPartTypeInfo.FOcrInfo2 = MakeOccurenceInfo(kFromStart, 1);
          },
          u"a1bcd2e", u"bcd" },
        { "positions", E::extExtractPartPos,
          [](TStringExtractor& e) {
              // repFrom with position 3 from the end keeps the last three characters: "abcdef"
              // gives "def".
              e.FPosInfo.FRelativePos = TRelativePosition::repFrom;
              e.FPosInfo.FStartInfo = TPosInfo{ kFromEnd, 3 };
          },
          u"abcdef", u"def" },
        { "first match", E::extExtractPartRegex,
          [](TStringExtractor& e) { e.FRegExInfo.FRegEx = QStringLiteral("\\d+"); }, u"a12b345", u"12" },
        { "no match", E::extExtractPartRegex, [](TStringExtractor& e) { e.FRegExInfo.FRegEx = QStringLiteral("\\d+"); },
          u"ab", u"" },
        { "whole text", E::extExtractWholeText, nothing, u"a\r\nb", u"a\r\nb" },
    };
    // A fresh extractor for each row; the operation is set before SetUp runs.
    for (const auto& c : cases) {
        TStringExtractor extractor;
        extractor.FExtractOperation = c.Operation;
        c.SetUp(extractor);
        EXPECT_EQ(extractor.Extract(S(c.Text)), S(c.Expected)) << c.Name;
    }
}

} // namespace
} // namespace pyrax
