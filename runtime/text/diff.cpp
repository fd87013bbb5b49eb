#include "runtime/text/diff.h"

#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"
#include "runtime/text/commonprefix.h"
#include "runtime/text/lineranges.h"
#include "runtime/text/lines.h"
#include "runtime/text/stringutils.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

namespace pyrax {

namespace {

// A line count above this makes a line "frequent" for the anchor search below.
constexpr std::int32_t kRareCount = 8;
// Repeated groups of up to this many lines are passed in one step when runs are measured.
constexpr std::int32_t kMaxPeriod = 4;
// Lines that measuring runs may walk, per line of both texts, before the
// common-prefix index is built (building it costs about as much as walking
// this many lines per line).
constexpr std::int64_t kWalkBudgetPerLine = 16;
constexpr std::int64_t kWalkBudgetBase = 100'000;
constexpr std::int32_t kNoPartner = -1;
constexpr std::int32_t kManyPartners = -2;

// Lets the vectors of line data below grow without zeroing them: their first
// writes come from one pass over all of them (FillAll), shared out over the
// cores, so the first touch of their pages does not fall on one thread.
template <class T>
struct TNoInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = TNoInitAllocator<U>;
    };
    TNoInitAllocator() = default;
    template <class U>
    TNoInitAllocator(const TNoInitAllocator<U>&) noexcept
    {
    }
    // Large arrays lie on huge pages: their first touch is the costly part.
    T* allocate(std::size_t n)
    {
        T* p = std::allocator<T>::allocate(n);
        AdviseHugePages(p, n * sizeof(T));
        return p;
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... TArgs>
    void construct(U* p, TArgs&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<TArgs>(args)...);
    }
};

using TLineInts = std::vector<std::int32_t, TNoInitAllocator<std::int32_t>>;

// One vector to be sized and filled with one value.
struct TFill {
    TLineInts* Vector;
    std::size_t Size;
    std::int32_t Value;
};

// Sizes every vector and fills it with its value; large ones in blocks on all cores.
void FillAll(const std::vector<TFill>& fills)
{
    constexpr std::size_t kBlock = std::size_t{ 1 } << 16;
    std::size_t total = 0;
    std::vector<std::size_t> firstBlock{ 0 };
    for (const TFill& fill : fills) {
        fill.Vector->resize(fill.Size);
        total += fill.Size;
        firstBlock.push_back(firstBlock.back() + (fill.Size + kBlock - 1) / kBlock);
    }
    const auto fillBlock = [&](qsizetype block) {
        const std::size_t b = static_cast<std::size_t>(block);
        const std::size_t k = static_cast<std::size_t>(std::upper_bound(firstBlock.begin(), firstBlock.end(), b)
                                                       - firstBlock.begin() - 1);
        const TFill& fill = fills[k];
        const std::size_t from = (b - firstBlock[k]) * kBlock;
        std::fill(fill.Vector->begin() + static_cast<std::ptrdiff_t>(from),
                  fill.Vector->begin() + static_cast<std::ptrdiff_t>(std::min(from + kBlock, fill.Size)), fill.Value);
    };
    const qsizetype blocks = static_cast<qsizetype>(firstBlock.back());
    if (total < 4 * kBlock) {
        for (qsizetype b = 0; b < blocks; ++b)
            fillBlock(b);
        return;
    }
    ParallelFor(blocks, fillBlock);
}

// One text reduced to the ids of its lines, with the indexes the search needs.
// Allocate sizes and fills the vectors; Build and BuildPartners compute them.
struct TSide {
    std::int32_t Count = 0;
    std::vector<std::int32_t> Id; // id of each line
    TLineInts RunFwd;             // length of the run of equal ids starting at i
    TLineInts RunBack;            // length of the run of equal ids ending at i
    // Per period P from 2 to kMaxPeriod: the length of the stretch from i in
    // which every line equals the line P before it (the first P lines free).
    std::array<TLineInts, kMaxPeriod + 1> PeriodRun;
    TLineInts OccStart; // per id: first entry of its lines in OccPos
    TLineInts OccPos;   // line indexes grouped by id, ascending
    // Per entry of OccPos: the nearest earlier entry of the same id whose
    // line follows a different line (OccStart[id] - 1 when there is none).
    TLineInts OtherPredecessor;
    TLineInts NextRare; // first j >= i whose id is rare in the other text
    // For a line whose id occurs once in the other text: that line's index;
    // kNoPartner when it does not occur there, kManyPartners when more often.
    TLineInts Partner;
    // For a line with a partner: how many lines from it on pair with the lines
    // from its partner on, partner after partner (at least 1). Negative (the
    // count negated) when the pair after them may still be equal; otherwise
    // the run of equal pairs from the line ends exactly there.
    TLineInts PartnerRun;
    // An upper bound of the longest run of equal pairs from line i with any
    // line of the other text (0 when line i does not occur there).
    TLineInts Reach;
    // A segment tree over the lines: per node the largest Reach, and the
    // smallest distance |i - Partner[i]| (0 for lines with several partners)
    // among its lines that occur in the other text.
    std::int32_t TreeSize = 1;
    TLineInts TreeReach;
    TLineInts TreeDistance;

    std::int32_t Occurrences(std::int32_t id) const { return OccStart[id + 1] - OccStart[id]; }

    // Adds the sizes and first values of the vectors to `fills`.
    void Allocate(std::int32_t idCount, std::vector<TFill>& fills)
    {
        const std::size_t count = static_cast<std::size_t>(Count);
        fills.push_back(TFill{ &RunFwd, count, 1 });
        fills.push_back(TFill{ &RunBack, count, 1 });
        for (std::int32_t period = 2; period <= kMaxPeriod; ++period)
            fills.push_back(TFill{ &PeriodRun[static_cast<std::size_t>(period)], count, 0 });
        fills.push_back(TFill{ &OccStart, static_cast<std::size_t>(idCount) + 1, 0 });
        fills.push_back(TFill{ &OccPos, count, 0 });
        fills.push_back(TFill{ &OtherPredecessor, count, 0 });
        fills.push_back(TFill{ &NextRare, count, 0 });
        fills.push_back(TFill{ &Partner, count, 0 });
        fills.push_back(TFill{ &PartnerRun, count, 0 });
        fills.push_back(TFill{ &Reach, count + 1, 0 });
        TreeSize = 1;
        while (TreeSize < Count)
            TreeSize *= 2;
        fills.push_back(TFill{ &TreeReach, 2 * static_cast<std::size_t>(TreeSize), 0 });
        fills.push_back(TFill{ &TreeDistance, 2 * static_cast<std::size_t>(TreeSize), INT32_MAX });
    }

    void Build(std::int32_t idCount)
    {
        for (std::int32_t i = Count - 2; i >= 0; --i)
            if (Id[i] == Id[i + 1])
                RunFwd[i] = RunFwd[i + 1] + 1;
        for (std::int32_t i = 1; i < Count; ++i)
            if (Id[i] == Id[i - 1])
                RunBack[i] = RunBack[i - 1] + 1;
        for (std::int32_t period = 2; period <= kMaxPeriod; ++period) {
            TLineInts& run = PeriodRun[static_cast<std::size_t>(period)];
            std::int32_t repeats = 0; // lines from i on that equal the line `period` after them
            for (std::int32_t i = Count - 1; i >= 0; --i) {
                repeats = i + period < Count && Id[i + period] == Id[i] ? repeats + 1 : 0;
                run[i] = std::min(repeats + period, Count - i);
            }
        }
        for (std::int32_t id : Id)
            ++OccStart[id + 1];
        for (std::int32_t k = 0; k < idCount; ++k)
            OccStart[k + 1] += OccStart[k];
        std::vector<std::int32_t> fill(OccStart.begin(), OccStart.end() - 1);
        for (std::int32_t i = 0; i < Count; ++i)
            OccPos[fill[Id[i]]++] = i;
        auto predecessor = [&](std::int32_t k) { return OccPos[k] > 0 ? Id[OccPos[k] - 1] : -1; };
        for (std::int32_t id = 0; id < idCount; ++id) {
            for (std::int32_t k = OccStart[id]; k < OccStart[id + 1]; ++k) {
                if (k == OccStart[id])
                    OtherPredecessor[k] = k - 1;
                else
                    OtherPredecessor[k] = predecessor(k) != predecessor(k - 1) ? k - 1 : OtherPredecessor[k - 1];
            }
        }
    }

    void BuildPartners(const TSide& other)
    {
        std::int32_t next = Count;
        for (std::int32_t i = Count - 1; i >= 0; --i) {
            const std::int32_t occurrences = other.Occurrences(Id[i]);
            if (occurrences <= kRareCount)
                next = i;
            NextRare[i] = next;
            Partner[i] = occurrences == 0   ? kNoPartner
                         : occurrences == 1 ? other.OccPos[other.OccStart[Id[i]]]
                                            : kManyPartners;
            if (Partner[i] < 0)
                continue;
            if (i + 1 < Count && Partner[i + 1] == Partner[i] + 1) {
                const std::int32_t after = PartnerRun[i + 1];
                PartnerRun[i] = after < 0 ? after - 1 : after + 1;
            } else {
                // The pair after ends the run unless that line of this text
                // occurs more than once in the other text.
                const bool open = i + 1 < Count && Partner[i] + 1 < other.Count && Partner[i + 1] == kManyPartners;
                PartnerRun[i] = open ? -1 : 1;
            }
        }
        for (std::int32_t i = Count - 1; i >= 0; --i) {
            if (Partner[i] == kManyPartners) {
                Reach[i] = 1 + Reach[i + 1];
            } else if (Partner[i] >= 0) {
                const std::int32_t known = PartnerRun[i];
                Reach[i] = known > 0 ? known : -known + Reach[i - known];
            }
        }
        for (std::int32_t i = 0; i < Count; ++i) {
            TreeReach[TreeSize + i] = Reach[i];
            if (Partner[i] != kNoPartner)
                TreeDistance[TreeSize + i] = Partner[i] >= 0 ? std::abs(i - Partner[i]) : 0;
        }
        for (std::int32_t n = TreeSize - 1; n >= 1; --n) {
            TreeReach[n] = std::max(TreeReach[2 * n], TreeReach[2 * n + 1]);
            TreeDistance[n] = std::min(TreeDistance[2 * n], TreeDistance[2 * n + 1]);
        }
    }
};

struct TBlock {
    std::int32_t Length = 0;
    std::int32_t Left = -1;
    std::int32_t Right = -1;
};

std::int64_t Abs64(std::int64_t v)
{
    return v < 0 ? -v : v;
}

// Lines per piece of work that is shared out over the cores.
constexpr std::size_t kChunkLines = 1 << 16;

// Calls `work(i)` for i in 0..pieces-1 of the `lines` lines, on several
// threads when there are enough lines to pay for them, else on this one.
void RunLargeWork(std::size_t lines, std::size_t linesPerPiece, const std::function<void(qsizetype)>& work)
{
    const qsizetype pieces = static_cast<qsizetype>((lines + linesPerPiece - 1) / linesPerPiece);
    if (pieces <= 1) {
        for (qsizetype i = 0; i < pieces; ++i)
            work(i);
        return;
    }
    ParallelFor(pieces, work);
}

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
// - a line that occurs once in the other text has one candidate, and how far
//   it pairs with its partner is known from the preparation;
// - once the best length is at least 1, a candidate must also match every
//   line of the best length's window; when the window holds a line that is
//   rare in the other text, its few occurrences give the candidates;
// - a run measured once answers for every later start on its diagonal, and
//   measuring passes partner runs, runs of one line and stretches repeating
//   a group of up to kMaxPeriod lines in one step each;
// - a pair whose preceding lines are equal too (both inside the ranges) is
//   skipped: the walk met that diagonal one step earlier with a run one
//   longer, so the best length is already above this run. Occurrences that
//   follow the same line are passed in one step;
// - every line has a bound on the longest run it can start; positions whose
//   bound is below the best length, or equal to it and too far off the
//   diagonal for the tie rule, are passed over through a segment tree, so
//   regular texts (every other line changed) do not re-walk each range.
// Where runs stay long to walk even so (a group of more than kMaxPeriod lines
// repeated throughout a text, with many candidates of long runs), the search
// builds a common-prefix index of both texts once the lines walked exceed a
// budget proportional to the texts, and from then on measures every run in
// constant time.
class TBlockSearch {
public:
    // walkBudget: lines that measuring runs may walk before the index is
    // built; negative for the default, proportional to the texts.
    TBlockSearch(const TSide& left, const TSide& right, std::int32_t idCount, int heuristic, std::int64_t walkBudget)
        : FLeft(left)
        , FRight(right)
        , FHeuristic(heuristic)
        , FIdCount(idCount)
        , FWalkBudget(walkBudget >= 0 ? walkBudget
                                      : kWalkBudgetPerLine * (std::int64_t(left.Count) + right.Count) + kWalkBudgetBase)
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
        FRunEnd = FRunStart = 0;
        for (std::int32_t p = FSW; !FDone && p < FEW - FBest.Length; ++p) {
            if (CannotChange(FW->Reach[p], FW->Partner[p] >= 0 ? std::abs(p - FW->Partner[p]) : 0)) {
                p = FirstThatMayChange(1, 0, FW->TreeSize, p + 1, FEW - FBest.Length);
                if (p < 0)
                    break;
            }
            const std::int32_t partner = FW->Partner[p];
            if (partner >= 0) {
                WalkPartner(p, partner);
                continue;
            }
            if (partner == kNoPartner)
                continue;
            if (FBest.Length >= 1 && FO->Occurrences(FW->Id[p]) > kRareCount) {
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
        return Abs64(std::int64_t(FBest.Left - FS1) - (FBest.Right - FS2))
               + Abs64(std::int64_t(FE1 - FBest.Left) - (FE2 - FBest.Right));
    }

    // Whether lines whose runs are at most `reach` long and lie at least
    // `distance` off the main diagonal can change the best block: a longer run
    // can, an equal one only through the tie rule.
    bool CannotChange(std::int32_t reach, std::int32_t distance) const
    {
        if (reach == 0 || reach < FBest.Length)
            return true;
        if (reach > FBest.Length)
            return false;
        return 2 * std::int64_t(distance) >= TieLimit();
    }

    // The first walked position in [from, to) inside tree node `node` (lines
    // [lo, hi)) whose candidates may change the best block; -1 when none.
    std::int32_t FirstThatMayChange(std::int32_t node, std::int32_t lo, std::int32_t hi, std::int32_t from,
                                    std::int32_t to) const
    {
        if (hi <= from || lo >= to || CannotChange(FW->TreeReach[node], FW->TreeDistance[node]))
            return -1;
        if (hi - lo == 1)
            return lo;
        const std::int32_t mid = lo + (hi - lo) / 2;
        const std::int32_t found = FirstThatMayChange(2 * node, lo, mid, from, to);
        return found >= 0 ? found : FirstThatMayChange(2 * node + 1, mid, hi, from, to);
    }

    // Offers the block of length m at walked position p and other position q.
    void Consider(std::int32_t m, std::int32_t p, std::int32_t q)
    {
        const std::int32_t p1 = FWalkLeft ? p : q;
        const std::int32_t p2 = FWalkLeft ? q : p;
        if (m > FBest.Length || (m == FBest.Length && 2 * Abs64(std::int64_t(p1) - p2) < TieLimit())) {
            FBest = TBlock{ m, p1, p2 };
            if (FHeuristic > 0 && m >= FHeuristic)
                FDone = true;
        }
    }

    // The number of equal pairs from (p, q) on, inside both ranges. Pairs of
    // partners and runs of one repeated line are passed in one step each.
    std::int32_t Run(std::int32_t p, std::int32_t q)
    {
        // A run found before on the same diagonal of the same ranges holds
        // the answer for every later start inside it.
        if (q - p == FRunDiagonal && p >= FRunStart && p < FRunEnd)
            return FRunEnd - p;
        const std::int32_t limit = std::min(FEW - p, FEO - q);
        const std::int32_t n = std::min(
            FIndex ? (FWalkLeft ? FIndex->Length(p, q) : FIndex->Length(q, p)) : WalkPairs(p, q, limit), limit);
        FRunDiagonal = q - p;
        FRunStart = p;
        FRunEnd = p + n;
        return n;
    }

    // Run() by walking the pairs (at least `limit` when all are equal); builds
    // the index once the walks grow too long in total.
    std::int32_t WalkPairs(std::int32_t p, std::int32_t q, std::int32_t limit)
    {
        std::int32_t n = 0;
        std::int64_t steps = 0;
        while (n < limit) {
            ++steps;
            if (FW->Partner[p + n] == q + n) {
                const std::int32_t known = FW->PartnerRun[p + n];
                n += known < 0 ? -known : known;
                if (known > 0)
                    break;
                continue;
            }
            if (FW->Id[p + n] != FO->Id[q + n])
                break;
            const std::int32_t a = FW->RunFwd[p + n];
            const std::int32_t b = FO->RunFwd[q + n];
            if (a > 1 || b > 1) {
                n += std::min(a, b);
                if (a != b)
                    break; // one side goes on with the same line, the other does not
                continue;
            }
            const std::int32_t step = PeriodicStep(p + n, q + n);
            if (step < 0) {
                n -= step;
                break;
            }
            n += step;
        }
        FWalked += steps;
        if (FWalked > FWalkBudget)
            FIndex = std::make_unique<TCommonPrefixIndex>(FLeft.Id, FRight.Id, FIdCount);
        return n;
    }

    // For an equal pair (p, q) that starts two stretches repeating the same
    // group of 2 to kMaxPeriod lines: the length of their common part, negated
    // when the pair after it is known to differ; otherwise 1.
    std::int32_t PeriodicStep(std::int32_t p, std::int32_t q) const
    {
        for (std::int32_t period = 2; period <= kMaxPeriod; ++period) {
            const std::int32_t a = FW->PeriodRun[static_cast<std::size_t>(period)][p];
            const std::int32_t b = FO->PeriodRun[static_cast<std::size_t>(period)][q];
            if (a < 2 * period || b < 2 * period)
                continue;
            bool sameGroup = true;
            for (std::int32_t t = 1; t < period && sameGroup; ++t)
                sameGroup = FW->Id[p + t] == FO->Id[q + t];
            if (!sameGroup)
                return 1;
            // The shorter stretch ends with a line that breaks the group while
            // the longer one goes on with it, so that pair differs.
            return a == b ? a : -std::min(a, b);
        }
        return 1;
    }

    // The one candidate of a line that occurs once in the other text.
    void WalkPartner(std::int32_t p, std::int32_t q)
    {
        if (q < FSO || q >= FEO || (p > FSW && q > FSO && FW->Partner[p - 1] == q - 1))
            return;
        const std::int32_t known = FW->PartnerRun[p];
        const std::int32_t pairs = known < 0 ? -known : known;
        const std::int32_t limit = std::min(FEW - p, FEO - q);
        std::int32_t m = std::min(pairs, limit);
        if (m < FBest.Length && (m < pairs || known > 0))
            return; // ends before the best length
        if (m == pairs && known < 0) {
            const std::int32_t length = FBest.Length;
            if (m < length
                && (p + length > FEW || q + length > FEO || FW->Id[p + length - 1] != FO->Id[q + length - 1]))
                return; // differs within the best length
            m += Run(p + m, q + m);
        }
        if (m >= FBest.Length)
            Consider(m, p, q);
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
            if (q + length > FEO || FO->Id[q] != id || FW->Id[p + length - 1] != FO->Id[q + length - 1]
                || (p > FSW && q > FSO && FW->Id[p - 1] == FO->Id[q - 1]))
                continue;
            const std::int32_t m = Run(p, q);
            if (m >= length)
                Consider(m, p, q);
        }
    }

    // One candidate, measured directly.
    void WalkSingle(std::int32_t p, std::int32_t q)
    {
        const std::int32_t length = FBest.Length;
        if (length > 0 && (p + length > FEW || q + length > FEO || FW->Id[p + length - 1] != FO->Id[q + length - 1]))
            return;
        const std::int32_t m = Run(p, q);
        if (m >= length)
            Consider(m, p, q);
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
        const std::int32_t before = p > FSW ? FW->Id[p - 1] : -1;
        while (k >= lo && !FDone) {
            const std::int32_t top = FO->OccPos[k];
            if (before >= 0 && top > FSO && FO->Id[top - 1] == before) {
                // These occurrences all continue a diagonal from p - 1.
                const std::int32_t next = FO->OtherPredecessor[k];
                if (next < lo) {
                    if (FO->OccPos[lo] == FSO) // the range start has no predecessor inside
                        WalkSingle(p, FSO);
                    break;
                }
                k = next;
                continue;
            }
            if (top + 1 < FEO && FO->Id[top + 1] == id) {
                // Reached by a skip in the middle of a run of this line.
                WalkSingle(p, top);
                --k;
                continue;
            }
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
        if (ownRun >= length
            || (p + length <= FEW && q0 + length <= FEO && FW->Id[p + length - 1] == FO->Id[q0 + length - 1])) {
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
    const std::int32_t FIdCount;
    // Lines walked by Run() so far, and how many may be walked before the index is built.
    std::int64_t FWalked = 0;
    const std::int64_t FWalkBudget;
    std::unique_ptr<TCommonPrefixIndex> FIndex;
    std::int32_t FS1 = 0, FE1 = 0, FS2 = 0, FE2 = 0;
    bool FWalkLeft = false;
    const TSide* FW = nullptr;
    const TSide* FO = nullptr;
    std::int32_t FSW = 0, FEW = 0, FSO = 0, FEO = 0;
    TBlock FBest;
    bool FDone = false;
    std::int32_t FRunDiagonal = 0, FRunStart = 0, FRunEnd = 0;
};

// The marker that follows a line's text when lines are compared, per break kind.
const std::array<QString, 5>& BreakMarkers()
{
    static const std::array<QString, 5> markers = [] {
        std::array<QString, 5> m;
        for (std::size_t k = 0; k < m.size(); ++k)
            m[k] = TLine(QString(), static_cast<TLineBreak>(k)).GetTextIncludingLbType();
        return m;
    }();
    return markers;
}

// A line's comparison key as its two parts, text and break marker.
struct TKeyParts {
    QStringView Text;
    QStringView Marker;
};

// Empty lines that have a number (1, 2, ...) in `blankNumbers` take part as that number.
struct TBlankNumbers {
    const std::vector<std::int32_t>* Numbers = nullptr; // per line; null for none
    const std::vector<QString>* Texts = nullptr;        // the text of each number
};

// The lines of a TLines as the comparer reads them.
class TListKeys {
public:
    explicit TListKeys(const TLines& lines) : FLines(&lines), FMarkers(&BreakMarkers()) {}
    // The same lines with blank runs numbered.
    TListKeys WithBlanks(TBlankNumbers blanks) const
    {
        TListKeys keys = *this;
        keys.FBlanks = blanks;
        return keys;
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(FLines->GetCount()); }
    bool IsEmpty(qsizetype index) const { return FLines->GetLine(index)->Text().isEmpty(); }
    TKeyParts operator()(qsizetype index) const
    {
        const TLine& line = *FLines->GetLine(index);
        const QStringView marker = (*FMarkers)[static_cast<std::size_t>(line.LineBreak())];
        if (FBlanks.Numbers && line.Text().isEmpty()) {
            const std::int32_t number = (*FBlanks.Numbers)[static_cast<std::size_t>(index)];
            if (number > 0)
                return TKeyParts{ (*FBlanks.Texts)[static_cast<std::size_t>(number)], marker };
        }
        return TKeyParts{ line.Text(), marker };
    }

private:
    const TLines* FLines;
    const std::array<QString, 5>* FMarkers;
    TBlankNumbers FBlanks;
};

// The lines of a text cut into ranges as the comparer reads them.
class TRangeKeys {
public:
    explicit TRangeKeys(const TLineRanges& ranges) : FRanges(&ranges), FText(ranges.Text()), FMarkers(&BreakMarkers())
    {
    }
    // The same lines with blank runs numbered.
    TRangeKeys WithBlanks(TBlankNumbers blanks) const
    {
        TRangeKeys keys = *this;
        keys.FBlanks = blanks;
        return keys;
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(FRanges->Count()); }
    bool IsEmpty(qsizetype index) const { return (*FRanges)[index].Length == 0; }
    TKeyParts operator()(qsizetype index) const
    {
        const TLineRange& r = (*FRanges)[index];
        const QStringView marker = (*FMarkers)[static_cast<std::size_t>(r.Break)];
        if (FBlanks.Numbers && r.Length == 0) {
            const std::int32_t number = (*FBlanks.Numbers)[static_cast<std::size_t>(index)];
            if (number > 0)
                return TKeyParts{ (*FBlanks.Texts)[static_cast<std::size_t>(number)], marker };
        }
        return TKeyParts{ FText.sliced(r.Start, r.Length), marker };
    }

private:
    const TLineRanges* FRanges;
    QStringView FText;
    const std::array<QString, 5>* FMarkers;
    TBlankNumbers FBlanks;
};

QString KeyString(const TKeyParts& key)
{
    QString s;
    s.reserve(key.Text.size() + key.Marker.size());
    s.append(key.Text);
    s.append(key.Marker);
    return s;
}

// The hash of text + marker as one sequence of units, so that keys which
// EqualParts calls equal always hash alike.
std::uint64_t HashParts(const TKeyParts& key)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(key.Text.size() + key.Marker.size());
    const auto words = [&h](const char16_t* u, qsizetype n) {
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            std::uint64_t w;
            std::memcpy(&w, u + i, sizeof w);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        }
        return i;
    };
    const char16_t* text = key.Text.utf16();
    const qsizetype done = words(text, key.Text.size());
    // The text's last units and the marker go on as one sequence.
    char16_t rest[4 + 16];
    const qsizetype textRest = key.Text.size() - done;
    const qsizetype markerUnits = std::min<qsizetype>(key.Marker.size(), 16);
    std::memcpy(rest, text + done, static_cast<std::size_t>(textRest) * sizeof(char16_t));
    std::memcpy(rest + textRest, key.Marker.utf16(), static_cast<std::size_t>(markerUnits) * sizeof(char16_t));
    const qsizetype restUnits = textRest + markerUnits;
    qsizetype i = words(rest, restUnits);
    for (; i < restUnits; ++i)
        h = (h ^ rest[i]) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Whether text + marker of both keys are the same units (a text may end in
// what looks like a marker, so the parts are compared as one sequence).
bool EqualParts(const TKeyParts& a, const TKeyParts& b)
{
    if (a.Text.size() + a.Marker.size() != b.Text.size() + b.Marker.size())
        return false;
    if (a.Text.size() == b.Text.size())
        return a.Text == b.Text && a.Marker == b.Marker;
    const TKeyParts& shortText = a.Text.size() < b.Text.size() ? a : b;
    const TKeyParts& longText = a.Text.size() < b.Text.size() ? b : a;
    const qsizetype cut = shortText.Text.size();
    return longText.Text.first(cut) == shortText.Text
           && longText.Text.sliced(cut) == shortText.Marker.first(longText.Text.size() - cut)
           && shortText.Marker.sliced(longText.Text.size() - cut) == longText.Marker;
}

// Gives every line of both texts the id of its exact key (text and break
// marker), numbered from 0 in order of first appearance; returns the number of ids.
//
// The first text's classes are found in tables by hash. Large texts are
// shared out over the cores: their lines fall into shards by the top bits of
// their hash, and each shard has a table of its own, small enough to stay in
// the cache. A line of the second text is first tried against the line after
// the previous line's match, since compared texts mostly run in step; that
// reads both texts in order. Only the lines where that fails are looked up
// in the tables, and the few that are not found there get new classes on one
// thread at the end.
template <class TKeys>
std::int32_t AssignExactIds(const TKeys& keys1, const TKeys& keys2, std::vector<std::int32_t>& ids1,
                            std::vector<std::int32_t>& ids2)
{
    const std::size_t count1 = ids1.size(), count2 = ids2.size();
    const std::size_t total = count1 + count2;
    if (total == 0)
        return 0;
    // Hashing reads every character of both texts: large texts share it out.
    std::unique_ptr<std::uint64_t[]> hashes1(new std::uint64_t[count1]), hashes2(new std::uint64_t[count2]);
    const int shardBits = count1 >= 2 * kChunkLines ? 6 : 0;
    const std::size_t shards = std::size_t{ 1 } << shardBits;
    const auto shardOf = [shardBits](std::uint64_t h) {
        return shardBits == 0 ? std::size_t{ 0 } : static_cast<std::size_t>(h >> (64 - shardBits));
    };
    const std::size_t chunks1 = (count1 + kChunkLines - 1) / kChunkLines;
    // Per chunk of the first text's lines: how many of them fall into each shard.
    std::vector<std::uint32_t> counts(chunks1 * shards, 0);
    RunLargeWork(total, kChunkLines, [&](qsizetype chunk) {
        const std::size_t from = static_cast<std::size_t>(chunk) * kChunkLines;
        const std::size_t to = std::min(from + kChunkLines, total);
        for (std::size_t i = from; i < std::min(to, count1); ++i) {
            hashes1[i] = HashParts(keys1(static_cast<qsizetype>(i)));
            ++counts[(i / kChunkLines) * shards + shardOf(hashes1[i])];
        }
        for (std::size_t i = std::max(from, count1); i < to; ++i)
            hashes2[i - count1] = HashParts(keys2(static_cast<qsizetype>(i - count1)));
    });

    // The first text's lines of each shard in ascending order, shard after shard.
    std::vector<std::size_t> shardStart(shards + 1, 0);
    for (std::size_t c = 0; c < chunks1; ++c)
        for (std::size_t sh = 0; sh < shards; ++sh)
            shardStart[sh + 1] += counts[c * shards + sh];
    for (std::size_t sh = 0; sh < shards; ++sh)
        shardStart[sh + 1] += shardStart[sh];
    std::unique_ptr<std::uint32_t[]> order(new std::uint32_t[count1]);
    {
        std::vector<std::size_t> next(chunks1 * shards); // per chunk and shard: where its lines go
        for (std::size_t sh = 0; sh < shards; ++sh) {
            std::size_t at = shardStart[sh];
            for (std::size_t c = 0; c < chunks1; ++c) {
                next[c * shards + sh] = at;
                at += counts[c * shards + sh];
            }
        }
        RunLargeWork(count1, kChunkLines, [&](qsizetype chunk) {
            const std::size_t from = static_cast<std::size_t>(chunk) * kChunkLines;
            std::size_t* chunkNext = next.data() + static_cast<std::size_t>(chunk) * shards;
            for (std::size_t i = from; i < std::min(from + kChunkLines, count1); ++i)
                order[chunkNext[shardOf(hashes1[i])]++] = static_cast<std::uint32_t>(i);
        });
    }

    // Per shard: a table of the classes of its lines, numbered from 0 within
    // the shard, and each class's first line.
    struct TSlot {
        std::uint32_t Tag = 0;
        std::int32_t Id = -1;
    };
    struct TShard {
        std::vector<TSlot> Table;
        std::vector<std::uint32_t> FirstLine;
    };
    std::vector<TShard> tables(shards);
    const auto buildShard = [&](qsizetype shardIndex) {
        const std::size_t sh = static_cast<std::size_t>(shardIndex);
        const std::size_t first = shardStart[sh], last = shardStart[sh + 1];
        std::size_t capacity = 16;
        while (capacity < (last - first) + (last - first) / 2)
            capacity *= 2;
        TShard& shard = tables[sh];
        shard.Table.assign(capacity, TSlot{});
        constexpr std::size_t kAhead = 8; // table slots are fetched this many lines ahead
        for (std::size_t k = first; k < last; ++k) {
            if (k + kAhead < last)
                __builtin_prefetch(&shard.Table[static_cast<std::size_t>(hashes1[order[k + kAhead]]) & (capacity - 1)]);
            const std::uint32_t line = order[k];
            const std::uint64_t h = hashes1[line];
            const std::uint32_t tag = static_cast<std::uint32_t>(h >> 32);
            for (std::size_t slot = static_cast<std::size_t>(h) & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
                TSlot& entry = shard.Table[slot];
                if (entry.Id < 0) {
                    entry = TSlot{ tag, static_cast<std::int32_t>(shard.FirstLine.size()) };
                    order[k] = static_cast<std::uint32_t>(shard.FirstLine.size()); // now the line's class in the shard
                    shard.FirstLine.push_back(line);
                    break;
                }
                if (entry.Tag == tag
                    && EqualParts(keys1(shard.FirstLine[static_cast<std::size_t>(entry.Id)]), keys1(line))) {
                    order[k] = static_cast<std::uint32_t>(entry.Id);
                    break;
                }
            }
        }
    };
    if (shards == 1)
        buildShard(0);
    else
        ParallelFor(static_cast<qsizetype>(shards), buildShard);

    // The first text's classes numbered in order of first appearance.
    std::vector<std::size_t> shardClasses(shards + 1, 0);
    for (std::size_t sh = 0; sh < shards; ++sh)
        shardClasses[sh + 1] = shardClasses[sh] + tables[sh].FirstLine.size();
    std::vector<std::int32_t> number(shardClasses[shards], -1);
    {
        std::vector<std::size_t> next(shardStart.begin(), shardStart.end() - 1); // per shard: its next line in `order`
        std::int32_t idCount = 0;
        for (std::size_t i = 0; i < count1; ++i) {
            const std::size_t sh = shardOf(hashes1[i]);
            std::int32_t& id = number[shardClasses[sh] + order[next[sh]++]];
            if (id < 0)
                id = idCount++;
            ids1[i] = id;
        }
    }
    std::int32_t idCount = static_cast<std::int32_t>(number.size());

    // The second text: in step with the first where it can, else through the
    // tables; -1 for lines whose class the first text does not have.
    const auto findInFirst = [&](std::size_t j, std::int64_t& partner) {
        const std::uint64_t h = hashes2[j];
        const TKeyParts key = keys2(static_cast<qsizetype>(j));
        const std::size_t guess = static_cast<std::size_t>(partner + 1);
        if (partner >= 0 && guess < count1 && hashes1[guess] == h
            && EqualParts(keys1(static_cast<qsizetype>(guess)), key)) {
            partner = static_cast<std::int64_t>(guess);
            return ids1[guess];
        }
        const std::size_t sh = shardOf(h);
        const TShard& shard = tables[sh];
        const std::size_t mask = shard.Table.size() - 1;
        const std::uint32_t tag = static_cast<std::uint32_t>(h >> 32);
        for (std::size_t slot = static_cast<std::size_t>(h) & mask;; slot = (slot + 1) & mask) {
            const TSlot& entry = shard.Table[slot];
            if (entry.Id < 0)
                break;
            const std::uint32_t firstLine = shard.FirstLine[static_cast<std::size_t>(entry.Id)];
            if (entry.Tag == tag && hashes1[firstLine] == h && EqualParts(keys1(firstLine), key)) {
                partner = firstLine;
                return number[shardClasses[sh] + static_cast<std::size_t>(entry.Id)];
            }
        }
        partner = -1;
        return std::int32_t{ -1 };
    };
    RunLargeWork(count2, kChunkLines, [&](qsizetype chunk) {
        const std::size_t from = static_cast<std::size_t>(chunk) * kChunkLines;
        std::int64_t partner = -1;
        for (std::size_t j = from; j < std::min(from + kChunkLines, count2); ++j)
            ids2[j] = findInFirst(j, partner);
    });

    // Classes of the second text alone, in order of first appearance.
    std::size_t missing = 0;
    for (std::int32_t id : ids2)
        missing += id < 0;
    if (missing > 0) {
        std::size_t capacity = 16;
        while (capacity < missing + missing / 2)
            capacity *= 2;
        std::vector<TSlot> table(capacity);
        std::vector<std::uint32_t> firstLine;
        const std::int32_t firstNew = idCount;
        for (std::size_t j = 0; j < count2; ++j) {
            if (ids2[j] >= 0)
                continue;
            const std::uint64_t h = hashes2[j];
            const std::uint32_t tag = static_cast<std::uint32_t>(h >> 32);
            for (std::size_t slot = static_cast<std::size_t>(h) & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
                TSlot& entry = table[slot];
                if (entry.Id < 0) {
                    entry = TSlot{ tag, idCount };
                    firstLine.push_back(static_cast<std::uint32_t>(j));
                    ids2[j] = idCount++;
                    break;
                }
                if (entry.Tag == tag
                    && EqualParts(keys2(firstLine[static_cast<std::size_t>(entry.Id - firstNew)]),
                                  keys2(static_cast<qsizetype>(j)))) {
                    ids2[j] = entry.Id;
                    break;
                }
            }
        }
    }
    return idCount;
}

// Gives every line of both texts the id of its equality class under `keying`
// (see TCustomTextComparer::TKeying); returns the number of ids.
template <class TKeys, class TKeying>
std::int32_t AssignIds(const TKeys& keys1, const TKeys& keys2, const TKeying& keying, std::vector<std::int32_t>& ids1,
                       std::vector<std::int32_t>& ids2)
{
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
        for (std::size_t i = 0; i < ids1.size(); ++i)
            ids1[i] = idOf(KeyString(keys1(static_cast<qsizetype>(i))));
        for (std::size_t i = 0; i < ids2.size(); ++i)
            ids2[i] = idOf(KeyString(keys2(static_cast<qsizetype>(i))));
    } else {
        idCount = AssignExactIds(keys1, keys2, ids1, ids2);
    }
    return idCount;
}

// The differences of two texts given as line ids, passed to `add` in text order.
template <class TAdd>
void FindDifferences(std::vector<std::int32_t>&& ids1, std::vector<std::int32_t>&& ids2, std::int32_t idCount,
                     int heuristic, std::int64_t walkBudget, TAdd&& add)
{
    TSide left, right;
    left.Count = static_cast<std::int32_t>(ids1.size());
    right.Count = static_cast<std::int32_t>(ids2.size());
    left.Id = std::move(ids1);
    right.Id = std::move(ids2);
    // The two sides' indexes are independent of each other: on large texts
    // each side is built on a thread of its own.
    const std::size_t lines = static_cast<std::size_t>(left.Count) + static_cast<std::size_t>(right.Count);
    const auto bothSides = [&](const std::function<void(TSide&, TSide&)>& build) {
        if (lines < 2 * kChunkLines) {
            build(left, right);
            build(right, left);
            return;
        }
        ParallelFor(2, [&](qsizetype side) { side == 0 ? build(left, right) : build(right, left); });
    };
    std::vector<TFill> fills;
    left.Allocate(idCount, fills);
    right.Allocate(idCount, fills);
    FillAll(fills);
    bothSides([idCount](TSide& side, TSide&) { side.Build(idCount); });
    bothSides([](TSide& side, TSide& other) { side.BuildPartners(other); });

    // Split at the longest block, the part before it first; an explicit stack
    // of the parts after each block keeps deep splits off the call stack.
    struct TTask {
        std::int32_t S1, E1, S2, E2;
    };
    TBlockSearch search(left, right, idCount, heuristic, walkBudget);
    std::vector<TTask> pending{ TTask{ 0, left.Count, 0, right.Count } };
    while (!pending.empty()) {
        TTask task = pending.back();
        pending.pop_back();
        for (;;) {
            if (task.S1 < task.E1 && task.S2 < task.E2) {
                const TBlock block = search.Find(task.S1, task.E1, task.S2, task.E2);
                if (block.Length > 0) {
                    pending.push_back(TTask{ block.Left + block.Length, task.E1, block.Right + block.Length, task.E2 });
                    task.E1 = block.Left;
                    task.E2 = block.Right;
                    continue;
                }
            }
            if (task.S1 != task.E1 || task.S2 != task.E2)
                add(TDifference{ { task.S1, task.E1 }, { task.S2, task.E2 } });
            break;
        }
    }
}

// Per line: its number within a run of empty lines that a non-empty line
// follows (1, 2, ...), else 0; `maxNumber` becomes the largest number.
template <class TKeys>
std::vector<std::int32_t> BlankRunNumbers(const TKeys& keys, std::int32_t& maxNumber)
{
    const qsizetype count = keys.Count();
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(count), 0);
    maxNumber = 0;
    qsizetype runStart = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (keys.IsEmpty(i)) {
            if (runStart < 0)
                runStart = i;
            continue;
        }
        if (runStart >= 0) {
            for (qsizetype k = runStart; k < i; ++k)
                numbers[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(k - runStart + 1);
            maxNumber = std::max(maxNumber, static_cast<std::int32_t>(i - runStart));
        }
        runStart = -1;
    }
    return numbers;
}

// Ids of both texts' lines under `keying`, blank runs numbered when asked, then
// their differences passed to `add`.
template <class TKeys, class TKeying, class TAdd>
void CompareKeys(TKeys keys1, TKeys keys2, const TKeying& keying, bool numberBlankRuns, int heuristic,
                 std::int64_t walkBudget, TAdd&& add)
{
    std::vector<std::int32_t> blanks1, blanks2;
    std::vector<QString> numberTexts;
    if (numberBlankRuns) {
        std::int32_t max1 = 0, max2 = 0;
        blanks1 = BlankRunNumbers(keys1, max1);
        blanks2 = BlankRunNumbers(keys2, max2);
        const std::int32_t max = std::max(max1, max2);
        numberTexts.reserve(static_cast<std::size_t>(max) + 1);
        for (std::int32_t n = 0; n <= max; ++n)
            numberTexts.push_back(QString::number(n));
        keys1 = keys1.WithBlanks(TBlankNumbers{ &blanks1, &numberTexts });
        keys2 = keys2.WithBlanks(TBlankNumbers{ &blanks2, &numberTexts });
    }
    std::vector<std::int32_t> ids1(static_cast<std::size_t>(keys1.Count())),
        ids2(static_cast<std::size_t>(keys2.Count()));
    const std::int32_t idCount = AssignIds(keys1, keys2, keying, ids1, ids2);
    FindDifferences(std::move(ids1), std::move(ids2), idCount, heuristic, walkBudget, add);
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
    FLeftLineCount = FRightLineCount = 0;
}

TDifference TCustomTextComparer::GetDifference(int index) const
{
    if (index < 0 || index >= Count())
        throw ETextComparerError("Invalid item index");
    return FDiffs[static_cast<std::size_t>(index)];
}

void TCustomTextComparer::AddDifference(const TDifference& difference)
{
    // The capacity is counted in steps of 32 entries; the array itself grows
    // geometrically, so that a million differences cost no quadratic copying.
    if (Count() == FAlloc)
        FAlloc += 32;
    FDiffs.push_back(difference);
}

TCustomTextComparer::TKeying TCustomTextComparer::HookKeying() const
{
    TKeying keying;
    if (FOnHash && FOnCompare) {
        keying.Hash = FOnHash;
        keying.Equal = FOnCompare;
    }
    return keying;
}

void TCustomTextComparer::Compare(const TLines& list1, const TLines& list2)
{
    CompareWith(list1, list2, HookKeying());
}

void TCustomTextComparer::CompareTexts(QStringView text1, QStringView text2)
{
    CompareTextsWith(text1, text2, HookKeying());
}

void TCustomTextComparer::CompareWith(const TLines& list1, const TLines& list2, const TKeying& keying)
{
    Clear();
    FLeftLineCount = static_cast<std::int32_t>(list1.GetCount());
    FRightLineCount = static_cast<std::int32_t>(list2.GetCount());
    CompareKeys(TListKeys(list1), TListKeys(list2), keying, FNumberBlankRuns, FHeuristic, FRunIndexBudget,
                [this](const TDifference& d) { AddDifference(d); });
}

void TCustomTextComparer::CompareTextsWith(QStringView text1, QStringView text2, const TKeying& keying)
{
    Clear();
    // Each cut spreads over the cores; cutting both at once keeps them busy
    // while one text's last pieces finish.
    TLineRanges ranges1, ranges2;
    if (text1.size() + text2.size() < qsizetype{ 1 } << 20) {
        ranges1 = TLineRanges(text1);
        ranges2 = TLineRanges(text2);
    } else {
        ParallelFor(2, [&](qsizetype side) {
            if (side == 0)
                ranges1 = TLineRanges(text1);
            else
                ranges2 = TLineRanges(text2);
        });
    }
    FLeftLineCount = static_cast<std::int32_t>(ranges1.Count());
    FRightLineCount = static_cast<std::int32_t>(ranges2.Count());
    CompareKeys(TRangeKeys(ranges1), TRangeKeys(ranges2), keying, FNumberBlankRuns, FHeuristic, FRunIndexBudget,
                [this](const TDifference& d) { AddDifference(d); });
}

void TStandardTextComparer::Compare(const TLines& list1, const TLines& list2)
{
    CompareWith(list1, list2, TKeying{});
}

void TStandardTextComparer::CompareTexts(QStringView text1, QStringView text2)
{
    CompareTextsWith(text1, text2, TKeying{});
}

} // namespace pyrax
