/*
 * Tests both occurrence sub-frames through their widgets. It covers the defaults, exactly one
 * Change per setting or user action, the reset of the number to 1 on each direction pick and the
 * hidden panel for "all". It also covers entries that follow the language and, through a small
 * settings frame, that loading and resetting report nothing while user picks report once. Picks go
 * through the buttons' menus and number steps through Up-key presses, as a user makes them.
 */
#include "ui/frames/ocrcomplete.h"
#include "ui/frames/ocrsimple.h"

#include "ui/frames/frametesting_test.h"

#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/spinedit.h"
#include "kit/panels/gradientpanel.h"
#include "testing/widgets.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace pyrax {

// Occurrences print readably in failures.
static void PrintTo(const TOccurenceInfo& info, std::ostream* os)
{
    *os << "(" << EnumToName(info.FOcrType).toStdString() << ", " << info.FOcrIndex << ")";
}

namespace {

using OC = TOccurrenceType;
using P = TOperationPartType;

TOccurenceInfo Ocr(OC type, int index)
{
    return { type, index };
}

// Chooses entry `id` of `button` as a pick in its menu does, and closes the menu.
void Choose(TBasicButton* button, int id)
{
    // The test fails, naming the ID, when the button reports that it could not trigger that entry.
    EXPECT_TRUE(button->TriggerMenuItem(id)) << id;
    // A menu left open would stay open into the following steps of the test.
    if (QMenu* menu = button->PopupMenu())
        menu->close();
}

// Steps the number up once with the keyboard, as a user does.
void StepUp(TVYXSpinEdit* spin)
{
    // The edit takes focus first, so the key press reaches it the way a typed key would.
    spin->Edit()->setFocus();
    QTest::keyClick(spin->Edit(), Qt::Key_Up);
}

TEST(FrameOcrSimple, ShowsTheFirstOccurrenceFromTheStartAtFirst)
{
    TFrameOcrSimple frame;
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromStart, 1));
    EXPECT_EQ(frame.NumberLabel()->text(), u"Vorkommen Nr.:");
    EXPECT_EQ(frame.TypeButton()->ShownText(), u"vom Anfang");
    EXPECT_EQ(frame.IndexEdit()->MinValue(), 1);
    EXPECT_EQ(frame.IndexEdit()->MaxValue(), 10000);
    // Every control must carry an object name: each expected name is looked up, and no control may
    // be left unnamed.
    for (const char* name : { "lblNumber", "spedtIndex", "dbtnOcrType" })
        testing::FindChildByName(&frame, QString::fromLatin1(name));
    EXPECT_TRUE(testing::UnnamedControls(&frame).isEmpty())
        << testing::UnnamedControls(&frame).join(u',').toStdString();
}

TEST(FrameOcrSimple, EachSettingAndEachUserChangeReportsOnce)
{
    TFrameOcrSimple frame;
    QSignalSpy changes(&frame, &TSubFrame::Change);

    // The direction and the number both change here, yet the frame reports one Change.
    frame.SetOcrInfo(Ocr(OC::octIndexFromEnd, 7));
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromEnd, 7));
    EXPECT_EQ(frame.TypeButton()->ShownText(), u"vom Ende");
    EXPECT_EQ(changes.count(), 1);

    // The frame is shown before the key presses so that they reach a visible, focusable edit.
    testing::ShowAndWait(&frame);
    StepUp(frame.IndexEdit());
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromEnd, 8));
    EXPECT_EQ(changes.count(), 2);

    // Choosing a direction starts counting at 1 again.
    Choose(frame.TypeButton(), static_cast<int>(OC::octIndexFromStart));
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromStart, 1));
    EXPECT_EQ(changes.count(), 3);
    frame.SetOcrInfo(Ocr(OC::octIndexFromStart, 5));
    Choose(frame.TypeButton(), static_cast<int>(OC::octIndexFromEnd));
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromEnd, 1));
    // The SetOcrInfo call made the fourth report and the pick the fifth. The number 5 fell back to
    // 1 with the new direction.
    EXPECT_EQ(changes.count(), 5);

    frame.Reset();
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromStart, 1));
    EXPECT_EQ(changes.count(), 6);
}

TEST(FrameOcrSimple, KeepsAnOccurrenceTypeItDoesNotOffer)
{
    TFrameOcrSimple frame;
    // octAll is not among this frame's entries, yet it is read back unchanged along with its
    // number.
    frame.SetOcrInfo(Ocr(OC::octAll, 4));
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octAll, 4));
}

TEST(FrameOcrSimple, EntriesFollowTheLanguageWhenFilledAgain)
{
    TFrameOcrSimple frame;
    // While `english` lives, refilled entries come out in English. The frame was built in German
    // and changes only when SetOcrInfo fills it again.
    testing::TEnglishLanguage english;
    frame.SetOcrInfo(Ocr(OC::octIndexFromEnd, 2));
    EXPECT_EQ(frame.TypeButton()->ShownText(), u"from the end");
    ASSERT_EQ(frame.TypeButton()->Items().Count(), 2);
    EXPECT_EQ(frame.TypeButton()->Items()[0].Caption, u"from the start");
}

TEST(FrameOcrComplete, ShowsTheFirstOccurrenceFromTheStartAtFirst)
{
    TFrameOcrComplete frame;
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromStart, 1));
    EXPECT_EQ(frame.MainTypeButton()->ShownText(), u"Vorkommen Nr.:");
    EXPECT_EQ(frame.SubTypeButton()->ShownText(), u"vom Anfang");
    EXPECT_TRUE(IsShown(frame.OccurrencesPanel()));
    ASSERT_EQ(frame.MainTypeButton()->Items().Count(), 2);
    EXPECT_EQ(frame.MainTypeButton()->Items()[0].ID, 0);
    // ID 2 is octAll, so the main button's ID for "all" is the type itself.
    EXPECT_EQ(frame.MainTypeButton()->Items()[1].ID, 2);
    EXPECT_EQ(frame.MainTypeButton()->Items()[1].Caption, u"Alle Vorkommen");
    for (const char* name : { "dbtnMainType", "pnlOccurrences", "spedtIndex", "dbtnSubType" })
        testing::FindChildByName(&frame, QString::fromLatin1(name));
    EXPECT_TRUE(testing::UnnamedControls(&frame).isEmpty())
        << testing::UnnamedControls(&frame).join(u',').toStdString();
}

TEST(FrameOcrComplete, AllOccurrencesHideTheNumberAndTheDirection)
{
    TFrameOcrComplete frame;
    QSignalSpy changes(&frame, &TSubFrame::Change);
    frame.SetOcrInfo(Ocr(OC::octIndexFromEnd, 9));
    EXPECT_EQ(frame.SubTypeButton()->ShownText(), u"vom Ende");
    // Only the picks that follow are counted.
    changes.clear();

    Choose(frame.MainTypeButton(), 2);
    EXPECT_FALSE(IsShown(frame.OccurrencesPanel()));
    // A menu pick always passes number 1, so the 9 set before is replaced even though the field is
    // hidden.
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octAll, 1));
    EXPECT_EQ(changes.count(), 1);

    // One occurrence again: the number and "vom Anfang" come back.
    Choose(frame.MainTypeButton(), 0);
    EXPECT_TRUE(IsShown(frame.OccurrencesPanel()));
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromStart, 1));
    EXPECT_EQ(frame.SubTypeButton()->ShownText(), u"vom Anfang");
    EXPECT_EQ(changes.count(), 2);

    // Set from data, "all" keeps the number the hidden field shows.
    frame.SetOcrInfo(Ocr(OC::octAll, 5));
    EXPECT_FALSE(IsShown(frame.OccurrencesPanel()));
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octAll, 5));
    EXPECT_EQ(frame.MainTypeButton()->ShownText(), u"Alle Vorkommen");
}

TEST(FrameOcrComplete, ChoosingADirectionStartsAtOneAndEveryChangeReportsOnce)
{
    TFrameOcrComplete frame;
    testing::ShowAndWait(&frame);
    QSignalSpy changes(&frame, &TSubFrame::Change);
    // Two steps from 1 give 3, and each step reports once.
    StepUp(frame.IndexEdit());
    StepUp(frame.IndexEdit());
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromStart, 3));
    EXPECT_EQ(changes.count(), 2);

    // Picking "vom Ende" (ID 1) keeps one occurrence and restarts the count at 1.
    Choose(frame.SubTypeButton(), 1);
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromEnd, 1));
    EXPECT_EQ(changes.count(), 3);

    frame.Reset();
    EXPECT_EQ(frame.OcrInfo(), Ocr(OC::octIndexFromStart, 1));
    EXPECT_TRUE(IsShown(frame.OccurrencesPanel()));
    EXPECT_EQ(changes.count(), 4);
}

// A frame whose occurrence is edited in the complete sub-frame, the way the
// character-type frames use it.
class TOccurrenceFrame : public TSettingsFrameOf<TTextTypeData> {
public:
    TOccurrenceFrame() : TSettingsFrameOf(P::optReplaceTextType)
    {
        FOcr = new TFrameOcrComplete(this);
        FOcr->setObjectName(QStringLiteral("FrameOcrComplete1"));
        (new QVBoxLayout(this))->addWidget(FOcr);
        // The sub-frame's Change is tied to this frame's change reports, which the last test
        // counts.
        ReportChanges(FOcr);
    }
    TFrameOcrComplete* FOcr;

protected:
    // Loading goes through SetOcrInfo, which refills the entries and emits one Change.
    void LoadData(const TTextTypeData& partData) override
    {
        FOcr->SetOcrInfo({ partData.FOcrType, partData.FOcrIndex });
    }
    void SaveData(TTextTypeData& partData) override
    {
        const TOccurenceInfo info = FOcr->OcrInfo();
        partData.FOcrType = info.FOcrType;
        partData.FOcrIndex = info.FOcrIndex;
    }
};

TEST(FrameOcrComplete, InAFrameOnlyTheUsersChangesAreReported)
{
    // Counts the change reports that frames make from here on.
    testing::TChangeReports reports;
    TOccurrenceFrame frame;
    TTextTypeData data;
    data.FOcrType = OC::octAll;
    data.FOcrIndex = 12;
    frame.Load(data);
    frame.Reset();
    frame.Load(data);
    // Load, Reset and Load each make the sub-frame emit Change, yet the frame reports none: only
    // changes a user makes are reported.
    EXPECT_EQ(reports.Take(), 0);

    EXPECT_EQ(frame.FOcr->OcrInfo(), Ocr(OC::octAll, 12));
    EXPECT_FALSE(IsShown(frame.FOcr->OccurrencesPanel()));

    // The pick leaves "all" and lands on (octIndexFromStart, 1), replacing the loaded 12.
    Choose(frame.FOcr->MainTypeButton(), 0);
    EXPECT_EQ(reports.Take(), 1);
    Choose(frame.FOcr->SubTypeButton(), 1);
    EXPECT_EQ(reports.Take(), 1);
    TTextTypeData saved;
    frame.Save(saved);
    EXPECT_EQ(saved.FOcrType, OC::octIndexFromEnd);
    EXPECT_EQ(saved.FOcrIndex, 1);
    // SaveData never writes the part type, so Save itself must fill it in from the frame's
    // constructor argument.
    EXPECT_EQ(saved.FOpPartType, P::optReplaceTextType);
}

} // namespace
} // namespace pyrax
