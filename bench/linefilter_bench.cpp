// A line filter over a million lines of words: hiding the lines that fail
// (TLines::AddFilter) with no real test (the cost of hiding and restoring),
// a case-sensitive term, a term condition ignoring case and whole words,
// with five alternatives, and with a pattern.
#include "runtime/text/linefilter.h"
#include "runtime/text/lines.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

using namespace pyrax;

constexpr int kLineCount = 1000000;

// A million lines of 3 to 12 words of 3 to 8 letters, CR LF breaks.
const QString& Text()
{
    static const QString text = [] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> words(3, 12);
        std::uniform_int_distribution<int> len(3, 8);
        std::uniform_int_distribution<int> letter(0, 25);
        QString t;
        t.reserve(kLineCount * 50);
        for (int i = 0; i < kLineCount; ++i) {
            const int n = words(rng);
            for (int w = 0; w < n; ++w) {
                if (w > 0)
                    t += u' ';
                const int l = len(rng);
                for (int c = 0; c < l; ++c)
                    t += QChar(u'a' + letter(rng));
            }
            t += u"\r\n";
        }
        return t;
    }();
    return text;
}

void RunFilter(benchmark::State& state, TCompareType compareType, const QString& value, TReplaceFlags flags)
{
    TFilterItemList list;
    TFilterItem* item = list.Add();
    item->SetCompareType(compareType);
    item->SetValue(value);
    item->SetFlags(flags);
    TLines lines(Text());
    const auto test = list.LineTest();
    qsizetype kept = 0;
    for (auto _ : state) {
        lines.AddFilter(test);
        kept = lines.GetCount();
        lines.RemoveFilter();
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * kLineCount);
}

void BM_ContainsIgnoreCaseWholeWords(benchmark::State& state)
{
    RunFilter(state, TCompareType::cmpContainsStr, u"abc"_s,
              TReplaceFlags{ TReplaceFlag::rfIgnoreCase, TReplaceFlag::rfWholeWordsOnly });
}

void BM_ContainsFiveAlternatives(benchmark::State& state)
{
    RunFilter(state, TCompareType::cmpContainsStr, u"abc\r\nxyz\r\nqqq\r\nhello\r\nkm"_s,
              TReplaceFlags{ TReplaceFlag::rfIgnoreCase });
}

void BM_MatchesRegex(benchmark::State& state)
{
    RunFilter(state, TCompareType::cmpMatchesRegex, u"\\bab[c-f]+\\b"_s, TReplaceFlags{});
}

void BM_NotEmptyBaseline(benchmark::State& state)
{
    RunFilter(state, TCompareType::cmpIsNotEmpty, QString(), TReplaceFlags{});
}

void BM_ContainsCaseSensitive(benchmark::State& state)
{
    RunFilter(state, TCompareType::cmpContainsStr, u"abc"_s, TReplaceFlags{});
}

BENCHMARK(BM_NotEmptyBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsCaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsIgnoreCaseWholeWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsFiveAlternatives)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchesRegex)->Unit(benchmark::kMillisecond);

} // namespace
