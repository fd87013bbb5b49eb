#pragma once
// What the two report windows share: a list of texts inside the common
// dialog layout, a "Schließen" button, and opening centred on the main window.

#include <QtCore/QString>

class QDialog;
class QTreeView;
class QWidget;

namespace pyrax {

class TTextTableModel;
class TVYXButton;

struct TListWindowParts {
    QTreeView* List = nullptr;
    TVYXButton* Close = nullptr;
};

// Builds the window: caption `caption`, title band `title`, the explanation
// `text` above the list `listName` showing `model`, and the close button.
TListWindowParts BuildListWindow(QDialog* dialog, const QString& caption, const QString& title, const QString& text,
                                 const char* listName, TTextTableModel* model);

// Centres `dialog` on the main window (on the screen without one).
void CentreOnMainWindow(QWidget* dialog);

// Registers the texts the list windows share.
void RegisterListWindowTexts();

} // namespace pyrax
