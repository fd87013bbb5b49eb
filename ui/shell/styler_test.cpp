// The styler: the shared dialog parts get their look by name, also when they
// are built after the start.

#include "ui/shell/styler.h"

#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "testing/widgets.h"
#include "ui/shell/dialogframe.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(Styler, StylesTheDialogPartsByName)
{
    testing::TPinnedDpi dpi(115);
    QWidget dialog;
    const TDialogFrame frame = BuildDialogFrame(&dialog, u"Titel"_s);
    EXPECT_EQ(frame.Top->BgColor(), QColor(121, 146, 172));
    EXPECT_TRUE(frame.Top->Gradient().Enabled());
    EXPECT_EQ(frame.Top->Gradient().StartColor(), QColor(108, 117, 134)) << "darker than the design's: white reads";
    EXPECT_EQ(frame.Top->Gradient().EndColor(), QColor(107, 118, 139));
    EXPECT_EQ(frame.Top->Gradient().HeightPerc(), 90);
    EXPECT_EQ(frame.Top->Border().Color(), QColor(95, 121, 150));
    EXPECT_GE(frame.Top->height(), 50);
    EXPECT_EQ(frame.Center->BgColor(), QColor(248, 250, 251));
    EXPECT_FALSE(frame.Center->Gradient().Enabled());
    EXPECT_EQ(frame.BottomLine->height(), 3);
    EXPECT_FALSE(frame.Bottom->Border().Enabled());
    EXPECT_EQ(frame.Bottom->Gradient().StartColor(), QColor(239, 242, 245));
    EXPECT_EQ(frame.Status->FontColor(), QColor(Qt::white));
    EXPECT_EQ(frame.Status->TextColor(), QColor(Qt::white)) << "white reads on the whole band";
    EXPECT_EQ(frame.Status->font().pointSize(), QApplication::font().pointSize() + 2);
}

TEST(Styler, StylesPanelsPolishedLaterAndLeavesOthersAlone)
{
    TStyler styler;
    styler.UpdateDialogs();
    EXPECT_EQ(TStyler::Instance(), &styler);
    QWidget window;
    auto* framed = new TVYXPanel(&window);
    framed->setObjectName(u"pnlHandling"_s);
    auto* other = new TVYXPanel(&window);
    other->setObjectName(u"pnlOther"_s);
    other->SetBgColor(QColor(1, 2, 3));
    window.ensurePolished();
    EXPECT_EQ(framed->BgColor(), QColor(242, 245, 247));
    EXPECT_TRUE(framed->Border().Enabled());
    EXPECT_EQ(framed->Border().Color(), QColor(83, 131, 166));
    EXPECT_EQ(other->BgColor(), QColor(1, 2, 3));
    EXPECT_TRUE(TStyler::HasStyle(u"pnlDialogTop"_s));
    EXPECT_FALSE(TStyler::HasStyle(u"pnlOther"_s));
}

} // namespace
} // namespace pyrax
