#include "engine/sources/searchtext.h"

#include "runtime/text/regex.h"
#include "runtime/text/stringutils.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <optional>
#include <utility>

namespace pyrax {

namespace {

// A tab or a space separator (Unicode category Zs).
bool IsSurroundingSpace(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || c == u'\t';
    return QChar(c).category() == QChar::Separator_Space;
}

QStringView TrimSurroundingSpaces(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsSurroundingSpace(text[start].unicode()))
        ++start;
    while (end > start && IsSurroundingSpace(text[end - 1].unicode()))
        --end;
    return text.sliced(start, end - start);
}

// The first character of an active placeholder, or nothing.
std::optional<char16_t> PlaceholderChar(bool active, const QString& text)
{
    if (!active || text.isEmpty())
        return std::nullopt;
    return text.front().unicode();
}

TBomType BomOfBytes(QByteArrayView bytes)
{
    // The four-byte marks first: FF FE 00 00 also starts with the UTF-16 LE mark.
    for (TBomType bom : { TBomType::bomUTF32LE, TBomType::bomUTF32BE, TBomType::bomUTF8, TBomType::bomUTF16LE,
                          TBomType::bomUTF16BE }) {
        if (bytes.startsWith(GetBomBytes(bom)))
            return bom;
    }
    return TBomType::bomUnknown;
}

bool IsWideBom(TBomType bom)
{
    return bom != TBomType::bomUnknown && bom != TBomType::bomUTF8;
}

TCodePageError MakeError(TCodePageFailure kind, const QString& detail = {})
{
    TCodePageError error;
    error.Reason = kind;
    error.Detail = detail;
    return error;
}

// The index of the first CR, LF or 00 at or after `from`; `n` when there is none.
qsizetype FindLineEnd(const char16_t* units, qsizetype from, qsizetype n)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i zero = _mm_setzero_si128();
    for (; from + 8 <= n; from += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)), _mm_cmpeq_epi16(v, zero));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return from + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
    }
#endif
    for (; from < n; ++from) {
        const char16_t c = units[from];
        if (c <= u'\r' && (c == u'\r' || c == u'\n' || c == 0))
            return from;
    }
    return n;
}

// The pages a default code page can be (UTF-8 or the ANSI page), which read
// bytes below 80 hex as the characters of the same number.
bool IsAsciiCompatible(std::uint32_t codePage)
{
    return codePage == 65001 || codePage == 0 || codePage == 1252;
}

// The first read of a file: enough to tell most binary files by a 00 byte
// without reading all of them (their headers hold one), and most text files
// are read whole in this one call (a call costs more than copying a few
// dozen kilobytes).
constexpr qsizetype kHeadBytes = 64 * 1024;

// The characters of the ANSI page's bytes, as DecodeText reads them one by one.
struct TAnsiTable {
    std::array<char16_t, 256> Char{};
    std::array<bool, 256> Valid{};
};

const TAnsiTable& AnsiTable()
{
    static const TAnsiTable table = [] {
        TAnsiTable built;
        for (int b = 1; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const TResult<QString, TCodePageError> decoded = DecodeText(QByteArrayView(&byte, 1), 0);
            if (decoded && decoded.Value().size() == 1) {
                built.Char[static_cast<size_t>(b)] = decoded.Value().front().unicode();
                built.Valid[static_cast<size_t>(b)] = true;
            }
        }
        return built;
    }();
    return table;
}

// The UTF-16 units beyond ASCII whose upper case is an ASCII character.
const std::vector<std::pair<char16_t, char16_t>>& UnitsUpperCasedToAscii()
{
    static const std::vector<std::pair<char16_t, char16_t>> units = [] {
        std::vector<std::pair<char16_t, char16_t>> found;
        for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
            const auto unit = static_cast<char16_t>(c);
            if (QChar::isSurrogate(unit))
                continue;
            const char16_t upper = UpCaseUnits(QStringView(&unit, 1)).front().unicode();
            if (upper < 0x80)
                found.emplace_back(unit, upper);
        }
        return found;
    }();
    return units;
}

// What a unit becomes when prepared (before trimming).
char16_t PreparedUnit(char16_t unit, bool matchCase)
{
    return matchCase ? unit : UpCaseUnits(QStringView(&unit, 1)).front().unicode();
}

} // namespace

// --- TSearchFileInfo ---------------------------------------------------------

void TSearchFileInfo::Reset()
{
    FileName.clear();
    MatchedBlocks.clear();
    Checked = true;
    LineCount = 0;
    State = TSearchFileState::sfsNotSearched;
    ReadError = {};
    NotSearchedReason.clear();
    WalkRoot.clear();
}

// --- TSearchTextInfo ---------------------------------------------------------

TSearchTextInfo::TSearchTextInfo(const TSearchParams& params, const QString& searchTerm) : FParams(params)
{
    FTerm = PrepareText(searchTerm, FParams);
    const auto one = PlaceholderChar(FParams.UsePlaceholderForOneChar, FParams.PlaceholderForOneChar);
    const auto run = PlaceholderChar(FParams.UsePlaceholderForMultipleChars, FParams.PlaceholderForMultipleChars);
    if (one || run) {
        FMode = TMode::Placeholder;
        FSegments.emplace_back();
        for (const QChar ch : std::as_const(FTerm)) {
            const char16_t c = ch.unicode();
            // The one-character placeholder wins when both are the same character.
            if (one && c == *one) {
                FSegments.back().Units.push_back(c);
                FSegments.back().Any.push_back(true);
            } else if (run && c == *run) {
                FSegments.emplace_back();
            } else {
                FSegments.back().Units.push_back(c);
                FSegments.back().Any.push_back(false);
            }
        }
    } else if (FParams.InterpretAsRegex) {
        FMode = TMode::Regex;
        // The pattern is the term line as entered: upper-casing or trimming
        // would change what it means.
        FRegex = TRegex::Get(searchTerm, TRegex::TOptions{ !FParams.MatchCase, false });
    }
}

TSearchTextInfo::~TSearchTextInfo() = default;
TSearchTextInfo::TSearchTextInfo(TSearchTextInfo&&) noexcept = default;
TSearchTextInfo& TSearchTextInfo::operator=(TSearchTextInfo&&) noexcept = default;

QString TSearchTextInfo::PrepareText(QStringView text, const TSearchParams& params)
{
    // Per-unit upper case never turns a character into a tab or a space
    // separator or back, so trimming first gives the same text.
    const QStringView kept = params.IgnoreSurroundingSpaces ? TrimSurroundingSpaces(text) : text;
    return params.MatchCase ? kept.toString() : UpCaseUnits(kept);
}

void TSearchTextInfo::SetLineText(QStringView line)
{
    FOriginalLineText = line.toString();
    FLineText = PrepareText(line, FParams);
}

void TSearchTextInfo::ImportPreparedText(const QString& preparedLine, const QString& originalLine)
{
    FLineText = preparedLine;
    FOriginalLineText = originalLine;
}

QString TSearchTextInfo::RequiredText() const
{
    return FMode == TMode::Plain ? FTerm : QString();
}

QString TSearchTextInfo::PatternError() const
{
    return FRegex ? FRegex->ErrorText() : QString();
}

bool TSearchTextInfo::MatchesPrepared(QStringView preparedLine) const
{
    switch (FMode) {
    case TMode::Placeholder:
        return MatchesPlaceholders(preparedLine);
    case TMode::Regex: {
        // Only the first match counts; an empty one is no hit.
        const auto match = FRegex->FindFrom(preparedLine);
        return match && match->Length() > 0;
    }
    case TMode::Plain:
        break;
    }
    if (FTerm.isEmpty())
        return false;
    return ContainsTerm(FTerm, preparedLine, false, FParams.WholeWords);
}

bool TSearchTextInfo::SegmentAt(const TSegment& segment, QStringView line, qsizetype position)
{
    const char16_t* text = line.utf16() + position;
    for (qsizetype i = 0; i < segment.Size(); ++i) {
        if (!segment.Any[i] && text[i] != segment.Units[i])
            return false;
    }
    return true;
}

qsizetype TSearchTextInfo::FindSegmentForward(const TSegment& segment, QStringView line, qsizetype from,
                                              qsizetype lastStart)
{
    if (from > lastStart)
        return -1;
    if (segment.Size() == 0)
        return from;
    for (qsizetype p = from; p <= lastStart; ++p) {
        if (!segment.Any[0]) {
            p = line.indexOf(QChar(segment.Units[0]), p);
            if (p < 0 || p > lastStart)
                return -1;
        }
        if (SegmentAt(segment, line, p))
            return p;
    }
    return -1;
}

qsizetype TSearchTextInfo::FindSegmentBackward(const TSegment& segment, QStringView line, qsizetype lastStart)
{
    if (lastStart < 0)
        return -1;
    if (segment.Size() == 0)
        return lastStart;
    for (qsizetype p = lastStart; p >= 0; --p) {
        if (!segment.Any[0]) {
            p = line.lastIndexOf(QChar(segment.Units[0]), p);
            if (p < 0)
                return -1;
        }
        if (SegmentAt(segment, line, p))
            return p;
    }
    return -1;
}

bool TSearchTextInfo::MatchesPlaceholders(QStringView line) const
{
    const qsizetype n = line.size();
    const auto wordBorders = [&](qsizetype start, qsizetype end) {
        if (!FParams.WholeWords)
            return true;
        if (start > 0 && IsLetterOrDigitUnit(line[start - 1].unicode()))
            return false;
        return end >= n || !IsLetterOrDigitUnit(line[end].unicode());
    };
    const TSegment& first = FSegments.front();
    if (FSegments.size() == 1) {
        // Fixed length: successive leftmost occurrences, each search going on
        // behind the previous one.
        const qsizetype length = first.Size();
        if (length == 0)
            return false;
        for (qsizetype from = 0;;) {
            const qsizetype p = FindSegmentForward(first, line, from, n - length);
            if (p < 0)
                return false;
            if (wordBorders(p, p + length))
                return true;
            from = p + length;
        }
    }
    // With runs, the first match is the leftmost start, and from there the
    // runs are as long as they can be, the first run first. That puts every
    // segment behind the first at its rightmost place that still leaves room
    // (one character per run) for the segments after it, whatever the start;
    // so the match ends at the same place for every start, and after a match
    // rejected for its word borders no further match can begin.
    const TSegment& last = FSegments.back();
    qsizetype place = FindSegmentBackward(last, line, n - last.Size());
    if (place < 0)
        return false;
    const qsizetype end = place + last.Size();
    for (auto it = FSegments.rbegin() + 1; it != FSegments.rend() - 1; ++it) {
        place = FindSegmentBackward(*it, line, place - 1 - it->Size());
        if (place < 0)
            return false;
    }
    const qsizetype start = FindSegmentForward(first, line, 0, place - 1 - first.Size());
    if (start < 0)
        return false;
    return wordBorders(start, end);
}

// --- TSearchTextManager ------------------------------------------------------

TSearchTextManager::TSearchTextManager(const TSearchParams& params, std::uint32_t defaultCodePage)
    : FParams(params)
    , FDefaultCodePage(defaultCodePage)
{
    const QStringList lines = SplitTerm(FParams.SearchTerm);
    FItems.reserve(lines.size());
    for (const QString& line : lines)
        FItems.emplace_back(FParams, line);
    PrepareByteSearch();
}

void TSearchTextManager::PrepareByteSearch()
{
    if (FItems.empty() || !FItems.front().IsPlain())
        return;
    const QString required = FItems.front().RequiredText();
    if (required.isEmpty()) {
        FByteSearch = TByteSearch::bsNoMatch;
        return;
    }
    if (std::any_of(required.cbegin(), required.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
        return;
    FByteSearch = TByteSearch::bsTerm;
    FByteTerm.emplace(required.toLatin1(), !FParams.MatchCase);
    // Characters beyond ASCII that prepare to a character of the term would
    // stand in a decoded line where the term's bytes do not.
    if (!FParams.MatchCase) {
        for (const auto& [unit, upper] : UnitsUpperCasedToAscii()) {
            if (required.contains(QChar(upper)))
                FHidingUtf8.push_back(QString(QChar(unit)).toUtf8());
        }
    }
    // Bytes of the ANSI page that DecodeText refuses, or that do not read
    // as their ASCII character, or read as a character that prepares to one
    // of the term: a file with one is decoded whole.
    const TAnsiTable& ansi = AnsiTable();
    for (int b = 1; b < 256; ++b) {
        const auto index = static_cast<size_t>(b);
        const char16_t prepared = PreparedUnit(ansi.Char[index], FParams.MatchCase);
        const bool hides =
            !ansi.Valid[index]
            || (b < 0x80 ? ansi.Char[index] != b : prepared < 0x80 && required.contains(QChar(prepared)));
        FHidingAnsi[index] = hides;
        FAnyHidingAnsi = FAnyHidingAnsi || hides;
    }
}

QStringList TSearchTextManager::SplitTerm(const QString& term)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = term.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = term[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(term.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && term[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(term.mid(start));
    return lines;
}

QString TSearchTextManager::PatternError() const
{
    for (const TSearchTextInfo& item : FItems) {
        const QString error = item.PatternError();
        if (!error.isEmpty())
            return error;
    }
    return {};
}

void TSearchTextManager::CheckFile(TSearchFileInfo& info) const
{
    TSearchWorkspace work;
    CheckFile(info, work);
}

void TSearchTextManager::CheckFile(TSearchFileInfo& info, TSearchWorkspace& work) const
{
    info.MatchedBlocks.clear();
    info.LineCount = 0;
    info.Checked = false;
    info.ReadError = {};
    info.NotSearchedReason.clear();
    info.State = TSearchFileState::sfsUnreadable;
    try {
        // A 00 byte in the first bytes (without a UTF-16 or UTF-32 mark) ends
        // the reading: the file is binary whatever follows.
        TBomType bom = TBomType::bomUnknown;
        bool binary = false;
        const auto lookAtHead = [&](QByteArrayView head) {
            bom = BomOfBytes(head);
            binary = !IsWideBom(bom) && std::memchr(head.data(), 0, static_cast<size_t>(head.size())) != nullptr;
            return !binary;
        };
        const TResult<bool, TCodePageError> read =
            LoadBytesFromFileInto(info.FileName, kMaxTextFileBytes, work.Buffer, kHeadBytes, lookAtHead);
        if (!read) {
            info.ReadError = read.Failure();
            return;
        }
        const QByteArrayView bytes = work.Buffer.Bytes();
        bool ascii = false;
        if (!binary && !IsWideBom(bom)) {
            // One look for the first 00 and the first byte beyond ASCII; a
            // text beyond ASCII is searched on for a 00 alone.
            const qsizetype first = FindZeroOrHighByte(bytes, 0);
            ascii = first == bytes.size();
            binary = !ascii
                     && (bytes[first] == '\0'
                         || std::memchr(bytes.data() + first, 0, static_cast<size_t>(bytes.size() - first)) != nullptr);
        }
        if (binary) {
            info.State = TSearchFileState::sfsBinary;
            return;
        }
        if (bom == TBomType::bomUnknown && ascii && IsAsciiCompatible(FDefaultCodePage)) {
            // Most source files: every such page reads ASCII bytes as themselves.
            if (CheckBytes(bytes, TByteText::btAscii, info, work))
                return;
            CheckText(QString::fromLatin1(bytes), info);
            return;
        }
        std::uint32_t codePage = 0;
        if (bom != TBomType::bomUnknown) {
            codePage = BomTypeToCodePage(bom);
            if (bom == TBomType::bomUTF8) {
                // DecodeText reads what follows the mark; as UTF-8 when it is valid.
                const QByteArrayView body = bytes.sliced(GetBomBytes(bom).size());
                bool isAscii = false;
                if ((body.isEmpty() || IsUtf8Text(body.data(), body.size(), isAscii) || isAscii)
                    && CheckBytes(body, isAscii || body.isEmpty() ? TByteText::btAscii : TByteText::btUtf8, info, work))
                    return;
            }
        } else {
            // A text beyond ASCII that the term is not in, read as UTF-8 or in
            // the ANSI page alike (where neither turns other bytes into it),
            // has no hit whichever page it is in: its lines are only counted.
            if (!ascii && FByteSearch != TByteSearch::bsNone && !MayHideTerm(bytes, TByteText::btUtf8)
                && !MayHideTerm(bytes, TByteText::btAnsi)
                && (FByteSearch == TByteSearch::bsNoMatch || FByteTerm->FindIn(bytes, 0) < 0)) {
                info.State = TSearchFileState::sfsSearched;
                info.LineCount = static_cast<int>(CountLinesOfBytes(bytes));
                return;
            }
            // The same choice as DetectFileCodePage, made on the bytes already read.
            bool isAscii = false;
            if (IsUtf8Text(bytes.data(), bytes.size(), isAscii)) {
                codePage = 65001;
                if (CheckBytes(bytes, TByteText::btUtf8, info, work))
                    return;
            } else if (isAscii) {
                codePage = FDefaultCodePage;
            } else if (CheckBytes(bytes, TByteText::btAnsi, info, work)) {
                return;
            }
        }
        TResult<QString, TCodePageError> decoded = DecodeText(bytes, codePage);
        if (!decoded) {
            info.ReadError = decoded.Failure();
            return;
        }
        CheckText(decoded.Value(), info);
    } catch (...) {
        // Out of memory on a huge file, for instance: that file counts as unread.
        info.MatchedBlocks.clear();
        info.LineCount = 0;
        info.Checked = false;
        info.State = TSearchFileState::sfsUnreadable;
        info.ReadError = MakeError(TCodePageFailure::cpfReadFailed);
    }
}

bool TSearchTextManager::MayHideTerm(QByteArrayView bytes, TByteText kind) const
{
    switch (kind) {
    case TByteText::btAscii:
        return false;
    case TByteText::btUtf8:
        return std::any_of(FHidingUtf8.cbegin(), FHidingUtf8.cend(),
                           [bytes](const QByteArray& form) { return bytes.indexOf(form) >= 0; });
    case TByteText::btAnsi:
        if (!FAnyHidingAnsi)
            return false;
        return std::any_of(bytes.cbegin(), bytes.cend(),
                           [this](char b) { return FHidingAnsi[static_cast<unsigned char>(b)]; });
    }
    return true;
}

QString TSearchTextManager::DecodeLine(QByteArrayView line, TByteText kind) const
{
    switch (kind) {
    case TByteText::btAscii:
        return QString::fromLatin1(line);
    case TByteText::btUtf8:
        // Valid UTF-8 (the file was checked): every decoder gives the same
        // characters, but Qt's drops a mark at the start, which here is a
        // character of the line.
        if (line.startsWith("\xEF\xBB\xBF"))
            return QChar(0xFEFF) + QString::fromUtf8(line.sliced(3));
        return QString::fromUtf8(line);
    case TByteText::btAnsi:
        break;
    }
    const TAnsiTable& ansi = AnsiTable();
    QString text(line.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < line.size(); ++i)
        out[i] = ansi.Char[static_cast<unsigned char>(line[i])];
    return text;
}

bool TSearchTextManager::LineMatches(qsizetype termLine, const QString& line, TSearchWorkspace& work) const
{
    // As CheckText prepares its lines: upper-cased per unit, then trimmed,
    // in the same room line after line.
    QStringView prepared = line;
    if (!FParams.MatchCase) {
        work.Line.assign(line.utf16(), line.utf16() + line.size());
        UpCaseUnitsInPlace(work.Line.data(), line.size());
        prepared = QStringView(work.Line.data(), line.size());
    }
    if (FParams.IgnoreSurroundingSpaces)
        prepared = TrimSurroundingSpaces(prepared);
    return FItems[static_cast<size_t>(termLine)].MatchesPrepared(prepared);
}

bool TSearchTextManager::CheckBytes(QByteArrayView bytes, TByteText kind, TSearchFileInfo& info,
                                    TSearchWorkspace& work) const
{
    if (FByteSearch == TByteSearch::bsNone || MayHideTerm(bytes, kind))
        return false;
    info.MatchedBlocks.clear();
    info.NotSearchedReason.clear();
    info.ReadError = {};
    info.State = TSearchFileState::sfsSearched;
    const qsizetype n = bytes.size();
    const qsizetype termLines = Count();
    // A line start already reached, and the number of its line.
    qsizetype lineStart = 0;
    qsizetype lineNumber = 1;
    if (FByteSearch == TByteSearch::bsTerm) {
        std::vector<QString> window;
        for (qsizetype from = 0;;) {
            const qsizetype at = FByteTerm->FindIn(bytes, from);
            if (at < 0)
                break;
            // The line of the hit: only a window that begins there can match.
            const qsizetype start = FindLineStartByte(bytes, at, lineStart);
            lineNumber += CountLineBreakBytes(bytes, lineStart, start);
            lineStart = start;
            qsizetype end = FindLineBreakByte(bytes, at + FByteTerm->Size());
            const qsizetype next = SkipLineBreakByte(bytes, end);
            window.clear();
            bool fits = true;
            bool matches = true;
            for (qsizetype k = 0, lineFrom = start; k < termLines; ++k) {
                if (k > 0) {
                    lineFrom = SkipLineBreakByte(bytes, end);
                    if (lineFrom >= n) {
                        fits = false; // no later window has its lines either
                        break;
                    }
                    end = FindLineBreakByte(bytes, lineFrom);
                }
                window.push_back(DecodeLine(bytes.sliced(lineFrom, end - lineFrom), kind));
                // The first line holds the term where its bytes stand (the
                // same characters, prepared alike, and trimming stops at the
                // term's own first and last characters): without whole words
                // that decides it.
                if ((k > 0 || FParams.WholeWords) && !LineMatches(k, window.back(), work)) {
                    matches = false;
                    break;
                }
            }
            if (!fits)
                break;
            if (matches) {
                TMatchedBlock block;
                block.Lines.reserve(window.size());
                for (qsizetype k = 0; k < termLines; ++k)
                    block.Lines.push_back(TMatchedLineInfo{ static_cast<int>(lineNumber + k),
                                                            std::move(window[static_cast<size_t>(k)]) });
                info.MatchedBlocks.push_back(std::move(block));
            }
            // On behind the line of the hit.
            if (next >= n) {
                lineStart = n;
                lineNumber += 1;
                break;
            }
            lineStart = next;
            lineNumber += 1;
            from = next;
        }
    }
    const bool endsInBreak = n > lineStart && (bytes[n - 1] == '\n' || bytes[n - 1] == '\r');
    const qsizetype lines =
        lineNumber - 1 + CountLineBreakBytes(bytes, lineStart, n) + (n > lineStart && !endsInBreak ? 1 : 0);
    info.LineCount = static_cast<int>(lines);
    info.Checked = !info.MatchedBlocks.empty();
    return true;
}

void TSearchTextManager::CheckText(QStringView text, TSearchFileInfo& info) const
{
    info.MatchedBlocks.clear();
    info.NotSearchedReason.clear();
    info.State = TSearchFileState::sfsSearched;
    const qsizetype termLines = Count();
    const TRegexLimitWatch regexLimit;

    // Upper-casing per unit keeps every position, so the prepared lines are
    // slices of one prepared copy of the text.
    QString upper;
    QStringView prepared = text;
    if (!FParams.MatchCase && termLines > 0) {
        upper = UpCaseUnits(text);
        prepared = upper;
    }

    struct TLineRef {
        qsizetype Start = 0;
        qsizetype Length = 0;
        QStringView Prepared;
    };
    // The last `termLines` lines, as a ring.
    std::vector<TLineRef> window(static_cast<size_t>(std::max<qsizetype>(termLines, 1)));
    qsizetype lineCount = 0;
    const QString required = termLines > 0 ? FItems.front().RequiredText() : QString();
    qsizetype nextRequired = -1;

    const auto takeLine = [&](qsizetype start, qsizetype length) {
        ++lineCount;
        if (termLines == 0)
            return;
        QStringView line = prepared.sliced(start, length);
        if (FParams.IgnoreSurroundingSpaces)
            line = TrimSurroundingSpaces(line);
        window[static_cast<size_t>((lineCount - 1) % termLines)] = TLineRef{ start, length, line };
        if (lineCount < termLines)
            return;
        const qsizetype first = lineCount - termLines; // 0-based index of the window's first line
        if (!required.isEmpty()) {
            // The first term line needs its text in the window's first line:
            // one search in the whole text skips every line before the next occurrence.
            const TLineRef& head = window[static_cast<size_t>(first % termLines)];
            if (nextRequired < head.Start) {
                nextRequired = prepared.indexOf(required, head.Start);
                if (nextRequired < 0)
                    nextRequired = prepared.size();
            }
            if (nextRequired + required.size() > head.Start + head.Length)
                return;
        }
        for (qsizetype k = 0; k < termLines; ++k) {
            if (!FItems[k].MatchesPrepared(window[static_cast<size_t>((first + k) % termLines)].Prepared))
                return;
        }
        TMatchedBlock block;
        block.Lines.reserve(static_cast<size_t>(termLines));
        for (qsizetype k = 0; k < termLines; ++k) {
            const TLineRef& ref = window[static_cast<size_t>((first + k) % termLines)];
            block.Lines.push_back(
                TMatchedLineInfo{ static_cast<int>(first + k + 1), text.sliced(ref.Start, ref.Length).toString() });
        }
        info.MatchedBlocks.push_back(std::move(block));
    };

    // Lines end at CR LF, CR, LF and 00, as TLines cuts them.
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n && !regexLimit.Hit()) {
        qsizetype end = FindLineEnd(units, start, n);
        takeLine(start, end - start);
        if (end < n && units[end] == u'\r' && end + 1 < n && units[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }

    if (regexLimit.Hit()) {
        // A line whose match could not be decided: the file was not searched.
        info.MatchedBlocks.clear();
        info.LineCount = 0;
        info.Checked = false;
        info.State = TSearchFileState::sfsNotSearched;
        info.NotSearchedReason = regexLimit.Text();
        return;
    }
    info.LineCount = static_cast<int>(lineCount);
    info.Checked = !info.MatchedBlocks.empty();
}

} // namespace pyrax
