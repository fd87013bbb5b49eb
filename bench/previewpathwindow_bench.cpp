// The preview as the user sees it, on the whole program (every window, the
// scheduler's timer, the preview thread, the preview window's QScintilla
// editors) on the offscreen platform: from the click on a file, or from a
// key typed into the replacement of the replace action, until both editors
// hold the new texts with their change markers and have painted them.
//
// Files (a replace action changes one line in a thousand):
// - 41,000,000 bytes in 100,000 lines of 410 bytes;
// - 41,000,000 bytes in short lines (about 70 bytes; the preview shows the
//   first 100,000);
// - 1,000,000 bytes in short lines.
//
// Each case reports the time to the painted markers (manual time) and, as
// counters, the longest gap between two turns of the main thread's event
// loop meanwhile (`gap_ms`, the window's answer time) and the steps of the
// preview thread as the last run took them (milliseconds from the click:
// `started`, `read`, `processed`, `original`, `edited`, `compared`, and
// `shown` when the window had shown them; medians). The parts alone follow:
// reading, processing, cutting and counting, comparing, preparing one text
// with its editor document, and all the preparation of the display (showing
// a prepared display alone: previewwindow_bench). Last, the find bar over the
// 41 MB file: a word typed letter by letter.
//
// The platform is offscreen unless QT_QPA_PLATFORM says otherwise: under
// Xvfb with an accessibility bus the same cases show what the accessibility
// bridge costs (bench/a11ybus.sh starts one; with A11Y_LISTENER=1 a stand-in
// for a screen reader listens and asks, bench/a11ylistener.py):
//   xvfb-run -a bench/a11ybus.sh build/bench/previewpathwindow_bench
//     --benchmark_filter=Select40MBLong (one line)
#include "engine/actions/actionlist.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/operations/sertypes.h"
#include "engine/processing/diffmanager.h"
#include "engine/processing/preview.h"
#include "engine/processing/previewdisplay.h"
#include "engine/processing/processor.h"
#include "engine/sources/sources.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "runtime/encodings/encodings.h"
#include "runtime/text/lines.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/preview/findbar.h"
#include "ui/preview/preview.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace pyrax {
namespace {

using Sci = QsciScintillaBase;
using TClock = std::chrono::steady_clock;

const QString kTarget = QStringLiteral("Zielwort");
const QString kReplacement = QStringLiteral("Ersatzwort");
constexpr qsizetype kFileBytes = 41'000'000;
// The changed lines are 500, 1500, ...: line 500 carries markers on both sides.
constexpr int kFirstChangedLine = 500;

double MsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// `bytes` bytes of lines of about `lineBytes` bytes (CR LF included; exactly
// that many with `exact`), lowercase words; every thousandth line, from line
// 500 on, holds the target word.
QByteArray MakeFileBytes(qsizetype bytes, int lineBytes, bool exact)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(lineBytes / 2, lineBytes * 3 / 2);
    QByteArray data;
    data.reserve(bytes + 2 * lineBytes);
    for (int line = 0; data.size() < bytes; ++line) {
        const qsizetype room = bytes - data.size();
        qsizetype n = std::min<qsizetype>(exact ? lineBytes : length(rng), room);
        if (room - n < 16)
            n = room; // no stub of a line at the end
        QByteArray text;
        text.reserve(n);
        if (line % 1000 == kFirstChangedLine)
            text += kTarget.toLatin1() + ' ';
        while (text.size() < n - 2)
            text += (text.size() % 8 == 7) ? ' ' : char('a' + letter(rng));
        text.truncate(std::max<qsizetype>(n - 2, 0));
        text += "\r\n";
        data += text;
    }
    return data;
}

// A file of the benchmark and the texts the preview shows for it.
struct TBenchFile {
    QString Path;
    QString Original; // as the editor shows it (cut to the preview's lines)
    qsizetype OriginalBytes = 0;
    qsizetype Hits = 0; // of the target word
};

// The whole program with a replace action and the files in its list.
class TProgramBench {
public:
    static TProgramBench& Get()
    {
        static TProgramBench bench;
        return bench;
    }

    TBenchFile LongLines, ShortLines, Small, Rest;

    TFormPreview* Window() const { return FWindow; }

    // When the window last ended showing texts (MSG_PREVIEW_TEXTS_SHOWN).
    TClock::time_point ShownAt() const { return FShownSpy.At; }

    // Selects `file` as a click in the file list does and runs the event loop
    // until both editors show it with its markers; answers the milliseconds
    // and the longest gap of the main thread (`gap`).
    double Select(const TBenchFile& file, double& gap)
    {
        const qsizetype editedBytes = EditedBytes(file);
        const TClock::time_point start = TClock::now();
        TSources::Instance()->SetSelPath(file.Path);
        TMessenger::Instance().InformReceivers(MSG_SELECTED_FILE_CHANGED);
        return WaitUntilShown(file, editedBytes, start, gap);
    }

    // Types `key` at the end of the replacement, or deletes its last
    // character when `key` is empty, as the user does in the replace frame;
    // runs the event loop until the right editor shows the new text of
    // `file` with its markers.
    double TypeIntoReplacement(const TBenchFile& file, const QString& key, double& gap)
    {
        FReplacement = key.isEmpty() ? FReplacement.chopped(1) : FReplacement + key;
        const qsizetype editedBytes = EditedBytes(file);
        const TClock::time_point start = TClock::now();
        FMemo->SendScintilla(Sci::SCI_DOCUMENTEND);
        if (key.isEmpty())
            FMemo->SendScintilla(Sci::SCI_DELETEBACK);
        else
            FMemo->SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(key.toUtf8().size()),
                                 key.toUtf8().constData());
        return WaitUntilShown(file, editedBytes, start, gap);
    }

    // Runs the event loop until no scheduler state runs or is due.
    void Settle()
    {
        TActionStates& states = TActionStates::Instance();
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 300) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            if (states.IsAnyRunning() || !states.ActionToExecute().isEmpty())
                quiet.restart();
        }
    }

    // The edited text of `file` as the preview shows it now.
    QString Edited(const TBenchFile& file) const
    {
        QString edited = file.Original;
        edited.replace(kTarget, FReplacement);
        return edited;
    }
    // Its length in UTF-8: the original's, and the difference of the terms for each hit.
    qsizetype EditedBytes(const TBenchFile& file) const
    {
        return file.OriginalBytes + file.Hits * (FReplacement.toUtf8().size() - kTarget.toUtf8().size());
    }

private:
    TProgramBench()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
            qputenv(name, FHome.path().toUtf8());
        static int argc = 1;
        static char name[] = "previewpathwindow_bench";
        static char* argv[] = { name, nullptr };
        FApp = std::make_unique<QApplication>(argc, argv);

        LongLines = WriteFile(QStringLiteral("lang.txt"), MakeFileBytes(kFileBytes, 410, true));
        ShortLines = WriteFile(QStringLiteral("kurz.txt"), MakeFileBytes(kFileBytes, 70, false));
        Small = WriteFile(QStringLiteral("klein.txt"), MakeFileBytes(1'000'000, 70, false));
        Rest = WriteFile(QStringLiteral("rest.txt"), MakeFileBytes(2000, 70, false));

        FProgram = std::make_unique<TProgram>(QStringList());
        FProgram->Start();
        TFormMain* main = FProgram->MainWindow();
        main->resize(1600, 1000);
        main->show();
        FWindow = FormAs<TFormPreview>(TFormId::fiPreview);
        TMessenger::Instance().AddReceiver(&FShownSpy);
        Settle();

        TSerInfo* action = TOpActionList::Instance()->InsertNewAction(TOperationType::otTextReplace);
        auto* left = dynamic_cast<TTextOcsData*>(action->FrameLeft());
        auto* right = dynamic_cast<TTextOcsData*>(action->FrameRight());
        left->FText = kTarget;
        left->FIgnoreCase = false;
        left->FOcrType = TOccurrenceType::octAll;
        right->FText = kReplacement;
        FReplacement = kReplacement;
        TOpActionList* list = TOpActionList::Instance();
        list->OpFrameLeft()->Load(*left);
        list->OpFrameRight()->Load(*right);
        FMemo = dynamic_cast<QWidget*>(list->OpFrameRight())->findChild<TSynEditMemo*>();

        AddFilesAndFolders({ LongLines.Path, ShortLines.Path, Small.Path, Rest.Path });
        while (TSources::Instance()->List().size() < 4)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        Settle();
        double gap = 0;
        Select(Rest, gap);
        Settle();
    }

    TBenchFile WriteFile(const QString& name, const QByteArray& bytes)
    {
        TBenchFile file;
        file.Path = QDir(FHome.path()).filePath(name);
        QFile out(file.Path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        out.close();
        file.Original = TLines::GetLimitedLineRange(QString::fromUtf8(bytes), kPreviewMaxLines);
        file.OriginalBytes = file.Original.toUtf8().size();
        file.Hits = file.Original.count(kTarget);
        return file;
    }

    bool IsShown(const TBenchFile& file, qsizetype editedBytes) const
    {
        const TScintillaEditor* left = FWindow->OriginalEditor();
        const TScintillaEditor* right = FWindow->PreviewEditor();
        // A file without a changed line shows no markers.
        return left->SendScintilla(Sci::SCI_GETLENGTH) == file.OriginalBytes
               && right->SendScintilla(Sci::SCI_GETLENGTH) == editedBytes
               && (file.Hits == 0
                   || ((left->SendScintilla(Sci::SCI_MARKERGET, kFirstChangedLine) & 1) != 0
                       && (right->SendScintilla(Sci::SCI_MARKERGET, kFirstChangedLine) & 1) != 0));
    }

    double WaitUntilShown(const TBenchFile& file, qsizetype editedBytes, TClock::time_point start, double& gap)
    {
        QEventLoop loop;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        poll.setInterval(1);
        TClock::time_point last = TClock::now();
        gap = 0;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            const TClock::time_point now = TClock::now();
            gap = std::max(gap, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            if (IsShown(file, editedBytes))
                loop.quit();
        });
        poll.start();
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        FWindow->OriginalEditor()->viewport()->repaint();
        FWindow->PreviewEditor()->viewport()->repaint();
        const double ms = MsSince(start);
        gap = std::max(gap, std::chrono::duration<double, std::milli>(TClock::now() - last).count());
        if (!IsShown(file, editedBytes))
            return -1;
        return ms;
    }

    // Notes when the window has shown texts.
    struct TShownSpy : IReceiveMessages {
        void OnMessage(const TMsgInfo& msg) override
        {
            if (msg.Msg == MSG_PREVIEW_TEXTS_SHOWN)
                At = TClock::now();
        }
        TClock::time_point At;
    };

    QTemporaryDir FHome;
    std::unique_ptr<QApplication> FApp;
    TShownSpy FShownSpy;
    std::unique_ptr<TProgram> FProgram;
    TFormPreview* FWindow = nullptr;
    TSynEditMemo* FMemo = nullptr;
    QString FReplacement;
};

// --- The whole path -------------------------------------------------------------------

// The medians of the steps of every turn, in milliseconds from the click.
class TStepCounters {
public:
    // Notes the steps of the run that was just shown (`start`: the click).
    void Add(TClock::time_point start, TClock::time_point shown)
    {
        const TPreviewSteps steps = TPreview::Instance()->LastSteps();
        const auto at = [start](TClock::time_point t) {
            return t == TClock::time_point() ? -1.0 : std::chrono::duration<double, std::milli>(t - start).count();
        };
        const double values[] = { at(steps.Started),
                                  at(steps.Read),
                                  at(steps.Processed),
                                  at(steps.OriginalPrepared),
                                  at(steps.EditedPrepared),
                                  at(steps.Compared),
                                  at(shown) };
        for (std::size_t i = 0; i < std::size(values); ++i)
            FValues[i].push_back(values[i]);
    }

    void Report(benchmark::State& state)
    {
        static const char* const names[] = {
            "started", "read", "processed", "original", "edited", "compared", "shown"
        };
        for (std::size_t i = 0; i < std::size(names); ++i) {
            std::vector<double>& values = FValues[i];
            if (values.empty())
                continue;
            std::sort(values.begin(), values.end());
            state.counters[names[i]] = values[values.size() / 2];
        }
    }

private:
    std::vector<double> FValues[7];
};

void SelectFile(benchmark::State& state, TBenchFile TProgramBench::*member)
{
    TProgramBench& bench = TProgramBench::Get();
    const TBenchFile& file = bench.*member;
    double gaps = 0;
    TStepCounters steps;
    for (auto _ : state) {
        double gap = 0;
        bench.Select(bench.Rest, gap);
        bench.Settle();
        const TClock::time_point start = TClock::now();
        const double ms = bench.Select(file, gap);
        if (ms < 0) {
            state.SkipWithError("the texts were not shown");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        steps.Add(start, bench.ShownAt());
        gaps = std::max(gaps, gap);
        bench.Settle();
    }
    state.counters["gap_ms"] = gaps;
    steps.Report(state);
}

void BM_Select40MBLongLines(benchmark::State& state)
{
    SelectFile(state, &TProgramBench::LongLines);
}
BENCHMARK(BM_Select40MBLongLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Select40MBShortLines(benchmark::State& state)
{
    SelectFile(state, &TProgramBench::ShortLines);
}
BENCHMARK(BM_Select40MBShortLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Select1MB(benchmark::State& state)
{
    SelectFile(state, &TProgramBench::Small);
}
BENCHMARK(BM_Select1MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// The 40 MB file is shown; a key typed into the replacement (and deleted
// again on every second turn).
void BM_ReplacementChanged40MBLongLines(benchmark::State& state)
{
    TProgramBench& bench = TProgramBench::Get();
    double gap = 0, gaps = 0;
    bench.Select(bench.LongLines, gap);
    bench.Settle();
    bool typed = false;
    TStepCounters steps;
    for (auto _ : state) {
        typed = !typed;
        const TClock::time_point start = TClock::now();
        const double ms = bench.TypeIntoReplacement(bench.LongLines, typed ? QStringLiteral("x") : QString(), gap);
        if (ms < 0) {
            state.SkipWithError("the new text was not shown");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        steps.Add(start, bench.ShownAt());
        gaps = std::max(gaps, gap);
        bench.Settle();
    }
    if (typed)
        bench.TypeIntoReplacement(bench.LongLines, QString(), gap);
    bench.Settle();
    state.counters["gap_ms"] = gaps;
    steps.Report(state);
}
BENCHMARK(BM_ReplacementChanged40MBLongLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// The process's resident memory in megabytes.
double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The 40 MB file is shown and the left find bar open; the word "zielwort" is
// typed letter by letter (its first letter has about 1.5 million hits, the
// whole word 100). Per letter: the time on the window's thread until the
// edit's change returned (`letter_ms`, the longest), the longest gap of the
// event loop until the count is complete (`gap_ms`), and the time to the
// complete count (`counted_ms`, the longest); `rss_mb` is the growth of the
// resident memory over a turn.
void BM_FindBarTyping40MBLongLines(benchmark::State& state)
{
    TProgramBench& bench = TProgramBench::Get();
    double gap = 0;
    bench.Select(bench.LongLines, gap);
    bench.Settle();
    TFormPreview* window = bench.Window();
    auto* show = window->findChild<TjqCheckBox*>(QStringLiteral("chkShowSearchOriginal"));
    show->click();
    TFrameFindText* bar = window->OriginalFindBar();
    QLineEdit* edit = bar->FindTermEdit()->Edit();
    TTextFinder& finder = bar->TextFinder();
    const QString word = QStringLiteral("zielwort");
    double letterMax = 0, gapMax = 0, countedMax = 0, rssGrowth = 0;
    for (auto _ : state) {
        edit->clear();
        bench.Settle();
        const double rssBefore = ResidentMegabytes();
        const TClock::time_point turn = TClock::now();
        for (qsizetype n = 1; n <= word.size(); ++n) {
            const TClock::time_point start = TClock::now();
            edit->setText(word.left(n));
            letterMax = std::max(letterMax, MsSince(start));
            // The event loop runs until the count is complete.
            QEventLoop loop;
            QTimer poll;
            poll.setTimerType(Qt::PreciseTimer);
            poll.setInterval(1);
            TClock::time_point last = TClock::now();
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                const TClock::time_point now = TClock::now();
                gapMax = std::max(gapMax, std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
                if (!finder.IsCounting())
                    loop.quit();
            });
            poll.start();
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            loop.exec();
            countedMax = std::max(countedMax, MsSince(start));
        }
        state.SetIterationTime(MsSince(turn) / 1000.0);
        rssGrowth = std::max(rssGrowth, ResidentMegabytes() - rssBefore);
        if (finder.Count() != bench.LongLines.Hits) {
            state.SkipWithError("the count is wrong");
            break;
        }
    }
    state.counters["letter_ms"] = letterMax;
    state.counters["gap_ms"] = gapMax;
    state.counters["counted_ms"] = countedMax;
    state.counters["rss_mb"] = rssGrowth;
    edit->clear();
    show->click();
    bench.Settle();
}
BENCHMARK(BM_FindBarTyping40MBLongLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// --- The parts alone ------------------------------------------------------------------

void BM_PartRead40MB(benchmark::State& state)
{
    const TBenchFile& file = TProgramBench::Get().LongLines;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadTextFromFile(file.Path, 65001));
}
BENCHMARK(BM_PartRead40MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PartProcess40MB(benchmark::State& state)
{
    const TBenchFile& file = TProgramBench::Get().LongLines;
    const QString text = LoadTextFromFile(file.Path, 65001).ValueOr(QString());
    const std::unique_ptr<TProcessor> processor = TProcessor::CreateForCurrentList();
    TFileInfo info;
    info.SetFullPath(file.Path);
    info.SetCodePage(65001);
    for (auto _ : state)
        benchmark::DoNotOptimize(processor->ProcessLoadedText(info, text, {}));
}
BENCHMARK(BM_PartProcess40MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// The preview's cut to its line limit and the line counts of both texts.
void BM_PartCutAndCount40MB(benchmark::State& state)
{
    TProgramBench& bench = TProgramBench::Get();
    const QString original = LoadTextFromFile(bench.LongLines.Path, 65001).ValueOr(QString());
    const QString edited = bench.Edited(bench.LongLines);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TLines::CountLines(original) + TLines::CountLines(edited));
        const QString cutOriginal = TLines::GetLimitedLineRange(original, kPreviewMaxLines);
        const QString cutEdited = TLines::GetLimitedLineRange(edited, kPreviewMaxLines);
        benchmark::DoNotOptimize(TLines::CountLines(cutOriginal) + TLines::CountLines(cutEdited));
    }
}
BENCHMARK(BM_PartCutAndCount40MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PartCompare40MB(benchmark::State& state)
{
    TProgramBench& bench = TProgramBench::Get();
    const QString edited = bench.Edited(bench.LongLines);
    for (auto _ : state)
        benchmark::DoNotOptimize(TDiffManager::Compare(bench.LongLines.Original, edited));
}
BENCHMARK(BM_PartCompare40MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// One text in UTF-8 with its line facts and its editor document.
void BM_PartPrepareText40MB(benchmark::State& state)
{
    TProgramBench& bench = TProgramBench::Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareText(bench.LongLines.Original));
}
BENCHMARK(BM_PartPrepareText40MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Everything the preview thread prepares for the window, both texts and the comparison.
void BM_PartPrepareDisplay40MB(benchmark::State& state)
{
    TProgramBench& bench = TProgramBench::Get();
    const QString edited = bench.Edited(bench.LongLines);
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareDisplay(nullptr, bench.LongLines.Original, edited, true));
}
BENCHMARK(BM_PartPrepareDisplay40MB)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace pyrax
