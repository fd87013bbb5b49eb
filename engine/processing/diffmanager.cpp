#include "engine/processing/diffmanager.h"

#include "runtime/system/parallel.h"
#include "runtime/text/lineranges.h"

#include <algorithm>
#include <numeric>

namespace pyrax {

namespace {

// Texts from this many characters on are compared on two threads.
constexpr qsizetype kParallelCompareSize = 1 << 20;

} // namespace

// --- TDiffOccurrences ----------------------------------------------------------

bool TDiffOccurrences::ContainsLine(qsizetype lineNumber) const
{
    const qsizetype index = lineNumber - 1;
    return index >= 0 && index < static_cast<qsizetype>(FDict.size()) && FDict[static_cast<std::size_t>(index)];
}

bool TDiffOccurrences::SurroundsLine(qsizetype lineNumber) const
{
    return FSurroundingDict.contains(static_cast<std::int32_t>(lineNumber - 1));
}

qsizetype TDiffOccurrences::GetNewLineIndex(qsizetype lineIndex) const
{
    if (lineIndex < 0 || lineIndex >= static_cast<qsizetype>(FLineIndices.size()))
        return lineIndex;
    return FLineIndices[static_cast<std::size_t>(lineIndex)];
}

void TDiffOccurrences::AddChanged(const TRangeOfLines& range)
{
    if (range.Stop > static_cast<std::int32_t>(FDict.size()))
        FDict.resize(static_cast<std::size_t>(range.Stop), false);
    for (std::int32_t i = range.Start; i < range.Stop; ++i) {
        if (!FDict[static_cast<std::size_t>(i)])
            ++FChangedCount;
        FDict[static_cast<std::size_t>(i)] = true;
    }
}

void TDiffOccurrences::AddSurrounding(const TRangeOfLines& range)
{
    FSurroundingDict.insert(range.Start - 1);
    FSurroundingDict.insert(range.Stop);
}

void TDiffOccurrences::ShiftMap(qsizetype stop)
{
    const qsizetype end = std::min<qsizetype>(stop, static_cast<qsizetype>(FLineIndices.size()));
    for (qsizetype i = std::max<qsizetype>(FLastLineIndex, 1); i < end; ++i)
        FLineIndices[static_cast<std::size_t>(i)] += FLastLineIndexDiff;
}

// --- TDiffManager --------------------------------------------------------------

TDiffManager::TDiffManager()
{
    Reset();
}

void TDiffManager::Reset()
{
    AssignState(nullptr);
}

std::int32_t TDiffManager::GetCurrentIndex() const
{
    if (FCurrentIndex < 0 || FCurrentIndex >= GetCount())
        return 0;
    return FState->Positions[static_cast<std::size_t>(FCurrentIndex)];
}

void TDiffManager::AssignTexts(const QString& unedited, const QString& edited)
{
    AssignState(std::make_shared<const TDiffState>(Compare(unedited, edited)));
}

void TDiffManager::AssignState(std::shared_ptr<const TDiffState> state)
{
    static const auto kNoChanges = std::make_shared<const TDiffState>();
    FState = state ? std::move(state) : kNoChanges;
    FCurrentIndex = 0;
}

TDiffState TDiffManager::Compare(const QString& unedited, const QString& edited)
{
    TDiffState state;
    if (unedited == edited)
        return state;
    TDiffOccurrences& original = state.Original;
    TDiffOccurrences& changed = state.Edited;

    // Changed and bordering lines from the exact comparison.
    const auto markChanges = [&](const TDifferenceArray& differences) {
        for (const TDifference& d : differences) {
            original.AddSurrounding(d.Left);
            changed.AddSurrounding(d.Right);
            original.AddChanged(d.Left);
            changed.AddChanged(d.Right);
        }
    };
    // Change positions and line maps from a second comparison in which blank
    // lines are told apart by their place in their run, so that the map pairs
    // blank lines in step. Each map is read with the other side's indexes, so
    // it has one entry per line of the other side.
    const auto mapLines = [&](const TStandardTextComparer& differ) {
        changed.FLineIndices.resize(static_cast<std::size_t>(differ.LeftLineCount()));
        std::iota(changed.FLineIndices.begin(), changed.FLineIndices.end(), 0);
        original.FLineIndices.resize(static_cast<std::size_t>(differ.RightLineCount()));
        std::iota(original.FLineIndices.begin(), original.FLineIndices.end(), 0);
        for (const TDifference& d : differ.Differences()) {
            const std::int32_t a = d.Left.Start, b = d.Left.Stop, c = d.Right.Start, e = d.Right.Stop;
            changed.ShiftMap(a);
            original.ShiftMap(c);
            changed.FLastLineIndexDiff += (e - c) - (b - a);
            changed.FLastLineIndex = a;
            original.FLastLineIndexDiff += (b - a) - (e - c);
            original.FLastLineIndex = c;
            state.Positions.push_back(a);
        }
        changed.ShiftMap(static_cast<qsizetype>(changed.FLineIndices.size()));
        original.ShiftMap(static_cast<qsizetype>(original.FLineIndices.size()));
    };

    // Without an empty line before a line with text, numbering changes no
    // line, and the second comparison would find exactly what the first finds.
    if (!HasEmptyLineBeforeText(unedited) && !HasEmptyLineBeforeText(edited)) {
        TStandardTextComparer differ;
        differ.CompareTexts(unedited, edited);
        markChanges(differ.Differences());
        mapLines(differ);
        return state;
    }
    const auto exactComparison = [&] {
        TStandardTextComparer differ;
        differ.CompareTexts(unedited, edited);
        markChanges(differ.Differences());
    };
    const auto mapComparison = [&] {
        TStandardTextComparer differ;
        differ.SetNumberBlankRuns(true);
        differ.CompareTexts(unedited, edited);
        mapLines(differ);
    };
    // The two comparisons are independent and touch different members of the
    // sides; on large texts they run side by side.
    if (unedited.size() + edited.size() < kParallelCompareSize) {
        exactComparison();
        mapComparison();
    } else {
        TParallelOptions options;
        options.Threads = 2;
        ParallelFor(
            2, [&](qsizetype part) { part == 0 ? exactComparison() : mapComparison(); }, options);
    }
    return state;
}

TMarkerLines MarkerLinesOf(const TDiffOccurrences& side, int lineCount)
{
    TMarkerLines lines;
    const std::size_t count = static_cast<std::size_t>(std::max(lineCount, 0));
    const std::size_t changedEnd = std::min(count, side.FDict.size());
    for (std::size_t i = 0; i < changedEnd; ++i)
        if (side.FDict[i])
            lines.Changed.push_back(static_cast<int>(i));
    for (const std::int32_t index : side.FSurroundingDict)
        if (index >= 0 && static_cast<std::size_t>(index) < count && !side.ContainsLine(index + 1))
            lines.Bordering.push_back(index);
    std::sort(lines.Bordering.begin(), lines.Bordering.end());
    return lines;
}

} // namespace pyrax
