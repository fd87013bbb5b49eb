/*
 * Tests the windowless run from end to end on a temporary folder. Each test adjusts the fixture's
 * settings, runs TCommandLineRun and checks the bytes on disk, the report's counts, the report
 * lines and the backup archives. The profile's real processing is swapped for small factories
 * (ReplaceA, ConvertInto), so the tests exercise gathering, the file check, writing, backups,
 * conflicts and cancellation, not what actions do. Settings hooks (AfterGathering,
 * AfterProcessing) and the folder-read hook let a test change the file system at a set moment of a
 * run. The last tests go through RunFromCommandLine to check the usage text and when the asker is
 * called.
 */
#include "engine/app/commandlinerun.h"

#include "engine/config/parammanager.h"
#include "engine/output/backup.h"
#include "engine/sources/sources.h"
#include "runtime/storage/base64.h"
#include "runtime/system/messagedialog.h"
#include "testing/language.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <atomic>
#include <tuple>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// A version-3 profile whose action list is empty: it loads without error, yet no file changes, so
// every gathered file is counted as unchanged.
constexpr const char* kEmptyProfile = "<Profile><Info><Version>3</Version></Info><Actions/></Profile>";

// A profile with one action, and a file filter when `filter` is given. The
// run's processing is replaced in these tests, so the action only has to be
// readable; what real actions do is tested on the executable.
QByteArray ProfileXml(const QByteArray& filter = {})
{
    // `filter` is spliced between the Filter tags as it stands, so the default gives an empty
    // filter element; the action's texts are already in the stored (Base64) form the profile
    // reader takes.
    return "<Profile><Info><Version>3</Version></Info><Filter>" + filter
           + "</Filter><Actions><Item><OpType>otTextReplace</OpType><Checked>True</Checked>"
             "<ActionType>tatAction</ActionType>"
             "<FrameL><TTextOcsData><OpPartType>optReplaceText</OpPartType><Text>YQ==</Text></TTextOcsData></FrameL>"
             "<FrameR><TTextOcsData><OpPartType>optReplaceTextWithText</OpPartType><Text>QQ==</Text>"
             "</TTextOcsData></FrameR></Item></Actions></Profile>";
}

// A profile whose filter keeps the files whose `property` contains the text
// of the stored (Base64) form `storedText`.
QByteArray ContainsFilterProfileXml(const QByteArray& property, const QByteArray& storedText)
{
    // `storedText` is put into the Text element unchanged, so callers must pass the stored form
    // themselves, as the tests below do with literals.
    return ProfileXml("<Item0><FileProperty>" + property
                      + "</FileProperty><CompareType>cmpContainsStr</CompareType>"
                        "<SizeUnit>suByte</SizeUnit><Text>"
                      + storedText + "</Text></Item0>");
}

// Every "a" becomes `replacement`; `hook` runs before each file's result is given.
TTextProcessingFactory ReplaceA(const QString& replacement = u"A"_s, std::function<void(const TFileInfo&)> hook = {})
{
    // The action list is ignored. Both lambdas copy `replacement` and `hook`, so the processing
    // can run on several worker threads at once; a hook that touches shared test state must
    // therefore lock or use atomics itself.
    return [replacement, hook](const TSerInfoList&) -> TTextProcessing {
        // The cancel callback is never consulted, so once a file's processing starts it always
        // runs to the end; cancellation tests rely on the run stopping between files.
        return [replacement, hook](const TFileInfo& info, const QString& text, const std::function<bool()>&) {
            if (hook)
                hook(info);
            TProducedOutput output;
            output.Complete = true;
            output.Text = text;
            output.Text.replace(u'a', replacement);
            // Changed decides between written and unchanged: "nothing here\n" holds no 'a', so the
            // replaced text equals the input, Changed stays false and the file is counted as
            // unchanged.
            output.Changed = output.Text != text;
            // The file's own code page and byte order mark are handed back, so an edited file is
            // written in the encoding it was read in.
            output.CodePage = info.CodePage();
            output.Bom = info.Bom();
            return output;
        };
    };
}

// The names of the hidden temporary files left anywhere below `folder`.
QStringList LeftoverTempFiles(const QString& folder)
{
    QStringList found;
    // Hidden and System must be named, or QDirIterator skips names that start with a dot. The
    // tests never write such names themselves, so any dot file found is one the writer staged and
    // left behind.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.startsWith(u'.'))
            found.append(name);
    }
    return found;
}

// Each test gets a fresh temporary folder whose "data" folder is the only source, the one-action
// profile and a backup folder beside it, and two worker threads, so files are processed
// concurrently even on a single core.
class CommandLineRun : public ::testing::Test {
protected:
    CommandLineRun()
    {
        FData = FDir.filePath(u"data"_s);
        QDir().mkpath(FData);
        // The profile lies beside "data", not inside it, so the folder walk never gathers the
        // profile as a file to edit.
        FSettings.ProfilePath = FDir.writeFile(u"Job.PyxProfile"_s, ProfileXml());
        FSettings.BackupFolder = FDir.filePath(u"backups/"_s);
        FSettings.Sources = { FData };
        FSettings.CreateProcessing = ReplaceA();
        FSettings.ThreadCount = 2;
    }

    // `relative` is taken below the data folder; the full path is answered so tests can compare it
    // with report lines and TFileInfo::FullPath.
    QString Write(const QString& relative, const QByteArray& bytes)
    {
        return FDir.writeFile(u"data/"_s + relative, bytes);
    }
    QByteArray Read(const QString& relative) const { return FDir.readFile(u"data/"_s + relative); }

    // Every call builds a new run from the current FSettings, so a test may change settings
    // between calls. The lines are cleared first, so LinesAbout only sees this run's lines.
    int Run()
    {
        FLines.clear();
        TCommandLineRun run(FSettings);
        run.OnReportLine = [this](const QString& line) { FLines.append(line); };
        const int code = run.Execute();
        FReport = run.Report();
        // The checks every run shares: the answered code equals the report's, at least the summary
        // line is reported, and no staged file remains in the data folder, whatever the outcome.
        EXPECT_EQ(run.Report().ExitCode, code);
        EXPECT_FALSE(FLines.isEmpty()); // the summary at least
        EXPECT_TRUE(LeftoverTempFiles(FData).isEmpty()) << LeftoverTempFiles(FData).join(u' ').toStdString();
        return code;
    }
    // The report lines that mention `path`.
    QStringList LinesAbout(const QString& path) const { return FLines.filter(path); }

    testing::TTempDir FDir;
    QString FData;
    TCommandLineRunSettings FSettings;
    TCommandLineRunReport FReport;
    QStringList FLines;
};

// The nested file keeps its CRLF and its unmatched "b". Both changed files land in one archive,
// which is the only one in the folder. With nothing failed, the only line is the summary, and it
// names that archive.
TEST_F(CommandLineRun, WritesChangedFilesBacksThemUpAndLeavesTheOthers)
{
    Write(u"one.txt"_s, "banana\n");
    Write(u"sub/deep/two.txt"_s, "a\r\nb");
    Write(u"same.txt"_s, "nothing here\n");
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Read(u"one.txt"_s), "bAnAnA\n");
    EXPECT_EQ(Read(u"sub/deep/two.txt"_s), "A\r\nb");
    EXPECT_EQ(Read(u"same.txt"_s), "nothing here\n");
    EXPECT_EQ(FReport.Written, 2);
    EXPECT_EQ(FReport.Unchanged, 1);
    EXPECT_EQ(FReport.Failed, 0);
    ASSERT_EQ(FReport.BackupFiles.size(), 1);
    EXPECT_EQ(ListBackupArchives(FSettings.BackupFolder), FReport.BackupFiles);
    EXPECT_EQ(FLines.size(), 1); // only the summary
    EXPECT_TRUE(FLines.last().contains(FReport.BackupFiles.first()));
}

// With backups off the summary has no archive part, so it is exactly the four counts, with "Datei"
// in the singular for one file.
TEST_F(CommandLineRun, TheSummaryCountsOneFileAsOneFile)
{
    Write(u"one.txt"_s, "banana\n");
    FSettings.BackupType = TBackupType::bakNoBackup;
    EXPECT_EQ(Run(), kExitSuccess);
    ASSERT_EQ(FLines.size(), 1);
    EXPECT_EQ(FLines.last(), u"1 Datei geschrieben, 0 unverändert, 0 fehlgeschlagen, 0 übersprungen"_s);
}

TEST(CommandLineSummary, CountsTakeTheFormOfTheirNumberInBothLanguages)
{
    struct Case {
        int Count;
        QString German, English;
    };
    const Case cases[] = {
        { 0, u"0 Dateien geschrieben, 0 unverändert, 0 fehlgeschlagen, 0 übersprungen"_s,
          u"0 files written, 0 unchanged, 0 failed, 0 skipped"_s },
        { 1, u"1 Datei geschrieben, 0 unverändert, 0 fehlgeschlagen, 0 übersprungen, 1 Binärdatei ausgelassen"_s,
          u"1 file written, 0 unchanged, 0 failed, 0 skipped, 1 binary file left out"_s },
        { 2, u"2 Dateien geschrieben, 0 unverändert, 0 fehlgeschlagen, 0 übersprungen, 2 Binärdateien ausgelassen"_s,
          u"2 files written, 0 unchanged, 0 failed, 0 skipped, 2 binary files left out"_s },
    };
    // TEnglishLanguage lives only to the end of each iteration, so every case checks German first,
    // then English, and the next case starts in German again.
    for (const Case& c : cases) {
        TCommandLineRunReport report;
        report.Written = c.Count;
        report.Binary = c.Count;
        EXPECT_EQ(CommandLineSummaryText(report), c.German);
        // Count 0 expects no binary part at all, while 1 and 2 expect it in the singular and the
        // plural.
        const testing::TEnglishLanguage inEnglish;
        EXPECT_EQ(CommandLineSummaryText(report), c.English);
    }
}

// A process may end in Finished: by then every file is written, no staged
// file is left, the backup is in place and the summary is reported.
TEST_F(CommandLineRun, FinishedComesWhenNothingIsLeftToDo)
{
    Write(u"one.txt"_s, "a\n");
    Write(u"sub/two.txt"_s, "ba\n");
    // The failing pass adds a binary file named directly, which the run skips with a line, so that
    // pass exits 1. Finished must be reached in both outcomes.
    for (const bool failing : { false, true }) {
        SCOPED_TRACE(failing);
        FSettings.Sources = { FData };
        // A binary file named itself is skipped with a line: code 1.
        if (failing)
            FSettings.Sources << FDir.writeFile(u"binary.dat"_s, QByteArray("a\0b", 3));
        std::vector<int> codes;
        // Checked at the moment Finished is called: the summary is already reported, the edit is
        // on disk, no staged file is left and an archive exists.
        FSettings.Finished = [&](int exitCode) {
            codes.push_back(exitCode);
            EXPECT_FALSE(FLines.isEmpty());
            EXPECT_EQ(Read(u"sub/two.txt"_s), "bA\n");
            EXPECT_TRUE(LeftoverTempFiles(FData).isEmpty());
            EXPECT_FALSE(ListBackupArchives(FSettings.BackupFolder).isEmpty());
        };
        const int code = Run();
        EXPECT_EQ(code, failing ? kExitFailed : kExitSuccess);
        // Finished is called exactly once, with the code Execute answers.
        EXPECT_EQ(codes, std::vector<int>{ code });
        // two.txt is written back to its original text, so the next pass has something to change;
        // one.txt is "A\n" by then and counts as unchanged.
        Write(u"sub/two.txt"_s, "ba\n");
    }
}

// Limiting the archives never deletes the one this run just wrote, even when
// an archive of a clock that ran ahead sorts after it.
TEST_F(CommandLineRun, LimitingBackupsKeepsTheArchiveOfThisRun)
{
    Write(u"one.txt"_s, "a\n");
    // This name sorts after any archive the run names from the current time, so a limit that
    // removed the newest-sorting names would delete this run's archive. Only the name matters
    // here; the content is never opened.
    const QString ahead = FDir.writeFile(u"backups/20991231T235959.zip"_s, "PK");
    FSettings.LimitBackups = true;
    FSettings.MaxBackups = 1;
    // Without confirmation nothing waits for an answer while the surplus archive is deleted.
    FSettings.ConfirmBackupDeletion = false;
    EXPECT_EQ(Run(), kExitSuccess);
    ASSERT_EQ(FReport.BackupFiles.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(FReport.BackupFiles.first()));
    EXPECT_FALSE(QFileInfo::exists(ahead));
}

TEST_F(CommandLineRun, WithoutBackupNoArchiveIsWritten)
{
    Write(u"one.txt"_s, "a\n");
    FSettings.BackupType = TBackupType::bakNoBackup;
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Read(u"one.txt"_s), "A\n");
    EXPECT_TRUE(FReport.BackupFiles.isEmpty());
    EXPECT_TRUE(ListBackupArchives(FSettings.BackupFolder).isEmpty());
}

// Expected counts: the data folder holds top.txt and sub/below.txt, and single.txt outside it is
// named directly. "both" gives 3, and excluding subfolders drops below.txt to give 2. Files-only
// keeps the two named files, and folders-only keeps the two found by the walk.
TEST_F(CommandLineRun, SourcesFollowTheSwitches)
{
    const QString top = Write(u"top.txt"_s, "a");
    Write(u"sub/below.txt"_s, "a");
    const QString single = FDir.writeFile(u"single.txt"_s, "a");
    const struct {
        const char* Name;
        TAddType AddType;
        bool IncludeSubfolders;
        int Written;
        bool SingleWritten;
        bool BelowWritten;
    } cases[] = {
        { "both", TAddType::addBoth, true, 3, true, true },
        { "excludesubfolders", TAddType::addBoth, false, 2, true, false },
        { "addfilesonly", TAddType::addFilesOnly, true, 2, true, false },
        { "addfoldersonly", TAddType::addFoldersOnly, true, 2, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case rewrites the files, because the case before edited them.
        Write(u"top.txt"_s, "a");
        Write(u"sub/below.txt"_s, "a");
        FDir.writeFile(u"single.txt"_s, "a");
        // top.txt is both named and found by the walk, yet the run writes it once.
        FSettings.Sources = { FData, single, top }; // top twice: written once
        FSettings.AddType = c.AddType;
        FSettings.IncludeSubfolders = c.IncludeSubfolders;
        FSettings.BackupType = TBackupType::bakNoBackup;
        EXPECT_EQ(Run(), kExitSuccess);
        EXPECT_EQ(FReport.Written, c.Written);
        EXPECT_EQ(FDir.readFile(u"single.txt"_s), c.SingleWritten ? "A" : "a");
        EXPECT_EQ(Read(u"sub/below.txt"_s), c.BelowWritten ? "A" : "a");
    }
}

// Every source must exist before anything is read: a run that misses one
// would pass for a run over everything the user named.
TEST_F(CommandLineRun, MissingSourceEndsTheRunBeforeAnyFileIsRead)
{
    // The run stops at the first check: one.txt in the existing folder is never read or written,
    // and no archive appears.
    Write(u"one.txt"_s, "a");
    const QString missing = FDir.filePath(u"gone"_s);
    const QString alsoMissing = FDir.filePath(u"gone too.txt"_s);
    FSettings.Sources = { missing, FData, alsoMissing };
    EXPECT_EQ(Run(), kExitInvalid);
    EXPECT_EQ(Read(u"one.txt"_s), "a");
    // "gone" matches its own line and also the line about "gone too.txt", because LinesAbout
    // matches substrings.
    EXPECT_EQ(LinesAbout(missing).size(), 2); // "gone" is part of "gone too.txt"
    EXPECT_EQ(LinesAbout(alsoMissing).size(), 1);
    EXPECT_TRUE(ListBackupArchives(FSettings.BackupFolder).isEmpty());

    FSettings.Sources.clear();
    // With no sources at all the run is invalid too and reports a single line.
    EXPECT_EQ(Run(), kExitInvalid) << "a run over nothing";
    EXPECT_EQ(FLines.size(), 1);
}

// The run is built directly here, not through Run(). Every bad profile gives exit 2, exactly one
// line naming the profile path, and untouched data.
TEST_F(CommandLineRun, InvalidProfileEndsBeforeAnyFile)
{
    Write(u"one.txt"_s, "a");
    const struct {
        const char* Name;
        QByteArray Xml; // empty: no file
    } cases[] = {
        { "missing", {} },
        { "malformed", "<Profile><Info>" },
        { "old version", "<Profile><Info><Version>2</Version></Info><Actions/></Profile>" },
        { "unknown operation", "<Profile><Info><Version>3</Version></Info><Actions><Item><OpType>otNoSuchThing</OpType>"
                               "</Item></Actions></Profile>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FSettings.ProfilePath = FDir.filePath(u"bad.PyxProfile"_s);
        // The profile is removed before each case, so the "missing" case has no file left over
        // from the case before it.
        QFile::remove(FSettings.ProfilePath);
        if (!c.Xml.isEmpty())
            FDir.writeFile(u"bad.PyxProfile"_s, c.Xml);
        TCommandLineRun run(FSettings);
        QStringList lines;
        run.OnReportLine = [&](const QString& line) { lines.append(line); };
        EXPECT_EQ(run.Execute(), kExitInvalid);
        EXPECT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.value(0).contains(FSettings.ProfilePath));
        EXPECT_EQ(Read(u"one.txt"_s), "a");
    }
}

// The run still succeeds, and one.txt is counted as unchanged, not as filtered or skipped.
TEST_F(CommandLineRun, ProfileWithoutActionsWritesNothing)
{
    Write(u"one.txt"_s, "a");
    FSettings.ProfilePath = FDir.writeFile(u"empty.PyxProfile"_s, kEmptyProfile);
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Read(u"one.txt"_s), "a");
    EXPECT_EQ(FReport.Written, 0);
    EXPECT_EQ(FReport.Unchanged, 1);
}

TEST_F(CommandLineRun, ProfileFilterAppliesUnlessProfileSettingsAreIgnored)
{
    Write(u"keep-me.txt"_s, "a");
    Write(u"other.txt"_s, "a");
    // Files whose name contains "keep" ("a2VlcA==" is its stored form).
    FSettings.ProfilePath = FDir.writeFile(u"filter.PyxProfile"_s, ContainsFilterProfileXml("sokName", "a2VlcA=="));
    // other.txt is left out by the filter and counted, but this neither fails the run nor adds a
    // line.
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Read(u"keep-me.txt"_s), "A");
    EXPECT_EQ(Read(u"other.txt"_s), "a");
    EXPECT_EQ(FReport.Filtered, 1);

    // With the profile's settings ignored, the same profile's filter no longer applies and
    // other.txt is edited; keep-me.txt is already "A" then and counts as unchanged.
    FSettings.UseProfileSettings = false;
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Read(u"other.txt"_s), "A");
    EXPECT_EQ(FReport.Filtered, 0);
}

// Binary files met in a folder walk are left out without a line, as grep -I
// does; named themselves, they are skipped with a line and the run says it
// did not do everything.
TEST_F(CommandLineRun, FilesThatAreNoTextAreLeftOutQuietlyOnlyInAWalk)
{
    // picture.png holds only the byte "a", yet it is counted among the two binary files with
    // data.bin, so that decision does not rest on its bytes.
    const QByteArray binary("a\0b\0a", 5);
    const QString data = Write(u"data.bin"_s, binary);
    Write(u"picture.png"_s, "a");
    Write(u"text.txt"_s, "a");
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Read(u"data.bin"_s), binary);
    EXPECT_EQ(Read(u"picture.png"_s), "a");
    EXPECT_EQ(Read(u"text.txt"_s), "A");
    EXPECT_EQ(FReport.Rejected, 0);
    EXPECT_EQ(FReport.Binary, 2);
    EXPECT_TRUE(LinesAbout(u"data.bin"_s).isEmpty());
    EXPECT_EQ(FLines.size(), 1);
    EXPECT_TRUE(FLines.last().contains(u"2 Binärdateien ausgelassen"_s)) << FLines.last().toStdString();

    // Named directly, the binary file is rejected with a line and the run exits 1, while the text
    // file named beside it is still processed.
    FSettings.Sources = { data, FData + u"/text.txt"_s };
    EXPECT_EQ(Run(), kExitFailed);
    EXPECT_EQ(FReport.Rejected, 1);
    EXPECT_EQ(LinesAbout(data).size(), 1);
}

// Without a filter on the code page, gathering reads no file and the
// processing detects each code page from the bytes it reads; a filter that
// tests the code page has it detected while gathering. Both give the same
// pages, marks, rejections, bytes and report.
TEST_F(CommandLineRun, CodePageDetectedWhileProcessingEqualsDetectionWhileGathering)
{
    // Each large file is 1200 KiB of 'b' plus one short line, above the whole-read limit named in
    // the comment, so detection must also work on files too large to read in a single step.
    const QByteArray large = QByteArray(1200 * 1024, 'b') + "a \xc3\xa4\n"; // above the whole-read limit
    const QByteArray largeAnsi = QByteArray(1200 * 1024, 'b') + "a \xe4\n";
    const struct {
        const char* Name;
        QByteArray Bytes;
    } files[] = {
        { "utf8.txt", "a \xc3\xa4\n" },
        { "utf8-mark.txt", "\xef\xbb\xbf"
                           "a \xc3\xa4\n" },
        { "utf16le.txt", QByteArray("\xff\xfe"
                                    "a\0 \0\xe4\0",
                                    8) },
        { "utf16be.txt", QByteArray("\xfe\xff\0a\0 \0\xe4", 8) },
        { "mark-only.txt", "\xef\xbb\xbf" },
        { "ansi.txt", "a \xe4\r\n" },
        { "ascii.txt", "a b\n" },
        { "empty.txt", "" },
        { "binary.dat", QByteArray("a\0b\0a", 5) },
        { "large-utf8.txt", large },
        { "large-ansi.txt", largeAnsi },
    };
    // What the processing was told about a file: the code page and mark it was read with.
    struct TSeen {
        std::uint32_t CodePage;
        TBomType Bom;
        bool operator==(const TSeen&) const = default;
    };
    // Each route: what the processing saw per file, the bytes written, the report.
    const auto runRoute = [&](const QByteArray& filter) {
        // Both routes start from the same bytes, because the first route already edited the files.
        for (const auto& file : files)
            Write(QString::fromLatin1(file.Name), file.Bytes);
        FSettings.ProfilePath = FDir.writeFile(u"route.PyxProfile"_s, ProfileXml(filter));
        // The hook runs on both worker threads at once, so the shared hash is only touched under
        // the lock.
        QMutex lock;
        QHash<QString, TSeen> seen;
        FSettings.CreateProcessing = ReplaceA(u"A"_s, [&](const TFileInfo& info) {
            QMutexLocker locker(&lock);
            seen.insert(info.Name(), { info.CodePage(), info.Bom() });
        });
        Run();
        QHash<QString, QByteArray> written;
        for (const auto& file : files)
            written.insert(QString::fromLatin1(file.Name), Read(QString::fromLatin1(file.Name)));
        // Copies are answered, so the second route's Run() cannot change what the first route
        // answered.
        return std::make_tuple(seen, written, FReport, FLines);
    };
    // Files whose bytes carry no sign of their encoding get this page, as ascii.txt shows below.
    FSettings.DefaultCodePage = 1252;
    FSettings.BackupType = TBackupType::bakNoBackup;
    // Every file passes both filters.
    const auto [seenLater, writtenLater, reportLater, linesLater] =
        runRoute("<Item0><FileProperty>sokName</FileProperty><CompareType>cmpIsNotEmpty</CompareType>"
                 "<SizeUnit>suByte</SizeUnit><Text></Text></Item0>");
    // Testing that the encoding is not empty keeps all files as well, but makes gathering detect
    // each file's page.
    const auto [seenFirst, writtenFirst, reportFirst, linesFirst] =
        runRoute("<Item0><FileProperty>sokTextEncoding</FileProperty><CompareType>cmpIsNotEmpty</CompareType>"
                 "<SizeUnit>suByte</SizeUnit><Text></Text></Item0>");

    EXPECT_EQ(seenLater.value(u"utf8.txt"_s), (TSeen{ 65001, TBomType::bomUnknown }));
    EXPECT_EQ(seenLater.value(u"utf8-mark.txt"_s), (TSeen{ 65001, TBomType::bomUTF8 }));
    EXPECT_EQ(seenLater.value(u"utf16le.txt"_s), (TSeen{ 1200, TBomType::bomUTF16LE }));
    EXPECT_EQ(seenLater.value(u"utf16be.txt"_s), (TSeen{ 1201, TBomType::bomUTF16BE }));
    EXPECT_EQ(seenLater.value(u"ascii.txt"_s), (TSeen{ 1252, TBomType::bomUnknown }));
    EXPECT_EQ(seenLater.value(u"large-utf8.txt"_s), (TSeen{ 65001, TBomType::bomUnknown }));
    // The check rejects binary.dat before processing, so the hook never sees it on either route.
    EXPECT_FALSE(seenLater.contains(u"binary.dat"_s)); // rejected before processing
    for (const auto& file : files) {
        const QString name = QString::fromLatin1(file.Name);
        SCOPED_TRACE(file.Name);
        EXPECT_EQ(seenLater.contains(name), seenFirst.contains(name));
        EXPECT_EQ(seenLater.value(name), seenFirst.value(name));
        EXPECT_EQ(writtenLater.value(name), writtenFirst.value(name));
    }
    // The big-endian file keeps its mark and byte order after the edit, and the single-byte file
    // keeps its non-ASCII byte and its CRLF.
    EXPECT_EQ(writtenLater.value(u"utf16be.txt"_s), QByteArray("\xfe\xff\0A\0 \0\xe4", 8));
    EXPECT_EQ(writtenLater.value(u"ansi.txt"_s), "A \xe4\r\n");
    EXPECT_EQ(reportLater.Written, reportFirst.Written);
    EXPECT_EQ(reportLater.Unchanged, reportFirst.Unchanged);
    EXPECT_EQ(reportLater.Rejected, reportFirst.Rejected);
    EXPECT_EQ(reportLater.Binary, reportFirst.Binary);
    EXPECT_EQ(reportLater.Failed, reportFirst.Failed);
    // binary.dat is met in a walk, so it is counted with no line; linesLater equal to linesFirst
    // shows neither route adds one.
    EXPECT_EQ(reportLater.Binary, 1) << "met in the walk: left out without a line";
    EXPECT_EQ(linesLater, linesFirst);
}

// A filter on the code page sees each file's detected page while gathering.
TEST_F(CommandLineRun, FilterOnTheCodePageSeesTheDetectedPage)
{
    Write(u"utf16.txt"_s, QByteArray("\xff\xfe"
                                     "a\0",
                                     4));
    Write(u"utf8.txt"_s, "a \xc3\xa4\n");
    // Files whose code page to read contains "UTF-8" ("VVRGLTg=" is its stored form).
    FSettings.ProfilePath =
        FDir.writeFile(u"filter.PyxProfile"_s, ContainsFilterProfileXml("sokTextEncoding", "VVRGLTg="));
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Read(u"utf16.txt"_s), QByteArray("\xff\xfe"
                                               "a\0",
                                               4));
    EXPECT_EQ(Read(u"utf8.txt"_s), "A \xc3\xa4\n");
    EXPECT_EQ(FReport.Filtered, 1);
}

// ansi.txt is left whole and reported, with the character that could not be written, in its line.
// With skip handling the run continues, and utf8.txt is written with the character as UTF-8,
// giving exit 1.
TEST_F(CommandLineRun, CharacterTheCodePageCannotHoldLeavesTheFileWhole)
{
    // Windows-1252 "ä" is E4; a check mark has no Windows-1252 byte.
    FSettings.DefaultCodePage = 1252;
    const QByteArray ansi("caf\xe4 a\r\n");
    Write(u"ansi.txt"_s, ansi);
    Write(u"utf8.txt"_s, "\xc3\xbc a\n");
    FSettings.CreateProcessing = ReplaceA(u"\u2713"_s);
    FSettings.ErrorHandling = TErrorHandling::ehSkip;
    EXPECT_EQ(Run(), kExitFailed);
    EXPECT_EQ(Read(u"ansi.txt"_s), ansi);
    EXPECT_EQ(Read(u"utf8.txt"_s), "\xc3\xbc \xe2\x9c\x93\n");
    EXPECT_EQ(FReport.Failed, 1);
    ASSERT_EQ(LinesAbout(u"ansi.txt"_s).size(), 1);
    EXPECT_TRUE(LinesAbout(u"ansi.txt"_s).first().contains(u"\u2713"_s));
}

// Every file is converted into `codePage`, its text unchanged (an encoding action).
TTextProcessingFactory ConvertInto(std::uint32_t codePage)
{
    // Changed is always set, so even a file whose text stays the same is re-encoded and written;
    // the mark is set to bomUnknown, not taken from the file.
    return [codePage](const TSerInfoList&) -> TTextProcessing {
        return [codePage](const TFileInfo&, const QString& text, const std::function<bool()>&) {
            TProducedOutput output;
            output.Complete = true;
            output.Text = text;
            output.Changed = true;
            output.CodePage = codePage;
            output.Bom = TBomType::bomUnknown;
            return output;
        };
    };
}

// Both passes start from the same ASCII bytes. The first must write different bytes, showing the
// target page's own encoder is used. The second page is refused, so the file stays as it was and
// its line names the page number.
TEST_F(CommandLineRun, ConversionWritesThePagesOwnBytesOrRefusesThePage)
{
    FSettings.DefaultCodePage = 65001;
    FSettings.ErrorHandling = TErrorHandling::ehSkip;
    // EBCDIC, no longer ASCII bytes in disguise.
    Write(u"ebcdic.txt"_s, "ABC 0123\n");
    FSettings.CreateProcessing = ConvertInto(20833);
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(Read(u"ebcdic.txt"_s), QByteArray("\xC1\xC2\xC3\x40\xF0\xF1\xF2\xF3\x25"));
    // A page the program cannot write is refused, even where the bytes would
    // look the same, and the file stays as it was.
    Write(u"ebcdic.txt"_s, "ABC 0123\n");
    FSettings.CreateProcessing = ConvertInto(10001);
    EXPECT_EQ(Run(), kExitFailed);
    EXPECT_EQ(Read(u"ebcdic.txt"_s), "ABC 0123\n");
    EXPECT_EQ(FReport.Failed, 1);
    ASSERT_EQ(LinesAbout(u"ebcdic.txt"_s).size(), 1);
    EXPECT_TRUE(LinesAbout(u"ebcdic.txt"_s).first().contains(u"10001"_s));
}

// Files are written in path order 1, 2, 3. Skipping, having nobody to ask, or "skip all" writes 1
// and 3. Aborting writes neither, leaves no archive and makes the result oprFailed. "Cancel" also
// writes neither and marks the report canceled. Every case exits 1.
TEST_F(CommandLineRun, ConflictHandling)
{
    // The vanishing file is the conflict; the files before and after it in
    // path order are written or not as the handling says.
    const struct {
        const char* Name;
        TErrorHandling Handling;
        TConflictResponse Answer; // crUnknown: nobody to ask
        int Exit;
        bool OthersWritten;
        bool Canceled;
    } cases[] = {
        { "onerrorskip", TErrorHandling::ehSkip, TConflictResponse::crUnknown, kExitFailed, true, false },
        { "onerrorabort", TErrorHandling::ehAbort, TConflictResponse::crUnknown, kExitFailed, false, false },
        { "no display: skipped", TErrorHandling::ehAsk, TConflictResponse::crUnknown, kExitFailed, true, false },
        { "asked: skip all", TErrorHandling::ehAsk, TConflictResponse::crSkipAll, kExitFailed, true, false },
        { "asked: cancel", TErrorHandling::ehAsk, TConflictResponse::crCancel, kExitFailed, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(u"1.txt"_s, "a");
        const QString vanishing = Write(u"2.txt"_s, "a");
        Write(u"3.txt"_s, "a");
        FSettings.ErrorHandling = c.Handling;
        int asked = 0;
        // The asker is reset on each case, so a case without an answer runs with no asker at all
        // and the file is skipped.
        FSettings.Ask = nullptr;
        if (c.Answer != TConflictResponse::crUnknown)
            FSettings.Ask = [&](const QString&, const QString&) {
                ++asked;
                return c.Answer;
            };
        // The hook deletes 2.txt once it has been read and is being processed, so writing it back
        // finds no file: the conflict each case handles.
        FSettings.CreateProcessing = ReplaceA(u"A"_s, [vanishing](const TFileInfo& info) {
            if (info.FullPath() == vanishing)
                QFile::remove(vanishing);
        });
        EXPECT_EQ(Run(), c.Exit);
        // The run never recreates a file that vanished, whichever way the conflict was handled.
        EXPECT_FALSE(QFileInfo::exists(vanishing)); // never written back
        EXPECT_EQ(Read(u"1.txt"_s), c.OthersWritten ? "A" : "a");
        EXPECT_EQ(Read(u"3.txt"_s), c.OthersWritten ? "A" : "a");
        EXPECT_EQ(FReport.Canceled, c.Canceled);
        EXPECT_EQ(FReport.Result, c.Handling == TErrorHandling::ehAbort ? TOutputResult::oprFailed
                                  : c.Canceled                          ? TOutputResult::oprCancelled
                                                                        : TOutputResult::oprSuccess);
        // When an asker is present it is called exactly once, even for "skip all".
        EXPECT_EQ(asked, c.Answer == TConflictResponse::crUnknown ? 0 : 1);
        EXPECT_EQ(LinesAbout(vanishing).size(), 1);
        if (!c.OthersWritten) {
            EXPECT_TRUE(FReport.BackupFiles.isEmpty());
        }
    }
}

// Only the file is read-only, its folder stays writable, yet the run keeps the file as it was and
// reports it with one line while still editing 1.txt.
TEST_F(CommandLineRun, ReadOnlyFileIsKept)
{
    Write(u"1.txt"_s, "a");
    const QString locked = Write(u"2.txt"_s, "a");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    FSettings.ErrorHandling = TErrorHandling::ehSkip;
    EXPECT_EQ(Run(), kExitFailed);
    EXPECT_EQ(Read(u"1.txt"_s), "A");
    EXPECT_EQ(Read(u"2.txt"_s), "a");
    EXPECT_EQ(LinesAbout(locked).size(), 1);
}

// link.txt leads out of the data folder: it is rejected with a line and its target is never
// edited. twin.txt leads to inside.txt, so only one file is written. Both links are still links
// afterwards, not replaced by regular files.
TEST_F(CommandLineRun, LinkedFileIsWrittenOnceAndLinksOutOfTheFolderAreSkipped)
{
    const QString target = FDir.writeFile(u"elsewhere/target.txt"_s, "a");
    const QString inside = Write(u"inside.txt"_s, "a");
    ASSERT_TRUE(QFile::link(target, FData + u"/link.txt"_s));
    ASSERT_TRUE(QFile::link(inside, FData + u"/twin.txt"_s));
    EXPECT_EQ(Run(), kExitFailed) << "a file left out with a line";
    EXPECT_EQ(FReport.Written, 1);
    EXPECT_EQ(FReport.Rejected, 1);
    EXPECT_EQ(LinesAbout(FData + u"/link.txt"_s).size(), 1);
    EXPECT_EQ(FDir.readFile(u"elsewhere/target.txt"_s), "a");
    EXPECT_EQ(Read(u"inside.txt"_s), "A");
    EXPECT_TRUE(QFileInfo(FData + u"/link.txt"_s).isSymLink());
    EXPECT_TRUE(QFileInfo(FData + u"/twin.txt"_s).isSymLink());
}

// A link that led into the folder when the files were gathered and is swapped
// to an outside file later never gets that file edited, whenever the swap
// comes: before the walk (left out), after gathering (the read refuses the
// other file), after processing (the replace refuses it).
TEST_F(CommandLineRun, LinkSwappedAtAnyMomentNeverLeadsToAnOutsideFile)
{
    // The exclusion below removes the "inside" folder from the walk, so target.txt is reached only
    // through the link; each swap points the link at the outside file.
    const QString outside = FDir.writeFile(u"elsewhere/secret.txt"_s, "a");
    const QString inside = Write(u"inside/target.txt"_s, "a");
    const QString link = FData + u"/link.txt"_s;
    const auto swap = [&] {
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(outside, link));
    };
    enum class TMoment { BeforeGathering, AfterGathering, AfterProcessing };
    // Each moment restores the files and the inside link first, because the moment before edited
    // them or swapped the link.
    for (const TMoment moment : { TMoment::BeforeGathering, TMoment::AfterGathering, TMoment::AfterProcessing }) {
        SCOPED_TRACE(static_cast<int>(moment));
        FDir.writeFile(u"elsewhere/secret.txt"_s, "a");
        Write(u"inside/target.txt"_s, "a");
        Write(u"plain.txt"_s, "a");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(inside, link));
        // Only the link is in the run: its target's own name is not.
        FSettings.Exclusions.UpdateFolders({ TExclusion::xclFolders }, EncodeBase64(u"inside"_s));
        FSettings.ErrorHandling = TErrorHandling::ehSkip;
        FSettings.AfterGathering = {};
        FSettings.AfterProcessing = {};
        if (moment == TMoment::BeforeGathering)
            swap();
        if (moment == TMoment::AfterGathering)
            FSettings.AfterGathering = swap;
        // AfterProcessing runs on worker threads and may be called more than once for the link
        // path; exchange lets only the first call swap.
        std::atomic<bool> swapped{ false };
        if (moment == TMoment::AfterProcessing) {
            FSettings.AfterProcessing = [&](const QString& path) {
                if (path == link && !swapped.exchange(true))
                    swap();
            };
        }
        EXPECT_EQ(Run(), kExitFailed);
        // In every moment the outside file keeps its text, plain.txt is still edited, exactly one
        // line names the link, and the link stays a link.
        EXPECT_EQ(FDir.readFile(u"elsewhere/secret.txt"_s), "a");
        EXPECT_EQ(Read(u"plain.txt"_s), "A");
        EXPECT_EQ(LinesAbout(link).size(), 1) << FLines.join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

TEST_F(CommandLineRun, ReadOnlyFolderIsSkipped)
{
    // File permissions do not stop root, so the folder would be writable and the expectations
    // would not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    Write(u"1.txt"_s, "a");
    const QString locked = Write(u"locked/2.txt"_s, "a");
    const QString folder = QFileInfo(locked).absolutePath();
    // Without write permission on the folder, the file inside cannot be replaced although the file
    // itself is writable.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    FSettings.ErrorHandling = TErrorHandling::ehSkip;
    EXPECT_EQ(Run(), kExitFailed);
    // Write permission is given back straight after the run, before the checks, so the files can
    // be read and removed later.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Read(u"1.txt"_s), "A");
    EXPECT_EQ(Read(u"locked/2.txt"_s), "a");
    EXPECT_EQ(LinesAbout(locked).size(), 1);
}

// The test's rename of a folder just before the walk reads it.
QByteArray gVanishing;
void RenameWhileWalking(const QByteArray& folder)
{
    // The folder is renamed only when the walk is about to read the chosen folder; the others are
    // left alone.
    if (folder == gVanishing) {
        ASSERT_EQ(::rename(folder.constData(), (folder + "-elsewhere").constData()), 0);
    }
}

// A folder renamed while the walk runs: its files are not in the run, and
// the run says so (a line, exit 1); the others are written.
TEST_F(CommandLineRun, AFolderThatVanishesDuringTheWalkIsReported)
{
    Write(u"1.txt"_s, "a");
    Write(u"moving/2.txt"_s, "a");
    const QString moving = FData + u"/moving"_s;
    gVanishing = QFile::encodeName(moving);
    // The hook is removed right after Run(), since EXPECT failures do not return early; later
    // tests walk without it.
    SetBeforeFolderReadHook(&RenameWhileWalking);
    const int code = Run();
    SetBeforeFolderReadHook(nullptr);
    EXPECT_EQ(code, kExitFailed);
    EXPECT_EQ(Read(u"1.txt"_s), "A");
    EXPECT_EQ(Read(u"moving-elsewhere/2.txt"_s), "a");
    ASSERT_EQ(LinesAbout(moving).size(), 1) << FLines.join(u'\n').toStdString();
    // The line about the vanished folder starts with the German "skipped" text, the folder path
    // and the "cannot be read" reason.
    EXPECT_TRUE(
        LinesAbout(moving).first().startsWith(u"Übersprungen: "_s + moving + u" - Kann nicht gelesen werden: "_s));
}

// The run is built directly, because the hook needs a pointer to it; `running` is set before
// Execute, so the fifth processed file can cancel. Although some files were already processed,
// nothing is written, no archive and no staged file remains, and the exit code is 1.
TEST_F(CommandLineRun, CanceledRunWritesNothing)
{
    for (int i = 0; i < 20; ++i)
        Write(QString::number(i) + u".txt"_s, "a");
    TCommandLineRun* running = nullptr;
    std::atomic<int> processed{ 0 };
    FSettings.CreateProcessing = ReplaceA(u"A"_s, [&](const TFileInfo&) {
        if (++processed == 5)
            running->Cancel();
    });
    TCommandLineRun run(FSettings);
    running = &run;
    QStringList lines;
    run.OnReportLine = [&](const QString& line) { lines.append(line); };
    EXPECT_EQ(run.Execute(), kExitFailed);
    EXPECT_TRUE(run.Report().Canceled);
    EXPECT_EQ(run.Report().Written, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Read(QString::number(i) + u".txt"_s), "a");
    EXPECT_TRUE(LeftoverTempFiles(FData).isEmpty());
    EXPECT_TRUE(ListBackupArchives(FSettings.BackupFolder).isEmpty());
    ASSERT_FALSE(lines.isEmpty());
}

// Each case prints the usage text, which names -profilefilename. A reason comes before it when the
// command line failed the check, and the no-display note when no switch was given.
TEST(CommandLineStart, WithoutARunnableCommandLinePrintsUsageAndReason)
{
    // Without a switch the window was asked for: the run comes here only
    // when no display can show it, and says so.
    const struct {
        const char* Name;
        QStringList Arguments;
        bool HasReason;
        bool SaysNoDisplay;
    } cases[] = {
        { "nothing", {}, true, true },
        { "help", { u"-help"_s }, false, false },
        { "unknown switch", { u"-nosuchswitch"_s }, true, false },
        { "profile file only", { u"/x/Job.PyxProfile"_s }, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList printed;
        EXPECT_EQ(RunFromCommandLine(c.Arguments, [&](const QString& line) { printed.append(line); }), kExitInvalid);
        EXPECT_TRUE(printed.join(u'\n').contains(u"-profilefilename"_s));
        EXPECT_EQ(printed.join(u'\n').contains(u"Ohne Anzeige"_s), c.SaysNoDisplay);
        // The expected count is the usage line, plus one line for the reason and one for the note.
        EXPECT_EQ(printed.size(), 1 + (c.HasReason ? 1 : 0) + (c.SaysNoDisplay ? 1 : 0));
    }
}

// Without CreateProcessing, RunFromCommandLine uses the real processor, so the profile spells out
// the action in full. Only with no error switch is the asker called, once with the file's path. It
// answers skip, so every pass exits 1 and leaves the file as it was.
TEST(CommandLineStart, AsksAboutAFileItCannotWriteOnlyWithoutAnErrorSwitch)
{
    testing::TTempDir dir;
    // Every "a" becomes a check mark, which Windows-1252 cannot hold.
    const QString profile = dir.writeFile(
        u"Job.PyxProfile"_s,
        "<Profile><Info><Version>3</Version></Info><Actions><Item><OpType>otTextReplace</OpType>"
        "<Checked>True</Checked><ActionType>tatAction</ActionType>"
        "<FrameL><TTextOcsData><OpPartType>optReplaceText</OpPartType><Text>YQ==</Text><IgnoreCase>False</IgnoreCase>"
        "<OcrType>octAll</OcrType></TTextOcsData></FrameL><FrameR><TTextOcsData>"
        "<OpPartType>optReplaceTextWithText</OpPartType><Text>"
            + EncodeBase64(u"\u2713"_s).toLatin1() + "</Text></TTextOcsData></FrameR></Item></Actions></Profile>");
    const QByteArray ansi("caf\xe4 a\r\n");
    const QString file = dir.writeFile(u"data/ansi.txt"_s, ansi);
    for (const QString& errorSwitch : { QString(), u"-onerrorskip"_s, u"-onerrorabort"_s }) {
        SCOPED_TRACE(errorSwitch.toStdString());
        QStringList arguments{ u"-profilefilename"_s, profile, dir.filePath(u"data"_s) };
        if (!errorSwitch.isEmpty())
            arguments << errorSwitch;
        QStringList asked;
        const int code = RunFromCommandLine(
            arguments, [](const QString&) {},
            [&asked](const QString& target, const QString&) {
                asked << target;
                return TConflictResponse::crSkip;
            });
        EXPECT_EQ(code, kExitFailed);
        EXPECT_EQ(asked, errorSwitch.isEmpty() ? QStringList{ file } : QStringList());
        EXPECT_EQ(dir.readFile(u"data/ansi.txt"_s), ansi);
    }
    // RunFromCommandLine leaves the parameter manager and message dialogs in command-line mode;
    // both are switched back so later tests do not run in that mode.
    TParamManager::Instance().SetCmdMode(false);
    SetMessageCommandLineMode(false);
}

} // namespace
} // namespace pyrax
