#include "ui/frames/frametable.h"

#include <array>

namespace pyrax {
namespace {

using C = TFrameClass;
using L = TTextOcsLines;
using O = TTextOcsType;
using P = TOperationPartType;
using R = TRepeatType;

constexpr TFrameRecipe Plain(C frameClass)
{
    return { frameClass, {} };
}

constexpr TFrameRecipe TextOcs(O type, L lines)
{
    TFrameRecipe recipe { C::fcTextOcs, {} };
    recipe.Args.TextOcsType = type;
    recipe.Args.TextOcsLines = lines;
    return recipe;
}

constexpr TFrameRecipe TextPartWord(bool multiLine, bool showRepetitionTab)
{
    TFrameRecipe recipe { C::fcTextPartWord, {} };
    recipe.Args.MultiLine = multiLine;
    recipe.Args.ShowRepetitionTab = showRepetitionTab;
    return recipe;
}

constexpr TFrameRecipe TextPartType(bool showRepetitionTab)
{
    TFrameRecipe recipe { C::fcTextPartType, {} };
    recipe.Args.ShowRepetitionTab = showRepetitionTab;
    return recipe;
}

constexpr TFrameRecipe AreaFilter(R repeatType)
{
    TFrameRecipe recipe { C::fcAreaFilter, {} };
    recipe.Args.RepeatType = repeatType;
    return recipe;
}

struct TFrameRow {
    P Part;
    TFrameRecipe Recipe;
};

// The windows' half of the part-type catalogue (engine/operations/
// partcatalogue.cpp): how the frame of every part type with a frame is made,
// one row per part type named by its member, in member order (checked below).
constexpr TFrameRow kFrameRows[] = {
    { P::optReplaceText, TextOcs(O::tooAllOcs, L::tolMultiLine) },
    { P::optReplaceTextType, Plain(C::fcTypeOcs) },
    { P::optReplaceTextPartByText, TextPartWord(true, true) },
    { P::optReplaceTextPartByType, TextPartType(true) },
    { P::optReplaceTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optReplaceTextWholeText, Plain(C::fcLabel) },
    { P::optReplaceTextLineBreaks, Plain(C::fcLabel) },
    { P::optReplaceLineText, TextOcs(O::tooAllOcs, L::tolSingleLine) },
    { P::optReplaceLineTextType, Plain(C::fcTypeOcs) },
    { P::optReplaceLineTextPartByText, TextPartWord(false, true) },
    { P::optReplaceLineTextPartByType, TextPartType(true) },
    { P::optReplaceLineTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optReplaceLineTextWholeText, Plain(C::fcLabel) },
    { P::optReplaceLinesLineByNumber, Plain(C::fcSimplePos) },
    { P::optReplaceLinesRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optReplaceLinesRangeByText, AreaFilter(R::rptAllowRepeat) },
    { P::optReplaceLinesByFilter, Plain(C::fcLineFilter) },
    { P::optReplaceLinesAllLines, Plain(C::fcLabel) },
    { P::optReplaceTextWithText, TextOcs(O::tooSimpleOcsRegexOnly, L::tolMultiLine) },
    { P::optReplaceTextWithCharType, Plain(C::fcCharTypeSimple) },
    { P::optReplaceTextWithLineBreak, Plain(C::fcLineBreak) },
    { P::optReplaceTextWithPartByText, TextPartWord(true, false) },
    { P::optReplaceTextWithPartByType, TextPartType(false) },
    { P::optReplaceTextWithPartByPos, Plain(C::fcRelCharPos) },
    { P::optReplaceTextWithVariable, Plain(C::fcVariable) },
    { P::optReplaceLineTextWithText, TextOcs(O::tooSimpleOcsRegexOnly, L::tolSingleLine) },
    { P::optReplaceLineTextWithCharType, Plain(C::fcCharTypeSimple) },
    { P::optReplaceLineTextWithPartByText, TextPartWord(false, false) },
    { P::optReplaceLineTextWithPartByType, TextPartType(false) },
    { P::optReplaceLineTextWithPartByPos, Plain(C::fcRelCharPos) },
    { P::optReplaceLineTextWithList, Plain(C::fcLinesAsColumn) },
    { P::optReplaceLineTextWithSequenceOrdered, Plain(C::fcSequence) },
    { P::optReplaceLineTextWithSequenceRandom, Plain(C::fcSequence) },
    { P::optReplaceLineTextWithVariable, Plain(C::fcVariable) },
    { P::optReplaceLinesWithLineByNumber, Plain(C::fcSimplePos) },
    { P::optReplaceLinesWithRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optReplaceLinesWithRangeByText, AreaFilter(R::rptDoNotAllowRepeat) },
    { P::optReplaceLinesWithNewLines, TextOcs(O::tooNoControls, L::tolMultiLine) },
    { P::optReplaceLinesWithVariable, Plain(C::fcVariable) },
    { P::optInsertTextOnPos, Plain(C::fcSimplePos) },
    { P::optInsertTextOnBeforeOrAfterText, TextPartWord(true, false) },
    { P::optInsertTextOnBeforeOrAfterType, TextPartType(false) },
    { P::optInsertTextOnBeforeOrAfterChars, Plain(C::fcRelChars) },
    { P::optInsertLineTextOnPos, Plain(C::fcSimplePos) },
    { P::optInsertLineTextOnBeforeOrAfterText, TextPartWord(false, false) },
    { P::optInsertLineTextOnBeforeOrAfterType, TextPartType(false) },
    { P::optInsertLineTextOnBeforeOrAfterChars, Plain(C::fcRelChars) },
    { P::optInsertLinesOnPos, Plain(C::fcSimplePos) },
    { P::optInsertLinesOnBeforeFilteredLine, Plain(C::fcLineFilter) },
    { P::optInsertLinesOnAfterFilteredLine, Plain(C::fcLineFilter) },
    { P::optInsertText, TextOcs(O::tooSimpleOcsRegexOnly, L::tolMultiLine) },
    { P::optInsertTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optInsertTextLineBreak, Plain(C::fcLineBreak) },
    { P::optInsertTextPartByText, TextPartWord(true, false) },
    { P::optInsertTextPartByType, TextPartType(false) },
    { P::optInsertTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optInsertTextFromVariable, Plain(C::fcVariable) },
    { P::optInsertLineText, TextOcs(O::tooSimpleOcsRegexOnly, L::tolSingleLine) },
    { P::optInsertLineTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optInsertLineTextPartByText, TextPartWord(false, false) },
    { P::optInsertLineTextPartByType, TextPartType(false) },
    { P::optInsertLineTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optInsertLineTextSequenceOrdered, Plain(C::fcSequence) },
    { P::optInsertLineTextSequenceRandom, Plain(C::fcSequence) },
    { P::optInsertLineTextList, Plain(C::fcLinesAsColumn) },
    { P::optInsertLineTextFromVariable, Plain(C::fcVariable) },
    { P::optInsertLinesLineByNumber, Plain(C::fcSimplePos) },
    { P::optInsertLinesRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optInsertLinesRangeByText, AreaFilter(R::rptDoNotAllowRepeat) },
    { P::optInsertLinesNewLines, TextOcs(O::tooNoControls, L::tolMultiLine) },
    { P::optInsertLinesFromVariable, Plain(C::fcVariable) },
    { P::optMoveText, TextOcs(O::tooSimpleOcs, L::tolMultiLine) },
    { P::optMoveTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optMoveTextPartByText, TextPartWord(true, false) },
    { P::optMoveTextPartByType, TextPartType(false) },
    { P::optMoveTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optMoveLineText, TextOcs(O::tooSimpleOcs, L::tolSingleLine) },
    { P::optMoveLineTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optMoveLineTextPartByText, TextPartWord(false, false) },
    { P::optMoveLineTextPartByType, TextPartType(false) },
    { P::optMoveLineTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optMoveLinesLineByNumber, Plain(C::fcSimplePos) },
    { P::optMoveLinesRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optMoveLinesRangeByText, AreaFilter(R::rptDoNotAllowRepeat) },
    { P::optMoveTextToLeftOrRight, Plain(C::fcShiftPos) },
    { P::optMoveTextToBeforeOrAfterText, TextPartWord(true, false) },
    { P::optMoveTextToBeforeOrAfterType, TextPartType(false) },
    { P::optMoveTextToPos, Plain(C::fcSimplePos) },
    { P::optMoveLineTextToLeftOrRight, Plain(C::fcShiftPos) },
    { P::optMoveLineTextToBeforeOrAfterText, TextPartWord(false, false) },
    { P::optMoveLineTextToBeforeOrAfterType, TextPartType(false) },
    { P::optMoveLineTextToPos, Plain(C::fcSimplePos) },
    { P::optMoveLinesToLineByNumer, Plain(C::fcSimplePos) },
    { P::optMoveLinesToUpDown, Plain(C::fcShiftPos) },
    { P::optMoveLinesToBeforeLineByFilter, Plain(C::fcLineFilter) },
    { P::optMoveLinesToAfterLineByFilter, Plain(C::fcLineFilter) },
    { P::optSwapText, TextOcs(O::tooSimpleOcs, L::tolMultiLine) },
    { P::optSwapTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optSwapTextPartByText, TextPartWord(true, false) },
    { P::optSwapTextPartByType, TextPartType(false) },
    { P::optSwapTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optSwapLineText, TextOcs(O::tooSimpleOcs, L::tolSingleLine) },
    { P::optSwapLineTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optSwapLineTextPartByText, TextPartWord(false, false) },
    { P::optSwapLineTextPartByType, TextPartType(false) },
    { P::optSwapLineTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optSwapLinesLineByNumber, Plain(C::fcSimplePos) },
    { P::optSwapLinesRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optSwapLinesRangeByText, AreaFilter(R::rptDoNotAllowRepeat) },
    { P::optSwapWithText, TextOcs(O::tooSimpleOcs, L::tolMultiLine) },
    { P::optSwapWithTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optSwapWithTextPartByText, TextPartWord(true, false) },
    { P::optSwapWithTextPartByType, TextPartType(false) },
    { P::optSwapWithTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optSwapWithLineText, TextOcs(O::tooSimpleOcs, L::tolSingleLine) },
    { P::optSwapWithLineTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optSwapWithLineTextPartByText, TextPartWord(false, false) },
    { P::optSwapWithLineTextPartByType, TextPartType(false) },
    { P::optSwapWithLineTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optSwapLinesWithLineByNumber, Plain(C::fcSimplePos) },
    { P::optSwapLinesWithRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optSwapLinesWithRangeByText, AreaFilter(R::rptDoNotAllowRepeat) },
    { P::optRemoveText, TextOcs(O::tooAllOcs, L::tolMultiLine) },
    { P::optRemoveTextCharType, Plain(C::fcTypeOcs) },
    { P::optRemoveTextPartByText, TextPartWord(true, true) },
    { P::optRemoveTextPartByType, TextPartType(true) },
    { P::optRemoveTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optRemoveTextSpaces, Plain(C::fcRemoveSpaces) },
    { P::optRemoveTextLineBreaks, Plain(C::fcRemoveLineBreaks) },
    { P::optRemoveTextWholeText, Plain(C::fcLabel) },
    { P::optRemoveLineText, TextOcs(O::tooAllOcs, L::tolSingleLine) },
    { P::optRemoveLineTextCharType, Plain(C::fcTypeOcs) },
    { P::optRemoveLineTextPartByText, TextPartWord(false, true) },
    { P::optRemoveLineTextPartByType, TextPartType(true) },
    { P::optRemoveLineTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optRemoveLineTextSpaces, Plain(C::fcRemoveSpaces) },
    { P::optRemoveLineTextWholeText, Plain(C::fcLabel) },
    { P::optRemoveLinesLineByNumber, Plain(C::fcSimplePos) },
    { P::optRemoveLinesRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optRemoveLinesRangeByText, AreaFilter(R::rptAllowRepeat) },
    { P::optRemoveLinesByFilter, Plain(C::fcLineFilter) },
    { P::optRemoveLinesBlanks, Plain(C::fcRemoveBlankLines) },
    { P::optRemoveLinesDuplicates, Plain(C::fcLabel) },
    { P::optRemoveLinesRepetitions, Plain(C::fcTextAndCount) },
    { P::optRemoveLinesAllLines, Plain(C::fcLabel) },
    { P::optExtractTextCharType, Plain(C::fcTypeOcs) },
    { P::optExtractTextPartByText, TextPartWord(true, true) },
    { P::optExtractTextPartByType, TextPartType(false) },
    { P::optExtractTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optExtractLineTextCharType, Plain(C::fcTypeOcs) },
    { P::optExtractLineTextPartByText, TextPartWord(false, true) },
    { P::optExtractLineTextPartByType, TextPartType(false) },
    { P::optExtractLineTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optExtractLinesLineByNumber, Plain(C::fcSimplePos) },
    { P::optExtractLinesRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optExtractLinesRangeByText, AreaFilter(R::rptAllowRepeat) },
    { P::optExtractLinesByFilter, Plain(C::fcLineFilter) },
    { P::optChangeCaseOfTextWholeText, Plain(C::fcLabel) },
    { P::optChangeCaseOfText, TextOcs(O::tooAllOcs, L::tolMultiLine) },
    { P::optChangeCaseOfTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optChangeCaseOfTextPartByText, TextPartWord(true, false) },
    { P::optChangeCaseOfTextPartByType, TextPartType(false) },
    { P::optChangeCaseOfTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optChangeCaseOfLineTextWholeText, Plain(C::fcLabel) },
    { P::optChangeCaseOfLineText, TextOcs(O::tooAllOcs, L::tolSingleLine) },
    { P::optChangeCaseOfLineTextCharType, Plain(C::fcCharTypeSimple) },
    { P::optChangeCaseOfLineTextPartByText, TextPartWord(false, false) },
    { P::optChangeCaseOfLineTextPartByType, TextPartType(false) },
    { P::optChangeCaseOfLineTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optChangeTextCaseBySpecification, Plain(C::fcNotationCriteria) },
    { P::optChangeLineTextCaseBySpecification, Plain(C::fcNotationCriteria) },
    { P::optIndentLinesLineByNumber, Plain(C::fcSimplePos) },
    { P::optIndentLinesRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optIndentLinesRangeByText, AreaFilter(R::rptAllowRepeat) },
    { P::optIndentLinesByFilter, Plain(C::fcLineFilter) },
    { P::optIndentLinesAllLines, Plain(C::fcLabel) },
    { P::optIndentLinesLikeSpecified, Plain(C::fcIndent) },
    { P::optIndentLinesLikeLineByNumber, Plain(C::fcIndentLikeLineX) },
    { P::optIndentLinesLikeRelativeLine, Plain(C::fcIndentLikeLineRel) },
    { P::optIndentLinesLikeLineWithText, Plain(C::fcIndentLikeLineWithTxt) },
    { P::optSaveToVariable, Plain(C::fcSaveToVariable) },
    { P::optSaveTextCharType, Plain(C::fcTypeOcs) },
    { P::optSaveTextPartByText, TextPartWord(true, false) },
    { P::optSaveTextPartByType, TextPartType(false) },
    { P::optSaveTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optSaveTextWholeText, Plain(C::fcLabel) },
    { P::optSaveLineTextCharType, Plain(C::fcTypeOcs) },
    { P::optSaveLineTextPartByText, TextPartWord(true, false) },
    { P::optSaveLineTextPartByType, TextPartType(false) },
    { P::optSaveLineTextPartByPos, Plain(C::fcRelCharPos) },
    { P::optSaveLineTextWholeText, Plain(C::fcLabel) },
    { P::optSaveLinesLineBynumber, Plain(C::fcSimplePos) },
    { P::optSaveLinesRangeByNumbers, Plain(C::fcRelCharPos) },
    { P::optSaveLinesRangeByText, AreaFilter(R::rptAllowRepeat) },
    { P::optSaveLinesByFilter, Plain(C::fcLineFilter) },
    { P::optSaveLinesAllLines, Plain(C::fcLabel) },
    { P::optSaveVariable, Plain(C::fcVariable) },
    { P::optSaveConstant, Plain(C::fcText) },
    { P::optSaveFileInfo, Plain(C::fcFileInfo) },
    { P::optSaveFileContent, Plain(C::fcFileContent) },
    { P::optSaveCurrentDateTime, Plain(C::fcCurrentDate) },
    { P::optMultiReplace, Plain(C::fcMultiReplace) },
    { P::optLineTextMultiReplace, Plain(C::fcMultiReplace) },
    { P::optCsv, Plain(C::fcCsv) },
    { P::optLineTextCsv, Plain(C::fcCsv) },
    { P::optLineFilter, Plain(C::fcLineFilter) },
    { P::optTextFilter, Plain(C::fcTextFilter) },
    { P::optVariableFilter, Plain(C::fcVariableFilter) },
    { P::optAreaLimiter, AreaFilter(R::rptAllowRepeat) },
    { P::optVariableLimiter, Plain(C::fcVariable) },
    { P::optRepeater, Plain(C::fcRepeater) },
    { P::optChangeEncoding, Plain(C::fcEncoding) },
    { P::optChangeLineBreaks, Plain(C::fcConvertLineBreaks) },
};

constexpr int kPartTypeCount = EnumCount<P>();
constexpr int kReservedPart = static_cast<int>(P::optTextAdjustLbPosBeforeAfter);

constexpr bool RowsAscendWithoutGaps()
{
    int expected = 1;
    for (const TFrameRow& row : kFrameRows) {
        if (expected == kReservedPart)
            ++expected;
        if (static_cast<int>(row.Part) != expected)
            return false;
        ++expected;
    }
    return expected == kPartTypeCount;
}
static_assert(RowsAscendWithoutGaps(), "one frame per part type, in ordinal order, none for the reserved one");

// The row of `ordinal`: the rows skip 0 and the reserved part type.
constexpr int RowIndexOf(int ordinal)
{
    return ordinal < kReservedPart ? ordinal - 1 : ordinal - 2;
}

} // namespace

std::optional<TFrameRecipe> FrameRecipeOf(TOperationPartType part)
{
    const int ordinal = static_cast<int>(part);
    if (!EnumOrdinalValid<P>(ordinal) || part == P::optUnKnown || ordinal == kReservedPart)
        return std::nullopt;
    return kFrameRows[RowIndexOf(ordinal)].Recipe;
}

bool HasFrame(TOperationPartType part)
{
    return FrameRecipeOf(part).has_value();
}

QString GetFrameName(TOperationPartType part)
{
    if (!HasFrame(part))
        return {};
    return QStringLiteral("ActionFrame") + GetOpPartTypeName(part).mid(3);
}

QString FrameClassName(TFrameClass frameClass)
{
    return QStringLiteral("TFrame") + EnumToName(frameClass).mid(2);
}

} // namespace pyrax
