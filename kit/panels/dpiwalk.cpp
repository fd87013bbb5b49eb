/*
 * Rescales a widget tree once for the screen's DPI. ScaleControlForDpi scales size limits for
 * parentless windows and TVYXPanel. It rescales geometry and contents margins for controls that no
 * layout places and that are not anchored on all sides. It then recurses into child widgets,
 * except Qt's internal "qt_" parts. ScaleApplicationForDpi starts it at each parentless top-level
 * window.
 */
#include "kit/panels/dpiwalk.h"

#include "kit/base/dpi.h"
#include "kit/base/placement.h"
#include "kit/panels/gradientpanel.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace pyrax {

namespace {

int ScaleLimit(int limit)
{
    // QWIDGETSIZE_MAX means "no limit" and is kept, not scaled.
    return limit >= QWIDGETSIZE_MAX ? limit : ScaleForDpi(limit);
}

void ScaleConstraints(QWidget* control)
{
    const QSize minimum(ScaleForDpi(control->minimumWidth()), ScaleForDpi(control->minimumHeight()));
    const QSize maximum(ScaleLimit(control->maximumWidth()), ScaleLimit(control->maximumHeight()));
    // Widen the range first so that Qt never sees minimum above maximum.
    if (maximum.width() >= control->maximumWidth()) {
        control->setMaximumWidth(maximum.width());
        control->setMinimumWidth(minimum.width());
    } else {
        control->setMinimumWidth(minimum.width());
        control->setMaximumWidth(maximum.width());
    }
    if (maximum.height() >= control->maximumHeight()) {
        control->setMaximumHeight(maximum.height());
        control->setMinimumHeight(minimum.height());
    } else {
        control->setMinimumHeight(minimum.height());
        control->setMaximumHeight(maximum.height());
    }
}

// The new extent of one axis: scaled, within the control's limits.
int ScaledExtent(int extent, int minimum, int maximum)
{
    // A maximum of 0 or QWIDGETSIZE_MAX caps nothing. The minimum is applied last and wins over
    // the cap, e.g. 40 scaled to 50 is capped to 45.
    int scaled = ScaleForDpi(extent);
    if (maximum > 0 && maximum < QWIDGETSIZE_MAX && maximum < scaled)
        scaled = maximum;
    return std::max(scaled, minimum);
}

void ScaleGeometry(QWidget* control)
{
    const TAnchors anchors = GetAnchors(control);
    const auto has = [&](TAnchorKind a) { return anchors.contains(a); };
    QRect geometry = control->geometry();
    if (!(has(TAnchorKind::akLeft) && has(TAnchorKind::akRight))) {
        // Unanchored left, the right edge is kept. For example, x 100 and width 40 give right 140;
        // a new width of 50 puts left at 90.
        const int right = geometry.x() + geometry.width();
        const int width = ScaledExtent(geometry.width(), control->minimumWidth(), control->maximumWidth());
        const int left = has(TAnchorKind::akLeft) ? ScaleForDpi(geometry.x()) : right - width;
        geometry.setRect(left, geometry.y(), width, geometry.height());
    }
    if (!(has(TAnchorKind::akTop) && has(TAnchorKind::akBottom))) {
        const int bottom = geometry.y() + geometry.height();
        const int height = ScaledExtent(geometry.height(), control->minimumHeight(), control->maximumHeight());
        const int top = has(TAnchorKind::akTop) ? ScaleForDpi(geometry.y()) : bottom - height;
        geometry.setRect(geometry.x(), top, geometry.width(), height);
    }
    // A window is only resized; its position stays.
    if (control->isWindow())
        control->resize(geometry.size());
    else
        control->setGeometry(geometry);
    const QMargins m = control->contentsMargins();
    control->setContentsMargins(ScaleForDpi(m.left()), ScaleForDpi(m.top()),
                                ScaleForDpi(m.right()), ScaleForDpi(m.bottom()));
}

} // namespace

void ScaleControlForDpi(QWidget* control)
{
    if (!control)
        return;
    // Limits are scaled only for parentless windows and TVYXPanel; other controls keep theirs.
    if ((control->isWindow() && !control->parentWidget()) || qobject_cast<TVYXPanel*>(control))
        ScaleConstraints(control);
    const TAnchors anchors = GetAnchors(control);
    if (!IsLayoutManaged(control) && anchors != TAnchors::all())
        ScaleGeometry(control);
    for (QObject* child : control->children()) {
        // Qt's own parts of a control (scroll bars, viewports) follow it.
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->objectName().startsWith(QLatin1String("qt_")))
            ScaleControlForDpi(widget);
    }
}

void ScaleApplicationForDpi()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window with a parent widget is among that parent's children, so it is reached through
        // it and scaled once.
        if (!window->parentWidget())
            ScaleControlForDpi(window);
    }
}

} // namespace pyrax
