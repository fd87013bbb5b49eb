/*
 * Paints one-pixel lines along whichever sides of the widget are enabled, in a settable colour,
 * and draws no background. Each setter stores its value and schedules a repaint.
 */
#include "kit/rowlists/rowbar.h"

#include <QtGui/QPainter>

namespace pyrax {

TRowBar::TRowBar(QWidget* parent) : QWidget(parent)
{
}

void TRowBar::SetLines(TBorder::TEnabledLines lines)
{
    FLines = lines;
    update();
}

void TRowBar::SetLineColor(const QColor& color)
{
    FLineColor = color;
    update();
}

void TRowBar::paintEvent(QPaintEvent*)
{
    // With no sides set, the painter is never created and nothing is drawn.
    if (FLines.isEmpty())
        return;
    QPainter painter(this);
    const QRect r = rect();
    using L = TBorder::TEnabledLine;
    if (FLines.contains(L::elLeft))
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), FLineColor);
    if (FLines.contains(L::elTop))
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), FLineColor);
    // QRect::right() and bottom() are the last pixel inside the rect, so the right and bottom
    // lines stay within the widget.
    if (FLines.contains(L::elRight))
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), FLineColor);
    if (FLines.contains(L::elBottom))
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), FLineColor);
}

} // namespace pyrax
