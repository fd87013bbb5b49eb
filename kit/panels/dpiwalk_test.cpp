/*
 * Tests for the DPI walk at a DPI pinned by testing::TPinnedDpi. They check that limits scale only
 * for the window and the panel, that free controls move and resize by their anchors, that the
 * scaled size stays within the control's limits, and that layout-placed controls keep their
 * geometry and margins.
 */
#include "kit/panels/dpiwalk.h"
#include "kit/base/dpi.h"
#include "kit/base/placement.h"
#include "kit/panels/gradientpanel.h"
#include "testing/widgets.h"

#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(ScaleControlForDpi, ScalesWindowAndPanelLimitsAndFreelyPlacedControls)
{
    testing::TPinnedDpi dpi(144);
    QWidget window;
    window.setMinimumSize(100, 40);
    window.setMaximumSize(400, 200);
    window.resize(200, 100);

    auto* panel = new TVYXPanel(&window);
    panel->setObjectName(QStringLiteral("pnlFree"));
    panel->setMinimumSize(20, 8);
    panel->setGeometry(8, 16, 40, 20);
    panel->setContentsMargins(4, 8, 12, 16);

    auto* plain = new QWidget(&window); // not a panel: its limits stay
    plain->setMinimumSize(20, 8);
    plain->setGeometry(100, 0, 40, 20);

    auto* stretched = new QWidget(&window);
    SetAnchors(stretched, { TAnchorKind::akLeft, TAnchorKind::akRight, TAnchorKind::akTop });
    stretched->setGeometry(8, 40, 100, 20);

    auto* rightBottom = new QWidget(&window);
    SetAnchors(rightBottom, { TAnchorKind::akRight, TAnchorKind::akBottom });
    rightBottom->setGeometry(100, 60, 40, 20); // right edge 140, bottom edge 80

    auto* all = new QWidget(&window);
    SetAnchors(all, TAnchors::all());
    all->setGeometry(1, 2, 30, 40);

    ScaleControlForDpi(&window);

    // At this DPI, 100 becomes 125: the window's limits and size scale, but its position is not
    // touched.
    EXPECT_EQ(window.minimumSize(), QSize(125, 50));
    EXPECT_EQ(window.maximumSize(), QSize(501, 250));
    EXPECT_EQ(window.size(), QSize(250, 125));
    EXPECT_EQ(panel->minimumSize(), QSize(25, 10));
    // Without anchor assertions here, left and top scale like the size: (8,16,40,20) becomes
    // (10,20,50,25), and the margins scale too.
    EXPECT_EQ(panel->geometry(), QRect(10, 20, 50, 25));
    EXPECT_EQ(panel->contentsMargins(), QMargins(5, 10, 15, 20));
    EXPECT_EQ(plain->minimumSize(), QSize(20, 8));
    EXPECT_EQ(plain->geometry(), QRect(125, 0, 50, 25));
    EXPECT_EQ(stretched->geometry(), QRect(8, 50, 100, 25)) << "anchored left and right: width kept";
    EXPECT_EQ(rightBottom->geometry(), QRect(90, 55, 50, 25)) << "right and bottom edges kept";
    EXPECT_EQ(all->geometry(), QRect(1, 2, 30, 40));
}

TEST(ScaleControlForDpi, KeepsTheSizeWithinTheControlsLimits)
{
    QWidget window;
    auto* child = new QWidget(&window);
    child->setMaximumWidth(45);
    child->setMinimumHeight(20);
    child->setGeometry(0, 0, 40, 22);
    {
        testing::TPinnedDpi dpi(144);
        // The child is walked directly, with no window above it. Its width of 40 would scale to 50
        // and is held at its maximum of 45.
        ScaleControlForDpi(child);
    }
    EXPECT_EQ(child->width(), 45) << "50 is above the maximum";
    {
        testing::TPinnedDpi dpi(57.5); // halves: 28 would become 14
        ScaleControlForDpi(child);
    }
    EXPECT_EQ(child->height(), 20) << "the scaled height is below the minimum";
}

TEST(ScaleControlForDpi, LeavesControlsOfALayoutAsTheyAre)
{
    testing::TPinnedDpi dpi(144);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* inner = new QHBoxLayout;
    layout->addLayout(inner);
    auto* managed = new QWidget;
    managed->setContentsMargins(4, 4, 4, 4);
    inner->addWidget(managed);
    // The geometry is set by hand after the widget joins a nested layout; IsLayoutManaged still
    // sees the layout, so the walk must keep both geometry and margins.
    managed->setGeometry(3, 4, 40, 20);
    EXPECT_TRUE(IsLayoutManaged(managed));
    ScaleControlForDpi(&window);
    EXPECT_EQ(managed->geometry(), QRect(3, 4, 40, 20));
    EXPECT_EQ(managed->contentsMargins(), QMargins(4, 4, 4, 4));
}

} // namespace
} // namespace pyrax
