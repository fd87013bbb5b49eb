/*
 * Searches raw bytes for an ASCII term and for line ends without decoding them. Where SSE2 is
 * available it works in blocks of sixteen or sixty-four bytes, and a byte-wise loop handles the
 * rest. TByteTerm stores the term once in folded form with a per-byte OR mask, so a case-blind
 * compare costs one OR and one compare per byte. FindIn filters places by their first and last
 * bytes and confirms them with MatchesAt. The line routines all follow the CR LF, CR, LF rule.
 */
#include "engine/sources/searchbytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>

namespace pyrax {

namespace {

bool IsAsciiLetter(unsigned char c)
{
    // Setting bit 20 hex lands in 'a'..'z' exactly for ASCII letters of either case; '@' (40 hex)
    // becomes '`' (60 hex), which lies outside that range.
    const unsigned char lower = c | 0x20;
    return lower >= 'a' && lower <= 'z';
}

const unsigned char* Data(QByteArrayView bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

} // namespace

// --- TByteTerm ---------------------------------------------------------------

TByteTerm::TByteTerm(QByteArrayView term, bool ignoreCase) : FLower(term.toByteArray()), FFold(term.size(), '\0')
{
    // Without ignoreCase, FFold stays all zero, so the OR in MatchesAt changes nothing and the
    // compare is exact.
    if (!ignoreCase)
        return;
    for (qsizetype i = 0; i < FLower.size(); ++i) {
        const auto c = static_cast<unsigned char>(FLower[i]);
        if (IsAsciiLetter(c)) {
            FLower[i] = static_cast<char>(c | 0x20);
            // For example, term 'S' stores 73 hex with mask 20 hex, and text 53 hex ORed with 20
            // hex gives 73 hex, a match.
            FFold[i] = 0x20;
        }
    }
}

bool TByteTerm::MatchesAt(const unsigned char* at) const
{
    const auto* lower = reinterpret_cast<const unsigned char*>(FLower.constData());
    const auto* fold = reinterpret_cast<const unsigned char*>(FFold.constData());
    for (qsizetype i = 0; i < FLower.size(); ++i) {
        // The caller must make sure Size() bytes can be read from at.
        if ((at[i] | fold[i]) != lower[i])
            return false;
    }
    return true;
}

qsizetype TByteTerm::FindIn(QByteArrayView bytes, qsizetype from) const
{
    const qsizetype m = FLower.size();
    const qsizetype n = bytes.size();
    // An empty term, a negative from or fewer than m bytes left gives -1; this also keeps every
    // read of p + i + m - 1 inside the view.
    if (m == 0 || from < 0 || n - from < m)
        return -1;
    const unsigned char* p = Data(bytes);
    const auto first = static_cast<unsigned char>(FLower[0]);
    const auto last = static_cast<unsigned char>(FLower[m - 1]);
    const auto firstFold = static_cast<unsigned char>(FFold[0]);
    const auto lastFold = static_cast<unsigned char>(FFold[m - 1]);
    qsizetype i = from;
#if defined(__SSE2__)
    // Sixteen places at a time: the places whose first and last bytes fit the
    // term's are compared in full.
    const __m128i firstV = _mm_set1_epi8(static_cast<char>(first));
    const __m128i lastV = _mm_set1_epi8(static_cast<char>(last));
    const __m128i firstFoldV = _mm_set1_epi8(static_cast<char>(firstFold));
    const __m128i lastFoldV = _mm_set1_epi8(static_cast<char>(lastFold));
    // This bound keeps the load at i + m - 1 inside the view. With n = 40 and m = 5, blocks run at
    // i = 0 and 16 (16 + 4 + 16 = 36), and i = 32 is left to the byte loop.
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
        // Lane k is all ones when place i + k has the term's folded first byte and place i + k + m
        // - 1 its folded last byte.
        const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstFoldV), firstV),
                                          _mm_cmpeq_epi8(_mm_or_si128(b, lastFoldV), lastV));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        // Candidates are tried from the lowest bit, so the first full match found is the earliest
        // one; mask &= mask - 1 clears the bit just tried.
        while (mask != 0) {
            const qsizetype at = i + __builtin_ctz(mask);
            if (MatchesAt(p + at))
                return at;
            mask &= mask - 1;
        }
    }
#endif
    // Continues from wherever the block loop stopped, checking the remaining places one at a time
    // with the same test.
    for (; i + m <= n; ++i) {
        if ((p[i] | firstFold) == first && (p[i + m - 1] | lastFold) == last && MatchesAt(p + i))
            return i;
    }
    return -1;
}

// --- Lines -------------------------------------------------------------------

qsizetype FindLineBreakByte(QByteArrayView bytes, qsizetype from)
{
    const unsigned char* p = Data(bytes);
    const qsizetype n = bytes.size();
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // The lowest set mask bit marks the first CR or LF in the block.
    for (; from + 16 <= n; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask != 0)
            return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; from < n; ++from) {
        if (p[from] == '\r' || p[from] == '\n')
            return from;
    }
    return n;
}

qsizetype FindLineStartByte(QByteArrayView bytes, qsizetype at, qsizetype floor)
{
    const unsigned char* p = Data(bytes);
    // Only bytes before at are checked, so at itself may be a line end. In "ab\ncd\r\nef", at 8
    // moves back to 7 and stops behind the LF at 6.
    while (at > floor && p[at - 1] != '\n' && p[at - 1] != '\r')
        --at;
    return at;
}

qsizetype SkipLineBreakByte(QByteArrayView bytes, qsizetype lineEnd)
{
    // A lineEnd of bytes.size(), which FindLineBreakByte returns when it finds none, stays at the
    // size.
    if (lineEnd >= bytes.size())
        return bytes.size();
    if (bytes[lineEnd] == '\r' && lineEnd + 1 < bytes.size() && bytes[lineEnd + 1] == '\n')
        return lineEnd + 2;
    return lineEnd + 1;
}

qsizetype CountLineBreakBytes(QByteArrayView bytes, qsizetype from, qsizetype to)
{
    const unsigned char* p = Data(bytes);
    const qsizetype n = bytes.size();
    qsizetype count = 0;
    qsizetype i = from;
#if defined(__SSE2__)
    // Each LF, each CR, less each CR directly before an LF (the byte after
    // the block is read too, so the block must not reach the end). A lane
    // that counts is -1: subtracting the masks counts in bytes, which are
    // summed before they could overflow.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Each block also reads one byte beyond its sixteen, so it needs i + 16 < n as well as i + 16
    // <= to.
    while (i + 16 <= to && i + 16 < n) {
        __m128i lanes = _mm_setzero_si128();
        // Each lane rises by one per counted byte, so at most 127 rounds keep every lane at 127 or
        // below, well before it could wrap.
        for (int round = 0; round < 127 && i + 16 <= to && i + 16 < n; ++round, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const __m128i isCr = _mm_cmpeq_epi8(v, cr);
            const __m128i isLf = _mm_cmpeq_epi8(v, lf);
            // A CR followed by an LF is removed, so a CR LF pair counts once, at its LF. The next
            // byte is read even when it lies at or past to.
            const __m128i pair = _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lf));
            lanes = _mm_sub_epi8(lanes, _mm_andnot_si128(pair, _mm_or_si128(isCr, isLf)));
        }
        // A sum of absolute differences against zero adds up the eight bytes of each half into a
        // 64-bit lane.
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    // Covers the bytes the blocks left over, and a CR that is the last byte of the view counts as
    // a line end.
    for (; i < to; ++i) {
        if (p[i] == '\n')
            ++count;
        else if (p[i] == '\r' && (i + 1 >= n || p[i + 1] != '\n'))
            ++count;
    }
    return count;
}

qsizetype CountLinesOfBytes(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return 0;
    const char last = bytes[n - 1];
    // A text that does not end in CR or LF has one line beyond its last break; "a\rb\nc" gives 2 +
    // 1 = 3.
    return CountLineBreakBytes(bytes, 0, n) + (last != '\n' && last != '\r' ? 1 : 0);
}

qsizetype FindZeroOrHighByte(QByteArrayView bytes, qsizetype from)
{
    const unsigned char* p = Data(bytes);
    const qsizetype n = bytes.size();
#if defined(__SSE2__)
    // As signed bytes, 00 and the bytes from 80 hex on are exactly those
    // below 1: one comparison a block, four blocks a look.
    const __m128i one = _mm_set1_epi8(1);
    for (; from + 64 <= n; from += 64) {
        // Comparing 1 greater than x marks every lane whose signed value is below 1, which means
        // 00 and 80..FF hex.
        const __m128i a = _mm_cmpgt_epi8(one, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from)));
        const __m128i b = _mm_cmpgt_epi8(one, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from + 16)));
        const __m128i c = _mm_cmpgt_epi8(one, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from + 32)));
        const __m128i d = _mm_cmpgt_epi8(one, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from + 48)));
        // In the common all-ASCII case, each sixty-four bytes cost one combined movemask.
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0)
            continue;
        // The four 16-bit masks are joined in block order, so the lowest set bit marks the first
        // such byte among the sixty-four.
        const std::uint64_t mask = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a)))
                                   | static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(b))) << 16
                                   | static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(c))) << 32
                                   | static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(d))) << 48;
        return from + __builtin_ctzll(mask);
    }
#endif
    // Handles the last fewer-than-sixty-four bytes, or all bytes when SSE2 is absent.
    for (; from < n; ++from) {
        if (p[from] == 0 || p[from] >= 0x80)
            return from;
    }
    return n;
}

} // namespace pyrax
