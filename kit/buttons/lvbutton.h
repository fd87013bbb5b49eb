#pragma once
// The small painted button of a list row: add (plus), delete (minus), move up
// and move down (triangles), drawn on an image button's state gradients.

#include "kit/buttons/cmdimage.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QStringList>

#include <vector>

namespace pyrax {

#define PYRAX_LV_BUTTON_KIND_MEMBERS(X) X(lbkUp) X(lbkDown) X(lbkPlus) X(lbkMinus)
PYRAX_ENUM(TLvButtonKind, PYRAX_LV_BUTTON_KIND_MEMBERS)

// The rectangles that make up the symbol of `kind` on a button of `size`, at
// `pixelsPerInch` (the design sizes are for 115: lines 8 pixels long and 2
// thick, a triangle of 4 rows of 1, 3, 5 and 7 pixels).
std::vector<QRect> LvButtonSymbolRects(TLvButtonKind kind, QSize size, double pixelsPerInch);

class TLvButton : public TVYXImageButton {
    Q_OBJECT

public:
    // A one-pixel rounded border in (205, 213, 222) and the row button
    // gradients: inactive (242, 245, 249) to (237, 240, 246), active
    // (253, 232, 187) to (253, 217, 142), down the reverse of active, each
    // over 90 per cent. The hint names what the button does.
    explicit TLvButton(TLvButtonKind kind, QWidget* parent = nullptr);

    TLvButtonKind Kind() const { return FKind; }

    // The three gradients as one set; writing copies them into the button's
    // state gradients and repaints.
    const TGradients& Gradients() const { return FGradients; }
    void SetGradients(const TGradients& value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void PaintContent(QPainter& painter) override;

private:
    TLvButtonKind FKind;
    TGradients FGradients;
};

// The German hint of a row button of `kind` (registered by RegisterRowListTexts).
QString LvButtonHint(TLvButtonKind kind);

// The row buttons' German hints.
QStringList RowListTexts();
// Registers RowListTexts() with the translation manager (once).
void RegisterRowListTexts();

} // namespace pyrax
