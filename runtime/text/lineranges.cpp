#include "runtime/text/lineranges.h"

#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pyrax {

namespace {

// Texts are cut in pieces of about this many units, one piece per task.
constexpr qsizetype kPieceUnits = qsizetype{ 1 } << 20;

bool IsBreakUnit(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0;
}

// The first position from `pos` on (before `end`) that holds CR, LF or NUL; `end` when none.
qsizetype NextBreak(const char16_t* data, qsizetype pos, qsizetype end)
{
#if defined(__SSE2__)
    // Units up to 13 are rare in text: find them 8 at a time, then look closer.
    const __m128i thirteen = _mm_set1_epi16(13);
    const __m128i zero = _mm_setzero_si128();
    while (pos + 8 <= end) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const int low = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(units, thirteen), zero));
        if (low == 0) {
            pos += 8;
            continue;
        }
        const qsizetype stop = pos + 8;
        for (; pos < stop; ++pos)
            if (IsBreakUnit(data[pos]))
                return pos;
    }
#endif
    for (; pos < end; ++pos)
        if (IsBreakUnit(data[pos]))
            return pos;
    return end;
}

// The position after the break that starts at `pos` (CR LF is one break).
qsizetype AfterBreak(const char16_t* data, qsizetype pos, qsizetype size)
{
    return data[pos] == u'\r' && pos + 1 < size && data[pos + 1] == u'\n' ? pos + 2 : pos + 1;
}

TLineBreak BreakAt(const char16_t* data, qsizetype pos, qsizetype size)
{
    switch (data[pos]) {
    case u'\r':
        return pos + 1 < size && data[pos + 1] == u'\n' ? TLineBreak::lbr1310 : TLineBreak::lbr13;
    case u'\n':
        return TLineBreak::lbr10;
    default:
        return TLineBreak::lbrNone;
    }
}

// Calls add(start, length, break) for every line that starts in [from, to)
// of the text; `from` and `to` lie right after a break (or at the ends).
template <class TAdd>
void CutPiece(const char16_t* data, qsizetype size, qsizetype from, qsizetype to, TAdd&& add)
{
    qsizetype lineStart = from;
    while (lineStart < to) {
        const qsizetype pos = NextBreak(data, lineStart, size);
        if (pos == size) {
            add(lineStart, size - lineStart, TLineBreak::lbrNone);
            return;
        }
        add(lineStart, pos - lineStart, BreakAt(data, pos, size));
        lineStart = AfterBreak(data, pos, size);
    }
}

} // namespace

TLineRanges::TLineRanges(QStringView text) : FText(text)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    // Piece borders lie right after a break, so each piece cuts on its own.
    std::vector<qsizetype> borders{ 0 };
    for (qsizetype nominal = kPieceUnits; nominal < size; nominal += kPieceUnits) {
        const qsizetype from = std::max(nominal, borders.back());
        const qsizetype pos = NextBreak(data, from, size);
        if (pos == size)
            break;
        borders.push_back(AfterBreak(data, pos, size));
    }
    if (borders.back() < size)
        borders.push_back(size);
    const qsizetype pieces = static_cast<qsizetype>(borders.size()) - 1;

    const auto eachPiece = [&](const std::function<void(qsizetype)>& work) {
        if (pieces <= 1) {
            for (qsizetype p = 0; p < pieces; ++p)
                work(p);
        } else {
            ParallelFor(pieces, work);
        }
    };
    // Count first, then fill each piece's own part of one array: no growing, no copying.
    std::vector<qsizetype> first(static_cast<std::size_t>(pieces) + 1, 0);
    eachPiece([&](qsizetype p) {
        qsizetype lines = 0;
        CutPiece(data, size, borders[p], borders[p + 1], [&](qsizetype, qsizetype length, TLineBreak) {
            if (length > INT32_MAX)
                throw std::length_error("line too long");
            ++lines;
        });
        first[static_cast<std::size_t>(p) + 1] = lines;
    });
    for (qsizetype p = 0; p < pieces; ++p)
        first[p + 1] += first[p];
    FCount = first.back();
    FRanges.reset(new TLineRange[static_cast<std::size_t>(FCount)]);
    AdviseHugePages(FRanges.get(), static_cast<std::size_t>(FCount) * sizeof(TLineRange));
    eachPiece([&](qsizetype p) {
        TLineRange* out = FRanges.get() + first[p];
        CutPiece(data, size, borders[p], borders[p + 1], [&](qsizetype start, qsizetype length, TLineBreak kind) {
            *out++ = TLineRange{ start, static_cast<std::int32_t>(length), kind };
        });
    });
}

bool HasEmptyLineBeforeText(QStringView text)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    bool emptyLine = false;
    for (qsizetype lineStart = 0; lineStart < size;) {
        const qsizetype pos = NextBreak(data, lineStart, size);
        if (pos > lineStart) {
            if (emptyLine)
                return true;
        } else {
            emptyLine = true;
        }
        if (pos == size)
            break;
        lineStart = AfterBreak(data, pos, size);
    }
    return false;
}

} // namespace pyrax
