/*
 * Stores a control's anchors as a dynamic Qt property, and tells whether a layout of the control's
 * parent places it, searching nested layouts.
 */
#include "kit/base/placement.h"

#include <QtCore/QVariant>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

namespace pyrax {

namespace {

// Property name under which the anchor set is kept as its integer mask.
constexpr char kAnchorsProperty[] = "pyraxAnchors";

bool LayoutHolds(const QLayout* layout, const QWidget* control)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == control)
            return true;
        // Spacers give a null widget and never match; nested layouts are searched recursively,
        // e.g. a control in an inner row layout of the parent's column layout counts.
        if (const QLayout* inner = item->layout(); inner && LayoutHolds(inner, control))
            return true;
    }
    return false;
}

} // namespace

void SetAnchors(QWidget* control, TAnchors anchors)
{
    control->setProperty(kAnchorsProperty, QVariant::fromValue<qulonglong>(anchors.mask()));
}

TAnchors GetAnchors(const QWidget* control)
{
    const QVariant value = control->property(kAnchorsProperty);
    // A control never given anchors reports left and top.
    if (!value.isValid())
        return { TAnchorKind::akLeft, TAnchorKind::akTop };
    return TAnchors::fromMask(value.toULongLong());
}

bool IsAnchoredLeftAndRight(const QWidget* control)
{
    const TAnchors anchors = GetAnchors(control);
    return anchors.contains(TAnchorKind::akLeft) && anchors.contains(TAnchorKind::akRight);
}

bool IsLayoutManaged(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    // Windows, parentless controls and parents without a layout are never layout-managed.
    if (!parent || control->isWindow() || !parent->layout())
        return false;
    return LayoutHolds(parent->layout(), control);
}

} // namespace pyrax
