// The rows of writing and restoring: the profile's replace over the dropped
// folder written with a zip backup through the tasks window, and a backup
// brought back through the restore window.

#include "bench/window/steps.h"
#include "bench/window/user.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QAbstractItemView>

namespace pyrax::windowbench {
namespace {

QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

// Notes the message boxes asked since `moment`; any of them fails the row.
void NoteMessages(TRowRun& run, TClock::time_point moment, const QString& expected = {})
{
    for (const TRecordingAnswerer::TMessage& message : run.Answers().Messages()) {
        if (message.At >= moment && message.Text != expected)
            run.Fail(QStringLiteral("the program said: ") + message.Text);
    }
}

// "Speichern...", then in the tasks window "Start" (zip backup on, as it
// opens) until its button reads "Schließen".
TTask WriteRow(TRowRun& run)
{
    co_await PrepareFolder(run, run.Args().Files);
    QWidget* save = Control(FormWindow(TFormId::fiHeader), QStringLiteral("btnStart"));
    QWidget* tasks = FormWindow(TFormId::fiTasks);
    QWidget* button = Control(tasks, QStringLiteral("btnCancel"));
    QWidget* status = Control(tasks, QStringLiteral("lblStatus"));
    QWidget* backup = Control(tasks, QStringLiteral("chkBackupToZip"));
    co_await WaitUntil([save] { return save->isEnabled(); }, run.Args().SetupLimit,
                       QStringLiteral("\"Speichern...\" enabled"));
    co_await Act([save] { Click(save); });
    const QString start = T(u"Start");
    co_await WaitUntil([=] { return tasks->isVisible() && button->isEnabled() && ShownText(button) == start; },
                       run.Args().SetupLimit, QStringLiteral("the tasks window ready to start"));
    if (!backup->property("checked").toBool())
        run.Fail(QStringLiteral("the tasks window opened without the zip backup"));

    const QString close = T(u"Schließen");
    const TPaintWatch painted(button, [button] { return ShownText(button); });
    run.BeginSpan();
    const TActed click = co_await Act([button] { Click(button); });
    co_await WaitUntil([&] { return painted.PaintedAfter(click.At) && painted.LastShown() == close; }, run.Args().Limit,
                       QStringLiteral("\"Schließen\""));
    run.AddStep(MsSince(click.At));
    run.EndSpan();
    if (ShownText(status) != T(u"Status: Dateien wurden geschrieben"))
        run.Fail(QStringLiteral("the tasks window reads: ") + ShownText(status));
    NoteMessages(run, click.At);
}

// "Wiederherstellen...", the newest backup chosen as the window opens with
// all its files checked; "Wiederherstellung starten" until the result's
// message.
TTask RestoreRow(TRowRun& run)
{
    co_await PrepareFolder(run, run.Args().Files);
    QWidget* open = Control(FormWindow(TFormId::fiHeader), QStringLiteral("btnRestore"));
    QWidget* window = FormWindow(TFormId::fiRestore);
    auto* files = Control<QAbstractItemView>(window, QStringLiteral("lvFiles"));
    QWidget* start = Control(window, QStringLiteral("btnStart"));
    co_await WaitUntil([open] { return open->isEnabled(); }, run.Args().SetupLimit,
                       QStringLiteral("\"Wiederherstellen...\" enabled"));
    // The window's opening, which chooses the newest backup and lists its
    // files, is noted apart: its time and the window thread's longest silence.
    run.ResetSilence();
    const TActed opened = co_await Act([open] { Click(open); });
    const int expected = run.Args().Changed >= 0 ? run.Args().Changed : run.Args().Files;
    co_await WaitUntil([=] { return window->isVisible() && RowCount(files) == expected && start->isEnabled(); },
                       run.Args().SetupLimit, QStringLiteral("the backup's %1 files listed").arg(expected));
    run.Note(QStringLiteral("listed_ms"), QString::number(MsSince(opened.At), 'f', 0));
    run.Note(QStringLiteral("listed_silent_ms"), QString::number(run.SilenceMs(), 'f', 0));

    run.BeginSpan();
    const TActed click = co_await Act([start] { Click(start); });
    co_await WaitUntil([&] { return run.Answers().FirstAfter(click.At).has_value(); }, run.Args().Limit,
                       QStringLiteral("the result's message"));
    const TRecordingAnswerer::TMessage message = *run.Answers().FirstAfter(click.At);
    run.AddStep(MsBetween(click.At, message.At));
    run.EndSpan();
    NoteMessages(run, click.At, T(u"Wiederherstellung erfolgreich"));
}

const TRowRegistration kWrite({ "write", TStartWith::swProfile, WriteRow,
                                "the tasks window's \"Start\" until \"Schließen\" (zip backup)" });
const TRowRegistration kRestore({ "restore", TStartWith::swProfile, RestoreRow,
                                  "the restore window's start until the result's message" });

} // namespace
} // namespace pyrax::windowbench
