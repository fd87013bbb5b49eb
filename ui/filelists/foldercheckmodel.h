#pragma once
// The folder tree of the folder selection window: the file system's folders,
// hidden ones included, with a check box each. A ticked folder is chosen with all its content; a folder
// that is not ticked but holds a ticked one shows a partly set box.

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtGui/QFileSystemModel>

namespace pyrax {

class TFolderCheckModel : public QFileSystemModel {
    Q_OBJECT
public:
    explicit TFolderCheckModel(QObject* parent = nullptr);

    // The ticked folders as selection list entries ("folder/*"), sorted.
    QStringList SelectionList() const;
    // Ticks exactly the folders of `entries` ("folder/*", "folder/" or
    // "folder"; relative entries are taken from the current folder).
    void SetSelectionList(const QStringList& entries);
    void SetTicked(const QString& folder, bool ticked);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    // The box of `index` and of every folder above it may have changed.
    void AnnounceUpwards(const QString& folder);

    // Clean absolute paths, without a trailing "/" ("/" for the root).
    QSet<QString> FTicked;
};

// `entry` as a clean absolute folder path: the "*" and trailing "/" dropped.
QString FolderOfSelectionEntry(const QString& entry);

} // namespace pyrax
