#pragma once
// The search window's rules that need no widget: where a hit stands in a
// file's position bar, the counts under the result trees, the trees' scale,
// the first line the preview shows, and the bytes of a saved list of found
// files.

#include "engine/sources/searchtext.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace pyrax {

// Where a block starting on `lineNumber` (counted from 1) stands in a bar
// covering a file of `lineCount` lines: (lineNumber - 1) / lineCount, from 0
// up to, never reaching, 1, so a hit on the last line stays inside the bar's
// frame. A file without lines (or a line outside the file) is clamped: 0 for
// no lines and for lines before the first, just below 1 after the last.
double HitBarFraction(int lineNumber, int lineCount);
// The pixel column of that place in a bar `width` pixels wide: 0 to width - 1
// (0 for a bar without width).
int HitBarOffset(int lineNumber, int lineCount, int width);

// The counts shown under the result trees.
struct TSearchCounts {
    int MatchedFiles = 0;        // files with at least one block
    int CheckedMatchedFiles = 0; // of them checked
    int UnmatchedFiles = 0;      // files without a block
    int CheckedUnmatchedFiles = 0;
    int CheckedMatchedLines = 0; // the matched lines of the checked files with blocks

    bool operator==(const TSearchCounts&) const = default;
};
// Of the first `ready` files (all when negative): while a pass runs only
// its leading files are final.
TSearchCounts CountSearchResults(const std::vector<TSearchFileInfo>& files, qsizetype ready = -1);

// The result trees' sizes are design pixels of a 96 DPI screen:
// `length` x pixelsPerInch / 96, rounded.
int ScaleForSearchTree(double pixelsPerInch, int length);
// The same for this screen (the pinned DPI in tests).
int ScaleForSearchTree(int length);

// The 0-based first visible line that puts `lineNumber` (from 1) five lines
// below the top, never above the first line.
int PreviewTopLine(int lineNumber);

// A list of found files as saved: each path followed by a line feed, in
// UTF-8 without byte-order mark.
QByteArray FoundFilesListBytes(const QStringList& paths);
// The same text for the clipboard.
QString FoundFilesListText(const QStringList& paths);

} // namespace pyrax
