#pragma once
// Fast conversions between the Unicode forms most files use (UTF-8, UTF-16)
// and QString: one pass over the bytes, with the runs of ASCII that make up
// most text handled a block at a time. Each routine is strict in exactly the
// way ICU's converter for the form is: it refuses what ICU refuses (overlong
// forms, surrogates encoded in UTF-8, values above 10FFFF, truncated
// sequences, lone surrogates) and then produces nothing. The caller then asks
// ICU, which names the offending bytes or character; only the common, valid
// case is taken here. Used by encodings.cpp only; callers go through
// encodings.h.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace pyrax {

// `text` becomes the characters of the UTF-8 `bytes` (no mark); false, with
// `text` unspecified, when the bytes are not valid UTF-8.
bool DecodeUtf8Fast(QByteArrayView bytes, QString& text);

// Appends `text` in UTF-8 to `bytes`; false, with `bytes` as it was, when the
// text holds a lone surrogate.
bool EncodeUtf8Fast(QStringView text, QByteArray& bytes);

// The same two conversions with the work cut into pieces of about the given
// size on several threads, and the same results. The two above do this
// themselves for texts of some megabytes; tests pass small pieces.
bool DecodeUtf8InPieces(QByteArrayView bytes, QString& text, qsizetype pieceBytes);
bool EncodeUtf8InPieces(QStringView text, QByteArray& bytes, qsizetype pieceUnits);

// `text` becomes the characters of the UTF-16 `bytes` (no mark) in the given
// byte order; false when their count is odd or they hold a lone surrogate.
bool DecodeUtf16Fast(QByteArrayView bytes, bool bigEndian, QString& text);

// Appends `text` in UTF-16 of the given byte order to `bytes`; false, with
// `bytes` as it was, when the text holds a lone surrogate.
bool EncodeUtf16Fast(QStringView text, bool bigEndian, QByteArray& bytes);

// The number of leading bytes of `bytes` that are ASCII other than 00: the
// bytes a UTF-8 test can pass over without looking at each.
qsizetype AsciiPrefixLength(const unsigned char* bytes, qsizetype count);

} // namespace pyrax
