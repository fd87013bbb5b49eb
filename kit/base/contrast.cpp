/*
 * Computes relative luminance and contrast ratios as WCAG 2 defines them, and searches for a
 * readable text colour. ReadableTextColor keeps the wanted colour when it already reaches
 * kMinTextContrast on every background. Otherwise it takes black or white, whichever reads better,
 * as the end, mixes the text towards it in 255 steps, and returns the first mix that lies beyond
 * every background on that side and reaches the required contrast.
 */
#include "kit/base/contrast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pyrax {

namespace {

double LinearChannel(int value)
{
    const double c = value / 255.0;
    // sRGB decoding, which is linear below the knee: 10 gives 10/255 ≈ 0.039, which becomes ≈
    // 0.003.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QColor MixTowards(const QColor& from, const QColor& to, int step, int steps)
{
    const double t = static_cast<double>(step) / steps;
    // Each channel is interpolated linearly and rounded: from 0 to 255 at step 128 of 255 gives
    // 128. Alpha is dropped, so the mix is opaque.
    const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

} // namespace

double RelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * LinearChannel(rgb.red()) + 0.7152 * LinearChannel(rgb.green()) + 0.0722 * LinearChannel(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The ratio runs from 1 for equal luminance up to (1 + 0.05) / (0 + 0.05) = 21 for black on
    // white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double WorstContrast(const QColor& text, std::span<const QColor> backgrounds)
{
    // It starts at the highest possible ratio, so an empty span gives 21.
    double worst = 21.0;
    for (const QColor& background : backgrounds)
        worst = std::min(worst, ContrastRatio(text, background));
    return worst;
}

QColor ReadableTextColor(const QColor& wanted, std::span<const QColor> backgrounds)
{
    const QColor text = wanted.toRgb();
    if (backgrounds.empty() || WorstContrast(text, backgrounds) >= kMinTextContrast)
        return wanted;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // A tie between black and white goes to black.
    const bool towardsBlack = WorstContrast(black, backgrounds) >= WorstContrast(white, backgrounds);
    const QColor end = towardsBlack ? black : white;
    // A text on the far side of its backgrounds from `end` was made for
    // backgrounds like `end` itself: it keeps the contrast it has there.
    const double textLuminance = RelativeLuminance(text);
    // Both start at the opposite extreme, so the first background sets them.
    double lightest = 0.0;
    double darkest = 1.0;
    for (const QColor& background : backgrounds) {
        lightest = std::max(lightest, RelativeLuminance(background));
        darkest = std::min(darkest, RelativeLuminance(background));
    }
    // Going towards black, a text lighter than the lightest background was made for dark
    // backgrounds, and going towards white the reverse holds.
    const bool otherSide = towardsBlack ? textLuminance > lightest : textLuminance < darkest;
    // Such a text must keep the contrast it has against the end: dark text (26,26,26) on a dark
    // background turns light with about the contrast it had against white, so it stays strong.
    const double required = otherSide ? std::max(kMinTextContrast, ContrastRatio(text, end)) : kMinTextContrast;
    // Steps of 1/255 of the way: the first colour that reads is the nearest.
    constexpr int kSteps = 255;
    for (int step = 1; step < kSteps; ++step) {
        const QColor mixed = MixTowards(text, end, step, kSteps);
        // The mix must lie past all backgrounds on the end's side (darker than the darkest or
        // lighter than the lightest), so the search never stops at a colour that sits between
        // them.
        const bool onEndsSide = towardsBlack ? RelativeLuminance(mixed) < darkest : RelativeLuminance(mixed) > lightest;
        if (onEndsSide && WorstContrast(mixed, backgrounds) >= required)
            return mixed;
    }
    // No step reached the required contrast, so the pure end is returned; step 255 would be the
    // same colour.
    return end;
}

QColor ReadableTextColor(const QColor& wanted, std::initializer_list<QColor> backgrounds)
{
    return ReadableTextColor(wanted, std::span<const QColor>(backgrounds.begin(), backgrounds.size()));
}

} // namespace pyrax
