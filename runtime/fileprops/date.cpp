/*
 * Converts between QDateTime and the 15-character compact stamp, and checks a text's shape.
 * Writing formats the value with the shared pattern constant. Reading splits the text by the
 * letters of that same pattern, so both directions follow one definition. Any text of the wrong
 * length, or one that names no valid date and time, reads as MinDateTime().
 */
#include "runtime/fileprops/date.h"

#include "runtime/system/datetimeformat.h"

#include <QtCore/QDate>
#include <QtCore/QTime>

namespace pyrax {

QDateTime MinDateTime()
{
    // CompactStrToDateTime returns this value on every failure, so callers compare against it
    // instead of receiving an invalid QDateTime.
    return QDateTime(QDate(100, 1, 1), QTime(0, 0));
}

QString DateTimeToCompactStr(const QDateTime& value)
{
    return FormatDateTimePattern(QString::fromUtf16(kCompactDateTimePattern), value);
}

QDateTime CompactStrToDateTime(const QString& text)
{
    const QStringView pattern(kCompactDateTimePattern);
    // A length mismatch would misalign text positions with pattern letters. For example, 14
    // characters give MinDateTime().
    if (text.size() != pattern.size())
        return MinDateTime();
    // Each pattern letter says which piece the character at its position belongs to.
    QString year, month, day, hour, minute, second;
    // For "20240305T140709", y collects 2024, m collects 03, d 05, h 14, n 07 and s 09. The "T"
    // matches no case and is dropped.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        switch (pattern.at(i).unicode()) {
        case u'y':
            year += text.at(i);
            break;
        case u'm':
            month += text.at(i);
            break;
        case u'd':
            day += text.at(i);
            break;
        case u'h':
            hour += text.at(i);
            break;
        case u'n':
            minute += text.at(i);
            break;
        case u's':
            second += text.at(i);
            break;
        default:
            break;
        }
    }
    // A piece that is no decimal number counts as 0, which no date or time accepts
    // for year, month and day; blanks or signs are no digits.
    auto number = [](const QString& piece) {
        // Any character outside ASCII '0'..'9' yields -1. Every validity check below rejects -1
        // for every field.
        for (QChar c : piece)
            if (c < u'0' || c > u'9')
                return -1;
        return piece.toInt();
    };
    const int y = number(year), mo = number(month), d = number(day);
    const int h = number(hour), mi = number(minute), s = number(second);
    // Checking validity before constructing makes 30 February (y=2024, mo=2, d=30) or 24:60 give
    // MinDateTime(). The stamp holds whole seconds, and the result always carries 500 ms.
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, s, 500))
        return MinDateTime();
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, 500));
}

bool IsCompactDateTimeStr(const QString& text)
{
    // This checks shape only: position 8 must be "T" and the rest must be ASCII digits. Values
    // such as month 13 pass.
    if (text.size() != 15)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 8) {
            if (c != u'T')
                return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

void RegisterDateTexts()
{
    RegisterDateNameTexts();
}

} // namespace pyrax
