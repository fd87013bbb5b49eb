/*
 * Maps each comparison a filter condition can make to its German display names and hands them out
 * translated. A table holds a value name and an optional line name per member, in member order.
 * NamesOf looks an entry up by ordinal and, on its first call, registers every name in the table
 * with the language manager. The public functions all go through NamesOf and translate on each
 * call, so a language switch shows at once.
 */
#include "runtime/text/filterutils.h"

#include "runtime/system/translation.h"

#include <QtCore/QtGlobal>

#include <array>

namespace pyrax {

namespace {

// Value names a member on its own ("Enthält"); Line names it as applied to a line ("Zeile
// enthält").
struct TCompareTypeNames {
    const char16_t* Value;
    const char16_t* Line; // nullptr: the member has no line name
};

// Indexed by ordinal, so entries must follow the enum's order: entry 17 (cmpContainsType) repeats
// entry 1's names. An extra entry fails to compile, but a missing one would be value-initialised
// with both pointers null.
constexpr std::array<TCompareTypeNames, EnumCount<TCompareType>()> kNames{ {
    { u"", u"" },                                                           // cmpUnknown
    { u"Enthält", u"Zeile enthält" },                                       // cmpContainsStr
    { u"Enthält nicht", u"Zeile enthält nicht" },                           // cmpContainsNotStr
    { u"Beginnt mit", u"Zeile beginnt mit" },                               // cmpStartsStr
    { u"Beginnt nicht mit", u"Zeile beginnt nicht mit" },                   // cmpStartsNotStr
    { u"Endet mit", u"Zeile endet mit" },                                   // cmpEndsStr
    { u"Endet nicht mit", u"Zeile endet nicht mit" },                       // cmpEndsNotStr
    { u"Entspricht", u"Zeile entspricht" },                                 // cmpIsEqualToStr
    { u"Entspricht nicht", u"Zeile entspricht nicht" },                     // cmpIsUnequalToStr
    { u"Ist gleich", u"Zeile entspricht" },                                 // cmpIsEqual
    { u"Ist ungleich", u"Zeile entspricht nicht" },                         // cmpIsUnequal
    { u"Ist leer", u"Zeile ist leer" },                                     // cmpIsEmpty
    { u"Ist nicht leer", u"Zeile ist nicht leer" },                         // cmpIsNotEmpty
    { u"Ist kleiner als", nullptr },                                        // cmpLessThan
    { u"Ist kleiner gleich", nullptr },                                     // cmpLessThanOrEqual
    { u"Ist größer als", nullptr },                                         // cmpGreaterThan
    { u"Ist größer gleich", nullptr },                                      // cmpGreaterThanOrEqual
    { u"Enthält", u"Zeile enthält" },                                       // cmpContainsType
    { u"Enthält nicht", u"Zeile enthält nicht" },                           // cmpContainsNotType
    { u"Beginnt mit", u"Zeile beginnt mit" },                               // cmpStartsType
    { u"Beginnt nicht mit", u"Zeile beginnt nicht mit" },                   // cmpStartsNotType
    { u"Endet mit", u"Zeile endet mit" },                                   // cmpEndsType
    { u"Endet nicht mit", u"Zeile endet nicht mit" },                       // cmpEndsNotType
    { u"Enthält Regex-Muster", u"Zeile enthält Regex-Muster" },             // cmpMatchesRegex
    { u"Enthält nicht Regex-Muster", u"Zeile enthält nicht Regex-Muster" }, // cmpDoesNotContainRegex
} };

// The names are registered with the translation manager once, at first use.
const TCompareTypeNames* NamesOf(TCompareType compareType)
{
    // A function-local static initialised by a lambda runs once, even with concurrent callers, so
    // every name is added before the first lookup returns.
    static const bool registered = [] {
        auto& manager = TLanguageManager::Instance();
        for (const auto& names : kNames) {
            manager.Add(QString::fromUtf16(names.Value));
            // The four ordering members have a null Line, so only their Value is added.
            if (names.Line)
                manager.Add(QString::fromUtf16(names.Line));
        }
        return true;
    }();
    // The variable exists only for its initialiser's side effect.
    Q_UNUSED(registered);
    const int ordinal = static_cast<int>(compareType);
    // An ordinal outside 0..24, such as 25 or -1, gives nullptr.
    return EnumOrdinalValid<TCompareType>(ordinal) ? &kNames[static_cast<std::size_t>(ordinal)] : nullptr;
}

} // namespace

QString GetCompareTypeText(TCompareType compareType)
{
    const TCompareTypeNames* names = NamesOf(compareType);
    // Tr runs on every call rather than once, so the current language is used.
    return names ? Tr(QString::fromUtf16(names->Value)) : QString();
}

QString GetCompareTypeTextLowCase(TCompareType compareType)
{
    QString text = GetCompareTypeText(compareType);
    // The empty check keeps cmpUnknown and bad ordinals from indexing an empty string; "Ist leer"
    // becomes "ist leer".
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

bool HasLineCompareTypeText(TCompareType compareType)
{
    const TCompareTypeNames* names = NamesOf(compareType);
    // For example, cmpLessThan has a null Line and gives false.
    return names && names->Line;
}

QString GetLineCompareTypeText(TCompareType compareType)
{
    const TCompareTypeNames* names = NamesOf(compareType);
    // Debug builds stop here; release builds fall through to empty text.
    Q_ASSERT(names && names->Line);
    if (!names || !names->Line)
        return {};
    return Tr(QString::fromUtf16(names->Line));
}

} // namespace pyrax
