#include "ui/preview/textfinderpositions.h"

#include <QtCore/QChar>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <tuple>

namespace pyrax {
namespace {

// The units and bytes of the character at `i` (i < size).
struct TCharWidth {
    qsizetype Units;
    qsizetype Bytes;
};

TCharWidth WidthAt(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    if (unit < 0x80)
        return { 1, 1 };
    if (unit < 0x800)
        return { 1, 2 };
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return { 2, 4 };
    // A lone surrogate becomes "?" in QString::toUtf8.
    if (QChar::isSurrogate(unit))
        return { 1, 1 };
    return { 1, 3 };
}

// The walk notes a pair of positions about this many units apart.
constexpr qsizetype kMarkStep = 64 * 1024;

// Whether the four units from `i` are all ASCII.
bool FourAscii(const QChar* units)
{
    std::uint64_t block;
    std::memcpy(&block, units, sizeof block);
    return (block & 0xFF80FF80FF80FF80ULL) == 0;
}

} // namespace

qsizetype Utf8Length(QStringView text)
{
    TUtf8Positions positions(text);
    return positions.ToUtf8(text.size());
}

TUtf8Positions::TUtf8Positions(QStringView text) : FText(text)
{
    FMarks.emplace_back(0, 0);
}

qsizetype TUtf8Positions::NextMarkUnit() const
{
    return static_cast<qsizetype>(FMarks.size()) * kMarkStep;
}

void TUtf8Positions::NoteMark()
{
    if (FUnit >= NextMarkUnit())
        FMarks.emplace_back(FUnit, FByte);
}

qsizetype TUtf8Positions::ToUtf8(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, FText.size());
    if (position < FUnit) {
        const auto mark = std::upper_bound(FMarks.begin(), FMarks.end(), position,
                                           [](qsizetype unit, const auto& pair) { return unit < pair.first; });
        std::tie(FUnit, FByte) = *std::prev(mark);
    }
    const QChar* data = FText.data();
    for (;;) {
        NoteMark();
        // Plain text runs in blocks of four ASCII units.
        const qsizetype stop = std::min(position, NextMarkUnit());
        while (FUnit + 4 <= stop && FourAscii(data + FUnit)) {
            FUnit += 4;
            FByte += 4;
        }
        if (FUnit >= position)
            break;
        if (FUnit >= stop)
            continue; // a pair is due first
        const TCharWidth width = WidthAt(FText, FUnit);
        if (FUnit + width.Units > position)
            break; // inside a pair: the pair's start
        FUnit += width.Units;
        FByte += width.Bytes;
    }
    return FByte;
}

qsizetype TUtf8Positions::ToUtf16(qsizetype offset)
{
    offset = std::max<qsizetype>(offset, 0);
    if (offset < FByte) {
        const auto mark = std::upper_bound(FMarks.begin(), FMarks.end(), offset,
                                           [](qsizetype byte, const auto& pair) { return byte < pair.second; });
        std::tie(FUnit, FByte) = *std::prev(mark);
    }
    const QChar* data = FText.data();
    for (;;) {
        NoteMark();
        const qsizetype stop = std::min(FText.size(), NextMarkUnit());
        while (FByte + 4 <= offset && FUnit + 4 <= stop && FourAscii(data + FUnit)) {
            FUnit += 4;
            FByte += 4;
        }
        if (FByte >= offset || FUnit >= FText.size())
            break;
        if (FUnit >= stop)
            continue; // a pair is due first
        const TCharWidth width = WidthAt(FText, FUnit);
        if (FByte + width.Bytes > offset)
            break; // inside a character: its start
        FUnit += width.Units;
        FByte += width.Bytes;
    }
    return FUnit;
}

} // namespace pyrax
