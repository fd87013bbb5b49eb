#pragma once
// Pictures by mouse state for the painted buttons: the inactive picture,
// replaced under the mouse by the active one and while disabled by the
// disabled one, where those are set.

#include "kit/base/imagelist.h"
#include "kit/base/kitcolors.h"

#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace pyrax {

class THoverImages {
public:
    // Pictures of `owner`, which repaints when a value changes.
    explicit THoverImages(QWidget* owner);
    THoverImages(const THoverImages&) = delete;
    THoverImages& operator=(const THoverImages&) = delete;

    // Not owned; null once the list is destroyed.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* value);
    void SetActiveIndex(int value);
    int InactiveIndex() const { return FInactiveIndex; }
    void SetInactiveIndex(int value);
    int DisabledIndex() const { return FDisabledIndex; }

    // The index for `state`: InactiveIndex, replaced by ActiveIndex (in
    // hsActive) or DisabledIndex (in hsDisabled) when that is not negative.
    int IndexFor(THoverState state) const;
    // True when IndexFor(state) is not negative.
    bool IsValidImageIndex(THoverState state) const { return IndexFor(state) >= 0; }
    // True when there is a list and a picture for `state` in it.
    bool HasImage(THoverState state) const;
    // The owner shows a picture at all: a list and an inactive picture.
    bool HasInactiveImage() const { return FImages && FInactiveIndex != -1; }

    // Called after a value changed (the owner also repaints).
    std::function<void()> OnChange;

private:
    void Changed();

    QWidget* FOwner;
    QPointer<TImageList> FImages;
    int FActiveIndex = -1;
    int FInactiveIndex = -1;
    int FDisabledIndex = -1;
};

} // namespace pyrax
