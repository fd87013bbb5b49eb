/*
 * Implements the look settings objects. Every property setter goes through Store, which writes and
 * notifies only on a real change, and Changed forwards to OnChange when one is set. The gradient
 * and border sets hook each member's OnChange to their own Changed, so a change inside a member
 * reaches the set's owner.
 */
#include "kit/base/graphictypes.h"

namespace pyrax {

namespace {

// Stores `value` in `field` and calls `onChange` only when it differs.
template <class T, class F>
void Store(T& field, const T& value, F&& onChange)
{
    // An unchanged value returns early, so setting the same value again fires no OnChange.
    if (field == value)
        return;
    field = value;
    onChange();
}

} // namespace

// ---- TBorder ----

TBorder::TBorder(const TBorder& other)
    : FColor(other.FColor)
    , FRounded(other.FRounded)
    , FEnabled(other.FEnabled)
    , FWidth(other.FWidth)
    , FLengthInPercent(other.FLengthInPercent)
    , FEnabledLines(other.FEnabledLines)
    , FLineStyle(other.FLineStyle)
    , FHoverEffect(other.FHoverEffect)
{
}

void TBorder::Changed()
{
    // OnChange may be empty; then a change is stored without notice.
    if (OnChange)
        OnChange();
}

void TBorder::SetColor(const QColor& value)
{
    Store(FColor, value, [this] { Changed(); });
}
void TBorder::SetRounded(bool value)
{
    Store(FRounded, value, [this] { Changed(); });
}
void TBorder::SetEnabled(bool value)
{
    Store(FEnabled, value, [this] { Changed(); });
}
void TBorder::SetWidth(int value)
{
    Store(FWidth, value, [this] { Changed(); });
}
void TBorder::SetLengthInPercent(int value)
{
    Store(FLengthInPercent, value, [this] { Changed(); });
}
void TBorder::SetEnabledLines(TEnabledLines value)
{
    Store(FEnabledLines, value, [this] { Changed(); });
}
void TBorder::SetLineStyle(TLineStyle value)
{
    Store(FLineStyle, value, [this] { Changed(); });
}

void TBorder::Assign(const TBorder& source)
{
    // Assigning a border to itself is skipped.
    if (&source == this)
        return;
    SetColor(source.FColor);
    SetRounded(source.FRounded);
    SetEnabled(source.FEnabled);
    SetWidth(source.FWidth);
    SetLengthInPercent(source.FLengthInPercent);
    SetEnabledLines(source.FEnabledLines);
    SetLineStyle(source.FLineStyle);
    // The hover effect is written directly and fires no OnChange.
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
    // Right and bottom are exclusive: rect(0, 0, 10, 5) with width 1 on all four sides gives left
    // 1, top 1, right 9, bottom 4, so QRect(1, 1, 8, 3).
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
    // The result is not clamped: a 1-pixel-wide rect with left and right lines at width 1 yields
    // width −1.
    return QRect(left, top, right - left, bottom - top);
}

bool TBorder::SameValues(const TBorder& other) const
{
    // Every stored value is compared, the hover effect included; OnChange is not.
    return FColor == other.FColor && FRounded == other.FRounded && FEnabled == other.FEnabled && FWidth == other.FWidth
           && FLengthInPercent == other.FLengthInPercent && FEnabledLines == other.FEnabledLines
           && FLineStyle == other.FLineStyle && FHoverEffect == other.FHoverEffect;
}

// ---- TGradient ----

TGradient::TGradient(const TGradient& other)
    : FStartColor(other.FStartColor)
    , FEndColor(other.FEndColor)
    , FHeightPerc(other.FHeightPerc)
    , FEnabled(other.FEnabled)
    , FBorderWidth(other.FBorderWidth)
{
}

void TGradient::Changed()
{
    if (OnChange)
        OnChange();
}

void TGradient::SetStartColor(const QColor& value)
{
    Store(FStartColor, value, [this] { Changed(); });
}
void TGradient::SetEndColor(const QColor& value)
{
    Store(FEndColor, value, [this] { Changed(); });
}
void TGradient::SetHeightPerc(int value)
{
    Store(FHeightPerc, value, [this] { Changed(); });
}
void TGradient::SetEnabled(bool value)
{
    Store(FEnabled, value, [this] { Changed(); });
}
void TGradient::SetBorderWidth(int value)
{
    Store(FBorderWidth, value, [this] { Changed(); });
}

void TGradient::Assign(const TGradient& source)
{
    // The fields are written directly, so no OnChange fires; the TGradients setters notify
    // afterwards instead.
    FEnabled = source.FEnabled;
    FStartColor = source.FStartColor;
    FEndColor = source.FEndColor;
    FHeightPerc = source.FHeightPerc;
    FBorderWidth = source.FBorderWidth;
}

bool TGradient::SameValues(const TGradient& other) const
{
    return FStartColor == other.FStartColor && FEndColor == other.FEndColor && FHeightPerc == other.FHeightPerc
           && FEnabled == other.FEnabled && FBorderWidth == other.FBorderWidth;
}

// ---- TGradients ----

TGradients::TGradients()
{
    // The members start disabled by default and are enabled here before OnChange is hooked, so
    // this fires no notification.
    for (TGradient* g : { &FActive, &FInactive, &FDown }) {
        g->SetEnabled(true);
        // A setter call on a member now reaches the set's OnChange.
        g->OnChange = [this] { Changed(); };
    }
}

void TGradients::Changed()
{
    if (OnChange)
        OnChange();
}

void TGradients::SetActive(const TGradient& value)
{
    // TGradient::Assign does not notify, so Changed runs exactly once, after the copy.
    FActive.Assign(value);
    Changed();
}
void TGradients::SetInactive(const TGradient& value)
{
    FInactive.Assign(value);
    Changed();
}
void TGradients::SetDown(const TGradient& value)
{
    FDown.Assign(value);
    Changed();
}

void TGradients::Assign(const TGradients& source)
{
    // The set's OnChange fires three times, once for each member.
    SetActive(source.FActive);
    SetInactive(source.FInactive);
    SetDown(source.FDown);
}

// ---- TBorders ----

TBorders::TBorders()
{
    // The borders keep their defaults; only their notifications are hooked.
    for (TBorder* b : { &FActive, &FInactive, &FDown })
        b->OnChange = [this] { Changed(); };
}

void TBorders::Changed()
{
    if (OnChange)
        OnChange();
}

void TBorders::SetActive(const TBorder& value)
{
    // TBorder::Assign notifies through the member for each changed property, so the set's OnChange
    // can fire several times, then once more here.
    FActive.Assign(value);
    Changed();
}
void TBorders::SetInactive(const TBorder& value)
{
    FInactive.Assign(value);
    Changed();
}
void TBorders::SetDown(const TBorder& value)
{
    FDown.Assign(value);
    Changed();
}

void TBorders::Assign(const TBorders& source)
{
    SetActive(source.FActive);
    SetInactive(source.FInactive);
    SetDown(source.FDown);
}

} // namespace pyrax
