#include "ui/frames/optioncaptions.h"

#include "ui/frames/frametesting_test.h"

#include "engine/operations/operationtexts.h"
#include "runtime/system/translation.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace pyrax {
namespace {

using P = TOperationPartType;

struct TCaptionGroup {
    const char16_t* Caption;
    std::vector<int> Parts;
};

// The captions by text, with the ordinals of the part types that show them.
const std::vector<TCaptionGroup>& captionsByText()
{
    static const std::vector<TCaptionGroup> groups = {
        { u"einen Text", { 1, 8, 19, 26, 38, 51, 58, 70, 72, 77, 97, 102, 123, 131, 159, 165 } },
        { u"einen Zeichentyp", { 2, 9, 20, 27, 52, 59, 73, 78, 98, 103, 124, 132, 146, 150, 160, 166, 183, 188 } },
        { u"einen Bereich (... Suchbegriff)", { 3, 10, 16, 22, 28, 37, 54, 60, 69, 74, 79, 84, 99, 104, 109, 122, 125, 133, 140, 147, 151, 156, 161, 167, 174, 184, 189, 195 } },
        { u"einen Bereich (... Zeichentyp)", { 4, 11, 23, 29, 55, 61, 75, 80, 100, 105, 126, 134, 148, 152, 162, 168, 185, 190 } },
        { u"einen Bereich (... Position)", { 5, 12, 24, 30, 56, 62, 76, 81, 101, 106, 127, 135, 149, 153, 163, 169, 186, 191 } },
        { u"den gesamten Text", { 6, 13, 130, 137, 158, 164, 187, 192 } },
        { u"Zeilenumbrüche", { 7, 129 } },
        { u"Zeile Nr. X", { 14, 35, 67, 82, 107, 120, 138, 154, 172, 193 } },
        { u"einen Bereich (... Zeilennummern)", { 15, 36, 68, 83, 108, 121, 139, 155, 173, 194 } },
        { u"Zeilen durch Filter-Verwendung", { 17, 141, 157, 175, 196 } },
        { u"alle Zeilen", { 18, 145, 176, 197 } },
        { u"einen Zeilenumbruch", { 21, 53 } },
        { u"Text aus Variable", { 25, 34, 57, 66 } },
        { u"Text aus einer Liste", { 31, 65 } },
        { u"fortlaufende Nummerierung", { 32, 63 } },
        { u"zufällige Nummerierung", { 33, 64 } },
        { u"Zeilen aus Variable", { 39, 71 } },
        { u"an Position", { 40, 44, 48 } },
        { u"vor/hinter einem Text", { 41, 45 } },
        { u"vor/hinter einem Zeichentyp", { 42, 46 } },
        { u"vor/hinter jedem der Zeichen", { 43, 47 } },
        { u"vor einer gefilterten Zeile", { 49 } },
        { u"hinter einer gefilterten Zeile", { 50 } },
        { u"vorwärts/rückwärts", { 85, 89 } },
        { u"vor/hinter einen Text", { 86, 90 } },
        { u"vor/hinter einen Zeichentyp", { 87, 91 } },
        { u"an eine Position", { 88, 92, 93 } },
        { u"aufwärts/abwärts", { 94 } },
        { u"vor eine gefilterte Zeile", { 95 } },
        { u"hinter eine gefilterte Zeile", { 96 } },
        { u"einem Text", { 110, 115 } },
        { u"einem Zeichentyp", { 111, 116 } },
        { u"einem Bereich (... Suchbegriff)", { 112, 117 } },
        { u"einem Bereich (... Zeichentyp)", { 113, 118 } },
        { u"einem Bereich (... Position)", { 114, 119 } },
        { u"umgebende Leer-/Steuerzeichen", { 128, 136 } },
        { u"bestimmte Leerzeilen", { 142 } },
        { u"alle mehrfach vorkommenden Zeilen", { 143 } },
        { u"aufeinanderfolgende Zeilen mit Text", { 144 } },
        { u"nach Vorgabe", { 170, 171, 177 } },
        { u"wie Zeile Nr. X", { 178 } },
        { u"wie X Zeilen darüber/darunter", { 179 } },
        { u"wie Zeile mit Text", { 180 } },
        { u"Speichere in", { 182 } },
        { u"Speichere Variableninhalt", { 198 } },
        { u"Speichere festen Wert", { 199 } },
        { u"Speichere Dateiinformationen", { 200 } },
        { u"Speichere Dateiinhalt", { 201 } },
        { u"Speichere aktuelles Datum", { 202 } },
        { u"Mehrfach-Ersetzen", { 203, 204 } },
        { u"Ersetzen mit CSV-Datei", { 205, 206 } },
        { u"Zeilenfilter", { 207 } },
        { u"Textfilter", { 208 } },
        { u"Variablenfilter", { 209 } },
        { u"Bereich bearbeiten", { 210 } },
        { u"Variableninhalt bearbeiten", { 211 } },
        { u"Wiederholen", { 212 } },
        { u"Dateikodierung ändern", { 213 } },
        { u"Zeilenumbruchskodierung ändern", { 214 } },
    };
    return groups;
}

TEST(OptionCaptions, EveryPartTypeHasItsCaption)
{
    std::map<int, QString> expected;
    for (const TCaptionGroup& group : captionsByText()) {
        for (int part : group.Parts) {
            EXPECT_TRUE(expected.emplace(part, QString::fromUtf16(group.Caption)).second) << part;
        }
    }
    ASSERT_EQ(expected.size(), 213u);
    for (int ordinal = 1; ordinal < EnumCount<P>(); ++ordinal) {
        const P part = static_cast<P>(ordinal);
        if (part == P::optTextAdjustLbPosBeforeAfter)
            continue;
        ASSERT_TRUE(expected.count(ordinal)) << ordinal;
        EXPECT_TRUE(HasOptionCaption(part)) << ordinal;
        EXPECT_EQ(OptionCaptionText(part), expected[ordinal]) << GetOpPartTypeName(part).toStdString();
        EXPECT_EQ(GetOptionCaption(part), expected[ordinal]) << ordinal;
        EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(expected[ordinal], OptionCaptionContext(part)))
            << ordinal;
    }
}

TEST(OptionCaptions, UnknownIsEmptyAndTheReservedPartTypeHasNone)
{
    EXPECT_TRUE(HasOptionCaption(P::optUnKnown));
    EXPECT_TRUE(OptionCaptionText(P::optUnKnown).isEmpty());
    EXPECT_TRUE(GetOptionCaption(P::optUnKnown).isEmpty());

    EXPECT_FALSE(HasOptionCaption(P::optTextAdjustLbPosBeforeAfter));
    EXPECT_TRUE(OptionCaptionText(P::optTextAdjustLbPosBeforeAfter).isEmpty());
    EXPECT_TRUE(GetOptionCaption(P::optTextAdjustLbPosBeforeAfter).isEmpty());

    for (int ordinal : { -1, 215, 255, 1000 }) {
        EXPECT_FALSE(HasOptionCaption(static_cast<P>(ordinal))) << ordinal;
        EXPECT_TRUE(GetOptionCaption(static_cast<P>(ordinal)).isEmpty()) << ordinal;
    }
}

TEST(OptionCaptions, OnlyTheRepeaterTranslatesAsAnOperation)
{
    const QString operation = QString::fromUtf16(kOperationContext);
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const P part = static_cast<P>(ordinal);
        EXPECT_EQ(OptionCaptionContext(part), part == P::optRepeater ? operation : QString()) << ordinal;
    }
    EXPECT_TRUE(OptionCaptionContext(static_cast<P>(1000)).isEmpty());
}

TEST(OptionCaptions, EnglishReadsInLowerCase)
{
    testing::TEnglishLanguage english;
    EXPECT_EQ(GetOptionCaption(P::optReplaceText), u"a text");
    EXPECT_EQ(GetOptionCaption(P::optSaveToVariable), u"save to");
    EXPECT_EQ(GetOptionCaption(P::optReplaceLinesLineByNumber), u"line no. x");
    EXPECT_EQ(GetOptionCaption(P::optLineFilter), u"line filter");
    // The repeater's name and caption are the operation, not the button "Retry".
    EXPECT_EQ(GetOptionCaption(P::optRepeater), u"repeat");
    EXPECT_EQ(GetOperationTypeText(TOperationType::otRepeater), u"Repeat");
    EXPECT_EQ(Tr(QStringLiteral("Wiederholen")), u"Retry");
    EXPECT_TRUE(GetOptionCaption(P::optTextAdjustLbPosBeforeAfter).isEmpty());
    EXPECT_EQ(TranslateOptionText(QStringLiteral("einen Bereich (... Suchbegriff)")),
              TLanguageManager::Instance().Get(QStringLiteral("einen Bereich (... Suchbegriff)")).toLower());
}

} // namespace
} // namespace pyrax
