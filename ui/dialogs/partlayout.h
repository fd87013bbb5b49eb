#pragma once
// How the action settings window lays out the two parts of the selected
// action: which rows and buttons each part shows, and how wide the left part
// is. Pure rules, so the window only applies them.

#include "engine/operations/operationtypes.h"

namespace pyrax {

// What the parts of an action of one operation show.
struct TPartLayout {
    // No settings area at all: the reserved operation that moves line breaks
    // has no frame, wording or options.
    bool Empty = false;
    // The left part's row with the verb button and the option caption.
    bool LeftTypeRow = true;
    // The verb buttons (option menus) of the two parts.
    bool LeftVerb = true;
    bool RightVerb = true;

    bool operator==(const TPartLayout&) const = default;
};

// The layout of an action of `op`: multi-replace, CSV replace, the file
// actions and the group actions show no left type row (they have a single
// option); the save-to-variable actions offer no right verb, and those of a
// fixed source (variable, constant, file information, file content, date)
// no left verb either.
TPartLayout PartLayoutOf(TOperationType op);

// The width of the left part in a window `windowWidth` pixels wide on a
// screen of `pixelsPerInch`: multi-replace gets 1200 design pixels and CSV
// replace 790, neither more than the window width minus 2; every other
// operation half the window width minus 4. Never below 0.
int LeftPartWidth(TOperationType op, int windowWidth, double pixelsPerInch);

} // namespace pyrax
