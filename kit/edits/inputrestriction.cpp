/*
 * Implements the edits' input restrictions as a pure function plus the balloon texts that explain
 * a refusal. RestrictInput clamps the caret, then runs only the first restriction that is on. Each
 * restriction calls Filter with a per-character map that returns the character to keep, possibly
 * changed, or zero to drop it. Filter rebuilds the text and moves the caret back by the characters
 * removed before it. The same four German arrays feed both RegisterEditTexts and the Tr lookups in
 * BalloonTitle and BalloonText, so the registered keys and the looked-up keys stay identical.
 */
#include "kit/edits/inputrestriction.h"

#include "runtime/files/paths.h"

#include <algorithm>
#include <string_view>

namespace pyrax {

namespace {

const char16_t kInvalidCharTitle[] = u"Unzulässiges Zeichen";
const char16_t kFileNameText[] = u"Ein Dateiname darf keines der folgenden Zeichen enthalten: ";
const char16_t kLettersText[] = u"Sie können hier nur Buchstaben von A-Z eingeben.";
const char16_t kNumbersText[] = u"Sie können hier nur Ziffern eingeben.";

// The nine characters a file name may not hold, in the order the balloon
// lists them.
const char16_t kFileNameChars[] = u"\\/:*?\"<>|";

// Takes a QChar so std::any_of can run it over a QString's iterators. The view ends at the array's
// terminator, so only the nine listed characters match.
bool IsFileNameChar(QChar c)
{
    return std::u16string_view(kFileNameChars).find(c.unicode()) != std::u16string_view::npos;
}

bool IsAsciiUpper(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}
bool IsAsciiLower(char16_t c)
{
    return c >= u'a' && c <= u'z';
}
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Keeps the characters `map` returns a value for; counts the removed ones
// before the caret.
template <class F>
TRestrictedInput Filter(const QString& text, int caret, F map)
{
    TRestrictedInput result;
    result.Text.reserve(text.size());
    int removedBeforeCaret = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Zero doubles as "drop", so a U+0000 in the text maps to zero under every map and is
        // removed and counted like any refused character.
        const char16_t mapped = map(text.at(i).unicode());
        if (mapped)
            result.Text.append(QChar(mapped));
        else if (i < caret)
            ++removedBeforeCaret;
    }
    // The characters kept before the caret number caret minus removedBeforeCaret, so the result
    // lies within 0 to Text.size(). For "a*b" with caret 3, one removal gives caret 2.
    result.Caret = std::clamp(caret - removedBeforeCaret, 0, static_cast<int>(result.Text.size()));
    return result;
}

} // namespace

TRestrictedInput RestrictInput(const QString& text, int caret, const TInputRestrictions& restrictions)
{
    // A caret outside the text is pulled inside first, so "a" with caret 9 is treated as caret 1.
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    if (restrictions.OnlyFileNames) {
        // The text counts as offending when IsValidPath refuses it, even if none of the nine
        // characters is present. The tests' tab is such a case: it comes back unchanged but still
        // carries bkFileName.
        const bool offending = !IsValidPath(text) || std::any_of(text.begin(), text.end(), IsFileNameChar);
        // Untouched text needs no copy through Filter and shows no balloon.
        if (!offending)
            return { text, caret, TBalloonKind::bkNone };
        TRestrictedInput result =
            Filter(text, caret, [](char16_t c) -> char16_t { return IsFileNameChar(QChar(c)) ? 0 : c; });
        result.Balloon = TBalloonKind::bkFileName;
        return result;
    }
    if (restrictions.OnlyLetters) {
        TRestrictedInput result = Filter(text, caret, [](char16_t c) -> char16_t {
            if (IsAsciiLower(c))
                return static_cast<char16_t>(c - u'a' + u'A');
            return IsAsciiUpper(c) ? c : 0;
        });
        // Upper-casing never changes the length, so only a drop shrinks the text. "ab" becomes
        // "AB" with no balloon, while "ab1" shrinks and gets one.
        if (result.Text.size() != text.size())
            result.Balloon = TBalloonKind::bkLetters;
        return result;
    }
    if (restrictions.OnlyNumbers) {
        TRestrictedInput result = Filter(text, caret, [](char16_t c) -> char16_t { return IsDigit(c) ? c : 0; });
        if (result.Text.size() != text.size())
            result.Balloon = TBalloonKind::bkNumbers;
        return result;
    }
    return { text, caret, TBalloonKind::bkNone };
}

QString BalloonTitle()
{
    // The blank is added after translation, so Tr looks up the bare German text.
    return QStringLiteral(" ") + Tr(QString::fromUtf16(kInvalidCharTitle));
}

QString BalloonText(TBalloonKind kind)
{
    switch (kind) {
    case TBalloonKind::bkNone:
        break;
    case TBalloonKind::bkFileName: {
        QString chars;
        for (char16_t c : std::u16string_view(kFileNameChars))
            chars += QLatin1Char(' ') + QChar(c);
        // The result is a blank, the translated sentence, CR LF, the character list, and a closing
        // CR LF.
        return QStringLiteral(" ") + Tr(QString::fromUtf16(kFileNameText)) + QStringLiteral("\r\n") + chars
               + QStringLiteral("\r\n");
    }
    case TBalloonKind::bkLetters:
        return QStringLiteral(" ") + Tr(QString::fromUtf16(kLettersText));
    case TBalloonKind::bkNumbers:
        return QStringLiteral(" ") + Tr(QString::fromUtf16(kNumbersText));
    }
    // Reached from bkNone through the break, and for any value outside the enum.
    return QString();
}

void RegisterEditTexts(TLanguageManager& manager)
{
    // These are the same arrays the balloon functions pass to Tr, so every balloon text is
    // registered under exactly the key it is looked up by.
    for (const char16_t* text : { kInvalidCharTitle, kFileNameText, kLettersText, kNumbersText })
        manager.Add(QString::fromUtf16(text));
}

} // namespace pyrax
