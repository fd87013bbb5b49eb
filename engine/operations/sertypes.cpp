#include "engine/operations/sertypes.h"

#include "engine/operations/variables.h"
#include "runtime/encodings/ansi.h"
#include "runtime/storage/base64.h"
#include "runtime/storage/xml.h"
#include "runtime/system/system.h"

#include <array>
#include <initializer_list>
#include <typeinfo>

namespace pyrax {

namespace {

// A variable index property: a number outside 0..19 is refused (the value
// stays), so it can never reach an operation as an index.
template <class C>
TPropertyInfo VariableIndexProperty(const char* name, std::int32_t C::*field)
{
    return Property<C>(
        name, [field](const C& o) { return o.*field; },
        [field](C& o, std::int32_t value) {
            if (IsVariableIndex(value))
                o.*field = value;
        });
}

constexpr char16_t kPairSeparator = u':';

} // namespace

bool IsVariableIndex(std::int32_t index)
{
    return TVariables::IsValidIndex(index);
}

// --- TSerData ----------------------------------------------------------------

TSpecialDataType TSerData::GetSpecialDataType() const
{
    return pyrax::GetSpecialDataType(FOpPartType).DataType;
}

void TSerData::Assign(const TSerData& source)
{
    AssignStoredProperties(*this, source);
}

const TPropertyTable& TSerData::PropertyTable()
{
    using C = TSerData;
    static const TPropertyTable table(u"TSerData", {
        Property("OpPartType", &C::FOpPartType),
        ReadOnlyProperty<C>("SpecialDataType", &C::GetSpecialDataType),
    });
    return table;
}

// --- Term, class and part settings ---------------------------------------------

const TPropertyTable& TTextOcsData::PropertyTable()
{
    using C = TTextOcsData;
    static const TPropertyTable table(u"TTextOcsData", TSerData::PropertyTable(), {
        Property("Text", &C::FText),
        Property("IgnoreCase", &C::FIgnoreCase),
        Property("WholeWords", &C::FWholeWords),
        Property("Regex", &C::FRegex),
        Property("OcrType", &C::FOcrType),
        Property("OcrIndex", &C::FOcrIndex),
    });
    return table;
}

const TPropertyTable& TTextTypeData::PropertyTable()
{
    using C = TTextTypeData;
    static const TPropertyTable table(u"TTextTypeData", TSerData::PropertyTable(), {
        Property("CharType", &C::FCharType),
        Property("OcrType", &C::FOcrType),
        Property("OcrIndex", &C::FOcrIndex),
    });
    return table;
}

const TPropertyTable& TTextPartWordData::PropertyTable()
{
    using C = TTextPartWordData;
    static const TPropertyTable table(u"TTextPartWordData", TSerData::PropertyTable(), {
        Property("SearchWord", &C::FSearchWord),
        Property("IgnoreCase", &C::FIgnoreCase),
        Property("WholeWords", &C::FWholeWords),
        Property("Regex", &C::FRegex),
        Property("OcrType", &C::FOcrType),
        Property("OcrIndex", &C::FOcrIndex),
        Property("SearchWord2", &C::FSearchWord2),
        Property("IgnoreCase2", &C::FIgnoreCase2),
        Property("WholeWords2", &C::FWholeWords2),
        Property("Regex2", &C::FRegex2),
        Property("OcrType2", &C::FOcrType2),
        Property("OcrIndex2", &C::FOcrIndex2),
        Property("RelativePos", &C::FRelativePos),
        Property("Repetition", &C::FRepetition),
        Property("RepetitionCount", &C::FRepetitionCount),
    });
    return table;
}

const TPropertyTable& TTextPartTypeData::PropertyTable()
{
    using C = TTextPartTypeData;
    static const TPropertyTable table(u"TTextPartTypeData", TSerData::PropertyTable(), {
        Property("CharType", &C::FCharType),
        Property("OcrType", &C::FOcrType),
        Property("OcrIndex", &C::FOcrIndex),
        Property("CharType2", &C::FCharType2),
        Property("OcrType2", &C::FOcrType2),
        Property("OcrIndex2", &C::FOcrIndex2),
        Property("RelativePos", &C::FRelativePos),
        Property("Repetition", &C::FRepetition),
        Property("RepetitionCount", &C::FRepetitionCount),
    });
    return table;
}

const TPropertyTable& TTextFilterData::PropertyTable()
{
    using C = TTextFilterData;
    static const TPropertyTable table(u"TTextFilterData", TSerData::PropertyTable(), {
        Property("CompareObjectType", &C::FCompareObjectType),
        VariableIndexProperty("VarIndex", &C::FVarIndex),
        Property("Text", &C::FText),
        Property("IgnoreCase", &C::FIgnoreCase),
        Property("WholeWords", &C::FWholeWords),
        Property("CompareType", &C::FCompareType),
    });
    return table;
}

const TPropertyTable& TLinebreakAdjustmentData::PropertyTable()
{
    using C = TLinebreakAdjustmentData;
    static const TPropertyTable table(u"TLinebreakAdjustmentData", TSerData::PropertyTable(), {
        Property("Operation", &C::FOperation),
        Property("MaxChars", &C::FMaxChars),
        Property("RetainWords", &C::FRetainWords),
        Property("RetainParagraphs", &C::FRetainParagraphs),
        Property("DelimitingText", &C::FDelimitingText),
    });
    return table;
}

const TPropertyTable& TSimplePosData::PropertyTable()
{
    using C = TSimplePosData;
    static const TPropertyTable table(u"TSimplePosData", TSerData::PropertyTable(), {
        Property("Pos", &C::FPos),
        Property("PosType", &C::FPosType),
    });
    return table;
}

const TPropertyTable& TShiftData::PropertyTable()
{
    using C = TShiftData;
    static const TPropertyTable table(u"TShiftData", TSerData::PropertyTable(), {
        Property("Value", &C::FValue),
        Property("MoveToType", &C::FMoveToType),
    });
    return table;
}

const TPropertyTable& TSequenceData::PropertyTable()
{
    using C = TSequenceData;
    static const TPropertyTable table(u"TSequenceData", TSerData::PropertyTable(), {
        Property("Increment", &C::FIncrement),
        Property("RestartFlags", &C::FRestartFlags),
        Property("StartValue", &C::FStartValue),
        Property("Prefix", &C::FPrefix),
        Property("Suffix", &C::FSuffix),
        Property("SequenceType", &C::FSequenceType),
        Property("SequenceFormat", &C::FSequenceFormat),
    });
    return table;
}

const TPropertyTable& TRelCharPosData::PropertyTable()
{
    using C = TRelCharPosData;
    static const TPropertyTable table(u"TRelCharPosData", TSerData::PropertyTable(), {
        Property("StartPos", &C::FStartPos),
        Property("StartPosType", &C::FStartPosType),
        Property("EndPos", &C::FEndPos),
        Property("EndPosType", &C::FEndPosType),
        Property("RelativePos", &C::FRelativePos),
    });
    return table;
}

const TPropertyTable& TTrimData::PropertyTable()
{
    using C = TTrimData;
    static const TPropertyTable table(u"TTrimData", TSerData::PropertyTable(), {
        Property("TrimType", &C::FTrimType),
        Property("TrimOptions", &C::FTrimOptions),
    });
    return table;
}

// --- Multi-replace and CSV ---------------------------------------------------

QString TStringListData::PairToStr(QStringView oldTerm, QStringView newTerm)
{
    return EncodeBase64(oldTerm) + QChar(kPairSeparator) + EncodeBase64(newTerm);
}

std::optional<std::pair<QString, QString>> TStringListData::StrToPair(QStringView line)
{
    // Base64 never holds the separator, so the first and the last one are the same.
    const qsizetype colon = line.indexOf(QChar(kPairSeparator));
    if (colon < 0)
        return std::nullopt;
    return std::pair{ DecodeBase64(line.left(colon)), DecodeBase64(line.mid(colon + 1)) };
}

const TPropertyTable& TStringListData::PropertyTable()
{
    using C = TStringListData;
    static const TPropertyTable table(u"TStringListData", TSerData::PropertyTable(), {
        Property("List", &C::FList),
        Property("ReplaceFlags", &C::FReplaceFlags),
    });
    return table;
}

QString TCsvData::ValuesToStr(std::int32_t value1, std::int32_t value2)
{
    return QStringLiteral("<V1>") + QString::number(value1) + QStringLiteral("</V1><V2>")
           + QString::number(value2) + QStringLiteral("</V2>");
}

namespace {

// The integer between `open` and `close` in `line`, or nothing.
std::optional<std::int32_t> TaggedInteger(QStringView line, QStringView open, QStringView close)
{
    const qsizetype start = line.indexOf(open);
    if (start < 0)
        return std::nullopt;
    const qsizetype valueStart = start + open.size();
    const qsizetype stop = line.indexOf(close, valueStart);
    if (stop < 0)
        return std::nullopt;
    return StoredValueFromText<std::int32_t>(line.mid(valueStart, stop - valueStart));
}

} // namespace

std::optional<std::pair<std::int32_t, std::int32_t>> TCsvData::StrToValues(QStringView line)
{
    const auto value1 = TaggedInteger(line, u"<V1>", u"</V1>");
    const auto value2 = TaggedInteger(line, u"<V2>", u"</V2>");
    if (!value1 || !value2)
        return std::nullopt;
    return std::pair{ *value1, *value2 };
}

const TPropertyTable& TCsvData::PropertyTable()
{
    using C = TCsvData;
    static const TPropertyTable table(u"TCsvData", TSerData::PropertyTable(), {
        Property("FileName", &C::FFileName),
        Property("DelimType", &C::FDelimType),
        Property("OtherDelim", &C::FOtherDelim),
        Property("ValuePairs", &C::FValuePairs),
        Property("ReplaceFlags", &C::FReplaceFlags),
        Property("IgnoreFirstRow", &C::FIgnoreFirstRow),
    });
    return table;
}

// --- Case, indent, numbers, variables -------------------------------------------

const TPropertyTable& TNotationData::PropertyTable()
{
    using C = TNotationData;
    static const TPropertyTable table(u"TNotationData", TSerData::PropertyTable(), {
        Property("CaseType", &C::FCaseType),
        Property("Operation", &C::FOperation),
    });
    return table;
}

const TPropertyTable& TIndentData::PropertyTable()
{
    using C = TIndentData;
    static const TPropertyTable table(u"TIndentData", TSerData::PropertyTable(), {
        Property("PartInfo", &C::FPartInfo),
        Property("TextValue", &C::FTextValue),
        Property("IntValue", &C::FIntValue),
        Property("RelPos", &C::FRelPos),
        Property("Operation", &C::FOperation),
    });
    return table;
}

const TPropertyTable& TIntData::PropertyTable()
{
    using C = TIntData;
    static const TPropertyTable table(u"TIntData", TSerData::PropertyTable(), {
        Property("Value", &C::FValue),
    });
    return table;
}

const TPropertyTable& TVariableData::PropertyTable()
{
    using C = TVariableData;
    static const TPropertyTable table(u"TVariableData", TSerData::PropertyTable(), {
        VariableIndexProperty("Value", &C::FValue),
        Property("Name", &C::FName),
    });
    return table;
}

const TPropertyTable& TBlankLineData::PropertyTable()
{
    using C = TBlankLineData;
    static const TPropertyTable table(u"TBlankLineData", TSerData::PropertyTable(), {
        Property("Value", &C::FValue),
        Property("TrimType", &C::FTrimType),
        Property("OcrType", &C::FOcrType),
        Property("OcrIndex", &C::FOcrIndex),
        Property("Operation", &C::FOperation),
    });
    return table;
}

const TPropertyTable& TLineBreakData::PropertyTable()
{
    using C = TLineBreakData;
    static const TPropertyTable table(u"TLineBreakData", TSerData::PropertyTable(), {
        Property("DeleteOperation", &C::FDeleteOperation),
        Property("LineBreak", &C::FLineBreak),
        Property("Count", &C::FCount),
    });
    return table;
}

// --- Line filter ---------------------------------------------------------------

namespace {

constexpr const char* kLineFilterRoot = "TFilterItemList";
constexpr const char* kLineFilterItems = "Items";
const QString kItemPrefix = QStringLiteral("Item");

} // namespace

void TLineFilterData::Assign(const TSerData& source)
{
    if (!AssignStoredProperties(*this, source))
        return;
    const auto& filter = static_cast<const TLineFilterData&>(source);
    FList.Assign(filter.FList);
    FValuesEncoded = filter.FValuesEncoded;
}

void TLineFilterData::Loaded()
{
    if (!FValues.isEmpty())
        FValuesEncoded = true;
}

void TLineFilterData::EncodeValues()
{
    pugi::xml_document doc;
    pugi::xml_node items = doc.append_child(kLineFilterRoot).append_child(kLineFilterItems);
    for (int i = 0; i < FList.Count(); ++i) {
        // Encode a copy: the list keeps its plain values and stays usable.
        TFilterItem item(FList[i]);
        WriteEncodedToXml(items.append_child(ToXmlUtf8(kItemPrefix + QString::number(i)).constData()),
                          item);
    }
    FValues = XmlToText(doc, true);
    FValuesEncoded = true;
}

bool TLineFilterData::DecodeValues()
{
    FList.Clear();
    if (FValues.isEmpty())
        return true;
    pugi::xml_document doc;
    if (!ParseXmlText(FValues, doc))
        return false;
    const pugi::xml_node items = doc.document_element().child(kLineFilterItems);
    const int count = CountChildElements(items);
    for (int i = 0; i < count; ++i) {
        const pugi::xml_node element = ChildElement(items, kItemPrefix + QString::number(i));
        if (!element)
            continue;
        auto item = std::make_unique<TFilterItem>();
        ReadDecodedFromXml(element, *item);
        FList.Add(std::move(item));
    }
    FValuesEncoded = false;
    return true;
}

bool TLineFilterData::EnsureDecoded()
{
    return FValuesEncoded ? DecodeValues() : true;
}

const TPropertyTable& TLineFilterData::PropertyTable()
{
    using C = TLineFilterData;
    static const TPropertyTable table(u"TLineFilterData", TSerData::PropertyTable(), {
        Property("OcrType", &C::FOcrType),
        Property("OcrIndex", &C::FOcrIndex),
        Property("Values", &C::FValues),
    });
    return table;
}

// --- Area, repeater and the rest ---------------------------------------------------

TAreaFilterData::TAreaFilterData()
    : FStartInfo(TEditingType::editTextOfLines)
    , FEndInfo(TEditingType::editTextOfLines)
{
    FStartInfo.FRestriction = TWorkAreaRestriction::warLineNumberEquals;
    FStartInfo.FOcrIndex = 1;
    FStartInfo.FOcrType = TOccurrenceType::octIndexFromStart;
    FStartInfo.FAdjustmentInfo.FVertDirection = TVertDirection::vdUp;
    FEndInfo.FRestriction = TWorkAreaRestriction::warLineNumberEquals;
    FEndInfo.FOcrIndex = 1;
    FEndInfo.FOcrType = TOccurrenceType::octIndexFromEnd;
    FEndInfo.FAdjustmentInfo.FVertDirection = TVertDirection::vdDown;
}

const TPropertyTable& TAreaFilterData::PropertyTable()
{
    using C = TAreaFilterData;
    static const TPropertyTable table(u"TAreaFilterData", TSerData::PropertyTable(), {
        Property("StartInfo", &C::FStartInfo),
        Property("EndInfo", &C::FEndInfo),
        Property("Repetition", &C::FRepetition),
        Property("RepetitionCount", &C::FRepetitionCount),
    });
    return table;
}

const TPropertyTable& TRepetitionData::PropertyTable()
{
    using C = TRepetitionData;
    static const TPropertyTable table(u"TRepetitionData", TSerData::PropertyTable(), {
        Property("AllowedNumberOfNoChanges", &C::FAllowedNumberOfNoChanges),
        Property("RepetitionType", &C::FRepetitionType),
        Property("RepetitionCount", &C::FRepetitionCount),
    });
    return table;
}

const TPropertyTable& TTextAndCountData::PropertyTable()
{
    using C = TTextAndCountData;
    static const TPropertyTable table(u"TTextAndCountData", TSerData::PropertyTable(), {
        Property("Text", &C::FText),
        Property("Count", &C::FCount),
    });
    return table;
}

TEncodingData::TEncodingData()
    : FCodePage(SystemAnsiCodePage())
{
}

const TPropertyTable& TEncodingData::PropertyTable()
{
    using C = TEncodingData;
    static const TPropertyTable table(u"TEncodingData", TSerData::PropertyTable(), {
        Property("CodePage", &C::FCodePage),
        Property("WriteBOM", &C::FWriteBOM),
    });
    return table;
}

const TPropertyTable& TLinesAsColumnData::PropertyTable()
{
    using C = TLinesAsColumnData;
    static const TPropertyTable table(u"TLinesAsColumnData", TSerData::PropertyTable(), {
        Property("Prefix", &C::FPrefix),
        Property("Suffix", &C::FSuffix),
        Property("Text", &C::FText),
        Property("RepeatText", &C::FRepeatText),
    });
    return table;
}

const TPropertyTable& TFileInfoData::PropertyTable()
{
    using C = TFileInfoData;
    static const TPropertyTable table(u"TFileInfoData", TSerData::PropertyTable(), {
        Property("FileProperty", &C::FFileProperty),
        Property("FullPath", &C::FFullPath),
    });
    return table;
}

const TPropertyTable& TFileContentData::PropertyTable()
{
    using C = TFileContentData;
    static const TPropertyTable table(u"TFileContentData", TSerData::PropertyTable(), {
        Property("FilePath", &C::FFilePath),
        Property("ExecuteScript", &C::FExecuteScript),
        Property("ScriptPath", &C::FScriptPath),
    });
    return table;
}

TDateTimeFormatData::TDateTimeFormatData()
    : FText(GetSystemDateTimeFormat())
{
}

const TPropertyTable& TDateTimeFormatData::PropertyTable()
{
    using C = TDateTimeFormatData;
    static const TPropertyTable table(u"TDateTimeFormatData", TSerData::PropertyTable(), {
        Property("Text", &C::FText),
    });
    return table;
}

// --- Factory ---------------------------------------------------------------------

namespace {

// The data classes that part types create.
enum class TSerClass : unsigned char {
    None, SerData, TextOcs, TextType, TextPartWord, TextPartType, RelCharPos, SimplePos,
    AreaFilter, LineFilter, LineBreak, Variable, LinesAsColumn, Sequence, Shift, Trim,
    BlankLine, TextAndCount, Notation, Indent, FileInfo, FileContent, DateTimeFormat,
    StringList, Csv, TextFilter, Repetition, Encoding,
};

struct TClassParts {
    TSerClass Class;
    std::initializer_list<int> Parts;
};

constexpr int kPartCount = EnumCount<TOperationPartType>();

// The class of every part type; part types not listed (0 and 181) make none.
constexpr std::array<TSerClass, kPartCount> BuildClassTable()
{
    const TClassParts classes[] = {
        { TSerClass::TextOcs, { 1, 8, 19, 26, 38, 51, 58, 70, 72, 77, 97, 102, 110, 115, 123, 131, 159, 165, 199 } },
        { TSerClass::TextType,
          { 2, 9, 20, 27, 52, 59, 73, 78, 98, 103, 111, 116, 124, 132, 146, 150, 160, 166, 183, 188 } },
        { TSerClass::TextPartWord, { 3, 10, 22, 28, 41, 43, 45, 47, 54, 60, 74, 79, 86, 90, 99, 104, 112, 117, 125,
                                     133, 147, 151, 161, 167, 184, 189 } },
        { TSerClass::TextPartType, { 4, 11, 23, 29, 42, 46, 55, 61, 75, 80, 87, 91, 100, 105, 113, 118, 126, 134,
                                     148, 152, 162, 168, 185, 190 } },
        { TSerClass::RelCharPos, { 5, 12, 15, 24, 30, 36, 56, 62, 68, 76, 81, 83, 101, 106, 108, 114, 119, 121, 127,
                                   135, 139, 149, 153, 155, 163, 169, 173, 186, 191, 194 } },
        { TSerClass::SerData, { 6, 7, 13, 18, 130, 137, 143, 145, 158, 164, 176, 187, 192, 197 } },
        { TSerClass::SimplePos, { 14, 35, 40, 44, 48, 67, 82, 88, 92, 93, 107, 120, 138, 154, 172, 193 } },
        { TSerClass::AreaFilter, { 16, 37, 69, 84, 109, 122, 140, 156, 174, 195, 210 } },
        { TSerClass::LineFilter, { 17, 49, 50, 95, 96, 141, 157, 175, 196, 207 } },
        { TSerClass::LineBreak, { 21, 53, 129, 214 } },
        { TSerClass::Variable, { 25, 34, 39, 57, 66, 71, 182, 198, 211 } },
        { TSerClass::LinesAsColumn, { 31, 65 } },
        { TSerClass::Sequence, { 32, 33, 63, 64 } },
        { TSerClass::Shift, { 85, 89, 94 } },
        { TSerClass::Trim, { 128, 136 } },
        { TSerClass::BlankLine, { 142 } },
        { TSerClass::TextAndCount, { 144 } },
        { TSerClass::Notation, { 170, 171 } },
        { TSerClass::Indent, { 177, 178, 179, 180 } },
        { TSerClass::FileInfo, { 200 } },
        { TSerClass::FileContent, { 201 } },
        { TSerClass::DateTimeFormat, { 202 } },
        { TSerClass::StringList, { 203, 204 } },
        { TSerClass::Csv, { 205, 206 } },
        { TSerClass::TextFilter, { 208, 209 } },
        { TSerClass::Repetition, { 212 } },
        { TSerClass::Encoding, { 213 } },
    };
    std::array<TSerClass, kPartCount> table{};
    for (const TClassParts& entry : classes) {
        for (int part : entry.Parts)
            table[static_cast<std::size_t>(part)] = entry.Class;
    }
    return table;
}

constexpr std::array<TSerClass, kPartCount> kClassOfPart = BuildClassTable();

// Every part type but optUnKnown and the reserved 181 has a class.
constexpr bool EveryPartHasAClass()
{
    for (int part = 1; part < kPartCount; ++part) {
        const bool none = kClassOfPart[static_cast<std::size_t>(part)] == TSerClass::None;
        if (none != (part == static_cast<int>(TOperationPartType::optTextAdjustLbPosBeforeAfter)))
            return false;
    }
    return kClassOfPart[0] == TSerClass::None;
}
static_assert(EveryPartHasAClass());

} // namespace

std::unique_ptr<TSerData> CreateSerData(TOperationPartType part)
{
    if (!IsValidOpPartType(part))
        return nullptr;
    switch (kClassOfPart[static_cast<std::size_t>(part)]) {
    case TSerClass::None: return nullptr;
    case TSerClass::SerData: return std::make_unique<TSerData>();
    case TSerClass::TextOcs: return std::make_unique<TTextOcsData>();
    case TSerClass::TextType: return std::make_unique<TTextTypeData>();
    case TSerClass::TextPartWord: return std::make_unique<TTextPartWordData>();
    case TSerClass::TextPartType: return std::make_unique<TTextPartTypeData>();
    case TSerClass::RelCharPos: return std::make_unique<TRelCharPosData>();
    case TSerClass::SimplePos: return std::make_unique<TSimplePosData>();
    case TSerClass::AreaFilter: return std::make_unique<TAreaFilterData>();
    case TSerClass::LineFilter: return std::make_unique<TLineFilterData>();
    case TSerClass::LineBreak: return std::make_unique<TLineBreakData>();
    case TSerClass::Variable: return std::make_unique<TVariableData>();
    case TSerClass::LinesAsColumn: return std::make_unique<TLinesAsColumnData>();
    case TSerClass::Sequence: return std::make_unique<TSequenceData>();
    case TSerClass::Shift: return std::make_unique<TShiftData>();
    case TSerClass::Trim: return std::make_unique<TTrimData>();
    case TSerClass::BlankLine: return std::make_unique<TBlankLineData>();
    case TSerClass::TextAndCount: return std::make_unique<TTextAndCountData>();
    case TSerClass::Notation: return std::make_unique<TNotationData>();
    case TSerClass::Indent: return std::make_unique<TIndentData>();
    case TSerClass::FileInfo: return std::make_unique<TFileInfoData>();
    case TSerClass::FileContent: return std::make_unique<TFileContentData>();
    case TSerClass::DateTimeFormat: return std::make_unique<TDateTimeFormatData>();
    case TSerClass::StringList: return std::make_unique<TStringListData>();
    case TSerClass::Csv: return std::make_unique<TCsvData>();
    case TSerClass::TextFilter: return std::make_unique<TTextFilterData>();
    case TSerClass::Repetition: return std::make_unique<TRepetitionData>();
    case TSerClass::Encoding: return std::make_unique<TEncodingData>();
    }
    return nullptr;
}

void AssignSerData(const TSerData& source, TSerData& dest)
{
    dest.Assign(source);
}

std::unique_ptr<TSerData> CopySerData(const TSerData& source)
{
    std::unique_ptr<TSerData> copy = CreateSerData(source.FOpPartType);
    if (!copy || typeid(*copy) != typeid(source))
        return nullptr;
    AssignSerData(source, *copy);
    return copy;
}

std::unique_ptr<TSerData> CopyPart(TOperationType op, TPartSide side, const TSerData* part)
{
    if (!part || !IsPartTypeOf(op, side, part->FOpPartType))
        return nullptr;
    return CopySerData(*part);
}

} // namespace pyrax
