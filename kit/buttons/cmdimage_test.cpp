/*
 * Tests for TVYXCmdImage and TVYXImageButton that put each control on a shown window and check its
 * painted pixels, its signals and its properties. The ControlOnWindow fixture builds the window,
 * parents the control to it, waits until it is shown and clears focus in SetUp, then moves the
 * mouse away in TearDown so hover does not carry into the next test. Its pixel helpers grab the
 * control's image and sample one point each: the centre, the middle of the top border row, and a
 * row just above the bottom border. Each test changes state by hovering, pressing, key clicks or
 * disabling, then compares the sampled colours.
 */
#include "kit/buttons/cmdimage.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QPixmap>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

namespace pyrax {
namespace {

using testing::GrabImage;
using testing::PixelAt;
using testing::PlainIcon;

// Pictures 0 red, 1 green, 2 blue.
void Fill(TImageList& list)
{
    list.Add(PlainIcon(QColor(255, 0, 0)));
    list.Add(PlainIcon(QColor(0, 255, 0)));
    list.Add(PlainIcon(QColor(0, 0, 255)));
}

// One fixture serves both control types through the CmdImage and ImageButton aliases below, so
// both get the same window, geometry and focus state.
template <class Control>
class ControlOnWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        control = new Control(&window);
        control->setObjectName(QStringLiteral("imgControl"));
        control->setGeometry(20, 20, 40, 36);
        // ASSERT in SetUp stops the test when the window never appears, because every pixel check
        // needs a painted control.
        ASSERT_TRUE(testing::ShowAndWait(&window));
        // Starting unfocused keeps the resting border colour; the focused border is only expected
        // after a mouse press has given focus.
        control->clearFocus();
    }
    void TearDown() override { testing::MoveMouseAway(control); }

    // With the 40 by 36 geometry from SetUp this samples (20, 18), where the shown picture lies.
    QColor Centre() { return PixelAt(GrabImage(control), control->width() / 2, control->height() / 2); }
    // The border line in the top row, and the inside just above the bottom border.
    QColor BorderPixel() { return PixelAt(GrabImage(control), control->width() / 2, 0); }
    // For the height of 36 this reads row 33, inside the gradient and clear of the bottom border.
    QColor LowInside() { return PixelAt(GrabImage(control), control->width() / 2, control->height() - 3); }

    // Declared before window, so it is constructed before the control exists and destroyed after
    // the window is gone.
    testing::TPinnedDpi dpi{ 115 };
    QWidget window;
    // Owned by window through its Qt parent; the fixture never deletes it itself.
    Control* control = nullptr;
};

using CmdImage = ControlOnWindow<TVYXCmdImage>;
using ImageButton = ControlOnWindow<TVYXImageButton>;

TEST_F(CmdImage, ChoosesThePictureByState)
{
    TImageList images(QSize(16, 16));
    Fill(images);
    EXPECT_EQ(Centre(), QColor(242, 245, 246)) << "no pictures: only the panel";
    control->SetSymbols(&images);
    control->SetImageIndex(0);
    control->SetHotImageIndex(1);
    control->SetDisabledImageIndex(2);
    EXPECT_EQ(Centre(), QColor(255, 0, 0));
    testing::HoverOver(control);
    EXPECT_EQ(Centre(), QColor(0, 255, 0));
    // -1 removes the hot picture; while still hovered the control falls back to the normal one.
    control->SetHotImageIndex(-1);
    EXPECT_EQ(Centre(), QColor(255, 0, 0)) << "no hot picture: the normal one";
    control->setEnabled(false);
    EXPECT_EQ(Centre(), QColor(0, 0, 255));
    control->SetDisabledImageIndex(-1);
    // Without a disabled picture the normal one is drawn greyed, so the centre is no longer pure
    // red while ShownImageIndex still reports 0.
    EXPECT_NE(Centre(), QColor(255, 0, 0)) << "no disabled picture: the normal one, greyed";
    EXPECT_EQ(control->ShownImageIndex(), 0);
}

TEST_F(CmdImage, BorderAndGradientFollowTheMouseAndTheFocus)
{
    EXPECT_EQ(BorderPixel(), QColor(160, 172, 185));
    EXPECT_EQ(LowInside(), QColor(242, 245, 246));
    testing::HoverOver(control);
    EXPECT_EQ(BorderPixel(), QColor(140, 152, 165));
    EXPECT_EQ(LowInside(), QColor(231, 240, 245));
    // Pressing gives focus, yet while down the border returns to the resting colour; focus is only
    // confirmed after the release.
    QTest::mousePress(control, Qt::LeftButton);
    EXPECT_EQ(BorderPixel(), QColor(160, 172, 185)) << "down, though focused";
    EXPECT_EQ(LowInside(), QColor(242, 243, 243));
    QTest::mouseRelease(control, Qt::LeftButton);
    testing::MoveMouseAway(control);
    EXPECT_TRUE(control->hasFocus());
    // Once the mouse is gone the focused border shows, different from both the resting and the
    // hover colour.
    EXPECT_EQ(BorderPixel(), QColor(165, 190, 210));
}

TEST_F(CmdImage, ClicksSpaceAndEnterEmitClick)
{
    QSignalSpy clicks(control, &TMouseEventPanel::Click);
    QSignalSpy ups(control, &TMouseEventPanel::LeftMouseBtnUp);
    QTest::mouseClick(control, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(ups.count(), 1);
    QTest::mousePress(control, Qt::LeftButton);
    // (200, 150) lies outside the 40 by 36 control: LeftMouseBtnUp still fires, Click does not.
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(clicks.count(), 1) << "released outside: no click";
    EXPECT_EQ(ups.count(), 2);

    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Space);
    QTest::keyClick(control, Qt::Key_Return);
    // Space and Return each add one click to the earlier mouse click: 1 + 2 = 3.
    EXPECT_EQ(clicks.count(), 3);
    QTest::keyRelease(control, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3) << "a release without its press";
}

// Nothing listens to Click here; Enter and Space each give one LeftMouseBtnUp, two in all.
TEST(CmdImageKeys, EnterWithoutAClickReceiverIsALeftButtonRelease)
{
    QWidget window;
    auto* control = new TVYXCmdImage(&window);
    ASSERT_TRUE(testing::ShowAndWait(&window));
    QSignalSpy ups(control, &TMouseEventPanel::LeftMouseBtnUp);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Enter);
    QTest::keyClick(control, Qt::Key_Space);
    EXPECT_EQ(ups.count(), 2);
}

// The dialog's default OK button would accept on Return; the focused control must take the key
// first.
TEST(CmdImageKeys, EnterStaysWithTheControlInADialog)
{
    QDialog dialog;
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* control = new TVYXCmdImage(&dialog);
    control->move(0, 40);
    QSignalSpy clicks(control, &TMouseEventPanel::Click);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(accepted.count(), 0) << "the default button did not see Enter";
}

TEST_F(CmdImage, TheHintIsToolTipAndAccessibleName)
{
    control->SetHint(QStringLiteral("Nächster Treffer"));
    EXPECT_EQ(control->toolTip(), QStringLiteral("Nächster Treffer"));
    EXPECT_EQ(control->accessibleName(), QStringLiteral("Nächster Treffer"));
    EXPECT_EQ(control->property("Hint").toString(), QStringLiteral("Nächster Treffer"));
}

// Deleting the list must clear the control's pointer and bring back the plain panel, not leave a
// dangling list.
TEST_F(CmdImage, ADestroyedImageListIsDropped)
{
    auto* images = new TImageList(QSize(16, 16));
    Fill(*images);
    control->SetSymbols(images);
    control->SetImageIndex(0);
    EXPECT_EQ(Centre(), QColor(255, 0, 0));
    delete images;
    EXPECT_EQ(control->Symbols(), nullptr);
    EXPECT_EQ(Centre(), QColor(242, 245, 246));
}

TEST_F(ImageButton, PaintsTheGradientOfTheMouseState)
{
    // An unparented button shows the constructor defaults before the fixture's control is changed.
    TVYXImageButton fresh;
    EXPECT_EQ(fresh.Border().Color(), QColor(180, 210, 220));
    EXPECT_EQ(fresh.Border().Width(), 2);
    EXPECT_EQ(fresh.GradientActive().EndColor(), QColor(242, 245, 246));
    EXPECT_EQ(fresh.GradientDown().HeightPerc(), 33);

    control->GradientActive().SetEndColor(QColor(200, 230, 250));
    control->GradientDown().SetEndColor(QColor(170, 200, 230));
    EXPECT_EQ(LowInside(), QColor(242, 245, 246));
    EXPECT_EQ(BorderPixel(), QColor(180, 210, 220));
    testing::HoverOver(control);
    EXPECT_EQ(LowInside(), QColor(200, 230, 250));
    QTest::mousePress(control, Qt::LeftButton);
    EXPECT_EQ(LowInside(), QColor(170, 200, 230));
    EXPECT_EQ(BorderPixel(), QColor(180, 210, 220)) << "the image button keeps its border";
    QTest::mouseRelease(control, Qt::LeftButton);
    control->setEnabled(false);
    // Disabled paints the inactive gradient even though the mouse may still be over the control.
    EXPECT_EQ(LowInside(), QColor(242, 245, 246)) << "disabled: inactive, mouse or not";
}

TEST_F(ImageButton, HoldingTheButtonReportsDownAndUp)
{
    // The image button reports press and release as separate signals; Up stays at zero until the
    // release.
    QSignalSpy down(control, &TMouseEventPanel::LeftMouseBtnDown);
    QSignalSpy up(control, &TMouseEventPanel::LeftMouseBtnUp);
    QTest::mousePress(control, Qt::LeftButton);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(up.count(), 0);
    QTest::mouseRelease(control, Qt::LeftButton);
    EXPECT_EQ(up.count(), 1);
}

} // namespace
} // namespace pyrax
