// The rows of the file list: starting with a folder until every row is
// listed, sorting by a header click, a file filter typed letter by letter,
// and the full preview that counts the changed files.

#include "bench/window/steps.h"
#include "bench/window/user.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLineEdit>

#include <iterator>

namespace pyrax::windowbench {
namespace {

// "pyrax FOLDER" from the process start until the file list shows every file
// and has painted them.
TTask ListRow(TRowRun& run)
{
    QAbstractItemView* view = FileListView();
    const TPaintWatch paint(view->viewport());
    const TModelWatch model(view->model());
    run.BeginSpan(true);
    // The user looks at the list: its page comes to the front first.
    co_await ShowFilesPage(run);
    const int rows = run.Args().Files;
    co_await WaitUntil(
        [&] { return RowCount(view) == rows && ListWorkIdle() && model.ShownSince(paint, TClock::time_point()); },
        run.Args().Limit, QStringLiteral("every file listed"));
    run.AddStep(MsSince(run.ProcessStart()));
    run.EndSpan();
}

// Header clicks on the listed folder: name up, name down, size up, size
// down; each until the list shows the new order.
TTask SortRow(TRowRun& run)
{
    co_await ShowFilesPage(run);
    co_await AwaitListed(run, run.Args().Files);
    QAbstractItemView* view = FileListView();
    const TPaintWatch paint(view->viewport());
    const TModelWatch model(view->model());
    // The columns "Dateiname" and "Dateigröße (aktuell)".
    const int columns[] = { 2, 2, 11, 11 };
    const int steps = run.Args().Steps > 0 ? run.Args().Steps : static_cast<int>(std::size(columns));
    run.BeginSpan();
    for (int i = 0; i < steps; ++i) {
        const int column = columns[i % std::size(columns)];
        TListMarks marks;
        const TActed click = co_await Act([&marks, view, column] {
            marks = TListMarks::Take();
            ClickHeader(view, column);
        });
        co_await WaitUntil(
            [&] {
                return marks.RebuiltSince() && ListWorkIdle() && model.LastChange() > click.At
                       && model.ShownSince(paint, click.At);
            },
            run.Args().Limit, QStringLiteral("the new order shown"));
        run.AddStep(MsSince(click.At));
        co_await AwaitSettled(run);
    }
    run.EndSpan();
}

// The file filter window opened from the list; a name typed letter by
// letter into the first criterion ("Dateiname" "enthält"); each letter until
// both the file list and the list of filtered-out files show the result.
TTask FilterRow(TRowRun& run)
{
    co_await ShowFilesPage(run);
    co_await AwaitListed(run, run.Args().Files);
    QWidget* window = FormWindow(TFormId::fiFileFilter);
    QWidget* open = Control(FormWindow(TFormId::fiFiles), QStringLiteral("btnFileFilter"));
    co_await Act([open] { Click(open); });
    co_await WaitUntil([window] { return window->isVisible() && SchedulerSettled(); }, run.Args().SetupLimit,
                       QStringLiteral("the file filter window"));
    // The first criterion's value: the one line edit the row shows.
    QLineEdit* edit = nullptr;
    for (QLineEdit* candidate : Control(window, QStringLiteral("propFilter"))->findChildren<QLineEdit*>()) {
        if (candidate->isVisible()) {
            edit = candidate;
            break;
        }
    }
    if (!edit)
        throw TMissingControl("the file filter shows no criterion to type into");
    QAbstractItemView* shown = FileListView();
    auto* filtered = Control<QAbstractItemView>(window, QStringLiteral("lvFiles"));
    const TPaintWatch shownPaint(shown->viewport());
    const TPaintWatch filteredPaint(filtered->viewport());
    const TModelWatch shownModel(shown->model());
    const TModelWatch filteredModel(filtered->model());
    co_await Act([edit] { Click(edit); });

    const QString name = run.Args().Term;
    run.BeginSpan();
    for (const QChar letter : name) {
        TListMarks marks;
        const TActed key = co_await Act([&marks, edit, letter] {
            marks = TListMarks::Take();
            TypeCharacter(edit, letter);
        });
        co_await WaitUntil(
            [&] {
                return marks.RebuiltSince() && ListWorkIdle() && shownModel.ShownSince(shownPaint, key.At)
                       && filteredModel.ShownSince(filteredPaint, key.At);
            },
            run.Args().Limit, QStringLiteral("the lists filtered"));
        run.AddStep(MsSince(key.At));
        co_await AwaitSettled(run);
    }
    run.EndSpan();
    run.Note(QStringLiteral("shown"), QString::number(RowCount(shown)));
    run.Note(QStringLiteral("filtered"), QString::number(RowCount(filtered)));
}

// The profile's replace over the listed folder, the full preview switched
// off while the files came in; the click on the header's switch that
// computes all files until "Geändert" shows the count of changed files.
TTask FullPreviewRow(TRowRun& run)
{
    co_await AwaitProfileLoaded(run);
    QWidget* allFiles = Control(FormWindow(TFormId::fiHeader), QStringLiteral("chkBatchPreview"));
    if (allFiles->property("Checked").toBool()) {
        co_await Act([allFiles] { Click(allFiles); });
        co_await WaitUntil([allFiles] { return !allFiles->property("Checked").toBool() && SchedulerSettled(); },
                           run.Args().SetupLimit, QStringLiteral("the full preview switched off"));
    }
    co_await DropFolder(run);
    co_await ShowFilesPage(run);
    co_await AwaitListed(run, run.Args().Files);
    QWidget* counter = Control(run.MainWindow(), QStringLiteral("lblFileCount"));
    const TPaintWatch painted(counter, [counter] { return ShownText(counter); });
    const int changed = run.Args().Changed >= 0 ? run.Args().Changed : run.Args().Files;
    const QString expected = QStringLiteral(" %1/%2 ").arg(changed).arg(run.Args().Files);
    run.BeginSpan();
    const TActed click = co_await Act([allFiles] { Click(allFiles); });
    co_await WaitUntil([&] { return painted.PaintedAfter(click.At) && painted.LastShown().contains(expected); },
                       run.Args().Limit, QStringLiteral("\"Geändert\" counted"));
    run.AddStep(MsSince(click.At));
    run.EndSpan();
}

const TRowRegistration kList({ "list", TStartWith::swFolder, ListRow,
                               "pyrax FOLDER: from the process start until every file is listed" });
const TRowRegistration kSort({ "sort", TStartWith::swFolder, SortRow,
                               "header clicks (name, size; up and down) until the new order is shown" });
const TRowRegistration kFilter({ "filter", TStartWith::swFolder, FilterRow,
                                 "a file name typed letter by letter into the file filter" });
const TRowRegistration kFullPreview({ "fullpreview", TStartWith::swProfile, FullPreviewRow,
                                      "the full preview switched on until \"Geändert\" is counted" });

} // namespace
} // namespace pyrax::windowbench
