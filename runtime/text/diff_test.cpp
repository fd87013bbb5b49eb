#include "runtime/text/diff.h"

#include "runtime/text/lines.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace pyrax {
namespace {

// ---------------------------------------------------------------------------
// The plain search, written down step by step as the comparer's method reads:
// hashed lines in buckets with overflow chains, the shorter range walked
// position by position, every chain line checked, runs counted by hash and
// then confirmed by equality. The comparer must give exactly its differences.

struct TPlainText {
    std::vector<QString> Key;
    std::vector<std::uint32_t> Hash;
    std::vector<int> HashLine, HashColl;
    int Count = 0;
};

class TPlainComparer {
public:
    TPlainComparer(TTextComparerHash hash, TTextComparerCompare equal, int heuristic)
        : FHash(std::move(hash))
        , FEqual(std::move(equal))
        , FHeuristic(heuristic)
    {
    }

    TDifferenceArray Compare(const TLines& list1, const TLines& list2)
    {
        Prepare(FT1, list1);
        Prepare(FT2, list2);
        FDiffs.clear();
        Find(0, FT1.Count, 0, FT2.Count);
        return FDiffs;
    }

private:
    void Prepare(TPlainText& t, const TLines& lines)
    {
        t.Count = static_cast<int>(lines.GetCount());
        t.Key.clear();
        t.Hash.clear();
        for (int i = 0; i < t.Count; ++i) {
            t.Key.push_back(TCustomTextComparer::LineKey(lines, i));
            t.Hash.push_back(FHash(t.Key.back()));
        }
        t.HashLine.assign(2 * t.Count, -1);
        t.HashColl.assign(2 * t.Count, -1);
        int j = t.Count;
        for (int k = 0; k < t.Count; ++k) {
            const int b = static_cast<int>(t.Hash[k] % static_cast<std::uint32_t>(t.Count));
            if (t.HashLine[b] == -1) {
                t.HashLine[b] = k;
            } else {
                t.HashLine[j] = t.HashLine[b];
                t.HashColl[j] = t.HashColl[b];
                t.HashLine[b] = k;
                t.HashColl[b] = j;
                ++j;
            }
        }
    }

    void Find(int s1, int e1, int s2, int e2)
    {
        while (s1 < e1 && s2 < e2) {
            int L = 0, B1 = -1, B2 = -1;
            const bool walkLeft = e1 - s1 < e2 - s2;
            const TPlainText& W = walkLeft ? FT1 : FT2;
            const TPlainText& O = walkLeft ? FT2 : FT1;
            const int sw = walkLeft ? s1 : s2, ew = walkLeft ? e1 : e2;
            const int so = walkLeft ? s2 : s1, eo = walkLeft ? e2 : e1;
            bool done = false;
            for (int p = sw; !done && p < ew - L; ++p) {
                int slot = static_cast<int>(W.Hash[p] % static_cast<std::uint32_t>(O.Count));
                while (!done && slot != -1) {
                    const int q = O.HashLine[slot];
                    slot = O.HashColl[slot];
                    if (q == -1 || q < so)
                        break;
                    // A candidate must start inside the other range.
                    if (q + L > eo || q >= eo || O.Hash[q] != W.Hash[p])
                        continue;
                    if (L > 0 && O.Hash[q + L - 1] != W.Hash[p + L - 1])
                        continue;
                    const int P1 = walkLeft ? p : q, P2 = walkLeft ? q : p;
                    int n = 1;
                    while (P1 + n < e1 && P2 + n < e2 && FT1.Hash[P1 + n] == FT2.Hash[P2 + n])
                        ++n;
                    int M = 0;
                    if (n >= L)
                        while (M < n && FEqual(FT1.Key[P1 + M], FT2.Key[P2 + M]))
                            ++M;
                    const int tie = std::abs((B1 - s1) - (B2 - s2)) + std::abs((e1 - B1) - (e2 - B2));
                    if (M > L || (M == L && 2 * std::abs(P1 - P2) < tie)) {
                        L = M;
                        B1 = P1;
                        B2 = P2;
                        if (FHeuristic > 0 && L >= FHeuristic)
                            done = true;
                    }
                }
            }
            if (L == 0)
                break;
            Find(s1, B1, s2, B2);
            s1 = B1 + L;
            s2 = B2 + L;
        }
        if (s1 != e1 || s2 != e2)
            FDiffs.push_back(TDifference{ { s1, e1 }, { s2, e2 } });
    }

    TTextComparerHash FHash;
    TTextComparerCompare FEqual;
    int FHeuristic;
    TPlainText FT1, FT2;
    TDifferenceArray FDiffs;
};

std::uint32_t PlainHash(const QString& s)
{
    return TCustomTextComparer::DefaultHash(s);
}
bool PlainEqual(const QString& a, const QString& b)
{
    return a == b;
}

// Lines joined with LF, each line ended.
QString Text(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

TDifferenceArray Diffs(const QString& a, const QString& b, int heuristic = 0)
{
    TStandardTextComparer comparer;
    comparer.SetHeuristic(heuristic);
    comparer.Compare(TLines(a), TLines(b));
    return comparer.Differences();
}

// A comparer that measures runs through the common-prefix index right after
// its first walk, so small texts take that path too.
template <class TComparer>
class TIndexed : public TComparer {
public:
    TIndexed() { this->SetRunIndexBudget(0); }
};

TDifference D(int l1, int l2, int r1, int r2)
{
    return TDifference{ { l1, l2 }, { r1, r2 } };
}

std::string Show(const TDifferenceArray& diffs)
{
    std::string s;
    for (const TDifference& d : diffs)
        s += "([" + std::to_string(d.Left.Start) + "," + std::to_string(d.Left.Stop) + "),["
             + std::to_string(d.Right.Start) + "," + std::to_string(d.Right.Stop) + ")) ";
    return s;
}

// ---------------------------------------------------------------------------

struct TDiffCase {
    const char* Name;
    const char16_t* Left;
    const char16_t* Right;
    TDifferenceArray Expected;
};

TEST(TextComparer, TableOfTextPairs)
{
    const TDiffCase cases[] = {
        { "both empty", u"", u"", {} },
        { "empty left", u"", u"a\nb\nc\n", { D(0, 0, 0, 3) } },
        { "empty right", u"a\nb\n", u"", { D(0, 2, 0, 0) } },
        { "equal", u"a\nb\nc\n", u"a\nb\nc\n", {} },
        { "insert in the middle", u"a\nb\nc\n", u"a\nx\nb\nc\n", { D(1, 1, 1, 2) } },
        { "insert at start", u"a\nb\n", u"x\ny\na\nb\n", { D(0, 0, 0, 2) } },
        { "append at end", u"a\nb\n", u"a\nb\nx\n", { D(2, 2, 2, 3) } },
        { "delete in the middle", u"a\nb\nc\n", u"a\nc\n", { D(1, 2, 1, 1) } },
        { "change at start", u"a\nb\nc\n", u"x\nb\nc\n", { D(0, 1, 0, 1) } },
        { "change at end", u"a\nb\nc\n", u"a\nb\nz\n", { D(2, 3, 2, 3) } },
        { "changes at both ends", u"a\nb\nc\nd\n", u"x\nb\nc\ny\nz\n", { D(0, 1, 0, 1), D(3, 4, 3, 5) } },
        { "only the break differs", u"a\r\nb\r\nc\r\n", u"a\r\nb\nc\r\n", { D(1, 2, 1, 2) } },
        { "CR against CR LF", u"a\rb\r", u"a\r\nb\r", { D(0, 1, 0, 1) } },
        { "last line without break", u"a\nb", u"a\nb\n", { D(1, 2, 1, 2) } },
        { "all changed", u"a\nb\n", u"c\nd\ne\n", { D(0, 2, 0, 3) } },
        { "moved block: longest block wins",
          u"p\nq\nr\ns\nx\ny\nz\n",
          u"x\ny\nz\np\nq\nr\ns\n",
          { D(0, 0, 0, 3), D(4, 7, 7, 7) } },
        { "tie: nearer diagonal replaces", u"a\n", u"a\nb\na\n", { D(1, 1, 1, 3) } },
        { "tie: first block stays", u"a\nb\nc\nd\n", u"c\nx\na\ny\n", { D(0, 2, 0, 0), D(3, 4, 1, 4) } },
        { "line after a range is no candidate", u"Y\nZ\nA\nB\nC\n", u"A\nA\nB\nC\n", { D(0, 2, 0, 1) } },
        // A line takes part as its text followed by its break marker, so a
        // text that ends in a marker equals the line with that break.
        { "text ending in a break marker", u"x\na\u00a7\u00a7lbr10\u00a7\u00a7", u"x\na\n", {} },
    };
    for (const TDiffCase& c : cases) {
        const QString left = QString::fromUtf16(c.Left), right = QString::fromUtf16(c.Right);
        EXPECT_EQ(Show(Diffs(left, right)), Show(c.Expected)) << c.Name;
        TStandardTextComparer texts;
        texts.CompareTexts(left, right);
        EXPECT_EQ(Show(texts.Differences()), Show(c.Expected)) << c.Name << " (texts)";
        TPlainComparer plain(PlainHash, PlainEqual, 0);
        EXPECT_EQ(Show(plain.Compare(TLines(left), TLines(right))), Show(c.Expected)) << c.Name << " (plain)";
    }
}

TEST(TextComparer, GetDifferenceChecksIndex)
{
    TStandardTextComparer comparer;
    comparer.Compare(TLines(u"a\n"), TLines(u"b\n"));
    ASSERT_EQ(comparer.Count(), 1);
    EXPECT_EQ(comparer.GetDifference(0), D(0, 1, 0, 1));
    for (int bad : { -1, 1 }) {
        try {
            comparer.GetDifference(bad);
            ADD_FAILURE() << bad;
        } catch (const ETextComparerError& e) {
            EXPECT_STREQ(e.what(), "Invalid item index");
        }
    }
}

TEST(TextComparer, EachCompareStartsAfreshAndCapacityGrowsBy32)
{
    TStandardTextComparer comparer;
    EXPECT_EQ(comparer.Capacity(), 0);
    QString left, right;
    for (int i = 0; i < 40; ++i) {
        left += QStringLiteral("same\nold%1\n").arg(i);
        right += QStringLiteral("same\nnew%1\n").arg(i);
    }
    comparer.Compare(TLines(left), TLines(right));
    EXPECT_EQ(comparer.Count(), 40);
    EXPECT_EQ(comparer.Capacity(), 64);
    comparer.Compare(TLines(u"a\n"), TLines(u"a\n"));
    EXPECT_EQ(comparer.Count(), 0);
    comparer.Clear();
    EXPECT_EQ(comparer.Capacity(), 0);
}

TEST(TextComparer, TheStandardComparerIsExactAndLeavesTheHooksAlone)
{
    TStandardTextComparer comparer;
    const TLines a(u"Hello  World\nx\n"), b(u"hello world\nx\n");
    comparer.Compare(a, b);
    EXPECT_EQ(comparer.Count(), 1);
    // Hooks set by the owner stay, and exact equality decides.
    comparer.SetOnHash([](const QString&) { return 0u; });
    comparer.SetOnCompare([](const QString&, const QString&) { return true; });
    comparer.Compare(a, b);
    EXPECT_EQ(comparer.Count(), 1);
    EXPECT_TRUE(comparer.OnHash());
}

TEST(TextComparer, CustomHooksAreUsedWhenBothAreSet)
{
    TCustomTextComparer comparer;
    const TLines a(u"ABC\nx\n"), b(u"abc\nx\n");
    comparer.SetOnCompare(
        [](const QString& s1, const QString& s2) { return s1.compare(s2, Qt::CaseInsensitive) == 0; });
    comparer.Compare(a, b);
    EXPECT_EQ(comparer.Count(), 1); // only one hook: the exact pair
    comparer.SetOnHash([](const QString& s) { return static_cast<std::uint32_t>(s.size()); });
    comparer.Compare(a, b);
    EXPECT_EQ(comparer.Count(), 0);
}

// ---------------------------------------------------------------------------
// Random texts

QStringList RandomLines(std::mt19937& rng, int count, int distinct, int rarePercent)
{
    static const char16_t* const pool[] = { u"a", u"b", u"", u"c", u"d", u"e" };
    std::uniform_int_distribution<int> pick(0, distinct - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> rare(0, 40);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << (percent(rng) < rarePercent ? QStringLiteral("r%1").arg(rare(rng))
                                             : QString::fromUtf16(pool[pick(rng)]));
    return lines;
}

// A copy of `lines` with some lines changed, inserted, deleted or repeated.
QStringList Mutate(std::mt19937& rng, QStringList lines, int edits, int distinct)
{
    std::uniform_int_distribution<int> kind(0, 3);
    for (int e = 0; e < edits; ++e) {
        std::uniform_int_distribution<int> at(0, static_cast<int>(lines.size()));
        const int i = at(rng);
        const QString line = RandomLines(rng, 1, distinct, 30).front();
        switch (kind(rng)) {
        case 0:
            lines.insert(i, line);
            break;
        case 1:
            if (i < lines.size())
                lines.removeAt(i);
            break;
        case 2:
            if (i < lines.size())
                lines[i] = line;
            break;
        default:
            if (i < lines.size())
                lines.insert(i, lines[i]);
            break;
        }
    }
    return lines;
}

// The texts' lines with their break markers.
QStringList Keys(const TLines& lines)
{
    QStringList keys;
    for (qsizetype i = 0; i < lines.GetCount(); ++i)
        keys << TCustomTextComparer::LineKey(lines, i);
    return keys;
}

int Lcs(const QStringList& a, const QStringList& b)
{
    std::vector<int> row(b.size() + 1, 0), prev(b.size() + 1, 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j)
            row[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], row[j - 1]);
        std::swap(row, prev);
    }
    return prev[b.size()];
}

// Checks that the differences turn `a` into `b` exactly: ordered, not
// overlapping, separated by equal lines; returns the number of equal pairs.
int CheckTransforms(const QStringList& a, const QStringList& b, const TDifferenceArray& diffs)
{
    int i = 0, j = 0, kept = 0;
    auto keepUntil = [&](int stop1, int stop2) {
        EXPECT_EQ(stop1 - i, stop2 - j);
        while (i < stop1 && j < stop2) {
            EXPECT_EQ(a[i], b[j]);
            ++i;
            ++j;
            ++kept;
        }
    };
    for (std::size_t k = 0; k < diffs.size(); ++k) {
        const TDifference& d = diffs[k];
        EXPECT_FALSE(d.Left.IsEmpty() && d.Right.IsEmpty());
        EXPECT_LE(d.Left.Start, d.Left.Stop);
        EXPECT_LE(d.Right.Start, d.Right.Stop);
        if (k > 0) {
            EXPECT_GT(d.Left.Start, i) << "neighbours need an equal line between them";
        }
        EXPECT_GE(d.Left.Start, i);
        keepUntil(d.Left.Start, d.Right.Start);
        i = d.Left.Stop;
        j = d.Right.Stop;
    }
    keepUntil(static_cast<int>(a.size()), static_cast<int>(b.size()));
    EXPECT_EQ(i, a.size());
    EXPECT_EQ(j, b.size());
    return kept;
}

// The comparer against the plain search, on texts of few distinct lines (long
// runs of equal lines, many ties) and a few rare ones, with and without the
// heuristic, and with a weak hash that makes most lines collide.
TEST(TextComparer, SameDifferencesAsThePlainSearch)
{
    std::mt19937 rng(20261214);
    const TTextComparerHash weakHash = [](const QString& s) { return static_cast<std::uint32_t>(s.size() % 3); };
    for (int round = 0; round < 3000; ++round) {
        const int distinct = 1 + round % 4;
        const int size = round < 2500 ? round % 40 : 100 + round % 200;
        const QStringList left = RandomLines(rng, size, distinct, round % 3 == 0 ? 0 : 10);
        const QStringList right = round % 2 == 0 ? Mutate(rng, left, 1 + round % 6, distinct)
                                                 : RandomLines(rng, size + round % 5, distinct, 5);
        const QString t1 = Text(left);
        QString t2 = Text(right);
        if (round % 7 == 0)
            t2.replace(QStringLiteral("\n\n"), QStringLiteral("\r\n\n"));
        const TLines l1(t1), l2(t2);
        const int heuristic = round % 5 == 4 ? 1 + round % 3 : 0;
        const bool weak = round % 4 == 3;

        const auto configure = [&](TCustomTextComparer& comparer) {
            comparer.SetHeuristic(heuristic);
            if (weak) {
                comparer.SetOnHash(weakHash);
                comparer.SetOnCompare(PlainEqual);
            }
        };
        TCustomTextComparer fast;
        configure(fast);
        fast.Compare(l1, l2);
        TIndexed<TCustomTextComparer> indexed;
        configure(indexed);
        indexed.Compare(l1, l2);
        TCustomTextComparer texts;
        configure(texts);
        texts.CompareTexts(t1, t2);
        TPlainComparer plain(weak ? weakHash : TTextComparerHash(PlainHash), PlainEqual, heuristic);
        const std::string expected = Show(plain.Compare(l1, l2));
        ASSERT_EQ(Show(texts.Differences()), expected) << "texts, round " << round << "\n"
                                                       << t1.toStdString() << "--\n"
                                                       << t2.toStdString();
        ASSERT_EQ(Show(fast.Differences()), expected) << "round " << round << "\n"
                                                      << t1.toStdString() << "--\n"
                                                      << t2.toStdString();
        ASSERT_EQ(Show(indexed.Differences()), expected) << "indexed, round " << round << "\n"
                                                         << t1.toStdString() << "--\n"
                                                         << t2.toStdString();
    }
}

// Stretches each repeating a group of minPeriod..maxPeriod lines, `count`
// lines in all. Group lines come from `distinct` lines, so with few of them a
// group repeats lines inside itself and groups of stretches share lines.
QStringList PeriodicLines(std::mt19937& rng, int count, int minPeriod, int maxPeriod, int stretches, int distinct)
{
    std::uniform_int_distribution<int> period(minPeriod, maxPeriod);
    std::uniform_int_distribution<int> line(0, distinct - 1);
    QStringList lines;
    for (int k = 0; k < stretches; ++k) {
        QStringList group;
        for (int t = period(rng); t > 0; --t)
            group << QStringLiteral("g%1").arg(line(rng));
        const int stop = count * (k + 1) / stretches;
        for (int i = 0; lines.size() < stop; ++i)
            lines << group[i % group.size()];
    }
    return lines;
}

// Texts repeating groups of 5 to 12 lines (one group, or stretches of
// different groups), against a copy with a few edits or against another such
// text: the comparer, with and without the common-prefix index, gives the
// plain search's differences.
TEST(TextComparer, RepeatedGroupsOfAnyLengthGiveThePlainDifferences)
{
    std::mt19937 rng(1214);
    for (int round = 0; round < 800; ++round) {
        const int size = 20 + (round * 37) % 260;
        const int minPeriod = 5 + round % 8;
        const int maxPeriod = round % 3 == 0 ? 12 : minPeriod;
        const int stretches = round % 4 == 3 ? 2 + round % 3 : 1;
        const int distinct = round % 2 == 0 ? 40 : 2 + round % 5;
        const QStringList left = PeriodicLines(rng, size, minPeriod, maxPeriod, stretches, distinct);
        QStringList right;
        if (round % 5 == 4) {
            right = PeriodicLines(rng, size + round % 11, minPeriod, maxPeriod, stretches, distinct);
        } else {
            right = Mutate(rng, left, 1 + round % 4, 3);
            if (round % 5 == 2 && right.size() > 10)
                right = right.mid(round % 7) + right.mid(0, round % 7); // another phase
        }
        const TLines l1(Text(left)), l2(Text(right));
        TPlainComparer plain(PlainHash, PlainEqual, 0);
        const std::string expected = Show(plain.Compare(l1, l2));
        TStandardTextComparer fast;
        fast.Compare(l1, l2);
        TIndexed<TStandardTextComparer> indexed;
        indexed.Compare(l1, l2);
        ASSERT_EQ(Show(fast.Differences()), expected) << "round " << round << "\n"
                                                      << left.join(u' ').toStdString() << "\n--\n"
                                                      << right.join(u' ').toStdString();
        ASSERT_EQ(Show(indexed.Differences()), expected) << "indexed, round " << round;
    }
}

// What a brute-force longest common subsequence can tell about the result:
// the differences always turn the left text into the right one and keep no
// more lines than a longest common subsequence; equal texts give none; and when
// every line is distinct and one text only adds lines to the other (or only
// removes), the split keeps all the shorter text's lines, which is minimal.
TEST(TextComparer, AgreesWithLongestCommonSubsequence)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 1500; ++round) {
        const QStringList left = RandomLines(rng, round % 30, 1 + round % 5, 20);
        const QStringList right = round % 3 == 0 ? left : Mutate(rng, left, 1 + round % 5, 1 + round % 5);
        const TLines l1(Text(left)), l2(Text(right));
        TStandardTextComparer comparer;
        comparer.Compare(l1, l2);
        const QStringList a = Keys(l1), b = Keys(l2);
        const int kept = CheckTransforms(a, b, comparer.Differences());
        EXPECT_LE(kept, Lcs(a, b)) << round;
        if (a == b) {
            EXPECT_EQ(comparer.Count(), 0) << round;
        }
    }
    for (int round = 0; round < 500; ++round) {
        QStringList full;
        for (int i = 0; i < 1 + round % 40; ++i)
            full << QStringLiteral("line %1").arg(i);
        QStringList part;
        std::bernoulli_distribution keep(0.6);
        for (const QString& line : full)
            if (keep(rng))
                part << line;
        const bool inserting = round % 2 == 0;
        const TLines l1(Text(inserting ? part : full)), l2(Text(inserting ? full : part));
        TStandardTextComparer comparer;
        comparer.Compare(l1, l2);
        const int kept = CheckTransforms(Keys(l1), Keys(l2), comparer.Differences());
        EXPECT_EQ(kept, part.size()) << round;
        for (const TDifference& d : comparer.Differences())
            EXPECT_TRUE(inserting ? d.Left.IsEmpty() : d.Right.IsEmpty()) << round;
    }
}

// Runs of one line and repeated groups take the shortcuts (whole runs,
// diagonal starts, repeated groups, the common-prefix index); the result must
// still be the plain one (checked directly on sizes the plain search still manages).
TEST(TextComparer, LongRunsOfEqualLinesAndRepeatedGroups)
{
    struct TCase {
        int Size, Period, Changed;
        const char* Replacement; // nullptr: the line is deleted
    };
    const TCase cases[] = {
        { 300, 1, 0, "y" },       { 300, 1, 299, "y" }, { 301, 1, 120, "y" },   { 300, 1, 200, "" },
        { 250, 1, 40, nullptr },  { 300, 2, 100, "y" }, { 301, 2, 7, nullptr }, { 300, 3, 150, "g1" },
        { 299, 4, 77, "y" },      { 300, 5, 120, "y" }, { 240, 3, 0, nullptr }, { 300, 6, 100, "y" },
        { 301, 7, 150, nullptr }, { 360, 12, 5, "g3" }, { 300, 50, 299, "y" },
    };
    for (const TCase& c : cases) {
        QStringList left, right;
        for (int i = 0; i < c.Size; ++i)
            left << QStringLiteral("g%1").arg(i % c.Period);
        right = left;
        if (c.Replacement)
            right[c.Changed] = QString::fromLatin1(c.Replacement);
        else
            right.removeAt(c.Changed);
        const TLines l1(Text(left)), l2(Text(right));
        for (bool swap : { false, true }) {
            TStandardTextComparer comparer;
            comparer.Compare(swap ? l2 : l1, swap ? l1 : l2);
            TIndexed<TStandardTextComparer> indexed;
            indexed.Compare(swap ? l2 : l1, swap ? l1 : l2);
            TPlainComparer plain(PlainHash, PlainEqual, 0);
            const std::string expected = Show(plain.Compare(swap ? l2 : l1, swap ? l1 : l2));
            EXPECT_EQ(Show(comparer.Differences()), expected) << c.Size << " " << c.Period << " " << c.Changed;
            EXPECT_EQ(Show(indexed.Differences()), expected) << c.Size << " " << c.Period << " " << c.Changed;
        }
    }
}

// Regular changes give many blocks of the same length; positions that cannot
// beat the best block are passed over, with the plain result.
TEST(TextComparer, EveryOtherLineChanged)
{
    for (int shift : { 0, 1, 3 }) {
        QStringList left, right;
        for (int i = 0; i < shift; ++i)
            right << QStringLiteral("new %1").arg(i);
        for (int i = 0; i < 301; ++i) {
            left << QStringLiteral("line %1").arg(i);
            right << (i % 2 ? QStringLiteral("changed %1").arg(i) : left.back());
        }
        const TLines l1(Text(left)), l2(Text(right));
        TStandardTextComparer comparer;
        comparer.Compare(l1, l2);
        TPlainComparer plain(PlainHash, PlainEqual, 0);
        EXPECT_EQ(Show(comparer.Differences()), Show(plain.Compare(l1, l2))) << shift;
        EXPECT_EQ(comparer.Count(), 150 + (shift > 0 ? 1 : 0)) << shift;
    }
}

// Large texts find their line classes on several threads (by hash, and the
// second text in step with the first). Texts without lower-case letters give
// the same classes when case is ignored, which goes through one plain hash
// table instead: both must give the same differences, through TLines and
// through the texts. Lines repeat often, breaks are mixed, and the second
// text has lines of its own, some repeated.
TEST(TextComparer, LargeTextsGiveTheSameDifferencesOnAllPaths)
{
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> percent(0, 999);
    const QString breaks[] = { QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r") };
    QString left, right;
    for (int i = 0; i < 300'000; ++i) {
        const int kind = percent(rng);
        QString line = kind < 150   ? QString()
                       : kind < 300 ? QStringLiteral("}")
                       : kind < 350 ? QStringLiteral("LINE %1").arg(rng() % 50)
                                    : QStringLiteral("LINE %1 = %2;").arg(i).arg(rng() % 1000);
        line += breaks[kind % 100 == 0 ? 1 + kind % 2 : 0];
        left += line;
        const int edit = percent(rng);
        if (edit < 10)
            right += QStringLiteral("NEW %1\n").arg(rng() % 2000); // changed, some new lines repeat
        else if (edit < 15)
            continue; // deleted
        else if (edit < 20)
            right += QStringLiteral("INSERTED\n") + line;
        else
            right += line;
    }
    TStandardTextComparer exact;
    exact.CompareTexts(left, right);
    const std::string expected = Show(exact.Differences());
    EXPECT_GT(exact.Count(), 1000);
    const TLines l1(left), l2(right);
    exact.Compare(l1, l2);
    EXPECT_EQ(Show(exact.Differences()), expected) << "through TLines";
}

// Numbered blank runs pair blank lines by their place in their run: the same
// as comparing texts whose blank lines carry those numbers.
TEST(TextComparer, NumberedBlankRunsAreComparedAsTheirNumbers)
{
    const struct {
        const char16_t* Left;
        const char16_t* Right;
        const char16_t* LeftNumbered;
        const char16_t* RightNumbered;
    } cases[] = {
        { u"a\n\n\nb\n", u"a\n\nb\n", u"a\n1\n2\nb\n", u"a\n1\nb\n" },
        { u"\n\na\n\n", u"\na\n\n\n", u"1\n2\na\n\n", u"1\na\n\n\n" },
        { u"1\n\nx\n", u"\n1\nx\n", u"1\n1\nx\n", u"1\n1\nx\n" },
        { u"a\r\n\r\n\nb", u"a\n\r\n\nb", u"a\r\n1\r\n2\nb", u"a\n1\r\n2\nb" },
    };
    for (const auto& c : cases) {
        const QString left = QString::fromUtf16(c.Left), right = QString::fromUtf16(c.Right);
        const TDifferenceArray expected =
            Diffs(QString::fromUtf16(c.LeftNumbered), QString::fromUtf16(c.RightNumbered));
        TStandardTextComparer comparer;
        comparer.SetNumberBlankRuns(true);
        comparer.CompareTexts(left, right);
        EXPECT_EQ(Show(comparer.Differences()), Show(expected)) << QString::fromUtf16(c.Left).toStdString();
        comparer.Compare(TLines(left), TLines(right));
        EXPECT_EQ(Show(comparer.Differences()), Show(expected))
            << "TLines " << QString::fromUtf16(c.Left).toStdString();
    }
}

} // namespace
} // namespace pyrax
