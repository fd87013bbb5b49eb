/*
 * Holds rows of strings under German column titles for Qt views. The titles are registered once at
 * construction and translated through Tr each time the header is asked. SetRows swaps the whole
 * row list inside a model reset.
 */
#include "ui/shell/texttablemodel.h"

#include "runtime/system/translation.h"

namespace pyrax {

TTextTableModel::TTextTableModel(QStringList germanTitles, QObject* parent)
    : QAbstractTableModel(parent)
    , FTitles(std::move(germanTitles))
{
    for (const QString& title : std::as_const(FTitles))
        RegisterText(title);
}

void TTextTableModel::SetRows(QList<QStringList> rows)
{
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

int TTextTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TTextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FTitles.size());
}

QVariant TTextTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Rows shorter than the column count show empty cells, and display and tooltip both give the
    // cell text.
    const QStringList& row = FRows.at(index.row());
    return index.column() < row.size() ? row.at(index.column()) : QString();
}

QVariant TTextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= FTitles.size())
        return {};
    return Tr(FTitles.at(section));
}

} // namespace pyrax
