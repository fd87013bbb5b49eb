/*
 * Tests of the action settings window that drive it through the engine's action list, as the
 * program does. Each test inserts or selects actions, triggers items of the verb and defaults
 * menus, or types into the shown frame. It then checks the wording, which panels are visible,
 * which frame objects are hosted, the part data stored in the action and the panel widths. Every
 * test gets a new window, sized and shown before it runs, and the defaults file is removed before
 * and after so that saved defaults never carry from one test to the next.
 */
#include "ui/actions/actionsettingswindow.h"

#include "ui/actions/actionwindows_test.h"
#include "ui/actions/partlayout.h"
#include "ui/frames/frametesting_test.h"

#include "engine/config/pathes.h"
#include "engine/operations/operationtexts.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "testing/widgets.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using OT = TOperationType;
using PT = TOperationPartType;
using testing::ActionWindowsTest;
using testing::FindChildByName;
using testing::TTextTestFrame;

class ActionSettingsWindow : public ActionWindowsTest {
protected:
    void SetUp() override
    {
        ActionWindowsTest::SetUp();
        // The file is removed before the window is made because its constructor may load saved
        // defaults from it, and values saved by an earlier test would then prefill new actions
        // here.
        QFile::remove(GetPathes().OfFile.DefaultValues);
        Window = Make<TFormActionSettings>();
        // 1000 by 360 gives the parts area room for both panels; the width test resizes the window
        // itself.
        Window->resize(1000, 360);
        // The window must be shown before any test runs, since layouts and panel geometry are only
        // real on a shown window; if showing fails, the test stops here.
        ASSERT_TRUE(testing::ShowAndWait(Window));
    }
    void TearDown() override
    {
        // The base teardown runs first, then the file is removed again so a file saved by the
        // defaults test does not remain on disk.
        ActionWindowsTest::TearDown();
        QFile::remove(GetPathes().OfFile.DefaultValues);
    }

    const TFormActionSettings::TPart& Left() const { return Window->Left(); }
    const TFormActionSettings::TPart& Right() const { return Window->Right(); }
    // Gives null when no frame is shown or the shown frame is not a text test frame, so callers
    // assert on the result before they use it.
    static QLineEdit* TextEditIn(const TFormActionSettings::TPart& part)
    {
        auto* frame = dynamic_cast<TTextTestFrame*>(testing::ShownFrameIn(part));
        return frame ? frame->Edit : nullptr;
    }
    static QString LeftText(const TSerInfo* action)
    {
        const auto* data = dynamic_cast<const TTextOcsData*>(action->GetFrameData(TFrameType::tftLeft));
        return data ? data->FText : QStringLiteral("<none>");
    }

    TFormActionSettings* Window = nullptr;
};

TEST_F(ActionSettingsWindow, ShowsTheWordingAndFramesOfTheSelectedAction)
{
    EXPECT_TRUE(Left().Panel->isHidden());
    EXPECT_TRUE(Right().Panel->isHidden());

    // Inserting an action also selects it, so the window shows it without a separate select call.
    List().InsertNewAction(OT::otTextReplace);
    EXPECT_FALSE(Left().Panel->isHidden());
    EXPECT_FALSE(Right().Panel->isHidden());
    EXPECT_EQ(Left().Description->text(), QStringLiteral("Was soll ersetzt werden?"));
    EXPECT_EQ(Left().Verb->Caption(), QStringLiteral("Ersetze"));
    EXPECT_EQ(Left().Option->text(), QStringLiteral("einen Text"));
    EXPECT_EQ(Right().Description->text(), QStringLiteral("Womit soll ersetzt werden?"));
    EXPECT_EQ(Right().Verb->Caption(), QStringLiteral("Ersetze durch"));
    ASSERT_TRUE(testing::ShownFrameIn(Left()));
    EXPECT_EQ(testing::ShownFrameIn(Left())->objectName(), QStringLiteral("ActionFrameReplaceText"));
    ASSERT_TRUE(testing::ShownFrameIn(Right()));
    EXPECT_EQ(testing::ShownFrameIn(Right())->objectName(), QStringLiteral("ActionFrameReplaceTextWithText"));
    // The engine's list and the window's host refer to the same frame object, because the list
    // couples the frame and the window keeps no frame of its own.
    EXPECT_EQ(List().OpFrameLeft(), testing::ShownFrameIn(Left()));
    EXPECT_FALSE(Left().Header->isHidden());

    // One part only: no right part.
    List().InsertNewAction(OT::otTextRemove);
    EXPECT_TRUE(Right().Panel->isHidden());
    EXPECT_EQ(Left().Description->text(), QStringLiteral("Was soll entfernt werden?"));
    EXPECT_EQ(Left().Verb->Caption(), QStringLiteral("Entferne"));

    // A fixed source saved to a variable: no verb on either side.
    List().InsertNewAction(OT::otSaveToVariableConstant);
    EXPECT_FALSE(Right().Panel->isHidden());
    EXPECT_TRUE(Left().Verb->isHidden());
    EXPECT_TRUE(Right().Verb->isHidden());
    EXPECT_EQ(Right().Description->text(), QStringLiteral("Wohin soll gespeichert werden?"));
    EXPECT_EQ(Right().Option->text(), QStringLiteral("Speichere in"));

    // A group has one option: no type row.
    List().InsertNewAction(OT::otRepeater);
    EXPECT_TRUE(Left().Header->isHidden());
    EXPECT_EQ(Left().Description->text(), QStringLiteral("Wiederholen"));

    // Back to the replace action, in English.
    List().SelectAction(List().Actions().front());
    {
        // English stays active only while this object lives; the UpdateLanguage call after the
        // block brings the German texts back for the rest of the test.
        testing::TEnglishLanguage english;
        Window->UpdateLanguage();
        EXPECT_EQ(Left().Description->text(), Tr(QStringLiteral("Was soll ersetzt werden?")));
        EXPECT_NE(Left().Description->text(), QStringLiteral("Was soll ersetzt werden?"));
        // In English the option caption is also all lower case, so it reads on from the verb.
        EXPECT_EQ(Left().Option->text(), Left().Option->text().toLower());
    }
    Window->UpdateLanguage();

    // Emptying the list hides both parts and takes the frames out.
    List().ClearList();
    EXPECT_TRUE(Left().Panel->isHidden());
    EXPECT_TRUE(Right().Panel->isHidden());
    EXPECT_FALSE(testing::ShownFrameIn(Left()));
}

TEST_F(ActionSettingsWindow, TheVerbMenuSwitchesTheOption)
{
    TSerInfo* action = List().InsertNewAction(OT::otTextReplace);
    testing::TMessageRecorder recorder;
    // The menu item ids are the part type values cast to int.
    ASSERT_TRUE(Left().Verb->TriggerMenuItem(static_cast<int>(PT::optReplaceTextType)));
    EXPECT_EQ(action->GetFrameData(TFrameType::tftLeft)->FOpPartType, PT::optReplaceTextType);
    EXPECT_EQ(Left().Option->text(), QStringLiteral("einen Zeichentyp"));
    ASSERT_TRUE(testing::ShownFrameIn(Left()));
    EXPECT_EQ(testing::ShownFrameIn(Left())->GetOpPartType(), PT::optReplaceTextType);
    EXPECT_EQ(List().OpFrameLeft(), testing::ShownFrameIn(Left()));
    // One choice sends exactly one message, the preview request.
    EXPECT_EQ(recorder.Take(), (testing::Msgs{ kPreview }));
    EXPECT_TRUE(List().Changed());
    // The verb stays; the menu offers the part's options for a whole-text action.
    EXPECT_EQ(Left().Verb->Caption(), QStringLiteral("Ersetze"));
    // GetItemDataById gives null for an id the menu does not hold, which is how the missing line
    // option is checked.
    EXPECT_TRUE(Left().Verb->Items().GetItemDataById(static_cast<int>(PT::optReplaceTextWholeText)));
    EXPECT_FALSE(Left().Verb->Items().GetItemDataById(static_cast<int>(PT::optReplaceLineText)));

    // The right part switches on its own.
    ASSERT_TRUE(Right().Verb->TriggerMenuItem(static_cast<int>(PT::optReplaceTextWithVariable)));
    EXPECT_EQ(action->GetFrameData(TFrameType::tftRight)->FOpPartType, PT::optReplaceTextWithVariable);
    EXPECT_EQ(action->GetFrameData(TFrameType::tftLeft)->FOpPartType, PT::optReplaceTextType);
}

TEST_F(ActionSettingsWindow, TheKeyboardReachesTheMenus)
{
    TSerInfo* action = List().InsertNewAction(OT::otTextReplace);
    const PT before = action->GetFrameData(TFrameType::tftLeft)->FOpPartType;
    // Every menu button takes the focus; F4 opens its menu, Escape closes it
    // and changes nothing.
    for (TVYXDropDownButton* button : { Left().Verb, Left().Defaults, Right().Verb, Right().Defaults }) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_F4);
        // Waits with the event loop running until the menu reports itself visible, since the popup
        // need not be open when keyClick returns.
        ASSERT_TRUE(QTest::qWaitFor([button] { return button->MenuVisible(); }));
        QTest::keyClick(button->PopupMenu(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button->MenuVisible(); }));
    }
    // Opening and closing the menus left the left part type as it was.
    EXPECT_EQ(action->GetFrameData(TFrameType::tftLeft)->FOpPartType, before);
    // The buttons say what they do to a screen reader.
    EXPECT_FALSE(Left().Verb->accessibleName().isEmpty());
    EXPECT_FALSE(Left().Defaults->accessibleName().isEmpty());
}

// Saved defaults go to the defaults file, new actions of that part type start from them, load
// restores them over edits, and reset clears only the selected action.
TEST_F(ActionSettingsWindow, DefaultsRoundTripThroughTheDefaultSettingsFile)
{
    TSerInfo* first = List().InsertNewAction(OT::otTextReplace);
    QLineEdit* edit = TextEditIn(Left());
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    // Each keystroke already reaches the action's part data, with no separate save step.
    EXPECT_EQ(LeftText(first), QStringLiteral("abc")) << "each change is saved into the action";

    ASSERT_TRUE(Left().Defaults->TriggerMenuItem(dcSaveAsDefault));
    const QString file = GetPathes().OfFile.DefaultValues;
    ASSERT_TRUE(QFile::exists(file));
    TDefaultSerValues read;
    read.Load(file);
    const auto* stored = dynamic_cast<const TTextOcsData*>(read.GetStoredSer(PT::optReplaceText));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->FText, QStringLiteral("abc"));
    // Only the part whose defaults menu was used is stored; the right part type has no entry.
    EXPECT_FALSE(read.GetStoredSer(PT::optReplaceTextWithText));

    // A new action of that part type starts from the saved defaults.
    TSerInfo* second = List().InsertNewAction(OT::otTextReplace);
    EXPECT_EQ(LeftText(second), QStringLiteral("abc"));
    // The same edit object comes back, so the new action is shown in the existing frame rather
    // than in a new one.
    ASSERT_EQ(TextEditIn(Left()), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    EXPECT_EQ(LeftText(second), QStringLiteral("xyz"));
    ASSERT_TRUE(Left().Defaults->TriggerMenuItem(dcLoadDefault));
    EXPECT_EQ(TextEditIn(Left())->text(), QStringLiteral("abc"));
    EXPECT_EQ(LeftText(second), QStringLiteral("abc"));

    // Reset empties the frame and the second action's data, while the first action keeps "abc".
    ASSERT_TRUE(Left().Defaults->TriggerMenuItem(dcReset));
    EXPECT_EQ(TextEditIn(Left())->text(), QString());
    EXPECT_EQ(LeftText(second), QString());
    EXPECT_EQ(LeftText(first), QStringLiteral("abc"));

    // The first action still shows its own values.
    List().SelectAction(first);
    EXPECT_EQ(TextEditIn(Left())->text(), QStringLiteral("abc"));
}

TEST_F(ActionSettingsWindow, TheReservedOperationShowsAnEmptyArea)
{
    List().InsertNewAction(OT::otTextReplace);
    // Only a profile holds this operation; it has no settings and no frame.
    std::unique_ptr<TSerInfo> reserved = List().AddAction(OT::otTextAdjustLbPos);
    ASSERT_TRUE(reserved);
    TSerInfo* action = reserved.get();
    ASSERT_TRUE(List().InsertAction(std::move(reserved), nullptr, -1));
    List().SelectAction(action);

    EXPECT_FALSE(Left().Panel->isHidden());
    EXPECT_TRUE(Right().Panel->isHidden());
    EXPECT_EQ(Left().Description->text(), GetOperationTypeText(OT::otTextAdjustLbPos));
    EXPECT_TRUE(Left().Header->isHidden());
    EXPECT_TRUE(Left().Defaults->isHidden());
    EXPECT_FALSE(testing::ShownFrameIn(Left()));
    EXPECT_FALSE(testing::ShownFrameIn(Right()));

    // Nothing the window offers changes it.
    Window->ChoosePartType(TFrameType::tftLeft, PT::optReplaceText);
    // Choosing a part type and running every defaults command are all checked to leave the
    // reserved action without left data.
    for (const TDefaultsCommand command : { dcSaveAsDefault, dcLoadDefault, dcReset })
        Window->RunDefaultsCommand(TFrameType::tftLeft, command);
    EXPECT_FALSE(action->GetFrameData(TFrameType::tftLeft));
    EXPECT_FALSE(testing::ShownFrameIn(Left()));
    // A list change message while the reserved action is selected must not bring back the right
    // part.
    TMessenger::Instance().InformReceivers(MSG_ACTION_LIST_CHANGED);
    EXPECT_TRUE(Right().Panel->isHidden());

    // The next action shows its parts again.
    List().SelectAction(List().Actions().front());
    EXPECT_FALSE(Left().Header->isHidden());
    EXPECT_FALSE(Right().Panel->isHidden());
    EXPECT_TRUE(testing::ShownFrameIn(Left()));
}

TEST_F(ActionSettingsWindow, PanelWidthsFollowTheOperation)
{
    // Pins the DPI at 96 so the scaled widths below do not depend on the screen of the test
    // machine.
    testing::TPinnedDpi dpi(96);
    auto* parts = FindChildByName<QWidget>(Window, QStringLiteral("pnlParts"));
    ASSERT_TRUE(parts);
    // The rule's width, moved just far enough that no part is cut.
    const auto expected = [&](OT op) {
        const int width = parts->width();
        const int rightMinimum = Right().Panel->isHidden() ? 0 : Right().Panel->minimumSizeHint().width();
        return PartsLeftWidth(LeftPartWidth(op, width, 96), width, Left().Panel->minimumSizeHint().width(),
                              rightMinimum);
    };
    const auto check = [&](OT op, int windowWidth) {
        SCOPED_TRACE(static_cast<int>(op));
        Window->resize(windowWidth, 360);
        List().InsertNewAction(op);
        const int width = parts->width();
        EXPECT_EQ(Left().Panel->width(), expected(op));
        // The left panel always leaves at least 2 pixels of the parts area free.
        EXPECT_LE(Left().Panel->width(), width - 2);
        if (!Right().Panel->isHidden()) {
            // The right panel starts exactly where the left panel ends.
            EXPECT_EQ(Right().Panel->geometry().left(), Left().Panel->width());
        }
        return Left().Panel->width();
    };
    int width = check(OT::otTextReplace, 1000);
    // For the replace operation the left panel takes half the parts width less 4.
    EXPECT_EQ(width, parts->width() / 2 - 4);
    width = check(OT::otTextMultiReplace, 1400);
    // The multi-replace operation asks for 1200 design pixels, scaled for the DPI, which fits at a
    // window width of 1400.
    EXPECT_EQ(width, ScaleForDpi(1200));
    // In a narrower window its width less 2 is what is scaled.
    width = check(OT::otTextMultiReplace, 800);
    EXPECT_EQ(width, ScaleForDpi(parts->width() - 2));
    width = check(OT::otLineTextCsvReplace, 1400);
    // The CSV replace operation asks for 790 design pixels, scaled.
    EXPECT_EQ(width, ScaleForDpi(790));
    // A resize of the window follows at once.
    Window->resize(700, 360);
    EXPECT_EQ(Left().Panel->width(), expected(OT::otLineTextCsvReplace));
    // At 700 the parts area is narrower than 790 scaled pixels, so the width is capped at the
    // parts width less 2.
    EXPECT_EQ(Left().Panel->width(), std::min(ScaleForDpi(790), parts->width() - 2));
}

} // namespace
} // namespace pyrax
