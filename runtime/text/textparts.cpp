/*
 * Locates text parts bounded by delimiters and builds the replaced or inserted texts from them.
 * Each public TPartTextInfo and TPartTypeInfo method wraps its first and second delimiter in a
 * TTermDelimiter or TTypeDelimiter, and both offer Find(from) on 0-based offsets. Each method then
 * hands them to a shared template. LocatePart turns a relative position and the delimiters into a
 * [Start, End) range, and GetTextPartOf and ReplacePartOf repeat it, going on at NextSearchStart.
 * GetOffset and GetInsertPosOf add the one-based shift to their results themselves.
 */
#include "runtime/text/textparts.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace pyrax {

namespace {

// A delimiter occurrence: 0-based start and length in the text.
struct TDelimiter {
    // Start is 0-based, and End() is the first index behind the occurrence, so a delimiter "ab" at
    // index 3 ends at 5.
    qsizetype Start = 0;
    qsizetype Length = 0;
    qsizetype End() const { return Start + Length; }
};

// Finds the occurrence of a delimiter term that its occurrence info names,
// from a 0-based offset on. The search state (upper-cased copies, compiled
// pattern) is made once per text.
class TTermDelimiter {
public:
    // Only references are kept, so the data and the text must outlive the delimiter. The wrappers
    // below ensure this by building it as a temporary argument of the call that uses it.
    TTermDelimiter(const TPartTextData& data, const QString& text) : FData(data), FText(text) {}

    std::optional<TDelimiter> Find(qsizetype from) const
    {
        // Find is const, so the lazy search state sits in mutable members. With an empty term
        // neither FRegex nor FSearch is set, both branches are skipped and the result is nullopt.
        Prepare();
        if (FRegex) {
            const auto match = FindMatchOccurrenceFrom(*FRegex, FText, FData.FOcrInfo, from);
            if (match)
                return TDelimiter{ match->Start, match->Length() };
        } else if (FSearch) {
            const qsizetype hit = FSearch->Find(FData.FOcrInfo, from);
            if (hit >= 0)
                return TDelimiter{ hit, FSearch->TermLength() };
        }
        return std::nullopt;
    }

    // Calls `visit` for every non-overlapping occurrence from the left (every
    // successive match of a pattern).
    template <class F>
    void ForEach(F&& visit) const
    {
        Prepare();
        if (FRegex) {
            FRegex->ForEachMatch(FText, [&](const TRegexMatch& m) {
                visit(m.Start, m.Length());
                return true;
            });
        } else if (FSearch) {
            for (qsizetype from = 0;;) {
                // Each round asks for an occurrence from `from` and restarts behind its end. With
                // the term "aa", "aaaa" visits 0 and 2 but not the overlapping occurrence at 1.
                const qsizetype hit = FSearch->Nth(1, from);
                if (hit < 0)
                    break;
                visit(hit, FSearch->TermLength());
                from = hit + FSearch->TermLength();
            }
        }
    }

private:
    // Made at the first search only: a part that needs no second delimiter
    // never upper-cases the text for it.
    void Prepare() const
    {
        if (FPrepared)
            return;
        // The flag is set before the early return, so an empty term is checked once and later
        // calls return at once.
        FPrepared = true;
        if (FData.FSearchWord.isEmpty())
            return; // an empty term finds nothing
        if (FData.FRegex)
            FRegex = FData.CreateRegExInfo().Compiled();
        else
            FSearch.emplace(FText, FData.FSearchWord, FData.FIgnoreCase, FData.FWholeWords);
    }

    const TPartTextData& FData;
    const QString& FText;
    mutable bool FPrepared = false;
    // Both stay empty until Prepare runs, and they are mutable because Prepare is called from the
    // const Find and ForEach.
    mutable std::optional<TTermSearch> FSearch;
    mutable std::shared_ptr<const TRegex> FRegex;
};

// Finds the occurrence of a character class that its occurrence info names.
class TTypeDelimiter {
public:
    // Unlike TTermDelimiter, it copies the occurrence info and views the text, so it holds no lazy
    // state.
    TTypeDelimiter(QStringView text, TCharType charType, const TOccurenceInfo& occurrence)
        : FText(text)
        , FCharType(charType)
        , FOccurrence(occurrence)
    {
    }

    std::optional<TDelimiter> Find(qsizetype from) const
    {
        // FindTypeOccurrence does the counting; this only maps its result to a TDelimiter, so type
        // parts and term parts share LocatePart.
        const auto found = FindTypeOccurrence(FText, FOccurrence, FCharType, from);
        if (!found)
            return std::nullopt;
        return TDelimiter{ found->Start, found->Length };
    }

private:
    QStringView FText;
    TCharType FCharType;
    TOccurenceInfo FOccurrence;
};

// One located part: its 0-based [Start, End) and the delimiters that bound it.
struct TPart {
    qsizetype Start = 0;
    qsizetype End = 0;
    // First and Second are kept so NextSearchStart can go on behind them; Second stays zero for
    // the single-delimiter positions.
    TDelimiter First;
    TDelimiter Second;
};

bool IsRepeating(TRelativePosition relative)
{
    // Only these two positions repeat; every other position handles one part whatever
    // RepetitionLimit says.
    return relative == TRelativePosition::repBetween || relative == TRelativePosition::repFromTo;
}

// Locates one part from `from` on, using length as the end of repFrom and repAfter parts. With "-"
// at index 3 of "abc-def" (length 7), repBefore gives [0,3) "abc", repUntil [0,4) "abc-", repFrom
// [3,7) "-def" and repAfter [4,7) "def".
template <class F1, class F2>
std::optional<TPart> LocatePart(TRelativePosition relative, qsizetype length, const F1& first, const F2& second,
                                qsizetype from)
{
    using R = TRelativePosition;
    // Any other relative position returns before a search, so no delimiter state is prepared for
    // it.
    switch (relative) {
    case R::repBefore:
    case R::repUntil:
    case R::repFrom:
    case R::repAfter:
    case R::repBetween:
    case R::repFromTo:
        break;
    default:
        return std::nullopt;
    }
    const auto d1 = first.Find(from);
    if (!d1)
        return std::nullopt;
    switch (relative) {
    case R::repBefore:
        return TPart{ 0, d1->Start, *d1, {} };
    case R::repUntil:
        return TPart{ 0, d1->End(), *d1, {} };
    case R::repFrom:
        return TPart{ d1->Start, length, *d1, {} };
    case R::repAfter:
        return TPart{ d1->End(), length, *d1, {} };
    default:
        break;
    }
    // The second delimiter is searched from the end of the first, so the two never overlap. In
    // "x(a)(b)" with "(" and ")", repBetween gives [2,3) "a" and repFromTo gives [1,4) "(a)".
    const auto d2 = second.Find(d1->End());
    if (!d2)
        return std::nullopt;
    if (relative == R::repBetween)
        return TPart{ d1->End(), d2->Start, *d1, *d2 };
    return TPart{ d1->Start, d2->End(), *d1, *d2 };
}

// Where the search for the next repeated part starts: one character behind
// the start of the second delimiter (repBetween), so that a closing delimiter
// never opens the next part, or behind it (repFromTo); always moving on.
qsizetype NextSearchStart(TRelativePosition relative, const TPart& part)
{
    // In "x(a)(b)", both repBetween (one behind ")" at 3) and repFromTo (its end) resume at 4, so
    // the next repFromTo part is "(b)" at [4,7). The max keeps each new search behind the previous
    // first delimiter.
    const qsizetype next = relative == TRelativePosition::repBetween ? part.Second.Start + 1 : part.Second.End();
    return std::max(next, part.First.Start + 1);
}

template <class F1, class F2>
QString GetTextPartOf(const QString& text, TRelativePosition relative, const F1& first, const F2& second,
                      qsizetype limit)
{
    const QStringView view(text);
    // Non-repeating positions read one part, whatever limit was passed.
    if (!IsRepeating(relative))
        limit = 1;
    QString result;
    qsizetype from = 0;
    for (qsizetype count = 0; count < limit; ++count) {
        const auto part = LocatePart(relative, text.size(), first, second, from);
        if (!part)
            break;
        // Parts are appended without separator, so repBetween over "x(a)(b)" with repetition
        // yields "ab".
        result.append(view.sliced(part->Start, part->End - part->Start));
        if (!IsRepeating(relative))
            break;
        from = NextSearchStart(relative, *part);
        // This also ends the loop when a part reached the end of the text, since nothing is left
        // to search.
        if (from >= text.size())
            break;
    }
    return result;
}

template <class F1, class F2>
TRangeInfo GetPartRangeOf(const QString& text, TRelativePosition relative, const F1& first, const F2& second)
{
    const auto part = LocatePart(relative, text.size(), first, second, 0);
    // Only the first part is located, from offset 0, whatever the repetition settings are.
    return part ? MakeTextRange(text, part->Start, part->End - part->Start) : TRangeInfo{};
}

// Converts the delimiter's 0-based start into one-based results. For a delimiter at index 3 of
// length 2 (one-based position 4), repBefore gives 3, repAfter gives 6 and every other position
// gives 4.
template <class F>
std::int32_t GetInsertPosOf(TRelativePosition relative, const F& first)
{
    const auto d1 = first.Find(0);
    if (!d1)
        return -1;
    if (relative == TRelativePosition::repBefore)
        return static_cast<std::int32_t>(d1->Start);
    if (relative == TRelativePosition::repAfter)
        return static_cast<std::int32_t>(d1->End() + 1);
    return static_cast<std::int32_t>(d1->Start + 1);
}

// The parts are located in the original text and the result is built in one
// pass; every part lies behind the previous one.
template <class F1, class F2>
TReplaceResult ReplacePartOf(const QString& text, const QString& newText, TRelativePosition relative, const F1& first,
                             const F2& second, qsizetype limit)
{
    const QStringView view(text);
    QString result;
    // copied is the index up to which the original text is already in result; each part appends
    // the gap before it and then newText.
    qsizetype copied = 0;
    qsizetype from = 0;
    bool found = false;
    if (!IsRepeating(relative))
        limit = 1;
    for (qsizetype count = 0; count < limit; ++count) {
        const auto part = LocatePart(relative, text.size(), first, second, from);
        if (!part)
            break;
        // Reserving only once a part is found means a text without parts is returned as is,
        // without building a copy.
        if (!found)
            result.reserve(text.size() + newText.size());
        found = true;
        result.append(view.sliced(copied, part->Start - copied));
        result.append(newText);
        copied = part->End;
        // With newText "a", the part "a" of "x(a)(b)" ends the loop after one part, so ")(b)" is
        // copied unchanged by the tail append.
        if (!IsRepeating(relative) || view.sliced(part->Start, part->End - part->Start) == newText)
            break; // a replacement that changes nothing ends the repetition
        from = NextSearchStart(relative, *part);
        if (from >= text.size())
            break;
    }
    if (!found)
        return TReplaceResult{ text, false };
    result.append(view.sliced(copied));
    return TReplaceResult{ std::move(result), true };
}

template <class F>
TReplaceResult InsertAtDelimiterOf(const QString& text, const QString& newText, TRelativePosition relative,
                                   const F& first)
{
    // Only repBefore and repAfter insert, at the delimiter's start or end: "-" in "abc-def" with
    // "+" gives "abc+-def" or "abc-+def".
    const bool before = relative == TRelativePosition::repBefore;
    if (!before && relative != TRelativePosition::repAfter)
        return TReplaceResult{ text, false };
    const auto d1 = first.Find(0);
    if (!d1)
        return TReplaceResult{ text, false };
    QString result = text;
    result.insert(before ? d1->Start : d1->End(), newText);
    return TReplaceResult{ std::move(result), true };
}

// Collects a text with newText put before or behind a series of occurrences
// that arrive from left to right without overlapping.
class TInsertCollector {
public:
    TInsertCollector(const QString& text, const QString& newText, bool before)
        : FText(text)
        , FNewText(newText)
        , FBefore(before)
    {
    }

    // Occurrences must come in ascending order without overlap, since each call copies the
    // original from FCopied up to the insert point.
    void Add(qsizetype start, qsizetype length)
    {
        // The capacity is only a starting guess; the string grows as needed.
        if (!FAny)
            FResult.reserve(FText.size() + FNewText.size() * 4);
        FAny = true;
        const qsizetype at = FBefore ? start : start + length;
        FResult.append(QStringView(FText).sliced(FCopied, at - FCopied));
        FResult.append(FNewText);
        FCopied = at;
    }

    TReplaceResult Finish()
    {
        // Without any occurrence, the original text is returned with found false.
        if (!FAny)
            return TReplaceResult{ FText, false };
        FResult.append(QStringView(FText).sliced(FCopied));
        return TReplaceResult{ std::move(FResult), true };
    }

private:
    const QString& FText;
    const QString& FNewText;
    bool FBefore;
    bool FAny = false;
    QString FResult;
    qsizetype FCopied = 0;
};

// A precondition shared by both InsertAtAllDelimiters methods: an empty newText, or a position
// other than repBefore or repAfter, returns the text unchanged with found false.
bool InsertsAtSide(TRelativePosition relative, const QString& newText)
{
    return !newText.isEmpty() && (relative == TRelativePosition::repBefore || relative == TRelativePosition::repAfter);
}

// FirstType and SecondType pair the class and occurrence fields of the first and the second
// delimiter.
TTypeDelimiter FirstType(const TPartTypeInfo& info, const QString& text)
{
    return TTypeDelimiter(text, info.FCharType, info.FOcrInfo);
}

TTypeDelimiter SecondType(const TPartTypeInfo& info, const QString& text)
{
    return TTypeDelimiter(text, info.FCharType2, info.FOcrInfo2);
}

} // namespace

// --- TPartTextData -------------------------------------------------------------

std::int32_t TPartTextData::GetOffset(const QString& text, qsizetype startPos, QString* matchedText) const
{
    // startPos is one-based, with 0 and 1 both meaning the start, so startPos 5 searches from
    // index 4. The result is one-based again: a hit at index 4 returns 5, and 0 means none.
    const auto found = TTermDelimiter(*this, text).Find(startPos <= 1 ? 0 : startPos - 1);
    if (matchedText)
        *matchedText = found ? text.mid(found->Start, found->Length) : QString();
    return found ? static_cast<std::int32_t>(found->Start + 1) : 0;
}

TRegExInfo TPartTextData::CreateRegExInfo() const
{
    TRegExInfo info;
    info.FRegEx = FSearchWord;
    info.FReplaceAll = false;
    info.FIgnoreCase = FIgnoreCase;
    return info;
}

// --- TPartInfo -----------------------------------------------------------------

qsizetype TPartInfo::RepetitionLimit() const
{
    // FRepetitions of 0 or below still gives 1 with FRepeatExecution. The default int32 maximum
    // lets the loops run until no further part is found.
    return FRepeatExecution ? std::max<qsizetype>(FRepetitions, 1) : 1;
}

// --- TPartTextInfo -------------------------------------------------------------

QString TPartTextInfo::GetTextPart(const QString& text) const
{
    return GetTextPartOf(text, FRelativePos, TTermDelimiter(FData, text), TTermDelimiter(FData2, text),
                         RepetitionLimit());
}

TRangeInfo TPartTextInfo::GetPartRange(const QString& text) const
{
    return GetPartRangeOf(text, FRelativePos, TTermDelimiter(FData, text), TTermDelimiter(FData2, text));
}

std::int32_t TPartTextInfo::GetInsertPos(const QString& text) const
{
    return GetInsertPosOf(FRelativePos, TTermDelimiter(FData, text));
}

TReplaceResult TPartTextInfo::ReplacePart(const QString& text, const QString& newText) const
{
    return ReplacePartOf(text, newText, FRelativePos, TTermDelimiter(FData, text), TTermDelimiter(FData2, text),
                         RepetitionLimit());
}

TReplaceResult TPartTextInfo::InsertAtDelimiter(const QString& text, const QString& newText) const
{
    return InsertAtDelimiterOf(text, newText, FRelativePos, TTermDelimiter(FData, text));
}

TReplaceResult TPartTextInfo::InsertAtAllDelimiters(const QString& text, const QString& newText) const
{
    if (!InsertsAtSide(FRelativePos, newText))
        return TReplaceResult{ text, false };
    TInsertCollector collector(text, newText, FRelativePos == TRelativePosition::repBefore);
    // Term occurrences arrive left to right without overlap, which is the order TInsertCollector
    // needs.
    TTermDelimiter(FData, text).ForEach([&](qsizetype start, qsizetype length) { collector.Add(start, length); });
    return collector.Finish();
}

// --- TPartTypeInfo -------------------------------------------------------------

QString TPartTypeInfo::GetTextPart(const QString& text) const
{
    // The limit of 1 means type parts are read once even with FRepeatExecution, unlike ReplacePart
    // below, which repeats.
    return GetTextPartOf(text, FRelativePos, FirstType(*this, text), SecondType(*this, text), 1);
}

TRangeInfo TPartTypeInfo::GetPartRange(const QString& text) const
{
    return GetPartRangeOf(text, FRelativePos, FirstType(*this, text), SecondType(*this, text));
}

std::int32_t TPartTypeInfo::GetInsertPos(const QString& text) const
{
    return GetInsertPosOf(FRelativePos, FirstType(*this, text));
}

TReplaceResult TPartTypeInfo::ReplacePart(const QString& text, const QString& newText) const
{
    return ReplacePartOf(text, newText, FRelativePos, FirstType(*this, text), SecondType(*this, text),
                         RepetitionLimit());
}

TReplaceResult TPartTypeInfo::InsertAtDelimiter(const QString& text, const QString& newText) const
{
    return InsertAtDelimiterOf(text, newText, FRelativePos, FirstType(*this, text));
}

TReplaceResult TPartTypeInfo::InsertAtAllDelimiters(const QString& text, const QString& newText) const
{
    if (!InsertsAtSide(FRelativePos, newText))
        return TReplaceResult{ text, false };
    TInsertCollector collector(text, newText, FRelativePos == TRelativePosition::repBefore);
    // For group classes, a run of adjacent matching characters counts as one occurrence; otherwise
    // each character does. With a group class of digits and repBefore "#", "ab12c3" becomes
    // "ab#12c#3", while per character it would be "ab#1#2c#3".
    const bool group = IsGroupCharType(FCharType);
    for (qsizetype i = 0; i < text.size();) {
        if (!IsCharOfType(text[i], FCharType)) {
            ++i;
            continue;
        }
        const qsizetype start = i++;
        // i already stands behind the run's first character, so the run length i - start is at
        // least 1.
        while (group && i < text.size() && IsCharOfType(text[i], FCharType))
            ++i;
        collector.Add(start, i - start);
    }
    return collector.Finish();
}

} // namespace pyrax
