#pragma once
// Korean ISO-2022-KR as code page 50225 holds it: ASCII and KS X 1001 shifted
// out with SO and SI, KS X 1001 mapped as Windows' code page 949 maps it.
//
// Written as the standard form has it: the designation "ESC $ ) C" once at the
// start, SI before every ASCII character that follows Korean ones, and the
// text ends in ASCII.

#include "runtime/encodings/codecs.h"

namespace pyrax {

class TIso2022KrCodec : public TCodec {
public:
    bool Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const override;
    bool Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const override;
};

} // namespace pyrax
