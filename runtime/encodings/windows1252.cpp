/*
 * Converts between Windows-1252 bytes and UTF-16 characters. Only bytes 80-9F go through the
 * 32-entry table; every other byte is the character of the same number. The reverse lookup is a
 * switch over the same 32 pairs. EncodeWindows1252 and DecodeWindows1252 apply these per-unit
 * functions to whole strings, writing one output unit per input unit.
 */
#include "runtime/encodings/windows1252.h"

namespace pyrax {
namespace {

// Characters of the bytes 80-9F.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// This is the byte written for a character that has no Windows-1252 byte. The caller learns of
// such a substitution only through the complete flag.
constexpr char16_t kReplacement = u'?';

} // namespace

char16_t Windows1252ToUnicode(unsigned char byte)
{
    // Only these 32 bytes differ from Latin-1. For example, 0x92 indexes entry 0x12 and gives
    // U+2019.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    // Bytes 00-7F and A0-FF widen unchanged to the code point of the same number.
    return byte;
}

int UnicodeToWindows1252(char16_t ch)
{
    // These are the identity ranges. U+0080-U+009F is left out because most of those numbers are
    // bytes of other characters. For example, U+0080 has no byte, while U+20AC takes 0x80.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    switch (ch) {
    // The five unassigned bytes map back to themselves, which lets every byte survive a decode
    // followed by an encode.
    case 0x0081:
        return 0x81;
    case 0x008D:
        return 0x8D;
    case 0x008F:
        return 0x8F;
    case 0x0090:
        return 0x90;
    case 0x009D:
        return 0x9D;
    // The remaining 27 cases invert the table entries. Each case must match its kHighControls
    // entry, or round trips no longer reproduce the byte.
    case 0x20AC:
        return 0x80;
    case 0x201A:
        return 0x82;
    case 0x0192:
        return 0x83;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2020:
        return 0x86;
    case 0x2021:
        return 0x87;
    case 0x02C6:
        return 0x88;
    case 0x2030:
        return 0x89;
    case 0x0160:
        return 0x8A;
    case 0x2039:
        return 0x8B;
    case 0x0152:
        return 0x8C;
    case 0x017D:
        return 0x8E;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    case 0x02DC:
        return 0x98;
    case 0x2122:
        return 0x99;
    case 0x0161:
        return 0x9A;
    case 0x203A:
        return 0x9B;
    case 0x0153:
        return 0x9C;
    case 0x017E:
        return 0x9E;
    case 0x0178:
        return 0x9F;
    // Everything else has no byte, including each half of a surrogate pair.
    default:
        return -1;
    }
}

QByteArray EncodeWindows1252(QStringView text, bool* complete)
{
    // There is one byte per UTF-16 unit, so the size is known up front and the loop writes every
    // byte. A surrogate pair therefore yields two replacement bytes.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    bool all = true;
    for (const QChar c : text) {
        const int b = UnicodeToWindows1252(c.unicode());
        // A character without a byte is replaced rather than skipped, so the output keeps the
        // input's length.
        if (b < 0) {
            all = false;
            *out++ = static_cast<char>(kReplacement);
        } else {
            *out++ = static_cast<char>(b);
        }
    }
    // A null complete pointer is allowed, and the flag is then dropped.
    if (complete)
        *complete = all;
    return bytes;
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    // Each byte yields exactly one UTF-16 unit, because every table value is at most U+FFFF.
    // Sizing by the byte count therefore fills the string exactly.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = QChar(Windows1252ToUnicode(static_cast<unsigned char>(b)));
    return text;
}

} // namespace pyrax
