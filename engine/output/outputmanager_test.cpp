/*
 * Drives TOutputManager through the real scheduler. The fixture writes three files containing
 * "old", with the middle one unchecked, and wires a producer that replaces "old" with "new" and
 * can be held, fail one file, or cancel. TOtherOwners finishes every other state, so that ticks
 * reach WriteFiles. The tests cover list building, worker runs and their batched reports, the
 * thread AfterWriting runs on, cancellation, events posted during a run, conflict questions across
 * threads, ending mid-question, and runs without actions. WaitFor pumps this thread's events,
 * because a worker run's reports and end arrive as queued calls.
 */
#include "engine/output/outputmanager.h"

#include "testing/tempdir.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

class TMessageLog : public IReceiveMessages {
public:
    // Records message ids in the order they arrive, so tests can compare whole sequences.
    void OnMessage(const TMsgInfo& msg) override { Messages.push_back(msg.Msg); }
    std::vector<int32_t> Messages;
};

// Does every other state's work at once, so that the scheduler gets to WriteFiles.
class TOtherOwners : public IReadStateInfo {
public:
    explicit TOtherOwners(TActionStates& states) : FStates(states) {}
    void OnStateChanged() override
    {
        for (int i = 0; i < ActionStateCount; ++i) {
            TActionState& state = FStates.State(static_cast<TActionStateId>(i));
            // WriteFiles is left out by its description, so only the manager takes it.
            if (state.Description() != u"WriteFiles"_s && FStates.IsToExecute(state)) {
                state.MarkAsStarted();
                state.MarkAsExecuted();
            }
        }
    }

private:
    TActionStates& FStates;
};

class OutputManagerTest : public ::testing::Test {
protected:
    OutputManagerTest()
    {
        FMessenger.AddReceiver(&FLog);
        FHandler.AddReceiver(&FOthers);
        // Three files with content "old", read and written as code page 65001; b.txt is unchecked
        // below, so it must stay "old".
        for (const char* name : { "a.txt", "b.txt", "c.txt" }) {
            TFileInfo info;
            info.SetFullPath(FDir.writeFile(QString::fromLatin1(name), "old"));
            info.SetCodePage(65001);
            info.SetNewCodePage(65001);
            FSources.push_back(std::make_unique<TSourceInfo>(info));
        }
        FSources[1]->SetChecked(false);
        FWiring.HasActions = [this] { return FHasActions; };
        FWiring.ShownFiles = [this] {
            TSourceInfoList list;
            for (const auto& source : FSources)
                list.append(source.get());
            return list;
        };
        FWiring.BackupFolder = [this] { return FDir.filePath(u"Backups"_s); };
        FWiring.CreateProducer = [this]() -> TOutputProducer {
            // Counts runs, which proves there is one producer per run.
            ++FRuns;
            return [this](const TOutputInfo& item, const std::function<bool()>&) {
                // Blocks the worker until the test sets FOpenGate; the gate opens only once.
                if (FHoldProducer)
                    FProducerGate.wait();
                if (FCancelWhileProcessing)
                    FManager->SetCancel(true);
                TProducedOutput out;
                // An ErrorText makes the generator treat this file as a conflict and ask about it.
                if (item.SourceInfo()->FileInfo().FullPath() == FFailingFile) {
                    out.ErrorText = u"kaputt"_s;
                    return out;
                }
                const TFileInfo info = item.SourceInfo()->FileInfo();
                const TResult<QString, TCodePageError> read = LoadTextFromFile(info.FullPath(), info.CodePage());
                // The text counts as complete only if it was read without error.
                out.Complete = read.Ok();
                out.Text = read.ValueOr(QString());
                out.Text.replace(u"old"_s, u"new"_s);
                out.Changed = true;
                out.CodePage = info.NewCodePage();
                return out;
            };
        };
        FManager = std::make_unique<TOutputManager>(FHandler, FMessenger, FWiring);
    }
    ~OutputManagerTest() override
    {
        // The manager goes first: it is a receiver of FHandler and FMessenger and may still be
        // running a worker.
        FManager.reset();
        FHandler.RemoveReceiver(&FOthers);
        FMessenger.RemoveReceiver(&FLog);
    }

    // Ticks until WriteFiles is handed out (or a generous number of ticks
    // passed); the files are then written on a worker.
    void StartScheduledWriting()
    {
        FStates.WriteFiles().MarkAsPlanned();
        // FInTick marks the span inside Tick, so a handler can tell whether it ran from inside the
        // scheduler's call.
        for (int i = 0; i < 40 && FStates.WriteFiles().NeedsUpdate(); ++i) {
            FInTick = true;
            FHandler.Tick();
            FInTick = false;
        }
        EXPECT_FALSE(FStates.WriteFiles().NeedsUpdate());
    }

    // Lets this thread's events through until `done` holds (at most 15 s).
    static bool WaitFor(const std::function<bool()>& done)
    {
        const QDeadlineTimer deadline(15000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    // StartScheduledWriting, then waits for the run's end.
    void RunScheduledWriting()
    {
        StartScheduledWriting();
        EXPECT_TRUE(WaitFor([this] { return !FManager->IsWriting(); }));
    }

    pyrax::testing::TTempDir FDir;
    TActionStates FStates;
    TActionHandler FHandler{ FStates };
    TMessenger FMessenger;
    TMessageLog FLog;
    TOtherOwners FOthers{ FStates };
    std::vector<std::unique_ptr<TSourceInfo>> FSources;
    TOutputWiring FWiring;
    bool FHasActions = true;
    bool FCancelWhileProcessing = false;
    // With FHoldProducer, the producer waits for FOpenGate on the workers.
    std::atomic<bool> FHoldProducer{ false };
    std::promise<void> FOpenGate;
    std::shared_future<void> FProducerGate{ FOpenGate.get_future().share() };
    bool FInTick = false;
    // The producer fails this file (a conflict of the run).
    QString FFailingFile;
    int FRuns = 0;
    std::unique_ptr<TOutputManager> FManager;
};

TEST_F(OutputManagerTest, BuildsTheListOfCheckedFilesOnMessage)
{
    FMessenger.InformReceivers(MSG_BUILD_OUTPUT_LIST);
    // Two of the three files are checked.
    ASSERT_EQ(FManager->List().Count(), 2);
    EXPECT_EQ(FManager->List().Item(0).SourceInfo(), FSources[0].get());
    EXPECT_EQ(FManager->List().Item(1).SourceInfo(), FSources[2].get());
    EXPECT_EQ(FManager->List().Item(1).StartDt(), FManager->StartDt());
    // The log is also a receiver, so it sees the trigger message before the reply.
    EXPECT_EQ(FLog.Messages, (std::vector<int32_t>{ MSG_BUILD_OUTPUT_LIST, MSG_OUTPUT_LIST_BUILT }));

    FHasActions = false;
    FLog.Messages.clear();
    FManager->BuildOutputList();
    // Without actions the list is still emptied, but no message is sent.
    EXPECT_EQ(FManager->List().Count(), 0);
    EXPECT_TRUE(FLog.Messages.empty());
}

TEST_F(OutputManagerTest, WritesWhenTheSchedulerHandsOutWriteFiles)
{
    FManager->BuildOutputList();
    std::vector<int> percents;
    TOutputResult finished = TOutputResult::oprFailed;
    FManager->OnProgress = [&percents](int percent) { percents.push_back(percent); };
    FManager->OnFinished = [&finished](TOutputResult result) { finished = result; };
    FLog.Messages.clear();
    RunScheduledWriting();
    EXPECT_EQ(finished, TOutputResult::oprSuccess);
    // Reported in batches: the latest percent of each, the run's end the last.
    ASSERT_FALSE(percents.empty());
    // Batches may skip percents but never go back.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    // The log was cleared after building, so only the run's start and end appear.
    EXPECT_EQ(FLog.Messages, (std::vector<int32_t>{ MSG_OUTPUT_STARTED, MSG_OUTPUT_FINISHED }));
    EXPECT_FALSE(FStates.WriteFiles().IsRunning());
    EXPECT_FALSE(FStates.WriteFiles().NeedsUpdate());
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new");
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "old");
    EXPECT_EQ(FDir.readFile(u"c.txt"_s), "new");
    EXPECT_EQ(FRuns, 1);
}

// The worker only notes what it did: while the main thread lets no event
// through, the files done are reported as ranges, not one call each, and
// every file lies in a range, in list order, before the end is reported.
TEST_F(OutputManagerTest, FilesDoneAreReportedInBatchesBeforeTheEnd)
{
    // Sixty more checked files make 62 items with the two checked fixture files.
    for (int i = 0; i < 60; ++i) {
        TFileInfo info;
        info.SetFullPath(FDir.writeFile(u"many/%1.txt"_s.arg(i), "old"));
        info.SetCodePage(65001);
        info.SetNewCodePage(65001);
        FSources.push_back(std::make_unique<TSourceInfo>(info));
    }
    FManager->BuildOutputList();
    const int count = FManager->List().Count();
    ASSERT_EQ(count, 62);
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> percents;
    std::vector<std::pair<int, int>> rangesAtEnd;
    FManager->OnItemsProcessed = [&](int first, int last) { ranges.emplace_back(first, last); };
    FManager->OnProgress = [&](int percent) { percents.push_back(percent); };
    FManager->OnFinished = [&](TOutputResult) { rangesAtEnd = ranges; };
    StartScheduledWriting();
    // The files are written while this thread lets nothing through.
    const QDeadlineTimer deadline(15000);
    const auto allWritten = [this, count] {
        for (int i = 0; i < count; ++i)
            if (FManager->List().Item(i).FileOutputStatus() != TFileOutputStatus::fosSuccess)
                return false;
        return true;
    };
    // Sleeping instead of processing events keeps the timer and the queued calls from being
    // delivered until every file is written.
    while (!allWritten() && !deadline.hasExpired())
        QThread::msleep(5);
    ASSERT_TRUE(allWritten());
    EXPECT_TRUE(ranges.empty()) << "nothing is reported while the main thread is busy";
    ASSERT_TRUE(WaitFor([this] { return !FManager->IsWriting(); }));
    ASSERT_FALSE(ranges.empty());
    // At most a timer tick and the final flush in WorkerEnded deliver, and each covers all items
    // noted since the one before.
    EXPECT_LE(ranges.size(), 2u) << "one report for what was noted, not one per file";
    EXPECT_EQ(rangesAtEnd, ranges) << "every file is reported before the end";
    int next = 0;
    // The ranges must follow one another without gaps and reach the last index: each starts no
    // later than the first index not yet reported.
    for (const auto& [first, last] : ranges) {
        EXPECT_LE(first, next);
        EXPECT_GE(last, first);
        next = last + 1;
    }
    EXPECT_EQ(next, count);
    EXPECT_LE(percents.size(), 2u);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
}

// Work over the written files (a look at each) is done on the worker, not
// on the main thread, before the end is reported.
TEST_F(OutputManagerTest, AfterWritingRunsOnTheWorkerBeforeTheEndIsReported)
{
    FManager->BuildOutputList();
    std::vector<TFileOutputStatus> seen;
    bool onMainThread = true;
    bool beforeTheEnd = false;
    bool finished = false;
    FManager->AfterWriting = [&](const TOutputInfoList& list) {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // `finished` is still false only if AfterWriting runs before OnFinished.
        beforeTheEnd = !finished;
        for (int i = 0; i < list.Count(); ++i)
            seen.push_back(list.Item(i).FileOutputStatus());
    };
    FManager->OnFinished = [&](TOutputResult) { finished = true; };
    RunScheduledWriting();
    EXPECT_FALSE(onMainThread);
    EXPECT_TRUE(beforeTheEnd);
    // Only the two checked files are in the list, and both are written by then.
    EXPECT_EQ(seen, (std::vector<TFileOutputStatus>{ TFileOutputStatus::fosSuccess, TFileOutputStatus::fosSuccess }))
        << "it sees the files written";
}

TEST_F(OutputManagerTest, CancelMarksTheStateCanceled)
{
    FManager->BuildOutputList();
    // The first producer call sets cancel, so no file is replaced.
    FCancelWhileProcessing = true;
    TOutputResult finished = TOutputResult::oprSuccess;
    FManager->OnFinished = [&finished](TOutputResult result) { finished = result; };
    RunScheduledWriting();
    EXPECT_EQ(finished, TOutputResult::oprCancelled);
    // Started and Executed match once the run's end has marked the state.
    EXPECT_EQ(FStates.WriteFiles().Executed(), FStates.WriteFiles().Started());
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
    EXPECT_EQ(FDir.readFile(u"c.txt"_s), "old");
}

// The writer lets no event through: a click posted while it writes is
// handled by the main thread's own loop after the scheduler's call has
// returned, never from inside the writing.
TEST_F(OutputManagerTest, AnEventPostedWhileFilesAreWrittenIsHandledOutsideTheWriter)
{
    FManager->BuildOutputList();
    FHoldProducer = true;
    QObject target;
    bool handled = false;
    bool handledInTick = true;
    bool writingWhenHandled = false;
    // Queued before the scheduler starts; the handler opens the gate, so the worker cannot finish
    // before the event is handled outside Tick.
    QMetaObject::invokeMethod(
        &target,
        [&] {
            handled = true;
            handledInTick = FInTick;
            writingWhenHandled = FStates.WriteFiles().IsRunning() && FManager->IsWriting();
            FOpenGate.set_value();
        },
        Qt::QueuedConnection);
    TOutputResult finished = TOutputResult::oprFailed;
    FManager->OnFinished = [&finished](TOutputResult result) { finished = result; };
    StartScheduledWriting();
    // Tick returned without pumping events, though the run goes on.
    EXPECT_FALSE(handled) << "the scheduler's call returned before any event was let through";
    EXPECT_TRUE(FStates.WriteFiles().IsRunning());
    EXPECT_TRUE(FManager->IsWriting());
    ASSERT_TRUE(WaitFor([&] { return handled && !FManager->IsWriting(); }));
    EXPECT_FALSE(handledInTick);
    EXPECT_TRUE(writingWhenHandled);
    EXPECT_EQ(finished, TOutputResult::oprSuccess);
    EXPECT_FALSE(FStates.WriteFiles().IsRunning());
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new");
    EXPECT_EQ(FDir.readFile(u"c.txt"_s), "new");
}

TEST_F(OutputManagerTest, CancelWhileTheWorkerWritesEndsTheRunWithoutWriting)
{
    FManager->BuildOutputList();
    FHoldProducer = true;
    TOutputResult finished = TOutputResult::oprSuccess;
    std::vector<int32_t> messagesAtEnd;
    FManager->OnFinished = [&](TOutputResult result) {
        finished = result;
        messagesAtEnd = FLog.Messages;
    };
    FLog.Messages.clear();
    StartScheduledWriting();
    // The producer is held, so the worker waits in its first file.
    ASSERT_TRUE(FManager->IsWriting());
    // Cancel is set before the gate opens, so the held file and all later ones are not written.
    FManager->SetCancel(true);
    FOpenGate.set_value();
    ASSERT_TRUE(WaitFor([this] { return !FManager->IsWriting(); }));
    EXPECT_EQ(finished, TOutputResult::oprCancelled);
    // OnFinished runs before MSG_OUTPUT_FINISHED is sent.
    EXPECT_EQ(messagesAtEnd, (std::vector<int32_t>{ MSG_OUTPUT_STARTED }));
    EXPECT_EQ(FLog.Messages, (std::vector<int32_t>{ MSG_OUTPUT_STARTED, MSG_OUTPUT_FINISHED }));
    EXPECT_EQ(FStates.WriteFiles().Executed(), FStates.WriteFiles().Started());
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
    EXPECT_EQ(FDir.readFile(u"c.txt"_s), "old");
    // Counting hidden files too checks that no staged or temporary file is left beside a, b and c.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "nothing staged is left";
}

// A question about a file that cannot be written is asked on the main thread
// while the worker waits for the answer; the answer goes back to the worker.
TEST_F(OutputManagerTest, ConflictQuestionsAreAskedOnTheMainThreadAndAnsweredToTheWorker)
{
    // a.txt fails, which makes the run ask a question.
    FFailingFile = FDir.filePath(u"a.txt"_s);
    FManager->BuildOutputList();
    QStringList asked;
    bool onMainThread = false;
    FManager->OnConflict = [&](const QString& target, const QString& error) {
        asked << target;
        EXPECT_TRUE(error.contains(u"kaputt"_s)) << error.toStdString();
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // The run is still writing while the question is asked, because the worker waits for the
        // answer.
        EXPECT_TRUE(FManager->IsWriting());
        return TConflictResponse::crSkip;
    };
    TOutputResult finished = TOutputResult::oprFailed;
    FManager->OnFinished = [&finished](TOutputResult result) { finished = result; };
    RunScheduledWriting();
    EXPECT_EQ(asked, QStringList({ FDir.filePath(u"a.txt"_s) }));
    EXPECT_TRUE(onMainThread);
    // A skipped file fails on its own, and the run still succeeds.
    EXPECT_EQ(finished, TOutputResult::oprSuccess);
    EXPECT_EQ(FManager->List().Item(0).FileOutputStatus(), TFileOutputStatus::fosFailed);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
    EXPECT_EQ(FDir.readFile(u"c.txt"_s), "new");
}

// The program ends while a question waits: the manager cancels the run, gives
// the question up and waits for the worker; nothing is replaced and nothing
// hangs.
TEST_F(OutputManagerTest, EndingDuringAQuestionCancelsTheRunAndWaitsForTheWorker)
{
    FFailingFile = FDir.filePath(u"a.txt"_s);
    FManager->BuildOutputList();
    bool asked = false;
    FManager->OnConflict = [&asked](const QString&, const QString&) {
        asked = true;
        return TConflictResponse::crRetry;
    };
    StartScheduledWriting();
    ASSERT_TRUE(FManager->IsWriting());
    // The question is posted; the manager ends before it is asked.
    FManager.reset();
    // Anything still queued is processed; nothing from the ended manager arrives.
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(FStates.WriteFiles().IsRunning());
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
    // c.txt stays old too: the canceled run stops before its next file.
    EXPECT_EQ(FDir.readFile(u"c.txt"_s), "old") << "a canceled run replaces nothing";
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "nothing staged is left";
}

TEST_F(OutputManagerTest, NoActionsNoRun)
{
    FManager->BuildOutputList();
    FHasActions = false;
    FLog.Messages.clear();
    // Without actions nothing is sent, no producer is made, and the answer is oprSuccess.
    EXPECT_EQ(FManager->RunOutput(), TOutputResult::oprSuccess);
    EXPECT_TRUE(FLog.Messages.empty());
    EXPECT_EQ(FRuns, 0);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
}

} // namespace
} // namespace pyrax
