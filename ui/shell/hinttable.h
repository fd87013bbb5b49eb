#pragma once
// The hints the main window shows in the status bar for the control under
// the mouse, found by the control's objectName.

#include <QtCore/QString>

namespace pyrax {

// The German hint of the control named `controlName`; empty when it has none.
QString GermanHintFor(const QString& controlName);
// The same in the current language.
QString HintFor(const QString& controlName);

// Registers every hint with the translation manager.
void RegisterHintTexts();

} // namespace pyrax
