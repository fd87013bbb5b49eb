/*
 * Tests formatting and parsing of date-time patterns against one sample: Tuesday, 14:07:09.042, a
 * pm time.
 */
#include "runtime/system/datetimeformat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

const QDateTime kSample(QDate(2024, 3, 5), QTime(14, 7, 9, 42));

TEST(DateTimeFormat, WritesEveryField)
{
    struct Case {
        const char* pattern;
        const char16_t* expected;
    };
    // The unquoted "T" is no field letter and stays literal; "mm" after "yyyy" is the month and
    // after "hh" the minute.
    const Case cases[] = {
        { "yyyymmdd\"T\"hhnnss", u"20240305T140709" },
        { "yyyymmddThhnnss", u"20240305T140709" },
        { "dd.mm.yyyy hh:nn:ss.zzz", u"05.03.2024 14:07:09.042" },
        { "d.m.yy h:n:s z", u"5.3.24 14:7:9 42" },
        { "hh:mm", u"14:07" },           // "mm" right after the hour is the minute
        { "DD.MM.YYYY", u"05.03.2024" }, // letters ignore case
        { "dddd, d. mmmm yyyy", u"Dienstag, 5. März 2024" },
        { "ddd mmm", u"Die Mär" },
        { "h:nn am/pm", u"2:07 pm" },
        { "hh AM/PM", u"02 PM" },
        { "h a/p", u"2 p" },
        { "'dd' \"mm\"", u"dd mm" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTimePattern(QString::fromLatin1(c.pattern), kSample), QString::fromUtf16(c.expected))
            << c.pattern;
}

TEST(DateTimeFormat, MidnightInTwelveHourClockIsTwelve)
{
    // Hour 0 is 12 on a twelve-hour clock.
    EXPECT_EQ(FormatDateTimePattern(u"h am/pm"_s, QDateTime(QDate(2024, 1, 1), QTime(0, 30))), u"12 am"_s);
    // A three-digit year is padded to four digits.
    EXPECT_EQ(FormatDateTimePattern(u"yyyy"_s, QDateTime(QDate(987, 1, 1), QTime(0, 0))), u"0987"_s);
    EXPECT_TRUE(FormatDateTimePattern(u"yyyy"_s, QDateTime()).isEmpty());
}

TEST(DateTimeFormat, ParsesWhatItWrites)
{
    // Every pattern keeps the milliseconds, so the read-back value equals the sample; "z" writes
    // "42" and parsing reads up to three digits.
    const QString patterns[] = {
        u"yyyymmddThhnnss.zzz"_s,
        u"dd.mm.yyyy hh:nn:ss.zzz"_s,
        u"d.m.yyyy h:n:s.z"_s,
        u"dddd, d. mmmm yyyy hh:nn:ss.zzz"_s,
        u"yyyy-mm-dd h:nn:ss.zzz am/pm"_s,
    };
    for (const QString& pattern : patterns) {
        const auto parsed = ParseDateTimePattern(FormatDateTimePattern(pattern, kSample), pattern);
        ASSERT_TRUE(parsed.has_value()) << pattern.toStdString();
        EXPECT_EQ(*parsed, kSample) << pattern.toStdString();
    }
}

TEST(DateTimeFormat, RejectsTextThatDoesNotFollowThePattern)
{
    // "05.03." and "" fail because the year finds no digits; "24:00" passes the digit checks, and
    // QTime rejects it.
    const struct {
        const char16_t* text;
        const char16_t* pattern;
    } cases[] = {
        { u"31.02.2024", u"dd.mm.yyyy" }, // no such day
        { u"05.13.2024", u"dd.mm.yyyy" }, // no such month
        { u"05.03.2024 24:00", u"dd.mm.yyyy hh:nn" },
        { u"05-03-2024", u"dd.mm.yyyy" },  // wrong separator
        { u"05.03.2024x", u"dd.mm.yyyy" }, // text left over
        { u"05.03.", u"dd.mm.yyyy" },      // field missing
        { u"5 Foo 2024", u"d mmmm yyyy" }, // no month name
        { u"13 pm", u"h am/pm" },          // twelve-hour clock
        { u"", u"yyyy" },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseDateTimePattern(QString::fromUtf16(c.text), QString::fromUtf16(c.pattern)))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(DateTimeFormat, FillsFieldsThePatternLacks)
{
    // No date field gives 30 December 1899.
    const auto timeOnly = ParseDateTimePattern(u"08:15"_s, u"hh:nn"_s);
    ASSERT_TRUE(timeOnly);
    EXPECT_EQ(*timeOnly, QDateTime(QDate(1899, 12, 30), QTime(8, 15)));
    const auto monthYear = ParseDateTimePattern(u"03/2024"_s, u"mm/yyyy"_s);
    ASSERT_TRUE(monthYear);
    EXPECT_EQ(*monthYear, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // The fifty-year window turns "24" into 2024 for any current year from 1974 to 2073.
    const auto twoDigitYear = ParseDateTimePattern(u"05.03.24"_s, u"dd.mm.yy"_s);
    ASSERT_TRUE(twoDigitYear);
    EXPECT_EQ(twoDigitYear->date(), QDate(2024, 3, 5));
}

} // namespace
} // namespace pyrax
