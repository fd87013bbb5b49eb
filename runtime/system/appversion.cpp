/*
 * Converts between version records, "major.minor.release" text and one comparable number, and
 * reads the program's own version from the text built in as PYRAX_APP_VERSION.
 */
#include "runtime/system/appversion.h"

#include <QtCore/QList>

namespace pyrax {
namespace {

// `text` as a 32-bit number, or `fallback`.
std::int32_t NumberOr(QStringView text, std::int32_t fallback)
{
    bool ok = false;
    // Blanks around a part are ignored; an empty or non-numeric part gives the fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QString VersionToStr(const TVersionInfoRec& version)
{
    return QStringLiteral("%1.%2.%3").arg(version.MajorVersion).arg(version.MinorVersion).arg(version.ReleaseVersion);
}

std::int64_t VersionToNumber(const TVersionInfoRec& version)
{
    // Example: 2.5.13 gives 2000000 + 5000 + 13 = 2005013.
    return std::int64_t{ version.MajorVersion } * 1000000 + std::int64_t{ version.MinorVersion } * 1000
           + version.ReleaseVersion;
}

TVersionInfoRec StrToVersion(QStringView text)
{
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() != 3)
        return {};
    TVersionInfoRec version;
    version.Valid = true;
    version.MajorVersion = NumberOr(parts[0], 1);
    version.MinorVersion = NumberOr(parts[1], 0);
    version.ReleaseVersion = NumberOr(parts[2], 0);
    return version;
}

TVersionInfoRec GetAppVersion()
{
#ifdef PYRAX_APP_VERSION
    return StrToVersion(QStringLiteral(PYRAX_APP_VERSION));
#else
    // GetAppVersionStr then writes the default as "1.0.0".
    return {};
#endif
}

QString GetAppVersionStr()
{
    return VersionToStr(GetAppVersion());
}

} // namespace pyrax
