#include "engine/sources/sorting.h"

#include "runtime/text/stringutils.h"
#include "runtime/text/utils.h"

#include <algorithm>
#include <vector>

namespace pyrax {

namespace {

enum class TCompareMode { Numeric, Natural, IgnoringCase };

// What one item is sorted by, taken once per sort.
struct TSortKey {
    TSourceInfo* Item = nullptr;
    QString Text; // the sort text (upper-cased per unit when compared ignoring case)
    qint64 Number = 0;
    bool IsNumber = false;
    QString UpperPath;
    QString Path;
};

bool IsDateKind(TFileProperty kind)
{
    return kind == TFileProperty::sokCreationDate || kind == TFileProperty::sokModificationDate;
}

TCompareMode CompareModeOf(const TSortingSettings& settings)
{
    const TFilePropertyValueKind kind = GetFilePropertyValueKind(settings.FKind);
    if (kind == TFilePropertyValueKind::pvkNumber || kind == TFilePropertyValueKind::pvkSize
        || settings.FKind == TFileProperty::sokData2 || settings.FKind == TFileProperty::sokData3)
        return TCompareMode::Numeric;
    // The dates' sort texts are digits of one fixed width: as numbers they
    // order exactly as the text comparisons would, only faster.
    if (IsDateKind(settings.FKind))
        return TCompareMode::Numeric;
    return settings.FNumbersByValue ? TCompareMode::Natural : TCompareMode::IgnoringCase;
}

int Sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The local date and time as the number whose 17 digits are
// "yyyymmddhhnnsszzz"; 0 for an unknown date.
qint64 DateSortNumber(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const QDateTime local = dateTime.timeSpec() == Qt::LocalTime ? dateTime : dateTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    qint64 n = std::clamp(date.year(), 0, 9999);
    for (int part : { date.month(), date.day(), time.hour(), time.minute(), time.second() })
        n = n * 100 + part;
    return n * 1000 + time.msec();
}

QDateTime DateOf(const TSourceInfo& item, TFileProperty kind)
{
    const TFileInfo info = item.FileInfo();
    return kind == TFileProperty::sokCreationDate ? info.Created() : info.LastModified();
}

} // namespace

QString GetSortText(const TSourceInfo& item, const TSortingSettings& settings)
{
    if (IsDateKind(settings.FKind))
        return QString::number(DateSortNumber(DateOf(item, settings.FKind))).rightJustified(17, u'0');
    return item.GetData(settings.FKind);
}

void SortSources(TSourceInfoList& list, const TSortingSettings& settings)
{
    const TCompareMode mode = CompareModeOf(settings);
    std::vector<TSortKey> keys;
    keys.reserve(static_cast<size_t>(list.size()));
    for (TSourceInfo* item : std::as_const(list)) {
        if (!item)
            continue;
        TSortKey key;
        key.Item = item;
        const TFileInfo info = item->FileInfo();
        if (IsDateKind(settings.FKind)) {
            key.Number =
                DateSortNumber(settings.FKind == TFileProperty::sokCreationDate ? info.Created() : info.LastModified());
            key.IsNumber = true;
        } else {
            key.Text = item->GetData(settings.FKind);
            if (mode == TCompareMode::Numeric)
                key.Number = key.Text.toLongLong(&key.IsNumber);
            else if (mode == TCompareMode::IgnoringCase)
                key.Text = UpCaseUnits(key.Text);
        }
        key.Path = info.Path() + info.Name();
        key.UpperPath = UpCaseUnits(key.Path);
        keys.push_back(std::move(key));
    }

    const bool ignoreZeros = settings.FIgnoreLeadingZeros;
    const int direction = settings.FDirection == TSortDirection::sodDown ? -1 : 1;
    auto compareValues = [mode, ignoreZeros](const TSortKey& a, const TSortKey& b) {
        switch (mode) {
        case TCompareMode::Numeric:
            if (a.IsNumber && b.IsNumber)
                return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
            if (a.IsNumber != b.IsNumber)
                return a.IsNumber ? 1 : -1;
            return NaturalCompareText(a.Text, b.Text, true);
        case TCompareMode::Natural:
            return NaturalCompareText(a.Text, b.Text, ignoreZeros);
        case TCompareMode::IgnoringCase:
            break;
        }
        return a.Text.compare(b.Text);
    };
    // The keys stay in place; only pointers to them move while sorting.
    std::vector<const TSortKey*> order;
    order.reserve(keys.size());
    for (const TSortKey& key : keys)
        order.push_back(&key);
    std::stable_sort(order.begin(), order.end(), [&](const TSortKey* a, const TSortKey* b) {
        const int byValue = Sign(compareValues(*a, *b)) * direction;
        if (byValue != 0)
            return byValue < 0;
        const int byPath = a->UpperPath.compare(b->UpperPath);
        if (byPath != 0)
            return byPath < 0;
        return a->Path < b->Path;
    });

    list.clear();
    list.reserve(static_cast<qsizetype>(order.size()));
    for (const TSortKey* key : order)
        list.append(key->Item);
}

} // namespace pyrax
