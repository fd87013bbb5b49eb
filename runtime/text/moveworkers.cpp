/*
 * Locates a part of a text with one of six locators, chosen by an info's operation. It then either
 * cuts that part out and puts it back at a target, or exchanges it with a second located part.
 * TStringMover::Move gets the range from TMoveInfo and the target from TMoveToInfo::GetTargetPos,
 * converts the target to a one-based position in the text without the part, and lets CutAndInsert
 * build the result. TStringSwapper::Swap locates both parts in the unchanged text and rebuilds it
 * in one pass. A missing, empty or conflicting part returns the input unchanged.
 */
#include "runtime/text/moveworkers.h"

#include <algorithm>
#include <utility>

namespace pyrax {

namespace {

// The six kinds of part that move and swap share.
enum class TPartKind { Text, CharType, PartText, PartType, PartPos, PartRegex };

// Serves all three info types, which all carry locator members with these same names; the kind
// decides which locator answers.
template <class Info>
TRangeInfo LocatePart(const Info& info, TPartKind kind, const QString& text)
{
    switch (kind) {
    case TPartKind::Text:
        return info.FTextInfo.GetOccurrenceRange(text);
    case TPartKind::CharType:
        return info.FCharTypeInfo.GetTypeRange(text);
    case TPartKind::PartText:
        return info.FPartTextInfo.GetPartRange(text);
    case TPartKind::PartType:
        return info.FPartTypeInfo.GetPartRange(text);
    case TPartKind::PartPos:
        return info.FPosInfo.GetPositionsRange(text);
    case TPartKind::PartRegex:
        return info.FRegExInfo.FindFirstMatch(text);
    }
    return {};
}

// One overload per operation enum maps each operation to its part kind, so LocatePart is written
// once; an unknown value falls back to Text.
TPartKind KindOf(TMoveOperation op)
{
    switch (op) {
    case TMoveOperation::mooMoveText:
        return TPartKind::Text;
    case TMoveOperation::mooMoveCharType:
        return TPartKind::CharType;
    case TMoveOperation::mooMovePartText:
        return TPartKind::PartText;
    case TMoveOperation::mooMovePartType:
        return TPartKind::PartType;
    case TMoveOperation::mooMovePartPos:
        return TPartKind::PartPos;
    case TMoveOperation::mooMovePartRegex:
        return TPartKind::PartRegex;
    }
    return TPartKind::Text;
}

TPartKind KindOf(TSwapOperation op)
{
    switch (op) {
    case TSwapOperation::swoSwapText:
        return TPartKind::Text;
    case TSwapOperation::swoSwapCharType:
        return TPartKind::CharType;
    case TSwapOperation::swoSwapPartText:
        return TPartKind::PartText;
    case TSwapOperation::swoSwapPartType:
        return TPartKind::PartType;
    case TSwapOperation::swoSwapPartPos:
        return TPartKind::PartPos;
    case TSwapOperation::swoSwapPartRegex:
        return TPartKind::PartRegex;
    }
    return TPartKind::Text;
}

TPartKind KindOf(TSwapWithOperation op)
{
    switch (op) {
    case TSwapWithOperation::swwSwapWithText:
        return TPartKind::Text;
    case TSwapWithOperation::swwSwapWithCharType:
        return TPartKind::CharType;
    case TSwapWithOperation::swwSwapWithPartText:
        return TPartKind::PartText;
    case TSwapWithOperation::swwSwapWithPartType:
        return TPartKind::PartType;
    case TSwapWithOperation::swwSwapWithPartPos:
        return TPartKind::PartPos;
    case TSwapWithOperation::swwSwapWithPartRegex:
        return TPartKind::PartRegex;
    }
    return TPartKind::Text;
}

// An empty range counts as missing, so an empty search term or a zero-length match leaves both
// move and swap texts unchanged.
bool IsFound(const TRangeInfo& range)
{
    return range.StartPos > 0 && range.Length > 0;
}

// The delimiter position for "before" (0 when it is the first character) or
// the position behind it for "after"; -1 when it is missing.
template <class PartInfo>
std::int64_t DelimiterTarget(PartInfo info, bool before, const QString& text)
{
    // info is taken by value, so overriding the relative position here leaves the caller's setting
    // untouched; only the move operation picks the side.
    info.FRelativePos = before ? TRelativePosition::repBefore : TRelativePosition::repAfter;
    const std::int32_t pos = info.GetInsertPos(text);
    // Only a positive "before" result gets one added: in "abcabc" the first "c" gives 3 for before
    // and 4 for after, a delimiter at the very start stays 0, and a missing one keeps -1.
    return before && pos > 0 ? pos + 1 : pos;
}

// The text with the part at the 0-based `start` (of `length` characters) cut
// out and put back so that it starts at the one-based `insertAt` of the text
// without it (clamped to that text). Built in one pass.
QString CutAndInsert(const QString& text, qsizetype start, qsizetype length, std::int64_t insertAt)
{
    const QStringView view(text);
    const qsizetype restLength = text.size() - length;
    // insertAt is clamped to 1..restLength+1, so 0, negatives and anything past the end land at
    // the start or the end of the remaining text.
    const qsizetype to =
        static_cast<qsizetype>(std::clamp<std::int64_t>(insertAt, 1, static_cast<std::int64_t>(restLength) + 1) - 1);
    const QStringView part = view.mid(start, length);
    QString result;
    result.reserve(text.size());
    // Insert at or before the old start: "abc", part "b" at start 1, insertAt 1 gives to 0 and
    // builds "" + "b" + "a" + "c".
    if (to <= start) {
        result.append(view.left(to));
        result.append(part);
        result.append(view.mid(to, start - to));
        result.append(view.mid(start + length));
    } else {
        // `to` counts in the text without the part: it lies behind the part's end.
        result.append(view.left(start));
        // Characters after the part fill the gap up to `to`: "abcd", part "bc" (start 1, length
        // 2), insertAt 3 gives to 2 and builds "a" + "d" + "bc".
        result.append(view.mid(start + length, to - start));
        result.append(part);
        result.append(view.mid(to + length));
    }
    return result;
}

} // namespace

TRangeInfo TMoveInfo::GetMoveRange(const QString& text) const
{
    return LocatePart(*this, KindOf(FMoveOperation), text);
}

TRangeInfo TSwapInfo::GetMoveRange(const QString& text) const
{
    return LocatePart(*this, KindOf(FSwapOperation), text);
}

TRangeInfo TSwapWithInfo::GetMoveRange(const QString& text) const
{
    return LocatePart(*this, KindOf(FSwapWithOperation), text);
}

std::int64_t TMoveToInfo::GetTargetPos(const QString& text, std::int32_t partStart) const
{
    switch (FMoveToOperation) {
    case TMoveToOperation::mtoMoveToBeforeText:
        return DelimiterTarget(FPartTextInfo, true, text);
    case TMoveToOperation::mtoMoveToAfterText:
        return DelimiterTarget(FPartTextInfo, false, text);
    case TMoveToOperation::mtoMoveToBeforeType:
        return DelimiterTarget(FPartTypeInfo, true, text);
    case TMoveToOperation::mtoMoveToAfterType:
        return DelimiterTarget(FPartTypeInfo, false, text);
    case TMoveToOperation::mtoMoveToPos:
        // Counted from the end, FPos 1 gives L + 1, behind the last character; in "abcabc" FPos 2
        // gives 6 - 2 + 2 = 6.
        if (FPosInfo.FPosType == TOccurrenceType::octIndexFromEnd)
            return static_cast<std::int64_t>(text.size()) - FPosInfo.FPos + 2;
        return FPosInfo.FPos;
    case TMoveToOperation::mtoMoveToLeft:
        // Widened to 64 bits before the arithmetic, so a shift up to the int32 maximum cannot
        // overflow; the floor keeps the result at 1 or more.
        return std::max<std::int64_t>(std::int64_t{ partStart } - FShiftValue, 1);
    case TMoveToOperation::mtoMoveToRight:
        return std::max<std::int64_t>(std::int64_t{ partStart } + FShiftValue, 1);
    }
    return -1;
}

QString TStringMover::Move(const QString& text) const
{
    const TRangeInfo part = FMoveInfo.GetMoveRange(text);
    if (!IsFound(part))
        return text;
    const std::int64_t length = part.Length;
    const std::int64_t start = part.StartPos;
    // The position behind the last character; position and shift targets above it are capped here.
    const std::int64_t end = static_cast<std::int64_t>(text.size()) + 1;
    const std::int64_t target = FMoveToInfo.GetTargetPos(text, part.StartPos);
    std::int64_t insertAt = 0;
    switch (FMoveToInfo.FMoveToOperation) {
    // Position targets already count in the text without the part, so they go to CutAndInsert as
    // they are.
    case TMoveToOperation::mtoMoveToPos:
        insertAt = std::min(target, end);
        // Subtracting the length makes FPos 1 put the part last: "abcd", "a", 2 from the end gives
        // target 4, insertAt 3, result "bcad".
        if (FMoveToInfo.FPosInfo.FPosType == TOccurrenceType::octIndexFromEnd)
            insertAt -= length;
        break;
    case TMoveToOperation::mtoMoveToLeft:
    case TMoveToOperation::mtoMoveToRight:
        // Shift targets are used as they are: in "a1bc", the digit at 2 shifted right by 2 gives
        // target 4, which is the end of "abc", so the result is "abc1".
        insertAt = std::min(target, end);
        break;
    default:
        // Delimiter targets count in the full text; a missing one (-1) or one equal to the part's
        // own start means no move.
        if (target < 0 || target == start)
            return text;
        if (target > start) {
            // A target inside the part (or right behind it) moves nothing.
            if (length > 1 && target <= start + length)
                return text;
            // A later target must drop the part's length to count in the text without it: "abcd",
            // "a" before "c" gives target 3, insertAt 2, result "bacd".
            insertAt = std::min(target, end) - length;
        } else {
            // Removing the part does not shift an earlier target; 0, a delimiter at the very
            // start, becomes 1.
            insertAt = std::max<std::int64_t>(target, 1);
        }
        break;
    }
    return CutAndInsert(text, part.StartPos - 1, part.Length, insertAt);
}

QString TStringSwapper::Swap(const QString& text) const
{
    TRangeInfo first = FSwapInfo.GetMoveRange(text);
    TRangeInfo second = FSwapWithInfo.GetMoveRange(text);
    // Both ranges come from the original text; equal starts are rejected whatever the lengths.
    if (!IsFound(first) || !IsFound(second) || first.StartPos == second.StartPos)
        return text;
    // Ordering by start lets the rebuild assume first lies wholly left of second.
    if (second.StartPos < first.StartPos)
        std::swap(first, second);
    // Overlapping parts cannot be exchanged without doubling their shared characters.
    if (first.StartPos + first.Length > second.StartPos)
        return text;
    const QStringView view(text);
    const qsizetype a = first.StartPos - 1;
    const qsizetype aEnd = a + first.Length;
    const qsizetype b = second.StartPos - 1;
    const qsizetype bEnd = b + second.Length;
    QString result;
    result.reserve(text.size());
    // The order is prefix, second part, the text between, first part, tail: "one, two, three!"
    // becomes "" + "three" + ", two, " + "one" + "!"; adjacent parts have an empty middle.
    result.append(view.left(a));
    result.append(view.mid(b, second.Length));
    result.append(view.mid(aEnd, b - aEnd));
    result.append(view.mid(a, first.Length));
    result.append(view.mid(bEnd));
    return result;
}

} // namespace pyrax
