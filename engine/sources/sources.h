#pragma once
// The file list model: the store of every file the user gathered
// (TSourceInfoRoot), the planner that books work on it and carries out the
// file list's action states (TPlanner), the shown and the filtered list
// (TSources), and the adding thread (TUpdater).
//
// Windows never change the store directly: they book work on the planner,
// which plans the matching action state; the scheduler hands the states out
// one at a time. Clearing and removing run on the main thread; adding,
// checking and building the lists run in worker threads, which mark their
// state and post a message or a queued call when they end
// (MSG_ADDING_FILES_FINISHED, MSG_FILE_CHECK_FINISHED, FinishRebuild).
//
// Paths are "/" paths; a file's key in the store is its absolute, cleaned
// path, compared exactly (Linux file systems tell "A" from "a").
//
// Lifetime of items: the shown lists hold plain pointers into the store. An
// item that leaves the store (removed, replaced by adding its path again,
// cleared) is kept aside and freed only once no snapshot of a list that holds
// it is left (TListHold), so a list never points to a freed item, whichever
// thread changed the store.

#include "engine/config/exclusionfilter.h"
#include "engine/config/sorttypes.h"
#include "engine/events/actionhandler.h"
#include "engine/sources/fileparameters.h"
#include "engine/sources/folderwalk.h"
#include "engine/sources/gathering.h"
#include "engine/sources/sourceinfo.h"
#include "runtime/fileprops/filepropertyfilter.h"
#include "runtime/system/enumnames.h"
#include "runtime/system/parallel.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace pyrax {

class TFileInfoReader;
class TFileParameterChecker;
class TInvalidFiles;
class TMessenger;

struct TCountInfo {
    // Shown files whose preview has changed lines.
    int ChangesCount = 0;
    // Files in the store.
    int FileCount = 0;
};

// What adding files takes from the options and settings; taken on the main
// thread when a run starts, so the adding thread never reads objects that the
// user may change meanwhile.
struct TAddSettings {
    // Whether a booked folder adds the files of its sub-folders at every depth;
    // without, it adds the files directly in it.
    bool IncludeSubFolders = true;
    TExclusionFilter Exclusions;
    // The code page of ASCII files.
    std::uint32_t DefaultCodePage = 65001;
    // Whether the code page and mark are detected while adding (a read of
    // each file). Without, they keep TFileInfo's defaults and whoever reads
    // the file later detects them from its bytes (DetectEncodingOfBytes).
    bool DetectCodePage = true;
    // The order of the lists shown while files are added.
    TSortingSettings Sorting;

    // From the program-wide settings and options; defaults for what does not exist.
    static TAddSettings Current();
};

// Keeps the items of one snapshot of the store alive: an item that leaves
// the store after a snapshot was taken is freed only once no hold of that
// snapshot (or of an earlier one) is left. Any thread may let go of a hold.
using TListHold = std::shared_ptr<const void>;

// One of the file list model's lists as a window shows it: its items (a
// shared copy of the list) and the hold that keeps them alive while shown.
struct TListSnapshot {
    TSourceInfoList Items;
    TListHold Hold;
};

// Both lists of the file list model, built from the items stored at one
// moment (the work of UpdateList, done on any thread).
struct TListBuild {
    // The items that pass the filters, in the sort order.
    TSourceInfoList Shown;
    // The others, by full path.
    TSourceInfoList Filtered;
    TListHold Hold;
    // Stopped early: the lists are not complete.
    bool Canceled = false;
};

class TSourceInfoRoot {
public:
    TSourceInfoRoot();
    ~TSourceInfoRoot();
    TSourceInfoRoot(const TSourceInfoRoot&) = delete;
    TSourceInfoRoot& operator=(const TSourceInfoRoot&) = delete;

    // The program-wide store; null before CreateFileListModel and after FreeFileListModel.
    static TSourceInfoRoot* Instance();

    // The key of `path` (SourceKeyOf).
    static QString KeyOf(const QString& path);

    // Adds the file `path` with the current options (see the overload).
    bool AddFile(const QString& path);
    // Removes the entry of `path` (if any); then, when IsAcceptedPath accepts
    // a regular file, reads its information with `reader` and stores a new
    // item. A file whose information cannot be read is not stored. True when
    // an item was stored. Thread-safe.
    bool AddFile(const QString& path, const TAddSettings& settings, TFileInfoReader& reader);
    // Stores a new item for the regular file `fullPath` (absolute and cleaned)
    // without the exclusion test: what the folder walk uses after its own test.
    bool AddAcceptedFile(const QString& fullPath, const TAddSettings& settings, TFileInfoReader& reader);
    // A new item for the regular file `fullPath` with its information read;
    // null when the information cannot be read. Touches no store.
    // With `status` (read by a folder walk) only the code page is read, when
    // the settings ask for it.
    static std::unique_ptr<TSourceInfo> ReadNewItem(const QString& fullPath, const TAddSettings& settings,
                                                    TFileInfoReader& reader, const TFileStatus* status = nullptr);
    // A new item for a file the gathering took, with what the gathering
    // learned of it (its identity above all); null (and the reader names
    // it) when the file vanished before its code page was read.
    static std::unique_ptr<TSourceInfo> ReadNewItem(const TGatheredFile& file, const TAddSettings& settings,
                                                    TFileInfoReader& reader);
    // ReadNewItem costs a few system calls and a read of the file's head: a
    // thread pays off for this many items (TParallelOptions::MinItemsPerThread).
    static constexpr qsizetype kReadItemsPerThread = 16;
    // Items that one thread reads at a time (neighbours' texts share cache
    // lines); texts that all items share are copied once per such run.
    static constexpr qsizetype kReadItemsPerTake = kGatheredFilesPerTake;
    // Stores `items` (null entries skipped) under their full paths, each
    // replacing an entry of the same key, under one hold of the lock; empties
    // `items`. Thread-safe.
    void StoreItems(std::vector<std::unique_ptr<TSourceInfo>>& items);
    // Removes the entry of `path`; true when there was one. Thread-safe.
    bool Remove(const QString& path);
    // Removes every entry; both counts 0. Thread-safe.
    void Clear();

    // Both counts. They are read without the store's lock: the window asks
    // for them on its timer while an adding thread holds the lock to store a
    // long batch.
    TCountInfo CountInfo() const;
    // The number of stored entries.
    int FileCount() const;
    // Sets the number of shown files with changed lines.
    void SetChangesCount(int count);
    // The stored item of `path` (by KeyOf), or null.
    TSourceInfo* Find(const QString& path) const;

    // Whether `path` may enter the store: an existing folder that the folder
    // masks accept (it and every folder above it), or an existing regular file
    // (or a link to one) that the file masks accept and whose folder the
    // folder masks accept in that way. False on anything else.
    static bool IsAcceptedPath(const QString& path, const TExclusionFilter& exclusions);
    // Whether a stored item is shown: its path passes the exclusion test of
    // IsAcceptedPath (without touching the disk) and, when the profile filter
    // is enabled, the profile filter accepts the item.
    bool IsValidSource(const TSourceInfo& item, const TExclusionFilter& exclusions) const;

    // Sets the profile's file filter (a copy is kept) and whether it applies.
    void SetProfileFilter(const fileprops::TFilterItemList& filter, bool enabled);
    // How many stored items failed a filter at the last FillList.
    int ExcludedCount() const { return FExcludedCount.load(); }
    // How many staging files of dead runs the folder walks removed so far.
    int LeftoversRemoved() const { return FLeftoversRemoved.load(); }
    void AddLeftoversRemoved(int count) { FLeftoversRemoved += count; }
    // The count of removed leftovers not yet reported, which starts again at
    // zero, so each removal is told once.
    int TakeLeftoversRemoved() { return FLeftoversRemoved.exchange(0); }

    // Fills `sources` with the items that pass the filters and `filtered`
    // with the others, each by full path (ordinal); sets each item's Valid
    // flag and ExcludedCount (BuildLists with the shown list by path).
    void FillList(TSourceInfoList& sources, TSourceInfoList& filtered, const TExclusionFilter& exclusions);
    // Fills `list` with every stored item.
    void FillListWithoutUsingFilter(TSourceInfoList& list) const;
    // Fills `list` with every stored item and returns the hold that keeps
    // them alive.
    TListHold SnapshotItems(TSourceInfoList& list);
    // Builds both lists from the items stored now: tests every item against
    // the filters (setting its Valid flag), sorts the shown ones by
    // `sorting` and the others by full path, on all cores. The orders made
    // are kept while the store holds the same items: the next build (a
    // filter criterion's letter, a header click on the sorted column) only
    // picks the items that pass from them, and by a kind whose values
    // follow from the path sorts nothing. Touches neither the messenger nor
    // ExcludedCount. Stops early (Canceled) once `canceled` (may be empty)
    // says so. Any thread; other threads may store items meanwhile (the
    // lists hold the items stored at one moment).
    TListBuild BuildLists(const TExclusionFilter& exclusions, const TSortingSettings& sorting,
                          const std::function<bool()>& canceled = {});
    void SetExcludedCount(int count) { FExcludedCount.store(count); }
    // Makes the order by full path and the ranks among the paths of the
    // items stored now, unless kept already, on a thread of its own: the
    // first build that filters items out or sorts by a size or a date then
    // only picks (a build that needs them meanwhile waits for them instead
    // of making them again). Nothing for a short list, or while an earlier
    // preparation runs. Main thread.
    void PreparePathOrders();

    // Frees the items that left the store before the earliest snapshot
    // still held (see TListHold), on a thread of its own; nothing while
    // HoldRetired holds them. Main thread.
    void FreeRetired();
    // While held, items that leave the store are kept when the lists are
    // rebuilt: a window that shows items by pointer beside the file list (the
    // tasks window's output list) may still read them. Each hold is released
    // once; the items go at the next rebuild after the last release.
    void HoldRetired();
    void ReleaseRetired();
    // The number of items that left the store and are not yet freed.
    int RetiredCount() const;

private:
    void RetireLocked(const QString& key);
    // The profile filter when it applies, else null.
    std::shared_ptr<const fileprops::TFilterItemList> ProfileFilterInForce() const;
    // Tests every item of `all` against the filters, setting its Valid flag
    // and its place in `valid` (1: passes); the number that pass.
    qsizetype TestFilters(const TSourceInfoList& all, const TExclusionFilter& exclusions,
                          std::vector<std::uint8_t>& valid) const;
    // BuildLists; the shown list by full path when `sorting` is null.
    TListBuild BuildListsBy(const TExclusionFilter& exclusions, const TSortingSettings* sorting,
                            const std::function<bool()>& canceled);
    // A hold of a new snapshot and the generation of the items stored now.
    TListHold HoldSnapshot(std::uint64_t& generation);
    // Every stored item and the generation they are of.
    void FillListWithoutUsingFilter(TSourceInfoList& list, std::uint64_t& generation) const;
    // IsValidSource with the item's full path and the filter in force given.
    static bool IsValidSource(const TSourceInfo& item, const QString& fullPath, const TExclusionFilter& exclusions,
                              const fileprops::TFilterItemList* filter);

    // The entries are spread over shards by a hash of their key, so that a
    // long list is stored by several threads side by side, each filling its
    // own shards, while the caller holds the lock.
    static constexpr std::size_t kShards = 16;
    using TShard = QHash<QString, TSourceInfo*>;
    static std::size_t ShardOf(const QString& key);

    // An item that left the store, and the last snapshot it is in.
    struct TRetired {
        std::uint64_t Snapshot = 0;
        std::unique_ptr<TSourceInfo> Item;
    };
    // The snapshots held now (shared with the holds, which may outlive the store).
    struct THeldSnapshots;

    mutable QMutex FLock;              // guards FDict, FRetired, FSnapshot and changes of FFileCount
    std::array<TShard, kShards> FDict; // owns its values
    std::vector<TRetired> FRetired;
    int FRetiredHolds = 0;
    // The number of the last snapshot taken.
    std::uint64_t FSnapshot = 0;
    // Raised whenever an item enters or leaves the store: two snapshots of
    // one generation hold the same items.
    std::uint64_t FGeneration = 0;
    // The stored items of one generation with the orders made of them.
    struct TStoreOrders;
    // The orders of `generation` as kept, or a new record of the items stored now.
    std::shared_ptr<const TStoreOrders> OrdersOf(std::uint64_t generation) const;
    // Keeps `orders` unless orders of a later generation are kept.
    void KeepOrders(std::shared_ptr<const TStoreOrders> orders);
    // The orders of `generation` once PreparePathOrders has made them for
    // it (waiting for a preparation of that generation that runs); null
    // when none was started for it.
    std::shared_ptr<const TStoreOrders> PreparedOrdersOf(std::uint64_t generation);
    mutable QMutex FOrdersLock; // guards FOrders, FPrepared and FPreparedGeneration
    std::shared_ptr<const TStoreOrders> FOrders;
    // The preparation of the path orders started last, and the generation it is of.
    std::unique_ptr<TBackgroundWork> FPreparing;
    std::shared_future<void> FPrepared;
    std::uint64_t FPreparedGeneration = 0;
    std::shared_ptr<THeldSnapshots> FHeld;
    // Frees what FreeRetired handed it.
    std::unique_ptr<TBackgroundWork> FFreeing;
    std::atomic<int> FFileCount{ 0 };
    std::atomic<int> FChangesCount{ 0 };

    mutable QMutex FFilterLock;
    std::shared_ptr<const fileprops::TFilterItemList> FProfileFilter;
    bool FProfileFilterEnabled = false;
    std::atomic<int> FExcludedCount{ 0 };
    std::atomic<int> FLeftoversRemoved{ 0 };
};

// Every item of `root` (FillListWithoutUsingFilter), as the file check asks
// for them when it starts; `root` must outlive the answer.
TStoredItems StoredItemsOf(const TSourceInfoRoot& root);

class TSources : public IReadStateInfo, public ISelectedFile {
public:
    // Registers with `handler`; `root` and `messenger` must outlive it.
    TSources(TSourceInfoRoot& root, TActionHandler& handler, TMessenger& messenger);
    ~TSources() override;
    TSources(const TSources&) = delete;
    TSources& operator=(const TSources&) = delete;

    // The program-wide file list; null before CreateFileListModel and after FreeFileListModel.
    static TSources* Instance();

    // The shown list: stored items that pass the filters, in the user's sort order.
    const TSourceInfoList& List() const { return FSourceList; }
    // The filtered list: stored items that fail a filter, by full path.
    const TSourceInfoList& FilteredList() const { return FFilteredList; }
    // Both lists with the hold that keeps their items alive, for a window
    // that shows them until it takes the next ones.
    TListSnapshot ShownSnapshot() const { return { FSourceList, FHold }; }
    TListSnapshot FilteredSnapshot() const { return { FFilteredList, FHold }; }

    // The shown item at `index`; false (and null) outside the list.
    bool GetItemInfo(int index, TSourceInfo*& item) const;
    // The first shown item whose full path equals SelPath exactly; false (and
    // null) when SelPath is empty or no item has it.
    bool GetSelectedItemInfo(TSourceInfo*& item) const;
    // Both counts of the store.
    TCountInfo GetCountInfo() const;

    // The full path of the selected (displayed) file; empty when none.
    const QString& SelPath() const override { return FSelPath; }
    void SetSelPath(const QString& path) override { FSelPath = path; }

    // Refills both lists from the store with the current options' exclusions,
    // sorts the shown list by the settings' sort order, frees the items that
    // left the store and sends MSG_SOURCE_LIST_REBUILT (ApplyLists of a
    // BuildLists, on the calling thread).
    void RebuildLists();
    // What RebuildLists rebuilds with: the options' exclusions and the
    // settings' sort order now.
    static TExclusionFilter CurrentExclusions();
    static TSortingSettings CurrentSorting();
    // Makes `build` (complete) the lists: sets ExcludedCount, sends
    // MSG_SOURCE_LIST_FILLED, frees the items that left the store and no
    // snapshot holds any more, and sends MSG_SOURCE_LIST_REBUILT. Main thread.
    void ApplyLists(TListBuild build);
    // Sets ChangesCount to the shown items changed (flag or changed lines).
    void CountChangedFiles();

    // Runs UpdateDisplayStates when the scheduler hands it out.
    void OnStateChanged() override;

    // While files are added, the shown list of what is added so far (built
    // by the adding thread): a window shows its rows as they come, before
    // the file check and UpdateList make the list. Any thread.
    void SetProvisional(TListBuild build);
    // The provisional shown list when it is newer than `serial` (which then
    // takes its number); nothing otherwise. Main thread.
    std::optional<TListSnapshot> TakeProvisional(int& serial) const;
    // Drops the provisional list (a rebuilt or a new adding run takes its place).
    void ClearProvisional();

private:
    TSourceInfoRoot& FRoot;
    TActionHandler& FHandler;
    TMessenger& FMessenger;
    TSourceInfoList FSourceList;
    TSourceInfoList FFilteredList;
    TListHold FHold;
    QString FSelPath;
    mutable QMutex FProvisionalLock;
    TListSnapshot FProvisional;
    int FProvisionalSerial = 0;
    // The answer GetSelectedItemInfo found last, until the lists change.
    mutable QString FFoundPath;
    mutable TSourceInfo* FFound = nullptr;
};

// The adding thread of one run: adds the run's folders (with their
// sub-folders when the settings say so) and files to the store, then marks
// AddItems executed (canceled when the cancel flag is up) and, unless AddItems
// was planned again meanwhile, posts MSG_ADDING_FILES_FINISHED.
class TUpdater : public QThread {
public:
    // Called in the adding thread with the full path of each file found,
    // before it is read.
    using TFileFoundHook = std::function<void(const QString& fullPath)>;
    // Called in the adding thread with the lists of what is stored so far,
    // now and then while the files are read.
    using TProvisionalSink = std::function<void(TListBuild build)>;

    // Does not start the thread (TPlanner starts it); the references must outlive it.
    // `files` may name files that another walk met (TBookedSource::WalkRoot).
    TUpdater(TSourceInfoRoot& root, TActionStates& states, TMessenger& messenger, TFileInfoReader& reader,
             QStringList folders, QList<TBookedSource> files, TAddSettings settings, TFileFoundHook hook);

    // The shared cancel flag of the action states.
    bool IsCanceled() const;

    // Hands lists of the items stored so far to `sink` while the files are
    // read: soon after the first ones, then at growing spacings (a list of
    // all items is built each time). Before start.
    void SetProvisionalSink(TProvisionalSink sink) { FProvisional = std::move(sink); }

protected:
    void run() override;

private:
    // Gathers the run's folders (with their sub-folders when the settings
    // say so) and files by the one gathering's rules (GatherSources), stores
    // what it took and hands what it left out to the reader's list.
    void AddBookedItems();

    TSourceInfoRoot& FRoot;
    TActionStates& FStates;
    TMessenger& FMessenger;
    TFileInfoReader& FReader;
    QStringList FFolders;
    QList<TBookedSource> FFiles;
    TAddSettings FSettings;
    TFileFoundHook FHook;
    TProvisionalSink FProvisional;
};

class TPlanner : public IReadStateInfo {
public:
    // Registers with `handler`; the references must outlive it. `reader` is
    // the shared reader whose failures the adding thread collects.
    TPlanner(TSourceInfoRoot& root, TSources& sources, TInvalidFiles& invalidFiles, TActionHandler& handler,
             TMessenger& messenger, TFileInfoReader& reader);
    // Unregisters and waits for a running thread (cancel it first).
    ~TPlanner() override;
    TPlanner(const TPlanner&) = delete;
    TPlanner& operator=(const TPlanner&) = delete;

    // The program-wide planner; null before CreateFileListModel and after FreeFileListModel.
    static TPlanner* Instance();

    // Books files and folders to add and plans AddItems.
    void BookAddItems(const QStringList& names);
    // Books files (and folders) to add, some of them met by another walk
    // (the search in a folder), and plans AddItems.
    void BookAddItems(const QList<TBookedSource>& sources);
    // Books paths to remove and plans DelItems.
    void BookRemoveItems(const QStringList& names);
    // Plans ClearList.
    void BookClear();

    // The folders and files of the adding run in progress.
    QStringList CurrentFoldersToAdd() const;
    QStringList CurrentFilesToAdd() const;
    // The paths booked for removal (the file check adds to them).
    TLockedStringList& ItemsToDel() { return FItemsToDel; }
    // The names booked for adding and not yet handed to a run.
    QStringList NewItems() const;

    // Carries out the planner's states when the scheduler hands them out.
    void OnStateChanged() override;

    // Waits for the adding, checking or list-building thread to end (no
    // thread: at once); true when none runs any more.
    bool WaitForThreads(unsigned long msecs = ULONG_MAX);

    // Sets the hook given to later adding threads (tests; progress).
    void SetFileFoundHook(TUpdater::TFileFoundHook hook) { FFileFoundHook = std::move(hook); }

private:
    void StartAdding();
    void StartChecking();
    // UpdateList: the lists are built on a thread of their own and made the
    // lists on the main thread (FinishRebuild), which marks the state. A
    // pass that UpdateList was planned again during stops early and is
    // never taken over (canceled: the next pass follows at once).
    void StartRebuild();
    void FinishRebuild(TListBuild build);
    void FreeFinishedThreads();

    TSourceInfoRoot& FRoot;
    TSources& FSources;
    TInvalidFiles& FInvalidFiles;
    TActionHandler& FHandler;
    TActionStates& FStates;
    TMessenger& FMessenger;
    TFileInfoReader& FReader;

    mutable QMutex FNewItemsLock; // guards FNewItems and the current lists
    QList<TBookedSource> FNewItems;
    // The files of the current run with the walks that met them.
    QList<TBookedSource> FCurrentFileSources;
    QStringList FCurrentFoldersToAdd;
    QStringList FCurrentFilesToAdd;
    TLockedStringList FItemsToDel;

    std::unique_ptr<TUpdater> FUpdater;
    std::unique_ptr<TFileParameterChecker> FChecker;
    std::unique_ptr<TBackgroundWork> FRebuild;
    std::atomic<bool> FRebuildDone{ true };
    // Receives what the threads post to the main thread.
    std::unique_ptr<QObject> FContext;
    TUpdater::TFileFoundHook FFileFoundHook;
};

// Creates the program-wide store, file list, invalid-files list and planner
// (on the main thread, after the scheduler and the messenger exist).
void CreateFileListModel();
// Frees them in reverse order, after canceling and waiting for their threads.
void FreeFileListModel();

} // namespace pyrax
