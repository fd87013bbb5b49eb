/*
 * Builds the colour set for image toggles and the toggle that uses it. The styler fills six
 * gradient and border pairs, for unchecked and checked, each inactive, hovered and held. Any edit
 * to one of its four sets comes out as its single Changed signal. A toggle connected to a styler
 * repaints on that signal. Checked state is changed through the toggle group helper, which is
 * given StoreChecked as the way to set a member. At each paint, paintEvent chooses the gradient
 * and border before the base panel draws, and PaintContent chooses which picture list to draw.
 */
#include "kit/buttons/imgcheckbox.h"

#include "kit/base/kitcolors.h"
#include "kit/buttons/togglegroup.h"

#include <QtGui/QPainter>

namespace pyrax {

namespace {

// Fills one state's pair: a gradient from start to end colour, its height percentage fixed at 90
// and switched on, plus the border's line colour.
void SetState(TGradient& gradient, TBorder& border, QColor start, QColor end, QColor line)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetHeightPerc(90);
    gradient.SetEnabled(true);
    border.SetColor(line);
}

} // namespace

// ---------------------------------------------------------------------------
// TVYXCheckBoxStyler

TVYXCheckBoxStyler::TVYXCheckBoxStyler(QObject* parent) : QObject(parent)
{
    // Checked and unchecked share the border colour of each state (inactive 211,220,228, hovered
    // 162,208,225, held 141,205,229). Only the gradients tell the two checked states apart.
    TGradients& u = FUncheckedGradients;
    TBorders& ub = FUncheckedBorders;
    SetState(u.Inactive(), ub.Inactive(), QColor(255, 255, 255), QColor(248, 250, 252), QColor(211, 220, 228));
    SetState(u.Active(), ub.Active(), QColor(221, 238, 244), QColor(237, 242, 244), QColor(162, 208, 225));
    SetState(u.Down(), ub.Down(), QColor(208, 234, 244), QColor(232, 241, 244), QColor(141, 205, 229));
    TGradients& c = FCheckedGradients;
    TBorders& cb = FCheckedBorders;
    SetState(c.Inactive(), cb.Inactive(), QColor(196, 231, 244), QColor(227, 239, 244), QColor(211, 220, 228));
    SetState(c.Active(), cb.Active(), QColor(189, 228, 243), QColor(222, 236, 242), QColor(162, 208, 225));
    SetState(c.Down(), cb.Down(), QColor(184, 226, 242), QColor(219, 234, 239), QColor(141, 205, 229));
    // One lambda serves all four sets, so any gradient or border edit reaches the toggles as
    // Changed. It is attached after the defaults are filled, so filling them does not go through
    // it.
    const auto changed = [this] { emit Changed(); };
    FCheckedGradients.OnChange = changed;
    FUncheckedGradients.OnChange = changed;
    FCheckedBorders.OnChange = changed;
    FUncheckedBorders.OnChange = changed;
}

void TVYXCheckBoxStyler::Assign(const TVYXCheckBoxStyler& source)
{
    FCheckedGradients.Assign(source.FCheckedGradients);
    FUncheckedGradients.Assign(source.FUncheckedGradients);
    FCheckedBorders.Assign(source.FCheckedBorders);
    FUncheckedBorders.Assign(source.FUncheckedBorders);
    // Sent after all four copies, so every Assign gives at least one Changed, whatever the sets'
    // own Assign does with OnChange.
    emit Changed();
}

// ---------------------------------------------------------------------------
// TImgCheckBox

TImgCheckBox::TImgCheckBox(QWidget* parent) : TCmdImage(parent)
{
    // QAbstractButton calls nextCheckState on a click, and honours setChecked, only for checkable
    // buttons.
    setCheckable(true);
}

QList<TImgCheckBox*> TImgCheckBox::Siblings() const
{
    return ToggleGroupMembers(this);
}

void TImgCheckBox::StoreChecked(bool value)
{
    // Equal values return early, so neither CheckedChanged nor a repaint happens for a state that
    // did not change.
    if (isChecked() == value)
        return;
    setChecked(value);
    update();
    emit CheckedChanged(value);
}

void TImgCheckBox::SetChecked(bool value)
{
    // FGrouped is handed to the helper, so grouped and ungrouped toggles share one call. Each
    // member whose state changes is set through StoreChecked.
    ToggleGroupOf(this, &TImgCheckBox::StoreChecked).SetChecked(this, FGrouped, value);
}

void TImgCheckBox::SetGrouped(bool value)
{
    FGrouped = value;
    // Only switching grouping on touches the states. Switching it off leaves whatever is checked
    // as it is.
    if (value)
        ToggleGroupOf(this, &TImgCheckBox::StoreChecked).CheckFirstWhenNone();
    update();
}

void TImgCheckBox::SetStyler(TVYXCheckBoxStyler* value)
{
    if (FStyler == value)
        return;
    // Removes every connection from the old styler to this toggle, both Changed and destroyed, so
    // its later edits no longer repaint this toggle.
    if (FStyler)
        disconnect(FStyler, nullptr, this, nullptr);
    FStyler = value;
    if (value) {
        connect(value, &TVYXCheckBoxStyler::Changed, this, [this] { update(); });
        // On destruction the QPointer becomes null and paintEvent skips the styler. The panel
        // keeps the gradient and border it was last given.
        connect(value, &QObject::destroyed, this, [this] { update(); });
    }
    update();
}

void TImgCheckBox::SetSymbolsUnchecked(TImageList* value)
{
    if (FSymbolsUnchecked == value)
        return;
    if (FSymbolsUnchecked)
        disconnect(FSymbolsUnchecked, nullptr, this, nullptr);
    FSymbolsUnchecked = value;
    if (value) {
        connect(value, &TImageList::Changed, this, [this] { update(); });
        // Once the list is destroyed, FSymbolsUnchecked reads null and PaintContent draws the
        // checked pictures in both states.
        connect(value, &QObject::destroyed, this, [this] { update(); });
    }
    update();
}

void TImgCheckBox::UpdateLook()
{
    update();
}

void TImgCheckBox::nextCheckState()
{
    // Replaces QAbstractButton's plain toggle, so that mouse clicks and Space follow the group
    // rules.
    ToggleGroupOf(this, &TImgCheckBox::StoreChecked).Click(this, FGrouped);
    update();
}

void TImgCheckBox::paintEvent(QPaintEvent* event)
{
    // Must run before the base paintEvent, which paints with the gradient and border set here.
    // Without a styler, the values set last stay in effect.
    if (FStyler) {
        const TGradients& gradients = isChecked() ? FStyler->CheckedGradients() : FStyler->UncheckedGradients();
        const TBorders& borders = isChecked() ? FStyler->CheckedBorders() : FStyler->UncheckedBorders();
        const TGradient* gradient = &gradients.Inactive();
        const TBorder* border = &borders.Inactive();
        if (isEnabled()) {
            if (ControlState().Down) {
                gradient = &gradients.Down();
                border = &borders.Down();
            } else if (IsMouseInControl(this)) {
                gradient = &gradients.Active();
                border = &borders.Active();
            }
        }
        SetPaintGradient(*gradient);
        SetPaintBorder(*border);
    }
    TCmdImage::paintEvent(event);
}

void TImgCheckBox::PaintContent(QPainter& painter)
{
    // One picture: the checked one (with its hover and disabled variants)
    // while checked or when there are no unchecked pictures, else the
    // unchecked one.
    if (isChecked() || !FSymbolsUnchecked) {
        TCmdImage::PaintContent(painter);
        return;
    }
    // The same ImageIndex() is used in both lists, so the unchecked picture must sit at the
    // checked one's index.
    DrawCentred(painter, FSymbolsUnchecked, ImageIndex(), true);
    DrawFocusMark(painter);
}

} // namespace pyrax
