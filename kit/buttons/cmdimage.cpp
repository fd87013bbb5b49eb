/*
 * Implements the image command and the image button. The image command restyles border and
 * gradient on each StateChanged. It paints one picture of a non-owned image list, centred, picking
 * the hot, disabled or normal index from the hover state. The image button keeps three gradients.
 * In each paintEvent it hands the one for the current state to SetPaintGradient before the base
 * paints, so the choice queues no extra paint.
 */
#include "kit/buttons/cmdimage.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/kitcolors.h"

#include <QtGui/QPainter>

namespace pyrax {

namespace {

constexpr int kDesignEdge = 32;

} // namespace

// ---------------------------------------------------------------------------
// TCmdImage

TCmdImage::TCmdImage(QWidget* parent) : TClickPanel(parent)
{
    // Clears any explicit minimum width; minimumSizeHint still reports one.
    setMinimumWidth(0);
    resize(ScaleForDpi(kDesignEdge), ScaleForDpi(kDesignEdge));
    Border().SetEnabled(true);
    Gradient().SetEnabled(true);
    connect(this, &TMouseEventPanel::StateChanged, this, [this] { UpdateLook(); });
    connect(this, &TMouseEventPanel::Activate, this, [this] { update(); });
    connect(this, &TMouseEventPanel::Deactivate, this, [this] { update(); });
    // Uses the non-virtual helper, so every subclass starts from the image command's look.
    ApplyImageLook();
}

void TCmdImage::ApplyImageLook()
{
    const TControlState& state = ControlState();
    // White is set first; only the held state replaces it.
    Gradient().SetStartColor(QColor(255, 255, 255));
    Gradient().SetHeightPerc(50);
    Gradient().SetEnabled(true);
    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(2);
    if (state.Down) {
        Border().SetColor(QColor(160, 172, 185));
        Gradient().SetStartColor(QColor(236, 239, 239));
        Gradient().SetEndColor(QColor(242, 243, 243));
    } else if (state.Active) {
        Border().SetColor(QColor(140, 152, 165));
        Gradient().SetEndColor(QColor(231, 240, 245));
    } else {
        Border().SetColor(QColor(160, 172, 185));
        Gradient().SetEndColor(QColor(242, 245, 246));
    }
    // Focus recolours the border, except while held.
    if (state.Focused && !state.Down)
        Border().SetColor(QColor(165, 190, 210));
    update();
}

void TCmdImage::UpdateLook()
{
    ApplyImageLook();
}

void TCmdImage::SetSymbols(TImageList* value)
{
    if (FSymbols == value)
        return;
    // Drops every connection from the old list to this control before switching lists.
    if (FSymbols)
        disconnect(FSymbols, nullptr, this, nullptr);
    FSymbols = value;
    if (value) {
        connect(value, &TImageList::Changed, this, [this] { update(); });
        // The QPointer turns null when the list is destroyed, and the repaint then draws no
        // picture.
        connect(value, &QObject::destroyed, this, [this] { update(); });
    }
    // The size hints depend on the list's picture size.
    updateGeometry();
    update();
}

void TCmdImage::SetImageIndex(int value)
{
    FImageIndex = value;
    update();
}

void TCmdImage::SetDisabledImageIndex(int value)
{
    FDisabledImageIndex = value;
    update();
}

void TCmdImage::SetHotImageIndex(int value)
{
    FHotImageIndex = value;
    update();
}

void TCmdImage::SetHint(const QString& value)
{
    setToolTip(value);
    SetOwnAccessibleName(this, value);
}

int TCmdImage::ShownImageIndex() const
{
    switch (GetHoverState(this)) {
    case THoverState::hsActive:
        // Under the mouse: the hot picture if it is set, else the normal one. The disabled case
        // works the same way.
        return FHotImageIndex >= 0 ? FHotImageIndex : FImageIndex;
    case THoverState::hsDisabled:
        return FDisabledImageIndex >= 0 ? FDisabledImageIndex : FImageIndex;
    case THoverState::hsInactive:
        break;
    }
    return FImageIndex;
}

QSize TCmdImage::sizeHint() const
{
    int edge = ScaleForDpi(kDesignEdge);
    if (FSymbols)
        edge = std::max(edge, std::max(FSymbols->Width(), FSymbols->Height()) + ScaleForDpi(10));
    return QSize(edge, edge);
}

QSize TCmdImage::minimumSizeHint() const
{
    if (!FSymbols)
        return QSize(ScaleForDpi(10), ScaleForDpi(10));
    // The picture size plus 2 pixels on each side.
    return FSymbols->Size() + QSize(4, 4);
}

void TCmdImage::DrawCentred(QPainter& painter, const TImageList* list, int index, bool greyWhenDisabled) const
{
    // Draws nothing for a missing list or an index it does not hold, such as -1.
    if (!list || !list->IsValidIndex(index))
        return;
    // A 32-wide control with a 16-wide picture gives x = 8.
    const QPoint topLeft((width() - list->Width()) / 2, (height() - list->Height()) / 2);
    list->Draw(painter, topLeft, index, isEnabled() || !greyWhenDisabled);
}

void TCmdImage::PaintContent(QPainter& painter)
{
    const int index = ShownImageIndex();
    // A disabled control without a picture of its own greys the normal one.
    DrawCentred(painter, FSymbols, index, index == FImageIndex);
    DrawFocusMark(painter);
}

// ---------------------------------------------------------------------------
// TVYXImageButton

TVYXImageButton::TVYXImageButton(QWidget* parent) : TVYXCmdImage(parent)
{
    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(2);
    Border().SetColor(QColor(180, 210, 220));
    Gradient().SetStartColor(QColor(255, 255, 255));
    Gradient().SetEndColor(QColor(242, 245, 246));
    Gradient().SetHeightPerc(33);
    Gradient().SetEnabled(true);
    // All three state gradients start as copies of the gradient just set, so the states look alike
    // until changed.
    FGradientActive.Assign(Gradient());
    FGradientInactive.Assign(Gradient());
    FGradientDown.Assign(Gradient());
    const auto repaint = [this] { update(); };
    // Edits made in place through the accessors repaint through OnChange.
    FGradientActive.OnChange = repaint;
    FGradientInactive.OnChange = repaint;
    FGradientDown.OnChange = repaint;
}

void TVYXImageButton::SetGradientActive(const TGradient& value)
{
    FGradientActive.Assign(value);
    update();
}

void TVYXImageButton::SetGradientInactive(const TGradient& value)
{
    FGradientInactive.Assign(value);
    update();
}

void TVYXImageButton::SetGradientDown(const TGradient& value)
{
    FGradientDown.Assign(value);
    update();
}

void TVYXImageButton::UpdateLook()
{
    // Only repaints: paintEvent chooses the state's gradient, and the border set in the
    // constructor stays fixed.
    update();
}

void TVYXImageButton::paintEvent(QPaintEvent* event)
{
    // Disabled always uses the inactive gradient. When enabled, held wins, then the mouse over the
    // control, then inactive.
    const TGradient* state = &FGradientInactive;
    if (isEnabled()) {
        if (ControlState().Down)
            state = &FGradientDown;
        else if (IsMouseInControl(this))
            state = &FGradientActive;
    }
    // Set silently before the base paints, so the choice does not schedule another paint.
    SetPaintGradient(*state);
    TVYXCmdImage::paintEvent(event);
}

} // namespace pyrax
