/*
 * Tests the compact stamp: writing with zero padding and dropped milliseconds, reading with 500 ms
 * added, the MinDateTime fallback for invalid input, and the shape-only check.
 */
#include "runtime/fileprops/date.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(CompactDateTime, WritesFifteenCharactersWithLeadingZeros)
{
    EXPECT_EQ(DateTimeToCompactStr(QDateTime(QDate(2025, 1, 9), QTime(8, 5, 3))), u"20250109T080503"_s);
    // The 999 ms are dropped, not rounded up to the next second.
    EXPECT_EQ(DateTimeToCompactStr(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 999))), u"20240305T140709"_s);
}

TEST(CompactDateTime, ReadsAValidStampWithHalfASecond)
{
    // The reader always adds 500 ms, so a round trip does not restore the original milliseconds.
    EXPECT_EQ(CompactStrToDateTime(u"20240305T140709"_s), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 500)));
}

TEST(CompactDateTime, InvalidStampsGiveTheEarliestDateTime)
{
    const QString invalid[] = {
        u"20241305T140709"_s, // month 13
        u"20240305T14070"_s,  // 14 characters
        u"20240305T1407090"_s,
        u"20240230T140709"_s, // 30 February
        u"20240305T246000"_s,
        u"2024 305T140709"_s, // a blank is no digit
        u"2024-305T140709"_s,  u""_s,
    };
    // Every entry must give 1 January 100, 00:00, whether it is wrong in length, impossible in
    // value, or contains a non-digit.
    for (const QString& text : invalid)
        EXPECT_EQ(CompactStrToDateTime(text), QDateTime(QDate(100, 1, 1), QTime(0, 0))) << text.toStdString();
    EXPECT_EQ(MinDateTime(), QDateTime(QDate(100, 1, 1), QTime(0, 0)));
}

TEST(CompactDateTime, RecognisesOnlyTheExactForm)
{
    EXPECT_TRUE(IsCompactDateTimeStr(u"20240305T140709"_s));
    // Month 13 and hour 99 pass because this check looks at characters, not values.
    EXPECT_TRUE(IsCompactDateTimeStr(u"99991399T999999"_s)); // shape only
    EXPECT_FALSE(IsCompactDateTimeStr(u"20240305t140709"_s));
    EXPECT_FALSE(IsCompactDateTimeStr(u"20240305T1407091"_s));
    EXPECT_FALSE(IsCompactDateTimeStr(u"20240305T14070"_s));
    EXPECT_FALSE(IsCompactDateTimeStr(u"20240305T14070x"_s));
    // U+0663 is a decimal digit in Unicode but lies outside '0'..'9', so the text fails.
    EXPECT_FALSE(IsCompactDateTimeStr(u"2024\u0663305T140709"_s)); // Arabic-Indic digit
}

} // namespace
} // namespace pyrax
