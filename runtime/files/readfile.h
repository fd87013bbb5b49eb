#pragma once
// The one reader of files. Every place that reads a file, whole or in pieces,
// goes through here, so each of them refuses the same things the same way:
//
// - The file is opened without blocking and then asked what it is: a pipe, a
//   socket or a device put in the place of a file between a check and the
//   open is refused, never read (it could block or never end).
// - ReadRegularFile refuses a file larger than the caller's limit before it
//   is read, and one that grows while it is read once it passes the limit.
// - Links are followed. A caller that knows which file it means (device and
//   inode, from the walk that found it) has a file it did not mean refused
//   before a byte is read, so a name redirected after the check is no way
//   to another file.

#include "runtime/files/fileidentity.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <cstdint>
#include <functional>

namespace pyrax {

struct TFileSnapshot;
class TFileHandle;

// Why a file could not be read.
enum class TReadFailure : std::uint8_t {
    rdfNone,
    rdfNotFound,   // no such file (or an empty path)
    rdfIsFolder,   // a folder
    rdfNotRegular, // a pipe, socket or device
    rdfTooLarge,   // more than the limit
    rdfFailed,     // the system refused (permissions, I/O error, ...)
    rdfReplaced,   // the name led to another file than the one expected
};

// The bytes of the regular file `path` when it holds at most `maxBytes`
// bytes. A failure's text is the system's reason where there is one (empty
// for rdfTooLarge, which the caller words with its limit).
TResult<QByteArray, TReadFailure> ReadRegularFile(const QString& path, qint64 maxBytes);

// As ReadRegularFile(path, maxBytes), and gives `openedState` the state of
// the file it opened (its status when opened, as TakeFileSnapshot() words it)
// whenever it could open one, even when the read then fails: the state of
// exactly the file the bytes came from, without a look-up of its path.
TResult<QByteArray, TReadFailure> ReadRegularFile(const QString& path, qint64 maxBytes, TFileSnapshot& openedState);

// As the above, and refuses (rdfReplaced, nothing read) a file whose identity
// is not `expected`, asked of the opened file itself (no further look-up);
// an identity that is not Known() accepts any file.
TResult<QByteArray, TReadFailure> ReadRegularFile(const QString& path, qint64 maxBytes, TFileSnapshot& openedState,
                                                  const TFileIdentity& expected);

// As the above, and hands the opened file over in `opened` (read-only) when
// the read succeeded: a writer keeps the very file it read open until it
// replaces it (the handle probes whether another program writes to it).
TResult<QByteArray, TReadFailure> ReadRegularFile(const QString& path, qint64 maxBytes, TFileSnapshot& openedState,
                                                  const TFileIdentity& expected, TFileHandle& opened);

// Storage that a reader of many files keeps from one file to the next, so
// each file lands in pages that are already there: a fresh buffer per file
// pays the system for backing its pages again, every time. The room is
// address space set aside at once, far beyond the first file (64 MiB, or
// more when asked); only the pages a file fills are backed, so the room
// never moves while it grows, and no page is backed twice.
class TReadBuffer {
public:
    TReadBuffer() = default;
    ~TReadBuffer();
    TReadBuffer(const TReadBuffer&) = delete;
    TReadBuffer& operator=(const TReadBuffer&) = delete;

    // The bytes of the last read.
    QByteArrayView Bytes() const { return QByteArrayView(FData, FSize); }
    // The room held now.
    qsizetype Capacity() const { return FCapacity; }
    // Room for at least `size` bytes, the first `keep` of them kept (moved
    // only when `size` is beyond the room set aside).
    char* Reserve(qsizetype size, qsizetype keep);
    // How many bytes the last read left (at most the room held).
    void SetSize(qsizetype size) { FSize = size; }
    // Lets go of the storage.
    void Release();

private:
    char* FData = nullptr;
    qsizetype FCapacity = 0;
    qsizetype FSize = 0;
};

// As ReadRegularFile(path, maxBytes), into `buffer`, which then holds the
// bytes read (none after a failure). A file longer than `headBytes` is read
// in two steps: its first `headBytes` bytes, then the rest. `readOn` (may be
// empty) is given the first bytes (at most `headBytes`) once for every file
// that is not empty, and may stop the reading of a longer file there by
// answering false: a binary file need not be read to its end. Answers
// whether the buffer holds the whole file.
TResult<bool, TReadFailure> ReadRegularFileInto(const QString& path, qint64 maxBytes, TReadBuffer& buffer,
                                                qsizetype headBytes,
                                                const std::function<bool(QByteArrayView head)>& readOn);

// Whether ReadRegularFile(path, maxBytes) could read the file now: opens it
// as the reader does (never blocking), refuses what it refuses, reads nothing.
TResult<void, TReadFailure> CheckRegularFile(const QString& path, qint64 maxBytes);

// Reads the regular file `path` from its start in pieces of at most
// `chunkBytes` and hands each to `consume`, which answers false to stop
// reading. An empty file gives no piece. Fails as ReadRegularFile, never
// with rdfTooLarge.
TResult<void, TReadFailure> ReadRegularFileChunks(const QString& path, qsizetype chunkBytes,
                                                  const std::function<bool(QByteArrayView chunk)>& consume);

// Registers the texts of the reader (once).
void RegisterReadFileTexts();

} // namespace pyrax
