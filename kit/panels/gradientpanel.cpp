#include "kit/panels/gradientpanel.h"

#include "kit/base/contrast.h"
#include "kit/base/drawing.h"

#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtWidgets/QApplication>

#include <cmath>

namespace pyrax {

namespace {

const QColor kDefaultBgColor(235, 241, 250);

// Whether a widget paints its own background, so nothing behind it shows.
bool PaintsBackground(const QWidget* widget)
{
    return widget->isWindow() || widget->autoFillBackground() || widget->testAttribute(Qt::WA_OpaquePaintEvent)
           || widget->testAttribute(Qt::WA_StyledBackground);
}

// The panel's corners are left out: the top three rows lose 2, 1 and 0
// pixels at both ends, the bottom three 0, 1 and 2.
QRegion RoundedShape(const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    QRegion region;
    if (h >= 6 && w >= 4) {
        region += QRect(2, 0, w - 4, 1);
        region += QRect(1, 1, w - 2, 1);
        region += QRect(0, 2, w, h - 4);
        region += QRect(1, h - 2, w - 2, 1);
        region += QRect(2, h - 1, w - 4, 1);
    } else {
        region += QRect(QPoint(0, 0), size);
    }
    return region;
}

} // namespace

TBackdrop FindBackdrop(const QWidget* control)
{
    TBackdrop backdrop;
    QPoint offset = control->pos();
    for (const QWidget* ancestor = control->isWindow() ? nullptr : control->parentWidget(); ancestor;
         ancestor = ancestor->parentWidget()) {
        if (const auto* panel = dynamic_cast<const TGradientPainting*>(ancestor)) {
            backdrop.Bitmap = panel;
            backdrop.Ground = panel;
            backdrop.Offset = offset;
            backdrop.Color = panel->BgColor();
            const std::vector<QColor> grounds = panel->BackgroundColors();
            backdrop.TopColor = grounds.front();
            backdrop.BottomColor = grounds.back();
            return backdrop;
        }
        if (const auto* image = dynamic_cast<const IHaveBgBitmap*>(ancestor)) {
            backdrop.Bitmap = image;
            backdrop.Offset = offset;
            backdrop.Color = ancestor->palette().color(ancestor->backgroundRole());
            backdrop.TopColor = backdrop.BottomColor = backdrop.Color;
            return backdrop;
        }
        if (PaintsBackground(ancestor)) {
            backdrop.Offset = offset;
            backdrop.Color = ancestor->palette().color(ancestor->backgroundRole());
            backdrop.TopColor = backdrop.BottomColor = backdrop.Color;
            return backdrop;
        }
        if (ancestor->isWindow())
            break;
        offset += ancestor->pos();
    }
    backdrop.Offset = offset;
    backdrop.Color = control->palette().color(QPalette::Window);
    backdrop.TopColor = backdrop.BottomColor = backdrop.Color;
    return backdrop;
}

void PaintBackdrop(QPainter& painter, const QWidget* control, const TBackdrop& backdrop)
{
    const QRect area = control->rect();
    if (backdrop.Ground) {
        backdrop.Ground->PaintGroundPart(painter, QRect(backdrop.Offset, area.size()));
        return;
    }
    if (backdrop.Bitmap) {
        const QPixmap& image = backdrop.Bitmap->GetBgBitmap();
        const qreal ratio = image.devicePixelRatio();
        const QRectF source(backdrop.Offset.x() * ratio, backdrop.Offset.y() * ratio, area.width() * ratio,
                            area.height() * ratio);
        if (!image.isNull() && QRectF(image.rect()).contains(source)) {
            painter.drawPixmap(QRectF(area), image, source);
            return;
        }
    }
    painter.fillRect(area, backdrop.Color);
}

TGradientPainting::TGradientPainting(QWidget* widget) : FWidget(widget)
{
    // Every pixel is painted from the image, so Qt need not paint behind it.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    FBorder.SetColor(QColor(170, 196, 234));
    FBorder.SetRounded(false);
    FGradient.OnChange = [this] {
        Repaint();
        NoteBackgroundChange();
    };
    FBorder.OnChange = [this] { Repaint(); };
}

void TGradientPainting::StoreBgColor(const QColor& color)
{
    if (FColorAssigned)
        FUseParentColor = false;
    FUseDefaultColor = false;
    FColorAssigned = true;
    const bool changed = FBgColor != color;
    FBgColor = color;
    FGradient.SetEndColor(color);
    if (changed)
        Repaint();
    NoteBackgroundChange();
}

void TGradientPainting::SetBgColor(const QColor& color)
{
    // A colour chosen by the window is kept; only the colour taken from the
    // parent follows the parent.
    FUseParentColor = false;
    StoreBgColor(color);
}

void TGradientPainting::SetUseParentColor(bool value)
{
    const bool changed = FUseParentColor != value;
    FUseParentColor = value;
    if (value) {
        FBgColor = FindBackdrop(FWidget).Color;
        FGradient.SetEndColor(FBgColor);
    }
    if (changed)
        Repaint();
    NoteBackgroundChange();
}

void TGradientPainting::SetUseDefaultColor(bool value)
{
    FUseDefaultColor = value;
    if (value)
        SetBgColor(kDefaultBgColor);
}

void TGradientPainting::SetGradient(const TGradient& value)
{
    FGradient.Assign(value);
    Repaint();
    NoteBackgroundChange();
}

std::vector<QColor> TGradientPainting::BackgroundColors() const
{
    if (FGradient.Enabled())
        return { FGradient.StartColor(), FGradient.EndColor() };
    return { FBgColor };
}

QColor TGradientPainting::ReadableOnBackground(const QColor& wanted) const
{
    return ReadableTextColor(wanted, BackgroundColors());
}

bool TGradientPainting::HasOwnBackground() const
{
    return !FUseParentColor || FGradient.Enabled();
}

void TGradientPainting::NoteBackgroundChange()
{
    if (FPainting)
        FBackgroundChangedInPaint = true;
    else
        BackgroundChanged();
}

void TGradientPainting::SetBorder(const TBorder& value)
{
    FBorder.Assign(value);
    Repaint();
}

void TGradientPainting::Repaint()
{
    ++FLookGeneration;
    if (!FPainting)
        FWidget->update();
}

void TGradientPainting::PaintGround(QPainter& painter, const QColor& behind) const
{
    const QRect area = FWidget->rect();
    // The border's room beside its one-pixel line shows the background; the
    // cut corners of a rounded border show what lies behind the panel.
    if (FBorder.Rounded()) {
        painter.save();
        painter.fillRect(area, behind);
        painter.setClipRegion(RoundedShape(area.size()), Qt::IntersectClip);
        painter.fillRect(area, FBgColor);
        painter.restore();
    } else {
        painter.fillRect(area, FBgColor);
    }
    // The gradient ends in the background colour, which already fills the
    // inside.
    if (FGradient.Enabled())
        DrawGradient(painter, FBorder.GetClientRect(area), FGradient);
    DrawBorder(painter, area, FBorder);
}

void TGradientPainting::PaintGroundPart(QPainter& painter, const QRect& part) const
{
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), part.size()), Qt::IntersectClip);
    painter.translate(-part.topLeft());
    PaintGround(painter, FBorder.Rounded() ? FindBackdrop(FWidget).Color : FBgColor);
    painter.restore();
}

const QPixmap& TGradientPainting::GetBgBitmap() const
{
    // Made when asked for, and kept while the panel looks the same: the
    // panel itself paints straight onto the screen.
    const qreal ratio = FWidget->devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(FWidget->width() * ratio)),
                       static_cast<int>(std::ceil(FWidget->height() * ratio)));
    const QColor behind = FBorder.Rounded() ? FindBackdrop(FWidget).Color : FBgColor;
    if (FBitmap.size() == pixels && FBitmap.devicePixelRatio() == ratio && FBitmapGeneration == FLookGeneration
        && FBitmapBgColor == FBgColor && FBitmapBehind == behind)
        return FBitmap;
    FBitmap = QPixmap(pixels);
    FBitmap.setDevicePixelRatio(ratio);
    FBitmapGeneration = FLookGeneration;
    FBitmapBgColor = FBgColor;
    FBitmapBehind = behind;
    QPainter painter(&FBitmap);
    PaintGround(painter, behind);
    return FBitmap;
}

void TGradientPainting::PaintPanel(const QRegion& region)
{
    FPainting = true;
    const TBackdrop backdrop = FindBackdrop(FWidget);
    if (FUseParentColor && backdrop.Color != FBgColor)
        StoreBgColor(backdrop.Color);

    // Painted straight onto the panel, one rectangle of the region at a
    // time: each fill then touches only the pixels that need it and takes
    // the painter's quick way for a rectangular clip (a fill clipped to a
    // region of several rectangles costs milliseconds on a big panel).
    QPainter painter(FWidget);
    const QRegion shape = FBorder.Rounded() ? RoundedShape(FWidget->size()) : QRegion();
    for (const QRect& part : region & FWidget->rect()) {
        painter.save();
        painter.setClipRect(part, Qt::IntersectClip);
        if (FBorder.Rounded()) {
            painter.setClipRegion(QRegion(part) - shape, Qt::IntersectClip);
            PaintBackdrop(painter, FWidget, backdrop);
            painter.setClipRect(part);
            painter.setClipRegion(shape, Qt::IntersectClip);
        }
        PaintGround(painter, backdrop.Color);
        painter.restore();
    }
    PaintContent(painter);
    FPainting = false;
    if (FBackgroundChangedInPaint) {
        // A paint never changes the palette: that would ask for another one.
        FBackgroundChangedInPaint = false;
        QMetaObject::invokeMethod(
            FWidget, [this] { BackgroundChanged(); }, Qt::QueuedConnection);
    }
}

void TGradientPainting::PaintContent(QPainter&)
{
}

TGradientPanel::TGradientPanel(QWidget* parent) : TGradientPanelOf<QWidget>(parent)
{
}

namespace {

constexpr QPalette::ColorGroup kTextGroups[] = { QPalette::Active, QPalette::Inactive, QPalette::Disabled };

} // namespace

void TGradientPanel::BackgroundChanged()
{
    // The panel's palette is its own: it holds these two roles or nothing.
    if (!HasOwnBackground()) {
        if (FTextColorsSet) {
            FTextColorsSet = false;
            setPalette(QPalette());
        }
        return;
    }
    const QColor text = ReadableOnBackground(QColor(0, 0, 0));
    const QColor disabled = ReadableOnBackground(QColor(128, 128, 128));
    QPalette colors;
    bool same = FTextColorsSet;
    for (const QPalette::ColorGroup group : kTextGroups) {
        const QColor wanted = group == QPalette::Disabled ? disabled : text;
        same = same && palette().color(group, QPalette::Window) == BgColor()
               && palette().color(group, QPalette::WindowText) == wanted;
        colors.setColor(group, QPalette::Window, BgColor());
        colors.setColor(group, QPalette::WindowText, wanted);
        // Page controls paint their pages and tabs with the button colours
        // and put the panel's texts on them: they take the panel's too.
        same = same && palette().color(group, QPalette::Button) == BgColor()
               && palette().color(group, QPalette::ButtonText) == wanted;
        colors.setColor(group, QPalette::Button, BgColor());
        colors.setColor(group, QPalette::ButtonText, wanted);
    }
    if (same)
        return;
    FTextColorsSet = true;
    setPalette(colors);
}

} // namespace pyrax
