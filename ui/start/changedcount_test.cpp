// The main window's counter of changed files follows the full preview: once
// every file is computed, it counts every file the file list marks changed.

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

} // namespace
} // namespace pyrax
