/*
 * Decides the accessible name and description of kit controls and tells assistive tools when a
 * name or a choice changes. Names are kept in dynamic properties on the widgets.
 * SetTranslatedAccessibleName sets kAccessibleNameTextProperty along a widget's focus-proxy chain,
 * and KitControlName, SetOwnAccessibleName and NameByLabel all leave such a name alone;
 * NameByLabel fills kLabelNameProperty. Events go through Send, which first hands them to a
 * watcher kept in a function-local static and then to Qt.
 */
#include "kit/base/accessibility.h"

#include "kit/base/accessiblewatcher.h"

#include "runtime/system/translation.h"

#include <QtCore/QVariant>
#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <utility>

namespace pyrax {

QString KitControlName(const QAccessibleWidget& face)
{
    // A QAccessibleWidget is always built on a QWidget, so the static cast holds.
    const auto* widget = static_cast<const QWidget*>(face.object());
    if (widget->property(kAccessibleNameTextProperty).isValid())
        return widget->accessibleName();
    QString name = widget->property(kLabelNameProperty).toString();
    if (!name.isEmpty())
        return name;
    // The qualified call skips any override of text(), so an interface whose text() calls this
    // function does not recurse into itself.
    name = face.QAccessibleWidget::text(QAccessible::Name);
    if (name.isEmpty())
        name = widget->property("Caption").toString();
    if (name.isEmpty())
        name = widget->toolTip();
    return name;
}

QString KitControlDescription(const QAccessibleWidget& face)
{
    const auto* widget = static_cast<const QWidget*>(face.object());
    QString description = face.QAccessibleWidget::text(QAccessible::Description);
    // The hint becomes the description only when it is not already the name: a control named by
    // its tooltip "Suchen" gets an empty description, not a repeat.
    if (description.isEmpty() && widget->toolTip() != KitControlName(face))
        description = widget->toolTip();
    return description;
}

namespace {

TAccessibleEventWatcher& Watcher()
{
    // Created on first use and shared by every call; it stays empty until
    // SetAccessibleEventWatcher installs one.
    static TAccessibleEventWatcher watcher;
    return watcher;
}

bool AnyoneListens()
{
    // An empty std::function tests false, so events are built only for an active tool or an
    // installed watcher.
    return QAccessible::isActive() || Watcher();
}

void Send(QAccessibleEvent& event)
{
    if (Watcher())
        Watcher()(event);
    // The watcher sees each event before Qt does, and Qt is called even when only the watcher
    // listens.
    QAccessible::updateAccessibility(&event);
}

} // namespace

void SetAccessibleEventWatcher(TAccessibleEventWatcher watcher)
{
    Watcher() = std::move(watcher);
}

void NotifyNameChanged(QWidget* control)
{
    if (!AnyoneListens())
        return;
    QAccessibleEvent event(control, QAccessible::NameChanged);
    Send(event);
}

void NotifyChoiceChanged(QWidget* control, const QString& before, const QString& shown)
{
    if (!AnyoneListens())
        return;
    // What a combo box sends when its current item changes; the text too, as
    // the control's text interface reads the shown entry.
    QAccessibleValueChangeEvent value(control, shown);
    Send(value);
    // Position 0 with the old and new text tells tools the whole text was replaced, for example
    // "Ersetzen" by "Suchen".
    QAccessibleTextUpdateEvent text(control, 0, before, shown);
    Send(text);
}

void SetTranslatedAccessibleName(QWidget* control, const QString& german)
{
    // The walk follows the focus proxies, so an inner edit that takes the focus carries the same
    // name; it ends at the first widget without a proxy.
    for (QWidget* w = control; w; w = w->focusProxy()) {
        w->setProperty(kAccessibleNameTextProperty, german);
        // The German text is kept in the property so that a later language change can translate it
        // again; Tr(german) becomes the name shown.
        w->setAccessibleName(Tr(german));
    }
}

void SetOwnAccessibleName(QWidget* control, const QString& name)
{
    // An invalid property means no translated name was given, so the control's own name never
    // replaces a translated one.
    if (!control->property(kAccessibleNameTextProperty).isValid())
        control->setAccessibleName(name);
}

void NameByLabel(const QLabel* label)
{
    QWidget* buddy = label ? label->buddy() : nullptr;
    if (!buddy)
        return;
    // As Qt reads a label: a single "&" marks the shortcut, "&&" is one "&".
    QString name = label->text();
    // Each "&&" is parked as \x01 while single ampersands are removed, then turned back into one
    // "&": "Save && &Close" becomes "Save & Close".
    name.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    name = name.trimmed();
    for (QWidget* w = buddy; w; w = w->focusProxy()) {
        // The whole walk stops at the first widget with a translated name, so widgets further
        // along the proxy chain keep what they had.
        if (w->property(kAccessibleNameTextProperty).isValid())
            return;
        const QString before = w->property(kLabelNameProperty).toString();
        w->setProperty(kLabelNameProperty, name);
        // Qt's own interfaces read the accessible name; the kit's read the
        // property. A name the control had before a label named it stays.
        const bool kitControl = w->property(kReadsLabelNameProperty).toBool();
        // Qt widgets are renamed only when their name is empty or is still the label's previous
        // text, so a name set by other code survives a new label text.
        if (!kitControl && (w->accessibleName().isEmpty() || w->accessibleName() == before))
            w->setAccessibleName(name);
    }
}

void MarkAsGroup(QWidget* panel)
{
    panel->setProperty(kAccessibleGroupProperty, true);
}

} // namespace pyrax
