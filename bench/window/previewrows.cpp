// The rows of the preview on a large file ("b-gross.txt" beside the small
// "a-klein.txt" in the fixture folder): the find bar with a word typed letter
// by letter, the click on the large file's row until both editors show it,
// and a key typed into the replacement until the right editor shows the new
// text.

#include "bench/window/steps.h"
#include "bench/window/user.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QAccessible>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTabWidget>

#include <Qsci/qsciscintilla.h>

#include <vector>

namespace pyrax::windowbench {
namespace {

using Sci = QsciScintillaBase;

const QString kLargeName = QStringLiteral("b-gross.txt");
const QString kSmallName = QStringLiteral("a-klein.txt");

// A fixture file as the editors show it (the whole file: it stays within the
// preview's line limit).
struct TShownFile {
    QString Name;
    QByteArray Bytes;
    // Where the replace's search term stands: how often, and its first line.
    qsizetype Hits = 0;
    long FirstHitLine = -1;
};

TShownFile ReadShownFile(const TRowRun& run, const QString& name)
{
    TShownFile file;
    file.Name = name;
    QFile in(QDir(run.Args().Folder).filePath(name));
    if (!in.open(QIODevice::ReadOnly))
        throw TMissingControl("the fixture has no " + name.toStdString());
    file.Bytes = in.readAll();
    const QByteArray term = run.Args().Term.toUtf8();
    for (qsizetype at = file.Bytes.indexOf(term); !term.isEmpty() && at >= 0;
         at = file.Bytes.indexOf(term, at + term.size())) {
        if (file.Hits++ == 0)
            file.FirstHitLine = static_cast<long>(file.Bytes.left(at).count('\n'));
    }
    return file;
}

QsciScintillaBase* Editor(const QString& name)
{
    return Control<QsciScintillaBase>(FormWindow(TFormId::fiPreview), name);
}

long Length(QsciScintillaBase* editor)
{
    return editor->SendScintilla(Sci::SCI_GETLENGTH);
}

// The row of the file list that shows `name`.
int RowOf(QAbstractItemView* view, const QString& name)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->index(row, column).data().toString() == name)
                return row;
        }
    }
    throw TMissingControl("the file list shows no " + name.toStdString());
}

// Both editors and what they showed at their last paint.
struct TEditors {
    TEditors()
        : Original(Editor(QStringLiteral("editOriginal")))
        , Edited(Editor(QStringLiteral("editPreview")))
        , OriginalPaint(Original->viewport(), [this] { return QString::number(Length(Original)); })
        , EditedPaint(Edited->viewport(), [this] { return QString::number(Length(Edited)); })
    {
    }
    TEditors(const TEditors&) = delete;
    TEditors& operator=(const TEditors&) = delete;
    // Both show `file`, the right one with `editedBytes` bytes and, when the
    // file changes, the change marked on both sides, and have painted so
    // (after the text came: the file before had other lengths).
    bool Show(const TShownFile& file, qsizetype editedBytes) const
    {
        const QString original = QString::number(file.Bytes.size());
        const QString edited = QString::number(editedBytes);
        const auto marked = [&file, editedBytes](QsciScintillaBase* editor) {
            return file.FirstHitLine < 0 || editedBytes == file.Bytes.size()
                   || editor->SendScintilla(Sci::SCI_MARKERGET, file.FirstHitLine) != 0;
        };
        return OriginalPaint.LastShown() == original && EditedPaint.LastShown() == edited
               && Length(Original) == file.Bytes.size() && Length(Edited) == editedBytes && marked(Original)
               && marked(Edited);
    }

    QsciScintillaBase* Original;
    QsciScintillaBase* Edited;
    TPaintWatch OriginalPaint;
    TPaintWatch EditedPaint;
};

// The edited file's length with every hit of the search term replaced by
// `replacement`.
qsizetype EditedBytes(const TRowRun& run, const TShownFile& file, const QString& replacement)
{
    return file.Bytes.size() + file.Hits * (replacement.toUtf8().size() - run.Args().Term.toUtf8().size());
}

// The replacement the action settings show: the memo of the replace frames
// that does not hold the search term.
QsciScintilla* ReplacementMemo(const TRowRun& run)
{
    for (QsciScintilla* memo : FormWindow(TFormId::fiActionSettings)->findChildren<QsciScintilla*>()) {
        if (memo->objectName() == u"edtSearchPhrase" && memo->text() != run.Args().Term)
            return memo;
    }
    throw TMissingControl("the action settings show no replacement");
}

// The click on a file's row until both editors show it (from the row of the
// other file, untimed).
TTask ShowByClick(TRowRun& run, const TEditors& editors, const TShownFile& file, qsizetype editedBytes,
                  double* ms = nullptr)
{
    QAbstractItemView* view = FileListView();
    const int row = RowOf(view, file.Name);
    const TActed click = co_await Act([view, row] { ClickRow(view, row); });
    co_await WaitUntil([&] { return editors.Show(file, editedBytes); }, ms ? run.Args().Limit : run.Args().SetupLimit,
                       QStringLiteral("%1 shown").arg(file.Name));
    if (ms)
        *ms = MsSince(click.At);
    co_await AwaitSettled(run);
}

// The hits of each beginning of `word` in `file`, as the find bar counts
// them: letter case ignored (the file is lower-case), each after the end of
// the last.
std::vector<qint64> PrefixHits(const TShownFile& file, const QString& word)
{
    const QByteArray text = file.Bytes.toLower();
    std::vector<qint64> hits;
    for (qsizetype length = 1; length <= word.size(); ++length) {
        const QByteArray part = word.left(length).toLower().toUtf8();
        qint64 n = 0;
        for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.size()))
            ++n;
        hits.push_back(n);
    }
    return hits;
}

// The word of the fixture typed letter by letter into the left find bar;
// each letter until the count of its hits is painted.
TTask FindBarRow(TRowRun& run)
{
    co_await ShowFilesPage(run);
    co_await AwaitListed(run, 2);
    const TShownFile large = ReadShownFile(run, kLargeName);
    // Counted before the bar opens: a stretch of the row's own work.
    const QString word = run.Args().Term;
    const std::vector<qint64> hits = PrefixHits(large, word);
    const TEditors editors;
    co_await ShowByClick(run, editors, large, large.Bytes.size());
    QWidget* preview = FormWindow(TFormId::fiPreview);
    QWidget* toggle = Control(preview, QStringLiteral("chkShowSearchOriginal"));
    QWidget* bar = Control(preview, QStringLiteral("FrameFindTextOriginal"));
    QWidget* edit = Control(bar, QStringLiteral("edtFindTerm"));
    QWidget* count = Control(bar, QStringLiteral("lblOccurences"));
    co_await Act([toggle] { Click(toggle); });
    co_await WaitUntil([edit] { return edit->isVisible() && SchedulerSettled(); }, run.Args().SetupLimit,
                       QStringLiteral("the find bar"));
    co_await Act([edit] { Click(edit); });

    const TPaintWatch painted(count, [count] { return ShownText(count); });
    run.Note(QStringLiteral("rss_before_mib"), QString::number(ResidentMiB(), 'f', 0));
    run.BeginSpan();
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar letter = word.at(i);
        run.Mark(QStringLiteral("letter-%1").arg(i + 1));
        const TActed key = co_await Act([edit, letter] { TypeCharacter(edit, letter); });
        const qint64 expected = hits[static_cast<std::size_t>(i)];
        co_await WaitUntil(
            [&] { return painted.PaintedAfter(key.At) && TrailingNumber(painted.LastShown()) == expected; },
            run.Args().Limit, QStringLiteral("%1 hits counted").arg(expected));
        run.AddStep(MsSince(key.At));
        run.Mark(QStringLiteral("counted-%1").arg(i + 1));
        co_await AwaitSettled(run);
    }
    run.EndSpan();
    run.Note(QStringLiteral("hits"), QString::number(hits.back()));
}

// The profile's replace over both files; the click on the large file's row
// until both editors show it with its changes marked.
TTask PreviewClickRow(TRowRun& run)
{
    co_await PrepareFolder(run, 2);
    const TShownFile large = ReadShownFile(run, kLargeName);
    const TShownFile small = ReadShownFile(run, kSmallName);
    const QString replacement = ReplacementMemo(run)->text();
    const TEditors editors;
    co_await ShowByClick(run, editors, small, EditedBytes(run, small, replacement));
    const int steps = run.Args().Steps > 0 ? run.Args().Steps : 3;
    run.BeginSpan();
    for (int i = 0; i < steps; ++i) {
        double ms = 0;
        run.Mark(QStringLiteral("large-%1").arg(i + 1));
        co_await ShowByClick(run, editors, large, EditedBytes(run, large, replacement), &ms);
        run.AddStep(ms);
        run.Mark(QStringLiteral("small-%1").arg(i + 1));
        co_await ShowByClick(run, editors, small, EditedBytes(run, small, replacement));
    }
    run.EndSpan();
    run.Note(QStringLiteral("bridge"), QAccessible::isActive() ? QStringLiteral("on") : QStringLiteral("off"));
}

// The large file shown, the action's page in front; a key typed at the end
// of the replacement (and taken back on every second turn) until the right
// editor shows the new text.
TTask PreviewKeyRow(TRowRun& run)
{
    co_await PrepareFolder(run, 2);
    const TShownFile large = ReadShownFile(run, kLargeName);
    QsciScintilla* memo = ReplacementMemo(run);
    const TEditors editors;
    co_await ShowByClick(run, editors, large, EditedBytes(run, large, memo->text()));
    auto* pages = Control<QTabWidget>(run.MainWindow(), QStringLiteral("pcBottomArea"));
    QWidget* actions = Control(run.MainWindow(), QStringLiteral("tbsActions"));
    co_await Act([=] { ClickTab(pages, actions); });
    co_await AwaitSettled(run);
    co_await Act([memo] {
        Click(memo);
        PressKey(memo, Qt::Key_End, Qt::ControlModifier);
    });

    const int steps = run.Args().Steps > 0 ? run.Args().Steps : 4;
    run.BeginSpan();
    for (int i = 0; i < steps; ++i) {
        const bool typed = i % 2 == 0;
        run.Mark(QStringLiteral("key-%1").arg(i + 1));
        const TActed key = co_await Act([memo, typed] {
            if (typed)
                TypeCharacter(memo, u'x');
            else
                PressKey(memo, Qt::Key_Backspace);
        });
        co_await WaitUntil([&] { return editors.Show(large, EditedBytes(run, large, memo->text())); }, run.Args().Limit,
                           QStringLiteral("the new replacement shown"));
        run.AddStep(MsSince(key.At));
        run.Mark(QStringLiteral("shown-%1").arg(i + 1));
        co_await AwaitSettled(run);
    }
    run.EndSpan();
    run.Note(QStringLiteral("bridge"), QAccessible::isActive() ? QStringLiteral("on") : QStringLiteral("off"));
}

const TRowRegistration kFindBar({ "findbar", TStartWith::swFolder, FindBarRow,
                                  "a word typed letter by letter into the find bar over the large file" });
const TRowRegistration kPreviewClick({ "previewclick", TStartWith::swProfile, PreviewClickRow,
                                       "the click on the large file until both editors show it" });
const TRowRegistration kPreviewKey({ "previewkey", TStartWith::swProfile, PreviewKeyRow,
                                     "a key typed into the replacement until the new text is shown" });

} // namespace
} // namespace pyrax::windowbench
