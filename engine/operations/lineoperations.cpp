/*
 * Builds the line operations from an action's settings parts, each a class over a line worker that
 * fills the worker's descriptions in its constructor. A constant table per operation side lists
 * each part type it takes, how that part addresses lines (one line, a numbered range, a range
 * found by text, a filter or nothing) and the worker operation it selects. ReadPart finds the row
 * for a part's type and ReadAddress calls the matching reader, which downcasts the data and copies
 * its fields. Right parts with texts or variables are handled by the constructors before the table
 * lookup. FUsable is set only when every part was read, and EditLines calls the worker only then;
 * NewLineOperation checks the parts against the catalogue first and returns null for anything
 * unusable.
 */
#include "engine/operations/lineoperations.h"

#include "engine/operations/sertypes.h"
#include "engine/operations/variables.h"
#include "runtime/text/lines.h"

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace pyrax {

namespace {

using P = TOperationPartType;

// --- Readers: one description of a worker from one settings part ---------------

// A line by its number.
bool ReadLinePos(const TSerData& data, TLinePosInfo& info)
{
    // A part of another data class makes the reader return before it writes anything, so `info`
    // keeps what it had; the other readers keep the same order.
    const auto* pos = dynamic_cast<const TSimplePosData*>(&data);
    if (!pos)
        return false;
    info.FPos = pos->FPos;
    info.FPosType = pos->FPosType;
    return true;
}

// A range of lines by two numbers.
bool ReadLineRange(const TSerData& data, TLinePositionsInfo& info)
{
    const auto* range = dynamic_cast<const TRelCharPosData*>(&data);
    if (!range)
        return false;
    // The start and end positions are copied with their position types, together with the flag for
    // a relative end, so the worker gets the whole range as stored.
    info.FStartInfo.FPos = range->FStartPos;
    info.FStartInfo.FPosType = range->FStartPosType;
    info.FEndInfo.FPos = range->FEndPos;
    info.FEndInfo.FPosType = range->FEndPosType;
    info.FRelativePos = range->FRelativePos;
    return true;
}

// A range of lines between a begin and an end line found by their text.
bool ReadArea(const TSerData& data, TWorkAreaInfo& area)
{
    const auto* filter = dynamic_cast<const TAreaFilterData*>(&data);
    if (!filter)
        return false;
    // The begin and end descriptions are assigned rather than referenced, so the area keeps no
    // link to the action's settings after construction.
    area.FBeginInfo.Assign(filter->FStartInfo);
    area.FEndInfo.Assign(filter->FEndInfo);
    area.FRepetition = filter->FRepetition;
    area.FRepetitionCount = filter->FRepetitionCount;
    return true;
}

// The lines that pass a line filter, with the occurrence among them.
bool ReadFilter(const TSerData& data, TRangeAndFilterInfo& info)
{
    const auto* filter = dynamic_cast<const TLineFilterData*>(&data);
    if (!filter)
        return false;
    // Encoded filter values are decoded on a local copy and its list is then moved into `info`;
    // the stored filter data is never decoded in place.
    if (filter->FValuesEncoded) {
        // The action's own data stays as it is: other runs may read it at the same time.
        TLineFilterData decoded;
        decoded.Assign(*filter);
        decoded.EnsureDecoded();
        info.FLineFilter = std::move(decoded.FList);
    } else {
        // Values that are not encoded are assigned straight from the stored list.
        info.FLineFilter.Assign(filter->FList);
    }
    // The occurrence is taken in both branches, from the stored fields, whether or not the values
    // were encoded.
    info.FOcrInfo = MakeOccurenceInfo(filter->FOcrType, filter->FOcrIndex);
    return true;
}

// How a part type addresses lines.
enum class TAddress { None, Line, Range, Area, Filter };

// Each kind of address fills its own member of `info` (FPosInfo, FPositionInfo, FAreaInfo, or
// `info` itself for a filter). The switch is decided at run time, so every Info passed here must
// have the first three members; only the filter branch is guarded by `if constexpr`, so an Info
// that does not derive from TRangeAndFilterInfo still compiles.
template <class Info>
bool ReadAddress(TAddress how, const TSerData& data, Info& info)
{
    switch (how) {
    case TAddress::None:
        // No address is read, so the data's class is not checked here; for part types such as all
        // lines the data's content does not matter.
        return true;
    case TAddress::Line:
        return ReadLinePos(data, info.FPosInfo);
    case TAddress::Range:
        return ReadLineRange(data, info.FPositionInfo);
    case TAddress::Area:
        return ReadArea(data, info.FAreaInfo);
    case TAddress::Filter:
        // An Info without filter fields turns a filter rule down at run time with false, and the
        // operation is then not set.
        if constexpr (std::is_base_of_v<TRangeAndFilterInfo, Info>)
            return ReadFilter(data, info);
        else
            return false;
    }
    // Reached only for a TAddress value outside its listed members.
    return false;
}

// One part type of a side: how it addresses lines and the worker operation it sets.
template <class Op>
struct TAddressRule {
    // The part type a rule matches, the reader to use for it, and the worker operation set when
    // the read succeeds.
    P Part;
    TAddress How;
    Op Operation;
};

// Reads `data` by the rule of its part type into `info` and sets `operation`.
// False when no rule names the part type or the data is of another class.
template <class Op, std::size_t N, class Info>
bool ReadPart(const TSerData& data, const TAddressRule<Op> (&rules)[N], Info& info, Op& operation)
{
    // The first rule with a matching part type decides; each table lists a part type once, so at
    // most one rule can match.
    for (const TAddressRule<Op>& rule : rules) {
        if (rule.Part != data.FOpPartType)
            continue;
        // Because every reader returns before writing when it fails, a failed read leaves
        // `operation` as it was and the caller reports the side unusable.
        if (!ReadAddress(rule.How, data, info))
            return false;
        // The operation is set only after the address was read, so a usable side always has both
        // its address and its operation from the same rule.
        operation = rule.Operation;
        return true;
    }
    // A part type that no rule names, such as a right-side part type passed with a left-side
    // table, ends here.
    return false;
}

// New lines of a text part: variable references expanded, with case, to the
// variables' whole content.
bool ReadNewLines(const TSerData& data, const TVariables& variables, QString& target)
{
    const auto* text = dynamic_cast<const TTextOcsData*>(&data);
    if (!text)
        return false;
    // The whole text of the part is expanded at once; the result becomes the worker's new-line
    // text.
    target = variables.ExpandLines(text->FText);
    return true;
}

// The lines of a variable as they are now.
bool ReadVariableLines(const TSerData& data, const TVariables& variables, TLines& target)
{
    const auto* variable = dynamic_cast<const TVariableData*>(&data);
    // The stored index is checked before GetLines is called, so an index TVariables does not
    // accept makes the side unusable instead of reading a variable.
    if (!variable || !TVariables::IsValidIndex(variable->FValue))
        return false;
    // The variable's lines are copied now, when the operation is created.
    target.SimpleCopyFromList(variables.GetLines(variable->FValue));
    return true;
}

// The four delete operations a blank-lines part may store; the deleter accepts a stored operation
// only if it is one of them.
bool IsBlankLineOperation(TLineDeleteOperation op)
{
    switch (op) {
    case TLineDeleteOperation::ldoDeleteBlanksLineNumber:
    case TLineDeleteOperation::ldoDeleteBlanksAllLines:
    case TLineDeleteOperation::ldoDeleteBlanksMoreThanXLines:
    case TLineDeleteOperation::ldoDeleteBlanksSurroundingLines:
        return true;
    default:
        return false;
    }
}

// --- The part types of each operation --------------------------------------------

using LR = TLineReplaceOperation;
// The left side of replace; the all-lines row reads no address, so only the part type selects
// lroReplaceAllLines.
constexpr TAddressRule<LR> kReplaceRules[] = {
    { P::optReplaceLinesLineByNumber, TAddress::Line, LR::lroReplaceLineNumber },
    { P::optReplaceLinesRangeByNumbers, TAddress::Range, LR::lroReplaceLineRangeNumbers },
    { P::optReplaceLinesRangeByText, TAddress::Area, LR::lroReplaceLineRangeText },
    { P::optReplaceLinesByFilter, TAddress::Filter, LR::lroReplaceLinesByFilter },
    { P::optReplaceLinesAllLines, TAddress::None, LR::lroReplaceAllLines },
};

// Besides new lines and the lines of a variable.
using LRW = TLineReplaceWithOperation;
// The new-lines and variable part types of the right side are not in this table; the replacer's
// constructor handles them before it falls back to ReadPart.
constexpr TAddressRule<LRW> kReplaceWithRules[] = {
    { P::optReplaceLinesWithLineByNumber, TAddress::Line, LRW::lrwReplaceWithLineNumber },
    { P::optReplaceLinesWithRangeByNumbers, TAddress::Range, LRW::lrwReplaceWithLineRangeNumbers },
    { P::optReplaceLinesWithRangeByText, TAddress::Area, LRW::lrwReplaceWithLineRangeText },
};

using LM = TLineMoveOperation;
// Move has no filter or all-lines row on its left side, so those part types make the left side
// unusable.
constexpr TAddressRule<LM> kMoveRules[] = {
    { P::optMoveLinesLineByNumber, TAddress::Line, LM::lmoMoveLine },
    { P::optMoveLinesRangeByNumbers, TAddress::Range, LM::lmoMoveLineRangeNumbers },
    { P::optMoveLinesRangeByText, TAddress::Area, LM::lmoMoveLineRangeArea },
};

// Besides up and down.
using LMT = TLineMoveToOperation;
// The two filter rows are read only if FMoveToInfo's type derives from TRangeAndFilterInfo;
// otherwise ReadAddress turns them down. Up and down are handled by the mover's constructor.
constexpr TAddressRule<LMT> kMoveToRules[] = {
    { P::optMoveLinesToLineByNumer, TAddress::Line, LMT::lmtoMoveToLineNumber },
    { P::optMoveLinesToBeforeLineByFilter, TAddress::Filter, LMT::lmtoMoveToBeforeLineByFilter },
    { P::optMoveLinesToAfterLineByFilter, TAddress::Filter, LMT::lmtoMoveToAfterLineByFilter },
};

using LS = TLineSwapOperation;
// Swap has the same three address kinds on both sides, one table each.
constexpr TAddressRule<LS> kSwapRules[] = {
    { P::optSwapLinesLineByNumber, TAddress::Line, LS::lswSwapLineNumber },
    { P::optSwapLinesRangeByNumbers, TAddress::Range, LS::lswSwapLineRangeNumbers },
    { P::optSwapLinesRangeByText, TAddress::Area, LS::lswSwapLineRangeText },
};

using LSW = TLineSwapWithOperation;
constexpr TAddressRule<LSW> kSwapWithRules[] = {
    { P::optSwapLinesWithLineByNumber, TAddress::Line, LSW::lswwSwapWithLineNumber },
    { P::optSwapLinesWithRangeByNumbers, TAddress::Range, LSW::lswwSwapWithLineRangeNumbers },
    { P::optSwapLinesWithRangeByText, TAddress::Area, LSW::lswwSwapWithLineRangeText },
};

using LIA = TLineIndentArea;
// Indent's left side takes all five address kinds, including filtered lines and all lines.
constexpr TAddressRule<LIA> kIndentRules[] = {
    { P::optIndentLinesLineByNumber, TAddress::Line, LIA::liaIndentLineNumber },
    { P::optIndentLinesRangeByNumbers, TAddress::Range, LIA::liaIndentLineRangeNumbers },
    { P::optIndentLinesRangeByText, TAddress::Area, LIA::liaIndentLineRangeText },
    { P::optIndentLinesByFilter, TAddress::Filter, LIA::liaIndentFilteredLines },
    { P::optIndentLinesAllLines, TAddress::None, LIA::liaIndentAllLines },
};

// Besides blank lines and repetitions.
using LD = TLineDeleteOperation;
// The blank-lines and repetitions part types are handled by the deleter's constructor before this
// table is consulted; duplicates and all lines read no address.
constexpr TAddressRule<LD> kDeleteRules[] = {
    { P::optRemoveLinesLineByNumber, TAddress::Line, LD::ldoDeleteLineNumber },
    { P::optRemoveLinesRangeByNumbers, TAddress::Range, LD::ldoDeleteLineRangeNumbers },
    { P::optRemoveLinesRangeByText, TAddress::Area, LD::ldoDeleteLineRangeText },
    { P::optRemoveLinesByFilter, TAddress::Filter, LD::ldoDeleteLinesByFilter },
    { P::optRemoveLinesDuplicates, TAddress::None, LD::ldoDeleteDuplicateLines },
    { P::optRemoveLinesAllLines, TAddress::None, LD::ldoDeleteAllLines },
};

using LIN = TLineInsertOperation;
// Insert addresses where by line number or by a filtered line; the before and after filter rows
// differ only in the operation they set.
constexpr TAddressRule<LIN> kInsertRules[] = {
    { P::optInsertLinesOnPos, TAddress::Line, LIN::linInsertOnLineNumber },
    { P::optInsertLinesOnBeforeFilteredLine, TAddress::Filter, LIN::linInsertBeforeFilteredLines },
    { P::optInsertLinesOnAfterFilteredLine, TAddress::Filter, LIN::linInsertAfterFilteredLines },
};

// Besides new lines and the lines of a variable.
using LIP = TLineInsertPattern;
// Besides these, the inserter's constructor handles new lines and lines from a variable.
constexpr TAddressRule<LIP> kInsertPatternRules[] = {
    { P::optInsertLinesLineByNumber, TAddress::Line, LIP::lipInsertLineNumber },
    { P::optInsertLinesRangeByNumbers, TAddress::Range, LIP::lipInsertLineRangeNumbers },
    { P::optInsertLinesRangeByText, TAddress::Area, LIP::lipInsertLineRangeText },
};

using LE = TLineExtractOperation;
// Extract has no all-lines row, so keeping every line is not a part type it takes.
constexpr TAddressRule<LE> kExtractRules[] = {
    { P::optExtractLinesLineByNumber, TAddress::Line, LE::leoExtractLineNumber },
    { P::optExtractLinesRangeByNumbers, TAddress::Range, LE::leoExtractLineRangeNumbers },
    { P::optExtractLinesRangeByText, TAddress::Area, LE::leoExtractLineRangeText },
    { P::optExtractLinesByFilter, TAddress::Filter, LE::leoExtractLinesByFilter },
};

} // namespace

// --- Replace ---------------------------------------------------------------------

TXTLineReplacer::TXTLineReplacer(const TSerData& left, const TSerData& right, const TVariables& variables)
{
    // The left part is read first and its result kept, so the right part is read even when the
    // left failed; only the combined result counts.
    const bool leftUsable = ReadPart(left, kReplaceRules, FReplaceInfo, FReplaceInfo.FReplaceOperation);
    bool rightUsable = false;
    switch (right.FOpPartType) {
    case P::optReplaceLinesWithNewLines:
        rightUsable = ReadNewLines(right, variables, FReplaceWithInfo.FNewLineText);
        // The operation is set even when the read failed; the worker is then never called, because
        // FUsable stays false.
        FReplaceWithInfo.FReplaceWithOperation = LRW::lrwReplaceWithNewLines;
        break;
    case P::optReplaceLinesWithVariable:
        rightUsable = ReadVariableLines(right, variables, FReplaceWithInfo.FLines);
        FReplaceWithInfo.FReplaceWithOperation = LRW::lrwReplaceWithLinesFromVariable;
        break;
    default:
        // Any other right part type goes through the table, which covers the three address kinds
        // of lines to replace with.
        rightUsable = ReadPart(right, kReplaceWithRules, FReplaceWithInfo, FReplaceWithInfo.FReplaceWithOperation);
        break;
    }
    // Both sides must have been read for the replacer to edit anything.
    FUsable = leftUsable && rightUsable;
}

void TXTLineReplacer::EditLines(TLines& lines)
{
    // An unusable replacer leaves `lines` exactly as they were.
    if (FUsable)
        Replace(lines);
}

// --- Move ------------------------------------------------------------------------

TXTLineMover::TXTLineMover(const TSerData& left, const TSerData& right)
{
    // The left part selects the lines to move by one of the three address kinds in kMoveRules.
    const bool leftUsable = ReadPart(left, kMoveRules, FMoveInfo, FMoveInfo.FMoveOperation);
    bool rightUsable = false;
    if (right.FOpPartType == P::optMoveLinesToUpDown) {
        // Up and down are stored as the text move's left and right.
        if (const auto* shift = dynamic_cast<const TShiftData*>(&right)) {
            // The shift amount is copied before the direction is checked; it is used only when one
            // of the two directions below is found.
            FMoveToInfo.FShiftValue = shift->FValue;
            if (shift->FMoveToType == TMoveToOperation::mtoMoveToLeft) {
                FMoveToInfo.FMoveToOperation = LMT::lmtoMoveToUp;
                rightUsable = true;
            } else if (shift->FMoveToType == TMoveToOperation::mtoMoveToRight) {
                FMoveToInfo.FMoveToOperation = LMT::lmtoMoveToDown;
                rightUsable = true;
            }
            // Any other direction names no target: moving to the worker's
            // default line instead would be a move nobody asked for.
        }
    } else {
        // Line-number and filter targets come from kMoveToRules.
        rightUsable = ReadPart(right, kMoveToRules, FMoveToInfo, FMoveToInfo.FMoveToOperation);
    }
    FUsable = leftUsable && rightUsable;
}

void TXTLineMover::EditLines(TLines& lines)
{
    // An unusable mover leaves `lines` unchanged.
    if (FUsable)
        Move(lines);
}

// --- Swap ------------------------------------------------------------------------

TXTLineSwapper::TXTLineSwapper(const TSerData& left, const TSerData& right)
{
    // Swap reads both sides by table only; neither side has a special part type.
    const bool leftUsable = ReadPart(left, kSwapRules, FSwapInfo, FSwapInfo.FSwapOperation);
    const bool rightUsable = ReadPart(right, kSwapWithRules, FSwapWithInfo, FSwapWithInfo.FSwapWithOperation);
    FUsable = leftUsable && rightUsable;
}

void TXTLineSwapper::EditLines(TLines& lines)
{
    // An unusable swapper leaves `lines` unchanged.
    if (FUsable)
        Swap(lines);
}

// --- Indent ----------------------------------------------------------------------

TXTLineIndenter::TXTLineIndenter(const TSerData& left, const TSerData& right, const TVariables& variables)
{
    // The left side addresses the lines whose indent changes.
    const bool leftUsable = ReadPart(left, kIndentRules, FIndentAreaInfo, FIndentAreaInfo.FIndentArea);
    bool rightUsable = false;
    // The data class is checked once for every right part type; the part type is checked in the
    // switch below.
    const auto* indent = dynamic_cast<const TIndentData*>(&right);
    if (indent) {
        // The part type says where the indent comes from; the stored
        // Operation is not read.
        rightUsable = true;
        switch (right.FOpPartType) {
        case P::optIndentLinesLikeSpecified:
            FIndentChangeInfo.FOperation = TLineIndentOperation::lioIndentBySpecification;
            break;
        case P::optIndentLinesLikeLineByNumber:
            FIndentChangeInfo.FOperation = TLineIndentOperation::lioIndentLikeLineX;
            break;
        case P::optIndentLinesLikeRelativeLine:
            FIndentChangeInfo.FOperation = TLineIndentOperation::lioIndentLikeLineRel;
            break;
        case P::optIndentLinesLikeLineWithText:
            FIndentChangeInfo.FOperation = TLineIndentOperation::lioIndentLikeLineWithTxt;
            break;
        default:
            // A TIndentData part whose type is not one of the four indent sources makes the right
            // side unusable.
            rightUsable = false;
            break;
        }
    }
    // rightUsable can be true only when the downcast succeeded, so `indent` is not null in this
    // block.
    if (rightUsable) {
        FIndentChangeInfo.FPartInfo.Assign(indent->FPartInfo);
        FIndentChangeInfo.FIntValue = indent->FIntValue;
        // Only the expanded text is kept from the result of ExpandText.
        FIndentChangeInfo.FTextValue = variables.ExpandText(indent->FTextValue, 0, TEditingType::editText).Text;
        FIndentChangeInfo.FRelPos = indent->FRelPos;
    }
    FUsable = leftUsable && rightUsable;
}

void TXTLineIndenter::EditLines(TLines& lines)
{
    // An unusable indenter leaves `lines` unchanged.
    if (FUsable)
        Indent(lines);
}

// --- Remove ----------------------------------------------------------------------

TXTLineDeleter::TXTLineDeleter(const TSerData& settings, const TVariables& variables)
{
    // Remove has one part only, so its usability is set directly in each branch; it stays at its
    // default false when a downcast fails.
    TLineDeleteInfo& info = FDeleteInfo;
    switch (settings.FOpPartType) {
    case P::optRemoveLinesBlanks:
        if (const auto* blanks = dynamic_cast<const TBlankLineData*>(&settings)) {
            // The blank-line fields are filled before the stored operation is checked; if the
            // check fails they are never used, because FUsable is false.
            info.FMaxRepetitions = blanks->FValue;
            info.FTrimType = blanks->FTrimType;
            info.FOcrInfo = MakeOccurenceInfo(blanks->FOcrType, blanks->FOcrIndex);
            info.FDeleteOperation = blanks->FOperation;
            // Only blank lines may go: a damaged profile must not turn this
            // into, say, removing every line.
            FUsable = IsBlankLineOperation(blanks->FOperation);
        }
        break;
    case P::optRemoveLinesRepetitions:
        if (const auto* repeated = dynamic_cast<const TTextAndCountData*>(&settings)) {
            // The text whose consecutive repetitions are removed is expanded now; the maximum
            // count comes from the same part.
            info.FText = variables.ExpandLines(repeated->FText);
            info.FMaxRepetitions = repeated->FCount;
            info.FDeleteOperation = LD::ldoDeleteConsecutiveLinesWithSameText;
            FUsable = true;
        }
        break;
    default:
        // Every other part type of remove is read through kDeleteRules.
        FUsable = ReadPart(settings, kDeleteRules, info, info.FDeleteOperation);
        break;
    }
}

void TXTLineDeleter::EditLines(TLines& lines)
{
    // An unusable deleter leaves `lines` unchanged.
    if (FUsable)
        Delete(lines);
}

// --- Insert ----------------------------------------------------------------------

TXTLineInserter::TXTLineInserter(const TSerData& left, const TSerData& right, const TVariables& variables)
{
    const bool leftUsable = ReadPart(left, kInsertRules, FInsertInfo, FInsertInfo.FInsertOperation);
    // FRelPos depends on the operation ReadPart just wrote, so it must follow the left read. Only
    // after-filtered lines give repAfter; insert on a line number and before-filtered lines give
    // repBefore. When the left read failed, the previous value of FInsertOperation decides, but
    // FUsable is false then.
    FInsertInfo.FRelPos = FInsertInfo.FInsertOperation == LIN::linInsertAfterFilteredLines
                              ? TRelativePosition::repAfter
                              : TRelativePosition::repBefore;
    bool rightUsable = false;
    switch (right.FOpPartType) {
    case P::optInsertLinesNewLines:
        rightUsable = ReadNewLines(right, variables, FInsertPatternInfo.FNewLineText);
        // As in the replacer, the pattern is set even when the read failed; FUsable keeps the
        // worker from running.
        FInsertPatternInfo.FInsertPattern = LIP::lipInsertNewLines;
        break;
    case P::optInsertLinesFromVariable:
        rightUsable = ReadVariableLines(right, variables, FInsertPatternInfo.FLines);
        FInsertPatternInfo.FInsertPattern = LIP::lipInsertLinesFromVariable;
        break;
    default:
        // The three address kinds for lines to insert come from kInsertPatternRules.
        rightUsable = ReadPart(right, kInsertPatternRules, FInsertPatternInfo, FInsertPatternInfo.FInsertPattern);
        break;
    }
    FUsable = leftUsable && rightUsable;
}

void TXTLineInserter::EditLines(TLines& lines)
{
    // An unusable inserter leaves `lines` unchanged.
    if (FUsable)
        Insert(lines);
}

// --- Extract ---------------------------------------------------------------------

TXTLineExtractor::TXTLineExtractor(const TSerData& settings)
{
    // Extract takes one part, read by table only.
    FUsable = ReadPart(settings, kExtractRules, FExtractInfo, FExtractInfo.FExtractOperation);
}

void TXTLineExtractor::EditLines(TLines& lines)
{
    // An unusable extractor leaves `lines` unchanged.
    if (FUsable)
        Extract(lines);
}

// --- The factory -----------------------------------------------------------------

namespace {

// True when `part` is one of the part types that side of `op` takes and of
// the data class that belongs to its part type.
bool IsPartOf(TOperationType op, TPartSide side, const TSerData* part)
{
    // A missing part and a part type outside that side of the operation are both rejected before
    // the part's class is compared.
    if (!part || !IsPartTypeOf(op, side, part->FOpPartType))
        return false;
    // A new object is made for the part type, and only its dynamic type is compared with the
    // part's, so the part must be of exactly that class; a subclass of it does not pass. A part
    // type for which CreateSerData gives null fails too.
    const std::unique_ptr<TSerData> probe = CreateSerData(part->FOpPartType);
    return probe && typeid(*probe) == typeid(*part);
}

template <class T, class... Args>
std::unique_ptr<IAmLineOperation> UsableOrNull(Args&&... args)
{
    // The constructor reads the settings; an operation it could not use is destroyed here and the
    // caller gets null.
    auto operation = std::make_unique<T>(std::forward<Args>(args)...);
    if (!operation->IsUsable())
        return nullptr;
    return operation;
}

} // namespace

std::unique_ptr<IAmLineOperation> NewLineOperation(TOperationType op, const TSerData* left, const TSerData* right,
                                                   const TVariables& variables)
{
    using O = TOperationType;
    // Null parts are rejected before any case dereferences them; the right part is checked only
    // when HasRightPart says the operation has one, and the cases that dereference `right` rely on
    // that check.
    if (!IsPartOf(op, TPartSide::Left, left) || (HasRightPart(op) && !IsPartOf(op, TPartSide::Right, right)))
        return nullptr;
    switch (op) {
    case O::otLinesReplace:
        return UsableOrNull<TXTLineReplacer>(*left, *right, variables);
    case O::otLinesMove:
        return UsableOrNull<TXTLineMover>(*left, *right);
    case O::otLinesSwap:
        return UsableOrNull<TXTLineSwapper>(*left, *right);
    case O::otLinesIndent:
        return UsableOrNull<TXTLineIndenter>(*left, *right, variables);
    case O::otLinesRemove:
        // Remove and extract are passed the left part only, so `right` is not read for them.
        return UsableOrNull<TXTLineDeleter>(*left, variables);
    case O::otLinesInsert:
        return UsableOrNull<TXTLineInserter>(*left, *right, variables);
    case O::otLinesExtract:
        return UsableOrNull<TXTLineExtractor>(*left);
    default:
        // Operations other than the seven line operations get no line operation.
        return nullptr;
    }
}

} // namespace pyrax
