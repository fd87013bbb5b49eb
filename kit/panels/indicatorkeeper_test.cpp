#include "kit/panels/indicatorkeeper.h"

#include "kit/base/textcontrast.h"
#include "kit/panels/gradientpanel.h"
#include "testing/widgets.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace pyrax {
namespace {

class IndicatorKeeper : public ::testing::Test {
protected:
    void SetUp() override
    {
        FLight = QApplication::palette();
        KeepIndicatorsReadable();
    }
    void TearDown() override { QApplication::setPalette(FLight); }

    QPalette FLight;
};

// Two panels side by side, a check box and a radio button on the first.
struct TPanels {
    TPanels(const QColor& first, const QColor& second)
    {
        auto* layout = new QHBoxLayout(&Window);
        for (TGradientPanel*& panel : { std::ref(First), std::ref(Second) }) {
            panel = new TGradientPanel(&Window);
            layout->addWidget(panel);
        }
        First->SetBgColor(first);
        Second->SetBgColor(second);
        Check = new QCheckBox(QStringLiteral("Prüfen"), First);
        Radio = new QRadioButton(QStringLiteral("Wahl"), First);
    }
    QWidget Window;
    TGradientPanel* First = nullptr;
    TGradientPanel* Second = nullptr;
    QCheckBox* Check = nullptr;
    QRadioButton* Radio = nullptr;
};

const QColor kLightPanel(248, 250, 251);
const QColor kDarkPanel(40, 44, 52);

TEST_F(IndicatorKeeper, ALightSchemeKeepsItsOwnColours)
{
    TPanels panels(kLightPanel, QColor(235, 241, 250));
    ASSERT_TRUE(testing::ShowAndWait(&panels.Window));
    for (QWidget* control : { static_cast<QWidget*>(panels.Check), static_cast<QWidget*>(panels.Radio) })
        EXPECT_EQ(control->palette().resolveMask(), 0u) << "no role of its own";
}

// Under a dark scheme the indicators on a light panel are light, and they
// follow their ground when the panel changes its colour or the control
// moves: the roles set before are given back.
TEST_F(IndicatorKeeper, FollowsTheGroundUnderADarkScheme)
{
    const QPalette dark = DarkSchemePalette();
    QApplication::setPalette(dark);
    TPanels panels(kLightPanel, kDarkPanel);
    ASSERT_TRUE(testing::ShowAndWait(&panels.Window));
    for (QWidget* control : { static_cast<QWidget*>(panels.Check), static_cast<QWidget*>(panels.Radio) }) {
        EXPECT_EQ(control->palette().color(QPalette::Base), kLightPanel);
        EXPECT_EQ(control->palette().color(QPalette::Text), QColor(0, 0, 0));
    }

    panels.Radio->setParent(panels.Second);
    panels.Radio->show();
    EXPECT_EQ(panels.Radio->palette().color(QPalette::Base), dark.color(QPalette::Base)) << "moved to a dark panel";
    EXPECT_EQ(panels.Radio->palette().color(QPalette::Text), dark.color(QPalette::Text)) << "moved to a dark panel";

    panels.First->SetBgColor(kDarkPanel);
    EXPECT_EQ(panels.Check->palette().color(QPalette::Base), dark.color(QPalette::Base)) << "its panel turned dark";
    EXPECT_EQ(panels.Check->palette().color(QPalette::Text), dark.color(QPalette::Text)) << "its panel turned dark";
}

} // namespace
} // namespace pyrax
