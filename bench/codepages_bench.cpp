// Reading and writing a 40 MB text file in the code pages users meet most.

#include "runtime/encodings/encodings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace pyrax;

// The target file size in bytes; the real file is a little smaller, since only whole lines fit.
constexpr qint64 kFileBytes = 40 * 1000 * 1000;

// Path is the file on disk, Text the decoded content written to it, and Bytes the file's measured
// size, which sets the benchmarks' byte rates.
struct TFixture {
    QString Path;
    QString Text;
    qint64 Bytes = 0;
};

// One sample line per code page, mostly in the script that page serves; the default serves UTF-8
// and UTF-16, mixing scripts.
QString LineFor(std::uint32_t codePage)
{
    switch (codePage) {
    case 932:
        return QStringLiteral(u"日本語のテキストとASCII text, 12345 カタカナ。\r\n");
    case 50221:
        return QStringLiteral(u"日本語のテキストとASCII text, 12345 ｶﾀｶﾅ。\r\n");
    case 1361:
        return QStringLiteral(u"한국어 텍스트와 ASCII text, 12345 \\ 끝.\r\n");
    case 1252:
        return QStringLiteral(u"Grüße aus Köln: Äpfel, Öl & Übermaß – 12,50 € pro Stück.\r\n");
    default:
        return QStringLiteral(u"Grüße aus Köln, 12,50 € – mostly ASCII text in a line; 日本.\r\n");
    }
}

// One file per code page, built on first use and kept for the whole run.
const TFixture& Fixture(std::uint32_t codePage)
{
    // Static, so the folder and its files last until the process exits and every benchmark reuses
    // them.
    static QTemporaryDir dir;
    static std::map<std::uint32_t, TFixture> fixtures;
    auto it = fixtures.find(codePage);
    if (it != fixtures.end())
        return it->second;
    TFixture fixture;
    const QString line = LineFor(codePage);
    const QByteArray lineBytes = EncodeText(line, codePage, TBomType::bomUnknown).ValueOr(QByteArray(" "));
    // The encoded length of one line sets how many lines fill about kFileBytes; a 60-byte line
    // gives 40,000,000 / 60 = 666,666 lines.
    const qint64 lines = kFileBytes / lineBytes.size();
    fixture.Text.reserve(line.size() * lines);
    for (qint64 i = 0; i < lines; ++i)
        fixture.Text += line;
    fixture.Path = dir.filePath(QStringLiteral("text-%1.txt").arg(codePage));
    SaveTextToFile(fixture.Path, codePage, TBomType::bomUnknown, fixture.Text).Ignore(); // BM_Read reports it
    fixture.Bytes = QFile(fixture.Path).size();
    // std::map keeps its elements in place, so references returned earlier stay valid as more code
    // pages are added.
    return fixtures.emplace(codePage, std::move(fixture)).first->second;
}

void BM_Read(benchmark::State& state)
{
    const auto codePage = static_cast<std::uint32_t>(state.range(0));
    const TFixture& fixture = Fixture(codePage);
    for (auto _ : state) {
        const TResult<QString, TCodePageError> text = LoadTextFromFile(fixture.Path, codePage);
        if (!text) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(text.Value().constData());
    }
    // The rate counts encoded file bytes, not characters.
    state.SetBytesProcessed(state.iterations() * fixture.Bytes);
}

void BM_Write(benchmark::State& state)
{
    const auto codePage = static_cast<std::uint32_t>(state.range(0));
    const TFixture& fixture = Fixture(codePage);
    for (auto _ : state) {
        // Each write overwrites the same file that BM_Read loads.
        if (!SaveTextToFile(fixture.Path, codePage, TBomType::bomUnknown, fixture.Text)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * fixture.Bytes);
}

// 65001 UTF-8, 1200 UTF-16LE, 1252 Windows-1252, 932 Shift_JIS (ICU), 50221
// ISO-2022-JP with kana (our own), 1361 Johab (the C library's iconv).
BENCHMARK(BM_Read)->Arg(65001)->Arg(1200)->Arg(1252)->Arg(932)->Arg(50221)->Arg(1361)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Arg(65001)->Arg(1200)->Arg(1252)->Arg(932)->Arg(50221)->Arg(1361)->Unit(benchmark::kMillisecond);

} // namespace
