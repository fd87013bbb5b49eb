/*
 * Serves the kit's fixed colour table and small helpers for painted controls: choosing a state
 * colour, deciding a widget's hover state, and measuring text and popup menus.
 */
#include "kit/base/kitcolors.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace pyrax {

const TKitColors& GetKitColors()
{
    // Built once on the first call and returned by reference afterwards, so callers may keep the
    // reference.
    static const TKitColors colors{
        .InfoText = QColor(26, 26, 26),
        .DescriptionText = QColor(108, 118, 140),
        .ValueText = QColor(49, 57, 87),
        .Link = { QColor(0, 111, 221), QColor(0, 83, 166), QColor(128, 128, 128) },
        .CommandCaption = { QColor(7, 74, 229), QColor(21, 28, 85), QColor(128, 128, 128) },
        .CommandDescription = { QColor(37, 104, 245), QColor(91, 98, 125), QColor(128, 128, 128) },
    };
    return colors;
}

QColor PickStateColor(const TStateColors& colors, THoverState state)
{
    switch (state) {
    case THoverState::hsActive:
        return colors.Active;
    case THoverState::hsInactive:
        return colors.Inactive;
    case THoverState::hsDisabled:
        break;
    }
    // hsDisabled and any value outside the enumeration fall through to Disabled.
    return colors.Disabled;
}

bool IsMouseInControl(const QWidget* control)
{
    // A null or hidden control is never reported under the mouse.
    if (!control || !control->isVisible())
        return false;
    return control->underMouse();
}

THoverState GetHoverState(const QWidget* control)
{
    // Disabled takes precedence over the mouse; control must not be null, since it is dereferenced
    // before any check.
    if (!control->isEnabled())
        return THoverState::hsDisabled;
    return IsMouseInControl(control) ? THoverState::hsActive : THoverState::hsInactive;
}

int GetTextWidthOfFont(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int GetPopupMenuHeight(const QMenu* menu)
{
    // A null menu measures 0.
    return menu ? menu->sizeHint().height() : 0;
}

} // namespace pyrax
