#pragma once
// One sync per file system for many staged files, in place of one fsync per
// file. Each file system is opened once, before the first file in it is
// written, and synced with syncfs() before any staged file is renamed: the
// kernel then reports every write error on that file system since it was
// opened (Linux 5.8 and later; on older kernels nothing is noted, so the
// callers sync each file as before). Only local file systems whose sync is
// known to reach the disk take part: on FUSE, for one, syncfs() hands the
// data to the file system's program without asking it to write it, which an
// fsync() does. Shared by the threads that stage.

#include "runtime/files/filefailure.h"
#include "runtime/system/result.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>

namespace pyrax {

class TFileSystemSyncs {
public:
    // The sync of one open file system (syncfs() by default; tests put in a
    // failing one): 0 or an errno value.
    using TSyncFunction = std::function<int(int fd)>;

    TFileSystemSyncs();
    explicit TFileSystemSyncs(TSyncFunction sync);
    ~TFileSystemSyncs();
    TFileSystemSyncs(const TFileSystemSyncs&) = delete;
    TFileSystemSyncs& operator=(const TFileSystemSyncs&) = delete;

    // Whether this system reports write errors through syncfs().
    static bool Available();
    // Whether the file system of `folder` is one whose syncfs() stands for
    // an fsync() of each of its files (ext2/3/4, XFS, Btrfs, tmpfs).
    static bool SyncsWholeFileSystem(const QString& folder);
    // The same for a file system type as statfs() gives it (f_type).
    static bool SyncsWholeFileSystemOfType(long type);

    // Takes the file system of `folder` into the later sync, opening it when
    // it is new. Call it before a file in the folder is written. False when
    // that cannot be done, or its file system is not one that
    // SyncsWholeFileSystem() names (then the file must be synced on its own).
    bool Note(const QString& folder);
    // Syncs every noted file system once; false when any sync failed.
    bool SyncAll();
    // After SyncAll(): success when the file system of `folder` was noted
    // and synced without error. A failed (or not yet made) sync fails with
    // the system's text; a folder never noted fails without text.
    TResult<void, TFileFailure> Synced(const QString& folder) const;

private:
    struct TFileSystem {
        int Fd = -1;
        bool Synced = false;
        int Error = 0;
    };
    TSyncFunction FSync;
    // Tells this object from every other one of the process, also one made
    // later at the same address (a thread remembers the folder it noted last).
    const std::uint64_t FId;
    mutable std::shared_mutex FLock;
    QHash<QString, std::uint64_t> FFolderDevice;
    std::map<std::uint64_t, TFileSystem> FFileSystems;
    // File systems whose files sync themselves.
    std::set<std::uint64_t> FRefused;
};

} // namespace pyrax
