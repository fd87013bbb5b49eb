// Every part type served by the term, position, sequence, file-information
// and character-type frames: the reset state as saved data, a load and save
// round trip into an object whose other values must survive, and no change
// report while the frame fills its own controls.

#include "ui/frames/termframetesting_test.h"

#include "engine/operations/serdatasample_test.h"
#include "runtime/storage/properties.h"

#include <QtCore/QStringList>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using C = TFrameClass;
using P = TOperationPartType;
using TValues = std::map<QString, QString>;

// What a frame class shows: its reset state (the values that differ from a
// new data object), the values a test loads, the stored values that then
// must come back, and sentinel values for properties whose sample value
// could not tell a saved value from an untouched one.
struct TFrameCase {
    // A part type is tested with the first case whose class matches its recipe's class, as chosen
    // by find_if below.
    C Class;
    // These texts are set into a new object to build the expected save after Reset; none means a
    // reset frame saves what a new object holds.
    std::function<TValues(P, const TFrameArgs&)> ResetValues;
    // The texts are set into a new object that Load receives; properties not listed keep that
    // object's own values.
    std::function<TValues(P, const TFrameArgs&)> Loaded;
    // Save must write back exactly these properties from the loaded object; every other property
    // must keep the target's value.
    std::function<QStringList(P, const TFrameArgs&)> Mapped;
    // This may be left empty ({}), in which case no sentinels are applied.
    std::function<TValues(P)> Sentinels;
};

// An empty map, so the expected object is a new one apart from its part type.
TValues none(P, const TFrameArgs&)
{
    return {};
}

// Gives the sequence type that GetSpecialDataType assigns to the part, as an enum name, so
// expected values follow each part type.
QString sequenceTypeOf(P part)
{
    return EnumToName(GetSpecialDataType(part).SequenceType);
}

// These eight insert and move types take a single term with a before/after position, and their
// cases map no second term.
bool onlyBeforeAfter(P part)
{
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

// The four insert types among them expect "octAll" as their occurrence type.
bool allOccurrences(P part)
{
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

// These are the first term's properties as the part-word frame maps them; the whole-text cases map
// "Text" instead.
const QStringList kTermProperties{ u"SearchWord"_s, u"IgnoreCase"_s, u"WholeWords"_s, u"Regex"_s,
                                   u"OcrType"_s, u"OcrIndex"_s };

const std::vector<TFrameCase>& frameCases()
{
    // The table is built once; its functions are stateless and take the part and recipe arguments.
    static const std::vector<TFrameCase> cases = {
        { C::fcTextOcs, none,
          [](P, const TFrameArgs& args) {
              // Which occurrence type comes back depends on the recipe's arguments, so the
              // expectation reads them too.
              const bool all = args.TextOcsType == TTextOcsType::tooAllOcs;
              // The multi-line form uses CR LF, the form the term editor's memo returns.
              return TValues{ { u"Text"_s, args.TextOcsLines == TTextOcsLines::tolMultiLine ? u"ein\r\nzwei"_s : u"eins"_s },
                              { u"IgnoreCase"_s, u"False"_s },
                              { u"WholeWords"_s, u"True"_s },
                              { u"OcrType"_s, all ? u"octAll"_s : u"octIndexFromStart"_s },
                              { u"OcrIndex"_s, u"3"_s } };
          },
          [](P, const TFrameArgs&) {
              return QStringList{ u"Text"_s, u"IgnoreCase"_s, u"WholeWords"_s, u"Regex"_s, u"OcrType"_s, u"OcrIndex"_s };
          },
          {} },
        { C::fcText, none,
          [](P, const TFrameArgs&) {
              // IgnoreCase and OcrIndex are loaded but not mapped, so the save must leave the
              // target's values for them.
              return TValues{ { u"Text"_s, u"Wert\r\nzwei"_s }, { u"IgnoreCase"_s, u"False"_s }, { u"OcrIndex"_s, u"3"_s } };
          },
          [](P, const TFrameArgs&) { return QStringList{ u"Text"_s }; }, {} },
        { C::fcTextPartWord, none,
          [](P part, const TFrameArgs& args) {
              // The term has a line break only when the recipe makes the frame multi-line.
              const QString term1 = args.MultiLine ? u"a\r\nb"_s : u"ab"_s;
              // Before/after types load one term with "repAfter"; the others load a second term
              // and "repFromTo".
              if (onlyBeforeAfter(part))
                  return TValues{ { u"RelativePos"_s, u"repAfter"_s }, { u"SearchWord"_s, term1 },
                                  { u"IgnoreCase"_s, u"False"_s }, { u"WholeWords"_s, u"True"_s },
                                  { u"OcrType"_s, allOccurrences(part) ? u"octAll"_s : u"octIndexFromStart"_s },
                                  { u"OcrIndex"_s, u"3"_s } };
              return TValues{ { u"RelativePos"_s, u"repFromTo"_s }, { u"SearchWord"_s, term1 },
                              { u"IgnoreCase"_s, u"False"_s }, { u"WholeWords"_s, u"True"_s },
                              { u"OcrType"_s, u"octIndexFromStart"_s }, { u"OcrIndex"_s, u"3"_s },
                              { u"SearchWord2"_s, u"cd"_s }, { u"IgnoreCase2"_s, u"False"_s },
                              { u"Regex2"_s, u"True"_s }, { u"OcrType2"_s, u"octIndexFromStart"_s },
                              { u"OcrIndex2"_s, u"2"_s }, { u"Repetition"_s, u"warAll"_s } };
          },
          [](P part, const TFrameArgs&) {
              // This starts from a copy of the shared list and adds the position and repetition
              // properties.
              QStringList mapped = kTermProperties;
              mapped << u"RelativePos"_s << u"Repetition"_s;
              if (!onlyBeforeAfter(part))
                  mapped << u"SearchWord2"_s << u"IgnoreCase2"_s << u"WholeWords2"_s << u"Regex2"_s
                         << u"OcrType2"_s << u"OcrIndex2"_s;
              return mapped;
          },
          // The sample's Regex2 "True" equals the loaded one.
          [](P) { return TValues{ { u"Regex2"_s, u"False"_s } }; } },
        { C::fcTextPartType,
          [](P, const TFrameArgs&) { return TValues{ { u"CharType"_s, u"chtDigitGroup"_s } }; },
          [](P part, const TFrameArgs&) {
              // The same split as the part-word case applies: one character type for before/after
              // types, two with repetition for the rest.
              if (onlyBeforeAfter(part))
                  return TValues{ { u"RelativePos"_s, u"repAfter"_s }, { u"CharType"_s, u"chtUpper"_s },
                                  { u"OcrType"_s, allOccurrences(part) ? u"octAll"_s : u"octIndexFromStart"_s },
                                  { u"OcrIndex"_s, u"3"_s } };
              return TValues{ { u"RelativePos"_s, u"repBetween"_s }, { u"CharType"_s, u"chtUpper"_s },
                              { u"OcrIndex"_s, u"3"_s }, { u"CharType2"_s, u"chtSpace"_s },
                              { u"OcrIndex2"_s, u"2"_s }, { u"Repetition"_s, u"warXTimes"_s },
                              { u"RepetitionCount"_s, u"5"_s } };
          },
          [](P part, const TFrameArgs&) {
              QStringList mapped{ u"RelativePos"_s, u"CharType"_s, u"OcrType"_s, u"OcrIndex"_s };
              if (!onlyBeforeAfter(part))
                  mapped << u"CharType2"_s << u"OcrType2"_s << u"OcrIndex2"_s << u"Repetition"_s
                         << u"RepetitionCount"_s;
              return mapped;
          },
          [](P) { return TValues{ { u"Repetition"_s, u"warAll"_s }, { u"RelativePos"_s, u"repFrom"_s } }; } },
        { C::fcRelCharPos, none,
          [](P, const TFrameArgs&) {
              // Both positions count from the end, and the sentinels set other values so that a
              // saved value is told apart from an untouched one.
              return TValues{ { u"RelativePos"_s, u"repBetween"_s }, { u"StartPos"_s, u"4"_s },
                              { u"StartPosType"_s, u"octIndexFromEnd"_s }, { u"EndPos"_s, u"6"_s },
                              { u"EndPosType"_s, u"octIndexFromEnd"_s } };
          },
          [](P, const TFrameArgs&) {
              return QStringList{ u"RelativePos"_s, u"StartPos"_s, u"StartPosType"_s, u"EndPos"_s, u"EndPosType"_s };
          },
          [](P) { return TValues{ { u"EndPosType"_s, u"octIndexFromStart"_s }, { u"RelativePos"_s, u"repUntil"_s } }; } },
        { C::fcRelChars, none,
          [](P, const TFrameArgs&) {
              // Only SearchWord and RelativePos are mapped; the loaded IgnoreCase and OcrIndex
              // check that the frame leaves them alone.
              return TValues{ { u"SearchWord"_s, u".,;"_s }, { u"RelativePos"_s, u"repSurround"_s },
                              { u"IgnoreCase"_s, u"False"_s }, { u"OcrIndex"_s, u"3"_s } };
          },
          [](P, const TFrameArgs&) { return QStringList{ u"SearchWord"_s, u"RelativePos"_s }; }, {} },
        { C::fcSequence,
          [](P part, const TFrameArgs&) {
              // The frame starts numbers at "0001"; a new object holds "001".
              return TValues{ { u"StartValue"_s, u"0001"_s }, { u"SequenceType"_s, sequenceTypeOf(part) } };
          },
          [](P part, const TFrameArgs&) {
              // "BCD" goes with the letters format, and the sequence type stays the one the part
              // prescribes.
              return TValues{ { u"Increment"_s, u"3"_s }, { u"StartValue"_s, u"BCD"_s }, { u"Prefix"_s, u"Nr. "_s },
                              { u"Suffix"_s, u")"_s }, { u"SequenceFormat"_s, u"seqLetters"_s },
                              { u"SequenceType"_s, sequenceTypeOf(part) } };
          },
          [](P, const TFrameArgs&) {
              return QStringList{ u"Increment"_s, u"RestartFlags"_s, u"StartValue"_s, u"Prefix"_s,
                                  u"Suffix"_s, u"SequenceType"_s, u"SequenceFormat"_s };
          },
          [](P part) {
              // The sentinel takes the other sequence type, so the saved one can be seen.
              const bool random = GetSpecialDataType(part).SequenceType == TSequenceType::sqtRandom;
              return TValues{ { u"SequenceType"_s, random ? u"sqtOrdered"_s : u"sqtRandom"_s },
                              { u"SequenceFormat"_s, u"seqNumber"_s } };
          } },
        { C::fcShiftPos, none,
          [](P, const TFrameArgs&) {
              return TValues{ { u"Value"_s, u"12"_s }, { u"MoveToType"_s, u"mtoMoveToLeft"_s } };
          },
          [](P, const TFrameArgs&) { return QStringList{ u"Value"_s, u"MoveToType"_s }; }, {} },
        { C::fcSimplePos, none,
          [](P, const TFrameArgs&) {
              return TValues{ { u"Pos"_s, u"8"_s }, { u"PosType"_s, u"octIndexFromEnd"_s } };
          },
          [](P, const TFrameArgs&) { return QStringList{ u"Pos"_s, u"PosType"_s }; },
          [](P) { return TValues{ { u"PosType"_s, u"octIndexFromStart"_s } }; } },
        { C::fcFileInfo, none,
          [](P, const TFrameArgs&) { return TValues{ { u"FileProperty"_s, u"sokPath"_s } }; },
          [](P, const TFrameArgs&) { return QStringList{ u"FileProperty"_s }; }, {} },
        { C::fcCharTypeSimple,
          [](P, const TFrameArgs&) { return TValues{ { u"CharType"_s, u"chtDigitGroup"_s } }; },
          [](P, const TFrameArgs&) {
              return TValues{ { u"CharType"_s, u"chtPunctExclAp"_s }, { u"OcrType"_s, u"octIndexFromEnd"_s },
                              { u"OcrIndex"_s, u"4"_s } };
          },
          [](P, const TFrameArgs&) { return QStringList{ u"CharType"_s, u"OcrType"_s, u"OcrIndex"_s }; },
          [](P) { return TValues{ { u"OcrType"_s, u"octIndexFromStart"_s } }; } },
        { C::fcTypeOcs,
          [](P, const TFrameArgs&) { return TValues{ { u"CharType"_s, u"chtDigitGroup"_s } }; },
          [](P, const TFrameArgs&) {
              return TValues{ { u"CharType"_s, u"chtUpper"_s }, { u"OcrType"_s, u"octAll"_s }, { u"OcrIndex"_s, u"2"_s } };
          },
          [](P, const TFrameArgs&) { return QStringList{ u"CharType"_s, u"OcrType"_s, u"OcrIndex"_s }; }, {} },
        { C::fcRemoveSpaces, none,
          [](P, const TFrameArgs&) {
              // Set-valued texts use the bracket form; the sample-adjusting loop in the test
              // leaves such values unchanged.
              return TValues{ { u"TrimType"_s, u"trtLinesWoText"_s }, { u"TrimOptions"_s, u"[trmSpaces,trmControlChars]"_s } };
          },
          [](P, const TFrameArgs&) { return QStringList{ u"TrimType"_s, u"TrimOptions"_s }; }, {} },
    };
    return cases;
}

std::unique_ptr<TSerData> dataWith(P part, const TValues& values)
{
    // Each value is set by property name. A false return fails the test and names the pair, and
    // the loop goes on with the next one.
    std::unique_ptr<TSerData> data = CreateSerData(part);
    for (const auto& [name, text] : values)
        EXPECT_TRUE(SetPropertyText(*data, name, text)) << name.toStdString() << " = " << text.toStdString();
    return data;
}

TEST(TermFrames, EveryPartTypeResetsLoadsAndSavesByItsMapping)
{
    TFrames frames;
    int covered = 0;
    // Every ordinal of the part enum is visited. Parts with no recipe, or whose class has no case
    // here, are skipped rather than failed.
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const auto part = static_cast<P>(ordinal);
        const std::optional<TFrameRecipe> recipe = FrameRecipeOf(part);
        if (!recipe)
            continue;
        const auto found = std::find_if(frameCases().begin(), frameCases().end(),
                                         [&](const TFrameCase& c) { return c.Class == recipe->Class; });
        if (found == frameCases().end())
            continue;
        const TFrameCase& frameCase = *found;
        // Only tested parts count, and the final check requires more than 100 of them.
        ++covered;
        SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
        TSettingsFrame* frame = frames.Frame(part);
        ASSERT_NE(frame, nullptr);
        // Taking the text after the last colon drops the namespace, so "ns::Name" compares as
        // "Name".
        ASSERT_EQ(QString::fromLatin1(frame->metaObject()->className()).section(u':', -1), FrameClassName(recipe->Class));
        // The reports object exists before Reset, and the count checked at the end is expected to
        // stay zero through Reset, Load and both saves.
        testing::TChangeReports reports;

        // Reset, then saved into a new object: the frame's reset values.
        frame->Reset();
        // Saving into a new object means any property Save does not write keeps its new-object
        // value and has to match the expectation.
        std::unique_ptr<TSerData> saved = CreateSerData(part);
        frame->Save(*saved);
        std::unique_ptr<TSerData> expected = dataWith(part, frameCase.ResetValues(part, recipe->Args));
        expected->FOpPartType = part;
        // An empty list means no stored property differs.
        EXPECT_EQ(StoredPropertyDifferences(*saved, *expected), QStringList()) << "after Reset";

        // Loaded, then saved over sentinels: mapped values come back, the
        // others keep the sentinel.
        const std::unique_ptr<TSerData> loaded = dataWith(part, frameCase.Loaded(part, recipe->Args));
        // The loaded object is a new one with the case's values applied.
        frame->Load(*loaded);
        std::unique_ptr<TSerData> target = CreateSerData(part);
        // The target starts filled with sample values, so a property Save writes can differ from
        // one it leaves.
        testing::FillSample(*target);
        const TValues sentinels = frameCase.Sentinels ? frameCase.Sentinels(part) : TValues{};
        for (const auto& [name, text] : sentinels)
            SetPropertyText(*target, name, text);
        // Where the sample happens to hold the loaded value, a value beside it.
        for (const QString& name : target->GetPropertiesToSerialize()) {
            // Any property whose sample already equals the loaded value is changed, since an
            // unchanged target could not show whether Save wrote it.
            const QString value = GetPropertyText(*target, name);
            if (name == u"OpPartType" || value != GetPropertyText(*loaded, name))
                continue;
            // "True" becomes "False" and the reverse; a number grows by 40, so 3 becomes 43; other
            // text gets one character appended.
            if (value == u"True" || value == u"False")
                SetPropertyText(*target, name, value == u"True" ? u"False"_s : u"True"_s);
            else if (bool isNumber = false; value.toInt(&isNumber), isNumber)
                SetPropertyText(*target, name, QString::number(value.toInt() + 40));
            else if (!value.startsWith(u"[") && !sentinels.count(name))
                SetPropertyText(*target, name, value + u"\u2020"_s);
        }
        // The snapshot keeps the target's values from before Save, so the untouched values are
        // still known after Save overwrites the target.
        const std::unique_ptr<TSerData> sentinel = CreateSerData(part);
        AssignStoredProperties(*sentinel, *target);
        frame->Save(*target);
        const QStringList mapped = frameCase.Mapped(part, recipe->Args);
        for (const QString& name : target->GetPropertiesToSerialize()) {
            if (name == u"OpPartType")
                continue;
            // Mapped properties must equal the loaded value and all others the snapshot. For
            // example, the plain text case loads IgnoreCase "False", and the target must still
            // hold the snapshot's value.
            const QString want = mapped.contains(name) ? GetPropertyText(*loaded, name) : GetPropertyText(*sentinel, name);
            EXPECT_EQ(GetPropertyText(*target, name), want)
                << name.toStdString() << (mapped.contains(name) ? " (mapped)" : " (not mapped)");
            if (mapped.contains(name)) {
                // If the snapshot already held the loaded value, the check above would pass even
                // had Save written nothing; a Sentinels entry resolves such a case.
                EXPECT_NE(GetPropertyText(*sentinel, name), want) << name.toStdString() << ": the sentinel cannot tell";
            }
        }
        EXPECT_EQ(target->FOpPartType, part);
        EXPECT_EQ(reports.Count(), 0) << "Load and Reset report nothing";
    }
    // This guards against the skips above quietly leaving most part types untested.
    EXPECT_GT(covered, 100);
}

} // namespace
} // namespace pyrax
