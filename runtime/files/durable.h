#pragma once
// The file-system steps that make a replacement durable: syncing a file or a
// folder to disk, renaming without replacing an existing file, and making the
// folders it goes into. A failure's text is the system's reason.

#include "runtime/files/filefailure.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pyrax {

// fsync of the file or folder at `path` (in the file system's encoding).
TResult<void, TFileFailure> SyncPath(const QByteArray& path, bool folder);

// Syncs the folder `folder` (its entries) to disk.
TResult<void, TFileFailure> SyncFolder(const QString& folder);

// Renames `from` to `to` unless `to` exists (flfExists then). Falls back to
// link and unlink on file systems that do not know RENAME_NOREPLACE.
TResult<void, TFileFailure> RenameNoReplace(const QByteArray& from, const QByteArray& to);

// RenameNoReplace() with each name relative to an open folder (renameat2's
// rules: AT_FDCWD for the current folder; an absolute name ignores it).
TResult<void, TFileFailure> RenameNoReplaceAt(int fromFolderFd, const char* from, int toFolderFd, const char* to);

// Creates the folder `folder` with its missing parents (mode 0777 less the
// umask); an existing folder is a success. A failure's text is the reason of
// the step that failed: a parent that may not be written in says so (never
// that the folder does not exist), a file in the way that it is no folder.
TResult<void, TFileFailure> CreateFolders(const QString& folder);

} // namespace pyrax
