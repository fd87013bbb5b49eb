#pragma once
// The mouse-event panel: a gradient panel on a QAbstractButton that keeps its
// control state (mouse over it, focused, enabled, button held) current and
// reports simplified mouse events as signals. Every painted button and check
// box of the kit derives from it.
//
// Qt's button does the clicking: a left click, Space and Enter (without Alt,
// Control or Meta, acting on the release of a key pressed on the control),
// click() and an assistive tool's press all reach Clicked(), and checkable
// controls change their state through nextCheckState() first. Space and
// Enter presses are taken, so a dialog's default button never sees them.

#include "kit/panels/gradientpanel.h"

#include <QtWidgets/QAbstractButton>

namespace pyrax {

struct TControlState {
    bool Active = false; // the mouse is inside the control
    bool Focused = false;
    bool Enabled = true;
    bool Down = false; // a mouse button is held on the control
    bool operator==(const TControlState&) const = default;
};

class TMouseEventPanel : public TGradientPanelOf<QAbstractButton> {
    Q_OBJECT
    Q_PROPERTY(QColor BgColor READ BgColor WRITE SetBgColor)
    Q_PROPERTY(bool UseParentColor READ UseParentColor WRITE SetUseParentColor)

public:
    // White, without border and gradient, reached by Tab, no double clicks
    // (a second click is a click), at least 80 design pixels wide.
    explicit TMouseEventPanel(QWidget* parent = nullptr);

    const TControlState& ControlState() const { return FState; }
    // Whether the left button was pressed on the control and not yet released.
    bool LeftMouseDown() const { return FLeftMouseDown; }

    // Reads the state anew, emits StateChanged and repaints.
    void UpdateState();

    // Clicks the control as a key does (Clicked(true)); nothing while
    // disabled. An assistive tool's press comes this way.
    void ClickByKeyboard();

    QSize sizeHint() const override;

signals:
    // Hooks for derived controls.
    void Activate();
    void Deactivate();
    void Activated();
    void StateChanged();
    // Left button pressed on the control.
    void LeftMouseBtnDown();
    // Left button released after a press on the control, wherever the mouse is.
    void LeftMouseBtnUp();
    // Right button pressed and released inside the control.
    void RightClick();
    // The control was clicked (mouse, Space, Enter, an assistive tool); for a
    // key without a receiver of Click, LeftMouseBtnUp is emitted instead.
    void Click();
    // Every key released on the control, after the above.
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    // What a click does (`byKeyboard`: not by the mouse). Here: emits
    // Click(), or LeftMouseBtnUp for a key when nothing receives Click (as
    // Enter does on every mouse-event panel).
    virtual void Clicked(bool byKeyboard);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TControlState FState;
    bool FLeftMouseDown = false;
    bool FRightMouseDown = false;
    // The click Qt reports now came from the mouse.
    bool FClickByMouse = false;
    // The click key pressed on the control and not yet released.
    int FKeyDown = 0;
};

// Space and Enter (without Alt, Control or Meta): the keys that click.
bool IsClickKey(const QKeyEvent* event);

} // namespace pyrax
