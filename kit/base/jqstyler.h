#pragma once
// The shared look of the styled check boxes (kit/buttons/jqcheckbox.h): gradients
// and borders by checked and visual state, fonts by checked state, and the
// image list from which each check box picks its pictures by index. A new
// styler has the default theme (light grey-blue, the same checked and
// unchecked).

#include "kit/base/imagelist.h"
#include "kit/base/jqvisualtypes.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QIcon>

namespace pyrax {

// The styler's image list, referenced.
class TjqImages {
public:
    TImageList* ImageList() const { return FImageList; }
    // Calls OnChange.
    void SetImageList(TImageList* value);
    // The picture `index` of the list; null without a list or outside it.
    QIcon GetIcon(int index) const;

    TNotifyEvent OnChange;

private:
    QPointer<TImageList> FImageList;
};

class TjqCheckBoxStyler : public QObject {
    Q_OBJECT

public:
    explicit TjqCheckBoxStyler(QObject* parent = nullptr);

    TjqCheckboxGradients& Gradients() { return FGradients; }
    TjqCheckboxBorders& Borders() { return FBorders; }
    TjqCheckboxFonts& Fonts() { return FFonts; }
    TjqImages& Images() { return FImages; }
    const TjqCheckboxGradients& Gradients() const { return FGradients; }
    const TjqCheckboxBorders& Borders() const { return FBorders; }
    const TjqCheckboxFonts& Fonts() const { return FFonts; }
    const TjqImages& Images() const { return FImages; }
    // Copy the given object in and emit Changed.
    void SetGradients(const TjqCheckboxGradients& value);

    // Sets the default theme: for checked and unchecked alike, inactive and
    // disabled (239, 243, 244) to (236, 240, 244), active (247, 250, 252) to
    // (244, 244, 248), each over 33 per cent; rounded borders in
    // (183, 201, 208).
    void ApplyDefaultTheme();

signals:
    // Any part of the look changed, or the image list went away.
    void Changed();

private:
    TjqCheckboxGradients FGradients;
    TjqCheckboxBorders FBorders;
    TjqCheckboxFonts FFonts;
    TjqImages FImages;
};

// The kit's own check-mark pictures, in this order: unchecked, checked,
// unchecked disabled, checked disabled; square, sized for the screen
// (TImageList::ForDpi(16)).
TImageList* CreateCheckMarkImages(QObject* owner);
// Points `indices` at the pictures of CreateCheckMarkImages.
void UseCheckMarkImages(TCheckBoxIndices& indices);

} // namespace pyrax
