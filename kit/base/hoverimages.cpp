/*
 * Keeps the picture indices of a painted button and the image list they refer to. Every effective
 * change calls OnChange and then repaints the owner. The list is held by QPointer and watched
 * through signals that use the owner as context, so those connections end with the owner.
 */
#include "kit/base/hoverimages.h"

#include <QtWidgets/QWidget>

namespace pyrax {

THoverImages::THoverImages(QWidget* owner) : FOwner(owner)
{
}

void THoverImages::Changed()
{
    if (OnChange)
        OnChange();
    if (FOwner)
        FOwner->update();
}

void THoverImages::SetImages(TImageList* value)
{
    if (FImages == value)
        return;
    // Drops every connection from the old list whose receiver or context is the owner.
    if (FImages && FOwner)
        QObject::disconnect(FImages, nullptr, FOwner, nullptr);
    FImages = value;
    if (value && FOwner) {
        QWidget* owner = FOwner;
        QObject::connect(value, &TImageList::Changed, owner, [this] { Changed(); });
        // Destroying the list also triggers a repaint, so the owner stops drawing its pictures.
        QObject::connect(value, &QObject::destroyed, owner, [this] { Changed(); });
    }
    Changed();
}

void THoverImages::SetActiveIndex(int value)
{
    if (FActiveIndex == value)
        return;
    FActiveIndex = value;
    Changed();
}

void THoverImages::SetInactiveIndex(int value)
{
    if (FInactiveIndex == value)
        return;
    FInactiveIndex = value;
    Changed();
}

int THoverImages::IndexFor(THoverState state) const
{
    if (state == THoverState::hsActive && FActiveIndex >= 0)
        return FActiveIndex;
    if (state == THoverState::hsDisabled && FDisabledIndex >= 0)
        return FDisabledIndex;
    // Active and disabled fall back to the inactive index. For example, active 3 with disabled -1
    // gives 3 under the mouse and the inactive index while disabled.
    return FInactiveIndex;
}

bool THoverImages::HasImage(THoverState state) const
{
    return FImages && FImages->IsValidIndex(IndexFor(state));
}

} // namespace pyrax
