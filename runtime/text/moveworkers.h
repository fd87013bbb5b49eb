#pragma once
// Moving one part of a text to another place of the same text, and swapping
// two parts of a text. The parts are found with the locators of stringslib.h
// and textparts.h; positions are one-based, and a part that is not found
// leaves the text unchanged. The infos are plain values and the workers have
// no state besides them, so one worker may serve several threads.

#include "runtime/text/stringslib.h"
#include "runtime/text/textoperationtypes.h"
#include "runtime/text/textparts.h"

#include <QtCore/QString>

#include <cstdint>

namespace pyrax {

// The part that a move takes.
struct TMoveInfo {
    TTextInfo FTextInfo;
    TPartTextInfo FPartTextInfo;
    TPartTypeInfo FPartTypeInfo;
    TPositionsInfo FPosInfo;
    TMoveOperation FMoveOperation = TMoveOperation::mooMoveText;
    TCharTypeInfo FCharTypeInfo;
    TRegExInfo FRegExInfo;

    // The range of the part that FMoveOperation names (not found: StartPos 0).
    TRangeInfo GetMoveRange(const QString& text) const;
};

// Where a move puts its part. The two "text" targets use FPartTextInfo's
// first delimiter, the two "type" targets FPartTypeInfo's; the operation
// decides before or behind, whatever the infos' relative positions say.
struct TMoveToInfo {
    TPartTextInfo FPartTextInfo;
    TPartTypeInfo FPartTypeInfo;
    TPosInfo FPosInfo;
    TMoveToOperation FMoveToOperation = TMoveToOperation::mtoMoveToPos;
    std::int32_t FShiftValue = 0;

    // The target position T of the move of a part that starts at `partStart`:
    // for the delimiter targets the delimiter's position ("before"; 0 when it
    // is the first character) or the position behind it ("after"), -1 when it
    // is missing; for mtoMoveToPos FPos, or L - FPos + 2 counted from the end;
    // for the shifts partStart -/+ FShiftValue, at least 1.
    std::int64_t GetTargetPos(const QString& text, std::int32_t partStart = 0) const;
};

// Moves the part FMoveInfo names to the place FMoveToInfo names.
class TStringMover {
public:
    TMoveInfo FMoveInfo;
    TMoveToInfo FMoveToInfo;

    // The text with the part moved; unchanged when the part or the target is
    // missing or the target lies inside the part.
    QString Move(const QString& text) const;
};

// The first part of a swap. FLineNo is carried for the caller; the swap does
// not read it.
struct TSwapInfo {
    TTextInfo FTextInfo;
    TPartTextInfo FPartTextInfo;
    TPartTypeInfo FPartTypeInfo;
    TPositionsInfo FPosInfo;
    TCharTypeInfo FCharTypeInfo;
    TRegExInfo FRegExInfo;
    std::int32_t FLineNo = 0;
    TSwapOperation FSwapOperation = TSwapOperation::swoSwapText;

    // The range of the part that FSwapOperation names.
    TRangeInfo GetMoveRange(const QString& text) const;
};

// The second part of a swap.
struct TSwapWithInfo {
    TTextInfo FTextInfo;
    TPartTextInfo FPartTextInfo;
    TPartTypeInfo FPartTypeInfo;
    TPositionsInfo FPosInfo;
    TCharTypeInfo FCharTypeInfo;
    TRegExInfo FRegExInfo;
    std::int32_t FLineNo = 0;
    TSwapWithOperation FSwapWithOperation = TSwapWithOperation::swwSwapWithText;

    // The range of the part that FSwapWithOperation names.
    TRangeInfo GetMoveRange(const QString& text) const;
};

// Exchanges the part FSwapInfo names with the part FSwapWithInfo names.
class TStringSwapper {
public:
    TSwapInfo FSwapInfo;
    TSwapWithInfo FSwapWithInfo;

    // The text with both parts (located in the unchanged text) exchanged;
    // unchanged when either is missing, both start at the same position, or
    // they overlap.
    QString Swap(const QString& text) const;
};

} // namespace pyrax
