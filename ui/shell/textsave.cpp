/*
 * Builds the encodings the free-text save dialog offers, picks the one to preselect, turns
 * description|pattern strings into dialog filters and writes the text for the chosen entry. The
 * Text of each TEncodingChoice fills the dialog's list, and PreselectedEncoding answers an index
 * into that same list. The entry at the index the user picks goes to SaveTextAs.
 */
#include "ui/shell/textsave.h"

#include "runtime/encodings/encodingtypes.h"
#include "runtime/encodings/groups.h"

namespace pyrax {
namespace {

constexpr const char16_t* kWithoutBom = u"ohne BOM";

} // namespace

void RegisterTextSaveTexts()
{
    RegisterText(QString::fromUtf16(kWithoutBom));
}

QList<TEncodingChoice> FreeTextEncodingChoices(TLanguageType language)
{
    RegisterTextSaveTexts();
    QList<TEncodingChoice> choices;
    const TEncodingGroups groups;
    for (const TEncodingGroup& group : groups) {
        const QString groupName = group.GetName();
        for (const std::uint32_t codePage : group.CodePages()) {
            const TEncodingInfo* info = FindEncodingInfo(codePage);
            // A code page without info shows its number instead, e.g. 1252 as "1252".
            const QString name = info ? info->GetDisplayName(language) : QString::number(codePage);
            TEncodingChoice choice{ groupName + QStringLiteral(" - ") + name, codePage, CodePageToBomType(codePage) };
            choices.append(choice);
            // UTF-8 (65001) gets a copy right after it, with " (ohne BOM)" appended in the current
            // language and bomUnknown as its mark.
            if (codePage == 65001) {
                choice.Text += QStringLiteral(" (") + Tr(QString::fromUtf16(kWithoutBom)) + u')';
                choice.Bom = TBomType::bomUnknown;
                choices.append(choice);
            }
        }
    }
    return choices;
}

int PreselectedEncoding(const QList<TEncodingChoice>& choices, std::uint32_t codePage)
{
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices.at(i).CodePage == codePage)
            return static_cast<int>(i);
    }
    return 0;
}

QStringList DialogFilters(const QString& pairs)
{
    QStringList filters;
    const QStringList parts = pairs.split(u'|');
    // An odd last part without a pattern is skipped, e.g. "A|*.a|B" gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        QString pattern = parts.at(i + 1).trimmed();
        // On Linux a file name need not have a dot: "*.*" means every file.
        if (pattern == u"*.*")
            pattern = QStringLiteral("*");
        // A trailing "(...)" in the description is dropped, so "Textdateien (*.txt)|*.txt;*.log"
        // becomes "Textdateien (*.txt *.log)".
        const qsizetype open = description.lastIndexOf(u'(');
        if (open > 0 && description.endsWith(u')'))
            description = description.left(open).trimmed();
        filters.append(description + QStringLiteral(" (") + pattern.replace(u';', u' ') + u')');
    }
    return filters;
}

TResult<void, TCodePageError> SaveTextAs(const QString& fileName, const QString& text, const TEncodingChoice& choice)
{
    return SaveTextToFile(fileName, choice.CodePage, choice.Bom, text);
}

} // namespace pyrax
