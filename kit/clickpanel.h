#pragma once
// The base of the kit's buttons and toggles: a mouse-event panel that acts on
// a click (left press and release inside), on Space and on Enter, and shows
// a focus mark while the keyboard has brought the focus to it.
//
// Space and Enter presses are taken, so a dialog's default button never sees
// them; the action runs on the release of a key pressed on the control (the
// release of Enter that chose in a menu or another window runs nothing).

#include "kit/focusmark.h"
#include "kit/mouseeventpanel.h"

namespace pyrax {

class TClickPanel : public TMouseEventPanel {
    Q_OBJECT

public:
    explicit TClickPanel(QWidget* parent = nullptr);

protected:
    // What a click does (`byKeyboard`: Space or Enter). Here: emits Click(),
    // or LeftMouseBtnUp for a key when nothing receives Click (as Enter
    // does on every mouse-event panel).
    virtual void Clicked(bool byKeyboard);
    const TFocusMark& FocusMark() const { return FFocusMark; }
    // Draws the focus mark inside the border's room.
    void DrawFocusMark(QPainter& painter) const;
    // For a paintEvent, before the panel paints: the look of this paint,
    // set without asking for another paint.
    void SetPaintGradient(const TGradient& gradient);
    void SetPaintBorder(const TBorder& border);
    void SetPaintBorderColor(const QColor& color);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TFocusMark FFocusMark;
    int FKeyDown = 0;
};

// Space and Enter (without Alt, Control or Meta): the keys that click.
bool IsClickKey(const QKeyEvent* event);

} // namespace pyrax
