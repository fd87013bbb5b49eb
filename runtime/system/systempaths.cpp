#include "runtime/system/systempaths.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace pyrax {

namespace {

QString WithDelimiter(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString Location(QStandardPaths::StandardLocation type)
{
    return WithDelimiter(QStandardPaths::writableLocation(type));
}

} // namespace

void GetSystemPaths(TSystemPaths& paths)
{
    paths = TSystemPaths{};
    paths.Desktop = Location(QStandardPaths::DesktopLocation);
    paths.Programs = Location(QStandardPaths::ApplicationsLocation);
    // Programs started at log-in are described in the XDG autostart folder.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty())
        paths.Startup = WithDelimiter(config + QStringLiteral("/autostart"));
    paths.Personal = Location(QStandardPaths::DocumentsLocation);
    paths.AppData = Location(QStandardPaths::GenericDataLocation);
    paths.Fonts = Location(QStandardPaths::FontsLocation);
    paths.Templates = Location(QStandardPaths::TemplatesLocation);
    // There is no separate non-roaming data folder: both name the XDG data home.
    paths.LocalAppData = paths.AppData;
    paths.TempPath = WithDelimiter(QDir::tempPath());
}

} // namespace pyrax
