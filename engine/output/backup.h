#pragma once
// Zip backups of the originals that a writing run overwrites, and the limiter
// that removes the oldest backups.
//
// Archive format (read back by the restorer, engine/restore/restore.h):
// - File name: the backup folder, the run's compact stamp "yyyymmddThhnnss"
//   and ".zip". A second archive of the same second gets "_001" (then "_002",
//   ...) behind the stamp, so that names stay unique and still sort by time.
// - One entry per original, stored without compression. The entry name is the
//   path without its leading "/"; the restorer never uses it.
// - The entry comment is the Base64 stored form of the original's full path
//   (runtime/storage/base64.h: Windows-1252 bytes, or EF BB BF and UTF-8).
// - The external attributes hold the Unix mode of the original (host system
//   Unix, mode in the upper 16 bits), so the restorer can put its permission
//   bits back.
// - The archive itself is readable by its owner only: it holds copies of the
//   user's files, some of which may have been private.
//
// Durability: the archive is built under a hidden temporary name in the backup
// folder (runtime/files/leftovers.h: a later run removes the one a dead run
// left). Commit() writes it (originals whose bytes the run handed over are
// written from memory; the others are read only then, on all cores, a bounded
// amount at a time: engine/output/storedzip.h), syncs it to disk,
// renames it to its final name without replacing anything, and syncs the
// folder. A writing run must therefore add every original, then Commit(), and
// only then replace any file. A failed or abandoned backup leaves no file.
//
// Writing early: a run may offer each original (Offer) with the bytes it
// read as soon as it has read them; a thread of the backup writes its entry
// into the archive at once, while the run goes on, and lets the bytes go. Only
// what AddAll() adds is listed in the archive's directory: an entry offered
// and never added (its file changed before the run got to it) stays unlisted
// bytes in the archive, never restored.

#include "engine/events/messages.h"
#include "engine/output/storedzip.h"
#include "runtime/files/fileidentity.h"
#include "runtime/system/result.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pyrax {

// The settings the backups depend on. They come from the options (the backup
// folder of the program's paths, and the options "LimitBackups", "MaxBackups"
// and "ConfirmBackupDeletion").
struct TBackupSettings {
    QString BackupFolder;
    bool LimitBackups = false;
    int MaxBackups = 20;
    bool ConfirmBackupDeletion = true;
    // Archives never deleted (those of the run that just ended), full paths.
    QStringList Keep;
};

// True when `fileName` (a name without folder) names a backup archive: its name
// without extension is a compact stamp, optionally followed by "_" and three
// digits.
bool IsBackupArchiveName(const QString& fileName);

// The full paths of the backup archives directly in `folder`, sorted by name
// (oldest first); empty when the folder does not exist.
QStringList ListBackupArchives(const QString& folder);

// Removes the committed archive `archive` (of a run that then replaced none
// of its originals) and syncs its folder.
void RemoveBackupArchive(const QString& archive);

// Why a backup step failed.
enum class TBackupFailure : std::uint8_t {
    bkfNone,
    bkfOriginal, // Add: the original cannot be added (not absolute, no regular file, unreadable)
    bkfArchive,  // the archive cannot be made or written
};

// One original to back up.
struct TBackupOriginal {
    QString FullPath;
    // The original's bytes exactly as the run read them, with their CRC-32:
    // the archive stores these and never opens the file again. None: the file
    // is read when the archive is written.
    std::optional<TStoredBytes> InHand;
    // With InHand or Expected: the Unix mode and write time of the file as it
    // was read (a link: of its file), when the caller knows them; the file is
    // then not asked again.
    struct TState {
        std::uint32_t UnixMode = 0;
        std::time_t Modified = 0;
    };
    std::optional<TState> AsRead;
    // What TBackup::Offer() answered for these bytes (0: not offered): the
    // entry written then is the one listed, and InHand is not needed.
    std::uint64_t Offered = 0;
    // Where an offered original stands in the caller's list (-1: unknown).
    // Entries written early are kept in this order, so that an AddAll() in
    // the same order lists them without moving them.
    qsizetype Place = -1;
    // Without InHand: the file the bytes must come from, as the caller
    // opened it, and its size then. The archive reads FullPath without
    // following a link anywhere on it, and fails (storing nothing of it)
    // when the name leads to another file by then.
    struct TExpected {
        TFileIdentity Identity;
        qint64 Size = 0;
    };
    std::optional<TExpected> Expected = std::nullopt;
};

// One writing run's backup archive.
class TBackup {
public:
    enum class TArchiveStatus : std::uint8_t {
        arcError,     // the archive cannot be used
        arcReady,     // the folder exists; nothing added yet
        arcOpened,    // originals are being added
        arcCommitted, // closed, synced and under its final name (or nothing was added)
    };

    // Creates the backup folder with its missing parents and plans the archive
    // "<folder>/<stamp of `runTime`>.zip". Status arcReady, or arcError when the
    // folder cannot be created.
    explicit TBackup(const QString& backupFolder, const QDateTime& runTime = QDateTime::currentDateTime());
    // Discards an archive that was not committed, leaving no file behind.
    ~TBackup();
    TBackup(const TBackup&) = delete;
    TBackup& operator=(const TBackup&) = delete;

    TArchiveStatus Status() const { return FStatus; }

    // Called while Commit() writes; answering true aborts it (the backup then fails).
    void SetCancelTest(std::function<bool()> cancelTest);

    // Adds the original at the absolute path `fullPath` (a symbolic link adds
    // the file it points to). Adding the same path again keeps the first and
    // succeeds. Fails bkfArchive when the status is neither arcReady nor
    // arcOpened or the archive cannot be opened, bkfOriginal when the path is
    // not absolute or holds a ".." part, or it is not a readable regular file.
    TResult<void, TBackupFailure> Add(const QString& fullPath);

    // Adds the originals of `fullPaths` in their order as Add() would one by
    // one (the checks run on all cores), up to the first that fails; that
    // one's index goes to `failedAt`. Nothing after it is added.
    TResult<void, TBackupFailure> AddAll(const QStringList& fullPaths, qsizetype* failedAt);

    // AddAll() for originals some of whose bytes are in hand. For those the
    // read permission is not asked (they were read), and with their state as
    // read the file is not asked at all: it was read as a regular file (a
    // link: its file). The path checks stay for all. The bytes in hand are
    // held until Commit() has written them.
    TResult<void, TBackupFailure> AddAll(std::vector<TBackupOriginal> originals, qsizetype* failedAt);

    // Opens the archive (status arcOpened, or arcError when it cannot be
    // made) and starts the thread that writes offered originals. With the
    // number of originals to come, its lists are made that large at once.
    void StartWritingEarly(qsizetype expected = 0);

    // Has the entry of `original` written into the archive soon, and holds
    // its bytes only until then (with StartWritingEarly() only, and only for
    // bytes in hand with their state as read; others are refused). Answers
    // the ticket that an original passed to AddAll() carries in `Offered` to
    // be listed with that entry (same path and state), or 0 when refused.
    // A failed early write fails Commit(). Safe on any number of threads.
    std::uint64_t Offer(TBackupOriginal original);

private:
    struct TQueuedOriginal;

public:
    // The offers of one thread, handed to the writing thread in runs (a few
    // dozen originals, or a few hundred KB of bytes in hand): a run takes the
    // writer's lock once, where each Offer() of the backup takes it. Its
    // Offer() answers as the backup's does; the bytes are held until the run
    // is handed over (HandOver, at the latest when it goes). A run handed
    // over after EndOffers() is dropped: its tickets then name no entry, and
    // AddAll() takes those originals as ones without an entry.
    class TOfferRun {
    public:
        // Null: every offer is refused.
        explicit TOfferRun(TBackup* backup);
        ~TOfferRun();
        TOfferRun(const TOfferRun&) = delete;
        TOfferRun& operator=(const TOfferRun&) = delete;

        std::uint64_t Offer(TBackupOriginal original);
        void HandOver();

    private:
        TBackup* FBackup;
        std::vector<TQueuedOriginal> FQueued;
        qint64 FBytes = 0;
    };

    // No more offers come (later ones are refused): the writing thread writes
    // what is queued and puts its entries in order while the caller goes on.
    void EndOffers();

    // Writes the archive: closes it, syncs it, renames it to its unique final
    // name and syncs the folder. The list of its entries (and the bytes in
    // hand they hold) goes with the backup, so that a caller may free it
    // where it costs nothing (a run does so beside its renames). Succeeds when the archive is safely on disk,
    // or when nothing was added (then no archive is made). On failure
    // (bkfArchive) no archive file is left and the status becomes arcError.
    TResult<void, TBackupFailure> Commit();

    // The archive's path: the planned name before Commit(), the final one after.
    QString ZipFileName() const { return FZipFileName; }
    // The number of originals added.
    int Count() const { return FCount; }

private:
    struct TOriginalCheck;
    static TOriginalCheck CheckOriginal(const TBackupOriginal& original, bool writtenEarly = false);
    // The entry of an original; `number` makes its name unique if need be.
    TStoredZipEntry MakeEntry(TBackupOriginal original, const TOriginalCheck& check, int number);
    // The early writing thread's work.
    void WriteEarly();
    bool Open();
    void Discard();
    // Waits until every offered original is written and ends the writing thread.
    void StopWritingEarly();
    // Notes why the archive became unusable, for the steps after it.
    TFailure<TBackupFailure> ArchiveFailure(const QString& text);

    struct TZip;
    std::unique_ptr<TZip> FZip;
    struct TEarlyWriter;
    std::unique_ptr<TEarlyWriter> FEarly;
    TArchiveStatus FStatus = TArchiveStatus::arcError;
    QString FFolder;
    QString FStamp;
    QString FZipFileName;
    QString FTempFileName;
    QString FArchiveError; // why the archive is unusable (status arcError)
    int FCount = 0;
    std::function<bool()> FCancelTest;
};

// Deletes the oldest backups when there are more than the options allow.
// Registered with the messenger while it exists; acts on MSG_LIMIT_BACKUPS.
class TBackupLimiter : public IReceiveMessages {
public:
    // `settings` is asked for the current options each time the limit runs.
    explicit TBackupLimiter(std::function<TBackupSettings()> settings);
    ~TBackupLimiter() override;
    TBackupLimiter(const TBackupLimiter&) = delete;
    TBackupLimiter& operator=(const TBackupLimiter&) = delete;

    // MSG_LIMIT_BACKUPS runs Limit().
    void OnMessage(const TMsgInfo& msg) override;

    // The archives of the backup folder, oldest first (ListBackupArchives).
    QStringList ListBackups() const;

    // The archives that Limit() would delete: with LimitBackups on, the first
    // (count - MaxBackups) of ListBackups() that Keep does not name; otherwise none.
    QStringList BackupsToDelete() const;

    // Moves BackupsToDelete() into the trash one by one, after asking when
    // ConfirmBackupDeletion is on (a command-line run then deletes nothing).
    // Stops at the first archive that cannot be deleted and, outside a
    // command-line run, says so. Answers the number deleted.
    int Limit();

private:
    std::function<TBackupSettings()> FSettings;
};

// Registers the unit's German texts with the translation manager (once).
void RegisterBackupTexts();

} // namespace pyrax
