// Column widths of the report lists: a list whose rows change one by one in
// a stream is not measured again for each change.

#include "ui/shell/listcolumns.h"

#include "testing/widgets.h"

#include <QtCore/QAbstractTableModel>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// Two columns: a path and a state whose text a test changes row by row;
// counts how often the states are read.
class TStateModel : public QAbstractTableModel {
public:
    explicit TStateModel(int rows) : FStates(static_cast<size_t>(rows), u"offen"_s) {}

    void SetState(int row, const QString& text)
    {
        FStates[static_cast<size_t>(row)] = text;
        emit dataChanged(index(row, 0), index(row, 1));
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(FStates.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (index.column() == 0)
            return u"/daten/ordner/datei%1.txt"_s.arg(index.row());
        ++StateReads;
        return FStates[static_cast<size_t>(index.row())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section == 0 ? u"Pfad"_s : u"Status"_s;
    }

    mutable int StateReads = 0;

private:
    std::vector<QString> FStates;
};

// A run writing many files changes one row after the other: the first change
// is fitted at once, the rest of the stream once it pauses, never a measure
// of every row per change; the widest text of the stream counts in the end.
TEST(ListColumns, AStreamOfRowChangesIsMeasuredOnceNotPerChangeAndItsWidestTextCounts)
{
    testing::TPinnedDpi dpi(96);
    constexpr int kRows = 300;
    TStateModel model(kRows);
    QTreeView view;
    view.setModel(&model);
    view.setUniformRowHeights(true);
    StretchColumn(*view.header(), 0);
    constexpr int kStateColumn[] = { 1 };
    KeepColumnsFitted(view, kStateColumn, 0.5, false);
    view.resize(900, 400);
    ASSERT_TRUE(testing::ShowAndWait(&view));
    const QString widest = u"Die Datei konnte nicht geschrieben werden: kein Platz"_s;
    const int needed = view.fontMetrics().horizontalAdvance(widest);
    ASSERT_LT(view.header()->sectionSize(1), needed);
    ASSERT_LT(needed, view.viewport()->width() / 2) << "the column may take half the list";

    model.StateReads = 0;
    for (int row = 0; row < kRows; ++row)
        model.SetState(row, row == kRows - 1 ? widest : u"Ausgabe erfolgreich"_s);
    EXPECT_LE(model.StateReads, 2 * kRows) << "at most one measure of the rows during the stream";

    ASSERT_TRUE(QTest::qWaitFor([&] { return view.header()->sectionSize(1) >= needed; }, 5000))
        << "the last change is fitted: " << view.header()->sectionSize(1) << " < " << needed;
}

} // namespace
} // namespace pyrax
