// The batch script wizard: its pages and buttons, the profile tree, the
// preview's temporary file and saving the script.

#include "ui/options/batchgenerator.h"

#include "engine/actions/profileio.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "kit/base/textcontrast.h"
#include "kit/buttons/button.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// The fixture starts the program run and fetches the wizard through its form id. It creates an
// empty profile in the first category and one in a temporary shared folder, and points the shared
// profile path there. Prepare comes last, so the tree is read with both files present.
class BatchGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program.Start();
        Wizard = FormAs<TFormBatchGenerator>(TFormId::fiBatchGenerator);
        ASSERT_NE(Wizard, nullptr);
        // value(0) answers an empty string when there is no category, and the next assertion turns
        // that into a setup failure.
        const QString category = GetCategories().value(0);
        ASSERT_FALSE(category.isEmpty());
        // The apostrophe in the profile name makes the script's quoting visible in the test that
        // checks the script text.
        Profile = GetProfileFileName(category, u"Tom's Tabs"_s);
        QFile file(Profile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        Shared.writeFile(u"Shared.PyxProfile"_s, "");
        // This must be set before Prepare, because the profile tree only gets a shared node when
        // this folder exists.
        TOptions::Instance()->FSecondaryProfilePath = Shared.path();
        Wizard->Prepare();
    }
    // Finds a button by its object name. The callers use the result without checking it for null.
    TVYXButton* Button(const char16_t* name) const
    {
        return testing::FindChildByName<TVYXButton>(Wizard, QString::fromUtf16(name));
    }
    bool Enabled(const char16_t* name) const { return Button(name)->isEnabled(); }

    // Members are built in declaration order and destroyed in reverse, so the fake desktop and the
    // pinned DPI outlive the program run.
    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    testing::TTempDir Shared;
    testing::TTempDir Out;
    TProgramRun Program{ {} };
    TFormBatchGenerator* Wizard = nullptr;
    QString Profile;
};

TEST_F(BatchGeneratorTest, PagesButtonsAndTheProfileTree)
{
    EXPECT_EQ(Wizard->Page(), 0);
    EXPECT_FALSE(Enabled(u"btnNext"));
    EXPECT_FALSE(Enabled(u"btnPrev"));
    // Lines of blanks only are no source, so Next stays disabled.
    Wizard->SetSources({ u"  "_s, u""_s });
    EXPECT_FALSE(Enabled(u"btnNext")) << "blanks are no source";
    Wizard->SetSources({ u"/data/my files/"_s, u"/data/a.txt"_s });
    EXPECT_TRUE(Enabled(u"btnNext"));
    Wizard->GoNext();
    EXPECT_EQ(Wizard->Page(), 1);
    EXPECT_TRUE(Enabled(u"btnPrev"));

    auto* tree = testing::FindChildByName<QTreeWidget>(Wizard, u"tvProfiles"_s);
    // This expects at least one category plus the shared folder node, which is the last top-level
    // node.
    ASSERT_GE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* shared = tree->topLevelItem(tree->topLevelItemCount() - 1);
    EXPECT_EQ(shared->text(0), u"[Gemeinsame Profile]"_s);
    ASSERT_EQ(shared->childCount(), 1);
    EXPECT_EQ(shared->child(0)->text(0), u"Shared"_s);

    // A category node chosen: nothing to save.
    tree->setCurrentItem(tree->topLevelItem(0));
    // With a category node current, SelectedProfile is empty, which disables both Next and
    // Preview.
    EXPECT_TRUE(Wizard->SelectedProfile().isEmpty());
    EXPECT_FALSE(Enabled(u"btnNext"));
    EXPECT_FALSE(Enabled(u"btnPreview"));
    ASSERT_TRUE(Wizard->SelectProfile(Profile));
    EXPECT_TRUE(Enabled(u"btnNext"));
    EXPECT_TRUE(Enabled(u"btnPreview"));
    EXPECT_TRUE(Wizard->ScriptText().contains(u"-excludesubfolders"_s));
    // Inside the quoted profile path the apostrophe appears as '\'' and the path ends with the
    // closing quote.
    EXPECT_TRUE(Wizard->ScriptText().contains(u"/Tom'\\''s Tabs.PyxProfile'"_s));
    testing::FindChildByName<QCheckBox>(Wizard, u"chkSubFolders"_s)->setChecked(true);
    // Checking sub-folders removes the switch from the script text at once.
    EXPECT_FALSE(Wizard->ScriptText().contains(u"-excludesubfolders"_s));

    Wizard->GoBack();
    EXPECT_EQ(Wizard->Page(), 0);

    // Without a shared profile folder there is no node for it.
    TOptions::Instance()->FSecondaryProfilePath = Out.filePath(u"missing"_s);
    // The fake desktop only records the modal run by form name. Prepare is then called directly to
    // reread the tree with the missing shared folder.
    ShowBatchGenerator();
    EXPECT_EQ(Desktop.Ui->ExecutedDialogs, QStringList({ u"FormBatchGenerator"_s }));
    Wizard->Prepare();
    EXPECT_EQ(Wizard->Page(), 0);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        EXPECT_NE(tree->topLevelItem(i)->text(0), u"[Gemeinsame Profile]"_s);
}

TEST_F(BatchGeneratorTest, TheProfileTreeIsWhitePaperBesideItsNodesUnderADarkScheme)
{
    // The light palette is kept so it can be restored at the end for later tests.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(DarkSchemePalette());
    Wizard->SetSources({ u"/data/a.txt"_s });
    Wizard->GoNext();
    // The tree must be shown and painted before its viewport can be grabbed.
    ASSERT_TRUE(testing::ShowAndWait(Wizard));
    auto* tree = testing::FindChildByName<QTreeWidget>(Wizard, u"tvProfiles"_s);
    QTreeWidgetItem* category = tree->topLevelItem(0);
    ASSERT_GE(category->childCount(), 1);
    const QImage image = testing::GrabImage(tree->viewport());
    // Nodes other than the chosen one, which is all highlight.
    ASSERT_EQ(tree->currentItem(), category);
    // This checks one child of the first category and the shared node. Each is sampled two pixels
    // left of its cell and one below its top, where the indentation and branch mark are drawn.
    for (QTreeWidgetItem* node : { category->child(0), tree->topLevelItem(tree->topLevelItemCount() - 1) }) {
        const QRect cell = tree->visualItemRect(node);
        // Left of the node's own cell: its indentation and branch mark.
        EXPECT_EQ(testing::PixelAt(image, cell.left() - 2, cell.top() + 1), QColor(Qt::white))
            << node->text(0).toStdString();
    }
    QApplication::setPalette(light);
}

TEST_F(BatchGeneratorTest, ChooseFoldersAddsOneLinePerChosenFolder)
{
    Wizard->SetSources({ u"/data/a.txt"_s });
    // The fake folder dialog answers both paths in one go, as a multiple selection.
    Desktop.Ui->ExistingFolders = { Out.filePath(u"one"_s), Out.filePath(u"two words"_s) };
    auto* choose = Button(u"btnChooseFolder");
    QTest::mouseClick(choose, Qt::LeftButton, {}, choose->rect().center());
    // Asked records each question put to the fake UI, so one entry means a single dialog was used.
    ASSERT_EQ(Desktop.Ui->Asked.size(), 1);
    EXPECT_TRUE(Desktop.Ui->Asked.front().startsWith(u"folders: "_s)) << "one dialog for several folders";
    auto* sources = testing::FindChildByName<QPlainTextEdit>(Wizard, u"mmoSource"_s);
    // Chosen folders are appended after the existing line, one per line, in the order the dialog
    // gave them.
    EXPECT_EQ(sources->toPlainText().split(u'\n'),
              QStringList({ u"/data/a.txt"_s, Out.filePath(u"one"_s), Out.filePath(u"two words"_s) }));

    // Cancelling the dialog adds nothing.
    Desktop.Ui->ExistingFolders.clear();
    // With ExistingFolders empty the fake dialog acts as cancelled, so the three lines stay.
    QTest::mouseClick(choose, Qt::LeftButton, {}, choose->rect().center());
    EXPECT_EQ(sources->toPlainText().split(u'\n').size(), 3);
}

TEST_F(BatchGeneratorTest, ThePreviewFileIsPrivateAndGoesWhenTheWindowCloses)
{
    // The "$(x)" in the source shows that the preview file holds the script text untouched.
    Wizard->SetSources({ u"/data/$(x)"_s });
    Wizard->GoNext();
    ASSERT_TRUE(Wizard->SelectProfile(Profile));
    ASSERT_TRUE(Wizard->PreviewScript());
    const QStringList files = Wizard->PreviewFiles();
    ASSERT_EQ(files.size(), 1);
    const QString preview = files.first();
    QFile file(preview);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), Wizard->ScriptText());
    file.close();
    // Group and others may not read the preview, and the owner may not execute it.
    EXPECT_EQ(QFileInfo(preview).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner), 0);
    // The editor launch is recorded either as a default-program open or as a started program whose
    // first entry is the program itself. Either way the preview must be the only file opened.
    const QStringList opened =
        Desktop.Ui->OpenedWithDefaultProgram
        + (Desktop.Ui->StartedPrograms.isEmpty() ? QStringList() : Desktop.Ui->StartedPrograms.first().mid(1));
    EXPECT_EQ(opened, QStringList({ preview }));
    // reject runs done, which removes the preview's temporary files.
    Wizard->reject();
    EXPECT_FALSE(QFileInfo::exists(preview));
}

TEST_F(BatchGeneratorTest, SavingWritesAnExecutableScriptOrReportsWhy)
{
    Wizard->SetSources({ u"/data/a.txt"_s });
    Wizard->GoNext();
    ASSERT_TRUE(Wizard->SelectProfile(Profile));

    // The parent folder does not exist, so the write fails. One message is shown and the dialog is
    // not accepted.
    Desktop.Ui->SaveFile = Out.filePath(u"missing/run.sh"_s);
    EXPECT_FALSE(Wizard->SaveScript());
    EXPECT_EQ(Desktop.Answerer->Messages.size(), 1);
    EXPECT_EQ(Wizard->result(), QDialog::Rejected);

    Desktop.Ui->SaveFile = Out.filePath(u"run.sh"_s);
    // A successful save accepts the dialog.
    EXPECT_TRUE(Wizard->SaveScript());
    EXPECT_EQ(Wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(Out.filePath(u"run.sh"_s)).isExecutable());
    const QString script = QString::fromUtf8(Out.readFile(u"run.sh"_s));
    // The script starts with the shebang line and then the quoted program command.
    EXPECT_TRUE(script.startsWith(u"#!/bin/sh\n'"_s + GetProgramCommand() + u'\''));
    EXPECT_TRUE(script.contains(u"'/data/a.txt'"_s));
}

} // namespace
} // namespace pyrax
