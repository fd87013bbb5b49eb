#pragma once
// The image toggle (TVYXImgCheckBox): shows one picture while checked and
// another while unchecked, coloured by a shared colour set
// (TVYXCheckBoxStyler); the grouped image toggles of one parent act as a
// radio group, of which exactly one stays checked (kit/buttons/togglegroup.h).

#include "kit/buttons/cmdimage.h"

namespace pyrax {

// Gradients and borders of the image toggles, by checked state and mouse
// state; every gradient over 90 per cent.
class TVYXCheckBoxStyler : public QObject {
    Q_OBJECT

public:
    // The default colours (light grey-blue unchecked, light blue checked).
    explicit TVYXCheckBoxStyler(QObject* parent = nullptr);

    TGradients& CheckedGradients() { return FCheckedGradients; }
    TGradients& UncheckedGradients() { return FUncheckedGradients; }
    TBorders& CheckedBorders() { return FCheckedBorders; }
    TBorders& UncheckedBorders() { return FUncheckedBorders; }
    const TGradients& CheckedGradients() const { return FCheckedGradients; }
    const TGradients& UncheckedGradients() const { return FUncheckedGradients; }
    const TBorders& CheckedBorders() const { return FCheckedBorders; }
    const TBorders& UncheckedBorders() const { return FUncheckedBorders; }
    // Copies all four sets.
    void Assign(const TVYXCheckBoxStyler& source);

signals:
    // A colour changed; the toggles that use the styler repaint.
    void Changed();

private:
    TGradients FCheckedGradients;
    TGradients FUncheckedGradients;
    TBorders FCheckedBorders;
    TBorders FUncheckedBorders;
};

class TImgCheckBox : public TCmdImage {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TImgCheckBox(QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    // A grouped toggle set true unchecks the other image toggles of its
    // parent first; one set false leaves the parent's first image toggle
    // checked when then none is. Repaints on a change; emits no Click.
    void SetChecked(bool value);
    // True checks the parent's first image toggle when none is checked.
    void SetGrouped(bool value);
    // The colours; without a styler the panel keeps its own look.
    TVYXCheckBoxStyler* Styler() const { return FStyler; }
    void SetStyler(TVYXCheckBoxStyler* value);
    // The pictures while unchecked; without them the toggle shows
    // ImageIndex() of Symbols() in both states.
    void SetSymbolsUnchecked(TImageList* value);

    // The image toggles among the parent's children, in their order.
    QList<TImgCheckBox*> Siblings() const;

signals:
    // Checked changed, by a click, by SetChecked or by the group.
    void CheckedChanged(bool checked);

protected:
    // Repaints only: the look comes from the styler at each paint.
    void UpdateLook() override;
    // A click: grouped, an unchecked toggle becomes the checked one of its
    // group and a checked one stays; else Checked flips.
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    void PaintContent(QPainter& painter) override;

private:
    void StoreChecked(bool value);

    bool FGrouped = false;
    QPointer<TVYXCheckBoxStyler> FStyler;
    QPointer<TImageList> FSymbolsUnchecked;
};

// The image toggle as the windows place it.
class TVYXImgCheckBox : public TImgCheckBox {
    Q_OBJECT

public:
    using TImgCheckBox::TImgCheckBox;
};

} // namespace pyrax
