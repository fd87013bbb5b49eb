#include "runtime/text/diff.h"

#include "runtime/text/commonprefix.h"
#include "runtime/text/lines.h"
#include "runtime/text/stringutils.h"
#include "runtime/system/parallel.h"

#include <QtCore/QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <climits>
#include <cstdlib>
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

// One text reduced to the ids of its lines, with the indexes the search needs.
struct TSide {
    std::int32_t Count = 0;
    std::vector<std::int32_t> Id;       // id of each line
    std::vector<std::int32_t> RunFwd;   // length of the run of equal ids starting at i
    std::vector<std::int32_t> RunBack;  // length of the run of equal ids ending at i
    // Per period P from 2 to kMaxPeriod: the length of the stretch from i in
    // which every line equals the line P before it (the first P lines free).
    std::array<std::vector<std::int32_t>, kMaxPeriod + 1> PeriodRun;
    std::vector<std::int32_t> OccStart; // per id: first entry of its lines in OccPos
    std::vector<std::int32_t> OccPos;   // line indexes grouped by id, ascending
    // Per entry of OccPos: the nearest earlier entry of the same id whose
    // line follows a different line (OccStart[id] - 1 when there is none).
    std::vector<std::int32_t> OtherPredecessor;
    std::vector<std::int32_t> NextRare; // first j >= i whose id is rare in the other text
    // For a line whose id occurs once in the other text: that line's index;
    // kNoPartner when it does not occur there, kManyPartners when more often.
    std::vector<std::int32_t> Partner;
    // For a line with a partner: how many lines from it on pair with the lines
    // from its partner on, partner after partner (at least 1). Negative (the
    // count negated) when the pair after them may still be equal; otherwise
    // the run of equal pairs from the line ends exactly there.
    std::vector<std::int32_t> PartnerRun;
    // An upper bound of the longest run of equal pairs from line i with any
    // line of the other text (0 when line i does not occur there).
    std::vector<std::int32_t> Reach;
    // A segment tree over the lines: per node the largest Reach, and the
    // smallest distance |i - Partner[i]| (0 for lines with several partners)
    // among its lines that occur in the other text.
    std::int32_t TreeSize = 1;
    std::vector<std::int32_t> TreeReach;
    std::vector<std::int32_t> TreeDistance;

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
        for (std::int32_t period = 2; period <= kMaxPeriod; ++period) {
            std::vector<std::int32_t>& run = PeriodRun[static_cast<std::size_t>(period)];
            run.assign(Count, 0);
            std::int32_t repeats = 0; // lines from i on that equal the line `period` after them
            for (std::int32_t i = Count - 1; i >= 0; --i) {
                repeats = i + period < Count && Id[i + period] == Id[i] ? repeats + 1 : 0;
                run[i] = std::min(repeats + period, Count - i);
            }
        }
        OccStart.assign(static_cast<std::size_t>(idCount) + 1, 0);
        for (std::int32_t id : Id)
            ++OccStart[id + 1];
        for (std::int32_t k = 0; k < idCount; ++k)
            OccStart[k + 1] += OccStart[k];
        OccPos.resize(Count);
        std::vector<std::int32_t> fill(OccStart.begin(), OccStart.end() - 1);
        for (std::int32_t i = 0; i < Count; ++i)
            OccPos[fill[Id[i]]++] = i;
        OtherPredecessor.resize(Count);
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
        NextRare.resize(Count);
        Partner.resize(Count);
        PartnerRun.assign(Count, 0);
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
        Reach.assign(static_cast<std::size_t>(Count) + 1, 0);
        for (std::int32_t i = Count - 1; i >= 0; --i) {
            if (Partner[i] == kManyPartners) {
                Reach[i] = 1 + Reach[i + 1];
            } else if (Partner[i] >= 0) {
                const std::int32_t known = PartnerRun[i];
                Reach[i] = known > 0 ? known : -known + Reach[i - known];
            }
        }
        while (TreeSize < Count)
            TreeSize *= 2;
        TreeReach.assign(2 * static_cast<std::size_t>(TreeSize), 0);
        TreeDistance.assign(2 * static_cast<std::size_t>(TreeSize), INT32_MAX);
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

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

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
        : FLeft(left), FRight(right), FHeuristic(heuristic), FIdCount(idCount),
          FWalkBudget(walkBudget >= 0 ? walkBudget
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
        return Abs64(std::int64_t(FBest.Left - FS1) - (FBest.Right - FS2)) +
               Abs64(std::int64_t(FE1 - FBest.Left) - (FE2 - FBest.Right));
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
        if (m > FBest.Length ||
            (m == FBest.Length && 2 * Abs64(std::int64_t(p1) - p2) < TieLimit())) {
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
        const std::int32_t n = std::min(FIndex ? (FWalkLeft ? FIndex->Length(p, q) : FIndex->Length(q, p))
                                               : WalkPairs(p, q, limit),
                                        limit);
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
            if (m < length && (p + length > FEW || q + length > FEO ||
                               FW->Id[p + length - 1] != FO->Id[q + length - 1]))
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
            if (q + length > FEO || FO->Id[q] != id ||
                FW->Id[p + length - 1] != FO->Id[q + length - 1] ||
                (p > FSW && q > FSO && FW->Id[p - 1] == FO->Id[q - 1]))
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
        if (length > 0 && (p + length > FEW || q + length > FEO ||
                           FW->Id[p + length - 1] != FO->Id[q + length - 1]))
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

bool IsCompareSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0 || u == 9 || u == 10 || u == 13 || u == 32;
}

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

TKeyParts KeyParts(const TLine& line)
{
    return TKeyParts{ line.Text(), BreakMarkers()[static_cast<std::size_t>(line.LineBreak())] };
}

std::uint64_t HashParts(const TKeyParts& key)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(key.Text.size() + key.Marker.size());
    for (QStringView part : { key.Text, key.Marker }) {
        const char16_t* u = part.utf16();
        const qsizetype n = part.size();
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            std::uint64_t w;
            std::memcpy(&w, u + i, sizeof w);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        }
        for (; i < n; ++i)
            h = (h ^ u[i]) * 0xC4CEB9FE1A85EC53ull;
    }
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
    return longText.Text.first(cut) == shortText.Text &&
           longText.Text.sliced(cut) == shortText.Marker.first(longText.Text.size() - cut) &&
           shortText.Marker.sliced(longText.Text.size() - cut) == longText.Marker;
}

// Gives every line of both texts the id of its exact key (text and break
// marker), numbered from 0 in order of first appearance; returns the number of ids.
std::int32_t AssignExactIds(const TLines& list1, const TLines& list2, std::vector<std::int32_t>& ids1,
                            std::vector<std::int32_t>& ids2)
{
    const std::size_t total = ids1.size() + ids2.size();
    std::size_t capacity = 16;
    while (capacity < total + total / 2)
        capacity *= 2;
    struct TSlot {
        std::uint32_t Tag = 0;
        std::int32_t Id = -1;
    };
    std::vector<TSlot> table(capacity);
    std::vector<TKeyParts> samples;
    // Hashing reads every character of both texts: large texts share it out.
    std::vector<std::uint64_t> hashes1(ids1.size()), hashes2(ids2.size());
    RunLargeWork(total, kChunkLines, [&](qsizetype chunk) {
        const std::size_t from = static_cast<std::size_t>(chunk) * kChunkLines;
        for (std::size_t i = from; i < std::min(from + kChunkLines, total); ++i) {
            if (i < ids1.size())
                hashes1[i] = HashParts(KeyParts(*list1.GetLine(static_cast<qsizetype>(i))));
            else
                hashes2[i - ids1.size()] = HashParts(KeyParts(*list2.GetLine(static_cast<qsizetype>(i - ids1.size()))));
        }
    });
    std::int32_t idCount = 0;
    auto assign = [&](const TLines& list, std::vector<std::int32_t>& ids, const std::vector<std::uint64_t>& hashes) {
        const std::size_t count = ids.size();
        constexpr std::size_t kAhead = 16; // table slots are fetched this many lines ahead
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count)
                __builtin_prefetch(&table[static_cast<std::size_t>(hashes[i + kAhead]) & (capacity - 1)]);
            const TKeyParts key = KeyParts(*list.GetLine(static_cast<qsizetype>(i)));
            const std::uint64_t h = hashes[i];
            const std::uint32_t tag = static_cast<std::uint32_t>(h >> 32);
            std::size_t slot = static_cast<std::size_t>(h) & (capacity - 1);
            for (;; slot = (slot + 1) & (capacity - 1)) {
                TSlot& entry = table[slot];
                if (entry.Id < 0) {
                    entry = TSlot{ tag, idCount };
                    samples.push_back(key);
                    ids[i] = idCount++;
                    break;
                }
                if (entry.Tag == tag && EqualParts(samples[static_cast<std::size_t>(entry.Id)], key)) {
                    ids[i] = entry.Id;
                    break;
                }
            }
        }
    };
    assign(list1, ids1, hashes1);
    assign(list2, ids2, hashes2);
    return idCount;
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
    // The capacity is counted in steps of 32 entries; the array itself grows
    // geometrically, so that a million differences cost no quadratic copying.
    if (Count() == FAlloc)
        FAlloc += 32;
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
    } else if (keying.Normalize) {
        QHash<QString, std::int32_t> ids;
        ids.reserve(left.Count + right.Count);
        auto idOf = [&](const QString& key) {
            const QString normal = keying.Normalize(key);
            auto it = ids.constFind(normal);
            if (it != ids.constEnd())
                return it.value();
            ids.insert(normal, idCount);
            return idCount++;
        };
        for (std::int32_t i = 0; i < left.Count; ++i)
            left.Id[i] = idOf(LineKey(list1, i));
        for (std::int32_t i = 0; i < right.Count; ++i)
            right.Id[i] = idOf(LineKey(list2, i));
    } else {
        idCount = AssignExactIds(list1, list2, left.Id, right.Id);
    }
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
    bothSides([idCount](TSide& side, TSide&) { side.Build(idCount); });
    bothSides([](TSide& side, TSide& other) { side.BuildPartners(other); });

    // Split at the longest block, the part before it first; an explicit stack
    // of the parts after each block keeps deep splits off the call stack.
    struct TTask {
        std::int32_t S1, E1, S2, E2;
    };
    TBlockSearch search(left, right, idCount, FHeuristic, FRunIndexBudget);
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
