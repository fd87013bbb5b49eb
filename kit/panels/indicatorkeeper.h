#pragma once
// Keeps the indicators of the standard check boxes and radio buttons
// readable on what lies behind them (ReadableIndicatorColors against the
// backdrop, kit/base/indicatorcolors.h): a light panel under a dark scheme
// gets light indicators, a dark ground outlines that show. The roles are
// worked out again whenever the control's palette or parent changes, so a
// panel's new colour and a new desktop scheme are followed; roles the keeper
// did not set stay as they are. Trees get branch arrows that read on their
// own ground the same way (the style draws them in the window text colour,
// which a light panel makes dark). Main thread only.

class QAbstractItemView;

namespace pyrax {

// Watches every check box and radio button of the application from now on.
// The program's start calls it before any window is made.
void KeepIndicatorsReadable();

// The same for the check boxes of `view`'s items, which lie on the view's
// own Base; for views that show check boxes.
void KeepItemIndicatorsReadable(QAbstractItemView& view);

} // namespace pyrax
