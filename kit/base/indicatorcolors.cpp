/*
 * Works out which palette roles a check box or radio indicator needs replaced so its fill, mark
 * and outlines read on the surrounding grounds. For each colour group, a fill of the wrong
 * lightness is swapped for the first ground, with a black, white or grey mark. Then, if the fill
 * was swapped or the circle outline is too faint, Window is walked towards black or white until
 * both outline shades reach the minimum contrast. Only the changed roles go into the returned
 * palette.
 */
#include "kit/base/indicatorcolors.h"

#include "kit/base/contrast.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pyrax {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kDisabledMark(128, 128, 128);

// Below this the darkened outline does not show at all; a light scheme's
// outlines read at 1.6:1 (the box) and 2.4:1 (the circle) on its panels.
constexpr double kOutlineShows = 2.0;

constexpr std::array kColorGroups = { QPalette::Active, QPalette::Inactive, QPalette::Disabled };

bool IsLight(const QColor& color)
{
    // A colour is light when black reads at least as well on it as white; a tie counts as light.
    return ContrastRatio(color, kBlack) >= ContrastRatio(color, kWhite);
}

double WorstOutlineContrast(const QColor& window, std::span<const QColor> around)
{
    // The weaker of the two outline shades decides, since both are drawn from the same Window.
    return std::min(WorstContrast(CircleOutline(window), around), WorstContrast(BoxOutline(window), around));
}

// `window`, or the nearest colour on its way to `end` whose outlines read
// on `around`; `end` when none does.
QColor ReadableWindow(const QColor& window, const QColor& end, std::span<const QColor> around)
{
    const QColor from = window.toRgb();
    constexpr int kSteps = 255;
    for (int step = 0; step < kSteps; ++step) {
        // Moves 1/255 of the way per step using integer division. Step 0 gives window itself, and
        // end is reached only through the fallback after the loop.
        const auto channel = [&](int a, int b) { return a + (b - a) * step / kSteps; };
        const QColor mixed(channel(from.red(), end.red()), channel(from.green(), end.green()),
                           channel(from.blue(), end.blue()));
        if (WorstOutlineContrast(mixed, around) >= kMinIndicatorContrast)
            return mixed;
    }
    return end;
}

QColor MarkOn(const QColor& fill, bool disabled)
{
    // Mid-grey is used only when it still reaches 3:1 on the fill; otherwise a disabled mark is
    // black or white like the others.
    if (disabled && ContrastRatio(kDisabledMark, fill) >= kMinIndicatorContrast)
        return kDisabledMark;
    return ContrastRatio(kBlack, fill) >= ContrastRatio(kWhite, fill) ? kBlack : kWhite;
}

} // namespace

QColor CircleOutline(const QColor& window)
{
    return window.darker(150);
}

QColor BoxOutline(const QColor& window)
{
    return window.darker(140).lighter(110);
}

QPalette ReadableIndicatorColors(const QPalette& colors, std::span<const QColor> grounds)
{
    QPalette changed;
    // With the resolve mask cleared, the result starts with no roles, and each setColor adds only
    // its own role.
    changed.setResolveMask(0);
    if (grounds.empty())
        return changed;
    const bool lightGround = IsLight(grounds.front());
    for (const QPalette::ColorGroup group : kColorGroups) {
        QColor fill = colors.color(group, QPalette::Base);
        // A dark Base under a light first ground, or a light Base under a dark one, is replaced.
        const bool refill = IsLight(fill) != lightGround;
        if (refill) {
            fill = grounds.front();
            changed.setColor(group, QPalette::Base, fill);
            changed.setColor(group, QPalette::Text, MarkOn(fill, group == QPalette::Disabled));
        }
        // The fill joins the grounds, because the outline must also read against the inside of the
        // indicator.
        std::vector<QColor> around(grounds.begin(), grounds.end());
        around.push_back(fill);
        const QColor window = colors.color(group, QPalette::Window);
        // An unswapped fill whose circle outline reaches 2:1 keeps its Window; the box outline is
        // not checked here.
        if (!refill && WorstContrast(CircleOutline(window), around) >= kOutlineShows)
            continue;
        const QColor readable = ReadableWindow(window, lightGround ? kBlack : kWhite, around);
        // Only a Window that actually moved is recorded.
        if (readable != window)
            changed.setColor(group, QPalette::Window, readable);
    }
    return changed;
}

QPalette ReadableIndicatorColors(const QPalette& colors, std::initializer_list<QColor> grounds)
{
    return ReadableIndicatorColors(colors, std::span<const QColor>(grounds.begin(), grounds.size()));
}

} // namespace pyrax
