/*
 * Maps each operation part type to the recipe that builds its settings frame and to its option's
 * place in the part's option menu, all held in one compile-time table. Rows sit in member order
 * and skip ordinal 0 and the reserved part type, so a part type's ordinal gives its row index
 * without a search. Static asserts check that order, the row count, that every recipe has a maker,
 * that only label frames carry a sentence, and that menu places agree with captions. The lookups
 * check the ordinal before indexing, and the name helpers build frame and class names from enum
 * names.
 */
#include "ui/frames/frametable.h"

#include "ui/frames/areafilterframe.h"
#include "ui/frames/blanklines.h"
#include "ui/frames/chartypesimple.h"
#include "ui/frames/csvframe.h"
#include "ui/frames/fileinfo.h"
#include "ui/frames/indentframes.h"
#include "ui/frames/labelframe.h"
#include "ui/frames/linebreakframes.h"
#include "ui/frames/linefilterframe.h"
#include "ui/frames/multireplace.h"
#include "ui/frames/notationcriteria.h"
#include "ui/frames/relcharpos.h"
#include "ui/frames/relchars.h"
#include "ui/frames/removespaces.h"
#include "ui/frames/repeaterframe.h"
#include "ui/frames/sequence.h"
#include "ui/frames/shiftpos.h"
#include "ui/frames/simplepos.h"
#include "ui/frames/sourceframes.h"
#include "ui/frames/text.h"
#include "ui/frames/textfilterframe.h"
#include "ui/frames/textframes.h"
#include "ui/frames/textocs.h"
#include "ui/frames/textparttype.h"
#include "ui/frames/textpartword.h"
#include "ui/frames/typeocs.h"
#include "ui/frames/variableframes.h"

#include "runtime/system/rowcheck.h"

#include <array>
#include <iterator>
#include <memory>

namespace pyrax {
namespace {

using C = TFrameClass;
using G = TOptionMenuGroup;
using L = TTextOcsLines;
using O = TTextOcsType;
using P = TOperationPartType;
using R = TRepeatType;

// The maker of a frame of class F whose constructor takes only the part type.
template <class F>
std::unique_ptr<TSettingsFrame> MakeFrame(P part, const TFrameArgs&)
{
    // Every maker has this one signature, so any of them fits a recipe's Make field; this one
    // ignores the fixed arguments and passes only the part type.
    return std::make_unique<F>(part);
}

std::unique_ptr<TSettingsFrame> MakeTextOcsFrame(P part, const TFrameArgs& args)
{
    // The OCS type and line mode come from the recipe's arguments, set once by TextOcs(); e.g. the
    // optReplaceText row yields a frame with tooAllOcs and tolMultiLine.
    return std::make_unique<TFrameTextOcs>(part, args.TextOcsType, args.TextOcsLines);
}

std::unique_ptr<TSettingsFrame> MakeTextPartWordFrame(P part, const TFrameArgs& args)
{
    // Both flags come from TextPartWord(); e.g. the optReplaceTextPartByText row passes true and
    // true, while optInsertLineTextPartByText passes false and false.
    return std::make_unique<TFrameTextPartWord>(part, args.MultiLine, args.ShowRepetitionTab);
}

std::unique_ptr<TSettingsFrame> MakeTextPartTypeFrame(P part, const TFrameArgs& args)
{
    // Only the repetition-tab flag is passed; TextPartType(true) appears on the replace and remove
    // part-by-type rows, whose part-by-text rows also show that tab.
    return std::make_unique<TFrameTextPartType>(part, args.ShowRepetitionTab);
}

std::unique_ptr<TSettingsFrame> MakeAreaFilterFrame(P part, const TFrameArgs& args)
{
    // The repeat type comes from AreaFilter(); e.g. optRemoveLinesRangeByText allows repeats while
    // optMoveLinesRangeByText does not.
    return std::make_unique<TFrameAreaFilter>(part, args.RepeatType);
}

// A frame of class F (`frameClass` names it) that takes no fixed arguments.
template <class F>
constexpr TFrameRecipe Plain(C frameClass)
{
    // The recipe starts with {} arguments; the class tag is given apart from F and is what
    // FrameClassName turns into a name, so the two are meant to name the same frame.
    return { frameClass, {}, MakeFrame<F> };
}

constexpr TFrameRecipe TextOcs(O type, L lines)
{
    // Built field by field in a constexpr function so each table row is complete at compile time;
    // the arguments not set here keep their {} values.
    TFrameRecipe recipe{ C::fcTextOcs, {}, MakeTextOcsFrame };
    recipe.Args.TextOcsType = type;
    recipe.Args.TextOcsLines = lines;
    return recipe;
}

constexpr TFrameRecipe TextPartWord(bool multiLine, bool showRepetitionTab)
{
    // Same pattern as TextOcs: the two flags land in Args and reach the frame only through
    // MakeTextPartWordFrame.
    TFrameRecipe recipe{ C::fcTextPartWord, {}, MakeTextPartWordFrame };
    recipe.Args.MultiLine = multiLine;
    recipe.Args.ShowRepetitionTab = showRepetitionTab;
    return recipe;
}

constexpr TFrameRecipe TextPartType(bool showRepetitionTab)
{
    // Sets only the repetition-tab flag; the multi-line flag stays at its {} value, and
    // MakeTextPartTypeFrame never reads it.
    TFrameRecipe recipe{ C::fcTextPartType, {}, MakeTextPartTypeFrame };
    recipe.Args.ShowRepetitionTab = showRepetitionTab;
    return recipe;
}

constexpr TFrameRecipe AreaFilter(R repeatType)
{
    // Only the repeat type varies; the class tag fcAreaFilter is fixed, so every range-by-text row
    // and the area limiter share one frame class.
    TFrameRecipe recipe{ C::fcAreaFilter, {}, MakeAreaFilterFrame };
    recipe.Args.RepeatType = repeatType;
    return recipe;
}

// A label frame (a part without settings) with its sentence.
constexpr TFrameRecipe Label(const char16_t* sentence)
{
    // Reuses Plain so label rows get the same maker as other plain frames, then adds the sentence;
    // the sentence check below fails any label row left without one and any other row given one.
    TFrameRecipe recipe = Plain<TFrameLabel>(C::fcLabel);
    recipe.Args.Sentence = sentence;
    return recipe;
}

// The captions of the options in the range and numbering submenus.
constexpr const char16_t* kByPosition = u"definiert durch Position";
// Shared captions keep the submenu entries alike across parts, e.g. every InGroup row with
// kByPosition shows the same text in its range submenu.
constexpr const char16_t* kBySearchTerm = u"definiert durch Suchbegriff";
constexpr const char16_t* kByCharType = u"definiert durch Zeichentyp";
constexpr const char16_t* kNumberingOrdered = u"fortlaufend";
constexpr const char16_t* kNumberingRandom = u"zufällig";

// An option at `place` of its part's option menu, in the menu itself.
constexpr TOptionMenuPlace Menu(int place, const char16_t* caption)
{
    // Group omgNone puts the option in the menu itself; the menu check below also requires a place
    // above 0 whenever a caption is given.
    return { place, G::omgNone, caption };
}

// An option at `place` of its part's option menu, in the submenu `group`.
constexpr TOptionMenuPlace InGroup(int place, G group, const char16_t* caption)
{
    // The place numbers of menu and submenus do not overlap within a part in this table, e.g. the
    // optReplaceText rows take 1 to 4 in the menu and 5 to 7 in the range submenu.
    return { place, group, caption };
}

// One row per part type; the first check below makes the row's position match its member, so the
// lookups can index rows directly.
struct TFrameRow {
    // The member this row serves; its index in kFrameRows follows from OrdinalOfRow.
    P Part;
    // The frame class tag, the fixed arguments and the maker that builds the frame from the part
    // type and those arguments.
    TFrameRecipe Recipe;
    // Place 0: offered in no option menu (the single part of an operation
    // and the "save to" parts).
    TOptionMenuPlace MenuPlace = {};
};

// The windows' half of the part-type catalogue (engine/operations/
// partcatalogue.cpp): how the frame of every part type with a frame is made
// and where its option stands in the option menu of its part, one row per
// part type named by its member, in member order (checked below). The option
// menus differ from the option captions beside the verb button: ranges are
// submenus ("einen Bereich" > "definiert durch Position").
constexpr TFrameRow kFrameRows[] = {
    { P::optReplaceText, TextOcs(O::tooAllOcs, L::tolMultiLine), Menu(1, u"einen Text") },
    { P::optReplaceTextType, Plain<TFrameTypeOcs>(C::fcTypeOcs), Menu(2, u"einen Zeichentyp") },
    { P::optReplaceTextPartByText, TextPartWord(true, true), InGroup(6, G::omgRange, kBySearchTerm) },
    { P::optReplaceTextPartByType, TextPartType(true), InGroup(7, G::omgRange, kByCharType) },
    { P::optReplaceTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(5, G::omgRange, kByPosition) },
    { P::optReplaceTextWholeText, Label(u"der gesamte Text wird ersetzt"), Menu(3, u"den gesamten Text") },
    { P::optReplaceTextLineBreaks, Label(u"sämtliche Zeilenumbrüche werden ersetzt"), Menu(4, u"Zeilenumbrüche") },
    { P::optReplaceLineText, TextOcs(O::tooAllOcs, L::tolSingleLine), Menu(1, u"einen Text") },
    { P::optReplaceLineTextType, Plain<TFrameTypeOcs>(C::fcTypeOcs), Menu(2, u"einen Zeichentyp") },
    { P::optReplaceLineTextPartByText, TextPartWord(false, true), InGroup(4, G::omgRange, kBySearchTerm) },
    { P::optReplaceLineTextPartByType, TextPartType(true), InGroup(5, G::omgRange, kByCharType) },
    { P::optReplaceLineTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(3, G::omgRange, kByPosition) },
    { P::optReplaceLineTextWholeText, Label(u"der gesamte Text wird ersetzt"), Menu(6, u"den gesamten Text") },
    { P::optReplaceLinesLineByNumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"Zeile Nr. X") },
    { P::optReplaceLinesRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(2, u"einen Bereich (... Zeilennummern)") },
    { P::optReplaceLinesRangeByText, AreaFilter(R::rptAllowRepeat), Menu(3, u"einen Bereich (... Suchbegriff)") },
    { P::optReplaceLinesByFilter, Plain<TFrameLineFilter>(C::fcLineFilter),
      Menu(4, u"Zeilen durch Filter-Verwendung") },
    { P::optReplaceLinesAllLines, Label(u"sämtliche Zeilen werden ersetzt"), Menu(5, u"alle Zeilen") },
    { P::optReplaceTextWithText, TextOcs(O::tooSimpleOcsRegexOnly, L::tolMultiLine), Menu(1, u"einen Text") },
    { P::optReplaceTextWithCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(2, u"einen Zeichentyp") },
    { P::optReplaceTextWithLineBreak, Plain<TFrameLineBreak>(C::fcLineBreak), Menu(3, u"einen Zeilenumbruch") },
    { P::optReplaceTextWithPartByText, TextPartWord(true, false), InGroup(5, G::omgRange, kBySearchTerm) },
    { P::optReplaceTextWithPartByType, TextPartType(false), InGroup(6, G::omgRange, kByCharType) },
    { P::optReplaceTextWithPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(4, G::omgRange, kByPosition) },
    { P::optReplaceTextWithVariable, Plain<TFrameVariable>(C::fcVariable), Menu(7, u"Text aus Variable") },
    { P::optReplaceLineTextWithText, TextOcs(O::tooSimpleOcsRegexOnly, L::tolSingleLine), Menu(1, u"einen Text") },
    { P::optReplaceLineTextWithCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple),
      Menu(2, u"einen Zeichentyp") },
    { P::optReplaceLineTextWithPartByText, TextPartWord(false, false), InGroup(4, G::omgRange, kBySearchTerm) },
    { P::optReplaceLineTextWithPartByType, TextPartType(false), InGroup(5, G::omgRange, kByCharType) },
    { P::optReplaceLineTextWithPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      InGroup(3, G::omgRange, kByPosition) },
    { P::optReplaceLineTextWithList, Plain<TFrameLinesAsColumn>(C::fcLinesAsColumn), Menu(8, u"Text aus einer Liste") },
    { P::optReplaceLineTextWithSequenceOrdered, Plain<TFrameSequence>(C::fcSequence),
      InGroup(6, G::omgNumbering, kNumberingOrdered) },
    { P::optReplaceLineTextWithSequenceRandom, Plain<TFrameSequence>(C::fcSequence),
      InGroup(7, G::omgNumbering, kNumberingRandom) },
    { P::optReplaceLineTextWithVariable, Plain<TFrameVariable>(C::fcVariable), Menu(9, u"Text aus Variable") },
    { P::optReplaceLinesWithLineByNumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(2, u"Zeile Nr. X") },
    { P::optReplaceLinesWithRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(3, u"einen Bereich (... Zeilennummern)") },
    { P::optReplaceLinesWithRangeByText, AreaFilter(R::rptDoNotAllowRepeat),
      Menu(4, u"einen Bereich (... Suchbegriff)") },
    { P::optReplaceLinesWithNewLines, TextOcs(O::tooNoControls, L::tolMultiLine), Menu(1, u"einen Text") },
    { P::optReplaceLinesWithVariable, Plain<TFrameVariable>(C::fcVariable), Menu(5, u"Zeilen aus Variable") },
    { P::optInsertTextOnPos, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"an Position") },
    { P::optInsertTextOnBeforeOrAfterText, TextPartWord(true, false), Menu(2, u"vor/hinter einem Text") },
    { P::optInsertTextOnBeforeOrAfterType, TextPartType(false), Menu(3, u"vor/hinter einem Zeichentyp") },
    { P::optInsertTextOnBeforeOrAfterChars, Plain<TFrameRelChars>(C::fcRelChars),
      Menu(4, u"vor/hinter jedem der Zeichen") },
    { P::optInsertLineTextOnPos, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"an Position") },
    { P::optInsertLineTextOnBeforeOrAfterText, TextPartWord(false, false), Menu(2, u"vor/hinter einem Text") },
    { P::optInsertLineTextOnBeforeOrAfterType, TextPartType(false), Menu(3, u"vor/hinter einem Zeichentyp") },
    { P::optInsertLineTextOnBeforeOrAfterChars, Plain<TFrameRelChars>(C::fcRelChars),
      Menu(4, u"vor/hinter jedem der Zeichen") },
    { P::optInsertLinesOnPos, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"an Position") },
    { P::optInsertLinesOnBeforeFilteredLine, Plain<TFrameLineFilter>(C::fcLineFilter),
      Menu(2, u"vor einer gefilterten Zeile") },
    { P::optInsertLinesOnAfterFilteredLine, Plain<TFrameLineFilter>(C::fcLineFilter),
      Menu(3, u"hinter einer gefilterten Zeile") },
    { P::optInsertText, TextOcs(O::tooSimpleOcsRegexOnly, L::tolMultiLine), Menu(1, u"einen Text") },
    { P::optInsertTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(2, u"einen Zeichentyp") },
    { P::optInsertTextLineBreak, Plain<TFrameLineBreak>(C::fcLineBreak), Menu(3, u"einen Zeilenumbruch") },
    { P::optInsertTextPartByText, TextPartWord(true, false), InGroup(5, G::omgRange, kBySearchTerm) },
    { P::optInsertTextPartByType, TextPartType(false), InGroup(6, G::omgRange, kByCharType) },
    { P::optInsertTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(4, G::omgRange, kByPosition) },
    { P::optInsertTextFromVariable, Plain<TFrameVariable>(C::fcVariable), Menu(7, u"Text aus Variable") },
    { P::optInsertLineText, TextOcs(O::tooSimpleOcsRegexOnly, L::tolSingleLine), Menu(1, u"einen Text") },
    { P::optInsertLineTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(2, u"einen Zeichentyp") },
    { P::optInsertLineTextPartByText, TextPartWord(false, false), InGroup(4, G::omgRange, kBySearchTerm) },
    { P::optInsertLineTextPartByType, TextPartType(false), InGroup(5, G::omgRange, kByCharType) },
    { P::optInsertLineTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(3, G::omgRange, kByPosition) },
    { P::optInsertLineTextSequenceOrdered, Plain<TFrameSequence>(C::fcSequence),
      InGroup(6, G::omgNumbering, kNumberingOrdered) },
    { P::optInsertLineTextSequenceRandom, Plain<TFrameSequence>(C::fcSequence),
      InGroup(7, G::omgNumbering, kNumberingRandom) },
    { P::optInsertLineTextList, Plain<TFrameLinesAsColumn>(C::fcLinesAsColumn), Menu(8, u"Text aus einer Liste") },
    { P::optInsertLineTextFromVariable, Plain<TFrameVariable>(C::fcVariable), Menu(9, u"Text aus Variable") },
    { P::optInsertLinesLineByNumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(2, u"Zeile Nr. X") },
    { P::optInsertLinesRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(3, u"einen Bereich (... Zeilennummern)") },
    { P::optInsertLinesRangeByText, AreaFilter(R::rptDoNotAllowRepeat), Menu(4, u"einen Bereich (... Suchbegriff)") },
    { P::optInsertLinesNewLines, TextOcs(O::tooNoControls, L::tolMultiLine), Menu(1, u"einen Text") },
    { P::optInsertLinesFromVariable, Plain<TFrameVariable>(C::fcVariable), Menu(5, u"Zeilen aus Variable") },
    { P::optMoveText, TextOcs(O::tooSimpleOcs, L::tolMultiLine), Menu(1, u"einen Text") },
    { P::optMoveTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(2, u"einen Zeichentyp") },
    { P::optMoveTextPartByText, TextPartWord(true, false), InGroup(4, G::omgRange, kBySearchTerm) },
    { P::optMoveTextPartByType, TextPartType(false), InGroup(5, G::omgRange, kByCharType) },
    { P::optMoveTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(3, G::omgRange, kByPosition) },
    { P::optMoveLineText, TextOcs(O::tooSimpleOcs, L::tolSingleLine), Menu(1, u"einen Text") },
    { P::optMoveLineTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(2, u"einen Zeichentyp") },
    { P::optMoveLineTextPartByText, TextPartWord(false, false), InGroup(4, G::omgRange, kBySearchTerm) },
    { P::optMoveLineTextPartByType, TextPartType(false), InGroup(5, G::omgRange, kByCharType) },
    { P::optMoveLineTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(3, G::omgRange, kByPosition) },
    { P::optMoveLinesLineByNumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"Zeile Nr. X") },
    { P::optMoveLinesRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(2, u"einen Bereich (... Zeilennummern)") },
    { P::optMoveLinesRangeByText, AreaFilter(R::rptDoNotAllowRepeat), Menu(3, u"einen Bereich (... Suchbegriff)") },
    { P::optMoveTextToLeftOrRight, Plain<TFrameShiftPos>(C::fcShiftPos), Menu(1, u"vorwärts/rückwärts") },
    { P::optMoveTextToBeforeOrAfterText, TextPartWord(true, false), Menu(3, u"vor/hinter einen Text") },
    { P::optMoveTextToBeforeOrAfterType, TextPartType(false), Menu(4, u"vor/hinter einen Zeichentyp") },
    { P::optMoveTextToPos, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(2, u"an eine Position") },
    { P::optMoveLineTextToLeftOrRight, Plain<TFrameShiftPos>(C::fcShiftPos), Menu(1, u"vorwärts/rückwärts") },
    { P::optMoveLineTextToBeforeOrAfterText, TextPartWord(false, false), Menu(3, u"vor/hinter einen Text") },
    { P::optMoveLineTextToBeforeOrAfterType, TextPartType(false), Menu(4, u"vor/hinter einen Zeichentyp") },
    { P::optMoveLineTextToPos, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(2, u"an eine Position") },
    { P::optMoveLinesToLineByNumer, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"an eine Position") },
    { P::optMoveLinesToUpDown, Plain<TFrameShiftPos>(C::fcShiftPos), Menu(2, u"aufwärts/abwärts") },
    { P::optMoveLinesToBeforeLineByFilter, Plain<TFrameLineFilter>(C::fcLineFilter),
      Menu(3, u"vor eine gefilterte Zeile") },
    { P::optMoveLinesToAfterLineByFilter, Plain<TFrameLineFilter>(C::fcLineFilter),
      Menu(4, u"hinter eine gefilterte Zeile") },
    { P::optSwapText, TextOcs(O::tooSimpleOcs, L::tolMultiLine), Menu(1, u"einen Text") },
    { P::optSwapTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(2, u"einen Zeichentyp") },
    { P::optSwapTextPartByText, TextPartWord(true, false), InGroup(4, G::omgRange, kBySearchTerm) },
    { P::optSwapTextPartByType, TextPartType(false), InGroup(5, G::omgRange, kByCharType) },
    { P::optSwapTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(3, G::omgRange, kByPosition) },
    { P::optSwapLineText, TextOcs(O::tooSimpleOcs, L::tolSingleLine), Menu(1, u"einen Text") },
    { P::optSwapLineTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(2, u"einen Zeichentyp") },
    { P::optSwapLineTextPartByText, TextPartWord(false, false), InGroup(4, G::omgRange, kBySearchTerm) },
    { P::optSwapLineTextPartByType, TextPartType(false), InGroup(5, G::omgRange, kByCharType) },
    { P::optSwapLineTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(3, G::omgRange, kByPosition) },
    { P::optSwapLinesLineByNumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"Zeile Nr. X") },
    { P::optSwapLinesRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(2, u"einen Bereich (... Zeilennummern)") },
    { P::optSwapLinesRangeByText, AreaFilter(R::rptDoNotAllowRepeat), Menu(3, u"einen Bereich (... Suchbegriff)") },
    { P::optSwapWithText, TextOcs(O::tooSimpleOcs, L::tolMultiLine), Menu(1, u"einem Text") },
    { P::optSwapWithTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(2, u"einem Zeichentyp") },
    { P::optSwapWithTextPartByText, TextPartWord(true, false), InGroup(4, G::omgRangeDative, kBySearchTerm) },
    { P::optSwapWithTextPartByType, TextPartType(false), InGroup(5, G::omgRangeDative, kByCharType) },
    { P::optSwapWithTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      InGroup(3, G::omgRangeDative, kByPosition) },
    { P::optSwapWithLineText, TextOcs(O::tooSimpleOcs, L::tolSingleLine), Menu(1, u"einem Text") },
    { P::optSwapWithLineTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(2, u"einem Zeichentyp") },
    { P::optSwapWithLineTextPartByText, TextPartWord(false, false), InGroup(4, G::omgRangeDative, kBySearchTerm) },
    { P::optSwapWithLineTextPartByType, TextPartType(false), InGroup(5, G::omgRangeDative, kByCharType) },
    { P::optSwapWithLineTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      InGroup(3, G::omgRangeDative, kByPosition) },
    { P::optSwapLinesWithLineByNumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"Zeile Nr. X") },
    { P::optSwapLinesWithRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(2, u"einen Bereich (... Zeilennummern)") },
    { P::optSwapLinesWithRangeByText, AreaFilter(R::rptDoNotAllowRepeat), Menu(3, u"einem Bereich (... Suchbegriff)") },
    { P::optRemoveText, TextOcs(O::tooAllOcs, L::tolMultiLine), Menu(1, u"einen Text") },
    { P::optRemoveTextCharType, Plain<TFrameTypeOcs>(C::fcTypeOcs), Menu(2, u"einen Zeichentyp") },
    { P::optRemoveTextPartByText, TextPartWord(true, true), InGroup(4, G::omgRange, kBySearchTerm) },
    { P::optRemoveTextPartByType, TextPartType(true), InGroup(5, G::omgRange, kByCharType) },
    { P::optRemoveTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(3, G::omgRange, kByPosition) },
    { P::optRemoveTextSpaces, Plain<TFrameRemoveSpaces>(C::fcRemoveSpaces), Menu(6, u"umgebende Leer-/Steuerzeichen") },
    { P::optRemoveTextLineBreaks, Plain<TFrameRemoveLineBreaks>(C::fcRemoveLineBreaks), Menu(7, u"Zeilenumbrüche") },
    { P::optRemoveTextWholeText, Label(u"der gesamte Text wird entfernt"), Menu(8, u"den gesamten Text") },
    { P::optRemoveLineText, TextOcs(O::tooAllOcs, L::tolSingleLine), Menu(1, u"einen Text") },
    { P::optRemoveLineTextCharType, Plain<TFrameTypeOcs>(C::fcTypeOcs), Menu(2, u"einen Zeichentyp") },
    { P::optRemoveLineTextPartByText, TextPartWord(false, true), InGroup(4, G::omgRange, kBySearchTerm) },
    { P::optRemoveLineTextPartByType, TextPartType(true), InGroup(5, G::omgRange, kByCharType) },
    { P::optRemoveLineTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(3, G::omgRange, kByPosition) },
    { P::optRemoveLineTextSpaces, Plain<TFrameRemoveSpaces>(C::fcRemoveSpaces),
      Menu(6, u"umgebende Leer-/Steuerzeichen") },
    { P::optRemoveLineTextWholeText, Label(u"der gesamte Text wird entfernt"), Menu(7, u"den gesamten Text") },
    { P::optRemoveLinesLineByNumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"Zeile Nr. X") },
    { P::optRemoveLinesRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(2, u"einen Bereich (... Zeilennummern)") },
    { P::optRemoveLinesRangeByText, AreaFilter(R::rptAllowRepeat), Menu(3, u"einen Bereich (... Suchbegriff)") },
    { P::optRemoveLinesByFilter, Plain<TFrameLineFilter>(C::fcLineFilter), Menu(4, u"Zeilen durch Filter-Verwendung") },
    { P::optRemoveLinesBlanks, Plain<TFrameRemoveBlankLines>(C::fcRemoveBlankLines), Menu(5, u"bestimmte Leerzeilen") },
    { P::optRemoveLinesDuplicates, Label(u"sämtliche Zeilenduplikate werden entfernt"),
      Menu(6, u"alle mehrfach vorkommenden Zeilen") },
    { P::optRemoveLinesRepetitions, Plain<TFrameTextAndCount>(C::fcTextAndCount),
      Menu(7, u"aufeinanderfolgende Zeilen mit Text") },
    { P::optRemoveLinesAllLines, Label(u"sämtliche Zeilen werden entfernt"), Menu(8, u"alle Zeilen") },
    { P::optExtractTextCharType, Plain<TFrameTypeOcs>(C::fcTypeOcs), Menu(1, u"einen Zeichentyp") },
    { P::optExtractTextPartByText, TextPartWord(true, true), InGroup(3, G::omgRange, kBySearchTerm) },
    { P::optExtractTextPartByType, TextPartType(false), InGroup(4, G::omgRange, kByCharType) },
    { P::optExtractTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(2, G::omgRange, kByPosition) },
    { P::optExtractLineTextCharType, Plain<TFrameTypeOcs>(C::fcTypeOcs), Menu(1, u"einen Zeichentyp") },
    { P::optExtractLineTextPartByText, TextPartWord(false, true), InGroup(3, G::omgRange, kBySearchTerm) },
    { P::optExtractLineTextPartByType, TextPartType(false), InGroup(4, G::omgRange, kByCharType) },
    { P::optExtractLineTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(2, G::omgRange, kByPosition) },
    { P::optExtractLinesLineByNumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"Zeile Nr. X") },
    { P::optExtractLinesRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(2, u"einen Bereich (... Zeilennummern)") },
    { P::optExtractLinesRangeByText, AreaFilter(R::rptAllowRepeat), Menu(3, u"einen Bereich (... Suchbegriff)") },
    { P::optExtractLinesByFilter, Plain<TFrameLineFilter>(C::fcLineFilter),
      Menu(4, u"Zeilen durch Filter-Verwendung") },
    { P::optChangeCaseOfTextWholeText, Label(u"die Schreibweise des gesamten Textes wird geändert"),
      Menu(1, u"den gesamten Text") },
    { P::optChangeCaseOfText, TextOcs(O::tooAllOcs, L::tolMultiLine), Menu(2, u"einen Text") },
    { P::optChangeCaseOfTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple), Menu(3, u"einen Zeichentyp") },
    { P::optChangeCaseOfTextPartByText, TextPartWord(true, false), InGroup(5, G::omgRange, kBySearchTerm) },
    { P::optChangeCaseOfTextPartByType, TextPartType(false), InGroup(6, G::omgRange, kByCharType) },
    { P::optChangeCaseOfTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(4, G::omgRange, kByPosition) },
    { P::optChangeCaseOfLineTextWholeText, Label(u"die Schreibweise des gesamten Textes wird geändert"),
      Menu(1, u"den gesamten Text") },
    { P::optChangeCaseOfLineText, TextOcs(O::tooAllOcs, L::tolSingleLine), Menu(2, u"einen Text") },
    { P::optChangeCaseOfLineTextCharType, Plain<TFrameCharTypeSimple>(C::fcCharTypeSimple),
      Menu(3, u"einen Zeichentyp") },
    { P::optChangeCaseOfLineTextPartByText, TextPartWord(false, false), InGroup(5, G::omgRange, kBySearchTerm) },
    { P::optChangeCaseOfLineTextPartByType, TextPartType(false), InGroup(6, G::omgRange, kByCharType) },
    { P::optChangeCaseOfLineTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      InGroup(4, G::omgRange, kByPosition) },
    { P::optChangeTextCaseBySpecification, Plain<TFrameNotationCriteria>(C::fcNotationCriteria),
      Menu(1, u"nach Vorgabe") },
    { P::optChangeLineTextCaseBySpecification, Plain<TFrameNotationCriteria>(C::fcNotationCriteria),
      Menu(1, u"nach Vorgabe") },
    { P::optIndentLinesLineByNumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(2, u"Zeile Nr. X") },
    { P::optIndentLinesRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(3, u"einen Bereich (... Zeilennummern)") },
    { P::optIndentLinesRangeByText, AreaFilter(R::rptAllowRepeat), Menu(4, u"einem Bereich (... Suchbegriff)") },
    { P::optIndentLinesByFilter, Plain<TFrameLineFilter>(C::fcLineFilter), Menu(5, u"Zeilen durch Filter-Verwendung") },
    { P::optIndentLinesAllLines, Label(u"die Einrückung aller Zeilen wird geändert"), Menu(1, u"alle Zeilen") },
    { P::optIndentLinesLikeSpecified, Plain<TFrameIndent>(C::fcIndent), Menu(1, u"nach Vorgabe") },
    { P::optIndentLinesLikeLineByNumber, Plain<TFrameIndentLikeLineX>(C::fcIndentLikeLineX),
      Menu(2, u"wie Zeile Nr. X") },
    { P::optIndentLinesLikeRelativeLine, Plain<TFrameIndentLikeLineRel>(C::fcIndentLikeLineRel),
      Menu(3, u"wie X Zeilen darüber/darunter") },
    { P::optIndentLinesLikeLineWithText, Plain<TFrameIndentLikeLineWithTxt>(C::fcIndentLikeLineWithTxt),
      Menu(4, u"wie Zeile mit Text") },
    { P::optSaveToVariable, Plain<TFrameSaveToVariable>(C::fcSaveToVariable) },
    { P::optSaveTextCharType, Plain<TFrameTypeOcs>(C::fcTypeOcs), Menu(1, u"einen Zeichentyp") },
    { P::optSaveTextPartByText, TextPartWord(true, false), InGroup(3, G::omgRange, kBySearchTerm) },
    { P::optSaveTextPartByType, TextPartType(false), InGroup(4, G::omgRange, kByCharType) },
    { P::optSaveTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(2, G::omgRange, kByPosition) },
    { P::optSaveTextWholeText, Label(u"der gesamte Text wird gespeichert"), Menu(5, u"den gesamten Text") },
    { P::optSaveLineTextCharType, Plain<TFrameTypeOcs>(C::fcTypeOcs), Menu(1, u"einen Zeichentyp") },
    { P::optSaveLineTextPartByText, TextPartWord(true, false), InGroup(3, G::omgRange, kBySearchTerm) },
    { P::optSaveLineTextPartByType, TextPartType(false), InGroup(4, G::omgRange, kByCharType) },
    { P::optSaveLineTextPartByPos, Plain<TFrameRelCharPos>(C::fcRelCharPos), InGroup(2, G::omgRange, kByPosition) },
    { P::optSaveLineTextWholeText, Label(u"der gesamte Text wird gespeichert"), Menu(5, u"den gesamten Text") },
    { P::optSaveLinesLineBynumber, Plain<TFrameSimplePos>(C::fcSimplePos), Menu(1, u"Zeile Nr. X") },
    { P::optSaveLinesRangeByNumbers, Plain<TFrameRelCharPos>(C::fcRelCharPos),
      Menu(2, u"einen Bereich (... Zeilennummern)") },
    { P::optSaveLinesRangeByText, AreaFilter(R::rptAllowRepeat), Menu(3, u"einen Bereich (... Suchbegriff)") },
    { P::optSaveLinesByFilter, Plain<TFrameLineFilter>(C::fcLineFilter), Menu(4, u"Zeilen durch Filter-Verwendung") },
    { P::optSaveLinesAllLines, Label(u"sämtliche Zeilen werden gespeichert"), Menu(5, u"alle Zeilen") },
    { P::optSaveVariable, Plain<TFrameVariable>(C::fcVariable) },
    { P::optSaveConstant, Plain<TFrameText>(C::fcText) },
    { P::optSaveFileInfo, Plain<TFrameFileInfo>(C::fcFileInfo) },
    { P::optSaveFileContent, Plain<TFrameFileContent>(C::fcFileContent) },
    { P::optSaveCurrentDateTime, Plain<TFrameCurrentDate>(C::fcCurrentDate) },
    { P::optMultiReplace, Plain<TFrameMultiReplace>(C::fcMultiReplace) },
    { P::optLineTextMultiReplace, Plain<TFrameMultiReplace>(C::fcMultiReplace) },
    { P::optCsv, Plain<TFrameCsv>(C::fcCsv) },
    { P::optLineTextCsv, Plain<TFrameCsv>(C::fcCsv) },
    { P::optLineFilter, Plain<TFrameLineFilter>(C::fcLineFilter) },
    { P::optTextFilter, Plain<TFrameTextFilter>(C::fcTextFilter) },
    { P::optVariableFilter, Plain<TFrameVariableFilter>(C::fcVariableFilter) },
    { P::optAreaLimiter, AreaFilter(R::rptAllowRepeat) },
    { P::optVariableLimiter, Plain<TFrameVariable>(C::fcVariable) },
    { P::optRepeater, Plain<TFrameRepeater>(C::fcRepeater) },
    { P::optChangeEncoding, Plain<TFrameEncoding>(C::fcEncoding) },
    { P::optChangeLineBreaks, Plain<TFrameConvertLineBreaks>(C::fcConvertLineBreaks) },
};

// Counts every member, optUnKnown and the reserved part type included, so a complete table holds
// kPartTypeCount - 2 rows.
constexpr int kPartTypeCount = EnumCount<P>();
// The one part type besides ordinal 0 that gets no row; both index mappings below step over it.
constexpr int kReservedPart = static_cast<int>(P::optTextAdjustLbPosBeforeAfter);

// --- Compile-time checks: one per kind of fault, each naming the first bad
// row (its index and member, see runtime/system/rowcheck.h).

// The ordinal of the part type the row at `index` belongs to: the rows skip 0
// and the reserved part type.
constexpr int OrdinalOfRow(int index)
{
    // Indices below kReservedPart - 1 shift up by one to skip ordinal 0, the rest by two to skip
    // the reserved ordinal as well; with a reserved ordinal of, say, 5, indices 0 to 3 give 1 to 4
    // and index 4 gives 6. The no-bad-row value -1 gives 0.
    return index + 1 < kReservedPart ? index + 1 : index + 2;
}

constexpr P MemberAt(int index)
{
    // A negative index yields optUnKnown, so the checks below can pass the no-bad-row value -1
    // here without reading before the array's start in a constant expression.
    return index < 0 ? P::optUnKnown : kFrameRows[index].Part;
}

// A swapped, missing or duplicated row makes some row's member differ from the ordinal its index
// expects, and the first such index is reported.
constexpr int kRowOutOfOrder = FirstBadRow(
    kFrameRows, [](const TFrameRow& row, int index) { return static_cast<int>(row.Part) != OrdinalOfRow(index); });
// The member in the report is the one expected at the bad index, not the one found there, so the
// message tells whose row belongs at that place.
static_assert(ReportBadRow<kRowOutOfOrder, static_cast<P>(OrdinalOfRow(kRowOutOfOrder))>(),
              "frame row out of member order, or missing: Member's row belongs at Index "
              "(no row for optUnKnown and the reserved part)");

// Rows missing at the end: Index is the first row that is missing.
constexpr int kRowCount = static_cast<int>(std::size(kFrameRows));
// The order check only visits existing rows, so a table cut short at its end passes it; this
// compares the count and names index kRowCount, the first empty row slot, or gives -1 when the
// count suffices.
constexpr int kRowsMissing = kRowCount < kPartTypeCount - 2 ? kRowCount : -1;
// OrdinalOfRow(kRowCount) turns that slot into the part type whose row is missing; with a reserved
// ordinal of 5 and 4 rows, that is ordinal 6.
static_assert(ReportBadRow<kRowsMissing, static_cast<P>(OrdinalOfRow(kRowCount))>(),
              "frame row missing at the end: Member is the first part type without its row");
// Together with the assert above, this pins the row count to exactly kPartTypeCount - 2.
static_assert(kRowCount <= kPartTypeCount - 2, "frame rows: more rows than part types");

// Every row's recipe must carry a maker; each helper above sets one, so only a recipe built some
// other way can fail here.
constexpr int kMakerMissing =
    FirstBadRow(kFrameRows, [](const TFrameRow& row, int) { return row.Recipe.Make == nullptr; });
// Reported by the row's own member, which MemberAt reads from the table because that row exists.
static_assert(ReportBadRow<kMakerMissing, MemberAt(kMakerMissing)>(), "frame row: the recipe has no maker");

constexpr int kSentenceBad = FirstBadRow(kFrameRows, [](const TFrameRow& row, int) {
    // Label recipes are recognised by the class tag fcLabel, which Label() sets through
    // Plain<TFrameLabel>.
    const bool label = row.Recipe.Class == C::fcLabel;
    const bool sentence = row.Recipe.Args.Sentence[0] != u'\0';
    // A row fails when exactly one of the two holds: Label(u"") fails as a label without a
    // sentence, and a Plain recipe given a sentence fails as a sentence on another frame.
    return label != sentence;
});
static_assert(ReportBadRow<kSentenceBad, MemberAt(kSentenceBad)>(),
              "frame row: a label frame without its sentence (Label(u\"...\")), or a sentence on another frame");

constexpr int kMenuCaptionBad = FirstBadRow(kFrameRows, [](const TFrameRow& row, int) {
    const TOptionMenuPlace& place = row.MenuPlace;
    // The caption's first character is read, so every row's caption must point at a string, even
    // on rows offered in no menu.
    const bool caption = place.Caption[0] != u'\0';
    // Three kinds of bad row: a negative place; a caption without a place above 0, or such a place
    // without a caption; and place 0 put in a submenu. Rows left at the default {} pass only if it
    // means place 0, no submenu and an empty caption.
    return place.Place < 0 || caption != (place.Place > 0) || (place.Place == 0 && place.Group != G::omgNone);
});
// E.g. InGroup(0, G::omgRange, kByPosition) fails twice over, as a caption without a place and as
// a submenu on place 0; only the first failing row is named.
static_assert(ReportBadRow<kMenuCaptionBad, MemberAt(kMenuCaptionBad)>(),
              "frame row: an option-menu place without its caption, or a caption or submenu without a place");

// The row of `ordinal`: the rows skip 0 and the reserved part type.
constexpr int RowIndexOf(int ordinal)
{
    // Inverse of OrdinalOfRow: with a reserved ordinal of, say, 5, ordinals 1 to 4 map to rows 0
    // to 3 and ordinal 6 to row 4. Callers must first exclude ordinal 0 and the reserved ordinal,
    // which would land on -1 and on row 3, another part type's row.
    return ordinal < kReservedPart ? ordinal - 1 : ordinal - 2;
}

} // namespace

std::optional<TFrameRecipe> FrameRecipeOf(TOperationPartType part)
{
    const int ordinal = static_cast<int>(part);
    // These checks must come before indexing: an ordinal outside the enum, optUnKnown or the
    // reserved part type would index past the array or onto another part type's row, so each gets
    // no recipe.
    if (!EnumOrdinalValid<P>(ordinal) || part == P::optUnKnown || ordinal == kReservedPart)
        return std::nullopt;
    // The optional is built from the row's recipe by value, so the caller gets its own copy of
    // class, arguments and maker.
    return kFrameRows[RowIndexOf(ordinal)].Recipe;
}

TOptionMenuPlace OptionMenuPlaceOf(TOperationPartType part)
{
    const int ordinal = static_cast<int>(part);
    // Same guards as FrameRecipeOf; an invalid part type gets the {} place, the same value as a
    // row offered in no menu, so place 0 alone does not tell the two apart.
    if (!EnumOrdinalValid<P>(ordinal) || part == P::optUnKnown || ordinal == kReservedPart)
        return {};
    // E.g. optReplaceTextPartByPos gives place 5 in the omgRange submenu, and optSaveToVariable
    // gives place 0.
    return kFrameRows[RowIndexOf(ordinal)].MenuPlace;
}

bool HasFrame(TOperationPartType part)
{
    // Given the count and order checks, every valid part type except optUnKnown and the reserved
    // one has a row, so this is false only for those two and for out-of-range values.
    return FrameRecipeOf(part).has_value();
}

QString GetFrameName(TOperationPartType part)
{
    // Part types without a row get an empty name rather than one built from their enum name.
    if (!HasFrame(part))
        return {};
    // Drops the first three characters of the part type's name; if that name is the member name,
    // optReplaceText becomes ActionFrameReplaceText.
    return QStringLiteral("ActionFrame") + GetOpPartTypeName(part).mid(3);
}

QString FrameClassName(TFrameClass frameClass)
{
    // Drops the first two characters of the class tag's name; if that is the member name, fcLabel
    // becomes TFrameLabel, the class that Plain<TFrameLabel> builds.
    return QStringLiteral("TFrame") + EnumToName(frameClass).mid(2);
}

} // namespace pyrax
