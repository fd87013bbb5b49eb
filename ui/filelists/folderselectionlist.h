#pragma once
// Folder selection lists (*.fsl): the folders chosen in the folder selection
// window, kept in a file. One entry a line, each line ended by CR LF, UTF-8
// without byte-order mark; read as UTF-8, or as Windows-1252 when the bytes
// are not valid UTF-8. Only folders selected with all their content are
// written: their entries end in "*" ("folder/*").

#include "runtime/files/filefailure.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

namespace pyrax {

// The bytes of a list of `entries`: those that end in "*", in order.
QByteArray FolderSelectionListBytes(const QStringList& entries);
// Every line of the bytes of a list (empty lines left out).
QStringList FolderSelectionListEntries(const QByteArray& bytes);

// Writes the list to `fileName`, replacing it as a whole; a failure saying
// why, the old file untouched, when it cannot be written.
TResult<void, TFileFailure> WriteFolderSelectionList(const QString& fileName, const QStringList& entries);
// Reads the list of `fileName`; false (and no entries) when it cannot be read.
bool ReadFolderSelectionList(const QString& fileName, QStringList& entries);

// The open dialog for a list, starting with the settings' LastFolderSelPath;
// on OK that becomes the chosen file's folder and `fileName` the file.
bool OpenFolderSelectionList(QWidget* parent, QString& fileName);
// The save dialog with the same start; on OK sets LastFolderSelPath and
// writes the list, replacing the file without asking. A list that cannot be
// written is reported (outside a command-line run); true when it was written.
bool SaveFolderSelectionList(QWidget* parent, const QStringList& entries);

// Registers the German texts of this unit.
void RegisterFolderSelectionListTexts();

} // namespace pyrax
