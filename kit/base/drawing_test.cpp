/*
 * Tests the drawing helpers by painting onto small images and comparing the results. Borders are
 * painted on white and read back as rows of '#' and '.', so each expected shape is a picture
 * written in strings. Gradient tests check the computed end row and sample pixels of a painted
 * gradient. Text tests measure their expectations with the application font's metrics, so they
 * hold for whichever font is installed.
 */
#include "kit/base/drawing.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace pyrax {
namespace {

using testing::PixelAt;
using L = TBorder::TEnabledLine;

// Draws `border` on a white image of `size` and returns the image as rows of
// '#' (border colour) and '.' (untouched).
QStringList BorderPicture(const TBorder& border, QSize size)
{
    // The white fill is the background: any pixel the border leaves alone reads as '.'.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope so it is destroyed, and painting finished, before the
        // pixels are read.
        QPainter painter(&image);
        DrawBorder(painter, image.rect(), border);
    }
    QStringList rows;
    for (int y = 0; y < size.height(); ++y) {
        QString row;
        for (int x = 0; x < size.width(); ++x)
            row += PixelAt(image, x, y) == border.Color() ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

// Black stands apart from the white background, so every '#' comes from the border.
TBorder MakeBorder(bool rounded, TBorder::TEnabledLines lines = TBorder::TEnabledLines::all(), int percent = 100)
{
    TBorder border;
    border.SetColor(Qt::black);
    border.SetRounded(rounded);
    border.SetEnabledLines(lines);
    border.SetLengthInPercent(percent);
    return border;
}

TEST(DrawBorder, SquareBorderRunsAlongTheEdges)
{
    const QStringList expected = { "########", "#......#", "#......#", "#......#", "########" };
    // The square border takes the whole outer ring of pixels, corners included.
    EXPECT_EQ(BorderPicture(MakeBorder(false), QSize(8, 5)), expected);
    const QStringList topAndRight = { "########", ".......#", ".......#" };
    // With only top and right enabled, the left column and the bottom row stay white.
    EXPECT_EQ(BorderPicture(MakeBorder(false, { L::elTop, L::elRight }), QSize(8, 3)), topAndRight);
}

TEST(DrawBorder, RoundedBorderCutsEveryCornerWithADiagonal)
{
    const QStringList expected = {
        "..######..", ".#......#.", "#........#", "#........#", "#........#", ".#......#.", "..######..",
    };
    // At each corner both sides stop two pixels short and one diagonal pixel joins them, e.g. row
    // 1 has '#' at x = 1 and x = 8.
    EXPECT_EQ(BorderPicture(MakeBorder(true), QSize(10, 7)), expected);
}

TEST(DrawBorder, RoundedSidesWithoutTheirNeighbourStayOpen)
{
    // Only the top: from two pixels in at the left to three in at the right.
    const QStringList top = { "..#####...", "..........", ".........." };
    EXPECT_EQ(BorderPicture(MakeBorder(true, { L::elTop }), QSize(10, 3)), top);
    // Top and right share a closed corner; the right side ends three pixels
    // above the bottom where no corner closes it.
    const QStringList topRight = {
        "..######..", "........#.", ".........#", "..........", "..........", "..........",
    };
    // The closed top-right corner runs the top to x = 7, then steps diagonally to x = 8 on row 1
    // and x = 9 on row 2.
    EXPECT_EQ(BorderPicture(MakeBorder(true, { L::elTop, L::elRight }), QSize(10, 6)), topRight);
}

TEST(DrawBorder, ShortenedRoundedSidesAreCentredAndLeaveCornersOpen)
{
    // 20 wide at 50 %: each end loses (20 - 10) / 2 = 5 pixels.
    const QStringList rows = BorderPicture(MakeBorder(true, TBorder::TEnabledLines::all(), 50), QSize(20, 10));
    EXPECT_EQ(rows.first(), QStringLiteral(".......#####........"));
    // Row 1 stays blank because shortened sides leave the corners without their diagonal.
    EXPECT_EQ(rows.at(1), QStringLiteral("...................."));
    EXPECT_EQ(rows.last(), QStringLiteral("........#####......."));
}

TEST(DrawBorder, DottedBorderLeavesEverySecondPixelAndDisabledDrawsNothing)
{
    TBorder dotted = MakeBorder(false, { L::elTop });
    dotted.SetLineStyle(TBorder::TLineStyle::lsDotted);
    // Dots fall on the even columns, counted from the left edge at x = 0.
    EXPECT_EQ(BorderPicture(dotted, QSize(8, 2)), QStringList({ "#.#.#.#.", "........" }));
    TBorder off = MakeBorder(false);
    // A disabled border paints nothing, even though all four lines are enabled.
    off.SetEnabled(false);
    EXPECT_EQ(BorderPicture(off, QSize(4, 2)), QStringList({ "....", "...." }));
}

TEST(DrawGradient, EndRowIsTheBottomCoordinateTimesThePercentage)
{
    // One expected GradientEndY result for a rectangle and a percentage.
    struct Case {
        QRect rect;
        int percent;
        int expected;
    };
    // The expected values use the exclusive bottom (top + height) and are held inside the
    // rectangle: 0 + 30 at 90 % gives 27, 150 % stops at 30, 0 % gives top 0, and 7.5 is raised to
    // top 20.
    const Case cases[] = {
        { QRect(0, 0, 10, 40), 25, 10 },
        // Inside a one-pixel border: bottom 49 × 25 % = 12.25; not top + a
        // quarter of the height (1 + 12 = 13).
        { QRect(1, 1, 10, 48), 25, 12 },
        { QRect(1, 1, 10, 48), 50, 24 }, // 24.5 goes to the even 24
        { QRect(0, 0, 10, 30), 90, 27 },
        { QRect(0, 0, 10, 27), 50, 14 },  // 13.5 goes to the even 14
        { QRect(0, 20, 10, 10), 25, 20 }, // 7.5 lies above the rectangle: no gradient rows
        { QRect(0, 0, 10, 30), 150, 30 },
        { QRect(0, 0, 10, 30), 0, 0 },
    };
    // The percentage is streamed with the check so a failure shows which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(GradientEndY(c.rect, c.percent), c.expected) << c.percent;
}

TEST(DrawGradient, RunsFromTheStartColourToTheEndColourThenFillsWithTheEndColour)
{
    TGradient gradient;
    gradient.SetEnabled(true);
    gradient.SetStartColor(QColor(255, 255, 255));
    gradient.SetEndColor(QColor(0, 100, 200));
    gradient.SetHeightPerc(50);
    QImage image(6, 20, QImage::Format_RGB32);
    // The black fill means any row the gradient leaves unpainted fails the colour checks.
    image.fill(Qt::black);
    QPainter painter(&image);
    DrawGradient(painter, QRect(0, 0, 6, 20), gradient);
    painter.end();
    EXPECT_EQ(PixelAt(image, 0, 0), gradient.StartColor());
    EXPECT_EQ(PixelAt(image, 5, 0), gradient.StartColor());
    // Row 5 lies inside the 10 gradient rows, so its red must fall strictly between 255 and 0; the
    // exact value is left open.
    const QColor middle = PixelAt(image, 0, 5);
    EXPECT_LT(middle.red(), 255);
    EXPECT_GT(middle.red(), 0);
    // With HeightPerc 50 on 20 rows, rows 10 to 19 must be the plain end colour.
    for (int y = 10; y < 20; ++y)
        EXPECT_EQ(PixelAt(image, 3, y), gradient.EndColor()) << y;

    // When disabled, the whole rectangle takes EndColor, so even the top-left pixel changes.
    gradient.SetEnabled(false);
    // The same painter is reused: end() was called above, so begin() reopens it on the image.
    painter.begin(&image);
    DrawGradient(painter, image.rect(), gradient);
    painter.end();
    EXPECT_EQ(PixelAt(image, 0, 0), gradient.EndColor());
}

// The fixture measures with the application font, the same font the functions under test measure
// with.
class DrawText : public ::testing::Test {
protected:
    QFont font = QApplication::font();
    QFontMetrics metrics{ font };
    int Width(const QString& text) const { return metrics.horizontalAdvance(text); }
};

TEST_F(DrawText, CutTakesCharactersOffTheEndUntilTheEllipsisFits)
{
    const QString text = QStringLiteral("Dateien durchsuchen");
    // A width of exactly "Dateien..." keeps seven characters; one pixel less drops one more
    // character.
    const QString cut = CutTextToWidth(metrics, text, Width(QStringLiteral("Dateien...")));
    EXPECT_EQ(cut, QStringLiteral("Dateien..."));
    EXPECT_EQ(CutTextToWidth(metrics, text, Width(QStringLiteral("Dateien...")) - 1), QStringLiteral("Dateie..."));
    // When no character fits next to the ellipsis, only "..." is returned, and the same holds for
    // empty text.
    EXPECT_EQ(CutTextToWidth(metrics, text, 1), QStringLiteral("..."));
    EXPECT_EQ(CutTextToWidth(metrics, QString(), 100), QStringLiteral("..."));
}

TEST_F(DrawText, FittedWritesWholeOnlyWhenNarrowerThanTheRectangle)
{
    const QString text = QStringLiteral("Vorschau");
    QImage image(200, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font);
    // The text must be strictly narrower than the rectangle: width + 1 draws it whole, equal width
    // is cut.
    EXPECT_TRUE(DrawTextFitted(painter, QRect(0, 0, Width(text) + 1, 20), text));
    EXPECT_FALSE(DrawTextFitted(painter, QRect(0, 0, Width(text), 20), text)) << "exactly as wide: cut";
    EXPECT_FALSE(DrawTextFitted(painter, QRect(0, 0, 9, 20), text)) << "too narrow: nothing";
}

TEST_F(DrawText, WrapBreaksAtTheLastBlankBeforeTheWidth)
{
    const QString text = QStringLiteral("eins zwei drei");
    // Two extra pixels fit "eins zwei" on a line but not "eins zwei drei".
    const int w = Width(QStringLiteral("eins zwei")) + 2;
    // Ten lines of height, so height never limits the wrap here.
    const QRect tall(0, 0, w, 10 * metrics.height());
    bool complete = false;
    EXPECT_EQ(WrapTextLines(metrics, tall, text, &complete), QStringList({ "eins zwei", "drei" }));
    EXPECT_TRUE(complete);
    EXPECT_EQ(CountWrappedTextLines(metrics, tall, text), 2);
    EXPECT_EQ(WrapTextLines(metrics, tall, QStringLiteral("kurz")), QStringList({ "kurz" }));
    // A 9-pixel-wide rectangle yields no lines at all.
    EXPECT_TRUE(WrapTextLines(metrics, QRect(0, 0, 9, 100), text).isEmpty());
}

TEST_F(DrawText, WrapCutsWhatDoesNotFitWithAnEllipsis)
{
    const QString text = QStringLiteral("eins zwei drei vier");
    const int w = Width(QStringLiteral("eins zwei")) + 2;
    // Room for fewer than two lines below the first: the first takes the rest.
    bool complete = true;
    // With a height of 2 × line height − 1 only one line fits, so that line ends in "..." and
    // complete, which started true, must be cleared.
    const QStringList oneLine = WrapTextLines(metrics, QRect(0, 0, w, 2 * metrics.height() - 1), text, &complete);
    ASSERT_EQ(oneLine.size(), 1);
    EXPECT_TRUE(oneLine.first().endsWith(QStringLiteral("...")));
    EXPECT_FALSE(complete);
    // A word wider than the rectangle is cut and the text goes on after it.
    const QString longWord = QStringLiteral("Donaudampfschifffahrtsgesellschaft ab");
    const QStringList lines =
        WrapTextLines(metrics, QRect(0, 0, Width(QStringLiteral("Donau")), 500), longWord, &complete);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("...")));
    EXPECT_EQ(lines.last(), QStringLiteral("ab"));
    // complete is false even though every word appears, because the long word was cut.
    EXPECT_FALSE(complete);
}

} // namespace
} // namespace pyrax
