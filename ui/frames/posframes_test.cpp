// The sequence, shift, position and file-information frames driven as a user
// drives them: what the action saves and what the preview of a small text
// shows.

#include "ui/frames/fileinfo.h"
#include "ui/frames/sequence.h"
#include "ui/frames/shiftpos.h"
#include "ui/frames/simplepos.h"
#include "ui/frames/termeditor.h"
#include "ui/frames/termframetesting_test.h"
#include "ui/frames/textocs.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "testing/widgets.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using O = TOperationType;
using P = TOperationPartType;
using testing::Choose;
using testing::FrameOf;

// After Reset the start edit holds "0001"; choosing letters turns it into "AAAA" and choosing
// numbers brings back "0001", and each format choice counts as exactly one change report.
TEST(SequenceFrame, TheFormatSetsTheStartValueAndAnEmptiedStartIsRefilled)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameSequence>(frames, P::optInsertLineTextSequenceOrdered);
    ASSERT_TRUE(frame);
    frame->Reset();
    EXPECT_EQ(frame->StartEdit()->Text(), u"0001"_s);
    testing::TChangeReports reports;
    Choose(frame->FormatButton(), TSequenceFormat::seqLetters);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(frame->StartEdit()->Text(), u"AAAA"_s);
    EXPECT_EQ(frame->FormatButton()->Items()[1].Caption, u"Buchstaben"_s);
    Choose(frame->FormatButton(), TSequenceFormat::seqNumber);
    EXPECT_EQ(frame->StartEdit()->Text(), u"0001"_s);
    // This drops the reports of the switch back to numbers, so the next count covers only the
    // deletion.
    reports.Take();

    // Focus and a full selection come first, so that the Delete key empties the whole start edit.
    frame->StartEdit()->Edit()->setFocus();
    frame->StartEdit()->Edit()->selectAll();
    QTest::keyClick(frame->StartEdit()->Edit(), Qt::Key_Delete);
    EXPECT_EQ(reports.Take(), 1);
    // An emptied start is refilled with the current format's start value, and the deletion still
    // counts as one change.
    EXPECT_EQ(frame->StartEdit()->Text(), u"0001"_s);
}

// With prefix "#", suffix " ", start 7 and step 2, line one gets 7 and line two gets 7 + 2 = 9, so
// "a\r\nb" becomes "#7 a\r\n#9 b" with its line break unchanged.
TEST(SequenceFrame, PrefixStartAndStepNumberTheLines)
{
    TFrames frames;
    auto* where = FrameOf<TFrameSimplePos>(frames, P::optInsertLineTextOnPos);
    auto* sequence = FrameOf<TFrameSequence>(frames, P::optInsertLineTextSequenceOrdered);
    ASSERT_TRUE(where && sequence);
    where->Reset();
    sequence->Reset();
    // The preview runs the insert action with the position frame's data and the sequence frame's
    // data together.
    testing::TFrameAction action(O::otLineTextInsert, where, sequence);
    testing::TChangeReports reports;
    testing::TypeInto(sequence->PrefixEdit(), u"#"_s);
    testing::TypeInto(sequence->SuffixEdit(), u" "_s);
    testing::TypeInto(sequence->StartEdit(), u"7"_s);
    // Three typed texts give three reports; the increment typed afterward is not counted.
    EXPECT_EQ(reports.Take(), 3);
    testing::TypeInto(sequence->IncrementEdit(), 2);
    EXPECT_EQ(action.Preview(u"a\r\nb"_s), u"#7 a\r\n#9 b"_s);
}

// Each label stands above its control; prefix and suffix get half of the
// width beside the format button and its two gaps of 15 design pixels.
TEST(SequenceFrame, PrefixAndSuffixShareTheWidthBesideTheFormatButton)
{
    // Each DPI pins its own scale, and the widths are scaled with it, so the layout rule is
    // checked in design pixels.
    for (const double dpi : { 96.0, 144.0 }) {
        const testing::TPinnedDpi pinned(dpi);
        TFrames frames;
        auto* frame = FrameOf<TFrameSequence>(frames, P::optInsertLineTextSequenceOrdered);
        ASSERT_TRUE(frame);
        frame->Reset();
        // The frame in a window of its own, as the settings window holds it.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        frame->setParent(&window);
        layout->addWidget(frame);
        frame->show();
        for (const int width : { 300, 420, 700 }) {
            window.resize(ScaleForDpi(width), ScaleForDpi(120));
            ASSERT_TRUE(testing::ShowAndWait(&window));
            // Pending layout events are processed, so the geometry read below is the laid-out one.
            QCoreApplication::processEvents();
            const QRect prefix = frame->PrefixEdit()->geometry();
            const QRect button = frame->FormatButton()->geometry();
            const QRect suffix = frame->SuffixEdit()->geometry();
            const int gap = ScaleForDpi(15);
            // For example, a 700-pixel frame with a 100-pixel button at 96 DPI leaves (700 − 100 −
            // 30) / 2 = 285 pixels each; the tolerance of 1 absorbs an odd remainder.
            const int each = (frame->width() - button.width() - 2 * gap) / 2;
            const std::string where = u"%1 px at %2 DPI"_s.arg(frame->width()).arg(dpi).toStdString();
            EXPECT_NEAR(prefix.width(), each, 1) << where;
            EXPECT_NEAR(suffix.width(), each, 1) << where;
            // QRect::right is the last pixel inside, so the next control starts one pixel after
            // it, plus the gap.
            EXPECT_EQ(button.left(), prefix.right() + 1 + gap) << where;
            EXPECT_EQ(suffix.left(), button.right() + 1 + gap) << where;
            for (const auto& [label, control] : { std::pair(u"lblPrefix"_s, prefix), std::pair(u"lblUnit"_s, button),
                                                  std::pair(u"lblSuffix"_s, suffix) }) {
                const QRect at = testing::FindChildByName<QLabel>(frame, label)->geometry();
                EXPECT_EQ(at.left(), control.left()) << label.toStdString() << " " << where;
                // The label's bottom must not pass the control's top, so it sits above the control
                // and not beside it.
                EXPECT_LE(at.bottom(), control.top()) << label.toStdString() << " stands above, " << where;
            }
        }
        // The frame belongs to the frame factory.
        frame->setParent(nullptr);
    }
}

// Each run loads the opposite order, so only a Save that writes the part type's own order passes.
TEST(SequenceFrame, TheOrderFollowsThePartType)
{
    TFrames frames;
    for (const auto& [part, type] :
         { std::pair{ P::optInsertLineTextSequenceOrdered, TSequenceType::sqtOrdered },
           std::pair{ P::optInsertLineTextSequenceRandom, TSequenceType::sqtRandom },
           std::pair{ P::optReplaceLineTextWithSequenceOrdered, TSequenceType::sqtOrdered },
           std::pair{ P::optReplaceLineTextWithSequenceRandom, TSequenceType::sqtRandom } }) {
        auto* frame = FrameOf<TFrameSequence>(frames, part);
        ASSERT_TRUE(frame);
        TSequenceData data;
        data.FSequenceType = type == TSequenceType::sqtRandom ? TSequenceType::sqtOrdered : TSequenceType::sqtRandom;
        frame->Load(data);
        frame->Save(data);
        EXPECT_EQ(data.FSequenceType, type) << GetOpPartTypeName(part).toStdString();
    }
}

// With "b" as the text and distance 2, moving forward turns "abcd" into "acdb"; after choosing
// left, the "b" in "cdab" moves back two places, giving "cbda".
TEST(ShiftPosFrame, DirectionAndDistanceMoveTheText)
{
    TFrames frames;
    auto* what = FrameOf<TFrameTextOcs>(frames, P::optMoveText);
    auto* shift = FrameOf<TFrameShiftPos>(frames, P::optMoveTextToLeftOrRight);
    ASSERT_TRUE(what && shift);
    what->Reset();
    shift->Reset();
    EXPECT_EQ(shift->PlacesLabel()->text(), u"Stellen"_s);
    EXPECT_EQ(shift->TypeButton()->Items()[0].Caption, u"vorwärts"_s);
    testing::TFrameAction action(O::otTextMove, what, shift);
    QTest::keyClicks(what->Term()->Memo(), u"b"_s);
    testing::TChangeReports reports;
    testing::TypeInto(shift->DistanceEdit(), 2);
    // Typing into the distance edit must report at least once, while the direction choice below
    // must report exactly once.
    EXPECT_GE(reports.Take(), 1);
    EXPECT_EQ(action.Preview(u"abcd"_s), u"acdb"_s);
    Choose(shift->TypeButton(), TMoveToOperation::mtoMoveToLeft);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(action.Preview(u"cdab"_s), u"cbda"_s);

    // The same frame class, made for moving lines, names its unit "Zeilen" and offers downward
    // before upward.
    auto* lines = FrameOf<TFrameShiftPos>(frames, P::optMoveLinesToUpDown);
    ASSERT_TRUE(lines);
    lines->Reset();
    EXPECT_EQ(lines->PlacesLabel()->text(), u"Zeilen"_s);
    EXPECT_EQ(lines->TypeButton()->Items()[0].Caption, u"abwärts"_s);
    EXPECT_EQ(lines->TypeButton()->Items()[1].Caption, u"aufwärts"_s);
}

// Position 2 counted from the start puts "-" before the second character, so "abcd" becomes
// "a-bcd".
TEST(SimplePosFrame, PositionFromTheEndInsertsThere)
{
    TFrames frames;
    auto* where = FrameOf<TFrameSimplePos>(frames, P::optInsertTextOnPos);
    auto* text = FrameOf<TFrameTextOcs>(frames, P::optInsertText);
    ASSERT_TRUE(where && text);
    where->Reset();
    text->Reset();
    EXPECT_EQ(where->DescrLabel()->text(), u"Position:"_s);
    testing::TFrameAction action(O::otTextInsert, where, text);
    QTest::keyClicks(text->Term()->Memo(), u"-"_s);
    testing::TChangeReports reports;
    testing::TypeInto(where->PosEdit(), 2);
    EXPECT_GE(reports.Take(), 1);
    EXPECT_EQ(action.Preview(u"abcd"_s), u"a-bcd"_s);
    Choose(where->OcrTypeButton(), TOccurrenceType::octIndexFromEnd);
    EXPECT_EQ(reports.Take(), 1);
    const QString fromEnd = action.Preview(u"abcd"_s);
    EXPECT_NE(fromEnd, u"a-bcd"_s);
    // Left is the data of the first frame, the position frame, so choosing from the end must be
    // stored there.
    EXPECT_EQ(static_cast<const TSimplePosData&>(action.Left()).FPosType, TOccurrenceType::octIndexFromEnd);

    auto* line = FrameOf<TFrameSimplePos>(frames, P::optRemoveLinesLineByNumber);
    ASSERT_TRUE(line);
    line->Reset();
    // The label follows the part type: removing a line by number asks for a line number, not a
    // position.
    EXPECT_EQ(line->DescrLabel()->text(), u"Zeile Nr.:"_s);
    {
        testing::TEnglishLanguage english;
        line->UpdateLanguage();
        EXPECT_EQ(line->DescrLabel()->text(), u"Line no.:"_s);
    }
    // Once the English scope has closed, the frame is updated again, so it shows its German texts
    // once more.
    line->UpdateLanguage();
}

// Reset after loading a full path goes back to the name property, and a Save with a new choice
// leaves FFullPath as loaded.
TEST(FileInfoFrame, OffersFiveFilePropertiesAndResetsToTheName)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameFileInfo>(frames, P::optSaveFileInfo);
    ASSERT_TRUE(frame);
    TFileInfoData data;
    data.FFileProperty = TFileProperty::sokFullPath;
    data.FFullPath = u"/keep/me"_s;
    frame->Load(data);
    frame->Reset();
    // The button's ids are the TFileProperty values cast to int.
    EXPECT_EQ(frame->TypeButton()->TextId(), static_cast<int>(TFileProperty::sokName));
    const TPmItemDataList& items = frame->TypeButton()->Items();
    ASSERT_EQ(items.Count(), 5);
    EXPECT_EQ(items[1].Caption, u"Name ohne Endung"_s);
    testing::TChangeReports reports;
    Choose(frame->TypeButton(), TFileProperty::sokExtension);
    EXPECT_EQ(reports.Take(), 1);
    frame->Save(data);
    EXPECT_EQ(data.FFileProperty, TFileProperty::sokExtension);
    EXPECT_EQ(data.FFullPath, u"/keep/me"_s);
}

} // namespace
} // namespace pyrax
