/*
 * Shows a dotted focus frame only when a control got its focus by keyboard. FocusIn sets or clears
 * a flag from the focus reason. Shown combines that flag with the control's current focus, and
 * Draw paints only when Shown holds, so a stale flag on an unfocused control draws nothing.
 */
#include "kit/base/focusmark.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace pyrax {

void TFocusMark::FocusIn(const QFocusEvent* event)
{
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        // A click clears the flag, so a control focused by mouse shows no frame.
        FByKeyboard = false;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        // The focus comes back to where it was: so does the mark.
        break;
    // Tab, Backtab, shortcuts and any other reason count as keyboard.
    default:
        FByKeyboard = true;
        break;
    }
}

bool TFocusMark::Shown(const QWidget* control) const
{
    return FByKeyboard && control->hasFocus();
}

void TFocusMark::Draw(QPainter& painter, const QWidget* control, const QRect& rect, const QColor& color) const
{
    // Rectangles under 3 pixels on either side get no frame.
    if (!Shown(control) || rect.width() < 3 || rect.height() < 3)
        return;
    painter.save();
    // Every second pixel, like the platform's focus rectangles.
    for (int x = rect.left(); x <= rect.right(); x += 2) {
        painter.fillRect(QRect(x, rect.top(), 1, 1), color);
        painter.fillRect(QRect(x, rect.bottom(), 1, 1), color);
    }
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        painter.fillRect(QRect(rect.left(), y, 1, 1), color);
        painter.fillRect(QRect(rect.right(), y, 1, 1), color);
    }
    painter.restore();
}

} // namespace pyrax
