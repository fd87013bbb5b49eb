/*
 * Keeps the German captions of the character types and of the text-or-type choice, and fills the
 * row's drop-down lists from them. Each entry keeps its German caption while its CbText holds the
 * translation. The pairing of the six text compares with their character-type counterparts lets a
 * row switch between them both ways. The texts are registered with the translation manager once,
 * on first use.
 */
#include "kit/rowlists/filterrowitems.h"

#include "runtime/system/translation.h"

#include <array>

namespace pyrax {

namespace {

using C = TCompareType;

// The six text compares and their character-type counterparts.
constexpr std::array<std::pair<C, C>, 6> kCounterparts{ {
    { C::cmpContainsStr, C::cmpContainsType },
    { C::cmpContainsNotStr, C::cmpContainsNotType },
    { C::cmpStartsStr, C::cmpStartsType },
    { C::cmpStartsNotStr, C::cmpStartsNotType },
    { C::cmpEndsStr, C::cmpEndsType },
    { C::cmpEndsNotStr, C::cmpEndsNotType },
} };

// Indexed by TCharType ordinal, so the order must match the enum; CharTypeCaption and
// FillCharTypeItems both rely on it.
constexpr std::array<const char16_t*, 8> kCharTypeNames{
    u"Ziffer",
    u"Buchstabe",
    u"Kleinbuchstabe",
    u"Großbuchstabe",
    u"Buchstabe oder Ziffer",
    u"Satzzeichen",
    u"Satzzeichen ohne Apostroph",
    u"Leerzeichen",
};

QString TextWord()
{
    return QStringLiteral("Text");
}

QString CharTypeWord()
{
    return QStringLiteral("Zeichentyp");
}

// Registering here means a lookup works even if nobody called RegisterFilterRowTexts first; later
// calls find the one-time registration done.
QString Translated(const QString& german)
{
    RegisterFilterRowTexts();
    return TLanguageManager::Instance().Get(german);
}

} // namespace

QString CharTypeCaption(TCharType type)
{
    const int ordinal = static_cast<int>(type);
    // Ordinals outside the table give an empty caption instead of reading past the array.
    if (ordinal < 0 || ordinal >= static_cast<int>(kCharTypeNames.size()))
        return {};
    return QString::fromUtf16(kCharTypeNames[static_cast<size_t>(ordinal)]);
}

void FillCharTypeItems(TPmItemDataList& items)
{
    items.Clear();
    for (int i = 0; i < static_cast<int>(kCharTypeNames.size()); ++i) {
        const QString german = CharTypeCaption(static_cast<TCharType>(i));
        // The entry ID is the TCharType ordinal; the German caption stays as the key and CbText
        // shows the translated name.
        items.Add(i, german).CbText = Translated(german);
    }
}

void FillTextOrTypeItems(TPmItemDataList& items)
{
    items.Clear();
    // Both choices show their translated word in angle brackets, as "<Text>" while German is
    // active.
    items.Add(kTextEntry, TextWord()).CbText = QLatin1Char('<') + Translated(TextWord()) + QLatin1Char('>');
    items.Add(kTypeEntry, CharTypeWord()).CbText = QLatin1Char('<') + Translated(CharTypeWord()) + QLatin1Char('>');
}

void FillCompareTypeItems(TPmItemDataList& items, const std::vector<TCompareType>& types,
                          QString (*caption)(TCompareType))
{
    items.Clear();
    for (TCompareType type : types)
        items.Add(static_cast<int>(type), caption(type));
}

bool HasCharTypeCounterpart(TCompareType type)
{
    for (const auto& [text, charType] : kCounterparts) {
        if (text == type)
            return true;
    }
    return false;
}

// A compare without a counterpart comes back unchanged, so cmpIsEqualToStr stays cmpIsEqualToStr.
TCompareType CharTypeCounterpart(TCompareType type)
{
    for (const auto& [text, charType] : kCounterparts) {
        if (text == type)
            return charType;
    }
    return type;
}

TCompareType TextCounterpart(TCompareType type)
{
    for (const auto& [text, charType] : kCounterparts) {
        if (charType == type)
            return text;
    }
    return type;
}

bool IsTextCompareType(TCompareType type)
{
    // Relies on every text compare lying between these two in the enum's order.
    return type >= C::cmpContainsStr && type <= C::cmpIsUnequalToStr;
}

bool IsRegexCompareType(TCompareType type)
{
    return type == C::cmpMatchesRegex || type == C::cmpDoesNotContainRegex;
}

bool IsEmptinessCompareType(TCompareType type)
{
    return type == C::cmpIsEmpty || type == C::cmpIsNotEmpty;
}

QStringList FilterRowTexts()
{
    QStringList texts;
    for (const char16_t* name : kCharTypeNames)
        texts << QString::fromUtf16(name);
    texts << TextWord() << CharTypeWord();
    return texts;
}

void RegisterFilterRowTexts()
{
    // A function-local static is initialised once, even with concurrent callers, so repeated calls
    // never add the texts twice.
    static const bool once = [] {
        for (const QString& text : FilterRowTexts())
            TLanguageManager::Instance().Add(text);
        return true;
    }();
    (void)once;
}

} // namespace pyrax
