#pragma once
// Text files in code pages: which byte-order mark a file has, in which code page
// it is to be read, and reading and writing a whole text in a code page. Every
// place that reads or writes a user's text file goes through here.
//
// Conversion is exact in both directions. Reading fails (with the byte offset)
// when the bytes are not valid in the code page, and writing fails (naming the
// character and its position) when a character has no bytes in the target code
// page: no character is ever replaced by "?" or U+FFFD behind the user's back,
// so a file read and written again keeps every byte it had. Single-byte pages
// treat a byte that only maps one way as invalid; in multi-byte pages a
// character with two codes (the NEC and IBM rows of Shift_JIS, for instance)
// reads from either and is written in the page's standard code.
//
// All routines are thread-safe and keep no per-call state between calls.

#include "runtime/files/fileidentity.h"
#include "runtime/files/readfile.h"
#include "runtime/system/enumnames.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <functional>

namespace pyrax {

struct TFileSnapshot;

// clang-format off
#define PYRAX_BOM_TYPE_MEMBERS(X) \
    X(bomUnknown) X(bomUTF8) X(bomUTF16LE) X(bomUTF16BE) X(bomUTF32LE) X(bomUTF32BE)
// clang-format on
PYRAX_ENUM(TBomType, PYRAX_BOM_TYPE_MEMBERS)

// Files larger than this (40 MB) are not read as text.
inline constexpr qint64 kMaxTextFileBytes = qint64{ 40 } * 1024 * 1024;

// How a code page is converted.
#define PYRAX_CODE_PAGE_CONVERSION_MEMBERS(X) X(cpcUnicode) X(cpcSingleByte) X(cpcMultiByte) X(cpcBytes)
PYRAX_ENUM(TCodePageConversion, PYRAX_CODE_PAGE_CONVERSION_MEMBERS)

// Why a conversion or a file operation failed.
// clang-format off
#define PYRAX_CODE_PAGE_FAILURE_MEMBERS(X)                                                      \
    X(cpfNone) X(cpfFileNotFound) X(cpfIsFolder) X(cpfTooLarge) X(cpfReadFailed) X(cpfInvalidBytes) \
    X(cpfUnencodable) X(cpfWriteFailed) X(cpfNoConversion)
// clang-format on
PYRAX_ENUM(TCodePageFailure, PYRAX_CODE_PAGE_FAILURE_MEMBERS)

// The failure of a conversion or a file operation (see result.h).
struct TCodePageError {
    TCodePageFailure Reason = TCodePageFailure::cpfNone;
    std::uint32_t CodePage = 0;
    // cpfInvalidBytes: 1-based byte offset in the file (mark included);
    // cpfUnencodable: 1-based character position in the text;
    // cpfTooLarge: the size limit in bytes.
    qint64 Position = 0;
    // cpfUnencodable: the character (code point) that has no bytes.
    char32_t Character = 0;
    // cpfInvalidBytes: the first offending bytes.
    QByteArray Bytes;
    // cpfReadFailed, cpfWriteFailed: the system's reason.
    QString Detail;

    // The reason as a user text in the current language.
    QString Message() const;
};

// The failure's Message().
inline QString FailureText(const TCodePageError& error)
{
    return error.Message();
}

// 65001 bomUTF8, 1200 bomUTF16LE, 1201 bomUTF16BE, 12000 bomUTF32LE,
// 12001 bomUTF32BE; every other code page bomUnknown.
TBomType CodePageToBomType(std::uint32_t codePage);

// The code page of a mark; bomUnknown gives the system's ANSI code page.
std::uint32_t BomTypeToCodePage(TBomType bom);

// The bytes of the mark (3, 2, 2, 4 or 4 bytes); empty for bomUnknown.
QByteArray GetBomBytes(TBomType bom);

// True when the bytes before the first byte 00 are valid UTF-8 holding at least
// one byte of 80 hex or more. `isAscii` tells whether all those bytes are below
// 80 hex (false for no bytes).
bool IsUtf8Text(const char* bytes, qsizetype count, bool& isAscii);

// The mark at the start of the file (bomUnknown when it has none or cannot be read).
TBomType GetFileBomType(const QString& fileName);
// The mark at the start of `bytes` (bomUnknown when they have none); bytes
// that hold only a mark have it too.
TBomType BomTypeOfBytes(QByteArrayView bytes);

// The code page to read the file in: the mark's code page, else 65001 for UTF-8
// text, else `defaultCodePage` for ASCII text, else the system's ANSI code page
// (also for empty, missing and unreadable files and folders).
std::uint32_t DetectFileCodePage(const QString& fileName, std::uint32_t defaultCodePage);

// How `codePage` (0 = the system's ANSI code page) is converted. cpcBytes: the
// program has no conversion for it; its files are read byte for byte as
// ISO-8859-1 and written back the same way, but no text is converted into it.
TCodePageConversion GetCodePageConversion(std::uint32_t codePage);

// Whether a text can be converted into `codePage`: false for cpcBytes pages,
// which are offered nowhere as a target.
bool CanConvertToCodePage(std::uint32_t codePage);

// The text of `bytes` in `codePage`, a leading byte-order mark (any mark,
// whatever the code page) skipped. Fails cpfInvalidBytes when the bytes are
// not valid in the code page.
TResult<QString, TCodePageError> DecodeText(QByteArrayView bytes, std::uint32_t codePage);

// The mark's bytes followed by `text` encoded in `codePage`. Fails
// cpfUnencodable when a character has no bytes in the code page, or
// cpfNoConversion when the program cannot convert into the page at all.
TResult<QByteArray, TCodePageError> EncodeText(const QString& text, std::uint32_t codePage, TBomType bom);

// Appends `text` in UTF-8 to `bytes`, exactly as QString::toUtf8 gives it,
// and for the usual text (no lone surrogate) without Qt's three bytes per
// character of room. For pieces of a large text that go on elsewhere (an
// editor's document) instead of one copy of the whole text.
void AppendUtf8(QStringView text, QByteArray& bytes);

// Whether the text DecodeText gives for `bytes` in `codePage` is sure to come
// back as exactly `bytes` from EncodeText with the mark `bom`, so that no
// encoding again is needed to verify it: true for UTF-8 and UTF-16, whose
// decoding is strict and one to one, when the bytes begin with exactly the
// mark `bom` (and with no longer one).
bool DecodingRoundTrips(QByteArrayView bytes, std::uint32_t codePage, TBomType bom);

// No page: the text was not read from a file's code page.
inline constexpr std::uint32_t kNoReadCodePage = 0xFFFFFFFF;

// As EncodeText, for a text that was read in `readCodePage` and is written back
// in `codePage`. The one difference: a page that the program cannot convert
// into is written when it is the page the text was read in, each character up
// to U+00FF as the byte it was read from (a character beyond fails).
TResult<QByteArray, TCodePageError> EncodeTextReadIn(const QString& text, std::uint32_t readCodePage,
                                                     std::uint32_t codePage, TBomType bom);

// The bytes of the text file `fileName`, read whole by ReadRegularFile (the
// one reader of whole files). Fails cpfFileNotFound, cpfIsFolder, cpfTooLarge
// (above `maxBytes`) or cpfReadFailed (also for pipes and devices).
TResult<QByteArray, TCodePageError> LoadBytesFromFile(const QString& fileName, qint64 maxBytes = kMaxTextFileBytes);
// The same, and gives `openedState` the state of the file it opened whenever
// it could open one (ReadRegularFile's `openedState`).
TResult<QByteArray, TCodePageError> LoadBytesFromFile(const QString& fileName, qint64 maxBytes,
                                                      TFileSnapshot& openedState);
// The same, refusing (cpfReadFailed, nothing read) a file that is not
// `expected` (ReadRegularFile's expected identity).
TResult<QByteArray, TCodePageError> LoadBytesFromFile(const QString& fileName, qint64 maxBytes,
                                                      TFileSnapshot& openedState, const TFileIdentity& expected);

// As LoadBytesFromFile(fileName, maxBytes), into `buffer`, in the two steps
// of ReadRegularFileInto (`readOn` may stop the reading after `headBytes`):
// answers whether the buffer holds the whole file.
TResult<bool, TCodePageError> LoadBytesFromFileInto(const QString& fileName, qint64 maxBytes, TReadBuffer& buffer,
                                                    qsizetype headBytes,
                                                    const std::function<bool(QByteArrayView head)>& readOn);

// The whole file in `codePage` (a leading mark is skipped): LoadBytesFromFile,
// then DecodeText.
TResult<QString, TCodePageError> LoadTextFromFile(const QString& fileName, std::uint32_t codePage,
                                                  qint64 maxBytes = kMaxTextFileBytes);

// Writes `text` in `codePage` after the mark `bom`, replacing the file as a
// whole (the old content stays when anything fails). Fails when a character
// has no bytes in the code page, the program cannot convert into the page
// (cpfNoConversion), or the file cannot be written.
TResult<void, TCodePageError> SaveTextToFile(const QString& fileName, std::uint32_t codePage, TBomType bom,
                                             const QString& text);

// Registers the messages of reading and writing encoded files (once).
void RegisterEncodingTexts();

} // namespace pyrax
