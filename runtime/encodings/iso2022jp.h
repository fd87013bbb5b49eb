#pragma once
// ISO-2022-JP with half-width katakana as Windows writes it: the characters of
// code page 50220 (ASCII, JIS X 0201 Roman for the yen sign and overline, JIS
// X 0208 with the NEC and IBM rows) plus the 63 half-width katakana, designated
// with ESC ( I (50221) or shifted out with SO and SI (50222). Nothing else:
// no JIS X 0212, no ISO-8859-1 single shifts, no other national sets.
//
// Writing uses ASCII for every character below 80 hex and returns to ASCII at
// the end. Reading accepts both kana forms in either page, and ESC $ @ as
// JIS X 0208. The shift-state machine is that of iso2022.h.

#include "runtime/encodings/iso2022.h"

namespace pyrax {

// How the half-width katakana are written.
enum class TJisKanaForm {
    jkfEscape, // designated into G0 with ESC ( I (50221)
    jkfShift,  // shifted out to G1 with SO (50222)
};

// The designations of ISO-2022-JP with half-width katakana written in `form`.
const TIso2022Page& Iso2022JpKanaPage(TJisKanaForm form);

} // namespace pyrax
