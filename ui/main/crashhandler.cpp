/*
 * Connects the crash handler to a modal report window: AskWithWindow shows TFormCrashReport
 * through UiServices and returns the user's choice, and InstallCrashWindow installs it and
 * switches window use on.
 */
#include "ui/main/crashhandler.h"

#include "ui/main/crashwindow.h"
#include "ui/main/uiservices.h"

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
