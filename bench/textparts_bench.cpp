// Locators and delimiter parts over a 40 MB text with about a million
// bracketed parts and numbers: repeated parts between delimiters, inserting at
// every delimiter, replacing every run of digits and every match of a pattern.
// Each must stay one pass over the text however many parts it finds.
#include "runtime/text/stringslib.h"
#include "runtime/text/textparts.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using pyrax::TRelativePosition;

// 40 MiB, that is 41,943,040 characters.
constexpr qsizetype kTextSize = 40 * 1024 * 1024;

// Lines of words, bracketed words and numbers, CR LF breaks.
const QString& Text()
{
    static const QString text = [] {
        // A fixed seed keeps the text the same for every benchmark and run.
        std::mt19937 rng(3);
        std::uniform_int_distribution<int> letter(0, 25);
        // kind 0 (one in ten) gives a bracketed word and 1 (one in ten) gives a number below
        // 100,000. Every other value gives a plain word.
        std::uniform_int_distribution<int> kind(0, 9);
        QString t;
        t.reserve(kTextSize + 200);
        int word = 0;
        while (t.size() < kTextSize) {
            const int k = kind(rng);
            QString w;
            // Every word is exactly six letters, so a bracketed word such as "(abcdef)" is 8
            // characters.
            for (int i = 0; i < 6; ++i)
                w += QChar(u'a' + letter(rng));
            if (k == 0)
                t += QLatin1Char('(') + w + QLatin1Char(')');
            else if (k == 1)
                t += QString::number(rng() % 100000);
            else
                t += w;
            // Every twelfth item ends a line with CR LF; the others are followed by a space.
            t += ++word % 12 == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
        }
        return t;
    }();
    return text;
}

// The term is Latin-1, so only plain ASCII delimiters are meant here.
pyrax::TPartTextData Delim(const char* term, bool ignoreCase)
{
    pyrax::TPartTextData data;
    data.FSearchWord = QString::fromLatin1(term);
    data.FIgnoreCase = ignoreCase;
    return data;
}

void BM_ReplaceRepeatedPart(benchmark::State& state)
{
    const QString& text = Text();
    pyrax::TPartTextInfo info;
    info.FRelativePos = TRelativePosition::repBetween;
    info.FRepeatExecution = true;
    // Arg 1 ignores case on both delimiters. Brackets have no case, so both runs find the same
    // parts and differ only in the cost of the search mode.
    info.FData = Delim("(", state.range(0) != 0);
    info.FData2 = Delim(")", state.range(0) != 0);
    for (auto _ : state) {
        const auto result = info.ReplacePart(text, QStringLiteral("x"));
        // Only the size is kept, which is enough to make the result count as used.
        benchmark::DoNotOptimize(result.Text.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReplaceRepeatedPart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetRepeatedPart(benchmark::State& state)
{
    const QString& text = Text();
    pyrax::TPartTextInfo info;
    // Differs from the replace benchmark in the relative position: repFromTo here, repBetween
    // there.
    info.FRelativePos = TRelativePosition::repFromTo;
    info.FRepeatExecution = true;
    info.FData = Delim("(", true);
    info.FData2 = Delim(")", true);
    for (auto _ : state)
        benchmark::DoNotOptimize(info.GetTextPart(text).size());
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_GetRepeatedPart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InsertAtAllDelimiters(benchmark::State& state)
{
    const QString& text = Text();
    pyrax::TPartTextInfo info;
    info.FRelativePos = TRelativePosition::repBefore;
    // A single space is the delimiter, and it follows 11 of every 12 items.
    info.FData = Delim(" ", false);
    for (auto _ : state) {
        const auto result = info.InsertAtAllDelimiters(text, QStringLiteral("_"));
        benchmark::DoNotOptimize(result.Text.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_InsertAtAllDelimiters)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplaceEveryDigitRun(benchmark::State& state)
{
    const QString& text = Text();
    pyrax::TCharTypeInfo info;
    // Digit runs come only from the number items, about one item in ten; each run such as "48213"
    // becomes one "#".
    info.FCharType = pyrax::TCharType::chtDigitGroup;
    info.FOcrInfo = pyrax::MakeOccurenceInfo(pyrax::TOccurrenceType::octAll, 1);
    for (auto _ : state) {
        const auto result = info.ReplaceType(text, QStringLiteral("#"));
        benchmark::DoNotOptimize(result.Text.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReplaceEveryDigitRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplaceEveryMatch(benchmark::State& state)
{
    const QString& text = Text();
    pyrax::TRegExInfo info;
    // Matches only bracketed words, since numbers are never bracketed. "(abcdef)" becomes
    // "[abcdef]", so the text keeps its length.
    info.FRegEx = QStringLiteral("\\((\\w+)\\)");
    info.FReplaceAll = true;
    for (auto _ : state) {
        const auto result = info.ReplaceFirstOrAll(text, QStringLiteral("[$1]"));
        benchmark::DoNotOptimize(result.Text.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReplaceEveryMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LastOccurrence(benchmark::State& state)
{
    const QString& text = Text();
    pyrax::TTextInfo info;
    info.FText = QStringLiteral("(");
    // Looks for the first "(" counted from the end, that is, the last one in the text.
    info.FOcrInfo = pyrax::MakeOccurenceInfo(pyrax::TOccurrenceType::octIndexFromEnd, 1);
    info.FIgnoreCase = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(info.GetOccurrenceRange(text).StartPos);
    // Throughput counts the whole text, as the forward passes do, so the figures line up whatever
    // the search actually reads.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LastOccurrence)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
