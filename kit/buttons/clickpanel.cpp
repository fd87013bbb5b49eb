/*
 * Draws the focus mark and sets the look for one paint without asking for another. The border
 * setters take the border's OnChange handler aside, change the border, then put the handler back,
 * so no repaint is queued.
 */
#include "kit/buttons/clickpanel.h"

#include "kit/panels/kitaccessible.h"

#include <QtGui/QPainter>

namespace pyrax {

TClickPanel::TClickPanel(QWidget* parent) : TMouseEventPanel(parent)
{
    InstallKitAccessibility();
}

void TClickPanel::DrawFocusMark(QPainter& painter) const
{
    // Insets 2 pixels at the top-left and 3 at the bottom-right. A 100 x 30 panel gets the mark
    // from (2,2) to (96,26).
    FFocusMark.Draw(painter, this, rect().adjusted(2, 2, -3, -3));
}

void TClickPanel::SetPaintGradient(const TGradient& gradient)
{
    Gradient().Assign(gradient); // copies without OnChange
}

void TClickPanel::SetPaintBorder(const TBorder& border)
{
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

void TClickPanel::focusInEvent(QFocusEvent* event)
{
    FFocusMark.FocusIn(event);
    TMouseEventPanel::focusInEvent(event);
}

} // namespace pyrax
