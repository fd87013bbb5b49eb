#pragma once
// Accessible names of controls: how a control is named for screen readers
// (kit/panels/kitaccessible.h has the interfaces of the kit's own controls).
// A name given with SetTranslatedAccessibleName comes first, then the name
// its label gives it (NameByLabel), then a name the control was given
// (setAccessibleName), else the caption, else the hint: names follow the
// language with the captions. A drop-down's chosen text is its value.

#include <QtCore/QString>

class QAccessibleWidget;
class QLabel;
class QWidget;

namespace pyrax {

// The name of a kit control for its accessible interface `face`: a name
// given with SetTranslatedAccessibleName, else the one its label gives it,
// else Qt's (its accessible name, a buddy label), else its Caption property,
// else its hint.
QString KitControlName(const QAccessibleWidget& face);
// Its description: Qt's, else the hint when that is not the name already.
QString KitControlDescription(const QAccessibleWidget& face);

// Tells assistive tools that the name `control` shows changed (a label's
// caption, a status text), when any tool listens.
void NotifyNameChanged(QWidget* control);
// Tells assistive tools that the entry a drop-down shows as its choice went
// from `before` to `shown` (its value and its text), when any tool listens.
void NotifyChoiceChanged(QWidget* control, const QString& before, const QString& shown);

// The dynamic property that holds the German text of an accessible name that
// follows the language (SetTranslatedAccessibleName).
inline constexpr char kAccessibleNameTextProperty[] = "pyraxAccessibleNameText";

// Names `control` (and the control its focus goes to, a composite's inner
// edit) for assistive tools with the German text `german` in the current
// language; the translation walk (kit/base/controltranslation.h) registers the
// text and renews the name after every language change. Such a name comes
// before any other.
void SetTranslatedAccessibleName(QWidget* control, const QString& german);

// A kit control names itself (caption, hint, chosen entry) through this: a
// name given with SetTranslatedAccessibleName stays.
void SetOwnAccessibleName(QWidget* control, const QString& name);

// The dynamic property with the name a label gives its buddy (NameByLabel).
inline constexpr char kLabelNameProperty[] = "pyraxLabelName";

// The dynamic property that marks a kit control whose accessible interface
// reads its label's name from kLabelNameProperty (set by the painted buttons,
// the painted labels and the memos as they are created); NameByLabel leaves
// the accessible name of such a control alone.
inline constexpr char kReadsLabelNameProperty[] = "pyraxReadsLabelName";

// Names the buddy of `label` (and the control its focus goes to) with the
// label's text, as Qt does for a label beside its buddy, also where the
// buddy sits inside a composite control; a name given with
// SetTranslatedAccessibleName stays. The translation walk calls it for every
// label it translates, so the name follows the language.
void NameByLabel(const QLabel* label);

// The dynamic property that marks a plain panel as a group (MarkAsGroup).
inline constexpr char kAccessibleGroupProperty[] = "pyraxAccessibleGroup";

// Presents the plain panel `panel` to assistive tools as a group named by
// its accessible name: a screen reader tells that name when the focus enters
// the panel, so that controls of one name in two such panels (the two parts
// of an action, the two sides of the preview) are told apart. Pages of page
// controls are groups named by their tab without this.
void MarkAsGroup(QWidget* panel);

} // namespace pyrax
