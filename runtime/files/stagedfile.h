#pragma once
// Replacing files in two steps, so that a whole run can be prepared before any
// file is touched: Stage() writes the new content to a hidden temporary file in
// the target's folder, syncs it and gives it the original's permission bits;
// Commit() later renames it over the target (or beside nothing, for a new
// file). Between the two the caller can back up the originals. Discard() (and
// the destructor) remove a temporary file that was not committed, so a
// canceled or failed run leaves nothing behind and touches no original.
//
// A symbolic link stays a link: the file it finally points to is replaced. The
// folder is synced after the rename, by Commit() or, for many files in one
// folder, once by the caller through SyncFolder().

#include "runtime/system/result.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>

struct stat;

namespace pyrax {

class TFileSystemSyncs;

// What identifies a file's state at one moment: which file it is (device and
// inode), its size and its last write time to the nanosecond. Links are followed.
struct TFileSnapshot {
    bool Exists = false;
    bool Regular = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    qint64 Size = 0;
    qint64 ModifiedNs = 0;
    std::uint32_t Mode = 0; // permission bits (07777)
    std::uint32_t Owner = 0;
    std::uint32_t Group = 0;

    // True when both describe the same file with the same size and write time
    // (permissions and owner are not compared).
    bool SameContentState(const TFileSnapshot& other) const;
};

// The state of `path` now; Exists is false when it cannot be found.
TFileSnapshot TakeFileSnapshot(const QString& path);

// The state a status read by stat()/fstat() describes (Exists is true).
TFileSnapshot FileSnapshotOf(const struct ::stat& status);

// The state of the file `name` in the open folder `folderFd` (AT_FDCWD: the
// current folder) now, as TakeFileSnapshot() gives it.
TFileSnapshot TakeFileSnapshotAt(int folderFd, const char* name);

// A folder held open while several of its staged files are committed
// (TStagedFile::CommitIn): its path is walked once, not once per file.
class TOpenFolder {
public:
    explicit TOpenFolder(const QString& folder);
    ~TOpenFolder();
    TOpenFolder(const TOpenFolder&) = delete;
    TOpenFolder& operator=(const TOpenFolder&) = delete;

    // False when the folder could not be opened.
    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    QString Path() const { return FPath; }

private:
    QString FPath;
    int FFd = -1;
};


// True when `name` (a file name without folder) has the form Stage() gives
// its temporary files; folder walks leave such files out. The name carries
// its run's owner (system marker, process id and start time) where the
// system can tell them, so that a later run can recognize a dead run's files.
bool IsStagingFileName(QStringView name);

// Removes the file `name` in the open folder `folderFd` when it is a staging
// file that a run of this user on this system left when it died (its process
// no longer exists, or its id now belongs to a later process); returns
// whether it was removed. Nothing else is removed: not another user's file,
// not a running process's, not one whose owner cannot be told (another
// machine or boot, a name without owner), not a link or anything but a
// regular file.
bool RemoveStagingLeftover(int folderFd, const char* name);

// The owner part of this process's staging names ("<system>-<pid>-<start>"),
// empty when the system cannot tell who this process is.
QString StagingOwnerOfThisProcess();

// Why a Stage() or Commit() failed.
enum class TStageFailure : std::uint8_t {
    sfNone,
    sfError,     // the system refused (folder missing or not writable, disk full, ...)
    sfVanished,  // Commit: the file to replace is gone
    sfChanged,   // Commit: the file to replace is not the one that was read
    sfExists,    // Commit without replacing: the target exists
};

class TStagedFile {
public:
    enum class TCommitMode : std::uint8_t {
        cmReplace,       // replace the target (or create it)
        cmReplaceSame,   // replace the target only when it is still as expected
        cmNoReplace,     // create the target; fail when it exists
    };

    TStagedFile() = default;
    // Removes a temporary file that was not committed.
    ~TStagedFile();
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;

    // Writes `bytes` to a new temporary file in the folder of `target` (of the
    // file a link at `target` points to), syncs it and gives it the permission
    // bits of `like` (and its owner and group where the system allows), or the
    // usual bits of a new file when `like` does not exist. An existing target
    // that has no write permission bit, or that the user may not write, is
    // refused. On a failure (sfError, with the system's reason) no temporary
    // file is left. With `syncs`, which takes the folder's file system, the
    // file is not synced here: the caller syncs the file systems (SyncAll)
    // before it commits, and then commits only what they synced.
    TResult<void, TStageFailure> Stage(const QString& target, QByteArrayView bytes, const TFileSnapshot& like,
                                       TFileSystemSyncs* syncs = nullptr);

    // Renames the temporary file over the target. cmReplaceSame fails with
    // sfVanished or sfChanged unless the target is still as `expected`
    // describes. With `syncFolder` the folder is synced afterwards (a failing
    // sync is reported, but the file is then already replaced). On any failure
    // before the rename the target is untouched and the temporary file removed.
    TResult<void, TStageFailure> Commit(TCommitMode mode, const TFileSnapshot& expected = {}, bool syncFolder = true);

    // Commit() without the folder sync, finding both files through `folder`
    // when it is this file's open Folder() (else through their paths).
    TResult<void, TStageFailure> CommitIn(const TOpenFolder& folder, TCommitMode mode,
                                          const TFileSnapshot& expected = {});

    // Removes the temporary file (nothing when there is none or it was committed).
    void Discard();

    bool IsStaged() const { return !FTempPath.isEmpty(); }
    // True once the rename of Commit() succeeded (also when the folder sync then failed).
    bool Committed() const { return FCommitted; }
    // The file that is replaced (a link's target resolved); set by Stage().
    QString RealTarget() const { return FRealTarget; }
    // The temporary file while staged; empty otherwise.
    QString TempPath() const { return FTempPath; }
    // The folder of RealTarget().
    QString Folder() const;
    // The number of bytes staged.
    qint64 Size() const { return FSize; }
    // True when the staged file was left to the caller's file-system sync.
    bool SyncedLater() const { return FSyncedLater; }
    // The staged file's last write time (nanoseconds since 1970, as
    // TFileSnapshot::ModifiedNs), read after its last write. A rename keeps
    // the file, so the target has this time once committed.
    qint64 ModifiedNs() const { return FModifiedNs; }

private:
    TResult<void, TStageFailure> CommitAt(int folderFd, TCommitMode mode, const TFileSnapshot& expected);

    QString FRealTarget;
    QString FTempPath;
    qint64 FSize = 0;
    qint64 FModifiedNs = 0;
    bool FCommitted = false;
    bool FSyncedLater = false;
};

} // namespace pyrax
