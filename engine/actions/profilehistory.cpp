/*
 * Reads, updates and writes the list of recently used profiles. Reload clears the list and
 * rebuilds it from the XML file through the stored-property table of TProfileHistoryInfo, dropping
 * entries whose file cannot be resolved. Add moves a matching entry to the front, or inserts a new
 * one there, and then calls Save, which rewrites the whole file with elements numbered from Item0
 * by position. Entries match by SameProfile, so UseSettings is not part of an entry's identity.
 * The program-wide list lives in a function-local static reached through Instance, CreateInstance
 * and FreeInstance.
 */
#include "engine/actions/profilehistory.h"

#include "engine/config/pathes.h"
#include "runtime/storage/xml.h"
#include "runtime/system/translation.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <mutex>

namespace pyrax {

namespace {

constexpr const char16_t* kSamples = u"Beispiele";

// The once_flag lets registration run a single time however many infos or histories are built;
// every constructor calls it, so the sample text is registered before any GetCaption translates
// it.
void RegisterHistoryTexts()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterTexts({ kSamples }); });
}

std::unique_ptr<TProfileHistory>& ProgramHistory()
{
    static std::unique_ptr<TProfileHistory> instance;
    return instance;
}

// Element names carry the position: index 0 gives "Item0" and 14 gives "Item14". Reload and Save
// both use this, so the two must agree on the numbering.
QString ItemName(int index)
{
    return QStringLiteral("Item") + QString::number(index);
}

} // namespace

TProfileHistoryInfo::TProfileHistoryInfo()
{
    RegisterHistoryTexts();
}

TProfileHistoryInfo::TProfileHistoryInfo(TProfileType type, const QString& category, const QString& name,
                                         bool useSettings)
    : FProfileType(type)
    , FCategory(category)
    , FName(name)
    , FUseSettings(useSettings)
{
    RegisterHistoryTexts();
}

QString TProfileHistoryInfo::GetCaption() const
{
    // An empty category (examples and shared profiles are created without one) shows the
    // translated sample text, so a sample named "N" reads "<Beispiele> - N" when that text is left
    // untranslated.
    const QString category = FCategory.isEmpty() ? Tr(QString::fromUtf16(kSamples)) : FCategory;
    return QStringLiteral("<%1> - %2").arg(category, FName);
}

QString TProfileHistoryInfo::FileName() const
{
    // Only the user type uses the category; sample and shared files are found by name alone. Any
    // other type yields an empty name, which FileExists and Reload treat as no file.
    switch (FProfileType) {
    case TProfileType::proUser:
        return GetProfileFileName(FCategory, FName);
    case TProfileType::proSample:
        return GetSampleProfileFileName(FName);
    case TProfileType::proSecondary:
        return GetSecondaryProfileFileName(FName);
    default:
        return QString();
    }
}

bool TProfileHistoryInfo::FileExists() const
{
    const QString file = FileName();
    // The empty check comes first, so a type without a file is never probed on disk; isFile is
    // also false for a folder of that name.
    return !file.isEmpty() && QFileInfo(file).isFile();
}

bool TProfileHistoryInfo::SameProfile(const TProfileHistoryInfo& other) const
{
    // UseSettings is left out, so adding a profile again with a different flag finds and updates
    // the old entry instead of duplicating it.
    return FProfileType == other.FProfileType && FCategory == other.FCategory && FName == other.FName;
}

const TPropertyTable& TProfileHistoryInfo::PropertyTable()
{
    using C = TProfileHistoryInfo;
    // These property names become the child element names in the file, so renaming one changes the
    // stored format.
    static const TPropertyTable table(u"TProfileHistoryInfo", {
                                                                  Property("ProfileType", &C::FProfileType),
                                                                  Property("Category", &C::FCategory),
                                                                  Property("Name", &C::FName),
                                                                  Property("UseSettings", &C::FUseSettings),
                                                              });
    return table;
}

TProfileHistory::TProfileHistory() : TProfileHistory(GetPathes().OfFile.RecentlyUsedProfiles)
{
}

TProfileHistory::TProfileHistory(const QString& fileName) : FFileName(fileName)
{
    RegisterHistoryTexts();
}

TProfileHistory* TProfileHistory::Instance()
{
    return ProgramHistory().get();
}

TProfileHistory& TProfileHistory::CreateInstance()
{
    ProgramHistory() = std::make_unique<TProfileHistory>();
    return *ProgramHistory();
}

void TProfileHistory::FreeInstance()
{
    ProgramHistory().reset();
}

void TProfileHistory::Reload()
{
    FList.clear();
    pugi::xml_document doc;
    if (!LoadXmlFile(FFileName, doc))
        return;
    // The list was cleared first, so a failed load or a missing Items element leaves it empty.
    const pugi::xml_node items = ChildElement(ChildElement(doc, u"RecentlyUsedProfiles"), u"Items");
    if (!items)
        return;
    // Elements are looked up by name from Item0 to Item(count-1) rather than walked in order.
    // Document order therefore does not matter, but elements numbered past count-1 are never read:
    // Item0 and Item2 alone give a count of 2, so only Item0 and Item1 are asked for.
    const int count = CountChildElements(items);
    for (int i = 0; i < count; ++i) {
        auto info = std::make_unique<TProfileHistoryInfo>();
        ReadSerializableFromXml(ChildElement(items, ItemName(i)), *info);
        // A profile whose file is gone cannot be loaded from the menu; an entry
        // that names no file at all (no name, a type of no place) neither.
        if (info->FName.isEmpty())
            continue;
        // Examples pass once a file name can be built, without a disk check; user and shared
        // entries need an existing file. Types that name no file fail both branches.
        if (info->FProfileType == TProfileType::proSample ? info->FileName().isEmpty() : !info->FileExists())
            continue;
        FList.push_back(std::move(info));
    }
}

void TProfileHistory::Add(std::unique_ptr<TProfileHistoryInfo> info)
{
    if (!info)
        return;
    const auto found =
        std::find_if(FList.begin(), FList.end(), [&info](const auto& entry) { return entry->SameProfile(*info); });
    if (found != FList.end()) {
        (*found)->FUseSettings = info->FUseSettings;
        // rotate brings the found entry to the front and moves those before it back by one,
        // keeping their order, so [A,B,C] with C found becomes [C,A,B]; the passed info is then
        // discarded.
        std::rotate(FList.begin(), found, found + 1);
    } else {
        FList.insert(FList.begin(), std::move(info));
        // Trimming happens only on insertion, so a longer list read by Reload stays long until the
        // next new entry.
        if (FList.size() > static_cast<size_t>(kMaxEntries))
            FList.resize(kMaxEntries);
    }
    // The result is ignored, so after a failed write the list in memory and the file can differ.
    Save();
}

const TProfileHistoryInfo* TProfileHistory::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return FList[static_cast<size_t>(index)].get();
}

bool TProfileHistory::Save() const
{
    pugi::xml_document doc;
    // The document is rebuilt from scratch on every save, so the numbering always follows the
    // current order with Item0 as the newest entry.
    pugi::xml_node items = doc.append_child("RecentlyUsedProfiles").append_child("Items");
    for (int i = 0; i < GetCount(); ++i) {
        pugi::xml_node item = items.append_child(ToXmlUtf8(ItemName(i)).constData());
        WriteSerializableToXml(item, *FList[static_cast<size_t>(i)]);
    }
    // Written atomically in place of the old file: a failure keeps the old list.
    return SaveDataXmlFile(doc, FFileName).Ok();
}

} // namespace pyrax
