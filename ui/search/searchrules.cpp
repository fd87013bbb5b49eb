/*
 * Pure helpers for the search window. A 1-based line becomes a fraction of the hit bar, and that
 * fraction becomes a pixel column. The counts walk only the leading, final files of a pass. Sizes
 * scale from 96 DPI design pixels, and the found-files list is built as text and then encoded as
 * UTF-8.
 */
#include "ui/search/searchrules.h"

#include "kit/base/dpi.h"

#include <algorithm>
#include <cmath>

namespace pyrax {

double HitBarFraction(int lineNumber, int lineCount)
{
    // Guards the division below: a file without lines, or a line at or before the first, gives 0.
    if (lineCount <= 0 || lineNumber <= 1)
        return 0.0;
    const int line = std::min(lineNumber, lineCount);
    return static_cast<double>(line - 1) / static_cast<double>(lineCount);
}

int HitBarOffset(int lineNumber, int lineCount, int width)
{
    if (width <= 0)
        return 0;
    const int offset = static_cast<int>(std::floor(HitBarFraction(lineNumber, lineCount) * width));
    return std::clamp(offset, 0, width - 1);
}

TSearchCounts CountSearchResults(const std::vector<TSearchFileInfo>& files, qsizetype ready)
{
    TSearchCounts counts;
    // A negative ready means all files, and a ready beyond the size is cut to it, so 99 of six
    // files counts all six.
    const size_t end = ready < 0 ? files.size() : std::min(files.size(), static_cast<size_t>(ready));
    for (size_t i = 0; i < end; ++i) {
        const TSearchFileInfo& file = files[i];
        if (file.MatchedBlocks.empty()) {
            ++counts.UnmatchedFiles;
            counts.CheckedUnmatchedFiles += file.Checked ? 1 : 0;
            continue;
        }
        ++counts.MatchedFiles;
        // Lines are summed only for checked files with blocks: blocks of 1 and 2 lines in a
        // checked file add 3.
        if (!file.Checked)
            continue;
        ++counts.CheckedMatchedFiles;
        for (const TMatchedBlock& block : file.MatchedBlocks)
            counts.CheckedMatchedLines += static_cast<int>(block.Lines.size());
    }
    return counts;
}

int ScaleForSearchTree(double pixelsPerInch, int length)
{
    // Rounds to the nearest pixel: 750 at 120 DPI is 937.5, which becomes 938.
    return static_cast<int>(std::lround(length * pixelsPerInch / 96.0));
}

int ScaleForSearchTree(int length)
{
    return ScaleForSearchTree(ScreenPixelsPerInch(), length);
}

int PreviewTopLine(int lineNumber)
{
    return std::max(0, lineNumber - 1 - 5);
}

QByteArray FoundFilesListBytes(const QStringList& paths)
{
    return FoundFilesListText(paths).toUtf8();
}

QString FoundFilesListText(const QStringList& paths)
{
    QString text;
    for (const QString& path : paths) {
        text += path;
        // Every path, the last included, ends in a line feed, so an empty list yields empty text.
        text += u'\n';
    }
    return text;
}

} // namespace pyrax
