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

namespace pyrax {

// The number of UTF-8 bytes QString::toUtf8 writes for `text`.
qsizetype Utf8Length(QStringView text);

// Converts positions of one text. Walking forward continues from the last
// position asked for, so converting many ascending positions costs one pass
// over the text; a position before the last one starts again at the front.
class TUtf8Positions {
public:
    // `text` must stay alive and unchanged while the object is used.
    explicit TUtf8Positions(QStringView text) : FText(text) {}

    // The UTF-8 offset of the UTF-16 position `position` (clamped to 0..size).
    qsizetype ToUtf8(qsizetype position);
    // The UTF-16 position of the UTF-8 offset `offset` (clamped to the text).
    qsizetype ToUtf16(qsizetype offset);

private:
    QStringView FText;
    qsizetype FUnit = 0; // a character start
    qsizetype FByte = 0; // its UTF-8 offset
};

} // namespace pyrax
