// The search in files over the /usr/include tree (or the folder named by
// PYRAX_SEARCH_ROOT): gathering, a literal and a regular expression on one
// thread and on all cores, and `grep -r` for the same terms over the same
// tree, timed the same way (wall clock, warm file cache, grep's output
// written to a file so that it cannot stop early). BM_WindowSearch is what
// the search window runs for "struct" in every file below the folder
// (gathering, then the pass, case ignored), beside ripgrep counting the
// same ("rg -i -c", when it is installed).

#include "engine/sources/search.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace pyrax;

QString Root()
{
    const QString root = qEnvironmentVariable("PYRAX_SEARCH_ROOT");
    return root.isEmpty() ? QStringLiteral("/usr/include") : root;
}

const QString kRoot = Root();

// Every file below the searched folder.
TSearchFilesParams WholeRoot()
{
    TSearchFilesParams params;
    params.Source = TSearchFilesParams::TSource::srcFolder;
    params.Path = kRoot;
    return params;
}

const std::vector<TSearchFileInfo>& Tree()
{
    static const std::vector<TSearchFileInfo> files = [] {
        TSearchFileManager manager;
        manager.Search(WholeRoot());
        return manager.List();
    }();
    return files;
}

TSearchParams Literal(bool matchCase)
{
    TSearchParams params;
    params.SearchTerm = QStringLiteral("uint32_t");
    params.MatchCase = matchCase;
    return params;
}

TSearchParams Regex()
{
    TSearchParams params;
    params.SearchTerm = QStringLiteral(R"(struct [a-z_]+ \{)");
    params.MatchCase = true;
    params.InterpretAsRegex = true;
    return params;
}

void RunPass(benchmark::State& state, const TSearchParams& params)
{
    const auto& tree = Tree();
    qsizetype files = 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        TSearchManager manager;
        manager.SetMaxThreads(static_cast<int>(state.range(0)));
        manager.FileManager().List() = tree;
        manager.Next(params);
        manager.RunLastTask();
        files = 0;
        lines = 0;
        for (const TSearchFileInfo& file : manager.LastTask()->Files) {
            files += file.Checked;
            lines += file.BlockCount();
        }
    }
    state.counters["files"] = static_cast<double>(tree.size());
    state.counters["hitFiles"] = static_cast<double>(files);
    state.counters["hitLines"] = static_cast<double>(lines);
}

void RunPeer(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        QProcess peer;
        peer.setStandardOutputFile(dir.filePath(QStringLiteral("out.txt")));
        peer.setStandardErrorFile(QProcess::nullDevice());
        peer.start(program, arguments + QStringList{ kRoot });
        if (!peer.waitForFinished(-1) || peer.exitStatus() != QProcess::NormalExit) {
            state.SkipWithError("the peer did not run (is it installed?)");
            return;
        }
    }
}

void RunGrep(benchmark::State& state, const QStringList& arguments)
{
    RunPeer(state, QStringLiteral("grep"), arguments);
}

void BM_Gather(benchmark::State& state)
{
    qsizetype count = 0;
    for (auto _ : state) {
        TSearchFileManager manager;
        manager.Search(WholeRoot());
        count = static_cast<qsizetype>(manager.List().size());
    }
    state.counters["files"] = static_cast<double>(count);
}

void BM_Literal(benchmark::State& state)
{
    RunPass(state, Literal(true));
}
void BM_LiteralIgnoreCase(benchmark::State& state)
{
    RunPass(state, Literal(false));
}
void BM_Regex(benchmark::State& state)
{
    RunPass(state, Regex());
}
void BM_GrepLiteral(benchmark::State& state)
{
    RunGrep(state, { QStringLiteral("-r"), QStringLiteral("uint32_t") });
}
void BM_GrepLiteralIgnoreCase(benchmark::State& state)
{
    RunGrep(state, { QStringLiteral("-ri"), QStringLiteral("uint32_t") });
}
void BM_GrepRegex(benchmark::State& state)
{
    RunGrep(state, { QStringLiteral("-rE"), QStringLiteral(R"(struct [a-z_]+ \{)") });
}

void BM_WindowSearch(benchmark::State& state)
{
    TSearchParams params;
    params.SearchTerm = QStringLiteral("struct");
    qsizetype files = 0;
    qsizetype hits = 0;
    for (auto _ : state) {
        TSearchManager manager;
        manager.Search(WholeRoot());
        manager.Next(params);
        manager.RunLastTask();
        files = static_cast<qsizetype>(manager.LastTask()->Files.size());
        hits = manager.GetFoundFiles().size();
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["hitFiles"] = static_cast<double>(hits);
}
void BM_RipgrepWindowSearch(benchmark::State& state)
{
    RunPeer(state, QStringLiteral("rg"), { QStringLiteral("-i"), QStringLiteral("-c"), QStringLiteral("struct") });
}

// Argument: threads (0 = one per core).
BENCHMARK(BM_Gather)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Literal)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepLiteral)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiteralIgnoreCase)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepLiteralIgnoreCase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Regex)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepRegex)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RipgrepWindowSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
