#pragma once
// A table over one of the file list model's lists (engine/sources/sources.h):
// the shown list, which the file list window shows, or the filtered list,
// which the file filter window shows. Row i is item i of the list; the model
// reads each cell from the item when the view asks, so a list of any length
// costs nothing until rows are painted, and no row holds a widget.
//
// The rows are a snapshot of the list that the owning window hands over
// (TListSnapshot): they stay as they are, their items alive, while the file
// list model rebuilds its lists, until the window shows the next snapshot.
// Main thread only.

#include "engine/config/sorttypes.h"
#include "engine/sources/sources.h"
#include "runtime/fileprops/fileproperties.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QList>
#include <QtGui/QColor>

#include <functional>

namespace pyrax {

class TSourceInfo;

// What a column of a file list shows.
enum class TFileColumn {
    fcState,       // the check box: whether the file is written
    fcPath,        // its folder, with its icon
    fcName,        // its name
    fcExtension,   // its extension with the dot
    fcChangeState, // "ja", "nein" or "n.v."
    fcLinesChange, // "+2 Zeilen"
    fcCharsChange, // "-5 Zeichen"
    fcEncoding,    // the code page it is read in
    fcNewEncoding, // the code page it is written in
    fcModified,    // last write time
    fcCreated,     // creation time
    fcSize         // "1,5 KB"
};

enum class TSourceListKind { slkShown, slkFiltered };

class TSourceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A model of the program-wide list `kind` with `columns`; no rows yet.
    TSourceListModel(TSourceListKind kind, QList<TFileColumn> columns, QObject* parent = nullptr);

    // The German title of a column (registered when first asked); empty for the state column.
    static QString ColumnTitle(TFileColumn column);
    // The text of `column` for `item`: `selected` and `previewActive` decide
    // whether the change state is known.
    static QString CellText(const TSourceInfo& item, TFileColumn column, bool selected, bool previewActive);

    // Shows the items of `snapshot` as the rows (the view is reset: its
    // selection is gone).
    void ShowList(TListSnapshot snapshot);
    // No rows.
    void Clear() { ShowList({}); }
    // The snapshot whose items are the rows.
    const TListSnapshot& Rows() const { return FRows; }
    // The item of `row`; null outside the rows.
    TSourceInfo* Item(int row) const;
    // The items in the model's list now (may differ from rowCount until the
    // window shows it).
    int ListCount() const;

    TFileColumn ColumnKind(int column) const { return FColumns.value(column, TFileColumn::fcState); }

    // Answers whether a row is selected (the change state depends on it).
    void SetSelectionQuery(std::function<bool(int row)> query) { FIsSelected = std::move(query); }
    // Rows are painted in the colours of changed and unchanged files.
    void SetChangeColors(bool on) { FChangeColors = on; }
    // The rows' text colour (invalid: the view's own).
    void SetFontColor(const QColor& color) { FFontColor = color; }
    // The header of `column` shows the arrow of `direction`; -1: no arrow.
    void SetSortArrow(int column, TSortDirection direction);
    int SortArrowColumn() const { return FSortColumn; }

    // Rows `first` to `last` are painted anew (all columns).
    void RowsChanged(int first, int last);
    // Every row is painted anew.
    void AllRowsChanged();
    // The titles are fetched anew (a language change).
    void TitlesChanged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Rows are dragged as the files' addresses ("text/uri-list"), each file once.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    // `font` moved as far as it must to read on `ground`; remembered, since
    // every painted cell asks and only a few pairs ever occur.
    QColor PickReadableText(const QColor& font, const QColor& ground) const;

    TSourceListKind FKind;
    QList<TFileColumn> FColumns;
    TListSnapshot FRows;
    std::function<bool(int)> FIsSelected;
    bool FChangeColors = false;
    QColor FFontColor;
    struct TReadable {
        QRgb Font;
        QRgb Ground;
        QColor Text;
    };
    mutable QList<TReadable> FReadable;
    int FSortColumn = -1;
    TSortDirection FSortDirection = TSortDirection::sodUp;
};

// The background of a changed file's row and of an unchanged one.
QColor ChangedRowColor();
QColor UnchangedRowColor();

// Registers the column titles.
void RegisterSourceListTexts();

} // namespace pyrax
