#include "ui/filelists/filelistview.h"

#include "ui/shell/fileadding.h"

#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>

namespace pyrax {
namespace {

// The check box of the check column, centred in its cell.
class TCenteredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        // The cell's background and selection first, without the check box.
        const Qt::CheckState state = item.checkState;
        item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

        QStyleOptionViewItem check = option;
        check.features |= QStyleOptionViewItem::HasCheckIndicator;
        check.checkState = state;
        check.state = option.state & ~QStyle::State_HasFocus;
        check.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check, item.widget);
        check.rect = QRect(QPoint(0, 0), box.size());
        check.rect.moveCenter(option.rect.center());
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, item.widget);
    }
};

} // namespace

TFileListView::TFileListView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    // One row height for every row: the view never measures rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KeepSelectionColors();
    // Files are dragged out as copies (to a file manager or an editor) and
    // dropped in to be added.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(false);
}

bool TFileListView::TakesDrop(const QDropEvent* event) const
{
    return event->source() != this && !LocalPathsOfDrop(event->mimeData()).isEmpty();
}

void TFileListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (TakesDrop(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TFileListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (TakesDrop(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TFileListView::dropEvent(QDropEvent* event)
{
    if (!TakesDrop(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit FilesDropped(LocalPathsOfDrop(event->mimeData()));
}

void TFileListView::SetCheckColumn(int column)
{
    if (FCheckColumn >= 0)
        setItemDelegateForColumn(FCheckColumn, nullptr);
    FCheckColumn = column;
    if (column >= 0)
        setItemDelegateForColumn(column, new TCenteredCheckDelegate(this));
}

void TFileListView::KeepSelectionColors()
{
    QPalette colors = palette();
    bool same = true;
    for (const QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText }) {
        same = same && colors.color(QPalette::Inactive, role) == colors.color(QPalette::Active, role);
        colors.setColor(QPalette::Inactive, role, colors.color(QPalette::Active, role));
    }
    if (!same)
        setPalette(colors);
}

void TFileListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Qt's table tells assistive tools of every new current cell as a focus
    // change, also while the list lies hidden on its page or another control
    // has the focus (the list keeps a current row through every refresh of a
    // preview): a screen reader would read a file's path into an edit.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void TFileListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // A new desktop colour scheme brings new active selection colours.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        KeepSelectionColors();
}

bool TFileListView::IsRowSelected(int row) const
{
    return selectionModel() && selectionModel()->isRowSelected(row, rootIndex());
}

bool TFileListView::OnCheckColumn(const QPoint& pos, int& row) const
{
    if (FCheckColumn < 0)
        return false;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || index.column() != FCheckColumn)
        return false;
    row = index.row();
    return true;
}

void TFileListView::mousePressEvent(QMouseEvent* event)
{
    int row = -1;
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier
        && OnCheckColumn(event->position().toPoint(), row)) {
        event->accept();
        emit CheckClicked(row);
        return;
    }
    QTableView::mousePressEvent(event);
}

void TFileListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    int row = -1;
    // A quick second click on a check box switches it again.
    if (event->button() == Qt::LeftButton && OnCheckColumn(event->position().toPoint(), row)) {
        event->accept();
        emit CheckClicked(row);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TFileListView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Delete) {
            event->accept();
            emit RemoveSelected();
            return;
        }
        if (event->key() == Qt::Key_Space) {
            event->accept();
            emit ToggleSelectedChecks();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace pyrax
