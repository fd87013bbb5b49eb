#pragma once
// One file of a writing run (TOutputInfo) with its output status and error
// text, the list of a run, and the types that describe a run and its result.

#include "engine/sources/sourceinfo.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QDateTime>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <atomic>
#include <memory>
#include <vector>

namespace pyrax {

// Where an edited file goes: over the file, to a new file beside it (an
// existing file of that name is a conflict), or to a new file that replaces an
// existing one of that name.
#define PYRAX_OUTPUT_TYPE_MEMBERS(X) X(outOverwrite) X(outNew) X(outNewOverwrite)
PYRAX_ENUM(TOutputType, PYRAX_OUTPUT_TYPE_MEMBERS)

#define PYRAX_BACKUP_TYPE_MEMBERS(X) X(bakNoBackup) X(bakBackupToZip)
PYRAX_ENUM(TBackupType, PYRAX_BACKUP_TYPE_MEMBERS)

#define PYRAX_FILE_OUTPUT_STATUS_MEMBERS(X)                                                                            \
    X(fosNotYetWritten) X(fosSuccess) X(fosBackupFailed) X(fosFailed) X(fosUnchanged)
PYRAX_ENUM(TFileOutputStatus, PYRAX_FILE_OUTPUT_STATUS_MEMBERS)

#define PYRAX_BACKUP_CREATION_STATUS_MEMBERS(X) X(bcsNotYetCreated) X(bcsCreated) X(bcsFailed)
PYRAX_ENUM(TBackupCreationStatus, PYRAX_BACKUP_CREATION_STATUS_MEMBERS)

#define PYRAX_OUTPUT_RESULT_MEMBERS(X) X(oprSuccess) X(oprFailed) X(oprBackupFailed) X(oprCancelled)
PYRAX_ENUM(TOutputResult, PYRAX_OUTPUT_RESULT_MEMBERS)

#define PYRAX_CONFLICT_RESPONSE_MEMBERS(X) X(crUnknown) X(crRetry) X(crSkip) X(crSkipAll) X(crCancel)
PYRAX_ENUM(TConflictResponse, PYRAX_CONFLICT_RESPONSE_MEMBERS)

// One file to write. The source item is not owned and must outlive it.
// The window's output list reads an item's status and error text while the
// writer's thread sets them: each item guards them with its own lock.
class TOutputInfo {
public:
    // Not yet written, no backup yet, error text "Noch nicht geschrieben".
    TOutputInfo(TSourceInfo* sourceInfo, const QDateTime& startDt);
    TOutputInfo(const TOutputInfo&) = delete;
    TOutputInfo& operator=(const TOutputInfo&) = delete;

    TSourceInfo* SourceInfo() const { return FSourceInfo; }
    // The item's place in the list that made it; -1 for an item made alone.
    int Index() const { return FIndex; }
    QString ErrorMsg() const;
    void SetErrorMsg(const QString& value);
    QDateTime StartDt() const { return FStartDt; }
    TFileOutputStatus FileOutputStatus() const { return FCreationStatus.load(); }
    void SetFileOutputStatus(TFileOutputStatus value) { FCreationStatus.store(value); }
    TBackupCreationStatus BackupCreationStatus() const { return FBackupCreationStatus.load(); }
    void SetBackupCreationStatus(TBackupCreationStatus value) { FBackupCreationStatus.store(value); }
    // Whether the file failed in this run and the answer to its conflict
    // skipped it (the status stays fosFailed with the reason); false again at
    // the start of each run.
    bool Skipped() const { return FSkipped.load(); }
    void SetSkipped(bool value) { FSkipped.store(value); }
    // A note on a file that was written (not a failure): for one with other
    // names, that they keep the old text. Empty at the start of each run.
    QString Note() const;
    void SetNote(const QString& value);
    // outOverwrite: the source's full path; outNew and outNewOverwrite: the
    // source's folder, its name without extension, "-", the run's compact
    // stamp and the extension ("/d/b.txt" -> "/d/b-20240131T235958.txt").
    QString GetOutputFileName(TOutputType outputType) const;
    // The status as a translated text: "Bereit zur Ausgabe", "Ausgabe
    // erfolgreich" (with its note, if any), "Sicherung fehlgeschlagen", the
    // error text of a failed file, "Keine Änderungen festgestellt".
    QString GetStatusMsg() const;

private:
    friend class TOutputInfoList;
    // As above, with the text of an item not yet written given, at `index` of a list.
    TOutputInfo(TSourceInfo* sourceInfo, const QDateTime& startDt, const QString& notYetWritten, int index);

    TSourceInfo* FSourceInfo;
    int FIndex = -1;
    mutable QMutex FLock;
    QString FErrorMsg; // under FLock
    QString FNote;     // under FLock
    QDateTime FStartDt;
    std::atomic<TFileOutputStatus> FCreationStatus{ TFileOutputStatus::fosNotYetWritten };
    std::atomic<TBackupCreationStatus> FBackupCreationStatus{ TBackupCreationStatus::bcsNotYetCreated };
    std::atomic<bool> FSkipped{ false };
};

// The files of one writing run, owned, in list order, with the run's output type.
class TOutputInfoList {
public:
    TOutputInfoList() = default;
    TOutputInfoList(const TOutputInfoList&) = delete;
    TOutputInfoList& operator=(const TOutputInfoList&) = delete;

    TOutputType OutputType() const { return FOutputType; }
    void SetOutputType(TOutputType value) { FOutputType = value; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TOutputInfo& Item(int index) { return *FItems.at(static_cast<size_t>(index)); }
    const TOutputInfo& Item(int index) const { return *FItems.at(static_cast<size_t>(index)); }
    // Appends an item for `sourceInfo` and answers it.
    TOutputInfo& Add(TSourceInfo* sourceInfo, const QDateTime& startDt);
    // Appends an item for each of `sources`, in their order, made on
    // `threads` threads (0: one per core) when there are many.
    void AddAll(const QList<TSourceInfo*>& sources, const QDateTime& startDt, int threads = 0);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TOutputInfo>> FItems;
    TOutputType FOutputType = TOutputType::outOverwrite;
};

// The German texts of writing (exactly as the user sees them before translation).
namespace outputtexts {
inline constexpr const char16_t* kNotYetCreated = u"Noch nicht angelegt";
inline constexpr const char16_t* kNotYetWritten = u"Noch nicht geschrieben";
inline constexpr const char16_t* kReady = u"Bereit zur Ausgabe";
inline constexpr const char16_t* kSuccess = u"Ausgabe erfolgreich";
inline constexpr const char16_t* kBackupFailed = u"Sicherung fehlgeschlagen";
inline constexpr const char16_t* kOutputError = u"Fehler bei der Ausgabe";
inline constexpr const char16_t* kUnchanged = u"Keine Änderungen festgestellt";
inline constexpr const char16_t* kFileExists = u"Datei existiert bereits";
inline constexpr const char16_t* kFailed = u"Ausgabe fehlgeschlagen";
inline constexpr const char16_t* kCancelled = u"Vorgang abgebrochen";
inline constexpr const char16_t* kUnknownConflict = u"Unbekannter Konflikt";
// A file that changed on disk after it was read for this run.
inline constexpr const char16_t* kChangedSinceRead =
    u"Die Datei wurde nach dem Lesen von einem anderen Programm geändert";
// A file that was removed after it was read (or before it could be read).
inline constexpr const char16_t* kVanished = u"Die Datei existiert nicht mehr";
// Ends a text that names a system error: "%s1" is the system's reason.
inline constexpr const char16_t* kWriteError = u"Die Datei konnte nicht geschrieben werden: %s1";
// The processing of a file ran out of memory (the file is not written).
inline constexpr const char16_t* kOutOfMemory = u"Der Arbeitsspeicher reicht für die Bearbeitung dieser Datei nicht";
// The processing of a file failed in an unforeseen way: "%s1" is what failed.
inline constexpr const char16_t* kProcessingFailed = u"Die Bearbeitung der Datei ist fehlgeschlagen: %s1";
// A note on a replaced file that had other names (hard links).
inline constexpr const char16_t* kOtherNamesKeepOldText = u"Ihre anderen Namen behalten den alten Text";
// A note on a name of a file that the run edited under another name ("%s1").
inline constexpr const char16_t* kSameFileAs =
    u"Dieselbe Datei wie %s1, nur unter jenem Namen bearbeitet: dieser Name behält den alten Text";
// The backup archive could not be written: "%s1" is the archive, "%s2" why.
inline constexpr const char16_t* kBackupArchiveFailed =
    u"Die Sicherung %s1 konnte nicht geschrieben werden: %s2 - keine Datei wurde geändert";
} // namespace outputtexts

// The translated form of one of the texts above.
QString OutputText(const char16_t* german);

// Registers the unit's German texts with the translation manager (once; the
// texts are also registered on first use).
void RegisterOutputTexts();

} // namespace pyrax
