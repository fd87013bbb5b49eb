/*
 * Checks FormatByteSize's choice of unit and decimals under a German locale, its use of the
 * default locale's separator, and the conversion and naming of units.
 */
#include "runtime/fileprops/size.h"

#include <gtest/gtest.h>
#include <QtCore/QLocale>

#include <limits>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

class ByteSizeTest : public ::testing::Test {
protected:
    // FSaved was built before this runs, so it holds the default locale that TearDown restores for
    // later tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(FSaved); }
    QLocale FSaved;
};

TEST_F(ByteSizeTest, ChoosesUnitAndDecimals)
{
    const struct {
        std::int64_t bytes;
        const char* expected;
    } cases[] = {
        { 0, "0 B" },
        { -5, "0 B" },
        { 1023, "1023 B" },
        { 1024, "1024 B" },
        { 1025, "1,0 KB" },
        { 1536, "1,5 KB" },
        { 1024 * 1024 + 1, "1,00 MB" },
        { 5LL * 1024 * 1024 * 1024 + 512LL * 1024 * 1024, "5,50 GB" },
        { 3LL << 40, "3,00 TB" },
        { 2048LL << 50, "2048,00 PB" }, // above 1024 petabytes stays in petabytes
        { std::numeric_limits<std::int64_t>::max(), "8192,00 PB" },
    };
    // Edge cases: exactly 1024 stays in bytes, and int64's maximum, just under 2^63 bytes, shows
    // as "8192,00 PB" because 2^63 / 2^50 = 8192.
    for (const auto& c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), QString::fromLatin1(c.expected)) << c.bytes;
}

TEST_F(ByteSizeTest, UsesTheLocalesDecimalSeparator)
{
    // Overrides the fixture's German locale; TearDown still restores the saved one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatByteSize(1536), u"1.5 KB"_s);
}

TEST(SizeUnit, ConvertsToBytesAndNamesUnits)
{
    EXPECT_EQ(SizeUnitToBytes(TSizeUnit::suByte, 7), 7);
    EXPECT_EQ(SizeUnitToBytes(TSizeUnit::suMegaByte, 2), 2097152);
    EXPECT_EQ(SizeUnitToBytes(TSizeUnit::suPetaByte, 1), 1LL << 50);
    const char* names[] = { "B", "KB", "MB", "GB", "TB", "PB" };
    for (int i = 0; i < EnumCount<TSizeUnit>(); ++i)
        EXPECT_EQ(GetSizeUnitName(static_cast<TSizeUnit>(i)), QString::fromLatin1(names[i]));
    // Ordinal 6 lies past suPetaByte, so the name is empty.
    EXPECT_TRUE(GetSizeUnitName(static_cast<TSizeUnit>(6)).isEmpty());
    EXPECT_EQ(EnumToName(TSizeUnit::suGigaByte), u"suGigaByte"_s);
}

} // namespace
} // namespace pyrax
