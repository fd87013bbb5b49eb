#pragma once
// Colour helpers for the painted controls.

#include <QtGui/QColor>

namespace pyrax {

// `color` with red, green and blue each raised by `amount`, kept within 0..255;
// alpha unchanged.
QColor LightenColor(const QColor& color, int amount);

} // namespace pyrax
