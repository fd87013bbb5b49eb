#include "engine/output/backup.h"

#include "engine/output/heldoriginals.h"
#include "runtime/files/leftovers.h"
#include "runtime/system/messagedialog.h"
#include "testing/lockedfolder.h"
#include "testing/tempdir.h"
#include "testing/ziparchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

const QDateTime kRunTime(QDate(2024, 1, 31), QTime(23, 59, 58));

using testing::CommentPath;
using testing::IsStored;
using testing::ReadArchive;
using testing::TArchiveEntry;
using testing::UnixMode;

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode;
}

QStringList FolderContent(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class BackupTest : public ::testing::Test {
protected:
    QString Backups() const { return FDir.filePath(u"Backups"_s); }

    pyrax::testing::TTempDir FDir;
};

TEST_F(BackupTest, StoresOriginalsWithPathCommentsAndModes)
{
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(static_cast<char>(i));
    const struct {
        QString relative;
        QByteArray bytes;
        mode_t mode;
    } files[] = {
        { u"plain.txt"_s, "hello\r\n", 0644 },
        { u"Ordner äöü/Grüße.txt"_s, "\xE4\xF6\xFC", 0600 },   // Windows-1252 path
        { u"Папка/日本語 ☃.txt"_s, "\xEF\xBB\xBFtext", 0640 }, // outside Windows-1252
        { u"empty.txt"_s, QByteArray(), 0644 },
        { u"data.bin"_s, binary + binary, 0644 },
        { u"run.sh"_s, "#!/bin/sh\necho x\n", 0755 },
    };
    TBackup backup(Backups(), kRunTime);
    ASSERT_EQ(backup.Status(), TBackup::TArchiveStatus::arcReady);
    for (const auto& f : files) {
        const QString path = FDir.writeFile(f.relative, f.bytes);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), f.mode), 0);
        const TResult<void, TBackupFailure> added = backup.Add(path);
        EXPECT_TRUE(added) << added.ErrorText().toStdString();
    }
    EXPECT_TRUE(backup.Add(FDir.filePath(files[0].relative))) << "adding again keeps the first";
    EXPECT_EQ(backup.Count(), 6);
    const TResult<void, TBackupFailure> committed = backup.Commit();
    ASSERT_TRUE(committed) << committed.ErrorText().toStdString();
    EXPECT_EQ(backup.Status(), TBackup::TArchiveStatus::arcCommitted);

    // The archive is the only file of the folder and only its owner may read it.
    EXPECT_EQ(backup.ZipFileName(), Backups() + u"/20240131T235958.zip"_s);
    EXPECT_EQ(FolderContent(Backups()), QStringList{ u"20240131T235958.zip"_s });
    EXPECT_EQ(ModeOf(backup.ZipFileName()) & 07777, 0600u);

    const std::vector<TArchiveEntry> entries = ReadArchive(backup.ZipFileName());
    ASSERT_EQ(entries.size(), std::size(files));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(files[i].relative.toStdString());
        EXPECT_EQ(CommentPath(entries[i]), FDir.filePath(files[i].relative));
        EXPECT_EQ(entries[i].Bytes, files[i].bytes);
        EXPECT_TRUE(entries[i].Complete);
        EXPECT_TRUE(IsStored(entries[i]));
        EXPECT_TRUE(S_ISREG(UnixMode(entries[i])));
        EXPECT_EQ(UnixMode(entries[i]) & 07777, files[i].mode);
    }
}

TEST_F(BackupTest, OriginalsAreStoredAsTheyAreWhenTheArchiveIsWritten)
{
    // The originals are read on all cores just before the archive is
    // written; one that was rewritten shorter since it was added is stored
    // as it is then, never padded to its earlier size.
    TBackup backup(Backups(), kRunTime);
    QStringList paths;
    for (int i = 0; i < 40; ++i) {
        paths.append(FDir.writeFile(u"f%1.txt"_s.arg(i), QByteArray(100 + i, 'a')));
        ASSERT_TRUE(backup.Add(paths.back()));
    }
    FDir.writeFile(u"f3.txt"_s, QByteArray(50, 'g'));
    FDir.writeFile(u"f4.txt"_s, "s");
    ASSERT_TRUE(backup.Commit());
    const std::vector<TArchiveEntry> entries = ReadArchive(backup.ZipFileName());
    ASSERT_EQ(entries.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        const TArchiveEntry& entry = entries[static_cast<size_t>(i)];
        EXPECT_EQ(CommentPath(entry), paths[i]);
        const QByteArray expected = i == 3 ? QByteArray(50, 'g') : i == 4 ? QByteArray("s") : QByteArray(100 + i, 'a');
        EXPECT_EQ(entry.Bytes, expected) << i;
        EXPECT_TRUE(entry.Complete) << i;
        EXPECT_TRUE(IsStored(entry)) << i;
    }
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The original at `path` with its bytes in hand, as a writing run hands it
// over; `asRead`: with the file's state as read (then it is not asked).
TBackupOriginal InHand(const QString& path, bool asRead)
{
    TBackupOriginal original;
    original.FullPath = path;
    original.InHand = THeldOriginals::Create(qint64{ 1 } << 20)->Hold(ReadAll(path));
    EXPECT_TRUE(original.InHand.has_value());
    if (asRead) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        original.AsRead = TBackupOriginal::TState{ static_cast<std::uint32_t>(st.st_mode), st.st_mtime };
    }
    return original;
}

TEST_F(BackupTest, OriginalsInHandGiveTheArchiveThatReadingThemGives)
{
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(static_cast<char>(i));
    const QStringList paths = {
        FDir.writeFile(u"plain.txt"_s, "hello\r\n"),     FDir.writeFile(u"empty.txt"_s, QByteArray()),
        FDir.writeFile(u"Папка/日本語 ☃.txt"_s, "text"), FDir.writeFile(u"data.bin"_s, binary + binary),
        FDir.writeFile(u"run.sh"_s, "#!/bin/sh\n"),      FDir.writeFile(u"sub/plain.txt"_s, "more"),
    };
    ASSERT_EQ(::chmod(QFile::encodeName(paths[4]).constData(), 0755), 0);
    const auto archive = [&](const QString& folder, const std::function<void(TBackup&)>& add) {
        TBackup backup(folder, kRunTime);
        add(backup);
        const TResult<void, TBackupFailure> committed = backup.Commit();
        EXPECT_TRUE(committed) << committed.ErrorText().toStdString();
        return ReadAll(backup.ZipFileName());
    };
    const QByteArray byReading = archive(FDir.filePath(u"read"_s), [&](TBackup& backup) {
        qsizetype failedAt = 0;
        ASSERT_TRUE(backup.AddAll(paths, &failedAt));
    });
    ASSERT_FALSE(byReading.isEmpty());

    // Any mix of originals in hand (with or without their state as read)
    // and originals read gives the same archive.
    // Written early in list order, the archive is the same to the byte.
    const struct {
        const char* name;
        std::function<bool(int)> inHand;
        bool asRead;
        bool early = false;
    } cases[] = {
        { "all in hand", [](int) { return true; }, false },
        { "all in hand as read", [](int) { return true; }, true },
        { "every other in hand", [](int i) { return i % 2 == 0; }, true },
        { "the first ones in hand", [](int i) { return i < 3; }, false },
        { "all written early", [](int) { return true; }, true, true },
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray mixed = archive(FDir.filePath(u"mixed%1"_s.arg(++run)), [&](TBackup& backup) {
            std::vector<TBackupOriginal> originals;
            for (int i = 0; i < paths.size(); ++i) {
                TBackupOriginal original = c.inHand(i) ? InHand(paths[i], c.asRead) : TBackupOriginal();
                original.FullPath = paths[i];
                originals.push_back(std::move(original));
            }
            if (c.early) {
                backup.StartWritingEarly();
                for (TBackupOriginal& original : originals) {
                    original.Offered = backup.Offer(original);
                    ASSERT_NE(original.Offered, 0u);
                    original.InHand.reset(); // let go once offered, as a run does
                }
            }
            qsizetype failedAt = 0;
            ASSERT_TRUE(backup.AddAll(std::move(originals), &failedAt));
        });
        EXPECT_TRUE(mixed == byReading);
    }
}

// Adds `originals` to `backup` and commits it; the archive then lists each of
// them, complete, in their order, holding `expected`.
void ExpectCommittedArchiveOf(TBackup& backup, const std::vector<TBackupOriginal>& originals,
                              const std::vector<QByteArray>& expected)
{
    qsizetype failedAt = 0;
    ASSERT_TRUE(backup.AddAll(originals, &failedAt));
    ASSERT_TRUE(backup.Commit());
    const std::vector<TArchiveEntry> entries = ReadArchive(backup.ZipFileName());
    ASSERT_EQ(entries.size(), originals.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(CommentPath(entries[k]), originals[k].FullPath);
        EXPECT_EQ(entries[k].Bytes, expected[k]) << k;
        EXPECT_TRUE(entries[k].Complete) << k;
    }
}

TEST_F(BackupTest, OriginalsWrittenEarlyAreListedOnlyWhenAddedWithTheirTicket)
{
    std::vector<TBackupOriginal> offered;
    for (int i = 0; i < 200; ++i)
        offered.push_back(InHand(FDir.writeFile(u"f%1.txt"_s.arg(i), "original " + QByteArray::number(i)), true));
    TBackup backup(Backups(), kRunTime);
    backup.StartWritingEarly();
    ASSERT_EQ(backup.Status(), TBackup::TArchiveStatus::arcOpened);
    // Offered from several threads at once, as the workers of a run do.
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            for (size_t i = static_cast<size_t>(w); i < offered.size(); i += 4) {
                offered[i].Offered = backup.Offer(offered[i]);
                offered[i].InHand.reset();
            }
        });
    for (std::thread& worker : workers)
        worker.join();

    // Every third file is not added (it changed before it was replaced);
    // file 1 is added from bytes read again, file 4 with a ticket that is
    // not its own, file 7 with another state than the one offered: both
    // are read when the archive is written.
    FDir.writeFile(u"f1.txt"_s, "read again");
    offered[1] = InHand(offered[1].FullPath, true);
    offered[4].Offered = offered[5].Offered;
    offered[7].AsRead->Modified += 2;
    std::vector<TBackupOriginal> added;
    std::vector<QByteArray> expected;
    for (size_t i = 0; i < offered.size(); ++i) {
        if (i % 3 == 2)
            continue;
        added.push_back(offered[i]);
        expected.push_back(i == 1 ? QByteArray("read again") : "original " + QByteArray::number(qsizetype(i)));
    }
    added.push_back(TBackupOriginal{ FDir.writeFile(u"read.txt"_s, "read at commit"), std::nullopt, std::nullopt });
    expected.push_back("read at commit");
    ExpectCommittedArchiveOf(backup, added, expected);
}

// Originals all written early are listed without a look-up each; a path is
// still listed once, also when given twice or added again later.
TEST_F(BackupTest, OriginalsAllWrittenEarlyAreListedOnceEachInTheOrderAdded)
{
    // Added in another order than offered, one of them twice; two files
    // changed after they were offered and are not added. Offers that tell
    // their places in the list are kept in that order; others are moved
    // into it when added.
    std::vector<int> order;
    for (int i = 49; i >= 0; --i)
        if (i != 5 && i != 9)
            order.push_back(i);
    for (const bool withPlaces : { false, true }) {
        SCOPED_TRACE(withPlaces ? "offered with their places" : "offered without places");
        std::vector<TBackupOriginal> offered;
        for (int i = 0; i < 50; ++i) {
            const QString name = u"%1e%2.txt"_s.arg(withPlaces ? u"p"_s : QString()).arg(i);
            offered.push_back(InHand(FDir.writeFile(name, "early " + QByteArray::number(i)), true));
            if (withPlaces) {
                const auto at = std::find(order.begin(), order.end(), i);
                offered.back().Place = at == order.end() ? 100 + i : at - order.begin();
            }
        }
        TBackup backup(Backups(), withPlaces ? kRunTime.addSecs(1) : kRunTime);
        backup.StartWritingEarly(static_cast<qsizetype>(offered.size()));
        for (TBackupOriginal& original : offered) {
            original.Offered = backup.Offer(original);
            original.InHand.reset();
        }
        backup.EndOffers();
        EXPECT_EQ(backup.Offer(InHand(offered[0].FullPath, true)), 0u) << "no offer after the end";
        std::vector<TBackupOriginal> first;
        for (const int i : order)
            first.push_back(offered[static_cast<size_t>(i)]);
        first.push_back(offered[3]);
        qsizetype failedAt = 0;
        ASSERT_TRUE(backup.AddAll(first, &failedAt));
        // Added again, with files not yet in the archive: only those are new.
        std::vector<TBackupOriginal> again{ offered[0], offered[5],
                                            TBackupOriginal{ FDir.writeFile(u"late%1.txt"_s.arg(withPlaces), "late"),
                                                             std::nullopt, std::nullopt } };
        ASSERT_TRUE(backup.AddAll(again, &failedAt));
        ASSERT_TRUE(backup.Commit());

        const std::vector<TArchiveEntry> entries = ReadArchive(backup.ZipFileName());
        ASSERT_EQ(entries.size(), order.size() + 2);
        for (size_t k = 0; k < order.size(); ++k) {
            EXPECT_EQ(CommentPath(entries[k]), offered[static_cast<size_t>(order[k])].FullPath);
            EXPECT_EQ(entries[k].Bytes, "early " + QByteArray::number(order[k]));
        }
        EXPECT_EQ(CommentPath(entries[order.size()]), offered[5].FullPath);
        EXPECT_EQ(entries[order.size()].Bytes, QByteArray("early 5"));
        EXPECT_EQ(entries.back().Bytes, QByteArray("late"));
    }
}

TEST_F(BackupTest, RunsOfOffersAreListedAndARunHandedOverAfterTheEndIsBackedUpFromTheFile)
{
    // Originals offered in runs by four threads, enough for the writer to
    // be woken for a few batches on the way; ten more held in a run that is
    // handed over only after the offers ended.
    constexpr size_t kOffered = 2600;
    constexpr size_t kLate = 10;
    std::vector<TBackupOriginal> offered;
    for (size_t i = 0; i < kOffered + kLate; ++i)
        offered.push_back(InHand(FDir.writeFile(u"r%1.txt"_s.arg(i), "run " + QByteArray::number(int(i))), true));
    TBackup backup(Backups(), kRunTime);
    backup.StartWritingEarly(static_cast<qsizetype>(offered.size()));
    std::vector<std::thread> workers;
    for (size_t w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            TBackup::TOfferRun run(&backup);
            for (size_t i = w; i < kOffered; i += 4) {
                offered[i].Offered = run.Offer(offered[i]);
                offered[i].InHand.reset();
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    {
        TBackup::TOfferRun late(&backup);
        for (size_t i = kOffered; i < offered.size(); ++i) {
            offered[i].Offered = late.Offer(offered[i]);
            offered[i].InHand.reset();
        }
        backup.EndOffers();
        EXPECT_EQ(late.Offer(InHand(offered[0].FullPath, true)), 0u) << "no offer after the end";
    } // handed over now, and dropped
    std::vector<QByteArray> expected;
    for (size_t i = 0; i < offered.size(); ++i) {
        ASSERT_NE(offered[i].Offered, 0u);
        expected.push_back(i == kOffered + 5 ? QByteArray("read at the end") : "run " + QByteArray::number(int(i)));
    }
    // The dropped ones are in the list without their bytes: they are read.
    FDir.writeFile(u"r%1.txt"_s.arg(kOffered + 5), "read at the end");
    ExpectCommittedArchiveOf(backup, offered, expected);
}

TEST_F(BackupTest, EntryNamesStayUniqueWhenTwoPathsGiveOneName)
{
    // "/x/a" and "//x/a" both give the name "x/a"; written early or not,
    // the second gets a number.
    const QString path = FDir.writeFile(u"a.txt"_s, "a");
    for (const bool early : { false, true }) {
        SCOPED_TRACE(early ? "written early" : "written at the commit");
        TBackup backup(Backups(), early ? kRunTime.addSecs(1) : kRunTime);
        std::vector<TBackupOriginal> originals{ InHand(path, true), InHand(u'/' + path, true) };
        if (early) {
            backup.StartWritingEarly();
            for (TBackupOriginal& original : originals)
                original.Offered = backup.Offer(original);
        }
        qsizetype failedAt = 0;
        ASSERT_TRUE(backup.AddAll(originals, &failedAt));
        ASSERT_TRUE(backup.Commit());
        const std::vector<TArchiveEntry> entries = ReadArchive(backup.ZipFileName());
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].Name, path.mid(1).toUtf8());
        EXPECT_EQ(entries[1].Name, path.mid(1).toUtf8() + "~2");
        EXPECT_EQ(entries[1].Bytes, QByteArray("a"));
    }
}

TEST_F(BackupTest, AnArchiveWrittenEarlyButNeverCommittedLeavesNoFile)
{
    const QString file = FDir.writeFile(u"a.txt"_s, "a");
    {
        // An early write that fails (the archive may not grow past 4 KiB
        // here) fails the commit.
        const QString large = FDir.writeFile(u"large.txt"_s, QByteArray(64 * 1024, 'x'));
        TBackup backup(Backups(), kRunTime);
        backup.StartWritingEarly();
        const TBackupOriginal original = InHand(large, true);
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        backup.Offer(original);
        qsizetype failedAt = 0;
        const TResult<void, TBackupFailure> added = backup.AddAll({ original }, &failedAt);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        ASSERT_TRUE(added);
        const TResult<void, TBackupFailure> committed = backup.Commit();
        EXPECT_EQ(committed.Reason(), TBackupFailure::bkfArchive);
        EXPECT_FALSE(committed.ErrorText().isEmpty());
        EXPECT_EQ(backup.Status(), TBackup::TArchiveStatus::arcError);
    }
    {
        TBackup backup(Backups(), kRunTime);
        backup.StartWritingEarly();
        for (int i = 0; i < 100; ++i)
            backup.Offer(InHand(file, true));
    }
    {
        // Nothing added after all: no archive either.
        TBackup backup(Backups(), kRunTime);
        backup.StartWritingEarly();
        backup.Offer(InHand(file, true));
        qsizetype failedAt = 0;
        EXPECT_TRUE(backup.AddAll(std::vector<TBackupOriginal>(), &failedAt));
        EXPECT_TRUE(backup.Commit());
        EXPECT_FALSE(QFileInfo::exists(backup.ZipFileName()));
    }
    EXPECT_EQ(FolderContent(Backups()), QStringList());
}

TEST_F(BackupTest, BytesInHandAreStoredEvenWhenTheFileChangedSince)
{
    // The entry holds the bytes the edit was made from; the checks before
    // replacing refuse a file that changed after it was read.
    const QString path = FDir.writeFile(u"a.txt"_s, "as read");
    TBackupOriginal original = InHand(path, false);
    FDir.writeFile(u"a.txt"_s, "changed later, and longer");
    TBackup backup(Backups(), kRunTime);
    qsizetype failedAt = 0;
    std::vector<TBackupOriginal> originals;
    originals.push_back(std::move(original));
    ASSERT_TRUE(backup.AddAll(std::move(originals), &failedAt));
    ASSERT_TRUE(backup.Commit());
    const std::vector<TArchiveEntry> entries = ReadArchive(backup.ZipFileName());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Bytes, "as read");
    EXPECT_TRUE(entries[0].Complete);
}

TEST_F(BackupTest, ArchivesOfTheSameSecondGetDistinctNamesInTimeOrder)
{
    const QString file = FDir.writeFile(u"a.txt"_s, "a");
    QStringList names;
    for (int run = 0; run < 3; ++run) {
        TBackup backup(Backups(), kRunTime);
        ASSERT_TRUE(backup.Add(file));
        ASSERT_TRUE(backup.Commit());
        names << backup.ZipFileName();
    }
    TBackup later(Backups(), kRunTime.addSecs(1));
    ASSERT_TRUE(later.Add(file));
    ASSERT_TRUE(later.Commit());
    names << later.ZipFileName();

    EXPECT_EQ(names, (QStringList{ Backups() + u"/20240131T235958.zip"_s, Backups() + u"/20240131T235958_001.zip"_s,
                                   Backups() + u"/20240131T235958_002.zip"_s, Backups() + u"/20240131T235959.zip"_s }));
    EXPECT_EQ(ListBackupArchives(Backups()), names);
}

TEST_F(BackupTest, FailuresLeaveNoFileBehind)
{
    const QString file = FDir.writeFile(u"a.txt"_s, "a");
    {
        // Nothing added: no archive at all.
        TBackup backup(Backups(), kRunTime);
        EXPECT_TRUE(backup.Commit());
        EXPECT_FALSE(QFileInfo::exists(backup.ZipFileName()));
    }
    {
        // Bad originals are refused one by one; the archive stays usable.
        TBackup backup(Backups(), kRunTime);
        const TResult<void, TBackupFailure> missing = backup.Add(FDir.filePath(u"missing.txt"_s));
        EXPECT_EQ(missing.Reason(), TBackupFailure::bkfOriginal);
        EXPECT_FALSE(missing.ErrorText().isEmpty());
        EXPECT_FALSE(backup.Add(u"a.txt"_s));
        EXPECT_FALSE(backup.Add(FDir.path()));
        EXPECT_FALSE(backup.Add(FDir.path() + u"/x/../a.txt"_s));
        EXPECT_TRUE(backup.Add(file));
        // Abandoned before Commit(): discarded.
    }
    {
        // Cancelled while writing: the backup fails.
        TBackup backup(Backups(), kRunTime);
        backup.SetCancelTest([] { return true; });
        ASSERT_TRUE(backup.Add(file));
        EXPECT_FALSE(backup.Commit());
        EXPECT_EQ(backup.Status(), TBackup::TArchiveStatus::arcError);
        EXPECT_FALSE(backup.Add(file));
    }
    {
        // An original that vanished before the archive was written.
        const QString gone = FDir.writeFile(u"gone.txt"_s, "g");
        TBackup backup(Backups(), kRunTime);
        ASSERT_TRUE(backup.Add(file));
        ASSERT_TRUE(backup.Add(gone));
        QFile::remove(gone);
        const TResult<void, TBackupFailure> committed = backup.Commit();
        EXPECT_EQ(committed.Reason(), TBackupFailure::bkfArchive);
        EXPECT_FALSE(committed.ErrorText().isEmpty());
    }
    EXPECT_EQ(FolderContent(Backups()), QStringList());

    // A backup folder that cannot be created.
    const QString blocker = FDir.writeFile(u"blocker"_s, "x");
    TBackup blocked(blocker + u"/Backups"_s, kRunTime);
    EXPECT_EQ(blocked.Status(), TBackup::TArchiveStatus::arcError);
    EXPECT_FALSE(blocked.Add(file));
    EXPECT_FALSE(blocked.Commit());
}

// A backup folder that cannot be made says why: a file in its way, a
// parent the user may not write in (never "No such file or directory").
TEST_F(BackupTest, ABackupFolderThatCannotBeMadeSaysWhy)
{
    const QString file = FDir.writeFile(u"a.txt"_s, "a");
    const QString blocker = FDir.writeFile(u"blocker"_s, "x");
    const QString locked = FDir.filePath(u"locked"_s);
    ASSERT_TRUE(QDir().mkpath(locked));
    testing::TLockedFolder lock(locked);
    struct TCase {
        const char* Name;
        QString Folder;
        int Error;
    };
    std::vector<TCase> cases = { { "a file in the way", blocker + u"/Pyrax/Backups"_s, ENOTDIR } };
    if (lock.Locked())
        cases.push_back(
            { "a parent that may not be written in", locked + u"/Pyrax/Backups"_s, testing::TLockedFolder::Refusal() });
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBackup backup(c.Folder, kRunTime);
        EXPECT_EQ(backup.Status(), TBackup::TArchiveStatus::arcError);
        EXPECT_FALSE(backup.Add(file));
        const TResult<void, TBackupFailure> committed = backup.Commit();
        EXPECT_EQ(committed.Reason(), TBackupFailure::bkfArchive);
        EXPECT_EQ(committed.ErrorText(), qt_error_string(c.Error));
    }
}

// The unfinished archive carries its run: a dead run's is removed by the
// next backup into the folder, a running one's (and one without an owner) is
// not; an archive whose originals all stayed goes again.
TEST_F(BackupTest, UnfinishedArchivesOfDeadRunsGoWithTheNextBackup)
{
    const QString file = FDir.writeFile(u"a.txt"_s, "a");
    const QString owner = StagingOwnerOfThisProcess();
    ASSERT_FALSE(owner.isEmpty());
    // This process's system and start, the parent's id: a dead run's name.
    const QString dead = u".20240131T235957.pyrax-"_s + owner.section(u'-', 0, 0) + u'-' + QString::number(::getppid())
                         + u"-1-k3j9x0qa.zip.tmp"_s;
    const QString ownerless = u".20240131T235957-1f2e3d4c5b6a7988.zip.tmp"_s;
    FDir.writeFile(u"Backups/"_s + dead, "PK unfinished");
    FDir.writeFile(u"Backups/"_s + ownerless, "PK unfinished");
    TBackup backup(Backups(), kRunTime);
    backup.StartWritingEarly();
    const QStringList open = FolderContent(Backups());
    EXPECT_FALSE(open.contains(dead));
    ASSERT_EQ(open.size(), 2);
    const QString mine = open.at(open.at(0) == ownerless ? 1 : 0);
    EXPECT_TRUE(IsRunFileName(mine, TRunFileKind::rfkArchive)) << mine.toStdString();
    EXPECT_TRUE(mine.contains(owner)) << mine.toStdString();
    ASSERT_TRUE(backup.Add(file));
    ASSERT_TRUE(backup.Commit());
    EXPECT_EQ(FolderContent(Backups()), (QStringList{ ownerless, u"20240131T235958.zip"_s }));
    RemoveBackupArchive(backup.ZipFileName());
    EXPECT_EQ(FolderContent(Backups()), QStringList{ ownerless });
}

TEST(BackupNameTest, RecognisesArchiveNames)
{
    const struct {
        const char16_t* name;
        bool archive;
    } cases[] = {
        { u"20240131T235958.zip", true },
        { u"20240131T235958_001.zip", true },
        { u"20240131T235958", true },
        { u"20240131T235958.bak", true },
        { u"20240131T235958_01.zip", false },
        { u"20240131T235958-001.zip", false },
        { u"20240131X235958.zip", false },
        { u"Sicherung 20240131T235958.zip", false },
        { u".20240131T235958-1a2b.zip.tmp", false },
        { u"", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBackupArchiveName(QString::fromUtf16(c.name)), c.archive)
            << QString::fromUtf16(c.name).toStdString();
}

// Answers every question with a fixed button and counts them.
class CountingAnswerer : public IMessageAnswerer {
public:
    explicit CountingAnswerer(int answer) : FAnswer(answer) {}
    int AskMessageBox(const QString& text, const QString&, TMsgDlgType, TMsgButtonKind) override
    {
        ++Questions;
        LastText = text;
        return FAnswer;
    }
    TApplyToAllAnswer AskApplyToAll(const QString&, TMsgDlgButtons, const QString&) override { return {}; }

    int Questions = 0;
    QString LastText;

private:
    int FAnswer;
};

class BackupLimiterTest : public BackupTest {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 22; ++i)
            FDir.writeFile(u"Backups/"_s + DateTimeStamp(i) + u".zip"_s, "PK");
        FDir.writeFile(u"Backups/Meine Sicherung.zip"_s, "PK");
        FSettings.BackupFolder = Backups();
        FSettings.LimitBackups = true;
        FSettings.MaxBackups = 20;
        FSettings.ConfirmBackupDeletion = false;
    }
    void TearDown() override
    {
        SetMessageAnswerer(nullptr);
        SetMessageCommandLineMode(false);
    }

    // Stamps whose name order is not their creation order.
    static QString DateTimeStamp(int i) { return u"2024%1T120000"_s.arg(1231 - i * 30 % 1100, 4, 10, QChar(u'0')); }

    QStringList Oldest(int count) const { return ListBackupArchives(Backups()).mid(0, count); }

    TBackupSettings FSettings;
};

TEST_F(BackupLimiterTest, DeletesTheArchivesThatSortFirst)
{
    const QStringList oldest = Oldest(2);
    TBackupLimiter limiter([this] { return FSettings; });
    EXPECT_EQ(limiter.ListBackups().size(), 22);
    EXPECT_EQ(limiter.BackupsToDelete(), oldest);

    TMessenger::Instance().InformReceivers(MSG_LIMIT_BACKUPS);
    EXPECT_EQ(ListBackupArchives(Backups()).size(), 20);
    for (const QString& path : oldest)
        EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(Backups() + u"/Meine Sicherung.zip"_s));
    EXPECT_EQ(limiter.Limit(), 0);
}

// The archives of the run that just ended hold the originals of the files it
// replaced: they stay even when they sort first (a clock set back) or when
// one run wrote more archives than are to be kept.
TEST_F(BackupLimiterTest, NeverDeletesTheArchivesOfTheRunJustEnded)
{
    const QStringList oldest = Oldest(3);
    FSettings.Keep = { oldest.at(0) };
    TBackupLimiter limiter([this] { return FSettings; });
    EXPECT_EQ(limiter.BackupsToDelete(), (QStringList{ oldest.at(1), oldest.at(2) }));

    FSettings.MaxBackups = 1;
    FSettings.Keep = Oldest(2);
    EXPECT_EQ(limiter.Limit(), 20);
    EXPECT_EQ(ListBackupArchives(Backups()), FSettings.Keep);
}

TEST_F(BackupLimiterTest, DeletesNothingUnlessAllowed)
{
    TBackupLimiter limiter([this] { return FSettings; });

    FSettings.LimitBackups = false;
    EXPECT_TRUE(limiter.BackupsToDelete().isEmpty());
    EXPECT_EQ(limiter.Limit(), 0);

    FSettings.LimitBackups = true;
    FSettings.ConfirmBackupDeletion = true;
    auto no = std::make_shared<CountingAnswerer>(kIdNo);
    SetMessageAnswerer(no);
    EXPECT_EQ(limiter.Limit(), 0);
    EXPECT_EQ(no->Questions, 1);
    for (const QString& path : Oldest(2))
        EXPECT_TRUE(no->LastText.contains(path + u'\n'));

    SetMessageCommandLineMode(true);
    EXPECT_EQ(limiter.Limit(), 0);
    EXPECT_EQ(no->Questions, 1) << "a command-line run asks nothing and deletes nothing";
    SetMessageCommandLineMode(false);
    EXPECT_EQ(ListBackupArchives(Backups()).size(), 22);

    auto yes = std::make_shared<CountingAnswerer>(kIdYes);
    SetMessageAnswerer(yes);
    EXPECT_EQ(limiter.Limit(), 2);
    EXPECT_EQ(ListBackupArchives(Backups()).size(), 20);
}

} // namespace
} // namespace pyrax
