/*
 * Picks the help and download addresses by language, English for lngEn and German for any other
 * language, and passes on the update list address. It also reads the language from the options,
 * German when no options instance exists.
 */
#include "ui/shell/webaddresses.h"

#include "engine/config/options.h"
#include "runtime/update/updatecheck.h"

namespace pyrax {

QString HelpAddress(TLanguageType language)
{
    return language == TLanguageType::lngEn ? QStringLiteral("https://pyrax.example.org/help/en/")
                                            : QStringLiteral("https://pyrax.example.org/help/de/");
}

QString DownloadAddress(TLanguageType language)
{
    return language == TLanguageType::lngEn ? QStringLiteral("https://pyrax.example.org/download/en/")
                                            : QStringLiteral("https://pyrax.example.org/download/de/");
}

QString UpdateListAddress()
{
    return DefaultUpdateUrl.toString();
}

TLanguageType OptionsLanguage()
{
    const TOptions* options = TOptions::Instance();
    return options ? options->FLanguageType : TLanguageType::lngDe;
}

} // namespace pyrax
