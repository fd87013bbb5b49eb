#pragma once
// Files and folders that the user never wants in the file list: the options
// name which of the two mask lists apply and hold the masks as Base64 text;
// the filter keeps the decoded masks, one per line.
//
// A mask excludes a path (folder or file, "/" separated, letter case exact)
// when, with a trailing "/" taken off both, one of these holds:
//   1. the whole path matches the mask with the wildcards "*" (any run of
//      characters, "/" included) and "?" (any one character);
//   2. the path ends with "/" followed by the mask (the mask names the last
//      components: "bin" excludes ".../bin" but not ".../binaries");
//   3. the mask begins with "/" and the path ends with it ("/obj/debug").
// A "\" in a mask is read as "/", so masks written for Windows paths keep
// working. Testing never changes the filter: several threads may test paths
// while no thread updates it.

#include "runtime/system/enumnames.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

namespace pyrax {

#define PYRAX_EXCLUSION_MEMBERS(X) X(xclFolders) X(xclFiles)
PYRAX_ENUM(TExclusion, PYRAX_EXCLUSION_MEMBERS)
using TActiveExclusions = TEnumSet<TExclusion>;

class TExclusionFilter {
public:
    // Empties the folder masks; when xclFolders is active, they become the
    // non-empty lines (CR LF, LF or CR) of the Base64-decoded `base64Masks`.
    void UpdateFolders(TActiveExclusions active, QStringView base64Masks);
    // The same for the file masks with xclFiles.
    void UpdateFiles(TActiveExclusions active, QStringView base64Masks);

    // The folder masks in force.
    const QStringList& Folders() const { return FFolders; }
    // The file masks in force.
    const QStringList& Files() const { return FFiles; }

    // The non-empty lines of `text` (CR LF, LF or CR end a line).
    static QStringList MaskLines(QStringView text);

    // True unless a folder mask matches the folder path `path`.
    bool IsValidFolder(QStringView path) const { return !Matches(FFolderMasks, path); }
    // True unless a file mask matches the file path `path`.
    bool IsValidFile(QStringView path) const { return !Matches(FFileMasks, path); }

    // Whether one of `masks` (prepared by PrepareMasks) matches `path` by the rules above.
    static bool Matches(const QStringList& masks, QStringView path);
    // The masks in the form Matches tests: "\" read as "/", a trailing "/"
    // taken off, empty masks left out.
    static QStringList PrepareMasks(const QStringList& masks);

private:
    QStringList FFolders;
    QStringList FFiles;
    QStringList FFolderMasks;
    QStringList FFileMasks;
};

} // namespace pyrax
