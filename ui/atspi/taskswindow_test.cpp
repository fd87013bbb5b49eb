// The tasks window as a screen reader meets it over the AT-SPI bus around a
// canceled run: a close asked while files are written is refused and the
// window stays on the bus; "Abbrechen", pressed through the bus, cancels the
// run; after it the window still shows its output list's rows and its
// status, and "Schließen", pressed through the bus, closes it. The output
// list is named as the window names its page, its columns by their headers.

#include "engine/output/outputmanager.h"
#include "kit/buttons/button.h"
#include "runtime/system/translation.h"
#include "ui/atspi/busprogram_test.h"
#include "ui/shell/engineinstances.h"
#include "ui/writing/outputconflict.h"
#include "ui/writing/outputinfo.h"
#include "ui/writing/tasks.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeView>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using testing::FindChildByName;
using testing::TAtspiRef;
using testing::TAtspiState;

// Not a timing: how long a press may take to be answered under load.
constexpr int kAnswerMs = 5000;

class BusTasks : public testing::TBusProgram {
protected:
    void SetUp() override
    {
        TBusProgram::SetUp();
        Tasks = FormAs<TFormTasks>(TFormId::fiTasks);
        ASSERT_NE(Tasks, nullptr);
        Manager = &TEngineInstances::Instance()->OutputManager();
        // The tasks window opens without a modal loop of its own: the test
        // goes on in its place. A conflict is answered "Überspringen", and
        // the run waits for that answer while DuringConflict runs.
        Desktop.Ui->OnExec = [this](QDialog& dialog) {
            if (auto* conflict = qobject_cast<TFormOutputConflict*>(&dialog)) {
                Conflicts << conflict->FileName();
                FindChildByName<QRadioButton>(conflict, u"rbtnSkip"_s)->click();
                auto* ok = FindChildByName<TVYXButton>(conflict, u"btnOK"_s);
                QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
                if (DuringConflict)
                    DuringConflict();
            } else if (&dialog == Tasks && OnTasks) {
                OnTasks();
            }
        };
    }

    // The tasks window on the bus while it shows; null otherwise. From the
    // client's thread.
    static TAtspiRef TasksDialog() { return FindShowing(App(), Tr(u"Aufgaben"_s), u"dialog"_s); }

    // The names of the showing objects of the role `roleName` below `root`,
    // in order; from the client's thread.
    static QStringList ShowingNames(const TAtspiRef& root, const QString& roleName)
    {
        QStringList names;
        Bus().Find(
            root,
            [&](const TAtspiRef& object) {
                if (Bus().RoleName(object) == roleName && Bus().HasState(object, TAtspiState::Showing))
                    names << Bus().Name(object);
                return false;
            },
            [](const TAtspiRef& object) { return Bus().HasState(object, TAtspiState::Showing); });
        return names;
    }

    // The output list as the bus tells it: named as the window's page
    // "Ausgabe", its column headers, and its rows: its cells in order, as
    // many to a row as it has column headers; from the client's thread.
    struct THeardList {
        bool Found = false;
        QStringList Headers;
        QList<QStringList> Rows;
    };
    static THeardList HeardList(const TAtspiRef& dialog)
    {
        THeardList heard;
        const TAtspiRef list = FindShowing(dialog, Tr(u"Ausgabe"_s), u"tree"_s);
        heard.Found = !list.IsNull();
        QStringList cells;
        for (const TAtspiRef& child : Bus().Children(list)) {
            const QString role = Bus().RoleName(child);
            if (role == u"column header"_s)
                heard.Headers << Bus().Name(child);
            else if (role == u"tree item"_s)
                cells << Bus().Name(child);
        }
        const qsizetype columns = heard.Headers.size();
        for (qsizetype i = 0; columns > 0 && i < cells.size(); i += columns)
            heard.Rows << cells.mid(i, columns);
        return heard;
    }

    TFormTasks* Tasks = nullptr;
    TOutputManager* Manager = nullptr;
    std::function<void()> OnTasks;
    std::function<void()> DuringConflict;
    QStringList Conflicts;
};

TEST_F(BusTasks, ACloseWhileWritingIsRefusedAndTheCanceledRunsReportStaysOnTheBus)
{
    AddReplaceAction(u"alt"_s, u"neu\u4E00"_s);
    // b.txt is Windows-1252 text, which cannot hold the new character: its
    // question holds the run.
    AddFiles(
        { Dir.writeFile(u"a.txt"_s, "alt"), Dir.writeFile(u"b.txt"_s, "alt \xFC"), Dir.writeFile(u"c.txt"_s, "alt") });
    testing::TMessageCounter restored(MSG_RESTORE_PREVIEW_STATE);

    // While the run is held: the close box, then Escape, as the user asks
    // the window to close; then "Abbrechen" through the bus.
    bool refused = false;
    bool shownWhileWriting = false;
    testing::TAtspiActionCall cancel;
    bool canceled = false;
    DuringConflict = [&] {
        Tasks->close();
        QTest::keyClick(Tasks, Qt::Key_Escape);
        refused = Tasks->isVisible() && Tasks->Phase() == TFormTasks::TPhase::phWriting;
        testing::RunBesideEventLoop([&] {
            const TAtspiRef dialog = TasksDialog();
            shownWhileWriting = !dialog.IsNull();
            if (dialog.IsNull())
                return;
            cancel = PressButton(dialog, Tr(u"Abbrechen"_s), kAnswerMs);
            canceled = WaitOnMainThread([this] { return Manager->Cancel(); });
        });
    };

    // "Start" through the bus; after the run, what the window tells, then
    // "Schließen" through the bus.
    testing::TAtspiActionCall start;
    bool ended = false;
    bool shownAfter = false;
    THeardList heardList;
    QStringList heardLabels;
    QList<QStringList> rows;
    QString status;
    testing::TAtspiActionCall close;
    bool gone = false;
    bool goneFromBus = false;
    OnTasks = [&] {
        Tasks->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Tasks));
        testing::RunBesideEventLoop([&] {
            // The bridge tells of the window a moment after it showed.
            TAtspiRef dialog;
            WaitUntil([&] { return !(dialog = TasksDialog()).IsNull(); });
            start = PressButton(dialog, Tr(u"Start"_s), kAnswerMs);
        });
        ASSERT_TRUE(start.Replied) << start.Error.toStdString();
        ended = WaitFor([this] { return Tasks->Phase() == TFormTasks::TPhase::phEnded; });
        if (!ended)
            return;
        const QAbstractItemModel* model =
            FindChildByName<QTreeView>(FormAs<TFormOutputInfo>(TFormId::fiOutputInfo), u"lvInfo"_s)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << QStringList{ model->index(row, 0).data().toString(), model->index(row, 1).data().toString() };
        status = FindChildByName<QLabel>(Tasks, u"lblStatus"_s)->text();
        testing::RunBesideEventLoop([&] {
            const TAtspiRef dialog = TasksDialog();
            shownAfter = !dialog.IsNull();
            if (dialog.IsNull())
                return;
            heardList = HeardList(dialog);
            heardLabels = ShowingNames(dialog, u"label"_s);
            close = PressButton(dialog, Tr(u"Schließen"_s), kAnswerMs);
            gone = WaitOnMainThread([this] { return !Tasks->isVisible(); });
            goneFromBus = WaitUntil([] { return TasksDialog().IsNull(); });
        });
    };
    TMessenger::Instance().InformReceivers(MSG_SHOW_TASKS);

    EXPECT_EQ(Conflicts, QStringList{ Dir.filePath(u"b.txt"_s) });
    EXPECT_TRUE(refused) << "the close ended the window while files were written";
    EXPECT_TRUE(shownWhileWriting) << "no showing dialog \"Aufgaben\" on the bus after the close";
    EXPECT_TRUE(cancel.Replied) << cancel.Error.toStdString();
    EXPECT_TRUE(canceled) << "\"Abbrechen\" through the bus did not cancel the run";
    ASSERT_TRUE(ended) << "the run did not end";

    // The run ended canceled: b.txt skipped, a.txt and c.txt (prepared
    // before the question) discarded unwritten.
    EXPECT_EQ(Desktop.Answerer->Messages, QStringList{ u"Vorgang abgebrochen"_s });
    EXPECT_EQ(Desktop.Answerer->Captions, QStringList{ u"Information"_s });
    EXPECT_EQ(status, u"Status: 0 geschrieben, 0 unverändert, 1 übersprungen, 0 fehlgeschlagen, 2 nicht geschrieben"_s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0], Dir.filePath(u"a.txt"_s));
    EXPECT_EQ(rows[1][0], Dir.filePath(u"b.txt"_s));
    EXPECT_TRUE(rows[1][1].contains(u"\u4E00"_s)) << rows[1][1].toStdString();
    EXPECT_EQ(rows[2][0], Dir.filePath(u"c.txt"_s));

    // What the screen reader hears of it.
    EXPECT_TRUE(shownAfter) << "the report did not stay in front of the user";
    EXPECT_TRUE(heardList.Found) << "no showing tree \"Ausgabe\"";
    EXPECT_EQ(heardList.Headers, (QStringList{ u"Pfad"_s, u"Status"_s }));
    EXPECT_EQ(heardList.Rows, rows);
    EXPECT_TRUE(heardLabels.contains(status)) << heardLabels.join(u" | "_s).toStdString();
    EXPECT_TRUE(close.Replied) << close.Error.toStdString();
    EXPECT_TRUE(gone) << "\"Schließen\" through the bus did not close the window";
    EXPECT_TRUE(goneFromBus);
    EXPECT_EQ(restored.Count, 1);

    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "alt");
    EXPECT_EQ(Dir.readFile(u"b.txt"_s), "alt \xFC");
    EXPECT_EQ(Dir.readFile(u"c.txt"_s), "alt");
}

} // namespace
} // namespace pyrax
