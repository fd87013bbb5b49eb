// Writing from the window: the output choices and what they give the writer,
// the output list's rows and the run's status, the conflict window's answers
// reaching the writer, and the tasks window's three phases.

#include "ui/writing/tasks.h"

#include "engine/config/options.h"
#include "engine/events/actionhandler.h"
#include "engine/output/outputmanager.h"
#include "engine/sources/sources.h"
#include "kit/buttons/button.h"
#include "ui/shell/engineinstances.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/writingprogram_test.h"
#include "ui/writing/outputconflict.h"
#include "ui/writing/outputinfo.h"
#include "ui/writing/outputoptions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

// Walks all eight combinations of the three choices (overwrite radio, zip-backup box,
// overwrite-existing box). With overwrite chosen, only the backup box counts: it picks
// bakBackupToZip or bakNoBackup, and the existing box is ignored. With new files, the backup is
// always bakNoBackup, and the existing box picks outNewOverwrite or outNew. The last two expected
// fields say which box is enabled: the backup box with overwrite, the existing box with new files.
TEST(OutputOptions, MapTheChoicesOntoTheRunsTypeAndBackup)
{
    using OT = TOutputType;
    using BT = TBackupType;
    // Overwrite is the radio choice, Backup the zip box and Existing the overwrite-existing box.
    // Expected holds the four fields compared below.
    const struct {
        bool Overwrite, Backup, Existing;
        TOutputOptions Expected;
    } cases[] = {
        { true, true, true, { OT::outOverwrite, BT::bakBackupToZip, true, false } },
        { true, true, false, { OT::outOverwrite, BT::bakBackupToZip, true, false } },
        { true, false, true, { OT::outOverwrite, BT::bakNoBackup, true, false } },
        { true, false, false, { OT::outOverwrite, BT::bakNoBackup, true, false } },
        { false, true, true, { OT::outNewOverwrite, BT::bakNoBackup, false, true } },
        { false, false, true, { OT::outNewOverwrite, BT::bakNoBackup, false, true } },
        { false, true, false, { OT::outNew, BT::bakNoBackup, false, true } },
        { false, false, false, { OT::outNew, BT::bakNoBackup, false, true } },
    };
    for (const auto& c : cases) {
        // Prints the three flags together, so a failing row shows as its pattern of three booleans
        // in the trace.
        SCOPED_TRACE(::testing::Message() << c.Overwrite << c.Backup << c.Existing);
        // MapOutputOptions takes the three choices in the same order as the table's first three
        // columns.
        const TOutputOptions options = MapOutputOptions({ c.Overwrite, c.Backup, c.Existing });
        EXPECT_EQ(options.OutputType, c.Expected.OutputType);
        EXPECT_EQ(options.BackupType, c.Expected.BackupType);
        EXPECT_EQ(options.BackupEnabled, c.Expected.BackupEnabled);
        EXPECT_EQ(options.OverwriteExistingEnabled, c.Expected.OverwriteExistingEnabled);
    }
}

// The counts come in the order written, unchanged, skipped, failed, not written. These are the
// same five numbers the status text lists.
TEST(OutputOptions, ARunWithSkippedOrFailedFilesIsNoPlainSuccess)
{
    // Every row points at the same source; only the status and the skipped flag differ between
    // rows.
    TSourceInfo source{ TFileInfo() };
    TOutputInfoList list;
    // Appends one row to the output list with the given file status and skipped flag.
    const auto add = [&](TFileOutputStatus status, bool skipped) {
        TOutputInfo& item = list.Add(&source, QDateTime::currentDateTime());
        item.SetFileOutputStatus(status);
        item.SetSkipped(skipped);
    };
    add(TFileOutputStatus::fosSuccess, false);
    add(TFileOutputStatus::fosSuccess, false);
    add(TFileOutputStatus::fosUnchanged, false);
    // Two successes and one unchanged give {2, 1, 0, 0, 0}. Unchanged files do not spoil a clean
    // success, so the short status text is used.
    EXPECT_EQ(CountOutputs(list), (TOutputCounts{ 2, 1, 0, 0, 0 }));
    EXPECT_TRUE(IsCleanSuccess(TOutputResult::oprSuccess, CountOutputs(list)));
    EXPECT_EQ(OutputStatusText(TOutputResult::oprSuccess, CountOutputs(list)), u"Status: Dateien wurden geschrieben"_s);

    // A failed row marked skipped is counted as skipped, not failed.
    add(TFileOutputStatus::fosFailed, true);
    add(TFileOutputStatus::fosFailed, false);
    add(TFileOutputStatus::fosBackupFailed, false);
    add(TFileOutputStatus::fosNotYetWritten, false);
    const TOutputCounts counts = CountOutputs(list);
    // Trace: the skipped failure adds 1 to skipped. fosFailed and fosBackupFailed each add 1 to
    // failed, giving 2. fosNotYetWritten adds 1 to not written. The result is {2, 1, 1, 2, 1}.
    EXPECT_EQ(counts, (TOutputCounts{ 2, 1, 1, 2, 1 }));
    EXPECT_FALSE(IsCleanSuccess(TOutputResult::oprSuccess, counts));
    EXPECT_EQ(OutputStatusText(TOutputResult::oprSuccess, counts),
              u"Status: 2 geschrieben, 1 unverändert, 1 übersprungen, 2 fehlgeschlagen, 1 nicht geschrieben"_s);
    // With a zero in the not-written count, the text leaves out its "nicht geschrieben" part but
    // keeps the other zeros.
    EXPECT_EQ(OutputStatusText(TOutputResult::oprSuccess, { 3, 0, 1, 0, 0 }),
              u"Status: 3 geschrieben, 0 unverändert, 1 übersprungen, 0 fehlgeschlagen"_s);
    // A canceled run is never a clean success, even when every counted file was written.
    EXPECT_FALSE(IsCleanSuccess(TOutputResult::oprCancelled, { 3, 0, 0, 0, 0 }));
}

// The preset checks a radio only for retry and skip, and OK is enabled only while a radio is
// checked. Clicking a radio and then OK records the matching answer.
TEST(ConflictWindow, PresetChoiceEnablesOkAndOkGivesTheAnswer)
{
    testing::TPinnedDpi dpi(96);
    TFormOutputConflict window;
    auto* ok = FindChildByName<TVYXButton>(&window, u"btnOK"_s);
    auto* retry = FindChildByName<QRadioButton>(&window, u"rbtnRetry"_s);
    auto* skip = FindChildByName<QRadioButton>(&window, u"rbtnSkip"_s);
    auto* skipAll = FindChildByName<QRadioButton>(&window, u"rbtnSkipAll"_s);
    auto* cancel = FindChildByName<QRadioButton>(&window, u"rbtnCancel"_s);
    // The info label joins the file name and the error status into one sentence.
    window.SetFileName(u"/daten/b.txt"_s);
    window.SetStatus(u"Zugriff verweigert"_s);
    EXPECT_EQ(
        FindChildByName<QLabel>(&window, u"lblInfo"_s)->text(),
        u"Folgende Datei konnte nicht geschrieben werden: \"/daten/b.txt\" - Fehlermeldung: \"Zugriff verweigert\""_s);

    // crUnknown, crSkipAll and crCancel as presets check no radio. So the user must pick one of
    // them actively before OK is enabled.
    const struct {
        TConflictResponse Preset;
        QRadioButton* Checked;
    } presets[] = { { TConflictResponse::crUnknown, nullptr },
                    { TConflictResponse::crRetry, retry },
                    { TConflictResponse::crSkip, skip },
                    { TConflictResponse::crSkipAll, nullptr },
                    { TConflictResponse::crCancel, nullptr } };
    for (const auto& preset : presets) {
        SCOPED_TRACE(EnumToName(preset.Preset).toStdString());
        window.SetResponse(preset.Preset);
        // Each radio must be checked only if it is the expected one, so a stale check from the
        // previous preset would fail here.
        for (QRadioButton* choice : { retry, skip, skipAll, cancel })
            EXPECT_EQ(choice->isChecked(), choice == preset.Checked) << choice->objectName().toStdString();
        EXPECT_EQ(ok->isEnabled(), preset.Checked != nullptr);
    }

    const struct {
        QRadioButton* Choice;
        TConflictResponse Answer;
    } answers[] = { { retry, TConflictResponse::crRetry },
                    { skip, TConflictResponse::crSkip },
                    { skipAll, TConflictResponse::crSkipAll },
                    { cancel, TConflictResponse::crCancel } };
    // The window must be shown and exposed for the mouse clicks below to reach its widgets.
    ASSERT_TRUE(testing::ShowAndWait(&window));
    // Each round clears the preset first, so only the click enables OK. The radio is clicked near
    // its left edge at mid height.
    for (const auto& answer : answers) {
        window.SetResponse(TConflictResponse::crUnknown);
        QTest::mouseClick(answer.Choice, Qt::LeftButton, {}, QPoint(4, answer.Choice->height() / 2));
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        EXPECT_TRUE(window.Answered());
        EXPECT_EQ(window.Response(), answer.Answer);
        // Shows the window again before the next round of clicks.
        window.show();
    }
    // Escape asks nothing to end: the writing waits for an answer.
    window.SetResponse(TConflictResponse::crUnknown);
    // Escape neither closes the window nor counts as an answer. The writer would otherwise go on
    // without a decision.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Answered());
    // A cancel signal ends it; the writing takes that as a cancel.
    window.EndWithoutAnswer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Answered());
}

// The questions end as a cancel when the window closes without an answer,
// whichever way it closes while it waits.
TEST(ConflictWindow, QuestionEndedWithoutAnAnswerIsACancel)
{
    // The fake desktop replaces each dialog's modal run with OnExec. Here the run ends at once
    // without an answer, and Ask turns that into crCancel.
    testing::TPinnedDpi dpi(96);
    testing::TFakeDesktop desktop;
    TFormOutputConflict window;
    TConflictQuestions questions;
    desktop.Ui->OnExec = [&window](QDialog& dialog) {
        // An ASSERT inside the lambda only leaves the lambda; the test still checks Ask's result.
        ASSERT_EQ(&dialog, &window);
        window.EndWithoutAnswer();
    };
    EXPECT_EQ(questions.Ask(window, u"/daten/b.txt"_s, u"Zugriff verweigert"_s), TConflictResponse::crCancel);
}

// The fixture runs the writing program with its real forms. Any modal window goes through OnExec,
// so tests can act inside the tasks window's modal run and answer each conflict window.
class TasksWindowTest : public testing::TWritingProgram {
protected:
    void SetUp() override
    {
        TWritingProgram::SetUp();
        // The forms are looked up by their ids in the running program; the tests below use these
        // same instances.
        Tasks = FormAs<TFormTasks>(TFormId::fiTasks);
        ASSERT_NE(Tasks, nullptr);
        Output = FormAs<TFormOutputInfo>(TFormId::fiOutputInfo);
        ASSERT_NE(Output, nullptr);
        // One button serves all three phases; its caption is read as "Start", "Abbrechen" or
        // "Schließen".
        Button = FindChildByName<TVYXButton>(Tasks, u"btnCancel"_s);
        Manager = &TEngineInstances::Instance()->OutputManager();
        // A conflict window gets the next queued answer. The tasks window runs OnTasks, if set, as
        // if it were its modal session. Any other dialog returns at once.
        Desktop.Ui->OnExec = [this](QDialog& dialog) {
            if (auto* conflict = qobject_cast<TFormOutputConflict*>(&dialog))
                AnswerConflict(*conflict);
            else if (&dialog == Tasks && OnTasks)
                OnTasks();
        };
    }

    // Answers the next conflict with the next of Answers (cancel when none is left).
    void AnswerConflict(TFormOutputConflict& window)
    {
        // Records which file asked and what answer the window offered as preset, so tests can
        // check both.
        Conflicts << window.FileName();
        Presets << window.Response();
        // When Answers runs out, every further conflict is answered with cancel.
        const TConflictResponse answer = Answers.isEmpty() ? TConflictResponse::crCancel : Answers.takeFirst();
        // The array is indexed by the answer's enum value, so its order must follow the enum.
        // crUnknown sits at 0 and has no radio.
        const char* const names[] = { "", "rbtnRetry", "rbtnSkip", "rbtnSkipAll", "rbtnCancel" };
        auto* choice = FindChildByName<QRadioButton>(&window, QString::fromLatin1(names[static_cast<int>(answer)]));
        choice->click();
        auto* ok = FindChildByName<TVYXButton>(&window, u"btnOK"_s);
        // OK is pressed with a mouse click on its centre, as the other tests do.
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        // Runs while the writer still waits for this conflict window to return. Tests use it to
        // act in the tasks window in the middle of a run.
        if (DuringConflict)
            DuringConflict();
    }

    void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center()); }

    // Opens the tasks window as "Speichern..." does, runs `choose` on its
    // settings page, starts and waits for the end of the writing, then
    // closes it with "Schließen".
    void WriteWithTasksWindow(const std::function<void()>& choose = {})
    {
        // Runs inside the tasks window's modal session. It clicks "Start", then waits on the
        // worker until phEnded. It copies each output row (path, state), the status text and
        // whether the success image shows, before "Schließen" closes the window.
        OnTasks = [this, choose] {
            EXPECT_EQ(Tasks->Phase(), TFormTasks::TPhase::phStart);
            EXPECT_EQ(Button->Caption(), u"Start"_s);
            if (choose)
                choose();
            Click(Button);
            // WaitFor keeps events flowing, so the worker's progress and end messages reach the
            // window while the test waits.
            ASSERT_TRUE(WaitFor([this] { return Tasks->Phase() == TFormTasks::TPhase::phEnded; }));
            EXPECT_EQ(Button->Caption(), u"Schließen"_s);
            Rows.clear();
            const QAbstractItemModel* model = FindChildByName<QTreeView>(Output, u"lvInfo"_s)->model();
            for (int row = 0; row < model->rowCount(); ++row)
                Rows << QStringList{ model->index(row, 0).data().toString(), model->index(row, 1).data().toString() };
            Status = FindChildByName<QLabel>(Tasks, u"lblStatus"_s)->text();
            Success = !FindChildByName<QLabel>(Tasks, u"imgSuccess"_s)->isHidden();
            Click(Button);
        };
        // Opens the window as "Speichern..." does. Because OnExec runs OnTasks directly, this
        // returns only after the run and the closing click.
        TMessenger::Instance().InformReceivers(MSG_SHOW_TASKS);
    }

    // Lists the zip archives in the backup folder, so tests can tell whether this run wrote a
    // backup.
    QStringList Archives() const
    {
        QStringList names;
        QDirIterator it(GetPathes().OfFolder.Backups, { u"*.zip"_s }, QDir::Files);
        while (it.hasNext())
            names << it.next();
        return names;
    }

    TFormTasks* Tasks = nullptr;
    TFormOutputInfo* Output = nullptr;
    TVYXButton* Button = nullptr;
    TOutputManager* Manager = nullptr;
    std::function<void()> OnTasks;
    std::function<void()> DuringConflict;
    QList<TConflictResponse> Answers;
    QStringList Conflicts;
    QList<TConflictResponse> Presets;
    QList<QStringList> Rows;
    QString Status;
    bool Success = false;
};

// Each click applies the choices at once. Trace: backup off gives outOverwrite without backup. New
// file gives outNewOverwrite, with the existing box still checked. Clearing existing gives outNew.
// Back to overwrite gives outOverwrite without backup, since the zip box stayed unchecked. Backup
// on gives bakBackupToZip.
TEST_F(TasksWindowTest, TheChoicesSetTheRunsOutputTypeAndBackupAndTheirBoxes)
{
    AddReplaceAction(u"alt"_s, u"neu"_s);
    AddFiles({ Dir.writeFile(u"a.txt"_s, "alt") });
    Tasks->Prepare();
    auto* overwrite = FindChildByName<QRadioButton>(Tasks, u"rbtnOverwrite"_s);
    auto* newFile = FindChildByName<QRadioButton>(Tasks, u"rbtnNewFilename"_s);
    auto* backup = FindChildByName<QCheckBox>(Tasks, u"chkBackupToZip"_s);
    auto* existing = FindChildByName<QCheckBox>(Tasks, u"chkOverwrite"_s);
    auto* pages = FindChildByName<QTabWidget>(Tasks, u"pcOutput"_s);
    // On opening, the defaults are overwrite with a zip backup. The existing box is checked but
    // disabled, and the settings page is the current one.
    EXPECT_TRUE(overwrite->isChecked());
    EXPECT_TRUE(backup->isChecked() && backup->isEnabled());
    EXPECT_TRUE(existing->isChecked() && !existing->isEnabled());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(pages->isTabVisible(0));
    EXPECT_EQ(Manager->List().Count(), 1);

    const auto expect = [&](TOutputType type, TBackupType backupType, bool backupEnabled) {
        EXPECT_EQ(Manager->List().OutputType(), type);
        EXPECT_EQ(Manager->BackupType(), backupType);
        EXPECT_EQ(backup->isEnabled(), backupEnabled);
        EXPECT_EQ(existing->isEnabled(), !backupEnabled);
    };
    backup->click();
    expect(TOutputType::outOverwrite, TBackupType::bakNoBackup, true);
    newFile->click();
    expect(TOutputType::outNewOverwrite, TBackupType::bakNoBackup, false);
    existing->click();
    expect(TOutputType::outNew, TBackupType::bakNoBackup, false);
    overwrite->click();
    expect(TOutputType::outOverwrite, TBackupType::bakNoBackup, true);
    backup->click();
    expect(TOutputType::outOverwrite, TBackupType::bakBackupToZip, true);
    // Closes without writing; this still runs the closing steps of done.
    Tasks->done(QDialog::Rejected);
}

TEST_F(TasksWindowTest, RowsAndStatusShowWrittenUnchangedAndSkippedFiles)
{
    AddReplaceAction(u"alt"_s, u"neu\u4E00"_s);
    // b.txt is Windows-1252 text, which cannot hold the new character.
    AddFiles({ Dir.writeFile(u"a.txt"_s, "alt eins\r\n"), Dir.writeFile(u"b.txt"_s, "alt gr\xFC\xDF"),
               Dir.writeFile(u"c.txt"_s, "nichts") });
    testing::TMessageCounter restored(MSG_RESTORE_PREVIEW_STATE);
    testing::TMessageCounter limited(MSG_LIMIT_BACKUPS);
    // The first b.txt conflict is retried, and the second one skips the file.
    Answers = { TConflictResponse::crRetry, TConflictResponse::crSkip };
    WriteWithTasksWindow();

    EXPECT_EQ(Conflicts, QStringList({ Dir.filePath(u"b.txt"_s), Dir.filePath(u"b.txt"_s) }));
    // The second conflict window opens with the previous answer (retry) already chosen.
    EXPECT_EQ(Presets, QList<TConflictResponse>({ TConflictResponse::crUnknown, TConflictResponse::crRetry }))
        << "the second question offers the answer given before";
    ASSERT_EQ(Rows.size(), 3);
    EXPECT_EQ(Rows[0], QStringList({ Dir.filePath(u"a.txt"_s), u"Ausgabe erfolgreich"_s }));
    EXPECT_EQ(Rows[1][0], Dir.filePath(u"b.txt"_s));
    // b.txt's state names the character it could not hold.
    EXPECT_TRUE(Rows[1][1].contains(u"\u4E00"_s)) << Rows[1][1].toStdString();
    EXPECT_EQ(Rows[2], QStringList({ Dir.filePath(u"c.txt"_s), u"Keine Änderungen festgestellt"_s }));
    // One skipped file is enough to leave the run without the success image.
    EXPECT_EQ(Status, u"Status: 1 geschrieben, 1 unverändert, 1 übersprungen, 0 fehlgeschlagen"_s);
    EXPECT_FALSE(Success);
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty()) << "a run that ended is no failure message";

    // a.txt holds the replacement's bytes and keeps its "\r\n" line end.
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "neu\xE4\xB8\x80 eins\r\n");
    EXPECT_EQ(Dir.readFile(u"b.txt"_s), "alt gr\xFC\xDF");
    // The run wrote a single zip archive: the default backup was on.
    EXPECT_EQ(Archives().size(), 1);
    // Closing with "Schließen" restored the preview and limited the backups once each.
    EXPECT_EQ(restored.Count, 1);
    EXPECT_EQ(limited.Count, 1);
    EXPECT_EQ(Desktop.Ui->ExecutedDialogs,
              QStringList({ u"FormTasks"_s, u"FormOutputConflict"_s, u"FormOutputConflict"_s }));
}

// One skip-all answer covers both b1.txt and b2.txt, so only one question is asked. The second run
// is ended by the cancel answer.
TEST_F(TasksWindowTest, SkipAllAsksOnceAndCancelEndsTheRunWithAnInformation)
{
    AddReplaceAction(u"alt"_s, u"neu\u4E00"_s);
    AddFiles({ Dir.writeFile(u"a.txt"_s, "alt"), Dir.writeFile(u"b1.txt"_s, "alt \xFC"),
               Dir.writeFile(u"b2.txt"_s, "alt \xFC") });
    Answers = { TConflictResponse::crSkipAll };
    WriteWithTasksWindow();
    EXPECT_EQ(Conflicts.size(), 1);
    // b1.txt and b2.txt both count as skipped; a.txt was written.
    EXPECT_EQ(Status, u"Status: 1 geschrieben, 0 unverändert, 2 übersprungen, 0 fehlgeschlagen"_s);

    // Again: a.txt has nothing to replace now; the first conflict ends the run.
    Conflicts.clear();
    Answers = { TConflictResponse::crCancel };
    WriteWithTasksWindow();
    EXPECT_EQ(Conflicts, QStringList({ Dir.filePath(u"b1.txt"_s) }));
    // The canceled conflict counts as failed, and the two other rows count as not written.
    EXPECT_EQ(Status, u"Status: 0 geschrieben, 0 unverändert, 0 übersprungen, 1 fehlgeschlagen, 2 nicht geschrieben"_s);
    // The cancel is reported as an information box, not as an error.
    ASSERT_EQ(Desktop.Answerer->Messages, QStringList({ u"Vorgang abgebrochen"_s }));
    EXPECT_EQ(Desktop.Answerer->Captions, QStringList({ u"Information"_s }));
}

// The files are written on a worker: a click posted while they are written
// is handled by the window's own event loop, never from inside the
// scheduler's hand-out of the writing (where the writer ran and let events
// through before).
TEST_F(TasksWindowTest, AClickPostedWhileWritingIsHandledOutsideTheWriter)
{
    AddReplaceAction(u"alt"_s, u"neu\u4E00"_s);
    AddFiles({ Dir.writeFile(u"a.txt"_s, "alt"), Dir.writeFile(u"b.txt"_s, "alt \xFC") });
    bool clicked = false;
    // Starts as true, so the test fails if the click handler never runs.
    bool inHandOut = true;
    Answers = { TConflictResponse::crRetry };
    bool posted = false;
    DuringConflict = [&] {
        // std::exchange returns the old value and sets posted, so only the first conflict posts
        // the click.
        if (std::exchange(posted, true))
            return;
        // Tasks is the connection's context, so the lambda only runs while the window exists.
        QObject::connect(Button, &TMouseEventPanel::Click, Tasks, [&] {
            clicked = true;
            // True here would mean the click was handled from inside the action handler's hand-out
            // to receivers.
            inHandOut = TActionHandler::Instance().IsTellingReceivers();
        });
        const QPointF at = QRectF(Button->rect()).center();
        const QPointF global = Button->mapToGlobal(at);
        // The events are posted, not sent. They wait in the queue until some event loop handles
        // them, which shows where the button's click is handled.
        QCoreApplication::postEvent(
            Button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(
            Button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {}));
    };
    WriteWithTasksWindow();
    // The click, on "Abbrechen" at that time, did reach the button. The run ends canceled: a.txt
    // keeps its text and no archive remains.
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(inHandOut);
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "alt");
    EXPECT_EQ(Desktop.Answerer->Messages, QStringList({ u"Vorgang abgebrochen"_s }));
    EXPECT_TRUE(Archives().isEmpty());
}

// A close while files are written (Escape, the close box) is refused and
// does not cancel the run: after it the window is still shown, with the
// output list and "Schließen", until the user closes it.
TEST_F(TasksWindowTest, ACloseWhileWritingIsRefusedAndTheWindowStaysWithItsReport)
{
    // b.txt's conflict is skipped. Escape and close() are tried during that conflict and both must
    // leave the window shown in phWriting.
    AddReplaceAction(u"alt"_s, u"neu\u4E00"_s);
    AddFiles(
        { Dir.writeFile(u"a.txt"_s, "alt"), Dir.writeFile(u"b.txt"_s, "alt \xFC"), Dir.writeFile(u"c.txt"_s, "alt") });
    testing::TMessageCounter restored(MSG_RESTORE_PREVIEW_STATE);
    testing::TMessageCounter limited(MSG_LIMIT_BACKUPS);
    Answers = { TConflictResponse::crSkip };
    DuringConflict = [&] {
        QTest::keyClick(Tasks, Qt::Key_Escape);
        Tasks->close();
        EXPECT_TRUE(Tasks->isVisible());
        EXPECT_EQ(Tasks->Phase(), TFormTasks::TPhase::phWriting);
    };
    bool settingsRested = false;
    // The window is really shown, so the close attempts have a visible window to act on.
    OnTasks = [&] {
        Tasks->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Tasks));
        Click(Button);
        ASSERT_TRUE(WaitFor([this] { return Tasks->Phase() == TFormTasks::TPhase::phWriting; }));
        // Read during the run: the settings page must be disabled while files are written.
        settingsRested = !FindChildByName<QWidget>(Tasks, u"tbsSettings"_s)->isEnabled();
        ASSERT_TRUE(WaitFor([this] { return Tasks->Phase() == TFormTasks::TPhase::phEnded; }));
        // Handles any close that may still be queued, so the visibility check below cannot pass
        // too early.
        testing::RunPendingEvents();
        EXPECT_TRUE(Tasks->isVisible()) << "the report stays in front of the user";
        EXPECT_EQ(Button->Caption(), u"Schließen"_s);
        // No closing step has run yet, so the preview is still not restored.
        EXPECT_EQ(restored.Count, 0);
        const QAbstractItemModel* rows = FindChildByName<QTreeView>(Output, u"lvInfo"_s)->model();
        ASSERT_EQ(rows->rowCount(), 3);
        EXPECT_EQ(rows->index(0, 1).data().toString(), u"Ausgabe erfolgreich"_s);
        EXPECT_TRUE(rows->index(1, 1).data().toString().contains(u"\u4E00"_s));
        EXPECT_EQ(rows->index(2, 1).data().toString(), u"Ausgabe erfolgreich"_s);
        Click(Button);
        EXPECT_FALSE(Tasks->isVisible());
        EXPECT_EQ(restored.Count, 1);
    };
    TMessenger::Instance().InformReceivers(MSG_SHOW_TASKS);
    EXPECT_TRUE(settingsRested);
    // Cancel() reports false here but true after "Abbrechen" in the next test: the refused closes
    // did not cancel the run.
    EXPECT_FALSE(Manager->Cancel());
    EXPECT_EQ(Conflicts, QStringList({ Dir.filePath(u"b.txt"_s) }));
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "neu\xE4\xB8\x80");
    EXPECT_EQ(Dir.readFile(u"b.txt"_s), "alt \xFC");
    // c.txt comes after the skipped file and was still written, so the run went on to the end.
    EXPECT_EQ(Dir.readFile(u"c.txt"_s), "neu\xE4\xB8\x80");
    EXPECT_EQ(limited.Count, 1);
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty());
}

// Escape and the close box while files are written, then "Abbrechen": the
// run stops before the next file and ends canceled with its message, and the
// window still shows which files were written, skipped or failed, with
// "Schließen".
TEST_F(TasksWindowTest, AbbrechenStopsBeforeTheNextFileAndTheWindowKeepsItsReport)
{
    // The conflict's retry answer comes after "Abbrechen" was clicked. The retry finds the run
    // canceled, so no second question is asked.
    AddReplaceAction(u"alt"_s, u"neu\u4E00"_s);
    AddFiles(
        { Dir.writeFile(u"a.txt"_s, "alt"), Dir.writeFile(u"b.txt"_s, "alt \xFC"), Dir.writeFile(u"c.txt"_s, "alt") });
    testing::TMessageCounter restored(MSG_RESTORE_PREVIEW_STATE);
    Answers = { TConflictResponse::crRetry };
    DuringConflict = [&] {
        // While the run waits on a conflict, the button already reads "Abbrechen".
        EXPECT_EQ(Button->Caption(), u"Abbrechen"_s);
        QTest::keyClick(Tasks, Qt::Key_Escape);
        Tasks->close();
        EXPECT_TRUE(Tasks->isVisible());
        EXPECT_EQ(restored.Count, 0) << "the window stays while files are written";
        Click(Button);
        // After this click the manager reports the run as canceled.
        EXPECT_TRUE(Manager->Cancel());
    };
    OnTasks = [&] {
        Tasks->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Tasks));
        Click(Button);
        ASSERT_TRUE(WaitFor([this] { return Tasks->Phase() == TFormTasks::TPhase::phEnded; }));
        testing::RunPendingEvents();
        // The cancel is reported once, with the same message as a canceled conflict.
        EXPECT_EQ(Desktop.Answerer->Messages, QStringList({ u"Vorgang abgebrochen"_s }));
        EXPECT_TRUE(Tasks->isVisible()) << "the report stays in front of the user";
        EXPECT_EQ(Button->Caption(), u"Schließen"_s);
        EXPECT_EQ(restored.Count, 0);
        const QAbstractItemModel* rows = FindChildByName<QTreeView>(Output, u"lvInfo"_s)->model();
        ASSERT_EQ(rows->rowCount(), 3);
        // b.txt keeps its failure state in the list after the cancel.
        EXPECT_EQ(rows->index(1, 0).data().toString(), Dir.filePath(u"b.txt"_s));
        EXPECT_TRUE(rows->index(1, 1).data().toString().contains(u"\u4E00"_s));
        EXPECT_EQ(FindChildByName<QLabel>(Tasks, u"lblStatus"_s)->text(),
                  u"Status: 0 geschrieben, 0 unverändert, 0 übersprungen, 1 fehlgeschlagen, 2 nicht geschrieben"_s);
        Click(Button);
        EXPECT_FALSE(Tasks->isVisible());
    };
    TMessenger::Instance().InformReceivers(MSG_SHOW_TASKS);
    EXPECT_EQ(Conflicts.size(), 1) << "the retry found the run canceled";
    // Neither a.txt nor c.txt was written, and no archive remains.
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "alt");
    EXPECT_EQ(Dir.readFile(u"c.txt"_s), "alt");
    EXPECT_EQ(restored.Count, 1);
    EXPECT_TRUE(Archives().isEmpty());
}

// A file is placed where the backup folder should be, so making the folder fails. A failed backup
// stops the whole run before any file is replaced.
TEST_F(TasksWindowTest, AFailedBackupReplacesNothingAndIsReportedAsAnError)
{
    AddReplaceAction(u"alt"_s, u"neu"_s);
    AddFiles({ Dir.writeFile(u"a.txt"_s, "alt"), Dir.writeFile(u"b.txt"_s, "alt") });
    // The backup folder cannot be made: a file holds its name.
    QDir().mkpath(GetDataFolder());
    // chopped(1) drops the folder path's last character. That leaves a plain file name for the
    // same folder.
    QFile blocker(GetPathes().OfFolder.Backups.chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WriteWithTasksWindow();
    // Removes the blocking file right after the run, before the checks.
    blocker.remove();
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "alt");
    EXPECT_EQ(Dir.readFile(u"b.txt"_s), "alt");
    // The run stops at the first failed backup: the other file is not reached.
    EXPECT_EQ(Status, u"Status: 0 geschrieben, 0 unverändert, 0 übersprungen, 1 fehlgeschlagen, 1 nicht geschrieben"_s);
    EXPECT_FALSE(Success);
    // The backup failure is shown under the caption "Fehler", not "Information".
    EXPECT_EQ(Desktop.Answerer->Messages, QStringList({ u"Sicherung fehlgeschlagen"_s }));
    EXPECT_EQ(Desktop.Answerer->Captions, QStringList({ u"Fehler"_s }));
}

// Clearing the zip box writes a.txt with no archive. The run is a clean success, shown with the
// short status and the success image.
TEST_F(TasksWindowTest, WithoutTheBackupBoxNoArchiveIsWritten)
{
    AddReplaceAction(u"alt"_s, u"neu"_s);
    AddFiles({ Dir.writeFile(u"a.txt"_s, "alt") });
    WriteWithTasksWindow([this] { FindChildByName<QCheckBox>(Tasks, u"chkBackupToZip"_s)->click(); });
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "neu");
    EXPECT_TRUE(Archives().isEmpty());
    EXPECT_EQ(Status, u"Status: Dateien wurden geschrieben"_s);
    EXPECT_TRUE(Success);

    // The box keeps its state for the next opening, which applies it again.
    Tasks->Prepare();
    auto* backup = FindChildByName<QCheckBox>(Tasks, u"chkBackupToZip"_s);
    EXPECT_FALSE(backup->isChecked());
    EXPECT_EQ(Manager->BackupType(), TBackupType::bakNoBackup);
    backup->click();
    EXPECT_EQ(Manager->BackupType(), TBackupType::bakBackupToZip);
    Tasks->done(QDialog::Rejected);
}

// With new files, a.txt keeps its text. The new file is named "a-", then the run's stamp, then
// ".txt", in the same folder, and no archive is written.
TEST_F(TasksWindowTest, NewFilesAreWrittenBesideTheOldWithTheRunsStamp)
{
    AddReplaceAction(u"alt"_s, u"neu"_s);
    AddFiles({ Dir.writeFile(u"a.txt"_s, "alt") });
    WriteWithTasksWindow([this] { FindChildByName<QRadioButton>(Tasks, u"rbtnNewFilename"_s)->click(); });
    ASSERT_EQ(Rows.size(), 1);
    const QString target = Rows[0][0];
    EXPECT_TRUE(target.startsWith(Dir.filePath(u"a-"_s)) && target.endsWith(u".txt"_s)) << target.toStdString();
    EXPECT_EQ(Rows[0][1], u"Ausgabe erfolgreich"_s);
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "alt");
    // The target is read through its bare file name because it lies directly in the test folder.
    EXPECT_EQ(Dir.readFile(QFileInfo(target).fileName()), "neu");
    EXPECT_TRUE(Archives().isEmpty());
}

// A long path is shown whole where the list has room for it and its state:
// the state column is as wide as its texts, not its wider design width.
TEST_F(TasksWindowTest, TheOutputListShowsALongPathWholeWhereTheListHasRoom)
{
    // The file sits nine folders deep, so its path is wider than the list's default column.
    AddReplaceAction(u"alt"_s, u"neu"_s);
    const QString path = Dir.writeFile(u"ein/recht/tief/liegender/ordner/mit/einem/langen/namen/a.txt"_s, "alt");
    AddFiles({ path });
    OnTasks = [this, path] {
        auto* list = FindChildByName<QTreeView>(Output, u"lvInfo"_s);
        Tasks->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Tasks));
        Click(Button);
        ASSERT_TRUE(WaitFor([this] { return Tasks->Phase() == TFormTasks::TPhase::phEnded; }));
        ASSERT_EQ(list->model()->rowCount(), 1);
        const QString state = list->model()->index(0, 1).data().toString();
        // Room for both texts and their cells' margins, but less than the
        // path and the state column's design width take together.
        const QFontMetrics metrics = list->fontMetrics();
        // Worked example: a 300 px path and a 120 px state give a room of 460. The window grows or
        // shrinks until the list's viewport is exactly 460 px wide.
        const int room = metrics.horizontalAdvance(path) + metrics.horizontalAdvance(state) + 40;
        // The window's width changes by the difference between the wanted room and the viewport's
        // current width.
        Tasks->resize(Tasks->width() + room - list->viewport()->width(), Tasks->height());
        ASSERT_TRUE(WaitFor([&] { return list->viewport()->width() == room; }));
        const QHeaderView* header = list->header();
        // The 12 px cover the cell's margins around the path text.
        EXPECT_GE(header->sectionSize(0), metrics.horizontalAdvance(path) + 12) << "the path is shown whole";
        EXPECT_GE(header->sectionSize(1), metrics.horizontalAdvance(state)) << "and its state too";
        Click(Button);
    };
    TMessenger::Instance().InformReceivers(MSG_SHOW_TASKS);
    EXPECT_EQ(Dir.readFile(u"ein/recht/tief/liegender/ordner/mit/einem/langen/namen/a.txt"_s), "neu");
}

// With no action, no file changes, so "Start" stays disabled and the "nothing to write" label
// shows. After an action is added, opening again enables "Start".
TEST_F(TasksWindowTest, NothingToWriteLeavesStartDisabled)
{
    AddFiles({ Dir.writeFile(u"a.txt"_s, "alt") });
    Tasks->Prepare();
    EXPECT_FALSE(Button->isEnabled());
    EXPECT_FALSE(FindChildByName<QLabel>(Tasks, u"lblNothingToWrite"_s)->isHidden());
    Tasks->done(QDialog::Rejected);

    AddReplaceAction(u"alt"_s, u"neu"_s);
    Tasks->Prepare();
    EXPECT_TRUE(Button->isEnabled());
    EXPECT_TRUE(FindChildByName<QLabel>(Tasks, u"lblNothingToWrite"_s)->isHidden());
    Tasks->done(QDialog::Rejected);
}

// Rows removed just before the window opens leave the shown list only when
// its rebuild lands: the window says it waits, the writing follows the
// rebuild, and the window takes the new list, so the removed file is never
// written (also when "Start" was clicked at once).
TEST_F(TasksWindowTest, WritingWaitsForTheListUpdateAndTheRemovedFileIsNotWritten)
{
    // Waits until no list update is pending, so that the removal booked below is the only pending
    // one.
    AddReplaceAction(u"alt"_s, u"neu"_s);
    const QString removed = Dir.writeFile(u"b.txt"_s, "alt");
    AddFiles({ Dir.writeFile(u"a.txt"_s, "alt"), removed, Dir.writeFile(u"c.txt"_s, "alt") });
    ASSERT_TRUE(WaitFor([] { return !TActionHandler::Instance().IsListUpdatePending(); }));

    OnTasks = [this] {
        // The window opened while the rebuild was still pending: the list shows all three rows and
        // the waiting label is shown.
        EXPECT_TRUE(TActionHandler::Instance().IsListUpdatePending());
        EXPECT_EQ(Manager->List().Count(), 3); // the shown list has not changed yet
        EXPECT_FALSE(FindChildByName<QLabel>(Tasks, u"lblListUpdating"_s)->isHidden());
        EXPECT_TRUE(FindChildByName<QLabel>(Tasks, u"lblNothingToWrite"_s)->isHidden());
        // "Start" is clicked at once. The writing waits for the rebuild and then takes the list
        // with two rows.
        Click(Button);
        ASSERT_TRUE(WaitFor([this] { return Tasks->Phase() == TFormTasks::TPhase::phEnded; }));
        EXPECT_EQ(Manager->List().Count(), 2);
        Click(Button);
    };
    // The rows go, and the window opens before the list is rebuilt.
    TPlanner::Instance()->BookRemoveItems({ removed });
    TMessenger::Instance().InformReceivers(MSG_SHOW_TASKS);
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "neu");
    // b.txt was removed before the writing took the list, so it keeps its text.
    EXPECT_EQ(Dir.readFile(u"b.txt"_s), "alt");
    EXPECT_EQ(Dir.readFile(u"c.txt"_s), "neu");
}

// The window gathers as the command line does: a link met in a folder that
// leads outside every chosen folder and a name that is not UTF-8 stay out of
// the list and are reported with their reasons; a link swapped after adding
// is not followed when "Speichern..." writes; and a file the run itself
// replaced is read again by the next run.
TEST_F(TasksWindowTest, FilesOutsideTheChosenFoldersAreReportedAndNeverWritten)
{
    // a.txt is a plain file to be written. out.txt links outside every chosen folder. swap.txt
    // links to t.dat inside the folder. A name with a byte that is not valid UTF-8 completes the
    // set.
    AddReplaceAction(u"alt"_s, u"neu"_s);
    const QString outside = Dir.writeFile(u"elsewhere/secret.txt"_s, "alt");
    Dir.writeFile(u"run/a.txt"_s, "alt");
    // The masks keep t.dat itself out, so its link is the one row of it.
    Dir.writeFile(u"run/t.dat"_s, "alt");
    TOptions& options = *TOptions::Instance();
    // Excludes files by the mask "*.dat", so t.dat itself is left out and only its link swap.txt
    // is listed.
    options.FActiveExclusions = { TExclusion::xclFiles };
    options.SetExcludedFilesText(u"*.dat"_s);
    options.UpdateExclusionFilter();
    ASSERT_TRUE(QFile::link(outside, Dir.filePath(u"run/out.txt"_s)));
    ASSERT_TRUE(QFile::link(Dir.filePath(u"run/t.dat"_s), Dir.filePath(u"run/swap.txt"_s)));
    // The folder's path is encoded as bytes, and the raw name is appended and passed straight to
    // ::open, so its byte reaches the file system unchanged.
    const QByteArray notUtf8 = QFile::encodeName(Dir.filePath(u"run"_s)) + "/M\xfcller.txt";
    // Creates the empty file; ::close returns 0 only when the descriptor from ::open was valid.
    ASSERT_EQ(::close(::open(notUtf8.constData(), O_CREAT | O_WRONLY, 0644)), 0);
    // What the report window shows, kept beyond the test's end (a window
    // may still open while the program shuts down).
    const auto reportedRows = std::make_shared<QList<QStringList>>();
    // The fixture's own handler is kept and called afterwards, so conflicts and the tasks window
    // are still handled as before.
    const auto onExec = Desktop.Ui->OnExec;
    Desktop.Ui->OnExec = [reportedRows, onExec](QDialog& dialog) {
        // Only the report window's rows are copied; every dialog still goes on to the fixture's
        // handler.
        if (dialog.objectName() == FormName(TFormId::fiExceptionInfo)) {
            const QAbstractItemModel* model = FindChildByName<QTreeView>(&dialog, u"lvInfo"_s)->model();
            for (int row = 0; row < model->rowCount(); ++row)
                reportedRows->append(
                    QStringList{ model->index(row, 0).data().toString(), model->index(row, 1).data().toString() });
        }
        onExec(dialog);
    };
    QList<QStringList>& reported = *reportedRows;

    AddFiles({ Dir.filePath(u"run"_s) }, 2);
    QStringList shown;
    for (const TSourceInfo* item : TSources::Instance()->List())
        shown << item->FullPath();
    shown.sort();
    // Only a.txt and the link to t.dat are listed. The outside link and the non-UTF-8 name stay
    // out.
    EXPECT_EQ(shown, QStringList({ Dir.filePath(u"run/a.txt"_s), Dir.filePath(u"run/swap.txt"_s) }));
    ASSERT_EQ(reported.size(), 2) << "the report window lists both";
    // Sorted by path, the row with the non-UTF-8 name ("M…") comes before "out.txt", which fixes
    // the indexes below.
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported[0][0], QFile::decodeName(notUtf8));
    EXPECT_EQ(reported[0][1], u"Der Name ist kein gültiges UTF-8"_s);
    EXPECT_EQ(reported[1][0], Dir.filePath(u"run/out.txt"_s));
    EXPECT_TRUE(reported[1][1].startsWith(u"Verknüpfung auf "_s)) << reported[1][1].toStdString();

    // Swapped after adding: "Speichern..." does not follow it.
    ASSERT_TRUE(QFile::remove(Dir.filePath(u"run/swap.txt"_s)));
    ASSERT_TRUE(QFile::link(outside, Dir.filePath(u"run/swap.txt"_s)));
    Answers = { TConflictResponse::crSkip };
    WriteWithTasksWindow();
    EXPECT_EQ(Conflicts, QStringList{ Dir.filePath(u"run/swap.txt"_s) });
    // The file outside the chosen folders keeps its text.
    EXPECT_EQ(Dir.readFile(u"elsewhere/secret.txt"_s), "alt");
    EXPECT_EQ(Dir.readFile(u"run/a.txt"_s), "neu");
    ASSERT_EQ(Rows.size(), 2);
    EXPECT_EQ(Rows[1][0], Dir.filePath(u"run/swap.txt"_s));
    // swap.txt's row says the name no longer leads to the file that was added.
    EXPECT_TRUE(Rows[1][1].contains(u"Der Name führt nicht mehr zu der Datei"_s)) << Rows[1][1].toStdString();
    EXPECT_FALSE(Success);

    // The run replaced a.txt by a new file: the next run reads that one.
    AddReplaceAction(u"neu"_s, u"neuer"_s);
    ASSERT_TRUE(WaitFor([] { return Idle(); }));
    Answers = { TConflictResponse::crSkip }; // swap.txt still leads outside
    WriteWithTasksWindow();
    // "neuer" proves the run read the a.txt written by the first run, not the file that was there
    // before it.
    EXPECT_EQ(Dir.readFile(u"run/a.txt"_s), "neuer");
    EXPECT_EQ(Dir.readFile(u"elsewhere/secret.txt"_s), "alt");
    ::unlink(notUtf8.constData());
}

} // namespace
} // namespace pyrax
