// Sorting the file list's items by name, size and date, as the file list does.
#include "engine/sources/sorting.h"
#include "engine/sources/sourceinfo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace pyrax;

struct TItems {
    std::vector<std::unique_ptr<TSourceInfo>> Owned;
    TSourceInfoList List;
};

TItems MakeItems(int count)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> number(0, 99999);
    std::uniform_int_distribution<int> folder(0, 49);
    const QDateTime base(QDate(2020, 1, 1), QTime(0, 0));
    TItems items;
    for (int i = 0; i < count; ++i) {
        TFileInfo info;
        info.SetFullPath(
            QStringLiteral("/home/user/Projekte/Ordner%1/Bericht_Teil%2.txt").arg(folder(random)).arg(number(random)));
        info.SetSize(number(random));
        info.SetLastModified(base.addSecs(number(random) * 60));
        items.Owned.push_back(std::make_unique<TSourceInfo>(info));
        items.List << items.Owned.back().get();
    }
    return items;
}

void SortBy(benchmark::State& state, TFileProperty kind)
{
    TItems items = MakeItems(static_cast<int>(state.range(0)));
    TSortingSettings settings;
    settings.FKind = kind;
    for (auto _ : state) {
        state.PauseTiming();
        TSourceInfoList list = items.List;
        state.ResumeTiming();
        SortSources(list, settings);
        benchmark::DoNotOptimize(list.data());
    }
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

BENCHMARK(BM_SortItemsByName)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortItemsBySize)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortItemsByDate)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
