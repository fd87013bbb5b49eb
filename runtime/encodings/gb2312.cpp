/*
 * Implements two codecs over the same GB 2312 double-byte table: the EUC form with the high bit
 * set on both bytes, and 7-bit HZ with shift escapes. Both pass ASCII through unchanged. They map
 * every other character through the table's ToUnicode and FromUnicode, which work on the 7-bit
 * forms of the two bytes. Each call stops at the first unmappable unit, records its index and
 * length in `stop`, and returns false. The decoders append to existing text and cut it back to its
 * length on entry when they fail. HZ mode is a local flag, so calls share no state.
 */
#include "runtime/encodings/gb2312.h"

#include "runtime/encodings/doublebytetable.h"

namespace pyrax {

bool TGb2312Codec::Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const
{
    const TDoubleByteTable& gb = TDoubleByteTable::Gb2312();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    // `start` lets a failure remove only what this call appended, leaving any earlier text in
    // place.
    const qsizetype start = text.size();
    text.reserve(start + n);
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            text.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        // The table is indexed with the high bit stripped from both bytes. A result of 0 means
        // failure, and the two checks fold other cases into it: a lead byte with no following
        // byte, or a trail byte below 0x80. For example, "a\x81\x40" fails at index 1.
        const char16_t ch = i + 1 < n && p[i + 1] >= 0x80 ? gb.ToUnicode(b - 0x80, p[i + 1] - 0x80) : 0;
        if (ch == 0) {
            // The length is 2, or 1 when the lead byte is the last byte of the input.
            stop = { i, std::min<qsizetype>(2, n - i) };
            text.truncate(start);
            return false;
        }
        text.append(QChar(ch));
        i += 2;
    }
    return true;
}

bool TGb2312Codec::Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const
{
    const TDoubleByteTable& gb = TDoubleByteTable::Gb2312();
    bytes.reserve(bytes.size() + text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            bytes.append(char(ch));
            continue;
        }
        const int code = gb.FromUnicode(ch);
        if (code == TDoubleByteTable::kNone) {
            stop = { i, 1 };
            return false;
        }
        // FromUnicode packs the two 7-bit bytes into one int, high byte first. Setting bit 7 on
        // each produces the EUC form.
        bytes.append(char((code >> 8) | 0x80));
        bytes.append(char((code & 0xFF) | 0x80));
    }
    return true;
}

bool THzCodec::Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const
{
    const TDoubleByteTable& gb = TDoubleByteTable::Gb2312();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    const qsizetype start = text.size();
    bool chinese = false;
    auto fail = [&](qsizetype offset, qsizetype length) {
        stop = { offset, std::min(length, n - offset) };
        text.truncate(start);
        return false;
    };
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        // HZ is 7-bit, so any byte of 0x80 or above fails on its own, with length 1.
        if (b >= 0x80)
            return fail(i, 1);
        if (b == '~') {
            const unsigned char next = i + 1 < n ? p[i + 1] : 0;
            // "~~" is accepted only outside GB mode, and "~{" or "~}" simply set the mode. "~"
            // followed by a newline is accepted only outside GB mode. Anything else fails,
            // including a final "~": its next byte counts as 0, and the length is clipped to 1.
            if (next == '~' && !chinese)
                text.append(QLatin1Char('~'));
            else if (next == '{')
                chinese = true;
            else if (next == '}')
                chinese = false;
            else if (next != '\n' || chinese)
                return fail(i, 2);
            i += 2;
            continue;
        }
        if (!chinese) {
            text.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        // Unlike code page 20936, the pair goes to ToUnicode as raw 7-bit bytes. A newline in GB
        // mode is read as a lead byte and fails here.
        const char16_t ch = i + 1 < n ? gb.ToUnicode(b, p[i + 1]) : 0;
        if (ch == 0)
            return fail(i, 2);
        text.append(QChar(ch));
        i += 2;
    }
    return true;
}

bool THzCodec::Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const
{
    const TDoubleByteTable& gb = TDoubleByteTable::Gb2312();
    bool chinese = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            // An ASCII character after GB text first closes the mode. For "中\r\n文", this puts "~}"
            // before "\r", and a new "~{" before "文".
            if (chinese)
                bytes.append("~}", 2);
            chinese = false;
            bytes.append(char(ch));
            if (ch == u'~')
                bytes.append('~');
            continue;
        }
        const int code = gb.FromUnicode(ch);
        if (code == TDoubleByteTable::kNone) {
            stop = { i, 1 };
            return false;
        }
        if (!chinese)
            bytes.append("~{", 2);
        chinese = true;
        // The bytes are written without the 0x80 that the 20936 codec adds.
        bytes.append(char(code >> 8));
        bytes.append(char(code & 0xFF));
    }
    if (chinese)
        bytes.append("~}", 2);
    return true;
}

} // namespace pyrax
