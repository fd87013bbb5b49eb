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

void SetGradientColors(TGradient& gradient, QColor start, QColor end)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetHeightPerc(33);
    gradient.SetEnabled(true);
}

} // namespace

TTextCheckBox::TTextCheckBox(QWidget* parent) : TCmdImage(parent)
{
    setCheckable(true);
    InitGradients();
    FGradients.OnChange = [this] { update(); };
    TTextCheckBox::UpdateLook();
}

void TTextCheckBox::InitGradients()
{
    SetGradientColors(FGradients.Inactive(), QColor(239, 243, 244), QColor(236, 240, 244));
    SetGradientColors(FGradients.Active(), QColor(247, 250, 252), QColor(244, 244, 248));
    SetGradientColors(FGradients.Down(), QColor(236, 239, 239), QColor(242, 243, 243));
}

void TTextCheckBox::SetCaption(const QString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    if (toolTip().isEmpty())
        SetOwnAccessibleName(this, value);
    updateGeometry();
    update();
}

void TTextCheckBox::SetChecked(bool value)
{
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
    const TGradient* state = &FGradients.Inactive();
    if (isEnabled()) {
        if (ControlState().Down)
            state = &FGradients.Down();
        else if (IsMouseInControl(this))
            state = &FGradients.Active();
    }
    SetPaintGradient(*state);
}

void TTextCheckBox::UpdateLook()
{
    Border().SetRounded(true);
    Border().SetWidth(2);
    Border().SetColor(QColor(183, 201, 208));
    Border().SetEnabled(true);
    update();
}

void TTextCheckBox::nextCheckState()
{
    SetChecked(!isChecked());
}

QFont TTextCheckBox::CaptionFont() const
{
    QFont f = font();
    AssignSystemFont(f);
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
    return QSize(metrics.horizontalAdvance(FCaption) + 8, metrics.height() + 4);
}

void TTextCheckBox::paintEvent(QPaintEvent* event)
{
    ApplyStateGradient();
    TCmdImage::paintEvent(event);
}

void TTextCheckBox::PaintContent(QPainter& painter)
{
    TCmdImage::PaintContent(painter);
    painter.setFont(CaptionFont());
    QColor color = isChecked() ? FFontColorActive : FFontColorInactive;
    if (!isEnabled()) {
        // Halfway to the background, so a disabled toggle looks it.
        const QColor back = FGradients.Inactive().EndColor();
        color = QColor((color.red() + back.red()) / 2, (color.green() + back.green()) / 2,
                       (color.blue() + back.blue()) / 2);
    }
    painter.setPen(color);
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
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

} // namespace pyrax
