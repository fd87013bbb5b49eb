#include "ui/preview/textfinderpositions.h"

#include <QtCore/QChar>

#include <algorithm>
#include <cstdint>
#include <cstring>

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

qsizetype TUtf8Positions::ToUtf8(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, FText.size());
    if (position < FUnit) {
        FUnit = 0;
        FByte = 0;
    }
    const QChar* data = FText.data();
    for (;;) {
        // Plain text runs in blocks of four ASCII units.
        while (FUnit + 4 <= position && FourAscii(data + FUnit)) {
            FUnit += 4;
            FByte += 4;
        }
        if (FUnit >= position)
            break;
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
        FUnit = 0;
        FByte = 0;
    }
    const QChar* data = FText.data();
    for (;;) {
        while (FByte + 4 <= offset && FUnit + 4 <= FText.size() && FourAscii(data + FUnit)) {
            FUnit += 4;
            FByte += 4;
        }
        if (FByte >= offset || FUnit >= FText.size())
            break;
        const TCharWidth width = WidthAt(FText, FUnit);
        if (FByte + width.Bytes > offset)
            break; // inside a character: its start
        FUnit += width.Units;
        FByte += width.Bytes;
    }
    return FUnit;
}

} // namespace pyrax
