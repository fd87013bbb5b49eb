#pragma once
// The window run of the program, start to end:
// 1. the engine's single instances (ui/shell/engineinstances.h), then the
//    registered program parts (the settings frames' cache);
// 2. every registered window, in the fixed order of TFormId, the main window
//    first; each registers with the scheduler and the messenger and the
//    embedded ones fill their places; the main window takes the command line;
// 3. the data module, which loads settings and options, sets the language
//    and, last, starts the scheduler's timer;
// 4. the event loop, with the main window shown.
// On the way out the data module and the windows go first (the last created
// first), then the engine's instances: every window unregisters from
// instances that still exist.
// It registers itself as the program run of ui/shell/programrun.h, through
// which the windows' own tests start it.

#include "engine/app/commandlinesorting.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtCore/QStringList>

#include <memory>

class QWidget;

namespace pyrax {

class TAbsentWindowStates;
class TEngineInstances;
class TFormMain;
class TdmData;

class TProgram : public IAmProgramRun {
public:
    // Nothing is created yet.
    explicit TProgram(QStringList arguments);
    // Tears down whatever Start created, in reverse order.
    ~TProgram() override;
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Stages 1 to 3 (needs a QApplication). Installs the widget message boxes
    // unless an answerer is installed already.
    void Start() override;
    // Stage 4: shows the main window and runs the event loop; answers the
    // loop's exit code.
    int Exec() override;

    TFormMain* MainWindow() const;
    TdmData* DataModule() const { return FDataModule.get(); }

private:
    QStringList FArguments;
    std::unique_ptr<TEngineInstances> FEngine;
    std::vector<std::unique_ptr<TProgramPart>> FParts;
    std::unique_ptr<TAbsentWindowStates> FAbsentWindows;
    std::unique_ptr<TdmData> FDataModule;
    bool FStarted = false;
};

// The window run for `arguments` (without the program's name): builds,
// runs and tears down the program inside the running QApplication; answers
// the exit code.
int RunProgramWindow(const QStringList& arguments);

} // namespace pyrax
