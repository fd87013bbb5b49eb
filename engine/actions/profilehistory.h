#pragma once
// The recently used profiles: at most 15 entries, newest first, kept in
// "RecentlyUsedProfiles.xml" in the data folder:
//
//   <RecentlyUsedProfiles>
//     <Items>
//       <Item0><ProfileType>proUser</ProfileType><Category>Allgemein</Category>
//              <Name>Tabs</Name><UseSettings>True</UseSettings></Item0>
//       ...
//   </RecentlyUsedProfiles>
//
// An entry is the same profile as another when type, category and name are
// equal, so an example and a shared profile of the same name (both without a
// category) keep separate entries and each loads its own file.

#include "engine/actions/profileio.h"
#include "runtime/storage/properties.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

namespace pyrax {

// One recently used profile.
class TProfileHistoryInfo : public TStoredObject {
public:
    // Registers the store's texts (the caption's "Beispiele") on first use.
    TProfileHistoryInfo();
    TProfileHistoryInfo(TProfileType type, const QString& category, const QString& name, bool useSettings);

    // The menu caption "<category> - name"; the category is the translated
    // "Beispiele" when empty.
    QString GetCaption() const;
    // Whether the file the entry names exists: the user, shared or example
    // profile file by its type; false for the other types.
    bool FileExists() const;
    // The file the entry names by its type; empty for proParam and proHistory.
    QString FileName() const;
    // True when type, category and name are equal.
    bool SameProfile(const TProfileHistoryInfo& other) const;

    // Stored: ProfileType, Category, Name, UseSettings.
    static const TPropertyTable& PropertyTable();
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }

    TProfileType FProfileType = TProfileType::proUser;
    QString FCategory;
    QString FName;
    bool FUseSettings = false;
};

class TProfileHistory {
public:
    // The most entries kept.
    static constexpr int kMaxEntries = 15;

    // An empty list, kept in the data folder's "RecentlyUsedProfiles.xml".
    TProfileHistory();
    // An empty list kept in `fileName` (tests).
    explicit TProfileHistory(const QString& fileName);

    // The program-wide list; null before CreateInstance and after FreeInstance.
    static TProfileHistory* Instance();
    // Creates the program-wide list, empty (replacing any).
    static TProfileHistory& CreateInstance();
    // Frees the program-wide list.
    static void FreeInstance();

    // Empties the list and reads the file (when it exists and is well-formed):
    // every element "Item0" ... up to the number of children of "Items" minus 1.
    // Entries whose file is gone (user and shared profiles), entries without a
    // name and entries of a type that names no file are dropped; examples are
    // kept without a test. The list is not cut to the maximum here.
    void Reload();
    // Moves the entry of the same profile to the front, taking `info`'s
    // use-settings flag, or inserts `info` at the front and drops entries from
    // the end beyond kMaxEntries; then writes the file (failures are ignored).
    void Add(std::unique_ptr<TProfileHistoryInfo> info);
    // The number of entries.
    int GetCount() const { return static_cast<int>(FList.size()); }
    // The entry at `index` (0 is the newest); null outside the list.
    const TProfileHistoryInfo* GetItem(int index) const;
    // The file the list is kept in.
    const QString& FileName() const { return FFileName; }

private:
    bool Save() const;

    QString FFileName;
    std::vector<std::unique_ptr<TProfileHistoryInfo>> FList;
};

} // namespace pyrax
