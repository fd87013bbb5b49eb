/*
 * Supports restoring files from backup archives. TRestorer lists the archives in a backup folder,
 * lists the files in a chosen one through a TBackupListing, and hands the checked files to
 * TRestoreRun, which does the restoring. ListBackup uses none of the restorer's members and takes
 * an atomic drop flag. TakeListing accepts a listing only while the same backup is still chosen,
 * and keeps the opened archive so that RestoreFileList can reuse it while it is unchanged. User
 * texts are German source strings, registered with the translator once and translated when used.
 * TRestoreInfo guards its error text and note with a mutex.
 */
#include "engine/restore/restore.h"

#include "engine/output/backup.h"
#include "engine/restore/restorearchive.h"
#include "engine/restore/restorerun.h"
#include "engine/restore/restoretexts.h"
#include "runtime/fileprops/date.h"
#include "runtime/files/files.h"
#include "runtime/system/translation.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

using namespace restoretexts;

// What is wrong with the archive at `path`, naming it.
QString ArchiveFaultText(const QString& path, const TArchiveOutcome& outcome)
{
    // A damaged archive and one that cannot be read get different texts, and each names the path
    // and the detail the archive reported.
    return RestoreText(outcome.Fault == TArchiveFault::afDamaged ? kArchiveDamaged : kArchiveUnreadable, path,
                       outcome.Text);
}

} // namespace

QString RestoreText(const char16_t* german)
{
    // Registers the texts before looking one up, so the translator knows the German source text.
    RegisterRestoreTexts();
    return Tr(QString::fromUtf16(german));
}

QString RestoreText(const char16_t* german, const QString& p1, const QString& p2)
{
    RegisterRestoreTexts();
    // Looks up the text and fills in the two parameters.
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(german), p1, p2);
}

void RegisterRestoreTexts()
{
    // A function-local static is initialized once, even when called from several threads, so the
    // texts are registered only on the first call.
    static const bool registered = [] {
        RegisterTexts({ kNoChanges, kSuccess, kFailed, kCancelled, kReady, kRestoring, kRestored, kThroughLink,
                        kNotRegularFile, kChangedWhileRestoring, kOwnerNotKept });
        // A damaged archive, and the backup of the files a restore replaces.
        RegisterTexts({ kArchiveDamaged, kArchiveUnreadable, kNoZipArchive, kFaultyDirectory, kWrongChecksum,
                        kWrongSize, kEntryDamaged, kEntriesDamaged, kAndMore });
        RegisterTexts({ kNotBackedUp, kUndoBackupFailed });
        return true;
    }();
    (void)registered;
}

bool IsSafeRestorePath(const QString& path)
{
    // The path must start with "/", be longer than "/" alone and not end with "/". Control
    // characters below 0x20, and 0x7F, are refused.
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
    // The first 15 characters of the file name are read as a compact date and time.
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
    case TRestoreState::rstRestored: {
        const QString note = Note();
        // A restored file with a note shows as the restored text, " - ", then the note.
        return note.isEmpty() ? Tr(QString::fromUtf16(kRestored)) : Tr(QString::fromUtf16(kRestored)) + u" - "_s + note;
    }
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

QString TRestoreInfo::Note() const
{
    const std::lock_guard lock(FErrorLock);
    return FNote;
}

void TRestoreInfo::SetNote(const QString& note)
{
    const std::lock_guard lock(FErrorLock);
    FNote = note;
}

QString TRestoreInfo::GetPath() const
{
    // Keeps the trailing slash: "/a/b.txt" gives "/a/". A path without a slash gives "" here, and
    // the whole path from GetFileName.
    return FFullPath.left(FFullPath.lastIndexOf(u'/') + 1);
}

QString TRestoreInfo::GetFileName() const
{
    return FFullPath.mid(FFullPath.lastIndexOf(u'/') + 1);
}

// --- TBackupListing, TRestorer ---------------------------------------------

TBackupListing::TBackupListing() = default;
TBackupListing::~TBackupListing() = default;
TBackupListing::TBackupListing(TBackupListing&&) noexcept = default;
TBackupListing& TBackupListing::operator=(TBackupListing&&) noexcept = default;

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
    FArchive.reset();
    FEntries.clear();
}

void TRestorer::ReadAvailableBackups()
{
    FBackupList.clear();
    const QStringList archives = ListBackupArchives(FBackupFolder);
    // The backups are stored in the reverse of the order ListBackupArchives returns.
    for (auto it = archives.crbegin(); it != archives.crend(); ++it)
        FBackupList.push_back(std::make_unique<TBackupInfo>(*it));
}

const TBackupInfo* TRestorer::GetBackupInfo(int index)
{
    // The index is stored even when it is out of range, and then nothing counts as chosen.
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

void TRestorer::ReadAvailableBackupsKeepingChoice()
{
    // The choice is kept by full path, because the re-read list may place the same backup at
    // another index.
    const QString chosen = BackupInfoAt(FBackupIndex) ? BackupInfoAt(FBackupIndex)->FullPath() : QString();
    ReadAvailableBackups();
    if (chosen.isEmpty())
        return;
    FBackupIndex = -1;
    for (int i = 0; i < BackupCount(); ++i) {
        if (FBackupList[static_cast<size_t>(i)]->FullPath() == chosen) {
            FBackupIndex = i;
            return;
        }
    }
    // The chosen one is gone: so is what it held.
    FRestoreList.clear();
    FArchive.reset();
    FEntries.clear();
}

void TRestorer::ReadContainedFiles(int backupIndex)
{
    // Everything from the previous backup is cleared first, so a backup that cannot be listed
    // leaves nothing behind.
    ChooseBackup(backupIndex);
    if (const TBackupInfo* backup = BackupInfoAt(backupIndex))
        TakeListing(ListBackup(backup->FullPath()));
}

void TRestorer::ChooseBackup(int backupIndex)
{
    FRestoreList.clear();
    FLastError.clear();
    FArchive.reset();
    FEntries.clear();
    GetBackupInfo(backupIndex);
}

TBackupListing TRestorer::ListBackup(const QString& path, const std::atomic<bool>* drop)
{
    TBackupListing listing;
    listing.Path = path;
    // When drop is set, the listing is reset to only its path and the Dropped flag, which also
    // releases any archive opened so far. This check runs after each slow step.
    const auto dropped = [&] {
        if (!drop || !drop->load())
            return false;
        listing = TBackupListing();
        listing.Path = path;
        listing.Dropped = true;
        return true;
    };
    // A path that is not a file gives an empty listing with no error.
    if (!QFileInfo(path).isFile())
        return listing;
    auto archive = std::make_unique<TRestoreArchive>();
    if (const TArchiveOutcome opened = archive->Open(path); !opened.Ok()) {
        listing.Error = ArchiveFaultText(path, opened);
        return listing;
    }
    if (dropped())
        return listing;
    listing.Entries = archive->CommentPaths();
    listing.Archive = std::move(archive);
    if (dropped())
        return listing;
    QStringList paths = listing.Entries.keys();
    // The files are listed sorted by path.
    std::sort(paths.begin(), paths.end());
    listing.Files.reserve(static_cast<size_t>(paths.size()));
    for (const QString& file : paths)
        listing.Files.push_back(std::make_unique<TRestoreInfo>(file));
    return listing;
}

bool TRestorer::TakeListing(TBackupListing listing)
{
    const TBackupInfo* backup = BackupInfoAt(FBackupIndex);
    // A dropped listing, or one for a backup that is no longer chosen, is ignored and changes
    // nothing.
    if (listing.Dropped || !backup || backup->FullPath() != listing.Path)
        return false;
    FRestoreList = std::move(listing.Files);
    FLastError = std::move(listing.Error);
    FArchive = std::move(listing.Archive);
    FEntries = std::move(listing.Entries);
    return true;
}

TRestoreResult TRestorer::RestoreFileList()
{
    // The cancel flag, note and undo archive belong to one run and are reset at its start.
    FCancel = false;
    FResultNote.clear();
    FUndoArchive.clear();
    TRestoreResult result = TRestoreResult::rsrNoChanges;
    const TBackupInfo* backup = BackupInfoAt(FBackupIndex);
    // With no backup chosen, or its file gone, the result is rsrNoChanges.
    if (!backup || !QFileInfo(backup->FullPath()).isFile())
        return result;
    if (FRestoreList.empty()) {
        // An archive that cannot be listed is named for what it is, not
        // taken for one without files.
        TRestoreArchive archive;
        if (const TArchiveOutcome opened = archive.Open(backup->FullPath()); !opened.Ok()) {
            FResultNote = ArchiveFaultText(backup->FullPath(), opened);
            return TRestoreResult::rsrFailed;
        }
        return result;
    }

    FRestoring = true;
    // FRestoring is already set when OnRestoringStarted runs.
    if (OnRestoringStarted)
        OnRestoringStarted();
    std::vector<TRestoreRun::TItem> items;
    for (const auto& info : FRestoreList)
        if (info->Checked())
            items.push_back({ info.get(), false, 0 });
    if (!items.empty()) {
        // The archive as it was listed, while it is unchanged; else afresh.
        std::unique_ptr<TRestoreArchive> reopened;
        const TRestoreArchive* archive = nullptr;
        QHash<QString, std::uint64_t> entries;
        TArchiveOutcome opened;
        if (FArchive && FArchive->Path() == backup->FullPath() && FArchive->IsUnchanged()) {
            archive = FArchive.get();
            entries = FEntries;
        } else {
            reopened = std::make_unique<TRestoreArchive>();
            opened = reopened->Open(backup->FullPath());
            if (opened.Ok())
                entries = reopened->CommentPaths();
            archive = reopened.get();
        }
        if (!opened.Ok()) {
            // Nothing can be restored from a damaged archive, and nothing was touched.
            FResultNote = ArchiveFaultText(backup->FullPath(), opened);
            for (const TRestoreRun::TItem& item : items) {
                item.Info->SetState(TRestoreState::rstFailed);
                item.Info->SetErrorText(FResultNote);
            }
            result = TRestoreResult::rsrFailed;
        } else {
            for (TRestoreRun::TItem& item : items) {
                // A checked file missing from the archive gets Found false and entry 0.
                // TRestoreRun handles it.
                const auto entry = entries.constFind(item.Info->FullPath());
                item.Found = entry != entries.cend();
                item.Entry = item.Found ? *entry : 0;
            }
            const auto checked = static_cast<qsizetype>(items.size());
            TRestoreRun run(*archive, FBackupFolder, FCancel);
            result = run.Run(items, [this, checked](qsizetype prepared) {
                if (OnRestoreProgress)
                    OnRestoreProgress(static_cast<int>(prepared * 100 / checked));
            });
            FResultNote = run.Note();
            FUndoArchive = run.UndoArchive();
        }
    }
    FRestoring = false;
    if (OnRestoringFinished)
        OnRestoringFinished();
    // A cancel turns the result into rsrCancelled unless the run already failed.
    if (FCancel && result != TRestoreResult::rsrFailed)
        result = TRestoreResult::rsrCancelled;
    return result;
}

bool TRestorer::DeleteBackup(int backupIndex)
{
    if (backupIndex < 0 || backupIndex >= BackupCount())
        return false;
    const QString path = FBackupList[static_cast<size_t>(backupIndex)]->FullPath();
    // The listed archive is let go before deleting, even if the delete then fails.
    FArchive.reset();
    FEntries.clear();
    if (!QFileInfo(path).isFile() || !DeleteToRecycleBin(path))
        return false;
    // After a delete, the lists are read again from the folder and no backup is chosen.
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
