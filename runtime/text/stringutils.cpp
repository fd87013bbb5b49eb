/*
 * Implements the shared text routines: line-break detection, per-unit upper-casing, term and
 * whole-word tests, trimming by character class, bijective base-26 letters, substring cutting and
 * a locale date display. Case-insensitive tests upper-case both texts with UpCaseUnits, which
 * keeps the length, so positions found in the copies still match the originals. Searches return
 * zero-based hits, and these are turned into the one-based positions that IsWholeWord expects.
 * Counting hands the term to CountTermHits with replace flags set from the arguments.
 */
#include "runtime/text/stringutils.h"

#include "runtime/text/fastreplace.h"
#include "runtime/text/findunits.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <limits>

namespace pyrax {

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

// Compares a and b (same length) unit by unit, upper-cased with ignoreCase.
bool EqualUnits(QStringView a, QStringView b, bool ignoreCase)
{
    // The length is checked again here, so unequal lengths give false instead of indexing past b.
    if (a.size() != b.size())
        return false;
    if (!ignoreCase)
        return a == b;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (QChar::toUpper(a[i].unicode()) != QChar::toUpper(b[i].unicode()))
            return false;
    }
    return true;
}

// IsWholeWord; with ignoreCase it looks at the upper-cased characters, as the search does.
bool IsWholeWordCased(QStringView subText, QStringView text, qsizetype position, bool ignoreCase)
{
    if (!ignoreCase)
        return IsWholeWord(subText, text, position);
    // Upper-casing keeps the length, so the one-based position still points at the same units in
    // the upper-cased copies.
    return IsWholeWord(UpCaseUnits(subText), UpCaseUnits(text), position);
}

} // namespace

// --- Line breaks -------------------------------------------------------------

QString LineBreakToStr(TLineBreak kind)
{
    switch (kind) {
    // lbrAuto has no break of its own and is written as CR LF.
    case TLineBreak::lbrAuto:
    case TLineBreak::lbr1310:
        return QStringLiteral("\r\n");
    case TLineBreak::lbr13:
        return QStringLiteral("\r");
    case TLineBreak::lbr10:
        return QStringLiteral("\n");
    case TLineBreak::lbrNone:
        break;
    }
    return {};
}

int LineBreakLength(TLineBreak kind)
{
    switch (kind) {
    case TLineBreak::lbrAuto:
    case TLineBreak::lbr1310:
        return 2;
    case TLineBreak::lbr13:
    case TLineBreak::lbr10:
        return 1;
    case TLineBreak::lbrNone:
        break;
    }
    return 0;
}

TLineBreak DetectLineBreak(QStringView text)
{
    // Single characters are found with Qt's vectorized search; a search for
    // the pair CR LF would walk a CR-less text far more slowly.
    const qsizetype firstCr = text.indexOf(QChar(kCr));
    // Each CR is tested for a following LF. For "a\rb\r\n" the CR at 1 is followed by 'b', and the
    // CR at 3 is followed by LF, giving lbr1310.
    for (qsizetype cr = firstCr; cr >= 0; cr = text.indexOf(QChar(kCr), cr + 1)) {
        if (cr + 1 < text.size() && text[cr + 1] == QChar(kLf))
            return TLineBreak::lbr1310;
    }
    // A lone LF outranks a lone CR, so a text with both kinds of lone break reports lbr10.
    if (text.contains(QChar(kLf)))
        return TLineBreak::lbr10;
    if (firstCr >= 0)
        return TLineBreak::lbr13;
    // A text with no break at all, an empty one among them, defaults to CR LF.
    return TLineBreak::lbr1310;
}

QString DetectLineBreakStr(QStringView text)
{
    return LineBreakToStr(DetectLineBreak(text));
}

// --- Case and words ----------------------------------------------------------

char16_t UpCaseUnit(char16_t c)
{
    // Below 0x80 only a..z change, by minus 0x20. Qt is asked only for other units.
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
    return QChar::toUpper(c);
}

void UpCaseUnitsInto(const char16_t* from, char16_t* to, qsizetype count)
{
    // Blocks of plain ASCII, the bulk of most texts, are mapped without a
    // branch per unit (the compiler turns the inner loop into vector code);
    // a block with any other unit goes unit by unit.
    constexpr qsizetype kBlock = 16;
    qsizetype i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        // OR-ing the block's units leaves a bit at 0x80 or above set exactly when some unit is not
        // ASCII.
        char16_t any = 0;
        for (qsizetype k = 0; k < kBlock; ++k)
            any |= from[i + k];
        if ((any & 0xFF80) == 0) {
            for (qsizetype k = 0; k < kBlock; ++k) {
                const char16_t c = from[i + k];
                // The char16_t subtraction wraps for units below 'a', so the test holds only for
                // a..z. 'c' gives 2 and becomes 'C'; '0' wraps to 0xFFCF and stays.
                to[i + k] = static_cast<char16_t>(c - (static_cast<char16_t>(c - u'a') < 26 ? 0x20 : 0));
            }
        } else {
            for (qsizetype k = 0; k < kBlock; ++k)
                to[i + k] = UpCaseUnit(from[i + k]);
        }
    }
    // The last count % 16 units do not fill a block and go unit by unit.
    for (; i < count; ++i)
        to[i] = UpCaseUnit(from[i]);
}

QString UpCaseUnits(QStringView text)
{
    // Every unit is written by UpCaseUnitsInto, so the buffer needs no initial fill.
    QString result(text.size(), Qt::Uninitialized);
    UpCaseUnitsInto(text.utf16(), reinterpret_cast<char16_t*>(result.data()), text.size());
    return result;
}

void UpCaseUnitsInPlace(char16_t* units, qsizetype count)
{
    // Each output unit depends only on the input unit at the same index, so mapping in place is
    // sound.
    UpCaseUnitsInto(units, units, count);
}

bool IsLetterOrDigitUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const QChar ch(c);
    return ch.isLetter() || ch.isDigit();
}

bool IsWholeWord(QStringView subText, QStringView text, qsizetype position)
{
    // The one-based position becomes a zero-based start; position 0 or a term running past the end
    // is rejected.
    const qsizetype start = position - 1;
    const qsizetype len = subText.size();
    if (len == 0 || start < 0 || start + len > text.size())
        return false;
    // A boundary is required only when both the unit before and the term's first unit are letters
    // or digits. In "x.y" the term ".y" at position 2 counts as starting a word.
    const bool wordStart = start == 0 || !IsLetterOrDigitUnit(text[start - 1].unicode())
                           || !IsLetterOrDigitUnit(subText.front().unicode());
    if (!wordStart)
        return false;
    const qsizetype after = start + len;
    return after == text.size() || !IsLetterOrDigitUnit(text[after].unicode())
           || !IsLetterOrDigitUnit(subText.back().unicode());
}

bool ContainsWholeWord(QStringView subText, QStringView text, bool ignoreCase)
{
    if (subText.isEmpty())
        return false;
    QString upSub;
    QString upText;
    if (ignoreCase) {
        upSub = UpCaseUnits(subText);
        upText = UpCaseUnits(text);
        // The views are rebound to the copies, which are declared outside the if so they outlive
        // the views.
        subText = upSub;
        text = upText;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = FindUnits(text, subText, from);
        if (hit < 0)
            return false;
        // FindUnits returns a zero-based hit; IsWholeWord takes one-based positions.
        if (IsWholeWord(subText, text, hit + 1))
            return true;
        // The search resumes one unit further, not past the hit, so a whole-word match overlapping
        // a rejected one is still found.
        from = hit + 1;
    }
}

bool ContainsTerm(QStringView subText, QStringView text, bool ignoreCase, bool wholeWords)
{
    if (wholeWords)
        return ContainsWholeWord(subText, text, ignoreCase);
    if (subText.isEmpty())
        return false;
    if (!ignoreCase)
        return text.contains(subText);
    // Both sides are upper-cased with the same mapping the whole-word path uses, so the two modes
    // agree on what ignoring case means.
    return UpCaseUnits(text).contains(UpCaseUnits(subText));
}

bool StartsWithTerm(QStringView subText, QStringView text, bool ignoreCase, bool wholeWords)
{
    if (subText.isEmpty() || text.size() < subText.size())
        return false;
    if (!EqualUnits(subText, text.first(subText.size()), ignoreCase))
        return false;
    return !wholeWords || IsWholeWordCased(subText, text, 1, ignoreCase);
}

bool EndsWithTerm(QStringView subText, QStringView text, bool ignoreCase, bool wholeWords)
{
    if (subText.isEmpty() || text.size() < subText.size())
        return false;
    if (!EqualUnits(subText, text.last(subText.size()), ignoreCase))
        return false;
    // The term occupies the last subText.size() units. For a text of 10 and a term of 3 that is
    // position 8.
    return !wholeWords || IsWholeWordCased(subText, text, text.size() - subText.size() + 1, ignoreCase);
}

qsizetype CountOccurrences(QStringView subText, QStringView text, bool ignoreCase, bool wholeWords)
{
    if (subText.isEmpty() || text.isEmpty())
        return 0;
    // Counting goes through CountTermHits with replace flags, so case and whole-word options are
    // read from the flags.
    TReplaceFlags flags{ TReplaceFlag::rfReplaceAll };
    flags.set(TReplaceFlag::rfIgnoreCase, ignoreCase);
    flags.set(TReplaceFlag::rfWholeWordsOnly, wholeWords);
    return CountTermHits(text, subText, flags);
}

// --- Trimming ----------------------------------------------------------------

bool IsTrimChar(QChar c, TTrimOptions options)
{
    const char16_t u = c.unicode();
    if (u == u' ')
        return options.contains(TTrimOption::trmSpaces);
    if (u == u'\t')
        return options.contains(TTrimOption::trmTabs);
    // Space and TAB are decided above, so trmControlChars alone never trims a TAB. CR and LF count
    // as control characters.
    return u < 0x20 && options.contains(TTrimOption::trmControlChars);
}

QString TrimLeftChars(const QString& text, TTrimOptions options)
{
    qsizetype start = 0;
    while (start < text.size() && IsTrimChar(text[start], options))
        ++start;
    // When nothing is trimmed the argument is returned as is.
    return start == 0 ? text : text.mid(start);
}

QString TrimRightChars(const QString& text, TTrimOptions options)
{
    qsizetype end = text.size();
    while (end > 0 && IsTrimChar(text[end - 1], options))
        --end;
    return end == text.size() ? text : text.left(end);
}

QString TrimChars(const QString& text, TTrimOptions options)
{
    return TrimRightChars(TrimLeftChars(text, options), options);
}

QString TrimBlankText(const QString& text, TTrimOptions options)
{
    // An empty text is blank, because all_of holds on an empty range, and yields empty. Units at
    // or below 0x20 that the options do not select survive the trim.
    const bool blank = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0x20; });
    return blank ? TrimChars(text, options) : text;
}

QString WhiteSpaceToStr(TWhiteSpace kind)
{
    return kind == TWhiteSpace::wstTab ? QStringLiteral("\t") : QStringLiteral(" ");
}

// --- Letters as numbers ------------------------------------------------------

QString NumberToLetters(std::int64_t n)
{
    QString result;
    while (n > 0) {
        // Decrementing first makes the base bijective. For 27, 26 % 26 gives 'A' and leaves 1,
        // then 0 gives 'A', so the result is "AA". For 26, 25 gives 'Z' and then the loop stops.
        --n;
        result.prepend(QChar(u'A' + static_cast<char16_t>(n % 26)));
        n /= 26;
    }
    return result;
}

std::int64_t LettersToNumber(QStringView text)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (QChar ch : text) {
        char16_t c = ch.unicode();
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
        // The digit is the unit minus 64, so 'A' is 1 and 'Z' is 26, and "AB" gives 1*26+2 = 28.
        // Other characters are not rejected and add their own unit minus 64.
        const std::int64_t digit = static_cast<std::int64_t>(c) - 64;
        std::int64_t next = 0;
        // Any overflow in the multiply or the add returns the saturated maximum at once.
        if (__builtin_mul_overflow(value, std::int64_t{ 26 }, &next) || __builtin_add_overflow(next, digit, &next))
            return kMax;
        value = next;
    }
    return value;
}

// --- Cutting -----------------------------------------------------------------

QString RemoveLeadingChars(const QString& text, qsizetype n)
{
    // Clamping n to the size makes an oversized n yield an empty string.
    return n <= 0 ? text : text.mid(std::min(n, text.size()));
}

QString RemoveTrailingChars(const QString& text, qsizetype n)
{
    // Clamping at 0 makes an oversized n yield an empty string.
    return n <= 0 ? text : text.left(std::max<qsizetype>(0, text.size() - n));
}

QString RemoveLeadingText(const QString& text, QStringView prefix)
{
    // Only prefix's length is used; its characters are not compared with the text.
    return RemoveLeadingChars(text, prefix.size());
}

QString GetTextFromChar(QChar c, const QString& text, bool fromLast)
{
    const qsizetype i = fromLast ? text.lastIndexOf(c) : text.indexOf(c);
    return i < 0 ? text : text.mid(i);
}

QString GetTextAfterChar(QChar c, const QString& text, bool fromLast)
{
    const qsizetype i = fromLast ? text.lastIndexOf(c) : text.indexOf(c);
    // Unlike GetTextFromChar, a missing c gives an empty string, not the whole text.
    return i < 0 ? QString() : text.mid(i + 1);
}

QString GetTextUpToLastChar(QChar c, const QString& text)
{
    const qsizetype i = text.lastIndexOf(c);
    return i < 0 ? text : text.left(i + 1);
}

QString GetTextBeforeLastChar(QChar c, const QString& text)
{
    const qsizetype i = text.lastIndexOf(c);
    return i < 0 ? text : text.left(i);
}

QString AddLeadingChar(const QString& text, QChar c)
{
    // A single unit is compared after upper-casing both sides, so 'x' is not added in front of
    // "Xyz".
    if (!text.isEmpty() && QChar::toUpper(text[0].unicode()) == QChar::toUpper(c.unicode()))
        return text;
    return c + text;
}

QString GetTextBetween(const QString& text, QStringView startMarker, QStringView endMarker)
{
    if (startMarker.isEmpty() || endMarker.isEmpty())
        return {};
    const qsizetype start = text.indexOf(startMarker);
    // The end marker is searched from the start of the text, not after the start marker. In
    // "a]b[c]" the end is found at 1, before from = 4, so the result is empty.
    const qsizetype end = text.indexOf(endMarker);
    if (start < 0 || end < 0)
        return {};
    const qsizetype from = start + startMarker.size();
    if (end < from)
        return {};
    return text.mid(from, end - from);
}

QString GetCommonPrefix(const QStringList& list)
{
    if (list.isEmpty())
        return {};
    // The views point into the list's strings, which outlive this call.
    QStringView prefix = list.front();
    for (const QString& s : list) {
        qsizetype n = 0;
        const qsizetype max = std::min(prefix.size(), s.size());
        while (n < max && prefix[n] == s[n])
            ++n;
        // The prefix only shrinks, and once empty it stays empty for the remaining strings.
        prefix = prefix.first(n);
    }
    return prefix.toString();
}

QString DateTimeToDisplayStr(const QDateTime& dateTime)
{
    const QLocale locale = QLocale::system();
    // Years always show four digits (Qt's short formats often use two).
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened, so "dd/MM/yy" becomes "dd/MM/yyyy".
    if (!dateFormat.contains(QLatin1StringView("yyyy")))
        dateFormat.replace(QLatin1StringView("yy"), QLatin1StringView("yyyy"));
    // The long time format of some locales ends in the time zone ("t"); the
    // display shows local times only, so the zone is left out.
    QString timeFormat;
    bool quoted = false;
    for (QChar c : locale.timeFormat(QLocale::LongFormat)) {
        // Quote toggling keeps a literal 't' inside quoted text. Only unquoted 't' pattern letters
        // are dropped.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        timeFormat += c;
    }
    // trimmed removes the space that dropping a trailing zone leaves, as in "h:mm:ss AP t".
    return locale.toString(dateTime.date(), dateFormat) + QLatin1Char(' ')
           + locale.toString(dateTime.time(), timeFormat.trimmed());
}

} // namespace pyrax
