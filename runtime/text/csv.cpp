/*
 * Turns CSV bytes into text and text into rows of values. DecodeCsvFileBytes chooses the encoding
 * from the byte-order mark, then tries UTF-8, then falls back to Windows-1252. TCsvReader keeps
 * the decoded text and reparses it with TCsvRowParser whenever the text or the delimiter changes,
 * so its rows always match both. TCsvRowParser walks the text once, a row per call, and hands out
 * views into the text or into its own FChanged strings; those strings are dropped when the next
 * row starts. The delimiter guess runs one parser pass per candidate and compares the counts of
 * delimiters outside quoted values.
 */
#include "runtime/text/csv.h"

#include "runtime/encodings/encodings.h"
#include "runtime/files/readfile.h"
#include "runtime/system/translation.h"

#include <QtCore/QStringDecoder>

#include <optional>

namespace pyrax {

namespace {

struct TDelimEntry {
    const char16_t* Text;
    const char16_t* Name;
};
// Indexed by the ordinal of TCsvDelimType, so the entries must stay in the enum's order; the
// static_assert below only checks the count.
constexpr TDelimEntry kDelimEntries[] = {
    { u"", u"" },           { u",", u"Komma" },
    { u"\t", u"Tab" },      { u":", u"Doppelpunkt" },
    { u";", u"Semikolon" }, { u"", u"Benutzerdefiniert" },
};
static_assert(std::size(kDelimEntries) == static_cast<std::size_t>(EnumCount<TCsvDelimType>()));

// The candidates of the delimiter guess, in the order that breaks ties.
constexpr TCsvDelimType kCandidates[] = {
    TCsvDelimType::cdtComma,
    TCsvDelimType::cdtTab,
    TCsvDelimType::cdtColon,
    TCsvDelimType::cdtSemicolon,
};

// Windows-1252 bytes 80..9F; the five bytes without a character keep their
// C1 control code, so no byte is lost.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeWindows1252(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    // Qt's own decoder is used when it offers one for this name. Otherwise bytes 80..9F go through
    // the table and every other byte keeps its value as a code point: byte 0x41 gives U+0041 and
    // byte 0xE9 gives U+00E9.
    if (decoder.isValid())
        return decoder.decode(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? kCp1252High[u - 0x80] : char16_t(u));
    }
    return text;
}

// The delimiters outside quoted values of `text` split at `delimiter`.
qsizetype CountDelimiters(const QString& text, const QString& delimiter)
{
    // A whole pass only for its count; the values of each row are thrown away. Only delimiters
    // outside quoted values count, so "\"1,5\";x" gives 0 for ",".
    TCsvRowParser parser(text, delimiter);
    std::vector<QStringView> values;
    while (parser.NextRow(values)) {}
    return parser.DelimiterCount();
}

QString DecodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes, qsizetype skip)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // Slicing off the first `skip` bytes removes the mark itself, so the decoder only sees the
    // text behind it.
    return decoder.decode(QByteArrayView(bytes).sliced(skip));
}

// The decoder of the text behind `bom`; nothing for bomUnknown.
std::optional<QStringConverter::Encoding> EncodingOfBom(TBomType bom)
{
    using E = QStringConverter::Encoding;
    switch (bom) {
    case TBomType::bomUTF8:
        return E::Utf8;
    case TBomType::bomUTF16LE:
        return E::Utf16LE;
    case TBomType::bomUTF16BE:
        return E::Utf16BE;
    case TBomType::bomUTF32LE:
        return E::Utf32LE;
    case TBomType::bomUTF32BE:
        return E::Utf32BE;
    case TBomType::bomUnknown:
        break;
    }
    return std::nullopt;
}

} // namespace

QString GetCsvDelimiterText(TCsvDelimType type)
{
    const int ordinal = static_cast<int>(type);
    return EnumOrdinalValid<TCsvDelimType>(ordinal) ? QString::fromUtf16(kDelimEntries[ordinal].Text) : QString();
}

void RegisterCsvTexts()
{
    // The static's initializer runs the lambda once, even when several threads call, so each name
    // is registered only once.
    static const bool done = [] {
        for (const TDelimEntry& entry : kDelimEntries)
            RegisterText(QString::fromUtf16(entry.Name));
        return true;
    }();
    (void)done;
}

QString GetCsvDelimTypeName(TCsvDelimType type)
{
    const int ordinal = static_cast<int>(type);
    if (!EnumOrdinalValid<TCsvDelimType>(ordinal) || type == TCsvDelimType::cdtUnknown)
        return {};
    RegisterCsvTexts();
    return Tr(QString::fromUtf16(kDelimEntries[ordinal].Name));
}

QString DecodeCsvFileBytes(const QByteArray& bytes)
{
    using E = QStringConverter::Encoding;
    const TBomType bom = BomTypeOfBytes(bytes);
    if (const std::optional<E> marked = EncodingOfBom(bom))
        return DecodeWith(*marked, bytes, GetBomBytes(bom).size());
    // The whole input is decoded in one call, and hasError then tells whether any part of it was
    // invalid UTF-8.
    QStringDecoder utf8(E::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

TCsvReader::TCsvReader() : FDelimiter(QStringLiteral(";"))
{
}

bool TCsvReader::LoadFromFile(const QString& fileName)
{
    // On failure FText and FParsed are not touched, so the previous rows remain.
    const TResult<QByteArray, TReadFailure> bytes = ReadRegularFile(fileName, kMaxCsvFileBytes);
    if (!bytes)
        return false;
    LoadFromText(DecodeCsvFileBytes(bytes.Value()));
    return true;
}

void TCsvReader::LoadFromText(const QString& text)
{
    FText = text;
    FParsed = Parse(FText, FDelimiter);
}

void TCsvReader::SetDelimiter(const QString& delimiter)
{
    // An unchanged delimiter skips the reparse, which would be a full pass over the text.
    if (delimiter == FDelimiter)
        return;
    FDelimiter = delimiter;
    FParsed = Parse(FText, FDelimiter);
}

int TCsvReader::GetCount() const
{
    return static_cast<int>(FParsed.Rows.size());
}

QStringList TCsvReader::GetRowValues(int row) const
{
    if (row < 0 || row >= GetCount())
        return {};
    return FParsed.Rows[static_cast<std::size_t>(row)];
}

// bestCount starts at -1 so the first candidate wins when no candidate occurs, and the strict >
// keeps the earlier candidate on a tie. For example, "a\tb;c" counts 0, 1, 0, 1, so the tab beats
// the semicolon.
void TCsvReader::FindDelimiter()
{
    TCsvDelimType best = kCandidates[0];
    qsizetype bestCount = -1;
    for (TCsvDelimType candidate : kCandidates) {
        const QString text = GetCsvDelimiterText(candidate);
        // The current delimiter's count is already in FParsed, so only the other candidates cost a
        // parse.
        const qsizetype count = text == FDelimiter ? FParsed.DelimiterCount : CountDelimiters(FText, text);
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    SetDelimiter(GetCsvDelimiterText(best));
}

TCsvDelimType TCsvReader::GetDelimiter(const QString& fileName)
{
    // A failed load leaves the text empty, so every count is 0 and the comma is picked.
    TCsvReader reader;
    reader.LoadFromFile(fileName);
    // No candidate equals this delimiter, so FindDelimiter counts every candidate with its own
    // pass.
    reader.SetDelimiter(QStringLiteral(" "));
    reader.FindDelimiter();
    for (TCsvDelimType candidate : kCandidates)
        if (reader.Delimiter() == GetCsvDelimiterText(candidate))
            return candidate;
    return TCsvDelimType::cdtUnknown;
}

// Each row's views are copied into owned strings before the next NextRow call ends their validity.
TCsvReader::TParsed TCsvReader::Parse(const QString& text, const QString& delimiter)
{
    TParsed result;
    TCsvRowParser parser(text, delimiter);
    std::vector<QStringView> values;
    while (parser.NextRow(values)) {
        QStringList row;
        row.reserve(static_cast<qsizetype>(values.size()));
        for (const QStringView value : values)
            row.append(value.toString());
        result.Rows.push_back(std::move(row));
    }
    result.DelimiterCount = parser.DelimiterCount();
    return result;
}

TCsvRowParser::TCsvRowParser(QStringView text, const QString& delimiter)
    : FText(text)
    , FDelimiter(delimiter)
    // A delimiter that holds a quote leaves no room for quoting.
    , FQuoting(!delimiter.contains(u'"'))
{
}

// Tells whether the full delimiter starts at position i; an empty delimiter never matches. The
// first-character test spares the slice comparison at most positions, and the length test keeps
// the slice inside the text.
bool TCsvRowParser::DelimiterAt(qsizetype i) const
{
    const qsizetype length = FDelimiter.size();
    return length > 0 && FText[i] == FDelimiter.front() && i + length <= FText.size()
           && FText.sliced(i, length) == QStringView(FDelimiter);
}

// Each call consumes one row from FPos through its line break and adds that row's delimiters to
// FDelimiterCount. An empty row still returns true with no values.
bool TCsvRowParser::NextRow(std::vector<QStringView>& values)
{
    values.clear();
    // Clearing the previous row's strings here is what ends the validity of the views handed out
    // for that row.
    FChanged.clear();
    const qsizetype n = FText.size();
    if (FPos >= n)
        return false;
    const QChar* data = FText.data();
    const qsizetype dlen = FDelimiter.size();
    const QChar dfirst = dlen > 0 ? FDelimiter.front() : QChar();

    // The value being read: a view into the text while its pieces follow
    // each other there, else a string of its own.
    QStringView field;
    QString changed;
    bool isChanged = false;
    bool fieldQuoted = false;
    // The first piece becomes the view, and a piece that directly follows the view widens it.
    // After any gap, such as a skipped quote, everything is copied into `changed`. Example:
    // "\"ab\"c" first gives the view "ab"; "c" lies one character past its end, so the value
    // becomes the string "abc".
    const auto append = [&](QStringView piece) {
        if (isChanged)
            changed.append(piece);
        else if (field.isEmpty())
            field = piece;
        else if (field.data() + field.size() == piece.data())
            field = QStringView(field.data(), field.size() + piece.size());
        else {
            changed = field.toString();
            changed.append(piece);
            isChanged = true;
        }
    };
    const auto takeField = [&]() -> QStringView {
        QStringView value = field;
        if (isChanged) {
            // A moved string keeps its characters where they are.
            FChanged.push_back(std::move(changed));
            value = FChanged.back();
        }
        field = {};
        changed = QString();
        isChanged = false;
        fieldQuoted = false;
        return value;
    };
    // A quoted empty value also counts as empty here, which is why fieldQuoted is tracked
    // separately.
    const auto fieldEmpty = [&] { return isChanged ? changed.isEmpty() : field.isEmpty(); };

    bool atFieldStart = true;
    while (FPos < n) {
        const QChar c = data[FPos];
        if (atFieldStart && FQuoting && c == u'"') {
            // A quoted value: runs to the next lone quote; "" stands for one quote.
            qsizetype end = FPos + 1;
            bool closed = false;
            while (end < n) {
                const qsizetype next = FText.indexOf(u'"', end);
                if (next < 0)
                    break;
                // A quote followed by another quote is an escaped quote, not a closing one; a
                // quote at the very end of the text always closes.
                if (next + 1 < n && data[next + 1] == u'"') {
                    end = next + 2;
                    continue;
                }
                end = next + 1;
                closed = true;
                break;
            }
            atFieldStart = false;
            // The search above ran to the end of the text, so a stray quote costs one scan but
            // never joins rows.
            if (!closed) {
                // Never closed: the quote is an ordinary character of an unquoted value.
                append(FText.sliced(FPos, 1));
                ++FPos;
                continue;
            }
            // Collects the content between quotes; each doubled quote adds only its first quote,
            // and the loop stops at the closing quote at end-1. Example: "\"say \"\"hi\"\"\""
            // gives "say ", a quote, "hi", a quote.
            for (qsizetype from = FPos + 1;;) {
                const qsizetype next = FText.indexOf(u'"', from);
                append(FText.sliced(from, next - from));
                if (next + 1 >= end)
                    break;
                append(FText.sliced(next, 1)); // the first of a doubled quote
                from = next + 2;
            }
            fieldQuoted = true;
            FPos = end;
            continue;
        }
        // This is checked before line breaks, so a delimiter that begins with CR or LF splits
        // values instead of ending the row.
        if (DelimiterAt(FPos)) {
            values.push_back(takeField());
            ++FDelimiterCount;
            FPos += dlen;
            atFieldStart = true;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            // A CR LF pair is consumed as one break, so "a\r\nb" gives two rows, not three.
            FPos += (c == u'\r' && FPos + 1 < n && data[FPos + 1] == u'\n') ? 2 : 1;
            break;
        }
        // An unquoted run: up to the next delimiter or line break.
        qsizetype end = FPos + 1;
        // The run also stops at the delimiter's first character when the rest of the delimiter
        // does not follow. Example: with "::", "b:c" is read as "b" and then ":c", which extends
        // the same view.
        while (end < n && data[end] != u'\r' && data[end] != u'\n' && !(data[end] == dfirst && dlen > 0))
            ++end;
        append(FText.sliced(FPos, end - FPos));
        FPos = end;
        atFieldStart = false;
    }
    // An empty unquoted value after the last delimiter (or an empty row) is no value.
    if (!fieldEmpty() || fieldQuoted)
        values.push_back(takeField());
    // Returns true even for a row without values, such as the empty line in "a\n\nb".
    return true;
}

} // namespace pyrax
