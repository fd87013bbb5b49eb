#pragma once
// Locators: they find the part of a text that an operation addresses (an
// occurrence of a term, of a character class, a part given by positions, a
// match of a regular expression), return it as a TRangeInfo or as text, and
// replace it. The workers (replace, insert, move, swap, delete, extract, case
// change) and the delimiter parts of textparts.h are built from them.
//
// Conventions:
// - Positions are one-based UTF-16 positions. A found range has StartPos > 0
//   and Length > 0, EndPos = StartPos + Length; anything else (also an empty
//   regular-expression match or an empty position part) is returned as the
//   not-found range (all zero, empty MatchedText).
// - Occurrence indexes count from 1; an index below 1 never finds anything.
//   Where one occurrence is needed, octAll means the index counted from the start.
// - An empty term or pattern never matches; ignoring case compares after
//   UpCaseUnits, so positions never shift.
// - Every replace routine returns a TReplaceResult: the new text and whether
//   the part was found; a part that was not found leaves the text unchanged.
// - The info objects are plain values (copy them freely); their routines do not
//   change them, so one object may serve several threads.

#include "runtime/text/chartypes.h"
#include "runtime/text/regex.h"
#include "runtime/text/types.h"
#include "runtime/text/utils.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace pyrax {

// The outcome of a replace or insert routine.
struct TReplaceResult {
    QString Text;
    bool Found = false;

    bool operator==(const TReplaceResult&) const = default;
};

// A mapping of a text to a text (used by the case change).
using TStringFunction = std::function<QString(const QString&)>;

// The range of `length` characters at the 0-based `start` of `text`; the
// not-found range when length <= 0 or the part does not lie inside the text.
TRangeInfo MakeTextRange(QStringView text, qsizetype start, qsizetype length);

// --- Terms -------------------------------------------------------------------

// Finds the occurrences of one term in one text. The upper-cased copies for
// ignoring case are made once, so repeated searches over the same text cost
// only the characters they pass. Whole words are judged in the whole text.
class TTermSearch {
public:
    TTermSearch(const QString& text, const QString& term, bool ignoreCase, bool wholeWords);

    // The 0-based start of the n-th occurrence at or after the 0-based `from`,
    // counting overlapping occurrences (the next one is searched one character
    // behind the start of the previous); -1 when there are fewer or n < 1.
    qsizetype Nth(qsizetype n, qsizetype from = 0) const;
    // The number of non-overlapping occurrences at or after `from`, from the left.
    qsizetype Count(qsizetype from = 0) const;
    // The occurrence that `occurrence` names, at or after `from`: the index-th
    // overlapping one; from the end, the (c - index + 1)-th overlapping one with
    // c = Count(from). -1 when there is none.
    qsizetype Find(const TOccurenceInfo& occurrence, qsizetype from = 0) const;
    // The length of the term.
    qsizetype TermLength() const { return FTerm.size(); }

private:
    QString FText; // upper-cased when case is ignored
    QString FTerm;
    bool FWholeWords = false;
};

// --- Regular expressions -------------------------------------------------------

// The n-th successive match (n from 1) searching from the 0-based `from`.
std::optional<TRegexMatch> FindNthMatchFrom(const TRegex& regex, QStringView text, qsizetype n, qsizetype from);
// The number of successive matches searching from the 0-based `from`.
qsizetype CountMatchesFrom(const TRegex& regex, QStringView text, qsizetype from);
// The match that `occurrence` names among the successive matches from `from`
// (from the end: the (count - index + 1)-th).
std::optional<TRegexMatch> FindMatchOccurrenceFrom(const TRegex& regex, QStringView text,
                                                   const TOccurenceInfo& occurrence, qsizetype from);

// A match of a regular expression. The new text of a replacement is a
// template: $0, $1, ${1}, ${name}, $$ for a dollar sign.
struct TRegExInfo {
    QString FRegEx;
    bool FReplaceAll = false;
    bool FIgnoreCase = false;
    // "^" and "$" match at every line start and end.
    bool FMultiLine = true;
    TStringFunction FStringFunc;

    // The compiled pattern (shared cache); null for an empty pattern.
    std::shared_ptr<const TRegex> Compiled() const;

    // The number of successive matches.
    qsizetype CountMatches(const QString& text) const;
    // The range of the n-th match (n from 1) searching from the one-based
    // startOffset; the not-found range when there is none or it is empty.
    TRangeInfo FindMatch(const QString& text, qsizetype n, qsizetype startOffset) const;
    // FindMatch(text, 1, 1).
    TRangeInfo FindFirstMatch(const QString& text) const;
    // The match that `occurrence` names (from the end: CountMatches - index + 1).
    TRangeInfo FindMatchOccurrence(const QString& text, const TOccurenceInfo& occurrence) const;
    // The text of the match that `occurrence` names; empty when none.
    QString GetTextPart(const QString& text, const TOccurenceInfo& occurrence) const;
    // The text of the first match; empty when none.
    QString GetTextPart(const QString& text) const;
    // Replaces the n-th match by the expanded template.
    TReplaceResult ReplaceMatch(const QString& text, const QString& newText, qsizetype n) const;
    // Replaces every match for octAll, else the match that `occurrence` names.
    TReplaceResult ReplaceMatchOccurrence(const QString& text, const QString& newText,
                                          const TOccurenceInfo& occurrence) const;
    // Replaces every match with FReplaceAll, else the first; found when
    // something was replaced (an invalid template replaces nothing).
    TReplaceResult ReplaceFirstOrAll(const QString& text, const QString& newText) const;
    // Replaces every match by FStringFunc of the matched text; not found
    // without a function.
    TReplaceResult ReplaceMatchesWithFunction(const QString& text) const;
};

// An occurrence of a search term, or with FRegex a match of FText as a pattern.
struct TTextInfo {
    QString FText;
    TOccurenceInfo FOcrInfo;
    bool FIgnoreCase = false;
    bool FWholeWords = false;
    bool FRegex = false;

    // The position of the n-th overlapping occurrence from the start; 0 when
    // there are fewer or n < 1.
    std::int32_t GetOccurrencePos(qsizetype n, const QString& text) const;
    // The position of the FOcrIndex-th occurrence from the end:
    // GetOccurrencePos(c - FOcrIndex + 1), c = the non-overlapping count.
    std::int32_t GetOccurrencePosFromEnd(const QString& text) const;
    // The range of the occurrence (or match) that FOcrInfo names.
    TRangeInfo GetOccurrenceRange(const QString& text) const;
    // Without FRegex the term itself; with FRegex the matched text of the
    // match that FOcrInfo names (empty when none).
    QString GetOccurrenceText(const QString& text) const;
    // Replaces the occurrence that FOcrInfo names, or every one for octAll.
    TReplaceResult ReplaceByOccurrence(const QString& text, const QString& newText) const;
    // A TRegExInfo with this term as pattern, FReplaceAll false and this
    // term's FIgnoreCase.
    TRegExInfo CreateRegExInfo() const;
};

// --- Character classes ---------------------------------------------------------

// One segment of a text cut by a character class: 0-based start, length, and
// whether its first character belongs to the class (only those are counted).
struct TTypeSegment {
    qsizetype Start = 0;
    qsizetype Length = 0;
    bool Counted = false;
};

// Calls `visit` for each segment of text[from..] in order until it returns
// false. Single-character classes: each matching character is a segment;
// group classes: each run of matching characters; the characters between
// them form uncounted segments.
void ForEachTypeSegment(QStringView text, TCharType charType, qsizetype from,
                        const std::function<bool(const TTypeSegment&)>& visit);
// The segments of the text, in order.
TStringArray SplitByCharType(const QString& text, TCharType charType);
// The counted segment that `occurrence` names among the segments of
// text[from..] (a segment starts at `from`; from the end the (count - index +
// 1)-th); nothing when there is none.
std::optional<TTypeSegment> FindTypeOccurrence(QStringView text, const TOccurenceInfo& occurrence, TCharType charType,
                                               qsizetype from = 0);
// The number of counted segments.
qsizetype CountTypeOccurrences(QStringView text, TCharType charType);
// The position (in the whole text) of the occurrence that `occurrence` names
// among the counted segments of the text from the one-based startPos on (0 =
// from 1); from the end the (count - index + 1)-th. 0 when there is none.
std::int32_t FindTypePos(QStringView text, const TOccurenceInfo& occurrence, TCharType charType,
                         qsizetype startPos = 0);
// The 0-based index in SplitByCharType of the segment FindTypePos finds; -1 when none.
qsizetype FindTypeSegment(QStringView text, const TOccurenceInfo& occurrence, TCharType charType);
// The length of the occurrence FindTypePos finds (1 for the single-character
// classes, the run's length for the group classes); 0 when there is none.
qsizetype GetTypeOccurrenceLength(QStringView text, const TOccurenceInfo& occurrence, TCharType charType,
                                  qsizetype startPos = 0);

// An occurrence of a character class.
struct TCharTypeInfo {
    TCharType FCharType = TCharType::chtDigit;
    TOccurenceInfo FOcrInfo;

    // Whether some character of the text belongs to the class.
    static bool ContainsType(QStringView text, TCharType charType);
    // Whether the first character belongs to the class (false for "").
    static bool StartsType(QStringView text, TCharType charType);
    // Whether the last character belongs to the class (false for "").
    static bool EndsType(QStringView text, TCharType charType);

    // The range of the occurrence that FOcrInfo names.
    TRangeInfo GetTypeRange(const QString& text) const;
    // The characters of that occurrence, or "".
    QString GetTypeText(const QString& text) const;
    // With octAll every occurrence (every matching character, or every run for
    // the group classes) is replaced, found when the text contains the class;
    // otherwise only the occurrence that FOcrInfo names.
    TReplaceResult ReplaceType(const QString& text, const QString& newText) const;
};

// --- Positions -----------------------------------------------------------------

// A character position: FPos counts from the start, or from the end (1 = the
// last character).
struct TPosInfo {
    TOccurrenceType FPosType = TOccurrenceType::octIndexFromStart;
    std::int32_t FPos = 1;
};

// A part given by positions relative to FRelativePos: before, up to, from or
// behind the start position, or for repBetween from the start position over
// FEndInfo (a number of characters from the start, or an end position counted
// from the end).
struct TPositionsInfo {
    TPosInfo FStartInfo;
    TPosInfo FEndInfo;
    TRelativePosition FRelativePos = TRelativePosition::repBefore;

    // The range of the part, computed on `length` (the text's length for -1).
    // Found when its start or its end lies inside the text; then clipped to
    // the text. StartPosInRange / EndPosInRange describe the returned range.
    TRangeInfo GetPositionsRange(const QString& text, qsizetype length = -1) const;
    // The characters of that range ("" when it is not found).
    QString GetPositionsText(const QString& text) const;
    // Replaces the characters of that range by newText.
    TReplaceResult ReplacePositions(const QString& text, const QString& newText) const;
    // repBefore inserts newText so that it starts at the given position,
    // repAfter behind the given character; other relative positions insert
    // nothing. Found when the text changed.
    TReplaceResult InsertAtPosition(const QString& text, const QString& newText) const;
};

} // namespace pyrax
