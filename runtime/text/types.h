#pragma once
// Small value types shared by the text engine and its settings: line ranges,
// found text parts, occurrences, relative positions, amounts and directions.

#include "runtime/system/enumnames.h"
#include "runtime/text/utils.h"

#include <QtCore/QString>

#include <cstdint>

namespace pyrax {

// A range of zero-based line numbers, both ends included.
struct TRange {
    std::int32_t Start = 0;
    std::int32_t Stop = 0;

    // Stop - Start + 1.
    std::int32_t Count() const { return Stop - Start + 1; }
    // True when some line of this range lies inside `other` (ends included);
    // false for a range with Stop < Start.
    bool Overlaps(const TRange& other) const;
    // The line numbers from the smaller to the larger of Start and Stop, ascending.
    TIntArray ToIntArray() const;

    bool operator==(const TRange&) const = default;
};

// A range from `start` to `stop`.
inline TRange MakeRange(std::int32_t start, std::int32_t stop)
{
    return TRange{ start, stop };
}

// A found part of a text. Positions are one-based; a part that was not found
// has StartPos = 0, Length = 0 and an empty MatchedText.
struct TRangeInfo {
    std::int32_t StartPos = 0;
    std::int32_t EndPos = 0;
    std::int32_t Length = 0;
    bool StartPosInRange = false;
    bool EndPosInRange = false;
    QString MatchedText;

    bool operator==(const TRangeInfo&) const = default;
};

#define PYRAX_OCCURRENCE_TYPE_MEMBERS(X) X(octIndexFromStart) X(octIndexFromEnd) X(octAll)
PYRAX_ENUM(TOccurrenceType, PYRAX_OCCURRENCE_TYPE_MEMBERS)

// Which occurrence is meant: the N-th from the start, the N-th from the end, or
// all. Each user states whether N counts from 1 or from 0.
struct TOccurenceInfo {
    TOccurrenceType FOcrType = TOccurrenceType::octIndexFromStart;
    std::int32_t FOcrIndex = 1;

    bool operator==(const TOccurenceInfo&) const = default;
};

// An occurrence info of `type` and `index`.
inline TOccurenceInfo MakeOccurenceInfo(TOccurrenceType type, std::int32_t index)
{
    return TOccurenceInfo{ type, index };
}

#define PYRAX_RELATIVE_POSITION_MEMBERS(X)                                                                             \
    X(repBefore) X(repUntil) X(repFrom) X(repAfter) X(repBetween) X(repFromTo) X(repSurround) X(repAbove) X(repBeyond)
PYRAX_ENUM(TRelativePosition, PYRAX_RELATIVE_POSITION_MEMBERS)

#define PYRAX_AMOUNT_TYPE_MEMBERS(X) X(amtExactly) X(amtPlus) X(amtMinus)
PYRAX_ENUM(TAmountType, PYRAX_AMOUNT_TYPE_MEMBERS)

#define PYRAX_VERT_DIRECTION_MEMBERS(X) X(vdUp) X(vdDown)
PYRAX_ENUM(TVertDirection, PYRAX_VERT_DIRECTION_MEMBERS)

// Which end of a text or line is trimmed; trtLinesWoText trims only texts
// made of blanks and control characters.
#define PYRAX_TRIM_TYPE_MEMBERS(X) X(trtBoth) X(trtBegin) X(trtEnd) X(trtLinesWoText)
PYRAX_ENUM(TTrimType, PYRAX_TRIM_TYPE_MEMBERS)

} // namespace pyrax
