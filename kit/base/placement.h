#pragma once
// How a control is placed inside its parent, for the few routines that size
// controls themselves (DPI rescaling, a label's automatic width). A control
// that a layout of its parent places counts as aligned: its layout decides its
// geometry. A control placed by coordinates is anchored to the sides of its
// parent that its anchors name; without anchors set, to the left and the top.

#include "runtime/system/enumnames.h"

class QWidget;

namespace pyrax {

#define PYRAX_ANCHOR_KIND_MEMBERS(X) X(akLeft) X(akTop) X(akRight) X(akBottom)
PYRAX_ENUM(TAnchorKind, PYRAX_ANCHOR_KIND_MEMBERS)
using TAnchors = TEnumSet<TAnchorKind>;

// Records the anchors of a control placed by coordinates.
void SetAnchors(QWidget* control, TAnchors anchors);
// The recorded anchors, or left and top.
TAnchors GetAnchors(const QWidget* control);
// True when the control is anchored both left and right.
bool IsAnchoredLeftAndRight(const QWidget* control);

// True when a layout of the control's parent (at any depth of nested
// layouts) holds the control.
bool IsLayoutManaged(const QWidget* control);

} // namespace pyrax
