// The search-text frames driven as a user drives them: typing terms,
// clicking "Aa", "W" and "Rx", choosing occurrences; what the action then
// saves and what the preview of a small text shows.

#include "ui/frames/textocs.h"

#include "ui/frames/ocrcomplete.h"
#include "ui/frames/ocrsimple.h"
#include "ui/frames/termeditor.h"
#include "ui/frames/termframetesting_test.h"
#include "ui/frames/text.h"

#include "kit/buttons/textcheckbox.h"
#include "kit/edits/memo.h"
#include "testing/widgets.h"

#include <QtCore/QCoreApplication>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using O = TOperationType;
using P = TOperationPartType;
using testing::Choose;
using testing::FrameOf;

// The search frame and the replacement frame are both reset and then joined in one replace action;
// each gesture below is expected to give a set number of change reports.
TEST(TextOcsFrame, TypedTermsAndTogglesChangeTheActionAndItsPreview)
{
    TFrames frames;
    auto* search = FrameOf<TFrameTextOcs>(frames, P::optReplaceText);
    auto* replacement = FrameOf<TFrameTextOcs>(frames, P::optReplaceTextWithText);
    // Both frames must exist; the ASSERT stops the test before any null frame is used.
    ASSERT_TRUE(search && replacement);
    search->Reset();
    replacement->Reset();
    // The search frame is the action's left side: its Left() is cast to TTextOcsData below to read
    // what the search frame saved.
    testing::TFrameAction action(O::otTextReplace, search, replacement);
    // Each Take() below is compared with the reports of the last gesture alone, so a count is
    // taken after every gesture.
    testing::TChangeReports reports;

    QTest::keyClicks(search->Term()->Memo(), u"ab"_s);
    // Two characters are two key presses, so two reports are expected.
    EXPECT_EQ(reports.Take(), 2) << "one report per typed key";
    QTest::keyClicks(replacement->Term()->Memo(), u"X"_s);
    EXPECT_EQ(reports.Take(), 1);
    // Choosing all occurrences makes the previews below replace each match of the term.
    Choose(search->OcrComplete()->MainTypeButton(), TOccurrenceType::octAll);
    EXPECT_EQ(reports.Take(), 1);
    // With case ignored, "ab", "AB" and "ab" all match, so each of the three words becomes "X".
    EXPECT_EQ(action.Preview(u"ab AB ab"_s), u"X X X"_s) << "case ignored while \"Aa\" is off";

    // Checking "Aa" makes the search case sensitive, so "AB" no longer matches and stays in the
    // preview.
    QTest::mouseClick(search->Term()->CaseBox(), Qt::LeftButton);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(action.Preview(u"ab AB ab"_s), u"X AB X"_s);
    // The saved flag is the negation of the "Aa" box: the box is checked, so FIgnoreCase is false.
    EXPECT_FALSE(static_cast<TTextOcsData&>(action.Left()).FIgnoreCase);

    // With whole words on, "ab" in "ab abc" matches only the first word; "abc" is kept.
    QTest::mouseClick(search->Term()->WholeWordsBox(), Qt::LeftButton);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(action.Preview(u"ab abc"_s), u"X abc"_s);

    // A pattern: "W" gives way to "Rx".
    QTest::mouseClick(search->Term()->RegexBox(), Qt::LeftButton);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_FALSE(IsShown(search->Term()->WholeWordsBox()));
    // Selecting all first makes the typed "a." replace "ab" rather than add to it.
    search->Term()->Memo()->selectAll();
    QTest::keyClicks(search->Term()->Memo(), u"a."_s);
    // The count of this edit is not checked; Take() only clears it for the checks that follow.
    reports.Take();
    // As a pattern, "a." matches both "ab" and "ac", so both become "X".
    EXPECT_EQ(action.Preview(u"ab ac"_s), u"X X"_s);
    const auto& saved = static_cast<TTextOcsData&>(action.Left());
    EXPECT_TRUE(saved.FRegex);
    EXPECT_TRUE(saved.FWholeWords) << "kept while hidden";
    // The occurrence type chosen before switching to a pattern is saved unchanged.
    EXPECT_EQ(saved.FOcrType, TOccurrenceType::octAll);
}

TEST(TextOcsFrame, ATermTypedOnSeveralLinesKeepsCrLfAndARegexJoinsThem)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTextOcs>(frames, P::optReplaceText);
    ASSERT_TRUE(frame);
    frame->Reset();
    TSynEditMemo* memo = frame->Term()->Memo();
    // Without "Rx" the memo takes Return as a line break, and the frame saves that break as
    // "\r\n".
    QTest::keyClicks(memo, u"eins"_s);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, u"zwei"_s);
    TTextOcsData data;
    frame->Save(data);
    EXPECT_EQ(data.FText, u"eins\r\nzwei"_s);

    testing::TChangeReports reports;
    // Switching "Rx" on joins the two lines into one, "eins" + "zwei" = "einszwei", with a single
    // report.
    QTest::mouseClick(frame->Term()->RegexBox(), Qt::LeftButton);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(memo->text(), u"einszwei"_s);
    // Return still types a break, which the change removes at once: one report.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(reports.Take(), 1);
    frame->Save(data);
    EXPECT_EQ(data.FText, u"einszwei"_s) << "saved at the report, before the memo joined its lines";
    // Pending events run here; after them the text stays joined and no further report comes.
    QCoreApplication::processEvents();
    EXPECT_EQ(memo->text(), u"einszwei"_s);
    EXPECT_EQ(reports.Take(), 0);
    int line = 0;
    int index = 0;
    memo->getCursorPosition(&line, &index);
    // "einszwei" has 8 characters, so index 8 is after its last character.
    EXPECT_EQ(index, 8) << "the caret stands at the end";
}

TEST(TextOcsFrame, TheShownControlsFollowTheFramesKindAndTheRegexSwitch)
{
    TFrames frames;
    // This part type shows only "Rx" and no occurrence frame while the pattern is off; its memo
    // takes Return.
    auto* regexOnly = FrameOf<TFrameTextOcs>(frames, P::optReplaceTextWithText);
    ASSERT_TRUE(regexOnly);
    regexOnly->Reset();
    TTermEditor* term = regexOnly->Term();
    EXPECT_TRUE(IsShown(term->RegexBox()));
    EXPECT_FALSE(IsShown(term->CaseBox()));
    EXPECT_FALSE(IsShown(term->WholeWordsBox()));
    EXPECT_FALSE(IsShown(regexOnly->OcrSimple()));
    EXPECT_TRUE(term->Memo()->WantReturns());
    QTest::keyClicks(term->Memo(), u"a"_s);
    QTest::keyClick(term->Memo(), Qt::Key_Return);
    QTest::keyClicks(term->Memo(), u"b"_s);
    // With "Rx" on, "Aa" and the simple occurrence appear, "W" stays hidden, Return is no longer
    // taken, lines wrap, and "a" and "b" are joined to "ab".
    QTest::mouseClick(term->RegexBox(), Qt::LeftButton);
    EXPECT_TRUE(IsShown(term->CaseBox()));
    EXPECT_FALSE(IsShown(term->WholeWordsBox()));
    EXPECT_TRUE(IsShown(regexOnly->OcrSimple()));
    EXPECT_FALSE(term->Memo()->WantReturns());
    EXPECT_TRUE(term->Memo()->WordWrap());
    EXPECT_EQ(term->Memo()->text(), u"ab"_s);

    // Replacing lines with new lines shows no option buttons and neither occurrence frame.
    auto* plain = FrameOf<TFrameTextOcs>(frames, P::optReplaceLinesWithNewLines);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(IsShown(plain->Term()->ButtonPanel()));
    EXPECT_FALSE(IsShown(plain->OcrSimple()));
    EXPECT_FALSE(IsShown(plain->OcrComplete()));

    // Moving a line's text uses the single-line edit in place of the memo, with the simple
    // occurrence frame.
    auto* single = FrameOf<TFrameTextOcs>(frames, P::optMoveLineText);
    ASSERT_TRUE(single);
    EXPECT_TRUE(IsShown(single->Term()->SingleEdit()));
    EXPECT_FALSE(IsShown(single->Term()->Memo()));
    EXPECT_TRUE(IsShown(single->OcrSimple()));
    EXPECT_FALSE(IsShown(single->OcrComplete()));
}

TEST(TextOcsFrame, CaseIsTheNegationOfIgnoreCase)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTextOcs>(frames, P::optRemoveText);
    ASSERT_TRUE(frame);
    TTextOcsData data;
    // Loading FIgnoreCase false must check the case box.
    data.FIgnoreCase = false;
    frame->Load(data);
    EXPECT_TRUE(frame->Term()->CaseBox()->Checked());
    frame->Reset();
    TTextOcsData saved;
    // Setting false before Save shows that the true read below comes from the reset frame, not
    // from a default.
    saved.FIgnoreCase = false;
    frame->Save(saved);
    EXPECT_TRUE(saved.FIgnoreCase);
}

TEST(TextFrame, EditsOnlyTheTextAndReportsEachEdit)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameText>(frames, P::optSaveConstant);
    ASSERT_TRUE(frame);
    TTextOcsData data;
    data.FText = u"alt"_s;
    data.FRegex = true;
    data.FOcrIndex = 5;
    testing::TChangeReports reports;
    frame->Load(data);
    // Loading fills the memo without reporting a change.
    EXPECT_EQ(reports.Take(), 0);
    frame->Memo()->clear();
    // The reports from clearing are discarded; only the three typed keys are counted next.
    reports.Take();
    QTest::keyClicks(frame->Memo(), u"neu"_s);
    EXPECT_EQ(reports.Take(), 3);
    frame->Save(data);
    EXPECT_EQ(data.FText, u"neu"_s);
    // Save writes only the text: the pattern flag and the occurrence index stay as loaded, and the
    // part type is the frame's own.
    EXPECT_TRUE(data.FRegex);
    EXPECT_EQ(data.FOcrIndex, 5);
    EXPECT_EQ(data.FOpPartType, P::optSaveConstant);
    frame->Reset();
    EXPECT_TRUE(frame->Memo()->text().isEmpty());
}

} // namespace
} // namespace pyrax
