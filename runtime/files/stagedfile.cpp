#include "runtime/files/stagedfile.h"

#include "runtime/files/durable.h"

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

} // namespace

bool IsStagingFileName(QStringView name)
{
    // "." + up to 60 characters of the target's name + ".pyrax-" + 8 of
    // kChars + ".tmp" (see Stage()).
    constexpr QStringView kMiddle = u".pyrax-";
    constexpr QStringView kEnd = u".tmp";
    constexpr qsizetype kSuffix = 8;
    const qsizetype tail = kMiddle.size() + kSuffix + kEnd.size();
    if (name.size() < 1 + tail || !name.startsWith(u'.') || !name.endsWith(kEnd))
        return false;
    const QStringView rest = name.last(tail);
    if (!rest.startsWith(kMiddle))
        return false;
    for (const QChar ch : rest.sliced(kMiddle.size(), kSuffix))
        if (!((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')))
            return false;
    return true;
}

bool TFileSnapshot::SameContentState(const TFileSnapshot& other) const
{
    return Exists == other.Exists && Device == other.Device && Inode == other.Inode
           && Size == other.Size && ModifiedNs == other.ModifiedNs;
}

TFileSnapshot TakeFileSnapshot(const QString& path)
{
    TFileSnapshot snapshot;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return snapshot;
    snapshot.Exists = true;
    snapshot.Regular = S_ISREG(st.st_mode);
    snapshot.Device = static_cast<std::uint64_t>(st.st_dev);
    snapshot.Inode = static_cast<std::uint64_t>(st.st_ino);
    snapshot.Size = static_cast<qint64>(st.st_size);
    snapshot.ModifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    snapshot.Mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    snapshot.Owner = st.st_uid;
    snapshot.Group = st.st_gid;
    return snapshot;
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
                                               const TFileSnapshot& like)
{
    Discard();
    FSize = 0;
    FCommitted = false;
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
        if ((st.st_mode & 0222) == 0
            || ::faccessat(AT_FDCWD, QFile::encodeName(FRealTarget).constData(), W_OK, AT_EACCESS) != 0)
            return Fail(TStageFailure::sfError, SystemErrorText(EACCES));
    } else if (errno != ENOENT) {
        return Fail(TStageFailure::sfError, SystemErrorText(errno));
    }

    const QString folder = Folder();
    const QString name = FRealTarget.mid(FRealTarget.lastIndexOf(u'/') + 1);
    int fd = -1;
    QString tempPath;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // Short enough for any name limit, recognizable if a crash leaves it.
        tempPath = folder + u"/."_s + name.left(60) + u".pyrax-"_s + RandomSuffix() + u".tmp"_s;
        fd = ::open(QFile::encodeName(tempPath).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(TStageFailure::sfError, SystemErrorText(errno));
    FTempPath = tempPath;

    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    if (ok && like.Exists) {
        struct stat own {};
        if (::fstat(fd, &own) == 0 && (own.st_uid != like.Owner || own.st_gid != like.Group)) {
            // Keeping the owner needs privileges the user may not have; the
            // permission bits below are kept either way.
            if (::fchown(fd, like.Owner, like.Group) != 0)
                (void)::fchown(fd, static_cast<uid_t>(-1), like.Group);
        }
    }
    if (ok) {
        const mode_t mode = like.Exists ? static_cast<mode_t>(like.Mode) : (0666 & ~ProcessUmask());
        ok = ::fchmod(fd, mode) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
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
    return Success();
}

TResult<void, TStageFailure> TStagedFile::Commit(TCommitMode mode, const TFileSnapshot& expected, bool syncFolder)
{
    if (FTempPath.isEmpty())
        return Fail(TStageFailure::sfError, SystemErrorText(ENOENT));
    if (mode == TCommitMode::cmReplaceSame) {
        const TFileSnapshot now = TakeFileSnapshot(FRealTarget);
        if (!now.Exists) {
            Discard();
            return Fail(TStageFailure::sfVanished, SystemErrorText(ENOENT));
        }
        if (!now.SameContentState(expected)) {
            Discard();
            return Fail(TStageFailure::sfChanged, QString());
        }
    }
    const QByteArray from = QFile::encodeName(FTempPath);
    const QByteArray to = QFile::encodeName(FRealTarget);
    if (mode == TCommitMode::cmNoReplace) {
        if (const TResult<void, TFileFailure> renamed = RenameNoReplace(from, to); !renamed) {
            Discard();
            return Fail(renamed.Reason() == TFileFailure::flfExists ? TStageFailure::sfExists : TStageFailure::sfError,
                        renamed.ErrorText());
        }
    } else if (::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        Discard();
        return Fail(error == EEXIST ? TStageFailure::sfExists : TStageFailure::sfError, SystemErrorText(error));
    }
    FTempPath.clear();
    FCommitted = true;
    if (syncFolder) {
        if (const TResult<void, TFileFailure> synced = SyncFolder(Folder()); !synced)
            return Fail(TStageFailure::sfError, synced.ErrorText());
    }
    return Success();
}

} // namespace pyrax
