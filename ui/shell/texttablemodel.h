#pragma once
// A read-only table of texts for the list windows: rows of cells under
// column titles that are German texts, shown in the current language each
// time the view asks.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QList>
#include <QtCore/QStringList>

namespace pyrax {

class TTextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A table with one column per German title (registered here).
    explicit TTextTableModel(QStringList germanTitles, QObject* parent = nullptr);

    // Replaces the rows (each with one text per column; missing cells are empty).
    void SetRows(QList<QStringList> rows);
    void Clear() { SetRows({}); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList FTitles;
    QList<QStringList> FRows;
};

} // namespace pyrax
