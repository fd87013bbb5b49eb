/*
 * Implements the styled check box, a click panel whose look is chosen at each paint from a shared
 * styler by the checked state and VisualState. Checked state changes only through StoreChecked.
 * SetChecked, SetGrouped and nextCheckState apply the radio rules directly over Siblings. Caption,
 * styler, index and Autosize changes go through ContentChanged, which renews the size hint,
 * resizes the box itself when allowed, and repaints. resizeEvent then reports width changes made
 * while Autosize is on as SizeChanged.
 */
#include "kit/buttons/jqcheckbox.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/drawing.h"
#include "kit/base/kitcolors.h"
#include "kit/base/placement.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>

#include <algorithm>

namespace pyrax {

namespace {

// Design sizes go through ScaleForDpi at each use, so they follow the screen's DPI. kMargin is
// used unscaled.
constexpr int kDesignWidth = 50;
constexpr int kDesignHeight = 28;
constexpr int kDesignMinWidth = 10;
// Distances of the painting, in pixels.
constexpr int kMargin = 7;
// Replaces the styler's font colour for the caption whenever the box is disabled.
const QColor kDisabledTextColor(128, 128, 128);

} // namespace

TjqCheckBox::TjqCheckBox(QWidget* parent) : TClickPanel(parent)
{
    setCheckable(true);
    setMinimumWidth(ScaleForDpi(kDesignMinWidth));
    // Fixed in both directions, matching Autosize starting on. SetAutosize changes only the
    // horizontal policy.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(ScaleForDpi(kDesignWidth), ScaleForDpi(kDesignHeight));
    // Index edits made in place through Indices() resize the box and repaint it.
    FIndices.OnChange = [this] { ContentChanged(); };
    // The look depends on VisualState, so each mouse state change needs a repaint.
    connect(this, &TMouseEventPanel::StateChanged, this, [this] { update(); });
}

void TjqCheckBox::SetCaption(const QString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    // The caption becomes the accessible name, and ContentChanged runs because the caption's width
    // feeds AutoWidth.
    SetOwnAccessibleName(this, value);
    ContentChanged();
}

void TjqCheckBox::SetHint(const QString& value)
{
    setToolTip(value);
    setAccessibleDescription(value);
    // The hint serves as the accessible name only while there is no caption, so a caption takes
    // precedence.
    if (FCaption.isEmpty())
        SetOwnAccessibleName(this, value);
}

QList<TjqCheckBox*> TjqCheckBox::Siblings() const
{
    QList<TjqCheckBox*> boxes;
    const QWidget* parent = parentWidget();
    // A box without a parent is its own one-member group.
    if (!parent) {
        boxes.append(const_cast<TjqCheckBox*>(this));
        return boxes;
    }
    // Keeps parent->children() order and skips children that are not check boxes. Grouped and
    // ungrouped boxes are both included.
    for (QObject* child : parent->children()) {
        if (auto* box = qobject_cast<TjqCheckBox*>(child))
            boxes.append(box);
    }
    return boxes;
}

void TjqCheckBox::StoreChecked(bool value)
{
    if (isChecked() == value)
        return;
    setChecked(value);
    ContentChanged();
    emit CheckedChanged(value);
}

void TjqCheckBox::SetChecked(bool value)
{
    // Others are cleared only when this box goes from off to on. Setting an already checked box
    // true changes nothing else.
    if (FGrouped && value && !isChecked()) {
        for (TjqCheckBox* other : Siblings()) {
            if (other != this)
                other->StoreChecked(false);
        }
    }
    StoreChecked(value);
    // After a grouped box is set false, the parent's first box is checked if none is. That first
    // box may be this one.
    if (FGrouped && !value) {
        const QList<TjqCheckBox*> group = Siblings();
        if (std::none_of(group.begin(), group.end(), [](auto* b) { return b->Checked(); }) && !group.isEmpty())
            group.first()->StoreChecked(true);
    }
}

void TjqCheckBox::SetGrouped(bool value)
{
    FGrouped = value;
    if (value) {
        const QList<TjqCheckBox*> group = Siblings();
        // Only switching grouping on checks a box, and only when the whole parent has none
        // checked.
        if (std::none_of(group.begin(), group.end(), [](auto* b) { return b->Checked(); }) && !group.isEmpty())
            group.first()->StoreChecked(true);
    }
    update();
}

void TjqCheckBox::SetStyler(TjqCheckBoxStyler* value)
{
    if (FStyler == value)
        return;
    if (FStyler)
        disconnect(FStyler, nullptr, this, nullptr);
    FStyler = value;
    if (value) {
        // ContentChanged rather than only update, because the styler's fonts and picture list
        // decide the width and size hint.
        connect(value, &TjqCheckBoxStyler::Changed, this, [this] { ContentChanged(); });
        connect(value, &QObject::destroyed, this, [this] { ContentChanged(); });
    }
    ContentChanged();
}

void TjqCheckBox::SetAutosize(bool value)
{
    FAutosize = value;
    // Preferred when off, so that a layout may stretch the box. Fixed when on, since the box then
    // sizes itself.
    setSizePolicy(value ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    ContentChanged();
}

TVisualState TjqCheckBox::VisualState() const
{
    // Order matters: disabled beats held, and held beats hover. So vstDown is only returned for an
    // enabled box.
    if (!isEnabled())
        return TVisualState::vstDisabled;
    if (ControlState().Down)
        return TVisualState::vstDown;
    if (IsMouseInControl(this))
        return TVisualState::vstActive;
    return TVisualState::vstInactive;
}

QFont TjqCheckBox::CaptionFont() const
{
    // The styler's font for the current checked state. Without a styler, the widget's own font.
    return FStyler ? FStyler->Fonts().GetFont(isChecked()) : font();
}

int TjqCheckBox::AutoWidth() const
{
    const TImageList* list = FStyler ? FStyler->Images().ImageList() : nullptr;
    const int imageWidth = list ? list->Width() : 0;
    const int textWidth = FCaption.isEmpty() ? 0 : GetTextWidthOfFont(CaptionFont(), FCaption);
    // Margins count only around the parts that exist. Example: a 16-pixel list and a caption of
    // width w give 16 + w + 21, that is w + 37.
    if (imageWidth == 0 && textWidth == 0)
        return 2 * kMargin;
    if (textWidth == 0)
        return imageWidth + 2 * kMargin;
    if (imageWidth == 0)
        return textWidth + 2 * kMargin;
    return imageWidth + textWidth + 3 * kMargin;
}

QSize TjqCheckBox::sizeHint() const
{
    const QFontMetrics metrics(CaptionFont());
    // Height is the largest of the scaled design height, the font height + 8, and the list's
    // picture height + 8.
    int height = std::max(ScaleForDpi(kDesignHeight), metrics.height() + 8);
    if (const TImageList* list = FStyler ? FStyler->Images().ImageList() : nullptr)
        height = std::max(height, list->Height() + 8);
    return QSize(FAutosize ? AutoWidth() : ScaleForDpi(kDesignWidth), height);
}

QSize TjqCheckBox::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // With Autosize on, the minimum equals the hint, so a layout cannot shrink the box below its
    // content. Otherwise it can go down to the scaled 10.
    return FAutosize ? hint : QSize(ScaleForDpi(kDesignMinWidth), hint.height());
}

void TjqCheckBox::ContentChanged()
{
    updateGeometry();
    // Anchoring to both sides or a layout owns the width, so the box only resizes itself when
    // neither applies. A layout still learns the new width through updateGeometry.
    if (FAutosize && !IsAnchoredLeftAndRight(this) && !IsLayoutManaged(this)) {
        const int wanted = AutoWidth();
        if (wanted != width())
            resize(wanted, height());
    }
    update();
}

void TjqCheckBox::resizeEvent(QResizeEvent* event)
{
    TClickPanel::resizeEvent(event);
    // Only width changes while Autosize is on are reported, after the base class has handled the
    // resize.
    if (FAutosize && event->oldSize().width() != event->size().width())
        emit SizeChanged();
}

void TjqCheckBox::nextCheckState()
{
    if (FGrouped) {
        // A checked grouped box ignores the click, so its group never ends up with none checked.
        if (!isChecked()) {
            for (TjqCheckBox* other : Siblings()) {
                if (other != this)
                    other->StoreChecked(false);
            }
            StoreChecked(true);
        }
    } else {
        StoreChecked(!isChecked());
    }
    update();
}

void TjqCheckBox::Clicked(bool)
{
    // Every click emits Click, whatever it did to the checked state. The bool is ignored.
    emit Click();
}

void TjqCheckBox::paintEvent(QPaintEvent* event)
{
    if (FStyler) {
        const TVisualState state = VisualState();
        // Copied, so setting its border width to 0 leaves the styler's shared gradient as it is.
        TGradient gradient(FStyler->Gradients().GetGradient(state, isChecked()));
        gradient.SetBorderWidth(0);
        SetPaintGradient(gradient);
        SetPaintBorder(FStyler->Borders().GetBorder(state, isChecked()));
    }
    TClickPanel::paintEvent(event);
}

void TjqCheckBox::PaintContent(QPainter& painter)
{
    int textLeft = kMargin;
    // Black without a styler: the ground is the panel's own white, not the system's.
    QColor color = FStyler ? FStyler->Fonts().GetColor(isChecked()) : QColor(0, 0, 0);
    if (FStyler) {
        const TImageList* list = FStyler->Images().ImageList();
        const int index = FIndices.GetIndex(VisualState(), isChecked());
        // With no list, or an index outside it, no picture is drawn and the caption starts at
        // kMargin. With a 16-pixel picture, the caption starts at 7 + 16 + 7 = 30.
        if (list && list->IsValidIndex(index)) {
            list->Draw(painter, QPoint(kMargin, (height() - list->Height()) / 2), index);
            textLeft = kMargin + list->Width() + kMargin;
        }
    }
    if (!isEnabled())
        color = kDisabledTextColor;
    painter.setFont(CaptionFont());
    painter.setPen(ReadableOnBackground(color));
    const QFontMetrics metrics = painter.fontMetrics();
    const int top = (height() - metrics.height()) / 2;
    // The caption is centred vertically and elided to the width left after the picture, less one
    // pixel.
    DrawTextWithEllipsis(painter, QRect(textLeft, top, width() - textLeft - 1, metrics.height()), FCaption);
    DrawFocusMark(painter);
}

} // namespace pyrax
