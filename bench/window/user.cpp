/*
 * Plays the user's part against Qt widgets: controls are found by objectName and class, and mouse
 * and key input is sent through Qt Test. Drops are sent as synthetic drag-enter and drop events,
 * and the rest reads what controls show. Each click computes a point inside the part of the
 * control that takes it, and key input goes to the control KeyTarget picks. A missing control,
 * page, header or drop target throws TMissingControl with a readable message.
 */
#include "bench/window/user.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace pyrax::windowbench {
namespace {

// The control that takes the keys typed into `control`.
QWidget* KeyTarget(QWidget* control)
{
    // A line edit takes keys itself. Otherwise its first line edit descendant does, as inside an
    // editable combo box, and failing both the control itself.
    if (qobject_cast<QLineEdit*>(control))
        return control;
    if (auto* edit = control->findChild<QLineEdit*>())
        return edit;
    return control;
}

QHeaderView* HorizontalHeader(const QAbstractItemView* view)
{
    // findChildren searches the whole tree, so only a header whose direct parent is the view
    // counts, skipping headers of nested views.
    for (QHeaderView* header : view->findChildren<QHeaderView*>()) {
        if (header->orientation() == Qt::Horizontal && header->parent() == view)
            return header;
    }
    throw TMissingControl("the list " + view->objectName().toStdString() + " has no column headers");
}

} // namespace

QObject* FindNamed(const QObject* root, const QString& name, const QMetaObject& type)
{
    if (!root)
        throw TMissingControl("no window to find " + name.toStdString() + " in");
    // The first descendant with this name whose class is the type or derives from it wins.
    for (QObject* child : root->findChildren<QObject*>(name)) {
        if (child->metaObject()->inherits(&type))
            return child;
    }
    throw TMissingControl(QStringLiteral("%1 has no %2 named %3")
                              .arg(root->objectName(), QString::fromLatin1(type.className()), name)
                              .toStdString());
}

void Click(QWidget* control)
{
    // The centre of the control's own rectangle, in its local coordinates.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void ClickAt(QWidget* control, int x, int y)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(x, y));
}

void ClickBox(QWidget* control)
{
    // At most 8 px in from the left, or half the width when narrower: a 100 px wide box is clicked
    // at x 8, a 10 px one at x 5.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(qMin(8, control->width() / 2), control->height() / 2));
}

void ClickTab(QTabWidget* pages, QWidget* page)
{
    const int index = pages->indexOf(page);
    if (index < 0)
        throw TMissingControl(page->objectName().toStdString() + " is no page of " + pages->objectName().toStdString());
    // The tab's text, not a control a tab may carry at its side.
    const QRect tab = pages->tabBar()->tabRect(index);
    // Three quarters across the tab: a tab at x 100 with width 80 gives 179 − 20 = 159.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, QPoint(tab.right() - tab.width() / 4, tab.center().y()));
}

void ClickHeader(QAbstractItemView* view, int column)
{
    QHeaderView* header = HorizontalHeader(view);
    // The viewport position follows scrolling, so x is the visible middle of the section.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

void ClickRow(QAbstractItemView* view, int row)
{
    const QAbstractItemModel* model = view->model();
    int column = 0;
    // Skips columns narrower than 40 px but stops at the last one: widths 20, 30 and 200 pick
    // column 2.
    while (column + 1 < model->columnCount() && view->visualRect(model->index(row, column)).width() < 40)
        ++column;
    const QModelIndex index = model->index(row, column);
    // Scrolls first so that the visual rectangle lies in the viewport when clicked.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void TypeCharacter(QWidget* control, QChar character)
{
    QTest::keyClick(KeyTarget(control), character.toLatin1());
}

void PressKey(QWidget* control, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(KeyTarget(control), static_cast<Qt::Key>(key), modifiers);
}

void ReplaceText(QWidget* control, const QString& text)
{
    QWidget* target = KeyTarget(control);
    // Focus first so that the following keys reach the target.
    target->setFocus(Qt::MouseFocusReason);
    // A line edit selects directly; any other target gets Ctrl+A.
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
    else
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    // Empty text deletes the selection instead of typing nothing.
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Delete);
    else
        QTest::keyClicks(target, text);
}

void DropPaths(QWidget* target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPointF at = QRectF(target->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that refuses the drag-enter would ignore the drop, so the row stops here.
    if (!enter.isAccepted())
        throw TMissingControl(target->objectName().toStdString() + " takes no dropped files");
    // Dropped at the same centre point the drag entered at.
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

QString ShownText(const QObject* control)
{
    // A Caption property takes precedence over the class checks, which follow in order; anything
    // else shows an empty string.
    const QVariant caption = control->property("Caption");
    if (caption.isValid())
        return caption.toString();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return {};
}

int RowCount(const QAbstractItemView* view)
{
    // With no model the count is 0; otherwise the model counts its top-level rows.
    return view->model() ? view->model()->rowCount() : 0;
}

qint64 TrailingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    QString digits;
    // Scans backwards from the end, gathering digits. A separator is passed over only between two
    // digits: "12.345" gives 12345, while "Seite 3." stops at the final dot with no digits and
    // gives −1.
    for (qsizetype i = trimmed.size(); i > 0; --i) {
        const QChar c = trimmed.at(i - 1);
        const bool separator = c == u'.' || c == u',' || c == u'\u00A0' || c == u'\u202F';
        if (c.isDigit())
            digits.prepend(c);
        else if (!(separator && !digits.isEmpty() && i > 1 && trimmed.at(i - 2).isDigit()))
            break;
    }
    return digits.isEmpty() ? -1 : digits.toLongLong();
}

} // namespace pyrax::windowbench
