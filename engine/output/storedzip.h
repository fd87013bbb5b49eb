#pragma once
// Writes a zip archive whose entries are files stored without compression,
// on all cores: the files are read and checksummed in parallel, each entry is
// written at its own place in the archive, and the central directory follows
// in one write. The result is a plain zip archive (Zip64 records only where
// sizes, offsets or the entry count need them) that libzip, `unzip` and the
// restorer read as usual.

#include "runtime/files/fileidentity.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pyrax {

// Bytes of a file already in memory, with their CRC-32.
struct TStoredBytes {
    QByteArrayView Bytes;
    std::uint32_t Crc = 0;
    // Keeps Bytes valid as long as it is held (null when the caller keeps
    // them valid otherwise).
    std::shared_ptr<const void> Keeper;
};

// Where an entry was written into the archive, and what it holds.
struct TStoredZipPlacement {
    std::uint32_t Crc = 0;
    qint64 Size = 0;
    qint64 Offset = 0; // of the local header
    bool Zip64Sizes = false;
    // The DOS date and time the local header holds, so that the central
    // directory repeats them without asking the time zone again.
    std::uint16_t DosDate = 0;
    std::uint16_t DosTime = 0;
    // Whether the headers carry the UTF-8 flag (name or comment not ASCII).
    bool Utf8 = false;
};

// The CRC-32 of `bytes` as a zip archive stores it.
std::uint32_t StoredCrc(QByteArrayView bytes);

// One file to store.
struct TStoredZipEntry {
    // The file whose bytes are stored (read when the archive is written;
    // a symbolic link stores the file it points to), unless InMemory is set.
    QString SourcePath;
    // When set, SourcePath must lead to this file (device and inode) without
    // a link anywhere on the way: a name that now leads through a link or to
    // another file stores nothing of it, and the writing fails (szfRead).
    std::optional<TFileIdentity> Expected;
    // The bytes to store when they are already in memory: the entry holds
    // exactly these and SourcePath is never opened. The entry is the same as
    // one whose file held these bytes when it was read.
    std::optional<TStoredBytes> InMemory;
    // The entry's name and comment as stored; the name gets the UTF-8 flag
    // when it is not plain ASCII.
    QByteArray Name;
    QByteArray Comment;
    // The Unix mode kept in the external attributes (host system Unix).
    std::uint32_t UnixMode = 0;
    // The entry's time (local time, DOS resolution).
    std::time_t Modified = 0;
    // The file's size when it was added: only plans memory; the archive holds
    // the bytes the file has when it is read. Unused for an entry in memory.
    qint64 PlannedSize = 0;
    // Set when the entry was written already (WriteStoredZipEntries): the
    // archive then only lists it in its central directory.
    std::optional<TStoredZipPlacement> Placed;
};

struct TStoredZipOptions {
    // Files read ahead at once hold at most this much memory (one block,
    // used again for each batch); a larger file is streamed through a small buffer.
    qint64 MemoryBound = qint64{ 32 } * 1024 * 1024;
    // The central directory is made and written in pieces of at most this
    // many bytes (of one record at least), so that it is never held whole.
    qint64 CentralPieceBytes = qint64{ 4 } * 1024 * 1024;
    // Asked between files; answering true ends the writing with a failure.
    std::function<bool()> IsCanceled;
    // Writes the Zip64 records for every entry and the archive even where
    // nothing needs them (tests use it to check those records are read).
    bool ForceZip64 = false;
    // Where the entries not yet placed start: the end of those written
    // already (WriteStoredZipEntries), 0 for none.
    qint64 StartOffset = 0;
};

// Why writing the archive failed.
enum class TStoredZipFailure : std::uint8_t {
    szfNone,
    szfRead,     // a file could not be read (or grew beyond what an entry can hold)
    szfWrite,    // the archive could not be written
    szfCanceled, // the cancel test answered true
};

// Writes the archive of `entries` (in their order) into the regular file
// open for writing as `fd`, which is empty up to options.StartOffset: the
// entries not yet placed from there (those in memory as they are, the others
// read on all cores as they are needed), then the central directory, which
// lists every entry of `entries` (placed ones where they were placed) and
// nothing else. Syncs nothing. On failure the text names the file that could
// not be read, or the system's reason; the file then holds an unusable
// partial archive that the caller removes.
TResult<void, TStoredZipFailure> WriteStoredZip(int fd, const std::vector<TStoredZipEntry>& entries,
                                                const TStoredZipOptions& options = {});

// Writes the local entries of `entries`, all of them in memory, one after
// the other at `offset` into the file open as `fd`, in few large calls, sets
// each one's Placed and moves `offset` past them. An archive is made of them
// by a later WriteStoredZip() with StartOffset at the final offset; the bytes
// of a placed entry it does not list stay in the file, unlisted. Syncs
// nothing. On failure (szfWrite, or szfRead for an entry not in memory)
// nothing is placed and the file's content from `offset` on is undefined.
TResult<void, TStoredZipFailure> WriteStoredZipEntries(int fd, std::vector<TStoredZipEntry>& entries, qint64& offset,
                                                       bool forceZip64 = false);

} // namespace pyrax
