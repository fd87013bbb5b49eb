// The program's entry. A command line without a switch opens the program
// window; one with a switch is a run without a window, which needs no display:
// it gets a QCoreApplication, the window run a QApplication.

#include "engine/app/commandlinerun.h"
#include "ui/main/application.h"
#include "ui/main/commandlinesorting.h"
#include "ui/main/crashhandler.h"
#include "ui/main/program.h"

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

namespace {

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void PrintLine(const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

int RunWithoutWindow(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pyrax"));
    try {
        return pyrax::RunFromCommandLine(QCoreApplication::arguments().mid(1), PrintLine);
    } catch (const std::exception& error) {
        pyrax::TCrashHandler::HandleError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        pyrax::TCrashHandler::HandleError(QStringLiteral("unknown exception"));
    }
    return pyrax::kExitFailed;
}

int RunWithWindow(int argc, char** argv)
{
    pyrax::TPyraxApplication app(argc, argv);
    return pyrax::RunProgramWindow(QCoreApplication::arguments().mid(1));
}

} // namespace

int main(int argc, char** argv)
{
    // Without TZ the C library reads /etc/localtime again at every date
    // conversion; every file's dates are converted while files are added.
    if (!std::getenv("TZ"))
        setenv("TZ", ":/etc/localtime", 1);
    tzset();
    pyrax::TCrashHandler::InstallFatalHandlers();

    // The window opens only where a display can show it; otherwise the
    // windowless run explains why nothing runs.
    const pyrax::TCommandLineSorting sorting = pyrax::SortCommandLine(ArgumentsOf(argc, argv));
    if (sorting.Mode == pyrax::TStartMode::smWindow && pyrax::DisplayAvailable())
        return RunWithWindow(argc, argv);
    return RunWithoutWindow(argc, argv);
}
