#pragma once
// The file filter window's rules that need no widget: whether the criteria
// filter anything at all, and the entries every criterion's property menu
// offers.

#include "kit/buttons/pmitemdata.h"
#include "runtime/fileprops/filepropertyfilter.h"

namespace pyrax {

// Whether `criteria` keep any file out: a criterion counts when it names a
// property and a comparison, and a text comparison counts only with a text.
// A yes/no property needs no comparison. A row left at "Wählen..." filters
// nothing and does not count.
bool HasActiveCriterion(const fileprops::TFilterItemList& criteria);

// The property menu of the criteria: one entry per property of the file
// filter's group with its display name, a separator, and "Zurücksetzen"
// (id 0, shown as "Wählen..." on a criterion without property). Translated
// now: rebuild it after a language change.
TPmItemDataList FilterPropertyItems();

// Registers the window's German texts.
void RegisterFileFilterTexts();

} // namespace pyrax
