// Searching without a list of hits: the hits of a range, counts taken in
// pieces and numbered hits must be exactly those of one walk over the whole
// text.

#include "ui/preview/textsearch.h"

#include "ui/preview/texthits_test.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using namespace testing::textsearch;

// One text, term and options whose hits each test compares against a single walk over the whole
// text; Name labels failures through SCOPED_TRACE.
struct TSearchCase {
    const char* Name;
    QString Text;
    QString Term;
    TFindOptions Options;
};

// `count` lines of `line` with CR LF.
QString Repeated(const QString& line, int count)
{
    // Each line ends in CR LF, so the range test's `to` can land on a '\r' and the line-end
    // lookahead has two break units to pass.
    QString text;
    for (int i = 0; i < count; ++i)
        text += line + u"\r\n"_s;
    return text;
}

// A text of several pieces of 64 Ki units, with hits across their borders.
QString AcrossPieces()
{
    QString text;
    for (int piece = 1; piece <= 3; ++piece) {
        // Pads with 'x' so that "aBcD " starts two units before the next multiple of 64 Ki: in
        // round 1 it sits at 65534, and the "BcD" hit runs from 65535 to 65538, across unit 65536.
        text += QString(piece * 64 * 1024 - 2 - text.size(), u'x');
        text += u"aBcD "_s;
    }
    // The closing "abcd" adds one more hit at the text's very end.
    return text + u"abcd"_s;
}

std::vector<TSearchCase> Cases()
{
    // Each case must yield at least one hit, which the range test asserts; together they cover
    // ignored and kept case, whole words, empty regex matches, "^" and surrogate pairs.
    return {
        { "plain, ignoring case", Repeated(u"Ab ab aB xab"_s, 40), u"ab"_s, Plain() },
        { "thousands of hits, ignoring case", Repeated(u"Ab ab aB xab \u017Fab"_s, 700), u"ab"_s, Plain() },
        { "overlapping candidates", Repeated(u"aaaaa b aa"_s, 40), u"aa"_s, Plain() },
        { "whole words reject candidates", Repeated(u"ab xab abx ab1 ab"_s, 40), u"ab"_s, WholeWords() },
        { "case-sensitive", Repeated(u"Ab ab AB"_s, 40), u"ab"_s, CaseSensitive() },
        { "pattern within lines", Repeated(u"a1 b22 c333"_s, 40), u"\\d+"_s, Regex() },
        { "pattern with empty matches", Repeated(u"xxaxbx"_s, 40), u"x*"_s, Regex() },
        { "pattern at line starts", Repeated(u"ab"_s, 40), u"^a"_s, Regex() },
        { "surrogate pairs", Repeated(u"😀a😀ä"_s, 40), u"."_s, Regex() },
        { "across the pieces of a search ignoring case", AcrossPieces(), u"bcd"_s, Plain() },
    };
}

// The line starts of `text` (0 first).
std::vector<qsizetype> LineStarts(const QString& text)
{
    // Only '\n' opens a line, so with CR LF every start lies behind the whole break.
    std::vector<qsizetype> starts{ 0 };
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            starts.push_back(i + 1);
    return starts;
}

TEST(TextSearch, TheHitsOfARangeFromALineStartAreTheWholeWalksHits)
{
    for (const TSearchCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const THits all = FindTextHits(c.Text, c.Term, c.Options);
        ASSERT_FALSE(all.empty());
        const TTextSearch search(c.Text, c.Term, c.Options);
        const std::vector<qsizetype> starts = LineStarts(c.Text);
        // Every seventh line start is tried as `from`; for lines "ab\r\n" with i = 0, starts are
        // 0, 4, 8, 12 and `to` is 10, the '\r' of the third line.
        for (std::size_t i = 0; i < starts.size(); i += 7) {
            const qsizetype from = starts[i];
            const qsizetype to = i + 3 < starts.size() ? starts[i + 3] - 2 : c.Text.size();
            THits expected;
            for (const TTextHit& hit : all)
                if (hit.Start >= from && hit.Start < to)
                    expected.push_back(hit);
            EXPECT_EQ(search.FindHitsIn(from, to), expected) << "lines from " << from << " to " << to;
        }
    }
}

TEST(TextSearch, CountsTakenInPiecesAgreeWithOneWalk)
{
    struct TPieces {
        qsizetype Units;
        qsizetype Hits;
    };
    // Tiny pieces force a resume after nearly every unit or hit; the last pair is large enough to
    // finish in one call.
    const TPieces pieces[] = { { 1, 1 }, { 5, 2 }, { 7, 1000 }, { 1000, 3 }, { 64 * 1024, 1 }, { 1 << 30, 1 << 30 } };
    for (const TSearchCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const THits all = FindTextHits(c.Text, c.Term, c.Options);
        const TTextSearch search(c.Text, c.Term, c.Options);
        for (const TPieces& piece : pieces) {
            // Pieces of only a few units on a long text would mean a huge number of CountHitsOn
            // calls.
            if (piece.Units < 100 && c.Text.size() > 10000)
                continue; // a walk of the whole text per unit
            SCOPED_TRACE(::testing::Message() << "pieces of " << piece.Units << " units, " << piece.Hits << " hits");
            THitCount count;
            // The step cap turns a count that never reaches Done into a failure instead of a hang.
            for (int steps = 0; !count.Done && steps < 1000000; ++steps)
                CountHitsOn(search, count, piece.Units, piece.Hits);
            EXPECT_TRUE(count.Done);
            EXPECT_EQ(count.Count, static_cast<qsizetype>(all.size()));
            std::vector<qsizetype> kept;
            // The expected checkpoints are the starts of hits 0, kStride, 2 * kStride and so on,
            // taken from the full list.
            for (std::size_t i = 0; i < all.size(); i += THitCount::kStride)
                kept.push_back(all[i].Start);
            EXPECT_EQ(count.Checkpoints, kept);
        }
    }
}

TEST(TextSearch, NumberedHitsComeFromTheKeptStarts)
{
    // 3,000 hits: the count keeps the starts of hits 0, 1024 and 2048.
    const QString text = Repeated(u"ab aab ab"_s, 1500);
    const TFindOptions wholeWords = WholeWords();
    const THits all = FindTextHits(text, u"ab"_s, wholeWords);
    // Each line "ab aab ab" gives two whole-word hits (the "ab" inside "aab" is rejected), so 1500
    // lines give 3000.
    ASSERT_EQ(all.size(), 3000u);
    const TTextSearch search(text, u"ab"_s, wholeWords);
    THitCount count;
    // With units and hits both equal to the text size, this single call reaches the end.
    CountHitsOn(search, count, text.size(), text.size());
    ASSERT_TRUE(count.Done);
    EXPECT_EQ(count.Checkpoints, (std::vector<qsizetype>{ all[0].Start, all[1024].Start, all[2048].Start }));

    // The indices sit on both sides of each checkpoint border, plus the last hit.
    for (const qsizetype index : { 0, 1, 1023, 1024, 1025, 2047, 2048, 2999 }) {
        EXPECT_EQ(FindHitAt(search, count.Checkpoints, index), all[static_cast<std::size_t>(index)]) << index;
        // Without kept starts (the count has not got there): a walk from the start.
        EXPECT_EQ(FindHitAt(search, {}, index), all[static_cast<std::size_t>(index)]) << index;
    }
    // Index 3000 is one past the last hit, so the walk runs out and yields none.
    EXPECT_FALSE(FindHitAt(search, count.Checkpoints, 3000).has_value());
    EXPECT_FALSE(FindHitAt(search, count.Checkpoints, -1).has_value());
}

TEST(TextSearch, NothingToFind)
{
    // Each case finds nothing for a different reason: CanFind false for an empty term or "(", no
    // occurrence of "zz", or "q*" matching only empty strings, which are skipped.
    const struct {
        const char* Name;
        QString Term;
        TFindOptions Options;
    } cases[] = {
        { "empty term", QString(), {} },
        { "invalid pattern", u"("_s, Regex() },
        { "absent term", u"zz"_s, {} },
        { "only empty matches", u"q*"_s, Regex() },
    };
    const QString text = Repeated(u"abc"_s, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTextSearch search(text, c.Term, c.Options);
        EXPECT_TRUE(search.FindHitsIn(0, text.size()).empty());
        THitCount count;
        CountHitsOn(search, count, text.size(), 10);
        EXPECT_TRUE(count.Done);
        EXPECT_EQ(count.Count, 0);
        EXPECT_FALSE(FindHitAt(search, count.Checkpoints, 0).has_value());
    }
}

TEST(TextSearch, ACanceledCountStaysWhereItWas)
{
    // 100000 lines of "ab\r\n" with a plain term that ignores case take the piecewise sweep in
    // CountHitsOn.
    const QString text = Repeated(u"ab"_s, 100000);
    const TTextSearch search(text, u"ab"_s, {});
    THitCount count;
    // At most 100 units are counted here, so the count stops partway through the text.
    CountHitsOn(search, count, 100, 100);
    const THitCount before = count;
    // With the flag already raised, the sweep returns before its first piece, leaving Position and
    // Count untouched.
    const std::atomic<bool> canceled{ true };
    CountHitsOn(search, count, text.size(), text.size(), &canceled);
    EXPECT_FALSE(count.Done);
    EXPECT_EQ(count.Position, before.Position) << "a canceled step is not taken";
    CountHitsOn(search, count, text.size(), text.size());
    EXPECT_TRUE(count.Done);
    EXPECT_EQ(count.Count, 100000);
}

} // namespace
} // namespace pyrax
