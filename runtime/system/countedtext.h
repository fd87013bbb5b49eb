#pragma once
// User texts that count something. Such a text has two German forms: the
// singular for exactly one, the plural for every other number, 0 included;
// English counts the same way. Each form is a text of its own with its own
// English item ("%s1 Datei geschrieben" / "%s1 Dateien geschrieben"). Where
// both German forms are the same ("%s1 Zeichen"), the singular is registered
// and looked up in the context kSingularContext, so that its English
// ("%s1 character") can differ from the plural's.
//
//     constexpr TCountedText kWritten{ u"%s1 Datei geschrieben", u"%s1 Dateien geschrieben" };
//     RegisterTexts({ kWritten });
//     TrCounted(kWritten, 1);                    // "1 Datei geschrieben"
//     TrCounted(kShown, 12, { u"3/12"_s });      // the form of 12, "%s1" is "3/12"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>

namespace pyrax {

class TLanguageManager;

struct TCountedText {
    const char16_t* Singular;
    const char16_t* Plural;
};

// The translation context of a singular whose German is the plural's.
inline constexpr char16_t kSingularContext[] = u"Einzahl";

// The form of `text` for `count` in the current language of `manager`, with
// "%s1".."%s4" replaced by `params` as GetWithParam does; empty `params`:
// "%s1" is the count.
QString GetCountedText(const TLanguageManager& manager, const TCountedText& text, qint64 count,
                       const QStringList& params = {});
// Registers both forms of `text` with `manager`, the singular in
// kSingularContext where it needs it.
void AddCountedText(TLanguageManager& manager, const TCountedText& text);

// The same with the program-wide translation manager.
QString TrCounted(const TCountedText& text, qint64 count, const QStringList& params = {});
void RegisterTexts(std::initializer_list<TCountedText> texts);

} // namespace pyrax
