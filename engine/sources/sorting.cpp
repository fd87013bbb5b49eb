#include "engine/sources/sorting.h"

#include "engine/sources/naturalkey.h"
#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"
#include "runtime/system/parallelsort.h"

#include <algorithm>
#include <atomic>
#include <compare>
#include <ctime>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace pyrax {

namespace {

enum class TCompareMode { Numeric, Natural, IgnoringCase };

// Taking an item's values costs a lock and a few copies: a thread pays off
// for this many items.
constexpr qsizetype kKeysPerThread = 4096;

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

qint64 FloorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (the civil-calendar algorithms of Howard Hinnant).
qint64 DaysFromCivil(qint64 year, unsigned month, unsigned day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = FloorDiv(year, 400);
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<qint64>(dayOfEra) - 719468;
}

void CivilFromDays(qint64 days, qint64& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const qint64 era = FloorDiv(days, 146097);
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<qint64>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// Local wall-clock seconds (counted like seconds since the epoch) of the
// instant `seconds`, as the system's local time gives them. The system takes
// one lock for every such question, so a sort of many files asks it once or
// twice for each day their times fall in: when both ends of a day have one
// offset, the whole day has it (no zone changes its offset twice a day).
class TLocalClock {
public:
    qint64 WallSeconds(qint64 seconds)
    {
        const qint64 day = FloorDiv(seconds, kDay);
        auto found = FShifts.find(day);
        if (found == FShifts.end()) {
            const qint64 start = day * kDay;
            const qint64 first = Shift(start);
            found = FShifts.emplace(day, first == Shift(start + kDay - 1) ? first : kUnsteady).first;
        }
        return seconds + (found->second != kUnsteady ? found->second : Shift(seconds));
    }

private:
    static constexpr qint64 kDay = 86400;
    static constexpr qint64 kUnsteady = std::numeric_limits<qint64>::min();

    // Local wall-clock seconds minus `seconds`.
    static qint64 Shift(qint64 seconds)
    {
        const auto time = static_cast<std::time_t>(seconds);
        std::tm local{};
        if (!::localtime_r(&time, &local))
            return 0;
        const qint64 days = DaysFromCivil(qint64(local.tm_year) + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                          static_cast<unsigned>(local.tm_mday));
        return days * kDay + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec - seconds;
    }

    // By day: the day's offset, or kUnsteady for a day whose offset changes.
    std::unordered_map<qint64, qint64> FShifts;
};

// The local date and time of the instant `msecs` as the number whose 17
// digits are "yyyymmddhhnnsszzz"; 0 for an unknown time.
qint64 DateSortNumber(qint64 msecs, TLocalClock& clock)
{
    if (msecs == TFileInfo::kUnknownTime)
        return 0;
    const qint64 seconds = FloorDiv(msecs, 1000);
    const qint64 wall = clock.WallSeconds(seconds);
    const qint64 days = FloorDiv(wall, 86400);
    const qint64 ofDay = wall - days * 86400;
    qint64 year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    qint64 n = std::clamp<qint64>(year, 0, 9999);
    for (const qint64 part : { qint64(month), qint64(day), ofDay / 3600, ofDay / 60 % 60, ofDay % 60 })
        n = n * 100 + part;
    return n * 1000 + (msecs - seconds * 1000);
}

qint64 DateMSecs(const TSourceInfo& item, TFileProperty kind)
{
    return item.ReadFileInfo([kind](const TFileInfo& info) {
        return kind == TFileProperty::sokCreationDate ? info.CreatedMSecs() : info.LastModifiedMSecs();
    });
}

// The eight units of a text from a place on, before which all texts of
// their kind in the sort agree, as two numbers that order as the units do
// (missing units count as 0): texts whose heads differ are ordered by them
// alone, so most comparisons read no text.
struct THead {
    quint64 High = 0;
    quint64 Low = 0;
    auto operator<=>(const THead&) const = default;
};

// What one item is sorted by, taken once per sort.
struct TSortKey {
    TSourceInfo* Item = nullptr;
    qint64 Number = 0;
    bool IsNumber = false;
    // Whether Text holds a digit "0" to "9": NaturalCompareText compares two
    // such values by their natural forms (Natural), any other pair plainly,
    // ignoring case.
    bool HasDigit = false;
    // Of Natural for a value with a digit, else of Text in upper case.
    THead ValueHead;
    // Of Path in upper case.
    THead PathHead;
    // The place among the paths ignoring case, where given (then no Path).
    std::uint32_t Rank = 0;
    QString Text;
    QString Natural;
    QString Path;
};

// The per-unit upper-case mapping of UpCaseUnits.
char16_t UpperUnit(char16_t c)
{
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
    return QChar::toUpper(c);
}

// UpCaseUnits(a).compare(UpCaseUnits(b)), without the copies.
int CompareIgnoringCase(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < common; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t ua = UpperUnit(pa[i].unicode());
        const char16_t ub = UpperUnit(pb[i].unicode());
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The text a head is made of (null: none) and whether it counts in upper case.
struct THeadText {
    const QString* Text;
    bool Upper;
};

THeadText ValueHeadText(const TSortKey& key)
{
    if (key.IsNumber)
        return { nullptr, false };
    return key.HasDigit ? THeadText{ &key.Natural, false } : THeadText{ &key.Text, true };
}

THeadText PathHeadText(const TSortKey& key)
{
    return { &key.Path, true };
}

char16_t UnitOf(const THeadText& text, qsizetype i)
{
    const char16_t unit = text.Text->at(i).unicode();
    return text.Upper ? UpperUnit(unit) : unit;
}

// Sets the head `head` of every key that `textOf` gives a text: the eight
// units after the start that all those texts share. Values of both forms
// (natural and plain) share their start with each other too, so any two
// heads of one form compare alike.
void SetHeads(std::vector<TSortKey>& keys, THead TSortKey::*head, THeadText (*textOf)(const TSortKey&),
              const TParallelOptions& parallel)
{
    const auto first =
        std::find_if(keys.cbegin(), keys.cend(), [&](const TSortKey& key) { return textOf(key).Text != nullptr; });
    if (first == keys.cend())
        return;
    const THeadText reference = textOf(*first);
    const std::vector<qsizetype> ranges = ParallelRanges(static_cast<qsizetype>(keys.size()), parallel);
    std::vector<qsizetype> shared(ranges.size(), reference.Text->size());
    ParallelForRanges(
        ranges,
        [&](qsizetype range, qsizetype begin, qsizetype end) {
            qsizetype common = reference.Text->size();
            for (qsizetype i = begin; i < end && common > 0; ++i) {
                const THeadText text = textOf(keys[static_cast<std::size_t>(i)]);
                if (!text.Text)
                    continue;
                common = std::min(common, text.Text->size());
                qsizetype k = 0;
                while (k < common && UnitOf(text, k) == UnitOf(reference, k))
                    ++k;
                common = k;
            }
            shared[static_cast<std::size_t>(range)] = common;
        },
        parallel);
    const qsizetype at = *std::min_element(shared.cbegin(), shared.cend());
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i) {
                TSortKey& key = keys[static_cast<std::size_t>(i)];
                const THeadText text = textOf(key);
                if (!text.Text)
                    continue;
                THead& to = key.*head;
                for (qsizetype k = 0; k < 8 && at + k < text.Text->size(); ++k) {
                    const quint64 unit = UnitOf(text, at + k);
                    (k < 4 ? to.High : to.Low) |= unit << (16 * (3 - k % 4));
                }
            }
        },
        parallel);
}

// The value of a numeric kind without making its text, where the item keeps it as a number.
bool NumberOf(const TSourceInfo& item, TFileProperty kind, qint64& number)
{
    switch (kind) {
    case TFileProperty::sokSize:
        number = item.ReadFileInfo([](const TFileInfo& info) { return info.Size(); });
        return true;
    case TFileProperty::sokData2:
    case TFileProperty::sokData3: {
        if (!item.Checked()) {
            number = 0;
            return true;
        }
        const TDiffInfo diff = item.DiffInfo();
        number = kind == TFileProperty::sokData2 ? qint64(diff.NewLinesCount()) - diff.OriginalLinesCount()
                                                 : qint64(diff.NewCharsCount()) - diff.OriginalCharsCount();
        return true;
    }
    default:
        return false;
    }
}

// Whether NumberOf gives every item's value of `kind`.
bool IsNumberKind(TFileProperty kind)
{
    return kind == TFileProperty::sokSize || kind == TFileProperty::sokData2 || kind == TFileProperty::sokData3;
}

// OrderByValue for the dates and the kinds NumberOf gives, with ranks that
// break ties: the values are numbers alone, so each item is a small key.
TValueOrder OrderByNumber(const TSourceInfoList& list, TFileProperty kind, const std::vector<std::uint32_t>& tieRanks)
{
    struct TNumberKey {
        qint64 Number;
        std::uint32_t Rank;
        std::uint32_t Place;
    };
    std::vector<TNumberKey> keys;
    ResizeFreshOnAllCores(keys, static_cast<std::size_t>(list.size()));
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kKeysPerThread;
    const std::vector<qsizetype> ranges = ParallelRanges(list.size(), parallel);
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            TLocalClock clock;
            for (qsizetype i = begin; i < end; ++i) {
                const TSourceInfo& item = *list.at(i);
                TNumberKey& key = keys[static_cast<std::size_t>(i)];
                key.Rank = tieRanks[static_cast<std::size_t>(i)];
                key.Place = static_cast<std::uint32_t>(i);
                if (IsDateKind(kind))
                    key.Number = DateSortNumber(DateMSecs(item, kind), clock);
                else
                    NumberOf(item, kind, key.Number);
            }
        },
        parallel);
    ParallelSort(keys, [](const TNumberKey& a, const TNumberKey& b) {
        return a.Number != b.Number ? a.Number < b.Number : a.Rank < b.Rank;
    });
    TValueOrder order;
    order.Places.resize(keys.size());
    order.RunStarts.resize(keys.size());
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
                order.Places[i] = keys[i].Place;
                order.RunStarts[i] = i == 0 || keys[i - 1].Number != keys[i].Number ? 1 : 0;
            }
        },
        parallel);
    return order;
}

} // namespace

QString GetSortText(const TSourceInfo& item, const TSortingSettings& settings)
{
    if (IsDateKind(settings.FKind)) {
        TLocalClock clock;
        return QString::number(DateSortNumber(DateMSecs(item, settings.FKind), clock)).rightJustified(17, u'0');
    }
    return item.GetData(settings.FKind);
}

TValueOrder OrderByValue(const TSourceInfoList& list, const TSortingSettings& settings,
                         const std::vector<std::uint32_t>* tieRanks)
{
    const TCompareMode mode = CompareModeOf(settings);
    const bool byDate = IsDateKind(settings.FKind);
    if (tieRanks && (byDate || IsNumberKind(settings.FKind)))
        return OrderByNumber(list, settings.FKind, *tieRanks);
    const bool dropZeros = mode == TCompareMode::Numeric || settings.FIgnoreLeadingZeros;
    const qsizetype count = list.size();
    // Each item's values are taken once, on all cores for a long list.
    std::vector<TSortKey> keys;
    ResizeFreshOnAllCores(keys, static_cast<std::size_t>(count));
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kKeysPerThread;
    const std::vector<qsizetype> ranges = ParallelRanges(count, parallel);
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            TLocalClock clock;
            for (qsizetype i = begin; i < end; ++i) {
                TSortKey& key = keys[static_cast<std::size_t>(i)];
                key.Item = list.at(i);
                if (tieRanks)
                    key.Rank = (*tieRanks)[static_cast<std::size_t>(i)];
                else
                    key.Path = key.Item->FullPath();
                if (byDate) {
                    key.Number = DateSortNumber(DateMSecs(*key.Item, settings.FKind), clock);
                    key.IsNumber = true;
                    continue;
                }
                if (mode == TCompareMode::Numeric && NumberOf(*key.Item, settings.FKind, key.Number)) {
                    key.IsNumber = true;
                    continue;
                }
                key.Text = key.Item->GetData(settings.FKind);
                if (mode == TCompareMode::Numeric) {
                    key.Number = key.Text.toLongLong(&key.IsNumber);
                    if (key.IsNumber)
                        continue;
                }
                if (mode != TCompareMode::IgnoringCase && HasDigit(key.Text)) {
                    key.HasDigit = true;
                    key.Natural = NaturalSortKey(key.Text, dropZeros);
                }
            }
        },
        parallel);
    TParallelOptions heads = parallel;
    heads.MinItemsPerThread = kParallelSortItemsPerThread;
    if (!tieRanks)
        SetHeads(keys, &TSortKey::PathHead, &PathHeadText, heads);
    if (!byDate)
        SetHeads(keys, &TSortKey::ValueHead, &ValueHeadText, heads);

    // As NaturalCompareText compares the values (numbers: with leading
    // zeros dropped), through the keys made above: heads first where both
    // values are of one form.
    const auto compareTexts = [](const TSortKey& a, const TSortKey& b) {
        if (a.HasDigit == b.HasDigit && a.ValueHead != b.ValueHead)
            return a.ValueHead < b.ValueHead ? -1 : 1;
        if (a.HasDigit && b.HasDigit)
            return a.Natural.compare(b.Natural);
        return CompareIgnoringCase(a.Text, b.Text);
    };
    const auto compareValues = [compareTexts](const TSortKey& a, const TSortKey& b) {
        if (a.IsNumber && b.IsNumber)
            return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
        if (a.IsNumber != b.IsNumber)
            return a.IsNumber ? 1 : -1;
        return compareTexts(a, b);
    };
    // Paths are unique in the list, so this is a total order: any sort gives
    // the one result. The keys stay in place; only pointers to them move.
    std::vector<const TSortKey*> sorted;
    ResizeFreshOnAllCores(sorted, keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        sorted[i] = &keys[i];
    ParallelSort(sorted, [&](const TSortKey* a, const TSortKey* b) {
        const int byValue = compareValues(*a, *b);
        if (byValue != 0)
            return byValue < 0;
        if (tieRanks)
            return a->Rank < b->Rank;
        if (a->PathHead != b->PathHead)
            return a->PathHead < b->PathHead;
        const int byPath = CompareIgnoringCase(a->Path, b->Path);
        if (byPath != 0)
            return byPath < 0;
        return a->Path < b->Path;
    });

    TValueOrder order;
    order.Places.resize(keys.size());
    order.RunStarts.resize(keys.size());
    const TSortKey* first = keys.data();
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
                order.Places[i] = static_cast<std::uint32_t>(sorted[i] - first);
                order.RunStarts[i] = i == 0 || compareValues(*sorted[i - 1], *sorted[i]) != 0 ? 1 : 0;
            }
        },
        parallel);
    ClearOnAllCores(keys);
    return order;
}

std::vector<std::uint32_t> PlacesInDirection(const TValueOrder& order, TSortDirection direction)
{
    if (direction != TSortDirection::sodDown)
        return order.Places;
    std::vector<std::uint32_t> places;
    places.reserve(order.Places.size());
    std::size_t runEnd = order.Places.size();
    for (std::size_t i = runEnd; i-- > 0;) {
        if (!order.RunStarts[i])
            continue;
        places.insert(places.end(), order.Places.begin() + static_cast<std::ptrdiff_t>(i),
                      order.Places.begin() + static_cast<std::ptrdiff_t>(runEnd));
        runEnd = i;
    }
    return places;
}

std::vector<std::uint32_t> TieRanksOf(const TSourceInfoList& list, const std::vector<std::uint32_t>& byPath)
{
    const auto count = static_cast<qsizetype>(byPath.size());
    std::vector<QString> paths(byPath.size());
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kKeysPerThread;
    const std::vector<qsizetype> ranges = ParallelRanges(count, parallel);
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i)
                paths[i] = list.at(byPath[i])->FullPath();
        },
        parallel);
    // Paths in one letter case (most) order alike both ways: then the order
    // by path is the order ignoring case, then exactly.
    std::atomic<bool> alike{ true };
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (auto i = static_cast<std::size_t>(std::max<qsizetype>(begin, 1));
                 i < static_cast<std::size_t>(end) && alike.load(std::memory_order_relaxed); ++i) {
                if (CompareIgnoringCase(paths[i - 1], paths[i]) > 0)
                    alike.store(false, std::memory_order_relaxed);
            }
        },
        parallel);
    std::vector<std::uint32_t> order(byPath);
    if (!alike.load()) {
        std::vector<std::uint32_t> at(byPath.size());
        std::iota(at.begin(), at.end(), 0U);
        // `at` indexes `paths`, which are in ordinal order: a stable sort
        // ignoring case leaves equal ones exactly ordered.
        std::stable_sort(at.begin(), at.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return CompareIgnoringCase(paths[a], paths[b]) < 0; });
        for (std::size_t i = 0; i < at.size(); ++i)
            order[i] = byPath[at[i]];
    }
    std::vector<std::uint32_t> ranks(byPath.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        ranks[order[i]] = static_cast<std::uint32_t>(i);
    ClearOnAllCores(paths);
    return ranks;
}

bool IsPathDerivedKind(TFileProperty kind)
{
    switch (kind) {
    case TFileProperty::sokName:
    case TFileProperty::sokPath:
    case TFileProperty::sokFullPath:
    case TFileProperty::sokExtension:
    case TFileProperty::sokNameWithoutExt:
        return true;
    default:
        return false;
    }
}

void SortSources(TSourceInfoList& list, const TSortingSettings& settings)
{
    list.removeAll(nullptr);
    const TValueOrder order = OrderByValue(list, settings);
    const std::vector<std::uint32_t> places = PlacesInDirection(order, settings.FDirection);
    const TSourceInfoList items = list;
    TSourceInfo** to = list.data();
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kKeysPerThread;
    ParallelForBlocks(
        list.size(),
        [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                to[i] = items.at(places[static_cast<std::size_t>(i)]);
        },
        parallel);
}

} // namespace pyrax
