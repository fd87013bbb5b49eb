#pragma once
// The operations of the line workers (move, swap, indent, delete, extract,
// insert and replace whole lines) and the stored indent settings. The engine's
// line operations pick a member from an action's settings, and the settings
// data stores some of them by name, so the member order is fixed: never
// insert, remove or reorder.

#include "runtime/storage/properties.h"
#include "runtime/system/enumnames.h"
#include "runtime/text/stringutils.h"
#include "runtime/text/types.h"

#include <cstdint>

namespace pyrax {

// The lines a move takes: one line, a range by numbers, a range by text (work area).
// clang-format off
#define PYRAX_LINE_MOVE_OPERATION_MEMBERS(X)                                                \
    X(lmoMoveLine) X(lmoMoveLineRangeNumbers) X(lmoMoveLineRangeArea)
// clang-format on
PYRAX_ENUM(TLineMoveOperation, PYRAX_LINE_MOVE_OPERATION_MEMBERS)

// Where moved lines go.
// clang-format off
#define PYRAX_LINE_MOVE_TO_OPERATION_MEMBERS(X)                                             \
    X(lmtoMoveToLineNumber) X(lmtoMoveToUp) X(lmtoMoveToDown)                              \
    X(lmtoMoveToBeforeLineByFilter) X(lmtoMoveToAfterLineByFilter)
// clang-format on
PYRAX_ENUM(TLineMoveToOperation, PYRAX_LINE_MOVE_TO_OPERATION_MEMBERS)

// The first block of a line swap.
// clang-format off
#define PYRAX_LINE_SWAP_OPERATION_MEMBERS(X)                                                \
    X(lswSwapLineNumber) X(lswSwapLineRangeNumbers) X(lswSwapLineRangeText)
// clang-format on
PYRAX_ENUM(TLineSwapOperation, PYRAX_LINE_SWAP_OPERATION_MEMBERS)

// The second block of a line swap.
// clang-format off
#define PYRAX_LINE_SWAP_WITH_OPERATION_MEMBERS(X)                                           \
    X(lswwSwapWithLineNumber) X(lswwSwapWithLineRangeNumbers) X(lswwSwapWithLineRangeText)
// clang-format on
PYRAX_ENUM(TLineSwapWithOperation, PYRAX_LINE_SWAP_WITH_OPERATION_MEMBERS)

// The lines whose indent changes.
// clang-format off
#define PYRAX_LINE_INDENT_AREA_MEMBERS(X)                                                   \
    X(liaIndentAllLines) X(liaIndentLineNumber) X(liaIndentLineRangeNumbers)               \
    X(liaIndentLineRangeText) X(liaIndentFilteredLines)
// clang-format on
PYRAX_ENUM(TLineIndentArea, PYRAX_LINE_INDENT_AREA_MEMBERS)

// Where a line's new indent comes from: the settings, line X, a line above or
// below, or the nearest line holding a text.
// clang-format off
#define PYRAX_LINE_INDENT_OPERATION_MEMBERS(X)                                              \
    X(lioIndentBySpecification) X(lioIndentLikeLineX) X(lioIndentLikeLineRel)              \
    X(lioIndentLikeLineWithTxt)
// clang-format on
PYRAX_ENUM(TLineIndentOperation, PYRAX_LINE_INDENT_OPERATION_MEMBERS)

// The lines a delete removes.
// clang-format off
#define PYRAX_LINE_DELETE_OPERATION_MEMBERS(X)                                              \
    X(ldoDeleteLineNumber) X(ldoDeleteLineRangeNumbers) X(ldoDeleteLineRangeText)          \
    X(ldoDeleteLinesByFilter) X(ldoDeleteBlanksLineNumber) X(ldoDeleteBlanksAllLines)      \
    X(ldoDeleteBlanksMoreThanXLines) X(ldoDeleteBlanksSurroundingLines)                    \
    X(ldoDeleteDuplicateLines) X(ldoDeleteConsecutiveLinesWithSameText)                    \
    X(ldoDeleteAllLines)
// clang-format on
PYRAX_ENUM(TLineDeleteOperation, PYRAX_LINE_DELETE_OPERATION_MEMBERS)

// The lines an extract keeps.
// clang-format off
#define PYRAX_LINE_EXTRACT_OPERATION_MEMBERS(X)                                             \
    X(leoExtractLineNumber) X(leoExtractLineRangeNumbers) X(leoExtractLineRangeText)       \
    X(leoExtractLinesByFilter) X(leoExtractAllLines)
// clang-format on
PYRAX_ENUM(TLineExtractOperation, PYRAX_LINE_EXTRACT_OPERATION_MEMBERS)

// Where new lines are inserted.
// clang-format off
#define PYRAX_LINE_INSERT_OPERATION_MEMBERS(X)                                              \
    X(linInsertOnLineNumber) X(linInsertBeforeFilteredLines) X(linInsertAfterFilteredLines)
// clang-format on
PYRAX_ENUM(TLineInsertOperation, PYRAX_LINE_INSERT_OPERATION_MEMBERS)

// Which lines are inserted.
// clang-format off
#define PYRAX_LINE_INSERT_PATTERN_MEMBERS(X)                                                \
    X(lipInsertLineNumber) X(lipInsertLineRangeNumbers) X(lipInsertLineRangeText)          \
    X(lipInsertNewLines) X(lipInsertLinesFromVariable)
// clang-format on
PYRAX_ENUM(TLineInsertPattern, PYRAX_LINE_INSERT_PATTERN_MEMBERS)

// The lines a replace takes out.
// clang-format off
#define PYRAX_LINE_REPLACE_OPERATION_MEMBERS(X)                                             \
    X(lroReplaceLineNumber) X(lroReplaceLineRangeNumbers) X(lroReplaceLineRangeText)       \
    X(lroReplaceLinesByFilter) X(lroReplaceAllLines)
// clang-format on
PYRAX_ENUM(TLineReplaceOperation, PYRAX_LINE_REPLACE_OPERATION_MEMBERS)

// The lines a replace puts in.
// clang-format off
#define PYRAX_LINE_REPLACE_WITH_OPERATION_MEMBERS(X)                                        \
    X(lrwReplaceWithLineNumber) X(lrwReplaceWithLineRangeNumbers)                          \
    X(lrwReplaceWithLineRangeText) X(lrwReplaceWithNewLines)                               \
    X(lrwReplaceWithLinesFromVariable)
// clang-format on
PYRAX_ENUM(TLineReplaceWithOperation, PYRAX_LINE_REPLACE_WITH_OPERATION_MEMBERS)

// How an indent is changed: set to exactly FValue whitespace characters, or
// FValue of them added or taken away. Stored inside the indent settings of an
// action ("PartInfo").
class TIndentPartInfo : public TStoredObject {
public:
    TAmountType FAmount = TAmountType::amtPlus;
    std::int32_t FValue = 1;
    TWhiteSpace FWhitespace = TWhiteSpace::wstTab;

    // Copies amount, value and whitespace.
    void Assign(const TIndentPartInfo& source) { AssignStoredProperties(*this, source); }

    // Stored: Amount, Whitespace, Value.
    static const TPropertyTable& PropertyTable()
    {
        using C = TIndentPartInfo;
        static const TPropertyTable table(u"TIndentPartInfo", {
                                                                  Property("Amount", &C::FAmount),
                                                                  Property("Whitespace", &C::FWhitespace),
                                                                  Property("Value", &C::FValue),
                                                              });
        return table;
    }
    // This class's table.
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

} // namespace pyrax
