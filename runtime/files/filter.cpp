#include "runtime/files/filter.h"

#include "runtime/files/date.h"
#include "runtime/system/datetimeformat.h"
#include "runtime/system/system.h"
#include "runtime/text/regex.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace pyrax {

namespace {

using C = TCompareType;

constexpr std::int64_t kMSecsPerDay = 86'400'000;

// How a criterion is decided; fixed when the criterion is prepared.
enum class TMode {
    mPass,     // no property, no compare type, or a value compare on a kind without values
    mYesNo,    // the value converts to true or does not convert
    mEmpty,    // cmpIsEmpty
    mNotEmpty, // cmpIsNotEmpty
    mText,     // the text comparison over the alternatives
    mCharType, // a character-class test
    mRegex,    // a regular-expression test
    mNumber,   // an ordering of 64-bit integers (numbers and sizes)
    mDate,     // an ordering of date-times to the millisecond
};

bool IsValueCompare(TCompareType t)
{
    switch (t) {
    case C::cmpIsEqual:
    case C::cmpIsUnequal:
    case C::cmpLessThan:
    case C::cmpLessThanOrEqual:
    case C::cmpGreaterThan:
    case C::cmpGreaterThanOrEqual:
        return true;
    default:
        return false;
    }
}

bool IsTextCompare(TCompareType t)
{
    const int o = static_cast<int>(t);
    return o >= static_cast<int>(C::cmpContainsStr) && o <= static_cast<int>(C::cmpIsUnequalToStr);
}

// The positive partner of a negative text compare type, the type itself otherwise.
TCompareType PositiveOf(TCompareType t)
{
    switch (t) {
    case C::cmpContainsNotStr: return C::cmpContainsStr;
    case C::cmpStartsNotStr: return C::cmpStartsStr;
    case C::cmpEndsNotStr: return C::cmpEndsStr;
    case C::cmpIsUnequalToStr: return C::cmpIsEqualToStr;
    default: return t;
    }
}

bool Ordered(std::int64_t value, std::int64_t criterion, TCompareType t)
{
    switch (t) {
    case C::cmpIsEqual: return value == criterion;
    case C::cmpIsUnequal: return value != criterion;
    case C::cmpLessThan: return value < criterion;
    case C::cmpLessThanOrEqual: return value <= criterion;
    case C::cmpGreaterThan: return value > criterion;
    case C::cmpGreaterThanOrEqual: return value >= criterion;
    default: return false;
    }
}

// A size in `unit` as bytes; beyond the 64-bit range it saturates, so that
// "larger than a huge size" stays false for every file instead of wrapping.
std::int64_t SizeInBytes(TSizeUnit unit, std::int64_t value)
{
    const int steps = std::clamp(static_cast<int>(unit), 0, EnumCount<TSizeUnit>() - 1);
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max() >> (10 * steps);
    if (value > limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return SizeUnitToBytes(static_cast<TSizeUnit>(steps), value);
}

// A date-time as milliseconds on one scale, ignoring time zones: both sides of
// a date compare are local wall-clock times.
std::int64_t DateKey(const QDateTime& value)
{
    return value.date().toJulianDay() * kMSecsPerDay + value.time().msecsSinceStartOfDay();
}

// The Qt formats in which DateTimeToDisplayStr writes dates: the system
// locale's short date with four-digit years, and its long time without the
// time zone.
struct TDisplayFormats {
    QLocale Locale = QLocale::system();
    QString QtFormat;
    QString Pattern; // the same in the program's pattern letters

    TDisplayFormats()
    {
        QString date = Locale.dateFormat(QLocale::ShortFormat);
        if (!date.contains(QLatin1StringView("yyyy")))
            date.replace(QLatin1StringView("yy"), QLatin1StringView("yyyy"));
        QString time;
        bool quoted = false;
        for (QChar c : Locale.timeFormat(QLocale::LongFormat)) {
            if (c == u'\'')
                quoted = !quoted;
            if (!quoted && c == u't')
                continue;
            time += c;
        }
        QtFormat = date + QLatin1Char(' ') + time.trimmed();
        Pattern = ConvertQtDateTimeFormat(date) + QLatin1Char(' ') + ConvertQtDateTimeFormat(time);
    }
};

const TDisplayFormats& DisplayFormats()
{
    static const TDisplayFormats formats;
    return formats;
}

// A date value given by a filtered object: the display form (read by our own
// quick reader, or by the locale for other digits and names), else ISO 8601.
std::optional<std::int64_t> ReadDateValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const TDisplayFormats& formats = DisplayFormats();
    if (const auto parsed = ParseDateTimePattern(trimmed, formats.Pattern))
        return DateKey(*parsed);
    QDateTime value = formats.Locale.toDateTime(trimmed, formats.QtFormat);
    if (!value.isValid())
        value = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!value.isValid())
        return std::nullopt;
    return DateKey(value);
}

// The platform's Boolean reading: "True"/"False" in any letter case, or a
// number (0 is false, every other number true).
std::optional<bool> ReadBoolean(const QString& text)
{
    if (const auto b = BoolFromText(text))
        return b;
    if (const auto n = IntegerFromText(text))
        return *n != 0;
    if (const auto f = FloatFromText(text))
        return *f != 0.0;
    return std::nullopt;
}

bool HasCharOfType(QStringView text, TCharType type)
{
    return std::any_of(text.begin(), text.end(), [type](QChar c) { return IsCharOfType(c, type); });
}

} // namespace

TCompareTypes GetCompareTypesOfValueKind(TFilePropertyValueKind kind, TCompareTypes fallback)
{
    switch (kind) {
    case TFilePropertyValueKind::pvkNone:
        return {};
    case TFilePropertyValueKind::pvkText:
        return { C::cmpContainsStr, C::cmpContainsNotStr, C::cmpStartsStr,    C::cmpStartsNotStr,
                 C::cmpEndsStr,     C::cmpEndsNotStr,     C::cmpIsEqualToStr, C::cmpIsUnequalToStr,
                 C::cmpIsEmpty,     C::cmpIsNotEmpty,     C::cmpMatchesRegex, C::cmpDoesNotContainRegex };
    case TFilePropertyValueKind::pvkNumber:
    case TFilePropertyValueKind::pvkSize:
    case TFilePropertyValueKind::pvkDate:
        return { C::cmpContainsStr,        C::cmpContainsNotStr, C::cmpIsEqual,
                 C::cmpIsUnequal,          C::cmpLessThan,       C::cmpLessThanOrEqual,
                 C::cmpGreaterThan,        C::cmpGreaterThanOrEqual, C::cmpMatchesRegex,
                 C::cmpDoesNotContainRegex };
    }
    return fallback;
}

namespace fileprops {

struct TFilterItem::TPrepared {
    TMode Mode = TMode::mPass;
    // Text comparison: the non-empty alternatives without ([0]) and with ([1])
    // "|" as a separator; upper-cased copies for an ignore-case "contains".
    QStringList Alternatives[2];
    QStringList UpAlternatives[2];
    // Regular expressions: null for an empty pattern, which never matches.
    std::shared_ptr<const TRegex> Regex;
    // Numbers, sizes (in bytes) and dates (DateKey): nothing when the
    // criterion's text does not read, which fails every value.
    std::optional<std::int64_t> Number;
};

namespace {

// The non-empty lines of `text`, with a "." in front for an extension.
QStringList Alternatives(const QString& text, bool allowSplitting, bool extensionDot)
{
    QString source = text;
    if (allowSplitting)
        source.replace(QLatin1Char('|'), QLatin1Char('\n'));
    source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    source.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList result;
    for (const QString& line : source.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (extensionDot && !line.startsWith(QLatin1Char('.')))
            result << QLatin1Char('.') + line;
        else
            result << line;
    }
    return result;
}

} // namespace

TFilterItem::TFilterItem()
{
    Prepare();
}

TFilterItem::~TFilterItem() = default;

const TPropertyTable& TFilterItem::PropertyTable()
{
    using T = TFilterItem;
    static const TPropertyTable table(u"TFilterItem", {
        Property<T>("FileProperty", &T::FileProperty, &T::SetFileProperty),
        Property<T>("CompareType", &T::CompareType, &T::SetCompareType),
        Property<T>("SizeUnit", &T::SizeUnit, &T::SetSizeUnit),
        Property<T>("Text", &T::Text, &T::SetText),
        Property<T>("CharType", &T::CharType, &T::SetCharType),
        Property<T>("WholeWordsOnly", &T::WholeWordsOnly, &T::SetWholeWordsOnly),
        Property<T>("IgnoreCase", &T::IgnoreCase, &T::SetIgnoreCase),
    });
    return table;
}

void TFilterItem::SetFileProperty(TFileProperty value)
{
    FFileProperty = value;
    Prepare();
}

void TFilterItem::SetCompareType(TCompareType value)
{
    FCompareType = value;
    Prepare();
}

void TFilterItem::SetSizeUnit(TSizeUnit value)
{
    FSizeUnit = value;
    Prepare();
}

void TFilterItem::SetText(const QString& value)
{
    FText = value;
    Prepare();
}

void TFilterItem::SetCharType(TCharType value)
{
    FCharType = value; // read directly when testing
}

void TFilterItem::SetWholeWordsOnly(bool value)
{
    FWholeWordsOnly = value; // read directly when testing
}

void TFilterItem::SetIgnoreCase(bool value)
{
    FIgnoreCase = value;
    Prepare();
}

bool TFilterItem::ComparesCharType() const
{
    const int o = static_cast<int>(FCompareType);
    return o >= static_cast<int>(C::cmpContainsType) && o <= static_cast<int>(C::cmpEndsNotType);
}

void TFilterItem::Prepare()
{
    auto p = std::make_shared<TPrepared>();
    const TFilePropertyValueKind kind = GetFilePropertyValueKind(FFileProperty);
    // A yes/no property ignores the compare type.
    if (FFileProperty == TFileProperty::sokNone) {
        p->Mode = TMode::mPass;
    } else if (IsYesNoFileProperty(FFileProperty)) {
        p->Mode = TMode::mYesNo;
    } else if (FCompareType == C::cmpUnknown) {
        p->Mode = TMode::mPass;
    } else if (FCompareType == C::cmpIsEmpty) {
        p->Mode = TMode::mEmpty;
    } else if (FCompareType == C::cmpIsNotEmpty) {
        p->Mode = TMode::mNotEmpty;
    } else if (ComparesCharType()) {
        p->Mode = TMode::mCharType;
    } else if (FCompareType == C::cmpMatchesRegex || FCompareType == C::cmpDoesNotContainRegex) {
        p->Mode = TMode::mRegex;
        // Always case-sensitive, whatever IgnoreCase says.
        if (!FText.isEmpty())
            p->Regex = TRegex::Get(FText, TRegex::TOptions{});
    } else if (IsTextCompare(FCompareType)
               || (IsValueCompare(FCompareType) && kind == TFilePropertyValueKind::pvkText)) {
        p->Mode = TMode::mText;
        const bool dot = FFileProperty == TFileProperty::sokExtension && FCompareType != C::cmpContainsStr;
        for (int split = 0; split < 2; ++split) {
            p->Alternatives[split] = Alternatives(FText, split == 1, dot);
            if (FIgnoreCase && PositiveOf(FCompareType) == C::cmpContainsStr)
                for (const QString& a : p->Alternatives[split])
                    p->UpAlternatives[split] << UpCaseUnits(a);
        }
    } else if (IsValueCompare(FCompareType) && (kind == TFilePropertyValueKind::pvkNumber
                                                || kind == TFilePropertyValueKind::pvkSize)) {
        p->Mode = TMode::mNumber;
        p->Number = IntegerFromText(FText);
        if (p->Number && FFileProperty == TFileProperty::sokSize)
            p->Number = SizeInBytes(FSizeUnit, *p->Number);
    } else if (IsValueCompare(FCompareType) && kind == TFilePropertyValueKind::pvkDate) {
        p->Mode = TMode::mDate;
        const QDateTime stamp = CompactStrToDateTime(FText);
        if (stamp != MinDateTime())
            p->Number = DateKey(stamp);
    } else {
        p->Mode = TMode::mPass;
    }
    FPrepared = std::move(p);
}

bool TFilterItem::IsValid(const IAmFilterable& object, bool allowSplitting) const
{
    const TPrepared& p = *FPrepared;
    if (p.Mode == TMode::mPass)
        return true;
    const QString value = object.GetData(FFileProperty);
    switch (p.Mode) {
    case TMode::mPass:
        return true;
    case TMode::mYesNo: {
        const std::optional<bool> b = ReadBoolean(value);
        return !b || *b;
    }
    case TMode::mEmpty:
        return value.isEmpty();
    case TMode::mNotEmpty:
        return !value.isEmpty();
    case TMode::mText:
        return TextComparison(value, allowSplitting);
    case TMode::mCharType:
        switch (FCompareType) {
        case C::cmpContainsType: return HasCharOfType(value, FCharType);
        case C::cmpContainsNotType: return !HasCharOfType(value, FCharType);
        case C::cmpStartsType: return !value.isEmpty() && IsCharOfType(value.front(), FCharType);
        case C::cmpStartsNotType: return !(!value.isEmpty() && IsCharOfType(value.front(), FCharType));
        case C::cmpEndsType: return !value.isEmpty() && IsCharOfType(value.back(), FCharType);
        case C::cmpEndsNotType: return !(!value.isEmpty() && IsCharOfType(value.back(), FCharType));
        default: return false;
        }
    case TMode::mRegex: {
        const bool matches = p.Regex && !value.isEmpty() && p.Regex->Matches(value);
        return FCompareType == C::cmpMatchesRegex ? matches : !matches;
    }
    case TMode::mNumber: {
        if (!p.Number)
            return false;
        const std::optional<qint64> n = IntegerFromText(value);
        return n && Ordered(*n, *p.Number, FCompareType);
    }
    case TMode::mDate: {
        if (!p.Number)
            return false;
        const std::optional<std::int64_t> d = ReadDateValue(value);
        return d && Ordered(*d, *p.Number, FCompareType);
    }
    }
    return false;
}

bool TFilterItem::TextComparison(const QString& value, bool allowSplitting) const
{
    const TPrepared& p = *FPrepared;
    const QStringList& alternatives = p.Alternatives[allowSplitting ? 1 : 0];
    // A criterion without any alternative is not filled in yet: it passes.
    if (alternatives.isEmpty())
        return true;
    // A value compare on a text property has no alternative that holds.
    if (IsValueCompare(FCompareType))
        return false;

    const TCompareType positive = PositiveOf(FCompareType);
    const bool negative = positive != FCompareType;
    QString upValue;
    const bool upContains = positive == C::cmpContainsStr && FIgnoreCase;
    if (upContains)
        upValue = UpCaseUnits(value);
    for (qsizetype i = 0; i < alternatives.size(); ++i) {
        const QString& a = alternatives.at(i);
        bool holds = false;
        switch (positive) {
        case C::cmpContainsStr:
            holds = upContains
                        ? ContainsTerm(p.UpAlternatives[allowSplitting ? 1 : 0].at(i), upValue, false,
                                       FWholeWordsOnly)
                        : ContainsTerm(a, value, FIgnoreCase, FWholeWordsOnly);
            break;
        case C::cmpStartsStr: holds = StartsWithTerm(a, value, FIgnoreCase, FWholeWordsOnly); break;
        case C::cmpEndsStr: holds = EndsWithTerm(a, value, FIgnoreCase, FWholeWordsOnly); break;
        case C::cmpIsEqualToStr: holds = value == a; break;
        default: break;
        }
        if (holds)
            return !negative; // positive: one holds; negative: one is present, so it fails
    }
    return negative;
}

TFilterItemList& TFilterItemList::operator=(const TFilterItemList& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

void TFilterItemList::Assign(const TFilterItemList& other)
{
    if (this == &other)
        return;
    std::vector<std::unique_ptr<TFilterItem>> items;
    items.reserve(other.FItems.size());
    for (const auto& item : other.FItems)
        items.push_back(std::make_unique<TFilterItem>(*item));
    FItems = std::move(items);
}

TFilterItem& TFilterItemList::Add(std::unique_ptr<TFilterItem> item)
{
    return Insert(Count(), std::move(item));
}

TFilterItem& TFilterItemList::Insert(int index, std::unique_ptr<TFilterItem> item)
{
    if (!item)
        item = std::make_unique<TFilterItem>();
    const int at = std::clamp(index, 0, Count());
    return **FItems.insert(FItems.begin() + at, std::move(item));
}

void TFilterItemList::Delete(int index)
{
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

bool TFilterItemList::IsValid(const IAmFilterable& object, bool allowSplitting) const
{
    return std::all_of(FItems.begin(), FItems.end(), [&](const auto& item) {
        return item->IsValid(object, allowSplitting);
    });
}

} // namespace fileprops

} // namespace pyrax
