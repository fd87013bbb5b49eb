#pragma once
// Conversions of the code pages that ICU's converters and 256-byte tables do
// not cover: pages converted through the C library's iconv, and our own forms
// of ISO-2022-JP with half-width kana, GB2312 and HZ. Used by encodings.cpp
// only; callers go through encodings.h.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>

namespace pyrax {

// Where a conversion stopped. Decoding: the offset of the first invalid bytes
// and how many they are. Encoding: the index (UTF-16 unit) of the first
// character that has no bytes.
struct TCodecStop {
    qsizetype Offset = 0;
    qsizetype Length = 0;
};

class TCodec {
public:
    virtual ~TCodec() = default;

    // Whether the conversion works on this machine.
    virtual bool Available() const { return true; }
    // Appends the text of `bytes` (no byte-order mark); false, with `stop`,
    // when bytes are not valid in the page.
    virtual bool Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const = 0;
    // Appends the bytes of `text`; false, with `stop`, when a character has no
    // bytes. Whatever was appended is then to be discarded.
    virtual bool Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const = 0;
};

// The codec of `codePage` (already resolved), or null when the page is
// converted otherwise. The codec is shared and stateless between calls.
const TCodec* FindCodec(std::uint32_t codePage);

// The index of the first UTF-16 unit where `a` and `b` differ (the size of the
// shorter when one begins the other).
qsizetype FirstDifference(QStringView a, QStringView b);

} // namespace pyrax
