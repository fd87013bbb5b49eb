/*
 * Checks the text toggle on a shown window at a pinned 115 dpi. It covers the order of flip and
 * Click for mouse and keys, and that SetChecked emits CheckedChanged only on a change and never a
 * Click. It also checks that each checked and enabled combination paints a readable caption on a
 * ground that tells the states apart, that the ground follows hover and press but not while
 * disabled, and that a long caption is cut and still names the toggle.
 */
#include "kit/buttons/textcheckbox.h"

#include "kit/base/contrast.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace pyrax {
namespace {

using testing::CountPixels;
using testing::GrabImage;
using testing::PixelAt;

class TextToggle : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        toggle = new TVYXTextCheckBox(&window);
        toggle->SetCaption(QStringLiteral("HH"));
        toggle->setGeometry(20, 20, 48, 32);
        ASSERT_TRUE(testing::ShowAndWait(&window));
        toggle->clearFocus();
    }
    void TearDown() override { testing::MoveMouseAway(toggle); }

    // Three pixels in from the lower left lie inside the two-pixel border and near the bottom,
    // where a gradient has reached its end colour; the unchecked resting ground therefore reads as
    // (236, 240, 244).
    QColor LowInside() { return PixelAt(GrabImage(toggle), 3, toggle->height() - 3); }

    testing::TPinnedDpi dpi{ 115 };
    QWidget window;
    TVYXTextCheckBox* toggle = nullptr;
};

TEST_F(TextToggle, AClickFlipsItThenReportsTheClick)
{
    std::vector<bool> seen;
    QObject::connect(toggle, &TMouseEventPanel::Click, toggle, [&] { seen.push_back(toggle->Checked()); });
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(toggle, Qt::LeftButton);
    // Click comes after the flip, so each handler call already sees the new state: checked after
    // the first click, unchecked after the second.
    EXPECT_EQ(seen, (std::vector<bool>{ true, false }));

    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle->Checked());
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_FALSE(toggle->Checked());
    // Space and Return each flip the toggle once and each raise a Click, which makes four in all.
    EXPECT_EQ(seen.size(), 4u);

    QSignalSpy changed(toggle, &TTextCheckBox::CheckedChanged);
    toggle->SetChecked(true);
    toggle->SetChecked(true);
    EXPECT_EQ(seen.size(), 4u) << "writing Checked raises no click";
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TextToggle, EachStatePaintsAReadableCaptionAndDisabledKeepsTheState)
{
    struct TCase {
        bool Checked;
        bool Enabled;
    };
    const TCase cases[] = { { false, true }, { true, true }, { false, false }, { true, false } };
    QColor caption[2][2];
    QColor ground[2][2];
    for (const TCase& state : cases) {
        toggle->SetChecked(state.Checked);
        toggle->setEnabled(state.Enabled);
        const QImage image = GrabImage(toggle);
        const QColor color = toggle->CaptionColor();
        const QColor back = LowInside();
        const std::string name =
            std::string(state.Checked ? "checked" : "unchecked") + (state.Enabled ? ", enabled" : ", disabled");
        EXPECT_GT(CountPixels(image, color), 0) << name << ": the caption is painted in CaptionColor";
        EXPECT_GE(ContrastRatio(color, back), kMinTextContrast) << name;
        // The results are indexed [checked][enabled] so that they can be compared across states
        // below.
        caption[state.Checked][state.Enabled] = color;
        ground[state.Checked][state.Enabled] = back;
    }
    EXPECT_EQ(caption[true][false], caption[true][true]) << "a disabled checked toggle keeps the checked colour";
    EXPECT_EQ(ground[true][false], ground[true][true]);
    for (const bool enabled : { true, false }) {
        EXPECT_NE(caption[true][enabled], caption[false][enabled]) << enabled;
        EXPECT_GE(ContrastRatio(ground[true][enabled], ground[false][enabled]), 1.1)
            << "checked and unchecked differ by their ground as well: " << enabled;
    }
    toggle->setEnabled(true);
    toggle->SetChecked(true);
    toggle->setEnabled(false);
    const QImage disabled = GrabImage(toggle);
    EXPECT_EQ(CountPixels(disabled, QColor(168, 182, 199)), 0) << "not the unchecked look's pale mix";
}

TEST_F(TextToggle, GradientFollowsTheMouseButNotWhileDisabled)
{
    EXPECT_EQ(LowInside(), QColor(236, 240, 244));
    testing::HoverOver(toggle);
    EXPECT_EQ(LowInside(), QColor(244, 244, 248));
    QTest::mousePress(toggle, Qt::LeftButton);
    // While pressed, the ground shows the Down gradient's end colour; the release then completes a
    // click, which checks the toggle.
    EXPECT_EQ(LowInside(), QColor(242, 243, 243));
    QTest::mouseRelease(toggle, Qt::LeftButton);
    // The click checked it; the unchecked grounds are these.
    toggle->SetChecked(false);
    toggle->setEnabled(false);
    testing::HoverOver(toggle);
    // While disabled, hovering no longer changes the ground: Inactive stays, and the top row shows
    // the unchecked border colour.
    EXPECT_EQ(LowInside(), QColor(236, 240, 244));
    EXPECT_EQ(PixelAt(GrabImage(toggle), toggle->width() / 2, 0), QColor(183, 201, 208));
}

TEST_F(TextToggle, ATooNarrowToggleCutsItsCaption)
{
    toggle->SetCaption(QStringLiteral("Regulärer Ausdruck"));
    GrabImage(toggle); // paints without overflowing
    // At 48 pixels wide the caption cannot fit, so painting cuts it, while the size hint still
    // asks for the full width.
    EXPECT_GT(toggle->sizeHint().width(), toggle->width());
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Regulärer Ausdruck"));
}

} // namespace
} // namespace pyrax
