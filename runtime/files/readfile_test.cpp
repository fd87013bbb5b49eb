/*
 * Tests the one file reader against real files in a temporary folder: plain files, links, a named
 * pipe, a folder, an unreadable file and /dev/zero. Each case is checked through several entry
 * points (ReadRegularFile and its overloads, ReadRegularFileInto, CheckRegularFile,
 * ReadRegularFileChunks), and they must agree on the TReadFailure, the bytes and the opened file's
 * state. One TReadBuffer is carried across many reads, so each read must leave exactly its own
 * file's bytes and none from the file before. Identity cases take device and inode from a first
 * read, then change what the name leads to before each later read.
 */
#include "runtime/files/readfile.h"

#include "runtime/files/stagedfile.h"
#include "testing/tempdir.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(ReadRegularFile, ReadsWithinTheLimitAndRefusesTheRest)
{
    testing::TTempDir dir;
    dir.writeFile(u"ten.txt"_s, "0123456789");
    dir.writeFile(u"empty.txt"_s, QByteArray());
    dir.writeFile(u"sub/x.txt"_s, "x");
    // A named pipe that nothing ever writes to: a reader that blocked on opening or reading it
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(u"pipe"_s)).constData(), 0600), 0);
    // One link leads to a regular file and must be followed and read; the other leads to the pipe,
    // which must still be refused after the link is followed.
    ASSERT_TRUE(QFile::link(dir.filePath(u"ten.txt"_s), dir.filePath(u"link.txt"_s)));
    ASSERT_TRUE(QFile::link(dir.filePath(u"pipe"_s), dir.filePath(u"pipelink.txt"_s)));

    struct Case {
        QString Path;
        qint64 Limit;
        TReadFailure Reason;
        QByteArray Bytes;
    };
    // The limit is inclusive: the ten-byte file is read with limit 10 and refused with 9. An empty
    // file passes even with limit 0.
    const Case cases[] = {
        { dir.filePath(u"ten.txt"_s), 10, TReadFailure::rdfNone, "0123456789" },
        { dir.filePath(u"ten.txt"_s), 9, TReadFailure::rdfTooLarge, {} },
        { dir.filePath(u"empty.txt"_s), 0, TReadFailure::rdfNone, {} },
        { dir.filePath(u"link.txt"_s), 100, TReadFailure::rdfNone, "0123456789" },
        { dir.filePath(u"missing.txt"_s), 100, TReadFailure::rdfNotFound, {} },
        { QString(), 100, TReadFailure::rdfNotFound, {} },
        { dir.filePath(u"sub"_s), 100, TReadFailure::rdfIsFolder, {} },
        // Opened without a writer at the other end: refused, never waited on.
        { dir.filePath(u"pipe"_s), 100, TReadFailure::rdfNotRegular, {} },
        { dir.filePath(u"pipelink.txt"_s), 100, TReadFailure::rdfNotRegular, {} },
        { u"/dev/zero"_s, 100, TReadFailure::rdfNotRegular, {} },
    };
    // Kept across all cases with headBytes 4, so the ten-byte files are read in two steps (4
    // bytes, then 6), and each failure follows a case that left bytes in the buffer.
    TReadBuffer buffer;
    for (const Case& c : cases) {
        const TResult<QByteArray, TReadFailure> read = ReadRegularFile(c.Path, c.Limit);
        EXPECT_EQ(read.Reason(), c.Reason) << c.Path.toStdString();
        // ValueOr gives "stale" only when there is no value, so this checks that a success carries
        // exactly the expected bytes and a failure carries none.
        EXPECT_EQ(read.ValueOr("stale"), read ? c.Bytes : QByteArray("stale")) << c.Path.toStdString();
        // Into a buffer kept from case to case: the same answer.
        const TResult<bool, TReadFailure> into = ReadRegularFileInto(c.Path, c.Limit, buffer, 4, {});
        EXPECT_EQ(into.Reason(), c.Reason) << c.Path.toStdString();
        EXPECT_EQ(buffer.Bytes().toByteArray(), c.Bytes) << c.Path.toStdString();
        if (c.Reason == TReadFailure::rdfNotRegular) {
            // A refused pipe or device still carries the system's reason as text.
            EXPECT_FALSE(read.ErrorText().isEmpty());
        }
        // The same read, telling the state of the file it opened: the state a
        // look-up of the path gives (through a link: of the file it leads to).
        TFileSnapshot opened;
        const TResult<QByteArray, TReadFailure> withState = ReadRegularFile(c.Path, c.Limit, opened);
        EXPECT_EQ(withState.Reason(), c.Reason) << c.Path.toStdString();
        EXPECT_EQ(withState.ValueOr("stale"), read.ValueOr("stale")) << c.Path.toStdString();
        // In these two cases a file was opened (a too-large file is refused only after opening),
        // so its state must match a fresh look-up of the path; through link.txt that is the state
        // of ten.txt.
        if (c.Reason == TReadFailure::rdfNone || c.Reason == TReadFailure::rdfTooLarge) {
            const TFileSnapshot looked = TakeFileSnapshot(c.Path);
            EXPECT_TRUE(opened.SameContentState(looked)) << c.Path.toStdString();
            EXPECT_EQ(opened.Mode, looked.Mode);
            EXPECT_EQ(opened.Owner, looked.Owner);
        } else if (c.Reason == TReadFailure::rdfNotFound) {
            EXPECT_FALSE(opened.Exists);
        }
    }
    // Root ignores permission bits, so a mode-0 file would still open; the rdfFailed case runs
    // only for other users.
    if (::geteuid() != 0) {
        const QString locked = dir.writeFile(u"locked.txt"_s, "x");
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
        const TResult<QByteArray, TReadFailure> read = ReadRegularFile(locked, 100);
        EXPECT_EQ(read.Reason(), TReadFailure::rdfFailed);
        EXPECT_FALSE(read.ErrorText().isEmpty());
    }
}

// A caller that knows which file it means gets only that file: a name that
// leads elsewhere now (a link swapped, the file replaced) is refused before a
// byte is read, and the state of what was opened is still told.
TEST(ReadRegularFile, ExpectedIdentityRefusesEveryOtherFile)
{
    testing::TTempDir dir;
    const QString meant = dir.writeFile(u"meant.txt"_s, "meant");
    const QString other = dir.writeFile(u"other.txt"_s, "other");
    const QString link = dir.filePath(u"link.txt"_s);
    ASSERT_TRUE(QFile::link(meant, link));
    TFileSnapshot opened;
    ASSERT_TRUE(ReadRegularFile(link, 100, opened));
    // The identity of meant.txt, reached through the link.
    const TFileIdentity identity{ opened.Device, opened.Inode };
    // The cases run in order, and each change builds on the one before: "link back" undoes "link
    // swapped", and "file replaced" works on meant.txt as the link leads to it again.
    const struct {
        const char* Name;
        std::function<void()> Change;
        TReadFailure Reason;
    } cases[] = {
        { "unchanged", [] {}, TReadFailure::rdfNone },
        { "link swapped",
          [&] {
              QFile::remove(link);
              QFile::link(other, link);
          },
          TReadFailure::rdfReplaced },
        { "link back",
          [&] {
              QFile::remove(link);
              QFile::link(meant, link);
          },
          TReadFailure::rdfNone },
        // The new file is made while the old one still holds its inode.
        { "file replaced",
          [&] {
              // Same content as the meant file, so only device and inode can tell the new file
              // from the old one.
              dir.writeFile(u"fresh.txt"_s, "meant");
              QFile::remove(meant);
              QFile::rename(dir.filePath(u"fresh.txt"_s), meant);
          },
          TReadFailure::rdfReplaced },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Change();
        const TResult<QByteArray, TReadFailure> read = ReadRegularFile(link, 100, opened, identity);
        EXPECT_EQ(read.Reason(), c.Reason);
        // Even a file refused as rdfReplaced was opened, so its state is still told.
        EXPECT_TRUE(opened.Exists);
        if (read)
            EXPECT_EQ(read.Value(), "meant");
        else
            EXPECT_FALSE(read.ErrorText().isEmpty());
    }
}

TEST(ReadRegularFile, ReadsWholeFilesOfEverySizeAroundTheReadsEnd)
{
    // Most files end within the first read; the rest are read on.
    testing::TTempDir dir;
    // Sizes just below, at and above 4096, plus 64 KiB and one size over 1 MiB, so files that end
    // in the first read and files read on are both covered.
    for (const qsizetype size : { 1, 4095, 4096, 4097, 65536, (1 << 20) + 3 }) {
        QByteArray bytes(size, Qt::Uninitialized);
        // A repeating a–z pattern: a piece dropped, repeated or misplaced changes the bytes
        // compared below.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        const QString path = dir.writeFile(u"f%1.txt"_s.arg(size), bytes);
        TFileSnapshot opened;
        // A 1 GiB limit, so no size here is refused.
        const TResult<QByteArray, TReadFailure> read = ReadRegularFile(path, qint64{ 1 } << 30, opened);
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(read.Value(), bytes) << size;
        EXPECT_EQ(opened.Size, size);
    }
}

// One buffer for file after file: each read leaves exactly its file's bytes,
// the first ones are shown once to the caller, who may stop there.
TEST(ReadRegularFile, IntoOneBufferFileAfterFileStoppingAfterTheHeadWhenAsked)
{
    testing::TTempDir dir;
    TReadBuffer buffer;
    // The largest file comes first, so every later read lands in a buffer already holding more
    // stale bytes than it needs. Sizes 7, 8 and 9 sit around the head of 8 bytes.
    for (const qsizetype size : { (1 << 20) + 3, 1, 0, 7, 8, 9, 4096, 65536 }) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        const QString path = dir.writeFile(u"f%1.txt"_s.arg(size), bytes);
        for (const bool stop : { false, true }) {
            QList<QByteArray> heads;
            const TResult<bool, TReadFailure> read =
                ReadRegularFileInto(path, qint64{ 1 } << 30, buffer, 8, [&](QByteArrayView head) {
                    heads << head.toByteArray();
                    return !stop;
                });
            ASSERT_TRUE(read) << size;
            // Example: a 9-byte file stopped after the head leaves 8 bytes and answers false.
            // Files of 7 or 8 bytes fit in the head, so stopping leaves nothing unread and they
            // count as whole.
            const bool whole = !stop || size <= 8;
            EXPECT_EQ(read.Value(), whole) << size;
            EXPECT_EQ(buffer.Bytes().toByteArray(), whole ? bytes : bytes.left(8)) << size;
            // readOn is called exactly once for each non-empty file, with min(size, 8) bytes
            // (bytes.left(8) is all 7 bytes of the 7-byte file), and never for the empty one.
            EXPECT_EQ(heads, size == 0 ? QList<QByteArray>() : QList<QByteArray>{ bytes.left(8) }) << size;
        }
    }
    // After the smaller files, the buffer still holds at least one byte more than the largest file
    // ((1 << 20) + 3 bytes).
    EXPECT_GE(buffer.Capacity(), (1 << 20) + 4) << "the room stays for the next file";
    // f9.txt is 9 bytes against a limit of 8: refused, and the buffer, which still held the
    // 65536-byte file, is left empty.
    EXPECT_EQ(ReadRegularFileInto(dir.filePath(u"f9.txt"_s), 8, buffer, 4, {}).Reason(), TReadFailure::rdfTooLarge);
    EXPECT_TRUE(buffer.Bytes().isEmpty());
}

TEST(ReadRegularFile, CheckAnswersAsTheReaderWithoutBlockingOrReading)
{
    testing::TTempDir dir;
    const QString file = dir.writeFile(u"a.txt"_s, "abc");
    const QString fifo = dir.filePath(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The limit is inclusive here too: 3 bytes pass a limit of 3 and fail a limit of 2.
    EXPECT_TRUE(CheckRegularFile(file, 3).Ok());
    EXPECT_EQ(CheckRegularFile(file, 2).Reason(), TReadFailure::rdfTooLarge);
    EXPECT_EQ(CheckRegularFile(dir.filePath(u"none"_s), 10).Reason(), TReadFailure::rdfNotFound);
    EXPECT_EQ(CheckRegularFile(dir.path(), 10).Reason(), TReadFailure::rdfIsFolder);
    EXPECT_EQ(CheckRegularFile(fifo, 10).Reason(), TReadFailure::rdfNotRegular);
    EXPECT_EQ(CheckRegularFile(u"/dev/zero"_s, 10).Reason(), TReadFailure::rdfNotRegular);
}

TEST(ReadRegularFile, ChunksInOrderUntilTheConsumerStops)
{
    testing::TTempDir dir;
    const QByteArray content = "abcdefghij";
    const QString path = dir.writeFile(u"ten.txt"_s, content);
    // Piece sizes give 10, 4, 1 and 1 pieces: one byte each, 3+3+3+1, exactly the file, and one
    // size larger than the file.
    for (const qsizetype size : { 1, 3, 10, 64 }) {
        QByteArray joined;
        int pieces = 0;
        ASSERT_TRUE(ReadRegularFileChunks(path, size, [&](QByteArrayView chunk) {
            EXPECT_LE(chunk.size(), size);
            joined += chunk.toByteArray();
            ++pieces;
            return true;
        }));
        EXPECT_EQ(joined, content) << size;
        // Rounding-up division: for size 3, (10 + 3 - 1) / 3 = 4 pieces.
        EXPECT_EQ(pieces, (content.size() + size - 1) / size) << size;
    }
    QByteArray head;
    // A consumer that stops after the first piece still gets success, with only the first 4 bytes.
    ASSERT_TRUE(ReadRegularFileChunks(path, 4, [&](QByteArrayView chunk) {
        head += chunk.toByteArray();
        return false;
    }));
    EXPECT_EQ(head, "abcd");
    int calls = 0;
    ASSERT_TRUE(ReadRegularFileChunks(dir.writeFile(u"empty.txt"_s, {}), 4, [&](QByteArrayView) {
        ++calls;
        return true;
    }));
    EXPECT_EQ(calls, 0);
    // /dev/zero never ends; it must be refused, not read.
    EXPECT_EQ(ReadRegularFileChunks(u"/dev/zero"_s, 4, [](QByteArrayView) { return true; }).Reason(),
              TReadFailure::rdfNotRegular);
}

} // namespace
} // namespace pyrax
