/*
 * Tests the part-type frame table from outside through its lookup functions. The first test pins
 * the frame class and fixed arguments of chosen part types, compared as text that ArgumentsOf
 * builds from the recipe. The second walks every ordinal from 0 to EnumCount<P>() - 1, tying "has
 * a recipe" to "has settings data" and checking that each frame class is used. The last two cover
 * values that must get no frame, and the shape and uniqueness of frame names.
 */
#include "ui/frames/frametable.h"

#include "engine/operations/sertypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace pyrax {
namespace {

using C = TFrameClass;
using P = TOperationPartType;

// The fixed arguments of a recipe in words, as far as its class reads them.
QString ArgumentsOf(const TFrameRecipe& recipe)
{
    // Only the fields the recipe's class reads go into the text, so a field that another class
    // reads does not affect the result. For example, a TFrameTextOcs recipe with tooAllOcs and
    // tolMultiLine gives "tooAllOcs, tolMultiLine".
    const TFrameArgs& a = recipe.Args;
    switch (recipe.Class) {
    case C::fcTextOcs:
        return EnumToName(a.TextOcsType) + QStringLiteral(", ") + EnumToName(a.TextOcsLines);
    case C::fcTextPartWord:
        return QString::fromLatin1(a.MultiLine ? "multi-line, " : "single-line, ")
               + QString::fromLatin1(a.ShowRepetitionTab ? "page" : "no page");
    case C::fcTextPartType:
        return QString::fromLatin1(a.ShowRepetitionTab ? "page" : "no page");
    case C::fcAreaFilter:
        return EnumToName(a.RepeatType);
    case C::fcLabel:
        return QString::fromUtf16(a.Sentence);
    // Classes with no fixed arguments give an empty string. The rows below with u"" therefore also
    // check that the recipe's class is one of these.
    default:
        return {};
    }
}

// The members whose recipe matters beyond its class: each variant of the
// classes that take fixed arguments, and a few classes of their own. Every
// other part type is covered by the walks below and by the compile-time
// checks of frametable.cpp.
TEST(FrameTable, NamedPartTypesHaveTheirFrameClassAndArguments)
{
    // Classes are compared by name through FrameClassName, so a failure prints readable text
    // instead of an ordinal.
    const struct {
        P Part;
        const char16_t* Class;
        const char16_t* Arguments;
    } cases[] = {
        { P::optReplaceText, u"TFrameTextOcs", u"tooAllOcs, tolMultiLine" },
        { P::optReplaceLineText, u"TFrameTextOcs", u"tooAllOcs, tolSingleLine" },
        { P::optReplaceTextWithText, u"TFrameTextOcs", u"tooSimpleOcsRegexOnly, tolMultiLine" },
        { P::optInsertLineText, u"TFrameTextOcs", u"tooSimpleOcsRegexOnly, tolSingleLine" },
        { P::optReplaceLinesWithNewLines, u"TFrameTextOcs", u"tooNoControls, tolMultiLine" },
        { P::optSwapLineText, u"TFrameTextOcs", u"tooSimpleOcs, tolSingleLine" },
        { P::optReplaceTextPartByText, u"TFrameTextPartWord", u"multi-line, page" },
        { P::optRemoveLineTextPartByText, u"TFrameTextPartWord", u"single-line, page" },
        { P::optInsertTextOnBeforeOrAfterText, u"TFrameTextPartWord", u"multi-line, no page" },
        { P::optMoveLineTextToBeforeOrAfterText, u"TFrameTextPartWord", u"single-line, no page" },
        { P::optSaveLineTextPartByText, u"TFrameTextPartWord", u"multi-line, no page" },
        { P::optReplaceLineTextPartByType, u"TFrameTextPartType", u"page" },
        { P::optExtractTextPartByType, u"TFrameTextPartType", u"no page" },
        { P::optReplaceLinesRangeByText, u"TFrameAreaFilter", u"rptAllowRepeat" },
        { P::optInsertLinesRangeByText, u"TFrameAreaFilter", u"rptDoNotAllowRepeat" },
        { P::optAreaLimiter, u"TFrameAreaFilter", u"rptAllowRepeat" },
        { P::optReplaceTextLineBreaks, u"TFrameLabel", u"sämtliche Zeilenumbrüche werden ersetzt" },
        { P::optChangeCaseOfLineTextWholeText, u"TFrameLabel", u"die Schreibweise des gesamten Textes wird geändert" },
        { P::optSaveLinesAllLines, u"TFrameLabel", u"sämtliche Zeilen werden gespeichert" },
        { P::optReplaceTextType, u"TFrameTypeOcs", u"" },
        { P::optMoveTextCharType, u"TFrameCharTypeSimple", u"" },
        { P::optSwapLinesWithRangeByNumbers, u"TFrameRelCharPos", u"" },
        { P::optMoveLinesToLineByNumer, u"TFrameSimplePos", u"" },
        { P::optInsertLineTextOnBeforeOrAfterChars, u"TFrameRelChars", u"" },
        { P::optRemoveTextLineBreaks, u"TFrameRemoveLineBreaks", u"" },
        { P::optReplaceTextWithLineBreak, u"TFrameLineBreak", u"" },
        { P::optSaveConstant, u"TFrameText", u"" },
        { P::optSaveVariable, u"TFrameVariable", u"" },
        { P::optSaveToVariable, u"TFrameSaveToVariable", u"" },
        { P::optIndentLinesLikeLineWithText, u"TFrameIndentLikeLineWithTxt", u"" },
        { P::optChangeEncoding, u"TFrameEncoding", u"" },
        { P::optChangeLineBreaks, u"TFrameConvertLineBreaks", u"" },
    };
    for (const auto& c : cases) {
        const std::string name = GetOpPartTypeName(c.Part).toStdString();
        const std::optional<TFrameRecipe> recipe = FrameRecipeOf(c.Part);
        // ASSERT stops the test at the first part type that has no recipe, because the next two
        // lines dereference it.
        ASSERT_TRUE(recipe) << name;
        EXPECT_EQ(FrameClassName(recipe->Class), QString::fromUtf16(c.Class)) << name;
        EXPECT_EQ(ArgumentsOf(*recipe), QString::fromUtf16(c.Arguments)) << name;
    }
}

// Every member with settings data has a frame that takes it and every frame
// class serves some part type, so a new part type or frame class without its
// row fails here, naming it.
TEST(FrameTable, EveryPartTypeWithSettingsHasAFrameAndEveryClassIsUsed)
{
    std::set<C> used;
    // Casting each ordinal assumes the members of P are numbered from 0 with no gaps.
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const P part = static_cast<P>(ordinal);
        SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
        // Any part type that CreateSerData returns settings data for must have a frame that edits
        // it, and any part type without settings data must have none. The assertion below checks
        // this in both directions.
        const std::unique_ptr<TSerData> data = CreateSerData(part);
        const std::optional<TFrameRecipe> recipe = FrameRecipeOf(part);
        ASSERT_EQ(recipe.has_value(), data != nullptr);
        EXPECT_EQ(HasFrame(part), data != nullptr);
        if (!recipe)
            continue;
        // The frame manager calls Make to build the frame, so a row with a null Make would fail
        // only when that frame is opened.
        EXPECT_NE(recipe->Make, nullptr);
        used.insert(recipe->Class);
        // A label frame has no controls, so its sentence is the only thing it shows and must not
        // be empty.
        if (recipe->Class == C::fcLabel) {
            EXPECT_FALSE(ArgumentsOf(*recipe).isEmpty()) << "a label frame says what the part does";
        }
    }
    // After the walk, any frame class that no part type reached is reported by name.
    for (int ordinal = 0; ordinal < EnumCount<C>(); ++ordinal) {
        const C frameClass = static_cast<C>(ordinal);
        EXPECT_TRUE(used.count(frameClass)) << "no part type uses " << FrameClassName(frameClass).toStdString();
    }
}

TEST(FrameTable, NoFrameForUnknownTheReservedPartTypeOrNonMembers)
{
    // The values are ordinal 0 (which the test's name treats as the unknown part type), the
    // reserved member, one past the last member, and two values outside the enum's members. All
    // must give no recipe, no frame and an empty name.
    for (int ordinal : { 0, static_cast<int>(P::optTextAdjustLbPosBeforeAfter), EnumCount<P>(), 255, -1 }) {
        const P part = static_cast<P>(ordinal);
        EXPECT_FALSE(FrameRecipeOf(part)) << ordinal;
        EXPECT_FALSE(HasFrame(part)) << ordinal;
        EXPECT_TRUE(GetFrameName(part).isEmpty()) << ordinal;
    }
}

TEST(FrameTable, FrameNamesDropThePrefixOfThePartType)
{
    EXPECT_EQ(GetFrameName(P::optMoveLineTextToPos), u"ActionFrameMoveLineTextToPos");
    EXPECT_EQ(GetFrameName(P::optReplaceText), u"ActionFrameReplaceText");
    EXPECT_EQ(GetFrameName(P::optMoveLinesToLineByNumer), u"ActionFrameMoveLinesToLineByNumer");
    EXPECT_EQ(GetFrameName(P::optChangeLineBreaks), u"ActionFrameChangeLineBreaks");
    std::set<QString> names;
    int framed = 0;
    // Starts at 1 to skip ordinal 0, which has no frame.
    for (int ordinal = 1; ordinal < EnumCount<P>(); ++ordinal) {
        const P part = static_cast<P>(ordinal);
        const QString name = GetFrameName(part);
        // Tying an empty name to HasFrame being false keeps GetFrameName and HasFrame from
        // drifting apart.
        EXPECT_EQ(name.isEmpty(), !HasFrame(part)) << ordinal;
        if (!name.isEmpty()) {
            ++framed;
            // insert returns false in .second when the name is already in the set, so a duplicate
            // frame name is reported at the part type that repeats it.
            EXPECT_TRUE(names.insert(name).second) << name.toStdString();
        }
    }
    // The number of distinct names must equal the number of part types with a frame. This repeats
    // the uniqueness check as a single total.
    EXPECT_EQ(static_cast<int>(names.size()), framed) << "frame names are unique";
}

} // namespace
} // namespace pyrax
