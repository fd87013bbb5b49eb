#pragma once
// The search in files looks at a file's bytes before it decodes them: a term
// of ASCII characters stands in the text of a file in UTF-8 or in a page that
// reads bytes below 80 hex as those characters only where its bytes stand in
// the file, so a file without them needs no decoding at all, and a file with
// them only the lines that hold them. These are the byte routines for that:
// finding the term (with or without regard to ASCII case) and finding and
// counting line ends as TLines cuts lines (CR LF, CR, LF).

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

namespace pyrax {

// An ASCII term (not empty) searched in bytes.
class TByteTerm {
public:
    // `ignoreCase`: a letter of the term also stands for its other case
    // (ASCII letters only; every other byte stands for itself).
    TByteTerm(QByteArrayView term, bool ignoreCase);

    // The first place at or after `from` where the term stands in `bytes`; -1 when none.
    qsizetype FindIn(QByteArrayView bytes, qsizetype from) const;
    qsizetype Size() const { return FLower.size(); }

private:
    bool MatchesAt(const unsigned char* at) const;

    QByteArray FLower; // the term, its letters in lower case when case is ignored
    QByteArray FFold;  // per byte of the term: 20 hex for a letter whose case is ignored, else 0
};

// The first CR or LF at or after `from`; bytes.size() when there is none.
qsizetype FindLineBreakByte(QByteArrayView bytes, qsizetype from);

// The start of the line that holds the byte at `at`: behind the last CR or LF
// before it, but not before `floor` (a line start already known).
qsizetype FindLineStartByte(QByteArrayView bytes, qsizetype at, qsizetype floor);

// The start of the line behind the line end at `lineEnd` (CR LF counts as one).
qsizetype SkipLineBreakByte(QByteArrayView bytes, qsizetype lineEnd);

// The number of line ends whose last byte lies in [from, to): every LF, and
// every CR that is not followed by an LF (also when the LF lies beyond `to`).
qsizetype CountLineBreakBytes(QByteArrayView bytes, qsizetype from, qsizetype to);

// The number of lines of a whole text as TLines cuts them: its line ends,
// and one more when something follows the last of them.
qsizetype CountLinesOfBytes(QByteArrayView bytes);

// The first byte at or after `from` that is 00 or 80 hex and above;
// bytes.size() when there is none: one look tells an ASCII text from a
// binary file and from a text that needs its code page found.
qsizetype FindZeroOrHighByte(QByteArrayView bytes, qsizetype from);

} // namespace pyrax
