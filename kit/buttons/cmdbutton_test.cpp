/*
 * Checks the command buttons by grabbing them to images and reading pixels. It covers border and
 * gradient colours per state, caption and description colours, whether FullyDisplayed reports cut
 * text, one Click per mouse click or Return, and heightForWidth growing as the width shrinks. Each
 * fixture pins the DPI, shows a window and clears the focus. On teardown it moves the mouse away
 * so that no state carries over between tests.
 */
#include "kit/buttons/cmdbutton.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace pyrax {
namespace {

using testing::CountPixels;
using testing::GrabImage;
using testing::PixelAt;

class CommandButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(500, 300);
        button = new TCmdButton(&window);
        button->SetCaption(QStringLiteral("Hinzufügen"));
        button->SetDescription(QStringLiteral("Fügt Dateien hinzu"));
        button->setGeometry(20, 20, 260, 70);
        ASSERT_TRUE(testing::ShowAndWait(&window));
        // The first checks need the unfocused look.
        button->clearFocus();
    }
    // Keeps the hover state from leaking into the next test.
    void TearDown() override { testing::MoveMouseAway(button); }

    // The top-middle pixel lies on the border when one is drawn, else on the background.
    QColor Line() { return PixelAt(GrabImage(button), button->width() / 2, 0); }
    // A pixel near the bottom-right, inside the border, reads the gradient's end colour.
    QColor Low() { return PixelAt(GrabImage(button), button->width() - 3, button->height() - 3); }

    // Declared before the window, so the DPI is pinned before any widget exists.
    testing::TPinnedDpi dpi{ 115 };
    QWidget window;
    TCmdButton* button = nullptr;
};

TEST_F(CommandButton, ShowsBorderAndGradientOnlyUnderTheMouse)
{
    TCmdButton fresh;
    EXPECT_EQ(fresh.Caption(), QStringLiteral("Button1"));
    EXPECT_EQ(fresh.Description(), QStringLiteral("Beschreibungstext mit zwei Zeilen"));

    // Resting and unfocused: neither border nor gradient is drawn, so both pixels show the white
    // background.
    EXPECT_EQ(Line(), QColor(255, 255, 255));
    EXPECT_EQ(Low(), QColor(255, 255, 255));
    testing::HoverOver(button);
    EXPECT_EQ(Line(), QColor(200, 200, 200));
    EXPECT_EQ(Low(), QColor(248, 248, 248));
    // Held: the grey gradient's end colour.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(Low(), QColor(242, 243, 243));
    QTest::mouseRelease(button, Qt::LeftButton);
    // The click left the button focused, so away from the mouse the focus border shows without a
    // gradient.
    testing::MoveMouseAway(button);
    EXPECT_EQ(Line(), QColor(204, 245, 255)) << "focused: the border shows";
    EXPECT_EQ(Low(), QColor(255, 255, 255));
}

TEST_F(CommandButton, CaptionAndDescriptionColoursFollowTheState)
{
    const TKitColors& kit = GetKitColors();
    QImage image = GrabImage(button);
    EXPECT_GT(CountPixels(image, kit.CommandCaption.Inactive), 0);
    EXPECT_GT(CountPixels(image, kit.CommandDescription.Inactive), 0);
    testing::HoverOver(button);
    image = GrabImage(button);
    EXPECT_GT(CountPixels(image, kit.CommandCaption.Active), 0);
    EXPECT_GT(CountPixels(image, kit.CommandDescription.Active), 0);
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_GT(CountPixels(GrabImage(button), kit.CommandCaption.Inactive), 0) << "held: inactive colours";
    QTest::mouseRelease(button, Qt::LeftButton);
    button->setEnabled(false);
    EXPECT_GT(CountPixels(GrabImage(button), QColor(128, 128, 128)), 0);
}

TEST_F(CommandButton, TellsWhetherEverythingWasShown)
{
    GrabImage(button);
    EXPECT_TRUE(button->FullyDisplayed());
    button->SetDescription(QStringLiteral("Ein sehr langer Beschreibungstext, der in diesem Knopf nicht "
                                          "mehr in zwei Zeilen passt, weil er viel zu lang ist"));
    // 45 pixels high leaves room for the caption but not for the wrapped description.
    button->resize(260, 45);
    GrabImage(button);
    EXPECT_FALSE(button->FullyDisplayed()) << "the caption fits, the description does not";
    button->SetDescription(QStringLiteral("Kurz"));
    button->SetCaption(QStringLiteral("Alle Dateien des Ordners hinzufügen"));
    // 80 pixels wide cuts the long caption.
    button->resize(80, 70);
    GrabImage(button);
    EXPECT_FALSE(button->FullyDisplayed()) << "the caption is cut";
}

TEST_F(CommandButton, AClickIsReported)
{
    QSignalSpy clicks(button, &TMouseEventPanel::Click);
    QTest::mouseClick(button, Qt::LeftButton);
    button->setFocus(Qt::TabFocusReason);
    // Return with tab focus counts as the second click.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(CommandButton, ALayoutGivesTheDescriptionItsLines)
{
    EXPECT_TRUE(button->hasHeightForWidth());
    // A narrower width wraps the description into more lines.
    EXPECT_GT(button->heightForWidth(100), button->heightForWidth(400));
}

class SingleCommandButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        button = new TVYXSingleCmdButton(&window);
        button->SetCaption(QStringLiteral("..."));
        button->setGeometry(20, 20, 40, 29);
        ASSERT_TRUE(testing::ShowAndWait(&window));
        button->clearFocus();
    }
    void TearDown() override { testing::MoveMouseAway(button); }

    QColor Line() { return PixelAt(GrabImage(button), button->width() / 2, 0); }
    QColor Low() { return PixelAt(GrabImage(button), 3, button->height() - 3); }

    testing::TPinnedDpi dpi{ 115 };
    QWidget window;
    TVYXSingleCmdButton* button = nullptr;
};

TEST_F(SingleCommandButton, HasItsOwnLookPerState)
{
    TVYXSingleCmdButton fresh;
    // The fresh button's size comes from the design sizes at the pinned DPI.
    EXPECT_EQ(fresh.height(), 29);
    EXPECT_EQ(fresh.minimumWidth(), 10);
    EXPECT_FALSE(fresh.hasHeightForWidth());

    EXPECT_EQ(Line(), QColor(174, 192, 213));
    EXPECT_EQ(Low(), QColor(231, 240, 245));
    EXPECT_GT(CountPixels(GrabImage(button), QColor(17, 30, 50)), 0);
    testing::HoverOver(button);
    EXPECT_EQ(Low(), QColor(223, 234, 244));
    EXPECT_GT(CountPixels(GrabImage(button), QColor(20, 35, 60)), 0);
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(Low(), QColor(242, 243, 243));
    QTest::mouseRelease(button, Qt::LeftButton);
    testing::MoveMouseAway(button);
    EXPECT_EQ(Line(), QColor(141, 169, 203)) << "focused";
    button->setEnabled(false);
    // Disabling resets the focus border to the resting colour.
    EXPECT_EQ(Line(), QColor(174, 192, 213));
    EXPECT_EQ(Low(), QColor(242, 245, 246));
}

} // namespace
} // namespace pyrax
