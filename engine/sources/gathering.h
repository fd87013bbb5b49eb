#pragma once
// One gathering for every way files enter a run: the command line's sources,
// the window's arguments, drops, folder selection, saved lists and the
// search's hand-over all go through GatherSources, so one set of rules
// decides which files a run may touch:
//
// - A folder is walked (WalkFolder). A link met in a walk is taken only when
//   the file it leads to lies inside one of the run's folders or is a file
//   named itself: a link planted in a shared folder must not get an outside
//   file edited. A link named itself is followed, as the user asked.
// - Names that are not valid UTF-8, paths longer than the system allows,
//   pipes, sockets and devices, and folders that cannot be read are left
//   out, and so is a named source that does not exist.
// - Every file left out comes back with its reason: no file vanishes from a
//   run without a word. (Files that the options' exclusion masks leave out
//   are no such files: the user asked for that.)
// - Every gathered file carries its device and inode as the gathering saw
//   them; a writing run reads only that file under the name
//   (ReadRegularFile's expected identity), so a link swapped in later is
//   never followed to another file.

#include "engine/config/exclusionfilter.h"
#include "engine/config/parammanager.h"
#include "engine/sources/fileinfo.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

namespace pyrax {

// A file or folder booked for a run. A file that another walk met (the
// search in a folder) names the folder of that walk, so the rules for links
// met in walks hold for it too.
struct TBookedSource {
    QString Path;
    // The folder whose walk met the file; empty for a file or folder named itself.
    QString WalkRoot;
};

// Why a file or folder is left out of a run.
#define PYRAX_LEFT_OUT_MEMBERS(X)                                                                                      \
    X(lofMissing)                                                                                                      \
    X(lofNameNotUtf8) X(lofPathTooLong) X(lofNotRegular) X(lofFolderUnreadable) X(lofUnreadable) X(lofLinkOutside)
PYRAX_ENUM(TLeftOutReason, PYRAX_LEFT_OUT_MEMBERS)

struct TLeftOutFile {
    QString Path;
    TLeftOutReason Reason = TLeftOutReason::lofMissing;
    // lofLinkOutside: where the link leads; lofUnreadable: the system's reason.
    QString Detail;
};

// The reason's German text, with "%s1" where the detail goes.
const char16_t* LeftOutReasonText(TLeftOutReason reason);
// The reason in the current language, with its detail.
QString LeftOutText(const TLeftOutFile& file);

struct TGatherSettings {
    // Which of the named sources are taken: files, folders or both.
    TAddType AddType = TAddType::addBoth;
    // Whether a folder's sub-folders are walked at every depth.
    bool Recursive = true;
    TExclusionFilter Exclusions;
    // Threads that read folders at once (TWalkOptions::Threads).
    int Threads = 0;
    // Asked between sources and by the walks; may be empty.
    std::function<bool()> Canceled;
    // Whether each walked file's size and dates are read (a list shows them,
    // a filter tests them). Without, a walk on a local file system takes a
    // regular file's identity from the listing alone
    // (TWalkOptions::IdentityFromListing): enough for a run whose reader
    // asks every file it opens.
    bool WalkedSizesAndDates = true;
};

// A file that a run may take.
struct TGatheredFile {
    QString Path;
    // As the gathering read it; its Identity is the file the name led to.
    TFileStatus Status;
    // Whether the name is a symbolic link (followed: Status is its file's).
    bool Link = false;
    // The folder (canonical) whose walk met it; empty for a file named itself.
    QString WalkRoot;
    // For a link met in a walk: the canonical path of its file.
    QString LinkTarget;
};

// Gathered files that one thread reads at a time into the file list's items
// (TSourceInfoRoot::ReadNewItem): neighbours' texts share cache lines, and
// the walked files of one such run share one copy of their walk root.
inline constexpr qsizetype kGatheredFilesPerTake = 64;

struct TGathering {
    // In the order of the sources and the walks; no path twice, and no link
    // whose file is in the run under another name (one file written twice in
    // a run would make its second write a conflict with the first).
    std::vector<TGatheredFile> Files;
    // In the order they were met; links that lead outside come last.
    std::vector<TLeftOutFile> LeftOut;
    // Staging files of dead runs that the walks removed.
    int LeftoversRemoved = 0;
    bool Canceled = false;
};

// Gathers `sources` by the rules above. Relative paths are taken against the
// current folder and ".." is resolved as the system resolves it
// (SourceKeyOf).
TGathering GatherSources(const QList<TBookedSource>& sources, const TGatherSettings& settings);
// The same for sources that are all named themselves.
TGathering GatherSources(const QStringList& paths, const TGatherSettings& settings);

// The sources of `paths` that do not exist (a link that leads nowhere counts
// as missing), each as named. Reads nothing.
QStringList MissingSources(const QStringList& paths);

// Sets what the gathering learned of `file` (identity, walk root, link
// target) in `info`.
void ApplyGatheredFile(const TGatheredFile& file, TFileInfo& info);

// After the program itself replaced the file of `info` (a rename gives it a
// new inode), takes the identity of the file its name now leads to, by the
// gathering's rules: a file named itself wherever its name leads; a file met
// in a walk only while its name is still no link; a link met in a walk only
// while it still leads to the same place. Otherwise the name may no longer
// be read (TFileIdentity::Refused). False then.
bool RenewIdentity(TFileInfo& info);

// Registers the reasons' German texts (once).
void RegisterGatheringTexts();

} // namespace pyrax
