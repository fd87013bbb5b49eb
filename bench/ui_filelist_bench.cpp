// The file list window with 300,000 files: showing them, sorting by each
// column and applying a file filter, each as the user waits for it (the
// lists rebuilt by the engine, the rows emptied and filled again with the
// shown file found and selected, the visible rows painted).
#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/sources/sources.h"
#include "ui/filelists/extensionicons.h"
#include "ui/filelists/filelistview.h"
#include "ui/filelists/filepropertygroups.h"
#include "ui/filelists/files.h"
#include "ui/filelists/sourcelistmodel.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace pyrax;

constexpr int kFileCount = 300000;

// The program's instances a file list needs, and the window with 300,000 files.
struct TFixture {
    TFixture()
    {
        TSettings::CreateInstance();
        CreateFileListModel();
        Icons = std::make_unique<TExtensionIcons>();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> number(0, 999999);
        std::uniform_int_distribution<int> folder(0, 199);
        const char* const extensions[] = { ".txt", ".csv", ".md", ".xml", ".ini" };
        const std::uint32_t codePages[] = { 65001, 1252, 1200, 28591 };
        const QDateTime base(QDate(2021, 3, 1), QTime(8, 0));
        std::vector<std::unique_ptr<TSourceInfo>> items;
        for (int i = 0; i < kFileCount; ++i) {
            TFileInfo info;
            info.SetFullPath(QStringLiteral("/home/anna/Projekte/Ordner%1/Bericht_%2%3")
                                 .arg(folder(random))
                                 .arg(number(random))
                                 .arg(QLatin1String(extensions[i % 5])));
            info.SetSize(number(random));
            info.SetLastModified(base.addSecs(number(random)));
            info.SetCreated(base.addSecs(-number(random)));
            info.SetCodePage(codePages[i % 4]);
            info.SetNewCodePage(codePages[(i + 1) % 4]);
            auto item = std::make_unique<TSourceInfo>(info);
            TDiffInfo diff;
            diff.SetOriginalLinesCount(100 + i % 50);
            diff.SetNewLinesCount(100 + i % 70);
            diff.SetOriginalCharsCount(4000 + i % 900);
            diff.SetNewCharsCount(4000 + i % 1100);
            diff.SetChangedLines(i % 3);
            item->SetProcessingResult(QString(), QString(), i % 3 != 0, diff);
            item->SetChecked(i % 7 != 0);
            items.push_back(std::move(item));
        }
        TSourceInfoRoot::Instance()->StoreItems(items);
        TSources::Instance()->RebuildLists();
        Window = std::make_unique<TFormFiles>();
        Window->resize(1200, 700);
        Window->show();
        QApplication::processEvents();
        Window->FillRows();
        Window->SelectRows({ kFileCount / 2 });
        Window->IdleCheck();
    }
    ~TFixture()
    {
        Window.reset();
        Icons.reset();
        FreeFileListModel();
        TSettings::FreeInstance();
    }

    // What the scheduler's states do after the store or its order changed.
    void Rebuild() const
    {
        Window->ClearRows();
        TSources::Instance()->RebuildLists();
        Window->FillRows();
        Window->IdleCheck();
        Window->View()->viewport()->repaint();
    }

    std::unique_ptr<TExtensionIcons> Icons;
    std::unique_ptr<TFormFiles> Window;
};

// Made at first use, freed before the application ends.
std::unique_ptr<TFixture>& FixtureHolder()
{
    static std::unique_ptr<TFixture> fixture;
    return fixture;
}

TFixture& Fixture()
{
    if (!FixtureHolder())
        FixtureHolder() = std::make_unique<TFixture>();
    return *FixtureHolder();
}

// The rows emptied and filled again, the shown file found, the window painted.
void BM_FileListShow(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    for (auto _ : state) {
        fixture.Window->ClearRows();
        fixture.Window->FillRows();
        fixture.Window->IdleCheck();
        fixture.Window->View()->viewport()->repaint();
    }
    state.counters["rows"] = fixture.Window->Model()->rowCount();
}
BENCHMARK(BM_FileListShow)->Unit(benchmark::kMillisecond);

// A header click on column `range(0)`: the engine sorts, the window shows the new order.
void BM_FileListSortByColumn(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    const int column = static_cast<int>(state.range(0));
    const TFileProperty property = TFilePropertyGroups::Instance().ColLvGeneralList().at(column - 1);
    state.SetLabel(EnumToName(property).toStdString());
    TSettings& settings = *TSettings::Instance();
    for (auto _ : state) {
        settings.FSorting.FKind = property;
        settings.FSorting.FDirection =
            settings.FSorting.FDirection == TSortDirection::sodUp ? TSortDirection::sodDown : TSortDirection::sodUp;
        fixture.Rebuild();
    }
    settings.FSorting = TSortingSettings();
}
BENCHMARK(BM_FileListSortByColumn)->DenseRange(1, 11)->Unit(benchmark::kMillisecond);

// A filter edit: every stored file tested again, the lists rebuilt and shown.
void BM_FileListApplyFilter(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    fileprops::TFilterItemList byExtension;
    fileprops::TFilterItem& extension = byExtension.Add();
    extension.SetFileProperty(TFileProperty::sokExtension);
    extension.SetCompareType(TCompareType::cmpContainsStr);
    extension.SetText(QStringLiteral("txt|csv"));
    fileprops::TFilterItemList bySize;
    fileprops::TFilterItem& size = bySize.Add();
    size.SetFileProperty(TFileProperty::sokSize);
    size.SetCompareType(TCompareType::cmpGreaterThan);
    size.SetText(QStringLiteral("500000"));
    bool first = true;
    for (auto _ : state) {
        TSourceInfoRoot::Instance()->SetProfileFilter(first ? byExtension : bySize, true);
        first = !first;
        fixture.Rebuild();
    }
    state.counters["shown"] = static_cast<double>(TSources::Instance()->List().size());
    TSourceInfoRoot::Instance()->SetProfileFilter(fileprops::TFilterItemList(), false);
    fixture.Rebuild();
}
BENCHMARK(BM_FileListApplyFilter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FixtureHolder().reset();
    return 0;
}
