/*
 * Checks the settings-data classes of operation parts. It covers which data class the factory
 * CreateSerData makes for each part type, the classes' default values, copying and assignment, the
 * guards on variable indexes when a property is set from text, and the text codecs for line
 * filters, CSV column pairs and multi-replace pairs. A hand-kept map of expected classes is
 * checked against the part-type catalogue in both directions. Several tests fill objects with
 * FillSample and compare them through StoredPropertyDifferences, which returns the names of the
 * stored properties that differ, so an empty list means equal.
 */
#include "engine/operations/sertypes.h"

#include "engine/operations/partcatalogue.h"
#include "engine/operations/serdatasample_test.h"
#include "runtime/system/system.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

using OPT = TOperationPartType;
using testing::FillSample;

// The data class of every part type, written down from the part lists of the
// operations, independently of the factory's table.
const std::map<QString, std::vector<OPT>>& ExpectedClasses()
{
    // Built once, on the first call, as a function-local static. Each key is a class name as
    // ClassName() returns it, and its vector lists the part types whose data object must be of
    // that class. A part type belongs under exactly one key; the first test fails on any
    // duplicate.
    static const std::map<QString, std::vector<OPT>> classes = {
        { "TTextOcsData",
          { OPT::optReplaceText, OPT::optReplaceLineText, OPT::optReplaceTextWithText, OPT::optReplaceLineTextWithText,
            OPT::optReplaceLinesWithNewLines, OPT::optInsertText, OPT::optInsertLineText, OPT::optInsertLinesNewLines,
            OPT::optMoveText, OPT::optMoveLineText, OPT::optSwapText, OPT::optSwapLineText, OPT::optSwapWithText,
            OPT::optSwapWithLineText, OPT::optRemoveText, OPT::optRemoveLineText, OPT::optChangeCaseOfText,
            OPT::optChangeCaseOfLineText, OPT::optSaveConstant } },
        { "TTextTypeData", { OPT::optReplaceTextType,          OPT::optReplaceLineTextType,
                             OPT::optReplaceTextWithCharType,  OPT::optReplaceLineTextWithCharType,
                             OPT::optInsertTextCharType,       OPT::optInsertLineTextCharType,
                             OPT::optMoveTextCharType,         OPT::optMoveLineTextCharType,
                             OPT::optSwapTextCharType,         OPT::optSwapLineTextCharType,
                             OPT::optSwapWithTextCharType,     OPT::optSwapWithLineTextCharType,
                             OPT::optRemoveTextCharType,       OPT::optRemoveLineTextCharType,
                             OPT::optExtractTextCharType,      OPT::optExtractLineTextCharType,
                             OPT::optChangeCaseOfTextCharType, OPT::optChangeCaseOfLineTextCharType,
                             OPT::optSaveTextCharType,         OPT::optSaveLineTextCharType } },
        { "TTextPartWordData",
          { OPT::optReplaceTextPartByText,
            OPT::optReplaceLineTextPartByText,
            OPT::optReplaceTextWithPartByText,
            OPT::optReplaceLineTextWithPartByText,
            OPT::optInsertTextOnBeforeOrAfterText,
            OPT::optInsertTextOnBeforeOrAfterChars,
            OPT::optInsertLineTextOnBeforeOrAfterText,
            OPT::optInsertLineTextOnBeforeOrAfterChars,
            OPT::optInsertTextPartByText,
            OPT::optInsertLineTextPartByText,
            OPT::optMoveTextPartByText,
            OPT::optMoveLineTextPartByText,
            OPT::optMoveTextToBeforeOrAfterText,
            OPT::optMoveLineTextToBeforeOrAfterText,
            OPT::optSwapTextPartByText,
            OPT::optSwapLineTextPartByText,
            OPT::optSwapWithTextPartByText,
            OPT::optSwapWithLineTextPartByText,
            OPT::optRemoveTextPartByText,
            OPT::optRemoveLineTextPartByText,
            OPT::optExtractTextPartByText,
            OPT::optExtractLineTextPartByText,
            OPT::optChangeCaseOfTextPartByText,
            OPT::optChangeCaseOfLineTextPartByText,
            OPT::optSaveTextPartByText,
            OPT::optSaveLineTextPartByText } },
        { "TTextPartTypeData",
          { OPT::optReplaceTextPartByType,
            OPT::optReplaceLineTextPartByType,
            OPT::optReplaceTextWithPartByType,
            OPT::optReplaceLineTextWithPartByType,
            OPT::optInsertTextOnBeforeOrAfterType,
            OPT::optInsertLineTextOnBeforeOrAfterType,
            OPT::optInsertTextPartByType,
            OPT::optInsertLineTextPartByType,
            OPT::optMoveTextPartByType,
            OPT::optMoveLineTextPartByType,
            OPT::optMoveTextToBeforeOrAfterType,
            OPT::optMoveLineTextToBeforeOrAfterType,
            OPT::optSwapTextPartByType,
            OPT::optSwapLineTextPartByType,
            OPT::optSwapWithTextPartByType,
            OPT::optSwapWithLineTextPartByType,
            OPT::optRemoveTextPartByType,
            OPT::optRemoveLineTextPartByType,
            OPT::optExtractTextPartByType,
            OPT::optExtractLineTextPartByType,
            OPT::optChangeCaseOfTextPartByType,
            OPT::optChangeCaseOfLineTextPartByType,
            OPT::optSaveTextPartByType,
            OPT::optSaveLineTextPartByType } },
        { "TRelCharPosData", { OPT::optReplaceTextPartByPos,
                               OPT::optReplaceLineTextPartByPos,
                               OPT::optReplaceLinesRangeByNumbers,
                               OPT::optReplaceTextWithPartByPos,
                               OPT::optReplaceLineTextWithPartByPos,
                               OPT::optReplaceLinesWithRangeByNumbers,
                               OPT::optInsertTextPartByPos,
                               OPT::optInsertLineTextPartByPos,
                               OPT::optInsertLinesRangeByNumbers,
                               OPT::optMoveTextPartByPos,
                               OPT::optMoveLineTextPartByPos,
                               OPT::optMoveLinesRangeByNumbers,
                               OPT::optSwapTextPartByPos,
                               OPT::optSwapLineTextPartByPos,
                               OPT::optSwapLinesRangeByNumbers,
                               OPT::optSwapWithTextPartByPos,
                               OPT::optSwapWithLineTextPartByPos,
                               OPT::optSwapLinesWithRangeByNumbers,
                               OPT::optRemoveTextPartByPos,
                               OPT::optRemoveLineTextPartByPos,
                               OPT::optRemoveLinesRangeByNumbers,
                               OPT::optExtractTextPartByPos,
                               OPT::optExtractLineTextPartByPos,
                               OPT::optExtractLinesRangeByNumbers,
                               OPT::optChangeCaseOfTextPartByPos,
                               OPT::optChangeCaseOfLineTextPartByPos,
                               OPT::optIndentLinesRangeByNumbers,
                               OPT::optSaveTextPartByPos,
                               OPT::optSaveLineTextPartByPos,
                               OPT::optSaveLinesRangeByNumbers } },
        { "TSerData",
          { OPT::optReplaceTextWholeText, OPT::optReplaceTextLineBreaks, OPT::optReplaceLineTextWholeText,
            OPT::optReplaceLinesAllLines, OPT::optRemoveTextWholeText, OPT::optRemoveLineTextWholeText,
            OPT::optRemoveLinesDuplicates, OPT::optRemoveLinesAllLines, OPT::optChangeCaseOfTextWholeText,
            OPT::optChangeCaseOfLineTextWholeText, OPT::optIndentLinesAllLines, OPT::optSaveTextWholeText,
            OPT::optSaveLineTextWholeText, OPT::optSaveLinesAllLines } },
        { "TSimplePosData",
          { OPT::optReplaceLinesLineByNumber, OPT::optReplaceLinesWithLineByNumber, OPT::optInsertTextOnPos,
            OPT::optInsertLineTextOnPos, OPT::optInsertLinesOnPos, OPT::optInsertLinesLineByNumber,
            OPT::optMoveLinesLineByNumber, OPT::optMoveTextToPos, OPT::optMoveLineTextToPos,
            OPT::optMoveLinesToLineByNumer, OPT::optSwapLinesLineByNumber, OPT::optSwapLinesWithLineByNumber,
            OPT::optRemoveLinesLineByNumber, OPT::optExtractLinesLineByNumber, OPT::optIndentLinesLineByNumber,
            OPT::optSaveLinesLineBynumber } },
        { "TAreaFilterData",
          { OPT::optReplaceLinesRangeByText, OPT::optReplaceLinesWithRangeByText, OPT::optInsertLinesRangeByText,
            OPT::optMoveLinesRangeByText, OPT::optSwapLinesRangeByText, OPT::optSwapLinesWithRangeByText,
            OPT::optRemoveLinesRangeByText, OPT::optExtractLinesRangeByText, OPT::optIndentLinesRangeByText,
            OPT::optSaveLinesRangeByText, OPT::optAreaLimiter } },
        { "TLineFilterData",
          { OPT::optReplaceLinesByFilter, OPT::optInsertLinesOnBeforeFilteredLine,
            OPT::optInsertLinesOnAfterFilteredLine, OPT::optMoveLinesToBeforeLineByFilter,
            OPT::optMoveLinesToAfterLineByFilter, OPT::optRemoveLinesByFilter, OPT::optExtractLinesByFilter,
            OPT::optIndentLinesByFilter, OPT::optSaveLinesByFilter, OPT::optLineFilter } },
        { "TLineBreakData",
          { OPT::optReplaceTextWithLineBreak, OPT::optInsertTextLineBreak, OPT::optRemoveTextLineBreaks,
            OPT::optChangeLineBreaks } },
        { "TVariableData",
          { OPT::optReplaceTextWithVariable, OPT::optReplaceLineTextWithVariable, OPT::optReplaceLinesWithVariable,
            OPT::optInsertTextFromVariable, OPT::optInsertLineTextFromVariable, OPT::optInsertLinesFromVariable,
            OPT::optSaveToVariable, OPT::optSaveVariable, OPT::optVariableLimiter } },
        { "TLinesAsColumnData", { OPT::optReplaceLineTextWithList, OPT::optInsertLineTextList } },
        { "TSequenceData",
          { OPT::optReplaceLineTextWithSequenceOrdered, OPT::optReplaceLineTextWithSequenceRandom,
            OPT::optInsertLineTextSequenceOrdered, OPT::optInsertLineTextSequenceRandom } },
        { "TShiftData",
          { OPT::optMoveTextToLeftOrRight, OPT::optMoveLineTextToLeftOrRight, OPT::optMoveLinesToUpDown } },
        { "TTrimData", { OPT::optRemoveTextSpaces, OPT::optRemoveLineTextSpaces } },
        { "TBlankLineData", { OPT::optRemoveLinesBlanks } },
        { "TTextAndCountData", { OPT::optRemoveLinesRepetitions } },
        { "TNotationData", { OPT::optChangeTextCaseBySpecification, OPT::optChangeLineTextCaseBySpecification } },
        { "TIndentData",
          { OPT::optIndentLinesLikeSpecified, OPT::optIndentLinesLikeLineByNumber, OPT::optIndentLinesLikeRelativeLine,
            OPT::optIndentLinesLikeLineWithText } },
        { "TFileInfoData", { OPT::optSaveFileInfo } },
        { "TFileContentData", { OPT::optSaveFileContent } },
        { "TDateTimeFormatData", { OPT::optSaveCurrentDateTime } },
        { "TStringListData", { OPT::optMultiReplace, OPT::optLineTextMultiReplace } },
        { "TCsvData", { OPT::optCsv, OPT::optLineTextCsv } },
        { "TTextFilterData", { OPT::optTextFilter, OPT::optVariableFilter } },
        { "TRepetitionData", { OPT::optRepeater } },
        { "TEncodingData", { OPT::optChangeEncoding } },
    };
    return classes;
}

// Turns the map into part type to class name, then walks each catalogue row. A part type with no
// entry must make no object. A listed one must make an object of the listed class. The last loop
// checks that every map entry is still a valid part type.
TEST(SerTypes, EveryPartTypeCreatesItsClass)
{
    // Keyed by part type, so a part type written under two classes collides here.
    std::map<OPT, QString> expected;
    for (const auto& [className, parts] : ExpectedClasses()) {
        for (OPT part : parts) {
            // emplace returns false in .second when the key is already present, so a second
            // listing of the same part type fails here and names it.
            EXPECT_TRUE(expected.emplace(part, className).second)
                << "listed twice: " << GetOpPartTypeName(part).toStdString();
        }
    }
    // Every row of the part-type catalogue, so a part type added there is checked here.
    for (const TPartTypeInfo& row : PartTypeCatalogue()) {
        // Adds the part type's name to every failure reported in this iteration, so a failing row
        // can be identified.
        SCOPED_TRACE(GetOpPartTypeName(row.Part).toStdString());
        const auto data = CreateSerData(row.Part);
        const auto found = expected.find(row.Part);
        // A catalogue part type with no map entry is expected to have no data class at all.
        if (found == expected.end()) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        // ASSERT ends the whole test on null, so the dereferences below never see a null object.
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->ClassName(), found->second);
        // The factory leaves a new object untagged. Callers set FOpPartType themselves, as the
        // copy test below does right after CreateSerData.
        EXPECT_EQ(data->FOpPartType, OPT::optUnKnown);
    }
    // Every listed part type is a member with a data class: the list holds no stale entry.
    for (const auto& [part, className] : expected) {
        // Catches a map entry for a value that IsValidOpPartType rejects, which the catalogue walk
        // above would never reach.
        EXPECT_TRUE(IsValidOpPartType(part)) << className.toStdString();
    }
    // EnumCount is one past the last enumerator, and -1 lies below the first. The factory must
    // answer both out-of-range values with null.
    EXPECT_EQ(CreateSerData(static_cast<OPT>(EnumCount<OPT>())), nullptr);
    EXPECT_EQ(CreateSerData(static_cast<OPT>(-1)), nullptr);
}

// Names the two part types that make no object, and uses dynamic_cast to confirm the concrete
// class of three others rather than trusting ClassName() alone.
TEST(SerTypes, FactoryEdgeCases)
{
    EXPECT_EQ(CreateSerData(OPT::optUnKnown), nullptr);
    EXPECT_EQ(CreateSerData(OPT::optTextAdjustLbPosBeforeAfter), nullptr);
    EXPECT_NE(dynamic_cast<TTextOcsData*>(CreateSerData(OPT::optSaveConstant).get()), nullptr);
    EXPECT_NE(dynamic_cast<TTextOcsData*>(CreateSerData(OPT::optReplaceLinesWithNewLines).get()), nullptr);
    EXPECT_NE(dynamic_cast<TTextAndCountData*>(CreateSerData(OPT::optRemoveLinesRepetitions).get()), nullptr);
}

// Values the constructors set. The save tests depend on them, because an empty text is not written
// and reading it back falls to these defaults.
TEST(SerTypes, Defaults)
{
    TSequenceData sequence;
    // The sequence's start value is the text "001", not a number, so its leading zeros are kept.
    EXPECT_EQ(sequence.FStartValue, u"001");
    EXPECT_TRUE(sequence.FRestartFlags.isEmpty());

    TTrimData trim;
    EXPECT_EQ(trim.FTrimOptions, TTrimOptions::all());

    TStringListData list;
    // SetToText prints a flag set as a bracketed, comma-separated list of flag names. Here both
    // replace-all and ignore-case are on by default.
    EXPECT_EQ(SetToText(list.FReplaceFlags), u"[rfReplaceAll,rfIgnoreCase]");
    TCsvData csv;
    // The CSV replace data starts with the same flag set as the multi-replace list.
    EXPECT_EQ(csv.FReplaceFlags, list.FReplaceFlags);
    EXPECT_EQ(csv.FDelimType, TCsvDelimType::cdtSemicolon);

    TAreaFilterData area;
    // The start and end bounds both restrict by line number equals with index 1. They differ only
    // in counting from the start versus the end and in vertical direction, up versus down.
    EXPECT_EQ(area.FStartInfo.FRestriction, TWorkAreaRestriction::warLineNumberEquals);
    EXPECT_EQ(area.FStartInfo.FOcrType, TOccurrenceType::octIndexFromStart);
    EXPECT_EQ(area.FStartInfo.FOcrIndex, 1);
    EXPECT_EQ(area.FStartInfo.FAdjustmentInfo.FVertDirection, TVertDirection::vdUp);
    EXPECT_EQ(area.FEndInfo.FRestriction, TWorkAreaRestriction::warLineNumberEquals);
    EXPECT_EQ(area.FEndInfo.FOcrType, TOccurrenceType::octIndexFromEnd);
    EXPECT_EQ(area.FEndInfo.FOcrIndex, 1);
    EXPECT_EQ(area.FEndInfo.FAdjustmentInfo.FVertDirection, TVertDirection::vdDown);

    EXPECT_EQ(TEncodingData().FCodePage, 1252u);
    // The default format follows the system setting, so it is compared with
    // GetSystemDateTimeFormat instead of a fixed string.
    EXPECT_EQ(TDateTimeFormatData().FText, GetSystemDateTimeFormat());
    EXPECT_EQ(TLineFilterData().FOcrType, TOccurrenceType::octAll);
    EXPECT_EQ(TRepetitionData().FAllowedNumberOfNoChanges, 1000);
    EXPECT_EQ(TIndentData().FPartInfo.FAmount, TAmountType::amtPlus);
}

// SpecialDataType is derived from FOpPartType. Here the random line-text sequence part gives
// sdtSequence. It can be read as property text, but SetPropertyText refuses it and returns false,
// and it is absent from GetPropertiesToSerialize. For TTextOcsData that list is exactly these
// seven names in this order.
TEST(SerTypes, SpecialDataTypeIsListedButNeverWritten)
{
    TSerData data;
    data.FOpPartType = OPT::optInsertLineTextSequenceRandom;
    EXPECT_EQ(data.GetSpecialDataType(), TSpecialDataType::sdtSequence);
    EXPECT_EQ(GetPropertyText(data, u"SpecialDataType"), u"sdtSequence");
    EXPECT_FALSE(SetPropertyText(data, u"SpecialDataType", u"sdtNone"));
    EXPECT_EQ(TTextOcsData().GetPropertiesToSerialize(),
              QStringList({ "OpPartType", "Text", "IgnoreCase", "WholeWords", "Regex", "OcrType", "OcrIndex" }));
}

// A private copy made the way operations make theirs equals its source in
// every stored property, for every part type.
TEST(SerTypes, CopyOfEveryPartTypeEqualsItsSource)
{
    // Starts at 1 to skip optUnKnown. Each later value is tried, and those with no data class are
    // skipped by the null check.
    for (int p = 1; p < EnumCount<OPT>(); ++p) {
        const OPT part = static_cast<OPT>(p);
        std::unique_ptr<TSerData> source = CreateSerData(part);
        if (!source)
            continue;
        SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
        // FOpPartType is set after FillSample, so the object carries its real part type whatever
        // the sample wrote there.
        FillSample(*source);
        source->FOpPartType = part;
        // Every written property now differs from the defaults.
        const QStringList changed = StoredPropertyDifferences(*source, *CreateSerData(part));
        // changed lists the stored properties where the filled object differs from a fresh default
        // one. Each serialized name must appear in it.
        for (const QString& name : source->GetPropertiesToSerialize()) {
            // Matches the name alone or followed by a dot. For example, "StartInfo" counts when
            // "StartInfo.Value" differs, but "Text" is not satisfied by "TextValue".
            const QRegularExpression own(QStringLiteral("^") + name + QStringLiteral("(\\.|$)"));
            EXPECT_FALSE(changed.filter(own).isEmpty()) << name.toStdString();
        }

        // Two ways of copying are checked. The first assigns into a fresh object made for the same
        // part type; the second lets CopySerData make the object. Both copies must equal the
        // source in every stored property.
        std::unique_ptr<TSerData> copy = CreateSerData(source->FOpPartType);
        AssignSerData(*source, *copy);
        EXPECT_EQ(StoredPropertyDifferences(*copy, *source), QStringList());
        const std::unique_ptr<TSerData> copy2 = CopySerData(*source);
        ASSERT_NE(copy2, nullptr);
        EXPECT_EQ(StoredPropertyDifferences(*copy2, *source), QStringList());
    }
}

// A copy must not share its nested containers or objects with the source. Changing the copy's list
// or its nested StartInfo, including StartInfo's own nested AdjustmentInfo, must leave the source
// as it was.
TEST(SerTypes, CopiesOwnTheirNestedObjects)
{
    TStringListData list;
    list.FOpPartType = OPT::optMultiReplace;
    // PairToStr builds the stored "term:replacement" form of one multi-replace entry.
    list.FList = QStringList{ TStringListData::PairToStr(u"a", u"b") };
    auto listCopy = CopySerData(list);
    // The cast holds because optMultiReplace maps to TStringListData in the table above.
    static_cast<TStringListData&>(*listCopy).FList.append(u"x"_s);
    EXPECT_EQ(list.FList.size(), 1);

    TAreaFilterData area;
    area.FOpPartType = OPT::optAreaLimiter;
    area.FStartInfo.FValue = u"BEGIN"_s;
    auto areaCopy = CopySerData(area);
    auto& copied = static_cast<TAreaFilterData&>(*areaCopy);
    EXPECT_EQ(copied.FStartInfo.FValue, u"BEGIN");
    copied.FStartInfo.FValue = u"other"_s;
    copied.FStartInfo.FAdjustmentInfo.FValue = 3;
    EXPECT_EQ(area.FStartInfo.FValue, u"BEGIN");
    // The source's AdjustmentInfo value is still the default 0 after the copy's value was set to
    // 3.
    EXPECT_EQ(area.FStartInfo.FAdjustmentInfo.FValue, 0);
}

// AssignSerData between two different data classes copies nothing. The target keeps its own part
// type, and its search word stays empty instead of taking the source's text.
TEST(SerTypes, AssignFromAnotherClassChangesNothing)
{
    TTextOcsData source;
    source.FOpPartType = OPT::optReplaceText;
    source.FText = u"abc"_s;
    TTextPartWordData target;
    target.FOpPartType = OPT::optReplaceTextPartByText;
    AssignSerData(source, target);
    EXPECT_EQ(target.FOpPartType, OPT::optReplaceTextPartByText);
    EXPECT_TRUE(target.FSearchWord.isEmpty());

    // A plain TSerData is no TTextOcsData either.
    TSerData base;
    // Even FOpPartType, a member of the shared base, is not carried over when the classes differ.
    // The target stays optUnKnown.
    base.FOpPartType = OPT::optReplaceTextWholeText;
    TTextOcsData ocs;
    AssignSerData(base, ocs);
    EXPECT_EQ(ocs.FOpPartType, OPT::optUnKnown);

    // A line filter's items only come from another line filter.
    TLineFilterData filter;
    filter.FList.Add();
    TSimplePosData pos;
    // TLineFilterData::Assign given an object that is not a line filter keeps the filter's one
    // existing item.
    filter.Assign(pos);
    EXPECT_EQ(filter.FList.Count(), 1);
}

// Variable indexes run from 0 to 19. Setting 19 succeeds and returns true. Setting 20 or -1 is
// refused, and the previous value stays.
TEST(SerTypes, VariableIndexOutsideTheVariablesIsRefused)
{
    TVariableData variable;
    EXPECT_TRUE(SetPropertyText(variable, u"Value", u"19"));
    EXPECT_EQ(variable.FValue, 19);
    SetPropertyText(variable, u"Value", u"20");
    EXPECT_EQ(variable.FValue, 19);
    SetPropertyText(variable, u"Value", u"-1");
    EXPECT_EQ(variable.FValue, 19);

    TTextFilterData filter;
    // The largest int is refused just like an out-of-range index, so FVarIndex keeps its default
    // 0.
    SetPropertyText(filter, u"VarIndex", u"2147483647");
    EXPECT_EQ(filter.FVarIndex, 0);
}

// EncodeValues turns FList into XML text in FValues and marks it encoded. DecodeValues rebuilds
// the list from that text and clears the mark. The round trip must preserve each item, including a
// CR LF and a character outside Latin-1 in the value.
TEST(SerTypes, LineFilterValuesRoundTrip)
{
    TLineFilterData data;
    TFilterItem* first = data.FList.Add();
    first->SetCompareType(TCompareType::cmpStartsStr);
    first->SetValue(u"Anfang \u0151\r\nzweite"_s);
    TFilterItem* second = data.FList.Add();
    second->SetCompareType(TCompareType::cmpContainsType);
    second->SetCharType(TCharType::chtUpper);
    second->SetFlags(TReplaceFlags{ TReplaceFlag::rfIgnoreCase });

    data.EncodeValues();
    EXPECT_TRUE(data.FValuesEncoded);
    // The encoded text holds one tagged element per item, so a second item's tag must be present.
    EXPECT_TRUE(data.FValues.contains(u"<Item1>"));
    // The list itself keeps its plain values.
    EXPECT_EQ(data.FList[0].Value(), u"Anfang \u0151\r\nzweite");

    TLineFilterData read;
    // The reader gets only the encoded text and the flag, as it would after loading from XML.
    read.FValues = data.FValues;
    read.FValuesEncoded = true;
    ASSERT_TRUE(read.DecodeValues());
    EXPECT_FALSE(read.FValuesEncoded);
    ASSERT_EQ(read.FList.Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(StoredPropertyDifferences(read.FList[i], data.FList[i]), QStringList()) << i;
    // The decoded starts-with item still accepts a line that begins with the whole value, line
    // break included.
    EXPECT_TRUE(read.FList[0].IsValidLine(u"Anfang \u0151\r\nzweite und mehr"));

    // An empty Values only empties the list.
    TLineFilterData empty;
    empty.FList.Add();
    empty.FValuesEncoded = true;
    // Decoding an empty FValues succeeds and drops the item added above. FValuesEncoded stays
    // true, so nothing is re-encoded from the empty list.
    EXPECT_TRUE(empty.DecodeValues());
    EXPECT_TRUE(empty.FList.IsEmpty());
    EXPECT_TRUE(empty.FValuesEncoded);

    // Damaged Values are kept, the list stays empty.
    TLineFilterData damaged;
    damaged.FValues = u"<TFilterItemList><Items>"_s;
    damaged.FValuesEncoded = true;
    // Unparsable XML makes EnsureDecoded return false. The list stays empty, and FValues keeps the
    // damaged text unchanged, so it is still there when the object is saved again.
    EXPECT_FALSE(damaged.EnsureDecoded());
    EXPECT_TRUE(damaged.FList.IsEmpty());
    EXPECT_EQ(damaged.FValues, u"<TFilterItemList><Items>");
}

// A column pair is stored as two tagged integers. StrToValues returns nullopt when either tag is
// missing, when a value is empty or not a number, and when a value does not fit an int
// (99999999999 exceeds 2147483647).
TEST(SerTypes, CsvColumnPairs)
{
    EXPECT_EQ(TCsvData::ValuesToStr(2, 5), u"<V1>2</V1><V2>5</V2>");
    const auto values = TCsvData::StrToValues(TCsvData::ValuesToStr(2, 5));
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->first, 2);
    EXPECT_EQ(values->second, 5);
    EXPECT_FALSE(TCsvData::StrToValues(u"<V1>2</V1><V2>x</V2>").has_value());
    EXPECT_FALSE(TCsvData::StrToValues(u"<V1>2</V1>").has_value());
    EXPECT_FALSE(TCsvData::StrToValues(u"<V1></V1><V2>3</V2>").has_value());
    EXPECT_FALSE(TCsvData::StrToValues(u"<V1>99999999999</V1><V2>3</V2>").has_value());
}

TEST(SerTypes, MultiReplacePairs)
{
    // Each term is Base64-encoded on its own and the two are joined by a colon. Base64 contains no
    // colon, so a term such as "x:y" splits back correctly.
    EXPECT_EQ(TStringListData::PairToStr(u"a", u"b"), u"YQ==:Yg==");
    // A term holding ":" and characters outside Windows-1252 comes back whole.
    const auto pair = TStringListData::StrToPair(TStringListData::PairToStr(u"x:y", u"\u0151\u20ac"));
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->first, u"x:y");
    EXPECT_EQ(pair->second, u"\u0151\u20ac");
    // Windows-1252 terms are stored as their single bytes.
    EXPECT_EQ(TStringListData::PairToStr(u"\u20ac", u""), u"gA==:");
    // An empty replacement leaves nothing after the colon and is read back as an empty string.
    const auto emptyNew = TStringListData::StrToPair(u"gA==:");
    ASSERT_TRUE(emptyNew.has_value());
    EXPECT_EQ(emptyNew->first, u"\u20ac");
    EXPECT_TRUE(emptyNew->second.isEmpty());
    // Text with no colon is not a pair, so nullopt.
    EXPECT_FALSE(TStringListData::StrToPair(u"YQ==").has_value());
}

} // namespace
} // namespace pyrax
