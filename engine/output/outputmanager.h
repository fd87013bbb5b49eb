#pragma once
// The output manager: builds the list of files to write (on
// MSG_BUILD_OUTPUT_LIST) and runs the writing when the scheduler hands out the
// state WriteFiles. The parts of the program it needs (the action list, the
// file list, the processor, the options) are given as a wiring, so that it
// depends on none of them directly.
//
// A run the scheduler hands out writes on a worker thread: the main thread
// stays free and lets no event into the writer. The worker only notes its
// progress and finished files; a timer of the main thread hands what was
// noted to the window every kReportInterval, as one range of finished items
// and the latest percent, so the window's work grows with the time the run
// takes, not with its files. The questions about files that cannot be written
// and the end come back as queued calls, each after the reports noted before
// it; a question blocks the worker (never the main thread) until it is
// answered. WriteFiles stays running until the end has been reported, so the
// scheduler starts nothing else meanwhile and a closing program waits for it.

#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/output/output.h"

#include <QtCore/QDateTime>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QObject;
class QThread;
class QTimer;

namespace pyrax {

// What the manager asks of the rest of the program.
struct TOutputWiring {
    // True when the action list holds at least one action.
    std::function<bool()> HasActions;
    // The shown files of the file list, in list order (checked or not).
    std::function<TSourceInfoList()> ShownFiles;
    // The file the preview shows, or null.
    std::function<TSourceInfo*()> SelectedFile;
    // The processing of one run: called once at the start of each run, so that
    // all files of a run are processed with the same copy of the actions.
    std::function<TOutputProducer()> CreateProducer;
    // True when those producers report the state of each file they opened
    // (TOutputRunSettings::ProducerReportsReadState; CreateOutputProducer's do).
    bool ProducerReportsReadState = false;
    // The folder of the backup archives.
    std::function<QString()> BackupFolder;
    // Called before a run touches any file: cancels a running full preview
    // and waits for its end.
    std::function<void()> StopPreview;
    // What a file that cannot be written does: ehAsk in a window run, the
    // command line's choice otherwise.
    std::function<TErrorHandling()> ErrorHandling;
};

class TOutputManager : public IReceiveMessages, public IReadStateInfo {
public:
    // How often a run on the worker hands its progress to the main thread.
    static constexpr std::chrono::milliseconds kReportInterval{ 50 };

    // Registers with `handler` and `messenger`, which must outlive it. Output
    // type outOverwrite, backups to zip. Made on the main thread.
    TOutputManager(TActionHandler& handler, TMessenger& messenger, TOutputWiring wiring);
    // A run still writing is canceled and waited for (a question it asks
    // meanwhile is answered with cancel); WriteFiles is then marked canceled.
    ~TOutputManager() override;
    TOutputManager(const TOutputManager&) = delete;
    TOutputManager& operator=(const TOutputManager&) = delete;

    TOutputInfoList& List() { return FList; }
    const TOutputInfoList& List() const { return FList; }
    // The date-time of the run: the stamp of new file names and of the backup.
    QDateTime StartDt() const { return FStartDt; }
    TBackupType BackupType() const { return FBackupType; }
    void SetBackupType(TBackupType value) { FBackupType = value; }
    // The tasks window sets it to stop the run; cleared when a run starts.
    bool Cancel() const { return FCancel.load(); }
    void SetCancel(bool value) { FCancel.store(value); }
    // The cancel test of a run: Cancel, or the scheduler's cancel flag (raised at closing).
    bool IsCanceled() const;

    // Events of a run, on the main thread (each may be empty; a run on the
    // worker calls the one set when the event arrives). A run on the worker
    // reports progress in batches (kReportInterval): the latest percent, and
    // the items done since the last report as the range of their indexes
    // (every item done lies in it; items in it that are not done yet show
    // their state as it is).
    std::function<void(int percent)> OnProgress;
    // Asks about a file that cannot be written (target file name, reason).
    // Empty when the run starts: nobody can be asked (no display), failing
    // files are skipped; empty when the question arrives: the file is skipped.
    TConflictAsker OnConflict;
    std::function<void(int first, int last)> OnItemsProcessed;
    std::function<void(TOutputResult result)> OnFinished;
    std::function<void(int prepared, int count)> OnPrepareProgress;
    // Work over the files of a run once they are written, on the thread that
    // wrote them (the worker for a run the scheduler hands out), before
    // OnFinished and MSG_OUTPUT_FINISHED: work per file that must not hold
    // up the window's thread. Taken when the run starts; it must not need
    // its setter to outlive the run.
    std::function<void(const TOutputInfoList& list)> AfterWriting;

    // StartDt := now; empties the list; with at least one action, appends one
    // item per checked shown file in list order and sends MSG_OUTPUT_LIST_BUILT.
    // Nothing while a run writes (the worker holds the list).
    void BuildOutputList();
    // With at least one action: sends MSG_OUTPUT_STARTED, stops the preview,
    // writes the list on this thread, reports the result through OnFinished
    // and sends MSG_OUTPUT_FINISHED.
    // Nothing happens without actions or while a run writes (the answer is
    // then oprSuccess).
    TOutputResult RunOutput();
    // The same on a worker thread: answers at once, false when nothing was
    // started (no actions, or a run writes already). The run's events come
    // queued to this thread, the last of them `ended` (after OnFinished and
    // MSG_OUTPUT_FINISHED).
    bool StartOutput(std::function<void(TOutputResult result)> ended = {});
    // True from StartOutput until its end has been reported.
    bool IsWriting() const { return FWorker != nullptr; }

    // MSG_BUILD_OUTPUT_LIST builds the list.
    void OnMessage(const TMsgInfo& msg) override;
    // Runs WriteFiles when it is handed out; marks it canceled when the run was
    // canceled, else executed.
    void OnStateChanged() override;

private:
    bool HasActions() const { return FWiring.HasActions && FWiring.HasActions(); }
    // Sends MSG_OUTPUT_STARTED, stops the preview and makes the run's
    // generator (null without a producer). `onWorker`: its events are queued
    // to the main thread.
    std::unique_ptr<TOutputGenerator> BeginRun(bool onWorker);
    // OnFinished, then MSG_OUTPUT_FINISHED.
    void ReportEnd(TOutputResult result);
    // On the worker: asks OnConflict on the main thread and waits for the answer.
    TConflictResponse AskOnMainThread(const QString& targetFileName, const QString& errorText);
    // Posts `call` to the main thread.
    void PostToMainThread(std::function<void()> call);
    // The end of a run on the worker, on the main thread.
    void WorkerEnded();
    // On the main thread: hands what the worker noted since the last time to
    // the events.
    void DeliverReports();

    TActionHandler& FHandler;
    TMessenger& FMessenger;
    TOutputWiring FWiring;
    TOutputInfoList FList;
    QDateTime FStartDt;
    int FProgressValue = 0;
    std::atomic<bool> FCancel{ false };
    TBackupType FBackupType = TBackupType::bakBackupToZip;

    // The main thread's receiver of the worker's queued calls.
    std::unique_ptr<QObject> FMainThread;
    // During a run on the worker: the thread, its generator, its result and
    // what is called at its end.
    QThread* FWorker = nullptr;
    std::unique_ptr<TOutputGenerator> FGenerator;
    TOutputResult FWorkerResult = TOutputResult::oprFailed;
    std::function<void(TOutputResult)> FEnded;
    // The question the worker waits on: its answer, or given up when the
    // manager ends.
    std::mutex FQuestionLock;
    std::condition_variable FQuestionAnswered;
    std::optional<TConflictResponse> FAnswer;
    bool FQuestionsGivenUp = false;
    // What the worker noted for the next report, and the timer that hands it
    // over while a run writes.
    struct TPendingReports {
        int FirstItem = -1; // -1: none since the last report
        int LastItem = -1;
        int Percent = -1;  // -1: unchanged
        int Prepared = -1; // -1: unchanged
        int PrepareCount = 0;
    };
    std::mutex FReportLock;
    TPendingReports FPending;
    QTimer* FReportTimer = nullptr;
};

} // namespace pyrax
