#pragma once
// What a drop-down control shows: the chosen entry's text and picture
// (AllowChange, the default) or a fixed caption and picture.

#include "kit/base/graphictypes.h"
#include "kit/base/imagelist.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace pyrax {

class TCaptionSettings {
public:
    TCaptionSettings() = default;
    TCaptionSettings(const TCaptionSettings&) = delete;
    TCaptionSettings& operator=(const TCaptionSettings&) = delete;

    // True: the control shows the chosen entry's text and picture; false:
    // Caption and picture ImageIndex of Images.
    bool AllowChange() const { return FAllowChange; }
    void SetAllowChange(bool value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    // Referenced, not owned; null once the list is destroyed.
    TImageList* Images() const { return FImages; }
    // Always calls OnChange.
    void SetImages(TImageList* value);

    // Copies the four values, calling OnChange for each change.
    void Assign(const TCaptionSettings& source);

    // Called after a value changed.
    TNotifyEvent OnChange;

private:
    void Changed();

    bool FAllowChange = true;
    QString FCaption;
    int FImageIndex = -1;
    QPointer<TImageList> FImages;
};

} // namespace pyrax
