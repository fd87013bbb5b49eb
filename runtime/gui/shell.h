#pragma once
// Handing files and addresses to the desktop: opening them with their
// program and showing a file in the file manager. Main thread only.

#include <QtCore/QString>

namespace pyrax {

// Opens an existing file or folder with the program the desktop associates
// with it, or an address with a scheme ("https://...", "mailto:...") in its
// program. True when the desktop accepted it; false for anything else.
bool OpenWithShell(const QString& fileOrAddress);

// Shows `path` selected in the file manager (the freedesktop FileManager1
// interface over D-Bus); when no file manager answers, opens its folder.
// False when the path does not exist or nothing could be opened.
bool ShowFileInExplorer(const QString& path);

} // namespace pyrax
