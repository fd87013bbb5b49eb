#include "engine/output/backup.h"

#include "engine/config/parammanager.h"
#include "runtime/fileprops/date.h"
#include "runtime/files/durable.h"
#include "runtime/files/files.h"
#include "runtime/files/readfile.h"
#include "runtime/storage/base64.h"
#include "runtime/system/parallel.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

const char16_t* const kAskDeletion = u"Sie haben die automatische Löschung von Sicherungen "
                                     u"aktiviert. Sollen die folgenden Sicherungen wirklich "
                                     u"gelöscht werden: ";
const char16_t* const kDeletionFailed = u"Ein Fehler trat beim Löschen auf! Möglicherweise "
                                        u"konnten einige Sicherungen nicht gelöscht werden.";

// Highest "_NNN" suffix tried for archives of the same second.
constexpr int kMaxSameSecondSuffix = 999;

// The originals read ahead of writing the archive, on all cores, hold at most
// this much memory together; libzip reads the rest itself while it writes.
constexpr qint64 kReadAheadBytes = qint64{ 512 } * 1024 * 1024;

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// True when a "/"-path has a ".." part, which would let it name a place other
// than the one it seems to name.
bool HasParentPart(const QString& path)
{
    for (const QStringView part : QStringView(path).split(u'/'))
        if (part == u"..")
            return true;
    return false;
}

bool IsCommandLineRun()
{
    return TParamManager::Instance().CmdMode() || IsMessageCommandLineMode();
}

} // namespace

void RegisterBackupTexts()
{
    static const bool registered = [] {
        RegisterTexts({ kAskDeletion, kDeletionFailed });
        return true;
    }();
    (void)registered;
}

bool IsBackupArchiveName(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    if (base.size() == 15)
        return IsCompactDateTimeStr(base);
    if (base.size() != 19 || base.at(15) != u'_')
        return false;
    for (int i = 16; i < 19; ++i)
        if (base.at(i) < u'0' || base.at(i) > u'9')
            return false;
    return IsCompactDateTimeStr(base.left(15));
}

QStringList ListBackupArchives(const QString& folder)
{
    QStringList result;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return result;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : names)
        if (IsBackupArchiveName(name))
            result.append(dir.filePath(name));
    // Plain code-unit order: the stamps are fixed-width, so this is time order.
    std::sort(result.begin(), result.end());
    return result;
}

// --- TBackup ---------------------------------------------------------------

struct TBackup::TZip {
    zip_t* Archive = nullptr;
    QSet<QString> Added;
    // The entries in the order they were added: the original and its size then.
    struct TEntry {
        zip_uint64_t Index = 0;
        QString Path;
        qint64 Size = 0;
        time_t Modified = 0;
    };
    std::vector<TEntry> Entries;
    // The originals read ahead, one after the other in one block of memory
    // (large pages where the system gives them: one fault per 2 MB, not per
    // 4 KB); alive until the archive is closed.
    struct TReadAhead {
        char* Data = nullptr;
        size_t Size = 0;
        ~TReadAhead() { Release(); }
        void Release()
        {
            if (Data)
                ::munmap(Data, Size);
            Data = nullptr;
            Size = 0;
        }
    } ReadAhead;

    // Reads the originals on all cores and hands each to libzip as the data
    // of its entry, so that closing the archive only checksums and writes in
    // one pass. An original that cannot be read ahead (or does not fit the
    // memory bound) stays with libzip, which reads it as before.
    void ReadAheadOriginals();
};

void TBackup::TZip::ReadAheadOriginals()
{
    std::vector<qint64> start(Entries.size(), -1);
    qint64 total = 0;
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].Size > 0 && total + Entries[i].Size <= kReadAheadBytes) {
            start[i] = total;
            total += Entries[i].Size;
        }
    }
    if (total == 0)
        return;
    void* block = ::mmap(nullptr, static_cast<size_t>(total), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return; // libzip reads every original itself
    ReadAhead.Data = static_cast<char*>(block);
    ReadAhead.Size = static_cast<size_t>(total);
    (void)::madvise(block, ReadAhead.Size, MADV_HUGEPAGE);
    std::vector<qint64> filled(Entries.size(), -1);
    TParallelOptions options;
    options.MinItemsPerThread = 16;
    ParallelFor(static_cast<qsizetype>(Entries.size()), [&](qsizetype k) {
        const auto i = static_cast<size_t>(k);
        if (start[i] < 0)
            return;
        // The size seen when the original was added bounds the read: an
        // original that grew since is left to libzip.
        char* const slot = ReadAhead.Data + start[i];
        qint64 count = 0;
        bool fits = true;
        const TResult<void, TReadFailure> read =
            ReadRegularFileChunks(Entries[i].Path, 1 << 16, [&](QByteArrayView chunk) {
                if (count + chunk.size() > Entries[i].Size) {
                    fits = false;
                    return false;
                }
                std::memcpy(slot + count, chunk.data(), static_cast<size_t>(chunk.size()));
                count += chunk.size();
                return true;
            });
        if (read && fits)
            filled[i] = count;
    }, options);
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (filled[i] < 0)
            continue;
        zip_source_t* const source = ::zip_source_buffer(Archive, ReadAhead.Data + start[i],
                                                         static_cast<zip_uint64_t>(filled[i]), 0);
        if (!source)
            continue;
        // Only the data changes: name, comment, attributes and storing stay.
        if (::zip_file_replace(Archive, Entries[i].Index, source, 0) != 0)
            ::zip_source_free(source);
        else // the entry keeps the original's time, as when libzip reads the file
            ::zip_file_set_mtime(Archive, Entries[i].Index, Entries[i].Modified, 0);
    }
}

TBackup::TBackup(const QString& backupFolder, const QDateTime& runTime)
    : FZip(std::make_unique<TZip>())
    , FFolder(QDir::cleanPath(backupFolder))
    , FStamp(DateTimeToCompactStr(runTime))
{
    FZipFileName = FFolder + u'/' + FStamp + u".zip"_s;
    if (backupFolder.isEmpty() || !QDir().mkpath(FFolder)) {
        // mkpath leaves no reliable errno: ask the system once more.
        int error = ENOENT;
        if (!backupFolder.isEmpty()) {
            struct stat st {};
            if (::stat(QFile::encodeName(FFolder).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
                error = ENOTDIR;
            else if (::mkdir(QFile::encodeName(FFolder).constData(), 0777) != 0)
                error = errno;
        }
        FArchiveError = SystemErrorText(error);
        return;
    }
    FStatus = TArchiveStatus::arcReady;
}

TBackup::~TBackup()
{
    Discard();
}

void TBackup::SetCancelTest(std::function<bool()> cancelTest)
{
    FCancelTest = std::move(cancelTest);
}

bool TBackup::Open()
{
    // A hidden name that is no archive name, so that neither the limiter nor
    // the restorer ever sees an unfinished archive.
    for (int attempt = 0; attempt < 16; ++attempt) {
        FTempFileName = FFolder + u"/."_s + FStamp + u'-'
                        + QString::number(QRandomGenerator::global()->generate64(), 16)
                        + u".zip.tmp"_s;
        int error = 0;
        FZip->Archive = ::zip_open(QFile::encodeName(FTempFileName).constData(),
                                   ZIP_CREATE | ZIP_EXCL, &error);
        if (FZip->Archive) {
            FStatus = TArchiveStatus::arcOpened;
            return true;
        }
        if (error != ZIP_ER_EXISTS) {
            zip_error_t zipError;
            zip_error_init_with_code(&zipError, error);
            FArchiveError = QString::fromUtf8(zip_error_strerror(&zipError));
            zip_error_fini(&zipError);
            break;
        }
    }
    FTempFileName.clear();
    return false;
}

TResult<void, TBackupFailure> TBackup::Add(const QString& fullPath)
{
    if (FStatus == TArchiveStatus::arcReady)
        Open();
    if (FStatus != TArchiveStatus::arcOpened)
        return Fail(TBackupFailure::bkfArchive, FArchiveError.isEmpty() ? SystemErrorText(EBADF) : FArchiveError);
    if (!fullPath.startsWith(u'/') || HasParentPart(fullPath))
        return Fail(TBackupFailure::bkfOriginal, SystemErrorText(EINVAL));
    if (FZip->Added.contains(fullPath))
        return Success();

    const QByteArray encoded = QFile::encodeName(fullPath);
    struct stat st {};
    if (::stat(encoded.constData(), &st) != 0)
        return Fail(TBackupFailure::bkfOriginal, SystemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return Fail(TBackupFailure::bkfOriginal, SystemErrorText(S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
    // libzip reads the file only when the archive is written; find out now
    // whether it can be read, so the failure is reported for this file.
    const TResult<void, TReadFailure> readable =
        ReadRegularFileChunks(fullPath, 1, [](QByteArrayView) { return false; });
    if (!readable)
        return Fail(TBackupFailure::bkfOriginal, readable.ErrorText());

    zip_t* const za = FZip->Archive;
    // The entry name is informative only; keep it unique so that libzip accepts it.
    QString name = fullPath;
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    if (name.isEmpty() || ::zip_name_locate(za, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0)
        name += u'~' + QString::number(FCount + 1);

    zip_source_t* const source = ::zip_source_file(za, encoded.constData(), 0, 0);
    if (!source)
        return Fail(TBackupFailure::bkfArchive, QString::fromUtf8(::zip_strerror(za)));
    const zip_int64_t index = ::zip_file_add(za, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        ::zip_source_free(source);
        return Fail(TBackupFailure::bkfArchive, QString::fromUtf8(::zip_strerror(za)));
    }
    const QByteArray comment = EncodeBase64(fullPath).toLatin1();
    const auto entry = static_cast<zip_uint64_t>(index);
    if (::zip_set_file_compression(za, entry, ZIP_CM_STORE, 0) != 0
        || ::zip_file_set_comment(za, entry, comment.constData(),
                                  static_cast<zip_uint16_t>(comment.size()), 0) != 0
        || ::zip_file_set_external_attributes(za, entry, 0, ZIP_OPSYS_UNIX,
                                              static_cast<zip_uint32_t>(st.st_mode) << 16) != 0) {
        const QString text = QString::fromUtf8(::zip_strerror(za));
        ::zip_delete(za, entry);
        return Fail(TBackupFailure::bkfArchive, text);
    }
    FZip->Added.insert(fullPath);
    FZip->Entries.push_back({ entry, fullPath, static_cast<qint64>(st.st_size), st.st_mtime });
    ++FCount;
    return Success();
}

TResult<void, TBackupFailure> TBackup::Commit()
{
    switch (FStatus) {
    case TArchiveStatus::arcCommitted:
        return Success();
    case TArchiveStatus::arcReady:
        FStatus = TArchiveStatus::arcCommitted; // nothing added: no archive
        return Success();
    case TArchiveStatus::arcError:
        return Fail(TBackupFailure::bkfArchive, FArchiveError.isEmpty() ? SystemErrorText(EBADF) : FArchiveError);
    case TArchiveStatus::arcOpened:
        break;
    }

    zip_t* const za = FZip->Archive;
    FZip->ReadAheadOriginals();
    if (FCancelTest) {
        ::zip_register_cancel_callback_with_state(
            za, [](zip_t*, void* state) { return (*static_cast<std::function<bool()>*>(state))() ? 1 : 0; },
            nullptr, &FCancelTest);
    }
    if (::zip_close(za) != 0) {
        const QString text = QString::fromUtf8(::zip_strerror(za));
        Discard();
        FStatus = TArchiveStatus::arcError;
        return ArchiveFailure(text);
    }
    FZip->Archive = nullptr;
    FZip->ReadAhead.Release();

    const QByteArray temp = QFile::encodeName(FTempFileName);
    auto failAfterClose = [&](const QString& text, const QByteArray& written) {
        ::unlink(written.constData());
        FTempFileName.clear();
        FStatus = TArchiveStatus::arcError;
        return ArchiveFailure(text);
    };
    if (FCount == 0 && !QFileInfo::exists(FTempFileName)) {
        // libzip writes no file for an archive without entries.
        FTempFileName.clear();
        FStatus = TArchiveStatus::arcCommitted;
        return Success();
    }
    if (::chmod(temp.constData(), S_IRUSR | S_IWUSR) != 0)
        return failAfterClose(SystemErrorText(errno), temp);
    if (const TResult<void, TFileFailure> synced = SyncPath(temp, false); !synced)
        return failAfterClose(synced.ErrorText(), temp);

    QByteArray target;
    bool renamed = false;
    for (int suffix = 0; suffix <= kMaxSameSecondSuffix && !renamed; ++suffix) {
        FZipFileName = FFolder + u'/' + FStamp
                       + (suffix ? u'_' + QString::number(suffix).rightJustified(3, u'0') : QString())
                       + u".zip"_s;
        target = QFile::encodeName(FZipFileName);
        const TResult<void, TFileFailure> moved = RenameNoReplace(temp, target);
        if (moved)
            renamed = true;
        else if (moved.Reason() != TFileFailure::flfExists)
            return failAfterClose(moved.ErrorText(), temp);
    }
    if (!renamed)
        return failAfterClose(SystemErrorText(EEXIST), temp);
    FTempFileName.clear();
    if (const TResult<void, TFileFailure> synced = SyncPath(QFile::encodeName(FFolder), true); !synced)
        return failAfterClose(synced.ErrorText(), target);
    FStatus = TArchiveStatus::arcCommitted;
    return Success();
}

TFailure<TBackupFailure> TBackup::ArchiveFailure(const QString& text)
{
    FArchiveError = text;
    return Fail(TBackupFailure::bkfArchive, text);
}

void TBackup::Discard()
{
    if (FZip && FZip->Archive) {
        ::zip_discard(FZip->Archive);
        FZip->Archive = nullptr;
    }
    if (!FTempFileName.isEmpty()) {
        QFile::remove(FTempFileName);
        FTempFileName.clear();
    }
    if (FStatus == TArchiveStatus::arcOpened)
        FStatus = TArchiveStatus::arcError;
}

// --- TBackupLimiter --------------------------------------------------------

TBackupLimiter::TBackupLimiter(std::function<TBackupSettings()> settings)
    : FSettings(std::move(settings))
{
    RegisterBackupTexts();
    TMessenger::Instance().AddReceiver(this);
}

TBackupLimiter::~TBackupLimiter()
{
    TMessenger::Instance().RemoveReceiver(this);
}

void TBackupLimiter::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_LIMIT_BACKUPS)
        Limit();
}

QStringList TBackupLimiter::ListBackups() const
{
    return ListBackupArchives(FSettings().BackupFolder);
}

QStringList TBackupLimiter::BackupsToDelete() const
{
    const TBackupSettings settings = FSettings();
    if (!settings.LimitBackups)
        return {};
    const QStringList backups = ListBackupArchives(settings.BackupFolder);
    const qsizetype excess = backups.size() - std::max(settings.MaxBackups, 0);
    if (excess <= 0)
        return {};
    // Compared by name: both lists name archives of the same folder.
    QSet<QString> keep;
    for (const QString& path : settings.Keep)
        keep.insert(QFileInfo(path).fileName());
    QStringList victims;
    for (const QString& path : backups) {
        if (victims.size() == excess)
            break;
        if (!keep.contains(QFileInfo(path).fileName()))
            victims.append(path);
    }
    return victims;
}

int TBackupLimiter::Limit()
{
    const TBackupSettings settings = FSettings();
    const QStringList victims = BackupsToDelete();
    if (victims.isEmpty())
        return 0;
    if (settings.ConfirmBackupDeletion) {
        if (IsCommandLineRun())
            return 0;
        QString question = Tr(QString::fromUtf16(kAskDeletion)) + u"\n\n"_s;
        for (const QString& path : victims)
            question += path + u'\n';
        if (MessageDlgResult(question, TMsgDlgType::mtConfirmation, TMsgButtonKind::mbkYesNo) != kIdYes)
            return 0;
    }
    int deleted = 0;
    for (const QString& path : victims) {
        if (!DeleteToRecycleBin(path)) {
            if (!IsCommandLineRun())
                MessageDlgResult(Tr(QString::fromUtf16(kDeletionFailed)), TMsgDlgType::mtError,
                                 TMsgButtonKind::mbkOk);
            break;
        }
        ++deleted;
    }
    return deleted;
}

} // namespace pyrax
