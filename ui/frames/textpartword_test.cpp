// The text-part frame driven as a user drives it: choosing a position,
// typing one or two terms, going on with the following parts; what the
// action saves and what the preview of a small text shows.

#include "ui/frames/textpartword.h"

#include "ui/frames/textocs.h"

#include "ui/frames/ocrcomplete.h"
#include "ui/frames/ocrsimple.h"
#include "ui/frames/reltextpos.h"
#include "ui/frames/termeditor.h"
#include "ui/frames/termframetesting_test.h"
#include "ui/frames/textocrsimple.h"
#include "ui/frames/twotermpager.h"

#include "kit/edits/memo.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using O = TOperationType;
using P = TOperationPartType;
using R = TRelativePosition;
using testing::Choose;
using testing::FrameOf;

// Only visible tabs are listed, so a hidden "Fortsetzen" page does not appear among the captions.
QStringList PageCaptions(const TTwoTermPager* pager)
{
    QStringList captions;
    for (int i = 0; i < pager->Pages()->count(); ++i) {
        if (pager->Pages()->isTabVisible(i))
            captions << pager->Pages()->tabText(i);
    }
    return captions;
}

TEST(TextPartWordFrame, BetweenTwoTypedTermsRemovesThePartAndGoesOnWhenAsked)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTextPartWord>(frames, P::optRemoveTextPartByText);
    ASSERT_TRUE(frame);
    frame->Reset();
    testing::TFrameAction action(O::otTextRemove, frame);
    testing::TChangeReports reports;

    // Choosing "between" must report once, show the pager with three pages and hide the single
    // term and its occurrence.
    Choose(frame->RelTextPos()->TypeButton(), R::repBetween);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_TRUE(IsShown(frame->Pager()));
    EXPECT_FALSE(IsShown(frame->RelTextPos()->Term()));
    EXPECT_FALSE(IsShown(frame->OcrSimple()));
    EXPECT_EQ(PageCaptions(frame->Pager()), (QStringList{ u"Text 1"_s, u"Text 2"_s, u"Fortsetzen"_s }));

    QTest::keyClicks(frame->FirstTerm()->Term()->Memo(), u"["_s);
    QTest::keyClicks(frame->SecondTerm()->Term()->Memo(), u"]"_s);
    // One key typed into each page's memo gives two reports in all.
    EXPECT_EQ(reports.Take(), 2);
    // Without continuation only the first part between "[" and "]" is removed: "a[b]c[d]" becomes
    // "a[]c[d]".
    EXPECT_EQ(action.Preview(u"a[b]c[d]"_s), u"a[]c[d]"_s);

    // Checking the repeat box with "alle" preselected continues through every following part, so
    // "[d]" loses its "d" too.
    QTest::mouseClick(frame->Pager()->RepeatBox(), Qt::LeftButton);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(action.Preview(u"a[b]c[d]"_s), u"a[]c[]"_s);
    // Held as a reference, so the checks at the end read what the later Preview saved.
    const auto& saved = static_cast<const TTextPartWordData&>(action.Left());
    EXPECT_EQ(saved.FRelativePos, R::repBetween);
    EXPECT_EQ(saved.FSearchWord, u"["_s);
    EXPECT_EQ(saved.FSearchWord2, u"]"_s);
    EXPECT_EQ(saved.FRepetition, TWorkAreaRepetition::warAll);

    // The user goes to the page "Fortsetzen" and picks "X times" (a radio
    // button without a caption: its click, not a position in it).
    frame->Pager()->Pages()->setCurrentIndex(2);
    frame->Pager()->XTimesButton()->click();
    EXPECT_EQ(reports.Take(), 1);
    // Typing into the count edit may report more than once, hence at least one.
    testing::TypeInto(frame->Pager()->CountEdit(), 4);
    EXPECT_GE(reports.Take(), 1);
    // The preview text does not matter; the call only makes the action save the frame again.
    action.Preview(u"x"_s);
    EXPECT_EQ(saved.FRepetition, TWorkAreaRepetition::warXTimes);
    EXPECT_EQ(saved.FRepetitionCount, 4);
}

TEST(TextPartWordFrame, FromToCaptionsThePagesAndBeforeShowsTheSingleTermAgain)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTextPartWord>(frames, P::optMoveTextPartByText);
    ASSERT_TRUE(frame);
    frame->Reset();
    Choose(frame->RelTextPos()->TypeButton(), R::repFromTo);
    // From-to pages are captioned "von"/"bis" with the term number; this part type hides the
    // "Fortsetzen" page.
    EXPECT_EQ(PageCaptions(frame->Pager()), (QStringList{ u"von (Text 1)"_s, u"bis (Text 2)"_s }))
        << "no page \"Fortsetzen\" here";
    {
        testing::TEnglishLanguage english;
        // Under the English language the captions are built again in English; the call after the
        // block restores the German ones.
        frame->UpdateLanguage();
        EXPECT_EQ(PageCaptions(frame->Pager()), (QStringList{ u"from (Text 1)"_s, u"up to (Text 2)"_s }));
    }
    frame->UpdateLanguage();
    // Going back to "before" hides the pager and shows the single term with the simple occurrence
    // frame again.
    Choose(frame->RelTextPos()->TypeButton(), R::repBefore);
    EXPECT_FALSE(IsShown(frame->Pager()));
    EXPECT_TRUE(IsShown(frame->RelTextPos()->Term()));
    EXPECT_TRUE(IsShown(frame->OcrSimple()));
    EXPECT_FALSE(IsShown(frame->OcrComplete()));

    // The second term's occurrence is chosen relative to the first term or from the end, two items
    // in all.
    const TPmItemDataList& second = frame->SecondTerm()->Occurrence()->TypeButton()->Items();
    ASSERT_EQ(second.Count(), 2);
    EXPECT_EQ(second[0].Caption, u"hinter Text 1"_s);
    EXPECT_EQ(second[1].Caption, u"vom Ende"_s);
}

TEST(TextPartWordFrame, InsertingBeforeOrAfterOffersTwoPositionsAndAllOccurrences)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTextPartWord>(frames, P::optInsertTextOnBeforeOrAfterText);
    ASSERT_TRUE(frame);
    frame->Reset();
    // The list keeps only "before" and "after", in that order.
    const TPmItemDataList& positions = frame->RelTextPos()->TypeButton()->Items();
    ASSERT_EQ(positions.Count(), 2);
    EXPECT_EQ(positions[0].ID, static_cast<int>(R::repBefore));
    EXPECT_EQ(positions[1].ID, static_cast<int>(R::repAfter));
    EXPECT_FALSE(IsShown(frame->RelTextPos()->DescrLabel()));
    EXPECT_TRUE(IsShown(frame->OcrComplete()));
    EXPECT_FALSE(IsShown(frame->OcrSimple()));

    auto* text = FrameOf<TFrameTextOcs>(frames, P::optInsertText);
    ASSERT_TRUE(text);
    text->Reset();
    testing::TFrameAction action(O::otTextInsert, frame, text);
    Choose(frame->RelTextPos()->TypeButton(), R::repAfter);
    QTest::keyClicks(frame->RelTextPos()->Term()->Memo(), u"a"_s);
    Choose(frame->OcrComplete()->MainTypeButton(), TOccurrenceType::octAll);
    QTest::keyClicks(text->Term()->Memo(), u"-"_s);
    // After each "a" in "abab" a "-" is inserted: "a-ba-b".
    EXPECT_EQ(action.Preview(u"abab"_s), u"a-ba-b"_s);

    auto* move = FrameOf<TFrameTextPartWord>(frames, P::optMoveTextToBeforeOrAfterText);
    ASSERT_TRUE(move);
    move->Reset();
    // Moving before or after a text also offers two positions but keeps the simple occurrence
    // frame.
    EXPECT_EQ(move->RelTextPos()->TypeButton()->Items().Count(), 2);
    EXPECT_TRUE(IsShown(move->OcrSimple()));
}

TEST(TextPartWordFrame, SavingOneTermLeavesTheSecondTermAsStored)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTextPartWord>(frames, P::optReplaceLineTextPartByText);
    ASSERT_TRUE(frame);
    TTextPartWordData data;
    data.FRelativePos = R::repBetween;
    data.FSearchWord2 = u"zwei"_s;
    data.FOcrIndex2 = 3;
    data.FRepetition = TWorkAreaRepetition::warXTimes;
    data.FRepetitionCount = 9;
    // The stored data is between two terms with "X times" and 9, which the pager's repeat box and
    // radio button must show.
    frame->Load(data);
    EXPECT_TRUE(frame->Pager()->RepeatBox()->isChecked());
    EXPECT_TRUE(frame->Pager()->XTimesButton()->isChecked());
    Choose(frame->RelTextPos()->TypeButton(), R::repUntil);
    // This frame takes its single term through the one-line edit.
    testing::TypeInto(frame->RelTextPos()->Term()->SingleEdit(), u"eins"_s);
    frame->Save(data);
    EXPECT_EQ(data.FRelativePos, R::repUntil);
    EXPECT_EQ(data.FSearchWord, u"eins"_s);
    // The one-term save forces no continuation, while the second term, its occurrence index and
    // the count remain as loaded.
    EXPECT_EQ(data.FRepetition, TWorkAreaRepetition::warNone);
    EXPECT_EQ(data.FSearchWord2, u"zwei"_s);
    EXPECT_EQ(data.FOcrIndex2, 3);
    EXPECT_EQ(data.FRepetitionCount, 9);
}

} // namespace
} // namespace pyrax
