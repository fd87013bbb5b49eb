// Multi-replace and CSV replace actions over a 40 MB text, built from their
// settings data as a loaded profile holds them: 10 and 1,000 term pairs (or
// CSV rows), on the whole text and on the text of each line. Building the
// operation (decoding the pairs) is part of each run; the CSV file is read in
// the first run and then comes from the cache, as in a run over many files.
// Bytes processed count one byte per character.
#include "engine/operations/sertypes.h"
#include "engine/operations/variables.h"
#include "engine/operations/xtoperations.h"
#include "runtime/text/lines.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "bench/benchtext.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace pyrax;

using pyrax::bench::kTextSize;

using pyrax::bench::Vocabulary;

const QString& Text()
{
    return pyrax::bench::WordText();
}

// The first `count` words, each to be replaced by itself in angle brackets.
TStringListData MultiReplaceData(qsizetype count, TOperationPartType part)
{
    TStringListData data;
    data.FOpPartType = part;
    for (const QString& w : Vocabulary().mid(0, count))
        data.FList << TStringListData::PairToStr(w, QLatin1Char('<') + w + QLatin1Char('>'));
    return data;
}

// A CSV file of `count` rows "n;word;<word>" in a folder that lives as long as the program.
QString CsvFile(qsizetype count)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pairs%1.csv").arg(count));
    if (!QFile::exists(path)) {
        QByteArray bytes;
        const QStringList words = Vocabulary().mid(0, count);
        for (qsizetype i = 0; i < words.size(); ++i)
            bytes += QByteArray::number(i) + ';' + words[i].toUtf8() + ";<" + words[i].toUtf8() + ">\r\n";
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    return path;
}

TCsvData CsvData(qsizetype count, TOperationPartType part)
{
    TCsvData data;
    data.FOpPartType = part;
    data.FFileName = CsvFile(count);
    data.FValuePairs << TCsvData::ValuesToStr(2, 3);
    return data;
}

void RunWholeText(benchmark::State& state, TOperationType op, const TSerData& settings)
{
    const QString& text = Text();
    TVariables variables;
    qsizetype size = 0;
    for (auto _ : state) {
        const auto operation = CreateTextOperation({ op, &settings, nullptr }, TLineBreak::lbr1310, variables);
        size = operation->EditText(text).size();
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["growth"] = static_cast<double>(size) / static_cast<double>(text.size());
}

void RunLines(benchmark::State& state, TOperationType op, const TSerData& settings)
{
    const QString& text = Text();
    TVariables variables;
    for (auto _ : state) {
        state.PauseTiming();
        TLines lines(text);
        state.ResumeTiming();
        const auto operation = CreateTextOperation({ op, &settings, nullptr }, TLineBreak::lbr1310, variables);
        operation->EditTextOfLines(lines, {});
        benchmark::DoNotOptimize(lines.GetCount());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_MultiReplaceText(benchmark::State& state)
{
    const TStringListData data = MultiReplaceData(state.range(0), TOperationPartType::optMultiReplace);
    RunWholeText(state, TOperationType::otTextMultiReplace, data);
}
BENCHMARK(BM_MultiReplaceText)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MultiReplaceLines(benchmark::State& state)
{
    const TStringListData data = MultiReplaceData(state.range(0), TOperationPartType::optLineTextMultiReplace);
    RunLines(state, TOperationType::otLineTextMultiReplace, data);
}
BENCHMARK(BM_MultiReplaceLines)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CsvReplaceText(benchmark::State& state)
{
    const TCsvData data = CsvData(state.range(0), TOperationPartType::optCsv);
    RunWholeText(state, TOperationType::otTextCsvReplace, data);
}
BENCHMARK(BM_CsvReplaceText)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CsvReplaceLines(benchmark::State& state)
{
    const TCsvData data = CsvData(state.range(0), TOperationPartType::optLineTextCsv);
    RunLines(state, TOperationType::otLineTextCsvReplace, data);
}
BENCHMARK(BM_CsvReplaceLines)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Replacing each term at most once per line needs a pass per line that holds
// a hit: the automaton over the terms is then built for each such line. Here
// nearly every line holds one.
void BM_MultiReplaceLinesFirstOfAll(benchmark::State& state)
{
    TStringListData data = MultiReplaceData(state.range(0), TOperationPartType::optLineTextMultiReplace);
    data.FReplaceFlags = { TReplaceFlag::rfReplaceFirstOfAll, TReplaceFlag::rfIgnoreCase };
    RunLines(state, TOperationType::otLineTextMultiReplace, data);
}
BENCHMARK(BM_MultiReplaceLinesFirstOfAll)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with 1,000 terms of which only a few lines hold one: a single pass
// finds those lines.
void BM_MultiReplaceLinesFirstOfAllRare(benchmark::State& state)
{
    TStringListData data;
    data.FOpPartType = TOperationPartType::optLineTextMultiReplace;
    const QStringList words = Vocabulary().mid(0, state.range(0));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString term = i == 0 ? words[0] + QLatin1Char(' ') + words[1] : words[i] + QLatin1Char('#');
        data.FList << TStringListData::PairToStr(term, QStringLiteral("<>"));
    }
    data.FReplaceFlags = { TReplaceFlag::rfReplaceFirstOfAll, TReplaceFlag::rfIgnoreCase };
    RunLines(state, TOperationType::otLineTextMultiReplace, data);
}
BENCHMARK(BM_MultiReplaceLinesFirstOfAllRare)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
