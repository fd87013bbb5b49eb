/*
 * Sorts the program's arguments into one way to start: a lone profile is checked first, then any
 * switch means a run without a window, and otherwise every non-empty argument is a source.
 */
#include "engine/app/commandlinesorting.h"

#include "engine/config/parammanager.h"

#include <QtCore/QFileInfo>

namespace pyrax {

TCommandLineSorting SortCommandLine(const QStringList& arguments)
{
    TCommandLineSorting sorting;
    if (const std::optional<QString> profile = TParamManager::SingleProfileArgument(arguments)) {
        sorting.Profile.ProfileType = TProfileType::proParam;
        sorting.Profile.ParamFilename = *profile;
        // "Report.PYXPROFILE" is the profile "Report"; only the last
        // extension goes, so "a.b.PyxProfile" is "a.b".
        sorting.Profile.Name = QFileInfo(*profile).completeBaseName();
        return sorting;
    }
    // Checked only after the profile test, so a lone profile named like a switch, such as
    // "-Job.pyxprofile", still opens the window.
    if (TParamManager::HoldsSwitch(arguments)) {
        sorting.Mode = TStartMode::smCommandLine;
        return sorting;
    }
    for (const QString& argument : arguments) {
        if (!argument.isEmpty())
            sorting.Sources.append(argument);
    }
    return sorting;
}

} // namespace pyrax
