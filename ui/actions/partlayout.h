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
// screen of `pixelsPerInch`: multi-replace gets the smaller of 1200 and the
// window width minus 2, scaled for the DPI; CSV replace 790 design pixels;
// neither more than the window width minus 2. Every other operation gets
// half the window width minus 4. Never below 0.
int LeftPartWidth(TOperationType op, int windowWidth, double pixelsPerInch);

// Where the two parts meet in an area `areaWidth` wide: at `ruleWidth` (the
// width LeftPartWidth gives), unless that leaves a part narrower than the
// minimum its controls need while the other part has room to spare; then
// the border moves just far enough. When the two minimums together exceed
// the area, each part gets a share in proportion to its minimum. A hidden
// right part has the minimum 0. Between 0 and `areaWidth`.
int PartsLeftWidth(int ruleWidth, int areaWidth, int leftMinimum, int rightMinimum);

} // namespace pyrax
