/*
 * Lightens a colour by adding one amount to each RGB channel and clamping each to 0..255.
 */
#include "runtime/gui/colors.h"

#include <algorithm>

namespace pyrax {

QColor LightenColor(const QColor& color, int amount)
{
    const auto raise = [amount](int channel) { return std::clamp(channel + amount, 0, 255); };
    // Converting first gives meaningful red, green and blue for an HSV or CMYK colour; e.g. (250,
    // 10, 0) raised by 20 gives (255, 30, 20).
    const QColor rgb = color.toRgb();
    return QColor(raise(rgb.red()), raise(rgb.green()), raise(rgb.blue()), rgb.alpha());
}

} // namespace pyrax
