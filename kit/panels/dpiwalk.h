#pragma once
// The DPI walk: rescales a window built with design sizes (kit/base/dpi.h has
// the numbers). A window either passes its sizes through ScaleForDpi as it
// builds itself, or is built with design sizes and rescaled once with
// ScaleControlForDpi; never both.

class QWidget;

namespace pyrax {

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
