#pragma once
// The completeness checks of a translation file: every text registered with a
// manager, plain and in each context, must have its own English item in the
// file, with the same "%s1".."%s4" placeholders as the German text; and a
// list of German texts must each have an English text.

#include "runtime/system/translation.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pyrax::testing {

struct TTranslationGaps {
    // One "<Item>" line to add per registered text without English.
    QStringList Missing;
    // "German  ->  English" where the placeholders differ.
    QStringList Placeholders;
};

// The gaps of `file` (a manager that loaded the translation file) for the
// texts registered with `registered`. A text registered in a context needs
// the context item itself: the plain item's English is the other meaning.
inline TTranslationGaps FindTranslationGaps(const TLanguageManager& registered, const TLanguageManager& file)
{
    TTranslationGaps gaps;
    const auto escaped = [](const QString& text) {
        return text.toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    };
    const auto check = [&](const QString& german, const QString& context) {
        const QString english = file.ItemTranslation(TLanguageType::lngEn, german, context);
        if (english.trimmed().isEmpty()) {
            const QString contextElement =
                context.isEmpty() ? QString() : QStringLiteral("<Context>%1</Context>").arg(escaped(context));
            gaps.Missing << QStringLiteral("  <Item>%1<lngDe>%2</lngDe><lngEn></lngEn></Item>")
                                .arg(contextElement, escaped(german));
            return;
        }
        for (int i = 1; i <= 4; ++i) {
            const QString placeholder = QStringLiteral("%s") + QString::number(i);
            if (german.contains(placeholder) != english.contains(placeholder)) {
                gaps.Placeholders << german + QStringLiteral("  ->  ") + english;
                break;
            }
        }
    };
    for (const QString& german : registered.RegisteredTexts())
        check(german, QString());
    for (const QString& context : registered.Contexts()) {
        for (const QString& german : registered.RegisteredTexts(context))
            check(german, context);
    }
    return gaps;
}

// One "<Item>" line to add per text of `german` for which `file` (a manager
// that loaded the translation file) has no English, in the order given.
inline QStringList MissingEnglishItems(const TLanguageManager& file, const QStringList& german)
{
    QStringList missing;
    for (const QString& text : german) {
        if (file.Translation(TLanguageType::lngEn, text).trimmed().isEmpty())
            missing << QStringLiteral("  <Item><lngDe>%1</lngDe><lngEn></lngEn></Item>").arg(text.toHtmlEscaped());
    }
    return missing;
}

} // namespace pyrax::testing
