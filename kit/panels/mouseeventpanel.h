#pragma once
// The mouse-event panel: a gradient panel on a QAbstractButton that keeps its
// control state (mouse over it, focused, enabled, button held) current and
// reports simplified mouse events as signals. Every painted button and check
// box of the kit derives from it.
//
// Qt's button does the clicking: a left click, Space and Enter (without Alt,
// Control or Meta, acting on the release of a key pressed on the control),
// a label's mnemonic, click() and an assistive tool's press all emit
// QAbstractButton::clicked, after checkable controls changed their state in
// nextCheckState(). The panel turns that, in one place, into its Click
// signal: windows connect Click of a kit button, never clicked (the kit's
// own source of it). Space and Enter presses are taken, so a dialog's
// default button never sees them.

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

    // Clicks the control as a key does (not as the mouse); nothing while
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
    // The control was pressed: once per press, whichever way (a left click
    // released on it, Space, Enter, a label's mnemonic, click(), an
    // assistive tool's press), never while disabled, after a toggle changed
    // its state. A press that is no mouse click and has no receiver of Click
    // emits LeftMouseBtnUp instead (Enter on any mouse-event panel). The
    // drop-downs report their choice as ItemClick and never emit Click.
    void Click();
    // Every key released on the control, after the above.
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    // The control's own reaction to a click, before the click is reported;
    // returns whether Click reports it. Here: nothing, true. The drop-down
    // opens or closes its menu instead of reporting.
    virtual bool ActOnClick();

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
    // The one place a click becomes Click (or LeftMouseBtnUp): every
    // QAbstractButton::clicked comes here.
    void ReportClick();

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
