#include "ui/filelists/foldercheckmodel.h"

#include <QtCore/QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pyrax {

QString FolderOfSelectionEntry(const QString& entry)
{
    QString path = entry;
    if (path.endsWith(u'*'))
        path.chop(1);
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

TFolderCheckModel::TFolderCheckModel(QObject* parent) : QFileSystemModel(parent)
{
    // Hidden folders too: a project's ".config" or ".github" is as much a
    // source as any other folder, and the user decides what to tick.
    setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | QDir::Hidden);
    // Read-only stops the model from renaming or moving anything on disk; the ticks are kept in
    // FTicked, not in the file system.
    setReadOnly(true);
    setResolveSymlinks(false);
}

QStringList TFolderCheckModel::SelectionList() const
{
    // QSet has no set order, so the entries are sorted to give the same list for the same ticks.
    QStringList folders(FTicked.cbegin(), FTicked.cend());
    std::sort(folders.begin(), folders.end());
    QStringList entries;
    entries.reserve(folders.size());
    for (const QString& folder : std::as_const(folders))
        entries.append(folder == u"/"_s ? u"/*"_s : folder + u"/*"_s);
    return entries;
}

// Replaces the whole set. The old ticks are announced as well as the new ones, so a folder that
// lost its tick and the parents that lose their partial box repaint too. Entries that give an
// empty folder are skipped, and duplicates collapse in the set.
void TFolderCheckModel::SetSelectionList(const QStringList& entries)
{
    const QSet<QString> old = FTicked;
    FTicked.clear();
    for (const QString& entry : entries) {
        const QString folder = FolderOfSelectionEntry(entry);
        if (!folder.isEmpty())
            FTicked.insert(folder);
    }
    for (const QString& folder : old)
        AnnounceUpwards(folder);
    for (const QString& folder : std::as_const(FTicked))
        AnnounceUpwards(folder);
}

void TFolderCheckModel::SetTicked(const QString& folder, bool ticked)
{
    // Only cleaned, not made absolute: "/a/b/" and "/a/b" become the same key. The paths that
    // setData passes are already absolute.
    const QString clean = QDir::cleanPath(folder);
    if (ticked)
        FTicked.insert(clean);
    else
        FTicked.remove(clean);
    AnnounceUpwards(clean);
}

Qt::ItemFlags TFolderCheckModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QFileSystemModel::flags(index);
    if (index.isValid() && index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    // Only column 0 gets a box, and renaming, dragging and dropping are removed, so ticking is the
    // only change a user can make.
    return result & ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}

QVariant TFolderCheckModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::CheckStateRole || index.column() != 0)
        return QFileSystemModel::data(index, role);
    const QString folder = QDir::cleanPath(filePath(index));
    if (FTicked.contains(folder))
        return Qt::Checked;
    // The trailing "/" keeps "/ab" from counting as inside "/a". With FTicked = {"/a/sub"}, folder
    // "/a" gives inside "/a/", which "/a/sub" starts with, so the box is partly checked. This is a
    // linear scan of the set on every call.
    const QString inside = folder == u"/"_s ? folder : folder + u'/';
    for (const QString& ticked : FTicked) {
        if (ticked.startsWith(inside))
            return Qt::PartiallyChecked;
    }
    return Qt::Unchecked;
}

bool TFolderCheckModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != 0)
        return QFileSystemModel::setData(index, value, role);
    // Any value other than Checked unticks. The base class is bypassed, and the repaint comes from
    // AnnounceUpwards.
    SetTicked(filePath(index), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

// A parent's partial box depends on what is ticked below it, so each level up to the top gets its
// own dataChanged. Ticking "/a/sub" repaints "/a/sub", then "/a", then "/".
void TFolderCheckModel::AnnounceUpwards(const QString& folder)
{
    // Only folders the tree has met have an index; index() would read others.
    for (QModelIndex at = index(folder); at.isValid(); at = at.parent())
        emit dataChanged(at, at, { Qt::CheckStateRole });
}

} // namespace pyrax
