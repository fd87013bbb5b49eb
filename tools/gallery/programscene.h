#pragma once
// Scenes that show windows of the whole program: the program started in the
// scene's language, and ended once the window the scene shows is gone.

#include "tools/gallery/gallery.h"
#include "ui/shell/formaccess.h"

#include <functional>
#include <memory>

namespace pyrax {
class TOptions;
class TProgram;
} // namespace pyrax

namespace pyrax::gallery {

// Starts the program with the scene's language; `adjust` may then change
// further options before the language is applied.
TProgram* StartSceneProgram(TSceneContext& scene, const std::function<void(TOptions&)>& adjust = {});

// Ends `program` once `window` is gone: at the next turn of the event loop,
// when the form access has forgotten the window.
void EndProgramWith(QObject* window, TProgram* program);

// The program's window `id`, the program ending with it.
template <class T>
T* ProgramForm(TSceneContext& scene, TFormId id)
{
    TProgram* program = StartSceneProgram(scene);
    T* form = FormAs<T>(id);
    EndProgramWith(form, program);
    return form;
}

// The program's main window, the program ending with it.
std::unique_ptr<QWidget> ProgramMainWindow(TSceneContext& scene);

} // namespace pyrax::gallery
