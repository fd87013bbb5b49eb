#pragma once
// The mouse-event panel: a gradient panel that keeps its control state (mouse
// over it, focused, enabled, button held) current and reports simplified
// mouse events as signals. Every painted button and check box of the kit
// derives from it.

#include "kit/gradientpanel.h"

namespace pyrax {

struct TControlState {
    bool Active = false;  // the mouse is inside the control
    bool Focused = false;
    bool Enabled = true;
    bool Down = false;    // a mouse button is held on the control
    bool operator==(const TControlState&) const = default;
};

class TMouseEventPanel : public TGradientPanel {
    Q_OBJECT

public:
    // White, without border and gradient, reached by Tab, no double clicks
    // (a second click is a click), at least 80 design pixels wide.
    explicit TMouseEventPanel(QWidget* parent = nullptr);

    const TControlState& ControlState() const { return FState; }
    // Whether the left button was pressed on the control and not yet released.
    bool LeftMouseDown() const { return FLeftMouseDown; }

    // Reads the state anew, emits StateChanged and repaints.
    void UpdateState();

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
    // Enter released while the control has the focus; without a receiver,
    // Enter emits LeftMouseBtnUp instead.
    void Click();
    // Every key released on the control, after the above.
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TControlState FState;
    bool FLeftMouseDown = false;
    bool FRightMouseDown = false;
};

} // namespace pyrax
