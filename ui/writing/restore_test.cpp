// The restore window: backups newest first, the files of the chosen one with
// their check boxes, restoring them, deleting a backup, and what opening and
// closing tell the rest of the program.

#include "ui/writing/restore.h"

#include "engine/output/backup.h"
#include "kit/buttons/button.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/text/stringutils.h"
#include "testing/ziparchive.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/writingprogram_test.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::FindChildByName;

class RestoreWindowTest : public testing::TWritingProgram {
protected:
    void SetUp() override
    {
        TWritingProgram::SetUp();
        Restore = FormAs<TFormRestore>(TFormId::fiRestore);
        ASSERT_NE(Restore, nullptr);
        Backups = FindChildByName<QTreeWidget>(Restore, u"lvBackups"_s);
        Files = FindChildByName<QTreeView>(Restore, u"lvFiles"_s);
        Start = FindChildByName<TVYXButton>(Restore, u"btnStart"_s);
        Edit = FindChildByName<TVYXDropDownButton>(Restore, u"dbtnEdit"_s);
    }

    // A backup of the run at 1 March 2024, `hour`:00:00 holding `files`
    // (names in the test folder) with the bytes they have now.
    QString MakeBackup(int hour, const QStringList& files) { return MakeBackupAt(QTime(hour, 0), files); }
    // The same at `time` of that day.
    QString MakeBackupAt(const QTime& time, const QStringList& files)
    {
        TBackup backup(GetPathes().OfFolder.Backups, QDateTime(QDate(2024, 3, 1), time));
        for (const QString& name : files) {
            const TResult<void, TBackupFailure> added = backup.Add(Dir.filePath(name));
            EXPECT_TRUE(added) << added.ErrorText().toStdString();
        }
        const TResult<void, TBackupFailure> committed = backup.Commit();
        EXPECT_TRUE(committed) << committed.ErrorText().toStdString();
        return backup.ZipFileName();
    }

    QStringList BackupRows() const
    {
        QStringList rows;
        for (int i = 0; i < Backups->topLevelItemCount(); ++i)
            rows << Backups->topLevelItem(i)->toolTip(0);
        return rows;
    }
    int SelectedBackup() const
    {
        const QList<QTreeWidgetItem*> selected = Backups->selectedItems();
        return selected.isEmpty() ? -1 : Backups->indexOfTopLevelItem(selected.front());
    }
    QString Cell(int row, int column) const { return Files->model()->index(row, column).data().toString(); }
    // The restore runs on a worker: its end reaches the window through the event loop.
    bool WaitForTheRestoreToEnd() const
    {
        return QTest::qWaitFor([&] { return !Restore->Restoring(); }, 10000);
    }
    bool CheckedRow(int row) const
    {
        return Files->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // Starts the restore of the shown backup's checked files and waits for its end.
    void RestoreAndWait()
    {
        Desktop.Answerer->Messages.clear();
        ASSERT_TRUE(Restore->CanStart());
        Restore->StartRestore();
        ASSERT_TRUE(WaitForTheRestoreToEnd());
    }
    // The one message the restore told.
    QString Told() const
    {
        return Desktop.Answerer->Messages.size() == 1 ? Desktop.Answerer->Messages.front() : QString();
    }
    // The row of the file `name` of the test folder; -1 when not listed.
    int RowOf(const QString& name) const
    {
        for (int row = 0; row < Files->model()->rowCount(); ++row)
            if (Cell(row, 0) + Cell(row, 1) == Dir.filePath(name))
                return row;
        return -1;
    }
    void SelectBackupRow(int row) const
    {
        Backups->clearSelection();
        Backups->topLevelItem(row)->setSelected(true);
    }

    TFormRestore* Restore = nullptr;
    QTreeWidget* Backups = nullptr;
    QTreeView* Files = nullptr;
    TVYXButton* Start = nullptr;
    TVYXDropDownButton* Edit = nullptr;
};

TEST_F(RestoreWindowTest, ListsTheBackupsNewestFirstAndTheFilesOfTheChosenOne)
{
    Dir.writeFile(u"a.txt"_s, "a1");
    Dir.writeFile(u"sub/b.txt"_s, "b1");
    const QString first = MakeBackup(8, { u"a.txt"_s });
    const QString second = MakeBackup(9, { u"sub/b.txt"_s, u"a.txt"_s });
    // A second archive of the same second, and a file that is no backup.
    const QString third = MakeBackup(9, { u"a.txt"_s });
    QFile::copy(first, GetPathes().OfFolder.Backups + u"renamed.zip"_s);

    testing::TMessageCounter saved(MSG_SAVE_PREVIEW_STATE);
    Restore->Prepare();
    EXPECT_EQ(saved.Count, 1);
    EXPECT_EQ(BackupRows(), QStringList({ third, second, first }));
    EXPECT_EQ(Backups->topLevelItem(1)->text(0), TBackupInfo(second).GetReadableDT());
    EXPECT_EQ(Backups->topLevelItem(0)->text(0), Backups->topLevelItem(1)->text(0) + u" (2)"_s);
    EXPECT_EQ(SelectedBackup(), 0);
    EXPECT_TRUE(Start->isEnabled());

    Backups->setCurrentItem(Backups->topLevelItem(1));
    ASSERT_EQ(Files->model()->rowCount(), 2);
    EXPECT_EQ(Cell(0, 0), Dir.path() + u'/');
    EXPECT_EQ(Cell(0, 1), u"a.txt"_s);
    EXPECT_EQ(Cell(0, 2), u"Bereit zur Wiederherstellung"_s);
    EXPECT_EQ(Cell(1, 0), Dir.filePath(u"sub/"_s));
    EXPECT_EQ(Cell(1, 1), u"b.txt"_s);
    EXPECT_TRUE(CheckedRow(0) && CheckedRow(1));

    Backups->clearSelection();
    EXPECT_EQ(Files->model()->rowCount(), 0);
    EXPECT_FALSE(Start->isEnabled());
    Restore->done(QDialog::Rejected);
}

TEST_F(RestoreWindowTest, BackupsOfOneMinuteReadApartByTheirSeconds)
{
    Dir.writeFile(u"a.txt"_s, "a");
    MakeBackupAt(QTime(2, 17, 5), { u"a.txt"_s });
    MakeBackupAt(QTime(2, 17, 40), { u"a.txt"_s });

    Restore->Prepare();
    ASSERT_EQ(Backups->topLevelItemCount(), 2);
    const QString newer = Backups->topLevelItem(0)->text(0);
    const QString older = Backups->topLevelItem(1)->text(0);
    EXPECT_NE(newer, older);
    // As the file list shows dates: the short date and the time with seconds.
    EXPECT_EQ(newer, DateTimeToDisplayStr(QDateTime(QDate(2024, 3, 1), QTime(2, 17, 40))));
    EXPECT_TRUE(newer.contains(u"17:40"_s)) << newer.toStdString();
    EXPECT_TRUE(older.contains(u"17:05"_s)) << older.toStdString();
    Restore->done(QDialog::Rejected);
}

TEST_F(RestoreWindowTest, RestoresTheCheckedFilesAndClosingHasTheFilesCheckedAgain)
{
    Dir.writeFile(u"a.txt"_s, "a original\r\n");
    Dir.writeFile(u"b.txt"_s, "b original");
    MakeBackup(10, { u"a.txt"_s, u"b.txt"_s });
    Dir.writeFile(u"a.txt"_s, "a edited");
    Dir.writeFile(u"b.txt"_s, "b edited");

    Restore->Prepare();
    ASSERT_EQ(Files->model()->rowCount(), 2);
    // Space toggles the check box of every selected row.
    Files->selectionModel()->select(Files->model()->index(1, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(Files, Qt::Key_Space);
    EXPECT_TRUE(CheckedRow(0));
    EXPECT_FALSE(CheckedRow(1));

    const int64_t planned = TActionStates::Instance().CheckFileParameters().Planned();
    QTest::mouseClick(Start, Qt::LeftButton, {}, Start->rect().center());
    ASSERT_TRUE(WaitForTheRestoreToEnd());
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "a original\r\n");
    EXPECT_EQ(Dir.readFile(u"b.txt"_s), "b edited");
    EXPECT_EQ(Cell(0, 2), u"Wiederhergestellt"_s);
    EXPECT_EQ(Cell(1, 2), u"Bereit zur Wiederherstellung"_s);
    EXPECT_EQ(Desktop.Answerer->Messages, QStringList({ u"Wiederherstellung erfolgreich"_s }));
    EXPECT_EQ(Desktop.Answerer->Captions, QStringList({ u"Information"_s }));
    EXPECT_TRUE(Restore->Restored());
    EXPECT_FALSE(Start->isEnabled()) << "the same backup again only after another choice";
    EXPECT_TRUE(FindChildByName<QWidget>(Restore, u"pnlStatus"_s)->isHidden());
    EXPECT_EQ(Start->Caption(), u"Wiederherstellung starten"_s);

    Backups->clearSelection();
    Backups->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(Start->isEnabled());

    testing::TMessageCounter restored(MSG_RESTORE_PREVIEW_STATE);
    Restore->done(QDialog::Accepted);
    EXPECT_EQ(restored.Count, 1);
    EXPECT_GT(TActionStates::Instance().CheckFileParameters().Planned(), planned);
    EXPECT_EQ(Backups->topLevelItemCount(), 0);
    EXPECT_EQ(Restore->Restorer().FileCount(), 0);
}

// Files named f00.txt ... in the test folder, each with its own original
// text in a backup and "edited" now; the window shows that backup.
class RestoreRunTest : public RestoreWindowTest {
protected:
    void MakeEditedFiles(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString name = u"f%1.txt"_s.arg(i, 2, 10, QChar(u'0'));
            Dir.writeFile(name, Original(name));
            Names << name;
        }
        BackupPath = MakeBackup(10, Names);
        for (const QString& name : Names)
            Dir.writeFile(name, "edited");
        Restore->Prepare();
        ASSERT_EQ(Files->model()->rowCount(), count);
    }
    static QByteArray Original(const QString& name) { return "original " + name.toUtf8(); }
    // Each file is either restored whole or left as it was; with
    // `statesShown`, each row's state says which.
    void ExpectEachFileWholeAndAsItsRowSays(bool statesShown)
    {
        for (const QString& name : Names) {
            const QByteArray content = Dir.readFile(name);
            EXPECT_TRUE(content == Original(name) || content == "edited") << name.toStdString();
        }
        if (!statesShown)
            return;
        ASSERT_EQ(Files->model()->rowCount(), Names.size());
        for (int row = 0; row < Names.size(); ++row) {
            const QString name = Cell(row, 1);
            EXPECT_EQ(Cell(row, 2) == u"Wiederhergestellt"_s, Dir.readFile(name) == Original(name))
                << name.toStdString();
        }
    }
    // The one result told: a cancel may come after the last file.
    void ExpectOneResultTold()
    {
        ASSERT_EQ(Desktop.Answerer->Messages.size(), 1);
        const QString told = Desktop.Answerer->Messages.front();
        EXPECT_TRUE(told == u"Wiederherstellung abgebrochen"_s || told == u"Wiederherstellung erfolgreich"_s)
            << told.toStdString();
    }

    QStringList Names;
    QString BackupPath;
};

// The restore runs on a worker, and the window keeps taking events: until it
// has taken the restore's end, no check box, backup or menu entry changes,
// and the button cancels instead of starting the restore again.
TEST_F(RestoreRunTest, DuringARestoreItsListStaysAndTheButtonCancels)
{
    MakeEditedFiles(40);
    bool posted = false;
    QTimer::singleShot(0, Restore, [&] { posted = true; });
    Restore->StartRestore();
    EXPECT_FALSE(posted) << "the start handles no event of its own";
    ASSERT_TRUE(Restore->Restoring());
    EXPECT_EQ(Start->Caption(), u"Abbrechen"_s);
    EXPECT_TRUE(Start->isEnabled());
    EXPECT_FALSE(Backups->isEnabled());
    EXPECT_FALSE(Edit->isEnabled());

    Files->selectionModel()->select(Files->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(Files, Qt::Key_Space);
    EXPECT_TRUE(CheckedRow(0));
    EXPECT_FALSE(Files->model()->setData(Files->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(CheckedRow(1));
    Restore->EditMenuChosen(TFormRestore::emiDelete);
    EXPECT_TRUE(QFileInfo::exists(BackupPath));

    QTest::mouseClick(Start, Qt::LeftButton, {}, Start->rect().center());
    EXPECT_TRUE(Restore->Restoring()) << "asked to stop; the window waits for the worker's report";
    ASSERT_TRUE(WaitForTheRestoreToEnd());
    ExpectOneResultTold();
    ExpectEachFileWholeAndAsItsRowSays(true);
    EXPECT_EQ(Start->Caption(), u"Wiederherstellung starten"_s);
    EXPECT_TRUE(Start->isEnabled()) << "after a cancel the backup can be restored again";
    EXPECT_TRUE(Backups->isEnabled());
    EXPECT_TRUE(Edit->isEnabled());
    EXPECT_TRUE(FindChildByName<QWidget>(Restore, u"pnlStatus"_s)->isHidden());
    Restore->done(QDialog::Rejected);
}

// Closing the window during a restore stops the restore; the window closes
// once the worker has reported its end, and then does what every close does.
TEST_F(RestoreRunTest, AClosedWindowClosesWhenTheRestoreHasEnded)
{
    MakeEditedFiles(40);
    Restore->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Restore));
    testing::TMessageCounter restored(MSG_RESTORE_PREVIEW_STATE);
    const int64_t planned = TActionStates::Instance().CheckFileParameters().Planned();
    Restore->StartRestore();
    EXPECT_FALSE(Restore->close()) << "not before the restore has ended";
    EXPECT_TRUE(Restore->isVisible());
    EXPECT_FALSE(Start->isEnabled()) << "closing: nothing to cancel or start any more";
    EXPECT_EQ(restored.Count, 0);

    ASSERT_TRUE(WaitForTheRestoreToEnd());
    EXPECT_FALSE(Restore->isVisible());
    ExpectOneResultTold();
    ExpectEachFileWholeAndAsItsRowSays(false);
    EXPECT_EQ(restored.Count, 1);
    EXPECT_GT(TActionStates::Instance().CheckFileParameters().Planned(), planned);
    EXPECT_EQ(Backups->topLevelItemCount(), 0);
}

struct TFileState {
    ino_t Inode = 0;
    timespec Modified{};
    timespec Changed{};
    mode_t Mode = 0;
};

TFileState StateOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return { st.st_ino, st.st_mtim, st.st_ctim, st.st_mode & 07777 };
}

bool operator==(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A restore backs up what it replaces into an archive of its own, which the
// window lists at once: restoring that archive gives back the files as they
// were before the first restore, bytes and permission bits.
TEST_F(RestoreWindowTest, ARestoreCanItselfBeRestored)
{
    const QString a = Dir.writeFile(u"a.txt"_s, "a original\r\n");
    const QString b = Dir.writeFile(u"sub/b.txt"_s, "b original");
    const QString first = MakeBackup(10, { u"a.txt"_s, u"sub/b.txt"_s });
    Dir.writeFile(u"a.txt"_s, "a edited, longer than before");
    Dir.writeFile(u"sub/b.txt"_s, "b edited");
    ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), 0600), 0);

    Restore->Prepare();
    RestoreAndWait();
    EXPECT_EQ(Told(), u"Wiederherstellung erfolgreich"_s);
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "a original\r\n");
    EXPECT_EQ(Dir.readFile(u"sub/b.txt"_s), "b original");
    EXPECT_EQ(StateOf(a).Mode, 0644u);

    // The restore's archive is the newest row; the restored backup stays chosen.
    const QString undo = Restore->Restorer().UndoArchive();
    ASSERT_FALSE(undo.isEmpty());
    EXPECT_EQ(BackupRows(), QStringList({ undo, first }));
    EXPECT_EQ(SelectedBackup(), 1);
    EXPECT_EQ(Cell(0, 2), u"Wiederhergestellt"_s) << "the states stay shown";

    SelectBackupRow(0);
    ASSERT_EQ(Files->model()->rowCount(), 2);
    RestoreAndWait();
    EXPECT_EQ(Told(), u"Wiederherstellung erfolgreich"_s);
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "a edited, longer than before");
    EXPECT_EQ(Dir.readFile(u"sub/b.txt"_s), "b edited");
    EXPECT_EQ(StateOf(a).Mode, 0600u);
    EXPECT_EQ(Backups->topLevelItemCount(), 3) << "that restore is undoable too";
    Restore->done(QDialog::Rejected);
}

// A file that holds the backup's bytes already is neither backed up nor
// written again: the same file, untouched; a restore that changes nothing
// leaves no archive.
TEST_F(RestoreWindowTest, AFileAsTheBackupHasItIsNotRewritten)
{
    Dir.writeFile(u"changed.txt"_s, "original");
    const QString same = Dir.writeFile(u"same.txt"_s, "the same");
    MakeBackup(10, { u"changed.txt"_s, u"same.txt"_s });
    Dir.writeFile(u"changed.txt"_s, "edited");
    const TFileState before = StateOf(same);

    Restore->Prepare();
    RestoreAndWait();
    EXPECT_EQ(Told(), u"Wiederherstellung erfolgreich"_s);
    EXPECT_EQ(Dir.readFile(u"changed.txt"_s), "original");
    const TFileState after = StateOf(same);
    EXPECT_EQ(after.Inode, before.Inode);
    EXPECT_TRUE(after.Modified == before.Modified);
    EXPECT_TRUE(after.Changed == before.Changed) << "not even its mode was set";
    EXPECT_EQ(Cell(RowOf(u"same.txt"_s), 2), u"Wiederhergestellt"_s);
    // The restore's archive holds only the file it replaced.
    const std::vector<testing::TArchiveEntry> entries = testing::ReadArchive(Restore->Restorer().UndoArchive());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(testing::CommentPath(entries[0]), Dir.filePath(u"changed.txt"_s));
    EXPECT_EQ(entries[0].Bytes, "edited");
    EXPECT_TRUE(entries[0].Complete);

    // Now both are as the backup has them: nothing to back up.
    SelectBackupRow(1);
    RestoreAndWait();
    EXPECT_EQ(Told(), u"Wiederherstellung erfolgreich"_s);
    EXPECT_TRUE(Restore->Restorer().UndoArchive().isEmpty());
    EXPECT_EQ(Backups->topLevelItemCount(), 2);
    Restore->done(QDialog::Rejected);
}

// An archive that is no sound zip archive is named as damaged when it is
// chosen and when it is to be restored, never taken for one without files;
// nothing is written.
TEST_F(RestoreWindowTest, ADamagedArchiveIsNamedAsDamaged)
{
    Dir.writeFile(u"a.txt"_s, "a original");
    Dir.writeFile(u"b.txt"_s, "b original");
    const QString archive = MakeBackup(10, { u"a.txt"_s, u"b.txt"_s });
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    QByteArray badDirectory = good;
    const qsizetype directory = badDirectory.indexOf("PK\x01\x02");
    ASSERT_GT(directory, 0);
    badDirectory[directory + 2] = '\x09';
    QByteArray badOffset = good;
    const qsizetype record = badOffset.lastIndexOf("PK\x01\x02");
    badOffset.replace(record + 42, 4, "\x10\x00\x00\x00", 4);

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "cut short", good.left(good.size() - 10) },           { "cut in half", good.left(good.size() / 2) },
        { "faulty central directory", badDirectory },           { "entry at a wrong place", badOffset },
        { "not a zip archive", "Dies ist keine Sicherung.\n" }, { "empty", QByteArray() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir.writeFile(u"a.txt"_s, "a edited");
        Dir.writeFile(u"b.txt"_s, "b edited");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();

        Restore->Prepare();
        ASSERT_EQ(BackupRows(), QStringList{ archive });
        const auto* error = FindChildByName<QLabel>(Restore, u"lblFilesError"_s);
        EXPECT_FALSE(error->isHidden());
        EXPECT_TRUE(error->text().startsWith(u"Die Sicherung "_s + archive + u" ist beschädigt: "_s))
            << error->text().toStdString();
        RestoreAndWait();
        EXPECT_EQ(Told(), u"Wiederherstellung fehlgeschlagen\n\n"_s + error->text());
        EXPECT_EQ(Desktop.Answerer->Captions.back(), u"Fehler"_s);
        EXPECT_EQ(Dir.readFile(u"a.txt"_s), "a edited");
        EXPECT_EQ(Dir.readFile(u"b.txt"_s), "b edited");
        Restore->done(QDialog::Rejected);
    }
}

// An entry whose bytes do not match its checksum is never written over its
// file, and the result names the archive and the entry; the other files are
// restored.
TEST_F(RestoreWindowTest, ADamagedEntryIsNamedAndNotWritten)
{
    Dir.writeFile(u"a.txt"_s, "a original");
    Dir.writeFile(u"b.txt"_s, "b original");
    const QString archive = MakeBackup(10, { u"a.txt"_s, u"b.txt"_s });
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("a original");
    ASSERT_GT(data, 0);
    bytes[data] = 'A';
    file.seek(0);
    file.write(bytes);
    file.close();
    Dir.writeFile(u"a.txt"_s, "a edited");
    Dir.writeFile(u"b.txt"_s, "b edited");

    Restore->Prepare();
    ASSERT_EQ(Files->model()->rowCount(), 2);
    EXPECT_TRUE(FindChildByName<QLabel>(Restore, u"lblFilesError"_s)->isHidden());
    RestoreAndWait();
    EXPECT_EQ(Told(), u"Wiederherstellung fehlgeschlagen\n\nDie Sicherung "_s + archive
                          + u" ist beschädigt. Diese Dateien darin sind fehlerhaft und wurden nicht "
                            u"wiederhergestellt:\n"_s
                          + Dir.filePath(u"a.txt"_s));
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "a edited");
    EXPECT_EQ(Dir.readFile(u"b.txt"_s), "b original");
    const int row = RowOf(u"a.txt"_s);
    EXPECT_EQ(Cell(row, 2), u"Wiederherstellung fehlgeschlagen"_s);
    EXPECT_EQ(Files->model()->index(row, 2).data(Qt::ToolTipRole).toString(),
              u"Der Eintrag in der Sicherung ist beschädigt: die Prüfsumme stimmt nicht"_s);
    EXPECT_EQ(Cell(RowOf(u"b.txt"_s), 2), u"Wiederhergestellt"_s);
    Restore->done(QDialog::Rejected);
}

// While this process may write no file larger than a limit, for one scope (a
// write past it fails with "File too large").
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FBefore);
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FBefore;
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FBefore);
        std::signal(SIGXFSZ, FSignal);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FBefore{};
    void (*FSignal)(int) = SIG_DFL;
};

// When the current files cannot be backed up, no file is restored and the
// result says why; nothing is left behind.
TEST_F(RestoreWindowTest, WithoutABackupOfTheCurrentFilesNothingIsRestored)
{
    Dir.writeFile(u"a.txt"_s, "a original");
    Dir.writeFile(u"b.txt"_s, "b original");
    MakeBackup(10, { u"a.txt"_s, u"b.txt"_s });
    // Small to restore, too large to be backed up under the limit below.
    const QByteArray large(300 * 1024, 'x');
    Dir.writeFile(u"a.txt"_s, large);
    Dir.writeFile(u"b.txt"_s, large);
    const QStringList before = QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList backupsBefore =
        QDir(GetPathes().OfFolder.Backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    Restore->Prepare();
    {
        const TFileSizeLimit limit(400 * 1024);
        RestoreAndWait();
    }
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_EQ(Told(), u"Wiederherstellung fehlgeschlagen\n\nDie aktuellen Dateien ließen sich nicht sichern: "_s
                          + tooLarge + u". Es wurde keine Datei wiederhergestellt."_s);
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), large);
    EXPECT_EQ(Dir.readFile(u"b.txt"_s), large);
    EXPECT_EQ(Cell(0, 2), u"Wiederherstellung fehlgeschlagen"_s);
    EXPECT_EQ(Files->model()->index(0, 2).data(Qt::ToolTipRole).toString(),
              u"Die aktuelle Datei ließ sich nicht sichern: "_s + tooLarge);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(QDir(GetPathes().OfFolder.Backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              backupsBefore);
    EXPECT_EQ(Backups->topLevelItemCount(), 1);
    Restore->done(QDialog::Rejected);
}

// A restore of many files reaches the window in batches: while it runs, the
// list is told only of changed rows in view, a few times, never of every
// row (nor once for every file); in the end of the rest, once, and every row
// shows its state.
TEST_F(RestoreRunTest, ManyFilesAreShownInBatches)
{
    constexpr int kFiles = 1000;
    MakeEditedFiles(kFiles);
    Restore->resize(900, 600);
    Restore->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Restore));
    const int inView = Files->indexAt(QPoint(0, Files->viewport()->height() - 1)).row() + 1;
    ASSERT_GT(inView, 1);
    ASSERT_LT(inView, kFiles / 10);
    QSignalSpy changed(Files->model(), &QAbstractItemModel::dataChanged);
    RestoreAndWait();
    EXPECT_EQ(Told(), u"Wiederherstellung erfolgreich"_s);
    ASSERT_GT(changed.count(), 0);
    EXPECT_LT(changed.count(), kFiles / 10);
    for (int k = 0; k + 1 < changed.count(); ++k) {
        const int first = changed[k][0].value<QModelIndex>().row();
        const int last = changed[k][1].value<QModelIndex>().row();
        EXPECT_LE(last - first + 1, inView) << "update " << k << " of rows " << first << " to " << last;
    }
    for (int row = 0; row < kFiles; ++row)
        ASSERT_EQ(Cell(row, 2), u"Wiederhergestellt"_s) << row;
    ExpectEachFileWholeAndAsItsRowSays(true);
    Restore->done(QDialog::Rejected);
}

// A wide window shows a long folder whole: the folder column takes the room
// the name and the state leave (as wide as their texts), and keeps taking it
// as the window grows.
TEST_F(RestoreWindowTest, TheFolderColumnTakesTheRoomOfAWideWindow)
{
    const QString deep = u"ein/recht/tief/liegender/ordner/mit/einem/langen/namen/"_s;
    Dir.writeFile(deep + u"a.txt"_s, "a");
    MakeBackup(10, { deep + u"a.txt"_s });
    Restore->Prepare();
    Restore->resize(1800, 600);
    Restore->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Restore));
    ASSERT_EQ(Files->model()->rowCount(), 1);
    const QHeaderView* header = Files->header();
    const auto roomLeft = [&] { return Files->viewport()->width() - header->sectionSize(1) - header->sectionSize(2); };
    EXPECT_EQ(header->sectionSize(0), roomLeft());
    EXPECT_GE(header->sectionSize(0), Files->fontMetrics().horizontalAdvance(Cell(0, 0)) + 24) << "shown whole";
    EXPECT_GE(header->sectionSize(2), Files->fontMetrics().horizontalAdvance(Cell(0, 2))) << "the state too";
    const int before = header->sectionSize(0);
    Restore->resize(2000, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->sectionSize(0) > before; }));
    EXPECT_EQ(header->sectionSize(0), roomLeft());
    Restore->done(QDialog::Rejected);
}

TEST_F(RestoreWindowTest, NothingCheckedIsNothingToRestoreAndClosingPlansNoCheck)
{
    Dir.writeFile(u"a.txt"_s, "a");
    MakeBackup(11, { u"a.txt"_s });
    Dir.writeFile(u"a.txt"_s, "edited");
    Restore->Prepare();
    ASSERT_TRUE(Files->model()->setData(Files->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    Restore->StartRestore();
    EXPECT_EQ(Desktop.Answerer->Messages, QStringList({ u"Keine Dateien zum Wiederherstellen gefunden"_s }));
    EXPECT_EQ(Desktop.Answerer->Captions, QStringList({ u"Information"_s }));
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "edited");

    // A window closed without a restore (the one above restored nothing, but
    // it ran) plans the check; one that ran none plans nothing.
    Restore->done(QDialog::Rejected);
    const int64_t planned = TActionStates::Instance().CheckFileParameters().Planned();
    Restore->Prepare();
    Restore->done(QDialog::Rejected);
    EXPECT_EQ(TActionStates::Instance().CheckFileParameters().Planned(), planned);
}

TEST_F(RestoreWindowTest, WithoutBackupsNothingCanBeStartedOrEdited)
{
    Restore->Prepare();
    EXPECT_EQ(Backups->topLevelItemCount(), 0);
    EXPECT_FALSE(Start->isEnabled());
    Restore->FillEditMenu();
    ASSERT_EQ(Edit->Items().Count(), 2);
    EXPECT_FALSE(Edit->Items()[0].Enabled);
    EXPECT_FALSE(Edit->Items()[1].Enabled);
    Restore->done(QDialog::Rejected);
}

TEST_F(RestoreWindowTest, DeletingTheLastRowSelectsTheNewLastRow)
{
    Dir.writeFile(u"a.txt"_s, "a");
    const QString oldest = MakeBackup(7, { u"a.txt"_s });
    const QString middle = MakeBackup(8, { u"a.txt"_s });
    const QString newest = MakeBackup(9, { u"a.txt"_s });
    Restore->Prepare();
    Backups->clearSelection();
    Backups->topLevelItem(2)->setSelected(true);

    ASSERT_TRUE(Edit->TriggerMenuItem(TFormRestore::emiShowInFileManager));
    EXPECT_EQ(Desktop.Ui->ShownInFileManager, QStringList({ oldest }));

    ASSERT_TRUE(Edit->TriggerMenuItem(TFormRestore::emiDelete));
    EXPECT_FALSE(QFileInfo::exists(oldest));
    EXPECT_EQ(BackupRows(), QStringList({ newest, middle }));
    EXPECT_EQ(SelectedBackup(), 1);
    EXPECT_EQ(Files->model()->rowCount(), 1);

    Backups->clearSelection();
    Backups->topLevelItem(0)->setSelected(true);
    ASSERT_TRUE(Edit->TriggerMenuItem(TFormRestore::emiDelete));
    EXPECT_EQ(BackupRows(), QStringList({ middle }));
    EXPECT_EQ(SelectedBackup(), 0);
    ASSERT_TRUE(Edit->TriggerMenuItem(TFormRestore::emiDelete));
    EXPECT_EQ(Backups->topLevelItemCount(), 0);
    EXPECT_EQ(SelectedBackup(), -1);
    EXPECT_FALSE(Start->isEnabled());
    Restore->done(QDialog::Rejected);
}

TEST_F(RestoreWindowTest, RestoreClickedInTheHeaderOpensTheWindow)
{
    Dir.writeFile(u"a.txt"_s, "a");
    MakeBackup(12, { u"a.txt"_s });
    Dir.writeFile(u"a.txt"_s, "edited");
    int rows = -1;
    Desktop.Ui->OnExec = [&](QDialog& dialog) {
        if (&dialog != Restore)
            return;
        rows = Files->model()->rowCount();
        Restore->StartRestore();
        EXPECT_TRUE(WaitForTheRestoreToEnd());
    };
    // The header's button, as a click on it reaches the header.
    emit FindChildByName<TVYXButton>(Form(TFormId::fiHeader), u"btnRestore"_s)->Click();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(Dir.readFile(u"a.txt"_s), "a");
    EXPECT_EQ(Desktop.Ui->ExecutedDialogs, QStringList({ u"FormRestore"_s }));
    EXPECT_EQ(Backups->topLevelItemCount(), 0) << "closed: the lists are empty";
}

} // namespace
} // namespace pyrax
