// Sorting the file list's items by name, size and date, as the file list does.
#include "engine/sources/sorting.h"
#include "engine/sources/sourceinfo.h"
#include "engine/sources/sources.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace pyrax;

// Owned keeps the items alive while List holds only raw pointers to them; List must not outlive
// Owned, and moving the owners keeps those pointers valid because each item lives on the heap.
struct TItems {
    std::vector<std::unique_ptr<TSourceInfo>> Owned;
    TSourceInfoList List;
};

TItems MakeItems(int count)
{
    // A fixed seed makes every run sort the same items.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> number(0, 99999);
    std::uniform_int_distribution<int> folder(0, 49);
    const QDateTime base(QDate(2020, 1, 1), QTime(0, 0));
    TItems items;
    for (int i = 0; i < count; ++i) {
        TFileInfo info;
        // All names share the prefix up to Ordner and then differ only in a folder number from 0
        // to 49 and a part number from 0 to 99999.
        info.SetFullPath(
            QStringLiteral("/home/user/Projekte/Ordner%1/Bericht_Teil%2.txt").arg(folder(random)).arg(number(random)));
        info.SetSize(number(random));
        // Up to 99,999 minutes after the base, which is about 69 days.
        info.SetLastModified(base.addSecs(number(random) * 60));
        items.Owned.push_back(std::make_unique<TSourceInfo>(info));
        items.List << items.Owned.back().get();
    }
    return items;
}

// The processor time of every thread of the process so far, in milliseconds.
double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void SortBy(benchmark::State& state, TFileProperty kind)
{
    TItems items = MakeItems(static_cast<int>(state.range(0)));
    TSortingSettings settings;
    settings.FKind = kind;
    double cpu = 0;
    for (auto _ : state) {
        // Copying and detaching lie outside the timing: detach gives this round its own array, so
        // the sort leaves items.List unsorted for the next round and pays for no copy-on-write
        // inside SortSources.
        state.PauseTiming();
        TSourceInfoList list = items.List;
        list.detach();
        state.ResumeTiming();
        const double before = ProcessCpuMs();
        SortSources(list, settings);
        cpu += ProcessCpuMs() - before;
        benchmark::DoNotOptimize(list.data());
    }
    // The sort runs on all cores: the time of every thread per sort.
    state.counters["all_threads_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

void BM_SortItemsByName(benchmark::State& state)
{
    SortBy(state, TFileProperty::sokName);
}
void BM_SortItemsBySize(benchmark::State& state)
{
    SortBy(state, TFileProperty::sokSize);
}
void BM_SortItemsByDate(benchmark::State& state)
{
    SortBy(state, TFileProperty::sokModificationDate);
}

// The file list's lists built again on a store of the same items, as a
// header click or a filter letter asks: the store keeps the orders it made.
void BuildListsBy(benchmark::State& state, TFileProperty kind, const QString& term)
{
    TItems items = MakeItems(static_cast<int>(state.range(0)));
    TSourceInfoRoot root;
    std::vector<std::unique_ptr<TSourceInfo>> owned = std::move(items.Owned);
    root.StoreItems(owned);
    TSortingSettings sorting;
    const TExclusionFilter exclusions;
    // The list as first shown: by name.
    benchmark::DoNotOptimize(root.BuildLists(exclusions, sorting).Shown.data());
    fileprops::TFilterItemList filter;
    fileprops::TFilterItem& name = filter.Add();
    name.SetFileProperty(TFileProperty::sokName);
    name.SetCompareType(TCompareType::cmpContainsStr);
    name.SetText(term);
    // The filter is set in every case; the second argument is true only for a non-empty term, so
    // the two header-click benchmarks pass false.
    root.SetProfileFilter(filter, !term.isEmpty());
    sorting.FKind = kind;
    double cpu = 0;
    for (auto _ : state) {
        // Flipping the direction each round means no round asks for the order that the round
        // before it built.
        sorting.FDirection =
            sorting.FDirection == TSortDirection::sodUp ? TSortDirection::sodDown : TSortDirection::sodUp;
        const double before = ProcessCpuMs();
        // Only BuildLists sits inside the CPU-time bracket; the store and its first order by name
        // were made before the loop.
        TListBuild build = root.BuildLists(exclusions, sorting);
        cpu += ProcessCpuMs() - before;
        benchmark::DoNotOptimize(build.Shown.data());
    }
    state.counters["all_threads_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

void BM_BuildListsNameClick(benchmark::State& state)
{
    BuildListsBy(state, TFileProperty::sokName, QString());
}
void BM_BuildListsSizeClick(benchmark::State& state)
{
    BuildListsBy(state, TFileProperty::sokSize, QString());
}
void BM_BuildListsFilterLetter(benchmark::State& state)
{
    BuildListsBy(state, TFileProperty::sokName, QStringLiteral("Teil1"));
}

// Each build benchmark runs once with 300,000 items, handed to MakeItems through state.range(0).
BENCHMARK(BM_BuildListsNameClick)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildListsSizeClick)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildListsFilterLetter)->Arg(300000)->Unit(benchmark::kMillisecond);

// Sorts run at 50,000 and 300,000 items to show how the cost grows with the length of the list.
BENCHMARK(BM_SortItemsByName)->Arg(50000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortItemsBySize)->Arg(50000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortItemsByDate)->Arg(50000)->Arg(300000)->Unit(benchmark::kMillisecond);

} // namespace
