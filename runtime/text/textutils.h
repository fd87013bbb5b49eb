#pragma once
// How an operation edits a text, and the kinds of node of the action tree.
// Both are small and shared by the action tree, the operation vocabulary and
// the action list, so they stand apart from the tree itself.

#include "runtime/system/enumnames.h"

namespace pyrax {

// editTextOfLines: the text of each line; editText: the whole text;
// editLines: whole lines; editFile: the file (encoding, line breaks);
// editVariable: the operation saves into a variable.
#define PYRAX_EDITING_TYPE_MEMBERS(X)                                                                                  \
    X(editUnknown) X(editTextOfLines) X(editText) X(editLines) X(editFile) X(editVariable)
PYRAX_ENUM(TEditingType, PYRAX_EDITING_TYPE_MEMBERS)

// An editing action, or a group that decides on which text, on which lines,
// whether and how often its children run; tatFileAction changes the file's
// line breaks or encoding.
#define PYRAX_TEXT_ACTION_TYPE_MEMBERS(X)                                                                              \
    X(tatAction)                                                                                                       \
    X(tatAreaLimiter) X(tatLineFilter) X(tatVariableLimiter) X(tatContentFilter) X(tatFileAction) X(tatRepeater)
PYRAX_ENUM(TTextActionType, PYRAX_TEXT_ACTION_TYPE_MEMBERS)

} // namespace pyrax
