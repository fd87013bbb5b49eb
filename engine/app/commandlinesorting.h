#pragma once
// How the program starts for its command line, decided before any window or
// application object exists:
// - exactly one argument that ends in ".PyxProfile" (any letter case): the
//   window opens and loads that profile; nothing else is added;
// - otherwise a command line that holds a switch is a run without a window
//   (engine/app/commandlinerun.h checks and runs it);
// - otherwise the window opens and every argument is a file or folder for
//   the file list.

#include "engine/actions/actionlist.h"

#include <QtCore/QStringList>

namespace pyrax {

enum class TStartMode { smWindow, smCommandLine };

struct TCommandLineSorting {
    TStartMode Mode = TStartMode::smWindow;
    // The profile to load at start (proParam, its file in ParamFilename and
    // its name without folder and extension in Name); ParamFilename is empty
    // when there is none. The category is given when it is loaded, in the
    // language of that time.
    TProfileLoadInfo Profile;
    // The files and folders to add, as given (relative ones are taken against
    // the current folder when they are added).
    QStringList Sources;
};

// Sorts `arguments` (without the program's name).
TCommandLineSorting SortCommandLine(const QStringList& arguments);

} // namespace pyrax
