#pragma once
// Routines on single files and folders: size, moving, the recycle bin (the
// freedesktop trash) and MD5 digests. None of them throws; failures answer
// 0, false or an empty text.

#include <QtCore/QString>

#include <cstdint>

namespace pyrax {

// The size of the file in bytes; 0 when there is no such file (folders are not files).
std::int64_t GetFileSizeByPath(const QString& path);

// Creates the folder of `target` with all missing parents, then moves `source`
// there (also across file systems). An existing target is not replaced.
// True on success; false for an empty source.
bool MoveFileCreatingFolder(const QString& source, const QString& target);

// Moves the file or folder into the user's trash, from where it can be
// restored. With `confirm` the user is asked first through the message dialog.
// True on success; never deletes for good.
bool DeleteToRecycleBin(const QString& path, bool confirm = false);
// Registers the question DeleteToRecycleBin() asks (once).
void RegisterFileTexts();

// Moves the folder into the trash without asking; true on success, false
// when `path` is not a folder.
bool RecycleFolder(const QString& path);

// The MD5 digest of the file's content as 32 upper-case hexadecimal digits,
// read in blocks; empty when the file cannot be opened or read.
QString GetFileMD5(const QString& path);

} // namespace pyrax
