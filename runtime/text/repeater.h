#pragma once
// The counter of a repeater group: the group runs its actions a fixed number of
// times, or again and again while they change the text, with an allowance of
// passes without change. A repeat-while group stops after at most
// kMaxRepeatWhilePasses passes, so no run can hang; LimitReached then tells the
// caller to fail the text instead of using it.

#include "runtime/system/enumnames.h"

#include <cstdint>

namespace pyrax {

// artRepeatWhile: while the passes change the text; artRepeatFor: a fixed
// number of passes.
#define PYRAX_ACTION_REPETITION_TYPE_MEMBERS(X) X(artRepeatWhile) X(artRepeatFor)
PYRAX_ENUM(TActionRepetitionType, PYRAX_ACTION_REPETITION_TYPE_MEMBERS)

class TRepetitionInfo {
public:
    // The most passes a repeat-while group runs.
    static constexpr std::int32_t kMaxRepeatWhilePasses = 100000;

    // Repeat for, count 1, allowance 1000, counters at 0.
    TRepetitionInfo() = default;

    // Copies type, count and allowance (not the counters).
    void Assign(const TRepetitionInfo& source);
    // Sets the counters to 0.
    void Reset();

    // Whether another pass is to run: for repeat-while, while the passes
    // without change do not exceed the allowance (a negative allowance counts
    // as 0) and the bound is not reached; for repeat-for, while fewer passes
    // than the count were done.
    bool HasNext() const;
    // Counts a pass done; `textChanged` tells whether it changed the text.
    void Next(bool textChanged);
    // True when a repeat-while group stopped at the bound although its passes
    // still changed the text: its result must not be used.
    bool LimitReached() const;

    // The number of passes done.
    std::int32_t Index() const { return FIndex; }
    // The passes so far that left the text unchanged (not only in a row).
    std::int32_t NumberOfNoChanges() const { return FNumberOfNoChanges; }

    TActionRepetitionType RepetitionType() const { return FRepetitionType; }
    void SetRepetitionType(TActionRepetitionType value) { FRepetitionType = value; }
    // The passes of a repeat-for group.
    std::int32_t RepetitionCount() const { return FRepetitionCount; }
    void SetRepetitionCount(std::int32_t value) { FRepetitionCount = value; }
    // The passes without change a repeat-while group allows before it stops.
    std::int32_t AllowedNumberOfNoChanges() const { return FAllowedNumberOfNoChanges; }
    void SetAllowedNumberOfNoChanges(std::int32_t value) { FAllowedNumberOfNoChanges = value; }

private:
    bool WithinAllowance() const;

    std::int32_t FIndex = 0;
    std::int32_t FNumberOfNoChanges = 0;
    TActionRepetitionType FRepetitionType = TActionRepetitionType::artRepeatFor;
    std::int32_t FRepetitionCount = 1;
    std::int32_t FAllowedNumberOfNoChanges = 1000;
};

} // namespace pyrax
