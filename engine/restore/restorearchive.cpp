/*
 * Reads a zip archive for restore through libzip, over a file descriptor that a custom pread-based
 * source serves to libzip by command callbacks. TRestoreArchive::Open opens the path, accepts only
 * a regular file, records its stat identity and builds a zip handle that owns the source and the
 * descriptor. The readers (CommentPaths, EntryFacts, StreamEntry, ReadEntry) each take the state's
 * mutex before touching that handle. IsUnchanged compares the path's current stat with the
 * recorded one and empties the source's cache. Every libzip or system error is turned into a
 * TArchiveOutcome that carries a fault kind and a message.
 */
#include "engine/restore/restorearchive.h"

#include "engine/restore/restore.h"
#include "engine/restore/restoretexts.h"
#include "runtime/storage/base64.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

// Most bytes StreamEntry asks zip_fread for at once; a smaller entry gets a buffer of its size
// plus one instead.
constexpr qsizetype kReadBlock = 256 * 1024;

QString ZipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// What a libzip error says about the archive: the system refused, or the
// bytes are not sound.
TArchiveOutcome OutcomeOf(zip_error_t* error)
{
    using namespace restoretexts;
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_OK:
        return {};
    case ZIP_ER_NOZIP:
        return { TArchiveFault::afDamaged, RestoreText(kNoZipArchive) };
    case ZIP_ER_INCONS:
        return { TArchiveFault::afDamaged, RestoreText(kFaultyDirectory) };
    case ZIP_ER_CRC:
        return { TArchiveFault::afDamaged, RestoreText(kWrongChecksum) };
    case ZIP_ER_EOF:
        return { TArchiveFault::afDamaged, RestoreText(kWrongSize) };
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_NOENT:
    case ZIP_ER_MEMORY:
    case ZIP_ER_TELL:
        return { TArchiveFault::afUnreadable, ZipErrorText(error) };
    // Any code not listed above counts as damage, with libzip's own message.
    default:
        return { TArchiveFault::afDamaged, ZipErrorText(error) };
    }
}

// Wraps a bare libzip code in a temporary zip_error_t so it goes through the same mapping as
// OutcomeOf; the error is finalized before returning.
TArchiveOutcome OutcomeOfCode(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    TArchiveOutcome outcome = OutcomeOf(&error);
    zip_error_fini(&error);
    return outcome;
}

// An errno value, from open or fstat or one chosen here such as EINVAL or EBADF, always counts as
// unreadable, with the C library's message.
TArchiveOutcome SystemOutcome(int error)
{
    return { TArchiveFault::afUnreadable, QString::fromLocal8Bit(std::strerror(error)) };
}

// The archive file as libzip reads it: through pread() at the reader's own
// position, with a small cache, so that the many small reads of headers (the
// consistency check reads every local header) cost few system calls and no
// stream's lock or seek. Owns the file handle.
class TArchiveFileSource {
public:
    // Reads of this many bytes or more skip the cache and go straight to pread.
    static constexpr qint64 kCacheBytes = 64 * 1024;

    // Takes ownership of `fd`; size and mtime come from the fstat made at open and stay fixed, so
    // STAT answers never look at the file again.
    TArchiveFileSource(int fd, const struct stat& identity)
        : FFd(fd)
        , FSize(static_cast<qint64>(identity.st_size))
        , FModified(identity.st_mtime)
        , FCache(kCacheBytes, Qt::Uninitialized)
    {
        zip_error_init(&FError);
    }
    ~TArchiveFileSource()
    {
        zip_error_fini(&FError);
        ::close(FFd);
    }
    TArchiveFileSource(const TArchiveFileSource&) = delete;
    TArchiveFileSource& operator=(const TArchiveFileSource&) = delete;

    // Entry point libzip calls with the user pointer given to zip_source_function_create.
    static zip_int64_t Call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<TArchiveFileSource*>(self)->Answer(data, length, command);
    }

    // The next read asks the file again.
    void DropCache() { FCacheLength = 0; }

private:
    zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // OPEN only rewinds; the cached window stays valid because the file's bytes are
            // assumed unchanged.
            FPosition = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return Read(static_cast<char*>(data), static_cast<qint64>(std::min<zip_uint64_t>(length, INT64_MAX)));
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = static_cast<zip_uint64_t>(FSize);
            st->mtime = FModified;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            // libzip expects the size of the filled struct as the answer.
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&FError, data, length);
        case ZIP_SOURCE_FREE:
            // Once libzip frees the source, the object is gone, so a stored pointer to it (such as
            // TState::File) must not outlive the zip handle.
            delete this;
            return 0;
        case ZIP_SOURCE_SEEK: {
            // Works out the new offset from the whence and offset libzip passed; a target before 0
            // or past the size sets FError and fails.
            const zip_int64_t position = zip_source_seek_compute_offset(
                static_cast<zip_uint64_t>(FPosition), static_cast<zip_uint64_t>(FSize), data, length, &FError);
            if (position < 0)
                return -1;
            FPosition = position;
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return FPosition;
        case ZIP_SOURCE_ACCEPT_EMPTY:
            return 0; // an empty file is no archive
        case ZIP_SOURCE_SUPPORTS:
            // Advertises the commands handled above; the trailing -1 ends the list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_ACCEPT_EMPTY, -1);
        default:
            // Any other command is refused, which libzip reads from the ERROR answer.
            zip_error_set(&FError, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // Reads up to `length` bytes at the position; a large read goes past the cache.
    zip_int64_t Read(char* data, qint64 length)
    {
        // Clamped to what is left of the file; a read at the end returns 0, libzip's end of data.
        length = std::min(length, FSize - FPosition);
        if (length <= 0)
            return 0;
        if (length >= kCacheBytes) {
            const qint64 done = ReadAt(data, length, FPosition);
            if (done < 0)
                return -1;
            FPosition += done;
            return done;
        }
        // Refills when the requested span is not wholly inside the cached window: with 65536 bytes
        // cached from 0, a 100-byte read at 65500 reaches 65600 and refills from 65500.
        if (FPosition < FCacheAt || FPosition + length > FCacheAt + FCacheLength) {
            FCacheAt = FPosition;
            // Fills up to 64 KiB, less near the end of the file.
            FCacheLength = ReadAt(FCache.data(), std::min(kCacheBytes, FSize - FPosition), FPosition);
            if (FCacheLength < 0) {
                FCacheLength = 0;
                return -1;
            }
        }
        // Can be shorter than `length` if the refill came up short; libzip then reads again.
        const qint64 done = std::min(length, FCacheAt + FCacheLength - FPosition);
        std::memcpy(data, FCache.constData() + (FPosition - FCacheAt), static_cast<size_t>(done));
        FPosition += done;
        return done;
    }

    // pread() until `length` bytes or the end of the file; -1 on an error.
    qint64 ReadAt(char* data, qint64 length, qint64 at)
    {
        // pread may return fewer bytes than asked; the loop retries EINTR and stops early only at
        // end of file.
        qint64 done = 0;
        while (done < length) {
            const ssize_t n = ::pread(FFd, data + done, static_cast<size_t>(length - done), at + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                zip_error_set(&FError, ZIP_ER_READ, errno);
                return -1;
            }
            if (n == 0)
                break;
            done += n;
        }
        return done;
    }

    const int FFd;
    const qint64 FSize;
    const time_t FModified;
    // The reader's offset, moved by OPEN, SEEK and READ only.
    qint64 FPosition = 0;
    QByteArray FCache;
    // Start and length of the cached window; a length of 0 makes every positive-length read
    // refill.
    qint64 FCacheAt = 0;
    qint64 FCacheLength = 0;
    zip_error_t FError;
};

// Opens the archive in the open file `fd` (taken in any case) with `flags`.
zip_t* OpenZip(int fd, const struct stat& identity, int flags, TArchiveOutcome* outcome,
               TArchiveFileSource** opened = nullptr)
{
    // Until the source exists this function owns `file`; after that the source frees it through
    // FREE.
    auto* file = new TArchiveFileSource(fd, identity);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* const source = zip_source_function_create(&TArchiveFileSource::Call, file, &error);
    if (!source) {
        delete file;
        *outcome = OutcomeOf(&error);
        zip_error_fini(&error);
        return nullptr;
    }
    // Read-only is always added, whatever `flags` holds.
    zip_t* const za = zip_open_from_source(source, flags | ZIP_RDONLY, &error);
    if (!za) {
        zip_source_free(source); // frees the file too
        *outcome = OutcomeOf(&error);
    } else if (opened) {
        *opened = file;
    }
    zip_error_fini(&error);
    return za;
}

} // namespace

// Everything Open replaces at once; destroying it discards the zip handle, which frees the source
// and closes the descriptor.
struct TRestoreArchive::TState {
    zip_t* Zip = nullptr;
    // The file libzip reads (owned by Zip), and what it was when opened.
    TArchiveFileSource* File = nullptr;
    // Stat of the file as opened, compared by IsUnchanged.
    struct stat Identity {};
    // libzip's handles are not shared between threads: every use of Zip
    // (and of an entry opened from it) holds this lock. An entry is read in
    // microseconds; the files are written outside.
    mutable std::mutex Lock;

    ~TState()
    {
        // zip_discard closes without writing anything back.
        if (Zip)
            ::zip_discard(Zip);
    }
};

// Starts with an empty state, so IsOpen is false and every reader returns early.
TRestoreArchive::TRestoreArchive() : FState(std::make_unique<TState>())
{
}

TRestoreArchive::~TRestoreArchive() = default;

bool TRestoreArchive::IsOpen() const
{
    return FState->Zip != nullptr;
}

TArchiveOutcome TRestoreArchive::Open(const QString& path)
{
    // Replaced first, so a failed Open leaves the object closed and drops any earlier archive.
    FState = std::make_unique<TState>();
    FPath = path;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return SystemOutcome(errno);
    struct stat identity {};
    if (::fstat(fd, &identity) != 0) {
        const int error = errno;
        ::close(fd);
        return SystemOutcome(error);
    }
    // A directory, device or pipe is refused with EINVAL.
    if (!S_ISREG(identity.st_mode)) {
        ::close(fd);
        return SystemOutcome(EINVAL);
    }
    TArchiveOutcome outcome;
    FState->Identity = identity;
    // ZIP_CHECKCONS has libzip check the archive's consistency; OpenZip takes the descriptor and
    // closes it on failure, leaving Zip null.
    FState->Zip = OpenZip(fd, identity, ZIP_CHECKCONS, &outcome, &FState->File);
    return outcome;
}

// Stats the path again rather than the descriptor, so a file replaced or renamed over it differs
// in device or inode; size, mtime and ctime are compared to the nanosecond.
bool TRestoreArchive::IsUnchanged() const
{
    if (!IsOpen())
        return false;
    struct stat now {};
    const struct stat& then = FState->Identity;
    if (::stat(QFile::encodeName(FPath).constData(), &now) != 0 || now.st_dev != then.st_dev
        || now.st_ino != then.st_ino || now.st_size != then.st_size || now.st_mtim.tv_sec != then.st_mtim.tv_sec
        || now.st_mtim.tv_nsec != then.st_mtim.tv_nsec || now.st_ctim.tv_sec != then.st_ctim.tv_sec
        || now.st_ctim.tv_nsec != then.st_ctim.tv_nsec)
        return false;
    // Whatever is read from now on is read from the file afresh.
    const std::lock_guard lock(FState->Lock);
    // File is set whenever Zip is, since OpenZip fills it only on success.
    FState->File->DropCache();
    return true;
}

// Maps each decoded path to its entry index: the raw comment bytes are taken as Latin-1 and
// base64-decoded; entries with no comment, a failed decode or a path IsSafeRestorePath rejects are
// skipped, and for a repeated path the lowest index wins.
QHash<QString, std::uint64_t> TRestoreArchive::CommentPaths() const
{
    QHash<QString, std::uint64_t> paths;
    const std::lock_guard lock(FState->Lock);
    zip_t* const za = FState->Zip;
    if (!za)
        return paths;
    // A negative count (an error) gives an empty loop and a reserve of 0.
    const zip_int64_t count = ::zip_get_num_entries(za, 0);
    paths.reserve(static_cast<qsizetype>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_uint32_t length = 0;
        const char* comment = ::zip_file_get_comment(za, index, &length, ZIP_FL_ENC_RAW);
        if (!comment || length == 0)
            continue;
        bool ok = false;
        const QString path = DecodeBase64(QString::fromLatin1(comment, static_cast<qsizetype>(length)), &ok);
        if (ok && IsSafeRestorePath(path) && !paths.contains(path))
            paths.insert(path, index);
    }
    return paths;
}

TArchiveOutcome TRestoreArchive::EntryFacts(std::uint64_t index, TArchiveEntryFacts* facts) const
{
    const std::lock_guard lock(FState->Lock);
    zip_t* const za = FState->Zip;
    if (!za)
        return SystemOutcome(EBADF);
    *facts = {};
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // A mode is taken only from Unix attributes with nonzero high 16 bits: 0x81A40000 gives
    // 0100644, so Regular is true and Mode 0644; a symlink's 0120000 gives Regular false.
    if (::zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX
        && (attributes >> 16) != 0) {
        const auto unixMode = static_cast<mode_t>(attributes >> 16);
        facts->Regular = (unixMode & S_IFMT) == 0 || (unixMode & S_IFMT) == S_IFREG;
        facts->Mode = unixMode & 0777;
        facts->HasMode = true;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (::zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return OutcomeOf(::zip_get_error(za));
    // A size beyond qint64 counts as an inconsistent directory.
    if (st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()))
        return OutcomeOfCode(ZIP_ER_INCONS);
    facts->Size = static_cast<qint64>(st.size);
    return {};
}

TArchiveOutcome TRestoreArchive::StreamEntry(std::uint64_t index, const std::function<bool(QByteArrayView)>& put) const
{
    std::unique_lock lock(FState->Lock);
    zip_t* const za = FState->Zip;
    if (!za)
        return SystemOutcome(EBADF);
    zip_stat_t st;
    zip_stat_init(&st);
    if (::zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return OutcomeOf(::zip_get_error(za));
    zip_file_t* const file = ::zip_fopen_index(za, index, 0);
    if (!file)
        return OutcomeOf(::zip_get_error(za));
    // The bytes go to `put` outside the lock (a piece at a time for a large
    // entry, so other threads are not held up while it is written).
    QByteArray buffer(static_cast<qsizetype>(std::min<zip_uint64_t>(st.size + 1, kReadBlock)), Qt::Uninitialized);
    // Relocks before closing, since zip_fclose works on the shared handle.
    const auto close = [file, &lock] {
        if (!lock.owns_lock())
            lock.lock();
        return ::zip_fclose(file);
    };
    zip_uint64_t total = 0;
    for (;;) {
        if (!lock.owns_lock())
            lock.lock();
        const zip_int64_t n = ::zip_fread(file, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (n < 0) {
            TArchiveOutcome outcome = OutcomeOf(::zip_file_get_error(file));
            if (outcome.Ok())
                outcome = OutcomeOfCode(ZIP_ER_READ);
            close();
            return outcome;
        }
        if (n == 0)
            break;
        total += static_cast<zip_uint64_t>(n);
        // More bytes than the directory gives is reported as a wrong size.
        if (total > st.size) {
            close();
            return OutcomeOfCode(ZIP_ER_EOF);
        }
        // Unlocked so `put` can write while other threads read entries; the next loop turn locks
        // again.
        lock.unlock();
        if (!put(QByteArrayView(buffer.constData(), static_cast<qsizetype>(n)))) {
            close();
            // A refusal from `put` counts as unreadable with an empty message.
            return { TArchiveFault::afUnreadable, QString() };
        }
    }
    // Closing reports a checksum that did not match.
    if (const int closeCode = close(); closeCode != 0)
        return OutcomeOfCode(closeCode);
    // Fewer bytes than the directory gives is also a wrong size.
    if (total != st.size)
        return OutcomeOfCode(ZIP_ER_EOF);
    return {};
}

// Reads a whole entry under the lock into `bytes`; `size` is the length expected, such as the one
// EntryFacts gives, and must be non-negative.
TArchiveOutcome TRestoreArchive::ReadEntry(std::uint64_t index, qint64 size, QByteArray* bytes) const
{
    // One byte more than the directory says tells an entry that holds more.
    bytes->resize(size + 1);
    const std::lock_guard lock(FState->Lock);
    zip_t* const za = FState->Zip;
    if (!za)
        return SystemOutcome(EBADF);
    zip_file_t* const file = ::zip_fopen_index(za, index, 0);
    if (!file)
        return OutcomeOf(::zip_get_error(za));
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n =
            ::zip_fread(file, bytes->data() + total, static_cast<zip_uint64_t>(bytes->size() - total));
        if (n < 0) {
            TArchiveOutcome outcome = OutcomeOf(::zip_file_get_error(file));
            if (outcome.Ok())
                outcome = OutcomeOfCode(ZIP_ER_READ);
            ::zip_fclose(file);
            return outcome;
        }
        // Stops at end of data or once more than `size` has arrived: with size 100 and an entry
        // that yields 101 bytes, total becomes 101 and the check below fails.
        if (n == 0 || total + n > size) {
            total += n;
            break;
        }
        total += n;
    }
    // Closing reports a checksum that did not match.
    if (const int closeCode = ::zip_fclose(file); closeCode != 0)
        return OutcomeOfCode(closeCode);
    if (total != size)
        return OutcomeOfCode(ZIP_ER_EOF);
    // Drops the spare byte.
    bytes->resize(size);
    return {};
}

} // namespace pyrax
