#pragma once
// The arithmetic of the spin edit, free of widgets: values are computed in 64
// bits and then clamped to the range or, without a range, saturated to the
// 32-bit limits, so no step, negation or typed number overflows.

#include <QtCore/QString>

#include <optional>

namespace pyrax {

// `value` limited to the 32-bit signed range.
int SaturateToInt(qint64 value);

// True when min <= value <= max.
bool IsInSpinRange(qint64 value, qint64 min, qint64 max);

// a + b, limited to the 64-bit signed range.
qint64 SaturatingAdd(qint64 a, qint64 b);
// -value, limited to the 64-bit signed range.
qint64 SaturatingNegate(qint64 value);

// The value a wide spin edit (64-bit values) with the range min..max
// stores: as ClampSpinValue, but without a range the value itself.
qint64 ClampWideSpinValue(qint64 value, qint64 min, qint64 max);

// The value a spin edit with the range min..max stores for `value`: with
// min == max there is no range and the value is only saturated; otherwise a
// value below min becomes min and then one above max becomes max (so with
// min > max, which a window passes through while it sets both bounds, the
// result is max).
int ClampSpinValue(qint64 value, int min, int max);

// The number a text stands for: an optional sign and at least one digit,
// blanks around it allowed. A number beyond the 64-bit range saturates.
// Nothing for any other text.
std::optional<qint64> ParseSpinText(const QString& text);

// The auto-repeat interval after a step: while a repeat timer runs,
// `interval` × 0.7 rounded (a half to the even neighbour), but at least 100;
// when none runs, 400.
int NextRepeatInterval(int interval, bool timerRunning);

// What the spin edit shows: the bare number while it has the focus,
// otherwise `prefix` + number + `suffix`.
QString SpinDisplayText(qint64 value, const QString& prefix, const QString& suffix, bool focused);

} // namespace pyrax
