#include "engine/restore/restore.h"

#include "engine/output/backup.h"
#include "engine/restore/restorerun.h"
#include "runtime/files/leftovers.h"
#include "runtime/files/stagedfile.h"
#include "runtime/storage/base64.h"
#include "runtime/system/filehandles.h"
#include "testing/fileattributes.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

using testing::AccessList;
using testing::AttributeOf;
using testing::SetAttribute;
using namespace testing::acl;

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

// A listing is made apart from the restorer (on another thread in the
// window) and taken only for the backup chosen when it arrives; a dropped one
// holds nothing and is never taken. A taken listing restores as one read in place.
TEST_F(RestoreTest, AListingIsTakenOnlyForTheChosenBackup)
{
    {
        TBackup second(Backups(), kRunTime);
        ASSERT_TRUE(second.Add(Src(u"empty.txt"_s)));
        ASSERT_TRUE(second.Commit());
    }
    Overwrite();
    TRestorer restorer(Backups());
    restorer.ReadAvailableBackups();
    ASSERT_EQ(restorer.BackupCount(), 2);
    ASSERT_EQ(restorer.BackupInfoAt(1)->FullPath(), FArchive);

    restorer.ChooseBackup(0);
    EXPECT_FALSE(restorer.TakeListing(TRestorer::ListBackup(FArchive))) << "another backup's";
    EXPECT_EQ(restorer.FileCount(), 0);

    restorer.ChooseBackup(1);
    const std::atomic<bool> drop = true;
    TBackupListing dropped = TRestorer::ListBackup(FArchive, &drop);
    EXPECT_TRUE(dropped.Dropped);
    EXPECT_TRUE(dropped.Files.empty());
    EXPECT_FALSE(restorer.TakeListing(std::move(dropped)));
    EXPECT_EQ(restorer.FileCount(), 0);

    ASSERT_TRUE(restorer.TakeListing(TRestorer::ListBackup(FArchive)));
    ASSERT_EQ(restorer.FileCount(), static_cast<int>(FFiles.size()));
    EXPECT_TRUE(restorer.LastError().isEmpty());
    EXPECT_EQ(restorer.RestoreFileList(), TRestoreResult::rsrSuccess);
    ExpectOriginals();

    // A damaged archive's listing carries its message to the restorer.
    FDir.writeFile(u"Backups/20240305T140709_001.zip"_s, "Dies ist keine Sicherung.");
    restorer.ChooseBackup(0);
    const TBackupListing damaged = TRestorer::ListBackup(restorer.BackupInfoAt(0)->FullPath());
    EXPECT_TRUE(damaged.Files.empty());
    EXPECT_TRUE(damaged.Error.contains(u"beschädigt"_s)) << damaged.Error.toStdString();
    ASSERT_TRUE(restorer.TakeListing(TRestorer::ListBackup(restorer.BackupInfoAt(0)->FullPath())));
    EXPECT_EQ(restorer.LastError(), damaged.Error);
    EXPECT_EQ(restorer.FileCount(), 0);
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

// The restored file keeps the access list and extended attributes of the
// file it replaces; a file without a list of its own, in a folder whose
// default list would let another user in, gets no list.
TEST_F(RestoreTest, TheRestoredFileKeepsItsAccessListAndAttributes)
{
    Overwrite();
    const QString own = Src(u"docs/readme.txt"_s);
    SetPermissions(own, FFiles[0].mode);
    if (!SetAttribute(own, "user.origin", "from a download"))
        GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    // User 65533 may not read it (bits as the backup's: 0644).
    if (!SetAttribute(
            own, "system.posix_acl_access",
            AccessList({ { kUserObj, 6 }, { kUser, 0, 65533 }, { kGroupObj, 4 }, { kMask, 4 }, { kOther, 4 } })))
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    const QByteArray ownList = AttributeOf(own, "system.posix_acl_access");
    ASSERT_FALSE(ownList.isEmpty());
    const QString plain = Src(u"Ordner äöü/Grüße.txt"_s);
    ASSERT_TRUE(SetAttribute(
        Src(u"Ordner äöü"_s), "system.posix_acl_default",
        AccessList({ { kUserObj, 7 }, { kUser, 7, 65534 }, { kGroupObj, 7 }, { kMask, 7 }, { kOther, 7 } })));

    auto restorer = OpenRestorer();
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrSuccess);
    ExpectOriginals();
    EXPECT_EQ(AttributeOf(own, "system.posix_acl_access"), ownList);
    EXPECT_EQ(AttributeOf(own, "user.origin"), "from a download");
    EXPECT_TRUE(AttributeOf(plain, "system.posix_acl_access").isEmpty());
    EXPECT_EQ(PermissionsOf(plain), FFiles[1].mode);
}

// A file with another name is restored under the name in the backup; the
// other name keeps the text it had, and the file's state says so.
TEST_F(RestoreTest, OtherNamesOfARestoredFileKeepTheirTextWithANote)
{
    Overwrite();
    const QString other = FDir.filePath(u"src/docs/other name.txt"_s);
    ASSERT_EQ(::link(QFile::encodeName(Src(u"docs/readme.txt"_s)).constData(), QFile::encodeName(other).constData()),
              0);
    auto restorer = OpenRestorer();
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrSuccess);
    ExpectOriginals();
    EXPECT_EQ(FDir.readFile(u"src/docs/other name.txt"_s), "edited " + FFiles[0].bytes.left(10));
    for (int i = 0; i < restorer->FileCount(); ++i) {
        const TRestoreInfo* info = restorer->GetRestoreInfo(i);
        SCOPED_TRACE(info->FullPath().toStdString());
        EXPECT_EQ(info->State(), TRestoreState::rstRestored);
        if (info->FullPath() == Src(u"docs/readme.txt"_s)) {
            EXPECT_EQ(info->GetStateAsString(), u"Wiederhergestellt - Ihre anderen Namen behalten den alten Text"_s);
        } else {
            EXPECT_EQ(info->GetStateAsString(), u"Wiederhergestellt"_s);
        }
    }
}

QStringList gSynced;
std::mutex gSyncedLock;
QString gUnsyncable;
bool NoteFolderSync(const QString& folder)
{
    const std::lock_guard lock(gSyncedLock);
    gSynced << folder;
    return folder != gUnsyncable;
}

// A folder the restore makes is synced into its parent: a parent that
// cannot be synced fails the files in the folders made below it.
TEST_F(RestoreTest, AFolderTheRestoreMakesIsSyncedIntoItsParent)
{
    Overwrite();
    ASSERT_TRUE(QDir(Src(u"tools"_s)).removeRecursively());
    gSynced.clear();
    gUnsyncable = FDir.filePath(u"src"_s);
    SetFolderSyncHook(&NoteFolderSync);
    auto restorer = OpenRestorer();
    EXPECT_EQ(restorer->RestoreFileList(), TRestoreResult::rsrFailed);
    SetFolderSyncHook(nullptr);
    EXPECT_TRUE(gSynced.contains(Src(u"tools"_s)));
    EXPECT_TRUE(gSynced.contains(FDir.filePath(u"src"_s)));
    ExpectOriginals();
    for (int i = 0; i < restorer->FileCount(); ++i) {
        const TRestoreInfo* info = restorer->GetRestoreInfo(i);
        SCOPED_TRACE(info->FullPath().toStdString());
        // The made folder "tools", and the files directly in "src".
        const bool unsure =
            QFileInfo(info->FullPath()).absolutePath() == gUnsyncable || info->FullPath() == Src(u"tools/run.sh"_s);
        EXPECT_EQ(info->State(), unsure ? TRestoreState::rstFailed : TRestoreState::rstRestored);
    }
}

QString gSwapFrom;
QString gSwapTo;
void SwapFolderForLink()
{
    if (gSwapFrom.isEmpty())
        return;
    ASSERT_TRUE(QDir().rename(gSwapFrom, gSwapFrom + u".moved"_s));
    ASSERT_TRUE(QFile::link(gSwapTo, gSwapFrom));
}

// A file too large to be held is backed up by the restore from the file it
// read: a folder on its path swapped for a link before the backup is written
// gives no archive of another file's bytes and replaces nothing.
TEST(RestoreLargeTest, ALargeFileIsBackedUpOnlyFromTheFileRead)
{
    pyrax::testing::TTempDir dir;
    const QString backups = dir.filePath(u"Backups"_s);
    QByteArray backedUp((qint64{ 16 } << 20) + 4096, 'b');
    backedUp.replace(0, 6, "backup");
    const QString big = dir.writeFile(u"big/large.bin"_s, backedUp);
    {
        TBackup backup(backups, kRunTime);
        ASSERT_TRUE(backup.Add(big));
        ASSERT_TRUE(backup.Commit());
    }
    QByteArray current = backedUp;
    current.replace(0, 6, "edited");
    dir.writeFile(u"other/large.bin"_s, "another file");

    struct TCase {
        bool Swap;
        TRestoreResult Result;
    };
    for (const TCase& test : { TCase{ false, TRestoreResult::rsrSuccess }, TCase{ true, TRestoreResult::rsrFailed } }) {
        SCOPED_TRACE(test.Swap ? "swapped" : "as read");
        dir.writeFile(u"big/large.bin"_s, current);
        gSwapFrom = test.Swap ? dir.filePath(u"big"_s) : QString();
        gSwapTo = dir.filePath(u"other"_s);
        SetAfterPrepareHook(&SwapFolderForLink);
        TRestorer restorer(backups);
        restorer.ReadAvailableBackups();
        restorer.ReadContainedFiles(restorer.BackupCount() - 1); // the oldest
        ASSERT_EQ(restorer.FileCount(), 1);
        EXPECT_EQ(restorer.RestoreFileList(), test.Result);
        SetAfterPrepareHook(nullptr);
        EXPECT_EQ(dir.readFile(u"other/large.bin"_s), "another file");
        if (!test.Swap) {
            EXPECT_EQ(dir.readFile(u"big/large.bin"_s), backedUp);
            // Its archive holds the bytes replaced.
            ASSERT_FALSE(restorer.UndoArchive().isEmpty());
            restorer.ReadAvailableBackups();
            restorer.ReadContainedFiles(0);
            ASSERT_EQ(restorer.FileCount(), 1);
            EXPECT_EQ(restorer.RestoreFileList(), TRestoreResult::rsrSuccess);
            EXPECT_EQ(dir.readFile(u"big/large.bin"_s), current);
            continue;
        }
        EXPECT_EQ(dir.readFile(u"big.moved/large.bin"_s), current);
        EXPECT_TRUE(restorer.UndoArchive().isEmpty());
        const TRestoreInfo* info = restorer.GetRestoreInfo(0);
        EXPECT_EQ(info->State(), TRestoreState::rstFailed);
        EXPECT_TRUE(info->ErrorText().contains(u"Die Datei ist nicht mehr die, die gelesen wurde"_s))
            << info->ErrorText().toStdString();
        EXPECT_TRUE(pyrax::testing::HiddenFilesBelow(dir.path()).isEmpty());
    }
    QStringList archives = QDir(backups).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(archives.size(), 3) << archives.join(u' ').toStdString();
}

// A restore over more folders than the process may hold files open keeps no
// handle of a folder after its files are staged: every file is restored.
TEST(RestoreLimitTest, MoreFoldersThanOpenFilesFailNoFile)
{
    pyrax::testing::TTempDir dir;
    const QString backups = dir.filePath(u"Backups"_s);
    const auto limit = static_cast<rlim_t>(256 + 8 * std::max(1U, std::thread::hardware_concurrency()));
    const int folders = static_cast<int>(limit) + 100;
    const auto name = [](int i) { return u"d%1/f.txt"_s.arg(i); };
    QStringList paths;
    for (int i = 0; i < folders; ++i)
        paths << dir.writeFile(name(i), "original " + QByteArray::number(i));
    {
        TBackup backup(backups, kRunTime);
        qsizetype failedAt = 0;
        ASSERT_TRUE(backup.AddAll(paths, &failedAt));
        ASSERT_TRUE(backup.Commit());
    }
    for (int i = 0; i < folders; ++i)
        dir.writeFile(name(i), "edited");

    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit small{ limit, limit };
        if (::setrlimit(RLIMIT_NOFILE, &small) != 0)
            ::_exit(2);
        RaiseOpenFileLimit(static_cast<long>(limit)); // learns the shares of this limit
        TRestorer restorer(backups);
        restorer.ReadAvailableBackups();
        restorer.ReadContainedFiles(0);
        if (restorer.FileCount() != folders)
            ::_exit(3);
        const TRestoreResult result = restorer.RestoreFileList();
        int failed = 0;
        for (int k = 0; k < restorer.FileCount(); ++k)
            if (const TRestoreInfo* info = restorer.GetRestoreInfo(k); info->State() != TRestoreState::rstRestored) {
                if (++failed == 1)
                    std::fprintf(stderr, "%s: %s\n", qPrintable(info->FullPath()), qPrintable(info->ErrorText()));
            }
        ::_exit(result == TRestoreResult::rsrSuccess && failed == 0 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int i = 0; i < folders; ++i)
        ASSERT_EQ(dir.readFile(name(i)), "original " + QByteArray::number(i)) << i;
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
