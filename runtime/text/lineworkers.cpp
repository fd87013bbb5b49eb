/*
 * Implements the delete, extract, insert and replace workers declared in lineworkers.h. Each
 * worker first derives, from its info, the visible line indexes or insert positions it acts on. It
 * then rebuilds the TLineList in one pass, moving the kept lines and making new ones with
 * NewWorkerLine. A TTrailingLbInfo is initialized before the rebuild and finalized after it, so
 * the text keeps or lacks its final break as before. A removed line first hands its hidden lines
 * to the nearest kept line before it, or to the head line, so removing the filter later restores
 * them in order.
 */
#include "runtime/text/lineworkers.h"

#include <QtCore/QHash>

#include <algorithm>
#include <unordered_set>

namespace pyrax {

namespace {

struct TStringViewHash {
    // Hashes a view with qHash, so the duplicate search can key on views into the line texts
    // without copying strings.
    std::size_t operator()(QStringView text) const noexcept { return qHash(text); }
};

// Marks the indexes of `indexes` that are visible line indexes.
std::vector<bool> ToMask(const TLines& lines, const TIntArray& indexes)
{
    // Indexes below 0 or at or past the count are dropped, and a duplicated index sets the same
    // entry, so the mask always has one entry per visible line.
    const qsizetype count = lines.GetCount();
    std::vector<bool> mask(static_cast<std::size_t>(count), false);
    for (std::int32_t i : indexes.FItems) {
        if (i >= 0 && i < count)
            mask[static_cast<std::size_t>(i)] = true;
    }
    return mask;
}

TIntArray FromMask(const std::vector<bool>& mask)
{
    TIntArray result;
    // Scans upward, so the indexes come out ascending and without duplicates.
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i])
            result.Add(static_cast<std::int32_t>(i));
    }
    return result;
}

bool IsBlank(const TLines& lines, qsizetype index)
{
    // Only an empty text counts as blank; a line of spaces is not blank.
    return lines.GetLine(index)->Text().isEmpty();
}

// In each run of lines that `inRun` accepts, marks the lines behind the first
// `keep` of the run.
template <typename Predicate>
std::vector<bool> MarkRunExcess(const TLines& lines, std::int32_t keep, Predicate inRun)
{
    const qsizetype count = lines.GetCount();
    std::vector<bool> mask(static_cast<std::size_t>(count), false);
    // A negative keep counts as 0, so then every line of a run is marked. With keep 1 and lines
    // blank, blank, blank, x, blank, the runs count 1, 2, 3, 0, 1, which marks indexes 1 and 2.
    const qsizetype kept = std::max<std::int32_t>(keep, 0);
    qsizetype run = 0;
    for (qsizetype i = 0; i < count; ++i) {
        run = inRun(i) ? run + 1 : 0;
        if (run > kept)
            mask[static_cast<std::size_t>(i)] = true;
    }
    return mask;
}

// Removes the marked lines in one pass. A removed line's hidden followers go
// to the nearest kept line before it, or to the head line.
void RemoveMarkedLines(TLines& lines, const std::vector<bool>& remove)
{
    // `remove` must hold one entry per line of the list, as ToMask and MarkRunExcess build it.
    const qsizetype layerCount = lines.FilterCount();
    TLineList& list = lines.List();
    TLineList kept;
    kept.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!remove[i]) {
            kept.push_back(std::move(list[i]));
            continue;
        }
        // The receiver is the last line kept so far, so hidden lines move back to the line they
        // would follow once the removed line is gone. Several removed lines in a row all feed the
        // same receiver, in order.
        TLine& receiver = kept.empty() ? lines.HeadLine() : *kept.back();
        HandOverHiddenLines(*list[i], receiver, layerCount);
        // The slot is emptied only after its hidden lines have been handed over.
        list[i].reset();
    }
    list = std::move(kept);
}

// The text and break of one line to put into the text.
struct TLineProto {
    QString Text;
    TLineBreak LineBreak = TLineBreak::lbrNone;
    // True for copies of text lines, which keep their own break; the other lines take the
    // neighbour's break and ignore LineBreak.
    bool OwnBreak = false;
};

// The break a new line takes at `position` of the text before any change:
// that of the line before it; at the start that of the second line, or of the
// only line (lbrAuto for a text without lines).
TLineBreak NeighbourBreak(const std::vector<TLineBreak>& breaks, qsizetype position)
{
    TLineBreak result = TLineBreak::lbrAuto;
    if (position > 0)
        result = breaks[static_cast<std::size_t>(position - 1)];
    else if (breaks.size() > 1)
        result = breaks[1];
    else if (breaks.size() == 1)
        result = breaks[0];
    // A line cut at a NUL has no break to lend; new lines must not glue.
    return result == TLineBreak::lbrNone ? TLineBreak::lbrAuto : result;
}

std::vector<TLineBreak> LineBreaks(const TLines& lines)
{
    // Taken after InitializeLines, so a last line without a break reads as the break it borrowed.
    std::vector<TLineBreak> breaks;
    breaks.reserve(static_cast<std::size_t>(lines.GetCount()));
    for (const auto& line : lines.List())
        breaks.push_back(line->LineBreak());
    return breaks;
}

void AppendProtos(std::vector<TLineProto>& protos, const TLines& source)
{
    for (const auto& line : source.List())
        protos.push_back({ line->Text(), TLineBreak::lbrNone, false });
}

// The lines to put in: copies of `range` of the text (own breaks), the lines
// of `newLineText` or those of `variable` (breaks of their neighbour). False
// when the copied range is not valid.
bool CollectProtos(const TLines& lines, const TRangeAndFilterInfo& info, TLineRangeKind kind, bool copyRange,
                   bool fromVariable, const QString& newLineText, const TLines& variable,
                   std::vector<TLineProto>& protos)
{
    // Copies are taken before any line of the list moves, and their breaks are read after
    // InitializeLines. A copied last line therefore carries a real break into its new place.
    if (copyRange) {
        const TRange range = info.GetRange(kind, lines);
        if (!IsValidRange(lines, range))
            return false;
        for (std::int32_t i = range.Start; i <= range.Stop; ++i) {
            const TLine* line = lines.GetLine(i);
            protos.push_back({ line->Text(), line->LineBreak(), true });
        }
        return true;
    }
    // Only the texts of the variable's lines or of the new text's lines are used; their own breaks
    // are discarded.
    if (fromVariable)
        AppendProtos(protos, variable);
    else
        AppendProtos(protos, TLines(newLineText));
    return true;
}

void AppendNewLines(TLineList& target, const std::vector<TLineProto>& protos, TLineBreak neighbourBreak,
                    qsizetype layerCount)
{
    // Each new line gets one empty layer per active filter, so it can take hidden lines like the
    // lines around it.
    for (const TLineProto& proto : protos)
        target.push_back(NewWorkerLine(proto.Text, proto.OwnBreak ? proto.LineBreak : neighbourBreak, layerCount));
}

} // namespace

// --- Delete -------------------------------------------------------------------

TIntArray TLineDeleteInfo::GetLinesToDelete(const TLines& lines) const
{
    // Every case returns visible line indexes; Delete builds its mask from them.
    const qsizetype count = lines.GetCount();
    TIntArray result;
    switch (FDeleteOperation) {
    case TLineDeleteOperation::ldoDeleteLineNumber:
        return RangeToLineIndexes(lines, GetRange(TLineRangeKind::lrkLine, lines));
    case TLineDeleteOperation::ldoDeleteLineRangeNumbers:
        return RangeToLineIndexes(lines, GetRange(TLineRangeKind::lrkLineNumbers, lines));
    case TLineDeleteOperation::ldoDeleteLineRangeText:
        return GetAreaLineIndexes(lines);
    case TLineDeleteOperation::ldoDeleteLinesByFilter:
        return GetFilteredLines(lines);
    case TLineDeleteOperation::ldoDeleteBlanksLineNumber: {
        const std::int32_t index = FOcrInfo.FOcrIndex;
        // Here FOcrIndex counts from 0, and octAll deletes nothing. The index is first checked
        // against the line count, then against the number of blank lines.
        if (FOcrInfo.FOcrType == TOccurrenceType::octAll || index < 0 || index >= count)
            return result;
        std::vector<std::int32_t> blanks;
        for (qsizetype i = 0; i < count; ++i) {
            if (IsBlank(lines, i))
                blanks.push_back(static_cast<std::int32_t>(i));
        }
        const auto blankCount = static_cast<std::int32_t>(blanks.size());
        // With blanks at 1, 4 and 6, index 1 from the start picks 4 and index 0 from the end picks
        // 6.
        if (index < blankCount)
            result.Add(FOcrInfo.FOcrType == TOccurrenceType::octIndexFromEnd
                           ? blanks[static_cast<std::size_t>(blankCount - 1 - index)]
                           : blanks[static_cast<std::size_t>(index)]);
        return result;
    }
    case TLineDeleteOperation::ldoDeleteBlanksAllLines:
        for (qsizetype i = 0; i < count; ++i) {
            if (IsBlank(lines, i))
                result.Add(static_cast<std::int32_t>(i));
        }
        return result;
    case TLineDeleteOperation::ldoDeleteBlanksMoreThanXLines:
        return FromMask(MarkRunExcess(lines, FMaxRepetitions, [&](qsizetype i) { return IsBlank(lines, i); }));
    case TLineDeleteOperation::ldoDeleteBlanksSurroundingLines: {
        std::vector<bool> mask(static_cast<std::size_t>(count), false);
        // Each trim stops at the first non-blank line. On an all-blank text both loops mark every
        // line, and marking a line twice is harmless.
        if (FTrimType == TTrimType::trtBoth || FTrimType == TTrimType::trtBegin) {
            for (qsizetype i = 0; i < count && IsBlank(lines, i); ++i)
                mask[static_cast<std::size_t>(i)] = true;
        }
        if (FTrimType == TTrimType::trtBoth || FTrimType == TTrimType::trtEnd) {
            for (qsizetype i = count - 1; i >= 0 && IsBlank(lines, i); --i)
                mask[static_cast<std::size_t>(i)] = true;
        }
        return FromMask(mask);
    }
    case TLineDeleteOperation::ldoDeleteDuplicateLines: {
        // One hash lookup per line; views stay valid as nothing changes meanwhile.
        std::unordered_set<QStringView, TStringViewHash> seen;
        seen.reserve(static_cast<std::size_t>(count));
        for (qsizetype i = 0; i < count; ++i) {
            // The first line with a given text is kept and each later equal line is marked;
            // comparison is exact, case included.
            if (!seen.insert(QStringView(lines.GetLine(i)->Text())).second)
                result.Add(static_cast<std::int32_t>(i));
        }
        return result;
    }
    case TLineDeleteOperation::ldoDeleteConsecutiveLinesWithSameText:
        // Only runs of lines equal to FText are cut to FMaxRepetitions; other repeated lines stay.
        return FromMask(
            MarkRunExcess(lines, FMaxRepetitions, [&](qsizetype i) { return lines.GetLine(i)->Text() == FText; }));
    case TLineDeleteOperation::ldoDeleteAllLines:
        // The guard keeps an empty text from filling the range 0 to -1.
        if (count > 0)
            result.FillRange(0, static_cast<std::int32_t>(count - 1));
        return result;
    }
    return result;
}

TLines& TLineDeleter::Delete(TLines& lines) const
{
    if (lines.GetCount() == 0)
        return lines;
    const std::vector<bool> remove = ToMask(lines, FDeleteInfo.GetLinesToDelete(lines));
    // When nothing is marked, the worker returns before the break handling, so the text is left
    // exactly as it was.
    if (std::find(remove.begin(), remove.end(), true) == remove.end())
        return lines;
    TTrailingLbInfo trailing;
    // Initialize must come before the removal, which may take the last line. Finalize then moves
    // the missing final break to the new last line.
    trailing.InitializeLines(lines);
    RemoveMarkedLines(lines, remove);
    trailing.FinalizeLines(lines);
    return lines;
}

// --- Extract ------------------------------------------------------------------

TIntArray TLineExtractInfo::GetLinesToKeep(const TLines& lines) const
{
    switch (FExtractOperation) {
    case TLineExtractOperation::leoExtractLineNumber:
        return RangeToLineIndexes(lines, GetRange(TLineRangeKind::lrkLine, lines));
    case TLineExtractOperation::leoExtractLineRangeNumbers:
        return RangeToLineIndexes(lines, GetRange(TLineRangeKind::lrkLineNumbers, lines));
    case TLineExtractOperation::leoExtractLineRangeText:
        return GetAreaLineIndexes(lines);
    case TLineExtractOperation::leoExtractLinesByFilter:
        return GetFilteredLines(lines);
    case TLineExtractOperation::leoExtractAllLines:
        break;
    }
    // leoExtractAllLines and any unlisted value keep every line.
    return RangeToLineIndexes(lines, GetRange(TLineRangeKind::lrkAllLines, lines));
}

TLines& TLineExtractor::Extract(TLines& lines) const
{
    if (lines.GetCount() == 0)
        return lines;
    std::vector<bool> remove = ToMask(lines, FExtractInfo.GetLinesToKeep(lines));
    // Flipping turns the kept lines into the lines to remove. When nothing is kept, every visible
    // line goes, and all hidden lines end up behind the head line.
    remove.flip();
    TTrailingLbInfo trailing;
    trailing.InitializeLines(lines);
    RemoveMarkedLines(lines, remove);
    trailing.FinalizeLines(lines);
    return lines;
}

// --- Insert -------------------------------------------------------------------

TIntArray TLineInsertInfo::GetInsertPositions(const TLines& lines) const
{
    const qsizetype count = lines.GetCount();
    TIntArray result;
    switch (FInsertOperation) {
    case TLineInsertOperation::linInsertOnLineNumber: {
        if (FPosInfo.FPos < 1)
            return result;
        const std::int64_t position = FPosInfo.FPosType == TOccurrenceType::octIndexFromEnd
                                          ? count - FPosInfo.FPos + 1
                                          : std::int64_t{ FPosInfo.FPos } - 1;
        if (position >= 0 && position <= count)
            result.Add(static_cast<std::int32_t>(position));
        return result;
    }
    case TLineInsertOperation::linInsertBeforeFilteredLines:
    case TLineInsertOperation::linInsertAfterFilteredLines:
        break;
    }
    // repBefore inserts in front of each filtered line, and any other relative position inserts
    // behind it. The filtered indexes are ascending, so the positions are too, which the merge in
    // Insert needs.
    const std::int32_t shift = FRelPos == TRelativePosition::repBefore ? 0 : 1;
    for (std::int32_t index : GetFilteredLines(lines).FItems)
        result.Add(index + shift);
    return result;
}

TLines& TLineInserter::Insert(TLines& lines) const
{
    const TIntArray positions = FInsertInfo.GetInsertPositions(lines);
    if (positions.IsEmpty())
        return lines;
    const TLineInsertPattern pattern = FInsertPatternInfo.FInsertPattern;
    const TLineRangeKind kind = pattern == TLineInsertPattern::lipInsertLineNumber ? TLineRangeKind::lrkLine
                                : pattern == TLineInsertPattern::lipInsertLineRangeNumbers
                                    ? TLineRangeKind::lrkLineNumbers
                                    : TLineRangeKind::lrkArea;
    // Only the three copy patterns read a range of the text; for the others `kind` is not used.
    const bool copyRange = pattern == TLineInsertPattern::lipInsertLineNumber
                           || pattern == TLineInsertPattern::lipInsertLineRangeNumbers
                           || pattern == TLineInsertPattern::lipInsertLineRangeText;

    TTrailingLbInfo trailing;
    // Initialize runs before the lines are collected, so a copied last line already carries its
    // borrowed break.
    trailing.InitializeLines(lines);
    std::vector<TLineProto> protos;
    const bool usable = CollectProtos(lines, FInsertPatternInfo, kind, copyRange,
                                      pattern == TLineInsertPattern::lipInsertLinesFromVariable,
                                      FInsertPatternInfo.FNewLineText, FInsertPatternInfo.FLines, protos);
    // An invalid copied range or an empty set of new lines leaves the list untouched; Finalize
    // then restores the original final-break state.
    if (usable && !protos.empty()) {
        const std::vector<TLineBreak> breaks = LineBreaks(lines);
        const qsizetype layerCount = lines.FilterCount();
        TLineList& list = lines.List();
        const qsizetype count = static_cast<qsizetype>(list.size());
        TLineList result;
        result.reserve(list.size() + protos.size() * static_cast<std::size_t>(positions.GetCount()));
        std::size_t next = 0;
        // The loop runs to i == count so that position count, after the last line, is also served.
        for (qsizetype i = 0; i <= count; ++i) {
            // Skips positions already passed; a position listed twice still inserts its lines only
            // once.
            while (next < positions.FItems.size() && positions.FItems[next] < i)
                ++next;
            if (next < positions.FItems.size() && positions.FItems[next] == i)
                AppendNewLines(result, protos, NeighbourBreak(breaks, i), layerCount);
            if (i < count)
                result.push_back(std::move(list[static_cast<std::size_t>(i)]));
        }
        list = std::move(result);
    }
    trailing.FinalizeLines(lines);
    return lines;
}

// --- Replace ------------------------------------------------------------------

std::vector<TRange> TLineReplaceInfo::GetTargets(const TLines& lines) const
{
    std::vector<TRange> targets;
    // Each filtered line is a target of its own; these are already ascending and distinct.
    if (FReplaceOperation == TLineReplaceOperation::lroReplaceLinesByFilter) {
        for (std::int32_t index : GetFilteredLines(lines).FItems)
            targets.push_back(TRange{ index, index });
        return targets;
    }
    TLineRangeKind kind = TLineRangeKind::lrkAllLines;
    switch (FReplaceOperation) {
    case TLineReplaceOperation::lroReplaceLineNumber:
        kind = TLineRangeKind::lrkLine;
        break;
    case TLineReplaceOperation::lroReplaceLineRangeNumbers:
        kind = TLineRangeKind::lrkLineNumbers;
        break;
    case TLineReplaceOperation::lroReplaceLineRangeText:
        kind = TLineRangeKind::lrkArea;
        break;
    default:
        break;
    }
    // An invalid range is skipped; the others are still replaced.
    for (const TRange& range : GetRanges(kind, lines)) {
        if (IsValidRange(lines, range))
            targets.push_back(range);
    }
    // Sorting by start lets one pass drop overlaps. A range that starts at or before the stop of
    // the last kept range is dropped whole: {1, 3}, {2, 5}, {4, 4} keeps {1, 3} and {4, 4}.
    std::sort(targets.begin(), targets.end(), [](const TRange& a, const TRange& b) { return a.Start < b.Start; });
    std::vector<TRange> disjoint;
    for (const TRange& range : targets) {
        if (disjoint.empty() || range.Start > disjoint.back().Stop)
            disjoint.push_back(range);
    }
    return disjoint;
}

TLines& TLineReplacer::Replace(TLines& lines) const
{
    if (lines.GetCount() == 0)
        return lines;
    const std::vector<TRange> targets = FReplaceInfo.GetTargets(lines);
    if (targets.empty())
        return lines;
    const TLineReplaceWithOperation with = FReplaceWithInfo.FReplaceWithOperation;
    const TLineRangeKind kind = with == TLineReplaceWithOperation::lrwReplaceWithLineNumber ? TLineRangeKind::lrkLine
                                : with == TLineReplaceWithOperation::lrwReplaceWithLineRangeNumbers
                                    ? TLineRangeKind::lrkLineNumbers
                                    : TLineRangeKind::lrkArea;
    const bool copyRange = with == TLineReplaceWithOperation::lrwReplaceWithLineNumber
                           || with == TLineReplaceWithOperation::lrwReplaceWithLineRangeNumbers
                           || with == TLineReplaceWithOperation::lrwReplaceWithLineRangeText;

    TTrailingLbInfo trailing;
    trailing.InitializeLines(lines);
    std::vector<TLineProto> protos;
    // When a copied range is invalid, no target is replaced.
    if (CollectProtos(lines, FReplaceWithInfo, kind, copyRange,
                      with == TLineReplaceWithOperation::lrwReplaceWithLinesFromVariable, FReplaceWithInfo.FNewLineText,
                      FReplaceWithInfo.FLines, protos)) {
        const std::vector<TLineBreak> breaks = LineBreaks(lines);
        const qsizetype layerCount = lines.FilterCount();
        TLineList& list = lines.List();
        TLineList result;
        result.reserve(list.size());
        std::size_t next = 0;
        for (const TRange& target : targets) {
            const auto start = static_cast<std::size_t>(target.Start);
            const auto stop = static_cast<std::size_t>(target.Stop);
            // Moves the untouched lines between the previous target and this one.
            for (; next < start; ++next)
                result.push_back(std::move(list[next]));
            TLine* receiver = nullptr;
            if (!protos.empty()) {
                // The new lines take the break of the line before the target, from the snapshot
                // taken before the rebuild.
                AppendNewLines(result, protos, NeighbourBreak(breaks, target.Start), layerCount);
                receiver = result.back().get();
            } else {
                // With no new lines the target is simply removed, and its hidden lines go to the
                // last kept line or to the head line.
                receiver = result.empty() ? &lines.HeadLine() : result.back().get();
            }
            // The target's hidden lines stay at its place in the text.
            for (std::size_t i = start; i <= stop; ++i) {
                // Hidden lines of every target line are appended in turn, so their order in the
                // text is unchanged.
                HandOverHiddenLines(*list[i], *receiver, layerCount);
                list[i].reset();
            }
            // `next` skips the target; the moved-from slots are not read again.
            next = stop + 1;
        }
        for (; next < list.size(); ++next)
            result.push_back(std::move(list[next]));
        list = std::move(result);
    }
    trailing.FinalizeLines(lines);
    return lines;
}

} // namespace pyrax
