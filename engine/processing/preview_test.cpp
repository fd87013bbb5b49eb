/*
 * Tests the preview end to end over a real scheduler, file list, processing manager and preview.
 * The fixture swaps in a processor factory so each test sets the actions, the selected action,
 * debug mode and an early cancel without the program-wide list. RunUntilIdle drives the scheduler,
 * waiting for preview threads and delivering posted messages until nothing runs or is due.
 * Finished counts MSG_PREVIEW_THREAD_FINISHED posts, so a test can tell whether a full preview
 * ended uncanceled. Each test then compares the items' results with a reference processor or with
 * fixed texts.
 */
#include "engine/processing/preview.h"
#include "engine/processing/previewdisplay.h"

#include "engine/config/settings.h"
#include "engine/processing/actionlist_test.h"
#include "engine/sources/fileinfo.h"
#include "engine/sources/sources.h"
#include "runtime/system/translation.h"
#include "runtime/text/lines.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include <algorithm>
#include <functional>
#include <ostream>

// Lets googletest print QString values in failed expectations as quoted text instead of raw bytes.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pyrax {
namespace {

using namespace testing_actions;
using namespace Qt::StringLiterals;

using Id = TActionStateId;

// Plays the owners of every state that the preview, the processing manager
// and the file list do not own: starts and ends each at once.
class TOtherOwners : public IReadStateInfo {
public:
    // Registers as a receiver so it sees every state change the handler reports.
    explicit TOtherOwners(TActionHandler& handler) : FHandler(handler) { FHandler.AddReceiver(this); }
    ~TOtherOwners() override { FHandler.RemoveReceiver(this); }
    void OnStateChanged() override
    {
        // States left to their real owners, so the test exercises the preview's own planning and
        // ending of them.
        static const Id own[] = { Id::CalculateFullPreview, Id::CalculateSelPreview, Id::CalculateTextPreview,
                                  Id::CheckProcessingState, Id::UpdateDisplayStates };
        TActionStates& states = FHandler.States();
        for (int i = 0; i < ActionStateCount; ++i) {
            const Id id = static_cast<Id>(i);
            TActionState& state = states.State(id);
            // Only states that are due are started and ended at once; left alone, they would keep
            // the scheduler busy and RunUntilIdle would never see it at rest.
            if (std::find(std::begin(own), std::end(own), id) == std::end(own) && states.IsToExecute(state)) {
                state.MarkAsStarted();
                state.MarkAsExecuted();
            }
        }
    }

private:
    TActionHandler& FHandler;
};

class Preview : public ::testing::Test {
protected:
    Preview()
    {
        // Copies the unreadable-file list at the moment the finish message arrives, so a test sees
        // what the full preview reported.
        Messenger.AddReceiverForPostedMsg(&FContext, MSG_PREVIEW_THREAD_FINISHED, [this](int32_t) {
            ++Finished;
            ReportedUnreadable = Conflicted.List();
        });
        // The factory runs on the main thread when a preview thread is made; raising the cancel
        // flag there cancels the run before it begins.
        Preview_.SetProcessorFactory([this] {
            if (RaiseCancelOnStart)
                States.RaiseCancel();
            return std::make_unique<TProcessor>(Actions, Selected, DebugMode);
        });
    }
    // Unregisters before FContext, the handler's context, is destroyed.
    ~Preview() override { Messenger.RemoveReceiverForPostedMsg(&FContext, MSG_PREVIEW_THREAD_FINISHED); }

    // Adds the files `name0.txt` .. with the given contents and rebuilds the shown list.
    void AddFiles(const QList<QByteArray>& contents)
    {
        TFileInfoReader reader;
        for (qsizetype i = 0; i < contents.size(); ++i) {
            // Width 3, base 10, padded with '0': file 7 is f007.txt, so the names compare in the
            // same order as their indexes.
            const QString path = Dir.writeFile(QString("f%1.txt").arg(i, 3, 10, QChar('0')), contents[i]);
            ASSERT_TRUE(Root.AddFile(path, TAddSettings(), reader));
        }
        Sources.RebuildLists();
        // Lets the manager switch to batch mode now that the list has files.
        Manager.EvaluateMode();
    }
    TSourceInfo* Item(qsizetype i) const { return Sources.List().at(i); }
    // Selection goes by full path, not by index.
    void Select(qsizetype i) { Sources.SetSelPath(Item(i)->FileInfo().FullPath()); }

    // Ticks the scheduler until nothing runs and nothing is due; waits for
    // the preview threads and delivers posted messages after each tick.
    void RunUntilIdle()
    {
        // A cap on ticks: a scheduler that keeps planning work fails the test instead of hanging.
        for (int i = 0; i < 100; ++i) {
            Handler.Tick();
            // Thread results are stored before posted messages are delivered, so the finish
            // handler sees the final unreadable list.
            Preview_.WaitForThreads();
            QCoreApplication::sendPostedEvents();
            if (!Handler.FindRunning() && !Handler.SelectNext())
                return;
        }
        FAIL() << "the scheduler did not come to rest";
    }

    testing::TTempDir Dir;
    // Members are built in declaration order, each taking references to earlier ones; reverse
    // destruction ends Others and the preview, which waits for its threads, before what they refer
    // to.
    TActionStates States;
    TActionHandler Handler{ States };
    TMessenger Messenger;
    TMessenger OtherMessenger; // the unreadable files are inspected, not reported
    TSourceInfoRoot Root;
    TSources Sources{ Root, Handler, Messenger };
    TProcessingManager Manager{ Handler, Messenger, &Sources };
    TConflictedFiles Conflicted{ OtherMessenger };
    TPreview Preview_{ Handler, Messenger, Manager, &Sources, &Root, &Conflicted };
    TOtherOwners Others{ Handler };
    TActionList Actions;
    // The selected action handed to the processor; with DebugMode the run stops at it.
    const TSerInfo* Selected = nullptr;
    bool DebugMode = false;
    bool RaiseCancelOnStart = false;
    int Finished = 0;
    QStringList ReportedUnreadable;

private:
    QObject FContext;
};

TEST_F(Preview, FullPreviewOnAllCoresEqualsOneByOne)
{
    QList<QByteArray> contents;
    for (int i = 0; i < 60; ++i) {
        QByteArray text;
        for (int line = 0; line < 50 + i; ++line)
            text += (line % (i % 5 + 2) == 0 ? "keep b x" : "line b") + QByteArray::number(line) + "\r\n";
        // Files 3, 10, 17 and so on hold text none of the actions touch.
        if (i % 7 == 3)
            text = "nothing to do\n";
        contents << text;
    }
    AddFiles(contents);
    // Each file's own name goes into its lines: variables must not pass between files.
    Actions.SaveFileNameTo(3);
    Actions.Replace("line", "{Variable4}");
    Actions.Replace("b", "B");
    Actions.RemoveLinesWith("x");
    Actions.LineBreaks(TLineBreak::lbr10);
    Select(5);

    Preview_.Update();
    RunUntilIdle();
    EXPECT_EQ(Finished, 1);
    // Every one of the 60 files was counted once.
    EXPECT_EQ(Preview_.GetProgress(), "60 / 60");

    // The reference: the same actions, no selected action, no debug mode, one file at a time.
    const TProcessor oneByOne(Actions, nullptr, false);
    for (qsizetype i = 0; i < Sources.List().size(); ++i) {
        SCOPED_TRACE(i);
        TSourceInfo* item = Item(i);
        const TProcessingOutcome expected = oneByOne.ProcessFile(item->FileInfo(), {});
        ASSERT_TRUE(expected.IsComplete());
        EXPECT_EQ(item->Changed(), expected.Changed);
        const TDiffInfo diff = item->DiffInfo();
        EXPECT_EQ(diff.OriginalLinesCount(), TLines::CountLines(expected.OriginalText));
        EXPECT_EQ(diff.NewLinesCount(), TLines::CountLines(expected.EditedText));
        EXPECT_EQ(diff.NewCharsCount(), expected.EditedText.size());
        // Item 5 is the selected file: only it keeps its texts and a changed-line count.
        if (i == 5) {
            // The displayed file keeps its texts and gets its changed lines counted.
            EXPECT_EQ(item->PreviewText(), expected.EditedText);
            EXPECT_EQ(item->OriginalText(), expected.OriginalText);
            EXPECT_GT(diff.ChangedLines(), 0);
        } else {
            EXPECT_TRUE(item->PreviewText().isEmpty());
            EXPECT_TRUE(item->OriginalText().isEmpty());
            EXPECT_EQ(diff.ChangedLines(), 0);
        }
    }
    // "nothing to do" has no "line", "b" or "x" and already ends in a lone LF.
    EXPECT_EQ(Item(3)->Changed(), false); // "nothing to do"
}

TEST_F(Preview, StopAndWaitEndsARunningPreview)
{
    // 200 files of 2000 characters each, so the full preview is likely still running when
    // StopAndWait is called.
    QList<QByteArray> contents(200, QByteArray(2000, 'a'));
    AddFiles(contents);
    Actions.Replace("a", "b");
    Select(0);
    // Planned directly so only the full preview is handed out.
    States.CalculateFullPreview().MarkAsPlanned();
    Handler.Tick(); // hands out the full preview; its thread may still run
    Preview_.StopAndWait();
    EXPECT_FALSE(States.CalculateFullPreview().IsRunning());
    // StopAndWait lowers the cancel flag again once the threads have ended.
    EXPECT_FALSE(States.IsCanceled());
    QCoreApplication::sendPostedEvents();
    // Whether a finish message was posted depends on whether the run ended before the cancel; at
    // most one.
    EXPECT_LE(Finished, 1);
}

TEST_F(Preview, UnreadableFilesAreReportedInListOrder)
{
    AddFiles({ "a", "b", "c", "d", "e", "f", "g", "h" });
    Actions.Replace("a", "1");
    Select(0);
    // Removed out of list order: 6, 2, 4.
    const QStringList gone = { Item(6)->FileInfo().FullPath(), Item(2)->FileInfo().FullPath(),
                               Item(4)->FileInfo().FullPath() };
    for (const QString& path : gone)
        ASSERT_TRUE(QFile::remove(path));
    // A stale result on a file that is about to be unreadable; the run must clear it.
    Item(2)->SetProcessingResult("old", "stale", true, TDiffInfo());

    Preview_.Update();
    RunUntilIdle();
    EXPECT_EQ(Finished, 1);
    // Reported in list order, 2, 4, 6, not in the order of removal.
    EXPECT_EQ(ReportedUnreadable, (QStringList{ gone[1], gone[2], gone[0] }));
    EXPECT_FALSE(Item(2)->Changed());
    EXPECT_TRUE(Item(2)->PreviewText().isEmpty());
}

TEST_F(Preview, CanceledFullPreviewPostsNothing)
{
    AddFiles({ "a", "b" });
    Actions.Replace("a", "1");
    Select(1);
    // Cancel is raised as the thread is made, so the run ends canceled: no finish post, the state
    // is not left pending and nothing is processed.
    RaiseCancelOnStart = true;
    States.CalculateFullPreview().MarkAsPlanned();
    RunUntilIdle();
    EXPECT_EQ(Finished, 0);
    EXPECT_FALSE(Item(0)->Changed());
    EXPECT_FALSE(States.CalculateFullPreview().NeedsUpdate());
    EXPECT_FALSE(States.CalculateFullPreview().IsRunning());

    RaiseCancelOnStart = false;
    // A fresh run without the cancel completes and changes file 0.
    Preview_.Update();
    RunUntilIdle();
    EXPECT_EQ(Finished, 1);
    EXPECT_TRUE(Item(0)->Changed());
}

TEST_F(Preview, AnInactivePreviewProcessesOnlyTheDisplayedFile)
{
    AddFiles({ "a", "b" });
    Actions.Replace("b", "2");
    Preview_.SetPreviewState(TPreviewStateType::pstInactive);
    Select(0);
    Preview_.Update();
    RunUntilIdle();
    // Item 1 ("b") stays unchanged while the preview is inactive.
    EXPECT_EQ(Finished, 0); // marked executed without a thread, which posts nothing
    EXPECT_FALSE(Item(1)->Changed());

    // In batch mode, turning the preview on plans the full preview by itself, with no Update.
    Preview_.SetPreviewState(TPreviewStateType::pstActive);
    RunUntilIdle();
    EXPECT_EQ(Finished, 1);
    EXPECT_TRUE(Item(1)->Changed());
}

// A job of file actions alone rewrites files too: the full preview computes
// every file, and each shows changed exactly when writing would change it.
TEST_F(Preview, FileActionsAloneShowEveryFileThatWritingChanges)
{
    struct Case {
        const char* Name;
        std::function<void(TActionList&)> AddActions;
        QList<QByteArray> Contents;
        // The expected changed flag for each file, in list order.
        QList<bool> Changed;
    };
    const Case cases[] = {
        { "encoding",
          [](TActionList& actions) { actions.Encoding(1200, false); },
          { "a\r\n", "b\r\n", "c" },
          { true, true, true } },
        { "line breaks",
          [](TActionList& actions) { actions.LineBreaks(TLineBreak::lbr10); },
          { "a\r\nb\r\n", "no break", "c\r\nd", "e\nf\n" },
          { true, false, true, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Actions and file list are cleared between cases; Finished is not, so each case compares
        // with its value before.
        Actions.Clear();
        Root.Clear();
        c.AddActions(Actions);
        AddFiles(c.Contents);
        Select(0);
        const int finishedBefore = Finished;
        Preview_.Update();
        RunUntilIdle();
        EXPECT_EQ(Finished, finishedBefore + 1);
        const QString files = QString::number(c.Contents.size());
        EXPECT_EQ(Preview_.GetProgress(), files + u" / "_s + files);

        // What writing does: the writer's processor over the same actions.
        const TProcessor writer(Actions, nullptr, false);
        ASSERT_EQ(Sources.List().size(), c.Contents.size());
        for (qsizetype i = 0; i < c.Contents.size(); ++i) {
            SCOPED_TRACE(i);
            const TProcessingOutcome written = writer.ProcessFile(Item(i)->FileInfo(), {});
            ASSERT_TRUE(written.IsComplete());
            EXPECT_EQ(written.Changed, c.Changed[i]);
            EXPECT_EQ(Item(i)->Changed(), written.Changed);
            // The change column's text for a checked item, "ja" or "nein", follows the changed
            // flag.
            EXPECT_EQ(TDiffInfo::GetChangeState(false, true, Item(i)->Changed()),
                      written.Changed ? u"ja"_s : u"nein"_s);
        }
    }
}

TEST_F(Preview, DisplayedFileDetails)
{
    QByteArray big;
    // 150000 lines, more than kPreviewMaxLines (100000).
    for (int i = 0; i < 150000; ++i)
        big += "l\n";
    AddFiles({ "a\r\nx\r\nc\r\n", big, "unchecked a\n" });
    // "a", "x", "c" becomes "a", "x", "y", "c": four lines, none changed, one inserted.
    Actions.Replace("x", "x\r\ny"); // only inserts a line
    Actions.Replace("l", "L");

    Select(0);
    Preview_.UpdateSelected();
    RunUntilIdle();
    EXPECT_TRUE(Item(0)->Changed());
    EXPECT_EQ(Item(0)->DiffInfo().ChangedLines(), 0);
    EXPECT_EQ(Item(0)->DiffInfo().NewLinesCount(), 4);
    // The window gets the texts ready to show: bytes, comparison, markers.
    std::shared_ptr<const TPreparedDisplay> prepared = Preview_.TakePreparedDisplay();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->Item, Item(0));
    EXPECT_TRUE(prepared->Original.IsMadeFrom(Item(0)->OriginalText()));
    EXPECT_TRUE(prepared->Edited.IsMadeFrom(Item(0)->PreviewText()));
    EXPECT_EQ(prepared->Edited.Utf8, "a\r\nx\r\ny\r\nc\r\n");
    ASSERT_TRUE(prepared->Diff);
    // The inserted line "y" is at index 2 of the edited text.
    EXPECT_EQ(prepared->Diff->Positions, std::vector<std::int32_t>{ 2 });
    EXPECT_EQ(prepared->Original.Markers, (TMarkerLines{ {}, { 1, 2 } }));
    EXPECT_EQ(prepared->Edited.Markers, (TMarkerLines{ { 2 }, { 1, 3 } }));
    // A second take finds nothing until the next run prepares a display.
    EXPECT_FALSE(Preview_.TakePreparedDisplay()) << "handed out once";

    Select(1);
    Preview_.UpdateSelected();
    RunUntilIdle();
    TDiffInfo diff = Item(1)->DiffInfo();
    EXPECT_EQ(diff.OriginalLinesCount(), 150000);
    // In detail, both texts are cut to 100000 lines, all of them changed by "l" to "L".
    EXPECT_EQ(diff.DisplayedOriginalLinesCount(), 100000);
    EXPECT_EQ(diff.DisplayedNewLinesCount(), 100000);
    EXPECT_EQ(diff.ChangedLines(), 100000);
    EXPECT_EQ(TLines::CountLines(Item(1)->PreviewText()), 100000);

    // The kept text ends with a break, so the editor counts one empty line more: 100000 breaks
    // give 100001 lines.
    EXPECT_EQ(Preview_.TakePreparedDisplay()->Edited.EditorLineCount, Item(1)->PreviewText().count(u'\n') + 1);

    // Changing the detail plans the displayed item again: the whole text, with no changed-line
    // count and no comparison.
    Preview_.SetPreviewDetail(TPreviewDetail::pdStandard);
    RunUntilIdle();
    diff = Item(1)->DiffInfo();
    EXPECT_EQ(diff.DisplayedNewLinesCount(), 150000);
    EXPECT_EQ(diff.ChangedLines(), 0);
    prepared = Preview_.TakePreparedDisplay();
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(prepared->Diff) << "the standard detail shows no markers";
    EXPECT_TRUE(prepared->Edited.IsMadeFrom(Item(1)->PreviewText()));

    Select(2);
    // An unchecked item is still read, but gets a fixed message in place of its edited text.
    Item(2)->SetChecked(false);
    Preview_.UpdateSelected();
    RunUntilIdle();
    EXPECT_EQ(Item(2)->OriginalText(), "unchecked a\n");
    EXPECT_EQ(Item(2)->PreviewText(), Tr("Für deaktivierte Dateien ist keine Vorschau verfügbar."));
    EXPECT_FALSE(Item(2)->Changed());
}

// Changing an action shows the same file again: it is not read again while
// it is unchanged, and its text is the one the window shows (which keeps its
// editor document).
TEST_F(Preview, TheShownFileIsNotReadAgainWhileItIsUnchanged)
{
    AddFiles({ "a b\n" });
    const QString path = Item(0)->FileInfo().FullPath();
    // A fixed write time, reset after each write, keeps the modification time equal.
    const QDateTime written(QDate(2024, 5, 6), QTime(7, 8, 9));
    const auto setWritten = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    };
    setWritten();
    Actions.Replace("a", "1");
    Select(0);
    Preview_.UpdateSelected();
    RunUntilIdle();
    ASSERT_EQ(Item(0)->PreviewText(), "1 b\n");
    const QString shown = Item(0)->OriginalText();
    // Stands in for the window, which reports the unedited text it shows.
    Preview_.SetShownOriginal(shown); // as the window does

    // Other bytes of the same size and write time: the state a writer checks is
    // the same, so the text read before stands.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write("x y\n"), 4);
    file.close();
    setWritten();
    Actions.Replace("b", "2");
    Preview_.UpdateSelected();
    RunUntilIdle();
    EXPECT_EQ(Item(0)->PreviewText(), "1 2\n");
    // Same data pointer: the stored original is the window's own string, not a copy.
    EXPECT_EQ(Item(0)->OriginalText().constData(), shown.constData()) << "the window's own text";
    const std::shared_ptr<const TPreparedDisplay> prepared = Preview_.TakePreparedDisplay();
    ASSERT_TRUE(prepared);
    EXPECT_TRUE(prepared->Original.IsMadeFrom(shown));
    // The window shows this text already, so only its lines are measured and no UTF-8 bytes are
    // made.
    EXPECT_TRUE(prepared->Original.Utf8.isEmpty()) << "shown already: no bytes";

    // Written anew: read anew.
    file.open(QIODevice::ReadWrite | QIODevice::Truncate);
    file.write("a b c\n");
    file.close();
    Preview_.UpdateSelected();
    RunUntilIdle();
    EXPECT_EQ(Item(0)->PreviewText(), "1 2 c\n");
}

TEST_F(Preview, FailedAndDebugRunsOfTheDisplayedFile)
{
    AddFiles({ "abc" });
    Select(0);
    TSerInfo* first = Actions.Replace("a", "1");
    Actions.Replace("b", "2");
    // With debug mode, the run stops at the first action: only "a" becomes "1".
    Selected = first;
    DebugMode = true;
    Preview_.UpdateSelected();
    RunUntilIdle();
    EXPECT_EQ(Item(0)->PreviewText(), "1bc");
    EXPECT_TRUE(Preview_.DisplayedInDebugMode());

    // An unreadable displayed file: an error text, no change, and the file among the unreadable
    // ones.
    QFile::remove(Item(0)->FileInfo().FullPath());
    Preview_.UpdateSelected();
    RunUntilIdle();
    EXPECT_FALSE(Preview_.DisplayedErrorText().isEmpty());
    EXPECT_FALSE(Item(0)->Changed());
    EXPECT_EQ(Conflicted.List(), QStringList{ Item(0)->FileInfo().FullPath() });
}

TEST_F(Preview, FreeText)
{
    Manager.SetUserDefinedMode(TProcessingMode::procFreeText);
    EXPECT_EQ(Manager.GetMode(), TProcessingMode::procFreeText);
    Manager.SourceInfo().SetOriginalText("a\r\nb\r\n");
    Actions.Replace("b", "B");
    // "a\r\nb\r\n" becomes "a\r\nnew\r\nB\r\n": "b" to "B" is the one changed line and "new" is
    // inserted.
    Actions.Replace("a", "a\r\nnew");
    Preview_.Update();
    RunUntilIdle();
    const TSourceInfo& item = Manager.SourceInfo();
    EXPECT_EQ(item.PreviewText(), "a\r\nnew\r\nB\r\n");
    EXPECT_EQ(item.DiffInfo().ChangedLines(), 1);
    EXPECT_EQ(item.DiffInfo().OriginalLinesCount(), 2);
    EXPECT_EQ(item.DiffInfo().NewLinesCount(), 3);
    // Only a full preview posts the finish message; the text preview does not.
    EXPECT_EQ(Finished, 0);
    const std::shared_ptr<const TPreparedDisplay> prepared = Preview_.TakePreparedDisplay();
    ASSERT_TRUE(prepared && prepared->Diff);
    EXPECT_EQ(prepared->Item, &item);
    EXPECT_EQ(prepared->Edited.Markers, (TMarkerLines{ { 1, 2 }, { 0, 3 } }));
}

TEST_F(Preview, ProcessingModeFollowsTheFileList)
{
    // With no files the manager starts in free-text mode; adding one switches it to batch.
    EXPECT_EQ(Manager.GetMode(), TProcessingMode::procFreeText);
    AddFiles({ "a" });
    EXPECT_EQ(Manager.GetMode(), TProcessingMode::procBatch);
    EXPECT_EQ(Manager.LastMode(), TProcessingMode::procBatch);
    Messenger.InformReceivers(MSG_SAVE_PREVIEW_STATE);
    EXPECT_EQ(Preview_.PreviewState(), TPreviewStateType::pstInactive);
    Messenger.InformReceivers(MSG_RESTORE_PREVIEW_STATE);
    EXPECT_EQ(Preview_.PreviewState(), TPreviewStateType::pstActive);
    // Restoring the active state in batch mode plans the full preview.
    EXPECT_TRUE(States.CalculateFullPreview().NeedsUpdate());
}

TEST_F(Preview, UsesTheProgramWideActionListAndDebugMode)
{
    TSettings::CreateInstance();
    TOpActionList& list = TOpActionList::CreateInstance();
    // An empty factory makes processors with TProcessor::CreateForCurrentList, from the
    // program-wide list and settings.
    Preview_.SetProcessorFactory({});
    TSerInfo* actions[2];
    for (int i = 0; i < 2; ++i) {
        actions[i] = list.InsertNewAction(O::otTextReplace);
        ASSERT_NE(actions[i], nullptr);
        auto* left = dynamic_cast<TTextOcsData*>(actions[i]->FrameLeft());
        auto* right = dynamic_cast<TTextOcsData*>(actions[i]->FrameRight());
        ASSERT_TRUE(left && right);
        left->FText = i == 0 ? "a" : "b";
        right->FText = QString::number(i + 1);
    }
    AddFiles({ "abc" });
    Select(0);
    Preview_.UpdateSelected();
    RunUntilIdle();
    EXPECT_EQ(Item(0)->PreviewText(), "12c");
    EXPECT_FALSE(Preview_.DisplayedInDebugMode());

    // Debug mode from the settings with the first action selected: the run stops after "a" to "1".
    TSettings::Instance()->FDebugMode = true;
    list.SelectAction(actions[0]);
    Preview_.UpdateSelected();
    RunUntilIdle();
    EXPECT_EQ(Item(0)->PreviewText(), "1bc");
    EXPECT_TRUE(Preview_.DisplayedInDebugMode());

    TOpActionList::FreeInstance();
    TSettings::FreeInstance();
}

} // namespace
} // namespace pyrax
