/*
 * Runs its own mouse handling for check boxes: the left button going down inside a row's box is
 * stored in FCheckPress, moves are swallowed while it is set so no drag starts, and the release
 * ticks or unticks the box through the model only if it lands in the same box. TRowDelegate sets a
 * minimum row height and supplies the box geometry that CheckBoxRect and the mouse handlers test
 * against. A drag carries only the current row's model data as a move, and context menu requests
 * leave the view as the ContextMenuAt signal with a global position.
 */
#include "ui/actions/actiontreeview.h"

#include "kit/base/dpi.h"
#include "kit/panels/indicatorkeeper.h"

#include <QtCore/QMimeData>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>

namespace pyrax {
// Rows of at least 25 design pixels; knows where it draws a row's check box.
class TActionTreeView::TRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the style's own height when it is taller; a row the style makes 20 high grows to 25
    // design pixels scaled for the DPI.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), ScaleForDpi(25)));
        return size;
    }
    QRect CheckRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem item(option);
        // Lets the model fill the check state and features into the copy, so the style finds the
        // indicator exactly where painting puts it.
        initStyleOption(&item, index);
        // Without a widget in the option the application style measures the box.
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, option.widget);
    }
};

TActionTreeView::TActionTreeView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("tvActions"));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Renaming goes through the rename window (the list window's command), so
    // no row is edited in place, and a double click opens that window rather
    // than toggling a group.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click on a group leaves it collapsed or expanded as it was.
    setExpandsOnDoubleClick(false);
    FDelegate = new TRowDelegate(this);
    setItemDelegate(FDelegate);
    // An unchecked action's box shows on the list's own ground.
    KeepItemIndicatorsReadable(*this);
    // Dragging inside the tree; the model decides where an action may land.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // During a drag, hovering over a collapsed group for 700 ms expands it.
    setAutoExpandDelay(700);
    setIconSize(QSize(ScaleForDpi(16), ScaleForDpi(16)));
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

QSize TActionTreeView::sizeHint() const
{
    return QSize(ScaleForDpi(260), ScaleForDpi(200));
}

TDropMode TActionTreeView::LastDropMode() const
{
    // Reads the mark of the most recent drag movement; a drop on empty viewport space, or any
    // other position, reports dmNowhere.
    switch (dropIndicatorPosition()) {
    case AboveItem:
        return TDropMode::dmAbove;
    case BelowItem:
        return TDropMode::dmBelow;
    case OnItem:
        return TDropMode::dmOnNode;
    default:
        return TDropMode::dmNowhere;
    }
}

QRect TActionTreeView::CheckBoxRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    // Fills the option as the view does for its own items and places it at the row's visual rect,
    // so the box comes back in viewport coordinates.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return FDelegate->CheckRect(option, index);
}

bool TActionTreeView::PressOnCheckBox(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Only a left press on a valid row inside its box counts; any other press is left to the tree.
    if (event->button() != Qt::LeftButton || !index.isValid() || !CheckBoxRect(index).contains(pos))
        return false;
    FCheckPress = index;
    // Takes focus without calling the tree's press handler, so the current row and selection stay
    // as they were.
    setFocus(Qt::MouseFocusReason);
    event->accept();
    return true;
}

void TActionTreeView::mousePressEvent(QMouseEvent* event)
{
    // Clears any press left over from a release the view never saw before testing the new one.
    FCheckPress = QPersistentModelIndex();
    if (!PressOnCheckBox(event))
        QTreeView::mousePressEvent(event);
}

void TActionTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click on a check box ticks it again; it renames nothing.
    FCheckPress = QPersistentModelIndex();
    // Each click of a double click on a box is handled as a press of its own, so the release that
    // follows toggles the box again.
    if (!PressOnCheckBox(event))
        QTreeView::mouseDoubleClickEvent(event);
}

void TActionTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging starts from a row, never from its check box.
    if (FCheckPress.isValid()) {
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void TActionTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FCheckPress.isValid()) {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    // Copied before the persistent index is reset; it still follows the row if the model moved it
    // meanwhile.
    const QModelIndex index = FCheckPress;
    FCheckPress = QPersistentModelIndex();
    const QPoint pos = event->position().toPoint();
    // Moving off the box before letting go cancels the toggle.
    if (event->button() == Qt::LeftButton && indexAt(pos) == index && CheckBoxRect(index).contains(pos)) {
        // Only a fully checked box becomes unchecked; unchecked and partially checked both become
        // checked.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model()->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    event->accept();
}

void TActionTreeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    // Ctrl with any of the four arrows is swallowed; every other key, and arrows without Ctrl, go
    // to the tree.
    if (arrow && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TActionTreeView::startDrag(Qt::DropActions)
{
    // Only the current row is dragged, whatever the selection holds.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return;
    QMimeData* mime = model()->mimeData({ current });
    if (!mime)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // The drag image is a snapshot of the row as it looks in the viewport.
    drag->setPixmap(viewport()->grab(visualRect(current)));
    // The drop moves the action itself (through the window); nothing is
    // removed here afterwards, whatever the drop reports.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void TActionTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint global = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // For the keyboard the menu opens below the current row's left edge, or at the viewport's
        // top left when there is no current row.
        const QRect rect = visualRect(currentIndex());
        global = viewport()->mapToGlobal(rect.isValid() ? rect.bottomLeft() : QPoint(0, 0));
    } else if (const QModelIndex index = indexAt(viewport()->mapFromGlobal(global)); index.isValid()) {
        // A right click on a row makes it current before the signal, so the menu works on that
        // row; a click on empty space keeps the current row.
        setCurrentIndex(index);
    }
    emit ContextMenuAt(global);
    event->accept();
}

} // namespace pyrax
