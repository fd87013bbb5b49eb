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

// The fixed-pitch font of the editors and the preview in the size of the
// system's general font: the system's fixed font when the font it resolves
// to is fixed-pitch, else "DejaVu Sans Mono" (the project's set-up installs
// it). A desktop's "monospace" may resolve to a font that does not declare
// itself fixed-pitch, and an editor must never show proportional text.
QFont GetFixedPitchFont();

// `candidate` when the font it resolves to is fixed-pitch, else
// "DejaVu Sans Mono" in the candidate's size.
QFont ChooseFixedPitchFont(const QFont& candidate);

// The width of a vertical scroll bar plus twice the frame width of the style.
int GetVScrollBarWidth();

} // namespace pyrax
