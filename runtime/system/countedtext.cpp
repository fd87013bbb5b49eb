/*
 * Picks, translates and registers the singular or plural form of a counted text. The singular gets
 * the context only when both German forms are equal, so lookup and registration use the same key.
 */
#include "runtime/system/countedtext.h"

#include "runtime/system/textparams.h"
#include "runtime/system/translation.h"

namespace pyrax {

namespace {

QString SingularContext(const TCountedText& text)
{
    // Compares the texts, not the pointers: kChars gets "Einzahl", kWritten the empty context.
    return QStringView(text.Singular) == QStringView(text.Plural) ? QString::fromUtf16(kSingularContext) : QString();
}

} // namespace

QString GetCountedText(const TLanguageManager& manager, const TCountedText& text, qint64 count,
                       const QStringList& params)
{
    const bool one = count == 1;
    const QString german = QString::fromUtf16(one ? text.Singular : text.Plural);
    const QString translated = manager.Get(german, one ? SingularContext(text) : QString());
    // Empty params put the count in %s1: kWritten with 3 gives "3 Dateien geschrieben".
    return ReplaceTextParams(translated, params.isEmpty() ? QStringList{ QString::number(count) } : params);
}

void AddCountedText(TLanguageManager& manager, const TCountedText& text)
{
    manager.Add(QString::fromUtf16(text.Singular), SingularContext(text));
    manager.Add(QString::fromUtf16(text.Plural));
}

QString TrCounted(const TCountedText& text, qint64 count, const QStringList& params)
{
    return GetCountedText(TLanguageManager::Instance(), text, count, params);
}

void RegisterTexts(std::initializer_list<TCountedText> texts)
{
    for (const TCountedText& text : texts)
        AddCountedText(TLanguageManager::Instance(), text);
}

} // namespace pyrax
