/*
 * Tests of the sorting functions. The fixture's Make builds TSourceInfo items from TItemData,
 * keeps them in FItems and hands out lists of raw pointers. Each test runs SortSources,
 * GetSortText or TieRanksOf on such a list and compares the result, mostly as full paths. The
 * cases cover natural and plain name order, numeric kinds, unchecked items, dates in several time
 * zones, paths that differ only in case, tie ranks, and empty or single-item lists.
 */
#include "engine/sources/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include <ctime>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// One item's inputs; a default `modified`, as for "/none" below, is expected to give the all-zero
// date sort text.
struct TItemData {
    QString path;
    qint64 size = 0;
    int lineDifference = 0;
    QDateTime modified = {};
};

// Each test gets a fresh fixture, so items made by earlier tests never leak into a list.
class SortingTest : public ::testing::Test {
protected:
    // Builds the items in the given order and returns them as a list.
    TSourceInfoList Make(const std::vector<TItemData>& data)
    {
        TSourceInfoList list;
        for (const TItemData& d : data) {
            TFileInfo info;
            info.SetFullPath(d.path);
            info.SetSize(d.size);
            info.SetLastModified(d.modified);
            // Items are owned by FItems, so the raw pointers in every list Make returns stay valid
            // until the fixture is destroyed, even when Make is called again.
            auto item = std::make_unique<TSourceInfo>(info);
            TDiffInfo diff;
            // Original lines are fixed at 100, so the line difference (new minus original) equals
            // d.lineDifference: -10 gives 90 - 100 = -10.
            diff.SetOriginalLinesCount(100);
            diff.SetNewLinesCount(100 + d.lineDifference);
            item->SetDiffInfo(diff);
            list << item.get();
            FItems.push_back(std::move(item));
        }
        return list;
    }

    static QStringList Paths(const TSourceInfoList& list)
    {
        QStringList paths;
        for (const TSourceInfo* item : list)
            paths << item->FileInfo().FullPath();
        return paths;
    }

    // By default natural number order is on and leading zeros are kept, as most cases need.
    static TSortingSettings Settings(TFileProperty kind, TSortDirection direction, bool numbersByValue = true,
                                     bool ignoreLeadingZeros = false)
    {
        TSortingSettings settings;
        settings.FKind = kind;
        settings.FDirection = direction;
        settings.FNumbersByValue = numbersByValue;
        settings.FIgnoreLeadingZeros = ignoreLeadingZeros;
        return settings;
    }

    std::vector<std::unique_ptr<TSourceInfo>> FItems;
};

TEST_F(SortingTest, ByNameTable)
{
    const std::vector<TItemData> items = {
        { u"/b/Datei10.txt"_s },  { u"/a/datei2.txt"_s }, { u"/c/Datei2.txt"_s },
        { u"/b/Datei007.txt"_s }, { u"/a/Datei7.txt"_s }, { u"/z/alpha.txt"_s },
    };
    struct Case {
        const char* name;
        TSortingSettings settings;
        QStringList expected;
    };
    // In plain text ("plain text up"), units compare ignoring case: "Datei007" < "Datei10" <
    // "datei2" because '0' < '1' < '2'. "datei2" and "Datei2" are equal, so "/a/..." comes before
    // "/c/...".
    const Case cases[] = {
        // Kept leading zeros count as digits of a value below any "1" to "9".
        { "natural up",
          Settings(TFileProperty::sokName, TSortDirection::sodUp),
          { u"/z/alpha.txt"_s, u"/b/Datei007.txt"_s, u"/a/datei2.txt"_s, u"/c/Datei2.txt"_s, u"/a/Datei7.txt"_s,
            u"/b/Datei10.txt"_s } },
        // Equal names keep their folders ascending when sorting down.
        { "natural down",
          Settings(TFileProperty::sokName, TSortDirection::sodDown),
          { u"/b/Datei10.txt"_s, u"/a/Datei7.txt"_s, u"/a/datei2.txt"_s, u"/c/Datei2.txt"_s, u"/b/Datei007.txt"_s,
            u"/z/alpha.txt"_s } },
        // Datei007 equals Datei7: the folder decides.
        { "leading zeros ignored",
          Settings(TFileProperty::sokName, TSortDirection::sodUp, true, true),
          { u"/z/alpha.txt"_s, u"/a/datei2.txt"_s, u"/c/Datei2.txt"_s, u"/a/Datei7.txt"_s, u"/b/Datei007.txt"_s,
            u"/b/Datei10.txt"_s } },
        { "plain text up",
          Settings(TFileProperty::sokName, TSortDirection::sodUp, false),
          { u"/z/alpha.txt"_s, u"/b/Datei007.txt"_s, u"/b/Datei10.txt"_s, u"/a/datei2.txt"_s, u"/c/Datei2.txt"_s,
            u"/a/Datei7.txt"_s } },
        { "plain text down",
          Settings(TFileProperty::sokName, TSortDirection::sodDown, false),
          { u"/a/Datei7.txt"_s, u"/a/datei2.txt"_s, u"/c/Datei2.txt"_s, u"/b/Datei10.txt"_s, u"/b/Datei007.txt"_s,
            u"/z/alpha.txt"_s } },
        // Equal extensions: the full path decides, ignoring case, ascending.
        { "extension down",
          Settings(TFileProperty::sokExtension, TSortDirection::sodDown),
          { u"/a/datei2.txt"_s, u"/a/Datei7.txt"_s, u"/b/Datei007.txt"_s, u"/b/Datei10.txt"_s, u"/c/Datei2.txt"_s,
            u"/z/alpha.txt"_s } },
    };
    // Each case sorts a fresh list, because SortSources reorders the list in place.
    for (const Case& c : cases) {
        TSourceInfoList list = Make(items);
        SortSources(list, c.settings);
        EXPECT_EQ(Paths(list).join(u' ').toStdString(), c.expected.join(u' ').toStdString()) << c.name;
    }
}

// Size and line difference are compared as signed numbers even when numbersByValue is false.
TEST_F(SortingTest, NumbersCompareByValueWhateverTheSettingsSay)
{
    const std::vector<TItemData> items = {
        { u"/a/ten"_s, 10, -10 },
        { u"/a/nine"_s, 9, -2 },
        { u"/a/big"_s, 1048576, 3 },
        { u"/a/zero"_s, 0, 0 },
    };
    struct Case {
        const char* name;
        TSortingSettings settings;
        QStringList expected;
    };
    // As plain text "10" would come before "9"; by value the order is 0, 9, 10, 1048576.
    const Case cases[] = {
        { "size up, plain text",
          Settings(TFileProperty::sokSize, TSortDirection::sodUp, false),
          { u"/a/zero"_s, u"/a/nine"_s, u"/a/ten"_s, u"/a/big"_s } },
        { "size down",
          Settings(TFileProperty::sokSize, TSortDirection::sodDown),
          { u"/a/big"_s, u"/a/ten"_s, u"/a/nine"_s, u"/a/zero"_s } },
        // Negative line differences order by value: -10 before -2.
        { "line difference up",
          Settings(TFileProperty::sokData2, TSortDirection::sodUp, false),
          { u"/a/ten"_s, u"/a/nine"_s, u"/a/zero"_s, u"/a/big"_s } },
        { "line difference down",
          Settings(TFileProperty::sokData2, TSortDirection::sodDown),
          { u"/a/big"_s, u"/a/zero"_s, u"/a/nine"_s, u"/a/ten"_s } },
    };
    for (const Case& c : cases) {
        TSourceInfoList list = Make(items);
        SortSources(list, c.settings);
        EXPECT_EQ(Paths(list).join(u' ').toStdString(), c.expected.join(u' ').toStdString()) << c.name;
    }
}

TEST_F(SortingTest, UncheckedItemsHaveNoDifference)
{
    TSourceInfoList list = Make({ { u"/a/minus"_s, 0, -5 }, { u"/a/plus"_s, 0, 5 }, { u"/a/off"_s, 0, -9 } });
    // An unchecked item counts as difference 0, so its -9 is ignored and it sorts between -5 and
    // 5.
    list[2]->SetChecked(false);
    SortSources(list, Settings(TFileProperty::sokData2, TSortDirection::sodUp));
    EXPECT_EQ(Paths(list), (QStringList{ u"/a/minus"_s, u"/a/off"_s, u"/a/plus"_s }));
}

TEST_F(SortingTest, DatesSortChronologicallyAsFixedWidthDigits)
{
    const QDateTime early(QDate(999, 1, 2), QTime(3, 4, 5, 6));
    const QDateTime late(QDate(2024, 12, 31), QTime(23, 59, 59, 999));
    const QDateTime later(QDate(2025, 1, 1), QTime(0, 0, 0, 1));
    TSourceInfoList list = Make(
        { { u"/later"_s, 0, 0, later }, { u"/none"_s }, { u"/early"_s, 0, 0, early }, { u"/late"_s, 0, 0, late } });

    const TSortingSettings up = Settings(TFileProperty::sokModificationDate, TSortDirection::sodUp);
    // The year is clamped to 0..9999 and the text right-justified to 17 digits, so year 999 gets a
    // leading zero and still sorts before 2024.
    EXPECT_EQ(GetSortText(*list[2], up), u"09990102030405006"_s);
    EXPECT_EQ(GetSortText(*list[3], up), u"20241231235959999"_s);
    // An unknown time gives 0, so it sorts first ascending and last descending.
    EXPECT_EQ(GetSortText(*list[1], up), u"00000000000000000"_s);
    EXPECT_EQ(GetSortText(*list[0], Settings(TFileProperty::sokName, TSortDirection::sodUp)), u"later"_s);
    // Times in another zone show as local times.
    const QDateTime utc(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
    TSourceInfoList zoned = Make({ { u"/utc"_s, 0, 0, utc } });
    const QDateTime local = utc.toLocalTime();
    // The sort text uses local time, so the expected text comes from Qt's own local conversion,
    // not from the UTC fields.
    EXPECT_EQ(GetSortText(*zoned[0], up), local.toString(u"yyyyMMddHHmmsszzz"_s));

    SortSources(list, up);
    EXPECT_EQ(Paths(list), (QStringList{ u"/none"_s, u"/early"_s, u"/late"_s, u"/later"_s }));
    // numbersByValue false changes nothing for dates, which always compare as numbers.
    SortSources(list, Settings(TFileProperty::sokModificationDate, TSortDirection::sodDown, false));
    EXPECT_EQ(Paths(list), (QStringList{ u"/later"_s, u"/late"_s, u"/early"_s, u"/none"_s }));
}

// Sort texts of dates are the local times Qt gives, also around the changes
// of a zone's offset (by an hour or half an hour) and far from today.
TEST_F(SortingTest, DateTextsAreTheLocalTimesInEveryZone)
{
    // The caller's TZ is saved so the process zone can be restored after the loop.
    const QByteArray zoneBefore = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    std::vector<qint64> instants;
    const qint64 hour = 3'600'000;
    // Instants fall within six hours of each given UTC moment. Steps are 7 minutes plus 123 ms, so
    // times land on both sides of each change and carry non-zero milliseconds.
    for (const QDateTime& change :
         { QDateTime(QDate(2023, 3, 26), QTime(0, 0), Qt::UTC), QDateTime(QDate(2023, 10, 1), QTime(14, 0), Qt::UTC),
           QDateTime(QDate(2023, 11, 5), QTime(4, 0), Qt::UTC) }) {
        for (qint64 step = -6 * hour; step <= 6 * hour; step += 7 * 60'000 + 123)
            instants.push_back(change.toMSecsSinceEpoch() + step);
    }
    // The fixed seed repeats the same instants on every run. The range spans roughly 1951 to 2039
    // (about -19 to +70 years from the epoch), including times before 1970.
    std::mt19937_64 random(3);
    std::uniform_int_distribution<qint64> anyTime(-600'000'000'000, 2'200'000'000'000);
    for (int i = 0; i < 300; ++i)
        instants.push_back(anyTime(random));
    std::vector<TItemData> data;
    for (const qint64 msecs : instants)
        data.push_back(
            { u"/t/"_s + QString::number(data.size()), 0, 0, QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC) });
    const TSourceInfoList list = Make(data);
    const TSortingSettings modified = Settings(TFileProperty::sokModificationDate, TSortDirection::sodUp);
    for (const char* zone : { "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata", "UTC" }) {
        // tzset makes the C library's local-time calls read the new TZ value before any sort text
        // is made.
        qputenv("TZ", zone);
        tzset();
        for (qsizetype i = 0; i < list.size(); ++i) {
            // GetSortText makes a new clock for each call, so this loop checks each item's
            // conversion on its own, not the per-day cache.
            const QString expected =
                QDateTime::fromMSecsSinceEpoch(instants[static_cast<std::size_t>(i)]).toString(u"yyyyMMddHHmmsszzz"_s);
            ASSERT_EQ(GetSortText(*list[i], modified), expected)
                << zone << " " << instants[static_cast<std::size_t>(i)];
        }
        // The sort orders by the same local times.
        TSourceInfoList sorted = list;
        // SortSources converts through per-range clocks that cache each day's offset. A sorted
        // order that never decreases in the sort texts shows the cached offsets agree with the
        // per-item ones.
        SortSources(sorted, modified);
        for (qsizetype i = 1; i < sorted.size(); ++i)
            ASSERT_LE(GetSortText(*sorted[i - 1], modified), GetSortText(*sorted[i], modified)) << zone;
    }
    if (hadZone)
        qputenv("TZ", zoneBefore);
    else
        qunsetenv("TZ");
    tzset();
}

TEST_F(SortingTest, PathsThatDifferOnlyInCaseStayInAFixedOrder)
{
    // Linux keeps "A.txt" and "a.txt" apart: the exact path breaks the last tie.
    for (TSortDirection direction : { TSortDirection::sodUp, TSortDirection::sodDown }) {
        // Both names fall in one run of equal values ignoring case. The exact comparison puts "A"
        // (0x41) before "a" (0x61), and a descending sort keeps this order within a run.
        TSourceInfoList list = Make({ { u"/d/a.txt"_s }, { u"/d/A.txt"_s } });
        SortSources(list, Settings(TFileProperty::sokName, direction, false));
        EXPECT_EQ(Paths(list), (QStringList{ u"/d/A.txt"_s, u"/d/a.txt"_s }));
    }
}

// Equal values are ordered by path ignoring case, then exactly: the ranks
// follow the order by path where no two paths order differently ignoring
// case, and are sorted again where some do ("B" before "a" exactly).
TEST_F(SortingTest, TieRanksOrderPathsIgnoringCaseThenExactly)
{
    struct TCase {
        QStringList Paths;
        QStringList Ranked;
    };
    // In the second case the ordinal order is A, B, a, b, c. Since "B" follows "a" ignoring case,
    // the stable re-sort is used and gives A, a, B, b, c.
    const std::vector<TCase> cases{
        { { u"/d/c"_s, u"/d/a"_s, u"/d/b"_s }, { u"/d/a"_s, u"/d/b"_s, u"/d/c"_s } },
        { { u"/d/b"_s, u"/d/a"_s, u"/d/B"_s, u"/d/A"_s, u"/d/c"_s },
          { u"/d/A"_s, u"/d/a"_s, u"/d/B"_s, u"/d/b"_s, u"/d/c"_s } },
    };
    for (const TCase& c : cases) {
        std::vector<TItemData> data;
        for (const QString& path : c.Paths)
            data.push_back({ path });
        const TSourceInfoList list = Make(data);
        // byPath is the ordinal order by path that TieRanksOf expects, built here from the test's
        // own strings.
        std::vector<std::uint32_t> byPath(static_cast<std::size_t>(list.size()));
        std::iota(byPath.begin(), byPath.end(), 0U);
        std::sort(byPath.begin(), byPath.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return c.Paths[a] < c.Paths[b]; });
        const std::vector<std::uint32_t> ranks = TieRanksOf(list, byPath);
        QStringList ranked(c.Paths.size());
        // ranks[i] is item i's position, so writing each path at its rank rebuilds the ranked
        // order.
        for (qsizetype i = 0; i < c.Paths.size(); ++i)
            ranked[ranks[static_cast<std::size_t>(i)]] = c.Paths[i];
        EXPECT_EQ(ranked, c.Ranked);
    }
}

// An empty list makes zero ranges and an empty order. Default settings are enough, since one item
// has nothing to compare.
TEST_F(SortingTest, EmptyAndSingleLists)
{
    TSourceInfoList empty;
    SortSources(empty, TSortingSettings());
    EXPECT_TRUE(empty.isEmpty());
    TSourceInfoList one = Make({ { u"/x"_s } });
    SortSources(one, TSortingSettings());
    EXPECT_EQ(Paths(one), QStringList{ u"/x"_s });
}

} // namespace
} // namespace pyrax
