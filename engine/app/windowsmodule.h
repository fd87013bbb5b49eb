#pragma once
// The program's windows live in a module beside the executable
// ("libpyrax-windows.so"), so that a run without a window loads neither Qt's
// widgets nor the libraries behind them. The executable loads the module only
// when a window is needed: the window run, and a run without a window that
// may show the conflict window.
//
// The module is taken from the executable's own folder only (never from a
// search path, the current folder or the environment), so a library planted
// elsewhere is never loaded. It holds no engine of its own: its references
// to the runtime and the engine resolve to the executable's, so every
// instance (options, languages, the parameter manager, registered texts)
// exists once in the process. Loading checks that.

#include <QtCore/QString>

namespace pyrax {

class TLanguageManager;
class TOptions;
class TParamManager;

// The module's file name, in the executable's folder.
inline constexpr QStringView kWindowsModuleName = u"libpyrax-windows.so";

// The instances of the engine as a piece of code sees them.
struct TEngineInstancesSeen {
    const TOptions* Options = nullptr;
    // Where the options are held: tells two engines apart before options
    // exist (both would see none).
    const void* OptionsHolder = nullptr;
    const TParamManager* Params = nullptr;
    const TLanguageManager* Languages = nullptr;
};

// The instances as the calling code sees them.
TEngineInstancesSeen SeenEngineInstances();

// What the module offers. Each run takes the process's argc (which must
// outlive it, as Qt's application object keeps it) and argv, builds its
// application object and answers the exit code.
struct TWindowsEntry {
    int InterfaceVersion = 0;
    // The window run (engine/app/commandlinesorting.h: smWindow).
    int (*RunWindow)(int& argc, char** argv) = nullptr;
    // The run without a window that shows the conflict window for files it
    // cannot write.
    int (*RunAskingAboutConflicts)(int& argc, char** argv) = nullptr;
    // SeenEngineInstances() inside the module.
    TEngineInstancesSeen (*SeenInstances)() = nullptr;
};

// Changes whenever TWindowsEntry changes.
inline constexpr int kWindowsInterfaceVersion = 1;
// The module's one exported function: extern "C" const TWindowsEntry* PyraxWindowsEntry().
inline constexpr const char* kWindowsEntryFunction = "PyraxWindowsEntry";
using TWindowsEntryFunction = const TWindowsEntry* (*)();

// The folder of the running executable (read from /proc/self/exe) with a
// trailing "/"; empty when the system does not tell.
QString ExecutableFolder();

// The module's path: kWindowsModuleName in ExecutableFolder(); empty when
// that is unknown.
QString WindowsModulePath();

// A loaded module, or why it could not be loaded.
struct TWindowsModule {
    // Valid for the rest of the process (the module is never unloaded).
    const TWindowsEntry* Entry = nullptr;
    // The loader's own text (dlerror) or what else failed; empty on success.
    QString Error;
};

// Loads the module at `path`, which must be absolute (a relative path or an
// empty one is refused without trying any search path). The file is opened
// once without blocking and must be a regular file that is whole (every part
// the loader maps, and its section table, inside the file): a FIFO in its
// place cannot hang the start, and a cut-off module cannot end the process
// when the loader maps it; the loader then opens that same file. Every
// symbol is resolved at once, so a module that does not fit the executable
// fails here and not later in the middle of a run. Refused too: a module of
// another interface version, and one that sees other engine instances than
// the caller (a module that brought its own engine).
TWindowsModule LoadWindowsModule(const QString& path);

// The message that the module at `path` could not be loaded for `error`, in
// the language set.
QString WindowsModuleFailureText(const QString& path, const QString& error);

// Registers the German texts of loading the module (once).
void RegisterWindowsModuleTexts();

} // namespace pyrax
