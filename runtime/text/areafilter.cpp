/*
 * Finds work areas, which are runs of lines bounded by a begin and an end border condition, and
 * cuts text around them. Line texts come either from TLines through LineTexts or from raw text
 * through TTextLineCut. FindRanges hands them to FindRawArea, which calls
 * FindUnadjustedBorderLine; that function counts occurrences with a TBorderMatcher. Each border's
 * adjustment offset then shifts the line it found. SplitTextParts and SplitTextAreas take those
 * line ranges and turn them back into character offsets with the same line cut. The property
 * tables expose the settings' fields by name, and the captions are registered for translation
 * before use.
 */
#include "runtime/text/areafilter.h"

#include "runtime/system/translation.h"
#include "runtime/text/regex.h"
#include "runtime/text/stringutils.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

namespace pyrax {

namespace {

using R = TWorkAreaRestriction;

// Indexed by restriction ordinal minus one; ordinal 0 has no caption here.
constexpr const char16_t* kRestrictionCaptions[] = {
    u"Zeile Nr. X",
    u"Zeile enthält",
    u"Zeile enthält nicht",
    u"Zeile beginnt mit",
    u"Zeile beginnt nicht mit",
    u"Zeile endet mit",
    u"Zeile endet nicht mit",
    u"Zeile ist leer",
    u"Zeile ist nicht leer",
    u"Zeile entspricht",
    u"Zeile entspricht nicht",
    u"Zeile enthält Regex-Muster",
    u"Zeile enthält nicht Regex-Muster",
};
// Keeps the captions aligned with the enum when a restriction is added or removed.
static_assert(std::size(kRestrictionCaptions) == EnumCount<TWorkAreaRestriction>() - 1,
              "one caption per restriction but warUnknown");

// Saturates instead of wrapping, so 3000000000 becomes 2147483647.
std::int32_t ClampToInt32(qint64 value)
{
    return static_cast<std::int32_t>(
        std::clamp<qint64>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A border's condition made ready for testing many lines: the pattern is
// compiled and the number read once.
class TBorderMatcher {
public:
    // Only a reference to the border is kept, so the border must outlive the matcher.
    explicit TBorderMatcher(const TWorkAreaRestrictionInfo& border) : FBorder(border)
    {
        if (border.FRestriction == R::warLineMatchesRegex || border.FRestriction == R::warLineDoesNotMatchRegex) {
            // An empty pattern leaves FRegex null: then the regex test never matches and its
            // negation matches every line.
            if (!border.FValue.isEmpty())
                FRegex = TRegex::Get(border.FValue, TRegex::TOptions{ border.FIgnoreCase, false });
        } else if (border.FRestriction == R::warLineNumberEquals) {
            // Only the line-number restriction reads FValue as a number; the other restrictions
            // use it as text.
            FLineNumber = IntegerFromText(border.FValue);
        }
    }

    bool Matches(QStringView line, qsizetype index) const
    {
        const QString& term = FBorder.FValue;
        const bool ic = FBorder.FIgnoreCase;
        const bool ww = FBorder.FWholeWords;
        switch (FBorder.FRestriction) {
        case R::warLineNumberEquals:
            // The index is zero-based and the stored number one-based, so index 4 matches the
            // value 5.
            return FLineNumber && *FLineNumber == static_cast<qint64>(index) + 1;
        case R::warLineContains:
            return ContainsTerm(term, line, ic, ww);
        case R::warLineContainsNot:
            return !ContainsTerm(term, line, ic, ww);
        case R::warLineStartsWith:
            return StartsWithTerm(term, line, ic, ww);
        case R::warLineStartsNotWith:
            return !StartsWithTerm(term, line, ic, ww);
        case R::warLineEndsWith:
            return EndsWithTerm(term, line, ic, ww);
        case R::warLineEndsNotWith:
            return !EndsWithTerm(term, line, ic, ww);
        case R::warLineIsEmpty:
            return line.isEmpty();
        case R::warLineIsNotEmpty:
            return !line.isEmpty();
        case R::warLineEquals:
            // Exact comparison: the ignore-case and whole-word settings are not applied here.
            return line == QStringView(term);
        case R::warLineDoesNotEqual:
            return line != QStringView(term);
        case R::warLineMatchesRegex:
            return FRegex && FRegex->Matches(line);
        case R::warLineDoesNotMatchRegex:
            return !(FRegex && FRegex->Matches(line));
        case R::warUnknown:
            break;
        }
        // warUnknown, and any value outside the switch, matches no line.
        return false;
    }

private:
    const TWorkAreaRestrictionInfo& FBorder;
    std::shared_ptr<const TRegex> FRegex;
    std::optional<qint64> FLineNumber;
};

// The border line before its adjustment, or -1.
std::int32_t FindUnadjustedBorderLine(const TWorkAreaRestrictionInfo& border, std::span<const QStringView> lines,
                                      std::int32_t from)
{
    const qint64 count = static_cast<qint64>(lines.size());
    const qint64 a = std::max<qint64>(from, 0);
    const bool fromEnd = border.FOcrType == TOccurrenceType::octIndexFromEnd;
    if (border.FRestriction == R::warLineNumberEquals) {
        const qint64 line = fromEnd ? count - border.FOcrIndex : a + border.FOcrIndex - 1;
        return line >= a && line < count ? static_cast<std::int32_t>(line) : -1;
    }
    // An occurrence index of zero or less never finds a line.
    if (border.FOcrIndex <= 0 || a >= count)
        return -1;
    const TBorderMatcher matcher(border);
    std::int32_t matches = 0;
    if (fromEnd) {
        // Even counting from the end, the search stops at a and never looks before the start line.
        for (qint64 i = count - 1; i >= a; --i) {
            // The counter only rises on a match, so this returns the line of the FOcrIndex-th
            // matching line.
            if (matcher.Matches(lines[i], i) && ++matches == border.FOcrIndex)
                return static_cast<std::int32_t>(i);
        }
    } else {
        for (qint64 i = a; i < count; ++i) {
            if (matcher.Matches(lines[i], i) && ++matches == border.FOcrIndex)
                return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t Adjusted(std::int32_t line, std::int32_t offset)
{
    return ClampToInt32(static_cast<qint64>(line) + offset);
}

// The unadjusted begin and end lines of the area found from `from` (-1 where missing).
struct TRawArea {
    std::int32_t Begin = -1;
    std::int32_t End = -1;
};

TRawArea FindRawArea(const TWorkAreaInfo& area, std::span<const QStringView> lines, std::int32_t from)
{
    TRawArea raw;
    raw.Begin = FindUnadjustedBorderLine(area.FBeginInfo, lines, from);
    // The end search starts at the begin line itself, so both borders may fall on one line;
    // without a begin, no end is searched.
    if (raw.Begin >= 0)
        raw.End = FindUnadjustedBorderLine(area.FEndInfo, lines, raw.Begin);
    return raw;
}

// One view per line in list order, so a view's index is the line index the matchers see.
std::vector<QStringView> LineTexts(const TLines& lines)
{
    std::vector<QStringView> texts;
    texts.reserve(static_cast<std::size_t>(lines.GetCount()));
    for (const auto& line : lines.List())
        texts.emplace_back(line->Text());
    return texts;
}

// A text cut as TLines cuts it (CR LF, CR, LF and NUL end a line): the start
// of every line, plus the text's length; and each line's text without its break.
struct TTextLineCut {
    std::vector<qsizetype> Starts;
    std::vector<QStringView> Texts;

    explicit TTextLineCut(QStringView text, bool withTexts)
    {
        const char16_t* data = text.utf16();
        const qsizetype size = text.size();
        qsizetype lineStart = 0;
        for (qsizetype pos = 0; pos < size;) {
            const char16_t c = data[pos];
            // Any character above CR cannot end a line, which skips most characters with one
            // comparison.
            if (c > u'\r' || (c != u'\r' && c != u'\n' && c != 0)) {
                ++pos;
                continue;
            }
            qsizetype next = pos + 1;
            // CR followed by LF counts as one break.
            if (c == u'\r' && next < size && data[next] == u'\n')
                ++next;
            Starts.push_back(lineStart);
            if (withTexts)
                Texts.push_back(text.sliced(lineStart, pos - lineStart));
            lineStart = pos = next;
        }
        // A last line without a break still counts, but a trailing break adds no empty line: "a\n"
        // gives Starts {0, 2}, and "a\r\nb" gives {0, 3, 4}.
        if (lineStart < size) {
            Starts.push_back(lineStart);
            if (withTexts)
                Texts.push_back(text.sliced(lineStart));
        }
        // The closing entry lets Offset(Count()) return the text length; empty text gives Starts
        // {0} and Count 0.
        Starts.push_back(size);
    }

    qsizetype Count() const { return static_cast<qsizetype>(Starts.size()) - 1; }
    // The offset of line `index`, clamped to the text: 0 before it, the length behind it.
    qsizetype Offset(qint64 index) const
    {
        // Out-of-range indexes are clamped: Offset(-3) is 0, and any index past the last line
        // gives the text length.
        return Starts[static_cast<std::size_t>(std::clamp<qint64>(index, 0, Count()))];
    }
};

// Collects at most maxCount ranges in ascending order, none of them sharing a line, each clamped
// to the last line.
std::vector<TRange> FindRanges(const TWorkAreaInfo& source, std::span<const QStringView> lines, std::int32_t maxCount)
{
    std::vector<TRange> ranges;
    // Line indexes are int32, so the count is capped first; with no lines lastLine is -1, and no
    // range is kept.
    const std::int32_t lastLine =
        static_cast<std::int32_t>(std::min<std::size_t>(lines.size(), std::numeric_limits<std::int32_t>::max())) - 1;
    // A copy, so the begin occurrence can be rewritten for later rounds without touching the
    // caller's settings.
    TWorkAreaInfo area(source);
    const std::int32_t beginOffset = area.FBeginInfo.GetAdjustmentOffset();
    const std::int32_t endOffset = area.FEndInfo.GetAdjustmentOffset();
    std::int32_t a = -1;
    bool first = true;
    while (static_cast<std::int32_t>(ranges.size()) < maxCount) {
        // After the first area, the begin border is the first match after the previous end,
        // whatever occurrence was configured.
        if (!first) {
            area.FBeginInfo.FOcrType = TOccurrenceType::octIndexFromStart;
            area.FBeginInfo.FOcrIndex = 1;
        }
        first = false;
        const TRawArea raw = FindRawArea(area, lines, a + 1);
        // With no begin or end left, no further areas exist.
        if (raw.Begin < 0 || raw.End < 0)
            break;
        TRange range{ Adjusted(raw.Begin, beginOffset), Adjusted(raw.End, endOffset) };
        // A border adjusted before the text ends the whole search, not just this area.
        if (range.Start < 0 || range.Stop < 0)
            break;
        // The end line found is never before the begin line, so the search moves on.
        a = raw.End;
        // Borders moved past each other, an area behind the text or one that
        // would share lines with the area before: no area, as editing it would
        // duplicate or lose lines.
        if (range.Stop < range.Start || range.Start > lastLine)
            continue;
        // For example, with the previous area ending at 7 and this one starting at 6 after its
        // offset, this area is dropped.
        if (!ranges.empty() && range.Start <= ranges.back().Stop)
            continue;
        // With 10 lines, an end at 9 moved down by 3 becomes 12 and is cut back to 9.
        range.Stop = std::min(range.Stop, lastLine);
        ranges.push_back(range);
    }
    return ranges;
}

} // namespace

// --- TWorkAreaAdjustmentInfo -----------------------------------------------

void TWorkAreaAdjustmentInfo::Assign(const TWorkAreaAdjustmentInfo& source)
{
    FVertDirection = source.FVertDirection;
    FValue = source.FValue;
}

// Upward moves are negative offsets, so up by 2 gives -2. The lowest int32 cannot be negated and
// yields the highest int32 instead.
std::int32_t TWorkAreaAdjustmentInfo::GetAdjustmentOffset() const
{
    if (FVertDirection == TVertDirection::vdUp)
        return FValue == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -FValue;
    return FValue;
}

const TPropertyTable& TWorkAreaAdjustmentInfo::PropertyTable()
{
    using C = TWorkAreaAdjustmentInfo;
    // Built once on first call; the names here are the keys under which the fields are exposed.
    static const TPropertyTable table(u"TWorkAreaAdjustmentInfo", {
                                                                      Property("VertDirection", &C::FVertDirection),
                                                                      Property("Value", &C::FValue),
                                                                  });
    return table;
}

// --- TWorkAreaRestrictionInfo ----------------------------------------------

TWorkAreaRestrictionInfo::TWorkAreaRestrictionInfo(TEditingType editingType)
    : FRestriction(editingType == TEditingType::editTextOfLines ? R::warLineNumberEquals : R::warUnknown)
{
}

// Copies every setting, including the nested adjustment through its own Assign.
void TWorkAreaRestrictionInfo::Assign(const TWorkAreaRestrictionInfo& source)
{
    FRestriction = source.FRestriction;
    FAdjustmentInfo.Assign(source.FAdjustmentInfo);
    FValue = source.FValue;
    FOcrIndex = source.FOcrIndex;
    FOcrType = source.FOcrType;
    FWholeWords = source.FWholeWords;
    FIgnoreCase = source.FIgnoreCase;
}

// Builds a matcher, and compiles any regex, on every call; multi-line searches build one matcher
// per search instead.
bool TWorkAreaRestrictionInfo::IsLineMatch(QStringView lineText, qsizetype lineIndex) const
{
    return TBorderMatcher(*this).Matches(lineText, lineIndex);
}

std::int32_t TWorkAreaRestrictionInfo::FindBorderLine(const TLines& lines, std::int32_t from) const
{
    // Line texts are gathered as views in TLines order, so the span overload sees the same
    // indexes.
    const std::vector<QStringView> texts = LineTexts(lines);
    return FindBorderLine(texts, from);
}

std::int32_t TWorkAreaRestrictionInfo::FindBorderLine(std::span<const QStringView> lines, std::int32_t from) const
{
    const std::int32_t line = FindUnadjustedBorderLine(*this, lines, from);
    // Only a border that is not found gives -1; an adjusted line may still be negative or past the
    // last line.
    return line < 0 ? -1 : Adjusted(line, GetAdjustmentOffset());
}

const TPropertyTable& TWorkAreaRestrictionInfo::PropertyTable()
{
    using C = TWorkAreaRestrictionInfo;
    static const TPropertyTable table(u"TWorkAreaRestrictionInfo", {
                                                                       Property("OcrType", &C::FOcrType),
                                                                       Property("OcrIndex", &C::FOcrIndex),
                                                                       Property("IgnoreCase", &C::FIgnoreCase),
                                                                       Property("WholeWords", &C::FWholeWords),
                                                                       Property("Restriction", &C::FRestriction),
                                                                       Property("Value", &C::FValue),
                                                                       Property("AdjustmentInfo", &C::FAdjustmentInfo),
                                                                   });
    return table;
}

// --- TWorkAreaInfo ---------------------------------------------------------

TWorkAreaInfo::TWorkAreaInfo(TEditingType editingType) : FBeginInfo(editingType), FEndInfo(editingType)
{
}

void TWorkAreaInfo::Assign(const TWorkAreaInfo& source)
{
    FBeginInfo.Assign(source.FBeginInfo);
    FEndInfo.Assign(source.FEndInfo);
    FRepetition = source.FRepetition;
    FRepetitionCount = source.FRepetitionCount;
}

std::int32_t TWorkAreaInfo::GetRepetitions() const
{
    // The result counts the areas to process; warAll stands for no limit.
    switch (FRepetition) {
    case TWorkAreaRepetition::warNone:
        return 1;
    case TWorkAreaRepetition::warAll:
        return std::numeric_limits<std::int32_t>::max();
    case TWorkAreaRepetition::warXTimes:
        // X times means one area plus that many repeats: 2 gives 3. A count of -5 gives 0 instead
        // of a negative value.
        return std::max(0, ClampToInt32(static_cast<qint64>(FRepetitionCount) + 1));
    }
    // Reached only for values outside the enum.
    return 1;
}

const TPropertyTable& TWorkAreaInfo::PropertyTable()
{
    using C = TWorkAreaInfo;
    static const TPropertyTable table(u"TWorkAreaInfo", {
                                                            Property("BeginInfo", &C::FBeginInfo),
                                                            Property("EndInfo", &C::FEndInfo),
                                                            Property("Repetition", &C::FRepetition),
                                                            Property("RepetitionCount", &C::FRepetitionCount),
                                                        });
    return table;
}

// --- Free routines ---------------------------------------------------------

void RegisterWorkAreaTexts()
{
    // Static local initialisation runs the registration once, even with concurrent callers.
    static const bool done = [] {
        for (const char16_t* caption : kRestrictionCaptions)
            RegisterText(QString::fromUtf16(caption));
        return true;
    }();
    (void)done;
}

QString GetRestrictionCaption(TWorkAreaRestriction restriction)
{
    // Captions are registered before the first translation lookup.
    RegisterWorkAreaTexts();
    const int ordinal = static_cast<int>(restriction);
    // warUnknown and out-of-range ordinals have no caption and yield an empty string.
    if (ordinal < 1 || ordinal >= EnumCount<TWorkAreaRestriction>())
        return {};
    return Tr(QString::fromUtf16(kRestrictionCaptions[ordinal - 1]));
}

TWorkAreaRestrictions GetRestrictionsOfGroup(TEditingType group, TWorkAreaRestrictions set)
{
    // Text-of-lines editing offers every restriction but warUnknown, ignoring the given set; other
    // known groups keep the set unchanged.
    switch (group) {
    case TEditingType::editUnknown:
        return {};
    case TEditingType::editTextOfLines: {
        TWorkAreaRestrictions all = TWorkAreaRestrictions::all();
        all.exclude(R::warUnknown);
        return all;
    }
    default:
        return set;
    }
}

int GetRestrictionValueKind(TWorkAreaRestriction restriction, int defaultKind)
{
    // 2 for the line number, 1 for restrictions that take a term or pattern, 0 for the empty
    // tests; warUnknown falls back to defaultKind.
    switch (restriction) {
    case R::warLineNumberEquals:
        return 2;
    case R::warLineContains:
    case R::warLineContainsNot:
    case R::warLineStartsWith:
    case R::warLineStartsNotWith:
    case R::warLineEndsWith:
    case R::warLineEndsNotWith:
    case R::warLineEquals:
    case R::warLineDoesNotEqual:
    case R::warLineMatchesRegex:
    case R::warLineDoesNotMatchRegex:
        return 1;
    case R::warLineIsEmpty:
    case R::warLineIsNotEmpty:
        return 0;
    case R::warUnknown:
        break;
    }
    return defaultKind;
}

// Finds one area only, with no overlap check and no clamping to the last line, so adjusted lines
// may be negative or past the text.
TRange FindArea(const TWorkAreaInfo& area, const TLines& lines, std::int32_t from)
{
    const std::vector<QStringView> texts = LineTexts(lines);
    const TRawArea raw = FindRawArea(area, texts, from);
    // An end that is not found is returned as -1 while the begin stays valid.
    if (raw.Begin < 0)
        return TRange{ -1, -1 };
    return TRange{ Adjusted(raw.Begin, area.FBeginInfo.GetAdjustmentOffset()),
                   raw.End < 0 ? -1 : Adjusted(raw.End, area.FEndInfo.GetAdjustmentOffset()) };
}

std::vector<TRange> FindWorkAreaRanges(const TWorkAreaInfo& area, const TLines& lines, std::int32_t maxCount)
{
    const std::vector<QStringView> texts = LineTexts(lines);
    return FindRanges(area, texts, maxCount);
}

// Cutting with TTextLineCut makes these line indexes match the offsets SplitTextAreas uses for the
// same text.
std::vector<TRange> FindWorkAreaRanges(const TWorkAreaInfo& area, QStringView text, std::int32_t maxCount)
{
    const TTextLineCut cut(text, true);
    return FindRanges(area, cut.Texts, maxCount);
}

// Line indexes become character offsets. For "a\nb\nc\n" with range {1, 1}, Starts is {0, 2, 4,
// 6}, so the prefix is "a\n", the limited text "b\n" and the suffix "c\n".
TTextParts SplitTextParts(QStringView text, TRange range)
{
    const TTextLineCut cut(text, false);
    const qsizetype areaStart = cut.Offset(range.Start);
    // An area that ends before it begins has no lines of its own.
    const qsizetype areaEnd = std::max(areaStart, cut.Offset(static_cast<qint64>(range.Stop) + 1));
    TTextParts parts;
    // Prefix, area and suffix join back into the whole text, since each starts where the previous
    // one ends.
    parts.Prefix = text.first(areaStart).toString();
    parts.LimitedText = text.sliced(areaStart, areaEnd - areaStart).toString();
    parts.Suffix = text.sliced(areaEnd).toString();
    return parts;
}

// Gaps gets one more entry than Areas: gap i comes before area i, and the last gap follows the
// last area.
TTextAreaParts SplitTextAreas(QStringView text, std::span<const TRange> ranges)
{
    const TTextLineCut cut(text, false);
    TTextAreaParts parts;
    parts.Gaps.reserve(ranges.size() + 1);
    parts.Areas.reserve(ranges.size());
    qsizetype pos = 0;
    for (const TRange& range : ranges) {
        // Never moves back before the previous area's end, so an overlapping or out-of-order range
        // starts there instead.
        const qsizetype start = std::max(pos, cut.Offset(range.Start));
        const qsizetype end = std::max(start, cut.Offset(static_cast<qint64>(range.Stop) + 1));
        parts.Gaps.push_back(text.sliced(pos, start - pos));
        parts.Areas.push_back(text.sliced(start, end - start));
        // Each area ends after the line break of its last line, so the next gap starts on a fresh
        // line.
        pos = end;
    }
    parts.Gaps.push_back(text.sliced(pos));
    return parts;
}

} // namespace pyrax
