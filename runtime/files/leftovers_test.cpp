#include "runtime/files/leftovers.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

QStringList FolderContent(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A process id that no process holds now: a child that has ended and been reaped.
pid_t DeadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// The temporary name of `kind` that a dead run of this system left for `head`.
QString DeadRunsName(const QString& head, TRunFileKind kind)
{
    const QString owner = StagingOwnerOfThisProcess();
    const QString system = owner.section(u'-', 0, 0);
    const QString start = owner.section(u'-', 2, 2);
    return u'.' + head + u".pyrax-"_s + system + u'-' + QString::number(DeadPid()) + u'-' + start + u"-k3j9x0qa"_s
           + (kind == TRunFileKind::rfkArchive ? u".zip.tmp"_s : u".tmp"_s);
}

// The two kinds of temporary names never pass for each other, and a name a
// run gives is one of its kind.
TEST(RunFileNames, EachKindIsToldApart)
{
    const QString staged = NewRunFileName(u"a.txt", TRunFileKind::rfkStaged);
    const QString archive = NewRunFileName(u"20240305T140709", TRunFileKind::rfkArchive);
    EXPECT_TRUE(staged.startsWith(u".a.txt.pyrax-"_s));
    EXPECT_TRUE(archive.startsWith(u".20240305T140709.pyrax-"_s));
    EXPECT_TRUE(archive.endsWith(u".zip.tmp"_s));
    EXPECT_NE(NewRunFileName(u"a.txt", TRunFileKind::rfkStaged), staged);
    const struct {
        QString Name;
        bool Staged;
        bool Archive;
    } cases[] = {
        { staged, true, false },
        { archive, false, true },
        { u".20240305T140709.pyrax-k3j9x0qa.zip.tmp"_s, false, true },                      // without owner
        { u".20240305T140709.pyrax-0123456789ab-4711-99-k3j9x0qa.zip.tmp"_s, false, true }, // another system's
        { u".20240305T140709-1f2e3d4c5b6a7988.zip.tmp"_s, false, false },                   // no run's name
        { u"20240305T140709.zip"_s, false, false },
        { u".20240305T140709.pyrax-k3j9x0qa.zip"_s, false, false },
        { u".pyrax-k3j9x0qa.zip.tmp"_s, false, false }, // no head
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRunFileName(c.Name, TRunFileKind::rfkStaged), c.Staged) << c.Name.toStdString();
        EXPECT_EQ(IsStagingFileName(c.Name), c.Staged) << c.Name.toStdString();
        EXPECT_EQ(IsRunFileName(c.Name, TRunFileKind::rfkArchive), c.Archive) << c.Name.toStdString();
    }
}

// Staged files are named from their target's bytes: the name is the one the
// text form gives (only the random part differs), long heads are cut at the
// same character and never inside one.
TEST(RunFileNames, NamesFromBytesCutHeadsAsTheTextFormDoes)
{
    const QString sixty(60, u'x');
    const QString emoji = u"\U0001F600"_s; // two UTF-16 units, four bytes
    const struct {
        QString Head;
        QString Kept; // what the name keeps of it
    } cases[] = {
        { u"a.txt"_s, u"a.txt"_s },
        { sixty + u"tail"_s, sixty },
        { QString(59, u'x') + u"é"_s + u"tail"_s, QString(59, u'x') + u"é"_s },
        { QString(59, u'x') + emoji + u"tail"_s, QString(59, u'x') }, // the pair would end past the cut: left out
        { QString(58, u'x') + emoji + u"tail"_s, QString(58, u'x') + emoji },                   // ends at the cut: kept
        { QString(30, QChar(0x20AC)) + sixty, QString(30, QChar(0x20AC)) + QString(30, u'x') }, // three bytes each
    };
    const auto withoutRandomPart = [](QString name) { return name.remove(name.size() - 12, 8); };
    const QString middle = u".pyrax-"_s + StagingOwnerOfThisProcess() + u'-';
    for (const auto& c : cases) {
        const QByteArray encoded = NewRunFileNameEncoded(c.Head.toUtf8(), TRunFileKind::rfkStaged);
        const QString decoded = QString::fromUtf8(encoded);
        EXPECT_EQ(decoded.toUtf8(), encoded) << c.Head.toStdString(); // whole characters only
        EXPECT_EQ(withoutRandomPart(decoded), withoutRandomPart(NewRunFileName(c.Head, TRunFileKind::rfkStaged)))
            << c.Head.toStdString();
        EXPECT_EQ(withoutRandomPart(decoded), u'.' + c.Kept + middle + u".tmp"_s) << c.Head.toStdString();
        EXPECT_TRUE(IsStagingFileName(decoded)) << c.Head.toStdString();
    }
}

// A folder is cleared of a dead run's files the first time a run touches it,
// once: of its own kind only, never a running process's or an ownerless one.
TEST(RunFileNames, AFolderIsSweptOnceForEachKind)
{
    testing::TTempDir dir;
    ASSERT_FALSE(StagingOwnerOfThisProcess().isEmpty());
    const QString deadStaged = DeadRunsName(u"a.txt"_s, TRunFileKind::rfkStaged);
    const QString deadArchive = DeadRunsName(u"20240305T140709"_s, TRunFileKind::rfkArchive);
    const QString liveStaged = NewRunFileName(u"b.txt", TRunFileKind::rfkStaged);
    const QString liveArchive = NewRunFileName(u"20240305T140710", TRunFileKind::rfkArchive);
    const QString ownerless = u".c.txt.pyrax-k3j9x0qa.tmp"_s;
    for (const QString& name : { deadStaged, deadArchive, liveStaged, liveArchive, ownerless })
        dir.writeFile(name, "x");

    EXPECT_EQ(SweepStagedLeftoversOnce(dir.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(deadStaged)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(deadArchive)));
    // Once per process: a second dead run's file waits for the next run.
    dir.writeFile(deadStaged, "x");
    EXPECT_EQ(SweepStagedLeftoversOnce(dir.path() + u'/'), 0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(deadStaged)));

    EXPECT_EQ(SweepUnfinishedArchivesOnce(dir.path()), 1);
    EXPECT_EQ(SweepUnfinishedArchivesOnce(dir.path()), 0);
    QStringList kept{ deadStaged, liveStaged, liveArchive, ownerless };
    kept.sort();
    EXPECT_EQ(FolderContent(dir.path()), kept);

    // A folder a walk has cleared as it listed it is not listed again.
    const QString walked = dir.filePath(u"walked"_s);
    dir.writeFile(u"walked/"_s + deadStaged, "x");
    NoteLeftoversSwept(QFile::encodeName(walked) + '/');
    EXPECT_EQ(SweepStagedLeftoversOnce(walked), 0);
    EXPECT_EQ(FolderContent(walked), QStringList{ deadStaged });
}

} // namespace
} // namespace pyrax
