/*
 * Paints and drives the text toggle, a checkable TCmdImage whose ground, border and caption colour
 * all follow the checked state. It keeps two gradient sets, one for each state. Before each paint,
 * ApplyStateGradient copies the member for the current mouse state into the panel's paint
 * gradient; the base class then paints the panel, and PaintContent centres the caption on it. A
 * click goes through nextCheckState to SetChecked, which emits CheckedChanged, and only after that
 * through Clicked to Click.
 */
#include "kit/buttons/textcheckbox.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/drawing.h"
#include "kit/base/kitcolors.h"
#include "runtime/gui/fonts.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

namespace pyrax {

namespace {

const QColor kBorderColor(183, 201, 208);
const QColor kCheckedBorderColor(126, 166, 212);

void SetGradientColors(TGradient& gradient, QColor start, QColor end, int percent = 33)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetHeightPerc(percent);
    gradient.SetEnabled(true);
}

} // namespace

TTextCheckBox::TTextCheckBox(QWidget* parent) : TCmdImage(parent)
{
    setCheckable(true);
    InitGradients();
    // A change to any gradient member from outside repaints, because the paint gradient is only
    // taken over again in paintEvent.
    FGradients.OnChange = [this] { update(); };
    FCheckedGradients.OnChange = [this] { update(); };
    TTextCheckBox::UpdateLook();
}

void TTextCheckBox::InitGradients()
{
    SetGradientColors(FGradients.Inactive(), QColor(239, 243, 244), QColor(236, 240, 244));
    SetGradientColors(FGradients.Active(), QColor(247, 250, 252), QColor(244, 244, 248));
    SetGradientColors(FGradients.Down(), QColor(236, 239, 239), QColor(242, 243, 243));
    // A checked toggle stands out by its ground, not by the caption alone:
    // both captions must read, so their colours alone would hardly differ.
    SetGradientColors(FCheckedGradients.Inactive(), QColor(226, 239, 252), QColor(196, 221, 246), 90);
    SetGradientColors(FCheckedGradients.Active(), QColor(236, 245, 254), QColor(196, 221, 246), 90);
    SetGradientColors(FCheckedGradients.Down(), QColor(196, 221, 246), QColor(226, 239, 252), 90);
}

void TTextCheckBox::SetCaption(const QString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    // Only while there is no tooltip does the caption become the accessible name.
    if (toolTip().isEmpty())
        SetOwnAccessibleName(this, value);
    // Both size hints depend on the caption's width.
    updateGeometry();
    update();
}

void TTextCheckBox::SetChecked(bool value)
{
    // An unchanged value emits nothing, so writing the same state twice gives a single
    // CheckedChanged.
    if (isChecked() == value)
        return;
    setChecked(value);
    update();
    emit CheckedChanged(value);
}

void TTextCheckBox::SetGradients(const TGradients& value)
{
    FGradients.Assign(value);
    update();
}

void TTextCheckBox::ApplyStateGradient()
{
    // The checked state picks the set and the mouse picks the member. A disabled toggle always
    // takes Inactive, so it keeps its state's resting ground.
    const TGradients& set = isChecked() ? FCheckedGradients : FGradients;
    const TGradient* state = &set.Inactive();
    if (isEnabled()) {
        if (ControlState().Down)
            state = &set.Down();
        else if (IsMouseInControl(this))
            state = &set.Active();
    }
    SetPaintGradient(*state);
    // The border is set again at every paint, so it follows a change of state that did not go
    // through UpdateLook.
    SetPaintBorderColor(isChecked() ? kCheckedBorderColor : kBorderColor);
}

void TTextCheckBox::UpdateLook()
{
    Border().SetRounded(true);
    Border().SetWidth(2);
    Border().SetColor(isChecked() ? kCheckedBorderColor : kBorderColor);
    Border().SetEnabled(true);
    update();
}

QColor TTextCheckBox::CaptionColor() const
{
    // The state's colour whether enabled or not: a disabled toggle is told by
    // its resting ground, its state by colour and ground.
    return ReadableOnBackground(isChecked() ? FFontColorActive : FFontColorInactive);
}

void TTextCheckBox::nextCheckState()
{
    SetChecked(!isChecked());
}

void TTextCheckBox::Clicked(bool)
{
    emit Click();
}

QFont TTextCheckBox::CaptionFont() const
{
    QFont f = font();
    AssignSystemFont(f);
    // Bold only adds weight to the system font's style; plain also clears italic, underline and
    // strike-out.
    if (FBold) {
        f.setBold(true);
    } else {
        f.setBold(false);
        f.setItalic(false);
        f.setUnderline(false);
        f.setStrikeOut(false);
    }
    return f;
}

QSize TTextCheckBox::sizeHint() const
{
    const QFontMetrics metrics(CaptionFont());
    const int edge = ScaleForDpi(32);
    return QSize(std::max(edge, metrics.horizontalAdvance(FCaption) + ScaleForDpi(14)),
                 std::max(edge, metrics.height() + ScaleForDpi(8)));
}

QSize TTextCheckBox::minimumSizeHint() const
{
    const QFontMetrics metrics(CaptionFont());
    // Unscaled margins: with a width of caption + 8, PaintContent's room of width - 4 still holds
    // the caption uncut.
    return QSize(metrics.horizontalAdvance(FCaption) + 8, metrics.height() + 4);
}

void TTextCheckBox::paintEvent(QPaintEvent* event)
{
    // The paint gradient must be in place before the base class paints the panel with it.
    ApplyStateGradient();
    TCmdImage::paintEvent(event);
}

void TTextCheckBox::PaintContent(QPainter& painter)
{
    TCmdImage::PaintContent(painter);
    painter.setFont(CaptionFont());
    painter.setPen(CaptionColor());
    const QFontMetrics metrics = painter.fontMetrics();
    // Centred both ways; cut with "..." when too wide.
    const int room = width() - 4;
    const QString shown =
        metrics.horizontalAdvance(FCaption) <= room ? FCaption : CutTextToWidth(metrics, FCaption, room);
    const int textWidth = metrics.horizontalAdvance(shown);
    DrawTextInRect(painter,
                   QRect((width() - textWidth) / 2, (height() - metrics.height()) / 2, textWidth + 1, metrics.height()),
                   shown);
}

void TTextCheckBox::changeEvent(QEvent* event)
{
    TCmdImage::changeEvent(event);
    // A new font changes both size hints.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

} // namespace pyrax
