#include "ui/frames/placeholderframe.h"

#include "kit/base/contrast.h"
#include "kit/base/dpi.h"

#include <QtGui/QPainter>

namespace pyrax {
namespace {

// The data class of `partType`, as CreateSerData makes it; TSerData when it
// makes none (the table gives such part types no frame).
std::type_index DataTypeOf(TOperationPartType partType)
{
    const std::unique_ptr<TSerData> data = CreateSerData(partType);
    return data ? std::type_index(typeid(*data)) : std::type_index(typeid(TSerData));
}

} // namespace

TPlaceholderFrame::TPlaceholderFrame(TOperationPartType partType, TFrameClass frameClass)
    : TSettingsFrame(partType)
    , FFrameClass(frameClass)
    , FDataType(DataTypeOf(partType))
{
}

bool TPlaceholderFrame::IsOwnData(const TSerData& partData) const
{
    return std::type_index(typeid(partData)) == FDataType;
}

QSize TPlaceholderFrame::sizeHint() const
{
    return QSize(ScaleForDpi(240), ScaleForDpi(80));
}

void TPlaceholderFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int inset = ScaleForDpi(4);
    const QRect box = rect().adjusted(inset, inset, -inset, -inset);
    QPen pen(QColor(170, 180, 190));
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawRoundedRect(box, inset, inset);
    painter.setPen(ReadableTextColor(QColor(130, 140, 150), { palette().color(QPalette::Window) }));
    // "fcTextOcs" stands for the class TFrameTextOcs.
    const QString name = QStringLiteral("TFrame") + EnumToName(FFrameClass).mid(2);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, name);
}

} // namespace pyrax
