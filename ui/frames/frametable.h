#pragma once
// The windows' half of the part-type catalogue (the engine's half is
// engine/operations/partcatalogue.h): for every part type, the settings frame
// that edits it (its frame class, the fixed arguments the class's constructor
// takes for it, the name the frame gets) and its place in the option menu of
// its part. The frame manager builds frames from it, the option menus
// (optionmenus.h) are built from it; it has no row for optUnKnown and for the
// reserved optTextAdjustLbPosBeforeAfter, which have no frame.

#include "engine/operations/operationtypes.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

namespace pyrax {

// The frame classes. Several part types share a class and differ only in
// the fixed arguments (TFrameArgs).
// clang-format off
#define PYRAX_FRAME_CLASS_MEMBERS(X)                                                        \
    X(fcTextOcs) X(fcTextPartWord) X(fcTextPartType) X(fcAreaFilter) X(fcRelCharPos)       \
    X(fcSimplePos) X(fcLabel) X(fcCharTypeSimple) X(fcLineFilter) X(fcTypeOcs)             \
    X(fcVariable) X(fcSequence) X(fcShiftPos) X(fcRelChars) X(fcLineBreak)                 \
    X(fcLinesAsColumn) X(fcRemoveSpaces) X(fcNotationCriteria) X(fcMultiReplace) X(fcCsv)  \
    X(fcRemoveLineBreaks) X(fcRemoveBlankLines) X(fcTextAndCount) X(fcIndent)              \
    X(fcIndentLikeLineX) X(fcIndentLikeLineRel) X(fcIndentLikeLineWithTxt)                 \
    X(fcSaveToVariable) X(fcText) X(fcFileInfo) X(fcFileContent) X(fcCurrentDate)          \
    X(fcTextFilter) X(fcVariableFilter) X(fcRepeater) X(fcEncoding) X(fcConvertLineBreaks)
// clang-format on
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
    // fcLabel: the German sentence that says what the part does
    const char16_t* Sentence = u"";

    constexpr bool operator==(const TFrameArgs&) const = default;
};

class TSettingsFrame;

// Makes a new frame of a part type with the fixed arguments of its recipe,
// not yet named or translated.
using TFrameMakeFn = std::unique_ptr<TSettingsFrame> (*)(TOperationPartType, const TFrameArgs&);

// How the frame of one part type is made: its class, the fixed arguments and
// the maker that builds that class from them (the frame manager calls it).
struct TFrameRecipe {
    TFrameClass Class = TFrameClass::fcLabel;
    TFrameArgs Args;
    TFrameMakeFn Make = nullptr;

    constexpr bool operator==(const TFrameRecipe&) const = default;
};

// The recipe of `part`'s frame; nothing for optUnKnown, for the reserved
// optTextAdjustLbPosBeforeAfter and for a value that is no member.
std::optional<TFrameRecipe> FrameRecipeOf(TOperationPartType part);

// The submenus an option menu gathers options into; the option menus give
// each its caption.
enum class TOptionMenuGroup {
    omgNone,        // the option stands in the menu itself
    omgRange,       // "einen Bereich"
    omgRangeDative, // "einem Bereich"
    omgNumbering,   // "Nummerierung"
};

// Where a part type stands in the option menu of its part (the menu of the
// part's wording key, see optionmenus.h): its place among that menu's options
// (1, 2, ...; the options of one submenu have neighbouring places, the submenu
// stands at the first of them), the submenu and its untranslated caption
// there. Place 0: the part type is offered in no menu.
struct TOptionMenuPlace {
    int Place = 0;
    TOptionMenuGroup Group = TOptionMenuGroup::omgNone;
    const char16_t* Caption = u"";
};

// The option menu place of `part`; place 0 for a part type offered in no
// menu, for optUnKnown, the reserved part type and a value that is no member.
TOptionMenuPlace OptionMenuPlaceOf(TOperationPartType part);

// True when `part` has a frame.
bool HasFrame(TOperationPartType part);

// The frame's object name: "ActionFrame" followed by the part type's member
// name without its "opt" ("ActionFrameMoveLineTextToPos"); empty for a part
// type without a frame.
QString GetFrameName(TOperationPartType part);

// The class name a frame class goes by ("TFrameTextOcs").
QString FrameClassName(TFrameClass frameClass);

} // namespace pyrax
