/*
 * Serves a file list as a table whose cells are built on demand from a snapshot of one of the
 * program-wide source lists. ShowList swaps in a new snapshot under a model reset, and data() then
 * looks up the item for each row and derives its text, check state, icon, tooltip and colours.
 * headerData gives the translated column titles and the sort arrow. RowsChanged, AllRowsChanged,
 * TitlesChanged and SetSortArrow emit the signals that make views repaint. The column titles are
 * registered once through RegisterSourceListTexts, which both the constructor and ColumnTitle call
 * before any title is translated.
 */
#include "ui/filelists/sourcelistmodel.h"

#include "engine/processing/preview.h"
#include "engine/sources/sources.h"
#include "kit/base/contrast.h"
#include "runtime/fileprops/size.h"
#include "runtime/system/translation.h"
#include "runtime/text/stringutils.h"
#include "ui/filelists/extensionicons.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include <algorithm>

namespace pyrax {
namespace {

// Pairs each column with its German title; the state column's empty title is skipped when texts
// are registered and yields an empty header.
struct TColumnTitle {
    TFileColumn Column;
    const char16_t* Title;
};
const TColumnTitle kTitles[] = {
    { TFileColumn::fcState, u"" },
    { TFileColumn::fcPath, u"Pfad" },
    { TFileColumn::fcName, u"Dateiname" },
    { TFileColumn::fcExtension, u"Dateityp" },
    { TFileColumn::fcChangeState, u"Änderungen" },
    { TFileColumn::fcLinesChange, u"Zeilenanzahl (Geändert)" },
    { TFileColumn::fcCharsChange, u"Zeichenanzahl (Geändert)" },
    { TFileColumn::fcEncoding, u"Kodierung (Original)" },
    { TFileColumn::fcNewEncoding, u"Kodierung (Neu)" },
    { TFileColumn::fcModified, u"Änderungsdatum" },
    { TFileColumn::fcCreated, u"Erstelldatum" },
    { TFileColumn::fcSize, u"Dateigröße (aktuell)" },
};

// The program-wide list that `kind` names; null when no TSources instance exists, which ListCount
// turns into 0.
const TSourceInfoList* ListOf(TSourceListKind kind)
{
    const TSources* sources = TSources::Instance();
    if (!sources)
        return nullptr;
    return kind == TSourceListKind::slkShown ? &sources->List() : &sources->FilteredList();
}

// False when no preview instance exists, so cells are then built as if no preview runs.
bool PreviewActive()
{
    const TPreview* preview = TPreview::Instance();
    return preview && preview->PreviewState() == TPreviewStateType::pstActive;
}

} // namespace

void RegisterSourceListTexts()
{
    // A function-local static is initialised only on the first call, so the many calls from
    // constructors and ColumnTitle register the titles and the diff texts just once.
    static const bool done = [] {
        for (const TColumnTitle& title : kTitles) {
            if (*title.Title)
                RegisterText(QString::fromUtf16(title.Title));
        }
        RegisterDiffInfoTexts();
        return true;
    }();
    (void)done;
}

QColor ChangedRowColor()
{
    // Fixed grounds that do not follow the palette; the ForegroundRole case picks a readable text
    // colour against exactly these two.
    return QColor(220, 231, 211);
}

QColor UnchangedRowColor()
{
    return QColor(240, 243, 247);
}

// A linear search over the title table; a column missing from it yields an empty title, just like
// the state column.
QString TSourceListModel::ColumnTitle(TFileColumn column)
{
    RegisterSourceListTexts();
    for (const TColumnTitle& title : kTitles) {
        if (title.Column == column)
            return QString::fromUtf16(title.Title);
    }
    return {};
}

// fcState has no text because its check box carries the value. The three change columns depend on
// whether the row is selected and a preview runs. fcSize is formatted from the byte count; every
// other column is a stored property of the item.
QString TSourceListModel::CellText(const TSourceInfo& item, TFileColumn column, bool selected, bool previewActive)
{
    switch (column) {
    case TFileColumn::fcState:
        return {};
    case TFileColumn::fcPath:
        return item.GetData(TFileProperty::sokPath);
    case TFileColumn::fcName:
        return item.GetData(TFileProperty::sokName);
    case TFileColumn::fcExtension:
        return item.GetData(TFileProperty::sokExtension);
    case TFileColumn::fcChangeState:
        return TDiffInfo::GetChangeState(selected, previewActive, item.Changed());
    case TFileColumn::fcLinesChange:
        return item.DiffInfo().GetChangedLinesCount(selected, previewActive, item.Checked());
    case TFileColumn::fcCharsChange:
        return item.DiffInfo().GetChangedCharsCount(selected, previewActive, item.Checked());
    case TFileColumn::fcEncoding:
        return item.GetData(TFileProperty::sokTextEncoding);
    case TFileColumn::fcNewEncoding:
        return item.GetData(TFileProperty::sokNewTextEncoding);
    case TFileColumn::fcModified:
        return item.GetData(TFileProperty::sokModificationDate);
    case TFileColumn::fcCreated:
        return item.GetData(TFileProperty::sokCreationDate);
    case TFileColumn::fcSize:
        return FormatByteSize(item.FileInfo().Size());
    }
    return {};
}

TSourceListModel::TSourceListModel(TSourceListKind kind, QList<TFileColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , FKind(kind)
    , FColumns(std::move(columns))
{
    // Texts must be registered before headerData passes the titles to Tr.
    RegisterSourceListTexts();
}

void TSourceListModel::ShowList(TListSnapshot snapshot)
{
    // The whole list is replaced, so a reset is used rather than row inserts or removals; the old
    // snapshot is released inside the bracket, while no view reads rows.
    beginResetModel();
    FRows = std::move(snapshot);
    endResetModel();
}

TSourceInfo* TSourceListModel::Item(int row) const
{
    // Rows outside 0..rowCount-1, including negative ones, give null, which data() and mimeData()
    // treat as no item.
    return row >= 0 && row < FRows.Items.size() ? FRows.Items.at(row) : nullptr;
}

int TSourceListModel::ListCount() const
{
    const TSourceInfoList* list = ListOf(FKind);
    return list ? static_cast<int>(list->size()) : 0;
}

// Repaints the header of the old arrow column and of the new one. Example: before 2, column 5
// emits for 2 and 5; before 2, column 2 with a new direction emits once, for 2; column -1 emits
// only for the old column, which clears the arrow.
void TSourceListModel::SetSortArrow(int column, TSortDirection direction)
{
    const int before = FSortColumn;
    FSortColumn = column;
    FSortDirection = direction;
    if (before >= 0)
        emit headerDataChanged(Qt::Horizontal, before, before);
    if (column >= 0 && column != before)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

void TSourceListModel::RowsChanged(int first, int last)
{
    // Clamps the range to the existing rows: with 10 rows, RowsChanged(-3, 50) repaints rows 0 to
    // 9. With no rows, last becomes -1 and the call returns, as it also does without columns,
    // since there would be no valid index.
    first = qMax(0, first);
    last = qMin(last, rowCount() - 1);
    if (first > last || FColumns.isEmpty())
        return;
    emit dataChanged(index(first, 0), index(last, static_cast<int>(FColumns.size()) - 1));
}

void TSourceListModel::AllRowsChanged()
{
    // With no rows this is RowsChanged(0, -1), which does nothing.
    RowsChanged(0, rowCount() - 1);
}

void TSourceListModel::TitlesChanged()
{
    if (!FColumns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(FColumns.size()) - 1);
}

int TSourceListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no rows or columns below it.
    return parent.isValid() ? 0 : static_cast<int>(FRows.Items.size());
}

int TSourceListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TSourceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TSourceInfo* item = Item(index.row());
    if (!item)
        return {};
    // The index is valid, so its column is in range and ColumnKind's fcState fallback is not
    // reached here.
    const TFileColumn column = ColumnKind(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        if (column == TFileColumn::fcState)
            return {};
        // Without a selection query every row counts as unselected.
        const bool selected = FIsSelected && FIsSelected(index.row());
        return CellText(*item, column, selected, PreviewActive());
    }
    case Qt::CheckStateRole:
        // The check state is reported only for the state column; flags() has no
        // ItemIsUserCheckable, so the view never toggles it itself.
        if (column == TFileColumn::fcState)
            return item->Checked() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (column == TFileColumn::fcPath) {
            // An icon needs an icons instance and a non-negative image index; otherwise the cell
            // has none.
            if (TExtensionIcons* icons = TExtensionIcons::Instance()) {
                const int image = item->FileInfo().ImageIndex();
                if (image >= 0)
                    return icons->Icon(image);
            }
        }
        return {};
    case Qt::ToolTipRole:
        if (column == TFileColumn::fcPath || column == TFileColumn::fcName)
            return item->GetData(TFileProperty::sokFullPath);
        return {};
    case Qt::BackgroundRole:
        // With change colours off there is no background, so the view paints its own.
        if (FChangeColors)
            return item->Changed() ? ChangedRowColor() : UnchangedRowColor();
        return {};
    case Qt::ForegroundRole:
        // On the fixed row colours the text is fixed too; on the view's own
        // ground a font colour moves as far as it must to read.
        if (FChangeColors) {
            const QColor ground = item->Changed() ? ChangedRowColor() : UnchangedRowColor();
            // Black stands in when no font colour is set, so text on the fixed grounds is always
            // adjusted.
            return PickReadableText(FFontColor.isValid() ? FFontColor : QColor(0, 0, 0), ground);
        }
        if (FFontColor.isValid())
            return PickReadableText(FFontColor, QGuiApplication::palette().color(QPalette::Base));
        return {};
    default:
        return {};
    }
}

QColor TSourceListModel::PickReadableText(const QColor& font, const QColor& ground) const
{
    // Cached by the rgba values of the pair. At most 16 pairs are kept: the 17th new pair clears
    // the cache before it is stored. The cache is mutable because the const data() calls this for
    // every painted cell.
    for (const TReadable& known : FReadable)
        if (known.Font == font.rgba() && known.Ground == ground.rgba())
            return known.Text;
    if (FReadable.size() >= 16) // colours changed many times: start afresh
        FReadable.clear();
    const QColor text = ReadableTextColor(font, { ground });
    FReadable.append({ font.rgba(), ground.rgba(), text });
    return text;
}

QVariant TSourceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= FColumns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole: {
        const QString title = ColumnTitle(FColumns.at(section));
        // An empty title (the state column) is returned as is, without going through Tr.
        return title.isEmpty() ? QString() : Tr(title);
    }
    case Qt::DecorationRole:
        // The arrow shows only on the sort column and only when an icons instance exists;
        // otherwise the header has no icon.
        if (section == FSortColumn) {
            if (TExtensionIcons* icons = TExtensionIcons::Instance())
                return icons->Icon(FSortDirection == TSortDirection::sodUp ? TExtImages::kArrowUpIndex
                                                                           : TExtImages::kArrowDownIndex);
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags TSourceListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Read-only; the check box is switched by the window (a click on it must
    // not select the row, as a click elsewhere does).
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
}

QStringList TSourceListModel::mimeTypes() const
{
    return { QStringLiteral("text/uri-list") };
}

QMimeData* TSourceListModel::mimeData(const QModelIndexList& indexes) const
{
    // The view passes one index per cell, so a row with 12 columns appears 12 times; each row is
    // kept once, then sorted so the addresses follow the row order. Example: indexes in rows 5, 2,
    // 5 give rows 2, 5.
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QList<QUrl> urls;
    for (const int row : rows) {
        if (const TSourceInfo* item = Item(row))
            urls.append(QUrl::fromLocalFile(item->FileInfo().FullPath()));
    }
    // No valid item gives a null result, so nothing is dragged; otherwise the caller takes
    // ownership of the new QMimeData.
    if (urls.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

} // namespace pyrax
