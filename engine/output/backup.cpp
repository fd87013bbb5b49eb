#include "engine/output/backup.h"

#include "engine/config/parammanager.h"
#include "engine/output/storedzip.h"
#include "runtime/fileprops/date.h"
#include "runtime/files/durable.h"
#include "runtime/files/files.h"
#include "runtime/files/leftovers.h"
#include "runtime/storage/base64.h"
#include "runtime/system/hugepages.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/parallel.h"
#include "runtime/system/translation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The originals read into memory at once while the archive is written hold
// at most this much memory, used again for each batch; a larger original is
// streamed. Small, because fresh memory costs more than a few more batches.
constexpr qint64 kReadAheadBytes = qint64{ 32 } * 1024 * 1024;

// Originals offered for writing early wait until this many (or this many
// bytes) have come, so that the writing thread wakes for batches, not for
// every file.
constexpr size_t kEarlyBatchFiles = 1024;
constexpr qint64 kEarlyBatchBytes = qint64{ 4 } << 20;
// A thread's offers are handed over in runs of at most this many originals
// or bytes in hand (TBackup::TOfferRun).
constexpr size_t kOfferRunFiles = 64;
constexpr qint64 kOfferRunBytes = qint64{ 256 } << 10;

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// True when a "/"-path has a ".." part, which would let it name a place other
// than the one it seems to name.
bool HasParentPart(const QString& path)
{
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        if (end - start == 2 && path.at(start) == u'.' && path.at(start + 1) == u'.')
            return true;
        start = end + 1;
    }
    return false;
}

// Whether the archive may name `fullPath` as an original's place.
bool IsPlainAbsolutePath(const QString& fullPath)
{
    return fullPath.startsWith(u'/') && !HasParentPart(fullPath);
}

// A set of hashes, one probe sequence in one flat list (at most half full):
// an archive asks it once or twice per original, which a set of nodes made
// the early writer's largest cost after the writing itself.
class THashSet {
public:
    // Room for `count` hashes without growing.
    void Reserve(size_t count)
    {
        if (count * 2 > FSlots.size())
            Rehash(std::bit_ceil(std::max<size_t>(count * 2, kMinSlots)));
    }
    size_t Size() const { return FCount; }
    // Adds `hash`; false when it was there already.
    bool Insert(size_t hash)
    {
        if ((FCount + 1) * 2 > FSlots.size())
            Rehash(std::max(FSlots.size() * 2, kMinSlots));
        hash = Stored(hash);
        for (size_t at = hash & FMask;; at = (at + 1) & FMask) {
            if (FSlots[at] == hash)
                return false;
            if (FSlots[at] == 0) {
                FSlots[at] = hash;
                ++FCount;
                return true;
            }
        }
    }

private:
    static constexpr size_t kMinSlots = 16;
    // 0 marks a free slot, so a hash of 0 is kept as 1.
    static size_t Stored(size_t hash) { return hash == 0 ? 1 : hash; }
    void Rehash(size_t slotCount)
    {
        const std::vector<size_t> old = std::exchange(FSlots, std::vector<size_t>(slotCount, 0));
        FMask = slotCount - 1;
        FCount = 0;
        for (const size_t hash : old)
            if (hash != 0)
                Insert(hash);
    }

    std::vector<size_t> FSlots;
    size_t FMask = 0;
    size_t FCount = 0;
};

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

void RemoveBackupArchive(const QString& archive)
{
    if (::unlink(QFile::encodeName(archive).constData()) == 0)
        SyncFolder(QFileInfo(archive).absolutePath()).Ignore();
}

// --- TBackup ---------------------------------------------------------------

struct TBackup::TZip {
    // The archive under its temporary name, open for writing; -1 before Open().
    int Fd = -1;
    // The paths of Entries, unless AddedLater: then those taken since were
    // not put here, and CompleteAdded() puts them before it is next asked.
    QSet<QString> Added;
    bool AddedLater = false;
    // The hashes of the entries' names, to keep each name unique (a name
    // whose hash was met already gets a number, also in the rare case that
    // only the hashes are alike).
    THashSet NameHashes;
    // The entries in the order they were added.
    std::vector<TStoredZipEntry> Entries;

    void CompleteAdded()
    {
        if (!std::exchange(AddedLater, false))
            return;
        Added.reserve(static_cast<qsizetype>(Entries.size()));
        for (const TStoredZipEntry& entry : Entries)
            Added.insert(entry.SourcePath);
    }

    void Close()
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }
};

// The thread that writes offered originals into the archive while the run
// goes on (TBackup::StartWritingEarly).
struct TBackup::TOriginalCheck {
    TResult<void, TBackupFailure> Outcome = Success();
    // The original's mode, write time and size.
    std::uint32_t Mode = 0;
    std::time_t Modified = 0;
    qint64 Size = 0;
    // The entry's name (the path without its leading "/", UTF-8) and comment.
    QByteArray Name;
    QByteArray Comment;
};

// An offered original with its check, made by the offer.
struct TBackup::TQueuedOriginal {
    TBackupOriginal Original;
    TOriginalCheck Check;
};

struct TBackup::TEarlyWriter {
    std::mutex Mutex;
    std::condition_variable Offered;
    // Guarded by Mutex: the runs of offers handed over (TOfferRun), and how
    // many originals and bytes they hold.
    std::vector<std::vector<TQueuedOriginal>> Queue;
    size_t QueuedFiles = 0;
    qint64 QueuedBytes = 0;
    bool Closing = false; // write what is queued, then end
    bool Abandon = false; // end without writing what is queued
    // Set with Closing or Abandon: offers are refused from then on.
    std::atomic<bool> Refusing{ false };
    std::thread Thread;

    std::atomic<std::uint64_t> LastTicket{ 0 };

    // Sets Closing or Abandon (`abandon`) and wakes the thread. Offers are refused from then on.
    void Stop(bool abandon)
    {
        {
            const std::lock_guard<std::mutex> lock(Mutex);
            (abandon ? Abandon : Closing) = true;
            Refusing.store(true, std::memory_order_release);
        }
        Offered.notify_one();
    }

    // The thread's own until it ended: the entries written (without their
    // bytes) in the order written, and what became of each ticket: that of
    // ticket t is Written[t - 1] (kNotWritten until it is written; runs are
    // handed over in any order, so the list grows to the largest ticket met).
    static constexpr std::uint32_t kNotWritten = UINT32_MAX;
    struct TWritten {
        TBackupOriginal::TState State;
        // Its place in Entries; kNotWritten when its path came before or its check failed.
        std::uint32_t Entry = kNotWritten;
    };
    std::vector<TStoredZipEntry> Entries;
    std::vector<qsizetype> Places; // of Entries
    std::vector<TWritten> Written;
    // The hashes of the paths written. A path is written once: an offer whose
    // path hash was met before is left to AddAll(), also when only the hashes
    // are alike.
    THashSet WrittenPathHashes;
    qint64 End = 0; // where the next entry goes
    QString Error;  // why an early write failed

    // Puts Entries in the order of their places (those of one place, and
    // those without, in the order written).
    void SortByPlace()
    {
        if (std::is_sorted(Places.begin(), Places.end()))
            return;
        std::vector<std::uint32_t> order(Entries.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::uint32_t>(i);
        std::stable_sort(order.begin(), order.end(),
                         [this](std::uint32_t a, std::uint32_t b) { return Places[a] < Places[b]; });
        std::vector<size_t> to(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            to[order[i]] = i;
        for (TWritten& written : Written)
            if (written.Entry != kNotWritten)
                written.Entry = static_cast<std::uint32_t>(to[written.Entry]);
        MoveIntoPlace(to);
        std::sort(Places.begin(), Places.end());
    }

    // Moves every entry i to to[i] (a permutation) along its cycle, in the
    // list itself: no second list of entries. Leaves `to` as the identity.
    void MoveIntoPlace(std::vector<size_t>& to)
    {
        for (size_t i = 0; i < to.size(); ++i) {
            while (to[i] != i) {
                const size_t j = to[i];
                std::swap(Entries[i], Entries[j]);
                std::swap(to[i], to[j]);
            }
        }
    }

    // The entries of `inListOrder` (each at most once, in that order) taken
    // out; the others written (their files changed before the run got to
    // them) stay unlisted. Afterwards no ticket names an entry any more.
    std::vector<TStoredZipEntry> TakeInListOrder(const std::vector<TWritten*>& inListOrder)
    {
        // Where each entry goes: those taken first, the others after them.
        constexpr size_t kUnplaced = SIZE_MAX;
        std::vector<size_t> to(Entries.size(), kUnplaced);
        size_t taken = 0;
        for (const TWritten* written : inListOrder)
            if (to[written->Entry] == kUnplaced)
                to[written->Entry] = taken++;
        size_t next = taken;
        bool inPlace = true; // found in the order of the list already: nothing moves
        for (size_t i = 0; i < to.size(); ++i) {
            if (to[i] == kUnplaced)
                to[i] = next++;
            inPlace = inPlace && to[i] == i;
        }
        if (!inPlace)
            MoveIntoPlace(to);
        Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(taken), Entries.end());
        Written.clear();
        Places.clear();
        return std::exchange(Entries, {});
    }

    // The entry of `original` when it was written (it is the one offered),
    // else null. Only reads the list, so many threads may ask at once once
    // the writing thread has ended.
    TWritten* FindWritten(const TBackupOriginal& original) const
    {
        if (original.Offered == 0 || !original.AsRead || original.Offered > Written.size())
            return nullptr;
        const TWritten& written = Written[static_cast<size_t>(original.Offered - 1)];
        if (written.Entry == kNotWritten || Entries[written.Entry].SourcePath != original.FullPath
            || written.State.UnixMode != original.AsRead->UnixMode
            || written.State.Modified != original.AsRead->Modified)
            return nullptr;
        return const_cast<TWritten*>(&written);
    }
};

TBackup::TBackup(const QString& backupFolder, const QDateTime& runTime)
    : FZip(std::make_unique<TZip>())
    , FFolder(QDir::cleanPath(backupFolder))
    , FStamp(DateTimeToCompactStr(runTime))
{
    FZipFileName = FFolder + u'/' + FStamp + u".zip"_s;
    if (backupFolder.isEmpty()) {
        FArchiveError = SystemErrorText(ENOENT);
        return;
    }
    // The reason is the step that failed: a parent the user may not write
    // in says so, not that the folder does not exist.
    if (const TResult<void, TFileFailure> made = CreateFolders(FFolder); !made) {
        FArchiveError = made.ErrorText();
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
    // What a dead run left unfinished here goes before this run adds its own.
    SweepUnfinishedArchivesOnce(FFolder);
    // A hidden name that is no archive name, so that neither the limiter nor
    // the restorer ever sees an unfinished archive; it names this run, so
    // that a later run can tell it from a running one's. Readable by its
    // owner only.
    for (int attempt = 0; attempt < 16; ++attempt) {
        FTempFileName = FFolder + u'/' + NewRunFileName(FStamp, TRunFileKind::rfkArchive);
        FZip->Fd = ::open(QFile::encodeName(FTempFileName).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (FZip->Fd >= 0) {
            FStatus = TArchiveStatus::arcOpened;
            return true;
        }
        if (errno != EEXIST) {
            FArchiveError = SystemErrorText(errno);
            break;
        }
    }
    FTempFileName.clear();
    return false;
}

// What Add() learns about an original before it takes it.
// Bytes in hand were read already, so whether the file may be read is no
// longer a question; with its state as read, nothing is asked at all. The
// entry of an original written early exists already: only its path is checked.
TBackup::TOriginalCheck TBackup::CheckOriginal(const TBackupOriginal& original, bool writtenEarly)
{
    const QString& fullPath = original.FullPath;
    const bool inHand = original.InHand.has_value();
    TOriginalCheck check;
    if (!IsPlainAbsolutePath(fullPath)) {
        check.Outcome = Fail(TBackupFailure::bkfOriginal, SystemErrorText(EINVAL));
        return check;
    }
    if (writtenEarly)
        return check;
    const auto nameAndComment = [&check, &fullPath] {
        qsizetype slashes = 0;
        while (slashes < fullPath.size() && fullPath.at(slashes) == u'/')
            ++slashes;
        check.Name = QStringView(fullPath).mid(slashes).toUtf8();
        check.Comment = EncodeBase64Latin1(fullPath);
    };
    if (original.AsRead && (inHand || original.Expected)) {
        check.Mode = original.AsRead->UnixMode;
        check.Modified = original.AsRead->Modified;
        check.Size = inHand ? original.InHand->Bytes.size() : original.Expected->Size;
        nameAndComment();
        return check;
    }
    const QByteArray encoded = QFile::encodeName(fullPath);
    struct stat st {};
    if (::stat(encoded.constData(), &st) != 0) {
        check.Outcome = Fail(TBackupFailure::bkfOriginal, SystemErrorText(errno));
        return check;
    }
    check.Mode = static_cast<std::uint32_t>(st.st_mode);
    check.Modified = st.st_mtime;
    check.Size = static_cast<qint64>(st.st_size);
    if (!S_ISREG(st.st_mode)) {
        check.Outcome = Fail(TBackupFailure::bkfOriginal, SystemErrorText(S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
        return check;
    }
    // The file is read only when the archive is written; find out now
    // whether it may be read, so the failure is reported for this file.
    if (!inHand && ::faccessat(AT_FDCWD, encoded.constData(), R_OK, AT_EACCESS) != 0) {
        check.Outcome = Fail(TBackupFailure::bkfOriginal, SystemErrorText(errno));
        return check;
    }
    nameAndComment();
    return check;
}

TResult<void, TBackupFailure> TBackup::Add(const QString& fullPath)
{
    qsizetype failedAt = 0;
    return AddAll({ fullPath }, &failedAt);
}

TResult<void, TBackupFailure> TBackup::AddAll(const QStringList& fullPaths, qsizetype* failedAt)
{
    std::vector<TBackupOriginal> originals(static_cast<size_t>(fullPaths.size()));
    for (qsizetype i = 0; i < fullPaths.size(); ++i)
        originals[static_cast<size_t>(i)].FullPath = fullPaths[i];
    return AddAll(std::move(originals), failedAt);
}

void TBackup::StartWritingEarly(qsizetype expected)
{
    if (FEarly)
        return;
    if (FStatus == TArchiveStatus::arcReady)
        Open();
    if (FStatus != TArchiveStatus::arcOpened)
        return;
    FEarly = std::make_unique<TEarlyWriter>();
    try {
        FEarly->Thread = std::thread([this, expected] {
            // Lists that grow one entry at a time are copied again and
            // again; they are made large enough here, beside the caller.
            FEarly->Written.reserve(static_cast<size_t>(std::max<qsizetype>(expected, 0)));
            FEarly->Entries.reserve(static_cast<size_t>(std::max<qsizetype>(expected, 0)));
            FEarly->Places.reserve(static_cast<size_t>(std::max<qsizetype>(expected, 0)));
            FEarly->WrittenPathHashes.Reserve(static_cast<size_t>(std::max<qsizetype>(expected, 0)));
            FZip->NameHashes.Reserve(FZip->NameHashes.Size() + static_cast<size_t>(std::max<qsizetype>(expected, 0)));
            WriteEarly();
        });
    } catch (const std::system_error&) {
        FEarly.reset(); // everything is written by Commit() then
    }
}

std::uint64_t TBackup::Offer(TBackupOriginal original)
{
    TOfferRun run(this);
    return run.Offer(std::move(original));
}

TBackup::TOfferRun::TOfferRun(TBackup* backup) : FBackup(backup)
{
}

TBackup::TOfferRun::~TOfferRun()
{
    HandOver();
}

std::uint64_t TBackup::TOfferRun::Offer(TBackupOriginal original)
{
    if (!FBackup || !FBackup->FEarly || !original.InHand || !original.AsRead)
        return 0;
    TEarlyWriter& early = *FBackup->FEarly;
    if (early.Refusing.load(std::memory_order_acquire))
        return 0;
    // The entry's name and comment are made here, on the caller's thread,
    // beside the other callers: the writer is one thread. An original whose
    // check fails is left to AddAll(), which reports it.
    TOriginalCheck check = CheckOriginal(original);
    if (!check.Outcome)
        return 0;
    const std::uint64_t ticket = early.LastTicket.fetch_add(1, std::memory_order_relaxed) + 1;
    original.Offered = ticket;
    FBytes += original.InHand->Bytes.size();
    // A run is made as large as it gets at once (the last one went to the writer).
    if (FQueued.empty())
        FQueued.reserve(kOfferRunFiles);
    FQueued.push_back({ std::move(original), std::move(check) });
    if (FQueued.size() >= kOfferRunFiles || FBytes >= kOfferRunBytes)
        HandOver();
    return ticket;
}

void TBackup::TOfferRun::HandOver()
{
    if (FQueued.empty())
        return;
    TEarlyWriter& early = *FBackup->FEarly;
    std::vector<TQueuedOriginal> run;
    run.swap(FQueued);
    const qint64 bytes = std::exchange(FBytes, 0);
    bool wake = false;
    {
        const std::lock_guard<std::mutex> lock(early.Mutex);
        if (!early.Closing && !early.Abandon) {
            // The writer is woken once per batch, by the run that fills it
            // (a writer still busy finds the full batch when it looks again).
            const bool filledBefore = early.QueuedFiles >= kEarlyBatchFiles || early.QueuedBytes >= kEarlyBatchBytes;
            early.QueuedFiles += run.size();
            early.QueuedBytes += bytes;
            early.Queue.push_back(std::move(run));
            wake = !filledBefore && (early.QueuedFiles >= kEarlyBatchFiles || early.QueuedBytes >= kEarlyBatchBytes);
        }
    }
    // (A run refused at the end lets its bytes go here, outside the lock.)
    if (wake)
        early.Offered.notify_one();
}

void TBackup::WriteEarly()
{
    TEarlyWriter& early = *FEarly;
    // The batch list and the queue trade places, so that runs of offers
    // never wait while the queue grows.
    std::vector<std::vector<TQueuedOriginal>> batch;
    std::vector<TStoredZipEntry> entries;
    std::vector<const TBackupOriginal*> sources;
    for (;;) {
        batch.clear(); // lets the bytes of the last batch go, outside the lock
        {
            std::unique_lock<std::mutex> lock(early.Mutex);
            early.Offered.wait(lock, [&early] {
                return early.Abandon || early.Closing || early.QueuedFiles >= kEarlyBatchFiles
                       || early.QueuedBytes >= kEarlyBatchBytes;
            });
            if (early.Abandon)
                return;
            if (early.Queue.empty()) {
                // Closing: the entries go in order of their places here,
                // while the caller is busy with other things.
                lock.unlock();
                if (early.Error.isEmpty())
                    early.SortByPlace();
                return;
            }
            batch.swap(early.Queue);
            early.QueuedFiles = 0;
            early.QueuedBytes = 0;
        }
        if (!early.Error.isEmpty())
            continue; // Commit() fails; nothing more is written
        // A path is written once; AddAll() writes a later offer of it itself.
        entries.clear();
        sources.clear();
        for (std::vector<TQueuedOriginal>& run : batch) {
            for (auto& [original, check] : run) {
                // Room for every ticket up to this one (see Written).
                if (original.Offered > early.Written.size())
                    early.Written.resize(static_cast<size_t>(original.Offered));
                if (!early.WrittenPathHashes.Insert(qHash(original.FullPath)))
                    continue;
                sources.push_back(&original);
                // The entry takes the path and the bytes; the batch keeps its
                // ticket, place and state for the list of what was written.
                TBackupOriginal taken{ std::move(original.FullPath), std::move(original.InHand), original.AsRead };
                entries.push_back(MakeEntry(std::move(taken), check, static_cast<int>(FZip->NameHashes.Size()) + 1));
            }
        }
        if (entries.empty())
            continue;
        if (const TResult<void, TStoredZipFailure> wrote = WriteStoredZipEntries(FZip->Fd, entries, early.End);
            !wrote) {
            early.Error = wrote.ErrorText().isEmpty() ? SystemErrorText(EIO) : wrote.ErrorText();
            continue;
        }
        // Only where the entries lie is kept; their bytes go with the batch.
        for (size_t k = 0; k < entries.size(); ++k) {
            entries[k].InMemory.reset();
            early.Written[static_cast<size_t>(sources[k]->Offered - 1)] = {
                *sources[k]->AsRead, static_cast<std::uint32_t>(early.Entries.size())
            };
            early.Entries.push_back(std::move(entries[k]));
            early.Places.push_back(sources[k]->Place);
        }
    }
}

void TBackup::EndOffers()
{
    if (FEarly)
        FEarly->Stop(false);
}

void TBackup::StopWritingEarly()
{
    if (!FEarly || !FEarly->Thread.joinable())
        return;
    FEarly->Stop(false);
    FEarly->Thread.join();
}

TResult<void, TBackupFailure> TBackup::AddAll(std::vector<TBackupOriginal> originals, qsizetype* failedAt)
{
    if (failedAt)
        *failedAt = 0;
    StopWritingEarly();
    if (originals.empty())
        return Success();
    if (FStatus == TArchiveStatus::arcReady)
        Open();
    if (FStatus != TArchiveStatus::arcOpened)
        return Fail(TBackupFailure::bkfArchive, FArchiveError.isEmpty() ? SystemErrorText(EBADF) : FArchiveError);

    const auto count = static_cast<qsizetype>(originals.size());
    FZip->CompleteAdded();
    TParallelOptions parallel;
    parallel.MinItemsPerThread = 64;
    parallel.ItemsPerTake = 16;
    // The entries written early are found here (their thread has ended).
    std::vector<TEarlyWriter::TWritten*> early;
    ResizeFreshOnAllCores(early, originals.size());
    // The first originals of an archive, all written early and found as
    // they were offered: their paths differ (a path is written once, and an
    // entry taken once), so they are listed without a look-up or check each,
    // in list order.
    if (FEarly && FZip->Entries.empty() && FZip->Added.isEmpty()) {
        std::atomic<bool> allWrittenEarly{ true };
        ParallelFor(
            count,
            [&](qsizetype i) {
                const auto k = static_cast<size_t>(i);
                early[k] = FEarly->FindWritten(originals[k]);
                if (!early[k] || !IsPlainAbsolutePath(originals[k].FullPath))
                    allWrittenEarly.store(false, std::memory_order_relaxed);
            },
            parallel);
        if (allWrittenEarly.load()) {
            FZip->Entries = FEarly->TakeInListOrder(early);
            FCount += static_cast<int>(FZip->Entries.size());
            FZip->AddedLater = true;
            ClearOnAllCores(originals);
            return Success();
        }
    }

    // The checks only ask the system, so they run on all cores; the originals
    // are then taken in order, up to the first that fails.
    FZip->Entries.reserve(FZip->Entries.size() + originals.size());
    PrefaultReserved(FZip->Entries);
    std::vector<TOriginalCheck> checks;
    ResizeFreshOnAllCores(checks, originals.size());
    ParallelFor(
        count,
        [&](qsizetype i) {
            const auto k = static_cast<size_t>(i);
            const TBackupOriginal& original = originals[k];
            if (FZip->Added.contains(original.FullPath))
                return;
            early[k] = FEarly ? FEarly->FindWritten(original) : nullptr;
            checks[k] = CheckOriginal(original, early[k] != nullptr);
        },
        parallel);
    FZip->Added.reserve(FZip->Added.size() + count);
    FZip->NameHashes.Reserve(FZip->NameHashes.Size() + static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        TBackupOriginal& original = originals[k];
        // One look-up tells whether the path is in the archive already and
        // puts it there; a failed original leaves again.
        const qsizetype before = FZip->Added.size();
        FZip->Added.insert(original.FullPath);
        if (FZip->Added.size() == before)
            continue;
        const TOriginalCheck& check = checks[k];
        if (!check.Outcome) {
            FZip->Added.remove(original.FullPath);
            if (failedAt)
                *failedAt = i;
            return check.Outcome;
        }
        ++FCount;
        // Written early? Then it is only listed.
        FZip->Entries.push_back(early[k] ? std::move(FEarly->Entries[early[k]->Entry])
                                         : MakeEntry(std::move(original), check, FCount));
    }
    ClearOnAllCores(originals);
    ClearOnAllCores(checks);
    return Success();
}

TStoredZipEntry TBackup::MakeEntry(TBackupOriginal original, const TOriginalCheck& check, int number)
{
    // The entry name is informative only; keep it unique all the same.
    QByteArray name = check.Name;
    for (int extra = number; name.isEmpty() || !FZip->NameHashes.Insert(qHash(name)); ++extra)
        name = check.Name + '~' + QByteArray::number(extra);
    TStoredZipEntry entry;
    entry.SourcePath = std::move(original.FullPath);
    entry.Name = std::move(name);
    entry.Comment = check.Comment;
    entry.UnixMode = check.Mode;
    entry.Modified = check.Modified;
    entry.PlannedSize = check.Size;
    entry.InMemory = std::move(original.InHand);
    if (original.Expected)
        entry.Expected = original.Expected->Identity;
    return entry;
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

    StopWritingEarly();
    const QByteArray temp = QFile::encodeName(FTempFileName);
    auto failAfterWrite = [&](const QString& text, const QByteArray& written) {
        FZip->Close();
        ::unlink(written.constData());
        FTempFileName.clear();
        FStatus = TArchiveStatus::arcError;
        return ArchiveFailure(text);
    };
    if (FCount == 0) {
        // Nothing was added: no archive.
        FZip->Close();
        ::unlink(temp.constData());
        FTempFileName.clear();
        FStatus = TArchiveStatus::arcCommitted;
        return Success();
    }
    if (FEarly && !FEarly->Error.isEmpty())
        return failAfterWrite(FEarly->Error, temp);
    TStoredZipOptions options;
    options.MemoryBound = kReadAheadBytes;
    options.IsCanceled = FCancelTest;
    options.StartOffset = FEarly ? FEarly->End : 0;
    // The entries stay listed until the backup goes (see the header).
    const TResult<void, TStoredZipFailure> written = WriteStoredZip(FZip->Fd, FZip->Entries, options);
    if (!written)
        return failAfterWrite(written.ErrorText().isEmpty() ? SystemErrorText(ECANCELED) : written.ErrorText(), temp);
    if (::fchmod(FZip->Fd, S_IRUSR | S_IWUSR) != 0)
        return failAfterWrite(SystemErrorText(errno), temp);
    if (::fsync(FZip->Fd) != 0)
        return failAfterWrite(SystemErrorText(errno), temp);
    const int fd = FZip->Fd;
    FZip->Fd = -1;
    if (::close(fd) != 0)
        return failAfterWrite(SystemErrorText(errno), temp);
    auto failAfterClose = failAfterWrite;

    QByteArray target;
    bool renamed = false;
    for (int suffix = 0; suffix <= kMaxSameSecondSuffix && !renamed; ++suffix) {
        FZipFileName = FFolder + u'/' + FStamp
                       + (suffix ? u'_' + QString::number(suffix).rightJustified(3, u'0') : QString()) + u".zip"_s;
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
    if (FEarly && FEarly->Thread.joinable()) {
        FEarly->Stop(true);
        FEarly->Thread.join();
    }
    if (FZip)
        FZip->Close();
    if (!FTempFileName.isEmpty()) {
        QFile::remove(FTempFileName);
        FTempFileName.clear();
    }
    if (FStatus == TArchiveStatus::arcOpened)
        FStatus = TArchiveStatus::arcError;
}

// --- TBackupLimiter --------------------------------------------------------

TBackupLimiter::TBackupLimiter(std::function<TBackupSettings()> settings) : FSettings(std::move(settings))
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
                MessageDlgResult(Tr(QString::fromUtf16(kDeletionFailed)), TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
            break;
        }
        ++deleted;
    }
    return deleted;
}

} // namespace pyrax
