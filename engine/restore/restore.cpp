#include "engine/restore/restore.h"

#include "runtime/files/durable.h"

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
            const QString path = DecodeBase64(
                QString::fromLatin1(comment, static_cast<qsizetype>(length)), &ok);
            if (ok && IsSafeRestorePath(path) && !paths.contains(path))
                paths.insert(path, index);
        }
        return paths;
    }

private:
    zip_t* FZip = nullptr;
};

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Writes entry `index` of `za` over `target` through a temporary file in the
// same folder; the target is untouched unless everything succeeded.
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
    if (::zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) == 0
        && opsys == ZIP_OPSYS_UNIX && (attributes >> 16) != 0) {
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

    // A link stays a link: the file it points to is replaced.
    QString finalPath = target;
    const QFileInfo info(target);
    if (info.isSymLink()) {
        finalPath = info.canonicalFilePath();
        if (finalPath.isEmpty())
            return fail(SystemErrorText(ENOENT));
    }
    const QFileInfo finalInfo(finalPath);
    if (finalInfo.isDir())
        return fail(SystemErrorText(EISDIR));
    const QString folder = finalInfo.absolutePath();
    if (!QDir().mkpath(folder))
        return fail(SystemErrorText(errno ? errno : EACCES));
    const QByteArray encodedTarget = QFile::encodeName(finalPath);
    if (!hasMode) {
        struct stat existing {};
        mode = ::stat(encodedTarget.constData(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    }

    QByteArray temp = QFile::encodeName(folder + u"/.pyrax-restore-XXXXXX"_s);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(SystemErrorText(errno));
    auto failWithTemp = [&](const QString& text) {
        ::close(fd);
        ::unlink(temp.constData());
        return fail(text);
    };

    zip_file_t* const file = ::zip_fopen_index(za, index, 0);
    if (!file)
        return failWithTemp(QString::fromUtf8(::zip_strerror(za)));
    QByteArray buffer(kCopyBlock, Qt::Uninitialized);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = ::zip_fread(file, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (n < 0) {
            const QString text = QString::fromUtf8(::zip_file_strerror(file));
            ::zip_fclose(file);
            return failWithTemp(text);
        }
        if (n == 0)
            break;
        if (!WriteAll(fd, buffer.constData(), static_cast<qsizetype>(n))) {
            const int code = errno;
            ::zip_fclose(file);
            return failWithTemp(SystemErrorText(code));
        }
        total += static_cast<zip_uint64_t>(n);
    }
    // Closing reports a checksum that did not match.
    const int closeCode = ::zip_fclose(file);
    if (closeCode != 0)
        return failWithTemp(ZipErrorText(closeCode));
    if (total != st.size)
        return failWithTemp(ZipErrorText(ZIP_ER_INCONS));
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        return failWithTemp(SystemErrorText(errno));
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(SystemErrorText(code));
    }
    if (::rename(temp.constData(), encodedTarget.constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return fail(SystemErrorText(code));
    }
    // The file is in place; a folder that cannot be synced is still reported.
    if (const TResult<void, TFileFailure> synced = SyncPath(QFile::encodeName(folder), true); !synced)
        return fail(synced.ErrorText());
    return true;
}

} // namespace

void RegisterRestoreTexts()
{
    static const bool registered = [] {
        RegisterTexts({ kNoChanges, kSuccess, kFailed, kCancelled, kReady, kRestoring, kRestored });
        return true;
    }();
    (void)registered;
}

bool IsSafeRestorePath(const QString& path)
{
    if (!path.startsWith(u'/') || path.endsWith(u'/'))
        return false;
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    for (const QStringView part : QStringView(path).split(u'/'))
        if (part == u"..")
            return false;
    return true;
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
    switch (FState) {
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

QString TRestoreInfo::GetPath() const
{
    return FFullPath.left(FFullPath.lastIndexOf(u'/') + 1);
}

QString TRestoreInfo::GetFileName() const
{
    return FFullPath.mid(FFullPath.lastIndexOf(u'/') + 1);
}

// --- TRestorer -------------------------------------------------------------

TRestorer::TRestorer(const QString& backupFolder)
    : FBackupFolder(backupFolder)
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
    const TBackupInfo* backup =
        FBackupIndex >= 0 && FBackupIndex < BackupCount() ? FBackupList[static_cast<size_t>(FBackupIndex)].get()
                                                          : nullptr;
    if (FRestoreList.empty() || !backup || !QFileInfo(backup->FullPath()).isFile())
        return result;

    FRestoring = true;
    if (OnRestoringStarted)
        OnRestoringStarted();
    const auto checked = std::count_if(FRestoreList.cbegin(), FRestoreList.cend(),
                                       [](const auto& info) { return info->Checked(); });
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
