/*
 * Formats and parses date-times by the pattern dialect described in the header. Tokenize turns the
 * pattern into literal and field tokens, and both directions walk that same list, so a pattern
 * reads back what it writes. Month and weekday names go through Tr after RegisterDateNameTexts has
 * registered them, so parsing matches names in the current language. Parsing collects plain
 * integers and builds the QDateTime only after the whole text is consumed and Qt accepts the date
 * and time.
 */
#include "runtime/system/datetimeformat.h"

#include "runtime/system/translation.h"

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <vector>

namespace pyrax {

namespace {

// Indexed by month - 1.
constexpr const char16_t* kMonthNames[12] = {
    u"Januar", u"Februar", u"März",      u"April",   u"Mai",      u"Juni",
    u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember",
};

// Indexed by weekday - 1 with Monday first, as QDate::dayOfWeek counts (1 = Monday).
constexpr const char16_t* kDayNames[7] = {
    u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag", u"Sonntag",
};

enum class TTokenKind {
    Literal,
    Year2,
    Year4,
    Month,
    MonthName,
    Day,
    DayName,
    Hour,
    Minute,
    Second,
    Milli,
    AmPm,
};

struct TToken {
    TTokenKind Kind = TTokenKind::Literal;
    // Number fields: 1 = no leading zero, else the padded width. Names: 3 = short, 4 = full.
    int Width = 1;
    // Literal text, or the marker pattern as written ("am/pm", "A/P", ...).
    QString Text;
};

// Any am/pm or a/p marker sets TwelveHour wherever it stands, so it also affects an hour before
// it, as in "h:nn am/pm".
struct TPattern {
    std::vector<TToken> Tokens;
    bool TwelveHour = false;
};

// Case is ignored, so "Yy" is a run of 2. Tokenize calls this at a character that matches itself,
// so the result is at least 1 and its loop always advances.
int RunLength(const QString& pattern, qsizetype from, QChar lower)
{
    qsizetype i = from;
    while (i < pattern.size() && pattern.at(i).toLower() == lower)
        ++i;
    return static_cast<int>(i - from);
}

// Adjacent literal text becomes one token, so the parser compares each gap between fields in one
// step.
void AddLiteral(TPattern& result, const QString& text)
{
    if (!result.Tokens.empty() && result.Tokens.back().Kind == TTokenKind::Literal)
        result.Tokens.back().Text += text;
    else
        result.Tokens.push_back({ TTokenKind::Literal, 0, text });
}

TPattern Tokenize(const QString& pattern)
{
    TPattern result;
    // Only field tokens change this; literals and markers skip the assignment below, so in "hh:mm"
    // the ":" keeps it true and "mm" becomes a minute.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        // The text up to the next quote of the same kind, or to the end when none follows, becomes
        // a literal without its quotes: "'dd'" gives "dd".
        if (c == u'"' || c == u'\'') {
            qsizetype close = pattern.indexOf(c, i + 1);
            if (close < 0)
                close = pattern.size();
            AddLiteral(result, pattern.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // Markers are tried before letter runs; the token keeps the pattern's spelling, which
        // formatting copies.
        if (lc == u'a') {
            const QString rest = pattern.mid(i, 5);
            if (rest.compare(u"am/pm", Qt::CaseInsensitive) == 0) {
                result.Tokens.push_back({ TTokenKind::AmPm, 5, rest });
                result.TwelveHour = true;
                i += 5;
                continue;
            }
            if (rest.left(3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
                result.Tokens.push_back({ TTokenKind::AmPm, 3, rest.left(3) });
                result.TwelveHour = true;
                i += 3;
                continue;
            }
        }
        const int run = RunLength(pattern, i, lc);
        TToken token;
        bool isField = true;
        switch (lc.unicode()) {
        case u'y':
            // "y" and "yy" give the two-digit year; any longer run, "yyy" included, gives the
            // four-digit one.
            token = { run <= 2 ? TTokenKind::Year2 : TTokenKind::Year4, run <= 2 ? 2 : 4, {} };
            break;
        case u'm':
            // Only runs of one or two become minutes after an hour; "hh mmm" still writes the
            // month name.
            if (afterHour && run <= 2)
                token = { TTokenKind::Minute, run, {} };
            else if (run <= 2)
                token = { TTokenKind::Month, run, {} };
            else
                token = { TTokenKind::MonthName, run == 3 ? 3 : 4, {} };
            break;
        case u'd':
            if (run <= 2)
                token = { TTokenKind::Day, run, {} };
            else
                token = { TTokenKind::DayName, run == 3 ? 3 : 4, {} };
            break;
        case u'h':
            // Longer runs keep width 2 but are consumed whole, so "hhh" is one padded hour.
            token = { TTokenKind::Hour, run == 1 ? 1 : 2, {} };
            break;
        case u'n':
            token = { TTokenKind::Minute, run == 1 ? 1 : 2, {} };
            break;
        case u's':
            token = { TTokenKind::Second, run == 1 ? 1 : 2, {} };
            break;
        case u'z':
            // "z" and "zz" write milliseconds unpadded; three or more letters pad to three digits.
            token = { TTokenKind::Milli, run < 3 ? 1 : 3, {} };
            break;
        default:
            isField = false;
            break;
        }
        if (!isField) {
            AddLiteral(result, QString(c));
            ++i;
            continue;
        }
        afterHour = token.Kind == TTokenKind::Hour;
        result.Tokens.push_back(token);
        i += run;
    }
    return result;
}

// rightJustified pads but never cuts: 987 at width 4 is "0987", while 2024 at width 2 stays
// "2024".
QString Padded(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

QString MonthName(int month, int width)
{
    const QString name = Tr(GermanMonthName(month));
    // The short form is the first three letters of the translated name: "März" gives "Mär".
    return width == 3 ? name.left(3) : name;
}

QString DayName(int dayOfWeek, int width)
{
    const QString name = Tr(GermanDayName(dayOfWeek));
    return width == 3 ? name.left(3) : name;
}

// Reads 1 to `maxDigits` decimal digits at `pos`; -1 when there is none.
int ReadNumber(const QString& text, qsizetype& pos, int maxDigits)
{
    int value = 0;
    int digits = 0;
    // Stopping at maxDigits splits fields that have no separators: "20240305" read by "yyyymmdd"
    // gives 2024, 3, 5.
    while (digits < maxDigits && pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9') {
        value = value * 10 + (text.at(pos).unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// Matches one of `names` (full first, then the three-letter short form) at `pos`;
// returns its 1-based number or 0.
template <class NameOf>
int ReadName(const QString& text, qsizetype& pos, int count, NameOf nameOf)
{
    const QStringView rest = QStringView(text).mid(pos);
    // All full names are tried before any short form, so "März" is not taken as "Mär" with a "z"
    // left over.
    for (int width : { 4, 3 }) {
        for (int n = 1; n <= count; ++n) {
            const QString name = nameOf(n, width);
            // An empty name would match any text, so it is skipped.
            if (!name.isEmpty() && rest.startsWith(name, Qt::CaseInsensitive)) {
                pos += name.size();
                return n;
            }
        }
    }
    return 0;
}

} // namespace

QString GermanMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(kMonthNames[month - 1]) : QString();
}

QString GermanDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf16(kDayNames[dayOfWeek - 1]) : QString();
}

void RegisterDateNameTexts()
{
    // The static is initialised only on the first call, so the names are registered once.
    static const bool done = [] {
        for (const char16_t* name : kMonthNames)
            RegisterText(QString::fromUtf16(name));
        for (const char16_t* name : kDayNames)
            RegisterText(QString::fromUtf16(name));
        return true;
    }();
    (void)done;
}

QString FormatDateTimePattern(const QString& pattern, const QDateTime& value)
{
    if (!value.isValid())
        return {};
    RegisterDateNameTexts();
    const TPattern parsed = Tokenize(pattern);
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    out.reserve(pattern.size() + 8);
    for (const TToken& t : parsed.Tokens) {
        switch (t.Kind) {
        case TTokenKind::Literal:
            out += t.Text;
            break;
        case TTokenKind::Year2:
            // The double modulo keeps negative years in 0..99: year -5 writes "95".
            out += Padded(((date.year() % 100) + 100) % 100, 2);
            break;
        case TTokenKind::Year4:
            out += Padded(date.year(), 4);
            break;
        case TTokenKind::Month:
            out += Padded(date.month(), t.Width);
            break;
        case TTokenKind::MonthName:
            out += MonthName(date.month(), t.Width);
            break;
        case TTokenKind::Day:
            out += Padded(date.day(), t.Width);
            break;
        case TTokenKind::DayName:
            out += DayName(date.dayOfWeek(), t.Width);
            break;
        case TTokenKind::Hour: {
            int hour = time.hour();
            // Hour 0 writes 12, 12 stays 12, and 14 becomes 2.
            if (parsed.TwelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += Padded(hour, t.Width);
            break;
        }
        case TTokenKind::Minute:
            out += Padded(time.minute(), t.Width);
            break;
        case TTokenKind::Second:
            out += Padded(time.second(), t.Width);
            break;
        case TTokenKind::Milli:
            out += Padded(time.msec(), t.Width);
            break;
        case TTokenKind::AmPm: {
            const bool pm = time.hour() >= 12;
            // Width 5 takes characters 0-1 or 3-4 of the marker as written, width 3 character 0 or
            // 2, so "AM/PM" at 14:00 writes "PM".
            if (t.Width == 5)
                out += pm ? t.Text.mid(3, 2) : t.Text.left(2);
            else
                out += pm ? t.Text.mid(2, 1) : t.Text.left(1);
            break;
        }
        }
    }
    return out;
}

std::optional<QDateTime> ParseDateTimePattern(const QString& text, const QString& pattern)
{
    RegisterDateNameTexts();
    const TPattern parsed = Tokenize(pattern);
    const QString input = text.trimmed();
    qsizetype pos = 0;
    // -1 marks a date field not read; time fields absent from the pattern stay 0.
    int year = -1, month = -1, day = -1;
    int hour = 0, minute = 0, second = 0, msec = 0;
    int half = -1; // 0 = am, 1 = pm
    // Set by year, month and day fields; a weekday name alone does not make a date.
    bool hasDate = false;
    for (const TToken& t : parsed.Tokens) {
        int value = 0;
        switch (t.Kind) {
        case TTokenKind::Literal:
            // Literals must match exactly, case included; continue skips the value checks after
            // the switch.
            if (!QStringView(input).mid(pos).startsWith(t.Text))
                return std::nullopt;
            pos += t.Text.size();
            continue;
        case TTokenKind::Year2:
        case TTokenKind::Year4:
            value = ReadNumber(input, pos, t.Kind == TTokenKind::Year2 ? 2 : 4);
            if (value < 0)
                return std::nullopt;
            if (t.Kind == TTokenKind::Year2) {
                // Two-digit years fall into the century window that ends 50 years ahead.
                const int limit = QDate::currentDate().year() + 50;
                // With a current year of 2024 the limit is 2074: "24" gives 2024, "80" gives 2080,
                // which is above the limit, so 1980.
                value += (limit / 100) * 100;
                if (value > limit)
                    value -= 100;
            }
            year = value;
            hasDate = true;
            continue;
        case TTokenKind::Month:
            // No digits give -1, rejected below; value stays 0 here, so the month has its own
            // check.
            month = ReadNumber(input, pos, 2);
            hasDate = true;
            break;
        case TTokenKind::MonthName:
            month = ReadName(input, pos, 12, MonthName);
            hasDate = true;
            if (month == 0)
                return std::nullopt;
            continue;
        case TTokenKind::Day:
            day = ReadNumber(input, pos, 2);
            hasDate = true;
            break;
        case TTokenKind::DayName:
            // The weekday only has to be a known name; its number is not compared with the date.
            if (ReadName(input, pos, 7, DayName) == 0)
                return std::nullopt;
            continue;
        case TTokenKind::Hour:
            hour = ReadNumber(input, pos, 2);
            value = hour;
            break;
        case TTokenKind::Minute:
            minute = ReadNumber(input, pos, 2);
            value = minute;
            break;
        case TTokenKind::Second:
            second = ReadNumber(input, pos, 2);
            value = second;
            break;
        case TTokenKind::Milli:
            msec = ReadNumber(input, pos, 3);
            value = msec;
            break;
        case TTokenKind::AmPm: {
            const QStringView rest = QStringView(input).mid(pos);
            const int len = t.Width == 5 ? 2 : 1;
            const QString amText = t.Width == 5 ? QStringLiteral("am") : QStringLiteral("a");
            const QString pmText = t.Width == 5 ? QStringLiteral("pm") : QStringLiteral("p");
            if (rest.startsWith(amText, Qt::CaseInsensitive))
                half = 0;
            else if (rest.startsWith(pmText, Qt::CaseInsensitive))
                half = 1;
            else
                return std::nullopt;
            pos += len;
            continue;
        }
        }
        if (month == -1 && t.Kind == TTokenKind::Month)
            return std::nullopt;
        if (day == -1 && t.Kind == TTokenKind::Day)
            return std::nullopt;
        if (value < 0)
            return std::nullopt;
    }
    // Text left after the last token rejects the input, as in "05.03.2024x".
    if (pos != input.size())
        return std::nullopt;
    if (half >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 am gives 0, 12 pm gives 12 and 2 pm gives 14; hours 0 and 13 or more were rejected
        // above.
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    if (!hasDate) {
        year = 1899;
        month = 12;
        day = 30;
    } else {
        if (year < 0)
            year = QDate::currentDate().year();
        if (month < 0)
            month = 1;
        if (day < 0)
            day = 1;
    }
    // Qt rejects what the digit counts still allow, such as 31 February, month 13 or hour 24.
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second, msec))
        return std::nullopt;
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

} // namespace pyrax
