#include "engine/sources/searchhistory.h"

#include "engine/config/pathes.h"
#include "testing/tempdir.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

TEST(SearchHistory, KeepsFifteenMostRecentFirst)
{
    testing::TTempDir dir;
    const QString file = dir.filePath(u"data/RecentlyUsedSearchFilters.dat"_s);
    TSearchFilterHistory history(file);
    EXPECT_EQ(history.Count(), 0); // no file yet
    for (int i = 1; i <= 16; ++i)
        history.Add(u"*.f%1"_s.arg(i));
    ASSERT_EQ(history.Count(), 15);
    EXPECT_EQ(history.GetItem(0), u"*.f16"_s);
    EXPECT_EQ(history.GetItem(14), u"*.f2"_s); // the oldest was dropped
    // A listed entry (letter case aside) moves to the head; nothing is dropped.
    history.Add(u"*.F9"_s);
    EXPECT_EQ(history.Count(), 15);
    EXPECT_EQ(history.GetItem(0), u"*.f9"_s);
    EXPECT_EQ(history.GetItem(1), u"*.f16"_s);
    history.Add(QString());
    EXPECT_EQ(history.Count(), 15);
    EXPECT_EQ(history.GetItem(99), QString());

    // The file was written (its folder created) and reads back the same.
    TSearchFilterHistory again(file);
    EXPECT_EQ(again.Items(), history.Items());
}

TEST(SearchHistory, WritesUtf8LinesWithCrLf)
{
    testing::TTempDir dir;
    TSearchFilterHistory history(dir.filePath(u"filters.dat"_s));
    history.Add(u"*.txt"_s);
    history.Add(u"Grüße €*.csv"_s);
    EXPECT_EQ(dir.readFile(u"filters.dat"_s), QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                         "e \xe2\x82\xac*.csv\r\n*.txt\r\n"));
}

TEST(SearchHistory, ReadsEveryEncodingOfOlderFiles)
{
    testing::TTempDir dir;
    struct Case {
        QByteArray bytes;
        QStringList entries;
    };
    const Case cases[] = {
        { "Gr\xfc\xdf"
          "e\r\n*.txt\r\n",
          { u"Grüße"_s, u"*.txt"_s } }, // Windows-1252
        { "Gr\xc3\xbc\xc3\x9f"
          "e\n*.TXT\r\n*.txt",
          { u"Grüße"_s, u"*.TXT"_s } }, // UTF-8, duplicate left out
        { QByteArray("\xff\xfe"
                     "a\0\r\0\n\0b\0",
                     10),
          { u"a"_s, u"b"_s } }, // UTF-16 with its mark
        { "\xef\xbb\xbf"
          "x\r\n\r\ny",
          { u"x"_s, u"y"_s } },                                            // empty lines are no entries
        { QByteArray("ok\r\nbin\0ary\r\n\x01\x02\r\n", 16), { u"ok"_s } }, // control characters
        { "", {} },
    };
    for (const Case& c : cases) {
        dir.writeFile(u"f.dat"_s, c.bytes);
        TSearchFilterHistory history(dir.filePath(u"f.dat"_s));
        EXPECT_EQ(history.Items(), c.entries) << c.bytes.toHex().toStdString();
    }
    // A file far too large to be a history is ignored as a whole.
    dir.writeFile(u"big.dat"_s, QByteArray(TSearchHistory::kMaxFileBytes + 1, 'a'));
    EXPECT_EQ(TSearchFilterHistory(dir.filePath(u"big.dat"_s)).Count(), 0);
    // More than 15 lines: the first 15 are read.
    QByteArray many;
    for (int i = 0; i < 20; ++i)
        many += "m" + QByteArray::number(i) + "\r\n";
    dir.writeFile(u"many.dat"_s, many);
    const TSearchFilterHistory history(dir.filePath(u"many.dat"_s));
    EXPECT_EQ(history.Count(), 15);
    EXPECT_EQ(history.GetItem(14), u"m14"_s);
}

TEST(SearchHistory, FolderHistoryKeepsExistingFoldersExactly)
{
    testing::TTempDir dir;
    QDir(dir.path()).mkpath(u"Work"_s);
    QDir(dir.path()).mkpath(u"work"_s);
    const QString work = dir.filePath(u"Work"_s);
    const QString lower = dir.filePath(u"work"_s);
    const QString gone = dir.filePath(u"gone"_s);
    dir.writeFile(u"folders.dat"_s,
                  (gone + u"\r\n"_s + work + u"\r\n\r\n"_s + lower + u"\r\n"_s + work + u"\r\n"_s).toUtf8());
    TSearchFolderHistory history(dir.filePath(u"folders.dat"_s));
    // Paths differing only in letter case are different folders.
    EXPECT_EQ(history.Items(), QStringList({ work, lower }));
    history.Add(lower);
    EXPECT_EQ(history.Items(), QStringList({ lower, work }));
    history.Reload();
    EXPECT_EQ(history.Items(), QStringList({ lower, work }));
}

TEST(SearchHistory, FailedSaveKeepsTheListInMemory)
{
    testing::TTempDir dir;
    dir.writeFile(u"file"_s, "x");
    // The history's folder would have to be inside a file: it cannot be created.
    TSearchFilterHistory history(dir.filePath(u"file/filters.dat"_s));
    history.Add(u"*.txt"_s);
    EXPECT_EQ(history.Items(), QStringList({ u"*.txt"_s }));
    EXPECT_EQ(dir.readFile(u"file"_s), QByteArray("x"));
}

TEST(SearchHistory, ProgramWideHistoriesLiveInTheDataFolder)
{
    EXPECT_EQ(TSearchFolderHistory::Instance(), nullptr);
    TSearchFolderHistory& folders = TSearchFolderHistory::CreateInstance();
    TSearchFilterHistory& filters = TSearchFilterHistory::CreateInstance();
    EXPECT_EQ(folders.FileName(), GetPathes().OfFile.RecentlyUsedSearchFolders);
    EXPECT_EQ(filters.FileName(), GetPathes().OfFile.RecentlyUsedSearchFilters);
    EXPECT_EQ(TSearchFilterHistory::Instance(), &filters);
    filters.Add(u"*.ini"_s);
    TSearchFilterHistory::FreeInstance();
    TSearchFolderHistory::FreeInstance();
    EXPECT_EQ(TSearchFilterHistory::Instance(), nullptr);
    EXPECT_EQ(TSearchFilterHistory().GetItem(0), u"*.ini"_s);
    QFile::remove(GetPathes().OfFile.RecentlyUsedSearchFilters);
}

} // namespace
} // namespace pyrax
