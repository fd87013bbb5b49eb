/*
 * Tests the push button by grabbing it into images and reading pixels. It checks the initial
 * properties, where the caption sits, autosize widths and signals, colours by mouse, press, focus
 * and enabled state, state pictures, and clicks including Enter for the default button. The
 * PushButton fixture shows a 120x28 button with the caption "HH" in (200, 0, 0) at a pinned DPI.
 * It also prepares two plain 16x16 pictures, green and blue, that are not attached yet. Caption
 * pixels are matched by colour tests rather than exact values, since smoothing blends text into
 * the background.
 */
#include "kit/buttons/button.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QFontMetrics>
#include <QtGui/QPixmap>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <cstdlib>

namespace pyrax {
namespace {

using testing::GrabImage;
using testing::PixelAt;
using testing::PlainIcon;

// Text pixels of the caption colour (200, 0, 0), smoothed or not.
bool IsCaption(const QColor& c)
{
    // Requiring red to exceed green by more than 80 keeps smoothed red edges and excludes the grey
    // and blue backgrounds, where red never leads green by that much.
    return c.red() - c.green() > 80;
}

// Text pixels of the disabled caption colour (114, 114, 114) on the light background.
bool IsDisabledCaption(const QColor& c)
{
    // Grey text has red and blue nearly equal; the red limit of 200 excludes the light (236, 238,
    // 240) background.
    return c.red() < 200 && std::abs(c.red() - c.blue()) < 12;
}

// The first (or, from the right, last) column that holds a pixel `match`
// accepts; -1 for none.
template <class Match>
int ColumnWhere(const QImage& image, Match match, bool fromRight = false)
{
    for (int i = 0; i < image.width(); ++i) {
        // fromRight mirrors the index, so the same scan finds the last matching column.
        const int x = fromRight ? image.width() - 1 - i : i;
        for (int y = 0; y < image.height(); ++y) {
            if (match(PixelAt(image, x, y)))
                return x;
        }
    }
    return -1;
}

const QColor kText(200, 0, 0);

class PushButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 200);
        button = new TVYXButton(&window);
        button->setObjectName(QStringLiteral("btnOk"));
        button->SetCaption(QStringLiteral("HH"));
        button->SetFontColor(kText);
        button->setGeometry(20, 20, 120, 28);
        images.Add(PlainIcon(QColor(0, 160, 0)));
        images.Add(PlainIcon(QColor(0, 0, 160)));
        ASSERT_TRUE(testing::ShowAndWait(&window));
        // Clearing focus keeps the focus border out of each test's first look.
        button->clearFocus();
    }
    // Moving the mouse off keeps the next test from starting hovered.
    void TearDown() override { testing::MoveMouseAway(button); }

    QColor LowInside() { return PixelAt(GrabImage(button), button->width() / 2, button->height() - 2); }
    QColor Line() { return PixelAt(GrabImage(button), button->width() / 2, 0); }
    int TextWidth(const QString& text) { return QFontMetrics(button->font()).horizontalAdvance(text); }

    testing::TPinnedDpi dpi{ 115 };
    QWidget window;
    TVYXButton* button = nullptr;
    // Index 0 is green and index 1 is blue, each 16 pixels wide; the width arithmetic below relies
    // on this.
    TImageList images{ QSize(16, 16) };
};

TEST_F(PushButton, StartsWithItsLook)
{
    TVYXButton fresh;
    // A fresh button outside the fixture window shows the height and minimum width its constructor
    // sets.
    EXPECT_EQ(fresh.height(), 28);
    EXPECT_EQ(fresh.minimumWidth(), 16);
    EXPECT_TRUE(fresh.Border().Rounded());
    EXPECT_EQ(fresh.Border().Color(), QColor(160, 170, 184));
    EXPECT_EQ(fresh.Gradients().Inactive().StartColor(), QColor(241, 242, 243));
    EXPECT_EQ(fresh.Gradients().Active().EndColor(), QColor(221, 237, 252));
    EXPECT_EQ(fresh.Gradients().Down().HeightPerc(), 90);
    // The constructor's (200, 200, 200) replaces the struct's default.
    EXPECT_EQ(fresh.BorderColors().Disabled, QColor(200, 200, 200));
    EXPECT_EQ(fresh.BorderColors().Focused, QColor(86, 157, 229));
    EXPECT_EQ(fresh.DisabledFontColor(), QColor(114, 114, 114));
    EXPECT_EQ(fresh.DisabledBgColor(), QColor(236, 238, 240));
    EXPECT_EQ(fresh.ImgInfo().InactiveIndex(), -1);
    EXPECT_FALSE(fresh.Autosize());
}

TEST_F(PushButton, CentresItsCaptionOrPutsItRightOfThePicture)
{
    // This uses the painting's formula: (120 − text width − 1) / 2, so a 30-pixel "HH" starts at
    // 44. Up to three extra pixels allow for space before the first visible pixel.
    const int centred = (button->width() - TextWidth(QStringLiteral("HH")) - 1) / 2;
    const int left = ColumnWhere(GrabImage(button), IsCaption);
    EXPECT_GE(left, centred);
    EXPECT_LE(left, centred + 3);

    button->ImgInfo().SetImages(&images);
    button->ImgInfo().SetInactiveIndex(0);
    const QImage image = GrabImage(button);
    // The picture is drawn at x = 7, so 7 + 8 is its middle column.
    EXPECT_EQ(PixelAt(image, 7 + 8, button->height() / 2), QColor(0, 160, 0)) << "the picture at 7";
    const int afterPicture = ColumnWhere(image, IsCaption);
    EXPECT_GE(afterPicture, 16 + 12) << "the algorithm's gap: picture width + 12";
    EXPECT_LE(afterPicture, 16 + 12 + 3);
}

TEST_F(PushButton, AutosizeFollowsCaptionAndPicture)
{
    QSignalSpy sized(button, &TStandardButton::SizeChanged);
    button->SetCaption(QStringLiteral("12"));
    button->SetAutosize(true);
    // With no picture, the autosized width is the text width plus 14.
    EXPECT_EQ(button->width(), TextWidth(QStringLiteral("12")) + 14);
    const int count = sized.count();
    EXPECT_GE(count, 1);
    button->SetCaption(QStringLiteral("21"));
    // The test expects "21" to be as wide as "12", so no resize and no signal follow.
    EXPECT_EQ(sized.count(), count) << "same width, no signal";
    button->SetCaption(QStringLiteral("Speichern unter ..."));
    EXPECT_EQ(sized.count(), count + 1);
    EXPECT_EQ(button->width(), TextWidth(QStringLiteral("Speichern unter ...")) + 14);
    button->ImgInfo().SetImages(&images);
    button->ImgInfo().SetInactiveIndex(0);
    // A picture adds its 16 pixels plus the 5-pixel gap.
    EXPECT_EQ(button->width(), TextWidth(QStringLiteral("Speichern unter ...")) + 16 + 14 + 5);
    // The caption ends inside the text room, 5 pixels before the edge.
    const QImage image = GrabImage(button);
    const int right = ColumnWhere(image, IsCaption, true);
    EXPECT_LT(right, button->width() - 5);
}

TEST_F(PushButton, LookFollowsMouseFocusAndEnabledState)
{
    // Near the bottom the gradient shows its end colour: inactive, then hover, then pressed.
    EXPECT_EQ(LowInside(), QColor(232, 234, 236));
    EXPECT_EQ(Line(), QColor(160, 170, 184));
    testing::HoverOver(button);
    EXPECT_EQ(LowInside(), QColor(221, 237, 252));
    EXPECT_EQ(Line(), QColor(126, 180, 234));
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(LowInside(), QColor(196, 224, 252));
    EXPECT_EQ(Line(), QColor(86, 157, 229));
    QTest::mouseRelease(button, Qt::LeftButton);
    testing::MoveMouseAway(button);
    // The press focused the button, so after the mouse leaves, the border keeps the focus colour
    // and the background returns to inactive.
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(Line(), QColor(86, 157, 229)) << "focused: the focus colour";
    EXPECT_EQ(LowInside(), QColor(232, 234, 236));

    button->setEnabled(false);
    testing::HoverOver(button);
    const QImage image = GrabImage(button);
    // While disabled, hover is ignored: a flat background at the bottom and near the top, the
    // disabled border, and only grey text.
    EXPECT_EQ(PixelAt(image, button->width() / 2, button->height() - 2), QColor(236, 238, 240));
    EXPECT_EQ(PixelAt(image, button->width() / 2, 3), QColor(236, 238, 240)) << "no gradient";
    EXPECT_EQ(PixelAt(image, button->width() / 2, 0), QColor(200, 200, 200));
    EXPECT_GE(ColumnWhere(image, IsDisabledCaption), 0);
    EXPECT_EQ(ColumnWhere(image, IsCaption), -1);
}

TEST_F(PushButton, APictureFollowsTheMouseWhereOneIsSet)
{
    button->ImgInfo().SetImages(&images);
    button->ImgInfo().SetInactiveIndex(0);
    const auto picture = [this] { return PixelAt(GrabImage(button), 7 + 8, button->height() / 2); };
    testing::HoverOver(button);
    // Hovering with no active index falls back to the inactive picture.
    EXPECT_EQ(picture(), QColor(0, 160, 0)) << "no active picture: the inactive one";
    button->ImgInfo().SetActiveIndex(1);
    EXPECT_EQ(picture(), QColor(0, 0, 160));
    // With no disabled index set, the disabled state also uses the inactive index 0.
    EXPECT_EQ(button->ImgInfo().IndexFor(THoverState::hsDisabled), 0);
}

TEST_F(PushButton, ClicksAndTheDefaultButton)
{
    QSignalSpy clicks(button, &TMouseEventPanel::Click);
    QTest::mouseClick(button, Qt::LeftButton);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 2);

    auto* edit = new QLineEdit(&window);
    auto* other = new TVYXButton(&window);
    other->move(200, 100);
    edit->move(20, 100);
    edit->show();
    other->show();
    QSignalSpy otherClicks(other, &TMouseEventPanel::Click);
    button->SetDefault(true);
    edit->setFocus();
    // Enter ignored by the line edit reaches the window, where the default button's filter clicks
    // it.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 3) << "Enter in an edit clicks the default button";
    other->setFocus(Qt::TabFocusReason);
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(otherClicks.count(), 1);
    EXPECT_EQ(clicks.count(), 3) << "a focused button takes Enter itself";
    // Turning the default off removes the filter, so Enter in the edit no longer clicks.
    button->SetDefault(false);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 3);
}

} // namespace
} // namespace pyrax
