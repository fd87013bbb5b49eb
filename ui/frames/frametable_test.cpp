#include "ui/frames/frametable.h"

#include "engine/operations/sertypes.h"

#include <gtest/gtest.h>

#include <set>

namespace pyrax {
namespace {

using C = TFrameClass;
using P = TOperationPartType;

// The fixed arguments of a recipe in words, as far as its class reads them.
QString ArgumentsOf(const TFrameRecipe& recipe)
{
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
    default:
        return {};
    }
}

struct TFrameCase {
    int Part;
    const char16_t* Class;
    const char16_t* Arguments;
};

TEST(FrameTable, EveryPartTypeHasItsFrameClassAndArguments)
{
    const TFrameCase cases[] = {
        { 1, u"TFrameTextOcs", u"tooAllOcs, tolMultiLine" },
        { 2, u"TFrameTypeOcs", u"" },
        { 3, u"TFrameTextPartWord", u"multi-line, page" },
        { 4, u"TFrameTextPartType", u"page" },
        { 5, u"TFrameRelCharPos", u"" },
        { 6, u"TFrameLabel", u"" },
        { 7, u"TFrameLabel", u"" },
        { 8, u"TFrameTextOcs", u"tooAllOcs, tolSingleLine" },
        { 9, u"TFrameTypeOcs", u"" },
        { 10, u"TFrameTextPartWord", u"single-line, page" },
        { 11, u"TFrameTextPartType", u"page" },
        { 12, u"TFrameRelCharPos", u"" },
        { 13, u"TFrameLabel", u"" },
        { 14, u"TFrameSimplePos", u"" },
        { 15, u"TFrameRelCharPos", u"" },
        { 16, u"TFrameAreaFilter", u"rptAllowRepeat" },
        { 17, u"TFrameLineFilter", u"" },
        { 18, u"TFrameLabel", u"" },
        { 19, u"TFrameTextOcs", u"tooSimpleOcsRegexOnly, tolMultiLine" },
        { 20, u"TFrameCharTypeSimple", u"" },
        { 21, u"TFrameLineBreak", u"" },
        { 22, u"TFrameTextPartWord", u"multi-line, no page" },
        { 23, u"TFrameTextPartType", u"no page" },
        { 24, u"TFrameRelCharPos", u"" },
        { 25, u"TFrameVariable", u"" },
        { 26, u"TFrameTextOcs", u"tooSimpleOcsRegexOnly, tolSingleLine" },
        { 27, u"TFrameCharTypeSimple", u"" },
        { 28, u"TFrameTextPartWord", u"single-line, no page" },
        { 29, u"TFrameTextPartType", u"no page" },
        { 30, u"TFrameRelCharPos", u"" },
        { 31, u"TFrameLinesAsColumn", u"" },
        { 32, u"TFrameSequence", u"" },
        { 33, u"TFrameSequence", u"" },
        { 34, u"TFrameVariable", u"" },
        { 35, u"TFrameSimplePos", u"" },
        { 36, u"TFrameRelCharPos", u"" },
        { 37, u"TFrameAreaFilter", u"rptDoNotAllowRepeat" },
        { 38, u"TFrameTextOcs", u"tooNoControls, tolMultiLine" },
        { 39, u"TFrameVariable", u"" },
        { 40, u"TFrameSimplePos", u"" },
        { 41, u"TFrameTextPartWord", u"multi-line, no page" },
        { 42, u"TFrameTextPartType", u"no page" },
        { 43, u"TFrameRelChars", u"" },
        { 44, u"TFrameSimplePos", u"" },
        { 45, u"TFrameTextPartWord", u"single-line, no page" },
        { 46, u"TFrameTextPartType", u"no page" },
        { 47, u"TFrameRelChars", u"" },
        { 48, u"TFrameSimplePos", u"" },
        { 49, u"TFrameLineFilter", u"" },
        { 50, u"TFrameLineFilter", u"" },
        { 51, u"TFrameTextOcs", u"tooSimpleOcsRegexOnly, tolMultiLine" },
        { 52, u"TFrameCharTypeSimple", u"" },
        { 53, u"TFrameLineBreak", u"" },
        { 54, u"TFrameTextPartWord", u"multi-line, no page" },
        { 55, u"TFrameTextPartType", u"no page" },
        { 56, u"TFrameRelCharPos", u"" },
        { 57, u"TFrameVariable", u"" },
        { 58, u"TFrameTextOcs", u"tooSimpleOcsRegexOnly, tolSingleLine" },
        { 59, u"TFrameCharTypeSimple", u"" },
        { 60, u"TFrameTextPartWord", u"single-line, no page" },
        { 61, u"TFrameTextPartType", u"no page" },
        { 62, u"TFrameRelCharPos", u"" },
        { 63, u"TFrameSequence", u"" },
        { 64, u"TFrameSequence", u"" },
        { 65, u"TFrameLinesAsColumn", u"" },
        { 66, u"TFrameVariable", u"" },
        { 67, u"TFrameSimplePos", u"" },
        { 68, u"TFrameRelCharPos", u"" },
        { 69, u"TFrameAreaFilter", u"rptDoNotAllowRepeat" },
        { 70, u"TFrameTextOcs", u"tooNoControls, tolMultiLine" },
        { 71, u"TFrameVariable", u"" },
        { 72, u"TFrameTextOcs", u"tooSimpleOcs, tolMultiLine" },
        { 73, u"TFrameCharTypeSimple", u"" },
        { 74, u"TFrameTextPartWord", u"multi-line, no page" },
        { 75, u"TFrameTextPartType", u"no page" },
        { 76, u"TFrameRelCharPos", u"" },
        { 77, u"TFrameTextOcs", u"tooSimpleOcs, tolSingleLine" },
        { 78, u"TFrameCharTypeSimple", u"" },
        { 79, u"TFrameTextPartWord", u"single-line, no page" },
        { 80, u"TFrameTextPartType", u"no page" },
        { 81, u"TFrameRelCharPos", u"" },
        { 82, u"TFrameSimplePos", u"" },
        { 83, u"TFrameRelCharPos", u"" },
        { 84, u"TFrameAreaFilter", u"rptDoNotAllowRepeat" },
        { 85, u"TFrameShiftPos", u"" },
        { 86, u"TFrameTextPartWord", u"multi-line, no page" },
        { 87, u"TFrameTextPartType", u"no page" },
        { 88, u"TFrameSimplePos", u"" },
        { 89, u"TFrameShiftPos", u"" },
        { 90, u"TFrameTextPartWord", u"single-line, no page" },
        { 91, u"TFrameTextPartType", u"no page" },
        { 92, u"TFrameSimplePos", u"" },
        { 93, u"TFrameSimplePos", u"" },
        { 94, u"TFrameShiftPos", u"" },
        { 95, u"TFrameLineFilter", u"" },
        { 96, u"TFrameLineFilter", u"" },
        { 97, u"TFrameTextOcs", u"tooSimpleOcs, tolMultiLine" },
        { 98, u"TFrameCharTypeSimple", u"" },
        { 99, u"TFrameTextPartWord", u"multi-line, no page" },
        { 100, u"TFrameTextPartType", u"no page" },
        { 101, u"TFrameRelCharPos", u"" },
        { 102, u"TFrameTextOcs", u"tooSimpleOcs, tolSingleLine" },
        { 103, u"TFrameCharTypeSimple", u"" },
        { 104, u"TFrameTextPartWord", u"single-line, no page" },
        { 105, u"TFrameTextPartType", u"no page" },
        { 106, u"TFrameRelCharPos", u"" },
        { 107, u"TFrameSimplePos", u"" },
        { 108, u"TFrameRelCharPos", u"" },
        { 109, u"TFrameAreaFilter", u"rptDoNotAllowRepeat" },
        { 110, u"TFrameTextOcs", u"tooSimpleOcs, tolMultiLine" },
        { 111, u"TFrameCharTypeSimple", u"" },
        { 112, u"TFrameTextPartWord", u"multi-line, no page" },
        { 113, u"TFrameTextPartType", u"no page" },
        { 114, u"TFrameRelCharPos", u"" },
        { 115, u"TFrameTextOcs", u"tooSimpleOcs, tolSingleLine" },
        { 116, u"TFrameCharTypeSimple", u"" },
        { 117, u"TFrameTextPartWord", u"single-line, no page" },
        { 118, u"TFrameTextPartType", u"no page" },
        { 119, u"TFrameRelCharPos", u"" },
        { 120, u"TFrameSimplePos", u"" },
        { 121, u"TFrameRelCharPos", u"" },
        { 122, u"TFrameAreaFilter", u"rptDoNotAllowRepeat" },
        { 123, u"TFrameTextOcs", u"tooAllOcs, tolMultiLine" },
        { 124, u"TFrameTypeOcs", u"" },
        { 125, u"TFrameTextPartWord", u"multi-line, page" },
        { 126, u"TFrameTextPartType", u"page" },
        { 127, u"TFrameRelCharPos", u"" },
        { 128, u"TFrameRemoveSpaces", u"" },
        { 129, u"TFrameRemoveLineBreaks", u"" },
        { 130, u"TFrameLabel", u"" },
        { 131, u"TFrameTextOcs", u"tooAllOcs, tolSingleLine" },
        { 132, u"TFrameTypeOcs", u"" },
        { 133, u"TFrameTextPartWord", u"single-line, page" },
        { 134, u"TFrameTextPartType", u"page" },
        { 135, u"TFrameRelCharPos", u"" },
        { 136, u"TFrameRemoveSpaces", u"" },
        { 137, u"TFrameLabel", u"" },
        { 138, u"TFrameSimplePos", u"" },
        { 139, u"TFrameRelCharPos", u"" },
        { 140, u"TFrameAreaFilter", u"rptAllowRepeat" },
        { 141, u"TFrameLineFilter", u"" },
        { 142, u"TFrameRemoveBlankLines", u"" },
        { 143, u"TFrameLabel", u"" },
        { 144, u"TFrameTextAndCount", u"" },
        { 145, u"TFrameLabel", u"" },
        { 146, u"TFrameTypeOcs", u"" },
        { 147, u"TFrameTextPartWord", u"multi-line, page" },
        { 148, u"TFrameTextPartType", u"no page" },
        { 149, u"TFrameRelCharPos", u"" },
        { 150, u"TFrameTypeOcs", u"" },
        { 151, u"TFrameTextPartWord", u"single-line, page" },
        { 152, u"TFrameTextPartType", u"no page" },
        { 153, u"TFrameRelCharPos", u"" },
        { 154, u"TFrameSimplePos", u"" },
        { 155, u"TFrameRelCharPos", u"" },
        { 156, u"TFrameAreaFilter", u"rptAllowRepeat" },
        { 157, u"TFrameLineFilter", u"" },
        { 158, u"TFrameLabel", u"" },
        { 159, u"TFrameTextOcs", u"tooAllOcs, tolMultiLine" },
        { 160, u"TFrameCharTypeSimple", u"" },
        { 161, u"TFrameTextPartWord", u"multi-line, no page" },
        { 162, u"TFrameTextPartType", u"no page" },
        { 163, u"TFrameRelCharPos", u"" },
        { 164, u"TFrameLabel", u"" },
        { 165, u"TFrameTextOcs", u"tooAllOcs, tolSingleLine" },
        { 166, u"TFrameCharTypeSimple", u"" },
        { 167, u"TFrameTextPartWord", u"single-line, no page" },
        { 168, u"TFrameTextPartType", u"no page" },
        { 169, u"TFrameRelCharPos", u"" },
        { 170, u"TFrameNotationCriteria", u"" },
        { 171, u"TFrameNotationCriteria", u"" },
        { 172, u"TFrameSimplePos", u"" },
        { 173, u"TFrameRelCharPos", u"" },
        { 174, u"TFrameAreaFilter", u"rptAllowRepeat" },
        { 175, u"TFrameLineFilter", u"" },
        { 176, u"TFrameLabel", u"" },
        { 177, u"TFrameIndent", u"" },
        { 178, u"TFrameIndentLikeLineX", u"" },
        { 179, u"TFrameIndentLikeLineRel", u"" },
        { 180, u"TFrameIndentLikeLineWithTxt", u"" },
        { 182, u"TFrameSaveToVariable", u"" },
        { 183, u"TFrameTypeOcs", u"" },
        { 184, u"TFrameTextPartWord", u"multi-line, no page" },
        { 185, u"TFrameTextPartType", u"no page" },
        { 186, u"TFrameRelCharPos", u"" },
        { 187, u"TFrameLabel", u"" },
        { 188, u"TFrameTypeOcs", u"" },
        { 189, u"TFrameTextPartWord", u"multi-line, no page" },
        { 190, u"TFrameTextPartType", u"no page" },
        { 191, u"TFrameRelCharPos", u"" },
        { 192, u"TFrameLabel", u"" },
        { 193, u"TFrameSimplePos", u"" },
        { 194, u"TFrameRelCharPos", u"" },
        { 195, u"TFrameAreaFilter", u"rptAllowRepeat" },
        { 196, u"TFrameLineFilter", u"" },
        { 197, u"TFrameLabel", u"" },
        { 198, u"TFrameVariable", u"" },
        { 199, u"TFrameText", u"" },
        { 200, u"TFrameFileInfo", u"" },
        { 201, u"TFrameFileContent", u"" },
        { 202, u"TFrameCurrentDate", u"" },
        { 203, u"TFrameMultiReplace", u"" },
        { 204, u"TFrameMultiReplace", u"" },
        { 205, u"TFrameCsv", u"" },
        { 206, u"TFrameCsv", u"" },
        { 207, u"TFrameLineFilter", u"" },
        { 208, u"TFrameTextFilter", u"" },
        { 209, u"TFrameVariableFilter", u"" },
        { 210, u"TFrameAreaFilter", u"rptAllowRepeat" },
        { 211, u"TFrameVariable", u"" },
        { 212, u"TFrameRepeater", u"" },
        { 213, u"TFrameEncoding", u"" },
        { 214, u"TFrameConvertLineBreaks", u"" },
    };
    std::set<int> seen;
    std::set<QString> classes;
    for (const TFrameCase& c : cases) {
        const P part = static_cast<P>(c.Part);
        const std::optional<TFrameRecipe> recipe = FrameRecipeOf(part);
        ASSERT_TRUE(recipe) << c.Part;
        EXPECT_EQ(FrameClassName(recipe->Class), QString::fromUtf16(c.Class)) << c.Part;
        EXPECT_EQ(ArgumentsOf(*recipe), QString::fromUtf16(c.Arguments)) << c.Part;
        EXPECT_TRUE(HasFrame(part));
        seen.insert(c.Part);
        classes.insert(FrameClassName(recipe->Class));
    }
    EXPECT_EQ(seen.size(), 213u);
    EXPECT_EQ(classes.size(), 37u);
    EXPECT_EQ(static_cast<int>(classes.size()), EnumCount<C>());
}

TEST(FrameTable, NoFrameForUnknownTheReservedPartTypeOrNonMembers)
{
    for (int ordinal : { 0, 181, 215, 255, -1 }) {
        const P part = static_cast<P>(ordinal);
        EXPECT_FALSE(FrameRecipeOf(part)) << ordinal;
        EXPECT_FALSE(HasFrame(part)) << ordinal;
        EXPECT_TRUE(GetFrameName(part).isEmpty()) << ordinal;
    }
}

// A frame edits the data that CreateSerData makes for its part type, so every
// part type with a frame has settings data, and the other way round.
TEST(FrameTable, FramesAndSettingsDataCoverTheSamePartTypes)
{
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const P part = static_cast<P>(ordinal);
        EXPECT_EQ(HasFrame(part), CreateSerData(part) != nullptr) << ordinal;
    }
}

TEST(FrameTable, FrameNamesDropThePrefixOfThePartType)
{
    EXPECT_EQ(GetFrameName(P::optMoveLineTextToPos), u"ActionFrameMoveLineTextToPos");
    EXPECT_EQ(GetFrameName(P::optReplaceText), u"ActionFrameReplaceText");
    EXPECT_EQ(GetFrameName(P::optMoveLinesToLineByNumer), u"ActionFrameMoveLinesToLineByNumer");
    EXPECT_EQ(GetFrameName(P::optChangeLineBreaks), u"ActionFrameChangeLineBreaks");
    std::set<QString> names;
    for (int ordinal = 1; ordinal < EnumCount<P>(); ++ordinal) {
        const QString name = GetFrameName(static_cast<P>(ordinal));
        if (!name.isEmpty()) {
            EXPECT_TRUE(names.insert(name).second) << name.toStdString();
        }
    }
    EXPECT_EQ(names.size(), 213u);
}

} // namespace
} // namespace pyrax
