/*
 * Tests of TFileInfo's defaults and path parts and of TFileInfoReader, each on files it writes
 * into its own TTempDir. The reading tests check the cleaned full path, the dates in local time,
 * the size, the mark and the code pages. They also check that a vanished file keeps its old write
 * time and that dates and sizes agree with QFileInfo for a file, a link and a folder. A failing
 * path must leave `info` untouched and append its registered German reason. The image index must
 * come from the static provider.
 */
#include "engine/sources/fileinfo.h"

#include "runtime/encodings/ansi.h"
#include "runtime/system/translation.h"
#include "testing/tempdir.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(FileInfo, StartsEmptyInTheAnsiCodePage)
{
    const TFileInfo info;
    EXPECT_EQ(info.Size(), 0);
    EXPECT_EQ(info.Bom(), TBomType::bomUnknown);
    EXPECT_EQ(info.NewBOM(), TBomType::bomUnknown);
    // The default constructor gives both code pages the system's ANSI page, while both marks stay
    // bomUnknown.
    EXPECT_EQ(info.CodePage(), SystemAnsiCodePage());
    EXPECT_EQ(info.NewCodePage(), SystemAnsiCodePage());
    EXPECT_EQ(info.ImageIndex(), -1);
}

TEST(FileInfo, PathParts)
{
    TFileInfo info;
    info.SetFullPath(QStringLiteral("/data/texts/report.final.txt"));
    EXPECT_EQ(info.Path(), QStringLiteral("/data/texts/"));
    EXPECT_EQ(info.Name(), QStringLiteral("report.final.txt"));
    EXPECT_EQ(info.Extension(), QStringLiteral(".txt"));
    info.SetFullPath(QStringLiteral("/data/Makefile"));
    EXPECT_EQ(info.Extension(), QString());
    // The folder "u.v" holds a dot, so the extension must be looked for in the name alone, where
    // ".bashrc" has only a leading dot.
    info.SetFullPath(QStringLiteral("/home/u.v/.bashrc"));
    EXPECT_EQ(info.Extension(), QString());
}

TEST(FileInfoReader, ReadsPathDatesSizeMarkAndCodePage)
{
    testing::TTempDir dir;
    // The length 6 is given because the bytes hold NULs: a two-byte UTF-16LE mark, then "a" and
    // "b" of two bytes each.
    const QString path = dir.writeFile(QStringLiteral("sub/a.txt"), QByteArray("\xFF\xFE"
                                                                               "a\0b\0",
                                                                               6));
    TFileInfoReader reader;
    TFileInfo info;
    // Folder "x" does not exist, yet the read succeeds and the full path equals the written one,
    // so "." and "x/.." are removed from the text alone.
    ASSERT_TRUE(reader.ReadFileInfo(dir.path() + QStringLiteral("/sub/./x/../a.txt"), info, 65001));
    EXPECT_EQ(info.FullPath(), path);
    EXPECT_EQ(info.Size(), 6);
    EXPECT_EQ(info.Bom(), TBomType::bomUTF16LE);
    // The mark decides the page; the default 65001 passed in is not used here.
    EXPECT_EQ(info.CodePage(), 1200u);
    EXPECT_EQ(info.NewBOM(), TBomType::bomUTF16LE);
    EXPECT_EQ(info.NewCodePage(), 1200u);
    EXPECT_TRUE(info.LastModified().isValid());
    EXPECT_TRUE(info.Created().isValid());
    EXPECT_EQ(info.LastModified().timeSpec(), Qt::LocalTime);
    EXPECT_TRUE(reader.List().isEmpty());

    // ASCII files take the default code page they are read with.
    const QString ascii = dir.writeFile(QStringLiteral("b.txt"), "plain");
    ASSERT_TRUE(reader.ReadFileInfo(ascii, info, 65001));
    EXPECT_EQ(info.CodePage(), 65001u);
    EXPECT_EQ(info.Bom(), TBomType::bomUnknown);
}

TEST(FileInfoReader, RereadsTheLastWriteTime)
{
    testing::TTempDir dir;
    const QString path = dir.writeFile(QStringLiteral("a.txt"), "x");
    TFileInfoReader reader;
    TFileInfo info;
    ASSERT_TRUE(reader.ReadBasicFileInfo(path, info));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The new time is written through QFile, so only a real reread can make LastModified() equal
    // it.
    const QDateTime later = info.LastModified().addSecs(60);
    ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
    file.close();
    info.RereadLastModifiedDate();
    EXPECT_EQ(info.LastModified(), later);
    // A file that vanished keeps the old value.
    QFile::remove(path);
    // The file is gone, so the status read fails and the value from the last reread must stay.
    info.RereadLastModifiedDate();
    EXPECT_EQ(info.LastModified(), later);
}

// The dates and size come from one call and equal what QFileInfo reads.
TEST(FileInfoReader, DatesAndSizeAreThoseQFileInfoReads)
{
    testing::TTempDir dir;
    const QString file = dir.writeFile(QStringLiteral("a.txt"), "four");
    // A write time with a fraction of a millisecond.
    const timespec times[2] = { { 1'600'000'000, 123'456'789 }, { 1'700'000'000, 987'654'321 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    // The link is followed, so it reports the file's dates and size; the folder reports size 0,
    // since QFileInfo's isFile() is false there.
    for (const QString& path : { file, link, dir.path() }) {
        SCOPED_TRACE(path.toStdString());
        TFileInfoReader reader;
        TFileInfo info;
        ASSERT_TRUE(reader.ReadBasicFileInfo(path, info));
        const QFileInfo expected(path);
        EXPECT_EQ(info.LastModified(), expected.lastModified().toLocalTime());
        EXPECT_EQ(info.LastModified().timeSpec(), expected.lastModified().toLocalTime().timeSpec());
        const QDateTime birth = expected.birthTime();
        // Where the file system gives no birth time, Created() is expected to equal the
        // modification time.
        EXPECT_EQ(info.Created(), birth.isValid() ? birth.toLocalTime() : expected.lastModified().toLocalTime());
        EXPECT_EQ(info.Size(), expected.isFile() ? expected.size() : 0);
    }
    TFileInfoReader reader;
    TFileInfo info;
    ASSERT_TRUE(reader.ReadBasicFileInfo(file, info));
    EXPECT_EQ(info.LastModified().toMSecsSinceEpoch(), qint64{ 1'700'000'000'987 });
    EXPECT_EQ(info.Size(), 4);
}

TEST(FileInfoReader, FailuresAreCollectedWithTheirReason)
{
    testing::TTempDir dir;
    TFileInfoReader reader;
    struct Case {
        QString Path;
        const char16_t* Reason;
    };
    const Case cases[] = {
        { dir.filePath(QStringLiteral("no-folder/a.txt")), u"Der angegebene Pfad wurde nicht gefunden" },
        { dir.filePath(QStringLiteral("missing.txt")), u"Die angegebene Datei wurde nicht gefunden" },
        { dir.filePath(QString(300, QLatin1Char('n'))), u"Der angegebene Pfad ist zu lang" },
        { QStringLiteral("a") + QChar(0) + QStringLiteral("b"), u"Ungültige Zeichen im Pfad" },
        { QString(), u"Das Pfadformat wird nicht unterstützt" },
    };
    for (const Case& c : cases) {
        TFileInfo info;
        info.SetSize(77);
        EXPECT_FALSE(reader.ReadFileInfo(c.Path, info, 1252));
        EXPECT_EQ(info.Size(), 77); // not read, so unchanged
    }
    const QList<TExceptionInfo> list = reader.List();
    // Each failing path adds exactly one entry, in the cases' order, so list[i] pairs with
    // cases[i].
    ASSERT_EQ(list.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].ExceptionMsg(), QString::fromUtf16(cases[i].Reason));
        // The reader's constructor registers every reason, so each one can be translated.
        EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(list[i].ExceptionMsg()));
    }
    EXPECT_EQ(list[0].Name(), cases[0].Path);
    EXPECT_EQ(list[0].GetExceptionMsg(), Tr(list[0].ExceptionMsg()));
    reader.ClearList();
    EXPECT_TRUE(reader.List().isEmpty());
}

int FakeImageIndex(const QString& path)
{
    return path.endsWith(QStringLiteral(".txt")) ? 3 : 0;
}

TEST(FileInfoReader, AsksForTheImageIndex)
{
    testing::TTempDir dir;
    // The provider is static and shared by every TFileInfo, so it is reset to null at the end to
    // keep other tests at -1.
    TFileInfo::SetImageIndexProvider(&FakeImageIndex);
    TFileInfo info;
    TFileInfoReader reader;
    ASSERT_TRUE(reader.ReadBasicFileInfo(dir.writeFile(QStringLiteral("a.txt"), "x"), info));
    EXPECT_EQ(info.ImageIndex(), 3);
    TFileInfo::SetImageIndexProvider(nullptr);
    // The same entry now gives -1, so ImageIndex() asks the provider on each call rather than
    // keeping a value read earlier.
    EXPECT_EQ(info.ImageIndex(), -1);
}

} // namespace
} // namespace pyrax
