#include "runtime/files/stagedfile.h"

#include "runtime/files/durable.h"
#include "runtime/files/fileattributes.h"
#include "runtime/files/filesystemsyncs.h"
#include "runtime/files/readlease.h"
#include "runtime/system/filehandles.h"
#include "runtime/system/translation.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

std::atomic<TBeforeReplaceHook> gBeforeReplaceHook{ nullptr };
std::atomic<TBeforeReplaceHook> gBeforeSwapHook{ nullptr };
std::atomic<TBeforeReplaceHook> gAfterSwapHook{ nullptr };
std::atomic<TBeforeReplaceHook> gBeforeKeepHook{ nullptr };

constexpr const char16_t* kInUse = u"Die Datei ist in einem anderen Programm zum Schreiben geöffnet";
constexpr const char16_t* kAttributesNotKept =
    u"Die Zugriffsliste oder die erweiterten Attribute der Datei können nicht übernommen werden: %s1";
constexpr const char16_t* kNoRemoval =
    u"Im Ordner kann keine Datei entfernt oder umbenannt werden (nur anhängbar oder unveränderlich)";
constexpr const char16_t* kKeptAs =
    u"Die Datei wurde während des Schreibens geändert und ihr Name neu belegt; sie liegt jetzt unter %s1";

QString StagingText(const char16_t* german)
{
    RegisterStagedFileTexts();
    return Tr(QString::fromUtf16(german));
}

TFailure<TStageFailure> AttributesNotKept(const QString& reason)
{
    return Fail(TStageFailure::sfAttributes, DescribeAttributesNotKept(reason));
}

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder part of `path`, without a copy.
QStringView FolderPartOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return u".";
    return slash == 0 ? QStringView(u"/") : QStringView(path).left(slash);
}

QString FolderOf(const QString& path)
{
    return FolderPartOf(path).toString();
}

// The name part of `path`, without a copy.
QStringView NamePartOf(const QString& path)
{
    return QStringView(path).sliced(path.lastIndexOf(u'/') + 1);
}

QString JoinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The process's umask, read without changing it (umask() itself would change
// it for every thread for a moment); none when the system does not tell.
std::optional<mode_t> KnownUmask()
{
    static const std::optional<mode_t> mask = []() -> std::optional<mode_t> {
        std::optional<mode_t> value;
        if (FILE* status = std::fopen("/proc/self/status", "re")) {
            char line[256];
            while (std::fgets(line, sizeof line, status)) {
                if (std::strncmp(line, "Umask:", 6) == 0) {
                    value = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
                    break;
                }
            }
            std::fclose(status);
        }
        return value;
    }();
    return mask;
}

mode_t ProcessUmask()
{
    return KnownUmask().value_or(022);
}

// Whether files made on a file system of the type `type` (statfs' f_type)
// get the permission bits and owner that POSIX says, exactly as asked.
bool KeepsPosixModes(long type)
{
    switch (type) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

qint64 NanosecondsOf(const struct timespec& time)
{
    return static_cast<qint64>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

TFileSnapshot SnapshotOfStatus(const struct stat& st)
{
    TFileSnapshot snapshot;
    snapshot.Exists = true;
    snapshot.Regular = S_ISREG(st.st_mode);
    snapshot.Device = static_cast<std::uint64_t>(st.st_dev);
    snapshot.Inode = static_cast<std::uint64_t>(st.st_ino);
    snapshot.Size = static_cast<qint64>(st.st_size);
    snapshot.ModifiedNs = NanosecondsOf(st.st_mtim);
    snapshot.ChangedNs = NanosecondsOf(st.st_ctim);
    snapshot.Mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    snapshot.Owner = st.st_uid;
    snapshot.Group = st.st_gid;
    snapshot.Links = static_cast<std::uint32_t>(st.st_nlink);
    return snapshot;
}

// SameState() without the status change time, which moving a file changes
// on most file systems (ext4, XFS, Btrfs, tmpfs): a file that was only
// renamed compares equal.
bool SameStateApartFromChange(const TFileSnapshot& a, const TFileSnapshot& b)
{
    return a.SameContentState(b) && a.Regular == b.Regular && a.Mode == b.Mode && a.Owner == b.Owner
           && a.Group == b.Group;
}

// Whether renameat2() could not exchange two names because the file system
// or the kernel does not offer it (as opposed to a failure of the exchange).
bool ExchangeUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Opens the file `name` in the folder `folderFd` read-only, as the reader
// opens files (never blocking, no link followed); -1 with errno set.
int OpenOriginalAt(int folderFd, const char* name)
{
    return OpenWaitingForHandles(
        [&] { return ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW); });
}

// "<name>.kept-<stamp>" for a changed original that cannot go back under its
// own name, cut at a whole character to the system's name length. It starts
// like the original's name, so no leftover sweep ever takes it.
QByteArray KeptNameFor(QByteArrayView name, int attempt)
{
    QByteArray suffix = ".kept-" + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s).toLatin1();
    if (attempt > 0)
        suffix += '-' + QByteArray::number(attempt + 1);
    qsizetype keep = std::min<qsizetype>(name.size(), NAME_MAX - suffix.size());
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.first(keep).toByteArray() + suffix;
}

} // namespace

void RegisterStagedFileTexts()
{
    static const bool registered = (RegisterTexts({ kInUse, kAttributesNotKept, kNoRemoval, kKeptAs }), true);
    (void)registered;
}

QString DescribeAttributesNotKept(const QString& reason)
{
    RegisterStagedFileTexts();
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kAttributesNotKept), reason);
}

void SetBeforeReplaceHook(TBeforeReplaceHook hook)
{
    gBeforeReplaceHook.store(hook);
}

void SetBeforeSwapHook(TBeforeReplaceHook hook)
{
    gBeforeSwapHook.store(hook);
}

void SetAfterSwapHook(TBeforeReplaceHook hook)
{
    gAfterSwapHook.store(hook);
}

void SetBeforeKeepHook(TBeforeReplaceHook hook)
{
    gBeforeKeepHook.store(hook);
}

bool TFileSnapshot::SameContentState(const TFileSnapshot& other) const
{
    return Exists == other.Exists && Device == other.Device && Inode == other.Inode && Size == other.Size
           && ModifiedNs == other.ModifiedNs;
}

bool TFileSnapshot::SameState(const TFileSnapshot& other) const
{
    return SameStateApartFromChange(*this, other) && ChangedNs == other.ChangedNs;
}

TFileSnapshot FileSnapshotOf(const struct ::stat& status)
{
    return SnapshotOfStatus(status);
}

TFileSnapshot TakeFileSnapshot(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return SnapshotOfStatus(st);
}

TFileSnapshot TakeFileSnapshotAt(int folderFd, const char* name, bool followLink)
{
    struct stat st {};
    if (!*name || ::fstatat(folderFd, name, &st, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return SnapshotOfStatus(st);
}

// --- TOpenFolder, TOpenFolders -----------------------------------------------

TOpenFolder::TOpenFolder(const QString& folder) : FPath(folder)
{
    // A handle only to look names up in: no read access needed, nothing to close but the handle.
    const QByteArray encoded = QFile::encodeName(folder);
    FFd = folder.isEmpty()
              ? -1
              : OpenWaitingForHandles([&] { return ::open(encoded.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
    FError = FFd < 0 ? (folder.isEmpty() ? ENOENT : errno) : 0;
    ReadIdentity();
}

TOpenFolder::TOpenFolder(const QString& folder, int adoptedFd, int error)
    : FPath(folder)
    , FFd(adoptedFd)
    , FError(adoptedFd < 0 ? (error != 0 ? error : ENOENT) : 0)
{
    ReadIdentity();
}

TOpenFolder::~TOpenFolder()
{
    if (FFd >= 0)
        ::close(FFd);
}

void TOpenFolder::ReadIdentity()
{
    if (FFd < 0)
        return;
    struct stat st {};
    if (::fstat(FFd, &st) != 0) {
        FError = errno;
        ::close(FFd);
        FFd = -1;
        return;
    }
    FDevice = static_cast<std::uint64_t>(st.st_dev);
    FInode = static_cast<std::uint64_t>(st.st_ino);
    FMode = static_cast<std::uint32_t>(st.st_mode);
    FGroup = st.st_gid;
}

const TOpenFolder::TNewFiles& TOpenFolder::NewFiles() const
{
    std::call_once(FNewFilesLearned, [this] {
        const std::optional<mode_t> umask = KnownUmask();
        struct statfs fileSystem {};
        if (FFd < 0 || !umask || ::fstatfs(FFd, &fileSystem) != 0 || !KeepsPosixModes(fileSystem.f_type))
            return;
        // A default access list gives new files its bits instead of the umask's.
        if (HasDefaultAccessList())
            return;
        FNewFiles.Umask = *umask;
        FNewFiles.Owner = ::geteuid();
        FNewFiles.Group = (FMode & S_ISGID) != 0 ? FGroup : ::getegid();
        FNewFiles.Known = true;
    });
    return FNewFiles;
}

bool TOpenFolder::HasDefaultAccessList() const
{
    std::call_once(FDefaultListLearned, [this] {
        if (FFd < 0)
            return;
        // Asked through the handle's own name, so it is this folder.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(FFd);
        FDefaultList = ::getxattr(self.constData(), "system.posix_acl_default", nullptr, 0) >= 0
                       || (errno != ENODATA && errno != ENOTSUP);
    });
    return FDefaultList;
}

bool TOpenFolder::RefusesRemoval() const
{
    std::call_once(FRemovalLearned, [this] {
        if (FFd < 0)
            return;
        // The flags are asked of the folder opened for reading (the handle
        // kept is one to look names up in). A folder that cannot be read,
        // or a file system without such flags, tells nothing.
        const TFileHandle folder(::openat(FFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        int flags = 0;
        if (folder.IsOpen() && ::ioctl(folder.Fd(), FS_IOC_GETFLAGS, &flags) == 0)
            FRefusesRemoval = (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
    });
    return FRefusesRemoval;
}

int DefaultMaxOpenFolders()
{
    return KeptFolderHandleShare();
}

TOpenFolders::TOpenFolders(int maxOpen) : FMaxOpen(maxOpen > 0 ? maxOpen : 1)
{
}

std::shared_ptr<const TOpenFolder> TOpenFolders::Open(const QString& folder)
{
    {
        const std::shared_lock lock(FLock);
        if (const auto open = FOpen.constFind(folder); open != FOpen.cend()) {
            TSlot& slot = **open;
            const std::uint64_t now = FClock.load(std::memory_order_relaxed) + 1;
            if (slot.Used.load(std::memory_order_relaxed) != now)
                slot.Used.store(now, std::memory_order_relaxed);
            return slot.Folder;
        }
    }
    // Opened outside the lock: the other threads need not wait for it.
    auto opened = std::make_shared<const TOpenFolder>(folder);
    if (!opened->IsOpen())
        return opened;
    const std::lock_guard lock(FLock);
    if (const auto open = FOpen.constFind(folder); open != FOpen.cend())
        return (*open)->Folder; // another thread was first
    TSlot* slot = nullptr;
    if (static_cast<int>(FSlots.size()) < FMaxOpen) {
        slot = FSlots.emplace_back(std::make_unique<TSlot>()).get();
    } else {
        // The least recently used of a sample goes (of all, in a small set).
        const size_t sample = std::min(kEvictionSample, FSlots.size());
        for (size_t k = 0; k < sample; ++k) {
            TSlot& candidate = *FSlots[(FHand + k) % FSlots.size()];
            if (!slot || candidate.Used.load(std::memory_order_relaxed) < slot->Used.load(std::memory_order_relaxed))
                slot = &candidate;
        }
        FHand = (FHand + sample) % FSlots.size();
        FOpen.remove(slot->Path);
    }
    slot->Path = folder;
    slot->Folder = opened;
    slot->Used.store(FClock.fetch_add(2, std::memory_order_relaxed) + 2, std::memory_order_relaxed);
    FOpen.insert(folder, slot);
    return opened;
}

// --- TStagedFile -------------------------------------------------------------

// What Stage() decided about the file to make.
struct TStagedFile::TNewFile {
    // The target's name in its folder.
    QByteArray Name;
    mode_t Mode = 0;
    // The original's attributes to give it (none: null), and whether the
    // list it may get from its folder's default list is to go.
    const TFileAttributes* Attributes = nullptr;
    bool RemoveInheritedList = false;
    // The owner and group to give it; with OwnerRequired, a file that cannot
    // get them is not staged.
    bool SetOwner = false;
    bool OwnerRequired = false;
    uid_t Owner = 0;
    gid_t Group = 0;
};

TStagedFile::~TStagedFile()
{
    Discard();
}

QString TStagedFile::Folder() const
{
    return FolderOf(FRealTarget);
}

QStringView TStagedFile::FolderPart() const
{
    return FolderPartOf(FRealTarget);
}

QString TStagedFile::TempPath() const
{
    return FStaged ? JoinPath(Folder(), QFile::decodeName(FTempName)) : QString();
}

void TStagedFile::KeepOriginal(TFileHandle&& original)
{
    DropOriginal();
    if (!original.IsOpen() || !TakeKeptFileHandle())
        return; // the commit opens it again
    FOriginal = std::move(original);
    FOriginalCounted = true;
}

void TStagedFile::DropOriginal()
{
    if (!FOriginal.IsOpen())
        return;
    FOriginal.Reset();
    if (std::exchange(FOriginalCounted, false))
        GiveBackKeptFileHandle();
}

void TStagedFile::Discard()
{
    DropOriginal();
    if (!FStaged)
        return;
    QByteArray path = FolderPart().toLocal8Bit();
    if (!path.endsWith('/'))
        path.append('/');
    path.append(FTempName);
    ::unlink(path.constData());
    FStaged = false;
}

void TStagedFile::DiscardIn(const TOpenFolder& folder)
{
    if (FStaged && folder.IsOpen() && folder.Device() == FFolderDevice && folder.Inode() == FFolderInode) {
        DropOriginal();
        (void)::unlinkat(folder.Fd(), FTempName.constData(), 0);
        FStaged = false;
        return;
    }
    Discard();
}

void TStagedFile::LetGoOfTemporaryFile()
{
    // Its names stay until the object is staged again or goes: many files are
    // committed on threads other than the ones that named them, and freeing
    // another thread's memory waits for that thread's heap.
    FStaged = false;
    DropOriginal();
}

void TStagedFile::Reset(const QString& realTarget)
{
    Discard();
    FRealTarget = realTarget;
    FTargetName.clear();
    FFolderDevice = 0;
    FFolderInode = 0;
    FSize = 0;
    FModifiedNs = 0;
    FCommitted = false;
    FSyncedLater = false;
    FOtherNames = false;
    FThroughLink = false;
}

TResult<void, TStageFailure> TStagedFile::Stage(const QString& target, QByteArrayView bytes, const TFileSnapshot& like,
                                                const TStageOptions& options)
{
    Reset(target);
    // The file read, taken over: closed on a failure, kept for the commit
    // after a success. (Handed over with another target, it is not the file
    // to replace.)
    TFileHandle original;
    if (options.Original && options.LikeIsTarget)
        original = std::move(*options.Original);
    if (target.isEmpty())
        return Fail(TStageFailure::sfError, SystemErrorText(ENOENT));
    const auto openFolder = [&options](const QString& folder) {
        return options.Folders ? options.Folders->Open(folder) : std::make_shared<const TOpenFolder>(folder);
    };

    // The target is looked at through its folder, and so is everything after.
    std::shared_ptr<const TOpenFolder> folder = openFolder(FolderOf(target));
    if (!folder->IsOpen())
        return Fail(TStageFailure::sfError, SystemErrorText(folder->Error()));
    TNewFile file;
    file.Name = NamePartOf(target).toLocal8Bit();
    struct stat st {};
    bool exists = false;
    if (options.LikeIsTarget && like.Exists && like.Regular && like.NamedDirectly) {
        // The reader opened this very name, no link, and told its state: no
        // second look is needed here. Whatever happened to the name since is
        // seen by the last check before the replace.
        exists = true;
        st.st_mode = S_IFREG | static_cast<mode_t>(like.Mode);
        st.st_uid = like.Owner;
        st.st_dev = static_cast<dev_t>(like.Device);
        st.st_ino = static_cast<ino_t>(like.Inode);
    } else {
        exists = ::fstatat(folder->Fd(), file.Name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && errno != ENOENT)
            return Fail(TStageFailure::sfError, SystemErrorText(errno));
    }
    if (exists && S_ISLNK(st.st_mode)) {
        // The link stays; the file it points to gets the new content.
        char resolved[PATH_MAX];
        if (!::realpath(QFile::encodeName(target).constData(), resolved))
            return Fail(TStageFailure::sfError, SystemErrorText(errno));
        FRealTarget = QFile::decodeName(resolved);
        FThroughLink = true;
        folder = openFolder(FolderOf(FRealTarget));
        if (!folder->IsOpen())
            return Fail(TStageFailure::sfError, SystemErrorText(folder->Error()));
        file.Name = NamePartOf(FRealTarget).toLocal8Bit();
        if (::fstatat(folder->Fd(), file.Name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return Fail(errno == ENOENT ? TStageFailure::sfVanished : TStageFailure::sfError, SystemErrorText(errno));
        // A link again: one was put where the resolved file was a moment ago.
        if (S_ISLNK(st.st_mode))
            return Fail(TStageFailure::sfChanged, QString());
    }
    if (options.LikeIsTarget && like.Exists) {
        // A link that was not there when the file was read, or another file
        // in its place: what was read is not what would be replaced.
        if (!exists)
            return Fail(TStageFailure::sfVanished, SystemErrorText(ENOENT));
        if (static_cast<std::uint64_t>(st.st_dev) != like.Device || static_cast<std::uint64_t>(st.st_ino) != like.Inode)
            return Fail(TStageFailure::sfChanged, QString());
    }
    if (exists) {
        if (!S_ISREG(st.st_mode))
            return Fail(TStageFailure::sfError, SystemErrorText(S_ISDIR(st.st_mode) ? EISDIR : EPERM));
        // Renaming over a file needs only a writable folder; the file's own
        // protection must hold too: a file marked read-only (no write bit at
        // all, which binds root as well) or one the user may not write (for
        // instance another user's) is not replaced.
        // The owner's write bit answers for the owner (an access list's owner
        // entry is that bit); others are asked about. What else may refuse
        // the owner (an immutable file) refuses the rename too.
        static const uid_t user = ::geteuid();
        const bool ownerMayWrite = st.st_uid == user && (st.st_mode & S_IWUSR) != 0;
        if ((st.st_mode & 0222) == 0
            || (!ownerMayWrite && ::faccessat(folder->Fd(), file.Name.constData(), W_OK, AT_EACCESS) != 0))
            return Fail(TStageFailure::sfError, SystemErrorText(EACCES));
    }

    // What the file to replace keeps comes from that file itself, read
    // through the handle the reader opened, else through one opened here.
    TFileAttributes attributes;
    if (exists && !original.IsOpen()) {
        original.Reset(OpenOriginalAt(folder->Fd(), file.Name.constData()));
        if (!original.IsOpen()) {
            const int error = errno;
            // A link now where a file was read, or nothing: not the file read.
            if (error == ELOOP)
                return Fail(TStageFailure::sfChanged, QString());
            if (error == ENOENT)
                return Fail(TStageFailure::sfVanished, SystemErrorText(error));
            return AttributesNotKept(SystemErrorText(error));
        }
        struct stat opened {};
        if (::fstat(original.Fd(), &opened) != 0)
            return Fail(TStageFailure::sfError, SystemErrorText(errno));
        if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
            return Fail(TStageFailure::sfChanged, QString());
    }
    if (exists) {
        TResult<TFileAttributes, TFileFailure> read = TFileAttributes::Read(original.Fd());
        if (!read)
            return AttributesNotKept(read.ErrorText());
        attributes = std::move(read).Value();
        file.Attributes = &attributes;
    }

    file.Mode = like.Exists ? static_cast<mode_t>(like.Mode) : (0666 & ~ProcessUmask());
    // Keeping the owner needs privileges the user may not have; the
    // permission bits are kept either way.
    file.SetOwner = like.Exists;
    file.Owner = like.Owner;
    file.Group = like.Group;
    const TStageContent content = [bytes](const std::function<bool(QByteArrayView)>& put) {
        put(bytes);
        return QString();
    };
    const TResult<void, TStageFailure> staged = StageAt(*folder, file, content, options.Syncs, options.WantWriteTime);
    // Only the file that was read guards the commit of what was made from it.
    if (staged && options.LikeIsTarget)
        KeepOriginal(std::move(original));
    return staged;
}

TResult<void, TStageFailure> TStagedFile::StageIn(const TOpenFolder& folder, const QString& name,
                                                  const TStageContent& content, const TStagedAttributes& attributes)
{
    Reset(JoinPath(folder.Path(), name));
    if (!folder.IsOpen())
        return Fail(TStageFailure::sfError, SystemErrorText(folder.Error()));
    TNewFile file;
    file.Name = QFile::encodeName(name);
    file.Mode = static_cast<mode_t>(attributes.Mode & 07777);
    file.SetOwner = attributes.KeepOwner;
    file.OwnerRequired = attributes.KeepOwner;
    file.Owner = attributes.Owner;
    file.Group = attributes.Group;
    file.Attributes = attributes.Attributes;
    return StageAt(folder, file, content, attributes.Syncs);
}

TResult<void, TStageFailure> TStagedFile::StageAt(const TOpenFolder& folder, const TNewFile& file,
                                                  const TStageContent& content, TFileSystemSyncs* syncs,
                                                  bool wantWriteTime)
{
    // No file is made where it could not be removed again.
    if (folder.RefusesRemoval())
        return Fail(TStageFailure::sfNoRemoval, StagingText(kNoRemoval));
    // The file system is taken into the caller's sync before this file is written.
    const bool syncedLater = syncs && syncs->Note(folder.Path());
    // A file made in a folder with a default access list gets that list:
    // it goes again unless the original's list replaces it, so that the
    // folder never adds rights to the file.
    const bool defaultList = folder.HasDefaultAccessList();
    const bool attributes = file.Attributes && !file.Attributes->IsEmpty();
    const bool removeInherited = defaultList && !(attributes && file.Attributes->HasAccessList());
    // The file is born private, unless its final bits give its group no more
    // than everyone else: then no group it has for a moment (before fchown)
    // can read what others could not, and the fchmod is mostly saved. A file
    // that gets an access list or attributes (and one that gets a list from
    // its folder) is born private whatever its bits: a list may grant less
    // than they show.
    const mode_t groupBits = (file.Mode >> 3) & 07;
    const mode_t otherBits = file.Mode & 07;
    const mode_t createMode =
        (file.Mode & 07000) == 0 && (groupBits & ~otherBits) == 0 && !attributes && !defaultList ? file.Mode : 0600;
    // The name carries this run, so that a later run can tell a dead run's
    // leftover from a running one's file.
    int fd = -1;
    QByteArray tempName;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempName = NewRunFileNameEncoded(file.Name, TRunFileKind::rfkStaged);
        fd = OpenWaitingForHandles([&] {
            return ::openat(folder.Fd(), tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            createMode);
        });
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(TStageFailure::sfError, SystemErrorText(errno));
    FTargetName = file.Name;
    FStaged = true;
    FTempName = std::move(tempName);
    FFolderDevice = folder.Device();
    FFolderInode = folder.Inode();

    int error = 0;
    qint64 written = 0;
    const auto put = [fd, &error, &written](QByteArrayView piece) {
        if (error != 0)
            return false;
        if (!WriteAll(fd, piece.data(), piece.size()))
            error = errno != 0 ? errno : EIO;
        else
            written += piece.size();
        return error == 0;
    };
    const QString contentError = content(put);
    bool ok = error == 0 && contentError.isEmpty();
    // After the last write: the owner and mode to compare, and the write time
    // the file keeps (fchown and fchmod change only its status time). Where
    // the folder makes them certain, they are not asked (one call less per
    // file) and the write time stays unknown.
    struct stat own {};
    const bool certain = !wantWriteTime && folder.NewFiles().Known;
    if (ok && certain) {
        const TOpenFolder::TNewFiles& made = folder.NewFiles();
        own.st_mode = S_IFREG | (createMode & ~static_cast<mode_t>(made.Umask));
        own.st_uid = made.Owner;
        own.st_gid = made.Group;
        own.st_size = written;
    } else if (ok && ::fstat(fd, &own) != 0) {
        ok = false;
        error = errno;
    }
    bool setMode = ok && (own.st_mode & 07777) != file.Mode;
    TStageFailure reason = TStageFailure::sfError;
    if (ok && file.SetOwner && (own.st_uid != file.Owner || own.st_gid != file.Group)) {
        if (::fchown(fd, file.Owner, file.Group) != 0) {
            if (file.OwnerRequired) {
                ok = false;
                error = errno;
                reason = TStageFailure::sfOwner;
            } else {
                (void)::fchown(fd, static_cast<uid_t>(-1), file.Group);
            }
        }
        setMode = ok; // a new owner or group may have cleared bits
    }
    // After the owner (a new owner clears some attributes, such as file
    // capabilities), before the bits (a list sets the group's and others'
    // bits from its entries; the special bits are not in it).
    if (ok && removeInherited && ::fremovexattr(fd, kAccessListAttribute) != 0 && errno != ENODATA
        && errno != ENOTSUP) {
        ok = false;
        error = errno;
        reason = TStageFailure::sfAttributes;
    }
    if (ok && attributes) {
        if (const TResult<void, TFileFailure> given = file.Attributes->ApplyTo(fd); !given) {
            Discard();
            (void)::close(fd);
            return AttributesNotKept(given.ErrorText());
        }
    }
    if (ok && (attributes || removeInherited))
        setMode = true;
    if (setMode && ::fchmod(fd, file.Mode) != 0) {
        ok = false;
        error = errno;
    }
    if (ok && !syncedLater && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        Discard();
        if (reason == TStageFailure::sfAttributes)
            return AttributesNotKept(SystemErrorText(error));
        return Fail(reason, error != 0 ? SystemErrorText(error) : contentError);
    }
    FSize = own.st_size;
    FModifiedNs = certain ? 0 : NanosecondsOf(own.st_mtim);
    FSyncedLater = syncedLater;
    return Success();
}

TResult<void, TStageFailure> TStagedFile::Commit(TCommitMode mode, const TFileSnapshot& expected, bool syncFolder)
{
    if (!FStaged)
        return Fail(TStageFailure::sfError, SystemErrorText(ENOENT));
    const TOpenFolder folder(Folder());
    if (const TResult<void, TStageFailure> committed = CommitAt(folder, mode, expected); !committed)
        return committed;
    if (syncFolder) {
        if (const TResult<void, TFileFailure> synced = SyncFolder(Folder()); !synced)
            return Fail(TStageFailure::sfError, synced.ErrorText());
    }
    return Success();
}

TResult<void, TStageFailure> TStagedFile::CommitIn(const TOpenFolder& folder, TCommitMode mode,
                                                   const TFileSnapshot& expected)
{
    if (folder.IsOpen() && folder.Path() == FolderPartOf(FRealTarget))
        return CommitAt(folder, mode, expected);
    if (!FStaged)
        return Fail(TStageFailure::sfError, SystemErrorText(ENOENT));
    const TOpenFolder own(Folder());
    return CommitAt(own, mode, expected);
}

bool TStagedFile::IsIn(const TOpenFolder& folder) const
{
    return folder.IsOpen() && folder.Device() == FFolderDevice && folder.Inode() == FFolderInode
           && folder.Path() == FolderPartOf(FRealTarget);
}

TFileSnapshot TStagedFile::TargetSnapshotIn(const TOpenFolder& folder) const
{
    if (IsIn(folder))
        return TakeFileSnapshotAt(folder.Fd(), FTargetName.constData(), false);
    return TakeFileSnapshot(FRealTarget);
}

TResult<void, TStageFailure> TStagedFile::CommitAt(const TOpenFolder& folder, TCommitMode mode,
                                                   const TFileSnapshot& expected)
{
    if (!FStaged)
        return Fail(TStageFailure::sfError, SystemErrorText(ENOENT));
    if (!folder.IsOpen()) {
        const int error = folder.Error();
        Discard();
        return Fail(error == ENOENT ? TStageFailure::sfVanished : TStageFailure::sfError, SystemErrorText(error));
    }
    if (folder.Device() != FFolderDevice || folder.Inode() != FFolderInode) {
        // Another folder has taken the path: nothing is looked for in it. The
        // staged file stays in the folder it was made in, where the next run
        // removes it as a dead run's.
        LetGoOfTemporaryFile();
        return Fail(TStageFailure::sfChanged, QString());
    }
    const int folderFd = folder.Fd();
    const char* from = FTempName.constData();
    const char* to = FTargetName.constData();
    if (mode == TCommitMode::cmReplaceSame) {
        if (const TResult<void, TStageFailure> replaced = ReplaceCheckedAt(folder, from, to, expected); !replaced)
            return replaced;
    } else if (mode == TCommitMode::cmNoReplace) {
        if (const TResult<void, TFileFailure> renamed = RenameNoReplaceAt(folderFd, from, folderFd, to); !renamed) {
            Discard();
            return Fail(renamed.Reason() == TFileFailure::flfExists ? TStageFailure::sfExists : TStageFailure::sfError,
                        renamed.ErrorText());
        }
    } else if (::renameat(folderFd, from, folderFd, to) != 0) {
        const int error = errno;
        Discard();
        return Fail(error == EEXIST ? TStageFailure::sfExists : TStageFailure::sfError, SystemErrorText(error));
    }
    LetGoOfTemporaryFile();
    FCommitted = true;
    return Success();
}

TResult<void, TStageFailure> TStagedFile::ReplaceCheckedAt(const TOpenFolder& folder, const char* from, const char* to,
                                                           const TFileSnapshot& expected)
{
    const int folderFd = folder.Fd();
    // The file to replace, open read-only: the one the reader opened, else
    // opened now (its status is then the last check's, so the lease below
    // guards the very file checked). A name that cannot be opened (no read
    // permission left) is checked by name, without the lease.
    TFileHandle opened;
    int fd = FOriginal.Fd();
    TFileSnapshot now;
    if (fd < 0) {
        opened.Reset(OpenOriginalAt(folderFd, to));
        if (opened.IsOpen()) {
            fd = opened.Fd();
            struct stat st {};
            if (::fstat(fd, &st) == 0)
                now = SnapshotOfStatus(st);
        } else if (errno == EWOULDBLOCK) {
            // Another program holds a lease to write it.
            Discard();
            return Fail(TStageFailure::sfInUse, StagingText(kInUse));
        }
    }
    // The last check: a link now at the name is not followed, it is another file.
    if (!now.Exists)
        now = TakeFileSnapshotAt(folderFd, to, false);
    if (!now.Exists) {
        Discard();
        return Fail(TStageFailure::sfVanished, SystemErrorText(ENOENT));
    }
    if (!now.SameState(expected)) {
        Discard();
        return Fail(TStageFailure::sfChanged, QString());
    }
    if (const TBeforeReplaceHook hook = gBeforeReplaceHook.load())
        hook(FRealTarget);
    // The lease: refused while another program holds the file open for
    // writing (what it writes after the swap would go into the replaced
    // file); broken when one begins to open it for writing before the swap
    // is done (it then waits for the lease, and finds the original back).
    bool leased = false;
    if (fd >= 0 && !folder.LeasesRefused()) {
        bool fileSystemRefuses = false;
        const TReadLease lease = TakeReadLease(fd, expected.Owner, &fileSystemRefuses);
        if (lease == TReadLease::rlInUse) {
            Discard();
            return Fail(TStageFailure::sfInUse, StagingText(kInUse));
        }
        if (fileSystemRefuses)
            folder.NoteLeasesRefused();
        leased = lease == TReadLease::rlHeld;
    }
    FOtherNames = now.Links > 1;
    if (const TBeforeReplaceHook hook = gBeforeSwapHook.load(); hook && leased)
        hook(FRealTarget);
    if (::renameat2(folderFd, from, folderFd, to, RENAME_EXCHANGE) != 0) {
        const int error = errno;
        if (!ExchangeUnsupported(error)) {
            Discard();
            return Fail(TStageFailure::sfError, SystemErrorText(error));
        }
        // Some file systems cannot exchange two names (many FUSE file
        // systems, NFS): there the rename follows the check at once, and a
        // write that lands between the two cannot be told.
        if (leased && !ReadLeaseIntact(fd)) {
            Discard();
            return Fail(TStageFailure::sfInUse, StagingText(kInUse));
        }
        if (::renameat(folderFd, from, folderFd, to) != 0) {
            const int renameError = errno;
            Discard();
            return Fail(TStageFailure::sfError, SystemErrorText(renameError));
        }
        return Success();
    }
    if (const TBeforeReplaceHook hook = gAfterSwapHook.load())
        hook(FRealTarget);
    // The original now has the temporary name. A program that began to open
    // it for writing meanwhile waits for the lease: the original goes back
    // before it may go on.
    const bool inUse = leased && !ReadLeaseIntact(fd);
    // A write that landed between the check and the exchange shows here (its
    // write time or size); the status change time is not compared, the
    // exchange itself moved it.
    const TFileSnapshot swapped = inUse ? TFileSnapshot() : TakeFileSnapshotAt(folderFd, from, false);
    if (inUse || (swapped.Exists && !SameStateApartFromChange(swapped, expected))) {
        if (::renameat2(folderFd, from, folderFd, to, RENAME_EXCHANGE) == 0) {
            Discard();
            return inUse ? Fail(TStageFailure::sfInUse, StagingText(kInUse))
                         : Fail(TStageFailure::sfChanged, QString());
        }
        const int error = errno;
        return KeepChangedOriginalAt(folderFd, from, to, error,
                                     inUse ? Fail(TStageFailure::sfInUse, StagingText(kInUse))
                                           : Fail(TStageFailure::sfChanged, QString()));
    }
    // The replaced original goes; a failure leaves it under the temporary
    // name, which the next run removes. The lease goes with the handle,
    // after the swap.
    (void)::unlinkat(folderFd, from, 0);
    return Success();
}

TFailure<TStageFailure> TStagedFile::KeepChangedOriginalAt(int folderFd, const char* from, const char* to,
                                                           int swapError, TFailure<TStageFailure> back)
{
    // The changed original holds a write that is in no backup; under the
    // temporary name the next run's sweep would delete it. Its own name comes
    // first, where nothing took it meanwhile; else a name of its own beside it.
    LetGoOfTemporaryFile();
    if (const TBeforeReplaceHook hook = gBeforeKeepHook.load())
        hook(FRealTarget);
    TResult<void, TFileFailure> moved = RenameNoReplaceAt(folderFd, from, folderFd, to);
    if (moved)
        return back;
    QByteArray kept;
    for (int attempt = 0; attempt < 100 && !moved && moved.Reason() == TFileFailure::flfExists; ++attempt) {
        kept = KeptNameFor(FTargetName, attempt);
        moved = RenameNoReplaceAt(folderFd, from, folderFd, kept.constData());
    }
    if (moved) {
        RegisterStagedFileTexts();
        return Fail(TStageFailure::sfError,
                    TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kKeptAs),
                                                              JoinPath(Folder(), QFile::decodeName(kept))));
    }
    // Nothing could move it: the report names where it is.
    return Fail(TStageFailure::sfError,
                SystemErrorText(swapError) + u" ("_s + JoinPath(Folder(), QFile::decodeName(from)) + u')');
}

} // namespace pyrax
