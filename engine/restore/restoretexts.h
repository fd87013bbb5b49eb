#pragma once
// The German texts of restoring (exactly as the user sees them before
// translation); RegisterRestoreTexts() registers them all.

#include <QtCore/QString>

namespace pyrax {

namespace restoretexts {
inline constexpr const char16_t* kNoChanges = u"Keine Dateien zum Wiederherstellen gefunden";
inline constexpr const char16_t* kSuccess = u"Wiederherstellung erfolgreich";
inline constexpr const char16_t* kFailed = u"Wiederherstellung fehlgeschlagen";
inline constexpr const char16_t* kCancelled = u"Wiederherstellung abgebrochen";
inline constexpr const char16_t* kReady = u"Bereit zur Wiederherstellung";
inline constexpr const char16_t* kRestoring = u"Wird wiederhergestellt";
inline constexpr const char16_t* kRestored = u"Wiederhergestellt";
inline constexpr const char16_t* kThroughLink = u"Der Pfad führt über eine Verknüpfung";
inline constexpr const char16_t* kNotRegularFile = u"Keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)";
inline constexpr const char16_t* kChangedWhileRestoring = u"Die Datei wurde während der Wiederherstellung geändert";
inline constexpr const char16_t* kOwnerNotKept = u"Besitzer und Gruppe der Datei lassen sich nicht beibehalten: %s1";
// An archive that is no zip archive or whose list of entries is faulty:
// "%s1" is the archive, "%s2" what is wrong with it.
inline constexpr const char16_t* kArchiveDamaged = u"Die Sicherung %s1 ist beschädigt: %s2";
// An archive the system does not let be read: "%s2" is the system's reason.
inline constexpr const char16_t* kArchiveUnreadable = u"Die Sicherung %s1 kann nicht gelesen werden: %s2";
// What is wrong with a damaged archive or entry.
inline constexpr const char16_t* kNoZipArchive = u"kein vollständiges Zip-Archiv";
inline constexpr const char16_t* kFaultyDirectory = u"das Verzeichnis der Einträge ist fehlerhaft";
inline constexpr const char16_t* kWrongChecksum = u"die Prüfsumme stimmt nicht";
inline constexpr const char16_t* kWrongSize = u"die Größe stimmt nicht";
// A file whose entry is damaged (its row): "%s1" is what is wrong.
inline constexpr const char16_t* kEntryDamaged = u"Der Eintrag in der Sicherung ist beschädigt: %s1";
// The result of a run that met damaged entries, followed by one line per file.
inline constexpr const char16_t* kEntriesDamaged =
    u"Die Sicherung %s1 ist beschädigt. Diese Dateien darin sind fehlerhaft und wurden nicht wiederhergestellt:";
// Ends a list cut short: "%s1" is the number of files left out.
inline constexpr const char16_t* kAndMore = u"… und %s1 weitere";
// A file whose current content could not be backed up (its row): "%s1" is why.
inline constexpr const char16_t* kNotBackedUp = u"Die aktuelle Datei ließ sich nicht sichern: %s1";
// The result of a run whose backup of the current files failed.
inline constexpr const char16_t* kUndoBackupFailed =
    u"Die aktuellen Dateien ließen sich nicht sichern: %s1. Es wurde keine Datei wiederhergestellt.";
} // namespace restoretexts

// The translated form of one of the texts above.
QString RestoreText(const char16_t* german);
// The same with the placeholders "%s1" and "%s2" filled in.
QString RestoreText(const char16_t* german, const QString& p1, const QString& p2 = QString());

} // namespace pyrax
