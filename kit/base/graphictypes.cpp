#include "kit/base/graphictypes.h"

namespace pyrax {

namespace {

// Stores `value` in `field` and calls `changed` only when it differs.
template <class T, class F>
void store(T& field, const T& value, F&& changed)
{
    if (field == value)
        return;
    field = value;
    changed();
}

} // namespace

// ---- TBorder ----

TBorder::TBorder(const TBorder& other)
    : FColor(other.FColor), FRounded(other.FRounded), FEnabled(other.FEnabled),
      FWidth(other.FWidth), FLengthInPercent(other.FLengthInPercent),
      FEnabledLines(other.FEnabledLines), FLineStyle(other.FLineStyle),
      FHoverEffect(other.FHoverEffect)
{
}

void TBorder::changed()
{
    if (OnChange)
        OnChange();
}

void TBorder::SetColor(const QColor& value) { store(FColor, value, [this] { changed(); }); }
void TBorder::SetRounded(bool value) { store(FRounded, value, [this] { changed(); }); }
void TBorder::SetEnabled(bool value) { store(FEnabled, value, [this] { changed(); }); }
void TBorder::SetWidth(int value) { store(FWidth, value, [this] { changed(); }); }
void TBorder::SetLengthInPercent(int value) { store(FLengthInPercent, value, [this] { changed(); }); }
void TBorder::SetEnabledLines(TEnabledLines value) { store(FEnabledLines, value, [this] { changed(); }); }
void TBorder::SetLineStyle(TLineStyle value) { store(FLineStyle, value, [this] { changed(); }); }

void TBorder::Assign(const TBorder& source)
{
    if (&source == this)
        return;
    SetColor(source.FColor);
    SetRounded(source.FRounded);
    SetEnabled(source.FEnabled);
    SetWidth(source.FWidth);
    SetLengthInPercent(source.FLengthInPercent);
    SetEnabledLines(source.FEnabledLines);
    SetLineStyle(source.FLineStyle);
    FHoverEffect = source.FHoverEffect;
}

QRect TBorder::GetClientRect(const QRect& rect) const
{
    if (!FEnabled)
        return rect;
    const auto has = [this](TEnabledLine line) { return FEnabledLines.contains(line); };
    // Exclusive right and bottom coordinates, as the sides are counted in.
    int left = rect.left();
    int top = rect.top();
    int right = rect.left() + rect.width();
    int bottom = rect.top() + rect.height();
    if (has(TEnabledLine::elLeft))
        left += FWidth;
    if (has(TEnabledLine::elTop))
        top += FWidth;
    if (has(TEnabledLine::elRight))
        right -= FWidth;
    if (has(TEnabledLine::elBottom))
        bottom -= FWidth;
    return QRect(left, top, right - left, bottom - top);
}

bool TBorder::SameValues(const TBorder& other) const
{
    return FColor == other.FColor && FRounded == other.FRounded && FEnabled == other.FEnabled
           && FWidth == other.FWidth && FLengthInPercent == other.FLengthInPercent
           && FEnabledLines == other.FEnabledLines && FLineStyle == other.FLineStyle
           && FHoverEffect == other.FHoverEffect;
}

// ---- TGradient ----

TGradient::TGradient(const TGradient& other)
    : FStartColor(other.FStartColor), FEndColor(other.FEndColor),
      FHeightPerc(other.FHeightPerc), FEnabled(other.FEnabled), FBorderWidth(other.FBorderWidth)
{
}

void TGradient::changed()
{
    if (OnChange)
        OnChange();
}

void TGradient::SetStartColor(const QColor& value) { store(FStartColor, value, [this] { changed(); }); }
void TGradient::SetEndColor(const QColor& value) { store(FEndColor, value, [this] { changed(); }); }
void TGradient::SetHeightPerc(int value) { store(FHeightPerc, value, [this] { changed(); }); }
void TGradient::SetEnabled(bool value) { store(FEnabled, value, [this] { changed(); }); }
void TGradient::SetBorderWidth(int value) { store(FBorderWidth, value, [this] { changed(); }); }

void TGradient::Assign(const TGradient& source)
{
    FEnabled = source.FEnabled;
    FStartColor = source.FStartColor;
    FEndColor = source.FEndColor;
    FHeightPerc = source.FHeightPerc;
    FBorderWidth = source.FBorderWidth;
}

bool TGradient::SameValues(const TGradient& other) const
{
    return FStartColor == other.FStartColor && FEndColor == other.FEndColor
           && FHeightPerc == other.FHeightPerc && FEnabled == other.FEnabled
           && FBorderWidth == other.FBorderWidth;
}

// ---- TGradients ----

TGradients::TGradients()
{
    for (TGradient* g : { &FActive, &FInactive, &FDown }) {
        g->SetEnabled(true);
        g->OnChange = [this] { changed(); };
    }
}

void TGradients::changed()
{
    if (OnChange)
        OnChange();
}

void TGradients::SetActive(const TGradient& value) { FActive.Assign(value); changed(); }
void TGradients::SetInactive(const TGradient& value) { FInactive.Assign(value); changed(); }
void TGradients::SetDown(const TGradient& value) { FDown.Assign(value); changed(); }

void TGradients::Assign(const TGradients& source)
{
    SetActive(source.FActive);
    SetInactive(source.FInactive);
    SetDown(source.FDown);
}

// ---- TBorders ----

TBorders::TBorders()
{
    for (TBorder* b : { &FActive, &FInactive, &FDown })
        b->OnChange = [this] { changed(); };
}

void TBorders::changed()
{
    if (OnChange)
        OnChange();
}

void TBorders::SetActive(const TBorder& value) { FActive.Assign(value); changed(); }
void TBorders::SetInactive(const TBorder& value) { FInactive.Assign(value); changed(); }
void TBorders::SetDown(const TBorder& value) { FDown.Assign(value); changed(); }

void TBorders::Assign(const TBorders& source)
{
    SetActive(source.FActive);
    SetInactive(source.FInactive);
    SetDown(source.FDown);
}

} // namespace pyrax
