#include "runtime/text/diff.h"

#include "runtime/text/lines.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace pyrax {

namespace {

// A line count above this makes a line "frequent" for the anchor search below.
constexpr std::int32_t kRareCount = 8;

// One text reduced to the ids of its lines, with the indexes the search needs.
struct TSide {
    std::int32_t Count = 0;
    std::vector<std::int32_t> Id;       // id of each line
    std::vector<std::int32_t> RunFwd;   // length of the run of equal ids starting at i
    std::vector<std::int32_t> RunBack;  // length of the run of equal ids ending at i
    std::vector<std::int32_t> OccStart; // per id: first entry of its lines in OccPos
    std::vector<std::int32_t> OccPos;   // line indexes grouped by id, ascending
    std::vector<std::int32_t> NextRare; // first j >= i whose id is rare in the other text

    std::int32_t Occurrences(std::int32_t id) const { return OccStart[id + 1] - OccStart[id]; }

    void Build(std::int32_t idCount)
    {
        RunFwd.assign(Count, 1);
        RunBack.assign(Count, 1);
        for (std::int32_t i = Count - 2; i >= 0; --i)
            if (Id[i] == Id[i + 1])
                RunFwd[i] = RunFwd[i + 1] + 1;
        for (std::int32_t i = 1; i < Count; ++i)
            if (Id[i] == Id[i - 1])
                RunBack[i] = RunBack[i - 1] + 1;
        OccStart.assign(static_cast<std::size_t>(idCount) + 1, 0);
        for (std::int32_t id : Id)
            ++OccStart[id + 1];
        for (std::int32_t k = 0; k < idCount; ++k)
            OccStart[k + 1] += OccStart[k];
        OccPos.resize(Count);
        std::vector<std::int32_t> fill(OccStart.begin(), OccStart.end() - 1);
        for (std::int32_t i = 0; i < Count; ++i)
            OccPos[fill[Id[i]]++] = i;
    }

    void BuildNextRare(const TSide& other)
    {
        NextRare.resize(Count);
        std::int32_t next = Count;
        for (std::int32_t i = Count - 1; i >= 0; --i) {
            if (other.Occurrences(Id[i]) <= kRareCount)
                next = i;
            NextRare[i] = next;
        }
    }
};

struct TBlock {
    std::int32_t Length = 0;
    std::int32_t Left = -1;
    std::int32_t Right = -1;
};

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// The search for the longest block of equal lines in a pair of ranges.
//
// It yields exactly the block of the plain search: walk the shorter range
// position by position (while the position is below its end minus the best
// length so far); for each position visit the equal lines of the other range
// from the highest index down; a run longer than the best replaces it, a run
// as long replaces it when twice its distance from the main diagonal is below
// the imbalance that the best block leaves at its two ends. Candidates whose
// run is shorter than the best change nothing, so they may be skipped in any
// way; every other candidate is visited in the same order as the plain search
// would, or, for runs of identical lines, reasoned about as a whole:
// - within a run of one line in the other text, the run length from each
//   candidate follows from the two run lengths alone (rising by one per step,
//   one point where both runs end together, then constant), so shorter ones
//   are skipped arithmetically and equal-length ones jump straight to the
//   next one that satisfies the tie rule;
// - once the best length is at least 1, a candidate must also match every
//   line of the best length's window; when the window holds a line that is
//   rare in the other text, its few occurrences give the candidates.
class TBlockSearch {
public:
    TBlockSearch(const TSide& left, const TSide& right, int heuristic)
        : FLeft(left), FRight(right), FHeuristic(heuristic)
    {
    }

    TBlock Find(std::int32_t s1, std::int32_t e1, std::int32_t s2, std::int32_t e2)
    {
        FS1 = s1;
        FE1 = e1;
        FS2 = s2;
        FE2 = e2;
        FWalkLeft = (e1 - s1) < (e2 - s2);
        FW = FWalkLeft ? &FLeft : &FRight;
        FO = FWalkLeft ? &FRight : &FLeft;
        FSW = FWalkLeft ? s1 : s2;
        FEW = FWalkLeft ? e1 : e2;
        FSO = FWalkLeft ? s2 : s1;
        FEO = FWalkLeft ? e2 : e1;
        FBest = TBlock{};
        FDone = false;
        for (std::int32_t p = FSW; !FDone && p < FEW - FBest.Length; ++p) {
            const std::int32_t id = FW->Id[p];
            const std::int32_t count = FO->Occurrences(id);
            if (count == 0)
                continue;
            if (FBest.Length >= 1 && count > kRareCount) {
                const std::int32_t anchor = FW->NextRare[p];
                if (anchor < p + FBest.Length) {
                    WalkAnchor(p, anchor);
                    continue;
                }
            }
            WalkChain(p);
        }
        return FBest;
    }

private:
    // The imbalance that the best block leaves at the two ends of the ranges.
    std::int64_t TieLimit() const
    {
        return Abs64(std::int64_t(FBest.Left - FS1) - (FBest.Right - FS2)) +
               Abs64(std::int64_t(FE1 - FBest.Left) - (FE2 - FBest.Right));
    }

    // Offers the block of length m at walked position p and other position q.
    void Consider(std::int32_t m, std::int32_t p, std::int32_t q)
    {
        const std::int32_t p1 = FWalkLeft ? p : q;
        const std::int32_t p2 = FWalkLeft ? q : p;
        if (m > FBest.Length ||
            (m == FBest.Length && 2 * Abs64(std::int64_t(p1) - p2) < TieLimit())) {
            FBest = TBlock{ m, p1, p2 };
            if (FHeuristic > 0 && m >= FHeuristic)
                FDone = true;
        }
    }

    // The number of equal pairs from (p, q) on, inside both ranges.
    std::int32_t Run(std::int32_t p, std::int32_t q) const
    {
        const std::int32_t limit = std::min(FEW - p, FEO - q);
        std::int32_t n = 0;
        while (n < limit && FW->Id[p + n] == FO->Id[q + n]) {
            const std::int32_t a = FW->RunFwd[p + n];
            const std::int32_t b = FO->RunFwd[q + n];
            n += std::min(a, b);
            if (a != b)
                break; // one side goes on with the same line, the other does not
        }
        return std::min(n, limit);
    }

    // Candidates through a rare line at `anchor` inside the best length's window.
    void WalkAnchor(std::int32_t p, std::int32_t anchor)
    {
        const std::int32_t offset = anchor - p;
        const std::int32_t id = FW->Id[p];
        const std::int32_t anchorId = FW->Id[anchor];
        const std::int32_t first = FO->OccStart[anchorId];
        for (std::int32_t k = FO->OccStart[anchorId + 1] - 1; k >= first && !FDone; --k) {
            const std::int32_t q = FO->OccPos[k] - offset;
            if (q < FSO)
                break;
            const std::int32_t length = FBest.Length;
            if (p + length > FEW)
                return; // no run from p can reach the best length any more
            if (q + length > FEO || FO->Id[q] != id ||
                FW->Id[p + length - 1] != FO->Id[q + length - 1])
                continue;
            const std::int32_t m = Run(p, q);
            if (m >= length)
                Consider(m, p, q);
        }
    }

    // Candidates among all lines of the other range equal to line p, run by run.
    void WalkChain(std::int32_t p)
    {
        const std::int32_t id = FW->Id[p];
        const auto begin = FO->OccPos.begin() + FO->OccStart[id];
        const auto end = FO->OccPos.begin() + FO->OccStart[id + 1];
        const std::int32_t lo = static_cast<std::int32_t>(std::lower_bound(begin, end, FSO) - FO->OccPos.begin());
        std::int32_t k = static_cast<std::int32_t>(std::lower_bound(begin, end, FEO) - FO->OccPos.begin()) - 1;
        const std::int32_t ownRun = std::min(FW->RunFwd[p], FEW - p);
        while (k >= lo && !FDone) {
            const std::int32_t top = FO->OccPos[k];
            const std::int32_t start = std::max(top - FO->RunBack[top] + 1, FSO);
            WalkRun(p, ownRun, start, top + 1);
            k -= top + 1 - start;
        }
    }

    // Candidates q in [start, stop), a run of lines equal to line p that ends
    // at `stop` inside the other range (stop is the range end or the run's
    // own end); ownRun is the length of the run of line p inside its range.
    void WalkRun(std::int32_t p, std::int32_t ownRun, std::int32_t start, std::int32_t stop)
    {
        // Rising part: the other run ends first, the run from q is stop - q.
        const std::int32_t risingLow = std::max(start, stop - ownRun + 1);
        for (std::int32_t q = stop - std::max(FBest.Length, 1); q >= risingLow && !FDone; --q)
            Consider(stop - q, p, q);
        const std::int32_t q0 = stop - ownRun; // both runs end together
        if (FDone || q0 < start)
            return;
        const std::int32_t length = FBest.Length;
        if (ownRun >= length ||
            (p + length <= FEW && q0 + length <= FEO &&
             FW->Id[p + length - 1] == FO->Id[q0 + length - 1])) {
            const std::int32_t m = ownRun + Run(p + ownRun, stop);
            if (m >= length)
                Consider(m, p, q0);
        }
        // Constant part: the own run ends first, every run is ownRun long.
        std::int32_t q = q0 - 1;
        if (FDone || q < start || ownRun < FBest.Length)
            return;
        if (ownRun > FBest.Length) {
            Consider(ownRun, p, q);
            --q;
        }
        // Ties: jump to the next candidate that the tie rule accepts.
        while (!FDone && q >= start) {
            const std::int64_t limit = TieLimit();
            if (limit <= 0)
                break;
            const std::int64_t reach = (limit - 1) / 2; // 2 * |q - p| < limit
            const std::int64_t next = std::min<std::int64_t>(q, p + reach);
            if (next < std::max<std::int64_t>(start, p - reach))
                break;
            Consider(ownRun, p, static_cast<std::int32_t>(next));
            q = static_cast<std::int32_t>(next) - 1;
        }
    }

    const TSide& FLeft;
    const TSide& FRight;
    const int FHeuristic;
    std::int32_t FS1 = 0, FE1 = 0, FS2 = 0, FE2 = 0;
    bool FWalkLeft = false;
    const TSide* FW = nullptr;
    const TSide* FO = nullptr;
    std::int32_t FSW = 0, FEW = 0, FSO = 0, FEO = 0;
    TBlock FBest;
    bool FDone = false;
};

bool IsCompareSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0 || u == 9 || u == 10 || u == 13 || u == 32;
}

} // namespace

std::uint32_t TCustomTextComparer::DefaultHash(QStringView s)
{
    std::uint32_t hash = static_cast<std::uint32_t>(s.size());
    for (QChar c : s)
        hash = hash * 19u + c.unicode();
    return hash;
}

QString TCustomTextComparer::LineKey(const TLines& lines, qsizetype index)
{
    return lines.GetLine(index)->GetTextIncludingLbType();
}

void TCustomTextComparer::Clear()
{
    FDiffs = TDifferenceArray();
    FAlloc = 0;
}

TDifference TCustomTextComparer::GetDifference(int index) const
{
    if (index < 0 || index >= Count())
        throw ETextComparerError("Invalid item index");
    return FDiffs[static_cast<std::size_t>(index)];
}

void TCustomTextComparer::AddDifference(const TDifference& difference)
{
    if (Count() == FAlloc) {
        FAlloc += 32;
        FDiffs.reserve(static_cast<std::size_t>(FAlloc));
    }
    FDiffs.push_back(difference);
}

void TCustomTextComparer::Compare(const TLines& list1, const TLines& list2)
{
    TKeying keying;
    if (FOnHash && FOnCompare) {
        keying.Hash = FOnHash;
        keying.Equal = FOnCompare;
    }
    CompareWith(list1, list2, keying);
}

void TCustomTextComparer::CompareWith(const TLines& list1, const TLines& list2, const TKeying& keying)
{
    Clear();
    TSide left, right;
    left.Count = static_cast<std::int32_t>(list1.GetCount());
    right.Count = static_cast<std::int32_t>(list2.GetCount());
    left.Id.resize(left.Count);
    right.Id.resize(right.Count);

    // Every line gets the id of its equality class, shared by both texts.
    std::int32_t idCount = 0;
    if (keying.Hash && keying.Equal) {
        std::unordered_map<std::uint32_t, std::vector<std::int32_t>> buckets;
        std::vector<QString> samples;
        auto idOf = [&](QString key) {
            std::vector<std::int32_t>& bucket = buckets[keying.Hash(key)];
            for (std::int32_t id : bucket)
                if (keying.Equal(samples[id], key))
                    return id;
            bucket.push_back(idCount);
            samples.push_back(std::move(key));
            return idCount++;
        };
        for (std::int32_t i = 0; i < left.Count; ++i)
            left.Id[i] = idOf(LineKey(list1, i));
        for (std::int32_t i = 0; i < right.Count; ++i)
            right.Id[i] = idOf(LineKey(list2, i));
    } else {
        QHash<QString, std::int32_t> ids;
        ids.reserve(left.Count + right.Count);
        auto idOf = [&](QString key) {
            if (keying.Normalize)
                key = keying.Normalize(std::move(key));
            auto it = ids.constFind(key);
            if (it != ids.constEnd())
                return it.value();
            ids.insert(key, idCount);
            return idCount++;
        };
        for (std::int32_t i = 0; i < left.Count; ++i)
            left.Id[i] = idOf(LineKey(list1, i));
        for (std::int32_t i = 0; i < right.Count; ++i)
            right.Id[i] = idOf(LineKey(list2, i));
    }
    left.Build(idCount);
    right.Build(idCount);
    left.BuildNextRare(right);
    right.BuildNextRare(left);

    // Split at the longest block, the part before it first; an explicit stack
    // of the parts after each block keeps deep splits off the call stack.
    struct TTask {
        std::int32_t S1, E1, S2, E2;
    };
    TBlockSearch search(left, right, FHeuristic);
    std::vector<TTask> pending{ TTask{ 0, left.Count, 0, right.Count } };
    while (!pending.empty()) {
        TTask task = pending.back();
        pending.pop_back();
        for (;;) {
            if (task.S1 < task.E1 && task.S2 < task.E2) {
                const TBlock block = search.Find(task.S1, task.E1, task.S2, task.E2);
                if (block.Length > 0) {
                    pending.push_back(TTask{ block.Left + block.Length, task.E1,
                                             block.Right + block.Length, task.E2 });
                    task.E1 = block.Left;
                    task.E2 = block.Right;
                    continue;
                }
            }
            if (task.S1 != task.E1 || task.S2 != task.E2)
                AddDifference(TDifference{ { task.S1, task.E1 }, { task.S2, task.E2 } });
            break;
        }
    }
}

QString TStandardTextComparer::NormalizeLine(QString s, bool ignoreCase, bool ignoreSpaces, bool spacesAsOne)
{
    if (ignoreSpaces) {
        s.removeIf(IsCompareSpace);
    } else if (spacesAsOne) {
        QString collapsed;
        collapsed.reserve(s.size());
        bool pendingSpace = false;
        for (QChar c : std::as_const(s)) {
            if (IsCompareSpace(c)) {
                pendingSpace = !collapsed.isEmpty();
                continue;
            }
            if (pendingSpace)
                collapsed += QLatin1Char(' ');
            pendingSpace = false;
            collapsed += c;
        }
        s = std::move(collapsed);
    }
    if (ignoreCase)
        s = UpCaseUnits(s);
    return s;
}

void TStandardTextComparer::Compare(const TLines& list1, const TLines& list2)
{
    TKeying keying;
    if (FIgnoreCase || FIgnoreSpaces || FSpacesAsOne) {
        const bool ignoreCase = FIgnoreCase, ignoreSpaces = FIgnoreSpaces, spacesAsOne = FSpacesAsOne;
        keying.Normalize = [=](QString s) {
            return NormalizeLine(std::move(s), ignoreCase, ignoreSpaces, spacesAsOne);
        };
    }
    CompareWith(list1, list2, keying);
}

} // namespace pyrax
