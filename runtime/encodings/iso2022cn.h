#pragma once
// Simplified Chinese ISO-2022-CN as code page 50227 holds it: ASCII and GB 2312
// shifted out with SO and SI, nothing else (no CNS 11643 planes, which readers
// of the page do not know).
//
// Written as the standard form has it: "ESC $ ) A" once on every line before
// its first SO, SI before every ASCII character that follows GB 2312 ones, and
// the text ends in ASCII. Reading takes SO without a designation on its line
// too. The shift-state machine is that of iso2022.h.

#include "runtime/encodings/iso2022.h"

namespace pyrax {

// The designations of ISO-2022-CN.
const TIso2022Page& Iso2022CnPage();

} // namespace pyrax
