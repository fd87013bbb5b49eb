// The program's entry. A command line without a switch opens the program
// window; one with a switch is a run without a window, which needs no display:
// it gets a QCoreApplication, the window run a QApplication. A run without a
// window that may ask about files it cannot write (no error switch) and has a
// display gets a QApplication too, to show the conflict window; should the
// display not answer, it runs without one and skips such files.
//
// This executable ("pyrax-main") holds the runtime, the engine and the run
// without a window, and links Qt Core only; the windows come from a module
// beside it (engine/app/windowsmodule.h), loaded only for the runs that show
// them. Users start it through the launcher "pyrax" beside it
// (app/launcher.cpp); started directly, it works the same.

#include "engine/app/commandlinerun.h"
#include "engine/app/commandlinesorting.h"
#include "engine/app/crashhandler.h"
#include "engine/app/windowsmodule.h"
#include "engine/config/parammanager.h"
#include "runtime/files/readlease.h"
#include "runtime/system/filehandles.h"
#include "runtime/system/largeheappages.h"
#include "runtime/system/system.h"

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

#include <malloc.h>

namespace {

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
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

// A run without a window lives for one pass over the files and then ends:
// memory it frees is wanted again at once by the next file. The allocator
// therefore keeps what it has instead of giving it back to the system after
// every large file (each page given back costs a fault when touched again),
// and serves buffers up to 64 MiB from its heaps rather than fresh mappings.
void KeepFreedMemoryForTheRun()
{
    constexpr int kMiB = 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, 256 * kMiB);
    mallopt(M_TOP_PAD, 64 * kMiB);
    mallopt(M_MMAP_THRESHOLD, 64 * kMiB);
}

// `failedModule`: the windows module that could not be loaded for a run that
// wanted to show the conflict window.
int RunWithoutWindow(int& argc, char** argv, const pyrax::TWindowsModule* failedModule = nullptr,
                     const QString& modulePath = {})
{
    KeepFreedMemoryForTheRun();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pyrax"));
    try {
        if (failedModule) {
            // The run goes on as without a display: it skips what it cannot write.
            pyrax::LoadOptionsAndLanguage();
            pyrax::WriteLineToStandardError(pyrax::WindowsModuleFailureText(modulePath, failedModule->Error));
        }
        return pyrax::RunFromCommandLine(QCoreApplication::arguments().mid(1), pyrax::WriteLineToStandardError, {},
                                         EndProcess);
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

// The module's failure in the user's language (the options are read for it).
QString ModuleFailureText(int& argc, char** argv, const QString& path, const QString& error)
{
    QCoreApplication app(argc, argv);
    pyrax::LoadOptionsAndLanguage();
    return pyrax::WindowsModuleFailureText(path, error);
}

int RunWithWindow(int& argc, char** argv)
{
    const QString path = pyrax::WindowsModulePath();
    const pyrax::TWindowsModule module = pyrax::LoadWindowsModule(path);
    if (module.Entry)
        return module.Entry->RunWindow(argc, argv);
    pyrax::WriteLineToStandardError(ModuleFailureText(argc, argv, path, module.Error));
    return pyrax::kExitInvalid;
}

int RunAskingAboutConflicts(int& argc, char** argv)
{
    const QString path = pyrax::WindowsModulePath();
    const pyrax::TWindowsModule module = pyrax::LoadWindowsModule(path);
    if (module.Entry)
        return module.Entry->RunAskingAboutConflicts(argc, argv);
    return RunWithoutWindow(argc, argv, &module, path);
}

} // namespace

int main(int argc, char** argv)
{
    // Without TZ the C library reads /etc/localtime again at every date
    // conversion; every file's dates are converted while files are added.
    if (!std::getenv("TZ"))
        setenv("TZ", ":/etc/localtime", 1);
    tzset();
    // Heaps on large pages for every run (the launcher asked for them, or
    // the program starts once more): a run without a window fills tens of
    // megabytes for each large file, and the window's preview a new editor
    // document of a file's size, which the editor component allocates itself.
    pyrax::StartWithLargeHeapPages(argv);
    const pyrax::TCommandLineSorting sorting = pyrax::SortCommandLine(ArgumentsOf(argc, argv));
    // Before the first line is written: a reader of standard error that
    // stops reading must not end the run.
    if (sorting.Mode == pyrax::TStartMode::smCommandLine)
        pyrax::TCommandLineRun::IgnoreBrokenPipes();
    pyrax::TCrashHandler::InstallFatalHandlers();
    // Both runs keep a handle of every folder they write in, and of files
    // about to be replaced, while the limit allows.
    pyrax::RaiseOpenFileLimit();
    pyrax::ReserveHandleTable();
    // A lease held across a replace is broken with SIGIO when another
    // program opens the file for writing: that must not end the process.
    pyrax::GuardAgainstLeaseBreakSignal();

    // The window opens only where a display can show it; otherwise the
    // windowless run explains why nothing runs.
    if (sorting.Mode == pyrax::TStartMode::smWindow && pyrax::DisplayAvailable())
        return RunWithWindow(argc, argv);
    if (sorting.Mode == pyrax::TStartMode::smCommandLine && MayAskAboutConflicts(ArgumentsOf(argc, argv)))
        return RunAskingAboutConflicts(argc, argv);
    return RunWithoutWindow(argc, argv);
}
