// The status bar: its texts per running state, the cancel button bound per
// state, the hint rule on a clock of the test's own, and the fading.

#include "ui/mainwindow/statusbar.h"

#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/processing/preview.h"
#include "engine/sources/sources.h"
#include "kit/panels/label.h"
#include "testing/language.h"
#include "testing/widgets.h"
#include "ui/mainwindow/busyindicator.h"
#include "ui/mainwindow/hintdisplay.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include "kit/buttons/button.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

// Checks the status bar's label texts for each running state in German and English, the darken and
// lighten steps of its fading, its hint display and its cancel button. The text and colour helpers
// are called directly. The StatusBarTest fixture builds a standalone TFormStatusBar whose hint
// display runs on manual ticks and reads the time and file count from fixture fields, so a test
// moves the clock by adding to Now and calls TextTick and ColorTick itself. The last two tests
// start a whole program run to reach the preview engine, the messenger and the form registry.
TEST(StatusBarTexts, ProgressTextPerState)
{
    const struct {
        QString State;
        QString Text;
    } cases[] = {
        { u"AddItems"_s, u"Daten werden eingelesen - Inhalt: 42 Dateien"_s },
        { u"CalculateFullPreview"_s, u"Änderungen werden berechnet [ 7 / 42 Dateien ]"_s },
        { u"CancelAddItems"_s, u"Vorgang wird abgebrochen"_s },
        { u"CheckFileParameters"_s, u"Dateiparameter werden geprüft"_s },
        { u"ClearList"_s, u"Vorschauliste wird geleert"_s },
        { u"UpdateList"_s, u"Vorschauliste wird aktualisiert"_s },
        { u"CalculateSelPreview"_s, u"Vorschau wird berechnet"_s },
        { u"CalculateTextPreview"_s, QString() },
        { u"WriteFiles"_s, QString() },
        { QString(), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.State.toStdString());
        // Every case passes 42 files and the progress "7 / 42". Adding shows the file count, the
        // full preview shows the progress string, and text preview, writing and the empty state
        // all give an empty text.
        EXPECT_EQ(ProgressLabelText(ProgressEventOf(c.State), 42, u"7 / 42"_s), c.Text);
    }
}

// The counts of the progress texts: one file is one file, in both languages.
TEST(StatusBarTexts, ProgressCountsTakeTheFormOfTheirNumber)
{
    // The cases are 0, 1 and 2 files. Only 1 takes the singular ("Datei", "file"); zero takes the
    // plural, as two does.
    const TProgressEvent adding = ProgressEventOf(u"AddItems"_s);
    const TProgressEvent computing = ProgressEventOf(u"CalculateFullPreview"_s);
    const struct {
        int Files;
        QString Progress, GermanAdding, GermanComputing, EnglishAdding, EnglishComputing;
    } cases[] = {
        { 0, u"0 / 0"_s, u"Daten werden eingelesen - Inhalt: 0 Dateien"_s,
          u"Änderungen werden berechnet [ 0 / 0 Dateien ]"_s, u"Content: 0 files"_s, u"[ 0 / 0 files ]"_s },
        { 1, u"0 / 1"_s, u"Daten werden eingelesen - Inhalt: 1 Datei"_s,
          u"Änderungen werden berechnet [ 0 / 1 Datei ]"_s, u"Content: 1 file"_s, u"[ 0 / 1 file ]"_s },
        { 2, u"1 / 2"_s, u"Daten werden eingelesen - Inhalt: 2 Dateien"_s,
          u"Änderungen werden berechnet [ 1 / 2 Dateien ]"_s, u"Content: 2 files"_s, u"[ 1 / 2 files ]"_s },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressLabelText(adding, c.Files, QString()), c.GermanAdding);
        EXPECT_EQ(ProgressLabelText(computing, 0, c.Progress), c.GermanComputing);
        // The English language object is made inside the loop, after the German checks, so each
        // pass switches to English only for the two checks below. The German checks of the next
        // pass expect German back once the object is gone.
        const testing::TEnglishLanguage inEnglish;
        // In English only the endings are compared, from the " - " after the adding text and the
        // space before the bracket.
        EXPECT_TRUE(ProgressLabelText(adding, c.Files, QString()).endsWith(u" - "_s + c.EnglishAdding))
            << ProgressLabelText(adding, c.Files, QString()).toStdString();
        EXPECT_TRUE(ProgressLabelText(computing, 0, c.Progress).endsWith(u' ' + c.EnglishComputing))
            << ProgressLabelText(computing, 0, c.Progress).toStdString();
    }
}

TEST(StatusBarTexts, FadeStepsStayWithinTheColourRange)
{
    // Darkening takes 8, 9 and 10 off red, green and blue, so 100,100,100 becomes 92,91,90.
    EXPECT_EQ(DarkenStep(QColor(100, 100, 100)), QColor(92, 91, 90));
    // A step that would push any channel below zero leaves the whole colour as it is: red 7 minus
    // 8 would be -1.
    EXPECT_EQ(DarkenStep(QColor(7, 100, 100)), QColor(7, 100, 100));
    // Reaching zero exactly is allowed, so 8,9,10 becomes black.
    EXPECT_EQ(DarkenStep(QColor(8, 9, 10)), QColor(0, 0, 0));
    // Lightening adds 8, 9 and 10 but clamps at 255. So 250 in each channel ends at 255 in each,
    // instead of staying unchanged as darkening does.
    EXPECT_EQ(LightenStep(QColor(100, 100, 100)), QColor(108, 109, 110));
    EXPECT_EQ(LightenStep(QColor(250, 250, 250)), QColor(255, 255, 255));
}

// Builds a status bar with no program around it. The clock and count callbacks capture this and
// read Now and Files at each call, so changing those fields is how a test moves time and counts.
class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bar = std::make_unique<TFormStatusBar>();
        Display = &Bar->HintDisplay();
        // With manual ticks nothing changes between checks unless the test calls TextTick or
        // ColorTick.
        Display->SetManualTicks(true);
        Display->SetClock([this] { return Now; });
        // The adding text reads Files at each tick, and the progress count is fixed at "3 / 9".
        Display->SetCounts([this] { return Files; }, [] { return u"3 / 9"_s; });
        Label = FindChildByName<TCustomVYXLabel>(Bar.get(), u"lblDescr"_s);
        Cancel = FindChildByName<TVYXButton>(Bar.get(), u"btnCancel"_s);
        Image = FindChildByName<TBusyIndicator>(Bar.get(), u"imgProgress"_s);
    }

    // Start time for the display's clock. The tests add 5000 to it to pass the five-second hint
    // time.
    int64_t Now = 100000;
    int Files = 0;
    std::unique_ptr<TFormStatusBar> Bar;
    THintDisplay* Display = nullptr;
    TCustomVYXLabel* Label = nullptr;
    TVYXButton* Cancel = nullptr;
    TBusyIndicator* Image = nullptr;
};

TEST_F(StatusBarTest, AHintIsTakenWhenItDiffersFromTheLastOneAndShowsFiveSeconds)
{
    // HintShowing turns true at once, but the label takes the hint only at the next text tick.
    Display->SetNewHint(u"Erster Hinweis"_s);
    EXPECT_TRUE(Display->HintShowing());
    Display->TextTick();
    EXPECT_EQ(Label->Caption(), u"Erster Hinweis"_s);

    // The hint lasts exactly 5000: it is still showing at 4999 and gone at 5000.
    Now += 4999;
    EXPECT_TRUE(Display->HintShowing());
    Now += 1;
    EXPECT_FALSE(Display->HintShowing());

    // The same hint again is not taken: the mouse stayed on the same control.
    Display->SetNewHint(u"Erster Hinweis"_s);
    EXPECT_FALSE(Display->HintShowing());
    // A control without a hint ends a showing hint at once ...
    Display->SetNewHint(u"Zweiter Hinweis"_s);
    EXPECT_TRUE(Display->HintShowing());
    Display->SetNewHint(QString());
    EXPECT_FALSE(Display->HintShowing());
    // ... and after it, the first control's hint is taken again.
    Display->SetNewHint(u"Erster Hinweis"_s);
    EXPECT_TRUE(Display->HintShowing());
    EXPECT_EQ(Display->HintText(), u"Erster Hinweis"_s);
}

TEST_F(StatusBarTest, AHintGoesBeforeTheProgressTextForFiveSeconds)
{
    // Files feeds the adding text through the count callback set in SetUp.
    Files = 12;
    TActionStates& states = TActionStates::Instance();
    Display->SetNewProgressEvent(states.AddItems().Description());
    Display->TextTick();
    EXPECT_EQ(Label->Caption(), u"Daten werden eingelesen - Inhalt: 12 Dateien"_s);
    // While work runs, the busy picture is shown and animated.
    EXPECT_TRUE(Image->Animated());
    EXPECT_FALSE(Image->isHidden());

    Display->SetNewHint(u"Ein Hinweis"_s);
    Display->TextTick();
    EXPECT_EQ(Label->Caption(), u"Ein Hinweis"_s);
    // After the hint's five seconds, the next tick falls back to the progress text with the count
    // read anew, so 12 has become 30.
    Now += 5000;
    Files = 30;
    Display->TextTick();
    EXPECT_EQ(Label->Caption(), u"Daten werden eingelesen - Inhalt: 30 Dateien"_s);

    // The work ends: the picture stops and the text tick goes off.
    Display->SetNewProgressEvent(QString());
    Display->TextTick();
    EXPECT_FALSE(Image->Animated());
    EXPECT_TRUE(Image->isHidden());
    EXPECT_FALSE(Display->TextTickOn());
}

TEST_F(StatusBarTest, TheTextDarkensWhileShownThenFadesAndHides)
{
    // This is the label's colour before any fading, and the fade must end back on it.
    const QColor own = Label->FontColor();
    Display->SetNewHint(u"Ein Hinweis"_s);
    Display->TextTick();
    // Taking a hint starts the colour tick. The ASSERT stops the test if it did not, since the
    // steps below rely on it.
    ASSERT_TRUE(Display->ColorTickOn());
    Display->ColorTick();
    EXPECT_FALSE(Label->isHidden());
    // One colour tick darkens the label by exactly one DarkenStep.
    EXPECT_EQ(Label->FontColor(), DarkenStep(own));

    Now += 5000;
    Display->TextTick();
    ASSERT_FALSE(Display->TextTickOn());
    // The loop is capped at 100 ticks, so a fade that never stops fails the check below instead of
    // hanging the test.
    int ticks = 0;
    while (Display->ColorTickOn() && ticks < 100) {
        Display->ColorTick();
        ++ticks;
    }
    EXPECT_LT(ticks, 100);
    // At the end of the fade the label is hidden, its own colour is restored and the hint text is
    // cleared.
    EXPECT_TRUE(Label->isHidden());
    EXPECT_EQ(Label->FontColor(), own);
    EXPECT_TRUE(Display->HintText().isEmpty());
}

TEST_F(StatusBarTest, TheCancelButtonIsBoundToTheRunningWork)
{
    TActionStates& states = TActionStates::Instance();
    TPreview* preview = TPreview::Instance();
    ASSERT_EQ(preview, nullptr); // no engine here: the preview cannot be cancelled
    // With no preview engine, only adding files and checking file parameters map to their own
    // cancel actions. A full preview maps to none, like the rest.
    const struct {
        QString State;
        TFormStatusBar::TCancelAction Action;
    } cases[] = {
        { states.AddItems().Description(), TFormStatusBar::TCancelAction::caCancelAddingFiles },
        { states.CheckFileParameters().Description(), TFormStatusBar::TCancelAction::caCancelCheckingFileParameters },
        { states.CalculateFullPreview().Description(), TFormStatusBar::TCancelAction::caNone },
        { states.UpdateList().Description(), TFormStatusBar::TCancelAction::caNone },
        { QString(), TFormStatusBar::TCancelAction::caNone },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.State.toStdString());
        EXPECT_EQ(TFormStatusBar::CancelActionFor(c.State), c.Action);
    }
    // Before any progress is shown, the cancel button is hidden.
    EXPECT_TRUE(Cancel->isHidden());
    Bar->ShowProgressOf(states.AddItems().Description());
    EXPECT_FALSE(Cancel->isHidden());
    EXPECT_EQ(Cancel->Caption(), u"Vorgang abbrechen"_s);
    // Planned counts how often cancelling the adding was asked for, and a click must raise it.
    const int64_t plannedBefore = states.CancelAddItems().Planned();
    // The bar is laid out at 800 by 40 before the click, which lands at 4,4 in the button's own
    // coordinates.
    Bar->resize(800, 40);
    QTest::mouseClick(Cancel, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_GT(states.CancelAddItems().Planned(), plannedBefore);
    // No engine here carries the cancel out: it is marked done, so that a
    // program started by a later test does not cancel its first adding.
    states.CancelAddItems().MarkAsStarted();
    states.CancelAddItems().MarkAsExecuted();
    // A state with no cancel action hides the button again.
    Bar->ShowProgressOf(states.CheckProcessingState().Description());
    EXPECT_TRUE(Cancel->isHidden());
}

// Runs each test's program with a fake desktop and a DPI pinned at 96.
class StatusBarInProgramTest : public ::testing::Test {
protected:
    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
};

TEST_F(StatusBarInProgramTest, AFullPreviewIsCancelledOnlyWhileItComputesAllFiles)
{
    TProgramRun program({});
    program.Start();
    auto* bar = FormAs<TFormStatusBar>(TFormId::fiStatusBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget()->objectName(), u"pnlStatusBar"_s);
    TPreview* preview = TPreview::Instance();
    // With the engine running the preview is active, so a full preview can be cancelled.
    ASSERT_EQ(preview->PreviewState(), TPreviewStateType::pstActive);

    int canceled = 0;
    // Counts MSG_PREVIEW_CANCELED messages. The spy lives on the stack, so it is removed from the
    // messenger before the test ends.
    struct TSpy : IReceiveMessages {
        int* Count;
        void OnMessage(const TMsgInfo& msg) override { *Count += msg.Msg == MSG_PREVIEW_CANCELED; }
    } spy;
    spy.Count = &canceled;
    TMessenger::Instance().AddReceiver(&spy);

    const QString full = TActionStates::Instance().CalculateFullPreview().Description();
    bar->ShowProgressOf(full);
    EXPECT_EQ(bar->CancelAction(), TFormStatusBar::TCancelAction::caCancelPreview);
    // Clicking cancel turns the preview off and sends the cancel message exactly once.
    bar->CancelClicked();
    EXPECT_EQ(preview->PreviewState(), TPreviewStateType::pstInactive);
    EXPECT_EQ(canceled, 1);
    // With the preview off, a full preview offers no cancel button.
    bar->ShowProgressOf(full);
    EXPECT_EQ(bar->CancelAction(), TFormStatusBar::TCancelAction::caNone);
    TMessenger::Instance().RemoveReceiver(&spy);

    // The form access hands hints to the status bar.
    ShowStatusHint(u"Hinweis"_s);
    EXPECT_EQ(bar->HintText(), u"Hinweis"_s);
}

TEST_F(StatusBarInProgramTest, StagingLeftoversRemovedWhileAddingAreToldOnce)
{
    TProgramRun program({});
    program.Start();
    auto* bar = FormAs<TFormStatusBar>(TFormId::fiStatusBar);
    ASSERT_NE(bar, nullptr);
    TSourceInfoRoot* root = TSourceInfoRoot::Instance();
    ASSERT_NE(root, nullptr);
    // Three removed leftovers are recorded, then the end of adding is posted. The hint must name
    // the count, and the count must be reset to zero once told.
    root->AddLeftoversRemoved(3);
    TMessenger::Instance().InformReceiversUsingPost(MSG_ADDING_FILES_FINISHED);
    // The message is posted, not sent, so the wait lets the event loop deliver it before the
    // checks.
    QTest::qWait(50);
    EXPECT_TRUE(bar->HintDisplay().HintShowing());
    EXPECT_EQ(bar->HintDisplay().HintText(), u"3 vorübergehende Dateien eines abgebrochenen Laufs entfernt"_s);
    EXPECT_EQ(root->LeftoversRemoved(), 0);
    // One file is one file.
    root->AddLeftoversRemoved(1);
    TMessenger::Instance().InformReceiversUsingPost(MSG_ADDING_FILES_FINISHED);
    QTest::qWait(50);
    EXPECT_EQ(bar->HintDisplay().HintText(), u"1 vorübergehende Datei eines abgebrochenen Laufs entfernt"_s);
    // The next adding that removed nothing says nothing.
    bar->HintDisplay().SetNewHint(QString());
    TMessenger::Instance().InformReceiversUsingPost(MSG_ADDING_FILES_FINISHED);
    QTest::qWait(50);
    EXPECT_FALSE(bar->HintDisplay().HintShowing());
}
} // namespace
} // namespace pyrax
