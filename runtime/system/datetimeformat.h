#pragma once
// Dates and times in the program's own pattern dialect, independent of the
// system locale's formats:
//
//   yyyy / yy      year with four digits / its last two digits ("y" = "yy")
//   m, mm          month without / with a leading zero
//   mmm, mmmm      month name, abbreviated (three letters) / in full
//   d, dd          day without / with a leading zero
//   ddd, dddd      weekday name, abbreviated (three letters) / in full
//   h, hh          hour without / with a leading zero
//   n, nn          minute; "m" or "mm" directly after an hour also means minute
//   s, ss          second
//   z, zzz         millisecond without / with leading zeros
//   am/pm, a/p     half-day marker; hours then count 1 to 12
//   "..." or '...' literal text; every other character stands for itself
//
// Letters are matched ignoring case. Month and weekday names are the German
// names passed through the translation manager.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace pyrax {

// `value` written by `pattern`. An invalid value gives the empty text.
QString FormatDateTimePattern(const QString& pattern, const QDateTime& value);

// The date-time that `text` spells by `pattern`, or nothing when the text does
// not follow the pattern or names no valid date or time. Numbers take at most
// their field's width in digits. Fields the pattern lacks: month and day 1,
// the current year; a pattern without any date field gives 30 December 1899
// (the zero date of stored time values).
std::optional<QDateTime> ParseDateTimePattern(const QString& text, const QString& pattern);

// The German name of month 1..12 and of weekday 1 (Monday) .. 7 (Sunday),
// untranslated; empty outside the range.
QString GermanMonthName(int month);
QString GermanDayName(int dayOfWeek);

// Registers the month and weekday names with the translation manager (once).
void RegisterDateNameTexts();

} // namespace pyrax
