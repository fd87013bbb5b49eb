#include "runtime/files/sourcepath.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// "." and empty names are text; ".." is the file system's: through a link it
// leads beside the folder the link leads to, never beside the link.
TEST(SourcePath, DotDotIsResolvedAsTheSystemResolvesIt)
{
    testing::TTempDir dir;
    dir.writeFile(u"real/inner/x.txt"_s, "x");
    dir.writeFile(u"real/w.txt"_s, "w");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath(u"real/inner"_s)).constData(),
                        QFile::encodeName(dir.filePath(u"dl"_s)).constData()),
              0);
    ASSERT_EQ(::symlink("real/w.txt", QFile::encodeName(dir.filePath(u"wl"_s)).constData()), 0);
    const QString root = dir.path();
    const QString real = QFileInfo(dir.filePath(u"real"_s)).canonicalFilePath();
    const struct {
        QString Path;
        QString Expected;
    } cases[] = {
        { root + u"/dl/../w.txt"_s, real + u"/w.txt"_s },
        { root + u"/./dl/./../w.txt"_s, real + u"/w.txt"_s },
        { root + u"//real///w.txt/"_s, root + u"/real/w.txt"_s },
        // A link named after the last ".." stays a link.
        { root + u"/real/../wl"_s, QFileInfo(root).canonicalFilePath() + u"/wl"_s },
        // What does not exist keeps its "..": whoever opens it meets what the system meets.
        { root + u"/gone/../real/w.txt"_s, root + u"/gone/../real/w.txt"_s },
        { u"/"_s, u"/"_s },
        { u"  "_s, QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveSourcePath(c.Path), c.Expected) << c.Path.toStdString();

    // Relative paths are taken against the current folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    EXPECT_EQ(ResolveSourcePath(u"dl/../w.txt"_s), real + u"/w.txt"_s);
    EXPECT_EQ(ResolveSourcePath(u"real/w.txt"_s), QDir::currentPath() + u"/real/w.txt"_s);
    QDir::setCurrent(before);
}

} // namespace
} // namespace pyrax
