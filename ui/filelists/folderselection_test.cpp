// The folder selection window: ticking folders, saving and loading the ticks
// as a folder selection list, and booking them into the file list.

#include "ui/filelists/folderselection.h"

#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/sources/sources.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/filelists/foldercheckmodel.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtCore/QDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// The fixture makes a temporary folder with the top-level folders "a", "b" and ".hidden", starts
// the program, fetches the registered window, roots it at the temporary folder, shows it, and
// waits until the tree has read the three folders.
class FolderSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir.writeFile(u"a/one.txt"_s, "1");
        Dir.writeFile(u"a/sub/two.txt"_s, "2");
        Dir.writeFile(u"b/three.txt"_s, "3");
        Dir.writeFile(u".hidden/four.txt"_s, "4");
        Program.Start();
        Window = FormAs<TFormFolderSelection>(TFormId::fiFolderSelection);
        ASSERT_NE(Window, nullptr);
        Window->Prepare(Dir.path());
        ASSERT_TRUE(testing::ShowAndWait(Window));
        // The file system model reads folders in the background, so row checks must wait for the
        // read to finish.
        ASSERT_TRUE(WaitForChildren(Dir.path(), 3));
    }

    // Waits until the tree lists `count` folders in `folder`.
    bool WaitForChildren(const QString& folder, int count)
    {
        TFolderCheckModel* model = Window->Model();
        const QModelIndex parent = model->index(folder);
        // Starts the read if the model has not begun it. qWaitFor then polls rowCount for up to 10
        // seconds.
        if (model->canFetchMore(parent))
            model->fetchMore(parent);
        return QTest::qWaitFor([&] { return model->rowCount(parent) == count; }, 10000);
    }
    // Ticks or unticks `folder` as a user does: select its row, press Space.
    void PressSpaceOn(const QString& folder)
    {
        QTreeView* tree = Window->Tree();
        const QModelIndex at = Window->Model()->index(folder);
        // A failing ASSERT only leaves this helper, and gtest then marks the test failed.
        ASSERT_TRUE(at.isValid()) << folder.toStdString();
        tree->setCurrentIndex(at);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Space);
    }
    Qt::CheckState Box(const QString& folder) const
    {
        return Window->Model()->index(folder).data(Qt::CheckStateRole).value<Qt::CheckState>();
    }
    // The absolute path of `relative` inside the temporary folder.
    QString P(const QString& relative) const { return Dir.filePath(relative); }

    // The fake desktop answers the file dialogs and records the dialogs asked and the messages
    // shown. The DPI is pinned at 96, so scaled sizes equal design sizes.
    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    testing::TTempDir Dir;
    TProgramRun Program{ {} };
    TFormFolderSelection* Window = nullptr;
};

TEST_F(FolderSelectionTest, TickedFoldersSaveAndLoadAsAList)
{
    // Hidden folders are in the tree like any other.
    TFolderCheckModel* model = Window->Model();
    const QModelIndex root = model->index(Dir.path());
    QStringList shown;
    for (int row = 0; row < model->rowCount(root); ++row)
        shown << model->index(row, 0, root).data().toString();
    shown.sort();
    EXPECT_EQ(shown, QStringList({ u".hidden"_s, u"a"_s, u"b"_s }));

    // "a" must be read and expanded so that "a/sub" has an index for PressSpaceOn.
    ASSERT_TRUE(WaitForChildren(P(u"a"_s), 1));
    Window->Tree()->expand(model->index(P(u"a"_s)));
    PressSpaceOn(P(u"b"_s));
    EXPECT_EQ(Box(P(u"b"_s)), Qt::Checked);
    PressSpaceOn(P(u"b"_s));
    EXPECT_EQ(Box(P(u"b"_s)), Qt::Unchecked) << "a second press unticks";
    PressSpaceOn(P(u"a/sub"_s));
    PressSpaceOn(P(u"b"_s));
    EXPECT_EQ(Box(P(u"a/sub"_s)), Qt::Checked);
    EXPECT_EQ(Box(P(u"b"_s)), Qt::Checked);
    EXPECT_EQ(Box(P(u"a"_s)), Qt::PartiallyChecked) << "a ticked folder inside shows on its parent";
    EXPECT_EQ(model->SelectionList(), QStringList({ P(u"a/sub/*"_s), P(u"b/*"_s) }));

    Desktop.Ui->SaveFile = P(u"lists/chosen.fsl"_s);
    QDir().mkpath(P(u"lists"_s));
    Window->SaveSelection();
    // Each entry is written as UTF-8 and ends in CR LF.
    EXPECT_EQ(Dir.readFile(u"lists/chosen.fsl"_s), (P(u"a/sub/*"_s) + u"\r\n"_s + P(u"b/*"_s) + u"\r\n"_s).toUtf8());

    // A new opening starts empty; saving nothing asks for no file.
    Window->Prepare(Dir.path());
    EXPECT_TRUE(model->SelectionList().isEmpty());
    EXPECT_EQ(Box(P(u"b"_s)), Qt::Unchecked);
    // Asked is cleared so the next check sees only dialogs that SaveSelection opens.
    Desktop.Ui->Asked.clear();
    Window->SaveSelection();
    EXPECT_TRUE(Desktop.Ui->Asked.isEmpty());

    Desktop.Ui->OpenFiles = { P(u"lists/chosen.fsl"_s) };
    Window->LoadSelection();
    EXPECT_EQ(Box(P(u"a/sub"_s)), Qt::Checked);
    EXPECT_EQ(Box(P(u"b"_s)), Qt::Checked);
    EXPECT_EQ(Box(P(u"a"_s)), Qt::PartiallyChecked);

    // A list that cannot be read is reported and the ticks stay.
    Desktop.Ui->OpenFiles = { P(u"lists/missing.fsl"_s) };
    Window->LoadSelection();
    // The unreadable list produces exactly one message.
    EXPECT_EQ(Desktop.Answerer->Messages.size(), 1);
    EXPECT_EQ(model->SelectionList(), QStringList({ P(u"a/sub/*"_s), P(u"b/*"_s) }));
}

TEST_F(FolderSelectionTest, WithoutSubFoldersATickedFolderAddsItsOwnFiles)
{
    PressSpaceOn(P(u"a"_s));
    ASSERT_EQ(Box(P(u"a"_s)), Qt::Checked);
    auto* subFolders = testing::FindChildByName<QCheckBox>(Window, u"chkSubFolders"_s);
    // With sub-folders off, only the ticked folder's own files are added.
    subFolders->setChecked(false);
    Window->Confirm();
    EXPECT_FALSE(TSettings::Instance()->FIncludeSubFolders);
    EXPECT_FALSE(Window->isVisible());

    const auto paths = [] {
        QStringList list;
        for (const TSourceInfo* item : TSources::Instance()->List())
            list << item->FileInfo().FullPath();
        return list;
    };
    // The adding runs on a thread: the test waits for the first source, then waits 100 ms so that
    // any further files would have arrived before the exact check. That check shows
    // "a/sub/two.txt" was left out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paths().isEmpty(); }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(paths(), QStringList({ P(u"a/one.txt"_s) }));
}

TEST_F(FolderSelectionTest, AHiddenFolderCanBeTickedAndAdded)
{
    // ".hidden" is listed by the tree because the model's filter includes QDir::Hidden.
    PressSpaceOn(P(u".hidden"_s));
    ASSERT_EQ(Box(P(u".hidden"_s)), Qt::Checked);
    EXPECT_EQ(Window->Model()->SelectionList(), QStringList({ P(u".hidden/*"_s) }));
    Window->Confirm();

    ASSERT_TRUE(QTest::qWaitFor([] { return !TSources::Instance()->List().empty(); }, 10000));
    QTest::qWait(100);
    ASSERT_EQ(TSources::Instance()->List().size(), 1);
    EXPECT_EQ(TSources::Instance()->List().front()->FileInfo().FullPath(), P(u".hidden/four.txt"_s));
}

} // namespace
} // namespace pyrax
