#pragma once
// Byte counts as text, and sizes given in a unit.

#include "runtime/system/enumnames.h"

#include <QtCore/QString>

#include <cstdint>

namespace pyrax {

// Size units; each step is a factor of 1024. The names are stored in profiles.
#define PYRAX_SIZE_UNIT_MEMBERS(X) X(suByte) X(suKiloByte) X(suMegaByte) X(suGigaByte) X(suTeraByte) X(suPetaByte)
PYRAX_ENUM(TSizeUnit, PYRAX_SIZE_UNIT_MEMBERS)

// `bytes` in the largest unit that keeps the value at most 1024 (petabytes at the
// most), with no decimals for bytes, one for kilobytes and two above, the current
// locale's decimal separator, a blank and the unit's short name ("1,5 KB").
// A negative count counts as 0.
QString FormatByteSize(std::int64_t bytes);

// `value` multiplied by 1024 once per step above suByte (no overflow test).
std::int64_t SizeUnitToBytes(TSizeUnit unit, std::int64_t value);

// "B", "KB", "MB", "GB", "TB" or "PB"; empty for a value outside the enumeration.
QString GetSizeUnitName(TSizeUnit unit);

} // namespace pyrax
