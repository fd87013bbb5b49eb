/*
 * Tests the file check and the list of rejected files. Check runs TFileParameterChecker::CheckFile
 * on files written into a temporary folder, so each case pairs bytes on disk with the expected
 * TFileCheckResult: sizes around kMaxTextFileBytes, line counts around kMaxLinesCount, binary
 * content, byte-order marks and media names. The InvalidFiles fixture wires a messenger, sources
 * and TInvalidFiles together, so tests can see when the rejected paths are shown and when the list
 * is emptied.
 */
#include "engine/sources/fileparameters.h"

#include "engine/config/parammanager.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/sources/sources.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeDatabase>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using R = TFileCheckResult;

// A file of `size` bytes that holds no data blocks.
QString WriteSparse(const testing::TTempDir& dir, const QString& name, qint64 size)
{
    // Written empty and then grown by resize, the file reads as `size` NUL bytes without any of
    // them being written, so even a terabyte costs nothing on disk.
    const QString path = dir.writeFile(name, QByteArray());
    QFile file(path);
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use the fatal form;
    // the caller still gets the path.
    EXPECT_TRUE(file.resize(size));
    return path;
}

// Builds `count` lines of two bytes each, every one ended by LF: Lines(3) is "x\nx\nx\n", 6 bytes
// with 3 line ends.
QByteArray Lines(qsizetype count)
{
    QByteArray bytes;
    bytes.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i)
        bytes.append("x\n", 2);
    return bytes;
}

// Checks `path` with a fresh reader and a TFileInfo that holds only the path, so everything it
// reports comes from the disk; `out`, when given, receives that info.
TFileCheckResult Check(const QString& path, TFileInfo* out = nullptr)
{
    TFileInfo info;
    info.SetFullPath(path);
    TFileInfoReader reader;
    const TFileCheckResult result = TFileParameterChecker::CheckFile(info, reader, 65001);
    if (out)
        *out = info;
    return result;
}

TEST(FileCheck, SizeLimitOnSparseFiles)
{
    testing::TTempDir dir;
    // A sparse file holds NUL bytes: at the limit it is read, and found binary.
    EXPECT_EQ(Check(WriteSparse(dir, u"under.txt"_s, kMaxTextFileBytes)), R::fcrNotText);
    EXPECT_EQ(Check(WriteSparse(dir, u"over.txt"_s, kMaxTextFileBytes + 1)), R::fcrTooLarge);
    // A text of exactly 40 MB passes, one byte more does not.
    QByteArray text(kMaxTextFileBytes, 'a');
    for (qsizetype i = 99; i < text.size(); i += 100)
        text[i] = '\n';
    EXPECT_EQ(Check(dir.writeFile(u"limit.txt"_s, text)), R::fcrValid);
    EXPECT_EQ(Check(dir.writeFile(u"beyond.txt"_s, text + 'a')), R::fcrTooLarge);
    // Far beyond the limit nothing is read: a terabyte would take long.
    EXPECT_EQ(Check(WriteSparse(dir, u"huge.txt"_s, qint64{ 1 } << 40)), R::fcrTooLarge);
}

TEST(FileCheck, LineLimitAboveOneMegabyte)
{
    testing::TTempDir dir;
    EXPECT_EQ(Check(dir.writeFile(u"max.txt"_s, Lines(kMaxLinesCount))), R::fcrValid);
    EXPECT_EQ(Check(dir.writeFile(u"more.txt"_s, Lines(kMaxLinesCount + 1))), R::fcrTooManyLines);
    // Up to 1 MB lines are not counted.
    EXPECT_EQ(Check(dir.writeFile(u"small.txt"_s, QByteArray(kLineCountThresholdBytes, '\n'))), R::fcrValid);
}

TEST(FileCheck, ContentAndName)
{
    testing::TTempDir dir;
    QByteArray binary("\x89PNG\r\n\x1a\n", 8);
    // Eight header bytes, then 4096 bytes of (i * 7) % 256; since 7 and 256 share no factor, the
    // byte is 0 exactly when i is a multiple of 256, so 16 NULs lie among them.
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>((i * 7) % 256));
    struct TCase {
        const char16_t* Name;
        QByteArray Bytes;
        TFileCheckResult Expected;
    };
    const TCase cases[] = {
        { u"empty.txt", QByteArray(), R::fcrValid },
        { u"bom8.txt", QByteArray("\xEF\xBB\xBF"), R::fcrValid },
        { u"bom16.txt", QByteArray("\xFF\xFE", 2), R::fcrValid },
        { u"plain.txt", QByteArray("Zeile 1\r\nZeile 2"), R::fcrValid },
        { u"utf8.txt",
          QByteArray("Gr\xC3\xBC\xC3\x9F"
                     "e\n"),
          R::fcrValid },
        { u"ansi.txt",
          QByteArray("Gr\xFC\xDF"
                     "e\n"),
          R::fcrValid },
        { u"no-extension", QByteArray("text\n"), R::fcrValid },
        { u"data.bin", binary, R::fcrNotText },
        { u"nul.txt", QByteArray("abc\0def\n", 8), R::fcrNotText },
        // A stray byte in UTF-8 makes it an ANSI file, which keeps every byte.
        { u"stray.txt",
          QByteArray("Gr\xC3\xBC\xC3\x9F"
                     "e \xC3(\n"),
          R::fcrValid },
        { u"picture.png", QByteArray("only text\n"), R::fcrMediaType },
        { u"song.mp3", QByteArray("only text\n"), R::fcrMediaType },
        // ".ts" names an MPEG stream and a translation source: the content decides.
        { u"source.ts", QByteArray("let a = 1;\n"), R::fcrValid },
    };
    for (const TCase& c : cases) {
        const QString name = QString::fromUtf16(c.Name);
        SCOPED_TRACE(name.toStdString());
        TFileInfo info;
        // Each file is written and then checked; its size must be recorded even when the file is
        // rejected.
        EXPECT_EQ(Check(dir.writeFile(name, c.Bytes), &info), c.Expected);
        EXPECT_EQ(info.Size(), c.Bytes.size());
    }
    // The information read is fresh: code page and mark of what is on disk.
    TFileInfo info;
    // bom16.txt was written in the loop above; its UTF-16 LE mark must appear in both Bom and
    // NewBOM.
    Check(dir.filePath(u"bom16.txt"_s), &info);
    EXPECT_EQ(info.Bom(), TBomType::bomUTF16LE);
    EXPECT_EQ(info.NewBOM(), TBomType::bomUTF16LE);
    EXPECT_EQ(Check(dir.filePath(u"gone.txt"_s)), R::fcrUnreadable);
    EXPECT_EQ(Check(dir.path()), R::fcrUnreadable);
}

// The quick test of a name before the MIME database is asked never changes
// its answer: the same as asking the database about every name.
TEST(FileCheck, MediaNamesAsTheMimeDatabaseSays)
{
    const QMimeDatabase database;
    // A name counts as media only when the database knows a type for it and every type is image,
    // audio or video; a name with no type, or with any other type, is not media.
    const auto byDatabase = [&database](const QString& name) {
        const QList<QMimeType> types = database.mimeTypesForFileName(name);
        return !types.isEmpty() && std::all_of(types.cbegin(), types.cend(), [](const QMimeType& type) {
            return type.name().contains(u"image") || type.name().contains(u"audio") || type.name().contains(u"video");
        });
    };
    const char16_t* names[] = { u"picture.png", u"PICTURE.PNG",    u"Foto.JpEg",     u"song.mp3",       u"clip.MKV",
                                u"drawing.svg", u"icon.svgz",      u"source.ts",     u"archive.tar.gz", u"header.h",
                                u"notes.txt",   u"Makefile",       u"photo.jpg.txt", u"no-extension",   u".png",
                                u"core",        u"movie.mp4.part", u"sound.flac" };
    int media = 0;
    for (const char16_t* name : names) {
        const QString fileName = QString::fromUtf16(name);
        SCOPED_TRACE(fileName.toStdString());
        const bool expected = byDatabase(fileName);
        media += expected ? 1 : 0;
        // The name is put behind a folder, so the check must judge the file name alone.
        EXPECT_EQ(TFileParameterChecker::IsMediaFileName(u"/folder/"_s + fileName), expected);
    }
    EXPECT_GE(media, 5); // the table holds media names at all
}

// Receives the messages of its own messenger and records in Shown the text of the rejected paths
// each time they are to be shown.
class InvalidFiles : public ::testing::Test, public IReceiveMessages {
protected:
    InvalidFiles() { Messenger.AddReceiver(this); }
    ~InvalidFiles() override
    {
        Messenger.RemoveReceiver(this);
        // The parameter manager is one shared instance, so a cmd mode set by one test is reset
        // here before it can reach the next test.
        TParamManager::Instance().SetCmdMode(false);
    }
    void OnMessage(const TMsgInfo& msg) override
    {
        if (msg.Msg == MSG_SHOW_INVALID_FILES)
            Shown << Invalid.GetMsgText();
    }

    // Members are built in declaration order, and each one takes members declared above it, so
    // this order must hold.
    TActionStates States;
    TActionHandler Handler{ States };
    TMessenger Messenger;
    TSourceInfoRoot Root;
    TSources Sources{ Root, Handler, Messenger };
    TInvalidFiles Invalid{ Sources, Messenger };
    QStringList Shown;
};

TEST_F(InvalidFiles, KeepsSortedExactPathsAndShowsThemOnce)
{
    Invalid.Add(u"/b/x.txt"_s);
    Invalid.Add(u"/a/X.txt"_s);
    // Added twice but kept once; the list is sorted and compares paths exactly, so X.txt and x.txt
    // differ.
    Invalid.Add(u"/b/x.txt"_s);
    EXPECT_EQ(Invalid.List(), (QStringList{ u"/a/X.txt"_s, u"/b/x.txt"_s }));
    EXPECT_TRUE(Invalid.ContainsPath(u"/a/X.txt"_s));
    EXPECT_FALSE(Invalid.ContainsPath(u"/a/x.txt"_s));
    EXPECT_EQ(Invalid.GetMsgText(),
              u"Folgende Dateien enthalten binären Inhalt, überschreiten die maximal zulässige Dateigröße "
              "von 40 MB oder enthalten mehr als zwei Millionen Zeilen und wurden aus der Liste entfernt:"
              "\r\n\r\n/a/X.txt\r\n/b/x.txt\r\n"_s);

    Sources.SetSelPath(u"/b/x.txt"_s);
    // The finish message is posted, so it arrives only once posted events are sent; handling it
    // shows the list once, clears a selection that was rejected and empties the list.
    Messenger.InformReceiversUsingPost(MSG_FILE_CHECK_FINISHED);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Sources.SelPath().isEmpty());
    EXPECT_TRUE(Invalid.List().isEmpty());

    // Nothing to show: no message; a selection that was not rejected stays.
    Sources.SetSelPath(u"/c.txt"_s);
    Invalid.HandleFileCheckFinished();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Sources.SelPath(), u"/c.txt"_s);
}

TEST_F(InvalidFiles, CommandLineRunShowsNothingButEmptiesTheList)
{
    TParamManager::Instance().SetCmdMode(true);
    Invalid.Add(u"/a.bin"_s);
    Invalid.HandleFileCheckFinished();
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(Invalid.List().isEmpty());
}

} // namespace
} // namespace pyrax
