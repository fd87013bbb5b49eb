// Folder selection lists: the bytes written, reading them back, and a list
// that cannot be written.

#include "ui/filelists/folderselectionlist.h"

#include "engine/config/settings.h"
#include "testing/tempdir.h"
#include "ui/shell/fakeservices_test.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// Entries without "*" are dropped, and "ü" is written as its two UTF-8 bytes. A list that holds
// only dropped entries still writes a file, but an empty one.
TEST(FolderSelectionList, WritesOnlyFoldersWithAllTheirContentOneALineInUtf8)
{
    testing::TTempDir dir;
    const QString file = dir.filePath(u"Auswahl.fsl"_s);
    ASSERT_TRUE(WriteFolderSelectionList(
        file, { u"/home/u/Projekte/*"_s, u"/home/u/notiz.txt"_s, u"/home/u/Müll/*"_s, u"/home/u/halb/"_s }));
    EXPECT_EQ(dir.readFile(u"Auswahl.fsl"_s), QByteArray("/home/u/Projekte/*\r\n/home/u/M\xc3\xbcll/*\r\n"));

    ASSERT_TRUE(WriteFolderSelectionList(file, { u"/home/u/notiz.txt"_s }));
    EXPECT_EQ(dir.readFile(u"Auswahl.fsl"_s), QByteArray());
}

TEST(FolderSelectionList, ReadsEveryLineInUtf8OrWindows1252)
{
    testing::TTempDir dir;
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Entries;
    } cases[] = {
        { "CR LF", "/a/*\r\n/b/c.txt\r\n", { u"/a/*"_s, u"/b/c.txt"_s } },
        { "LF and no last line break", "/a/*\n/b/*", { u"/a/*"_s, u"/b/*"_s } },
        { "UTF-8", "/M\xc3\xbcll/*\r\n", { u"/Müll/*"_s } },
        { "Windows-1252", "/M\xfcll/*\r\n", { u"/Müll/*"_s } },
        { "empty lines", "\r\n/a/*\r\n\r\n", { u"/a/*"_s } },
        { "nothing", "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same file is overwritten for each case.
        const QString file = dir.writeFile(u"list.fsl"_s, c.Bytes);
        QStringList entries;
        ASSERT_TRUE(ReadFolderSelectionList(file, entries));
        EXPECT_EQ(entries, c.Entries);
    }
    // The preset "old" shows that a failed read clears the entries.
    QStringList entries{ u"old"_s };
    EXPECT_FALSE(ReadFolderSelectionList(dir.filePath(u"missing.fsl"_s), entries));
    EXPECT_TRUE(entries.isEmpty());
    // A folder is not a regular file, so reading it fails.
    EXPECT_FALSE(ReadFolderSelectionList(dir.path(), entries));
}

TEST(FolderSelectionList, SaveDialogRemembersTheFolderAndReportsAListThatCannotBeWritten)
{
    testing::TTempDir dir;
    testing::TFakeDesktop desktop;
    // SaveFolderSelectionList stores the list folder in the settings, so an instance is needed; it
    // is freed at the end.
    TSettings::CreateInstance();

    desktop.Ui->SaveFile = dir.filePath(u"lists/Auswahl.fsl"_s);
    // Writing "keep.txt" creates the "lists" folder that the first save needs.
    dir.writeFile(u"lists/keep.txt"_s, "");
    EXPECT_TRUE(SaveFolderSelectionList(nullptr, { u"/a/*"_s }));
    EXPECT_EQ(dir.readFile(u"lists/Auswahl.fsl"_s), QByteArray("/a/*\r\n"));
    EXPECT_EQ(TSettings::Instance()->FLastFolderSelPath, dir.filePath(u"lists/"_s));
    EXPECT_TRUE(desktop.Answerer->Messages.isEmpty());

    // A folder that does not exist: reported, nothing written, no crash.
    desktop.Ui->SaveFile = dir.filePath(u"gone/Auswahl.fsl"_s);
    EXPECT_FALSE(SaveFolderSelectionList(nullptr, { u"/a/*"_s }));
    ASSERT_EQ(desktop.Answerer->Messages.size(), 1);
    EXPECT_TRUE(desktop.Answerer->Messages.front().contains(desktop.Ui->SaveFile));
    EXPECT_TRUE(desktop.Ui->Asked.back().contains(dir.filePath(u"lists/"_s)));

    // An empty SaveFile acts like a cancelled dialog: false is returned and no new message
    // appears.
    desktop.Ui->SaveFile.clear();
    EXPECT_FALSE(SaveFolderSelectionList(nullptr, { u"/a/*"_s }));
    EXPECT_EQ(desktop.Answerer->Messages.size(), 1);
    TSettings::FreeInstance();
}

} // namespace
} // namespace pyrax
