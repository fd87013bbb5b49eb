#pragma once
// A text held as a list of lines, each with its own line break, so that it can
// be cut, edited line by line and joined again without touching the breaks that
// were not edited.
//
// Line filters hide lines in nested layers. While a filter is active only the
// lines that pass it are visible; every index counts visible lines only (zero
// based). A hidden line sits in the newest layer of the visible line it
// followed (or of the head line, when no visible line came before it), and
// removing the filter puts it back there.
//
// Memory: the lines cut from one text share that text's buffer (copy on
// write), so cutting allocates no characters per line; a line that is changed
// gets its own buffer. An unchanged line keeps the whole text's buffer alive.
// The line objects of one cut live side by side in one block (one allocation
// per cut, not one per line); the block is freed when the last of its lines
// is destroyed, wherever and on whichever thread that happens, so one
// surviving line keeps its whole block alive too. Single new lines (MakeLine)
// come from the heap. Large blocks and line lists lie on huge pages.
//
// Ownership: every line has exactly one owner, held by a TLinePtr: the
// visible list of its TLines, or the one layer it is hidden in. Destroying a
// TLines therefore frees its hidden lines too, also with filters still applied.
// TLineArray holds plain references that own nothing.

#include "runtime/text/stringutils.h"
#include "runtime/text/types.h"

#include <QtCore/QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pyrax {

class TLine;

// Frees a line however it was made (alone or in the block of a cut).
struct TLineDelete {
    void operator()(TLine* line) const noexcept;
};
// The one owner of a line.
using TLinePtr = std::unique_ptr<TLine, TLineDelete>;

// Memory for line lists: from the heap, and huge-page aligned and advised
// when large (a million lines), so that filling it costs few page faults.
// Throws std::bad_alloc when out of memory.
void* AllocateLineMemory(std::size_t bytes);
// Frees what AllocateLineMemory(bytes) returned, given the same `bytes`.
void FreeLineMemory(void* memory, std::size_t bytes) noexcept;

template <typename T>
struct TLineMemoryAllocator {
    using value_type = T;
    TLineMemoryAllocator() noexcept = default;
    template <typename U>
    TLineMemoryAllocator(const TLineMemoryAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t count) { return static_cast<T*>(AllocateLineMemory(count * sizeof(T))); }
    void deallocate(T* items, std::size_t count) noexcept { FreeLineMemory(items, count * sizeof(T)); }
    template <typename U>
    bool operator==(const TLineMemoryAllocator<U>&) const noexcept
    {
        return true;
    }
};

// An ordered list of lines that owns them.
using TLineList = std::vector<TLinePtr, TLineMemoryAllocator<TLinePtr>>;
// Plain references to lines owned elsewhere.
using TLineArray = std::vector<TLine*>;
// The filter layers of a line, oldest first; each layer owns its hidden lines.
using TFilteredLinesList = std::vector<TLineList>;

// The concatenation of every line's ToString().
QString LineListToString(const TLineList& list);
// Replaces `target` by a deep copy of `source` (text, break and layers).
void AssignLineList(TLineList& target, const TLineList& source);
// Moves every line of `source` to the end of `target`; `source` is left empty.
void AddFromLineList(TLineList& target, TLineList& source);

// Replaces `target` by a deep copy of the layers of `source`.
void AssignFilteredLines(TFilteredLinesList& target, const TFilteredLinesList& source);
// Gives `target` as many empty layers as `source` has (its hidden lines are freed).
void AssignEmptyFilteredLines(TFilteredLinesList& target, const TFilteredLinesList& source);
// Moves every line of every layer of `source` into the newest layer of `target`
// (which first gets one layer when it has none); the layers of `source` stay, empty.
void AddFromFilteredLines(TFilteredLinesList& target, TFilteredLinesList& source);

// A new line of its own (from the heap) with no layers.
TLinePtr MakeLine(QString text, TLineBreak lineBreak);

class TLine {
public:
    TLine() = default;
    // A line with no layers.
    TLine(QString text, TLineBreak lineBreak);
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;
    // Moving takes text, break and layers; where the line's memory came from
    // stays with each object.
    TLine(TLine&& other) noexcept;
    TLine& operator=(TLine&& other) noexcept;

    const QString& Text() const { return FText; }
    QString& Text() { return FText; }
    void SetText(const QString& text) { FText = text; }
    TLineBreak LineBreak() const { return FLineBreak; }
    void SetLineBreak(TLineBreak lineBreak) { FLineBreak = lineBreak; }
    // The layers of lines hidden behind this line, newest last.
    TFilteredLinesList& FilteredLines() { return FFilteredLines; }
    const TFilteredLinesList& FilteredLines() const { return FFilteredLines; }

    // Empties the text, sets lbrAuto and frees every layer.
    void Clear();
    // The text followed by the characters of its break.
    QString ToString() const;
    // The text followed by a marker of its break kind ("§§lbr1310§§" for
    // lbr1310 and lbrAuto, "§§lbr13§§", "§§lbr10§§", nothing for lbrNone).
    QString GetTextIncludingLbType() const;
    // The number of lines hidden behind this line over all layers, recursively.
    qsizetype GetFilteredLinesCount() const;
    // When this line has a layer, moves every hidden line of `source` into its
    // newest layer (the layers of `source` stay, empty); otherwise does nothing.
    void AddFilteredLines(TLine& source);
    // Copies text and break and makes a deep copy of the layers.
    void Assign(const TLine& source);
    // Gives this line as many empty layers as `source` has.
    void AssignFilteredListOnly(const TLine& source);
    // A new line with this line's text and break and no layers.
    TLinePtr SimpleCopy() const;
    // A new line that is a deep copy of this one.
    TLinePtr Clone() const;

private:
    friend class TLines;
    friend struct TLineDelete;
    friend class TLineBlocks;
    // The place of a line in the block of its cut; kOwnSlot for a line of its own.
    static constexpr std::uint32_t kOwnSlot = 0xFFFFFFFFu;

    QString FText;
    TFilteredLinesList FFilteredLines;
    TLineBreak FLineBreak = TLineBreak::lbrAuto;
    std::uint32_t FSlot = kOwnSlot;
};

// The lengths of lines (their breaks included), or any list of line numbers.
class TLineNumberList {
public:
    qsizetype Count() const { return static_cast<qsizetype>(FItems.size()); }
    std::int32_t operator[](qsizetype index) const { return FItems[index]; }
    void Add(std::int32_t value) { FItems.push_back(value); }
    void Clear() { FItems.clear(); }
    const std::vector<std::int32_t>& Items() const { return FItems; }

    // Makes this list a copy of `list`.
    void AssignList(const TLineNumberList& list) { FItems = list.FItems; }
    // Makes this list the numbers range.Start..range.Stop (empty when Stop < Start).
    void AssignRange(TRange range);
    // The index of the first entry at which the running sum of the entries
    // exceeds the zero-based `position`; -1 when none does.
    qsizetype GetLineFromPos(qsizetype position) const;

private:
    std::vector<std::int32_t> FItems;
};

class TLines {
public:
    TLines();
    // Cuts `text` into lines: CR LF, CR and LF end a line with their kind, NUL
    // ends a line with lbrNone and is dropped; a non-empty rest is a last line
    // with lbrNone. The lines' texts share one buffer (a copy of `text`, or
    // `text`'s own for a QString) and get their own only when changed.
    explicit TLines(QStringView text);
    explicit TLines(const QString& text);
    TLines(const TLines&) = delete;
    TLines& operator=(const TLines&) = delete;
    TLines(TLines&&) noexcept = default;
    TLines& operator=(TLines&&) noexcept = default;
    ~TLines();

    // The number of visible lines.
    qsizetype GetCount() const { return static_cast<qsizetype>(FList.size()); }
    // The visible line at a zero-based index (which must be valid).
    TLine* GetLine(qsizetype index) const { return FList[index].get(); }
    // The head line: no text, lbrNone; its layers hold the lines hidden before
    // the first visible line.
    TLine& HeadLine() { return FLine; }
    const TLine& HeadLine() const { return FLine; }
    // The visible lines, for workers that rearrange them.
    TLineList& List() { return FList; }
    const TLineList& List() const { return FList; }

    // Frees every line (hidden ones too) and resets the head line to lbrNone.
    void Clear();
    // Appends a line, which this TLines then owns; returns it.
    TLine* AddLine(TLinePtr line);
    // Appends a new line with no layers; returns it.
    TLine* AddLine(const QString& text, TLineBreak lineBreak);
    // Inserts a line before the visible line at `index` (at the end for index >= count).
    TLine* InsertLine(qsizetype index, TLinePtr line);
    // Removes the visible line at a valid `index` and hands it to the caller.
    TLinePtr TakeLine(qsizetype index);

    // Hides the lines whose text `accepts` rejects, as a new layer.
    void AddFilter(const std::function<bool(const QString& lineText)>& accepts);
    // The number of filters now active (the head line's layers).
    qsizetype FilterCount() const { return static_cast<qsizetype>(FLine.FilteredLines().size()); }
    // Puts back the lines of the newest layer; the breaks of the lines that end
    // a run become the first visible line's, and the text ends without a break
    // when it did so before. Does nothing when no filter is active.
    void RemoveFilter();
    // Frees the lines of the newest layer instead of putting them back; every
    // visible line gets the first visible line's break. Does nothing when no
    // filter is active.
    void DeleteFilteredLines();

    // The head line's and every visible line's ToString().
    QString ToString() const;
    // The number of visible lines.
    qsizetype CountLines() const { return GetCount(); }
    // Clears, then copies the head line's text and break and every visible line
    // of `source` (text and break only).
    void SimpleCopyFromList(const TLines& source);
    // When Start and Stop both are visible indexes, removes the lines from the
    // smaller to the larger and hands them to the caller; otherwise nothing.
    TLineList DeleteRange(TRange range);
    // References to the lines Start..Stop; empty unless 0 <= Start <= Stop < count.
    TLineArray GetLineRangeAsArray(TRange range) const;
    // Copies (text and break) of the lines Start..Stop, under the same condition.
    TLineList GetLineRangeCopyAsArray(TRange range) const;
    // The ToString() of the lines Start..Stop; indexes outside the text are skipped.
    QString GetLineRangeAsStr(TRange range) const;
    // The index of the line that holds the one-based character `position` (its
    // break counting with it); the last index beyond the text; -1 without lines.
    qsizetype StrPosToLineNo(qsizetype position) const;

    // --- Routines on a string ----------------------------------------------

    // Every break once (CR LF as one), plus one when the text does not end with
    // CR or LF; 0 for the empty text.
    static qsizetype CountLines(QStringView text);
    // Removes the blank line that `occurrence` names (zero-based index among
    // the blank lines from the start or the end); nothing for octAll, a negative
    // index, an index not below the number of lines, or too few blank lines.
    static QString DeleteBlankLine(QStringView text, TOccurenceInfo occurrence);
    // Keeps at most maxInARow blank lines (the last ones) of each run of blank lines.
    static QString DeleteBlankLines(QStringView text, qsizetype maxInARow);
    // Removes the blank lines at the start (trtBoth, trtBegin) and at the end (trtBoth, trtEnd).
    static QString DeleteSurroundingBlankLines(QStringView text, TTrimType trimType);
    // The text with every line break removed (all lines joined).
    static QString DeleteLineBreaks(QStringView text);
    // The text without the lines of the range (as the member DeleteRange).
    static QString DeleteRange(QStringView text, TRange range);
    // The first maxLineCount lines when the text has more, else the text.
    // Walks only those lines and copies nothing of the rest.
    static QString GetLimitedLineRange(QStringView text, qsizetype maxLineCount);
    // The same; a text that has no more lines comes back as itself (same data).
    static QString GetLimitedLineRange(const QString& text, qsizetype maxLineCount);
    // New lines (text and break) copied from the given lines.
    static TLineList GetLineArrayCopy(const TLineArray& array);
    // The length of each line of the text, its break included.
    static TLineNumberList GetLineNumberList(QStringView text);

private:
    // Appends the lines of `text`, at most `maxLines` of them (-1: all);
    // returns whether the text has more lines than that.
    // The lines share `owner`'s buffer when `text` is all of `owner`.
    bool Cut(const QString& owner, QStringView text, qsizetype maxLines);

    TLine FLine;
    TLineList FList;
};

} // namespace pyrax
