#pragma once
// The arrow buttons of the spin edit: image buttons that paint a solid
// triangle pointing up or down over their state gradient. The spin edit holds
// on LeftMouseBtnDown and LeftMouseBtnUp.

#include "kit/base/innercontrol.h"
#include "kit/buttons/cmdimage.h"

#include <QtCore/QRect>

#include <vector>

namespace pyrax {

enum class TDirKind { dkUp, dkDown };

// The rows of the arrow in a button of `size`: `rows` rows of 1, 3, 5, …
// pixels, centred on column (width div 2) − 1 and starting at row
// (height div 2) − rows div 2; the apex at the top for dkUp, at the bottom
// for dkDown. One rectangle of height 1 per row, top row first.
std::vector<QRect> ArrowRows(const QSize& size, TDirKind direction, int rows);

// The German name of an arrow of `direction` for assistive tools ("Wert
// erhöhen", "Wert verringern"), in the current language once the button has
// it.
QString UpDownButtonName(TDirKind direction);

class TUpDownButton : public TVYXImageButton, public IAmInnerControl {
    Q_OBJECT

public:
    // No tab stop; border (239, 243, 243) one pixel wide; gradients over 90
    // per cent: inactive white, active (253, 232, 187) → (253, 217, 142),
    // held (253, 217, 142) → (253, 232, 187). Named UpDownButtonName for
    // assistive tools, in the language shown.
    TUpDownButton(TDirKind direction, QWidget* parent = nullptr);

    TDirKind Direction() const { return FDirection; }

    // The arrow's colour, (74, 95, 125).
    static QColor ArrowColor();

protected:
    // The image button's painting, then the arrow.
    void PaintContent(QPainter& painter) override;

private:
    TDirKind FDirection;
};

} // namespace pyrax
