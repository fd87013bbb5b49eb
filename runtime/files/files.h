#pragma once
// Routines on single files and folders: the recycle bin (the freedesktop
// trash). None of them throws; failures answer false.

#include <QtCore/QString>

namespace pyrax {

// Moves the file or folder into the user's trash, from where it can be
// restored. With `confirm` the user is asked first through the message dialog.
// True on success; never deletes for good.
bool DeleteToRecycleBin(const QString& path, bool confirm = false);
// Registers the question DeleteToRecycleBin() asks (once).
void RegisterFileTexts();

// Moves the folder into the trash without asking; true on success, false
// when `path` is not a folder.
bool RecycleFolder(const QString& path);

} // namespace pyrax
