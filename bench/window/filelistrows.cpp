// The rows of the file list: starting with a folder until every row is
// listed, sorting by a header click, a file filter typed letter by letter,
// and the full preview that counts the changed files.

#include "bench/window/steps.h"
#include "bench/window/user.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <iterator>
#include <vector>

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
    const int rows = run.Args().Files;
    for (int i = 0; i < steps; ++i) {
        const int column = columns[i % std::size(columns)];
        const TActed click = co_await Act([view, column] { ClickHeader(view, column); });
        // The rows came anew in their new order (a list emptied on the way
        // does not count) and were painted so.
        co_await WaitUntil(
            [&] {
                return ListWorkIdle() && RowCount(view) == rows && model.LastChange() > click.At
                       && model.ShownSince(paint, click.At);
            },
            run.Args().Limit, QStringLiteral("the new order shown"));
        run.AddStep(MsSince(click.At));
        co_await AwaitSettled(run);
    }
    run.EndSpan();
}

// The file names (without their extensions) of the fixture folder, for the
// counts a file filter on the name leaves.
QStringList FixtureNames(const QString& folder)
{
    QStringList names;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        names << files.nextFileInfo().completeBaseName();
    return names;
}

// The file filter window opened from the list; a name typed letter by
// letter into the first criterion ("Dateiname" "enthält"); each letter until
// both the file list and the list of filtered-out files show the files the
// beginning of the name keeps and leaves out (a letter that changes neither
// is done once the program has taken it).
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

    // The files each beginning of the name keeps, counted before the span.
    const QString name = run.Args().Term;
    const QStringList names = FixtureNames(run.Args().Folder);
    std::vector<int> keeps;
    for (qsizetype length = 1; length <= name.size(); ++length) {
        const QString typed = name.left(length);
        keeps.push_back(static_cast<int>(std::count_if(
            names.cbegin(), names.cend(), [&typed](const QString& file) { return file.contains(typed); })));
    }
    run.BeginSpan();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const int kept = keeps[static_cast<std::size_t>(i)];
        const int left = static_cast<int>(names.size()) - kept;
        const QChar letter = name.at(i);
        const TActed key = co_await Act([edit, letter] { TypeCharacter(edit, letter); });
        co_await WaitUntil(
            [&] {
                return ListWorkIdle() && RowCount(shown) == kept && RowCount(filtered) == left
                       && shownModel.ShownSince(shownPaint, key.At) && filteredModel.ShownSince(filteredPaint, key.At);
            },
            run.Args().Limit, QStringLiteral("%1 files kept, %2 filtered out").arg(kept).arg(left));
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
