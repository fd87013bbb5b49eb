#pragma once
// Reads the CSV files of the replace-from-CSV action: the rows of a file, the
// values of a row at a delimiter, and a guess of a file's delimiter.
//
// Quoting follows the common spreadsheet form: a value that begins with a double
// quote runs to the next lone double quote and may hold delimiters and line
// breaks; two double quotes inside it stand for one. A double quote anywhere
// else is an ordinary character. An opening quote that is never closed is an
// ordinary character too, so a stray quote cannot swallow the rest of a file.

#include "runtime/system/enumnames.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <vector>

namespace pyrax {

// The largest CSV file that is read.
inline constexpr qint64 kMaxCsvFileBytes = qint64(512) * 1024 * 1024;

// The delimiter of a CSV file; the names are stored in profiles.
#define PYRAX_CSV_DELIM_TYPE_MEMBERS(X) X(cdtUnknown) X(cdtComma) X(cdtTab) X(cdtColon) X(cdtSemicolon) X(cdtOther)
PYRAX_ENUM(TCsvDelimType, PYRAX_CSV_DELIM_TYPE_MEMBERS)

// ",", the tab character, ":" or ";"; empty for cdtUnknown and cdtOther (the
// action's own delimiter text is used then).
QString GetCsvDelimiterText(TCsvDelimType type);

// The display name ("Komma", "Tab", "Doppelpunkt", "Semikolon",
// "Benutzerdefiniert"), translated; empty for cdtUnknown.
QString GetCsvDelimTypeName(TCsvDelimType type);

// Registers the display names with the translation manager (once).
void RegisterCsvTexts();

// The text of a CSV file's bytes: by its byte-order mark (UTF-8, UTF-16 or UTF-32,
// either byte order; the mark is dropped), else as UTF-8 when the bytes are
// valid UTF-8, else as Windows-1252 (every byte gives a character).
QString DecodeCsvFileBytes(const QByteArray& bytes);

// Splits a CSV text into rows one at a time, by the rules of TCsvReader,
// without keeping them: a CSV file of millions of rows is read with the
// memory of one row. The values are views into the text, or into the parser
// for a value that quoting changed (a doubled quote, text behind the closing
// quote), valid until the next row is read.
class TCsvRowParser {
public:
    // The text stays the caller's and must outlive the parser.
    TCsvRowParser(QStringView text, const QString& delimiter);

    // Puts the values of the next row into `values` (as
    // TCsvReader::GetRowValues gives them) and returns true; false when no
    // row is left.
    bool NextRow(std::vector<QStringView>& values);
    // The delimiters outside quoted values in the rows read so far.
    qsizetype DelimiterCount() const { return FDelimiterCount; }

private:
    bool DelimiterAt(qsizetype i) const;

    QStringView FText;
    QString FDelimiter;
    bool FQuoting;
    qsizetype FPos = 0;
    qsizetype FDelimiterCount = 0;
    std::vector<QString> FChanged; // the values of the current row that quoting changed
};

class TCsvReader {
public:
    // No rows; the delimiter ";".
    TCsvReader();

    // Replaces the rows by those of the file and returns true. A file that is
    // missing, unreadable or larger than 512 MiB leaves the rows as they were and
    // returns false. Rows end at CR LF, LF or CR outside quoted values.
    bool LoadFromFile(const QString& fileName);
    // Replaces the rows by those of `text`.
    void LoadFromText(const QString& text);

    // The delimiter that splits rows into values; an empty delimiter leaves
    // every row one value.
    QString Delimiter() const { return FDelimiter; }
    void SetDelimiter(const QString& delimiter);

    // The number of rows (a final line break starts no further row).
    int GetCount() const;

    // The values of row `row` (0-based), quotes of quoted values removed. An empty
    // value between two delimiters stays; an empty unquoted value after the
    // last delimiter is dropped ("a;b;" gives a and b). Empty for a row index
    // outside 0..GetCount()-1 and for an empty row.
    QStringList GetRowValues(int row) const;

    // Sets the delimiter to the candidate (",", tab, ":", ";") that separates the
    // most values over all rows; on a tie the earlier candidate, and the comma
    // when none occurs.
    void FindDelimiter();

    // Loads `fileName` into a fresh reader and answers the delimiter type that
    // FindDelimiter() picks (cdtComma for a missing or empty file).
    static TCsvDelimType GetDelimiter(const QString& fileName);

private:
    struct TParsed {
        std::vector<QStringList> Rows;
        qsizetype DelimiterCount = 0;
    };
    static TParsed Parse(const QString& text, const QString& delimiter);

    // The loaded text, and its rows split by the current delimiter (kept up to
    // date by every change, so reading rows changes nothing).
    QString FText;
    QString FDelimiter;
    TParsed FParsed;
};

} // namespace pyrax
