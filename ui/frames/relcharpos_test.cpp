// The character-position frames driven as a user drives them: choosing the
// kind of range and typing positions, choosing the side of characters; what
// the action saves and what the preview of a small text shows.

#include "ui/frames/relcharpos.h"

#include "ui/frames/relchars.h"
#include "ui/frames/termframetesting_test.h"
#include "ui/frames/textocs.h"

#include "kit/edits/memo.h"
#include "ui/frames/termeditor.h"

#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using O = TOperationType;
using P = TOperationPartType;
using R = TRelativePosition;
using T = TOccurrenceType;
using testing::Choose;
using testing::FrameOf;

// After a reset the frame removes one character from the start. Choosing "the last X" then hides
// the start direction and the end row. The data still saves the direction as counted from the end,
// whatever the hidden button shows.
TEST(RelCharPosFrame, TheLastCharactersSaveTheirDirectionWhateverTheHiddenButtonShows)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameRelCharPos>(frames, P::optRemoveTextPartByPos);
    ASSERT_TRUE(frame);
    frame->Reset();
    testing::TFrameAction action(O::otTextRemove, frame);
    testing::TChangeReports reports;
    // Reset means the first character, so removing it from "abcdef" leaves "bcdef".
    EXPECT_EQ(action.Preview(u"abcdef"_s), u"bcdef"_s) << "reset: the first character";

    Choose(frame->TypeButton(), R::repFrom);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_FALSE(IsShown(frame->StartPosButton()));
    EXPECT_FALSE(IsShown(frame->EndEdit()->parentWidget())) << "the end row";
    // Typing only has to report at least once, while a choice must report exactly once.
    testing::TypeInto(frame->StartEdit(), 2);
    EXPECT_GE(reports.Take(), 1);
    // The last 2 of the 6 characters go: "abcdef" without "ef" is "abcd".
    EXPECT_EQ(action.Preview(u"abcdef"_s), u"abcd"_s);
    // The action's left frame data is the TRelCharPosData that this frame saved.
    const auto& saved = static_cast<const TRelCharPosData&>(action.Left());
    EXPECT_EQ(saved.FRelativePos, R::repFrom);
    EXPECT_EQ(saved.FStartPos, 2);
    EXPECT_EQ(saved.FStartPosType, T::octIndexFromEnd);
}

// The start is set to 5 before the reports are collected, so the report counted next comes from
// the range choice alone.
TEST(RelCharPosFrame, FromToShowsTheEndRowAndItsWording)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameRelCharPos>(frames, P::optExtractTextPartByPos);
    ASSERT_TRUE(frame);
    frame->Reset();
    testing::TypeInto(frame->StartEdit(), 5);
    testing::TChangeReports reports;
    Choose(frame->TypeButton(), R::repBetween);
    EXPECT_EQ(reports.Take(), 1) << "the choice and the numbers going back to 1 are one change";
    // Switching to "von ... bis" puts the start back to 1 within that single reported change.
    EXPECT_EQ(frame->StartEdit()->Value(), 1);
    EXPECT_TRUE(IsShown(frame->StartPosButton()));
    EXPECT_TRUE(IsShown(frame->EndEdit()->parentWidget()));
    EXPECT_FALSE(IsShown(frame->UnitLabel()));
    EXPECT_EQ(frame->ToCharLabel()->text(), u"Zeichen"_s);
    // End type entry 1 counts the end from the end of the text, and the label after the end edit
    // changes to match.
    Choose(frame->EndTypeButton(), 1);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(frame->ToCharLabel()->text(), u"vom Ende"_s);

    testing::TypeInto(frame->StartEdit(), 2);
    testing::TypeInto(frame->EndEdit(), 2);
    testing::TFrameAction action(O::otTextExtract, frame);
    // The range runs from position 2 to the second character from the end: in "abcdef" that is b
    // through e, so "bcde".
    EXPECT_EQ(action.Preview(u"abcdef"_s), u"bcde"_s);
}

// Line-range part types word their entries and unit label in lines; character part types word them
// in characters.
TEST(RelCharPosFrame, LineRangesSpeakOfLines)
{
    TFrames frames;
    auto* lines = FrameOf<TFrameRelCharPos>(frames, P::optRemoveLinesRangeByNumbers);
    auto* chars = FrameOf<TFrameRelCharPos>(frames, P::optRemoveTextPartByPos);
    ASSERT_TRUE(lines && chars);
    lines->Reset();
    chars->Reset();
    EXPECT_TRUE(lines->LineWording());
    EXPECT_EQ(lines->TypeButton()->Items()[0].Caption, u"die ersten X Zeilen"_s);
    EXPECT_EQ(lines->EndTypeButton()->Items()[1].CbText, u"bis Zeile"_s);
    EXPECT_EQ(lines->UnitLabel()->text(), u"Zeilen"_s);
    EXPECT_FALSE(chars->LineWording());
    EXPECT_EQ(chars->TypeButton()->Items()[0].Caption, u"die ersten X Zeichen"_s);
    EXPECT_EQ(chars->UnitLabel()->text(), u"Zeichen"_s);
}

// The data fields that the frame does not edit are given non-default values beforehand, to show
// that Save leaves them as they were.
TEST(RelCharsFrame, SavesOnlyTheCharactersAndTheSide)
{
    TFrames frames;
    auto* where = FrameOf<TFrameRelChars>(frames, P::optInsertTextOnBeforeOrAfterChars);
    auto* text = FrameOf<TFrameTextOcs>(frames, P::optInsertText);
    ASSERT_TRUE(where && text);
    where->Reset();
    text->Reset();
    testing::TFrameAction action(O::otTextInsert, where, text);
    testing::TChangeReports reports;
    testing::TypeInto(where->CharsEdit(), u","_s);
    EXPECT_EQ(reports.Take(), 1);
    Choose(where->TypeButton(), R::repSurround);
    EXPECT_EQ(reports.Take(), 1);
    // The typed space is the text to insert. With "vor und hinter" it goes on both sides of each
    // comma, so "a,b" becomes "a , b".
    QTest::keyClicks(text->Term()->Memo(), u" "_s);
    EXPECT_EQ(action.Preview(u"a,b"_s), u"a , b"_s);

    TTextPartWordData data;
    data.FSearchWord2 = u"bleibt"_s;
    data.FIgnoreCase = false;
    data.FOcrIndex = 4;
    where->Save(data);
    EXPECT_EQ(data.FSearchWord, u","_s);
    EXPECT_EQ(data.FRelativePos, R::repSurround);
    EXPECT_EQ(data.FSearchWord2, u"bleibt"_s);
    EXPECT_FALSE(data.FIgnoreCase);
    EXPECT_EQ(data.FOcrIndex, 4);
}

} // namespace
} // namespace pyrax
