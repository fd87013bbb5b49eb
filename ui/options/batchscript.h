#pragma once
// The batch scripts the batch script wizard writes: POSIX sh scripts that run
// the program without a window on chosen sources with a chosen profile. Every
// source and the profile's file name is one single-quoted word, so no name can
// run a command or split into two arguments. Plain functions, no widgets.

#include "runtime/files/filefailure.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pyrax {

struct TBatchScriptRequest {
    // The program's absolute file name.
    QString Program;
    // One file or folder a line, as the user typed them.
    QStringList Sources;
    bool IncludeSubFolders = false;
    // The profile's full file name.
    QString ProfileFileName;
};

// `text` as one single-quoted sh word: each "'" inside becomes '\''.
QString ShellQuote(const QString& text);
// The lines that hold more than blanks, each as it stands.
QStringList UsableSourceLines(const QStringList& lines);
// The script: "#!/bin/sh", then one command that passes each usable source as
// its own argument (a relative name that begins with "-" gets "./" in front, so
// the program does not take it for a switch), "-excludesubfolders" unless
// IncludeSubFolders, and "-profilefilename" with the profile. Lines end in LF.
QString BuildBatchScript(const TBatchScriptRequest& request);
// The script's bytes as they are written (UTF-8, no byte-order mark).
QByteArray BatchScriptBytes(const TBatchScriptRequest& request);

// Writes `bytes` to `fileName` in one piece (an old file is replaced only
// when the new one is complete) and makes it executable wherever it is
// readable. A failure saying why when that fails.
TResult<void, TFileFailure> WriteBatchScript(const QString& fileName, const QByteArray& bytes);

} // namespace pyrax
