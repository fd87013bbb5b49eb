/*
 * Orders the file list by the chosen property. Sort builds one TSortKey per non-null item: the
 * value from GetSortText, parsed or upper-cased as CompareModeOf decides, plus the full path in
 * exact and upper-cased form. It then stable-sorts the keys and refills the list with their items.
 * Direction flips only the value comparison, and ties always fall back to the path ascending.
 * DateSortText writes dates as fixed-width digits, so plain text comparison orders them by time.
 */
#include "engine/sources/sorttypes.h"

#include "engine/sources/sourceinfo.h"
#include "runtime/system/utils.h"
#include "runtime/text/stringutils.h"

#include <algorithm>
#include <vector>

namespace pyrax {

namespace {

// Chosen once per sort, so Numeric keys are parsed and IgnoringCase keys upper-cased once each,
// and the comparator converts nothing per comparison.
enum class TCompareMode { Numeric, Natural, IgnoringCase };

// What one item is sorted by, taken once per sort.
struct TSortKey {
    TSourceInfo* Item = nullptr;
    QString Text;   // the sort text (upper-cased per unit when compared ignoring case)
    qint64 Number = 0;
    bool IsNumber = false;
    QString UpperPath;
    QString Path;
};

// Numeric for number and size kinds and for sokData2 and sokData3, whose GetData text is a signed
// integer; otherwise NumbersByValue picks natural over case-ignoring comparison.
TCompareMode CompareModeOf(const TSortingSettings& settings)
{
    const TFilePropertyValueKind kind = GetFilePropertyValueKind(settings.FKind);
    if (kind == TFilePropertyValueKind::pvkNumber || kind == TFilePropertyValueKind::pvkSize
        || settings.FKind == TFileProperty::sokData2 || settings.FKind == TFileProperty::sokData3)
        return TCompareMode::Numeric;
    return settings.FNumbersByValue ? TCompareMode::Natural : TCompareMode::IgnoringCase;
}

int Sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Zero-padding makes text order equal time order: month 3 is written 03 and sorts before 11, where
// "3" would sort after "11". The year is clamped to 0..9999 so it keeps four digits. An invalid
// date gives all zeros and sorts no later than any valid one.
QString DateSortText(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QStringLiteral("00000000000000000");
    const QDateTime local = dateTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return QString::asprintf("%04d%02d%02d%02d%02d%02d%03d", std::clamp(date.year(), 0, 9999), date.month(),
                             date.day(), time.hour(), time.minute(), time.second(), time.msec());
}

} // namespace

const TPropertyTable& TSortingSettings::PropertyTable()
{
    using C = TSortingSettings;
    static const TPropertyTable table(u"TSortingSettings", {
        Property("Direction", &C::FDirection),
        Property("IgnoreLeadingZeros", &C::FIgnoreLeadingZeros),
        Property("Kind", &C::FKind),
        Property("NumbersByValue", &C::FNumbersByValue),
    });
    return table;
}

QString TSortingSettings::GetSortText(const TSourceInfo& item) const
{
    // Dates take DateSortText's digits instead of GetData's display text, so comparing the text
    // orders them by time.
    if (FKind == TFileProperty::sokCreationDate)
        return DateSortText(item.FileInfo().Created());
    if (FKind == TFileProperty::sokModificationDate)
        return DateSortText(item.FileInfo().LastModified());
    return item.GetData(FKind);
}

void TSortingSettings::Sort(TSourceInfoList& list) const
{
    const TCompareMode mode = CompareModeOf(*this);
    std::vector<TSortKey> keys;
    keys.reserve(static_cast<size_t>(list.size()));
    // A null entry gets no key, so it is gone once the list is refilled.
    for (TSourceInfo* item : std::as_const(list)) {
        if (!item)
            continue;
        TSortKey key;
        key.Item = item;
        key.Text = GetSortText(*item);
        // toLongLong leaves IsNumber false (and Number 0) for text that is not a plain integer,
        // such as an empty value.
        if (mode == TCompareMode::Numeric)
            key.Number = key.Text.toLongLong(&key.IsNumber);
        else if (mode == TCompareMode::IgnoringCase)
            key.Text = UpCaseUnits(key.Text);
        // The path keys are built here once, so the tie-breakers below take no item lock during
        // the sort.
        const TFileInfo info = item->FileInfo();
        key.Path = info.Path() + info.Name();
        key.UpperPath = UpCaseUnits(key.Path);
        keys.push_back(std::move(key));
    }

    const bool ignoreZeros = FIgnoreLeadingZeros;
    // Only the value comparison is multiplied by this; the path tie-breakers stay ascending.
    const int direction = FDirection == TSortDirection::sodDown ? -1 : 1;
    auto compareValues = [mode, ignoreZeros](const TSortKey& a, const TSortKey& b) {
        switch (mode) {
        case TCompareMode::Numeric:
            // Two numbers compare by value, e.g. 9 before 10, where text order would put "10"
            // first.
            if (a.IsNumber && b.IsNumber)
                return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
            // A number counts as greater than a non-number, so non-numbers come first when
            // ascending.
            if (a.IsNumber != b.IsNumber)
                return a.IsNumber ? 1 : -1;
            // Two non-numbers compare naturally with the third argument fixed to true, whatever
            // FIgnoreLeadingZeros holds.
            return NaturalCompareText(a.Text, b.Text, true);
        case TCompareMode::Natural:
            return NaturalCompareText(a.Text, b.Text, ignoreZeros);
        case TCompareMode::IgnoringCase:
            break;
        }
        // IgnoringCase texts were upper-cased when the keys were built, so this exact compare
        // ignores case per UTF-16 unit.
        return a.Text.compare(b.Text);
    };
    std::stable_sort(keys.begin(), keys.end(), [&](const TSortKey& a, const TSortKey& b) {
        // Sign reduces the result to -1, 0 or 1 before the direction multiplies it, so descending
        // only flips the sign.
        const int byValue = Sign(compareValues(a, b)) * direction;
        if (byValue != 0)
            return byValue < 0;
        const int byPath = a.UpperPath.compare(b.UpperPath);
        if (byPath != 0)
            return byPath < 0;
        // Paths that differ only in case, such as "A.txt" and "a.txt", tie above and are ordered
        // exactly here.
        return a.Path < b.Path;
    });

    // The list owns no items, so clearing it frees nothing before the sorted items are appended.
    list.clear();
    list.reserve(static_cast<qsizetype>(keys.size()));
    for (const TSortKey& key : keys)
        list.append(key.Item);
}

} // namespace pyrax
