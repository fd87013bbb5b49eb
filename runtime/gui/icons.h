#pragma once
// Icons of files and extensions from the desktop's icon theme (by MIME type,
// decided by the name alone: no file is read).
// Main thread only; needs a QGuiApplication.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QIcon>

namespace pyrax {

// Edge lengths of small and large icons in device-independent pixels.
inline constexpr int kSmallIconSize = 16;
inline constexpr int kLargeIconSize = 32;

// The icon theme searched after the desktop's own: "breeze" (the project's
// set-up installs it), so that a session without a desktop icon theme, or
// with one that lacks a name, still shows every picture.
inline constexpr char16_t kFallbackIconTheme[] = u"breeze";

// Makes kFallbackIconTheme the fallback theme. The program calls it at start,
// once a QGuiApplication exists and before any window is made.
void SetFallbackIconTheme();

// The first of `name` and `fallbacks` that the icon themes have; a fallback
// that begins with ':' is a resource picture, taken as it is. A null icon
// when none is found.
QIcon ThemeIcon(const QString& name, const QStringList& fallbacks = {});

// The icon of a file name or, for a name that begins with ".", of that
// extension: small (16) unless `large` (32); `open` matters for folders only.
// Never null while a QApplication with a style exists.
QIcon GetFileIcon(const QString& name, bool large, bool open);

} // namespace pyrax
