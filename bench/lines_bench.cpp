// Cutting a text of about 40 MB into lines (TLines) and joining the lines
// again (ToString), each alone and both in a row, on the word text the text
// benchmarks share (lines of 5 to 15 words, CR LF breaks) and on short
// code-like lines. Bytes are counted as the text's characters (one byte per
// character in an ASCII file; QString holds two).
#include "bench/benchtext.h"
#include "runtime/text/lines.h"

#include <benchmark/benchmark.h>

namespace {

// About 40 MB of short lines as in source code, LF breaks, some blank.
const QString& CodeText()
{
    static const QString text = [] {
        QString t;
        t.reserve(pyrax::bench::kTextSize + 200);
        for (int i = 0; t.size() < pyrax::bench::kTextSize; ++i) {
            if (i % 9 == 0)
                t += QLatin1Char('\n');
            else
                t += QStringLiteral("    value%1 = compute(value%2, %3);\n").arg(i).arg(i / 2).arg(i % 97);
        }
        return t;
    }();
    return text;
}

void Cut(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        pyrax::TLines lines(text);
        benchmark::DoNotOptimize(lines.GetCount());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void Join(benchmark::State& state, const QString& text)
{
    const pyrax::TLines lines(text);
    for (auto _ : state) {
        const QString joined = lines.ToString();
        benchmark::DoNotOptimize(joined.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["lines"] = static_cast<double>(lines.GetCount());
}

void CutAndJoin(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        const QString joined = pyrax::TLines(text).ToString();
        benchmark::DoNotOptimize(joined.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_CutWordText(benchmark::State& state)
{
    Cut(state, pyrax::bench::WordText());
}
void BM_JoinWordText(benchmark::State& state)
{
    Join(state, pyrax::bench::WordText());
}
void BM_CutAndJoinWordText(benchmark::State& state)
{
    CutAndJoin(state, pyrax::bench::WordText());
}
void BM_CutCodeText(benchmark::State& state)
{
    Cut(state, CodeText());
}
void BM_JoinCodeText(benchmark::State& state)
{
    Join(state, CodeText());
}
void BM_CutAndJoinCodeText(benchmark::State& state)
{
    CutAndJoin(state, CodeText());
}

BENCHMARK(BM_CutWordText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinWordText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutAndJoinWordText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutCodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinCodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutAndJoinCodeText)->Unit(benchmark::kMillisecond);

} // namespace
