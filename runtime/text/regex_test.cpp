/*
 * Exercises the regular-expression layer with gtest: counting of successive matches and their step
 * past empty matches, template checks and expansion, UTF-16 offsets and line-break rules, the
 * answer to a hit match or depth limit through Search() and TRegexLimitWatch, and replacement in
 * pieces. Patterns come from the shared cache through Rx(), so a repeated pattern reuses one
 * compiled object. The piece tests take ReplaceAllInChunks with a single piece as the reference,
 * check that Replace() agrees with it, then compare every smaller piece size against it, including
 * whether the pieces' result was taken.
 */
#include "runtime/text/regex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// The braced pair fills TOptions in field order, IgnoreCase then MultiLine, so both flags default
// to off.
std::shared_ptr<const TRegex> Rx(const char* pattern, bool ignoreCase = false, bool multiLine = false)
{
    return TRegex::Get(QString::fromUtf8(pattern), { ignoreCase, multiLine });
}

TEST(Regex, CountsSuccessiveMatchesAndEndsOnEmptyMatches)
{
    struct Case {
        const char* pattern;
        const char* subject;
        qsizetype count;
    };
    // "" in "ab" counts 3 because an empty match may sit at 0, at 1 and at the end, 2.
    const Case cases[] = {
        { "a", "banana", 3 },    { "ana", "banana", 1 }, // behind the previous match: no overlap
        { "x*", "abc", 4 },                              // empty matches at 0,1,2,3
        { "^", "a\nb\r\nc", 1 }, { "$", "", 1 },         { "", "ab", 3 },
        { "\\d+", "a12b3", 2 },  { "(", "abc", 0 }, // invalid pattern: no match
        { "z", "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rx(c.pattern)->CountMatches(QString::fromUtf8(c.subject)), c.count)
            << c.pattern << " in " << c.subject;
}

TEST(Regex, TemplateErrorNamesTemplatesThatCannotExpand)
{
    // Group numbers and names are checked against the groups the pattern has: "a|(b)" with "$1" is
    // valid because group 1 exists even where a match leaves it unset, while "a" with "$1" is not.
    const struct {
        const char* Pattern;
        const char* Template;
        bool Valid;
    } cases[] = {
        { "(a)(b)", "$1-$2", true },  { "(a)", "${1}$$", true },    { "(?<n>a)", "${n}", true },
        { "(a)", "no dollar", true }, { "a|(b)", "$1", true },      { "(a)", "$9", false },
        { "(a)", "${x", false },      { "(?<n>a)", "${m}", false }, { "a", "$1", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Pattern) + " / " + c.Template);
        const auto regex = TRegex::Get(QString::fromLatin1(c.Pattern), {});
        // Every pattern here compiles, so any error can come only from the template.
        ASSERT_TRUE(regex->IsValid());
        EXPECT_EQ(regex->TemplateError(QString::fromLatin1(c.Template)).isEmpty(), c.Valid);
    }
}

TEST(Regex, MultiLineAnchorsAndCrLf)
{
    const QString text = QStringLiteral("ab\r\ncd\r\n");
    // In "ab\r\ncd\r\n" multi-line "^" matches at 0 and behind the CR LF at 4; without the option
    // only at 0.
    EXPECT_EQ(Rx("^\\w", false, true)->CountMatches(text), 2);
    EXPECT_EQ(Rx("^\\w", false, false)->CountMatches(text), 1);
    // "$" matches before CR LF, so the match holds no CR.
    const auto m = Rx("b$", false, true)->FindFrom(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(*m, (TRegexMatch{ 1, 2 }));
}

TEST(Regex, NoEmptyMatchInsideACrLfBreak)
{
    qsizetype count = 0;
    // The line ends in "a\r\nb\rc\n" sit at 1, 4, 6 and the end 7; offset 2, between CR and LF, is
    // skipped, which gives 4 insertions.
    EXPECT_EQ(Rx("$", false, true)->Replace(u"a\r\nb\rc\n", QStringLiteral(";"), true, &count),
              QStringLiteral("a;\r\nb;\rc;\n;"));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Rx("^", false, true)->CountMatches(u"a\r\nb"), 2);
    EXPECT_EQ(Rx("", false, false)->CountMatches(u"\r\n"), 2); // before CR and at the end
}

TEST(Regex, IgnoreCaseOnlyWhenAsked)
{
    EXPECT_FALSE(Rx("ABC")->Matches(u"xabcx"));
    EXPECT_TRUE(Rx("ABC", true)->Matches(u"xabcx"));
    // Case folding covers letters outside ASCII too.
    EXPECT_TRUE(Rx("ä", true)->Matches(u"Ä"));
}

TEST(Regex, OffsetsAreUtf16Positions)
{
    const QString text = QString::fromUtf8("\xF0\x9F\x98\x80-x"); // a surrogate pair, then -x
    const auto m = Rx("x")->FindFrom(text);
    ASSERT_TRUE(m);
    // The pair takes offsets 0 and 1 and "-" offset 2, so "x" starts at 3; the empty matches below
    // fall at 0, 2, 3 and 4.
    EXPECT_EQ(m->Start, 3);
    EXPECT_EQ(Rx("")->CountMatches(text), 4); // never between the halves of the pair
}

TEST(Regex, LoneSurrogatesDoNotDisableMatching)
{
    QString text = QStringLiteral("a b");
    // Offset 1 becomes a lone surrogate, which is not valid UTF-16; the search must still find "a"
    // and "b" around it.
    text[1] = QChar(0xD800);
    EXPECT_EQ(Rx("[ab]")->CountMatches(text), 2);
}

TEST(Regex, ReplaceWithTemplates)
{
    struct Case {
        const char* pattern;
        const char* subject;
        const char* templ;
        bool all;
        const char* result;
        qsizetype count;
    };
    // "(\\w)(\\d)" over "a1 b2" with "$2$1" swaps each letter-digit pair to "1a 2b"; "x*" over
    // "ab" gives empty matches at 0, 1 and 2, hence "-a-b-".
    const Case cases[] = {
        { "(\\w)(\\d)", "a1 b2", "$2$1", true, "1a 2b", 2 },
        { "(\\w)(\\d)", "a1 b2", "${2}-", false, "1- b2", 1 },
        { "(?<n>\\d)", "x7", "<${n}>", true, "x<7>", 1 },
        { "a", "banana", "$$", true, "b$n$n$", 3 },
        { "x*", "ab", "-", true, "-a-b-", 3 },
        { "q", "abc", "z", true, "abc", 0 },
        { "(a)", "abc", "$9", true, "abc", 0 }, // invalid template: unchanged
        { "[", "abc", "z", true, "abc", 0 },    // invalid pattern: unchanged
    };
    for (const auto& c : cases) {
        // The count starts at -1 so a call that never writes it fails even where 0 replacements
        // are expected.
        qsizetype count = -1;
        EXPECT_EQ(Rx(c.pattern)->Replace(QString::fromUtf8(c.subject), QString::fromUtf8(c.templ), c.all, &count),
                  QString::fromUtf8(c.result))
            << c.pattern << " / " << c.templ;
        EXPECT_EQ(count, c.count) << c.pattern;
    }
}

TEST(Regex, NumberedGroupsExpandExactlyAsPcre2ExpandsThem)
{
    struct Case {
        const char* pattern;
        const char* subject;
        const char* templ;
        const char* result;
        qsizetype count;
    };
    // "$10$1" reads all digits as group 10, giving "j" then "a"; "$01x" reads 01 as group 1 and
    // keeps the "x".
    const Case cases[] = {
        { "([a-z]+)_([a-z]+)", "ab_cd ef_gh_ij", "$2_$1", "cd_ab gh_ef_ij", 2 },
        { "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "-abcdefghij-", "$10$1", "-ja-", 1 }, // all digits count
        { "(a)", "xa", "${1}${1}$$$0", "xaa$a", 1 },
        { "(a)", "a", "$01x", "ax", 1 },
        { "\\d", "a1b2", "<$0>", "a<1>b<2>", 2 },
        { "(?<n>a)(b)", "ab", "$2${n}", "ba", 1 }, // a name: PCRE2 expands it
        { "(a)|(b)", "ab", "[$2]", "ab", 0 },      // group 2 unset in the first match
        { "(a)", "a", "$2", "a", 0 },              // no such group
        { "(a)", "a", "${1", "a", 0 },             // unclosed brace
        { "(a)", "a", "x$", "a", 0 },              // lone "$"
        { "(?=a\\K)", "ab", "[$0]", "ab", 0 },     // start after end: PCRE2 decides
    };
    for (const auto& c : cases) {
        qsizetype count = -1;
        EXPECT_EQ(Rx(c.pattern)->Replace(QString::fromUtf8(c.subject), QString::fromUtf8(c.templ), true, &count),
                  QString::fromUtf8(c.result))
            << c.pattern << " / " << c.templ;
        EXPECT_EQ(count, c.count) << c.pattern << " / " << c.templ;
    }
}

TEST(Regex, ReplaceNthAndFindNth)
{
    bool found = false;
    EXPECT_EQ(Rx("\\d")->ReplaceNth(u"1 2 3", QStringLiteral("#"), 2, &found), QStringLiteral("1 # 3"));
    EXPECT_TRUE(found);
    EXPECT_EQ(Rx("\\d")->ReplaceNth(u"1 2 3", QStringLiteral("#"), 4, &found), QStringLiteral("1 2 3"));
    EXPECT_FALSE(found);
    // In "1 2 3" the digits sit at 0, 2 and 4, so the third match is {4, 5}; n of 0 finds nothing
    // as counting starts at 1.
    EXPECT_EQ(Rx("\\d")->FindNth(u"1 2 3", 3), (TRegexMatch{ 4, 5 }));
    EXPECT_FALSE(Rx("\\d")->FindNth(u"1 2 3", 0));
}

TEST(Regex, ReplaceWithFunctionMapsEachMatch)
{
    qsizetype count = 0;
    // The mapped text replaces each whole match; "12" is no match and stays as it is.
    const QString out = Rx("[a-z]+")->ReplaceWithFunction(
        u"ab 12 cd", [](QStringView s) { return s.toString().toUpper(); }, &count);
    EXPECT_EQ(out, QStringLiteral("AB 12 CD"));
    EXPECT_EQ(count, 2);
}

// "(a+)+$" against a run of "a" that ends in "!" tries every way to split the run.
QString CatastrophicSubject(qsizetype runLength)
{
    return QString(runLength, QLatin1Char('a')) + QLatin1Char('!');
}

TEST(RegexLimit, SearchAnswersTheLimitAsAFailureNeverAsNoMatch)
{
    // A short run and a long one must both end at the limit, and the failure text must name the
    // pattern.
    for (const qsizetype length : { 40, 20000 }) {
        const TResult<std::optional<TRegexMatch>, TRegexFailure> found =
            Rx("(a+)+$")->Search(CatastrophicSubject(length));
        ASSERT_FALSE(found) << length;
        EXPECT_EQ(found.Reason(), TRegexFailure::rxfLimit);
        EXPECT_TRUE(found.ErrorText().contains(u"(a+)+$")) << found.ErrorText().toStdString();
    }
    // A real answer either way is a success.
    EXPECT_TRUE(Rx("(a+)+!")->Search(CatastrophicSubject(40)));
    // Finding nothing is a success holding an empty optional, kept apart from rxfLimit.
    const auto none = Rx("b")->Search(CatastrophicSubject(40));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.Value().has_value());
}

TEST(RegexLimit, EverySearchNotesTheLimitOnTheThreadsWatches)
{
    const auto catastrophic = Rx("^(a+)+$");
    const QString subject = CatastrophicSubject(40);
    // One entry per search method besides Search(); each must end as if nothing matched, and those
    // returning text must return the subject unchanged.
    const std::function<void()> searches[] = {
        [&] { EXPECT_FALSE(catastrophic->Matches(subject)); },
        [&] { EXPECT_EQ(catastrophic->CountMatches(subject), 0); },
        [&] { EXPECT_FALSE(catastrophic->FindNth(subject, 1)); },
        [&] { EXPECT_EQ(catastrophic->Replace(subject, u"x"_s, true), subject); },
        [&] { EXPECT_EQ(catastrophic->ReplaceNth(subject, u"x"_s, 1), subject); },
        [&] { (void)catastrophic->ReplaceWithFunction(subject, [](QStringView s) { return s.toString(); }); },
        [&] { (void)catastrophic->ForEachMatch(subject, [](const TRegexMatch&) { return true; }); },
    };
    for (const auto& search : searches) {
        // A fresh outer watch per entry keeps a hit from an earlier entry out of the outer check.
        TRegexLimitWatch outer;
        {
            // The inner watch, made last, is the thread's newest; the hit must still reach the
            // outer one.
            TRegexLimitWatch inner;
            search();
            EXPECT_TRUE(inner.Hit());
            EXPECT_EQ(inner.Pattern(), u"^(a+)+$");
        }
        EXPECT_TRUE(outer.Hit()) << "a hit reaches every watch of the thread";
        EXPECT_FALSE(outer.Text().isEmpty());
    }
    // Searches that end normally note nothing, and no watch sees another thread's hit.
    TRegexLimitWatch watch;
    // "a+" matches at once, so no limit is noted.
    EXPECT_TRUE(Rx("a+")->Matches(subject));
    // The catastrophic search runs on another thread, whose hit must not reach this thread's
    // watch.
    std::thread([&] { EXPECT_FALSE(catastrophic->Matches(subject)); }).join();
    EXPECT_FALSE(watch.Hit());
}

TEST(RegexLimit, TheJitStackIsNoLimit)
{
    // Alternatives repeated over a long line overflow the JIT's own small
    // stack; the interpreter then answers within the limits.
    const QString line = QString(20000, QLatin1Char('a')) + u"b"_s;
    TRegexLimitWatch watch;
    // An overflow of the JIT's stack is not a limit: the search must succeed and match the whole
    // line, ending at 20001.
    const auto found = Rx("(?:a|aa)+b")->Search(line);
    ASSERT_TRUE(found) << found.ErrorText().toStdString();
    ASSERT_TRUE(found.Value().has_value());
    EXPECT_EQ(found.Value()->End, line.size());
}

// --- Searching in pieces --------------------------------------------------------

// Replaces every match in pieces of every size from 1 to `largest` and
// expects exactly what one search from the start gives, found in pieces
// where `inPieces` says so.
void ExpectPiecesAgreeWithOneSearch(const TRegex& regex, const QString& subject, const QString& templ,
                                    qsizetype largest, bool inPieces)
{
    // A piece longer than the subject means one piece, that is one search from the start: the
    // reference.
    qsizetype expectedCount = -1;
    const QString expected = regex.ReplaceAllInChunks(subject, templ, subject.size() + 1, &expectedCount);
    qsizetype replaceCount = -1;
    // Replace() on its own must give the same text and count.
    ASSERT_EQ(regex.Replace(subject, templ, true, &replaceCount), expected);
    ASSERT_EQ(replaceCount, expectedCount);
    // Piece sizes from 1 up put borders on every offset of a short subject, inside matches,
    // lookarounds and CR LF.
    for (qsizetype chunk = 1; chunk <= largest; ++chunk) {
        qsizetype count = -1;
        bool piecesTaken = false;
        EXPECT_EQ(regex.ReplaceAllInChunks(subject, templ, chunk, &count, &piecesTaken), expected)
            << "pieces of " << chunk;
        EXPECT_EQ(count, expectedCount) << "pieces of " << chunk;
        // From a piece as long as the subject up there is only one piece, so whether pieces were
        // taken is not checked.
        if (chunk < subject.size()) {
            EXPECT_EQ(piecesTaken, inPieces) << "pieces of " << chunk;
        }
    }
}

TEST(RegexPieces, MatchesAcrossBordersAreThoseOfOneSearch)
{
    struct Case {
        const char* pattern;
        bool multiLine;
        const char* subject;
        const char* templ;
        bool inPieces;
    };
    // Each case is tried with every piece size up to 8; cases marked false are expected to be
    // searched in one piece and must still give the same text and count.
    const Case cases[] = {
        { "([a-z]+)_([a-z]+)", false, "ab_cd ef_gh_ij k_l_m_n __ o_", "$2_$1", true }, // matches overlap borders
        { "x*", false, "axxbxc", "-", true },        // empty matches next to non-empty ones
        { "", false, "abc\r\nd", "|", true },        // an empty match everywhere but inside CR LF
        { "$", true, "a\r\nb\n\r\nc\r", "!", true }, // line ends, never between CR and LF
        { "^\\w", true, "ab\ncd\r\nef", "#$0", true },
        { "^a", false, "aaa\naaa", "X", true },            // "^" only at the very start
        { "(?<=a)b+", false, "abbbcabbab", "<$0>", true }, // lookbehind before the piece's start
        { "b(?=c)", false, "abcbcbbc", "X", true },        // lookahead past the piece's end
        { "a|ab|abc", false, "abcabcab", "[$0]", true },
        { "a\\Kb", false, "abab aab", "X", true }, // reported start behind the search start
        { "\\w+\\s*", false, "one two  three\tfour", "<$0>", true },
        { ".", false,
          "a\xF0\x9F\x98\x80"
          "b\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
          "c",
          "[$0]", true },                                  // pairs never split
        { "\\Ga", false, "aaab aa", "X", false },          // \G: searched in one piece
        { "a(*COMMIT)b", false, "ac ab", "X", false },     // a verb: searched in one piece
        { "(a)|(b)", false, "abab", "[$2]", false },       // an unset group: PCRE2 decides
        { "(?<n>a)", false, "banana", "${n}${n}", false }, // a name: PCRE2 expands it
        { "(a)", false, "banana", "$$1$1", true },
        { "q", false, "abc", "z", true },  // nothing to replace
        { "[", false, "abc", "z", false }, // invalid pattern
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.templ);
        const auto regex = TRegex::Get(QString::fromUtf8(c.pattern), { false, c.multiLine });
        ExpectPiecesAgreeWithOneSearch(*regex, QString::fromUtf8(c.subject), QString::fromUtf8(c.templ), 8, c.inPieces);
    }
}

TEST(RegexPieces, RandomTextsAgreeWithOneSearch)
{
    // Short texts over few letters make matches, empty matches and line
    // breaks fall on every border.
    // Line breaks and surrogates, paired or alone, fall on borders too.
    const char* const patterns[] = { "a+",         "a*",      "ab|ba", "(a)(b)?",   "(?<=b)a", "a(?=b)", "^a|b$",
                                     "\\r\\n|\\n", "(?:ab)+", "b*a?",  "[ab]{2,3}", ".",       "[^a]+",  "\\X" };
    // Each unit is drawn alone, so a surrogate pair forms only when the two halves happen to come
    // in order.
    const char16_t letters[] = { u'a', u'b', u'\r', u'\n', u'_', char16_t(0xD83D), char16_t(0xDE00) };
    std::uint32_t seed = 31;
    // A fixed seed and a linear congruential step make every run build the same texts, so a
    // failure reproduces; the shift drops the low bits, whose period is shortest.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const char* pattern : patterns) {
        for (const bool multiLine : { false, true }) {
            const auto regex = TRegex::Get(QString::fromUtf8(pattern), { false, multiLine });
            for (int round = 0; round < 40; ++round) {
                QString subject;
                // Lengths run from 0 to 39, so the empty subject is among them.
                const auto length = static_cast<int>(next() % 40);
                for (int i = 0; i < length; ++i)
                    subject.append(QChar(letters[next() % std::size(letters)]));
                SCOPED_TRACE(std::string(pattern) + " in \"" + subject.toStdString() + "\"");
                // A template with only $0 needs no expansion by PCRE2, so every pattern here is
                // expected to be searched in pieces, with sizes up to 6.
                ExpectPiecesAgreeWithOneSearch(*regex, subject, u"<$0>"_s, 6, true);
                // Without a group 1 the template is PCRE2's to refuse.
                ExpectPiecesAgreeWithOneSearch(*regex, subject, u"$1-"_s, 3, regex->Pattern().startsWith(u"(a)"));
            }
        }
    }
}

TEST(RegexPieces, LargeTextsAreReplacedAsByOneSearch)
{
    // Large enough that Replace() searches it in pieces on its own.
    QString subject;
    // Lines are added until the subject reaches 2^21 UTF-16 units; each line such as "w0_x0 0\n"
    // holds one match of the pattern.
    for (int i = 0; subject.size() < (qsizetype{ 1 } << 21); ++i)
        subject += u"w%1_x%2 %3\n"_s.arg(i % 7).arg(i % 13).arg(i);
    const auto regex = Rx("([a-z]\\d+)_([a-z]\\d+)");
    qsizetype count = 0;
    qsizetype oneCount = 0;
    const QString replaced = regex->Replace(subject, u"$2_$1"_s, true, &count);
    // A piece as long as the subject gives one search, the reference for text and count.
    EXPECT_EQ(replaced, regex->ReplaceAllInChunks(subject, u"$2_$1"_s, subject.size(), &oneCount));
    bool inPieces = false;
    // A seventh of the subject gives 7 pieces, or 8 when the size leaves a remainder.
    EXPECT_EQ(replaced, regex->ReplaceAllInChunks(subject, u"$2_$1"_s, subject.size() / 7, nullptr, &inPieces));
    EXPECT_TRUE(inPieces);
    EXPECT_EQ(count, oneCount);
    EXPECT_GT(count, 100000);
    EXPECT_TRUE(replaced.startsWith(u"x0_w0 0\nx1_w1 1\n"));
}

TEST(RegexPieces, ALimitInAPieceIsNotedAsInOneSearch)
{
    const auto catastrophic = Rx("(a+)+$");
    // With pieces of 5 the run of "a" spans several pieces; a piece that hits the limit makes the
    // layer drop the pieces' result and search in one piece.
    const QString subject = u"ab "_s + CatastrophicSubject(40) + u" ba"_s;
    TRegexLimitWatch watch;
    qsizetype count = -1;
    // inPieces starts true so the call must write false.
    bool inPieces = true;
    const QString replaced = catastrophic->ReplaceAllInChunks(subject, u"x"_s, 5, &count, &inPieces);
    EXPECT_TRUE(watch.Hit());
    EXPECT_FALSE(inPieces);
    // A second watch checks that the one-piece search hits the limit by itself and gives the same
    // text and count.
    TRegexLimitWatch one;
    qsizetype oneCount = -1;
    EXPECT_EQ(replaced, catastrophic->ReplaceAllInChunks(subject, u"x"_s, subject.size(), &oneCount));
    EXPECT_EQ(count, oneCount);
    EXPECT_TRUE(one.Hit());
}

TEST(Regex, CacheSharesCompiledPatterns)
{
    // Equal pattern and options give the same object; another option set gets its own.
    EXPECT_EQ(Rx("abc").get(), Rx("abc").get());
    EXPECT_NE(Rx("abc").get(), Rx("abc", true).get());
    // An invalid pattern still gets a non-null object from the cache, with the compiler's message.
    EXPECT_FALSE(Rx("(")->IsValid());
    EXPECT_FALSE(Rx("(")->ErrorText().isEmpty());
}

} // namespace
} // namespace pyrax
