#include "testing/widgets.h"

#include "kit/dpi.h"

#include <QtGui/QCursor>
#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>

namespace pyrax::testing {

TPinnedDpi::TPinnedDpi(double pixelsPerInch) : FBefore(PixelsPerInchOverride())
{
    SetPixelsPerInchOverride(pixelsPerInch);
}

TPinnedDpi::~TPinnedDpi()
{
    SetPixelsPerInchOverride(FBefore);
}

bool ShowAndWait(QWidget* widget)
{
    QWidget* window = widget->window();
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

QImage GrabImage(QWidget* widget)
{
    QImage image = widget->grab().toImage();
    if (image.devicePixelRatio() != 1.0) {
        image = image.scaled(widget->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        image.setDevicePixelRatio(1.0);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QColor PixelAt(const QImage& image, int x, int y)
{
    const QColor color = image.pixelColor(x, y);
    return QColor(color.red(), color.green(), color.blue());
}

void HoverOver(QWidget* widget, QPoint pos)
{
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    const QPoint global = widget->mapToGlobal(pos);
    QCursor::setPos(global);
    QEnterEvent enter(QPointF(pos), QPointF(widget->window()->mapFromGlobal(global)), QPointF(global));
    QApplication::sendEvent(widget, &enter);
    QTest::mouseMove(widget, pos);
}

void MoveMouseAway(QWidget* widget)
{
    QCursor::setPos(QPoint(-10000, -10000));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

} // namespace pyrax::testing
