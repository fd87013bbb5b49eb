#pragma once
// The program's pages on the web: the online help (F1, "Programmhilfe") and
// the download page ("Update verfügbar..."), each in German or English, and
// the update list the update check reads.

#include "runtime/system/translation.h"

#include <QtCore/QString>

namespace pyrax {

// The online help in `language`.
QString HelpAddress(TLanguageType language);
// The download page in `language`.
QString DownloadAddress(TLanguageType language);
// The update list (see runtime/update/updatecheck.h for its form).
QString UpdateListAddress();

// The language of the options (German without options).
TLanguageType OptionsLanguage();

} // namespace pyrax
