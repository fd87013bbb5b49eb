#pragma once
// Restoring files from the backup archives (format: engine/output/backup.h).
//
// Hardening: an archive is untrusted input. The entry names are never used as
// paths; a file is restored only to the path that its entry comment decodes
// to, and only when that path is written one way only (IsSafeRestorePath), so
// the path the user sees in the restore list is exactly the one written.
// Entries whose Unix type says they are not regular files (links, devices)
// are not restored. The permission bits restored are the nine rwx bits;
// set-user-id, set-group-id and sticky bits from an archive are dropped. An
// archive or entry that is damaged is named as such (engine/restore/
// restorearchive.h), and a damaged entry is never written.
//
// Safety: restoring follows the rules of writing a run's files, and a restore
// can be undone (engine/restore/restorerun.h): the target's folder is opened
// one part at a time from "/" without following a link (missing folders are
// made); a path that leads through a link, or whose file is a link or no
// regular file, is left out and reported, so nothing is ever written through
// a link planted there. A file that already holds the backup's bytes and
// permission bits is left alone. The others are written to staged files
// (runtime/files/stagedfile.h) with the backup's permission bits (also over
// a read-only file) and the current file's owner and group (a file that
// cannot keep them is not restored); the current bytes of the files to be
// replaced go into an archive of their own in the backup folder, closed and
// synced, before any file is replaced (when that fails, none is); then each
// staged file is put in place only when the current file is still as it was
// read (an edit made meanwhile is kept and reported), and the folders are
// synced. A failure at any step removes the temporary file and leaves the
// target as it was; a crashed restore's temporary files are removed by the
// next run that touches the folder (the unfinished archive by the next one
// that writes into the backup folder).

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pyrax {

class TRestoreArchive;

enum class TRestoreState : std::uint8_t { rstReady, rstRestoring, rstRestored, rstFailed };

enum class TRestoreResult : std::uint8_t { rsrNoChanges, rsrSuccess, rsrFailed, rsrCancelled };

// True when `path` may be restored to: absolute, not naming a folder (no
// trailing "/"), written one way only (no empty, "." or ".." part), without
// control characters, and a name the file system gives back unchanged.
// Whether its folders are real folders is asked when it is restored.
bool IsSafeRestorePath(const QString& path);

// One backup archive.
class TBackupInfo {
public:
    explicit TBackupInfo(const QString& fullPath) : FFullPath(fullPath) {}
    // The archive's full path.
    const QString& FullPath() const { return FFullPath; }
    // The date and time of the archive's name as the file list shows dates
    // (short date, time with seconds: two runs of one minute read apart).
    QString GetReadableDT() const;

private:
    QString FFullPath;
};

// One file of a backup archive. Its state and error text may be read on one
// thread (a window showing the list) while a restore on another sets them.
class TRestoreInfo {
public:
    explicit TRestoreInfo(const QString& fullPath) : FFullPath(fullPath) {}
    // The original's full path, from the entry comment.
    const QString& FullPath() const { return FFullPath; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked) { FChecked = checked; }
    TRestoreState State() const { return FState.load(); }
    void SetState(TRestoreState state) { FState.store(state); }
    // Why the last restore of this file failed (system or archive text); empty otherwise.
    QString ErrorText() const;
    void SetErrorText(const QString& text);
    // What the last restore of this file tells besides its success (that the
    // file's other names keep their text); empty otherwise.
    QString Note() const;
    void SetNote(const QString& note);
    // The state's translated text; a restored file's note follows it.
    QString GetStateAsString() const;
    // The folder part of the full path, with its trailing "/".
    QString GetPath() const;
    // The file-name part of the full path.
    QString GetFileName() const;

private:
    QString FFullPath;
    bool FChecked = true;
    std::atomic<TRestoreState> FState = TRestoreState::rstReady;
    mutable std::mutex FErrorLock;
    QString FErrorText; // under FErrorLock
    QString FNote;      // under FErrorLock
};

// What listing one backup found (TRestorer::ListBackup): its archive opened,
// its entries, and its files sorted; or why it cannot be read. Made on any
// thread, it is handed whole to the restorer that shows it.
struct TBackupListing {
    TBackupListing();
    ~TBackupListing();
    TBackupListing(TBackupListing&&) noexcept;
    TBackupListing& operator=(TBackupListing&&) noexcept;

    // The archive listed.
    QString Path;
    std::unique_ptr<TRestoreArchive> Archive;
    QHash<QString, std::uint64_t> Entries;
    std::vector<std::unique_ptr<TRestoreInfo>> Files;
    // Why the archive could not be read (naming it); empty otherwise.
    QString Error;
    // The listing was stopped before its end: it holds nothing.
    bool Dropped = false;
};

// Lists the backups of a folder, the files of one of them, and restores chosen files.
class TRestorer {
public:
    // `backupFolder` is the backup folder of the options.
    explicit TRestorer(const QString& backupFolder);
    ~TRestorer();
    TRestorer(const TRestorer&) = delete;
    TRestorer& operator=(const TRestorer&) = delete;

    // Changes the folder the backups are read from (when the options change).
    void SetBackupFolder(const QString& backupFolder) { FBackupFolder = backupFolder; }

    // Empties both lists; no backup is chosen.
    void Reset();

    // Fills the backup list with the archives of the backup folder, newest first.
    void ReadAvailableBackups();
    // Reads the backup list again (a restore added its own archive) and
    // keeps the chosen backup, under its new index, with its restore list.
    void ReadAvailableBackupsKeepingChoice();

    // Chooses backup `index` (also when out of range) and gives it; nullptr
    // when out of range.
    const TBackupInfo* GetBackupInfo(int index);
    // Backup `index` without choosing it (may be read while a restore runs);
    // nullptr when out of range.
    const TBackupInfo* BackupInfoAt(int index) const;
    // The file `index` of the restore list; nullptr when out of range.
    TRestoreInfo* GetRestoreInfo(int index);

    // Chooses backup `backupIndex` and fills the restore list with the paths of
    // its entry comments, sorted and without repeats; entries whose comment is
    // no safe path are left out. An archive that cannot be read leaves the
    // list empty and sets LastError().
    void ReadContainedFiles(int backupIndex);
    // The same in two steps, so the archive can be read on another thread:
    // ChooseBackup chooses backup `backupIndex` with an empty restore list;
    // ListBackup reads the archive at `path` without touching any restorer
    // (a large one takes a good part of a second) and stops early, holding
    // nothing, once `drop` is set; TakeListing fills the restore list with
    // `listing` when it is of the chosen backup, and is false otherwise.
    void ChooseBackup(int backupIndex);
    static TBackupListing ListBackup(const QString& path, const std::atomic<bool>* drop = nullptr);
    bool TakeListing(TBackupListing listing);

    // Restores the checked files of the restore list from the chosen backup
    // (see the notes at the top). rsrNoChanges when nothing was restored;
    // rsrFailed when a file failed, or the archive cannot be read (then
    // every checked file is marked failed and nothing is changed; also with
    // an empty restore list, where the archive could not be listed);
    // rsrCancelled when Cancel() stopped it and nothing failed. A file that
    // holds the backup's bytes already counts as restored. ResultNote() then
    // tells what the result alone does not.
    TRestoreResult RestoreFileList();

    // Asks a running RestoreFileList() to stop before its next file; may be
    // called from any thread or from the callbacks (a request made before the
    // run starts is cleared by it: a caller on another thread repeats it from
    // OnRestoringStarted).
    void Cancel() { FCancel = true; }

    // Moves backup `backupIndex` into the trash and reads the backups again;
    // true on success.
    bool DeleteBackup(int backupIndex);

    // The result's translated text.
    static QString GetRestoreResultAsString(TRestoreResult result);

    int FileCount() const { return static_cast<int>(FRestoreList.size()); }
    int BackupCount() const { return static_cast<int>(FBackupList.size()); }
    int BackupIndex() const { return FBackupIndex; }
    bool Restoring() const { return FRestoring.load(); }
    // Why the chosen archive could not be read (naming it, and saying when
    // it is damaged); empty otherwise.
    const QString& LastError() const { return FLastError; }
    // What the last RestoreFileList() tells besides its result: the damaged
    // archive or entries it met, or why the current files could not be
    // backed up; empty otherwise.
    const QString& ResultNote() const { return FResultNote; }
    // The archive the last RestoreFileList() backed the replaced files up
    // into; empty when it replaced none.
    const QString& UndoArchive() const { return FUndoArchive; }

    // Called when restoring starts, with the percent of the checked files
    // prepared (truncated: after each one for a few files, else every 50 ms),
    // and when it ends; on the thread that restores.
    std::function<void()> OnRestoringStarted;
    std::function<void(int percent)> OnRestoreProgress;
    std::function<void()> OnRestoringFinished;

private:
    QString FBackupFolder;
    std::vector<std::unique_ptr<TRestoreInfo>> FRestoreList;
    std::vector<std::unique_ptr<TBackupInfo>> FBackupList;
    int FBackupIndex = -1;
    std::atomic<bool> FRestoring = false;
    std::atomic<bool> FCancel = false;
    QString FLastError;
    QString FResultNote;
    QString FUndoArchive;
    // The chosen backup's archive as it was listed, with its entries: a
    // restore from it reads it on while it is unchanged.
    std::unique_ptr<TRestoreArchive> FArchive;
    QHash<QString, std::uint64_t> FEntries;
};

// Registers the unit's German texts with the translation manager (once).
void RegisterRestoreTexts();

} // namespace pyrax
