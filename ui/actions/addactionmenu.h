#pragma once
// The add menu of the action list window: the operations a user can add,
// grouped by what they work on. Every operation entry carries its ordinal as
// its number and its symbol (actionimages.h); groups and the "Weitere"
// submenus carry -1. The reserved operation that moves line breaks
// (otTextAdjustLbPos) is in no group, so it cannot be added.

#include "kit/buttons/pmitemdata.h"
#include "runtime/system/translation.h"

namespace pyrax {

// Empties `items` and fills them with the add menu: group captions are German
// (the menu translates them as it is built), operation names are in the
// current language; the lines symbol follows `language`.
void FillAddActionMenu(TPmItemDataList& items, TLanguageType language);

// Registers the group captions with the translation manager (also done by
// FillAddActionMenu; safe to call again).
void RegisterAddActionMenuTexts();

} // namespace pyrax
