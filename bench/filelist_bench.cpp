// Adding a folder tree of 30,000 small text files to the file list, as the
// adding thread does after the user dropped the tree's folder, and the file
// check that follows every adding.
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/sources/fileinfo.h"
#include "engine/sources/fileparameters.h"
#include "engine/sources/sources.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <sys/resource.h>

namespace {

using namespace pyrax;

// The processor time of every thread of the process so far, in milliseconds.
double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// 30 folders with 10 sub-folders of 100 files each.
const QTemporaryDir& Tree()
{
    static const QTemporaryDir dir = [] {
        QTemporaryDir result(QDir::tempPath() + QStringLiteral("/pyrax-bench-XXXXXX"));
        for (int top = 0; top < 30; ++top) {
            for (int sub = 0; sub < 10; ++sub) {
                const QString folder = result.path() + QStringLiteral("/Ordner%1/Teil%2/").arg(top).arg(sub);
                QDir().mkpath(folder);
                for (int n = 0; n < 100; ++n) {
                    QFile file(folder + QStringLiteral("Datei%1.txt").arg(n));
                    if (file.open(QIODevice::WriteOnly))
                        file.write(QByteArrayLiteral("Erste Zeile\r\nZweite Zeile mit Umlauten: \xC3\xA4\xC3\xB6\r\n"));
                }
            }
        }
        return result;
    }();
    return dir;
}

void BM_AddFolderTree(benchmark::State& state)
{
    const QString root = Tree().path();
    TActionStates states;
    TMessenger messenger;
    TFileInfoReader reader;
    int files = 0;
    double cpu = 0;
    for (auto _ : state) {
        TSourceInfoRoot store;
        states.AddItems().MarkAsPlanned();
        states.AddItems().MarkAsStarted();
        const double before = ProcessCpuMs();
        TUpdater updater(store, states, messenger, reader, { root }, {}, TAddSettings(), {});
        updater.start();
        updater.wait();
        cpu += ProcessCpuMs() - before;
        files = store.FileCount();
        state.PauseTiming(); // freeing the store is not part of adding
        store.Clear();
        store.FreeRetired();
        state.ResumeTiming();
    }
    state.counters["files"] = files;
    // The adding runs on all cores: the time of every thread per run.
    state.counters["all_threads_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

// Every stored file read again and tested (text, size, lines).
void BM_CheckFolderTree(benchmark::State& state)
{
    const QString root = Tree().path();
    TActionStates states;
    TMessenger messenger;
    TFileInfoReader reader;
    TSourceInfoRoot store;
    states.AddItems().MarkAsPlanned();
    states.AddItems().MarkAsStarted();
    TUpdater updater(store, states, messenger, reader, { root }, {}, TAddSettings(), {});
    updater.start();
    updater.wait();
    TSources sources(store, TActionHandler::Instance(), messenger);
    TInvalidFiles invalid(sources, messenger);
    TLockedStringList rejected;
    double cpu = 0;
    for (auto _ : state) {
        states.CheckFileParameters().MarkAsPlanned();
        states.CheckFileParameters().MarkAsStarted();
        const double before = ProcessCpuMs();
        TFileParameterChecker checker(StoredItemsOf(store), rejected, invalid, states, messenger, 65001);
        checker.start();
        checker.wait();
        cpu += ProcessCpuMs() - before;
    }
    state.counters["all_threads_cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["files"] = store.FileCount();
    state.counters["rejected"] = static_cast<double>(rejected.List.size());
}

void BM_ListFolderTree(benchmark::State& state)
{
    const QString root = Tree().path();
    for (auto _ : state) {
        const QStringList files = ListFolderFiles(root, true, TExclusionFilter());
        benchmark::DoNotOptimize(files.size());
    }
}

BENCHMARK(BM_AddFolderTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CheckFolderTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ListFolderTree)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
