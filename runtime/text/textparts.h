#pragma once
// Parts of a text relative to delimiters: the text before, up to, from or
// behind a delimiter, or between and from-to two delimiters. A delimiter is an
// occurrence of a term or pattern (TPartTextInfo) or of a character class
// (TPartTypeInfo). The conventions of stringslib.h hold: one-based positions,
// TRangeInfo results, a TReplaceResult with every replace or insert, the text
// unchanged when nothing was found. The second delimiter is searched behind
// the end of the first. An empty term finds nothing.
//
// Repetition (repBetween and repFromTo): with FRepeatExecution up to
// FRepetitions parts are handled one after the other, each search going on
// one character behind the start of the previous second delimiter
// (repBetween) or behind it (repFromTo); without it, one part. Delimiters are
// always searched in the original text, so repeated replacing costs one pass.

#include "runtime/text/stringslib.h"

#include <QtCore/QString>

#include <cstdint>
#include <limits>

namespace pyrax {

// One delimiter term.
struct TPartTextData {
    bool FIgnoreCase = false;
    QString FSearchWord;
    TOccurenceInfo FOcrInfo;
    bool FWholeWords = false;
    // FSearchWord is a regular expression (multi-line, FIgnoreCase as set).
    bool FRegex = false;

    // The position (in the whole text) of the occurrence that FOcrInfo names,
    // searching from the one-based startPos on (0 = from 1); 0 when there is
    // none. Terms count overlapping occurrences, from the end with the mirrored
    // index of the non-overlapping count, octAll from the start. matchedText
    // (when given) receives the occurrence's characters.
    std::int32_t GetOffset(const QString& text, qsizetype startPos, QString* matchedText = nullptr) const;
    // A TRegExInfo with FSearchWord as pattern and this term's FIgnoreCase.
    TRegExInfo CreateRegExInfo() const;
};

// What both kinds of delimiter parts share.
struct TPartInfo {
    // repBefore, repUntil, repFrom, repAfter, repBetween and repFromTo are
    // parts; any other value finds nothing.
    TRelativePosition FRelativePos = TRelativePosition::repBefore;
    std::int32_t FRepetitions = std::numeric_limits<std::int32_t>::max();
    bool FRepeatExecution = false;

    // The most parts a repeating routine handles: FRepetitions (at least 1)
    // with FRepeatExecution, else 1.
    qsizetype RepetitionLimit() const;
};

// A part whose delimiters are terms.
struct TPartTextInfo : TPartInfo {
    TPartTextData FData;  // the first delimiter
    TPartTextData FData2; // the second delimiter (repBetween, repFromTo)

    // The part's text; for repBetween and repFromTo the repeated parts joined
    // without separator. "" when a delimiter is missing.
    QString GetTextPart(const QString& text) const;
    // The range of one part; not found when a delimiter is missing or the part is empty.
    TRangeInfo GetPartRange(const QString& text) const;
    // -1 when the delimiter is missing; its position - 1 for repBefore, the
    // position behind it for repAfter, its position otherwise.
    std::int32_t GetInsertPos(const QString& text) const;
    // Replaces the part (repBetween and repFromTo repeated); found when a part was located.
    TReplaceResult ReplacePart(const QString& text, const QString& newText) const;
    // Inserts newText before (repBefore) or behind (repAfter) the delimiter;
    // other relative positions insert nothing and find nothing.
    TReplaceResult InsertAtDelimiter(const QString& text, const QString& newText) const;
    // Inserts newText before (repBefore) or behind (repAfter) every
    // non-overlapping occurrence of the first delimiter (every match for a
    // pattern); not found for an empty newText or when nothing occurs.
    TReplaceResult InsertAtAllDelimiters(const QString& text, const QString& newText) const;
};

// A part whose delimiters are occurrences of character classes.
struct TPartTypeInfo : TPartInfo {
    TCharType FCharType = TCharType::chtDigit;
    TOccurenceInfo FOcrInfo;
    TCharType FCharType2 = TCharType::chtDigit;
    TOccurenceInfo FOcrInfo2;

    // The text of one part (no repetition); "" when a delimiter is missing.
    QString GetTextPart(const QString& text) const;
    // As TPartTextInfo::GetPartRange.
    TRangeInfo GetPartRange(const QString& text) const;
    // As TPartTextInfo::GetInsertPos.
    std::int32_t GetInsertPos(const QString& text) const;
    // As TPartTextInfo::ReplacePart.
    TReplaceResult ReplacePart(const QString& text, const QString& newText) const;
    // As TPartTextInfo::InsertAtDelimiter.
    TReplaceResult InsertAtDelimiter(const QString& text, const QString& newText) const;
    // Inserts newText before (repBefore) or behind (repAfter) every occurrence
    // of the first class (each character, or each run for the group classes).
    TReplaceResult InsertAtAllDelimiters(const QString& text, const QString& newText) const;
};

} // namespace pyrax
