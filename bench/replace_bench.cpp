// The replace and insert workers over a 40 MB text of 1,000,000 lines:
// replacing every occurrence of a literal in the whole text, inserting a fixed
// text or the next sequence value at the start of every line, and replacing
// every line break. Throughput counts one byte per character (an ASCII file).
#include "runtime/text/replaceworkers.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using pyrax::TInsertOperation;
using pyrax::TInsertPatternOperation;
using pyrax::TReplaceOperation;

constexpr int kLineCount = 1000000;
// 40 MiB is 41,943,040 characters. lineLength is then 41,943,040 / 1,000,000 − 2 = 39, so each
// line plus CR LF is 41 characters and the text is 41,000,000.
constexpr qsizetype kTextSize = 40 * 1024 * 1024;

// kLineCount lines of words, CR LF breaks, about kTextSize characters.
const QStringList& Lines()
{
    static const QStringList lines = [] {
        // A fixed seed keeps the lines the same in every run.
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> letter(0, 25);
        std::uniform_int_distribution<int> wordLength(2, 9);
        static const char* const kWords[] = { "alpha", "beta", "gamma", "delta" };
        const qsizetype lineLength = kTextSize / kLineCount - 2;
        QStringList result;
        result.reserve(kLineCount);
        for (int i = 0; i < kLineCount; ++i) {
            QString line;
            line.reserve(lineLength + 10);
            while (line.size() < lineLength) {
                // One word in four is taken from kWords, which includes "gamma", the term the
                // literal replace looks for. The rest are 2 to 9 random letters.
                if (rng() % 4 == 0) {
                    line += QLatin1StringView(kWords[rng() % 4]);
                } else {
                    const int n = wordLength(rng);
                    for (int k = 0; k < n; ++k)
                        line += QChar(u'a' + letter(rng));
                }
                line += u' ';
            }
            // Words are added until the line reaches 39 characters, then it is cut to 39. A line
            // can therefore end mid-word or with a space.
            line.truncate(lineLength);
            result << line;
        }
        return result;
    }();
    return lines;
}

const QString& Text()
{
    // The trailing CR LF gives the last line a break too, so there are 1,000,000 breaks.
    static const QString text = Lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return text;
}

void BM_ReplaceAllLiteral(benchmark::State& state)
{
    const QString& text = Text();
    pyrax::TStringReplacer replacer;
    replacer.FReplaceInfo.FReplaceOperation = TReplaceOperation::reoReplaceOccurrences;
    replacer.FReplaceInfo.FOcrInfo.FText = QStringLiteral("gamma");
    // All occurrences are replaced. Each "gamma" becomes the 7-character "epsilon", so the result
    // grows by 2 characters per hit.
    replacer.FReplaceInfo.FOcrInfo.FOcrInfo.FOcrType = pyrax::TOccurrenceType::octAll;
    // Arg(0) and Arg(1) run the same replace with case matched and with case ignored.
    replacer.FReplaceInfo.FOcrInfo.FIgnoreCase = state.range(0) != 0;
    replacer.FInsertPatternInfo.FText = QStringLiteral("epsilon");
    for (auto _ : state) {
        pyrax::TReplaceResult result = replacer.Replace(text);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReplaceAllLiteral)->ArgName("ignoreCase")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Inserts at the start of each line's text, as the engine does line by line.
void InsertAtLineStarts(benchmark::State& state, pyrax::TStringInserter& inserter)
{
    const QStringList& lines = Lines();
    // Sized before timing, so assigning by index never grows the list inside the timed loop.
    QStringList results(lines.size());
    for (auto _ : state) {
        // Reset before each pass, so a pass starts from the same inserter state as the one before.
        inserter.Reset();
        for (qsizetype i = 0; i < lines.size(); ++i)
            results[i] = inserter.Insert(lines.at(i)).Text;
        benchmark::DoNotOptimize(results);
    }
    // Counts the whole joined text, breaks included, although only the lines are passed in. This
    // keeps throughput comparable with the whole-text benchmarks.
    state.SetBytesProcessed(state.iterations() * Text().size());
}

void BM_InsertTextAtLineStart(benchmark::State& state)
{
    pyrax::TStringInserter inserter;
    inserter.FInsertInfo.FInsertOperation = TInsertOperation::inoInsertBeforePos;
    inserter.FInsertPatternInfo.FText = QStringLiteral("> ");
    InsertAtLineStarts(state, inserter);
}
BENCHMARK(BM_InsertTextAtLineStart)->Unit(benchmark::kMillisecond);

void BM_InsertSequenceAtLineStart(benchmark::State& state)
{
    pyrax::TStringInserter inserter;
    inserter.FInsertInfo.FInsertOperation = TInsertOperation::inoInsertBeforePos;
    inserter.FInsertPatternInfo.FInsertPatternOperation = TInsertPatternOperation::inpInsertSequence;
    // The start value is given as text.
    inserter.FInsertPatternInfo.FSequenceInfo.FNumberingInfo.SetStartValue(QStringLiteral("0000001"));
    inserter.FInsertPatternInfo.FSequenceInfo.FNumberingInfo.FSuffix = QStringLiteral(": ");
    InsertAtLineStarts(state, inserter);
}
BENCHMARK(BM_InsertSequenceAtLineStart)->Unit(benchmark::kMillisecond);

void BM_ReplaceLineBreaks(benchmark::State& state)
{
    const QString& text = Text();
    pyrax::TStringReplacer replacer;
    replacer.FReplaceInfo.FReplaceOperation = TReplaceOperation::reoReplaceLinebreaks;
    // Every line break in the text is replaced by a single LF.
    replacer.FInsertPatternInfo.FText = QStringLiteral("\n");
    for (auto _ : state) {
        pyrax::TReplaceResult result = replacer.Replace(text);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReplaceLineBreaks)->Unit(benchmark::kMillisecond);

} // namespace
