/*
 * Builds the catalogue of operation part types: one constexpr row per TOperationPartType member,
 * holding a maker for the part's settings data and its option caption. Some rows also carry a flag
 * for line-counted positions, a fourth value and sequence information. Rows sit at their member's
 * ordinal, so GetPartTypeInfo is a plain array index guarded by EnumOrdinalValid, with invalid
 * values mapped to the optUnKnown row. Compile-time checks run FirstBadRow over the table and,
 * through ReportBadRow, name the index and member of the first row that breaks a rule: member
 * order, presence of a data maker, presence of a caption, and LinesCounted only on position data.
 * PartTypeCatalogue exposes the whole table as a span.
 */
#include "engine/operations/partcatalogue.h"

#include "engine/operations/operationtexts.h"
#include "engine/operations/sertypes.h"
#include "runtime/system/rowcheck.h"

#include <array>

namespace pyrax {
namespace {

using PT = TOperationPartType;

// The maker of settings data of class T.
template <class T>
std::unique_ptr<TSerData> Make()
{
    // Returns a new default-constructed object of T, owned by the caller. Each instantiation has
    // its own address, so the table stores Make<T> as CreateData and the checks below compare
    // these addresses to tell which data class a row uses.
    return std::make_unique<T>();
}

// Special data for sequence rows that number in order; only the two ordered sequence rows use it.
constexpr TSpecialDataInfo SequenceOrdered()
{
    return { TSpecialDataType::sdtSequence, TSequenceType::sqtOrdered };
}
// Special data for sequence rows that number at random, used by the two Random rows.
constexpr TSpecialDataInfo SequenceRandom()
{
    return { TSpecialDataType::sdtSequence, TSequenceType::sqtRandom };
}

// A row whose positions count lines.
constexpr TPartTypeInfo LinesCounted(TPartTypeInfo row)
{
    // Takes the row by value and returns the changed copy, so it can wrap a row inside the
    // constexpr initializer. The check below allows this only on rows whose data holds positions.
    row.CountsLines = true;
    return row;
}

// One row per part type, in member order (checked below).
constexpr std::array<TPartTypeInfo, EnumCount<PT>()> kPartTypes = { {
    { PT::optUnKnown, nullptr, u"" },
    { PT::optReplaceText, Make<TTextOcsData>, u"einen Text" },
    { PT::optReplaceTextType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optReplaceTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optReplaceTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optReplaceTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optReplaceTextWholeText, Make<TSerData>, u"den gesamten Text" },
    { PT::optReplaceTextLineBreaks, Make<TSerData>, u"Zeilenumbrüche" },
    { PT::optReplaceLineText, Make<TTextOcsData>, u"einen Text" },
    { PT::optReplaceLineTextType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optReplaceLineTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optReplaceLineTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optReplaceLineTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optReplaceLineTextWholeText, Make<TSerData>, u"den gesamten Text" },
    LinesCounted({ PT::optReplaceLinesLineByNumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted({ PT::optReplaceLinesRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optReplaceLinesRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optReplaceLinesByFilter, Make<TLineFilterData>, u"Zeilen durch Filter-Verwendung" },
    { PT::optReplaceLinesAllLines, Make<TSerData>, u"alle Zeilen" },
    { PT::optReplaceTextWithText, Make<TTextOcsData>, u"einen Text" },
    { PT::optReplaceTextWithCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optReplaceTextWithLineBreak, Make<TLineBreakData>, u"einen Zeilenumbruch" },
    { PT::optReplaceTextWithPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optReplaceTextWithPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optReplaceTextWithPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optReplaceTextWithVariable, Make<TVariableData>, u"Text aus Variable" },
    { PT::optReplaceLineTextWithText, Make<TTextOcsData>, u"einen Text" },
    { PT::optReplaceLineTextWithCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optReplaceLineTextWithPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optReplaceLineTextWithPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optReplaceLineTextWithPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optReplaceLineTextWithList, Make<TLinesAsColumnData>, u"Text aus einer Liste" },
    { PT::optReplaceLineTextWithSequenceOrdered, Make<TSequenceData>, u"fortlaufende Nummerierung", u"",
      SequenceOrdered() },
    { PT::optReplaceLineTextWithSequenceRandom, Make<TSequenceData>, u"zufällige Nummerierung", u"", SequenceRandom() },
    { PT::optReplaceLineTextWithVariable, Make<TVariableData>, u"Text aus Variable" },
    LinesCounted({ PT::optReplaceLinesWithLineByNumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted(
        { PT::optReplaceLinesWithRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optReplaceLinesWithRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optReplaceLinesWithNewLines, Make<TTextOcsData>, u"einen Text" },
    { PT::optReplaceLinesWithVariable, Make<TVariableData>, u"Zeilen aus Variable" },
    { PT::optInsertTextOnPos, Make<TSimplePosData>, u"an Position" },
    { PT::optInsertTextOnBeforeOrAfterText, Make<TTextPartWordData>, u"vor/hinter einem Text" },
    { PT::optInsertTextOnBeforeOrAfterType, Make<TTextPartTypeData>, u"vor/hinter einem Zeichentyp" },
    { PT::optInsertTextOnBeforeOrAfterChars, Make<TTextPartWordData>, u"vor/hinter jedem der Zeichen" },
    { PT::optInsertLineTextOnPos, Make<TSimplePosData>, u"an Position" },
    { PT::optInsertLineTextOnBeforeOrAfterText, Make<TTextPartWordData>, u"vor/hinter einem Text" },
    { PT::optInsertLineTextOnBeforeOrAfterType, Make<TTextPartTypeData>, u"vor/hinter einem Zeichentyp" },
    { PT::optInsertLineTextOnBeforeOrAfterChars, Make<TTextPartWordData>, u"vor/hinter jedem der Zeichen" },
    { PT::optInsertLinesOnPos, Make<TSimplePosData>, u"an Position" },
    { PT::optInsertLinesOnBeforeFilteredLine, Make<TLineFilterData>, u"vor einer gefilterten Zeile" },
    { PT::optInsertLinesOnAfterFilteredLine, Make<TLineFilterData>, u"hinter einer gefilterten Zeile" },
    { PT::optInsertText, Make<TTextOcsData>, u"einen Text" },
    { PT::optInsertTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optInsertTextLineBreak, Make<TLineBreakData>, u"einen Zeilenumbruch" },
    { PT::optInsertTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optInsertTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optInsertTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optInsertTextFromVariable, Make<TVariableData>, u"Text aus Variable" },
    { PT::optInsertLineText, Make<TTextOcsData>, u"einen Text" },
    { PT::optInsertLineTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optInsertLineTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optInsertLineTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optInsertLineTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optInsertLineTextSequenceOrdered, Make<TSequenceData>, u"fortlaufende Nummerierung", u"", SequenceOrdered() },
    { PT::optInsertLineTextSequenceRandom, Make<TSequenceData>, u"zufällige Nummerierung", u"", SequenceRandom() },
    { PT::optInsertLineTextList, Make<TLinesAsColumnData>, u"Text aus einer Liste" },
    { PT::optInsertLineTextFromVariable, Make<TVariableData>, u"Text aus Variable" },
    LinesCounted({ PT::optInsertLinesLineByNumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted({ PT::optInsertLinesRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optInsertLinesRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optInsertLinesNewLines, Make<TTextOcsData>, u"einen Text" },
    { PT::optInsertLinesFromVariable, Make<TVariableData>, u"Zeilen aus Variable" },
    { PT::optMoveText, Make<TTextOcsData>, u"einen Text" },
    { PT::optMoveTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optMoveTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optMoveTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optMoveTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optMoveLineText, Make<TTextOcsData>, u"einen Text" },
    { PT::optMoveLineTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optMoveLineTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optMoveLineTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optMoveLineTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    LinesCounted({ PT::optMoveLinesLineByNumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted({ PT::optMoveLinesRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optMoveLinesRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optMoveTextToLeftOrRight, Make<TShiftData>, u"vorwärts/rückwärts" },
    { PT::optMoveTextToBeforeOrAfterText, Make<TTextPartWordData>, u"vor/hinter einen Text" },
    { PT::optMoveTextToBeforeOrAfterType, Make<TTextPartTypeData>, u"vor/hinter einen Zeichentyp" },
    { PT::optMoveTextToPos, Make<TSimplePosData>, u"an eine Position" },
    { PT::optMoveLineTextToLeftOrRight, Make<TShiftData>, u"vorwärts/rückwärts" },
    { PT::optMoveLineTextToBeforeOrAfterText, Make<TTextPartWordData>, u"vor/hinter einen Text" },
    { PT::optMoveLineTextToBeforeOrAfterType, Make<TTextPartTypeData>, u"vor/hinter einen Zeichentyp" },
    { PT::optMoveLineTextToPos, Make<TSimplePosData>, u"an eine Position" },
    { PT::optMoveLinesToLineByNumer, Make<TSimplePosData>, u"an eine Position" },
    { PT::optMoveLinesToUpDown, Make<TShiftData>, u"aufwärts/abwärts" },
    { PT::optMoveLinesToBeforeLineByFilter, Make<TLineFilterData>, u"vor eine gefilterte Zeile" },
    { PT::optMoveLinesToAfterLineByFilter, Make<TLineFilterData>, u"hinter eine gefilterte Zeile" },
    { PT::optSwapText, Make<TTextOcsData>, u"einen Text" },
    { PT::optSwapTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optSwapTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optSwapTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optSwapTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optSwapLineText, Make<TTextOcsData>, u"einen Text" },
    { PT::optSwapLineTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optSwapLineTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optSwapLineTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optSwapLineTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    LinesCounted({ PT::optSwapLinesLineByNumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted({ PT::optSwapLinesRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optSwapLinesRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optSwapWithText, Make<TTextOcsData>, u"einem Text" },
    { PT::optSwapWithTextCharType, Make<TTextTypeData>, u"einem Zeichentyp" },
    { PT::optSwapWithTextPartByText, Make<TTextPartWordData>, u"einem Bereich (... Suchbegriff)" },
    { PT::optSwapWithTextPartByType, Make<TTextPartTypeData>, u"einem Bereich (... Zeichentyp)" },
    { PT::optSwapWithTextPartByPos, Make<TRelCharPosData>, u"einem Bereich (... Position)" },
    { PT::optSwapWithLineText, Make<TTextOcsData>, u"einem Text" },
    { PT::optSwapWithLineTextCharType, Make<TTextTypeData>, u"einem Zeichentyp" },
    { PT::optSwapWithLineTextPartByText, Make<TTextPartWordData>, u"einem Bereich (... Suchbegriff)" },
    { PT::optSwapWithLineTextPartByType, Make<TTextPartTypeData>, u"einem Bereich (... Zeichentyp)" },
    { PT::optSwapWithLineTextPartByPos, Make<TRelCharPosData>, u"einem Bereich (... Position)" },
    LinesCounted({ PT::optSwapLinesWithLineByNumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted({ PT::optSwapLinesWithRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optSwapLinesWithRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optRemoveText, Make<TTextOcsData>, u"einen Text" },
    { PT::optRemoveTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optRemoveTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optRemoveTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optRemoveTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optRemoveTextSpaces, Make<TTrimData>, u"umgebende Leer-/Steuerzeichen" },
    { PT::optRemoveTextLineBreaks, Make<TLineBreakData>, u"Zeilenumbrüche" },
    { PT::optRemoveTextWholeText, Make<TSerData>, u"den gesamten Text" },
    { PT::optRemoveLineText, Make<TTextOcsData>, u"einen Text" },
    { PT::optRemoveLineTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optRemoveLineTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optRemoveLineTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optRemoveLineTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optRemoveLineTextSpaces, Make<TTrimData>, u"umgebende Leer-/Steuerzeichen" },
    { PT::optRemoveLineTextWholeText, Make<TSerData>, u"den gesamten Text" },
    LinesCounted({ PT::optRemoveLinesLineByNumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted({ PT::optRemoveLinesRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optRemoveLinesRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optRemoveLinesByFilter, Make<TLineFilterData>, u"Zeilen durch Filter-Verwendung" },
    { PT::optRemoveLinesBlanks, Make<TBlankLineData>, u"bestimmte Leerzeilen" },
    { PT::optRemoveLinesDuplicates, Make<TSerData>, u"alle mehrfach vorkommenden Zeilen" },
    { PT::optRemoveLinesRepetitions, Make<TTextAndCountData>, u"aufeinanderfolgende Zeilen mit Text" },
    { PT::optRemoveLinesAllLines, Make<TSerData>, u"alle Zeilen" },
    { PT::optExtractTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optExtractTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optExtractTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optExtractTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optExtractLineTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optExtractLineTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optExtractLineTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optExtractLineTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    LinesCounted({ PT::optExtractLinesLineByNumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted({ PT::optExtractLinesRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optExtractLinesRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optExtractLinesByFilter, Make<TLineFilterData>, u"Zeilen durch Filter-Verwendung" },
    { PT::optChangeCaseOfTextWholeText, Make<TSerData>, u"den gesamten Text" },
    { PT::optChangeCaseOfText, Make<TTextOcsData>, u"einen Text" },
    { PT::optChangeCaseOfTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optChangeCaseOfTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optChangeCaseOfTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optChangeCaseOfTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optChangeCaseOfLineTextWholeText, Make<TSerData>, u"den gesamten Text" },
    { PT::optChangeCaseOfLineText, Make<TTextOcsData>, u"einen Text" },
    { PT::optChangeCaseOfLineTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optChangeCaseOfLineTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optChangeCaseOfLineTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optChangeCaseOfLineTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optChangeTextCaseBySpecification, Make<TNotationData>, u"nach Vorgabe" },
    { PT::optChangeLineTextCaseBySpecification, Make<TNotationData>, u"nach Vorgabe" },
    LinesCounted({ PT::optIndentLinesLineByNumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted({ PT::optIndentLinesRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optIndentLinesRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optIndentLinesByFilter, Make<TLineFilterData>, u"Zeilen durch Filter-Verwendung" },
    { PT::optIndentLinesAllLines, Make<TSerData>, u"alle Zeilen" },
    { PT::optIndentLinesLikeSpecified, Make<TIndentData>, u"nach Vorgabe" },
    { PT::optIndentLinesLikeLineByNumber, Make<TIndentData>, u"wie Zeile Nr. X" },
    { PT::optIndentLinesLikeRelativeLine, Make<TIndentData>, u"wie X Zeilen darüber/darunter" },
    { PT::optIndentLinesLikeLineWithText, Make<TIndentData>, u"wie Zeile mit Text" },
    { PT::optTextAdjustLbPosBeforeAfter, nullptr, u"" },
    { PT::optSaveToVariable, Make<TVariableData>, u"Speichere in" },
    { PT::optSaveTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optSaveTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optSaveTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optSaveTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optSaveTextWholeText, Make<TSerData>, u"den gesamten Text" },
    { PT::optSaveLineTextCharType, Make<TTextTypeData>, u"einen Zeichentyp" },
    { PT::optSaveLineTextPartByText, Make<TTextPartWordData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optSaveLineTextPartByType, Make<TTextPartTypeData>, u"einen Bereich (... Zeichentyp)" },
    { PT::optSaveLineTextPartByPos, Make<TRelCharPosData>, u"einen Bereich (... Position)" },
    { PT::optSaveLineTextWholeText, Make<TSerData>, u"den gesamten Text" },
    LinesCounted({ PT::optSaveLinesLineBynumber, Make<TSimplePosData>, u"Zeile Nr. X" }),
    LinesCounted({ PT::optSaveLinesRangeByNumbers, Make<TRelCharPosData>, u"einen Bereich (... Zeilennummern)" }),
    { PT::optSaveLinesRangeByText, Make<TAreaFilterData>, u"einen Bereich (... Suchbegriff)" },
    { PT::optSaveLinesByFilter, Make<TLineFilterData>, u"Zeilen durch Filter-Verwendung" },
    { PT::optSaveLinesAllLines, Make<TSerData>, u"alle Zeilen" },
    { PT::optSaveVariable, Make<TVariableData>, u"Speichere Variableninhalt" },
    { PT::optSaveConstant, Make<TTextOcsData>, u"Speichere festen Wert" },
    { PT::optSaveFileInfo, Make<TFileInfoData>, u"Speichere Dateiinformationen" },
    { PT::optSaveFileContent, Make<TFileContentData>, u"Speichere Dateiinhalt" },
    { PT::optSaveCurrentDateTime, Make<TDateTimeFormatData>, u"Speichere aktuelles Datum" },
    { PT::optMultiReplace, Make<TStringListData>, u"Mehrfach-Ersetzen" },
    { PT::optLineTextMultiReplace, Make<TStringListData>, u"Mehrfach-Ersetzen" },
    { PT::optCsv, Make<TCsvData>, u"Ersetzen mit CSV-Datei" },
    { PT::optLineTextCsv, Make<TCsvData>, u"Ersetzen mit CSV-Datei" },
    { PT::optLineFilter, Make<TLineFilterData>, u"Zeilenfilter" },
    { PT::optTextFilter, Make<TTextFilterData>, u"Textfilter" },
    { PT::optVariableFilter, Make<TTextFilterData>, u"Variablenfilter" },
    { PT::optAreaLimiter, Make<TAreaFilterData>, u"Bereich bearbeiten" },
    { PT::optVariableLimiter, Make<TVariableData>, u"Variableninhalt bearbeiten" },
    { PT::optRepeater, Make<TRepetitionData>, u"Wiederholen", kOperationContext },
    { PT::optChangeEncoding, Make<TEncodingData>, u"Dateikodierung ändern" },
    { PT::optChangeLineBreaks, Make<TLineBreakData>, u"Zeilenumbruchskodierung ändern" },
} };

// --- Compile-time checks: one per kind of fault, each naming the first bad
// row (its index and member, see runtime/system/rowcheck.h).

// The member the row at `index` names (optUnKnown for -1).
constexpr PT MemberAt(int index)
{
    // The guard keeps the array access in bounds during constant evaluation, where an
    // out-of-bounds read would stop compilation with an unrelated error instead of the report.
    return index < 0 ? PT::optUnKnown : kPartTypes[static_cast<std::size_t>(index)].Part;
}

// The part types without settings: optUnKnown and the reserved one.
constexpr bool WithoutSettings(PT part)
{
    // These are the only two rows with a null maker and an empty caption; the maker and caption
    // checks below test against exactly this set.
    return part == PT::optUnKnown || part == PT::optTextAdjustLbPosBeforeAfter;
}

// Row i must name member i. A dropped row shifts every later one, and the first shifted row is
// reported: without optReplaceTextType's row, index 2 would hold optReplaceTextPartByText, whose
// ordinal is 3.
constexpr int kRowOutOfOrder =
    FirstBadRow(kPartTypes, [](const TPartTypeInfo& row, int index) { return static_cast<int>(row.Part) != index; });
// Here the reported member is the one whose row belongs at the bad index, cast from the index
// itself, rather than the member the row names.
static_assert(ReportBadRow<kRowOutOfOrder, static_cast<PT>(kRowOutOfOrder)>(),
              "part-type row out of member order, or missing: Member's row belongs at Index");

// A row is bad in either direction: no maker for a part that has settings, or a maker for
// optUnKnown or the reserved part.
constexpr int kDataClassMissing = FirstBadRow(
    kPartTypes, [](const TPartTypeInfo& row, int) { return (row.CreateData == nullptr) != WithoutSettings(row.Part); });
static_assert(ReportBadRow<kDataClassMissing, MemberAt(kDataClassMissing)>(),
              "part-type row: the data class (Make<...>) is missing, or given to optUnKnown or the reserved part");

// An empty caption is detected by its first character; each row passes a string literal, so
// Caption is never null here.
constexpr int kCaptionMissing = FirstBadRow(
    kPartTypes, [](const TPartTypeInfo& row, int) { return (row.Caption[0] == u'\0') != WithoutSettings(row.Part); });
static_assert(ReportBadRow<kCaptionMissing, MemberAt(kCaptionMissing)>(),
              "part-type row: the option caption is missing, or given to optUnKnown or the reserved part");

// LinesCounted is allowed only where the data class holds positions, checked by comparing the
// maker's address against Make<TSimplePosData> and Make<TRelCharPosData>.
constexpr int kLinesWithoutPositions = FirstBadRow(kPartTypes, [](const TPartTypeInfo& row, int) {
    return row.CountsLines && row.CreateData != Make<TSimplePosData> && row.CreateData != Make<TRelCharPosData>;
});
static_assert(ReportBadRow<kLinesWithoutPositions, MemberAt(kLinesWithoutPositions)>(),
              "part-type row: LinesCounted on a part whose data holds no positions (TSimplePosData, TRelCharPosData)");

} // namespace

// A view over the static table. It stays valid for the whole program, and the index of each row
// equals its member's ordinal.
std::span<const TPartTypeInfo> PartTypeCatalogue()
{
    return kPartTypes;
}

const TPartTypeInfo& GetPartTypeInfo(TOperationPartType part)
{
    const int ordinal = static_cast<int>(part);
    // An invalid value gets row 0, the optUnKnown row with no maker and an empty caption. A caller
    // must check CreateData for null before calling it.
    return EnumOrdinalValid<PT>(ordinal) ? kPartTypes[static_cast<std::size_t>(ordinal)] : kPartTypes[0];
}

} // namespace pyrax
