#include "runtime/text/findunits.h"

#include "runtime/text/stringutils.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pyrax {
namespace {

// The answer of a search that needs no look at the text: an empty term is
// found at `from`, nothing beyond the text's end or where the term no longer
// fits; none when the text must be searched. A negative `from` becomes 0.
std::optional<qsizetype> AnswerWithoutSearch(qsizetype size, qsizetype termSize, qsizetype& from)
{
    if (from < 0)
        from = 0;
    if (from > size)
        return -1;
    if (termSize == 0)
        return from;
    if (termSize > size - from)
        return -1;
    return std::nullopt;
}

} // namespace

qsizetype FindUnits(QStringView text, QStringView term, qsizetype from)
{
    const qsizetype size = text.size();
    const qsizetype m = term.size();
    if (const std::optional<qsizetype> answer = AnswerWithoutSearch(size, m, from))
        return *answer;
    if (m == 1)
        return text.indexOf(term.front(), from); // Qt's single-unit search is vectorized

    const char16_t* const s = text.utf16();
    const char16_t* const t = term.utf16();
    const char16_t first = t[0];
    const char16_t last = t[m - 1];
    // The middle of the term, compared once both ends agree.
    const auto matchesAt = [&](qsizetype i) {
        return m <= 2 || std::memcmp(s + i + 1, t + 1, static_cast<std::size_t>(m - 2) * sizeof(char16_t)) == 0;
    };
    const qsizetype lastStart = size - m; // the last position where the term fits
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i firstUnits = _mm_set1_epi16(static_cast<short>(first));
    const __m128i lastUnits = _mm_set1_epi16(static_cast<short>(last));
    // Eight start positions at a time: the block of first units and the
    // block of last units both lie inside the text while i + 7 <= lastStart.
    for (; i + 7 <= lastStart; i += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + m - 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi16(heads, firstUnits), _mm_cmpeq_epi16(tails, lastUnits));
        // Two mask bits per unit; the lower one of each pair marks it.
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(both)) & 0x5555u;
        while (mask != 0) {
            const qsizetype at = i + (__builtin_ctz(mask) >> 1);
            if (matchesAt(at))
                return at;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (s[i] == first && s[i + m - 1] == last && matchesAt(i))
            return i;
    }
    return -1;
}

namespace {

// Every unit's upper case, made once.
const std::vector<char16_t>& UpperUnits()
{
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> units(0x10000);
        for (unsigned unit = 0; unit < 0x10000; ++unit)
            units[unit] = UpCaseUnit(static_cast<char16_t>(unit));
        return units;
    }();
    return table;
}

// The units whose upper case is `upper`, `upper` itself first when it maps
// to itself; false when there are more than fit.
template <std::size_t N>
bool FillVariants(char16_t upper, std::array<char16_t, N>& variants)
{
    const std::vector<char16_t>& table = UpperUnits();
    std::size_t count = 0;
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        if (table[unit] != upper)
            continue;
        if (count == N)
            return false;
        variants[count++] = static_cast<char16_t>(unit);
    }
    // An upper-cased term holds only upper cases, but a unit nothing maps to
    // (never in an upper-cased term) still finds nothing.
    if (count == 0)
        variants[count++] = 0xFFFF;
    for (std::size_t i = count; i < N; ++i)
        variants[i] = variants[0];
    return true;
}

} // namespace

TFindUnitsIgnoringCase::TFindUnitsIgnoringCase(QStringView upperTerm) : FTerm(upperTerm.toString())
{
    if (FTerm.isEmpty())
        return;
    FFewVariants = FillVariants(FTerm.front().unicode(), FFirst) && FillVariants(FTerm.back().unicode(), FLast);
}

namespace {

#if defined(__SSE2__)
// The term's end units' variants, eight copies each, and the candidates of
// eight starts at a time: two mask bits per start, the lower one set where
// both the first and the last unit are a variant.
template <std::size_t N>
struct TCandidates {
    TCandidates(const std::array<char16_t, N>& first, const std::array<char16_t, N>& last)
    {
        for (std::size_t v = 0; v < N; ++v) {
            First[v] = _mm_set1_epi16(static_cast<short>(first[v]));
            Last[v] = _mm_set1_epi16(static_cast<short>(last[v]));
        }
    }
    unsigned At(const char16_t* s, qsizetype i, qsizetype m) const
    {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + m - 1));
        __m128i head = _mm_cmpeq_epi16(heads, First[0]);
        __m128i tail = _mm_cmpeq_epi16(tails, Last[0]);
        for (std::size_t v = 1; v < N; ++v) {
            head = _mm_or_si128(head, _mm_cmpeq_epi16(heads, First[v]));
            tail = _mm_or_si128(tail, _mm_cmpeq_epi16(tails, Last[v]));
        }
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(head, tail))) & 0x5555u;
    }
    __m128i First[N]; // one per variant
    __m128i Last[N];
};
#endif

// Whether the text's units from `s` upper-case to the `m` units of `t`.
bool MatchesUpperCased(const char16_t* s, const char16_t* t, qsizetype m, const char16_t* upper)
{
    for (qsizetype k = 0; k < m; ++k) {
        if (upper[s[k]] != t[k])
            return false;
    }
    return true;
}

// The candidates of a block of eight starts from `i`, without those before `next`.
unsigned DropBefore(unsigned mask, qsizetype i, qsizetype next)
{
    const qsizetype skip = next - i;
    if (skip <= 0)
        return mask;
    return skip >= 8 ? 0u : mask & ~((1u << (2 * skip)) - 1u);
}

} // namespace

qsizetype TFindUnitsIgnoringCase::FindIn(QStringView text, qsizetype from) const
{
    const qsizetype size = text.size();
    const qsizetype m = FTerm.size();
    if (const std::optional<qsizetype> answer = AnswerWithoutSearch(size, m, from))
        return *answer;
    const char16_t* const s = text.utf16();
    const char16_t* const t = QStringView(FTerm).utf16();
    const char16_t* const upper = UpperUnits().data();
    const qsizetype lastStart = size - m;
    qsizetype i = from;
#if defined(__SSE2__)
    if (FFewVariants) {
        const TCandidates<kVariants> candidates(FFirst, FLast);
        for (; i + 7 <= lastStart; i += 8) {
            for (unsigned mask = candidates.At(s, i, m); mask != 0; mask &= mask - 1) {
                const qsizetype at = i + (__builtin_ctz(mask) >> 1);
                if (MatchesUpperCased(s + at, t, m, upper))
                    return at;
            }
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (upper[s[i]] == t[0] && upper[s[i + m - 1]] == t[m - 1] && MatchesUpperCased(s + i, t, m, upper))
            return i;
    }
    return -1;
}

TFindUnitsIgnoringCase::TCount TFindUnitsIgnoringCase::CountIn(QStringView text, qsizetype from, qsizetype startLimit,
                                                               qsizetype maxHits,
                                                               const std::function<void(qsizetype)>& onHit) const
{
    TCount count;
    from = std::max<qsizetype>(from, 0);
    const qsizetype m = FTerm.size();
    startLimit = std::min(startLimit, text.size());
    count.Position = std::max(from, startLimit);
    if (m == 0 || maxHits <= 0 || from >= startLimit || m > text.size() - from) {
        if (maxHits <= 0)
            count.Position = from;
        return count;
    }
    const char16_t* const s = text.utf16();
    const char16_t* const t = QStringView(FTerm).utf16();
    const char16_t* const upper = UpperUnits().data();
    // The last start that fits the text and counts.
    const qsizetype lastStart = std::min(text.size() - m, startLimit - 1);
    qsizetype next = from; // where the search goes on: behind the last hit
    const auto take = [&](qsizetype at) {
        onHit(at);
        ++count.Hits;
        next = at + m;
        return count.Hits < maxHits;
    };
    qsizetype i = from;
#if defined(__SSE2__)
    if (FFewVariants) {
        const TCandidates<kVariants> candidates(FFirst, FLast);
        for (; i + 7 <= lastStart; i += 8) {
            for (unsigned mask = DropBefore(candidates.At(s, i, m), i, next); mask != 0;) {
                const qsizetype at = i + (__builtin_ctz(mask) >> 1);
                if (MatchesUpperCased(s + at, t, m, upper)) {
                    if (!take(at)) {
                        count.Position = next;
                        return count;
                    }
                    mask = DropBefore(mask, i, next);
                } else {
                    mask &= mask - 1;
                }
            }
        }
    }
#endif
    for (i = std::max(i, next); i <= lastStart;) {
        if (upper[s[i]] == t[0] && upper[s[i + m - 1]] == t[m - 1] && MatchesUpperCased(s + i, t, m, upper)) {
            if (!take(i)) {
                count.Position = next;
                return count;
            }
            i = next;
        } else {
            ++i;
        }
    }
    count.Position = std::max(next, startLimit);
    return count;
}

} // namespace pyrax
