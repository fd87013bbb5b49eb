#include "engine/sources/search.h"

#include "engine/config/options.h"
#include "runtime/files/paths.h"
#include "runtime/files/stagedfile.h"
#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"
#include "runtime/system/parallelsort.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pyrax {

namespace {

std::unique_ptr<TSearchManager>& ProgramSearch()
{
    static std::unique_ptr<TSearchManager> instance;
    return instance;
}

bool IsCanceled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Makes `items` hold `count` default values in fresh storage backed by huge
// pages where the system offers them, faulted in on all cores first: a list
// of many thousand files is megabytes, and faulting its pages one by one on
// one thread costs more than filling it (also below the size of huge pages).
void MakeFreshList(std::vector<TSearchFileInfo>& items, size_t count)
{
    ClearOnAllCores(items);
    items.reserve(count);
    const size_t bytes = items.capacity() * sizeof(TSearchFileInfo);
    AdviseHugePages(items.data(), bytes);
    if (bytes >= kHugePageMinBytes)
        PrefaultReserved(items);
    else
        PrefaultPagesInParallel(items.data(), bytes);
    items.resize(count);
}

// Calls `fill(first, end)` for runs of the items 0 to count - 1 on all cores
// (on the calling thread alone for a short list).
void FillOnAllCores(qsizetype count, const std::function<void(qsizetype first, qsizetype end)>& fill)
{
    constexpr qsizetype kRun = 1024;
    TParallelOptions parallel;
    parallel.MinItemsPerThread = 4 * kRun;
    RunParallel(count, parallel, [&](TParallelQueue& queue) {
        qsizetype first = 0;
        qsizetype end = 0;
        while (queue.NextRun(kRun, first, end))
            fill(first, end);
    });
}

// Masks that take every name ("*", "*.*"), as MatchesMask answers for them.
bool TakesEveryName(const QStringList& masks)
{
    return std::any_of(masks.cbegin(), masks.cend(),
                       [](const QString& mask) { return mask == u"*" || mask == u"*.*"; });
}

// The index of the first unit where `x` and `y` differ; `common` when
// their first `common` units are the same.
qsizetype FirstDifference(const char16_t* x, const char16_t* y, qsizetype common)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= common; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + i));
        const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(a, b)));
        if (same != 0xFFFFu)
            return i + (__builtin_ctz(~same & 0xFFFFu) >> 1);
    }
#endif
    while (i < common && x[i] == y[i])
        ++i;
    return i;
}

// Whether path `a` comes before `b`: by Qt's comparison without regard to
// case, then as they are. Qt folds each character and compares the folded
// ones in turn; the units both paths begin with fold alike, and folding
// ASCII is lower-casing, so where both hold ASCII from their first unequal
// unit up to their first folded difference they are compared here, without
// a folded copy of either; any other pair goes to Qt.
bool IsPathBefore(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const auto* x = reinterpret_cast<const char16_t*>(a.constData());
    const auto* y = reinterpret_cast<const char16_t*>(b.constData());
    int folded = 0;
    // Paths of one folder share a long beginning, which folds alike whatever
    // it holds: the comparison starts where they first differ.
    qsizetype i = FirstDifference(x, y, common);
    for (; i < common; ++i) {
        char16_t cx = x[i];
        char16_t cy = y[i];
        if (cx >= 0x80 || cy >= 0x80) {
            folded = a.compare(b, Qt::CaseInsensitive);
            break;
        }
        if (cx >= u'A' && cx <= u'Z')
            cx += 0x20;
        if (cy >= u'A' && cy <= u'Z')
            cy += 0x20;
        if (cx != cy) {
            folded = cx < cy ? -1 : 1;
            break;
        }
    }
    if (i == common)
        folded = a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    return folded != 0 ? folded < 0 : a < b;
}

// The folders of a walk for the search, shared by the threads that read them.
class TFolderQueue {
public:
    explicit TFolderQueue(QByteArray root) { FPending.push_back(std::move(root)); }

    // The next folder to read; false once none is left and none is being
    // read (which could bring more), or the walk was stopped.
    bool Take(QByteArray& folder)
    {
        std::unique_lock guard(FLock);
        FMore.wait(guard, [this] { return FStopped || !FPending.empty() || FBusy == 0; });
        if (FStopped || FPending.empty())
            return false;
        folder = std::move(FPending.back());
        FPending.pop_back();
        ++FBusy;
        return true;
    }
    // A folder taken was read: its sub-folders are to be read too.
    void Done(std::vector<QByteArray>& subFolders, bool stop)
    {
        const size_t added = subFolders.size();
        bool ended = false;
        {
            std::lock_guard guard(FLock);
            --FBusy;
            FStopped = FStopped || stop;
            for (QByteArray& folder : subFolders)
                FPending.push_back(std::move(folder));
            ended = FStopped || (FBusy == 0 && FPending.empty());
        }
        subFolders.clear();
        // Wake as many as there is new work for; everyone once the walk ends.
        if (ended || added > 1)
            FMore.notify_all();
        else if (added == 1)
            FMore.notify_one();
    }

private:
    std::mutex FLock;
    std::condition_variable FMore;
    std::vector<QByteArray> FPending;
    int FBusy = 0;
    bool FStopped = false;
};

// MatchesMask for a name and a mask both already upper-cased.
bool MatchesUpCasedMask(QStringView upName, QStringView upMask)
{
    if (WildcardMatch(upName, upMask))
        return true;
    // As on the system the masks come from, "name.*" also takes a name without extension.
    return upMask.endsWith(u".*") && !upName.contains(u'.') && WildcardMatch(upName, upMask.chopped(2));
}

// One folder of the walk: its files whose names match (regular files and
// links to them, hidden ones too, no temporary file of a write) go to
// `files`; its sub-folders (never through a link, which could loop) to
// `subFolders` when they are walked; `upMasks` are upper-cased. False when
// the walk is to stop.
bool ReadSearchFolder(const QByteArray& folder, const QStringList& upMasks, bool everyName, bool walkSubFolders,
                      const std::atomic<bool>* cancel, std::vector<QString>& files, std::vector<QByteArray>& subFolders)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // an unreadable folder has nothing to give
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return true;
    }
    QByteArray path = folder.endsWith('/') ? folder : folder + '/';
    const qsizetype prefix = path.size();
    bool goOn = true;
    while (const dirent64* entry = ::readdir64(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        unsigned char type = entry->d_type;
        struct stat status {};
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(status.st_mode)   ? DT_DIR
                   : S_ISLNK(status.st_mode) ? DT_LNK
                   : S_ISREG(status.st_mode) ? DT_REG
                                             : DT_UNKNOWN;
        }
        path.truncate(prefix);
        path.append(name);
        if (type == DT_DIR) {
            if (walkSubFolders)
                subFolders.push_back(path);
            continue;
        }
        // A link counts as the file it leads to.
        if (type == DT_LNK && (::fstatat(fd, name, &status, 0) != 0 || !S_ISREG(status.st_mode)))
            continue;
        if (type != DT_REG && type != DT_LNK)
            continue;
        // A write that was cut off may have left its temporary file (whose
        // name starts with a dot).
        if (name[0] == '.' && IsStagingFileName(QFile::decodeName(name)))
            continue;
        if (!everyName) {
            const QString upName = UpCaseUnits(QFile::decodeName(name));
            if (std::none_of(upMasks.cbegin(), upMasks.cend(),
                             [&](const QString& upMask) { return MatchesUpCasedMask(upName, upMask); }))
                continue;
        }
        files.push_back(QFile::decodeName(path));
        if (IsCanceled(cancel)) {
            goOn = false;
            break;
        }
    }
    ::closedir(dir);
    return goOn;
}

// The paths of the files below `rootPath` (with `subFolders`, at all depths)
// whose names match one of `masks`, in no particular order: the folders are
// read on all cores. `cancel` ends the walk; the files taken until then stay.
std::vector<QString> WalkFolders(const QString& rootPath, const QStringList& masks, bool subFolders,
                                 const std::atomic<bool>* cancel)
{
    if (IsCanceled(cancel))
        return {};
    TFolderQueue queue(QFile::encodeName(rootPath));
    const bool everyName = TakesEveryName(masks);
    QStringList upMasks;
    for (const QString& mask : masks)
        upMasks.append(UpCaseUnits(mask));
    const int threads = subFolders ? ParallelThreadCount(1 << 20) : 1;
    std::vector<std::vector<QString>> found(static_cast<size_t>(threads));
    TParallelOptions parallel;
    parallel.Threads = threads;
    RunParallel(threads, parallel, [&](TParallelQueue& seats) {
        qsizetype slot = 0;
        std::vector<QByteArray> subFoldersFound;
        while (seats.Next(slot)) {
            std::vector<QString>& files = found[static_cast<size_t>(slot)];
            QByteArray folder;
            while (queue.Take(folder)) {
                const bool goOn =
                    !IsCanceled(cancel)
                    && ReadSearchFolder(folder, upMasks, everyName, subFolders, cancel, files, subFoldersFound);
                queue.Done(subFoldersFound, !goOn);
            }
        }
    });
    std::vector<QString> paths;
    size_t total = 0;
    for (const std::vector<QString>& files : found)
        total += files.size();
    paths.reserve(total);
    for (std::vector<QString>& files : found)
        std::move(files.begin(), files.end(), std::back_inserter(paths));
    return paths;
}

} // namespace

// --- TSearchFileManager ------------------------------------------------------

QStringList TSearchFileManager::SplitMasks(const QString& filter)
{
    QStringList masks;
    for (QStringView part : QStringView(filter).split(u';')) {
        qsizetype start = 0;
        qsizetype end = part.size();
        while (start < end && part[start].unicode() <= u' ')
            ++start;
        while (end > start && part[end - 1].unicode() <= u' ')
            --end;
        if (end > start)
            masks.append(part.sliced(start, end - start).toString());
    }
    return masks;
}

bool TSearchFileManager::MatchesMask(QStringView name, QStringView mask)
{
    return MatchesUpCasedMask(UpCaseUnits(name), UpCaseUnits(mask));
}

void TSearchFileManager::Search(const TSearchFilesParams& params, const std::atomic<bool>* cancel)
{
    FList.clear();
    if (params.Source == TSearchFilesParams::TSource::srcFolder)
        GatherFromFolder(params, cancel);
    else
        GatherFromFileList();
}

void TSearchFileManager::GatherFromFileList()
{
    if (!FShownFiles)
        return;
    const QStringList paths = FShownFiles();
    FList.reserve(paths.size());
    for (const QString& path : paths)
        FList.emplace_back(path);
}

void TSearchFileManager::GatherFromFolder(const TSearchFilesParams& params, const std::atomic<bool>* cancel)
{
    const QFileInfo root(params.Path);
    if (params.Path.isEmpty() || !root.isDir())
        return;
    const QStringList masks = SplitMasks(params.Filter);
    if (masks.isEmpty())
        return;
    const QString rootPath = QDir::cleanPath(root.absoluteFilePath());

    std::vector<QString> paths = WalkFolders(rootPath, masks, params.SubFolders, cancel);
    // Sorted by path without regard to case; paths that differ only in case
    // are different files here and both stay.
    ParallelSort(paths, IsPathBefore);
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    const QString walkRoot = root.canonicalFilePath();
    MakeFreshList(FList, paths.size());
    FillOnAllCores(static_cast<qsizetype>(paths.size()), [&](qsizetype first, qsizetype end) {
        // Each run of files shares a copy of the walk's root of its own.
        const QString runRoot = SeparateCopy(walkRoot);
        for (qsizetype i = first; i < end; ++i) {
            TSearchFileInfo& file = FList[static_cast<size_t>(i)];
            file.FileName = std::move(paths[static_cast<size_t>(i)]);
            file.WalkRoot = runRoot;
        }
    });
    ClearOnAllCores(paths);
}

// --- TSearchManager ----------------------------------------------------------

TSearchManager* TSearchManager::Instance()
{
    return ProgramSearch().get();
}

TSearchManager& TSearchManager::CreateInstance()
{
    ProgramSearch() = std::make_unique<TSearchManager>();
    return *ProgramSearch();
}

void TSearchManager::FreeInstance()
{
    ProgramSearch().reset();
}

void TSearchManager::Search(const TSearchFilesParams& params, const std::atomic<bool>* cancel)
{
    FFileManager.Search(params, cancel);
}

TSearchTask& TSearchManager::Next(const TSearchParams& params)
{
    if (FRunning)
        return *FTasks.back();
    const std::vector<TSearchFileInfo>& source = FTasks.empty() ? FFileManager.List() : FTasks.back()->Files;
    auto task = std::make_unique<TSearchTask>();
    task->Params.AssignSearchParams(params);
    std::vector<size_t> kept;
    kept.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i].Checked)
            kept.push_back(i);
    }
    std::vector<TSearchFileInfo>& files = task->Files;
    MakeFreshList(files, kept.size());
    FillOnAllCores(static_cast<qsizetype>(kept.size()), [&](qsizetype first, qsizetype end) {
        // A root shared by many files is copied once a run (see SeparateCopy).
        QString runRoot;
        for (qsizetype k = first; k < end; ++k) {
            const TSearchFileInfo& from = source[kept[static_cast<size_t>(k)]];
            TSearchFileInfo& file = files[static_cast<size_t>(k)];
            file.FileName = from.FileName;
            if (from.WalkRoot != runRoot)
                runRoot = SeparateCopy(from.WalkRoot);
            file.WalkRoot = runRoot;
        }
    });
    FTasks.push_back(std::move(task));
    return *FTasks.back();
}

void TSearchManager::Prev()
{
    if (!FRunning && !FTasks.empty())
        FTasks.pop_back();
}

void TSearchManager::Reset()
{
    if (FRunning)
        return;
    FFileManager.List().clear();
    FTasks.clear();
}

QList<TBookedSource> TSearchManager::GetFoundSources() const
{
    QList<TBookedSource> found;
    if (FTasks.empty())
        return found;
    for (const TSearchFileInfo& file : FTasks.back()->Files) {
        if (file.Checked)
            found.append({ file.FileName, file.WalkRoot });
    }
    return found;
}

QStringList TSearchManager::GetFoundFiles() const
{
    QStringList found;
    if (FTasks.empty())
        return found;
    for (const TSearchFileInfo& file : FTasks.back()->Files) {
        if (file.Checked)
            found.append(file.FileName);
    }
    return found;
}

bool TSearchManager::RunLastTask(const std::atomic<bool>* cancel, const TProgress& progress)
{
    if (FTasks.empty() || FRunning)
        return FTasks.empty();
    FRunning = true;
    const struct TRunningGuard {
        bool& Flag;
        ~TRunningGuard() { Flag = false; }
    } runningGuard{ FRunning };
    TSearchTask& task = *FTasks.back();
    std::vector<TSearchFileInfo>& files = task.Files;
    const qsizetype total = static_cast<qsizetype>(files.size());
    const TOptions* options = TOptions::Instance();
    const TSearchTextManager matcher(task.Params, options ? options->GetDefaultCodePage() : 65001);

    // Each worker checks the next file and writes only that file's entry;
    // `done` tells the calling thread which entries are final. The calling
    // thread reports the finished leading files every 20 ms and at the end.
    std::mutex lock;
    std::vector<char> done(static_cast<size_t>(total), 0);
    qsizetype reported = 0;
    const auto report = [&] {
        qsizetype ready = reported;
        {
            std::lock_guard guard(lock);
            while (ready < total && done[static_cast<size_t>(ready)])
                ++ready;
        }
        if (progress) {
            if (ready == reported) {
                progress(reported, total); // a long file: keep the window responsive
            } else {
                while (reported < ready)
                    progress(++reported, total);
            }
        }
        reported = ready;
    };
    // Files that were never taken are not hits of this pass.
    const auto finish = [&] {
        bool all = true;
        for (qsizetype i = 0; i < total; ++i) {
            if (done[static_cast<size_t>(i)])
                continue;
            all = false;
            TSearchFileInfo& file = files[static_cast<size_t>(i)];
            file.Checked = false;
            file.State = TSearchFileState::sfsNotSearched;
        }
        task.Completed = all;
        return all;
    };

    TParallelOptions parallel;
    parallel.Threads = FMaxThreads;
    parallel.IsCanceled = [cancel] { return IsCanceled(cancel); };
    parallel.WhileWaiting = report;
    parallel.Beat = std::chrono::milliseconds(progress ? 20 : 500);
    try {
        RunParallel(total, parallel, [&](TParallelQueue& queue) {
            // Each thread reads its files into the same room, file after file.
            TSearchWorkspace work;
            qsizetype index = 0;
            while (queue.Next(index)) {
                matcher.CheckFile(files[static_cast<size_t>(index)], work);
                if (FFileChecked)
                    FFileChecked(index);
                // No wake-up per file: the caller looks at `done` on its own beat.
                std::lock_guard guard(lock);
                done[static_cast<size_t>(index)] = 1;
            }
        });
        if (total == 0)
            report();
    } catch (...) {
        finish();
        throw;
    }
    return finish();
}

} // namespace pyrax
