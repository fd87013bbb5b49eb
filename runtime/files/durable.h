#pragma once
// The file-system steps that make a replacement durable: syncing a file or a
// folder to disk, and renaming without replacing an existing file.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pyrax {

// fsync of the file or folder at `path` (in the file system's encoding); false,
// with errno set, when it cannot be opened or synced.
bool SyncPath(const QByteArray& path, bool folder);

// Syncs the folder `folder` (its entries) to disk; false, with `errorText`, on failure.
bool SyncFolder(const QString& folder, QString* errorText = nullptr);

// Renames `from` to `to` unless `to` exists (false, errno EEXIST, then). Falls
// back to link and unlink on file systems that do not know RENAME_NOREPLACE.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to);

} // namespace pyrax
