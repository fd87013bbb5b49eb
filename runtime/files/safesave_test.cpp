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

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(SafeSave, ReplacesContentAndFollowsLinks)
{
    testing::TTempDir dir;
    const QString target = dir.writeFile(QStringLiteral("real.txt"), "old");
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("link.txt"))));
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(SaveBytesToFile(dir.filePath(QStringLiteral("link.txt")), "new content", &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(dir.readFile(QStringLiteral("real.txt")), QByteArray("new content"));
    EXPECT_EQ(entries(dir.path()).size(), 2);
}

TEST(SafeSave, AFailedOrCanceledSaveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    testing::TTempDir dir;
    const QString target = dir.writeFile(QStringLiteral("a.txt"), "old");
    QString error;
    EXPECT_FALSE(SaveStreamToFile(target, [](const auto& sink) { return sink("partial") && false; }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(SaveBytesToFile(dir.path(), "x", &error)); // a folder is no file
    EXPECT_FALSE(SaveBytesToFile(QString(), "x", &error));
    EXPECT_EQ(dir.readFile(QStringLiteral("a.txt")), QByteArray("old"));
    EXPECT_EQ(entries(dir.path()), QStringList{ QStringLiteral("a.txt") });
}

TEST(SafeSave, AWriteThatHitsTheFileSizeLimitKeepsTheOldFile)
{
    // A full disk, simulated with the process's file-size limit (root ignores
    // permissions, not this limit).
    testing::TTempDir dir;
    const QString target = dir.writeFile(QStringLiteral("a.txt"), "old");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool saved_ok = SaveBytesToFile(target, QByteArray(64 * 1024, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(dir.readFile(QStringLiteral("a.txt")), QByteArray("old"));
    EXPECT_EQ(entries(dir.path()), QStringList{ QStringLiteral("a.txt") });
}

} // namespace
} // namespace pyrax
