#include "runtime/text/findunits.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pyrax {

qsizetype FindUnits(QStringView text, QStringView term, qsizetype from)
{
    if (from < 0)
        from = 0;
    const qsizetype size = text.size();
    const qsizetype m = term.size();
    if (from > size)
        return -1;
    if (m == 0)
        return from;
    if (m > size - from)
        return -1;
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

} // namespace pyrax
