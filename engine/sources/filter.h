#pragma once
// Files and folders that the user never wants in the file list: the options
// name which of the two mask lists apply and hold the masks as Base64 text;
// the filter keeps the decoded masks, one per line.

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

private:
    QStringList FFolders;
    QStringList FFiles;
};

} // namespace pyrax
