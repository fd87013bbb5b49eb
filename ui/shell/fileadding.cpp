/*
 * Turns paths from the command line, drops, the open dialog and the search into bookings for the
 * planner. Entries are cleaned of a wildcard or sorted by what they name on disk. The folder they
 * share becomes the settings' LastPath, and the list then goes to TPlanner::BookAddItems. Empty
 * lists are skipped at each entry point, and a missing settings or planner instance only drops
 * that one step.
 */
#include "ui/shell/fileadding.h"

#include "engine/config/settings.h"
#include "engine/sources/sources.h"
#include "runtime/files/sourcepath.h"
#include "runtime/system/translation.h"
#include "runtime/text/stringutils.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>

namespace pyrax {
namespace {

constexpr const char16_t* kChooseFiles = u"Dateien auswählen";

QString WithSlash(const QString& folder)
{
    // Only a missing slash is added: "/a/b" becomes "/a/b/" and "/a/b/" stays as it is, so no
    // double slash appears.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString Absolute(const QString& path)
{
    return ResolveSourcePath(path);
}

// Empty lists never reach the planner. Without a planner, nothing is booked, while LastPath may
// still have been set by the caller.
void Book(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    if (TPlanner* planner = TPlanner::Instance())
        planner->BookAddItems(paths);
}

} // namespace

void RegisterFileAddingTexts()
{
    RegisterText(QString::fromUtf16(kChooseFiles));
}

QString LastPathFromList(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    QStringList folders;
    folders.reserve(paths.size());
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Only an existing file is replaced by its absolute folder; anything else, missing paths
        // included, is taken as a folder exactly as written, not made absolute.
        folders.append(info.isFile() ? WithSlash(info.absolutePath()) : WithSlash(path));
    }
    // The shared start, cut back to a whole folder: "/a/bc/" and "/a/bd/"
    // share "/a/b", which is no folder of theirs; "/a/" is.
    const QString common = GetCommonPrefix(folders);
    // Worked case: "/a/bc/" and "/a/bd/" share "/a/b", whose last slash is at index 2, giving
    // "/a/". A shared start without any slash, such as "x/" with "y/", gives an empty path.
    const qsizetype slash = common.lastIndexOf(u'/');
    return slash < 0 ? QString() : common.left(slash + 1);
}

void SetLastPathFromList(const QStringList& paths)
{
    TSettings* settings = TSettings::Instance();
    if (!settings || paths.isEmpty())
        return;
    settings->FLastPath = LastPathFromList(paths);
}

void BookAddList(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    SetLastPathFromList(paths);
    Book(paths);
}

void BookAddSources(const QList<TBookedSource>& sources)
{
    if (sources.isEmpty())
        return;
    QStringList paths;
    for (const TBookedSource& source : sources)
        paths.append(source.Path);
    SetLastPathFromList(paths);
    // LastPath comes from the plain paths, but the planner gets the whole entries together with
    // their walk folders.
    if (TPlanner* planner = TPlanner::Instance())
        planner->BookAddItems(sources);
}

void AddListWithoutWildcards(const QStringList& paths)
{
    QStringList plain;
    plain.reserve(paths.size());
    for (QString path : paths) {
        const qsizetype star = path.indexOf(u'*');
        if (star >= 0)
            path.remove(star, 1);
        plain.append(path);
    }
    BookAddList(plain);
}

TSortedSources SortSources(const QStringList& paths)
{
    TSortedSources sorted;
    for (const QString& path : paths) {
        // Empty entries are skipped before resolving, so they land in none of the three lists.
        if (path.isEmpty())
            continue;
        const QString absolute = Absolute(path);
        const QFileInfo info(absolute);
        if (info.isDir())
            sorted.Folders.append(WithSlash(absolute));
        else if (info.isFile())
            sorted.Files.append(absolute);
        else
            sorted.Others.append(absolute);
    }
    return sorted;
}

QStringList AddFilesAndFolders(const QStringList& paths)
{
    const TSortedSources sorted = SortSources(paths);
    // Others are left out of LastPath and out of the answer, but are still booked below.
    const QStringList accepted = sorted.Folders + sorted.Files;
    SetLastPathFromList(accepted);
    // Three separate bookings in a fixed order: folders, then files, then the rest.
    Book(sorted.Folders);
    Book(sorted.Files);
    Book(sorted.Others);
    return accepted;
}

QStringList LocalPathsOfDrop(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    }
    return paths;
}

void AddFilesFromDialog(QWidget* parent)
{
    RegisterFileAddingTexts();
    const TSettings* settings = TSettings::Instance();
    // The caption is registered just before Tr translates it. Without settings the dialog starts
    // with an empty path, and no filters are passed.
    const QStringList files = UiServices().GetOpenFileNames(parent, Tr(QString::fromUtf16(kChooseFiles)),
                                                            settings ? settings->FLastPath : QString(), {});
    BookAddList(files);
}

} // namespace pyrax
