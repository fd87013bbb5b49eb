/*
 * Finds, counts, reads and replaces parts of a text chosen by a plain term, a regular expression,
 * a class of characters or a range of positions. Work inside uses 0-based offsets. Results come
 * back as TRangeInfo, with a 1-based StartPos and an EndPos one past the part (a default
 * TRangeInfo when nothing is found), or as TReplaceResult, whose flag tells whether a part was
 * replaced. An occurrence counted from the end becomes a forward index: count all occurrences,
 * take n = count - index + 1, then look up the n-th from the start. TTextInfo picks the term
 * search or TRegExInfo by FRegex, and the character-class functions share one walk over
 * alternating counted and uncounted segments.
 */
#include "runtime/text/stringslib.h"

#include "runtime/text/fastreplace.h"
#include "runtime/text/findunits.h"
#include "runtime/text/stringutils.h"

#include <algorithm>
#include <utility>

namespace pyrax {

namespace {

bool FromEnd(const TOccurenceInfo& occurrence)
{
    // Only octIndexFromEnd is mirrored; every other type counts from the start.
    return occurrence.FOcrType == TOccurrenceType::octIndexFromEnd;
}

// Where the next successive search starts: behind the match, one character
// further after an empty match, never between the halves of a surrogate pair
// (the same rule TRegex follows for its own walks).
qsizetype NextSearchOffset(QStringView text, const TRegexMatch& match)
{
    // An empty match at offset 4 moves the next search to 5.
    qsizetype next = match.End > match.Start ? match.End : match.End + 1;
    // A search never starts on the low half of a surrogate pair.
    if (next > 0 && next < text.size() && text.at(next).isLowSurrogate() && text.at(next - 1).isHighSurrogate())
        ++next;
    return next;
}

// The number of counted segments of text[from..]: every matching character,
// or every run of them for the group classes.
qsizetype CountCounted(QStringView text, TCharType charType, qsizetype from)
{
    // For a group type each run of adjacent matching characters counts once. With matching C and
    // other u, "CCuC" counts 3 characters, or 2 runs for a group type.
    const bool group = IsGroupCharType(charType);
    qsizetype count = 0;
    bool previous = false;
    // A negative start is treated as 0. previous starts false, so a run cut by `from` counts from
    // there.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i) {
        const bool match = IsCharOfType(text[i], charType);
        if (match && (!group || !previous))
            ++count;
        previous = match;
    }
    return count;
}

// The n-th counted segment of text[from..] (a segment boundary at `from`).
std::optional<TTypeSegment> NthCounted(QStringView text, TCharType charType, qsizetype from, qsizetype n)
{
    // n below 1 finds nothing. A from-end index larger than the count produces such an n.
    if (n < 1)
        return std::nullopt;
    const bool group = IsGroupCharType(charType);
    qsizetype count = 0;
    bool previous = false;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i) {
        const bool match = IsCharOfType(text[i], charType);
        if (match && (!group || !previous) && ++count == n) {
            // For a group type the segment stretches to the end of its run; otherwise it is one
            // character.
            qsizetype end = i + 1;
            if (group) {
                while (end < text.size() && IsCharOfType(text[end], charType))
                    ++end;
            }
            return TTypeSegment{ i, end - i, true };
        }
        previous = match;
    }
    return std::nullopt;
}

qsizetype FromStartPos(qsizetype startPos)
{
    // Public start positions are 1-based and are turned into 0-based offsets: 0 and 1 both mean
    // the start of the text, and 5 becomes offset 4.
    return startPos <= 1 ? 0 : startPos - 1;
}

TReplaceResult Unchanged(const QString& text)
{
    return TReplaceResult{ text, false };
}

// Reports a change even when newText equals the part it replaces. start and length must lie inside
// text.
TReplaceResult Spliced(const QString& text, qsizetype start, qsizetype length, const QString& newText)
{
    QString result;
    result.reserve(text.size() - length + newText.size());
    result.append(QStringView(text).first(start));
    result.append(newText);
    result.append(QStringView(text).sliced(start + length));
    return TReplaceResult{ std::move(result), true };
}

} // namespace

TRangeInfo MakeTextRange(QStringView text, qsizetype start, qsizetype length)
{
    // An empty, negative or overrunning range gives a default TRangeInfo.
    if (length <= 0 || start < 0 || start + length > text.size())
        return {};
    TRangeInfo range;
    // Stored 1-based, with EndPos one past the end: offset 1, length 2 in "hello" gives StartPos
    // 2, EndPos 4 and "el".
    range.StartPos = static_cast<std::int32_t>(start + 1);
    range.Length = static_cast<std::int32_t>(length);
    range.EndPos = range.StartPos + range.Length;
    range.StartPosInRange = true;
    // Only a part that stops before the last character has EndPos inside the text; one ending on
    // the last character has EndPos size + 1.
    range.EndPosInRange = range.EndPos <= text.size();
    range.MatchedText = text.mid(start, length).toString();
    return range;
}

// --- Terms -------------------------------------------------------------------

TTermSearch::TTermSearch(const QString& text, const QString& term, bool ignoreCase, bool wholeWords)
    : FWholeWords(wholeWords)
{
    // Nothing can match a term that is empty or longer than the text; spare
    // the upper-casing then.
    const bool searchable = !term.isEmpty() && term.size() <= text.size();
    // Case is ignored by upper-casing text and term alike. The text stays uncased when the term
    // cannot match anyway.
    FText = ignoreCase && searchable ? UpCaseUnits(text) : text;
    FTerm = ignoreCase ? UpCaseUnits(term) : term;
}

qsizetype TTermSearch::Nth(qsizetype n, qsizetype from) const
{
    if (n < 1 || FTerm.isEmpty())
        return -1;
    qsizetype count = 0;
    qsizetype position = std::max<qsizetype>(from, 0);
    for (;;) {
        // Hits may overlap: after each hit the search moves on one unit, so "aa" in "aaa" hits at
        // 0 and at 1. IsWholeWord takes a 1-based position, hence hit + 1.
        const qsizetype hit = FindUnits(FText, FTerm, position);
        if (hit < 0)
            return -1;
        if ((!FWholeWords || IsWholeWord(FTerm, FText, hit + 1)) && ++count == n)
            return hit;
        position = hit + 1;
    }
}

qsizetype TTermSearch::Count(qsizetype from) const
{
    if (FTerm.isEmpty())
        return 0;
    qsizetype count = 0;
    qsizetype position = std::max<qsizetype>(from, 0);
    for (;;) {
        const qsizetype hit = FindUnits(FText, FTerm, position);
        if (hit < 0)
            return count;
        // A hit that is not a whole word is passed by one unit, so a whole-word hit overlapping it
        // can still be found.
        if (FWholeWords && !IsWholeWord(FTerm, FText, hit + 1)) {
            position = hit + 1;
            continue;
        }
        ++count;
        // Counted hits do not overlap, because the next search starts behind the term: "aa" in
        // "aaaa" counts 2.
        position = hit + FTerm.size();
    }
}

qsizetype TTermSearch::Find(const TOccurenceInfo& occurrence, qsizetype from) const
{
    if (occurrence.FOcrIndex < 1 || FTerm.isEmpty())
        return -1;
    // An index above the count gives a mirrored n below 1, for which Nth returns -1.
    if (!FromEnd(occurrence))
        return Nth(occurrence.FOcrIndex, from);
    // Counting from the end takes the non-overlapping count, then the
    // overlapping occurrence with the mirrored index.
    return Nth(Count(from) - occurrence.FOcrIndex + 1, from);
}

// --- Regular expressions -------------------------------------------------------

std::optional<TRegexMatch> FindNthMatchFrom(const TRegex& regex, QStringView text, qsizetype n, qsizetype from)
{
    // from may equal the text size, so an empty match at the very end can still be found.
    if (n < 1 || from < 0 || from > text.size())
        return std::nullopt;
    // From the start, the regex's own FindNth walks the text. From a later offset, matches are
    // stepped through with FindFrom, each next search placed by NextSearchOffset.
    if (from == 0)
        return regex.FindNth(text, n);
    qsizetype count = 0;
    while (from <= text.size()) {
        const auto match = regex.FindFrom(text, from);
        if (!match)
            break;
        if (++count == n)
            return match;
        from = NextSearchOffset(text, *match);
    }
    return std::nullopt;
}

qsizetype CountMatchesFrom(const TRegex& regex, QStringView text, qsizetype from)
{
    if (from < 0 || from > text.size())
        return 0;
    // Uses the same split as FindNthMatchFrom, so from-end indexes mirror the same walk.
    if (from == 0)
        return regex.CountMatches(text);
    qsizetype count = 0;
    while (from <= text.size()) {
        const auto match = regex.FindFrom(text, from);
        if (!match)
            break;
        ++count;
        from = NextSearchOffset(text, *match);
    }
    return count;
}

std::optional<TRegexMatch> FindMatchOccurrenceFrom(const TRegex& regex, QStringView text,
                                                   const TOccurenceInfo& occurrence, qsizetype from)
{
    if (occurrence.FOcrIndex < 1)
        return std::nullopt;
    // With 5 matches, the 2nd from the end is n = 4. An index above 5 makes n zero or below, and
    // nothing is found.
    const qsizetype n =
        FromEnd(occurrence) ? CountMatchesFrom(regex, text, from) - occurrence.FOcrIndex + 1 : occurrence.FOcrIndex;
    return FindNthMatchFrom(regex, text, n, from);
}

std::shared_ptr<const TRegex> TRegExInfo::Compiled() const
{
    // An empty pattern compiles to nothing, so each caller returns a default range or the
    // unchanged text.
    if (FRegEx.isEmpty())
        return nullptr;
    return TRegex::Get(FRegEx, TRegex::TOptions{ FIgnoreCase, FMultiLine });
}

qsizetype TRegExInfo::CountMatches(const QString& text) const
{
    const auto regex = Compiled();
    return regex ? regex->CountMatches(text) : 0;
}

TRangeInfo TRegExInfo::FindMatch(const QString& text, qsizetype n, qsizetype startOffset) const
{
    const auto regex = Compiled();
    if (!regex)
        return {};
    // startOffset is a 1-based position; FindFirstMatch passes 1 to search from the start.
    const auto match = FindNthMatchFrom(*regex, text, n, FromStartPos(startOffset));
    return match ? MakeTextRange(text, match->Start, match->Length()) : TRangeInfo{};
}

TRangeInfo TRegExInfo::FindFirstMatch(const QString& text) const
{
    return FindMatch(text, 1, 1);
}

TRangeInfo TRegExInfo::FindMatchOccurrence(const QString& text, const TOccurenceInfo& occurrence) const
{
    const auto regex = Compiled();
    if (!regex)
        return {};
    const auto match = FindMatchOccurrenceFrom(*regex, text, occurrence, 0);
    return match ? MakeTextRange(text, match->Start, match->Length()) : TRangeInfo{};
}

QString TRegExInfo::GetTextPart(const QString& text, const TOccurenceInfo& occurrence) const
{
    return FindMatchOccurrence(text, occurrence).MatchedText;
}

QString TRegExInfo::GetTextPart(const QString& text) const
{
    return FindFirstMatch(text).MatchedText;
}

TReplaceResult TRegExInfo::ReplaceMatch(const QString& text, const QString& newText, qsizetype n) const
{
    const auto regex = Compiled();
    // A missing pattern or an n below 1 leaves the text unchanged; otherwise found reports whether
    // an n-th match existed.
    if (!regex || n < 1)
        return Unchanged(text);
    bool found = false;
    QString result = regex->ReplaceNth(text, newText, n, &found);
    return TReplaceResult{ std::move(result), found };
}

TReplaceResult TRegExInfo::ReplaceMatchOccurrence(const QString& text, const QString& newText,
                                                  const TOccurenceInfo& occurrence) const
{
    const auto regex = Compiled();
    if (!regex)
        return Unchanged(text);
    // For octAll every match is replaced, and the text counts as changed only when at least one
    // was.
    if (occurrence.FOcrType == TOccurrenceType::octAll) {
        qsizetype count = 0;
        QString result = regex->Replace(text, newText, true, &count);
        return TReplaceResult{ std::move(result), count > 0 };
    }
    if (occurrence.FOcrIndex < 1)
        return Unchanged(text);
    // From the end, the count over the whole text is used: with 3 matches, index 1 replaces the
    // 3rd.
    const qsizetype n =
        FromEnd(occurrence) ? regex->CountMatches(text) - occurrence.FOcrIndex + 1 : occurrence.FOcrIndex;
    if (n < 1)
        return Unchanged(text);
    bool found = false;
    QString result = regex->ReplaceNth(text, newText, n, &found);
    return TReplaceResult{ std::move(result), found };
}

TReplaceResult TRegExInfo::ReplaceFirstOrAll(const QString& text, const QString& newText) const
{
    const auto regex = Compiled();
    if (!regex)
        return Unchanged(text);
    qsizetype count = 0;
    // FReplaceAll chooses between the first match and every match; the replaced count sets the
    // flag.
    QString result = regex->Replace(text, newText, FReplaceAll, &count);
    return TReplaceResult{ std::move(result), count > 0 };
}

TReplaceResult TRegExInfo::ReplaceMatchesWithFunction(const QString& text) const
{
    const auto regex = Compiled();
    if (!regex || !FStringFunc)
        return Unchanged(text);
    qsizetype count = 0;
    // Each matched text is replaced by what FStringFunc returns for it.
    QString result = regex->ReplaceWithFunction(
        text, [this](QStringView matched) { return FStringFunc(matched.toString()); }, &count);
    return TReplaceResult{ std::move(result), count > 0 };
}

// --- TTextInfo -----------------------------------------------------------------

std::int32_t TTextInfo::GetOccurrencePos(qsizetype n, const QString& text) const
{
    // Returns the 1-based position of the n-th, possibly overlapping, hit of FText, or 0 when
    // there is none.
    const qsizetype hit = TTermSearch(text, FText, FIgnoreCase, FWholeWords).Nth(n);
    return hit < 0 ? 0 : static_cast<std::int32_t>(hit + 1);
}

std::int32_t TTextInfo::GetOccurrencePosFromEnd(const QString& text) const
{
    const TTermSearch search(text, FText, FIgnoreCase, FWholeWords);
    // Takes FOcrInfo's index but always counts from the end, whatever FOcrType says.
    const qsizetype hit = search.Find(MakeOccurenceInfo(TOccurrenceType::octIndexFromEnd, FOcrInfo.FOcrIndex));
    return hit < 0 ? 0 : static_cast<std::int32_t>(hit + 1);
}

TRangeInfo TTextInfo::GetOccurrenceRange(const QString& text) const
{
    // With FRegex, FText is the pattern and the range comes from its match; otherwise the range
    // has the term's length at the found offset.
    if (FRegex)
        return CreateRegExInfo().FindMatchOccurrence(text, FOcrInfo);
    const qsizetype hit = TTermSearch(text, FText, FIgnoreCase, FWholeWords).Find(FOcrInfo);
    return hit < 0 ? TRangeInfo{} : MakeTextRange(text, hit, FText.size());
}

QString TTextInfo::GetOccurrenceText(const QString& text) const
{
    // For a plain term the text of the occurrence is the term itself, returned without searching
    // the text.
    if (!FRegex)
        return FText;
    return CreateRegExInfo().FindMatchOccurrence(text, FOcrInfo).MatchedText;
}

TReplaceResult TTextInfo::ReplaceByOccurrence(const QString& text, const QString& newText) const
{
    if (FRegex)
        return CreateRegExInfo().ReplaceMatchOccurrence(text, newText, FOcrInfo);
    // An empty term replaces nothing.
    if (FText.isEmpty())
        return Unchanged(text);
    if (FOcrInfo.FOcrType == TOccurrenceType::octAll) {
        TReplaceFlags flags{ TReplaceFlag::rfReplaceAll };
        flags.set(TReplaceFlag::rfIgnoreCase, FIgnoreCase);
        flags.set(TReplaceFlag::rfWholeWordsOnly, FWholeWords);
        // Found only when some occurrence qualifies (whole words included), so
        // a text that holds the term only inside words is not reported as changed.
        if (CountTermHits(text, FText, flags) == 0)
            return Unchanged(text);
        return TReplaceResult{ FastStringReplace(text, FText, newText, flags), true };
    }
    // One chosen occurrence is cut out by the term's length and replaced.
    const qsizetype hit = TTermSearch(text, FText, FIgnoreCase, FWholeWords).Find(FOcrInfo);
    if (hit < 0)
        return Unchanged(text);
    return Spliced(text, hit, FText.size(), newText);
}

TRegExInfo TTextInfo::CreateRegExInfo() const
{
    TRegExInfo info;
    info.FRegEx = FText;
    // Only one match is replaced through this info; FMultiLine keeps its default.
    info.FReplaceAll = false;
    info.FIgnoreCase = FIgnoreCase;
    return info;
}

// --- Character classes ---------------------------------------------------------

void ForEachTypeSegment(QStringView text, TCharType charType, qsizetype from,
                        const std::function<bool(const TTypeSegment&)>& visit)
{
    // Splits text[from..] into alternating segments. Each uncounted run is one segment, and each
    // counted character, or run for a group type, is one segment: "uuCCu" gives "uu", "C", "C",
    // "u", or "uu", "CC", "u" for a group type.
    const bool group = IsGroupCharType(charType);
    qsizetype i = std::max<qsizetype>(from, 0);
    while (i < text.size()) {
        const qsizetype start = i;
        const bool counted = IsCharOfType(text[i], charType);
        ++i;
        if (counted) {
            if (group) {
                while (i < text.size() && IsCharOfType(text[i], charType))
                    ++i;
            }
        } else {
            while (i < text.size() && !IsCharOfType(text[i], charType))
                ++i;
        }
        // A visitor that returns false ends the walk.
        if (!visit(TTypeSegment{ start, i - start, counted }))
            return;
    }
}

TStringArray SplitByCharType(const QString& text, TCharType charType)
{
    TStringArray segments;
    ForEachTypeSegment(text, charType, 0, [&](const TTypeSegment& segment) {
        // The segments cover every character once and in order, so joining them gives back the
        // text.
        segments.Add(text.mid(segment.Start, segment.Length));
        return true;
    });
    return segments;
}

std::optional<TTypeSegment> FindTypeOccurrence(QStringView text, const TOccurenceInfo& occurrence, TCharType charType,
                                               qsizetype from)
{
    // A negative offset starts at 0. An offset equal to the size is allowed but finds nothing.
    from = std::max<qsizetype>(from, 0);
    if (occurrence.FOcrIndex < 1 || from > text.size())
        return std::nullopt;
    const qsizetype n =
        FromEnd(occurrence) ? CountCounted(text, charType, from) - occurrence.FOcrIndex + 1 : occurrence.FOcrIndex;
    return NthCounted(text, charType, from, n);
}

qsizetype CountTypeOccurrences(QStringView text, TCharType charType)
{
    return CountCounted(text, charType, 0);
}

std::int32_t FindTypePos(QStringView text, const TOccurenceInfo& occurrence, TCharType charType, qsizetype startPos)
{
    // Takes and returns 1-based positions, with 0 when nothing is found.
    const auto found = FindTypeOccurrence(text, occurrence, charType, FromStartPos(startPos));
    return found ? static_cast<std::int32_t>(found->Start + 1) : 0;
}

qsizetype FindTypeSegment(QStringView text, const TOccurenceInfo& occurrence, TCharType charType)
{
    const auto found = FindTypeOccurrence(text, occurrence, charType, 0);
    if (!found)
        return -1;
    // The index counts all segments, uncounted ones too. In "uuCCu" for a non-group type, the
    // second counted segment sits at index 2, after "uu" and "C". The walk stops at the first
    // segment starting at or after the found one.
    qsizetype index = -1;
    ForEachTypeSegment(text, charType, 0, [&](const TTypeSegment& segment) {
        ++index;
        return segment.Start < found->Start;
    });
    return index;
}

qsizetype GetTypeOccurrenceLength(QStringView text, const TOccurenceInfo& occurrence, TCharType charType,
                                  qsizetype startPos)
{
    const auto found = FindTypeOccurrence(text, occurrence, charType, FromStartPos(startPos));
    // 0 when there is no such occurrence.
    return found ? found->Length : 0;
}

bool TCharTypeInfo::ContainsType(QStringView text, TCharType charType)
{
    return std::any_of(text.begin(), text.end(), [charType](QChar c) { return IsCharOfType(c, charType); });
}

bool TCharTypeInfo::StartsType(QStringView text, TCharType charType)
{
    // Empty text starts and ends with no class.
    return !text.isEmpty() && IsCharOfType(text.front(), charType);
}

bool TCharTypeInfo::EndsType(QStringView text, TCharType charType)
{
    return !text.isEmpty() && IsCharOfType(text.back(), charType);
}

TRangeInfo TCharTypeInfo::GetTypeRange(const QString& text) const
{
    const auto found = FindTypeOccurrence(text, FOcrInfo, FCharType, 0);
    return found ? MakeTextRange(text, found->Start, found->Length) : TRangeInfo{};
}

QString TCharTypeInfo::GetTypeText(const QString& text) const
{
    return GetTypeRange(text).MatchedText;
}

TReplaceResult TCharTypeInfo::ReplaceType(const QString& text, const QString& newText) const
{
    // A single occurrence is spliced out and replaced.
    if (FOcrInfo.FOcrType != TOccurrenceType::octAll) {
        const auto found = FindTypeOccurrence(text, FOcrInfo, FCharType, 0);
        return found ? Spliced(text, found->Start, found->Length, newText) : Unchanged(text);
    }
    // Text with nothing counted stays unchanged, so the true flag below always means something was
    // replaced.
    if (!ContainsType(text, FCharType))
        return Unchanged(text);
    const bool group = IsGroupCharType(FCharType);
    const QStringView view(text);
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < view.size()) {
        // Each counted character, or run for a group type, becomes one newText: "uCCu" with "x"
        // gives "uxxu", or "uxu" for a group type.
        if (IsCharOfType(view[i], FCharType)) {
            result.append(newText);
            ++i;
            if (group) {
                while (i < view.size() && IsCharOfType(view[i], FCharType))
                    ++i;
            }
            continue;
        }
        const qsizetype start = i;
        while (i < view.size() && !IsCharOfType(view[i], FCharType))
            ++i;
        // Uncounted runs are copied unchanged.
        result.append(view.sliced(start, i - start));
    }
    return TReplaceResult{ std::move(result), true };
}

// --- Positions -----------------------------------------------------------------

namespace {

struct TRawRange {
    qint64 Start = 0;
    qint64 End = 0;
};

// The [start, end) of a position part before clipping; both 0 when the end
// lies before the start or the relative position has no position part.
TRawRange RawPositionsRange(const TPositionsInfo& info, qint64 length)
{
    // p is the start position; e is an end position or a length, depending on the case below.
    const qint64 p = info.FStartInfo.FPos;
    const qint64 e = info.FEndInfo.FPos;
    const bool startFromEnd = info.FStartInfo.FPosType == TOccurrenceType::octIndexFromEnd;
    TRawRange range;
    // Ranges are 1-based and half-open, [Start, End). Counted from the end, position p is
    // character length - p + 1, so p = 1 is the last character.
    switch (info.FRelativePos) {
    case TRelativePosition::repBefore:
        // Characters before p: length 10, p 4 gives [1,4), three characters. From the end, p 4
        // gives [1,7).
        range = { 1, startFromEnd ? length - p + 1 : p };
        break;
    case TRelativePosition::repUntil:
        // Includes p itself: length 10, p 4 gives [1,5).
        range = { 1, startFromEnd ? length - p + 2 : p + 1 };
        break;
    case TRelativePosition::repFrom:
        // From p to the end: length 10, p 4 gives [4,11). repAfter below starts one character
        // later.
        range = { startFromEnd ? length - p + 1 : p, length + 1 };
        break;
    case TRelativePosition::repAfter:
        range = { startFromEnd ? length - p + 2 : p + 1, length + 1 };
        break;
    case TRelativePosition::repBetween:
        // From the end, the start is length - p + 2: length 10, p 3 gives 9.
        range.Start = startFromEnd ? length - p + 2 : p;
        // From the start, e is a length: p 3, e 4 gives [3,7). From the end, e names the last
        // character included.
        range.End = info.FEndInfo.FPosType == TOccurrenceType::octIndexFromEnd ? length - e + 2 : range.Start + e;
        break;
    default:
        // Any other relative position has no position part.
        return {};
    }
    if (range.End < range.Start)
        return {};
    return range;
}

} // namespace

TRangeInfo TPositionsInfo::GetPositionsRange(const QString& text, qsizetype length) const
{
    // A negative length means the text's own size.
    const qint64 total = length < 0 ? text.size() : length;
    const TRawRange raw = RawPositionsRange(*this, total);
    const bool startInside = raw.Start > 0 && raw.Start <= total;
    const bool endInside = raw.End > 0 && raw.End <= total;
    // A raw range with neither end inside gives nothing, even one that spans the whole text, such
    // as [0,12) over 10 characters.
    if (!startInside && !endInside)
        return {};
    // A part that reaches over an end of the text is the part inside it.
    const qint64 start = std::max<qint64>(raw.Start, 1);
    // Clipped to the text: length 10, repBetween p 8, e 5 gives [8,13), clipped to [8,11), three
    // characters with EndPosInRange false.
    const qint64 end = std::min<qint64>(raw.End, total + 1);
    if (end <= start)
        return {};
    TRangeInfo range;
    range.StartPos = static_cast<std::int32_t>(start);
    range.EndPos = static_cast<std::int32_t>(end);
    range.Length = static_cast<std::int32_t>(end - start);
    range.StartPosInRange = true;
    range.EndPosInRange = end <= total;
    range.MatchedText = text.mid(start - 1, end - start);
    return range;
}

QString TPositionsInfo::GetPositionsText(const QString& text) const
{
    return GetPositionsRange(text).MatchedText;
}

TReplaceResult TPositionsInfo::ReplacePositions(const QString& text, const QString& newText) const
{
    const TRangeInfo range = GetPositionsRange(text);
    // StartPos 0 marks the default range: nothing to replace.
    if (range.StartPos == 0)
        return Unchanged(text);
    return Spliced(text, range.StartPos - 1, range.Length, newText);
}

TReplaceResult TPositionsInfo::InsertAtPosition(const QString& text, const QString& newText) const
{
    const qint64 total = text.size();
    const TRawRange raw = RawPositionsRange(*this, total);
    qint64 position = 0;
    // Only repBefore and repAfter insert; any other position stays 0 and the text is left
    // unchanged. Before p uses raw End = p; after p uses raw Start = p + 1.
    if (FRelativePos == TRelativePosition::repBefore)
        position = raw.End;
    else if (FRelativePos == TRelativePosition::repAfter)
        position = raw.Start;
    // Position total + 1 appends: "abc" with repAfter 3 inserts at 4. repBefore 0 has an empty raw
    // range, so nothing is inserted.
    if (newText.isEmpty() || position < 1 || position > total + 1)
        return Unchanged(text);
    return Spliced(text, position - 1, 0, newText);
}

} // namespace pyrax
