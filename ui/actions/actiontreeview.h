#pragma once
// The tree of the action list window: a QTreeView over TActionTreeModel with
// check boxes, tree lines, rows of 25 design pixels, single selection,
// renaming in place (F2, double click) and dragging inside the tree. A drag
// carries the action of the current row; where it may land is the model's
// decision, and a drop reaches the window through the model's DropRequested.

#include "engine/actions/actionplacement.h"

#include <QtCore/QPersistentModelIndex>
#include <QtWidgets/QTreeView>

namespace pyrax {

class TActionTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TActionTreeView(QWidget* parent = nullptr);

    // The drop mark the last drag movement showed, as a drop mode.
    TDropMode LastDropMode() const;
    // Where the check box of `index` is drawn, in viewport coordinates;
    // empty for an invalid index.
    QRect CheckBoxRect(const QModelIndex& index) const;

    QSize sizeHint() const override;

signals:
    // The context menu was asked for at `global` (the mouse, or the current
    // row for the keyboard).
    void ContextMenuAt(QPoint global);

protected:
    // A click on a check box ticks or unticks it and leaves the current row
    // where it is; every other click is the tree's.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Ctrl with an arrow key belongs to the window's move commands: where a
    // move is not possible the key does nothing (the tree would otherwise
    // move the current row).
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class TRowDelegate;
    bool PressOnCheckBox(QMouseEvent* event);

    TRowDelegate* FDelegate = nullptr;
    // The row whose check box the left button went down on.
    QPersistentModelIndex FCheckPress;
};

} // namespace pyrax
