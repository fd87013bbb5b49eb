/*
 * Repairs tab order and picks the starting focus inside a container. FollowInTabOrder finds the
 * tab-taking widget that precedes the container in a depth-first walk of its window, collects the
 * container's own controls from Qt's focus chain, and chains them behind that widget with
 * setTabOrder. FocusFirstControl walks the same chain and focuses the first reachable control,
 * preferring a checked radio button from the same parent. EnterRadioGroupAtChecked turns the
 * TabFocus bit on and off across a radio group, recalculated on every toggle.
 */
#include "kit/base/focusorder.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QWidget>

namespace pyrax {

namespace {

bool TakesTab(const QWidget* widget)
{
    // A widget with a focus proxy is left out because Qt hands its focus to the proxy.
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// The last control taking Tab before `stop` in a depth-first walk of `root`,
// into `last`; true once `stop` was met.
bool FindLastBefore(QWidget* root, const QWidget* stop, QWidget*& last)
{
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Separate windows are skipped because they keep their own tab order.
        if (!widget || widget->isWindow())
            continue;
        if (widget == stop)
            return true;
        // The widget is recorded before its children are walked, so a tab-taking descendant later
        // replaces it as the last one.
        if (TakesTab(widget))
            last = widget;
        if (FindLastBefore(widget, stop, last))
            return true;
    }
    return false;
}

// Whether Tab can stop at `widget` inside `container` now.
bool CanStop(const QWidget* widget, const QWidget* container)
{
    return TakesTab(widget) && widget->isEnabled() && widget->isVisibleTo(container);
}

} // namespace

void FollowInTabOrder(QWidget* container)
{
    if (!container || container->isWindow())
        return;
    QWidget* previous = nullptr;
    // Nothing changes when the container is not found in its window or no control comes before it.
    if (!FindLastBefore(container->window(), container, previous) || !previous)
        return;
    // The container's controls in their own order: Qt keeps what a widget
    // brings along together, behind the widget itself.
    QList<QWidget*> controls;
    // The walk stops once the chain comes back to the container or leaves its subtree, so only the
    // container's own controls are collected.
    for (QWidget* w = container->nextInFocusChain(); w != container && container->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (TakesTab(w))
            controls.append(w);
    }
    for (QWidget* control : std::as_const(controls)) {
        // Each control is chained behind the one before it, starting at the preceding widget,
        // which keeps the controls' own order.
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void FocusFirstControl(QWidget* container)
{
    if (!container)
        return;
    QList<QWidget*> stops;
    for (QWidget* w = container->nextInFocusChain(); w != container && container->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (CanStop(w, container))
            stops.append(w);
    }
    if (stops.isEmpty())
        return;
    QWidget* first = stops.first();
    // Tab enters a group of radio buttons at its checked one.
    if (const auto* radio = qobject_cast<const QRadioButton*>(first); radio && !radio->isChecked()) {
        for (QWidget* w : std::as_const(stops)) {
            const auto* other = qobject_cast<const QRadioButton*>(w);
            if (other && other->isChecked() && other->parentWidget() == radio->parentWidget()) {
                first = w;
                break;
            }
        }
    }
    first->setFocus(Qt::TabFocusReason);
}

void EnterRadioGroupAtChecked(const QList<QAbstractButton*>& buttons)
{
    QList<QPointer<QAbstractButton>> group;
    for (QAbstractButton* button : buttons)
        group.append(button);
    // The buttons are held as QPointers captured by value, so a deleted button reads as null and
    // is skipped.
    const auto placeStop = [group] {
        QAbstractButton* checked = nullptr;
        // If several buttons are checked and enabled, the last one in the list wins.
        for (QAbstractButton* button : group)
            if (button && button->isChecked() && button->isEnabled())
                checked = button;
        for (QAbstractButton* button : group) {
            if (!button)
                continue;
            const Qt::FocusPolicy policy = button->focusPolicy();
            // With no checked and enabled button, every button keeps its tab stop; for example a
            // disabled checked button leaves the whole group reachable.
            const bool stop = !checked || button == checked;
            button->setFocusPolicy(stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                        : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    };
    for (QAbstractButton* button : buttons)
        QObject::connect(button, &QAbstractButton::toggled, button, placeStop);
    // Runs once now so the stops match the current checked state before any toggle.
    placeStop();
}

} // namespace pyrax
