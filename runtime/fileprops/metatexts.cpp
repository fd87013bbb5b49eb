/*
 * Registers a fixed set of German texts for file metadata values with the translation layer,
 * grouped by source: Exif values, audio tags, PDF documents, video files, Office documents and
 * images. The function reads no file and does nothing beyond this registration. All groups are
 * registered inside a single function-local static initializer, so the work happens on the first
 * call only. Some texts occur in more than one group, such as "Titel", or "Blitz verwendet" in
 * both the Exif and image groups. Each group's list is passed to RegisterTexts as it stands.
 */
#include "runtime/fileprops/metatexts.h"

#include "runtime/system/translation.h"

namespace pyrax {

// Can be called from any number of places: C++ initializes a function-local static once, even when
// first calls run concurrently, so every later call returns at once.
void RegisterFileMetadataTexts()
{
    // The lambda's value only marks that initialization happened; it is never read, hence the
    // (void) cast below.
    static const bool done = [] {
        // Exif values.
        RegisterTexts({
            u"Blitz verwendet",
            u"Blitz nicht verwendet",
            u"Unbekannt",
            u"Integral",
            u"Mittenbetont",
            u"Einpunkt",
            u"Mehrpunkt",
            u"Mehrfeld",
            u"Teilbereich",
            u"Sonstig",
            u"Ohne Blitzlicht",
            u"Blitzlicht",
            u"Blitz, ohne Stroboskop",
            u"Blitz, mit Stroboskop",
            u"Blitz, obligatorisch",
            u"Blitz, obligatorisch, kein Stroboskop",
            u"Blitz, obligatorisch, Stroboskop",
            u"Kein Blitz, obligatorisch",
            u"Kein Blitz, automatisch",
            u"Blitz, automatisch",
            u"Blitz, automatisch, kein Stroboskop",
            u"Blitz, automatisch, Stroboskop",
            u"Keine Blitzfunktion",
            u"Blitz, Rote-Augen-Reduzierung",
            u"Blitz, Rote-Augen-Reduzierung, kein Stroboskop",
            u"Blitz, Rote-Augen-Reduzierung, Stroboskop",
            u"Blitz, obligatorisch, Rote-Augen-Reduzierung",
            u"Blitz, obligatorisch, Rote-Augen-Reduzierung, kein Stroboskop",
            u"Blitz, obligatorisch, Rote-Augen-Reduzierung, Stroboskop",
            u"Blitz, automatisch, Rote-Augen-Reduzierung",
            u"Blitz, automatisch, kein Stroboskop, Rote-Augen-Reduzierung",
            u"Blitz, automatisch, Stroboskop, Rote-Augen-Reduzierung",
        });
        // Audio tags.
        RegisterTexts({
            u"Interpret",
            u"Album",
            u"Titel",
            u"Jahr",
            u"Kommentar",
            u"Track",
            u"Genre",
            u"Bitrate",
            u"Album-Interpret",
            u"Komponist",
            u"CD-Nummer",
            u"Anfangsbuchstabe - Interpret",
            u"Anfangsbuchstabe - Album-Interpret",
        });
        // PDF documents.
        RegisterTexts({
            u"Autor",
            u"Titel",
            u"Thema",
            u"Schlüsselwörter",
            u"Erstellt mit",
            u"Erstellt von",
            u"Version",
            u"Seitenanzahl",
        });
        // Video files.
        RegisterTexts({
            u"Kodierungsdatum",
            u"Breite",
            u"Höhe",
            u"Bildwiederholrate",
            u"TV-Norm",
            u"Seitenverhältnis",
            u"Audio-Codec",
            u"Video-Codec",
            u"Gesamt-Bitrate",
            u"Video-Bitrate",
            u"Audio-Bitrate",
            u"Audio-Kompression",
            u"Länge in Minuten",
            u"Länge in Sekunden",
            u"Länge in 00h 00m 00s",
            u"Titel",
            u"k.A.",
        });
        // Office documents.
        RegisterTexts({
            u"Autoren",
            u"Titel",
            u"Betreff",
            u"Kommentare",
            u"Markierungen",
            u"Zuletzt gespeichert von",
            u"Revisionsnummer",
            u"Vorlage",
            u"Inhalt erstellt",
            u"Letzte Speicherung",
            u"Zuletzt gedruckt",
            u"Programmname",
            u"Seiten",
            u"Wortanzahl",
            u"Zeichenanzahl",
        });
        // Image files.
        RegisterTexts({
            u"Vom",
            u"Hersteller",
            u"Modell",
            u"Breite/Höhe",
            u"Bittiefe",
            u"Dpi H/V",
            u"Blitz",
            u"verwendet",
            u"nicht verwendet",
            u"Blitz verwendet",
            u"Blitz nicht verwendet",
            u"Fehler beim Laden der MediaInfo.dll",
            u"Zuletzt gespeichert",
            u"Minuten",
        });
        return true;
    }();
    (void)done;
}

} // namespace pyrax
