/*
 * Builds the symbol of a list-row button as filled rectangles computed from its kind, the widget's
 * size and the screen density, and sets up the button around that symbol. The constructor styles
 * the border and the three state gradients, then pushes the gradient set through SetGradients,
 * which copies it into the base image button's gradients and repaints. PaintContent recomputes the
 * rectangles on every paint, so the symbol stays centred after a resize. The hints are German
 * source texts, registered with the language manager once per process before the first lookup.
 */
#include "kit/buttons/lvbutton.h"

#include "kit/base/controltranslation.h"
#include "kit/base/dpi.h"
#include "runtime/system/translation.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace pyrax {

namespace {

const QColor kSymbolColor(74, 95, 125);
const QColor kBorderColor(205, 213, 222);

void SetGradientColors(TGradient& gradient, QColor start, QColor end)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetHeightPerc(90);
    gradient.SetEnabled(true);
}

// Two rows of a horizontal bar through the middle.
void AddMinus(std::vector<QRect>& rects, QSize size, int length, int thickness)
{
    // With a 22 by 22 button, length 8 and thickness 2: left (22 - 8) / 2 = 7, top 11 - 1 = 10, so
    // the bar covers x 7..14 and y 10..11.
    const int left = (size.width() - length) / 2;
    const int top = size.height() / 2 - thickness / 2;
    rects.emplace_back(left, top, length, thickness);
}

void AddVertical(std::vector<QRect>& rects, QSize size, int length, int thickness)
{
    // Same arithmetic with the axes swapped, so for a plus sign both bars cross on the same two
    // centre columns and rows.
    const int left = size.width() / 2 - thickness / 2;
    const int top = (size.height() - length) / 2;
    rects.emplace_back(left, top, thickness, length);
}

// A triangle of `rows` rows, 1, 3, 5, ... pixels wide, centred on column
// (width / 2) - 1; the apex at the top for `up`.
void AddTriangle(std::vector<QRect>& rects, QSize size, int rows, bool up)
{
    // Four rows on a 22 by 22 button: centre 10, top 11 - 2 = 9; pointing up, row 0 is 1 pixel
    // wide at x 10, y 9, and row 3 is 7 pixels wide from x 7 at y 12.
    const int centre = size.width() / 2 - 1;
    const int top = size.height() / 2 - rows / 2;
    for (int r = 0; r < rows; ++r) {
        const int half = up ? r : rows - 1 - r;
        rects.emplace_back(centre - half, top + r, 2 * half + 1, 1);
    }
}

} // namespace

std::vector<QRect> LvButtonSymbolRects(TLvButtonKind kind, QSize size, double pixelsPerInch)
{
    const int length = ScaleForDpiAt(pixelsPerInch, 8);
    // Thickness and row count are floored at their design values, so the bar never drops below two
    // pixels and the triangle below four rows on a low-density screen; the length has no floor.
    const int thickness = std::max(2, ScaleForDpiAt(pixelsPerInch, 2));
    const int rows = std::max(4, ScaleForDpiAt(pixelsPerInch, 4));
    std::vector<QRect> rects;
    switch (kind) {
    case TLvButtonKind::lbkMinus:
        AddMinus(rects, size, length, thickness);
        break;
    case TLvButtonKind::lbkPlus:
        AddMinus(rects, size, length, thickness);
        AddVertical(rects, size, length, thickness);
        break;
    case TLvButtonKind::lbkUp:
        AddTriangle(rects, size, rows, true);
        break;
    case TLvButtonKind::lbkDown:
        AddTriangle(rects, size, rows, false);
        break;
    }
    return rects;
}

TLvButton::TLvButton(TLvButtonKind kind, QWidget* parent) : TVYXImageButton(parent), FKind(kind)
{
    Border().SetColor(kBorderColor);
    Border().SetWidth(1);
    Border().SetRounded(true);
    Border().SetEnabled(true);
    SetGradientColors(FGradients.Inactive(), QColor(242, 245, 249), QColor(237, 240, 246));
    SetGradientColors(FGradients.Active(), QColor(253, 232, 187), QColor(253, 217, 142));
    SetGradientColors(FGradients.Down(), QColor(253, 217, 142), QColor(253, 232, 187));
    SetGradients(FGradients);
    // The handler is installed only after the first push; whenever FGradients invokes it, the base
    // button's three state gradients are refreshed from the set.
    FGradients.OnChange = [this] { SetGradients(FGradients); };
    // Registration comes first so the language manager already knows the German hint texts when
    // Get is asked for one.
    RegisterRowListTexts();
    SetHint(TLanguageManager::Instance().Get(LvButtonHint(kind)));
    // Rows come and go after the windows were read: the hint follows later
    // language changes all the same.
    RecordGermanText(this, "Hint", LvButtonHint(kind));
    resize(sizeHint());
}

void TLvButton::SetGradients(const TGradients& value)
{
    // Passing the button's own set skips the copy but still pushes and repaints, which the
    // constructor and the change handler rely on. Around Assign the handler is moved aside and
    // restored, so the set keeps this button's own handler whatever Assign does with the source's.
    if (&value != &FGradients) {
        const TNotifyEvent keep = std::move(FGradients.OnChange);
        FGradients.Assign(value);
        FGradients.OnChange = keep;
    }
    SetGradientInactive(FGradients.Inactive());
    SetGradientActive(FGradients.Active());
    SetGradientDown(FGradients.Down());
    update();
}

QSize TLvButton::sizeHint() const
{
    const int edge = ScaleForDpi(22);
    return QSize(edge, edge);
}

QSize TLvButton::minimumSizeHint() const
{
    const int edge = ScaleForDpi(12);
    return QSize(edge, edge);
}

void TLvButton::PaintContent(QPainter& painter)
{
    // Pen and brush change only between save and restore, so DrawFocusMark gets the painter as the
    // caller handed it in.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSymbolColor);
    for (const QRect& r : LvButtonSymbolRects(FKind, size(), ScreenPixelsPerInch()))
        painter.fillRect(r, kSymbolColor);
    painter.restore();
    DrawFocusMark(painter);
}

QString LvButtonHint(TLvButtonKind kind)
{
    switch (kind) {
    case TLvButtonKind::lbkUp:
        return QStringLiteral("Nach oben verschieben");
    case TLvButtonKind::lbkDown:
        return QStringLiteral("Nach unten verschieben");
    case TLvButtonKind::lbkPlus:
        return QStringLiteral("Zeile hinzufügen");
    case TLvButtonKind::lbkMinus:
        return QStringLiteral("Zeile löschen");
    }
    return {};
}

QStringList RowListTexts()
{
    QStringList texts;
    for (TLvButtonKind kind :
         { TLvButtonKind::lbkUp, TLvButtonKind::lbkDown, TLvButtonKind::lbkPlus, TLvButtonKind::lbkMinus })
        texts << LvButtonHint(kind);
    return texts;
}

void RegisterRowListTexts()
{
    // The local static's initialiser runs once per process, on the first call, however many
    // buttons are built; the void cast only silences the unused-variable warning.
    static const bool once = [] {
        for (const QString& text : RowListTexts())
            TLanguageManager::Instance().Add(text);
        return true;
    }();
    (void)once;
}

} // namespace pyrax
