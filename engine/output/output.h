#pragma once
// Writing the edited files of a run (TOutputGenerator).
//
// The generator does not edit texts itself: for every file it asks a producer
// (the processor, plugged in by the output manager) for the file's edited text
// and the code page and byte-order mark to write it in. Files are processed
// and staged on all cores; the calling thread waits for them (reporting how
// many are ready), and does all the asking and replacing itself, in list
// order. It lets no events through: a window runs the generator on a worker
// thread of its own (TOutputManager).
//
// A run goes through these steps, so that no original is touched before every
// original it replaces is safely backed up (what a replaced file keeps, and
// when it is not replaced at all, is runtime/files/stagedfile.h's):
// 1. Prepare, in parallel: note the file's state on disk, have the producer
//    process it, and unless nothing changed, encode the text exactly (a
//    character the code page cannot hold fails the file, naming it) and write
//    it to a synced temporary file beside the target (runtime/files/stagedfile.h).
//    Written over, two names of one file (hard links, a link and its file,
//    or paths through a linked folder: one device and inode read) are one
//    file, after every preparing step including a retry: it is written
//    under the first staged name in the list, and the others take its
//    outcome (a hard link with a note: it keeps the old text).
// 2. Files that failed, or that changed on disk since they were read, are
//    offered as conflicts one at a time: retry (prepare again), skip, skip
//    all, cancel. (Whether a file changed since it was read is asked here
//    with backups on, under onerrorabort, or when someone is asked; otherwise
//    the last check of step 4 finds it.)
// 3. With backups on and output over the originals: add every original that
//    is about to be replaced to the run's zip archive and commit it. A failed
//    backup ends the run; every temporary file is removed, no file replaced.
//    (In the first cycle, the entries of originals whose bytes the producer
//    handed over are written during step 1 already; only those added here
//    are listed in the archive.)
// 4. Replace, in list order: each temporary file is renamed over its target
//    only when the target is still the file that was read (otherwise it is a
//    conflict again). Folders are synced afterwards. When every conflict is
//    skipped without asking, no file's replacing depends on another's, and
//    the renames run on all cores before the results are taken in list order.
// A canceled run, or one ended by a conflict answer, removes every temporary
// file not yet renamed. A file is only ever written from a processing that
// completed in this run.

#include "engine/config/parammanager.h"
#include "engine/output/backup.h"
#include "engine/output/outputinfo.h"
#include "runtime/encodings/encodings.h"
#include "runtime/files/stagedfile.h"
#include "runtime/system/parallel.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pyrax {

class TFileSystemSyncs;
class THeldOriginals;

// What the producer gives for one file of a writing run.
struct TProducedOutput {
    // True only when the file was read and every action ran to its end in this
    // run. Otherwise the file is not written.
    bool Complete = false;
    // Why the processing did not complete (for example: the file could not be
    // read); empty when it was canceled.
    QString ErrorText;
    // The edited text.
    QString Text;
    // Whether the edited text differs from the unedited one.
    bool Changed = false;
    // The code page and byte-order mark to write the file in.
    std::uint32_t CodePage = 0;
    TBomType Bom = TBomType::bomUnknown;
    // The file's bytes exactly as read for this processing, when the producer
    // hands them over: a file that is replaced is then backed up from them
    // instead of being read again.
    std::optional<QByteArray> ReadBytes;
    // The state of the file the producer opened to read it (its status when
    // opened), when the producer reports it (TOutputRunSettings::
    // ProducerReportsReadState).
    std::optional<TFileSnapshot> ReadState;
    // The file the producer read, still open read-only, when it hands it
    // over: written over, it is taken from there (its attributes, and the
    // probe whether another program writes to it) instead of being opened
    // again. Closed with the output otherwise.
    TFileHandle ReadFile;
};

// Processes the file of `item` once more and gives its edited text.
// `isCanceled` answers true once the run is canceled; the producer should then
// stop early and answer an incomplete result. It is called on worker threads,
// for several items at once (never for the same item twice at once), and may
// fill the item's source texts and changed flag.
using TOutputProducer =
    std::function<TProducedOutput(const TOutputInfo& item, const std::function<bool()>& isCanceled)>;

// Asks what to do with a file that could not be written: its target file name
// and the reason. Called on the thread that runs WriteFiles(). crRetry (and
// crUnknown) prepare the file again from the start; crSkipAll skips this and
// every later failing file without asking.
using TConflictAsker = std::function<TConflictResponse(const QString& targetFileName, const QString& errorText)>;

// How conflicts are answered: ehSkip skips the file, ehAbort ends the run;
// ehAsk asks `Ask`, and skips the file when there is no one to ask (no display).
struct TConflictPolicy {
    TErrorHandling Handling = TErrorHandling::ehAsk;
    TConflictAsker Ask;
};

// The answer that `policy` gives for a conflict of `targetFileName`.
TConflictResponse ResolveConflict(const TConflictPolicy& policy, const QString& targetFileName,
                                  const QString& errorText);

struct TOutputRunSettings {
    TBackupType BackupType = TBackupType::bakBackupToZip;
    // The folder of the backup archives.
    QString BackupFolder;
    TConflictPolicy Conflicts;
    // The run's cancel test (the output manager's Cancel); none: never canceled.
    std::function<bool()> IsCanceled;
    // The file the preview shows: its texts are kept after writing.
    const TSourceInfo* SelectedItem = nullptr;
    // Threads that prepare files at once; 0: one per core.
    int ThreadCount = 0;
    // The backup from the bytes read: 0 turns it off (every original is read
    // again when the archive is written). Otherwise the first cycle writes
    // them into the archive as it goes, and files prepared again later keep
    // at most this many bytes for it; -1: the machine's default
    // (THeldOriginals::DefaultBudget).
    qint64 BackupMemoryBudget = -1;
    // True when the producer reports the state of every file it could open
    // (TProducedOutput::ReadState): that state is then the one the file must
    // still have when it is replaced, and the generator looks up none of its
    // own before the producer runs. A file the producer could not open is
    // looked up after it, to tell a vanished file.
    bool ProducerReportsReadState = false;
    // Whether each replaced file's write time in the list is the one on disk
    // (a look at each staged file). A run whose list is not shown again (the
    // command line) does without.
    bool KeepListDates = true;
    // Whether WriteFiles() frees its records of the files (and the lists of
    // its archives) before it returns; without, they go with the generator (a
    // process that ends with the run need not free a hundred thousand of them).
    bool FreeRecordsAtEnd = true;
};

class TOutputGenerator {
public:
    // The list must outlive the generator; its items' source items must stay
    // valid during WriteFiles().
    TOutputGenerator(TOutputInfoList& list, TOutputProducer producer, TOutputRunSettings settings);
    // Removes any temporary file still staged.
    ~TOutputGenerator();
    TOutputGenerator(const TOutputGenerator&) = delete;
    TOutputGenerator& operator=(const TOutputGenerator&) = delete;

    // Writes the list's files (see above) and sets each item's statuses and
    // error text. oprSuccess also when failed files were skipped; oprCancelled
    // when canceled or a conflict was answered with cancel; oprFailed when a
    // conflict ended the run under ehAbort; oprBackupFailed when a backup failed.
    TOutputResult WriteFiles();

    // These are called on the thread that runs WriteFiles().
    // After each file that is done (written, unchanged, or skipped), in list
    // order: its index from 0, then the percent of files done (rounded half to even).
    std::function<void(int index)> OnItemProcessed;
    std::function<void(int percent)> OnProgress;
    // While files are prepared: how many of how many are ready (not every
    // count; the last is all of them, before any file is replaced).
    std::function<void(int prepared, int count)> OnPrepareProgress;

    // The backup archives this run wrote (more than one only after retries of
    // files that changed meanwhile).
    QStringList BackupFileNames() const { return FBackupFileNames; }

    // Why the backup failed when the run ended with oprBackupFailed: the
    // archive it was to write and the reason.
    struct TBackupFailureInfo {
        QString Archive;
        QString Reason;
    };
    const TBackupFailureInfo& BackupFailure() const { return FBackupFailure; }

    // "Ausgabe erfolgreich", "Ausgabe fehlgeschlagen", "Sicherung
    // fehlgeschlagen", "Vorgang abgebrochen", translated.
    static QString GetOutputResultAsString(TOutputResult result);

private:
    struct TWork;
    bool Canceled() const;
    void PrepareItems(const std::vector<int>& indexes);
    // Makes the later names among `indexes` of a file that several staged
    // items read follow the first; their staged files go.
    void JoinNamesOfOneFile(const std::vector<int>& indexes);
    // Offers the bytes read to the archive's writer through `offers`.
    void PrepareItem(int index, TBackup::TOfferRun& offers);
    // Whether staged files are checked against their state as read before
    // the backup (TakeCheckSnapshots, CheckStillAsRead).
    bool ChecksEarly() const;
    void TakeCheckSnapshots(const std::vector<int>& indexes);
    bool CheckStillAsRead(int index);
    enum class TCheckedEarly : std::uint8_t { ceNotChecked, ceAsRead, ceChanged, ceVanished };
    // Whether the file a staged work's rename will replace is still as read,
    // looked up in `folder` (its open folder) as the last check will.
    static TCheckedEarly CheckTarget(const TWork& work, const TOpenFolder& folder);
    TConflictResponse Decide(int index);
    TOutputResult RunCycle(const std::vector<int>& indexes, bool report);
    // Backs up the staged originals of `indexes` that need it; `backedUp`
    // gets those in the archive made.
    TOutputResult BackUp(const std::vector<int>& indexes, std::vector<int>& backedUp);
    // Replaces the staged files of a cycle in list order.
    TOutputResult ReplaceStaged(const std::vector<int>& indexes, bool report);
    // Renames the staged files on workers; with `stopAtFailure` they stop at
    // the first file that cannot be replaced.
    void CommitInParallel(const std::vector<int>& indexes, bool stopAtFailure);
    bool Replace(int index);
    // Notes on the item that its file was replaced (its status, size, code
    // page and write time); safe on a worker, which touches only that item.
    void NoteReplaced(int index);
    void FinishItem(int index);
    // Gives the item of a later name of a file the outcome of its first.
    void FollowFirstName(int index);
    void DiscardAll(const std::vector<int>& indexes);
    void SyncFolders();
    void SyncStagedFileSystems(const std::vector<int>& indexes);
    TOutputResult EndedByConflict() const;

    TOutputInfoList& FList;
    TOutputProducer FProducer;
    TOutputRunSettings FSettings;
    TConflictResponse FConflictResponse = TConflictResponse::crUnknown;
    // Every file's state, one block for all (tens of thousands of separate
    // allocations would cost more than the work of many files), made and
    // freed on all cores: touching its pages the first time costs about as
    // much as what is kept in it.
    class TWorkList {
    public:
        TWorkList() = default;
        ~TWorkList();
        TWorkList(const TWorkList&) = delete;
        TWorkList& operator=(const TWorkList&) = delete;
        // Makes `count` fresh states on up to `threads` threads (0: one per core).
        void Reset(size_t count, int threads);
        TWork& operator[](size_t index);
        size_t size() const { return FCount; }
        void clear();

    private:
        TWork* FItems = nullptr;
        size_t FCount = 0;
        int FThreads = 0;
    };
    TWorkList FWork;
    // Per item of the list, sized only where a run needs them: the source
    // file as it was when it was backed up in this run, and whether it was
    // still as read just after every file was prepared (looked at on all
    // cores, for the check before the backup).
    std::vector<TFileSnapshot> FBackedUp;
    std::vector<TCheckedEarly> FCheckedEarly;
    // While the files of a cycle are staged: their file systems, synced once
    // each before any file is replaced (null when each file syncs itself).
    std::unique_ptr<TFileSystemSyncs> FFileSystems;
    // During WriteFiles(): the folders files are staged in, each opened once
    // for staging and replacing its files.
    std::unique_ptr<TOpenFolders> FFolders;
    // While the files of a cycle are prepared for a backup: the bytes read
    // of those staged, kept for it (null without a backup).
    std::shared_ptr<THeldOriginals> FHeldOriginals;
    // While the files of a run's first cycle are prepared with their bytes
    // held: its backup, which writes each staged original's entry at once.
    std::unique_ptr<TBackup> FEarlyBackup;
    // Frees a committed archive's lists (an entry per original) beside the
    // renames; waited for at the end of WriteFiles().
    std::unique_ptr<TBackgroundWork> FBackupDisposal;
    // Committed archives' lists, kept to the end when the records are
    // (TOutputRunSettings::FreeRecordsAtEnd off).
    std::vector<std::unique_ptr<TBackup>> FSpentBackups;
    QStringList FBackupFileNames;
    TBackupFailureInfo FBackupFailure;
    std::vector<int> FReplaced;
};

} // namespace pyrax
