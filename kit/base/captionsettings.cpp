/*
 * Holds what a drop-down shows. Each setter except SetImages fires OnChange only when its value
 * really changes, so a listener hears once per change.
 */
#include "kit/base/captionsettings.h"

namespace pyrax {

void TCaptionSettings::Changed()
{
    if (OnChange)
        OnChange();
}

void TCaptionSettings::SetAllowChange(bool value)
{
    if (FAllowChange == value)
        return;
    FAllowChange = value;
    Changed();
}

void TCaptionSettings::SetCaption(const QString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    Changed();
}

void TCaptionSettings::SetImageIndex(int value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    Changed();
}

void TCaptionSettings::SetImages(TImageList* value)
{
    FImages = value;
    // Unlike the other setters, this one fires even when the same list is set again; Assign
    // compares the lists before calling it.
    Changed();
}

void TCaptionSettings::Assign(const TCaptionSettings& source)
{
    SetAllowChange(source.AllowChange());
    SetCaption(source.Caption());
    SetImageIndex(source.ImageIndex());
    // Each setter fires on its own, so copying four differing values calls OnChange four times.
    if (FImages != source.Images())
        SetImages(source.Images());
}

} // namespace pyrax
