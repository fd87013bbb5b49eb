#include "engine/sources/folderwalk.h"

#include "runtime/files/leftovers.h"
#include "runtime/files/paths.h"
#include "runtime/files/sourcepath.h"
#include "runtime/files/stagedfile.h"
#include "runtime/system/filehandles.h"
#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"

#include <QtCore/QFile>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace pyrax {

// --- keys and masks -----------------------------------------------------------

namespace {

// The folder part of a file path ("/" for a file in the root).
QStringView FolderOf(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return slash == 0 ? QStringView(u"/") : QStringView();
    return path.left(slash);
}

} // namespace

QString SourceKeyOf(const QString& path)
{
    const QString plain = RemoveLongPathPrefix(path);
    if (plain.trimmed().isEmpty())
        return QString();
    return ResolveSourcePath(plain);
}

bool IsAcceptedFolderTree(QStringView folder, const TExclusionFilter& exclusions)
{
    if (exclusions.Folders().isEmpty())
        return true;
    for (qsizetype i = 1; i < folder.size(); ++i) {
        if (folder[i] == u'/' && !exclusions.IsValidFolder(folder.left(i)))
            return false;
    }
    return exclusions.IsValidFolder(folder);
}

bool IsAcceptedFileName(QStringView fullPath, const TExclusionFilter& exclusions)
{
    return exclusions.IsValidFile(fullPath) && IsAcceptedFolderTree(FolderOf(fullPath), exclusions);
}

// --- the walk -------------------------------------------------------------------

namespace {

std::atomic<TBeforeFolderReadHook> gBeforeFolderReadHook{ nullptr };

struct TDirCloser {
    DIR* Dir;
    ~TDirCloser() { ::closedir(Dir); }
};

// One folder of a walk: what reading it found, in the order it was listed.
struct TWalkFolder {
    QByteArray Path;
    QStringList Files;
    std::vector<char> Links;
    std::vector<std::optional<TFileStatus>> Status;
    // Of the links among Files: index in Files and where the link leads.
    std::vector<std::pair<qsizetype, QString>> Targets;
    std::vector<std::pair<QByteArray, TWalkSkip>> Skips;
    std::vector<TWalkFolder*> SubFolders;
    int Leftovers = 0;
};

// What a symbolic link met in a walk leads to.
struct TLinkEnd {
    enum class TKind { None, File, Folder, Special } Kind = TKind::None;
    TFileStatus Status;
    // For a file: its canonical path, told by the system for the very file
    // the status describes; empty when the system cannot tell.
    QByteArray Target;
};

// The canonical path of the file open as `fd`, as the system names it.
QByteArray PathOfOpenFile(int fd)
{
    char buffer[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer || buffer[0] != '/')
        return {};
    return QByteArray(buffer, length);
}

// Follows the link `name` in the folder `folderFd` once: the file it leads to
// is opened (without reading it), asked for its status and named by the
// system, so the place and the status belong to one and the same file even if
// the link is changed meanwhile.
TLinkEnd FollowLink(int folderFd, const char* name, const QByteArray& path)
{
    TLinkEnd end;
    const int fd = ::openat(folderFd, name, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return end; // leads nowhere (or in a loop)
    if (ReadOpenFileStatus(fd, end.Status)) {
        if (end.Status.Folder) {
            end.Kind = TLinkEnd::TKind::Folder;
        } else if (end.Status.Regular) {
            end.Kind = TLinkEnd::TKind::File;
            end.Target = PathOfOpenFile(fd);
            if (end.Target.isEmpty()) {
                // Without /proc: the path the system resolves now, taken only
                // when it still leads to the file that was asked.
                char resolved[PATH_MAX];
                TFileStatus again;
                if (::realpath(path.constData(), resolved) && ReadFileStatus(AT_FDCWD, resolved, again)
                    && again.Identity == end.Status.Identity)
                    end.Target = resolved;
            }
        } else if (end.Status.Special) {
            end.Kind = TLinkEnd::TKind::Special;
        }
    }
    ::close(fd);
    return end;
}

// The device of the folder open as `fd` when its file system lists each
// file with the inode number the file itself has (local file systems; FUSE,
// for one, may number them apart), so that the listing tells a file's
// identity without a status call per file.
std::optional<std::uint64_t> DeviceWhoseListingTellsInodes(int fd)
{
    struct statfs fileSystem {};
    if (::fstatfs(fd, &fileSystem) != 0)
        return std::nullopt;
    switch (fileSystem.f_type) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        break;
    default:
        return std::nullopt;
    }
    struct stat folder {};
    if (::fstat(fd, &folder) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(folder.st_dev);
}

TFileStatus ListedStatus(std::uint64_t device, ino_t inode)
{
    TFileStatus status;
    status.Regular = true;
    status.Listed = true;
    status.Identity = { device, static_cast<std::uint64_t>(inode) };
    return status;
}

class TFolderReader {
public:
    TFolderReader(const TExclusionFilter& exclusions, bool recursive, bool readStatus, bool identityFromListing)
        : FExclusions(exclusions)
        , FRecursive(recursive)
        , FReadStatus(readStatus)
        , FIdentityFromListing(readStatus && identityFromListing)
        , FFilterFolders(!exclusions.Folders().isEmpty())
        , FFilterFiles(!exclusions.Files().isEmpty())
    {
    }

    // Lists `folder`'s entries into it; the paths of its sub-folders to walk
    // go to `subFolders`, in the order they were listed.
    void Read(TWalkFolder& folder, std::vector<QByteArray>& subFolders) const
    {
        subFolders.clear();
        if (const TBeforeFolderReadHook hook = gBeforeFolderReadHook.load())
            hook(folder.Path);
        // Out of handles for a moment (a small limit, every thread holding
        // some): waited for, never a folder left out.
        DIR* dir = nullptr;
        for (int attempt = 0; !(dir = ::opendir(folder.Path.constData())) && WaitForFreeHandles(attempt); ++attempt) {}
        if (!dir) {
            // A folder that cannot be read is reported, its files with it; so
            // is one that vanished or is no folder any more: renamed, its
            // files would leave the run unseen.
            const int error = errno;
            if (error == ENAMETOOLONG)
                folder.Skips.emplace_back(folder.Path, TWalkSkip::wskPathTooLong);
            else if (error == ENOENT || error == ENOTDIR)
                folder.Skips.emplace_back(folder.Path, TWalkSkip::wskFolderVanished);
            else
                folder.Skips.emplace_back(folder.Path, TWalkSkip::wskFolderUnreadable);
            return;
        }
        const TDirCloser closer{ dir };
        const int fd = ::dirfd(dir);
        // This listing clears the folder of dead runs' staged files: the writer need not list it again.
        NoteLeftoversSwept(folder.Path);
        QByteArray dirPath = folder.Path;
        if (!dirPath.endsWith('/'))
            dirPath.append('/');
        const std::optional<std::uint64_t> listedDevice =
            FIdentityFromListing ? DeviceWhoseListingTellsInodes(fd) : std::nullopt;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                // The listing broke off (an I/O error): what follows is unknown.
                if (errno != 0)
                    folder.Skips.emplace_back(folder.Path, TWalkSkip::wskFolderUnreadable);
                break;
            }
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            QByteArray path = dirPath + name;
            if (!QByteArrayView(name).isValidUtf8()) {
                folder.Skips.emplace_back(std::move(path), TWalkSkip::wskNameNotUtf8);
                continue;
            }
            if (path.size() >= PATH_MAX) {
                folder.Skips.emplace_back(std::move(path), TWalkSkip::wskPathTooLong);
                continue;
            }
            unsigned char type = entry->d_type;
            std::optional<TFileStatus> status;
            if (type == DT_REG && listedDevice) {
                status = ListedStatus(*listedDevice, entry->d_ino);
            } else if (type == DT_UNKNOWN || (type == DT_REG && FReadStatus)) {
                // Asked without following: a name that became a link after
                // the listing is taken as the link it is now.
                TFileStatus read;
                if (!ReadFileStatus(fd, name, read, false))
                    continue; // vanished
                type = read.Link ? DT_LNK : read.Regular ? DT_REG : read.Folder ? DT_DIR : read.Special ? DT_FIFO : 0;
                if (read.Regular)
                    status = read;
            }
            switch (type) {
            case DT_REG:
                AddFile(folder, fd, name, std::move(path), false, status, {});
                break;
            case DT_DIR:
                if (FRecursive && (!FFilterFolders || FExclusions.IsValidFolder(QFile::decodeName(path))))
                    subFolders.push_back(std::move(path));
                break;
            case DT_LNK: {
                // Links to folders are not followed, so a walk never loops.
                TLinkEnd end = FollowLink(fd, name, path);
                if (end.Kind == TLinkEnd::TKind::File) {
                    AddFile(folder, fd, name, std::move(path), true,
                            FReadStatus ? std::optional(end.Status) : std::nullopt, QFile::decodeName(end.Target));
                } else if (end.Kind == TLinkEnd::TKind::Special) {
                    folder.Skips.emplace_back(std::move(path), TWalkSkip::wskNotRegular);
                }
                break;
            }
            case DT_FIFO:
            case DT_SOCK:
            case DT_CHR:
            case DT_BLK:
                folder.Skips.emplace_back(std::move(path), TWalkSkip::wskNotRegular);
                break;
            default:
                break;
            }
        }
    }

private:
    void AddFile(TWalkFolder& folder, int fd, const char* name, QByteArray path, bool isLink,
                 const std::optional<TFileStatus>& status, const QString& target) const
    {
        // A write that was cut off may have left its temporary file; a dead
        // run's are removed, every other one is left alone.
        if (name[0] == '.' && IsStagingFileName(QFile::decodeName(name))) {
            if (RemoveStagingLeftover(fd, name))
                ++folder.Leftovers;
            return;
        }
        QString filePath = QFile::decodeName(path);
        if (FFilterFiles && !FExclusions.IsValidFile(filePath))
            return;
        if (isLink)
            folder.Targets.emplace_back(folder.Files.size(), target);
        folder.Files.append(std::move(filePath));
        folder.Links.push_back(isLink ? 1 : 0);
        if (FReadStatus) {
            if (status) {
                folder.Status.emplace_back(*status);
            } else {
                TFileStatus read;
                if (ReadFileStatus(fd, name, read))
                    folder.Status.emplace_back(read);
                else
                    folder.Status.emplace_back();
            }
        }
    }

    const TExclusionFilter& FExclusions;
    const bool FRecursive;
    const bool FReadStatus;
    const bool FIdentityFromListing;
    const bool FFilterFolders;
    const bool FFilterFiles;
};

// The folders of one walk. Folders are read in any order and on any thread;
// the result is put together in the order a depth-first walk on one thread
// meets them: a folder's files, then each sub-folder's tree in listing order.
class TWalk {
public:
    TWalk(const TExclusionFilter& exclusions, const TWalkOptions& options)
        : FReader(exclusions, options.Recursive, options.ReadStatus, options.IdentityFromListing)
        , FOptions(options)
    {
    }

    TWalkedFiles Run(const QByteArray& root, const TWalkedFileSink* sink = nullptr)
    {
        TWalkFolder& top = NewFolder(root);
        FPending.push_back(&top);
        // The top folder alone shows whether the tree is worth more threads.
        std::vector<QByteArray> subFolders;
        if (TWalkFolder* folder = Take()) {
            FReader.Read(*folder, subFolders);
            Give(*folder, subFolders);
        }
        if (!FPending.empty()) {
            if (FOptions.Threads == 1) {
                WorkUntilDone();
            } else {
                TParallelOptions parallel;
                parallel.Threads = FOptions.Threads;
                RunParallel(ParallelThreadCount(std::numeric_limits<qsizetype>::max(), parallel), parallel,
                            [this](TParallelQueue&) { WorkUntilDone(); });
            }
        }
        return Collect(top, sink);
    }

private:
    TWalkFolder& NewFolder(QByteArray path)
    {
        TWalkFolder& folder = FFolders.emplace_back();
        folder.Path = std::move(path);
        return folder;
    }

    // The next folder to read, or null when the walk is done or canceled.
    // Waits while other threads read folders that may add more.
    TWalkFolder* Take()
    {
        std::unique_lock lock(FLock);
        for (;;) {
            if (!FStopped && FOptions.Canceled && FOptions.Canceled())
                FStopped = true;
            if (FStopped) {
                FPending.clear();
                FMore.notify_all();
                return nullptr;
            }
            if (!FPending.empty()) {
                TWalkFolder* folder = FPending.back();
                FPending.pop_back();
                ++FReading;
                return folder;
            }
            if (FReading == 0) {
                FMore.notify_all();
                return nullptr;
            }
            FMore.wait(lock);
        }
    }

    // Books the sub-folders that reading `folder` found, and wakes as many
    // waiting threads as there is new work (all of them once the walk is done).
    void Give(TWalkFolder& folder, std::vector<QByteArray>& subFolders)
    {
        std::size_t added = 0;
        bool done = false;
        {
            std::lock_guard lock(FLock);
            --FReading;
            folder.SubFolders.reserve(subFolders.size());
            for (QByteArray& path : subFolders)
                folder.SubFolders.push_back(&NewFolder(std::move(path)));
            // Reversed, so that one thread alone reads them in listing order.
            FPending.insert(FPending.end(), folder.SubFolders.rbegin(), folder.SubFolders.rend());
            added = subFolders.size();
            done = FReading == 0 && FPending.empty();
        }
        // The thread that gave them takes one itself.
        if (done || added > 2)
            FMore.notify_all();
        else if (added == 2)
            FMore.notify_one();
    }

    void WorkUntilDone()
    {
        std::vector<QByteArray> subFolders;
        while (TWalkFolder* folder = Take()) {
            try {
                FReader.Read(*folder, subFolders);
            } catch (...) {
                Give(*folder, subFolders);
                FMore.notify_all(); // this thread takes none of them
                throw;
            }
            Give(*folder, subFolders);
        }
    }

    // Puts the walk together: the folders in the order of a walk on one
    // thread, their skips handed on in that order (on this thread), and
    // their files moved into place (into the lists, or handed to `sink`), a
    // long list on all cores.
    TWalkedFiles Collect(TWalkFolder& top, const TWalkedFileSink* sink)
    {
        TWalkedFiles result;
        std::vector<TWalkFolder*> order;
        std::vector<QString*> files;   // per folder in `order`: its files, each taken once
        std::vector<qsizetype> firsts; // per folder in `order`: its first file's index
        qsizetype count = 0;
        std::vector<TWalkFolder*> stack{ &top };
        while (!stack.empty()) {
            TWalkFolder* folder = stack.back();
            stack.pop_back();
            for (const auto& [path, why] : folder->Skips) {
                if (FOptions.Skipped)
                    FOptions.Skipped(QFile::decodeName(path), why);
            }
            for (auto& [index, target] : folder->Targets)
                result.LinkTargets.emplace_back(count + index, std::move(target));
            result.LeftoversRemoved += folder->Leftovers;
            order.push_back(folder);
            files.push_back(folder->Files.data());
            firsts.push_back(count);
            count += folder->Files.size();
            stack.insert(stack.end(), folder->SubFolders.rbegin(), folder->SubFolders.rend());
        }
        firsts.push_back(count);
        if (sink) {
            sink->Reserve(count);
        } else {
            // The lists' new pages are touched on all cores first: the one
            // thread that makes room for the elements would otherwise pay
            // for them alone.
            result.Paths.reserve(count);
            PrefaultInParallel(result.Paths.data(), static_cast<std::size_t>(count) * sizeof(QString));
            result.Paths.resize(count);
            result.IsLink.resize(static_cast<std::size_t>(count));
            if (FOptions.ReadStatus)
                ResizeFreshOnAllCores(result.Status, static_cast<std::size_t>(count));
        }
        QString* paths = result.Paths.data();
        // Each range of the whole list takes its files from the folders it spans,
        // so one huge folder is spread as well as many small ones.
        const auto place = [&](qsizetype, qsizetype begin, qsizetype end) {
            auto k =
                static_cast<std::size_t>(std::upper_bound(firsts.begin(), firsts.end(), begin) - firsts.begin() - 1);
            for (qsizetype i = begin; i < end; ++i) {
                while (i >= firsts[k + 1])
                    ++k;
                TWalkFolder& folder = *order[k];
                const qsizetype j = i - firsts[k];
                const auto jj = static_cast<std::size_t>(j);
                if (sink) {
                    sink->Take(i, std::move(files[k][j]), folder.Links[jj] != 0,
                               FOptions.ReadStatus ? std::move(folder.Status[jj]) : std::nullopt);
                    continue;
                }
                paths[i] = std::move(files[k][j]);
                result.IsLink[static_cast<std::size_t>(i)] = folder.Links[jj];
                if (FOptions.ReadStatus)
                    result.Status[static_cast<std::size_t>(i)] = std::move(folder.Status[jj]);
            }
        };
        TParallelOptions parallel;
        parallel.Threads = FOptions.Threads;
        parallel.MinItemsPerThread = kMovedItemsPerThread;
        ParallelForRanges(ParallelRanges(count, parallel), place, parallel);
        return result;
    }

    TFolderReader FReader;
    const TWalkOptions& FOptions;
    std::mutex FLock; // guards all below, and FFolders' growth
    std::condition_variable FMore;
    std::deque<TWalkFolder> FFolders;
    std::vector<TWalkFolder*> FPending;
    int FReading = 0;
    bool FStopped = false;
};

} // namespace

namespace {

TWalkedFiles WalkFolderInto(const QString& folder, const TExclusionFilter& exclusions, const TWalkOptions& options,
                            const TWalkedFileSink* sink)
{
    const QString root = SourceKeyOf(folder);
    if (root.isEmpty() || !IsAcceptedFolderTree(root, exclusions))
        return {};
    TWalk walk(exclusions, options);
    return walk.Run(QFile::encodeName(root), sink);
}

} // namespace

void SetBeforeFolderReadHook(TBeforeFolderReadHook hook)
{
    gBeforeFolderReadHook.store(hook);
}

TWalkedFiles WalkFolder(const QString& folder, const TExclusionFilter& exclusions, const TWalkOptions& options)
{
    return WalkFolderInto(folder, exclusions, options, nullptr);
}

TWalkedFiles WalkFolder(const QString& folder, const TExclusionFilter& exclusions, const TWalkOptions& options,
                        const TWalkedFileSink& sink)
{
    return WalkFolderInto(folder, exclusions, options, &sink);
}

bool FollowPathOnce(const QString& path, TFileStatus& status, QString& target)
{
    const QByteArray encoded = QFile::encodeName(path);
    const TLinkEnd end = FollowLink(AT_FDCWD, encoded.constData(), encoded);
    if (end.Kind == TLinkEnd::TKind::None)
        return false;
    status = end.Status;
    target = QFile::decodeName(end.Target);
    return true;
}

QStringList ListFolderFiles(const QString& folder, bool recursive, const TExclusionFilter& exclusions,
                            const std::function<bool()>& canceled, const TWalkSkipped& skipped, int* leftoversRemoved)
{
    TWalkOptions options;
    options.Recursive = recursive;
    options.Canceled = canceled;
    options.Skipped = skipped;
    TWalkedFiles walked = WalkFolder(folder, exclusions, options);
    if (leftoversRemoved)
        *leftoversRemoved += walked.LeftoversRemoved;
    return std::move(walked.Paths);
}

} // namespace pyrax
