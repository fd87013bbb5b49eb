#include "kit/panels/indicatorkeeper.h"

#include "kit/base/contrast.h"
#include "kit/base/textcontrast.h"
#include "kit/panels/gradientpanel.h"
#include "testing/widgets.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeView>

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

// A tree's branch arrows are drawn in its window text colour on its Base: a
// tree with the scheme's dark Base on a light panel (which gives its
// controls dark window text) gets arrows that read, its header keeps the
// panel's text, and on a dark panel the tree takes its parent's colours again.
TEST_F(IndicatorKeeper, TreeArrowsReadOnTheTreesOwnGround)
{
    const QPalette dark = DarkSchemePalette();
    QApplication::setPalette(dark);
    TPanels panels(kLightPanel, kDarkPanel);
    auto* tree = new QTreeView(panels.First);
    const QColor panelText = panels.First->palette().color(QPalette::WindowText);
    ASSERT_LT(ContrastRatio(panelText, dark.color(QPalette::Base)), 3.0) << "the fault this guards against";
    ASSERT_TRUE(testing::ShowAndWait(&panels.Window));
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        EXPECT_GE(ContrastRatio(tree->palette().color(group, QPalette::WindowText),
                                tree->palette().color(group, QPalette::Base)),
                  3.0);
        EXPECT_EQ(tree->header()->palette().color(group, QPalette::WindowText), panelText);
    }

    tree->setParent(panels.Second);
    tree->show();
    EXPECT_EQ(tree->palette().color(QPalette::WindowText), panels.Second->palette().color(QPalette::WindowText))
        << "moved to a dark panel";

    QApplication::setPalette(FLight);
    QTreeView light;
    ASSERT_TRUE(testing::ShowAndWait(&light));
    EXPECT_EQ(light.palette().resolveMask(), 0u) << "a light scheme's tree keeps its colours";
}

} // namespace
} // namespace pyrax
