#pragma once
// Korean ISO-2022-KR as code page 50225 holds it: ASCII and KS X 1001 shifted
// out with SO and SI, KS X 1001 mapped as Windows' code page 949 maps it.
//
// Written as the standard form has it: the designation "ESC $ ) C" once at the
// start, SI before every ASCII character that follows Korean ones, and the
// text ends in ASCII. The shift-state machine is that of iso2022.h.

#include "runtime/encodings/iso2022.h"

namespace pyrax {

// The designations of ISO-2022-KR.
const TIso2022Page& Iso2022KrPage();

} // namespace pyrax
