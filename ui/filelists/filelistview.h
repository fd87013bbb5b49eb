#pragma once
// The table of the file lists: whole rows selected, several at once, the
// selection still shown while the table has no focus, rows of one fixed
// height so that tens of thousands of them scroll at once. A click on the
// check box column switches a file without touching the selection, as Space
// does for the selected rows; Delete asks to remove the selected rows.
// Local files and folders dropped on the table are handed on (FilesDropped);
// a drag that began in the table itself is not taken back.

#include <QtWidgets/QTableView>

namespace pyrax {

class TFileListView : public QTableView {
    Q_OBJECT
public:
    explicit TFileListView(QWidget* parent = nullptr);

    // The column whose clicks switch a file and whose check boxes are drawn
    // centred (-1: none).
    void SetCheckColumn(int column);

    // Whether `row` is selected.
    bool IsRowSelected(int row) const;

signals:
    // A click on the check box of `row`.
    void CheckClicked(int row);
    // Space: switch the selected rows' files.
    void ToggleSelectedChecks();
    // Delete: remove the selected rows' files.
    void RemoveSelected();
    // Local files and folders dropped on the table, as LocalPathsOfDrop reads them.
    void FilesDropped(const QStringList& paths);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool OnCheckColumn(const QPoint& pos, int& row) const;
    // Whether `event` brings local files from outside this table.
    bool TakesDrop(const QDropEvent* event) const;
    void KeepSelectionColors();

    int FCheckColumn = -1;
};

} // namespace pyrax
