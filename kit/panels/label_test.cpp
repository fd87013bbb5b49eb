/*
 * Tests check TVYXLabel only through its public properties and sizes, comparing widths with a
 * local helper that recomputes the caption width the same way GetCaptionWidth does. Labels are set
 * up in a sized parent to test AutoSize, in a layout to test the size hint, in a shown window to
 * test hover and clicks, and on a gradient panel to test the copied background. GUI interaction
 * uses the testing helpers and QTest.
 */
#include "kit/base/kitcolors.h"
#include "kit/base/placement.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"

#include "kit/base/contrast.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QFontMetrics>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>

namespace pyrax {
namespace {

// Recomputes the width GetCaptionWidth promises: the caption's advance in the label's current
// font, plus padding on both sides, plus 1. With the default padding of 5 that is advance + 11.
// The tests compare with this, so a change to the label's width rule must change it too.
int CaptionWidth(const TCustomVYXLabel& label)
{
    return QFontMetrics(label.font()).horizontalAdvance(label.Caption()) + 2 * label.HorzTextPadding() + 1;
}

TEST(Label, Defaults)
{
    TVYXLabel label;
    EXPECT_EQ(label.Caption(), QStringLiteral("--------"));
    EXPECT_EQ(label.Kind(), TLabelKind::lkInfo);
    EXPECT_EQ(label.FontColor(), QColor(0, 0, 0)) << "not taken from the table until Kind is written";
    EXPECT_EQ(label.HorzAlignment(), THAlignment::haLeft);
    EXPECT_EQ(label.VertAlignment(), TVAlignment::vaCenter);
    EXPECT_EQ(label.HorzTextPadding(), 5);
    EXPECT_EQ(label.VertTextPadding(), 5);
    EXPECT_TRUE(label.AutoSize());
    EXPECT_TRUE(label.Trim());
    EXPECT_FALSE(label.WordWrap());
    EXPECT_TRUE(label.AutoHint());
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
}

// The label starts at x 20 in a 400-wide parent, so the widest AutoSize can make it is 400 - 20 -
// 1 = 379.
TEST(Label, AutoSizeFollowsTheTextUpToTheParentsEdge)
{
    QWidget parent;
    parent.resize(400, 100);
    auto* label = new TVYXLabel(&parent);
    label->move(20, 10);
    label->SetCaption(QStringLiteral("Ausgewählte Dateien"));
    EXPECT_EQ(label->width(), CaptionWidth(*label));
    EXPECT_EQ(label->GetCaptionWidth(), CaptionWidth(*label));

    QFont bigger = label->font();
    bigger.setPointSize(bigger.pointSize() * 2);
    label->setFont(bigger);
    // setFont must resize the label at once, not first on a caption change or a paint.
    EXPECT_EQ(label->width(), CaptionWidth(*label)) << "a new font resizes at once";

    label->SetCaption(QString(200, QLatin1Char('x')));
    // Two hundred 'x' are far wider than 380 pixels, so the parent's edge sets the width.
    EXPECT_EQ(label->width(), 400 - 20 - 1) << "limited by the parent";

    label->SetCaption(QStringLiteral("kurz"));
    // A short caption after a limited one keeps the width of 379 rather than shrinking to the
    // text.
    EXPECT_EQ(label->width(), 400 - 20 - 1) << "a label that reached the limit stays";
}

// The right-aligned label spans 100..300; after AutoSize its width is the caption width but its
// right edge is still at 300. The label anchored left and right keeps its set width of 150.
TEST(Label, AutoSizeKeepsARightAlignedLabelsRightEdgeAndLeavesStretchedLabels)
{
    QWidget parent;
    parent.resize(400, 100);
    auto* right = new TVYXLabel(&parent);
    right->SetHorzAlignment(THAlignment::haRight);
    right->setGeometry(100, 0, 200, 20);
    right->SetCaption(QStringLiteral("rechts"));
    EXPECT_EQ(right->width(), CaptionWidth(*right));
    EXPECT_EQ(right->x() + right->width(), 300);

    auto* stretched = new TVYXLabel(&parent);
    SetAnchors(stretched, { TAnchorKind::akLeft, TAnchorKind::akRight, TAnchorKind::akTop });
    stretched->setGeometry(0, 30, 150, 20);
    stretched->SetCaption(QStringLiteral("gestreckt"));
    EXPECT_EQ(stretched->width(), 150);
}

// In a layout AutoSize does not move the label; the width of sizeHint is the caption width, and
// adjustSize must give at least that.
TEST(Label, InALayoutTheSizeHintIsTheText)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new TVYXLabel;
    layout->addWidget(label);
    label->SetCaption(QStringLiteral("Eine längere Beschriftung"));
    EXPECT_EQ(label->sizeHint().width(), CaptionWidth(*label));
    EXPECT_GE(label->sizeHint().height(), QFontMetrics(label->font()).height() + 2);
    window.adjustSize();
    EXPECT_GE(label->width(), CaptionWidth(*label));
}

// Anchored left and right, so AutoSize leaves the width the test sets by resize. At 300 pixels the
// caption fits and shows no hint; at 30 it is cut, and the hint is the caption itself.
TEST(Label, ACutTextShowsItselfAsHint)
{
    QWidget parent;
    parent.resize(400, 100);
    auto* label = new TVYXLabel(&parent);
    SetAnchors(label, { TAnchorKind::akLeft, TAnchorKind::akRight });
    label->setGeometry(0, 0, 300, 20);
    label->SetCaption(QStringLiteral("passt"));
    EXPECT_FALSE(label->HintShown());
    label->resize(30, 20);
    EXPECT_TRUE(label->HintShown());
    EXPECT_EQ(label->Hint(), QStringLiteral("passt"));
    // Exactly as wide as the text rectangle counts as cut.
    label->resize(CaptionWidth(*label) - 1, 20);
    EXPECT_TRUE(label->HintShown());
    // At the full caption width the text fits and the hint goes away.
    label->resize(CaptionWidth(*label), 20);
    EXPECT_FALSE(label->HintShown());
}

// The width holds "eins zwei" plus 2 and the 10 of two horizontal paddings of 5, so the six words
// need at least three lines. The height is the lines times the font height plus the same 10 + 2;
// at width 10000 everything fits on one line.
TEST(Label, WrappedTextAsksForTheHeightOfItsLines)
{
    TVYXLabel label;
    label.SetWordWrap(true);
    label.SetCaption(QStringLiteral("eins zwei drei vier fünf sechs"));
    const QFontMetrics metrics(label.font());
    const int width = metrics.horizontalAdvance(QStringLiteral("eins zwei")) + 2 + 10;
    EXPECT_TRUE(label.hasHeightForWidth());
    const int h = label.heightForWidth(width);
    // Works back from the height to the number of lines by removing the 10 and 2 added around
    // them.
    const int lines = (h - 10 - 2) / metrics.height();
    EXPECT_GE(lines, 3);
    EXPECT_EQ(h, lines * metrics.height() + 12);
    EXPECT_EQ(label.heightForWidth(10000), metrics.height() + 12);
}

// Each table kind writes its colour to FontColor. lkCustom keeps the red set before it. lkLink
// writes the inactive link colour, which TextColor then reports unchanged on the window ground.
TEST(Label, KindPicksTheFontColourFromTheKitTable)
{
    TVYXLabel label;
    const TKitColors& kit = GetKitColors();
    label.SetKind(TLabelKind::lkDescription);
    EXPECT_EQ(label.FontColor(), kit.DescriptionText);
    label.SetKind(TLabelKind::lkValue);
    EXPECT_EQ(label.FontColor(), kit.ValueText);
    label.SetKind(TLabelKind::lkInfo);
    EXPECT_EQ(label.FontColor(), kit.InfoText);
    label.SetFontColor(Qt::red);
    label.SetKind(TLabelKind::lkCustom);
    EXPECT_EQ(label.FontColor(), QColor(Qt::red));
    label.SetKind(TLabelKind::lkLink);
    EXPECT_EQ(label.FontColor(), kit.Link.Inactive);
    EXPECT_EQ(label.TextColor(), kit.Link.Inactive);
    label.setEnabled(false);
    // Painted on the window's ground: the colour moves as far as it must to read.
    const QColor ground = label.palette().color(QPalette::Window);
    EXPECT_EQ(label.TextColor(), ReadableTextColor(kit.Link.Disabled, { ground }));
    // Custom link colours are changed in place, and TextColor reads them at once without an
    // update().
    label.CustomLinkColors().Enabled = true;
    label.CustomLinkColors().Disabled = Qt::yellow;
    EXPECT_EQ(label.TextColor(), ReadableTextColor(QColor(Qt::yellow), { ground }));
    // The test assumes the default window palette is light, so yellow must be moved to read.
    EXPECT_NE(label.TextColor(), QColor(Qt::yellow)) << "yellow does not read on a light ground";
}

// Hover gives underline, a hand cursor and the active link colour, made readable on the window
// ground. Moving away removes the underline and the hand. A disabled link shows no underline even
// under the mouse.
TEST(Label, LinkUnderlinesWithAHandOnlyWhileEnabledAndUnderTheMouse)
{
    QWidget window;
    window.resize(300, 100);
    auto* link = new TVYXLabel(&window);
    link->setGeometry(10, 10, 100, 20);
    link->SetKind(TLabelKind::lkLink);
    link->SetCaption(QStringLiteral("Verknüpfung"));
    ASSERT_TRUE(testing::ShowAndWait(&window));

    testing::HoverOver(link);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link->TextColor(),
              ReadableTextColor(GetKitColors().Link.Active, { window.palette().color(QPalette::Window) }));
    testing::MoveMouseAway(link);
    EXPECT_FALSE(link->font().underline());
    EXPECT_NE(link->cursor().shape(), Qt::PointingHandCursor);

    link->setEnabled(false);
    testing::HoverOver(link);
    EXPECT_FALSE(link->font().underline());
}

// SetLines trims each line and joins them with no separator. Lines treats "\r\n" as a single
// break, giving two lines and no empty one.
TEST(Label, LinesJoinIntoOneTrimmedCaption)
{
    TVYXLabel label;
    label.SetLines({ QStringLiteral("  erste"), QStringLiteral("zweite  ") });
    EXPECT_EQ(label.Caption(), QStringLiteral("erstezweite"));
    label.SetCaption(QStringLiteral("a\r\nb"));
    EXPECT_EQ(label.Lines(), QStringList({ "a", "b" }));
}

// A press and release inside emits Click once. A release at x 500, outside the 80-wide label,
// emits nothing.
TEST(Label, ClickNeedsPressAndReleaseInside)
{
    QWidget window;
    auto* label = new TVYXLabel(&window);
    label->setGeometry(0, 0, 80, 20);
    ASSERT_TRUE(testing::ShowAndWait(&window));
    QSignalSpy clicks(label, &TVYXLabel::Click);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(clicks.count(), 1);
}

// The panel runs a vertical gradient from red to blue over its full height. A label with an empty
// caption covers all of it, so each grabbed pixel must equal the panel's background bitmap. The
// top and bottom must differ, which shows the pixels compared are not one flat colour.
TEST(Label, CopiesThePanelBehindItForATransparentLook)
{
    TGradientPanel panel;
    panel.resize(100, 60);
    panel.Border().SetEnabled(false);
    panel.SetBgColor(QColor(0, 0, 200));
    panel.Gradient().SetEnabled(true);
    panel.Gradient().SetStartColor(QColor(200, 0, 0));
    panel.Gradient().SetHeightPerc(100);
    auto* label = new TVYXLabel(&panel);
    label->setGeometry(0, 0, 100, 60);
    label->SetCaption(QString());
    const QImage image = testing::GrabImage(&panel);
    const QImage behind = panel.GetBgBitmap().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y : { 0, 30, 59 })
        EXPECT_EQ(testing::PixelAt(image, 50, y), testing::PixelAt(behind, 50, y)) << y;
    EXPECT_NE(testing::PixelAt(image, 50, 0), testing::PixelAt(image, 50, 59));
}

} // namespace
} // namespace pyrax
