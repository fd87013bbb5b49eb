// The main window's own controls: the free-text switch on the "Dateien" tab,
// the counters, the splitter's limits, F1 and the hints.

#include "ui/mainwindow/mainwindow.h"

#include "engine/config/pathes.h"
#include "engine/processing/preview.h"
#include "engine/processing/processingmanager.h"
#include "kit/base/hints.h"
#include "kit/panels/label.h"
#include "testing/widgets.h"
#include "ui/mainwindow/statusbar.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"
#include "ui/shell/webaddresses.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

// Each test starts a real program run. Desktop and Dpi are declared before Program, so they are
// built first and destroyed last, around the run. DPI is pinned at 96 so that design pixels scale
// the same way on every machine.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program.Start();
        Main = FormAs<TFormMain>(TFormId::fiMain);
        // If the window never appears, SetUp stops here and the test body does not run.
        ASSERT_TRUE(testing::ShowAndWait(Main));
    }

    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    TProgramRun Program{ {} };
    TFormMain* Main = nullptr;
};

TEST_F(MainWindowTest, TheFilesTabSwitchesBetweenTheFileListAndTheFreeText)
{
    // The spy adds the bool result of the comparison, so every MSG_UPDATE_PREVIEW adds exactly
    // one.
    struct TSpy : IReceiveMessages {
        int Updates = 0;
        void OnMessage(const TMsgInfo& msg) override { Updates += msg.Msg == MSG_UPDATE_PREVIEW; }
    } spy;
    TMessenger::Instance().AddReceiver(&spy);
    auto* files = FindChildByName<QCheckBox>(Main, u"chkFilesTab"_s);
    auto* counters = FindChildByName<QWidget>(Main, u"pnlFileInfo"_s);
    EXPECT_TRUE(files->isChecked());
    EXPECT_FALSE(counters->isHidden());

    // One click unchecks the box. This must switch to free text, send exactly one preview update
    // and hide the counters.
    files->click();
    EXPECT_EQ(TProcessingManager::Instance()->UserDefinedMode(), TProcessingMode::procFreeText);
    EXPECT_EQ(spy.Updates, 1);
    EXPECT_TRUE(counters->isHidden()) << "no counters for the free text";
    files->click();
    EXPECT_EQ(TProcessingManager::Instance()->UserDefinedMode(), TProcessingMode::procBatch);
    EXPECT_FALSE(counters->isHidden());
    // The spy lives on the stack, so it has to leave the messenger before the scope ends.
    TMessenger::Instance().RemoveReceiver(&spy);
}

TEST_F(MainWindowTest, TheChangedCountIsKnownOnlyAfterTheFullPreview)
{
    auto* changed = FindChildByName<TCustomVYXLabel>(Main, u"lblFileCount"_s);
    auto* filtered = FindChildByName<TCustomVYXLabel>(Main, u"lblFilteredCount"_s);
    Main->UpdateFileCountLabels(false);
    // The backslashes stop the question marks being read as a trigraph; the caption holds three
    // question marks. With withChanged false, the changed count stays unknown.
    EXPECT_EQ(changed->Caption(), u"Geändert: ?\?\?/0 Dateien"_s);
    EXPECT_EQ(filtered->Caption(), u"Gefiltert: 0"_s);
    EXPECT_TRUE(filtered->isEnabled()) << "the counter opens the file filter window";
    Main->UpdateFileCountLabels(true);
    EXPECT_EQ(changed->Caption(), u"Geändert: 0/0 Dateien"_s);
    // Once the preview is inactive, withChanged true still leaves the count unknown.
    TPreview::Instance()->SetPreviewState(TPreviewStateType::pstInactive);
    Main->UpdateFileCountLabels(true);
    EXPECT_EQ(changed->Caption(), u"Geändert: ?\?\?/0 Dateien"_s) << "nothing is computed in advance";
}

TEST_F(MainWindowTest, TheLowerAreaStaysWithinItsLimits)
{
    EXPECT_EQ(TFormMain::MinLowerAreaHeight(), 326);          // 390 design pixels at 96 DPI
    EXPECT_EQ(TFormMain::MaxLowerAreaHeight(800), 800 - 167); // less 200 design pixels
    auto* splitter = FindChildByName<QSplitter>(Main, u"Splitter1"_s);
    auto* lower = FindChildByName<QTabWidget>(Main, u"pcBottomArea"_s);
    Main->resize(1200, 800);
    // The wait lets the resize and the layout run before the splitter is driven.
    QTest::qWait(20);
    // These sizes try to give the lower area nearly all the height; the limit must cap it at
    // MaxLowerAreaHeight of the window's height.
    splitter->setSizes({ 10, 5000 });
    QTest::qWait(20);
    EXPECT_LE(lower->height(), TFormMain::MaxLowerAreaHeight(Main->height()));
    splitter->setSizes({ 5000, 10 });
    QTest::qWait(20);
    EXPECT_GE(lower->height(), TFormMain::MinLowerAreaHeight());
}

// Two runs in a row share the settings file. Removing the file before and after keeps earlier
// stored heights out and leaves nothing behind.
TEST(MainWindowLowerArea, TheHeightSetByTheUserComesBackAtTheNextStart)
{
    testing::TFakeDesktop desktop;
    testing::TPinnedDpi dpi{ 96 };
    QFile::remove(GetPathes().OfFile.Settings);
    const auto lowerArea = [](TFormMain* main) { return FindChildByName<QTabWidget>(main, u"pcBottomArea"_s); };
    {
        TProgramRun program{ {} };
        program.Start();
        TFormMain* main = FormAs<TFormMain>(TFormId::fiMain);
        ASSERT_TRUE(testing::ShowAndWait(main));
        // The user drags the splitter: the lower area becomes 400 pixels high.
        auto* splitter = FindChildByName<QSplitter>(main, u"Splitter1"_s);
        // The upper pane gets the total minus 400; a total of 700, for example, gives sizes {300,
        // 400}.
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        splitter->setSizes({ total - 400, 400 });
        QTest::qWait(20);
        ASSERT_EQ(lowerArea(main)->height(), 400);
        // Closing is what stores the height for the second run.
        main->close();
    }
    {
        TProgramRun program{ {} };
        program.Start();
        TFormMain* main = FormAs<TFormMain>(TFormId::fiMain);
        ASSERT_TRUE(testing::ShowAndWait(main));
        // The stored height is applied only after the splitter is laid out, not at show time, so
        // the test polls for up to two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lowerArea(main)->height() == 400; }, 2000))
            << "the lower area is " << lowerArea(main)->height() << " pixels high";
    }
    QFile::remove(GetPathes().OfFile.Settings);
}

TEST_F(MainWindowTest, F1OpensTheOnlineHelpAndHintsGoToTheStatusBar)
{
    // The fake desktop records opened URLs instead of opening them, so exactly one German help
    // address is expected.
    QTest::keyClick(Main, Qt::Key_F1);
    EXPECT_EQ(Desktop.Ui->OpenedUrls, QStringList({ HelpAddress(TLanguageType::lngDe) }));

    auto* bar = FormAs<TFormStatusBar>(TFormId::fiStatusBar);
    ASSERT_NE(bar, nullptr);
    Main->ShowHintOf(u"btnRestore"_s);
    EXPECT_EQ(bar->HintText(), u"Dialog zur Wiederherstellung des vorherigen Dateiinhalts öffnen"_s);
    // A control without a hint clears the status bar text.
    Main->ShowHintOf(u"pnlPreview"_s);
    EXPECT_TRUE(bar->HintText().isEmpty());

    // The mouse over a control of the header: the hook names it.
    ASSERT_NE(TVyxHints::Instance(), nullptr);
    EXPECT_TRUE(TVyxHints::Instance()->IsRunning());
    // Emitting the hook's signal stands for the mouse entering that header control.
    emit TVyxHints::Instance()->Hint(u"chkBatchPreview"_s);
    EXPECT_EQ(bar->HintText(), u"Änderungen in allen Dateien im Voraus berechnen"_s);
}

} // namespace
} // namespace pyrax
