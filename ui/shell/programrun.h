#pragma once
// The whole window run, for the code below the program start: the program
// start (ui/start/program.h) sits on top of every window's folder, so a
// window's own tests and the shared test benches cannot include it. It
// registers itself here with one line in its own file instead, and they
// start the program through TProgramRun.
//
// Main thread only.

#include <QtCore/QStringList>

#include <memory>

class QWidget;

namespace pyrax {

// A window run as the program start makes it.
class IAmProgramRun {
public:
    virtual ~IAmProgramRun() = default;
    // Builds the engine's instances, the windows and the data module (needs
    // a QApplication).
    virtual void Start() = 0;
    // Shows the main window and runs the event loop; answers its exit code.
    virtual int Exec() = 0;
};

// Makes a window run over `arguments` (without the program's name).
using TProgramRunFactory = std::unique_ptr<IAmProgramRun> (*)(QStringList arguments);

// Registers the program start's factory (a static object in its file).
class TProgramRunRegistration {
public:
    explicit TProgramRunRegistration(TProgramRunFactory factory);
};

// A window run made by the registered factory; it lives as long as this
// object. Nothing is built before Start. Aborts when no file registered a
// factory, since then the program has no windows to start.
class TProgramRun {
public:
    explicit TProgramRun(QStringList arguments);
    ~TProgramRun();
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    // See IAmProgramRun.
    void Start();
    int Exec();
    // The main window while it exists; null before Start.
    QWidget* MainWindow() const;

private:
    std::unique_ptr<IAmProgramRun> FRun;
};

} // namespace pyrax
