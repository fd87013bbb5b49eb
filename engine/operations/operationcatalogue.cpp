/*
 * Holds one constant row per operation type, at the index of the operation's ordinal, giving its
 * action kind, editing type, left and right part-type ranges with their default parts, wording
 * keys, display name, symbol, add-menu place and, for the file operations only, the step the
 * processor runs. Compile-time checks walk the table once per kind of fault; each uses FirstBadRow
 * to find the first offending row and a static_assert with ReportBadRow, so that a faulty row
 * stops the build and is named by its index and member. At run time the table is only read: whole,
 * one row by operation with the otUnknown row as a fallback, or as one add-menu group sorted by
 * menu position.
 */
#include "engine/operations/operationcatalogue.h"

#include "runtime/system/rowcheck.h"

#include <algorithm>
#include <array>

namespace pyrax {
namespace {

using OT = TOperationType;
using PT = TOperationPartType;
using TAT = TTextActionType;
using ED = TEditingType;
using TT = TOperationTextType;
using OS = TOperationSymbol;
using AMG = TAddMenuGroup;
using AMB = TAddMenuBreak;

// A range of part types from `first` to `last`; the checks below require `last` not to come before
// `first`.
constexpr TPartTypeRange Parts(PT first, PT last)
{
    return { first, last };
}
// A range holding one part type, for operations whose side takes one kind of part, such as
// otTextMultiReplace.
constexpr TPartTypeRange Part(PT only)
{
    return { only, only };
}

// One row per operation, in member order (checked below).
constexpr std::array<TOperationInfo, EnumCount<OT>()> kOperations = { {
    { .Op = OT::otUnknown, .ActionType = TAT::tatAction, .EditingType = ED::editUnknown },
    { .Op = OT::otTextReplace,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Parts(PT::optReplaceText, PT::optReplaceTextLineBreaks),
      .Right = Parts(PT::optReplaceTextWithText, PT::optReplaceTextWithVariable),
      .DefaultLeft = PT::optReplaceText,
      .DefaultRight = PT::optReplaceTextWithText,
      .LeftWording = TT::ottTextReplace,
      .RightWording = TT::ottTextReplaceWith,
      .Name = u"Ersetzen",
      .Symbol = OS::osText,
      .Menu = { AMG::amgText, 1 } },
    { .Op = OT::otTextInsert,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Parts(PT::optInsertTextOnPos, PT::optInsertTextOnBeforeOrAfterChars),
      .Right = Parts(PT::optInsertText, PT::optInsertTextFromVariable),
      .DefaultLeft = PT::optInsertTextOnPos,
      .DefaultRight = PT::optInsertText,
      .LeftWording = TT::ottTextInsertOn,
      .RightWording = TT::ottTextInsert,
      .Name = u"Einfügen",
      .Symbol = OS::osText,
      .Menu = { AMG::amgText, 2 } },
    { .Op = OT::otTextMove,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Parts(PT::optMoveText, PT::optMoveTextPartByPos),
      .Right = Parts(PT::optMoveTextToLeftOrRight, PT::optMoveTextToPos),
      .DefaultLeft = PT::optMoveText,
      .DefaultRight = PT::optMoveTextToLeftOrRight,
      .LeftWording = TT::ottTextMove,
      .RightWording = TT::ottTextMoveTo,
      .Name = u"Verschieben",
      .Symbol = OS::osText,
      .Menu = { AMG::amgText, 3 } },
    { .Op = OT::otTextSwap,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Parts(PT::optSwapText, PT::optSwapTextPartByPos),
      .Right = Parts(PT::optSwapWithText, PT::optSwapWithTextPartByPos),
      .DefaultLeft = PT::optSwapText,
      .DefaultRight = PT::optSwapWithText,
      .LeftWording = TT::ottTextSwap,
      .RightWording = TT::ottTextSwapWith,
      .Name = u"Vertauschen",
      .Symbol = OS::osText,
      .Menu = { AMG::amgText, 4 } },
    { .Op = OT::otTextRemove,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Parts(PT::optRemoveText, PT::optRemoveTextWholeText),
      .DefaultLeft = PT::optRemoveText,
      .LeftWording = TT::ottTextRemove,
      .Name = u"Entfernen",
      .Symbol = OS::osText,
      .Menu = { AMG::amgText, 5 } },
    { .Op = OT::otTextExtract,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Parts(PT::optExtractTextCharType, PT::optExtractTextPartByPos),
      .DefaultLeft = PT::optExtractTextCharType,
      .LeftWording = TT::ottTextExtract,
      .Name = u"Extrahieren",
      .Symbol = OS::osText,
      .Menu = { AMG::amgText, 6 } },
    { .Op = OT::otTextChangeCase,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Parts(PT::optChangeCaseOfTextWholeText, PT::optChangeCaseOfTextPartByPos),
      .Right = Part(PT::optChangeTextCaseBySpecification),
      .DefaultLeft = PT::optChangeCaseOfTextWholeText,
      .DefaultRight = PT::optChangeTextCaseBySpecification,
      .LeftWording = TT::ottTextChangeCase,
      .RightWording = TT::ottTextChangeCaseTo,
      .Name = u"Schreibweise ändern",
      .Symbol = OS::osText,
      .Menu = { AMG::amgText, 7 } },
    { .Op = OT::otTextMultiReplace,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Part(PT::optMultiReplace),
      .DefaultLeft = PT::optMultiReplace,
      .LeftWording = TT::ottTextMultiReplace,
      .Name = u"Mehrfach-Ersetzen",
      .Symbol = OS::osText,
      .Menu = { AMG::amgText, 8, AMB::ambMore } },
    { .Op = OT::otTextCsvReplace,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Part(PT::optCsv),
      .DefaultLeft = PT::optCsv,
      .LeftWording = TT::ottTextCsvReplace,
      .Name = u"Ersetzen mit CSV-Datei",
      .Symbol = OS::osText,
      .Menu = { AMG::amgText, 9 } },
    { .Op = OT::otTextAdjustLbPos,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Part(PT::optTextAdjustLbPosBeforeAfter),
      .DefaultLeft = PT::optTextAdjustLbPosBeforeAfter,
      .Name = u"Zeilenumbruchsposition ändern",
      .Symbol = OS::osText },
    { .Op = OT::otLineTextReplace,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Parts(PT::optReplaceLineText, PT::optReplaceLineTextWholeText),
      .Right = Parts(PT::optReplaceLineTextWithText, PT::optReplaceLineTextWithVariable),
      .DefaultLeft = PT::optReplaceLineText,
      .DefaultRight = PT::optReplaceLineTextWithText,
      .LeftWording = TT::ottLineTextReplace,
      .RightWording = TT::ottLineTextReplaceWith,
      .Name = u"Ersetzen",
      .Symbol = OS::osLineText,
      .Menu = { AMG::amgLineText, 1 } },
    { .Op = OT::otLineTextInsert,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Parts(PT::optInsertLineTextOnPos, PT::optInsertLineTextOnBeforeOrAfterChars),
      .Right = Parts(PT::optInsertLineText, PT::optInsertLineTextFromVariable),
      .DefaultLeft = PT::optInsertLineTextOnPos,
      .DefaultRight = PT::optInsertLineText,
      .LeftWording = TT::ottLineTextInsertOn,
      .RightWording = TT::ottLineTextInsert,
      .Name = u"Einfügen",
      .Symbol = OS::osLineText,
      .Menu = { AMG::amgLineText, 2 } },
    { .Op = OT::otLineTextMove,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Parts(PT::optMoveLineText, PT::optMoveLineTextPartByPos),
      .Right = Parts(PT::optMoveLineTextToLeftOrRight, PT::optMoveLineTextToPos),
      .DefaultLeft = PT::optMoveLineText,
      .DefaultRight = PT::optMoveLineTextToLeftOrRight,
      .LeftWording = TT::ottLineTextMove,
      .RightWording = TT::ottLineTextMoveTo,
      .Name = u"Verschieben",
      .Symbol = OS::osLineText,
      .Menu = { AMG::amgLineText, 3 } },
    { .Op = OT::otLineTextSwap,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Parts(PT::optSwapLineText, PT::optSwapLineTextPartByPos),
      .Right = Parts(PT::optSwapWithLineText, PT::optSwapWithLineTextPartByPos),
      .DefaultLeft = PT::optSwapLineText,
      .DefaultRight = PT::optSwapWithLineText,
      .LeftWording = TT::ottLineTextSwap,
      .RightWording = TT::ottLineTextSwapWith,
      .Name = u"Vertauschen",
      .Symbol = OS::osLineText,
      .Menu = { AMG::amgLineText, 4 } },
    { .Op = OT::otLineTextRemove,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Parts(PT::optRemoveLineText, PT::optRemoveLineTextWholeText),
      .DefaultLeft = PT::optRemoveLineText,
      .LeftWording = TT::ottLineTextRemove,
      .Name = u"Entfernen",
      .Symbol = OS::osLineText,
      .Menu = { AMG::amgLineText, 5 } },
    { .Op = OT::otLineTextExtract,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Parts(PT::optExtractLineTextCharType, PT::optExtractLineTextPartByPos),
      .DefaultLeft = PT::optExtractLineTextCharType,
      .LeftWording = TT::ottLineTextExtract,
      .Name = u"Extrahieren",
      .Symbol = OS::osLineText,
      .Menu = { AMG::amgLineText, 6 } },
    { .Op = OT::otLineTextChangeCase,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Parts(PT::optChangeCaseOfLineTextWholeText, PT::optChangeCaseOfLineTextPartByPos),
      .Right = Part(PT::optChangeLineTextCaseBySpecification),
      .DefaultLeft = PT::optChangeCaseOfLineTextWholeText,
      .DefaultRight = PT::optChangeLineTextCaseBySpecification,
      .LeftWording = TT::ottLineTextChangeCase,
      .RightWording = TT::ottLineTextChangeCaseTo,
      .Name = u"Schreibweise ändern",
      .Symbol = OS::osLineText,
      .Menu = { AMG::amgLineText, 7 } },
    { .Op = OT::otLineTextMultiReplace,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Part(PT::optLineTextMultiReplace),
      .DefaultLeft = PT::optLineTextMultiReplace,
      .LeftWording = TT::ottLineTextMultiReplace,
      .Name = u"Mehrfach-Ersetzen",
      .Symbol = OS::osLineText,
      .Menu = { AMG::amgLineText, 8, AMB::ambMore } },
    { .Op = OT::otLineTextCsvReplace,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Part(PT::optLineTextCsv),
      .DefaultLeft = PT::optLineTextCsv,
      .LeftWording = TT::ottLineTextCsvReplace,
      .Name = u"Ersetzen mit CSV-Datei",
      .Symbol = OS::osLineText,
      .Menu = { AMG::amgLineText, 9 } },
    { .Op = OT::otLinesReplace,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editLines,
      .Left = Parts(PT::optReplaceLinesLineByNumber, PT::optReplaceLinesAllLines),
      .Right = Parts(PT::optReplaceLinesWithLineByNumber, PT::optReplaceLinesWithVariable),
      .DefaultLeft = PT::optReplaceLinesLineByNumber,
      .DefaultRight = PT::optReplaceLinesWithNewLines,
      .LeftWording = TT::ottLinesReplace,
      .RightWording = TT::ottLinesReplaceWith,
      .Name = u"Ersetzen",
      .Symbol = OS::osLines,
      .Menu = { AMG::amgLines, 1 } },
    { .Op = OT::otLinesMove,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editLines,
      .Left = Parts(PT::optMoveLinesLineByNumber, PT::optMoveLinesRangeByText),
      .Right = Parts(PT::optMoveLinesToLineByNumer, PT::optMoveLinesToAfterLineByFilter),
      .DefaultLeft = PT::optMoveLinesLineByNumber,
      .DefaultRight = PT::optMoveLinesToLineByNumer,
      .LeftWording = TT::ottLinesMove,
      .RightWording = TT::ottLinesMoveTo,
      .Name = u"Verschieben",
      .Symbol = OS::osLines,
      .Menu = { AMG::amgLines, 3 } },
    { .Op = OT::otLinesSwap,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editLines,
      .Left = Parts(PT::optSwapLinesLineByNumber, PT::optSwapLinesRangeByText),
      .Right = Parts(PT::optSwapLinesWithLineByNumber, PT::optSwapLinesWithRangeByText),
      .DefaultLeft = PT::optSwapLinesLineByNumber,
      .DefaultRight = PT::optSwapLinesWithLineByNumber,
      .LeftWording = TT::ottLinesSwap,
      .RightWording = TT::ottLinesSwapWith,
      .Name = u"Vertauschen",
      .Symbol = OS::osLines,
      .Menu = { AMG::amgLines, 4 } },
    { .Op = OT::otLinesIndent,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editLines,
      .Left = Parts(PT::optIndentLinesLineByNumber, PT::optIndentLinesAllLines),
      .Right = Parts(PT::optIndentLinesLikeSpecified, PT::optIndentLinesLikeLineWithText),
      .DefaultLeft = PT::optIndentLinesAllLines,
      .DefaultRight = PT::optIndentLinesLikeSpecified,
      .LeftWording = TT::ottLinesIndent,
      .RightWording = TT::ottLinesIndentLike,
      .Name = u"Einrücken",
      .Symbol = OS::osLines,
      .Menu = { AMG::amgLines, 5 } },
    { .Op = OT::otLinesRemove,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editLines,
      .Left = Parts(PT::optRemoveLinesLineByNumber, PT::optRemoveLinesAllLines),
      .DefaultLeft = PT::optRemoveLinesLineByNumber,
      .LeftWording = TT::ottLinesRemove,
      .Name = u"Entfernen",
      .Symbol = OS::osLines,
      .Menu = { AMG::amgLines, 6 } },
    { .Op = OT::otLinesInsert,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editLines,
      .Left = Parts(PT::optInsertLinesOnPos, PT::optInsertLinesOnAfterFilteredLine),
      .Right = Parts(PT::optInsertLinesLineByNumber, PT::optInsertLinesFromVariable),
      .DefaultLeft = PT::optInsertLinesOnPos,
      .DefaultRight = PT::optInsertLinesNewLines,
      .LeftWording = TT::ottLinesInsertOn,
      .RightWording = TT::ottLinesInsert,
      .Name = u"Einfügen",
      .Symbol = OS::osLines,
      .Menu = { AMG::amgLines, 2 } },
    { .Op = OT::otLinesExtract,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editLines,
      .Left = Parts(PT::optExtractLinesLineByNumber, PT::optExtractLinesByFilter),
      .DefaultLeft = PT::optExtractLinesLineByNumber,
      .LeftWording = TT::ottLinesExtract,
      .Name = u"Extrahieren",
      .Symbol = OS::osLines,
      .Menu = { AMG::amgLines, 7 } },
    { .Op = OT::otSaveToVariableText,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editText,
      .Left = Parts(PT::optSaveTextCharType, PT::optSaveTextWholeText),
      .Right = Part(PT::optSaveToVariable),
      .DefaultLeft = PT::optSaveTextCharType,
      .DefaultRight = PT::optSaveToVariable,
      .LeftWording = TT::ottTextSave,
      .RightWording = TT::ottTextSaveTo,
      .Name = u"Speichere Text",
      .Symbol = OS::osVariables,
      .Menu = { AMG::amgVariables, 1 } },
    { .Op = OT::otSaveToVariableLineText,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editTextOfLines,
      .Left = Parts(PT::optSaveLineTextCharType, PT::optSaveLineTextWholeText),
      .Right = Part(PT::optSaveToVariable),
      .DefaultLeft = PT::optSaveLineTextCharType,
      .DefaultRight = PT::optSaveToVariable,
      .LeftWording = TT::ottLineTextSave,
      .RightWording = TT::ottLineTextSaveTo,
      .Name = u"Speichere Zeilentext",
      .Symbol = OS::osVariables,
      .Menu = { AMG::amgVariables, 2 } },
    { .Op = OT::otSaveToVariableLines,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editLines,
      .Left = Parts(PT::optSaveLinesLineBynumber, PT::optSaveLinesAllLines),
      .Right = Part(PT::optSaveToVariable),
      .DefaultLeft = PT::optSaveLinesLineBynumber,
      .DefaultRight = PT::optSaveToVariable,
      .LeftWording = TT::ottLinesSave,
      .RightWording = TT::ottLinesSaveTo,
      .Name = u"Speichere Zeilen",
      .Symbol = OS::osVariables,
      .Menu = { AMG::amgVariables, 3 } },
    { .Op = OT::otSaveToVariableVariable,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editVariable,
      .Left = Part(PT::optSaveVariable),
      .Right = Part(PT::optSaveToVariable),
      .DefaultLeft = PT::optSaveVariable,
      .DefaultRight = PT::optSaveToVariable,
      .LeftWording = TT::ottVariableSave,
      .RightWording = TT::ottVariableSaveTo,
      .Name = u"Speichere Variableninhalt",
      .Symbol = OS::osVariables,
      .Menu = { AMG::amgVariables, 4 } },
    { .Op = OT::otSaveToVariableConstant,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editVariable,
      .Left = Part(PT::optSaveConstant),
      .Right = Part(PT::optSaveToVariable),
      .DefaultLeft = PT::optSaveConstant,
      .DefaultRight = PT::optSaveToVariable,
      .LeftWording = TT::ottConstantSave,
      .RightWording = TT::ottConstantSaveTo,
      .Name = u"Speichere festen Wert",
      .Symbol = OS::osVariables,
      .Menu = { AMG::amgVariables, 5 } },
    { .Op = OT::otSaveToVariableFileInfo,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editVariable,
      .Left = Part(PT::optSaveFileInfo),
      .Right = Part(PT::optSaveToVariable),
      .DefaultLeft = PT::optSaveFileInfo,
      .DefaultRight = PT::optSaveToVariable,
      .LeftWording = TT::ottFileInfoSave,
      .RightWording = TT::ottFileInfoSaveTo,
      .Name = u"Speichere Dateiinformationen",
      .Symbol = OS::osVariables,
      .Menu = { AMG::amgVariables, 6 } },
    { .Op = OT::otSaveToVariableFileContent,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editVariable,
      .Left = Part(PT::optSaveFileContent),
      .Right = Part(PT::optSaveToVariable),
      .DefaultLeft = PT::optSaveFileContent,
      .DefaultRight = PT::optSaveToVariable,
      .LeftWording = TT::ottFileContentSave,
      .RightWording = TT::ottFileContentSaveTo,
      .Name = u"Speichere Dateiinhalt",
      .Symbol = OS::osVariables,
      .Menu = { AMG::amgVariables, 7 } },
    { .Op = OT::otSaveToVariableCurrentDateTime,
      .ActionType = TAT::tatAction,
      .EditingType = ED::editVariable,
      .Left = Part(PT::optSaveCurrentDateTime),
      .Right = Part(PT::optSaveToVariable),
      .DefaultLeft = PT::optSaveCurrentDateTime,
      .DefaultRight = PT::optSaveToVariable,
      .LeftWording = TT::ottCurrentDateSave,
      .RightWording = TT::ottCurrentDateSaveTo,
      .Name = u"Speichere aktuelles Datum",
      .Symbol = OS::osVariables,
      .Menu = { AMG::amgVariables, 8 } },
    { .Op = OT::otChangeLineBreaks,
      .ActionType = TAT::tatFileAction,
      .EditingType = ED::editFile,
      .Left = Part(PT::optChangeLineBreaks),
      .DefaultLeft = PT::optChangeLineBreaks,
      .LeftWording = TT::ottChangeLineBreaks,
      .Name = u"Zeilenumbruchskodierung ändern",
      .Symbol = OS::osFileEncoding,
      .Menu = { AMG::amgFileEncoding, 2 },
      .FileStep = ApplyLineBreaksStep },
    { .Op = OT::otChangeEncoding,
      .ActionType = TAT::tatFileAction,
      .EditingType = ED::editFile,
      .Left = Part(PT::optChangeEncoding),
      .DefaultLeft = PT::optChangeEncoding,
      .LeftWording = TT::ottChangeEncoding,
      .Name = u"Dateikodierung ändern",
      .Symbol = OS::osFileEncoding,
      .Menu = { AMG::amgFileEncoding, 1 },
      .FileStep = ApplyEncodingStep },
    { .Op = OT::otLineFilter,
      .ActionType = TAT::tatLineFilter,
      .EditingType = ED::editUnknown,
      .Left = Part(PT::optLineFilter),
      .DefaultLeft = PT::optLineFilter,
      .LeftWording = TT::ottLineFilter,
      .Name = u"Zeilenfilter",
      .Symbol = OS::osGroups,
      .Menu = { AMG::amgGroups, 1 } },
    { .Op = OT::otTextFilter,
      .ActionType = TAT::tatContentFilter,
      .EditingType = ED::editUnknown,
      .Left = Part(PT::optTextFilter),
      .DefaultLeft = PT::optTextFilter,
      .LeftWording = TT::ottTextFilter,
      .Name = u"Textfilter",
      .Symbol = OS::osGroups,
      .Menu = { AMG::amgGroups, 2 } },
    { .Op = OT::otVariableFilter,
      .ActionType = TAT::tatContentFilter,
      .EditingType = ED::editUnknown,
      .Left = Part(PT::optVariableFilter),
      .DefaultLeft = PT::optVariableFilter,
      .LeftWording = TT::ottVariableFilter,
      .Name = u"Variablenfilter",
      .Symbol = OS::osGroups,
      .Menu = { AMG::amgGroups, 3 } },
    { .Op = OT::otAreaLimiter,
      .ActionType = TAT::tatAreaLimiter,
      .EditingType = ED::editUnknown,
      .Left = Part(PT::optAreaLimiter),
      .DefaultLeft = PT::optAreaLimiter,
      .LeftWording = TT::ottAreaLimiter,
      .Name = u"Bereich bearbeiten",
      .Symbol = OS::osGroups,
      .Menu = { AMG::amgGroups, 4, AMB::ambSeparator } },
    { .Op = OT::otVariableLimiter,
      .ActionType = TAT::tatVariableLimiter,
      .EditingType = ED::editUnknown,
      .Left = Part(PT::optVariableLimiter),
      .DefaultLeft = PT::optVariableLimiter,
      .LeftWording = TT::ottVariableLimiter,
      .Name = u"Variableninhalt bearbeiten",
      .Symbol = OS::osGroups,
      .Menu = { AMG::amgGroups, 5 } },
    { .Op = OT::otRepeater,
      .ActionType = TAT::tatRepeater,
      .EditingType = ED::editUnknown,
      .Left = Part(PT::optRepeater),
      .DefaultLeft = PT::optRepeater,
      .LeftWording = TT::ottRepeater,
      .Name = u"Wiederholen",
      .NameContext = kOperationContext,
      .Symbol = OS::osGroups,
      .Menu = { AMG::amgGroups, 6, AMB::ambSeparator } },
} };

// --- Compile-time checks: one per kind of fault, each naming the first bad
// row (its index and member, see runtime/system/rowcheck.h).

// The member the row at `index` names (otUnknown for -1).
constexpr OT MemberAt(int index)
{
    // Turns an index from a check into the member reported with it; a negative index maps to
    // otUnknown, so no array read is made with it.
    return index < 0 ? OT::otUnknown : kOperations[static_cast<std::size_t>(index)].Op;
}

// The operations a user can add: all but otUnknown and the reserved one.
constexpr bool Offered(const TOperationInfo& row)
{
    // otTextAdjustLbPos has a row but is not offered; accordingly its row has no wording keys and
    // no menu place, which the checks below require of every row that is not offered.
    return row.Op != OT::otUnknown && row.Op != OT::otTextAdjustLbPos;
}

// An empty range must also have its end at optUnKnown; a filled one must not end before it starts,
// which relies on the part types of a range being consecutive members.
constexpr bool RangeWellFormed(const TPartTypeRange& range)
{
    return range.Empty() ? range.Last == PT::optUnKnown : range.Last >= range.First;
}

// A default part lies in its range; an empty range has none, and a range
// that an offered operation has needs one.
constexpr bool DefaultFits(PT part, const TPartTypeRange& range)
{
    // For example, otLinesReplace's right default optReplaceLinesWithNewLines must lie in its
    // right range from optReplaceLinesWithLineByNumber to optReplaceLinesWithVariable, while
    // otLinesRemove, which has no right range, must keep optUnKnown as its right default.
    return range.Empty() ? part == PT::optUnKnown : range.Contains(part);
}

// Within its submenu, the row's position is one of 1 .. the submenu's
// entries, held by no other row, and the first entry has no break before it.
constexpr bool MenuPlaceBad(const TOperationInfo& row)
{
    // A row outside every submenu passes only if it is not offered and has position 0 and no
    // break, so every offered operation needs a submenu place.
    if (row.Menu.Group == AMG::amgNone)
        return Offered(row) || row.Menu.Position != 0 || row.Menu.Break != AMB::ambNone;
    // A row in a submenu must be one a user can add; otUnknown and otTextAdjustLbPos may not
    // appear in any menu.
    if (!Offered(row))
        return true;
    // `count` is the number of rows in the row's submenu, which bounds the positions; `sameSpot`
    // counts rows at the same position, including the row itself.
    int count = 0;
    int sameSpot = 0;
    for (const TOperationInfo& other : kOperations) {
        if (other.Menu.Group != row.Menu.Group)
            continue;
        ++count;
        if (other.Menu.Position == row.Menu.Position)
            ++sameSpot;
    }
    // Bad when the position is shared or outside 1..count. In amgFileEncoding, for example, count
    // is 2 and otChangeEncoding has 1 and otChangeLineBreaks 2, so both pass; a third row with
    // position 2 would make sameSpot 2 for two of them.
    return sameSpot != 1 || row.Menu.Position < 1 || row.Menu.Position > count
           || (row.Menu.Position == 1 && row.Menu.Break != AMB::ambNone);
}

// The row at index i must hold the member with ordinal i, which GetOperationInfo relies on. If the
// otLinesMove and otLinesSwap rows changed places, the first bad index would be otLinesMove's
// ordinal.
constexpr int kRowOutOfOrder =
    FirstBadRow(kOperations, [](const TOperationInfo& row, int index) { return static_cast<int>(row.Op) != index; });
// Unlike the other checks, the member is made from the index itself, because the row at a bad
// index holds the wrong member; the report then names the member whose row belongs there, in the
// example otLinesMove.
static_assert(ReportBadRow<kRowOutOfOrder, static_cast<OT>(kRowOutOfOrder)>(),
              "operation row out of member order, or missing: Member's row belongs at Index");

// Both sides are checked on every row, including the ones not offered.
constexpr int kRangeMalformed = FirstBadRow(kOperations, [](const TOperationInfo& row, int) {
    return !RangeWellFormed(row.Left) || !RangeWellFormed(row.Right);
});
static_assert(ReportBadRow<kRangeMalformed, MemberAt(kRangeMalformed)>(),
              "operation row: a part range ends before it starts, or an empty range has an end");

// Only offered operations must have left part types; otUnknown and the reserved row may have none.
constexpr int kPartsMissing =
    FirstBadRow(kOperations, [](const TOperationInfo& row, int) { return Offered(row) && row.Left.Empty(); });
static_assert(ReportBadRow<kPartsMissing, MemberAt(kPartsMissing)>(),
              "operation row: an operation a user can add has no left part types (.Left)");

// Checked on every row, so a row without a right range must also have no right default.
constexpr int kDefaultPartBad = FirstBadRow(kOperations, [](const TOperationInfo& row, int) {
    return !DefaultFits(row.DefaultLeft, row.Left) || !DefaultFits(row.DefaultRight, row.Right);
});
static_assert(ReportBadRow<kDefaultPartBad, MemberAt(kDefaultPartBad)>(),
              "operation row: a default part (.DefaultLeft/.DefaultRight) is missing or outside its part range");

// A row that is not offered must have no wording keys at all.
constexpr int kWordingMissing = FirstBadRow(kOperations, [](const TOperationInfo& row, int) {
    if (!Offered(row))
        return row.LeftWording != TT::ottUnknown || row.RightWording != TT::ottUnknown;
    // An offered row needs a left wording key, and a right one exactly when it has a right range:
    // otTextRemove, with neither right range nor right wording, passes, while giving it a right
    // wording key would fail.
    return row.LeftWording == TT::ottUnknown || (row.RightWording != TT::ottUnknown) == row.Right.Empty();
});
static_assert(ReportBadRow<kWordingMissing, MemberAt(kWordingMissing)>(),
              "operation row: a wording key is missing (.LeftWording, and .RightWording exactly with a right part)");

constexpr int kNameMissing = FirstBadRow(kOperations, [](const TOperationInfo& row, int) {
    // Every operation row needs both a name and a symbol; the otUnknown row, on the contrary,
    // fails the check if it has both.
    return (row.Op != OT::otUnknown) == (row.Name[0] == u'\0' || row.Symbol == OS::osNone);
});
static_assert(ReportBadRow<kNameMissing, MemberAt(kNameMissing)>(),
              "operation row: the name (.Name) or the symbol (.Symbol) is missing");

// Checks every row's add-menu place with MenuPlaceBad, which compares it with all rows of its
// submenu.
constexpr int kMenuPlaceBad =
    FirstBadRow(kOperations, [](const TOperationInfo& row, int) { return MenuPlaceBad(row); });
static_assert(ReportBadRow<kMenuPlaceBad, MemberAt(kMenuPlaceBad)>(),
              "operation row: bad add-menu place (.Menu): none, a position outside 1..entries or taken twice, "
              "or a break before the first entry");

constexpr int kFileStepBad = FirstBadRow(kOperations, [](const TOperationInfo& row, int) {
    // Exactly the rows of kind tatFileAction, otChangeLineBreaks and otChangeEncoding here, carry
    // a step, so the processor can run every file operation through its row.
    return (row.ActionType == TAT::tatFileAction) != (row.FileStep != nullptr);
});
static_assert(ReportBadRow<kFileStepBad, MemberAt(kFileStepBad)>(),
              "operation row: a file operation (tatFileAction) needs its .FileStep, and no other operation has one");

} // namespace

std::span<const TOperationInfo> OperationCatalogue()
{
    // The table is static, so the span stays valid for the whole run.
    return kOperations;
}

const TOperationInfo& GetOperationInfo(TOperationType op)
{
    const int ordinal = static_cast<int>(op);
    // An ordinal EnumOrdinalValid does not accept gets the otUnknown row at index 0 instead of a
    // read outside the array.
    return EnumOrdinalValid<OT>(ordinal) ? kOperations[static_cast<std::size_t>(ordinal)] : kOperations[0];
}

std::vector<TOperationType> GetAddMenuOperations(TAddMenuGroup group)
{
    std::vector<TOperationType> ops;
    // amgNone lists no operations, even though the rows without a menu place carry that group.
    if (group == AMG::amgNone)
        return ops;
    // Rows are collected in table order, which is member order and not menu order.
    for (const TOperationInfo& row : kOperations) {
        if (row.Menu.Group == group)
            ops.push_back(row.Op);
    }
    // The menu positions decide the order: for amgFileEncoding the table gives otChangeLineBreaks
    // first, but its position is 2, so the result is otChangeEncoding, then otChangeLineBreaks.
    // The positions within a group are unique by the checks above, so the order is fully
    // determined.
    std::sort(ops.begin(), ops.end(),
              [](OT a, OT b) { return GetOperationInfo(a).Menu.Position < GetOperationInfo(b).Menu.Position; });
    return ops;
}

} // namespace pyrax
