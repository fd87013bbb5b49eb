#pragma once
// DPI rescaling. The windows' pixel sizes are design sizes for a screen of 115
// pixels per inch; ScaleForDpi turns them into pixels of this screen.
// Pure arithmetic: the windows pass their sizes through ScaleForDpi as they
// build themselves.

#include <optional>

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

} // namespace pyrax
