#include "runtime/files/durable.h"

#include "testing/lockedfolder.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QFileInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// Folders are made with their parents; where that fails, the reason is the
// step that failed, never that the folder does not exist.
TEST(CreateFoldersTest, MakesMissingParentsAndTellsWhyItCannot)
{
    testing::TTempDir dir;
    ASSERT_TRUE(CreateFolders(dir.filePath(u"a/b/c/"_s)));
    EXPECT_TRUE(QFileInfo(dir.filePath(u"a/b/c"_s)).isDir());
    EXPECT_TRUE(CreateFolders(dir.filePath(u"a/b"_s))); // there already

    dir.writeFile(u"file"_s, "x");
    const TResult<void, TFileFailure> throughFile = CreateFolders(dir.filePath(u"file/sub/deeper"_s));
    ASSERT_FALSE(throughFile);
    EXPECT_EQ(throughFile.ErrorText(), qt_error_string(ENOTDIR));
    EXPECT_EQ(CreateFolders(dir.filePath(u"file"_s)).ErrorText(), qt_error_string(ENOTDIR));

    const QString locked = dir.filePath(u"locked"_s);
    ASSERT_TRUE(CreateFolders(locked));
    testing::TLockedFolder lock(locked);
    if (!lock.Locked())
        GTEST_SKIP() << "this file system cannot lock a folder";
    const TResult<void, TFileFailure> denied = CreateFolders(locked + u"/Pyrax/Backups"_s);
    ASSERT_FALSE(denied);
    EXPECT_EQ(denied.ErrorText(), qt_error_string(testing::TLockedFolder::Refusal()));
    EXPECT_FALSE(QFileInfo::exists(locked + u"/Pyrax"_s));
}

} // namespace
} // namespace pyrax
