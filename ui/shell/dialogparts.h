#pragma once
// Small parts the profile dialogs and the about window share.

#include <QtCore/QString>

class QDialog;
class QGridLayout;
class QWidget;

namespace pyrax {

class TVYXButton;
class TVYXEdit;

// A dialog button of the kit with its German caption, at least 90 design
// pixels wide and as wide as its caption.
TVYXButton* NewDialogButton(QWidget* parent, const char* name, const QString& caption);

// A one-line edit for a name; `fileNamesOnly` refuses the characters that no
// file name may hold.
TVYXEdit* NewNameEdit(QWidget* parent, const char* name, bool fileNamesOnly);

// A resizable dialog with only a close box in its title bar.
void PrepareDialogWindow(QDialog* dialog, const QString& caption);

// A row of `grid`: the caption `label` (named `labelName`, the edit's buddy)
// and the edit.
void AddLabelledRow(QGridLayout* grid, int row, const char* labelName, const QString& label, QWidget* edit);

} // namespace pyrax
