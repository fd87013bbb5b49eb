/*
 * Probes the program's scheduler and list work and looks up windows, then builds the shared row
 * steps from them. Each step is a small coroutine that posts an input or ends in one WaitUntil.
 * PrepareFolder awaits them in order: profile loaded, folder dropped, "Dateien" page shown, rows
 * listed.
 */
#include "bench/window/steps.h"

#include "bench/window/user.h"
#include "engine/actions/actionlist.h"
#include "engine/events/actionhandler.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTabWidget>

namespace pyrax::windowbench {
namespace {

bool Quiet(const TActionState& state)
{
    // Quiet means the state neither needs an update nor is running.
    return !state.NeedsUpdate() && !state.IsRunning();
}

} // namespace

bool SchedulerSettled()
{
    const TActionStates& states = TActionStates::Instance();
    // All three checks must hold, and the handler's SelectNext must yield nothing.
    return states.ActionToExecute().isEmpty() && !states.IsAnyRunning() && !TActionHandler::Instance().SelectNext();
}

bool ListWorkIdle()
{
    TActionStates& states = TActionStates::Instance();
    // Eight list-related states are checked; the first one that is not quiet ends the check with
    // false.
    for (const TActionState* state :
         { &states.AddItems(), &states.DelItems(), &states.ClearList(), &states.UpdateList(), &states.ClearFileLv(),
           &states.FillFileLv(), &states.ClearFilteredLv(), &states.FillFilteredLv() }) {
        if (!Quiet(*state))
            return false;
    }
    return true;
}

QWidget* FormWindow(TFormId id)
{
    QWidget* window = Form(id);
    // A null window from Form becomes a TMissingControl that names it.
    if (!window)
        throw TMissingControl("the program has no window " + FormName(id).toStdString());
    return window;
}

QAbstractItemView* FileListView()
{
    return Control<QAbstractItemView>(FormWindow(TFormId::fiFiles), QStringLiteral("lvFiles"));
}

TTask ShowFilesPage(TRowRun& run)
{
    auto* pages = Control<QTabWidget>(run.MainWindow(), QStringLiteral("pcBottomArea"));
    QWidget* files = Control(run.MainWindow(), QStringLiteral("tbsFiles"));
    co_await Act([=] { ClickTab(pages, files); });
    co_await WaitUntil([=] { return pages->currentWidget() == files; }, 10, QStringLiteral("the page Dateien"));
}

TTask AwaitProfileLoaded(TRowRun& run)
{
    co_await WaitUntil(
        [] {
            const TOpActionList* list = TOpActionList::Instance();
            // The list is null or empty until the profile is in; only then is the scheduler's calm
            // checked.
            return list && !list->Actions().empty() && SchedulerSettled();
        },
        run.Args().SetupLimit, QStringLiteral("the profile loaded"));
}

TTask DropFolder(TRowRun& run)
{
    QWidget* main = run.MainWindow();
    const QString folder = run.Args().Folder;
    // The drop's events go straight to the window inside the posted action.
    co_await Act([=] { DropPaths(main, { folder }); });
}

TTask AwaitListed(TRowRun& run, int rows)
{
    QAbstractItemView* view = FileListView();
    // The row count must match exactly; a list with more rows keeps waiting until the setup limit.
    co_await WaitUntil([=] { return RowCount(view) == rows && ListWorkIdle() && SchedulerSettled(); },
                       run.Args().SetupLimit, QStringLiteral("%1 files listed").arg(rows));
}

TTask PrepareFolder(TRowRun& run, int rows)
{
    // Each step completes before the next starts, so the list is only counted once its page is in
    // front.
    co_await AwaitProfileLoaded(run);
    co_await DropFolder(run);
    co_await ShowFilesPage(run);
    co_await AwaitListed(run, rows);
}

TTask AwaitSettled(TRowRun& run)
{
    co_await WaitUntil([] { return SchedulerSettled(); }, run.Args().SetupLimit, QStringLiteral("the program calm"));
}

} // namespace pyrax::windowbench
