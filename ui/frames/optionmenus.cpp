#include "ui/frames/optionmenus.h"

#include "ui/frames/optioncaptions.h"

#include "runtime/system/translation.h"

#include <map>
#include <mutex>

namespace pyrax {
namespace {

using K = TOperationTextType;
using P = TOperationPartType;

struct TMenuRow {
    K Key;
    TOptionMenu Menu;
};
using TMenuTable = std::vector<TMenuRow>;

constexpr const char16_t* kByPosition = u"definiert durch Position";
constexpr const char16_t* kBySearchTerm = u"definiert durch Suchbegriff";
constexpr const char16_t* kByCharType = u"definiert durch Zeichentyp";
constexpr const char16_t* kNumbering = u"Nummerierung";
constexpr const char16_t* kNumberingOrdered = u"fortlaufend";
constexpr const char16_t* kNumberingRandom = u"zufällig";

TOptionMenuItem Option(P part, const char16_t* caption)
{
    return { static_cast<int>(part), QString::fromUtf16(caption), {} };
}

// A range group: its three ways of defining the range, always in this order.
TOptionMenuItem Range(const char16_t* caption, P byPosition, P bySearchTerm, P byCharType)
{
    return { -1, QString::fromUtf16(caption),
             { Option(byPosition, kByPosition), Option(bySearchTerm, kBySearchTerm),
               Option(byCharType, kByCharType) } };
}

TOptionMenuItem Numbering(P ordered, P random)
{
    return { -1, QString::fromUtf16(kNumbering),
             { Option(ordered, kNumberingOrdered), Option(random, kNumberingRandom) } };
}

// Whole-text actions (editText).
const TMenuTable& textMenus()
{
    static const TMenuTable table = {
        { K::ottTextReplace, {
            Option(P::optReplaceText, u"einen Text"),
            Option(P::optReplaceTextType, u"einen Zeichentyp"),
            Option(P::optReplaceTextWholeText, u"den gesamten Text"),
            Option(P::optReplaceTextLineBreaks, u"Zeilenumbrüche"),
            Range(u"einen Bereich", P::optReplaceTextPartByPos, P::optReplaceTextPartByText, P::optReplaceTextPartByType),
        } },
        { K::ottTextReplaceWith, {
            Option(P::optReplaceTextWithText, u"einen Text"),
            Option(P::optReplaceTextWithCharType, u"einen Zeichentyp"),
            Option(P::optReplaceTextWithLineBreak, u"einen Zeilenumbruch"),
            Range(u"einen Bereich", P::optReplaceTextWithPartByPos, P::optReplaceTextWithPartByText, P::optReplaceTextWithPartByType),
            Option(P::optReplaceTextWithVariable, u"Text aus Variable"),
        } },
        { K::ottTextInsertOn, {
            Option(P::optInsertTextOnPos, u"an Position"),
            Option(P::optInsertTextOnBeforeOrAfterText, u"vor/hinter einem Text"),
            Option(P::optInsertTextOnBeforeOrAfterType, u"vor/hinter einem Zeichentyp"),
            Option(P::optInsertTextOnBeforeOrAfterChars, u"vor/hinter jedem der Zeichen"),
        } },
        { K::ottTextInsert, {
            Option(P::optInsertText, u"einen Text"),
            Option(P::optInsertTextCharType, u"einen Zeichentyp"),
            Option(P::optInsertTextLineBreak, u"einen Zeilenumbruch"),
            Range(u"einen Bereich", P::optInsertTextPartByPos, P::optInsertTextPartByText, P::optInsertTextPartByType),
            Option(P::optInsertTextFromVariable, u"Text aus Variable"),
        } },
        { K::ottTextMove, {
            Option(P::optMoveText, u"einen Text"),
            Option(P::optMoveTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optMoveTextPartByPos, P::optMoveTextPartByText, P::optMoveTextPartByType),
        } },
        { K::ottTextMoveTo, {
            Option(P::optMoveTextToLeftOrRight, u"vorwärts/rückwärts"),
            Option(P::optMoveTextToPos, u"an eine Position"),
            Option(P::optMoveTextToBeforeOrAfterText, u"vor/hinter einen Text"),
            Option(P::optMoveTextToBeforeOrAfterType, u"vor/hinter einen Zeichentyp"),
        } },
        { K::ottTextSwap, {
            Option(P::optSwapText, u"einen Text"),
            Option(P::optSwapTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optSwapTextPartByPos, P::optSwapTextPartByText, P::optSwapTextPartByType),
        } },
        { K::ottTextSwapWith, {
            Option(P::optSwapWithText, u"einem Text"),
            Option(P::optSwapWithTextCharType, u"einem Zeichentyp"),
            Range(u"einem Bereich", P::optSwapWithTextPartByPos, P::optSwapWithTextPartByText, P::optSwapWithTextPartByType),
        } },
        { K::ottTextRemove, {
            Option(P::optRemoveText, u"einen Text"),
            Option(P::optRemoveTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optRemoveTextPartByPos, P::optRemoveTextPartByText, P::optRemoveTextPartByType),
            Option(P::optRemoveTextSpaces, u"umgebende Leer-/Steuerzeichen"),
            Option(P::optRemoveTextLineBreaks, u"Zeilenumbrüche"),
            Option(P::optRemoveTextWholeText, u"den gesamten Text"),
        } },
        { K::ottTextExtract, {
            Option(P::optExtractTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optExtractTextPartByPos, P::optExtractTextPartByText, P::optExtractTextPartByType),
        } },
        { K::ottTextSave, {
            Option(P::optSaveTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optSaveTextPartByPos, P::optSaveTextPartByText, P::optSaveTextPartByType),
            Option(P::optSaveTextWholeText, u"den gesamten Text"),
        } },
        { K::ottTextChangeCase, {
            Option(P::optChangeCaseOfTextWholeText, u"den gesamten Text"),
            Option(P::optChangeCaseOfText, u"einen Text"),
            Option(P::optChangeCaseOfTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optChangeCaseOfTextPartByPos, P::optChangeCaseOfTextPartByText, P::optChangeCaseOfTextPartByType),
        } },
        { K::ottTextChangeCaseTo, {
            Option(P::optChangeTextCaseBySpecification, u"nach Vorgabe"),
        } },
    };
    return table;
}

// Actions on the text of each line (editTextOfLines).
const TMenuTable& textOfLinesMenus()
{
    static const TMenuTable table = {
        { K::ottLineTextReplace, {
            Option(P::optReplaceLineText, u"einen Text"),
            Option(P::optReplaceLineTextType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optReplaceLineTextPartByPos, P::optReplaceLineTextPartByText, P::optReplaceLineTextPartByType),
            Option(P::optReplaceLineTextWholeText, u"den gesamten Text"),
        } },
        { K::ottLineTextReplaceWith, {
            Option(P::optReplaceLineTextWithText, u"einen Text"),
            Option(P::optReplaceLineTextWithCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optReplaceLineTextWithPartByPos, P::optReplaceLineTextWithPartByText, P::optReplaceLineTextWithPartByType),
            Numbering(P::optReplaceLineTextWithSequenceOrdered, P::optReplaceLineTextWithSequenceRandom),
            Option(P::optReplaceLineTextWithList, u"Text aus einer Liste"),
            Option(P::optReplaceLineTextWithVariable, u"Text aus Variable"),
        } },
        { K::ottLineTextInsertOn, {
            Option(P::optInsertLineTextOnPos, u"an Position"),
            Option(P::optInsertLineTextOnBeforeOrAfterText, u"vor/hinter einem Text"),
            Option(P::optInsertLineTextOnBeforeOrAfterType, u"vor/hinter einem Zeichentyp"),
            Option(P::optInsertLineTextOnBeforeOrAfterChars, u"vor/hinter jedem der Zeichen"),
        } },
        { K::ottLineTextInsert, {
            Option(P::optInsertLineText, u"einen Text"),
            Option(P::optInsertLineTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optInsertLineTextPartByPos, P::optInsertLineTextPartByText, P::optInsertLineTextPartByType),
            Numbering(P::optInsertLineTextSequenceOrdered, P::optInsertLineTextSequenceRandom),
            Option(P::optInsertLineTextList, u"Text aus einer Liste"),
            Option(P::optInsertLineTextFromVariable, u"Text aus Variable"),
        } },
        { K::ottLineTextMove, {
            Option(P::optMoveLineText, u"einen Text"),
            Option(P::optMoveLineTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optMoveLineTextPartByPos, P::optMoveLineTextPartByText, P::optMoveLineTextPartByType),
        } },
        { K::ottLineTextMoveTo, {
            Option(P::optMoveLineTextToLeftOrRight, u"vorwärts/rückwärts"),
            Option(P::optMoveLineTextToPos, u"an eine Position"),
            Option(P::optMoveLineTextToBeforeOrAfterText, u"vor/hinter einen Text"),
            Option(P::optMoveLineTextToBeforeOrAfterType, u"vor/hinter einen Zeichentyp"),
        } },
        { K::ottLineTextSwap, {
            Option(P::optSwapLineText, u"einen Text"),
            Option(P::optSwapLineTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optSwapLineTextPartByPos, P::optSwapLineTextPartByText, P::optSwapLineTextPartByType),
        } },
        { K::ottLineTextSwapWith, {
            Option(P::optSwapWithLineText, u"einem Text"),
            Option(P::optSwapWithLineTextCharType, u"einem Zeichentyp"),
            Range(u"einem Bereich", P::optSwapWithLineTextPartByPos, P::optSwapWithLineTextPartByText, P::optSwapWithLineTextPartByType),
        } },
        { K::ottLineTextRemove, {
            Option(P::optRemoveLineText, u"einen Text"),
            Option(P::optRemoveLineTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optRemoveLineTextPartByPos, P::optRemoveLineTextPartByText, P::optRemoveLineTextPartByType),
            Option(P::optRemoveLineTextSpaces, u"umgebende Leer-/Steuerzeichen"),
            Option(P::optRemoveLineTextWholeText, u"den gesamten Text"),
        } },
        { K::ottLineTextExtract, {
            Option(P::optExtractLineTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optExtractLineTextPartByPos, P::optExtractLineTextPartByText, P::optExtractLineTextPartByType),
        } },
        { K::ottLineTextSave, {
            Option(P::optSaveLineTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optSaveLineTextPartByPos, P::optSaveLineTextPartByText, P::optSaveLineTextPartByType),
            Option(P::optSaveLineTextWholeText, u"den gesamten Text"),
        } },
        { K::ottLineTextChangeCase, {
            Option(P::optChangeCaseOfLineTextWholeText, u"den gesamten Text"),
            Option(P::optChangeCaseOfLineText, u"einen Text"),
            Option(P::optChangeCaseOfLineTextCharType, u"einen Zeichentyp"),
            Range(u"einen Bereich", P::optChangeCaseOfLineTextPartByPos, P::optChangeCaseOfLineTextPartByText, P::optChangeCaseOfLineTextPartByType),
        } },
        { K::ottLineTextChangeCaseTo, {
            Option(P::optChangeLineTextCaseBySpecification, u"nach Vorgabe"),
        } },
    };
    return table;
}

// Every other editing type: line actions and everything else.
const TMenuTable& lineMenus()
{
    static const TMenuTable table = {
        { K::ottLinesReplace, {
            Option(P::optReplaceLinesLineByNumber, u"Zeile Nr. X"),
            Option(P::optReplaceLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optReplaceLinesRangeByText, u"einen Bereich (... Suchbegriff)"),
            Option(P::optReplaceLinesByFilter, u"Zeilen durch Filter-Verwendung"),
            Option(P::optReplaceLinesAllLines, u"alle Zeilen"),
        } },
        { K::ottLinesReplaceWith, {
            Option(P::optReplaceLinesWithNewLines, u"einen Text"),
            Option(P::optReplaceLinesWithLineByNumber, u"Zeile Nr. X"),
            Option(P::optReplaceLinesWithRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optReplaceLinesWithRangeByText, u"einen Bereich (... Suchbegriff)"),
            Option(P::optReplaceLinesWithVariable, u"Zeilen aus Variable"),
        } },
        { K::ottLinesMove, {
            Option(P::optMoveLinesLineByNumber, u"Zeile Nr. X"),
            Option(P::optMoveLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optMoveLinesRangeByText, u"einen Bereich (... Suchbegriff)"),
        } },
        { K::ottLinesMoveTo, {
            Option(P::optMoveLinesToLineByNumer, u"an eine Position"),
            Option(P::optMoveLinesToUpDown, u"aufwärts/abwärts"),
            Option(P::optMoveLinesToBeforeLineByFilter, u"vor eine gefilterte Zeile"),
            Option(P::optMoveLinesToAfterLineByFilter, u"hinter eine gefilterte Zeile"),
        } },
        { K::ottLinesSwap, {
            Option(P::optSwapLinesLineByNumber, u"Zeile Nr. X"),
            Option(P::optSwapLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optSwapLinesRangeByText, u"einen Bereich (... Suchbegriff)"),
        } },
        { K::ottLinesSwapWith, {
            Option(P::optSwapLinesWithLineByNumber, u"Zeile Nr. X"),
            Option(P::optSwapLinesWithRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optSwapLinesWithRangeByText, u"einem Bereich (... Suchbegriff)"),
        } },
        { K::ottLinesIndent, {
            Option(P::optIndentLinesAllLines, u"alle Zeilen"),
            Option(P::optIndentLinesLineByNumber, u"Zeile Nr. X"),
            Option(P::optIndentLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optIndentLinesRangeByText, u"einem Bereich (... Suchbegriff)"),
            Option(P::optIndentLinesByFilter, u"Zeilen durch Filter-Verwendung"),
        } },
        { K::ottLinesIndentLike, {
            Option(P::optIndentLinesLikeSpecified, u"nach Vorgabe"),
            Option(P::optIndentLinesLikeLineByNumber, u"wie Zeile Nr. X"),
            Option(P::optIndentLinesLikeRelativeLine, u"wie X Zeilen darüber/darunter"),
            Option(P::optIndentLinesLikeLineWithText, u"wie Zeile mit Text"),
        } },
        { K::ottLinesRemove, {
            Option(P::optRemoveLinesLineByNumber, u"Zeile Nr. X"),
            Option(P::optRemoveLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optRemoveLinesRangeByText, u"einen Bereich (... Suchbegriff)"),
            Option(P::optRemoveLinesByFilter, u"Zeilen durch Filter-Verwendung"),
            Option(P::optRemoveLinesBlanks, u"bestimmte Leerzeilen"),
            Option(P::optRemoveLinesDuplicates, u"alle mehrfach vorkommenden Zeilen"),
            Option(P::optRemoveLinesRepetitions, u"aufeinanderfolgende Zeilen mit Text"),
            Option(P::optRemoveLinesAllLines, u"alle Zeilen"),
        } },
        { K::ottLinesExtract, {
            Option(P::optExtractLinesLineByNumber, u"Zeile Nr. X"),
            Option(P::optExtractLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optExtractLinesRangeByText, u"einen Bereich (... Suchbegriff)"),
            Option(P::optExtractLinesByFilter, u"Zeilen durch Filter-Verwendung"),
        } },
        { K::ottLinesSave, {
            Option(P::optSaveLinesLineBynumber, u"Zeile Nr. X"),
            Option(P::optSaveLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optSaveLinesRangeByText, u"einen Bereich (... Suchbegriff)"),
            Option(P::optSaveLinesByFilter, u"Zeilen durch Filter-Verwendung"),
            Option(P::optSaveLinesAllLines, u"alle Zeilen"),
        } },
        { K::ottLinesInsertOn, {
            Option(P::optInsertLinesOnPos, u"an Position"),
            Option(P::optInsertLinesOnBeforeFilteredLine, u"vor einer gefilterten Zeile"),
            Option(P::optInsertLinesOnAfterFilteredLine, u"hinter einer gefilterten Zeile"),
        } },
        { K::ottLinesInsert, {
            Option(P::optInsertLinesNewLines, u"einen Text"),
            Option(P::optInsertLinesLineByNumber, u"Zeile Nr. X"),
            Option(P::optInsertLinesRangeByNumbers, u"einen Bereich (... Zeilennummern)"),
            Option(P::optInsertLinesRangeByText, u"einen Bereich (... Suchbegriff)"),
            Option(P::optInsertLinesFromVariable, u"Zeilen aus Variable"),
        } },
    };
    return table;
}

const TMenuTable& tableOf(TOptionMenuFamily family)
{
    switch (family) {
    case TOptionMenuFamily::omfText:
        return textMenus();
    case TOptionMenuFamily::omfTextOfLines:
        return textOfLinesMenus();
    case TOptionMenuFamily::omfLines:
        break;
    }
    return lineMenus();
}

void registerItems(TLanguageManager& manager, const TOptionMenu& menu)
{
    for (const TOptionMenuItem& item : menu) {
        manager.Add(item.Caption);
        registerItems(manager, item.Items);
    }
}

void registerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterOptionMenuTexts(); });
}

TOptionMenu translated(const TOptionMenu& menu)
{
    TOptionMenu result;
    result.reserve(menu.size());
    for (const TOptionMenuItem& item : menu)
        result.push_back({ item.Id, TranslateOptionText(item.Caption), translated(item.Items) });
    return result;
}

const TOptionMenu kNoMenu;

} // namespace

void RegisterOptionMenuTexts()
{
    auto& manager = TLanguageManager::Instance();
    for (auto family : { TOptionMenuFamily::omfText, TOptionMenuFamily::omfTextOfLines,
                         TOptionMenuFamily::omfLines }) {
        for (const TMenuRow& row : tableOf(family))
            registerItems(manager, row.Menu);
    }
}

TOptionMenuFamily OptionMenuFamilyOf(TEditingType editing)
{
    switch (editing) {
    case TEditingType::editText:
        return TOptionMenuFamily::omfText;
    case TEditingType::editTextOfLines:
        return TOptionMenuFamily::omfTextOfLines;
    default:
        return TOptionMenuFamily::omfLines;
    }
}

const TOptionMenu& OptionMenu(TOperationTextType key, TEditingType editing)
{
    registerOnce();
    for (const TMenuRow& row : tableOf(OptionMenuFamilyOf(editing))) {
        if (row.Key == key)
            return row.Menu;
    }
    return kNoMenu;
}

TOptionMenu TranslatedOptionMenu(TOperationTextType key, TEditingType editing)
{
    return translated(OptionMenu(key, editing));
}

void AddOptionMenuItems(TPmItemDataList& items, const TOptionMenu& menu)
{
    for (const TOptionMenuItem& item : menu) {
        if (item.IsGroup())
            AddOptionMenuItems(items.AddSubMenu(item.Caption).List, item.Items);
        else
            items.Add(item.Id, item.Caption);
    }
}

void BuildPartTypeMenu(TOperationTextType key, TPmItemDataList& items, TEditingType editing)
{
    items.Clear();
    AddOptionMenuItems(items, TranslatedOptionMenu(key, editing));
}

} // namespace pyrax
