#pragma once
// The settings objects with which every painted control describes its look: a
// border, a vertical colour gradient, their sets for the three mouse states of
// a button, and the alignments of painted texts.
//
// Setters store a value only when it differs and then call OnChange, so an
// owner can repaint; Assign copies another object's values. Copying an object
// copies its values, never its OnChange.

#include "runtime/system/enumnames.h"

#include <QtCore/QRect>
#include <QtGui/QColor>

#include <functional>

namespace pyrax {

#define PYRAX_HALIGNMENT_MEMBERS(X) X(haLeft) X(haCenter) X(haRight)
PYRAX_ENUM(THAlignment, PYRAX_HALIGNMENT_MEMBERS)
#define PYRAX_VALIGNMENT_MEMBERS(X) X(vaTop) X(vaCenter) X(vaBottom)
PYRAX_ENUM(TVAlignment, PYRAX_VALIGNMENT_MEMBERS)

using TNotifyEvent = std::function<void()>;

// The hover colour of a border. Stored and copied with its border; no control
// of the kit changes a border's colour under the mouse.
struct THoverEffect {
    bool Enabled = false;
    QColor Color{ 60, 127, 177 };
    bool operator==(const THoverEffect&) const = default;
};

// A border's pen and sides (TBorder::TLineStyle, TBorder::TEnabledLine).
#define PYRAX_LINE_STYLE_MEMBERS(X) X(lsDotted) X(lsSolid)
PYRAX_ENUM(TBorderLineStyle, PYRAX_LINE_STYLE_MEMBERS)
#define PYRAX_ENABLED_LINE_MEMBERS(X) X(elLeft) X(elTop) X(elRight) X(elBottom)
PYRAX_ENUM(TBorderEnabledLine, PYRAX_ENABLED_LINE_MEMBERS)

class TBorder {
public:
    using TLineStyle = TBorderLineStyle;
    using TEnabledLine = TBorderEnabledLine;
    using TEnabledLines = TEnumSet<TEnabledLine>;

    TBorder() = default;
    // Copies the values; the copy has no OnChange.
    TBorder(const TBorder& other);
    TBorder& operator=(const TBorder&) = delete;

    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);
    // Corners cut by two pixels; the control's corners show what lies behind it.
    bool Rounded() const { return FRounded; }
    void SetRounded(bool value);
    // The border is drawn and takes room.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Room taken on each enabled side; the line itself is one pixel wide.
    int Width() const { return FWidth; }
    void SetWidth(int value);
    // Share of each side that a rounded border draws, centred on the side.
    int LengthInPercent() const { return FLengthInPercent; }
    void SetLengthInPercent(int value);
    TEnabledLines EnabledLines() const { return FEnabledLines; }
    void SetEnabledLines(TEnabledLines value);
    TLineStyle LineStyle() const { return FLineStyle; }
    void SetLineStyle(TLineStyle value);
    // Set in place by the windows; stored only.
    THoverEffect& HoverEffect() { return FHoverEffect; }
    const THoverEffect& HoverEffect() const { return FHoverEffect; }

    // Copies every property through its setter (so OnChange fires for each
    // change) and the hover effect directly.
    void Assign(const TBorder& source);

    // The part of `rect` inside the border: each enabled side is inset by
    // Width(); `rect` itself when the border is disabled.
    QRect GetClientRect(const QRect& rect) const;

    bool SameValues(const TBorder& other) const;

    // Called after any property changed its value.
    TNotifyEvent OnChange;

private:
    void Changed();

    QColor FColor{ 220, 220, 220 };
    bool FRounded = true;
    bool FEnabled = true;
    int FWidth = 1;
    int FLengthInPercent = 100;
    TEnabledLines FEnabledLines = TEnabledLines::all();
    TLineStyle FLineStyle = TLineStyle::lsSolid;
    THoverEffect FHoverEffect;
};

// A vertical gradient from StartColor at the top to EndColor, over the top
// HeightPerc per cent; below it, and whenever it is disabled, EndColor.
class TGradient {
public:
    TGradient() = default;
    TGradient(const TGradient& other);
    TGradient& operator=(const TGradient&) = delete;

    QColor StartColor() const { return FStartColor; }
    void SetStartColor(const QColor& value);
    QColor EndColor() const { return FEndColor; }
    void SetEndColor(const QColor& value);
    int HeightPerc() const { return FHeightPerc; }
    void SetHeightPerc(int value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Copied and stored; no painting reads it.
    void SetBorderWidth(int value);

    // Copies the values without calling OnChange.
    void Assign(const TGradient& source);
    bool SameValues(const TGradient& other) const;

    TNotifyEvent OnChange;

private:
    void Changed();

    QColor FStartColor{ 255, 255, 255 };
    QColor FEndColor{ 166, 202, 240 };
    int FHeightPerc = 25;
    bool FEnabled = false;
    int FBorderWidth = 0;
};

// Three gradients for the mouse states of a button: Active (mouse over it),
// Inactive (mouse elsewhere), Down (button held on it); each created enabled.
// A change of any member calls the set's OnChange.
class TGradients {
public:
    TGradients();
    TGradients(const TGradients&) = delete;
    TGradients& operator=(const TGradients&) = delete;

    TGradient& Active() { return FActive; }
    TGradient& Inactive() { return FInactive; }
    TGradient& Down() { return FDown; }
    const TGradient& Active() const { return FActive; }
    const TGradient& Inactive() const { return FInactive; }
    const TGradient& Down() const { return FDown; }
    // Copy `value` into the member and call OnChange.
    void SetActive(const TGradient& value);
    void SetInactive(const TGradient& value);
    void SetDown(const TGradient& value);
    // Assigns the three members one by one.
    void Assign(const TGradients& source);

    TNotifyEvent OnChange;

private:
    void Changed();

    TGradient FActive;
    TGradient FInactive;
    TGradient FDown;
};

// Three borders for the mouse states of a button, with the TBorder defaults.
class TBorders {
public:
    TBorders();
    TBorders(const TBorders&) = delete;
    TBorders& operator=(const TBorders&) = delete;

    TBorder& Active() { return FActive; }
    TBorder& Inactive() { return FInactive; }
    TBorder& Down() { return FDown; }
    const TBorder& Active() const { return FActive; }
    const TBorder& Inactive() const { return FInactive; }
    const TBorder& Down() const { return FDown; }
    void SetActive(const TBorder& value);
    void SetInactive(const TBorder& value);
    void SetDown(const TBorder& value);
    void Assign(const TBorders& source);

    TNotifyEvent OnChange;

private:
    void Changed();

    TBorder FActive;
    TBorder FInactive;
    TBorder FDown;
};

} // namespace pyrax
