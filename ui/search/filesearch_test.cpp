// The search in files driven as a user would: the three pages, a pass over a
// folder and a refining pass over the checked files, the counts, going back,
// and handing the found files to the file list, to a saved list and to the
// text editor.

#include "ui/search/filesearch.h"

#include "engine/config/options.h"
#include "engine/events/actionhandler.h"
#include "engine/sources/sources.h"
#include "kit/buttons/button.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/memo.h"
#include "testing/scheduler.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/search/searchprogress.h"
#include "ui/search/searchresultview.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

// Each test gets a running program, the real search and progress windows, and five files in a
// fresh temporary folder. The progress window's modal run is replaced by a visible show that waits
// for it to close itself.
class FileSearchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The windows are looked up only after the program has started and its main window is
        // exposed. The test stops here if either form is missing.
        Program.Start();
        ASSERT_TRUE(testing::ShowAndWait(Program.MainWindow()));
        Search = FormAs<TFormFileSearch>(TFormId::fiFileSearch);
        ASSERT_NE(Search, nullptr);
        ASSERT_TRUE(FormAvailable(TFormId::fiSearchProgress));
        // The progress window shows as it would, runs its pass and closes itself.
        Desktop.Ui->OnExec = [this](QDialog& dialog) {
            if (dialog.objectName() != u"FormSearchProgress"_s)
                return;
            dialog.show();
            ProgressRan = QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 10000);
        };
        // Only a.txt, c.txt (one sub-folder down, two matching lines), d.md and the greeting file
        // hold "alpha" in some case. b.txt holds only "beta". The greeting file has a capital
        // "Alpha", an umlaut and quotes in its name. Each call returns the path that the trees
        // show.
        A = Dir.writeFile(u"docs/a.txt"_s, "alpha\r\nbeta\r\n");
        B = Dir.writeFile(u"docs/b.txt"_s, "beta only\r\n");
        C = Dir.writeFile(u"docs/deep/c.txt"_s, "one\r\nalpha\r\nalpha beta\r\n");
        D = Dir.writeFile(u"docs/d.md"_s, "alpha in markdown\r\n");
        E = Dir.writeFile(u"docs/Grüße 'x'.txt"_s, "Alpha\r\n");
    }
    // Closing through reject runs done, which drops every pass, so no pass or result page carries
    // over into the next test.
    void TearDown() override
    {
        if (Search->isVisible())
            Search->reject();
    }

    // The flag must be set before showing, because showing prepares page 0 and decides there
    // whether the file-list choice is enabled. Waiting for exposure lets mouse clicks reach real
    // geometry.
    void Open(bool fileListIsEmpty)
    {
        Search->SetFileListIsEmpty(fileListIsEmpty);
        Search->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Search));
    }
    template <class T>
    T* Child(const char16_t* name) const
    {
        // Controls are found by object name under the search window, so these names must match the
        // form's control names.
        return FindChildByName<T>(Search, QString::fromUtf16(name));
    }
    void Click(const char16_t* button)
    {
        auto* widget = Child<QWidget>(button);
        // A click on a disabled widget would silently do nothing. Asserting first makes the
        // failure name the button instead.
        ASSERT_TRUE(widget->isEnabled()) << QString::fromUtf16(button).toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
        // Pending events are processed so that the effects of the click have landed before the
        // caller checks anything.
        QApplication::processEvents();
    }
    void TypeInto(QWidget* widget, const QString& text)
    {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }
    void TypeTerm(const QString& term)
    {
        // The memo is cleared first. Otherwise a term typed after "Zurück" has brought the old one
        // back would be appended to it rather than replace it.
        auto* memo = Child<TSynEditMemo>(u"edtSearchTerm");
        memo->selectAll();
        memo->removeSelectedText();
        TypeInto(memo, term);
    }
    QString TabText(int index) const { return Child<QTabWidget>(u"pcFiles")->tabText(index); }
    TSearchResultTree* Matched() const { return Child<TSearchResultTree>(u"tvMatchedFiles"); }
    TSearchResultTree* Unmatched() const { return Child<TSearchResultTree>(u"tvUnmatchedFiles"); }
    QStringList Names(TSearchResultTree* tree) const
    {
        // Only file rows are counted, not the hit blocks below them. The last column of a file row
        // holds the path compared with A to E.
        QStringList names;
        const TSearchResultModel* model = tree->ResultModel();
        for (int row = 0; row < model->FileRowCount(); ++row)
            names << model->index(row, model->columnCount() - 1).data().toString();
        return names;
    }
    static QStringList ShownFiles()
    {
        QStringList paths;
        for (const TSourceInfo* item : TSources::Instance()->List())
            paths << item->FileInfo().FullPath();
        return paths;
    }
    // Page 0 with the folder typed in, the filter and the sub-folders box.
    void ChooseFolder(const QString& filter, bool subFolders, const QString& folder = u"/docs"_s)
    {
        // The combo boxes keep their last text, so each edit is cleared before typing. The folder
        // defaults to "docs" inside the temporary folder.
        auto* paths = Child<QComboBox>(u"cbPaths");
        paths->lineEdit()->clear();
        TypeInto(paths->lineEdit(), Dir.path() + folder);
        auto* filters = Child<QComboBox>(u"cbFilters");
        filters->lineEdit()->clear();
        TypeInto(filters->lineEdit(), filter);
        Child<QCheckBox>(u"chkSubFolders")->setChecked(subFolders);
    }

    // Members are built in this order and destroyed in reverse, so the program run ends before the
    // temporary folder and the fake desktop go away.
    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    testing::TTempDir Dir;
    TProgramRun Program{ {} };
    TFormFileSearch* Search = nullptr;
    bool ProgressRan = false;
    QString A, B, C, D, E;
};

TEST_F(FileSearchWindowTest, PassesOverAFolderRefineTheCheckedFilesAndGoBackWithTheirTerms)
{
    // With an empty file list, the folder choice is the only one, and page 0 starts with neither
    // "Zurück" nor "Weiter" enabled.
    Open(true);
    EXPECT_EQ(Search->CurrentPage(), TFormFileSearch::pgStart);
    EXPECT_FALSE(Child<QRadioButton>(u"rbtnFileList")->isEnabled()) << "an empty file list cannot be searched";
    EXPECT_TRUE(Child<QRadioButton>(u"rbtnFolder")->isChecked());
    EXPECT_FALSE(Child<QWidget>(u"btnNext")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(u"btnPrev")->isEnabled());
    // Typing into a folder that does not exist keeps "Weiter" disabled.
    TypeInto(Child<QComboBox>(u"cbPaths")->lineEdit(), Dir.path() + u"/nowhere"_s);
    EXPECT_FALSE(Child<QWidget>(u"btnNext")->isEnabled()) << "a folder that does not exist";

    // ChooseFolder clears that path and leaves the filter empty, with sub-folders included.
    ChooseFolder(QString(), true);
    EXPECT_TRUE(Child<QWidget>(u"btnNext")->isEnabled());
    Click(u"btnNext");
    EXPECT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchParams);
    EXPECT_EQ(Child<QComboBox>(u"cbFilters")->currentText(), u"*.*"_s) << "an empty filter is stored as *.*";
    EXPECT_EQ(Search->PassNumber(), 1);
    EXPECT_FALSE(Child<QWidget>(u"btnNext")->isEnabled()) << "no term yet";

    // Pass 1: "alpha" without regard to case, in every file below the folder.
    TypeTerm(u"alpha"_s);
    Click(u"btnNext");
    ASSERT_TRUE(ProgressRan);
    ASSERT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchResult);
    EXPECT_EQ(Search->PassNumber(), 1);
    // The greeting file matches only because case is ignored by default. The expected order puts
    // deep/c.txt between d.md and the greeting file.
    EXPECT_EQ(Names(Matched()), QStringList({ A, D, C, E }));
    EXPECT_EQ(Names(Unmatched()), QStringList({ B }));
    EXPECT_EQ(TabText(0), u"4/4 Dateien mit Übereinstimmungen aktiviert"_s);
    EXPECT_EQ(TabText(1), u"0/1 Datei ohne Übereinstimmungen aktiviert"_s);
    // The count is 5: one hit each in a.txt, d.md and the greeting file, plus two in c.txt.
    EXPECT_EQ(Child<QLabel>(u"lblNumberOfMatches")->text(), u"Fundstellen in aktivierten Dateien: 5"_s);
    EXPECT_EQ(Search->CurrentPreviewFilename(), A) << "the first file is shown";
    // c.txt has two blocks, one per line with "alpha".
    TSearchResultModel* model = Matched()->ResultModel();
    // Row 2 is c.txt. It has one child block per matching line, and column 1 holds its hit count
    // of 2.
    EXPECT_EQ(model->rowCount(model->index(2, 0)), 2);
    EXPECT_EQ(model->index(2, 1).data().toInt(), 2);

    // d.md is unchecked by its box; the next pass searches only the checked files.
    const QRect box = Matched()->visualRect(model->index(1, 0));
    QTest::mouseClick(Matched()->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    EXPECT_EQ(TabText(0), u"3/4 Dateien mit Übereinstimmungen aktiviert"_s);
    EXPECT_EQ(Child<QLabel>(u"lblNumberOfMatches")->text(), u"Fundstellen in aktivierten Dateien: 4"_s);
    EXPECT_EQ(Search->CheckedFiles(), QStringList({ A, C, E }));

    // Pass 2: "beta" among a.txt, c.txt and the greeting file.
    Click(u"btnNext");
    EXPECT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchParams);
    EXPECT_EQ(Search->PassNumber(), 2);
    TypeTerm(u"beta"_s);
    Click(u"btnNext");
    ASSERT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchResult);
    EXPECT_EQ(Search->PassNumber(), 2);
    // "beta" is in a.txt's second line and in c.txt's "alpha beta". The greeting file is searched
    // but holds none. b.txt holds "beta" but was not checked, so it is not searched.
    EXPECT_EQ(Names(Matched()), QStringList({ A, C }));
    EXPECT_EQ(Names(Unmatched()), QStringList({ E })) << "b.txt and d.md were not searched again";

    // Back: pass 2 goes and its term returns; back again shows pass 1 as it was.
    Click(u"btnPrev");
    EXPECT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchParams);
    EXPECT_EQ(Child<TSynEditMemo>(u"edtSearchTerm")->text(), u"beta"_s);
    EXPECT_EQ(Search->PassNumber(), 2);
    Click(u"btnPrev");
    EXPECT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchResult);
    EXPECT_EQ(Search->PassNumber(), 1);
    EXPECT_EQ(Names(Matched()), QStringList({ A, D, C, E }));
    EXPECT_EQ(TabText(0), u"3/4 Dateien mit Übereinstimmungen aktiviert"_s);

    // The header's box unchecks every file with hits.
    TCheckHeaderView* header = Matched()->CheckHeader();
    // The click lands at x = 10 on the header, over its check box. From three of four files
    // checked, one click leaves none checked and zero hits.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(10, header->height() / 2));
    EXPECT_EQ(Child<QLabel>(u"lblNumberOfMatches")->text(), u"Fundstellen in aktivierten Dateien: 0"_s);
    EXPECT_EQ(TabText(0), u"0/4 Dateien mit Übereinstimmungen aktiviert"_s);
    EXPECT_TRUE(Search->CheckedFiles().isEmpty());
}

// The pass is held before its last file until the result page behind the
// progress window shows rows: the hits appear while the pass runs, in their
// order, and the rest follow when it ends.
TEST_F(FileSearchWindowTest, HitsAppearWhileThePassRuns)
{
    QStringList hits;
    // Forty files, f00 to f39. The zero padding keeps name order equal to index order. The odd
    // indices hold "alpha", giving 20 hits.
    for (int i = 0; i < 40; ++i) {
        const QString path =
            Dir.writeFile(u"many/f%1.txt"_s.arg(i, 2, 10, QChar(u'0')), i % 2 ? "alpha\r\n" : "beta\r\n");
        if (i % 2)
            hits << path;
    }
    TSearchManager* manager = TSearchManager::Instance();
    auto* progress = FormAs<TFormSearchProgress>(TFormId::fiSearchProgress);
    ASSERT_NE(progress, nullptr);
    // Atomic because the file-checked hook reads it on the pass's thread while the slot sets it on
    // this one.
    std::atomic<bool> shown{ false };
    int rowsWhileRunning = 0;
    QStringList namesWhileRunning;
    const QMetaObject::Connection watch =
        QObject::connect(Matched()->ResultModel(), &QAbstractItemModel::rowsInserted, [&] {
            // Only the first rows inserted while the progress window still runs are recorded.
            if (!progress->Running() || shown)
                return;
            rowsWhileRunning = Matched()->ResultModel()->FileRowCount();
            namesWhileRunning = Names(Matched());
            shown = true;
        });
    // With a single thread, the files are checked in order and index 39 is last. The hook holds
    // that file for up to 1000 × 10 ms until rows have appeared.
    manager->SetMaxThreads(1);
    manager->SetFileCheckedHook([&](qsizetype index) {
        for (int wait = 0; index == 39 && !shown && wait < 1000; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });

    Open(true);
    ChooseFolder(u"*.txt"_s, false, u"/many"_s);
    Click(u"btnNext");
    TypeTerm(u"alpha"_s);
    Click(u"btnNext");
    // Both engine settings are put back after the pass so the hook cannot slow later passes.
    manager->SetFileCheckedHook({});
    manager->SetMaxThreads(0);
    QObject::disconnect(watch);

    ASSERT_TRUE(ProgressRan);
    EXPECT_TRUE(shown) << "no rows before the pass ended";
    EXPECT_GT(rowsWhileRunning, 0);
    // f39 is the 20th hit and is held back, so at most 19 hits can be final while the pass runs.
    EXPECT_LT(rowsWhileRunning, 20);
    // The rows shown early must be a prefix of the hits, in their order.
    EXPECT_EQ(namesWhileRunning, hits.mid(0, rowsWhileRunning));
    ASSERT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchResult);
    EXPECT_EQ(Names(Matched()), hits);
    EXPECT_EQ(Names(Unmatched()).size(), 20);
    EXPECT_EQ(TabText(0), u"20/20 Dateien mit Übereinstimmungen aktiviert"_s);
    // Twenty files read "Dateien", while the single unmatched file in the first test read "Datei".
    EXPECT_EQ(TabText(1), u"0/20 Dateien ohne Übereinstimmungen aktiviert"_s);
    EXPECT_EQ(Search->CurrentPreviewFilename(), hits.front());
}

TEST_F(FileSearchWindowTest, TheResultPageIsFinalBeforeTheProgressWindowCloses)
{
    // The search window repaints as the progress window goes: what it shows
    // then must be the finished page, not the trees of a page still to come.
    auto* progress = FormAs<TFormSearchProgress>(TFormId::fiSearchProgress);
    ASSERT_NE(progress, nullptr);
    // A snapshot of what the search window shows at the moment the progress dialog reports
    // finished.
    struct TSeen {
        int Page = -1;
        bool ProgressShown = false;
        QStringList Matched;
        QString Counts;
        QString Preview;
        QString NextCaption;
    } seen;
    const QMetaObject::Connection watch = QObject::connect(progress, &QDialog::finished, [&] {
        // ProgressShown tests isHidden, so it is false only if the progress window is already
        // hidden when finished is emitted.
        seen = { Search->CurrentPage(),
                 !progress->isHidden(),
                 Names(Matched()),
                 TabText(0),
                 Search->CurrentPreviewFilename(),
                 Child<TVYXButton>(u"btnNext")->Caption() };
    });
    Open(true);
    ChooseFolder(QString(), true);
    Click(u"btnNext");
    TypeTerm(u"alpha"_s);
    Click(u"btnNext");
    QObject::disconnect(watch);

    ASSERT_TRUE(ProgressRan);
    EXPECT_EQ(seen.Page, TFormFileSearch::pgSearchResult);
    EXPECT_FALSE(seen.ProgressShown);
    EXPECT_EQ(seen.Matched, QStringList({ A, D, C, E }));
    EXPECT_EQ(seen.Counts, u"4/4 Dateien mit Übereinstimmungen aktiviert"_s);
    EXPECT_EQ(seen.Preview, A) << "the first file is shown";
    // On a result page, "Weiter" is captioned as optional because it starts a refining pass.
    EXPECT_EQ(seen.NextCaption, u"Weiter (optional)"_s);
    // Nothing changes after the progress window has gone.
    EXPECT_EQ(Names(Matched()), seen.Matched);
    EXPECT_EQ(TabText(0), seen.Counts);
    EXPECT_EQ(Search->CurrentPreviewFilename(), seen.Preview);
}

TEST_F(FileSearchWindowTest, TheFilterAndSubFoldersChooseTheFilesAndPlaceholdersMatch)
{
    Open(true);
    // The filter "*.txt" without sub-folders leaves out c.txt and d.md. Matching case leaves out
    // the greeting file's "Alpha", so "?" standing for one character matches only a.txt.
    ChooseFolder(u"*.txt"_s, false);
    Click(u"btnNext");
    TypeTerm(u"al?ha"_s);
    Child<QCheckBox>(u"chkUsePlaceholderForOneChar")->click();
    Child<QCheckBox>(u"chkMatchCase")->click();
    Click(u"btnNext");
    ASSERT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchResult);
    EXPECT_EQ(Names(Matched()), QStringList({ A })) << "no sub-folder, no markdown, case matters";
    EXPECT_EQ(Names(Unmatched()), QStringList({ B, E }));

    // The regular-expression box and the placeholder boxes exclude each other.
    Click(u"btnPrev");
    Child<QCheckBox>(u"chkInterpretAsRegex")->click();
    EXPECT_FALSE(Child<QCheckBox>(u"chkUsePlaceholderForOneChar")->isChecked());
    Child<QCheckBox>(u"chkUsePlaceholderForMultipleChars")->click();
    EXPECT_FALSE(Child<QCheckBox>(u"chkInterpretAsRegex")->isChecked());

    // An invalid pattern is named at once, and no pass runs.
    Child<QCheckBox>(u"chkInterpretAsRegex")->click();
    TypeTerm(u"(alpha"_s);
    Click(u"btnNext");
    EXPECT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchParams);
    ASSERT_EQ(Desktop.Answerer->Messages.size(), 1);
    EXPECT_TRUE(
        Desktop.Answerer->Messages.front().startsWith(u"Der Suchbegriff ist kein gültiger regulärer Ausdruck"_s));
}

TEST_F(FileSearchWindowTest, FoundFilesGoToTheFileListToASavedListAndToTheEditor)
{
    // Files are added to the list through the scheduler, so the test waits until the list holds
    // four files and the scheduler has settled. c.txt is left out on purpose.
    AddFilesAndFolders({ A, B, D, E });
    ASSERT_TRUE(
        QTest::qWaitFor([] { return TSources::Instance()->List().size() == 4 && testing::SchedulerSettled(); }, 10000));
    Open(false);
    // With a non-empty file list, the file-list choice is preselected and page 0 can go straight
    // on.
    EXPECT_TRUE(Child<QRadioButton>(u"rbtnFileList")->isChecked());
    Click(u"btnNext");
    TypeTerm(u"alpha"_s);
    Click(u"btnNext");
    ASSERT_EQ(Search->CurrentPage(), TFormFileSearch::pgSearchResult);
    // In the file list's order, the file list's files only.
    const QStringList found = Names(Matched());
    // The tree follows the file list's order, which the test does not fix, so the sets are
    // compared sorted. Every file starts checked, so CheckedFiles equals the tree.
    QStringList sorted = found;
    sorted.sort();
    QStringList expected = { A, D, E };
    expected.sort();
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(Search->CheckedFiles(), found);

    // Saved as a list: one path a line, UTF-8.
    Desktop.Ui->SaveFile = Dir.path() + u"/found.txt"_s;
    auto* type = Child<TVYXDropDownButton>(u"dbtnType");
    ASSERT_TRUE(type->TriggerMenuItem(TFormFileSearch::lmiSaveAsList));
    QFile saved(Desktop.Ui->SaveFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Splitting on newlines and skipping empty parts tolerates a final line break.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()).split(u'\n', Qt::SkipEmptyParts), found);

    // The editor gets each path as its own argument.
    TOptions::Instance()->FDefaultTextEditor = u"/bin/sh"_s;
    ASSERT_TRUE(type->TriggerMenuItem(TFormFileSearch::lmiOpenWithTextEditor));
    QList<QStringList> started;
    for (const QString& path : found)
        started << QStringList{ u"/bin/sh"_s, path };
    EXPECT_EQ(Desktop.Ui->StartedPrograms, started);

    // The file list is emptied first and then holds exactly the found files.
    ASSERT_TRUE(type->TriggerMenuItem(TFormFileSearch::lmiAddClearing));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return testing::SchedulerSettled() && TSources::Instance()->List().size() == 3; }, 10000));
    QStringList shown = ShownFiles();
    shown.sort();
    EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace pyrax
