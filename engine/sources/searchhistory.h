#pragma once
// The recently used folders and name filters of the search in files: at most
// 15 entries each, the most recent first, kept in "RecentlyUsedSearchFolders.dat"
// and "RecentlyUsedSearchFilters.dat" in the data folder.
//
// The files hold one entry a line, each ended by CR LF, in UTF-8 without a
// byte-order mark. Reading takes a byte-order mark when there is one, else
// UTF-8 when the bytes are valid UTF-8, else Windows-1252, so older files read
// alike. A missing, unreadable or malformed file gives an empty or shorter
// list, never an error. Saving replaces the file atomically; a failure to
// save is ignored and the list in memory keeps its entries.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace pyrax {

class TSearchHistory {
public:
    static constexpr int kMaxEntries = 15;
    // Files larger than this are not history files and are ignored.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    virtual ~TSearchHistory() = default;

    // Moves a listed entry to the head, or inserts a new one there and drops
    // entries from the end beyond 15; then saves the list. Empty entries are ignored.
    void Add(const QString& entry);
    // Reads the file again (the list is emptied first): its lines in order,
    // each unless already listed or not kept (see KeepsEntry), at most 15.
    void Reload();

    int Count() const { return static_cast<int>(FItems.size()); }
    // The entry at a 0-based index; empty when out of range.
    QString GetItem(int index) const { return FItems.value(index); }
    const QStringList& Items() const { return FItems; }
    const QString& FileName() const { return FFileName; }

protected:
    TSearchHistory(const QString& fileName, Qt::CaseSensitivity sameEntry);
    // Whether a line read from the file is taken into the list.
    virtual bool KeepsEntry(const QString& entry) const;

private:
    qsizetype IndexOf(const QString& entry) const;
    void Save() const;

    QString FFileName;
    Qt::CaseSensitivity FSameEntry;
    QStringList FItems;
};

// The folders searched; entries compare exactly (paths are case-sensitive),
// and reading keeps only folders that exist.
class TSearchFolderHistory : public TSearchHistory {
public:
    // Reads `fileName` (the data folder's "RecentlyUsedSearchFolders.dat" when empty).
    explicit TSearchFolderHistory(const QString& fileName = {});

    // The program-wide history; null before CreateInstance and after FreeInstance.
    static TSearchFolderHistory* Instance();
    // Creates the program-wide history and reads its file.
    static TSearchFolderHistory& CreateInstance();
    static void FreeInstance();

protected:
    bool KeepsEntry(const QString& entry) const override;
};

// The name filters as typed ("*.txt;*.csv"); entries compare without regard to case.
class TSearchFilterHistory : public TSearchHistory {
public:
    // Reads `fileName` (the data folder's "RecentlyUsedSearchFilters.dat" when empty).
    explicit TSearchFilterHistory(const QString& fileName = {});

    static TSearchFilterHistory* Instance();
    static TSearchFilterHistory& CreateInstance();
    static void FreeInstance();
};

} // namespace pyrax
