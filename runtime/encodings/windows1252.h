#pragma once
// Windows-1252, the code page that code page 0 stands for (see ansi.h), by table.
// Bytes 00-7F and A0-FF are the characters of the same number. Of 80-9F,
// 27 bytes are typographic characters (euro sign, quotes, dashes, ...); the
// five bytes 81, 8D, 8F, 90 and 9D have no assigned character and map to the
// control characters U+0081 ... of the same number, both ways, as Windows does.
// So every byte has a character, and a character has at most one byte.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace pyrax {

// The character of one Windows-1252 byte.
char16_t Windows1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of `ch`, or -1 when the code page has none.
int UnicodeToWindows1252(char16_t ch);

// The Windows-1252 bytes of `text`, one per character; a character without a
// byte becomes "?". `*complete` (when given) tells whether every character had one.
QByteArray EncodeWindows1252(QStringView text, bool* complete = nullptr);

// The text of Windows-1252 `bytes`, one character per byte.
QString DecodeWindows1252(QByteArrayView bytes);

} // namespace pyrax
