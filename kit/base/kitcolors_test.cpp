/*
 * Tests the kit colour table and its helpers. It checks each state colour for every hover state
 * and the hover state of a shown widget as enabling and the mouse change. It also covers text and
 * menu measuring, and TFontOptions switching to the system font size. The hover test needs a
 * visible window, since IsMouseInControl returns false for hidden widgets.
 */
#include "kit/base/fontoptions.h"
#include "kit/base/kitcolors.h"
#include "runtime/gui/fonts.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QMenu>

namespace pyrax {
namespace {

TEST(KitColors, StateColoursByHoverState)
{
    const TKitColors& kit = GetKitColors();
    EXPECT_EQ(kit.InfoText, QColor(26, 26, 26));
    EXPECT_EQ(kit.DescriptionText, QColor(108, 118, 140));
    EXPECT_EQ(kit.ValueText, QColor(49, 57, 87));
    struct Case {
        THoverState state;
        QColor link;
        QColor caption;
        QColor description;
    };
    // One row per hover state, checked against all three state-colour entries; the disabled row is
    // the same grey in each.
    const Case cases[] = {
        { THoverState::hsActive, QColor(0, 111, 221), QColor(7, 74, 229), QColor(37, 104, 245) },
        { THoverState::hsInactive, QColor(0, 83, 166), QColor(21, 28, 85), QColor(91, 98, 125) },
        { THoverState::hsDisabled, QColor(128, 128, 128), QColor(128, 128, 128), QColor(128, 128, 128) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickStateColor(kit.Link, c.state), c.link);
        EXPECT_EQ(PickStateColor(kit.CommandCaption, c.state), c.caption);
        EXPECT_EQ(PickStateColor(kit.CommandDescription, c.state), c.description);
    }
}

TEST(KitColors, HoverStateFollowsEnablingAndTheMouse)
{
    QWidget window;
    window.resize(200, 100);
    auto* control = new QWidget(&window);
    control->setGeometry(10, 10, 50, 20);
    // Showing is asserted because a hidden control is never reported under the mouse.
    ASSERT_TRUE(testing::ShowAndWait(&window));
    testing::HoverOver(control);
    EXPECT_TRUE(IsMouseInControl(control));
    EXPECT_EQ(GetHoverState(control), THoverState::hsActive);
    // Disabling while the mouse is still inside must yield hsDisabled, which shows that enablement
    // is checked before hover.
    control->setEnabled(false);
    EXPECT_EQ(GetHoverState(control), THoverState::hsDisabled);
    control->setEnabled(true);
    testing::MoveMouseAway(control);
    EXPECT_EQ(GetHoverState(control), THoverState::hsInactive);
}

TEST(KitColors, MeasuresTextsAndMenus)
{
    const QFont font;
    // Compared against QFontMetrics directly, so the test holds for any default font.
    EXPECT_EQ(GetTextWidthOfFont(font, QStringLiteral("Breite")),
              QFontMetrics(font).horizontalAdvance(QStringLiteral("Breite")));
    EXPECT_EQ(GetPopupMenuHeight(nullptr), 0);
    QMenu menu;
    menu.addAction(QStringLiteral("Eins"));
    const int one = GetPopupMenuHeight(&menu);
    EXPECT_GT(one, 0);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Zwei"));
    // A separator and a second item must make the menu taller than with one item.
    EXPECT_GT(GetPopupMenuHeight(&menu), one);
}

TEST(FontOptions, TakeTheSystemFontWhenSwitchedOn)
{
    QWidget owner;
    QFont odd(QStringLiteral("Courier"), 31);
    owner.setFont(odd);
    TFontOptions options(&owner);
    // Both switches are off first, so AdjustFontsToSystemFont must keep the owner's 31-point font.
    options.SetUseSystemFontSize(false);
    options.SetUseSystemFontName(false);
    options.AdjustFontsToSystemFont();
    EXPECT_EQ(owner.font().pointSize(), 31);
    // Switching the size on is expected to apply the system size at once, without another
    // AdjustFontsToSystemFont call.
    options.SetUseSystemFontSize(true);
    EXPECT_EQ(owner.font().pointSize(), GetSystemFontSize());
}

} // namespace
} // namespace pyrax
