// The file filter window driven as a user would: criteria typed into the
// rows hide files at once and list them as filtered out, the on/off box and
// "Leeren", and the box across a profile load.

#include "ui/filelists/filefilter.h"

#include "engine/actions/profile.h"
#include "engine/sources/sources.h"
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/edits/basicedit.h"
#include "kit/edits/edit.h"
#include "kit/panels/label.h"
#include "kit/rowlists/filterlistview.h"
#include "testing/scheduler.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/filelists/filefilterrules.h"
#include "ui/filelists/filelistview.h"
#include "ui/filelists/files.h"
#include "ui/filelists/sourcelistmodel.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

class FileFilterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program.Start();
        QWidget* main = Program.MainWindow();
        main->resize(1200, 760);
        ASSERT_TRUE(testing::ShowAndWait(main));
        FindChildByName<QTabWidget>(main, u"pcBottomArea"_s)->setCurrentIndex(0);
        Files = FormAs<TFormFiles>(TFormId::fiFiles);
        Filter = FormAs<TFormFileFilter>(TFormId::fiFileFilter);
        ASSERT_NE(Files, nullptr);
        ASSERT_NE(Filter, nullptr);
        // Shown without a modal loop, as the user sees it beside the list.
        Filter->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Filter));

        AddFilesAndFolders({ Dir.writeFile(u"one/a.txt"_s, "alpha\r\n"), Dir.writeFile(u"one/b.txt"_s, "beta\r\n"),
                             Dir.writeFile(u"two/c.md"_s, "gamma\r\n"), Dir.writeFile(u"two/d.csv"_s, "1;2\r\n") });
        ASSERT_TRUE(WaitForLists(4, 0));
    }
    void TearDown() override { Filter->hide(); }

    // Waits until the file list shows `shown` rows and the filter window `filtered`.
    bool WaitForLists(int shown, int filtered)
    {
        return QTest::qWaitFor(
            [&] {
                return testing::SchedulerSettled() && Files->Model()->rowCount() == shown
                       && Filter->FilteredModel()->rowCount() == filtered;
            },
            10000);
    }
    QStringList FilteredNames() const
    {
        QStringList names;
        for (int row = 0; row < Filter->FilteredModel()->rowCount(); ++row)
            names << Filter->FilteredModel()->index(row, 1).data().toString();
        return names;
    }
    TFilterListItem* Row(int i = 0) const { return Filter->FilterView()->Item(i); }
    // The user picks `property` and `compare` in the row and types `text`.
    void EnterCriterion(TFilterListItem* row, TFileProperty property, TCompareType compare, const QString& text)
    {
        ASSERT_TRUE(row->PropertyLink()->TriggerMenuItem(static_cast<int>(property)));
        ASSERT_TRUE(row->OperatorLink()->TriggerMenuItem(static_cast<int>(compare)));
        TypeText(row, text);
    }
    static void TypeText(TFilterListItem* row, const QString& text)
    {
        QLineEdit* edit = row->TextEdit()->Edit();
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    void ClickBox()
    {
        QTest::mouseClick(Filter->FilterBox(), Qt::LeftButton, {}, QPoint(8, Filter->FilterBox()->height() / 2));
    }
    // A profile with `criteria` and the filter switched on is loaded, as the action list does it.
    void LoadProfileFilter(const fileprops::TFilterItemList& criteria, bool enabled = true)
    {
        TProfile* profile = TProfile::Instance();
        profile->FilterList().Assign(criteria);
        profile->FilterList().SetEnabled(enabled);
        TMessenger::Instance().InformReceivers(MSG_PROFILE_FILTER_LOADED);
    }
    static fileprops::TFilterItemList ExtensionContains(const QString& text)
    {
        fileprops::TFilterItemList criteria;
        fileprops::TFilterItem& item = criteria.Add();
        item.SetFileProperty(TFileProperty::sokExtension);
        item.SetCompareType(TCompareType::cmpContainsStr);
        item.SetText(text);
        return criteria;
    }

    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    testing::TTempDir Dir;
    TProgramRun Program{ {} };
    TFormFiles* Files = nullptr;
    TFormFileFilter* Filter = nullptr;
};

TEST_F(FileFilterWindowTest, ACriterionHidesFilesAtOnceAndListsThemAsFilteredOut)
{
    EXPECT_FALSE(Filter->FilterBox()->Checked());
    EnterCriterion(Row(), TFileProperty::sokExtension, TCompareType::cmpContainsStr, u"txt"_s);

    EXPECT_TRUE(Filter->FilterBox()->Checked()) << "a criterion switches the filter on";
    ASSERT_TRUE(WaitForLists(2, 2));
    EXPECT_EQ(FilteredNames(), (QStringList{ u"c.md"_s, u"d.csv"_s }));
    EXPECT_TRUE(TProfile::Instance()->FilterList().Enabled());
    ASSERT_EQ(TProfile::Instance()->FilterList().Count(), 1);
    EXPECT_EQ(TProfile::Instance()->FilterList().Item(0).Text(), u"txt"_s);
    QTest::qWait(30);
    EXPECT_EQ(FindChildByName<QPushButton>(Files, u"btnFileFilter"_s)->text(), u"Filter...  (2)"_s);

    // A second criterion narrows the list further.
    ASSERT_TRUE(Filter->FilterView()->AddItem());
    EnterCriterion(Row(1), TFileProperty::sokNameWithoutExt, TCompareType::cmpIsEqualToStr, u"a"_s);
    ASSERT_TRUE(WaitForLists(1, 3));
}

// A filtered-out file's folder is shown whole where the list has room for it:
// the name and type columns are as wide as their texts, not their wider
// design widths.
TEST_F(FileFilterWindowTest, AFilteredOutFolderIsShownWholeWhereTheListHasRoom)
{
    AddFilesAndFolders({ Dir.writeFile(u"ein/recht/tief/liegender/ordner/mit/langem/namen/e.log"_s, "x\r\n") });
    ASSERT_TRUE(WaitForLists(5, 0));
    EnterCriterion(Row(), TFileProperty::sokExtension, TCompareType::cmpContainsStr, u"txt"_s);
    ASSERT_TRUE(WaitForLists(2, 3));
    auto* list = FindChildByName<TFileListView>(Filter, u"lvFiles"_s);
    const QAbstractItemModel* model = list->model();
    int row = 0;
    while (row < model->rowCount() && model->index(row, 1).data().toString() != u"e.log"_s)
        ++row;
    ASSERT_LT(row, model->rowCount());
    const QString folder = model->index(row, 0).data().toString();
    const QFontMetrics metrics = list->fontMetrics();
    const QHeaderView* header = list->horizontalHeader();
    const int pathNeeds = metrics.horizontalAdvance(folder) + list->iconSize().width() + 12;
    // Room for the folder and the captions of name and type with their
    // margins, but less than the folder and the two design widths take.
    const int room = pathNeeds + header->sectionSizeHint(1) + header->sectionSizeHint(2) + 20;
    Filter->resize(Filter->width() + room - list->viewport()->width(), Filter->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->viewport()->width() == room; }));
    EXPECT_GE(header->sectionSize(0), pathNeeds) << "the folder is shown whole";
    EXPECT_GE(header->sectionSize(1), metrics.horizontalAdvance(u"e.log"_s)) << "and the name too";
}

TEST_F(FileFilterWindowTest, ATextCompareWithoutTextFiltersNothing)
{
    EnterCriterion(Row(), TFileProperty::sokExtension, TCompareType::cmpContainsStr, QString());
    EXPECT_FALSE(Filter->FilterBox()->Checked());
    ASSERT_TRUE(WaitForLists(4, 0));
}

TEST_F(FileFilterWindowTest, SwitchedOffByTheUserEditsWaitUntilTheBoxIsCheckedAgain)
{
    EnterCriterion(Row(), TFileProperty::sokExtension, TCompareType::cmpContainsStr, u"txt"_s);
    ASSERT_TRUE(WaitForLists(2, 2));

    ClickBox();
    EXPECT_FALSE(Filter->FilterBox()->Checked());
    EXPECT_TRUE(Filter->FilterDisabledByUser());
    ASSERT_TRUE(WaitForLists(4, 0));

    // Edits change nothing while it is off.
    TypeText(Row(), u"md"_s);
    EXPECT_FALSE(Filter->FilterBox()->Checked());
    QTest::qWait(100);
    ASSERT_TRUE(WaitForLists(4, 0));

    // Checking the box applies the edited criterion.
    ClickBox();
    EXPECT_TRUE(Filter->FilterBox()->Checked());
    EXPECT_FALSE(Filter->FilterDisabledByUser());
    ASSERT_TRUE(WaitForLists(1, 3));
}

TEST_F(FileFilterWindowTest, ClearingLeavesOneEmptyRowAndTheFilterOff)
{
    EnterCriterion(Row(), TFileProperty::sokExtension, TCompareType::cmpContainsStr, u"txt"_s);
    ASSERT_TRUE(Filter->FilterView()->AddItem());
    ASSERT_TRUE(WaitForLists(2, 2));

    auto* clear = FindChildByName<TVYXLabel>(Filter, u"lblClearFilter"_s);
    QTest::mouseClick(clear, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::qWait(10); // the removed rows go at the next turn of the loop
    EXPECT_EQ(Filter->FilterView()->Count(), 1);
    EXPECT_FALSE(Filter->FilterBox()->Checked());
    EXPECT_FALSE(HasActiveCriterion(TProfile::Instance()->FilterList()));
    ASSERT_TRUE(WaitForLists(4, 0));
}

TEST_F(FileFilterWindowTest, ClearingWorksByKeyboardToo)
{
    EnterCriterion(Row(), TFileProperty::sokExtension, TCompareType::cmpContainsStr, u"txt"_s);
    ASSERT_TRUE(Filter->FilterView()->AddItem());
    ASSERT_TRUE(WaitForLists(2, 2));

    auto* clear = FindChildByName<TVYXLabel>(Filter, u"lblClearFilter"_s);
    EXPECT_TRUE(clear->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(clear->accessibleName().isEmpty());
    clear->setFocus(Qt::TabFocusReason);
    QTest::keyClick(clear, Qt::Key_Space);
    QTest::qWait(10);
    EXPECT_EQ(Filter->FilterView()->Count(), 1);
    EXPECT_FALSE(Filter->FilterBox()->Checked());
    ASSERT_TRUE(WaitForLists(4, 0));

    // Enter clicks it as well; other keys do not.
    EnterCriterion(Row(), TFileProperty::sokExtension, TCompareType::cmpContainsStr, u"txt"_s);
    ASSERT_TRUE(Filter->FilterView()->AddItem());
    clear->setFocus(Qt::TabFocusReason);
    QTest::keyClick(clear, Qt::Key_A);
    QTest::qWait(10);
    EXPECT_EQ(Filter->FilterView()->Count(), 2);
    QTest::keyClick(clear, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_EQ(Filter->FilterView()->Count(), 1);
}

TEST_F(FileFilterWindowTest, TheBoxShowsTheAppliedStateAcrossAProfileLoad)
{
    // A profile with a criterion: on, and applied.
    LoadProfileFilter(ExtensionContains(u"txt"_s));
    EXPECT_TRUE(Filter->FilterBox()->Checked());
    ASSERT_TRUE(WaitForLists(2, 2));
    ASSERT_EQ(Filter->FilterView()->Count(), 1);
    EXPECT_EQ(Filter->FilterView()->Item(0)->TextEdit()->Text(), u"txt"_s);

    // Switched off by the user: the next profile's criteria are shown but not
    // applied, and the box says so.
    ClickBox();
    ASSERT_TRUE(WaitForLists(4, 0));
    LoadProfileFilter(ExtensionContains(u"md"_s));
    EXPECT_FALSE(Filter->FilterBox()->Checked());
    EXPECT_FALSE(TProfile::Instance()->FilterList().Enabled());
    QTest::qWait(100);
    ASSERT_TRUE(WaitForLists(4, 0));

    // Switched on again: the loaded criteria apply.
    ClickBox();
    EXPECT_TRUE(Filter->FilterBox()->Checked());
    ASSERT_TRUE(WaitForLists(1, 3));

    // A profile without criteria: off.
    LoadProfileFilter(fileprops::TFilterItemList());
    EXPECT_FALSE(Filter->FilterBox()->Checked());
    ASSERT_TRUE(WaitForLists(4, 0));
}

TEST_F(FileFilterWindowTest, ClosingAsksForAFreshPreview)
{
    int updates = 0;
    struct TCounter : IReceiveMessages {
        int* Count;
        explicit TCounter(int* count) : Count(count) { TMessenger::Instance().AddReceiver(this); }
        ~TCounter() override { TMessenger::Instance().RemoveReceiver(this); }
        void OnMessage(const TMsgInfo& msg) override { *Count += msg.Msg == MSG_UPDATE_PREVIEW; }
    } counter(&updates);
    QTest::mouseClick(FindChildByName<QWidget>(Filter, u"btnOk"_s), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Filter->isHidden());
    EXPECT_EQ(updates, 1);
}

} // namespace
} // namespace pyrax
