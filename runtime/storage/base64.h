#pragma once
// Base64 form of stored texts (profiles, default settings, options, the
// settings file's paths).
//
// A text is stored as its Windows-1252 bytes when every character has one;
// otherwise as the bytes EF BB BF followed by the text in UTF-8. A text whose
// Windows-1252 bytes would themselves begin with EF BB BF (it starts with
// "ï»¿") is stored the UTF-8 way too, so that reading it back cannot mistake it.
// Reading takes bytes that begin with EF BB BF and continue with valid UTF-8
// as UTF-8 (without those three), and all other bytes as Windows-1252. So texts
// written by Windows-1252 systems read unchanged and no character is ever lost.
//
// Layout: standard alphabet, "=" padding, CR LF after every 76 characters of
// output (also at the very end when the output length is a multiple of 76).
// Reading ignores white space.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace pyrax {

// The stored bytes of `text` (Windows-1252, or EF BB BF and UTF-8; see above).
QByteArray TextToStoredBytes(QStringView text);

// The text of stored bytes (see above).
QString StoredBytesToText(QByteArrayView bytes);

// `bytes` in Base64 with CR LF after every 76 characters; empty for no bytes.
QString EncodeBase64Bytes(QByteArrayView bytes);

// EncodeBase64Bytes() as Latin-1 bytes, for formats that store them as such.
QByteArray EncodeBase64BytesLatin1(QByteArrayView bytes);

// The bytes of Base64 `text`, white space ignored. Text that is not valid Base64
// (a character outside the alphabet, misplaced padding; missing padding is
// tolerated) gives an empty array and `*ok` false; `*ok` is true otherwise.
QByteArray DecodeBase64Bytes(QStringView text, bool* ok = nullptr);

// The stored Base64 form of `text`; the empty text for an empty text.
QString EncodeBase64(QStringView text);

// EncodeBase64() as Latin-1 bytes (an archive's comments, for instance).
QByteArray EncodeBase64Latin1(QStringView text);

// The text of a stored Base64 form; the empty text when `text` is not valid Base64.
QString DecodeBase64(QStringView text);

// The same, with `*ok` false (and an empty result) when `text` is not valid Base64.
QString DecodeBase64(QStringView text, bool* ok);

} // namespace pyrax
