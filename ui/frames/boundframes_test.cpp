// Every part type served by the case, indent, line-break, blank-line,
// term-list, encoding, variable, file-content and date frames: the reset
// state as saved data, a load and save round trip into an object whose
// other values must survive, and no change report while the frame fills its
// own controls; then the behaviours these frames add.

#include "ui/frames/blanklines.h"
#include "ui/frames/indentframes.h"
#include "ui/frames/linebreakframes.h"
#include "ui/frames/notationcriteria.h"
#include "ui/frames/sourceframes.h"
#include "ui/frames/termframetesting_test.h"
#include "ui/frames/textframes.h"
#include "ui/frames/variableframes.h"
#include "ui/main/fakeservices_test.h"

#include "engine/operations/serdatasample_test.h"
#include "engine/processing/processor.h"
#include "kit/memo.h"
#include "runtime/storage/properties.h"
#include "runtime/system/system.h"
#include "testing/widgets.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using C = TFrameClass;
using P = TOperationPartType;
using TValues = std::map<QString, QString>;

// What a frame class shows: the values that differ from a new data object
// after Reset, the values a test loads ("PartInfo.Value" reaches into a
// nested object), the properties the frame maps, and sentinels that the
// saved object starts with (they must differ from the loaded values).
struct TBoundCase {
    C Class;
    TValues ResetValues;
    TValues Loaded;
    QStringList Mapped;
    TValues Sentinels;
};

const TValues kIndentPart{ { u"PartInfo.Amount"_s, u"amtMinus"_s }, { u"PartInfo.Value"_s, u"4"_s },
                           { u"PartInfo.Whitespace"_s, u"wstSpace"_s } };
const TValues kIndentSentinels{ { u"PartInfo.Amount"_s, u"amtPlus"_s }, { u"PartInfo.Whitespace"_s, u"wstTab"_s },
                                { u"RelPos"_s, u"repAbove"_s } };
const QStringList kIndentMapped{ u"PartInfo.Amount"_s, u"PartInfo.Value"_s, u"PartInfo.Whitespace"_s };

TValues merged(TValues a, const TValues& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

const std::vector<TBoundCase>& boundCases()
{
    static const std::vector<TBoundCase> cases = {
        { C::fcNotationCriteria, {}, { { u"Operation"_s, u"nooUpFirstChar"_s } }, { u"CaseType"_s, u"Operation"_s },
          { { u"CaseType"_s, u"catLowerCase"_s }, { u"Operation"_s, u"nooUpAll"_s } } },
        { C::fcIndent, {}, kIndentPart, kIndentMapped, kIndentSentinels },
        { C::fcIndentLikeLineX, { { u"PartInfo.Value"_s, u"0"_s } }, merged(kIndentPart, { { u"IntValue"_s, u"5"_s } }),
          kIndentMapped + QStringList{ u"IntValue"_s }, kIndentSentinels },
        { C::fcIndentLikeLineRel, { { u"PartInfo.Value"_s, u"0"_s } },
          merged(kIndentPart, { { u"IntValue"_s, u"5"_s }, { u"RelPos"_s, u"repBeyond"_s } }),
          kIndentMapped + QStringList{ u"IntValue"_s, u"RelPos"_s }, kIndentSentinels },
        { C::fcIndentLikeLineWithTxt, { { u"PartInfo.Value"_s, u"0"_s } },
          merged(kIndentPart, { { u"TextValue"_s, u"Kapitel"_s }, { u"RelPos"_s, u"repBeyond"_s } }),
          kIndentMapped + QStringList{ u"TextValue"_s, u"RelPos"_s }, kIndentSentinels },
        { C::fcLineBreak, {}, { { u"LineBreak"_s, u"lbr13"_s }, { u"Count"_s, u"3"_s } }, { u"LineBreak"_s, u"Count"_s },
          {} },
        { C::fcRemoveLineBreaks, {}, { { u"DeleteOperation"_s, u"deoDeleteTrailingLineBreak"_s } },
          { u"DeleteOperation"_s }, { { u"DeleteOperation"_s, u"deoDeleteLineBreaks"_s } } },
        // A new object holds "automatic", which the frame shows as CR LF.
        { C::fcConvertLineBreaks, { { u"LineBreak"_s, u"lbr1310"_s } }, { { u"LineBreak"_s, u"lbr13"_s } },
          { u"LineBreak"_s }, {} },
        { C::fcRemoveBlankLines, {},
          { { u"Operation"_s, u"ldoDeleteBlanksLineNumber"_s }, { u"OcrIndex"_s, u"2"_s },
            { u"OcrType"_s, u"octIndexFromEnd"_s } },
          { u"Operation"_s, u"OcrIndex"_s, u"OcrType"_s, u"Value"_s },
          { { u"OcrType"_s, u"octIndexFromStart"_s }, { u"Value"_s, u"9"_s } } },
        { C::fcTextAndCount, {}, { { u"Text"_s, u"Zeile"_s }, { u"Count"_s, u"3"_s } }, { u"Text"_s, u"Count"_s }, {} },
        { C::fcLinesAsColumn, {},
          { { u"Text"_s, u"eins\r\nzwei"_s }, { u"Prefix"_s, u"<"_s }, { u"Suffix"_s, u">"_s },
            { u"RepeatText"_s, u"True"_s } },
          { u"Text"_s, u"Prefix"_s, u"Suffix"_s, u"RepeatText"_s }, { { u"RepeatText"_s, u"False"_s } } },
        { C::fcEncoding, {}, { { u"CodePage"_s, u"65001"_s }, { u"WriteBOM"_s, u"True"_s } },
          { u"CodePage"_s, u"WriteBOM"_s }, { { u"CodePage"_s, u"1252"_s }, { u"WriteBOM"_s, u"False"_s } } },
        { C::fcVariable, {}, { { u"Value"_s, u"4"_s }, { u"Name"_s, u"nicht gezeigt"_s } }, { u"Value"_s }, {} },
        { C::fcSaveToVariable, {}, { { u"Value"_s, u"4"_s }, { u"Name"_s, u"Summe"_s } }, { u"Value"_s, u"Name"_s },
          {} },
        { C::fcFileContent, {},
          { { u"FilePath"_s, u"/tmp/a.txt"_s }, { u"ExecuteScript"_s, u"True"_s }, { u"ScriptPath"_s, u"/tmp/b.sh"_s } },
          { u"FilePath"_s, u"ExecuteScript"_s, u"ScriptPath"_s }, { { u"ExecuteScript"_s, u"False"_s } } },
        { C::fcCurrentDate, {}, { { u"Text"_s, u"yyyy-mm-dd"_s } }, { u"Text"_s }, {} },
    };
    return cases;
}

// The stored properties of `object` by name, nested ones as "PartInfo.Value".
TValues propertyTexts(const TStoredObject& object, const QString& prefix = {})
{
    TValues texts;
    const TPropertyTable& table = object.StoredProperties();
    for (const QString& name : object.GetPropertiesToSerialize()) {
        if (name == u"OpPartType")
            continue;
        const TPropertyInfo& info = *table.Find(name);
        if (const TStoredObject* nested = info.NestedOf(object))
            texts.merge(propertyTexts(*nested, prefix + name + u'.'));
        else
            texts[prefix + name] = info.GetText(object);
    }
    return texts;
}

void setProperty(TStoredObject& object, const QString& name, const QString& text)
{
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0) {
        EXPECT_TRUE(SetPropertyText(object, name, text)) << name.toStdString() << " = " << text.toStdString();
        return;
    }
    const TPropertyInfo* info = object.StoredProperties().Find(name.left(dot));
    ASSERT_TRUE(info && info->Nested) << name.toStdString();
    setProperty(*info->Nested(object), name.mid(dot + 1), text);
}

std::unique_ptr<TSerData> dataWith(P part, const TValues& values)
{
    std::unique_ptr<TSerData> data = CreateSerData(part);
    for (const auto& [name, text] : values)
        setProperty(*data, name, text);
    return data;
}

TEST(BoundFrames, EveryPartTypeResetsLoadsAndSavesByItsMapping)
{
    TFrames frames;
    std::set<C> covered;
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const auto part = static_cast<P>(ordinal);
        const std::optional<TFrameRecipe> recipe = FrameRecipeOf(part);
        if (!recipe)
            continue;
        const auto found = std::find_if(boundCases().begin(), boundCases().end(),
                                        [&](const TBoundCase& c) { return c.Class == recipe->Class; });
        if (found == boundCases().end())
            continue;
        const TBoundCase& frameCase = *found;
        covered.insert(frameCase.Class);
        SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
        TSettingsFrame* frame = frames.Frame(part);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(QString::fromLatin1(frame->metaObject()->className()).section(u':', -1), FrameClassName(recipe->Class));
        EXPECT_TRUE(testing::UnnamedControls(frame).isEmpty()) << testing::UnnamedControls(frame).join(u", ").toStdString();
        testing::TChangeReports reports;

        // Reset, then saved into a new object: the frame's reset values.
        frame->Reset();
        std::unique_ptr<TSerData> saved = CreateSerData(part);
        frame->Save(*saved);
        std::unique_ptr<TSerData> expected = dataWith(part, frameCase.ResetValues);
        expected->FOpPartType = part;
        EXPECT_EQ(StoredPropertyDifferences(*saved, *expected), QStringList()) << "after Reset";

        // Loaded, then saved over sentinels: mapped values come back, the
        // others keep their sentinel.
        const std::unique_ptr<TSerData> loaded = dataWith(part, frameCase.Loaded);
        frame->Load(*loaded);
        std::unique_ptr<TSerData> target = CreateSerData(part);
        testing::FillSample(*target);
        for (const auto& [name, text] : frameCase.Sentinels)
            setProperty(*target, name, text);
        const TValues before = propertyTexts(*target);
        frame->Save(*target);
        const TValues after = propertyTexts(*target);
        const TValues want = propertyTexts(*loaded);
        for (const auto& [name, text] : after) {
            if (frameCase.Mapped.contains(name)) {
                EXPECT_EQ(text, want.at(name)) << name.toStdString() << " (mapped)";
                EXPECT_NE(before.at(name), want.at(name)) << name.toStdString() << ": the sentinel cannot tell";
            } else {
                EXPECT_EQ(text, before.at(name)) << name.toStdString() << " (not mapped)";
            }
        }
        EXPECT_EQ(target->FOpPartType, part);
        EXPECT_EQ(reports.Count(), 0) << "Load and Reset report nothing";

        // Data of another class changes nothing.
        TTrimData other;
        frame->Load(other);
        std::unique_ptr<TSerData> again = CreateSerData(part);
        frame->Save(*again);
        std::unique_ptr<TSerData> once = CreateSerData(part);
        frame->Save(*once);
        EXPECT_EQ(StoredPropertyDifferences(*again, *once), QStringList());
    }
    EXPECT_EQ(covered.size(), boundCases().size());
}

// Saves `frame` into a new object of its part type.
template <class TData>
TData savedFrom(TSettingsFrame* frame)
{
    TData data;
    frame->Save(data);
    return data;
}

TEST(BoundFrames, CaseChoicesStoreCaseAndRule)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameNotationCriteria>(frames, P::optChangeTextCaseBySpecification);
    frame->Reset();
    EXPECT_EQ(frame->TypeButton()->ShownText(), u"Schreibe nach Leerzeichen groß"_s);
    testing::TChangeReports reports;
    testing::Choose(frame->TypeButton(), TFrameNotationCriteria::kLowerCaseId);
    EXPECT_EQ(reports.Take(), 1);
    TNotationData data = savedFrom<TNotationData>(frame);
    EXPECT_EQ(data.FCaseType, TCaseType::catLowerCase);
    EXPECT_EQ(static_cast<int>(data.FOperation), 0);
    frame->Reset();
    frame->Load(data);
    EXPECT_EQ(frame->TypeButton()->TextId(), TFrameNotationCriteria::kLowerCaseId);
    // The upper-case rules sit in a submenu and show a button text of their own.
    testing::Choose(frame->TypeButton(), TNotationOperation::nooUpFirstLetter);
    EXPECT_EQ(frame->TypeButton()->ShownText(), u"Schreibe den ersten Buchstaben groß"_s);
    EXPECT_EQ(savedFrom<TNotationData>(frame).FCaseType, TCaseType::catUpperCase);
}

TEST(BoundFrames, IndentLikeAnotherLineHasNoExactAmountAndResetsToPlusZero)
{
    TFrames frames;
    auto* like = testing::FrameOf<TFrameIndentLikeLineRel>(frames, P::optIndentLinesLikeRelativeLine);
    TIndentData stored;
    stored.FPartInfo.FAmount = TAmountType::amtExactly;
    stored.FPartInfo.FValue = 3;
    like->Load(stored);
    EXPECT_EQ(like->IndentPart()->AmountButton()->TextId(), static_cast<int>(TAmountType::amtPlus));
    EXPECT_FALSE(like->IndentPart()->AmountButton()->TriggerMenuItem(static_cast<int>(TAmountType::amtExactly)));
    EXPECT_EQ(savedFrom<TIndentData>(like).FPartInfo.FAmount, TAmountType::amtPlus);
    like->Reset();
    EXPECT_EQ(savedFrom<TIndentData>(like).FPartInfo.FValue, 0);

    auto* plain = testing::FrameOf<TFrameIndent>(frames, P::optIndentLinesLikeSpecified);
    plain->Reset();
    const TIndentData reset = savedFrom<TIndentData>(plain);
    EXPECT_EQ(reset.FPartInfo.FAmount, TAmountType::amtPlus);
    EXPECT_EQ(reset.FPartInfo.FValue, 1);
    testing::TChangeReports reports;
    testing::Choose(plain->IndentPart()->AmountButton(), TAmountType::amtExactly);
    testing::TypeInto(plain->IndentPart()->AmountEdit(), 7);
    EXPECT_GE(reports.Take(), 2);
    EXPECT_EQ(savedFrom<TIndentData>(plain).FPartInfo.FAmount, TAmountType::amtExactly);
    EXPECT_EQ(savedFrom<TIndentData>(plain).FPartInfo.FValue, 7);
}

TEST(BoundFrames, LineBreakChoicesAndConversion)
{
    TFrames frames;
    auto* convert = testing::FrameOf<TFrameConvertLineBreaks>(frames, P::optChangeLineBreaks);
    TLineBreakData automatic;
    convert->Load(automatic);
    EXPECT_TRUE(convert->CrLfButton()->isChecked());
    testing::TChangeReports reports;
    convert->LfButton()->click();
    EXPECT_EQ(reports.Take(), 1) << "one report per choice";
    EXPECT_EQ(savedFrom<TLineBreakData>(convert).FLineBreak, TLineBreak::lbr10);
    convert->CrLfButton()->click();
    EXPECT_EQ(savedFrom<TLineBreakData>(convert).FLineBreak, TLineBreak::lbr1310);

    auto* insert = testing::FrameOf<TFrameLineBreak>(frames, P::optInsertTextLineBreak);
    insert->Reset();
    testing::Choose(insert->TypeButton(), TLineBreak::lbr10);
    testing::TypeInto(insert->CountEdit(), 4);
    const TLineBreakData saved = savedFrom<TLineBreakData>(insert);
    EXPECT_EQ(saved.FLineBreak, TLineBreak::lbr10);
    EXPECT_EQ(saved.FCount, 4);
}

TEST(BoundFrames, BlankLinesShowTheStoredKindAndCountFromOne)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameRemoveBlankLines>(frames, P::optRemoveLinesBlanks);
    TBlankLineData stored;
    stored.FOperation = TLineDeleteOperation::ldoDeleteBlanksLineNumber;
    stored.FOcrIndex = 2;
    stored.FOcrType = TOccurrenceType::octIndexFromEnd;
    frame->Load(stored);
    EXPECT_TRUE(frame->OccurrenceButton()->isChecked());
    EXPECT_EQ(frame->OccurrenceEdit()->Value(), 3);
    EXPECT_EQ(frame->OcrTypeButton()->ShownText(), u"vom Ende"_s);

    TBlankLineData trim;
    trim.FTrimType = TTrimType::trtEnd;
    frame->Load(trim);
    EXPECT_EQ(frame->TrimTypeButton()->ShownText(), u"am Ende"_s);

    testing::TChangeReports reports;
    frame->MaxInARowButton()->click();
    testing::TypeInto(frame->MaxEdit(), 2);
    EXPECT_GE(reports.Take(), 2);
    const TBlankLineData saved = savedFrom<TBlankLineData>(frame);
    EXPECT_EQ(saved.FOperation, TLineDeleteOperation::ldoDeleteBlanksMoreThanXLines);
    EXPECT_EQ(saved.FValue, 2);
}

TEST(BoundFrames, RepeatedLinesReadTextAndMaxLinesInEitherLanguage)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameTextAndCount>(frames, P::optRemoveLinesRepetitions);
    auto* text = testing::FindChildByName<QLabel>(frame, u"lblText"_s);
    auto* count = testing::FindChildByName<QLabel>(frame, u"lblCount"_s);
    ASSERT_TRUE(text && count);
    EXPECT_EQ(text->text(), u"Text:"_s);
    EXPECT_EQ(count->text(), u"Max. Zeilen:"_s);
    testing::TEnglishLanguage english;
    frames.UpdateCtrlsLanguage();
    EXPECT_EQ(count->text(), u"Max. lines:"_s);
}

TEST(BoundFrames, TermListRepeatReadsRepeatNotRetryInEnglish)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameLinesAsColumn>(frames, P::optInsertLineTextList);
    auto* repeat = testing::FindChildByName<QCheckBox>(frame, u"chkRepeat"_s);
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->text(), u"Wiederholen"_s);
    testing::TEnglishLanguage english;
    frames.UpdateCtrlsLanguage();
    EXPECT_EQ(repeat->text(), u"Repeat"_s);
}

TEST(BoundFrames, TermListKeepsEveryTermOnItsOwnLine)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameLinesAsColumn>(frames, P::optInsertLineTextList);
    TLinesAsColumnData stored;
    stored.FText = u"a\nb\u2028c"_s;
    stored.FPrefix = u"<\r\n"_s;
    stored.FSuffix = u"\n>"_s;
    frame->Load(stored);
    const TLinesAsColumnData saved = savedFrom<TLinesAsColumnData>(frame);
    EXPECT_EQ(saved.FText, u"a\r\nb\r\nc"_s);
    EXPECT_EQ(saved.FPrefix, u"<"_s);
    EXPECT_EQ(saved.FSuffix, u">"_s);
}

TEST(BoundFrames, ByteOrderMarkOnlyForUtf8)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameEncoding>(frames, P::optChangeEncoding);
    frame->Reset();
    EXPECT_EQ(savedFrom<TEncodingData>(frame).FCodePage, TEncodingData().FCodePage);
    testing::Choose(frame->TypeButton(), TFrameEncoding::kUtf8);
    EXPECT_TRUE(IsShown(frame->BomBox()));
    frame->BomBox()->setChecked(true);
    EXPECT_TRUE(savedFrom<TEncodingData>(frame).FWriteBOM);
    testing::Choose(frame->TypeButton(), 1200);
    EXPECT_FALSE(IsShown(frame->BomBox()));
    const TEncodingData saved = savedFrom<TEncodingData>(frame);
    EXPECT_EQ(saved.FCodePage, 1200u);
    EXPECT_FALSE(saved.FWriteBOM);
}

TEST(BoundFrames, SaveToVariableKeepsTheCurrentNameForABlankNewName)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameSaveToVariable>(frames, P::optSaveToVariable);
    frame->Reset();
    testing::TChangeReports reports;
    testing::Choose(frame->TypeButton(), 2);
    EXPECT_EQ(reports.Take(), 1);
    frame->CurrentNameEdit()->SetText(u"Alt"_s);
    testing::TypeInto(frame->NewNameEdit(), u"   "_s);
    TVariableData saved = savedFrom<TVariableData>(frame);
    EXPECT_EQ(saved.FValue, 2);
    EXPECT_EQ(saved.FName, u"Alt"_s);
    testing::TypeInto(frame->NewNameEdit(), u"Neu"_s);
    EXPECT_EQ(savedFrom<TVariableData>(frame).FName, u"Neu"_s);

    // Without an action list naming them, the variables show their number only.
    TPmItemDataList items;
    FillVariableItems(items);
    ASSERT_EQ(items.Count(), 20);
    EXPECT_EQ(items[0].Caption, u"Variable  1"_s);
    EXPECT_EQ(items[19].Caption, u"Variable  20"_s);
}

TEST(BoundFrames, DateResetButtonReportsOnceWithTheSystemFormat)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameCurrentDate>(frames, P::optSaveCurrentDateTime);
    TDateTimeFormatData stored;
    stored.FText = u"hh:nn"_s;
    frame->Load(stored);
    testing::TChangeReports reports;
    frame->ResetButton()->click();
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(savedFrom<TDateTimeFormatData>(frame).FText, GetSystemDateTimeFormat());
}

// The session's program permission, restored at the end of a test.
class TProgramPermissionScope {
public:
    TProgramPermissionScope() : FBefore(TProcessor::SessionProgramPermission()) {}
    ~TProgramPermissionScope()
    {
        TProcessor::SetSessionProgramPermission(FBefore);
        SetProgramConsent({});
    }
    TProgramPermissionScope(const TProgramPermissionScope&) = delete;
    TProgramPermissionScope& operator=(const TProgramPermissionScope&) = delete;

private:
    TProgramPermission FBefore;
};

TEST(BoundFrames, FileContentProgramRunsOnlyWhenTheUserEnteredOrAllowedIt)
{
    TProgramPermissionScope scope;
    TProcessor::SetSessionProgramPermission(TProgramPermission());
    QStringList asked;
    bool answer = false;
    SetProgramConsent([&](QWidget*, const QString& program) {
        asked << program;
        return answer;
    });
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameFileContent>(frames, P::optSaveFileContent);

    // Loaded with the settings: not allowed, and the load asks nothing.
    TFileContentData stored;
    stored.FExecuteScript = true;
    stored.FScriptPath = u"/opt/profil/skript.sh"_s;
    frame->Load(stored);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(TProcessor::SessionProgramPermission().IsAllowed(stored.FScriptPath));
    // Ticking the box again asks; a "no" keeps it forbidden, a "yes" allows it.
    frame->ExecuteScriptBox()->click();
    frame->ExecuteScriptBox()->click();
    EXPECT_EQ(asked, QStringList{ stored.FScriptPath });
    EXPECT_FALSE(TProcessor::SessionProgramPermission().IsAllowed(stored.FScriptPath));
    answer = true;
    frame->ExecuteScriptBox()->click();
    frame->ExecuteScriptBox()->click();
    EXPECT_TRUE(TProcessor::SessionProgramPermission().IsAllowed(stored.FScriptPath));

    // A program the user names here is allowed without a question.
    asked.clear();
    testing::TypeInto(frame->ScriptPathEdit(), u"/usr/bin/eigenes"_s);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(TProcessor::SessionProgramPermission().IsAllowed(u"/usr/bin/eigenes"_s));
}

TEST(BoundFrames, FileContentPathsComeFromTheFileDialog)
{
    TProgramPermissionScope scope;
    auto services = std::make_shared<testing::TFakeUiServices>();
    services->OpenFiles = QStringList{ u"/tmp/gew\u00e4hlt.txt"_s };
    const std::shared_ptr<IUiServices> before = SetUiServices(services);
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameFileContent>(frames, P::optSaveFileContent);
    frame->Reset();
    testing::TChangeReports reports;
    frame->SelectFilePathButton()->click();
    EXPECT_EQ(reports.Take(), 1);
    frame->SelectScriptPathButton()->click();
    frame->ExecuteScriptBox()->click();
    const TFileContentData saved = savedFrom<TFileContentData>(frame);
    EXPECT_EQ(saved.FFilePath, u"/tmp/gew\u00e4hlt.txt"_s);
    EXPECT_EQ(saved.FScriptPath, u"/tmp/gew\u00e4hlt.txt"_s);
    EXPECT_TRUE(saved.FExecuteScript);
    EXPECT_TRUE(TProcessor::SessionProgramPermission().IsAllowed(saved.FScriptPath));
    SetUiServices(before);
}

} // namespace
} // namespace pyrax
