#pragma once
// The search in files: gathering the files to look at (the shown file list, or
// the files of a folder whose names match masks), and passes that each keep
// the files whose text holds a term; a pass searches only the files that the
// pass before it kept and that are still checked, and can be dropped again.
//
// Gathering and the passes are driven from one thread (the search window's
// worker). Gathering reads the folders on all cores; a pass checks its files
// on all cores, each thread reading file after file into a room of its own;
// every file's result is stored in its own entry, and progress is reported
// on the calling thread in the files' order: the files reported are final
// and may be read by another thread from then on. A cancel flag is honoured
// between folders and between files: files not checked then are no hits.
//
// The file list model hands its shown files in through a provider
// (SetShownFilesProvider); the found files go back as GetFoundFiles().

#include "engine/sources/gathering.h"
#include "engine/sources/searchtext.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace pyrax {

// Where the files of a search come from.
struct TSearchFilesParams {
    enum class TSource { srcFileList = 0, srcFolder = 1 };
    TSource Source = TSource::srcFileList;
    QString Path;                           // the folder, with srcFolder
    QString Filter = QStringLiteral("*.*"); // name masks separated by ";"
    bool SubFolders = true;                 // also the folders below Path, at all depths
};

// One pass: its options and its files in the order searched.
struct TSearchTask {
    TSearchParams Params;
    std::vector<TSearchFileInfo> Files;
    // True once every file was checked; false while not run and after a cancel.
    bool Completed = false;
};

// The full paths of the file list's shown files, in their shown order.
using TShownFilesProvider = std::function<QStringList()>;

class TSearchFileManager {
public:
    // Empties List, then gathers from the file list or from a folder.
    // `cancel` (may be null) ends gathering from a folder early; the files
    // taken until then stay.
    void Search(const TSearchFilesParams& params, const std::atomic<bool>* cancel = nullptr);

    // The gathered files.
    std::vector<TSearchFileInfo>& List() { return FList; }
    const std::vector<TSearchFileInfo>& List() const { return FList; }

    // Sets where the shown files of the file list come from (none: nothing is gathered).
    void SetShownFilesProvider(TShownFilesProvider provider) { FShownFiles = std::move(provider); }

    // The masks of a filter: split at ";", stripped of characters up to the
    // blank at both ends, empty ones left out.
    static QStringList SplitMasks(const QString& filter);
    // Whether a file name matches a mask without regard to case: "*" any run,
    // "?" any one character; a mask ending in ".*" also matches the name
    // without extension, so "*.*" matches every name.
    static bool MatchesMask(QStringView name, QStringView mask);

private:
    void GatherFromFileList();
    void GatherFromFolder(const TSearchFilesParams& params, const std::atomic<bool>* cancel);

    std::vector<TSearchFileInfo> FList;
    TShownFilesProvider FShownFiles;
};

class TSearchManager {
public:
    // Called on the thread that runs a pass once for each file in order (in
    // bursts, every 20 ms, and also when no file finished meanwhile), with the
    // files reported so far and the pass's file count. The reported files are
    // final: the search window shows them while the pass goes on.
    using TProgress = std::function<void(qsizetype done, qsizetype total)>;

    // The program-wide search; null before CreateInstance and after FreeInstance.
    static TSearchManager* Instance();
    static TSearchManager& CreateInstance();
    static void FreeInstance();

    // Gathers the files (replacing the gathered list; the passes stay).
    void Search(const TSearchFilesParams& params, const std::atomic<bool>* cancel = nullptr);
    // Appends a pass with a copy of `params` over the checked files of the
    // newest pass, or of the gathered list when there is none; each file
    // starts checked and not searched. Returns the new pass (while a pass
    // runs: the running pass, unchanged).
    TSearchTask& Next(const TSearchParams& params);
    // The same with the options of `task`.
    TSearchTask& Next(const TSearchTask& task) { return Next(task.Params); }
    // Drops the newest pass, if any.
    void Prev();
    // Empties the gathered list and drops all passes.
    void Reset();
    // True while RunLastTask runs (its progress callback may reach the window,
    // whose Next, Prev and Reset then do nothing: the pass's files are in use).
    bool IsRunning() const { return FRunning; }
    // True when at least one pass exists.
    bool GetHasSearchPerformed() const { return !FTasks.empty(); }

    // Checks every file of the newest pass on all cores, with the options'
    // default code page for ASCII files. Stops taking files once `*cancel` is
    // set; files left unchecked get Checked false. True when every file was
    // checked (also with no pass or no files); false, doing nothing, when
    // called again while it runs.
    bool RunLastTask(const std::atomic<bool>* cancel = nullptr, const TProgress& progress = {});

    // The passes, the oldest first.
    const std::vector<std::unique_ptr<TSearchTask>>& Tasks() const { return FTasks; }
    // The newest pass; null when there is none.
    TSearchTask* LastTask() { return FTasks.empty() ? nullptr : FTasks.back().get(); }
    // The checked files of the newest pass in their order (what the search
    // window hands to the file list); empty without a pass.
    QStringList GetFoundFiles() const;
    // The same with the folder whose walk met each file (empty for a file
    // of the file list), for handing them to the file list.
    QList<TBookedSource> GetFoundSources() const;

    TSearchFileManager& FileManager() { return FFileManager; }
    const TSearchFileManager& FileManager() const { return FFileManager; }
    // Forwards to the gathering manager.
    void SetShownFilesProvider(TShownFilesProvider provider)
    {
        FFileManager.SetShownFilesProvider(std::move(provider));
    }
    // At most this many threads check files; 0 (the default) means one per core.
    void SetMaxThreads(int count) { FMaxThreads = count; }
    // Called on the checking thread after each file a pass checked, with the
    // file's index, before the file counts as done (a test holds a pass
    // there); none by default.
    void SetFileCheckedHook(std::function<void(qsizetype index)> hook) { FFileChecked = std::move(hook); }

private:
    TSearchFileManager FFileManager;
    std::vector<std::unique_ptr<TSearchTask>> FTasks;
    int FMaxThreads = 0;
    bool FRunning = false;
    std::function<void(qsizetype index)> FFileChecked;
};

} // namespace pyrax
