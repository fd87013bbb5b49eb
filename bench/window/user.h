#pragma once
// The user's hands and eyes in the window benchmark: controls found by their
// objectName, clicks and keys sent as Qt Test sends them (straight to the
// control, no event loop of their own), files dropped as a file manager
// drops them, and what a control shows. The inputs belong inside Act (a
// click may open a modal dialog).

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <stdexcept>

class QAbstractItemView;
class QTabWidget;
class QWidget;

namespace pyrax::windowbench {

// A control the benchmark needs is missing: the window changed.
class TMissingControl : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The descendant of `root` named `name` of class T; throws TMissingControl
// when there is none.
QObject* FindNamed(const QObject* root, const QString& name, const QMetaObject& type);
template <class T = QWidget>
T* Control(const QObject* root, const QString& name)
{
    return static_cast<T*>(FindNamed(root, name, T::staticMetaObject));
}

// A left click in the middle of `control` (or at `x`, `y` of it).
void Click(QWidget* control);
void ClickAt(QWidget* control, int x, int y);
// A click on the box (or the round button) of a check box or radio button:
// only the box and its text take clicks, not the rest of the control.
void ClickBox(QWidget* control);
// A click on the tab of `page` in `pages`.
void ClickTab(QTabWidget* pages, QWidget* page);
// A click on the header of `column` of a table or tree.
void ClickHeader(QAbstractItemView* view, int column);
// A click on `row` (its first column that is wider than a check box).
void ClickRow(QAbstractItemView* view, int row);
// Keys to the control that has the keyboard in `control` (its inner line
// edit, or itself): one character, or a key with modifiers.
void TypeCharacter(QWidget* control, QChar character);
void PressKey(QWidget* control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Selects what `control` holds and types `text` over it.
void ReplaceText(QWidget* control, const QString& text);
// Drops `paths` on `target` as a file manager does.
void DropPaths(QWidget* target, const QStringList& paths);

// What a control shows: a kit control's Caption, a label's or a button's
// text, a line edit's text.
QString ShownText(const QObject* control);
// The rows of a list or the top rows of a tree.
int RowCount(const QAbstractItemView* view);
// The whole number a text ends with ("1 von 3" -> 3, "12.345" -> 12345);
// -1 when it ends otherwise.
qint64 TrailingNumber(const QString& text);

} // namespace pyrax::windowbench
