#pragma once
// Qt's own texts (the buttons, labels and messages of its file dialogs and
// other standard windows) in the program's language: Qt ships them as
// "qtbase_<language>.qm" in its translations folder. Main thread only.

#include "runtime/system/translation.h"

namespace pyrax {

// Installs Qt's translations for `language` on the application, replacing
// those of an earlier call; English needs none (Qt's own texts are English).
// False when the translations of `language` could not be loaded: Qt then
// speaks English.
bool InstallQtTranslations(TLanguageType language);

} // namespace pyrax
