#pragma once
// Workers that edit whole lines of a TLines: how they address lines (a line by
// its number, a range by two numbers, work areas, the lines that pass a line
// filter), how they keep the text's final break, and the move, swap and indent
// workers. The delete, extract, insert and replace workers are in
// lineworkers.h.
//
// Every worker changes the TLines in place and reads only its own settings, so
// several threads may run workers side by side on different texts. While a line
// filter is active the workers see and number only the visible lines; a line
// they move or remove hands its hidden followers on (HandOverHiddenLines) so
// that removing the filter restores every hidden line exactly once.
//
// Addresses never reach outside the text: a range is usable only when both ends
// are visible line indexes, and a list of line indexes skips those outside.

#include "runtime/text/areafilter.h"
#include "runtime/text/linefilter.h"
#include "runtime/text/lineoperationtypes.h"
#include "runtime/text/lines.h"
#include "runtime/text/types.h"
#include "runtime/text/utils.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>
#include <vector>

namespace pyrax {

// A range that addresses no line.
inline constexpr TRange NoLineRange{ -1, -1 };

// One line given by a number that counts from 1, from the start or the end.
struct TLinePosInfo {
    TOccurrenceType FPosType = TOccurrenceType::octIndexFromStart;
    std::int32_t FPos = 1;

    // The one-line range of line FPos for a text whose last index is
    // `lastIndex`; NoLineRange when that line does not exist.
    TRange GetRange(std::int32_t lastIndex) const;
};

// A range given by two line numbers: until, from or between them.
struct TLinePositionsInfo {
    TLinePosInfo FStartInfo;
    TLinePosInfo FEndInfo;
    TRelativePosition FRelativePos = TRelativePosition::repBetween;

    // repUntil: the first FStartInfo.FPos lines; repFrom: the last
    // FStartInfo.FPos lines; repBetween: from FStartInfo to FEndInfo (counted
    // from the start FEndInfo.FPos is a number of lines). Ends are ascending and
    // may lie outside the text; NoLineRange without lines, for a number below 1
    // or another relative position.
    TRange GetRange(std::int32_t lastIndex) const;
};

// How a line worker part addresses its lines.
enum class TLineRangeKind { lrkAllLines, lrkLine, lrkLineNumbers, lrkArea };

// True when both ends of `range` are visible line indexes of `lines`.
bool IsValidRange(const TLines& lines, TRange range);
// The indexes of `range` that are visible line indexes, ascending.
TIntArray RangeToLineIndexes(const TLines& lines, TRange range);

// The addressing settings shared by all line worker parts.
class TLineRangeInfo {
public:
    TLinePositionsInfo FPositionInfo;
    TWorkAreaInfo FAreaInfo{ TEditingType::editLines };
    TLinePosInfo FPosInfo;

    // The range of `kind`: every line, FPosInfo, FPositionInfo or the first work
    // area found from line 0. It may be invalid (see IsValidRange).
    TRange GetRange(TLineRangeKind kind, const TLines& lines) const;
    // Every work area for lrkArea (as many as FAreaInfo repeats), otherwise the
    // one range of GetRange.
    std::vector<TRange> GetRanges(TLineRangeKind kind, const TLines& lines) const;
    // The line indexes of the work areas: of every area when the area repeats,
    // else of the first area when it is valid.
    TIntArray GetAreaLineIndexes(const TLines& lines) const;
};

// Addressing settings with a line filter that picks lines.
class TRangeAndFilterInfo : public TLineRangeInfo {
public:
    TFilterItemList FLineFilter;
    TOccurenceInfo FOcrInfo{ TOccurrenceType::octAll, 1 };

    // The ascending indexes of the lines that pass every condition of
    // FLineFilter: all for octAll, else the FOcrIndex-th (from 1) from the start
    // or the end; none when the filter has no condition.
    TIntArray GetFilteredLines(const TLines& lines) const;
};

// Keeps a text's final break, or its lack of one, across an operation. The
// last line is the last of the whole text: while a filter is active that may
// be a line hidden behind the last visible line, and the visible lines then
// keep their breaks, so that removing the filter joins no two lines.
struct TTrailingLbInfo {
    TLineBreak FLb = TLineBreak::lbrNone;
    bool FEndsWithLb = true;

    // Notes whether the last line has a break; when not, gives it for the time
    // of the operation the break of the line before it (lbrAuto for one line).
    void InitializeLines(TLines& lines);
    // Takes the break from the line that is now last when the text had no
    // final break.
    void FinalizeLines(TLines& lines) const;
};

// Moves the lines hidden behind `source` (every layer) to the end of what is
// hidden behind `receiver`, each line staying hidden by the same filter that
// hid it; `layerCount` is the number of active filters. The layers of
// `source` stay, empty. Nothing is lost or doubled.
void HandOverHiddenLines(TLine& source, TLine& receiver, qsizetype layerCount);
// True when some layer of `line` holds a hidden line.
bool HasHiddenLines(const TLine& line);
// A new line with `text` and `lineBreak` and `layerCount` empty layers.
TLinePtr NewWorkerLine(const QString& text, TLineBreak lineBreak, qsizetype layerCount);

// --- Move ---------------------------------------------------------------------

class TLineMoveInfo : public TLineRangeInfo {
public:
    TLineMoveOperation FMoveOperation = TLineMoveOperation::lmoMoveLine;
};

// Where moved lines go. The inherited FPosInfo is the target line number.
class TLineMoveToInfo : public TRangeAndFilterInfo {
public:
    TLineMoveToOperation FMoveToOperation = TLineMoveToOperation::lmtoMoveToLineNumber;
    std::int32_t FShiftValue = 1;
};

class TLineMover {
public:
    TLineMoveInfo FMoveInfo;
    TLineMoveToInfo FMoveToInfo;

    // Moves the lines of FMoveInfo to the target of FMoveToInfo, when both lie
    // inside the text; hidden lines stay where they are in the text. Returns `lines`.
    TLines& Move(TLines& lines) const;
};

// --- Swap ---------------------------------------------------------------------

class TLineSwapInfo : public TLineRangeInfo {
public:
    TLineSwapOperation FSwapOperation = TLineSwapOperation::lswSwapLineNumber;
};

class TLineSwapWithInfo : public TLineRangeInfo {
public:
    TLineSwapWithOperation FSwapWithOperation = TLineSwapWithOperation::lswwSwapWithLineNumber;
};

class TLineSwapper {
public:
    TLineSwapInfo FSwapInfo;
    TLineSwapWithInfo FSwapWithInfo;

    // Swaps the two line blocks when both are valid and do not overlap; hidden
    // lines stay where they are in the text. Returns `lines`.
    TLines& Swap(TLines& lines) const;
};

// --- Indent -------------------------------------------------------------------

// The text that stands for an indent that was not found; the line keeps its indent.
inline constexpr char16_t IndentSentinel[] = u"INVALID_INDENT";

// The leading characters of `text` up to the first character above U+0020.
QStringView GetIndentOfStr(QStringView text);
// `text` without its indent.
QStringView RemoveIndent(QStringView text);
// The new indent for a line whose text is `text`: the sentinel stays the
// sentinel; amtExactly FValue whitespace characters; amtPlus the text's indent
// and FValue more; amtMinus the text's indent without its first FValue
// whitespace characters (other characters stay).
QString AdjustIndent(const TIndentPartInfo& info, QStringView text);

class TLineIndentAreaInfo : public TRangeAndFilterInfo {
public:
    TLineIndentArea FIndentArea = TLineIndentArea::liaIndentAllLines;
};

class TLineIndentChangeInfo {
public:
    TIndentPartInfo FPartInfo;
    TLineIndentOperation FOperation = TLineIndentOperation::lioIndentBySpecification;
    TRelativePosition FRelPos = TRelativePosition::repAbove;
    std::int32_t FIntValue = 1;
    QString FTextValue;

    // The new indent of line `index` (the sentinel when its reference line
    // does not exist): its own, that of line FIntValue (from 1), of the line
    // FIntValue above or below, or of the nearest line above or below that
    // contains FTextValue ignoring case; adjusted by FPartInfo.
    QString GetIndent(const TLines& lines, qsizetype index) const;
};

class TLineIndenter {
public:
    TLineIndentAreaInfo FIndentAreaInfo;
    TLineIndentChangeInfo FIndentChangeInfo;

    // Gives each addressed line its new indent; every line takes the indent its
    // reference line had before the operation. Returns `lines`.
    TLines& Indent(TLines& lines) const;
};

} // namespace pyrax
