// One sync per file system: folders on one file system share one sync, a
// failed sync marks every folder on it, and a folder that was never noted
// never counts as synced (its files must have synced themselves).
#include "runtime/files/filesystemsyncs.h"
#include "runtime/files/stagedfile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace pyrax {
namespace {

class FileSystemSyncs : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TFileSystemSyncs::Available())
            GTEST_SKIP() << "this kernel's syncfs reports no write errors";
        ASSERT_TRUE(FDir.isValid());
        ASSERT_TRUE(QDir().mkpath(FDir.filePath(QStringLiteral("a"))));
        ASSERT_TRUE(QDir().mkpath(FDir.filePath(QStringLiteral("b"))));
    }
    QString Folder(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir FDir;
};

TEST_F(FileSystemSyncs, FoldersOfOneFileSystemShareOneSync)
{
    int calls = 0;
    TFileSystemSyncs syncs([&calls](int) {
        ++calls;
        return 0;
    });
    EXPECT_FALSE(syncs.Synced(Folder("a"))) << "nothing synced before SyncAll";
    ASSERT_TRUE(syncs.Note(Folder("a")));
    ASSERT_TRUE(syncs.Note(Folder("b")));
    ASSERT_TRUE(syncs.Note(Folder("a")));
    EXPECT_TRUE(syncs.SyncAll());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(syncs.Synced(Folder("a")));
    EXPECT_TRUE(syncs.Synced(Folder("b")));
    EXPECT_FALSE(syncs.Synced(FDir.path())) << "never noted";
    EXPECT_FALSE(syncs.Note(Folder("missing")));
}

TEST_F(FileSystemSyncs, AFailedSyncMarksEveryFolderOnItsFileSystem)
{
    TFileSystemSyncs syncs([](int) { return EIO; });
    ASSERT_TRUE(syncs.Note(Folder("a")));
    ASSERT_TRUE(syncs.Note(Folder("b")));
    EXPECT_FALSE(syncs.SyncAll());
    QString reason;
    EXPECT_FALSE(syncs.Synced(Folder("a"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(syncs.Synced(Folder("b")));
}

TEST_F(FileSystemSyncs, StagedFilesLeaveTheirSyncToTheFileSystemsOnlyWhenNoted)
{
    TFileSystemSyncs syncs;
    const QString target = FDir.filePath(QStringLiteral("a/file.txt"));
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(target, "new", TFileSnapshot{}, &syncs));
    EXPECT_TRUE(staged.SyncedLater());
    EXPECT_TRUE(syncs.SyncAll());
    EXPECT_TRUE(syncs.Synced(staged.Folder()));
    ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplace));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new"));

    TStagedFile alone;
    ASSERT_TRUE(alone.Stage(FDir.filePath(QStringLiteral("b/file.txt")), "x", TFileSnapshot{}));
    EXPECT_FALSE(alone.SyncedLater()) << "without syncs each file syncs itself";
    alone.Discard();
}

} // namespace
} // namespace pyrax
