#pragma once
// A backup archive opened for reading (format: engine/output/backup.h). The
// archive is untrusted input: it is opened with every local header checked
// against the central directory, and each entry is read to its end so that
// its size and checksum are checked before its bytes are used.
//
// Any number of threads may read entries at once: each read of libzip's
// handle holds a lock (an entry is read in microseconds), and the bytes are
// handed on outside it. The file is read with pread() through a small cache,
// so that the many small reads of headers cost few system calls.
//
// What goes wrong is told apart: an archive or entry that is damaged (no zip
// archive, cut short, a faulty list of entries, a wrong checksum or size)
// from one the system does not let be read (no permission, an I/O error).

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace pyrax {

// What is wrong with an archive or an entry.
enum class TArchiveFault : std::uint8_t {
    afNone,
    afDamaged,    // its bytes are not a sound archive or entry
    afUnreadable, // the system refused (the text is its reason)
};

// An outcome of reading, with what is wrong (in the current language).
struct TArchiveOutcome {
    TArchiveFault Fault = TArchiveFault::afNone;
    QString Text;
    bool Ok() const { return Fault == TArchiveFault::afNone; }
};

// What the central directory tells of an entry.
struct TArchiveEntryFacts {
    qint64 Size = 0;
    // The permission bits kept in the external attributes (rwx only), when
    // the entry has Unix attributes.
    bool HasMode = false;
    std::uint32_t Mode = 0;
    // False when the attributes name another kind than a regular file (a
    // link, a device); such an entry is never restored.
    bool Regular = true;
};

class TRestoreArchive {
public:
    TRestoreArchive();
    ~TRestoreArchive();
    TRestoreArchive(const TRestoreArchive&) = delete;
    TRestoreArchive& operator=(const TRestoreArchive&) = delete;

    // Opens the archive at `path` with the consistency check.
    TArchiveOutcome Open(const QString& path);
    const QString& Path() const { return FPath; }
    bool IsOpen() const;
    // Whether the file at Path() is still the one opened, unchanged since
    // (same file, size, write and status change times), so that what was
    // read of its list of entries holds; its bytes are read afresh from now on.
    bool IsUnchanged() const;

    // The paths of the entry comments that IsSafeRestorePath() accepts, each
    // with the first entry that names it.
    QHash<QString, std::uint64_t> CommentPaths() const;

    // The facts of entry `index`.
    TArchiveOutcome EntryFacts(std::uint64_t index, TArchiveEntryFacts* facts) const;

    // Hands the bytes of entry `index` to `put` piece by piece (false from
    // `put` stops it: an empty text then, the caller knows why); the outcome
    // is known only at the end, where the size and checksum are checked.
    TArchiveOutcome StreamEntry(std::uint64_t index, const std::function<bool(QByteArrayView)>& put) const;
    // Reads entry `index` of `size` bytes whole into `bytes`.
    TArchiveOutcome ReadEntry(std::uint64_t index, qint64 size, QByteArray* bytes) const;

private:
    struct TState;
    std::unique_ptr<TState> FState;
    QString FPath;
};

} // namespace pyrax
