// The executable given hostile or broken input: pipes and devices where files
// belong, actions that cannot work, links out of the chosen folders, names
// the system cannot give back, a backup that cannot be written, signals.
// Every case ends in time, with a clear line and no file changed where none
// may.

#include "app/profilexml_test.h"
#include "app/pyraxrun_test.h"
#include "engine/config/pathes.h"
#include "engine/output/backup.h"
#include "runtime/files/stagedfile.h"
#include "testing/lockedfolder.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>

#include <cerrno>
#include <climits>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::CsvAction;
using testing::ProfileXml;
using testing::RegexReplaceAction;
using testing::ReplaceAction;
using testing::RunPyrax;
using testing::Stored;
using testing::TPyraxResult;
using testing::TPyraxRunOptions;

// Pipes and devices must be refused at once; a run that blocks is killed here.
constexpr int kQuickMs = 20000;
// The address space of the run over a CSV file of a few megabytes: enough for
// the program, its threads and the file's terms once, not for a copy per worker.
constexpr rlim_t kAddressSpaceCap = rlim_t{ 1024 } << 20;

// `action` with the caption `caption`.
QByteArray Captioned(QByteArray action, const QByteArray& caption)
{
    return action.replace("</OpType>", "</OpType><Caption>" + caption + "</Caption>");
}

// Reads the file `path` into variable 1.
QByteArray FileContentAction(const QString& path)
{
    return "    <Item><OpType>otSaveToVariableFileContent</OpType><Checked>True</Checked>"
           "<ActionType>tatAction</ActionType>\n"
           "      <FrameL><TFileContentData><OpPartType>optSaveFileContent</OpPartType><FilePath>"
           + Stored(path)
           + "</FilePath></TFileContentData></FrameL>\n"
             "      <FrameR><TVariableData><OpPartType>optSaveToVariable</OpPartType><Value>0</Value>"
             "</TVariableData></FrameR></Item>\n";
}

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(Backups()).removeRecursively();
        FData = FDir.filePath(u"data"_s);
        QDir().mkpath(FData);
    }

    static QString Backups() { return GetPathes().OfFolder.Backups; }
    QString Path(const QString& relative) const { return FData + u'/' + relative; }
    QString Write(const QString& relative, const QByteArray& bytes) const
    {
        return FDir.writeFile(u"data/"_s + relative, bytes);
    }
    QByteArray Read(const QString& relative) const { return FDir.readFile(u"data/"_s + relative); }
    QString WriteProfile(const QByteArray& actions) const
    {
        return FDir.writeFile(u"Job.PyxProfile"_s, ProfileXml(actions));
    }
    QString Fifo(const QString& name) const
    {
        const QString path = FDir.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    // A file of `size` bytes that takes no room (a hole).
    QString Sparse(const QString& name, qint64 size) const
    {
        const QString path = FDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }
    // The hidden (temporary) files below the data folder.
    QStringList Leftovers() const { return testing::HiddenFilesBelow(FData); }
    TPyraxResult Run(const QStringList& arguments, const TPyraxRunOptions& options = { kQuickMs, {} }) const
    {
        return RunPyrax(arguments, options);
    }
    TPyraxResult RunProfile(const QByteArray& actions, const QStringList& sources,
                            const QStringList& switches = {}) const
    {
        return Run(QStringList{ u"-profilefilename"_s, WriteProfile(actions) } + switches
                   + QStringList{ sources.join(u'|') });
    }

    testing::TTempDir FDir;
    QString FData;
};

#define EXPECT_OUTPUT(result, cond) EXPECT_TRUE(cond) << (result).ErrorOutput.toStdString()

// --- files that an action or the command line names -----------------------------

TEST_F(HostileInput, PipesAndDevicesNamedAsCsvFilesAreRefusedAtOnce)
{
    const QString fifo = Fifo(u"pairs.csv"_s);
    for (const QString& csv : { fifo, u"/dev/zero"_s, u"/dev/urandom"_s }) {
        SCOPED_TRACE(csv.toStdString());
        Write(u"a.txt"_s, "foo\n");
        const TPyraxResult result = RunProfile(Captioned(CsvAction(csv), "Paare"), { FData });
        ASSERT_TRUE(result.Ended);
        EXPECT_EQ(result.ExitCode, 2);
        const QStringList lines = result.ErrorOutput.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << result.ErrorOutput.toStdString();
        EXPECT_OUTPUT(result, lines[0].contains(u"„Paare“"_s) && lines[0].contains(csv)
                                  && lines[0].contains(u"keine gewöhnliche Datei"_s));
        EXPECT_EQ(Read(u"a.txt"_s), "foo\n");
    }
}

TEST_F(HostileInput, ProfilesAndListsThatAreNoRegularFilesAreNamedAsWhatTheyAre)
{
    Write(u"a.txt"_s, "a");
    const QString fifo = Fifo(u"list.fifo"_s);
    const QString folder = FDir.filePath(u"folder.PyxProfile"_s);
    QDir().mkpath(folder);
    const QString profile = WriteProfile(ReplaceAction(u"a"_s, u"b"_s));
    const struct {
        const char* Name;
        QStringList Arguments;
        QString Expected;
    } cases[] = {
        { "profile is a pipe", { u"-profilefilename"_s, fifo, FData }, u"keine gewöhnliche Datei"_s },
        { "profile is a device", { u"-profilefilename"_s, u"/dev/null"_s, FData }, u"keine gewöhnliche Datei"_s },
        { "profile is a folder", { u"-profilefilename"_s, folder, FData }, u"ist ein Ordner"_s },
        { "list is a pipe", { u"-profilefilename"_s, profile, u"-textfile"_s, fifo }, u"keine gewöhnliche Datei"_s },
        { "contradictory error switches",
          { u"-profilefilename"_s, profile, u"-onerrorskip"_s, u"-onerrorabort"_s, FData },
          u"-onerrorskip und -onerrorabort schließen einander aus"_s },
        { "contradictory add switches",
          { u"-profilefilename"_s, profile, u"-addfoldersonly"_s, u"-addfilesonly"_s, FData },
          u"schließen einander aus"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPyraxResult result = Run(c.Arguments);
        ASSERT_TRUE(result.Ended);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_OUTPUT(result, result.ErrorOutput.contains(c.Expected));
        EXPECT_EQ(Read(u"a.txt"_s), "a");
    }
}

TEST_F(HostileInput, PipeNamedAsSourceIsSkippedWithALine)
{
    Write(u"a.txt"_s, "a");
    const QString fifo = Fifo(u"source.fifo"_s);
    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"b"_s), { Path(u"a.txt"_s), fifo });
    ASSERT_TRUE(result.Ended);
    EXPECT_EQ(result.ExitCode, 1) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"a.txt"_s), "b");
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(fifo + u" - Keine gewöhnliche Datei"_s));
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(u"1 übersprungen"_s));
}

// --- sources and exit codes ------------------------------------------------------------

// An argument that names an existing path as a whole is that path, "|" or
// not: a script naming "p|q.txt" edits that file, never "q.txt".
TEST_F(HostileInput, ArgumentThatNamesAPathWithABarIsThatPath)
{
    Write(u"p|q.txt"_s, "a");
    Write(u"q.txt"_s, "a");
    Write(u"p"_s, "a");
    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"b"_s), { Path(u"p|q.txt"_s) });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"p|q.txt"_s), "b");
    EXPECT_EQ(Read(u"q.txt"_s), "a");
    EXPECT_EQ(Read(u"p"_s), "a");
    // A list that is no path as a whole is still split.
    const TPyraxResult list = RunProfile(ReplaceAction(u"a"_s, u"c"_s), { Path(u"p"_s), Path(u"q.txt"_s) });
    EXPECT_EQ(list.ExitCode, 0) << list.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"p"_s), "c");
    EXPECT_EQ(Read(u"q.txt"_s), "c");
    EXPECT_EQ(Read(u"p|q.txt"_s), "b");
}

// "dl/../w" with "dl" a link is the "w" the system finds beside the folder
// the link leads to, not the "w" beside the link.
TEST_F(HostileInput, DotDotInASourceIsResolvedAsTheSystemDoes)
{
    Write(u"real/inner/x.txt"_s, "a");
    Write(u"real/w/there.txt"_s, "a");
    Write(u"w/lexical.txt"_s, "a");
    ASSERT_TRUE(QFile::link(Path(u"real/inner"_s), Path(u"dl"_s)));
    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"b"_s), { Path(u"dl/../w"_s) });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"real/w/there.txt"_s), "b");
    EXPECT_EQ(Read(u"w/lexical.txt"_s), "a");
    EXPECT_EQ(Read(u"real/inner/x.txt"_s), "a");
}

// Every named source must exist before anything is read, and a run must
// name one: otherwise it ends with code 2, a line for each missing source,
// and nothing read or written.
TEST_F(HostileInput, MissingOrNoSourceEndsWithCode2AndNothingWritten)
{
    Write(u"a.txt"_s, "a");
    const QString profile = WriteProfile(ReplaceAction(u"a"_s, u"b"_s));
    const TPyraxResult missing =
        Run({ u"-profilefilename"_s, profile, Path(u"a.txt"_s) + u'|' + Path(u"gone.txt"_s) + u'|' + Path(u"nix"_s) });
    EXPECT_EQ(missing.ExitCode, 2) << missing.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"a.txt"_s), "a");
    EXPECT_OUTPUT(missing, missing.ErrorOutput.contains(Path(u"gone.txt"_s)));
    EXPECT_OUTPUT(missing, missing.ErrorOutput.contains(Path(u"nix"_s)));
    EXPECT_FALSE(QFileInfo::exists(Backups())) << "no archive";

    const TPyraxResult none = Run({ u"-profilefilename"_s, profile });
    EXPECT_EQ(none.ExitCode, 2) << none.ErrorOutput.toStdString();
    EXPECT_OUTPUT(none, none.ErrorOutput.contains(u"keine Datei und kein Ordner"_s));
    const TPyraxResult emptyList =
        Run({ u"-profilefilename"_s, profile, u"-textfile"_s, FDir.writeFile(u"empty.txt"_s, "") });
    EXPECT_EQ(emptyList.ExitCode, 2) << emptyList.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"a.txt"_s), "a");
}

// A name that is not valid UTF-8, named on the command line itself, is
// reported as such, not as missing; the rest of the run goes on.
TEST_F(HostileInput, NameThatIsNoUtf8NamedItselfIsReportedAsSuch)
{
    Write(u"plain.txt"_s, "a");
    const QByteArray latin1 = QFile::encodeName(FData) + "/M\xfcller.txt";
    ASSERT_EQ(::close(::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644)), 0);
    // Through the shell, which passes the bytes as they are.
    QProcess process;
    process.setProgram(u"/bin/sh"_s);
    process.setArguments(
        { u"-c"_s, u"exec \"$0\" -profilefilename \"$1\" \"$2/plain.txt|$(printf '%s/M\\374ller.txt' \"$2\")\""_s,
          QStringLiteral(PYRAX_EXE), WriteProfile(ReplaceAction(u"a"_s, u"b"_s)), FData });
    process.start();
    ASSERT_TRUE(process.waitForFinished(kQuickMs));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"ller.txt - Der Name ist kein gültiges UTF-8"_s)) << errors.toStdString();
    EXPECT_FALSE(errors.contains(u"existiert nicht"_s)) << errors.toStdString();
    EXPECT_EQ(Read(u"plain.txt"_s), "b");
    ::unlink(latin1.constData());
}

// A sub-folder that cannot be read is a line and fails the run; the rest is
// written. Root reads every folder: the run then goes without the
// capabilities that let it, so the folder's mode binds it as any user.
TEST_F(HostileInput, UnreadableSubFolderIsALineAndFailsTheRun)
{
    Write(u"a.txt"_s, "a");
    Write(u"locked/b.txt"_s, "a");
    ASSERT_EQ(::chmod(QFile::encodeName(Path(u"locked"_s)).constData(), 0), 0);
    TPyraxRunOptions options{ kQuickMs, [] {
                                 ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
                                 ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
                             } };
    const TPyraxResult result =
        Run({ u"-profilefilename"_s, WriteProfile(ReplaceAction(u"a"_s, u"b"_s)), FData }, options);
    ::chmod(QFile::encodeName(Path(u"locked"_s)).constData(), 0755);
    EXPECT_EQ(result.ExitCode, 1) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"a.txt"_s), "b");
    EXPECT_EQ(Read(u"locked/b.txt"_s), "a");
    EXPECT_OUTPUT(result,
                  result.ErrorOutput.contains(Path(u"locked"_s) + u" - Der Ordner kann nicht gelesen werden"_s));
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(u"1 übersprungen"_s));
}

// Binary files met in a folder are left out without a line, as grep -I does:
// the run is complete. Named itself, a binary file is a line and code 1.
TEST_F(HostileInput, BinaryFilesAreQuietInAFolderAndALineWhenNamed)
{
    Write(u"a.txt"_s, "a");
    const QString binary = Write(u"data.bin"_s, QByteArray("a\0b\0", 4));
    const QString profile = WriteProfile(ReplaceAction(u"a"_s, u"b"_s));
    const TPyraxResult walked = Run({ u"-profilefilename"_s, profile, FData });
    EXPECT_EQ(walked.ExitCode, 0) << walked.ErrorOutput.toStdString();
    EXPECT_EQ(walked.ErrorOutput.split(u'\n', Qt::SkipEmptyParts).size(), 1) << walked.ErrorOutput.toStdString();
    const TPyraxResult named = Run({ u"-profilefilename"_s, profile, binary });
    EXPECT_EQ(named.ExitCode, 1) << named.ErrorOutput.toStdString();
    EXPECT_OUTPUT(named, named.ErrorOutput.contains(binary));
    EXPECT_EQ(Read(u"data.bin"_s), QByteArray("a\0b\0", 4));
}

// --- memory ------------------------------------------------------------------------

TEST_F(HostileInput, CsvFileIsReadOnceForAllWorkersWithinAnAddressSpaceCap)
{
    // About 6 MB of pairs; read once per worker (eight at once) it would need
    // several times the cap.
    QByteArray csv;
    csv.reserve(6 << 20);
    for (int i = 0; csv.size() < (6 << 20); ++i)
        csv += "key" + QByteArray::number(i).rightJustified(8, '0') + ";val" + QByteArray::number(i) + '\n';
    const QString csvPath = FDir.writeFile(u"pairs.csv"_s, csv);
    for (int i = 0; i < 8; ++i)
        Write(u"f%1.txt"_s.arg(i), "key" + QByteArray::number(i * 7).rightJustified(8, '0') + " x\n");
    TPyraxRunOptions options;
    options.ChildSetup = [] {
        const rlimit cap{ kAddressSpaceCap, kAddressSpaceCap };
        ::setrlimit(RLIMIT_AS, &cap);
    };
    const TPyraxResult result =
        Run({ u"-profilefilename"_s, WriteProfile(CsvAction(csvPath)), u"-nobackup"_s, FData }, options);
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Read(u"f%1.txt"_s.arg(i)), "val" + QByteArray::number(i * 7) + " x\n");
}

// --- actions that cannot work -------------------------------------------------------

TEST_F(HostileInput, UnusableActionsEndTheRunBeforeAnyFileIsRead)
{
    const QString missing = FDir.filePath(u"missing.csv"_s);
    const QString folder = FDir.filePath(u"folder.csv"_s);
    QDir().mkpath(folder);
    const QString hugeCsv = Sparse(u"huge.csv"_s, qint64(600) << 20);
    const QString hugeText = Sparse(u"huge.txt"_s, qint64(50) << 20);
    const QByteArray replace = ReplaceAction(u"a"_s, u"b"_s);
    QByteArray badBase64 = replace;
    badBase64.replace("<Text>" + Stored(u"a"_s) + "</Text>", "<Text>%%%</Text>");
    QByteArray unknownPart = replace;
    unknownPart.replace("optReplaceTextWithText", "optNoSuchPart");
    QByteArray noRightPart = replace.left(replace.indexOf("      <FrameR>")) + "</Item>\n";
    const struct {
        const char* Name;
        QByteArray Action;
        QString Reason;
    } cases[] = {
        { "missing CSV file", CsvAction(missing), missing + u" existiert nicht"_s },
        { "CSV file is a folder", CsvAction(folder), folder + u" ist ein Ordner"_s },
        { "CSV file too large", CsvAction(hugeCsv), u"größer als 512 MB"_s },
        { "variable file missing", FileContentAction(missing), missing + u" existiert nicht"_s },
        { "variable file is a folder", FileContentAction(folder), folder + u" ist ein Ordner"_s },
        { "variable file too large", FileContentAction(hugeText), u"größer als 40 MB"_s },
        { "invalid regular expression", RegexReplaceAction(u"(a"_s, u"b"_s), u"Ungültiger regulärer Ausdruck (a"_s },
        { "template names a missing group", RegexReplaceAction(u"(a)"_s, u"$9"_s), u"Ersetzungsvorlage $9"_s },
        { "template brace left open", RegexReplaceAction(u"(a)"_s, u"${x"_s), u"Ersetzungsvorlage ${x"_s },
        { "stored text no Base64", badBase64, u"Das gespeicherte Feld „Text“ lässt sich nicht dekodieren"_s },
        { "unknown part type", unknownPart, u"Unbekannter Teiltyp optNoSuchPart"_s },
        { "missing right part", noRightPart, u"Der rechte Teil fehlt"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(u"a.txt"_s, "a\n");
        // A usable action before it changes nothing about the outcome.
        const TPyraxResult result =
            RunProfile(ReplaceAction(u"x"_s, u"y"_s) + Captioned(c.Action, "Kaputt"), { FData });
        ASSERT_TRUE(result.Ended);
        EXPECT_EQ(result.ExitCode, 2);
        const QStringList lines = result.ErrorOutput.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << result.ErrorOutput.toStdString();
        EXPECT_OUTPUT(result, lines[0].startsWith(u"Aktion „Kaputt“ ("_s) && lines[0].contains(c.Reason));
        EXPECT_EQ(Read(u"a.txt"_s), "a\n");
        EXPECT_TRUE(Leftovers().isEmpty());
    }
}

TEST_F(HostileInput, UncheckedActionsAreNotChecked)
{
    Write(u"a.txt"_s, "a");
    QByteArray broken = CsvAction(FDir.filePath(u"missing.csv"_s));
    broken.replace("<Checked>True</Checked>", "<Checked>False</Checked>");
    const TPyraxResult result = RunProfile(broken + ReplaceAction(u"a"_s, u"b"_s), { FData });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"a.txt"_s), "b");
}

// --- backups -------------------------------------------------------------------------

TEST_F(HostileInput, BackupThatCannotBeWrittenIsOneLineAndNoFileChanges)
{
    Write(u"1.txt"_s, "a");
    Write(u"2.txt"_s, "a");
    // A file where the backup folder belongs.
    QDir().mkpath(QFileInfo(Backups()).absolutePath());
    QDir(Backups()).removeRecursively();
    QFile blocker(QDir::cleanPath(Backups()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"b"_s), { FData });
    blocker.remove();
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(Read(u"1.txt"_s), "a");
    EXPECT_EQ(Read(u"2.txt"_s), "a");
    const QStringList lines = result.ErrorOutput.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << result.ErrorOutput.toStdString();
    EXPECT_OUTPUT(result, lines[0].contains(QDir::cleanPath(Backups()) + u'/')
                              && lines[0].contains(u".zip konnte nicht geschrieben werden: "_s)
                              && lines[0].endsWith(u"keine Datei wurde geändert"_s));
    EXPECT_TRUE(Leftovers().isEmpty());
}

// A backup folder that may not be made says so, not that it does not exist
// (its parent is missing too, in a folder that may not be written in).
TEST_F(HostileInput, BackupFolderThatMayNotBeMadeSaysWhy)
{
    Write(u"1.txt"_s, "a");
    const QString parent = QFileInfo(QDir::cleanPath(Backups())).absolutePath();
    const QString grandparent = QFileInfo(parent).absolutePath();
    QDir(parent).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(grandparent));
    testing::TLockedFolder lock(grandparent);
    if (!lock.Locked())
        GTEST_SKIP() << "this file system cannot lock a folder";
    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"b"_s), { FData });
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(Read(u"1.txt"_s), "a");
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(u".zip konnte nicht geschrieben werden: "_s
                                                      + qt_error_string(testing::TLockedFolder::Refusal())
                                                      + u" - keine Datei wurde geändert"_s));
    EXPECT_FALSE(result.ErrorOutput.contains(qt_error_string(ENOENT)));
}

// --- links and names -----------------------------------------------------------------

TEST_F(HostileInput, LinksInAFolderReachOnlyIntoTheChosenFolders)
{
    const QString outside = FDir.writeFile(u"elsewhere/secret.txt"_s, "a");
    Write(u"inside.txt"_s, "a");
    ASSERT_TRUE(QFile::link(outside, Path(u"out.txt"_s)));
    ASSERT_TRUE(QDir().mkpath(Path(u"sub"_s)));
    ASSERT_TRUE(QFile::link(Path(u"inside.txt"_s), Path(u"sub/in.txt"_s)));
    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"b"_s), { FData });
    EXPECT_EQ(result.ExitCode, 1) << result.ErrorOutput.toStdString();
    EXPECT_EQ(FDir.readFile(u"elsewhere/secret.txt"_s), "a");
    EXPECT_EQ(Read(u"inside.txt"_s), "b");
    EXPECT_TRUE(QFileInfo(Path(u"sub/in.txt"_s)).isSymLink());
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(Path(u"out.txt"_s) + u" - Verknüpfung auf "_s + outside));
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(u"1 übersprungen"_s));

    // Named itself, the link is followed: that is what the user asked for.
    const TPyraxResult named = RunProfile(ReplaceAction(u"a"_s, u"c"_s), { Path(u"out.txt"_s) });
    EXPECT_EQ(named.ExitCode, 0) << named.ErrorOutput.toStdString();
    EXPECT_EQ(FDir.readFile(u"elsewhere/secret.txt"_s), "c");
}

TEST_F(HostileInput, NameThatIsNoUtf8IsSkippedWithItsReason)
{
    Write(u"plain.txt"_s, "a");
    const QByteArray latin1 = QFile::encodeName(FData) + "/M\xfcller.txt";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "a", 1), 1);
    ::close(fd);
    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"b"_s), { FData });
    EXPECT_EQ(result.ExitCode, 1) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"plain.txt"_s), "b");
    char byte = 0;
    const int again = ::open(latin1.constData(), O_RDONLY);
    ASSERT_GE(again, 0);
    EXPECT_EQ(::read(again, &byte, 1), 1);
    ::close(again);
    EXPECT_EQ(byte, 'a');
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(u"ller.txt - Der Name ist kein gültiges UTF-8"_s));
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(u"1 übersprungen"_s));
    ::unlink(latin1.constData());
}

// Folders below `parent` nested deeper than PATH_MAX, made and removed step by step.
class TDeepFolders {
public:
    explicit TDeepFolders(const QString& parent) : FParent(QFile::encodeName(parent)) {}
    ~TDeepFolders() { Remove(); }

    // Makes the folders and a file "deep.txt" holding "a" at the bottom.
    bool Make()
    {
        int fd = ::open(FParent.constData(), O_RDONLY | O_DIRECTORY);
        for (int depth = 0; fd >= 0 && depth < kDepth; ++depth) {
            if (::mkdirat(fd, kName.constData(), 0755) != 0) {
                ::close(fd);
                return false;
            }
            const int next = ::openat(fd, kName.constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
        }
        if (fd < 0)
            return false;
        const int file = ::openat(fd, "deep.txt", O_WRONLY | O_CREAT, 0644);
        const bool written = file >= 0 && ::write(file, "a", 1) == 1;
        ::close(file);
        ::close(fd);
        return written;
    }

private:
    static constexpr int kDepth = 20;
    static inline const QByteArray kName = QByteArray(250, 'd');

    void Remove()
    {
        std::vector<int> fds{ ::open(FParent.constData(), O_RDONLY | O_DIRECTORY) };
        while (fds.back() >= 0 && fds.size() <= static_cast<std::size_t>(kDepth))
            fds.push_back(::openat(fds.back(), kName.constData(), O_RDONLY | O_DIRECTORY));
        if (fds.back() < 0)
            fds.pop_back();
        ::unlinkat(fds.back(), "deep.txt", 0);
        while (fds.size() > 1) {
            ::close(fds.back());
            fds.pop_back();
            ::unlinkat(fds.back(), kName.constData(), AT_REMOVEDIR);
        }
        ::close(fds.back());
    }

    QByteArray FParent;
};

TEST_F(HostileInput, PathLongerThanTheSystemAllowsIsSkippedWithItsReason)
{
    Write(u"plain.txt"_s, "a");
    TDeepFolders deep(FData);
    ASSERT_TRUE(deep.Make());
    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"b"_s), { FData });
    EXPECT_EQ(result.ExitCode, 1) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"plain.txt"_s), "b");
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(u" - Der Pfad ist länger, als das System erlaubt"_s));
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(u"1 übersprungen"_s));
}

// --- signals -------------------------------------------------------------------------

TEST_F(HostileInput, HangupAndQuitEndTheRunCleanly)
{
    const QByteArray before = QByteArray("abc abc abc abc abc abc abc abc\n").repeated(400);
    QByteArray after = before;
    after.replace("a", "Z");
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i)
        Write(u"%1/f%2.txt"_s.arg(i % 6).arg(i), before);
    const QString profile = WriteProfile(ReplaceAction(u"a"_s, u"Z"_s));
    for (const int number : { SIGHUP, SIGQUIT }) {
        SCOPED_TRACE(number);
        QProcess process;
        process.setProgram(QStringLiteral(PYRAX_EXE));
        process.setArguments({ u"-profilefilename"_s, profile, u"-nobackup"_s, FData });
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
        // Once the first edited file is staged beside its original, the run
        // is writing: the signal then comes at the worst moment.
        for (int waited = 0; waited < 30000 && process.state() == QProcess::Running && Leftovers().isEmpty(); ++waited)
            QThread::msleep(1);
        ::kill(static_cast<pid_t>(process.processId()), number);
        ASSERT_TRUE(process.waitForFinished(60000));
        // Ended by the program itself, not by the signal.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(process.exitCode() == 0 || process.exitCode() == 1);
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray bytes = Read(u"%1/f%2.txt"_s.arg(i % 6).arg(i));
            ASSERT_TRUE(bytes == before || bytes == after) << i;
        }
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
        for (int i = 0; i < kFiles; ++i)
            Write(u"%1/f%2.txt"_s.arg(i % 6).arg(i), before);
    }
}

// A reader of standard error that stops after one line (`2>&1 | head -n 1`)
// does not end the run: it writes every file, and its exit code still tells
// that files were skipped.
TEST_F(HostileInput, ClosedStandardErrorDoesNotStopTheRun)
{
    constexpr int kFiles = 50;
    for (int i = 0; i < kFiles; ++i)
        Write(u"f%1.txt"_s.arg(i), "a");
    // Pipes give a line each before any file is written.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path(u"pipe%1"_s.arg(i))).constData(), 0600), 0);
    QProcess process;
    process.setProgram(u"/bin/bash"_s);
    process.setArguments({ u"-c"_s,
                           u"\"$0\" -profilefilename \"$1\" -nobackup \"$2\" 2>&1 | head -n 1 >/dev/null; "
                           u"exit ${PIPESTATUS[0]}"_s,
                           QStringLiteral(PYRAX_EXE), WriteProfile(ReplaceAction(u"a"_s, u"b"_s)), FData });
    process.start();
    ASSERT_TRUE(process.waitForFinished(kQuickMs));
    EXPECT_EQ(process.exitCode(), 1) << "ended by the program, files skipped";
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(Read(u"f%1.txt"_s.arg(i)), "b") << i;
    EXPECT_TRUE(Leftovers().isEmpty());
}

// A hang-up that the starting process set to be ignored (nohup) stays
// ignored: the run goes on to its end.
TEST_F(HostileInput, HangupIgnoredByTheParentStaysIgnored)
{
    const QByteArray before = QByteArray("abc abc abc abc abc abc abc abc\n").repeated(400);
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i)
        Write(u"%1/f%2.txt"_s.arg(i % 6).arg(i), before);
    QProcess process;
    process.setProgram(QStringLiteral(PYRAX_EXE));
    process.setArguments({ u"-profilefilename"_s, WriteProfile(ReplaceAction(u"a"_s, u"Z"_s)), u"-nobackup"_s, FData });
    process.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    process.start();
    ASSERT_TRUE(process.waitForStarted(10000));
    for (int waited = 0; waited < 30000 && process.state() == QProcess::Running && Leftovers().isEmpty(); ++waited)
        QThread::msleep(1);
    ::kill(static_cast<pid_t>(process.processId()), SIGHUP);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QByteArray after = before;
    after.replace("a", "Z");
    for (int i = 0; i < kFiles; ++i)
        ASSERT_EQ(Read(u"%1/f%2.txt"_s.arg(i % 6).arg(i)), after) << i;
}

// --- leftovers of a killed run --------------------------------------------------------

// A run killed while staging leaves its temporary files; the next run that
// walks the folder removes exactly those, and says so. A running process's
// staging file, one without an owner, a name that only looks alike and
// another user's file stay.
TEST_F(HostileInput, NextRunRemovesExactlyAKilledRunsLeftovers)
{
    const QByteArray before = QByteArray("abc abc abc abc abc abc abc abc\n").repeated(400);
    QByteArray after = before;
    after.replace("a", "Z");
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i)
        Write(u"%1/f%2.txt"_s.arg(i % 6).arg(i), before);
    const QString profile = WriteProfile(ReplaceAction(u"a"_s, u"Z"_s));
    QProcess process;
    process.setProgram(QStringLiteral(PYRAX_EXE));
    process.setArguments({ u"-profilefilename"_s, profile, u"-nobackup"_s, FData });
    process.start();
    ASSERT_TRUE(process.waitForStarted(10000));
    for (int waited = 0; waited < 30000 && process.state() == QProcess::Running && Leftovers().isEmpty(); ++waited)
        QThread::msleep(1);
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    ASSERT_TRUE(process.waitForFinished(60000));
    QStringList dead = Leftovers();
    ASSERT_FALSE(dead.isEmpty());

    // What must stay: this (running) process's staging file and look-alikes.
    const QString target = Path(u"0/f0.txt"_s);
    TStagedFile live;
    ASSERT_TRUE(live.Stage(target, "staged by a running process", TakeFileSnapshot(target)));
    QStringList kept{ live.TempPath(), Write(u"1/.f1.txt.pyrax-k3j9x0qa.tmp"_s, "no owner"),
                      Write(u"2/.f2.txt.pyrax-0123456789ab-1-1-k3j9x0qa.tmp"_s, "another system") };
    Write(u"3/f3.txt.pyrax-k3j9x0qa.tmp"_s, "not hidden: an ordinary file"); // listed and edited
    if (::geteuid() == 0) {
        // Another user's file with a dead run's name.
        QString foreign = dead.first();
        foreign.replace(foreign.size() - 12, 8, u"zzzzzzzz"_s);
        ASSERT_TRUE(QFile::copy(dead.first(), foreign));
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        kept.append(foreign);
    }

    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"Z"_s), { FData }, { u"-nobackup"_s });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    // One leftover is told in the singular (the kill may come after the first).
    const QString removed = dead.size() == 1
                                ? u"1 vorübergehende Datei eines abgebrochenen Laufs entfernt"_s
                                : u"%1 vorübergehende Dateien eines abgebrochenen Laufs entfernt"_s.arg(dead.size());
    EXPECT_OUTPUT(result, result.ErrorOutput.contains(removed));
    QStringList left = Leftovers();
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept);
    for (int i = 0; i < kFiles; ++i)
        ASSERT_EQ(Read(u"%1/f%2.txt"_s.arg(i % 6).arg(i)), after) << i;
    EXPECT_EQ(Read(u"3/f3.txt.pyrax-k3j9x0qa.tmp"_s), "not hidden: Zn ordinZry file");
    live.Discard();
}

// The hidden (temporary) files of the backup folder.
QStringList UnfinishedArchives(const QString& backups)
{
    return QDir(backups).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegularExpression(u"^\\."_s));
}

// A run killed while writing with a backup leaves staged files and its
// unfinished archive. The next run that touches a folder removes the staged
// files there, also when it only names a file of it; its backup removes the
// unfinished archive. Folders it does not touch, and a running process's
// files, stay as they are.
TEST_F(HostileInput, NextRunRemovesAKilledRunsArchiveAndStagedFilesBesideANamedFile)
{
    const QByteArray before = QByteArray("abc abc abc abc abc abc abc abc\n").repeated(400);
    QByteArray after = before;
    after.replace("a", "Z");
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i)
        Write(u"%1/f%2.txt"_s.arg(i % 6).arg(i), before);
    const QString profile = WriteProfile(ReplaceAction(u"a"_s, u"Z"_s));
    QProcess process;
    process.setProgram(QStringLiteral(PYRAX_EXE));
    process.setArguments({ u"-profilefilename"_s, profile, FData });
    process.start();
    ASSERT_TRUE(process.waitForStarted(10000));
    const auto inFolder0 = [this] { return Leftovers().filter(Path(u"0/."_s)); };
    for (int waited = 0; waited < 30000 && process.state() == QProcess::Running
                         && (inFolder0().isEmpty() || UnfinishedArchives(Backups()).isEmpty());
         ++waited)
        QThread::msleep(1);
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QStringList deadArchives = UnfinishedArchives(Backups());
    ASSERT_FALSE(deadArchives.isEmpty());
    ASSERT_FALSE(inFolder0().isEmpty());
    QStringList untouched = Leftovers();
    untouched.removeIf([this](const QString& path) { return path.startsWith(Path(u"0/"_s)); });

    // A running process's staged file beside the named file stays.
    const QString named = Path(u"0/f0.txt"_s);
    TStagedFile live;
    ASSERT_TRUE(live.Stage(named, "staged by a running process", TakeFileSnapshot(named)));

    const TPyraxResult result = RunProfile(ReplaceAction(u"a"_s, u"Z"_s), { named });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_EQ(Read(u"0/f0.txt"_s), after);
    EXPECT_EQ(inFolder0(), QStringList{ live.TempPath() });
    QStringList left = Leftovers();
    left.removeAll(live.TempPath());
    left.sort();
    untouched.sort();
    EXPECT_EQ(left, untouched);
    EXPECT_TRUE(UnfinishedArchives(Backups()).isEmpty()) << UnfinishedArchives(Backups()).join(u' ').toStdString();
    EXPECT_EQ(ListBackupArchives(Backups()).size(), 1);
    live.Discard();
}

// A run that changes nothing writes no archive, not even an unfinished one.
TEST_F(HostileInput, NoArchiveWhenNoFileIsReplaced)
{
    Write(u"a.txt"_s, "abc");
    const TPyraxResult result = RunProfile(ReplaceAction(u"x"_s, u"y"_s), { FData });
    EXPECT_EQ(result.ExitCode, 0) << result.ErrorOutput.toStdString();
    EXPECT_TRUE(ListBackupArchives(Backups()).isEmpty());
    EXPECT_TRUE(UnfinishedArchives(Backups()).isEmpty());
}

} // namespace
} // namespace pyrax
