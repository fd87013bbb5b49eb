/*
 * Keeps one row per TFileProperty with its untranslated display name, value kind and unit, and
 * answers name, kind, unit and yes/no queries from that table. The table is indexed directly by
 * the enum ordinal. Two static_asserts tie it to the enum's member count and order, so adding a
 * member without a row at the same position does not compile. Names pass through Tr; each getter
 * that translates first calls RegisterFilePropertyTexts, which loads every table text once, so
 * callers need no particular call order. Short and plain names derive from the translated full
 * name, by cutting a bracketed suffix or by looking up a separate word table.
 */
#include "runtime/fileprops/fileproperties.h"

#include "runtime/system/translation.h"

#include <array>

namespace pyrax {

namespace {

// One row of kEntries. Name and Unit point at string literals with static storage; an empty
// literal means no name or no unit.
struct TFilePropertyEntry {
    // This must equal the row's index, and EntriesInMemberOrder checks that at compile time.
    TFileProperty Property;
    // This is the untranslated source text that Tr receives. Several properties share one text;
    // for example, sokName and sokNameWithoutExt are both "Name".
    const char16_t* Name;
    // The kind is pvkNone for rows that carry no value of their own, such as sokNone, the ...Data
    // groups, the Is/Has tests and sokData1-3.
    TFilePropertyValueKind Kind;
    // The unit shown with a value, such as "Pixel", "DPI", "Bit" or "kbit/s". It is empty for most
    // rows.
    const char16_t* Unit;
};

using enum TFilePropertyValueKind;

// Rows must stay in enum order with none missing, because the row for a property is
// kEntries[ordinal]. For example, sokName is row 1 and sokPath is row 2. sokNone and sokData1-3
// have empty names and no unit.
constexpr TFilePropertyEntry kEntries[] = {
    { TFileProperty::sokNone, u"", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokName, u"Name", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPath, u"Pfad", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokFullPath, u"Vollständiger Pfad", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExtension, u"Dateityp", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokCreationDate, u"Erstelldatum", TFilePropertyValueKind::pvkDate, u"" },
    { TFileProperty::sokModificationDate, u"Änderungsdatum", TFilePropertyValueKind::pvkDate, u"" },
    { TFileProperty::sokAccessDate, u"Letzter Zugriff", TFilePropertyValueKind::pvkDate, u"" },
    { TFileProperty::sokSize, u"Dateigröße", TFilePropertyValueKind::pvkSize, u"" },
    { TFileProperty::sokFileCount, u"Dateianzahl", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokFolderCount, u"Ordneranzahl", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokFileAttributes, u"Dateiattribute", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokNameWithoutExt, u"Name", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPathLength, u"Pfadlänge", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokNameLength, u"Namenslänge", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokDomainName, u"Name der Domäne", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokOwner, u"Besitzer", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokGeneralData, u"Allgemein", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokExifData, u"Exif-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokIptcData, u"IPTC-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokImageData, u"Bild-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokAudioData, u"Audio-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokPdfData, u"PDF-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokDocumentData, u"Dokument-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokVideoData, u"Video-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokIsType, u"Ist vom Typ", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokIsFile, u"Datei", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokIsFolder, u"Ordner", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasExifDate, u"Aufnahmedatum", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasExifData, u"Exif-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasIptcData, u"IPTC-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasImageData, u"Bild-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasAudioData, u"Audio-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasPdfData, u"PDF-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasDocumentData, u"Dokument-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasVideoData, u"Video-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasNoExifDate, u"Aufnahmedatum", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasNoExifData, u"Exif-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasNoIptcData, u"IPTC-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasNoImageData, u"Bild-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasNoAudioData, u"Audio-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasNoPdfData, u"PDF-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasNoDocumentData, u"Dokument-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokHasNoVideoData, u"Video-Daten", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokExifDate, u"Aufnahmedatum", TFilePropertyValueKind::pvkDate, u"" },
    { TFileProperty::sokExifCameraMake, u"Hersteller", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifCameraModel, u"Modell", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifImageWidth, u"Bildbreite (Orig.)", TFilePropertyValueKind::pvkNumber, u"Pixel" },
    { TFileProperty::sokExifImageHeight, u"Bildhöhe (Orig.)", TFilePropertyValueKind::pvkNumber, u"Pixel" },
    { TFileProperty::sokExifXResolution, u"Horz. Auflösung (Orig.)", TFilePropertyValueKind::pvkNumber, u"DPI" },
    { TFileProperty::sokExifYResolution, u"Vert. Auflösung (Orig.)", TFilePropertyValueKind::pvkNumber, u"DPI" },
    { TFileProperty::sokExifFlashFired, u"Blitz", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifArtist, u"Fotograf (Exif)", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifImageDescription, u"Beschreibung", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifUserComment, u"Kommentar (Exif)", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifApertureValue, u" Blendenzahl", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifExposureTime, u" Belichtungszeit", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifISOSpeedRating, u"ISO-Filmempfindlichkeit", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifFocalLength, u"Brennweite", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifFocalLength35mm, u"35mm Brennweite", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifMaxApertureValue, u"Maximale Blende", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifMeteringMode, u"Messmodus", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifSubjectDistance, u"Abstand", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifFlashMode, u"Blitzmodus", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifXPAuthor, u"Autor (XP)", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifXPComment, u"Kommentar (XP)", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifXPKeywords, u"Markierungen (XP)", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifXPRating, u"Bewertung (XP)", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokExifXPSubject, u"Betreff (XP)", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokExifXPTitle, u"Titel (XP)", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcObjectName, u"Bezeichnung", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcAuthor, u"Fotograf (IPTC)", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcCity, u"Stadt", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcSublocation, u"Ort", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcProvince, u"Bundesland", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcCountryCode, u"Länderkürzel", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcCountryName, u"Land", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcHeadline, u"Titel", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcProvider, u"Anbieter", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokIptcSource, u"Quelle", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokImageWidth, u"Bildbreite", TFilePropertyValueKind::pvkNumber, u"Pixel" },
    { TFileProperty::sokImageHeight, u"Bildhöhe", TFilePropertyValueKind::pvkNumber, u"Pixel" },
    { TFileProperty::sokImageDpiX, u"Horz. Auflösung", TFilePropertyValueKind::pvkNumber, u"DPI" },
    { TFileProperty::sokImageDpiY, u"Vert. Auflösung", TFilePropertyValueKind::pvkNumber, u"DPI" },
    { TFileProperty::sokImageBitDepth, u"Bittiefe", TFilePropertyValueKind::pvkNumber, u"Bit" },
    { TFileProperty::sokAudioArtist, u"Interpret", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokAudioAlbum, u"Album", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokAudioTitle, u"Titel", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokAudioYear, u"Jahr", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokAudioComment, u"Kommentar (Audio)", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokAudioTrack, u"Track", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokAudioGenre, u"Genre", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokAudioBitrate, u"Bitrate", TFilePropertyValueKind::pvkNumber, u"kbit/s" },
    { TFileProperty::sokAudioDuration, u"Dauer", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokAlbumArtist, u"Album-Interpret", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokComposer, u"Komponist", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokDiscNumber, u"CD-Nummer", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPdfVersion, u"Version", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPdfAuthor, u"Autor", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPdfTitle, u"Titel", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPdfSubject, u"Thema", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPdfKeywords, u"Schlüsselwörter", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPdfCreator, u"Erstellt mit", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPdfProducer, u"Erstellt von", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokPdfPageCount, u"Seitenanzahl", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokDocAuthor, u"Autoren", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokDocTitle, u"Titel", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokDocSubject, u"Betreff", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokDocDescription, u"Kommentare", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokDocKeywords, u"Markierungen", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokDocLastModifiedBy, u"Zuletzt gespeichert von", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokDocRevision, u"Revisionsnummer", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokDocTemplate, u"Vorlage", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokDocCreatedTime, u"Inhalt erstellt", TFilePropertyValueKind::pvkDate, u"" },
    { TFileProperty::sokDocLastModifiedTime, u"Letzte Speicherung", TFilePropertyValueKind::pvkDate, u"" },
    { TFileProperty::sokDocLastPrintedTime, u"Zuletzt gedruckt", TFilePropertyValueKind::pvkDate, u"" },
    { TFileProperty::sokDocApplication, u"Programmname", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokDocPageCount, u"Seiten", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokDocWordCount, u"Wortanzahl", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokDocCharacterCount, u"Zeichenanzahl", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokVideoEncodedTime, u"Kodierungsdatum", TFilePropertyValueKind::pvkDate, u"" },
    { TFileProperty::sokVideoWidth, u"Breite", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokVideoHeight, u"Höhe", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokVideoFrameRate, u"Bildwiederholrate", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokVideoStandard, u"TV-Norm", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokVideoAspectRatio, u"Seitenverhältnis", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokVideoAudioCodec, u"Audio-Codec", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokVideoCodec, u"Video-Codec", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokVideoOverallBitRate, u"Gesamt-Bitrate", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokVideoBitRate, u"Video-Bitrate", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokVideoAudioBitRate, u"Audio-Bitrate", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokVideoAudioBitRateMode, u"Audio-Kompression", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokVideoDuration, u"Länge (min)", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokVideoTitle, u"Titel", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokCurrentName, u"Aktueller Name", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokNewName, u"Neuer Name", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokCurrentPath, u"Aktueller Pfad", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokNewPath, u"Neuer Pfad", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokCurrentNameWithoutExt, u"Aktueller Name", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokCurrentPathLength, u"Aktuelle Pfadlänge", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokNewPathLength, u"Neue Pfadlänge", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokCurrentNameLength, u"Aktuelle Namenslänge", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokNewNameLength, u"Neue Namenslänge", TFilePropertyValueKind::pvkNumber, u"" },
    { TFileProperty::sokCurrentFileAttributes, u"Aktuelle Dateiattribute", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokNewFileAttributes, u"Neue Dateiattribute", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokTextEncoding, u"Kodierung", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokNewTextEncoding, u"Neue Kodierung", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokNumbering, u"Nummer", TFilePropertyValueKind::pvkText, u"" },
    { TFileProperty::sokData1, u"", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokData2, u"", TFilePropertyValueKind::pvkNone, u"" },
    { TFileProperty::sokData3, u"", TFilePropertyValueKind::pvkNone, u"" },
};

// This compile-time check proves that row i describes property i, which lets Entry index by
// ordinal without searching.
constexpr bool EntriesInMemberOrder()
{
    // A missing, extra or swapped row shifts every following row, so the first such row already
    // makes this false.
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
        if (static_cast<std::size_t>(kEntries[i].Property) != i)
            return false;
    return true;
}
// The count assert catches a row missing at the end, which the order check alone would not see.
// Together the two asserts fail the build when the enum gains, loses or reorders a member without
// the same change here.
static_assert(std::size(kEntries) == static_cast<std::size_t>(EnumCount<TFileProperty>()));
static_assert(EntriesInMemberOrder());

// The plain words of the properties that describe the current state of a file.
struct TPlainWord {
    // Only properties listed here get a plain word instead of their short name.
    TFileProperty Property;
    // This is an untranslated text that is also the name of another row, such as "Pfad" for
    // sokPath. Registration therefore already covers it.
    const char16_t* Word;
};
// Only these six properties get a different plain name; every other property falls back to its
// short name. The "Aktueller ..." names of these rows lose their qualifier. Two rows share "Name",
// just as sokName and sokNameWithoutExt do. The lookup is a linear scan.
constexpr TPlainWord kPlainWords[] = {
    { TFileProperty::sokCurrentName, u"Name" },
    { TFileProperty::sokCurrentNameWithoutExt, u"Name" },
    { TFileProperty::sokCurrentPath, u"Pfad" },
    { TFileProperty::sokCurrentPathLength, u"Pfadlänge" },
    { TFileProperty::sokCurrentNameLength, u"Namenslänge" },
    { TFileProperty::sokCurrentFileAttributes, u"Dateiattribute" },
};

// Returns null for an ordinal that EnumOrdinalValid rejects, such as a value cast from an
// unchecked integer. Every caller turns null into an empty or pvkNone result instead of indexing.
const TFilePropertyEntry* Entry(TFileProperty property)
{
    const int ordinal = static_cast<int>(property);
    return EnumOrdinalValid<TFileProperty>(ordinal) ? &kEntries[ordinal] : nullptr;
}

bool InRange(TFileProperty property, TFileProperty first, TFileProperty last)
{
    // The range is inclusive at both ends and compared by ordinal. It therefore depends on the
    // members between first and last staying contiguous in the enum.
    return static_cast<int>(property) >= static_cast<int>(first)
           && static_cast<int>(property) <= static_cast<int>(last);
}

} // namespace

// Registration happens once per process. The function-local static's initializer runs only on the
// first call, and concurrent first calls wait for that single initialization.
void RegisterFilePropertyTexts()
{
    static const bool done = [] {
        auto& manager = TLanguageManager::Instance();
        // Every row's name is added, including repeated and empty names, so Tr can look up any
        // Name the getters pass it.
        for (const TFilePropertyEntry& entry : kEntries)
            manager.Add(QString::fromUtf16(entry.Name));
        // This extra text appears in no row and is registered along with the table.
        manager.Add(QStringLiteral("Größe"));
        return true;
    }();
    (void)done;
}

QString GetFilePropertyName(TFileProperty property)
{
    const TFilePropertyEntry* entry = Entry(property);
    // An out-of-range property gives an empty name without touching the translation manager.
    if (!entry)
        return {};
    // Registering here ensures the texts exist before the first Tr, so callers do not have to call
    // RegisterFilePropertyTexts themselves.
    RegisterFilePropertyTexts();
    const QString name = Tr(QString::fromUtf16(entry->Name));
    // A translation reading "folders", compared case-insensitively, is replaced by "Folder". Every
    // other result passes unchanged.
    if (name.compare(u"folders", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Folder");
    return name;
}

QString GetFilePropertyShortName(TFileProperty property)
{
    // The short name works on the translated text, so the bracket rules below apply to whatever Tr
    // returned.
    QString name = GetFilePropertyName(property);
    // A name ending in "(XP)" keeps its bracket, compared case-insensitively. For example, "Autor
    // (XP)" stays apart from the PDF row's "Autor", which it would equal once cut.
    if (name.endsWith(u"(XP)", Qt::CaseInsensitive))
        return name;
    // The cut starts at the last "(". For example, "Bildbreite (Orig.)" becomes "Bildbreite " and
    // then "Bildbreite" after trimming. A name without a bracket is only trimmed, so "
    // Blendenzahl" becomes "Blendenzahl" when Tr returns it unchanged.
    const qsizetype bracket = name.lastIndexOf(u'(');
    if (bracket >= 0)
        name.truncate(bracket);
    return name.trimmed();
}

QString GetFilePropertyPlainName(TFileProperty property)
{
    // kPlainWords is searched first; the short name applies only when no row matches.
    for (const TPlainWord& plain : kPlainWords) {
        if (plain.Property == property) {
            // The plain word goes through Tr as well, so registration runs before it in this
            // branch too.
            RegisterFilePropertyTexts();
            return Tr(QString::fromUtf16(plain.Word));
        }
    }
    // Every property outside kPlainWords, including an out-of-range one, takes this path. An
    // out-of-range property therefore ends as an empty string.
    return GetFilePropertyShortName(property);
}

TFilePropertyValueKind GetFilePropertyValueKind(TFileProperty property)
{
    const TFilePropertyEntry* entry = Entry(property);
    // An out-of-range property reads as pvkNone, the same as rows that carry no value.
    return entry ? entry->Kind : pvkNone;
}

bool IsYesNoFileProperty(TFileProperty property)
{
    // This covers sokIsFile through sokHasNoVideoData by ordinal, which are the Is and Has/HasNo
    // tests. sokIsType sits just before sokIsFile and falls outside the range, so it is not
    // yes/no.
    return InRange(property, TFileProperty::sokIsFile, TFileProperty::sokHasNoVideoData);
}

QString GetFilePropertyUnit(TFileProperty property)
{
    const TFilePropertyEntry* entry = Entry(property);
    // Returns an empty QString both for an out-of-range property and for a row with an empty unit,
    // so callers cannot tell the two apart from the result.
    return entry ? QString::fromUtf16(entry->Unit) : QString();
}

} // namespace pyrax
