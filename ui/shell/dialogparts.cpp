/*
 * Builds the widgets and window settings that the dialogs share. Each New function creates a
 * widget owned by `parent`, gives it a Latin-1 object name and sizes it in design pixels scaled by
 * ScaleForDpi. The other two set a dialog's title-bar buttons and put a caption with its edit into
 * one grid row.
 */
#include "ui/shell/dialogparts.h"

#include "kit/base/dpi.h"
#include "kit/buttons/button.h"
#include "kit/edits/edit.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace pyrax {

TVYXButton* NewDialogButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new TVYXButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    button->setMinimumWidth(ScaleForDpi(90));
    button->SetAutosize(true);
    return button;
}

TVYXEdit* NewNameEdit(QWidget* parent, const char* name, bool fileNamesOnly)
{
    auto* edit = new TVYXEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetOnlyFileNames(fileNamesOnly);
    edit->setMinimumWidth(ScaleForDpi(260));
    // Expanding across but fixed in height: the edit takes the spare width of its grid column and
    // keeps a single line's height.
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return edit;
}

void PrepareDialogWindow(QDialog* dialog, const QString& caption)
{
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setSizeGripEnabled(true);
}

void AddLabelledRow(QGridLayout* grid, int row, const char* labelName, const QString& label, QWidget* edit)
{
    // The label gets the edit's parent rather than the grid's widget, so both belong to the same
    // widget. As the buddy, the edit receives focus when the label's shortcut key is pressed.
    auto* caption = new QLabel(label, edit->parentWidget());
    caption->setObjectName(QString::fromLatin1(labelName));
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
}

} // namespace pyrax
