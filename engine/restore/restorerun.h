#pragma once
// One restore of chosen files from one archive. It follows the rules of a
// writing run, and backs up what it replaces, so that it can be undone:
//
// 1. Preparing, file by file (on all cores for many files): the entry is read to its end (size and
//    checksum checked; a damaged entry is never written), the target's folder
//    is opened without links (engine/restore/linkfreefolders.h), the file
//    there must be a regular file or none, and its bytes are read through
//    that folder. A file whose bytes and permission bits equal the backup's
//    is neither backed up nor rewritten. Otherwise the backup's bytes are
//    staged beside it (runtime/files/stagedfile.h) with the backup's mode,
//    the current owner and group, and the current access list and extended
//    attributes (read from the file read).
// 2. The current bytes of every file to be replaced go into an archive of
//    their own in the backup folder, as a writing run's originals do
//    (engine/output/backup.h: stored entries, the path as comment, closed,
//    synced and renamed to a unique stamp name), so the restore window lists
//    it and it can be restored in turn. Bytes not held from the reading are
//    read again only from the very file read (device and inode, no link on
//    the way). When it cannot be written, every staged file goes and nothing
//    is replaced.
// 3. The staged files are made durable (one sync per file system for many
//    files, runtime/files/filesystemsyncs.h), each replaces a file that is
//    still as it was read (an edit made meanwhile is kept and reported), and
//    each folder is synced once, with the parent of each folder the restore
//    made. A folder's handle is let go after its files are staged: the
//    commit opens it again and puts nothing in a folder that is no longer
//    the one staged in. An archive none of whose files was replaced is
//    removed again.
//
// A cancel stops the preparing; what was prepared is still backed up and
// put in place, the rest stays as it is.

#include "engine/output/backup.h"
#include "engine/restore/restore.h"
#include "engine/restore/restorearchive.h"

#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pyrax {

class TRestoreRun {
public:
    // One checked file of the restore list and its entry.
    struct TItem {
        TRestoreInfo* Info = nullptr;
        // False: the archive holds no entry for it, and it is left as it is.
        bool Found = false;
        std::uint64_t Entry = 0;
    };

    // Restores from `archive` (open), backs up into `backupFolder`, and stops
    // preparing once `cancel` is set.
    TRestoreRun(const TRestoreArchive& archive, const QString& backupFolder, const std::atomic<bool>& cancel);
    ~TRestoreRun();
    TRestoreRun(const TRestoreRun&) = delete;
    TRestoreRun& operator=(const TRestoreRun&) = delete;

    // Restores `items`, setting each one's state and error text as it goes.
    // `progress` hears the number of items prepared on the calling thread:
    // after each one for a few items, else in batches every 50 ms. Answers
    // rsrFailed when any file failed, rsrSuccess when any was restored (or
    // was as the backup has it already), else rsrNoChanges.
    TRestoreResult Run(const std::vector<TItem>& items, const std::function<void(qsizetype prepared)>& progress);

    // What the result should tell besides: the damaged entries met, or why
    // the current files could not be backed up; empty otherwise.
    const QString& Note() const { return FNote; }
    // The archive the current files went into; empty when none was kept.
    const QString& UndoArchive() const { return FUndoArchive; }

private:
    struct TWork;
    struct TShared;
    // Prepares `item`, the `place`-th of the list, offering the current
    // bytes of a file to be replaced through `offers`.
    void Prepare(TBackup::TOfferRun& offers, qsizetype place, const TItem& item, TWork& work);
    // Prepare(), with a file that does not fit into memory failed.
    void PrepareGuarded(TBackup::TOfferRun& offers, qsizetype place, const TItem& item, TWork& work);
    void PrepareAll(const std::vector<TItem>& items, const std::function<void(qsizetype)>& progress);
    // Removes the staged file of `work`.
    void DiscardStaged(TWork& work);
    // Backs up the current bytes of the staged files; false when it failed
    // (nothing is replaced then).
    bool BackUpCurrentFiles(const std::vector<TItem>& items);
    // Puts the staged files in place; `syncedAll` tells whether every file
    // system synced (else each file is asked).
    void CommitAll(const std::vector<TItem>& items, bool syncedAll);
    void SyncFolders(const std::vector<TItem>& items);
    void NoteDamagedEntries(const std::vector<TItem>& items);

    const TRestoreArchive& FArchive;
    const QString FBackupFolder;
    const std::atomic<bool>& FCancel;
    std::unique_ptr<TShared> FShared;
    std::unique_ptr<TWork[]> FWork;
    QString FNote;
    QString FUndoArchive;
};

// For tests: called by a restore once its files are prepared and before the
// current ones are backed up (so a test can swap a name in between). None by
// default.
using TAfterPrepareHook = void (*)();
void SetAfterPrepareHook(TAfterPrepareHook hook);

// For tests: hears each folder a restore syncs once its files are in place,
// on any thread, before the sync; answering false fails that sync (EIO).
// None by default.
using TFolderSyncHook = bool (*)(const QString& folder);
void SetFolderSyncHook(TFolderSyncHook hook);

} // namespace pyrax
