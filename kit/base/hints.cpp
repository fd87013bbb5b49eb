/*
 * Implements the hint hook: a single application-wide event filter that reacts to each distinct
 * mouse move. It finds the widget under the cursor, climbs from inner parts to their control, and
 * emits that control's objectName. The constructor claims the global slot, Run installs the filter
 * on the application, and the destructor removes the filter and frees the slot.
 */
#include "kit/base/hints.h"

#include "kit/base/innercontrol.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace pyrax {

namespace {

// The one live hook. It is set by the constructor and cleared only by that same object's
// destructor.
TVyxHints* gInstance = nullptr;

} // namespace

std::optional<QString> HintControlName(const QWidget* widget)
{
    if (!widget)
        return std::nullopt;
    // Any hidden ancestor means the widget is not shown, so nothing is reported.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->isHidden())
            return std::nullopt;
    }
    const QWidget* control = widget;
    // Climbing past the last parent yields an empty name rather than nullopt.
    while (control && IsInnerControl(control))
        control = control->parentWidget();
    return control ? control->objectName() : QString();
}

TVyxHints::TVyxHints(QObject* parent) : QObject(parent)
{
    // Checked before anything is registered, so a failing second hook leaves
    // the first one as it is.
    if (gInstance)
        throw EHintHookError("Diese Komponente darf nur einmal pro Anwendung existieren!");
    gInstance = this;
}

TVyxHints::~TVyxHints()
{
    if (FRunning && qApp)
        qApp->removeEventFilter(this);
    if (gInstance == this)
        gInstance = nullptr;
}

TVyxHints* TVyxHints::Instance()
{
    return gInstance;
}

void TVyxHints::Run()
{
    if (FRunning || !qApp)
        return;
    qApp->installEventFilter(this);
    FRunning = true;
}

bool TVyxHints::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove || !watched->isWidgetType())
        return false;
    const auto* move = static_cast<QMouseEvent*>(event);
    const QPoint global = move->globalPosition().toPoint();
    // FReported keeps the first move from being compared against the initial timestamp 0 and
    // position (-1,-1).
    if (FReported && move->timestamp() == FLastTimestamp && global == FLastPosition)
        return false;
    FReported = true;
    FLastTimestamp = move->timestamp();
    FLastPosition = global;
    // The widget under the cursor, not the one that grabbed the mouse.
    QWidget* under = QApplication::widgetAt(global);
    // widgetAt finds nothing outside the program's own windows, so the watched widget stands in.
    if (!under)
        under = static_cast<QWidget*>(watched);
    if (const std::optional<QString> name = HintControlName(under))
        emit Hint(*name);
    // Always false: the event goes on to its receiver unchanged.
    return false;
}

} // namespace pyrax
