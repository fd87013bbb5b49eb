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
        if (!TFileSystemSyncs::SyncsWholeFileSystem(FDir.path()))
            GTEST_SKIP() << "the temporary folder's file system syncs each file on its own";
        ASSERT_TRUE(QDir().mkpath(FDir.filePath(QStringLiteral("a"))));
        ASSERT_TRUE(QDir().mkpath(FDir.filePath(QStringLiteral("b"))));
    }
    QString Folder(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir FDir;
};

TEST(FileSystemSyncTypes, OnlyFileSystemsWhoseSyncReachesTheDiskShareOne)
{
    const struct {
        long type;
        bool whole;
    } cases[] = {
        { 0xEF53, true },      // ext2, ext3, ext4
        { 0x58465342, true },  // XFS
        { 0x9123683E, true },  // Btrfs
        { 0x01021994, true },  // tmpfs
        { 0x65735546, false }, // FUSE: the sync does not ask the file system's program to write
        { 0x794C7630, false }, // overlayfs
        { 0x6969, false },     // NFS
        { 0x9FA0, false },     // proc
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFileSystemSyncs::SyncsWholeFileSystemOfType(c.type), c.whole) << std::hex << c.type;
}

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

TEST_F(FileSystemSyncs, AFolderNotedBySomeEarlierSetIsNotedAgain)
{
    // A thread remembers what it noted last; a set made later (here most
    // likely at the same address) must still take the folder in itself.
    for (int run = 0; run < 2; ++run) {
        TFileSystemSyncs syncs([](int) { return 0; });
        ASSERT_TRUE(syncs.Note(Folder("a")));
        ASSERT_TRUE(syncs.Note(Folder("a")));
        EXPECT_TRUE(syncs.SyncAll());
        EXPECT_TRUE(syncs.Synced(Folder("a"))) << "run " << run;
    }
}

TEST_F(FileSystemSyncs, AFailedSyncMarksEveryFolderOnItsFileSystem)
{
    TFileSystemSyncs syncs([](int) { return EIO; });
    ASSERT_TRUE(syncs.Note(Folder("a")));
    ASSERT_TRUE(syncs.Note(Folder("b")));
    EXPECT_FALSE(syncs.SyncAll());
    const TResult<void, TFileFailure> synced = syncs.Synced(Folder("a"));
    EXPECT_FALSE(synced);
    EXPECT_FALSE(synced.ErrorText().isEmpty());
    EXPECT_FALSE(syncs.Synced(Folder("b")));
}

TEST_F(FileSystemSyncs, StagedFilesLeaveTheirSyncToTheFileSystemsOnlyWhenNoted)
{
    TFileSystemSyncs syncs;
    const QString target = FDir.filePath(QStringLiteral("a/file.txt"));
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(target, "new", TFileSnapshot{}, { .Syncs = &syncs }));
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
