#pragma once
// The drop-down entries that the term and character-type frames share: the
// position of a text part relative to its terms, and the character types.

#include "kit/buttons/pmitemdata.h"

namespace pyrax {

// Empties `items` and fills them with the positions of a text part (IDs are
// TRelativePosition ordinals): "vor", "bis (einschließlich)", "ab
// (einschließlich)", "hinter", "zwischen", "von/bis (einschließlich)", the
// including ones with a short button text. With `beforeAfterOnly` only "vor"
// and "hinter". Captions in the current language.
void FillRelativePositionItems(TPmItemDataList& items, bool beforeAfterOnly);

// Empties `items` and fills them with the eleven character types (IDs are
// TCharType ordinals), digit group first, in the current language.
void FillPartCharTypeItems(TPmItemDataList& items);

// Registers the texts of both lists with the translation manager; safe to
// call again.
void RegisterTermItemTexts();

} // namespace pyrax
