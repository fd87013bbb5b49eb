// Multi-term replace on a 40 MB text of words and lines, with 10, 100 and
// 1000 terms that occur in it; one-term replace and cutting into lines for
// comparison. Bytes processed count one byte per character (the size of the
// file in a one-byte code page).
#include "runtime/text/fastreplace.h"
#include "runtime/text/lines.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using pyrax::TReplaceFlag;
using pyrax::TReplaceFlags;

constexpr qsizetype kTextSize = 40 * 1024 * 1024;

// A vocabulary of 5000 word-like terms of 3 to 10 letters.
const QStringList& Vocabulary()
{
    static const QStringList words = [] {
        std::mt19937 rng(1);
        std::uniform_int_distribution<int> len(3, 10);
        std::uniform_int_distribution<int> letter(0, 25);
        QStringList list;
        while (list.size() < 5000) {
            QString w;
            const int n = len(rng);
            for (int i = 0; i < n; ++i)
                w += QChar(u'a' + letter(rng));
            if (!list.contains(w))
                list << w;
        }
        return list;
    }();
    return words;
}

// Lines of 5 to 15 words from the vocabulary, some capitalised, CR LF breaks.
const QString& Text()
{
    static const QString text = [] {
        const QStringList& words = Vocabulary();
        std::mt19937 rng(2);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(words.size()) - 1);
        std::uniform_int_distribution<int> lineLen(5, 15);
        QString t;
        t.reserve(kTextSize + 200);
        while (t.size() < kTextSize) {
            const int n = lineLen(rng);
            for (int i = 0; i < n; ++i) {
                if (i > 0)
                    t += QLatin1Char(' ');
                t += words[pick(rng)];
            }
            t += QLatin1StringView(".\r\n");
        }
        return t;
    }();
    return text;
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
    ->ArgsProduct({ { 10, 100, 1000 },
                    { TReplaceFlags{ TReplaceFlag::rfReplaceAll }.mask() } })
    ->Args({ 1000, TReplaceFlags{ TReplaceFlag::rfReplaceAll, TReplaceFlag::rfIgnoreCase,
                                  TReplaceFlag::rfWholeWordsOnly }.mask() })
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
