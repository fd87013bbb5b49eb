#pragma once
// The pictures of the action editor: the operation symbols that the add menu
// and the action tree show, and the tool pictures of the action list window
// and the action settings window. The operation symbols and the move arrows
// are our own SVG files (":/ui/..."); the other tools take theme icons.

#include "engine/operations/operationcatalogue.h"
#include "runtime/system/translation.h"

class QObject;

namespace pyrax {

class TImageList;

// Indices of the operation symbols in the list of CreateOperationImages.
enum TOperationImage : int {
    oiNone = -1,
    oiText = 2,      // operations on the whole text
    oiLinesDe = 3,   // operations on whole lines, German symbol
    oiLinesEn = 4,   // the same for every other language
    oiEncoding = 5,  // file encoding and line breaks
    oiLineText = 6,  // operations on the text of each line
    oiGroups = 7,    // group actions
    oiVariables = 8, // saving into variables
};

// The picture of a symbol kind of the operation catalogue: the lines symbol
// in its German form when `language` is German; oiNone for osNone.
int SymbolImageIndex(TOperationSymbol symbol, TLanguageType language);

// The picture of the symbol the operation catalogue gives `op`; oiNone for
// otUnknown and for a value that is no member.
int OperationImageIndex(TOperationType op, TLanguageType language);
// The same for an operation given by its ordinal (a menu entry's number).
int OperationImageIndex(int ordinal, TLanguageType language);

// A new list of the operation symbols at their indices (0 and 1 empty), 16
// pixels at 96 DPI and grown with the screen's DPI.
TImageList* CreateOperationImages(QObject* parent);

// Indices of the tool pictures in the list of CreateToolImages.
enum TToolImage : int {
    tiAdd,
    tiDelete,
    tiClear,
    tiRename,
    tiDuplicate,
    tiCopy,
    tiPaste,
    tiUp,
    tiDown,
    tiUpLeft,
    tiDownLeft,
    tiUpRight,
    tiDownRight,
    tiDefaults,
};

// A new list of the tool pictures at their indices, sized like the operation
// symbols.
TImageList* CreateToolImages(QObject* parent);

// Indices of the defaults menu's pictures in the list of CreateDefaultsImages.
enum TDefaultsImage : int { diButton = 0, diLoad = 2, diSave = 3, diReset = 4 };

// A new list of the defaults menu's pictures (1 empty).
TImageList* CreateDefaultsImages(QObject* parent);

} // namespace pyrax
