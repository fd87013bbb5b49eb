// The line comparer on the largest texts the program takes:
// - two texts of 2,000,000 lines with 1 % of the lines changed (scattered
//   changes, insertions and deletions), once with distinct lines and once
//   code-like, with many repeated lines (blank lines, braces);
// - 100,000 identical lines against the same with one line changed;
// - 100,000 lines repeating a group of three against the same with one changed;
// - 100,000 lines repeating a group of five, and 2,000,000 lines repeating a
//   group of 5 and of 50, each against the same with one line changed;
// - 2,000,000 distinct lines against the same with every other line changed.
// The texts are cut into lines once; the time is the comparison alone.
// BM_ReadAndCompareFiles times the whole task on the code-like 2,000,000-line
// pair written as UTF-8 files: reading and decoding both, cutting them into
// lines and comparing (for timing against `diff` on the same files);
// BM_ReadAndCompareWordFiles the same on a 39 MB text of words against a copy
// with 1 % of its lines changed. The "AsLines" twins cut through TLines.
// With PYRAX_BENCH_DUMP_DIR set, each pair is also written there as
// "<name>.left.txt" and "<name>.right.txt" (for timing other tools).
#include "bench/benchtext.h"
#include "runtime/encodings/encodings.h"
#include "runtime/system/parallel.h"
#include "runtime/text/diff.h"
#include "runtime/text/lines.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>

#include <sys/resource.h>

namespace {

struct TPair {
    QString Left;
    QString Right;
};

void Dump(const char* name, const TPair& pair)
{
    const char* dir = std::getenv("PYRAX_BENCH_DUMP_DIR");
    if (!dir)
        return;
    for (const auto& [suffix, text] :
         { std::pair{ ".left.txt", &pair.Left }, std::pair{ ".right.txt", &pair.Right } }) {
        QFile file(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QLatin1String(suffix));
        if (file.open(QIODevice::WriteOnly))
            file.write(text->toUtf8());
    }
}

// A line of the left text; code-like texts repeat blank lines and braces often.
QString MakeLine(std::mt19937& rng, int index, bool codeLike)
{
    if (codeLike) {
        std::uniform_int_distribution<int> kind(0, 99);
        const int k = kind(rng);
        if (k < 12)
            return QString();
        if (k < 18)
            return QStringLiteral("    }");
        if (k < 21)
            return QStringLiteral("}");
        if (k < 23)
            return QStringLiteral("        break;");
    }
    return QStringLiteral("line %1: value = %2;").arg(index).arg(rng() % 100000);
}

// 2,000,000 lines, and a copy with 1 % of them changed, deleted or inserted.
TPair LargePair(bool codeLike)
{
    std::mt19937 rng(codeLike ? 11 : 10);
    std::uniform_int_distribution<int> percent(0, 999);
    TPair pair;
    pair.Left.reserve(2'000'000 * 30);
    pair.Right.reserve(2'000'000 * 30);
    for (int i = 0; i < 2'000'000; ++i) {
        const QString line = MakeLine(rng, i, codeLike) + QLatin1Char('\n');
        pair.Left += line;
        const int p = percent(rng);
        if (p < 6) // changed
            pair.Right += QStringLiteral("changed %1\n").arg(i);
        else if (p < 8) // deleted
            continue;
        else if (p < 10) // inserted before it
            pair.Right += QStringLiteral("inserted %1\n").arg(i) + line;
        else
            pair.Right += line;
    }
    return pair;
}

TPair EqualLinesPair()
{
    TPair pair;
    for (int i = 0; i < 100'000; ++i) {
        pair.Left += QStringLiteral("the same line\n");
        pair.Right += i == 61'803 ? QStringLiteral("another line\n") : QStringLiteral("the same line\n");
    }
    return pair;
}

// `count` lines repeating a group of `period` lines, and the same with one changed.
TPair RepeatedGroupPair(int count, int period)
{
    TPair pair;
    pair.Left.reserve(count * 16);
    pair.Right.reserve(count * 16);
    const int changed = static_cast<int>(std::int64_t(count) * 38'197 / 100'000);
    for (int i = 0; i < count; ++i) {
        const QString line = QStringLiteral("group line %1\n").arg(i % period);
        pair.Left += line;
        pair.Right += i == changed ? QStringLiteral("another line\n") : line;
    }
    return pair;
}

TPair EveryOtherLinePair()
{
    TPair pair;
    pair.Left.reserve(2'000'000 * 16);
    pair.Right.reserve(2'000'000 * 16);
    for (int i = 0; i < 2'000'000; ++i) {
        const QString line = QStringLiteral("line %1\n").arg(i);
        pair.Left += line;
        pair.Right += i % 2 ? QStringLiteral("changed %1\n").arg(i) : line;
    }
    return pair;
}

void RunCompare(benchmark::State& state, const char* name, TPair (*make)())
{
    static std::map<std::string, TPair> pairs;
    auto it = pairs.find(name);
    if (it == pairs.end()) {
        it = pairs.emplace(name, make()).first;
        Dump(name, it->second);
    }
    const pyrax::TLines left(it->second.Left), right(it->second.Right);
    pyrax::TStandardTextComparer comparer;
    for (auto _ : state) {
        comparer.Compare(left, right);
        benchmark::DoNotOptimize(comparer.Count());
    }
    state.counters["lines"] = static_cast<double>(left.GetCount());
    state.counters["differences"] = comparer.Count();
}

void BM_Compare2MDistinctLines(benchmark::State& state)
{
    RunCompare(state, "diff2m-distinct", [] { return LargePair(false); });
}
BENCHMARK(BM_Compare2MDistinctLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Compare2MCodeLikeLines(benchmark::State& state)
{
    RunCompare(state, "diff2m-codelike", [] { return LargePair(true); });
}
BENCHMARK(BM_Compare2MCodeLikeLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Compare100KEqualLines(benchmark::State& state)
{
    RunCompare(state, "diff100k-equal", EqualLinesPair);
}
BENCHMARK(BM_Compare100KEqualLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Compare100KRepeatedGroup(benchmark::State& state)
{
    RunCompare(state, "diff100k-group3", [] { return RepeatedGroupPair(100'000, 3); });
}
BENCHMARK(BM_Compare100KRepeatedGroup)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Compare100KRepeatedGroupOf5(benchmark::State& state)
{
    RunCompare(state, "diff100k-group5", [] { return RepeatedGroupPair(100'000, 5); });
}
BENCHMARK(BM_Compare100KRepeatedGroupOf5)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Compare2MRepeatedGroupOf5(benchmark::State& state)
{
    RunCompare(state, "diff2m-group5", [] { return RepeatedGroupPair(2'000'000, 5); });
}
BENCHMARK(BM_Compare2MRepeatedGroupOf5)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Compare2MRepeatedGroupOf50(benchmark::State& state)
{
    RunCompare(state, "diff2m-group50", [] { return RepeatedGroupPair(2'000'000, 50); });
}
BENCHMARK(BM_Compare2MRepeatedGroupOf50)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Compare2MEveryOtherLineChanged(benchmark::State& state)
{
    RunCompare(state, "diff2m-everyother", EveryOtherLinePair);
}
BENCHMARK(BM_Compare2MEveryOtherLineChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1 % of the lines of `left` changed, deleted or inserted, as in LargePair.
TPair OnePercentChanged(const QString& left, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> percent(0, 999);
    TPair pair;
    pair.Left = left;
    pair.Right.reserve(left.size() + left.size() / 50);
    qsizetype start = 0;
    int index = 0;
    while (start < left.size()) {
        qsizetype end = left.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? left.size() : end + 1;
        const QStringView line = QStringView(left).sliced(start, end - start);
        const int p = percent(rng);
        if (p < 6) // changed
            pair.Right += QStringLiteral("changed %1\r\n").arg(index);
        // 6 and 7: deleted; 8 and 9: inserted before it
        if (p >= 8 && p < 10)
            pair.Right += QStringLiteral("inserted %1\r\n").arg(index);
        if (p >= 8)
            pair.Right += line;
        start = end;
        ++index;
    }
    return pair;
}

// The word text cut to 39 MB at a line end, against a copy with 1 % of its lines changed.
TPair WordTextPair()
{
    const QString& words = pyrax::bench::WordText();
    const qsizetype cut = words.lastIndexOf(QLatin1Char('\n'), 39'000'000) + 1;
    return OnePercentChanged(words.first(cut), 12);
}

// User and system time of the whole process so far.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Writes the pair as UTF-8 files into a temporary folder once per name;
// returns their paths (empty on failure).
std::pair<QString, QString> PairFiles(const char* name, TPair (*make)())
{
    static QTemporaryDir dir;
    static std::map<std::string, std::pair<QString, QString>> written;
    auto it = written.find(name);
    if (it != written.end())
        return it->second;
    const TPair pair = make();
    Dump(name, pair);
    const QString base = dir.filePath(QLatin1String(name));
    std::pair<QString, QString> paths{ base + QStringLiteral(".left.txt"), base + QStringLiteral(".right.txt") };
    for (const auto& [path, text] : { std::pair{ paths.first, &pair.Left }, std::pair{ paths.second, &pair.Right } }) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text->toUtf8()) < 0)
            paths = {};
    }
    written.emplace(name, paths);
    return paths;
}

// The whole task on a pair of files: reading and decoding both (side by
// side), cutting them into lines and comparing. `asLines`: through TLines.
void RunReadAndCompare(benchmark::State& state, const char* name, TPair (*make)(), bool asLines)
{
    const auto [leftPath, rightPath] = PairFiles(name, make);
    if (leftPath.isEmpty()) {
        state.SkipWithError("cannot write the files");
        return;
    }
    pyrax::TStandardTextComparer comparer;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        // The pairs are a little above the program's 40 MB limit.
        QString texts[2];
        bool read[2] = { false, false };
        pyrax::ParallelFor(2, [&](qsizetype side) {
            auto text = pyrax::LoadTextFromFile(side == 0 ? leftPath : rightPath, 65001, qint64{ 64 } << 20);
            read[side] = bool(text);
            if (text)
                texts[side] = std::move(text.Value());
        });
        if (!read[0] || !read[1]) {
            state.SkipWithError("cannot read the files");
            return;
        }
        if (asLines)
            comparer.Compare(pyrax::TLines(texts[0]), pyrax::TLines(texts[1]));
        else
            comparer.CompareTexts(texts[0], texts[1]);
        benchmark::DoNotOptimize(comparer.Count());
    }
    // The time of all threads (the column "CPU" counts this thread alone).
    state.counters["cpu_all_ms"] = (ProcessCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations());
    state.counters["differences"] = comparer.Count();
    state.counters["MB"] = static_cast<double>(QFileInfo(leftPath).size() + QFileInfo(rightPath).size()) / 1e6;
}

// The code-like 2,000,000-line pair (about 45 MB per side).
void BM_ReadAndCompareFiles(benchmark::State& state)
{
    RunReadAndCompare(
        state, "diff2m-codelike", [] { return LargePair(true); }, false);
}
BENCHMARK(BM_ReadAndCompareFiles)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ReadAndCompareFilesAsLines(benchmark::State& state)
{
    RunReadAndCompare(
        state, "diff2m-codelike", [] { return LargePair(true); }, true);
}
BENCHMARK(BM_ReadAndCompareFilesAsLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A 39 MB text of words (CR LF) against a copy with 1 % of its lines changed.
void BM_ReadAndCompareWordFiles(benchmark::State& state)
{
    RunReadAndCompare(state, "diff39mb-words", WordTextPair, false);
}
BENCHMARK(BM_ReadAndCompareWordFiles)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ReadAndCompareWordFilesAsLines(benchmark::State& state)
{
    RunReadAndCompare(state, "diff39mb-words", WordTextPair, true);
}
BENCHMARK(BM_ReadAndCompareWordFilesAsLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CutIntoLines2M(benchmark::State& state)
{
    static const TPair pair = LargePair(false);
    for (auto _ : state) {
        pyrax::TLines lines(pair.Left);
        benchmark::DoNotOptimize(lines.GetCount());
    }
}
BENCHMARK(BM_CutIntoLines2M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
