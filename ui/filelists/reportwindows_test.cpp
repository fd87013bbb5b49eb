// The windows that report rejected and unreadable files: they open by
// themselves, show the engine's list of that occasion only, and empty it.

#include "engine/config/parammanager.h"
#include "engine/config/settings.h"
#include "engine/events/messages.h"
#include "engine/sources/fileinfo.h"
#include "engine/sources/fileparameters.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/filelists/exceptioninfo.h"
#include "ui/filelists/invalidfiles.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtCore/QAbstractItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

class ReportWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFileInfoReader::Instance().ClearList();
        Program.Start();
        Desktop.Ui->OnExec = [this](QDialog& dialog) {
            if (auto* invalid = qobject_cast<TFormInvalidFiles*>(&dialog))
                Shown << invalid->RowCount();
            if (auto* info = qobject_cast<TFormExceptionInfo*>(&dialog)) {
                Shown << info->RowCount();
                auto* list = testing::FindChildByName<QTreeView>(info, u"lvInfo"_s);
                FirstRow = { list->model()->index(0, 0).data().toString(),
                             list->model()->index(0, 1).data().toString() };
            }
        };
    }
    void TearDown() override { TParamManager::Instance().SetCmdMode(false); }

    // A failure of the file information reader for a file that does not exist.
    void FailToRead(const QString& path)
    {
        TFileInfo info;
        EXPECT_FALSE(TFileInfoReader::Instance().ReadBasicFileInfo(path, info));
    }

    void FinishAdding()
    {
        TMessenger::Instance().InformReceiversUsingPost(MSG_ADDING_FILES_FINISHED);
        QTest::qWait(20);
    }

    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    testing::TTempDir Dir;
    TProgramRun Program{ {} };
    QList<int> Shown;
    QStringList FirstRow;
};

TEST_F(ReportWindowsTest, RejectedFilesAreShownOnceAndTheWindowEmptiesOnClosing)
{
    auto* window = FormAs<TFormInvalidFiles>(TFormId::fiInvalidFiles);
    ASSERT_NE(window, nullptr);
    TMessenger::Instance().InformReceivers(MSG_SHOW_INVALID_FILES);
    EXPECT_TRUE(Shown.isEmpty()) << "nothing to report";

    TInvalidFiles::Instance()->Add(u"/data/b.bin"_s);
    TInvalidFiles::Instance()->Add(u"/data/a.bin"_s);
    TMessenger::Instance().InformReceivers(MSG_SHOW_INVALID_FILES);
    EXPECT_EQ(Shown, QList<int>({ 2 }));
    EXPECT_EQ(window->RowCount(), 0);
    EXPECT_EQ(Desktop.Ui->ExecutedDialogs, QStringList({ u"FormInvalidFiles"_s }));

    TParamManager::Instance().SetCmdMode(true);
    TMessenger::Instance().InformReceivers(MSG_SHOW_INVALID_FILES);
    EXPECT_EQ(Shown.size(), 1) << "never in a command-line run";
}

TEST_F(ReportWindowsTest, ReadFailuresOfEachAddingRunAreShownOnce)
{
    FinishAdding();
    EXPECT_TRUE(Shown.isEmpty()) << "an adding run without failures shows nothing";

    FailToRead(Dir.filePath(u"gone.txt"_s));
    FailToRead(Dir.filePath(u"away.txt"_s));
    FinishAdding();
    EXPECT_EQ(Shown, QList<int>({ 2 }));
    EXPECT_EQ(FirstRow.value(0), Dir.filePath(u"gone.txt"_s));
    EXPECT_FALSE(FirstRow.value(1).isEmpty());
    EXPECT_TRUE(TFileInfoReader::Instance().List().isEmpty());

    FailToRead(Dir.filePath(u"third.txt"_s));
    FinishAdding();
    EXPECT_EQ(Shown, QList<int>({ 2, 1 })) << "the second run shows its own failures only";
    EXPECT_EQ(FirstRow.value(0), Dir.filePath(u"third.txt"_s));
}

TEST_F(ReportWindowsTest, TheReadFailuresWindowKeepsItsSizeAndColumns)
{
    auto* window = FormAs<TFormExceptionInfo>(TFormId::fiExceptionInfo);
    ASSERT_NE(window, nullptr);
    auto* list = testing::FindChildByName<QTreeView>(window, u"lvInfo"_s);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), u"Pfad"_s);
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), u"Fehlermeldung"_s);
    window->resize(700, 380);
    list->header()->resizeSection(0, 333);
    TSettings settings;
    window->StoreSettings(settings);
    EXPECT_EQ(settings.WindowSize(TSizedWindow::swExceptionInfo).Width, 700);
    EXPECT_EQ(settings.WindowSize(TSizedWindow::swExceptionInfo).Height, 380);
    EXPECT_EQ(settings.ColumnWidths(TStoredListView::slvExceptionInfo).value(0), 333);

    TSettings::Instance()->WindowSize(TSizedWindow::swExceptionInfo).Width = 640;
    TSettings::Instance()->WindowSize(TSizedWindow::swExceptionInfo).Height = 400;
    TSettings::Instance()->ColumnWidths(TStoredListView::slvExceptionInfo)[1] = 222;
    window->OnMessage({ MSG_SETTINGS_LOADED, {} });
    EXPECT_EQ(window->size(), QSize(640, 400));
    EXPECT_EQ(list->header()->sectionSize(1), 222);
}

} // namespace
} // namespace pyrax
