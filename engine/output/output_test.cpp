#include "engine/output/output.h"

#include "engine/output/backup.h"
#include "runtime/files/readfile.h"
#include "runtime/files/stagedfile.h"
#include "testing/tempdir.h"
#include "testing/ziparchive.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>

#include <atomic>
#include <functional>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

const QDateTime kRunTime(QDate(2024, 1, 31), QTime(23, 59, 58));

// Every file below `folder` (relative paths), hidden ones included.
QStringList AllFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// Removes the files staged for `target` beside it; false when one stayed.
bool RemoveStagedFilesOf(const QString& target)
{
    const QFileInfo info(target);
    bool removed = true;
    for (const QString& name : QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(u'.' + info.fileName() + u".pyrax-"_s))
            removed = QFile::remove(info.absolutePath() + u'/' + name) && removed;
    return removed;
}

using testing::CommentPath;
using testing::ReadArchive;
using testing::TArchiveEntry;

// The number of entries of `archive`; -1 when it cannot be opened.
int ArchiveEntries(const QString& archive)
{
    int error = 0;
    const std::size_t count = ReadArchive(archive, &error).size();
    return error != 0 ? -1 : static_cast<int>(count);
}

// Reads `path` as the command-line run's producer does, with the state of the
// file it opened.
TResult<QByteArray, TCodePageError> ReadReportingState(const QString& path, TFileSnapshot& opened)
{
    const TResult<QByteArray, TReadFailure> read = ReadRegularFile(path, qint64{ 1 } << 30, opened);
    if (read)
        return read.Value();
    TCodePageError error;
    error.Reason = TCodePageFailure::cpfReadFailed;
    error.Detail = read.ErrorText();
    return error;
}

// Stands in for the processor: reads the file in its code page and edits it.
struct TFakeProcessor {
    std::function<QString(QString)> Edit = [](QString text) { return text.replace(u"old"_s, u"new"_s); };
    // Runs after the file was read, once per file name (under a lock).
    std::function<void(const QString& name, int call)> During;
    // Names whose first processing fails, as an unreadable file's does.
    QStringList FailFirstOf;
    std::atomic<int> Calls{ 0 };
    QMutex Lock;
    QHash<QString, int> CallsPerFile;
    // Hands the bytes read over with the output, as the processor does.
    bool HandOverBytes = true;
    // Reports the state of the file it opened, as the command-line run's
    // producer does (TOutputRunSettings::ProducerReportsReadState).
    bool ReportReadState = false;

    TOutputProducer Producer()
    {
        return [this](const TOutputInfo& item, const std::function<bool()>& canceled) {
            ++Calls;
            TProducedOutput out;
            const TFileInfo info = item.SourceInfo()->FileInfo();
            // Read as the processor reads, handing the bytes over as it does.
            TFileSnapshot opened;
            const TResult<QByteArray, TCodePageError> bytes =
                ReportReadState ? ReadReportingState(info.FullPath(), opened) : LoadBytesFromFile(info.FullPath());
            if (opened.Exists)
                out.ReadState = opened;
            if (!bytes) {
                out.ErrorText = bytes.ErrorText();
                return out;
            }
            const TResult<QString, TCodePageError> read = DecodeText(bytes.Value(), info.CodePage());
            if (!read) {
                out.ErrorText = read.ErrorText();
                return out;
            }
            if (HandOverBytes)
                out.ReadBytes = bytes.Value();
            const QString& text = read.Value();
            if (During || !FailFirstOf.isEmpty()) {
                QMutexLocker locker(&Lock);
                const int call = ++CallsPerFile[info.Name()];
                if (During)
                    During(info.Name(), call);
                if (call == 1 && FailFirstOf.contains(info.Name())) {
                    out.ErrorText = u"failed once"_s;
                    return out;
                }
            }
            if (canceled())
                return out;
            out.Text = Edit(text);
            out.Changed = out.Text != text;
            item.SourceInfo()->SetProcessingResult(text, out.Text, out.Changed, {});
            out.CodePage = info.NewCodePage();
            out.Bom = info.NewBOM();
            out.Complete = true;
            return out;
        };
    }
};

class OutputTest : public ::testing::Test {
protected:
    // Adds a file with `bytes` to the list (read and written as UTF-8 unless told).
    TSourceInfo& AddFile(const QString& name, const QByteArray& bytes, std::uint32_t codePage = 65001)
    {
        const QString path = name.startsWith(u'/') ? name : FDir.writeFile(name, bytes);
        TFileInfo info;
        info.SetFullPath(path);
        info.SetCodePage(codePage);
        info.SetNewCodePage(codePage);
        FSources.push_back(std::make_unique<TSourceInfo>(info));
        FList.Add(FSources.back().get(), kRunTime);
        return *FSources.back();
    }

    TOutputResult Run(TOutputRunSettings settings = {})
    {
        if (settings.BackupFolder.isEmpty())
            settings.BackupFolder = FBackups;
        if (!settings.IsCanceled)
            settings.IsCanceled = [this] { return FCancel.load(); };
        settings.ProducerReportsReadState = FProcessor.ReportReadState;
        TOutputGenerator generator(FList, FProcessor.Producer(), settings);
        generator.OnProgress = [this](int percent) { FPercents.push_back(percent); };
        generator.OnItemProcessed = [this](int index) { FProcessed.push_back(index); };
        const TOutputResult result = generator.WriteFiles();
        FArchives = generator.BackupFileNames();
        return result;
    }

    TFileOutputStatus Status(int index) const { return FList.Item(index).FileOutputStatus(); }
    QString Error(int index) const { return FList.Item(index).ErrorMsg(); }
    // Files of the work folder besides the backups; never a temporary one.
    QStringList Files() const
    {
        QStringList files = AllFiles(FDir.path());
        files.removeIf([](const QString& f) { return f.startsWith(u"Backups/"_s); });
        return files;
    }

    pyrax::testing::TTempDir FDir;
    QString FBackups = FDir.filePath(u"Backups"_s);
    std::vector<std::unique_ptr<TSourceInfo>> FSources;
    TOutputInfoList FList;
    TFakeProcessor FProcessor;
    std::atomic<bool> FCancel{ false };
    std::vector<int> FPercents;
    std::vector<int> FProcessed;
    QStringList FArchives;
};

TEST_F(OutputTest, WritesChangedFilesAfterBackingThemUp)
{
    AddFile(u"a.txt"_s, "old a");
    AddFile(u"b.txt"_s, "same b");
    AddFile(u"sub/c.txt"_s, "old c");
    ASSERT_EQ(::chmod(QFile::encodeName(FDir.filePath(u"a.txt"_s)).constData(), 0604), 0);

    EXPECT_EQ(Run(), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new a");
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "same b");
    EXPECT_EQ(FDir.readFile(u"sub/c.txt"_s), "new c");
    EXPECT_EQ(TakeFileSnapshot(FDir.filePath(u"a.txt"_s)).Mode, 0604u);
    EXPECT_EQ(Status(0), TFileOutputStatus::fosSuccess);
    EXPECT_EQ(Status(1), TFileOutputStatus::fosUnchanged);
    EXPECT_EQ(Status(2), TFileOutputStatus::fosSuccess);
    EXPECT_EQ(FList.Item(0).BackupCreationStatus(), TBackupCreationStatus::bcsCreated);
    EXPECT_EQ(FList.Item(1).BackupCreationStatus(), TBackupCreationStatus::bcsNotYetCreated);
    EXPECT_EQ(FPercents, (std::vector<int>{ 33, 67, 100 }));
    EXPECT_EQ(FProcessed, (std::vector<int>{ 0, 1, 2 }));
    ASSERT_EQ(FArchives.size(), 1);
    EXPECT_EQ(ArchiveEntries(FArchives.front()), 2);
    EXPECT_EQ(QFileInfo(FArchives.front()).fileName(), u"20240131T235958.zip"_s);
    EXPECT_EQ(Files(), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"sub/c.txt"_s }));
    EXPECT_EQ(FSources[0]->FileInfo().Size(), 5);
}

// Everything an archive's directory says of its entries, in its order, with
// their bytes: archives that list the same are the same backup, wherever in
// the file their entries lie.
QByteArray ArchiveListing(const QString& archive)
{
    int error = 0;
    const std::vector<TArchiveEntry> entries = ReadArchive(archive, &error);
    if (error != 0)
        return "<unreadable>";
    QByteArray listing;
    for (const TArchiveEntry& entry : entries) {
        listing += entry.Name + ' ' + entry.Comment + ' ' + QByteArray::number(static_cast<qint64>(entry.Modified))
                   + ' ' + QByteArray::number(entry.System) + ' ' + QByteArray::number(entry.Attributes) + ' '
                   + QByteArray::number(entry.Method) + ' ' + QByteArray::number(entry.Crc)
                   + (entry.Complete ? "" : " <read error>") + '\n';
    }
    return listing;
}

TEST_F(OutputTest, BackupIsTheSameWhateverPartOfTheOriginalsIsKeptInMemory)
{
    const struct {
        QString name;
        QByteArray bytes;
    } files[] = {
        { u"a.txt"_s, "old a" },
        { u"empty.txt"_s, QByteArray() }, // unchanged: never backed up
        { u"Grüße ☃/b.txt"_s, "old \xC3\xBC" },
        { u"large.txt"_s, QByteArray(20000, 'x') + "old" },
        { u"c.txt"_s, "old c" },
    };
    for (const auto& f : files)
        AddFile(f.name, f.bytes);
    // Budgets: none kept, some kept (the others read), all kept; the
    // producer not handing its bytes over.
    const struct {
        const char* name;
        qint64 budget;
        bool handOver;
        int threads;
    } cases[] = {
        { "none kept", 0, true, 0 },
        { "some kept", 30, true, 1 },
        { "some kept, on all cores", 30, true, 0 },
        { "all kept", -1, true, 0 },
        { "nothing handed over", -1, false, 0 },
    };
    QByteArray first;
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : files) {
            const QString path = FDir.writeFile(f.name, f.bytes);
            // The same write time each round: it is part of the archive.
            const timespec times[2] = { { 1700000000, 0 }, { 1700000000, 0 } };
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        }
        FProcessor.HandOverBytes = c.handOver;
        TOutputRunSettings settings;
        settings.BackupFolder = FDir.filePath(u"Backups/%1"_s.arg(++run));
        settings.BackupMemoryBudget = c.budget;
        settings.ThreadCount = c.threads;
        ASSERT_EQ(Run(settings), TOutputResult::oprSuccess);
        ASSERT_EQ(FArchives.size(), 1);
        // Entries written while files are prepared lie in the order the
        // workers finished them; the directory lists them in list order.
        const QByteArray listing = ArchiveListing(FArchives.front());
        if (first.isNull())
            first = listing;
        EXPECT_EQ(listing, first);
        const std::vector<TArchiveEntry> entries = ReadArchive(FArchives.front());
        ASSERT_EQ(entries.size(), 4u);
        size_t at = 0;
        for (const auto& f : files) {
            if (f.bytes.isEmpty())
                continue;
            EXPECT_EQ(CommentPath(entries[at]), FDir.filePath(f.name));
            EXPECT_EQ(entries[at].Bytes, f.bytes);
            EXPECT_TRUE(entries[at].Complete);
            ++at;
        }
        EXPECT_EQ(FDir.readFile(u"c.txt"_s), "new c");
    }
}

TEST_F(OutputTest, FileChangedAfterItWasPreparedIsNeitherReplacedNorBackedUp)
{
    // The others are backed up from the bytes they were edited from.
    for (int i = 0; i < 40; ++i)
        AddFile(u"f%1.txt"_s.arg(i, 2, 10, QLatin1Char('0')), "old " + QByteArray::number(i));
    TOutputRunSettings settings;
    settings.BackupFolder = FBackups;
    settings.IsCanceled = [] { return false; };
    settings.Conflicts.Handling = TErrorHandling::ehSkip;
    TOutputGenerator generator(FList, FProcessor.Producer(), settings);
    generator.OnPrepareProgress = [this](int prepared, int count) {
        if (prepared == count)
            FDir.writeFile(u"f07.txt"_s, "old 7, edited elsewhere");
    };
    EXPECT_EQ(generator.WriteFiles(), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"f07.txt"_s), "old 7, edited elsewhere");
    EXPECT_EQ(Status(7), TFileOutputStatus::fosFailed);
    const QStringList archives = generator.BackupFileNames();
    ASSERT_EQ(archives.size(), 1);
    const std::vector<TArchiveEntry> entries = ReadArchive(archives.front());
    ASSERT_EQ(entries.size(), 39u);
    size_t at = 0;
    for (int i = 0; i < 40; ++i) {
        if (i == 7)
            continue;
        const QString name = u"f%1.txt"_s.arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(FDir.readFile(name), "new " + QByteArray::number(i));
        EXPECT_EQ(CommentPath(entries[at]), FDir.filePath(name));
        EXPECT_EQ(entries[at].Bytes, "old " + QByteArray::number(i));
        EXPECT_TRUE(entries[at].Complete) << i;
        ++at;
    }
}

TEST_F(OutputTest, ChangedCodePageIsWrittenAndOnlyAMarkIsNot)
{
    TSourceInfo& recoded = AddFile(u"a.txt"_s, "gr\xC3\xBC\xC3\x9F");
    recoded.EditFileInfo([](TFileInfo& info) { info.SetNewCodePage(1252); });
    TSourceInfo& marked = AddFile(u"b.txt"_s, "plain");
    marked.EditFileInfo([](TFileInfo& info) { info.SetNewBOM(TBomType::bomUTF8); });
    EXPECT_EQ(Run(), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "gr\xFC\xDF");
    EXPECT_EQ(recoded.FileInfo().CodePage(), 1252u);
    EXPECT_EQ(Status(1), TFileOutputStatus::fosUnchanged);
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "plain");
}

TEST_F(OutputTest, CharacterTheCodePageCannotHoldFailsTheFile)
{
    AddFile(u"w.txt"_s, "caf\xE9 old", 1252);
    AddFile(u"u.txt"_s, "old");
    FProcessor.Edit = [](QString text) { return text.replace(u"old"_s, u"\u03A9"_s); };
    QStringList asked;
    TOutputRunSettings settings;
    settings.Conflicts.Ask = [&asked](const QString& target, const QString& error) {
        asked << QFileInfo(target).fileName() + u": "_s + error;
        return TConflictResponse::crSkip;
    };
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"w.txt"_s), "caf\xE9 old");
    EXPECT_EQ(FDir.readFile(u"u.txt"_s), "\xCE\xA9");
    EXPECT_EQ(Status(0), TFileOutputStatus::fosFailed);
    EXPECT_TRUE(Error(0).contains(u"U+03A9"_s)) << Error(0).toStdString();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().startsWith(u"w.txt: "_s));
    EXPECT_EQ(Files(), (QStringList{ u"u.txt"_s, u"w.txt"_s }));
    // The failed file was not backed up: only the replaced one is in the archive.
    ASSERT_EQ(FArchives.size(), 1);
    EXPECT_EQ(ArchiveEntries(FArchives.front()), 1);
}

TEST_F(OutputTest, PageTheProgramCannotConvertIntoIsOnlyWrittenBackInItself)
{
    // Mac Japanese: the program keeps its bytes but converts nothing into it.
    const QByteArray japanese("old \x82\xA0\x93\xFA");
    AddFile(u"own.txt"_s, japanese, 10001);
    TSourceInfo& converted = AddFile(u"utf8.txt"_s, "old text");
    converted.EditFileInfo([](TFileInfo& info) { info.SetNewCodePage(10001); });
    EXPECT_EQ(Run(), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"own.txt"_s), QByteArray("new \x82\xA0\x93\xFA"));
    EXPECT_EQ(Status(0), TFileOutputStatus::fosSuccess);
    EXPECT_EQ(FDir.readFile(u"utf8.txt"_s), "old text");
    EXPECT_EQ(Status(1), TFileOutputStatus::fosFailed);
    EXPECT_TRUE(Error(1).contains(u"10001"_s)) << Error(1).toStdString();
}

// Run with the generator looking each file up before the producer reads it,
// and with the producer reporting the state of the file it opened.
class OutputReadStateTest : public OutputTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { FProcessor.ReportReadState = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(BothReads, OutputReadStateTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("ProducerReportsState") : std::string("LookedUpBefore");
                         });

TEST_P(OutputReadStateTest, FileThatCannotBeReadOrVanishedIsNeverWritten)
{
    AddFile(FDir.filePath(u"gone.txt"_s), {});
    AddFile(u"bad.txt"_s, "old \xFF", 65001);
    AddFile(u"late.txt"_s, "old");
    AddFile(u"ok.txt"_s, "old");
    // Removed after it was read, before it is replaced: not created again.
    FProcessor.During = [this](const QString& name, int) {
        if (name == u"late.txt"_s)
            QFile::remove(FDir.filePath(name));
    };
    TOutputRunSettings settings;
    settings.Conflicts.Handling = TErrorHandling::ehSkip;
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(Status(0), TFileOutputStatus::fosFailed);
    EXPECT_EQ(Error(0), u"Die Datei existiert nicht mehr"_s);
    EXPECT_EQ(Status(1), TFileOutputStatus::fosFailed);
    EXPECT_EQ(FDir.readFile(u"bad.txt"_s), "old \xFF");
    EXPECT_EQ(Status(2), TFileOutputStatus::fosFailed);
    EXPECT_EQ(Error(2), u"Die Datei existiert nicht mehr"_s);
    EXPECT_EQ(Status(3), TFileOutputStatus::fosSuccess);
    EXPECT_EQ(Files(), (QStringList{ u"bad.txt"_s, u"ok.txt"_s }));
    EXPECT_EQ(FPercents, (std::vector<int>{ 25, 50, 75, 100 }));
}

TEST_P(OutputReadStateTest, FileChangedSinceReadIsAConflictAndRetryProcessesItAgain)
{
    AddFile(u"a.txt"_s, "old");
    FProcessor.During = [this](const QString& name, int call) {
        if (call == 1)
            FDir.writeFile(name, "old, edited elsewhere");
    };
    QStringList errors;
    TOutputRunSettings settings;
    settings.Conflicts.Ask = [&errors](const QString&, const QString& error) {
        errors << error;
        return TConflictResponse::crRetry;
    };
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(errors, QStringList{ u"Die Datei wurde nach dem Lesen von einem anderen Programm geändert"_s });
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new, edited elsewhere");
    EXPECT_EQ(Status(0), TFileOutputStatus::fosSuccess);
    // Backed up as it was when it was replaced.
    ASSERT_EQ(FArchives.size(), 1);
    EXPECT_EQ(ArchiveEntries(FArchives.front()), 1);
}

TEST_F(OutputTest, FileChangedAfterItsBackupIsBackedUpAgainBeforeARetryReplacesIt)
{
    AddFile(u"a.txt"_s, "old a");
    AddFile(u"b.txt"_s, "old b");
    TOutputRunSettings settings;
    int asked = 0;
    settings.Conflicts.Ask = [&asked](const QString&, const QString&) {
        ++asked;
        return TConflictResponse::crRetry;
    };
    settings.BackupFolder = FBackups;
    // After the backup, once a.txt is replaced and before b.txt is (the run
    // asks whether it is canceled before each replace), another program edits it.
    std::atomic<bool> edited = false;
    settings.IsCanceled = [&] {
        if (!edited && FDir.readFile(u"a.txt"_s) == "new a" && !edited.exchange(true))
            FDir.writeFile(u"b.txt"_s, "old b, edited elsewhere");
        return false;
    };
    TOutputGenerator generator(FList, FProcessor.Producer(), settings);
    EXPECT_EQ(generator.WriteFiles(), TOutputResult::oprSuccess);
    EXPECT_TRUE(edited);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "new b, edited elsewhere");
    const QStringList archives = generator.BackupFileNames();
    ASSERT_EQ(archives.size(), 2);
    EXPECT_EQ(ArchiveEntries(archives[0]), 2);
    EXPECT_EQ(ArchiveEntries(archives[1]), 1);
    EXPECT_EQ(Files(), (QStringList{ u"a.txt"_s, u"b.txt"_s }));
}

TEST_F(OutputTest, UnwritableTargetIsOfferedAsConflict)
{
    // Root may write anywhere; a folder that became a file during processing
    // cannot be written by anyone.
    AddFile(u"dir/a.txt"_s, "old");
    AddFile(u"b.txt"_s, "old");
    FProcessor.During = [this](const QString& name, int) {
        if (name == u"a.txt"_s) {
            QDir(FDir.filePath(u"dir"_s)).removeRecursively();
            FDir.writeFile(u"dir"_s, "a file now");
        }
    };
    QStringList errors;
    TOutputRunSettings settings;
    settings.Conflicts.Ask = [&errors](const QString&, const QString& error) {
        errors << error;
        return errors.size() == 1 ? TConflictResponse::crRetry : TConflictResponse::crSkip;
    };
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    // First the system's refusal; on retry the file can no longer be found.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(u"Die Datei konnte nicht geschrieben werden: "_s)) << errors[0].toStdString();
    EXPECT_EQ(errors[1], u"Die Datei existiert nicht mehr"_s);
    EXPECT_EQ(Status(0), TFileOutputStatus::fosFailed);
    EXPECT_TRUE(FList.Item(0).Skipped());
    EXPECT_FALSE(FList.Item(1).Skipped());
    EXPECT_EQ(FDir.readFile(u"dir"_s), "a file now");
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "new");
    EXPECT_EQ(Files(), (QStringList{ u"b.txt"_s, u"dir"_s }));
}

TEST_F(OutputTest, ReadOnlyFileIsReportedAndKept)
{
    AddFile(u"ro.txt"_s, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(FDir.filePath(u"ro.txt"_s)).constData(), 0444), 0);
    TOutputRunSettings settings;
    settings.Conflicts.Handling = TErrorHandling::ehSkip;
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(Status(0), TFileOutputStatus::fosFailed);
    EXPECT_TRUE(Error(0).startsWith(u"Die Datei konnte nicht geschrieben werden: "_s));
    EXPECT_EQ(FDir.readFile(u"ro.txt"_s), "old");
    EXPECT_EQ(Files(), QStringList{ u"ro.txt"_s });
    EXPECT_TRUE(FArchives.isEmpty());
}

TEST_F(OutputTest, OnlyTheSelectedFileKeepsItsTexts)
{
    TSourceInfo& selected = AddFile(u"a.txt"_s, "old a");
    TSourceInfo& other = AddFile(u"b.txt"_s, "old b");
    TOutputRunSettings settings;
    settings.SelectedItem = &selected;
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(selected.PreviewText(), u"new a"_s);
    EXPECT_EQ(selected.OriginalText(), u"old a"_s);
    EXPECT_TRUE(other.PreviewText().isEmpty());
    EXPECT_TRUE(other.OriginalText().isEmpty());
    EXPECT_TRUE(other.Changed());
}

TEST_F(OutputTest, SkipAllAsksOnceAndCancelWritesNothing)
{
    for (const char16_t* name : { u"a.txt", u"b.txt", u"c.txt", u"d.txt" })
        AddFile(QString::fromUtf16(name), "old", 1252);
    FProcessor.Edit = [](QString text) { return text + u"\u4E00"_s; };
    FList.Item(3).SourceInfo()->EditFileInfo([](TFileInfo& info) { info.SetNewCodePage(65001); });

    int asked = 0;
    TOutputRunSettings settings;
    settings.Conflicts.Ask = [&asked](const QString&, const QString&) {
        ++asked;
        return TConflictResponse::crSkipAll;
    };
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Status(2), TFileOutputStatus::fosFailed);
    EXPECT_EQ(FDir.readFile(u"d.txt"_s), "old\xE4\xB8\x80");
    // The files the answer skipped, asked or not, say so; the written one does not.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(FList.Item(i).Skipped()) << i;
    EXPECT_FALSE(FList.Item(3).Skipped());

    FDir.writeFile(u"d.txt"_s, "old");
    settings.Conflicts.Ask = [](const QString&, const QString&) { return TConflictResponse::crCancel; };
    EXPECT_EQ(Run(settings), TOutputResult::oprCancelled);
    EXPECT_EQ(FDir.readFile(u"d.txt"_s), "old");
    // A new run forgets the skips of the last; a canceled file is failed, not skipped.
    EXPECT_FALSE(FList.Item(0).Skipped());
    EXPECT_EQ(Status(0), TFileOutputStatus::fosFailed);
    EXPECT_EQ(Files(), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s }));
}

TEST_F(OutputTest, ErrorHandlingOfTheCommandLine)
{
    AddFile(u"a.txt"_s, "old", 1252);
    AddFile(u"b.txt"_s, "old");
    FProcessor.Edit = [](QString text) { return text + u"\u4E00"_s; };
    int asked = 0;
    TOutputRunSettings settings;
    settings.Conflicts.Ask = [&asked](const QString&, const QString&) {
        ++asked;
        return TConflictResponse::crRetry;
    };

    settings.Conflicts.Handling = TErrorHandling::ehAbort;
    EXPECT_EQ(Run(settings), TOutputResult::oprFailed);
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "old");
    EXPECT_EQ(Status(1), TFileOutputStatus::fosNotYetWritten);

    settings.Conflicts.Handling = TErrorHandling::ehSkip;
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "old\xE4\xB8\x80");
    EXPECT_EQ(asked, 0);

    // Asking without a display skips.
    settings.Conflicts = {};
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(Status(0), TFileOutputStatus::fosFailed);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old");
    EXPECT_EQ(Files(), (QStringList{ u"a.txt"_s, u"b.txt"_s }));
}

TEST_F(OutputTest, FailedBackupReplacesNothingAndLeavesNoTemporaryFile)
{
    AddFile(u"a.txt"_s, "old a");
    AddFile(u"b.txt"_s, "old b");
    FDir.writeFile(u"blocker"_s, "not a folder");
    TOutputRunSettings settings;
    settings.BackupFolder = FDir.filePath(u"blocker/Backups"_s);
    EXPECT_EQ(Run(settings), TOutputResult::oprBackupFailed);
    EXPECT_EQ(Status(0), TFileOutputStatus::fosBackupFailed);
    EXPECT_EQ(FList.Item(0).BackupCreationStatus(), TBackupCreationStatus::bcsFailed);
    EXPECT_EQ(Status(1), TFileOutputStatus::fosNotYetWritten);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "old a");
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "old b");
    EXPECT_EQ(Files(), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"blocker"_s }));
    EXPECT_TRUE(FProcessed.empty());

    // Without backups the same run writes.
    settings.BackupType = TBackupType::bakNoBackup;
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "new b");
}

TEST_F(OutputTest, CanceledRunWritesNothingProcessedAfterTheCancel)
{
    for (const char16_t* name : { u"a.txt", u"b.txt", u"c.txt" })
        AddFile(QString::fromUtf16(name), "old");
    FProcessor.During = [this](const QString& name, int) {
        if (name == u"b.txt"_s)
            FCancel = true;
    };
    EXPECT_EQ(Run(), TOutputResult::oprCancelled);
    for (const char16_t* name : { u"a.txt", u"b.txt", u"c.txt" })
        EXPECT_EQ(FDir.readFile(QString::fromUtf16(name)), "old");
    EXPECT_EQ(Files(), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s }));
    EXPECT_TRUE(AllFiles(FBackups).isEmpty());

    // Canceled before the start: nothing is processed.
    const int calls = FProcessor.Calls;
    EXPECT_EQ(Run(), TOutputResult::oprCancelled);
    EXPECT_EQ(FProcessor.Calls, calls);
}

TEST_F(OutputTest, NewFilesBesideTheOldCarryTheRunsStamp)
{
    AddFile(u"b.txt"_s, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(FDir.filePath(u"b.txt"_s)).constData(), 0600), 0);
    FList.SetOutputType(TOutputType::outNew);
    EXPECT_EQ(Run(), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"b.txt"_s), "old");
    EXPECT_EQ(FDir.readFile(u"b-20240131T235958.txt"_s), "new");
    EXPECT_EQ(TakeFileSnapshot(FDir.filePath(u"b-20240131T235958.txt"_s)).Mode, 0600u);
    EXPECT_TRUE(FArchives.isEmpty());
    EXPECT_TRUE(AllFiles(FBackups).isEmpty());

    // The same second again: the new file exists.
    FDir.writeFile(u"b.txt"_s, "old again");
    QStringList errors;
    TOutputRunSettings settings;
    settings.Conflicts.Ask = [&errors](const QString&, const QString& error) {
        errors << error;
        return TConflictResponse::crSkip;
    };
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(errors, QStringList{ u"Datei existiert bereits"_s });
    EXPECT_EQ(FDir.readFile(u"b-20240131T235958.txt"_s), "new");

    FList.SetOutputType(TOutputType::outNewOverwrite);
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"b-20240131T235958.txt"_s), "new again");
    EXPECT_EQ(Files(), (QStringList{ u"b-20240131T235958.txt"_s, u"b.txt"_s }));
}

TEST_F(OutputTest, SymbolicLinkStaysALink)
{
    const QString real = FDir.writeFile(u"data/real.txt"_s, "old");
    const QString link = FDir.filePath(u"link.txt"_s);
    ASSERT_TRUE(QFile::link(real, link));
    AddFile(link, {});
    EXPECT_EQ(Run(), TOutputResult::oprSuccess);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(FDir.readFile(u"data/real.txt"_s), "new");
    ASSERT_EQ(FArchives.size(), 1);
    EXPECT_EQ(ArchiveEntries(FArchives.front()), 1);
    EXPECT_EQ(Files(), (QStringList{ u"data/real.txt"_s, u"link.txt"_s }));
}

TEST_F(OutputTest, ManyFilesOnAllCoresMatchOneByOne)
{
    for (int i = 0; i < 200; ++i)
        AddFile(u"f%1.txt"_s.arg(i), "old " + QByteArray::number(i));
    TOutputRunSettings settings;
    settings.ThreadCount = 8;
    int prepared = 0;
    TOutputGenerator generator(FList, FProcessor.Producer(), [&] {
        settings.BackupFolder = FBackups;
        return settings;
    }());
    generator.OnPrepareProgress = [&prepared](int done, int count) {
        EXPECT_EQ(count, 200);
        prepared = std::max(prepared, done);
    };
    EXPECT_EQ(generator.WriteFiles(), TOutputResult::oprSuccess);
    EXPECT_EQ(prepared, 200);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(FDir.readFile(u"f%1.txt"_s.arg(i)), "new " + QByteArray::number(i));
    EXPECT_EQ(ArchiveEntries(generator.BackupFileNames().front()), 200);
    EXPECT_EQ(Files().size(), 200);
}

TEST_F(OutputTest, SkippedConflictsReplaceOnAllCoresWithResultsInListOrder)
{
    // Without asking, no file's replacing waits for another's answer: the
    // renames may run at once, and every result still comes in list order.
    for (int i = 0; i < 300; ++i) {
        AddFile(u"f%1.txt"_s.arg(i), "old " + QByteArray::number(i));
        if (i % 10 == 3) {
            ASSERT_EQ(::chmod(QFile::encodeName(FDir.filePath(u"f%1.txt"_s.arg(i))).constData(), 0444), 0);
        }
    }
    TOutputRunSettings settings;
    settings.ThreadCount = 8;
    settings.Conflicts.Handling = TErrorHandling::ehSkip;
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    std::vector<int> inOrder(300);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(FProcessed, inOrder);
    for (int i = 0; i < 300; ++i) {
        const bool readOnly = i % 10 == 3;
        ASSERT_EQ(FDir.readFile(u"f%1.txt"_s.arg(i)), (readOnly ? "old " : "new ") + QByteArray::number(i));
        ASSERT_EQ(Status(i), readOnly ? TFileOutputStatus::fosFailed : TFileOutputStatus::fosSuccess) << i;
    }
    ASSERT_EQ(FArchives.size(), 1);
    EXPECT_EQ(ArchiveEntries(FArchives.front()), 270);
    EXPECT_EQ(Files().size(), 300);
}

TEST_F(OutputTest, FileListedAlsoThroughALinkIsReplacedOnceWhenConflictsAreSkipped)
{
    AddFile(u"real.txt"_s, "old");
    ASSERT_TRUE(QFile::link(FDir.filePath(u"real.txt"_s), FDir.filePath(u"link.txt"_s)));
    AddFile(FDir.filePath(u"link.txt"_s), QByteArray());
    TOutputRunSettings settings;
    settings.ThreadCount = 8;
    settings.Conflicts.Handling = TErrorHandling::ehSkip;
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    // Two names of one file are one file: written once, under the first
    // name, and the link, which shows the new text, is counted with it.
    EXPECT_EQ(Status(0), TFileOutputStatus::fosSuccess);
    EXPECT_EQ(Status(1), TFileOutputStatus::fosSuccess);
    EXPECT_TRUE(FList.Item(1).Note().isEmpty());
    EXPECT_EQ(FDir.readFile(u"real.txt"_s), "new");
    EXPECT_TRUE(QFileInfo(FDir.filePath(u"link.txt"_s)).isSymLink());
    EXPECT_EQ(Files(), (QStringList{ u"link.txt"_s, u"real.txt"_s }));
}

// Hard links: a file with another name is written under the name booked,
// with a note that its other names keep the old text (no failure); two
// booked names of one file are one file, written under the first and
// counted with it, never a change by another program. The same on all cores
// and one by one, with the backup holding the one file once.
TEST_F(OutputTest, NamesOfOneFileAreOneFileAndTheOthersKeepTheOldText)
{
    for (const TErrorHandling handling : { TErrorHandling::ehSkip, TErrorHandling::ehAsk }) {
        SCOPED_TRACE(handling == TErrorHandling::ehSkip ? "on all cores" : "one by one");
        FSources.clear();
        FList.Clear();
        QDir(FBackups).removeRecursively();
        for (const QString& name : { u"a.txt"_s, u"b.txt"_s, u"lone.txt"_s, u"lone-other.txt"_s })
            QFile::remove(FDir.filePath(name));
        AddFile(u"a.txt"_s, "old a");
        const QString a = FDir.filePath(u"a.txt"_s);
        const QString b = FDir.filePath(u"b.txt"_s);
        ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
        AddFile(b, {});
        AddFile(u"lone.txt"_s, "old lone");
        const QString lone = FDir.filePath(u"lone.txt"_s);
        ASSERT_EQ(::link(QFile::encodeName(lone).constData(),
                         QFile::encodeName(FDir.filePath(u"lone-other.txt"_s)).constData()),
                  0);
        FProcessor.ReportReadState = true;
        TOutputRunSettings settings;
        settings.ThreadCount = 4;
        settings.Conflicts.Handling = handling;
        int asked = 0;
        settings.Conflicts.Ask = [&asked](const QString&, const QString&) {
            ++asked;
            return TConflictResponse::crSkip;
        };
        EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
        EXPECT_EQ(asked, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Status(i), TFileOutputStatus::fosSuccess) << i << " " << Error(i).toStdString();
        const QString keepsOld = u"Ihre anderen Namen behalten den alten Text"_s;
        EXPECT_EQ(FList.Item(0).Note(), keepsOld);
        EXPECT_EQ(FList.Item(1).Note(),
                  u"Dieselbe Datei wie "_s + a
                      + u", nur unter jenem Namen bearbeitet: dieser Name behält den alten Text"_s);
        EXPECT_EQ(FList.Item(2).Note(), keepsOld);
        EXPECT_EQ(FList.Item(0).GetStatusMsg(), u"Ausgabe erfolgreich - "_s + keepsOld);
        EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new a");
        EXPECT_EQ(FDir.readFile(u"b.txt"_s), "old a");
        EXPECT_EQ(FDir.readFile(u"lone.txt"_s), "new lone");
        EXPECT_EQ(FDir.readFile(u"lone-other.txt"_s), "old lone");
        ASSERT_EQ(FArchives.size(), 1);
        EXPECT_EQ(ArchiveEntries(FArchives.front()), 2);
        EXPECT_FALSE(Files().join(u' ').contains(u".pyrax-"_s));
    }
}

// Two booked names of one file are one file however they reach it, also
// a path through a linked folder (/via/x.txt with /via leading to /data),
// and also when the first name is staged only after a retry: written once
// under the first name, the other counted with it, never a change by
// another program.
TEST_F(OutputTest, NamesOfOneFileAreJoinedWhateverLeadsToThemAndAfterARetry)
{
    enum class TName { nmHardLink, nmFileLink, nmFolderLink };
    const struct {
        const char* Name;
        TName Kind;
        bool Retry;
    } cases[] = {
        { "hard link", TName::nmHardLink, false },           { "folder link", TName::nmFolderLink, false },
        { "hard link, retry", TName::nmHardLink, true },     { "file link, retry", TName::nmFileLink, true },
        { "folder link, retry", TName::nmFolderLink, true },
    };
    for (const auto& c : cases) {
        for (const TErrorHandling handling : { TErrorHandling::ehSkip, TErrorHandling::ehAsk }) {
            if (c.Retry && handling == TErrorHandling::ehSkip)
                continue;
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(handling == TErrorHandling::ehSkip ? "on all cores" : "one by one");
            FSources.clear();
            FList.Clear();
            QDir(FDir.path()).removeRecursively();
            QDir().mkpath(FDir.path());
            const QString real = FDir.writeFile(u"data/x.txt"_s, "old x");
            QString other;
            switch (c.Kind) {
            case TName::nmHardLink:
                other = FDir.filePath(u"data/y.txt"_s);
                ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(other).constData()), 0);
                break;
            case TName::nmFileLink:
                other = FDir.filePath(u"data/l.txt"_s);
                ASSERT_TRUE(QFile::link(real, other));
                break;
            case TName::nmFolderLink:
                other = FDir.filePath(u"via/x.txt"_s);
                ASSERT_TRUE(QFile::link(FDir.filePath(u"data"_s), FDir.filePath(u"via"_s)));
                break;
            }
            AddFile(real, {});
            AddFile(other, {});
            FProcessor.ReportReadState = true;
            // The first reading of "x.txt" fails (through the linked folder
            // both names are "x.txt": one of them, then).
            FProcessor.FailFirstOf = c.Retry ? QStringList{ u"x.txt"_s } : QStringList();
            FProcessor.CallsPerFile.clear();
            TOutputRunSettings settings;
            settings.ThreadCount = 4;
            settings.Conflicts.Handling = handling;
            QStringList asked;
            settings.Conflicts.Ask = [&asked](const QString& name, const QString&) {
                asked.append(name);
                return TConflictResponse::crRetry;
            };
            EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
            EXPECT_EQ(asked.size(), c.Retry ? 1 : 0) << qPrintable(asked.join(u' '));
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(Status(i), TFileOutputStatus::fosSuccess) << i << " " << qPrintable(Error(i));
            EXPECT_EQ(FDir.readFile(u"data/x.txt"_s), "new x");
            if (c.Kind == TName::nmHardLink) {
                EXPECT_EQ(FDir.readFile(u"data/y.txt"_s), "old x");
                EXPECT_EQ(FList.Item(1).Note(),
                          u"Dieselbe Datei wie "_s + real
                              + u", nur unter jenem Namen bearbeitet: dieser Name behält den alten Text"_s);
            } else {
                EXPECT_TRUE(FList.Item(1).Note().isEmpty()) << qPrintable(FList.Item(1).Note());
                EXPECT_TRUE(QFileInfo(c.Kind == TName::nmFileLink ? other : FDir.filePath(u"via"_s)).isSymLink());
            }
            EXPECT_FALSE(Files().join(u' ').contains(u".pyrax-"_s));
        }
    }
}

// Renaming goes folder by folder on several workers; what each file comes to
// (status, error, order of the results) is what one by one would give: a file
// changed after reading, one whose rename fails, a folder made read-only after
// staging, a link listed before its target (one file: written through the
// link, the target's own name counted with it).
TEST_F(OutputTest, RenamesByFolderGiveEveryFileItsOwnOutcomeInListOrder)
{
    const QStringList folders{ u"big"_s, u"mid/x"_s, u"small"_s, u""_s, u"ro"_s };
    const int perFolder[] = { 120, 40, 3, 10, 2 };
    // Round robin over the folders, so that a folder's files are not adjacent in the list.
    QStringList names;
    for (int i = 0; i < 120; ++i)
        for (qsizetype f = 0; f < folders.size(); ++f)
            if (i < perFolder[f])
                names << (folders[f].isEmpty() ? QString() : folders[f] + u'/') + u"f%1.txt"_s.arg(i);
    const QString changed = u"small/edited.txt"_s;
    const QString unrenamable = u"mid/x/f7.txt"_s;
    names.insert(7, changed);
    // A link first, the file it points to second.
    names << u"links/l.txt"_s << u"data/real.txt"_s;
    for (const QString& name : names)
        if (name != u"links/l.txt"_s)
            FDir.writeFile(name, "old " + name.toUtf8());
    ASSERT_TRUE(QDir(FDir.path()).mkdir(u"links"_s));
    ASSERT_TRUE(QFile::link(FDir.filePath(u"data/real.txt"_s), FDir.filePath(u"links/l.txt"_s)));
    for (const QString& name : names)
        AddFile(FDir.filePath(name), {});

    FProcessor.During = [this, changed](const QString& name, int) {
        if (name == u"edited.txt"_s)
            FDir.writeFile(changed, "old, edited elsewhere");
    };
    TOutputRunSettings settings;
    settings.ThreadCount = 8;
    settings.Conflicts.Handling = TErrorHandling::ehSkip;
    settings.BackupFolder = FBackups;
    settings.IsCanceled = [] { return false; };
    TOutputGenerator generator(FList, FProcessor.Producer(), settings);
    generator.OnItemProcessed = [this](int index) { FProcessed.push_back(index); };
    const bool root = ::geteuid() == 0;
    generator.OnPrepareProgress = [&](int done, int count) {
        if (done != count)
            return;
        // Every file is staged: one staged file vanishes, one folder becomes read-only.
        ASSERT_TRUE(RemoveStagedFilesOf(FDir.filePath(u"mid/x/f7.txt"_s)));
        ASSERT_EQ(::chmod(QFile::encodeName(FDir.filePath(u"ro"_s)).constData(), 0555), 0);
    };
    EXPECT_EQ(generator.WriteFiles(), TOutputResult::oprSuccess);
    ::chmod(QFile::encodeName(FDir.filePath(u"ro"_s)).constData(), 0755);

    std::vector<int> inOrder(static_cast<size_t>(names.size()));
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(FProcessed, inOrder);
    const QString changedText = u"Die Datei wurde nach dem Lesen von einem anderen Programm geändert"_s;
    const QString writeError = u"Die Datei konnte nicht geschrieben werden: "_s;
    int replaced = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const std::string what = name.toStdString();
        const bool failsToRename = name == unrenamable || (name.startsWith(u"ro/"_s) && !root);
        if (name == changed) {
            EXPECT_EQ(Status(i), TFileOutputStatus::fosFailed) << what;
            EXPECT_EQ(Error(i), changedText) << what;
        } else if (failsToRename) {
            EXPECT_EQ(Status(i), TFileOutputStatus::fosFailed) << what;
            EXPECT_TRUE(Error(i).startsWith(writeError)) << what << " " << Error(i).toStdString();
            EXPECT_EQ(FDir.readFile(name), "old " + name.toUtf8()) << what;
        } else {
            EXPECT_EQ(Status(i), TFileOutputStatus::fosSuccess) << what;
            EXPECT_TRUE(Error(i).isEmpty()) << what;
            if (name != u"links/l.txt"_s) {
                EXPECT_EQ(FDir.readFile(name), "new " + name.toUtf8()) << what;
            }
            ++replaced;
        }
    }
    EXPECT_EQ(FDir.readFile(changed), "old, edited elsewhere");
    EXPECT_EQ(FDir.readFile(u"data/real.txt"_s), "new data/real.txt");
    EXPECT_TRUE(QFileInfo(FDir.filePath(u"links/l.txt"_s)).isSymLink());
    EXPECT_EQ(replaced, names.size() - (root ? 2 : 4));
    // A staged file in a folder that became read-only cannot be removed either.
    EXPECT_EQ(Files().size(), names.size() + (root ? 0 : 2));
}

// A run that asks renames on workers until a file cannot be replaced; the
// question about that file comes in list order, after every file before it
// was replaced. Whatever the workers renamed meanwhile stays replaced and
// keeps its backup, also when the answer ends the run.
TEST_F(OutputTest, AskedConflictAtTheReplaceComesInListOrderAndEveryReplacedFileKeepsItsBackup)
{
    for (const TConflictResponse answer : { TConflictResponse::crSkip, TConflictResponse::crCancel }) {
        SCOPED_TRACE(static_cast<int>(answer));
        FList.Clear();
        FSources.clear();
        FProcessed.clear();
        QDir(FDir.path()).removeRecursively();
        QDir().mkpath(FDir.path());
        // Two folders, their files alternating in the list; the fourth file
        // cannot be renamed (its staged file goes before the replace).
        QStringList names;
        for (int i = 0; i < 150; ++i)
            names << u"a/f%1.txt"_s.arg(i) << u"b/f%1.txt"_s.arg(i);
        const int failing = 3;
        for (const QString& name : names)
            AddFile(name, "old " + name.toUtf8());
        int asked = 0;
        QString askedAbout;
        std::vector<int> processedWhenAsked;
        TOutputRunSettings settings;
        settings.ThreadCount = 8;
        settings.BackupFolder = FBackups;
        settings.IsCanceled = [] { return false; };
        settings.Conflicts.Handling = TErrorHandling::ehAsk;
        settings.Conflicts.Ask = [&](const QString& target, const QString&) {
            ++asked;
            askedAbout = target;
            processedWhenAsked = FProcessed;
            return answer;
        };
        TOutputGenerator generator(FList, FProcessor.Producer(), settings);
        generator.OnItemProcessed = [this](int index) { FProcessed.push_back(index); };
        generator.OnPrepareProgress = [&](int done, int count) {
            if (done != count)
                return;
            ASSERT_TRUE(RemoveStagedFilesOf(FDir.filePath(u"b/f1.txt"_s)));
        };
        const TOutputResult result = generator.WriteFiles();
        EXPECT_EQ(result,
                  answer == TConflictResponse::crCancel ? TOutputResult::oprCancelled : TOutputResult::oprSuccess);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(askedAbout, FDir.filePath(names[failing]));
        EXPECT_EQ(processedWhenAsked, (std::vector<int>{ 0, 1, 2 }));
        EXPECT_EQ(FDir.readFile(names[failing]), "old " + names[failing].toUtf8());

        // Every replaced file is in the archive with its old bytes, and the
        // list tells exactly which were replaced.
        const QStringList archives = generator.BackupFileNames();
        ASSERT_EQ(archives.size(), 1);
        QSet<QString> backedUp;
        for (const TArchiveEntry& entry : ReadArchive(archives.front()))
            backedUp.insert(CommentPath(entry));
        int replaced = 0;
        for (int i = 0; i < names.size(); ++i) {
            const bool isNew = FDir.readFile(names[i]) == "new " + names[i].toUtf8();
            ASSERT_EQ(Status(i) == TFileOutputStatus::fosSuccess, isNew) << names[i].toStdString();
            if (isNew) {
                ++replaced;
                ASSERT_TRUE(backedUp.contains(FDir.filePath(names[i]))) << names[i].toStdString();
            }
            if (i < failing || answer == TConflictResponse::crSkip) {
                EXPECT_EQ(isNew, i != failing) << names[i].toStdString();
            }
        }
        if (answer == TConflictResponse::crSkip) {
            EXPECT_EQ(replaced, names.size() - 1);
            std::vector<int> inOrder(static_cast<size_t>(names.size()));
            std::iota(inOrder.begin(), inOrder.end(), 0);
            EXPECT_EQ(FProcessed, inOrder);
        }
        // No staged file is left anywhere.
        EXPECT_EQ(Files().size(), names.size());
    }
}

// A replaced file's write time in the list is the one on disk, whether the
// renames ran on the workers or one by one.
TEST_F(OutputTest, ReplacedFilesKeepTheirWriteTimeOnDisk)
{
    const QStringList names{ u"a.txt"_s, u"sub/b.txt"_s, u"c.txt"_s };
    for (const QString& name : names)
        AddFile(name, "old");
    FDir.writeFile(u"data/real.txt"_s, "old");
    ASSERT_TRUE(QFile::link(FDir.filePath(u"data/real.txt"_s), FDir.filePath(u"link.txt"_s)));
    AddFile(FDir.filePath(u"link.txt"_s), {});
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
    for (const TErrorHandling handling : { TErrorHandling::ehSkip, TErrorHandling::ehAsk }) {
        for (const QString& name : names + QStringList{ u"data/real.txt"_s }) {
            FDir.writeFile(name, "old");
            QFile file(FDir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        for (const std::unique_ptr<TSourceInfo>& source : FSources)
            source->EditFileInfo([&](TFileInfo& info) { info.SetLastModified(longAgo); });
        TOutputRunSettings settings;
        settings.ThreadCount = 4;
        settings.Conflicts.Handling = handling;
        EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
        for (int i = 0; i < FList.Count(); ++i) {
            const TFileInfo info = FSources[static_cast<size_t>(i)]->FileInfo();
            ASSERT_EQ(Status(i), TFileOutputStatus::fosSuccess) << i;
            const QDateTime onDisk = QFileInfo(info.FullPath()).lastModified();
            EXPECT_NE(onDisk, longAgo) << i;
            EXPECT_EQ(info.LastModified(), onDisk) << i << " " << info.FullPath().toStdString();
        }
    }
}

// What the user changes in a file between its read and its replacement is
// never undone, whichever way conflicts are taken: a chmod, a same-size edit
// whose write time was put back, a new owner. Such a file is reported and
// kept; an archive none of whose originals was replaced is not kept either.
TEST_F(OutputTest, ChangesMadeDuringTheRunAreNeverUndoneAndLeaveNoArchive)
{
    struct TCase {
        const char* Name;
        std::function<void(const QString& path)> Change;
    };
    std::vector<TCase> cases = {
        { "chmod", [](const QString& path) { ::chmod(QFile::encodeName(path).constData(), 0600); } },
        { "same size, write time put back",
          [](const QString& path) {
              const QByteArray name = QFile::encodeName(path);
              struct stat before {};
              ::stat(name.constData(), &before);
              const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
              (void)::pwrite(fd, "OLD", 3, 0);
              ::close(fd);
              const struct timespec times[2] = { before.st_atim, before.st_mtim };
              ::utimensat(AT_FDCWD, name.constData(), times, 0);
          } },
    };
    if (::geteuid() == 0)
        cases.push_back(
            { "chown", [](const QString& path) { ::chown(QFile::encodeName(path).constData(), 65534, 65534); } });
    for (const TCase& c : cases) {
        for (const TErrorHandling handling : { TErrorHandling::ehSkip, TErrorHandling::ehAsk }) {
            SCOPED_TRACE(std::string(c.Name) + (handling == TErrorHandling::ehSkip ? ", on all cores" : ", in turn"));
            FSources.clear();
            FList.Clear();
            QDir(FBackups).removeRecursively();
            for (int i = 0; i < 20; ++i) {
                AddFile(u"f%1.txt"_s.arg(i), "old " + QByteArray::number(i));
                ::chmod(QFile::encodeName(FDir.filePath(u"f%1.txt"_s.arg(i))).constData(), 0644);
            }
            FProcessor.ReportReadState = true;
            FProcessor.During = [this, &c](const QString& name, int) { c.Change(FDir.filePath(name)); };
            TOutputRunSettings settings;
            settings.Conflicts.Handling = handling; // asking nobody: skipped
            EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
            for (int i = 0; i < 20; ++i) {
                const QString name = u"f%1.txt"_s.arg(i);
                const QByteArray bytes = FDir.readFile(name);
                EXPECT_TRUE(bytes == "old " + QByteArray::number(i) || bytes == "OLD " + QByteArray::number(i)) << i;
                EXPECT_EQ(Status(i), TFileOutputStatus::fosFailed) << i;
                EXPECT_EQ(Error(i), u"Die Datei wurde nach dem Lesen von einem anderen Programm geändert"_s) << i;
            }
            EXPECT_TRUE(FArchives.isEmpty());
            EXPECT_TRUE(ListBackupArchives(FBackups).isEmpty());
            EXPECT_EQ(Files().size(), 20);
            EXPECT_FALSE(Files().join(u' ').contains(u".pyrax-"_s));
        }
    }
}

// The target of the test's write that lands between the last check and the replace.
QString gLandOn;
void LandAWriteOn(const QString& target)
{
    if (!gLandOn.isEmpty() && !target.endsWith(gLandOn))
        return;
    QFile file(target);
    if (file.open(QIODevice::Append))
        file.write(", written in between");
}

// A write that lands between the last check of a file and its replacement is
// kept and reported as a change; the run's archive stays only when it backs
// up a file that was replaced.
TEST_F(OutputTest, AWriteBetweenTheLastCheckAndTheReplaceIsKept)
{
    for (const TErrorHandling handling : { TErrorHandling::ehSkip, TErrorHandling::ehAsk }) {
        for (const QString& landOn : { QString(), u"/f3.txt"_s }) {
            SCOPED_TRACE(landOn.isEmpty() ? "every file" : "one file");
            FSources.clear();
            FList.Clear();
            QDir(FBackups).removeRecursively();
            for (int i = 0; i < 20; ++i)
                AddFile(u"f%1.txt"_s.arg(i), "old " + QByteArray::number(i));
            FProcessor.ReportReadState = true;
            TOutputRunSettings settings;
            settings.Conflicts.Handling = handling;
            gLandOn = landOn;
            SetBeforeReplaceHook(&LandAWriteOn);
            EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
            SetBeforeReplaceHook(nullptr);
            for (int i = 0; i < 20; ++i) {
                const bool landed = landOn.isEmpty() || i == 3;
                const QByteArray bytes = FDir.readFile(u"f%1.txt"_s.arg(i));
                EXPECT_EQ(bytes, landed ? "old " + QByteArray::number(i) + ", written in between"
                                        : "new " + QByteArray::number(i))
                    << i;
                EXPECT_EQ(Status(i), landed ? TFileOutputStatus::fosFailed : TFileOutputStatus::fosSuccess) << i;
            }
            EXPECT_EQ(FArchives.size(), landOn.isEmpty() ? 0 : 1);
            EXPECT_EQ(ListBackupArchives(FBackups), FArchives);
            EXPECT_FALSE(Files().join(u' ').contains(u".pyrax-"_s));
        }
    }
}

// A run that touches a folder (here through a file named on its own, which
// no folder walk listed) removes what a dead run staged there.
TEST_F(OutputTest, ADeadRunsStagedFileBesideAFileOfTheRunIsRemoved)
{
    AddFile(u"named/a.txt"_s, "old a");
    const QString owner = StagingOwnerOfThisProcess();
    ASSERT_FALSE(owner.isEmpty());
    // This process's system and start, but the parent's id: a dead run's name.
    const QString dead =
        u".a.txt.pyrax-"_s + owner.section(u'-', 0, 0) + u'-' + QString::number(::getppid()) + u"-1-k3j9x0qa.tmp"_s;
    FDir.writeFile(u"named/"_s + dead, "left by a killed run");
    const QString ownerless = u".a.txt.pyrax-k3j9x0qa.tmp"_s;
    FDir.writeFile(u"named/"_s + ownerless, "whose?");
    EXPECT_EQ(Run(), TOutputResult::oprSuccess);
    EXPECT_EQ(FDir.readFile(u"named/a.txt"_s), "new a");
    EXPECT_EQ(Files(), (QStringList{ u"named/"_s + ownerless, u"named/a.txt"_s }));
}

// The test's staged file that vanishes once, just before it would replace its target.
bool gStagedFileVanished = false;
void RemoveTheStagedFileOnce(const QString& target)
{
    if (gStagedFileVanished)
        return;
    gStagedFileVanished = true;
    RemoveStagedFilesOf(target);
}

// A file whose replacement failed once and that is replaced after a retry,
// unchanged since its backup, keeps that backup: the archive stays.
TEST_F(OutputTest, AnArchiveStaysWhenItsFileIsReplacedAfterARetry)
{
    AddFile(u"a.txt"_s, "old a");
    FProcessor.ReportReadState = true;
    TOutputRunSettings settings;
    int asked = 0;
    settings.Conflicts.Ask = [&asked](const QString&, const QString&) {
        ++asked;
        return TConflictResponse::crRetry;
    };
    gStagedFileVanished = false;
    SetBeforeReplaceHook(&RemoveTheStagedFileOnce);
    EXPECT_EQ(Run(settings), TOutputResult::oprSuccess);
    SetBeforeReplaceHook(nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FDir.readFile(u"a.txt"_s), "new a");
    ASSERT_EQ(FArchives.size(), 1);
    EXPECT_EQ(ListBackupArchives(FBackups), FArchives);
    EXPECT_EQ(ArchiveEntries(FArchives.front()), 1);
}

} // namespace
} // namespace pyrax
