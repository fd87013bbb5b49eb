/*
 * Checks WriteStoredZip and WriteStoredZipEntries by writing archives into a temporary folder and
 * reading them back with the testing archive reader, with libzip and, where it is installed, with
 * `unzip -t`. The parameterized suite runs every fixture test twice, with ForceZip64 off and on,
 * through the fixture's Write helper, which reopens and empties out.zip on each call, so a test
 * that writes several times inspects the latest archive. The cases cover files read ahead and
 * files streamed, sizes that differ from PlannedSize, many entries over several batches and
 * central directory pieces, entries in memory against entries read, entries placed ahead, byte
 * equality with libzip, and the read, cancel and file identity failures.
 */
#include "engine/output/storedzip.h"

#include "testing/tempdir.h"
#include "testing/ziparchive.h"

#include <gtest/gtest.h>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::ReadArchive;
using testing::TArchiveEntry;

// `size` bytes running through every byte value, none of them text.
QByteArray EveryByteValue(int size)
{
    QByteArray bytes;
    // Multiplying by the odd number 7 reaches all 256 byte values in each run of 256 indices; for
    // example i = 37 gives 259, which the char keeps as 3.
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>(i * 7));
    return bytes;
}

bool UnzipInstalled()
{
    // An empty path means no `unzip` on the search path, and the tests that use it then skip that
    // part.
    return !QStandardPaths::findExecutable(u"unzip"_s).isEmpty();
}

// `unzip -t` finds every entry of `archive` sound.
void ExpectUnzipAccepts(const QString& archive)
{
    QProcess test;
    // `-t` tests each entry and `-qq` silences the listing, so any output is a complaint that the
    // failure message below prints.
    test.start(QStandardPaths::findExecutable(u"unzip"_s), { u"-tqq"_s, archive });
    // After 30 seconds without an exit the assertion fails before the exit code is read.
    ASSERT_TRUE(test.waitForFinished(30000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString()
                                  << test.readAllStandardError().toStdString();
}

// The bool parameter becomes options.ForceZip64 for every archive this fixture writes.
class StoredZipTest : public ::testing::TestWithParam<bool> {
protected:
    // Writes `entries` into a new archive; the failure's reason or szfNone.
    TStoredZipFailure Write(const std::vector<TStoredZipEntry>& entries, TStoredZipOptions options,
                            QString* text = nullptr)
    {
        // Overrides whatever the caller set, so each test body runs once in the classic layout and
        // once with forced Zip64 records.
        options.ForceZip64 = GetParam();
        // O_TRUNC empties any archive left by an earlier Write, meeting WriteStoredZip's rule that
        // the file is empty up to StartOffset, which is 0 here.
        const int fd = ::open(QFile::encodeName(Archive()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        const TResult<void, TStoredZipFailure> written = WriteStoredZip(fd, entries, options);
        ::close(fd);
        if (text)
            *text = written.ErrorText();
        // Success maps to szfNone so that tests compare a single enum value.
        return written ? TStoredZipFailure::szfNone : written.Reason();
    }
    // Every Write reuses this same path in the fixture's temporary folder.
    QString Archive() const { return FDir.filePath(u"out.zip"_s); }

    pyrax::testing::TTempDir FDir;
};

TEST_P(StoredZipTest, WritesEveryEntryAsLibzipAndUnzipReadIt)
{
    // 300000 bytes exceed the MemoryBound of 100000 set below, so this file takes the streamed
    // path while the others are read ahead.
    const QByteArray large = EveryByteValue(300000);
    const struct {
        QByteArray name;
        QByteArray bytes;
        qint64 plannedSize; // -1: the true size
    } files[] = {
        { "plain.txt", "hello\r\n", -1 },
        { "Grüße/ä.txt", "\xE4\xF6\xFC", -1 },
        { "empty.txt", QByteArray(), -1 },
        { "large.bin", large, -1 },        // streamed: larger than the memory bound
        { "grown.txt", "grown since", 3 }, // outgrew its planned place
        { "shrunk.txt", "short", 100 },    // shorter than planned
        { "after.txt", "after the large one", -1 },
    };
    std::vector<TStoredZipEntry> entries;
    const time_t when = 1700000000; // an even second: DOS times have two seconds resolution
    for (const auto& f : files) {
        TStoredZipEntry entry;
        // Slashes become underscores so the source files lie flat in the temporary folder while
        // the stored Name keeps its folder part.
        entry.SourcePath = FDir.writeFile(QString::fromUtf8(f.name).replace(u'/', u'_'), f.bytes);
        entry.Name = f.name;
        entry.Comment = "comment of " + f.name;
        entry.UnixMode = 0100640;
        entry.Modified = when;
        // For grown.txt this plans 3 bytes while the file holds 11; the archive must still hold
        // all 11 bytes read.
        entry.PlannedSize = f.plannedSize < 0 ? f.bytes.size() : f.plannedSize;
        entries.push_back(entry);
    }
    TStoredZipOptions options;
    options.MemoryBound = 100000;
    ASSERT_EQ(Write(entries, options), TStoredZipFailure::szfNone);

    int error = 0;
    const std::vector<TArchiveEntry> read = ReadArchive(Archive(), &error);
    ASSERT_EQ(error, 0);
    // Entries come back in the order they were given, so index i of read matches files[i].
    ASSERT_EQ(read.size(), std::size(files));
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(files[i].name.toStdString());
        EXPECT_EQ(read[i].Name, files[i].name);
        EXPECT_EQ(read[i].Comment, "comment of " + files[i].name);
        EXPECT_EQ(read[i].Bytes, files[i].bytes);
        EXPECT_TRUE(read[i].Complete);
        // The Unix mode sits in the upper 16 bits of the external attributes, hence the shift by
        // 16.
        EXPECT_EQ(read[i].Attributes, 0100640u << 16);
        EXPECT_EQ(read[i].Modified, when);
    }

    // The libzip checks above have already run; only the `unzip` check is skipped.
    if (!UnzipInstalled())
        GTEST_SKIP() << "unzip is not installed";
    ExpectUnzipAccepts(Archive());
}

TEST_P(StoredZipTest, ManyEntriesInSeveralBatchesAndDirectoryPieces)
{
    std::vector<TStoredZipEntry> entries;
    for (int i = 0; i < 500; ++i) {
        TStoredZipEntry entry;
        // Sizes cycle through 0 to 36 bytes; for example i = 40 gives 3 bytes of 'o' (40 % 37 = 3,
        // 40 % 26 = 14).
        entry.SourcePath = FDir.writeFile(u"f%1"_s.arg(i), QByteArray(i % 37, static_cast<char>('a' + i % 26)));
        entry.Name = "f" + QByteArray::number(i);
        entry.PlannedSize = i % 37;
        entries.push_back(entry);
    }
    TStoredZipOptions options;
    // A 200-byte block holds only a few of these files, so the read-ahead block is reused over
    // many batches.
    options.MemoryBound = 200;
    options.CentralPieceBytes = 300; // a handful of records per piece
    ASSERT_EQ(Write(entries, options), TStoredZipFailure::szfNone);
    int error = 0;
    const std::vector<TArchiveEntry> read = ReadArchive(Archive(), &error);
    // On a count mismatch the reader's error code is printed.
    ASSERT_EQ(read.size(), entries.size()) << error;
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(read[static_cast<size_t>(i)].Name, "f" + QByteArray::number(i));
        EXPECT_EQ(read[static_cast<size_t>(i)].Bytes, QByteArray(i % 37, static_cast<char>('a' + i % 26))) << i;
        EXPECT_TRUE(read[static_cast<size_t>(i)].Complete) << i;
    }
}

// Writes all files from disk once to get the expected archive, then requires each mix of in-memory
// and read entries to give exactly the same bytes.
TEST_P(StoredZipTest, EntriesInMemoryGiveTheArchiveThatReadingGives)
{
    const QByteArray large = EveryByteValue(3000);
    const struct {
        QByteArray name;
        QByteArray bytes;
    } files[] = {
        { "plain.txt", "hello\r\n" }, { "empty.txt", QByteArray() }, { "Grüße/日本.txt", "\xE4\xF6\xFC" },
        { "large.bin", large },       { "second.txt", "second" },    { "last.txt", "the last one" },
    };
    std::vector<TStoredZipEntry> read;
    std::vector<TStoredZipEntry> inMemory;
    // Holds the bytes each in-memory view points at; Keeper stays null because the test keeps them
    // valid itself.
    std::vector<QByteArray> kept;
    for (const auto& f : files) {
        TStoredZipEntry entry;
        entry.SourcePath = FDir.writeFile(QString::fromUtf8(f.name).replace(u'/', u'_'), f.bytes);
        entry.Name = f.name;
        entry.Comment = "comment";
        entry.UnixMode = 0100644;
        entry.Modified = 1700000000;
        entry.PlannedSize = f.bytes.size();
        // Pushed before InMemory and the bogus path are set, so the copy in read stores its file
        // from disk.
        read.push_back(entry);
        kept.push_back(f.bytes);
        TStoredBytes bytes;
        bytes.Bytes = QByteArrayView(kept.back());
        // Starting from crc32_z(0, nullptr, 0), zlib's initial value, gives the CRC-32 that zip
        // archives store.
        bytes.Crc = static_cast<std::uint32_t>(
            ::crc32_z(::crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(f.bytes.constData()), f.bytes.size()));
        entry.InMemory = bytes;
        // A path that does not exist: opening it would fail the write with szfRead, so success
        // shows an in-memory entry never opens SourcePath.
        entry.SourcePath = u"/nonexistent/never read"_s;
        inMemory.push_back(entry);
    }
    TStoredZipOptions options;
    options.MemoryBound = 1000; // the large file is streamed when it is read
    ASSERT_EQ(Write(read, options), TStoredZipFailure::szfNone);
    // The archive made purely by reading the files, which every mixed case must reproduce.
    const QByteArray expected = FDir.readFile(u"out.zip"_s);

    // All in memory, or some, in any order: the same archive.
    const struct {
        const char* name;
        std::function<bool(size_t)> inMemory;
    } cases[] = {
        { "all in memory", [](size_t) { return true; } },
        { "every other in memory", [](size_t i) { return i % 2 == 1; } },
        { "the large one read", [](size_t i) { return i != 3; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TStoredZipEntry> mixed;
        for (size_t i = 0; i < read.size(); ++i)
            mixed.push_back(c.inMemory(i) ? inMemory[i] : read[i]);
        ASSERT_EQ(Write(mixed, options), TStoredZipFailure::szfNone);
        EXPECT_TRUE(FDir.readFile(u"out.zip"_s) == expected);
    }
    int error = 0;
    // Reads the archive the last case wrote, which matched the expected bytes.
    const std::vector<TArchiveEntry> entries = ReadArchive(Archive(), &error);
    ASSERT_EQ(entries.size(), std::size(files)) << error;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Bytes, files[i].bytes) << i;
        EXPECT_TRUE(entries[i].Complete) << i;
    }
}

TEST_P(StoredZipTest, EntriesWrittenAheadAreListedOnlyWhereTheArchiveNamesThem)
{
    // Three entries written ahead, in another order than the archive lists
    // them; the second is never listed, and one more is read at the end.
    const QByteArray bytes[] = { "first", "never listed", "third\r\n", "read at the end" };
    // These entries have no SourcePath, since WriteStoredZipEntries takes only entries whose bytes
    // are in memory.
    std::vector<TStoredZipEntry> ahead;
    for (int i = 0; i < 3; ++i) {
        TStoredZipEntry entry;
        entry.Name = "ahead" + QByteArray::number(i);
        entry.Comment = "c" + QByteArray::number(i);
        entry.UnixMode = 0100600;
        entry.Modified = 1700000000;
        TStoredBytes held;
        held.Bytes = QByteArrayView(bytes[i]);
        held.Crc = static_cast<std::uint32_t>(::crc32_z(::crc32_z(0, nullptr, 0),
                                                        reinterpret_cast<const Bytef*>(bytes[i].constData()),
                                                        static_cast<z_size_t>(bytes[i].size())));
        entry.InMemory = held;
        ahead.push_back(entry);
    }
    TStoredZipEntry last;
    last.SourcePath = FDir.writeFile(u"last"_s, bytes[3]);
    last.Name = "last";
    // This entry is read from disk by the later WriteStoredZip, after the entries written ahead.
    last.PlannedSize = bytes[3].size();

    const int fd = ::open(QFile::encodeName(Archive()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // The entries ahead start at the beginning of the file; WriteStoredZipEntries moves end past
    // the last one.
    qint64 end = 0;
    ASSERT_TRUE(WriteStoredZipEntries(fd, ahead, end, GetParam()));
    for (const TStoredZipEntry& entry : ahead)
        ASSERT_TRUE(entry.Placed.has_value());
    // The first entry sits at offset 0 and each later one lies further on, in the order of the
    // vector.
    EXPECT_EQ(ahead[0].Placed->Offset, 0);
    EXPECT_GT(ahead[2].Placed->Offset, ahead[1].Placed->Offset);
    TStoredZipOptions options;
    options.ForceZip64 = GetParam();
    // New entries start after the bytes written ahead, so ahead1's bytes stay in the file but
    // unlisted.
    options.StartOffset = end;
    // The central directory lists ahead2, last, ahead0 in this order, which the checks below
    // expect.
    EXPECT_TRUE(WriteStoredZip(fd, { ahead[2], last, ahead[0] }, options));
    ::close(fd);

    int error = 0;
    const std::vector<TArchiveEntry> read = ReadArchive(Archive(), &error);
    // Three entries: ahead1 was written but does not appear in the central directory.
    ASSERT_EQ(read.size(), 3u) << error;
    EXPECT_EQ(read[0].Name, "ahead2");
    EXPECT_EQ(read[0].Bytes, bytes[2]);
    EXPECT_EQ(read[0].Comment, "c2");
    EXPECT_EQ(read[1].Name, "last");
    EXPECT_EQ(read[1].Bytes, bytes[3]);
    EXPECT_EQ(read[2].Name, "ahead0");
    EXPECT_EQ(read[2].Bytes, bytes[0]);
    for (const TArchiveEntry& entry : read)
        EXPECT_TRUE(entry.Complete) << entry.Name.toStdString();

    if (!UnzipInstalled())
        GTEST_SKIP() << "unzip is not installed";
    ExpectUnzipAccepts(Archive());
}

TEST(StoredZipLayoutTest, SameBytesAsLibzipWritesForTheseEntries)
{
    // Readers that know libzip's archives find nothing new: for small
    // archives the bytes are the ones libzip writes for the same entries.
    pyrax::testing::TTempDir dir;
    std::vector<TStoredZipEntry> entries;
    const struct {
        QString file;
        QByteArray name;
        QByteArray bytes;
        mode_t mode;
    } files[] = {
        { u"a.txt"_s, "a.txt", "a struct b\n", 0100640 },
        { u"ü.txt"_s, "Grüße/ü.txt", "struct \xC3\xA4\n", 0100644 },
        { u"e.txt"_s, "e.txt", QByteArray(), 0100600 },
    };
    const QString ours = dir.filePath(u"ours.zip"_s);
    const QString theirs = dir.filePath(u"theirs.zip"_s);
    int error = 0;
    // ZIP_EXCL makes libzip refuse an existing file, so both archives are new.
    zip_t* za = zip_open(QFile::encodeName(theirs).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    ASSERT_TRUE(za);
    for (const auto& f : files) {
        TStoredZipEntry entry;
        entry.SourcePath = dir.writeFile(f.file, f.bytes);
        entry.Name = f.name;
        entry.Comment = "Y29tbWVudA==";
        entry.UnixMode = f.mode;
        // Takes the file's own modification time, the one a libzip file source gives its entry, so
        // both archives can carry the same DOS date and time.
        entry.Modified = QFileInfo(entry.SourcePath).lastModified().toSecsSinceEpoch();
        entry.PlannedSize = f.bytes.size();
        entries.push_back(entry);

        zip_source_t* source = zip_source_file(za, QFile::encodeName(entry.SourcePath).constData(), 0, 0);
        ASSERT_TRUE(source);
        // Names are given as UTF-8, so the non-ASCII name gets the UTF-8 flag in libzip's archive
        // as in ours.
        const zip_int64_t index = zip_file_add(za, f.name.constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        const auto at = static_cast<zip_uint64_t>(index);
        // Stores without compression to match the entries WriteStoredZip writes.
        zip_set_file_compression(za, at, ZIP_CM_STORE, 0);
        zip_file_set_comment(za, at, entry.Comment.constData(), static_cast<zip_uint16_t>(entry.Comment.size()), 0);
        // Host system Unix and the mode in the upper 16 bits, as WriteStoredZip keeps UnixMode.
        zip_file_set_external_attributes(za, at, 0, ZIP_OPSYS_UNIX, f.mode << 16);
    }
    // libzip writes the archive only when it is closed.
    ASSERT_EQ(zip_close(za), 0);
    const int fd = ::open(QFile::encodeName(ours).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Default options: this test is not parameterized, so no Zip64 records are forced.
    EXPECT_TRUE(WriteStoredZip(fd, entries));
    ::close(fd);
    QFile a(ours);
    QFile b(theirs);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Compares in hex so that a mismatch prints readable bytes.
    EXPECT_EQ(a.readAll().toHex(), b.readAll().toHex());
}

TEST_P(StoredZipTest, OnlyEmptyFiles)
{
    TStoredZipEntry empty;
    empty.SourcePath = FDir.writeFile(u"empty"_s, QByteArray());
    empty.Name = "empty";
    // The copy reads the same empty file under another name, both with PlannedSize 0.
    TStoredZipEntry again = empty;
    again.Name = "again";
    ASSERT_EQ(Write({ empty, again }, {}), TStoredZipFailure::szfNone);
    int error = 0;
    const std::vector<TArchiveEntry> read = ReadArchive(Archive(), &error);
    ASSERT_EQ(read.size(), 2u) << error;
    EXPECT_TRUE(read[0].Bytes.isEmpty());
    EXPECT_TRUE(read[0].Complete && read[1].Complete);
    EXPECT_EQ(read[1].Name, "again");
}

TEST_P(StoredZipTest, FailuresNameTheFileOrTheCancel)
{
    TStoredZipEntry present;
    present.SourcePath = FDir.writeFile(u"present"_s, "p");
    present.Name = "present";
    present.PlannedSize = 1;
    // Copies present's fields, then points at a file that was never written.
    TStoredZipEntry missing = present;
    missing.SourcePath = FDir.filePath(u"missing"_s);
    missing.Name = "missing";
    missing.PlannedSize = 10;
    // With 1000 both files are read ahead; with 5, missing's planned 10 bytes exceed the bound, so
    // it is streamed.
    for (const qint64 bound : { qint64{ 1000 }, qint64{ 5 } }) { // read ahead, streamed
        TStoredZipOptions options;
        options.MemoryBound = bound;
        QString text;
        EXPECT_EQ(Write({ present, missing }, options, &text), TStoredZipFailure::szfRead);
        // The failure text starts with the path of the file that could not be read.
        EXPECT_TRUE(text.startsWith(missing.SourcePath)) << text.toStdString();
    }
    TStoredZipOptions canceled;
    // Answers true at every ask, so even a single entry ends the writing as canceled.
    canceled.IsCanceled = [] { return true; };
    EXPECT_EQ(Write({ present }, canceled), TStoredZipFailure::szfCanceled);
}

// An entry that expects its file stores that file's bytes, or fails when
// its name leads through a link or to another file by the time it is read.
TEST_P(StoredZipTest, AnEntryExpectingItsFileStoresNoOtherFile)
{
    struct TCase {
        const char* Name;
        // Changes the way from the name to the file read; the path to store.
        std::function<QString(const pyrax::testing::TTempDir&)> Change;
        // Whether the write must succeed and store "mine"; otherwise it must fail with szfRead.
        bool Stored;
    };
    const TCase cases[] = {
        { "as read", [](const pyrax::testing::TTempDir& dir) { return dir.filePath(u"f/x.txt"_s); }, true },
        { "folder swapped for a link",
          [](const pyrax::testing::TTempDir& dir) {
              // The real folder moves away and f becomes a link to other, so f/x.txt now leads
              // through a link to a different file.
              EXPECT_TRUE(QFile::rename(dir.filePath(u"f"_s), dir.filePath(u"moved"_s)));
              EXPECT_TRUE(QFile::link(dir.filePath(u"other"_s), dir.filePath(u"f"_s)));
              return dir.filePath(u"f/x.txt"_s);
          },
          false },
        { "file replaced",
          [](const pyrax::testing::TTempDir& dir) {
              // Made while the first lives, so it cannot get the first's inode.
              const QString theirs = dir.writeFile(u"f/new.txt"_s, "theirs");
              // rename replaces x.txt by a file with another inode under the same name.
              EXPECT_EQ(::rename(QFile::encodeName(theirs).constData(),
                                 QFile::encodeName(dir.filePath(u"f/x.txt"_s)).constData()),
                        0);
              return dir.filePath(u"f/x.txt"_s);
          },
          false },
        { "the file itself through a link",
          [](const pyrax::testing::TTempDir& dir) {
              // alias leads to the expected file itself, yet through a link, which must still
              // fail.
              EXPECT_TRUE(QFile::link(dir.filePath(u"f"_s), dir.filePath(u"alias"_s)));
              return dir.filePath(u"alias/x.txt"_s);
          },
          false },
    };
    for (const TCase& test : cases) {
        // A bound of 2 is below the 4-byte file, so it is streamed; 1000 reads it ahead.
        for (const qint64 bound : { qint64{ 1000 }, qint64{ 2 } }) { // read ahead, streamed
            SCOPED_TRACE(std::string(test.Name) + (bound > 2 ? ", read ahead" : ", streamed"));
            // A fresh folder per run, so one case's changes never reach the next.
            pyrax::testing::TTempDir dir;
            const QString mine = dir.writeFile(u"f/x.txt"_s, "mine");
            dir.writeFile(u"other/x.txt"_s, "theirs");
            struct stat st {};
            // The identity is taken before Change runs, so it always names the original file
            // holding "mine".
            ASSERT_EQ(::stat(QFile::encodeName(mine).constData(), &st), 0);
            TStoredZipEntry entry;
            entry.SourcePath = test.Change(dir);
            entry.Expected = TFileIdentity{ st.st_dev, st.st_ino };
            entry.Name = "x.txt";
            entry.PlannedSize = 4;
            TStoredZipOptions options;
            options.MemoryBound = bound;
            QString text;
            const TStoredZipFailure failure = Write({ entry }, options, &text);
            if (test.Stored) {
                ASSERT_EQ(failure, TStoredZipFailure::szfNone) << text.toStdString();
                const std::vector<TArchiveEntry> read = ReadArchive(Archive());
                ASSERT_EQ(read.size(), 1u);
                EXPECT_EQ(read[0].Bytes, "mine");
                continue;
            }
            EXPECT_EQ(failure, TStoredZipFailure::szfRead);
            // The failure text starts with the path that led elsewhere.
            EXPECT_TRUE(text.startsWith(entry.SourcePath)) << text.toStdString();
        }
    }
}

// Test names end in Classic for false and Zip64Records for true.
INSTANTIATE_TEST_SUITE_P(Zip64, StoredZipTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Zip64Records" : "Classic";
                         });

} // namespace
} // namespace pyrax
