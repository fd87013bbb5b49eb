/*
 * Copies the system UI font's family and point size onto an owner widget's font, controlled by two
 * flags; setting either flag to true reapplies the font at once.
 */
#include "kit/base/fontoptions.h"

#include "runtime/gui/fonts.h"

#include <QtWidgets/QWidget>

namespace pyrax {

TFontOptions::TFontOptions(QWidget* owner) : FOwner(owner)
{
}

void TFontOptions::SetUseSystemFontSize(bool value)
{
    FUseSystemFontSize = value;
    // Setting false only stores the flag; the owner's current font is kept.
    if (value)
        AdjustFontsToSystemFont();
}

void TFontOptions::SetUseSystemFontName(bool value)
{
    FUseSystemFontName = value;
    if (value)
        AdjustFontsToSystemFont();
}

void TFontOptions::AdjustFontsToSystemFont()
{
    if (!FOwner)
        return;
    QFont font = FOwner->font();
    AdjustFontToSystemFont(font, FUseSystemFontName, FUseSystemFontSize);
    // setFont is called only when the adjustment actually changed the font.
    if (font != FOwner->font())
        FOwner->setFont(font);
}

} // namespace pyrax
