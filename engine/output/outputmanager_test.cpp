#include "engine/output/outputmanager.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

class TMessageLog : public IReceiveMessages {
public:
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
            ++FRuns;
            return [this](const TOutputInfo& item, const std::function<bool()>&) {
                if (FCancelWhileProcessing)
                    FManager->SetCancel(true);
                TProducedOutput out;
                const TFileInfo info = item.SourceInfo()->FileInfo();
                const TResult<QString, TCodePageError> read = LoadTextFromFile(info.FullPath(), info.CodePage());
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
        FManager.reset();
        FHandler.RemoveReceiver(&FOthers);
        FMessenger.RemoveReceiver(&FLog);
    }

    // Ticks until WriteFiles ran (or a generous number of ticks passed).
    void RunScheduledWriting()
    {
        FStates.WriteFiles().MarkAsPlanned();
        for (int i = 0; i < 40 && FStates.WriteFiles().NeedsUpdate(); ++i)
            FHandler.Tick();
        EXPECT_FALSE(FStates.WriteFiles().NeedsUpdate());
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
    int FRuns = 0;
    std::unique_ptr<TOutputManager> FManager;
};

TEST_F(OutputManagerTest, BuildsTheListOfCheckedFilesOnMessage)
{
    FMessenger.InformReceivers(MSG_BUILD_OUTPUT_LIST);
    ASSERT_EQ(FManager->List().Count(), 2);
    EXPECT_EQ(FManager->List().Item(0).SourceInfo(), FSources[0].get());
    EXPECT_EQ(FManager->List().Item(1).SourceInfo(), FSources[2].get());
    EXPECT_EQ(FManager->List().Item(1).StartDt(), FManager->StartDt());
    EXPECT_EQ(FLog.Messages, (std::vector<int32_t>{ MSG_BUILD_OUTPUT_LIST, MSG_OUTPUT_LIST_BUILT }));

    FHasActions = false;
    FLog.Messages.clear();
    FManager->BuildOutputList();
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
    EXPECT_EQ(percents, (std::vector<int>{ 50, 100 }));
    EXPECT_EQ(FLog.Messages, (std::vector<int32_t>{ MSG_OUTPUT_STARTED, MSG_OUTPUT_FINISHED }));
    EXPECT_FALSE(FStates.WriteFiles().IsRunning());
    EXPECT_FALSE(FStates.WriteFiles().NeedsUpdate());
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new");
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "old");
    EXPECT_EQ(FDir.readFile(u"c.txt"_s), "new");
    EXPECT_EQ(FRuns, 1);
}

TEST_F(OutputManagerTest, CancelMarksTheStateCanceled)
{
    FManager->BuildOutputList();
    FCancelWhileProcessing = true;
    TOutputResult finished = TOutputResult::oprSuccess;
    FManager->OnFinished = [&finished](TOutputResult result) { finished = result; };
    RunScheduledWriting();
    EXPECT_EQ(finished, TOutputResult::oprCancelled);
    EXPECT_EQ(FStates.WriteFiles().Executed(), FStates.WriteFiles().Started());
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
    EXPECT_EQ(FDir.readFile(u"c.txt"_s), "old");
}

TEST_F(OutputManagerTest, NoActionsNoRun)
{
    FManager->BuildOutputList();
    FHasActions = false;
    FLog.Messages.clear();
    EXPECT_EQ(FManager->RunOutput(), TOutputResult::oprSuccess);
    EXPECT_TRUE(FLog.Messages.empty());
    EXPECT_EQ(FRuns, 0);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
}

} // namespace
} // namespace pyrax
