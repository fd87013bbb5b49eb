#pragma once
// Small text routines shared by the whole program: line-break kinds, whole-word
// and case-aware term tests, trimming by character kinds, letters as numbers and
// a few routines that cut texts.
//
// Positions are one-based UTF-16 code-unit positions. Ignoring case compares
// after the per-unit, length-keeping upper-case mapping (UpCaseUnits); an empty
// term never matches.

#include "runtime/system/enumnames.h"

#include <QtCore/QChar>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <cstdint>

namespace pyrax {

// The break that ends a line. lbrAuto is written as CR LF.
#define PYRAX_LINE_BREAK_MEMBERS(X) X(lbrNone) X(lbrAuto) X(lbr1310) X(lbr13) X(lbr10)
PYRAX_ENUM(TLineBreak, PYRAX_LINE_BREAK_MEMBERS)

#define PYRAX_TRIM_OPTION_MEMBERS(X) X(trmSpaces) X(trmTabs) X(trmControlChars)
PYRAX_ENUM(TTrimOption, PYRAX_TRIM_OPTION_MEMBERS)
using TTrimOptions = TEnumSet<TTrimOption>;

#define PYRAX_WHITE_SPACE_MEMBERS(X) X(wstTab) X(wstSpace)
PYRAX_ENUM(TWhiteSpace, PYRAX_WHITE_SPACE_MEMBERS)

// --- Line breaks -------------------------------------------------------------

// "" for lbrNone, CR LF for lbrAuto and lbr1310, CR for lbr13, LF for lbr10.
QString LineBreakToStr(TLineBreak kind);
// The number of characters LineBreakToStr(kind) has.
int LineBreakLength(TLineBreak kind);
// lbr1310 when the text holds CR LF, else lbr10 for LF, else lbr13 for CR, else lbr1310.
TLineBreak DetectLineBreak(QStringView text);
// LineBreakToStr(DetectLineBreak(text)).
QString DetectLineBreakStr(QStringView text);

// --- Case and words ----------------------------------------------------------

// One UTF-16 unit upper-cased on its own (a unit without an upper case, a
// surrogate among them, stays itself).
char16_t UpCaseUnit(char16_t c);
// The text with every UTF-16 unit upper-cased on its own (same length).
QString UpCaseUnits(QStringView text);
// Maps the `count` units at `units` in place as UpCaseUnits does.
void UpCaseUnitsInPlace(char16_t* units, qsizetype count);
// Writes the `count` units at `from`, mapped as UpCaseUnits does, to `to`
// (the same place, or one that does not overlap it).
void UpCaseUnitsInto(const char16_t* from, char16_t* to, qsizetype count);
// True for a letter (L*) or a decimal digit (Nd).
bool IsLetterOrDigitUnit(char16_t c);
// Whether the occurrence of subText starting at the one-based `position` of
// `text` is a whole word (no letter or digit continues it on either side);
// false for an empty subText or a position where it does not fit.
bool IsWholeWord(QStringView subText, QStringView text, qsizetype position);
// Whether `text` holds subText as a whole word (upper-casing both with ignoreCase).
bool ContainsWholeWord(QStringView subText, QStringView text, bool ignoreCase);
// Whether `text` holds the term (as a whole word with wholeWords).
bool ContainsTerm(QStringView subText, QStringView text, bool ignoreCase, bool wholeWords);
// Whether `text` starts with the term (and it is a whole word there with wholeWords).
bool StartsWithTerm(QStringView subText, QStringView text, bool ignoreCase, bool wholeWords);
// Whether `text` ends with the term (and it is a whole word there with wholeWords).
bool EndsWithTerm(QStringView subText, QStringView text, bool ignoreCase, bool wholeWords);
// The number of non-overlapping occurrences of the term, counted from the left.
qsizetype CountOccurrences(QStringView subText, QStringView text, bool ignoreCase, bool wholeWords);

// --- Trimming ----------------------------------------------------------------

// Space with trmSpaces, TAB with trmTabs, U+0000..U+0008 and U+000A..U+001F with trmControlChars.
bool IsTrimChar(QChar c, TTrimOptions options);
// The text without its leading characters for which IsTrimChar holds.
QString TrimLeftChars(const QString& text, TTrimOptions options);
// The text without its trailing characters for which IsTrimChar holds.
QString TrimRightChars(const QString& text, TTrimOptions options);
// The text without its leading and trailing characters for which IsTrimChar holds.
QString TrimChars(const QString& text, TTrimOptions options);
// TrimChars when every character is U+0020 or below, else the text unchanged.
QString TrimBlankText(const QString& text, TTrimOptions options);
// A TAB for wstTab, a space for wstSpace.
QString WhiteSpaceToStr(TWhiteSpace kind);

// --- Letters as numbers ------------------------------------------------------

// Bijective base 26: 1 = "A", 26 = "Z", 27 = "AA", 703 = "AAA"; "" for n <= 0.
QString NumberToLetters(std::int64_t n);
// The inverse of NumberToLetters; "a".."z" count as "A".."Z". Saturates at
// the largest 64-bit value instead of overflowing.
std::int64_t LettersToNumber(QStringView text);

// --- Cutting -----------------------------------------------------------------

// The text without its first n characters (unchanged for n <= 0).
QString RemoveLeadingChars(const QString& text, qsizetype n);
// The text without its last n characters (unchanged for n <= 0).
QString RemoveTrailingChars(const QString& text, qsizetype n);
// The text without as many leading characters as `prefix` has (not compared).
QString RemoveLeadingText(const QString& text, QStringView prefix);
// The text from the first (fromLast: last) occurrence of c on, c included; the whole text without c.
QString GetTextFromChar(QChar c, const QString& text, bool fromLast);
// The text behind the first (fromLast: last) occurrence of c; empty when c does not occur.
QString GetTextAfterChar(QChar c, const QString& text, bool fromLast);
// The text up to and including the last c; the whole text when it lacks c.
QString GetTextUpToLastChar(QChar c, const QString& text);
// The text before the last c, c dropped; the whole text when it lacks c.
QString GetTextBeforeLastChar(QChar c, const QString& text);
// The text with c put in front unless it already starts with c (ignoring case).
QString AddLeadingChar(const QString& text, QChar c);
// The characters between the first startMarker and the first endMarker; empty
// when either is missing or the end marker does not begin behind the start marker.
QString GetTextBetween(const QString& text, QStringView startMarker, QStringView endMarker);
// The longest leading part all strings share; empty for an empty list.
QString GetCommonPrefix(const QStringList& list);
// The system locale's short date and long time (without the time zone).
QString DateTimeToDisplayStr(const QDateTime& dateTime);

} // namespace pyrax
