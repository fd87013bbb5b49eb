// The character-type frames and the white-space removal driven as a user
// drives them: what the action saves and what the preview of a small text
// shows.

#include "ui/frames/chartypesimple.h"
#include "ui/frames/ocrcomplete.h"
#include "ui/frames/ocrsimple.h"
#include "ui/frames/reltypepos.h"
#include "ui/frames/removespaces.h"
#include "ui/frames/termframetesting_test.h"
#include "ui/frames/textparttype.h"
#include "ui/frames/twotermpager.h"
#include "ui/frames/typeocrsimple.h"
#include "ui/frames/typeocs.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using C = TCharType;
using O = TOperationType;
using P = TOperationPartType;
using R = TRelativePosition;
using testing::Choose;
using testing::FrameOf;

// Only visible tabs are listed, in tab order, so hidden pages are left out of the captions
// compared below.
QStringList PageCaptions(const TTwoTermPager* pager)
{
    QStringList captions;
    for (int i = 0; i < pager->Pages()->count(); ++i) {
        if (pager->Pages()->isTabVisible(i))
            captions << pager->Pages()->tabText(i);
    }
    return captions;
}

TEST(TypeOcsFrame, ChosenTypeAndAllOccurrencesRemoveThem)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTypeOcs>(frames, P::optRemoveTextCharType);
    ASSERT_TRUE(frame);
    frame->Reset();
    const TPmItemDataList& types = frame->TypeButton()->Items();
    // Eleven character types, the first being the digit group and the last the space.
    ASSERT_EQ(types.Count(), 11);
    EXPECT_EQ(types[0].Caption, u"Zifferngruppe"_s);
    EXPECT_EQ(types[10].Caption, u"Leerzeichen"_s);
    testing::TFrameAction action(O::otTextRemove, frame);
    // After Reset the type is the digit group and the occurrence the first one, so only "12" goes
    // from "a12b34".
    EXPECT_EQ(action.Preview(u"a12b34"_s), u"ab34"_s) << "reset: the first digit group";

    testing::TChangeReports reports;
    Choose(frame->TypeButton(), C::chtAlpha);
    EXPECT_EQ(reports.Take(), 1);
    Choose(frame->Occurrence()->MainTypeButton(), TOccurrenceType::octAll);
    EXPECT_EQ(reports.Take(), 1);
    // Letters with every occurrence remove each letter, leaving "1234".
    EXPECT_EQ(action.Preview(u"a12b34"_s), u"1234"_s);
}

TEST(CharTypeSimpleFrame, OccurrenceFromTheEndReplacesThatOne)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameCharTypeSimple>(frames, P::optChangeCaseOfTextCharType);
    ASSERT_TRUE(frame);
    frame->Reset();
    testing::TChangeReports reports;
    Choose(frame->TypeButton(), C::chtLower);
    Choose(frame->Occurrence()->TypeButton(), TOccurrenceType::octIndexFromEnd);
    EXPECT_EQ(reports.Take(), 2);
    TTextTypeData data;
    frame->Save(data);
    EXPECT_EQ(data.FCharType, C::chtLower);
    EXPECT_EQ(data.FOcrType, TOccurrenceType::octIndexFromEnd);
    // The index is not touched by the choice and is saved as 1.
    EXPECT_EQ(data.FOcrIndex, 1);
}

TEST(TextPartTypeFrame, BetweenTwoTypesShowsThePagesAndRemovesThePart)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTextPartType>(frames, P::optRemoveTextPartByType);
    ASSERT_TRUE(frame);
    frame->Reset();
    testing::TFrameAction action(O::otTextRemove, frame);
    testing::TChangeReports reports;
    Choose(frame->RelTypePos()->PositionButton(), R::repAfter);
    Choose(frame->RelTypePos()->CharTypeButton(), C::chtPunct);
    EXPECT_EQ(reports.Take(), 2);
    // After punctuation removes what follows the first period: "ab.cd" becomes "ab.".
    EXPECT_EQ(action.Preview(u"ab.cd"_s), u"ab."_s);

    Choose(frame->RelTypePos()->PositionButton(), R::repBetween);
    // Between hides the single type and its occurrence and shows the pager with two type pages and
    // a continuation page.
    EXPECT_TRUE(IsShown(frame->Pager()));
    EXPECT_FALSE(IsShown(frame->RelTypePos()->CharTypeButton()));
    EXPECT_FALSE(IsShown(frame->OcrSimple()));
    EXPECT_EQ(PageCaptions(frame->Pager()), (QStringList{ u"Typ 1"_s, u"Typ 2"_s, u"Fortsetzen"_s }));
    Choose(frame->FirstType()->CharTypeButton(), C::chtPunct);
    Choose(frame->SecondType()->CharTypeButton(), C::chtPunct);
    // With both types set to punctuation, only the text between the two periods goes: "a.bc.d"
    // becomes "a..d".
    EXPECT_EQ(action.Preview(u"a.bc.d"_s), u"a..d"_s);
    // The second type's occurrences are counted relative to type 1.
    EXPECT_EQ(frame->SecondType()->Occurrence()->TypeButton()->Items()[0].Caption, u"hinter Typ 1"_s);

    Choose(frame->RelTypePos()->PositionButton(), R::repFromTo);
    // From-to keeps the same three pages under new captions.
    EXPECT_EQ(PageCaptions(frame->Pager()), (QStringList{ u"von (Typ 1)"_s, u"bis (Typ 2)"_s, u"Fortsetzen"_s }));
    Choose(frame->RelTypePos()->PositionButton(), R::repAfter);
    // Going back to a single position hides the pager and shows the single type and its occurrence
    // again.
    EXPECT_FALSE(IsShown(frame->Pager()));
    EXPECT_TRUE(IsShown(frame->RelTypePos()->CharTypeButton()));
    EXPECT_TRUE(IsShown(frame->OcrSimple()));
}

TEST(TextPartTypeFrame, InsertingBeforeOrAfterATypeOffersTwoPositionsAndAllOccurrences)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTextPartType>(frames, P::optInsertTextOnBeforeOrAfterType);
    ASSERT_TRUE(frame);
    frame->Reset();
    // Insert offers only two positions and the complete occurrence choice, without the description
    // label.
    EXPECT_EQ(frame->RelTypePos()->PositionButton()->Items().Count(), 2);
    EXPECT_FALSE(IsShown(frame->RelTypePos()->DescrLabel()));
    EXPECT_TRUE(IsShown(frame->OcrComplete()));
    EXPECT_FALSE(IsShown(frame->OcrSimple()));
    auto* move = FrameOf<TFrameTextPartType>(frames, P::optMoveTextToBeforeOrAfterType);
    ASSERT_TRUE(move);
    move->Reset();
    EXPECT_EQ(move->RelTypePos()->PositionButton()->Items().Count(), 2);
    // Move also offers two positions, but with the simple occurrence choice.
    EXPECT_TRUE(IsShown(move->OcrSimple()));
}

TEST(TextPartTypeFrame, SavingOneTypeLeavesTheSecondTypeAndTheContinuation)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameTextPartType>(frames, P::optExtractTextPartByType);
    ASSERT_TRUE(frame);
    TTextPartTypeData data;
    data.FRelativePos = R::repFromTo;
    data.FCharType2 = C::chtSpace;
    data.FOcrIndex2 = 6;
    data.FRepetition = TWorkAreaRepetition::warAll;
    frame->Load(data);
    Choose(frame->RelTypePos()->PositionButton(), R::repBefore);
    frame->Save(data);
    EXPECT_EQ(data.FRelativePos, R::repBefore);
    // The saved first type is the digit group, a value the loaded data never set.
    EXPECT_EQ(data.FCharType, C::chtDigitGroup);
    // Saving with a single position leaves the second type's fields and the repetition as they
    // were loaded.
    EXPECT_EQ(data.FCharType2, C::chtSpace);
    EXPECT_EQ(data.FOcrIndex2, 6);
    EXPECT_EQ(data.FRepetition, TWorkAreaRepetition::warAll);
}

TEST(RemoveSpacesFrame, WhereAndWhichKindsTrimTheText)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameRemoveSpaces>(frames, P::optRemoveTextSpaces);
    ASSERT_TRUE(frame);
    frame->Reset();
    // After Reset spaces, tabs and control characters are all ticked, so both ends are trimmed of
    // each kind.
    EXPECT_TRUE(frame->SpacesBox()->isChecked());
    EXPECT_TRUE(frame->TabsBox()->isChecked());
    EXPECT_TRUE(frame->ControlCharsBox()->isChecked());
    testing::TFrameAction action(O::otTextRemove, frame);
    EXPECT_EQ(action.Preview(u" \tab\t "_s), u"ab"_s);
    testing::TChangeReports reports;
    Choose(frame->TypeButton(), TTrimType::trtEnd);
    QTest::mouseClick(frame->TabsBox(), Qt::LeftButton);
    EXPECT_EQ(reports.Take(), 2);
    // Trimming only at the end and without tabs removes the trailing space but keeps the tab
    // before it: " \tab\t " becomes " \tab\t".
    EXPECT_EQ(action.Preview(u" \tab\t "_s), u" \tab\t"_s);
    // Left holds the data the action took from the frame.
    const auto& saved = static_cast<const TTrimData&>(action.Left());
    EXPECT_EQ(saved.FTrimType, TTrimType::trtEnd);
    EXPECT_FALSE(saved.FTrimOptions.contains(TTrimOption::trmTabs));
}

} // namespace
} // namespace pyrax
