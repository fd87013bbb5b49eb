// A file-property filter applied to 50,000 files, one kind of criterion at a
// time and all of them together.

#include "runtime/fileprops/filepropertyfilter.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QDateTime>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace pyrax;
using fileprops::TFilterItem;
using fileprops::TFilterItemList;

// Every benchmark walks this many files per timed round, and Run reports items per second on the
// same count.
constexpr int kFiles = 50'000;

// Holds the four properties as ready-made strings, so the timed work is the filter's own comparing
// and not reading any file.
class TBenchFile : public IAmFilterable {
public:
    QString Name, Extension, Size, Modified;

    QString GetData(TFileProperty property) const override
    {
        // Any property other than the four stored ones yields an empty string.
        switch (property) {
        case TFileProperty::sokName:
            return Name;
        case TFileProperty::sokExtension:
            return Extension;
        case TFileProperty::sokSize:
            return Size;
        case TFileProperty::sokModificationDate:
            return Modified;
        default:
            return {};
        }
    }
};

const std::vector<TBenchFile>& Files()
{
    // Built once on first use and shared by every benchmark; Run calls Files before its timed
    // loop, so building the files is not measured.
    static const std::vector<TBenchFile> files = [] {
        const char* extensions[] = { ".txt", ".log", ".csv", ".xml", ".pas", ".cpp" };
        const QDateTime base(QDate(2020, 1, 1), QTime(8, 0));
        std::vector<TBenchFile> result(kFiles);
        for (int i = 0; i < kFiles; ++i) {
            TBenchFile& f = result[static_cast<std::size_t>(i)];
            // Extensions cycle every six files, so file 7 gets ".log" and each extension covers a
            // sixth of the files.
            f.Extension = QString::fromLatin1(extensions[i % 6]);
            f.Name = QStringLiteral("Quartalsbericht_%1_entwurf").arg(i) + f.Extension;
            // For file 1000 the size is 7,919,000 % 5,000,000 = 2,919,000; sizes stay below
            // 5,000,000, and the product stays within int because 49,999 × 7919 is about 396
            // million.
            f.Size = QString::number((i * 7919) % 5'000'000);
            // Times step 3571 seconds apart, so the last file lies about 2066 days after the base,
            // spanning both date thresholds used below.
            f.Modified = DateTimeToDisplayStr(base.addSecs(static_cast<qint64>(i) * 3571));
        }
        return result;
    }();
    return files;
}

TFilterItem Criterion(TFileProperty property, TCompareType compare, const QString& text,
                      TSizeUnit unit = TSizeUnit::suByte)
{
    TFilterItem item;
    item.SetFileProperty(property);
    item.SetCompareType(compare);
    item.SetSizeUnit(unit);
    item.SetText(text);
    return item;
}

// Counts the files the list accepts in each round; DoNotOptimize keeps the count, and with it the
// whole loop, from being dropped by the compiler.
void Run(benchmark::State& state, const TFilterItemList& list)
{
    const auto& files = Files();
    for (auto _ : state) {
        int passed = 0;
        for (const TBenchFile& f : files)
            passed += list.IsValid(f, true) ? 1 : 0;
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// Wraps one criterion in a list of its own: a copy of item goes into the unique_ptr handed to the
// list.
void Single(benchmark::State& state, TFilterItem item)
{
    TFilterItemList list;
    list.Add(std::make_unique<TFilterItem>(item));
    Run(state, list);
}

void BM_NameContainsIgnoringCase(benchmark::State& state)
{
    Single(state,
           Criterion(TFileProperty::sokName, TCompareType::cmpContainsStr, QStringLiteral("BERICHT|draft|final")));
}
BENCHMARK(BM_NameContainsIgnoringCase);

void BM_ExtensionEqual(benchmark::State& state)
{
    Single(state, Criterion(TFileProperty::sokExtension, TCompareType::cmpIsEqualToStr, QStringLiteral("txt|log|csv")));
}
BENCHMARK(BM_ExtensionEqual);

void BM_SizeGreater(benchmark::State& state)
{
    Single(state,
           Criterion(TFileProperty::sokSize, TCompareType::cmpGreaterThan, QStringLiteral("1"), TSizeUnit::suMegaByte));
}
BENCHMARK(BM_SizeGreater);

void BM_DateNotEarlier(benchmark::State& state)
{
    Single(state, Criterion(TFileProperty::sokModificationDate, TCompareType::cmpGreaterThanOrEqual,
                            QStringLiteral("20210101T000000")));
}
BENCHMARK(BM_DateNotEarlier);

void BM_NameRegex(benchmark::State& state)
{
    // In names such as Quartalsbericht_1237_entwurf.log the pattern can only find a four-digit
    // number ending in 7.
    Single(state, Criterion(TFileProperty::sokName, TCompareType::cmpMatchesRegex, QStringLiteral("_\\d{3}7_")));
}
BENCHMARK(BM_NameRegex);

void BM_AllCriteria(benchmark::State& state)
{
    // All four kinds of criterion in one list, timed over the same files as the single-criterion
    // runs.
    TFilterItemList list;
    list.Add(std::make_unique<TFilterItem>(
        Criterion(TFileProperty::sokExtension, TCompareType::cmpIsUnequalToStr, QStringLiteral("pas"))));
    list.Add(std::make_unique<TFilterItem>(
        Criterion(TFileProperty::sokName, TCompareType::cmpContainsStr, QStringLiteral("bericht"))));
    list.Add(std::make_unique<TFilterItem>(
        Criterion(TFileProperty::sokSize, TCompareType::cmpLessThan, QStringLiteral("4"), TSizeUnit::suMegaByte)));
    list.Add(std::make_unique<TFilterItem>(Criterion(TFileProperty::sokModificationDate, TCompareType::cmpGreaterThan,
                                                     QStringLiteral("20200601T000000"))));
    Run(state, list);
}
BENCHMARK(BM_AllCriteria);

} // namespace
