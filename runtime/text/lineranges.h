#pragma once
// A text cut into lines without copying it: each line is a range of the text
// (start and length in UTF-16 units) with the kind of break that ends it. The
// cut is exactly TLines' cut (CR LF, CR and LF end a line with their kind, NUL
// ends a line with lbrNone and is dropped, a non-empty rest is a last line
// with lbrNone), so a line index means the same line in both. Large texts are
// cut on all cores. Used where lines are only read (the line comparer).

#include "runtime/text/stringutils.h"

#include <QtCore/QStringView>

#include <cstdint>
#include <memory>

namespace pyrax {

// One line: text units [Start, Start + Length) of the text, then its break.
struct TLineRange {
    qsizetype Start;
    std::int32_t Length;
    TLineBreak Break;
};

class TLineRanges {
public:
    // No lines.
    TLineRanges() = default;
    // Cuts `text` into lines (see the top). The text must outlive Text() use;
    // the ranges themselves hold no pointer into it beyond Text().
    explicit TLineRanges(QStringView text);
    TLineRanges(TLineRanges&&) noexcept = default;
    TLineRanges& operator=(TLineRanges&&) noexcept = default;

    // The number of lines.
    qsizetype Count() const { return FCount; }
    // Line `index` (0 <= index < Count()).
    const TLineRange& operator[](qsizetype index) const { return FRanges[static_cast<std::size_t>(index)]; }
    // The text of line `index` without its break (0 <= index < Count()).
    QStringView LineText(qsizetype index) const
    {
        const TLineRange& r = (*this)[index];
        return FText.sliced(r.Start, r.Length);
    }
    // The text that was cut.
    QStringView Text() const { return FText; }

private:
    QStringView FText;
    std::unique_ptr<TLineRange[]> FRanges;
    qsizetype FCount = 0;
};

// Whether some empty line of `text`, cut as above, has a line with text
// somewhere behind it: only then does numbering the runs of empty lines
// (TCustomTextComparer::NumberBlankRuns) change how any line takes part in a
// comparison. Walks the lines once, copying nothing.
bool HasEmptyLineBeforeText(QStringView text);

} // namespace pyrax
