// The program's entry. A command line without a switch opens the program
// window; one with a switch is a run without a window, which needs no display:
// it gets a QCoreApplication, the window run a QApplication. A run without a
// window that may ask about files it cannot write (no error switch) and has a
// display gets a QApplication too, to show the conflict window; should the
// display not answer, it runs without one and skips such files.

#include "engine/app/commandlinerun.h"
#include "engine/config/parammanager.h"
#include "kit/controltranslation.h"
#include "ui/dialogs/outputconflict.h"
#include "ui/main/application.h"
#include "ui/main/commandlinesorting.h"
#include "ui/main/crashhandler.h"
#include "ui/main/program.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>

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

// Once a run without a window has reported, every file it wrote is closed,
// synced and renamed and its temporary files are gone: the process ends
// there, without freeing what the run held and without the libraries'
// clean-ups, which nothing needs.
[[noreturn]] void EndProcess(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

int RunWithoutWindow(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pyrax"));
    try {
        return pyrax::RunFromCommandLine(QCoreApplication::arguments().mid(1), PrintLine, {}, EndProcess);
    } catch (const std::exception& error) {
        pyrax::TCrashHandler::HandleError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        pyrax::TCrashHandler::HandleError(QStringLiteral("unknown exception"));
    }
    return pyrax::kExitFailed;
}

// Whether a run without a window could show the conflict window: a display
// is there and the command line passes its check without an error switch.
bool MayAskAboutConflicts(const QStringList& arguments)
{
    if (!pyrax::DisplayAvailable())
        return false;
    pyrax::TParamManager probe;
    return probe.CheckParams(arguments) && probe.ErrorHandling() == pyrax::TErrorHandling::ehAsk;
}

int RunAskingAboutConflicts(int argc, char** argv)
{
    // Without a display that answers, Qt falls back to none instead of ending
    // the process: the run then goes on and skips what it cannot write.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland;xcb;offscreen" : "xcb;offscreen");
    pyrax::TPyraxApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pyrax"));
    std::unique_ptr<pyrax::TFormOutputConflict> window;
    pyrax::TConflictQuestions questions;
    pyrax::TConflictAsker ask;
    if (QGuiApplication::platformName() != u"offscreen") {
        ask = [&window, &questions](const QString& target, const QString& error) {
            if (!window) {
                // Built when first needed, in the language the run has set.
                window = std::make_unique<pyrax::TFormOutputConflict>();
                pyrax::ReadControlNames(window.get());
                pyrax::UpdateControlProperties(window.get());
                window->AfterLanguageChanged();
            }
            return questions.Ask(*window, target, error);
        };
    }
    try {
        return pyrax::RunFromCommandLine(QCoreApplication::arguments().mid(1), PrintLine, ask);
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
    if (sorting.Mode == pyrax::TStartMode::smCommandLine && MayAskAboutConflicts(ArgumentsOf(argc, argv)))
        return RunAskingAboutConflicts(argc, argv);
    return RunWithoutWindow(argc, argv);
}
