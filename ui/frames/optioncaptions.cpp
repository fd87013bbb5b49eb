#include "ui/frames/optioncaptions.h"

#include "engine/operations/operationtexts.h"
#include "runtime/system/translation.h"

#include <array>
#include <mutex>

namespace pyrax {
namespace {

using P = TOperationPartType;

struct TCaptionRow {
    P Part;
    const char16_t* Caption;
    const char16_t* Context = u"";
};

// The caption of every part type but optUnKnown and the reserved
// optTextAdjustLbPosBeforeAfter, in ordinal order.
constexpr TCaptionRow kCaptionRows[] = {
    { P::optReplaceText, u"einen Text" },
    { P::optReplaceTextType, u"einen Zeichentyp" },
    { P::optReplaceTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optReplaceTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optReplaceTextPartByPos, u"einen Bereich (... Position)" },
    { P::optReplaceTextWholeText, u"den gesamten Text" },
    { P::optReplaceTextLineBreaks, u"Zeilenumbrüche" },
    { P::optReplaceLineText, u"einen Text" },
    { P::optReplaceLineTextType, u"einen Zeichentyp" },
    { P::optReplaceLineTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optReplaceLineTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optReplaceLineTextPartByPos, u"einen Bereich (... Position)" },
    { P::optReplaceLineTextWholeText, u"den gesamten Text" },
    { P::optReplaceLinesLineByNumber, u"Zeile Nr. X" },
    { P::optReplaceLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optReplaceLinesRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optReplaceLinesByFilter, u"Zeilen durch Filter-Verwendung" },
    { P::optReplaceLinesAllLines, u"alle Zeilen" },
    { P::optReplaceTextWithText, u"einen Text" },
    { P::optReplaceTextWithCharType, u"einen Zeichentyp" },
    { P::optReplaceTextWithLineBreak, u"einen Zeilenumbruch" },
    { P::optReplaceTextWithPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optReplaceTextWithPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optReplaceTextWithPartByPos, u"einen Bereich (... Position)" },
    { P::optReplaceTextWithVariable, u"Text aus Variable" },
    { P::optReplaceLineTextWithText, u"einen Text" },
    { P::optReplaceLineTextWithCharType, u"einen Zeichentyp" },
    { P::optReplaceLineTextWithPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optReplaceLineTextWithPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optReplaceLineTextWithPartByPos, u"einen Bereich (... Position)" },
    { P::optReplaceLineTextWithList, u"Text aus einer Liste" },
    { P::optReplaceLineTextWithSequenceOrdered, u"fortlaufende Nummerierung" },
    { P::optReplaceLineTextWithSequenceRandom, u"zufällige Nummerierung" },
    { P::optReplaceLineTextWithVariable, u"Text aus Variable" },
    { P::optReplaceLinesWithLineByNumber, u"Zeile Nr. X" },
    { P::optReplaceLinesWithRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optReplaceLinesWithRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optReplaceLinesWithNewLines, u"einen Text" },
    { P::optReplaceLinesWithVariable, u"Zeilen aus Variable" },
    { P::optInsertTextOnPos, u"an Position" },
    { P::optInsertTextOnBeforeOrAfterText, u"vor/hinter einem Text" },
    { P::optInsertTextOnBeforeOrAfterType, u"vor/hinter einem Zeichentyp" },
    { P::optInsertTextOnBeforeOrAfterChars, u"vor/hinter jedem der Zeichen" },
    { P::optInsertLineTextOnPos, u"an Position" },
    { P::optInsertLineTextOnBeforeOrAfterText, u"vor/hinter einem Text" },
    { P::optInsertLineTextOnBeforeOrAfterType, u"vor/hinter einem Zeichentyp" },
    { P::optInsertLineTextOnBeforeOrAfterChars, u"vor/hinter jedem der Zeichen" },
    { P::optInsertLinesOnPos, u"an Position" },
    { P::optInsertLinesOnBeforeFilteredLine, u"vor einer gefilterten Zeile" },
    { P::optInsertLinesOnAfterFilteredLine, u"hinter einer gefilterten Zeile" },
    { P::optInsertText, u"einen Text" },
    { P::optInsertTextCharType, u"einen Zeichentyp" },
    { P::optInsertTextLineBreak, u"einen Zeilenumbruch" },
    { P::optInsertTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optInsertTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optInsertTextPartByPos, u"einen Bereich (... Position)" },
    { P::optInsertTextFromVariable, u"Text aus Variable" },
    { P::optInsertLineText, u"einen Text" },
    { P::optInsertLineTextCharType, u"einen Zeichentyp" },
    { P::optInsertLineTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optInsertLineTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optInsertLineTextPartByPos, u"einen Bereich (... Position)" },
    { P::optInsertLineTextSequenceOrdered, u"fortlaufende Nummerierung" },
    { P::optInsertLineTextSequenceRandom, u"zufällige Nummerierung" },
    { P::optInsertLineTextList, u"Text aus einer Liste" },
    { P::optInsertLineTextFromVariable, u"Text aus Variable" },
    { P::optInsertLinesLineByNumber, u"Zeile Nr. X" },
    { P::optInsertLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optInsertLinesRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optInsertLinesNewLines, u"einen Text" },
    { P::optInsertLinesFromVariable, u"Zeilen aus Variable" },
    { P::optMoveText, u"einen Text" },
    { P::optMoveTextCharType, u"einen Zeichentyp" },
    { P::optMoveTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optMoveTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optMoveTextPartByPos, u"einen Bereich (... Position)" },
    { P::optMoveLineText, u"einen Text" },
    { P::optMoveLineTextCharType, u"einen Zeichentyp" },
    { P::optMoveLineTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optMoveLineTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optMoveLineTextPartByPos, u"einen Bereich (... Position)" },
    { P::optMoveLinesLineByNumber, u"Zeile Nr. X" },
    { P::optMoveLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optMoveLinesRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optMoveTextToLeftOrRight, u"vorwärts/rückwärts" },
    { P::optMoveTextToBeforeOrAfterText, u"vor/hinter einen Text" },
    { P::optMoveTextToBeforeOrAfterType, u"vor/hinter einen Zeichentyp" },
    { P::optMoveTextToPos, u"an eine Position" },
    { P::optMoveLineTextToLeftOrRight, u"vorwärts/rückwärts" },
    { P::optMoveLineTextToBeforeOrAfterText, u"vor/hinter einen Text" },
    { P::optMoveLineTextToBeforeOrAfterType, u"vor/hinter einen Zeichentyp" },
    { P::optMoveLineTextToPos, u"an eine Position" },
    { P::optMoveLinesToLineByNumer, u"an eine Position" },
    { P::optMoveLinesToUpDown, u"aufwärts/abwärts" },
    { P::optMoveLinesToBeforeLineByFilter, u"vor eine gefilterte Zeile" },
    { P::optMoveLinesToAfterLineByFilter, u"hinter eine gefilterte Zeile" },
    { P::optSwapText, u"einen Text" },
    { P::optSwapTextCharType, u"einen Zeichentyp" },
    { P::optSwapTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optSwapTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optSwapTextPartByPos, u"einen Bereich (... Position)" },
    { P::optSwapLineText, u"einen Text" },
    { P::optSwapLineTextCharType, u"einen Zeichentyp" },
    { P::optSwapLineTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optSwapLineTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optSwapLineTextPartByPos, u"einen Bereich (... Position)" },
    { P::optSwapLinesLineByNumber, u"Zeile Nr. X" },
    { P::optSwapLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optSwapLinesRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optSwapWithText, u"einem Text" },
    { P::optSwapWithTextCharType, u"einem Zeichentyp" },
    { P::optSwapWithTextPartByText, u"einem Bereich (... Suchbegriff)" },
    { P::optSwapWithTextPartByType, u"einem Bereich (... Zeichentyp)" },
    { P::optSwapWithTextPartByPos, u"einem Bereich (... Position)" },
    { P::optSwapWithLineText, u"einem Text" },
    { P::optSwapWithLineTextCharType, u"einem Zeichentyp" },
    { P::optSwapWithLineTextPartByText, u"einem Bereich (... Suchbegriff)" },
    { P::optSwapWithLineTextPartByType, u"einem Bereich (... Zeichentyp)" },
    { P::optSwapWithLineTextPartByPos, u"einem Bereich (... Position)" },
    { P::optSwapLinesWithLineByNumber, u"Zeile Nr. X" },
    { P::optSwapLinesWithRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optSwapLinesWithRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optRemoveText, u"einen Text" },
    { P::optRemoveTextCharType, u"einen Zeichentyp" },
    { P::optRemoveTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optRemoveTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optRemoveTextPartByPos, u"einen Bereich (... Position)" },
    { P::optRemoveTextSpaces, u"umgebende Leer-/Steuerzeichen" },
    { P::optRemoveTextLineBreaks, u"Zeilenumbrüche" },
    { P::optRemoveTextWholeText, u"den gesamten Text" },
    { P::optRemoveLineText, u"einen Text" },
    { P::optRemoveLineTextCharType, u"einen Zeichentyp" },
    { P::optRemoveLineTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optRemoveLineTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optRemoveLineTextPartByPos, u"einen Bereich (... Position)" },
    { P::optRemoveLineTextSpaces, u"umgebende Leer-/Steuerzeichen" },
    { P::optRemoveLineTextWholeText, u"den gesamten Text" },
    { P::optRemoveLinesLineByNumber, u"Zeile Nr. X" },
    { P::optRemoveLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optRemoveLinesRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optRemoveLinesByFilter, u"Zeilen durch Filter-Verwendung" },
    { P::optRemoveLinesBlanks, u"bestimmte Leerzeilen" },
    { P::optRemoveLinesDuplicates, u"alle mehrfach vorkommenden Zeilen" },
    { P::optRemoveLinesRepetitions, u"aufeinanderfolgende Zeilen mit Text" },
    { P::optRemoveLinesAllLines, u"alle Zeilen" },
    { P::optExtractTextCharType, u"einen Zeichentyp" },
    { P::optExtractTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optExtractTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optExtractTextPartByPos, u"einen Bereich (... Position)" },
    { P::optExtractLineTextCharType, u"einen Zeichentyp" },
    { P::optExtractLineTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optExtractLineTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optExtractLineTextPartByPos, u"einen Bereich (... Position)" },
    { P::optExtractLinesLineByNumber, u"Zeile Nr. X" },
    { P::optExtractLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optExtractLinesRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optExtractLinesByFilter, u"Zeilen durch Filter-Verwendung" },
    { P::optChangeCaseOfTextWholeText, u"den gesamten Text" },
    { P::optChangeCaseOfText, u"einen Text" },
    { P::optChangeCaseOfTextCharType, u"einen Zeichentyp" },
    { P::optChangeCaseOfTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optChangeCaseOfTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optChangeCaseOfTextPartByPos, u"einen Bereich (... Position)" },
    { P::optChangeCaseOfLineTextWholeText, u"den gesamten Text" },
    { P::optChangeCaseOfLineText, u"einen Text" },
    { P::optChangeCaseOfLineTextCharType, u"einen Zeichentyp" },
    { P::optChangeCaseOfLineTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optChangeCaseOfLineTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optChangeCaseOfLineTextPartByPos, u"einen Bereich (... Position)" },
    { P::optChangeTextCaseBySpecification, u"nach Vorgabe" },
    { P::optChangeLineTextCaseBySpecification, u"nach Vorgabe" },
    { P::optIndentLinesLineByNumber, u"Zeile Nr. X" },
    { P::optIndentLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optIndentLinesRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optIndentLinesByFilter, u"Zeilen durch Filter-Verwendung" },
    { P::optIndentLinesAllLines, u"alle Zeilen" },
    { P::optIndentLinesLikeSpecified, u"nach Vorgabe" },
    { P::optIndentLinesLikeLineByNumber, u"wie Zeile Nr. X" },
    { P::optIndentLinesLikeRelativeLine, u"wie X Zeilen darüber/darunter" },
    { P::optIndentLinesLikeLineWithText, u"wie Zeile mit Text" },
    { P::optSaveToVariable, u"Speichere in" },
    { P::optSaveTextCharType, u"einen Zeichentyp" },
    { P::optSaveTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optSaveTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optSaveTextPartByPos, u"einen Bereich (... Position)" },
    { P::optSaveTextWholeText, u"den gesamten Text" },
    { P::optSaveLineTextCharType, u"einen Zeichentyp" },
    { P::optSaveLineTextPartByText, u"einen Bereich (... Suchbegriff)" },
    { P::optSaveLineTextPartByType, u"einen Bereich (... Zeichentyp)" },
    { P::optSaveLineTextPartByPos, u"einen Bereich (... Position)" },
    { P::optSaveLineTextWholeText, u"den gesamten Text" },
    { P::optSaveLinesLineBynumber, u"Zeile Nr. X" },
    { P::optSaveLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)" },
    { P::optSaveLinesRangeByText, u"einen Bereich (... Suchbegriff)" },
    { P::optSaveLinesByFilter, u"Zeilen durch Filter-Verwendung" },
    { P::optSaveLinesAllLines, u"alle Zeilen" },
    { P::optSaveVariable, u"Speichere Variableninhalt" },
    { P::optSaveConstant, u"Speichere festen Wert" },
    { P::optSaveFileInfo, u"Speichere Dateiinformationen" },
    { P::optSaveFileContent, u"Speichere Dateiinhalt" },
    { P::optSaveCurrentDateTime, u"Speichere aktuelles Datum" },
    { P::optMultiReplace, u"Mehrfach-Ersetzen" },
    { P::optLineTextMultiReplace, u"Mehrfach-Ersetzen" },
    { P::optCsv, u"Ersetzen mit CSV-Datei" },
    { P::optLineTextCsv, u"Ersetzen mit CSV-Datei" },
    { P::optLineFilter, u"Zeilenfilter" },
    { P::optTextFilter, u"Textfilter" },
    { P::optVariableFilter, u"Variablenfilter" },
    { P::optAreaLimiter, u"Bereich bearbeiten" },
    { P::optVariableLimiter, u"Variableninhalt bearbeiten" },
    { P::optRepeater, u"Wiederholen", kOperationContext },
    { P::optChangeEncoding, u"Dateikodierung ändern" },
    { P::optChangeLineBreaks, u"Zeilenumbruchskodierung ändern" },
};

constexpr int kPartTypeCount = EnumCount<P>();
constexpr int kReservedPart = static_cast<int>(P::optTextAdjustLbPosBeforeAfter);

// The rows as an array indexed by ordinal; null where a part type has none.
constexpr std::array<const TCaptionRow*, kPartTypeCount> MakeCaptionIndex()
{
    std::array<const TCaptionRow*, kPartTypeCount> index {};
    for (const TCaptionRow& row : kCaptionRows)
        index[static_cast<int>(row.Part)] = &row;
    return index;
}
constexpr TCaptionRow kUnknownRow { P::optUnKnown, u"" };
constexpr auto kCaptions = MakeCaptionIndex();

constexpr bool RowsAscendWithoutGaps()
{
    int expected = 1;
    for (const TCaptionRow& row : kCaptionRows) {
        if (expected == kReservedPart)
            ++expected;
        if (static_cast<int>(row.Part) != expected)
            return false;
        ++expected;
    }
    return expected == kPartTypeCount;
}
static_assert(RowsAscendWithoutGaps(), "one caption per part type, in ordinal order, none for the reserved one");

const TCaptionRow* captionOf(P part)
{
    const int ordinal = static_cast<int>(part);
    if (!EnumOrdinalValid<P>(ordinal))
        return nullptr;
    if (part == P::optUnKnown)
        return &kUnknownRow;
    return kCaptions[static_cast<std::size_t>(ordinal)];
}

void registerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterOptionCaptionTexts(); });
}

} // namespace

void RegisterOptionCaptionTexts()
{
    auto& manager = TLanguageManager::Instance();
    for (const TCaptionRow& row : kCaptionRows)
        manager.Add(QString::fromUtf16(row.Caption), QString::fromUtf16(row.Context));
}

bool HasOptionCaption(TOperationPartType part)
{
    return captionOf(part) != nullptr;
}

QString OptionCaptionText(TOperationPartType part)
{
    const TCaptionRow* row = captionOf(part);
    return row ? QString::fromUtf16(row->Caption) : QString();
}

QString OptionCaptionContext(TOperationPartType part)
{
    const TCaptionRow* row = captionOf(part);
    return row ? QString::fromUtf16(row->Context) : QString();
}

QString TranslateOptionText(const QString& german, const QString& context)
{
    registerOnce();
    const auto& manager = TLanguageManager::Instance();
    if (manager.Language() == TLanguageType::lngEn)
        return manager.GetAsLowCase(german, context);
    return manager.Get(german, context);
}

QString GetOptionCaption(TOperationPartType part)
{
    const QString caption = OptionCaptionText(part);
    return caption.isEmpty() ? caption : TranslateOptionText(caption, OptionCaptionContext(part));
}

} // namespace pyrax
