/*
 * Copies a folder tree into a new sub-folder of the target that is named after the source folder.
 * CopyRecursively resolves the paths and refuses a source that is not a folder or a target inside
 * the source. CopyFolder then recurses through the tree, copying the files of each folder in name
 * order before its sub-folders. FExistsAction is shared across the whole recursion: the exists
 * handler may change it, and eacCancel stops every level at its next check.
 */
#include "runtime/files/folders.h"

#include "runtime/files/paths.h"

#include "runtime/files/safesave.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace pyrax {

namespace {

// True when `inner` is `outer` or lies below it.
bool LiesInside(const QString& inner, const QString& outer)
{
    // The added '/' keeps a sibling such as "/a/bc" from counting as inside "/a/b".
    return inner == outer || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

// The canonical form of a path whose last parts may not exist yet.
QString CanonicalOfPossiblyMissing(const QString& path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    QString rest;
    // Walks up to the nearest existing ancestor and collects the missing tail. For example,
    // "/t/dst/Cat" with only "/t" existing gives canonical("/t") + "/dst/Cat", so a symbolically
    // linked ancestor still resolves.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        // Nothing exists below the top level, so this falls back to the plain absolute path.
        if (slash <= 0)
            return QFileInfo(path).absoluteFilePath();
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    return QFileInfo(existing).canonicalFilePath() + rest;
}

} // namespace

void TFolderCopier::CopyRecursively(const QString& sourceFolder, const QString& targetFolder,
                                    TExistsAction existsAction)
{
    FExistsAction = existsAction;
    const QString source = QFileInfo(sourceFolder).absoluteFilePath();
    const QString destination = QDir::cleanPath(targetFolder + QLatin1Char('/') + GetFolderName(sourceFolder));
    if (!QFileInfo(source).isDir())
        return;
    // Both sides are canonical, so a symbolic link cannot hide a destination inside the source.
    // The check comes before any mkpath, so a refused copy creates nothing.
    if (LiesInside(CanonicalOfPossiblyMissing(destination), QFileInfo(source).canonicalFilePath()))
        return;
    CopyFolder(source, destination);
}

void TFolderCopier::CopyFolder(const QString& source, const QString& destination)
{
    if (FExistsAction == TExistsAction::eacCancel || !QDir().mkpath(destination))
        return;
    const QDir sourceDir(source);
    const QDir::Filters fileFilter = QDir::Files | QDir::Hidden | QDir::CaseSensitive;
    const QFileInfoList files = sourceDir.entryInfoList({ FSearchPattern }, fileFilter, QDir::Name);
    for (const QFileInfo& file : files) {
        if (FExistsAction == TExistsAction::eacCancel)
            return;
        QString target = destination + QLatin1Char('/') + file.fileName();
        if (!FNewExtension.isEmpty() && GetFileExtension(target) != FNewExtension)
            target = RemoveExtension(target) + FNewExtension;
        const bool exists = QFileInfo::exists(target);
        // The handler is asked only while the action is per-file (eacAsk, eacOverwrite or
        // eacSkip). Once it holds eacOverwriteAll, eacSkipAll or eacCancel, it is never asked
        // again. Without a handler, eacAsk keeps existing files.
        if (exists && FOnFileExists
            && (FExistsAction == TExistsAction::eacAsk || FExistsAction == TExistsAction::eacOverwrite
                || FExistsAction == TExistsAction::eacSkip))
            FOnFileExists(target, FExistsAction);
        const bool overwrite =
            FExistsAction == TExistsAction::eacOverwrite || FExistsAction == TExistsAction::eacOverwriteAll;
        if (exists && !overwrite)
            continue;
        if (CopyFileReplacing(file.absoluteFilePath(), target)) {
            ++FCopiedCount;
            if (FOnAfterFileCopied)
                FOnAfterFileCopied(target);
        }
    }
    const QFileInfoList folders =
        sourceDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& folder : folders) {
        if (FExistsAction == TExistsAction::eacCancel)
            return;
        CopyFolder(folder.absoluteFilePath(), destination + QLatin1Char('/') + folder.fileName());
    }
}

// Writes the copy beside the target and renames it over, so that a failing
// copy never leaves a half-written target behind.
bool TFolderCopier::CopyFileReplacing(const QString& source, const QString& target)
{
    return pyrax::CopyFileReplacing(source, target).Ok();
}

} // namespace pyrax
