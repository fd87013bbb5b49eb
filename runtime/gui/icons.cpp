#include "runtime/gui/icons.h"

#include "runtime/files/paths.h"

#include <QtCore/QMimeDatabase>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <vector>

namespace pyrax {

namespace {

QIcon StyleIcon(QStyle::StandardPixmap which)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QIcon();
    return QApplication::style()->standardIcon(which);
}

// The icon with just one pixmap of the asked size.
QIcon Sized(const QIcon& icon, bool large)
{
    if (icon.isNull())
        return icon;
    const int edge = large ? kLargeIconSize : kSmallIconSize;
    QPixmap pixmap = icon.pixmap(QSize(edge, edge));
    // An icon never grows by itself: a theme with small pixmaps only is scaled up.
    if (!pixmap.isNull() && pixmap.deviceIndependentSize().toSize() != QSize(edge, edge))
        pixmap = pixmap.scaled(QSize(edge, edge) * pixmap.devicePixelRatio(), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    return QIcon(pixmap);
}

QIcon ThemeIconOf(const QMimeType& mime)
{
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    return icon;
}

// Unsharp masking with a 3x3 box blur: each colour channel moves away from its
// neighbourhood's mean by `amount` and stays within its pixel's alpha.
QImage Sharpened(const QImage& source, double amount)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    if (w < 3 || h < 3)
        return image;
    const QImage original = image;
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sum[3] = { 0, 0, 0 };
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h)
                    continue;
                const auto* row = reinterpret_cast<const QRgb*>(original.constScanLine(yy));
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= w)
                        continue;
                    sum[0] += qRed(row[xx]);
                    sum[1] += qGreen(row[xx]);
                    sum[2] += qBlue(row[xx]);
                    ++count;
                }
            }
            const QRgb p = reinterpret_cast<const QRgb*>(original.constScanLine(y))[x];
            const int alpha = qAlpha(p);
            const auto apply = [&](int value, int total) {
                const double mean = double(total) / count;
                return std::clamp(int(value + amount * (value - mean) + 0.5), 0, alpha);
            };
            out[x] = qRgba(apply(qRed(p), sum[0]), apply(qGreen(p), sum[1]),
                           apply(qBlue(p), sum[2]), alpha);
        }
    }
    return image;
}

} // namespace

void SetFallbackIconTheme()
{
    QIcon::setFallbackThemeName(QString::fromUtf16(kFallbackIconTheme));
}

QIcon ThemeIcon(const QString& name, const QStringList& fallbacks)
{
    QIcon icon = QIcon::fromTheme(name);
    for (const QString& fallback : fallbacks) {
        if (!icon.isNull())
            break;
        icon = fallback.startsWith(u':') ? QIcon(fallback) : QIcon::fromTheme(fallback);
    }
    return icon;
}

QIcon GetFileIcon(const QString& name, bool large, bool open)
{
    Q_UNUSED(open);
    static const QMimeDatabase mimeDatabase;
    // An extension alone is looked up as a file of that extension.
    const QString lookup = name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
                               ? QStringLiteral("file") + name
                               : name;
    QIcon icon = ThemeIconOf(mimeDatabase.mimeTypeForFile(lookup, QMimeDatabase::MatchExtension));
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    if (icon.isNull())
        icon = StyleIcon(QStyle::SP_FileIcon);
    return Sized(icon, large);
}

QIcon GetExtensionIcon(const QString& fileName, bool large, bool open)
{
    const QString extension = GetFileExtension(fileName);
    return GetFileIcon(extension.isEmpty() ? fileName : extension, large, open);
}

QIcon GetFolderIcon(bool large, bool open)
{
    QIcon icon = QIcon::fromTheme(open ? QStringLiteral("folder-open") : QStringLiteral("folder"));
    if (icon.isNull())
        icon = StyleIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon);
    return Sized(icon, large);
}

QIcon ResizeIcon(const QIcon& icon, int width, int height, Qt::TransformationMode filter)
{
    if (icon.isNull() || width <= 0 || height <= 0)
        return QIcon();
    // Start from the largest pixmap the icon has, at least the target size.
    QSize best(width, height);
    for (const QSize& s : icon.availableSizes()) {
        if (s.width() * s.height() > best.width() * best.height())
            best = s;
    }
    const QImage source = icon.pixmap(best).toImage();
    if (source.isNull())
        return QIcon();
    const QImage scaled = source.scaled(width, height, Qt::IgnoreAspectRatio, filter);
    constexpr double kSharpenAmount = 0.3;
    return QIcon(QPixmap::fromImage(Sharpened(scaled, kSharpenAmount)));
}

} // namespace pyrax
