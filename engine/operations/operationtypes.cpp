#include "engine/operations/operationtypes.h"

#include <array>

namespace pyrax {
namespace {

using OT = TOperationType;
using OPT = TOperationPartType;
using TAT = TTextActionType;
using ED = TEditingType;

struct TOperationRow {
    OT Op;
    TAT ActionType;
    ED EditingType;
    TPartTypeRange Left;
    TPartTypeRange Right;
};

constexpr TPartTypeRange Parts(OPT first, OPT last) { return { first, last }; }
constexpr TPartTypeRange Part(OPT only) { return { only, only }; }
constexpr TPartTypeRange None() { return {}; }

// One row per operation, in ordinal order (checked below).
constexpr std::array<TOperationRow, EnumCount<OT>()> kOperations = { {
    { OT::otUnknown, TAT::tatAction, ED::editUnknown, None(), None() },
    { OT::otTextReplace, TAT::tatAction, ED::editText,
      Parts(OPT::optReplaceText, OPT::optReplaceTextLineBreaks),
      Parts(OPT::optReplaceTextWithText, OPT::optReplaceTextWithVariable) },
    { OT::otTextInsert, TAT::tatAction, ED::editText,
      Parts(OPT::optInsertTextOnPos, OPT::optInsertTextOnBeforeOrAfterChars),
      Parts(OPT::optInsertText, OPT::optInsertTextFromVariable) },
    { OT::otTextMove, TAT::tatAction, ED::editText,
      Parts(OPT::optMoveText, OPT::optMoveTextPartByPos),
      Parts(OPT::optMoveTextToLeftOrRight, OPT::optMoveTextToPos) },
    { OT::otTextSwap, TAT::tatAction, ED::editText,
      Parts(OPT::optSwapText, OPT::optSwapTextPartByPos),
      Parts(OPT::optSwapWithText, OPT::optSwapWithTextPartByPos) },
    { OT::otTextRemove, TAT::tatAction, ED::editText,
      Parts(OPT::optRemoveText, OPT::optRemoveTextWholeText), None() },
    { OT::otTextExtract, TAT::tatAction, ED::editText,
      Parts(OPT::optExtractTextCharType, OPT::optExtractTextPartByPos), None() },
    { OT::otTextChangeCase, TAT::tatAction, ED::editText,
      Parts(OPT::optChangeCaseOfTextWholeText, OPT::optChangeCaseOfTextPartByPos),
      Part(OPT::optChangeTextCaseBySpecification) },
    { OT::otTextMultiReplace, TAT::tatAction, ED::editText, Part(OPT::optMultiReplace), None() },
    { OT::otTextCsvReplace, TAT::tatAction, ED::editText, Part(OPT::optCsv), None() },
    { OT::otTextAdjustLbPos, TAT::tatAction, ED::editText,
      Part(OPT::optTextAdjustLbPosBeforeAfter), None() },
    { OT::otLineTextReplace, TAT::tatAction, ED::editTextOfLines,
      Parts(OPT::optReplaceLineText, OPT::optReplaceLineTextWholeText),
      Parts(OPT::optReplaceLineTextWithText, OPT::optReplaceLineTextWithVariable) },
    { OT::otLineTextInsert, TAT::tatAction, ED::editTextOfLines,
      Parts(OPT::optInsertLineTextOnPos, OPT::optInsertLineTextOnBeforeOrAfterChars),
      Parts(OPT::optInsertLineText, OPT::optInsertLineTextFromVariable) },
    { OT::otLineTextMove, TAT::tatAction, ED::editTextOfLines,
      Parts(OPT::optMoveLineText, OPT::optMoveLineTextPartByPos),
      Parts(OPT::optMoveLineTextToLeftOrRight, OPT::optMoveLineTextToPos) },
    { OT::otLineTextSwap, TAT::tatAction, ED::editTextOfLines,
      Parts(OPT::optSwapLineText, OPT::optSwapLineTextPartByPos),
      Parts(OPT::optSwapWithLineText, OPT::optSwapWithLineTextPartByPos) },
    { OT::otLineTextRemove, TAT::tatAction, ED::editTextOfLines,
      Parts(OPT::optRemoveLineText, OPT::optRemoveLineTextWholeText), None() },
    { OT::otLineTextExtract, TAT::tatAction, ED::editTextOfLines,
      Parts(OPT::optExtractLineTextCharType, OPT::optExtractLineTextPartByPos), None() },
    { OT::otLineTextChangeCase, TAT::tatAction, ED::editTextOfLines,
      Parts(OPT::optChangeCaseOfLineTextWholeText, OPT::optChangeCaseOfLineTextPartByPos),
      Part(OPT::optChangeLineTextCaseBySpecification) },
    { OT::otLineTextMultiReplace, TAT::tatAction, ED::editTextOfLines,
      Part(OPT::optLineTextMultiReplace), None() },
    { OT::otLineTextCsvReplace, TAT::tatAction, ED::editTextOfLines,
      Part(OPT::optLineTextCsv), None() },
    { OT::otLinesReplace, TAT::tatAction, ED::editLines,
      Parts(OPT::optReplaceLinesLineByNumber, OPT::optReplaceLinesAllLines),
      Parts(OPT::optReplaceLinesWithLineByNumber, OPT::optReplaceLinesWithVariable) },
    { OT::otLinesMove, TAT::tatAction, ED::editLines,
      Parts(OPT::optMoveLinesLineByNumber, OPT::optMoveLinesRangeByText),
      Parts(OPT::optMoveLinesToLineByNumer, OPT::optMoveLinesToAfterLineByFilter) },
    { OT::otLinesSwap, TAT::tatAction, ED::editLines,
      Parts(OPT::optSwapLinesLineByNumber, OPT::optSwapLinesRangeByText),
      Parts(OPT::optSwapLinesWithLineByNumber, OPT::optSwapLinesWithRangeByText) },
    { OT::otLinesIndent, TAT::tatAction, ED::editLines,
      Parts(OPT::optIndentLinesLineByNumber, OPT::optIndentLinesAllLines),
      Parts(OPT::optIndentLinesLikeSpecified, OPT::optIndentLinesLikeLineWithText) },
    { OT::otLinesRemove, TAT::tatAction, ED::editLines,
      Parts(OPT::optRemoveLinesLineByNumber, OPT::optRemoveLinesAllLines), None() },
    { OT::otLinesInsert, TAT::tatAction, ED::editLines,
      Parts(OPT::optInsertLinesOnPos, OPT::optInsertLinesOnAfterFilteredLine),
      Parts(OPT::optInsertLinesLineByNumber, OPT::optInsertLinesFromVariable) },
    { OT::otLinesExtract, TAT::tatAction, ED::editLines,
      Parts(OPT::optExtractLinesLineByNumber, OPT::optExtractLinesByFilter), None() },
    { OT::otSaveToVariableText, TAT::tatAction, ED::editText,
      Parts(OPT::optSaveTextCharType, OPT::optSaveTextWholeText), Part(OPT::optSaveToVariable) },
    { OT::otSaveToVariableLineText, TAT::tatAction, ED::editTextOfLines,
      Parts(OPT::optSaveLineTextCharType, OPT::optSaveLineTextWholeText),
      Part(OPT::optSaveToVariable) },
    { OT::otSaveToVariableLines, TAT::tatAction, ED::editLines,
      Parts(OPT::optSaveLinesLineBynumber, OPT::optSaveLinesAllLines),
      Part(OPT::optSaveToVariable) },
    { OT::otSaveToVariableVariable, TAT::tatAction, ED::editVariable,
      Part(OPT::optSaveVariable), Part(OPT::optSaveToVariable) },
    { OT::otSaveToVariableConstant, TAT::tatAction, ED::editVariable,
      Part(OPT::optSaveConstant), Part(OPT::optSaveToVariable) },
    { OT::otSaveToVariableFileInfo, TAT::tatAction, ED::editVariable,
      Part(OPT::optSaveFileInfo), Part(OPT::optSaveToVariable) },
    { OT::otSaveToVariableFileContent, TAT::tatAction, ED::editVariable,
      Part(OPT::optSaveFileContent), Part(OPT::optSaveToVariable) },
    { OT::otSaveToVariableCurrentDateTime, TAT::tatAction, ED::editVariable,
      Part(OPT::optSaveCurrentDateTime), Part(OPT::optSaveToVariable) },
    { OT::otChangeLineBreaks, TAT::tatFileAction, ED::editFile,
      Part(OPT::optChangeLineBreaks), None() },
    { OT::otChangeEncoding, TAT::tatFileAction, ED::editFile,
      Part(OPT::optChangeEncoding), None() },
    { OT::otLineFilter, TAT::tatLineFilter, ED::editUnknown, Part(OPT::optLineFilter), None() },
    { OT::otTextFilter, TAT::tatContentFilter, ED::editUnknown, Part(OPT::optTextFilter), None() },
    { OT::otVariableFilter, TAT::tatContentFilter, ED::editUnknown,
      Part(OPT::optVariableFilter), None() },
    { OT::otAreaLimiter, TAT::tatAreaLimiter, ED::editUnknown, Part(OPT::optAreaLimiter), None() },
    { OT::otVariableLimiter, TAT::tatVariableLimiter, ED::editUnknown,
      Part(OPT::optVariableLimiter), None() },
    { OT::otRepeater, TAT::tatRepeater, ED::editUnknown, Part(OPT::optRepeater), None() },
} };

constexpr bool RowsInOrdinalOrder()
{
    for (std::size_t i = 0; i < kOperations.size(); ++i) {
        const TOperationRow& row = kOperations[i];
        if (static_cast<std::size_t>(row.Op) != i)
            return false;
        for (const TPartTypeRange& r : { row.Left, row.Right }) {
            if (r.Empty() ? r.Last != OPT::optUnKnown : r.Last < r.First)
                return false;
        }
    }
    return true;
}
static_assert(RowsInOrdinalOrder(), "operation rows must follow the member order");

// The part types whose right-part data is not an ordinary text. Every part type
// not listed here is (sdtNone, sqtOrdered).
struct TSpecialDataRow {
    OPT Part;
    TSpecialDataInfo Info;
};
constexpr std::array<TSpecialDataRow, 4> kSpecialData = { {
    { OPT::optReplaceLineTextWithSequenceOrdered,
      { TSpecialDataType::sdtSequence, TSequenceType::sqtOrdered } },
    { OPT::optReplaceLineTextWithSequenceRandom,
      { TSpecialDataType::sdtSequence, TSequenceType::sqtRandom } },
    { OPT::optInsertLineTextSequenceOrdered,
      { TSpecialDataType::sdtSequence, TSequenceType::sqtOrdered } },
    { OPT::optInsertLineTextSequenceRandom,
      { TSpecialDataType::sdtSequence, TSequenceType::sqtRandom } },
} };

// The row of `op`, or the otUnknown row for a value that is no member.
const TOperationRow& RowOf(OT op)
{
    const int ordinal = static_cast<int>(op);
    return EnumOrdinalValid<OT>(ordinal) ? kOperations[static_cast<std::size_t>(ordinal)]
                                         : kOperations[0];
}

} // namespace

std::optional<TOperationType> OperationTypeFromOrdinal(int ordinal)
{
    if (!EnumOrdinalValid<OT>(ordinal))
        return std::nullopt;
    return static_cast<OT>(ordinal);
}

bool IsValidOperationType(TOperationType op)
{
    return EnumOrdinalValid<OT>(static_cast<int>(op));
}

bool IsValidOpPartType(TOperationPartType part)
{
    return EnumOrdinalValid<OPT>(static_cast<int>(part));
}

TTextActionType GetActionType(TOperationType op)
{
    return RowOf(op).ActionType;
}

TEditingType GetEditingType(TOperationType op)
{
    return RowOf(op).EditingType;
}

TPartTypeRange GetLeftPartTypes(TOperationType op)
{
    return RowOf(op).Left;
}

TPartTypeRange GetRightPartTypes(TOperationType op)
{
    return RowOf(op).Right;
}

TPartTypeRange GetPartTypes(TOperationType op, TPartSide side)
{
    return side == TPartSide::Left ? GetLeftPartTypes(op) : GetRightPartTypes(op);
}

bool HasRightPart(TOperationType op)
{
    return !RowOf(op).Right.Empty();
}

bool IsPartTypeOf(TOperationType op, TPartSide side, TOperationPartType part)
{
    return GetPartTypes(op, side).Contains(part);
}

bool IsReservedOperation(TOperationType op)
{
    return op == OT::otTextAdjustLbPos;
}

QString GetOpPartTypeName(TOperationPartType part)
{
    return EnumToName(part);
}

TOperationPartType GetOpPartTypeFromName(QStringView name)
{
    return EnumFromName<OPT>(name).value_or(OPT::optUnKnown);
}

TSpecialDataInfo GetSpecialDataType(TOperationPartType part)
{
    for (const TSpecialDataRow& row : kSpecialData) {
        if (row.Part == part)
            return row.Info;
    }
    return {};
}

} // namespace pyrax
