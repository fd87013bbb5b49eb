/*
 * Helpers for widget tests: a scoped DPI override, showing a window, pixel-exact grabs, faked
 * hover and leave, a report of clipped or squeezed controls, and pixel counts. GrabImage, PixelAt
 * and CountPixels work together: images come back at logical size, and colours are compared by
 * red, green and blue only.
 */
#include "testing/widgets.h"

#include "kit/base/dpi.h"

#include <QtGui/QCursor>
#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>

namespace pyrax::testing {

// The previous override is kept so the destructor restores it, and nested scopes unwind in order.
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
    // The top-level window is shown, since a child is exposed only with it; false when it is not
    // exposed within QTest's time limit.
    return QTest::qWaitForWindowExposed(window);
}

QImage GrabImage(QWidget* widget)
{
    QImage image = widget->grab().toImage();
    // On a high-density screen, grab gives device pixels. Scaling to the widget's size with
    // nearest-pixel sampling makes x and y logical: a 100x50 widget grabbed at ratio 2 as 200x100
    // comes back as 100x50.
    if (image.devicePixelRatio() != 1.0) {
        image = image.scaled(widget->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        image.setDevicePixelRatio(1.0);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QColor PixelAt(const QImage& image, int x, int y)
{
    const QColor color = image.pixelColor(x, y);
    // Rebuilt from RGB alone, so alpha never decides an equality check.
    return QColor(color.red(), color.green(), color.blue());
}

void HoverOver(QWidget* widget, QPoint pos)
{
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    const QPoint global = widget->mapToGlobal(pos);
    QCursor::setPos(global);
    // An enter event first, so the hover state begins, then a move to the same point.
    QEnterEvent enter(QPointF(pos), QPointF(widget->window()->mapFromGlobal(global)), QPointF(global));
    QApplication::sendEvent(widget, &enter);
    QTest::mouseMove(widget, pos);
}

void MoveMouseAway(QWidget* widget)
{
    // Far off any screen, so no widget lies under the cursor.
    QCursor::setPos(QPoint(-10000, -10000));
    // The window system's leave event for the window, then the widget's own.
    QCoreApplication::processEvents();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

namespace {

QString Describe(const QWidget* widget)
{
    const QString name = widget->objectName().isEmpty() ? QStringLiteral("(unnamed)") : widget->objectName();
    return name + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className()) + u')';
}

bool IsScrolledContent(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

void CollectCut(const QWidget* widget, Qt::Orientations measured, QStringList& cut)
{
    for (const QObject* child : widget->children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (!control || control->isWindow() || !control->isVisible())
            continue;
        // Qt's own children, named with "qt_", are skipped.
        if (control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect at = control->geometry();
        // Content inside a scroll area's viewport may lie outside it by design, so it is not
        // reported as cut.
        if (!IsScrolledContent(control) && !widget->rect().contains(at)) {
            cut << Describe(control)
                       + QStringLiteral(": at %1,%2 %3x%4 outside %5 (%6x%7)")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(at.width())
                             .arg(at.height())
                             .arg(Describe(widget))
                             .arg(widget->width())
                             .arg(widget->height());
        }
        // The larger of the hint and the explicit minimum; a zero side asks for nothing.
        const QSize needed = control->minimumSizeHint().expandedTo(control->minimumSize());
        const bool narrow =
            measured.testFlag(Qt::Horizontal) && needed.width() > 0 && control->width() < needed.width();
        const bool low = measured.testFlag(Qt::Vertical) && needed.height() > 0 && control->height() < needed.height();
        if (narrow || low) {
            cut << Describe(control)
                       + QStringLiteral(": %1x%2, needs %3x%4")
                             .arg(control->width())
                             .arg(control->height())
                             .arg(needed.width())
                             .arg(needed.height());
        }
        CollectCut(control, measured, cut);
    }
}

} // namespace

QStringList CutControls(const QWidget* root, Qt::Orientations measured)
{
    QStringList cut;
    CollectCut(root, measured, cut);
    return cut;
}

int CountPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += PixelAt(image, x, y) == color;
    }
    return count;
}

QIcon PlainIcon(const QColor& color, int edge)
{
    QPixmap pixmap(edge, edge);
    pixmap.fill(color);
    return QIcon(pixmap);
}

void RunPendingEvents()
{
    QApplication::processEvents();
    // A second pass handles the events that were posted while the first pass ran.
    QApplication::processEvents();
}

} // namespace pyrax::testing
