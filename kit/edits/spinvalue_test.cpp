/*
 * Tests the spin-edit arithmetic with tables of inputs and expected results: clamping in 32 and 64
 * bits, saturating add and negate, parsing, the repeat-interval sequence and the display text.
 * Each table loop traces its input, so a failing row names itself.
 */
#include "kit/edits/spinvalue.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>

#include <limits>

namespace pyrax {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

TEST(SpinValue, ClampsToTheRangeOrSaturatesWithoutOne)
{
    struct Case {
        qint64 value;
        int min, max;
        int expected;
    };
    // The rows cover values inside, below and above the range, equal bounds meaning no range,
    // saturation in both directions, min > max, and a 64-bit value far above max.
    const Case cases[] = {
        { 5, 1, 10, 5 },
        { 0, 1, 10, 1 },
        { 11, 1, 10, 10 },
        { 123, 0, 0, 123 },                     // equal bounds: no range
        { qint64(kIntMax) + 1, 0, 0, kIntMax }, // but no overflow either
        { qint64(kIntMin) - 1, 0, 0, kIntMin },
        { qint64(kIntMax) + 1, kIntMin, kIntMax, kIntMax },
        { -qint64(kIntMin), -5, 5, 5 }, // negating the lowest value
        { 3, 10, 1, 1 },                // min > max: max
        { 50, 10, 1, 1 },
        { kInt64Max, 1, 10000, 10000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " in " << c.min << ".." << c.max);
        EXPECT_EQ(ClampSpinValue(c.value, c.min, c.max), c.expected);
    }
}

TEST(SpinValue, WideValuesClampOrStayWholeAndNeverWrap)
{
    constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();
    struct Case {
        qint64 value, min, max, expected;
    };
    // These values lie beyond the 32-bit range, so a narrowing anywhere in the wide path would
    // show up as a failure.
    const Case cases[] = {
        { 5'000'000'000, 0, 0, 5'000'000'000 }, // no range: the value itself
        { kInt64Max, 0, 0, kInt64Max },
        { 5'000'000'000, 0, 4'000'000'000, 4'000'000'000 },
        { -1, 0, kInt64Max, 0 },
        { 3, 10, 1, 1 }, // min > max: max, as for 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampWideSpinValue(c.value, c.min, c.max), c.expected) << c.value;
    EXPECT_EQ(SaturatingAdd(kInt64Max, 1), kInt64Max);
    EXPECT_EQ(SaturatingAdd(kInt64Min, -1), kInt64Min);
    // Adding a value of the opposite sign to a limit must stay exact and not saturate.
    EXPECT_EQ(SaturatingAdd(kInt64Max, -1), kInt64Max - 1);
    EXPECT_EQ(SaturatingNegate(kInt64Min), kInt64Max);
    EXPECT_EQ(SaturatingNegate(5), -5);
    // The display text prints the full 64-bit number, not a saturated one.
    EXPECT_EQ(SpinDisplayText(5'000'000'000, QString(), QStringLiteral(" B"), false), QStringLiteral("5000000000 B"));
}

TEST(SpinValue, ParsesTypedNumbers)
{
    struct Case {
        const char* text;
        std::optional<qint64> expected;
    };
    // The rows check signs, surrounding blanks, leading zeros, a value just above 32 bits,
    // saturation to ±kInt64Max, and rejection of inner blanks, letters and double signs.
    const Case cases[] = {
        { "0", 0 },
        { "42", 42 },
        { "-42", -42 },
        { "+7", 7 },
        { " 12 ", 12 },
        { "007", 7 },
        { "2147483648", 2147483648LL },
        { "99999999999999999999999", kInt64Max },
        { "-99999999999999999999999", -kInt64Max },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "12a", std::nullopt },
        { "1 2", std::nullopt },
        { "--1", std::nullopt },
        { "Zeile 5", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseSpinText(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(SpinValue, RepeatIntervalShortensToOneHundred)
{
    // Held: 400, 280, 196, 137, then never below 100.
    int interval = 400;
    std::vector<int> seen;
    // The six steps from 400 run: 280, 196, then 137.2 becomes 137, 95.9 becomes 96 and is raised
    // to 100, and 70 is raised to 100 twice more.
    for (int i = 0; i < 6; ++i) {
        interval = NextRepeatInterval(interval, true);
        seen.push_back(interval);
    }
    EXPECT_EQ(seen, (std::vector<int>{ 280, 196, 137, 100, 100, 100 }));
    // Without a running timer the input interval is ignored.
    EXPECT_EQ(NextRepeatInterval(100, false), 400) << "no timer runs";
    EXPECT_EQ(NextRepeatInterval(280, false), 400);
    // Halves go to the even neighbour: 5 × 0.7 = 3.5 → 4, 15 × 0.7 = 10.5 → 10.
    EXPECT_EQ(NextRepeatInterval(1005, true), 704); // 703.5
    EXPECT_EQ(NextRepeatInterval(1015, true), 710); // 710.5
    // The largest int times 7 is 15032385529, which fits in 64 bits. Dividing by 10 gives
    // 1503238552 with rest 9, which rounds up.
    EXPECT_EQ(NextRepeatInterval(kIntMax, true), 1503238553);
}

TEST(SpinValue, ShowsPrefixAndSuffixOnlyWithoutFocus)
{
    // Prefix and suffix are joined with no spaces added; the blanks come from the strings
    // themselves.
    EXPECT_EQ(SpinDisplayText(5, QStringLiteral("Nr. "), QStringLiteral(" px"), false), QStringLiteral("Nr. 5 px"));
    EXPECT_EQ(SpinDisplayText(5, QStringLiteral("Nr. "), QStringLiteral(" px"), true), QStringLiteral("5"));
    EXPECT_EQ(SpinDisplayText(-3, QString(), QString(), false), QStringLiteral("-3"));
}

} // namespace
} // namespace pyrax
