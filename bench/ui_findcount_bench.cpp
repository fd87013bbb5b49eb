// The find bar's count over a 41 MB text, as the window benchmark types
// "fenster" letter by letter into it: every hit of each beginning of the
// word counted, letter case ignored. The text is the window benchmark's
// large file: 100,000 lines of 410 characters of random lower-case words,
// one in twenty "fenster".
#include "ui/preview/textsearch.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace pyrax;

const QString& LargeText()
{
    static const QString text = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        QString all;
        all.reserve(100000 * 410);
        for (int line = 0; line < 100000; ++line) {
            QString row = line % 1000 == 500 ? QStringLiteral("Zielwort ") : QString();
            while (row.size() < 408) {
                if (chance(random) < 0.05) {
                    row += QStringLiteral("fenster ");
                    continue;
                }
                const int length = 3 + static_cast<int>(random() % 7);
                for (int i = 0; i < length; ++i)
                    row += QChar(u'a' + static_cast<char16_t>(random() % 26));
                row += u' ';
            }
            row.truncate(408);
            all += row;
            all += QStringLiteral("\r\n");
        }
        return all;
    }();
    return text;
}

void BM_CountEveryHit(benchmark::State& state)
{
    const QString term = QStringLiteral("fenster").left(static_cast<qsizetype>(state.range(0)));
    const TTextSearch search(LargeText(), term, TFindOptions{});
    qsizetype hits = 0;
    for (auto _ : state) {
        THitCount count;
        CountHitsOn(search, count, LargeText().size(), LargeText().size());
        hits = count.Count;
    }
    state.SetLabel(QStringLiteral("\"%1\": %2 hits").arg(term).arg(hits).toStdString());
}
BENCHMARK(BM_CountEveryHit)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
