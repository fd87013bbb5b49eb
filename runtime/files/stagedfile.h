#pragma once
// Replacing files in two steps, so that a whole run can be prepared before any
// file is touched: Stage() writes the new content to a hidden temporary file in
// the target's folder, syncs it and gives it the original's permission bits;
// Commit() later puts it in the target's place (or beside nothing, for a new
// file). Between the two the caller can back up the originals. Discard() (and
// the destructor) remove a temporary file that was not committed, so a
// canceled or failed run leaves nothing behind and touches no original.
//
// Both steps work through the folder opened once (TOpenFolder): the target is
// looked at, the temporary file made and the rename done relative to it, so a
// name cannot be redirected between a check and what follows it.
//
// A symbolic link stays a link: the file it finally points to is replaced. The
// folder is synced after the rename, by Commit() or, for many files in one
// folder, once by the caller through SyncFolder().
//
// A checked commit (cmReplaceSame) compares the target with the state of the
// file that was read (size, write time, status change time, permission bits,
// owner), swaps the staged file in (renameat2 RENAME_EXCHANGE), looks at the
// original once more under the temporary name, and swaps back when a write
// landed between the check and the swap: nothing written during a run is
// lost without a report. Across the swap it holds a read lease on the
// original (runtime/files/readlease.h): a file another program holds open
// for writing, or begins to open for writing meanwhile, is not replaced
// (sfInUse), as what that program writes afterwards would go into the file
// replaced.
//
// What a replaced file keeps: its permission bits, owner and group (where
// the system allows), and its extended attributes and access list
// (runtime/files/fileattributes.h); one that cannot be kept fails the
// staging (sfAttributes). A file that will get any of them is made private
// (0600) and gets them before it is given its bits; a folder's default
// access list never adds rights to it (it gets exactly the original's list,
// or none). Nothing is staged in a folder where files cannot be removed or
// renamed (its append-only or immutable flag; sfNoRemoval): the staged file
// could not be taken away again.

#include "runtime/files/leftovers.h"
#include "runtime/system/filehandles.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

struct stat;

namespace pyrax {

class TFileAttributes;
class TFileSystemSyncs;

// What identifies a file's state at one moment: which file it is (device and
// inode), its size, its last write time and its last status change time to
// the nanosecond, its permission bits and owner. Links are followed unless
// said otherwise.
struct TFileSnapshot {
    bool Exists = false;
    bool Regular = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    qint64 Size = 0;
    qint64 ModifiedNs = 0;
    // The status change time (ctime): every write, chmod and chown moves it,
    // also a write whose write time was put back afterwards.
    qint64 ChangedNs = 0;
    std::uint32_t Mode = 0; // permission bits (07777)
    std::uint32_t Owner = 0;
    std::uint32_t Group = 0;
    // How many names the file has (hard links). Not part of the state: a
    // name added or removed moves the status change time anyway.
    std::uint32_t Links = 0;
    // Set by the reader (ReadRegularFile): the name was no symbolic link
    // when the file was opened through it. Not part of the state (never
    // compared); it lets the writer do without a look of its own at the name
    // before staging (the last check before the replace looks anyway).
    bool NamedDirectly = false;

    // True when both describe the same file with the same size and write time
    // (permissions, owner and status change time are not compared).
    bool SameContentState(const TFileSnapshot& other) const;

    // True when nothing about the file differs: the same file and kind, size,
    // write time, status change time, permission bits, owner and group.
    bool SameState(const TFileSnapshot& other) const;
};

// The state of `path` now; Exists is false when it cannot be found.
TFileSnapshot TakeFileSnapshot(const QString& path);

// The state a status read by stat()/fstat() describes (Exists is true).
TFileSnapshot FileSnapshotOf(const struct ::stat& status);

// The state of the file `name` in the open folder `folderFd` (AT_FDCWD: the
// current folder) now, as TakeFileSnapshot() gives it; with `followLink`
// false, a link is described itself.
TFileSnapshot TakeFileSnapshotAt(int folderFd, const char* name, bool followLink = true);

// A folder held open while files in it are staged and committed: its path is
// walked once, and every step after that goes through the handle.
class TOpenFolder {
public:
    explicit TOpenFolder(const QString& folder);
    // Takes `adoptedFd`, a handle of the folder at `folder` opened by the
    // caller (closed with this object); a negative one stands for a folder
    // that could not be opened for the reason `error` (an errno value).
    TOpenFolder(const QString& folder, int adoptedFd, int error = 0);
    ~TOpenFolder();
    TOpenFolder(const TOpenFolder&) = delete;
    TOpenFolder& operator=(const TOpenFolder&) = delete;

    // False when the folder could not be opened.
    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    QString Path() const { return FPath; }
    // Why it could not be opened (an errno value); 0 when open.
    int Error() const { return FError; }
    // Which folder it is (device and inode, read when it was opened).
    std::uint64_t Device() const { return FDevice; }
    std::uint64_t Inode() const { return FInode; }

    // What a file made in this folder gets without being asked, where that is
    // certain: the permission bits it is created with less the process's
    // umask, the process's owner, and the group that the folder gives (its
    // own when it has the set-group-ID bit, else the process's). Certain only
    // on local file systems that keep POSIX permissions as asked and in a
    // folder without a default access list (which would replace the umask).
    // A staged file then needs no look at itself after it is written. Learned
    // on the first call (a look at the folder's file system and access list).
    struct TNewFiles {
        bool Known = false;
        std::uint32_t Umask = 0;
        std::uint32_t Owner = 0;
        std::uint32_t Group = 0;
    };
    const TNewFiles& NewFiles() const;

    // Whether the folder has a default access list, which a file made in it
    // gets as its own list. Learned on the first call; true when the system
    // cannot tell.
    bool HasDefaultAccessList() const;

    // Whether files in it cannot be removed or renamed although it may be
    // written in: its append-only or immutable flag. Learned on the first call.
    bool RefusesRemoval() const;

    // Whether its file system gives no leases (learned from a refusal, so
    // that the other files do not ask again).
    bool LeasesRefused() const { return FLeasesRefused.load(std::memory_order_relaxed); }
    void NoteLeasesRefused() const { FLeasesRefused.store(true, std::memory_order_relaxed); }

private:
    void ReadIdentity();

    QString FPath;
    int FFd = -1;
    int FError = 0;
    std::uint64_t FDevice = 0;
    std::uint64_t FInode = 0;
    std::uint32_t FMode = 0;
    std::uint32_t FGroup = 0;
    mutable std::once_flag FNewFilesLearned;
    mutable TNewFiles FNewFiles;
    mutable std::once_flag FDefaultListLearned;
    mutable bool FDefaultList = true;
    mutable std::once_flag FRemovalLearned;
    mutable bool FRefusesRemoval = false;
    mutable std::atomic<bool> FLeasesRefused{ false };
};

// How many folders a run keeps open by default: its share of the files the
// process may hold open (KeptFolderHandleShare).
int DefaultMaxOpenFolders();

// The folders one run stages files in, each opened once and shared by the
// staging and the replacing of its files, on any number of threads. At most
// `maxOpen` stay open; beyond that the one least recently used is let go (a
// user that still holds it keeps it open until done).
class TOpenFolders {
public:
    explicit TOpenFolders(int maxOpen = DefaultMaxOpenFolders());
    TOpenFolders(const TOpenFolders&) = delete;
    TOpenFolders& operator=(const TOpenFolders&) = delete;

    // The open folder `folder`; one that cannot be opened is not kept, and
    // its handle tells why (IsOpen() false, Error()).
    std::shared_ptr<const TOpenFolder> Open(const QString& folder);

private:
    // A place for a folder kept open, with when it was last asked for: the
    // count of folders opened so far (twice it, a look-up one more), written
    // by a look-up only when it differs, so look-ups on many threads in
    // their own folders do not write at all.
    struct TSlot {
        QString Path;
        std::shared_ptr<const TOpenFolder> Folder;
        std::atomic<std::uint64_t> Used{ 0 };
    };
    // How many places a search for the least recently used looks at, from
    // where the last one stopped: all of them in a small set, a sample in a
    // large one (so a tree of many folders costs no walk over all of them
    // for each new one).
    static constexpr size_t kEvictionSample = 16;
    const int FMaxOpen;
    std::shared_mutex FLock;
    QHash<QString, TSlot*> FOpen;
    std::vector<std::unique_ptr<TSlot>> FSlots;
    std::atomic<std::uint64_t> FClock{ 0 };
    size_t FHand = 0;
};

// Why a Stage() or Commit() failed.
enum class TStageFailure : std::uint8_t {
    sfNone,
    sfError,      // the system refused (folder missing or not writable, disk full, ...)
    sfVanished,   // the file to replace is gone
    sfChanged,    // the file to replace is not the one that was read, or it changed
    sfExists,     // Commit without replacing: the target exists
    sfOwner,      // StageIn: the owner and group to keep could not be given
    sfInUse,      // another program holds the file open for writing
    sfAttributes, // its extended attributes or access list could not be kept
    sfNoRemoval,  // the folder lets no file be removed or renamed (append-only, immutable)
};

// What else Stage() may use and check.
struct TStageOptions {
    // With it (it takes the folder's file system), the file is not synced
    // here: the caller syncs the file systems (SyncAll) before it commits,
    // and then commits only what they synced.
    TFileSystemSyncs* Syncs = nullptr;
    // The run's open folders; without them the folder is opened for this
    // file alone.
    TOpenFolders* Folders = nullptr;
    // True when `like` is the state of the target itself as it was read: a
    // target that is no longer that file (another file in its place, or a
    // link that was not there when it was read and leads elsewhere) is not
    // staged (sfChanged), a vanished one neither (sfVanished).
    bool LikeIsTarget = false;
    // Whether ModifiedNs() must be known: without, a file whose mode and
    // owner are certain (TOpenFolder::NewFiles) is not looked at after it
    // is written.
    bool WantWriteTime = true;
    // With LikeIsTarget: the file that was read, open read-only (the reader
    // handed it over). Stage() takes it: its attributes are read from it,
    // and it stays open for the checked commit's lease while the process's
    // share of kept handles allows (else the commit opens the file again).
    // Without it, Stage() opens the target itself where one exists.
    TFileHandle* Original = nullptr;
};

// Registers the texts of staging (once; they are registered on first use too).
void RegisterStagedFileTexts();

// Writes a staged file's content: hands each piece to `put`, which answers
// false when the system refused it (the staging then fails with the system's
// reason, and the writer should stop). Answers an empty text, or why the
// content could not be given.
using TStageContent = std::function<QString(const std::function<bool(QByteArrayView piece)>& put)>;

// How a file staged with StageIn() is to be.
struct TStagedAttributes {
    std::uint32_t Mode = 0644; // permission bits (07777)
    // The owner and group it must get, when it must get any (else the
    // process's own): a file that cannot be given them is not staged (sfOwner).
    bool KeepOwner = false;
    std::uint32_t Owner = 0;
    std::uint32_t Group = 0;
    // The extended attributes and access list it gets: those of the file it
    // replaces, read from that file (null: none). A folder's default access
    // list never adds rights to it either way.
    const TFileAttributes* Attributes = nullptr;
    // With it (it takes the folder's file system), the file is not synced
    // here: the caller syncs the file systems before it commits (see
    // TStageOptions::Syncs).
    TFileSystemSyncs* Syncs = nullptr;
};

// Why a file is not replaced when the extended attributes or access list of
// the file it replaces cannot be kept: the staging's text (sfAttributes)
// with the system's `reason`.
QString DescribeAttributesNotKept(const QString& reason);

class TStagedFile {
public:
    enum class TCommitMode : std::uint8_t {
        cmReplace,     // replace the target (or create it)
        cmReplaceSame, // replace the target only when it is still as expected
        cmNoReplace,   // create the target; fail when it exists
    };

    TStagedFile() = default;
    // Removes a temporary file that was not committed.
    ~TStagedFile();
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;

    // Writes `bytes` to a new temporary file in the folder of `target` (of the
    // file a link at `target` points to), syncs it and gives it the permission
    // bits of `like` (and its owner and group where the system allows), or the
    // usual bits of a new file when `like` does not exist, and the extended
    // attributes and access list of the existing target (sfAttributes when
    // they cannot be read or given). An existing target that has no write
    // permission bit, or that the user may not write, is refused, and so is
    // every file in a folder that lets none be removed (sfNoRemoval). On a
    // failure (sfError, with the system's reason; see TStageOptions for the
    // others) no temporary file is left.
    TResult<void, TStageFailure> Stage(const QString& target, QByteArrayView bytes, const TFileSnapshot& like,
                                       const TStageOptions& options = {});

    // Writes what `content` gives to a new temporary file in the open folder
    // `folder`, to replace the file `name` there (no link is followed), syncs
    // it and gives it `attributes`. On a failure no temporary file is left.
    TResult<void, TStageFailure> StageIn(const TOpenFolder& folder, const QString& name, const TStageContent& content,
                                         const TStagedAttributes& attributes);

    // Puts the temporary file in the target's place. cmReplaceSame fails with
    // sfVanished or sfChanged unless the target is still exactly as
    // `expected` describes (TFileSnapshot::SameState), also when a write
    // lands between that check and the replacing, and with sfInUse while
    // another program holds the target open for writing (or begins to). With `syncFolder` the
    // folder is synced afterwards (a failing sync is reported, but the file
    // is then already replaced). On any failure the target is untouched and
    // the temporary file removed.
    TResult<void, TStageFailure> Commit(TCommitMode mode, const TFileSnapshot& expected = {}, bool syncFolder = true);

    // Commit() without the folder sync, through `folder` when it is this
    // file's folder (else through a handle of its own).
    TResult<void, TStageFailure> CommitIn(const TOpenFolder& folder, TCommitMode mode,
                                          const TFileSnapshot& expected = {});

    // Whether `folder` is the open folder this file was staged in (the same
    // folder under the same path): CommitIn() and TargetSnapshotIn() look
    // names up in it. While staged.
    bool IsIn(const TOpenFolder& folder) const;

    // The state the file to replace has now (no link followed), looked up
    // through `folder` when it is this file's folder, as CommitIn() finds
    // it; through the path of RealTarget() otherwise. While staged.
    TFileSnapshot TargetSnapshotIn(const TOpenFolder& folder) const;

    // Removes the temporary file (nothing when there is none or it was committed).
    void Discard();
    // Discard(), through `folder` when it is the folder the file was staged
    // in (IsIn; also when that folder was moved since), else by its path.
    void DiscardIn(const TOpenFolder& folder);

    bool IsStaged() const { return FStaged; }
    // True once the rename of Commit() succeeded (also when the folder sync then failed).
    bool Committed() const { return FCommitted; }
    // The file that is replaced (a link's target resolved); set by Stage().
    QString RealTarget() const { return FRealTarget; }
    // The temporary file while staged; empty otherwise.
    QString TempPath() const;
    // The folder of RealTarget().
    QString Folder() const;
    // Folder() without a copy (a view of RealTarget()).
    QStringView FolderPart() const;
    // While staged: which folder the file was staged in (device and inode)
    // and the target's name there. Two staged files with equal keys replace
    // the same file; a key hashes faster than a whole path.
    struct TTargetKey {
        std::uint64_t FolderDevice = 0;
        std::uint64_t FolderInode = 0;
        QByteArray Name;
        friend bool operator==(const TTargetKey&, const TTargetKey&) = default;
        friend size_t qHash(const TTargetKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.FolderDevice, key.FolderInode, key.Name);
        }
    };
    TTargetKey TargetKey() const { return { FFolderDevice, FFolderInode, FTargetName }; }
    // The number of bytes staged.
    qint64 Size() const { return FSize; }
    // True when the staged file was left to the caller's file-system sync.
    bool SyncedLater() const { return FSyncedLater; }
    // Once committed over a file: whether that file had other names (hard
    // links) at the last check, which keep its old content.
    bool ReplacedFileHadOtherNames() const { return FOtherNames; }
    // Whether the target named was a link, followed to RealTarget().
    bool ThroughLink() const { return FThroughLink; }
    // The staged file's last write time (nanoseconds since 1970, as
    // TFileSnapshot::ModifiedNs), read after its last write. A rename keeps
    // the file, so the target has this time once committed. 0 when it was not
    // asked (TStageOptions::WantWriteTime).
    qint64 ModifiedNs() const { return FModifiedNs; }

private:
    struct TNewFile;
    void Reset(const QString& realTarget);
    TResult<void, TStageFailure> StageAt(const TOpenFolder& folder, const TNewFile& file, const TStageContent& content,
                                         TFileSystemSyncs* syncs, bool wantWriteTime = true);
    TResult<void, TStageFailure> CommitAt(const TOpenFolder& folder, TCommitMode mode, const TFileSnapshot& expected);
    TResult<void, TStageFailure> ReplaceCheckedAt(const TOpenFolder& folder, const char* from, const char* to,
                                                  const TFileSnapshot& expected);

    // After a failed swap back: brings the changed original at `from` back
    // to `to` without replacing anything (failing with `back` then), else to
    // a kept name beside it that the failure's text names.
    TFailure<TStageFailure> KeepChangedOriginalAt(int folderFd, const char* from, const char* to, int swapError,
                                                  TFailure<TStageFailure> back);
    // No longer staged, without freeing its names (see the .cpp).
    void LetGoOfTemporaryFile();
    // Keeps `original` open for the commit when the share of kept handles allows.
    void KeepOriginal(TFileHandle&& original);
    // Closes the original kept open, if any.
    void DropOriginal();

    QString FRealTarget;
    // Whether the temporary file below exists (its names may stay after).
    bool FStaged = false;
    // In the file system's encoding: the target's and the temporary file's
    // names in the folder of RealTarget() (the temporary file's whole path is
    // made from that folder only when asked for).
    QByteArray FTargetName;
    QByteArray FTempName;
    // Which folder the file was staged in (device and inode).
    std::uint64_t FFolderDevice = 0;
    std::uint64_t FFolderInode = 0;
    qint64 FSize = 0;
    qint64 FModifiedNs = 0;
    bool FCommitted = false;
    bool FSyncedLater = false;
    bool FOtherNames = false;
    bool FThroughLink = false;
    // Whether FOriginal counts against the process's share of kept handles.
    bool FOriginalCounted = false;
    // The file to replace, open read-only from its reading (or staging) on.
    TFileHandle FOriginal;
};

// For tests: called by a checked commit after its last check of the target
// and before the staged file takes its place (and before the lease that
// guards the swap is taken), with the target's path (so a test can land a
// write in between). None by default.
using TBeforeReplaceHook = void (*)(const QString& target);
void SetBeforeReplaceHook(TBeforeReplaceHook hook);

// For tests: called by a checked commit while it holds the lease on the
// target, just before the swap (so a test can begin to open the file for
// writing then). None by default.
void SetBeforeSwapHook(TBeforeReplaceHook hook);

// For tests: called by a checked commit right after the staged file and the
// target swapped names (so a test can take the target's name away before the
// swap back). None by default.
void SetAfterSwapHook(TBeforeReplaceHook hook);

// For tests: called when the swap back after such a change failed, before
// the changed original is brought back under its name (so a test can take
// that name). None by default.
void SetBeforeKeepHook(TBeforeReplaceHook hook);

} // namespace pyrax
