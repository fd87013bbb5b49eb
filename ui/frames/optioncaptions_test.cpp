/*
 * Checks the option captions against a hand-written table that groups part types by the German
 * caption they show. The first test walks every catalogue row, so a part type added to the
 * catalogue fails until the table lists it. The other tests pin the empty and reserved cases,
 * values outside the enum, the single part type translated in the operation context, and the
 * lower-case English output.
 */
#include "ui/frames/optioncaptions.h"

#include "ui/frames/frametesting_test.h"

#include "engine/operations/operationtexts.h"
#include "engine/operations/partcatalogue.h"
#include "runtime/system/translation.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace pyrax {
namespace {

using P = TOperationPartType;

// One caption text together with every part type expected to show exactly that text.
struct TCaptionGroup {
    const char16_t* Caption;
    std::vector<P> Parts;
};

// The captions by text, with the part types that show them.
const std::vector<TCaptionGroup>& CaptionsByText()
{
    // Built once and shared by the tests. Many part types share a caption; for example, every "…
    // einen Text" replace, insert, move, swap, remove and change-case variant shows "einen Text".
    // The whole table is compared against the catalogue, not just a sample.
    static const std::vector<TCaptionGroup> groups = {
        { u"einen Text",
          { P::optReplaceText, P::optReplaceLineText, P::optReplaceTextWithText, P::optReplaceLineTextWithText,
            P::optReplaceLinesWithNewLines, P::optInsertText, P::optInsertLineText, P::optInsertLinesNewLines,
            P::optMoveText, P::optMoveLineText, P::optSwapText, P::optSwapLineText, P::optRemoveText,
            P::optRemoveLineText, P::optChangeCaseOfText, P::optChangeCaseOfLineText } },
        { u"einen Zeichentyp",
          { P::optReplaceTextType, P::optReplaceLineTextType, P::optReplaceTextWithCharType,
            P::optReplaceLineTextWithCharType, P::optInsertTextCharType, P::optInsertLineTextCharType,
            P::optMoveTextCharType, P::optMoveLineTextCharType, P::optSwapTextCharType, P::optSwapLineTextCharType,
            P::optRemoveTextCharType, P::optRemoveLineTextCharType, P::optExtractTextCharType,
            P::optExtractLineTextCharType, P::optChangeCaseOfTextCharType, P::optChangeCaseOfLineTextCharType,
            P::optSaveTextCharType, P::optSaveLineTextCharType } },
        { u"einen Bereich (... Suchbegriff)",
          { P::optReplaceTextPartByText,
            P::optReplaceLineTextPartByText,
            P::optReplaceLinesRangeByText,
            P::optReplaceTextWithPartByText,
            P::optReplaceLineTextWithPartByText,
            P::optReplaceLinesWithRangeByText,
            P::optInsertTextPartByText,
            P::optInsertLineTextPartByText,
            P::optInsertLinesRangeByText,
            P::optMoveTextPartByText,
            P::optMoveLineTextPartByText,
            P::optMoveLinesRangeByText,
            P::optSwapTextPartByText,
            P::optSwapLineTextPartByText,
            P::optSwapLinesRangeByText,
            P::optSwapLinesWithRangeByText,
            P::optRemoveTextPartByText,
            P::optRemoveLineTextPartByText,
            P::optRemoveLinesRangeByText,
            P::optExtractTextPartByText,
            P::optExtractLineTextPartByText,
            P::optExtractLinesRangeByText,
            P::optChangeCaseOfTextPartByText,
            P::optChangeCaseOfLineTextPartByText,
            P::optIndentLinesRangeByText,
            P::optSaveTextPartByText,
            P::optSaveLineTextPartByText,
            P::optSaveLinesRangeByText } },
        { u"einen Bereich (... Zeichentyp)",
          { P::optReplaceTextPartByType, P::optReplaceLineTextPartByType, P::optReplaceTextWithPartByType,
            P::optReplaceLineTextWithPartByType, P::optInsertTextPartByType, P::optInsertLineTextPartByType,
            P::optMoveTextPartByType, P::optMoveLineTextPartByType, P::optSwapTextPartByType,
            P::optSwapLineTextPartByType, P::optRemoveTextPartByType, P::optRemoveLineTextPartByType,
            P::optExtractTextPartByType, P::optExtractLineTextPartByType, P::optChangeCaseOfTextPartByType,
            P::optChangeCaseOfLineTextPartByType, P::optSaveTextPartByType, P::optSaveLineTextPartByType } },
        { u"einen Bereich (... Position)",
          { P::optReplaceTextPartByPos, P::optReplaceLineTextPartByPos, P::optReplaceTextWithPartByPos,
            P::optReplaceLineTextWithPartByPos, P::optInsertTextPartByPos, P::optInsertLineTextPartByPos,
            P::optMoveTextPartByPos, P::optMoveLineTextPartByPos, P::optSwapTextPartByPos, P::optSwapLineTextPartByPos,
            P::optRemoveTextPartByPos, P::optRemoveLineTextPartByPos, P::optExtractTextPartByPos,
            P::optExtractLineTextPartByPos, P::optChangeCaseOfTextPartByPos, P::optChangeCaseOfLineTextPartByPos,
            P::optSaveTextPartByPos, P::optSaveLineTextPartByPos } },
        { u"den gesamten Text",
          { P::optReplaceTextWholeText, P::optReplaceLineTextWholeText, P::optRemoveTextWholeText,
            P::optRemoveLineTextWholeText, P::optChangeCaseOfTextWholeText, P::optChangeCaseOfLineTextWholeText,
            P::optSaveTextWholeText, P::optSaveLineTextWholeText } },
        { u"Zeilenumbrüche", { P::optReplaceTextLineBreaks, P::optRemoveTextLineBreaks } },
        { u"Zeile Nr. X",
          { P::optReplaceLinesLineByNumber, P::optReplaceLinesWithLineByNumber, P::optInsertLinesLineByNumber,
            P::optMoveLinesLineByNumber, P::optSwapLinesLineByNumber, P::optSwapLinesWithLineByNumber,
            P::optRemoveLinesLineByNumber, P::optExtractLinesLineByNumber, P::optIndentLinesLineByNumber,
            P::optSaveLinesLineBynumber } },
        { u"einen Bereich (... Zeilennummern)",
          { P::optReplaceLinesRangeByNumbers, P::optReplaceLinesWithRangeByNumbers, P::optInsertLinesRangeByNumbers,
            P::optMoveLinesRangeByNumbers, P::optSwapLinesRangeByNumbers, P::optSwapLinesWithRangeByNumbers,
            P::optRemoveLinesRangeByNumbers, P::optExtractLinesRangeByNumbers, P::optIndentLinesRangeByNumbers,
            P::optSaveLinesRangeByNumbers } },
        { u"Zeilen durch Filter-Verwendung",
          { P::optReplaceLinesByFilter, P::optRemoveLinesByFilter, P::optExtractLinesByFilter,
            P::optIndentLinesByFilter, P::optSaveLinesByFilter } },
        { u"alle Zeilen",
          { P::optReplaceLinesAllLines, P::optRemoveLinesAllLines, P::optIndentLinesAllLines,
            P::optSaveLinesAllLines } },
        { u"einen Zeilenumbruch", { P::optReplaceTextWithLineBreak, P::optInsertTextLineBreak } },
        { u"Text aus Variable",
          { P::optReplaceTextWithVariable, P::optReplaceLineTextWithVariable, P::optInsertTextFromVariable,
            P::optInsertLineTextFromVariable } },
        { u"Text aus einer Liste", { P::optReplaceLineTextWithList, P::optInsertLineTextList } },
        { u"fortlaufende Nummerierung",
          { P::optReplaceLineTextWithSequenceOrdered, P::optInsertLineTextSequenceOrdered } },
        { u"zufällige Nummerierung", { P::optReplaceLineTextWithSequenceRandom, P::optInsertLineTextSequenceRandom } },
        { u"Zeilen aus Variable", { P::optReplaceLinesWithVariable, P::optInsertLinesFromVariable } },
        { u"an Position", { P::optInsertTextOnPos, P::optInsertLineTextOnPos, P::optInsertLinesOnPos } },
        { u"vor/hinter einem Text", { P::optInsertTextOnBeforeOrAfterText, P::optInsertLineTextOnBeforeOrAfterText } },
        { u"vor/hinter einem Zeichentyp",
          { P::optInsertTextOnBeforeOrAfterType, P::optInsertLineTextOnBeforeOrAfterType } },
        { u"vor/hinter jedem der Zeichen",
          { P::optInsertTextOnBeforeOrAfterChars, P::optInsertLineTextOnBeforeOrAfterChars } },
        { u"vor einer gefilterten Zeile", { P::optInsertLinesOnBeforeFilteredLine } },
        { u"hinter einer gefilterten Zeile", { P::optInsertLinesOnAfterFilteredLine } },
        { u"vorwärts/rückwärts", { P::optMoveTextToLeftOrRight, P::optMoveLineTextToLeftOrRight } },
        { u"vor/hinter einen Text", { P::optMoveTextToBeforeOrAfterText, P::optMoveLineTextToBeforeOrAfterText } },
        { u"vor/hinter einen Zeichentyp",
          { P::optMoveTextToBeforeOrAfterType, P::optMoveLineTextToBeforeOrAfterType } },
        { u"an eine Position", { P::optMoveTextToPos, P::optMoveLineTextToPos, P::optMoveLinesToLineByNumer } },
        { u"aufwärts/abwärts", { P::optMoveLinesToUpDown } },
        { u"vor eine gefilterte Zeile", { P::optMoveLinesToBeforeLineByFilter } },
        { u"hinter eine gefilterte Zeile", { P::optMoveLinesToAfterLineByFilter } },
        { u"einem Text", { P::optSwapWithText, P::optSwapWithLineText } },
        { u"einem Zeichentyp", { P::optSwapWithTextCharType, P::optSwapWithLineTextCharType } },
        { u"einem Bereich (... Suchbegriff)", { P::optSwapWithTextPartByText, P::optSwapWithLineTextPartByText } },
        { u"einem Bereich (... Zeichentyp)", { P::optSwapWithTextPartByType, P::optSwapWithLineTextPartByType } },
        { u"einem Bereich (... Position)", { P::optSwapWithTextPartByPos, P::optSwapWithLineTextPartByPos } },
        { u"umgebende Leer-/Steuerzeichen", { P::optRemoveTextSpaces, P::optRemoveLineTextSpaces } },
        { u"bestimmte Leerzeilen", { P::optRemoveLinesBlanks } },
        { u"alle mehrfach vorkommenden Zeilen", { P::optRemoveLinesDuplicates } },
        { u"aufeinanderfolgende Zeilen mit Text", { P::optRemoveLinesRepetitions } },
        { u"nach Vorgabe",
          { P::optChangeTextCaseBySpecification, P::optChangeLineTextCaseBySpecification,
            P::optIndentLinesLikeSpecified } },
        { u"wie Zeile Nr. X", { P::optIndentLinesLikeLineByNumber } },
        { u"wie X Zeilen darüber/darunter", { P::optIndentLinesLikeRelativeLine } },
        { u"wie Zeile mit Text", { P::optIndentLinesLikeLineWithText } },
        { u"Speichere in", { P::optSaveToVariable } },
        { u"Speichere Variableninhalt", { P::optSaveVariable } },
        { u"Speichere festen Wert", { P::optSaveConstant } },
        { u"Speichere Dateiinformationen", { P::optSaveFileInfo } },
        { u"Speichere Dateiinhalt", { P::optSaveFileContent } },
        { u"Speichere aktuelles Datum", { P::optSaveCurrentDateTime } },
        { u"Mehrfach-Ersetzen", { P::optMultiReplace, P::optLineTextMultiReplace } },
        { u"Ersetzen mit CSV-Datei", { P::optCsv, P::optLineTextCsv } },
        { u"Zeilenfilter", { P::optLineFilter } },
        { u"Textfilter", { P::optTextFilter } },
        { u"Variablenfilter", { P::optVariableFilter } },
        { u"Bereich bearbeiten", { P::optAreaLimiter } },
        { u"Variableninhalt bearbeiten", { P::optVariableLimiter } },
        { u"Wiederholen", { P::optRepeater } },
        { u"Dateikodierung ändern", { P::optChangeEncoding } },
        { u"Zeilenumbruchskodierung ändern", { P::optChangeLineBreaks } },
    };
    return groups;
}

TEST(OptionCaptions, EveryPartTypeHasItsCaption)
{
    // Maps each part type to the caption the table gives it.
    std::map<P, QString> expected;
    for (const TCaptionGroup& group : CaptionsByText()) {
        for (P part : group.Parts) {
            // emplace returns false for a part type already in the map, so a type listed under two
            // captions fails the test with its name.
            EXPECT_TRUE(expected.emplace(part, QString::fromUtf16(group.Caption)).second)
                << GetOpPartTypeName(part).toStdString();
        }
    }
    // Every row of the part-type catalogue, so a part type added there is checked here.
    for (const TPartTypeInfo& row : PartTypeCatalogue()) {
        const P part = row.Part;
        // These two have their own test: the first has an empty caption and the second none.
        if (part == P::optUnKnown || part == P::optTextAdjustLbPosBeforeAfter)
            continue;
        const std::string name = GetOpPartTypeName(part).toStdString();
        // The ASSERT stops the test at the first catalogue part type missing from the table.
        // Without it, the lookups below would insert an empty caption for that type and report
        // misleading mismatches.
        ASSERT_TRUE(expected.count(part)) << name;
        // Every catalogue row other than the two skipped ones must count as having a caption.
        EXPECT_TRUE(HasOptionCaption(part)) << name;
        // The untranslated text must match the table exactly, umlauts and the "(... …)" suffixes
        // included.
        EXPECT_EQ(OptionCaptionText(part), expected[part]) << name;
        // Outside English, GetOptionCaption returns the German text as it is, so it must match the
        // table as well.
        EXPECT_EQ(GetOptionCaption(part), expected[part]) << name;
        // The GetOptionCaption call above has already run the one-time registration, so each
        // caption must now be known in its own context, which is the operation context for the
        // repeater alone.
        EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(expected[part], OptionCaptionContext(part))) << name;
    }
}

TEST(OptionCaptions, UnknownIsEmptyAndTheReservedPartTypeHasNone)
{
    // optUnKnown is a member, so it reports a caption even though that caption's text is empty.
    EXPECT_TRUE(HasOptionCaption(P::optUnKnown));
    EXPECT_TRUE(OptionCaptionText(P::optUnKnown).isEmpty());
    EXPECT_TRUE(GetOptionCaption(P::optUnKnown).isEmpty());

    // The reserved part type is the only member that reports no caption.
    EXPECT_FALSE(HasOptionCaption(P::optTextAdjustLbPosBeforeAfter));
    EXPECT_TRUE(OptionCaptionText(P::optTextAdjustLbPosBeforeAfter).isEmpty());
    EXPECT_TRUE(GetOptionCaption(P::optTextAdjustLbPosBeforeAfter).isEmpty());

    // -1, one past the last member, 255 and 1000 are all outside the enum. Each must report no
    // caption and translate to an empty text.
    for (int ordinal : { -1, EnumCount<P>(), 255, 1000 }) {
        EXPECT_FALSE(HasOptionCaption(static_cast<P>(ordinal))) << ordinal;
        EXPECT_TRUE(GetOptionCaption(static_cast<P>(ordinal)).isEmpty()) << ordinal;
    }
}

TEST(OptionCaptions, OnlyTheRepeaterTranslatesAsAnOperation)
{
    const QString operation = QString::fromUtf16(kOperationContext);
    // Walks every member, so any caption that gains a context breaks this test unless it is the
    // repeater's.
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const P part = static_cast<P>(ordinal);
        EXPECT_EQ(OptionCaptionContext(part), part == P::optRepeater ? operation : QString()) << ordinal;
    }
    // A value outside the enum gets the optUnKnown row's empty context.
    EXPECT_TRUE(OptionCaptionContext(static_cast<P>(1000)).isEmpty());
}

TEST(OptionCaptions, EnglishReadsInLowerCase)
{
    // While `english` lives, the current language is English, so every caption below goes through
    // the lower-case lookup.
    testing::TEnglishLanguage english;
    // "einen Text" becomes "a text": the article stays lower case to continue the verb in front of
    // it.
    EXPECT_EQ(GetOptionCaption(P::optReplaceText), u"a text");
    EXPECT_EQ(GetOptionCaption(P::optSaveToVariable), u"save to");
    // The lower-case form covers the whole text, the "X" placeholder included ("line no. x").
    EXPECT_EQ(GetOptionCaption(P::optReplaceLinesLineByNumber), u"line no. x");
    EXPECT_EQ(GetOptionCaption(P::optLineFilter), u"line filter");
    // The repeater's name and caption are the operation, not the button "Retry".
    EXPECT_EQ(GetOptionCaption(P::optRepeater), u"repeat");
    // In the operation context the same German word translates as "Repeat", and the lower-case
    // form of that gives "repeat".
    EXPECT_EQ(GetOperationTypeText(TOperationType::otRepeater), u"Repeat");
    // Without a context, "Wiederholen" is the button text "Retry"; this is why the repeater's
    // caption must be looked up in the operation context.
    EXPECT_EQ(Tr(QStringLiteral("Wiederholen")), u"Retry");
    // The reserved part type stays empty in English as well.
    EXPECT_TRUE(GetOptionCaption(P::optTextAdjustLbPosBeforeAfter).isEmpty());
    // With no context, TranslateOptionText gives the plain translation in lower case, the same as
    // lowering the manager's own result.
    EXPECT_EQ(TranslateOptionText(QStringLiteral("einen Bereich (... Suchbegriff)")),
              TLanguageManager::Instance().Get(QStringLiteral("einen Bereich (... Suchbegriff)")).toLower());
}

} // namespace
} // namespace pyrax
