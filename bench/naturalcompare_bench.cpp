// Sorting file names with the natural comparison, as the file list does.
#include "runtime/text/utils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<QString> MakeNames(int count)
{
    // A fixed seed makes every run sort the same names; stems from 0 to 9 are drawn twice per name
    // and a part number from 0 to 99999 once.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(0, 99999);
    std::uniform_int_distribution<int> stem(0, 9);
    std::vector<QString> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back(
            QStringLiteral("Bericht_%1_Teil%2 (Kopie %3).txt").arg(stem(random)).arg(number(random)).arg(stem(random)));
    return names;
}

void BM_SortNatural(benchmark::State& state)
{
    const auto names = MakeNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The copy is made inside the timed loop, so its cost is part of each round; testing
        // NaturalCompareText's result for below zero gives the less-than that std::sort needs.
        auto sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return pyrax::NaturalCompareText(a, b, true) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortNatural)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
