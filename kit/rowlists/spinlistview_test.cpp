/*
 * Tests the spin list through the placed class, shown with German captions at a pinned DPI. Values
 * reads the rows' pairs in list order, and Click presses a row button; a button acts only after
 * the pending events run. The tests cover the first row, how new pairs continue the last, the
 * limits, when Change is raised, captions and the Tab order.
 */
#include "kit/buttons/lvbutton.h"
#include "kit/edits/spinedit.h"
#include "kit/rowlists/spinlistview.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace pyrax {
namespace {

using testing::RunPendingEvents;

class SpinListView : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(400, 200);
        view.ItemSettings().Caption1 = QStringLiteral("Spalte (alt)");
        view.ItemSettings().Caption2 = QStringLiteral("Spalte (neu)");
        // The first row was built in the constructor with the default captions; UpdateLanguage
        // gives it the German ones.
        view.UpdateLanguage();
        ASSERT_TRUE(testing::ShowAndWait(&view));
    }

    QList<QPair<int, int>> Values() const
    {
        QList<QPair<int, int>> pairs;
        for (int i = 0; i < view.Count(); ++i)
            pairs << qMakePair(view.Item(i)->Value1(), view.Item(i)->Value2());
        return pairs;
    }

    void Click(TLvButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4)); }

    // Declared before the view, so the DPI is pinned when the view is built.
    testing::TPinnedDpi dpi{ 115 };
    TVYXSpinListView view;
};

TEST_F(SpinListView, StartsWithOneRowOfTheMinimumAndNoDeleteButton)
{
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(Values(), (QList<QPair<int, int>>{ { 1, 1 } }));
    EXPECT_FALSE(view.Item(0)->ShowDelBtn());
    EXPECT_EQ(view.Item(0)->Caption1(), QStringLiteral("Spalte (alt)"));
    EXPECT_EQ(view.Item(0)->Caption2(), QStringLiteral("Spalte (neu)"));
    // The row height floor of RowHeight, 30 at this DPI.
    EXPECT_EQ(view.Item(0)->height(), 30);
}

TEST_F(SpinListView, NewRowsContinueTheLastPair)
{
    view.Last()->SetValue1(7);
    view.Last()->SetValue2(8);
    Click(view.Item(0)->AddButton());
    RunPendingEvents();
    view.AddItem();
    view.Item(2)->SetValue1(8);
    view.Item(2)->SetValue2(7);
    view.AddItem();
    view.Item(3)->SetValue1(5);
    view.Item(3)->SetValue2(5);
    view.AddItem();
    // (7, 8) continues as (9, 10); after the third row is set to (8, 7) the next is overwritten
    // with (5, 5), and (5, 5) continues as (6, 6).
    EXPECT_EQ(Values(), (QList<QPair<int, int>>{ { 7, 8 }, { 9, 10 }, { 8, 7 }, { 5, 5 }, { 6, 6 } }));
    for (int i = 0; i < view.Count(); ++i)
        EXPECT_TRUE(view.Item(i)->ShowDelBtn()) << i;
}

TEST_F(SpinListView, AnAddButtonAppendsAtTheEnd)
{
    view.AddItem();
    view.AddItem();
    Click(view.Item(0)->AddButton());
    RunPendingEvents();
    // The add button of row 0 appends at the end and continues the last pair (3, 3), giving (4,
    // 4).
    EXPECT_EQ(Values(), (QList<QPair<int, int>>{ { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } }));
}

TEST_F(SpinListView, ValuesStayWithinTheCsvColumnLimits)
{
    TVYXSpinEdit* spin = view.Item(0)->SpinEdit1();
    // The spin edit clamps 20000 down to 16500 and 0 up to 1.
    spin->SetValue(20000);
    EXPECT_EQ(view.Item(0)->Value1(), 16500);
    spin->SetValue(0);
    EXPECT_EQ(view.Item(0)->Value1(), 1);
    view.Item(0)->SetValue2(16500);
    view.Item(0)->SetValue1(16499);
    view.AddItem();
    // (16499, 16500) differ by one and would give (16501, 16502), which both clamp to 16500.
    EXPECT_EQ(Values().last(), qMakePair(16500, 16500));
}

TEST_F(SpinListView, RaisesChangeForValuesAndRowButtonsButNotForClear)
{
    QSignalSpy changes(&view, &TRowListView::Change);
    // Setting the spin edit directly raises Change through its row.
    view.Item(0)->SpinEdit1()->SetValue(4);
    EXPECT_EQ(changes.count(), 1);
    view.AddItem();
    EXPECT_EQ(changes.count(), 2);
    Click(view.Item(0)->DownButton());
    RunPendingEvents();
    EXPECT_EQ(changes.count(), 3);
    // After (4, 1) the new row is (5, 2), since the pair does not differ by one; down on row 0
    // swaps the two.
    EXPECT_EQ(Values(), (QList<QPair<int, int>>{ { 5, 2 }, { 4, 1 } }));
    Click(view.Item(0)->UpButton());
    Click(view.Item(1)->DownButton());
    RunPendingEvents();
    EXPECT_EQ(changes.count(), 3) << "the first row's up and the last row's down change nothing";
    // Clear raises no Change and leaves one row of (1, 1) without a delete button.
    view.Clear();
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(Values(), (QList<QPair<int, int>>{ { 1, 1 } }));
    EXPECT_FALSE(view.Item(0)->ShowDelBtn());
}

TEST_F(SpinListView, DeletingTheSecondOfTwoRowsHidesTheRemainingDeleteButton)
{
    view.AddItem();
    ASSERT_TRUE(view.Item(0)->ShowDelBtn());
    Click(view.Item(1)->DelButton());
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 1);
    EXPECT_FALSE(view.Item(0)->ShowDelBtn());
}

TEST_F(SpinListView, UpdateLanguageGivesEveryRowTheCaptions)
{
    view.AddItem();
    view.ItemSettings().Caption1 = QStringLiteral("Column (old)");
    view.ItemSettings().Caption2 = QStringLiteral("Column (new)");
    view.UpdateLanguage();
    for (int i = 0; i < view.Count(); ++i) {
        EXPECT_EQ(view.Item(i)->Caption1(), QStringLiteral("Column (old)"));
        EXPECT_EQ(view.Item(i)->Caption2(), QStringLiteral("Column (new)"));
    }
}

TEST_F(SpinListView, TabReachesTheValuesBeforeTheButtons)
{
    const QList<QWidget*> controls = view.Item(0)->TabControls();
    ASSERT_GE(controls.size(), 2);
    // The captions take no Tab focus, so the first controls are the spin edits' inner edits, in
    // their order.
    EXPECT_EQ(controls[0], view.Item(0)->SpinEdit1()->Edit());
    EXPECT_EQ(controls[1], view.Item(0)->SpinEdit2()->Edit());
}

} // namespace
} // namespace pyrax
