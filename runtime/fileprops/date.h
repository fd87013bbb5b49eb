#pragma once
// Date-time texts: the compact date-time stamp "yyyymmddThhnnss" that names
// backups and new output files and stores dates in file-filter criteria.

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace pyrax {

// The pattern of the compact stamp.
inline constexpr char16_t kCompactDateTimePattern[] = u"yyyymmddThhnnss";

// The earliest date-time that a stamp can stand for: 1 January 100, 00:00.
QDateTime MinDateTime();

// The 15-character stamp of `value` (for example "20240305T140709").
QString DateTimeToCompactStr(const QDateTime& value);

// The date-time of a compact stamp with 500 milliseconds; MinDateTime() when the
// text is not 15 characters long or does not name a valid date and time.
QDateTime CompactStrToDateTime(const QString& text);

// True when `text` has exactly 15 characters, the ninth is "T" and all others
// are decimal digits.
bool IsCompactDateTimeStr(const QString& text);

// Registers the month and weekday names with the translation manager (once).
void RegisterDateTexts();

} // namespace pyrax
