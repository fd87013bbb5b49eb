#pragma once
// Work areas: runs of lines that begin at a line meeting a begin condition and
// end at a line meeting an end condition, each border optionally moved up or
// down by a number of lines. The area limiter of the action tree runs its
// children on the text of such areas only; the line workers use areas as line
// ranges.
//
// Areas found by one search are ascending and never share a line, and every
// area lies inside the text (Start <= Stop, both valid line indexes), so that
// they can be edited from the last to the first without moving the others.

#include "runtime/storage/properties.h"
#include "runtime/text/lines.h"
#include "runtime/text/textutils.h"
#include "runtime/text/types.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>
#include <span>
#include <vector>

namespace pyrax {

// The kind of a border condition.
// clang-format off
#define PYRAX_WORK_AREA_RESTRICTION_MEMBERS(X)                                              \
    X(warUnknown) X(warLineNumberEquals) X(warLineContains) X(warLineContainsNot)          \
    X(warLineStartsWith) X(warLineStartsNotWith) X(warLineEndsWith) X(warLineEndsNotWith)  \
    X(warLineIsEmpty) X(warLineIsNotEmpty) X(warLineEquals) X(warLineDoesNotEqual)         \
    X(warLineMatchesRegex) X(warLineDoesNotMatchRegex)
// clang-format on
PYRAX_ENUM(TWorkAreaRestriction, PYRAX_WORK_AREA_RESTRICTION_MEMBERS)
using TWorkAreaRestrictions = TEnumSet<TWorkAreaRestriction>;

// One area, every area, or the first area and FRepetitionCount more.
#define PYRAX_WORK_AREA_REPETITION_MEMBERS(X) X(warNone) X(warAll) X(warXTimes)
PYRAX_ENUM(TWorkAreaRepetition, PYRAX_WORK_AREA_REPETITION_MEMBERS)

// A text cut into the lines before an area, the area's lines and the lines behind it.
struct TTextParts {
    QString Prefix;
    QString LimitedText;
    QString Suffix;

    bool operator==(const TTextParts&) const = default;
};

// How far a border is moved: FValue lines up (vdUp) or down (vdDown).
class TWorkAreaAdjustmentInfo : public TStoredObject {
public:
    TVertDirection FVertDirection = TVertDirection::vdUp;
    std::int32_t FValue = 0;

    // Copies direction and value.
    void Assign(const TWorkAreaAdjustmentInfo& source);
    // -FValue for vdUp, +FValue for vdDown.
    std::int32_t GetAdjustmentOffset() const;

    // Stored: VertDirection, Value.
    static const TPropertyTable& PropertyTable();
    // This class's table.
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// One border of a work area: which line begins or ends it.
class TWorkAreaRestrictionInfo : public TStoredObject {
public:
    // warLineNumberEquals for editTextOfLines, warUnknown otherwise.
    explicit TWorkAreaRestrictionInfo(TEditingType editingType = TEditingType::editUnknown);

    TWorkAreaRestriction FRestriction = TWorkAreaRestriction::warUnknown;
    TWorkAreaAdjustmentInfo FAdjustmentInfo;
    // The term or pattern; not read for warLineNumberEquals by FindBorderLine.
    QString FValue;
    // Which matching line is the border (counting from 1).
    std::int32_t FOcrIndex = 1;
    TOccurrenceType FOcrType = TOccurrenceType::octIndexFromStart;
    bool FWholeWords = false;
    bool FIgnoreCase = true;

    // Copies every field and the adjustment.
    void Assign(const TWorkAreaRestrictionInfo& source);
    // The adjustment's offset (negative moves up).
    std::int32_t GetAdjustmentOffset() const { return FAdjustmentInfo.GetAdjustmentOffset(); }
    // Whether the line (its text without break, its zero-based index) meets the condition.
    bool IsLineMatch(QStringView lineText, qsizetype lineIndex) const;
    // The index of the border line among the visible lines, searching from the
    // zero-based `from`, moved by the adjustment (it may then lie outside the
    // text); -1 when no line is the border.
    std::int32_t FindBorderLine(const TLines& lines, std::int32_t from) const;
    // The same on line texts.
    std::int32_t FindBorderLine(std::span<const QStringView> lines, std::int32_t from) const;

    // Stored: OcrType, OcrIndex, IgnoreCase, WholeWords, Restriction, Value, AdjustmentInfo.
    static const TPropertyTable& PropertyTable();
    // This class's table.
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// The settings of a work area: its two borders and how many areas are wanted.
class TWorkAreaInfo : public TStoredObject {
public:
    // Both borders made for `editingType`.
    explicit TWorkAreaInfo(TEditingType editingType = TEditingType::editUnknown);

    TWorkAreaRestrictionInfo FBeginInfo;
    TWorkAreaRestrictionInfo FEndInfo;
    TWorkAreaRepetition FRepetition = TWorkAreaRepetition::warNone;
    std::int32_t FRepetitionCount = 1;

    // Copies both borders, the repetition and its count.
    void Assign(const TWorkAreaInfo& source);
    // 1 for warNone, the largest 32-bit value for warAll, FRepetitionCount + 1
    // for warXTimes (0 when that is not positive).
    std::int32_t GetRepetitions() const;

    // Stored: BeginInfo, EndInfo, Repetition, RepetitionCount.
    static const TPropertyTable& PropertyTable();
    // This class's table.
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// Registers the German display names of the restrictions (once).
void RegisterWorkAreaTexts();
// The translated display name of a restriction; empty for warUnknown.
QString GetRestrictionCaption(TWorkAreaRestriction restriction);
// The restrictions a border made for `group` may have: none for editUnknown,
// every one but warUnknown for editTextOfLines, `set` for any other group.
TWorkAreaRestrictions GetRestrictionsOfGroup(TEditingType group, TWorkAreaRestrictions set);
// What a condition's value is: 2 a number, 1 a text, 0 none; `defaultKind`
// for warUnknown.
int GetRestrictionValueKind(TWorkAreaRestriction restriction, int defaultKind);

// The area found from the zero-based line `from`: Start is the adjusted begin
// line, Stop the adjusted end line searched from the unadjusted begin line
// (that line included). {-1, -1} without a begin line; Stop -1 without an end line.
TRange FindArea(const TWorkAreaInfo& area, const TLines& lines, std::int32_t from);
// At most `maxCount` areas among the visible lines, ascending and disjoint, each
// clamped to the text. From the second area on the begin border is the next
// matching line. An area whose moved borders cross, that would share a line
// with the area before it, or that begins behind the last line is skipped; a
// missing border or a border moved above the first line ends the search.
std::vector<TRange> FindWorkAreaRanges(const TWorkAreaInfo& area, const TLines& lines, std::int32_t maxCount);
// The same on a text, cut into lines as TLines cuts it.
std::vector<TRange> FindWorkAreaRanges(const TWorkAreaInfo& area, QStringView text, std::int32_t maxCount);
// The lines 0..Start-1, Start..Stop and Stop+1..last of the text, each with its
// breaks, as the text holds them; line numbers outside the text are skipped.
TTextParts SplitTextParts(QStringView text, TRange range);

// A text cut at several areas: Gaps[i] lies before Areas[i], the last gap
// behind the last area. Views into the text that was cut.
struct TTextAreaParts {
    std::vector<QStringView> Gaps;
    std::vector<QStringView> Areas;
};
// Cuts the text at ascending, disjoint ranges (as FindWorkAreaRanges gives
// them); the pieces joined in order give the text back.
TTextAreaParts SplitTextAreas(QStringView text, std::span<const TRange> ranges);

} // namespace pyrax
