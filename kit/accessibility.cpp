/*
 * Gives Qt's accessibility layer interfaces for the kit's painted controls. kitAccessible,
 * registered once as a factory by InstallKitAccessibility, picks a role from the widget's class.
 * TKitAccessible then reads the widget's dynamic "Checked" and "Caption" properties on every
 * query, so its state and name follow the control without being cached. NotifyCheckedChanged only
 * posts an event saying the checked flag changed, and tools read the new value back through
 * state().
 */
#include "kit/accessibility.h"

#include "kit/clickpanel.h"
#include "kit/dropdownbutton.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>

namespace pyrax {

namespace {

class TKitAccessible : public QAccessibleWidget {
public:
    TKitAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // An invalid QVariant means the widget has no "Checked" property at all, so only controls
        // that carry one are reported as checkable.
        const QVariant checked = widget()->property("Checked");
        if (checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        // Every interface made with the ButtonMenu role reports a popup, whatever the widget.
        if (role() == QAccessible::ButtonMenu)
            state.hasPopup = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        // Qt's name (the accessible name or a buddy label) wins, and Caption is only the fallback:
        // with an empty accessible name and Caption "Aa" the name is "Aa".
        if (kind == QAccessible::Name && text.isEmpty())
            text = widget()->property("Caption").toString();
        return text;
    }
};

// The class-name key is ignored and the class is tested by qobject_cast; returning null leaves the
// object to Qt's other factories and built-in interfaces.
QAccessibleInterface* kitAccessible(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (qobject_cast<TBasicButton*>(widget) || qobject_cast<TBasicLabel*>(widget))
        return new TKitAccessible(widget, QAccessible::ButtonMenu);
    if (qobject_cast<TClickPanel*>(widget)) {
        // A click panel with a Checked property is a toggle and is reported as a check box;
        // without one it is a plain button.
        const bool toggle = widget->property("Checked").isValid();
        return new TKitAccessible(widget, toggle ? QAccessible::CheckBox : QAccessible::Button);
    }
    return nullptr;
}

} // namespace

void InstallKitAccessibility()
{
    // The static local runs the lambda only on the first call, so repeated calls register the
    // factory once.
    static const bool installed = [] {
        QAccessible::installFactory(kitAccessible);
        return true;
    }();
    (void)installed;
}

void NotifyCheckedChanged(QWidget* control, bool checked)
{
    // Nothing is built or sent while no assistive tool is active.
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    // Marks only which flag changed; the value itself is read back through state().
    changed.checked = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
    (void)checked;
}

} // namespace pyrax
