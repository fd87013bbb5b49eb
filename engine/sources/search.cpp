#include "engine/sources/search.h"

#include "engine/config/options.h"
#include "runtime/files/paths.h"
#include "runtime/files/stagedfile.h"
#include "runtime/system/parallel.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <chrono>
#include <mutex>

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
    const QString upName = UpCaseUnits(name);
    const QString upMask = UpCaseUnits(mask);
    if (WildcardMatch(upName, upMask))
        return true;
    // As on the system the masks come from, "name.*" also takes a name without extension.
    return upMask.endsWith(u".*") && !upName.contains(u'.') && WildcardMatch(upName, QStringView(upMask).chopped(2));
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

    // The sub-folders (never through a link to a folder, which could loop),
    // then the folder itself.
    QStringList folders;
    if (params.SubFolders) {
        QDirIterator it(rootPath, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (IsCanceled(cancel))
                break;
            folders.append(it.next());
        }
    }
    folders.append(rootPath);

    std::vector<QString> paths;
    for (const QString& folder : std::as_const(folders)) {
        if (IsCanceled(cancel))
            break;
        QDirIterator it(folder, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = it.fileName();
            // A write that was cut off may have left its temporary file.
            if (IsStagingFileName(name))
                continue;
            const bool taken =
                std::any_of(masks.cbegin(), masks.cend(), [&](const QString& mask) { return MatchesMask(name, mask); });
            if (!taken)
                continue;
            paths.push_back(path);
            if (IsCanceled(cancel))
                break;
        }
    }

    // Sorted by path without regard to case; paths that differ only in case
    // are different files here and both stay.
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    FList.reserve(paths.size());
    const QString walkRoot = root.canonicalFilePath();
    for (const QString& path : paths) {
        FList.emplace_back(path);
        FList.back().WalkRoot = walkRoot;
    }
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
    for (const TSearchFileInfo& file : source) {
        if (file.Checked) {
            task->Files.emplace_back(file.FileName, true);
            task->Files.back().WalkRoot = file.WalkRoot;
        }
    }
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
        ParallelFor(
            total,
            [&](qsizetype index) {
                matcher.CheckFile(files[static_cast<size_t>(index)]);
                // No wake-up per file: the caller looks at `done` on its own beat.
                std::lock_guard guard(lock);
                done[static_cast<size_t>(index)] = 1;
            },
            parallel);
        if (total == 0)
            report();
    } catch (...) {
        finish();
        throw;
    }
    return finish();
}

} // namespace pyrax
