// The file list window driven as a user would: rows and columns, checks,
// selection and the shown file, sorting, removing, the encoding correction,
// the menus and the filter button.

#include "ui/filelists/files.h"

#include "engine/config/options.h"
#include "engine/config/settings.h"
#include "engine/sources/sources.h"
#include "kit/buttons/dropdownbutton.h"
#include "testing/scheduler.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/filelists/filelistview.h"
#include "ui/filelists/sourcelistmodel.h"
#include "ui/frames/frametesting_test.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

// Counts the messages the window sends.
struct TMessageCount : IReceiveMessages {
    // Registers with the messenger on construction and removes itself in the destructor, so a
    // count covers only the messages sent while it exists. A test that creates it after
    // AddThreeFiles leaves out the announcements made while the files were added.
    TMessageCount() { TMessenger::Instance().AddReceiver(this); }
    ~TMessageCount() override { TMessenger::Instance().RemoveReceiver(this); }
    void OnMessage(const TMsgInfo& msg) override
    {
        // Adding the comparison's bool adds 1 for each matching message. Msg holds one value, so
        // one message raises at most one counter.
        SelectedFileChanged += msg.Msg == MSG_SELECTED_FILE_CHANGED;
        UpdatePreview += msg.Msg == MSG_UPDATE_PREVIEW;
        FolderSelection += msg.Msg == MSG_SHOW_FOLDER_SELECTION;
    }
    void Reset() { SelectedFileChanged = UpdatePreview = FolderSelection = 0; }
    int SelectedFileChanged = 0;
    int UpdatePreview = 0;
    int FolderSelection = 0;
};

// Each test starts the program and shows the main window. It makes the bottom area's first tab
// current so the file list has geometry, because clicks are aimed at cell and header positions.
class FilesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program.Start();
        QWidget* main = Program.MainWindow();
        main->resize(1300, 800);
        ASSERT_TRUE(testing::ShowAndWait(main));
        // Tab 0 must be the page that holds the file list. The later assertion that View is
        // visible fails if it is not.
        FindChildByName<QTabWidget>(main, u"pcBottomArea"_s)->setCurrentIndex(0);
        // FormAs gives nullptr when no files window is reachable. The assertion then stops the
        // test before View or Model are used.
        Files = FormAs<TFormFiles>(TFormId::fiFiles);
        ASSERT_NE(Files, nullptr);
        View = Files->View();
        Model = Files->Model();
        ASSERT_TRUE(View->isVisible());
    }

    // Books `paths` and waits until the window shows `rows` rows and the work has ended.
    void AddAndWait(const QStringList& paths, int rows)
    {
        AddFilesAndFolders(paths);
        ASSERT_TRUE(WaitForRows(rows));
    }
    // Waits until the model's row count and the store's list size both equal `rows` and the
    // scheduler has settled. Both counts are checked because the rows can show a snapshot or a
    // provisional list while the model rebuilds. Returns false after 10 s.
    bool WaitForRows(int rows)
    {
        return QTest::qWaitFor(
            [&] {
                return Model->rowCount() == rows && TSources::Instance()->List().size() == rows
                       && testing::SchedulerSettled();
            },
            10000);
    }
    // Lets the queued idle check run.
    static void Settle() { QTest::qWait(30); }

    // Column 2 is the name column. For a row beyond the list the index is invalid, so the text is
    // empty.
    QString Name(int row) const { return Model->index(row, 2).data().toString(); }
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < Model->rowCount(); ++row)
            names << Name(row);
        return names;
    }
    // Clicks go to the centre of the cell's visual rect. A click on column 0 hits the check box
    // and selects nothing, while a click on column 2 selects the row.
    QPoint CellCentre(int row, int column) const { return View->visualRect(Model->index(row, column)).center(); }
    void ClickCheckBox(int row) { QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, CellCentre(row, 0)); }
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // The click only queues the idle check on FIdleTimer. Settle lets it run, so the selected
        // path and the messages are current when the test reads them.
        QTest::mouseClick(View->viewport(), Qt::LeftButton, modifiers, CellCentre(row, 2));
        Settle();
    }
    void ClickHeader(int section)
    {
        QHeaderView* header = View->horizontalHeader();
        // Five pixels to the right of the section's left edge and halfway down the header, which
        // is inside the section for any width over 5 px.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    // Three files in two folders: a.txt and b.txt in "one", c.md in "two".
    void AddThreeFiles()
    {
        // The contents set the sizes: "alpha\r\n" is 5 + 2 = 7 bytes, the "7 B" the first test
        // expects in column 11. "beta\r\n" is 6 bytes.
        A = Dir.writeFile(u"one/a.txt"_s, "alpha\r\n");
        B = Dir.writeFile(u"one/b.txt"_s, "beta\r\n");
        C = Dir.writeFile(u"two/c.md"_s, "gamma\r\n");
        AddAndWait({ A, B, C }, 3);
        Settle();
    }

    // C++ builds members in declaration order and destroys them in reverse. The fake desktop, the
    // pinned DPI and the temporary folder therefore exist before Program starts and outlive it.
    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    testing::TTempDir Dir;
    TProgramRun Program{ {} };
    TFormFiles* Files = nullptr;
    TFileListView* View = nullptr;
    TSourceListModel* Model = nullptr;
    QString A, B, C;
};

TEST_F(FilesWindowTest, RowsShowTheShownListAndTheFirstFileBecomesTheShownOne)
{
    // The counter exists before the files are added, so the announcement of the first file counts.
    // EXPECT_GE allows more than one announcement while the rows fill.
    TMessageCount messages;
    AddThreeFiles();
    EXPECT_EQ(Names(), QStringList({ u"a.txt"_s, u"b.txt"_s, u"c.md"_s }));
    // Twelve columns. Those used here are 0 check box, 1 path, 2 name, 3 extension, 4 a coloured
    // column, 7 code page and 11 current size.
    EXPECT_EQ(Model->columnCount(), 12);
    EXPECT_EQ(Model->headerData(1, Qt::Horizontal).toString(), u"Pfad"_s);
    EXPECT_EQ(Model->headerData(11, Qt::Horizontal).toString(), u"Dateigröße (aktuell)"_s);
    // The path column shows the folder with a trailing separator, not the full file path.
    EXPECT_EQ(Model->index(0, 1).data().toString(), Dir.filePath(u"one/"_s));
    EXPECT_EQ(Model->index(2, 3).data().toString(), u".md"_s);
    EXPECT_EQ(Model->index(0, 11).data().toString(), u"7 B"_s);
    EXPECT_EQ(Model->index(0, 7).data().toString(), GetCodePageDisplayName(TOptions::Instance()->GetDefaultCodePage()));
    EXPECT_EQ(Model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Model->index(1, 4).data(Qt::BackgroundRole).value<QColor>(), UnchangedRowColor());
    EXPECT_FALSE(Model->index(0, 1).data(Qt::DecorationRole).value<QIcon>().isNull()) << "the file's icon";

    // No row was clicked. The idle check selected row 0 itself, and the window, the store and the
    // messages all agree on A.
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 0 }));
    EXPECT_EQ(Files->LastFullPath(), A);
    EXPECT_EQ(TSources::Instance()->SelPath(), A);
    EXPECT_GE(messages.SelectedFileChanged, 1);
}

TEST_F(FilesWindowTest, ACheckClickSwitchesTheFileAndAnnouncesItByTheSelection)
{
    AddThreeFiles();
    TMessageCount messages;
    TSourceInfo* b = TSources::Instance()->List().at(1);

    // b (row 1) is not the shown file. Unchecking it sends nothing, while checking it again sends
    // exactly one UpdatePreview.
    ClickCheckBox(1);
    EXPECT_FALSE(b->Checked());
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 0 })) << "the click selects nothing";
    EXPECT_EQ(messages.UpdatePreview + messages.SelectedFileChanged, 0) << "an unchecked file changes no preview";
    ClickCheckBox(1);
    EXPECT_TRUE(b->Checked());
    EXPECT_EQ(messages.UpdatePreview, 1);
    EXPECT_EQ(messages.SelectedFileChanged, 0);

    messages.Reset();
    // a is the shown file, so unchecking it sends SelectedFileChanged instead of UpdatePreview.
    ClickCheckBox(0);
    EXPECT_FALSE(TSources::Instance()->List().at(0)->Checked());
    EXPECT_EQ(messages.SelectedFileChanged, 1) << "the shown file's preview follows";
    EXPECT_EQ(messages.UpdatePreview, 0);

    // Space switches the selected files.
    messages.Reset();
    // The Ctrl-click adds row 1 to row 0. Space then takes the first row's state: a is unchecked,
    // so both become checked, and b, already checked, stays checked.
    ClickRow(1, Qt::ControlModifier);
    QTest::keyClick(View, Qt::Key_Space);
    EXPECT_TRUE(TSources::Instance()->List().at(0)->Checked());
    EXPECT_TRUE(b->Checked()) << "both take the opposite of the first one's state";
    EXPECT_EQ(Model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(FilesWindowTest, TheSelectionKeepsTheShownFile)
{
    AddThreeFiles();
    TMessageCount messages;
    // Deselecting every row with the mouse: the shown file's row comes back.
    ClickRow(0, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 0 }));
    EXPECT_EQ(messages.SelectedFileChanged, 0);

    // A second selected row: the first one still decides.
    ClickRow(2, Qt::ControlModifier);
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 0, 2 }));
    EXPECT_EQ(messages.SelectedFileChanged, 0);
    EXPECT_EQ(Files->LastFullPath(), A);

    // A plain click leaves only row 1 selected. The first selected file becomes B, which is stored
    // as SelPath and announced once.
    ClickRow(1);
    EXPECT_EQ(Files->LastFullPath(), B);
    EXPECT_EQ(TSources::Instance()->SelPath(), B);
    EXPECT_EQ(messages.SelectedFileChanged, 1);
}

TEST_F(FilesWindowTest, HeaderClicksSortByTheColumnAndTurnTheDirection)
{
    AddThreeFiles();
    TSettings& settings = *TSettings::Instance();
    ASSERT_EQ(settings.FSorting.FKind, TFileProperty::sokName);
    ASSERT_EQ(settings.FSorting.FDirection, TSortDirection::sodUp);
    EXPECT_EQ(Model->SortArrowColumn(), 2);
    ClickRow(1);

    // A click on the current sort column flips the direction, up to down. b sits in the middle, so
    // it is row 1 in both a,b,c and c,b,a. The LastFullPath check is what shows that the same file
    // stayed selected.
    ClickHeader(2);
    EXPECT_EQ(settings.FSorting.FDirection, TSortDirection::sodDown);
    EXPECT_EQ(Model->SortArrowColumn(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Names().value(0) == u"c.md"_s && testing::SchedulerSettled(); }, 10000));
    EXPECT_EQ(Names(), QStringList({ u"c.md"_s, u"b.txt"_s, u"a.txt"_s }));
    Settle();
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 1 })) << "the selected file stays selected";
    EXPECT_EQ(Files->LastFullPath(), B);

    ClickHeader(2);
    EXPECT_EQ(settings.FSorting.FDirection, TSortDirection::sodUp);
    // Another column starts ascending. ".md" sorts before ".txt", so c.md comes first again.
    ClickHeader(3);
    EXPECT_EQ(settings.FSorting.FKind, TFileProperty::sokExtension);
    EXPECT_EQ(settings.FSorting.FDirection, TSortDirection::sodUp) << "another column starts with up";
    EXPECT_EQ(Model->SortArrowColumn(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Names().value(0) == u"c.md"_s && testing::SchedulerSettled(); }, 10000));

    // Column 0 holds the check boxes. A click there leaves the sort kind and the arrow column as
    // they were.
    ClickHeader(0);
    EXPECT_EQ(settings.FSorting.FKind, TFileProperty::sokExtension) << "the check box column does not sort";
}

// Every column shows its whole caption and, when it is the sort column, the
// arrow beside it: in German, and in English after a language change.
TEST_F(FilesWindowTest, EveryColumnFitsItsCaptionWithTheSortArrowInBothLanguages)
{
    QHeaderView* header = View->horizontalHeader();
    // Clicks sections 1 to 11 in turn so each one carries the sort arrow when its width is
    // compared with its size hint. Column 0 is skipped because it never sorts.
    const auto checkCaptions = [&](const char* language) {
        for (int section = 1; section < Model->columnCount(); ++section) {
            ClickHeader(section);
            ASSERT_EQ(Model->SortArrowColumn(), section);
            EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section))
                << language << ": " << Model->headerData(section, Qt::Horizontal).toString().toStdString();
        }
    };
    checkCaptions("German");
    {
        testing::TEnglishLanguage english;
        // The option and ApplyLanguage switch the captions. The header check on the next lines
        // proves the texts really changed before the widths are measured.
        TOptions::Instance()->FLanguageType = TLanguageType::lngEn;
        ApplyLanguage();
        ASSERT_NE(Model->headerData(5, Qt::Horizontal).toString(), u"Zeilenanzahl (Geändert)"_s);
        checkCaptions("English");
        // The option is set back inside the scope, and the texts are applied only after
        // TEnglishLanguage is gone, so the German texts are loaded again.
        TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
    }
    ApplyLanguage();
}

TEST_F(FilesWindowTest, RemovingEveryRowClearsTheListAndSomeRowsAreBookedForRemoval)
{
    AddThreeFiles();
    ClickRow(1);
    // With one of three rows selected, Delete books only b for removal, which leaves a and c in
    // the list and in the root's file count.
    QTest::keyClick(View, Qt::Key_Delete);
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_EQ(Names(), QStringList({ u"a.txt"_s, u"c.md"_s }));
    EXPECT_EQ(TSourceInfoRoot::Instance()->FileCount(), 2);

    TMessageCount messages;
    QTest::keyClick(View, Qt::Key_A, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 0, 1 }));
    // Every row is selected, so Delete plans clearing the list instead of booking removals. The
    // removal list stays empty and one UpdatePreview goes out at once.
    QTest::keyClick(View, Qt::Key_Delete);
    EXPECT_TRUE(TActionStates::Instance().ClearList().NeedsUpdate()) << "clearing, not booking removals";
    EXPECT_TRUE(TPlanner::Instance()->ItemsToDel().Snapshot().isEmpty());
    EXPECT_EQ(messages.UpdatePreview, 1);
    ASSERT_TRUE(WaitForRows(0));
    EXPECT_EQ(TSourceInfoRoot::Instance()->FileCount(), 0);
    Settle();
    // With no rows left, the stored path of the shown file is empty too.
    EXPECT_TRUE(Files->LastFullPath().isEmpty());
}

TEST_F(FilesWindowTest, TheEncodingButtonCorrectsTheSelectedFilesAndShowsVariousForAMix)
{
    AddThreeFiles();
    auto* encoding = FindChildByName<TVYXDropDownButton>(Files, u"dbtnEncoding"_s);
    const std::uint32_t standard = TOptions::Instance()->GetDefaultCodePage();
    EXPECT_TRUE(encoding->isEnabled());
    EXPECT_EQ(encoding->ShownText(), GetCodePageDisplayName(standard));

    TMessageCount messages;
    // Only row 0 is selected, so only a is read as 1252. b keeps the default, and one
    // UpdatePreview is sent.
    ASSERT_TRUE(encoding->TriggerMenuItem(1252));
    EXPECT_EQ(TSources::Instance()->List().at(0)->FileInfo().CodePage(), 1252u);
    EXPECT_EQ(TSources::Instance()->List().at(1)->FileInfo().CodePage(), standard);
    EXPECT_EQ(Model->index(0, 7).data().toString(), GetCodePageDisplayName(1252));
    EXPECT_EQ(messages.UpdatePreview, 1);

    // Three files of two code pages.
    QTest::keyClick(View, Qt::Key_A, Qt::ControlModifier);
    Settle();
    // With all three rows selected, a in 1252 and b and c in the default give a mix, which the
    // button shows as "Verschiedene".
    EXPECT_EQ(encoding->ShownText(), u"Verschiedene"_s);
    ClickRow(1);
    // b and c share the default code page, so the button shows its name.
    ClickRow(2, Qt::ControlModifier);
    EXPECT_EQ(encoding->ShownText(), GetCodePageDisplayName(standard));

    // Without a selection the button is off and keeps what it showed.
    View->selectionModel()->clear();
    // IdleCheck is called directly instead of waiting for the timer. With no selection the button
    // is disabled.
    Files->IdleCheck();
    EXPECT_FALSE(encoding->isEnabled());
}

TEST_F(FilesWindowTest, TheFilterButtonCountsTheFilesTheFilterKeepsOut)
{
    AddThreeFiles();
    auto* filter = FindChildByName<QPushButton>(Files, u"btnFileFilter"_s);
    // The number in the caption is how many files the filter keeps out, 0 before a filter is set.
    EXPECT_EQ(filter->text(), u"Filter...  (0)"_s);
    EXPECT_TRUE(filter->isEnabled() || !FormAvailable(TFormId::fiFileFilter));

    fileprops::TFilterItemList criteria;
    fileprops::TFilterItem& item = criteria.Add();
    item.SetFileProperty(TFileProperty::sokExtension);
    item.SetCompareType(TCompareType::cmpContainsStr);
    item.SetText(u"txt"_s);
    // Only extensions containing "txt" pass, so c.md is kept out. After the planned UpdateList
    // there are 2 rows and the caption shows 1.
    TSourceInfoRoot::Instance()->SetProfileFilter(criteria, true);
    TActionStates::Instance().UpdateList().MarkAsPlanned();
    ASSERT_TRUE(WaitForRows(2));
    Settle();
    EXPECT_EQ(filter->text(), u"Filter...  (1)"_s);
}

TEST_F(FilesWindowTest, TheListMenuChecksAndSelectsByState)
{
    AddThreeFiles();
    auto* list = FindChildByName<TVYXDropDownButton>(Files, u"dbtnList"_s);
    const TSourceInfoList& items = TSources::Instance()->List();
    TMessageCount messages;

    // Row 0 is selected. "Check exclusively" checks the selected file and unchecks every other
    // file, and it sends one UpdatePreview.
    ASSERT_TRUE(list->TriggerMenuItem(lmiCheckExclusively));
    EXPECT_TRUE(items.at(0)->Checked());
    EXPECT_FALSE(items.at(1)->Checked());
    EXPECT_FALSE(items.at(2)->Checked());
    EXPECT_EQ(messages.UpdatePreview, 1);

    // Each entry acts on the state the previous one left behind: unchecked rows are 1 and 2, then
    // both are checked, the inverted selection is row 0, a is unchecked, and the checked rows are
    // 1 and 2 again.
    ASSERT_TRUE(list->TriggerMenuItem(lmiSelectUnchecked));
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 1, 2 }));
    ASSERT_TRUE(list->TriggerMenuItem(lmiCheck));
    EXPECT_TRUE(items.at(2)->Checked());
    ASSERT_TRUE(list->TriggerMenuItem(lmiInvertSelection));
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 0 }));
    ASSERT_TRUE(list->TriggerMenuItem(lmiUncheck));
    EXPECT_FALSE(items.at(0)->Checked());
    ASSERT_TRUE(list->TriggerMenuItem(lmiSelectChecked));
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 1, 2 }));
    ASSERT_TRUE(list->TriggerMenuItem(lmiSelectAll));
    EXPECT_EQ(Files->SelectedRows(), QList<int>({ 0, 1, 2 }));

    // Showing in the file manager: one window per folder.
    ASSERT_TRUE(list->TriggerMenuItem(lmiShowInFileManager));
    // a and b share the folder "one", so A stands for it and C stands for "two".
    EXPECT_EQ(Desktop.Ui->ShownInFileManager, QStringList({ A, C }));
    ASSERT_TRUE(list->TriggerMenuItem(lmiOpen));
    EXPECT_EQ(Desktop.Ui->OpenedWithDefaultProgram, QStringList({ A, B, C }));
}

TEST_F(FilesWindowTest, TheTextEditorGetsThePathAsItsOwnArgument)
{
    AddThreeFiles();
    // A name with blanks and shell characters reaches the program as it is.
    const QString odd = Dir.writeFile(u"one/a b;$(x).txt"_s, "x\r\n");
    AddAndWait({ odd }, 4);
    ClickRow(0);
    ASSERT_EQ(Name(0), u"a b;$(x).txt"_s);
    // A shell script made executable by its owner stands as the configured editor.
    const QString editor = Dir.writeFile(u"bin/editor"_s, "#!/bin/sh\n");
    QFile::setPermissions(editor, QFile::permissions(editor) | QFile::ExeOwner);
    auto* open = FindChildByName<QAction>(Files, u"pmiOpenWithDefaultTextEditor"_s);

    TOptions::Instance()->FDefaultTextEditor = editor;
    open->trigger();
    EXPECT_EQ(Desktop.Ui->StartedPrograms, QList<QStringList>({ { editor, odd } }));
    EXPECT_TRUE(Desktop.Ui->OpenedWithDefaultProgram.isEmpty());

    // No usable editor, or one that does not start: the desktop's default program.
    TOptions::Instance()->FDefaultTextEditor = u"notepad.exe"_s;
    open->trigger();
    EXPECT_EQ(Desktop.Ui->OpenedWithDefaultProgram, QStringList({ odd }));
    TOptions::Instance()->FDefaultTextEditor = editor;
    // An editor that fails to start falls back the same way, so the default program's list grows
    // to two entries.
    Desktop.Ui->StartProgramResult = false;
    open->trigger();
    EXPECT_EQ(Desktop.Ui->OpenedWithDefaultProgram, QStringList({ odd, odd }));

    FindChildByName<QAction>(Files, u"pmiShowInExplorer"_s)->trigger();
    EXPECT_EQ(Desktop.Ui->ShownInFileManager, QStringList({ odd }));
}

TEST_F(FilesWindowTest, TheAddMenuBooksChosenFiles)
{
    TMessageCount messages;
    auto* add = FindChildByName<TVYXDropDownButton>(Files, u"dbtnAddFilesFolders"_s);
    const QString file = Dir.writeFile(u"new.txt"_s, "neu\r\n");
    // The fake desktop's OpenFiles list is what the add menu's file dialog returns.
    Desktop.Ui->OpenFiles = { file };
    ASSERT_TRUE(add->TriggerMenuItem(TFormFiles::amiFiles));
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(Name(0), u"new.txt"_s);
    // The folder entry can only be triggered when the folder selection window is available. It
    // then sends MSG_SHOW_FOLDER_SELECTION once, and otherwise nothing.
    EXPECT_EQ(add->TriggerMenuItem(TFormFiles::amiFolder), FormAvailable(TFormId::fiFolderSelection));
    EXPECT_EQ(messages.FolderSelection, FormAvailable(TFormId::fiFolderSelection) ? 1 : 0);
}

TEST_F(FilesWindowTest, DroppedFilesAreAddedAndRowsDragOutAsTheirFiles)
{
    AddThreeFiles();
    const QString dropped = Dir.writeFile(u"three/e.txt"_s, "neu\r\n");
    QMimeData data;
    // A local file next to a web address: the drop is accepted, and the local file is added as the
    // fourth row.
    data.setUrls({ QUrl::fromLocalFile(dropped), QUrl(u"https://example.org/x.txt"_s) });
    const QPoint at = CellCentre(0, 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(View->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(View->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(WaitForRows(4));
    EXPECT_TRUE(Names().contains(u"e.txt"_s));

    // Nothing but addresses: refused.
    QMimeData web;
    web.setUrls({ QUrl(u"https://example.org/x.txt"_s) });
    QDragEnterEvent refused(at, Qt::CopyAction, &web, Qt::LeftButton, {});
    QApplication::sendEvent(View->viewport(), &refused);
    // A drag that carries only web addresses is refused when it enters.
    EXPECT_FALSE(refused.isAccepted());

    // Dragging rows out hands over their files, each once, in row order.
    const QModelIndexList cells = { Model->index(2, 1), Model->index(0, 2), Model->index(0, 1) };
    std::unique_ptr<QMimeData> out(Model->mimeData(cells));
    ASSERT_NE(out, nullptr);
    const QList<QUrl> urls = out->urls();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls.at(0).toLocalFile(), Model->Item(0)->FileInfo().FullPath());
    EXPECT_EQ(urls.at(1).toLocalFile(), Model->Item(2)->FileInfo().FullPath());
}

} // namespace
} // namespace pyrax
