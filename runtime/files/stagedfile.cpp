#include "runtime/files/stagedfile.h"

#include "runtime/files/durable.h"
#include "runtime/files/filesystemsyncs.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return u"."_s;
    return slash == 0 ? u"/"_s : path.left(slash);
}

// The process's umask, read without changing it (umask() itself would change
// it for every thread for a moment).
mode_t ProcessUmask()
{
    static const mode_t mask = [] {
        mode_t value = 022;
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

QString RandomSuffix()
{
    static const char16_t kChars[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 8; ++i)
        suffix += QChar(kChars[QRandomGenerator::global()->bounded(36)]);
    return suffix;
}

// The start of a process in clock ticks since boot (field 22 of
// /proc/<pid>/stat); nothing when the process does not exist or has ended
// (a zombie has ended), or when /proc cannot tell.
struct TProcessProbe {
    bool Running = false;
    bool Known = false; // false: /proc could not tell whether it runs
    std::uint64_t Start = 0;
};

TProcessProbe ProbeProcess(const char* statPath)
{
    TProcessProbe probe;
    const int fd = ::open(statPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        probe.Known = errno == ENOENT || errno == ESRCH;
        return probe;
    }
    char buffer[1024];
    ssize_t size = 0;
    do
        size = ::read(fd, buffer, sizeof buffer - 1);
    while (size < 0 && errno == EINTR);
    ::close(fd);
    if (size <= 0)
        return probe;
    buffer[size] = 0;
    // The command name (field 2) may hold spaces and parentheses: the fields
    // that follow start after its last ')'.
    const char* cursor = std::strrchr(buffer, ')');
    if (!cursor)
        return probe;
    ++cursor;
    for (int field = 3; field <= 22; ++field) {
        while (*cursor == ' ')
            ++cursor;
        if (!*cursor)
            return probe;
        if (field == 3 && (*cursor == 'Z' || *cursor == 'X')) {
            probe.Known = true;
            return probe;
        }
        if (field == 22) {
            char* end = nullptr;
            probe.Start = std::strtoull(cursor, &end, 10);
            if (end == cursor)
                return probe;
            probe.Known = true;
            probe.Running = true;
            return probe;
        }
        while (*cursor && *cursor != ' ')
            ++cursor;
    }
    return probe;
}

// What a staging name tells of the run that made it.
struct TStagingOwner {
    QString System;      // boot and process-namespace marker (12 hex digits)
    qint64 Pid = 0;
    std::uint64_t Start = 0;
};

// This system's marker: one boot of one machine, seen from one process
// namespace (a process id means something only there). Empty when it cannot
// be read; staging names then carry no owner and are never removed.
const QString& ThisSystemMarker()
{
    static const QString marker = [] {
        QFile bootFile(u"/proc/sys/kernel/random/boot_id"_s);
        if (!bootFile.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray boot = bootFile.readAll().trimmed();
        char ns[256];
        const ssize_t nsSize = ::readlink("/proc/self/ns/pid", ns, sizeof ns);
        if (boot.isEmpty() || nsSize <= 0)
            return QString();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(boot);
        hash.addData(QByteArrayView("/", 1));
        hash.addData(QByteArrayView(ns, nsSize));
        return QString::fromLatin1(hash.result().toHex().left(12));
    }();
    return marker;
}

// The owner part of this process's staging names ("<system>-<pid>-<start>"),
// empty when the system cannot tell who we are.
const QString& ThisOwnerPart()
{
    static const QString part = [] {
        if (ThisSystemMarker().isEmpty())
            return QString();
        const TProcessProbe self = ProbeProcess("/proc/self/stat");
        if (!self.Running)
            return QString();
        return ThisSystemMarker() + u'-' + QString::number(::getpid()) + u'-' + QString::number(self.Start);
    }();
    return part;
}

bool IsRandomChar(QChar ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
}

bool IsDigitsOnly(QStringView text)
{
    if (text.isEmpty() || text.size() > 20)
        return false;
    for (const QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

bool IsHexOnly(QStringView text)
{
    for (const QChar ch : text)
        if (!((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f')))
            return false;
    return true;
}

constexpr QStringView kMiddle = u".pyrax-";
constexpr QStringView kEnd = u".tmp";
constexpr qsizetype kRandomChars = 8;
constexpr qsizetype kSystemChars = 12;

// Parses a staging name. Names of the form without an owner
// (".<name>.pyrax-<random>.tmp") are staging names with an empty owner.
std::optional<TStagingOwner> ParseStagingName(QStringView name)
{
    if (name.size() < 2 + kMiddle.size() + kRandomChars + kEnd.size() || !name.startsWith(u'.')
        || !name.endsWith(kEnd))
        return std::nullopt;
    QStringView rest = name.sliced(1).chopped(kEnd.size()); // "<name>.pyrax-[owner-]<random>"
    for (const QChar ch : rest.last(kRandomChars))
        if (!IsRandomChar(ch))
            return std::nullopt;
    rest.chop(kRandomChars);
    if (rest.endsWith(kMiddle))
        return rest.size() > kMiddle.size() ? std::optional<TStagingOwner>(TStagingOwner{}) : std::nullopt;
    // "<name>.pyrax-<system>-<pid>-<start>-"
    if (!rest.endsWith(u'-'))
        return std::nullopt;
    rest.chop(1);
    const qsizetype startDash = rest.lastIndexOf(u'-');
    if (startDash < 0)
        return std::nullopt;
    const QStringView start = rest.sliced(startDash + 1);
    rest.truncate(startDash);
    const qsizetype pidDash = rest.lastIndexOf(u'-');
    if (pidDash < 0)
        return std::nullopt;
    const QStringView pid = rest.sliced(pidDash + 1);
    rest.truncate(pidDash);
    if (!IsDigitsOnly(start) || !IsDigitsOnly(pid) || rest.size() < kSystemChars)
        return std::nullopt;
    const QStringView system = rest.last(kSystemChars);
    rest.chop(kSystemChars);
    if (!IsHexOnly(system) || !rest.endsWith(kMiddle) || rest.size() <= kMiddle.size())
        return std::nullopt;
    TStagingOwner owner;
    owner.System = system.toString();
    owner.Pid = pid.toLongLong();
    owner.Start = start.toULongLong();
    return owner;
}

} // namespace

bool IsStagingFileName(QStringView name)
{
    return ParseStagingName(name).has_value();
}

bool RemoveStagingLeftover(int folderFd, const char* name)
{
    if (name[0] != '.')
        return false;
    const std::optional<TStagingOwner> owner = ParseStagingName(QFile::decodeName(name));
    // Only a name this system gave can be judged: the process id of another
    // machine, boot or namespace says nothing here.
    if (!owner || owner->System.isEmpty() || owner->System != ThisSystemMarker() || owner->Pid <= 0)
        return false;
    if (owner->Pid == ::getpid())
        return false;
    const QByteArray statPath = "/proc/" + QByteArray::number(owner->Pid) + "/stat";
    const TProcessProbe probe = ProbeProcess(statPath.constData());
    // Alive, or unknown: keep. A process with this id but another start is a
    // later one that reused the id: the owner is gone.
    if (!probe.Known || (probe.Running && probe.Start == owner->Start))
        return false;
    struct stat st {};
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
        || st.st_uid != ::geteuid())
        return false;
    return ::unlinkat(folderFd, name, 0) == 0;
}

QString StagingOwnerOfThisProcess()
{
    return ThisOwnerPart();
}

bool TFileSnapshot::SameContentState(const TFileSnapshot& other) const
{
    return Exists == other.Exists && Device == other.Device && Inode == other.Inode
           && Size == other.Size && ModifiedNs == other.ModifiedNs;
}

namespace {

qint64 ModifiedNsOf(const struct stat& st)
{
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

TFileSnapshot SnapshotOfStatus(const struct stat& st)
{
    TFileSnapshot snapshot;
    snapshot.Exists = true;
    snapshot.Regular = S_ISREG(st.st_mode);
    snapshot.Device = static_cast<std::uint64_t>(st.st_dev);
    snapshot.Inode = static_cast<std::uint64_t>(st.st_ino);
    snapshot.Size = static_cast<qint64>(st.st_size);
    snapshot.ModifiedNs = ModifiedNsOf(st);
    snapshot.Mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    snapshot.Owner = st.st_uid;
    snapshot.Group = st.st_gid;
    return snapshot;
}

// The part of `path` after its last slash.
const char* NameOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return path.constData() + slash + 1;
}

} // namespace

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

TFileSnapshot TakeFileSnapshotAt(int folderFd, const char* name)
{
    struct stat st {};
    if (!*name || ::fstatat(folderFd, name, &st, 0) != 0)
        return {};
    return SnapshotOfStatus(st);
}

TOpenFolder::TOpenFolder(const QString& folder)
    : FPath(folder)
{
    // A handle only to look names up in: no read access needed, nothing to close but the handle.
    if (!folder.isEmpty())
        FFd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

TOpenFolder::~TOpenFolder()
{
    if (FFd >= 0)
        ::close(FFd);
}

TStagedFile::~TStagedFile()
{
    Discard();
}

QString TStagedFile::Folder() const
{
    return FolderOf(FRealTarget);
}

void TStagedFile::Discard()
{
    if (FTempPath.isEmpty())
        return;
    ::unlink(QFile::encodeName(FTempPath).constData());
    FTempPath.clear();
}

TResult<void, TStageFailure> TStagedFile::Stage(const QString& target, QByteArrayView bytes,
                                               const TFileSnapshot& like, TFileSystemSyncs* syncs)
{
    Discard();
    FSize = 0;
    FModifiedNs = 0;
    FCommitted = false;
    FSyncedLater = false;
    FRealTarget = target;
    if (target.isEmpty())
        return Fail(TStageFailure::sfError, SystemErrorText(ENOENT));

    const QByteArray encodedTarget = QFile::encodeName(target);
    struct stat st {};
    if (::lstat(encodedTarget.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // The link stays; the file it points to gets the new content.
            char resolved[PATH_MAX];
            if (!::realpath(encodedTarget.constData(), resolved))
                return Fail(TStageFailure::sfError, SystemErrorText(errno));
            FRealTarget = QFile::decodeName(resolved);
            if (::stat(resolved, &st) != 0)
                return Fail(TStageFailure::sfError, SystemErrorText(errno));
        }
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
            || (!ownerMayWrite
                && ::faccessat(AT_FDCWD, QFile::encodeName(FRealTarget).constData(), W_OK, AT_EACCESS) != 0))
            return Fail(TStageFailure::sfError, SystemErrorText(EACCES));
    } else if (errno != ENOENT) {
        return Fail(TStageFailure::sfError, SystemErrorText(errno));
    }

    const QString folder = Folder();
    // The file system is taken into the caller's sync before this file is written.
    const bool syncedLater = syncs && syncs->Note(folder);
    const QString name = FRealTarget.mid(FRealTarget.lastIndexOf(u'/') + 1);
    // Never half a surrogate pair, whose bytes would not name the file.
    QString head = name.left(60);
    if (head.size() == 60 && head.back().isHighSurrogate())
        head.chop(1);
    // The owner part lets a later run tell a dead run's leftovers from a
    // running one's files.
    const QString owner = ThisOwnerPart().isEmpty() ? QString() : ThisOwnerPart() + u'-';
    const mode_t mode = like.Exists ? static_cast<mode_t>(like.Mode) : (0666 & ~ProcessUmask());
    // The file is born private, unless its final bits give its group no more
    // than everyone else: then no group it has for a moment (before fchown)
    // can read what others could not, and the fchmod is mostly saved.
    const mode_t groupBits = (mode >> 3) & 07;
    const mode_t otherBits = mode & 07;
    const mode_t createMode = (mode & 07000) == 0 && (groupBits & ~otherBits) == 0 ? mode : 0600;
    int fd = -1;
    QString tempPath;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // Short enough for any name limit, recognizable if a crash leaves it.
        tempPath = folder + u"/."_s + head + u".pyrax-"_s + owner + RandomSuffix() + u".tmp"_s;
        fd = ::open(QFile::encodeName(tempPath).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, createMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(TStageFailure::sfError, SystemErrorText(errno));
    FTempPath = tempPath;

    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    // After the last write: the owner and mode to compare, and the write time
    // the file keeps (fchown and fchmod change only its status time).
    struct stat own {};
    ok = ok && ::fstat(fd, &own) == 0;
    bool setMode = ok && (own.st_mode & 07777) != mode;
    if (ok && like.Exists && (own.st_uid != like.Owner || own.st_gid != like.Group)) {
        // Keeping the owner needs privileges the user may not have; the
        // permission bits below are kept either way.
        if (::fchown(fd, like.Owner, like.Group) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), like.Group);
        setMode = true; // a new owner or group may have cleared bits
    }
    if (setMode)
        ok = ::fchmod(fd, mode) == 0;
    ok = ok && (syncedLater || ::fsync(fd) == 0);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        Discard();
        return Fail(TStageFailure::sfError, SystemErrorText(error));
    }
    FSize = bytes.size();
    FModifiedNs = ModifiedNsOf(own);
    FSyncedLater = syncedLater;
    return Success();
}

TResult<void, TStageFailure> TStagedFile::Commit(TCommitMode mode, const TFileSnapshot& expected, bool syncFolder)
{
    if (const TResult<void, TStageFailure> committed = CommitAt(AT_FDCWD, mode, expected); !committed)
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
    const bool inFolder = folder.IsOpen() && folder.Path() == Folder();
    return CommitAt(inFolder ? folder.Fd() : AT_FDCWD, mode, expected);
}

TResult<void, TStageFailure> TStagedFile::CommitAt(int folderFd, TCommitMode mode, const TFileSnapshot& expected)
{
    if (FTempPath.isEmpty())
        return Fail(TStageFailure::sfError, SystemErrorText(ENOENT));
    // Both files are in Folder(): with it open, their names are enough.
    const QByteArray fromPath = QFile::encodeName(FTempPath);
    const QByteArray toPath = QFile::encodeName(FRealTarget);
    const char* from = folderFd == AT_FDCWD ? fromPath.constData() : NameOf(fromPath);
    const char* to = folderFd == AT_FDCWD ? toPath.constData() : NameOf(toPath);
    if (mode == TCommitMode::cmReplaceSame) {
        const TFileSnapshot now = TakeFileSnapshotAt(folderFd, to);
        if (!now.Exists) {
            Discard();
            return Fail(TStageFailure::sfVanished, SystemErrorText(ENOENT));
        }
        if (!now.SameContentState(expected)) {
            Discard();
            return Fail(TStageFailure::sfChanged, QString());
        }
    }
    if (mode == TCommitMode::cmNoReplace) {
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
    FTempPath.clear();
    FCommitted = true;
    return Success();
}

} // namespace pyrax
