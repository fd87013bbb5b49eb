// The program's whole job in the window, driven as a user would: files
// dropped on the main window, a replace action chosen in the add menu and its
// terms typed into its frames, the preview of the selected file,
// "Speichern..." through the tasks window with a zip backup, and
// "Wiederherstellen..." bringing the originals back.

#include "engine/output/backup.h"
#include "engine/processing/processingmanager.h"
#include "kit/buttons/button.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/pmmenu.h"
#include "kit/edits/memo.h"
#include "testing/ziparchive.h"
#include "ui/actions/actionlistwindow.h"
#include "ui/actions/actionsettingswindow.h"
#include "ui/frames/frametable.h"
#include "ui/frames/textocs.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/writingprogram_test.h"
#include "ui/writing/restore.h"
#include "ui/writing/tasks.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;
using TBytes = QMap<QString, QByteArray>; // full path -> bytes

// The entries of a zip archive by the full path their comment names; each
// stored as it is and read whole.
TBytes ArchiveEntries(const QString& archive)
{
    TBytes entries;
    int error = 0;
    const std::vector<testing::TArchiveEntry> read = testing::ReadArchive(archive, &error);
    if (error != 0) {
        ADD_FAILURE() << "cannot open " << archive.toStdString();
        return entries;
    }
    for (const testing::TArchiveEntry& entry : read) {
        EXPECT_EQ(entry.Method, testing::kZipStored);
        EXPECT_TRUE(entry.Complete) << entry.Name.toStdString();
        entries.insert(testing::CommentPath(entry), entry.Bytes);
    }
    return entries;
}

class WorkflowTest : public testing::TWritingProgram {
protected:
    void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center()); }

    // Drops `paths` on the main window as a file manager does.
    static void Drop(QWidget* target, const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPointF at = QRectF(target->rect()).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    // Clicks the entry `id` of the menu that `button` opens, on its own menu
    // or in the submenu that holds it (the submenu opened by a click first).
    void ChooseFromMenu(TVYXDropDownButton* button, int id)
    {
        Click(button);
        ASSERT_TRUE(WaitFor([&] { return button->MenuVisible(); }));
        QMenu* menu = button->PopupMenu();
        QAction* entry = FindPmAction(*menu, id);
        ASSERT_NE(entry, nullptr) << button->objectName().toStdString() << " has no entry " << id;
        QMenu* holder = menu;
        for (QAction* action : menu->actions()) {
            QMenu* sub = action->menu();
            if (!sub || !sub->actions().contains(entry))
                continue;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            ASSERT_TRUE(WaitFor([sub] { return sub->isVisible(); }));
            holder = sub;
        }
        QTest::mouseClick(holder, Qt::LeftButton, {}, holder->actionGeometry(entry).center());
        ASSERT_TRUE(WaitFor([&] { return !button->MenuVisible(); }));
    }

    // Types `text` into the empty term memo of a search-text frame.
    static void TypeTerm(TFrameTextOcs* frame, const QString& text)
    {
        auto* memo = FindChildByName<TSynEditMemo>(frame, u"edtSearchPhrase"_s);
        ASSERT_NE(memo, nullptr);
        memo->setFocus();
        QTest::keyClicks(memo, text);
    }
};

TEST_F(WorkflowTest, DropEditPreviewWriteWithBackupAndRestore)
{
    QWidget* main = Program.MainWindow();
    ASSERT_TRUE(testing::ShowAndWait(main));
    // Without files the window edits free text.
    ASSERT_EQ(TProcessingManager::Instance()->GetMode(), TProcessingMode::procFreeText);

    // A folder of small files: CR LF, LF without a final break, a Windows-1252
    // file and one without the term.
    const TBytes originals = {
        { Dir.writeFile(u"work/a.txt"_s, "Hallo alte Welt\r\nalt\r\n"), "Hallo alte Welt\r\nalt\r\n" },
        { Dir.writeFile(u"work/sub/b.txt"_s, "alt\nund alt"), "alt\nund alt" },
        { Dir.writeFile(u"work/sub/c.txt"_s, "Gr\xFC\xDF alt"), "Gr\xFC\xDF alt" },
        { Dir.writeFile(u"work/d.txt"_s, "nichts"), "nichts" },
    };
    Drop(main, { Dir.filePath(u"work"_s) });
    ASSERT_TRUE(WaitFor([] { return TSources::Instance()->List().size() == 4 && Idle(); }));
    ASSERT_EQ(TProcessingManager::Instance()->GetMode(), TProcessingMode::procBatch);

    // The replace action: chosen in the add menu of the action list on the
    // actions page, its terms typed into the frames beside it, every
    // occurrence chosen.
    auto* pages = FindChildByName<QTabWidget>(main, u"pcBottomArea"_s);
    const int actionsPage = pages->indexOf(FindChildByName<QWidget>(main, u"tbsActions"_s));
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(actionsPage).center());
    ASSERT_EQ(pages->currentIndex(), actionsPage);
    auto* actionList = FormAs<TFormActionList>(TFormId::fiActionList);
    ChooseFromMenu(FindChildByName<TVYXDropDownButton>(actionList, u"dbtnAddAction"_s),
                   static_cast<int>(TOperationType::otTextReplace));
    const TOpActionList& actions = *TOpActionList::Instance();
    ASSERT_EQ(actions.Actions().size(), 1u);
    ASSERT_NE(actions.SelInfo(), nullptr);
    ASSERT_EQ(actions.SelInfo()->OpType(), TOperationType::otTextReplace);

    auto* settings = FormAs<TFormActionSettings>(TFormId::fiActionSettings);
    auto* search =
        FindChildByName<TFrameTextOcs>(settings->Left().FrameHost, GetFrameName(TOperationPartType::optReplaceText));
    auto* replacement = FindChildByName<TFrameTextOcs>(settings->Right().FrameHost,
                                                       GetFrameName(TOperationPartType::optReplaceTextWithText));
    ASSERT_TRUE(search && replacement);
    ASSERT_TRUE(search->isVisible() && replacement->isVisible());
    TypeTerm(search, u"alt"_s);
    QTest::mouseClick(FindChildByName<QWidget>(search, u"chkCase"_s), Qt::LeftButton);
    ChooseFromMenu(FindChildByName<TVYXDropDownButton>(search, u"dbtnMainType"_s),
                   static_cast<int>(TOccurrenceType::octAll));
    TypeTerm(replacement, u"neu"_s);

    // What was typed reached the action.
    const auto* left = dynamic_cast<const TTextOcsData*>(actions.SelInfo()->FrameLeft());
    const auto* right = dynamic_cast<const TTextOcsData*>(actions.SelInfo()->FrameRight());
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->FText, u"alt"_s);
    EXPECT_FALSE(left->FIgnoreCase);
    EXPECT_EQ(left->FOcrType, TOccurrenceType::octAll);
    EXPECT_EQ(right->FText, u"neu"_s);

    // The preview of the selected file shows the change.
    const QString a = Dir.filePath(u"work/a.txt"_s);
    TSources::Instance()->SetSelPath(a);
    TMessenger::Instance().InformReceivers(MSG_SELECTED_FILE_CHANGED);
    ASSERT_TRUE(WaitFor([] { return Idle(); }));
    TSourceInfo* selected = nullptr;
    ASSERT_TRUE(TSources::Instance()->GetSelectedItemInfo(selected));
    EXPECT_EQ(selected->OriginalText(), u"Hallo alte Welt\r\nalt\r\n"_s);
    EXPECT_EQ(selected->PreviewText(), u"Hallo neue Welt\r\nneu\r\n"_s);
    EXPECT_TRUE(selected->Changed());

    // "Speichern..." writes through the tasks window.
    auto* tasks = FormAs<TFormTasks>(TFormId::fiTasks);
    auto* tasksButton = FindChildByName<TVYXButton>(tasks, u"btnCancel"_s);
    QString status;
    Desktop.Ui->OnExec = [&](QDialog& dialog) {
        if (&dialog != tasks)
            return;
        Click(tasksButton);
        ASSERT_TRUE(WaitFor([&] { return tasks->Phase() == TFormTasks::TPhase::phEnded; }));
        status = FindChildByName<QLabel>(tasks, u"lblStatus"_s)->text();
        Click(tasksButton);
    };
    Click(FindChildByName<TVYXButton>(Program.MainWindow(), u"btnStart"_s));
    EXPECT_EQ(status, u"Status: Dateien wurden geschrieben"_s);
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty());

    const TBytes written = {
        { a, "Hallo neue Welt\r\nneu\r\n" },
        { Dir.filePath(u"work/sub/b.txt"_s), "neu\nund neu" },
        { Dir.filePath(u"work/sub/c.txt"_s), "Gr\xFC\xDF neu" },
        { Dir.filePath(u"work/d.txt"_s), "nichts" },
    };
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        QFile file(it.key());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), it.value()) << it.key().toStdString();
    }
    const QStringList archives = ListBackupArchives(GetPathes().OfFolder.Backups);
    ASSERT_EQ(archives.size(), 1);
    TBytes backedUp = originals;
    backedUp.remove(Dir.filePath(u"work/d.txt"_s)); // unchanged: neither backed up nor written
    EXPECT_EQ(ArchiveEntries(archives.front()), backedUp);

    // "Wiederherstellen..." brings the originals back.
    auto* restore = FormAs<TFormRestore>(TFormId::fiRestore);
    int listed = 0;
    Desktop.Ui->OnExec = [&](QDialog& dialog) {
        if (&dialog != restore)
            return;
        // The backup's files are listed on a worker; the user waits for them.
        EXPECT_TRUE(WaitFor([&] { return !restore->Listing(); }));
        listed = restore->Restorer().FileCount();
        Click(FindChildByName<TVYXButton>(restore, u"btnStart"_s));
        // The restore runs on a worker; the user closes the window after its report.
        EXPECT_TRUE(WaitFor([&] { return !restore->Restoring(); }));
    };
    Click(FindChildByName<TVYXButton>(Program.MainWindow(), u"btnRestore"_s));
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(Desktop.Answerer->Messages, QStringList({ u"Wiederherstellung erfolgreich"_s }));
    for (auto it = originals.cbegin(); it != originals.cend(); ++it) {
        QFile file(it.key());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), it.value()) << it.key().toStdString();
    }
    // The file list reads the restored files again.
    ASSERT_TRUE(WaitFor([] { return Idle(); }));
    EXPECT_EQ(TSources::Instance()->List().size(), 4);
}

} // namespace
} // namespace pyrax
