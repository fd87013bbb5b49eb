// What a run keeps of the files it replaces, and when it does not replace
// them at all, on the executable: access lists and extended attributes stay
// (a folder's default list adds nothing), a second name of a file keeps the
// old text and the run says so, a file that another program holds open for
// writing is left to it, nothing is staged where it could not be removed,
// and a small limit of open files makes no file fail.

#include "app/profilexml_test.h"
#include "app/pyraxrun_test.h"
#include "testing/fileattributes.h"
#include "testing/lockedfolder.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::ProfileXml;
using testing::ReplaceAction;
using testing::RunPyrax;
using testing::TPyraxResult;
using testing::TPyraxRunOptions;

using testing::AccessList;
using testing::AttributeOf;
using testing::SetAttribute;

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

class ReplacedFiles : public ::testing::Test {
protected:
    ReplacedFiles() { FData = FDir.filePath(u"data"_s); }

    QString Write(const QString& relative, const QByteArray& bytes) const
    {
        return FDir.writeFile(u"data/"_s + relative, bytes);
    }
    QString Path(const QString& relative) const { return FData + u'/' + relative; }
    QByteArray Read(const QString& relative) const { return FDir.readFile(u"data/"_s + relative); }

    // Replaces every "a" by "Z" in the data folder.
    TPyraxResult Run(const QStringList& switches = {}, const TPyraxRunOptions& options = {}) const
    {
        const QString profile = FDir.writeFile(u"Job.PyxProfile"_s, ProfileXml(ReplaceAction(u"a"_s, u"Z"_s)));
        return RunPyrax(QStringList{ u"-profilefilename"_s, profile } + switches + QStringList{ FData }, options);
    }

    // The hidden (temporary) files below the data folder.
    QStringList Leftovers() const { return testing::HiddenFilesBelow(FData); }

    testing::TTempDir FDir;
    QString FData;
};

// A file's own access list and extended attributes are the same after the
// run; a file without a list of its own, in a folder with a default list
// that would let another user in, gets no list.
TEST_F(ReplacedFiles, AccessListsAndAttributesStayAndNoFolderAddsRights)
{
    using namespace testing::acl;
    const QString own = Write(u"own.txt"_s, "a list of its own");
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0640), 0);
    if (!SetAttribute(own, "user.origin", "from a download"))
        GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    // User 65533 may not read it; the owning group may only read.
    if (!SetAttribute(
            own, "system.posix_acl_access",
            AccessList({ { kUserObj, 6 }, { kUser, 0, 65533 }, { kGroupObj, 4 }, { kMask, 4 }, { kOther, 0 } })))
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    const QString plain = Write(u"shared/plain.txt"_s, "a private file");
    ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), 0640), 0);
    ASSERT_TRUE(SetAttribute(
        Path(u"shared"_s), "system.posix_acl_default",
        AccessList({ { kUserObj, 7 }, { kUser, 7, 65534 }, { kGroupObj, 7 }, { kMask, 7 }, { kOther, 7 } })));
    const QByteArray ownList = AttributeOf(own, "system.posix_acl_access");

    for (const QStringList& switches : { QStringList{}, QStringList{ u"-nobackup"_s, u"-onerrorskip"_s } }) {
        SCOPED_TRACE(switches.join(u' ').toStdString());
        const TPyraxResult result = Run(switches);
        EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
        EXPECT_EQ(Read(u"own.txt"_s), "Z list of its own");
        EXPECT_EQ(AttributeOf(own, "system.posix_acl_access"), ownList);
        EXPECT_EQ(AttributeOf(own, "user.origin"), "from a download");
        EXPECT_EQ(ModeOf(own), 0640u);
        EXPECT_EQ(Read(u"shared/plain.txt"_s), "Z privZte file");
        EXPECT_TRUE(AttributeOf(plain, "system.posix_acl_access").isEmpty());
        EXPECT_EQ(ModeOf(plain), 0640u);
        Write(u"own.txt"_s, "a list of its own");
        Write(u"shared/plain.txt"_s, "a private file");
    }
}

// A file with a second name is written under the name booked; the other
// name keeps the old text, and a note says so (no failure, exit 0). Two
// booked names of one file are one file: written under the first, the
// second counted with it, never reported as changed by another program.
TEST_F(ReplacedFiles, OtherNamesOfAFileKeepTheOldTextWithANote)
{
    const QString linked = Write(u"linked.txt"_s, "a file with a name outside");
    const QString outside = FDir.filePath(u"outside.txt"_s);
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(outside).constData()), 0);
    const QString first = Write(u"1-first.txt"_s, "a file with two names");
    const QString second = Path(u"2-second.txt"_s);
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);

    const TPyraxResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"linked.txt"_s), "Z file with Z nZme outside");
    EXPECT_EQ(FDir.readFile(u"outside.txt"_s), "a file with a name outside");
    EXPECT_EQ(Read(u"1-first.txt"_s), "Z file with two nZmes");
    EXPECT_EQ(Read(u"2-second.txt"_s), "a file with two names");
    const QString keepsOld = u" - Ihre anderen Namen behalten den alten Text"_s;
    EXPECT_TRUE(result.ErrorOutput.contains(u"Hinweis: "_s + linked + keepsOld)) << result.ErrorOutput.toStdString();
    EXPECT_TRUE(result.ErrorOutput.contains(u"Hinweis: "_s + first + keepsOld));
    EXPECT_TRUE(result.ErrorOutput.contains(u"Hinweis: "_s + second + u" - Dieselbe Datei wie "_s + first))
        << result.ErrorOutput.toStdString();
    EXPECT_FALSE(result.ErrorOutput.contains(u"Fehlgeschlagen"_s));
    EXPECT_TRUE(result.ErrorOutput.contains(u"3 Dateien geschrieben, 0 unverändert, 0 fehlgeschlagen"_s))
        << result.ErrorOutput.toStdString();
}

// A program that holds a file open and writes to it (a daemon's log) keeps
// it: the run does not replace it, says so (exit 1), and what the program
// writes afterwards lands in the file. Every other file is written.
TEST_F(ReplacedFiles, AFileAnotherProgramHoldsOpenForWritingIsLeftToIt)
{
    const QString log = Write(u"daemon.log"_s, "started at a quarter past\n");
    Write(u"other.txt"_s, "a");
    // Opened by this test process, which is another program to the run.
    const int writer = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    for (const QStringList& switches : { QStringList{}, QStringList{ u"-nobackup"_s, u"-onerrorskip"_s } }) {
        SCOPED_TRACE(switches.join(u' ').toStdString());
        const TPyraxResult result = Run(switches);
        EXPECT_EQ(result.ExitCode, 1) << result.ErrorOutput.toStdString();
        EXPECT_TRUE(result.ErrorOutput.contains(
            u"Fehlgeschlagen: "_s + log + u" - Die Datei ist in einem anderen Programm zum Schreiben geöffnet"_s))
            << result.ErrorOutput.toStdString();
        EXPECT_EQ(Read(u"other.txt"_s), "Z");
        Write(u"other.txt"_s, "a");
    }
    ASSERT_EQ(::write(writer, "stopped\n", 8), 8);
    ::close(writer);
    EXPECT_EQ(Read(u"daemon.log"_s), "started at a quarter past\nstopped\n");
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();

    // Once the program let go of it, the file is edited.
    const TPyraxResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"daemon.log"_s), "stZrted Zt Z quZrter pZst\nstopped\n");
}

// In a folder where no file can be removed (append-only), every file is
// refused with its reason and no staged copy is made: the run leaves
// nothing behind that nobody could take away.
TEST_F(ReplacedFiles, NothingIsLeftInAFolderWhereFilesCannotBeRemoved)
{
    const QString first = Write(u"locked/one.txt"_s, "a");
    const QString second = Write(u"locked/two.txt"_s, "a");
    Write(u"free.txt"_s, "a");
    testing::TAppendOnlyFolder locked(Path(u"locked"_s));
    if (!locked.IsSet())
        GTEST_SKIP() << "the append-only flag cannot be set here: " << std::strerror(errno);
    TPyraxResult results[2];
    const QStringList switchSets[2] = { {}, { u"-nobackup"_s, u"-onerrorskip"_s } };
    QStringList leftovers[2];
    for (int k = 0; k < 2; ++k) {
        results[k] = Run(switchSets[k]);
        leftovers[k] = Leftovers();
    }
    ASSERT_TRUE(locked.Clear());
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(switchSets[k].join(u' ').toStdString());
        const TPyraxResult& result = results[k];
        EXPECT_EQ(result.ExitCode, 1) << result.ErrorOutput.toStdString();
        for (const QString& path : { first, second })
            EXPECT_TRUE(result.ErrorOutput.contains(
                u"Fehlgeschlagen: "_s + path
                + u" - Im Ordner kann keine Datei entfernt oder umbenannt werden (nur anhängbar oder unveränderlich)"_s))
                << result.ErrorOutput.toStdString();
        EXPECT_TRUE(leftovers[k].isEmpty()) << leftovers[k].join(u' ').toStdString();
    }
    EXPECT_EQ(Read(u"locked/one.txt"_s), "a");
    EXPECT_EQ(Read(u"free.txt"_s), "Z");
}

// With only 64 files open at a time (soft and hard limit), a run over 3,000
// files in 300 folders edits every one: slower, never a failed file.
TEST_F(ReplacedFiles, ASmallLimitOfOpenFilesFailsNoFile)
{
    constexpr int kFiles = 3000;
    constexpr int kFolders = 300;
    for (int i = 0; i < kFiles; ++i)
        Write(u"d%1/f%2.txt"_s.arg(i % kFolders).arg(i), "a line\n");
    TPyraxRunOptions options;
    options.TimeLimitMs = 240000;
    options.ChildSetup = [] {
        const rlimit limit{ 64, 64 };
        ::setrlimit(RLIMIT_NOFILE, &limit);
    };
    for (const QStringList& switches : { QStringList{}, QStringList{ u"-nobackup"_s, u"-onerrorskip"_s } }) {
        SCOPED_TRACE(switches.join(u' ').toStdString());
        const TPyraxResult result = Run(switches, options);
        EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.left(2000).toStdString();
        EXPECT_TRUE(result.ErrorOutput.contains(u"3000 Dateien geschrieben, 0 unverändert, 0 fehlgeschlagen"_s))
            << result.ErrorOutput.left(2000).toStdString();
        for (int i = 0; i < kFiles; ++i)
            ASSERT_EQ(Read(u"d%1/f%2.txt"_s.arg(i % kFolders).arg(i)), "Z line\n") << i;
        for (int i = 0; i < kFiles; ++i)
            Write(u"d%1/f%2.txt"_s.arg(i % kFolders).arg(i), "a line\n");
        EXPECT_TRUE(Leftovers().isEmpty());
    }
}

} // namespace
} // namespace pyrax
