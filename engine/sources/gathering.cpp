#include "engine/sources/gathering.h"

#include "engine/sources/sources.h"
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
        break;
    }
    return TLeftOutReason::lofFolderUnreadable;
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
        const QString key = TSourceInfoRoot::KeyOf(source.Path);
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
        std::vector<TGatheredFile> files;
        files.reserve(FResult.Files.size());
        bool links = false;
        for (TGatheredFile& file : FResult.Files) {
            if (file.Link && !file.WalkRoot.isEmpty() && !LeadsInside(file)) {
                const QString target = file.LinkTarget.isEmpty() ? QFile::symLinkTarget(file.Path) : file.LinkTarget;
                LeaveOut({ file.Path, TLeftOutReason::lofLinkOutside, target });
                continue;
            }
            links = links || file.Link;
            files.push_back(std::move(file));
        }
        if (links)
            DropLinkedTwins(files);
        FResult.Files = std::move(files);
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
        walk.Skipped = [this](const QString& path, TWalkSkip why) { LeaveOut({ path, ReasonOfSkip(why), {} }); };
        TWalkedFiles walked = WalkFolder(folder, FSettings.Exclusions, walk);
        FResult.LeftoversRemoved += walked.LeftoversRemoved;
        FResult.Files.reserve(FResult.Files.size() + static_cast<size_t>(walked.Paths.size()));
        size_t nextLink = 0;
        for (qsizetype i = 0; i < walked.Paths.size(); ++i) {
            const size_t k = static_cast<size_t>(i);
            TGatheredFile file;
            file.Path = std::move(walked.Paths[i]);
            file.Link = walked.IsLink[k] != 0;
            file.WalkRoot = root;
            if (nextLink < walked.LinkTargets.size() && walked.LinkTargets[nextLink].first == i)
                file.LinkTarget = std::move(walked.LinkTargets[nextLink++].second);
            // No status: the file vanished between the listing and the look.
            if (!walked.Status[k])
                continue;
            file.Status = *walked.Status[k];
            Add(std::move(file));
        }
    }

    void TakeNamedFile(const QString& path, const TFileStatus& status, bool link)
    {
        if (FSettings.AddType == TAddType::addFoldersOnly
            || !TSourceInfoRoot::IsAcceptedFileName(path, FSettings.Exclusions))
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
        if (!TSourceInfoRoot::IsAcceptedFileName(path, FSettings.Exclusions))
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
    // regular name, or an earlier link).
    static void DropLinkedTwins(std::vector<TGatheredFile>& files)
    {
        std::set<TIdentityKey> taken;
        for (const TGatheredFile& file : files) {
            if (!file.Link)
                taken.insert(KeyOfIdentity(file.Status.Identity));
        }
        std::vector<TGatheredFile> kept;
        kept.reserve(files.size());
        for (TGatheredFile& file : files) {
            if (file.Link && !taken.insert(KeyOfIdentity(file.Status.Identity)).second)
                continue;
            kept.push_back(std::move(file));
        }
        files = std::move(kept);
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
        const QString key = TSourceInfoRoot::KeyOf(path);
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
