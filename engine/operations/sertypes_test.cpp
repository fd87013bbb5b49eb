#include "engine/operations/sertypes.h"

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
const std::map<QString, std::vector<int>>& ExpectedClasses()
{
    static const std::map<QString, std::vector<int>> classes = {
        { "TTextOcsData", { 1, 8, 19, 26, 38, 51, 58, 70, 72, 77, 97, 102, 110, 115, 123, 131, 159, 165, 199 } },
        { "TTextTypeData",
          { 2, 9, 20, 27, 52, 59, 73, 78, 98, 103, 111, 116, 124, 132, 146, 150, 160, 166, 183, 188 } },
        { "TTextPartWordData", { 3, 10, 22, 28, 41, 43, 45, 47, 54, 60, 74, 79, 86, 90, 99, 104, 112, 117, 125, 133,
                                 147, 151, 161, 167, 184, 189 } },
        { "TTextPartTypeData", { 4, 11, 23, 29, 42, 46, 55, 61, 75, 80, 87, 91, 100, 105, 113, 118, 126, 134, 148,
                                 152, 162, 168, 185, 190 } },
        { "TRelCharPosData", { 5, 12, 15, 24, 30, 36, 56, 62, 68, 76, 81, 83, 101, 106, 108, 114, 119, 121, 127, 135,
                               139, 149, 153, 155, 163, 169, 173, 186, 191, 194 } },
        { "TSerData", { 6, 7, 13, 18, 130, 137, 143, 145, 158, 164, 176, 187, 192, 197 } },
        { "TSimplePosData", { 14, 35, 40, 44, 48, 67, 82, 88, 92, 93, 107, 120, 138, 154, 172, 193 } },
        { "TAreaFilterData", { 16, 37, 69, 84, 109, 122, 140, 156, 174, 195, 210 } },
        { "TLineFilterData", { 17, 49, 50, 95, 96, 141, 157, 175, 196, 207 } },
        { "TLineBreakData", { 21, 53, 129, 214 } },
        { "TVariableData", { 25, 34, 39, 57, 66, 71, 182, 198, 211 } },
        { "TLinesAsColumnData", { 31, 65 } },
        { "TSequenceData", { 32, 33, 63, 64 } },
        { "TShiftData", { 85, 89, 94 } },
        { "TTrimData", { 128, 136 } },
        { "TBlankLineData", { 142 } },
        { "TTextAndCountData", { 144 } },
        { "TNotationData", { 170, 171 } },
        { "TIndentData", { 177, 178, 179, 180 } },
        { "TFileInfoData", { 200 } },
        { "TFileContentData", { 201 } },
        { "TDateTimeFormatData", { 202 } },
        { "TStringListData", { 203, 204 } },
        { "TCsvData", { 205, 206 } },
        { "TTextFilterData", { 208, 209 } },
        { "TRepetitionData", { 212 } },
        { "TEncodingData", { 213 } },
    };
    return classes;
}

TEST(SerTypes, EveryPartTypeCreatesItsClass)
{
    std::map<int, QString> expected;
    for (const auto& [className, parts] : ExpectedClasses()) {
        for (int part : parts) {
            EXPECT_TRUE(expected.emplace(part, className).second) << "part " << part << " listed twice";
        }
    }
    for (int p = 0; p < EnumCount<OPT>(); ++p) {
        SCOPED_TRACE(p);
        const auto data = CreateSerData(static_cast<OPT>(p));
        const auto found = expected.find(p);
        if (found == expected.end()) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->ClassName(), found->second);
        EXPECT_EQ(data->FOpPartType, OPT::optUnKnown);
    }
    EXPECT_EQ(expected.size(), 213u); // 1..214 without 181
    EXPECT_EQ(CreateSerData(static_cast<OPT>(215)), nullptr);
    EXPECT_EQ(CreateSerData(static_cast<OPT>(-1)), nullptr);
}

TEST(SerTypes, FactoryEdgeCases)
{
    EXPECT_EQ(CreateSerData(OPT::optUnKnown), nullptr);
    EXPECT_EQ(CreateSerData(OPT::optTextAdjustLbPosBeforeAfter), nullptr);
    EXPECT_NE(dynamic_cast<TTextOcsData*>(CreateSerData(OPT::optSaveConstant).get()), nullptr);
    EXPECT_NE(dynamic_cast<TTextOcsData*>(CreateSerData(OPT::optReplaceLinesWithNewLines).get()), nullptr);
    EXPECT_NE(dynamic_cast<TTextAndCountData*>(CreateSerData(OPT::optRemoveLinesRepetitions).get()), nullptr);
}

TEST(SerTypes, Defaults)
{
    TSequenceData sequence;
    EXPECT_EQ(sequence.FStartValue, u"001");
    EXPECT_TRUE(sequence.FRestartFlags.isEmpty());

    TTrimData trim;
    EXPECT_EQ(trim.FTrimOptions, TTrimOptions::all());

    TStringListData list;
    EXPECT_EQ(SetToText(list.FReplaceFlags), u"[rfReplaceAll,rfIgnoreCase]");
    TCsvData csv;
    EXPECT_EQ(csv.FReplaceFlags, list.FReplaceFlags);
    EXPECT_EQ(csv.FDelimType, TCsvDelimType::cdtSemicolon);

    TAreaFilterData area;
    EXPECT_EQ(area.FStartInfo.FRestriction, TWorkAreaRestriction::warLineNumberEquals);
    EXPECT_EQ(area.FStartInfo.FOcrType, TOccurrenceType::octIndexFromStart);
    EXPECT_EQ(area.FStartInfo.FOcrIndex, 1);
    EXPECT_EQ(area.FStartInfo.FAdjustmentInfo.FVertDirection, TVertDirection::vdUp);
    EXPECT_EQ(area.FEndInfo.FRestriction, TWorkAreaRestriction::warLineNumberEquals);
    EXPECT_EQ(area.FEndInfo.FOcrType, TOccurrenceType::octIndexFromEnd);
    EXPECT_EQ(area.FEndInfo.FOcrIndex, 1);
    EXPECT_EQ(area.FEndInfo.FAdjustmentInfo.FVertDirection, TVertDirection::vdDown);

    EXPECT_EQ(TEncodingData().FCodePage, 1252u);
    EXPECT_EQ(TDateTimeFormatData().FText, GetSystemDateTimeFormat());
    EXPECT_EQ(TLineFilterData().FOcrType, TOccurrenceType::octAll);
    EXPECT_EQ(TRepetitionData().FAllowedNumberOfNoChanges, 1000);
    EXPECT_EQ(TIndentData().FPartInfo.FAmount, TAmountType::amtPlus);
}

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
    for (int p = 1; p < EnumCount<OPT>(); ++p) {
        const OPT part = static_cast<OPT>(p);
        std::unique_ptr<TSerData> source = CreateSerData(part);
        if (!source)
            continue;
        SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
        FillSample(*source);
        source->FOpPartType = part;
        // Every written property now differs from the defaults.
        const QStringList changed = StoredPropertyDifferences(*source, *CreateSerData(part));
        for (const QString& name : source->GetPropertiesToSerialize()) {
            const QRegularExpression own(QStringLiteral("^") + name + QStringLiteral("(\\.|$)"));
            EXPECT_FALSE(changed.filter(own).isEmpty()) << name.toStdString();
        }

        std::unique_ptr<TSerData> copy = CreateSerData(source->FOpPartType);
        AssignSerData(*source, *copy);
        EXPECT_EQ(StoredPropertyDifferences(*copy, *source), QStringList());
        const std::unique_ptr<TSerData> copy2 = CopySerData(*source);
        ASSERT_NE(copy2, nullptr);
        EXPECT_EQ(StoredPropertyDifferences(*copy2, *source), QStringList());
    }
}

TEST(SerTypes, CopiesOwnTheirNestedObjects)
{
    TStringListData list;
    list.FOpPartType = OPT::optMultiReplace;
    list.FList = QStringList{ TStringListData::PairToStr(u"a", u"b") };
    auto listCopy = CopySerData(list);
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
    EXPECT_EQ(area.FStartInfo.FAdjustmentInfo.FValue, 0);
}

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
    base.FOpPartType = OPT::optReplaceTextWholeText;
    TTextOcsData ocs;
    AssignSerData(base, ocs);
    EXPECT_EQ(ocs.FOpPartType, OPT::optUnKnown);

    // A line filter's items only come from another line filter.
    TLineFilterData filter;
    filter.FList.Add();
    TSimplePosData pos;
    filter.Assign(pos);
    EXPECT_EQ(filter.FList.Count(), 1);
}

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
    SetPropertyText(filter, u"VarIndex", u"2147483647");
    EXPECT_EQ(filter.FVarIndex, 0);
}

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
    EXPECT_TRUE(data.FValues.contains(u"<Item1>"));
    // The list itself keeps its plain values.
    EXPECT_EQ(data.FList[0].Value(), u"Anfang \u0151\r\nzweite");

    TLineFilterData read;
    read.FValues = data.FValues;
    read.FValuesEncoded = true;
    ASSERT_TRUE(read.DecodeValues());
    EXPECT_FALSE(read.FValuesEncoded);
    ASSERT_EQ(read.FList.Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(StoredPropertyDifferences(read.FList[i], data.FList[i]), QStringList()) << i;
    EXPECT_TRUE(read.FList[0].IsValidLine(u"Anfang \u0151\r\nzweite und mehr"));

    // An empty Values only empties the list.
    TLineFilterData empty;
    empty.FList.Add();
    empty.FValuesEncoded = true;
    EXPECT_TRUE(empty.DecodeValues());
    EXPECT_TRUE(empty.FList.IsEmpty());
    EXPECT_TRUE(empty.FValuesEncoded);

    // Damaged Values are kept, the list stays empty.
    TLineFilterData damaged;
    damaged.FValues = u"<TFilterItemList><Items>"_s;
    damaged.FValuesEncoded = true;
    EXPECT_FALSE(damaged.EnsureDecoded());
    EXPECT_TRUE(damaged.FList.IsEmpty());
    EXPECT_EQ(damaged.FValues, u"<TFilterItemList><Items>");
}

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
    EXPECT_EQ(TStringListData::PairToStr(u"a", u"b"), u"YQ==:Yg==");
    // A term holding ":" and characters outside Windows-1252 comes back whole.
    const auto pair = TStringListData::StrToPair(TStringListData::PairToStr(u"x:y", u"\u0151\u20ac"));
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->first, u"x:y");
    EXPECT_EQ(pair->second, u"\u0151\u20ac");
    // Windows-1252 terms are stored as their single bytes.
    EXPECT_EQ(TStringListData::PairToStr(u"\u20ac", u""), u"gA==:");
    const auto emptyNew = TStringListData::StrToPair(u"gA==:");
    ASSERT_TRUE(emptyNew.has_value());
    EXPECT_EQ(emptyNew->first, u"\u20ac");
    EXPECT_TRUE(emptyNew->second.isEmpty());
    EXPECT_FALSE(TStringListData::StrToPair(u"YQ==").has_value());
}

} // namespace
} // namespace pyrax
