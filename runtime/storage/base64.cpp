/*
 * Turns a text into its stored bytes, encodes those as Base64 and breaks the result into lines.
 * Reading reverses the steps: white space is dropped, the Base64 is decoded strictly, and the
 * bytes are then read as UTF-8 or Windows-1252. The byte functions serve callers with binary data,
 * such as the string-list form.
 */
#include "runtime/storage/base64.h"

#include "runtime/encodings/encodings.h"
#include "runtime/encodings/windows1252.h"

#include <QtCore/QStringDecoder>

namespace pyrax {
namespace {

constexpr qsizetype kLineLength = 76;

bool StartsWithUtf8Mark(QByteArrayView bytes)
{
    return BomTypeOfBytes(bytes) == TBomType::bomUTF8;
}

bool IsBase64WhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

} // namespace

QByteArray TextToStoredBytes(QStringView text)
{
    bool complete = false;
    QByteArray bytes = EncodeWindows1252(text, &complete);
    if (complete && !StartsWithUtf8Mark(bytes))
        return bytes;
    return GetBomBytes(TBomType::bomUTF8) + text.toUtf8();
}

QString StoredBytesToText(QByteArrayView bytes)
{
    if (StartsWithUtf8Mark(bytes)) {
        // The decoder is stateless, so hasError reflects this one decode only.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes.sliced(GetBomBytes(TBomType::bomUTF8).size()));
        // Bytes that merely begin like UTF-8 were written as Windows-1252.
        if (!decoder.hasError())
            return text;
    }
    return DecodeWindows1252(bytes);
}

QByteArray EncodeBase64BytesLatin1(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    // fromRawData wraps the view without copying it before the encoding.
    QByteArray plain = QByteArray::fromRawData(bytes.data(), bytes.size()).toBase64();
    // Most stored texts (paths, names) fit on one line: no second copy.
    if (plain.size() < kLineLength)
        return plain;
    QByteArray out;
    // Reserves two bytes per full line, plus room for one more line break.
    out.reserve(plain.size() + 2 * (plain.size() / kLineLength + 1));
    for (qsizetype pos = 0; pos < plain.size(); pos += kLineLength) {
        const qsizetype n = qMin(kLineLength, plain.size() - pos);
        out.append(plain.constData() + pos, n);
        // Only full lines get a break. A 78-character output becomes 76 characters, CR LF, then 2
        // characters with no break. An output of exactly 76 characters gets a trailing CR LF.
        if (n == kLineLength)
            out.append("\r\n", 2);
    }
    return out;
}

QString EncodeBase64Bytes(QByteArrayView bytes)
{
    return QString::fromLatin1(EncodeBase64BytesLatin1(bytes));
}

QByteArray DecodeBase64Bytes(QStringView text, bool* ok)
{
    if (ok)
        *ok = false;
    QByteArray compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (IsBase64WhiteSpace(u))
            continue;
        // Any non-ASCII character fails the whole decode before Base64 is even tried.
        if (u > 0x7F)
            return {};
        compact.append(static_cast<char>(u));
    }
    auto result =
        QByteArray::fromBase64Encoding(compact, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return {};
    if (ok)
        *ok = true;
    return std::move(result.decoded);
}

QString EncodeBase64(QStringView text)
{
    return EncodeBase64Bytes(TextToStoredBytes(text));
}

QByteArray EncodeBase64Latin1(QStringView text)
{
    return EncodeBase64BytesLatin1(TextToStoredBytes(text));
}

QString DecodeBase64(QStringView text)
{
    return DecodeBase64(text, nullptr);
}

QString DecodeBase64(QStringView text, bool* ok)
{
    bool decoded = false;
    const QByteArray bytes = DecodeBase64Bytes(text, &decoded);
    if (ok)
        *ok = decoded;
    // Empty or all-white-space input decodes to no bytes with `decoded` true, which gives the
    // empty text.
    return decoded ? StoredBytesToText(bytes) : QString();
}

} // namespace pyrax
