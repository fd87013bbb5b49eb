/*
 * Tests the image toggle and its styler: the default colours and Assign, clicks on lone and
 * grouped toggles, how colours follow the checked, mouse and enabled states, and which picture
 * list is drawn. The fixture shows three toggles side by side in one window and checks each step
 * through grabbed pixels and signal spies.
 */
#include "kit/buttons/imgcheckbox.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace pyrax {
namespace {

using testing::CountPixels;
using testing::GrabImage;
using testing::PixelAt;
using testing::PlainIcon;

// Each case pairs one state's gradient and border with its expected start, end and line colours.
// All six must also have height 90 and be enabled.
TEST(CheckBoxStyler, StartsWithTheDefaultColours)
{
    TVYXCheckBoxStyler styler;
    struct Case {
        const TGradient& gradient;
        const TBorder& border;
        QColor start, end, line;
    };
    const Case cases[] = {
        { styler.UncheckedGradients().Inactive(),
          styler.UncheckedBorders().Inactive(),
          { 255, 255, 255 },
          { 248, 250, 252 },
          { 211, 220, 228 } },
        { styler.UncheckedGradients().Active(),
          styler.UncheckedBorders().Active(),
          { 221, 238, 244 },
          { 237, 242, 244 },
          { 162, 208, 225 } },
        { styler.UncheckedGradients().Down(),
          styler.UncheckedBorders().Down(),
          { 208, 234, 244 },
          { 232, 241, 244 },
          { 141, 205, 229 } },
        { styler.CheckedGradients().Inactive(),
          styler.CheckedBorders().Inactive(),
          { 196, 231, 244 },
          { 227, 239, 244 },
          { 211, 220, 228 } },
        { styler.CheckedGradients().Active(),
          styler.CheckedBorders().Active(),
          { 189, 228, 243 },
          { 222, 236, 242 },
          { 162, 208, 225 } },
        { styler.CheckedGradients().Down(),
          styler.CheckedBorders().Down(),
          { 184, 226, 242 },
          { 219, 234, 239 },
          { 141, 205, 229 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.gradient.StartColor(), c.start);
        EXPECT_EQ(c.gradient.EndColor(), c.end);
        EXPECT_EQ(c.gradient.HeightPerc(), 90);
        EXPECT_TRUE(c.gradient.Enabled());
        EXPECT_EQ(c.border.Color(), c.line);
    }
    TVYXCheckBoxStyler other;
    other.CheckedGradients().Active().SetEndColor(QColor(1, 2, 3));
    QSignalSpy changed(&styler, &TVYXCheckBoxStyler::Changed);
    styler.Assign(other);
    EXPECT_EQ(styler.CheckedGradients().Active().EndColor(), QColor(1, 2, 3));
    // At least one, not exactly one, because the copied sets may fire their own OnChange besides
    // Assign's emit.
    EXPECT_GE(changed.count(), 1);
}

class ImageToggles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three toggles are 40 by 36, at x 20, 70 and 120, all children of one window, so they
        // are each other's siblings.
        window.resize(300, 200);
        for (int i = 0; i < 3; ++i) {
            auto* toggle = new TVYXImgCheckBox(&window);
            toggle->setGeometry(20 + 50 * i, 20, 40, 36);
            toggles.push_back(toggle);
        }
        ASSERT_TRUE(testing::ShowAndWait(&window));
        // No toggle starts with focus. The keyboard step sets focus itself.
        for (auto* t : toggles)
            t->clearFocus();
    }
    // Moves the mouse off, so that hover does not carry over into the next test's first grab.
    void TearDown() override { testing::MoveMouseAway(toggles[0]); }

    std::vector<bool> States() const
    {
        std::vector<bool> result;
        for (auto* t : toggles)
            result.push_back(t->Checked());
        return result;
    }

    testing::TPinnedDpi dpi{ 115 };
    QWidget window;
    std::vector<TVYXImgCheckBox*> toggles;
};

// Ungrouped, each click flips only the clicked toggle. Click is emitted for both clicks, the one
// that checks and the one that unchecks.
TEST_F(ImageToggles, AloneTheyFlip)
{
    QSignalSpy clicks(toggles[1], &TMouseEventPanel::Click);
    QTest::mouseClick(toggles[1], Qt::LeftButton);
    EXPECT_EQ(States(), (std::vector<bool>{ false, true, false }));
    QTest::mouseClick(toggles[1], Qt::LeftButton);
    EXPECT_EQ(States(), (std::vector<bool>{ false, false, false }));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ImageToggles, AGroupKeepsExactlyOneChecked)
{
    for (auto* t : toggles)
        t->SetGrouped(true);
    // None was checked, so switching grouping on checks the parent's first toggle.
    EXPECT_EQ(States(), (std::vector<bool>{ true, false, false })) << "grouping checks the first";

    QSignalSpy clicks(toggles[2], &TMouseEventPanel::Click);
    QTest::mouseClick(toggles[2], Qt::LeftButton);
    EXPECT_EQ(States(), (std::vector<bool>{ false, false, true }));
    QTest::mouseClick(toggles[2], Qt::LeftButton);
    EXPECT_EQ(States(), (std::vector<bool>{ false, false, true })) << "the checked one stays";
    EXPECT_EQ(clicks.count(), 2);

    // Setting the middle one true unchecks the third first. Setting it false leaves none checked,
    // so the first is checked again.
    toggles[1]->SetChecked(true);
    EXPECT_EQ(States(), (std::vector<bool>{ false, true, false }));
    toggles[1]->SetChecked(false);
    EXPECT_EQ(States(), (std::vector<bool>{ true, false, false })) << "the first takes over";
    toggles[0]->SetChecked(false);
    // The first is checked again as soon as it is set false, because it is the parent's first
    // toggle.
    EXPECT_EQ(States(), (std::vector<bool>{ true, false, false })) << "the first cannot be unchecked";

    toggles[1]->setFocus(Qt::TabFocusReason);
    // Space on the focused toggle goes through nextCheckState like a mouse click.
    QTest::keyClick(toggles[1], Qt::Key_Space);
    EXPECT_EQ(States(), (std::vector<bool>{ false, true, false }));
}

// Only the third toggle is grouped. Its click still unchecks the first, because siblings are all
// image toggles of the parent, grouped or not.
TEST_F(ImageToggles, AGroupedClickUnchecksUngroupedSiblingsToo)
{
    toggles[0]->SetChecked(true);
    toggles[2]->SetGrouped(true);
    QTest::mouseClick(toggles[2], Qt::LeftButton);
    EXPECT_EQ(States(), (std::vector<bool>{ false, false, true }));
}

TEST_F(ImageToggles, ColoursComeFromTheStyler)
{
    TVYXImgCheckBox* toggle = toggles[0];
    // low samples inside the gradient near the bottom left, where the end colour shows. line
    // samples the top edge at mid width, on the border.
    const auto low = [toggle] { return PixelAt(GrabImage(toggle), 3, toggle->height() - 3); };
    const auto line = [toggle] { return PixelAt(GrabImage(toggle), toggle->width() / 2, 0); };
    EXPECT_EQ(low(), QColor(242, 245, 246)) << "no styler: the image command's look";
    TVYXCheckBoxStyler styler;
    toggle->SetStyler(&styler);
    EXPECT_EQ(low(), QColor(248, 250, 252));
    EXPECT_EQ(line(), QColor(211, 220, 228));
    // Checked and not hovered: the checked inactive end colour.
    toggle->SetChecked(true);
    EXPECT_EQ(low(), QColor(227, 239, 244));
    testing::HoverOver(toggle);
    EXPECT_EQ(low(), QColor(222, 236, 242));
    EXPECT_EQ(line(), QColor(162, 208, 225));
    // Held while hovered: the held gradient wins over the hover one.
    QTest::mousePress(toggle, Qt::LeftButton);
    EXPECT_EQ(low(), QColor(219, 234, 239));
    QTest::mouseRelease(toggle, Qt::LeftButton);
    // The toggle is ungrouped, so the release completes a click that flips it back to unchecked.
    EXPECT_FALSE(toggle->Checked()) << "the press and release were a click";
    toggle->SetChecked(true);
    // The mouse is still over the toggle, yet the disabled toggle is drawn with the inactive
    // colours.
    toggle->setEnabled(false);
    EXPECT_EQ(low(), QColor(227, 239, 244)) << "disabled: inactive";
    // Editing the styler in place repaints through Changed, with no call on the toggle.
    styler.CheckedGradients().Inactive().SetEndColor(QColor(10, 20, 30));
    EXPECT_EQ(low(), QColor(10, 20, 30));

    // Without a styler the panel keeps the look it has.
    toggle->SetStyler(nullptr);
    // Once detached, styler edits no longer reach the toggle, so the earlier colour stays.
    styler.CheckedGradients().Inactive().SetEndColor(QColor(40, 50, 60));
    EXPECT_EQ(low(), QColor(10, 20, 30));
}

TEST_F(ImageToggles, ShowsOnePictureForItsState)
{
    // Checked pictures are a plain red icon. Unchecked pictures are a green band over the top 4
    // rows, also at index 0, so the two states are told apart by colour.
    TImageList checked(QSize(16, 16));
    checked.Add(PlainIcon(QColor(255, 0, 0)));
    TImageList unchecked(QSize(16, 16));
    QPixmap ring(16, 16);
    ring.fill(Qt::transparent);
    {
        QPainter painter(&ring);
        painter.fillRect(0, 0, 16, 4, QColor(0, 255, 0));
    }
    unchecked.Add(QIcon(ring));
    TVYXImgCheckBox* toggle = toggles[0];
    toggle->SetSymbols(&checked);
    toggle->SetImageIndex(0);
    EXPECT_GT(CountPixels(GrabImage(toggle), QColor(255, 0, 0)), 0) << "no unchecked pictures: the checked one";
    toggle->SetSymbolsUnchecked(&unchecked);
    QImage image = GrabImage(toggle);
    EXPECT_GT(CountPixels(image, QColor(0, 255, 0)), 0);
    EXPECT_EQ(CountPixels(image, QColor(255, 0, 0)), 0) << "nothing of the checked picture shows through";
    toggle->SetChecked(true);
    image = GrabImage(toggle);
    EXPECT_GT(CountPixels(image, QColor(255, 0, 0)), 0);
    EXPECT_EQ(CountPixels(image, QColor(0, 255, 0)), 0);
}

} // namespace
} // namespace pyrax
