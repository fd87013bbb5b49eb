#pragma once
// The gradient panel: a background colour or a vertical gradient inside a
// border. Child controls that look transparent show the part of it behind
// them. TVYXPanel is the panel the windows place.

#include "kit/base/graphictypes.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <vector>

namespace pyrax {

class TGradientPainting;

// A control that gives an image of its background.
class IHaveBgBitmap {
public:
    virtual ~IHaveBgBitmap() = default;
    // The image, in the control's coordinates and device pixel ratio.
    virtual const QPixmap& GetBgBitmap() const = 0;
};

// What lies behind a control: the nearest ancestor that paints its own
// background (plain containers that paint nothing are looked through), with
// the control's offset in it.
struct TBackdrop {
    const IHaveBgBitmap* Bitmap = nullptr;     // set when that ancestor gives an image
    const TGradientPainting* Ground = nullptr; // set when it is a gradient panel
    QPoint Offset;                             // the control's top-left in the ancestor
    QColor Color;                              // the ancestor's background colour
    // What it paints inside its border: the two ends of its gradient, else
    // Color twice (the grounds of a text in front of it).
    QColor TopColor;
    QColor BottomColor;
};
TBackdrop FindBackdrop(const QWidget* control);

// Paints `control`'s whole rectangle with what lies behind it: the part of the
// gradient panel behind it, the part of the backdrop's image, or its colour
// where there is no image of that size.
void PaintBackdrop(QPainter& painter, const QWidget* control, const TBackdrop& backdrop);

// The gradient panel's look and its painting, for any widget class: the
// plain panel (TGradientPanel) and the painted buttons (TMouseEventPanel, a
// QAbstractButton) share it through TGradientPanelOf.
class TGradientPainting : public IHaveBgBitmap {
public:
    TGradientPainting(const TGradientPainting&) = delete;
    TGradientPainting& operator=(const TGradientPainting&) = delete;

    QColor BgColor() const { return FBgColor; }
    // Stores the colour, switches UseParentColor off, and makes the colour the
    // gradient's end colour, so a gradient always ends in the background
    // colour.
    virtual void SetBgColor(const QColor& color);

    bool UseParentColor() const { return FUseParentColor; }
    // True takes the colour behind the panel at once, and at a paint where it
    // differs: the first such taking keeps following the parent, the next
    // one switches UseParentColor off.
    void SetUseParentColor(bool value);

    bool UseDefaultColor() const { return FUseDefaultColor; }
    // True assigns the background (235, 241, 250) through SetBgColor, which
    // leaves the flag cleared.
    void SetUseDefaultColor(bool value);

    // The owned gradient and border; changing them in place repaints.
    TGradient& Gradient() { return FGradient; }
    const TGradient& Gradient() const { return FGradient; }
    TBorder& Border() { return FBorder; }
    const TBorder& Border() const { return FBorder; }
    // Copy `value` into the owned object and repaint.
    virtual void SetGradient(const TGradient& value);
    virtual void SetBorder(const TBorder& value);

    // The panel's background as an image, made when asked for and kept while
    // nothing that shows in it changes.
    const QPixmap& GetBgBitmap() const override;
    // Paints `part` (in the panel's coordinates) of the background, border
    // and gradient onto `painter`, whose origin is the part's top-left: what
    // a child control at `part` shows to look transparent.
    void PaintGroundPart(QPainter& painter, const QRect& part) const;

    // The colours a text painted on the panel may lie on: both ends of an
    // enabled gradient, else the background colour.
    std::vector<QColor> BackgroundColors() const;
    // `wanted`, or the nearest colour that reads on BackgroundColors().
    QColor ReadableOnBackground(const QColor& wanted) const;
    // True when the panel shows a colour of its own (a colour set, or a
    // gradient), not the one it takes from its parent.
    bool HasOwnBackground() const;

protected:
    // Takes its parent's colour; border square, (170, 196, 234), one pixel
    // on every side; gradient disabled. `widget` is the panel itself.
    explicit TGradientPainting(QWidget* widget);
    ~TGradientPainting() override = default;

    // The paint event's work within `region`: background, gradient and
    // border, then PaintContent.
    void PaintPanel(const QRegion& region);
    // Paints over the finished background, in widget coordinates.
    virtual void PaintContent(QPainter& painter);
    // Notes a change of the look and repaints, except while a paint is
    // running.
    void Repaint();
    // After the background colour or the gradient changed (never during a
    // paint: then it comes once the paint is done).
    virtual void BackgroundChanged() {}

private:
    void StoreBgColor(const QColor& color);
    // Background, gradient and border in the panel's coordinates; `behind`
    // fills the cut corners of a rounded border.
    void PaintGround(QPainter& painter, const QColor& behind) const;
    void NoteBackgroundChange();

    QWidget* FWidget;
    // GetBgBitmap's image and what it was made of.
    mutable QPixmap FBitmap;
    mutable quint64 FBitmapGeneration = 0;
    mutable QColor FBitmapBgColor;
    mutable QColor FBitmapBehind;
    // Moves at every change of gradient, border or colour.
    quint64 FLookGeneration = 1;
    TGradient FGradient;
    TBorder FBorder;
    QColor FBgColor{ 0, 0, 0 };
    bool FUseParentColor = true;
    bool FColorAssigned = false;
    bool FUseDefaultColor = false;
    bool FPainting = false;
    bool FBackgroundChangedInPaint = false;
};

// A widget of class `TBase` painted as a gradient panel.
template <class TBase>
class TGradientPanelOf : public TBase, public TGradientPainting {
public:
    explicit TGradientPanelOf(QWidget* parent = nullptr) : TBase(parent), TGradientPainting(this) {}

protected:
    void paintEvent(QPaintEvent* event) override { PaintPanel(event->region()); }
};

// A panel that holds other controls. While it shows a colour of its own,
// the texts that standard controls draw straight onto it (labels, check box
// and radio button captions, group titles) take a fixed colour that reads on
// it, whatever the desktop's colour scheme: its palette's window colour is
// its background and its window text colour black, moved as far as needed
// to read (grey for disabled texts). Controls with a background of their own
// (edits, lists, buttons) keep the system's colours.
class TGradientPanel : public TGradientPanelOf<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QColor BgColor READ BgColor WRITE SetBgColor)
    Q_PROPERTY(bool UseParentColor READ UseParentColor WRITE SetUseParentColor)

public:
    // See TGradientPainting.
    explicit TGradientPanel(QWidget* parent = nullptr);

protected:
    void BackgroundChanged() override;

private:
    // Whether the panel set its text colours (its palette is its own).
    bool FTextColorsSet = false;
};

// The panel as the windows place it.
class TVYXPanel : public TGradientPanel {
    Q_OBJECT

public:
    using TGradientPanel::TGradientPanel;
};

} // namespace pyrax
