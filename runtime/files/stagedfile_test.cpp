#include "runtime/files/stagedfile.h"

#include "runtime/files/leftovers.h"
#include "runtime/files/readfile.h"
#include "runtime/system/filehandles.h"
#include "testing/fileattributes.h"
#include "testing/lockedfolder.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::AccessList;
using testing::AttributeOf;
using testing::SetAttribute;

QStringList FolderContent(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class StagedFileTest : public ::testing::Test {
protected:
    pyrax::testing::TTempDir FDir;
};

TEST_F(StagedFileTest, ReplacesOnlyOnCommitAndKeepsPermissions)
{
    const QString path = FDir.writeFile(u"a.txt"_s, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const TFileSnapshot read = TakeFileSnapshot(path);
    TStagedFile staged;
    const TResult<void, TStageFailure> done = staged.Stage(path, "new content", read);
    ASSERT_TRUE(done) << done.ErrorText().toStdString();
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
    EXPECT_EQ(FolderContent(FDir.path()).size(), 2);
    ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read));
    EXPECT_TRUE(staged.Committed());
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new content");
    EXPECT_EQ(TakeFileSnapshot(path).Mode, 0640u);
    EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"a.txt"_s });
}

TEST_F(StagedFileTest, DiscardAndDestructorLeaveNothingBehind)
{
    const QString path = FDir.writeFile(u"a.txt"_s, "old");
    {
        TStagedFile staged;
        ASSERT_TRUE(staged.Stage(path, "new", TakeFileSnapshot(path)));
        EXPECT_TRUE(QFile::exists(staged.TempPath()));
    }
    EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"a.txt"_s });
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(path, "new", TakeFileSnapshot(path)));
    staged.Discard();
    EXPECT_FALSE(staged.Commit(TStagedFile::TCommitMode::cmReplace));
    EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"a.txt"_s });
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
}

// A crash between staging and renaming leaves the temporary file behind; its
// name must be told apart from every user file, so no later run edits it.
TEST_F(StagedFileTest, TemporaryFileNamesAreRecognizable)
{
    const QString path = FDir.writeFile(u"a.txt"_s, "old");
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(path, "new", TakeFileSnapshot(path)));
    EXPECT_TRUE(IsStagingFileName(QFileInfo(staged.TempPath()).fileName()));
    struct TCase {
        const char16_t* Name;
        bool Staging;
    };
    const TCase cases[] = {
        { u".a.txt.pyrax-k3j9x0qa.tmp", true },
        { u".x.pyrax-00000000.tmp", true },
        { u".pyrax-k3j9x0qa.tmp", false }, // no target name
        { u"a.txt", false },
        { u".a.txt", false },
        { u"a.txt.pyrax-k3j9x0qa.tmp", false },  // not hidden
        { u".a.txt.pyrax-k3j9x0q.tmp", false },  // suffix too short
        { u".a.txt.pyrax-K3J9X0QA.tmp", false }, // only lower case letters are used
        { u".a.txt.pyrax-k3j9x0qa.txt", false },
        { u".a.txt.pyrax-0123456789ab-4711-123456-k3j9x0qa.tmp", true },  // with its owner
        { u".a.txt.pyrax-0123456789ab-4711-k3j9x0qa.tmp", false },        // no start
        { u".a.txt.pyrax-0123456789aX-4711-123456-k3j9x0qa.tmp", false }, // not hex
        { u".a.txt.pyrax-0123456789ab-47x1-123456-k3j9x0qa.tmp", false },
        { u".pyrax-0123456789ab-4711-123456-k3j9x0qa.tmp", false }, // no target name
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsStagingFileName(QString::fromUtf16(c.Name)), c.Staging) << QString::fromUtf16(c.Name).toStdString();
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

// Only the staging files of a dead run of this user on this system go; a live
// run's, a foreign system's, an ownerless one, a look-alike link and another
// user's stay.
TEST_F(StagedFileTest, RemovesOnlyDeadRunsLeftovers)
{
    const QString owner = StagingOwnerOfThisProcess();
    ASSERT_FALSE(owner.isEmpty());
    const QString system = owner.section(u'-', 0, 0);
    const QString start = owner.section(u'-', 2, 2);
    const pid_t dead = DeadPid();
    const QString parent = QString::number(::getppid());
    const auto name = [](const QString& who) { return u".a.txt.pyrax-"_s + who + u"-k3j9x0qa.tmp"_s; };

    const QString path = FDir.writeFile(u"a.txt"_s, "old");
    TStagedFile live;
    ASSERT_TRUE(live.Stage(path, "new", TakeFileSnapshot(path)));
    struct TCase {
        QString Name;
        bool Removed;
    };
    const TCase cases[] = {
        { name(system + u'-' + QString::number(dead) + u'-' + start), true },
        { name(system + u'-' + parent + u"-1"_s), true }, // the id now belongs to a later process
        { name(system + u'-' + QString::number(dead) + u"-99"_s), true },
        { name(u"0123456789ab-"_s + QString::number(dead) + u'-' + start), false }, // another system
        { u".a.txt.pyrax-k3j9x0qa.tmp"_s, false },                                  // no owner in the name
        { u".b.txt.pyrax-zzzzzzzz.txt"_s, false },                                  // not a staging name
        { QFileInfo(live.TempPath()).fileName(), false },                           // this running process
    };
    for (const TCase& c : cases)
        FDir.writeFile(c.Name, "staged");
    // A link with a dead run's name is no staging file of ours.
    const QString linkName = name(system + u'-' + QString::number(dead) + u"-7"_s);
    ASSERT_TRUE(QFile::link(path, FDir.filePath(linkName)));
    QString foreignName;
    if (::geteuid() == 0) {
        foreignName = name(system + u'-' + QString::number(dead) + u"-8"_s);
        FDir.writeFile(foreignName, "another user's");
        ASSERT_EQ(::chown(QFile::encodeName(FDir.filePath(foreignName)).constData(), 65534, 65534), 0);
    }

    const int folder = ::open(QFile::encodeName(FDir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (const TCase& c : cases) {
        EXPECT_EQ(RemoveStagingLeftover(folder, QFile::encodeName(c.Name).constData()), c.Removed)
            << c.Name.toStdString();
        EXPECT_EQ(QFileInfo::exists(FDir.filePath(c.Name)), !c.Removed) << c.Name.toStdString();
    }
    EXPECT_FALSE(RemoveStagingLeftover(folder, QFile::encodeName(linkName).constData()));
    EXPECT_TRUE(QFileInfo(FDir.filePath(linkName)).isSymLink());
    if (!foreignName.isEmpty()) {
        EXPECT_FALSE(RemoveStagingLeftover(folder, QFile::encodeName(foreignName).constData()));
        EXPECT_TRUE(QFileInfo::exists(FDir.filePath(foreignName)));
    }
    ::close(folder);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
    EXPECT_TRUE(live.Commit(TStagedFile::TCommitMode::cmReplace));
}

TEST_F(StagedFileTest, RefusesTargetThatChangedOrVanished)
{
    const QString path = FDir.writeFile(u"a.txt"_s, "old");
    const TFileSnapshot read = TakeFileSnapshot(path);
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(path, "new", read));
    FDir.writeFile(u"a.txt"_s, "changed by someone else");
    EXPECT_EQ(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read).Reason(), TStageFailure::sfChanged);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "changed by someone else");

    ASSERT_TRUE(staged.Stage(path, "new", read));
    QFile::remove(path);
    EXPECT_EQ(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read).Reason(), TStageFailure::sfVanished);
    EXPECT_TRUE(FolderContent(FDir.path()).isEmpty());
}

TEST_F(StagedFileTest, NoReplaceFailsWhenTargetExists)
{
    const QString source = FDir.writeFile(u"a.txt"_s, "source");
    const QString target = FDir.writeFile(u"b.txt"_s, "existing");
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(target, "new", TakeFileSnapshot(source)));
    EXPECT_EQ(staged.Commit(TStagedFile::TCommitMode::cmNoReplace).Reason(), TStageFailure::sfExists);
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "existing");
    EXPECT_EQ(FolderContent(FDir.path()).size(), 2);
}

TEST_F(StagedFileTest, LinkStaysALinkAndItsTargetIsWritten)
{
    const QString real = FDir.writeFile(u"data/real.txt"_s, "old");
    const QString link = FDir.filePath(u"link.txt"_s);
    ASSERT_TRUE(QFile::link(real, link));
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(link, "new", TakeFileSnapshot(link)));
    EXPECT_EQ(staged.RealTarget(), real);
    ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, TakeFileSnapshot(link)));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FDir.readFile(u"data/real.txt"_s), "new");
}

TEST_F(StagedFileTest, UnwritablePlacesFailWithoutTemporaryFiles)
{
    // Runs as root too: a folder that is a file and a target that is a folder
    // cannot be written by anyone.
    FDir.writeFile(u"notafolder"_s, "x");
    QDir(FDir.path()).mkdir(u"folder"_s);
    const TFileSnapshot none;
    for (const QString& target :
         { FDir.filePath(u"notafolder/a.txt"_s), FDir.filePath(u"folder"_s), FDir.filePath(u"missing/a.txt"_s) }) {
        TStagedFile staged;
        const TResult<void, TStageFailure> done = staged.Stage(target, "new", none);
        EXPECT_EQ(done.Reason(), TStageFailure::sfError) << target.toStdString();
        EXPECT_FALSE(done.ErrorText().isEmpty());
        EXPECT_FALSE(staged.IsStaged());
    }
    EXPECT_EQ(FolderContent(FDir.path()), (QStringList{ u"folder"_s, u"notafolder"_s }));
    EXPECT_TRUE(FolderContent(FDir.filePath(u"folder"_s)).isEmpty());
    EXPECT_EQ(FDir.readFile(u"notafolder"_s), "x");
}

TEST_F(StagedFileTest, ReadOnlyFileIsNotReplaced)
{
    // No write bit at all: refused for every user, root included.
    const QString path = FDir.writeFile(u"ro.txt"_s, "keep");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    TStagedFile staged;
    EXPECT_EQ(staged.Stage(path, "new", TakeFileSnapshot(path)).Reason(), TStageFailure::sfError);
    EXPECT_EQ(FDir.readFile(u"ro.txt"_s), "keep");
    EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"ro.txt"_s });
    ::chmod(QFile::encodeName(path).constData(), 0644);
}

TEST_F(StagedFileTest, NewFileGetsUsualPermissions)
{
    const QString target = FDir.filePath(u"new.txt"_s);
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(target, "", TFileSnapshot{}));
    ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmNoReplace));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(TakeFileSnapshot(target).Mode, 0666u & ~mask);
}

// The write time a staged file reports is the one the replaced file has
// afterwards, whichever way it is committed; so is every kind of target.
TEST_F(StagedFileTest, WriteTimeOfTheStagedFileIsTheReplacedFiles)
{
    const QString real = FDir.writeFile(u"data/real.txt"_s, "old");
    const QString link = FDir.filePath(u"link.txt"_s);
    ASSERT_TRUE(QFile::link(real, link));
    struct TCase {
        QString Target;
        QByteArray Bytes;
        TStagedFile::TCommitMode Mode;
        bool InOpenFolder;
    };
    const TCase cases[] = {
        { FDir.writeFile(u"a.txt"_s, "old"), "new", TStagedFile::TCommitMode::cmReplaceSame, false },
        { FDir.writeFile(u"b.txt"_s, "old"), "", TStagedFile::TCommitMode::cmReplaceSame, true },
        { FDir.writeFile(u"sub/c.txt"_s, "old"), QByteArray(200000, 'x'), TStagedFile::TCommitMode::cmReplace, true },
        { link, "through the link", TStagedFile::TCommitMode::cmReplaceSame, true },
        { FDir.filePath(u"new.txt"_s), "new file", TStagedFile::TCommitMode::cmNoReplace, true },
    };
    for (const TCase& c : cases) {
        const TFileSnapshot read = TakeFileSnapshot(c.Target);
        TStagedFile staged;
        ASSERT_TRUE(staged.Stage(c.Target, c.Bytes, read)) << c.Target.toStdString();
        // Later writes elsewhere and the wait for the commit change nothing.
        FDir.writeFile(u"other.txt"_s, "x");
        const TOpenFolder folder(staged.Folder());
        ASSERT_TRUE(folder.IsOpen());
        const TResult<void, TStageFailure> done =
            c.InOpenFolder ? staged.CommitIn(folder, c.Mode, read) : staged.Commit(c.Mode, read);
        ASSERT_TRUE(done) << c.Target.toStdString() << done.ErrorText().toStdString();
        const TFileSnapshot after = TakeFileSnapshot(c.Target);
        EXPECT_EQ(staged.ModifiedNs(), after.ModifiedNs) << c.Target.toStdString();
        EXPECT_NE(staged.ModifiedNs(), 0);
        EXPECT_EQ(after.Size, c.Bytes.size());
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FDir.readFile(u"data/real.txt"_s), "through the link");
}

// Committing through the open folder checks and renames as through paths: a
// changed or vanished target is kept, an existing one is not replaced, and a
// handle of another folder is not used.
TEST_F(StagedFileTest, CommitInAnOpenFolderKeepsEveryCheck)
{
    const QString path = FDir.writeFile(u"a.txt"_s, "old");
    const TFileSnapshot read = TakeFileSnapshot(path);
    const TOpenFolder folder(FDir.path());
    ASSERT_TRUE(folder.IsOpen());
    TStagedFile staged;

    ASSERT_TRUE(staged.Stage(path, "new", read));
    FDir.writeFile(u"a.txt"_s, "changed by someone else");
    EXPECT_EQ(staged.CommitIn(folder, TStagedFile::TCommitMode::cmReplaceSame, read).Reason(),
              TStageFailure::sfChanged);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "changed by someone else");
    EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"a.txt"_s });

    ASSERT_TRUE(staged.Stage(path, "new", read));
    QFile::remove(path);
    EXPECT_EQ(staged.CommitIn(folder, TStagedFile::TCommitMode::cmReplaceSame, read).Reason(),
              TStageFailure::sfVanished);
    EXPECT_TRUE(FolderContent(FDir.path()).isEmpty());

    const QString target = FDir.writeFile(u"b.txt"_s, "existing");
    ASSERT_TRUE(staged.Stage(target, "new", TFileSnapshot{}));
    EXPECT_EQ(staged.CommitIn(folder, TStagedFile::TCommitMode::cmNoReplace).Reason(), TStageFailure::sfExists);
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "existing");
    EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"b.txt"_s });

    // A file of a subfolder with the parent's handle: found through its path.
    const QString inner = FDir.writeFile(u"sub/c.txt"_s, "old");
    ASSERT_TRUE(staged.Stage(inner, "new", TakeFileSnapshot(inner)));
    ASSERT_TRUE(staged.CommitIn(folder, TStagedFile::TCommitMode::cmReplaceSame, TakeFileSnapshot(inner)));
    EXPECT_EQ(FDir.readFile(u"sub/c.txt"_s), "new");
    EXPECT_EQ(FolderContent(FDir.filePath(u"sub"_s)), QStringList{ u"c.txt"_s });

    // The staged file gone before the rename: a failure, the target untouched.
    ASSERT_TRUE(staged.Stage(target, "new", TakeFileSnapshot(target)));
    ASSERT_TRUE(QFile::remove(staged.TempPath()));
    const TResult<void, TStageFailure> gone =
        staged.CommitIn(folder, TStagedFile::TCommitMode::cmReplaceSame, TakeFileSnapshot(target));
    EXPECT_EQ(gone.Reason(), TStageFailure::sfError);
    EXPECT_FALSE(gone.ErrorText().isEmpty());
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "existing");

    const TOpenFolder missing(FDir.filePath(u"missing"_s));
    EXPECT_FALSE(missing.IsOpen());
}

// The permission bits of the original are kept exactly, whatever the process's
// umask would have given a new file, and set-id bits too.
TEST_F(StagedFileTest, PermissionBitsAreKeptExactly)
{
    const mode_t mask = ::umask(027);
    for (const mode_t mode : { 0644, 0640, 0600, 0664, 0604, 0755, 0666, 0200, 02755, 04711 }) {
        const QString path = FDir.writeFile(u"m.txt"_s, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        const TFileSnapshot read = TakeFileSnapshot(path);
        TStagedFile staged;
        ASSERT_TRUE(staged.Stage(path, "new", read)) << std::oct << mode;
        ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read)) << std::oct << mode;
        EXPECT_EQ(TakeFileSnapshot(path).Mode, static_cast<std::uint32_t>(mode)) << std::oct << mode;
        QFile::remove(path);
    }
    ::umask(mask);
}

// Every change a user can make to a file shows in its state: its content
// (size, write time), its bits and owner, and a write whose write time was
// put back (the status change time). Only the content counts for
// SameContentState.
TEST_F(StagedFileTest, SameStateTellsEveryChangeOfTheFile)
{
    const TFileSnapshot base = TakeFileSnapshot(FDir.writeFile(u"a.txt"_s, "old"));
    ASSERT_TRUE(base.Exists);
    struct TCase {
        const char* Name;
        void (*Change)(TFileSnapshot&);
        bool SameContent;
    };
    const TCase cases[] = {
        { "size", [](TFileSnapshot& s) { ++s.Size; }, false },
        { "write time", [](TFileSnapshot& s) { ++s.ModifiedNs; }, false },
        { "another file", [](TFileSnapshot& s) { ++s.Inode; }, false },
        { "another device", [](TFileSnapshot& s) { ++s.Device; }, false },
        { "status change time", [](TFileSnapshot& s) { ++s.ChangedNs; }, true },
        { "permission bits", [](TFileSnapshot& s) { s.Mode ^= 0077; }, true },
        { "owner", [](TFileSnapshot& s) { ++s.Owner; }, true },
        { "group", [](TFileSnapshot& s) { ++s.Group; }, true },
        { "no regular file", [](TFileSnapshot& s) { s.Regular = false; }, true },
    };
    EXPECT_TRUE(base.SameState(base));
    for (const TCase& c : cases) {
        TFileSnapshot changed = base;
        c.Change(changed);
        EXPECT_FALSE(changed.SameState(base)) << c.Name;
        EXPECT_EQ(changed.SameContentState(base), c.SameContent) << c.Name;
    }
}

// What happens to a file between its read and its replacement is never
// undone: a changed mode, a same-size edit whose write time was put back, a
// new owner, a link put in its place. The file is not replaced and stays as
// the change left it; no temporary file is left.
TEST_F(StagedFileTest, ChangesMadeAfterTheReadAreNeverWrittenOver)
{
    const QString outside = FDir.writeFile(u"elsewhere/secret.txt"_s, "secret");
    struct TCase {
        const char* Name;
        std::function<void(const QString& path)> Change;
        TStageFailure Failure;
    };
    const std::vector<TCase> cases = {
        { "chmod", [](const QString& path) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0); },
          TStageFailure::sfChanged },
        { "same size, write time put back",
          [](const QString& path) {
              const QByteArray name = QFile::encodeName(path);
              struct stat before {};
              ASSERT_EQ(::stat(name.constData(), &before), 0);
              const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
              ASSERT_GE(fd, 0);
              ASSERT_EQ(::pwrite(fd, "OLD", 3, 0), 3);
              ::close(fd);
              const struct timespec times[2] = { before.st_atim, before.st_mtim };
              ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
          },
          TStageFailure::sfChanged },
        { "a link in its place",
          [&outside](const QString& path) {
              ASSERT_TRUE(QFile::remove(path));
              ASSERT_TRUE(QFile::link(outside, path));
          },
          TStageFailure::sfChanged },
        { "removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, TStageFailure::sfVanished },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = FDir.writeFile(u"a.txt"_s, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        const TFileSnapshot read = TakeFileSnapshot(path);
        TStagedFile staged;
        ASSERT_TRUE(staged.Stage(path, "new", read));
        c.Change(path);
        const QFileInfo changed(path);
        const QByteArray bytes = FDir.readFile(u"a.txt"_s);
        EXPECT_EQ(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read).Reason(), c.Failure);
        EXPECT_EQ(QFileInfo(path).isSymLink(), changed.isSymLink());
        EXPECT_EQ(FDir.readFile(u"a.txt"_s), bytes);
        EXPECT_EQ(FDir.readFile(u"elsewhere/secret.txt"_s), "secret");
        EXPECT_FALSE(FolderContent(FDir.path()).join(u' ').contains(u".pyrax-"_s));
        QFile::remove(path);
    }
    if (::geteuid() == 0) {
        const QString path = FDir.writeFile(u"a.txt"_s, "old");
        const TFileSnapshot read = TakeFileSnapshot(path);
        TStagedFile staged;
        ASSERT_TRUE(staged.Stage(path, "new", read));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        EXPECT_EQ(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read).Reason(), TStageFailure::sfChanged);
        EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
        EXPECT_EQ(TakeFileSnapshot(path).Owner, 65534u);
    }
}

// A test's write that lands between the last check and the replace.
QString gLandingTarget;
void LandAWrite(const QString& target)
{
    gLandingTarget = target;
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("written in between");
}
void LandAChmod(const QString& target)
{
    gLandingTarget = target;
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
}

// The last check and the replace are not one step: a write or chmod that
// lands between them is found once the staged file is swapped in, and the
// original is swapped back with it.
TEST_F(StagedFileTest, AChangeBetweenTheLastCheckAndTheReplaceIsKept)
{
    const struct {
        const char* Name;
        TBeforeReplaceHook Hook;
        QByteArray Bytes;
        std::uint32_t Mode;
    } cases[] = {
        { "write", &LandAWrite, "written in between", 0644 },
        { "chmod", &LandAChmod, "old", 0600 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = FDir.writeFile(u"a.txt"_s, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        const TFileSnapshot read = TakeFileSnapshot(path);
        TStagedFile staged;
        ASSERT_TRUE(staged.Stage(path, "new", read));
        gLandingTarget.clear();
        SetBeforeReplaceHook(c.Hook);
        const TResult<void, TStageFailure> committed = staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read);
        SetBeforeReplaceHook(nullptr);
        EXPECT_EQ(gLandingTarget, path);
        EXPECT_EQ(committed.Reason(), TStageFailure::sfChanged);
        EXPECT_FALSE(staged.Committed());
        EXPECT_EQ(FDir.readFile(u"a.txt"_s), c.Bytes);
        const TFileSnapshot now = TakeFileSnapshot(path);
        EXPECT_EQ(now.Inode, read.Inode);
        EXPECT_EQ(now.Mode, c.Mode);
        EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"a.txt"_s });
    }
    // Without a change in between, the original goes and nothing is left beside the new file.
    const QString path = FDir.writeFile(u"a.txt"_s, "old");
    const TFileSnapshot read = TakeFileSnapshot(path);
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(path, "new", read));
    ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read));
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new");
    EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"a.txt"_s });
}

// The other program's moves during the swap: the staged file's name (the
// target's, once swapped) is removed, and another file may take it before the
// changed original comes back.
void RemoveTheSwappedTarget(const QString& target)
{
    ASSERT_EQ(::unlink(QFile::encodeName(target).constData()), 0);
}
void TakeTheTargetName(const QString& target)
{
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::NewOnly | QIODevice::WriteOnly));
    file.write("another file");
}

// When the swap back fails, the changed original (a write that is in no
// backup) never stays under the temporary name that a later run's sweep
// removes: it goes back under its own name, or under a kept name the report
// gives, which no sweep matches.
TEST_F(StagedFileTest, AChangedOriginalThatCannotBeSwappedBackIsKept)
{
    const QString longName = QString(120, u'ä') + u"-long.txt"_s; // 249 bytes
    const struct {
        const char* Name;
        QString File;
        TBeforeReplaceHook BeforeKeep;
        TStageFailure Failure;
    } cases[] = {
        { "name free", u"a.txt"_s, nullptr, TStageFailure::sfChanged },
        { "name taken", u"a.txt"_s, &TakeTheTargetName, TStageFailure::sfError },
        { "long name taken", longName, &TakeTheTargetName, TStageFailure::sfError },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const testing::TTempDir dir;
        const QString path = dir.writeFile(c.File, "old");
        const TFileSnapshot read = TakeFileSnapshot(path);
        TStagedFile staged;
        ASSERT_TRUE(staged.Stage(path, "new", read));
        SetBeforeReplaceHook(&LandAWrite);
        SetAfterSwapHook(&RemoveTheSwappedTarget);
        SetBeforeKeepHook(c.BeforeKeep);
        const TResult<void, TStageFailure> committed = staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read);
        SetBeforeReplaceHook(nullptr);
        SetAfterSwapHook(nullptr);
        SetBeforeKeepHook(nullptr);
        EXPECT_EQ(committed.Reason(), c.Failure);
        EXPECT_FALSE(staged.Committed());
        const QStringList content = FolderContent(dir.path());
        EXPECT_FALSE(content.join(u' ').contains(u".pyrax-"_s));
        if (!c.BeforeKeep) {
            EXPECT_EQ(content, QStringList{ c.File });
            EXPECT_EQ(dir.readFile(c.File), "written in between");
            EXPECT_EQ(TakeFileSnapshot(path).Inode, read.Inode);
            continue;
        }
        ASSERT_EQ(content.size(), 2);
        EXPECT_EQ(dir.readFile(c.File), "another file");
        const QString kept = content.at(content.at(0) == c.File ? 1 : 0);
        EXPECT_TRUE(kept.startsWith(c.File.left(100))) << qPrintable(kept);
        EXPECT_TRUE(kept.contains(u".kept-"_s)) << qPrintable(kept);
        EXPECT_LE(QFile::encodeName(kept).size(), 255);
        EXPECT_FALSE(kept.contains(QChar::ReplacementCharacter)); // cut at a whole character
        EXPECT_FALSE(IsStagingFileName(kept));
        EXPECT_EQ(dir.readFile(kept), "written in between");
        EXPECT_EQ(TakeFileSnapshot(dir.path() + u'/' + kept).Inode, read.Inode);
        EXPECT_TRUE(committed.ErrorText().contains(dir.path() + u'/' + kept)) << qPrintable(committed.ErrorText());
    }
}

// A link put where a file was read is not followed when the file is staged
// over what was read: the file it leads to is not written, and nothing is
// made beside it.
TEST_F(StagedFileTest, ALinkPutInPlaceOfTheFileReadIsNotFollowed)
{
    const QString path = FDir.writeFile(u"data/a.txt"_s, "old");
    const QString outside = FDir.writeFile(u"elsewhere/secret.txt"_s, "secret");
    const TFileSnapshot read = TakeFileSnapshot(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(outside, path));
    TStagedFile staged;
    TStageOptions options;
    options.LikeIsTarget = true;
    EXPECT_EQ(staged.Stage(path, "new", read, options).Reason(), TStageFailure::sfChanged);
    EXPECT_FALSE(staged.IsStaged());
    EXPECT_EQ(FDir.readFile(u"elsewhere/secret.txt"_s), "secret");
    EXPECT_EQ(FolderContent(FDir.filePath(u"elsewhere"_s)), QStringList{ u"secret.txt"_s });
    EXPECT_EQ(FolderContent(FDir.filePath(u"data"_s)), QStringList{ u"a.txt"_s });

    // A link that was there when the file was read (it was read through it) is followed.
    const TFileSnapshot throughLink = TakeFileSnapshot(path);
    ASSERT_TRUE(staged.Stage(path, "new", throughLink, options));
    ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, throughLink));
    EXPECT_EQ(FDir.readFile(u"elsewhere/secret.txt"_s), "new");
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

// The state the reader told, carried to the staging (which then looks at
// neither the target nor the staged file where that is certain).
TStageOptions CarriedState()
{
    TStageOptions options;
    options.LikeIsTarget = true;
    options.WantWriteTime = false;
    return options;
}

TFileSnapshot ReadState(const QString& path)
{
    TFileSnapshot state;
    EXPECT_TRUE(ReadRegularFile(path, 1 << 20, state));
    return state;
}

// A link put in place of a file read through its own name is no longer seen
// by the staging; the last check before the replace refuses it.
TEST_F(StagedFileTest, ALinkPutInPlaceAfterAReadByNameIsRefusedAtTheReplace)
{
    const QString path = FDir.writeFile(u"data/a.txt"_s, "old");
    const QString outside = FDir.writeFile(u"elsewhere/secret.txt"_s, "secret");
    const TFileSnapshot read = ReadState(path);
    ASSERT_TRUE(read.NamedDirectly);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(outside, path));
    TStagedFile staged;
    if (staged.Stage(path, "new", read, CarriedState())) {
        EXPECT_EQ(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read).Reason(), TStageFailure::sfChanged);
    }
    EXPECT_EQ(FDir.readFile(u"elsewhere/secret.txt"_s), "secret");
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(FolderContent(FDir.filePath(u"data"_s)), QStringList{ u"a.txt"_s });
    EXPECT_EQ(FolderContent(FDir.filePath(u"elsewhere"_s)), QStringList{ u"secret.txt"_s });

    // Read through the link: the staging looks at the name itself and writes the file it leads to.
    const TFileSnapshot throughLink = ReadState(path);
    EXPECT_FALSE(throughLink.NamedDirectly);
    ASSERT_TRUE(staged.Stage(path, "new", throughLink, CarriedState()));
    ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, throughLink));
    EXPECT_EQ(FDir.readFile(u"elsewhere/secret.txt"_s), "new");
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

// Not looked at after it is written, a staged file still gets exactly the
// bits of the file it replaces, also those the umask would take.
TEST_F(StagedFileTest, BitsAreKeptExactlyWithoutALookAtTheStagedFile)
{
    // (Where the folder does not make them certain, the file is looked at.)
    for (const mode_t mode : { 0644, 0640, 0600, 0664, 0666, 0604, 0755, 0200, 02755, 04711 }) {
        const QString path = FDir.writeFile(u"m.txt"_s, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        const TFileSnapshot read = ReadState(path);
        TStagedFile staged;
        ASSERT_TRUE(staged.Stage(path, "new", read, CarriedState())) << std::oct << mode;
        EXPECT_EQ(staged.Size(), 3);
        ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read)) << std::oct << mode;
        const TFileSnapshot now = TakeFileSnapshot(path);
        EXPECT_EQ(now.Mode, static_cast<std::uint32_t>(mode)) << std::oct << mode;
        EXPECT_EQ(now.Owner, read.Owner);
        EXPECT_EQ(now.Group, read.Group);
        QFile::remove(path);
    }
}

// A default access list gives new files its bits instead of the umask's: a
// folder that has one makes the staging look at what the file got.
TEST_F(StagedFileTest, ADefaultAccessListIsNoReasonForOtherBits)
{
    using namespace testing::acl;
    const QString folder = FDir.filePath(u"shared"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Owner all, group and others nothing: a new file would lose their bits.
    if (!SetAttribute(folder, "system.posix_acl_default",
                      AccessList({ { kUserObj, 7 }, { kGroupObj, 0 }, { kOther, 0 } })))
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    EXPECT_FALSE(TOpenFolder(folder).NewFiles().Known);
    const QString path = FDir.writeFile(u"shared/a.txt"_s, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    const TFileSnapshot read = ReadState(path);
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(path, "new", read, CarriedState()));
    ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read));
    EXPECT_EQ(TakeFileSnapshot(path).Mode, 0644u);
    EXPECT_EQ(FDir.readFile(u"shared/a.txt"_s), "new");
}

// A folder put in place of the one a file was staged in between staging and
// replacing: nothing in it is replaced.
TEST_F(StagedFileTest, AFolderSwappedAfterStagingIsNotWrittenInto)
{
    const QString path = FDir.writeFile(u"a/x.txt"_s, "old");
    const TFileSnapshot read = TakeFileSnapshot(path);
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(path, "new", read));
    ASSERT_TRUE(QDir(FDir.path()).rename(u"a"_s, u"a-before"_s));
    FDir.writeFile(u"a/x.txt"_s, "old");
    EXPECT_EQ(staged.Commit(TStagedFile::TCommitMode::cmReplace, read).Reason(), TStageFailure::sfChanged);
    EXPECT_EQ(FDir.readFile(u"a/x.txt"_s), "old");
    EXPECT_EQ(FDir.readFile(u"a-before/x.txt"_s), "old");
    EXPECT_EQ(FolderContent(FDir.filePath(u"a"_s)), QStringList{ u"x.txt"_s });
}

// The folders of a run are opened once and shared, up to a bound; one that
// cannot be opened says why and is not kept.
TEST_F(StagedFileTest, OpenFoldersAreSharedAndBounded)
{
    for (const char16_t* name : { u"a", u"b", u"c" })
        QDir(FDir.path()).mkdir(QString::fromUtf16(name));
    TOpenFolders folders(2);
    const std::shared_ptr<const TOpenFolder> a = folders.Open(FDir.filePath(u"a"_s));
    ASSERT_TRUE(a->IsOpen());
    EXPECT_EQ(folders.Open(FDir.filePath(u"a"_s)), a);
    EXPECT_NE(a->Inode(), 0u);
    EXPECT_EQ(a->Inode(), TakeFileSnapshot(FDir.filePath(u"a"_s)).Inode);
    folders.Open(FDir.filePath(u"b"_s));
    folders.Open(FDir.filePath(u"c"_s));
    const std::shared_ptr<const TOpenFolder> again = folders.Open(FDir.filePath(u"a"_s));
    EXPECT_NE(again, a);      // let go of once two others came
    EXPECT_TRUE(a->IsOpen()); // still open for its holder
    const std::shared_ptr<const TOpenFolder> missing = folders.Open(FDir.filePath(u"missing"_s));
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_EQ(missing->Error(), ENOENT);
    EXPECT_NE(folders.Open(FDir.filePath(u"missing"_s)), missing);
}

// --- what a replaced file keeps, and what keeps it from being replaced ---------

// A file's own access list and attributes stay with it, byte for byte, and a
// folder's default list adds nothing: a file without a list of its own gets
// none, one with a list gets exactly its own (the folder's would let user
// 65534 read it).
TEST_F(StagedFileTest, AReplacedFileKeepsItsAccessListAndAttributesAndNoFolderAddsRights)
{
    using namespace testing::acl;
    const QByteArray ownList =
        AccessList({ { kUserObj, 6 }, { kUser, 0, 65533 }, { kGroupObj, 4 }, { kMask, 4 }, { kOther, 0 } });
    const QByteArray folderList =
        AccessList({ { kUserObj, 7 }, { kUser, 7, 65534 }, { kGroupObj, 7 }, { kMask, 7 }, { kOther, 7 } });
    for (const bool folderHasList : { false, true }) {
        for (const bool fileHasList : { false, true }) {
            SCOPED_TRACE(::testing::Message() << "folder list " << folderHasList << ", file list " << fileHasList);
            const testing::TTempDir dir;
            const QString folder = dir.filePath(u"shared"_s);
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = dir.writeFile(u"shared/a.txt"_s, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
            if (!SetAttribute(path, "user.origin", "https://example.invalid/a"))
                GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
            if (fileHasList && !SetAttribute(path, "system.posix_acl_access", ownList))
                GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
            if (folderHasList) {
                ASSERT_TRUE(SetAttribute(folder, "system.posix_acl_default", folderList));
            }
            const QByteArray listBefore = AttributeOf(path, "system.posix_acl_access");
            for (const bool withHandle : { false, true }) {
                SCOPED_TRACE(withHandle ? "handed the file read" : "opens the file itself");
                TFileHandle opened(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
                TStageOptions options = CarriedState();
                options.Original = withHandle ? &opened : nullptr;
                TStagedFile staged;
                const TFileSnapshot before = TakeFileSnapshot(path);
                ASSERT_TRUE(staged.Stage(path, "new", before, options));
                // The staged file has its list and bits before it takes the original's place.
                EXPECT_EQ(TakeFileSnapshot(staged.TempPath()).Mode, 0640u);
                EXPECT_EQ(AttributeOf(staged.TempPath(), "system.posix_acl_access"), listBefore);
                ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, before));
                EXPECT_EQ(dir.readFile(u"shared/a.txt"_s), "new");
                EXPECT_EQ(AttributeOf(path, "user.origin"), "https://example.invalid/a");
                EXPECT_EQ(AttributeOf(path, "system.posix_acl_access"), listBefore);
                EXPECT_EQ(fileHasList, !listBefore.isEmpty());
                EXPECT_EQ(TakeFileSnapshot(path).Mode, 0640u);
            }
        }
    }
}

// A program that holds the file open for writing (a daemon's log) would
// write into the replaced file after the swap: the file is not replaced, and
// what the program writes later lands in it.
TEST_F(StagedFileTest, AFileHeldOpenForWritingIsNotReplaced)
{
    const QString path = FDir.writeFile(u"log.txt"_s, "old\n");
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const TFileSnapshot read = ReadState(path);
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(path, "new\n", read, CarriedState()));
    const TResult<void, TStageFailure> committed = staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read);
    EXPECT_EQ(committed.Reason(), TStageFailure::sfInUse);
    EXPECT_EQ(committed.ErrorText(), u"Die Datei ist in einem anderen Programm zum Schreiben geöffnet"_s);
    ASSERT_EQ(::write(writer, "later\n", 6), 6);
    ::close(writer);
    EXPECT_EQ(FDir.readFile(u"log.txt"_s), "old\nlater\n");
    EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"log.txt"_s });

    // Once the writer is gone, the file is replaced.
    const TFileSnapshot again = ReadState(path);
    ASSERT_TRUE(staged.Stage(path, "new\n", again, CarriedState()));
    ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, again));
    EXPECT_EQ(FDir.readFile(u"log.txt"_s), "new\n");
}

// The test's writer that begins to open the file while the swap is guarded:
// it waits (here: gives up at once) until the lease goes.
QString gOpenedDuringSwap;
int gOpenDuringSwapError = 0;
void OpenForWritingDuringTheSwap(const QString& target)
{
    gOpenedDuringSwap = target;
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    gOpenDuringSwapError = fd < 0 ? errno : 0;
    if (fd >= 0)
        ::close(fd);
}

// A program that begins to open the file for writing during the swap finds
// the original back under its name: the swap is undone and reported.
TEST_F(StagedFileTest, AWriterThatBeginsDuringTheSwapFindsTheOriginal)
{
    const QString path = FDir.writeFile(u"a.txt"_s, "old");
    const TFileSnapshot read = ReadState(path);
    TStagedFile staged;
    ASSERT_TRUE(staged.Stage(path, "new", read, CarriedState()));
    gOpenedDuringSwap.clear();
    SetBeforeSwapHook(&OpenForWritingDuringTheSwap);
    const TResult<void, TStageFailure> committed = staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read);
    SetBeforeSwapHook(nullptr);
    ASSERT_EQ(gOpenedDuringSwap, path);
    EXPECT_EQ(gOpenDuringSwapError, EWOULDBLOCK);
    EXPECT_EQ(committed.Reason(), TStageFailure::sfInUse);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
    EXPECT_EQ(TakeFileSnapshot(path).Inode, read.Inode);
    EXPECT_EQ(FolderContent(FDir.path()), QStringList{ u"a.txt"_s });
}

// In a folder whose files cannot be removed, a staged file could never be
// taken away again: none is made, and the file is refused.
TEST_F(StagedFileTest, NothingIsStagedInAFolderWhereFilesCannotBeRemoved)
{
    const QString path = FDir.writeFile(u"locked/a.txt"_s, "old");
    const testing::TAppendOnlyFolder locked(FDir.filePath(u"locked"_s));
    if (!locked.IsSet())
        GTEST_SKIP() << "the append-only flag cannot be set here: " << std::strerror(errno);
    const TFileSnapshot read = ReadState(path);
    TStagedFile staged;
    const TResult<void, TStageFailure> done = staged.Stage(path, "new", read, CarriedState());
    EXPECT_EQ(done.Reason(), TStageFailure::sfNoRemoval);
    EXPECT_FALSE(staged.IsStaged());
    EXPECT_EQ(FolderContent(FDir.filePath(u"locked"_s)), QStringList{ u"a.txt"_s });
    EXPECT_EQ(FDir.readFile(u"locked/a.txt"_s), "old");
}

// A file with a second name is replaced under the name given; the commit
// tells that the other name keeps the old text.
TEST_F(StagedFileTest, AReplacedFileWithOtherNamesSaysSo)
{
    const QString path = FDir.writeFile(u"a.txt"_s, "old");
    const QString other = FDir.filePath(u"b.txt"_s);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    for (const QString& name : { path, other }) {
        const TFileSnapshot read = ReadState(name);
        EXPECT_EQ(read.Links, name == path ? 2u : 1u);
        TStagedFile staged;
        ASSERT_TRUE(staged.Stage(name, "new", read, CarriedState()));
        ASSERT_TRUE(staged.Commit(TStagedFile::TCommitMode::cmReplaceSame, read));
        EXPECT_EQ(staged.ReplacedFileHadOtherNames(), name == path);
    }
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new");
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "new");
}

// Beyond its bound, the set of open folders lets go of the one least
// recently asked for.
TEST_F(StagedFileTest, OpenFoldersLetGoOfTheLeastRecentlyUsed)
{
    for (const char16_t* name : { u"a", u"b", u"c", u"d" })
        QDir(FDir.path()).mkdir(QString::fromUtf16(name));
    TOpenFolders folders(2);
    const auto a = folders.Open(FDir.filePath(u"a"_s));
    const auto b = folders.Open(FDir.filePath(u"b"_s));
    EXPECT_EQ(folders.Open(FDir.filePath(u"a"_s)), a);
    folders.Open(FDir.filePath(u"c"_s)); // b goes
    EXPECT_EQ(folders.Open(FDir.filePath(u"a"_s)), a);
    EXPECT_NE(folders.Open(FDir.filePath(u"b"_s)), b);
}

} // namespace
} // namespace pyrax
