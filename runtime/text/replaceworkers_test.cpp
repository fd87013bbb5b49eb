/*
 * Tests the replace and insert workers, mostly table-driven. Each case configures a fresh
 * TStringReplacer or TStringInserter through a setUp lambda, gives it a fixed new text, runs one
 * call and checks the resulting text and Found flag. Further tests drive one worker across several
 * texts: a sequence or list of lines moves on only after a successful edit, the sequence can be
 * keyed by folder or name, Reset rewinds it, and a used-up list leaves texts alone. The helpers at
 * the top build the delimiter, term and pattern settings the cases share.
 */
#include "runtime/text/replaceworkers.h"

#include "runtime/text/lines.h"

#include <gtest/gtest.h>

#include <functional>

namespace pyrax {
namespace {

using TRO = TReplaceOperation;
using TIO = TInsertOperation;
using TPO = TInsertPatternOperation;
using R = TRelativePosition;

// Only FSearchWord is set; every other field keeps its default.
TPartTextData Delim(const QString& term)
{
    TPartTextData data;
    data.FSearchWord = term;
    return data;
}

// Defaults to octAll with index 1, which the "all occurrences" case relies on to turn "abcab" into
// "XcX".
TTextInfo Term(const QString& term, TOccurrenceType type = TOccurrenceType::octAll, int index = 1)
{
    TTextInfo info;
    info.FText = term;
    info.FOcrInfo = MakeOccurenceInfo(type, index);
    return info;
}

// The default operation is inpInsertText, so setting FText alone gives a fixed new text.
TInsertPatternInfo Fixed(const QString& newText)
{
    TInsertPatternInfo pattern;
    pattern.FText = newText;
    return pattern;
}

// Sets only the start value of the numbering; the restart settings keep their defaults unless a
// test changes them.
TInsertPatternInfo Sequence(const QString& start)
{
    TInsertPatternInfo pattern;
    pattern.FInsertPatternOperation = TPO::inpInsertSequence;
    pattern.FSequenceInfo.FNumberingInfo.SetStartValue(start);
    return pattern;
}

// Repeat off lets the list run out after its last line, which the used-up list tests depend on.
TInsertPatternInfo Column(const QString& lines, bool repeat)
{
    TInsertPatternInfo pattern;
    pattern.FInsertPatternOperation = TPO::inpInsertLinesAsColumn;
    pattern.FLinesAsColumnInfo.SetText(lines);
    pattern.FLinesAsColumnInfo.FRepeatText = repeat;
    return pattern;
}

// --- Replace ----------------------------------------------------------------------

struct TReplaceCase {
    const char* name;
    // Changes only the replace settings; the new text is installed separately as a fixed pattern.
    std::function<void(TReplaceInfo&)> setUp;
    QString newText;
    QString text;
    QString expected;
    bool found;
};

TEST(StringReplacer, Operations)
{
    const TReplaceCase cases[] = {
        { "all occurrences", [](TReplaceInfo& r) { r.FOcrInfo = Term("ab"); }, "X", "abcab", "XcX", true },
        { "second occurrence", [](TReplaceInfo& r) { r.FOcrInfo = Term("ab", TOccurrenceType::octIndexFromStart, 2); },
          "X", "abcab", "abcX", true },
        { "occurrence index beyond the count",
          [](TReplaceInfo& r) { r.FOcrInfo = Term("ab", TOccurrenceType::octIndexFromStart, 3); }, "X", "abcab",
          "abcab", false },
        { "empty term", [](TReplaceInfo& r) { r.FOcrInfo = Term(""); }, "X", "abc", "abc", false },
        { "every digit",
          [](TReplaceInfo& r) {
              // No character type is set here, and the case expects digits replaced, so it relies
              // on the default type matching single digits.
              r.FReplaceOperation = TRO::reoReplaceType;
              r.FCharTypeInfo.FOcrInfo = MakeOccurenceInfo(TOccurrenceType::octAll, 1);
          },
          "#", "a1b22", "a#b##", true },
        { "part between terms",
          [](TReplaceInfo& r) {
              r.FReplaceOperation = TRO::reoReplacePartText;
              // Only the part between "(" and ")" is replaced; the delimiters stay.
              r.FPartTextInfo.FRelativePos = R::repBetween;
              r.FPartTextInfo.FData = Delim("(");
              r.FPartTextInfo.FData2 = Delim(")");
          },
          "x", "f(abc)", "f(x)", true },
        { "part before a digit",
          [](TReplaceInfo& r) {
              r.FReplaceOperation = TRO::reoReplacePartType;
              // With the default part type, everything before the first digit is replaced: "ab1c"
              // becomes "_1c".
              r.FPartTypeInfo.FRelativePos = R::repBefore;
          },
          "_", "ab1c", "_1c", true },
        { "part from a position",
          [](TReplaceInfo& r) {
              r.FReplaceOperation = TRO::reoReplacePartPos;
              // Position 3 with repFrom replaces from the third character on, so "abcdef" keeps
              // "ab"; positions count from 1.
              r.FPosInfo.FStartInfo.FPos = 3;
              r.FPosInfo.FRelativePos = R::repFrom;
          },
          "!", "abcdef", "ab!", true },
        { "first regex match only, even when all are asked for",
          [](TReplaceInfo& r) {
              r.FReplaceOperation = TRO::reoReplacePartRegex;
              r.FRegExInfo.FRegEx = "[0-9]+";
              // FReplaceAll is set to show that Apply overrides it on a copy. Only "12" is
              // replaced, and $0 in the new text brings in the matched digits.
              r.FRegExInfo.FReplaceAll = true;
          },
          "<$0>", "a12b34", "a<12>b34", true },
        { "whole text", [](TReplaceInfo& r) { r.FReplaceOperation = TRO::reoReplaceWholeText; }, "new", "old", "new",
          true },
        { "whole text equal to the new text", [](TReplaceInfo& r) { r.FReplaceOperation = TRO::reoReplaceWholeText; },
          "same", "same", "same", false },
    };
    // A fresh replacer per case keeps sequence and list state from leaking between cases.
    for (const TReplaceCase& c : cases) {
        TStringReplacer replacer;
        c.setUp(replacer.FReplaceInfo);
        replacer.FInsertPatternInfo = Fixed(c.newText);
        const TReplaceResult result = replacer.Replace(c.text);
        EXPECT_EQ(result.Text, c.expected) << c.name;
        EXPECT_EQ(result.Found, c.found) << c.name;
    }
}

TEST(StringReplacer, LineBreaks)
{
    struct Case {
        QString text;
        QString newText;
        QString expected;
        bool found;
    };
    // "a\r\r\n\n" holds a lone CR, a pair and a lone LF, so it gets three bars. Replacing "\r\n"
    // by an empty text still counts as found because the text changed.
    const Case cases[] = {
        { "a\r\nb\rc\nd", " ", "a b c d", true },
        // A new text with CR LF replaces only the pairs.
        { "a\r\nb\rc\nd", "<\r\n>", "a<\r\n>b\rc\nd", true },
        { "a\nb\rc", "\r\n", "a\nb\rc", false },
        // One pass: breaks in the new text are never replaced again.
        { "a\r\nb", "x\ny", "ax\nyb", true },
        { "a\nb\r", "\r", "a\rb\r", true },
        { "a\r\r\n\n", "|", "a|||", true },
        { "a\r\nb", "\r\n", "a\r\nb", false },
        { "abc", "x", "abc", false },
        { "\r\n", "", "", true },
    };
    for (const Case& c : cases) {
        TStringReplacer replacer;
        replacer.FReplaceInfo.FReplaceOperation = TRO::reoReplaceLinebreaks;
        replacer.FInsertPatternInfo = Fixed(c.newText);
        const TReplaceResult result = replacer.Replace(c.text);
        // The raw text is the failure label, since several cases differ only in their breaks.
        EXPECT_EQ(result.Text, c.expected) << c.text.toStdString();
        EXPECT_EQ(result.Found, c.found) << c.text.toStdString();
    }
}

TEST(StringReplacer, SequenceMovesOnOnlyWhenFound)
{
    TStringReplacer replacer;
    replacer.FReplaceInfo.FReplaceOperation = TRO::reoReplaceWholeText;
    replacer.FInsertPatternInfo = Sequence("1");
    EXPECT_FALSE(replacer.Replace("1").Found); // equal to the new text
    // The failed replace of "1" did not advance, so the first success still gets 1.
    EXPECT_EQ(replacer.Replace("a").Text, "1");
    EXPECT_EQ(replacer.Replace("b").Text, "2");

    replacer.FReplaceInfo.FReplaceOperation = TRO::reoReplaceOccurrences;
    // The operation changes but the sequence state stays: index 2 needs a second "x", so "x only
    // once" is not found and the next hit gets 3.
    replacer.FReplaceInfo.FOcrInfo = Term("x", TOccurrenceType::octIndexFromStart, 2);
    EXPECT_FALSE(replacer.Replace("x only once").Found);
    EXPECT_EQ(replacer.Replace("x and x").Text, "x and 3");

    // Reset restarts at the start value, so the same text now gets 1 again.
    replacer.Reset();
    EXPECT_EQ(replacer.Replace("x and x").Text, "x and 1");
}

TEST(StringReplacer, SequenceKeysAreFolderAndExtension)
{
    TStringReplacer replacer;
    replacer.FReplaceInfo.FReplaceOperation = TRO::reoReplaceWholeText;
    replacer.FInsertPatternInfo = Sequence("1");
    // With a folder restart, "/a" yields 1 then 2 whatever the extension, while "/b" starts its
    // own count at 1.
    replacer.FInsertPatternInfo.FSequenceInfo.FSequenceRestart = { TSequenceRestart::srFolder };
    EXPECT_EQ(replacer.Replace("t", "/a", "txt").Text, "1");
    EXPECT_EQ(replacer.Replace("t", "/a", "csv").Text, "2");
    EXPECT_EQ(replacer.Replace("t", "/b", "txt").Text, "1");
}

TEST(StringReplacer, UsedUpListLeavesTheRestAlone)
{
    TStringReplacer replacer;
    replacer.FReplaceInfo.FOcrInfo = Term("?");
    // Two-line list without repeat: "b" has no "?" and uses no line. "c ?" takes "two", and "d ?"
    // finds the list used up and stays as it is.
    replacer.FInsertPatternInfo = Column("one\r\ntwo", false);
    const QStringList lines = { "a ?", "b", "c ?", "d ?" };
    QStringList results;
    for (const QString& line : lines)
        results << replacer.Replace(line).Text;
    EXPECT_EQ(results, QStringList({ "a one", "b", "c two", "d ?" }));
    // Even a matching text reports not found once the list is used up.
    EXPECT_FALSE(replacer.Replace("e ?").Found);

    // Turning repeat on lets the used-up list start over at its first line.
    replacer.FInsertPatternInfo.FLinesAsColumnInfo.FRepeatText = true;
    EXPECT_EQ(replacer.Replace("e ?").Text, "e one");
}

TEST(StringReplacer, ReplaceExtensionTakesTheNewTextFromTheText)
{
    TStringReplacer replacer;
    replacer.FReplaceInfo.FReplaceOperation = TRO::reoReplaceWholeText;
    replacer.FInsertPatternInfo.FInsertPatternOperation = TPO::inpInsertPartPos;
    // The new text is the full name from position 3: "report.md" gives "port.md", which replaces
    // the whole extension "txt".
    replacer.FInsertPatternInfo.FPosInfo.FStartInfo.FPos = 3;
    replacer.FInsertPatternInfo.FPosInfo.FRelativePos = R::repFrom;
    EXPECT_EQ(replacer.ReplaceExtension("report.md", "", "txt"), (TReplaceResult{ "port.md", true }));
    // "a.md" from position 3 gives "md", equal to the extension, so the whole-text replace reports
    // not found and keeps "md".
    EXPECT_EQ(replacer.ReplaceExtension("a.md", "", "md"), (TReplaceResult{ "md", false }));
}

// --- New texts --------------------------------------------------------------------

TEST(InsertPatternInfo, NewTexts)
{
    struct Case {
        const char* name;
        std::function<void(TInsertPatternInfo&)> setUp;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        { "fixed", [](TInsertPatternInfo& p) { p.FText = "t"; }, "abc", "t" },
        { "occurrence term",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertOccurrence;
              p.FTextInfo = Term("bc");
          },
          "abc", "bc" },
        { "occurrence of a pattern",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertOccurrence;
              p.FTextInfo = Term("[0-9]+", TOccurrenceType::octIndexFromStart, 2);
              // With FRegex the term is a pattern, and index 2 picks the second match, "22" in
              // "a1b22c".
              p.FTextInfo.FRegex = true;
          },
          "a1b22c", "22" },
        { "character class",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertCharType;
              // chtDigitGroup yields the whole run "123" rather than one digit.
              p.FCharTypeInfo.FCharType = TCharType::chtDigitGroup;
          },
          "ab123c", "123" },
        { "part between terms",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertPartText;
              // The pattern is copied from between the brackets, so "x[in]y" gives "in".
              p.FPartTextInfo.FRelativePos = R::repBetween;
              p.FPartTextInfo.FData = Delim("[");
              p.FPartTextInfo.FData2 = Delim("]");
          },
          "x[in]y", "in" },
        { "part after a digit",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertPartType;
              // The part after the first digit (default type): "ab1cd" gives "cd".
              p.FPartTypeInfo.FRelativePos = R::repAfter;
          },
          "ab1cd", "cd" },
        { "part up to a position",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertPartPos;
              p.FPosInfo.FStartInfo.FPos = 2;
              // repUntil includes position 2 itself: "abc" gives "ab".
              p.FPosInfo.FRelativePos = R::repUntil;
          },
          "abc", "ab" },
        { "first regex match",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertPartRegex;
              p.FRegExInfo.FRegEx = "b+";
          },
          "abbcb", "bb" },
        { "sequence", [](TInsertPatternInfo& p) { p = Sequence("007"); }, "abc", "007" },
        { "list line", [](TInsertPatternInfo& p) { p = Column("l1\nl2", false); }, "", "l1" },
        { "line breaks of the text",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertLineBreak;
              // lbrAuto takes LF from "a\nb", repeated twice.
              p.FLineBreakCount = 2;
          },
          "a\nb", "\n\n" },
        { "line breaks of an unbroken text",
          [](TInsertPatternInfo& p) { p.FInsertPatternOperation = TPO::inpInsertLineBreak; }, "ab", "\r\n" },
        { "given line break",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertLineBreak;
              // lbr13 forces CR although the text uses CR LF, repeated three times.
              p.FLineBreak = TLineBreak::lbr13;
              p.FLineBreakCount = 3;
          },
          "a\r\nb", "\r\r\r" },
        { "no line breaks",
          [](TInsertPatternInfo& p) {
              p.FInsertPatternOperation = TPO::inpInsertLineBreak;
              // A negative count yields an empty string.
              p.FLineBreakCount = -1;
          },
          "a\nb", "" },
    };
    for (const Case& c : cases) {
        TInsertPatternInfo pattern;
        c.setUp(pattern);
        // Only the text argument is given; folder, extension and name stay empty.
        EXPECT_EQ(pattern.GetPatternText(c.text), c.expected) << c.name;
    }
}

// --- Insert -----------------------------------------------------------------------

TEST(StringInserter, Operations)
{
    struct Case {
        const char* name;
        std::function<void(TInsertInfo&)> setUp;
        QString text;
        QString expected;
        bool found;
    };
    // Returns a setUp that sets the part's side and delimiter. The operation stays at its default,
    // inoInsertBeforeText, unless the case overrides it.
    const auto textPart = [](R side, const char* term) {
        return [side, term](TInsertInfo& i) {
            i.FTextPartInfo.FRelativePos = side;
            i.FTextPartInfo.FData = Delim(term);
        };
    };
    // Every case inserts "*"; the single-term and single-type variants insert at the first
    // occurrence only, e.g. "abab" becomes "a*bab".
    const Case cases[] = {
        { "before a term", textPart(R::repBefore, "b"), "abab", "a*bab", true },
        { "after a term",
          [&](TInsertInfo& i) {
              textPart(R::repAfter, "b")(i);
              // For the After variants both the side and the operation are set to after.
              i.FInsertOperation = TIO::inoInsertAfterText;
          },
          "abab", "ab*ab", true },
        { "missing term", textPart(R::repBefore, "z"), "abab", "abab", false },
        { "before every term",
          [&](TInsertInfo& i) {
              textPart(R::repBefore, "b")(i);
              i.FInsertOperation = TIO::inoInsertBeforeAllTextOcs;
          },
          "abab", "a*ba*b", true },
        { "after every term",
          [&](TInsertInfo& i) {
              textPart(R::repAfter, "b")(i);
              i.FInsertOperation = TIO::inoInsertAfterAllTextOcs;
          },
          "abab", "ab*ab*", true },
        { "after the first digit",
          [](TInsertInfo& i) {
              i.FInsertOperation = TIO::inoInsertAfterType;
              // Default part type after the first digit: "a1b2" becomes "a1*b2".
              i.FPartTypeInfo.FRelativePos = R::repAfter;
          },
          "a1b2", "a1*b2", true },
        { "before every digit",
          [](TInsertInfo& i) {
              i.FInsertOperation = TIO::inoInsertBeforeAllTypeOcs;
              // Before every digit: each digit in "a1b2" gets a star in front.
              i.FPartTypeInfo.FRelativePos = R::repBefore;
          },
          "a1b2", "a*1b*2", true },
        { "at the line start", [](TInsertInfo& i) { i.FInsertOperation = TIO::inoInsertBeforePos; }, "abc", "*abc",
          true },
        { "behind the second character",
          [](TInsertInfo& i) {
              i.FInsertOperation = TIO::inoInsertAfterPos;
              i.FPosInfo.FStartInfo.FPos = 2;
              // Position 2 with repAfter inserts behind the second character.
              i.FPosInfo.FRelativePos = R::repAfter;
          },
          "abc", "ab*c", true },
        { "around every bracket",
          [&](TInsertInfo& i) {
              // For the character variants FSearchWord is a set of characters, not a term.
              textPart(R::repBefore, "()")(i);
              i.FInsertOperation = TIO::inoInsertSurroundChar;
          },
          "f(a)", "f*(*a*)*", true },
        { "before every comma or dot",
          [&](TInsertInfo& i) {
              textPart(R::repBefore, ",.")(i);
              i.FInsertOperation = TIO::inoInsertBeforeChar;
          },
          "a,b.", "a*,b*.", true },
        { "behind every A, exactly",
          [&](TInsertInfo& i) {
              textPart(R::repBefore, "A")(i);
              // FIgnoreCase is set, but the character variants compare exactly, so only the
              // uppercase "A" gets a star.
              i.FTextPartInfo.FData.FIgnoreCase = true;
              i.FInsertOperation = TIO::inoInsertAfterChar;
          },
          "aAa", "aA*a", true },
        { "no such character",
          [&](TInsertInfo& i) {
              textPart(R::repBefore, "()")(i);
              i.FInsertOperation = TIO::inoInsertSurroundChar;
          },
          "abc", "abc", false },
        { "no characters",
          [&](TInsertInfo& i) {
              textPart(R::repBefore, "")(i);
              // An empty character set matches nothing, so the result is not found.
              i.FInsertOperation = TIO::inoInsertBeforeChar;
          },
          "abc", "abc", false },
    };
    for (const Case& c : cases) {
        TStringInserter inserter;
        c.setUp(inserter.FInsertInfo);
        // Installed after setUp, so no case can change the new text.
        inserter.FInsertPatternInfo = Fixed("*");
        const TReplaceResult result = inserter.Insert(c.text);
        EXPECT_EQ(result.Text, c.expected) << c.name;
        EXPECT_EQ(result.Found, c.found) << c.name;
    }
}

TStringInserter SequenceBeforeX()
{
    // Puts a sequence starting at 1 before the first "x" of each text.
    TStringInserter inserter;
    inserter.FInsertInfo.FTextPartInfo.FRelativePos = R::repBefore;
    inserter.FInsertInfo.FTextPartInfo.FData = Delim("x");
    inserter.FInsertPatternInfo = Sequence("1");
    return inserter;
}

TEST(StringInserter, SequenceMovesOnOnlyWhereInserted)
{
    TStringInserter inserter = SequenceBeforeX();
    QStringList results;
    // Lines without "x" are left alone and use no value, so "dx" gets 2.
    for (const QString& line : QStringList{ "a", "bx", "c", "dx" })
        results << inserter.Insert(line).Text;
    EXPECT_EQ(results, QStringList({ "a", "b1x", "c", "d2x" }));
}

TEST(StringInserter, SequencePerName)
{
    // The name is the edited text: equal texts (ignoring case) share a sequence.
    TStringInserter inserter = SequenceBeforeX();
    // "X" has no lowercase "x", so nothing is inserted there. The second "x" and "yx" each get 2,
    // because their names have been seen once before.
    inserter.FInsertPatternInfo.FSequenceInfo.FSequenceRestart = { TSequenceRestart::srName };
    QStringList results;
    for (const QString& line : QStringList{ "x", "yx", "X", "x", "yx" })
        results << inserter.Insert(line).Text;
    EXPECT_EQ(results, QStringList({ "1x", "y1x", "X", "2x", "y2x" }));
}

TEST(StringInserter, ColumnOverTheVisibleLinesOfAFilteredText)
{
    // The engine inserts into each visible line; hidden lines keep their text
    // and use up no list line.
    TLines lines(QStringLiteral("a\r\n#b\r\nc\r\n#d\r\ne"));
    // The filter hides lines starting with "#", so GetCount and GetLine cover only "a", "c" and
    // "e".
    lines.AddFilter([](const QString& line) { return !line.startsWith(u'#'); });
    TStringInserter inserter;
    inserter.FInsertInfo.FInsertOperation = TIO::inoInsertBeforePos;
    // Two-line list without repeat plus the suffix ": ": "a" and "c" get numbered, and "e" finds
    // the list used up and is left alone.
    inserter.FInsertPatternInfo = Column("1\n2", false);
    inserter.FInsertPatternInfo.FLinesAsColumnInfo.FSuffix = ": ";
    for (qsizetype i = 0; i < lines.GetCount(); ++i) {
        TLine* line = lines.GetLine(i);
        line->SetText(inserter.Insert(line->Text()).Text);
    }
    // Removing the filter brings the hidden lines back for ToString, with their text untouched.
    lines.RemoveFilter();
    EXPECT_EQ(lines.ToString(), "1: a\r\n#b\r\n2: c\r\n#d\r\ne");
}

} // namespace
} // namespace pyrax
