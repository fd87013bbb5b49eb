/*
 * Checks the gradient panel by reading back painted pixels: its border and gradient rows, wide and
 * rounded borders, what rounded corners show over a plain parent or over another gradient panel,
 * taking the parent's colour, the default colour, paints of parts, the kept background image and
 * FindBackdrop looking through plain containers. Most tests place a panel in a parent filled with
 * one known colour and read pixels with GrabImage and PixelAt, so each expected colour can be
 * traced to the parent, the border or the gradient.
 */
#include "kit/panels/gradientpanel.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using testing::GrabImage;
using testing::PixelAt;

// A plain parent that fills itself with `color`.
std::unique_ptr<QWidget> PlainParent(const QColor& color, QSize size = QSize(100, 80))
{
    auto parent = std::make_unique<QWidget>();
    // Auto fill makes the parent paint its Window colour, so the cut corners of a rounded panel
    // and the colour a UseParentColor panel takes both come from this palette.
    parent->setAutoFillBackground(true);
    QPalette palette = parent->palette();
    palette.setColor(QPalette::Window, color);
    parent->setPalette(palette);
    parent->resize(size);
    return parent;
}

TEST(GradientPanel, PaintsBorderAndGradientRowsIntoItsImage)
{
    const QColor parentColor(10, 20, 30);
    auto parent = PlainParent(parentColor);
    // The parent owns the panel, so freeing the parent's unique_ptr frees both.
    auto* panel = new TVYXPanel(parent.get());
    panel->setGeometry(10, 10, 40, 40);
    // SetBgColor also makes this the gradient's end colour, which is checked below.
    panel->SetBgColor(QColor(200, 220, 240));
    panel->Gradient().SetEnabled(true);
    panel->Gradient().SetStartColor(QColor(255, 255, 255));
    panel->Gradient().SetHeightPerc(50);
    const QColor border = panel->Border().Color();
    // The constructor's default border colour, used by the later pixel checks.
    EXPECT_EQ(border, QColor(170, 196, 234));

    const QImage image = GrabImage(panel);
    for (int x : { 0, 20, 39 }) {
        EXPECT_EQ(PixelAt(image, x, 0), border) << x;
        EXPECT_EQ(PixelAt(image, x, 39), border) << x;
    }
    for (int y : { 0, 20, 39 }) {
        EXPECT_EQ(PixelAt(image, 0, y), border) << y;
        EXPECT_EQ(PixelAt(image, 39, y), border) << y;
    }
    // Row 1 is the first row inside the one-pixel border, so it shows the gradient's start colour.
    EXPECT_EQ(PixelAt(image, 20, 1), QColor(255, 255, 255)) << "the gradient's first row";
    EXPECT_NE(PixelAt(image, 20, 10), QColor(255, 255, 255));
    // Inside rows 1..38: 39 × 50 % = 19.5 rounds to 20, the first row of the end colour.
    EXPECT_NE(PixelAt(image, 20, 19), QColor(200, 220, 240));
    for (int y : { 20, 30, 38 })
        EXPECT_EQ(PixelAt(image, 20, y), QColor(200, 220, 240)) << y;
    EXPECT_EQ(panel->Gradient().EndColor(), QColor(200, 220, 240)) << "the background colour ends the gradient";
    EXPECT_FALSE(panel->GetBgBitmap().isNull());
}

TEST(GradientPanel, AWideBordersRoomShowsTheBackground)
{
    auto parent = PlainParent(QColor(10, 20, 30));
    auto* panel = new TVYXPanel(parent.get());
    panel->setGeometry(0, 0, 20, 20);
    panel->SetBgColor(QColor(250, 240, 230));
    // Only column 0 takes the border colour; columns 1 to 3 of the four-pixel width and the inside
    // up to column 18 show the background.
    panel->Border().SetWidth(4);
    const QImage image = GrabImage(panel);
    EXPECT_EQ(PixelAt(image, 0, 10), panel->Border().Color());
    for (int x : { 1, 2, 3, 10, 16, 17, 18 })
        EXPECT_EQ(PixelAt(image, x, 10), QColor(250, 240, 230)) << x;
}

TEST(GradientPanel, RoundedCornersShowThePlainParentsColour)
{
    const QColor parentColor(10, 20, 30);
    auto parent = PlainParent(parentColor);
    auto* panel = new TVYXPanel(parent.get());
    panel->setGeometry(10, 10, 30, 20);
    panel->SetBgColor(QColor(250, 250, 250));
    panel->Border().SetRounded(true);
    const QColor border = panel->Border().Color();

    // The parent is grabbed, not the panel, so the cut corners show what lies behind the panel.
    const QImage image = GrabImage(parent.get());
    const auto at = [&](int x, int y) { return PixelAt(image, 10 + x, 10 + y); };
    // Three pixels at each of the four corners are cut away and show the parent's colour.
    for (QPoint corner :
         { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(29, 0), QPoint(28, 0), QPoint(29, 1), QPoint(0, 19),
           QPoint(1, 19), QPoint(0, 18), QPoint(29, 19), QPoint(28, 19), QPoint(29, 18) })
        EXPECT_EQ(at(corner.x(), corner.y()), parentColor) << corner.x() << "," << corner.y();
    // The diagonal pixels beside each cut corner, and the middle of the bottom edge, carry the
    // border line.
    for (QPoint line : { QPoint(2, 0), QPoint(1, 1), QPoint(0, 2), QPoint(28, 1), QPoint(27, 0), QPoint(1, 18),
                         QPoint(28, 18), QPoint(15, 19) })
        EXPECT_EQ(at(line.x(), line.y()), border) << line.x() << "," << line.y();
    // (2, 1) is the first pixel inside the rounded line, so it shows the background.
    EXPECT_EQ(at(2, 1), QColor(250, 250, 250));
}

TEST(GradientPanel, RoundedCornersOnAGradientPanelShowItsGradient)
{
    auto parent = PlainParent(Qt::black, QSize(60, 60));
    auto* outer = new TGradientPanel(parent.get());
    outer->setGeometry(0, 0, 60, 60);
    outer->Border().SetEnabled(false);
    outer->SetBgColor(QColor(0, 0, 255));
    outer->Gradient().SetEnabled(true);
    outer->Gradient().SetStartColor(QColor(255, 0, 0));
    // With the outer border off and a gradient over the full height, each row of the outer panel
    // has its own colour, so a corner pixel shows whether the outer gradient was used.
    outer->Gradient().SetHeightPerc(100);
    auto* inner = new TVYXPanel(outer);
    inner->setGeometry(10, 20, 20, 20);
    inner->SetBgColor(QColor(250, 250, 250));
    inner->Border().SetRounded(true);

    const QImage image = GrabImage(parent.get());
    const QImage outerImage = outer->GetBgBitmap().toImage().convertToFormat(QImage::Format_RGB32);
    // The corner pixels are the outer panel's gradient rows, which differ.
    EXPECT_EQ(PixelAt(image, 10, 20), PixelAt(outerImage, 10, 20));
    EXPECT_EQ(PixelAt(image, 10, 39), PixelAt(outerImage, 10, 39));
    EXPECT_NE(PixelAt(outerImage, 10, 20), PixelAt(outerImage, 10, 39));
    EXPECT_NE(PixelAt(image, 10, 20), inner->BgColor());
}

TEST(GradientPanel, TakesTheParentsColourAtFirstPaintAndOnceMore)
{
    auto parent = PlainParent(QColor(1, 2, 3));
    auto* panel = new TVYXPanel(parent.get());
    panel->setGeometry(0, 0, 10, 10);
    EXPECT_TRUE(panel->UseParentColor());
    // The first paint takes the parent's colour and keeps following the parent.
    GrabImage(parent.get());
    EXPECT_EQ(panel->BgColor(), QColor(1, 2, 3));
    EXPECT_TRUE(panel->UseParentColor());

    const auto recolour = [&](const QColor& c) {
        QPalette p = parent->palette();
        p.setColor(QPalette::Window, c);
        parent->setPalette(p);
        GrabImage(parent.get());
    };
    // The second different colour is still taken, but it switches the following off, so the third
    // recolour below leaves the panel at (4, 5, 6).
    recolour(QColor(4, 5, 6));
    EXPECT_EQ(panel->BgColor(), QColor(4, 5, 6));
    EXPECT_FALSE(panel->UseParentColor()) << "the second taking switches the following off";
    recolour(QColor(7, 8, 9));
    EXPECT_EQ(panel->BgColor(), QColor(4, 5, 6));
}

TEST(GradientPanel, BackgroundColourAndDefaultColour)
{
    TVYXPanel panel;
    panel.SetBgColor(QColor(9, 9, 9));
    EXPECT_EQ(panel.Gradient().EndColor(), QColor(9, 9, 9));
    // The default colour goes through SetBgColor, so the gradient's end colour follows it and the
    // flag reads false afterwards.
    panel.SetUseDefaultColor(true);
    EXPECT_EQ(panel.BgColor(), QColor(235, 241, 250));
    EXPECT_EQ(panel.Gradient().EndColor(), QColor(235, 241, 250));
    EXPECT_FALSE(panel.UseDefaultColor());
    EXPECT_FALSE(panel.UseParentColor()) << "a second written colour";
}

// A panel painted in pieces (as Qt asks when a part of it was covered, or a
// child changed) shows the same pixels as one painted whole.
TEST(GradientPanel, APaintOfPartsShowsWhatAWholePaintShows)
{
    for (const bool rounded : { false, true }) {
        auto parent = PlainParent(QColor(10, 20, 30), QSize(120, 90));
        auto* panel = new TVYXPanel(parent.get());
        panel->setGeometry(5, 5, 110, 80);
        panel->SetBgColor(QColor(200, 220, 240));
        panel->Gradient().SetEnabled(true);
        panel->Gradient().SetStartColor(QColor(255, 255, 255));
        panel->Gradient().SetHeightPerc(60);
        panel->Border().SetRounded(rounded);
        parent->show();

        QImage whole(panel->size(), QImage::Format_RGB32);
        // Magenta marks pixels that no paint reached, which the check after the loop relies on.
        whole.fill(Qt::magenta);
        panel->render(&whole);
        QImage pieces(panel->size(), QImage::Format_RGB32);
        pieces.fill(Qt::magenta);
        // Two separate pieces and a strip across the gradient's last rows.
        const QRegion parts = QRegion(0, 0, 30, 12) + QRegion(70, 30, 40, 50) + QRegion(0, 40, 110, 8);
        // Only the three parts are painted; each of their pixels must equal the whole paint's
        // pixel, including on the rounded corners.
        panel->render(&pieces, QPoint(), parts);
        for (const QRect& part : parts)
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    ASSERT_EQ(pieces.pixel(x, y), whole.pixel(x, y)) << rounded << " at " << x << "," << y;
        EXPECT_EQ(pieces.pixelColor(50, 20), QColor(Qt::magenta)) << "outside the parts nothing is painted";
    }
}

// The image the panel gives its children follows every change of its look.
TEST(GradientPanel, ItsImageFollowsColourGradientBorderAndSize)
{
    auto parent = PlainParent(QColor(10, 20, 30));
    auto* panel = new TVYXPanel(parent.get());
    panel->setGeometry(0, 0, 40, 30);
    // With the border off, the pixels read below show only the background and gradient until the
    // border is switched on again.
    panel->Border().SetEnabled(false);
    panel->SetBgColor(QColor(1, 2, 3));
    // GetBgBitmap is read afresh on each call, so each check shows whether the kept image was
    // remade after the change just before it.
    const auto pixel = [&](int x, int y) {
        return PixelAt(panel->GetBgBitmap().toImage().convertToFormat(QImage::Format_RGB32), x, y);
    };
    EXPECT_EQ(pixel(20, 15), QColor(1, 2, 3));
    panel->SetBgColor(QColor(4, 5, 6));
    EXPECT_EQ(pixel(20, 15), QColor(4, 5, 6));
    panel->Gradient().SetStartColor(QColor(250, 0, 0));
    panel->Gradient().SetHeightPerc(100);
    panel->Gradient().SetEnabled(true);
    // With a gradient over 100 % of the height and no border, row 0 is the start colour.
    EXPECT_EQ(pixel(20, 0), QColor(250, 0, 0));
    panel->Border().SetEnabled(true);
    EXPECT_EQ(pixel(20, 0), panel->Border().Color());
    panel->resize(60, 30);
    // The image is sized in device pixels, the widget size times its device pixel ratio.
    EXPECT_EQ(panel->GetBgBitmap().size(), QSize(60, 30) * panel->devicePixelRatioF());
    // After the resize, column 59 is the new right border, so a stale 40-pixel image would fail
    // here.
    EXPECT_EQ(pixel(59, 15), panel->Border().Color());
}

TEST(GradientPanel, PlainContainersBetweenPanelsAreLookedThrough)
{
    TGradientPanel outer;
    outer.resize(50, 50);
    outer.SetBgColor(QColor(11, 22, 33));
    auto* holder = new QWidget(&outer); // paints nothing itself
    holder->setGeometry(5, 6, 40, 40);
    auto* child = new QWidget(holder);
    child->setGeometry(1, 2, 10, 10);
    // The holder paints nothing, so the backdrop is the outer panel, and the offset adds up:
    // holder (5, 6) plus child (1, 2) gives (6, 8).
    const TBackdrop backdrop = FindBackdrop(child);
    EXPECT_EQ(backdrop.Bitmap, &outer);
    EXPECT_EQ(backdrop.Offset, QPoint(6, 8));
    EXPECT_EQ(backdrop.Color, QColor(11, 22, 33));
}

} // namespace
} // namespace pyrax
