/*
 * Paints a ring of kSteps dots whose fading shows a turning head. An 80 ms timer advances FStep
 * and repaints, and SetAnimated starts or stops that timer.
 */
#include "ui/mainwindow/busyindicator.h"

#include "kit/base/dpi.h"

#include <QtGui/QPainter>

#include <cmath>
#include <numbers>

namespace pyrax {

TBusyIndicator::TBusyIndicator(QWidget* parent) : QWidget(parent)
{
    FTimer.setInterval(80);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        FStep = (FStep + 1) % kSteps;
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBusyIndicator::SetAnimated(bool animated)
{
    // A call with the state already in force does nothing, so a running timer is not restarted.
    if (animated == Animated())
        return;
    if (animated)
        FTimer.start();
    else
        FTimer.stop();
    update();
}

QSize TBusyIndicator::sizeHint() const
{
    return QSize(ScaleForDpi(20), ScaleForDpi(20));
}

void TBusyIndicator::paintEvent(QPaintEvent*)
{
    if (width() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    const qreal radius = side * 0.36;
    const qreal dot = side * 0.09;
    const QColor base(60, 127, 177);
    for (int i = 0; i < kSteps; ++i) {
        // The dot of the current step is the darkest; the ones behind it fade.
        const int age = (FStep - i + kSteps) % kSteps;
        QColor color = base;
        // Alpha falls from 1.0 at age 0 to about 0.22 at age 11 (1 - 11/12 * 0.85); a stopped ring
        // shows every dot at 0.35.
        color.setAlphaF(Animated() ? 1.0 - age / static_cast<double>(kSteps) * 0.85 : 0.35);
        const double angle = 2 * std::numbers::pi * i / kSteps;
        // Angle 0 lies straight above the centre, and angles grow clockwise because the cosine is
        // subtracted from y.
        const QPointF at(centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(at, dot, dot);
    }
}

} // namespace pyrax
