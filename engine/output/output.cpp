#include "engine/output/output.h"

#include "engine/output/backup.h"
#include "engine/output/heldoriginals.h"
#include "runtime/encodings/ansi.h"
#include "runtime/files/durable.h"
#include "runtime/files/filesystemsyncs.h"
#include "runtime/files/leftovers.h"
#include "runtime/files/stagedfile.h"
#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"
#include "runtime/system/parallelsort.h"
#include "runtime/system/translation.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <exception>
#include <functional>
#include <new>
#include <tuple>
#include <utility>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

// From this many files on, one sync per file system is cheaper than one per
// file (a sync of a file system also writes what other programs left unsynced).
constexpr std::size_t kFileSystemSyncMinFiles = 16;

QString WriteErrorText(const QString& reason)
{
    RegisterOutputTexts();
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(outputtexts::kWriteError), reason);
}

// A write time in nanoseconds since 1970 as the file list keeps it (whole
// milliseconds, local time).
QDateTime ModifiedTimeOf(qint64 ns)
{
    const qint64 ms = ns >= 0 ? ns / 1000000 : -((-ns + 999999) / 1000000);
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
}

// The whole seconds of a time in nanoseconds, as the system counts them
// (rounded down, also before 1970).
std::time_t WholeSeconds(qint64 ns)
{
    constexpr qint64 kNsPerSecond = 1000000000;
    return static_cast<std::time_t>(ns / kNsPerSecond - (ns % kNsPerSecond < 0 ? 1 : 0));
}

// An original to back up from the bytes read: as a regular file read, its
// state as read goes with it (the checks make sure it still is so), and the
// backup need not ask the system about it again.
// `offered`: the backup's ticket for bytes offered to it (TBackup::Offer).
TBackupOriginal BackupOriginal(const QString& path, std::optional<TStoredBytes> held, const TFileSnapshot& read,
                               std::uint64_t offered = 0)
{
    TBackupOriginal original{ path, std::move(held), std::nullopt, offered };
    if (read.Regular)
        original.AsRead = TBackupOriginal::TState{ S_IFREG | read.Mode, WholeSeconds(read.ModifiedNs) };
    return original;
}

// Bytes read, with their CRC-32, kept alive by what they are in.
TStoredBytes StoredBytesOf(QByteArray bytes)
{
    auto keeper = std::make_shared<const QByteArray>(std::move(bytes));
    TStoredBytes stored;
    stored.Bytes = QByteArrayView(*keeper);
    stored.Crc = StoredCrc(stored.Bytes);
    stored.Keeper = std::move(keeper);
    return stored;
}

// The folder part of `path`, without a copy.
QStringView FolderPartOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringView(u"/") : QStringView(path).left(slash);
}

// What the item says when its file could not be staged or replaced.
QString StageFailureText(TStageFailure reason, const QString& text)
{
    switch (reason) {
    case TStageFailure::sfChanged:
        return OutputText(outputtexts::kChangedSinceRead);
    case TStageFailure::sfVanished:
        return OutputText(outputtexts::kVanished);
    case TStageFailure::sfExists:
        return OutputText(outputtexts::kFileExists);
    case TStageFailure::sfInUse:
    case TStageFailure::sfAttributes:
    case TStageFailure::sfNoRemoval:
        return text; // says itself why
    default:
        return WriteErrorText(text);
    }
}

// The blocks of neighbours the workers that prepare files keep to (see
// TBlockQueue): the files of one folder follow each other in the list, and
// making or removing a file takes its folder's lock, so workers that took
// neighbours would wait for each other in the kernel. Several blocks per
// worker, so that the last ones are shared out evenly.
constexpr qsizetype kPrepareBlocksPerWorker = 4;

bool PathExists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

TConflictResponse ResolveConflict(const TConflictPolicy& policy, const QString& targetFileName,
                                  const QString& errorText)
{
    switch (policy.Handling) {
    case TErrorHandling::ehSkip:
        return TConflictResponse::crSkip;
    case TErrorHandling::ehAbort:
        return TConflictResponse::crCancel;
    case TErrorHandling::ehAsk:
        break;
    }
    // Nobody to ask (no display): the file is skipped, the others go on.
    return policy.Ask ? policy.Ask(targetFileName, errorText) : TConflictResponse::crSkip;
}

// The state of one file during a run. Workers write only the entry of the item
// they prepare; everything else happens on the calling thread.
struct TOutputGenerator::TWork {
    // wsSameFile: a later name of a file that an earlier item names (Leader).
    enum class TState : std::uint8_t { wsPending, wsUnchanged, wsStaged, wsFailed, wsSkipped, wsCanceled, wsSameFile };
    // (The small members first, side by side: there is one state per file.)
    TState State = TState::wsPending;
    // Set when the rename already ran on a worker (CommitInParallel), with its
    // outcome; the failure's text, if any, is in Error.
    bool Precommitted = false;
    TStageFailure PrecommitFailure = TStageFailure::sfNone;
    // wsSameFile: whether this name keeps the old text (a hard link, not a
    // link to the file written).
    bool KeepsOldText = false;
    int Leader = -1;
    std::uint32_t CodePage = 0;
    TBomType Bom = TBomType::bomUnknown;
    QString Error;
    // The source file as it was just before it was read for this run.
    TFileSnapshot ReadSnapshot;
    TStagedFile Staged;
    // The bytes the staged version was made from, kept for the backup, or
    // the backup's ticket for them when they were offered to it (TBackup::Offer).
    // (Few are held, only files prepared again: a pointer keeps every file's state small.)
    std::unique_ptr<TStoredBytes> Held;
    std::uint64_t Offered = 0;
};

namespace {

// The states of a run are made and freed in runs of this many per worker,
// so that no two workers touch one page.
constexpr qsizetype kWorkStatesPerTurn = 1024;

void ForEachWorkState(size_t count, int threads, const std::function<void(size_t index)>& action)
{
    TParallelOptions parallel;
    parallel.Threads = threads;
    parallel.MinItemsPerThread = 4 * kWorkStatesPerTurn;
    parallel.ItemsPerTake = kWorkStatesPerTurn;
    ParallelFor(
        static_cast<qsizetype>(count), [&action](qsizetype i) { action(static_cast<size_t>(i)); }, parallel);
}

} // namespace

TOutputGenerator::TWorkList::~TWorkList()
{
    clear();
}

void TOutputGenerator::TWorkList::Reset(size_t count, int threads)
{
    clear();
    if (count == 0)
        return;
    FItems = static_cast<TWork*>(::operator new(count * sizeof(TWork), std::align_val_t(alignof(TWork))));
    FCount = count;
    FThreads = threads;
    ForEachWorkState(count, threads, [this](size_t i) { new (&FItems[i]) TWork(); });
}

TOutputGenerator::TWork& TOutputGenerator::TWorkList::operator[](size_t index)
{
    return FItems[index];
}

void TOutputGenerator::TWorkList::clear()
{
    if (!FItems)
        return;
    ForEachWorkState(FCount, FThreads, [this](size_t i) { FItems[i].~TWork(); });
    ::operator delete(FItems, std::align_val_t(alignof(TWork)));
    FItems = nullptr;
    FCount = 0;
}

TOutputGenerator::TOutputGenerator(TOutputInfoList& list, TOutputProducer producer, TOutputRunSettings settings)
    : FList(list)
    , FProducer(std::move(producer))
    , FSettings(std::move(settings))
{
    RegisterOutputTexts();
}

TOutputGenerator::~TOutputGenerator() = default;

QString TOutputGenerator::GetOutputResultAsString(TOutputResult result)
{
    switch (result) {
    case TOutputResult::oprSuccess:
        return OutputText(outputtexts::kSuccess);
    case TOutputResult::oprFailed:
        return OutputText(outputtexts::kFailed);
    case TOutputResult::oprBackupFailed:
        return OutputText(outputtexts::kBackupFailed);
    case TOutputResult::oprCancelled:
        return OutputText(outputtexts::kCancelled);
    }
    return {};
}

bool TOutputGenerator::Canceled() const
{
    return FSettings.IsCanceled && FSettings.IsCanceled();
}

TOutputResult TOutputGenerator::WriteFiles()
{
    FConflictResponse = TConflictResponse::crUnknown;
    FBackupFileNames.clear();
    FBackupFailure = {};
    FReplaced.clear();
    FWork.Reset(static_cast<size_t>(FList.Count()), FSettings.ThreadCount);
    FBackedUp.clear();
    FCheckedEarly.clear();
    FFolders = std::make_unique<TOpenFolders>();
    std::vector<int> all;
    all.reserve(static_cast<size_t>(FList.Count()));
    for (int i = 0; i < FList.Count(); ++i) {
        FList.Item(i).SetSkipped(false);
        FList.Item(i).SetNote(QString());
        all.push_back(i);
    }
    TOutputResult result = TOutputResult::oprSuccess;
    if (!all.empty())
        result = Canceled() ? TOutputResult::oprCancelled : RunCycle(all, true);
    FEarlyBackup.reset();
    FHeldOriginals.reset();
    FBackupDisposal.reset();
    DiscardAll(all);
    SyncFolders();
    if (FSettings.FreeRecordsAtEnd)
        FWork.clear();
    FFolders.reset();
    return result;
}

void TOutputGenerator::PrepareItems(const std::vector<int>& indexes)
{
    const int count = static_cast<int>(indexes.size());
    if (count == 0)
        return;
    // With someone to tell, the waiting thread takes no file itself: it
    // reports how many are ready, in its own calls, so the report needs no
    // event loop of the thread that runs the generator. Without, it takes
    // files like the others and nobody wakes it.
    const bool reports = static_cast<bool>(OnPrepareProgress);
    std::atomic<int> prepared{ 0 };
    int reported = 0;
    TParallelOptions parallel;
    parallel.Threads = FSettings.ThreadCount;
    if (reports) {
        parallel.WhileWaiting = [&] {
            const int done = prepared.load();
            if (done != reported) {
                reported = done;
                OnPrepareProgress(done, count);
            }
        };
    }
    const int workers = ParallelThreadCount(count, parallel);
    TBlockQueue blocks(count, workers > 1 ? workers * kPrepareBlocksPerWorker : 1);
    std::atomic<int> started{ 0 };
    RunParallel(count, parallel, [&](TParallelQueue&) {
        // Each worker hands its offers to the archive's writer in runs.
        TBackup::TOfferRun offers(FEarlyBackup.get());
        qsizetype block = blocks.StartBlock(started.fetch_add(1, std::memory_order_relaxed), workers);
        qsizetype k = 0;
        // Every item is taken: one taken after a cancel is marked canceled.
        while (blocks.Next(block, k)) {
            const int index = indexes[static_cast<size_t>(k)];
            try {
                PrepareItem(index, offers);
            } catch (...) {
                // Encoding or staging a huge text may run out of memory too.
                TWork& work = FWork[static_cast<size_t>(index)];
                work.Staged.Discard();
                work.Error = OutputText(outputtexts::kOutOfMemory);
                work.State = TWork::TState::wsFailed;
            }
            if (reports)
                prepared.fetch_add(1, std::memory_order_relaxed);
        }
    });
}

void TOutputGenerator::PrepareItem(int index, TBackup::TOfferRun& offers)
{
    TWork& work = FWork[static_cast<size_t>(index)];
    work.Staged.Discard();
    work.Held.reset();
    work.Offered = 0;
    work.Error.clear();
    const auto fail = [&work](const QString& text) {
        work.Staged.Discard();
        work.Error = text.isEmpty() ? OutputText(outputtexts::kUnknownConflict) : text;
        work.State = TWork::TState::wsFailed;
    };
    if (Canceled()) {
        work.State = TWork::TState::wsCanceled;
        return;
    }
    const TOutputInfo& item = FList.Item(index);
    const QString fullPath = item.SourceInfo()->FullPath();
    const QStringView folder = FolderPartOf(fullPath);
    // A run that touches a folder clears it of the files a dead run left
    // there (a folder walk did so already; a file named itself is cleared here).
    SweepStagedLeftoversOnce(folder);
    if (!FSettings.ProducerReportsReadState) {
        work.ReadSnapshot = TakeFileSnapshot(fullPath);
        if (!work.ReadSnapshot.Exists)
            return fail(OutputText(outputtexts::kVanished));
    }

    // Whatever the processing of one file throws fails that file only; no
    // exception may leave a worker thread.
    TProducedOutput output;
    try {
        output = FProducer(item, [this] { return Canceled(); });
    } catch (const std::bad_alloc&) {
        output = TProducedOutput();
        output.ErrorText = OutputText(outputtexts::kOutOfMemory);
    } catch (const std::exception& error) {
        output = TProducedOutput();
        output.ErrorText = TLanguageManager::Instance().GetWithParam(QString::fromUtf16(outputtexts::kProcessingFailed),
                                                                     QString::fromLocal8Bit(error.what()));
    } catch (...) {
        output = TProducedOutput();
        output.ErrorText = TLanguageManager::Instance().GetWithParam(QString::fromUtf16(outputtexts::kProcessingFailed),
                                                                     QStringLiteral("?"));
    }
    if (FSettings.ProducerReportsReadState) {
        if (output.ReadState) {
            work.ReadSnapshot = *output.ReadState;
        } else {
            work.ReadSnapshot = TakeFileSnapshot(fullPath);
            if (!work.ReadSnapshot.Exists)
                return fail(OutputText(outputtexts::kVanished));
        }
    }
    TSourceInfo* source = item.SourceInfo();
    // The producer may have detected the code page from the bytes it read.
    const std::uint32_t readCodePage = source->CodePage();
    if (source != FSettings.SelectedItem) {
        // Files are prepared long before they are done; holding every text
        // until then would hold the whole run in memory. The preview reads
        // them again when it needs them.
        source->SetOriginalText(QString());
        source->SetPreviewText(QString());
    }
    if (Canceled()) {
        work.State = TWork::TState::wsCanceled;
        return;
    }
    if (!output.Complete)
        return fail(output.ErrorText);
    if (!output.Changed && ResolveCodePage(output.CodePage) == ResolveCodePage(readCodePage)) {
        work.State = TWork::TState::wsUnchanged;
        return;
    }

    const TOutputType type = FList.OutputType();
    const QString target = item.GetOutputFileName(type);
    if (type == TOutputType::outNew && PathExists(target))
        return fail(OutputText(outputtexts::kFileExists));
    const TResult<QByteArray, TCodePageError> bytes =
        EncodeTextReadIn(output.Text, readCodePage, output.CodePage, output.Bom);
    if (!bytes)
        return fail(bytes.ErrorText());
    output.Text = QString(); // only the bytes are needed from here on
    TStageOptions stage;
    stage.Syncs = FFileSystems.get();
    stage.Folders = FFolders.get();
    // Over the original: what is replaced must be the file that was read,
    // and the handle the producer read it through goes with it.
    stage.LikeIsTarget = type == TOutputType::outOverwrite;
    stage.WantWriteTime = FSettings.KeepListDates;
    stage.Original = &output.ReadFile;
    if (const TResult<void, TStageFailure> staged = work.Staged.Stage(target, bytes.Value(), work.ReadSnapshot, stage);
        !staged)
        return fail(StageFailureText(staged.Reason(), staged.ErrorText()));
    // A link's file lies in another folder: that one is touched too.
    if (work.Staged.FolderPart() != folder)
        SweepStagedLeftoversOnce(work.Staged.FolderPart());
    work.CodePage = output.CodePage;
    work.Bom = output.Bom;
    work.State = TWork::TState::wsStaged;
    // The bytes read go to the backup, checksummed here on all cores while
    // in the cache: written into the archive while the other files are
    // prepared, or kept until the archive is written.
    if (FEarlyBackup && output.ReadBytes && work.ReadSnapshot.Regular) {
        TBackupOriginal original =
            BackupOriginal(fullPath, StoredBytesOf(std::move(*output.ReadBytes)), work.ReadSnapshot);
        original.Place = index; // the backup lists them in list order
        work.Offered = offers.Offer(std::move(original));
    } else if (FHeldOriginals && output.ReadBytes) {
        if (std::optional<TStoredBytes> held = FHeldOriginals->Hold(*output.ReadBytes))
            work.Held = std::make_unique<TStoredBytes>(std::move(*held));
    }
}

void TOutputGenerator::JoinNamesOfOneFile(const std::vector<int>& indexes)
{
    // Two names of one file are one file, however they lead to it (a hard
    // link, a link to the file, a link to one of its folders): what was read
    // through them is one device and inode. The first name in the list that
    // is staged is written; every later name follows it, also one that was
    // staged or joined before a retry staged an earlier name.
    using TState = TWork::TState;
    struct TMember {
        std::uint64_t Device;
        std::uint64_t Inode;
        int Index;
        bool operator<(const TMember& other) const
        {
            return std::tie(Device, Inode, Index) < std::tie(other.Device, other.Inode, other.Index);
        }
    };
    std::vector<TMember> members;
    for (const int index : indexes) {
        const TWork& work = FWork[static_cast<size_t>(index)];
        if (work.State == TState::wsStaged || work.State == TState::wsSameFile)
            members.push_back({ work.ReadSnapshot.Device, work.ReadSnapshot.Inode, index });
    }
    ParallelSort(members, std::less<TMember>(), FSettings.ThreadCount);
    for (size_t first = 0; first < members.size();) {
        size_t end = first + 1;
        while (end < members.size() && members[end].Device == members[first].Device
               && members[end].Inode == members[first].Inode)
            ++end;
        size_t lead = first;
        while (lead < end && FWork[static_cast<size_t>(members[lead].Index)].State != TState::wsStaged)
            ++lead;
        for (size_t k = lead + 1; k < end; ++k) {
            const TWork& leader = FWork[static_cast<size_t>(members[lead].Index)];
            TWork& work = FWork[static_cast<size_t>(members[k].Index)];
            // Another entry in a folder (a hard link) keeps the old text; the
            // leader's own entry, reached through a link, shows the new one.
            work.KeepsOldText = work.Staged.TargetKey() != leader.Staged.TargetKey();
            work.Staged.Discard();
            work.Held.reset();
            work.Leader = members[lead].Index;
            work.State = TState::wsSameFile;
        }
        first = end;
    }
}

bool TOutputGenerator::ChecksEarly() const
{
    // Worth a look at each file where it keeps something from happening: a
    // changed file's original out of the archive, a conflict asked about
    // before the archive is written, a run ended by a conflict before any file
    // is replaced. Where conflicts are skipped without a word and nothing is
    // backed up, the last check before the replace (the checked commit) finds
    // the same files changed, and they are skipped there.
    if (FList.OutputType() != TOutputType::outOverwrite)
        return false;
    return FSettings.BackupType == TBackupType::bakBackupToZip
           || FSettings.Conflicts.Handling == TErrorHandling::ehAbort
           || (FSettings.Conflicts.Handling == TErrorHandling::ehAsk && FSettings.Conflicts.Ask);
}

TOutputGenerator::TCheckedEarly TOutputGenerator::CheckTarget(const TWork& work, const TOpenFolder& folder)
{
    // The file the rename will replace, looked up in its open folder as the
    // last check will (a link's file, not the link).
    const TFileSnapshot now = work.Staged.TargetSnapshotIn(folder);
    return now.SameState(work.ReadSnapshot) ? TCheckedEarly::ceAsRead
           : now.Exists                     ? TCheckedEarly::ceChanged
                                            : TCheckedEarly::ceVanished;
}

void TOutputGenerator::TakeCheckSnapshots(const std::vector<int>& indexes)
{
    if (!ChecksEarly())
        return;
    if (FCheckedEarly.size() != static_cast<size_t>(FList.Count()))
        ResizeFreshOnAllCores(FCheckedEarly, static_cast<size_t>(FList.Count()));
    TParallelOptions parallel;
    parallel.Threads = FSettings.ThreadCount;
    parallel.MinItemsPerThread = 64;
    // Neighbours in the list mostly share a folder: each range holds on to
    // the folder it looked at last instead of asking the shared set of open
    // folders (and its lock) for every file.
    ParallelForBlocks(
        static_cast<qsizetype>(indexes.size()),
        [&](qsizetype begin, qsizetype end) {
            std::shared_ptr<const TOpenFolder> folder;
            for (qsizetype k = begin; k < end; ++k) {
                const int index = indexes[static_cast<size_t>(k)];
                TWork& work = FWork[static_cast<size_t>(index)];
                TCheckedEarly verdict = TCheckedEarly::ceNotChecked;
                if (work.State == TWork::TState::wsStaged) {
                    if (!folder || !work.Staged.IsIn(*folder))
                        folder = FFolders->Open(work.Staged.Folder());
                    verdict = CheckTarget(work, *folder);
                }
                FCheckedEarly[static_cast<size_t>(index)] = verdict;
            }
        },
        parallel);
}

bool TOutputGenerator::CheckStillAsRead(int index)
{
    TWork& work = FWork[static_cast<size_t>(index)];
    TCheckedEarly verdict = static_cast<size_t>(index) < FCheckedEarly.size()
                                ? std::exchange(FCheckedEarly[static_cast<size_t>(index)], TCheckedEarly::ceNotChecked)
                                : TCheckedEarly::ceNotChecked;
    if (work.State != TWork::TState::wsStaged || !ChecksEarly())
        return true;
    if (verdict == TCheckedEarly::ceNotChecked)
        verdict = CheckTarget(work, *FFolders->Open(work.Staged.Folder()));
    if (verdict == TCheckedEarly::ceAsRead)
        return true;
    work.Staged.Discard();
    work.Error =
        OutputText(verdict == TCheckedEarly::ceChanged ? outputtexts::kChangedSinceRead : outputtexts::kVanished);
    work.State = TWork::TState::wsFailed;
    return false;
}

TConflictResponse TOutputGenerator::Decide(int index)
{
    TOutputInfo& item = FList.Item(index);
    const TWork& work = FWork[static_cast<size_t>(index)];
    item.SetErrorMsg(work.Error);
    item.SetFileOutputStatus(TFileOutputStatus::fosFailed);
    if (FConflictResponse == TConflictResponse::crSkipAll)
        return FConflictResponse;
    FConflictResponse = ResolveConflict(FSettings.Conflicts, item.GetOutputFileName(FList.OutputType()), work.Error);
    return FConflictResponse;
}

TOutputResult TOutputGenerator::EndedByConflict() const
{
    return FSettings.Conflicts.Handling == TErrorHandling::ehAbort ? TOutputResult::oprFailed
                                                                   : TOutputResult::oprCancelled;
}

void TOutputGenerator::DiscardAll(const std::vector<int>& indexes)
{
    for (const int index : indexes)
        if (index < static_cast<int>(FWork.size()))
            FWork[static_cast<size_t>(index)].Staged.Discard();
}

void TOutputGenerator::SyncStagedFileSystems(const std::vector<int>& indexes)
{
    if (!FFileSystems)
        return;
    // Files staged again after a conflict sync themselves.
    const std::unique_ptr<TFileSystemSyncs> syncs = std::move(FFileSystems);
    if (syncs->SyncAll())
        return;
    for (const int index : indexes) {
        TWork& work = FWork[static_cast<size_t>(index)];
        if (work.State != TWork::TState::wsStaged || !work.Staged.SyncedLater())
            continue;
        const TResult<void, TFileFailure> synced = syncs->Synced(work.Staged.Folder());
        if (synced)
            continue;
        // Not known to be on the disk: never put in place of the original.
        work.Staged.Discard();
        work.Error = WriteErrorText(synced.ErrorText());
        work.State = TWork::TState::wsFailed;
    }
}

TOutputResult TOutputGenerator::RunCycle(const std::vector<int>& indexes, bool report)
{
    using TState = TWork::TState;
    // Many files are made durable with one sync per file system (before any
    // is replaced) instead of one per file.
    if (indexes.size() >= kFileSystemSyncMinFiles && TFileSystemSyncs::Available())
        FFileSystems = std::make_unique<TFileSystemSyncs>();
    // The bytes read go to the backup: the first cycle writes them into the
    // archive as it goes, later cycles (files prepared again) keep them.
    FHeldOriginals.reset();
    const bool backupFromBytesRead = FList.OutputType() == TOutputType::outOverwrite
                                     && FSettings.BackupType == TBackupType::bakBackupToZip
                                     && FSettings.BackupMemoryBudget != 0;
    if (backupFromBytesRead && report) {
        FEarlyBackup = std::make_unique<TBackup>(FSettings.BackupFolder, FList.Item(indexes.front()).StartDt());
        FEarlyBackup->StartWritingEarly(static_cast<qsizetype>(indexes.size()));
    } else if (backupFromBytesRead) {
        FHeldOriginals = THeldOriginals::Create(FSettings.BackupMemoryBudget < 0 ? THeldOriginals::DefaultBudget()
                                                                                 : FSettings.BackupMemoryBudget);
    }
    PrepareItems(indexes);
    JoinNamesOfOneFile(indexes);
    // The archive's writer finishes and orders its entries beside the checks.
    if (FEarlyBackup)
        FEarlyBackup->EndOffers();
    SyncStagedFileSystems(indexes);
    if (Canceled()) {
        DiscardAll(indexes);
        return TOutputResult::oprCancelled;
    }

    // Conflicts of the preparation, one at a time in list order. The files
    // are checked all at once first; once someone was asked about a conflict
    // (which may take a while), each file is checked again when its turn comes.
    TakeCheckSnapshots(indexes);
    bool answered = false;
    for (const int index : indexes) {
        TWork& work = FWork[static_cast<size_t>(index)];
        if (answered && static_cast<size_t>(index) < FCheckedEarly.size())
            FCheckedEarly[static_cast<size_t>(index)] = TCheckedEarly::ceNotChecked;
        CheckStillAsRead(index);
        while (work.State == TState::wsFailed) {
            if (FSettings.Conflicts.Handling == TErrorHandling::ehAsk && FSettings.Conflicts.Ask)
                answered = true;
            const TConflictResponse response = Decide(index);
            if (response == TConflictResponse::crCancel) {
                DiscardAll(indexes);
                return EndedByConflict();
            }
            if (response == TConflictResponse::crSkip || response == TConflictResponse::crSkipAll) {
                work.State = TState::wsSkipped;
                FList.Item(index).SetSkipped(true);
                break;
            }
            PrepareItems({ index });
            JoinNamesOfOneFile(indexes);
            CheckStillAsRead(index);
        }
        if (work.State == TState::wsCanceled || Canceled()) {
            DiscardAll(indexes);
            return TOutputResult::oprCancelled;
        }
    }

    const qsizetype archivesBefore = FBackupFileNames.size();
    std::vector<int> backedUp;
    const TOutputResult backup = BackUp(indexes, backedUp);
    if (backup != TOutputResult::oprSuccess) {
        DiscardAll(indexes);
        return backup;
    }
    // This cycle's archive (files prepared again later may get their own).
    const QString archive = FBackupFileNames.size() > archivesBefore ? FBackupFileNames.back() : QString();
    const size_t replacedBefore = FReplaced.size();
    const TOutputResult replaced = ReplaceStaged(indexes, report);
    // An archive none of whose originals was replaced (each changed on disk
    // in the meantime, or the run ended first) backs up nothing: it goes. A
    // file replaced after a retry counts too: the archive may be its backup.
    if (!archive.isEmpty()) {
        std::vector<char> inArchive(static_cast<size_t>(FList.Count()), 0);
        for (const int index : backedUp)
            inArchive[static_cast<size_t>(index)] = 1;
        bool used = false;
        for (size_t k = replacedBefore; k < FReplaced.size() && !used; ++k)
            used = inArchive[static_cast<size_t>(FReplaced[k])] != 0;
        if (!used) {
            RemoveBackupArchive(archive);
            FBackupFileNames.removeOne(archive);
        }
    }
    return replaced;
}

TOutputResult TOutputGenerator::ReplaceStaged(const std::vector<int>& indexes, bool report)
{
    using TState = TWork::TState;

    // Replacing, in list order; a file that cannot be replaced is a conflict.
    // Workers rename first wherever no answer has to come in list order
    // before the next file: a run that skips what fails (also one that would
    // ask but has nobody to ask) renames everything on workers; a run that
    // asks stops its workers at the first failure and goes on here, one file
    // at a time, from the question on. A run that ends at the first failure
    // renames one file at a time.
    const TConflictPolicy& conflicts = FSettings.Conflicts;
    if (conflicts.Handling == TErrorHandling::ehSkip || (conflicts.Handling == TErrorHandling::ehAsk && !conflicts.Ask))
        CommitInParallel(indexes, false);
    else if (conflicts.Handling == TErrorHandling::ehAsk)
        CommitInParallel(indexes, true);
    // A run that ends early still takes in what the workers renamed after
    // this place: those files are replaced (their backup must stay) and
    // their folders are synced with the others.
    const auto takeInRenamedAfter = [&](size_t k) {
        for (size_t rest = k + 1; rest < indexes.size(); ++rest) {
            const TWork& later = FWork[static_cast<size_t>(indexes[rest])];
            if (later.State == TState::wsStaged && later.Precommitted
                && later.PrecommitFailure == TStageFailure::sfNone)
                Replace(indexes[rest]);
        }
    };
    for (size_t k = 0; k < indexes.size(); ++k) {
        const int index = indexes[k];
        TWork& work = FWork[static_cast<size_t>(index)];
        if (work.State == TState::wsStaged) {
            if (!work.Precommitted && Canceled()) {
                takeInRenamedAfter(k);
                DiscardAll(indexes);
                return TOutputResult::oprCancelled;
            }
            if (!Replace(index)) {
                const TConflictResponse response = Decide(index);
                if (response == TConflictResponse::crCancel) {
                    takeInRenamedAfter(k);
                    DiscardAll(indexes);
                    return EndedByConflict();
                }
                if (response == TConflictResponse::crSkip || response == TConflictResponse::crSkipAll) {
                    work.State = TState::wsSkipped;
                    FList.Item(index).SetSkipped(true);
                } else {
                    // Again from the start: read, process, back up and replace.
                    const TOutputResult again = RunCycle({ index }, false);
                    if (again != TOutputResult::oprSuccess) {
                        takeInRenamedAfter(k);
                        DiscardAll(indexes);
                        return again;
                    }
                }
            }
        }
        if (report)
            FinishItem(index);
    }
    return TOutputResult::oprSuccess;
}

TOutputResult TOutputGenerator::BackUp(const std::vector<int>& indexes, std::vector<int>& backedUp)
{
    backedUp.clear();
    // The archive whose entries were written while the files were prepared,
    // if any; it goes (and with it any file of it not committed) at the end.
    std::unique_ptr<TBackup> early = std::move(FEarlyBackup);
    if (FList.OutputType() != TOutputType::outOverwrite || FSettings.BackupType != TBackupType::bakBackupToZip)
        return TOutputResult::oprSuccess;
    // An original is backed up once per run, unless it changed after that.
    // Which ones are found on all cores first, then each is given its place
    // and made there, on all cores too.
    const size_t count = indexes.size();
    std::vector<std::uint32_t> place;
    ResizeFreshOnAllCores(place, count + 1);
    TParallelOptions parallel;
    parallel.Threads = FSettings.ThreadCount;
    parallel.MinItemsPerThread = 4096;
    parallel.ItemsPerTake = 256;
    ParallelFor(
        static_cast<qsizetype>(count),
        [&](qsizetype k) {
            const int index = indexes[static_cast<size_t>(k)];
            const TWork& work = FWork[static_cast<size_t>(index)];
            place[static_cast<size_t>(k) + 1] =
                work.State == TWork::TState::wsStaged
                && (FList.Item(index).BackupCreationStatus() != TBackupCreationStatus::bcsCreated
                    || static_cast<size_t>(index) >= FBackedUp.size()
                    || !FBackedUp[static_cast<size_t>(index)].SameContentState(work.ReadSnapshot));
        },
        parallel);
    for (size_t k = 0; k < count; ++k)
        place[k + 1] += place[k];
    std::vector<int> toAdd;
    ResizeFreshOnAllCores(toAdd, place.back());
    std::vector<TBackupOriginal> originals;
    ResizeFreshOnAllCores(originals, place.back());
    ParallelFor(
        static_cast<qsizetype>(count),
        [&](qsizetype at) {
            const auto k = static_cast<size_t>(at);
            const int index = indexes[k];
            TWork& work = FWork[static_cast<size_t>(index)];
            if (place[k + 1] != place[k]) {
                toAdd[place[k]] = index;
                const QString path = FList.Item(index).SourceInfo()->FullPath();
                TBackupOriginal& original = originals[place[k]];
                if (work.Held)
                    original = BackupOriginal(path, std::move(*work.Held), work.ReadSnapshot);
                else if (work.Offered != 0)
                    original = BackupOriginal(path, std::nullopt, work.ReadSnapshot, work.Offered);
                else
                    original = TBackupOriginal{ path, std::nullopt, std::nullopt };
            }
            work.Held.reset();
        },
        parallel);
    // From here the archive alone holds the bytes kept, and lets them go
    // once they are written.
    FHeldOriginals.reset();
    if (toAdd.empty())
        return TOutputResult::oprSuccess;

    std::unique_ptr<TBackup> made =
        early ? std::move(early)
              : std::make_unique<TBackup>(FSettings.BackupFolder, FList.Item(toAdd.front()).StartDt());
    TBackup& backup = *made;
    const auto failed = [this, &backup](const std::vector<int>& items, const QString& reason) {
        if (Canceled())
            return TOutputResult::oprCancelled;
        FBackupFailure = { backup.ZipFileName(), reason.isEmpty() ? OutputText(outputtexts::kBackupFailed) : reason };
        for (const int index : items) {
            TOutputInfo& item = FList.Item(index);
            item.SetBackupCreationStatus(TBackupCreationStatus::bcsFailed);
            item.SetFileOutputStatus(TFileOutputStatus::fosBackupFailed);
            item.SetErrorMsg(reason.isEmpty() ? OutputText(outputtexts::kBackupFailed) : reason);
        }
        return TOutputResult::oprBackupFailed;
    };
    backup.SetCancelTest([this] { return Canceled(); });
    qsizetype failedAt = 0;
    if (const TResult<void, TBackupFailure> added = backup.AddAll(std::move(originals), &failedAt); !added)
        return failed({ toAdd[static_cast<size_t>(failedAt)] }, added.ErrorText());
    if (const TResult<void, TBackupFailure> committed = backup.Commit(); !committed)
        return failed(toAdd, committed.ErrorText());
    if (FBackedUp.size() != static_cast<size_t>(FList.Count()))
        ResizeFreshOnAllCores(FBackedUp, static_cast<size_t>(FList.Count()));
    ParallelFor(
        static_cast<qsizetype>(toAdd.size()),
        [&](qsizetype k) {
            const int index = toAdd[static_cast<size_t>(k)];
            FList.Item(index).SetBackupCreationStatus(TBackupCreationStatus::bcsCreated);
            FBackedUp[static_cast<size_t>(index)] = FWork[static_cast<size_t>(index)].ReadSnapshot;
        },
        parallel);
    FBackupFileNames.append(backup.ZipFileName());
    backedUp = std::move(toAdd);
    // Its lists hold an entry per original: freeing them takes a while, on
    // a thread of its own while the files are replaced. A run that keeps its
    // records to the end keeps the archive's lists too.
    if (!FSettings.FreeRecordsAtEnd) {
        FSpentBackups.push_back(std::move(made));
        return TOutputResult::oprSuccess;
    }
    FBackupDisposal = std::make_unique<TBackgroundWork>(); // waits for the one before
    FBackupDisposal->Start([spent = std::shared_ptr<TBackup>(std::move(made))]() mutable { spent.reset(); });
    return TOutputResult::oprSuccess;
}

namespace {

TStagedFile::TCommitMode CommitMode(TOutputType type)
{
    return type == TOutputType::outOverwrite ? TStagedFile::TCommitMode::cmReplaceSame
           : type == TOutputType::outNew     ? TStagedFile::TCommitMode::cmNoReplace
                                             : TStagedFile::TCommitMode::cmReplace;
}

} // namespace

namespace {

// A staged file on its way to the rename: the staged folder's identity and
// the item's place in the run's list.
struct TCommitSlot {
    std::uint64_t FolderDevice = 0;
    std::uint64_t FolderInode = 0;
    std::uint32_t Position = 0;
    bool Staged = false;

    // The staged ones first, then by folder, then in list order.
    friend bool operator<(const TCommitSlot& a, const TCommitSlot& b)
    {
        if (a.Staged != b.Staged)
            return a.Staged;
        return std::tie(a.FolderDevice, a.FolderInode, a.Position)
               < std::tie(b.FolderDevice, b.FolderInode, b.Position);
    }
    bool SameFolder(const TCommitSlot& other) const
    {
        return FolderDevice == other.FolderDevice && FolderInode == other.FolderInode;
    }
};

} // namespace

void TOutputGenerator::CommitInParallel(const std::vector<int>& indexes, bool stopAtFailure)
{
    // A rename locks its folder: workers renaming in one folder would wait
    // for each other. So one worker takes all files of a folder, in list
    // order, and the folders go in parallel, the largest first. Files and
    // folders are told by the staged folder's identity, not by their paths;
    // the grouping runs on all cores.
    const auto count = static_cast<qsizetype>(indexes.size());
    std::vector<TCommitSlot> places;
    ResizeFreshOnAllCores(places, indexes.size());
    TParallelOptions grouping;
    grouping.Threads = FSettings.ThreadCount;
    grouping.MinItemsPerThread = 4096;
    grouping.ItemsPerTake = 1024; // runs of items, so that the threads do not share pages
    ParallelFor(
        count,
        [&](qsizetype k) {
            TWork& work = FWork[static_cast<size_t>(indexes[static_cast<size_t>(k)])];
            work.Precommitted = false;
            TCommitSlot& slot = places[static_cast<size_t>(k)];
            slot.Position = static_cast<std::uint32_t>(k);
            slot.Staged = work.State == TWork::TState::wsStaged;
            if (slot.Staged) {
                const TStagedFile::TTargetKey target = work.Staged.TargetKey();
                slot.FolderDevice = target.FolderDevice;
                slot.FolderInode = target.FolderInode;
            }
        },
        grouping);
    ParallelSort(places, std::less<TCommitSlot>(), FSettings.ThreadCount);
    // The folders as ranges of `places`, the staged ones first.
    std::vector<std::pair<size_t, size_t>> folders;
    size_t stagedCount = 0;
    while (stagedCount < places.size() && places[stagedCount].Staged) {
        const size_t first = stagedCount;
        while (stagedCount < places.size() && places[stagedCount].Staged
               && places[stagedCount].SameFolder(places[first]))
            ++stagedCount;
        folders.emplace_back(first, stagedCount);
    }
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto& a, const auto& b) { return a.second - a.first > b.second - b.first; });
    const TStagedFile::TCommitMode mode = CommitMode(FList.OutputType());
    TParallelOptions parallel;
    parallel.Threads = FSettings.ThreadCount;
    parallel.MinItemsPerThread = 32;
    parallel.Threads = std::min<int>(ParallelThreadCount(static_cast<qsizetype>(stagedCount), parallel),
                                     static_cast<int>(folders.size()));
    parallel.MinItemsPerThread = 1;
    std::atomic<bool> failed = false;
    parallel.IsCanceled = [&] { return Canceled() || (stopAtFailure && failed.load(std::memory_order_relaxed)); };
    // Workers rename and note the outcome on the item; the run takes the
    // items in list order on this thread afterwards (Replace), and renames
    // there what the workers left.
    ParallelFor(
        static_cast<qsizetype>(folders.size()),
        [&](qsizetype f) {
            const auto [first, end] = folders[static_cast<size_t>(f)];
            const auto indexAt = [&](size_t at) { return indexes[places[at].Position]; };
            const std::shared_ptr<const TOpenFolder> folder =
                FFolders->Open(FWork[static_cast<size_t>(indexAt(first))].Staged.Folder());
            for (size_t at = first; at < end; ++at) {
                if (Canceled() || (stopAtFailure && failed.load(std::memory_order_relaxed)))
                    return;
                const int index = indexAt(at);
                TWork& work = FWork[static_cast<size_t>(index)];
                const TResult<void, TStageFailure> committed = work.Staged.CommitIn(*folder, mode, work.ReadSnapshot);
                work.PrecommitFailure = committed ? TStageFailure::sfNone : committed.Reason();
                work.Error = committed ? QString() : committed.ErrorText();
                work.Precommitted = true;
                if (committed)
                    NoteReplaced(index);
                else
                    failed.store(true, std::memory_order_relaxed);
            }
        },
        parallel);
}

bool TOutputGenerator::Replace(int index)
{
    TWork& work = FWork[static_cast<size_t>(index)];
    const TOutputType type = FList.OutputType();
    TStageFailure failure = TStageFailure::sfNone;
    QString failureText;
    if (work.Precommitted) {
        // Renamed on a worker, which noted it on the item already.
        work.Precommitted = false;
        failure = work.PrecommitFailure;
        failureText = std::exchange(work.Error, QString());
    } else if (const TResult<void, TStageFailure> committed =
                   work.Staged.CommitIn(*FFolders->Open(work.Staged.Folder()), CommitMode(type), work.ReadSnapshot);
               !committed) {
        failure = committed.Reason();
        failureText = committed.ErrorText();
    } else {
        NoteReplaced(index);
    }
    if (failure != TStageFailure::sfNone) {
        work.Error = StageFailureText(failure, failureText);
        work.State = TWork::TState::wsFailed;
        return false;
    }
    work.State = TWork::TState::wsPending;
    FReplaced.push_back(index);
    return true;
}

void TOutputGenerator::NoteReplaced(int index)
{
    const TWork& work = FWork[static_cast<size_t>(index)];
    TOutputInfo& item = FList.Item(index);
    const TOutputType type = FList.OutputType();
    item.SetErrorMsg(QString());
    item.SetFileOutputStatus(TFileOutputStatus::fosSuccess);
    const qint64 size = work.Staged.Size();
    const std::uint32_t codePage = work.CodePage;
    const TBomType bom = work.Bom;
    const qint64 modifiedNs = work.Staged.ModifiedNs();
    // A note, not a failure: the file's other names still show what it was.
    if (work.Staged.ReplacedFileHadOtherNames())
        item.SetNote(OutputText(outputtexts::kOtherNamesKeepOldText));
    item.SourceInfo()->EditFileInfo([&](TFileInfo& info) {
        if (type != TOutputType::outOverwrite) {
            info.RereadLastModifiedDate(); // the source itself was not written
            return;
        }
        // The staged file became this one (a rename keeps the file and its
        // write time): no need to ask the system.
        if (modifiedNs != 0)
            info.SetLastModified(ModifiedTimeOf(modifiedNs));
        // The file on disk is now in its new code page; the next read must use it.
        info.SetSize(size);
        info.SetCodePage(codePage);
        info.SetBom(bom);
    });
}

void TOutputGenerator::FinishItem(int index)
{
    TOutputInfo& item = FList.Item(index);
    const TWork& work = FWork[static_cast<size_t>(index)];
    if (work.State == TWork::TState::wsUnchanged) {
        item.SetErrorMsg(QString());
        item.SetFileOutputStatus(TFileOutputStatus::fosUnchanged);
    }
    if (work.State == TWork::TState::wsSameFile)
        FollowFirstName(index);
    if (OnItemProcessed)
        OnItemProcessed(index);
    if (OnProgress)
        OnProgress(static_cast<int>(std::nearbyint((index + 1) * 100.0 / FList.Count())));
}

void TOutputGenerator::FollowFirstName(int index)
{
    const TWork& work = FWork[static_cast<size_t>(index)];
    const TOutputInfo& first = FList.Item(work.Leader);
    TOutputInfo& item = FList.Item(index);
    const TFileOutputStatus status = first.FileOutputStatus();
    item.SetErrorMsg(first.ErrorMsg());
    item.SetSkipped(first.Skipped());
    item.SetFileOutputStatus(status);
    if (status == TFileOutputStatus::fosSuccess && work.KeepsOldText)
        item.SetNote(TLanguageManager::Instance().GetWithParam(QString::fromUtf16(outputtexts::kSameFileAs),
                                                               first.SourceInfo()->FullPath()));
}

void TOutputGenerator::SyncFolders()
{
    // One sync per folder after all its files were renamed, the folders on
    // all cores; a folder that cannot be synced is reported for its files
    // (they are replaced, but the system could not confirm it on disk).
    // Neighbours in the list mostly share their folder: each item's folder
    // is looked up only where it differs from the one before.
    QHash<QString, qsizetype> folderIndex;
    QStringList folders;
    std::vector<qsizetype> folderOf;
    folderOf.reserve(FReplaced.size());
    // (The views are of the staged files' targets, which stay until the end.)
    QStringView previousFolder;
    qsizetype previousAt = -1;
    for (const int index : FReplaced) {
        const TStagedFile& staged = FWork[static_cast<size_t>(index)].Staged;
        const QStringView folderPart = staged.FolderPart();
        if (previousAt < 0 || folderPart != previousFolder) {
            const QString folder = folderPart.toString();
            const auto known = folderIndex.constFind(folder);
            previousAt = known != folderIndex.cend() ? *known : folders.size();
            if (known == folderIndex.cend()) {
                folderIndex.insert(folder, previousAt);
                folders.append(folder);
            }
            previousFolder = folderPart;
        }
        folderOf.push_back(previousAt);
    }
    std::vector<QString> failures(static_cast<size_t>(folders.size()));
    TParallelOptions parallel;
    parallel.Threads = FSettings.ThreadCount;
    parallel.MinItemsPerThread = 16;
    ParallelFor(
        folders.size(),
        [&](qsizetype k) {
            const TResult<void, TFileFailure> synced = SyncFolder(folders[k]);
            if (!synced)
                failures[static_cast<size_t>(k)] = synced.ErrorText().isEmpty() ? u"fsync"_s : synced.ErrorText();
        },
        parallel);
    for (size_t k = 0; k < FReplaced.size(); ++k) {
        const int index = FReplaced[k];
        const QString& reason = failures[static_cast<size_t>(folderOf[k])];
        if (!reason.isNull()) {
            FList.Item(index).SetFileOutputStatus(TFileOutputStatus::fosFailed);
            FList.Item(index).SetErrorMsg(WriteErrorText(reason));
        }
    }
    FReplaced.clear();
}

} // namespace pyrax
