#include "engine/sources/sources.h"

#include "engine/config/options.h"
#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/sources/fileparameters.h"
#include "engine/sources/gathering.h"
#include "engine/sources/sorting.h"
#include "runtime/encodings/ansi.h"
#include "runtime/files/leftovers.h"
#include "runtime/files/paths.h"
#include "runtime/files/readfile.h"
#include "runtime/files/sourcepath.h"
#include "runtime/files/stagedfile.h"
#include "runtime/system/filehandles.h"
#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"
#include "runtime/system/parallelsort.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <numeric>
#include <set>
#include <utility>

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace pyrax {

namespace {

// Booking from any window goes through this one lock.
QMutex gBookingLock;

TSourceInfoRoot* gRoot = nullptr;
TSources* gSources = nullptr;
TInvalidFiles* gInvalidFiles = nullptr;
TPlanner* gPlanner = nullptr;

// The folder part of a file path ("/" for a file in the root).
QStringView FolderOf(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return slash == 0 ? QStringView(u"/") : QStringView();
    return path.left(slash);
}

// Whether the folder masks accept `folder` and every folder above it: a
// folder that the user excludes is excluded with all its content.
bool FolderTreeAccepted(const TExclusionFilter& exclusions, QStringView folder)
{
    if (exclusions.Folders().isEmpty())
        return true;
    for (qsizetype i = 1; i < folder.size(); ++i) {
        if (folder[i] == u'/' && !exclusions.IsValidFolder(folder.left(i)))
            return false;
    }
    return exclusions.IsValidFolder(folder);
}

bool FileAccepted(const TExclusionFilter& exclusions, QStringView path)
{
    return exclusions.IsValidFile(path) && FolderTreeAccepted(exclusions, FolderOf(path));
}

enum class TEntryKind { Other, File, Folder };

// What `path` is, following links for files; a link to a folder counts as
// Other when `followFolderLinks` is off, so walks never loop.
TEntryKind KindOf(const QByteArray& path, unsigned char direntType, bool followFolderLinks, bool* isLink = nullptr)
{
    struct stat status {};
    switch (direntType) {
    case DT_REG:
        return TEntryKind::File;
    case DT_DIR:
        return TEntryKind::Folder;
    case DT_LNK:
        if (isLink)
            *isLink = true;
        if (::stat(path.constData(), &status) != 0)
            return TEntryKind::Other; // a dangling link
        if (S_ISREG(status.st_mode))
            return TEntryKind::File;
        return followFolderLinks && S_ISDIR(status.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
    case DT_UNKNOWN:
        if (::lstat(path.constData(), &status) != 0)
            return TEntryKind::Other;
        if (S_ISLNK(status.st_mode))
            return KindOf(path, DT_LNK, followFolderLinks, isLink);
        if (S_ISREG(status.st_mode))
            return TEntryKind::File;
        return S_ISDIR(status.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
    default:
        return TEntryKind::Other; // pipes, sockets, devices
    }
}

TEntryKind KindOfPath(const QString& path)
{
    return KindOf(QFile::encodeName(path), DT_UNKNOWN, true);
}

// Files up to this size are read at once for the code-page detection.
constexpr qint64 kWholeReadBytes = qint64{ 1 } << 20;

// Reads what the store keeps of a file. The code page of a file above the
// text size limit is not detected: that would read it whole, and the file
// check rejects it anyway. A file read whole for its code page is tested as
// the file check tests it, from the same bytes: `foundText` tells whether it
// passed (the check that follows the adding then need not read it again).
bool ReadInfo(TFileInfoReader& reader, const QString& path, TFileInfo& info, const TAddSettings& settings,
              const TFileStatus* status, bool& foundText)
{
    foundText = false;
    if (status) {
        info.SetFullPath(path);
        ApplyFileStatus(*status, info);
    } else if (!reader.ReadBasicFileInfo(path, info)) {
        return false;
    }
    if (settings.DetectCodePage && info.Size() <= kMaxTextFileBytes) {
        const std::uint32_t defaultCodePage = settings.DefaultCodePage;
        TBomType bom = TBomType::bomUnknown;
        std::uint32_t codePage = 0;
        // Files above the limit are left to the streaming detection.
        const TResult<QByteArray, TReadFailure> read = ReadRegularFile(info.FullPath(), kWholeReadBytes);
        if (read) {
            DetectEncodingOfBytes(read.Value(), defaultCodePage, codePage, bom);
        } else {
            // A file that vanished since the walk saw it is named in the
            // reader's list (the look-up records why), not stored.
            if (status && !reader.ReadBasicFileInfo(path, info))
                return false;
            codePage = DetectFileCodePage(info.FullPath(), defaultCodePage);
            // Only the Unicode pages come with a mark.
            if (CodePageToBomType(codePage) != TBomType::bomUnknown)
                bom = GetFileBomType(info.FullPath());
        }
        info.SetCodePage(codePage);
        info.SetBom(bom);
        info.SetNewCodePage(codePage);
        info.SetNewBOM(bom);
        // Up to this size no line is counted: being text is the whole test.
        static_assert(kWholeReadBytes <= kLineCountThresholdBytes);
        if (read) {
            QString text;
            foundText = TFileParameterChecker::IsValidFile(info, read.Value(), text) == TFileCheckResult::fcrValid;
        }
    }
    return true;
}

// While files are added, the first list of what is stored so far comes this
// soon, and the next ones at least this far apart.
constexpr std::chrono::milliseconds kFirstProvisionalList{ 150 };
constexpr std::chrono::milliseconds kProvisionalListSpacing{ 250 };

// Moving a walked file into the walk's list, or a stored item into a shown
// list, is so cheap that only this many of them pay for a thread.
constexpr qsizetype kCollectItemsPerThread = 16384;

// Sorts `items` by their paths (ordinal), a long list on all cores: sorting
// a hundred thousand paths on one thread kept every other core waiting.
void SortByPath(std::vector<std::pair<QString, TSourceInfo*>>& items)
{
    ParallelSort(items, [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Whether `filter` may test items on several threads at once. A criterion on
// a date formats and reads dates through the system locale, which Qt does
// not promise to be safe on several threads at once: such a filter tests on
// one thread. Every other property is read from the item alone, under the
// item's own lock (a code page's name from a fixed table, the language under
// the translation manager's lock), and a prepared criterion never changes.
bool TestsOnAnyThread(const fileprops::TFilterItemList& filter)
{
    for (int i = 0; i < filter.Count(); ++i) {
        if (GetFilePropertyValueKind(filter.Item(i).FileProperty()) == TFilePropertyValueKind::pvkDate)
            return false;
    }
    return true;
}

// Fills `list` with the items of `sorted` in their order and frees the
// paths they were sorted by, a long list on all cores.
void TakeSortedItems(std::vector<std::pair<QString, TSourceInfo*>>& sorted, TSourceInfoList& list)
{
    list.resize(static_cast<qsizetype>(sorted.size()));
    TSourceInfo** places = list.data();
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kCollectItemsPerThread;
    ParallelForRanges(
        ParallelRanges(list.size(), parallel),
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
                places[i] = sorted[i].second;
                sorted[i].first = QString();
            }
        },
        parallel);
    sorted.clear();
}

struct TDirCloser {
    DIR* Dir;
    ~TDirCloser() { ::closedir(Dir); }
};

} // namespace

// --- the code page of small files -------------------------------------------

void DetectEncodingOfBytes(QByteArrayView bytes, std::uint32_t defaultCodePage, std::uint32_t& codePage, TBomType& bom)
{
    bom = BomTypeOfBytes(bytes);
    if (bom != TBomType::bomUnknown) {
        codePage = BomTypeToCodePage(bom);
        return;
    }
    bool ascii = false;
    if (IsUtf8Text(bytes.constData(), bytes.size(), ascii))
        codePage = 65001;
    else if (ascii)
        codePage = ResolveCodePage(defaultCodePage);
    else
        codePage = SystemAnsiCodePage(); // also for an empty file
}

bool DetectSmallFileEncoding(const QString& path, std::uint32_t defaultCodePage, std::uint32_t& codePage, TBomType& bom)
{
    // Files above the limit are left to the streaming detection.
    const TResult<QByteArray, TReadFailure> read = ReadRegularFile(path, kWholeReadBytes);
    if (!read)
        return false;
    DetectEncodingOfBytes(read.Value(), defaultCodePage, codePage, bom);
    return true;
}

// --- TAddSettings ----------------------------------------------------------

TAddSettings TAddSettings::Current()
{
    TAddSettings result;
    if (const TSettings* settings = TSettings::Instance())
        result.IncludeSubFolders = settings->FIncludeSubFolders;
    if (const TOptions* options = TOptions::Instance()) {
        result.Exclusions = options->ExclusionFilter();
        result.DefaultCodePage = options->GetDefaultCodePage();
    }
    result.Sorting = TSources::CurrentSorting();
    return result;
}

// --- the folder walk -------------------------------------------------------

namespace {

std::atomic<TBeforeFolderReadHook> gBeforeFolderReadHook{ nullptr };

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
        parallel.MinItemsPerThread = kCollectItemsPerThread;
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
    const QString root = TSourceInfoRoot::KeyOf(folder);
    if (root.isEmpty() || !FolderTreeAccepted(exclusions, root))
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

// --- TSourceInfoRoot -------------------------------------------------------

struct TSourceInfoRoot::THeldSnapshots {
    std::mutex Lock;
    std::multiset<std::uint64_t> Numbers;

    // The earliest snapshot held; none: every item that left the store may go.
    std::uint64_t Earliest()
    {
        const std::lock_guard lock(Lock);
        return Numbers.empty() ? std::numeric_limits<std::uint64_t>::max() : *Numbers.begin();
    }
};

namespace {

// One hold of a snapshot: counted while it lives.
class TSnapshotHold {
public:
    TSnapshotHold(std::shared_ptr<void> held, std::multiset<std::uint64_t>& numbers, std::mutex& lock,
                  std::uint64_t number)
        : FHeld(std::move(held))
        , FNumbers(numbers)
        , FLock(lock)
        , FNumber(number)
    {
        const std::lock_guard guard(FLock);
        FNumbers.insert(FNumber);
    }
    ~TSnapshotHold()
    {
        const std::lock_guard guard(FLock);
        FNumbers.erase(FNumbers.find(FNumber));
    }
    TSnapshotHold(const TSnapshotHold&) = delete;
    TSnapshotHold& operator=(const TSnapshotHold&) = delete;

private:
    std::shared_ptr<void> FHeld; // keeps the numbers alive
    std::multiset<std::uint64_t>& FNumbers;
    std::mutex& FLock;
    std::uint64_t FNumber;
};

} // namespace

TSourceInfoRoot::TSourceInfoRoot() : FHeld(std::make_shared<THeldSnapshots>())
{
}

TSourceInfoRoot::~TSourceInfoRoot()
{
    FFreeing.reset();
    for (const TShard& shard : FDict)
        qDeleteAll(shard);
}

std::size_t TSourceInfoRoot::ShardOf(const QString& key)
{
    return qHash(key, 0) % kShards;
}

TSourceInfoRoot* TSourceInfoRoot::Instance()
{
    return gRoot;
}

QString TSourceInfoRoot::KeyOf(const QString& path)
{
    const QString plain = RemoveLongPathPrefix(path);
    if (plain.trimmed().isEmpty())
        return QString();
    return ResolveSourcePath(plain);
}

bool TSourceInfoRoot::AddFile(const QString& path)
{
    const TAddSettings settings = TAddSettings::Current();
    return AddFile(path, settings, TFileInfoReader::Instance());
}

bool TSourceInfoRoot::AddFile(const QString& path, const TAddSettings& settings, TFileInfoReader& reader)
{
    const QString key = KeyOf(path);
    if (key.isEmpty())
        return false;
    {
        QMutexLocker lock(&FLock);
        RetireLocked(key);
    }
    // A file named itself, by the one gathering's rules.
    TGatherSettings gather;
    gather.AddType = TAddType::addFilesOnly;
    gather.Exclusions = settings.Exclusions;
    const TGathering gathered = GatherSources(QStringList{ key }, gather);
    if (gathered.Files.empty())
        return false;
    std::vector<std::unique_ptr<TSourceInfo>> items;
    items.push_back(ReadNewItem(gathered.Files.front(), settings, reader));
    if (!items.back())
        return false;
    StoreItems(items);
    return true;
}

bool TSourceInfoRoot::AddAcceptedFile(const QString& fullPath, const TAddSettings& settings, TFileInfoReader& reader)
{
    std::vector<std::unique_ptr<TSourceInfo>> items;
    items.push_back(ReadNewItem(fullPath, settings, reader));
    if (!items.back())
        return false;
    StoreItems(items);
    return true;
}

std::unique_ptr<TSourceInfo> TSourceInfoRoot::ReadNewItem(const TGatheredFile& file, const TAddSettings& settings,
                                                          TFileInfoReader& reader)
{
    TFileInfo info;
    bool foundText = false;
    if (!ReadInfo(reader, file.Path, info, settings, &file.Status, foundText))
        return nullptr;
    ApplyGatheredFile(file, info);
    auto item = std::make_unique<TSourceInfo>(info);
    item->SetFoundText(foundText);
    return item;
}

bool TSourceInfoRoot::IsAcceptedFileName(const QString& fullPath, const TExclusionFilter& exclusions)
{
    return FileAccepted(exclusions, fullPath);
}

std::unique_ptr<TSourceInfo> TSourceInfoRoot::ReadNewItem(const QString& fullPath, const TAddSettings& settings,
                                                          TFileInfoReader& reader, const TFileStatus* status)
{
    TFileInfo info;
    bool foundText = false;
    if (!ReadInfo(reader, fullPath, info, settings, status, foundText))
        return nullptr;
    auto item = std::make_unique<TSourceInfo>(info);
    item->SetFoundText(foundText);
    return item;
}

void TSourceInfoRoot::StoreItems(std::vector<std::unique_ptr<TSourceInfo>>& items)
{
    const auto count = static_cast<qsizetype>(items.size());
    // Keys and shards outside the store's lock (each key takes its item's lock).
    std::vector<QString> keys(items.size());
    std::vector<std::uint8_t> shards(items.size());
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kCollectItemsPerThread;
    const std::vector<qsizetype> ranges = ParallelRanges(count, parallel);
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
                if (items[i]) {
                    keys[i] = items[i]->FullPath();
                    shards[i] = static_cast<std::uint8_t>(ShardOf(keys[i]));
                }
            }
        },
        parallel);
    // Each shard takes its own items in list order, so a key given twice
    // keeps the later item, as when they are stored one by one. An entry of
    // the same key goes to the retired items.
    std::array<std::vector<std::unique_ptr<TSourceInfo>>, kShards> retired;
    std::array<int, kShards> added{};
    const auto store = [&](qsizetype s) {
        const auto shard = static_cast<std::size_t>(s);
        TShard& dict = FDict[shard];
        qsizetype mine = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            mine += items[i] && shards[i] == shard ? 1 : 0;
        if (mine == 0)
            return;
        dict.reserve(dict.size() + mine);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i] || shards[i] != shard)
                continue;
            TSourceInfo*& slot = dict[keys[i]]; // one look-up for both
            if (slot)
                retired[shard].emplace_back(slot);
            else
                ++added[shard];
            slot = items[i].release();
        }
    };
    QMutexLocker lock(&FLock);
    TParallelOptions byShard;
    byShard.Threads = ranges.size() > 2 ? ParallelThreadCount(count, parallel) : 1;
    ParallelFor(static_cast<qsizetype>(kShards), store, byShard);
    for (std::size_t shard = 0; shard < kShards; ++shard) {
        FCountInfo.FileCount += added[shard];
        for (std::unique_ptr<TSourceInfo>& item : retired[shard])
            FRetired.push_back({ FSnapshot, std::move(item) });
    }
    items.clear();
}

void TSourceInfoRoot::RetireLocked(const QString& key)
{
    TShard& dict = FDict[ShardOf(key)];
    const auto it = dict.find(key);
    if (it == dict.end())
        return;
    FRetired.push_back({ FSnapshot, std::unique_ptr<TSourceInfo>(it.value()) });
    dict.erase(it);
    --FCountInfo.FileCount;
}

bool TSourceInfoRoot::Remove(const QString& path)
{
    const QString key = KeyOf(path);
    QMutexLocker lock(&FLock);
    const int before = FCountInfo.FileCount;
    RetireLocked(key);
    return FCountInfo.FileCount != before;
}

void TSourceInfoRoot::Clear()
{
    QMutexLocker lock(&FLock);
    for (TShard& shard : FDict) {
        FRetired.reserve(FRetired.size() + static_cast<std::size_t>(shard.size()));
        for (TSourceInfo* item : std::as_const(shard))
            FRetired.push_back({ FSnapshot, std::unique_ptr<TSourceInfo>(item) });
        shard.clear();
    }
    FCountInfo = TCountInfo();
}

TCountInfo TSourceInfoRoot::CountInfo() const
{
    QMutexLocker lock(&FLock);
    return FCountInfo;
}

int TSourceInfoRoot::FileCount() const
{
    QMutexLocker lock(&FLock);
    return FCountInfo.FileCount;
}

void TSourceInfoRoot::SetChangesCount(int count)
{
    QMutexLocker lock(&FLock);
    FCountInfo.ChangesCount = count;
}

TSourceInfo* TSourceInfoRoot::Find(const QString& path) const
{
    const QString key = KeyOf(path);
    QMutexLocker lock(&FLock);
    return FDict[ShardOf(key)].value(key, nullptr);
}

bool TSourceInfoRoot::IsAcceptedPath(const QString& path, const TExclusionFilter& exclusions)
{
    const QString key = KeyOf(path);
    if (key.isEmpty())
        return false;
    switch (KindOfPath(key)) {
    case TEntryKind::Folder:
        return FolderTreeAccepted(exclusions, key);
    case TEntryKind::File:
        return FileAccepted(exclusions, key);
    case TEntryKind::Other:
        break;
    }
    return false;
}

bool TSourceInfoRoot::IsValidSource(const TSourceInfo& item, const TExclusionFilter& exclusions) const
{
    const fileprops::TFilterItemList* filter = ProfileFilterInForce().get();
    return IsValidSource(item, item.FullPath(), exclusions, filter);
}

std::shared_ptr<const fileprops::TFilterItemList> TSourceInfoRoot::ProfileFilterInForce() const
{
    QMutexLocker lock(&FFilterLock);
    return FProfileFilterEnabled ? FProfileFilter : nullptr;
}

bool TSourceInfoRoot::IsValidSource(const TSourceInfo& item, const QString& fullPath,
                                    const TExclusionFilter& exclusions, const fileprops::TFilterItemList* filter)
{
    try {
        if (!FileAccepted(exclusions, RemoveLongPathPrefix(fullPath)))
            return false;
        return !filter || filter->IsValid(item, true);
    } catch (...) {
        return false;
    }
}

void TSourceInfoRoot::SetProfileFilter(const fileprops::TFilterItemList& filter, bool enabled)
{
    auto copy = std::make_shared<const fileprops::TFilterItemList>(filter);
    QMutexLocker lock(&FFilterLock);
    FProfileFilter = std::move(copy);
    FProfileFilterEnabled = enabled;
}

void TSourceInfoRoot::SplitByFilters(const TSourceInfoList& all, const TExclusionFilter& exclusions, TKeyedItems& shown,
                                     TKeyedItems& hidden) const
{
    // Items leave the store only into the retired list, which is freed only
    // once no snapshot holds them: testing them outside the store's lock is safe.
    const std::shared_ptr<const fileprops::TFilterItemList> filter = ProfileFilterInForce();
    const qsizetype count = all.size();
    // A long list is tested on all cores, in ranges: each range counts what
    // it shows, and then moves its items to their places in both lists, so
    // both keep the order of `all`.
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kCollectItemsPerThread;
    if (filter && !TestsOnAnyThread(*filter))
        parallel.Threads = 1;
    const std::vector<qsizetype> ranges = ParallelRanges(count, parallel);
    TKeyedItems keyed;
    ResizeFreshOnAllCores(keyed, static_cast<std::size_t>(count));
    std::vector<char> valid(static_cast<std::size_t>(count));
    std::vector<qsizetype> shownIn(ranges.size());
    ParallelForRanges(
        ranges,
        [&](qsizetype range, qsizetype begin, qsizetype end) {
            qsizetype shownHere = 0;
            for (qsizetype i = begin; i < end; ++i) {
                TSourceInfo* item = all.at(i);
                QString path = item->FullPath();
                const bool isValid = IsValidSource(*item, path, exclusions, filter.get());
                item->SetValid(isValid);
                valid[static_cast<std::size_t>(i)] = isValid ? 1 : 0;
                keyed[static_cast<std::size_t>(i)] = { std::move(path), item };
                shownHere += isValid ? 1 : 0;
            }
            shownIn[static_cast<std::size_t>(range)] = shownHere;
        },
        parallel);
    // Where each range's shown and hidden items begin.
    std::vector<qsizetype> shownAt(ranges.size());
    std::vector<qsizetype> hiddenAt(ranges.size());
    qsizetype shownCount = 0;
    for (std::size_t k = 0; k + 1 < ranges.size(); ++k) {
        shownAt[k] = shownCount;
        hiddenAt[k] = ranges[k] - shownCount;
        shownCount += shownIn[k];
    }
    ResizeFreshOnAllCores(shown, static_cast<std::size_t>(shownCount));
    ResizeFreshOnAllCores(hidden, static_cast<std::size_t>(count - shownCount));
    // No filter runs in this pass: any thread may move the items.
    parallel.Threads = 0;
    ParallelForRanges(
        ranges,
        [&](qsizetype range, qsizetype begin, qsizetype end) {
            auto toShown = static_cast<std::size_t>(shownAt[static_cast<std::size_t>(range)]);
            auto toHidden = static_cast<std::size_t>(hiddenAt[static_cast<std::size_t>(range)]);
            for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
                if (valid[i])
                    shown[toShown++] = std::move(keyed[i]);
                else
                    hidden[toHidden++] = std::move(keyed[i]);
            }
        },
        parallel);
}

void TSourceInfoRoot::FillList(TSourceInfoList& sources, TSourceInfoList& filtered, const TExclusionFilter& exclusions,
                               const TMessenger* messenger)
{
    FExcludedCount.store(0);
    sources.clear();
    filtered.clear();
    TSourceInfoList all;
    FillListWithoutUsingFilter(all);
    TKeyedItems shown;
    TKeyedItems hidden;
    SplitByFilters(all, exclusions, shown, hidden);
    const auto hiddenCount = static_cast<int>(hidden.size());
    SortByPath(shown);
    SortByPath(hidden);
    TakeSortedItems(shown, sources);
    TakeSortedItems(hidden, filtered);
    FExcludedCount.store(hiddenCount);
    if (messenger)
        messenger->InformReceivers(MSG_SOURCE_LIST_FILLED);
}

TListBuild TSourceInfoRoot::BuildLists(const TExclusionFilter& exclusions, const TSortingSettings& sorting,
                                       const std::function<bool()>& canceled)
{
    TListBuild build;
    TSourceInfoList all;
    build.Hold = SnapshotItems(all);
    const auto stop = [&] { return canceled && canceled(); };
    TKeyedItems shown;
    TKeyedItems hidden;
    SplitByFilters(all, exclusions, shown, hidden);
    all = TSourceInfoList();
    if (stop()) {
        build.Canceled = true;
        return build;
    }
    // The shown items are sorted by the settings alone (the full path breaks
    // every tie), the filtered ones by path.
    SortByPath(hidden);
    TakeSortedItems(hidden, build.Filtered);
    TakeSortedItems(shown, build.Shown);
    if (stop()) {
        build.Canceled = true;
        return build;
    }
    SortSources(build.Shown, sorting);
    build.Canceled = stop();
    return build;
}

void TSourceInfoRoot::FillListWithoutUsingFilter(TSourceInfoList& list) const
{
    list.clear();
    QMutexLocker lock(&FLock);
    std::array<qsizetype, kShards + 1> firsts{};
    for (std::size_t shard = 0; shard < kShards; ++shard)
        firsts[shard + 1] = firsts[shard] + FDict[shard].size();
    list.resize(firsts[kShards]);
    TSourceInfo** places = list.data();
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kCollectItemsPerThread;
    TParallelOptions byShard;
    byShard.Threads = ParallelThreadCount(firsts[kShards], parallel);
    ParallelFor(
        static_cast<qsizetype>(kShards),
        [&](qsizetype s) {
            const auto shard = static_cast<std::size_t>(s);
            std::copy(FDict[shard].cbegin(), FDict[shard].cend(), places + firsts[shard]);
        },
        byShard);
}

TListHold TSourceInfoRoot::SnapshotItems(TSourceInfoList& list)
{
    // The snapshot is numbered and held before the lock is released: no
    // item in it can be freed in between.
    TListHold hold;
    {
        QMutexLocker lock(&FLock);
        hold = std::make_shared<TSnapshotHold>(FHeld, FHeld->Numbers, FHeld->Lock, ++FSnapshot);
    }
    FillListWithoutUsingFilter(list);
    return hold;
}

void TSourceInfoRoot::FreeRetired()
{
    auto freed = std::make_shared<std::vector<std::unique_ptr<TSourceInfo>>>();
    {
        QMutexLocker lock(&FLock);
        if (FRetiredHolds > 0)
            return;
        // An item is in every snapshot up to the one taken last before it left.
        const std::uint64_t earliest = FHeld->Earliest();
        const auto kept = std::stable_partition(FRetired.begin(), FRetired.end(),
                                                [earliest](const TRetired& item) { return item.Snapshot >= earliest; });
        for (auto it = kept; it != FRetired.end(); ++it)
            freed->push_back(std::move(it->Item));
        FRetired.erase(kept, FRetired.end());
    }
    if (freed->empty())
        return;
    // Freeing a hundred thousand items takes a while: not on the window's thread.
    FFreeing.reset();
    FFreeing = std::make_unique<TBackgroundWork>();
    FFreeing->Start([freed] { ClearOnAllCores(*freed); });
}

void TSourceInfoRoot::HoldRetired()
{
    QMutexLocker lock(&FLock);
    ++FRetiredHolds;
}

void TSourceInfoRoot::ReleaseRetired()
{
    QMutexLocker lock(&FLock);
    if (FRetiredHolds > 0)
        --FRetiredHolds;
}

int TSourceInfoRoot::RetiredCount() const
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FRetired.size());
}

// --- TSources --------------------------------------------------------------

TSources::TSources(TSourceInfoRoot& root, TActionHandler& handler, TMessenger& messenger)
    : FRoot(root)
    , FHandler(handler)
    , FMessenger(messenger)
{
    FHandler.AddReceiver(this);
}

TSources::~TSources()
{
    FHandler.RemoveReceiver(this);
}

TSources* TSources::Instance()
{
    return gSources;
}

TInvalidFiles* TInvalidFiles::Instance()
{
    return gInvalidFiles;
}

bool TSources::GetItemInfo(int index, TSourceInfo*& item) const
{
    item = index >= 0 && index < FSourceList.size() ? FSourceList.at(index) : nullptr;
    return item != nullptr;
}

bool TSources::GetSelectedItemInfo(TSourceInfo*& item) const
{
    item = nullptr;
    if (FSelPath.isEmpty())
        return false;
    // Asked again and again for the one file, and a long list is long to walk.
    if (FFoundPath == FSelPath) {
        item = FFound;
        return item != nullptr;
    }
    for (TSourceInfo* candidate : FSourceList) {
        if (candidate->FullPath() == FSelPath) {
            item = candidate;
            break;
        }
    }
    FFoundPath = FSelPath;
    FFound = item;
    return item != nullptr;
}

TCountInfo TSources::GetCountInfo() const
{
    return FRoot.CountInfo();
}

TExclusionFilter TSources::CurrentExclusions()
{
    const TOptions* options = TOptions::Instance();
    return options ? options->ExclusionFilter() : TExclusionFilter();
}

TSortingSettings TSources::CurrentSorting()
{
    TSortingSettings sorting;
    if (const TSettings* settings = TSettings::Instance())
        sorting.Assign(settings->FSorting);
    return sorting;
}

void TSources::RebuildLists()
{
    ApplyLists(FRoot.BuildLists(CurrentExclusions(), CurrentSorting()));
}

void TSources::ApplyLists(TListBuild build)
{
    FSourceList = std::move(build.Shown);
    FFilteredList = std::move(build.Filtered);
    FHold = std::move(build.Hold);
    FFoundPath.clear();
    FFound = nullptr;
    FRoot.SetExcludedCount(static_cast<int>(FFilteredList.size()));
    ClearProvisional();
    FMessenger.InformReceivers(MSG_SOURCE_LIST_FILLED);
    // Only the snapshots that windows still show hold removed items now.
    FRoot.FreeRetired();
    FMessenger.InformReceivers(MSG_SOURCE_LIST_REBUILT);
}

void TSources::CountChangedFiles()
{
    // The full preview compares lines only for the file on display; every
    // other file carries the flag its processing set (what the file list's
    // "Geändert" column shows), so both count. A long list is counted on all
    // cores: each item answers under its own lock.
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kCollectItemsPerThread;
    const std::vector<qsizetype> ranges = ParallelRanges(FSourceList.size(), parallel);
    std::vector<qsizetype> changedIn(ranges.size());
    ParallelForRanges(
        ranges,
        [&](qsizetype range, qsizetype begin, qsizetype end) {
            qsizetype changed = 0;
            for (qsizetype i = begin; i < end; ++i) {
                const TSourceInfo* item = FSourceList.at(i);
                changed += item->Changed() || item->DiffInfo().ChangedLines() != 0 ? 1 : 0;
            }
            changedIn[static_cast<std::size_t>(range)] = changed;
        },
        parallel);
    FRoot.SetChangesCount(static_cast<int>(std::accumulate(changedIn.begin(), changedIn.end(), qsizetype{ 0 })));
}

void TSources::SetProvisional(TListBuild build)
{
    TListSnapshot shown{ std::move(build.Shown), std::move(build.Hold) };
    QMutexLocker lock(&FProvisionalLock);
    // The one let go of here is freed by the next rebuild.
    std::swap(FProvisional, shown);
    ++FProvisionalSerial;
}

std::optional<TListSnapshot> TSources::TakeProvisional(int& serial) const
{
    QMutexLocker lock(&FProvisionalLock);
    if (FProvisionalSerial == serial || !FProvisional.Hold)
        return std::nullopt;
    serial = FProvisionalSerial;
    return FProvisional;
}

void TSources::ClearProvisional()
{
    TListSnapshot dropped;
    QMutexLocker lock(&FProvisionalLock);
    std::swap(FProvisional, dropped);
    ++FProvisionalSerial;
}

void TSources::OnStateChanged()
{
    TActionStates& states = FHandler.States();
    if (!states.IsToExecute(states.UpdateDisplayStates()))
        return;
    states.UpdateDisplayStates().MarkAsStarted();
    CountChangedFiles();
    states.UpdateDisplayStates().MarkAsExecuted();
}

// --- TLockedStringList -----------------------------------------------------

void TLockedStringList::Append(const QString& text)
{
    QMutexLocker lock(&Lock);
    List.append(text);
}

QStringList TLockedStringList::Snapshot() const
{
    QMutexLocker lock(&Lock);
    return List;
}

// --- TUpdater --------------------------------------------------------------

TUpdater::TUpdater(TSourceInfoRoot& root, TActionStates& states, TMessenger& messenger, TFileInfoReader& reader,
                   QStringList folders, QList<TBookedSource> files, TAddSettings settings, TFileFoundHook hook)
    : FRoot(root)
    , FStates(states)
    , FMessenger(messenger)
    , FReader(reader)
    , FFolders(std::move(folders))
    , FFiles(std::move(files))
    , FSettings(std::move(settings))
    , FHook(std::move(hook))
{
}

bool TUpdater::IsCanceled() const
{
    return FStates.IsCanceled();
}

void TUpdater::run()
{
    AddBookedItems();
    TActionState& state = FStates.AddItems();
    if (IsCanceled())
        state.MarkAsCanceled();
    else
        state.MarkAsExecuted();
    // A new booking follows at once; its run reports the end.
    if (state.Planned() <= state.Started())
        FMessenger.InformReceiversUsingPost(MSG_ADDING_FILES_FINISHED);
}

void TUpdater::AddBookedItems()
{
    // One gathering for the whole booking: the rules for links met in walks
    // need every folder of the run. What it leaves out goes to the reader's
    // list, which the window shows when adding has ended.
    RegisterGatheringTexts();
    TGatherSettings gather;
    gather.Recursive = FSettings.IncludeSubFolders;
    gather.Exclusions = FSettings.Exclusions;
    gather.Canceled = [this] { return IsCanceled(); };
    QList<TBookedSource> sources;
    sources.reserve(FFolders.size() + FFiles.size());
    for (const QString& folder : std::as_const(FFolders))
        sources.append({ folder, {} });
    sources.append(FFiles);
    const TGathering gathered = GatherSources(sources, gather);
    if (gathered.LeftoversRemoved > 0)
        FRoot.AddLeftoversRemoved(gathered.LeftoversRemoved);
    for (const TLeftOutFile& file : gathered.LeftOut)
        FReader.AddLeftOut(file.Path, QString::fromUtf16(LeftOutReasonText(file.Reason)), file.Detail);
    if (gathered.Canceled)
        return;
    // Reading a file's information (its code page) costs a read of its
    // head: several threads share the work, and each stores what it read in
    // batches, so they seldom wait for the store's lock.
    constexpr std::size_t kBatch = 256;
    TParallelOptions parallel;
    parallel.MinItemsPerThread = TSourceInfoRoot::kReadItemsPerThread;
    parallel.IsCanceled = [this] { return IsCanceled(); };
    // Rows appear as the files are read: this thread builds a list of what
    // is stored now and then, spaced by at least twice the time a build took.
    using TClock = std::chrono::steady_clock;
    TClock::time_point nextList = TClock::now() + kFirstProvisionalList;
    int listedCount = -1;
    if (FProvisional) {
        parallel.Beat = std::chrono::milliseconds(20);
        parallel.WhileWaiting = [&] {
            const int stored = FRoot.FileCount();
            if (TClock::now() < nextList || stored == listedCount || IsCanceled())
                return;
            const TClock::time_point started = TClock::now();
            TListBuild build =
                FRoot.BuildLists(FSettings.Exclusions, FSettings.Sorting, [this] { return IsCanceled(); });
            if (!build.Canceled)
                FProvisional(std::move(build));
            listedCount = stored;
            nextList =
                TClock::now() + std::max<TClock::duration>(kProvisionalListSpacing, 2 * (TClock::now() - started));
        };
    }
    RunParallel(static_cast<qsizetype>(gathered.Files.size()), parallel, [&](TParallelQueue& queue) {
        std::vector<std::unique_ptr<TSourceInfo>> batch;
        batch.reserve(kBatch);
        qsizetype i = 0;
        while (queue.Next(i)) {
            const TGatheredFile& file = gathered.Files[static_cast<size_t>(i)];
            if (FHook)
                FHook(file.Path);
            if (auto item = TSourceInfoRoot::ReadNewItem(file, FSettings, FReader))
                batch.push_back(std::move(item));
            if (batch.size() == kBatch)
                FRoot.StoreItems(batch);
        }
        FRoot.StoreItems(batch);
    });
}

// --- TPlanner --------------------------------------------------------------

TPlanner::TPlanner(TSourceInfoRoot& root, TSources& sources, TInvalidFiles& invalidFiles, TActionHandler& handler,
                   TMessenger& messenger, TFileInfoReader& reader)
    : FRoot(root)
    , FSources(sources)
    , FInvalidFiles(invalidFiles)
    , FHandler(handler)
    , FStates(handler.States())
    , FMessenger(messenger)
    , FReader(reader)
    , FContext(std::make_unique<QObject>())
{
    FHandler.AddReceiver(this);
}

TPlanner::~TPlanner()
{
    FHandler.RemoveReceiver(this);
    WaitForThreads();
}

TPlanner* TPlanner::Instance()
{
    return gPlanner;
}

void TPlanner::BookAddItems(const QStringList& names)
{
    QMutexLocker booking(&gBookingLock);
    {
        QMutexLocker lock(&FNewItemsLock);
        for (const QString& name : names)
            FNewItems.append({ name, {} });
    }
    FStates.AddItems().MarkAsPlanned();
}

void TPlanner::BookAddItems(const QList<TBookedSource>& sources)
{
    QMutexLocker booking(&gBookingLock);
    {
        QMutexLocker lock(&FNewItemsLock);
        FNewItems.append(sources);
    }
    FStates.AddItems().MarkAsPlanned();
}

void TPlanner::BookRemoveItems(const QStringList& names)
{
    QMutexLocker booking(&gBookingLock);
    {
        QMutexLocker lock(&FItemsToDel.Lock);
        FItemsToDel.List.append(names);
    }
    FStates.DelItems().MarkAsPlanned();
}

void TPlanner::BookClear()
{
    QMutexLocker booking(&gBookingLock);
    FStates.ClearList().MarkAsPlanned();
}

QStringList TPlanner::CurrentFoldersToAdd() const
{
    QMutexLocker lock(&FNewItemsLock);
    return FCurrentFoldersToAdd;
}

QStringList TPlanner::CurrentFilesToAdd() const
{
    QMutexLocker lock(&FNewItemsLock);
    return FCurrentFilesToAdd;
}

QStringList TPlanner::NewItems() const
{
    QMutexLocker lock(&FNewItemsLock);
    QStringList names;
    for (const TBookedSource& source : FNewItems)
        names.append(source.Path);
    return names;
}

void TPlanner::OnStateChanged()
{
    TActionStates& s = FStates;
    if (s.IsToExecute(s.CancelAddItems())) {
        s.CancelAddItems().MarkAsStarted();
        {
            QMutexLocker lock(&FNewItemsLock);
            FCurrentFoldersToAdd.clear();
            FCurrentFilesToAdd.clear();
            FCurrentFileSources.clear();
            FNewItems.clear();
        }
        s.CancelAddItems().MarkAsExecuted();
    } else if (s.IsToExecute(s.AddItems())) {
        StartAdding();
    } else if (s.IsToExecute(s.CheckFileParameters())) {
        StartChecking();
    } else if (s.IsToExecute(s.ClearList())) {
        s.ClearList().MarkAsStarted();
        FSources.SetSelPath(QString());
        {
            QMutexLocker lock(&FItemsToDel.Lock);
            FItemsToDel.List.clear();
            FRoot.Clear();
        }
        s.ClearList().MarkAsExecuted();
    } else if (s.IsToExecute(s.DelItems())) {
        s.DelItems().MarkAsStarted();
        {
            QMutexLocker lock(&FItemsToDel.Lock);
            for (const QString& path : std::as_const(FItemsToDel.List))
                FRoot.Remove(path);
            FItemsToDel.List.clear();
        }
        s.DelItems().MarkAsExecuted();
    } else if (s.IsToExecute(s.UpdateList())) {
        StartRebuild();
    }
}

void TPlanner::StartAdding()
{
    FStates.AddItems().MarkAsStarted();
    FreeFinishedThreads();
    QStringList folders;
    QList<TBookedSource> files;
    {
        QMutexLocker lock(&FNewItemsLock);
        FCurrentFoldersToAdd.clear();
        FCurrentFilesToAdd.clear();
        FCurrentFileSources.clear();
        for (const TBookedSource& source : std::as_const(FNewItems)) {
            const QString path = TSourceInfoRoot::KeyOf(source.Path);
            if (path.isEmpty())
                continue;
            // Anything that is no folder is the gathering's to take or to
            // report (gone, a pipe, a device): nothing is dropped unseen.
            if (source.WalkRoot.isEmpty() && KindOfPath(path) == TEntryKind::Folder) {
                FCurrentFoldersToAdd.append(path);
            } else {
                FCurrentFilesToAdd.append(path);
                FCurrentFileSources.append({ path, source.WalkRoot });
            }
        }
        FNewItems.clear();
        folders = FCurrentFoldersToAdd;
        files = FCurrentFileSources;
    }
    FMessenger.InformReceivers(MSG_ADDING_FILES_STARTED);
    FSources.ClearProvisional();
    FUpdater = std::make_unique<TUpdater>(FRoot, FStates, FMessenger, FReader, std::move(folders), std::move(files),
                                          TAddSettings::Current(), FFileFoundHook);
    FUpdater->SetProvisionalSink([this](TListBuild build) { FSources.SetProvisional(std::move(build)); });
    FUpdater->start(QThread::HighPriority);
}

void TPlanner::StartChecking()
{
    FStates.CheckFileParameters().MarkAsStarted();
    FreeFinishedThreads();
    FChecker = std::make_unique<TFileParameterChecker>(FRoot, FItemsToDel, FInvalidFiles, FStates, FMessenger,
                                                       TAddSettings::Current().DefaultCodePage);
    FChecker->start(QThread::HighPriority);
}

void TPlanner::StartRebuild()
{
    FStates.UpdateList().MarkAsStarted();
    FreeFinishedThreads();
    // A hundred thousand files take a while to test and sort: the window
    // keeps answering meanwhile and shows the lists it had.
    const TExclusionFilter exclusions = TSources::CurrentExclusions();
    const TSortingSettings sorting = TSources::CurrentSorting();
    FRebuildDone.store(false);
    FRebuild = std::make_unique<TBackgroundWork>();
    FRebuild->Start([this, exclusions, sorting] {
        auto build = std::make_shared<TListBuild>(
            FRoot.BuildLists(exclusions, sorting, [this] { return FStates.IsCanceled(); }));
        QMetaObject::invokeMethod(
            FContext.get(), [this, build] { FinishRebuild(std::move(*build)); }, Qt::QueuedConnection);
        FRebuildDone.store(true);
    });
}

void TPlanner::FinishRebuild(TListBuild build)
{
    TActionState& state = FStates.UpdateList();
    if (build.Canceled) {
        state.MarkAsCanceled();
    } else {
        FSources.ApplyLists(std::move(build));
        state.MarkAsExecuted();
    }
    // The rows the user waits for follow at once.
    FHandler.TickSoon();
}

void TPlanner::FreeFinishedThreads()
{
    // A thread marks its state before it returns: the scheduler may hand out
    // the next state a moment before the thread has ended.
    WaitForThreads();
    FUpdater.reset();
    FChecker.reset();
    FRebuild.reset();
}

bool TPlanner::WaitForThreads(unsigned long msecs)
{
    const QDeadlineTimer deadline(msecs == ULONG_MAX ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                     : QDeadlineTimer(static_cast<qint64>(msecs)));
    bool ended = true;
    if (FUpdater)
        ended = FUpdater->wait(deadline) && ended;
    if (FChecker)
        ended = FChecker->wait(deadline) && ended;
    if (FRebuild) {
        // It posts its lists and ends at once.
        if (msecs == ULONG_MAX || FRebuildDone.load())
            FRebuild->Wait();
        else
            ended = false;
    }
    return ended;
}

// --- the program-wide model ------------------------------------------------

void CreateFileListModel()
{
    FreeFileListModel();
    gRoot = new TSourceInfoRoot();
    gSources = new TSources(*gRoot, TActionHandler::Instance(), TMessenger::Instance());
    gInvalidFiles = new TInvalidFiles(*gSources, TMessenger::Instance());
    gPlanner = new TPlanner(*gRoot, *gSources, *gInvalidFiles, TActionHandler::Instance(), TMessenger::Instance(),
                            TFileInfoReader::Instance());
}

void FreeFileListModel()
{
    if (gPlanner) {
        TActionStates::Instance().RaiseCancel();
        delete gPlanner;
        gPlanner = nullptr;
    }
    delete gInvalidFiles;
    gInvalidFiles = nullptr;
    delete gSources;
    gSources = nullptr;
    delete gRoot;
    gRoot = nullptr;
}

} // namespace pyrax
