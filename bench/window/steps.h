#pragma once
// Steps that several rows of the window benchmark share: the program's calm,
// the file list's work, the profile given on the command line, a folder
// dropped on the main window, the "Dateien" page.

#include "bench/window/rowrun.h"
#include "bench/window/script.h"
#include "ui/shell/formaccess.h"

class QAbstractItemView;
class QWidget;

namespace pyrax::windowbench {

// No work waits to be handed out or runs, and the scheduler would pick none.
bool SchedulerSettled();
// No work on the file store or its lists is due or running.
bool ListWorkIdle();

// The window `id`; throws TMissingControl when the program has none.
QWidget* FormWindow(TFormId id);
// The file list window's list.
QAbstractItemView* FileListView();

// The user brings the "Dateien" page to the front.
TTask ShowFilesPage(TRowRun& run);
// The profile named on the command line is in the action list and the
// program is calm.
TTask AwaitProfileLoaded(TRowRun& run);
// The user drops the fixture folder on the main window.
TTask DropFolder(TRowRun& run);
// The file list shows `rows` rows and the program is calm.
TTask AwaitListed(TRowRun& run, int rows);
// The profile loaded, the fixture folder dropped and its `rows` files
// listed on the "Dateien" page, the program calm.
TTask PrepareFolder(TRowRun& run, int rows);
TTask AwaitSettled(TRowRun& run);

} // namespace pyrax::windowbench
