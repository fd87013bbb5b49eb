// The main window's counter of changed files follows the full preview: once
// every file is computed, it counts every file the file list marks changed.

#include "engine/operations/sertypes.h"
#include "kit/panels/label.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/writingprogram_test.h"

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

class ChangedCountTest : public testing::TWritingProgram {};

TEST_F(ChangedCountTest, TheFullPreviewCountsEveryChangedFile)
{
    QWidget* main = Program.MainWindow();
    ASSERT_TRUE(testing::ShowAndWait(main));
    AddFiles(
        { Dir.writeFile(u"a.txt"_s, "alt a"), Dir.writeFile(u"b.txt"_s, "alt b"), Dir.writeFile(u"c.txt"_s, "alt c") });
    ASSERT_EQ(TPreview::Instance()->PreviewState(), TPreviewStateType::pstActive)
        << "the header computes every file in advance";

    AddReplaceAction(u"alt"_s, u"neu"_s);
    TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
    ASSERT_TRUE(WaitFor([] { return Idle(); }));
    for (const TSourceInfo* item : TSources::Instance()->List())
        EXPECT_TRUE(item->Changed()) << item->FileInfo().FullPath().toStdString();

    // The counter takes the count when the scheduler hands out the update of
    // the description controls, a tick after the rest is done.
    auto* counter = FindChildByName<TCustomVYXLabel>(main, u"lblFileCount"_s);
    WaitFor([&] { return counter->Caption() == u"Geändert: 3/3 Dateien"_s; });
    EXPECT_EQ(counter->Caption(), u"Geändert: 3/3 Dateien"_s);
}

// A job of a line-break action alone rewrites the files whose breaks differ:
// those count as changed, the others not, and none is shown unchanged that
// writing would change.
TEST_F(ChangedCountTest, FileActionsAloneCountTheFilesWritingRewrites)
{
    QWidget* main = Program.MainWindow();
    ASSERT_TRUE(testing::ShowAndWait(main));
    AddFiles({ Dir.writeFile(u"a.txt"_s, "a\r\nb\r\n"), Dir.writeFile(u"b.txt"_s, "b\nc\n"),
               Dir.writeFile(u"c.txt"_s, "c\r\nd") });

    TSerInfo* action = TOpActionList::Instance()->InsertNewAction(TOperationType::otChangeLineBreaks);
    auto* data = dynamic_cast<TLineBreakData*>(action->FrameLeft());
    ASSERT_NE(data, nullptr);
    data->FLineBreak = TLineBreak::lbr10;
    if (IAmOpFrame* frame = TOpActionList::Instance()->OpFrameLeft())
        frame->Load(*data);
    TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
    ASSERT_TRUE(WaitFor([] { return Idle(); }));

    QStringList changed;
    for (const TSourceInfo* item : TSources::Instance()->List())
        if (item->Changed())
            changed << item->FileInfo().Name();
    EXPECT_EQ(changed, (QStringList{ u"a.txt"_s, u"c.txt"_s }));
    auto* counter = FindChildByName<TCustomVYXLabel>(main, u"lblFileCount"_s);
    WaitFor([&] { return counter->Caption() == u"Geändert: 2/3 Dateien"_s; });
    EXPECT_EQ(counter->Caption(), u"Geändert: 2/3 Dateien"_s);
}

} // namespace
} // namespace pyrax
