// Replacing every match of `([a-z]+)_([a-z]+)` by `$2_$1` in a 40 MB text of
// words, some of them joined by "_": in one walk, and in pieces on every core
// (what Replace() does itself for a text this large). The UTF-8 conversions of
// the same text, in one pass and in pieces. Throughput counts one byte per
// character (an ASCII file).
#include "runtime/encodings/unicodefast.h"
#include "runtime/text/regex.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using pyrax::TRegex;

// Forty million characters in decimal; the replace and text-part benchmarks use 40 MiB instead.
constexpr qsizetype kTextSize = 40 * 1000 * 1000;

const QString& Text()
{
    // Built once with a fixed seed, so every run and every benchmark sees the same text.
    static const QString text = [] {
        std::mt19937 rng(31);
        const auto word = [&rng] {
            QString w;
            // Words are 2 to 9 lowercase letters.
            const int n = 2 + static_cast<int>(rng() % 8);
            for (int k = 0; k < n; ++k)
                w += QChar(u'a' + static_cast<char16_t>(rng() % 26));
            return w;
        };
        QString result;
        result.reserve(kTextSize + 100);
        qsizetype lineStart = 0;
        // The loop stops only after the size passes kTextSize, so the text ends a little longer.
        while (result.size() < kTextSize) {
            const unsigned r = rng() % 100;
            // A space separates items but never starts a line.
            if (result.size() > lineStart)
                result += u' ';
            // r is 0 to 99: 35 gives two joined words and 10 gives three. Another 10 gives a
            // number with a comma, and 45 gives a single word. For three words "ab_cd_ef", the
            // first match is "ab_cd", giving "cd_ab_ef"; "_ef" alone cannot match, since a letter
            // must come before "_".
            if (r < 35)
                result += word() + u'_' + word();
            else if (r < 45)
                result += word() + u'_' + word() + u'_' + word();
            else if (r < 55)
                result += QString::number(rng() % 100000) + u',';
            else
                result += word();
            // A break follows the first item that takes the line past 70 characters.
            if (result.size() - lineStart > 70) {
                result += u'\n';
                lineStart = result.size();
            }
        }
        return result;
    }();
    return text;
}

const QString kTemplate = QStringLiteral("$2_$1");

std::shared_ptr<const TRegex> Pattern()
{
    // Fetched outside the timed loops, so getting the compiled pattern is not timed.
    return TRegex::Get(QStringLiteral("([a-z]+)_([a-z]+)"), {});
}

void BM_RegexReplaceAllOneWalk(benchmark::State& state)
{
    const QString& text = Text();
    const auto regex = Pattern();
    for (auto _ : state) {
        // A chunk size equal to the whole text leaves one chunk, which is the single walk.
        QString out = regex->ReplaceAllInChunks(text, kTemplate, text.size());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_RegexReplaceAllOneWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegexReplaceAllInPieces(benchmark::State& state)
{
    const QString& text = Text();
    const auto regex = Pattern();
    for (auto _ : state) {
        QString out = regex->Replace(text, kTemplate, true);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_RegexReplaceAllInPieces)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Utf8Decode(benchmark::State& state)
{
    // Converted once, before timing. The text is ASCII only, so the byte count equals the
    // character count.
    const QByteArray bytes = Text().toUtf8();
    const bool pieces = state.range(0) != 0;
    for (auto _ : state) {
        // A fresh output string each pass, so no pass reuses the previous result.
        QString text;
        benchmark::DoNotOptimize(pieces ? pyrax::DecodeUtf8Fast(bytes, text)
                                        : pyrax::DecodeUtf8InPieces(bytes, text, bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Utf8Decode)->Arg(0)->Arg(1)->ArgNames({ "pieces" })->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Utf8Encode(benchmark::State& state)
{
    const QString& text = Text();
    const bool pieces = state.range(0) != 0;
    for (auto _ : state) {
        QByteArray bytes;
        benchmark::DoNotOptimize(pieces ? pyrax::EncodeUtf8Fast(text, bytes)
                                        : pyrax::EncodeUtf8InPieces(text, bytes, text.size()));
    }
    // Counting characters as bytes holds because every character is ASCII.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Utf8Encode)->Arg(0)->Arg(1)->ArgNames({ "pieces" })->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
