// What the user or another program does to a file while a run writes it is
// never undone and never lost without a line. The run is stopped (SIGSTOP)
// once it has staged its first edited file (it has read that file then, and
// replaces nothing before every edited file is staged), every file is
// changed, and the run goes on: a file read before its change is kept as the
// change left it and reported; one read after it is edited from the change.

#include "app/profilexml_test.h"
#include "engine/config/pathes.h"
#include "engine/output/backup.h"
#include "testing/tempdir.h"
#include "testing/ziparchive.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QThread>

#include <csignal>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::ProfileXml;
using testing::ReplaceAction;

constexpr int kFiles = 1200;

class ChangedDuringRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(Backups()).removeRecursively();
        FData = FDir.filePath(u"data"_s);
        FBefore = QByteArray("abc abc abc abc abc abc abc abc\n").repeated(300);
        FAfter = FBefore;
        FAfter.replace("a", "Z");
        for (int i = 0; i < kFiles; ++i)
            FDir.writeFile(u"data/"_s + Relative(i), FBefore);
    }

    static QString Backups() { return GetPathes().OfFolder.Backups; }
    static QString Relative(int i) { return u"%1/f%2.txt"_s.arg(i % 6).arg(i); }
    QString Path(int i) const { return FData + u'/' + Relative(i); }
    QByteArray Read(int i) const { return FDir.readFile(u"data/"_s + Relative(i)); }

    // The hidden (temporary) files below the data folder.
    QStringList Leftovers() const { return testing::HiddenFilesBelow(FData); }

    struct TOutcome {
        int ExitCode = -1;
        QString ErrorOutput;
    };

    // Runs a replacement of "a" by "Z" over the data folder with `switches`,
    // stops it once it has staged a file, calls `change` for every file and
    // lets it go on.
    TOutcome RunChangingFiles(const std::function<void(const QString& path)>& change, const QStringList& switches)
    {
        const QString profile = FDir.writeFile(u"Job.PyxProfile"_s, ProfileXml(ReplaceAction(u"a"_s, u"Z"_s)));
        QProcess process;
        process.setProgram(QStringLiteral(PYRAX_EXE));
        process.setArguments(QStringList{ u"-profilefilename"_s, profile } + switches + QStringList{ FData });
        process.start();
        EXPECT_TRUE(process.waitForStarted(10000));
        const auto pid = static_cast<pid_t>(process.processId());
        for (int waited = 0; waited < 30000 && process.state() == QProcess::Running && Leftovers().isEmpty(); ++waited)
            QThread::msleep(1);
        EXPECT_EQ(::kill(pid, SIGSTOP), 0);
        for (int i = 0; i < kFiles; ++i)
            change(Path(i));
        EXPECT_EQ(::kill(pid, SIGCONT), 0);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError()) };
    }

    // The line that reports `path` as changed during the run.
    static QString ChangedLine(const QString& path)
    {
        return u"Fehlgeschlagen: "_s + path
               + u" - Die Datei wurde nach dem Lesen von einem anderen Programm geändert"_s;
    }

    testing::TTempDir FDir;
    QString FData;
    QByteArray FBefore;
    QByteArray FAfter;
};

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

// A chmod made while the run writes stays: a file read before it is not
// replaced (and reported), one read after it gets the new bits. The backup
// holds exactly the files that were replaced.
TEST_F(ChangedDuringRun, PermissionsChangedDuringTheRunAreNeverUndone)
{
    // On all cores with a backup; in turn (no one to ask) without one.
    for (const QStringList& switches : { QStringList{ u"-onerrorskip"_s }, QStringList{ u"-nobackup"_s } }) {
        SCOPED_TRACE(switches.join(u' ').toStdString());
        QDir(Backups()).removeRecursively();
        const TOutcome outcome =
            RunChangingFiles([](const QString& path) { ::chmod(QFile::encodeName(path).constData(), 0600); }, switches);
        EXPECT_EQ(outcome.ExitCode, 1) << outcome.ErrorOutput.toStdString();
        QStringList replaced;
        for (int i = 0; i < kFiles; ++i) {
            ASSERT_EQ(ModeOf(Path(i)), 0600u) << i;
            const QByteArray bytes = Read(i);
            ASSERT_TRUE(bytes == FBefore || bytes == FAfter) << i;
            if (bytes == FBefore)
                ASSERT_TRUE(outcome.ErrorOutput.contains(ChangedLine(Path(i)))) << i;
            else
                replaced.append(Path(i));
            FDir.writeFile(u"data/"_s + Relative(i), FBefore);
            ::chmod(QFile::encodeName(Path(i)).constData(), 0644);
        }
        EXPECT_LT(replaced.size(), kFiles);
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
        const QStringList archives = ListBackupArchives(Backups());
        if (switches.contains(u"-nobackup"_s) || replaced.isEmpty()) {
            EXPECT_TRUE(archives.isEmpty());
            continue;
        }
        ASSERT_EQ(archives.size(), 1);
        QStringList backedUp;
        for (const testing::TArchiveEntry& entry : testing::ReadArchive(archives.front()))
            backedUp.append(testing::CommentPath(entry));
        backedUp.sort();
        replaced.sort();
        EXPECT_EQ(backedUp, replaced);
    }
}

// An edit of the same size whose write time is put back afterwards (as
// `touch -r` does) is still an edit: the run never writes over it.
TEST_F(ChangedDuringRun, SameSizeEditWithItsWriteTimePutBackIsNeverOverwritten)
{
    QByteArray edit = FBefore;
    edit.replace("b", "q");
    QByteArray editEdited = edit;
    editEdited.replace("a", "Z");
    const TOutcome outcome = RunChangingFiles(
        [&edit](const QString& path) {
            const QByteArray name = QFile::encodeName(path);
            struct stat before {};
            ASSERT_EQ(::stat(name.constData(), &before), 0);
            // Written in place, without truncating: the size never changes.
            const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::pwrite(fd, edit.constData(), static_cast<size_t>(edit.size()), 0), edit.size());
            ::close(fd);
            const struct timespec times[2] = { before.st_atim, before.st_mtim };
            ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        },
        { u"-onerrorskip"_s });
    EXPECT_EQ(outcome.ExitCode, 1) << outcome.ErrorOutput.toStdString();
    int kept = 0;
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray bytes = Read(i);
        ASSERT_TRUE(bytes == edit || bytes == editEdited) << i;
        if (bytes == edit) {
            ++kept;
            ASSERT_TRUE(outcome.ErrorOutput.contains(ChangedLine(Path(i)))) << i;
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
}

} // namespace
} // namespace pyrax
