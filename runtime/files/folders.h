#pragma once
// Copies a folder with its files and sub-folders into another folder, asking
// a handler what to do with each target file that exists already (profile
// import and export).

#include <QtCore/QString>

#include <functional>

namespace pyrax {

// What to do with a target file that exists.
enum class TExistsAction { eacAsk, eacOverwrite, eacOverwriteAll, eacSkip, eacSkipAll, eacCancel };

// Told the existing target; may change the action (for this file, for all, or cancel).
using TFileExistsEvent = std::function<void(const QString& target, TExistsAction& action)>;
// Told each target after it was copied.
using TAfterFileCopiedEvent = std::function<void(const QString& target)>;

class TFolderCopier {
public:
    TFolderCopier() = default;

    // Copies `sourceFolder` as a new sub-folder of the same name into
    // `targetFolder`, with every file matching the search pattern and every
    // sub-folder, starting with `existsAction`. Files are taken in name order;
    // a file that fails to copy is skipped. Nothing is copied when the target
    // lies inside the source (the copy would copy itself without end).
    // Symbolically linked sub-folders are not followed.
    void CopyRecursively(const QString& sourceFolder, const QString& targetFolder, TExistsAction existsAction);

    TExistsAction FExistsAction = TExistsAction::eacAsk;
    TFileExistsEvent FOnFileExists;
    TAfterFileCopiedEvent FOnAfterFileCopied;
    // Wildcard pattern of the files to copy, matched case-sensitively.
    QString FSearchPattern = QStringLiteral("*");
    // Number of files copied so far.
    int FCopiedCount = 0;
    // When set (with its dot), copied files get this extension.
    QString FNewExtension;

private:
    void CopyFolder(const QString& source, const QString& destination);
    static bool CopyFileReplacing(const QString& source, const QString& target);
};

} // namespace pyrax
