/*
 * Checks the one-line matcher and the file checker against the rules in searchtext.h. Small
 * helpers turn a bit set of options into TSearchParams and match one line, check a text, or check
 * a file. TokenMatch is an independent reference for placeholders, compared with the matcher on
 * random terms and lines. The file tests write files into a temporary folder and compare CheckFile
 * with what DetectFileCodePage, LoadTextFromFile and CheckText give for the same file, so reading
 * the bytes directly must agree with decoding the whole text.
 */
#include "engine/sources/searchtext.h"

#include "runtime/text/lines.h"
#include "runtime/text/regex.h"
#include "runtime/text/stringutils.h"
#include "testing/tempdir.h"

#include <QtCore/QCryptographicHash>

#include <gtest/gtest.h>

#include <random>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// Bits combined with | into the unsigned options of MakeParams; each bit sets one flag of
// TSearchParams.
enum TOpt : unsigned {
    oNone = 0,
    oCase = 1,
    oWords = 2,
    oTrim = 4,
    oRegex = 8,
    oRun = 16, // "*" active
    oOne = 32, // "?" active
};

// Sets the term and the six flags from the bits; the placeholder texts keep their defaults, and
// tests that need others change them afterwards.
TSearchParams MakeParams(const QString& term, unsigned options)
{
    TSearchParams params;
    params.SearchTerm = term;
    params.MatchCase = options & oCase;
    params.WholeWords = options & oWords;
    params.IgnoreSurroundingSpaces = options & oTrim;
    params.InterpretAsRegex = options & oRegex;
    params.UsePlaceholderForMultipleChars = options & oRun;
    params.UsePlaceholderForOneChar = options & oOne;
    return params;
}

// The whole term goes to one matcher unsplit, so a break in `term` would be part of a single term
// line here.
bool LineMatches(const QString& term, unsigned options, const QString& line)
{
    const TSearchParams params = MakeParams(term, options);
    TSearchTextInfo info(params, term);
    info.SetLineText(line);
    return info.IsMatch();
}

TEST(SearchTextInfo, MatchesOneLineByMode)
{
    struct Case {
        const char16_t* term;
        unsigned options;
        const char16_t* line;
        bool match;
    };
    // Worked whole-word placeholder cases: for "a*b" in "axb yb" the leftmost match starts at 0
    // and its run is longest, ending at the last b, so it spans the line and nothing borders it;
    // in "xaxb" the only match starts after the letter x and is rejected.
    const Case cases[] = {
        // plain
        { u"foo", oNone, u"a foo b", true },
        { u"FOO", oNone, u"a foo b", true },
        { u"FOO", oCase, u"a foo b", false },
        { u"foo", oWords, u"foobar", false },
        { u"foo", oWords, u"(foo).", true },
        { u"foo", oWords, u"foobar foo", true }, // a later occurrence is a whole word
        { u"a.c", oNone, u"abc", false },
        { u"a.c", oNone, u"xa.cx", true },
        { u"grüße", oNone, u"GRÜßE", true }, // per-unit upper case: ß stays one unit
        { u"", oNone, u"anything", false },
        { u"  foo  ", oNone, u"foo", false },
        { u"  foo  ", oTrim, u"\tfoo\u00a0", true },
        { u"foo", oTrim | oWords, u"  foo  ", true },
        { u"   ", oTrim, u"   ", false }, // empty after preparing
        // regular expressions
        { u"fo+", oRegex, u"xfoo", true },
        { u"FO+", oRegex, u"foo", true },
        { u"FO+", oRegex | oCase, u"foo", false },
        { u"foo", oRegex | oWords, u"foobar", true }, // whole words has no effect
        { u"x*", oRegex, u"abcx", false },            // the first match is empty
        { u"x+", oRegex, u"abcx", true },
        { u"(", oRegex, u"(", false }, // invalid: never a match
        { u"[a-", oRegex, u"[a-", false },
        { u"^b", oRegex, u"ab", false },
        // placeholders
        { u"a*b", oRun, u"axb", true },
        { u"a*b", oRun, u"axyb", true },
        { u"a*b", oRun, u"ab", false },
        { u"a?c", oOne, u"abc", true },
        { u"a?c", oOne, u"ac", false },
        { u"a?c", oOne, u"abbc", false },
        { u"a.c", oRun, u"abc", false }, // signs of regular expressions are literal
        { u"a.c", oRun, u"a.c", true },
        { u"(a*", oRun | oRegex, u"(ab", true }, // placeholders win over the pattern
        { u"*", oRun, u"", false },
        { u"*", oRun, u"x", true },
        { u"a*b", oRun | oWords, u"axb yb", true },
        { u"a*b", oRun | oWords, u"xaxb", false },
        // the greedy first match "axb xb" ends before "z"; nothing can follow it
        { u"a*b", oRun | oWords, u"axb xbz", false },
        { u"a?c", oOne | oWords, u"xabc abc", true }, // a rejected match is searched past
        { u"a?c", oOne | oWords, u"xabc abcd", false },
    };
    for (const Case& c : cases) {
        const QString term = QString::fromUtf16(c.term);
        const QString line = QString::fromUtf16(c.line);
        // EXPECT rather than ASSERT, so every failing case of the table is reported with its term,
        // line and option bits.
        EXPECT_EQ(LineMatches(term, c.options, line), c.match)
            << term.toStdString() << " / " << line.toStdString() << " / " << c.options;
    }
}

TEST(SearchTextInfo, PlaceholderCharactersFollowCaseAndSettings)
{
    // The run placeholder becomes the letter x, so whether x is a placeholder depends on how the
    // term is prepared.
    TSearchParams params = MakeParams(u"axb"_s, oRun);
    params.PlaceholderForMultipleChars = u"x"_s;
    // With case ignored the term is upper-cased first, so "x" is no longer a placeholder.
    {
        TSearchTextInfo info(params, params.SearchTerm);
        info.SetLineText(u"ayyb");
        EXPECT_FALSE(info.IsMatch());
        // The term prepares to "AXB", which has no lowercase x left, so it matches the prepared
        // line only literally.
        info.SetLineText(u"AXB");
        EXPECT_TRUE(info.IsMatch());
    }
    params.MatchCase = true;
    {
        TSearchTextInfo info(params, params.SearchTerm);
        info.SetLineText(u"ayyb");
        // With MatchCase the term keeps its lowercase x, which now stands for the run "yy".
        EXPECT_TRUE(info.IsMatch());
    }
    // When both placeholders are the same character it stands for one character.
    TSearchParams same = MakeParams(u"a?b"_s, oRun | oOne);
    // Both placeholder texts are "?"; the one-character meaning wins, as TokenMatch also checks it
    // first.
    same.PlaceholderForMultipleChars = u"?"_s;
    TSearchTextInfo info(same, same.SearchTerm);
    info.SetLineText(u"axb");
    EXPECT_TRUE(info.IsMatch());
    info.SetLineText(u"axxb");
    EXPECT_FALSE(info.IsMatch());
    // An empty placeholder text is not active: the term is searched plainly.
    TSearchParams empty = MakeParams(u"a*b"_s, oRun);
    // Cleared text with the flag still set: the star is an ordinary character of a plain term.
    empty.PlaceholderForMultipleChars.clear();
    TSearchTextInfo plain(empty, empty.SearchTerm);
    plain.SetLineText(u"xa*by");
    EXPECT_TRUE(plain.IsMatch());
    plain.SetLineText(u"axb");
    EXPECT_FALSE(plain.IsMatch());
}

TEST(SearchTextInfo, KeepsLineAsReadBesidePreparedLine)
{
    const TSearchParams params = MakeParams(u"x"_s, oTrim);
    TSearchTextInfo info(params, params.SearchTerm);
    // Case is ignored and trim is on, so the prepared line is upper-cased and loses the spaces and
    // the tab.
    info.SetLineText(u"  Abc\t");
    EXPECT_EQ(info.LineText(), u"ABC"_s);
    EXPECT_EQ(info.OriginalLineText(), u"  Abc\t"_s);
    // The prepared text is taken as given, not prepared again; it holds the upper-cased term "X",
    // so it matches.
    info.ImportPreparedText(u"AXB"_s, u"axb"_s);
    EXPECT_TRUE(info.IsMatch());
    EXPECT_EQ(info.OriginalLineText(), u"axb"_s);
    // Not in regular-expression mode, so there is no pattern error.
    EXPECT_EQ(info.PatternError(), QString());
    const TSearchParams bad = MakeParams(u"a("_s, oRegex);
    EXPECT_FALSE(TSearchTextInfo(bad, bad.SearchTerm).PatternError().isEmpty());
}

// The placeholder search as first designed: every character becomes the MD5
// digest of its unit plus a blank, the term a pattern of such tokens, ".{32,32} "
// for one character and ".* " for a run. The matcher must give the same answers.
bool TokenMatch(const QString& term, const QString& line, const TSearchParams& params)
{
    // Each unit is hashed as its two bytes in memory; the hex digest is 32 characters, so with the
    // blank every token is 33 characters long.
    const auto token = [](QChar c) {
        const char16_t unit = c.unicode();
        const QByteArray digest =
            QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(&unit), 2), QCryptographicHash::Md5);
        return QString::fromLatin1(digest.toHex()) + u' ';
    };
    // Term and line are prepared as the matcher prepares them, so case and trimming are handled
    // identically on both sides.
    const QString preparedTerm = TSearchTextInfo::PrepareText(term, params);
    const QString preparedLine = TSearchTextInfo::PrepareText(line, params);
    QString pattern;
    // A one-character placeholder matches exactly one token; a run must reach the next blank,
    // which only ends a token, so it takes one or more whole tokens.
    for (QChar c : preparedTerm) {
        if (params.UsePlaceholderForOneChar && c == params.PlaceholderForOneChar.front())
            pattern += u".{32,32} "_s;
        else if (params.UsePlaceholderForMultipleChars && c == params.PlaceholderForMultipleChars.front())
            pattern += u".* "_s;
        else
            pattern += token(c);
    }
    QString subject;
    for (QChar c : preparedLine)
        subject += token(c);
    // Each call builds its pattern anew from the term; an empty term gives an empty pattern, whose
    // empty match counts as no match below.
    const auto regex = TRegex::Get(pattern, {});
    for (qsizetype from = 0;;) {
        const auto match = regex->FindFrom(subject, from);
        // As in the matcher, only a first match of at least one character counts.
        if (!match || match->Length() == 0)
            return false;
        // Matches can only begin and end on token boundaries, since each token ends in the only
        // blank.
        EXPECT_EQ(match->Start % 33, 0);
        EXPECT_EQ(match->End % 33, 0);
        // Token positions back to unit positions in the prepared line: 33 characters per unit.
        const qsizetype start = match->Start / 33;
        const qsizetype end = match->End / 33;
        const bool before = start > 0 && IsLetterOrDigitUnit(preparedLine[start - 1].unicode());
        const bool after = end < preparedLine.size() && IsLetterOrDigitUnit(preparedLine[end].unicode());
        if (!params.WholeWords || (!before && !after))
            return true;
        // The next try starts where the rejected match ended: for "a?c" in "xabc abc" units 1 to 4
        // follow the letter x, then from unit 4 the match at 5 to 8 has a blank before it and the
        // end after it.
        from = match->End;
    }
}

TEST(SearchTextInfo, PlaceholdersAgreeWithTokenDesign)
{
    // A fixed seed repeats the same 3000 pairs on every run.
    std::mt19937 random(20261214);
    // Lines mix an uppercase letter, a blank and a hyphen so that case and word borders vary;
    // terms use both default placeholders.
    const QString lineChars = u"abA -"_s;
    const QString termChars = u"ab*?-"_s;
    const auto randomText = [&](const QString& chars, int maxLength) {
        QString text;
        const int length = std::uniform_int_distribution<int>(0, maxLength)(random);
        for (int i = 0; i < length; ++i)
            text += chars[std::uniform_int_distribution<int>(0, int(chars.size()) - 1)(random)];
        return text;
    };
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const QString term = randomText(termChars, 5);
        const QString line = randomText(lineChars, 10);
        // Whole words on odd rounds; case ignored only when the round is a multiple of three, for
        // instance round 3 has whole words and ignores case.
        const unsigned options = oRun | oOne | (i % 2 ? unsigned(oWords) : 0u) | (i % 3 ? unsigned(oCase) : 0u);
        const TSearchParams params = MakeParams(term, options);
        TSearchTextInfo info(params, term);
        info.SetLineText(line);
        const bool expected = TokenMatch(term, line, params);
        hits += expected;
        // ASSERT stops at the first disagreement, printing the pair that shows it.
        ASSERT_EQ(info.IsMatch(), expected)
            << "term '" << term.toStdString() << "' line '" << line.toStdString() << "' options " << options;
    }
    EXPECT_GT(hits, 300); // the table is not trivially all misses
}

TEST(SearchTextManager, SplitsTermIntoLines)
{
    EXPECT_EQ(TSearchTextManager::SplitTerm(u""_s), QStringList());
    EXPECT_EQ(TSearchTextManager::SplitTerm(u"a"_s), QStringList({ u"a"_s }));
    EXPECT_EQ(TSearchTextManager::SplitTerm(u"a\r\nb\nc\rd\r\n"_s), QStringList({ u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
    // A lone break still gives one empty line, whereas an empty term gives no lines at all.
    EXPECT_EQ(TSearchTextManager::SplitTerm(u"\r\n"_s), QStringList({ u""_s }));
}

// CheckText does not open the file, so the name is never read; the info starts checked, so a false
// Checked shows the check cleared it.
TSearchFileInfo CheckText(const QString& term, unsigned options, const QString& text)
{
    const TSearchTextManager manager(MakeParams(term, options));
    TSearchFileInfo info(u"/x"_s);
    manager.CheckText(text, info);
    return info;
}

TEST(SearchTextManager, FindsOverlappingBlocksOfConsecutiveLines)
{
    const TSearchFileInfo info = CheckText(u"a\r\na"_s, oNone, u"a\na\r\nA"_s);
    EXPECT_TRUE(info.Checked);
    EXPECT_EQ(info.LineCount, 3);
    EXPECT_EQ(info.State, TSearchFileState::sfsSearched);
    ASSERT_EQ(info.BlockCount(), 2);
    EXPECT_EQ(info.MatchedBlocks[0].Lines[0].LineNumber, 1);
    EXPECT_EQ(info.MatchedBlocks[0].Lines[1].LineNumber, 2);
    EXPECT_EQ(info.MatchedBlocks[1].Lines[0].LineNumber, 2);
    EXPECT_EQ(info.MatchedBlocks[1].Lines[1].LineNumber, 3);
    // The texts are the lines as read.
    EXPECT_EQ(info.MatchedBlocks[1].Lines[1].LineText, u"A"_s);
}

TEST(SearchTextManager, BlockNeedsEveryTermLineInOrder)
{
    // Five lines, as the closing break adds none; the block needs "begin", a line holding
    // "middle", and "end" in a row.
    const QString text = u"  Begin\r\nmiddle x\r\nend\r\nbegin\r\nend\r\n"_s;
    const TSearchFileInfo info = CheckText(u"begin\r\nmiddle\r\nend"_s, oTrim, text);
    ASSERT_EQ(info.BlockCount(), 1);
    EXPECT_EQ(info.MatchedBlocks[0].Lines[0].LineText, u"  Begin"_s);
    EXPECT_EQ(info.MatchedBlocks[0].Lines[2].LineNumber, 3);
    // Each term line is its own regular expression.
    const TSearchFileInfo regex = CheckText(u"^begin$\r\n^end$"_s, oRegex | oTrim, text);
    ASSERT_EQ(regex.BlockCount(), 1);
    EXPECT_EQ(regex.MatchedBlocks[0].Lines[0].LineNumber, 4);
}

TEST(SearchTextManager, NoBlockWhenNothingFits)
{
    // Three term lines cannot fit into two file lines, yet the lines are still counted.
    const TSearchFileInfo longer = CheckText(u"a\r\na\r\na"_s, oNone, u"a\r\na"_s);
    EXPECT_FALSE(longer.Checked);
    EXPECT_EQ(longer.BlockCount(), 0);
    EXPECT_EQ(longer.LineCount, 2);
    // An empty term has no term lines, and an empty text has no lines, so neither gives a block.
    EXPECT_FALSE(CheckText(u""_s, oNone, u"a"_s).Checked);
    EXPECT_FALSE(CheckText(u"a"_s, oNone, u""_s).Checked);
    // An invalid pattern matches nothing, even a line that holds its text.
    EXPECT_FALSE(CheckText(u"a("_s, oRegex, u"a(\r\na"_s).Checked);
    // The window can ask before a pass whether the pattern compiles.
    EXPECT_FALSE(TSearchTextManager(MakeParams(u"ok\r\na("_s, oRegex)).PatternError().isEmpty());
    EXPECT_TRUE(TSearchTextManager(MakeParams(u"a("_s, oNone)).PatternError().isEmpty());
}

TEST(SearchTextManager, CutsLinesLikeTLines)
{
    // Covers no text, closing breaks, a lone CR before CR LF, and zero units as line ends;
    // "\r\r\n\n" counts three lines, ended by CR, CR LF and LF.
    const QString texts[] = {
        u""_s, u"a"_s, u"a\r\n"_s, u"a\n\n"_s, u"\r\r\n\n"_s, u"a\rb\nc\r\nd"_s, QString(u"a\0b\0"_s), u"\n"_s
    };
    for (const QString& text : texts) {
        const TSearchFileInfo info = CheckText(u"x"_s, oNone, text);
        EXPECT_EQ(info.LineCount, TLines(text).GetCount()) << text.toStdString();
    }
    // Every line of a line-per-character text is found with its number.
    const TSearchFileInfo info = CheckText(u"*"_s, oRun, u"a\rb\nc\r\nd"_s);
    ASSERT_EQ(info.BlockCount(), 4);
    EXPECT_EQ(info.MatchedBlocks[3].Lines[0].LineNumber, 4);
    EXPECT_EQ(info.MatchedBlocks[3].Lines[0].LineText, u"d"_s);
}

class SearchFileTest : public ::testing::Test {
protected:
    // A new manager per call, using the CheckFile that brings its own workspace.
    TSearchFileInfo Check(const QString& term, unsigned options, const QString& relative,
                          std::uint32_t defaultCodePage = 65001)
    {
        const TSearchTextManager manager(MakeParams(term, options), defaultCodePage);
        TSearchFileInfo info(FDir.filePath(relative));
        manager.CheckFile(info);
        return info;
    }
    testing::TTempDir FDir;
};

TEST_F(SearchFileTest, ReadsFilesInTheirCodePages)
{
    // The same word in UTF-8, in a single-byte page and in UTF-16 with a byte-order mark; each
    // must read back as "Grüße".
    FDir.writeFile(u"utf8.txt"_s, "eins\nGr\xc3\xbc\xc3\x9f"
                                  "e\n");
    FDir.writeFile(u"ansi.txt"_s, "eins\r\nGr\xfc\xdf"
                                  "e\r\n");
    FDir.writeFile(u"bom.txt"_s, QByteArray("\xff\xfe", 2)
                                     + QByteArray("G\0r\0\xfc\0\xdf\0"
                                                  "e\0",
                                                  10));
    FDir.writeFile(u"ascii.txt"_s, "Gruesse\n");
    for (const QString& name : { u"utf8.txt"_s, u"ansi.txt"_s, u"bom.txt"_s }) {
        const TSearchFileInfo info = Check(u"grüße"_s, oNone, name);
        EXPECT_EQ(info.State, TSearchFileState::sfsSearched) << name.toStdString();
        ASSERT_TRUE(info.Checked) << name.toStdString();
        EXPECT_EQ(info.MatchedBlocks[0].Lines[0].LineText, u"Grüße"_s);
    }
    // Plain ASCII is read in the default code page.
    EXPECT_TRUE(Check(u"gruesse"_s, oNone, u"ascii.txt"_s, 1252).Checked);
    // The choice of code page is the one DetectFileCodePage makes.
    for (const QString& name : { u"utf8.txt"_s, u"ansi.txt"_s, u"bom.txt"_s, u"ascii.txt"_s }) {
        const TResult<QString, TCodePageError> text =
            LoadTextFromFile(FDir.filePath(name), DetectFileCodePage(FDir.filePath(name), 65001));
        ASSERT_TRUE(text);
        // The line count of CheckFile equals that of the text the detected page decodes, so both
        // read the same characters.
        EXPECT_EQ(Check(u"x"_s, oNone, name).LineCount, TLines(text.Value()).GetCount());
    }
}

TEST_F(SearchFileTest, ARegularExpressionTooComplexForAFileLeavesItNotSearched)
{
    // "(a+)+$" tries every way to split a long run of "a" that ends in "!".
    FDir.writeFile(u"long.txt"_s, "needle aaa\n" + QByteArray(20000, 'a') + "!\n");
    FDir.writeFile(u"short.txt"_s, "aaa\n");
    const TSearchFileInfo tooComplex = Check(u"(a+)+$"_s, oRegex, u"long.txt"_s);
    EXPECT_EQ(tooComplex.State, TSearchFileState::sfsNotSearched);
    EXPECT_FALSE(tooComplex.Checked) << "an undecided line is no hit, and no miss either";
    // Blocks found before the limit was hit are not kept either.
    EXPECT_TRUE(tooComplex.MatchedBlocks.empty());
    // The reason names the pattern that hit the limit.
    EXPECT_TRUE(tooComplex.NotSearchedReason.contains(u"(a+)+$"_s)) << tooComplex.NotSearchedReason.toStdString();
    const TSearchFileInfo searched = Check(u"(a+)+$"_s, oRegex, u"short.txt"_s);
    EXPECT_EQ(searched.State, TSearchFileState::sfsSearched);
    EXPECT_TRUE(searched.Checked);
    EXPECT_TRUE(searched.NotSearchedReason.isEmpty());
}

TEST_F(SearchFileTest, BinaryAndUnreadableFilesAreNoHits)
{
    // The 00 byte comes right after the first "needle" and there is no mark, so the file is binary
    // and not searched.
    FDir.writeFile(u"data.bin"_s, QByteArray("needle\0\x01\x02needle", 15));
    FDir.writeFile(u"bad.txt"_s, "needle \x81\n"); // Windows-1252 has no character for 81
    // Writing a file below it creates the folder "sub" that is checked next.
    FDir.writeFile(u"sub/keep.txt"_s, "x");
    const TSearchFileInfo binary = Check(u"needle"_s, oNone, u"data.bin"_s);
    EXPECT_EQ(binary.State, TSearchFileState::sfsBinary);
    EXPECT_FALSE(binary.Checked);
    const TSearchFileInfo missing = Check(u"needle"_s, oNone, u"gone.txt"_s);
    EXPECT_EQ(missing.State, TSearchFileState::sfsUnreadable);
    EXPECT_EQ(missing.ReadError.Reason, TCodePageFailure::cpfFileNotFound);
    EXPECT_FALSE(missing.Checked);
    const TSearchFileInfo folder = Check(u"needle"_s, oNone, u"sub"_s);
    EXPECT_EQ(folder.ReadError.Reason, TCodePageFailure::cpfIsFolder);
    EXPECT_FALSE(folder.Checked);
    // Read as Windows-1252 (not UTF-8, not ASCII), byte 81 is still a character.
    const TSearchFileInfo ansi = Check(u"needle"_s, oNone, u"bad.txt"_s);
    EXPECT_EQ(ansi.State, TSearchFileState::sfsSearched);
    EXPECT_TRUE(ansi.Checked);
}

// The search in a file's bytes, against the reference: the file decoded
// whole in the page DetectFileCodePage gives and checked as text. Each term
// in each file, with one workspace read into file after file.
TEST_F(SearchFileTest, BytesGiveTheResultOfDecodingWholeFiles)
{
    // "struct" is glued between letters, so whole-word terms find nothing in these lines.
    const QByteArray longLine = QByteArray(5000, 'x') + "struct" + QByteArray(40, 'y');
    // Breaks of each kind, no text, breaks only, long lines, UTF-8 with and without a leading
    // mark, a byte page, UTF-16, and repeated lines that give overlapping blocks.
    const std::pair<const char16_t*, QByteArray> files[] = {
        { u"ascii.txt", "struct a;\r\nint x;\rtypedef STRUCT b\nno hit here at all, long enough\n  struct  \nStructs" },
        { u"asciiend.txt", "x\r\nstruct\r\n" },
        { u"onlybreaks.txt", "\n\n\r\n\r" },
        { u"empty.txt", "" },
        { u"long.txt", longLine + "\n" + longLine },
        { u"utf8.txt", "Gr\xc3\xb6\xc3\x9f"
                       "e struct\n\xc5\xbftruct\n\xc4\xb1s it\nx\n\xef\xbb\xbfstruct at start\nSTRUCT\n" },
        { u"utf8plain.txt", "Gr\xc3\xb6\xc3\x9f"
                            "e\nstruct is here\r\nend" },
        { u"utf8bom.txt", "\xef\xbb\xbfstruct\r\nx\r\n\xef\xbb\xbfstruct" },
        { u"utf8bomascii.txt", "\xef\xbb\xbf"
                               "a\na\na\nis" },
        { u"ansi.txt", "stru\x9a"
                       "ct\r\n\xb5 struct \x81\r\nIS \xff\r\nstruct" },
        { u"utf16.txt", QByteArray("\xff\xfes\0t\0r\0u\0c\0t\0\n\0a\0", 18) },
        { u"repeat.txt", "a\na\na\nb\na\na" },
    };
    for (const auto& [name, bytes] : files)
        FDir.writeFile(QString::fromUtf16(name), bytes);
    // Plain, case, whole-word, trimmed and multi-line terms, a term beyond ASCII, one that trims
    // to nothing, placeholder and regular-expression terms, and "a\n\na", whose empty middle line
    // matches no line.
    const std::pair<const char16_t*, unsigned> terms[] = {
        { u"struct", oNone },     { u"struct", oCase },     { u"STRUCT", oCase },      { u"struct", oWords },
        { u"  struct  ", oNone }, { u"  struct  ", oTrim }, { u"is", oNone },          { u"IS", oCase },
        { u"s", oNone },          { u"a\na", oNone },       { u"struct\r\nx", oNone }, { u"x\nstruct", oNone },
        { u"größe", oNone },      { u"   ", oTrim },        { u"st?uct", oOne },       { u"str.ct", oRegex },
        { u"a\n\na", oNone },     { u"y", oWords },
    };
    // Each pair runs under both default pages, since pure ASCII files are read in the default.
    for (const std::uint32_t defaultCodePage : { 65001u, 1252u }) {
        for (const auto& [term, options] : terms) {
            const TSearchTextManager manager(MakeParams(QString::fromUtf16(term), options), defaultCodePage);
            // One workspace for all files of a term, so room left from a longer file, such as
            // long.txt, must not change later results.
            TSearchWorkspace work;
            for (const auto& [name, bytes] : files) {
                const QString path = FDir.filePath(QString::fromUtf16(name));
                TSearchFileInfo found(path);
                manager.CheckFile(found, work);
                TSearchFileInfo expected(path);
                // The reference: the whole file decoded in the page that detection chooses, then
                // checked as text.
                const TResult<QString, TCodePageError> text =
                    LoadTextFromFile(path, DetectFileCodePage(path, defaultCodePage));
                ASSERT_TRUE(text) << path.toStdString();
                manager.CheckText(text.Value(), expected);
                const std::string where = QString::fromUtf16(term).toStdString() + " in " + path.toStdString();
                EXPECT_EQ(found.State, expected.State) << where;
                EXPECT_EQ(found.Checked, expected.Checked) << where;
                EXPECT_EQ(found.LineCount, expected.LineCount) << where;
                ASSERT_EQ(found.BlockCount(), expected.BlockCount()) << where;
                for (qsizetype b = 0; b < found.BlockCount(); ++b) {
                    const auto& got = found.MatchedBlocks[size_t(b)].Lines;
                    const auto& want = expected.MatchedBlocks[size_t(b)].Lines;
                    ASSERT_EQ(got.size(), want.size()) << where;
                    for (size_t k = 0; k < got.size(); ++k) {
                        EXPECT_EQ(got[k].LineNumber, want[k].LineNumber) << where;
                        EXPECT_EQ(got[k].LineText, want[k].LineText) << where;
                    }
                }
            }
        }
    }
    // The characters beyond ASCII that turn into the term's letters are found.
    const TSearchTextManager ignoringCase(MakeParams(u"STRUCT"_s, oNone));
    TSearchFileInfo utf8(FDir.filePath(u"utf8.txt"_s));
    ignoringCase.CheckFile(utf8);
    ASSERT_EQ(utf8.BlockCount(), 4);
    EXPECT_EQ(utf8.MatchedBlocks[1].Lines[0].LineText, u"ſtruct"_s);
    // A mark that is not at the start of the file stays in the line as a character.
    EXPECT_EQ(utf8.MatchedBlocks[2].Lines[0].LineText, u"\ufeffstruct at start"_s);
}

TEST_F(SearchFileTest, ABinaryFileIsToldByItsFirstZeroByteWhereverItIs)
{
    // The zero byte lies past 100000 bytes of "a", or right after "needle"; both files must still
    // be taken as binary.
    FDir.writeFile(u"late.bin"_s, QByteArray(100000, 'a') + QByteArray(1, '\0') + "needle");
    FDir.writeFile(u"early.bin"_s, QByteArray("needle\0", 7) + QByteArray(100000, 'a'));
    // UTF-16 text is full of zero bytes, but its mark makes it text, searched with a hit.
    FDir.writeFile(u"wide.txt"_s, QByteArray("\xff\xfen\0e\0e\0d\0l\0e\0", 14));
    const TSearchTextManager manager(MakeParams(u"needle"_s, oNone));
    TSearchWorkspace work;
    for (const QString& name : { u"late.bin"_s, u"early.bin"_s, u"wide.txt"_s }) {
        TSearchFileInfo info(FDir.filePath(name));
        manager.CheckFile(info, work);
        const bool wide = name == u"wide.txt"_s;
        EXPECT_EQ(info.State, wide ? TSearchFileState::sfsSearched : TSearchFileState::sfsBinary) << name.toStdString();
        EXPECT_EQ(info.Checked, wide) << name.toStdString();
    }
}

TEST(SearchFileInfo, CreateAndReset)
{
    // Built unchecked, then filled, so that Reset visibly restores each field.
    TSearchFileInfo info(u"/a"_s, false);
    EXPECT_FALSE(info.Checked);
    info.MatchedBlocks.emplace_back();
    info.LineCount = 4;
    info.State = TSearchFileState::sfsBinary;
    info.Reset();
    EXPECT_TRUE(info.FileName.isEmpty());
    EXPECT_TRUE(info.Checked);
    EXPECT_EQ(info.BlockCount(), 0);
    EXPECT_EQ(info.LineCount, 0);
    EXPECT_EQ(info.State, TSearchFileState::sfsNotSearched);
    // A new file info is checked by default.
    EXPECT_TRUE(TSearchFileInfo(u"/b"_s).Checked);
}

TEST(SearchParams, AssignCopiesEveryField)
{
    // Every flag is set and both placeholder texts differ from their defaults, so a missed field
    // would show in the comparison.
    TSearchParams source = MakeParams(u"t"_s, oCase | oWords | oTrim | oRegex | oRun | oOne);
    source.PlaceholderForMultipleChars = u"%"_s;
    source.PlaceholderForOneChar = u"_"_s;
    TSearchParams target;
    target.AssignSearchParams(source);
    EXPECT_EQ(target, source);
    const TSearchParams defaults;
    EXPECT_EQ(defaults.PlaceholderForMultipleChars, u"*"_s);
    EXPECT_EQ(defaults.PlaceholderForOneChar, u"?"_s);
    EXPECT_FALSE(defaults.MatchCase || defaults.UsePlaceholderForOneChar);
}

} // namespace
} // namespace pyrax
