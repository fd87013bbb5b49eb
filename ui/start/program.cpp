#include "ui/start/program.h"

#include "engine/events/messages.h"
#include "kit/base/windowbuffer.h"
#include "kit/panels/indicatorkeeper.h"
#include "kit/panels/kitaccessible.h"
#include "runtime/gui/fonts.h"
#include "runtime/gui/icons.h"
#include "runtime/gui/messagebox.h"
#include "runtime/system/messagedialog.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/engineinstances.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/styler.h"
#include "ui/start/absentwindows.h"
#include "ui/start/datamodule.h"

#include <QtWidgets/QApplication>

namespace pyrax {
namespace {

std::unique_ptr<IAmProgramRun> NewProgramRun(QStringList arguments)
{
    return std::make_unique<TProgram>(std::move(arguments));
}

const TProgramRunRegistration kProgramRun(NewProgramRun);

} // namespace

TProgram::TProgram(QStringList arguments) : FArguments(std::move(arguments))
{
}

TProgram::~TProgram()
{
    if (!FStarted)
        return;
    // Windows unregister as they go; nothing is delivered to half-destroyed ones.
    SetApplicationDestroying(true);
    FDataModule.reset();
    FAbsentWindows.reset();
    DestroyForms();
    SetApplicationDestroying(false);
    while (!FParts.empty())
        FParts.pop_back();
    FEngine.reset();
}

void TProgram::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    // Before any window is made: icons of a session without a desktop icon
    // theme come from the fallback theme.
    SetFallbackIconTheme();
    // Selected rows and the progress bar's chunk read in any colour scheme.
    KeepHighlightsReadable();
    // Check boxes and radio buttons read on light panels under a dark scheme.
    KeepIndicatorsReadable();
    // The kit's interfaces for assistive tools serve Qt's own controls too
    // (drop-down lists): in place before any control is asked.
    InstallKitAccessibility();
    QApplication::setApplicationName(QStringLiteral("Pyrax"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pyrax"));
    if (!GetMessageAnswerer())
        InstallWidgetMessageAnswerer();
    SetMessageCommandLineMode(false);

    FEngine = std::make_unique<TEngineInstances>(GetSystemFontSize());
    FParts = CreateProgramParts();
    CreateForms();
    if (TFormMain* main = MainWindow())
        main->TakeCommandLine(SortCommandLine(FArguments));
    FAbsentWindows = std::make_unique<TAbsentWindowStates>();
    FDataModule = std::make_unique<TdmData>();
}

int TProgram::Exec()
{
    if (TFormMain* main = MainWindow()) {
        main->show();
        PrepareWindowBuffer(main);
    }
    return QApplication::exec();
}

TFormMain* TProgram::MainWindow() const
{
    return FormAs<TFormMain>(TFormId::fiMain);
}

int RunProgramWindow(const QStringList& arguments)
{
    TProgram program(arguments);
    program.Start();
    return program.Exec();
}

} // namespace pyrax
