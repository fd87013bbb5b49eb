#pragma once
// The result trees of the search in files: the files of the newest pass with
// hits (a check box, the position bar, the number of blocks and the path,
// one child per matched block with its lines) or without hits (a check box
// and the path). A file's check box is the file's Checked flag, which decides
// what the next pass searches and what is handed on; the header's box sets
// every file of its tree at once.
//
// The model reads the pass's files in place: it must be reloaded (SetFiles)
// whenever the pass changes or goes, and nothing may change the pass's files
// while it shows them except its own check boxes. While a pass runs, it
// shows only the pass's leading files that are final, and grows as more of
// them are (ShowReadyFiles): rows are appended, never reset.

#include "engine/sources/searchtext.h"

#include <QtCore/QAbstractItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>

#include <utility>
#include <vector>

namespace pyrax {

class TSearchResultModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TColumn { colPosition = 0, colCount = 1, colFile = 2 };
    // The data role of a file row's position column: the block start lines
    // as a QList<int> followed by the file's line count.
    static constexpr int kHitLinesRole = Qt::UserRole + 1;
    // The number of text lines a row shows (1 for a file, the block's lines).
    static constexpr int kLineCountRole = Qt::UserRole + 2;

    // `matched`: the files with hits in three columns; otherwise the files
    // without hits in one column.
    explicit TSearchResultModel(bool matched, QObject* parent = nullptr);

    bool Matched() const { return FMatched; }
    // Shows the files of `files` (null: none) that belong to this tree, of
    // the first `ready` of them (all when negative).
    void SetFiles(std::vector<TSearchFileInfo>* files, qsizetype ready = -1);
    // Appends the files of this tree up to `ready` (all when negative) that
    // are not shown yet.
    void ShowReadyFiles(qsizetype ready = -1);
    // The files shown (null: none).
    const std::vector<TSearchFileInfo>* Files() const { return FFiles; }
    // The file of a row of either level; null for an invalid index.
    TSearchFileInfo* FileAt(const QModelIndex& index) const;
    // The block of a child row; null for a file row.
    const TMatchedBlock* BlockAt(const QModelIndex& index) const;
    // Whether `index` is a file row (not a block).
    static bool IsFileRow(const QModelIndex& index) { return index.isValid() && index.internalId() == 0; }
    int FileRowCount() const { return static_cast<int>(FRows.size()); }
    // Sets every file of the tree checked or not.
    void SetAllChecked(bool checked);
    // Toggles the files of `rows` (file rows; block rows stand for their file)
    // to the opposite of the first one's state.
    void ToggleFiles(const QModelIndexList& rows);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The header texts follow the language.
    void LanguageChanged();

signals:
    // A file's check box changed (by a click, the header or SetAllChecked).
    void ChecksChanged();

private:
    void SetChecked(int row, bool checked);
    // Adds to `rows` this tree's files up to `ready` that were not looked at yet.
    void CollectRows(qsizetype ready, std::vector<int>& rows);

    bool FMatched;
    std::vector<TSearchFileInfo>* FFiles = nullptr;
    std::vector<int> FRows; // the indexes in FFiles of this tree's files
    size_t FLookedAt = 0;   // the files of FFiles already sorted into FRows or left out
};

// Paints the position bar of a file row and the lines of a block, and makes
// a block row as high as one row per line.
//
// A view whose rows differ in height asks every row for its size whenever
// rows are added; measuring each row's text then would cost more than the
// rows themselves. Every file row has one line, so its height is measured
// once per column and font; a block's height follows from its lines. Only
// a column's width for its contents (SetMeasureWidths) measures each text.
class TSearchResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height of one text line of a tree row in this font (at least the
    // design's 18 pixels).
    static int LineHeight(const QFontMetrics& metrics);
    // While on, sizes are measured in full, widths included.
    void SetMeasureWidths(bool on) { FMeasureWidths = on; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QSize FullSizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool FMeasureWidths = false;
    // The height of a file row per column, for the font height it was measured in.
    mutable std::vector<std::pair<int, int>> FFileRowHeights;
};

// A header with a check box in its first section; a click on that section
// switches it and reports the new state.
class TCheckHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit TCheckHeaderView(QWidget* parent = nullptr);

    bool Checked() const { return FChecked; }
    // Sets the box without reporting.
    void SetChecked(bool checked);

signals:
    void CheckClicked(bool checked);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QRect CheckRect(const QRect& section) const;

    bool FChecked = true;
};

// A result tree: the model, the delegate and the header with its box; Space
// switches the selected files.
class TSearchResultTree : public QTreeView {
    Q_OBJECT
public:
    TSearchResultTree(bool matched, QWidget* parent = nullptr);

    TSearchResultModel* ResultModel() const { return FModel; }
    TCheckHeaderView* CheckHeader() const { return FHeader; }
    // Sets the design widths of the columns (scaled by 96).
    void ApplyColumnWidths();
    // The lines of each block (the term's lines). With one, every row of the
    // tree shows one line and all rows are as high as the first, so the view
    // need not ask each row its height whenever rows are added.
    void SetBlockLines(qsizetype lines);

    // A column's width for its contents measures every shown text.
    int sizeHintForColumn(int column) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TSearchResultModel* FModel;
    TCheckHeaderView* FHeader;
    TSearchResultDelegate* FDelegate;
};

// Registers the trees' German texts.
void RegisterSearchResultTexts();

} // namespace pyrax
