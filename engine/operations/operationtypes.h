#pragma once
// The words in which the engine speaks about actions: the operation of an
// action, the kind of each of its two settings parts, the small enumerations
// that mark special right parts, and the two interfaces through which settings
// data and settings frames meet.
//
// The facts about each operation and each part type live in one row each, in
// operationcatalogue.cpp and partcatalogue.cpp; the lookups here read them.
// They never index with a value they have not checked: an ordinal read from a
// file that is no member gives the neutral answer (otUnknown, optUnKnown,
// editUnknown, no parts).

#include "runtime/system/enumnames.h"
#include "runtime/text/textutils.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace pyrax {

// The operation of an action. Ordinals are stored; keep the order.
// clang-format off
#define PYRAX_OPERATION_TYPE_MEMBERS(X)                                                     \
    X(otUnknown)                                                                            \
    X(otTextReplace) X(otTextInsert) X(otTextMove) X(otTextSwap) X(otTextRemove)           \
    X(otTextExtract) X(otTextChangeCase) X(otTextMultiReplace) X(otTextCsvReplace)         \
    X(otTextAdjustLbPos)                                                                    \
    X(otLineTextReplace) X(otLineTextInsert) X(otLineTextMove) X(otLineTextSwap)           \
    X(otLineTextRemove) X(otLineTextExtract) X(otLineTextChangeCase)                       \
    X(otLineTextMultiReplace) X(otLineTextCsvReplace)                                       \
    X(otLinesReplace) X(otLinesMove) X(otLinesSwap) X(otLinesIndent) X(otLinesRemove)      \
    X(otLinesInsert) X(otLinesExtract)                                                      \
    X(otSaveToVariableText) X(otSaveToVariableLineText) X(otSaveToVariableLines)           \
    X(otSaveToVariableVariable) X(otSaveToVariableConstant) X(otSaveToVariableFileInfo)    \
    X(otSaveToVariableFileContent) X(otSaveToVariableCurrentDateTime)                      \
    X(otChangeLineBreaks) X(otChangeEncoding)                                               \
    X(otLineFilter) X(otTextFilter) X(otVariableFilter) X(otAreaLimiter)                   \
    X(otVariableLimiter) X(otRepeater)
// clang-format on
PYRAX_ENUM(TOperationType, PYRAX_OPERATION_TYPE_MEMBERS)

// The kind of one settings part of an action. The names are stored (element
// names of the default settings, "OpPartType" values of every stored part),
// misspellings included (optMoveLinesToLineByNumer, optSaveLinesLineBynumber).
// clang-format off
#define PYRAX_OPERATION_PART_TYPE_MEMBERS(X)                                                \
    X(optUnKnown)                                                                           \
    /* 1-7: left part of otTextReplace */                                                   \
    X(optReplaceText) X(optReplaceTextType) X(optReplaceTextPartByText)                    \
    X(optReplaceTextPartByType) X(optReplaceTextPartByPos) X(optReplaceTextWholeText)      \
    X(optReplaceTextLineBreaks)                                                             \
    /* 8-13: left part of otLineTextReplace */                                              \
    X(optReplaceLineText) X(optReplaceLineTextType) X(optReplaceLineTextPartByText)        \
    X(optReplaceLineTextPartByType) X(optReplaceLineTextPartByPos)                         \
    X(optReplaceLineTextWholeText)                                                          \
    /* 14-18: left part of otLinesReplace */                                                \
    X(optReplaceLinesLineByNumber) X(optReplaceLinesRangeByNumbers)                        \
    X(optReplaceLinesRangeByText) X(optReplaceLinesByFilter) X(optReplaceLinesAllLines)    \
    /* 19-25: right part of otTextReplace */                                                \
    X(optReplaceTextWithText) X(optReplaceTextWithCharType) X(optReplaceTextWithLineBreak) \
    X(optReplaceTextWithPartByText) X(optReplaceTextWithPartByType)                        \
    X(optReplaceTextWithPartByPos) X(optReplaceTextWithVariable)                           \
    /* 26-34: right part of otLineTextReplace */                                            \
    X(optReplaceLineTextWithText) X(optReplaceLineTextWithCharType)                        \
    X(optReplaceLineTextWithPartByText) X(optReplaceLineTextWithPartByType)                \
    X(optReplaceLineTextWithPartByPos) X(optReplaceLineTextWithList)                       \
    X(optReplaceLineTextWithSequenceOrdered) X(optReplaceLineTextWithSequenceRandom)       \
    X(optReplaceLineTextWithVariable)                                                       \
    /* 35-39: right part of otLinesReplace */                                               \
    X(optReplaceLinesWithLineByNumber) X(optReplaceLinesWithRangeByNumbers)                \
    X(optReplaceLinesWithRangeByText) X(optReplaceLinesWithNewLines)                       \
    X(optReplaceLinesWithVariable)                                                          \
    /* 40-43: left part of otTextInsert (where) */                                          \
    X(optInsertTextOnPos) X(optInsertTextOnBeforeOrAfterText)                              \
    X(optInsertTextOnBeforeOrAfterType) X(optInsertTextOnBeforeOrAfterChars)               \
    /* 44-47: left part of otLineTextInsert */                                              \
    X(optInsertLineTextOnPos) X(optInsertLineTextOnBeforeOrAfterText)                      \
    X(optInsertLineTextOnBeforeOrAfterType) X(optInsertLineTextOnBeforeOrAfterChars)       \
    /* 48-50: left part of otLinesInsert */                                                 \
    X(optInsertLinesOnPos) X(optInsertLinesOnBeforeFilteredLine)                           \
    X(optInsertLinesOnAfterFilteredLine)                                                    \
    /* 51-57: right part of otTextInsert (what) */                                          \
    X(optInsertText) X(optInsertTextCharType) X(optInsertTextLineBreak)                    \
    X(optInsertTextPartByText) X(optInsertTextPartByType) X(optInsertTextPartByPos)        \
    X(optInsertTextFromVariable)                                                            \
    /* 58-66: right part of otLineTextInsert */                                             \
    X(optInsertLineText) X(optInsertLineTextCharType) X(optInsertLineTextPartByText)       \
    X(optInsertLineTextPartByType) X(optInsertLineTextPartByPos)                           \
    X(optInsertLineTextSequenceOrdered) X(optInsertLineTextSequenceRandom)                 \
    X(optInsertLineTextList) X(optInsertLineTextFromVariable)                              \
    /* 67-71: right part of otLinesInsert */                                                \
    X(optInsertLinesLineByNumber) X(optInsertLinesRangeByNumbers)                          \
    X(optInsertLinesRangeByText) X(optInsertLinesNewLines) X(optInsertLinesFromVariable)   \
    /* 72-76: left part of otTextMove */                                                    \
    X(optMoveText) X(optMoveTextCharType) X(optMoveTextPartByText)                         \
    X(optMoveTextPartByType) X(optMoveTextPartByPos)                                       \
    /* 77-81: left part of otLineTextMove */                                                \
    X(optMoveLineText) X(optMoveLineTextCharType) X(optMoveLineTextPartByText)             \
    X(optMoveLineTextPartByType) X(optMoveLineTextPartByPos)                               \
    /* 82-84: left part of otLinesMove */                                                   \
    X(optMoveLinesLineByNumber) X(optMoveLinesRangeByNumbers) X(optMoveLinesRangeByText)   \
    /* 85-88: right part of otTextMove (to where) */                                        \
    X(optMoveTextToLeftOrRight) X(optMoveTextToBeforeOrAfterText)                          \
    X(optMoveTextToBeforeOrAfterType) X(optMoveTextToPos)                                  \
    /* 89-92: right part of otLineTextMove */                                               \
    X(optMoveLineTextToLeftOrRight) X(optMoveLineTextToBeforeOrAfterText)                  \
    X(optMoveLineTextToBeforeOrAfterType) X(optMoveLineTextToPos)                          \
    /* 93-96: right part of otLinesMove */                                                  \
    X(optMoveLinesToLineByNumer) X(optMoveLinesToUpDown)                                   \
    X(optMoveLinesToBeforeLineByFilter) X(optMoveLinesToAfterLineByFilter)                 \
    /* 97-101: left part of otTextSwap */                                                   \
    X(optSwapText) X(optSwapTextCharType) X(optSwapTextPartByText)                         \
    X(optSwapTextPartByType) X(optSwapTextPartByPos)                                       \
    /* 102-106: left part of otLineTextSwap */                                              \
    X(optSwapLineText) X(optSwapLineTextCharType) X(optSwapLineTextPartByText)             \
    X(optSwapLineTextPartByType) X(optSwapLineTextPartByPos)                               \
    /* 107-109: left part of otLinesSwap */                                                 \
    X(optSwapLinesLineByNumber) X(optSwapLinesRangeByNumbers) X(optSwapLinesRangeByText)   \
    /* 110-114: right part of otTextSwap */                                                 \
    X(optSwapWithText) X(optSwapWithTextCharType) X(optSwapWithTextPartByText)             \
    X(optSwapWithTextPartByType) X(optSwapWithTextPartByPos)                               \
    /* 115-119: right part of otLineTextSwap */                                             \
    X(optSwapWithLineText) X(optSwapWithLineTextCharType) X(optSwapWithLineTextPartByText) \
    X(optSwapWithLineTextPartByType) X(optSwapWithLineTextPartByPos)                       \
    /* 120-122: right part of otLinesSwap */                                                \
    X(optSwapLinesWithLineByNumber) X(optSwapLinesWithRangeByNumbers)                      \
    X(optSwapLinesWithRangeByText)                                                          \
    /* 123-130: otTextRemove */                                                             \
    X(optRemoveText) X(optRemoveTextCharType) X(optRemoveTextPartByText)                   \
    X(optRemoveTextPartByType) X(optRemoveTextPartByPos) X(optRemoveTextSpaces)            \
    X(optRemoveTextLineBreaks) X(optRemoveTextWholeText)                                   \
    /* 131-137: otLineTextRemove */                                                         \
    X(optRemoveLineText) X(optRemoveLineTextCharType) X(optRemoveLineTextPartByText)       \
    X(optRemoveLineTextPartByType) X(optRemoveLineTextPartByPos)                           \
    X(optRemoveLineTextSpaces) X(optRemoveLineTextWholeText)                               \
    /* 138-145: otLinesRemove */                                                            \
    X(optRemoveLinesLineByNumber) X(optRemoveLinesRangeByNumbers)                          \
    X(optRemoveLinesRangeByText) X(optRemoveLinesByFilter) X(optRemoveLinesBlanks)         \
    X(optRemoveLinesDuplicates) X(optRemoveLinesRepetitions) X(optRemoveLinesAllLines)     \
    /* 146-149: otTextExtract */                                                            \
    X(optExtractTextCharType) X(optExtractTextPartByText) X(optExtractTextPartByType)      \
    X(optExtractTextPartByPos)                                                              \
    /* 150-153: otLineTextExtract */                                                        \
    X(optExtractLineTextCharType) X(optExtractLineTextPartByText)                          \
    X(optExtractLineTextPartByType) X(optExtractLineTextPartByPos)                         \
    /* 154-157: otLinesExtract */                                                           \
    X(optExtractLinesLineByNumber) X(optExtractLinesRangeByNumbers)                        \
    X(optExtractLinesRangeByText) X(optExtractLinesByFilter)                               \
    /* 158-163: left part of otTextChangeCase */                                            \
    X(optChangeCaseOfTextWholeText) X(optChangeCaseOfText) X(optChangeCaseOfTextCharType)  \
    X(optChangeCaseOfTextPartByText) X(optChangeCaseOfTextPartByType)                      \
    X(optChangeCaseOfTextPartByPos)                                                         \
    /* 164-169: left part of otLineTextChangeCase */                                        \
    X(optChangeCaseOfLineTextWholeText) X(optChangeCaseOfLineText)                         \
    X(optChangeCaseOfLineTextCharType) X(optChangeCaseOfLineTextPartByText)                \
    X(optChangeCaseOfLineTextPartByType) X(optChangeCaseOfLineTextPartByPos)               \
    /* 170-171: right parts of the two case changes */                                      \
    X(optChangeTextCaseBySpecification) X(optChangeLineTextCaseBySpecification)            \
    /* 172-176: left part of otLinesIndent (which lines) */                                 \
    X(optIndentLinesLineByNumber) X(optIndentLinesRangeByNumbers)                          \
    X(optIndentLinesRangeByText) X(optIndentLinesByFilter) X(optIndentLinesAllLines)       \
    /* 177-180: right part of otLinesIndent (how) */                                        \
    X(optIndentLinesLikeSpecified) X(optIndentLinesLikeLineByNumber)                       \
    X(optIndentLinesLikeRelativeLine) X(optIndentLinesLikeLineWithText)                    \
    /* 181: otTextAdjustLbPos (reserved) */                                                 \
    X(optTextAdjustLbPosBeforeAfter)                                                        \
    /* 182: right part of every save-to-variable operation */                               \
    X(optSaveToVariable)                                                                    \
    /* 183-187: left part of otSaveToVariableText */                                        \
    X(optSaveTextCharType) X(optSaveTextPartByText) X(optSaveTextPartByType)               \
    X(optSaveTextPartByPos) X(optSaveTextWholeText)                                        \
    /* 188-192: left part of otSaveToVariableLineText */                                    \
    X(optSaveLineTextCharType) X(optSaveLineTextPartByText) X(optSaveLineTextPartByType)   \
    X(optSaveLineTextPartByPos) X(optSaveLineTextWholeText)                                \
    /* 193-197: left part of otSaveToVariableLines */                                       \
    X(optSaveLinesLineBynumber) X(optSaveLinesRangeByNumbers) X(optSaveLinesRangeByText)   \
    X(optSaveLinesByFilter) X(optSaveLinesAllLines)                                        \
    /* 198-202: left parts of the other save-to-variable operations (30-34) */              \
    X(optSaveVariable) X(optSaveConstant) X(optSaveFileInfo) X(optSaveFileContent)         \
    X(optSaveCurrentDateTime)                                                               \
    /* 203-206: multi and CSV replaces (operations 8, 18, 9, 19) */                         \
    X(optMultiReplace) X(optLineTextMultiReplace) X(optCsv) X(optLineTextCsv)              \
    /* 207-212: group operations 37-42 */                                                   \
    X(optLineFilter) X(optTextFilter) X(optVariableFilter) X(optAreaLimiter)               \
    X(optVariableLimiter) X(optRepeater)                                                    \
    /* 213-214: file operations 36 and 35 */                                                \
    X(optChangeEncoding) X(optChangeLineBreaks)
// clang-format on
PYRAX_ENUM(TOperationPartType, PYRAX_OPERATION_PART_TYPE_MEMBERS)

// The order in which sequence values are handed out.
#define PYRAX_SEQUENCE_TYPE_MEMBERS(X) X(sqtOrdered) X(sqtRandom)
PYRAX_ENUM(TSequenceType, PYRAX_SEQUENCE_TYPE_MEMBERS)

// Whether an action's right part is an ordinary text, a sequence or a line break.
#define PYRAX_SPECIAL_DATA_TYPE_MEMBERS(X) X(sdtNone) X(sdtSequence) X(sdtLineBreak)
PYRAX_ENUM(TSpecialDataType, PYRAX_SPECIAL_DATA_TYPE_MEMBERS)

// Ordinals are stored: a new member is appended, and the stored ones keep
// their numbers.
static_assert(static_cast<int>(TOperationType::otRepeater) == 42, "operation ordinals are stored; append");
static_assert(static_cast<int>(TOperationPartType::optChangeLineBreaks) == 214,
              "part-type ordinals are stored; append");

// A contiguous run of part types, both ends included; Empty() when First is
// optUnKnown (the operation has no such part).
struct TPartTypeRange {
    TOperationPartType First = TOperationPartType::optUnKnown;
    TOperationPartType Last = TOperationPartType::optUnKnown;

    // True when the range holds no part type.
    constexpr bool Empty() const { return First == TOperationPartType::optUnKnown; }
    // The number of part types in the range (0 when empty).
    constexpr int Count() const { return Empty() ? 0 : static_cast<int>(Last) - static_cast<int>(First) + 1; }
    // True when `part` lies in the range; never for optUnKnown.
    constexpr bool Contains(TOperationPartType part) const
    {
        return !Empty() && static_cast<int>(part) >= static_cast<int>(First)
               && static_cast<int>(part) <= static_cast<int>(Last);
    }
    constexpr bool operator==(const TPartTypeRange&) const = default;
};

// Which of an action's two parts.
enum class TPartSide { Left, Right };

// What a part type tells the text operations about a right part.
struct TSpecialDataInfo {
    TSpecialDataType DataType = TSpecialDataType::sdtNone;
    TSequenceType SequenceType = TSequenceType::sqtOrdered;
    constexpr bool operator==(const TSpecialDataInfo&) const = default;
};

// --- Range checks for ordinals read from files -----------------------------

// The operation with ordinal `ordinal`, or nothing when it is no member.
std::optional<TOperationType> OperationTypeFromOrdinal(int ordinal);
// True when `op` is a member (a value cast from an unchecked integer may not be).
bool IsValidOperationType(TOperationType op);
// True when `part` is a member.
bool IsValidOpPartType(TOperationPartType part);

// --- Operations ------------------------------------------------------------

// The action type a new action of `op` gets; tatAction for otUnknown and for a
// value that is no member.
TTextActionType GetActionType(TOperationType op);
// The editing type the processor reports for `op`; editUnknown for the group
// operations, otUnknown and a value that is no member.
TEditingType GetEditingType(TOperationType op);
// The part types the left part of `op` takes; empty for otUnknown and non-members.
TPartTypeRange GetLeftPartTypes(TOperationType op);
// The part types the right part of `op` takes; empty when `op` has no right part.
TPartTypeRange GetRightPartTypes(TOperationType op);
// The part types of the given side of `op`.
TPartTypeRange GetPartTypes(TOperationType op, TPartSide side);
// True when `op` has a right part.
bool HasRightPart(TOperationType op);
// True when `part` is one of the part types that side of `op` takes; a part
// read from a file that fails this test does not belong to the action.
bool IsPartTypeOf(TOperationType op, TPartSide side, TOperationPartType part);
// True for operations that exist but are offered nowhere (otTextAdjustLbPos):
// no menu, no settings data, no frame, no caption.
bool IsReservedOperation(TOperationType op);

// --- Part types ------------------------------------------------------------

// The member name of `part` exactly as declared; empty for a non-member.
QString GetOpPartTypeName(TOperationPartType part);
// The part type whose name equals `name` ignoring case (surrounding blanks
// ignored); optUnKnown for an empty or unknown name.
TOperationPartType GetOpPartTypeFromName(QStringView name);
// The special data of `part`: a sequence (ordered or random) for the four
// sequence part types, (sdtNone, sqtOrdered) for every other value. Never
// sdtLineBreak: the replace operation derives that itself.
TSpecialDataInfo GetSpecialDataType(TOperationPartType part);

// --- Interfaces between settings data and settings frames ------------------

// Marks the settings data objects. They are handed around as this interface
// and found by a class test (dynamic_cast). Not reference-counted: whoever
// creates a data object owns it.
class IAmSerializable {
public:
    virtual ~IAmSerializable() = default;

protected:
    IAmSerializable() = default;
    IAmSerializable(const IAmSerializable&) = default;
    IAmSerializable& operator=(const IAmSerializable&) = default;
};

class TSerData;

// A settings frame: shows and edits the settings data of one part type. The
// frame cache owns the frames; callers only borrow them.
class IAmOpFrame {
public:
    virtual ~IAmOpFrame() = default;

    // Shows the settings of `data`; ignores data of another data class.
    virtual void Load(const TSerData& data) = 0;
    // Writes the frame's current values, and its part type as the data's
    // OpPartType, into `data`; ignores data of another data class.
    virtual void Save(TSerData& data) = 0;
    // Shows the defaults of the frame's data class.
    virtual void Reset() = 0;
    // The part type the frame is showing.
    virtual TOperationPartType GetOpPartType() const = 0;

protected:
    IAmOpFrame() = default;
    IAmOpFrame(const IAmOpFrame&) = default;
    IAmOpFrame& operator=(const IAmOpFrame&) = default;
};

} // namespace pyrax
