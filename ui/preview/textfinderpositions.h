#pragma once
// The one place where the text finder's positions meet the editors': the
// program counts UTF-16 code units, the preview's QScintilla editors count
// the bytes of the UTF-8 text that QString::toUtf8 makes of the same text.
//
// A valid surrogate pair is one character of four bytes, every other unit
// (a lone surrogate too) is one character as QString::toUtf8 writes it. A
// position inside a pair, or a byte offset inside a character, maps to the
// character's start.

#include <QtCore/QStringView>

#include <utility>
#include <vector>

namespace pyrax {

// The number of UTF-8 bytes QString::toUtf8 writes for `text`.
qsizetype Utf8Length(QStringView text);

// Converts positions of one text. Walking forward continues from the last
// position asked for, so converting many ascending positions costs one pass
// over the text; the walk notes a pair of positions every 64K units, so a
// position before the last one starts from the pair before it, never from
// the front again.
class TUtf8Positions {
public:
    // `text` must stay alive and unchanged while the object is used.
    explicit TUtf8Positions(QStringView text);

    // The UTF-8 offset of the UTF-16 position `position` (clamped to 0..size).
    qsizetype ToUtf8(qsizetype position);
    // The UTF-16 position of the UTF-8 offset `offset` (clamped to the text).
    qsizetype ToUtf16(qsizetype offset);

    const QStringView& Text() const { return FText; }

private:
    // Notes the walk's place when it is the first beyond the pairs noted.
    void NoteMark();
    // The unit from which the next pair is due.
    qsizetype NextMarkUnit() const;

    QStringView FText;
    qsizetype FUnit = 0; // a character start
    qsizetype FByte = 0; // its UTF-8 offset
    // (unit, byte) of character starts, one every 64K units or so, from (0, 0).
    std::vector<std::pair<qsizetype, qsizetype>> FMarks;
};

} // namespace pyrax
