/*
 * Turns an error that escaped the program into a report and decides where the report goes.
 * ReportText builds the report. HandleError writes it to standard error when no window can ask;
 * otherwise it saves the report to the file that ReportFileName names and passes report and file
 * to the test asker, or to the crash window when no test asker is set. Carry then acts on the
 * answer. The window-run flag and the two askers are file-local statics, set through SetWindowRun,
 * SetCrashWindow and SetAsker before an error arrives. InstallFatalHandlers routes std::terminate
 * and fatal signals to handlers that only write to standard error and then end the process.
 */
#include "engine/app/crashhandler.h"

#include "engine/config/pathes.h"
#include "runtime/files/safesave.h"
#include "runtime/system/appversion.h"
#include "runtime/system/system.h"
#include "runtime/system/systempaths.h"
#include "runtime/system/translation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSysInfo>
#include <QtCore/QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace pyrax {
namespace {

// German word of the report's file name, registered for translation by RegisterCrashReportTexts
// and translated when ReportFileName builds the name.
constexpr const char16_t* kReport = u"Fehlerbericht";

bool gWindowRun = false;

// Function-local static, so the asker is constructed on first use, whichever setter or HandleError
// reaches it first.
TCrashHandler::TAsker& Asker()
{
    static TCrashHandler::TAsker asker;
    return asker;
}

TCrashHandler::TAsker& CrashWindow()
{
    static TCrashHandler::TAsker window;
    return window;
}

// Async-signal-safe: only write() and constant texts.
void WriteRaw(const char* text)
{
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

extern "C" void OnFatalSignal(int signal)
{
    WriteRaw("Pyrax: fatal error (signal ");
    // Two decimal digits built by hand, as formatting functions are not async-signal-safe; SIGSEGV
    // (11) gives "11)". Only the last two digits of the number are written.
    char digits[4] = { static_cast<char>('0' + (signal / 10) % 10), static_cast<char>('0' + signal % 10), ')', '\0' };
    WriteRaw(digits);
    WriteRaw("\n");
    // Restoring the default action before re-raising lets the signal end the process the usual way
    // instead of entering this handler again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnTerminate()
{
    QString what = QStringLiteral("std::terminate");
    // Inside a terminate handler this is the exception being handled, if any; rethrowing it is the
    // only way to reach its what().
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            what = QString::fromLocal8Bit(error.what());
        } catch (...) {
            what = QStringLiteral("unknown exception");
        }
    }
    WriteLineToStandardError(TCrashHandler::ReportText(what));
    // Resetting SIGABRT first makes abort() end the process directly, without OnFatalSignal adding
    // a second line.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace

void RegisterCrashReportTexts()
{
    RegisterText(QString::fromUtf16(kReport));
}

void TCrashHandler::SetWindowRun(bool windowRun)
{
    gWindowRun = windowRun;
}

void TCrashHandler::SetCrashWindow(TAsker ask)
{
    CrashWindow() = std::move(ask);
}

void TCrashHandler::SetAsker(TAsker ask)
{
    Asker() = std::move(ask);
}

QString TCrashHandler::ReportText(const QString& what)
{
    QStringList lines;
    lines << QStringLiteral("Pyrax %1").arg(GetAppVersionStr());
    lines << QStringLiteral("%1, Qt %2").arg(QSysInfo::prettyProductName(), QString::fromLatin1(qVersion()));
    lines << QDateTime::currentDateTime().toString(Qt::ISODate);
    // A crash may come before the application object exists (or after it is gone).
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application object the thread counts as main.
    lines << QStringLiteral("Thread: %1")
                 .arg(!application || QThread::currentThread() == application->thread() ? QStringLiteral("main")
                                                                                        : QStringLiteral("worker"));
    lines << QString();
    lines << what;
    return lines.join(u'\n');
}

QString TCrashHandler::ReportFileName()
{
    // Registers the word before Tr looks it up, even when nothing registered it earlier.
    RegisterCrashReportTexts();
    TSystemPaths paths;
    GetSystemPaths(paths);
    // The desktop, or the home folder where there is none.
    QString folder = paths.Desktop;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("Pyrax ") + Tr(QString::fromUtf16(kReport)) + QStringLiteral(".txt");
}

TCrashChoice TCrashHandler::HandleError(const QString& what)
{
    const QString report = ReportText(what);
    // A test asker set through SetAsker takes precedence over the crash window.
    const TAsker& ask = Asker() ? Asker() : CrashWindow();
    if (!gWindowRun || !QCoreApplication::instance() || !ask) {
        WriteLineToStandardError(report);
        return TCrashChoice::ccClose;
    }
    // The report is kept even when the window cannot be shown.
    const QString file = ReportFileName();
    // When the file cannot be saved the report also goes to standard error, and the user is still
    // asked.
    if (!SaveBytesToFile(file, report.toUtf8()).Ok())
        WriteLineToStandardError(report);
    return ask(report, file);
}

void TCrashHandler::Carry(TCrashChoice choice)
{
    if (choice == TCrashChoice::ccContinue)
        return;
    // Restarting needs the application object for the arguments; without one the process only
    // exits.
    if (choice == TCrashChoice::ccRestart && QCoreApplication::instance())
        QProcess::startDetached(GetProgramCommand(), QCoreApplication::arguments().mid(1));
    std::fflush(stderr);
    // _Exit runs no atexit handlers or static destructors and does not flush, hence the explicit
    // flush of stderr just before.
    std::_Exit(EXIT_FAILURE);
}

void TCrashHandler::InstallFatalHandlers()
{
    std::set_terminate(OnTerminate);
    for (int signal : { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT })
        std::signal(signal, OnFatalSignal);
}

} // namespace pyrax
