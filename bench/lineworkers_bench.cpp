// The line workers over a million lines: removing repeated lines, removing,
// inserting behind and replacing every second line (picked by a filter
// condition), moving and swapping single lines with half the text hidden by a
// line filter, and indenting every line like the nearest line with a text.
// Only the worker is timed, not building or freeing the text.
#include "runtime/text/lineworkers.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

using namespace pyrax;

// Run reports items per second on this count, whatever number of lines a worker leaves in the
// text.
constexpr int kLineCount = 1000000;

// A million lines "line N" and "odd N" taking turns, 100000 distinct texts.
const QString& Text()
{
    static const QString text = [] {
        QString t;
        t.reserve(kLineCount * 14);
        for (int i = 0; i < kLineCount; ++i) {
            // Even lines read "line N" and odd ones "odd N" with N = i % 100000; as 100000 is
            // even, each N keeps one prefix, so each of the 100,000 texts appears ten times, e.g.
            // "odd 3" at i = 3, 100003, 200003 and so on.
            t += (i % 2 == 0 ? u"line " : u"odd ");
            t += QString::number(i % 100000);
            t += u"\r\n";
        }
        return t;
    }();
    return text;
}

// Adds one contains-"odd" condition with no flags; on this text the lines containing "odd" are the
// 500,000 odd-numbered ones.
void ContainsOdd(TFilterItemList& filter)
{
    TFilterItem* item = filter.Add();
    item->SetCompareType(TCompareType::cmpContainsStr);
    item->SetFlags(TReplaceFlags{});
    item->SetValue(u"odd"_s);
}

template <typename Work>
void Run(benchmark::State& state, bool hideOddLines, Work work)
{
    qsizetype count = 0;
    for (auto _ : state) {
        // The text is built again each round because every worker changes it; building it and
        // adding the filter stay outside the manually timed span.
        TLines lines(Text());
        if (hideOddLines)
            lines.AddFilter([](const QString& t) { return !t.startsWith(u"odd"); });
        const auto start = std::chrono::steady_clock::now();
        work(lines);
        const auto stop = std::chrono::steady_clock::now();
        // With UseManualTime at registration, this span alone is the reported time for the round.
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        // The line count left by the last round is what the lines counter reports.
        count = lines.GetCount();
    }
    state.counters["lines"] = static_cast<double>(count);
    state.SetItemsProcessed(state.iterations() * kLineCount);
}

void BM_DeleteRepeatedLines(benchmark::State& state)
{
    TLineDeleter deleter;
    // Each text occurs ten times, so the million lines hold 900,000 repeats of 100,000 distinct
    // texts.
    deleter.FDeleteInfo.FDeleteOperation = TLineDeleteOperation::ldoDeleteDuplicateLines;
    Run(state, false, [&](TLines& lines) { deleter.Delete(lines); });
}

void BM_DeleteEverySecondLine(benchmark::State& state)
{
    TLineDeleter deleter;
    deleter.FDeleteInfo.FDeleteOperation = TLineDeleteOperation::ldoDeleteLinesByFilter;
    ContainsOdd(deleter.FDeleteInfo.FLineFilter);
    Run(state, false, [&](TLines& lines) { deleter.Delete(lines); });
}

void BM_InsertBehindEverySecondLine(benchmark::State& state)
{
    TLineInserter inserter;
    inserter.FInsertInfo.FInsertOperation = TLineInsertOperation::linInsertAfterFilteredLines;
    inserter.FInsertInfo.FRelPos = TRelativePosition::repAfter;
    ContainsOdd(inserter.FInsertInfo.FLineFilter);
    inserter.FInsertPatternInfo.FNewLineText = u"new"_s;
    Run(state, false, [&](TLines& lines) { inserter.Insert(lines); });
}

void BM_ReplaceEverySecondLine(benchmark::State& state)
{
    TLineReplacer replacer;
    replacer.FReplaceInfo.FReplaceOperation = TLineReplaceOperation::lroReplaceLinesByFilter;
    ContainsOdd(replacer.FReplaceInfo.FLineFilter);
    replacer.FReplaceWithInfo.FNewLineText = u"a\r\nb"_s;
    Run(state, false, [&](TLines& lines) { replacer.Replace(lines); });
}

void BM_MoveFirstLineToTheEndUnderFilter(benchmark::State& state)
{
    TLineMover mover;
    mover.FMoveToInfo.FPosInfo = TLinePosInfo{ TOccurrenceType::octIndexFromEnd, 1 };
    Run(state, true, [&](TLines& lines) { mover.Move(lines); });
}

void BM_SwapFirstAndLastLineUnderFilter(benchmark::State& state)
{
    TLineSwapper swapper;
    swapper.FSwapWithInfo.FPosInfo = TLinePosInfo{ TOccurrenceType::octIndexFromEnd, 1 };
    Run(state, true, [&](TLines& lines) { swapper.Swap(lines); });
}

void BM_IndentLikeNearestLineWithText(benchmark::State& state)
{
    TLineIndenter indenter;
    indenter.FIndentChangeInfo.FOperation = TLineIndentOperation::lioIndentLikeLineWithTxt;
    indenter.FIndentChangeInfo.FRelPos = TRelativePosition::repAbove;
    // The text holds this value only in lower case, as "odd 99999", at ten places.
    indenter.FIndentChangeInfo.FTextValue = u"ODD 99999"_s;
    Run(state, false, [&](TLines& lines) { indenter.Indent(lines); });
}

// Every worker benchmark uses manual time so that only the span measured in Run counts.
BENCHMARK(BM_DeleteRepeatedLines)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteEverySecondLine)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertBehindEverySecondLine)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceEverySecondLine)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveFirstLineToTheEndUnderFilter)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapFirstAndLastLineUnderFilter)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndentLikeNearestLineWithText)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
