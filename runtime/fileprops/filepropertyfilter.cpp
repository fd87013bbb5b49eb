/*
 * Decides whether a listed object passes a filter. A TFilterItem holds one criterion, and each
 * setter that affects the decision reruns Prepare(), which picks a TMode and precomputes the
 * alternatives, regular expression or numeric key into a TPrepared object. IsValid() then reads
 * the object's value for the property and decides by that mode. Date values are read by a
 * TDateReader built once from the system locale's display format, with the locale's own reader and
 * ISO 8601 as fallbacks. A TFilterItemList owns its items and passes an object only when every
 * item passes it.
 */
#include "runtime/fileprops/filepropertyfilter.h"

#include "runtime/fileprops/date.h"
#include "runtime/text/regex.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace pyrax {

namespace {

using C = TCompareType;

// Milliseconds per day; with it a Julian day and a time of day share one integer scale.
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

// The six ordering compare types. On a text property they go to mText, and on number, size and
// date properties to mNumber or mDate.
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

// Relies on the declared order of TCompareType: every member from cmpContainsStr through
// cmpIsUnequalToStr counts as a text compare.
bool IsTextCompare(TCompareType t)
{
    const int o = static_cast<int>(t);
    return o >= static_cast<int>(C::cmpContainsStr) && o <= static_cast<int>(C::cmpIsUnequalToStr);
}

// The positive partner of a negative text compare type, the type itself otherwise.
TCompareType PositiveOf(TCompareType t)
{
    switch (t) {
    case C::cmpContainsNotStr:
        return C::cmpContainsStr;
    case C::cmpStartsNotStr:
        return C::cmpStartsStr;
    case C::cmpEndsNotStr:
        return C::cmpEndsStr;
    case C::cmpIsUnequalToStr:
        return C::cmpIsEqualToStr;
    default:
        return t;
    }
}

// Any compare type that is not an ordering gives false.
bool Ordered(std::int64_t value, std::int64_t criterion, TCompareType t)
{
    switch (t) {
    case C::cmpIsEqual:
        return value == criterion;
    case C::cmpIsUnequal:
        return value != criterion;
    case C::cmpLessThan:
        return value < criterion;
    case C::cmpLessThanOrEqual:
        return value <= criterion;
    case C::cmpGreaterThan:
        return value > criterion;
    case C::cmpGreaterThanOrEqual:
        return value >= criterion;
    default:
        return false;
    }
}

// A size in `unit` as bytes; beyond the 64-bit range it saturates, so that
// "larger than a huge size" stays false for every file instead of wrapping.
std::int64_t SizeInBytes(TSizeUnit unit, std::int64_t value)
{
    // The unit is clamped into the enumeration, and limit is the largest magnitude that can be
    // shifted left by 10 * steps bits without leaving the 64-bit range. With steps 0 the limit is
    // the maximum itself, so nothing saturates; with steps 1 any value above max >> 10 gives max.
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
    // Julian day times kMSecsPerDay plus milliseconds since midnight. For example, Julian day 2
    // 000 000 at noon gives 2 000 000 * 86 400 000 + 43 200 000.
    return value.date().toJulianDay() * kMSecsPerDay + value.time().msecsSinceStartOfDay();
}

// Reads texts written in one Qt date-time format. The format is taken apart
// once; reading is a single pass without allocations, because the filter reads
// a date for every file it tests. A format with parts it does not know (other
// digits than 0-9, two-digit years, zones) makes it unusable, and the caller
// falls back to the locale's own, much slower, reader.
class TDateReader {
public:
    TDateReader(const QLocale& locale, const QString& format);

    bool IsUsable() const { return FUsable; }
    // The wall-clock date-time of `text` as a DateKey, or nothing.
    std::optional<std::int64_t> Read(QStringView text) const;

private:
    // Literal is fixed text; the others are read as digits or as names.
    enum class TField { Literal, Year, Month, MonthName, Day, DayName, Hour, Minute, Second, Milli, AmPm };
    // One reading step, in format order: a literal to match exactly, or a field read with up to
    // MaxDigits ASCII digits. Name fields ignore MaxDigits.
    struct TToken {
        TField Field = TField::Literal;
        QString Text; // a literal
        int MaxDigits = 0;
    };
    // A name upper-cased once, and the number it stands for: month 1 to 12, weekday 1 to 7, or 0
    // for am and 1 for pm.
    struct TName {
        QString Upper;
        int Value = 0;
    };

    void Add(TField field, int maxDigits = 0, const QString& literal = {});
    // The value of the longest name that `text` starts with (ignoring case), and its length.
    static std::optional<std::pair<int, qsizetype>> MatchName(QStringView text, const std::vector<TName>& names);

    std::vector<TToken> FTokens;
    std::vector<TName> FMonthNames, FDayNames, FHalves;
    bool FUsable = true;
    // Set by any a/A marker; Read then converts hours 1 to 12 with the matched half.
    bool FTwelveHours = false;
};

TDateReader::TDateReader(const QLocale& locale, const QString& format)
{
    // Read accepts only ASCII 0 to 9, so a locale with other digits cannot use the quick reader.
    if (locale.zeroDigit() != QLatin1StringView("0"))
        FUsable = false;
    bool hasYear = false;
    QString literal;
    // Turns pending literal text into one token before each field; std::exchange also empties the
    // buffer.
    auto flush = [&] {
        if (!literal.isEmpty())
            Add(TField::Literal, 0, std::exchange(literal, QString()));
    };
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format.at(i);
        // Outside quotes, "''" adds one quote. Inside quotes, "''" adds one quote and a single
        // quote closes the text. An unclosed quote runs to the end of the format.
        if (c == u'\'') {
            // Quoted text; '' stands for one quote.
            ++i;
            if (i < n && format.at(i) == u'\'') {
                literal += c;
                ++i;
                continue;
            }
            while (i < n) {
                if (format.at(i) == u'\'') {
                    if (i + 1 < n && format.at(i + 1) == u'\'') {
                        literal += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += format.at(i++);
            }
            continue;
        }
        // run counts equal letters in a row: "dd" gives run 2 and a Day field, "dddd" gives run 4
        // and a DayName field.
        qsizetype run = 1;
        while (i + run < n && format.at(i + run) == c)
            ++run;
        switch (c.unicode()) {
        case u'd':
            flush();
            // One or two letters both read up to two digits, so "d" also accepts a two-digit day.
            Add(run <= 2 ? TField::Day : TField::DayName, 2);
            break;
        case u'M':
            flush();
            Add(run <= 2 ? TField::Month : TField::MonthName, 2);
            break;
        case u'y':
            flush();
            // Only exactly four y's keep the reader usable.
            FUsable = FUsable && run == 4;
            hasYear = true;
            Add(TField::Year, 4);
            break;
        case u'h':
        case u'H':
            flush();
            Add(TField::Hour, 2);
            break;
        case u'm':
            flush();
            Add(TField::Minute, 2);
            break;
        case u's':
            flush();
            Add(TField::Second, 2);
            break;
        case u'z':
            flush();
            FUsable = FUsable && run == 3; // a single "z" drops trailing zeros
            Add(TField::Milli, 3);
            break;
        case u'a':
        case u'A':
            flush();
            // "ap" or "AP" is consumed as a single marker together with the a/A.
            if (i + run < n && (format.at(i + run) == u'p' || format.at(i + run) == u'P'))
                ++run;
            FTwelveHours = true;
            Add(TField::AmPm);
            break;
        // A time zone part makes the reader unusable.
        case u't':
            FUsable = false;
            break;
        // Every other character, including letters not handled above, becomes literal text,
        // repeated run times.
        default:
            literal += QString(run, c);
            break;
        }
        i += run;
    }
    flush();
    // A format without a year cannot give a full date.
    FUsable = FUsable && hasYear;
    if (!FUsable)
        return;
    // Four entries per month: the long and short forms, each in format and standalone form, all
    // upper-cased for MatchName.
    for (int m = 1; m <= 12; ++m) {
        for (QLocale::FormatType type : { QLocale::LongFormat, QLocale::ShortFormat }) {
            FMonthNames.push_back({ UpCaseUnits(locale.monthName(m, type)), m });
            FMonthNames.push_back({ UpCaseUnits(locale.standaloneMonthName(m, type)), m });
        }
    }
    for (int d = 1; d <= 7; ++d) {
        for (QLocale::FormatType type : { QLocale::LongFormat, QLocale::ShortFormat }) {
            FDayNames.push_back({ UpCaseUnits(locale.dayName(d, type)), d });
            FDayNames.push_back({ UpCaseUnits(locale.standaloneDayName(d, type)), d });
        }
    }
    // The am text maps to 0 and the pm text to 1, matching the half test in Read.
    FHalves = { { UpCaseUnits(locale.amText()), 0 }, { UpCaseUnits(locale.pmText()), 1 } };
    // Longest names first, so that "März" is not taken for a shorter name.
    for (auto* names : { &FMonthNames, &FDayNames, &FHalves })
        std::stable_sort(names->begin(), names->end(),
                         [](const TName& a, const TName& b) { return a.Upper.size() > b.Upper.size(); });
}

void TDateReader::Add(TField field, int maxDigits, const QString& literal)
{
    FTokens.push_back({ field, literal, maxDigits });
}

// Each character of text is upper-cased and compared with the stored upper-case name. Empty names
// and names longer than the rest of the text are skipped, and the first hit wins, which is the
// longest because of the sort.
std::optional<std::pair<int, qsizetype>> TDateReader::MatchName(QStringView text, const std::vector<TName>& names)
{
    for (const TName& name : names) {
        const qsizetype size = name.Upper.size();
        if (size == 0 || text.size() < size)
            continue;
        bool equal = true;
        for (qsizetype k = 0; k < size && equal; ++k)
            equal = QChar::toUpper(text[k].unicode()) == name.Upper[k].unicode();
        if (equal)
            return std::pair<int, qsizetype>(name.Value, size);
    }
    return std::nullopt;
}

std::optional<std::int64_t> TDateReader::Read(QStringView text) const
{
    if (!FUsable)
        return std::nullopt;
    // -1 marks year, month and day as not yet read. The time parts start at 0, so a text without
    // time parts gives midnight.
    int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0, msec = 0, half = -1;
    qsizetype pos = 0;
    for (const TToken& t : FTokens) {
        // pos only ever advances by matched lengths, so it never passes the end of text.
        const QStringView rest = text.sliced(pos);
        if (t.Field == TField::Literal) {
            if (!rest.startsWith(t.Text))
                return std::nullopt;
            pos += t.Text.size();
            continue;
        }
        if (t.Field == TField::MonthName || t.Field == TField::DayName || t.Field == TField::AmPm) {
            const auto match = MatchName(rest, t.Field == TField::MonthName ? FMonthNames
                                               : t.Field == TField::DayName ? FDayNames
                                                                            : FHalves);
            if (!match)
                return std::nullopt;
            // A matched day name is skipped, but its value is not used; the date comes from the
            // day field.
            if (t.Field == TField::MonthName)
                month = match->first;
            else if (t.Field == TField::AmPm)
                half = match->first;
            pos += match->second;
            continue;
        }
        int value = 0;
        qsizetype digits = 0;
        // Greedy, up to MaxDigits digits. With format d.M.yyyy, a day of "5" stops at the dot, a
        // month reads two digits, and the year reads four.
        while (digits < t.MaxDigits && digits < rest.size() && rest[digits] >= u'0' && rest[digits] <= u'9')
            value = value * 10 + (rest[digits++].unicode() - u'0');
        if (digits == 0)
            return std::nullopt;
        pos += digits;
        switch (t.Field) {
        case TField::Year:
            year = value;
            break;
        case TField::Month:
            month = value;
            break;
        case TField::Day:
            day = value;
            break;
        case TField::Hour:
            hour = value;
            break;
        case TField::Minute:
            minute = value;
            break;
        case TField::Second:
            second = value;
            break;
        case TField::Milli:
            msec = value;
            break;
        default:
            break;
        }
    }
    // Trailing text or a missing year, month or day rejects the value.
    if (pos != text.size() || year < 0 || month < 0 || day < 0)
        return std::nullopt;
    if (FTwelveHours && half >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // Converts 12-hour time: 12 am gives 0, 12 pm stays 12, 3 pm gives 15. Hours outside 1 to
        // 12 are rejected above.
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    // Rejects impossible dates such as a 31st of February, and out-of-range times.
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second, msec))
        return std::nullopt;
    // The same scale as DateKey, so the result compares directly with a key prepared by Prepare().
    return QDate(year, month, day).toJulianDay() * kMSecsPerDay + ((hour * 60 + minute) * 60 + second) * 1000 + msec;
}

// How DateTimeToDisplayStr writes dates: the system locale's short date with
// four-digit years, a blank, and its long time without the time zone.
struct TDisplayFormat {
    // Built once from the system locale; QtFormat and Reader describe the same format, so
    // IsUsable() tells whether the quick path applies.
    QLocale Locale = QLocale::system();
    QString QtFormat;
    std::optional<TDateReader> Reader;

    TDisplayFormat()
    {
        QString date = Locale.dateFormat(QLocale::ShortFormat);
        // A short date with only a two-digit year is widened, so "dd.MM.yy" becomes "dd.MM.yyyy".
        if (!date.contains(QLatin1StringView("yyyy")))
            date.replace(QLatin1StringView("yy"), QLatin1StringView("yyyy"));
        QString time;
        bool quoted = false;
        // Drops unquoted t letters (the time zone) from the long time format and keeps quoted text
        // as it is; the result is then trimmed.
        for (QChar c : Locale.timeFormat(QLocale::LongFormat)) {
            if (c == u'\'')
                quoted = !quoted;
            if (!quoted && c == u't')
                continue;
            time += c;
        }
        QtFormat = date + QLatin1Char(' ') + time.trimmed();
        Reader.emplace(Locale, QtFormat);
    }
};

const TDisplayFormat& DisplayFormat()
{
    // A function-local static: built on first use, and the language makes that first
    // initialisation thread-safe.
    static const TDisplayFormat format;
    return format;
}

// A date value given by a filtered object: the display form, else ISO 8601.
std::optional<std::int64_t> ReadDateValue(const QString& text)
{
    // Surrounding blanks are ignored; an empty value gives nothing, so every date compare fails
    // for it.
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const TDisplayFormat& format = DisplayFormat();
    if (const auto key = format.Reader->Read(trimmed))
        return key;
    // The locale's reader only where the quick one cannot read the format at all.
    QDateTime value;
    // When the quick reader can read the format but not this text, the slow reader is skipped and
    // only ISO 8601 is tried.
    if (!format.Reader->IsUsable())
        value = format.Locale.toDateTime(trimmed.toString(), format.QtFormat);
    if (!value.isValid())
        value = QDateTime::fromString(trimmed.toString(), Qt::ISODateWithMs);
    if (!value.isValid())
        return std::nullopt;
    return DateKey(value);
}

// The platform's Boolean reading: "True"/"False" in any letter case, or a
// number (0 is false, every other number true).
std::optional<bool> ReadBoolean(const QString& text)
{
    // Tried in order: a Boolean text, then an integer, then a float. "0" and "0.0" give false and
    // "2" gives true.
    if (const auto b = BoolFromText(text))
        return b;
    if (const auto n = IntegerFromText(text))
        return *n != 0;
    if (const auto f = FloatFromText(text))
        return *f != 0.0;
    return std::nullopt;
}

// False for empty text.
bool HasCharOfType(QStringView text, TCharType type)
{
    return std::any_of(text.begin(), text.end(), [type](QChar c) { return IsCharOfType(c, type); });
}

} // namespace

// pvkNone offers no compare types. Number, size and date also offer contains and
// regular-expression tests. fallback is returned only for a kind outside the enumeration.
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
        return { C::cmpContainsStr,  C::cmpContainsNotStr,     C::cmpIsEqual,     C::cmpIsUnequal,
                 C::cmpLessThan,     C::cmpLessThanOrEqual,    C::cmpGreaterThan, C::cmpGreaterThanOrEqual,
                 C::cmpMatchesRegex, C::cmpDoesNotContainRegex };
    }
    return fallback;
}

namespace fileprops {

// Built afresh by each Prepare() and swapped in as a whole.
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
    // Prepares at once, so FPrepared is set before any IsValid() call.
    Prepare();
}

TFilterItem::~TFilterItem() = default;

// Names each stored property with its getter and setter, built once. Setting through the table
// runs the same setters, so the prepared state follows.
const TPropertyTable& TFilterItem::PropertyTable()
{
    using T = TFilterItem;
    static const TPropertyTable table(u"TFilterItem",
                                      {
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
    // Not part of TPrepared, so no Prepare() is needed.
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
    // Relies on the enumeration order: the char-type compares are the members from cmpContainsType
    // through cmpEndsNotType.
    return o >= static_cast<int>(C::cmpContainsType) && o <= static_cast<int>(C::cmpEndsNotType);
}

// The order of the tests decides the mode. sokNone passes; a yes/no property wins over any compare
// type; the empty tests work on every kind; char-type and regex compares come before text
// compares; value compares split by kind; and anything left, such as a value compare on a group,
// passes.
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
        // For the extension, every compare type except cmpContainsStr gets a leading dot, so "jpg"
        // is compared as ".jpg".
        const bool dot = FFileProperty == TFileProperty::sokExtension && FCompareType != C::cmpContainsStr;
        // Both variants are prepared because allowSplitting is chosen per IsValid() call.
        for (int split = 0; split < 2; ++split) {
            p->Alternatives[split] = Alternatives(FText, split == 1, dot);
            // The upper-case copies are made only for ignore-case contains and contains-not, the
            // one path TextComparison uses them on. They keep the same order, so index i matches.
            if (FIgnoreCase && PositiveOf(FCompareType) == C::cmpContainsStr)
                for (const QString& a : p->Alternatives[split])
                    p->UpAlternatives[split] << UpCaseUnits(a);
        }
    } else if (IsValueCompare(FCompareType)
               && (kind == TFilePropertyValueKind::pvkNumber || kind == TFilePropertyValueKind::pvkSize)) {
        p->Mode = TMode::mNumber;
        // Text that does not read as an integer leaves Number empty, failing every value. Only
        // sokSize is scaled by the size unit.
        p->Number = IntegerFromText(FText);
        if (p->Number && FFileProperty == TFileProperty::sokSize)
            p->Number = SizeInBytes(FSizeUnit, *p->Number);
    } else if (IsValueCompare(FCompareType) && kind == TFilePropertyValueKind::pvkDate) {
        p->Mode = TMode::mDate;
        const QDateTime stamp = CompactStrToDateTime(FText);
        // A result equal to MinDateTime() leaves Number empty, so every value fails.
        if (stamp != MinDateTime())
            p->Number = DateKey(stamp);
    } else {
        p->Mode = TMode::mPass;
    }
    // Assigned last, so IsValid() sees either the whole old state or the whole new one.
    FPrepared = std::move(p);
}

bool TFilterItem::IsValid(const IAmFilterable& object, bool allowSplitting) const
{
    const TPrepared& p = *FPrepared;
    // Passing criteria return without asking the object for a value.
    if (p.Mode == TMode::mPass)
        return true;
    const QString value = object.GetData(FFileProperty);
    switch (p.Mode) {
    case TMode::mPass:
        return true;
    case TMode::mYesNo: {
        // Only a value that reads as false fails. "" and "abc" pass, "False" and "0" fail.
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
        case C::cmpContainsType:
            return HasCharOfType(value, FCharType);
        case C::cmpContainsNotType:
            return !HasCharOfType(value, FCharType);
        case C::cmpStartsType:
            return !value.isEmpty() && IsCharOfType(value.front(), FCharType);
        case C::cmpStartsNotType:
            // For the "not" variants an empty value passes; for the positive ones it fails.
            return !(!value.isEmpty() && IsCharOfType(value.front(), FCharType));
        case C::cmpEndsType:
            return !value.isEmpty() && IsCharOfType(value.back(), FCharType);
        case C::cmpEndsNotType:
            return !(!value.isEmpty() && IsCharOfType(value.back(), FCharType));
        default:
            return false;
        }
    case TMode::mRegex: {
        // A null regex or an empty value never matches, so cmpDoesNotContainRegex passes both.
        const bool matches = p.Regex && !value.isEmpty() && p.Regex->Matches(value);
        return FCompareType == C::cmpMatchesRegex ? matches : !matches;
    }
    case TMode::mNumber: {
        if (!p.Number)
            return false;
        // The value must read as an integer; a blank value or "1.5" fails.
        const std::optional<qint64> n = IntegerFromText(value);
        return n && Ordered(*n, *p.Number, FCompareType);
    }
    case TMode::mDate: {
        if (!p.Number)
            return false;
        const std::optional<std::int64_t> d = ReadDateValue(value);
        // A value that reads neither in the display form nor as ISO 8601 fails.
        return d && Ordered(*d, *p.Number, FCompareType);
    }
    }
    return false;
}

// Example with alternatives ".jpg" and ".png": the value ".png" under cmpIsEqualToStr holds on the
// second and gives true, and under cmpIsUnequalToStr gives false. The value ".gif" gives false and
// true. The prepared list is chosen by allowSplitting.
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
    // Upper-cased once per call, then compared case-sensitively against the prepared upper-case
    // alternatives.
    if (upContains)
        upValue = UpCaseUnits(value);
    for (qsizetype i = 0; i < alternatives.size(); ++i) {
        const QString& a = alternatives.at(i);
        bool holds = false;
        switch (positive) {
        case C::cmpContainsStr:
            holds = upContains
                        ? ContainsTerm(p.UpAlternatives[allowSplitting ? 1 : 0].at(i), upValue, false, FWholeWordsOnly)
                        : ContainsTerm(a, value, FIgnoreCase, FWholeWordsOnly);
            break;
        case C::cmpStartsStr:
            holds = StartsWithTerm(a, value, FIgnoreCase, FWholeWordsOnly);
            break;
        case C::cmpEndsStr:
            holds = EndsWithTerm(a, value, FIgnoreCase, FWholeWordsOnly);
            break;
        case C::cmpIsEqualToStr:
            // Equality is exact: IgnoreCase and WholeWordsOnly play no part here.
            holds = value == a;
            break;
        default:
            break;
        }
        if (holds)
            return !negative; // positive: one holds; negative: one is present, so it fails
    }
    return negative;
}

TFilterItemList& TFilterItemList::operator=(const TFilterItemList& other)
{
    // Skips copying a list onto itself.
    if (this != &other)
        Assign(other);
    return *this;
}

void TFilterItemList::Assign(const TFilterItemList& other)
{
    if (this == &other)
        return;
    // Each item is copied into a new vector that replaces FItems only at the end, so a copy that
    // throws leaves the old list in place.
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
    // A null item is replaced by a default criterion, which passes every object.
    if (!item)
        item = std::make_unique<TFilterItem>();
    // The index is clamped, so -3 inserts at the front and a too-large index appends. The returned
    // reference is to the inserted item.
    const int at = std::clamp(index, 0, Count());
    return **FItems.insert(FItems.begin() + at, std::move(item));
}

void TFilterItemList::Delete(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

bool TFilterItemList::IsValid(const IAmFilterable& object, bool allowSplitting) const
{
    // An empty list passes every object, and testing stops at the first item that fails.
    return std::all_of(FItems.begin(), FItems.end(),
                       [&](const auto& item) { return item->IsValid(object, allowSplitting); });
}

} // namespace fileprops

} // namespace pyrax
