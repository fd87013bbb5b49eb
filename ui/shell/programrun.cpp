/*
 * Holds one registered factory in a function-local static. A registration object sets it, and each
 * TProgramRun asks it for the run while being built and forwards Start and Exec to that run.
 */
#include "ui/shell/programrun.h"

#include "ui/shell/formaccess.h"

#include <cstdio>
#include <cstdlib>

namespace pyrax {
namespace {

TProgramRunFactory& RegisteredFactory()
{
    // A local static with a constant initialiser is null before any registration object's
    // constructor runs.
    static TProgramRunFactory factory = nullptr;
    return factory;
}

} // namespace

TProgramRunRegistration::TProgramRunRegistration(TProgramRunFactory factory)
{
    // A later registration replaces an earlier one.
    RegisteredFactory() = factory;
}

TProgramRun::TProgramRun(QStringList arguments)
{
    const TProgramRunFactory factory = RegisteredFactory();
    if (!factory) {
        std::fputs("no program start is linked into this program\n", stderr);
        std::abort();
    }
    FRun = factory(std::move(arguments));
}

TProgramRun::~TProgramRun() = default;

void TProgramRun::Start()
{
    FRun->Start();
}

int TProgramRun::Exec()
{
    return FRun->Exec();
}

QWidget* TProgramRun::MainWindow() const
{
    // The main window is looked up in the form table, not through the run.
    return Form(TFormId::fiMain);
}

} // namespace pyrax
