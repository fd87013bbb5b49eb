#include "kit/base/captionsettings.h"

namespace pyrax {

void TCaptionSettings::changed()
{
    if (OnChange)
        OnChange();
}

void TCaptionSettings::SetAllowChange(bool value)
{
    if (FAllowChange == value)
        return;
    FAllowChange = value;
    changed();
}

void TCaptionSettings::SetCaption(const QString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    changed();
}

void TCaptionSettings::SetImageIndex(int value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    changed();
}

void TCaptionSettings::SetImages(TImageList* value)
{
    FImages = value;
    changed();
}

void TCaptionSettings::Assign(const TCaptionSettings& source)
{
    SetAllowChange(source.AllowChange());
    SetCaption(source.Caption());
    SetImageIndex(source.ImageIndex());
    if (FImages != source.Images())
        SetImages(source.Images());
}

} // namespace pyrax
