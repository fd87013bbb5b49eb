#include "engine/output/storedzip.h"

#include "runtime/system/filehandles.h"
#include "runtime/system/parallel.h"
#include "runtime/system/translation.h"

#include <QtCore/QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// Made by: Unix, format version 6.3.
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 63;
constexpr std::uint16_t kVersionStored = 10;
constexpr std::uint16_t kVersionZip64 = 45;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::uint16_t kMax16 = 0xFFFFu;
constexpr qsizetype kLocalHeaderSize = 30;
constexpr qsizetype kLocalZip64ExtraSize = 20;
// A streamed file may grow while it is read; from this planned size on, its
// entry carries 64-bit sizes from the start.
constexpr qint64 kStreamZip64From = qint64{ kMax32 } / 2;
constexpr qsizetype kStreamChunk = qsizetype{ 1 } << 20;
// Pieces handed to one write call (the system takes at most IOV_MAX).
constexpr size_t kWriteParts = 1024;

// Little-endian stores that move `out` past what they wrote.
void Put16(char*& out, std::uint16_t value)
{
    *out++ = static_cast<char>(value & 0xFF);
    *out++ = static_cast<char>(value >> 8);
}

void Put32(char*& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<char>((value >> shift) & 0xFF);
}

void Put64(char*& out, std::uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8)
        *out++ = static_cast<char>((value >> shift) & 0xFF);
}

void PutBytes(char*& out, const QByteArray& bytes)
{
    std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()));
    out += bytes.size();
}

bool IsAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// DOS date and time in local time, as zip tools write them; before 1980 the
// earliest DOS date.
void DosDateTime(std::time_t when, std::uint16_t& date, std::uint16_t& time)
{
    std::tm local{};
    if (!::localtime_r(&when, &local) || local.tm_year < 80) {
        date = (1 << 5) | 1;
        time = 0;
        return;
    }
    date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

// What is written for one entry.
using TEntryData = TStoredZipPlacement;

// The fields shared by the local and the central header of an entry.
struct THeaderFields {
    std::uint16_t Version = kVersionStored;
    std::uint16_t Flags = 0;
    std::uint16_t Date = 0;
    std::uint16_t Time = 0;
};

// `data` carries the DOS date and time and the name's flag (NoteHeaderFields).
THeaderFields FieldsOf(const TEntryData& data)
{
    THeaderFields fields;
    fields.Version = data.Zip64Sizes ? kVersionZip64 : kVersionStored;
    fields.Flags = data.Utf8 ? kFlagUtf8 : 0;
    fields.Date = data.DosDate;
    fields.Time = data.DosTime;
    return fields;
}

// Notes in `data` what both headers of `entry` hold of it beside its name:
// the DOS date and time and whether name or comment need the UTF-8 flag.
void NoteHeaderFields(const TStoredZipEntry& entry, TEntryData& data)
{
    DosDateTime(entry.Modified, data.DosDate, data.DosTime);
    data.Utf8 = !IsAscii(entry.Name) || !IsAscii(entry.Comment);
}

qsizetype LocalHeaderSize(const TStoredZipEntry& entry, bool zip64Sizes)
{
    return kLocalHeaderSize + entry.Name.size() + (zip64Sizes ? kLocalZip64ExtraSize : 0);
}

// The fields a local header and its central record share, in their order:
// flags, method (stored), time, date, CRC, both sizes and the name's length.
void PutSharedFields(char*& out, const TStoredZipEntry& entry, const TEntryData& data, const THeaderFields& fields)
{
    Put16(out, fields.Flags);
    Put16(out, 0); // stored
    Put16(out, fields.Time);
    Put16(out, fields.Date);
    Put32(out, data.Crc);
    const std::uint32_t size32 = data.Zip64Sizes ? kMax32 : static_cast<std::uint32_t>(data.Size);
    Put32(out, size32);
    Put32(out, size32);
    Put16(out, static_cast<std::uint16_t>(entry.Name.size()));
}

QByteArray LocalHeader(const TStoredZipEntry& entry, const TEntryData& data)
{
    const THeaderFields fields = FieldsOf(data);
    QByteArray header(LocalHeaderSize(entry, data.Zip64Sizes), Qt::Uninitialized);
    char* out = header.data();
    Put32(out, kLocalSignature);
    Put16(out, fields.Version);
    PutSharedFields(out, entry, data, fields);
    Put16(out, data.Zip64Sizes ? static_cast<std::uint16_t>(kLocalZip64ExtraSize) : 0);
    PutBytes(out, entry.Name);
    if (data.Zip64Sizes) {
        Put16(out, kZip64ExtraId);
        Put16(out, 16);
        Put64(out, static_cast<std::uint64_t>(data.Size));
        Put64(out, static_cast<std::uint64_t>(data.Size));
    }
    return header;
}

constexpr qsizetype kCentralHeaderSize = 46;

bool NeedsZip64Offset(const TEntryData& data, bool forceZip64)
{
    return forceZip64 || data.Offset >= qint64{ kMax32 };
}

// The bytes of the Zip64 field of a central record (without its own header).
qsizetype CentralExtraSize(const TEntryData& data, bool forceZip64)
{
    return (data.Zip64Sizes ? 16 : 0) + (NeedsZip64Offset(data, forceZip64) ? 8 : 0);
}

qsizetype CentralRecordSize(const TStoredZipEntry& entry, const TEntryData& data, bool forceZip64)
{
    const qsizetype extra = CentralExtraSize(data, forceZip64);
    return kCentralHeaderSize + entry.Name.size() + (extra > 0 ? extra + 4 : 0) + entry.Comment.size();
}

// Writes the central record of `entry` at `out` (CentralRecordSize bytes).
void PutCentralRecord(char* out, const TStoredZipEntry& entry, const TEntryData& data, bool forceZip64)
{
    const THeaderFields fields = FieldsOf(data);
    const bool zip64Offset = NeedsZip64Offset(data, forceZip64);
    const qsizetype extra = CentralExtraSize(data, forceZip64);
    Put32(out, kCentralSignature);
    Put16(out, kVersionMadeBy);
    Put16(out, zip64Offset ? kVersionZip64 : fields.Version);
    PutSharedFields(out, entry, data, fields);
    Put16(out, static_cast<std::uint16_t>(extra > 0 ? extra + 4 : 0));
    Put16(out, static_cast<std::uint16_t>(entry.Comment.size()));
    Put16(out, 0); // disk
    Put16(out, 0); // internal attributes
    Put32(out, entry.UnixMode << 16);
    Put32(out, zip64Offset ? kMax32 : static_cast<std::uint32_t>(data.Offset));
    PutBytes(out, entry.Name);
    if (extra > 0) {
        Put16(out, kZip64ExtraId);
        Put16(out, static_cast<std::uint16_t>(extra));
        if (data.Zip64Sizes) {
            Put64(out, static_cast<std::uint64_t>(data.Size));
            Put64(out, static_cast<std::uint64_t>(data.Size));
        }
        if (zip64Offset)
            Put64(out, static_cast<std::uint64_t>(data.Offset));
    }
    PutBytes(out, entry.Comment);
}

QByteArray EndRecords(qint64 entryCount, qint64 centralOffset, qint64 centralSize, bool forceZip64)
{
    const bool zip64 =
        forceZip64 || entryCount >= kMax16 || centralOffset >= qint64{ kMax32 } || centralSize >= qint64{ kMax32 };
    constexpr qsizetype kEnd64Size = 56 + 20;
    constexpr qsizetype kEndSize = 22;
    QByteArray records((zip64 ? kEnd64Size : 0) + kEndSize, Qt::Uninitialized);
    char* out = records.data();
    if (zip64) {
        const qint64 end64Offset = centralOffset + centralSize;
        Put32(out, kEnd64Signature);
        Put64(out, 44);
        Put16(out, kVersionMadeBy);
        Put16(out, kVersionZip64);
        Put32(out, 0);
        Put32(out, 0);
        Put64(out, static_cast<std::uint64_t>(entryCount));
        Put64(out, static_cast<std::uint64_t>(entryCount));
        Put64(out, static_cast<std::uint64_t>(centralSize));
        Put64(out, static_cast<std::uint64_t>(centralOffset));
        Put32(out, kEnd64LocatorSignature);
        Put32(out, 0);
        Put64(out, static_cast<std::uint64_t>(end64Offset));
        Put32(out, 1);
    }
    // Values that fit stay in the classic record, so it agrees with the Zip64 one.
    const auto count16 = static_cast<std::uint16_t>(std::min<qint64>(entryCount, kMax16));
    Put32(out, kEndSignature);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, count16);
    Put16(out, count16);
    Put32(out, static_cast<std::uint32_t>(std::min<qint64>(centralSize, kMax32)));
    Put32(out, static_cast<std::uint32_t>(std::min<qint64>(centralOffset, kMax32)));
    Put16(out, 0); // no archive comment
    return records;
}

// Writes all of `parts` at `offset`; the system's error number, or 0.
int WriteAt(int fd, iovec* parts, int count, qint64 offset)
{
    while (count > 0) {
        const ssize_t written = ::pwritev(fd, parts, count, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        offset += written;
        auto left = static_cast<size_t>(written);
        while (count > 0 && left >= parts->iov_len) {
            left -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + left;
            parts->iov_len -= left;
        }
    }
    return 0;
}

int WriteAt(int fd, const QByteArray& bytes, qint64 offset)
{
    iovec part{ const_cast<char*>(bytes.constData()), static_cast<size_t>(bytes.size()) };
    return WriteAt(fd, &part, 1, offset);
}

// Reads what it can into `buffer` (at most `capacity` bytes): the count, or
// -1 with errno set.
qint64 ReadFull(int fd, char* buffer, qint64 capacity)
{
    qint64 filled = 0;
    while (filled < capacity) {
        const ssize_t n = ::read(fd, buffer + filled, static_cast<size_t>(capacity - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        filled += n;
    }
    return filled;
}

// A file whose name no longer leads to the file expected (TStoredZipEntry::Expected).
constexpr const char16_t* kNotTheFileReadText = u"Die Datei ist nicht mehr die, die gelesen wurde";
// Stands for it where an errno value is carried; no errno value is negative.
constexpr int kNotTheFileRead = -1;

// Opens `path` for reading without following a link anywhere on it; where
// the system cannot refuse links on the way (before Linux 5.6), only a link
// at the name itself is refused, and the identity check finds the rest.
int OpenWithoutLinks(const QByteArray& path)
{
    open_how how{};
    how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const int fd = static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, path.constData(), &how, sizeof how));
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
        return fd;
    return ::open(path.constData(), static_cast<int>(how.flags));
}

// The entry's file opened for reading, or no handle with the reason in
// `error` (an errno value, or kNotTheFileRead).
TFileHandle OpenSource(const TStoredZipEntry& entry, int* error)
{
    const QByteArray path = QFile::encodeName(entry.SourcePath);
    TFileHandle file(OpenWaitingForHandles([&] {
        return entry.Expected ? OpenWithoutLinks(path)
                              : ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }));
    *error = file.IsOpen() ? 0 : errno;
    if (!entry.Expected)
        return file;
    // A link on the way: the name no longer leads to the file read as it did.
    if (!file.IsOpen()) {
        if (*error == ELOOP)
            *error = kNotTheFileRead;
        return file;
    }
    struct stat st {};
    if (::fstat(file.Fd(), &st) != 0) {
        *error = errno;
        return TFileHandle();
    }
    if (!S_ISREG(st.st_mode) || TFileIdentity{ st.st_dev, st.st_ino } != *entry.Expected) {
        *error = kNotTheFileRead;
        return TFileHandle();
    }
    return file;
}

// One file read into memory.
struct TLoaded {
    const char* Data = nullptr;
    QByteArray Own; // when the file outgrew its place in the block
    TEntryData Entry;
    int Error = 0; // an errno value, or kNotTheFileRead
};

// Reads the file into `slot` (room for its planned size); a file that grew
// since is read whole into memory of its own, up to `growthLimit` bytes.
void Load(const TStoredZipEntry& entry, char* slot, qint64 growthLimit, TLoaded& loaded)
{
    int openError = 0;
    const TFileHandle file = OpenSource(entry, &openError);
    if (!file.IsOpen()) {
        loaded.Error = openError;
        return;
    }
    const qint64 capacity = entry.PlannedSize;
    const qint64 filled = ReadFull(file.Fd(), slot, capacity);
    if (filled < 0) {
        loaded.Error = errno;
        return;
    }
    loaded.Data = slot;
    loaded.Entry.Size = filled;
    if (filled == capacity) {
        // Grown since it was added? Then it moves into memory of its own.
        char probe[4096];
        qint64 more = ReadFull(file.Fd(), probe, sizeof probe);
        if (more < 0) {
            loaded.Error = errno;
            return;
        }
        if (more > 0) {
            loaded.Own.reserve(capacity + more);
            loaded.Own.append(slot, capacity);
            loaded.Own.append(probe, more);
            while (more > 0) {
                if (loaded.Own.size() > growthLimit) {
                    loaded.Error = EFBIG;
                    return;
                }
                more = ReadFull(file.Fd(), probe, sizeof probe);
                if (more < 0) {
                    loaded.Error = errno;
                    return;
                }
                loaded.Own.append(probe, more);
            }
            loaded.Data = loaded.Own.constData();
            loaded.Entry.Size = loaded.Own.size();
        }
    }
    loaded.Entry.Crc = StoredCrc(QByteArrayView(loaded.Data, loaded.Entry.Size));
}

// Anonymous memory for one batch of files, in large pages where the system
// gives them (one fault per 2 MB instead of per 4 KB).
class TBlock {
public:
    explicit TBlock(qint64 size) : FSize(static_cast<size_t>(std::max<qint64>(size, 1)))
    {
        void* block = ::mmap(nullptr, FSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            return;
        FData = static_cast<char*>(block);
        (void)::madvise(block, FSize, MADV_HUGEPAGE);
    }
    ~TBlock()
    {
        if (FData)
            ::munmap(FData, FSize);
    }
    TBlock(const TBlock&) = delete;
    TBlock& operator=(const TBlock&) = delete;
    char* Data() const { return FData; }

private:
    char* FData = nullptr;
    size_t FSize;
};

// Why the entry's file could not be read: the system's `error`, or that the
// name no longer leads to the file expected (kNotTheFileRead).
TFailure<TStoredZipFailure> ReadFailure(const TStoredZipEntry& entry, int error)
{
    if (error == kNotTheFileRead) {
        static const bool registered = (RegisterTexts({ kNotTheFileReadText }), true);
        (void)registered;
        return Fail(TStoredZipFailure::szfRead,
                    entry.SourcePath + u": "_s + Tr(QString::fromUtf16(kNotTheFileReadText)));
    }
    return Fail(TStoredZipFailure::szfRead, entry.SourcePath + u": "_s + SystemErrorText(error));
}

TFailure<TStoredZipFailure> WriteFailure(int error)
{
    return Fail(TStoredZipFailure::szfWrite, SystemErrorText(error));
}

// Streams a file too large for memory into the archive at `offset`.
TResult<void, TStoredZipFailure> StreamEntry(int fd, const TStoredZipEntry& entry, bool forceZip64, qint64 offset,
                                             TEntryData& data)
{
    data = TEntryData();
    data.Offset = offset;
    data.Zip64Sizes = forceZip64 || entry.PlannedSize >= kStreamZip64From;
    NoteHeaderFields(entry, data);
    int openError = 0;
    const TFileHandle file = OpenSource(entry, &openError);
    if (!file.IsOpen())
        return ReadFailure(entry, openError);
    QByteArray buffer(kStreamChunk, Qt::Uninitialized);
    qint64 at = offset + LocalHeaderSize(entry, data.Zip64Sizes);
    uLong crc = ::crc32_z(0, nullptr, 0);
    for (;;) {
        const qint64 n = ReadFull(file.Fd(), buffer.data(), buffer.size());
        if (n < 0)
            return ReadFailure(entry, errno);
        if (n == 0)
            break;
        crc = ::crc32_z(crc, reinterpret_cast<const Bytef*>(buffer.constData()), static_cast<z_size_t>(n));
        iovec part{ buffer.data(), static_cast<size_t>(n) };
        if (const int error = WriteAt(fd, &part, 1, at))
            return WriteFailure(error);
        at += n;
        data.Size += n;
    }
    if (!data.Zip64Sizes && data.Size >= qint64{ kMax32 })
        return ReadFailure(entry, EFBIG);
    data.Crc = static_cast<std::uint32_t>(crc);
    if (const int error = WriteAt(fd, LocalHeader(entry, data), offset))
        return WriteFailure(error);
    return Success();
}

// Reads those of the `count` files of `entries` not in memory into their
// slots of `block` on all cores (on a thread of their own) and writes all of
// them at `offset` on this thread as they come in, in order
// and in few large calls (writers of one file would only queue for its lock).
// Moves `offset` past them and notes what was written in `written`.
TResult<void, TStoredZipFailure> WriteBatch(int fd, const TStoredZipEntry* entries, size_t count, char* block,
                                            const std::vector<qint64>& slot, const TStoredZipOptions& options,
                                            qint64& offset, TEntryData* written)
{
    const auto canceled = [&options] { return options.IsCanceled && options.IsCanceled(); };
    const qint64 bound = std::max<qint64>(options.MemoryBound, 1);
    std::vector<TLoaded> loaded(count);
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<char> ready(count, 0); // guarded by mutex
    bool loadingEnded = false;         // guarded by mutex
    std::atomic<bool> stop{ false };
    bool outOfMemory = false;
    // Entries in memory are ready at once; only the others are read.
    std::vector<size_t> toRead;
    for (size_t i = 0; i < count; ++i) {
        if (const std::optional<TStoredBytes>& bytes = entries[i].InMemory) {
            loaded[i].Data = bytes->Bytes.data();
            loaded[i].Entry.Size = bytes->Bytes.size();
            loaded[i].Entry.Crc = bytes->Crc;
            ready[i] = 1;
        } else {
            toRead.push_back(i);
        }
    }
    const auto load = [&] {
        TParallelOptions parallel;
        parallel.MinItemsPerThread = 8;
        parallel.IsCanceled = [&] { return stop.load(std::memory_order_relaxed) || canceled(); };
        try {
            ParallelFor(
                static_cast<qsizetype>(toRead.size()),
                [&](qsizetype k) {
                    const size_t i = toRead[static_cast<size_t>(k)];
                    Load(entries[i], block + slot[i], bound, loaded[i]);
                    {
                        const std::lock_guard<std::mutex> lock(mutex);
                        ready[i] = 1;
                    }
                    arrived.notify_one();
                },
                parallel);
        } catch (...) {
            outOfMemory = true; // the only thing reading can throw
        }
        {
            const std::lock_guard<std::mutex> lock(mutex);
            loadingEnded = true;
        }
        arrived.notify_all();
    };
    std::thread loader;
    if (toRead.empty()) {
        loadingEnded = true;
    } else {
        try {
            loader = std::thread(load);
        } catch (const std::system_error&) {
            return WriteFailure(EAGAIN);
        }
    }

    TResult<void, TStoredZipFailure> outcome = Success();
    std::vector<QByteArray> headers;
    std::vector<iovec> parts;
    for (size_t i = 0; i < count;) {
        size_t end = i;
        {
            std::unique_lock<std::mutex> lock(mutex);
            arrived.wait(lock, [&] { return ready[i] || loadingEnded; });
            while (end < count && ready[end] && end - i < kWriteParts / 2)
                ++end;
        }
        if (end == i) { // loading ended early
            outcome = outOfMemory ? WriteFailure(ENOMEM) : Fail(TStoredZipFailure::szfCanceled);
            break;
        }
        if (canceled()) {
            outcome = Fail(TStoredZipFailure::szfCanceled);
            break;
        }
        headers.clear();
        parts.clear();
        const qint64 at = offset;
        for (size_t k = i; k < end; ++k) {
            if (loaded[k].Error) {
                outcome = ReadFailure(entries[k], loaded[k].Error);
                break;
            }
            TEntryData& data = loaded[k].Entry;
            data.Offset = offset;
            data.Zip64Sizes = options.ForceZip64 || data.Size >= qint64{ kMax32 };
            NoteHeaderFields(entries[k], data);
            offset += LocalHeaderSize(entries[k], data.Zip64Sizes) + data.Size;
            written[k] = data;
            headers.push_back(LocalHeader(entries[k], data));
        }
        if (!outcome)
            break;
        for (size_t k = i; k < end; ++k) {
            QByteArray& header = headers[k - i];
            parts.push_back({ header.data(), static_cast<size_t>(header.size()) });
            if (loaded[k].Entry.Size > 0)
                parts.push_back({ const_cast<char*>(loaded[k].Data), static_cast<size_t>(loaded[k].Entry.Size) });
        }
        if (const int error = WriteAt(fd, parts.data(), static_cast<int>(parts.size()), at)) {
            outcome = WriteFailure(error);
            break;
        }
        i = end;
    }
    stop = true;
    if (loader.joinable())
        loader.join();
    return outcome;
}

// The bytes an entry needs in the read-ahead block: none when it is in memory.
qint64 BytesToRead(const TStoredZipEntry& entry)
{
    return entry.InMemory ? 0 : std::max<qint64>(entry.PlannedSize, 0);
}

// Writes the entries of `entries` at `offset` (see WriteStoredZip), in
// batches that fit the memory bound, noting each one's place in `written`.
TResult<void, TStoredZipFailure> WriteEntries(int fd, const std::vector<TStoredZipEntry>& entries,
                                              const TStoredZipOptions& options, qint64& offset,
                                              std::vector<TEntryData>& written)
{
    const auto canceled = [&options] { return options.IsCanceled && options.IsCanceled(); };
    const qint64 bound = std::max<qint64>(options.MemoryBound, 1);
    written.assign(entries.size(), TEntryData());
    // One block serves every batch: memory a process touches for the first
    // time costs a fault per page (dearly so in a virtual machine), memory it
    // touches again costs nothing.
    qint64 blockBytes = 0;
    for (const TStoredZipEntry& entry : entries)
        if (BytesToRead(entry) <= bound)
            blockBytes = std::min(bound, blockBytes + BytesToRead(entry));
    std::unique_ptr<TBlock> block;
    if (blockBytes > 0)
        block = std::make_unique<TBlock>(blockBytes);
    size_t next = 0;
    while (next < entries.size()) {
        if (canceled())
            return Fail(TStoredZipFailure::szfCanceled);
        if (BytesToRead(entries[next]) > bound) {
            if (const TResult<void, TStoredZipFailure> streamed =
                    StreamEntry(fd, entries[next], options.ForceZip64, offset, written[next]);
                !streamed)
                return streamed;
            offset += LocalHeaderSize(entries[next], written[next].Zip64Sizes) + written[next].Size;
            ++next;
            continue;
        }

        // A batch of files that fit the memory bound together.
        const size_t first = next;
        qint64 batchBytes = 0;
        std::vector<qint64> slot;
        while (next < entries.size() && batchBytes + BytesToRead(entries[next]) <= bound) {
            slot.push_back(batchBytes);
            batchBytes += BytesToRead(entries[next]);
            ++next;
        }
        if (batchBytes > 0 && (!block || !block->Data()))
            return WriteFailure(ENOMEM);
        const size_t count = next - first;
        if (const TResult<void, TStoredZipFailure> batch =
                WriteBatch(fd, entries.data() + first, count, block ? block->Data() : nullptr, slot, options, offset,
                           written.data() + first);
            !batch)
            return batch;
    }
    return Success();
}

// Writes the central directory of `entries` placed as `written` says at
// `offset`, followed by the end records. The records are made on all cores
// into one buffer of at most `pieceBytes` (or one record), written piece by
// piece: a directory of many entries (tens of MB) is never held whole. 0 or
// the system's error.
int WriteCentralDirectory(int fd, const std::vector<TStoredZipEntry>& entries, const std::vector<TEntryData>& written,
                          qint64 offset, qint64 pieceBytes, bool forceZip64)
{
    constexpr qsizetype kRecordsPerTurn = 2048;
    const auto count = static_cast<qsizetype>(entries.size());
    std::vector<qsizetype> at(entries.size() + 1, 0);
    qsizetype largest = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const qsizetype size = CentralRecordSize(entries[i], written[i], forceZip64);
        at[i + 1] = at[i] + size;
        largest = std::max(largest, size);
    }
    const qint64 centralSize = at.back();
    const QByteArray end = EndRecords(static_cast<qint64>(count), offset, centralSize, forceZip64);
    QByteArray piece(std::max(std::min<qsizetype>(centralSize, std::max<qint64>(pieceBytes, 0)), largest),
                     Qt::Uninitialized);
    TParallelOptions parallel;
    parallel.MinItemsPerThread = 2;
    qsizetype first = 0;
    do {
        // The records from `first` that fill the piece (at least one).
        qsizetype last = first;
        while (last < count && (last == first || at[last + 1] - at[first] <= piece.size()))
            ++last;
        const qsizetype turns = (last - first + kRecordsPerTurn - 1) / kRecordsPerTurn;
        ParallelFor(
            turns,
            [&](qsizetype turn) {
                const qsizetype from = first + turn * kRecordsPerTurn;
                for (qsizetype i = from; i < std::min(last, from + kRecordsPerTurn); ++i) {
                    const auto k = static_cast<size_t>(i);
                    PutCentralRecord(piece.data() + (at[k] - at[first]), entries[k], written[k], forceZip64);
                }
            },
            parallel);
        // The end records go with the last piece, in the same call.
        const bool lastPiece = last == count;
        iovec parts[2] = { { piece.data(), static_cast<size_t>(at[last] - at[first]) },
                           { const_cast<char*>(end.constData()), static_cast<size_t>(end.size()) } };
        if (const int error = WriteAt(fd, parts, lastPiece ? 2 : 1, offset + at[first]))
            return error;
        first = last;
    } while (first < count);
    return 0;
}

} // namespace

std::uint32_t StoredCrc(QByteArrayView bytes)
{
    return static_cast<std::uint32_t>(::crc32_z(::crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                                static_cast<z_size_t>(bytes.size())));
}

TResult<void, TStoredZipFailure> WriteStoredZip(int fd, const std::vector<TStoredZipEntry>& entries,
                                                const TStoredZipOptions& options)
{
    qint64 offset = std::max<qint64>(options.StartOffset, 0);
    std::vector<TEntryData> written;
    const bool anyPlaced = std::any_of(entries.begin(), entries.end(),
                                       [](const TStoredZipEntry& entry) { return entry.Placed.has_value(); });
    if (!anyPlaced) {
        if (const TResult<void, TStoredZipFailure> wrote = WriteEntries(fd, entries, options, offset, written); !wrote)
            return wrote;
    } else {
        // Only those not placed yet are written; the placed ones keep their place.
        std::vector<TStoredZipEntry> rest;
        for (const TStoredZipEntry& entry : entries)
            if (!entry.Placed)
                rest.push_back(entry);
        std::vector<TEntryData> restWritten;
        if (const TResult<void, TStoredZipFailure> wrote = WriteEntries(fd, rest, options, offset, restWritten); !wrote)
            return wrote;
        written.resize(entries.size());
        size_t k = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            written[i] = entries[i].Placed ? *entries[i].Placed : restWritten[k++];
    }

    if (const int error =
            WriteCentralDirectory(fd, entries, written, offset, options.CentralPieceBytes, options.ForceZip64))
        return WriteFailure(error);
    return Success();
}

TResult<void, TStoredZipFailure> WriteStoredZipEntries(int fd, std::vector<TStoredZipEntry>& entries, qint64& offset,
                                                       bool forceZip64)
{
    for (const TStoredZipEntry& entry : entries)
        if (!entry.InMemory)
            return Fail(TStoredZipFailure::szfRead, entry.SourcePath + u": "_s + SystemErrorText(EINVAL));
    TStoredZipOptions options;
    options.ForceZip64 = forceZip64;
    qint64 end = offset;
    std::vector<TEntryData> written;
    if (const TResult<void, TStoredZipFailure> wrote = WriteEntries(fd, entries, options, end, written); !wrote)
        return wrote;
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].Placed = written[i];
    offset = end;
    return Success();
}

} // namespace pyrax
