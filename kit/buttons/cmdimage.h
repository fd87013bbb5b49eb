#pragma once
// The small clickable controls drawn on a mouse-event panel: the image
// command (a centred picture with hover and disabled variants, TVYXCmdImage)
// and the image button (an image command with three state gradients, the
// forms' small tool buttons and the base of the spin edit's arrows and the
// list views' row buttons, TVYXImageButton).
//
// A click, Space or Enter emits Click() (kit/buttons/clickpanel.h). Presses emit
// LeftMouseBtnDown and releases LeftMouseBtnUp as on every mouse-event panel,
// so auto-repeating buttons (the spin edit's arrows) hold between them.

#include "kit/base/imagelist.h"
#include "kit/buttons/clickpanel.h"

#include <QtCore/QPointer>

namespace pyrax {

class TCmdImage : public TClickPanel {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    // 32 x 32 design pixels, no minimum width, the image command's look.
    explicit TCmdImage(QWidget* parent = nullptr);

    // The pictures; not owned, null once the list is destroyed.
    TImageList* Symbols() const { return FSymbols; }
    virtual void SetSymbols(TImageList* value);
    // The picture shown normally; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    // The picture while disabled, when not negative (else the normal one,
    // greyed).
    void SetDisabledImageIndex(int value);
    // The picture while the mouse is over the control, when not negative.
    void SetHotImageIndex(int value);
    // The tool tip; also the accessible name of a control without text.
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& value);

    // The index of Symbols() that the control shows in its state now.
    int ShownImageIndex() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Sets border and gradient from the control state, then repaints; runs
    // at every state change. The image command's look: a white-to-grey
    // gradient, a two-pixel rounded border darker under the mouse and light
    // blue with the focus.
    virtual void UpdateLook();
    void PaintContent(QPainter& painter) override;
    // Draws the picture `index` of `list` centred; greyed when disabled
    // and `greyWhenDisabled`.
    void DrawCentred(QPainter& painter, const TImageList* list, int index, bool greyWhenDisabled) const;

private:
    void ApplyImageLook();

    QPointer<TImageList> FSymbols;
    int FImageIndex = -1;
    int FDisabledImageIndex = -1;
    int FHotImageIndex = -1;
};

// The image command as the windows place it.
class TVYXCmdImage : public TCmdImage {
    Q_OBJECT

public:
    using TCmdImage::TCmdImage;
};

// An image command with a gradient per mouse state and a light blue
// two-pixel rounded border; no look of its own beyond those.
class TVYXImageButton : public TVYXCmdImage {
    Q_OBJECT

public:
    explicit TVYXImageButton(QWidget* parent = nullptr);

    TGradient& GradientActive() { return FGradientActive; }
    TGradient& GradientInactive() { return FGradientInactive; }
    TGradient& GradientDown() { return FGradientDown; }
    void SetGradientActive(const TGradient& value);
    void SetGradientInactive(const TGradient& value);
    void SetGradientDown(const TGradient& value);

protected:
    void UpdateLook() override;
    void paintEvent(QPaintEvent* event) override;

private:
    TGradient FGradientActive;
    TGradient FGradientInactive;
    TGradient FGradientDown;
};

} // namespace pyrax
