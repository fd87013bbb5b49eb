/*
 * Builds a small tree with two .PyxProfile files, a text file, a hidden file, a file in a dotted
 * sub-folder and an empty folder. The tests check the whole copy, the pattern and renaming, every
 * exists action, and the refused cases.
 */
#include "runtime/files/folders.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace pyrax {
namespace {

class FolderCopierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.writeFile(QStringLiteral("src/Cat/a.PyxProfile"), "a");
        dir.writeFile(QStringLiteral("src/Cat/b.PyxProfile"), "b");
        dir.writeFile(QStringLiteral("src/Cat/notes.txt"), "n");
        dir.writeFile(QStringLiteral("src/Cat/.hidden.PyxProfile"), "h");
        // "Sub.d" does not match "*.PyxProfile", so the pattern test also shows that sub-folders
        // are walked regardless of the pattern.
        dir.writeFile(QStringLiteral("src/Cat/Sub.d/c.PyxProfile"), "c");
        QDir().mkpath(dir.filePath(QStringLiteral("src/Cat/Empty")));
        source = dir.filePath(QStringLiteral("src/Cat"));
        target = dir.filePath(QStringLiteral("dst"));
    }
    QByteArray Copied(const QString& relative) const { return dir.readFile(QStringLiteral("dst/Cat/") + relative); }
    testing::TTempDir dir;
    QString source;
    QString target;
};

TEST_F(FolderCopierTest, CopiesTheTreeAsASubfolderOfTheTarget)
{
    TFolderCopier copier;
    QStringList reported;
    copier.FOnAfterFileCopied = [&](const QString& t) { reported << t; };
    copier.CopyRecursively(source, target, TExistsAction::eacAsk);
    // All five files are copied: a, b, notes.txt, .hidden and Sub.d/c.
    EXPECT_EQ(copier.FCopiedCount, 5);
    EXPECT_EQ(reported.size(), 5);
    EXPECT_EQ(Copied(QStringLiteral("a.PyxProfile")), "a");
    EXPECT_EQ(Copied(QStringLiteral("notes.txt")), "n");
    EXPECT_EQ(Copied(QStringLiteral(".hidden.PyxProfile")), "h");
    EXPECT_EQ(Copied(QStringLiteral("Sub.d/c.PyxProfile")), "c");
    EXPECT_TRUE(QDir(target + QStringLiteral("/Cat/Empty")).exists());
    // Name order within a folder.
    EXPECT_TRUE(reported.at(0).endsWith(QStringLiteral("/.hidden.PyxProfile")));
    EXPECT_TRUE(reported.at(1).endsWith(QStringLiteral("/a.PyxProfile")));
}

TEST_F(FolderCopierTest, PatternAndNewExtensionChooseAndRenameTheFiles)
{
    TFolderCopier copier;
    copier.FSearchPattern = QStringLiteral("*.PyxProfile");
    copier.FNewExtension = QStringLiteral(".xml");
    copier.CopyRecursively(source, target, TExistsAction::eacAsk);
    // Four files are copied: a, b, .hidden and Sub.d/c. The wildcard matches a leading dot, and
    // notes.txt is left out.
    EXPECT_EQ(copier.FCopiedCount, 4);
    EXPECT_EQ(Copied(QStringLiteral("a.xml")), "a");
    EXPECT_EQ(Copied(QStringLiteral("Sub.d/c.xml")), "c");
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/Cat/notes.txt")));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/Cat/a.PyxProfile")));

    // The pattern is matched exactly: "*.pyxprofile" finds none of them.
    TFolderCopier lower;
    lower.FSearchPattern = QStringLiteral("*.pyxprofile");
    lower.CopyRecursively(source, dir.filePath(QStringLiteral("dst2")), TExistsAction::eacAsk);
    // QDir::CaseSensitive in the file filter is what makes the lower-case pattern miss.
    EXPECT_EQ(lower.FCopiedCount, 0);
}

TEST_F(FolderCopierTest, ExistingTargetsFollowTheExistsAction)
{
    const struct {
        const char* name;
        TExistsAction start;
        TExistsAction answer; // the handler's answer
        // -1 means no handler is installed, so the ask count is then expected to be 0.
        int expectedAsks;
        int expectedCopies;
    } cases[] = {
        { "ask, no handler keeps", TExistsAction::eacAsk, TExistsAction::eacAsk, -1, 0 },
        { "ask -> skip asks each", TExistsAction::eacAsk, TExistsAction::eacSkip, 5, 0 },
        { "ask -> skip all asks once", TExistsAction::eacAsk, TExistsAction::eacSkipAll, 1, 0 },
        { "ask -> overwrite asks each", TExistsAction::eacAsk, TExistsAction::eacOverwrite, 5, 5 },
        { "ask -> overwrite all asks once", TExistsAction::eacAsk, TExistsAction::eacOverwriteAll, 1, 5 },
        { "overwrite all never asks", TExistsAction::eacOverwriteAll, TExistsAction::eacSkip, 0, 5 },
        { "skip all never asks", TExistsAction::eacSkipAll, TExistsAction::eacOverwrite, 0, 0 },
        { "cancel stops at the first", TExistsAction::eacAsk, TExistsAction::eacCancel, 1, 0 },
    };
    for (const auto& c : cases) {
        TFolderCopier first;
        // Each case first recreates all five targets, so every file of the copy under test already
        // exists.
        first.CopyRecursively(source, target, TExistsAction::eacOverwriteAll);
        // Mark the targets so that an overwrite shows.
        dir.writeFile(QStringLiteral("dst/Cat/a.PyxProfile"), "old");

        TFolderCopier copier;
        int asks = 0;
        if (c.expectedAsks >= 0)
            copier.FOnFileExists = [&](const QString&, TExistsAction& action) {
                ++asks;
                action = c.answer;
            };
        // eacSkip and eacOverwrite stay per-file, so the handler is asked for all five files.
        // eacSkipAll and eacOverwriteAll leave the asked set after the first answer. eacCancel
        // makes the next file's check return. A start of eacOverwriteAll or eacSkipAll is never
        // asked, whatever the handler would answer.
        copier.CopyRecursively(source, target, c.start);
        EXPECT_EQ(asks, qMax(c.expectedAsks, 0)) << c.name;
        EXPECT_EQ(copier.FCopiedCount, c.expectedCopies) << c.name;
        // With cancel, .hidden comes first in name order, so a.PyxProfile keeps "old". Only the
        // cases that overwrite replace it.
        EXPECT_EQ(Copied(QStringLiteral("a.PyxProfile")), c.expectedCopies ? "a" : "old") << c.name;
    }
}

TEST_F(FolderCopierTest, ATargetInsideTheSourceIsRefused)
{
    TFolderCopier copier;
    // The destination would be source/Sub.d/Cat, which lies inside the source. The copy is refused
    // before mkpath, so no Cat folder appears.
    copier.CopyRecursively(source, source + QStringLiteral("/Sub.d"), TExistsAction::eacAsk);
    EXPECT_EQ(copier.FCopiedCount, 0);
    EXPECT_FALSE(QDir(source + QStringLiteral("/Sub.d/Cat")).exists());

    TFolderCopier missing;
    // A missing source fails the folder check, so nothing is created under the target.
    missing.CopyRecursively(dir.filePath(QStringLiteral("nothing")), target, TExistsAction::eacAsk);
    EXPECT_EQ(missing.FCopiedCount, 0);
    EXPECT_FALSE(QDir(target + QStringLiteral("/nothing")).exists());
}

} // namespace
} // namespace pyrax
