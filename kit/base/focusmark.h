#pragma once
// The focus mark of the painted controls: a dotted rectangle that shows which
// control the keyboard reaches. It shows only after the focus came by
// keyboard (Tab, a shortcut), as on most desktops, so a click does not
// leave a frame behind.

#include <QtCore/QRect>
#include <QtGui/QColor>

class QFocusEvent;
class QPainter;
class QWidget;

namespace pyrax {

class TFocusMark {
public:
    // Call from the control's focusInEvent.
    void FocusIn(const QFocusEvent* event);
    // True while `control` has the focus and got it by keyboard.
    bool Shown(const QWidget* control) const;
    // Draws the mark along the inside of `rect` when Shown.
    void Draw(QPainter& painter, const QWidget* control, const QRect& rect,
              const QColor& color = QColor(60, 90, 130)) const;

private:
    bool FByKeyboard = false;
};

} // namespace pyrax
