// The action list window and the action settings window in the window run:
// made by the program, placed on the main window's actions page, and
// following each other through the engine only.

#include "ui/dialogs/actionlistwindow.h"
#include "ui/dialogs/actionsettingswindow.h"
#include "ui/dialogs/actiontreemodel.h"
#include "ui/dialogs/actiontreeview.h"

#include "engine/actions/actionlist.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "kit/dropdownbutton.h"
#include "runtime/system/translation.h"
#include "testing/widgets.h"
#include "ui/frames/frametesting_test.h"
#include "ui/frames/settingsframe.h"
#include "ui/main/fakeservices_test.h"
#include "ui/main/formaccess.h"
#include "ui/main/mainwindow.h"
#include "ui/main/program.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using OT = TOperationType;
using testing::FindChildByName;

// Starts the whole program with no arguments, shows its main window at 1300 by 900 and brings the
// actions page to the front, so both action windows show as each test begins.
class ActionWindowsInProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program = std::make_unique<TProgram>(QStringList {});
        Program->Start();
        Main = Program->MainWindow();
        ASSERT_NE(Main, nullptr);
        Main->resize(1300, 900);
        ASSERT_TRUE(testing::ShowAndWait(Main));
        // The actions page in front.
        auto* pages = FindChildByName<QTabWidget>(Main, u"pcBottomArea"_s);
        // Bringing tbsActions to the front is what puts the list and settings windows on screen;
        // the first test checks that both are visible.
        pages->setCurrentWidget(FindChildByName<QWidget>(Main, u"tbsActions"_s));
        // Both windows are looked up among the forms the program made itself, so a null here means
        // the program did not build them.
        List = FormAs<TFormActionList>(TFormId::fiActionList);
        Settings = FormAs<TFormActionSettings>(TFormId::fiActionSettings);
        ASSERT_NE(List, nullptr);
        ASSERT_NE(Settings, nullptr);
        // Waits until the main window is exposed, so later key clicks reach widgets on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
    }
    void TearDown() override
    {
        // The program is destroyed before the files are removed, so settings files written while
        // it shuts down are removed too and each test starts without saved settings.
        Program.reset();
        QFile::remove(GetPathes().OfFile.Settings);
        QFile::remove(GetPathes().OfFile.DefaultValues);
    }

    // Returns the first non-hidden settings frame directly under the part's frame host, or null
    // when all are hidden; a non-null result means the part shows a frame.
    static TSettingsFrame* frameIn(const TFormActionSettings::TPart& part)
    {
        for (auto* frame : part.FrameHost->findChildren<TSettingsFrame*>(Qt::FindDirectChildrenOnly))
            if (!frame->isHidden())
                return frame;
        return nullptr;
    }

    // Declared before Program, so both exist before the program starts and outlive it when the
    // fixture is destroyed.
    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi { 96 };
    std::unique_ptr<TProgram> Program;
    TFormMain* Main = nullptr;
    TFormActionList* List = nullptr;
    TFormActionSettings* Settings = nullptr;
};

TEST_F(ActionWindowsInProgram, BuiltByKeyboardTheListShowsItsSettingsBeside)
{
    EXPECT_TRUE(List->isVisible());
    EXPECT_TRUE(Settings->isVisible());
    // With no action yet, the settings window hides its left part.
    EXPECT_TRUE(Settings->Left().Panel->isHidden());
    TActionTreeView* tree = List->Tree();
    EXPECT_EQ(GetActionTreeView(), tree);

    // Insert opens the add menu; the keyboard walks into the first group and
    // chooses its first operation.
    tree->setFocus();
    // Insert opens the add menu; its popup appears later, so the test polls for it.
    QTest::keyClick(tree, Qt::Key_Insert);
    ASSERT_TRUE(QTest::qWaitFor([&] { return List->AddButton()->MenuVisible(); }));
    QMenu* menu = List->AddButton()->PopupMenu();
    // Down selects the first group and Right opens it; by FillAddActionMenu that group is "Text
    // bearbeiten", and the test expects its first item to add otTextReplace.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Right);
    QMenu* group = nullptr;
    // The submenu is read from the active action on each poll, since it opens only after the key
    // is handled.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        group = menu->activeAction() ? menu->activeAction()->menu() : nullptr;
        return group && group->isVisible();
    }));
    QTest::keyClick(group, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return !TOpActionList::Instance()->IsEmpty(); }));

    TOpActionList& actions = *TOpActionList::Instance();
    ASSERT_NE(actions.SelInfo(), nullptr);
    EXPECT_EQ(actions.SelInfo()->OpType(), OT::otTextReplace);
    EXPECT_TRUE(actions.Changed());
    EXPECT_EQ(List->Model()->rowCount(), 1);
    // The tree's current row is the model's row for the engine's selected action, so both agree on
    // the selection.
    EXPECT_EQ(tree->currentIndex(), List->Model()->IndexOf(actions.SelInfo()));

    // The settings window beside shows the action's two parts with their frames.
    EXPECT_FALSE(Settings->Left().Panel->isHidden());
    EXPECT_FALSE(Settings->Right().Panel->isHidden());
    EXPECT_NE(frameIn(Settings->Left()), nullptr);
    EXPECT_NE(frameIn(Settings->Right()), nullptr);
    EXPECT_EQ(Settings->Left().Description->text(), u"Was soll ersetzt werden?"_s);

    // Duplicate and delete by keyboard; the settings follow the selection.
    QTest::keyClick(tree, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(List->Model()->rowCount(), 2);
    QTest::keyClick(tree, Qt::Key_Delete);
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_TRUE(actions.IsEmpty());
    EXPECT_TRUE(Settings->Left().Panel->isHidden());
    EXPECT_TRUE(Settings->Right().Panel->isHidden());
}

TEST_F(ActionWindowsInProgram, ALanguageChangeReachesBothWindows)
{
    // Each window has its own label named lblAclDescr, so each is searched within its own window.
    auto* listTitle = FindChildByName<QLabel>(List, u"lblAclDescr"_s);
    auto* settingsTitle = FindChildByName<QLabel>(Settings, u"lblAclDescr"_s);
    EXPECT_EQ(listTitle->text(), u"Aktionen:"_s);
    // An action is added so the settings window has a left description to translate.
    TOpActionList::Instance()->InsertNewAction(OT::otTextReplace);
    {
        testing::TEnglishLanguage english;
        TOptions::Instance()->FLanguageType = TLanguageType::lngEn;
        ApplyLanguage();
        // The NE checks make sure the English text differs from the German, so the test cannot
        // pass without translating.
        EXPECT_EQ(listTitle->text(), Tr(u"Aktionen:"_s));
        EXPECT_NE(listTitle->text(), u"Aktionen:"_s);
        EXPECT_NE(settingsTitle->text(), u"Aktionseinstellungen:"_s);
        EXPECT_EQ(Settings->Left().Description->text(), Tr(u"Was soll ersetzt werden?"_s));
        EXPECT_NE(Settings->Left().Description->text(), u"Was soll ersetzt werden?"_s);
        // The option is set back to German before the English language object leaves scope, so the
        // ApplyLanguage below restores the German texts in both windows.
        TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
    }
    ApplyLanguage();
    EXPECT_EQ(listTitle->text(), u"Aktionen:"_s);
    EXPECT_EQ(Settings->Left().Description->text(), u"Was soll ersetzt werden?"_s);
}

} // namespace
} // namespace pyrax
