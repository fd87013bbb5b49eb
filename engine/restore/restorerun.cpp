#include "engine/restore/restorerun.h"

#include "engine/output/backup.h"
#include "engine/output/heldoriginals.h"
#include "engine/output/outputinfo.h"
#include "engine/output/storedzip.h"
#include "engine/restore/linkfreefolders.h"
#include "engine/restore/restoretexts.h"
#include "runtime/files/durable.h"
#include "runtime/files/fileattributes.h"
#include "runtime/files/filesystemsyncs.h"
#include "runtime/files/leftovers.h"
#include "runtime/files/stagedfile.h"
#include "runtime/system/filehandles.h"
#include "runtime/system/parallel.h"

#include <QtCore/QFile>
#include <QtCore/QHash>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

using namespace restoretexts;

// Entries and files up to this size are read whole (each thread holds one
// of each at a time); larger ones are compared and copied piece by piece.
constexpr qint64 kWholeBytes = qint64{ 16 } << 20;
// From this many files on, the preparing runs on all cores and reports in
// batches; fewer are prepared one by one, each reported.
constexpr qsizetype kParallelFrom = 64;
constexpr std::chrono::milliseconds kProgressBeat{ 50 };
// Blocks of neighbours per thread (see TBlockQueue): several, so that the
// last ones are shared out evenly.
constexpr qsizetype kBlocksPerWorker = 4;
// Putting staged files in place is mostly waiting for the disk (removing
// the replaced files frees their blocks): more threads than cores.
constexpr int kCommitThreadsPerCore = 4;
// From this many staged files on, each file system is synced once instead
// of each file (as a writing run does).
constexpr qsizetype kFileSystemSyncMinFiles = 16;
// The damaged files a result names at most.
constexpr qsizetype kDamagedNamed = 10;
constexpr qint64 kCompareBlock = 256 * 1024;

std::atomic<TAfterPrepareHook> gAfterPrepareHook{ nullptr };
std::atomic<TFolderSyncHook> gFolderSyncHook{ nullptr };

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads the open file `fd` of `size` bytes whole; false when it cannot be
// read or does not hold exactly `size` bytes now (it changes).
bool ReadWhole(int fd, qint64 size, QByteArray* bytes, int* error)
{
    // One byte more than expected tells a file that grew.
    bytes->resize(size + 1);
    qint64 done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::read(fd, bytes->data() + done, static_cast<size_t>(bytes->size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes->resize(done);
    *error = 0;
    return done == size;
}

} // namespace

struct TRestoreRun::TWork {
    enum class TStep : std::uint8_t {
        wsUntouched, // not prepared (not found, or after a cancel)
        wsUnchanged, // the file is as the backup has it
        wsStaged,    // the backup's bytes wait beside the file
        wsCommitted, // put in place
        wsFailed,
    };
    TStep Step = TStep::wsUntouched;
    // The folder as opened for the staging; its handle is let go after it
    // (a restore over many folders would run out of handles), and the
    // commit opens it again and must find the folder staged in.
    QString FolderPath;
    TStagedFile Staged;
    // The file as it was read; Exists false for a file the restore makes.
    TFileSnapshot Current;
    // What the backup takes of the file to be replaced, until it takes it:
    // its path and state as read, with the ticket of the bytes offered, or
    // the bytes themselves, or only its path (read again then).
    std::optional<TBackupOriginal> Original;
    // Put in place (also when its folder then could not be synced).
    bool Replaced = false;
    bool Damaged = false;
};

struct TRestoreRun::TShared {
    TLinkFreeFolders Folders;
    std::unique_ptr<TFileSystemSyncs> Syncs;
    // The archive of the current files of those to be replaced. Their bytes
    // are offered as they are read, and written at once while the others
    // are prepared (TBackup::StartWritingEarly); only where it refuses, they
    // are held for it, within a budget (past it the backup reads the file
    // again when it writes the archive).
    std::unique_ptr<TBackup> Backup;
    std::atomic<qint64> InHand{ 0 };
    qint64 InHandBudget = THeldOriginals::DefaultBudget();
    std::atomic<qsizetype> Prepared{ 0 };
};

TRestoreRun::TRestoreRun(const TRestoreArchive& archive, const QString& backupFolder, const std::atomic<bool>& cancel)
    : FArchive(archive)
    , FBackupFolder(backupFolder)
    , FCancel(cancel)
    , FShared(std::make_unique<TShared>())
{
}

TRestoreRun::~TRestoreRun() = default;

TRestoreResult TRestoreRun::Run(const std::vector<TItem>& items, const std::function<void(qsizetype)>& progress)
{
    FWork = std::make_unique<TWork[]>(items.size());
    const auto count = static_cast<qsizetype>(items.size());
    if (count >= kFileSystemSyncMinFiles && TFileSystemSyncs::Available())
        FShared->Syncs = std::make_unique<TFileSystemSyncs>();
    FShared->Backup = std::make_unique<TBackup>(FBackupFolder);
    FShared->Backup->StartWritingEarly(count);
    PrepareAll(items, progress);
    if (const TAfterPrepareHook hook = gAfterPrepareHook.load())
        hook();
    // The staged files' file systems are synced while the archive is
    // written: both only wait for the disk.
    bool synced = true;
    TBackgroundWork sync;
    if (FShared->Syncs)
        sync.Start([this, &synced] { synced = FShared->Syncs->SyncAll(); });
    const bool backedUp = BackUpCurrentFiles(items);
    sync.Wait();
    if (backedUp) {
        CommitAll(items, synced);
        SyncFolders(items);
    }
    NoteDamagedEntries(items);

    bool failed = false;
    bool restored = false;
    bool keptOriginal = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const TWork& work = FWork[i];
        failed = failed || work.Step == TWork::TStep::wsFailed;
        restored = restored || work.Step == TWork::TStep::wsCommitted || work.Step == TWork::TStep::wsUnchanged;
        keptOriginal = keptOriginal || (work.Replaced && work.Current.Exists);
    }
    // No file it holds was replaced: the archive would only confuse.
    if (!FUndoArchive.isEmpty() && !keptOriginal) {
        RemoveBackupArchive(FUndoArchive);
        FUndoArchive.clear();
    }
    return failed ? TRestoreResult::rsrFailed : restored ? TRestoreResult::rsrSuccess : TRestoreResult::rsrNoChanges;
}

void TRestoreRun::PrepareAll(const std::vector<TItem>& items, const std::function<void(qsizetype)>& progress)
{
    const auto count = static_cast<qsizetype>(items.size());
    if (count < kParallelFrom) {
        TBackup::TOfferRun offers(FShared->Backup.get());
        for (qsizetype i = 0; i < count; ++i) {
            if (FCancel)
                break;
            PrepareGuarded(offers, i, items[static_cast<size_t>(i)], FWork[static_cast<size_t>(i)]);
            if (progress)
                progress(i + 1);
        }
        return;
    }
    // Making a file takes its folder's lock, and the files of one folder
    // follow each other in the list: each thread keeps to a block of
    // neighbours far from the others' (TBlockQueue), so threads seldom wait
    // for each other.
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kParallelFrom / 2;
    parallel.Beat = kProgressBeat;
    qsizetype reported = 0;
    parallel.WhileWaiting = [&] {
        const qsizetype prepared = FShared->Prepared.load();
        if (prepared != reported && progress)
            progress(prepared);
        reported = prepared;
    };
    const int workers = ParallelThreadCount(count, parallel);
    TBlockQueue blocks(count, workers * kBlocksPerWorker);
    std::atomic<int> started{ 0 };
    RunParallel(count, parallel, [&](TParallelQueue&) {
        TBackup::TOfferRun offers(FShared->Backup.get());
        qsizetype block = blocks.StartBlock(started.fetch_add(1), workers);
        qsizetype i = 0;
        while (!FCancel && blocks.Next(block, i)) {
            PrepareGuarded(offers, i, items[static_cast<size_t>(i)], FWork[static_cast<size_t>(i)]);
            FShared->Prepared.fetch_add(1, std::memory_order_relaxed);
        }
    });
}

void TRestoreRun::PrepareGuarded(TBackup::TOfferRun& offers, qsizetype place, const TItem& item, TWork& work)
{
    try {
        Prepare(offers, place, item, work);
    } catch (const std::bad_alloc&) {
        // A huge file may not fit into memory: that file fails, the others go on.
        work.Staged.Discard();
        work.Step = TWork::TStep::wsFailed;
        item.Info->SetErrorText(OutputText(outputtexts::kOutOfMemory));
        item.Info->SetState(TRestoreState::rstFailed);
    }
}

void TRestoreRun::Prepare(TBackup::TOfferRun& offers, qsizetype place, const TItem& item, TWork& work)
{
    if (!item.Found)
        return;
    TRestoreInfo& info = *item.Info;
    info.SetNote(QString());
    info.SetState(TRestoreState::rstRestoring);
    const auto fail = [&work, &info](const QString& text) {
        work.Step = TWork::TStep::wsFailed;
        work.Staged.Discard();
        info.SetErrorText(text);
        info.SetState(TRestoreState::rstFailed);
    };
    const auto failEntry = [&](const TArchiveOutcome& outcome) {
        work.Damaged = outcome.Fault == TArchiveFault::afDamaged;
        fail(work.Damaged ? RestoreText(kEntryDamaged, outcome.Text) : outcome.Text);
    };

    TArchiveEntryFacts facts;
    if (const TArchiveOutcome told = FArchive.EntryFacts(item.Entry, &facts); !told.Ok())
        return failEntry(told);
    if (!facts.Regular)
        return fail(SystemErrorText(EINVAL));

    const QString& target = info.FullPath();
    const qsizetype slash = target.lastIndexOf(u'/');
    int folderError = 0;
    const std::shared_ptr<const TOpenFolder> folder =
        FShared->Folders.Open(slash <= 0 ? u"/"_s : target.left(slash), &folderError);
    if (!folder)
        return fail(folderError == ELOOP ? RestoreText(kThroughLink) : SystemErrorText(folderError));
    work.FolderPath = folder->Path();
    const int folderFd = folder->Fd();
    // A dead restore's or run's temporary files in the folder go first.
    SweepStagedLeftoversOnce(folder->Path());
    const QString name = target.mid(slash + 1);
    const QByteArray encodedName = QFile::encodeName(name);

    // Only a regular file is restored over, and never through a link.
    struct stat kind {};
    const bool exists = ::fstatat(folderFd, encodedName.constData(), &kind, AT_SYMLINK_NOFOLLOW) == 0;
    if (const int lookError = exists ? 0 : errno; !exists && lookError != ENOENT)
        return fail(SystemErrorText(lookError));
    if (exists && !S_ISREG(kind.st_mode)) {
        if (S_ISLNK(kind.st_mode))
            return fail(RestoreText(kThroughLink));
        return fail(S_ISDIR(kind.st_mode) ? SystemErrorText(EISDIR) : RestoreText(kNotRegularFile));
    }

    const bool whole = facts.Size <= kWholeBytes;
    QByteArray restored;
    if (whole) {
        if (const TArchiveOutcome read = FArchive.ReadEntry(item.Entry, facts.Size, &restored); !read.Ok())
            return failEntry(read);
    }

    std::optional<TBackupOriginal> original;
    // The current bytes, once the file is known to be replaced.
    std::shared_ptr<QByteArray> pendingBytes;
    // What the replaced file keeps besides its bits and owner.
    TFileAttributes kept;
    if (exists) {
        // Read through the folder, as what is replaced later: the bytes that
        // go into the backup are those of the file that is replaced.
        const TFileHandle file(OpenWaitingForHandles([&] {
            return ::openat(folderFd, encodedName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }));
        if (const int openError = file.IsOpen() ? 0 : errno; !file.IsOpen())
            return fail(openError == ELOOP ? RestoreText(kThroughLink)
                                           : RestoreText(kNotBackedUp, SystemErrorText(openError)));
        struct stat st {};
        if (::fstat(file.Fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != kind.st_dev
            || st.st_ino != kind.st_ino)
            return fail(RestoreText(kChangedWhileRestoring));
        work.Current = FileSnapshotOf(st);
        const bool sameMode = !facts.HasMode || (st.st_mode & 07777) == facts.Mode;
        original.emplace();
        original->FullPath = target;
        original->AsRead = TBackupOriginal::TState{ static_cast<std::uint32_t>(st.st_mode), st.st_mtime };
        // Bytes not held in hand are read again by the backup, through the
        // name but only while it leads to this very file without a link on
        // the way: the archive holds the bytes of the file that is replaced
        // (a change since they were looked at is found by the last check
        // before the replace).
        original->Expected = TBackupOriginal::TExpected{ TFileIdentity{ st.st_dev, st.st_ino }, st.st_size };
        if (whole && st.st_size <= kWholeBytes) {
            auto current = std::make_shared<QByteArray>();
            int readError = 0;
            if (!ReadWhole(file.Fd(), st.st_size, current.get(), &readError))
                return fail(readError != 0 ? RestoreText(kNotBackedUp, SystemErrorText(readError))
                                           : RestoreText(kChangedWhileRestoring));
            if (sameMode && *current == restored) {
                work.Step = TWork::TStep::wsUnchanged;
                return;
            }
            original->Place = place;
            pendingBytes = std::move(current);
        } else {
            // Large: compared piece by piece, and read by the backup when it
            // writes the archive (see above).
            bool same = sameMode && st.st_size == facts.Size;
            if (same) {
                QByteArray mine(kCompareBlock, Qt::Uninitialized);
                qint64 offset = 0;
                const auto compare = [&](QByteArrayView piece) {
                    for (qsizetype done = 0; same && done < piece.size();) {
                        const qint64 want = std::min<qint64>(piece.size() - done, mine.size());
                        const ssize_t n = ::pread(file.Fd(), mine.data(), static_cast<size_t>(want), offset);
                        if (n <= 0 || std::memcmp(mine.constData(), piece.data() + done, static_cast<size_t>(n)) != 0) {
                            same = false;
                            break;
                        }
                        done += n;
                        offset += n;
                    }
                    return same;
                };
                // (Equal sizes: the entry is large too, so it is streamed.)
                const TArchiveOutcome compared = FArchive.StreamEntry(item.Entry, compare);
                if (same && !compared.Ok())
                    return failEntry(compared);
                same = same && offset == st.st_size;
            }
            if (same) {
                work.Step = TWork::TStep::wsUnchanged;
                return;
            }
        }
        // Its access list and extended attributes, from the file replaced.
        TResult<TFileAttributes, TFileFailure> read = TFileAttributes::Read(file.Fd());
        if (!read)
            return fail(DescribeAttributesNotKept(read.ErrorText()));
        kept = std::move(read).Value();
    }

    TStagedAttributes attributes;
    attributes.Mode = facts.HasMode ? facts.Mode : exists ? work.Current.Mode : 0644;
    // The file stays its owner's: it must not come to belong to whoever restores.
    attributes.KeepOwner = exists;
    attributes.Owner = work.Current.Owner;
    attributes.Group = work.Current.Group;
    attributes.Attributes = &kept;
    attributes.Syncs = FShared->Syncs.get();
    TArchiveOutcome streamed;
    const TStageContent content = [&](const std::function<bool(QByteArrayView)>& put) -> QString {
        if (whole) {
            put(QByteArrayView(restored));
            return QString();
        }
        streamed = FArchive.StreamEntry(item.Entry, put);
        // A refused piece: the system's reason is told.
        return streamed.Ok() || streamed.Text.isEmpty() ? QString() : streamed.Text;
    };
    if (const TResult<void, TStageFailure> staged = work.Staged.StageIn(*folder, name, content, attributes); !staged) {
        if (streamed.Fault == TArchiveFault::afDamaged)
            return failEntry(streamed);
        return fail(staged.Reason() == TStageFailure::sfOwner ? RestoreText(kOwnerNotKept, staged.ErrorText())
                                                              : staged.ErrorText());
    }
    work.Step = TWork::TStep::wsStaged;
    if (original && pendingBytes) {
        // Offered to the archive with the bytes read (its entry is written
        // now, and the bytes let go); where it refuses, held for it.
        const TStoredBytes bytes{ QByteArrayView(*pendingBytes), StoredCrc(*pendingBytes), pendingBytes };
        TBackupOriginal offered = *original;
        offered.InHand = bytes;
        original->Offered = offers.Offer(std::move(offered));
        if (const qint64 size = pendingBytes->size(); original->Offered == 0) {
            // Past the budget, the backup reads the file again (Expected).
            if (FShared->InHand.fetch_add(size) + size <= FShared->InHandBudget)
                original->InHand = bytes;
            else
                FShared->InHand.fetch_sub(size);
        }
    }
    work.Original = std::move(original);
}

void TRestoreRun::DiscardStaged(TWork& work)
{
    // Through the folder where it is still held open, so that a staged file
    // goes also from a folder moved away meanwhile.
    int folderError = 0;
    if (const std::shared_ptr<const TOpenFolder> folder = FShared->Folders.Open(work.FolderPath, &folderError, false))
        work.Staged.DiscardIn(*folder);
    else
        work.Staged.Discard();
}

bool TRestoreRun::BackUpCurrentFiles(const std::vector<TItem>& items)
{
    std::vector<TBackupOriginal> originals;
    for (size_t i = 0; i < items.size(); ++i) {
        TWork& work = FWork[i];
        if (work.Step == TWork::TStep::wsStaged && work.Original)
            originals.push_back(std::move(*work.Original));
        work.Original.reset();
    }
    if (originals.empty()) {
        // Nothing to back up: no archive (whatever became of its folder).
        FShared->Backup.reset();
        return true;
    }
    TBackup& backup = *FShared->Backup;
    backup.EndOffers();
    qsizetype failedAt = 0;
    TResult<void, TBackupFailure> done = backup.AddAll(std::move(originals), &failedAt);
    if (done)
        done = backup.Commit();
    // The bytes of the originals go with it.
    const bool made = backup.Count() > 0;
    const QString archive = backup.ZipFileName();
    FShared->Backup.reset();
    if (done) {
        if (made)
            FUndoArchive = archive;
        return true;
    }
    // Nothing is replaced without its backup.
    const QString reason = done.ErrorText().isEmpty() ? SystemErrorText(EIO) : done.ErrorText();
    FNote = RestoreText(kUndoBackupFailed, reason);
    for (size_t i = 0; i < items.size(); ++i) {
        TWork& work = FWork[i];
        if (work.Step == TWork::TStep::wsStaged) {
            DiscardStaged(work);
            work.Step = TWork::TStep::wsFailed;
            items[i].Info->SetErrorText(RestoreText(kNotBackedUp, reason));
            items[i].Info->SetState(TRestoreState::rstFailed);
        } else if (work.Step == TWork::TStep::wsUnchanged) {
            // Looked at only.
            work.Step = TWork::TStep::wsUntouched;
            items[i].Info->SetState(TRestoreState::rstReady);
        }
    }
    return false;
}

void TRestoreRun::CommitAll(const std::vector<TItem>& items, bool syncedAll)
{
    const auto count = static_cast<qsizetype>(items.size());
    // The staged files are on the disk before any replaces its file; one
    // whose file system could not be synced never does.
    if (const std::unique_ptr<TFileSystemSyncs> syncs = std::move(FShared->Syncs); syncs && !syncedAll) {
        for (qsizetype i = 0; i < count; ++i) {
            TWork& work = FWork[static_cast<size_t>(i)];
            if (work.Step != TWork::TStep::wsStaged || !work.Staged.SyncedLater())
                continue;
            if (const TResult<void, TFileFailure> synced = syncs->Synced(work.FolderPath); !synced) {
                work.Staged.Discard();
                work.Step = TWork::TStep::wsFailed;
                items[static_cast<size_t>(i)].Info->SetErrorText(synced.ErrorText().isEmpty() ? SystemErrorText(EIO)
                                                                                              : synced.ErrorText());
                items[static_cast<size_t>(i)].Info->SetState(TRestoreState::rstFailed);
            }
        }
    }
    const auto commit = [&](qsizetype i) {
        TWork& work = FWork[static_cast<size_t>(i)];
        TRestoreInfo& info = *items[static_cast<size_t>(i)].Info;
        if (work.Step == TWork::TStep::wsUnchanged) {
            info.SetErrorText(QString());
            info.SetState(TRestoreState::rstRestored);
            return;
        }
        if (work.Step != TWork::TStep::wsStaged)
            return;
        // The folder again, as it was staged in: a link or another folder
        // in its place since then gets nothing put through it.
        int folderError = 0;
        const std::shared_ptr<const TOpenFolder> folder = FShared->Folders.Open(work.FolderPath, &folderError, false);
        if (!folder || !work.Staged.IsIn(*folder)) {
            DiscardStaged(work);
            work.Step = TWork::TStep::wsFailed;
            info.SetErrorText(folderError == ELOOP              ? RestoreText(kThroughLink)
                              : folder || folderError == ENOENT ? RestoreText(kChangedWhileRestoring)
                                                                : SystemErrorText(folderError));
            info.SetState(TRestoreState::rstFailed);
            return;
        }
        // The file must still be the one read: an edit made meanwhile is kept.
        const TResult<void, TStageFailure> committed =
            work.Current.Exists ? work.Staged.CommitIn(*folder, TStagedFile::TCommitMode::cmReplaceSame, work.Current)
                                : work.Staged.CommitIn(*folder, TStagedFile::TCommitMode::cmNoReplace);
        if (committed) {
            work.Step = TWork::TStep::wsCommitted;
            work.Replaced = true;
            info.SetErrorText(QString());
            // Its other names (hard links) keep the text it had.
            if (work.Current.Exists && work.Staged.ReplacedFileHadOtherNames())
                info.SetNote(OutputText(outputtexts::kOtherNamesKeepOldText));
            info.SetState(TRestoreState::rstRestored);
            return;
        }
        const TStageFailure reason = committed.Reason();
        work.Step = TWork::TStep::wsFailed;
        info.SetErrorText(reason == TStageFailure::sfChanged || reason == TStageFailure::sfVanished
                                  || reason == TStageFailure::sfExists
                              ? RestoreText(kChangedWhileRestoring)
                              : committed.ErrorText());
        info.SetState(TRestoreState::rstFailed);
    };
    // Renaming and removing take the folder's lock too: as above.
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kParallelFrom;
    parallel.Threads = kCommitThreadsPerCore * ParallelThreadCount(count);
    const int workers = ParallelThreadCount(count, parallel);
    TBlockQueue blocks(count, workers * kBlocksPerWorker);
    std::atomic<int> started{ 0 };
    RunParallel(count, parallel, [&](TParallelQueue&) {
        qsizetype block = blocks.StartBlock(started.fetch_add(1), workers);
        qsizetype i = 0;
        while (blocks.Next(block, i))
            commit(i);
    });
}

void TRestoreRun::SyncFolders(const std::vector<TItem>& items)
{
    // One sync per folder after all its files were put in place, and one of
    // the parent of each folder the restore made (else the made folder, and
    // the files in it, may be gone after a crash); a folder that cannot be
    // synced is reported for the files it holds (they are in place, but the
    // system could not confirm it on the disk).
    QHash<QString, qsizetype> folderIndex;
    QStringList folders;
    const auto indexOf = [&](const QString& path) {
        auto known = folderIndex.constFind(path);
        if (known == folderIndex.cend()) {
            known = folderIndex.insert(path, folders.size());
            folders.append(path);
        }
        return *known;
    };
    std::vector<qsizetype> folderOf(items.size(), -1);
    for (size_t i = 0; i < items.size(); ++i) {
        const TWork& work = FWork[i];
        if (work.Step == TWork::TStep::wsCommitted)
            folderOf[i] = indexOf(work.FolderPath);
    }
    const QStringList made = FShared->Folders.MadeFolders();
    std::vector<qsizetype> parentOf(static_cast<size_t>(made.size()));
    for (qsizetype k = 0; k < made.size(); ++k) {
        const qsizetype slash = made[k].lastIndexOf(u'/');
        parentOf[static_cast<size_t>(k)] = indexOf(slash <= 0 ? u"/"_s : made[k].left(slash));
    }
    std::vector<QString> failures(static_cast<size_t>(folders.size()));
    TParallelOptions parallel;
    parallel.MinItemsPerThread = 16;
    ParallelFor(
        folders.size(),
        [&](qsizetype k) {
            if (const TFolderSyncHook hook = gFolderSyncHook.load(); hook && !hook(folders[k]))
                failures[static_cast<size_t>(k)] = SystemErrorText(EIO);
            else if (const TResult<void, TFileFailure> synced = SyncFolder(folders[k]); !synced)
                failures[static_cast<size_t>(k)] = synced.ErrorText().isEmpty() ? u"fsync"_s : synced.ErrorText();
        },
        parallel);
    // A made folder whose parent could not be synced fails what lies in it.
    std::vector<std::pair<QString, QString>> unsureMade;
    for (qsizetype k = 0; k < made.size(); ++k)
        if (const QString& failure = failures[static_cast<size_t>(parentOf[static_cast<size_t>(k)])]; !failure.isNull())
            unsureMade.emplace_back(made[k] + u'/', failure);
    for (size_t i = 0; i < items.size(); ++i) {
        if (folderOf[i] < 0)
            continue;
        QString failure = failures[static_cast<size_t>(folderOf[i])];
        const QString inFolder = FWork[i].FolderPath + u'/';
        for (size_t k = 0; k < unsureMade.size() && failure.isNull(); ++k)
            if (inFolder.startsWith(unsureMade[k].first))
                failure = unsureMade[k].second;
        if (failure.isNull())
            continue;
        FWork[i].Step = TWork::TStep::wsFailed;
        items[i].Info->SetNote(QString());
        items[i].Info->SetErrorText(failure);
        items[i].Info->SetState(TRestoreState::rstFailed);
    }
}

void TRestoreRun::NoteDamagedEntries(const std::vector<TItem>& items)
{
    QStringList damaged;
    qsizetype more = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!FWork[i].Damaged)
            continue;
        if (damaged.size() < kDamagedNamed)
            damaged << items[i].Info->FullPath();
        else
            ++more;
    }
    if (damaged.isEmpty())
        return;
    QString note = RestoreText(kEntriesDamaged, FArchive.Path()) + u'\n' + damaged.join(u'\n');
    if (more > 0)
        note += u'\n' + RestoreText(kAndMore, QString::number(more));
    FNote = FNote.isEmpty() ? note : FNote + u"\n\n"_s + note;
}

void SetAfterPrepareHook(TAfterPrepareHook hook)
{
    gAfterPrepareHook.store(hook);
}

void SetFolderSyncHook(TFolderSyncHook hook)
{
    gFolderSyncHook.store(hook);
}

} // namespace pyrax
