/*
 * Tracks the panel's control state. Enter, leave, press, release, focus, enable-change and show
 * events each end in UpdateState, which rebuilds the state from the widget and the two button
 * flags, emits StateChanged and repaints. The press and release handlers also turn raw buttons
 * into LeftMouseBtnDown, LeftMouseBtnUp and RightClick. Enter key releases become Click or
 * LeftMouseBtnUp.
 */
#include "kit/mouseeventpanel.h"

#include "kit/dpi.h"
#include "kit/kitcolors.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

namespace pyrax {

namespace {

// These design sizes are in unscaled pixels and pass through ScaleForDpi at each use.
constexpr int kDesignWidth = 185;
constexpr int kDesignHeight = 87;
constexpr int kDesignMinWidth = 80;

} // namespace

TMouseEventPanel::TMouseEventPanel(QWidget* parent) : TGradientPanel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(ScaleForDpi(kDesignMinWidth));
    resize(ScaleForDpi(kDesignWidth), ScaleForDpi(kDesignHeight));
    SetUseParentColor(false);
    Border().SetEnabled(false);
    Gradient().SetEnabled(false);
    SetBgColor(QColor(255, 255, 255));
}

QSize TMouseEventPanel::sizeHint() const
{
    return QSize(ScaleForDpi(kDesignWidth), ScaleForDpi(kDesignHeight));
}

void TMouseEventPanel::UpdateState()
{
    FState.Active = IsMouseInControl(this);
    FState.Focused = hasFocus();
    FState.Enabled = isEnabled();
    // Down is true while either button flag is set.
    FState.Down = FLeftMouseDown || FRightMouseDown;
    emit StateChanged();
    Repaint();
}

void TMouseEventPanel::enterEvent(QEnterEvent* event)
{
    TGradientPanel::enterEvent(event);
    UpdateState();
    emit Activate();
}

void TMouseEventPanel::leaveEvent(QEvent* event)
{
    TGradientPanel::leaveEvent(event);
    UpdateState();
    emit Deactivate();
}

void TMouseEventPanel::mousePressEvent(QMouseEvent* event)
{
    // Deactivate and Activated fire on every press, before focus or state change.
    emit Deactivate();
    emit Activated();
    // Focus follows a click only if the policy includes ClickFocus, which the StrongFocus set in
    // the constructor does.
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        FLeftMouseDown = true;
    else if (event->button() == Qt::RightButton)
        FRightMouseDown = true;
    UpdateState();
    // LeftMouseBtnDown fires after UpdateState, so receivers already see Down set.
    if (FLeftMouseDown && event->button() == Qt::LeftButton)
        emit LeftMouseBtnDown();
    event->accept();
}

void TMouseEventPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers a double click in place of the second press, so forwarding it makes that click
    // count as a press.
    mousePressEvent(event);
}

void TMouseEventPanel::mouseReleaseEvent(QMouseEvent* event)
{
    emit Activate();
    // The flags are saved and cleared before UpdateState, so the state shows no button held when
    // the signals below fire.
    const bool leftWasDown = FLeftMouseDown;
    const bool rightWasDown = FRightMouseDown;
    FLeftMouseDown = false;
    FRightMouseDown = false;
    UpdateState();
    // Left takes precedence: if both buttons were held, only LeftMouseBtnUp fires. A right release
    // counts as RightClick only when it ends inside the panel's rectangle.
    if (leftWasDown)
        emit LeftMouseBtnUp();
    else if (rightWasDown && rect().contains(event->position().toPoint()))
        emit RightClick();
    event->accept();
}

void TMouseEventPanel::keyReleaseEvent(QKeyEvent* event)
{
    if (hasFocus() && !event->isAutoRepeat()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // isSignalConnected checks for receivers of Click at the moment of the release.
        if (isSignalConnected(QMetaMethod::fromSignal(&TMouseEventPanel::Click)))
            emit Click();
        else
            emit LeftMouseBtnUp();
    }
    // KeyUp fires for every key release, including auto-repeats and releases without focus.
    emit KeyUp(event->key(), event->modifiers());
    event->accept();
}

void TMouseEventPanel::focusInEvent(QFocusEvent* event)
{
    TGradientPanel::focusInEvent(event);
    UpdateState();
}

void TMouseEventPanel::focusOutEvent(QFocusEvent* event)
{
    TGradientPanel::focusOutEvent(event);
    // Losing focus during a press clears both flags, so the later release emits neither
    // LeftMouseBtnUp nor RightClick.
    FLeftMouseDown = false;
    FRightMouseDown = false;
    UpdateState();
}

void TMouseEventPanel::changeEvent(QEvent* event)
{
    TGradientPanel::changeEvent(event);
    // Only enabled changes alter the state; other change events are left to the base class.
    if (event->type() == QEvent::EnabledChange)
        UpdateState();
}

void TMouseEventPanel::showEvent(QShowEvent* event)
{
    TGradientPanel::showEvent(event);
    UpdateState();
}

} // namespace pyrax
