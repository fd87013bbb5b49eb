// Booking files and folders: which entries are taken and where the file
// dialogs start afterwards.

#include "ui/shell/fileadding.h"

#include "testing/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// Builds a temporary tree where a/b holds two files, a/bc one file and a/bd nothing, so that
// isFile sees real files and the folders exist.
TEST(FileAdding, LastPathIsTheFolderAllEntriesLieIn)
{
    testing::TTempDir dir;
    const QString root = dir.path();
    dir.writeFile(u"a/b/one.txt"_s, "1");
    dir.writeFile(u"a/b/two.txt"_s, "2");
    dir.writeFile(u"a/bc/three.txt"_s, "3");
    // a/bd holds no file, so it is made with mkpath.
    QDir(root).mkpath(u"a/bd"_s);
    // The last two cases check the cut back to a whole folder. The shared start "/a/b" of "a/bc"
    // and "a/bd" ends as "/a/", and a file beside a folder gives their common parent.
    const struct {
        const char* Name;
        QStringList Paths;
        QString LastPath;
    } cases[] = {
        { "nothing", {}, {} },
        { "one file: its folder", { root + u"/a/b/one.txt"_s }, root + u"/a/b/"_s },
        { "one folder: itself", { root + u"/a/b/"_s }, root + u"/a/b/"_s },
        { "one folder without its slash", { root + u"/a/b"_s }, root + u"/a/b/"_s },
        { "two files of one folder", { root + u"/a/b/one.txt"_s, root + u"/a/b/two.txt"_s }, root + u"/a/b/"_s },
        { "a folder and a file in it", { root + u"/a/b/"_s, root + u"/a/b/one.txt"_s }, root + u"/a/b/"_s },
        { "a file and a folder beside it", { root + u"/a/b/one.txt"_s, root + u"/a/bd/"_s }, root + u"/a/"_s },
        { "names that share letters are no shared folder",
          { root + u"/a/bc/three.txt"_s, root + u"/a/bd/"_s },
          root + u"/a/"_s },
    };
    for (const auto& c : cases) {
        // Attaches the case's name to any failure of the check below.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LastPathFromList(c.Paths), c.LastPath);
    }
}

// Five entries: the file, its folder, a missing file, an empty string and a path through "..". The
// ".." path resolves to the same file, so Files holds it twice. The missing file goes to Others,
// which is not checked, and the empty string appears nowhere.
TEST(FileAdding, SortsSourcesIntoFoldersAndFilesAndDropsTheRest)
{
    testing::TTempDir dir;
    const QString file = dir.writeFile(u"data/one.txt"_s, "1");
    const QString folder = dir.filePath(u"data"_s);
    const TSortedSources sorted =
        SortSources({ file, folder, dir.filePath(u"missing.txt"_s), QString(), folder + u"/../data/one.txt"_s });
    EXPECT_EQ(sorted.Folders, QStringList({ folder + u'/' }));
    EXPECT_EQ(sorted.Files, QStringList({ file, file }));
}

TEST(FileAdding, TakesOnlyLocalFilesOfADrop)
{
    // Two local addresses around a web address: the web one is left out and the order of the other
    // two is kept.
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(u"/home/u/a.txt"_s), QUrl(u"https://example.org/b.txt"_s),
                   QUrl::fromLocalFile(u"/home/u/folder"_s) });
    EXPECT_EQ(LocalPathsOfDrop(&data), QStringList({ u"/home/u/a.txt"_s, u"/home/u/folder"_s }));
    // Plain text without addresses yields nothing, and so does a null drop.
    QMimeData text;
    text.setText(u"/home/u/a.txt"_s);
    EXPECT_TRUE(LocalPathsOfDrop(&text).isEmpty());
    EXPECT_TRUE(LocalPathsOfDrop(nullptr).isEmpty());
}

} // namespace
} // namespace pyrax
