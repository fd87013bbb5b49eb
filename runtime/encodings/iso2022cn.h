#pragma once
// Simplified Chinese ISO-2022-CN as code page 50227 holds it: ASCII and GB 2312
// shifted out with SO and SI, nothing else (no CNS 11643 planes, which readers
// of the page do not know).
//
// Written as the standard form has it: "ESC $ ) A" once on every line before
// its first SO, SI before every ASCII character that follows GB 2312 ones, and
// the text ends in ASCII. Reading takes SO without a designation on its line too.

#include "runtime/encodings/codecs.h"

namespace pyrax {

class TIso2022CnCodec : public TCodec {
public:
    bool Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const override;
    bool Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const override;
};

} // namespace pyrax
