#include "runtime/files/files.h"

#include "runtime/system/messagedialog.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>

namespace pyrax {
namespace {

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trash lies in the data home; only use it when that is the test's temporary home.
        const QString home = qEnvironmentVariable("HOME");
        trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
        if (home.isEmpty() || !trash.startsWith(home + QLatin1Char('/')) || !home.startsWith(QDir::tempPath()))
            GTEST_SKIP() << "the trash would not lie in a temporary home";
    }
    bool InTrash(const QString& name) const { return QFile::exists(trash + QStringLiteral("/files/") + name); }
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
    EXPECT_TRUE(InTrash(QStringLiteral("gone.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("files/gone.txt")));

    EXPECT_FALSE(RecycleFolder(root + QStringLiteral("/missing")));
    EXPECT_TRUE(RecycleFolder(root + QStringLiteral("/folder")));
    EXPECT_TRUE(InTrash(QStringLiteral("folder")));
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
    TApplyToAllAnswer AskApplyToAll(const QString&, TMsgDlgButtons, const QString&) override { return {}; }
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
