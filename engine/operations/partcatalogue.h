#pragma once
// The part-type catalogue: THE place that says what a part type is. One row
// per TOperationPartType member, in member order, names the part type in it
// and holds what the engine and the windows read about it: the class of its
// settings data (a maker of it), the caption of its option (the text beside the verb button:
// "einen Text", "Zeile Nr. X", ...), the special data its right part
// carries and whether its positions count lines. A member without its row, a
// row out of order or a row that lacks a piece fails the build with a message
// that names the fault, and the row's index and member
// (runtime/system/rowcheck.h).
//
// What only the windows know, the settings frame that edits the part type
// and the place of its option in the option menu of its part, is its row in
// ui/frames/frametable.cpp, keyed by the same member. A new part type needs,
// besides its member in operationtypes.h and its row here: its row there and
// the code that processes it. A new kind of settings also needs its data
// class (sertypes.*) and its frame class (ui/frames/: the frame, its
// TFrameClass member and its round-trip row in frameroundtrip_test.cpp).

#include "engine/operations/operationtypes.h"

#include <memory>
#include <span>

namespace pyrax {

class TSerData;

// Makes a new settings data object of one class, with its class defaults.
using TSerDataMaker = std::unique_ptr<TSerData> (*)();

// Everything about one part type.
struct TPartTypeInfo {
    TOperationPartType Part = TOperationPartType::optUnKnown;
    // Makes the part type's settings data; null for the part types that have
    // none (optUnKnown, the reserved optTextAdjustLbPosBeforeAfter).
    TSerDataMaker CreateData = nullptr;
    // The German caption of the option and its translation context ("" for
    // none); empty for optUnKnown and the reserved part type.
    const char16_t* Caption = u"";
    const char16_t* CaptionContext = u"";
    // What the part tells the text operations about a right part.
    TSpecialDataInfo Special = {};
    // Its positions are line numbers: a line by its number (a TSimplePosData
    // part) or a range of line numbers (a TRelCharPosData part). Its frame
    // then speaks of lines ("Zeile Nr.", "von Zeile X bis Zeile Y").
    bool CountsLines = false;
};

// Every row, one per member in member order.
std::span<const TPartTypeInfo> PartTypeCatalogue();

// The row of `part`; the optUnKnown row for a value that is no member.
const TPartTypeInfo& GetPartTypeInfo(TOperationPartType part);

} // namespace pyrax
