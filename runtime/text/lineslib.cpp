/*
 * Resolves line addresses (single positions, spans, work areas and filter matches) into indexes of
 * the visible lines of a TLines, and uses them to move, swap and re-indent lines. Each visible
 * line can carry hidden lines in per-filter layers, and a head line holds those hidden before the
 * first visible line. Move and Swap follow one order: record the trailing break with
 * TTrailingLbInfo, gather the affected lines' hidden lines into a carrier, reorder the visible
 * list, hand the hidden lines back to the lines now at their old place in the text, then restore
 * the trailing break. Indenting builds indent strings with AdjustIndent, where a sentinel means
 * the line is left unchanged.
 */
#include "runtime/text/lineslib.h"

#include "runtime/text/stringutils.h"

#include <algorithm>
#include <limits>

namespace pyrax {

namespace {

// Narrows a 64-bit index to int32 by saturating at the int32 limits instead of wrapping, so a
// value out of reach stays out of range and the later range checks reject it.
std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Builds a range from two ends given in either order, e.g. (5, 2) gives 2..5. The ends are only
// clamped to int32, not to the line count, so callers still check or clip the result against the
// lines.
TRange AscendingRange(std::int64_t start, std::int64_t stop)
{
    if (stop < start)
        std::swap(start, stop);
    return TRange{ ClampToInt32(start), ClampToInt32(stop) };
}

// Index of the last visible line, or -1 when there is none, which the range helpers treat as no
// lines at all.
std::int32_t LastIndex(const TLines& lines)
{
    return ClampToInt32(lines.GetCount() - 1);
}

// The line in the hidden tree of `root` that a line hidden by the filter of
// layer `layer` must follow to come behind everything that tree holds: the
// textually last line that this filter does not hide. Newer layers of a line
// lie behind its older ones in the text, so the walk takes the last line of
// the newest non-empty layer above `layer`, as long as there is one.
TLine& OwnerForLayer(TLine& root, std::size_t layer)
{
    TLine* current = &root;
    for (;;) {
        TFilteredLinesList& layers = current->FilteredLines();
        TLine* next = nullptr;
        // Only layers newer than `layer` (indexes layer+1 and up) are looked at, newest first.
        // When all of them are empty, `current` itself is the owner.
        for (std::size_t j = layers.size(); j > layer + 1; --j) {
            if (!layers[j - 1].empty()) {
                next = layers[j - 1].back().get();
                break;
            }
        }
        if (next == nullptr)
            return *current;
        current = next;
    }
}

// The line that ends `line`'s part of the text: the last line of its newest
// non-empty layer, followed down as long as that line hides lines itself.
TLine* DeepestLastLine(TLine* line)
{
    for (;;) {
        TLine* next = nullptr;
        const TFilteredLinesList& layers = line->FilteredLines();
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
            if (!layer->empty()) {
                next = layer->back().get();
                break;
            }
        }
        if (next == nullptr)
            return line;
        line = next;
    }
}

// The last line of the whole text, hidden or not; null without any line.
TLine* TextualLastLine(TLines& lines)
{
    // With visible lines, the text ends somewhere inside the tree of the last visible line.
    if (lines.GetCount() > 0)
        return DeepestLastLine(lines.GetLine(lines.GetCount() - 1));
    // Without visible lines only the head line can hold hidden lines. If its tree is empty, the
    // walk returns the head itself, which is no text line, so the result is null.
    TLine* last = DeepestLastLine(&lines.HeadLine());
    return last == &lines.HeadLine() ? nullptr : last;
}

// Maps each move operation to the kind of range it addresses. The area operation, and any value
// not listed, falls through to lrkArea.
TLineRangeKind MoveKind(TLineMoveOperation operation)
{
    switch (operation) {
    case TLineMoveOperation::lmoMoveLine:
        return TLineRangeKind::lrkLine;
    case TLineMoveOperation::lmoMoveLineRangeNumbers:
        return TLineRangeKind::lrkLineNumbers;
    case TLineMoveOperation::lmoMoveLineRangeArea:
        break;
    }
    return TLineRangeKind::lrkArea;
}

// Same mapping as MoveKind, for swap operations.
TLineRangeKind SwapKind(TLineSwapOperation operation)
{
    switch (operation) {
    case TLineSwapOperation::lswSwapLineNumber:
        return TLineRangeKind::lrkLine;
    case TLineSwapOperation::lswSwapLineRangeNumbers:
        return TLineRangeKind::lrkLineNumbers;
    case TLineSwapOperation::lswSwapLineRangeText:
        break;
    }
    return TLineRangeKind::lrkArea;
}

// Same mapping as MoveKind, for swap-with operations.
TLineRangeKind SwapWithKind(TLineSwapWithOperation operation)
{
    switch (operation) {
    case TLineSwapWithOperation::lswwSwapWithLineNumber:
        return TLineRangeKind::lrkLine;
    case TLineSwapWithOperation::lswwSwapWithLineRangeNumbers:
        return TLineRangeKind::lrkLineNumbers;
    case TLineSwapWithOperation::lswwSwapWithLineRangeText:
        break;
    }
    return TLineRangeKind::lrkArea;
}

// Collects the hidden followers of the lines first..last (list indexes) into
// one carrier line, in text order.
TLinePtr GatherHiddenLines(TLines& lines, qsizetype first, qsizetype last)
{
    const qsizetype layerCount = lines.FilterCount();
    // The carrier has no text, no break and one layer per active filter, so each gathered line
    // keeps the layer it came from.
    auto carrier = NewWorkerLine(QString(), TLineBreak::lbrNone, layerCount);
    for (qsizetype i = first; i <= last; ++i)
        HandOverHiddenLines(*lines.GetLine(i), *carrier, layerCount);
    return carrier;
}

// Expects `upperTerm` already upper-cased with UpCaseUnits. An empty term never matches, so an
// empty search text finds no line.
bool ContainsIgnoringCase(QStringView text, const QString& upperTerm)
{
    return !upperTerm.isEmpty() && UpCaseUnits(text).contains(upperTerm);
}

} // namespace

// --- Addresses ----------------------------------------------------------------

TRange TLinePosInfo::GetRange(std::int32_t lastIndex) const
{
    if (lastIndex < 0 || FPos < 1)
        return NoLineRange;
    const std::int64_t index =
        FPosType == TOccurrenceType::octIndexFromEnd ? std::int64_t{ lastIndex } - FPos + 1 : std::int64_t{ FPos } - 1;
    if (index < 0 || index > lastIndex)
        return NoLineRange;
    return TRange{ static_cast<std::int32_t>(index), static_cast<std::int32_t>(index) };
}

// repUntil takes the first FPos lines and repFrom the last FPos lines. repBetween begins at the
// start position and ends either at a position counted from the end or, when counted from the
// start, after FEndInfo.FPos lines including the start line. The result is not clipped: a span
// running past the text fails IsValidRange, while RangeToLineIndexes clips it.
TRange TLinePositionsInfo::GetRange(std::int32_t lastIndex) const
{
    if (lastIndex < 0 || FStartInfo.FPos < 1)
        return NoLineRange;
    const std::int64_t last = lastIndex;
    switch (FRelativePos) {
    case TRelativePosition::repUntil:
        // e.g. FPos 3 gives the range 0..2.
        return AscendingRange(0, std::int64_t{ FStartInfo.FPos } - 1);
    case TRelativePosition::repFrom:
        return AscendingRange(last - FStartInfo.FPos + 1, last);
    case TRelativePosition::repBetween: {
        if (FEndInfo.FPos < 1)
            return NoLineRange;
        const std::int64_t start = FStartInfo.FPosType == TOccurrenceType::octIndexFromEnd
                                       ? last - FStartInfo.FPos + 1
                                       : std::int64_t{ FStartInfo.FPos } - 1;
        const std::int64_t stop = FEndInfo.FPosType == TOccurrenceType::octIndexFromEnd ? last - FEndInfo.FPos + 1
                                                                                        : start + FEndInfo.FPos - 1;
        return AscendingRange(start, stop);
    }
    default:
        break;
    }
    return NoLineRange;
}

// True only when the range is ascending and lies wholly inside the visible lines. An empty text
// rejects every range.
bool IsValidRange(const TLines& lines, TRange range)
{
    const qsizetype count = lines.GetCount();
    return range.Start >= 0 && range.Start <= range.Stop && range.Stop < count;
}

// Unlike IsValidRange this is forgiving: the ends are sorted and the range is clipped to 0..last,
// so 8..-3 over five lines gives 0..4. No overlap, or no lines at all, gives an empty array.
TIntArray RangeToLineIndexes(const TLines& lines, TRange range)
{
    TIntArray result;
    const std::int32_t low = std::max(std::min(range.Start, range.Stop), 0);
    const std::int32_t high = std::min(std::max(range.Start, range.Stop), LastIndex(lines));
    if (low <= high)
        result.FillRange(low, high);
    return result;
}

// With no visible lines, every kind gives NoLineRange before any address is resolved.
TRange TLineRangeInfo::GetRange(TLineRangeKind kind, const TLines& lines) const
{
    const std::int32_t last = LastIndex(lines);
    if (last < 0)
        return NoLineRange;
    switch (kind) {
    case TLineRangeKind::lrkAllLines:
        return TRange{ 0, last };
    case TLineRangeKind::lrkLine:
        return FPosInfo.GetRange(last);
    case TLineRangeKind::lrkLineNumbers:
        return FPositionInfo.GetRange(last);
    case TLineRangeKind::lrkArea:
        break;
    }
    // lrkArea, and any kind not listed, is resolved from the area description via FindArea.
    return FindArea(FAreaInfo, lines, 0);
}

// Only area addresses can yield several ranges, one per repetition found by FindWorkAreaRanges.
// Every other kind yields exactly one range, which may be NoLineRange.
std::vector<TRange> TLineRangeInfo::GetRanges(TLineRangeKind kind, const TLines& lines) const
{
    if (kind == TLineRangeKind::lrkArea)
        return FindWorkAreaRanges(FAreaInfo, lines, FAreaInfo.GetRepetitions());
    return { GetRange(kind, lines) };
}

TIntArray TLineRangeInfo::GetAreaLineIndexes(const TLines& lines) const
{
    TIntArray result;
    // Repeated areas are each clipped and appended in the order found, without sorting or removing
    // duplicates. A single area is taken only when it is wholly valid, so an area partly outside
    // the text gives nothing here.
    if (FAreaInfo.FRepetition != TWorkAreaRepetition::warNone) {
        for (const TRange& area : GetRanges(TLineRangeKind::lrkArea, lines)) {
            const TIntArray indexes = RangeToLineIndexes(lines, area);
            result.AddArray(indexes.FItems);
        }
    } else {
        const TRange area = GetRange(TLineRangeKind::lrkArea, lines);
        if (IsValidRange(lines, area))
            result.FillRange(area.Start, area.Stop);
    }
    return result;
}

// With octAll, returns the indexes of all passing lines in ascending order. Otherwise it returns
// only the FOcrIndex-th match, counted from the top or the bottom. For matches at 1, 4 and 7,
// FOcrIndex 2 gives 4 from either end. An FOcrIndex below 1, an empty filter or another occurrence
// type gives an empty array.
TIntArray TRangeAndFilterInfo::GetFilteredLines(const TLines& lines) const
{
    TIntArray result;
    if (FLineFilter.IsEmpty())
        return result;
    const qsizetype count = lines.GetCount();
    auto passes = [&](qsizetype i) { return FLineFilter.IsValidLine(lines.GetLine(i)->Text()); };
    switch (FOcrInfo.FOcrType) {
    case TOccurrenceType::octAll:
        for (qsizetype i = 0; i < count; ++i) {
            if (passes(i))
                result.Add(static_cast<std::int32_t>(i));
        }
        break;
    case TOccurrenceType::octIndexFromStart: {
        std::int32_t seen = 0;
        for (qsizetype i = 0; i < count && FOcrInfo.FOcrIndex >= 1; ++i) {
            if (passes(i) && ++seen == FOcrInfo.FOcrIndex) {
                result.Add(static_cast<std::int32_t>(i));
                break;
            }
        }
        break;
    }
    case TOccurrenceType::octIndexFromEnd: {
        std::int32_t seen = 0;
        for (qsizetype i = count - 1; i >= 0 && FOcrInfo.FOcrIndex >= 1; --i) {
            if (passes(i) && ++seen == FOcrInfo.FOcrIndex) {
                result.Add(static_cast<std::int32_t>(i));
                break;
            }
        }
        break;
    }
    }
    return result;
}

// --- Final break --------------------------------------------------------------

void TTrailingLbInfo::InitializeLines(TLines& lines)
{
    // Records the break of the textual last line, hidden or not. If that line has no break, it
    // lends it one, so the line can be moved without being glued to whatever follows it
    // afterwards. FinalizeLines must run after the reorder to take the break away again. An empty
    // text counts as ending with a break, so nothing is restored for it.
    FLb = TLineBreak::lbrNone;
    FEndsWithLb = true;
    TLine* last = TextualLastLine(lines);
    if (last == nullptr)
        return;
    FLb = last->LineBreak();
    FEndsWithLb = FLb != TLineBreak::lbrNone;
    if (FEndsWithLb)
        return;
    const qsizetype count = lines.GetCount();
    TLineBreak borrowed = TLineBreak::lbrAuto;
    // If the last line is hidden, it borrows from the last visible line. If it is the last visible
    // line, it borrows from the visible line before it. With neither, lbrAuto stays.
    if (count > 0 && last != lines.GetLine(count - 1))
        borrowed = lines.GetLine(count - 1)->LineBreak();
    else if (count > 1)
        borrowed = lines.GetLine(count - 2)->LineBreak();
    // A line cut at a NUL has no break to lend; a moved last line must not glue.
    if (borrowed == TLineBreak::lbrNone)
        borrowed = TLineBreak::lbrAuto;
    last->SetLineBreak(borrowed);
}

// Only the line that is textually last now loses its break. The line that was lent a break keeps
// it if it is no longer last.
void TTrailingLbInfo::FinalizeLines(TLines& lines) const
{
    if (FEndsWithLb)
        return;
    if (TLine* last = TextualLastLine(lines))
        last->SetLineBreak(TLineBreak::lbrNone);
}

// --- Hidden lines -------------------------------------------------------------

bool HasHiddenLines(const TLine& line)
{
    // True when any layer holds a line; a line without layers has none.
    for (const TLineList& layer : line.FilteredLines()) {
        if (!layer.empty())
            return true;
    }
    return false;
}

// A negative layer count gives a line without layers.
TLinePtr NewWorkerLine(const QString& text, TLineBreak lineBreak, qsizetype layerCount)
{
    auto line = MakeLine(text, lineBreak);
    line->FilteredLines().resize(static_cast<std::size_t>(std::max<qsizetype>(layerCount, 0)));
    return line;
}

// Hangs the hidden lines of `source` behind everything hidden in `receiver`'s tree, keeping each
// line's layer so it stays tied to the filter that hid it. Handing a line to itself, or a line
// with nothing hidden, does nothing.
void HandOverHiddenLines(TLine& source, TLine& receiver, qsizetype layerCount)
{
    if (&source == &receiver || !HasHiddenLines(source))
        return;
    TFilteredLinesList& from = source.FilteredLines();
    // A receiver created without layers gets one per active filter, so that
    // removing each filter finds the lines that filter hid.
    const std::size_t levels =
        std::max<std::size_t>({ receiver.FilteredLines().size(),
                                static_cast<std::size_t>(std::max<qsizetype>(layerCount, 0)), std::size_t{ 1 } });
    // levels is the largest of 1, the receiver's current layer count and layerCount. For example,
    // 2 active filters and a receiver with no layers give 2 layers.
    receiver.FilteredLines().resize(levels);
    for (std::size_t k = 0; k < from.size(); ++k) {
        if (from[k].empty())
            continue;
        // Layers beyond the receiver's (which no active filter can have) go to its newest.
        const std::size_t layer = std::min(k, levels - 1);
        // Each layer looks up its own owner, because lines hidden by an older filter must still
        // come after the lines that newer filters hide in the receiver's tree.
        TLine& owner = OwnerForLayer(receiver, layer);
        if (owner.FilteredLines().size() <= layer)
            owner.FilteredLines().resize(layer + 1);
        AddFromLineList(owner.FilteredLines()[layer], from[k]);
    }
}

// --- Move ---------------------------------------------------------------------

TLines& TLineMover::Move(TLines& lines) const
{
    // Moves a block of visible lines to a new place while hidden lines keep their place in the
    // text. An invalid block or target leaves the lines unchanged.
    const qsizetype count = lines.GetCount();
    if (count == 0)
        return lines;
    const TRange block = FMoveInfo.GetRange(MoveKind(FMoveInfo.FMoveOperation), lines);
    if (!IsValidRange(lines, block))
        return lines;
    const std::int64_t start = block.Start;
    const std::int64_t stop = block.Stop;
    const std::int64_t size = stop - start + 1;

    const std::int64_t invalid = -1;
    std::int64_t target = invalid;
    switch (FMoveToInfo.FMoveToOperation) {
    case TLineMoveToOperation::lmtoMoveToLineNumber:
        if (FMoveToInfo.FPosInfo.FPos >= 1)
            target = FMoveToInfo.FPosInfo.FPosType == TOccurrenceType::octIndexFromEnd
                         ? count - FMoveToInfo.FPosInfo.FPos
                         : std::int64_t{ FMoveToInfo.FPosInfo.FPos } - 1;
        break;
    case TLineMoveToOperation::lmtoMoveToUp:
        target = start - FMoveToInfo.FShiftValue;
        break;
    case TLineMoveToOperation::lmtoMoveToDown:
        target = start + FMoveToInfo.FShiftValue;
        break;
    case TLineMoveToOperation::lmtoMoveToBeforeLineByFilter:
    case TLineMoveToOperation::lmtoMoveToAfterLineByFilter: {
        const TIntArray found = FMoveToInfo.GetFilteredLines(lines);
        if (found.IsEmpty())
            break;
        const std::int64_t f = found.Get(0);
        // A line of the block itself is no place to move the block to.
        if (f >= start && f <= stop)
            break;
        if (FMoveToInfo.FMoveToOperation == TLineMoveToOperation::lmtoMoveToBeforeLineByFilter)
            target = f > start ? f - size : f;
        else
            target = f > start ? f - (stop - start) : f + 1;
        break;
    }
    }
    if (target < 0 || target > count - 1)
        return lines;
    // Where the block begins once it stands at the target.
    const std::int64_t place = std::min<std::int64_t>(target, count - size);
    if (place == start)
        return lines;

    TTrailingLbInfo trailing;
    // The trailing break is recorded and the hidden lines gathered before the reorder, while the
    // indexes still point at the old lines.
    trailing.InitializeLines(lines);
    const qsizetype layerCount = lines.FilterCount();
    TLinePtr hidden = GatherHiddenLines(lines, start, stop);

    TLineList& list = lines.List();
    const auto first = list.begin();
    // Only the span between the old and new place is rotated, which shifts the lines in between by
    // the block's size in the other direction.
    if (place < start)
        std::rotate(first + place, first + start, first + stop + 1);
    else
        std::rotate(first + start, first + stop + 1, first + place + size);

    // The block's hidden followers stay where they were in the text: behind the
    // line that stood before the block, which moved down by the block's size
    // when the block went up.
    TLine* receiver = &lines.HeadLine();
    if (start > 0)
        receiver = lines.GetLine(place < start ? stop : start - 1);
    HandOverHiddenLines(*hidden, *receiver, layerCount);
    // The lines hidden before the first line stay before it, so they follow a
    // block moved to the top.
    if (place == 0)
        HandOverHiddenLines(lines.HeadLine(), *lines.GetLine(size - 1), layerCount);

    // Must run after all hand-overs so that it finds the new textual last line.
    trailing.FinalizeLines(lines);
    return lines;
}

// --- Swap ---------------------------------------------------------------------

TLines& TLineSwapper::Swap(TLines& lines) const
{
    // Exchanges two non-overlapping visible blocks of any size, keeping the lines between them in
    // order. Invalid or overlapping blocks leave the lines unchanged.
    if (lines.GetCount() == 0)
        return lines;
    TRange a = FSwapInfo.GetRange(SwapKind(FSwapInfo.FSwapOperation), lines);
    TRange b = FSwapWithInfo.GetRange(SwapWithKind(FSwapWithInfo.FSwapWithOperation), lines);
    if (!IsValidRange(lines, a) || !IsValidRange(lines, b) || a.Overlaps(b))
        return lines;
    // From here on `a` is the earlier block, which the index arithmetic below relies on.
    if (b.Start < a.Start)
        std::swap(a, b);

    TTrailingLbInfo trailing;
    trailing.InitializeLines(lines);
    const qsizetype layerCount = lines.FilterCount();
    TLinePtr hiddenOfA = GatherHiddenLines(lines, a.Start, a.Stop);
    TLinePtr hiddenOfB = GatherHiddenLines(lines, b.Start, b.Stop);

    // A, gap, B becomes B, gap, A by reversing each part and then the whole.
    TLineList& list = lines.List();
    const auto first = list.begin();
    // e.g. A = 0..1, gap 2, B = 3..5: the parts become 1 0 | 2 | 5 4 3, and reversing the whole
    // gives 3 4 5 | 2 | 0 1.
    std::reverse(first + a.Start, first + a.Stop + 1);
    std::reverse(first + a.Stop + 1, first + b.Start);
    std::reverse(first + b.Start, first + b.Stop + 1);
    std::reverse(first + a.Start, first + b.Stop + 1);

    // Hidden lines keep their place in the text: what followed A now follows
    // the B lines that stand there, and the other way round.
    HandOverHiddenLines(*hiddenOfA, *lines.GetLine(a.Start + b.Count() - 1), layerCount);
    HandOverHiddenLines(*hiddenOfB, *lines.GetLine(b.Stop), layerCount);

    trailing.FinalizeLines(lines);
    return lines;
}

// --- Indent -------------------------------------------------------------------

QStringView GetIndentOfStr(QStringView text)
{
    // Counts leading units up to 0x20, so tabs and other control characters count as indent along
    // with spaces.
    qsizetype i = 0;
    while (i < text.size() && text[i].unicode() <= 0x20)
        ++i;
    return text.first(i);
}

// The text after its indent, which may be empty.
QStringView RemoveIndent(QStringView text)
{
    return text.sliced(GetIndentOfStr(text).size());
}

// Returns only a new indent, not the line. amtExactly gives FValue copies of the chosen
// whitespace, and amtPlus appends that many to the old indent. amtMinus removes up to that many of
// that character from the old indent, earliest first, and keeps all other characters: tab, space,
// space, tab minus one space gives tab, space, tab. A negative FValue counts as 0.
QString AdjustIndent(const TIndentPartInfo& info, QStringView text)
{
    // The sentinel passes through unchanged, so callers can still recognise it as meaning no
    // indent.
    if (text == QStringView(IndentSentinel))
        return QString::fromUtf16(IndentSentinel);
    const QChar whitespace = WhiteSpaceToStr(info.FWhitespace).at(0);
    const qsizetype value = std::max<std::int32_t>(info.FValue, 0);
    const QStringView indent = GetIndentOfStr(text);
    switch (info.FAmount) {
    case TAmountType::amtExactly:
        return QString(value, whitespace);
    case TAmountType::amtPlus:
        return indent.toString() + QString(value, whitespace);
    case TAmountType::amtMinus:
        break;
    }
    QString result;
    result.reserve(indent.size());
    qsizetype toRemove = value;
    for (QChar c : indent) {
        if (c == whitespace && toRemove > 0)
            --toRemove;
        else
            result += c;
    }
    return result;
}

// Returns the indent for line `index`, or the sentinel when there is no reference line, which
// callers take as leave the line as it is. LikeLineX ignores `index` and reads the one-based
// FIntValue. LikeLineRel reads the line FIntValue lines above or below. LikeLineWithTxt reads the
// nearest other line that contains FTextValue, ignoring case.
QString TLineIndentChangeInfo::GetIndent(const TLines& lines, qsizetype index) const
{
    const QString sentinel = QString::fromUtf16(IndentSentinel);
    const qsizetype count = lines.GetCount();
    auto indentOf = [&](std::int64_t reference) {
        if (reference < 0 || reference >= count)
            return sentinel;
        return AdjustIndent(FPartInfo, lines.GetLine(reference)->Text());
    };
    switch (FOperation) {
    case TLineIndentOperation::lioIndentBySpecification:
        return indentOf(index);
    case TLineIndentOperation::lioIndentLikeLineX:
        return indentOf(std::int64_t{ FIntValue } - 1);
    case TLineIndentOperation::lioIndentLikeLineRel:
        return indentOf(FRelPos == TRelativePosition::repAbove ? index - std::int64_t{ FIntValue }
                                                               : index + std::int64_t{ FIntValue });
    case TLineIndentOperation::lioIndentLikeLineWithTxt: {
        const QString term = UpCaseUnits(FTextValue);
        if (FRelPos == TRelativePosition::repAbove) {
            for (qsizetype i = index - 1; i >= 0; --i) {
                if (ContainsIgnoringCase(lines.GetLine(i)->Text(), term))
                    return indentOf(i);
            }
        } else if (FRelPos == TRelativePosition::repBeyond) {
            for (qsizetype i = index + 1; i < count; ++i) {
                if (ContainsIgnoringCase(lines.GetLine(i)->Text(), term))
                    return indentOf(i);
            }
        }
        return sentinel;
    }
    }
    return sentinel;
}

// Re-indents the lines chosen by the area info using GetIndent's rules, keeping the text after
// each old indent.
TLines& TLineIndenter::Indent(TLines& lines) const
{
    const qsizetype count = lines.GetCount();
    if (count == 0)
        return lines;
    const TLineIndentAreaInfo& area = FIndentAreaInfo;
    TIntArray targets;
    switch (area.FIndentArea) {
    case TLineIndentArea::liaIndentAllLines:
        targets.FillRange(0, LastIndex(lines));
        break;
    case TLineIndentArea::liaIndentLineNumber:
        targets = RangeToLineIndexes(lines, area.GetRange(TLineRangeKind::lrkLine, lines));
        break;
    case TLineIndentArea::liaIndentLineRangeNumbers:
        targets = RangeToLineIndexes(lines, area.GetRange(TLineRangeKind::lrkLineNumbers, lines));
        break;
    case TLineIndentArea::liaIndentLineRangeText:
        targets = area.GetAreaLineIndexes(lines);
        break;
    case TLineIndentArea::liaIndentFilteredLines:
        targets = area.GetFilteredLines(lines);
        break;
    }
    std::vector<std::int32_t>& indexes = targets.FItems;
    // Drops indexes outside the visible lines, whichever area kind produced them.
    std::erase_if(indexes, [count](std::int32_t i) { return i < 0 || i >= count; });
    if (indexes.empty())
        return lines;

    const TLineIndentChangeInfo& change = FIndentChangeInfo;
    const QStringView sentinel(IndentSentinel);
    // Replaces only the leading indent; a sentinel leaves the line untouched.
    auto apply = [&](std::int32_t index, const QString& indent) {
        if (indent == sentinel)
            return;
        TLine* line = lines.GetLine(index);
        line->SetText(indent + RemoveIndent(line->Text()).toString());
    };

    switch (change.FOperation) {
    case TLineIndentOperation::lioIndentBySpecification:
        for (std::int32_t index : indexes)
            apply(index, change.GetIndent(lines, index));
        return lines;
    case TLineIndentOperation::lioIndentLikeLineX: {
        // Computed once, before any line changes, so every target gets the reference line's
        // original indent, even if the reference is itself a target.
        const QString indent = change.GetIndent(lines, 0);
        for (std::int32_t index : indexes)
            apply(index, indent);
        return lines;
    }
    case TLineIndentOperation::lioIndentLikeLineRel:
    case TLineIndentOperation::lioIndentLikeLineWithTxt:
        break;
    }
    const bool above = change.FRelPos == TRelativePosition::repAbove;
    // Relative operations need repAbove or repBeyond; any other position changes nothing.
    if (!above && change.FRelPos != TRelativePosition::repBeyond)
        return lines;
    // Descending for lines above and ascending for lines below, so a reference
    // line is always read before it changes itself.
    if (above)
        std::reverse(indexes.begin(), indexes.end());

    if (change.FOperation == TLineIndentOperation::lioIndentLikeLineRel) {
        for (std::int32_t index : indexes)
            apply(index, change.GetIndent(lines, index));
        return lines;
    }

    // The lines holding the text, found once on the text before any change
    // (every reference is read before it changes, so this is the same).
    const QString term = UpCaseUnits(change.FTextValue);
    std::vector<std::int32_t> holders;
    // An empty search term finds no holders, so no line changes, as in GetIndent.
    if (!term.isEmpty()) {
        for (qsizetype i = 0; i < count; ++i) {
            if (ContainsIgnoringCase(lines.GetLine(i)->Text(), term))
                holders.push_back(static_cast<std::int32_t>(i));
        }
    }
    std::vector<QString> referenceIndents(holders.size());
    for (std::size_t h = 0; h < holders.size(); ++h)
        referenceIndents[h] = AdjustIndent(change.FPartInfo, lines.GetLine(holders[h])->Text());
    for (std::int32_t index : indexes) {
        std::ptrdiff_t h = -1;
        if (above) {
            // The holder just before the first holder at or after `index` is the nearest one
            // strictly above: holders 2, 5, 9 with index 5 give 2. With none, h stays -1 and the
            // line is left as it is.
            const auto it = std::lower_bound(holders.begin(), holders.end(), index);
            h = (it - holders.begin()) - 1;
        } else {
            // The first holder strictly after `index` is the nearest one below: holders 2, 5, 9
            // with index 5 give 9.
            const auto it = std::upper_bound(holders.begin(), holders.end(), index);
            if (it != holders.end())
                h = it - holders.begin();
        }
        if (h >= 0)
            apply(index, referenceIndents[static_cast<std::size_t>(h)]);
    }
    return lines;
}

} // namespace pyrax
