#pragma once
// The operations of the text-part workers (replace, insert, move, swap,
// delete, extract, case change, line-break positions) and of sequences.
// The engine's operations pick a member from an action's settings, and the
// settings data stores several of them by name (some older profiles by
// ordinal), so the member order is fixed: never insert, remove or reorder.

#include "runtime/system/enumnames.h"

namespace pyrax {

// What a replace addresses.
// clang-format off
#define PYRAX_REPLACE_OPERATION_MEMBERS(X)                                                  \
    X(reoReplaceOccurrences) X(reoReplaceType) X(reoReplacePartText) X(reoReplacePartType) \
    X(reoReplacePartPos) X(reoReplacePartRegex) X(reoReplaceWholeText)                     \
    X(reoReplaceLinebreaks)
// clang-format on
PYRAX_ENUM(TReplaceOperation, PYRAX_REPLACE_OPERATION_MEMBERS)

// Where an insert puts the new text.
// clang-format off
#define PYRAX_INSERT_OPERATION_MEMBERS(X)                                                   \
    X(inoInsertBeforeText) X(inoInsertAfterText) X(inoInsertBeforeAllTextOcs)              \
    X(inoInsertAfterAllTextOcs) X(inoInsertBeforeType) X(inoInsertAfterType)               \
    X(inoInsertBeforeAllTypeOcs) X(inoInsertAfterAllTypeOcs) X(inoInsertBeforePos)         \
    X(inoInsertAfterPos) X(inoInsertBeforeChar) X(inoInsertAfterChar)                      \
    X(inoInsertSurroundChar)
// clang-format on
PYRAX_ENUM(TInsertOperation, PYRAX_INSERT_OPERATION_MEMBERS)

// What the new text of a replace or insert is.
// clang-format off
#define PYRAX_INSERT_PATTERN_OPERATION_MEMBERS(X)                                           \
    X(inpInsertText) X(inpInsertOccurrence) X(inpInsertCharType) X(inpInsertPartText)      \
    X(inpInsertPartType) X(inpInsertPartPos) X(inpInsertSequence) X(inpInsertPartRegex)    \
    X(inpInsertLineBreak) X(inpInsertLinesAsColumn)
// clang-format on
PYRAX_ENUM(TInsertPatternOperation, PYRAX_INSERT_PATTERN_OPERATION_MEMBERS)

// The part that a move takes.
// clang-format off
#define PYRAX_MOVE_OPERATION_MEMBERS(X)                                                     \
    X(mooMoveText) X(mooMoveCharType) X(mooMovePartText) X(mooMovePartType)                \
    X(mooMovePartPos) X(mooMovePartRegex)
// clang-format on
PYRAX_ENUM(TMoveOperation, PYRAX_MOVE_OPERATION_MEMBERS)

// Where a move puts the part: before or behind a term or a character class,
// at a position, or a number of characters to the left or right.
// clang-format off
#define PYRAX_MOVE_TO_OPERATION_MEMBERS(X)                                                  \
    X(mtoMoveToBeforeText) X(mtoMoveToAfterText) X(mtoMoveToBeforeType)                    \
    X(mtoMoveToAfterType) X(mtoMoveToPos) X(mtoMoveToLeft) X(mtoMoveToRight)
// clang-format on
PYRAX_ENUM(TMoveToOperation, PYRAX_MOVE_TO_OPERATION_MEMBERS)

// The first part of a swap.
// clang-format off
#define PYRAX_SWAP_OPERATION_MEMBERS(X)                                                     \
    X(swoSwapText) X(swoSwapCharType) X(swoSwapPartText) X(swoSwapPartType)                \
    X(swoSwapPartPos) X(swoSwapPartRegex)
// clang-format on
PYRAX_ENUM(TSwapOperation, PYRAX_SWAP_OPERATION_MEMBERS)

// The second part of a swap.
// clang-format off
#define PYRAX_SWAP_WITH_OPERATION_MEMBERS(X)                                                \
    X(swwSwapWithText) X(swwSwapWithCharType) X(swwSwapWithPartText)                       \
    X(swwSwapWithPartType) X(swwSwapWithPartPos) X(swwSwapWithPartRegex)
// clang-format on
PYRAX_ENUM(TSwapWithOperation, PYRAX_SWAP_WITH_OPERATION_MEMBERS)

// What a remove takes out.
// clang-format off
#define PYRAX_DELETE_OPERATION_MEMBERS(X)                                                   \
    X(deoDeleteOccurrences) X(deoDeleteType) X(deoDeletePartText) X(deoDeletePartType)     \
    X(deoDeletePartPos) X(deoDeletePartRegex) X(deoDeleteSpaces) X(deoDeleteLineBreaks)    \
    X(deoDeleteTrailingLineBreak) X(deoDeleteWholeText)
// clang-format on
PYRAX_ENUM(TDeleteOperation, PYRAX_DELETE_OPERATION_MEMBERS)

// What an extract keeps.
// clang-format off
#define PYRAX_EXTRACT_OPERATION_MEMBERS(X)                                                  \
    X(extExtractType) X(extExtractPartText) X(extExtractPartType) X(extExtractPartPos)     \
    X(extExtractPartRegex) X(extExtractWholeText)
// clang-format on
PYRAX_ENUM(TExtractOperation, PYRAX_EXTRACT_OPERATION_MEMBERS)

// The case a case change gives.
#define PYRAX_CASE_TYPE_MEMBERS(X) X(catUpperCase) X(catLowerCase)
PYRAX_ENUM(TCaseType, PYRAX_CASE_TYPE_MEMBERS)

// Which characters an upper-case change affects.
// clang-format off
#define PYRAX_NOTATION_OPERATION_MEMBERS(X)                                                 \
    X(nooUpAfterSpaces) X(nooUpAfterNonLit) X(nooUpAll) X(nooUpFirstLetter)                \
    X(nooUpFirstChar)
// clang-format on
PYRAX_ENUM(TNotationOperation, PYRAX_NOTATION_OPERATION_MEMBERS)

// The area of a text whose case is changed.
// clang-format off
#define PYRAX_NOTATION_AREA_MEMBERS(X)                                                      \
    X(noaEntireText) X(noaText) X(noaRegexOccurrences) X(noaCharType) X(noaPartText)       \
    X(noaPartType) X(noaPartPos) X(noaPartRegex)
// clang-format on
PYRAX_ENUM(TNotationArea, PYRAX_NOTATION_AREA_MEMBERS)

// Where new line breaks go when a text is broken into lines anew.
// clang-format off
#define PYRAX_LINE_BREAK_OPERATION_MEMBERS(X)                                               \
    X(lboBeforeOccurrence) X(lboAfterOccurrence) X(lboAfterXChars)
// clang-format on
PYRAX_ENUM(TLineBreakOperation, PYRAX_LINE_BREAK_OPERATION_MEMBERS)

// Sequence values as decimal numbers or as letters ("A" .. "Z", "AA" ..).
#define PYRAX_SEQUENCE_FORMAT_MEMBERS(X) X(seqNumber) X(seqLetters)
PYRAX_ENUM(TSequenceFormat, PYRAX_SEQUENCE_FORMAT_MEMBERS)

// What starts a sequence again: a new folder, a new file type, a new name.
#define PYRAX_SEQUENCE_RESTART_MEMBERS(X) X(srFolder) X(srFileType) X(srName)
PYRAX_ENUM(TSequenceRestart, PYRAX_SEQUENCE_RESTART_MEMBERS)
using TSequenceRestartFlags = TEnumSet<TSequenceRestart>;

} // namespace pyrax
