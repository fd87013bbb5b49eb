#include "kit/buttons/textcheckbox.h"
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
    EXPECT_EQ(seen, (std::vector<bool>{ true, false }));

    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle->Checked());
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_FALSE(toggle->Checked());
    EXPECT_EQ(seen.size(), 4u);

    QSignalSpy changed(toggle, &TTextCheckBox::CheckedChanged);
    toggle->SetChecked(true);
    toggle->SetChecked(true);
    EXPECT_EQ(seen.size(), 4u) << "writing Checked raises no click";
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TextToggle, TheCaptionIsDarkWhileCheckedAndLightWhileNot)
{
    const QColor dark(100, 125, 155);
    const QColor light(180, 180, 180);
    QImage image = GrabImage(toggle);
    EXPECT_GT(CountPixels(image, light), 0);
    EXPECT_EQ(CountPixels(image, dark), 0);
    toggle->SetChecked(true);
    image = GrabImage(toggle);
    EXPECT_GT(CountPixels(image, dark), 0);
    EXPECT_EQ(CountPixels(image, light), 0);
    toggle->setEnabled(false);
    image = GrabImage(toggle);
    EXPECT_EQ(CountPixels(image, dark), 0) << "disabled: paler";
    EXPECT_GT(CountPixels(image, QColor(168, 182, 199)), 0);
}

TEST_F(TextToggle, GradientFollowsTheMouseButNotWhileDisabled)
{
    EXPECT_EQ(LowInside(), QColor(236, 240, 244));
    testing::HoverOver(toggle);
    EXPECT_EQ(LowInside(), QColor(244, 244, 248));
    QTest::mousePress(toggle, Qt::LeftButton);
    EXPECT_EQ(LowInside(), QColor(242, 243, 243));
    QTest::mouseRelease(toggle, Qt::LeftButton);
    toggle->setEnabled(false);
    testing::HoverOver(toggle);
    EXPECT_EQ(LowInside(), QColor(236, 240, 244));
    EXPECT_EQ(PixelAt(GrabImage(toggle), toggle->width() / 2, 0), QColor(183, 201, 208));
}

TEST_F(TextToggle, ATooNarrowToggleCutsItsCaption)
{
    toggle->SetCaption(QStringLiteral("Regulärer Ausdruck"));
    GrabImage(toggle); // paints without overflowing
    EXPECT_GT(toggle->sizeHint().width(), toggle->width());
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Regulärer Ausdruck"));
}

} // namespace
} // namespace pyrax
