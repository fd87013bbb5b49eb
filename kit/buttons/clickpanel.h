#pragma once
// The base of the kit's buttons and toggles: a mouse-event panel (a Qt button
// underneath, which clicks on a left click, Space and Enter) that shows a
// focus mark while the keyboard has brought the focus to it, and sets its
// look for a paint without asking for another.

#include "kit/base/focusmark.h"
#include "kit/panels/mouseeventpanel.h"

namespace pyrax {

class TClickPanel : public TMouseEventPanel {
    Q_OBJECT

public:
    explicit TClickPanel(QWidget* parent = nullptr);

protected:
    // Draws the focus mark inside the border's room.
    void DrawFocusMark(QPainter& painter) const;
    // For a paintEvent, before the panel paints: the look of this paint,
    // set without asking for another paint.
    void SetPaintGradient(const TGradient& gradient);
    void SetPaintBorder(const TBorder& border);
    void SetPaintBorderColor(const QColor& color);

    void focusInEvent(QFocusEvent* event) override;

private:
    TFocusMark FFocusMark;
};

} // namespace pyrax
