/*
 * Hooks the crash window into the engine's crash handler: the installed function shows the window
 * as a dialog and returns the button the user chose.
 */
#include "ui/shell/crashhandler.h"

#include "ui/shell/crashwindow.h"
#include "ui/shell/uiservices.h"

namespace pyrax {
namespace {

TCrashChoice AskWithWindow(const QString& report, const QString& reportFile)
{
    TFormCrashReport window(report, reportFile);
    UiServices().ExecDialog(window);
    return window.Choice();
}

} // namespace

void InstallCrashWindow()
{
    TCrashHandler::SetCrashWindow(AskWithWindow);
    TCrashHandler::SetWindowRun(true);
}

void RegisterCrashTexts()
{
    RegisterCrashWindowTexts();
    RegisterCrashReportTexts();
}

} // namespace pyrax
