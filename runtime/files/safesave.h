#pragma once
// Replacing a file's content without ever leaving it half written.
//
// QSaveFile alone is not enough on the Qt we build with: a buffered write that
// fails when the file is closed still gets committed, so a full disk could put
// a cut-off file in place of a good one. Everything that replaces a whole file
// in one go goes through here.

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <functional>

namespace pyrax {

// Writes `bytes` to a temporary file beside `path` (unbuffered, every write
// checked), syncs it and renames it over `path`. A symbolic link stays a link:
// the file it points to is replaced. On failure the old file is untouched, no
// temporary file is left, `errorText` (when given) says why, and false comes back.
bool SaveBytesToFile(const QString& path, QByteArrayView bytes, QString* errorText = nullptr);

// As SaveBytesToFile, with the content produced in pieces: `produce` is called
// with a sink to write each piece to and returns false to give up (the old file
// then stays). The sink returns false when a write failed.
bool SaveStreamToFile(const QString& path,
                      const std::function<bool(const std::function<bool(QByteArrayView)>& sink)>& produce,
                      QString* errorText = nullptr);

} // namespace pyrax
