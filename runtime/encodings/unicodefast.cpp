/*
 * Converts between UTF-8, UTF-16 and QString in one pass. Where SSE2 is available, whole 16-byte
 * blocks of ASCII are copied at once, and the first non-ASCII unit drops the loop into a scalar
 * step for one character. UTF-8 texts of some megabytes are cut into pieces at character borders.
 * A first parallel pass counts each piece's output, a running sum turns the counts into offsets,
 * and a second parallel pass writes each piece straight into its own slot of one buffer. A piece
 * that fails, or ends anywhere but at its next offset, makes the whole result invalid.
 */
#include "runtime/encodings/unicodefast.h"

#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"

#include <QtCore/QChar>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pyrax {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, that is 80 to BF.
constexpr bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Masking with F800 keeps the top five bits, which are 11011 for every unit in D800 to DFFF, high
// and low surrogates alike.
constexpr bool IsSurrogate(char16_t c)
{
    return (c & 0xF800) == 0xD800;
}

constexpr bool IsHighSurrogate(char16_t c)
{
    return (c & 0xFC00) == 0xD800;
}

constexpr bool IsLowSurrogate(char16_t c)
{
    return (c & 0xFC00) == 0xDC00;
}

char16_t Swapped(char16_t c)
{
    // Exchanges the two bytes of a unit, so 0x12AB becomes 0xAB12.
    return static_cast<char16_t>((c >> 8) | (c << 8));
}

// The number of units from `from` on before the first surrogate (the size
// when there is none).
qsizetype PlainUnits(const char16_t* from, const char16_t* end)
{
    const char16_t* s = from;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
    while (end - s >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // Each 16-bit lane that holds a surrogate sets two adjacent bits of the byte mask. The
        // lowest set bit divided by two is therefore the lane, so hits 0x0030 gives ctz 4, which
        // is lane 2.
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, mask), surrogate));
        if (hits != 0)
            return (s - from) + __builtin_ctz(static_cast<unsigned>(hits)) / 2;
        s += 8;
    }
#endif
    // Covers the tail of fewer than 8 units, or all units when there is no SSE2.
    while (s < end && !IsSurrogate(*s))
        ++s;
    return s - from;
}

// Whether every surrogate of the units is part of a pair.
bool SurrogatesPaired(const char16_t* s, const char16_t* end)
{
    for (;;) {
        s += PlainUnits(s, end);
        if (s == end)
            return true;
        // At a surrogate, only a high one followed at once by a low one passes. A low one first,
        // or a high one as the last unit, fails.
        if (!IsHighSurrogate(s[0]) || end - s < 2 || !IsLowSurrogate(s[1]))
            return false;
        s += 2;
    }
}

} // namespace

qsizetype AsciiPrefixLength(const unsigned char* bytes, qsizetype count)
{
    const unsigned char* p = bytes;
    const unsigned char* end = bytes + count;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A byte stops the run if its top bit is set (the chunk's own movemask) or if it is 00
        // (the movemask of the compare). The first set bit is then the offset of the stopping
        // byte.
        const int stops = _mm_movemask_epi8(chunk) | _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, zero));
        if (stops != 0)
            return (p - bytes) + __builtin_ctz(static_cast<unsigned>(stops));
        p += 16;
    }
#endif
    // The tail of fewer than 16 bytes follows the same stop rule.
    while (p < end && *p != 0 && *p < 0x80)
        ++p;
    return p - bytes;
}

namespace {

// Decodes the UTF-8 in [p, end) to `dst`, which has room up to `dstEnd` (at
// least the units the bytes give); the end of what was written, or null when
// the bytes are not valid UTF-8. Block stores never reach past `dstEnd`.
char16_t* DecodeUtf8Into(const unsigned char* p, const unsigned char* const end, char16_t* dst,
                         const char16_t* const dstEnd)
{
    // Alternates a block loop over ASCII with one scalar step per character. The scalar step
    // checks the exact second-byte range that each lead byte allows.
    while (p < end) {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        // The block path also needs 16 units of room, because it stores all 16 widened bytes
        // before it knows whether they were ASCII.
        while (end - p >= 16 && dstEnd - dst >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // Interleaving with zero widens each byte to a 16-bit unit. Units stored from the
            // first high byte on are overwritten later, because dst only advances past the ASCII
            // ones.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(chunk, zero));
            const int high = _mm_movemask_epi8(chunk);
            if (high == 0) {
                p += 16;
                dst += 16;
                continue;
            }
            // The count of trailing zeros of the high-bit mask is the number of leading ASCII
            // bytes, and those are already stored correctly.
            const int ascii = __builtin_ctz(static_cast<unsigned>(high));
            p += ascii;
            dst += ascii;
            break;
        }
        // The block loop may have consumed all of the input.
        if (p == end)
            break;
#endif
        const unsigned b = p[0];
        if (b < 0x80) {
            *dst++ = static_cast<char16_t>(b);
            ++p;
            continue;
        }
        const qsizetype left = end - p;
        // C0 and C1 never qualify as leads, since they could only start overlong two-byte forms.
        // They fall to the final else.
        if (b >= 0xC2 && b <= 0xDF) {
            if (left < 2 || !IsContinuation(p[1]))
                return nullptr;
            *dst++ = static_cast<char16_t>(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            // E0 A0.. excludes overlong forms, ED ..9F the surrogates.
            const unsigned low = b == 0xE0 ? 0xA0 : 0x80;
            const unsigned high = b == 0xED ? 0x9F : 0xBF;
            if (left < 3 || p[1] < low || p[1] > high || !IsContinuation(p[2]))
                return nullptr;
            *dst++ = static_cast<char16_t>(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            // For example, E2 82 AC has given 0x2000 | 0x80 | 0x2C, which is 20AC.
            p += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            // F0 90.. excludes overlong forms, F4 ..8F values above 10FFFF.
            const unsigned low = b == 0xF0 ? 0x90 : 0x80;
            const unsigned high = b == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || p[1] < low || p[1] > high || !IsContinuation(p[2]) || !IsContinuation(p[3]))
                return nullptr;
            // A four-byte form gives a code above FFFF, which is stored as a pair. For example, F0
            // 9F 98 80 gives 1F600, written as D83D DE00.
            const char32_t code = (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12)
                                  | (char32_t(p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
            *dst++ = QChar::highSurrogate(code);
            *dst++ = QChar::lowSurrogate(code);
            p += 4;
        } else {
            // Reached by stray continuation bytes, by C0 and C1, and by F5 to FF.
            return nullptr;
        }
    }
    return dst;
}

// The UTF-16 units that valid UTF-8 in [p, end) gives: one per byte that
// starts a character, two for a four-byte one.
qsizetype Utf8Units(const unsigned char* p, const unsigned char* const end)
{
    // Counts without validating. On invalid bytes the count may differ from what decoding writes,
    // and the second pass catches that through its end pointer.
    qsizetype units = 0;
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(chunk) == 0) {
            units += 16;
            p += 16;
            continue;
        }
        // For a mixed block, the bytes are counted one by one. Leads of F0 and above count two,
        // for the surrogate pair.
        for (int i = 0; i < 16; ++i)
            units += IsContinuation(p[i]) ? 0 : (p[i] >= 0xF0 ? 2 : 1);
        p += 16;
    }
#endif
    for (; p < end; ++p)
        units += IsContinuation(*p) ? 0 : (*p >= 0xF0 ? 2 : 1);
    return units;
}

// The UTF-8 bytes that [s, end) gives; each surrogate counts two (a pair four).
qsizetype Utf8Bytes(const char16_t* s, const char16_t* const end)
{
    qsizetype bytes = 0;
#if defined(__SSE2__)
    const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (end - s >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // All eight units are ASCII when each unit & FF80 is zero: the compare is then all ones
        // and its movemask is 0xFFFF.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, nonAscii), zero)) == 0xFFFF) {
            bytes += 8;
            s += 8;
            continue;
        }
        // A surrogate counts 2, so a valid pair sums to the 4 bytes it encodes to.
        for (int i = 0; i < 8; ++i)
            bytes += s[i] < 0x80 ? 1 : (s[i] < 0x800 || IsSurrogate(s[i]) ? 2 : 3);
        s += 8;
    }
#endif
    for (; s < end; ++s)
        bytes += *s < 0x80 ? 1 : (*s < 0x800 || IsSurrogate(*s) ? 2 : 3);
    return bytes;
}

// Texts from this size on are converted in pieces on several threads.
constexpr qsizetype kPiecesFrom = qsizetype{ 4 } << 20;
// The smallest piece worth a thread of its own.
constexpr qsizetype kMinPiece = qsizetype{ 1 } << 20;

qsizetype PieceSize(qsizetype size)
{
    const int threads = ParallelThreadCount(size / kMinPiece);
    // If, say, 8 threads are granted for 64 MiB, the piece is max(1 MiB, 64 MiB / 32) = 2 MiB,
    // about four pieces per thread. With one thread, the whole size is one piece.
    return threads > 1 ? std::max(kMinPiece, size / (4 * qsizetype{ threads })) : size;
}

// Pieces of small size (tests cut tiny ones) share a thread.
TParallelOptions PieceThreads(qsizetype pieceSize)
{
    TParallelOptions options;
    // Each thread takes at least as many pieces as make up 1 MiB. Pieces of 2 bytes give 524288
    // per thread, and pieces of 1 MiB or more give 1.
    options.MinItemsPerThread = std::max<qsizetype>(1, kMinPiece / std::max<qsizetype>(pieceSize, 1));
    return options;
}

} // namespace

bool DecodeUtf8Fast(QByteArrayView bytes, QString& text)
{
    // Below 4 MiB, the piece size equals the whole size, so the one-pass branch is taken.
    return DecodeUtf8InPieces(bytes, text, bytes.size() >= kPiecesFrom ? PieceSize(bytes.size()) : bytes.size());
}

bool DecodeUtf8InPieces(QByteArrayView bytes, QString& text, qsizetype pieceBytes)
{
    const qsizetype n = bytes.size();
    const auto* const first = reinterpret_cast<const unsigned char*>(bytes.data());
    // One pass is used when no cutting is asked for, or when everything fits in one piece.
    if (pieceBytes < 1 || n <= pieceBytes) {
        // Never more UTF-16 units than bytes, so every store has room.
        QString out(n, Qt::Uninitialized);
        char16_t* const dst = reinterpret_cast<char16_t*>(out.data());
        AdviseHugePages(dst, static_cast<std::size_t>(n) * sizeof(char16_t));
        const char16_t* const written = DecodeUtf8Into(first, first + n, dst, dst + n);
        if (!written)
            return false;
        // Shrinks the result to the units written. For example, C3 A9 was given 2 units and wrote
        // 1.
        out.truncate(written - dst);
        text = std::move(out);
        return true;
    }
    // Pieces start at a byte that starts a character, so no valid character
    // is cut; where continuation bytes run on too long, the bytes are invalid
    // and a piece says so.
    std::vector<qsizetype> borders{ 0 };
    for (qsizetype at = pieceBytes; at < n; at += pieceBytes) {
        // From each nominal cut, moves past at most four continuation bytes to the next lead.
        qsizetype border = at;
        while (border < n && border - at < 4 && IsContinuation(first[border]))
            ++border;
        // A border is kept only if it lies past the last one and before the end, so no piece is
        // empty. For example, C3 A9 with pieces of 1 moves the cut at 1 to 2, which is the end,
        // and the cut is dropped.
        if (border > borders.back() && border < n)
            borders.push_back(border);
    }
    borders.push_back(n);
    const auto pieces = static_cast<qsizetype>(borders.size()) - 1;
    const TParallelOptions threads = PieceThreads(pieceBytes);
    // outStart[k + 1] first holds the unit count of piece k. The running sum then makes it the
    // start of piece k + 1, with outStart[0] staying 0.
    std::vector<qsizetype> outStart(borders.size(), 0);
    ParallelFor(
        pieces,
        [&](qsizetype i) {
            const auto k = static_cast<size_t>(i);
            // Each piece writes only its own slot, so the threads share nothing but read-only
            // input.
            outStart[k + 1] = Utf8Units(first + borders[k], first + borders[k + 1]);
        },
        threads);
    for (size_t k = 1; k < outStart.size(); ++k)
        outStart[k] += outStart[k - 1];
    // Allocates exactly the counted total.
    QString out(outStart.back(), Qt::Uninitialized);
    char16_t* const dst = reinterpret_cast<char16_t*>(out.data());
    AdviseHugePages(dst, static_cast<std::size_t>(out.size()) * sizeof(char16_t));
    std::atomic<bool> valid{ true };
    ParallelFor(
        pieces,
        [&](qsizetype i) {
            const auto k = static_cast<size_t>(i);
            char16_t* const pieceEnd = dst + outStart[k + 1];
            // Passing pieceEnd as the bound keeps block stores inside this piece's slot. Failing
            // to decode, or ending short of or past the count, marks the result invalid.
            if (DecodeUtf8Into(first + borders[k], first + borders[k + 1], dst + outStart[k], pieceEnd) != pieceEnd)
                valid = false;
        },
        threads);
    // On failure, `text` is never assigned.
    if (!valid)
        return false;
    text = std::move(out);
    return true;
}

namespace {

// Encodes [s, end) in UTF-8 to `dst`, which has room for the bytes they
// give (Utf8Bytes); the end of what was written, or null at a lone
// surrogate. Block stores stay within that room: every unit gives a byte.
unsigned char* EncodeUtf8Into(const char16_t* s, const char16_t* const end, unsigned char* dst)
{
    // Same structure as decoding: 16 units per block while they stay ASCII, then one scalar
    // character.
    while (s < end) {
#if defined(__SSE2__)
        const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
        const __m128i zero = _mm_setzero_si128();
        while (end - s >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
            // packus clamps units above FF to FF, but those bytes lie past the ASCII prefix and
            // are overwritten. There is room because 16 remaining units give at least 16 bytes.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(a, b));
            const unsigned asciiA =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, nonAscii), zero)));
            const unsigned asciiB =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(b, nonAscii), zero)));
            const unsigned ascii = asciiA | (asciiB << 16);
            if (ascii == 0xFFFFFFFFu) {
                s += 16;
                dst += 16;
                continue;
            }
            // ~ascii has its lowest set bit in the first non-ASCII unit's byte pair, and halving
            // gives the count of ASCII units. For example, ascii ...FF3F gives ctz 6, which is
            // three units.
            const int units = __builtin_ctz(~ascii) / 2;
            s += units;
            dst += units;
            break;
        }
        if (s == end)
            break;
#endif
        const char16_t c = *s;
        if (c < 0x80) {
            *dst++ = static_cast<unsigned char>(c);
            ++s;
        } else if (c < 0x800) {
            *dst++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            ++s;
        } else if (!IsSurrogate(c)) {
            *dst++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *dst++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            ++s;
        } else if (IsHighSurrogate(c) && end - s >= 2 && IsLowSurrogate(s[1])) {
            // For example, D83D DE00 gives 1F600, written as F0 9F 98 80.
            const char32_t code = QChar::surrogateToUcs4(c, s[1]);
            *dst++ = static_cast<unsigned char>(0xF0 | (code >> 18));
            *dst++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            *dst++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *dst++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
            s += 2;
        } else {
            // Reached by a low surrogate first, or by a high one with no low one after it.
            return nullptr;
        }
    }
    return dst;
}

} // namespace

bool EncodeUtf8Fast(QStringView text, QByteArray& bytes)
{
    return EncodeUtf8InPieces(text, bytes, text.size() >= kPiecesFrom ? PieceSize(text.size()) : text.size());
}

bool EncodeUtf8InPieces(QStringView text, QByteArray& bytes, qsizetype pieceUnits)
{
    const qsizetype start = bytes.size();
    const qsizetype n = text.size();
    const char16_t* const first = text.utf16();
    // `bytes` keeps what it held; output is appended after `start`.
    if (pieceUnits < 1 || n <= pieceUnits) {
        // At most three bytes per unit (a pair of units gives four).
        bytes.resize(start + 3 * n);
        auto* const base = reinterpret_cast<unsigned char*>(bytes.data());
        AdviseHugePages(base + start, static_cast<std::size_t>(3 * n));
        const unsigned char* const written = EncodeUtf8Into(first, first + n, base + start);
        // On a lone surrogate, the appended room is cut off again, leaving `bytes` as it was.
        bytes.truncate(written ? written - base : start);
        return written != nullptr;
    }
    // Pieces never part a surrogate pair.
    std::vector<qsizetype> borders{ 0 };
    for (qsizetype at = pieceUnits; at < n; at += pieceUnits) {
        // A cut between a high and a low surrogate moves one unit on, so the pair stays whole. A
        // lone low surrogate at a cut stays put, and its piece then fails.
        const qsizetype border = IsLowSurrogate(first[at]) && IsHighSurrogate(first[at - 1]) ? at + 1 : at;
        if (border > borders.back() && border < n)
            borders.push_back(border);
    }
    borders.push_back(n);
    const auto pieces = static_cast<qsizetype>(borders.size()) - 1;
    const TParallelOptions threads = PieceThreads(pieceUnits);
    std::vector<qsizetype> outStart(borders.size(), 0);
    ParallelFor(
        pieces,
        [&](qsizetype i) {
            const auto k = static_cast<size_t>(i);
            outStart[k + 1] = Utf8Bytes(first + borders[k], first + borders[k + 1]);
        },
        threads);
    // Offsets begin after the existing bytes, so the sum gives absolute positions in `bytes`.
    outStart[0] = start;
    for (size_t k = 1; k < outStart.size(); ++k)
        outStart[k] += outStart[k - 1];
    bytes.resize(outStart.back());
    auto* const base = reinterpret_cast<unsigned char*>(bytes.data());
    AdviseHugePages(base + start, static_cast<std::size_t>(outStart.back() - start));
    std::atomic<bool> valid{ true };
    ParallelFor(
        pieces,
        [&](qsizetype i) {
            const auto k = static_cast<size_t>(i);
            // A null result, or an end that differs from the count, fails the whole encode.
            if (EncodeUtf8Into(first + borders[k], first + borders[k + 1], base + outStart[k])
                != base + outStart[k + 1])
                valid = false;
        },
        threads);
    // Drops everything appended, including pieces that succeeded.
    if (!valid)
        bytes.truncate(start);
    return valid;
}

bool DecodeUtf16Fast(QByteArrayView bytes, bool bigEndian, QString& text)
{
    // An odd byte count cannot hold whole units.
    if (bytes.size() % 2 != 0)
        return false;
    const qsizetype units = bytes.size() / 2;
    QString out(units, Qt::Uninitialized);
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    AdviseHugePages(dst, static_cast<std::size_t>(units) * sizeof(char16_t));
    // Skipped for empty input, whose data pointer may be null.
    if (units > 0)
        std::memcpy(dst, bytes.data(), static_cast<size_t>(bytes.size()));
    // Units are copied in host order and swapped when the asked order differs. For example,
    // big-endian bytes 00 61 on a little-endian host read as 0x6100 and become 0x0061.
    const bool swap = bigEndian != (QSysInfo::ByteOrder == QSysInfo::BigEndian);
    if (swap)
        for (qsizetype i = 0; i < units; ++i)
            dst[i] = Swapped(dst[i]);
    // Pairing is checked after the swap, on the units that will be returned.
    if (!SurrogatesPaired(dst, dst + units))
        return false;
    text = std::move(out);
    return true;
}

bool EncodeUtf16Fast(QStringView text, bool bigEndian, QByteArray& bytes)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    // Checked before anything is appended, so refused text leaves `bytes` untouched.
    if (!SurrogatesPaired(s, s + n))
        return false;
    const qsizetype start = bytes.size();
    bytes.resize(start + 2 * n);
    AdviseHugePages(bytes.data() + start, static_cast<std::size_t>(2 * n));
    // The mark before may have an odd length: bytes, not units, are moved.
    char* dst = bytes.data() + start;
    if (n > 0)
        std::memcpy(dst, s, static_cast<size_t>(2 * n));
    // Only the appended bytes are swapped, pair by pair.
    if (bigEndian != (QSysInfo::ByteOrder == QSysInfo::BigEndian))
        for (qsizetype i = 0; i < 2 * n; i += 2)
            std::swap(dst[i], dst[i + 1]);
    return true;
}

} // namespace pyrax
