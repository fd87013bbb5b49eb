/*
 * Tests that SaveBytesToFile and SaveStreamToFile replace a file's content whole or not at all. A
 * save through a symbolic link writes the file the link leads to and leaves the link in place. A
 * canceled stream, a folder or empty path as the target, and a write stopped by the file-size
 * limit each leave the old content and add nothing to the folder.
 */
#include "runtime/files/safesave.h"

#include "testing/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace pyrax {
namespace {

QStringList Entries(const QString& folder)
{
    // Hidden entries are listed so that a leftover whose name starts with a dot still counts; "."
    // and ".." are left out so that a folder holding one file gives exactly one entry.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(SafeSave, ReplacesContentAndFollowsLinks)
{
    testing::TTempDir dir;
    const QString target = dir.writeFile(QStringLiteral("real.txt"), "old");
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("link.txt"))));
    const TResult<void, TFileFailure> saved = SaveBytesToFile(dir.filePath(QStringLiteral("link.txt")), "new content");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved.ErrorText().isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(dir.readFile(QStringLiteral("real.txt")), QByteArray("new content"));
    // Two entries are expected, real.txt and link.txt; a third would be a temporary file left
    // behind.
    EXPECT_EQ(Entries(dir.path()).size(), 2);
}

TEST(SafeSave, AFailedOrCanceledSaveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    testing::TTempDir dir;
    const QString target = dir.writeFile(QStringLiteral("a.txt"), "old");
    const TResult<void, TFileFailure> canceled =
        SaveStreamToFile(target, [](const auto& sink) { return sink("partial") && false; });
    EXPECT_EQ(canceled.Reason(), TFileFailure::flfCanceled);
    EXPECT_FALSE(canceled.ErrorText().isEmpty());
    const TResult<void, TFileFailure> onFolder = SaveBytesToFile(dir.path(), "x"); // a folder is no file
    EXPECT_EQ(onFolder.Reason(), TFileFailure::flfFailed);
    EXPECT_FALSE(onFolder.ErrorText().isEmpty());
    EXPECT_FALSE(SaveBytesToFile(QString(), "x"));
    EXPECT_EQ(dir.readFile(QStringLiteral("a.txt")), QByteArray("old"));
    EXPECT_EQ(Entries(dir.path()), QStringList{ QStringLiteral("a.txt") });
}

TEST(SafeSave, AWriteThatHitsTheFileSizeLimitKeepsTheOldFile)
{
    // A full disk, simulated with the process's file-size limit (root ignores
    // permissions, not this limit).
    testing::TTempDir dir;
    const QString target = dir.writeFile(QStringLiteral("a.txt"), "old");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 4096 bytes is far below the 64 KiB written next, so the save must fail partway.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = SaveBytesToFile(target, QByteArray(64 * 1024, 'x')).Ok();
    // The limit and handler are restored before any expectation is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(dir.readFile(QStringLiteral("a.txt")), QByteArray("old"));
    EXPECT_EQ(Entries(dir.path()), QStringList{ QStringLiteral("a.txt") });
}

} // namespace
} // namespace pyrax
