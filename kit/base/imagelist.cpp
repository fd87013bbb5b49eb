/*
 * Implements the image list: icons are kept in a QList, and every edit emits Changed so holders
 * can repaint. Lookups and drawing ignore indices outside the list.
 */
#include "kit/base/imagelist.h"

#include "kit/base/dpi.h"
#include "runtime/gui/icons.h"

#include <QtGui/QPainter>

#include <cmath>

namespace pyrax {

TImageList::TImageList(QSize size, QObject* parent) : QObject(parent), FSize(size)
{
}

TImageList* TImageList::ForDpi(int designEdge, QObject* parent)
{
    // The tiny subtraction keeps an exact product such as 16*144/96 = 24.0 from rounding up
    // through floating error. 100 DPI gives 16.67, which becomes 17.
    const int edge = static_cast<int>(std::ceil(designEdge * ScreenPixelsPerInch() / 96.0 - 1e-9));
    return new TImageList(QSize(edge, edge), parent);
}

int TImageList::Add(const QIcon& icon)
{
    FIcons.append(icon);
    emit Changed();
    // The new icon is last, so its index is Count() - 1.
    return Count() - 1;
}

int TImageList::AddThemeIcon(const QString& name, const QStringList& fallbacks)
{
    return Add(ThemeIcon(name, fallbacks));
}

void TImageList::Replace(int index, const QIcon& icon)
{
    if (!IsValidIndex(index))
        return;
    FIcons[index] = icon;
    emit Changed();
}

void TImageList::Clear()
{
    FIcons.clear();
    emit Changed();
}

QIcon TImageList::Icon(int index) const
{
    return IsValidIndex(index) ? FIcons.at(index) : QIcon();
}

void TImageList::Draw(QPainter& painter, QPoint topLeft, int index, bool enabled) const
{
    if (!IsValidIndex(index))
        return;
    // The icon is scaled into the list's size and centred there.
    FIcons.at(index).paint(&painter, QRect(topLeft, FSize), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
}

} // namespace pyrax
