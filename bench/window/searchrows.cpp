// The row of the search in files: a folder with its sub-folders, the filter
// "*.*", a term; from the click on "Weiter" that starts the search until the
// result page shows the found files.

#include "bench/window/steps.h"
#include "bench/window/user.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTabWidget>

namespace pyrax::windowbench {
namespace {

TTask SearchRow(TRowRun& run)
{
    // The page is brought to the front and the program left to calm before any control is looked
    // up.
    co_await ShowFilesPage(run);
    co_await AwaitSettled(run);
    // Every lookup throws TMissingControl when the name is absent, which ends the row before any
    // timing starts.
    QWidget* open = Control(FormWindow(TFormId::fiFiles), QStringLiteral("btnSearch"));
    QWidget* search = FormWindow(TFormId::fiFileSearch);
    QWidget* progress = FormWindow(TFormId::fiSearchProgress);
    co_await Act([open] { Click(open); });
    // The wait uses the setup limit, not the measured limit.
    co_await WaitUntil([search] { return search->isVisible(); }, run.Args().SetupLimit,
                       QStringLiteral("the search window"));

    // Where: the folder typed in, every file, the sub-folders too.
    auto* folder = Control<QAbstractButton>(search, QStringLiteral("rbtnFolder"));
    QWidget* paths = Control(search, QStringLiteral("cbPaths"));
    QWidget* filters = Control(search, QStringLiteral("cbFilters"));
    auto* subFolders = Control<QAbstractButton>(search, QStringLiteral("chkSubFolders"));
    auto* pages = Control<QTabWidget>(search, QStringLiteral("pcMain"));
    QWidget* next = Control(search, QStringLiteral("btnNext"));
    // The button is clicked only when it is not already chosen, so the row works from either
    // starting state.
    if (!folder->isChecked()) {
        co_await Act([folder] { ClickBox(folder); });
        // Confirms the choice took effect before the next input is sent.
        co_await WaitUntil([folder] { return folder->isChecked(); }, 10, QStringLiteral("\"Ordner\" chosen"));
    }
    const QString path = run.Args().Folder;
    // `[=]` copies the widget pointers and the path into the posted action. Both fields are filled
    // in one action.
    co_await Act([=] {
        ReplaceText(paths, path);
        ReplaceText(filters, QStringLiteral("*.*"));
    });
    // A second click on a checked box would clear it, hence the check first.
    if (!subFolders->isChecked()) {
        co_await Act([subFolders] { ClickBox(subFolders); });
        co_await WaitUntil([subFolders] { return subFolders->isChecked(); }, 10,
                           QStringLiteral("\"Unterordner\" checked"));
    }
    co_await WaitUntil([next] { return next->isEnabled(); }, 10, QStringLiteral("\"Weiter\" enabled"));
    co_await Act([next] { Click(next); });
    // What: the term.
    co_await WaitUntil([pages] { return pages->currentWidget()->objectName() == u"tbsSearchParams"; }, 10,
                       QStringLiteral("the page of the term"));
    QWidget* term = Control(search, QStringLiteral("edtSearchTerm"));
    const QString text = run.Args().Term;
    co_await Act([term, text] { ReplaceText(term, text); });
    co_await WaitUntil([next] { return next->isEnabled(); }, 10, QStringLiteral("\"Weiter\" enabled"));

    auto* matched = Control<QAbstractItemView>(search, QStringLiteral("tvMatchedFiles"));
    auto* unmatched = Control<QAbstractItemView>(search, QStringLiteral("tvUnmatchedFiles"));
    // The watches are made before the timed click, so every paint and model change from the click
    // onwards is seen.
    const TPaintWatch paint(matched->viewport());
    const TModelWatch model(matched->model());
    // A default time point marks the first showing as not yet seen.
    TClock::time_point firstShown;
    // The span opens before the click and closes only after the result is shown.
    run.BeginSpan();
    const TActed click = co_await Act([next] { Click(next); });
    co_await WaitUntil(
        [&] {
            const bool result = pages->currentWidget()->objectName() == u"tbsSearchResult";
            // Records the first paint that came after the model's last change, while the result
            // page shows rows. It is written once and never overwritten.
            if (firstShown == TClock::time_point() && result && matched->isVisible() && RowCount(matched) > 0
                && paint.LastPaint() > model.LastChange())
                firstShown = paint.LastPaint();
            // Ends the wait only when the progress window has closed, rows are present, and the
            // model reports its contents shown since the click began.
            return result && !progress->isVisible() && RowCount(matched) > 0 && model.ShownSince(paint, click.At);
        },
        run.Args().Limit, QStringLiteral("the found files shown"));
    // Measured from when the posted click began to the tick where the condition held.
    run.AddStep(MsSince(click.At));
    run.EndSpan();
    // One decimal, in milliseconds from the click.
    run.Note(QStringLiteral("first_ms"), QString::number(MsBetween(click.At, firstShown), 'f', 1));
    run.Note(QStringLiteral("matched"), QString::number(RowCount(matched)));
    run.Note(QStringLiteral("unmatched"), QString::number(RowCount(unmatched)));
}

// Registers the row under the name "search".
const TRowRegistration kSearch({ "search", TStartWith::swNothing, SearchRow,
                                 "the search in files over a folder and its sub-folders until the result page" });

} // namespace
} // namespace pyrax::windowbench
