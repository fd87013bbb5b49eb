/*
 * Checks the option menus from several sides. It compares each menu with a fixed rendering in
 * order, and checks that keys of another family or without a menu give an empty menu. It checks
 * that each menu holds exactly the part types of its operation side and that every placed part
 * type shows up in one menu once. It also checks that the captions are registered and translate to
 * English. Finally it fills a drop-down button through BuildPartTypeMenu and checks that choosing
 * an entry reports the part type's ordinal.
 */
#include "ui/frames/optionmenus.h"

#include "ui/frames/frametable.h"
#include "ui/frames/frametesting_test.h"

#include "engine/actions/actionlist.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/translation.h"

#include <QtTest/QSignalSpy>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <set>

namespace pyrax {
namespace {

using E = TEditingType;
using K = TOperationTextType;
using OT = TOperationType;
using P = TOperationPartType;

// Drops the first three characters of the part type's name, so a name such as optRemoveText
// renders as RemoveText.
QString PartName(int id)
{
    return GetOpPartTypeName(static_cast<P>(id)).mid(3);
}

// "part caption" entries joined by "; ", a group as "[caption: part caption,
// ...]"; a part is its member name without "opt".
QString Render(const TOptionMenu& menu)
{
    // Renders only one level of submenus, which is all BuildMenuOfParts makes. For example, an
    // option followed by a range group reads "RemoveText einen Text; [einen Bereich:
    // RemoveTextPartByPos definiert durch Position, ...]".
    QStringList parts;
    for (const TOptionMenuItem& item : menu) {
        if (!item.IsGroup()) {
            parts << QStringLiteral("%1 %2").arg(PartName(item.Id), item.Caption);
            continue;
        }
        QStringList entries;
        for (const TOptionMenuItem& entry : item.Items)
            entries << QStringLiteral("%1 %2").arg(PartName(entry.Id), entry.Caption);
        parts << QStringLiteral("[%1: %2]").arg(item.Caption, entries.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral("; "));
}

// Collects the Ids of options only, leaving out the -1 of group headers. The multiset keeps
// duplicates, so a part type shown twice is counted twice and fails an equality check against a
// set of single entries.
void CollectIds(const TOptionMenu& menu, std::multiset<int>& ids)
{
    for (const TOptionMenuItem& item : menu) {
        if (item.IsGroup())
            CollectIds(item.Items, ids);
        else
            ids.insert(item.Id);
    }
}

// One expected menu: the wording key, the editing type that picks its family, and the rendering
// that Render must produce.
struct TMenuCase {
    K Key;
    E Editing;
    const char16_t* Menu;
};

// Each key that has a menu, asked for in its own family, must render exactly as listed, with entry
// order, group captions and group membership all checked at once.
TEST(OptionMenus, EveryMenuInOrder)
{
    // Equal places keep ordinal order, so any change to a place or to the catalogue shows up here
    // as a changed rendering.
    const TMenuCase cases[] = {
        { K::ottTextReplace, E::editText,
          u"ReplaceText einen Text; ReplaceTextType einen Zeichentyp; ReplaceTextWholeText den gesamten Text; "
          u"ReplaceTextLineBreaks Zeilenumbrüche; [einen Bereich: ReplaceTextPartByPos definiert durch Position, "
          u"ReplaceTextPartByText definiert durch Suchbegriff, ReplaceTextPartByType definiert durch Zeichentyp]" },
        { K::ottTextReplaceWith, E::editText,
          u"ReplaceTextWithText einen Text; ReplaceTextWithCharType einen Zeichentyp; ReplaceTextWithLineBreak "
          u"einen Zeilenumbruch; [einen Bereich: ReplaceTextWithPartByPos definiert durch Position, "
          u"ReplaceTextWithPartByText definiert durch Suchbegriff, ReplaceTextWithPartByType definiert durch "
          u"Zeichentyp]; ReplaceTextWithVariable Text aus Variable" },
        { K::ottTextInsertOn, E::editText,
          u"InsertTextOnPos an Position; InsertTextOnBeforeOrAfterText vor/hinter einem Text; "
          u"InsertTextOnBeforeOrAfterType vor/hinter einem Zeichentyp; InsertTextOnBeforeOrAfterChars vor/hinter "
          u"jedem der Zeichen" },
        { K::ottTextInsert, E::editText,
          u"InsertText einen Text; InsertTextCharType einen Zeichentyp; InsertTextLineBreak einen Zeilenumbruch; "
          u"[einen Bereich: InsertTextPartByPos definiert durch Position, InsertTextPartByText definiert durch "
          u"Suchbegriff, InsertTextPartByType definiert durch Zeichentyp]; InsertTextFromVariable Text aus Variable" },
        { K::ottTextMove, E::editText,
          u"MoveText einen Text; MoveTextCharType einen Zeichentyp; [einen Bereich: MoveTextPartByPos definiert "
          u"durch Position, MoveTextPartByText definiert durch Suchbegriff, MoveTextPartByType definiert durch "
          u"Zeichentyp]" },
        { K::ottTextMoveTo, E::editText,
          u"MoveTextToLeftOrRight vorwärts/rückwärts; MoveTextToPos an eine Position; MoveTextToBeforeOrAfterText "
          u"vor/hinter einen Text; MoveTextToBeforeOrAfterType vor/hinter einen Zeichentyp" },
        { K::ottTextSwap, E::editText,
          u"SwapText einen Text; SwapTextCharType einen Zeichentyp; [einen Bereich: SwapTextPartByPos definiert "
          u"durch Position, SwapTextPartByText definiert durch Suchbegriff, SwapTextPartByType definiert durch "
          u"Zeichentyp]" },
        { K::ottTextSwapWith, E::editText,
          u"SwapWithText einem Text; SwapWithTextCharType einem Zeichentyp; [einem Bereich: SwapWithTextPartByPos "
          u"definiert durch Position, SwapWithTextPartByText definiert durch Suchbegriff, SwapWithTextPartByType "
          u"definiert durch Zeichentyp]" },
        { K::ottTextRemove, E::editText,
          u"RemoveText einen Text; RemoveTextCharType einen Zeichentyp; [einen Bereich: RemoveTextPartByPos "
          u"definiert durch Position, RemoveTextPartByText definiert durch Suchbegriff, RemoveTextPartByType "
          u"definiert durch Zeichentyp]; RemoveTextSpaces umgebende Leer-/Steuerzeichen; RemoveTextLineBreaks "
          u"Zeilenumbrüche; RemoveTextWholeText den gesamten Text" },
        { K::ottTextExtract, E::editText,
          u"ExtractTextCharType einen Zeichentyp; [einen Bereich: ExtractTextPartByPos definiert durch Position, "
          u"ExtractTextPartByText definiert durch Suchbegriff, ExtractTextPartByType definiert durch Zeichentyp]" },
        { K::ottTextSave, E::editText,
          u"SaveTextCharType einen Zeichentyp; [einen Bereich: SaveTextPartByPos definiert durch Position, "
          u"SaveTextPartByText definiert durch Suchbegriff, SaveTextPartByType definiert durch Zeichentyp]; "
          u"SaveTextWholeText den gesamten Text" },
        { K::ottTextChangeCase, E::editText,
          u"ChangeCaseOfTextWholeText den gesamten Text; ChangeCaseOfText einen Text; ChangeCaseOfTextCharType "
          u"einen Zeichentyp; [einen Bereich: ChangeCaseOfTextPartByPos definiert durch Position, "
          u"ChangeCaseOfTextPartByText definiert durch Suchbegriff, ChangeCaseOfTextPartByType definiert durch "
          u"Zeichentyp]" },
        { K::ottTextChangeCaseTo, E::editText, u"ChangeTextCaseBySpecification nach Vorgabe" },
        { K::ottLineTextReplace, E::editTextOfLines,
          u"ReplaceLineText einen Text; ReplaceLineTextType einen Zeichentyp; [einen Bereich: "
          u"ReplaceLineTextPartByPos definiert durch Position, ReplaceLineTextPartByText definiert durch "
          u"Suchbegriff, ReplaceLineTextPartByType definiert durch Zeichentyp]; ReplaceLineTextWholeText den "
          u"gesamten Text" },
        { K::ottLineTextReplaceWith, E::editTextOfLines,
          u"ReplaceLineTextWithText einen Text; ReplaceLineTextWithCharType einen Zeichentyp; [einen Bereich: "
          u"ReplaceLineTextWithPartByPos definiert durch Position, ReplaceLineTextWithPartByText definiert durch "
          u"Suchbegriff, ReplaceLineTextWithPartByType definiert durch Zeichentyp]; [Nummerierung: "
          u"ReplaceLineTextWithSequenceOrdered fortlaufend, ReplaceLineTextWithSequenceRandom zufällig]; "
          u"ReplaceLineTextWithList Text aus einer Liste; ReplaceLineTextWithVariable Text aus Variable" },
        { K::ottLineTextInsertOn, E::editTextOfLines,
          u"InsertLineTextOnPos an Position; InsertLineTextOnBeforeOrAfterText vor/hinter einem Text; "
          u"InsertLineTextOnBeforeOrAfterType vor/hinter einem Zeichentyp; InsertLineTextOnBeforeOrAfterChars "
          u"vor/hinter jedem der Zeichen" },
        { K::ottLineTextInsert, E::editTextOfLines,
          u"InsertLineText einen Text; InsertLineTextCharType einen Zeichentyp; [einen Bereich: "
          u"InsertLineTextPartByPos definiert durch Position, InsertLineTextPartByText definiert durch Suchbegriff, "
          u"InsertLineTextPartByType definiert durch Zeichentyp]; [Nummerierung: InsertLineTextSequenceOrdered "
          u"fortlaufend, InsertLineTextSequenceRandom zufällig]; InsertLineTextList Text aus einer Liste; "
          u"InsertLineTextFromVariable Text aus Variable" },
        { K::ottLineTextMove, E::editTextOfLines,
          u"MoveLineText einen Text; MoveLineTextCharType einen Zeichentyp; [einen Bereich: MoveLineTextPartByPos "
          u"definiert durch Position, MoveLineTextPartByText definiert durch Suchbegriff, MoveLineTextPartByType "
          u"definiert durch Zeichentyp]" },
        { K::ottLineTextMoveTo, E::editTextOfLines,
          u"MoveLineTextToLeftOrRight vorwärts/rückwärts; MoveLineTextToPos an eine Position; "
          u"MoveLineTextToBeforeOrAfterText vor/hinter einen Text; MoveLineTextToBeforeOrAfterType vor/hinter einen "
          u"Zeichentyp" },
        { K::ottLineTextSwap, E::editTextOfLines,
          u"SwapLineText einen Text; SwapLineTextCharType einen Zeichentyp; [einen Bereich: SwapLineTextPartByPos "
          u"definiert durch Position, SwapLineTextPartByText definiert durch Suchbegriff, SwapLineTextPartByType "
          u"definiert durch Zeichentyp]" },
        { K::ottLineTextSwapWith, E::editTextOfLines,
          u"SwapWithLineText einem Text; SwapWithLineTextCharType einem Zeichentyp; [einem Bereich: "
          u"SwapWithLineTextPartByPos definiert durch Position, SwapWithLineTextPartByText definiert durch "
          u"Suchbegriff, SwapWithLineTextPartByType definiert durch Zeichentyp]" },
        { K::ottLineTextRemove, E::editTextOfLines,
          u"RemoveLineText einen Text; RemoveLineTextCharType einen Zeichentyp; [einen Bereich: "
          u"RemoveLineTextPartByPos definiert durch Position, RemoveLineTextPartByText definiert durch Suchbegriff, "
          u"RemoveLineTextPartByType definiert durch Zeichentyp]; RemoveLineTextSpaces umgebende "
          u"Leer-/Steuerzeichen; RemoveLineTextWholeText den gesamten Text" },
        { K::ottLineTextExtract, E::editTextOfLines,
          u"ExtractLineTextCharType einen Zeichentyp; [einen Bereich: ExtractLineTextPartByPos definiert durch "
          u"Position, ExtractLineTextPartByText definiert durch Suchbegriff, ExtractLineTextPartByType definiert "
          u"durch Zeichentyp]" },
        { K::ottLineTextSave, E::editTextOfLines,
          u"SaveLineTextCharType einen Zeichentyp; [einen Bereich: SaveLineTextPartByPos definiert durch Position, "
          u"SaveLineTextPartByText definiert durch Suchbegriff, SaveLineTextPartByType definiert durch Zeichentyp]; "
          u"SaveLineTextWholeText den gesamten Text" },
        { K::ottLineTextChangeCase, E::editTextOfLines,
          u"ChangeCaseOfLineTextWholeText den gesamten Text; ChangeCaseOfLineText einen Text; "
          u"ChangeCaseOfLineTextCharType einen Zeichentyp; [einen Bereich: ChangeCaseOfLineTextPartByPos definiert "
          u"durch Position, ChangeCaseOfLineTextPartByText definiert durch Suchbegriff, "
          u"ChangeCaseOfLineTextPartByType definiert durch Zeichentyp]" },
        { K::ottLineTextChangeCaseTo, E::editTextOfLines, u"ChangeLineTextCaseBySpecification nach Vorgabe" },
        { K::ottLinesReplace, E::editLines,
          u"ReplaceLinesLineByNumber Zeile Nr. X; ReplaceLinesRangeByNumbers einen Bereich (... Zeilennummern); "
          u"ReplaceLinesRangeByText einen Bereich (... Suchbegriff); ReplaceLinesByFilter Zeilen durch "
          u"Filter-Verwendung; ReplaceLinesAllLines alle Zeilen" },
        { K::ottLinesReplaceWith, E::editLines,
          u"ReplaceLinesWithNewLines einen Text; ReplaceLinesWithLineByNumber Zeile Nr. X; "
          u"ReplaceLinesWithRangeByNumbers einen Bereich (... Zeilennummern); ReplaceLinesWithRangeByText einen "
          u"Bereich (... Suchbegriff); ReplaceLinesWithVariable Zeilen aus Variable" },
        { K::ottLinesMove, E::editLines,
          u"MoveLinesLineByNumber Zeile Nr. X; MoveLinesRangeByNumbers einen Bereich (... Zeilennummern); "
          u"MoveLinesRangeByText einen Bereich (... Suchbegriff)" },
        { K::ottLinesMoveTo, E::editLines,
          u"MoveLinesToLineByNumer an eine Position; MoveLinesToUpDown aufwärts/abwärts; "
          u"MoveLinesToBeforeLineByFilter vor eine gefilterte Zeile; MoveLinesToAfterLineByFilter hinter eine "
          u"gefilterte Zeile" },
        { K::ottLinesSwap, E::editLines,
          u"SwapLinesLineByNumber Zeile Nr. X; SwapLinesRangeByNumbers einen Bereich (... Zeilennummern); "
          u"SwapLinesRangeByText einen Bereich (... Suchbegriff)" },
        { K::ottLinesSwapWith, E::editLines,
          u"SwapLinesWithLineByNumber Zeile Nr. X; SwapLinesWithRangeByNumbers einen Bereich (... Zeilennummern); "
          u"SwapLinesWithRangeByText einem Bereich (... Suchbegriff)" },
        { K::ottLinesIndent, E::editLines,
          u"IndentLinesAllLines alle Zeilen; IndentLinesLineByNumber Zeile Nr. X; IndentLinesRangeByNumbers einen "
          u"Bereich (... Zeilennummern); IndentLinesRangeByText einem Bereich (... Suchbegriff); "
          u"IndentLinesByFilter Zeilen durch Filter-Verwendung" },
        { K::ottLinesIndentLike, E::editLines,
          u"IndentLinesLikeSpecified nach Vorgabe; IndentLinesLikeLineByNumber wie Zeile Nr. X; "
          u"IndentLinesLikeRelativeLine wie X Zeilen darüber/darunter; IndentLinesLikeLineWithText wie Zeile mit "
          u"Text" },
        { K::ottLinesRemove, E::editLines,
          u"RemoveLinesLineByNumber Zeile Nr. X; RemoveLinesRangeByNumbers einen Bereich (... Zeilennummern); "
          u"RemoveLinesRangeByText einen Bereich (... Suchbegriff); RemoveLinesByFilter Zeilen durch "
          u"Filter-Verwendung; RemoveLinesBlanks bestimmte Leerzeilen; RemoveLinesDuplicates alle mehrfach "
          u"vorkommenden Zeilen; RemoveLinesRepetitions aufeinanderfolgende Zeilen mit Text; RemoveLinesAllLines "
          u"alle Zeilen" },
        { K::ottLinesExtract, E::editLines,
          u"ExtractLinesLineByNumber Zeile Nr. X; ExtractLinesRangeByNumbers einen Bereich (... Zeilennummern); "
          u"ExtractLinesRangeByText einen Bereich (... Suchbegriff); ExtractLinesByFilter Zeilen durch "
          u"Filter-Verwendung" },
        { K::ottLinesSave, E::editLines,
          u"SaveLinesLineBynumber Zeile Nr. X; SaveLinesRangeByNumbers einen Bereich (... Zeilennummern); "
          u"SaveLinesRangeByText einen Bereich (... Suchbegriff); SaveLinesByFilter Zeilen durch Filter-Verwendung; "
          u"SaveLinesAllLines alle Zeilen" },
        { K::ottLinesInsertOn, E::editLines,
          u"InsertLinesOnPos an Position; InsertLinesOnBeforeFilteredLine vor einer gefilterten Zeile; "
          u"InsertLinesOnAfterFilteredLine hinter einer gefilterten Zeile" },
        { K::ottLinesInsert, E::editLines,
          u"InsertLinesNewLines einen Text; InsertLinesLineByNumber Zeile Nr. X; InsertLinesRangeByNumbers einen "
          u"Bereich (... Zeilennummern); InsertLinesRangeByText einen Bereich (... Suchbegriff); "
          u"InsertLinesFromVariable Zeilen aus Variable" },
    };
    // On failure, the key's name is streamed so that the failing row can be found.
    for (const TMenuCase& c : cases)
        EXPECT_EQ(Render(OptionMenu(c.Key, c.Editing)), QString::fromUtf16(c.Menu)) << EnumToName(c.Key).toStdString();
}

// A lookup must miss, not fall back to another family, when the key belongs to another family, has
// no verb choice, or lies outside the enum.
TEST(OptionMenus, KeysWithoutAMenuAndKeysOfAnotherFamilyGiveNone)
{
    // These pairs cover keys of other families, save-to keys, single-part operations, ottUnknown,
    // and the out-of-range values EnumCount and -1. The map lookup simply finds none of them.
    const struct {
        K Key;
        E Editing;
    } cases[] = {
        { K::ottLinesReplace, E::editText },
        { K::ottLinesReplace, E::editTextOfLines },
        { K::ottTextReplace, E::editLines },
        { K::ottTextReplace, E::editTextOfLines },
        { K::ottLineTextReplace, E::editText },
        { K::ottTextSaveTo, E::editText },
        { K::ottLineTextSaveTo, E::editTextOfLines },
        { K::ottLinesSaveTo, E::editLines },
        { K::ottConstantSaveTo, E::editVariable },
        { K::ottConstantSave, E::editVariable },
        { K::ottTextMultiReplace, E::editText },
        { K::ottLineTextCsvReplace, E::editTextOfLines },
        { K::ottLineFilter, E::editUnknown },
        { K::ottRepeater, E::editUnknown },
        { K::ottChangeEncoding, E::editFile },
        { K::ottUnknown, E::editText },
        { static_cast<K>(EnumCount<K>()), E::editLines },
        { static_cast<K>(-1), E::editText },
    };
    // Only emptiness is checked here, since the shared empty menu is what every miss returns.
    for (const auto& c : cases) {
        EXPECT_TRUE(OptionMenu(c.Key, c.Editing).empty())
            << static_cast<int>(c.Key) << " " << EnumToName(c.Editing).toStdString();
    }
}

// Pins the mapping from editing type to family.
TEST(OptionMenus, EveryEditingTypeButTextAndTextOfLinesGetsTheLineMenus)
{
    EXPECT_EQ(OptionMenuFamilyOf(E::editText), TOptionMenuFamily::omfText);
    EXPECT_EQ(OptionMenuFamilyOf(E::editTextOfLines), TOptionMenuFamily::omfTextOfLines);
    // editUnknown, editFile and editVariable fall into the default branch of OptionMenuFamilyOf,
    // just as editLines does.
    for (E editing : { E::editLines, E::editUnknown, E::editFile, E::editVariable })
        EXPECT_EQ(OptionMenuFamilyOf(editing), TOptionMenuFamily::omfLines);
    // The defaulted operator== compares Id, Caption and Items recursively, so the file action gets
    // exactly the line menu.
    EXPECT_EQ(OptionMenu(K::ottLinesRemove, E::editFile), OptionMenu(K::ottLinesRemove, E::editLines));
}

// Every menu offers exactly the part types that its side of the operation
// takes, each once; groups carry -1 and never an option's number.
TEST(OptionMenus, EachMenuOffersExactlyThePartTypesOfItsSide)
{
    // SetOpType on this list gives each operation's left and right wording keys, which are the
    // keys the settings window asks for.
    TOpActionList list;
    std::set<std::pair<OT, TPartSide>> withMenu;
    // Ordinal 0 is skipped, and reserved operations are skipped as well.
    for (int ordinal = 1; ordinal < EnumCount<OT>(); ++ordinal) {
        const OT op = static_cast<OT>(ordinal);
        if (IsReservedOperation(op))
            continue;
        list.SetOpType(op);
        for (TPartSide side : { TPartSide::Left, TPartSide::Right }) {
            const K key = side == TPartSide::Left ? list.OpTxtTypeLeft() : list.OpTxtTypeRight();
            // The family comes from the operation's own editing type, as it does for a real
            // action.
            const TOptionMenu& menu = OptionMenu(key, GetEditingType(op));
            if (menu.empty())
                continue;
            // Records which sides got a menu, for the checks after the loop.
            withMenu.insert({ op, side });
            std::multiset<int> ids;
            CollectIds(menu, ids);
            std::multiset<int> expected;
            // Every ordinal of the side's range is expected once. A part type in such a range
            // without a place would be missing from the menu and fail the check.
            const TPartTypeRange range = GetPartTypes(op, side);
            for (int part = static_cast<int>(range.First); part <= static_cast<int>(range.Last); ++part)
                expected.insert(part);
            // The operation name and side are streamed to show which menu differs.
            EXPECT_EQ(ids, expected) << EnumToName(op).toStdString() << (side == TPartSide::Left ? " left" : " right");
            // Checks the group headers on the top level, the only level BuildMenuOfParts makes.
            for (const TOptionMenuItem& item : menu) {
                if (item.IsGroup()) {
                    EXPECT_EQ(item.Id, -1) << item.Caption.toStdString();
                }
            }
        }
    }
    // The walk met menus of left and right parts, also of a single option,
    // and none where a part has no verb button.
    for (const auto& [op, side] :
         { std::pair{ OT::otTextReplace, TPartSide::Left }, std::pair{ OT::otLinesIndent, TPartSide::Right },
           std::pair{ OT::otTextChangeCase, TPartSide::Right },
           std::pair{ OT::otSaveToVariableLines, TPartSide::Left } }) {
        // Each listed side must have had a menu: a left side, a right side, and a menu that holds
        // a single option.
        EXPECT_TRUE(withMenu.count({ op, side })) << EnumToName(op).toStdString();
    }
    for (const auto& [op, side] : { std::pair{ OT::otTextMultiReplace, TPartSide::Left },
                                    std::pair{ OT::otSaveToVariableConstant, TPartSide::Left },
                                    std::pair{ OT::otSaveToVariableText, TPartSide::Right } }) {
        // These sides have no verb button, so the walk must not have found a menu for them.
        EXPECT_FALSE(withMenu.count({ op, side })) << EnumToName(op).toStdString();
    }
}

// The menus are built from the part types' menu places: a part type given a
// place must show in exactly one menu (else its place reaches no user), and
// the entries of a submenu must have neighbouring places (else the submenu
// shows twice).
TEST(OptionMenus, EveryPlacedPartTypeStandsInExactlyOneMenuOnce)
{
    // These three editing types cover all three families, since every other type maps to the line
    // family.
    std::multiset<int> shown;
    for (int key = 0; key < EnumCount<K>(); ++key) {
        for (E editing : { E::editText, E::editTextOfLines, E::editLines }) {
            // Keys without a menu in a family add nothing here, because the shared empty menu is
            // returned.
            const TOptionMenu& menu = OptionMenu(static_cast<K>(key), editing);
            CollectIds(menu, shown);
            std::set<QString> groups;
            for (const TOptionMenuItem& item : menu) {
                if (item.IsGroup()) {
                    // The same group caption appearing twice in one menu means its entries had
                    // places that were not neighbours, so the submenu was split.
                    EXPECT_TRUE(groups.insert(item.Caption).second)
                        << EnumToName(static_cast<K>(key)).toStdString() << ": " << item.Caption.toStdString();
                }
            }
        }
    }
    // Every part type with a positive place, for comparison with what the menus show.
    std::multiset<int> placed;
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        if (OptionMenuPlaceOf(static_cast<P>(ordinal)).Place > 0)
            placed.insert(ordinal);
    }
    // Equality means each placed part type appears in exactly one menu once. An extra copy or a
    // part type missing from every menu makes the multisets differ.
    EXPECT_EQ(shown, placed);
    EXPECT_EQ(OptionMenuPlaceOf(P::optMultiReplace).Place, 0) << "a single part offers no choice";
    // Ordinals outside the enum have no place, on both sides of the range.
    EXPECT_EQ(OptionMenuPlaceOf(static_cast<P>(-1)).Place, 0);
    EXPECT_EQ(OptionMenuPlaceOf(static_cast<P>(EnumCount<P>())).Place, 0);
}

TEST(OptionMenus, TextsAreRegisteredAndEnglishReadsInLowerCase)
{
    // The untranslated menu, kept by reference for comparison with the translated copies below.
    const TOptionMenu& german = OptionMenu(K::ottLineTextReplaceWith, E::editTextOfLines);
    // The first lookup has registered both group captions and option captions, including entries
    // of the numbering submenu.
    for (const char16_t* text : { u"einen Bereich", u"definiert durch Position", u"Nummerierung", u"fortlaufend",
                                  u"zufällig", u"Text aus einer Liste" })
        EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(QString::fromUtf16(text)));
    // Before the switch to English, translating leaves every caption, Id and nesting as it was.
    EXPECT_EQ(TranslatedOptionMenu(K::ottLineTextReplaceWith, E::editTextOfLines), german);

    // While this object lives, the captions below are expected in English.
    testing::TEnglishLanguage english;
    const TOptionMenu shown = TranslatedOptionMenu(K::ottLineTextReplaceWith, E::editTextOfLines);
    // Translation keeps the shape of the menu, so the indexes line up: 0 is the first option, 2
    // the range group, 3 the numbering group.
    ASSERT_EQ(shown.size(), german.size());
    EXPECT_EQ(shown[0].Caption, u"a text");
    EXPECT_EQ(shown[2].Caption, u"a range");
    EXPECT_EQ(shown[2].Items[1].Caption, u"defined by search term");
    // Translation keeps the Ids, so the translated entry still reports the same part type.
    EXPECT_EQ(shown[2].Items[1].Id, static_cast<int>(P::optReplaceLineTextWithPartByText));
    EXPECT_EQ(shown[3].Caption, u"numbering");
    // A translated group keeps Id -1.
    EXPECT_EQ(shown[3].Id, -1);
    // Translating copies the menu, so the stored German menu renders the same as before.
    EXPECT_EQ(Render(OptionMenu(K::ottLineTextReplaceWith, E::editTextOfLines)), Render(german));
}

TEST(OptionMenus, TheVerbButtonOffersTheMenuAndReportsThePartType)
{
    // The button starts with a stray entry, 99, to show that a fill removes old entries.
    TVYXDropDownButton button;
    button.Items().Add(99, QStringLiteral("alt"));
    BuildPartTypeMenu(K::ottTextRemove, button.Items(), E::editText);
    // Filling a second time checks that the entries are replaced, not appended.
    BuildPartTypeMenu(K::ottTextRemove, button.Items(), E::editText);
    // The remove menu has six top-level entries: three options before the range group and three
    // after it, with the group's three entries nested.
    ASSERT_EQ(button.Items().Count(), 6) << "a new fill replaces the entries";
    EXPECT_EQ(button.Items()[0].ID, static_cast<int>(P::optRemoveText));
    const TPmItemData& range = button.Items()[2];
    EXPECT_EQ(range.ID, -1);
    EXPECT_EQ(range.Caption, u"einen Bereich");
    ASSERT_EQ(range.List.Count(), 3);
    EXPECT_EQ(range.List[1].ID, static_cast<int>(P::optRemoveTextPartByText));
    // The stray entry is gone after the fill.
    EXPECT_EQ(button.Items().GetItemDataById(99), nullptr);
    // The header of a group is not found by Id -1, so it is never reported as a choice.
    EXPECT_EQ(button.Items().GetItemDataById(-1), nullptr) << "a group is never chosen";

    QSignalSpy clicks(&button, &TBasicButton::ItemClick);
    // Triggering an entry inside the submenu emits ItemClick once with the part type's ordinal.
    EXPECT_TRUE(button.TriggerMenuItem(static_cast<int>(P::optRemoveTextPartByPos)));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), static_cast<int>(P::optRemoveTextPartByPos));
    // Id -1 triggers nothing.
    EXPECT_FALSE(button.TriggerMenuItem(-1));
    // Closes the popup menu if one was created.
    if (QMenu* menu = button.PopupMenu())
        menu->close();

    // The line family has no menu for this text key, so the fill clears the button and adds
    // nothing.
    BuildPartTypeMenu(K::ottTextRemove, button.Items(), E::editLines);
    EXPECT_TRUE(button.Items().IsEmpty()) << "a key of another family empties the menu";

    testing::TEnglishLanguage english;
    // With English active, the entries come out in English and in lower case.
    BuildPartTypeMenu(K::ottLinesInsertOn, button.Items(), E::editLines);
    ASSERT_EQ(button.Items().Count(), 3);
    EXPECT_EQ(button.Items()[0].Caption, u"at position");
    EXPECT_EQ(button.Items()[2].Caption, u"after a filtered line");
}

} // namespace
} // namespace pyrax
