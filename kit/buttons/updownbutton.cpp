/*
 * Builds the spin edit's arrow buttons. Each button keeps its direction and first paints the image
 * button's gradient and border. It then fills the rows that ArrowRows computes, one pixel high
 * each, in ArrowColor, or in a paler grey while disabled. The constructor sets the border, the
 * three state gradients and the German name before the first paint.
 */
#include "kit/buttons/updownbutton.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "runtime/system/translation.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace pyrax {

namespace {

// The arrow's height in design pixels. PaintContent scales it for the screen but never lets it
// drop below this.
constexpr int kDesignArrowRows = 4;

void SetGradientColors(TGradient& gradient, const QColor& start, const QColor& end)
{
    gradient.SetEnabled(true);
    gradient.SetHeightPerc(90);
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
}

} // namespace

QString UpDownButtonName(TDirKind direction)
{
    return direction == TDirKind::dkUp ? QStringLiteral("Wert erhöhen") : QStringLiteral("Wert verringern");
}

// For a 16×10 button with 4 rows, the centre is 16/2−1 = 7 and the top is 10/2−4/2 = 3. For dkUp,
// row k has half-width k, so the rows span x 7, 6..8, 5..9 and 4..10.
std::vector<QRect> ArrowRows(const QSize& size, TDirKind direction, int rows)
{
    std::vector<QRect> result;
    const int centre = size.width() / 2 - 1;
    const int top = size.height() / 2 - rows / 2;
    for (int k = 0; k < rows; ++k) {
        // For dkDown the half-width counts down, so the widest row comes first and the apex is at
        // the bottom.
        const int half = direction == TDirKind::dkUp ? k : rows - 1 - k;
        result.emplace_back(centre - half, top + k, 2 * half + 1, 1);
    }
    return result;
}

TUpDownButton::TUpDownButton(TDirKind direction, QWidget* parent) : TVYXImageButton(parent), FDirection(direction)
{
    // An inner part: the spin edit's edit keeps the focus.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    Border().SetWidth(1);
    Border().SetColor(QColor(239, 243, 243));
    SetGradientColors(GradientInactive(), QColor(255, 255, 255), QColor(255, 255, 255));
    SetGradientColors(GradientActive(), QColor(253, 232, 187), QColor(253, 217, 142));
    SetGradientColors(GradientDown(), QColor(253, 217, 142), QColor(253, 232, 187));
    // The same German text is registered for translation and set as the accessible name, so the
    // translation walk can later replace the name.
    RegisterText(UpDownButtonName(direction));
    SetTranslatedAccessibleName(this, UpDownButtonName(direction));
}

QColor TUpDownButton::ArrowColor()
{
    return QColor(74, 95, 125);
}

void TUpDownButton::PaintContent(QPainter& painter)
{
    // The base painting runs first so the arrow lies on top of the gradient rather than under it.
    TVYXImageButton::PaintContent(painter);
    // At 96 pixels per inch, ScaleForDpi(4) is 4×96÷115 ≈ 3.34, which rounds to 3. The max keeps
    // the design value of 4, so the arrow never shrinks below it.
    const int rows = std::max(kDesignArrowRows, ScaleForDpi(kDesignArrowRows));
    // A disabled spin edit shows pale arrows, so it does not look usable.
    const QColor colour = isEnabled() ? ArrowColor() : QColor(170, 178, 190);
    for (const QRect& row : ArrowRows(size(), FDirection, rows))
        painter.fillRect(row, colour);
}

} // namespace pyrax
