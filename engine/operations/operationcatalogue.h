#pragma once
// The operation catalogue: THE place that says what an operation is. One row
// per TOperationType member, in member order, names the operation in it and
// holds everything the rest of the program reads about it: the action type and
// editing type, the part types of its left and right part and those a new
// action starts with, the wording keys of its two parts, its display name, its
// symbol, its place in the add menu and, for a file operation, its step. A
// member without its row, a row out of order or a row that lacks a piece
// fails the build with a message that names the fault, and the row's index
// and member (runtime/system/rowcheck.h).
//
// A new operation needs, besides its member in operationtypes.h and its row
// here: its part types (operationtypes.h, a row each in partcatalogue.cpp and
// ui/frames/frametable.cpp, the latter with the option-menu place of a part
// with a choice), wording keys and their texts when no existing key fits
// (operationtexts.*), the code that processes it (the processor and the text
// operations; a file operation's step in fileoperations.*) and, for a new
// kind of settings, its frame.

#include "engine/operations/fileoperations.h"
#include "engine/operations/operationtexts.h"
#include "engine/operations/operationtypes.h"

#include <QtCore/QString>

#include <span>
#include <vector>

namespace pyrax {

// The submenus of the add menu. The window gives each its caption and its
// place among the others.
enum class TAddMenuGroup {
    amgNone, // offered nowhere (otUnknown, the reserved otTextAdjustLbPos)
    amgText,
    amgLineText,
    amgLines,
    amgVariables,
    amgGroups,
    amgFileEncoding,
};

// What comes before an operation's entry within its submenu.
enum class TAddMenuBreak {
    ambNone,
    ambSeparator, // a separator line
    ambMore,      // the "Weitere" submenu opens; this entry and those after it go in it
};

// Where the add menu offers an operation: in which submenu, at which position
// (1, 2, ... within the submenu) and after which break.
struct TAddMenuPlace {
    TAddMenuGroup Group = TAddMenuGroup::amgNone;
    int Position = 0;
    TAddMenuBreak Break = TAddMenuBreak::ambNone;
    constexpr bool operator==(const TAddMenuPlace&) const = default;
};

// The kind of symbol the action editor shows for an operation; the window maps
// a kind to its picture.
enum class TOperationSymbol {
    osNone,
    osText,         // operations on the whole text
    osLineText,     // operations on the text of each line
    osLines,        // operations on whole lines
    osVariables,    // saving into variables
    osFileEncoding, // file encoding and line breaks
    osGroups,       // group actions
};

// Everything about one operation.
struct TOperationInfo {
    TOperationType Op = TOperationType::otUnknown;
    TTextActionType ActionType = TTextActionType::tatAction;
    // editUnknown for the group operations.
    TEditingType EditingType = TEditingType::editUnknown;
    // The part types its left and right part take; Right is empty when the
    // operation has no right part.
    TPartTypeRange Left = {};
    TPartTypeRange Right = {};
    // The part types a new action starts with (optUnKnown: that part stays empty).
    TOperationPartType DefaultLeft = TOperationPartType::optUnKnown;
    TOperationPartType DefaultRight = TOperationPartType::optUnKnown;
    // The wording keys of the question and verb above the left and right part.
    TOperationTextType LeftWording = TOperationTextType::ottUnknown;
    TOperationTextType RightWording = TOperationTextType::ottUnknown;
    // The German display name and its translation context ("" for none).
    const char16_t* Name = u"";
    const char16_t* NameContext = u"";
    TOperationSymbol Symbol = TOperationSymbol::osNone;
    TAddMenuPlace Menu = {};
    // What a file operation (ActionType tatFileAction) does to the text and
    // the target; null for every other operation.
    TFileStep FileStep = nullptr;
};

// Every row, one per member in member order.
std::span<const TOperationInfo> OperationCatalogue();

// The row of `op`; the otUnknown row for a value that is no member.
const TOperationInfo& GetOperationInfo(TOperationType op);

// The operations the add menu offers in `group`, in their menu order; empty
// for amgNone.
std::vector<TOperationType> GetAddMenuOperations(TAddMenuGroup group);

} // namespace pyrax
