// Expanding variable references in a 40 MB text, and in each line of it.

#include "engine/operations/variables.h"

#include <benchmark/benchmark.h>

namespace {

using namespace pyrax;

// About 40 MB: lines with braces, some of them references by number or name.
const QString& LargeText()
{
    static const QString text = [] {
        const QString line = QStringLiteral("{Variable3} key = {value} {Name} {Variable20} {}\r\n");
        QString t;
        t.reserve(20 * 1000 * 1000);
        while (t.size() < 20 * 1000 * 1000)
            t += line;
        return t;
    }();
    return text;
}

TVariables& Filled()
{
    static TVariables vars = [] {
        TVariables v;
        for (int i = 0; i < VariableCount; ++i) {
            v.SetVariableContent(i, QStringLiteral("content %1").arg(i));
            v.SetVariableName(i, QStringLiteral("Name%1").arg(i));
        }
        v.SetVariableName(7, QStringLiteral("Name"));
        return v;
    }();
    return vars;
}

void BM_ExpandTextWholeText(benchmark::State& state)
{
    const QString& text = LargeText();
    TVariables& vars = Filled();
    for (auto _ : state)
        benchmark::DoNotOptimize(vars.ExpandText(text, 0, TEditingType::editText));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_ExpandTextWholeText)->Unit(benchmark::kMillisecond);

void BM_ExpandLinesWholeText(benchmark::State& state)
{
    const QString& text = LargeText();
    TVariables& vars = Filled();
    for (auto _ : state)
        benchmark::DoNotOptimize(vars.ExpandLines(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_ExpandLinesWholeText)->Unit(benchmark::kMillisecond);

// A short search text expanded once per line, as the text of lines does.
void BM_ExpandTextPerLine(benchmark::State& state)
{
    TVariables& vars = Filled();
    const QString term = QStringLiteral("prefix {Variable1}/{name7}");
    for (auto _ : state) {
        for (qsizetype line = 0; line < 100000; ++line)
            benchmark::DoNotOptimize(vars.ExpandText(term, line, TEditingType::editTextOfLines));
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ExpandTextPerLine)->Unit(benchmark::kMillisecond);

} // namespace
