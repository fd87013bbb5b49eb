#pragma once
// The system's user-interface font and related metrics. Needs a
// QGuiApplication (GetVScrollBarWidth a QApplication for its style).

#include <QtGui/QFont>

namespace pyrax {

// The point size of the system's general user-interface font; 9 when unknown.
int GetSystemFontSize();

// Gives `font` the family and the point size of the system's general font.
void AssignSystemFont(QFont& font);

// Gives `font` the system font's family when `takeName`, its size when `takeSize`.
void AdjustFontToSystemFont(QFont& font, bool takeName, bool takeSize);

// Whether ClearType (sub-pixel smoothing) is on. The platform gives no way to
// ask, so this answers false and callers keep the plain smoothing.
bool IsClearTypeEnabled();

// The width of a vertical scroll bar plus twice the frame width of the style.
int GetVScrollBarWidth();

} // namespace pyrax
