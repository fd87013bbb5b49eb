#include "runtime/files/readfile.h"

#include "runtime/files/stagedfile.h"

#include "runtime/system/filehandles.h"
#include "runtime/system/hugepages.h"
#include "runtime/system/translation.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pyrax {

namespace {

constexpr const char16_t* kNotRegular = u"Keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)";
constexpr const char16_t* kReplaced = u"Der Name führt nicht mehr zu der Datei, die beim Hinzufügen geprüft wurde";

TFailure<TReadFailure> SystemFailure(int error)
{
    const TReadFailure reason = error == ENOENT || error == ENOTDIR ? TReadFailure::rdfNotFound
                                : error == EISDIR                   ? TReadFailure::rdfIsFolder
                                                                    : TReadFailure::rdfFailed;
    return Fail(reason, qt_error_string(error));
}

// A regular file opened for reading; closed when it goes.
class TOpenFile {
public:
    TOpenFile() = default;
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    ~TOpenFile()
    {
        if (FFd >= 0)
            ::close(FFd);
    }

    // Opens `path` without blocking and refuses what is not a regular file;
    // what was opened is what is asked, so nothing can be swapped in between.
    TResult<void, TReadFailure> Open(const QString& path, TFileSnapshot* openedState = nullptr,
                                     const TFileIdentity& expected = {})
    {
        if (path.isEmpty())
            return Fail(TReadFailure::rdfNotFound, qt_error_string(ENOENT));
        // First without following a link at the name: most names are none,
        // and the writer then knows it needs no look of its own at the name.
        const QByteArray encoded = QFile::encodeName(path);
        bool link = false;
        int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
        for (;;) {
            // Out of handles for a moment (a small limit, every thread
            // holding some): waited for, never a failure of the file.
            FFd = OpenWaitingForHandles([&] { return ::open(encoded.constData(), flags); });
            if (FFd >= 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != ELOOP || (flags & O_NOFOLLOW) == 0)
                return SystemFailure(errno);
            // A link (or a path with too many of them): followed, as before.
            flags &= ~O_NOFOLLOW;
            link = true;
        }
        struct stat status {};
        if (::fstat(FFd, &status) != 0)
            return SystemFailure(errno);
        if (openedState) {
            *openedState = FileSnapshotOf(status);
            openedState->NamedDirectly = !link;
        }
        if (expected.Known()
            && (static_cast<std::uint64_t>(status.st_dev) != expected.Device
                || static_cast<std::uint64_t>(status.st_ino) != expected.Inode)) {
            RegisterReadFileTexts();
            return Fail(TReadFailure::rdfReplaced, Tr(QString::fromUtf16(kReplaced)));
        }
        if (S_ISDIR(status.st_mode))
            return Fail(TReadFailure::rdfIsFolder, qt_error_string(EISDIR));
        if (!S_ISREG(status.st_mode)) {
            RegisterReadFileTexts();
            return Fail(TReadFailure::rdfNotRegular, Tr(QString::fromUtf16(kNotRegular)));
        }
        FSize = status.st_size;
        return Success();
    }

    // The size when the file was opened.
    qint64 Size() const { return FSize; }

    // Hands the open file over; this object then closes nothing.
    int Release() { return std::exchange(FFd, -1); }

    // Reads until `buffer` holds `count` bytes or the file ends; the number
    // read. A read that stops short with exactly `shortEnd` bytes in the
    // buffer is taken as the end, without asking again.
    TResult<qsizetype, TReadFailure> Fill(char* buffer, qsizetype count, qsizetype shortEnd = -1)
    {
        qsizetype total = 0;
        while (total < count) {
            const ssize_t n = ::read(FFd, buffer + total, static_cast<size_t>(count - total));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return SystemFailure(errno);
            }
            if (n == 0)
                break;
            total += n;
            if (total == shortEnd)
                break;
        }
        return total;
    }

private:
    int FFd = -1;
    qint64 FSize = 0;
};

TResult<QByteArray, TReadFailure> ReadOpenedFile(const QString& path, qint64 maxBytes, TFileSnapshot* openedState,
                                                 const TFileIdentity& expected = {}, TFileHandle* handOver = nullptr)
{
    TOpenFile file;
    if (TResult<void, TReadFailure> opened = file.Open(path, openedState, expected); !opened)
        return opened.Failure();
    if (file.Size() > maxBytes)
        return Fail(TReadFailure::rdfTooLarge);

    // The size may change while reading: read to the end, within the limit.
    // One byte beyond the known size tells whether the file grew. A first
    // read that stops short at the known size has met the end: the file is
    // as it was opened, and one call per file is saved (most files are read
    // in one call). A file that grows after that was read as it was opened.
    QByteArray bytes(static_cast<qsizetype>(file.Size()) + 1, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), static_cast<std::size_t>(bytes.size()));
    // The one read call would otherwise take every page's first fault in turn.
    PrefaultInParallel(bytes.data(), static_cast<std::size_t>(bytes.size()));
    qsizetype total = 0;
    for (;;) {
        const TResult<qsizetype, TReadFailure> read = file.Fill(bytes.data() + total, bytes.size() - total,
                                                                total == 0 ? static_cast<qsizetype>(file.Size()) : -1);
        if (!read)
            return read.Failure();
        total += read.Value();
        if (total < bytes.size())
            break; // the end of the file
        if (total > maxBytes)
            return Fail(TReadFailure::rdfTooLarge);
        bytes.resize(static_cast<qsizetype>(std::min<qint64>(qint64{ total } * 2 + 4096, maxBytes + 1)));
    }
    if (total > maxBytes)
        return Fail(TReadFailure::rdfTooLarge);
    bytes.truncate(total);
    if (handOver)
        handOver->Reset(file.Release());
    return bytes;
}

} // namespace

TResult<QByteArray, TReadFailure> ReadRegularFile(const QString& path, qint64 maxBytes)
{
    return ReadOpenedFile(path, maxBytes, nullptr);
}

TResult<QByteArray, TReadFailure> ReadRegularFile(const QString& path, qint64 maxBytes, TFileSnapshot& openedState)
{
    openedState = TFileSnapshot();
    return ReadOpenedFile(path, maxBytes, &openedState);
}

TResult<QByteArray, TReadFailure> ReadRegularFile(const QString& path, qint64 maxBytes, TFileSnapshot& openedState,
                                                  const TFileIdentity& expected)
{
    openedState = TFileSnapshot();
    return ReadOpenedFile(path, maxBytes, &openedState, expected);
}

TReadBuffer::~TReadBuffer()
{
    Release();
}

char* TReadBuffer::Reserve(qsizetype size, qsizetype keep)
{
    if (size <= FCapacity)
        return FData;
    constexpr qsizetype kRoom = qsizetype{ 64 } << 20;
    const qsizetype capacity = std::max(size, kRoom);
    // Set aside, not backed: a page is backed when a read first writes it.
    void* room = ::mmap(nullptr, static_cast<size_t>(capacity), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        throw std::bad_alloc();
    auto* data = static_cast<char*>(room);
    // A large file fills it with one fault per huge page rather than per page.
    AdviseHugePages(data, static_cast<std::size_t>(capacity));
    if (keep > 0)
        std::memcpy(data, FData, static_cast<size_t>(std::min(keep, FCapacity)));
    Release();
    FData = data;
    FCapacity = capacity;
    return FData;
}

void TReadBuffer::Release()
{
    if (FData)
        ::munmap(FData, static_cast<size_t>(FCapacity));
    FData = nullptr;
    FCapacity = 0;
    FSize = 0;
}

TResult<bool, TReadFailure> ReadRegularFileInto(const QString& path, qint64 maxBytes, TReadBuffer& buffer,
                                                qsizetype headBytes,
                                                const std::function<bool(QByteArrayView head)>& readOn)
{
    buffer.SetSize(0);
    TOpenFile file;
    if (TResult<void, TReadFailure> opened = file.Open(path); !opened)
        return opened.Failure();
    if (file.Size() > maxBytes)
        return Fail(TReadFailure::rdfTooLarge);

    // As ReadOpenedFile: room for one byte beyond the known size tells
    // whether the file grew, and a first read that stops short at the known
    // size has met the end. A head shorter than that is read first.
    const qsizetype whole = static_cast<qsizetype>(file.Size()) + 1;
    const qsizetype head = headBytes >= file.Size() ? whole : std::max<qsizetype>(headBytes, 1);
    char* data = buffer.Reserve(whole, 0);
    qsizetype total = 0;
    if (head < whole) {
        const TResult<qsizetype, TReadFailure> read = file.Fill(data, head);
        if (!read)
            return read.Failure();
        total = read.Value();
        buffer.SetSize(total);
        const bool goOn = !readOn || total == 0 || readOn(QByteArrayView(data, total));
        if (total < head)
            return true; // the file shrank: this was all of it
        if (!goOn)
            return false;
    }
    qsizetype room = whole;
    for (;;) {
        const TResult<qsizetype, TReadFailure> read =
            file.Fill(data + total, room - total, total == 0 ? static_cast<qsizetype>(file.Size()) : -1);
        if (!read) {
            buffer.SetSize(0);
            return read.Failure();
        }
        total += read.Value();
        if (total < room)
            break; // the end of the file
        if (total > maxBytes) {
            buffer.SetSize(0);
            return Fail(TReadFailure::rdfTooLarge);
        }
        room = static_cast<qsizetype>(std::min<qint64>(qint64{ total } * 2 + 4096, maxBytes + 1));
        data = buffer.Reserve(room, total);
    }
    if (total > maxBytes) {
        buffer.SetSize(0);
        return Fail(TReadFailure::rdfTooLarge);
    }
    buffer.SetSize(total);
    if (head == whole && readOn && total > 0)
        readOn(QByteArrayView(data, std::min(total, headBytes)));
    return true;
}

TResult<QByteArray, TReadFailure> ReadRegularFile(const QString& path, qint64 maxBytes, TFileSnapshot& openedState,
                                                  const TFileIdentity& expected, TFileHandle& opened)
{
    openedState = TFileSnapshot();
    opened.Reset();
    return ReadOpenedFile(path, maxBytes, &openedState, expected, &opened);
}

TResult<void, TReadFailure> CheckRegularFile(const QString& path, qint64 maxBytes)
{
    TOpenFile file;
    if (TResult<void, TReadFailure> opened = file.Open(path); !opened)
        return opened;
    if (file.Size() > maxBytes)
        return Fail(TReadFailure::rdfTooLarge);
    return Success();
}

TResult<void, TReadFailure> ReadRegularFileChunks(const QString& path, qsizetype chunkBytes,
                                                  const std::function<bool(QByteArrayView chunk)>& consume)
{
    TOpenFile file;
    if (TResult<void, TReadFailure> opened = file.Open(path); !opened)
        return opened;
    const qsizetype size = std::max<qsizetype>(chunkBytes, 1);
    QByteArray buffer(static_cast<qsizetype>(std::min<qint64>(size, file.Size() + 1)), Qt::Uninitialized);
    for (;;) {
        const TResult<qsizetype, TReadFailure> read = file.Fill(buffer.data(), buffer.size());
        if (!read)
            return read.Failure();
        if (read.Value() == 0 || !consume(QByteArrayView(buffer.constData(), read.Value()))
            || read.Value() < buffer.size())
            break;
        if (buffer.size() < size)
            buffer.resize(size); // the file grew beyond its size at the open
    }
    return Success();
}

void RegisterReadFileTexts()
{
    static const bool registered = (RegisterTexts({ kNotRegular, kReplaced }), true);
    (void)registered;
}

} // namespace pyrax
