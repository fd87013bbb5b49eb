#pragma once
// The settings of one part of an action: TSerData and one descendant per kind
// of settings. An action holds one object for its left part and, for most
// operations, one for its right part; settings frames fill them, the
// executable operations read private copies of them, and profiles and the
// default settings store them (serutils.h).
//
// The stored properties of each class are, by name and in declaration order,
// the XML elements of a stored part. Every class begins with TSerData's
// OpPartType (and the never-written SpecialDataType). The holder of a data
// object owns it; copies are made with CreateSerData and AssignSerData (or
// CopySerData), never by sharing.
//
// Variable indexes (TVariableData::FValue, TTextFilterData::FVarIndex) are 0 to
// 19. Setting one through its stored property (reading a file, copying) refuses
// any other number and keeps the value it had, so a damaged profile can never
// make an operation index outside the variables.

#include "engine/operations/operationtypes.h"
#include "runtime/fileprops/fileproperties.h"
#include "runtime/storage/properties.h"
#include "runtime/text/areafilter.h"
#include "runtime/text/chartypes.h"
#include "runtime/text/csv.h"
#include "runtime/text/fastreplace.h"
#include "runtime/text/filterutils.h"
#include "runtime/text/linefilter.h"
#include "runtime/text/lineoperationtypes.h"
#include "runtime/text/repeater.h"
#include "runtime/text/stringutils.h"
#include "runtime/text/textoperationtypes.h"
#include "runtime/text/types.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace pyrax {

// True for a variable index (0 to 19).
bool IsVariableIndex(std::int32_t index);

// The base of all settings data; its own objects serve the part types that
// have no settings of their own.
class TSerData : public IAmSerializable, public TStoredObject {
public:
    TSerData() = default;
    TSerData(const TSerData&) = default;
    TSerData& operator=(const TSerData&) = default;
    ~TSerData() override = default;

    // The part type whose settings the object holds; the frame that saves
    // into the object sets it.
    TOperationPartType FOpPartType = TOperationPartType::optUnKnown;

    // The stored texts that were no valid Base64 when the object was read
    // from a file (never stored; kept as read, so an action that uses them
    // cannot do what its author meant).
    QStringList FUndecodedTexts;

    // What GetSpecialDataType gives for FOpPartType (never stored).
    TSpecialDataType GetSpecialDataType() const;

    // Copies every stored property (OpPartType included) when `source` is of
    // this object's class or a class derived from it; does nothing otherwise.
    virtual void Assign(const TSerData& source);

    // Called after the stored properties were read from a file.
    virtual void Loaded() {}

    // Stored: OpPartType (SpecialDataType listed, never written).
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A search term with its occurrence.
class TTextOcsData : public TSerData {
public:
    QString FText;
    bool FIgnoreCase = true;
    bool FWholeWords = false;
    bool FRegex = false;
    TOccurrenceType FOcrType = TOccurrenceType::octIndexFromStart;
    std::int32_t FOcrIndex = 1;

    // Stored: Text, IgnoreCase, WholeWords, Regex, OcrType, OcrIndex.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A character class with its occurrence.
class TTextTypeData : public TSerData {
public:
    TCharType FCharType = TCharType::chtDigit;
    TOccurrenceType FOcrType = TOccurrenceType::octIndexFromStart;
    std::int32_t FOcrIndex = 1;

    // Stored: CharType, OcrType, OcrIndex.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A text part between two terms.
class TTextPartWordData : public TSerData {
public:
    QString FSearchWord;
    bool FIgnoreCase = true;
    bool FWholeWords = false;
    bool FRegex = false;
    TOccurrenceType FOcrType = TOccurrenceType::octIndexFromStart;
    std::int32_t FOcrIndex = 1;
    QString FSearchWord2;
    bool FIgnoreCase2 = true;
    bool FWholeWords2 = false;
    bool FRegex2 = false;
    TOccurrenceType FOcrType2 = TOccurrenceType::octIndexFromStart;
    std::int32_t FOcrIndex2 = 1;
    TRelativePosition FRelativePos = TRelativePosition::repBefore;
    TWorkAreaRepetition FRepetition = TWorkAreaRepetition::warNone;
    std::int32_t FRepetitionCount = 1;

    // Stored: SearchWord, IgnoreCase, WholeWords, Regex, OcrType, OcrIndex,
    // the same six with "2", RelativePos, Repetition, RepetitionCount.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A text part between two character classes.
class TTextPartTypeData : public TSerData {
public:
    TCharType FCharType = TCharType::chtDigit;
    TOccurrenceType FOcrType = TOccurrenceType::octIndexFromStart;
    std::int32_t FOcrIndex = 1;
    TCharType FCharType2 = TCharType::chtDigit;
    TOccurrenceType FOcrType2 = TOccurrenceType::octIndexFromStart;
    std::int32_t FOcrIndex2 = 1;
    TRelativePosition FRelativePos = TRelativePosition::repBefore;
    TWorkAreaRepetition FRepetition = TWorkAreaRepetition::warNone;
    std::int32_t FRepetitionCount = 1;

    // Stored: CharType, OcrType, OcrIndex, CharType2, OcrType2, OcrIndex2,
    // RelativePos, Repetition, RepetitionCount.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A content filter: the edited text or a variable compared with a text.
class TTextFilterData : public TSerData {
public:
#define PYRAX_COMPARE_OBJECT_TYPE_MEMBERS(X) X(cotText) X(cotVariable)
    PYRAX_NESTED_ENUM(TCompareObjectType, PYRAX_COMPARE_OBJECT_TYPE_MEMBERS)

    TCompareObjectType FCompareObjectType = TCompareObjectType::cotText;
    // The variable compared (0 to 19); see the header comment.
    std::int32_t FVarIndex = 0;
    QString FText;
    bool FIgnoreCase = true;
    bool FWholeWords = false;
    TCompareType FCompareType = TCompareType::cmpContainsStr;

    // Stored: CompareObjectType, VarIndex, Text, IgnoreCase, WholeWords, CompareType.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override
    {
        return PropertyTable();
    }
};

// Line-break positions (no part type creates it; reserved operation).
class TLinebreakAdjustmentData : public TSerData {
public:
    TLineBreakOperation FOperation = TLineBreakOperation::lboAfterXChars;
    std::int32_t FMaxChars = 80;
    bool FRetainWords = true;
    bool FRetainParagraphs = true;
    QString FDelimitingText;

    // Stored: Operation, MaxChars, RetainWords, RetainParagraphs, DelimitingText.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// One position, counted from the start or from the end.
class TSimplePosData : public TSerData {
public:
    std::int32_t FPos = 1;
    TOccurrenceType FPosType = TOccurrenceType::octIndexFromStart;

    // Stored: Pos, PosType.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A shift by a number of characters or lines, or a move target.
class TShiftData : public TSerData {
public:
    std::int32_t FValue = 1;
    TMoveToOperation FMoveToType = TMoveToOperation::mtoMoveToRight;

    // Stored: Value, MoveToType.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A sequence of numbers or letters.
class TSequenceData : public TSerData {
public:
    std::int32_t FIncrement = 1;
    TSequenceRestartFlags FRestartFlags;
    QString FStartValue = QStringLiteral("001");
    QString FPrefix;
    QString FSuffix;
    TSequenceType FSequenceType = TSequenceType::sqtOrdered;
    TSequenceFormat FSequenceFormat = TSequenceFormat::seqNumber;

    // Stored: Increment, RestartFlags, StartValue, Prefix, Suffix,
    // SequenceType, SequenceFormat.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A range between two character positions, or a line range by numbers.
class TRelCharPosData : public TSerData {
public:
    std::int32_t FStartPos = 1;
    TOccurrenceType FStartPosType = TOccurrenceType::octIndexFromStart;
    std::int32_t FEndPos = 1;
    TOccurrenceType FEndPosType = TOccurrenceType::octIndexFromStart;
    TRelativePosition FRelativePos = TRelativePosition::repUntil;

    // Stored: StartPos, StartPosType, EndPos, EndPosType, RelativePos.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// Spaces to remove.
class TTrimData : public TSerData {
public:
    TTrimType FTrimType = TTrimType::trtBoth;
    TTrimOptions FTrimOptions{ TTrimOption::trmSpaces, TTrimOption::trmTabs, TTrimOption::trmControlChars };

    // Stored: TrimType, TrimOptions.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// The term pairs of a multi-replace, one pair a line: the old and the new
// term each in their stored Base64 form, joined by ":" (PairToStr).
class TStringListData : public TSerData {
public:
    QStringList FList;
    TReplaceFlags FReplaceFlags{ TReplaceFlag::rfReplaceAll, TReplaceFlag::rfIgnoreCase };

    // The line of one pair: EncodeBase64(old) + ":" + EncodeBase64(new).
    static QString PairToStr(QStringView oldTerm, QStringView newTerm);
    // The two terms of a pair line; nothing when the line holds no ":".
    // A half that is no valid Base64 gives the empty term.
    static std::optional<std::pair<QString, QString>> StrToPair(QStringView line);

    // Stored: List, ReplaceFlags.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// Replace with the term pairs of a CSV file.
class TCsvData : public TSerData {
public:
    QString FFileName;
    TCsvDelimType FDelimType = TCsvDelimType::cdtSemicolon;
    // The delimiter when FDelimType is cdtOther.
    QString FOtherDelim;
    // One line per pair of column numbers (ValuesToStr).
    QStringList FValuePairs;
    TReplaceFlags FReplaceFlags{ TReplaceFlag::rfReplaceAll, TReplaceFlag::rfIgnoreCase };
    bool FIgnoreFirstRow = false;

    // "<V1>" value1 "</V1><V2>" value2 "</V2>", the numbers in decimal.
    static QString ValuesToStr(std::int32_t value1, std::int32_t value2);
    // The two numbers of such a line; nothing when either tag pair is missing
    // or its text is no 32-bit integer.
    static std::optional<std::pair<std::int32_t, std::int32_t>> StrToValues(QStringView line);

    // Stored: FileName, DelimType, OtherDelim, ValuePairs, ReplaceFlags, IgnoreFirstRow.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A case change: upper or lower case, and which characters get upper case.
class TNotationData : public TSerData {
public:
    TCaseType FCaseType = TCaseType::catUpperCase;
    TNotationOperation FOperation = TNotationOperation::nooUpAfterSpaces;

    // Stored: CaseType, Operation.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// How lines are indented.
class TIndentData : public TSerData {
public:
    TIndentPartInfo FPartInfo;
    QString FTextValue;
    std::int32_t FIntValue = 1;
    TRelativePosition FRelPos = TRelativePosition::repAbove;
    TLineIndentOperation FOperation = TLineIndentOperation::lioIndentBySpecification;

    // Stored: PartInfo, TextValue, IntValue, RelPos, Operation.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A single number (takes part in copying only).
class TIntData : public TSerData {
public:
    std::int32_t FValue = 1;

    // Stored: Value.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A variable.
class TVariableData : public TSerData {
public:
    // The variable's index (0 to 19); see the header comment.
    std::int32_t FValue = 0;
    QString FName;

    // Stored: Value, Name.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// Blank lines to remove.
class TBlankLineData : public TSerData {
public:
    std::int32_t FValue = 1;
    TTrimType FTrimType = TTrimType::trtBoth;
    TOccurrenceType FOcrType = TOccurrenceType::octIndexFromStart;
    std::int32_t FOcrIndex = 1;
    TLineDeleteOperation FOperation = TLineDeleteOperation::ldoDeleteBlanksSurroundingLines;

    // Stored: Value, TrimType, OcrType, OcrIndex, Operation.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A line break to insert, or line breaks to remove or convert.
class TLineBreakData : public TSerData {
public:
    TDeleteOperation FDeleteOperation = TDeleteOperation::deoDeleteLineBreaks;
    TLineBreak FLineBreak = TLineBreak::lbrAuto;
    std::int32_t FCount = 1;

    // Stored: DeleteOperation, LineBreak, Count.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A line filter. FValues is the stored text form of FList. While
// FValuesEncoded is true FValues is the valid form and FList must be rebuilt
// (DecodeValues, or EnsureDecoded) before use. An object read from a file with
// a non-empty Values is marked encoded.
class TLineFilterData : public TSerData {
public:
    TOccurrenceType FOcrType = TOccurrenceType::octAll;
    std::int32_t FOcrIndex = 1;
    QString FValues;
    // Not stored.
    TFilterItemList FList;
    bool FValuesEncoded = false;

    // Copies the stored properties, the items of FList and FValuesEncoded
    // from another line filter; does nothing for another class.
    void Assign(const TSerData& source) override;
    // Marks a non-empty Values read from a file as the valid form.
    void Loaded() override;

    // Writes FList into FValues (an XML text holding one element per item,
    // its texts in Base64 form) and sets FValuesEncoded. FList stays as it was.
    void EncodeValues();
    // Rebuilds FList from FValues and clears FValuesEncoded; an empty FValues
    // only empties FList. False (FList empty, FValues kept) when FValues is no
    // readable XML.
    bool DecodeValues();
    // DecodeValues when FValuesEncoded is set; true otherwise.
    bool EnsureDecoded();

    // Stored: OcrType, OcrIndex, Values.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// An edit area between a begin and an end line.
class TAreaFilterData : public TSerData {
public:
    // Both borders made for editing the text of lines: the begin is line 1
    // counted from the start (moved up), the end line 1 counted from the end
    // (moved down).
    TAreaFilterData();

    TWorkAreaRestrictionInfo FStartInfo;
    TWorkAreaRestrictionInfo FEndInfo;
    TWorkAreaRepetition FRepetition = TWorkAreaRepetition::warNone;
    std::int32_t FRepetitionCount = 1;

    // Stored: StartInfo, EndInfo, Repetition, RepetitionCount.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A repeater.
class TRepetitionData : public TSerData {
public:
    std::int32_t FAllowedNumberOfNoChanges = 1000;
    TActionRepetitionType FRepetitionType = TActionRepetitionType::artRepeatFor;
    std::int32_t FRepetitionCount = 1;

    // Stored: AllowedNumberOfNoChanges, RepetitionType, RepetitionCount.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A text and a number.
class TTextAndCountData : public TSerData {
public:
    QString FText;
    std::int32_t FCount = 1;

    // Stored: Text, Count.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// The target encoding of a file.
class TEncodingData : public TSerData {
public:
    // The system's ANSI code page.
    TEncodingData();

    std::uint32_t FCodePage = 0;
    bool FWriteBOM = false;

    // Stored: CodePage, WriteBOM.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// Lines of a text inserted as a column.
class TLinesAsColumnData : public TSerData {
public:
    QString FPrefix;
    QString FSuffix;
    QString FText;
    bool FRepeatText = false;

    // Stored: Prefix, Suffix, Text, RepeatText.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A file property as a variable's value.
class TFileInfoData : public TSerData {
public:
    TFileProperty FFileProperty = TFileProperty::sokName;
    // Stored for the profile format; nothing sets or reads it.
    QString FFullPath;

    // Stored: FileProperty, FullPath.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A file's content as a variable's value.
class TFileContentData : public TSerData {
public:
    QString FFilePath;
    bool FExecuteScript = false;
    QString FScriptPath;

    // Stored: FilePath, ExecuteScript, ScriptPath.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// The current date and time as a variable's value.
class TDateTimeFormatData : public TSerData {
public:
    // The system's short date and time format, in the program's pattern letters.
    TDateTimeFormatData();

    QString FText;

    // Stored: Text.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A new settings object of the class that belongs to `part` (its defaults,
// OpPartType optUnKnown); null for optUnKnown, optTextAdjustLbPosBeforeAfter
// and a value that is no part type.
std::unique_ptr<TSerData> CreateSerData(TOperationPartType part);

// Copies `source` into `dest` by dest's Assign (nothing when dest is not of
// source's class or an ancestor of it).
void AssignSerData(const TSerData& source, TSerData& dest);

// A private copy of `source`: CreateSerData of its OpPartType, then
// AssignSerData. Null when that part type makes no object or an object of
// another class than source's.
std::unique_ptr<TSerData> CopySerData(const TSerData& source);

// The private copy (CopySerData) that an operation works with: null for a
// missing `part`, for one of a part type that `side` of `op` does not take, and
// for one whose class is not the class of its part type.
std::unique_ptr<TSerData> CopyPart(TOperationType op, TPartSide side, const TSerData* part);

} // namespace pyrax
