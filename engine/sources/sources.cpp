#include "engine/sources/sources.h"

#include "engine/config/options.h"
#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/sources/fileparameters.h"
#include "engine/sources/folderwalk.h"
#include "engine/sources/gathering.h"
#include "engine/sources/sorting.h"
#include "runtime/files/paths.h"
#include "runtime/files/readfile.h"
#include "runtime/system/hugepages.h"
#include "runtime/system/parallel.h"
#include "runtime/system/parallelsort.h"

#include <QtCore/QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <mutex>
#include <numeric>
#include <set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace pyrax {

namespace {

// Booking from any window goes through this one lock.
QMutex gBookingLock;

TSourceInfoRoot* gRoot = nullptr;
TSources* gSources = nullptr;
TInvalidFiles* gInvalidFiles = nullptr;
TPlanner* gPlanner = nullptr;

enum class TEntryKind { Other, File, Folder };

// What `path` is, following links for files; a link to a folder counts as
// Other when `followFolderLinks` is off, so walks never loop.
TEntryKind KindOf(const QByteArray& path, unsigned char direntType, bool followFolderLinks, bool* isLink = nullptr)
{
    struct stat status {};
    switch (direntType) {
    case DT_REG:
        return TEntryKind::File;
    case DT_DIR:
        return TEntryKind::Folder;
    case DT_LNK:
        if (isLink)
            *isLink = true;
        if (::stat(path.constData(), &status) != 0)
            return TEntryKind::Other; // a dangling link
        if (S_ISREG(status.st_mode))
            return TEntryKind::File;
        return followFolderLinks && S_ISDIR(status.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
    case DT_UNKNOWN:
        if (::lstat(path.constData(), &status) != 0)
            return TEntryKind::Other;
        if (S_ISLNK(status.st_mode))
            return KindOf(path, DT_LNK, followFolderLinks, isLink);
        if (S_ISREG(status.st_mode))
            return TEntryKind::File;
        return S_ISDIR(status.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
    default:
        return TEntryKind::Other; // pipes, sockets, devices
    }
}

TEntryKind KindOfPath(const QString& path)
{
    return KindOf(QFile::encodeName(path), DT_UNKNOWN, true);
}

// Reads what the store keeps of a file. The code page of a file above the
// text size limit is not detected: that would read it whole, and the file
// check rejects it anyway. A file read whole for its code page is tested as
// the file check tests it, from the same bytes: `foundText` tells whether it
// passed (the check that follows the adding then need not read it again).
bool ReadInfo(TFileInfoReader& reader, const QString& path, TFileInfo& info, const TAddSettings& settings,
              const TFileStatus* status, bool& foundText)
{
    foundText = false;
    if (status) {
        info.SetFullPath(path);
        ApplyFileStatus(*status, info);
    } else if (!reader.ReadBasicFileInfo(path, info)) {
        return false;
    }
    if (settings.DetectCodePage && info.Size() <= kMaxTextFileBytes) {
        const std::uint32_t defaultCodePage = settings.DefaultCodePage;
        TBomType bom = TBomType::bomUnknown;
        std::uint32_t codePage = 0;
        // Files above the limit are left to the streaming detection.
        const TResult<QByteArray, TReadFailure> read = ReadRegularFile(info.FullPath(), kSmallFileBytes);
        if (read) {
            DetectEncodingOfBytes(read.Value(), defaultCodePage, codePage, bom);
        } else {
            // A file that vanished since the walk saw it is named in the
            // reader's list (the look-up records why), not stored.
            if (status && !reader.ReadBasicFileInfo(path, info))
                return false;
            codePage = DetectFileCodePage(info.FullPath(), defaultCodePage);
            // Only the Unicode pages come with a mark.
            if (CodePageToBomType(codePage) != TBomType::bomUnknown)
                bom = GetFileBomType(info.FullPath());
        }
        info.SetCodePage(codePage);
        info.SetBom(bom);
        info.SetNewCodePage(codePage);
        info.SetNewBOM(bom);
        // Up to this size no line is counted: being text is the whole test.
        static_assert(kSmallFileBytes <= kLineCountThresholdBytes);
        if (read) {
            QString text;
            foundText = TFileParameterChecker::IsValidFile(info, read.Value(), text) == TFileCheckResult::fcrValid;
        }
    }
    return true;
}

// While files are added, the first list of what is stored so far comes this
// soon, and the next ones at least this far apart.
constexpr std::chrono::milliseconds kFirstProvisionalList{ 150 };
constexpr std::chrono::milliseconds kProvisionalListSpacing{ 250 };

// The places of `items` by full path (ordinal), a long list on all cores:
// sorting a hundred thousand paths on one thread kept every other core waiting.
std::vector<std::uint32_t> PathOrderOf(const TSourceInfoList& items)
{
    std::vector<std::pair<QString, std::uint32_t>> keyed;
    ResizeFreshOnAllCores(keyed, static_cast<std::size_t>(items.size()));
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kMovedItemsPerThread;
    const std::vector<qsizetype> ranges = ParallelRanges(items.size(), parallel);
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                keyed[static_cast<std::size_t>(i)] = { items.at(i)->FullPath(), static_cast<std::uint32_t>(i) };
        },
        parallel);
    ParallelSort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::uint32_t> places(keyed.size());
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
                places[i] = keyed[i].second;
                keyed[i].first = QString();
            }
        },
        parallel);
    return places;
}

// The items of `items` at `places` (all of them in their order when null)
// whose `valid` flag is `want`, in that order; a long list on all cores.
TSourceInfoList PickItems(const TSourceInfoList& items, const std::vector<std::uint32_t>* places,
                          const std::vector<std::uint8_t>& valid, std::uint8_t want)
{
    const qsizetype total = places ? static_cast<qsizetype>(places->size()) : items.size();
    const auto placeOf = [places](qsizetype i) {
        return places ? static_cast<std::size_t>((*places)[static_cast<std::size_t>(i)]) : static_cast<std::size_t>(i);
    };
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kMovedItemsPerThread;
    const std::vector<qsizetype> ranges = ParallelRanges(total, parallel);
    if (ranges.empty())
        return {};
    // Each range counts what it picks, then writes from where its part begins.
    std::vector<qsizetype> firsts(ranges.size());
    ParallelForRanges(
        ranges,
        [&](qsizetype range, qsizetype begin, qsizetype end) {
            qsizetype picked = 0;
            for (qsizetype i = begin; i < end; ++i)
                picked += valid[placeOf(i)] == want ? 1 : 0;
            firsts[static_cast<std::size_t>(range) + 1] = picked;
        },
        parallel);
    std::partial_sum(firsts.begin(), firsts.end(), firsts.begin());
    TSourceInfoList list;
    list.resize(firsts.back());
    TSourceInfo** to = list.data();
    ParallelForRanges(
        ranges,
        [&](qsizetype range, qsizetype begin, qsizetype end) {
            qsizetype at = firsts[static_cast<std::size_t>(range)];
            for (qsizetype i = begin; i < end; ++i) {
                const std::size_t place = placeOf(i);
                if (valid[place] == want)
                    to[at++] = items.at(static_cast<qsizetype>(place));
            }
        },
        parallel);
    return list;
}

// Whether `filter` may test items on several threads at once. A criterion on
// a date formats and reads dates through the system locale, which Qt does
// not promise to be safe on several threads at once: such a filter tests on
// one thread. Every other property is read from the item alone, under the
// item's own lock (a code page's name from a fixed table, the language under
// the translation manager's lock), and a prepared criterion never changes.
bool TestsOnAnyThread(const fileprops::TFilterItemList& filter)
{
    for (int i = 0; i < filter.Count(); ++i) {
        if (GetFilePropertyValueKind(filter.Item(i).FileProperty()) == TFilePropertyValueKind::pvkDate)
            return false;
    }
    return true;
}

} // namespace

// --- TAddSettings ----------------------------------------------------------

TAddSettings TAddSettings::Current()
{
    TAddSettings result;
    if (const TSettings* settings = TSettings::Instance())
        result.IncludeSubFolders = settings->FIncludeSubFolders;
    if (const TOptions* options = TOptions::Instance()) {
        result.Exclusions = options->ExclusionFilter();
        result.DefaultCodePage = options->GetDefaultCodePage();
    }
    result.Sorting = TSources::CurrentSorting();
    return result;
}

// --- TSourceInfoRoot -------------------------------------------------------

struct TSourceInfoRoot::THeldSnapshots {
    std::mutex Lock;
    std::multiset<std::uint64_t> Numbers;

    // The earliest snapshot held; none: every item that left the store may go.
    std::uint64_t Earliest()
    {
        const std::lock_guard lock(Lock);
        return Numbers.empty() ? std::numeric_limits<std::uint64_t>::max() : *Numbers.begin();
    }
};

namespace {

// One hold of a snapshot: counted while it lives.
class TSnapshotHold {
public:
    TSnapshotHold(std::shared_ptr<void> held, std::multiset<std::uint64_t>& numbers, std::mutex& lock,
                  std::uint64_t number)
        : FHeld(std::move(held))
        , FNumbers(numbers)
        , FLock(lock)
        , FNumber(number)
    {
        const std::lock_guard guard(FLock);
        FNumbers.insert(FNumber);
    }
    ~TSnapshotHold()
    {
        const std::lock_guard guard(FLock);
        FNumbers.erase(FNumbers.find(FNumber));
    }
    TSnapshotHold(const TSnapshotHold&) = delete;
    TSnapshotHold& operator=(const TSnapshotHold&) = delete;

private:
    std::shared_ptr<void> FHeld; // keeps the numbers alive
    std::multiset<std::uint64_t>& FNumbers;
    std::mutex& FLock;
    std::uint64_t FNumber;
};

} // namespace

TSourceInfoRoot::TSourceInfoRoot() : FHeld(std::make_shared<THeldSnapshots>())
{
}

TSourceInfoRoot::~TSourceInfoRoot()
{
    FPreparing.reset();
    FFreeing.reset();
    for (const TShard& shard : FDict)
        qDeleteAll(shard);
}

std::size_t TSourceInfoRoot::ShardOf(const QString& key)
{
    return qHash(key, 0) % kShards;
}

TSourceInfoRoot* TSourceInfoRoot::Instance()
{
    return gRoot;
}

QString TSourceInfoRoot::KeyOf(const QString& path)
{
    return SourceKeyOf(path);
}

bool TSourceInfoRoot::AddFile(const QString& path)
{
    const TAddSettings settings = TAddSettings::Current();
    return AddFile(path, settings, TFileInfoReader::Instance());
}

bool TSourceInfoRoot::AddFile(const QString& path, const TAddSettings& settings, TFileInfoReader& reader)
{
    const QString key = KeyOf(path);
    if (key.isEmpty())
        return false;
    {
        QMutexLocker lock(&FLock);
        RetireLocked(key);
    }
    // A file named itself, by the one gathering's rules.
    TGatherSettings gather;
    gather.AddType = TAddType::addFilesOnly;
    gather.Exclusions = settings.Exclusions;
    const TGathering gathered = GatherSources(QStringList{ key }, gather);
    if (gathered.Files.empty())
        return false;
    std::vector<std::unique_ptr<TSourceInfo>> items;
    items.push_back(ReadNewItem(gathered.Files.front(), settings, reader));
    if (!items.back())
        return false;
    StoreItems(items);
    return true;
}

bool TSourceInfoRoot::AddAcceptedFile(const QString& fullPath, const TAddSettings& settings, TFileInfoReader& reader)
{
    std::vector<std::unique_ptr<TSourceInfo>> items;
    items.push_back(ReadNewItem(fullPath, settings, reader));
    if (!items.back())
        return false;
    StoreItems(items);
    return true;
}

std::unique_ptr<TSourceInfo> TSourceInfoRoot::ReadNewItem(const TGatheredFile& file, const TAddSettings& settings,
                                                          TFileInfoReader& reader)
{
    TFileInfo info;
    bool foundText = false;
    if (!ReadInfo(reader, file.Path, info, settings, &file.Status, foundText))
        return nullptr;
    ApplyGatheredFile(file, info);
    auto item = std::make_unique<TSourceInfo>(info);
    item->SetFoundText(foundText);
    return item;
}

std::unique_ptr<TSourceInfo> TSourceInfoRoot::ReadNewItem(const QString& fullPath, const TAddSettings& settings,
                                                          TFileInfoReader& reader, const TFileStatus* status)
{
    TFileInfo info;
    bool foundText = false;
    if (!ReadInfo(reader, fullPath, info, settings, status, foundText))
        return nullptr;
    auto item = std::make_unique<TSourceInfo>(info);
    item->SetFoundText(foundText);
    return item;
}

void TSourceInfoRoot::StoreItems(std::vector<std::unique_ptr<TSourceInfo>>& items)
{
    const auto count = static_cast<qsizetype>(items.size());
    // Keys and shards outside the store's lock (each key takes its item's lock).
    std::vector<QString> keys(items.size());
    std::vector<std::uint8_t> shards(items.size());
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kMovedItemsPerThread;
    const std::vector<qsizetype> ranges = ParallelRanges(count, parallel);
    ParallelForRanges(
        ranges,
        [&](qsizetype, qsizetype begin, qsizetype end) {
            for (auto i = static_cast<std::size_t>(begin); i < static_cast<std::size_t>(end); ++i) {
                if (items[i]) {
                    keys[i] = items[i]->FullPath();
                    shards[i] = static_cast<std::uint8_t>(ShardOf(keys[i]));
                }
            }
        },
        parallel);
    // Each shard takes its own items in list order, so a key given twice
    // keeps the later item, as when they are stored one by one. An entry of
    // the same key goes to the retired items.
    std::array<std::vector<std::unique_ptr<TSourceInfo>>, kShards> retired;
    std::array<int, kShards> added{};
    const auto store = [&](qsizetype s) {
        const auto shard = static_cast<std::size_t>(s);
        TShard& dict = FDict[shard];
        qsizetype mine = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            mine += items[i] && shards[i] == shard ? 1 : 0;
        if (mine == 0)
            return;
        dict.reserve(dict.size() + mine);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i] || shards[i] != shard)
                continue;
            TSourceInfo*& slot = dict[keys[i]]; // one look-up for both
            if (slot)
                retired[shard].emplace_back(slot);
            else
                ++added[shard];
            slot = items[i].release();
        }
    };
    QMutexLocker lock(&FLock);
    TParallelOptions byShard;
    byShard.Threads = ranges.size() > 2 ? ParallelThreadCount(count, parallel) : 1;
    ParallelFor(static_cast<qsizetype>(kShards), store, byShard);
    for (std::size_t shard = 0; shard < kShards; ++shard) {
        if (added[shard] > 0 || !retired[shard].empty())
            ++FGeneration;
        FFileCount += added[shard];
        for (std::unique_ptr<TSourceInfo>& item : retired[shard])
            FRetired.push_back({ FSnapshot, std::move(item) });
    }
    items.clear();
}

void TSourceInfoRoot::RetireLocked(const QString& key)
{
    TShard& dict = FDict[ShardOf(key)];
    const auto it = dict.find(key);
    if (it == dict.end())
        return;
    FRetired.push_back({ FSnapshot, std::unique_ptr<TSourceInfo>(it.value()) });
    dict.erase(it);
    --FFileCount;
    ++FGeneration;
}

bool TSourceInfoRoot::Remove(const QString& path)
{
    const QString key = KeyOf(path);
    QMutexLocker lock(&FLock);
    const int before = FFileCount.load();
    RetireLocked(key);
    return FFileCount.load() != before;
}

void TSourceInfoRoot::Clear()
{
    QMutexLocker lock(&FLock);
    for (TShard& shard : FDict) {
        FRetired.reserve(FRetired.size() + static_cast<std::size_t>(shard.size()));
        for (TSourceInfo* item : std::as_const(shard))
            FRetired.push_back({ FSnapshot, std::unique_ptr<TSourceInfo>(item) });
        shard.clear();
    }
    ++FGeneration;
    FFileCount.store(0);
    FChangesCount.store(0);
}

TCountInfo TSourceInfoRoot::CountInfo() const
{
    TCountInfo counts;
    counts.ChangesCount = FChangesCount.load();
    counts.FileCount = FFileCount.load();
    return counts;
}

int TSourceInfoRoot::FileCount() const
{
    return FFileCount.load();
}

void TSourceInfoRoot::SetChangesCount(int count)
{
    FChangesCount.store(count);
}

TSourceInfo* TSourceInfoRoot::Find(const QString& path) const
{
    const QString key = KeyOf(path);
    QMutexLocker lock(&FLock);
    return FDict[ShardOf(key)].value(key, nullptr);
}

bool TSourceInfoRoot::IsAcceptedPath(const QString& path, const TExclusionFilter& exclusions)
{
    const QString key = KeyOf(path);
    if (key.isEmpty())
        return false;
    switch (KindOfPath(key)) {
    case TEntryKind::Folder:
        return IsAcceptedFolderTree(key, exclusions);
    case TEntryKind::File:
        return IsAcceptedFileName(key, exclusions);
    case TEntryKind::Other:
        break;
    }
    return false;
}

bool TSourceInfoRoot::IsValidSource(const TSourceInfo& item, const TExclusionFilter& exclusions) const
{
    const fileprops::TFilterItemList* filter = ProfileFilterInForce().get();
    return IsValidSource(item, item.FullPath(), exclusions, filter);
}

std::shared_ptr<const fileprops::TFilterItemList> TSourceInfoRoot::ProfileFilterInForce() const
{
    QMutexLocker lock(&FFilterLock);
    return FProfileFilterEnabled ? FProfileFilter : nullptr;
}

bool TSourceInfoRoot::IsValidSource(const TSourceInfo& item, const QString& fullPath,
                                    const TExclusionFilter& exclusions, const fileprops::TFilterItemList* filter)
{
    try {
        if (!IsAcceptedFileName(RemoveLongPathPrefix(fullPath), exclusions))
            return false;
        return !filter || filter->IsValid(item, true);
    } catch (...) {
        return false;
    }
}

void TSourceInfoRoot::SetProfileFilter(const fileprops::TFilterItemList& filter, bool enabled)
{
    auto copy = std::make_shared<const fileprops::TFilterItemList>(filter);
    QMutexLocker lock(&FFilterLock);
    FProfileFilter = std::move(copy);
    FProfileFilterEnabled = enabled;
}

qsizetype TSourceInfoRoot::TestFilters(const TSourceInfoList& all, const TExclusionFilter& exclusions,
                                       std::vector<std::uint8_t>& valid) const
{
    // Items leave the store only into the retired list, which is freed only
    // once no snapshot holds them: testing them outside the store's lock is safe.
    const std::shared_ptr<const fileprops::TFilterItemList> filter = ProfileFilterInForce();
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kMovedItemsPerThread;
    if (filter && !TestsOnAnyThread(*filter))
        parallel.Threads = 1;
    const std::vector<qsizetype> ranges = ParallelRanges(all.size(), parallel);
    valid.assign(static_cast<std::size_t>(all.size()), 0);
    std::vector<qsizetype> passed(ranges.size());
    ParallelForRanges(
        ranges,
        [&](qsizetype range, qsizetype begin, qsizetype end) {
            qsizetype passedHere = 0;
            for (qsizetype i = begin; i < end; ++i) {
                TSourceInfo* item = all.at(i);
                const bool isValid = IsValidSource(*item, item->FullPath(), exclusions, filter.get());
                item->SetValid(isValid);
                valid[static_cast<std::size_t>(i)] = isValid ? 1 : 0;
                passedHere += isValid ? 1 : 0;
            }
            passed[static_cast<std::size_t>(range)] = passedHere;
        },
        parallel);
    return std::accumulate(passed.begin(), passed.end(), qsizetype{ 0 });
}

void TSourceInfoRoot::FillList(TSourceInfoList& sources, TSourceInfoList& filtered, const TExclusionFilter& exclusions)
{
    TListBuild build = BuildListsBy(exclusions, nullptr, {});
    sources = std::move(build.Shown);
    filtered = std::move(build.Filtered);
    FExcludedCount.store(static_cast<int>(filtered.size()));
}

// The stored items of one generation, and the orders made of them so far.
// Each is made once and never changed: builds on several threads share them.
struct TSourceInfoRoot::TStoreOrders {
    std::uint64_t Generation = 0;
    TSourceInfoList Items;
    // The places of Items by full path (ordinal); null until a build needs them.
    std::shared_ptr<const std::vector<std::uint32_t>> ByPath;
    // Each item's rank among the paths ignoring case (TieRanksOf); null
    // until a build sorts by a kind whose values may change.
    std::shared_ptr<const std::vector<std::uint32_t>> TieRanks;
    // Items by the values of ValueSorting's kind, ascending (a kind whose
    // values follow from the path alone); null until a build sorts by one.
    std::shared_ptr<const TValueOrder> ByValue;
    TSortingSettings ValueSorting;

    // Whether ByValue is the order of `sorting` in either direction.
    bool HasValueOrder(const TSortingSettings& sorting) const
    {
        return ByValue && ValueSorting.FKind == sorting.FKind && ValueSorting.FNumbersByValue == sorting.FNumbersByValue
               && ValueSorting.FIgnoreLeadingZeros == sorting.FIgnoreLeadingZeros;
    }
};

std::shared_ptr<const TSourceInfoRoot::TStoreOrders> TSourceInfoRoot::OrdersOf(std::uint64_t generation) const
{
    {
        QMutexLocker lock(&FOrdersLock);
        if (FOrders && FOrders->Generation == generation)
            return FOrders;
    }
    auto orders = std::make_shared<TStoreOrders>();
    FillListWithoutUsingFilter(orders->Items, orders->Generation);
    return orders;
}

void TSourceInfoRoot::KeepOrders(std::shared_ptr<const TStoreOrders> orders)
{
    QMutexLocker lock(&FOrdersLock);
    if (FOrders && FOrders->Generation > orders->Generation)
        return;
    if (FOrders && FOrders->Generation == orders->Generation && FOrders != orders) {
        // Another build of the same items kept what it made: keep both.
        auto merged = std::make_shared<TStoreOrders>(*orders);
        if (!merged->ByPath)
            merged->ByPath = FOrders->ByPath;
        if (!merged->TieRanks)
            merged->TieRanks = FOrders->TieRanks;
        if (!merged->ByValue) {
            merged->ByValue = FOrders->ByValue;
            merged->ValueSorting = FOrders->ValueSorting;
        }
        orders = std::move(merged);
    }
    FOrders = std::move(orders);
}

void TSourceInfoRoot::PreparePathOrders()
{
    // Below this many items a build makes them in a moment itself.
    constexpr qsizetype kPreparedFrom = 16384;
    std::uint64_t generation = 0;
    TListHold hold = HoldSnapshot(generation);
    auto prepared = std::make_shared<TStoreOrders>();
    {
        QMutexLocker lock(&FOrdersLock);
        if (!FOrders || FOrders->Generation != generation || FOrders->Items.size() < kPreparedFrom
            || (FOrders->ByPath && FOrders->TieRanks))
            return;
        if (FPrepared.valid()
            && (FPreparedGeneration == generation
                || FPrepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
            return;
        // Only the items: the value order kept meanwhile stays (KeepOrders).
        prepared->Generation = generation;
        prepared->Items = FOrders->Items;
        prepared->ByPath = FOrders->ByPath;
        prepared->TieRanks = FOrders->TieRanks;
    }
    auto done = std::make_shared<std::promise<void>>();
    {
        QMutexLocker lock(&FOrdersLock);
        FPrepared = done->get_future().share();
        FPreparedGeneration = generation;
    }
    // The one before has ended: this joins its thread at once.
    FPreparing = std::make_unique<TBackgroundWork>();
    FPreparing->Start([this, prepared, done, hold = std::move(hold)] {
        try {
            if (!prepared->ByPath)
                prepared->ByPath = std::make_shared<const std::vector<std::uint32_t>>(PathOrderOf(prepared->Items));
            prepared->TieRanks =
                std::make_shared<const std::vector<std::uint32_t>>(TieRanksOf(prepared->Items, *prepared->ByPath));
            KeepOrders(prepared);
        } catch (...) {
            // A build that finds none makes them itself.
        }
        done->set_value();
    });
}

std::shared_ptr<const TSourceInfoRoot::TStoreOrders> TSourceInfoRoot::PreparedOrdersOf(std::uint64_t generation)
{
    std::shared_future<void> prepared;
    {
        QMutexLocker lock(&FOrdersLock);
        if (!FPrepared.valid() || FPreparedGeneration != generation)
            return nullptr;
        prepared = FPrepared;
    }
    prepared.wait();
    QMutexLocker lock(&FOrdersLock);
    return FOrders && FOrders->Generation == generation ? FOrders : nullptr;
}

TListBuild TSourceInfoRoot::BuildLists(const TExclusionFilter& exclusions, const TSortingSettings& sorting,
                                       const std::function<bool()>& canceled)
{
    return BuildListsBy(exclusions, &sorting, canceled);
}

TListBuild TSourceInfoRoot::BuildListsBy(const TExclusionFilter& exclusions, const TSortingSettings* sorting,
                                         const std::function<bool()>& canceled)
{
    TListBuild build;
    std::uint64_t generation = 0;
    build.Hold = HoldSnapshot(generation);
    const auto stop = [&] {
        build.Canceled = build.Canceled || (canceled && canceled());
        return build.Canceled;
    };
    // The items of this generation are in the store as long as the hold
    // lives, and those stored since (a later generation) at least as long.
    std::shared_ptr<const TStoreOrders> kept = OrdersOf(generation);
    const TSourceInfoList& items = kept->Items;
    std::vector<std::uint8_t> valid;
    const qsizetype passed = TestFilters(items, exclusions, valid);
    if (stop()) {
        KeepOrders(kept);
        return build;
    }
    auto orders = std::make_shared<TStoreOrders>(*kept);
    // The order by path, and for sizes and dates the ranks, from a
    // preparation of these items where one runs or ran.
    const bool sortsByValues = sorting && !IsPathDerivedKind(sorting->FKind);
    if ((!orders->ByPath && (passed < items.size() || !sorting || sortsByValues))
        || (!orders->TieRanks && sortsByValues)) {
        if (const std::shared_ptr<const TStoreOrders> prepared = PreparedOrdersOf(generation)) {
            if (!orders->ByPath)
                orders->ByPath = prepared->ByPath;
            if (!orders->TieRanks)
                orders->TieRanks = prepared->TieRanks;
        }
    }
    // The filtered items by path; so the shown ones when no sorting is given.
    if (passed < items.size() || !sorting) {
        if (!orders->ByPath)
            orders->ByPath = std::make_shared<const std::vector<std::uint32_t>>(PathOrderOf(items));
        build.Filtered = PickItems(items, orders->ByPath.get(), valid, 0);
        if (!sorting)
            build.Shown = PickItems(items, orders->ByPath.get(), valid, 1);
    }
    if (stop()) {
        KeepOrders(std::move(orders));
        return build;
    }
    if (sorting && IsPathDerivedKind(sorting->FKind)) {
        // A stable pick of a sorted list is the sorted pick: the order of
        // all items serves every filter and, read backwards run by run,
        // both directions.
        if (!orders->HasValueOrder(*sorting)) {
            orders->ByValue = std::make_shared<const TValueOrder>(OrderByValue(items, *sorting));
            orders->ValueSorting = *sorting;
        }
        if (stop()) {
            KeepOrders(std::move(orders));
            return build;
        }
        const std::vector<std::uint32_t> places = PlacesInDirection(*orders->ByValue, sorting->FDirection);
        build.Shown = PickItems(items, &places, valid, 1);
    } else if (sorting) {
        // Sizes, dates and the results of a preview may change while the
        // items stay: their values are read anew each time, and only the
        // order of equal ones (by path) is kept.
        if (!orders->ByPath)
            orders->ByPath = std::make_shared<const std::vector<std::uint32_t>>(PathOrderOf(items));
        if (!orders->TieRanks)
            orders->TieRanks = std::make_shared<const std::vector<std::uint32_t>>(TieRanksOf(items, *orders->ByPath));
        if (stop()) {
            KeepOrders(std::move(orders));
            return build;
        }
        const TValueOrder byValue = OrderByValue(items, *sorting, orders->TieRanks.get());
        const std::vector<std::uint32_t> places = PlacesInDirection(byValue, sorting->FDirection);
        build.Shown = PickItems(items, &places, valid, 1);
    }
    // What this pass made serves the next one also when this one is moot.
    KeepOrders(std::move(orders));
    stop();
    return build;
}

void TSourceInfoRoot::FillListWithoutUsingFilter(TSourceInfoList& list) const
{
    std::uint64_t generation = 0;
    FillListWithoutUsingFilter(list, generation);
}

void TSourceInfoRoot::FillListWithoutUsingFilter(TSourceInfoList& list, std::uint64_t& generation) const
{
    list.clear();
    QMutexLocker lock(&FLock);
    generation = FGeneration;
    std::array<qsizetype, kShards + 1> firsts{};
    for (std::size_t shard = 0; shard < kShards; ++shard)
        firsts[shard + 1] = firsts[shard] + FDict[shard].size();
    list.resize(firsts[kShards]);
    TSourceInfo** places = list.data();
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kMovedItemsPerThread;
    TParallelOptions byShard;
    byShard.Threads = ParallelThreadCount(firsts[kShards], parallel);
    ParallelFor(
        static_cast<qsizetype>(kShards),
        [&](qsizetype s) {
            const auto shard = static_cast<std::size_t>(s);
            std::copy(FDict[shard].cbegin(), FDict[shard].cend(), places + firsts[shard]);
        },
        byShard);
}

TListHold TSourceInfoRoot::HoldSnapshot(std::uint64_t& generation)
{
    // The snapshot is numbered and held before the lock is released: no
    // item in it can be freed in between.
    QMutexLocker lock(&FLock);
    generation = FGeneration;
    return std::make_shared<TSnapshotHold>(FHeld, FHeld->Numbers, FHeld->Lock, ++FSnapshot);
}

TListHold TSourceInfoRoot::SnapshotItems(TSourceInfoList& list)
{
    std::uint64_t generation = 0;
    TListHold hold = HoldSnapshot(generation);
    FillListWithoutUsingFilter(list);
    return hold;
}

void TSourceInfoRoot::FreeRetired()
{
    auto freed = std::make_shared<std::vector<std::unique_ptr<TSourceInfo>>>();
    {
        QMutexLocker lock(&FLock);
        if (FRetiredHolds > 0)
            return;
        // An item is in every snapshot up to the one taken last before it left.
        const std::uint64_t earliest = FHeld->Earliest();
        const auto kept = std::stable_partition(FRetired.begin(), FRetired.end(),
                                                [earliest](const TRetired& item) { return item.Snapshot >= earliest; });
        for (auto it = kept; it != FRetired.end(); ++it)
            freed->push_back(std::move(it->Item));
        FRetired.erase(kept, FRetired.end());
    }
    if (freed->empty())
        return;
    // Freeing a hundred thousand items takes a while: not on the window's thread.
    FFreeing.reset();
    FFreeing = std::make_unique<TBackgroundWork>();
    FFreeing->Start([freed] { ClearOnAllCores(*freed); });
}

void TSourceInfoRoot::HoldRetired()
{
    QMutexLocker lock(&FLock);
    ++FRetiredHolds;
}

void TSourceInfoRoot::ReleaseRetired()
{
    QMutexLocker lock(&FLock);
    if (FRetiredHolds > 0)
        --FRetiredHolds;
}

int TSourceInfoRoot::RetiredCount() const
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FRetired.size());
}

TStoredItems StoredItemsOf(const TSourceInfoRoot& root)
{
    return [&root] {
        TSourceInfoList items;
        root.FillListWithoutUsingFilter(items);
        return items;
    };
}

// --- TSources --------------------------------------------------------------

TSources::TSources(TSourceInfoRoot& root, TActionHandler& handler, TMessenger& messenger)
    : FRoot(root)
    , FHandler(handler)
    , FMessenger(messenger)
{
    FHandler.AddReceiver(this);
}

TSources::~TSources()
{
    FHandler.RemoveReceiver(this);
}

TSources* TSources::Instance()
{
    return gSources;
}

TInvalidFiles* TInvalidFiles::Instance()
{
    return gInvalidFiles;
}

bool TSources::GetItemInfo(int index, TSourceInfo*& item) const
{
    item = index >= 0 && index < FSourceList.size() ? FSourceList.at(index) : nullptr;
    return item != nullptr;
}

bool TSources::GetSelectedItemInfo(TSourceInfo*& item) const
{
    item = nullptr;
    if (FSelPath.isEmpty())
        return false;
    // Asked again and again for the one file, and a long list is long to walk.
    if (FFoundPath == FSelPath) {
        item = FFound;
        return item != nullptr;
    }
    for (TSourceInfo* candidate : FSourceList) {
        if (candidate->FullPath() == FSelPath) {
            item = candidate;
            break;
        }
    }
    FFoundPath = FSelPath;
    FFound = item;
    return item != nullptr;
}

TCountInfo TSources::GetCountInfo() const
{
    return FRoot.CountInfo();
}

TExclusionFilter TSources::CurrentExclusions()
{
    const TOptions* options = TOptions::Instance();
    return options ? options->ExclusionFilter() : TExclusionFilter();
}

TSortingSettings TSources::CurrentSorting()
{
    TSortingSettings sorting;
    if (const TSettings* settings = TSettings::Instance())
        sorting.Assign(settings->FSorting);
    return sorting;
}

void TSources::RebuildLists()
{
    ApplyLists(FRoot.BuildLists(CurrentExclusions(), CurrentSorting()));
}

void TSources::ApplyLists(TListBuild build)
{
    FSourceList = std::move(build.Shown);
    FFilteredList = std::move(build.Filtered);
    FHold = std::move(build.Hold);
    FFoundPath.clear();
    FFound = nullptr;
    FRoot.SetExcludedCount(static_cast<int>(FFilteredList.size()));
    ClearProvisional();
    FMessenger.InformReceivers(MSG_SOURCE_LIST_FILLED);
    // Only the snapshots that windows still show hold removed items now.
    FRoot.FreeRetired();
    FMessenger.InformReceivers(MSG_SOURCE_LIST_REBUILT);
}

void TSources::CountChangedFiles()
{
    // The full preview compares lines only for the file on display; every
    // other file carries the flag its processing set (what the file list's
    // "Geändert" column shows), so both count. A long list is counted on all
    // cores: each item answers under its own lock.
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kMovedItemsPerThread;
    const std::vector<qsizetype> ranges = ParallelRanges(FSourceList.size(), parallel);
    std::vector<qsizetype> changedIn(ranges.size());
    ParallelForRanges(
        ranges,
        [&](qsizetype range, qsizetype begin, qsizetype end) {
            qsizetype changed = 0;
            for (qsizetype i = begin; i < end; ++i) {
                const TSourceInfo* item = FSourceList.at(i);
                changed += item->Changed() || item->DiffInfo().ChangedLines() != 0 ? 1 : 0;
            }
            changedIn[static_cast<std::size_t>(range)] = changed;
        },
        parallel);
    FRoot.SetChangesCount(static_cast<int>(std::accumulate(changedIn.begin(), changedIn.end(), qsizetype{ 0 })));
}

void TSources::SetProvisional(TListBuild build)
{
    TListSnapshot shown{ std::move(build.Shown), std::move(build.Hold) };
    QMutexLocker lock(&FProvisionalLock);
    // The one let go of here is freed by the next rebuild.
    std::swap(FProvisional, shown);
    ++FProvisionalSerial;
}

std::optional<TListSnapshot> TSources::TakeProvisional(int& serial) const
{
    QMutexLocker lock(&FProvisionalLock);
    if (FProvisionalSerial == serial || !FProvisional.Hold)
        return std::nullopt;
    serial = FProvisionalSerial;
    return FProvisional;
}

void TSources::ClearProvisional()
{
    TListSnapshot dropped;
    QMutexLocker lock(&FProvisionalLock);
    std::swap(FProvisional, dropped);
    ++FProvisionalSerial;
}

void TSources::OnStateChanged()
{
    TActionStates& states = FHandler.States();
    if (!states.IsToExecute(states.UpdateDisplayStates()))
        return;
    states.UpdateDisplayStates().MarkAsStarted();
    CountChangedFiles();
    states.UpdateDisplayStates().MarkAsExecuted();
}

// --- TUpdater --------------------------------------------------------------

TUpdater::TUpdater(TSourceInfoRoot& root, TActionStates& states, TMessenger& messenger, TFileInfoReader& reader,
                   QStringList folders, QList<TBookedSource> files, TAddSettings settings, TFileFoundHook hook)
    : FRoot(root)
    , FStates(states)
    , FMessenger(messenger)
    , FReader(reader)
    , FFolders(std::move(folders))
    , FFiles(std::move(files))
    , FSettings(std::move(settings))
    , FHook(std::move(hook))
{
}

bool TUpdater::IsCanceled() const
{
    return FStates.IsCanceled();
}

void TUpdater::run()
{
    AddBookedItems();
    TActionState& state = FStates.AddItems();
    if (IsCanceled())
        state.MarkAsCanceled();
    else
        state.MarkAsExecuted();
    // A new booking follows at once; its run reports the end.
    if (state.Planned() <= state.Started())
        FMessenger.InformReceiversUsingPost(MSG_ADDING_FILES_FINISHED);
}

void TUpdater::AddBookedItems()
{
    // One gathering for the whole booking: the rules for links met in walks
    // need every folder of the run. What it leaves out goes to the reader's
    // list, which the window shows when adding has ended.
    RegisterGatheringTexts();
    TGatherSettings gather;
    gather.Recursive = FSettings.IncludeSubFolders;
    gather.Exclusions = FSettings.Exclusions;
    gather.Canceled = [this] { return IsCanceled(); };
    QList<TBookedSource> sources;
    sources.reserve(FFolders.size() + FFiles.size());
    for (const QString& folder : std::as_const(FFolders))
        sources.append({ folder, {} });
    sources.append(FFiles);
    const TGathering gathered = GatherSources(sources, gather);
    if (gathered.LeftoversRemoved > 0)
        FRoot.AddLeftoversRemoved(gathered.LeftoversRemoved);
    for (const TLeftOutFile& file : gathered.LeftOut)
        FReader.AddLeftOut(file.Path, QString::fromUtf16(LeftOutReasonText(file.Reason)), file.Detail);
    if (gathered.Canceled)
        return;
    // Reading a file's information (its code page) costs a read of its
    // head: several threads share the work, and each stores what it read in
    // batches, so they seldom wait for the store's lock.
    constexpr std::size_t kBatch = 256;
    TParallelOptions parallel;
    parallel.MinItemsPerThread = TSourceInfoRoot::kReadItemsPerThread;
    parallel.IsCanceled = [this] { return IsCanceled(); };
    // Rows appear as the files are read: this thread builds a list of what
    // is stored now and then, spaced by at least twice the time a build took.
    using TClock = std::chrono::steady_clock;
    TClock::time_point nextList = TClock::now() + kFirstProvisionalList;
    int listedCount = -1;
    if (FProvisional) {
        parallel.Beat = std::chrono::milliseconds(20);
        parallel.WhileWaiting = [&] {
            const int stored = FRoot.FileCount();
            if (TClock::now() < nextList || stored == listedCount || IsCanceled())
                return;
            const TClock::time_point started = TClock::now();
            TListBuild build =
                FRoot.BuildLists(FSettings.Exclusions, FSettings.Sorting, [this] { return IsCanceled(); });
            if (!build.Canceled)
                FProvisional(std::move(build));
            listedCount = stored;
            nextList =
                TClock::now() + std::max<TClock::duration>(kProvisionalListSpacing, 2 * (TClock::now() - started));
        };
    }
    RunParallel(static_cast<qsizetype>(gathered.Files.size()), parallel, [&](TParallelQueue& queue) {
        std::vector<std::unique_ptr<TSourceInfo>> batch;
        batch.reserve(kBatch);
        qsizetype i = 0;
        while (queue.Next(i)) {
            const TGatheredFile& file = gathered.Files[static_cast<size_t>(i)];
            if (FHook)
                FHook(file.Path);
            if (auto item = TSourceInfoRoot::ReadNewItem(file, FSettings, FReader))
                batch.push_back(std::move(item));
            if (batch.size() == kBatch)
                FRoot.StoreItems(batch);
        }
        FRoot.StoreItems(batch);
    });
}

// --- TPlanner --------------------------------------------------------------

TPlanner::TPlanner(TSourceInfoRoot& root, TSources& sources, TInvalidFiles& invalidFiles, TActionHandler& handler,
                   TMessenger& messenger, TFileInfoReader& reader)
    : FRoot(root)
    , FSources(sources)
    , FInvalidFiles(invalidFiles)
    , FHandler(handler)
    , FStates(handler.States())
    , FMessenger(messenger)
    , FReader(reader)
    , FContext(std::make_unique<QObject>())
{
    FHandler.AddReceiver(this);
}

TPlanner::~TPlanner()
{
    FHandler.RemoveReceiver(this);
    WaitForThreads();
}

TPlanner* TPlanner::Instance()
{
    return gPlanner;
}

void TPlanner::BookAddItems(const QStringList& names)
{
    QMutexLocker booking(&gBookingLock);
    {
        QMutexLocker lock(&FNewItemsLock);
        for (const QString& name : names)
            FNewItems.append({ name, {} });
    }
    FStates.AddItems().MarkAsPlanned();
}

void TPlanner::BookAddItems(const QList<TBookedSource>& sources)
{
    QMutexLocker booking(&gBookingLock);
    {
        QMutexLocker lock(&FNewItemsLock);
        FNewItems.append(sources);
    }
    FStates.AddItems().MarkAsPlanned();
}

void TPlanner::BookRemoveItems(const QStringList& names)
{
    QMutexLocker booking(&gBookingLock);
    {
        QMutexLocker lock(&FItemsToDel.Lock);
        FItemsToDel.List.append(names);
    }
    FStates.DelItems().MarkAsPlanned();
}

void TPlanner::BookClear()
{
    QMutexLocker booking(&gBookingLock);
    FStates.ClearList().MarkAsPlanned();
}

QStringList TPlanner::CurrentFoldersToAdd() const
{
    QMutexLocker lock(&FNewItemsLock);
    return FCurrentFoldersToAdd;
}

QStringList TPlanner::CurrentFilesToAdd() const
{
    QMutexLocker lock(&FNewItemsLock);
    return FCurrentFilesToAdd;
}

QStringList TPlanner::NewItems() const
{
    QMutexLocker lock(&FNewItemsLock);
    QStringList names;
    for (const TBookedSource& source : FNewItems)
        names.append(source.Path);
    return names;
}

void TPlanner::OnStateChanged()
{
    TActionStates& s = FStates;
    if (s.IsToExecute(s.CancelAddItems())) {
        s.CancelAddItems().MarkAsStarted();
        {
            QMutexLocker lock(&FNewItemsLock);
            FCurrentFoldersToAdd.clear();
            FCurrentFilesToAdd.clear();
            FCurrentFileSources.clear();
            FNewItems.clear();
        }
        s.CancelAddItems().MarkAsExecuted();
    } else if (s.IsToExecute(s.AddItems())) {
        StartAdding();
    } else if (s.IsToExecute(s.CheckFileParameters())) {
        StartChecking();
    } else if (s.IsToExecute(s.ClearList())) {
        s.ClearList().MarkAsStarted();
        FSources.SetSelPath(QString());
        {
            QMutexLocker lock(&FItemsToDel.Lock);
            FItemsToDel.List.clear();
            FRoot.Clear();
        }
        s.ClearList().MarkAsExecuted();
    } else if (s.IsToExecute(s.DelItems())) {
        s.DelItems().MarkAsStarted();
        {
            QMutexLocker lock(&FItemsToDel.Lock);
            for (const QString& path : std::as_const(FItemsToDel.List))
                FRoot.Remove(path);
            FItemsToDel.List.clear();
        }
        s.DelItems().MarkAsExecuted();
    } else if (s.IsToExecute(s.UpdateList())) {
        StartRebuild();
    }
}

void TPlanner::StartAdding()
{
    FStates.AddItems().MarkAsStarted();
    FreeFinishedThreads();
    QStringList folders;
    QList<TBookedSource> files;
    {
        QMutexLocker lock(&FNewItemsLock);
        FCurrentFoldersToAdd.clear();
        FCurrentFilesToAdd.clear();
        FCurrentFileSources.clear();
        for (const TBookedSource& source : std::as_const(FNewItems)) {
            const QString path = TSourceInfoRoot::KeyOf(source.Path);
            if (path.isEmpty())
                continue;
            // Anything that is no folder is the gathering's to take or to
            // report (gone, a pipe, a device): nothing is dropped unseen.
            if (source.WalkRoot.isEmpty() && KindOfPath(path) == TEntryKind::Folder) {
                FCurrentFoldersToAdd.append(path);
            } else {
                FCurrentFilesToAdd.append(path);
                FCurrentFileSources.append({ path, source.WalkRoot });
            }
        }
        FNewItems.clear();
        folders = FCurrentFoldersToAdd;
        files = FCurrentFileSources;
    }
    FMessenger.InformReceivers(MSG_ADDING_FILES_STARTED);
    FSources.ClearProvisional();
    FUpdater = std::make_unique<TUpdater>(FRoot, FStates, FMessenger, FReader, std::move(folders), std::move(files),
                                          TAddSettings::Current(), FFileFoundHook);
    FUpdater->SetProvisionalSink([this](TListBuild build) { FSources.SetProvisional(std::move(build)); });
    FUpdater->start(QThread::HighPriority);
}

void TPlanner::StartChecking()
{
    FStates.CheckFileParameters().MarkAsStarted();
    FreeFinishedThreads();
    FChecker = std::make_unique<TFileParameterChecker>(StoredItemsOf(FRoot), FItemsToDel, FInvalidFiles, FStates,
                                                       FMessenger, TAddSettings::Current().DefaultCodePage);
    FChecker->start(QThread::HighPriority);
}

void TPlanner::StartRebuild()
{
    FStates.UpdateList().MarkAsStarted();
    FreeFinishedThreads();
    // A hundred thousand files take a while to test and sort: the window
    // keeps answering meanwhile and shows the lists it had.
    const TExclusionFilter exclusions = TSources::CurrentExclusions();
    const TSortingSettings sorting = TSources::CurrentSorting();
    FRebuildDone.store(false);
    FRebuild = std::make_unique<TBackgroundWork>();
    FRebuild->Start([this, exclusions, sorting] {
        // A new request (the next letter of a filter criterion, another
        // header click) makes this pass moot: the next one starts at once.
        const auto superseded = [this] { return FStates.IsCanceled() || FStates.UpdateList().NeedsUpdate(); };
        auto build = std::make_shared<TListBuild>(FRoot.BuildLists(exclusions, sorting, superseded));
        QMetaObject::invokeMethod(
            FContext.get(), [this, build] { FinishRebuild(std::move(*build)); }, Qt::QueuedConnection);
        FRebuildDone.store(true);
    });
}

void TPlanner::FinishRebuild(TListBuild build)
{
    TActionState& state = FStates.UpdateList();
    // Lists of a request that a newer one replaced are never shown: the
    // windows would spend their time on rows the user no longer wants.
    if (build.Canceled || state.NeedsUpdate()) {
        state.MarkAsCanceled();
    } else {
        FSources.ApplyLists(std::move(build));
        state.MarkAsExecuted();
        // The next filter letter that leaves files out, or the first click
        // on a size or a date, finds them made.
        FRoot.PreparePathOrders();
    }
    // The rows the user waits for follow at once.
    FHandler.TickSoon();
}

void TPlanner::FreeFinishedThreads()
{
    // A thread marks its state before it returns: the scheduler may hand out
    // the next state a moment before the thread has ended.
    WaitForThreads();
    FUpdater.reset();
    FChecker.reset();
    FRebuild.reset();
}

bool TPlanner::WaitForThreads(unsigned long msecs)
{
    const QDeadlineTimer deadline(msecs == ULONG_MAX ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                     : QDeadlineTimer(static_cast<qint64>(msecs)));
    bool ended = true;
    if (FUpdater)
        ended = FUpdater->wait(deadline) && ended;
    if (FChecker)
        ended = FChecker->wait(deadline) && ended;
    if (FRebuild) {
        // It posts its lists and ends at once.
        if (msecs == ULONG_MAX || FRebuildDone.load())
            FRebuild->Wait();
        else
            ended = false;
    }
    return ended;
}

// --- the program-wide model ------------------------------------------------

void CreateFileListModel()
{
    FreeFileListModel();
    gRoot = new TSourceInfoRoot();
    gSources = new TSources(*gRoot, TActionHandler::Instance(), TMessenger::Instance());
    gInvalidFiles = new TInvalidFiles(*gSources, TMessenger::Instance());
    gPlanner = new TPlanner(*gRoot, *gSources, *gInvalidFiles, TActionHandler::Instance(), TMessenger::Instance(),
                            TFileInfoReader::Instance());
}

void FreeFileListModel()
{
    if (gPlanner) {
        TActionStates::Instance().RaiseCancel();
        delete gPlanner;
        gPlanner = nullptr;
    }
    delete gInvalidFiles;
    gInvalidFiles = nullptr;
    delete gSources;
    gSources = nullptr;
    delete gRoot;
    gRoot = nullptr;
}

} // namespace pyrax
