#include "runtime/files/filesystemsyncs.h"

#include <QtCore/QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace pyrax {

namespace {

std::uint64_t NextSyncsId()
{
    static std::atomic<std::uint64_t> last{ 0 };
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

int SyncFileSystem(int fd)
{
    return ::syncfs(fd) == 0 ? 0 : errno;
}

// syncfs() reports write-back errors from Linux 5.8 on; before, it answers 0
// even when data was lost, which would be less than an fsync per file.
bool KernelReportsSyncErrors()
{
    struct utsname name {};
    int major = 0;
    int minor = 0;
    if (::uname(&name) != 0 || std::sscanf(name.release, "%d.%d", &major, &minor) != 2)
        return false;
    return major > 5 || (major == 5 && minor >= 8);
}

bool SyncsWholeFileSystemOf(int fd)
{
    struct statfs info {};
    return ::fstatfs(fd, &info) == 0 && TFileSystemSyncs::SyncsWholeFileSystemOfType(static_cast<long>(info.f_type));
}

} // namespace

bool TFileSystemSyncs::SyncsWholeFileSystemOfType(long type)
{
    constexpr long kExt = 0xEF53; // ext2, ext3, ext4
    constexpr long kXfs = 0x58465342;
    constexpr long kBtrfs = 0x9123683E;
    constexpr long kTmpfs = 0x01021994;
    return type == kExt || type == kXfs || type == kBtrfs || type == kTmpfs;
}

bool TFileSystemSyncs::SyncsWholeFileSystem(const QString& folder)
{
    struct statfs info {};
    return ::statfs(QFile::encodeName(folder).constData(), &info) == 0
           && TFileSystemSyncs::SyncsWholeFileSystemOfType(static_cast<long>(info.f_type));
}

TFileSystemSyncs::TFileSystemSyncs() : TFileSystemSyncs(SyncFileSystem)
{
}

TFileSystemSyncs::TFileSystemSyncs(TSyncFunction sync) : FSync(std::move(sync)), FId(NextSyncsId())
{
}

TFileSystemSyncs::~TFileSystemSyncs()
{
    for (const auto& [device, fileSystem] : FFileSystems)
        ::close(fileSystem.Fd);
}

bool TFileSystemSyncs::Available()
{
    static const bool available = KernelReportsSyncErrors();
    return available;
}

bool TFileSystemSyncs::Note(const QString& folder)
{
    if (!Available() || folder.isEmpty())
        return false;
    // Asked for every file staged, on all cores, mostly for the folder the
    // thread asked about last: that answer is remembered (a folder once
    // noted stays noted), so the shared lock is seldom taken at all.
    thread_local std::uint64_t lastNotedBy = 0;
    thread_local QString lastNoted;
    if (lastNotedBy == FId && lastNoted == folder)
        return true;
    const auto noted = [&folder, this] {
        lastNotedBy = FId;
        lastNoted = folder;
        return true;
    };
    {
        // Readers do not wait for each other.
        const std::shared_lock lock(FLock);
        if (FFolderDevice.contains(folder))
            return noted();
    }
    const QByteArray path = QFile::encodeName(folder);
    // Most folders are on a file system that is held open already: a stat
    // tells, without the lock and without opening the folder.
    struct stat status {};
    if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    {
        std::lock_guard lock(FLock);
        const auto known = static_cast<std::uint64_t>(status.st_dev);
        if (FFileSystems.count(known) != 0) {
            FFolderDevice.insert(folder, known);
            return noted();
        }
        if (FRefused.count(known) != 0)
            return false;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return false;
    }
    const auto device = static_cast<std::uint64_t>(status.st_dev);
    if (!SyncsWholeFileSystemOf(fd)) {
        ::close(fd);
        std::lock_guard lock(FLock);
        FRefused.insert(device);
        return false;
    }
    std::lock_guard lock(FLock);
    // The first descriptor of a file system stays: it was opened before any
    // file noted for it was written.
    if (!FFileSystems.emplace(device, TFileSystem{ fd, false, 0 }).second)
        ::close(fd);
    FFolderDevice.insert(folder, device);
    return noted();
}

bool TFileSystemSyncs::SyncAll()
{
    std::lock_guard lock(FLock);
    bool all = true;
    for (auto& [device, fileSystem] : FFileSystems) {
        if (fileSystem.Synced)
            continue;
        fileSystem.Error = FSync(fileSystem.Fd);
        fileSystem.Synced = fileSystem.Error == 0;
        all = all && fileSystem.Synced;
    }
    return all;
}

TResult<void, TFileFailure> TFileSystemSyncs::Synced(const QString& folder) const
{
    std::lock_guard lock(FLock);
    const auto device = FFolderDevice.constFind(folder);
    if (device == FFolderDevice.constEnd())
        return Fail(TFileFailure::flfFailed);
    const TFileSystem& fileSystem = FFileSystems.at(*device);
    if (fileSystem.Synced)
        return Success();
    return Fail(TFileFailure::flfFailed,
                QString::fromLocal8Bit(std::strerror(fileSystem.Error != 0 ? fileSystem.Error : EIO)));
}

} // namespace pyrax
