#include "engine/restore/restore.h"

#include "engine/output/backup.h"
#include "runtime/files/leftovers.h"
#include "runtime/files/stagedfile.h"
#include "runtime/storage/base64.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

const QDateTime kRunTime(QDate(2024, 3, 5), QTime(14, 7, 9));

mode_t PermissionsOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

void SetPermissions(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Every file below `folder`, as relative paths, hidden ones included.
QStringList AllFiles(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    for (const QFileInfo& info : root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (info.isDir() && !info.isSymLink()) {
            for (const QString& inner : AllFiles(info.filePath()))
                files << info.fileName() + u'/' + inner;
        } else {
            files << info.fileName();
        }
    }
    files.sort();
    return files;
}

// An archive made by hand: entries of (name, comment path, bytes, Unix mode).
struct TRawEntry {
    QByteArray Name;
    QString CommentPath;
    QByteArray Bytes;
    mode_t Mode;
};

void WriteRawArchive(const QString& path, const std::vector<TRawEntry>& entries)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const TRawEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(za, e.Bytes.constData(), static_cast<zip_uint64_t>(e.Bytes.size()), 0);
        const zip_int64_t index = zip_file_add(za, e.Name.constData(), src, 0);
        ASSERT_GE(index, 0);
        const QByteArray comment = EncodeBase64(e.CommentPath).toLatin1();
        zip_file_set_comment(za, static_cast<zip_uint64_t>(index), comment.constData(),
                             static_cast<zip_uint16_t>(comment.size()), 0);
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(e.Mode) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QByteArray binary(300000, '\0');
        for (qsizetype i = 0; i < binary.size(); ++i)
            binary[i] = static_cast<char>((i * 7919) % 251);
        FFiles = {
            { u"docs/readme.txt"_s, "Hallo\r\nWelt\r\n", 0644 },
            { u"Ordner äöü/Grüße.txt"_s, "\xE4\xF6\xFC", 0600 },
            { u"Папка/日本語 ☃.txt"_s, "\xEF\xBB\xBFtext", 0640 },
            { u"empty.txt"_s, QByteArray(), 0644 },
            { u"data.bin"_s, binary, 0644 },
            { u"tools/run.sh"_s, "#!/bin/sh\necho x\n", 0755 },
        };
        TBackup backup(Backups(), kRunTime);
        for (const auto& f : FFiles) {
            const QString path = FDir.writeFile(u"src/"_s + f.relative, f.bytes);
            SetPermissions(path, f.mode);
            ASSERT_TRUE(backup.Add(path));
        }
        ASSERT_TRUE(backup.Commit());
        FArchive = backup.ZipFileName();
    }

    QString Backups() const { return FDir.filePath(u"Backups"_s); }
    QString Src(const QString& relative) const { return FDir.filePath(u"src/"_s + relative); }

    // Edits every original: other bytes, other permission bits.
    void Overwrite()
    {
        for (const auto& f : FFiles) {
            FDir.writeFile(u"src/"_s + f.relative, "edited " + f.bytes.left(10));
            SetPermissions(Src(f.relative), 0664);
        }
    }

    void ExpectOriginals()
    {
        for (const auto& f : FFiles) {
            SCOPED_TRACE(f.relative.toStdString());
            EXPECT_EQ(FDir.readFile(u"src/"_s + f.relative), f.bytes);
            EXPECT_EQ(PermissionsOf(Src(f.relative)), f.mode);
        }
    }

    // A restorer with the only archive chosen and its files listed.
    std::unique_ptr<TRestorer> OpenRestorer()
    {
        auto restorer = std::make_unique<TRestorer>(Backups());
        restorer->ReadAvailableBackups();
        restorer->ReadContainedFiles(0);
        return restorer;
    }

    struct TFile {
        QString relative;
        QByteArray bytes;
        mode_t mode;
    };
    pyrax::testing::TTempDir FDir;
    std::vector<TFile> FFiles;
    QString FArchive;
};

TEST_F(RestoreTest, RestoresBytesAndPermissions)
{
    Overwrite();
    QFile::remove(Src(u"tools/run.sh"_s));
    QDir(Src(u"tools"_s)).removeRecursively();

    auto restorer = OpenRestorer();
    ASSERT_EQ(restorer->BackupCount(), 1);
    ASSERT_EQ(restorer->FileCount(), static_cast<int>(FFiles.size()));
    QStringList listed;
    for (int i = 0; i < restorer->FileCount(); ++i)
        listed << restorer->GetRestoreInfo(i)->FullPath();
    QStringList expected;
    for (const auto& f : FFiles)
        expected << Src(f.relative);
    expected.sort();
    EXPECT_EQ(listed, expected);

    std::vector<int> progress;
    int started = 0;
    int finished = 0;
    restorer->OnRestoringStarted = [&] {
        ++started;
        EXPECT_TRUE(restorer->Restoring());
    };
    restorer->OnRestoreProgress = [&](int percent) { progress.push_back(percent); };
    restorer->OnRestoringFinished = [&] { ++finished; };
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrSuccess);
    EXPECT_EQ(progress, (std::vector<int>{ 16, 33, 50, 66, 83, 100 }));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(restorer->Restoring());
    for (int i = 0; i < restorer->FileCount(); ++i)
        EXPECT_EQ(restorer->GetRestoreInfo(i)->State(), TRestoreState::rstRestored);
    ExpectOriginals();

    // No temporary file is left anywhere; the files replaced went into an
    // archive of their own, the newest backup.
    const QString undo = restorer->UndoArchive();
    ASSERT_EQ(QFileInfo(undo).absolutePath(), Backups());
    QStringList files;
    for (const auto& f : FFiles)
        files << u"src/"_s + f.relative;
    files << u"Backups/20240305T140709.zip"_s << u"Backups/"_s + QFileInfo(undo).fileName();
    files.sort();
    EXPECT_EQ(AllFiles(FDir.path()), files);

    // Restoring that archive gives back the files as they were before: those
    // that existed (the one made by the restore stays).
    restorer->ReadAvailableBackups();
    ASSERT_EQ(restorer->GetBackupInfo(0)->FullPath(), undo);
    restorer->ReadContainedFiles(0);
    EXPECT_EQ(restorer->FileCount(), static_cast<int>(FFiles.size()) - 1);
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrSuccess);
    for (const auto& f : FFiles) {
        SCOPED_TRACE(f.relative.toStdString());
        if (f.relative == u"tools/run.sh"_s) {
            EXPECT_EQ(FDir.readFile(u"src/"_s + f.relative), f.bytes);
            continue;
        }
        EXPECT_EQ(FDir.readFile(u"src/"_s + f.relative), "edited " + f.bytes.left(10));
        EXPECT_EQ(PermissionsOf(Src(f.relative)), 0664u);
    }
}

TEST_F(RestoreTest, ChoosesListsAndStates)
{
    // A second archive of the same second is newer; unrelated names are not listed.
    {
        TBackup second(Backups(), kRunTime);
        ASSERT_TRUE(second.Add(Src(u"empty.txt"_s)));
        ASSERT_TRUE(second.Commit());
    }
    FDir.writeFile(u"Backups/notes.zip"_s, "PK");
    TRestorer restorer(Backups());
    restorer.ReadAvailableBackups();
    ASSERT_EQ(restorer.BackupCount(), 2);
    EXPECT_TRUE(restorer.GetBackupInfo(0)->FullPath().endsWith(u"/20240305T140709_001.zip"_s));
    EXPECT_EQ(restorer.GetBackupInfo(1)->FullPath(), FArchive);
    EXPECT_FALSE(restorer.GetBackupInfo(1)->GetReadableDT().isEmpty());
    EXPECT_EQ(restorer.GetBackupInfo(5), nullptr);
    EXPECT_EQ(restorer.BackupIndex(), 5);
    EXPECT_EQ(restorer.RestoreFileList(), TRestoreResult::rsrNoChanges);

    restorer.ReadContainedFiles(0);
    ASSERT_EQ(restorer.FileCount(), 1);
    const TRestoreInfo* info = restorer.GetRestoreInfo(0);
    EXPECT_EQ(info->GetPath(), FDir.filePath(u"src/"_s));
    EXPECT_EQ(info->GetFileName(), u"empty.txt"_s);
    EXPECT_EQ(info->GetStateAsString(), u"Bereit zur Wiederherstellung"_s);
    EXPECT_EQ(restorer.GetRestoreInfo(1), nullptr);
    EXPECT_EQ(TRestorer::GetRestoreResultAsString(TRestoreResult::rsrCancelled), u"Wiederherstellung abgebrochen"_s);

    EXPECT_TRUE(restorer.DeleteBackup(0));
    EXPECT_EQ(restorer.BackupCount(), 1);
    EXPECT_EQ(restorer.FileCount(), 0);
    restorer.Reset();
    EXPECT_EQ(restorer.BackupCount(), 0);
    EXPECT_EQ(restorer.BackupIndex(), -1);
}

TEST_F(RestoreTest, UncheckedAndCancelled)
{
    Overwrite();
    auto restorer = OpenRestorer();
    std::vector<int> progress;
    restorer->OnRestoreProgress = [&](int percent) { progress.push_back(percent); };

    for (int i = 0; i < restorer->FileCount(); ++i)
        restorer->GetRestoreInfo(i)->SetChecked(false);
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrNoChanges);
    EXPECT_TRUE(progress.empty());

    // Three checked files; cancelled after the first.
    for (int i : { 0, 2, 4 })
        restorer->GetRestoreInfo(i)->SetChecked(true);
    restorer->OnRestoreProgress = [&](int percent) {
        progress.push_back(percent);
        restorer->Cancel();
    };
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrCancelled);
    EXPECT_EQ(progress, std::vector<int>{ 33 });
    EXPECT_EQ(restorer->GetRestoreInfo(0)->State(), TRestoreState::rstRestored);
    EXPECT_EQ(restorer->GetRestoreInfo(2)->State(), TRestoreState::rstReady);
    EXPECT_EQ(restorer->GetRestoreInfo(4)->State(), TRestoreState::rstReady);
}

TEST_F(RestoreTest, DamagedArchivesChangeNothing)
{
    Overwrite();
    QFile archive(FArchive);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray good = archive.readAll();
    archive.close();
    QByteArray flipped = good;
    const qsizetype data = flipped.indexOf("Hallo\r\nWelt");
    ASSERT_GE(data, 0);
    flipped[data] = 'h';
    QByteArray badDirectory = good;
    badDirectory[badDirectory.indexOf("PK\x01\x02") + 3] = '\x07';

    const struct {
        const char* what;
        QByteArray bytes;
        bool listable; // the archive can still be opened and listed
    } cases[] = {
        { "truncated", good.left(good.size() / 2), false },
        { "garbage", QByteArray(4096, 'x'), false },
        { "empty", QByteArray(), false },
        { "faulty central directory", badDirectory, false },
        { "checksum mismatch", flipped, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto restorer = OpenRestorer(); // listed from the good archive
        ASSERT_EQ(restorer->FileCount(), static_cast<int>(FFiles.size()));
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archive.write(c.bytes);
        archive.close();

        const QStringList before = AllFiles(FDir.path());
        EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrFailed);
        // Besides the archive of the files a restore replaced, nothing is
        // left: no temporary file.
        const QString undo = restorer->UndoArchive();
        EXPECT_EQ(undo.isEmpty(), !c.listable);
        QStringList after = AllFiles(FDir.path());
        after.removeOne(u"Backups/"_s + QFileInfo(undo).fileName());
        EXPECT_EQ(after, before);
        const QString damaged = u"Die Sicherung "_s + FArchive + u" ist beschädigt"_s;
        EXPECT_TRUE(restorer->ResultNote().startsWith(damaged)) << restorer->ResultNote().toStdString();
        int failed = 0;
        for (int i = 0; i < restorer->FileCount(); ++i) {
            const TRestoreInfo* info = restorer->GetRestoreInfo(i);
            if (info->State() == TRestoreState::rstFailed) {
                ++failed;
                EXPECT_FALSE(info->ErrorText().isEmpty());
                const QString relative = QDir(FDir.filePath(u"src"_s)).relativeFilePath(info->FullPath());
                EXPECT_TRUE(FDir.readFile(u"src/"_s + relative).startsWith("edited "));
                // The damaged entry is named.
                if (c.listable) {
                    EXPECT_EQ(relative, u"docs/readme.txt"_s);
                    EXPECT_TRUE(restorer->ResultNote().endsWith(u'\n' + info->FullPath()));
                }
            }
        }
        EXPECT_EQ(failed, c.listable ? 1 : restorer->FileCount());

        TRestorer fresh(Backups());
        fresh.ReadAvailableBackups();
        fresh.ReadContainedFiles(fresh.BackupCount() - 1);
        EXPECT_EQ(fresh.FileCount() > 0, c.listable);
        EXPECT_EQ(fresh.LastError().isEmpty(), c.listable);
        if (!c.listable) {
            EXPECT_TRUE(fresh.LastError().startsWith(damaged)) << fresh.LastError().toStdString();
            // Nothing is listed, and nothing to restore is not what it tells.
            EXPECT_EQ(fresh.RestoreFileList(), TRestoreResult::rsrFailed);
            EXPECT_EQ(fresh.ResultNote(), fresh.LastError());
        }

        if (!undo.isEmpty()) {
            ASSERT_TRUE(QFile::remove(undo));
        }
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archive.write(good);
        archive.close();
        Overwrite();
    }
}

TEST_F(RestoreTest, EntryNamesAreNeverPaths)
{
    const QString safe = FDir.filePath(u"out/safe.txt"_s);
    const QString raw = Backups() + u"/20240306T000000.zip"_s;
    WriteRawArchive(raw, {
                             { "../../escape.txt", safe, "first", 0100600 },
                             { "dup.txt", safe, "second", 0100644 }, // the same path again: listed once, first wins
                             { "rel.txt", u"relative/x.txt"_s, "x", 0100644 },
                             { "dots.txt", FDir.filePath(u"out/../escaped.txt"_s), "x", 0100644 },
                             { "ctl.txt", FDir.filePath(u"out/a\nb.txt"_s), "x", 0100644 },
                             { "link", FDir.filePath(u"out/link"_s), "/etc/passwd", 0120777 },
                             { "nocomment.txt", QString(), "x", 0100644 },
                         });
    TRestorer restorer(Backups());
    restorer.ReadAvailableBackups();
    ASSERT_EQ(restorer.GetBackupInfo(0)->FullPath(), raw);
    restorer.ReadContainedFiles(0);
    QStringList listed;
    for (int i = 0; i < restorer.FileCount(); ++i)
        listed << restorer.GetRestoreInfo(i)->FullPath();
    EXPECT_EQ(listed, (QStringList{ FDir.filePath(u"out/link"_s), safe }));

    EXPECT_EQ(restorer.RestoreFileList(), TRestoreResult::rsrFailed);
    EXPECT_EQ(restorer.GetRestoreInfo(0)->State(), TRestoreState::rstFailed) << "a link entry is refused";
    EXPECT_EQ(restorer.GetRestoreInfo(1)->State(), TRestoreState::rstRestored);
    EXPECT_EQ(FDir.readFile(u"out/safe.txt"_s), QByteArray("first"));
    EXPECT_EQ(PermissionsOf(safe), 0600u);
    EXPECT_EQ(AllFiles(FDir.filePath(u"out"_s)), QStringList{ u"safe.txt"_s });
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath(u"escape.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath(u"escaped.txt"_s)));
}

// Restoring never writes through a link: not one at the restored path (also
// one planted where a backed-up file was), not one on its folders. Such a
// file is left out and reported; the link and what it leads to stay.
TEST_F(RestoreTest, ALinkAtThePathOrOnItsFoldersIsLeftOutAndReported)
{
    Overwrite();
    const QString outside = FDir.writeFile(u"outside/readme.txt"_s, "outside");
    FDir.writeFile(u"outside/Grüße.txt"_s, "outside");
    const QString link = FDir.filePath(u"src/link.txt"_s);
    ASSERT_TRUE(QFile::link(Src(u"empty.txt"_s), link));
    {
        // A link named as a source is backed up under its own path.
        TBackup backup(Backups(), kRunTime.addSecs(60));
        ASSERT_TRUE(backup.Add(link));
        ASSERT_TRUE(backup.Commit());
    }
    // A link planted where a backed-up file was, and a folder that became a link.
    ASSERT_TRUE(QFile::remove(Src(u"docs/readme.txt"_s)));
    ASSERT_TRUE(QFile::link(outside, Src(u"docs/readme.txt"_s)));
    ASSERT_TRUE(QDir(Src(QString())).rename(u"Ordner äöü"_s, u"moved"_s));
    ASSERT_TRUE(QFile::link(FDir.filePath(u"outside"_s), Src(u"Ordner äöü"_s)));

    const auto expectLeftOut = [&](TRestorer& restorer, const QString& path) {
        for (int i = 0; i < restorer.FileCount(); ++i) {
            const TRestoreInfo* info = restorer.GetRestoreInfo(i);
            if (info->FullPath() != path)
                continue;
            EXPECT_EQ(info->State(), TRestoreState::rstFailed) << path.toStdString();
            EXPECT_EQ(info->ErrorText(), u"Der Pfad führt über eine Verknüpfung"_s) << path.toStdString();
            return;
        }
        ADD_FAILURE() << path.toStdString() << " not listed";
    };
    TRestorer newest(Backups());
    newest.ReadAvailableBackups();
    newest.ReadContainedFiles(0);
    ASSERT_EQ(newest.FileCount(), 1);
    EXPECT_EQ(newest.RestoreFileList(), TRestoreResult::rsrFailed);
    expectLeftOut(newest, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    auto restorer = OpenRestorer();
    restorer->ReadContainedFiles(1); // the first archive
    ASSERT_EQ(restorer->FileCount(), static_cast<int>(FFiles.size()));
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrFailed);
    expectLeftOut(*restorer, Src(u"docs/readme.txt"_s));
    expectLeftOut(*restorer, Src(u"Ordner äöü/Grüße.txt"_s));
    EXPECT_EQ(FDir.readFile(u"outside/readme.txt"_s), "outside");
    EXPECT_EQ(FDir.readFile(u"outside/Grüße.txt"_s), "outside");
    EXPECT_TRUE(QFileInfo(Src(u"docs/readme.txt"_s)).isSymLink());
    EXPECT_EQ(AllFiles(FDir.filePath(u"outside"_s)), (QStringList{ u"Grüße.txt"_s, u"readme.txt"_s }));
    // The others are restored.
    EXPECT_EQ(FDir.readFile(u"src/data.bin"_s), FFiles[4].bytes);
    EXPECT_EQ(FDir.readFile(u"src/empty.txt"_s), QByteArray());
}

// A restored file stays its owner's: it does not come to belong to whoever
// restores it. Its bits are those of the backup, also over a read-only file.
TEST_F(RestoreTest, TheRestoredFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    Overwrite();
    const QString path = Src(u"docs/readme.txt"_s);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    SetPermissions(path, 0444);
    auto restorer = OpenRestorer();
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrSuccess);
    EXPECT_EQ(FDir.readFile(u"src/docs/readme.txt"_s), FFiles[0].bytes);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, FFiles[0].mode);
}

QString gRestoring;
void EditWhileRestoring(const QString& target)
{
    if (!target.endsWith(gRestoring))
        return;
    QFile file(target);
    if (file.open(QIODevice::Append))
        file.write(", edited while restoring");
}

// An edit that lands while a file is restored is kept and reported, as when
// a run writes the file.
TEST_F(RestoreTest, AnEditWhileRestoringIsKept)
{
    Overwrite();
    auto restorer = OpenRestorer();
    gRestoring = u"/docs/readme.txt"_s;
    SetBeforeReplaceHook(&EditWhileRestoring);
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrFailed);
    SetBeforeReplaceHook(nullptr);
    EXPECT_EQ(FDir.readFile(u"src/docs/readme.txt"_s),
              "edited " + FFiles[0].bytes.left(10) + ", edited while restoring");
    for (int i = 0; i < restorer->FileCount(); ++i) {
        const TRestoreInfo* info = restorer->GetRestoreInfo(i);
        const bool edited = info->FullPath() == Src(u"docs/readme.txt"_s);
        EXPECT_EQ(info->State(), edited ? TRestoreState::rstFailed : TRestoreState::rstRestored);
        if (edited) {
            EXPECT_EQ(info->ErrorText(), u"Die Datei wurde während der Wiederherstellung geändert"_s);
        }
    }
    EXPECT_FALSE(AllFiles(FDir.filePath(u"src"_s)).join(u' ').contains(u".pyrax-"_s));
}

// Only regular files are restored over; a dead restore's temporary file in
// the folder goes with the next restore into it.
TEST_F(RestoreTest, OnlyRegularFilesAreRestoredOverAndLeftoversGo)
{
    Overwrite();
    const QString fifo = Src(u"empty.txt"_s);
    ASSERT_TRUE(QFile::remove(fifo));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString owner = StagingOwnerOfThisProcess();
    ASSERT_FALSE(owner.isEmpty());
    // This process's system and start, the parent's id: a dead restore's name.
    const QString dead =
        u".data.bin.pyrax-"_s + owner.section(u'-', 0, 0) + u'-' + QString::number(::getppid()) + u"-1-k3j9x0qa.tmp"_s;
    FDir.writeFile(u"src/"_s + dead, "half restored");

    auto restorer = OpenRestorer();
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrFailed);
    for (int i = 0; i < restorer->FileCount(); ++i) {
        const TRestoreInfo* info = restorer->GetRestoreInfo(i);
        const bool isFifo = info->FullPath() == fifo;
        EXPECT_EQ(info->State(), isFifo ? TRestoreState::rstFailed : TRestoreState::rstRestored);
        if (isFifo) {
            EXPECT_EQ(info->ErrorText(), u"Keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)"_s);
        }
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath(u"src/"_s + dead)));
}

// Many files are prepared on all cores and reported in batches: each file
// ends whole and as its state says (also when a cancel came in between),
// a file as the backup has it is left alone, one in a folder reached through
// a link is left out, a missing one is made, and the restore's archive holds
// exactly the files it replaced, with their bytes before.
TEST(RestoreManyTest, OnAllCoresEachFileEndsAsItsStateSays)
{
    for (const bool cancel : { false, true }) {
        SCOPED_TRACE(cancel ? "canceled" : "whole");
        pyrax::testing::TTempDir dir;
        const QString backups = dir.filePath(u"Backups"_s);
        constexpr int kFiles = 700;
        const auto name = [](int i) { return u"d%1/f%2.txt"_s.arg(i % 7).arg(i); };
        const auto original = [](int i) { return "original " + QByteArray::number(i); };
        const auto edited = [](int i) { return "edited " + QByteArray::number(i); };
        QStringList paths;
        for (int i = 0; i < kFiles; ++i)
            paths << dir.writeFile(name(i), original(i));
        {
            TBackup backup(backups, kRunTime);
            qsizetype failedAt = 0;
            ASSERT_TRUE(backup.AddAll(paths, &failedAt));
            ASSERT_TRUE(backup.Commit());
        }
        // Every fifth file stays as backed up; file 1 is gone; folder d6
        // becomes a link to another folder.
        for (int i = 0; i < kFiles; ++i)
            if (i % 5 != 0)
                dir.writeFile(name(i), edited(i));
        ASSERT_TRUE(QFile::remove(dir.filePath(name(1))));
        ASSERT_TRUE(QDir(dir.path()).rename(u"d6"_s, u"elsewhere"_s));
        ASSERT_TRUE(QFile::link(dir.filePath(u"elsewhere"_s), dir.filePath(u"d6"_s)));

        TRestorer restorer(backups);
        restorer.ReadAvailableBackups();
        restorer.ReadContainedFiles(0);
        ASSERT_EQ(restorer.FileCount(), kFiles);
        std::vector<int> progress;
        restorer.OnRestoreProgress = [&](int percent) {
            progress.push_back(percent);
            if (cancel)
                restorer.Cancel();
        };
        const TRestoreResult result = restorer.RestoreFileList();
        if (cancel) {
            EXPECT_TRUE(result == TRestoreResult::rsrFailed || result == TRestoreResult::rsrCancelled);
        } else {
            EXPECT_EQ(result, TRestoreResult::rsrFailed) << "the files through the link";
        }
        ASSERT_FALSE(progress.empty());
        EXPECT_LT(progress.size(), static_cast<size_t>(kFiles) / 4) << "in batches";
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        if (!cancel) {
            EXPECT_EQ(progress.back(), 100);
        }

        QStringList replaced;
        for (int k = 0; k < restorer.FileCount(); ++k) {
            const TRestoreInfo* info = restorer.GetRestoreInfo(k);
            const QString relative = QDir(dir.path()).relativeFilePath(info->FullPath());
            const int i = relative.section(u'f', -1).section(u'.', 0, 0).toInt();
            SCOPED_TRACE(relative.toStdString());
            const QByteArray now = dir.readFile(i % 7 == 6 ? u"elsewhere/"_s + relative.mid(3) : relative);
            if (i % 7 == 6) {
                if (info->State() != TRestoreState::rstReady) {
                    EXPECT_EQ(info->State(), TRestoreState::rstFailed);
                    EXPECT_EQ(info->ErrorText(), u"Der Pfad führt über eine Verknüpfung"_s);
                }
                EXPECT_EQ(now, i % 5 == 0 ? original(i) : edited(i));
                continue;
            }
            ASSERT_NE(info->State(), TRestoreState::rstFailed) << info->ErrorText().toStdString();
            if (info->State() == TRestoreState::rstReady) {
                EXPECT_TRUE(cancel);
                EXPECT_EQ(now, i == 1 ? QByteArray() : i % 5 == 0 ? original(i) : edited(i));
                continue;
            }
            EXPECT_EQ(info->State(), TRestoreState::rstRestored);
            EXPECT_EQ(now, original(i));
            if (i % 5 != 0 && i != 1)
                replaced << info->FullPath();
        }
        replaced.sort();
        // The archive of the replaced files lists exactly them.
        ASSERT_EQ(restorer.UndoArchive().isEmpty(), replaced.isEmpty());
        if (replaced.isEmpty())
            continue;
        restorer.ReadAvailableBackups();
        ASSERT_EQ(restorer.GetBackupInfo(0)->FullPath(), restorer.UndoArchive());
        restorer.ReadContainedFiles(0);
        QStringList listed;
        for (int k = 0; k < restorer.FileCount(); ++k)
            listed << restorer.GetRestoreInfo(k)->FullPath();
        EXPECT_EQ(listed, replaced);
    }
}

TEST(RestorePathTest, AcceptsOnlyPlainAbsolutePaths)
{
    const struct {
        const char16_t* path;
        bool safe;
    } cases[] = {
        { u"/home/u/a.txt", true },
        { u"/home/u/.hidden/a..b.txt", true },
        { u"/home/u/Grüße 日本.txt", true },
        { u"home/u/a.txt", false },
        { u"", false },
        { u"/home/u/", false },
        { u"/home/../etc/passwd", false },
        { u"/home/u/..", false },
        { u"/home/u/a\tb.txt", false },
        { u"C:\\Users\\a.txt", false },
        { u"/", false },
        { u"/home//u/a.txt", false },
        { u"/home/./u/a.txt", false },
        { u"/home/u/.", false },
        { u"/home/u/\xD800.txt", false }, // no name the file system could give back
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeRestorePath(QString::fromUtf16(c.path)), c.safe) << QString::fromUtf16(c.path).toStdString();
}

} // namespace
} // namespace pyrax
