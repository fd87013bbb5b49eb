// The window run as a whole: the real windows on the offscreen platform, with
// the data folder in the test's temporary home.

#include "ui/start/program.h"

#include "engine/actions/actionlist.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/sources/sources.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/start/datamodule.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::TFakeDesktop;

// Whether the scheduler's timer can hand out work now.
bool HandsOutWork()
{
    // True only while the scheduler's timer runs and the handler is enabled; either one off means
    // nothing is handed out.
    const TActionHandler& handler = TActionHandler::Instance();
    return handler.TimerActive() && handler.Enabled();
}

// Records the messages it is told, with whether the scheduler could hand out
// work at that moment.
class TMessageLog : public IReceiveMessages {
public:
    // Registers with the messenger for its whole lifetime. The tests declare it before the
    // TProgram, so it is removed only after the program has been torn down.
    TMessageLog() { TMessenger::Instance().AddReceiver(this); }
    ~TMessageLog() override { TMessenger::Instance().RemoveReceiver(this); }

    void OnMessage(const TMsgInfo& msg) override
    {
        // Only watched messages are logged, each with the scheduler state at the moment of
        // delivery, e.g. "MSG_SETTINGS_LOADED timer off".
        if (Watched.contains(msg.Msg))
            Log << MessageName(msg.Msg) + (HandsOutWork() ? u" timer on"_s : u" timer off"_s);
        // The callback runs after the log line, so the logged timer state is the one from before
        // the callback spins the event loop.
        if (OnWatched && Watched.contains(msg.Msg))
            OnWatched(msg.Msg);
    }

    // Message ids to record; while empty, nothing is logged and OnWatched is never called.
    QList<int32_t> Watched;
    QStringList Log;
    std::function<void(int32_t)> OnWatched;
};

// Records every state the scheduler hands out.
class TStateLog : public IReadStateInfo {
public:
    // Registers with the scheduler, which calls OnStateChanged each time it hands out a state.
    TStateLog() { TActionHandler::Instance().AddReceiver(this); }
    ~TStateLog() override { TActionHandler::Instance().RemoveReceiver(this); }
    void OnStateChanged() override
    {
        const QString& name = TActionStates::Instance().ActionToExecute();
        // An empty action name carries no work to record, so only named states end up in Told.
        if (!name.isEmpty())
            Told << name;
    }
    QStringList Told;
};

// Spins the event loop until `done` is true or `ms` milliseconds have passed, 10 seconds by
// default; false on timeout.
bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    return QTest::qWaitFor(done, ms);
}

QString ReadSettingsFile()
{
    QFile file(GetPathes().OfFile.Settings);
    // A missing or unreadable file gives an empty string, which the tests read as "nothing saved
    // yet".
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ProgramTest : public ::testing::Test {
protected:
    // Each test that closes the main window writes the settings file; removing it lets the next
    // test's ReadSettingsFile start empty.
    void TearDown() override { QFile::remove(GetPathes().OfFile.Settings); }

    TFakeDesktop Desktop;
    // Pins the screen to 96 DPI for every test of the fixture, so window sizes do not depend on
    // the test machine.
    testing::TPinnedDpi Dpi{ 96 };
};

TEST_F(ProgramTest, NoStateIsHandedOutBeforeTheOptionsAreApplied)
{
    TMessageLog messages;
    messages.Watched = { MSG_SETTINGS_LOADED, MSG_OPTIONS_APPLIED };
    TStateLog states;
    // Work is due before the program starts; the event loop runs while the
    // settings are announced, and still nothing may be handed out.
    TActionStates::Instance().CheckProcessingState().MarkAsPlanned();
    // Each watched announcement waits 120 ms inside the event loop. If the timer were already on
    // during that wait, the planned state would be handed out and would appear in `states.Told`.
    messages.OnWatched = [&](int32_t) { QTest::qWait(120); };

    TProgram program({});
    program.Start();
    // Both announcements arrive before the timer runs, in this order.
    EXPECT_EQ(messages.Log, QStringList({ u"MSG_SETTINGS_LOADED timer off"_s, u"MSG_OPTIONS_APPLIED timer off"_s }));
    EXPECT_TRUE(states.Told.isEmpty());
    // Once Start returns, the timer is on, and the work planned earlier is handed out in a later
    // turn of the event loop.
    EXPECT_TRUE(HandsOutWork());
    EXPECT_TRUE(WaitFor([&] { return states.Told.contains(u"CheckProcessingState"_s); }));
}

TEST_F(ProgramTest, WindowsAreCreatedInOrderAndPlacedByName)
{
    TProgram program({});
    program.Start();
    TFormMain* main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Form(TFormId::fiMain), main);
    // The embedded windows sit in their places, the others are top-level.
    for (TFormId id : { TFormId::fiStatusBar, TFormId::fiHeader, TFormId::fiActionList, TFormId::fiActionSettings }) {
        // A form id without a registered window gives null and is skipped rather than failing.
        if (QWidget* form = Form(id)) {
            SCOPED_TRACE(FormName(id).toStdString());
            EXPECT_EQ(form->window(), main);
        }
    }
    ASSERT_NE(Form(TFormId::fiExceptionInfo), nullptr);
    EXPECT_TRUE(Form(TFormId::fiExceptionInfo)->isWindow());
    // Host panels are looked up by form name. A form without a host, like the about window, gives
    // null.
    EXPECT_EQ(GetHostPanel(u"FormPreview"_s), testing::FindChildByName(main, u"pnlPreview"_s));
    EXPECT_EQ(GetHostPanel(u"FormAbout"_s), nullptr);
    EXPECT_EQ(GetHostPanel(u"FormOutputInfo"_s), testing::FindChildByName(Form(TFormId::fiTasks), u"tbsOutput"_s));
    // The wizards are registered.
    EXPECT_TRUE(FormAvailable(TFormId::fiBatchGenerator));
    EXPECT_TRUE(FormAvailable(TFormId::fiFileSearch));
    ASSERT_NE(Form(TFormId::fiActionList), nullptr);
    EXPECT_EQ(Form(TFormId::fiActionList)->parentWidget(), testing::FindChildByName(main, u"pnlActionList"_s));
    EXPECT_EQ(Form(TFormId::fiActionSettings)->parentWidget(), testing::FindChildByName(main, u"pnlActionsettings"_s));
    EXPECT_EQ(GetActionTreeView(), testing::FindChildByName(Form(TFormId::fiActionList), u"tvActions"_s));
    // Starting the program runs no dialog; this keeps the next check limited to the options
    // dialog.
    EXPECT_TRUE(Desktop.Ui->ExecutedDialogs.isEmpty());
    // A window that exists opens on its page.
    ShowOptionsDialog(2);
    EXPECT_EQ(Desktop.Ui->ExecutedDialogs, QStringList({ u"FormOptions"_s }));
    EXPECT_EQ(testing::FindChildByName<QTabWidget>(Form(TFormId::fiOptions), u"pcOptions"_s)->currentIndex(), 2);
}

TEST_F(ProgramTest, DroppedFilesReachTheFileListAndClosingSavesTheWindowSettings)
{
    testing::TTempDir dir;
    const QString first = dir.writeFile(u"data/first.txt"_s, "eins\r\n");
    const QString second = dir.writeFile(u"data/more/second.txt"_s, "zwei\r\n");

    TProgram program({});
    program.Start();
    TFormMain* main = program.MainWindow();
    ASSERT_TRUE(testing::ShowAndWait(main));
    main->resize(1300, 900);

    QMimeData mime;
    // Two local files and one web URL. The count of 2 below shows that the non-local URL is left
    // out.
    mime.setUrls({ QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl(u"https://example.org/x"_s) });
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    // The window must accept the drag enter first; without it a real drop would never be
    // delivered.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &drop);
    EXPECT_TRUE(drop.isAccepted());

    ASSERT_TRUE(WaitFor([] { return TSourceInfoRoot::Instance()->FileCount() == 2; }));
    EXPECT_NE(TSourceInfoRoot::Instance()->Find(first), nullptr);
    EXPECT_NE(TSourceInfoRoot::Instance()->Find(second), nullptr);
    // The last path is the folder of the first dropped file, ending in a slash.
    EXPECT_EQ(TSettings::Instance()->FLastPath, dir.filePath(u"data/"_s));
    // The pipeline goes on to the shown list, though no file list window exists.
    EXPECT_TRUE(WaitFor([] { return TSources::Instance()->List().size() == 2; }));

    main->close();
    const QString settings = ReadSettingsFile();
    EXPECT_TRUE(settings.contains(u"<MainWindow>"_s)) << settings.toStdString();
    // The width comes from the resize to 1300 above and is written when the window closes.
    EXPECT_TRUE(settings.contains(u"<Width>1300</Width>"_s)) << settings.toStdString();
    EXPECT_TRUE(settings.contains(u"<ActionPanel>"_s)) << settings.toStdString();
    EXPECT_TRUE(settings.contains(u"ExceptionInfoWindow"_s)) << settings.toStdString();
}

TEST_F(ProgramTest, CommandLineFilesAreBookedOnceTheWindowIsShown)
{
    testing::TTempDir dir;
    const QString file = dir.writeFile(u"data/a.txt"_s, "a");
    dir.writeFile(u"data/sub/b.txt"_s, "b");
    // A file, a folder holding one file, and a path that does not exist.
    TProgram program({ file, dir.filePath(u"data/sub"_s), dir.filePath(u"missing.txt"_s) });
    program.Start();
    // All three arguments are held unchecked until the window is shown.
    EXPECT_EQ(program.MainWindow()->SourceList().size(), 3);
    QTest::qWait(100);
    // Even after 100 ms of event loop nothing is booked, because booking waits for the show.
    EXPECT_EQ(TSourceInfoRoot::Instance()->FileCount(), 0);
    ASSERT_TRUE(testing::ShowAndWait(program.MainWindow()));
    // a.txt and b.txt from the folder are booked; the missing path adds nothing.
    ASSERT_TRUE(WaitFor([] { return TSourceInfoRoot::Instance()->FileCount() == 2; }));
    EXPECT_TRUE(program.MainWindow()->SourceList().isEmpty());
}

#ifdef PYRAX_EXAMPLES_DIR
TEST_F(ProgramTest, OneProfileOnTheCommandLineIsLoaded)
{
    testing::TTempDir dir;
    QFile example(QStringLiteral(PYRAX_EXAMPLES_DIR) + u"/lngDe/Profiles/Leerzeilen entfernen.PyxProfile"_s);
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    // The example profile is copied under an upper-case extension and a new base name. The list
    // then takes its name, "Report", from that file name.
    const QString profile = dir.writeFile(u"Report.PYXPROFILE"_s, example.readAll());
    TProgram program({ profile });
    program.Start();
    EXPECT_TRUE(program.MainWindow()->SourceList().isEmpty());
    ASSERT_TRUE(testing::ShowAndWait(program.MainWindow()));
    ASSERT_TRUE(WaitFor([] { return TOpActionList::Instance()->ListName() == u"Report"; }));
    EXPECT_FALSE(TOpActionList::Instance()->IsEmpty());
    EXPECT_EQ(TSourceInfoRoot::Instance()->FileCount(), 0);
}
#endif

TEST_F(ProgramTest, CloseAsksFirstThenStopsTheSchedulerThenSavesThenAnnouncesTheEnd)
{
    TProgram program({});
    program.Start();
    TFormMain* main = program.MainWindow();
    ASSERT_TRUE(testing::ShowAndWait(main));
    // A changed list is what makes the close ask before clearing.
    ASSERT_NE(TOpActionList::Instance()->InsertNewAction(TOperationType::otTextReplace), nullptr);
    ASSERT_TRUE(TOpActionList::Instance()->Changed());

    QStringList steps;
    Desktop.Answerer->OnAsk = [&](const QString& text) {
        // The question is asked while the scheduler is still enabled.
        steps << u"ask"_s + (TActionHandler::Instance().Enabled() ? u", scheduler on"_s : u", scheduler off"_s);
        EXPECT_TRUE(text.contains(u"Aktionsliste"_s));
    };
    Desktop.Answerer->Answer = kIdYes; // the save dialog does not exist yet: nothing happens
    TMessageLog messages;
    messages.Watched = { MSG_ACTION_LIST_CLOSING };
    messages.OnWatched = [&](int32_t) {
        // Records, at the closing announcement, whether the scheduler is already off and whether
        // the settings file has already been written.
        steps << u"closing"_s + (TActionHandler::Instance().Enabled() ? u", scheduler on"_s : u", scheduler off"_s)
                     + (ReadSettingsFile().isEmpty() ? u", nothing saved"_s : u", settings saved"_s);
    };
    // Work that is still running when the window closes is waited for: the
    // close returns at once (no event is handled inside it), and the window
    // closes once the work has ended.
    TActionState& running = TActionStates::Instance().CalculateFullPreview();
    running.MarkAsStarted();
    // Ends the running work after 300 ms, from inside the event loop the test spins while waiting.
    QTimer::singleShot(300, [&] {
        steps << u"work ended"_s;
        running.MarkAsExecuted();
    });
    QElapsedTimer clock;
    clock.start();
    // The close is refused at once while work runs; only the question has happened so far.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(steps, QStringList({ u"ask, scheduler on"_s }));
    EXPECT_FALSE(main->close()) << "a second close waits with the first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 10000));
    // At least 250 ms passed, so the window waited for the 300 ms work rather than closing early;
    // the 50 ms gap allows for timer slack.
    EXPECT_GE(clock.elapsed(), 250);
    // Order: ask with the scheduler on, work ends, then the closing announcement with the
    // scheduler off and the settings already saved.
    EXPECT_EQ(steps,
              QStringList({ u"ask, scheduler on"_s, u"work ended"_s, u"closing, scheduler off, settings saved"_s }));
}

// Work that does not end keeps the window only until the limit: it closes in
// every case, with the settings saved.
TEST_F(ProgramTest, WorkThatDoesNotEndKeepsTheWindowOnlyUntilTheLimit)
{
    TProgram program({});
    program.Start();
    TFormMain* main = program.MainWindow();
    ASSERT_TRUE(testing::ShowAndWait(main));
    TActionState& running = TActionStates::Instance().CalculateFullPreview();
    running.MarkAsStarted();
    EXPECT_FALSE(main->close());
    // The main window's close-limit timer caps how long running work may hold the close.
    auto* limit = main->findChild<QTimer*>(u"timCloseLimit"_s);
    ASSERT_NE(limit, nullptr);
    ASSERT_TRUE(limit->isActive());
    EXPECT_GE(limit->interval(), 10000) << "work gets time to stop";
    // Shortening the interval and restarting lets the test see the limit fire without waiting 10
    // seconds.
    limit->setInterval(100);
    limit->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 10000));
    // Even closing at the limit, with work still marked running, writes the settings.
    EXPECT_FALSE(ReadSettingsFile().isEmpty());
    // The state object is shared through TActionStates::Instance(); ending the work here leaves it
    // not running for later tests.
    running.MarkAsExecuted();
}

TEST_F(ProgramTest, TheCloseAsksNothingWhenTheListIsUnchangedOrTheOptionSaysSo)
{
    TProgram program({});
    program.Start();
    TFormMain* main = program.MainWindow();
    ASSERT_TRUE(testing::ShowAndWait(main));
    TOpActionList::Instance()->InsertNewAction(TOperationType::otTextReplace);
    // The list is changed, but this option turns the question off; the settings are still saved on
    // close.
    TOptions::Instance()->FConfirmClearActionList = false;
    main->close();
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty());
    EXPECT_FALSE(ReadSettingsFile().isEmpty());
}

TEST_F(ProgramTest, TheStartUpUpdateCheckRunsOnlyWhenTheOptionsAskForIt)
{
    {
        // The first run only writes options with the update check on. Its scope ends so that
        // program is torn down before the second one starts and reads them.
        TProgram program({});
        program.Start();
        ASSERT_NE(program.DataModule(), nullptr);
        EXPECT_FALSE(program.DataModule()->UpdateCheckStarted());
        TOptions::Instance()->FCheckForUpdates = true;
        ASSERT_TRUE(TOptions::Instance()->Save());
    }
    TProgram program({});
    program.Start();
    EXPECT_TRUE(program.DataModule()->UpdateCheckStarted());
    // The check is a single running HTTP download.
    EXPECT_EQ(program.DataModule()->HttpFile().RunningCount(), 1);
    // Removes the options file so that later tests do not start with the update check on.
    QFile::remove(GetPathes().OfFile.Options);
}

TEST(UpdateCheck, OnlyAStrictlyNewerVersionIsAnnounced)
{
    // The own version has three parts; the listed entries have "name;version" lines.
    const TVersionInfoRec own = StrToVersion(u"1.2.3");
    const struct {
        QString Content;
        bool Newer;
    } cases[] = {
        { {}, false },
        { u"Pyrax;1.2.3.0"_s, false },
        { u"Pyrax;1.2.4.0"_s, true },
        { u"Other;9.0.0.0\r\nPyrax;2.0.0.0\r\n"_s, true },
        { u"Pyrax;1.2.2.9"_s, false },
        { u"Pyrax;1.3"_s, false },
        { u"<html>not found</html>"_s, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content.toStdString());
        EXPECT_EQ(NewerVersionListed(c.Content, own), c.Newer);
    }
}

} // namespace
} // namespace pyrax
