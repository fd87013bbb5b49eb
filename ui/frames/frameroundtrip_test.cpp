// Every settings frame class, one row each: the reset state as saved data, a
// load and save round trip into an object whose other values must survive,
// no change report while the frame fills its own controls, data of another
// class left alone, and where a row names one, the reports of a user change.
// The test walks the frame classes of the frame table and every part type
// each one serves, so a frame class without a row fails here.

#include "ui/frames/areafilterframe.h"
#include "ui/frames/areapart.h"
#include "ui/frames/csvframe.h"
#include "ui/frames/linefilterframe.h"
#include "ui/frames/multireplace.h"
#include "ui/frames/repeaterframe.h"
#include "ui/frames/termframetesting_test.h"
#include "ui/frames/textfilterframe.h"

#include "engine/operations/partcatalogue.h"
#include "engine/operations/serdatasample_test.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/rowlists/linefilterlistview.h"
#include "kit/rowlists/linefilterrow.h"
#include "runtime/storage/properties.h"

#include <QtCore/QStringList>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using C = TFrameClass;
using P = TOperationPartType;
using TValues = std::map<QString, QString>;

// Changes a new data object of `part` (whose frame takes `args`).
using TDataSetup = std::function<void(TSerData&, P, const TFrameArgs&)>;

// The stored properties a frame maps; the name of a nested object stands for
// everything it holds ("StartInfo" for "StartInfo.Value").
struct TMapping {
    // Gives the listed property names for a part type and its frame arguments, so one row can map
    // different properties for different part types of the same class.
    std::function<QStringList(P, const TFrameArgs&)> Names = {};
    // Names lists the properties the frame leaves alone; it maps the others.
    bool AllBut = false;

    // True when the frame maps the property `name` ("PartInfo.Value"), by
    // its own name or by the name of a nested object that holds it.
    bool Maps(P part, const TFrameArgs& args, const QString& name) const
    {
        // Checks the full name first, then each shorter prefix. For
        // "StartInfo.AdjustmentInfo.VertDirection" the loop tries that name, then
        // "StartInfo.AdjustmentInfo", then "StartInfo", and stops once the path is empty or a path
        // is listed.
        const QStringList names = Names(part, args);
        bool listed = false;
        for (QString path = name; !path.isEmpty() && !listed;
             path = path.contains(u'.') ? path.section(u'.', 0, -2) : QString())
            listed = names.contains(path);
        // Being listed means mapped in an Only row and not mapped in an AllBut row. AllBut({})
        // lists nothing, so listed is false, the result is true, and every property counts as
        // mapped.
        return listed != AllBut;
    }
};

// Maps only the given names, the same for every part type. OnlyBy lets the names depend on the
// part type and its arguments.
TMapping Only(const QStringList& names)
{
    return { [names](P, const TFrameArgs&) { return names; } };
}

TMapping OnlyBy(std::function<QStringList(P, const TFrameArgs&)> names)
{
    return { std::move(names) };
}

// Maps every property except the given names. AllButBy picks the exceptions per part type, as the
// line-filter row does for the occurrence properties.
TMapping AllBut(const QStringList& names)
{
    return { [names](P, const TFrameArgs&) { return names; }, true };
}

TMapping AllButBy(std::function<QStringList(P, const TFrameArgs&)> names)
{
    return { std::move(names), true };
}

// What a frame class shows: its reset state as changes to a new data object,
// the values a test loads, the properties it maps, changes to the sample
// where its value could not tell a saved value from an untouched one, and
// optionally one user change with the number of reports it must give.
struct TRoundTripRow {
    // The class whose frames the row describes. The test asserts exactly one row per class.
    C Class = C::fcLabel;
    // Left empty, a reset frame must save exactly what a new data object holds, apart from the
    // part type.
    TDataSetup ResetState = {};
    TDataSetup Loaded = {};
    TMapping Mapped = {};
    // Runs on the filled sample before the round trip, for values that MoveAside cannot move away
    // from the loaded value.
    TDataSetup Sentinels = {};
    std::function<void(TSettingsFrame*)> UserChange = {};
    // The number of change reports the user change must give. No row changes the default of 1.
    int Reports = 1;
};

// --- Stored properties by name, nested ones as "PartInfo.Value" ------------

// The stored properties of `object` by name as texts, without OpPartType.
TValues PropertyTexts(const TStoredObject& object, const QString& prefix = {})
{
    // Flattens an object into name and text pairs. OpPartType is left out because CheckRoundTrip
    // sets and checks it on its own.
    TValues texts;
    const TPropertyTable& table = object.StoredProperties();
    for (const QString& name : object.GetPropertiesToSerialize()) {
        if (name == u"OpPartType")
            continue;
        const TPropertyInfo& info = *table.Find(name);
        // A nested object is walked with its name and a dot as prefix, so its members show up as
        // keys like "PartInfo.Value".
        if (const TStoredObject* nested = info.NestedOf(object))
            texts.merge(PropertyTexts(*nested, prefix + name + u'.'));
        else
            texts[prefix + name] = info.GetText(object);
    }
    return texts;
}

// Sets the property `name` ("PartInfo.Value" reaches into a nested object);
// false when there is no such property or the text does not convert.
bool SetNestedProperty(TStoredObject& object, const QString& name, const QString& text)
{
    // Splits at the first dot and recurses. "StartInfo.AdjustmentInfo.VertDirection" sets
    // "AdjustmentInfo.VertDirection" on StartInfo, and that call sets VertDirection on
    // AdjustmentInfo.
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return SetPropertyText(object, name, text);
    const TPropertyInfo* info = object.StoredProperties().Find(name.left(dot));
    // False when the first part is no property or is not a nested object.
    return info && info->Nested && SetNestedProperty(*info->Nested(object), name.mid(dot + 1), text);
}

TDataSetup ValuesBy(std::function<TValues(P, const TFrameArgs&)> values)
{
    return [values = std::move(values)](TSerData& data, P part, const TFrameArgs& args) {
        // Each set is wrapped in an expectation, so a misspelled name or a text that does not
        // convert fails the test instead of being skipped.
        for (const auto& [name, text] : values(part, args))
            EXPECT_TRUE(SetNestedProperty(data, name, text)) << name.toStdString() << " = " << text.toStdString();
    };
}

TDataSetup Values(const TValues& values)
{
    return ValuesBy([values](P, const TFrameArgs&) { return values; });
}

TValues Merged(TValues a, const TValues& b)
{
    // insert leaves existing keys alone, so on a duplicate name the value of `a` wins.
    // Merged(kIndentPart, {IntValue}) only adds IntValue.
    a.insert(b.begin(), b.end());
    return a;
}

template <class TData>
TData& As(TSerData& data)
{
    // A static_cast with no check, so it is used only in rows whose part types create that data
    // class.
    return static_cast<TData&>(data);
}

// --- What the rows need -----------------------------------------------------

QString SequenceTypeOf(P part)
{
    // The sequence type the part type fixes, as a name. Reset and loaded data both carry it, so a
    // frame must keep it.
    return EnumToName(GetSpecialDataType(part).SequenceType);
}

bool OnlyBeforeAfter(P part)
{
    // The part types in this list serve a single term or type with before or after only. Rows use
    // it to load "repAfter" and to drop the second term's properties from the mapping.
    switch (part) {
    case P::optInsertTextOnBeforeOrAfterText:
    case P::optInsertLineTextOnBeforeOrAfterText:
    case P::optMoveTextToBeforeOrAfterText:
    case P::optMoveLineTextToBeforeOrAfterText:
    case P::optInsertTextOnBeforeOrAfterType:
    case P::optInsertLineTextOnBeforeOrAfterType:
    case P::optMoveTextToBeforeOrAfterType:
    case P::optMoveLineTextToBeforeOrAfterType:
        return true;
    default:
        return false;
    }
}

bool AllOccurrences(P part)
{
    // The insert part types among the before-or-after ones. Their rows load "octAll" and the
    // others "octIndexFromStart".
    switch (part) {
    case P::optInsertTextOnBeforeOrAfterText:
    case P::optInsertLineTextOnBeforeOrAfterText:
    case P::optInsertTextOnBeforeOrAfterType:
    case P::optInsertLineTextOnBeforeOrAfterType:
        return true;
    default:
        return false;
    }
}

// The properties of the first search term, which every fcTextPartWord frame maps.
const QStringList kTermProperties{ u"SearchWord"_s, u"IgnoreCase"_s, u"WholeWords"_s,
                                   u"Regex"_s,      u"OcrType"_s,    u"OcrIndex"_s };

// Conditions as the rows make them, so that a row shows them unchanged.
TFilterItemList Conditions(std::initializer_list<TLineFilterRowValues> rows)
{
    // Each condition is built by LineFilterItemOf from row values, so a frame that turns them into
    // rows and back gives the same conditions.
    TFilterItemList list;
    for (const TLineFilterRowValues& row : rows)
        list.Add(LineFilterItemOf(row));
    return list;
}

QString EncodedConditions(const TFilterItemList& list)
{
    TLineFilterData data;
    data.FList = list;
    // The conditions are stored only through the encoded FValues text, so the rows compare that
    // text.
    data.EncodeValues();
    return data.FValues;
}

enum class TOcr { None, Simple, Full };

// None: the line filter maps no occurrence properties. Simple: the two move-by-filter part types
// reset to "octIndexFromStart". Full: the rest.
TOcr OcrOf(P part)
{
    if (part == P::optLineFilter)
        return TOcr::None;
    if (part == P::optMoveLinesToBeforeLineByFilter || part == P::optMoveLinesToAfterLineByFilter)
        return TOcr::Simple;
    return TOcr::Full;
}

TWorkAreaRestrictionInfo Border(TWorkAreaRestriction restriction, const QString& value, bool ignoreCase,
                                bool wholeWords, TOccurrenceType type, int index, TVertDirection direction, int shift)
{
    // Builds one area border from its restriction, term, case and whole-word switches, occurrence,
    // and vertical shift.
    TWorkAreaRestrictionInfo info;
    info.FRestriction = restriction;
    info.FValue = value;
    info.FIgnoreCase = ignoreCase;
    info.FWholeWords = wholeWords;
    info.FOcrType = type;
    info.FOcrIndex = index;
    info.FAdjustmentInfo.FVertDirection = direction;
    info.FAdjustmentInfo.FValue = shift;
    return info;
}

// The loaded indent values. The sentinels set Amount and Whitespace to other values, so the saved
// ones must come from the frame.
const TValues kIndentPart{ { u"PartInfo.Amount"_s, u"amtMinus"_s },
                           { u"PartInfo.Value"_s, u"4"_s },
                           { u"PartInfo.Whitespace"_s, u"wstSpace"_s } };
const TValues kIndentSentinels{ { u"PartInfo.Amount"_s, u"amtPlus"_s },
                                { u"PartInfo.Whitespace"_s, u"wstTab"_s },
                                { u"RelPos"_s, u"repAbove"_s } };
// Value is mapped but has no sentinel, since MoveAside turns the sample's number aside when it
// equals 4.
const QStringList kIndentMapped{ u"PartInfo.Amount"_s, u"PartInfo.Value"_s, u"PartInfo.Whitespace"_s };

// --- The table: one row per frame class --------------------------------------

const std::vector<TRoundTripRow>& RoundTripRows()
{
    // Built once on first use. Each row lists only what differs from the defaults of
    // TRoundTripRow.
    static const std::vector<TRoundTripRow> rows = {
        // Search terms, positions, sequences, file information, character types.
        { .Class = C::fcTextOcs,
          .Loaded = ValuesBy([](P, const TFrameArgs& args) {
              // The occurrence type loaded depends on whether the frame serves all occurrences. A
              // multi-line frame loads a text with a line break.
              const bool all = args.TextOcsType == TTextOcsType::tooAllOcs;
              return TValues{ { u"Text"_s,
                                args.TextOcsLines == TTextOcsLines::tolMultiLine ? u"ein\r\nzwei"_s : u"eins"_s },
                              { u"IgnoreCase"_s, u"False"_s },
                              { u"WholeWords"_s, u"True"_s },
                              { u"OcrType"_s, all ? u"octAll"_s : u"octIndexFromStart"_s },
                              { u"OcrIndex"_s, u"3"_s } };
          }),
          .Mapped = Only({ u"Text"_s, u"IgnoreCase"_s, u"WholeWords"_s, u"Regex"_s, u"OcrType"_s, u"OcrIndex"_s }) },
        { .Class = C::fcText,
          .Loaded =
              Values({ { u"Text"_s, u"Wert\r\nzwei"_s }, { u"IgnoreCase"_s, u"False"_s }, { u"OcrIndex"_s, u"3"_s } }),
          .Mapped = Only({ u"Text"_s }) },
        { .Class = C::fcTextPartWord,
          .Loaded = ValuesBy([](P part, const TFrameArgs& args) {
              // Multi-line frames get a first term with a line break. The second term and the
              // repetition are loaded only where the frame shows them.
              const QString term1 = args.MultiLine ? u"a\r\nb"_s : u"ab"_s;
              if (OnlyBeforeAfter(part))
                  return TValues{ { u"RelativePos"_s, u"repAfter"_s },
                                  { u"SearchWord"_s, term1 },
                                  { u"IgnoreCase"_s, u"False"_s },
                                  { u"WholeWords"_s, u"True"_s },
                                  { u"OcrType"_s, AllOccurrences(part) ? u"octAll"_s : u"octIndexFromStart"_s },
                                  { u"OcrIndex"_s, u"3"_s } };
              return TValues{ { u"RelativePos"_s, u"repFromTo"_s },
                              { u"SearchWord"_s, term1 },
                              { u"IgnoreCase"_s, u"False"_s },
                              { u"WholeWords"_s, u"True"_s },
                              { u"OcrType"_s, u"octIndexFromStart"_s },
                              { u"OcrIndex"_s, u"3"_s },
                              { u"SearchWord2"_s, u"cd"_s },
                              { u"IgnoreCase2"_s, u"False"_s },
                              { u"Regex2"_s, u"True"_s },
                              { u"OcrType2"_s, u"octIndexFromStart"_s },
                              { u"OcrIndex2"_s, u"2"_s },
                              { u"Repetition"_s, u"warAll"_s } };
          }),
          .Mapped = OnlyBy([](P part, const TFrameArgs&) {
              QStringList mapped = kTermProperties;
              mapped << u"RelativePos"_s << u"Repetition"_s;
              if (!OnlyBeforeAfter(part))
                  mapped << u"SearchWord2"_s << u"IgnoreCase2"_s << u"WholeWords2"_s << u"Regex2"_s << u"OcrType2"_s
                         << u"OcrIndex2"_s;
              return mapped;
          }),
          // The sample's Regex2 "True" equals the loaded one.
          .Sentinels = Values({ { u"Regex2"_s, u"False"_s } }) },
        { .Class = C::fcTextPartType,
          .ResetState = Values({ { u"CharType"_s, u"chtDigitGroup"_s } }),
          .Loaded = ValuesBy([](P part, const TFrameArgs&) {
              if (OnlyBeforeAfter(part))
                  return TValues{ { u"RelativePos"_s, u"repAfter"_s },
                                  { u"CharType"_s, u"chtUpper"_s },
                                  { u"OcrType"_s, AllOccurrences(part) ? u"octAll"_s : u"octIndexFromStart"_s },
                                  { u"OcrIndex"_s, u"3"_s } };
              return TValues{ { u"RelativePos"_s, u"repBetween"_s },
                              { u"CharType"_s, u"chtUpper"_s },
                              { u"OcrIndex"_s, u"3"_s },
                              { u"CharType2"_s, u"chtSpace"_s },
                              { u"OcrIndex2"_s, u"2"_s },
                              { u"Repetition"_s, u"warXTimes"_s },
                              { u"RepetitionCount"_s, u"5"_s } };
          }),
          .Mapped = OnlyBy([](P part, const TFrameArgs&) {
              QStringList mapped{ u"RelativePos"_s, u"CharType"_s, u"OcrType"_s, u"OcrIndex"_s };
              if (!OnlyBeforeAfter(part))
                  mapped << u"CharType2"_s << u"OcrType2"_s << u"OcrIndex2"_s << u"Repetition"_s
                         << u"RepetitionCount"_s;
              return mapped;
          }),
          .Sentinels = Values({ { u"Repetition"_s, u"warAll"_s }, { u"RelativePos"_s, u"repFrom"_s } }) },
        { .Class = C::fcRelCharPos,
          .Loaded = Values({ { u"RelativePos"_s, u"repBetween"_s },
                             { u"StartPos"_s, u"4"_s },
                             { u"StartPosType"_s, u"octIndexFromEnd"_s },
                             { u"EndPos"_s, u"6"_s },
                             { u"EndPosType"_s, u"octIndexFromEnd"_s } }),
          .Mapped = Only({ u"RelativePos"_s, u"StartPos"_s, u"StartPosType"_s, u"EndPos"_s, u"EndPosType"_s }),
          .Sentinels = Values({ { u"EndPosType"_s, u"octIndexFromStart"_s }, { u"RelativePos"_s, u"repUntil"_s } }) },
        { .Class = C::fcRelChars,
          .Loaded = Values({ { u"SearchWord"_s, u".,;"_s },
                             { u"RelativePos"_s, u"repSurround"_s },
                             { u"IgnoreCase"_s, u"False"_s },
                             { u"OcrIndex"_s, u"3"_s } }),
          .Mapped = Only({ u"SearchWord"_s, u"RelativePos"_s }) },
        { .Class = C::fcSequence,
          // The frame starts numbers at "0001"; a new object holds "001".
          .ResetState = ValuesBy([](P part, const TFrameArgs&) {
              return TValues{ { u"StartValue"_s, u"0001"_s }, { u"SequenceType"_s, SequenceTypeOf(part) } };
          }),
          .Loaded = ValuesBy([](P part, const TFrameArgs&) {
              return TValues{ { u"Increment"_s, u"3"_s },
                              { u"StartValue"_s, u"BCD"_s },
                              { u"Prefix"_s, u"Nr. "_s },
                              { u"Suffix"_s, u")"_s },
                              { u"SequenceFormat"_s, u"seqLetters"_s },
                              { u"SequenceType"_s, SequenceTypeOf(part) } };
          }),
          .Mapped = Only({ u"Increment"_s, u"RestartFlags"_s, u"StartValue"_s, u"Prefix"_s, u"Suffix"_s,
                           u"SequenceType"_s, u"SequenceFormat"_s }),
          .Sentinels = ValuesBy([](P part, const TFrameArgs&) {
              // The sentinel always picks the sequence type the part type does not fix, so only a
              // frame that writes its own type passes.
              const bool random = GetSpecialDataType(part).SequenceType == TSequenceType::sqtRandom;
              return TValues{ { u"SequenceType"_s, random ? u"sqtOrdered"_s : u"sqtRandom"_s },
                              { u"SequenceFormat"_s, u"seqNumber"_s } };
          }) },
        { .Class = C::fcShiftPos,
          .Loaded = Values({ { u"Value"_s, u"12"_s }, { u"MoveToType"_s, u"mtoMoveToLeft"_s } }),
          .Mapped = Only({ u"Value"_s, u"MoveToType"_s }) },
        { .Class = C::fcSimplePos,
          .Loaded = Values({ { u"Pos"_s, u"8"_s }, { u"PosType"_s, u"octIndexFromEnd"_s } }),
          .Mapped = Only({ u"Pos"_s, u"PosType"_s }),
          .Sentinels = Values({ { u"PosType"_s, u"octIndexFromStart"_s } }) },
        { .Class = C::fcFileInfo,
          .Loaded = Values({ { u"FileProperty"_s, u"sokPath"_s } }),
          .Mapped = Only({ u"FileProperty"_s }) },
        { .Class = C::fcCharTypeSimple,
          .ResetState = Values({ { u"CharType"_s, u"chtDigitGroup"_s } }),
          .Loaded = Values({ { u"CharType"_s, u"chtPunctExclAp"_s },
                             { u"OcrType"_s, u"octIndexFromEnd"_s },
                             { u"OcrIndex"_s, u"4"_s } }),
          .Mapped = Only({ u"CharType"_s, u"OcrType"_s, u"OcrIndex"_s }),
          .Sentinels = Values({ { u"OcrType"_s, u"octIndexFromStart"_s } }) },
        { .Class = C::fcTypeOcs,
          .ResetState = Values({ { u"CharType"_s, u"chtDigitGroup"_s } }),
          .Loaded =
              Values({ { u"CharType"_s, u"chtUpper"_s }, { u"OcrType"_s, u"octAll"_s }, { u"OcrIndex"_s, u"2"_s } }),
          .Mapped = Only({ u"CharType"_s, u"OcrType"_s, u"OcrIndex"_s }) },
        { .Class = C::fcRemoveSpaces,
          .Loaded = Values(
              { { u"TrimType"_s, u"trtLinesWoText"_s }, { u"TrimOptions"_s, u"[trmSpaces,trmControlChars]"_s } }),
          .Mapped = Only({ u"TrimType"_s, u"TrimOptions"_s }) },

        // Line filters, areas, filter groups, the repeater, the info text,
        // term pairs and CSV files.
        { .Class = C::fcLineFilter,
          .ResetState =
              [](TSerData& data, P part, const TFrameArgs&) {
                  // A reset line filter holds one condition of default row values. Part types of
                  // the Simple kind also reset the occurrence type to "octIndexFromStart".
                  auto& filter = As<TLineFilterData>(data);
                  filter.FValues = EncodedConditions(Conditions({ TLineFilterRowValues{} }));
                  if (OcrOf(part) == TOcr::Simple)
                      filter.FOcrType = TOccurrenceType::octIndexFromStart;
              },
          .Loaded =
              [](TSerData& data, P, const TFrameArgs&) {
                  auto& filter = As<TLineFilterData>(data);
                  // One condition has a text with a line break and a colon, and the other has an
                  // empty text. Encoding both must come back unchanged.
                  filter.FValues = EncodedConditions(Conditions(
                      { { TCompareType::cmpStartsStr, false, TCharType::chtDigit, u"ab\r\nc:d"_s, true, true },
                        { TCompareType::cmpEndsNotStr, true, TCharType::chtUpper, {}, false, false } }));
                  filter.FOcrType = TOccurrenceType::octIndexFromStart;
                  filter.FOcrIndex = 3;
              },
          .Mapped = AllButBy([](P part, const TFrameArgs&) {
              // Only the plain line filter leaves OcrType and OcrIndex alone. The other
              // line-filter part types map every property.
              return OcrOf(part) == TOcr::None ? QStringList{ u"OcrType"_s, u"OcrIndex"_s } : QStringList{};
          }),
          .UserChange = [](TSettingsFrame* frame) { static_cast<TFrameLineFilter*>(frame)->FilterList()->AddItem(); } },
        { .Class = C::fcAreaFilter,
          .Loaded =
              [](TSerData& data, P, const TFrameArgs&) {
                  auto& area = As<TAreaFilterData>(data);
                  // Start and end differ in every member, so a frame that swaps or drops one side
                  // fails.
                  area.FStartInfo.Assign(Border(TWorkAreaRestriction::warLineContains, u"Kopf:"_s, false, true,
                                                TOccurrenceType::octIndexFromEnd, 2, TVertDirection::vdDown, 3));
                  area.FEndInfo.Assign(Border(TWorkAreaRestriction::warLineMatchesRegex, u"^x+"_s, true, false,
                                              TOccurrenceType::octIndexFromStart, 4, TVertDirection::vdUp, 5));
                  area.FRepetition = TWorkAreaRepetition::warAll;
                  area.FRepetitionCount = 6;
              },
          .Mapped = AllBut({}),
          // The sample's members that equal the loaded ones.
          .Sentinels = Values({ { u"StartInfo.Restriction"_s, u"warLineMatchesRegex"_s },
                                { u"StartInfo.OcrType"_s, u"octIndexFromStart"_s },
                                { u"StartInfo.AdjustmentInfo.VertDirection"_s, u"vdUp"_s },
                                { u"EndInfo.AdjustmentInfo.VertDirection"_s, u"vdDown"_s } }),
          .UserChange =
              [](TSettingsFrame* frame) {
                  // Choosing a condition through the start part's button counts as one user
                  // change.
                  testing::Choose(static_cast<TFrameAreaFilter*>(frame)->BeginPart()->ConditionButton(),
                                  TWorkAreaRestriction::warLineIsEmpty);
              } },
        { .Class = C::fcTextFilter,
          .Loaded =
              [](TSerData& data, P, const TFrameArgs&) {
                  auto& filter = As<TTextFilterData>(data);
                  filter.FCompareType = TCompareType::cmpStartsNotStr;
                  filter.FText = u"eins\r\nzwei"_s;
                  filter.FIgnoreCase = false;
                  filter.FWholeWords = true;
              },
          .Mapped = AllBut({ u"VarIndex"_s }),
          .Sentinels =
              [](TSerData& data, P, const TFrameArgs&) {
                  // The sentinel's compare object differs from the loaded one, so the frame must
                  // save its own.
                  As<TTextFilterData>(data).FCompareObjectType = TTextFilterData::TCompareObjectType::cotVariable;
              },
          .UserChange =
              [](TSettingsFrame* frame) {
                  testing::Choose(static_cast<TFrameTextFilter*>(frame)->CompareButton(), TCompareType::cmpIsEmpty);
              } },
        { .Class = C::fcVariableFilter,
          .ResetState =
              [](TSerData& data, P, const TFrameArgs&) {
                  // The variable filter resets to compare against a variable, not a text.
                  As<TTextFilterData>(data).FCompareObjectType = TTextFilterData::TCompareObjectType::cotVariable;
              },
          .Loaded =
              [](TSerData& data, P, const TFrameArgs&) {
                  auto& filter = As<TTextFilterData>(data);
                  filter.FCompareObjectType = TTextFilterData::TCompareObjectType::cotVariable;
                  filter.FCompareType = TCompareType::cmpMatchesRegex;
                  filter.FText = u"^a.c$"_s;
                  filter.FIgnoreCase = false;
                  filter.FVarIndex = 7;
              },
          .Mapped = AllBut({}),
          .Sentinels =
              [](TSerData& data, P, const TFrameArgs&) {
                  // Both sentinels differ from the loaded values, which the frame must write back.
                  As<TTextFilterData>(data).FCompareObjectType = TTextFilterData::TCompareObjectType::cotText;
                  As<TTextFilterData>(data).FVarIndex = 2;
              },
          .UserChange =
              [](TSettingsFrame* frame) {
                  testing::Choose(static_cast<TFrameVariableFilter*>(frame)->VariableButton(), 19);
              } },
        { .Class = C::fcRepeater,
          .Loaded =
              [](TSerData& data, P, const TFrameArgs&) {
                  // A repeat count and a count of allowed no-changes that differ from a new
                  // object's.
                  auto& repeat = As<TRepetitionData>(data);
                  repeat.FRepetitionType = TActionRepetitionType::artRepeatFor;
                  repeat.FRepetitionCount = 5;
                  repeat.FAllowedNumberOfNoChanges = 7;
              },
          .Mapped = AllBut({}),
          .UserChange =
              [](TSettingsFrame* frame) { static_cast<TFrameRepeater*>(frame)->RepeatWhileButton()->click(); } },
        { .Class = C::fcLabel, .Mapped = AllBut({}) },
        { .Class = C::fcMultiReplace,
          .Loaded =
              [](TSerData& data, P, const TFrameArgs&) {
                  auto& pairs = As<TStringListData>(data);
                  // Keys and values with a colon, characters outside ASCII and an empty value.
                  pairs.FList = { TStringListData::PairToStr(u"a:b"_s, u"\u0151\u20ac"_s),
                                  TStringListData::PairToStr(u"x"_s, {}) };
                  pairs.FReplaceFlags = { TReplaceFlag::rfReplaceAll, TReplaceFlag::rfWholeWordsOnly };
              },
          .Mapped = AllBut({}),
          .Sentinels =
              [](TSerData& data, P, const TFrameArgs&) {
                  // Flags apart from the loaded ones, so the saved flags must come from the frame.
                  As<TStringListData>(data).FReplaceFlags = { TReplaceFlag::rfIgnoreCase,
                                                              TReplaceFlag::rfReplaceFirstOfAll };
              },
          .UserChange =
              [](TSettingsFrame* frame) { static_cast<TFrameMultiReplace*>(frame)->CaseBox()->SetChecked(false); } },
        { .Class = C::fcCsv,
          .ResetState = [](TSerData& data, P,
                           const TFrameArgs&) { As<TCsvData>(data).FValuePairs = { TCsvData::ValuesToStr(1, 1) }; },
          .Loaded =
              [](TSerData& data, P, const TFrameArgs&) {
                  auto& csv = As<TCsvData>(data);
                  // A file name, an own delimiter, two value pairs, flags and the skipped first
                  // row, each set away from the new object's defaults.
                  csv.FFileName = u"/daten/begriffe.csv"_s;
                  csv.FDelimType = TCsvDelimType::cdtOther;
                  csv.FOtherDelim = u"|"_s;
                  csv.FValuePairs = { TCsvData::ValuesToStr(2, 3), TCsvData::ValuesToStr(5, 1) };
                  csv.FReplaceFlags = { TReplaceFlag::rfReplaceAll, TReplaceFlag::rfWholeWordsOnly };
                  csv.FIgnoreFirstRow = true;
              },
          .Mapped = AllBut({}),
          .Sentinels =
              [](TSerData& data, P, const TFrameArgs&) {
                  // Flags and a delimiter type the frame must overwrite with its loaded ones.
                  As<TCsvData>(data).FReplaceFlags = { TReplaceFlag::rfIgnoreCase, TReplaceFlag::rfReplaceFirstOfAll };
                  As<TCsvData>(data).FDelimType = TCsvDelimType::cdtTab;
              },
          .UserChange = [](TSettingsFrame* frame) { static_cast<TFrameCsv*>(frame)->IgnoreFirstRowBox()->click(); } },

        // Case, indents, line breaks, blank lines, term lists, encodings,
        // variables, file contents and dates.
        { .Class = C::fcNotationCriteria,
          .Loaded = Values({ { u"Operation"_s, u"nooUpFirstChar"_s } }),
          .Mapped = Only({ u"CaseType"_s, u"Operation"_s }),
          .Sentinels = Values({ { u"CaseType"_s, u"catLowerCase"_s }, { u"Operation"_s, u"nooUpAll"_s } }) },
        { .Class = C::fcIndent,
          .Loaded = Values(kIndentPart),
          .Mapped = Only(kIndentMapped),
          .Sentinels = Values(kIndentSentinels) },
        { .Class = C::fcIndentLikeLineX,
          .ResetState = Values({ { u"PartInfo.Value"_s, u"0"_s } }),
          .Loaded = Values(Merged(kIndentPart, { { u"IntValue"_s, u"5"_s } })),
          .Mapped = Only(kIndentMapped + QStringList{ u"IntValue"_s }),
          .Sentinels = Values(kIndentSentinels) },
        { .Class = C::fcIndentLikeLineRel,
          .ResetState = Values({ { u"PartInfo.Value"_s, u"0"_s } }),
          .Loaded = Values(Merged(kIndentPart, { { u"IntValue"_s, u"5"_s }, { u"RelPos"_s, u"repBeyond"_s } })),
          .Mapped = Only(kIndentMapped + QStringList{ u"IntValue"_s, u"RelPos"_s }),
          .Sentinels = Values(kIndentSentinels) },
        { .Class = C::fcIndentLikeLineWithTxt,
          .ResetState = Values({ { u"PartInfo.Value"_s, u"0"_s } }),
          .Loaded = Values(Merged(kIndentPart, { { u"TextValue"_s, u"Kapitel"_s }, { u"RelPos"_s, u"repBeyond"_s } })),
          .Mapped = Only(kIndentMapped + QStringList{ u"TextValue"_s, u"RelPos"_s }),
          .Sentinels = Values(kIndentSentinels) },
        { .Class = C::fcLineBreak,
          .Loaded = Values({ { u"LineBreak"_s, u"lbr13"_s }, { u"Count"_s, u"3"_s } }),
          .Mapped = Only({ u"LineBreak"_s, u"Count"_s }) },
        { .Class = C::fcRemoveLineBreaks,
          .Loaded = Values({ { u"DeleteOperation"_s, u"deoDeleteTrailingLineBreak"_s } }),
          .Mapped = Only({ u"DeleteOperation"_s }),
          .Sentinels = Values({ { u"DeleteOperation"_s, u"deoDeleteLineBreaks"_s } }) },
        // A new object holds "automatic", which the frame shows as CR LF.
        { .Class = C::fcConvertLineBreaks,
          .ResetState = Values({ { u"LineBreak"_s, u"lbr1310"_s } }),
          .Loaded = Values({ { u"LineBreak"_s, u"lbr13"_s } }),
          .Mapped = Only({ u"LineBreak"_s }) },
        { .Class = C::fcRemoveBlankLines,
          .Loaded = Values({ { u"Operation"_s, u"ldoDeleteBlanksLineNumber"_s },
                             { u"OcrIndex"_s, u"2"_s },
                             { u"OcrType"_s, u"octIndexFromEnd"_s } }),
          .Mapped = Only({ u"Operation"_s, u"OcrIndex"_s, u"OcrType"_s, u"Value"_s }),
          .Sentinels = Values({ { u"OcrType"_s, u"octIndexFromStart"_s }, { u"Value"_s, u"9"_s } }) },
        { .Class = C::fcTextAndCount,
          .Loaded = Values({ { u"Text"_s, u"Zeile"_s }, { u"Count"_s, u"3"_s } }),
          .Mapped = Only({ u"Text"_s, u"Count"_s }) },
        { .Class = C::fcLinesAsColumn,
          .Loaded = Values({ { u"Text"_s, u"eins\r\nzwei"_s },
                             { u"Prefix"_s, u"<"_s },
                             { u"Suffix"_s, u">"_s },
                             { u"RepeatText"_s, u"True"_s } }),
          .Mapped = Only({ u"Text"_s, u"Prefix"_s, u"Suffix"_s, u"RepeatText"_s }),
          .Sentinels = Values({ { u"RepeatText"_s, u"False"_s } }) },
        { .Class = C::fcEncoding,
          .Loaded = Values({ { u"CodePage"_s, u"65001"_s }, { u"WriteBOM"_s, u"True"_s } }),
          .Mapped = Only({ u"CodePage"_s, u"WriteBOM"_s }),
          .Sentinels = Values({ { u"CodePage"_s, u"1252"_s }, { u"WriteBOM"_s, u"False"_s } }) },
        { .Class = C::fcVariable,
          .Loaded = Values({ { u"Value"_s, u"4"_s }, { u"Name"_s, u"nicht gezeigt"_s } }),
          .Mapped = Only({ u"Value"_s }) },
        { .Class = C::fcSaveToVariable,
          .Loaded = Values({ { u"Value"_s, u"4"_s }, { u"Name"_s, u"Summe"_s } }),
          .Mapped = Only({ u"Value"_s, u"Name"_s }) },
        { .Class = C::fcFileContent,
          .Loaded = Values({ { u"FilePath"_s, u"/tmp/a.txt"_s },
                             { u"ExecuteScript"_s, u"True"_s },
                             { u"ScriptPath"_s, u"/tmp/b.sh"_s } }),
          .Mapped = Only({ u"FilePath"_s, u"ExecuteScript"_s, u"ScriptPath"_s }),
          .Sentinels = Values({ { u"ExecuteScript"_s, u"False"_s } }) },
        { .Class = C::fcCurrentDate,
          .Loaded = Values({ { u"Text"_s, u"yyyy-mm-dd"_s } }),
          .Mapped = Only({ u"Text"_s }) },
    };
    return rows;
}

// --- The round trip ------------------------------------------------------

void Apply(const TDataSetup& setup, TSerData& data, P part, const TFrameArgs& args)
{
    // A row without this setup leaves the data as a new object holds it.
    if (setup)
        setup(data, part, args);
}

std::unique_ptr<TSerData> DataOf(P part, const TDataSetup& setup, const TFrameArgs& args)
{
    // A new data object of the part type with the setup applied.
    std::unique_ptr<TSerData> data = CreateSerData(part);
    Apply(setup, *data, part, args);
    return data;
}

// Moves the property `name` of `data` from `value` to one beside it: a
// switch flipped, a number 40 higher, a text (where `text`) with a dagger
// behind; a set or a list stays.
void MoveAside(TSerData& data, const QString& name, const QString& value, bool text)
{
    // "True" becomes "False", and a number such as "3" becomes "43". A text gets a dagger appended
    // when `text` is set, and a set in brackets stays. A value that stays equal to the loaded one
    // makes the check at 1172 fail, which the row's Sentinels must prevent.
    if (value == u"True" || value == u"False")
        SetNestedProperty(data, name, value == u"True" ? u"False"_s : u"True"_s);
    else if (bool isNumber = false; value.toInt(&isNumber), isNumber)
        SetNestedProperty(data, name, QString::number(value.toInt() + 40));
    else if (text && !value.startsWith(u"["))
        SetNestedProperty(data, name, value + u"\u2020"_s);
}

// The round trip of one part type's frame by `row`.
void CheckRoundTrip(TFrames& frames, P part, const TFrameRecipe& recipe, const TRoundTripRow& row)
{
    SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
    TSettingsFrame* frame = frames.Frame(part);
    ASSERT_NE(frame, nullptr);
    // Compares the class name after its namespace, so "pyrax::TFrameCsv" gives "TFrameCsv".
    ASSERT_EQ(QString::fromLatin1(frame->metaObject()->className()).section(u':', -1), FrameClassName(recipe.Class));
    EXPECT_TRUE(testing::UnnamedControls(frame).isEmpty()) << testing::UnnamedControls(frame).join(u", ").toStdString();
    // Created before Reset so that every step below counts into the same report tally.
    testing::TChangeReports reports;

    // Reset, then saved into a new object: the row's reset state.
    frame->Reset();
    std::unique_ptr<TSerData> saved = CreateSerData(part);
    // Saving the reset frame into a new object must yield exactly the row's reset state.
    frame->Save(*saved);
    std::unique_ptr<TSerData> expected = DataOf(part, row.ResetState, recipe.Args);
    // Save writes the part type into the object (1177 checks the same), so the expected object
    // gets it too.
    expected->FOpPartType = part;
    EXPECT_EQ(StoredPropertyDifferences(*saved, *expected), QStringList()) << "after Reset";

    // Loaded, then saved over a sample: the mapped values come back, the
    // others keep the sample's.
    const std::unique_ptr<TSerData> loaded = DataOf(part, row.Loaded, recipe.Args);
    frame->Load(*loaded);
    // The loaded values as texts, the target for every mapped property after Save.
    const TValues want = PropertyTexts(*loaded);
    std::unique_ptr<TSerData> target = CreateSerData(part);
    testing::FillSample(*target);
    // The filled sample before the sentinels, used to tell which values a sentinel chose.
    const TValues sample = PropertyTexts(*target);
    Apply(row.Sentinels, *target, part, recipe.Args);
    // Where the sample still holds the loaded value, a value beside it; a
    // text the row's sentinels chose stays as it is.
    for (const auto& [name, value] : PropertyTexts(*target)) {
        const auto loadedValue = want.find(name);
        // Only properties whose sample value equals the loaded one are moved. Empty values and
        // properties the loaded object lacks are left alone.
        if (value.isEmpty() || loadedValue == want.end() || value != loadedValue->second)
            continue;
        // A value a sentinel changed from the sample counts as chosen, so MoveAside leaves a
        // chosen text as it is.
        const bool chosen = sample.count(name) && sample.at(name) != value;
        MoveAside(*target, name, value, !chosen);
    }
    const TValues before = PropertyTexts(*target);
    frame->Save(*target);
    const TValues after = PropertyTexts(*target);
    for (const auto& [name, text] : after) {
        // A name missing from either map counts as an empty text.
        const QString loadedText = want.count(name) ? want.at(name) : QString();
        const QString beforeText = before.count(name) ? before.at(name) : QString();
        if (row.Mapped.Maps(part, recipe.Args, name)) {
            EXPECT_EQ(text, loadedText) << name.toStdString() << " (mapped)";
            // The value before Save must differ from the loaded one, or the test could not tell a
            // saved value from one the frame left alone.
            EXPECT_NE(beforeText, loadedText) << name.toStdString() << ": the sample cannot tell";
        } else {
            // The frame must leave a property it does not map exactly as the target held it before
            // Save.
            EXPECT_EQ(text, beforeText) << name.toStdString() << " (not mapped)";
        }
    }
    EXPECT_EQ(target->FOpPartType, part);
    // Reset, Load and Save run while the frame fills its own controls, so none of them may report
    // a change.
    EXPECT_EQ(reports.Count(), 0) << "Load and Reset report nothing";

    // Data of another class changes neither the frame nor itself.
    std::unique_ptr<TSerData> shown = CreateSerData(part);
    frame->Save(*shown);
    std::unique_ptr<TSerData> other;
    // Picks a data class the frame does not take: TTrimData, or TLineBreakData when the frame
    // takes trim data.
    if (frame->IsOwnData(TTrimData()))
        other = std::make_unique<TLineBreakData>();
    else
        other = std::make_unique<TTrimData>();
    const TValues otherBefore = PropertyTexts(*other);
    // Loading and saving foreign data must change neither that data nor what the frame shows, as
    // the save into `still` then proves.
    frame->Load(*other);
    frame->Save(*other);
    EXPECT_EQ(PropertyTexts(*other), otherBefore) << "saved into data of another class";
    std::unique_ptr<TSerData> still = CreateSerData(part);
    frame->Save(*still);
    EXPECT_EQ(StoredPropertyDifferences(*still, *shown), QStringList()) << "after loading data of another class";
    EXPECT_EQ(reports.Count(), 0);

    if (row.UserChange) {
        row.UserChange(frame);
        // No report came before, so the count taken now belongs to this one change and must equal
        // the row's Reports.
        EXPECT_EQ(reports.Take(), row.Reports) << "one user change";
    }
}

std::vector<C> AllFrameClasses()
{
    std::vector<C> classes;
    // Every frame class by ordinal, so a class added to the enum gets a test instance of its own.
    for (int ordinal = 0; ordinal < EnumCount<C>(); ++ordinal)
        classes.push_back(static_cast<C>(ordinal));
    return classes;
}

class FrameRoundTrip : public ::testing::TestWithParam<C> {};

// Checks every part type whose frame belongs to the parameter class, all with one TFrames, so the
// frames are reused between part types.
TEST_P(FrameRoundTrip, EveryPartTypeResetsLoadsAndSavesByItsRow)
{
    const C frameClass = GetParam();
    // Exactly one row must describe the class, since the round trip takes the first one it finds.
    const auto rows = std::count_if(RoundTripRows().begin(), RoundTripRows().end(),
                                    [&](const TRoundTripRow& row) { return row.Class == frameClass; });
    ASSERT_EQ(rows, 1) << FrameClassName(frameClass).toStdString()
                       << " needs exactly one row in the round-trip table of " << __FILE__;
    const TRoundTripRow& row = *std::find_if(RoundTripRows().begin(), RoundTripRows().end(),
                                             [&](const TRoundTripRow& r) { return r.Class == frameClass; });
    TFrames frames;
    int served = 0;
    for (const TPartTypeInfo& info : PartTypeCatalogue()) {
        const P part = info.Part;
        const std::optional<TFrameRecipe> recipe = FrameRecipeOf(part);
        // Part types without a frame, or served by another class, are skipped.
        if (!recipe || recipe->Class != frameClass)
            continue;
        ++served;
        CheckRoundTrip(frames, part, *recipe, row);
    }
    // A class with a row but no part type fails here.
    EXPECT_GT(served, 0) << FrameClassName(frameClass).toStdString() << " serves no part type";
}

INSTANTIATE_TEST_SUITE_P(EveryFrameClass, FrameRoundTrip, ::testing::ValuesIn(AllFrameClasses()),
                         [](const ::testing::TestParamInfo<C>& param) {
                             // Each instance is named by the class's enum name.
                             return EnumToName(param.param).toStdString();
                         });

TEST(FrameRoundTripTable, EveryPartTypeWithAFrameHasTheRowOfItsClass)
{
    int withFrame = 0;
    int withRow = 0;
    for (const TPartTypeInfo& info : PartTypeCatalogue()) {
        const std::optional<TFrameRecipe> recipe = FrameRecipeOf(info.Part);
        if (!recipe)
            continue;
        ++withFrame;
        // Counts the part types whose frame class has a row. Each such part type adds 1, so the
        // two counts match only when every part type with a frame is covered.
        withRow += std::any_of(RoundTripRows().begin(), RoundTripRows().end(),
                               [&](const TRoundTripRow& row) { return row.Class == recipe->Class; });
    }
    EXPECT_EQ(withRow, withFrame);
    // The count must exceed 150, so an empty catalogue cannot pass.
    EXPECT_GT(withFrame, 150);
}

} // namespace
} // namespace pyrax
