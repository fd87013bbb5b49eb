#pragma once
// The colours of the indicators of check boxes and radio buttons (and of the
// check boxes in lists). A style fills the box or circle with Base, outlines
// it in a darker shade of Window and marks it with Text (Fusion: the circle
// Window darkened by 150 %, the box by 140 % and lightened again by 110 %).
// Under a dark scheme these roles are dark, also where the indicator stands
// on a light panel: there an empty circle shows as a filled black dot, and on
// dark grounds the darkened outline vanishes. The roles that do not fit the
// ground are replaced, and only those, so checked and unchecked read as under
// a light scheme. Main thread only.

#include <QtGui/QColor>
#include <QtGui/QPalette>

#include <initializer_list>
#include <span>

namespace pyrax {

// The least contrast of an indicator's outline against what lies around it
// and inside it (non-text contrast).
constexpr double kMinIndicatorContrast = 3.0;

// The roles of `colors` (a control's palette) that its indicators need
// changed to read on `grounds` (every colour around them), each colour group
// on its own; the result holds only these roles (its resolve mask), so the
// control keeps taking every other colour from its parent. Empty (no role)
// when the colours fit, as a light scheme's do on light panels:
// - Base, when it lies on the other side of the grounds from light to dark
//   (a dark fill on a light panel), becomes the first ground, and Text,
//   which marks on it, black or white, whichever reads better on it (a
//   disabled mark mid-grey when that reads at kMinIndicatorContrast);
// - Window, when Base was replaced or its outline shade does not show
//   (below 2:1) against the grounds or the fill, moves towards black (light
//   grounds) or white (dark grounds) until both outline shades read at
//   kMinIndicatorContrast on the grounds and the fill.
QPalette ReadableIndicatorColors(const QPalette& colors, std::span<const QColor> grounds);
QPalette ReadableIndicatorColors(const QPalette& colors, std::initializer_list<QColor> grounds);

// The outline shades a style draws from `window`: the circle's and the box's.
QColor CircleOutline(const QColor& window);
QColor BoxOutline(const QColor& window);

} // namespace pyrax
