#pragma once
// Simplified Chinese in GB 2312 and nothing beyond it: code page 20936 (ASCII
// and GB 2312 with the high bit set, as EUC-CN) and code page 52936 (HZ: GB
// 2312 codes between "~{" and "~}" in 7-bit text, "~~" for the tilde).
//
// HZ is written canonically: "~{" only before GB 2312 characters, "~}" before
// every ASCII character that follows them and at the end, so every line and
// the text end in ASCII. Reading also takes "~" and a line break as a line
// continuation (nothing), as HZ defines it.

#include "runtime/encodings/codecs.h"

namespace pyrax {

class TGb2312Codec : public TCodec {
public:
    bool Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const override;
    bool Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const override;
};

class THzCodec : public TCodec {
public:
    bool Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const override;
    bool Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const override;
};

} // namespace pyrax
