#pragma once
// The diff state of the preview: compares the unedited and the edited text of
// one item and keeps what the preview shows and navigates: the changed lines
// of each side and the lines that border a change (marked in the editors'
// margins), the change positions that "next/previous change" walks, and a
// line map between the sides that keeps the two editors scrolled in step.
//
// The processor uses one only to learn whether an item changed; the preview
// window keeps its own for the item it shows. The comparison itself
// (TDiffManager::Compare) is a plain function: the preview thread runs it for
// the displayed item, and the window adopts the result. A TDiffManager is not
// thread-safe: one owner.

#include "runtime/text/diff.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace pyrax {

class TLines;
struct TMarkerLines;
class TDiffOccurrences;

TMarkerLines MarkerLinesOf(const TDiffOccurrences& side, int lineCount);

// One side of a comparison.
class TDiffOccurrences {
public:
    // Whether line `lineNumber` (counted from 1) of this side changed.
    bool ContainsLine(qsizetype lineNumber) const;
    // Whether line `lineNumber` (counted from 1) of this side borders a change
    // (line number 0 or one past the last line can border one too).
    bool SurroundsLine(qsizetype lineNumber) const;
    // The number of changed lines of this side.
    qsizetype GetCount() const { return FChangedCount; }
    // The line of this side that corresponds to line `lineIndex` (0-based) of
    // the other side; the index itself when it is negative or beyond the map.
    qsizetype GetNewLineIndex(qsizetype lineIndex) const;

private:
    friend class TDiffManager;
    friend TMarkerLines MarkerLinesOf(const TDiffOccurrences& side, int lineCount);

    void AddChanged(const TRangeOfLines& range);
    void AddSurrounding(const TRangeOfLines& range);
    // Adds FLastLineIndexDiff to the map entries from FLastLineIndex up to
    // (not including) `stop`, index 0 excepted.
    void ShiftMap(qsizetype stop);

    std::vector<bool> FDict; // changed line indexes of this side
    qsizetype FChangedCount = 0;
    std::unordered_set<std::int32_t> FSurroundingDict;
    std::vector<std::int32_t> FLineIndices; // other side's line -> this side's line
    std::int32_t FLastLineIndexDiff = 0;
    std::int32_t FLastLineIndex = 0;
};

// The lines of one side that get a marker: changed lines and lines next to a
// change (0-based, ascending; a changed line is never also a neighbour).
struct TMarkerLines {
    std::vector<int> Changed;
    std::vector<int> Bordering;
    bool operator==(const TMarkerLines&) const = default;
};

// The markers of the first `lineCount` lines of a side.
TMarkerLines MarkerLinesOf(const TDiffOccurrences& side, int lineCount);

// The outcome of comparing two texts: both sides and the change positions.
struct TDiffState {
    TDiffOccurrences Original;
    TDiffOccurrences Edited;
    std::vector<std::int32_t> Positions;
};

class TDiffManager {
public:
    // Sync scrolling and jumping to the first change on; no changes.
    TDiffManager();

    // Resets both sides, clears the comparer and the change positions, and
    // sets the current position to 0.
    void Reset();
    // Compares the texts and fills both sides, the change positions and the maps.
    void AssignTexts(const QString& unedited, const QString& edited);
    // Takes over a finished comparison (what Compare gave; null for none):
    // the same as AssignTexts of its texts. The current position becomes 0.
    void AssignState(std::shared_ptr<const TDiffState> state);
    // The comparison shown now (never null).
    const std::shared_ptr<const TDiffState>& State() const { return FState; }
    // The comparison AssignTexts makes, on any thread: changed and bordering
    // lines, change positions and line maps of `unedited` against `edited`.
    static TDiffState Compare(const QString& unedited, const QString& edited);
    // Whether either side has a changed line.
    bool HasChanges() const { return FState->Original.GetCount() > 0 || FState->Edited.GetCount() > 0; }
    // The number of change positions.
    qsizetype GetCount() const { return static_cast<qsizetype>(FState->Positions.size()); }
    // The change position (first changed unedited line index) at the current
    // position, or 0 when the current position lies outside the list.
    std::int32_t GetCurrentIndex() const;
    // Moves the current position (an index into the change positions).
    void SetCurrentIndex(qsizetype index) { FCurrentIndex = index; }
    // The current position.
    qsizetype CurrentPosition() const { return FCurrentIndex; }
    // The change positions, in text order.
    const std::vector<std::int32_t>& Positions() const { return FState->Positions; }

    // The unedited side; its map is read with edited line indexes.
    const TDiffOccurrences& Original() const { return FState->Original; }
    // The edited side; its map is read with unedited line indexes.
    const TDiffOccurrences& Edited() const { return FState->Edited; }

    bool SyncScroll() const { return FSyncScroll; }
    void SetSyncScroll(bool value) { FSyncScroll = value; }
    bool ShowFirstDiff() const { return FShowFirstDiff; }
    void SetShowFirstDiff(bool value) { FShowFirstDiff = value; }

private:
    std::shared_ptr<const TDiffState> FState;
    qsizetype FCurrentIndex = 0;
    bool FSyncScroll = true;
    bool FShowFirstDiff = true;
};

} // namespace pyrax
