/*
 * Unit tests for the border and gradient value types. They cover how a border insets a rectangle
 * on each enabled side, the default values, and when the OnChange callbacks fire. Setters should
 * notify only on a real change. A border's Assign should notify once per differing value, while a
 * gradient's Assign should not notify at all. The gradient and border sets should pass a change in
 * any member up to their own OnChange.
 */
#include "kit/base/graphictypes.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using L = TBorder::TEnabledLine;

TEST(Border, ClientRectInsetsEachEnabledSideByTheWidth)
{
    // One row of the table: the border's enabled flag, its lines and width, and the client rect
    // expected inside r.
    struct Case {
        bool enabled;
        TBorder::TEnabledLines lines;
        int width;
        QRect expected;
    };
    const QRect r(0, 0, 100, 50);
    // Worked example: width 3 on all sides moves left and top to 3 and shrinks 100x50 by 6 each
    // way to 94x44. A disabled border, or one with no lines, returns r unchanged.
    const Case cases[] = {
        { true, TBorder::TEnabledLines::all(), 1, QRect(1, 1, 98, 48) },
        { true, TBorder::TEnabledLines::all(), 3, QRect(3, 3, 94, 44) },
        { true, { L::elTop }, 2, QRect(0, 2, 100, 48) },
        { true, { L::elLeft, L::elBottom }, 1, QRect(1, 0, 99, 49) },
        { true, {}, 4, r },
        { false, TBorder::TEnabledLines::all(), 5, r },
    };
    for (const Case& c : cases) {
        TBorder border;
        border.SetEnabled(c.enabled);
        border.SetEnabledLines(c.lines);
        border.SetWidth(c.width);
        // The streamed text names the lines of a failing case.
        EXPECT_EQ(border.GetClientRect(r), c.expected) << SetToText(c.lines).toStdString();
    }
    // A default border (enabled, all lines, width 1) insets 30x40 at (10,20) to 28x38 at (11,21).
    TBorder border;
    EXPECT_EQ(border.GetClientRect(QRect(10, 20, 30, 40)), QRect(11, 21, 28, 38));
}

TEST(Border, DefaultsAndChangeNotification)
{
    TBorder border;
    EXPECT_EQ(border.Color(), QColor(220, 220, 220));
    EXPECT_TRUE(border.Rounded());
    EXPECT_TRUE(border.Enabled());
    EXPECT_EQ(border.Width(), 1);
    EXPECT_EQ(border.LengthInPercent(), 100);
    EXPECT_EQ(border.EnabledLines(), TBorder::TEnabledLines::all());
    EXPECT_EQ(border.LineStyle(), TBorder::TLineStyle::lsSolid);
    EXPECT_FALSE(border.HoverEffect().Enabled);
    EXPECT_EQ(border.HoverEffect().Color, QColor(60, 127, 177));

    int changes = 0;
    border.OnChange = [&] { ++changes; };
    // Width 1 and colour (220,220,220) are already the defaults, so neither setter may count as a
    // change.
    border.SetWidth(1);
    border.SetColor(QColor(220, 220, 220));
    EXPECT_EQ(changes, 0) << "same values";
    border.SetWidth(2);
    border.SetLineStyle(TBorder::TLineStyle::lsDotted);
    EXPECT_EQ(changes, 2);

    TBorder source;
    source.SetColor(Qt::red);
    source.SetRounded(false);
    source.HoverEffect().Enabled = true;
    changes = 0;
    // Source differs in colour and rounded, and the width 2 and dotted style set above go back to
    // the defaults. The hover flag also differs, but it is not among the four changes counted.
    border.Assign(source);
    EXPECT_TRUE(border.SameValues(source));
    EXPECT_EQ(changes, 4) << "colour, rounded, width and line style changed";
}

TEST(Gradient, AssignCopiesWithoutNotifyingAndSettersNotifyOnChange)
{
    TGradient gradient;
    EXPECT_FALSE(gradient.Enabled());
    EXPECT_EQ(gradient.HeightPerc(), 25);
    EXPECT_EQ(gradient.StartColor(), QColor(255, 255, 255));
    EXPECT_EQ(gradient.EndColor(), QColor(166, 202, 240));
    int changes = 0;
    gradient.OnChange = [&] { ++changes; };
    TGradient source;
    source.SetEnabled(true);
    source.SetHeightPerc(90);
    source.SetBorderWidth(3);
    // Assign copies enabled, height and border width without calling OnChange, unlike the setters
    // below.
    gradient.Assign(source);
    EXPECT_TRUE(gradient.SameValues(source));
    EXPECT_EQ(changes, 0);
    // The height is already 90 after Assign, so only the border width change counts.
    gradient.SetHeightPerc(90);
    gradient.SetBorderWidth(4);
    EXPECT_EQ(changes, 1);
}

TEST(GradientsAndBorders, MembersNotifyTheSet)
{
    TGradients gradients;
    EXPECT_TRUE(gradients.Active().Enabled());
    EXPECT_TRUE(gradients.Inactive().Enabled());
    EXPECT_TRUE(gradients.Down().Enabled());
    int changes = 0;
    gradients.OnChange = [&] { ++changes; };
    // A change made through the reference a member returns still reaches the set's OnChange.
    gradients.Down().SetStartColor(Qt::blue);
    EXPECT_EQ(changes, 1);
    TGradient value;
    value.SetHeightPerc(60);
    // value is a default gradient (disabled) with only its height changed. SetActive replaces the
    // whole Active member, so Enabled goes from true to false.
    gradients.SetActive(value);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(gradients.Active().HeightPerc(), 60);
    EXPECT_FALSE(gradients.Active().Enabled()) << "the whole object is copied";

    TBorders borders;
    changes = 0;
    borders.OnChange = [&] { ++changes; };
    borders.Inactive().SetWidth(5);
    EXPECT_EQ(changes, 1);
    TBorders other;
    other.Down().SetColor(Qt::green);
    // Assign copies every member of other, so Inactive's width 5 goes back to the default 1.
    borders.Assign(other);
    EXPECT_EQ(borders.Down().Color(), QColor(Qt::green));
    EXPECT_EQ(borders.Inactive().Width(), 1);
}

} // namespace
} // namespace pyrax
