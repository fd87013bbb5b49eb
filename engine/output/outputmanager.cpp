/*
 * Runs the writing of the output list either on the calling thread (RunOutput) or on a worker
 * thread (StartOutput, used when the scheduler hands out WriteFiles). BeginRun makes one generator
 * per run. For a direct run it wires the generator's events straight to the callbacks; for a
 * worker run it wires them into the locked FPending record, which a main-thread timer drains
 * through DeliverReports. Conflict questions from the worker are posted to FMainThread, and the
 * worker blocks on FQuestionAnswered until it gets an answer or FQuestionsGivenUp is set. The
 * worker's finished signal is queued to the main thread, where WorkerEnded joins the thread,
 * flushes the last notes and reports the end; IsWriting turns false only then.
 */
#include "engine/output/outputmanager.h"

#include <QtCore/QObject>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <algorithm>
#include <utility>

namespace pyrax {

TOutputManager::TOutputManager(TActionHandler& handler, TMessenger& messenger, TOutputWiring wiring)
    : FHandler(handler)
    , FMessenger(messenger)
    , FWiring(std::move(wiring))
    , FStartDt(QDateTime::currentDateTime())
    , FMainThread(std::make_unique<QObject>())
{
    RegisterOutputTexts();
    // The timer is a child of FMainThread, so it runs on the main thread and is destroyed when
    // FMainThread is reset.
    FReportTimer = new QTimer(FMainThread.get());
    FReportTimer->setInterval(kReportInterval);
    // With FMainThread as context, the timeout runs on the main thread and is disconnected once
    // FMainThread is gone.
    QObject::connect(FReportTimer, &QTimer::timeout, FMainThread.get(), [this] { DeliverReports(); });
    FMessenger.AddReceiver(this);
    FHandler.AddReceiver(this);
}

TOutputManager::~TOutputManager()
{
    FHandler.RemoveReceiver(this);
    FMessenger.RemoveReceiver(this);
    if (FWorker) {
        // The program ends during a run (the closing waited long enough): it
        // stops before its next file and removes what it staged. Nobody is
        // left to answer a question.
        FCancel.store(true);
        {
            const std::lock_guard guard(FQuestionLock);
            FQuestionsGivenUp = true;
        }
        // Wakes a worker blocked in AskOnMainThread; its wait predicate now holds, and it returns
        // the answer if one came, else crCancel.
        FQuestionAnswered.notify_all();
        // The worker still uses FGenerator and FList, so it must be joined before the generator is
        // freed.
        FWorker->wait();
        delete FWorker;
        FWorker = nullptr;
        FGenerator.reset();
        // The queued WorkerEnded will never run, because it is dropped with FMainThread below, so
        // the state's end is marked here.
        FHandler.States().WriteFiles().MarkAsCanceled();
    }
    // Drops the worker's calls still queued.
    FMainThread.reset();
}

bool TOutputManager::IsCanceled() const
{
    // FCancel is cleared at each scheduled start, while the scheduler's flag also covers a closing
    // program.
    return FCancel.load() || FHandler.States().IsCanceled();
}

void TOutputManager::BuildOutputList()
{
    // The worker reads FList during a run, so rebuilding it then would change the list under it.
    if (IsWriting())
        return;
    // FStartDt and the emptied list are set even without actions; every item of a build shares
    // this one stamp, so all new names of a run match.
    FStartDt = QDateTime::currentDateTime();
    FList.Clear();
    if (!HasActions())
        return;
    if (FWiring.ShownFiles) {
        // Null entries and unchecked files are skipped, and the order follows ShownFiles.
        for (TSourceInfo* source : FWiring.ShownFiles())
            if (source && source->Checked())
                FList.Add(source, FStartDt);
    }
    FMessenger.InformReceivers(MSG_OUTPUT_LIST_BUILT);
}

std::unique_ptr<TOutputGenerator> TOutputManager::BeginRun(bool onWorker)
{
    FProgressValue = 0;
    FMessenger.InformReceivers(MSG_OUTPUT_STARTED);
    if (FWiring.StopPreview)
        FWiring.StopPreview();

    TOutputRunSettings settings;
    settings.BackupType = FBackupType;
    settings.BackupFolder = FWiring.BackupFolder ? FWiring.BackupFolder() : QString();
    // Without an ErrorHandling source, conflicts default to asking.
    settings.Conflicts.Handling = FWiring.ErrorHandling ? FWiring.ErrorHandling() : TErrorHandling::ehAsk;
    if (OnConflict) {
        // On the worker, asking goes through AskOnMainThread, which reads OnConflict only when the
        // question arrives. A direct run captures OnConflict as it is now, and if OnConflict is
        // empty, Ask stays empty.
        if (onWorker)
            settings.Conflicts.Ask = [this](const QString& target, const QString& error) {
                return AskOnMainThread(target, error);
            };
        else
            settings.Conflicts.Ask = OnConflict;
    }
    // The cancel test reads the live flags on every call, so SetCancel takes effect in the middle
    // of a run.
    settings.IsCanceled = [this] { return IsCanceled(); };
    settings.SelectedItem = FWiring.SelectedFile ? FWiring.SelectedFile() : nullptr;
    settings.ProducerReportsReadState = FWiring.ProducerReportsReadState;

    TOutputProducer producer = FWiring.CreateProducer ? FWiring.CreateProducer() : TOutputProducer();
    // Without a producer no generator is made: RunOutput then reports oprFailed, and a worker run
    // ends at once with oprFailed.
    if (!producer)
        return nullptr;
    auto generator = std::make_unique<TOutputGenerator>(FList, std::move(producer), std::move(settings));
    const auto progress = [this](int percent) {
        FProgressValue = percent;
        if (OnProgress)
            OnProgress(percent);
    };
    if (!onWorker) {
        // A direct run reports each item as a range of one.
        generator->OnItemProcessed = [this](int index) {
            if (OnItemsProcessed)
                OnItemsProcessed(index, index);
        };
        generator->OnPrepareProgress = OnPrepareProgress;
        generator->OnProgress = progress;
        return generator;
    }
    // The worker only notes; DeliverReports hands it over on the main thread.
    {
        const std::lock_guard guard(FReportLock);
        // Clears notes left over from an earlier run before the worker can add new ones.
        FPending = TPendingReports();
    }
    generator->OnItemProcessed = [this](int index) {
        const std::lock_guard guard(FReportLock);
        // Items noted between two reports merge into one range: noting 3, 5, then 4 gives 3..5.
        FPending.FirstItem = FPending.FirstItem < 0 ? index : std::min(FPending.FirstItem, index);
        FPending.LastItem = std::max(FPending.LastItem, index);
    };
    generator->OnPrepareProgress = [this](int prepared, int count) {
        const std::lock_guard guard(FReportLock);
        FPending.Prepared = prepared;
        FPending.PrepareCount = count;
    };
    generator->OnProgress = [this](int percent) {
        const std::lock_guard guard(FReportLock);
        FPending.Percent = percent;
    };
    return generator;
}

void TOutputManager::ReportEnd(TOutputResult result)
{
    if (OnFinished)
        OnFinished(result);
    FMessenger.InformReceivers(MSG_OUTPUT_FINISHED);
}

TOutputResult TOutputManager::RunOutput()
{
    // Nothing is sent in this case, and the answer is oprSuccess.
    if (!HasActions() || IsWriting())
        return TOutputResult::oprSuccess;
    TOutputResult result = TOutputResult::oprFailed;
    if (const std::unique_ptr<TOutputGenerator> generator = BeginRun(false)) {
        result = generator->WriteFiles();
        if (AfterWriting)
            AfterWriting(FList);
    }
    // The end is reported even when no generator could be made.
    ReportEnd(result);
    return result;
}

bool TOutputManager::StartOutput(std::function<void(TOutputResult result)> ended)
{
    if (!HasActions() || IsWriting())
        return false;
    // FGenerator may be null; the worker lambda then returns at once and FWorkerResult stays
    // oprFailed.
    FGenerator = BeginRun(true);
    FEnded = std::move(ended);
    FWorkerResult = TOutputResult::oprFailed;
    {
        const std::lock_guard guard(FQuestionLock);
        // Reopens questions for this run in case they were given up before.
        FQuestionsGivenUp = false;
    }
    TOutputGenerator* generator = FGenerator.get();
    // AfterWriting is copied now, so changing it later does not affect this run. The worker gets
    // the raw generator, which FGenerator owns until the thread has been joined.
    FWorker = QThread::create([this, generator, afterWriting = AfterWriting] {
        if (!generator)
            return;
        FWorkerResult = generator->WriteFiles();
        if (afterWriting)
            afterWriting(FList);
    });
    FWorker->setObjectName(QStringLiteral("Output"));
    // Queued: `finished` comes from the worker, after every call it posted.
    QObject::connect(FWorker, &QThread::finished, FMainThread.get(), [this] { WorkerEnded(); });
    // The timer starts before the worker so that notes from the first files are delivered.
    FReportTimer->start();
    FWorker->start();
    return true;
}

void TOutputManager::DeliverReports()
{
    TPendingReports pending;
    {
        const std::lock_guard guard(FReportLock);
        // Takes the notes and resets them under the lock, so the callbacks below run without
        // holding it and the worker never waits on them.
        pending = std::exchange(FPending, TPendingReports());
    }
    // A field of -1 means nothing was noted since the last delivery, so that event is not raised.
    if (pending.Prepared >= 0 && OnPrepareProgress)
        OnPrepareProgress(pending.Prepared, pending.PrepareCount);
    if (pending.FirstItem >= 0 && OnItemsProcessed)
        OnItemsProcessed(pending.FirstItem, pending.LastItem);
    if (pending.Percent >= 0) {
        FProgressValue = pending.Percent;
        if (OnProgress)
            OnProgress(pending.Percent);
    }
}

void TOutputManager::WorkerEnded()
{
    if (!FWorker)
        return;
    // `finished` is emitted just before the thread ends, so wait() is needed before the thread can
    // be deleted.
    FWorker->wait();
    delete FWorker;
    FWorker = nullptr;
    FGenerator.reset();
    FReportTimer->stop();
    // After the timer stops, this last delivery flushes the notes made since its final tick, so
    // every item is reported before ReportEnd.
    DeliverReports();
    const TOutputResult result = FWorkerResult;
    ReportEnd(result);
    // FEnded is cleared before it is called, and IsWriting is already false, so `ended` may start
    // the next run.
    if (const std::function<void(TOutputResult)> ended = std::exchange(FEnded, nullptr))
        ended(result);
}

void TOutputManager::PostToMainThread(std::function<void()> call)
{
    // The call runs in FMainThread's thread; once FMainThread is destroyed, the queued call is
    // dropped.
    QMetaObject::invokeMethod(FMainThread.get(), std::move(call), Qt::QueuedConnection);
}

TConflictResponse TOutputManager::AskOnMainThread(const QString& targetFileName, const QString& errorText)
{
    {
        const std::lock_guard guard(FQuestionLock);
        if (FQuestionsGivenUp)
            return TConflictResponse::crCancel;
        // Clears the previous answer before posting, so the wait below cannot pick up an old
        // answer.
        FAnswer.reset();
    }
    PostToMainThread([this, targetFileName, errorText] {
        // The files before this one show their states beside the question.
        DeliverReports();
        // Nobody to ask any more: the file is skipped, as without a display.
        const TConflictResponse answer = OnConflict ? OnConflict(targetFileName, errorText) : TConflictResponse::crSkip;
        {
            const std::lock_guard guard(FQuestionLock);
            FAnswer = answer;
        }
        FQuestionAnswered.notify_all();
    });
    std::unique_lock guard(FQuestionLock);
    // The predicate covers an answer that comes before the wait begins, and spurious wakeups.
    FQuestionAnswered.wait(guard, [this] { return FAnswer.has_value() || FQuestionsGivenUp; });
    // Given up without an answer, the worker cancels.
    return FAnswer.value_or(TConflictResponse::crCancel);
}

void TOutputManager::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_BUILD_OUTPUT_LIST)
        BuildOutputList();
}

void TOutputManager::OnStateChanged()
{
    TActionStates& states = FHandler.States();
    // Acts only when WriteFiles is due and no run is active; other state changes also call this.
    if (!states.IsToExecute(states.WriteFiles()) || IsWriting())
        return;
    states.WriteFiles().MarkAsStarted();
    // Clears a cancel left over from an earlier run.
    FCancel.store(false);
    // markEnd reads IsCanceled when it runs, at the end of the run, not now.
    const auto markEnd = [this] {
        TActionState& writing = FHandler.States().WriteFiles();
        if (IsCanceled())
            writing.MarkAsCanceled();
        else
            writing.MarkAsExecuted();
    };
    // StartOutput refuses without actions; the state is then ended at once, so the scheduler is
    // not left with WriteFiles running.
    if (!StartOutput([markEnd](TOutputResult) { markEnd(); }))
        markEnd();
}

} // namespace pyrax
