#include "kit/base/innercontrol.h"

#include <QtWidgets/QWidget>

namespace pyrax {

bool IsInnerControl(const QWidget* widget)
{
    if (!widget)
        return false;
    if (dynamic_cast<const IAmInnerControl*>(widget))
        return true;
    const auto isQtPart = [](const QWidget* w) { return w && w->objectName().startsWith(QLatin1String("qt_")); };
    // An unnamed widget inside one of Qt's parts (the scroll bar in a scroll
    // area's bar container) belongs to the same control.
    return isQtPart(widget) || (widget->objectName().isEmpty() && isQtPart(widget->parentWidget()));
}

} // namespace pyrax
