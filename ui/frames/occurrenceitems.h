#pragma once
// The drop-down entries that choose the direction in which occurrences are
// counted, shared by every frame that asks for an occurrence or a position.

#include "kit/buttons/pmitemdata.h"

namespace pyrax {

// Empties `items` and fills them with ID 0 (octIndexFromStart) "vom Anfang"
// and ID 1 (octIndexFromEnd) "vom Ende", in the current language.
void FillOccurrenceDirectionItems(TPmItemDataList& items);

// The name of a direction drop-down for assistive tools (its entry is its
// value).
inline constexpr const char16_t* kDirectionName = u"Richtung:";

// Registers the texts of the occurrence choices ("vom Anfang", "vom Ende",
// "Vorkommen Nr.:", "Alle Vorkommen", kDirectionName) with the translation
// manager; safe to call again.
void RegisterOccurrenceTexts();

} // namespace pyrax
