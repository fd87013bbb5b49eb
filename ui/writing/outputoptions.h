#pragma once
// What the tasks window's output options mean for a run, and how a finished
// run is summed up. Plain functions, so the rules are tested without widgets.

#include "engine/output/outputinfo.h"

#include <QtCore/QString>

namespace pyrax {

// The state of the four output controls.
struct TOutputOptionChoice {
    // "Bestehende Dateien überschreiben" (else "Neue Datei anlegen").
    bool OverwriteSources = true;
    // "Sicherung als ZIP-Archiv".
    bool BackupToZip = true;
    // "Existierende Dateien überschreiben" (new files that exist already).
    bool OverwriteExisting = true;
};

// What the choice gives the output manager, and which check box applies.
struct TOutputOptions {
    TOutputType OutputType = TOutputType::outOverwrite;
    TBackupType BackupType = TBackupType::bakBackupToZip;
    bool BackupEnabled = true;
    bool OverwriteExistingEnabled = false;
    bool operator==(const TOutputOptions&) const = default;
};

// Overwriting the sources: outOverwrite, a zip backup when chosen, only the
// backup box enabled. New files: outNewOverwrite or outNew as
// "Existierende Dateien überschreiben" says, never a backup, only that box
// enabled.
TOutputOptions MapOutputOptions(const TOutputOptionChoice& choice);

// How the files of a run ended.
struct TOutputCounts {
    int Written = 0;
    int Unchanged = 0;
    // Failed, and the answer to the conflict skipped them.
    int Skipped = 0;
    // Failed (also a failed backup) and not skipped.
    int Failed = 0;
    // Not reached because the run ended early.
    int NotWritten = 0;
    bool operator==(const TOutputCounts&) const = default;
};

TOutputCounts CountOutputs(const TOutputInfoList& list);

// The status line after a run: "Status: Dateien wurden geschrieben" only for
// a successful run in which every file was written or unchanged; otherwise
// the counts ("Status: 3 geschrieben, 1 unverändert, 1 übersprungen, 1
// fehlgeschlagen", with ", 2 nicht geschrieben" when files were not
// reached). Translated.
QString OutputStatusText(TOutputResult result, const TOutputCounts& counts);
// Whether the run is a plain success (the success picture shows).
bool IsCleanSuccess(TOutputResult result, const TOutputCounts& counts);

// Registers the German texts above.
void RegisterOutputOptionTexts();

} // namespace pyrax
