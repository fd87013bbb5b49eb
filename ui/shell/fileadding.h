#pragma once
// Booking files and folders for the file list, from the command line, a
// drop, the open dialog, the folder selection window and the search. Every
// booking goes to the planner (TPlanner::BookAddItems), which adds the files
// in its own thread once the scheduler hands out AddItems. Main thread only.

#include "engine/sources/gathering.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QMimeData;
class QWidget;

namespace pyrax {

// The folder that the file dialogs start in after booking `paths`: the
// folder that all of them lie in (an existing file stands for its folder, any
// other entry for itself as a folder), with a trailing "/"; empty for an
// empty list. One rule for files and folders alike.
QString LastPathFromList(const QStringList& paths);
// Sets the settings' LastPath to LastPathFromList (nothing for an empty list).
void SetLastPathFromList(const QStringList& paths);

// Sets LastPath and books `paths` (not imported); nothing for an empty list.
void BookAddList(const QStringList& paths);
// Sets LastPath and books `sources`, files that a walk met with that walk's
// folder (the search's hand-over); nothing for an empty list.
void BookAddSources(const QList<TBookedSource>& sources);
// BookAddList with the first "*" of each entry removed (a folder selected
// with all its content, "folder/*", becomes "folder/").
void AddListWithoutWildcards(const QStringList& paths);
// The entries that name an existing folder (with a trailing "/"), an
// existing file, and anything else, each made absolute (".." resolved as the
// system resolves it).
struct TSortedSources {
    QStringList Folders;
    QStringList Files;
    QStringList Others;
};
TSortedSources SortSources(const QStringList& paths);
// Sets LastPath from the folders and files, then books the folders, then the
// files, then the others (the adding run reports why it cannot take them).
// Answers the folders and files booked (folders first).
QStringList AddFilesAndFolders(const QStringList& paths);

// The local files and folders of a drop ("text/uri-list" with file:// addresses;
// other addresses are left out).
QStringList LocalPathsOfDrop(const QMimeData* data);

// The open dialog for files (several, existing), starting in LastPath; the
// chosen files are booked.
void AddFilesFromDialog(QWidget* parent);

// Registers the German texts of this unit.
void RegisterFileAddingTexts();

} // namespace pyrax
