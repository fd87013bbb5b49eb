// The executable run over temporary folders with small hand-written
// profiles: the written files byte for byte, the backup archive, restoring
// from it, and the faults a run meets.

#include "app/profilexml_test.h"
#include "app/pyraxrun_test.h"
#include "engine/config/pathes.h"
#include "engine/output/backup.h"
#include "engine/restore/restore.h"
#include "testing/tempdir.h"
#include "testing/ziparchive.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QThread>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::CsvAction;
using testing::kEncodingAction;
using testing::kSequenceAction;
using testing::LineFilterRemoveAction;
using testing::ProfileXml;
using testing::RegexReplaceAction;
using testing::ReplaceAction;
using testing::RunPyrax;
using testing::TPyraxResult;
using TFiles = QMap<QString, QByteArray>; // path below the data folder -> bytes

// --- archives ------------------------------------------------------------------

using testing::CommentPath;
using testing::TArchiveEntry;

// The entries of `archive`; a failure when it cannot be opened.
std::vector<TArchiveEntry> ReadArchive(const QString& archive)
{
    // Returns whatever entries could be read even when `error` is set, so the caller goes on
    // comparing while the failed EXPECT already marks the test.
    int error = 0;
    std::vector<TArchiveEntry> entries = testing::ReadArchive(archive, &error);
    EXPECT_EQ(error, 0) << archive.toStdString();
    return entries;
}

// --- the fixture ---------------------------------------------------------------

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runs share the test's data folder: each test starts without backups.
        QDir(Backups()).removeRecursively();
        // The folder is made even for tests that write nothing into it, so `Leftovers()` and the
        // runs always find it.
        FData = FDir.filePath(u"data"_s);
        QDir().mkpath(FData);
    }

    static QString Backups() { return GetPathes().OfFolder.Backups; }

    QString Path(const QString& relative) const { return FData + u'/' + relative; }
    // Keys are relative to the data folder, so "sub/ansi.txt" is written as data/sub/ansi.txt.
    void WriteAll(const TFiles& files) const
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            FDir.writeFile(u"data/"_s + it.key(), it.value());
    }
    QByteArray Read(const QString& relative) const { return FDir.readFile(u"data/"_s + relative); }
    // Checks only the listed keys; other files below the data folder are not looked at.
    void ExpectFiles(const TFiles& files) const
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_EQ(Read(it.key()), it.value()) << it.key().toStdString();
    }
    // The hidden (temporary) files anywhere below the data folder.
    QStringList Leftovers() const { return testing::HiddenFilesBelow(FData); }

    QString WriteProfile(const QByteArray& actions) const
    {
        return FDir.writeFile(u"Job.PyxProfile"_s, ProfileXml(actions));
    }
    // Switches come before the sources, and all sources are joined with "|" into one last
    // argument. Every run is followed by a check that no hidden staging file is left below the
    // data folder.
    TPyraxResult Run(const QString& profile, const QStringList& sources, const QStringList& switches = {}) const
    {
        TPyraxResult result =
            RunPyrax(QStringList{ u"-profilefilename"_s, profile } + switches + QStringList{ sources.join(u'|') });
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
        return result;
    }

    testing::TTempDir FDir;
    QString FData;
};

// Prints the run's standard error when `cond` fails, so the program's own lines explain the
// failure.
#define EXPECT_OUTPUT(result, cond) EXPECT_TRUE(cond) << (result).ErrorOutput.toStdString()

// --- the profiles --------------------------------------------------------------

TEST_F(EndToEnd, ProfilesWriteExactBytesBackUpTheOriginalsAndRestoreThem)
{
    // Written beside the data folder, not in it, so clearing the data folder between cases keeps
    // the CSV file and the run never edits it.
    const QString csv = FDir.writeFile(u"pairs.csv"_s, "foo;bar\nbaz;qux\n");
    const struct {
        const char* Name;
        QByteArray Actions;
        TFiles Before;
        TFiles After;
    } cases[] = {
        { "replace",
          ReplaceAction(u"foo"_s, u"b\u00e4r"_s),
          { { u"utf8.txt"_s, "foo Foo foo\n" },
            { u"sub/ansi.txt"_s, "foo caf\xe9\r\n" },
            { u"none.txt"_s, "nothing\n" } },
          { { u"utf8.txt"_s, "b\xc3\xa4r Foo b\xc3\xa4r\n" },
            { u"sub/ansi.txt"_s, "b\xe4r caf\xe9\r\n" },
            { u"none.txt"_s, "nothing\n" } } },
        { "insert with a sequence",
          kSequenceAction,
          { { u"a.txt"_s, "alpha\nbeta\ngamma" }, { u"b.txt"_s, "one\r\ntwo\r\n" } },
          { { u"a.txt"_s, "01: alpha\n02: beta\n03: gamma" }, { u"b.txt"_s, "01: one\r\n02: two\r\n" } } },
        { "line filter with a remove",
          LineFilterRemoveAction(),
          { { u"a.txt"_s, "x TODO x\nkeep x\nTODO\nxx todo" } },
          { { u"a.txt"_s, " TODO \nkeep x\nTODO\n todo" } } },
        { "encoding change",
          kEncodingAction,
          { { u"a.txt"_s, "\xef\xbb\xbfgr\xc3\xbc\xc3\x9f"
                          "e \xe2\x82\xac\n" },
            { u"b.txt"_s, "plain\n" } },
          { { u"a.txt"_s, "gr\xfc\xdf"
                          "e \x80\n" },
            { u"b.txt"_s, "plain\n" } } },
        { "CSV replace", CsvAction(csv), { { u"a.txt"_s, "foo baz FOO\n" } }, { { u"a.txt"_s, "bar qux FOO\n" } } },
    };
    // Data and backups are cleared per case, so each case's run leaves exactly one archive to
    // compare.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(FData).removeRecursively();
        QDir(Backups()).removeRecursively();
        WriteAll(c.Before);
        const TPyraxResult result = Run(WriteProfile(c.Actions), { FData });
        EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
        ExpectFiles(c.After);

        // One archive with exactly the changed files: the path as comment,
        // the original bytes as content.
        TFiles changed;
        // Keyed by absolute path, as archive comments hold it. Files the profile leaves alone drop
        // out: in the "replace" case only utf8.txt and sub/ansi.txt are expected, not none.txt.
        for (auto it = c.Before.cbegin(); it != c.Before.cend(); ++it)
            if (c.After.value(it.key()) != it.value())
                changed.insert(Path(it.key()), it.value());
        const QStringList archives = ListBackupArchives(Backups());
        ASSERT_EQ(archives.size(), 1);
        // The run names the archive it wrote on standard error.
        EXPECT_OUTPUT(result, result.ErrorOutput.contains(archives.first()));
        TFiles archived;
        for (const TArchiveEntry& entry : ReadArchive(archives.first())) {
            // The entry name is the absolute path without its leading "/", so "/" plus the name
            // must equal the comment.
            EXPECT_EQ(u'/' + QString::fromUtf8(entry.Name), CommentPath(entry));
            archived.insert(CommentPath(entry), entry.Bytes);
            EXPECT_TRUE(entry.Complete) << entry.Name.toStdString();
        }
        EXPECT_EQ(archived, changed);

        // Restoring brings back every original.
        TRestorer restorer(Backups());
        // The restorer lists archives first, then `ReadContainedFiles(0)` loads the only one. The
        // file count and a full restore must then match the changed files; rsrNoChanges is
        // expected only when nothing changed.
        restorer.ReadAvailableBackups();
        ASSERT_EQ(restorer.BackupCount(), 1);
        restorer.ReadContainedFiles(0);
        EXPECT_EQ(restorer.FileCount(), changed.size());
        EXPECT_EQ(restorer.RestoreFileList(),
                  changed.isEmpty() ? TRestoreResult::rsrNoChanges : TRestoreResult::rsrSuccess);
        ExpectFiles(c.Before);
    }
}

TEST_F(EndToEnd, NamedProfileOfTheDataFolderAndWithoutBackup)
{
    // The "-profile" switch below names the sub-folder and the profile name without extension,
    // joined by "|", inside the profiles folder.
    const QString folder = GetPathes().OfFolder.Profiles + u"Meine Profile/"_s;
    QDir().mkpath(folder);
    QFile profile(folder + u"Ersetzen.PyxProfile"_s);
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(ProfileXml(ReplaceAction(u"a"_s, u"b"_s)));
    profile.close();
    WriteAll({ { u"a.txt"_s, "aaa" } });
    const TPyraxResult result =
        RunPyrax({ u"-profile"_s, u"Meine Profile|Ersetzen"_s, u"-nobackup"_s, Path(u"a.txt"_s) });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"a.txt"_s), "bbb");
    // With -nobackup the file is still edited but no archive is written.
    EXPECT_TRUE(ListBackupArchives(Backups()).isEmpty());
}

TEST_F(EndToEnd, SourcesFromAListFileWithoutSubfolders)
{
    // The list names the data folder, ended by CRLF, and one file ended by LF. Hence top.txt and
    // single/one.txt are edited, while sub/below.txt, one level down, is not.
    WriteAll({ { u"top.txt"_s, "a" }, { u"sub/below.txt"_s, "a" }, { u"single/one.txt"_s, "a" } });
    // One entry a line, UTF-8; a folder of the list adds only the files directly in it.
    const QString list =
        FDir.writeFile(u"list.txt"_s, (FData + u"\r\n"_s + Path(u"single/one.txt"_s) + u"\n"_s).toUtf8());
    const TPyraxResult result = RunPyrax(
        { u"-profilefilename"_s, WriteProfile(ReplaceAction(u"a"_s, u"b"_s)), u"-textfile"_s, list, u"-nobackup"_s });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    ExpectFiles({ { u"top.txt"_s, "b" }, { u"sub/below.txt"_s, "a" }, { u"single/one.txt"_s, "b" } });
}

// --- faults --------------------------------------------------------------------

TEST_F(EndToEnd, MixedLineBreaksWithoutFinalBreakKeepEveryOtherByte)
{
    // CRLF, LF, a lone CR, empty lines and no final break all survive; only each "foo" turns into
    // "X".
    const QByteArray before("a foo\r\nb\n\nfoo c\rd\r\n\r\nfoo");
    WriteAll({ { u"mixed.txt"_s, before } });
    const TPyraxResult result = Run(WriteProfile(ReplaceAction(u"foo"_s, u"X"_s)), { Path(u"mixed.txt"_s) });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"mixed.txt"_s), "a X\r\nb\n\nX c\rd\r\n\r\nX");
}

TEST_F(EndToEnd, LineFilterKeepsTheBreaksOfLinesItDidNotEdit)
{
    const QByteArray before("x TODO x\r\nkeep x\nTODO\rother\r\nxx todo");
    WriteAll({ { u"mixed.txt"_s, before } });
    const TPyraxResult result = Run(WriteProfile(LineFilterRemoveAction()), { Path(u"mixed.txt"_s) });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"mixed.txt"_s), " TODO \r\nkeep x\nTODO\rother\r\n todo");
}

// OthersWritten tells whether 1.txt and 3.txt are replaced. Only -onerrorabort leaves them as "a".
TEST_F(EndToEnd, UnwritableFilesFollowTheErrorSwitches)
{
    const QString profile = WriteProfile(ReplaceAction(u"a"_s, u"b"_s));
    const struct {
        const char* Name;
        QStringList Switches;
        bool OthersWritten;
    } cases[] = {
        { "onerrorskip", { u"-onerrorskip"_s }, true },
        { "no switch and no display: skipped", {}, true },
        { "onerrorabort", { u"-onerrorabort"_s }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(FData).removeRecursively();
        WriteAll({ { u"1.txt"_s, "a" }, { u"2.txt"_s, "a" }, { u"3.txt"_s, "a" } });
        // Owner and group may only read 2.txt, so replacing it fails while it can still be read.
        QFile::setPermissions(Path(u"2.txt"_s), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const TPyraxResult result = Run(profile, { FData }, c.Switches);
        // Code 1 holds for every switch, also when the abort keeps the other files unwritten.
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(Read(u"2.txt"_s), "a");
        EXPECT_EQ(Read(u"1.txt"_s), c.OthersWritten ? "b" : "a");
        EXPECT_EQ(Read(u"3.txt"_s), c.OthersWritten ? "b" : "a");
        // One line for the file, one for the summary.
        const QStringList lines = result.ErrorOutput.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 2) << result.ErrorOutput.toStdString();
        EXPECT_OUTPUT(result, lines.value(0).contains(Path(u"2.txt"_s)));
        // Gives the owner write permission back before the next case rewrites the folder.
        QFile::setPermissions(Path(u"2.txt"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(EndToEnd, ReadOnlyFolderIsSkipped)
{
    // Root writes into a folder whatever its mode, so the case cannot be made.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    WriteAll({ { u"1.txt"_s, "a" }, { u"locked/2.txt"_s, "a" } });
    // Read and search only: 2.txt can be read, but nothing can be created or renamed in "locked".
    QFile::setPermissions(Path(u"locked"_s), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const TPyraxResult result = Run(WriteProfile(ReplaceAction(u"a"_s, u"b"_s)), { FData }, { u"-onerrorskip"_s });
    // Restored right after the run, before any assertion can return, so the temporary folder can
    // be removed.
    QFile::setPermissions(Path(u"locked"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(Read(u"1.txt"_s), "b");
    EXPECT_EQ(Read(u"locked/2.txt"_s), "a");
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(Path(u"locked/2.txt"_s)));
}

TEST_F(EndToEnd, SymbolicLinkStaysALinkAndItsFileIsWritten)
{
    const QString target = FDir.writeFile(u"elsewhere/target.txt"_s, "a");
    // The link lies in the data folder; its target lies outside it.
    ASSERT_TRUE(QFile::link(target, Path(u"link.txt"_s)));
    // Named itself, the link leads out of every chosen folder (a link met in
    // a folder walk may not; see hostileinput_test.cpp).
    const TPyraxResult result = Run(WriteProfile(ReplaceAction(u"a"_s, u"b"_s)), { Path(u"link.txt"_s) });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_TRUE(QFileInfo(Path(u"link.txt"_s)).isSymLink());
    EXPECT_EQ(FDir.readFile(u"elsewhere/target.txt"_s), "b");
}

TEST_F(EndToEnd, CharacterThatWindows1252CannotHoldLeavesTheFileAsItWas)
{
    // "café" in Windows-1252 gets a check mark, which has no Windows-1252 byte.
    const QByteArray ansi("caf\xe9 a\r\n");
    WriteAll({ { u"ansi.txt"_s, ansi }, { u"other.txt"_s, "\xc3\xa4 a\n" } });
    const TPyraxResult result = Run(WriteProfile(ReplaceAction(u"a"_s, u"\u2713"_s)), { FData });
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(Read(u"ansi.txt"_s), ansi);
    EXPECT_EQ(Read(u"other.txt"_s), "\xc3\xa4 \xe2\x9c\x93\n");
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(Path(u"ansi.txt"_s)));
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(u"\u2713"_s));
}

TEST_F(EndToEnd, RegularExpressionTooComplexForAFileFailsThatFileOnly)
{
    // "(a+)+$" tries every way to split the long run of "a" that ends in "!":
    // the search gives up at its limit, which must not pass for "no match".
    const QByteArray longLine = "aa\n" + QByteArray(20000, 'a') + "!\n";
    WriteAll({ { u"long.txt"_s, longLine }, { u"short.txt"_s, "xaa\n" } });
    const TPyraxResult result = Run(WriteProfile(RegexReplaceAction(u"(a+)+$"_s, u"b"_s)), { FData });
    // The run fails with code 1 because long.txt fails, although its first line "aa" alone would
    // match. short.txt, "xaa", still becomes "xb".
    EXPECT_EQ(result.ExitCode, 1) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"long.txt"_s), longLine);
    EXPECT_EQ(Read(u"short.txt"_s), "xb\n");
    const QStringList lines = result.ErrorOutput.split(u'\n', Qt::SkipEmptyParts);
    // Exactly two lines: one for long.txt naming the pattern, and the summary counting one
    // failure.
    ASSERT_EQ(lines.size(), 2) << result.ErrorOutput.toStdString();
    EXPECT_OUTPUT(result, lines[0].contains(Path(u"long.txt"_s)) && lines[0].contains(u"(a+)+$"_s));
    EXPECT_OUTPUT(result, lines[1].contains(u"1 fehlgeschlagen"_s));
    // The original was not backed up: it was never going to be replaced.
    for (const QString& archive : ListBackupArchives(Backups()))
        for (const TArchiveEntry& entry : ReadArchive(archive))
            EXPECT_FALSE(CommentPath(entry).endsWith(u"long.txt"_s));
}

TEST_F(EndToEnd, CanceledRunLeavesEveryFileWholeAndNoTemporaryFile)
{
    // Enough files that the signal usually arrives while they are processed;
    // whenever it arrives, each file is either as it was or fully edited.
    const QByteArray line = "abc abc abc abc abc abc abc abc abc abc abc abc abc abc abc abc\n";
    const QByteArray before = line.repeated(400);
    QByteArray after = before;
    after.replace("a", "Z");
    // Ten sub-folders of 150 files, each 400 lines long, so the run is still busy when the signal
    // comes 150 ms after the start.
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i)
        FDir.writeFile(u"data/%1/f%2.txt"_s.arg(i % 10).arg(i), before);
    QProcess process;
    process.setProgram(QStringLiteral(PYRAX_EXE));
    process.setArguments({ u"-profilefilename"_s, WriteProfile(ReplaceAction(u"a"_s, u"Z"_s)), FData });
    process.start();
    ASSERT_TRUE(process.waitForStarted(10000));
    QThread::msleep(150);
    // Sends SIGTERM.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000));
    // Only a normal exit has a meaningful code, and then it must be 0 or 1.
    if (process.exitStatus() == QProcess::NormalExit) {
        EXPECT_TRUE(process.exitCode() == 0 || process.exitCode() == 1);
    }
    int edited = 0;
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray bytes = FDir.readFile(u"data/%1/f%2.txt"_s.arg(i % 10).arg(i));
        // No file may be half written: each holds either its old bytes or the fully replaced ones.
        ASSERT_TRUE(bytes == before || bytes == after) << i;
        edited += bytes == after ? 1 : 0;
    }
    EXPECT_TRUE(Leftovers().isEmpty());
    // Code 0 means the run was not cut short, so every file must have been edited.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        EXPECT_EQ(edited, kFiles);
    }
}

} // namespace
} // namespace pyrax
