/*
 * Holds the stored-property table of every settings data class, the text forms of multi-replace
 * rows and CSV value pairs, the XML form of the line filter's items, and the functions that create
 * and copy settings data by part type. Each PropertyTable builds its table once, on its first
 * call, and every derived table takes TSerData's table as its parent, so each class also carries
 * OpPartType and SpecialDataType. Assigning and copying go through these tables. TLineFilterData
 * keeps its items twice, as FList and as the XML text FValues. FValuesEncoded records that FValues
 * is the newer of the two, and EnsureDecoded must run before FList is read after loading or
 * encoding. CreateSerData gets the class of a part type from the part catalogue's maker, and
 * CopySerData refuses a copy whose class differs from that of its source.
 */
#include "engine/operations/sertypes.h"

#include "engine/operations/partcatalogue.h"
#include "engine/operations/variables.h"
#include "runtime/encodings/ansi.h"
#include "runtime/storage/base64.h"
#include "runtime/storage/xml.h"
#include "runtime/system/system.h"

#include <typeinfo>

namespace pyrax {

namespace {

// A variable index property: a number outside 0..19 is refused (the value
// stays), so it can never reach an operation as an index.
template <class C>
TPropertyInfo VariableIndexProperty(const char* name, std::int32_t C::*field)
{
    // The getter reads the member through the captured member pointer. The setter writes the value
    // only when IsVariableIndex accepts it, so a stored out-of-range index is dropped without an
    // error and the object keeps its previous value, usually the class default.
    return Property<C>(
        name, [field](const C& o) { return o.*field; },
        [field](C& o, std::int32_t value) {
            if (IsVariableIndex(value))
                o.*field = value;
        });
}

// Separates the two Base64 halves of a multi-replace row; the standard Base64 alphabet has no
// colon, which StrToPair relies on.
constexpr char16_t kPairSeparator = u':';

} // namespace

// Delegates to TVariables, so the property setters and the variable store apply one and the same
// range rule.
bool IsVariableIndex(std::int32_t index)
{
    return TVariables::IsValidIndex(index);
}

// --- TSerData ----------------------------------------------------------------

TSpecialDataType TSerData::GetSpecialDataType() const
{
    // Not stored but derived from the part type on each call. The name is qualified because,
    // inside a member function, an unqualified GetSpecialDataType would find this member rather
    // than the free function.
    return pyrax::GetSpecialDataType(FOpPartType).DataType;
}

void TSerData::Assign(const TSerData& source)
{
    // Copies every property in the class's table; the bool that AssignStoredProperties returns is
    // not used here, unlike in TLineFilterData::Assign.
    AssignStoredProperties(*this, source);
}

const TPropertyTable& TSerData::PropertyTable()
{
    using C = TSerData;
    // A function-local static, so the table is built on the first call, with thread-safe
    // initialisation in C++11 and later. SpecialDataType is read-only: it is reported from the
    // part type and can never be set from stored text.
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
    // The strings are the names under which properties are written and looked up
    // (GetPropertiesToSerialize, SetPropertyText), so renaming one changes what a stored object is
    // read by.
    static const TPropertyTable table(u"TTextOcsData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TTextTypeData", TSerData::PropertyTable(),
                                      {
                                          Property("CharType", &C::FCharType),
                                          Property("OcrType", &C::FOcrType),
                                          Property("OcrIndex", &C::FOcrIndex),
                                      });
    return table;
}

const TPropertyTable& TTextPartWordData::PropertyTable()
{
    using C = TTextPartWordData;
    // The unsuffixed properties describe the first term and those ending in 2 describe the second;
    // TPartReader::ReadPartText copies them into FData and FData2. RepetitionCount only counts
    // with warXTimes, where ReadRepetition turns it into count + 1 repetitions, e.g. 2 gives 3.
    static const TPropertyTable table(u"TTextPartWordData", TSerData::PropertyTable(),
                                      {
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
    // The same layout as TTextPartWordData, with a character class in place of each term;
    // TPartReader::ReadPartType reads it.
    static const TPropertyTable table(u"TTextPartTypeData", TSerData::PropertyTable(),
                                      {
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
    // VarIndex goes through VariableIndexProperty, so an out-of-range index in stored data leaves
    // the field at its previous value.
    static const TPropertyTable table(u"TTextFilterData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TLinebreakAdjustmentData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TSimplePosData", TSerData::PropertyTable(),
                                      {
                                          Property("Pos", &C::FPos),
                                          Property("PosType", &C::FPosType),
                                      });
    return table;
}

const TPropertyTable& TShiftData::PropertyTable()
{
    using C = TShiftData;
    static const TPropertyTable table(u"TShiftData", TSerData::PropertyTable(),
                                      {
                                          Property("Value", &C::FValue),
                                          Property("MoveToType", &C::FMoveToType),
                                      });
    return table;
}

const TPropertyTable& TSequenceData::PropertyTable()
{
    using C = TSequenceData;
    static const TPropertyTable table(u"TSequenceData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TRelCharPosData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TTrimData", TSerData::PropertyTable(),
                                      {
                                          Property("TrimType", &C::FTrimType),
                                          Property("TrimOptions", &C::FTrimOptions),
                                      });
    return table;
}

// --- Multi-replace and CSV ---------------------------------------------------

QString TStringListData::PairToStr(QStringView oldTerm, QStringView newTerm)
{
    // Both terms are Base64-encoded and joined by one colon. The row therefore holds exactly one
    // colon whatever the terms contain, colons included, and an empty term becomes an empty half.
    return EncodeBase64(oldTerm) + QChar(kPairSeparator) + EncodeBase64(newTerm);
}

std::optional<std::pair<QString, QString>> TStringListData::StrToPair(QStringView line)
{
    // Base64 never holds the separator, so the first and the last one are the same.
    const qsizetype colon = line.indexOf(QChar(kPairSeparator));
    // A row without any colon is not a pair; the caller gets nothing rather than two empty terms.
    if (colon < 0)
        return std::nullopt;
    // The text before the colon is the old term and the rest is the new one.
    return std::pair{ DecodeBase64(line.left(colon)), DecodeBase64(line.mid(colon + 1)) };
}

const TPropertyTable& TStringListData::PropertyTable()
{
    using C = TStringListData;
    static const TPropertyTable table(u"TStringListData", TSerData::PropertyTable(),
                                      {
                                          Property("List", &C::FList),
                                          Property("ReplaceFlags", &C::FReplaceFlags),
                                      });
    return table;
}

QString TCsvData::ValuesToStr(std::int32_t value1, std::int32_t value2)
{
    // Wraps each number in its own tags, e.g. (3, -2) gives "<V1>3</V1><V2>-2</V2>", which
    // StrToValues reads back.
    return QStringLiteral("<V1>") + QString::number(value1) + QStringLiteral("</V1><V2>") + QString::number(value2)
           + QStringLiteral("</V2>");
}

namespace {

// The integer between `open` and `close` in `line`, or nothing.
std::optional<std::int32_t> TaggedInteger(QStringView line, QStringView open, QStringView close)
{
    // Finds the first opening tag anywhere in the line.
    const qsizetype start = line.indexOf(open);
    if (start < 0)
        return std::nullopt;
    const qsizetype valueStart = start + open.size();
    // The closing tag is searched only after the opening one, so a closing tag standing earlier in
    // the line is not taken. E.g. "<V1>12</V1>": start 0, valueStart 4, stop 6, and the text read
    // is "12".
    const qsizetype stop = line.indexOf(close, valueStart);
    if (stop < 0)
        return std::nullopt;
    // Whether an empty or non-numeric text between the tags counts as a number is left to
    // StoredValueFromText.
    return StoredValueFromText<std::int32_t>(line.mid(valueStart, stop - valueStart));
}

} // namespace

std::optional<std::pair<std::int32_t, std::int32_t>> TCsvData::StrToValues(QStringView line)
{
    // Each search starts at the beginning of the line, so the order of the two tagged values does
    // not matter.
    const auto value1 = TaggedInteger(line, u"<V1>", u"</V1>");
    const auto value2 = TaggedInteger(line, u"<V2>", u"</V2>");
    // Both values are needed: a line that yields only one of them is rejected as a whole.
    if (!value1 || !value2)
        return std::nullopt;
    return std::pair{ *value1, *value2 };
}

const TPropertyTable& TCsvData::PropertyTable()
{
    using C = TCsvData;
    static const TPropertyTable table(u"TCsvData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TNotationData", TSerData::PropertyTable(),
                                      {
                                          Property("CaseType", &C::FCaseType),
                                          Property("Operation", &C::FOperation),
                                      });
    return table;
}

const TPropertyTable& TIndentData::PropertyTable()
{
    using C = TIndentData;
    static const TPropertyTable table(u"TIndentData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TIntData", TSerData::PropertyTable(),
                                      {
                                          Property("Value", &C::FValue),
                                      });
    return table;
}

const TPropertyTable& TVariableData::PropertyTable()
{
    using C = TVariableData;
    static const TPropertyTable table(u"TVariableData", TSerData::PropertyTable(),
                                      {
                                          VariableIndexProperty("Value", &C::FValue),
                                          Property("Name", &C::FName),
                                      });
    return table;
}

const TPropertyTable& TBlankLineData::PropertyTable()
{
    using C = TBlankLineData;
    static const TPropertyTable table(u"TBlankLineData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TLineBreakData", TSerData::PropertyTable(),
                                      {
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
    // The static_cast below relies on source being a TLineFilterData, so the copy goes on only
    // when AssignStoredProperties reports success.
    if (!AssignStoredProperties(*this, source))
        return;
    const auto& filter = static_cast<const TLineFilterData&>(source);
    // The item list is not a table property, so it is copied here, together with the flag, so that
    // the copy knows whether FValues or FList is the current form.
    FList.Assign(filter.FList);
    FValuesEncoded = filter.FValuesEncoded;
}

void TLineFilterData::Loaded()
{
    // Runs after the properties are read. A non-empty stored Values text is the current form, and
    // FList must be rebuilt from it by EnsureDecoded before use.
    if (!FValues.isEmpty())
        FValuesEncoded = true;
}

void TLineFilterData::EncodeValues()
{
    // Builds TFilterItemList > Items > Item0, Item1, ..., one element per list entry, named by its
    // index. DecodeValues looks the elements up by these names.
    pugi::xml_document doc;
    pugi::xml_node items = doc.append_child(kLineFilterRoot).append_child(kLineFilterItems);
    for (int i = 0; i < FList.Count(); ++i) {
        // Encode a copy: the list keeps its plain values and stays usable.
        TFilterItem item(FList[i]);
        WriteEncodedToXml(items.append_child(ToXmlUtf8(kItemPrefix + QString::number(i)).constData()), item);
    }
    // The document becomes the stored Values text.
    FValues = XmlToText(doc, true);
    // FList still holds the same items. The flag makes the next EnsureDecoded rebuild the list
    // from FValues, so both forms end up in step.
    FValuesEncoded = true;
}

bool TLineFilterData::DecodeValues()
{
    // Clearing comes first, so an empty or unparsable text leaves an empty list rather than the
    // old items.
    FList.Clear();
    if (FValues.isEmpty())
        return true;
    pugi::xml_document doc;
    // On a parse failure, the flag keeps its value and false is returned, so a later EnsureDecoded
    // tries again.
    if (!ParseXmlText(FValues, doc))
        return false;
    const pugi::xml_node items = doc.document_element().child(kLineFilterItems);
    // Items are read by the names Item0 to Item(count-1), where count is the number of all child
    // elements of Items; a name that is not found is skipped.
    const int count = CountChildElements(items);
    for (int i = 0; i < count; ++i) {
        const pugi::xml_node element = ChildElement(items, kItemPrefix + QString::number(i));
        if (!element)
            continue;
        auto item = std::make_unique<TFilterItem>();
        // The reading counterpart of WriteEncodedToXml in EncodeValues.
        ReadDecodedFromXml(element, *item);
        FList.Add(std::move(item));
    }
    // Cleared only after the whole text was read, so FList is now the current form.
    FValuesEncoded = false;
    return true;
}

bool TLineFilterData::EnsureDecoded()
{
    // Decodes only while FValues is the newer form; otherwise FList is already current and true is
    // returned without work.
    return FValuesEncoded ? DecodeValues() : true;
}

const TPropertyTable& TLineFilterData::PropertyTable()
{
    using C = TLineFilterData;
    static const TPropertyTable table(u"TLineFilterData", TSerData::PropertyTable(),
                                      {
                                          Property("OcrType", &C::FOcrType),
                                          Property("OcrIndex", &C::FOcrIndex),
                                          Property("Values", &C::FValues),
                                      });
    return table;
}

// --- Area, repeater and the rest ---------------------------------------------------

TAreaFilterData::TAreaFilterData() : FStartInfo(TEditingType::editTextOfLines), FEndInfo(TEditingType::editTextOfLines)
{
    // By default the area starts at the line whose number is 1 counted from the start.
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
    static const TPropertyTable table(u"TAreaFilterData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TRepetitionData", TSerData::PropertyTable(),
                                      {
                                          Property("AllowedNumberOfNoChanges", &C::FAllowedNumberOfNoChanges),
                                          Property("RepetitionType", &C::FRepetitionType),
                                          Property("RepetitionCount", &C::FRepetitionCount),
                                      });
    return table;
}

const TPropertyTable& TTextAndCountData::PropertyTable()
{
    using C = TTextAndCountData;
    static const TPropertyTable table(u"TTextAndCountData", TSerData::PropertyTable(),
                                      {
                                          Property("Text", &C::FText),
                                          Property("Count", &C::FCount),
                                      });
    return table;
}

// The default code page is the system ANSI code page at construction time, so a new object's
// default differs between machines.
TEncodingData::TEncodingData() : FCodePage(SystemAnsiCodePage())
{
}

const TPropertyTable& TEncodingData::PropertyTable()
{
    using C = TEncodingData;
    static const TPropertyTable table(u"TEncodingData", TSerData::PropertyTable(),
                                      {
                                          Property("CodePage", &C::FCodePage),
                                          Property("WriteBOM", &C::FWriteBOM),
                                      });
    return table;
}

const TPropertyTable& TLinesAsColumnData::PropertyTable()
{
    using C = TLinesAsColumnData;
    static const TPropertyTable table(u"TLinesAsColumnData", TSerData::PropertyTable(),
                                      {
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
    static const TPropertyTable table(u"TFileInfoData", TSerData::PropertyTable(),
                                      {
                                          Property("FileProperty", &C::FFileProperty),
                                          Property("FullPath", &C::FFullPath),
                                      });
    return table;
}

const TPropertyTable& TFileContentData::PropertyTable()
{
    using C = TFileContentData;
    static const TPropertyTable table(u"TFileContentData", TSerData::PropertyTable(),
                                      {
                                          Property("FilePath", &C::FFilePath),
                                          Property("ExecuteScript", &C::FExecuteScript),
                                          Property("ScriptPath", &C::FScriptPath),
                                      });
    return table;
}

// The default format is the system's date-time format, read when the object is constructed.
TDateTimeFormatData::TDateTimeFormatData() : FText(GetSystemDateTimeFormat())
{
}

const TPropertyTable& TDateTimeFormatData::PropertyTable()
{
    using C = TDateTimeFormatData;
    static const TPropertyTable table(u"TDateTimeFormatData", TSerData::PropertyTable(),
                                      {
                                          Property("Text", &C::FText),
                                      });
    return table;
}

// --- Factory ---------------------------------------------------------------------

std::unique_ptr<TSerData> CreateSerData(TOperationPartType part)
{
    // Values that are not members are refused before the catalogue lookup.
    if (!IsValidOpPartType(part))
        return nullptr;
    // The maker is null for part types without settings data, for which nullptr is returned rather
    // than an object.
    const TSerDataMaker create = GetPartTypeInfo(part).CreateData;
    return create ? create() : nullptr;
}

void AssignSerData(const TSerData& source, TSerData& dest)
{
    dest.Assign(source);
}

std::unique_ptr<TSerData> CopySerData(const TSerData& source)
{
    // The copy's class is chosen by the source's part type. E.g. a TTextOcsData whose FOpPartType
    // names a position part type would get a TSimplePosData, which is refused rather than assigned
    // across classes.
    std::unique_ptr<TSerData> copy = CreateSerData(source.FOpPartType);
    if (!copy || typeid(*copy) != typeid(source))
        return nullptr;
    // Goes through the virtual Assign, so TLineFilterData also copies its item list and its flag.
    AssignSerData(source, *copy);
    return copy;
}

std::unique_ptr<TSerData> CopyPart(TOperationType op, TPartSide side, const TSerData* part)
{
    // A null part, or a part type that IsPartTypeOf does not allow on that side of the operation,
    // gives nullptr, as does a failed CopySerData.
    if (!part || !IsPartTypeOf(op, side, part->FOpPartType))
        return nullptr;
    return CopySerData(*part);
}

} // namespace pyrax
