#pragma once
// ISO-2022-JP with half-width katakana as Windows writes it: the characters of
// code page 50220 (ASCII, JIS X 0201 Roman for the yen sign and overline, JIS
// X 0208 with the NEC and IBM rows) plus the 63 half-width katakana, designated
// with ESC ( I (50221) or shifted out with SO and SI (50222). Nothing else:
// no JIS X 0212, no ISO-8859-1 single shifts, no other national sets.
//
// Writing uses ASCII for every character below 80 hex and returns to ASCII at
// the end. Reading accepts both kana forms in either page, and ESC $ @ as
// JIS X 0208.

#include "runtime/encodings/codecs.h"

namespace pyrax {

class TIso2022JpKanaCodec : public TCodec {
public:
    enum class TKanaForm { kfEscape, kfShift };

    explicit TIso2022JpKanaCodec(TKanaForm form) : FForm(form) {}
    bool Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const override;
    bool Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const override;

private:
    TKanaForm FForm;
};

} // namespace pyrax
