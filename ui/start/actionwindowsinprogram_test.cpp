// The action list window and the action settings window in the window run:
// made by the program, placed on the main window's actions page, and
// following each other through the engine only.

#include "ui/actions/actionlistwindow.h"
#include "ui/actions/actionsettingswindow.h"
#include "ui/actions/actiontreemodel.h"
#include "ui/actions/actiontreeview.h"
#include "ui/profiles/renameaclorcat.h"

#include "engine/actions/actionlist.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/edit.h"
#include "runtime/system/translation.h"
#include "testing/widgets.h"
#include "ui/actions/actionwindows_test.h"
#include "ui/frames/frametesting_test.h"
#include "ui/frames/settingsframe.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using OT = TOperationType;
using testing::FindChildByName;

// Each test starts a fresh TProgram without arguments and shows its main window at 1300×900 with
// the actions page in front. Both action windows are then looked up through the form registry, not
// created by the test.
class ActionWindowsInProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program = std::make_unique<TProgram>(QStringList{});
        Program->Start();
        Main = Program->MainWindow();
        ASSERT_NE(Main, nullptr);
        Main->resize(1300, 900);
        ASSERT_TRUE(testing::ShowAndWait(Main));
        // The actions page in front.
        auto* pages = FindChildByName<QTabWidget>(Main, u"pcBottomArea"_s);
        // Both windows live on this page; without it in front the first test's visibility checks
        // would fail.
        pages->setCurrentWidget(FindChildByName<QWidget>(Main, u"tbsActions"_s));
        List = FormAs<TFormActionList>(TFormId::fiActionList);
        Settings = FormAs<TFormActionSettings>(TFormId::fiActionSettings);
        ASSERT_NE(List, nullptr);
        ASSERT_NE(Settings, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
    }
    void TearDown() override
    {
        // The files are removed only after the program is gone, so a file written while it shuts
        // down does not reach the next test.
        Program.reset();
        QFile::remove(GetPathes().OfFile.Settings);
        QFile::remove(GetPathes().OfFile.DefaultValues);
    }

    // Declared before Program, so by the language's reverse destruction order both outlive it even
    // if TearDown is skipped.
    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    std::unique_ptr<TProgram> Program;
    TFormMain* Main = nullptr;
    TFormActionList* List = nullptr;
    TFormActionSettings* Settings = nullptr;
};

TEST_F(ActionWindowsInProgram, BuiltByKeyboardTheListShowsItsSettingsBeside)
{
    EXPECT_TRUE(List->isVisible());
    EXPECT_TRUE(Settings->isVisible());
    // With nothing selected yet, the left settings panel starts hidden.
    EXPECT_TRUE(Settings->Left().Panel->isHidden());
    TActionTreeView* tree = List->Tree();
    // The globally reachable action tree is the list window's own tree.
    EXPECT_EQ(GetActionTreeView(), tree);

    // Insert opens the add menu; the keyboard walks into the first group and
    // chooses its first operation.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Insert);
    ASSERT_TRUE(QTest::qWaitFor([&] { return List->AddButton()->MenuVisible(); }));
    QMenu* menu = List->AddButton()->PopupMenu();
    // Down highlights the menu's first entry and Right opens its submenu; the wait below takes
    // that submenu from the highlighted action.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Right);
    QMenu* group = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        group = menu->activeAction() ? menu->activeAction()->menu() : nullptr;
        return group && group->isVisible();
    }));
    // Return picks the submenu's first item, which must turn out to be text replacement.
    QTest::keyClick(group, Qt::Key_Return);
    // The action may be inserted only after the event has been processed, hence the wait instead
    // of a direct check.
    ASSERT_TRUE(QTest::qWaitFor([] { return !TOpActionList::Instance()->IsEmpty(); }));

    TOpActionList& actions = *TOpActionList::Instance();
    ASSERT_NE(actions.SelInfo(), nullptr);
    EXPECT_EQ(actions.SelInfo()->OpType(), OT::otTextReplace);
    EXPECT_TRUE(actions.Changed());
    // The new action is the only row and becomes both the list's selection and the tree's current
    // index.
    EXPECT_EQ(List->Model()->rowCount(), 1);
    EXPECT_EQ(tree->currentIndex(), List->Model()->IndexOf(actions.SelInfo()));

    // The settings window beside shows the action's two parts with their frames.
    EXPECT_FALSE(Settings->Left().Panel->isHidden());
    EXPECT_FALSE(Settings->Right().Panel->isHidden());
    EXPECT_NE(testing::ShownFrameIn(Settings->Left()), nullptr);
    EXPECT_NE(testing::ShownFrameIn(Settings->Right()), nullptr);
    // The description appears in German, the program's default language.
    EXPECT_EQ(Settings->Left().Description->text(), u"Was soll ersetzt werden?"_s);

    // Duplicate and delete by keyboard; the settings follow the selection.
    QTest::keyClick(tree, Qt::Key_D, Qt::ControlModifier);
    // Ctrl+D copies the selected action into a second row; the two Deletes then remove one row
    // each, whichever is selected.
    EXPECT_EQ(List->Model()->rowCount(), 2);
    QTest::keyClick(tree, Qt::Key_Delete);
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_TRUE(actions.IsEmpty());
    // With the list empty again, both settings panels hide.
    EXPECT_TRUE(Settings->Left().Panel->isHidden());
    EXPECT_TRUE(Settings->Right().Panel->isHidden());
}

TEST_F(ActionWindowsInProgram, ALanguageChangeReachesBothWindows)
{
    // Both windows use the same object name, so each label is looked up within its own window.
    auto* listTitle = FindChildByName<QLabel>(List, u"lblAclDescr"_s);
    auto* settingsTitle = FindChildByName<QLabel>(Settings, u"lblAclDescr"_s);
    EXPECT_EQ(listTitle->text(), u"Aktionen:"_s);
    // An action is needed so the settings window shows a description to translate.
    TOpActionList::Instance()->InsertNewAction(OT::otTextReplace);
    {
        // The option is set back to German inside the block, and the ApplyLanguage after the block
        // restores the German texts.
        testing::TEnglishLanguage english;
        TOptions::Instance()->FLanguageType = TLanguageType::lngEn;
        ApplyLanguage();
        // Equal to the translation and different from the German source: this fails when Tr hands
        // back the source unchanged.
        EXPECT_EQ(listTitle->text(), Tr(u"Aktionen:"_s));
        EXPECT_NE(listTitle->text(), u"Aktionen:"_s);
        EXPECT_NE(settingsTitle->text(), u"Aktionseinstellungen:"_s);
        EXPECT_EQ(Settings->Left().Description->text(), Tr(u"Was soll ersetzt werden?"_s));
        EXPECT_NE(Settings->Left().Description->text(), u"Was soll ersetzt werden?"_s);
        TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
    }
    ApplyLanguage();
    EXPECT_EQ(listTitle->text(), u"Aktionen:"_s);
    EXPECT_EQ(Settings->Left().Description->text(), u"Was soll ersetzt werden?"_s);
}

TEST_F(ActionWindowsInProgram, RenamingAsksTheRenameWindowInItsActionMode)
{
    TOpActionList& actions = *TOpActionList::Instance();
    // The menu item is addressed by the operation type's number.
    ASSERT_TRUE(List->AddButton()->TriggerMenuItem(static_cast<int>(OT::otTextReplace)));
    TSerInfo* action = actions.SelInfo();
    ASSERT_NE(action, nullptr);
    const QString before = action->Caption();
    auto* dialog = FormAs<TFormRenameAclOrCat>(TFormId::fiRenameAclOrCat);
    ASSERT_NE(dialog, nullptr);

    // F2 in the tree: the window shows the old name; a new one is typed and confirmed.
    TActionDisplayMode mode = TActionDisplayMode::admCategory;
    QString shownOld;
    // Runs while the fake desktop executes a dialog and ignores all other dialogs; it records the
    // mode and old name, replaces the new name and confirms with Return.
    Desktop.Ui->OnExec = [&](QDialog& shown) {
        if (&shown != dialog)
            return;
        mode = dialog->DisplayMode();
        shownOld = FindChildByName<TVYXEdit>(dialog, u"edtOldName"_s)->Text();
        QLineEdit* edit = FindChildByName<TVYXEdit>(dialog, u"edtNewName"_s)->Edit();
        edit->selectAll();
        QTest::keyClicks(edit, u"Tabs ersetzen"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    List->Tree()->setFocus();
    QTest::keyClick(List->Tree(), Qt::Key_F2);
    EXPECT_EQ(mode, TActionDisplayMode::admAction);
    EXPECT_EQ(shownOld, before);
    EXPECT_EQ(action->Caption(), u"Tabs ersetzen"_s);
    EXPECT_EQ(List->Model()->IndexOf(action).data().toString(), u"Tabs ersetzen"_s);
    // F2 must open the rename window, not the view's inline editor.
    EXPECT_EQ(List->Tree()->viewport()->findChild<QLineEdit*>(), nullptr) << "nothing is edited in the row";

    // A double click on the row asks too; cancelling keeps the caption.
    int asked = 0;
    // Counts only showings of the rename window; the rejected result stands for Cancel.
    Desktop.Ui->OnExec = [&](QDialog& shown) { asked += &shown == dialog; };
    Desktop.Ui->DialogResult = QDialog::Rejected;
    const QRect row = List->Tree()->visualRect(List->Model()->IndexOf(action));
    // A double click: the first click, then the second that Qt reports as the double click.
    QTest::mouseClick(List->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(List->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    // Only the double click asks; the single click before it does not.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(action->Caption(), u"Tabs ersetzen"_s);
    // Restores the fake desktop's defaults for the rest of the run.
    Desktop.Ui->DialogResult = QDialog::Accepted;
    Desktop.Ui->OnExec = {};
}

TEST_F(ActionWindowsInProgram, InEnglishANewCsvActionTakesTheCommaAndTheRepeaterReadsRepeat)
{
    // In English the new CSV action's delimiter starts as comma.
    testing::TEnglishLanguage english;
    TOptions::Instance()->FLanguageType = TLanguageType::lngEn;
    ApplyLanguage();

    ASSERT_TRUE(List->AddButton()->TriggerMenuItem(static_cast<int>(OT::otTextCsvReplace)));
    TSerInfo* csv = TOpActionList::Instance()->SelInfo();
    ASSERT_NE(csv, nullptr);
    const auto* data = dynamic_cast<const TCsvData*>(csv->FrameLeft());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->FDelimType, TCsvDelimType::cdtComma);
    TSettingsFrame* frame = testing::ShownFrameIn(Settings->Left());
    ASSERT_NE(frame, nullptr);
    auto* delimiter = FindChildByName<TVYXDropDownButton>(frame, u"dbtnDelim"_s);
    // The drop-down's TextId holds the enum number of the chosen delimiter.
    EXPECT_EQ(delimiter->TextId(), static_cast<int>(TCsvDelimType::cdtComma));
    EXPECT_EQ(delimiter->ShownText(), Tr(u"Komma"_s));

    // The repeater: "Repeat" in the list and above its settings, never the button's "Retry".
    ASSERT_TRUE(List->AddButton()->TriggerMenuItem(static_cast<int>(OT::otRepeater)));
    TSerInfo* repeater = TOpActionList::Instance()->SelInfo();
    ASSERT_NE(repeater, nullptr);
    EXPECT_EQ(List->Model()->IndexOf(repeater).data().toString(), u"Repeat"_s);
    // Gathers the texts of every label and button that the settings window shows, so the check
    // below covers the whole window.
    QStringList shown;
    for (const QLabel* label : Settings->findChildren<QLabel*>())
        if (label->isVisibleTo(Settings))
            shown << label->text();
    for (const QAbstractButton* button : Settings->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(Settings))
            shown << button->text();
    // Case-insensitive, so "retry" in any casing fails the test.
    EXPECT_FALSE(shown.join(u'|').contains(u"Retry"_s, Qt::CaseInsensitive)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.join(u'|').contains(u"repeat"_s, Qt::CaseInsensitive)) << shown.join(u'|').toStdString();
    // Set back to German while TEnglishLanguage is still in scope; it ends only at the closing
    // brace.
    TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
}

} // namespace
} // namespace pyrax
