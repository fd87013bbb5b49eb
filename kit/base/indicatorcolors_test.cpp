/*
 * Tests that ReadableIndicatorColors leaves a light scheme alone on light panels and repairs a
 * dark scheme, both on a light panel and on its own dark grounds. Each case overlays the returned
 * roles on the scheme as a style would paint them. It then checks the fill, the mark and both
 * outline shades against the ground with ContrastRatio.
 */
#include "kit/base/indicatorcolors.h"

#include "kit/base/contrast.h"
#include "kit/base/textcontrast.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

constexpr QPalette::ColorGroup kGroups[] = { QPalette::Active, QPalette::Inactive, QPalette::Disabled };

// `scheme` as a panel of colour `ground` hands it to the controls on it.
QPalette OnPanel(QPalette scheme, const QColor& ground)
{
    // Only Window is set, in every group, the way a panel passes its colour to the controls on it.
    for (const QPalette::ColorGroup group : kGroups)
        scheme.setColor(group, QPalette::Window, ground);
    return scheme;
}

// The colours the style paints with: the scheme's, with the changed roles over them.
QPalette Painted(const QPalette& scheme, const QPalette& changed)
{
    // resolve takes from changed only the roles in its resolve mask, and every other role from
    // scheme.
    return changed.resolve(scheme);
}

TEST(ReadableIndicatorColors, TheLightSchemeKeepsItsColoursOnLightGrounds)
{
    const QPalette light = QApplication::style()->standardPalette();
    const QColor grounds[] = { QColor(248, 250, 251), QColor(235, 241, 250), QColor(242, 245, 247),
                               QColor(255, 255, 255) };
    for (const QColor& ground : grounds) {
        // A mask of 0 means no role needs changing, both with the panel's colour as Window and
        // with the scheme's own Window.
        EXPECT_EQ(ReadableIndicatorColors(OnPanel(light, ground), { ground }).resolveMask(), 0u)
            << ground.name().toStdString();
        EXPECT_EQ(ReadableIndicatorColors(light, { ground }).resolveMask(), 0u) << ground.name().toStdString();
    }
}

TEST(ReadableIndicatorColors, ADarkSchemeOnALightPanelFillsLightAndMarksDark)
{
    const QColor ground(248, 250, 251);
    // Window becomes the light ground while Base stays dark, which is the case the function must
    // refill.
    const QPalette dark = OnPanel(DarkSchemePalette(), ground);
    const QPalette painted = Painted(dark, ReadableIndicatorColors(dark, { ground }));
    for (const QPalette::ColorGroup group : kGroups) {
        EXPECT_EQ(painted.color(group, QPalette::Base), ground) << group;
        EXPECT_GE(ContrastRatio(painted.color(group, QPalette::Text), ground), kMinIndicatorContrast) << group;
        for (const QColor& outline : { CircleOutline(painted.color(group, QPalette::Window)),
                                       BoxOutline(painted.color(group, QPalette::Window)) })
            EXPECT_GE(ContrastRatio(outline, ground), kMinIndicatorContrast) << group;
    }
    // Black reads better than white on the near-white fill; the disabled mark stays mid-grey
    // because it still reaches 3:1 there.
    EXPECT_EQ(painted.color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(painted.color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128)) << "dim, as disabled";
}

TEST(ReadableIndicatorColors, ADarkGroundKeepsItsFillAndGetsOutlinesThatShow)
{
    const QPalette dark = DarkSchemePalette();
    struct TCase {
        const char* what;
        QColor ground;
    };
    const TCase cases[] = {
        { "a dark panel", dark.color(QPalette::Window) },
        { "a list's own ground", dark.color(QPalette::Base) },
    };
    for (const TCase& c : cases) {
        const QPalette changed = ReadableIndicatorColors(dark, { c.ground });
        const QPalette painted = Painted(dark, changed);
        for (const QPalette::ColorGroup group : kGroups) {
            // The expected fill and mark are the scheme's unchanged ones; only Window may move.
            const QColor fill = dark.color(group, QPalette::Base);
            EXPECT_EQ(painted.color(group, QPalette::Base), fill) << c.what;
            EXPECT_EQ(painted.color(group, QPalette::Text), dark.color(group, QPalette::Text)) << c.what;
            const QColor window = painted.color(group, QPalette::Window);
            // Both outlines must read on the ground and on the fill. In the second case the ground
            // is the active group's fill itself.
            for (const QColor& outline : { CircleOutline(window), BoxOutline(window) }) {
                EXPECT_GE(ContrastRatio(outline, c.ground), kMinIndicatorContrast) << c.what;
                EXPECT_GE(ContrastRatio(outline, fill), kMinIndicatorContrast) << c.what;
            }
        }
    }
}

} // namespace
} // namespace pyrax
