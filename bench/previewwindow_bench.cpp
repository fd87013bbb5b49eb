// The preview window on large files: the time from a finished preview
// computation (the displayed file's unedited and edited texts, cut to the
// preview's 100,000 lines, and their preparation for the window: UTF-8
// bytes, comparison, marker lines, all made on the preview thread as a run
// makes them) to both editors shown with their markers and painted, on the
// offscreen platform (or the one QT_QPA_PLATFORM names: under Xvfb with the
// accessibility bridge, bench/a11ybus.sh, it shows what the bridge costs):
// - a 40 MB file of 100,000 long lines (about 400 characters), every 100th
//   line changed: both editors hold the whole 40 MB;
// - a 40 MB file of short lines (about 70 characters), every 100th line
//   changed: the preview shows its first 100,000 lines;
// - a 1 MB file of short lines, every 100th line changed;
// - a shown 40 MB long-line preview replaced by that of another such file.
// Beside the whole: the same without a preparation (the window compares on
// the main thread, as for texts that did not come from a run); the
// preparation on the preview thread; and the parts: the diff state alone,
// putting a text into a QScintilla editor (QScintilla's own setText against
// the window's way), and placing the markers.
#include "engine/processing/diffmanager.h"
#include "engine/processing/preview.h"
#include "engine/processing/previewdisplay.h"
#include "engine/processing/processingmanager.h"
#include "engine/sources/fileinfo.h"
#include "engine/sources/sources.h"
#include "kit/edits/memo.h"
#include "runtime/text/lines.h"
#include "ui/preview/preview.h"
#include "ui/shell/engineinstances.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <memory>
#include <random>

namespace pyrax {
namespace {

struct TPair {
    QString Original;
    QString Edited;
};

// About `size` characters of lines of `lineLength` characters on average,
// CR LF breaks; the edited copy has every 100th line changed. Both are cut
// to the preview's line limit.
TPair MakePair(qsizetype size, int lineLength, unsigned seed = 7)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(lineLength / 2, lineLength * 3 / 2);
    std::uniform_int_distribution<int> letter(0, 25);
    TPair pair;
    pair.Original.reserve(size + lineLength * 2);
    pair.Edited.reserve(size + lineLength * 2);
    int line = 0;
    while (pair.Original.size() < size) {
        QString text;
        const int n = length(rng);
        for (int i = 0; i < n; ++i)
            text += (i % 8 == 7) ? QChar(u' ') : QChar(u'a' + letter(rng));
        text += QStringLiteral("\r\n");
        pair.Original += text;
        pair.Edited += (line % 100 == 50) ? QStringLiteral("changed line %1\r\n").arg(line) : text;
        ++line;
    }
    pair.Original = TLines::GetLimitedLineRange(pair.Original, kPreviewMaxLines);
    pair.Edited = TLines::GetLimitedLineRange(pair.Edited, kPreviewMaxLines);
    return pair;
}

const TPair& LongLines40MB()
{
    static const TPair pair = MakePair(40 * 1024 * 1024, 420);
    return pair;
}
const TPair& OtherLongLines40MB()
{
    static const TPair pair = MakePair(40 * 1024 * 1024, 420, 8);
    return pair;
}
const TPair& ShortLines40MB()
{
    static const TPair pair = MakePair(40 * 1024 * 1024, 70);
    return pair;
}
const TPair& ShortLines1MB()
{
    static const TPair pair = MakePair(1024 * 1024, 70);
    return pair;
}

// The program's engine with one file in the list, selected, and a preview
// window of its own, shown on the offscreen platform.
class TPreviewBench {
public:
    static TPreviewBench& Get()
    {
        static TPreviewBench bench;
        return bench;
    }

    // The displayed file's processing result becomes `pair`; with `prepare`
    // the window gets it prepared as a preview run hands it over.
    void SetResult(const TPair& pair, bool prepare = false)
    {
        std::shared_ptr<const TPreparedDisplay> prepared;
        if (prepare)
            prepared = PrepareDisplay(FItem, pair.Original, pair.Edited, true);
        TDiffInfo counts;
        counts.SetOriginalLinesCount(static_cast<int>(TLines::CountLines(pair.Original)));
        counts.SetNewLinesCount(static_cast<int>(TLines::CountLines(pair.Edited)));
        counts.SetDisplayedOriginalLinesCount(counts.OriginalLinesCount());
        counts.SetDisplayedNewLinesCount(counts.NewLinesCount());
        FItem->SetProcessingResult(pair.Original, pair.Edited, true, counts);
        TPreview::Instance()->SetPreparedDisplay(std::move(prepared));
    }
    // Shows the result and paints both editors.
    void Show()
    {
        FWindow->ShowTexts();
        FWindow->OriginalEditor()->viewport()->repaint();
        FWindow->PreviewEditor()->viewport()->repaint();
    }
    // Shows two empty texts (so that the next Show puts its texts in anew).
    void Clear()
    {
        SetResult(TPair{});
        Show();
    }

private:
    TPreviewBench()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", FHome.path().toUtf8());
        static int argc = 1;
        static char name[] = "previewwindow_bench";
        static char* argv[] = { name, nullptr };
        FApp = std::make_unique<QApplication>(argc, argv);
        FEngine = std::make_unique<TEngineInstances>(10);
        const QString path = FHome.path() + QStringLiteral("/file.txt");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("x\r\n");
        file.close();
        TFileInfoReader reader;
        TSourceInfoRoot::Instance()->AddFile(path, TAddSettings(), reader);
        TSources::Instance()->RebuildLists();
        TSources::Instance()->SetSelPath(path);
        TSources::Instance()->GetSelectedItemInfo(FItem);
        FWindow = std::make_unique<TFormPreview>();
        FWindow->resize(1600, 600);
        FWindow->show();
        QApplication::processEvents();
    }

    QTemporaryDir FHome;
    std::unique_ptr<QApplication> FApp;
    std::unique_ptr<TEngineInstances> FEngine;
    std::unique_ptr<TFormPreview> FWindow;
    TSourceInfo* FItem = nullptr;
};

void ShowPreview(benchmark::State& state, const TPair& pair, bool prepared = true)
{
    TPreviewBench& bench = TPreviewBench::Get();
    for (auto _ : state) {
        state.PauseTiming();
        bench.Clear();
        bench.SetResult(pair, prepared);
        state.ResumeTiming();
        bench.Show();
    }
}

void BM_ShowPreview40MBLongLines(benchmark::State& state)
{
    ShowPreview(state, LongLines40MB());
}
BENCHMARK(BM_ShowPreview40MBLongLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// A shown 40 MB preview replaced by the preview of another 40 MB file: the
// editors drop the old texts too.
void BM_ReplacePreview40MBLongLines(benchmark::State& state)
{
    TPreviewBench& bench = TPreviewBench::Get();
    bool other = false;
    for (auto _ : state) {
        state.PauseTiming();
        other = !other;
        bench.SetResult(other ? OtherLongLines40MB() : LongLines40MB(), true);
        state.ResumeTiming();
        bench.Show();
    }
}
BENCHMARK(BM_ReplacePreview40MBLongLines)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ShowPreview40MBShortLines(benchmark::State& state)
{
    ShowPreview(state, ShortLines40MB());
}
BENCHMARK(BM_ShowPreview40MBShortLines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShowPreview1MB(benchmark::State& state)
{
    ShowPreview(state, ShortLines1MB());
}
BENCHMARK(BM_ShowPreview1MB)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShowPreview40MBLongLinesUnprepared(benchmark::State& state)
{
    ShowPreview(state, LongLines40MB(), false);
}
BENCHMARK(BM_ShowPreview40MBLongLinesUnprepared)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShowPreview1MBUnprepared(benchmark::State& state)
{
    ShowPreview(state, ShortLines1MB(), false);
}
BENCHMARK(BM_ShowPreview1MBUnprepared)->Unit(benchmark::kMillisecond)->Iterations(20);

// The preview thread's share: UTF-8 bytes, comparison and marker lines.
void BM_PrepareDisplay40MBLongLines(benchmark::State& state)
{
    const TPair& pair = LongLines40MB();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareDisplay(nullptr, pair.Original, pair.Edited, true));
}
BENCHMARK(BM_PrepareDisplay40MBLongLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- The parts ---------------------------------------------------------------------

void BM_DiffState40MB(benchmark::State& state)
{
    const TPair& pair = LongLines40MB();
    TDiffManager diff;
    for (auto _ : state)
        diff.AssignTexts(pair.Original, pair.Edited);
}
BENCHMARK(BM_DiffState40MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// QScintilla's setText: the text goes into the undo history, the old one too.
void BM_QsciSetText40MB(benchmark::State& state)
{
    TPreviewBench::Get();
    const TPair& pair = LongLines40MB();
    TScintillaEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.setText(QString());
        state.ResumeTiming();
        editor.setText(pair.Original);
    }
}
BENCHMARK(BM_QsciSetText40MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window's way: no undo history, no modification notice, room made
// first, the length given (NUL characters stay).
void BM_ReplaceTarget40MB(benchmark::State& state)
{
    TPreviewBench::Get();
    const TPair& pair = LongLines40MB();
    TScintillaEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.setText(QString());
        state.ResumeTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
        const QByteArray bytes = pair.Original.toUtf8();
        editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
        editor.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + 1));
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 0UL,
                             editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                             bytes.constData());
        editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    }
}
BENCHMARK(BM_ReplaceTarget40MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Markers on every 100th line and its neighbours of 100,000 lines.
void BM_PlaceMarkers100kLines(benchmark::State& state)
{
    TPreviewBench::Get();
    const TPair& pair = ShortLines40MB();
    TScintillaEditor editor;
    editor.markerDefine(QsciScintilla::Background, 0);
    editor.markerDefine(QsciScintilla::Background, 1);
    editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                         QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT);
    editor.setText(pair.Original);
    TDiffManager diff;
    diff.AssignTexts(pair.Original, pair.Edited);
    for (auto _ : state) {
        editor.SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, -1);
        const TMarkerLines lines = MarkerLinesOf(diff.Original(), editor.lines());
        for (const int line : lines.Changed)
            editor.SendScintilla(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(line), 0L);
        for (const int line : lines.Bordering)
            editor.SendScintilla(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(line), 1L);
    }
}
BENCHMARK(BM_PlaceMarkers100kLines)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace pyrax
