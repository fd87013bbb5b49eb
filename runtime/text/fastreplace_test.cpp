/*
 * Tests the single-term and many-term replacers against fixed cases and against
 * ReferenceMultiReplace, a slow term-by-term version of the same rules. The random tests run
 * fixed-seed inputs through every flag mask. The failure messages print the text, the terms and
 * the mask. ReferenceMultiReplace is itself checked against the fixed expectations, so the random
 * comparisons rest on a pinned reference. Further cases cover the sparse automaton (large
 * alphabet), long waits on nested prefix terms, and reuse of one TMultiReplacer built from
 * TTermPairs.
 */
#include "runtime/text/fastreplace.h"

#include "runtime/text/stringutils.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace pyrax {
namespace {

using F = TReplaceFlag;

// Bits 0 to 3 follow member order, so mask 5 is rfReplaceAll with rfReplaceFirstOfAll, and mask 12
// is rfReplaceFirstOfAll with rfWholeWordsOnly.
TReplaceFlags FlagsFromMask(unsigned mask)
{
    return TReplaceFlags::fromMask(mask);
}

// A literal, term-by-term rendering of the multi-term rules, to check the
// one-pass automaton against: every active term keeps its own next hit, the
// smallest position wins (ties: the earlier term), the cursor moves behind it.
QString ReferenceMultiReplace(const QString& text, const QStringList& oldTexts, const QStringList& newTexts,
                              TReplaceFlags flags)
{
    const bool ignoreCase = flags.contains(F::rfIgnoreCase);
    const bool wholeWords = flags.contains(F::rfWholeWordsOnly);
    const bool firstOfAll = flags.contains(F::rfReplaceFirstOfAll);
    // First-of-all also repeats, so the loop below keeps going until no active term has a hit.
    const bool repeat = flags.contains(F::rfReplaceAll) || firstOfAll;
    // Positions found in the upper-cased copy are used to slice the original text; this only works
    // because per-unit upper-casing keeps the length.
    const QString searched = ignoreCase ? UpCaseUnits(text) : text;
    QStringList keys;
    for (const QString& old : oldTexts)
        keys << (ignoreCase ? UpCaseUnits(old) : old);

    auto search = [&](qsizetype term, qsizetype from) -> qsizetype {
        // Empty terms report no hit, so their hit stays -1 and the loop below skips them on every
        // pass.
        if (keys[term].isEmpty())
            return -1;
        return searched.indexOf(keys[term], from);
    };
    const qsizetype n = keys.size();
    std::vector<qsizetype> hit(n);
    std::vector<bool> active(n, true);
    // Each term's next hit is searched once here and then searched again only when the cursor has
    // passed it.
    for (qsizetype i = 0; i < n; ++i)
        hit[i] = search(i, 0);

    struct Winner {
        qsizetype Term;
        qsizetype Pos;
    };
    std::vector<Winner> winners;
    qsizetype cursor = 0;
    for (;;) {
        qsizetype winner = -1;
        for (qsizetype i = 0; i < n; ++i) {
            if (!active[i] || hit[i] < 0)
                continue;
            // A hit behind the cursor overlaps text that was already replaced, so the term
            // searches on from the cursor.
            if (hit[i] < cursor)
                hit[i] = search(i, cursor);
            if (wholeWords) {
                // IsWholeWord takes a 1-based position, hence hit + 1; a rejected hit resumes one
                // unit later, so an overlapping later hit is still tried.
                while (hit[i] >= 0 && !IsWholeWord(keys[i], searched, hit[i] + 1))
                    hit[i] = search(i, hit[i] + 1);
            }
            // A strict comparison over ascending i keeps the earlier term on equal positions: for
            // "abc" with {"ab","abc"}, both hit 0 and "ab" wins.
            if (hit[i] >= 0 && (winner < 0 || hit[i] < hit[winner]))
                winner = i;
        }
        if (winner < 0)
            break;
        winners.push_back({ winner, hit[winner] });
        // For "aaaa" with "aa", the first winner at 0 moves the cursor to 2, and the term is then
        // found again at 2.
        cursor = hit[winner] + keys[winner].size();
        // With {"x","x"} on "x x x", term 0 takes position 0 and drops out; term 1 then searches
        // from cursor 1 and takes position 2.
        if (firstOfAll)
            active[winner] = false;
        if (!repeat)
            break;
    }

    QString result;
    qsizetype from = 0;
    for (const Winner& w : winners) {
        result += text.mid(from, w.Pos - from);
        // Same pairing as the lists: a missing new text is the last one, and with no new texts
        // nothing is appended, so the hit is deleted.
        if (w.Term < newTexts.size())
            result += newTexts[w.Term];
        else if (!newTexts.isEmpty())
            result += newTexts.last();
        from = w.Pos + keys[w.Term].size();
    }
    result += text.mid(from);
    return result;
}

struct TStringCase {
    const char16_t* Text;
    const char16_t* Old;
    const char16_t* New;
    TReplaceFlags Flags;
    const char16_t* Expected;
};

TEST(FastStringReplace, Cases)
{
    // Each row is text, old term, new term, flags and expected result.
    const TStringCase cases[] = {
        { u"aaaa", u"aa", u"b", { F::rfReplaceAll }, u"bb" },
        { u"category cat", u"cat", u"dog", { F::rfWholeWordsOnly }, u"category dog" },
        { u"category cat cat", u"cat", u"dog", { F::rfWholeWordsOnly, F::rfReplaceAll }, u"category dog dog" },
        { u"a a a", u"a", u"b", {}, u"b a a" },
        { u"a a a", u"a", u"b", { F::rfReplaceFirstOfAll }, u"b b b" },
        { u"Abc aBC", u"abc", u"x", { F::rfReplaceAll }, u"Abc aBC" },
        { u"Abc aBC", u"abc", u"x", { F::rfReplaceAll, F::rfIgnoreCase }, u"x x" },
        // Per-unit upper case: "ß" stays one character, so later positions hold.
        { u"ßa ßA", u"A", u"-", { F::rfReplaceAll, F::rfIgnoreCase }, u"ß- ß-" },
        { u"abc", u"", u"x", { F::rfReplaceAll }, u"abc" },
        { u"", u"a", u"x", { F::rfReplaceAll }, u"" },
        { u"abc", u"abcd", u"x", { F::rfReplaceAll }, u"abc" },
        { u"a-x a-xb", u"-x", u"+", { F::rfWholeWordsOnly, F::rfReplaceAll }, u"a+ a-xb" },
        { u"abcabc", u"bc", u"", { F::rfReplaceAll }, u"aa" },
        { u"abc", u"b", u"long", { F::rfReplaceAll }, u"alongc" },
    };
    for (const TStringCase& c : cases) {
        EXPECT_EQ(FastStringReplace(QString::fromUtf16(c.Text), QString::fromUtf16(c.Old), QString::fromUtf16(c.New),
                                    c.Flags),
                  QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Text).toStdString() << " / " << QString::fromUtf16(c.Old).toStdString();
    }
}

struct TMultiCase {
    const char16_t* Text;
    QStringList Olds;
    QStringList News;
    TReplaceFlags Flags;
    const char16_t* Expected;
};

TEST(FastMultiReplace, Cases)
{
    // In the first row, "ab" at 0 beats "b" at 1 because the leftmost hit wins, whatever the list
    // order.
    const TMultiCase cases[] = {
        { u"abc", { "b", "ab" }, { "1", "2" }, { F::rfReplaceAll }, u"2c" },
        { u"abc", { "ab", "abc" }, { "1", "2" }, { F::rfReplaceAll }, u"1c" },
        { u"abc", { "abc", "ab" }, { "1", "2" }, { F::rfReplaceAll }, u"1" },
        { u"a a a", { "a" }, { "b" }, { F::rfReplaceFirstOfAll }, u"b a a" },
        { u"a b a b", { "a", "b" }, { "1", "2" }, { F::rfReplaceFirstOfAll }, u"1 2 a b" },
        { u"a b a b", { "a", "b" }, { "1", "2" }, {}, u"1 b a b" },
        { u"a b a b", { "a", "b" }, { "1", "2" }, { F::rfReplaceAll }, u"1 2 1 2" },
        // A missing new text is the last one; no new texts at all deletes.
        { u"a b c", { "a", "b", "c" }, { "1" }, { F::rfReplaceAll }, u"1 1 1" },
        { u"a b c", { "a", "b" }, {}, { F::rfReplaceAll }, u"  c" },
        { u"cat category", { "cat" }, { "dog" }, { F::rfReplaceAll, F::rfWholeWordsOnly }, u"dog category" },
        { u"Cat CAT", { "cat" }, { "x" }, { F::rfReplaceAll, F::rfIgnoreCase }, u"x x" },
        { u"abc", { "", "b" }, { "1", "2" }, { F::rfReplaceAll }, u"a2c" },
        { u"", { "a" }, { "1" }, { F::rfReplaceAll }, u"" },
        // Duplicates: the earlier wins; with first-of-all the later one takes the next hit.
        { u"x x x", { "x", "x" }, { "1", "2" }, { F::rfReplaceFirstOfAll }, u"1 2 x" },
        // The replaced text is never searched again.
        { u"aaa", { "a", "b" }, { "b", "c" }, { F::rfReplaceAll }, u"bbb" },
    };
    for (const TMultiCase& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(FastMultiReplace(text, c.Olds, c.News, c.Flags), QString::fromUtf16(c.Expected))
            << text.toStdString() << " / " << c.Olds.join(u'|').toStdString();
        // Checks the reference against the same expectations, so that the random tests compare
        // against rules that are pinned down.
        EXPECT_EQ(ReferenceMultiReplace(text, c.Olds, c.News, c.Flags), QString::fromUtf16(c.Expected));
    }
}

TEST(FastMultiReplace, FlagsAreStoredAsOneByteInMemberOrder)
{
    // These masks fix the byte layout that FlagsFromMask relies on in every loop below.
    EXPECT_EQ(TReplaceFlags({ F::rfReplaceAll }).mask(), 1u);
    EXPECT_EQ(TReplaceFlags({ F::rfIgnoreCase }).mask(), 2u);
    EXPECT_EQ(TReplaceFlags({ F::rfReplaceFirstOfAll }).mask(), 4u);
    EXPECT_EQ(TReplaceFlags({ F::rfWholeWordsOnly }).mask(), 8u);
    EXPECT_EQ(SetToText(TReplaceFlags({ F::rfWholeWordsOnly, F::rfReplaceAll })),
              QStringLiteral("[rfReplaceAll,rfWholeWordsOnly]"));
}

// The length is uniform in [minLen, maxLen], both ends included, and each character is drawn
// uniformly from alphabet.
QString RandomString(std::mt19937& rng, const QString& alphabet, int minLen, int maxLen)
{
    std::uniform_int_distribution<int> lenDist(minLen, maxLen);
    std::uniform_int_distribution<int> charDist(0, static_cast<int>(alphabet.size()) - 1);
    const int len = lenDist(rng);
    QString s;
    for (int i = 0; i < len; ++i)
        s += alphabet[charDist(rng)];
    return s;
}

// Random small inputs over small alphabets (letters of both cases, a
// non-letter, a dotless i that upper-cases to "I", and a sharp s), overlapping
// and duplicate terms, empty terms, every flag combination.
TEST(FastMultiReplace, AgreesWithTheTermByTermRulesOnRandomInputs)
{
    // A fixed seed makes every run draw the same inputs, so a reported text, term list and mask
    // can be replayed.
    std::mt19937 rng(20261214);
    const QString alphabets[] = { QStringLiteral("ab"), QStringLiteral("aAb -"),
                                  QString::fromUtf16(u"iI\u0131\u00DF a") };
    int compared = 0;
    for (int round = 0; round < 600; ++round) {
        const QString& alphabet = alphabets[round % 3];
        const QString text = RandomString(rng, alphabet, 0, 24);
        const int termCount = std::uniform_int_distribution<int>(0, 5)(rng);
        QStringList olds;
        QStringList news;
        for (int t = 0; t < termCount; ++t) {
            // About one term in five after the first copies an earlier one, which tests
            // duplicates; term lengths 0 to 3 include empty terms.
            if (t > 0 && rng() % 5 == 0)
                olds << olds[rng() % olds.size()];
            else
                olds << RandomString(rng, alphabet, 0, 3);
            news << QStringLiteral("<%1>").arg(t);
        }
        // One round in four drops the last new text, which tests the fallback to the last one, or
        // to deletion when a single term leaves the list empty.
        if (rng() % 4 == 0 && !news.isEmpty())
            news.removeLast();
        for (unsigned mask = 0; mask < 16; ++mask) {
            const TReplaceFlags flags = FlagsFromMask(mask);
            ASSERT_EQ(FastMultiReplace(text, olds, news, flags), ReferenceMultiReplace(text, olds, news, flags))
                << "text '" << text.toStdString() << "' terms '" << olds.join(u'|').toStdString() << "' flags " << mask;
            ++compared;
        }
    }
    // 600 rounds times 16 masks; this is reached only if no ASSERT_EQ returned early.
    EXPECT_EQ(compared, 600 * 16);
}

// Many terms over a large alphabet: the automaton then follows failure links
// instead of a full transition table, with the same results.
TEST(FastMultiReplace, ManyTermsOverALargeAlphabetAgree)
{
    std::mt19937 rng(7);
    QString alphabet;
    // The terms draw on thousands of distinct characters, so rows grow to 4096 entries. With over
    // a thousand states, the table passes the 1 << 22 entry limit and stepping goes through
    // failure links.
    for (char16_t c = 0x4E00; c < 0x4E00 + 4000; ++c)
        alphabet += QChar(c);
    QStringList olds;
    QStringList news;
    for (int t = 0; t < 3000; ++t) {
        olds << RandomString(rng, alphabet, 1, 3);
        news << QString::number(t);
    }
    QString text;
    for (int i = 0; i < 200; ++i)
        text += (rng() % 2 ? olds[rng() % olds.size()] : RandomString(rng, alphabet, 1, 2))
                + QLatin1Char(rng() % 3 ? ' ' : 'x');
    // These masks are: all; all with ignore case; first of all; all with whole words; and all with
    // first of all and whole words.
    for (unsigned mask : { 1u, 3u, 4u, 9u, 13u }) {
        const TReplaceFlags flags = FlagsFromMask(mask);
        EXPECT_EQ(FastMultiReplace(text, olds, news, flags), ReferenceMultiReplace(text, olds, news, flags)) << mask;
    }
}

// Terms that are prefixes of each other over a text that keeps matching them:
// many hits wait for a longer term that might still begin earlier.
TEST(FastMultiReplace, NestedPrefixTermsAgree)
{
    QStringList olds;
    QStringList news;
    // Lengths go from 30 down to 1, stepping by 2 after each multiple of 7, so 27, 20, 13 and 6
    // are missing.
    for (int len = 30; len >= 1; len -= (len % 7 == 0 ? 2 : 1)) {
        olds << QString(len, u'a');
        news << QString::number(len);
    }
    // "a" moves to index 3, so on an equal start it beats every longer term except the lengths 30,
    // 29 and 28.
    olds.move(olds.size() - 1, 3); // "a" early in the list
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QString(i * 7 % 45, u'a') + QLatin1Char(i % 4 ? 'b' : ' ');
    for (unsigned mask : { 0u, 1u, 4u, 5u, 9u, 12u }) {
        const TReplaceFlags flags = FlagsFromMask(mask);
        EXPECT_EQ(FastMultiReplace(text, olds, news, flags), ReferenceMultiReplace(text, olds, news, flags)) << mask;
    }
}

// A replacer over pairs in shared buffers gives what the lists give, and one
// replacer serves many texts ("first of all" starts afresh in each).
TEST(FastMultiReplace, PairsAgreeWithListsAcrossManyTexts)
{
    std::mt19937 rng(33);
    const QString alphabet = QString::fromUtf16(u"aAb\u00E4\u00C4 -");
    for (int round = 0; round < 200; ++round) {
        QStringList olds;
        QStringList news;
        TTermPairs pairs;
        const int termCount = std::uniform_int_distribution<int>(0, 40)(rng);
        for (int t = 0; t < termCount; ++t) {
            olds << (t > 0 && rng() % 6 == 0 ? olds[rng() % olds.size()] : RandomString(rng, alphabet, 0, 4));
            news << RandomString(rng, alphabet, 0, 2) + QString::number(t);
            // Pairs are built next to the lists, so that the replacer and the reference see the
            // same terms.
            pairs.Append(olds.back(), news.back());
        }
        ASSERT_EQ(pairs.Count(), termCount);
        for (qsizetype t = 0; t < pairs.Count(); ++t) {
            ASSERT_EQ(pairs.OldText(t), olds[t]);
            ASSERT_EQ(pairs.NewText(t), news[t]);
        }
        const TReplaceFlags flags = FlagsFromMask(rng() % 16);
        // The pairs are moved in; the replacer drops the old terms after building its automaton,
        // and the reference still uses the lists.
        const TMultiReplacer replacer(std::move(pairs), flags);
        // First-of-all marks live in each Replace call, so each of the five texts starts with
        // every term active.
        for (int i = 0; i < 5; ++i) {
            const QString text = RandomString(rng, alphabet, 0, 30);
            ASSERT_EQ(replacer.Replace(text), ReferenceMultiReplace(text, olds, news, flags))
                << "text '" << text.toStdString() << "' terms '" << olds.join(u'|').toStdString() << "' flags "
                << flags.mask();
        }
    }
}

TEST(FastStringReplace, AgreesWithOneTermMultiReplace)
{
    std::mt19937 rng(99);
    const QString alphabet = QStringLiteral("aAb -");
    for (int round = 0; round < 500; ++round) {
        const QString text = RandomString(rng, alphabet, 0, 20);
        const QString old = RandomString(rng, alphabet, 0, 3);
        for (unsigned mask = 0; mask < 16; ++mask) {
            const TReplaceFlags flags = FlagsFromMask(mask);
            // One term: "first of all" repeats to the end like "all".
            TReplaceFlags multiFlags = flags;
            // With one term, first-of-all in the reference deactivates that term after one hit;
            // FastStringReplace keeps repeating instead, so the reference is given rfReplaceAll.
            if (flags.contains(F::rfReplaceFirstOfAll)) {
                multiFlags.exclude(F::rfReplaceFirstOfAll);
                multiFlags.include(F::rfReplaceAll);
            }
            ASSERT_EQ(FastStringReplace(text, old, u"#", flags),
                      ReferenceMultiReplace(text, { old }, { "#" }, multiFlags))
                << text.toStdString() << " / " << old.toStdString() << " / " << mask;
            const qsizetype hits = CountTermHits(text, old, flags);
            // Each hit swaps old.size() units for two, so with old "a" and 3 hits the text grows
            // by 3; this also checks that CountTermHits matches the replacements.
            ASSERT_EQ(FastStringReplace(text, old, u"##", flags).size() - text.size(), hits * (2 - old.size()));
        }
    }
}

} // namespace
} // namespace pyrax
