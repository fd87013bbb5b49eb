#include "runtime/encodings/iso2022cn.h"

#include "runtime/encodings/doublebytetable.h"

namespace pyrax {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kShiftOut = 0x0E;
constexpr char kShiftIn = 0x0F;
constexpr QByteArrayView kDesignateGb2312("\x1B$)A");

} // namespace

bool TIso2022CnCodec::Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const
{
    const TDoubleByteTable& gb = TDoubleByteTable::Gb2312();
    bool designated = false; // on the current line
    bool shifted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            // Written as they are, these bytes would be read as a shift or an escape.
            if (ch == kEsc || ch == kShiftOut || ch == kShiftIn) {
                stop = { i, 1 };
                return false;
            }
            if (shifted)
                bytes.append(kShiftIn);
            shifted = false;
            bytes.append(char(ch));
            if (ch == u'\n')
                designated = false;
            continue;
        }
        const int code = gb.FromUnicode(ch);
        if (code == TDoubleByteTable::kNone) {
            stop = { i, 1 };
            return false;
        }
        if (!designated)
            bytes.append(kDesignateGb2312);
        designated = true;
        if (!shifted)
            bytes.append(kShiftOut);
        shifted = true;
        bytes.append(char(code >> 8));
        bytes.append(char(code & 0xFF));
    }
    if (shifted)
        bytes.append(kShiftIn);
    return true;
}

bool TIso2022CnCodec::Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const
{
    const TDoubleByteTable& gb = TDoubleByteTable::Gb2312();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    const qsizetype start = text.size();
    bool shifted = false;
    auto fail = [&](qsizetype offset, qsizetype length) {
        stop = { offset, std::min(length, n - offset) };
        text.truncate(start);
        return false;
    };
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b == kEsc) {
            // Only GB 2312 is in the page; other sets (CNS 11643) are not.
            if (!bytes.sliced(i).startsWith(kDesignateGb2312))
                return fail(i, 4);
            i += kDesignateGb2312.size();
            continue;
        }
        if (b == kShiftOut || b == kShiftIn) {
            shifted = b == kShiftOut;
            ++i;
            continue;
        }
        if (b >= 0x80)
            return fail(i, 1);
        if (!shifted || b <= 0x20) {
            text.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        const char16_t ch = i + 1 < n ? gb.ToUnicode(b, p[i + 1]) : 0;
        if (ch == 0)
            return fail(i, 2);
        text.append(QChar(ch));
        i += 2;
    }
    return true;
}

} // namespace pyrax
