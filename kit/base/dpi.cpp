/*
 * Answers the screen's pixels per inch from a process-wide pinned value when one is set, else the
 * primary screen's logical DPI, else 96, and scales design lengths drawn for 115 pixels per inch
 * to that value.
 */
#include "kit/base/dpi.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cmath>

namespace pyrax {

namespace {

constexpr double kDesignPixelsPerInch = 115.0;
constexpr double kFallbackPixelsPerInch = 96.0;

// A function-local static, so the pinned value starts empty and is built on first use.
std::optional<double>& PinnedPixelsPerInch()
{
    static std::optional<double> value;
    return value;
}

} // namespace

double ScreenPixelsPerInch()
{
    if (const auto& pinned = PinnedPixelsPerInch())
        return *pinned;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInch();
    return kFallbackPixelsPerInch;
}

void SetPixelsPerInchOverride(std::optional<double> pixelsPerInch)
{
    PinnedPixelsPerInch() = pixelsPerInch;
}

std::optional<double> PixelsPerInchOverride()
{
    return PinnedPixelsPerInch();
}

// Example: 144 pixels per inch and length 8 give 144 ÷ 115 × 8 = 10.02, so 10.
int ScaleForDpiAt(double pixelsPerInch, int length)
{
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    return static_cast<int>(std::nearbyint(pixelsPerInch / kDesignPixelsPerInch * length));
}

int ScaleForDpi(int length)
{
    return ScaleForDpiAt(ScreenPixelsPerInch(), length);
}

} // namespace pyrax
