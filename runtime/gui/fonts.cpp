/*
 * Reads the platform's general and fixed fonts through QFontDatabase and derives sizes and
 * families from them. GetSystemFontSize is the single source of point size, used by
 * AdjustFontToSystemFont and GetFixedPitchFont. ChooseFixedPitchFont checks the font a request
 * actually resolves to and falls back to a named family. GetVScrollBarWidth asks the widget style,
 * or answers a constant when no QApplication exists.
 */
#include "runtime/gui/fonts.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace pyrax {

namespace {

constexpr int kDefaultFontSize = 9;
const char16_t* const kFallbackFixedFamily = u"DejaVu Sans Mono";
// Scroll bar plus border of a classic desktop, for a run without a style.
constexpr int kDefaultVScrollBarWidth = 19;

QFont SystemFont()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

} // namespace

int GetSystemFontSize()
{
    const QFont font = SystemFont();
    // A font given in pixels reports a pointSize() of -1, so the fractional size is tried next;
    // e.g. 10.5 points rounds to 11.
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    return kDefaultFontSize;
}

void AssignSystemFont(QFont& font)
{
    AdjustFontToSystemFont(font, true, true);
}

void AdjustFontToSystemFont(QFont& font, bool takeName, bool takeSize)
{
    if (takeName)
        font.setFamilies(SystemFont().families());
    if (takeSize)
        font.setPointSize(GetSystemFontSize());
}

QFont ChooseFixedPitchFont(const QFont& candidate)
{
    QFont font = candidate;
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    // QFontInfo describes the font the request matched, not the request; the style hint alone does
    // not guarantee a fixed-pitch match.
    if (QFontInfo(font).fixedPitch())
        return font;
    // Only the family changes, so the candidate's size and other attributes stay.
    font.setFamilies({ QString::fromUtf16(kFallbackFixedFamily) });
    return font;
}

QFont GetFixedPitchFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(GetSystemFontSize());
    return ChooseFixedPitchFont(font);
}

int GetVScrollBarWidth()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return kDefaultVScrollBarWidth;
    const QStyle* style = QApplication::style();
    // E.g. an extent of 16 and a frame width of 1 give 18.
    return style->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

} // namespace pyrax
