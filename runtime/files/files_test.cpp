#include "runtime/files/files.h"

#include "runtime/system/messagedialog.h"

#include "testing/tempdir.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace pyrax {
namespace {

TEST(FileRoutines, SizeCountsFilesOnly)
{
    testing::TTempDir dir;
    const QString file = dir.writeFile(QStringLiteral("a.txt"), QByteArray(1234, 'x'));
    EXPECT_EQ(GetFileSizeByPath(file), 1234);
    EXPECT_EQ(GetFileSizeByPath(dir.path()), 0);
    EXPECT_EQ(GetFileSizeByPath(dir.filePath(QStringLiteral("missing"))), 0);
}

TEST(FileRoutines, Md5OfKnownContentEmptyFileAndUnreadablePaths)
{
    testing::TTempDir dir;
    // RFC 1321 test suite values.
    EXPECT_EQ(GetFileMD5(dir.writeFile(QStringLiteral("empty"), QByteArray())),
              QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(GetFileMD5(dir.writeFile(QStringLiteral("abc"), "abc")),
              QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(GetFileMD5(dir.writeFile(QStringLiteral("digits"),
                                       "1234567890123456789012345678901234567890"
                                       "1234567890123456789012345678901234567890")),
              QStringLiteral("57EDF4A22BE3C955AC49DA2E2107B67A"));
    // Larger than one read block: the digest must cover every block.
    const QByteArray big(3 * 1024 * 1024 + 17, 'q');
    EXPECT_EQ(GetFileMD5(dir.writeFile(QStringLiteral("big"), big)),
              QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Md5)
                                      .toHex()
                                      .toUpper()));
    EXPECT_EQ(GetFileMD5(dir.filePath(QStringLiteral("missing"))), QString());
    EXPECT_EQ(GetFileMD5(dir.path()), QString());
    // A pipe without a writer is refused at once, never waited on.
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(GetFileMD5(pipe), QString());
}

TEST(FileRoutines, MoveCreatesTheTargetFolderAndNeverReplaces)
{
    testing::TTempDir dir;
    const QString source = dir.writeFile(QStringLiteral("a.txt"), "A");
    const QString target = dir.filePath(QStringLiteral("x/y/a.txt"));
    EXPECT_TRUE(MoveFileCreatingFolder(source, target));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(dir.readFile(QStringLiteral("x/y/a.txt")), "A");

    const QString other = dir.writeFile(QStringLiteral("b.txt"), "B");
    EXPECT_FALSE(MoveFileCreatingFolder(other, target));
    EXPECT_EQ(dir.readFile(QStringLiteral("x/y/a.txt")), "A");
    EXPECT_EQ(dir.readFile(QStringLiteral("b.txt")), "B");
    EXPECT_FALSE(MoveFileCreatingFolder(QString(), target));
}

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trash lies in the data home; only use it when that is the test's temporary home.
        const QString home = qEnvironmentVariable("HOME");
        trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                + QStringLiteral("/Trash");
        if (home.isEmpty() || !trash.startsWith(home + QLatin1Char('/'))
            || !home.startsWith(QDir::tempPath()))
            GTEST_SKIP() << "the trash would not lie in a temporary home";
    }
    bool inTrash(const QString& name) const
    {
        return QFile::exists(trash + QStringLiteral("/files/") + name);
    }
    QString trash;
};

// The test home starts without a data folder, which is the case where the
// trash must be made first rather than files landing below the current folder.
TEST_F(TrashTest, FilesAndFoldersGoToTheTrashOfTheTestHome)
{
    // A folder inside the home, so the home's own trash is used.
    const QString root = qEnvironmentVariable("HOME") + QStringLiteral("/trash-test");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/folder")));
    QFile file(root + QStringLiteral("/gone.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    EXPECT_TRUE(DeleteToRecycleBin(file.fileName()));
    EXPECT_FALSE(QFile::exists(file.fileName()));
    EXPECT_TRUE(inTrash(QStringLiteral("gone.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("files/gone.txt")));

    EXPECT_FALSE(RecycleFolder(root + QStringLiteral("/missing")));
    EXPECT_TRUE(RecycleFolder(root + QStringLiteral("/folder")));
    EXPECT_TRUE(inTrash(QStringLiteral("folder")));
    EXPECT_FALSE(DeleteToRecycleBin(root + QStringLiteral("/missing")));
}

class FixedAnswerer : public IMessageAnswerer {
public:
    explicit FixedAnswerer(int answer) : FAnswer(answer) {}
    int AskMessageBox(const QString& text, const QString&, TMsgDlgType, TMsgButtonKind) override
    {
        FAsked = text;
        return FAnswer;
    }
    TApplyToAllAnswer AskApplyToAll(const QString&, TMsgDlgButtons, const QString&) override
    {
        return {};
    }
    int FAnswer;
    QString FAsked;
};

TEST_F(TrashTest, ConfirmedDeleteAsksFirstAndKeepsTheFileOnNo)
{
    const QString root = qEnvironmentVariable("HOME") + QStringLiteral("/trash-ask");
    ASSERT_TRUE(QDir().mkpath(root));
    QFile file(root + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    auto no = std::make_shared<FixedAnswerer>(kIdNo);
    SetMessageAnswerer(no);
    EXPECT_FALSE(DeleteToRecycleBin(file.fileName(), true));
    EXPECT_TRUE(QFile::exists(file.fileName()));
    EXPECT_TRUE(no->FAsked.contains(QStringLiteral("keep.txt")));

    SetMessageAnswerer(std::make_shared<FixedAnswerer>(kIdYes));
    EXPECT_TRUE(DeleteToRecycleBin(file.fileName(), true));
    EXPECT_FALSE(QFile::exists(file.fileName()));
    SetMessageAnswerer(nullptr);
}

} // namespace
} // namespace pyrax
