#include "engine/restore/restore.h"

#include "runtime/files/durable.h"
#include "runtime/files/leftovers.h"
#include "runtime/files/stagedfile.h"

#include "engine/output/backup.h"
#include "runtime/fileprops/date.h"
#include "runtime/files/files.h"
#include "runtime/storage/base64.h"
#include "runtime/system/system.h"
#include "runtime/system/translation.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

const char16_t* const kNoChanges = u"Keine Dateien zum Wiederherstellen gefunden";
const char16_t* const kSuccess = u"Wiederherstellung erfolgreich";
const char16_t* const kFailed = u"Wiederherstellung fehlgeschlagen";
const char16_t* const kCancelled = u"Wiederherstellung abgebrochen";
const char16_t* const kReady = u"Bereit zur Wiederherstellung";
const char16_t* const kRestoring = u"Wird wiederhergestellt";
const char16_t* const kRestored = u"Wiederhergestellt";
const char16_t* const kThroughLink = u"Der Pfad führt über eine Verknüpfung";
const char16_t* const kNotRegularFile = u"Keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)";
const char16_t* const kChangedWhileRestoring = u"Die Datei wurde während der Wiederherstellung geändert";
const char16_t* const kOwnerNotKept = u"Besitzer und Gruppe der Datei lassen sich nicht beibehalten: %s1";

constexpr qsizetype kCopyBlock = 256 * 1024;

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// A read-only archive, discarded (never rewritten) when it goes.
class TArchive {
public:
    TArchive(const QString& path, QString* error)
    {
        int code = 0;
        FZip = ::zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!FZip && error)
            *error = ZipErrorText(code);
    }
    ~TArchive()
    {
        if (FZip)
            ::zip_discard(FZip);
    }
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;

    zip_t* get() const { return FZip; }

    // The safe paths of the entry comments with the index of the first entry
    // that names each; nothing for entries without a usable comment.
    QHash<QString, zip_uint64_t> CommentPaths() const
    {
        QHash<QString, zip_uint64_t> paths;
        const zip_int64_t count = ::zip_get_num_entries(FZip, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const auto index = static_cast<zip_uint64_t>(i);
            zip_uint32_t length = 0;
            const char* comment = ::zip_file_get_comment(FZip, index, &length, ZIP_FL_ENC_RAW);
            if (!comment || length == 0)
                continue;
            bool ok = false;
            const QString path = DecodeBase64(QString::fromLatin1(comment, static_cast<qsizetype>(length)), &ok);
            if (ok && IsSafeRestorePath(path) && !paths.contains(path))
                paths.insert(path, index);
        }
        return paths;
    }

private:
    zip_t* FZip = nullptr;
};

QString Text(const char16_t* german)
{
    RegisterRestoreTexts();
    return Tr(QString::fromUtf16(german));
}

// Opens the folder of the absolute path `path` one part at a time from "/",
// never through a link: a part that is a link (or no folder) refuses the
// path. Missing folders are made on the way, as real folders. Answers the
// open folder, or null with the reason in `error`.
std::unique_ptr<TOpenFolder> OpenFolderWithoutLinks(const QString& path, QString* error)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folderPath = slash <= 0 ? u"/"_s : path.left(slash);
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = SystemErrorText(errno);
        return nullptr;
    }
    for (const QStringView part : QStringView(folderPath).split(u'/', Qt::SkipEmptyParts)) {
        const QByteArray name = QFile::encodeName(part.toString());
        constexpr int kFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(fd, name.constData(), kFlags);
        if (next < 0 && errno == ENOENT && (::mkdirat(fd, name.constData(), 0777) == 0 || errno == EEXIST))
            next = ::openat(fd, name.constData(), kFlags);
        if (next < 0) {
            const int code = errno;
            struct stat st {};
            const bool link = ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            ::close(fd);
            *error = link ? Text(kThroughLink) : SystemErrorText(code);
            return nullptr;
        }
        ::close(fd);
        fd = next;
    }
    return std::make_unique<TOpenFolder>(folderPath, fd);
}

// Writes entry `index` of `za` over `target` as writing a run's files does:
// through the target's folder opened without links, a staged file that gets
// the mode of the backup and the current file's owner and group, and a
// checked replace. The target is untouched unless everything succeeded.
bool RestoreEntry(zip_t* za, zip_uint64_t index, const QString& target, QString* error)
{
    auto fail = [error](const QString& text) {
        *error = text;
        return false;
    };

    // The permission bits, and whether the entry is a regular file at all.
    mode_t mode = 0;
    bool hasMode = false;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (::zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX
        && (attributes >> 16) != 0) {
        const auto unixMode = static_cast<mode_t>(attributes >> 16);
        if ((unixMode & S_IFMT) != 0 && (unixMode & S_IFMT) != S_IFREG)
            return fail(SystemErrorText(EINVAL));
        mode = unixMode & 0777;
        hasMode = true;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (::zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return fail(QString::fromUtf8(::zip_strerror(za)));

    const std::unique_ptr<TOpenFolder> folder = OpenFolderWithoutLinks(target, error);
    if (!folder)
        return false;
    // A dead restore's or run's temporary files in the folder go first.
    SweepStagedLeftoversOnce(folder->Path());
    const QString name = target.mid(target.lastIndexOf(u'/') + 1);
    // Only a regular file is restored over, and never through a link.
    const TFileSnapshot current = TakeFileSnapshotAt(folder->Fd(), QFile::encodeName(name).constData(), false);
    if (current.Exists && !current.Regular) {
        struct stat kind {};
        ::fstatat(folder->Fd(), QFile::encodeName(name).constData(), &kind, AT_SYMLINK_NOFOLLOW);
        if (S_ISLNK(kind.st_mode))
            return fail(Text(kThroughLink));
        return fail(S_ISDIR(kind.st_mode) ? SystemErrorText(EISDIR) : Text(kNotRegularFile));
    }
    TStagedAttributes restored;
    restored.Mode = hasMode ? mode : current.Exists ? current.Mode : 0644;
    // The file stays its owner's: it must not come to belong to whoever restores.
    restored.KeepOwner = current.Exists;
    restored.Owner = current.Owner;
    restored.Group = current.Group;

    const TStageContent content = [za, index, &st](const std::function<bool(QByteArrayView)>& put) -> QString {
        zip_file_t* const file = ::zip_fopen_index(za, index, 0);
        if (!file)
            return QString::fromUtf8(::zip_strerror(za));
        QByteArray buffer(kCopyBlock, Qt::Uninitialized);
        zip_uint64_t total = 0;
        for (;;) {
            const zip_int64_t n = ::zip_fread(file, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
            if (n < 0) {
                const QString text = QString::fromUtf8(::zip_file_strerror(file));
                ::zip_fclose(file);
                return text;
            }
            if (n == 0)
                break;
            if (!put(QByteArrayView(buffer.constData(), static_cast<qsizetype>(n)))) {
                ::zip_fclose(file);
                return QString(); // the system's reason is told
            }
            total += static_cast<zip_uint64_t>(n);
        }
        // Closing reports a checksum that did not match.
        if (const int closeCode = ::zip_fclose(file); closeCode != 0)
            return ZipErrorText(closeCode);
        if (total != st.size)
            return ZipErrorText(ZIP_ER_INCONS);
        return QString();
    };
    TStagedFile staged;
    if (const TResult<void, TStageFailure> done = staged.StageIn(*folder, name, content, restored); !done)
        return fail(done.Reason() == TStageFailure::sfOwner
                        ? TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kOwnerNotKept), done.ErrorText())
                        : done.ErrorText());
    // The file must still be the one looked at: an edit made meanwhile is kept.
    const TResult<void, TStageFailure> committed =
        current.Exists ? staged.CommitIn(*folder, TStagedFile::TCommitMode::cmReplaceSame, current)
                       : staged.CommitIn(*folder, TStagedFile::TCommitMode::cmNoReplace);
    if (!committed) {
        const TStageFailure reason = committed.Reason();
        return fail(reason == TStageFailure::sfChanged || reason == TStageFailure::sfVanished
                            || reason == TStageFailure::sfExists
                        ? Text(kChangedWhileRestoring)
                        : committed.ErrorText());
    }
    // The file is in place; a folder that cannot be synced is still reported.
    if (const TResult<void, TFileFailure> synced = SyncFolder(folder->Path()); !synced)
        return fail(synced.ErrorText());
    return true;
}

} // namespace

void RegisterRestoreTexts()
{
    static const bool registered = [] {
        RegisterTexts({ kNoChanges, kSuccess, kFailed, kCancelled, kReady, kRestoring, kRestored, kThroughLink,
                        kNotRegularFile, kChangedWhileRestoring, kOwnerNotKept });
        return true;
    }();
    (void)registered;
}

bool IsSafeRestorePath(const QString& path)
{
    if (!path.startsWith(u'/') || path.size() < 2 || path.endsWith(u'/'))
        return false;
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    // Written one way only: no empty, "." or ".." part, so the path names
    // exactly the place it seems to name.
    for (const QStringView part : QStringView(path).sliced(1).split(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    // The file system's name of it gives it back unchanged (no lone surrogates).
    return QFile::decodeName(QFile::encodeName(path)) == path;
}

// --- TBackupInfo, TRestoreInfo ---------------------------------------------

QString TBackupInfo::GetReadableDT() const
{
    const QString stamp = QFileInfo(FFullPath).fileName().left(15);
    return DateTimeToDisplayStr(CompactStrToDateTime(stamp));
}

QString TRestoreInfo::GetStateAsString() const
{
    RegisterRestoreTexts();
    switch (State()) {
    case TRestoreState::rstReady:
        return Tr(QString::fromUtf16(kReady));
    case TRestoreState::rstRestoring:
        return Tr(QString::fromUtf16(kRestoring));
    case TRestoreState::rstRestored:
        return Tr(QString::fromUtf16(kRestored));
    case TRestoreState::rstFailed:
        return Tr(QString::fromUtf16(kFailed));
    }
    return QString();
}

QString TRestoreInfo::ErrorText() const
{
    const std::lock_guard lock(FErrorLock);
    return FErrorText;
}

void TRestoreInfo::SetErrorText(const QString& text)
{
    const std::lock_guard lock(FErrorLock);
    FErrorText = text;
}

QString TRestoreInfo::GetPath() const
{
    return FFullPath.left(FFullPath.lastIndexOf(u'/') + 1);
}

QString TRestoreInfo::GetFileName() const
{
    return FFullPath.mid(FFullPath.lastIndexOf(u'/') + 1);
}

// --- TRestorer -------------------------------------------------------------

TRestorer::TRestorer(const QString& backupFolder) : FBackupFolder(backupFolder)
{
    RegisterRestoreTexts();
}

TRestorer::~TRestorer() = default;

void TRestorer::Reset()
{
    FRestoreList.clear();
    FBackupList.clear();
    FBackupIndex = -1;
    FLastError.clear();
}

void TRestorer::ReadAvailableBackups()
{
    FBackupList.clear();
    const QStringList archives = ListBackupArchives(FBackupFolder);
    for (auto it = archives.crbegin(); it != archives.crend(); ++it)
        FBackupList.push_back(std::make_unique<TBackupInfo>(*it));
}

const TBackupInfo* TRestorer::GetBackupInfo(int index)
{
    FBackupIndex = index;
    if (index < 0 || index >= BackupCount())
        return nullptr;
    return FBackupList[static_cast<size_t>(index)].get();
}

const TBackupInfo* TRestorer::BackupInfoAt(int index) const
{
    if (index < 0 || index >= BackupCount())
        return nullptr;
    return FBackupList[static_cast<size_t>(index)].get();
}

TRestoreInfo* TRestorer::GetRestoreInfo(int index)
{
    if (index < 0 || index >= FileCount())
        return nullptr;
    return FRestoreList[static_cast<size_t>(index)].get();
}

void TRestorer::ReadContainedFiles(int backupIndex)
{
    FRestoreList.clear();
    FLastError.clear();
    const TBackupInfo* backup = GetBackupInfo(backupIndex);
    if (!backup || !QFileInfo(backup->FullPath()).isFile())
        return;
    const TArchive archive(backup->FullPath(), &FLastError);
    if (!archive.get())
        return;
    QStringList paths = archive.CommentPaths().keys();
    std::sort(paths.begin(), paths.end());
    FRestoreList.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths)
        FRestoreList.push_back(std::make_unique<TRestoreInfo>(path));
}

TRestoreResult TRestorer::RestoreFileList()
{
    FCancel = false;
    TRestoreResult result = TRestoreResult::rsrNoChanges;
    const TBackupInfo* backup = FBackupIndex >= 0 && FBackupIndex < BackupCount()
                                    ? FBackupList[static_cast<size_t>(FBackupIndex)].get()
                                    : nullptr;
    if (FRestoreList.empty() || !backup || !QFileInfo(backup->FullPath()).isFile())
        return result;

    FRestoring = true;
    if (OnRestoringStarted)
        OnRestoringStarted();
    const auto checked =
        std::count_if(FRestoreList.cbegin(), FRestoreList.cend(), [](const auto& info) { return info->Checked(); });
    if (checked > 0) {
        FLastError.clear();
        const TArchive archive(backup->FullPath(), &FLastError);
        if (!archive.get()) {
            // Nothing can be restored from a damaged archive, and nothing was touched.
            for (const auto& info : FRestoreList) {
                if (info->Checked()) {
                    info->SetState(TRestoreState::rstFailed);
                    info->SetErrorText(FLastError);
                }
            }
            result = TRestoreResult::rsrFailed;
        } else {
            const QHash<QString, zip_uint64_t> entries = archive.CommentPaths();
            qsizetype handled = 0;
            for (const auto& info : FRestoreList) {
                if (!info->Checked())
                    continue;
                if (FCancel)
                    break;
                ++handled;
                const auto entry = entries.constFind(info->FullPath());
                if (entry != entries.cend()) {
                    info->SetState(TRestoreState::rstRestoring);
                    QString error;
                    if (RestoreEntry(archive.get(), entry.value(), info->FullPath(), &error)) {
                        info->SetState(TRestoreState::rstRestored);
                        info->SetErrorText(QString());
                        if (result != TRestoreResult::rsrFailed)
                            result = TRestoreResult::rsrSuccess;
                    } else {
                        info->SetState(TRestoreState::rstFailed);
                        info->SetErrorText(error);
                        result = TRestoreResult::rsrFailed;
                    }
                }
                if (OnRestoreProgress)
                    OnRestoreProgress(static_cast<int>(handled * 100 / checked));
            }
        }
    }
    FRestoring = false;
    if (OnRestoringFinished)
        OnRestoringFinished();
    if (FCancel && result != TRestoreResult::rsrFailed)
        result = TRestoreResult::rsrCancelled;
    return result;
}

bool TRestorer::DeleteBackup(int backupIndex)
{
    if (backupIndex < 0 || backupIndex >= BackupCount())
        return false;
    const QString path = FBackupList[static_cast<size_t>(backupIndex)]->FullPath();
    if (!QFileInfo(path).isFile() || !DeleteToRecycleBin(path))
        return false;
    FRestoreList.clear();
    FBackupList.clear();
    FBackupIndex = -1;
    ReadAvailableBackups();
    return true;
}

QString TRestorer::GetRestoreResultAsString(TRestoreResult result)
{
    RegisterRestoreTexts();
    switch (result) {
    case TRestoreResult::rsrNoChanges:
        return Tr(QString::fromUtf16(kNoChanges));
    case TRestoreResult::rsrSuccess:
        return Tr(QString::fromUtf16(kSuccess));
    case TRestoreResult::rsrFailed:
        return Tr(QString::fromUtf16(kFailed));
    case TRestoreResult::rsrCancelled:
        return Tr(QString::fromUtf16(kCancelled));
    }
    return QString();
}

} // namespace pyrax
