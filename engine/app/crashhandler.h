#pragma once
// What happens when an error escapes the program's own handling: an
// exception that reaches the event loop, std::terminate, or a fatal signal.
// Nothing is sent anywhere. In a window run the crash window shows the
// report and lets the user continue, restart or end the program, and the
// report is kept in a file on the desktop; in a command-line run the report
// goes to standard error. A fatal signal only gets a line on standard error,
// as nothing else is safe inside its handler.
//
// This part needs no widgets, so the executable installs it before it knows
// whether a window opens; the windows install the crash window
// (ui/shell/crashhandler.h).

#include <QtCore/QString>

#include <functional>

namespace pyrax {

enum class TCrashChoice { ccContinue, ccRestart, ccClose };

class TCrashHandler {
public:
    // Whether the run has windows (the crash window is shown) or not.
    static void SetWindowRun(bool windowRun);

    // The report of an error: program, version, time and `what`.
    static QString ReportText(const QString& what);
    // "<desktop>/Pyrax Fehlerbericht.txt", the middle word translated; the
    // home folder stands in for a desktop folder that does not exist.
    static QString ReportFileName();

    // Handles an error that reached the event loop and answers what to do
    // next. Window run: writes the report file and asks the user through the
    // crash window; command-line run: writes the report to standard error and
    // answers ccClose.
    static TCrashChoice HandleError(const QString& what);
    // Restart starts the program again with its arguments; restart and close
    // then end this process at once, without running any more of its code.
    static void Carry(TCrashChoice choice);

    // Installs the std::terminate handler and the handlers of the fatal
    // signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT).
    static void InstallFatalHandlers();

    using TAsker = std::function<TCrashChoice(const QString& report, const QString& reportFile)>;
    // The crash window of a window run (installed by the windows); without
    // one, a window run's report goes to standard error too and the answer
    // is ccClose.
    static void SetCrashWindow(TAsker ask);
    // Replaces the crash window by `ask` (tests); empty: the crash window.
    static void SetAsker(TAsker ask);
};

// Registers the German texts of the crash report (its file name).
void RegisterCrashReportTexts();

} // namespace pyrax
