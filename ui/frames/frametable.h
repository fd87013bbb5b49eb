#pragma once
// Which settings frame edits which part type: the frame class of every
// operation part type, the fixed arguments the class's constructor takes for
// it, and the name the frame gets. The frame manager builds frames from this
// table; it has no row for optUnKnown and for the reserved
// optTextAdjustLbPosBeforeAfter, which have no frame.

#include "engine/operations/operationtypes.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QString>

#include <optional>

namespace pyrax {

// The frame classes. Several part types share a class and differ only in
// the fixed arguments (TFrameArgs).
#define PYRAX_FRAME_CLASS_MEMBERS(X)                                                        \
    X(fcTextOcs) X(fcTextPartWord) X(fcTextPartType) X(fcAreaFilter) X(fcRelCharPos)       \
    X(fcSimplePos) X(fcLabel) X(fcCharTypeSimple) X(fcLineFilter) X(fcTypeOcs)             \
    X(fcVariable) X(fcSequence) X(fcShiftPos) X(fcRelChars) X(fcLineBreak)                 \
    X(fcLinesAsColumn) X(fcRemoveSpaces) X(fcNotationCriteria) X(fcMultiReplace) X(fcCsv)  \
    X(fcRemoveLineBreaks) X(fcRemoveBlankLines) X(fcTextAndCount) X(fcIndent)              \
    X(fcIndentLikeLineX) X(fcIndentLikeLineRel) X(fcIndentLikeLineWithTxt)                 \
    X(fcSaveToVariable) X(fcText) X(fcFileInfo) X(fcFileContent) X(fcCurrentDate)          \
    X(fcTextFilter) X(fcVariableFilter) X(fcRepeater) X(fcEncoding) X(fcConvertLineBreaks)
PYRAX_ENUM(TFrameClass, PYRAX_FRAME_CLASS_MEMBERS)

// Which switches and which occurrence choice a search-text frame offers.
#define PYRAX_TEXT_OCS_TYPE_MEMBERS(X) X(tooNoControls) X(tooAllOcs) X(tooSimpleOcs) X(tooSimpleOcsRegexOnly)
PYRAX_ENUM(TTextOcsType, PYRAX_TEXT_OCS_TYPE_MEMBERS)

// Whether a search-text frame edits its text in a one-line edit or a memo.
#define PYRAX_TEXT_OCS_LINES_MEMBERS(X) X(tolSingleLine) X(tolMultiLine)
PYRAX_ENUM(TTextOcsLines, PYRAX_TEXT_OCS_LINES_MEMBERS)

// Whether an area frame offers to go on with the following matching areas.
#define PYRAX_REPEAT_TYPE_MEMBERS(X) X(rptAllowRepeat) X(rptDoNotAllowRepeat)
PYRAX_ENUM(TRepeatType, PYRAX_REPEAT_TYPE_MEMBERS)

// The fixed constructor arguments of a frame; each class reads only its own.
struct TFrameArgs {
    // fcTextOcs
    TTextOcsType TextOcsType = TTextOcsType::tooNoControls;
    TTextOcsLines TextOcsLines = TTextOcsLines::tolSingleLine;
    // fcTextPartWord: search terms in memos
    bool MultiLine = false;
    // fcTextPartWord, fcTextPartType: the page "Fortsetzen" is shown
    bool ShowRepetitionTab = false;
    // fcAreaFilter
    TRepeatType RepeatType = TRepeatType::rptAllowRepeat;

    constexpr bool operator==(const TFrameArgs&) const = default;
};

// How the frame of one part type is made.
struct TFrameRecipe {
    TFrameClass Class = TFrameClass::fcLabel;
    TFrameArgs Args;

    constexpr bool operator==(const TFrameRecipe&) const = default;
};

// The recipe of `part`'s frame; nothing for optUnKnown, for the reserved
// optTextAdjustLbPosBeforeAfter and for a value that is no member.
std::optional<TFrameRecipe> FrameRecipeOf(TOperationPartType part);

// True when `part` has a frame.
bool HasFrame(TOperationPartType part);

// The frame's object name: "ActionFrame" followed by the part type's member
// name without its "opt" ("ActionFrameMoveLineTextToPos"); empty for a part
// type without a frame.
QString GetFrameName(TOperationPartType part);

// The class name a frame class goes by ("TFrameTextOcs").
QString FrameClassName(TFrameClass frameClass);

} // namespace pyrax
