#include "engine/sources/gathering.h"

#include "engine/sources/folderwalk.h"
#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"
#include "runtime/system/translation.h"

#include <QtCore/QFile>
#include <QtCore/QHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace pyrax {

namespace {

constexpr const char16_t* kMissing = u"Die Datei oder der Ordner existiert nicht";
constexpr const char16_t* kNameNotUtf8 = u"Der Name ist kein gültiges UTF-8";
constexpr const char16_t* kPathTooLong = u"Der Pfad ist länger, als das System erlaubt";
constexpr const char16_t* kNotRegular = u"Keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)";
constexpr const char16_t* kFolderUnreadable = u"Der Ordner kann nicht gelesen werden";
constexpr const char16_t* kUnreadable = u"Kann nicht gelesen werden: %s1";
constexpr const char16_t* kLinkOutside = u"Verknüpfung auf %s1 außerhalb der gewählten Ordner";

using TIdentityKey = std::pair<std::uint64_t, std::uint64_t>;

TIdentityKey KeyOfIdentity(const TFileIdentity& identity)
{
    return { identity.Device, identity.Inode };
}

TLeftOutReason ReasonOfSkip(TWalkSkip why)
{
    switch (why) {
    case TWalkSkip::wskNameNotUtf8:
        return TLeftOutReason::lofNameNotUtf8;
    case TWalkSkip::wskPathTooLong:
        return TLeftOutReason::lofPathTooLong;
    case TWalkSkip::wskNotRegular:
        return TLeftOutReason::lofNotRegular;
    case TWalkSkip::wskFolderUnreadable:
    case TWalkSkip::wskFolderVanished:
        break;
    }
    return TLeftOutReason::lofFolderUnreadable;
}

// What a walk left out, and why. A folder that vanished during the walk is
// reported as one that cannot be read, with the system's reason.
TLeftOutFile LeftOutBySkip(const QString& path, TWalkSkip why)
{
    if (why == TWalkSkip::wskFolderVanished)
        return { path, TLeftOutReason::lofUnreadable, qt_error_string(ENOENT) };
    return { path, ReasonOfSkip(why), {} };
}

// Why a name whose status could not be read (errno `error`) is left out.
TLeftOutFile FailedName(const QString& path, int error)
{
    if (error == ENOENT || error == ENOTDIR || error == ELOOP)
        return { path, TLeftOutReason::lofMissing, {} };
    if (error == ENAMETOOLONG)
        return { path, TLeftOutReason::lofPathTooLong, {} };
    return { path, TLeftOutReason::lofUnreadable, qt_error_string(error) };
}

// The canonical path of `path` as the system resolves it; empty when it cannot.
QString CanonicalPath(const QString& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), resolved))
        return {};
    return QFile::decodeName(resolved);
}

// Whether the file `target` (canonical) lies inside the folder `root` (canonical).
bool LiesInside(const QString& target, const QString& root)
{
    if (root == u"/")
        return target.startsWith(u'/');
    return target.size() > root.size() && target.startsWith(root) && target[root.size()] == u'/';
}

// The gathering of one run: the files taken so far and everything that
// decides about links met in walks once all sources are known.
class TGatherer {
public:
    TGatherer(const TGatherSettings& settings, bool mayRepeat) : FSettings(settings), FMayRepeat(mayRepeat) {}

    bool Canceled() const { return FSettings.Canceled && FSettings.Canceled(); }

    void TakeSource(const TBookedSource& source)
    {
        const QString key = SourceKeyOf(source.Path);
        if (key.isEmpty())
            return;
        const QByteArray encoded = QFile::encodeName(key);
        if (encoded.size() >= PATH_MAX) {
            LeaveOut({ key, TLeftOutReason::lofPathTooLong, {} });
            return;
        }
        // The name itself first: whether it is a link decides which rule holds.
        TFileStatus own;
        if (!ReadFileStatus(AT_FDCWD, encoded.constData(), own, false)) {
            LeaveOut(FailedName(key, errno));
            return;
        }
        TFileStatus status = own;
        if (own.Link && !ReadFileStatus(AT_FDCWD, encoded.constData(), status)) {
            LeaveOut(FailedName(key, errno));
            return;
        }
        if (status.Folder) {
            // A walk hands over files only; a folder named itself is walked.
            if (source.WalkRoot.isEmpty() && FSettings.AddType != TAddType::addFilesOnly)
                WalkSource(key);
        } else if (status.Regular) {
            if (source.WalkRoot.isEmpty())
                TakeNamedFile(key, status, own.Link);
            else
                TakeWalkedFile(key, source.WalkRoot, status, own.Link);
        } else {
            LeaveOut({ key, TLeftOutReason::lofNotRegular, {} });
        }
    }

    TGathering Finish()
    {
        // Only links need a look: a list without one stays as it is.
        const auto firstLink = std::find_if(FResult.Files.begin(), FResult.Files.end(),
                                            [](const TGatheredFile& file) { return file.Link; });
        if (firstLink == FResult.Files.end())
            return std::move(FResult);
        std::vector<TGatheredFile>& files = FResult.Files;
        auto kept = firstLink;
        for (auto it = firstLink; it != files.end(); ++it) {
            if (it->Link && !it->WalkRoot.isEmpty() && !LeadsInside(*it)) {
                const QString target = it->LinkTarget.isEmpty() ? QFile::symLinkTarget(it->Path) : it->LinkTarget;
                LeaveOut({ it->Path, TLeftOutReason::lofLinkOutside, target });
                continue;
            }
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
        files.erase(kept, files.end());
        DropLinkedTwins(files);
        return std::move(FResult);
    }

    TGathering CanceledResult()
    {
        FResult.Canceled = true;
        return std::move(FResult);
    }

private:
    void LeaveOut(TLeftOutFile file) { FResult.LeftOut.push_back(std::move(file)); }

    void Add(TGatheredFile file)
    {
        if (FMayRepeat) {
            const auto it = FIndexOf.constFind(file.Path);
            if (it != FIndexOf.constEnd()) {
                // Named itself after a walk met it: it counts as named.
                if (file.WalkRoot.isEmpty()) {
                    TGatheredFile& taken = FResult.Files[static_cast<size_t>(*it)];
                    taken.WalkRoot.clear();
                    taken.LinkTarget.clear();
                }
                return;
            }
            FIndexOf.insert(file.Path, static_cast<qsizetype>(FResult.Files.size()));
        }
        FResult.Files.push_back(std::move(file));
    }

    void WalkSource(const QString& folder)
    {
        const QString root = CanonicalPath(folder);
        if (root.isEmpty()) {
            LeaveOut(FailedName(folder, errno));
            return;
        }
        FRoots.push_back(root);
        TWalkOptions walk;
        walk.Recursive = FSettings.Recursive;
        walk.Canceled = FSettings.Canceled;
        walk.Threads = FSettings.Threads;
        walk.ReadStatus = true;
        walk.IdentityFromListing = !FSettings.WalkedSizesAndDates;
        walk.Skipped = [this](const QString& path, TWalkSkip why) { LeaveOut(LeftOutBySkip(path, why)); };
        std::vector<TGatheredFile> files = WalkFiles(folder, root, walk);
        if (FMayRepeat || !FResult.Files.empty()) {
            FResult.Files.reserve(FResult.Files.size() + files.size());
            for (TGatheredFile& file : files)
                Add(std::move(file));
        } else {
            FResult.Files = std::move(files);
        }
    }

    // The files of the walk of `folder` (canonical: `root`) that still had a
    // status when it looked (one that vanished between the listing and the
    // look is no file), in walk order. The walk puts each file into its place
    // in the list itself, on all cores.
    std::vector<TGatheredFile> WalkFiles(const QString& folder, const QString& root, const TWalkOptions& walk)
    {
        std::vector<TGatheredFile> files;
        std::vector<char> vanished;
        // Threads that read the items take them in runs: each run gets a
        // root of its own (SeparateCopy).
        std::vector<QString> runRoots;
        TWalkedFileSink sink;
        sink.Reserve = [&](qsizetype count) {
            ResizeFreshOnAllCores(files, static_cast<size_t>(count));
            vanished.assign(static_cast<size_t>(count), 0);
            for (qsizetype at = 0; at < count; at += kGatheredFilesPerTake)
                runRoots.push_back(SeparateCopy(root));
        };
        sink.Take = [&](qsizetype index, QString&& path, bool link, std::optional<TFileStatus>&& status) {
            const auto i = static_cast<size_t>(index);
            if (!status) {
                vanished[i] = 1;
                return;
            }
            TGatheredFile& file = files[i];
            file.Path = std::move(path);
            file.Link = link;
            file.Status = *status;
            file.WalkRoot = runRoots[static_cast<size_t>(index / kGatheredFilesPerTake)];
        };
        TWalkedFiles walked = WalkFolder(folder, FSettings.Exclusions, walk, sink);
        FResult.LeftoversRemoved += walked.LeftoversRemoved;
        // Links are few: their targets are placed one by one.
        for (auto& [index, target] : walked.LinkTargets) {
            if (!vanished[static_cast<size_t>(index)])
                files[static_cast<size_t>(index)].LinkTarget = std::move(target);
        }
        if (std::find(vanished.begin(), vanished.end(), 1) != vanished.end()) {
            size_t kept = 0;
            for (size_t i = 0; i < files.size(); ++i) {
                if (vanished[i])
                    continue;
                if (kept != i)
                    files[kept] = std::move(files[i]);
                ++kept;
            }
            files.erase(files.begin() + static_cast<std::ptrdiff_t>(kept), files.end());
        }
        return files;
    }

    void TakeNamedFile(const QString& path, const TFileStatus& status, bool link)
    {
        if (FSettings.AddType == TAddType::addFoldersOnly || !IsAcceptedFileName(path, FSettings.Exclusions))
            return;
        FNamed.insert(KeyOfIdentity(status.Identity));
        TGatheredFile file;
        file.Path = path;
        file.Status = status;
        file.Link = link;
        Add(std::move(file));
    }

    // A file that another walk (of `walkRoot`) met: the rules of a walk hold.
    void TakeWalkedFile(const QString& path, const QString& walkRoot, const TFileStatus& status, bool link)
    {
        if (!IsAcceptedFileName(path, FSettings.Exclusions))
            return;
        const QString root = CanonicalPath(walkRoot);
        if (root.isEmpty())
            return;
        if (std::find(FRoots.cbegin(), FRoots.cend(), root) == FRoots.cend())
            FRoots.push_back(root);
        TGatheredFile file;
        file.Path = path;
        file.Status = status;
        file.Link = link;
        file.WalkRoot = root;
        if (link) {
            // Place and status of one and the same file.
            TFileStatus followed;
            if (!FollowPathOnce(path, followed, file.LinkTarget) || !followed.Regular)
                return;
            file.Status = followed;
        }
        Add(std::move(file));
    }

    bool LeadsInside(const TGatheredFile& file) const
    {
        if (!file.LinkTarget.isEmpty()) {
            for (const QString& root : FRoots) {
                if (LiesInside(file.LinkTarget, root))
                    return true;
            }
        }
        return FNamed.count(KeyOfIdentity(file.Status.Identity)) > 0;
    }

    // Without the links whose file is in the run under another name (a
    // regular name, or an earlier link). Only the files that links lead to
    // are looked up, so a long list with a few links costs little.
    static void DropLinkedTwins(std::vector<TGatheredFile>& files)
    {
        std::set<TIdentityKey> linked;
        for (const TGatheredFile& file : files) {
            if (file.Link)
                linked.insert(KeyOfIdentity(file.Status.Identity));
        }
        std::set<TIdentityKey> taken;
        for (const TGatheredFile& file : files) {
            if (!file.Link && linked.count(KeyOfIdentity(file.Status.Identity)) > 0)
                taken.insert(KeyOfIdentity(file.Status.Identity));
        }
        auto kept = files.begin();
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (it->Link && !taken.insert(KeyOfIdentity(it->Status.Identity)).second)
                continue;
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
        files.erase(kept, files.end());
    }

    const TGatherSettings& FSettings;
    const bool FMayRepeat;
    TGathering FResult;
    QHash<QString, qsizetype> FIndexOf;
    std::vector<QString> FRoots;
    std::set<TIdentityKey> FNamed;
};

} // namespace

void RegisterGatheringTexts()
{
    static const bool done = [] {
        RegisterTexts(
            { kMissing, kNameNotUtf8, kPathTooLong, kNotRegular, kFolderUnreadable, kUnreadable, kLinkOutside });
        return true;
    }();
    (void)done;
}

const char16_t* LeftOutReasonText(TLeftOutReason reason)
{
    switch (reason) {
    case TLeftOutReason::lofMissing:
        return kMissing;
    case TLeftOutReason::lofNameNotUtf8:
        return kNameNotUtf8;
    case TLeftOutReason::lofPathTooLong:
        return kPathTooLong;
    case TLeftOutReason::lofNotRegular:
        return kNotRegular;
    case TLeftOutReason::lofFolderUnreadable:
        return kFolderUnreadable;
    case TLeftOutReason::lofUnreadable:
        return kUnreadable;
    case TLeftOutReason::lofLinkOutside:
        break;
    }
    return kLinkOutside;
}

QString LeftOutText(const TLeftOutFile& file)
{
    RegisterGatheringTexts();
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(LeftOutReasonText(file.Reason)), file.Detail);
}

TGathering GatherSources(const QList<TBookedSource>& sources, const TGatherSettings& settings)
{
    TGatherer gatherer(settings, sources.size() > 1);
    for (const TBookedSource& source : sources) {
        if (gatherer.Canceled())
            return gatherer.CanceledResult();
        gatherer.TakeSource(source);
    }
    if (gatherer.Canceled())
        return gatherer.CanceledResult();
    return gatherer.Finish();
}

TGathering GatherSources(const QStringList& paths, const TGatherSettings& settings)
{
    QList<TBookedSource> sources;
    sources.reserve(paths.size());
    for (const QString& path : paths)
        sources.append({ path, {} });
    return GatherSources(sources, settings);
}

QStringList MissingSources(const QStringList& paths)
{
    QStringList missing;
    for (const QString& path : paths) {
        const QString key = SourceKeyOf(path);
        TFileStatus status;
        if (key.isEmpty()
            || (!ReadFileStatus(AT_FDCWD, QFile::encodeName(key).constData(), status)
                && (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)))
            missing.append(path);
    }
    return missing;
}

void ApplyGatheredFile(const TGatheredFile& file, TFileInfo& info)
{
    info.SetIdentity(file.Status.Identity);
    info.SetWalkRoot(file.WalkRoot);
    info.SetLinkTarget(file.LinkTarget);
}

bool RenewIdentity(TFileInfo& info)
{
    const QString path = info.FullPath();
    const QByteArray encoded = QFile::encodeName(path);
    TFileStatus status;
    bool renewed = false;
    if (info.WalkRoot().isEmpty()) {
        renewed = ReadFileStatus(AT_FDCWD, encoded.constData(), status) && status.Regular;
    } else if (info.LinkTarget().isEmpty()) {
        renewed = ReadFileStatus(AT_FDCWD, encoded.constData(), status, false) && status.Regular;
    } else {
        QString target;
        renewed = FollowPathOnce(path, status, target) && status.Regular && target == info.LinkTarget();
    }
    info.SetIdentity(renewed ? status.Identity : TFileIdentity::Refused());
    return renewed;
}

} // namespace pyrax
