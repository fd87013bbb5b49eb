#pragma once
// How well a text reads on its background: the contrast of two colours by
// their relative luminance (sRGB, as WCAG 2 defines it), from 1 (the same
// luminance) to 21 (black on white), and the text colour that reads on a
// given background. Every text the kit paints on a background of its own goes
// through ReadableTextColor, so a light or a dark colour scheme of the desktop
// never leaves a text unreadable.

#include <QtGui/QColor>

#include <initializer_list>
#include <span>

namespace pyrax {

// The least contrast of a text against its background.
constexpr double kMinTextContrast = 4.5;

// The relative luminance of `color` (0 black to 1 white); alpha is ignored.
double RelativeLuminance(const QColor& color);

// (lighter + 0.05) / (darker + 0.05) of the two luminances.
double ContrastRatio(const QColor& a, const QColor& b);

// The smallest contrast of `text` against any of `backgrounds` (21 for none).
double WorstContrast(const QColor& text, std::span<const QColor> backgrounds);

// The colour to paint a text of colour `wanted` with on `backgrounds` (all
// the colours the text may lie on, such as the two ends of a gradient):
// `wanted` when it reads on each of them (kMinTextContrast); otherwise the
// colour nearest to it on its straight way to black or to white, whichever
// reads better on the backgrounds, that reads on each of them. A colour made
// for the other side (dark text on a dark background) keeps the contrast it
// has against that side's end, so a strong text stays strong and a dim one
// dim. Black or white when nothing less reads.
QColor ReadableTextColor(const QColor& wanted, std::span<const QColor> backgrounds);
QColor ReadableTextColor(const QColor& wanted, std::initializer_list<QColor> backgrounds);

} // namespace pyrax
