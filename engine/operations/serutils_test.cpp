/*
 * Tests the XML form of operation-part settings. Every part type's filled object is saved with
 * SaveSerDataToNode, turned into text, parsed again and loaded with LoadSerDataFromPart. One test
 * pins the exact stored text of a small object, and ReadOpPartType is checked on odd elements. A
 * table of hand-written part elements is each parsed, loaded and given to its own check lambda.
 * The table covers lower-case names, values that do not convert, out-of-range variable indexes,
 * nested objects, missing elements and part elements that must load as null.
 */
#include "engine/operations/serutils.h"

#include "engine/operations/serdatasample_test.h"
#include "runtime/storage/xml.h"

#include <gtest/gtest.h>

#include <functional>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using OPT = TOperationPartType;
using testing::FillSample;

// Collects only element children, in document order, skipping text and other node kinds. The tests
// compare the result with GetPropertiesToSerialize.
QStringList ChildNames(pugi::xml_node node)
{
    QStringList names;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            names << FromXmlUtf8(child.name());
    }
    return names;
}

// Every part type's settings, with a non-default value in every stored
// property, written and read back: nothing is lost, the XML has the stored
// form, and the object written is unchanged.
TEST(SerUtils, EveryPartTypeWrittenAndReadBack)
{
    int written = 0;
    for (int p = 1; p < EnumCount<OPT>(); ++p) {
        const OPT part = static_cast<OPT>(p);
        std::unique_ptr<TSerData> data = CreateSerData(part);
        if (!data) {
            // From 1 on, the reserved part type is the only one the factory makes no object for.
            EXPECT_EQ(part, OPT::optTextAdjustLbPosBeforeAfter);
            continue;
        }
        SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
        FillSample(*data);
        data->FOpPartType = part;
        // A snapshot taken before saving, to show that saving leaves the object unchanged.
        const std::unique_ptr<TSerData> before = CopySerData(*data);

        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("Action");
        SaveSerDataToNode(root, u"FrameL", data.get());
        EXPECT_EQ(StoredPropertyDifferences(*data, *before), QStringList());

        const pugi::xml_node frame = root.child("FrameL");
        // The part element must hold exactly one child, the class element.
        ASSERT_EQ(CountChildElements(frame), 1);
        const pugi::xml_node classElement = FirstChildElement(frame);
        EXPECT_EQ(FromXmlUtf8(classElement.name()), data->ClassName());
        // One element per written property, in declaration order.
        EXPECT_EQ(ChildNames(classElement), data->GetPropertiesToSerialize());
        // The derived SpecialDataType is never stored.
        EXPECT_FALSE(classElement.child("SpecialDataType"));
        EXPECT_EQ(ReadOpPartType(frame), part);

        // Through the text form of a document, as a profile file holds it.
        pugi::xml_document reread;
        // Goes through text and a fresh parse, so the read works on what a file would hold rather
        // than on the in-memory nodes.
        ASSERT_TRUE(ParseXmlText(XmlToText(doc, true), reread));
        const std::unique_ptr<TSerData> read = LoadSerDataFromPart(reread.child("Action").child("FrameL"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->ClassName(), data->ClassName());
        EXPECT_EQ(StoredPropertyDifferences(*read, *data), QStringList());
        ++written;
    }
    // Each part type that makes an object must come back equal, so the count must reach this
    // total.
    EXPECT_EQ(written, EnumCount<OPT>() - 2); // all but optUnKnown and the reserved one
}

TEST(SerUtils, StoredForm)
{
    TTextOcsData data;
    data.FOpPartType = OPT::optReplaceText;
    data.FText = u"abc"_s;
    pugi::xml_document doc;
    // Appended directly to the document, so FrameR becomes the root element. Booleans appear as
    // True/False, enums by name and integers in decimal, in property order.
    SaveSerDataToNode(doc, u"FrameR", &data);
    EXPECT_EQ(XmlToText(doc, false),
              u"<FrameR><TTextOcsData><OpPartType>optReplaceText</OpPartType><Text>YWJj</Text>"
              u"<IgnoreCase>True</IgnoreCase><WholeWords>False</WholeWords><Regex>False</Regex>"
              u"<OcrType>octIndexFromStart</OcrType><OcrIndex>1</OcrIndex></TTextOcsData></FrameR>");

    // Empty texts are left out, so reading keeps the default.
    data.FText.clear();
    pugi::xml_document empty;
    SaveSerDataToNode(empty, u"FrameL", &data);
    EXPECT_FALSE(empty.child("FrameL").child("TTextOcsData").child("Text"));

    TSequenceData sequence;
    sequence.FOpPartType = OPT::optInsertLineTextSequenceOrdered;
    // With the start value emptied, no StartValue element is written. Reading back then gives
    // "001", not the empty text that was saved.
    sequence.FStartValue.clear();
    pugi::xml_document seqDoc;
    SaveSerDataToNode(seqDoc, u"FrameR", &sequence);
    const auto read = LoadSerDataFromPart(seqDoc.child("FrameR"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<const TSequenceData&>(*read).FStartValue, u"001");

    // Nested objects keep their texts plain.
    TAreaFilterData area;
    area.FOpPartType = OPT::optAreaLimiter;
    area.FStartInfo.FValue = u"BEGIN"_s;
    pugi::xml_document areaDoc;
    SaveSerDataToNode(areaDoc, u"Frame", &area);
    const pugi::xml_node start = areaDoc.child("Frame").child("TAreaFilterData").child("StartInfo");
    // A nested object's element holds its class name in parentheses as text, followed by its
    // properties as child elements.
    EXPECT_EQ(XmlText(start), u"(TWorkAreaRestrictionInfo)");
    EXPECT_EQ(XmlText(start.child("Value")), u"BEGIN");

    // Nothing is written for no object.
    pugi::xml_document none;
    SaveSerDataToNode(none, u"FrameL", nullptr);
    EXPECT_FALSE(none.first_child());
}

TEST(SerUtils, ReadOpPartType)
{
    pugi::xml_document doc;
    ASSERT_TRUE(ParseXmlText(u"<A><Empty>text only</Empty>"
                             u"<Part><TTextOcsData><OpPartType>optMoveText</OpPartType></TTextOcsData></Part>"
                             u"<Bad><TTextOcsData><OpPartType>optNoSuchPart</OpPartType></TTextOcsData></Bad></A>",
                             doc));
    const pugi::xml_node root = doc.child("A");
    // A missing child is a null node, "Empty" holds only text, and "Bad" names no part type. Each
    // yields optUnKnown.
    EXPECT_EQ(ReadOpPartType(root.child("Missing")), OPT::optUnKnown);
    EXPECT_EQ(ReadOpPartType(root.child("Empty")), OPT::optUnKnown);
    EXPECT_EQ(ReadOpPartType(root.child("Part")), OPT::optMoveText);
    EXPECT_EQ(ReadOpPartType(root.child("Bad")), OPT::optUnKnown);
}

// One hand-written case. Name labels the trace, and Check receives the loaded object, or null when
// loading failed.
struct TFixture {
    const char* Name;
    const char16_t* Xml; // a part element
    std::function<void(const TSerData*)> Check;
};

template <class T>
const T& As(const TSerData* data)
{
    // On a wrong or null object, the failure is recorded and a static default T is returned. The
    // check lambdas can then keep reading fields without dereferencing null.
    const T* typed = dynamic_cast<const T*>(data);
    EXPECT_NE(typed, nullptr);
    static const T fallback;
    return typed ? *typed : fallback;
}

// Hand-written parts as profiles hold them: indented, with non-default
// values, missing elements, values that do not convert and variable indexes
// outside the 20 variables.
const std::vector<TFixture>& Fixtures()
{
    static const std::vector<TFixture> fixtures = {
        { "term with occurrence, part type name in lower case", uR"(<FrameL>
                <TTextOcsData>
                  <OpPartType>optreplacetext</OpPartType>
                  <Text>YWJj</Text>
                  <IgnoreCase>False</IgnoreCase>
                  <Regex>True</Regex>
                  <OcrType>octAll</OcrType>
                  <OcrIndex>3</OcrIndex>
                </TTextOcsData>
              </FrameL>)",
          [](const TSerData* d) {
              const auto& t = As<TTextOcsData>(d);
              // The lower-case name still resolves to optReplaceText.
              EXPECT_EQ(t.FOpPartType, OPT::optReplaceText);
              EXPECT_EQ(t.FText, u"abc");
              EXPECT_FALSE(t.FIgnoreCase);
              EXPECT_FALSE(t.FWholeWords); // missing: default
              EXPECT_TRUE(t.FRegex);
              EXPECT_EQ(t.FOcrType, TOccurrenceType::octAll);
              EXPECT_EQ(t.FOcrIndex, 3);
          } },
        { "values that do not convert keep the defaults", uR"(<FrameL><TTextOcsData><OpPartType>optMoveText</OpPartType>
                <IgnoreCase>yes</IgnoreCase><OcrType>octNothing</OcrType><OcrIndex>abc</OcrIndex>
                <Text>not base64!</Text>
              </TTextOcsData></FrameL>)",
          [](const TSerData* d) {
              const auto& t = As<TTextOcsData>(d);
              // "yes" is not a boolean text, "octNothing" not an enum name and "abc" not an
              // integer, so each keeps its default: true, octIndexFromStart and 1.
              EXPECT_TRUE(t.FIgnoreCase);
              EXPECT_EQ(t.FOcrType, TOccurrenceType::octIndexFromStart);
              EXPECT_EQ(t.FOcrIndex, 1);
              // Text that does not decode as Base64 is kept as written.
              EXPECT_EQ(t.FText, u"not base64!");
          } },
        { "sequence without start value: the default is not decoded",
          uR"(<FrameR><TSequenceData><OpPartType>optReplaceLineTextWithSequenceRandom</OpPartType>
                <Increment>-2</Increment><RestartFlags>srName, srFolder</RestartFlags>
                <Prefix>LQ==</Prefix><SequenceFormat>seqLetters</SequenceFormat>
              </TSequenceData></FrameR>)",
          [](const TSerData* d) {
              const auto& s = As<TSequenceData>(d);
              // No StartValue element was read, so the default stays as it is.
              EXPECT_EQ(s.FStartValue, u"001");
              EXPECT_EQ(s.FIncrement, -2);
              // The flags are written without brackets and in another order, yet read into the
              // same set.
              EXPECT_EQ(s.FRestartFlags,
                        (TSequenceRestartFlags{ TSequenceRestart::srFolder, TSequenceRestart::srName }));
              EXPECT_EQ(s.FPrefix, u"-");
              EXPECT_EQ(s.FSequenceFormat, TSequenceFormat::seqLetters);
              EXPECT_EQ(s.GetSpecialDataType(), TSpecialDataType::sdtSequence);
          } },
        { "variable index beyond the variables", uR"(<FrameR><TVariableData><OpPartType>optSaveToVariable</OpPartType>
                <Value>25</Value><Name>WuRobGVy</Name></TVariableData></FrameR>)",
          [](const TSerData* d) {
              const auto& v = As<TVariableData>(d);
              // 25 is outside 0 to 19, so the index is refused and stays at its default 0.
              EXPECT_EQ(v.FValue, 0);
              EXPECT_EQ(v.FName, u"Z\u00e4hler");
          } },
        { "negative variable index of a variable filter, text stored as UTF-8",
          uR"(<Frame><TTextFilterData><OpPartType>optVariableFilter</OpPartType>
                <CompareObjectType>cotVariable</CompareObjectType><VarIndex>-3</VarIndex>
                <Text>77u/xZE=</Text><CompareType>cmpIsEmpty</CompareType></TTextFilterData></Frame>)",
          [](const TSerData* d) {
              const auto& f = As<TTextFilterData>(d);
              EXPECT_EQ(f.FCompareObjectType, TTextFilterData::TCompareObjectType::cotVariable);
              // -3 is refused in the same way as 25, leaving 0.
              EXPECT_EQ(f.FVarIndex, 0);
              EXPECT_EQ(f.FText, u"\u0151");
              EXPECT_EQ(f.FCompareType, TCompareType::cmpIsEmpty);
          } },
        { "variable index at the upper end", uR"(<Frame><TVariableData><OpPartType>optVariableLimiter</OpPartType>
                <Value>19</Value></TVariableData></Frame>)",
          [](const TSerData* d) { EXPECT_EQ(As<TVariableData>(d).FValue, 19); } },
        { "indent with a nested part info, its whitespace missing",
          uR"(<FrameR><TIndentData><OpPartType>optIndentLinesLikeLineWithText</OpPartType>
                <PartInfo>(TIndentPartInfo)<Amount>amtMinus</Amount><Value>3</Value></PartInfo>
                <TextValue>eA==</TextValue><Operation>lioIndentLikeLineWithTxt</Operation>
              </TIndentData></FrameR>)",
          [](const TSerData* d) {
              const auto& i = As<TIndentData>(d);
              EXPECT_EQ(i.FPartInfo.FAmount, TAmountType::amtMinus);
              EXPECT_EQ(i.FPartInfo.FValue, 3);
              // The nested PartInfo has no whitespace element, so it keeps wstTab. The missing
              // IntValue keeps 1.
              EXPECT_EQ(i.FPartInfo.FWhitespace, TWhiteSpace::wstTab);
              EXPECT_EQ(i.FTextValue, u"x");
              EXPECT_EQ(i.FIntValue, 1);
              EXPECT_EQ(i.FOperation, TLineIndentOperation::lioIndentLikeLineWithTxt);
          } },
        { "area limiter: nested texts are plain, the end info missing",
          uR"(<Frame><TAreaFilterData><OpPartType>optAreaLimiter</OpPartType>
                <StartInfo>(TWorkAreaRestrictionInfo)<Restriction>warLineContains</Restriction>
                  <Value>BEGIN</Value><AdjustmentInfo>(TWorkAreaAdjustmentInfo)<Value>2</Value></AdjustmentInfo>
                </StartInfo>
                <Repetition>warAll</Repetition></TAreaFilterData></Frame>)",
          [](const TSerData* d) {
              const auto& a = As<TAreaFilterData>(d);
              EXPECT_EQ(a.FStartInfo.FRestriction, TWorkAreaRestriction::warLineContains);
              EXPECT_EQ(a.FStartInfo.FValue, u"BEGIN");
              EXPECT_EQ(a.FStartInfo.FAdjustmentInfo.FValue, 2);
              // The adjustment gives no direction, so vdUp stays. The missing EndInfo must equal a
              // default EndInfo in every stored property.
              EXPECT_EQ(a.FStartInfo.FAdjustmentInfo.FVertDirection, TVertDirection::vdUp);
              EXPECT_EQ(StoredPropertyDifferences(a.FEndInfo, TAreaFilterData().FEndInfo), QStringList());
              EXPECT_EQ(a.FRepetition, TWorkAreaRepetition::warAll);
          } },
        { "multi-replace list", uR"(<Frame><TStringListData><OpPartType>optLineTextMultiReplace</OpPartType>
                <List>(TStringList)<DefinedProperties>CQAAAFkAUQA9AD0AOgBZAGcAPQA9AA==</DefinedProperties></List>
                <ReplaceFlags>[rfReplaceAll]</ReplaceFlags></TStringListData></Frame>)",
          [](const TSerData* d) {
              const auto& l = As<TStringListData>(d);
              // The list arrives in its nested TStringList form, and the check expects one entry
              // in the stored pair form.
              ASSERT_EQ(l.FList, QStringList{ u"YQ==:Yg=="_s });
              const auto pair = TStringListData::StrToPair(l.FList[0]);
              ASSERT_TRUE(pair.has_value());
              EXPECT_EQ(pair->first, u"a");
              EXPECT_EQ(pair->second, u"b");
              EXPECT_EQ(l.FReplaceFlags, TReplaceFlags{ TReplaceFlag::rfReplaceAll });
          } },
        { "CSV replace", uR"(<Frame><TCsvData><OpPartType>optCsv</OpPartType><FileName>L3RtcC9hLmNzdg==</FileName>
                <DelimType>cdtOther</DelimType><OtherDelim>fA==</OtherDelim>
                <ValuePairs>(TStringList)<DefinedProperties>
                  FAAAADwAVgAxAD4AMQA8AC8AVgAxAD4APABWADIAPgAzADwALwBWADIAPgA=
                </DefinedProperties></ValuePairs>
                <IgnoreFirstRow>True</IgnoreFirstRow></TCsvData></Frame>)",
          [](const TSerData* d) {
              const auto& c = As<TCsvData>(d);
              EXPECT_EQ(c.FFileName, u"/tmp/a.csv");
              EXPECT_EQ(c.FDelimType, TCsvDelimType::cdtOther);
              EXPECT_EQ(c.FOtherDelim, u"|");
              ASSERT_EQ(c.FValuePairs.size(), 1);
              const auto values = TCsvData::StrToValues(c.FValuePairs[0]);
              ASSERT_TRUE(values.has_value());
              EXPECT_EQ(*values, std::make_pair(1, 3));
              EXPECT_TRUE(c.FIgnoreFirstRow);
              // ReplaceFlags is absent, so the CSV default set stays.
              EXPECT_EQ(c.FReplaceFlags, TCsvData().FReplaceFlags);
          } },
        { "line filter: the values read are marked encoded",
          uR"(<Frame><TLineFilterData><OpPartType>optLineFilter</OpPartType>
                <OcrType>octIndexFromStart</OcrType><OcrIndex>2</OcrIndex>
                <Values>PFRGaWx0ZXJJdGVtTGlzdD48SXRlbXM+PEl0ZW0wPjxDb21wYXJlVHlwZT5jbXBTdGFydHNTdHI8
L0NvbXBhcmVUeXBlPjxWYWx1ZT5lQT09PC9WYWx1ZT48L0l0ZW0wPjwvSXRlbXM+PC9URmlsdGVy
SXRlbUxpc3Q+</Values></TLineFilterData></Frame>)",
          [](const TSerData* d) {
              // Copied into a local through Assign, because d is const and EnsureDecoded changes
              // the object it runs on.
              TLineFilterData f;
              f.Assign(As<TLineFilterData>(d));
              EXPECT_EQ(f.FOcrType, TOccurrenceType::octIndexFromStart);
              EXPECT_EQ(f.FOcrIndex, 2);
              // Loading only stores the encoded text. The item list is built by EnsureDecoded.
              EXPECT_TRUE(f.FValuesEncoded);
              ASSERT_TRUE(f.EnsureDecoded());
              ASSERT_EQ(f.FList.Count(), 1);
              EXPECT_EQ(f.FList[0].CompareType(), TCompareType::cmpStartsStr);
              EXPECT_EQ(f.FList[0].Value(), u"x");
              EXPECT_TRUE(f.FList.IsValidLine(u"X yz")); // default flags: ignore case, whole words
              // The item's value must start the line, so "yx" is rejected.
              EXPECT_FALSE(f.FList.IsValidLine(u"yx"));
          } },
        { "encoding", uR"(<Frame><TEncodingData><OpPartType>optChangeEncoding</OpPartType>
                <CodePage>65001</CodePage><WriteBOM>True</WriteBOM></TEncodingData></Frame>)",
          [](const TSerData* d) {
              EXPECT_EQ(As<TEncodingData>(d).FCodePage, 65001u);
              EXPECT_TRUE(As<TEncodingData>(d).FWriteBOM);
          } },
        { "the class element's own name is not checked",
          uR"(<FrameL><Whatever><OpPartType>optRemoveLinesRepetitions</OpPartType>
                <Text>eA==</Text><Count>4</Count></Whatever></FrameL>)",
          [](const TSerData* d) {
              // The class element is named "Whatever", yet the object loads, because only
              // OpPartType picks the class.
              EXPECT_EQ(As<TTextAndCountData>(d).FText, u"x");
              EXPECT_EQ(As<TTextAndCountData>(d).FCount, 4);
          } },
        { "no part type of that name",
          uR"(<FrameL><TTextOcsData><OpPartType>optNoSuchPart</OpPartType><Text>YWJj</Text></TTextOcsData></FrameL>)",
          [](const TSerData* d) { EXPECT_EQ(d, nullptr); } },
        { "no part type at all", uR"(<FrameL><TTextOcsData><Text>YWJj</Text></TTextOcsData></FrameL>)",
          [](const TSerData* d) { EXPECT_EQ(d, nullptr); } },
        { "the reserved part type makes no object",
          uR"(<FrameL><TLinebreakAdjustmentData><OpPartType>optTextAdjustLbPosBeforeAfter</OpPartType>
              </TLinebreakAdjustmentData></FrameL>)",
          [](const TSerData* d) { EXPECT_EQ(d, nullptr); } },
        { "an empty part element", uR"(<FrameL>  </FrameL>)", [](const TSerData* d) { EXPECT_EQ(d, nullptr); } },
    };
    // The last four entries cover an unknown part-type name, a missing OpPartType, the reserved
    // part type and a part element with only whitespace. Each must load as null.
    return fixtures;
}

TEST(SerUtils, HandWrittenFixtures)
{
    for (const TFixture& fixture : Fixtures()) {
        SCOPED_TRACE(fixture.Name);
        pugi::xml_document doc;
        // A fixture that fails to parse ends the whole test through ASSERT, not just that case.
        ASSERT_TRUE(ParseXmlText(QStringView(fixture.Xml), doc));
        const std::unique_ptr<TSerData> data = LoadSerDataFromPart(doc.document_element());
        // Check runs even when loading gave null, so the null cases are checked as well.
        fixture.Check(data.get());
    }
}

} // namespace
} // namespace pyrax
