// The processor over many files: 400 files of 2,000 lines (about 50 KB each)
// with a replace, a line filter that removes lines and a change of line
// breaks, processed one by one and on all cores, as the full preview and a
// writing run do. Bytes processed count the files' bytes.
#include "engine/actions/serprofile.h"
#include "engine/operations/sertypes.h"
#include "engine/processing/processor.h"
#include "runtime/system/parallel.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using namespace pyrax;

constexpr int kFiles = 400;
constexpr int kLines = 2000;

// One shared setup: the source files in a temporary folder, their total size, a three-action list
// and one processor built from it. Both benchmarks read it but never change it.
struct TFixture {
    QTemporaryDir Dir;
    std::vector<TFileInfo> Files;
    qint64 Bytes = 0;
    TSerInfoList List;
    std::unique_ptr<TProcessor> Processor;

    TFixture()
    {
        for (int f = 0; f < kFiles; ++f) {
            QByteArray text;
            for (int l = 0; l < kLines; ++l)
                text += "line " + QByteArray::number(l) + (l % 3 ? " keep me here\r\n" : " remove x\r\n");
            const QString path = Dir.filePath(QString("f%1.txt").arg(f));
            QFile file(path);
            // A file that cannot be opened is skipped, so Files and Bytes only count files that
            // were written.
            if (!file.open(QIODevice::WriteOnly))
                continue;
            file.write(text);
            Bytes += text.size();
            TFileInfo info;
            info.SetFullPath(path);
            info.SetCodePage(65001);
            info.SetNewCodePage(65001);
            Files.push_back(info);
        }
        // Each action gets a left frame of leftType and a right frame only when rightType is not
        // optUnKnown. It is then handed to the parent's children or to the top-level List.
        // List.FreeActions() in the destructor is the only release step here.
        auto add = [this](TOperationType op, TOperationPartType leftType, TOperationPartType rightType,
                          TSerInfo* parent) {
            auto* info = new TSerInfo(GetActionType(op));
            info->SetOpType(op);
            std::unique_ptr<TSerData> left = CreateSerData(leftType);
            left->FOpPartType = leftType;
            info->SetFrameLeft(std::move(left));
            if (rightType != TOperationPartType::optUnKnown) {
                std::unique_ptr<TSerData> right = CreateSerData(rightType);
                right->FOpPartType = rightType;
                info->SetFrameRight(std::move(right));
            }
            if (parent)
                parent->AddChild(info);
            else
                List.Add(info);
            return info;
        };
        TSerInfo* replace = add(TOperationType::otTextReplace, TOperationPartType::optReplaceText,
                                TOperationPartType::optReplaceTextWithText, nullptr);
        // These casts assume CreateSerData returns a TTextOcsData for both replace part types, and
        // the later casts assume the filter and line-break types; changing a part type means
        // changing its cast.
        static_cast<TTextOcsData*>(replace->FrameLeft())->FText = "keep";
        static_cast<TTextOcsData*>(replace->FrameRight())->FText = "held";
        TSerInfo* filter = add(TOperationType::otLineFilter, TOperationPartType::optLineFilter,
                               TOperationPartType::optUnKnown, nullptr);
        auto* filterData = static_cast<TLineFilterData*>(filter->FrameLeft());
        TFilterItem* item = filterData->FList.Add();
        item->SetCompareType(TCompareType::cmpContainsStr);
        item->SetValue("x");
        // Called after the "x" item is fully set up, so the values it encodes include it.
        filterData->EncodeValues();
        // Added under the filter rather than to List, so the removal belongs to the filter action.
        add(TOperationType::otLinesRemove, TOperationPartType::optRemoveLinesAllLines, TOperationPartType::optUnKnown,
            filter);
        TSerInfo* breaks = add(TOperationType::otChangeLineBreaks, TOperationPartType::optChangeLineBreaks,
                               TOperationPartType::optUnKnown, nullptr);
        static_cast<TLineBreakData*>(breaks->FrameLeft())->FLineBreak = TLineBreak::lbr10;
        // Built only once List holds all three actions.
        Processor = std::make_unique<TProcessor>(List, nullptr, false);
    }
    ~TFixture() { List.FreeActions(); }
};

TFixture& Fixture()
{
    // A function-local static is built on first use, so creating the 400 files happens once and
    // outside both timed loops.
    static TFixture fixture;
    return fixture;
}

void BM_ProcessFilesOneByOne(benchmark::State& state)
{
    TFixture& f = Fixture();
    for (auto _ : state) {
        int changed = 0;
        for (const TFileInfo& info : f.Files)
            changed += f.Processor->ProcessFile(info, {}).Changed ? 1 : 0;
        // Summing and keeping the result makes every ProcessFile call count as used.
        benchmark::DoNotOptimize(changed);
    }
    state.SetBytesProcessed(state.iterations() * f.Bytes);
}
BENCHMARK(BM_ProcessFilesOneByOne)->Unit(benchmark::kMillisecond);

void BM_ProcessFilesOnAllCores(benchmark::State& state)
{
    TFixture& f = Fixture();
    for (auto _ : state) {
        std::atomic<int> changed{ 0 };
        // Each index processes one file, and all threads call the same Processor. This relies on
        // ProcessFile being callable concurrently on one instance.
        ParallelFor(static_cast<qsizetype>(f.Files.size()), [&](qsizetype i) {
            if (f.Processor->ProcessFile(f.Files[static_cast<std::size_t>(i)], {}).Changed)
                ++changed;
        });
        benchmark::DoNotOptimize(changed.load());
    }
    state.SetBytesProcessed(state.iterations() * f.Bytes);
}
// Real time is needed because the work runs on other threads; the main thread's CPU time would
// leave it out.
BENCHMARK(BM_ProcessFilesOnAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
