/*
 * Passes the thirteen German messages for unusable file, folder, drive and path names to
 * RegisterTexts in one list; the function keeps no state of its own between calls.
 */
#include "runtime/files/validation.h"

#include "runtime/system/translation.h"

namespace pyrax {

void RegisterIoValidationTexts()
{
    RegisterTexts({ u"Verzeichnis existiert bereits", u"Datei existiert bereits", u"Verzeichnis nicht gefunden",
                    u"Datei nicht gefunden", u"Laufwerk nicht verfügbar", u"Verzeichnisname ist zu lang",
                    u"Dateiname ist zu lang", u"Pfad ist zu lang", u"Dateiname ist leer", u"Pfad ist leer",
                    u"Pfadformat wird nicht unterstützt", u"Pfad enthält ungültige Zeichen",
                    u"Dateiname enthält ungültige Zeichen" });
}

} // namespace pyrax
