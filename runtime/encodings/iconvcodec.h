#pragma once
// Code pages converted through the C library's iconv: one descriptor per
// thread and direction, kept for the thread's life. iconv never substitutes
// here (no //TRANSLIT, no //IGNORE), and every encoding is read back, so a
// character that a module maps to a near one is refused like one without bytes.

#include "runtime/encodings/codecs.h"

#include <array>

namespace pyrax {

// Whether iconv converts between UTF-16 and `charset` in both directions.
bool IconvHasCharset(const char* charset);

// Appends the text of `bytes` in `charset`; false, with `stop`, at the first
// invalid or incomplete bytes.
bool IconvDecode(const char* charset, QByteArrayView bytes, QString& text, TCodecStop& stop);

// Appends the bytes of `text` in `charset`; false, with `stop`, at the first
// character without bytes or one that does not read back as itself.
bool IconvEncode(const char* charset, QStringView text, QByteArray& bytes, TCodecStop& stop);

// The 256 characters of the single-byte `charset`: a byte that iconv reads as
// one character which writes back as the same byte, FFFF otherwise. False when
// iconv does not have the charset.
bool IconvByteTable(const char* charset, std::array<char16_t, 256>& table);

// A page that iconv converts as it stands.
class TIconvCodec : public TCodec {
public:
    explicit TIconvCodec(const char* charset) : FCharset(charset) {}
    bool Available() const override;
    bool Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const override;
    bool Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const override;

private:
    const char* FCharset;
};

// Korean Johab (1361) through iconv's JOHAB, as Windows reads it: byte 5C is
// the backslash (iconv reads it as the won sign, which the page does not
// hold), and U+327E, which the page predates, has no code.
class TJohabCodec : public TCodec {
public:
    bool Available() const override;
    bool Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const override;
    bool Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const override;
};

} // namespace pyrax
