/*
 * Counts a widget as an inner control if it implements IAmInnerControl or its object name starts
 * with "qt_". Null is never an inner control.
 */
#include "kit/innercontrol.h"

#include <QtWidgets/QWidget>

namespace pyrax {

bool IsInnerControl(const QWidget* widget)
{
    if (!widget)
        return false;
    if (dynamic_cast<const IAmInnerControl*>(widget))
        return true;
    return widget->objectName().startsWith(QLatin1String("qt_"));
}

} // namespace pyrax
