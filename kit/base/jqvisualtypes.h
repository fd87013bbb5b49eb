#pragma once
// The style types of the styled check box (kit/buttons/jqcheckbox.h): a gradient and
// a border for each visual state, by checked state, a font for each checked
// state, and picture indexes by visual and checked state.
//
// The single gradient and border are the kit's TGradient and TBorder (the
// check box reads none of their extra settings).

#include "kit/base/graphictypes.h"
#include "runtime/system/enumnames.h"

#include <QtGui/QColor>
#include <QtGui/QFont>

namespace pyrax {

#define PYRAX_VISUAL_STATE_MEMBERS(X) X(vstActive) X(vstInactive) X(vstDown) X(vstDisabled)
// Mouse over the control, elsewhere, a button held on it, disabled.
PYRAX_ENUM(TVisualState, PYRAX_VISUAL_STATE_MEMBERS)

using TjqBorder = TBorder;
using TjqGradient = TGradient;

// Gradients for the visual states; each created enabled. A change of a
// member calls OnChange.
class TjqGradients {
public:
    TjqGradients();
    TjqGradients(const TjqGradients&) = delete;
    TjqGradients& operator=(const TjqGradients&) = delete;

    TjqGradient& Active() { return FActive; }
    TjqGradient& Inactive() { return FInactive; }
    TjqGradient& Disabled() { return FDisabled; }
    const TjqGradient& Active() const { return FActive; }
    const TjqGradient& Inactive() const { return FInactive; }
    const TjqGradient& Disabled() const { return FDisabled; }
    // Active with start and end colour exchanged, computed at each reading.
    TjqGradient Down() const;
    // Active for vstActive and vstDown, Inactive, Disabled.
    const TjqGradient& GetGradient(TVisualState state) const;
    // Copies Active, Inactive and Disabled.
    void Assign(const TjqGradients& source);

    TNotifyEvent OnChange;

private:
    TjqGradient FActive;
    TjqGradient FInactive;
    TjqGradient FDisabled;
};

// Borders for the visual states, with the TBorder defaults.
class TjqBorders {
public:
    TjqBorders();
    TjqBorders(const TjqBorders&) = delete;
    TjqBorders& operator=(const TjqBorders&) = delete;

    TjqBorder& Active() { return FActive; }
    TjqBorder& Inactive() { return FInactive; }
    TjqBorder& Disabled() { return FDisabled; }
    const TjqBorder& Active() const { return FActive; }
    const TjqBorder& Inactive() const { return FInactive; }
    const TjqBorder& Disabled() const { return FDisabled; }
    // Active for vstActive and vstDown, Inactive, Disabled.
    const TjqBorder& GetBorder(TVisualState state) const;
    void Assign(const TjqBorders& source);

    TNotifyEvent OnChange;

private:
    TjqBorder FActive;
    TjqBorder FInactive;
    TjqBorder FDisabled;
};

// One gradient set for checked boxes and one for unchecked ones.
class TjqCheckboxGradients {
public:
    TjqCheckboxGradients();
    TjqCheckboxGradients(const TjqCheckboxGradients&) = delete;
    TjqCheckboxGradients& operator=(const TjqCheckboxGradients&) = delete;

    TjqGradients& Checked() { return FChecked; }
    TjqGradients& Unchecked() { return FUnchecked; }
    const TjqGradients& Checked() const { return FChecked; }
    const TjqGradients& Unchecked() const { return FUnchecked; }
    // Copy the set in and call OnChange.
    void SetChecked(const TjqGradients& value);
    const TjqGradient& GetGradient(TVisualState state, bool checked) const;
    void Assign(const TjqCheckboxGradients& source);

    TNotifyEvent OnChange;

private:
    TjqGradients FChecked;
    TjqGradients FUnchecked;
};

// One border set for checked boxes and one for unchecked ones.
class TjqCheckboxBorders {
public:
    TjqCheckboxBorders();
    TjqCheckboxBorders(const TjqCheckboxBorders&) = delete;
    TjqCheckboxBorders& operator=(const TjqCheckboxBorders&) = delete;

    TjqBorders& Checked() { return FChecked; }
    TjqBorders& Unchecked() { return FUnchecked; }
    const TjqBorders& Checked() const { return FChecked; }
    const TjqBorders& Unchecked() const { return FUnchecked; }
    void SetChecked(const TjqBorders& value);
    const TjqBorder& GetBorder(TVisualState state, bool checked) const;
    void Assign(const TjqCheckboxBorders& source);

    TNotifyEvent OnChange;

private:
    TjqBorders FChecked;
    TjqBorders FUnchecked;
};

// The caption's font and colour for checked and for unchecked boxes; both
// fonts start as the system's user-interface font, both colours black.
class TjqCheckboxFonts {
public:
    TjqCheckboxFonts();

    QFont Checked() const { return FChecked; }
    QFont Unchecked() const { return FUnchecked; }
    void SetChecked(const QFont& value);
    void SetCheckedColor(const QColor& value);
    void SetUncheckedColor(const QColor& value);
    // The font for the checked state, with the system font's name and size.
    QFont GetFont(bool checked) const;
    QColor GetColor(bool checked) const { return checked ? FCheckedColor : FUncheckedColor; }
    void Assign(const TjqCheckboxFonts& source);

    TNotifyEvent OnChange;

private:
    void Changed();

    QFont FChecked;
    QFont FUnchecked;
    QColor FCheckedColor{ 0, 0, 0 };
    QColor FUncheckedColor{ 0, 0, 0 };
};

// Picture indexes for the visual states; -1 for none.
class TIndices {
public:
    int Inactive() const { return FInactive; }
    int Disabled() const { return FDisabled; }
    int Active() const { return FActive; }
    void SetInactive(int value);
    void SetDisabled(int value);
    void SetActive(int value);
    // Active for vstActive and vstDown, Inactive, Disabled.
    int GetIndex(TVisualState state) const;
    void Assign(const TIndices& source);

    TNotifyEvent OnChange;

private:
    void Changed();

    int FInactive = -1;
    int FDisabled = -1;
    int FActive = -1;
};

// Picture indexes for checked and for unchecked boxes.
class TCheckBoxIndices {
public:
    TCheckBoxIndices();
    TCheckBoxIndices(const TCheckBoxIndices&) = delete;
    TCheckBoxIndices& operator=(const TCheckBoxIndices&) = delete;

    TIndices& Checked() { return FChecked; }
    TIndices& Unchecked() { return FUnchecked; }
    const TIndices& Checked() const { return FChecked; }
    const TIndices& Unchecked() const { return FUnchecked; }
    int GetIndex(TVisualState state, bool checked) const;
    void Assign(const TCheckBoxIndices& source);

    TNotifyEvent OnChange;

private:
    TIndices FChecked;
    TIndices FUnchecked;
};

} // namespace pyrax
