/*
 * Implements the spin edit's arithmetic without any widgets: it parses typed text, clamps or
 * saturates values, negates and adds without overflow, times auto-repeat and builds the display
 * text. The functions share no state and can be called in any order. Most take 64-bit input, so a
 * caller can compute a step or a negation wide and narrow it only at the end.
 */
#include "kit/edits/spinvalue.h"

#include <algorithm>
#include <limits>

namespace pyrax {

namespace {

// The repeat interval returned whenever no repeat timer runs. Each later step shortens it, down to
// kMinRepeatInterval.
constexpr int kInitialRepeatInterval = 400;
constexpr int kMinRepeatInterval = 100;

} // namespace

int SaturateToInt(qint64 value)
{
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool IsInSpinRange(qint64 value, qint64 min, qint64 max)
{
    return value >= min && value <= max;
}

qint64 SaturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // __builtin_add_overflow reports whether the exact sum fits. Overflow needs a and b to share a
    // sign, so the sign of b alone picks the limit.
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 SaturatingNegate(qint64 value)
{
    // The lowest value has no positive counterpart, so it maps to the highest value instead of
    // wrapping back to itself.
    return value == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -value;
}

qint64 ClampWideSpinValue(qint64 value, qint64 min, qint64 max)
{
    // Equal bounds mean there is no range, and the value passes through unchanged.
    if (min == max)
        return value;
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    return value;
}

int ClampSpinValue(qint64 value, int min, int max)
{
    // Without a range the 64-bit value is only narrowed, for example 2147483648 becomes
    // 2147483647. After the two clamps below, the result lies between int bounds, so that cast
    // cannot truncate.
    if (min == max)
        return SaturateToInt(value);
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    return static_cast<int>(value);
}

std::optional<qint64> ParseSpinText(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // At most one sign is consumed. A second sign then fails the digit check, so "--1" yields
    // nothing.
    if (i < trimmed.size() && (trimmed.at(i) == QLatin1Char('-') || trimmed.at(i) == QLatin1Char('+'))) {
        negative = trimmed.at(i) == QLatin1Char('-');
        ++i;
    }
    // Empty text and a bare sign contain no digit.
    if (i == trimmed.size())
        return std::nullopt;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 magnitude = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // When the next digit would pass the 64-bit maximum, the magnitude sticks at kMax, and
        // later digits keep it there. Negating kMax cannot overflow, so a huge negative text gives
        // -kMax rather than the lowest value.
        magnitude = magnitude > (kMax - digit) / 10 ? kMax : magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

int NextRepeatInterval(int interval, bool timerRunning)
{
    if (!timerRunning)
        return kInitialRepeatInterval;
    // interval × 7 / 10 in whole numbers, rounded half to even.
    const qint64 tenfold = static_cast<qint64>(interval) * 7;
    qint64 next = tenfold / 10;
    const qint64 rest = tenfold % 10;
    if (rest > 5 || (rest == 5 && next % 2 != 0))
        ++next;
    // For example, 137 gives 959, then 95 with rest 9, which rounds up to 96; the floor then
    // raises it to 100.
    return static_cast<int>(std::max<qint64>(next, kMinRepeatInterval));
}

QString SpinDisplayText(qint64 value, const QString& prefix, const QString& suffix, bool focused)
{
    const QString number = QString::number(value);
    return focused ? number : prefix + number + suffix;
}

} // namespace pyrax
