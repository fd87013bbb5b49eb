#pragma once
// The program's own version and the "major.minor.release" texts of versions,
// which the update check compares and the crash report names.

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>

namespace pyrax {

struct TVersionInfoRec {
    bool Valid = false;
    std::int32_t MajorVersion = 1;
    std::int32_t MinorVersion = 0;
    std::int32_t ReleaseVersion = 0;
};

// "major.minor.release".
QString VersionToStr(const TVersionInfoRec& version);
// major * 1000000 + minor * 1000 + release (a minor of 1000 spills into major).
std::int64_t VersionToNumber(const TVersionInfoRec& version);
// A valid version from exactly three numbers joined by "." (a part that is no
// number reads as 1 for major, 0 otherwise); else the empty, invalid record.
TVersionInfoRec StrToVersion(QStringView text);
// The program's own version, built in from the project's version.
TVersionInfoRec GetAppVersion();
// VersionToStr(GetAppVersion()).
QString GetAppVersionStr();

} // namespace pyrax
