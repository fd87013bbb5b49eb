// The windows module (libpyrax-windows.so): the runs that show windows. The
// executable loads it only for them (engine/app/windowsmodule.h); the runtime
// and the engine it uses are the executable's.

#include "engine/app/commandlinerun.h"
#include "engine/app/crashhandler.h"
#include "engine/app/windowsmodule.h"
#include "kit/base/controltranslation.h"
#include "runtime/gui/icons.h"
#include "runtime/system/system.h"
#include "ui/start/application.h"
#include "ui/start/program.h"
#include "ui/writing/outputconflict.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtGui/QGuiApplication>

#include <exception>
#include <memory>

namespace {

int RunAskingAboutConflicts(int& argc, char** argv)
{
    // Without a display that answers, Qt falls back to none instead of ending
    // the process: the run then goes on and skips what it cannot write.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland;xcb;offscreen" : "xcb;offscreen");
    pyrax::TPyraxApplication app(argc, argv);
    pyrax::SetFallbackIconTheme();
    QCoreApplication::setApplicationName(QStringLiteral("Pyrax"));
    std::unique_ptr<pyrax::TFormOutputConflict> window;
    pyrax::TConflictQuestions questions;
    pyrax::TConflictAsker ask;
    // A cancel signal while the conflict window waits for an answer closes
    // it: the run then ends as canceled and removes what it staged. The
    // handlers only raise a flag; their self-pipe wakes this event loop.
    pyrax::TCommandLineRun::InstallCancelSignalHandlers();
    std::unique_ptr<QSocketNotifier> cancelWatch;
    if (const int fd = pyrax::TCommandLineRun::CancelSignalDescriptor(); fd >= 0) {
        cancelWatch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(cancelWatch.get(), &QSocketNotifier::activated, [&window, &cancelWatch] {
            cancelWatch->setEnabled(false); // it stays readable; once is enough
            if (window)
                window->EndWithoutAnswer();
        });
    }
    if (QGuiApplication::platformName() != u"offscreen") {
        ask = [&window, &questions](const QString& target, const QString& error) {
            if (pyrax::TCommandLineRun::GlobalCancelRequested())
                return pyrax::TConflictResponse::crCancel;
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
        return pyrax::RunFromCommandLine(QCoreApplication::arguments().mid(1), pyrax::WriteLineToStandardError, ask);
    } catch (const std::exception& error) {
        pyrax::TCrashHandler::HandleError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        pyrax::TCrashHandler::HandleError(QStringLiteral("unknown exception"));
    }
    return pyrax::kExitFailed;
}

int RunWindow(int& argc, char** argv)
{
    pyrax::TPyraxApplication app(argc, argv);
    pyrax::SetFallbackIconTheme();
    return pyrax::RunProgramWindow(QCoreApplication::arguments().mid(1));
}

} // namespace

extern "C" __attribute__((visibility("default"))) const pyrax::TWindowsEntry* PyraxWindowsEntry()
{
    static const pyrax::TWindowsEntry entry{ pyrax::kWindowsInterfaceVersion, RunWindow, RunAskingAboutConflicts,
                                             pyrax::SeenEngineInstances };
    return &entry;
}
