/*
 * Each test gets a 300×200 window with a 100×50 panel at 10,10, shown before the test body runs.
 * Signals are counted with QSignalSpy or a connected lambda. The default test builds its own
 * unshown panel.
 */
#include "kit/panels/mouseeventpanel.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace pyrax {
namespace {

class MouseEventPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        panel = new TMouseEventPanel(&window);
        panel->setObjectName(QStringLiteral("pnlMouse"));
        panel->setGeometry(10, 10, 100, 50);
        ASSERT_TRUE(testing::ShowAndWait(&window));
    }

    QWidget window;
    TMouseEventPanel* panel = nullptr;
};

TEST_F(MouseEventPanel, StartsWhiteWithoutBorderOrGradient)
{
    TMouseEventPanel fresh;
    EXPECT_EQ(fresh.BgColor(), QColor(255, 255, 255));
    EXPECT_FALSE(fresh.UseParentColor());
    EXPECT_FALSE(fresh.Border().Enabled());
    EXPECT_FALSE(fresh.Gradient().Enabled());
    EXPECT_EQ(fresh.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(fresh.ControlState().Enabled);
    EXPECT_FALSE(fresh.ControlState().Active);
}

// A left release outside still emits LeftMouseBtnUp. A right release outside emits nothing, and
// only the inside right release gives RightClick. The right presses leave the left counts
// unchanged.
TEST_F(MouseEventPanel, LeftReleaseAnywhereButRightClickOnlyInside)
{
    QSignalSpy down(panel, &TMouseEventPanel::LeftMouseBtnDown);
    QSignalSpy up(panel, &TMouseEventPanel::LeftMouseBtnUp);
    QSignalSpy right(panel, &TMouseEventPanel::RightClick);

    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(down.count(), 1);
    EXPECT_TRUE(panel->LeftMouseDown());
    EXPECT_TRUE(panel->ControlState().Down);
    EXPECT_TRUE(panel->hasFocus());
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(250, 150)); // outside
    EXPECT_EQ(up.count(), 1);
    EXPECT_FALSE(panel->ControlState().Down);

    QTest::mousePress(panel, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(panel, Qt::RightButton, {}, QPoint(250, 150));
    EXPECT_EQ(right.count(), 0) << "released outside";
    QTest::mousePress(panel, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(panel, Qt::RightButton, {}, QPoint(6, 6));
    EXPECT_EQ(right.count(), 1);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 1);
}

// Return with no Click receiver gives LeftMouseBtnUp. Once Click is connected, Enter gives Click
// instead. The key A neither clicks nor releases, and KeyUp counts all three releases with A last.
TEST_F(MouseEventPanel, EnterClicksOrReleasesTheLeftButtonWithoutAClickReceiver)
{
    panel->setFocus();
    QSignalSpy up(panel, &TMouseEventPanel::LeftMouseBtnUp);
    QSignalSpy keys(panel, &TMouseEventPanel::KeyUp);
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(keys.count(), 1);

    int clicks = 0;
    QObject::connect(panel, &TMouseEventPanel::Click, panel, [&] { ++clicks; });
    QTest::keyClick(panel, Qt::Key_Enter);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(up.count(), 1) << "a click receiver takes Enter";
    QTest::keyClick(panel, Qt::Key_A);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(keys.last().at(0).toInt(), int(Qt::Key_A));
}

// Disabling drops focus as well as Enabled. The four state changes are at least hover, leave,
// focus and disabling.
TEST_F(MouseEventPanel, StateFollowsMouseFocusAndEnabling)
{
    QSignalSpy changed(panel, &TMouseEventPanel::StateChanged);
    QSignalSpy activate(panel, &TMouseEventPanel::Activate);
    QSignalSpy deactivate(panel, &TMouseEventPanel::Deactivate);
    testing::HoverOver(panel);
    EXPECT_TRUE(panel->ControlState().Active);
    EXPECT_GE(activate.count(), 1);
    testing::MoveMouseAway(panel);
    EXPECT_FALSE(panel->ControlState().Active);
    EXPECT_GE(deactivate.count(), 1);

    panel->setFocus();
    EXPECT_TRUE(panel->ControlState().Focused);
    panel->setEnabled(false);
    EXPECT_FALSE(panel->ControlState().Enabled);
    EXPECT_FALSE(panel->ControlState().Focused);
    EXPECT_GE(changed.count(), 4);
}

} // namespace
} // namespace pyrax
