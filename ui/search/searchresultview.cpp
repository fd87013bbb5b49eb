/*
 * Shows the files of a search pass as a tree. TSearchResultModel keeps row indices into a file
 * vector it does not own, one model per side: files with hits, or files without. On the hits side
 * it lists each file's matched blocks as children. TSearchResultDelegate sizes and paints rows: a
 * block as one text line per matched line, a file row with a bar marking where its hits fall.
 * TCheckHeaderView draws a check box in the first header section whose clicks check or uncheck all
 * files. TSearchResultTree joins the three, sets view options per side and toggles checks with the
 * space key.
 */
#include "ui/search/searchresultview.h"

#include "kit/base/contrast.h"
#include "runtime/system/translation.h"
#include "ui/search/searchrules.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>

namespace pyrax {
namespace {

constexpr const char16_t* kPosition = u"Position";
constexpr const char16_t* kCount = u"Anzahl";
constexpr const char16_t* kFile = u"Datei/Übereinstimmung";
constexpr const char16_t* kLine = u"Zeile";

// Design widths of the matched tree's columns.
constexpr int kColumnWidths[] = { 120, 100, 750 };
// Smallest height of one text line before scaling; LineHeight raises it for larger fonts.
constexpr int kDesignLineHeight = 18;

const QColor kCheckedText(0, 0, 0);
// Darker than silver, so an unchecked path stays readable.
const QColor kUncheckedText(128, 128, 128);
const QColor kBarFrame(192, 192, 192);
const QColor kBarHit(220, 0, 0);
// Block rows alternate these by their row within the file.
const QColor kBlockBackgroundEven(255, 255, 255);
const QColor kBlockBackgroundOdd(242, 242, 242);

QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

} // namespace

void RegisterSearchResultTexts()
{
    // Registers the texts once, however many models are made.
    static const bool done = [] {
        RegisterTexts({ kPosition, kCount, kFile, kLine });
        return true;
    }();
    (void)done;
}

// --- TSearchResultModel ----------------------------------------------------------

TSearchResultModel::TSearchResultModel(bool matched, QObject* parent) : QAbstractItemModel(parent), FMatched(matched)
{
    RegisterSearchResultTexts();
}

// Rebuilds the rows from scratch over the first ready files (negative: all). The vector stays the
// caller's and must outlive the model, which keeps only the pointer.
void TSearchResultModel::SetFiles(std::vector<TSearchFileInfo>* files, qsizetype ready)
{
    beginResetModel();
    FFiles = files;
    FRows.clear();
    // FLookedAt is the scan position; resetting it makes CollectRows start again at the first
    // file.
    FLookedAt = 0;
    CollectRows(ready, FRows);
    endResetModel();
}

// Appends rows for files that became ready since the last call. Files before FLookedAt are never
// scanned again, so each file is listed once.
void TSearchResultModel::ShowReadyFiles(qsizetype ready)
{
    std::vector<int> rows;
    CollectRows(ready, rows);
    if (rows.empty())
        return;
    // New rows go at the end in file order, so they form one contiguous insertion.
    const int first = static_cast<int>(FRows.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    FRows.insert(FRows.end(), rows.begin(), rows.end());
    endInsertRows();
}

void TSearchResultModel::CollectRows(qsizetype ready, std::vector<int>& rows)
{
    if (!FFiles)
        return;
    // Negative ready means all files; a larger one is clamped. With 10 files, ready 4 scans from
    // FLookedAt up to file 3, and a later -1 scans files 4 to 9.
    const size_t end = ready < 0 ? FFiles->size() : std::min(FFiles->size(), static_cast<size_t>(ready));
    for (; FLookedAt < end; ++FLookedAt) {
        // A file is taken when having blocks equals FMatched: the matched model takes files with
        // blocks, the other model files without.
        if ((*FFiles)[FLookedAt].MatchedBlocks.empty() != FMatched)
            rows.push_back(static_cast<int>(FLookedAt));
    }
}

TSearchFileInfo* TSearchResultModel::FileAt(const QModelIndex& index) const
{
    if (!index.isValid() || !FFiles)
        return nullptr;
    // A block's internal id holds its file row plus one (see index), so subtracting one gives that
    // file row.
    const int row = IsFileRow(index) ? index.row() : static_cast<int>(index.internalId()) - 1;
    if (row < 0 || row >= static_cast<int>(FRows.size()))
        return nullptr;
    // FRows maps the visible row to the file's place in the vector.
    return &(*FFiles)[static_cast<size_t>(FRows[static_cast<size_t>(row)])];
}

const TMatchedBlock* TSearchResultModel::BlockAt(const QModelIndex& index) const
{
    if (IsFileRow(index))
        return nullptr;
    const TSearchFileInfo* file = FileAt(index);
    if (!file || index.row() < 0 || index.row() >= static_cast<int>(file->MatchedBlocks.size()))
        return nullptr;
    return &file->MatchedBlocks[static_cast<size_t>(index.row())];
}

void TSearchResultModel::SetChecked(int row, bool checked)
{
    // row must be a valid visible row; callers bound it.
    TSearchFileInfo& file = (*FFiles)[static_cast<size_t>(FRows[static_cast<size_t>(row)])];
    if (file.Checked == checked)
        return;
    file.Checked = checked;
    // The whole row is repainted, since the dim text of an unchecked file spans every column.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TSearchResultModel::SetAllChecked(bool checked)
{
    // Each change emits dataChanged, but ChecksChanged goes out once for the whole batch.
    for (int row = 0; row < static_cast<int>(FRows.size()); ++row)
        SetChecked(row, checked);
    emit ChecksChanged();
}

void TSearchResultModel::ToggleFiles(const QModelIndexList& rows)
{
    std::vector<int> fileRows;
    for (const QModelIndex& index : rows) {
        // Block indices count as their file, and duplicates from several columns or blocks of one
        // file are dropped.
        const int row = IsFileRow(index) ? index.row() : static_cast<int>(index.internalId()) - 1;
        if (row >= 0 && row < static_cast<int>(FRows.size())
            && std::find(fileRows.begin(), fileRows.end(), row) == fileRows.end())
            fileRows.push_back(row);
    }
    if (fileRows.empty())
        return;
    // Every chosen file gets the opposite of the first one's state, so a mixed selection becomes
    // uniform: if the first is checked, all end unchecked.
    const bool checked = !(*FFiles)[static_cast<size_t>(FRows[static_cast<size_t>(fileRows.front())])].Checked;
    for (const int row : fileRows)
        SetChecked(row, checked);
    emit ChecksChanged();
}

QModelIndex TSearchResultModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    // Top-level rows are files, with internal id 0.
    if (!parent.isValid())
        return row < static_cast<int>(FRows.size()) ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Only file rows have children; blocks have none.
    if (!IsFileRow(parent))
        return {};
    const TSearchFileInfo* file = FileAt(parent);
    if (!file || row >= static_cast<int>(file->MatchedBlocks.size()))
        return {};
    // Storing parent.row() + 1 as the internal id lets parent() rebuild the file index without a
    // pointer.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex TSearchResultModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || IsFileRow(child))
        return {};
    // The parent file index is always built in column 0.
    return createIndex(static_cast<int>(child.internalId()) - 1, 0, quintptr(0));
}

int TSearchResultModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(FRows.size());
    // Only the matched model has block children, and only under column 0 of a file row.
    if (!FMatched || !IsFileRow(parent) || parent.column() != 0)
        return 0;
    const TSearchFileInfo* file = FileAt(parent);
    return file ? static_cast<int>(file->MatchedBlocks.size()) : 0;
}

int TSearchResultModel::columnCount(const QModelIndex&) const
{
    // The model for files without hits shows only the file name column.
    return FMatched ? 3 : 1;
}

QVariant TSearchResultModel::data(const QModelIndex& index, int role) const
{
    const TSearchFileInfo* file = FileAt(index);
    if (!file)
        return {};
    // In the one-column model, column 0 is read as colFile, so the file name appears there.
    const int column = FMatched ? index.column() : colFile;
    if (!IsFileRow(index)) {
        const TMatchedBlock* block = BlockAt(index);
        if (!block || block->Lines.empty())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            // The position cell reads the translated "Zeile" with the block's first line number.
            if (column == colPosition)
                return QStringLiteral("%1 %2").arg(T(kLine)).arg(block->Lines.front().LineNumber);
            if (column == colFile) {
                QStringList lines;
                for (const TMatchedLineInfo& line : block->Lines)
                    lines << line.LineText;
                // All lines of the block in one string; the delegate splits it at the newlines
                // again to paint one line per line height.
                return lines.join(u'\n');
            }
            return {};
        case Qt::BackgroundRole:
            return index.row() % 2 == 0 ? kBlockBackgroundEven : kBlockBackgroundOdd;
        case Qt::ForegroundRole:
            // Block text stays black whether or not the file is checked, to match the fixed light
            // block backgrounds.
            return kCheckedText;
        case kLineCountRole:
            // Tells the delegate how many line heights the block needs.
            return static_cast<int>(block->Lines.size());
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        if (column == colCount)
            return static_cast<int>(file->BlockCount());
        if (column == colFile)
            return file->FileName;
        return {};
    case Qt::AccessibleTextRole:
        if (column == colPosition)
            return QString::number(file->BlockCount());
        return data(index, Qt::DisplayRole).toString();
    case Qt::ToolTipRole:
        if (column != colFile)
            return {};
        // An unreadable file's tooltip adds its read error; otherwise a reason it was not searched
        // is added, if one is set.
        if (file->State == TSearchFileState::sfsUnreadable)
            return file->FileName + u'\n' + file->ReadError.Message();
        if (!file->NotSearchedReason.isEmpty())
            return file->FileName + u'\n' + file->NotSearchedReason;
        return file->FileName;
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return file->Checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        // On the view's own ground: the system's text, and a dim one that
        // reads on it for an unchecked file.
        if (file->Checked)
            return {};
        return ReadableTextColor(kUncheckedText, { QGuiApplication::palette().color(QPalette::Base) });
    case Qt::TextAlignmentRole:
        if (column == colCount)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case kHitLinesRole:
        if (column == colPosition) {
            QList<int> lines;
            for (const TMatchedBlock& block : file->MatchedBlocks)
                lines << (block.Lines.empty() ? 0 : block.Lines.front().LineNumber);
            lines << file->LineCount;
            return QVariant::fromValue(lines);
        }
        return {};
    case kLineCountRole:
        // A file row is one line high.
        return 1;
    default:
        return {};
    }
}

bool TSearchResultModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check box of a file row can be changed through the model.
    if (role != Qt::CheckStateRole || !IsFileRow(index) || index.column() != 0 || !FileAt(index))
        return false;
    // SetChecked emits dataChanged only on a real change, yet ChecksChanged is always sent.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    emit ChecksChanged();
    return true;
}

Qt::ItemFlags TSearchResultModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsFileRow(index) && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    // Marking blocks and files without hits as never having children spares the view asking for
    // them.
    if (!FMatched || !IsFileRow(index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QVariant TSearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The single-column model has only the file header.
    if (!FMatched)
        return section == 0 ? T(kFile) : QVariant();
    switch (section) {
    case colPosition:
        return T(kPosition);
    case colCount:
        return T(kCount);
    case colFile:
        return T(kFile);
    default:
        return {};
    }
}

void TSearchResultModel::LanguageChanged()
{
    // Makes the view read the headers again in the new language.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // Only the matched model's block rows carry translated text, and layoutChanged makes the view
    // fetch it again.
    if (FMatched && !FRows.empty())
        emit layoutChanged(); // the block rows' "Zeile"
}

// --- TSearchResultDelegate -------------------------------------------------------

int TSearchResultDelegate::LineHeight(const QFontMetrics& metrics)
{
    // At least the scaled design height, and at least the font height plus 2 pixels.
    return std::max(ScaleForSearchTree(kDesignLineHeight), metrics.height() + 2);
}

// Width comes from the style's own hint, height from LineHeight: a file row at least one line, a
// block one line per matched line, so 3 lines of 18 px give 54.
QSize TSearchResultDelegate::FullSizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int lineHeight = LineHeight(option.fontMetrics);
    if (TSearchResultModel::IsFileRow(index)) {
        size.setHeight(std::max(size.height(), lineHeight));
    } else {
        // A block is as high as one row per line.
        size.setHeight(lineHeight * std::max(1, index.data(TSearchResultModel::kLineCountRole).toInt()));
    }
    return size;
}

QSize TSearchResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Real widths are measured only while sizeHintForColumn runs; other calls return width 0 and
    // skip the style's text measurement.
    if (FMeasureWidths)
        return FullSizeHint(option, index);
    if (!TSearchResultModel::IsFileRow(index)) {
        const int lines = std::max(1, index.data(TSearchResultModel::kLineCountRole).toInt());
        return QSize(0, LineHeight(option.fontMetrics) * lines);
    }
    const auto column = static_cast<size_t>(std::max(0, index.column()));
    // File row heights are cached per column and keyed on the font height, so the style is asked
    // again only after the font changes.
    if (FFileRowHeights.size() <= column)
        FFileRowHeights.resize(column + 1, { -1, 0 });
    auto& [fontHeight, rowHeight] = FFileRowHeights[column];
    if (fontHeight != option.fontMetrics.height()) {
        fontHeight = option.fontMetrics.height();
        rowHeight = FullSizeHint(option, index).height();
    }
    return QSize(0, rowHeight);
}

void TSearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant hits = index.data(TSearchResultModel::kHitLinesRole);
    // Block text in the file column is painted by hand; every other cell goes through the style
    // below.
    if (!TSearchResultModel::IsFileRow(index) && index.column() == TSearchResultModel::colFile) {
        // One line of the block per line height, however the style lays out text.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws background and selection without text, and the lines are drawn over it
        // afterwards.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        // A row of one height for all (a term of one line) may be higher than a line.
        const int lines = std::max(1, index.data(TSearchResultModel::kLineCountRole).toInt());
        // A taller row spreads its lines out: a 60 px row with 2 lines gives each 30 px when
        // LineHeight is smaller.
        const int lineHeight = std::max(LineHeight(option.fontMetrics), option.rect.height() / lines);
        const bool selected = opt.state.testFlag(QStyle::State_Selected);
        painter->save();
        // Black on the fixed block background, the palette's highlighted text when selected.
        painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : kCheckedText);
        int top = option.rect.top();
        for (QStringView line : QStringView(text).split(u'\n')) {
            const QRect lineRect(textRect.left(), top, textRect.width(), lineHeight);
            // Each line is cut to the width on its own.
            const QString shown = opt.fontMetrics.elidedText(line.toString(), Qt::ElideRight, lineRect.width());
            painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
            top += lineHeight;
        }
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    // Only cells that carry hit lines, a file row's position column in the matched model, get the
    // bar.
    if (!hits.isValid())
        return;
    // The position bar: right of the check box, a frame with one line per block.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
    const int margin = ScaleForSearchTree(4);
    // The bar starts right of the check box and fills the rest of the cell, inset by a scaled
    // margin.
    QRect bar(check.right() + 1 + margin, option.rect.top() + margin, 0, option.rect.height() - 2 * margin);
    bar.setRight(option.rect.right() - margin);
    // A cell too narrow or too low gets no bar.
    if (bar.width() < 4 || bar.height() < 2)
        return;
    const QList<int> lines = hits.value<QList<int>>();
    // The last entry is the file's line count, the scale for every mark.
    const int lineCount = lines.isEmpty() ? 0 : lines.back();
    painter->save();
    painter->setPen(kBarFrame);
    painter->setBrush(Qt::white);
    painter->drawRect(bar.adjusted(0, 0, -1, -1));
    const QRect inner = bar.adjusted(1, 1, -1, -1);
    painter->setPen(kBarHit);
    // Each entry but the last is a hit line; HitBarOffset maps it into the inner width.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const int x = inner.left() + HitBarOffset(lines[i], lineCount, inner.width());
        painter->drawLine(x, inner.top(), x, inner.bottom());
    }
    painter->restore();
}

// --- TCheckHeaderView ------------------------------------------------------------

TCheckHeaderView::TCheckHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

void TCheckHeaderView::SetChecked(bool checked)
{
    // Only redraws; unlike a click it emits nothing.
    if (FChecked == checked)
        return;
    FChecked = checked;
    viewport()->update();
}

QRect TCheckHeaderView::CheckRect(const QRect& section) const
{
    QStyleOptionButton box;
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, this);
    // The box sits at the header margin from the section's left edge, centred vertically.
    const int left = section.left() + style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return QRect(QPoint(left, section.center().y() - indicator.height() / 2), indicator.size());
}

void TCheckHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (logicalIndex != 0) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section with its text moved right of the box, then the box.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QRect box = CheckRect(rect);
    // CE_HeaderSection paints only the section itself, not its label, so the text is drawn by hand
    // right of the box.
    opt.text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    // The text starts a third of a box width right of the box and keeps 2 px free at the right.
    const QRect textRect = rect.adjusted(box.right() - rect.left() + 1 + box.width() / 3, 0, -2, 0);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      fontMetrics().elidedText(opt.text, Qt::ElideRight, textRect.width()));
    QStyleOptionButton check;
    check.rect = box;
    check.state = QStyle::State_Enabled | (FChecked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, this);
    painter->restore();
}

QSize TCheckHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (logicalIndex == 0) {
        QStyleOptionButton box;
        const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, this);
        // Widened by the box plus a third of it, matching the text offset in paintSection.
        size.setWidth(size.width() + indicator.width() * 4 / 3);
        size.setHeight(std::max(size.height(), indicator.height() + 4));
    }
    return size;
}

void TCheckHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    QHeaderView::mouseReleaseEvent(event);
    // Any left release over section 0 toggles, after the base handling; the box itself need not be
    // hit.
    if (event->button() != Qt::LeftButton || logicalIndexAt(event->position().toPoint()) != 0)
        return;
    FChecked = !FChecked;
    viewport()->update();
    // The tree connects this to SetAllChecked, so the new state goes to every listed file.
    emit CheckClicked(FChecked);
}

// --- TSearchResultTree -----------------------------------------------------------

TSearchResultTree::TSearchResultTree(bool matched, QWidget* parent)
    : QTreeView(parent)
    , FModel(new TSearchResultModel(matched, this))
    , FHeader(new TCheckHeaderView(this))
    , FDelegate(new TSearchResultDelegate(this))
{
    setHeader(FHeader);
    setModel(FModel);
    setItemDelegate(FDelegate);
    // Files without hits are rows of one line: the view need not ask each
    // row its height, which keeps a tree of many thousand files quick to grow.
    setUniformRowHeights(!matched);
    // Only the tree with hits has expandable file rows.
    setRootIsDecorated(matched);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideMiddle);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    FHeader->setStretchLastSection(true);
    ApplyColumnWidths();
    // The header box checks or unchecks all listed files at once.
    connect(FHeader, &TCheckHeaderView::CheckClicked, FModel, &TSearchResultModel::SetAllChecked);
}

int TSearchResultTree::sizeHintForColumn(int column) const
{
    // Full measuring is on only for this call, so column fitting sees real widths while painting
    // uses the cheap hint.
    FDelegate->SetMeasureWidths(true);
    const int width = QTreeView::sizeHintForColumn(column);
    FDelegate->SetMeasureWidths(false);
    return width;
}

void TSearchResultTree::SetBlockLines(qsizetype lines)
{
    if (FModel->Matched())
        setUniformRowHeights(lines <= 1);
}

void TSearchResultTree::ApplyColumnWidths()
{
    // The tree without hits has one stretching column and keeps its size.
    if (!FModel->Matched())
        return;
    for (int i = 0; i < 3; ++i)
        FHeader->resizeSection(i, ScaleForSearchTree(kColumnWidths[i]));
}

void TSearchResultTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        // Space toggles the checks of all selected files; other keys go to the tree.
        FModel->ToggleFiles(selectionModel()->selectedRows());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace pyrax
