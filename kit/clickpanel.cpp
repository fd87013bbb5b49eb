/*
 * Turns mouse and keyboard input into one click action. A left release inside the panel after a
 * left press counts as a click, and so does the release of Space or Enter pressed on the panel;
 * both call Clicked. FKeyDown ties a key press to its release and is cleared on release and on
 * focus loss. The SetPaint helpers change the border or gradient with OnChange detached or
 * skipped, so a paint event can set its look without asking for another paint.
 */
#include "kit/clickpanel.h"

#include "kit/accessibility.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace pyrax {

bool IsClickKey(const QKeyEvent* event)
{
    const int key = event->key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
           && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
}

TClickPanel::TClickPanel(QWidget* parent) : TMouseEventPanel(parent)
{
    InstallKitAccessibility();
}

void TClickPanel::Clicked(bool byKeyboard)
{
    // A keyboard click emits LeftMouseBtnUp only when no slot is connected to Click; otherwise,
    // and for every mouse click, Click is emitted.
    if (byKeyboard && !isSignalConnected(QMetaMethod::fromSignal(&TMouseEventPanel::Click)))
        emit LeftMouseBtnUp();
    else
        emit Click();
}

void TClickPanel::DrawFocusMark(QPainter& painter) const
{
    // Insets the mark by 2 pixels at the top left and 3 at the bottom right, which keeps it clear
    // of the border.
    FFocusMark.Draw(painter, this, rect().adjusted(2, 2, -3, -3));
}

void TClickPanel::SetPaintGradient(const TGradient& gradient)
{
    Gradient().Assign(gradient); // copies without OnChange
}

void TClickPanel::SetPaintBorder(const TBorder& border)
{
    // OnChange is moved out and restored afterwards, so Assign cannot fire a repaint. Restoring it
    // keeps later border changes repainting.
    TNotifyEvent repaint = std::move(Border().OnChange);
    Border().OnChange = nullptr;
    Border().Assign(border);
    Border().OnChange = std::move(repaint);
}

void TClickPanel::SetPaintBorderColor(const QColor& color)
{
    TNotifyEvent repaint = std::move(Border().OnChange);
    Border().OnChange = nullptr;
    Border().SetColor(color);
    Border().OnChange = std::move(repaint);
}

void TClickPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The click is decided before the base class handles the release, and Clicked runs only after
    // that handling has finished.
    const bool click = event->button() == Qt::LeftButton && LeftMouseDown()
                       && rect().contains(event->position().toPoint());
    TMouseEventPanel::mouseReleaseEvent(event);
    if (click)
        Clicked(false);
}

void TClickPanel::keyPressEvent(QKeyEvent* event)
{
    if (IsClickKey(event)) {
        event->accept();
        // Auto-repeated presses leave FKeyDown as it is; only a real press records the key.
        if (!event->isAutoRepeat())
            FKeyDown = event->key();
        return;
    }
    TMouseEventPanel::keyPressEvent(event);
}

void TClickPanel::keyReleaseEvent(QKeyEvent* event)
{
    if (IsClickKey(event)) {
        event->accept();
        if (event->isAutoRepeat())
            return;
        // A release of a key pressed elsewhere (for example Enter held over from another window)
        // clears the state without clicking. KeyUp is still emitted for it.
        const bool pressedHere = FKeyDown == event->key();
        FKeyDown = 0;
        if (pressedHere)
            Clicked(true);
        emit KeyUp(event->key(), event->modifiers());
        return;
    }
    TMouseEventPanel::keyReleaseEvent(event);
}

void TClickPanel::focusInEvent(QFocusEvent* event)
{
    FFocusMark.FocusIn(event);
    TMouseEventPanel::focusInEvent(event);
}

void TClickPanel::focusOutEvent(QFocusEvent* event)
{
    // Forgets a held key, so its release after the focus returns does not click.
    FKeyDown = 0;
    TMouseEventPanel::focusOutEvent(event);
}

} // namespace pyrax
