#pragma once
// The folder walk that every way files enter a run uses (the gathering, and
// through it the file list's adding thread and the command-line run): which
// files a folder holds, which names it leaves out and why, each file's
// identity as the listing or one status call tells it, and the removal of
// staged files that a dead run left behind. It knows neither the gathering's
// rules for links nor the file list's store; both build on it.
//
// The exclusion masks are tested here, once for the walk and the file list
// alike: a folder that the folder masks exclude is excluded with all its
// content (IsAcceptedFolderTree), a file also by its name (IsAcceptedFileName).

#include "engine/config/exclusionfilter.h"
#include "engine/sources/fileinfo.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pyrax {

// The key of `path` for a walk's root, a run's sources and the file list's
// store: without a long-path prefix, absolute, "." and empty names removed,
// ".." resolved as the system resolves it, through links
// (ResolveSourcePath); letter case kept. Empty for an empty path.
QString SourceKeyOf(const QString& path);

// Whether the folder masks accept `folder` (absolute) and every folder above
// it: a folder that the user excludes is excluded with all its content.
bool IsAcceptedFolderTree(QStringView folder, const TExclusionFilter& exclusions);
// Whether the masks let the file `fullPath` (absolute) in: the file masks
// accept it and the folder masks its folder and every folder above. Touches
// no file.
bool IsAcceptedFileName(QStringView fullPath, const TExclusionFilter& exclusions);

// Moving a walked file into place (or a stored item into a shown list) is so
// cheap that only this many of them pay for a thread.
inline constexpr qsizetype kMovedItemsPerThread = 16384;

// Why a walk left a name out.
#define PYRAX_WALK_SKIP_MEMBERS(X)                                                                                     \
    X(wskNameNotUtf8) X(wskPathTooLong) X(wskNotRegular) X(wskFolderUnreadable) X(wskFolderVanished)
PYRAX_ENUM(TWalkSkip, PYRAX_WALK_SKIP_MEMBERS)
using TWalkSkipped = std::function<void(const QString& path, TWalkSkip why)>;

// For tests: called by a walk just before it reads a folder (its path in the
// file system's encoding), so a test can rename or remove it in between.
// None by default.
using TBeforeFolderReadHook = void (*)(const QByteArray& folder);
void SetBeforeFolderReadHook(TBeforeFolderReadHook hook);

struct TWalkOptions {
    // Whether sub-folders are walked at every depth.
    bool Recursive = true;
    // Asked before each folder is read, on any of the walk's threads (one at
    // a time); may be empty.
    std::function<bool()> Canceled;
    // Called on the calling thread after the walk, in walk order; may be empty.
    TWalkSkipped Skipped;
    // Threads reading folders at once: 0 for one per core, 1 for the calling
    // thread alone. The result does not depend on it.
    int Threads = 0;
    // Whether each file's status is read too (relative to its folder, which
    // is cheaper than a lookup of its whole path later): what a run that
    // reads the files needs, as it tells which file each name led to.
    bool ReadStatus = false;
    // With ReadStatus: a regular file in a folder on a local file system
    // whose listing gives each file's own inode number (ext2/3/4, XFS,
    // Btrfs, F2FS, tmpfs) is not asked; its status is the listing's
    // (TFileStatus::Listed: the folder's device, the entry's inode, no size
    // or dates). For a run that reads every file and asks the opened one.
    bool IdentityFromListing = false;
};

// What a folder walk found.
struct TWalkedFiles {
    // The files as ListFolderFiles lists them, in its order.
    QStringList Paths;
    // For each of Paths, whether its name is a symbolic link (told by the
    // folder listing; asked of the system only where it does not say).
    std::vector<char> IsLink;
    // With ReadStatus, for each of Paths its status; empty where it could not
    // be read (ask again by path to learn why). A regular file's is asked
    // without following links (a name that turned into a link meanwhile is
    // taken as a link), a link's is the status of the file it leads to.
    std::vector<std::optional<TFileStatus>> Status;
    // For each link among Paths: its index and the canonical path of the file
    // it led to when the walk followed it (empty when the system could not
    // tell), in the order of Paths.
    std::vector<std::pair<qsizetype, QString>> LinkTargets;
    // The staging files of dead runs that were removed.
    int LeftoversRemoved = 0;
};

// Where a walk puts its files instead of the lists of TWalkedFiles, so that
// the caller's long list is made once, in its own form.
struct TWalkedFileSink {
    // Called once, on the calling thread, before any Take: the number of
    // files walked.
    std::function<void(qsizetype count)> Reserve;
    // Called once for each file, on any of the walk's threads: its place in
    // walk order (0 up to the count), its path, whether its name is a
    // symbolic link, and its status (as TWalkedFiles holds them).
    std::function<void(qsizetype index, QString&& path, bool link, std::optional<TFileStatus>&& status)> Take;
};

// The walk of ListFolderFiles (below), with the kind of each file. Sub-folders
// are read on several threads; paths, order, skips and removals are those of
// a walk on one thread. A canceled walk gives the files of the folders read
// until then.
TWalkedFiles WalkFolder(const QString& folder, const TExclusionFilter& exclusions, const TWalkOptions& options);
// The same walk handing its files to `sink`: the result's Paths, IsLink and
// Status stay empty, and its link targets' indexes are places in walk order.
TWalkedFiles WalkFolder(const QString& folder, const TExclusionFilter& exclusions, const TWalkOptions& options,
                        const TWalkedFileSink& sink);

// Follows `path` once: opens the file it leads to (links followed) without
// reading it, and reads its status and the canonical path the system gives
// that very file (`target`, empty when the system cannot tell; only for a
// regular file). False when it leads nowhere.
bool FollowPathOnce(const QString& path, TFileStatus& status, QString& target);

// The regular files (and links to regular files) directly in `folder` and,
// when `recursive`, in all its sub-folders at every depth, as absolute paths.
// Links to folders are not followed, so a walk never loops; folders that the
// folder masks exclude are left out with all their content, files that the
// file masks exclude are left out. A link is followed once, by opening what
// it leads to: its status and its place belong to that one file. Links that
// lead nowhere are no files. The files of a folder come before those of its
// sub-folders. Stops early when `canceled` says so.
//
// What cannot be taken is left out and handed to `skipped` (when given): a
// name that is not valid UTF-8 (it could not be opened again by its decoded
// path), a path longer than the system allows, a pipe, socket or device (or a
// link to one), and a folder that cannot be read (with all its content), or
// that vanished while the walk ran (wskFolderVanished: renamed or replaced,
// its files would otherwise leave the run without a word).
//
// Staging files are never listed; those that a dead run left behind are
// removed (see RemoveStagingLeftover) and counted in `leftoversRemoved`.
QStringList ListFolderFiles(const QString& folder, bool recursive, const TExclusionFilter& exclusions,
                            const std::function<bool()>& canceled = {}, const TWalkSkipped& skipped = {},
                            int* leftoversRemoved = nullptr);

} // namespace pyrax
