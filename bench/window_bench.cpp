// The window benchmark: one row of the speed table in one process, on the
// whole program as "pyrax" starts it (the program start with every window,
// the data module and the scheduler, the event loop), driven as a user
// drives it. It prints one line, "RESULT" and tab-separated key=value pairs:
// the time of each measured step, the window thread's longest silence, the
// process's CPU time and resident memory over the measured span. Started by
// bench/window_bench.sh, which makes the fixtures, gives each row a fresh
// data folder and prints the table; never run by the tests.
//
//   window_bench KIND --row NAME [--folder DIR] [--profile FILE] [--files N]
//                [--changed N] [--term TEXT] [--steps N] [--limit S] [--setup-limit S]
//   window_bench --list
//
// Exit code: 0 measured, 3 cut at a limit, 1 failed (the line says why).

#include "bench/window/rowrun.h"
#include "bench/window/script.h"
#include "runtime/gui/icons.h"
#include "runtime/system/largeheappages.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/start/application.h"
#include "ui/start/program.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

using namespace pyrax;
using namespace pyrax::windowbench;

void PrintLine(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintKinds()
{
    for (const TRowKind& kind : RowKinds())
        PrintLine(QStringLiteral("%1\t%2").arg(QString::fromLatin1(kind.Name), QString::fromUtf8(kind.Description)));
}

// The arguments; false (with the reason printed) when they are unusable.
bool ReadArguments(const QStringList& arguments, TRowArgs& args, bool& list)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("the kind of row"));
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("Lists the kinds of rows."));
    // Not "--name": the application object takes that one.
    const QCommandLineOption name(QStringLiteral("row"), QStringLiteral("The row's name."), QStringLiteral("name"));
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("The fixture folder."),
                                    QStringLiteral("dir"));
    const QCommandLineOption profile(QStringLiteral("profile"), QStringLiteral("The profile."), QStringLiteral("file"));
    const QCommandLineOption files(QStringLiteral("files"), QStringLiteral("Files in the folder."),
                                   QStringLiteral("n"));
    const QCommandLineOption changed(QStringLiteral("changed"), QStringLiteral("Files the profile changes."),
                                     QStringLiteral("n"));
    const QCommandLineOption term(QStringLiteral("term"), QStringLiteral("What is searched or typed."),
                                  QStringLiteral("text"));
    const QCommandLineOption steps(QStringLiteral("steps"), QStringLiteral("Steps inside the row."),
                                   QStringLiteral("n"));
    const QCommandLineOption limit(QStringLiteral("limit"), QStringLiteral("Seconds a measured wait may take."),
                                   QStringLiteral("s"));
    const QCommandLineOption setupLimit(QStringLiteral("setup-limit"),
                                        QStringLiteral("Seconds a wait before the measurement may take."),
                                        QStringLiteral("s"));
    parser.addOptions({ listOption, name, folder, profile, files, changed, term, steps, limit, setupLimit });
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return false;
    }
    list = parser.isSet(listOption);
    if (list)
        return true;
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "window_bench KIND --row NAME ... (window_bench --list names the kinds)\n");
        return false;
    }
    args.Kind = parser.positionalArguments().front();
    args.Name = parser.isSet(name) ? parser.value(name) : args.Kind;
    args.Folder = parser.value(folder);
    args.Profile = parser.value(profile);
    args.Files = parser.value(files).toInt();
    args.Changed = parser.isSet(changed) ? parser.value(changed).toInt() : -1;
    args.Term = parser.value(term);
    args.Steps = parser.value(steps).toInt();
    if (parser.isSet(limit))
        args.Limit = parser.value(limit).toDouble();
    if (parser.isSet(setupLimit))
        args.SetupLimit = parser.value(setupLimit).toDouble();
    return true;
}

// The program's own arguments for the row: as "pyrax", "pyrax FOLDER" or
// "pyrax PROFILE" would get them.
QStringList ProgramArguments(const TRowKind& kind, const TRowArgs& args)
{
    switch (kind.Start) {
    case TStartWith::swFolder:
        return { args.Folder };
    case TStartWith::swProfile:
        return { args.Profile };
    case TStartWith::swNothing:
        break;
    }
    return {};
}

// The line for a row that ended; the process ends with it (nothing of the
// run's teardown is measured, and a cut row may still be working).
[[noreturn]] void EndRow(TRowRun& run, const TTask& task)
{
    QString status = QStringLiteral("ok");
    QString why;
    int code = 0;
    if (const std::exception_ptr error = task.Error()) {
        try {
            std::rethrow_exception(error);
        } catch (const TCut& cut) {
            status = QStringLiteral("cut");
            why = QStringLiteral("cut while waiting for ") + QString::fromStdString(cut.what());
            code = 3;
        } catch (const std::exception& other) {
            status = QStringLiteral("error");
            why = QString::fromStdString(other.what());
            code = 1;
        }
    }
    const QString line = run.ReportLine(status, why);
    PrintLine(line);
    if (code == 0 && line.contains(u"\tstatus=failed"))
        code = 1;
    std::_Exit(code);
}

} // namespace

int main(int argc, char** argv)
{
    // Heaps on large pages, as the launcher starts the program.
    StartWithLargeHeapPages(argv);
    const TClock::time_point processStart = TClock::now();
    // As the program's own start does: dates are converted without reading
    // the zone file each time.
    if (!std::getenv("TZ"))
        setenv("TZ", ":/etc/localtime", 1);
    tzset();
    TPyraxApplication app(argc, argv);
    SetFallbackIconTheme();

    TRowArgs args;
    bool list = false;
    if (!ReadArguments(QCoreApplication::arguments(), args, list))
        return 2;
    if (list) {
        PrintKinds();
        return 0;
    }
    const TRowKind* kind = FindRowKind(args.Kind);
    if (!kind) {
        std::fprintf(stderr, "no kind of row \"%s\" (window_bench --list names them)\n", qPrintable(args.Kind));
        return 2;
    }

    // Message boxes are answered as the user answers them, and noted.
    const auto answers = std::make_shared<TRecordingAnswerer>();
    SetMessageAnswerer(answers);
    TProgram program(ProgramArguments(*kind, args));
    program.Start();
    QWidget* main = program.MainWindow();
    main->resize(1800, 1000);
    TRowRun run(args, processStart, *answers, main);
    TTask task = kind->Script(run);
    // The script starts with the event loop, the main window shown.
    QTimer::singleShot(0, &app,
                       [&run, &task] { TStepper::Instance().Run(task, [&run, &task] { EndRow(run, task); }); });
    return program.Exec();
}
