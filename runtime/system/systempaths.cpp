#include "runtime/system/systempaths.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace pyrax {

namespace {

QString withDelimiter(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString location(QStandardPaths::StandardLocation type)
{
    return withDelimiter(QStandardPaths::writableLocation(type));
}

} // namespace

void GetSystemPaths(TSystemPaths& paths)
{
    paths = TSystemPaths{};
    paths.Desktop = location(QStandardPaths::DesktopLocation);
    paths.Programs = location(QStandardPaths::ApplicationsLocation);
    // Programs started at log-in are described in the XDG autostart folder.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty())
        paths.Startup = withDelimiter(config + QStringLiteral("/autostart"));
    paths.Personal = location(QStandardPaths::DocumentsLocation);
    paths.AppData = location(QStandardPaths::GenericDataLocation);
    paths.Fonts = location(QStandardPaths::FontsLocation);
    paths.Templates = location(QStandardPaths::TemplatesLocation);
    // There is no separate non-roaming data folder: both name the XDG data home.
    paths.LocalAppData = paths.AppData;
    paths.TempPath = withDelimiter(QDir::tempPath());
}

} // namespace pyrax
