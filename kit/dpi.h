#pragma once
// DPI rescaling. The windows' pixel sizes are design sizes for a screen of 115
// pixels per inch; ScaleForDpi turns them into pixels of this screen.
//
// A window either passes its sizes through ScaleForDpi as it builds itself, or
// is built with design sizes and rescaled once with ScaleControlForDpi; never
// both.

#include <optional>

class QWidget;

namespace pyrax {

// The logical pixels per inch of the primary screen (96 without a screen), or
// the pinned value while one is set.
double ScreenPixelsPerInch();
// Pins the value ScreenPixelsPerInch answers (tests, the picture gallery);
// nothing returns to the screen's value.
void SetPixelsPerInchOverride(std::optional<double> pixelsPerInch);
// The pinned value, if any.
std::optional<double> PixelsPerInchOverride();

// `length` × pixelsPerInch ÷ 115, rounded to the nearest integer, a half to
// the even neighbour.
int ScaleForDpiAt(double pixelsPerInch, int length);
// ScaleForDpiAt with ScreenPixelsPerInch().
int ScaleForDpi(int length);

// Rescales `control` and every widget inside it, in creation order:
// - a parentless window and every TVYXPanel get their minimum and maximum
//   sizes scaled;
// - a control that no layout places and that is not anchored on all four
//   sides gets its width (unless anchored left and right; within its size
//   limits) and its height (unless anchored top and bottom) scaled; not
//   anchored left (top), it keeps its right (bottom) edge, else its left
//   (top) is scaled; windows keep their position; its contents margins are
//   scaled;
// - a control placed by a layout keeps its geometry and margins.
void ScaleControlForDpi(QWidget* control);

// ScaleControlForDpi for every parentless window of the application.
void ScaleApplicationForDpi();

} // namespace pyrax
