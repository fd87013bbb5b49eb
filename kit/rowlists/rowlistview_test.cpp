/*
 * Tests the row list frame through a small view whose rows carry the number under which each was
 * created, so the row order reads as a list of numbers. The fixture shows the view at a pinned DPI
 * and clicks row buttons with QTest. Most tests click, check where needed that nothing changed
 * yet, then run pending events, because the view acts only on queued clicks. The last two tests
 * check the positions and the colour of the row buttons' symbols.
 */
#include "kit/buttons/lvbutton.h"
#include "kit/rowlists/rowlistview.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollBar>

namespace pyrax {
namespace {

using testing::RunPendingEvents;
using testing::TPinnedDpi;

// A plain row: a number, the add and delete buttons.
class TNumberRow : public TListRow {
public:
    // The stretch pushes the buttons to the row's right edge; CreateAddDelButtons has to run
    // before AddButton() and DelButton() are used, since both are null until then.
    TNumberRow(QWidget* parent, int number) : TListRow(parent), Number(number)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addStretch();
        CreateAddDelButtons(this);
        layout->addWidget(AddButton());
        layout->addWidget(DelButton());
        Up = CreateMoveButton(this, true);
        Down = CreateMoveButton(this, false);
        layout->addWidget(Up);
        layout->addWidget(Down);
    }
    // Height is a plain field: changing it emits no HeightChanged, so a test that changes it calls
    // UpdatePositions itself.
    int RowHeight() const override { return Height; }

    // Given by the view's counter, so every created row has its own number and a fresh row differs
    // from the one it replaces.
    int Number;
    int Height = 30;
    TLvButton* Up = nullptr;
    TLvButton* Down = nullptr;
};

class TNumberListView : public TRowListView {
public:
    // Clear gives the new view its one row, number 1.
    explicit TNumberListView(QWidget* parent = nullptr) : TRowListView(3, parent) { Clear(); }
    TNumberRow* Row(int index) const { return static_cast<TNumberRow*>(RowAt(index)); }
    // Appends through InsertRow at Count(), which lays out and raises Change.
    TNumberRow* AddItem() { return static_cast<TNumberRow*>(InsertRow(Count())); }
    QList<int> Numbers() const
    {
        QList<int> numbers;
        for (int i = 0; i < Count(); ++i)
            numbers << Row(i)->Number;
        return numbers;
    }
    bool KeepsDelBtn = false;

protected:
    // The counter is never reset, so after Clear on rows 1 to 3 the fresh row is number 4.
    TListRow* NewRow() override { return new TNumberRow(Content(), ++FNext); }
    // Read each time the view asks, so a new value takes effect at the next Clear or delete.
    bool SingleRowKeepsDelBtn() const override { return KeepsDelBtn; }

private:
    int FNext = 0;
};

class RowListView : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(300, 200);
        ASSERT_TRUE(testing::ShowAndWait(&view));
    }

    // Clicks at (4, 4), inside the button, so press and release both reach it.
    void Click(TLvButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4)); }

    // Declared before the view so the DPI is pinned when the view is built: members are
    // constructed in declaration order.
    TPinnedDpi dpi{ 115 };
    TNumberListView view;
};

TEST_F(RowListView, StartsWithOneRowWithoutDeleteButton)
{
    ASSERT_EQ(view.Count(), 1);
    EXPECT_FALSE(view.Row(0)->ShowDelBtn());
    EXPECT_EQ(view.LastRow(), view.RowAt(0));
    EXPECT_EQ(view.RowAt(1), nullptr);
    EXPECT_EQ(view.RowAt(-1), nullptr);
}

TEST_F(RowListView, AButtonActsOnlyAfterItsClickReturned)
{
    QSignalSpy changes(&view, &TRowListView::Change);
    Click(view.Row(0)->AddButton());
    EXPECT_EQ(view.Count(), 1) << "the click itself changes nothing";
    RunPendingEvents();
    EXPECT_EQ(view.Count(), 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(view.Row(0)->ShowDelBtn());
    EXPECT_TRUE(view.Row(1)->ShowDelBtn());
}

TEST_F(RowListView, AddInsertsAfterTheClickedRowAndDeleteRemovesIt)
{
    view.AddItem();
    view.AddItem();
    ASSERT_EQ(view.Numbers(), (QList<int>{ 1, 2, 3 }));
    Click(view.Row(0)->AddButton());
    RunPendingEvents();
    // This view does not append at the end, so the add button of number 1 inserts the new row 4
    // right after it; the row at index 2 is then number 2, which the delete removes.
    EXPECT_EQ(view.Numbers(), (QList<int>{ 1, 4, 2, 3 }));
    Click(view.Row(2)->DelButton());
    RunPendingEvents();
    EXPECT_EQ(view.Numbers(), (QList<int>{ 1, 4, 3 }));
}

TEST_F(RowListView, DeletingTheSecondOfTwoRowsHidesTheLastDeleteButton)
{
    view.AddItem();
    QSignalSpy changes(&view, &TRowListView::Change);
    Click(view.Row(1)->DelButton());
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 1);
    EXPECT_FALSE(view.Row(0)->ShowDelBtn());
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(RowListView, DeletingTheOnlyRowLeavesOneFreshRow)
{
    // Clear resets the delete buttons, so the single row now takes the view's new setting.
    view.KeepsDelBtn = true;
    view.Clear();
    ASSERT_TRUE(view.Row(0)->ShowDelBtn()) << "this view keeps the button on a single row";
    const int before = view.Row(0)->Number;
    QSignalSpy changes(&view, &TRowListView::Change);
    Click(view.Row(0)->DelButton());
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 1);
    EXPECT_NE(view.Row(0)->Number, before) << "a fresh row";
    EXPECT_TRUE(view.Row(0)->ShowDelBtn());
    EXPECT_EQ(changes.count(), 1);
}

// Run once under AddressSanitizer: the second queued delete must find its
// row gone and touch nothing.
TEST_F(RowListView, ADeleteClickedTwiceQuicklyTouchesNoFreedRow)
{
    view.AddItem();
    view.AddItem();
    TLvButton* del = view.Row(1)->DelButton();
    QSignalSpy changes(&view, &TRowListView::Change);
    Click(del);
    // Both clicks are queued before the event loop runs, so the second finds row 2 already out of
    // the view.
    Click(del); // before the event loop ran the first
    ASSERT_EQ(view.Count(), 3);
    RunPendingEvents();
    // Index 1 held number 2, so 1 and 3 remain.
    EXPECT_EQ(view.Numbers(), (QList<int>{ 1, 3 }));
    EXPECT_EQ(changes.count(), 1);

    // Both rows' delete buttons at once: the second click deletes the row
    // that is then the only one, and the view keeps one fresh row.
    Click(view.Row(0)->DelButton());
    // The first queued delete leaves number 3 alone at index 0; the second then deletes that only
    // row, which is replaced by a fresh one without a delete button.
    Click(view.Row(1)->DelButton());
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 1);
    EXPECT_FALSE(view.Row(0)->ShowDelBtn());
    // Forces the deferred deletion of the removed rows, so that the next round of events runs
    // after they are freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RunPendingEvents();
    EXPECT_EQ(view.Count(), 1);
}

TEST_F(RowListView, AQueuedActionOfARowClearedMeanwhileDoesNothing)
{
    view.AddItem();
    QSignalSpy changes(&view, &TRowListView::Change);
    Click(view.Row(0)->AddButton());
    // Clear takes row 0 out before its queued add runs, so that add finds no row to act on.
    view.Clear();
    RunPendingEvents();
    EXPECT_EQ(view.Count(), 1);
    EXPECT_EQ(changes.count(), 0) << "Clear raises no change, and the stale add does nothing";
}

TEST_F(RowListView, MovingChangesPlacesExceptAtTheEnds)
{
    view.AddItem();
    view.AddItem();
    QSignalSpy changes(&view, &TRowListView::Change);
    // The first row's up and the last row's down have nowhere to go: no move, no Change.
    Click(view.Row(0)->Up);
    Click(view.Row(2)->Down);
    RunPendingEvents();
    EXPECT_EQ(view.Numbers(), (QList<int>{ 1, 2, 3 }));
    EXPECT_EQ(changes.count(), 0);
    Click(view.Row(0)->Down);
    RunPendingEvents();
    // Down on number 1 swaps it with number 2; then up on number 3 at index 2 gives 2, 3, 1.
    EXPECT_EQ(view.Numbers(), (QList<int>{ 2, 1, 3 }));
    Click(view.Row(2)->Up);
    RunPendingEvents();
    EXPECT_EQ(view.Numbers(), (QList<int>{ 2, 3, 1 }));
    EXPECT_EQ(changes.count(), 2);
    // The positions follow the new order, not the order of creation.
    EXPECT_LT(view.Row(0)->y(), view.Row(1)->y());
    EXPECT_LT(view.Row(1)->y(), view.Row(2)->y());
}

TEST_F(RowListView, RowsStandBelowEachOtherAsWideAsTheBoxLessAScrollBar)
{
    view.AddItem();
    view.Row(1)->Height = 50;
    view.AddItem();
    view.UpdatePositions();
    // Each y is the previous row's y plus its height plus the gap of 3: 0, then 0 + 30 + 3 = 33,
    // then 33 + 50 + 3 = 86.
    EXPECT_EQ(view.Row(0)->geometry(), QRect(0, 0, view.RowWidth(), 30));
    EXPECT_EQ(view.Row(1)->geometry(), QRect(0, 33, view.RowWidth(), 50));
    EXPECT_EQ(view.Row(2)->geometry(), QRect(0, 86, view.RowWidth(), 30));
    EXPECT_LE(view.RowWidth(), view.viewport()->width());
    view.resize(400, 200);
    // A resize gives the rows the new width.
    EXPECT_EQ(view.Row(2)->width(), view.RowWidth());
}

TEST_F(RowListView, AScrolledViewKeepsItsOffsetWhenARowIsAdded)
{
    for (int i = 0; i < 10; ++i)
        view.AddItem();
    RunPendingEvents();
    QScrollBar* bar = view.verticalScrollBar();
    // Eleven rows of 30 with gaps exceed the 200-pixel view, so there is room to scroll to 60.
    ASSERT_GT(bar->maximum(), 60);
    bar->setValue(60);
    view.AddItem();
    RunPendingEvents();
    EXPECT_EQ(bar->value(), 60);
}

TEST_F(RowListView, TabFollowsTheRowsOrder)
{
    view.AddItem();
    // Number 3 is created last but placed at index 1, so the focus chain has to follow the list's
    // order, not the order of creation.
    Click(view.Row(0)->AddButton()); // inserted between, created last
    RunPendingEvents();
    ASSERT_EQ(view.Numbers(), (QList<int>{ 1, 3, 2 }));
    // The control Tab goes to from `w`.
    const auto next = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden());
        return w;
    };
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(next(view.Row(i)->TabControls().last()), view.Row(i + 1)->TabControls().first()) << i;
}

TEST_F(RowListView, FocusOnADeletedRowMovesToTheRowInItsPlace)
{
    view.AddItem();
    view.AddItem();
    TLvButton* del = view.Row(1)->DelButton();
    del->setFocus(Qt::TabFocusReason);
    // Space on the focused button clicks it from the keyboard, so focus is inside the row being
    // deleted.
    QTest::keyClick(del, Qt::Key_Space);
    RunPendingEvents();
    ASSERT_EQ(view.Numbers(), (QList<int>{ 1, 3 }));
    // Number 3 now stands at index 1 and should hold the focus.
    EXPECT_TRUE(view.Row(1)->isAncestorOf(QApplication::focusWidget()));
}

TEST(LvButton, DrawsItsSymbolAtTheDesignPlaces)
{
    const QSize size(20, 20);
    using R = std::vector<QRect>;
    // Symbol rectangles of a 20 by 20 button at the pinned DPI, one per drawn bar or line.
    EXPECT_EQ(LvButtonSymbolRects(TLvButtonKind::lbkMinus, size, 115), (R{ QRect(6, 9, 8, 2) }));
    EXPECT_EQ(LvButtonSymbolRects(TLvButtonKind::lbkPlus, size, 115), (R{ QRect(6, 9, 8, 2), QRect(9, 6, 2, 8) }));
    EXPECT_EQ(LvButtonSymbolRects(TLvButtonKind::lbkUp, size, 115),
              (R{ QRect(9, 8, 1, 1), QRect(8, 9, 3, 1), QRect(7, 10, 5, 1), QRect(6, 11, 7, 1) }));
    EXPECT_EQ(LvButtonSymbolRects(TLvButtonKind::lbkDown, size, 115),
              (R{ QRect(6, 8, 7, 1), QRect(7, 9, 5, 1), QRect(8, 10, 3, 1), QRect(9, 11, 1, 1) }));
    // Larger screens get larger symbols, still centred.
    const R big = LvButtonSymbolRects(TLvButtonKind::lbkMinus, QSize(30, 30), 172.5);
    ASSERT_EQ(big.size(), 1u);
    // In a 30-pixel button at the higher DPI the bar is 12 wide and its centre x is 14.
    EXPECT_EQ(big[0].width(), 12);
    EXPECT_EQ(big[0].center().x(), 14);
}

TEST(LvButton, PaintsTheSymbolInItsColour)
{
    TPinnedDpi dpi(115);
    TLvButton button(TLvButtonKind::lbkPlus);
    button.resize(20, 20);
    const QImage image = testing::GrabImage(&button);
    EXPECT_EQ(testing::PixelAt(image, 9, 6), QColor(74, 95, 125));
    EXPECT_EQ(testing::PixelAt(image, 6, 10), QColor(74, 95, 125));
    // A pixel near the corner lies off both bars, so it must not be in the symbol's colour.
    EXPECT_NE(testing::PixelAt(image, 3, 3), QColor(74, 95, 125));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Zeile hinzufügen"));
}

} // namespace
} // namespace pyrax
