// Multi-term replace on a 40 MB text of words and lines, with 10, 100 and
// 1000 terms that occur in it; one-term replace and cutting into lines for
// comparison. Bytes processed count one byte per character (the size of the
// file in a one-byte code page).
#include "runtime/text/fastreplace.h"
#include "runtime/text/lines.h"

#include "bench/benchtext.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using pyrax::TReplaceFlag;
using pyrax::TReplaceFlags;

using pyrax::bench::kTextSize;

using pyrax::bench::Vocabulary;

const QString& Text()
{
    return pyrax::bench::WordText();
}

void BM_FastMultiReplace(benchmark::State& state)
{
    const QString& text = Text();
    const QStringList& words = Vocabulary();
    const auto count = static_cast<qsizetype>(state.range(0));
    const QStringList olds = words.mid(0, count);
    QStringList news;
    for (const QString& w : olds)
        news << QLatin1Char('<') + w + QLatin1Char('>');
    const TReplaceFlags flags = TReplaceFlags::fromMask(static_cast<std::uint64_t>(state.range(1)));
    qsizetype resultSize = 0;
    for (auto _ : state) {
        const QString result = pyrax::FastMultiReplace(text, olds, news, flags);
        resultSize = result.size();
        benchmark::DoNotOptimize(resultSize);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    // Every hit grows the text by the two brackets.
    state.counters["hits"] = static_cast<double>(resultSize - text.size()) / 2;
}
BENCHMARK(BM_FastMultiReplace)
    ->ArgsProduct({ { 10, 100, 1000 }, { TReplaceFlags{ TReplaceFlag::rfReplaceAll }.mask() } })
    ->Args({ 1000,
             TReplaceFlags{ TReplaceFlag::rfReplaceAll, TReplaceFlag::rfIgnoreCase, TReplaceFlag::rfWholeWordsOnly }
                 .mask() })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FastStringReplace(benchmark::State& state)
{
    const QString& text = Text();
    const QString old = Vocabulary().front();
    const TReplaceFlags flags = TReplaceFlags::fromMask(static_cast<std::uint64_t>(state.range(0)));
    for (auto _ : state) {
        const QString result = pyrax::FastStringReplace(text, old, QStringLiteral("X"), flags);
        benchmark::DoNotOptimize(result.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_FastStringReplace)
    ->Arg(TReplaceFlags{ TReplaceFlag::rfReplaceAll }.mask())
    ->Arg(TReplaceFlags{ TReplaceFlag::rfReplaceAll, TReplaceFlag::rfIgnoreCase }.mask())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CutIntoLinesAndJoin(benchmark::State& state)
{
    const QString& text = Text();
    for (auto _ : state) {
        const pyrax::TLines lines(text);
        benchmark::DoNotOptimize(lines.ToString().size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_CutIntoLinesAndJoin)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
