#pragma once
// Replacing a file's content without ever leaving it half written.
//
// QSaveFile alone is not enough on the Qt we build with: a buffered write that
// fails when the file is closed still gets committed, so a full disk could put
// a cut-off file in place of a good one. Everything that replaces a whole file
// in one go goes through here.

#include "runtime/files/filefailure.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <functional>

namespace pyrax {

// Writes `bytes` to a temporary file beside `path` (unbuffered, every write
// checked), syncs it and renames it over `path`. A symbolic link stays a link:
// the file it points to is replaced. On failure (flfFailed, with the system's
// reason) the old file is untouched and no temporary file is left.
TResult<void, TFileFailure> SaveBytesToFile(const QString& path, QByteArrayView bytes);

// As SaveBytesToFile, with the content produced in pieces: `produce` is called
// with a sink to write each piece to and returns false to give up (flfCanceled;
// the old file then stays). The sink returns false when a write failed.
TResult<void, TFileFailure>
SaveStreamToFile(const QString& path,
                 const std::function<bool(const std::function<bool(QByteArrayView)>& sink)>& produce);

// Replaces `target` with a copy of the regular file `source` the same way,
// reading `source` with the one file reader (a pipe or device is refused).
// A folder at `target` is refused; the old target stays on every failure.
TResult<void, TFileFailure> CopyFileReplacing(const QString& source, const QString& target);

} // namespace pyrax
