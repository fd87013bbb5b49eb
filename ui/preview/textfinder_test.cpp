// The text finder: which hits a term has, how the positions of the program
// and of the editors meet, and how the finder steps through the hits.

#include "ui/preview/textfinder.h"

#include "ui/preview/textfinderpositions.h"
#include "ui/preview/texthits_test.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using namespace testing::textsearch;

// One row of the table. Name is shown by SCOPED_TRACE when the row fails. Expected lists hits as
// start and end in UTF-16 units, end excluded: "ab" in "abab ab" first spans {0, 2}.
struct THitCase {
    const char* Name;
    QString Text;
    QString Term;
    TFindOptions Options;
    THits Expected;
};

// The rows pin down rules. Hits never overlap: "aaa" with "aa" gives {0, 2}, then only one "a" is
// left. Empty matches never count. An emoji takes two units, so "." over "😀a" gives {0, 2} and
// then {2, 3}.
TEST(TextFinderHits, FindsEveryHitOnceAndEndsEverySearch)
{
    const THitCase cases[] = {
        { "plain term, hits in order", u"abab ab"_s, u"ab"_s, Plain(), { { 0, 2 }, { 2, 4 }, { 5, 7 } } },
        { "hits do not overlap", u"aaa"_s, u"aa"_s, Plain(), { { 0, 2 } } },
        { "a greedy pattern is one hit", u"aaaaa"_s, u"a+"_s, Regex(), { { 0, 5 } } },
        { "each digit once", u"12345"_s, uR"(\d)"_s, Regex(), { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 } } },
        { "empty matches are no hits", u"ab"_s, u"x*"_s, Regex(), {} },
        { "maybe-empty pattern: its runs", u"xxaxbx"_s, u"x*"_s, Regex(), { { 0, 2 }, { 3, 4 }, { 5, 6 } } },
        { "bare anchors find nothing", u"a\r\nb"_s, u"^|$"_s, Regex(), {} },
        { "anchors at every line", u"a\r\nb\r\nc"_s, u"^\\w"_s, Regex(), { { 0, 1 }, { 3, 4 }, { 6, 7 } } },
        { "dollar before CR LF", u"ab\r\ncd"_s, u"\\w$"_s, Regex(), { { 1, 2 }, { 5, 6 } } },
        { "non-ASCII term, each once", u"grün über grün"_s, u"ü"_s, Plain(), { { 2, 3 }, { 5, 6 }, { 12, 13 } } },
        { "ignoring case unit by unit", u"Grün GRÜN grün"_s, u"grün"_s, Plain(), { { 0, 4 }, { 5, 9 }, { 10, 14 } } },
        { "sharp s keeps its length", u"Straße STRAßE strasse"_s, u"straße"_s, Plain(), { { 0, 6 }, { 7, 13 } } },
        { "case-sensitive", u"Ab ab AB"_s, u"ab"_s, CaseSensitive(), { { 3, 5 } } },
        { "regex ignores case of non-ASCII", u"ÄÖ äö"_s, u"äö"_s, Regex(), { { 0, 2 }, { 3, 5 } } },
        { "regex case-sensitive", u"ÄÖ äö"_s, u"äö"_s, RegexCaseSensitive(), { { 3, 5 } } },
        { "whole words: letters or digits continue a word",
          u"ab abc ab_ xab 1ab ab1 ab"_s,
          u"ab"_s,
          WholeWords(),
          { { 0, 2 }, { 7, 9 }, { 23, 25 } } },
        { "whole words: a rejected hit lets a later one count", u"aab ab"_s, u"ab"_s, WholeWords(), { { 4, 6 } } },
        { "whole words: umlauts are letters", u"über übers"_s, u"über"_s, WholeWords(), { { 0, 4 } } },
        { "whole words with a pattern", u"ab xab ac"_s, u"a\\w"_s, RegexWholeWords(), { { 0, 2 }, { 7, 9 } } },
        { "whole words: a term edged by a blank", u"x a"_s, u" a"_s, WholeWords(), { { 1, 3 } } },
        { "surrogate pairs stay whole", u"😀a😀a"_s, u"."_s, Regex(), { { 0, 2 }, { 2, 3 }, { 3, 5 }, { 5, 6 } } },
        { "plain term after surrogate pairs", u"😀a😀a"_s, u"a"_s, Plain(), { { 2, 3 }, { 5, 6 } } },
        { "empty term", u"abc"_s, QString(), Plain(), {} },
        { "empty pattern finds nothing", u"abc"_s, QString(), Regex(), {} },
        { "invalid pattern", u"a(b"_s, u"("_s, Regex(), {} },
        { "the pattern's own dialect", u"a1 b22"_s, u"(?<=[a-z])\\d+"_s, Regex(), { { 1, 2 }, { 4, 6 } } },
        { "a term longer than the text", u"ab"_s, u"abc"_s, Plain(), {} },
    };
    // EXPECT rather than ASSERT, so every row runs and each failing one names itself through the
    // trace.
    for (const THitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FindTextHits(c.Text, c.Term, c.Options), c.Expected);
    }
}

// TUtf8Positions must agree with Qt's own toUtf8 byte counts for every position. This includes
// lone surrogates at the start, the middle and the end.
TEST(TextFinderPositions, MapsAsQStringToUtf8Writes)
{
    const QString texts[] = {
        u""_s,
        u"plain ASCII text of some length"_s,
        u"grün über"_s,
        u"€uro"_s,
        u"😀a😀"_s,
        QString(QChar(0xD800)) + u"x"_s, // a lone high surrogate
        u"a"_s + QString(QChar(0xDC00)), // a lone low surrogate at the end
        u"a"_s + QString(QChar(0xD83D)), // a high surrogate at the end
        u"ab\r\ncd\tß\u0000e"_s,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Utf8Length(text), text.toUtf8().size());
        TUtf8Positions positions(text);
        for (qsizetype i = 0; i <= text.size(); ++i) {
            // A position between the two halves of a pair counts from the pair's start. In "😀a😀",
            // position 1 maps to 0 bytes.
            const bool insidePair =
                i > 0 && i < text.size() && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
            const qsizetype start = insidePair ? i - 1 : i;
            EXPECT_EQ(positions.ToUtf8(i), text.left(start).toUtf8().size()) << "position " << i;
        }
        // Backwards, too: each step back starts again at the front.
        for (qsizetype i = text.size(); i >= 0; --i) {
            // The byte length of the first i units must map back to position i.
            const qsizetype offset = text.left(i).toUtf8().size();
            const bool insidePair =
                i > 0 && i < text.size() && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
            // A cut between the halves of a pair is no start of a character, so no offset is
            // expected to map back to it.
            if (!insidePair) {
                EXPECT_EQ(positions.ToUtf16(offset), i) << "offset " << offset;
            }
        }
    }
}

TEST(TextFinderPositions, OffsetsInsideACharacterGoToItsStart)
{
    // Traced: offsets 2 and 3 lie inside € and go to position 1. Offset 4 follows €, giving
    // position 2. Offset 6 lies inside the emoji, so also 2. Offset 8 follows the two-unit emoji,
    // giving 4. Offset 99 clamps to the end, 5.
    const QString text = u"a€😀b"_s; // bytes: a=1, €=3, 😀=4, b=1
    TUtf8Positions positions(text);
    const struct {
        qsizetype Offset;
        qsizetype Position;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 6, 2 }, { 8, 4 }, { 9, 5 }, { 99, 5 } };
    for (const auto& c : cases)
        EXPECT_EQ(positions.ToUtf16(c.Offset), c.Position) << "offset " << c.Offset;
    // Position 3 falls between the emoji's halves and goes back to unit 2: a (1 byte) plus € (3
    // bytes) gives 4.
    EXPECT_EQ(positions.ToUtf8(3), 4) << "inside the pair: its start";
    // Past the end: the whole text's 1 + 3 + 4 + 1 bytes.
    EXPECT_EQ(positions.ToUtf8(99), 9);
}

TEST(TextFinderPositions, LongAsciiRunsAndMixedTextsAgree)
{
    QString text;
    // Every 97th piece (21 of the 2000) is "ä😀"; the rest are 8-unit ASCII runs. Stepping by 7
    // lands both inside runs and next to pairs.
    for (int i = 0; i < 2000; ++i)
        text += (i % 97 == 0) ? u"ä😀"_s : u"abcdefg "_s;
    const QByteArray bytes = text.toUtf8();
    TUtf8Positions positions(text);
    for (qsizetype i = 0; i <= text.size(); i += 7) {
        const qsizetype offset = positions.ToUtf8(i);
        // A position just after a high surrogate is inside a pair. It maps to the pair's start, so
        // the decoded prefix is one unit shorter.
        EXPECT_EQ(QString::fromUtf8(bytes.left(offset)).size(), i - (i > 0 && text[i - 1].isHighSurrogate() ? 1 : 0));
    }
    EXPECT_EQ(Utf8Length(text), bytes.size());
}

// An editor stand-in that records what the finder asked of it.
class TFakeTarget : public IFindTarget {
public:
    // TextReads lets a test tell whether the finder searched the text again.
    QString SearchText() override
    {
        ++TextReads;
        return Text;
    }
    // Marks every hit, as an editor that shows the whole text.
    void ShowHits(std::shared_ptr<const TTextSearch> search) override
    {
        // Marked thus equals every hit of the term; a null search leaves it empty.
        Marked = search ? search->FindHitsIn(0, search->Text().size()) : THits();
    }
    // Each selection is kept in order; back() is the latest.
    void SelectHit(const TTextHit& hit) override { Selected.push_back(hit); }

    QString Text;
    int TextReads = 0;
    THits Marked;
    THits Selected;
};

// Counts the messages the finder sends when it selects a hit.
struct TScrollSpy : IReceiveMessages {
    TScrollSpy() { TMessenger::Instance().AddReceiver(this); }
    ~TScrollSpy() override { TMessenger::Instance().RemoveReceiver(this); }
    void OnMessage(const TMsgInfo& msg) override
    {
        // The bool adds 0 or 1 per message.
        Original += msg.Msg == MSG_ORIGINAL_SCROLLED;
        Edited += msg.Msg == MSG_EDITED_SCROLLED;
    }
    int Original = 0;
    int Edited = 0;
};

// Target is declared before Finder, so the finder's stored pointer stays valid until the finder is
// destroyed.
class TextFinderSteps : public ::testing::Test {
protected:
    TextFinderSteps()
    {
        // Three hits of "ab": {0, 2}, {2, 4}, {5, 7}.
        Target.Text = u"abab ab"_s;
        Finder.SetEdit(&Target, TEditCtrlType::ectOriginal);
        QObject::connect(&Finder, &TTextFinder::Change, [this] { ++Changes; });
        // With no term yet, Update finds no search, so Prev selects nothing and Selected starts
        // empty.
        Finder.SetActive(true);
    }

    TFakeTarget Target;
    TTextFinder Finder;
    TScrollSpy Spy;
    int Changes = 0;
};

TEST_F(TextFinderSteps, CountsMarksAndStepsThroughTheHits)
{
    Finder.Find(u"ab"_s);
    // The short text lies under the at-once limits, so the count is final at once and the string
    // has no counting suffix.
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 3"_s);
    EXPECT_EQ(Target.Marked, (THits{ { 0, 2 }, { 2, 4 }, { 5, 7 } }));
    EXPECT_TRUE(Target.Selected.empty()) << "typing marks, selects nothing";

    // The walk starts behind {0, 2}, at unit 2.
    Finder.Next();
    EXPECT_EQ(Finder.GetOccurenceString(), u"2 von 3"_s);
    EXPECT_EQ(Target.Selected.back(), (TTextHit{ 2, 4 }));
    EXPECT_EQ(Spy.Original, 1) << "the left side scrolled";
    Finder.Next();
    Finder.Next();
    // After the third Next the count is done and index 2 equals Count - 1. Next stays put but
    // still selects {5, 7} again.
    EXPECT_EQ(Finder.GetOccurenceString(), u"3 von 3"_s) << "stays on the last";
    EXPECT_EQ(Target.Selected.back(), (TTextHit{ 5, 7 }));

    Finder.Prev();
    EXPECT_EQ(Finder.GetOccurenceString(), u"2 von 3"_s);
    Finder.Restart();
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 3"_s);
    EXPECT_EQ(Target.Selected.back(), (TTextHit{ 0, 2 }));
    Finder.Prev();
    // Prev at index 0 moves nothing but selects the first hit again.
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 3"_s) << "stays on the first";

    // An empty term leaves no search. ShowHits(nullptr) clears the marks, and min(0, 1) gives "0
    // von 0".
    Finder.Find(QString());
    EXPECT_EQ(Finder.GetOccurenceString(), u"0 von 0"_s);
    EXPECT_TRUE(Target.Marked.empty());
    const qsizetype selections = static_cast<qsizetype>(Target.Selected.size());
    Finder.Next();
    Finder.Prev();
    // Without a search CurrentHit has nothing, so SelectHit is never called.
    EXPECT_EQ(static_cast<qsizetype>(Target.Selected.size()), selections) << "nothing to select";
    EXPECT_EQ(Finder.GetOccurenceString(), u"0 von 0"_s);
}

TEST_F(TextFinderSteps, OptionsSearchAgainAndSelectTheFirstHit)
{
    Target.Text = u"Ab ab AB"_s;
    Finder.Find(u"ab"_s);
    EXPECT_EQ(Finder.Count(), 3);
    Finder.Next();
    // Update runs Find, which resets the index to 0. The one hit is known, so Prev selects it.
    Finder.SetCaseSensitive(true);
    EXPECT_EQ(Target.Marked, (THits{ { 3, 5 } }));
    EXPECT_EQ(Finder.Count(), 1);
    EXPECT_EQ(Finder.CurrentIndex(), 0);
    EXPECT_EQ(Target.Selected.back(), (TTextHit{ 3, 5 }));
    Finder.SetCaseSensitive(false);
    Finder.SetRegex(true);
    Finder.Find(u"a."_s);
    EXPECT_EQ(Finder.Count(), 3);
    // Each of "Ab", "ab" and "AB" stands alone as a word, so the count stays 3.
    Finder.SetWholeWords(true);
    EXPECT_EQ(Finder.Count(), 3);
    EXPECT_EQ(Finder.Options().Regex, true);
}

TEST_F(TextFinderSteps, TurningOffRemovesTheMarksAndTurningOnSearchesAgain)
{
    Finder.Find(u"ab"_s);
    Finder.Next();
    // Reset cancels the count, drops the search and clears the marks; FText is untouched.
    Finder.SetActive(false);
    EXPECT_TRUE(Target.Marked.empty());
    EXPECT_EQ(Finder.GetOccurenceString(), u"0 von 0"_s);
    EXPECT_EQ(Finder.Term(), u"ab"_s) << "the term is kept";

    // New texts while inactive: nothing is searched.
    const int reads = Target.TextReads;
    // OnTextChanged returns before reading the text while inactive.
    TMessenger::Instance().InformReceivers(MSG_PREVIEW_TEXTS_SHOWN);
    EXPECT_EQ(Target.TextReads, reads);

    // Update searches the kept term again; its hits are known at once, so Prev selects {0, 2}.
    Finder.SetActive(true);
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 3"_s);
    EXPECT_EQ(Target.Selected.back(), (TTextHit{ 0, 2 })) << "the first hit is selected";
}

TEST_F(TextFinderSteps, NewTextsAreSearchedAgainWithoutSelecting)
{
    Finder.Find(u"ab"_s);
    Finder.Next();
    const qsizetype selections = static_cast<qsizetype>(Target.Selected.size());
    Target.Text = u"ab"_s;
    const int changes = Changes;
    // OnTextChanged runs Find only, which resets the index to 0 and selects nothing.
    TMessenger::Instance().InformReceivers(MSG_PREVIEW_TEXTS_SHOWN);
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 1"_s);
    EXPECT_EQ(static_cast<qsizetype>(Target.Selected.size()), selections);
    EXPECT_GT(Changes, changes);
}

TEST_F(TextFinderSteps, ThePreviewSideReportsItsOwnScroll)
{
    // ectPreview makes SelectCurrent send MSG_EDITED_SCROLLED instead of MSG_ORIGINAL_SCROLLED.
    Finder.SetEdit(&Target, TEditCtrlType::ectPreview);
    Finder.Find(u"ab"_s);
    Finder.Next();
    EXPECT_EQ(Spy.Edited, 1);
    EXPECT_EQ(Spy.Original, 0);
}

// A long text: the finder counts a little at once and the rest on a worker.
class TextFinderCount : public ::testing::Test {
protected:
    TextFinderCount()
    {
        // Each line holds "ab" three times (once inside "xab"), giving 15000 hits and 5000 of
        // "xab".
        for (int i = 0; i < 5000; ++i)
            Target.Text += u"Zeile %1 ab xab ab\r\n"_s.arg(i);
        Finder.SetEdit(&Target, TEditCtrlType::ectOriginal);
        // Limits of 64 units and 2 hits lie far below this text, so Find leaves the rest to a
        // worker.
        Finder.SetCountAtOnce(64, 2);
    }

    void WaitForCount()
    {
        // qWaitFor runs the event loop, so the worker's queued reports reach TakeCountReport.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Finder.IsCounting(); }, 20000));
        // Reports of canceled counts that are still on their way arrive too.
        QTest::qWait(20);
    }

    TFakeTarget Target;
    TTextFinder Finder;
};

TEST_F(TextFinderCount, CountsOnAWorkerAndSaysSoWhileItCounts)
{
    const THits all = FindTextHits(Target.Text, u"ab"_s, {});
    ASSERT_EQ(all.size(), 15000u);
    Finder.Find(u"ab"_s);
    EXPECT_TRUE(Finder.IsCounting());
    EXPECT_TRUE(Finder.GetOccurenceString().endsWith(u" (zählt …)"_s)) << Finder.GetOccurenceString().toStdString();
    // The fake marks from the search itself, independent of the running count.
    EXPECT_EQ(Target.Marked, all) << "the hits are marked at once";
    WaitForCount();
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 15000"_s);
}

TEST_F(TextFinderCount, ANewTermCancelsTheCountOfTheTermBefore)
{
    // Each Find cancels the run before it. Only the "xab" run's reports pass TakeCountReport's run
    // check.
    Finder.Find(u"a"_s);
    Finder.Find(u"ab"_s);
    Finder.Find(u"xab"_s);
    WaitForCount();
    EXPECT_EQ(Finder.Count(), 5000);
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 5000"_s);
    Finder.Find(u"ab"_s);
    // An empty term starts no run, and the "ab" run is canceled first.
    Finder.Find(QString());
    WaitForCount();
    EXPECT_EQ(Finder.GetOccurenceString(), u"0 von 0"_s) << "no count of an older term comes back";
    // The default options ignore case, so "AB" finds the lowercase hits.
    Finder.Find(u"AB"_s);
    WaitForCount();
    EXPECT_EQ(Finder.Count(), 15000);
}

TEST_F(TextFinderCount, NextAndPreviousReachEveryHit)
{
    const THits all = FindTextHits(Target.Text, u"ab"_s, {});
    Finder.Find(u"ab"_s);
    // Steps taken while the count may still run.
    Finder.Next();
    Finder.Next();
    EXPECT_EQ(Target.Selected.back(), all[2]);
    WaitForCount();
    // 1098 more steps from index 2 reach 1100.
    for (int i = 2; i < 1100; ++i)
        Finder.Next();
    EXPECT_EQ(Finder.CurrentIndex(), 1100);
    EXPECT_EQ(Target.Selected.back(), all[1100]);
    EXPECT_EQ(Finder.GetOccurenceString(), u"1101 von 15000"_s);
    // Back over the 1,024th hit, whose start the count kept.
    for (int i = 0; i < 80; ++i)
        Finder.Prev();
    EXPECT_EQ(Finder.CurrentIndex(), 1020);
    EXPECT_EQ(Target.Selected.back(), all[1020]);
    Finder.Restart();
    EXPECT_EQ(Target.Selected.back(), all[0]);
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 15000"_s);
}

TEST_F(TextFinderCount, TheLastHitStaysTheLast)
{
    // The only hit lies on the last line, far past the 64 units counted at once, so the worker
    // must find it.
    Finder.Find(u"Zeile 4999 "_s);
    WaitForCount();
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 1"_s);
    Finder.Next();
    // The count is done and index 0 equals Count - 1, so Next stays.
    Finder.Next();
    EXPECT_EQ(Finder.CurrentIndex(), 0);
    const qsizetype start = Target.Text.indexOf(u"Zeile 4999 "_s);
    // The term is 11 units long.
    EXPECT_EQ(Target.Selected.back(), (TTextHit{ start, start + 11 }));
}

TEST_F(TextFinderCount, TurningOnSelectsTheFirstHitOnceTheCountFindsIt)
{
    Finder.Find(u"Zeile 4999 "_s);
    WaitForCount();
    // Update runs Find again. The at-once part finds no hit, so Count is 0 while counting, and the
    // first hit is selected by the worker's report.
    Finder.SetActive(true);
    WaitForCount();
    const qsizetype start = Target.Text.indexOf(u"Zeile 4999 "_s);
    // ASSERT stops here, before back() is read on an empty list.
    ASSERT_FALSE(Target.Selected.empty());
    EXPECT_EQ(Target.Selected.back(), (TTextHit{ start, start + 11 }));
    EXPECT_EQ(Finder.GetOccurenceString(), u"1 von 1"_s);
}

} // namespace
} // namespace pyrax
