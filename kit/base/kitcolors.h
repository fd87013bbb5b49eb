#pragma once
// The kit's fixed colour table and the routines with which painted controls
// pick a colour for their mouse state. Main thread only.

#include "runtime/system/enumnames.h"

#include <QtGui/QColor>
#include <QtGui/QFont>

class QMenu;
class QWidget;

namespace pyrax {

#define PYRAX_HOVER_STATE_MEMBERS(X) X(hsActive) X(hsInactive) X(hsDisabled)
PYRAX_ENUM(THoverState, PYRAX_HOVER_STATE_MEMBERS)

// Colours for the mouse over the control, elsewhere, and a disabled control.
struct TStateColors {
    QColor Active;
    QColor Inactive;
    QColor Disabled;
};

struct TKitColors {
    QColor InfoText;        // labels of kind lkInfo
    QColor DescriptionText; // labels of kind lkDescription
    QColor ValueText;       // labels of kind lkValue
    TStateColors Link;      // link labels without colours of their own
    TStateColors CommandCaption;
    TStateColors CommandDescription;
};

// The kit colour table; the same object for the whole run.
const TKitColors& GetKitColors();

// The colour of `colors` for `state`.
QColor PickStateColor(const TStateColors& colors, THoverState state);

// True when the widget is visible and the mouse cursor lies inside it, as the
// window system last told (its enter and leave events): asking the window
// system where the cursor is would wait for an answer at every paint.
bool IsMouseInControl(const QWidget* control);

// hsDisabled for a disabled widget, else hsActive while the mouse is inside
// it, else hsInactive.
THoverState GetHoverState(const QWidget* control);

// The width in pixels of `text` drawn in `font`.
int GetTextWidthOfFont(const QFont& font, const QString& text);

// The height `menu` takes when it opens, as its style lays it out.
int GetPopupMenuHeight(const QMenu* menu);

} // namespace pyrax
