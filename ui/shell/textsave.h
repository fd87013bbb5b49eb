#pragma once
// Saving the edited free text: the encodings the save dialog offers and the
// bytes written for a choice.

#include "runtime/encodings/encodings.h"
#include "runtime/system/translation.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

namespace pyrax {

struct TEncodingChoice {
    // "<group> - <code page>", the UTF-8 entry without mark followed by " (ohne BOM)".
    QString Text;
    std::uint32_t CodePage = 0;
    // The mark written with it: UTF-8, UTF-16 and UTF-32 in both byte orders
    // get theirs (except the UTF-8 entry "ohne BOM"), every other page none.
    TBomType Bom = TBomType::bomUnknown;
};

// The encodings of the code-page groups, group by group in their order, the
// code pages' names in `language`; the UTF-8 entry is followed at once by
// UTF-8 without mark.
QList<TEncodingChoice> FreeTextEncodingChoices(TLanguageType language);
// The entry to preselect for `codePage`: its first entry (for UTF-8 the one
// with mark); 0 for a code page that is not in the list.
int PreselectedEncoding(const QList<TEncodingChoice>& choices, std::uint32_t codePage);

// The dialogs' filters from a list of description and pattern pairs joined
// by "|" ("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*"): one filter a
// pair, "*.*" matching every file name, with or without a dot.
QStringList DialogFilters(const QString& pairs);

// Writes `text` in the choice's code page after its mark, replacing the file
// as a whole; a failure saying why when the text cannot be encoded in that
// page or the file cannot be written.
TResult<void, TCodePageError> SaveTextAs(const QString& fileName, const QString& text, const TEncodingChoice& choice);

// Registers the German texts of this unit.
void RegisterTextSaveTexts();

} // namespace pyrax
