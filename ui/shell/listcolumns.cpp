#include "ui/shell/listcolumns.h"

#include "kit/base/dpi.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <vector>

namespace pyrax {

int CaptionColumnWidth(const QHeaderView& header, int section, bool withSortArrow)
{
    if (section < 0 || section >= header.count())
        return 0;
    // The header measures a caption as it paints it (bold, with its margins
    // and any picture the model gives the section).
    int width = header.sectionSizeHint(section);
    const QAbstractItemModel* model = header.model();
    const bool showsPicture = model && !model->headerData(section, header.orientation(), Qt::DecorationRole).isNull();
    if (withSortArrow && !showsPicture) {
        const QStyle* style = header.style();
        width += style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &header)
                 + style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    }
    return width;
}

void FitColumnsToCaptions(QHeaderView& header, std::span<const int> designWidths, bool withSortArrow)
{
    const int count = std::min(header.count(), static_cast<int>(designWidths.size()));
    for (int section = 0; section < count; ++section) {
        if (designWidths[section] <= 0 || header.sectionResizeMode(section) != QHeaderView::Interactive)
            continue;
        const int wanted =
            std::max(ScaleForDpi(designWidths[section]), CaptionColumnWidth(header, section, withSortArrow));
        if (header.sectionSize(section) < wanted)
            header.resizeSection(section, wanted);
    }
}

void StretchColumn(QHeaderView& header, int section)
{
    header.setStretchLastSection(false);
    header.setSectionResizeMode(QHeaderView::Interactive);
    header.setSectionResizeMode(section, QHeaderView::Stretch);
}

namespace {

QHeaderView* HeaderOf(QAbstractItemView& view);

// Fits a view's columns when it is shown (its width is known only then) and
// when its rows change. A fit measures up to a thousand rows: a list whose
// rows change in a stream (a run writing thousands of files) is fitted at
// once for the first change and then at most every kRefitSpacing, never once
// per change.
class TColumnFitter : public QObject {
public:
    static constexpr int kRefitSpacing = 200; // ms

    TColumnFitter(QAbstractItemView& view, std::span<const int> sections, double share, bool growOnly)
        : QObject(&view)
        , FView(view)
        , FSections(sections.begin(), sections.end())
        , FShare(share)
        , FGrowOnly(growOnly)
    {
        FRefit.setSingleShot(true);
        connect(&FRefit, &QTimer::timeout, this, [this] { FitChangedRows(); });
        view.installEventFilter(this);
        connect(view.model(), &QAbstractItemModel::modelReset, this, [this] { Fit(FGrowOnly); });
        connect(view.model(), &QAbstractItemModel::dataChanged, this, [this] { RowsChanged(); });
    }

    void Fit(bool growOnly) { FitColumnsToContents(FView, FSections, FShare, growOnly); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &FView && event->type() == QEvent::Show)
            Fit(FGrowOnly);
        return QObject::eventFilter(watched, event);
    }

private:
    void RowsChanged()
    {
        if (FRefit.isActive())
            return;
        const qint64 since = FLastFit.isValid() ? FLastFit.elapsed() : kRefitSpacing;
        if (since >= kRefitSpacing)
            FitChangedRows();
        else
            FRefit.start(static_cast<int>(kRefitSpacing - since));
    }
    void FitChangedRows()
    {
        FLastFit.start();
        Fit(true);
    }

    QAbstractItemView& FView;
    std::vector<int> FSections;
    double FShare;
    bool FGrowOnly;
    // The refit after changes that came too soon after the last one, and
    // when that was.
    QTimer FRefit;
    QElapsedTimer FLastFit;
};

QHeaderView* HeaderOf(QAbstractItemView& view)
{
    if (auto* tree = qobject_cast<QTreeView*>(&view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(&view))
        return table->horizontalHeader();
    return nullptr;
}

} // namespace

void FitColumnsToContents(QAbstractItemView& view, std::span<const int> sections, double share, bool growOnly)
{
    QHeaderView* header = HeaderOf(view);
    // A hidden view has no width of its own yet: it is fitted when shown.
    if (!header || !view.isVisible())
        return;
    const int most = static_cast<int>(view.viewport()->width() * share);
    for (const int section : sections) {
        if (section < 0 || section >= header->count())
            continue;
        // The rows' own measure (0 or -1 without rows), at most the share.
        const int rows = std::min(view.sizeHintForColumn(section), most);
        int wanted = std::max(rows, CaptionColumnWidth(*header, section, false));
        if (growOnly)
            wanted = std::max(wanted, header->sectionSize(section));
        if (wanted != header->sectionSize(section))
            header->resizeSection(section, wanted);
    }
}

void KeepColumnsFitted(QAbstractItemView& view, std::span<const int> sections, double share, bool growOnly)
{
    if (view.model())
        new TColumnFitter(view, sections, share, growOnly);
}

} // namespace pyrax
