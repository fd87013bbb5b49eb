// The case, indent, line-break, blank-line, term-list, encoding, variable,
// file-content and date frames: the behaviours they add beyond their round
// trip (frameroundtrip_test.cpp).

#include "ui/frames/blanklines.h"
#include "ui/frames/indentframes.h"
#include "ui/frames/linebreakframes.h"
#include "ui/frames/notationcriteria.h"
#include "ui/frames/sourceframes.h"
#include "ui/frames/termframetesting_test.h"
#include "ui/frames/textframes.h"
#include "ui/frames/variableframes.h"
#include "ui/shell/fakeservices_test.h"

#include "engine/processing/processor.h"
#include "kit/edits/memo.h"
#include "runtime/system/system.h"
#include "testing/widgets.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using P = TOperationPartType;

// Saves `frame` into a new object of its part type.
template <class TData>
TData SavedFrom(TSettingsFrame* frame)
{
    // A fresh default object on each call, so a field that Save does not write keeps its default
    // rather than a value left over from an earlier save.
    TData data;
    frame->Save(data);
    return data;
}

TEST(BoundFrames, CaseChoicesStoreCaseAndRule)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameNotationCriteria>(frames, P::optChangeTextCaseBySpecification);
    // Reset shows the frame's default rule as the button text, so the German text checked next is
    // the starting state.
    frame->Reset();
    EXPECT_EQ(frame->TypeButton()->ShownText(), u"Schreibe nach Leerzeichen groß"_s);
    // Only changes made after this point reach Take, so the Reset above is not counted and the
    // single choice below must give exactly one report.
    testing::TChangeReports reports;
    testing::Choose(frame->TypeButton(), TFrameNotationCriteria::kLowerCaseId);
    EXPECT_EQ(reports.Take(), 1);
    TNotationData data = SavedFrom<TNotationData>(frame);
    EXPECT_EQ(data.FCaseType, TCaseType::catLowerCase);
    // Choosing a plain case id rather than a rule saves the operation as 0.
    EXPECT_EQ(static_cast<int>(data.FOperation), 0);
    // Reset before Load means the shown lower-case id can only have come from the saved data.
    frame->Reset();
    frame->Load(data);
    EXPECT_EQ(frame->TypeButton()->TextId(), TFrameNotationCriteria::kLowerCaseId);
    // The upper-case rules sit in a submenu and show a button text of their own.
    testing::Choose(frame->TypeButton(), TNotationOperation::nooUpFirstLetter);
    // A rule from the submenu replaces the button text with the rule's own, while Save still files
    // it under the upper-case type.
    EXPECT_EQ(frame->TypeButton()->ShownText(), u"Schreibe den ersten Buchstaben groß"_s);
    EXPECT_EQ(SavedFrom<TNotationData>(frame).FCaseType, TCaseType::catUpperCase);
}

TEST(BoundFrames, IndentLikeAnotherLineHasNoExactAmountAndResetsToPlusZero)
{
    TFrames frames;
    auto* like = testing::FrameOf<TFrameIndentLikeLineRel>(frames, P::optIndentLinesLikeRelativeLine);
    TIndentData stored;
    // Exactly 3 is a value this frame cannot offer, so the Load below must fall back.
    stored.FPartInfo.FAmount = TAmountType::amtExactly;
    stored.FPartInfo.FValue = 3;
    like->Load(stored);
    // Load shows amtPlus in place of the stored exact amount.
    EXPECT_EQ(like->IndentPart()->AmountButton()->TextId(), static_cast<int>(TAmountType::amtPlus));
    // TriggerMenuItem returns false because the exact item is not in this frame's menu, and the
    // saved amount stays amtPlus.
    EXPECT_FALSE(like->IndentPart()->AmountButton()->TriggerMenuItem(static_cast<int>(TAmountType::amtExactly)));
    EXPECT_EQ(SavedFrom<TIndentData>(like).FPartInfo.FAmount, TAmountType::amtPlus);
    like->Reset();
    // The relative frame resets to +0, while the plain frame below resets to +1.
    EXPECT_EQ(SavedFrom<TIndentData>(like).FPartInfo.FValue, 0);

    auto* plain = testing::FrameOf<TFrameIndent>(frames, P::optIndentLinesLikeSpecified);
    plain->Reset();
    const TIndentData reset = SavedFrom<TIndentData>(plain);
    EXPECT_EQ(reset.FPartInfo.FAmount, TAmountType::amtPlus);
    EXPECT_EQ(reset.FPartInfo.FValue, 1);
    testing::TChangeReports reports;
    testing::Choose(plain->IndentPart()->AmountButton(), TAmountType::amtExactly);
    testing::TypeInto(plain->IndentPart()->AmountEdit(), 7);
    // Only a lower bound is checked: the kind choice and the typed value each report at least
    // once.
    EXPECT_GE(reports.Take(), 2);
    EXPECT_EQ(SavedFrom<TIndentData>(plain).FPartInfo.FAmount, TAmountType::amtExactly);
    EXPECT_EQ(SavedFrom<TIndentData>(plain).FPartInfo.FValue, 7);
}

TEST(BoundFrames, LineBreakChoicesAndConversion)
{
    TFrames frames;
    auto* convert = testing::FrameOf<TFrameConvertLineBreaks>(frames, P::optChangeLineBreaks);
    TLineBreakData automatic;
    // A default TLineBreakData loads with the CR LF button checked.
    convert->Load(automatic);
    EXPECT_TRUE(convert->CrLfButton()->isChecked());
    testing::TChangeReports reports;
    convert->LfButton()->click();
    EXPECT_EQ(reports.Take(), 1) << "one report per choice";
    // The LF button saves lbr10 and the CR LF button saves lbr1310, as the two clicks show.
    EXPECT_EQ(SavedFrom<TLineBreakData>(convert).FLineBreak, TLineBreak::lbr10);
    convert->CrLfButton()->click();
    EXPECT_EQ(SavedFrom<TLineBreakData>(convert).FLineBreak, TLineBreak::lbr1310);

    auto* insert = testing::FrameOf<TFrameLineBreak>(frames, P::optInsertTextLineBreak);
    insert->Reset();
    // The insert frame takes its kind from a menu rather than radio buttons, and saves the typed
    // count alongside it.
    testing::Choose(insert->TypeButton(), TLineBreak::lbr10);
    testing::TypeInto(insert->CountEdit(), 4);
    const TLineBreakData saved = SavedFrom<TLineBreakData>(insert);
    EXPECT_EQ(saved.FLineBreak, TLineBreak::lbr10);
    EXPECT_EQ(saved.FCount, 4);
}

TEST(BoundFrames, BlankLinesShowTheStoredKindAndCountFromOne)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameRemoveBlankLines>(frames, P::optRemoveLinesBlanks);
    TBlankLineData stored;
    stored.FOperation = TLineDeleteOperation::ldoDeleteBlanksLineNumber;
    // FOcrIndex is counted from zero but the edit shows it from one, so the stored 2 is read back
    // as 3.
    stored.FOcrIndex = 2;
    stored.FOcrType = TOccurrenceType::octIndexFromEnd;
    frame->Load(stored);
    // ldoDeleteBlanksLineNumber selects the occurrence button.
    EXPECT_TRUE(frame->OccurrenceButton()->isChecked());
    EXPECT_EQ(frame->OccurrenceEdit()->Value(), 3);
    EXPECT_EQ(frame->OcrTypeButton()->ShownText(), u"vom Ende"_s);

    TBlankLineData trim;
    // A second Load with only the trim kind set shows that kind's text on the trim button.
    trim.FTrimType = TTrimType::trtEnd;
    frame->Load(trim);
    EXPECT_EQ(frame->TrimTypeButton()->ShownText(), u"am Ende"_s);

    testing::TChangeReports reports;
    // Clicking the max-in-a-row button switches the operation to ldoDeleteBlanksMoreThanXLines,
    // and the 2 typed next is saved as FValue.
    frame->MaxInARowButton()->click();
    testing::TypeInto(frame->MaxEdit(), 2);
    EXPECT_GE(reports.Take(), 2);
    const TBlankLineData saved = SavedFrom<TBlankLineData>(frame);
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
    // Existing labels change only once the frames re-read their texts through UpdateCtrlsLanguage.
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
    // Without this call the checkbox would keep its German text.
    frames.UpdateCtrlsLanguage();
    EXPECT_EQ(repeat->text(), u"Repeat"_s);
}

TEST(BoundFrames, TermListKeepsEveryTermOnItsOwnLine)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameLinesAsColumn>(frames, P::optInsertLineTextList);
    TLinesAsColumnData stored;
    // The text holds one LF and one U+2028 line separator; the prefix and suffix carry their own
    // line breaks.
    stored.FText = u"a\nb\u2028c"_s;
    stored.FPrefix = u"<\r\n"_s;
    stored.FSuffix = u"\n>"_s;
    frame->Load(stored);
    const TLinesAsColumnData saved = SavedFrom<TLinesAsColumnData>(frame);
    // Both separators come back as CR LF, while the line breaks in the prefix and suffix are
    // dropped: "<\r\n" becomes "<" and "\n>" becomes ">".
    EXPECT_EQ(saved.FText, u"a\r\nb\r\nc"_s);
    EXPECT_EQ(saved.FPrefix, u"<"_s);
    EXPECT_EQ(saved.FSuffix, u">"_s);
}

TEST(BoundFrames, ByteOrderMarkOnlyForUtf8)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameEncoding>(frames, P::optChangeEncoding);
    frame->Reset();
    // After Reset the saved code page equals the data class's own default.
    EXPECT_EQ(SavedFrom<TEncodingData>(frame).FCodePage, TEncodingData().FCodePage);
    testing::Choose(frame->TypeButton(), TFrameEncoding::kUtf8);
    EXPECT_TRUE(IsShown(frame->BomBox()));
    frame->BomBox()->setChecked(true);
    EXPECT_TRUE(SavedFrom<TEncodingData>(frame).FWriteBOM);
    // Any other code page hides the BOM box.
    testing::Choose(frame->TypeButton(), 1200);
    EXPECT_FALSE(IsShown(frame->BomBox()));
    const TEncodingData saved = SavedFrom<TEncodingData>(frame);
    EXPECT_EQ(saved.FCodePage, 1200u);
    // The box was left checked, yet Save writes false once it is hidden.
    EXPECT_FALSE(saved.FWriteBOM);
}

TEST(BoundFrames, SaveToVariableKeepsTheCurrentNameForABlankNewName)
{
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameSaveToVariable>(frames, P::optSaveToVariable);
    frame->Reset();
    testing::TChangeReports reports;
    // Choosing variable 2 gives one report and is saved as FValue 2.
    testing::Choose(frame->TypeButton(), 2);
    EXPECT_EQ(reports.Take(), 1);
    frame->CurrentNameEdit()->SetText(u"Alt"_s);
    // A new name made only of spaces counts as blank, so the current name "Alt" is saved.
    testing::TypeInto(frame->NewNameEdit(), u"   "_s);
    TVariableData saved = SavedFrom<TVariableData>(frame);
    EXPECT_EQ(saved.FValue, 2);
    EXPECT_EQ(saved.FName, u"Alt"_s);
    testing::TypeInto(frame->NewNameEdit(), u"Neu"_s);
    EXPECT_EQ(SavedFrom<TVariableData>(frame).FName, u"Neu"_s);

    // Without an action list naming them, the variables show their number only.
    TPmItemDataList items;
    // With no action list to name them, each of the 20 variables gets a numbered caption.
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
    // A custom format loaded first, so the reset below has something to replace.
    frame->Load(stored);
    testing::TChangeReports reports;
    // One click gives exactly one report and sets the text to GetSystemDateTimeFormat.
    frame->ResetButton()->click();
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(SavedFrom<TDateTimeFormatData>(frame).FText, GetSystemDateTimeFormat());
}

// The session's program permission, restored at the end of a test.
class TProgramPermissionScope {
public:
    // Takes the session permission when the scope is created.
    TProgramPermissionScope() : FBefore(TProcessor::SessionProgramPermission()) {}
    ~TProgramPermissionScope()
    {
        // The earlier permission is put back and the consent callback cleared, so a later test
        // neither inherits programs allowed here nor calls this test's lambda.
        TProcessor::SetSessionProgramPermission(FBefore);
        SetProgramConsent({});
    }
    // Copies are deleted, so the restore runs exactly once.
    TProgramPermissionScope(const TProgramPermissionScope&) = delete;
    TProgramPermissionScope& operator=(const TProgramPermissionScope&) = delete;

private:
    TProgramPermission FBefore;
};

TEST(BoundFrames, FileContentProgramRunsOnlyWhenTheUserEnteredOrAllowedIt)
{
    TProgramPermissionScope scope;
    // An empty permission, so nothing is allowed before the frame acts.
    TProcessor::SetSessionProgramPermission(TProgramPermission());
    QStringList asked;
    bool answer = false;
    // Records every program asked about and returns the current value of answer, so the test can
    // change the reply between clicks.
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
    // Loading stored settings neither asks nor allows, even with FExecuteScript set.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(TProcessor::SessionProgramPermission().IsAllowed(stored.FScriptPath));
    // Ticking the box again asks; a "no" keeps it forbidden, a "yes" allows it.
    frame->ExecuteScriptBox()->click();
    frame->ExecuteScriptBox()->click();
    EXPECT_EQ(asked, QStringList{ stored.FScriptPath });
    EXPECT_FALSE(TProcessor::SessionProgramPermission().IsAllowed(stored.FScriptPath));
    answer = true;
    // The same two clicks with a "yes" allow the script for the session.
    frame->ExecuteScriptBox()->click();
    frame->ExecuteScriptBox()->click();
    EXPECT_TRUE(TProcessor::SessionProgramPermission().IsAllowed(stored.FScriptPath));

    // A program the user names here is allowed without a question.
    asked.clear();
    // A path typed into the edit counts as named by the user and is allowed without calling the
    // consent callback.
    testing::TypeInto(frame->ScriptPathEdit(), u"/usr/bin/eigenes"_s);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(TProcessor::SessionProgramPermission().IsAllowed(u"/usr/bin/eigenes"_s));
}

TEST(BoundFrames, FileContentPathsComeFromTheFileDialog)
{
    TProgramPermissionScope scope;
    auto services = std::make_shared<testing::TFakeUiServices>();
    // Every open-file dialog in this test returns this one path.
    services->OpenFiles = QStringList{ u"/tmp/gew\u00e4hlt.txt"_s };
    // SetUiServices returns the services it replaces, which are put back at the end.
    const std::shared_ptr<IUiServices> before = SetUiServices(services);
    TFrames frames;
    auto* frame = testing::FrameOf<TFrameFileContent>(frames, P::optSaveFileContent);
    frame->Reset();
    testing::TChangeReports reports;
    // One report for the chosen data file.
    frame->SelectFilePathButton()->click();
    EXPECT_EQ(reports.Take(), 1);
    frame->SelectScriptPathButton()->click();
    // The script path came from the dialog, so ticking the box leaves it allowed, as the last
    // check shows.
    frame->ExecuteScriptBox()->click();
    const TFileContentData saved = SavedFrom<TFileContentData>(frame);
    EXPECT_EQ(saved.FFilePath, u"/tmp/gew\u00e4hlt.txt"_s);
    EXPECT_EQ(saved.FScriptPath, u"/tmp/gew\u00e4hlt.txt"_s);
    EXPECT_TRUE(saved.FExecuteScript);
    EXPECT_TRUE(TProcessor::SessionProgramPermission().IsAllowed(saved.FScriptPath));
    SetUiServices(before);
}

} // namespace
} // namespace pyrax
