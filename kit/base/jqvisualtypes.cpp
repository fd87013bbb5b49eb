/*
 * Implements the style holders of the styled check box: gradient, border and picture-index sets
 * for each visual state, each paired into a checked and an unchecked set, plus the caption fonts
 * and colours. Each outer constructor binds every inner set's OnChange to raise the outer
 * OnChange, so a change deep inside surfaces at the top holder. These lambdas capture this, which
 * is why the copy operations are deleted. Each lookup maps a TVisualState to a stored member:
 * vstDown shares the Active entry, and any unlisted value lands on Inactive.
 */
#include "kit/base/jqvisualtypes.h"

#include "runtime/gui/fonts.h"

namespace pyrax {

namespace {

// Raises an event only when it tests true, so a holder with no handler attached ignores changes
// instead of calling an empty target.
void Notify(const TNotifyEvent& event)
{
    if (event)
        event();
}

} // namespace

// ---------------------------------------------------------------------------
// TjqGradients

TjqGradients::TjqGradients()
{
    for (TjqGradient* g : { &FActive, &FInactive, &FDisabled }) {
        // Enabled before OnChange is bound, so any notice SetEnabled raises is not forwarded
        // during construction.
        g->SetEnabled(true);
        g->OnChange = [this] { Notify(OnChange); };
    }
}

TjqGradient TjqGradients::Down() const
{
    // A copy of Active with start and end colours exchanged; Active itself is untouched. Example:
    // Active running from white to grey yields a Down running from grey to white.
    TjqGradient down(FActive);
    down.SetStartColor(FActive.EndColor());
    down.SetEndColor(FActive.StartColor());
    return down;
}

const TjqGradient& TjqGradients::GetGradient(TVisualState state) const
{
    // vstActive and vstDown both map to Active; vstInactive breaks out to the final return, which
    // also catches any value outside the enumeration.
    switch (state) {
    case TVisualState::vstActive:
    case TVisualState::vstDown:
        return FActive;
    case TVisualState::vstInactive:
        break;
    case TVisualState::vstDisabled:
        return FDisabled;
    }
    return FInactive;
}

void TjqGradients::Assign(const TjqGradients& source)
{
    FActive.Assign(source.FActive);
    FInactive.Assign(source.FInactive);
    FDisabled.Assign(source.FDisabled);
    // Inner Assign calls may already raise OnChange through the bound lambdas, so one Assign can
    // notify more than once.
    Notify(OnChange);
}

// ---------------------------------------------------------------------------
// TjqBorders

TjqBorders::TjqBorders()
{
    for (TjqBorder* b : { &FActive, &FInactive, &FDisabled })
        b->OnChange = [this] { Notify(OnChange); };
}

const TjqBorder& TjqBorders::GetBorder(TVisualState state) const
{
    switch (state) {
    case TVisualState::vstActive:
    case TVisualState::vstDown:
        return FActive;
    case TVisualState::vstInactive:
        break;
    case TVisualState::vstDisabled:
        return FDisabled;
    }
    return FInactive;
}

// Copies the three borders; this method raises no notice itself, so any notice comes from the
// borders' own OnChange bindings.
void TjqBorders::Assign(const TjqBorders& source)
{
    FActive.Assign(source.FActive);
    FInactive.Assign(source.FInactive);
    FDisabled.Assign(source.FDisabled);
}

// ---------------------------------------------------------------------------
// TjqCheckboxGradients, TjqCheckboxBorders

TjqCheckboxGradients::TjqCheckboxGradients()
{
    // Both halves forward into OnChange, so editing Checked().Active() reaches whoever watches
    // this holder.
    FChecked.OnChange = [this] { Notify(OnChange); };
    FUnchecked.OnChange = [this] { Notify(OnChange); };
}

void TjqCheckboxGradients::SetChecked(const TjqGradients& value)
{
    // TjqGradients::Assign raises its own OnChange, which the binding above forwards, so no
    // explicit notice is needed here.
    FChecked.Assign(value);
}

const TjqGradient& TjqCheckboxGradients::GetGradient(TVisualState state, bool checked) const
{
    // Picks the set by the checked flag, then the member by visual state; e.g. checked with
    // vstDown gives Checked().Active().
    return (checked ? FChecked : FUnchecked).GetGradient(state);
}

void TjqCheckboxGradients::Assign(const TjqCheckboxGradients& source)
{
    // Each inner Assign notifies through its binding, so OnChange fires at least twice, once per
    // set.
    FChecked.Assign(source.FChecked);
    FUnchecked.Assign(source.FUnchecked);
}

TjqCheckboxBorders::TjqCheckboxBorders()
{
    FChecked.OnChange = [this] { Notify(OnChange); };
    FUnchecked.OnChange = [this] { Notify(OnChange); };
}

void TjqCheckboxBorders::SetChecked(const TjqBorders& value)
{
    // TjqBorders::Assign raises nothing itself, so the notice is sent explicitly after the copy.
    FChecked.Assign(value);
    Notify(OnChange);
}

const TjqBorder& TjqCheckboxBorders::GetBorder(TVisualState state, bool checked) const
{
    return (checked ? FChecked : FUnchecked).GetBorder(state);
}

void TjqCheckboxBorders::Assign(const TjqCheckboxBorders& source)
{
    FChecked.Assign(source.FChecked);
    FUnchecked.Assign(source.FUnchecked);
    // One explicit notice after both sets are copied.
    Notify(OnChange);
}

// ---------------------------------------------------------------------------
// TjqCheckboxFonts

TjqCheckboxFonts::TjqCheckboxFonts()
{
    // Both fonts pass through AssignSystemFont at construction; the colours keep their black
    // defaults.
    AssignSystemFont(FChecked);
    AssignSystemFont(FUnchecked);
}

void TjqCheckboxFonts::Changed()
{
    Notify(OnChange);
}

void TjqCheckboxFonts::SetChecked(const QFont& value)
{
    FChecked = value;
    Changed();
}

void TjqCheckboxFonts::SetCheckedColor(const QColor& value)
{
    FCheckedColor = value;
    Changed();
}

void TjqCheckboxFonts::SetUncheckedColor(const QColor& value)
{
    FUncheckedColor = value;
    Changed();
}

QFont TjqCheckboxFonts::GetFont(bool checked) const
{
    // Works on a copy, so AssignSystemFont alters only the returned font and never the stored one.
    QFont font = checked ? FChecked : FUnchecked;
    AssignSystemFont(font);
    return font;
}

void TjqCheckboxFonts::Assign(const TjqCheckboxFonts& source)
{
    FChecked = source.FChecked;
    FUnchecked = source.FUnchecked;
    FCheckedColor = source.FCheckedColor;
    FUncheckedColor = source.FUncheckedColor;
    // All four values are copied before a single notice, so a handler sees a complete state.
    Changed();
}

// ---------------------------------------------------------------------------
// TIndices, TCheckBoxIndices

void TIndices::Changed()
{
    Notify(OnChange);
}

void TIndices::SetInactive(int value)
{
    // Equal values return early without a notice, so repeated writes of the same index stay
    // silent.
    if (FInactive == value)
        return;
    FInactive = value;
    Changed();
}

void TIndices::SetDisabled(int value)
{
    if (FDisabled == value)
        return;
    FDisabled = value;
    Changed();
}

void TIndices::SetActive(int value)
{
    if (FActive == value)
        return;
    FActive = value;
    Changed();
}

int TIndices::GetIndex(TVisualState state) const
{
    switch (state) {
    case TVisualState::vstActive:
    case TVisualState::vstDown:
        return FActive;
    case TVisualState::vstInactive:
        break;
    case TVisualState::vstDisabled:
        return FDisabled;
    }
    return FInactive;
}

void TIndices::Assign(const TIndices& source)
{
    // Goes through the setters, so only indexes that differ raise a notice: from zero up to three
    // per call.
    SetInactive(source.FInactive);
    SetDisabled(source.FDisabled);
    SetActive(source.FActive);
}

TCheckBoxIndices::TCheckBoxIndices()
{
    FChecked.OnChange = [this] { Notify(OnChange); };
    FUnchecked.OnChange = [this] { Notify(OnChange); };
}

int TCheckBoxIndices::GetIndex(TVisualState state, bool checked) const
{
    return (checked ? FChecked : FUnchecked).GetIndex(state);
}

void TCheckBoxIndices::Assign(const TCheckBoxIndices& source)
{
    // Each inner Assign notifies through its binding, and only for indexes that changed.
    FChecked.Assign(source.FChecked);
    FUnchecked.Assign(source.FUnchecked);
}

} // namespace pyrax
