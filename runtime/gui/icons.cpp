/*
 * Finds icons by MIME type or name in the icon themes and reduces each to a single pixmap of 16 or
 * 32 pixels. GetFileIcon maps a name to a MIME type by extension only, then tries the type's
 * specific and generic theme icons, a generic text icon and finally the style's file icon, before
 * Sized scales the result. ThemeIcon walks a list of names until one resolves, and
 * SetFallbackIconTheme adds the theme these lookups search after the desktop's.
 */
#include "runtime/gui/icons.h"

#include <QtCore/QMimeDatabase>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace pyrax {

namespace {

QIcon StyleIcon(QStyle::StandardPixmap which)
{
    // Only a widget application has a style; under a bare QGuiApplication the null icon lets
    // GetFileIcon return null.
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
    // The pixmap follows the device pixel ratio, so at a ratio of 2 a 16-pixel request yields 32
    // physical pixels with a device-independent size of 16.
    QPixmap pixmap = icon.pixmap(QSize(edge, edge));
    // An icon never grows by itself: a theme with small pixmaps only is scaled up.
    if (!pixmap.isNull() && pixmap.deviceIndependentSize().toSize() != QSize(edge, edge))
        pixmap = pixmap.scaled(QSize(edge, edge) * pixmap.devicePixelRatio(), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    return QIcon(pixmap);
}

QIcon ThemeIconOf(const QMimeType& mime)
{
    // The specific name, e.g. text-plain for text/plain, comes first; the generic one covers a
    // whole family such as text-x-generic.
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    return icon;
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
        // The check precedes each fallback, so a fallback is only tried while every earlier name
        // gave a null icon.
        if (!icon.isNull())
            break;
        icon = fallback.startsWith(u':') ? QIcon(fallback) : QIcon::fromTheme(fallback);
    }
    return icon;
}

QIcon GetFileIcon(const QString& name, bool large, bool open)
{
    Q_UNUSED(open);
    // Built on the first call and shared by every later call.
    static const QMimeDatabase mimeDatabase;
    // An extension alone is looked up as a file of that extension.
    const QString lookup =
        name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) ? QStringLiteral("file") + name : name;
    // A name containing '/' is not rewritten; e.g. ".txt" becomes "file.txt", while "dir/.txt" is
    // looked up unchanged.
    QIcon icon = ThemeIconOf(mimeDatabase.mimeTypeForFile(lookup, QMimeDatabase::MatchExtension));
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    if (icon.isNull())
        icon = StyleIcon(QStyle::SP_FileIcon);
    return Sized(icon, large);
}

} // namespace pyrax
