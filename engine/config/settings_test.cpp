/*
 * Tests how TSettings keeps its values: the defaults, a round trip through an XML file, the
 * element layout of a written file, how the main window state is read, how a hand-written file
 * with bad values is tolerated, missing or damaged files, a failed save, and the program-wide
 * instance saving in the data folder. UnusualSettings fills an object with values far from the
 * defaults inside a TTempDir, and ExpectSameStored compares what was saved with what was loaded.
 * The folders named in the path fields must exist, because loading empties paths whose folder is
 * gone.
 */
#include "engine/config/settings.h"

#include "runtime/storage/base64.h"
#include "testing/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using testing::TTempDir;

// Every stored value equal (the debug mode and the centring flag are not stored).
void ExpectSameStored(const TSettings& a, const TSettings& b)
{
    EXPECT_EQ(a.FMainWindow, b.FMainWindow);
    EXPECT_EQ(a.FWindowSizes, b.FWindowSizes);
    EXPECT_EQ(a.FPanelSizes, b.FPanelSizes);
    EXPECT_EQ(a.FColumnWidths, b.FColumnWidths);
    EXPECT_EQ(a.FSorting, b.FSorting);
    EXPECT_EQ(a.FLastPath, b.FLastPath);
    EXPECT_EQ(a.FLastFolderSelPath, b.FLastFolderSelPath);
    EXPECT_EQ(a.FLastProfileImportPath, b.FLastProfileImportPath);
    EXPECT_EQ(a.FLastProfileExportPath, b.FLastProfileExportPath);
    EXPECT_EQ(a.FLastCsvPath, b.FLastCsvPath);
    // Compares the values listed in the stored property table, which covers fields not compared
    // above; on failure the message names each differing property, joined by commas.
    EXPECT_TRUE(StoredPropertiesEqual(a, b)) << StoredPropertyDifferences(a, b).join(u',').toStdString();
}

// Each value set here differs from its default, so the round trip fails if any stored value is
// dropped or left at its default.
TSettings UnusualSettings(const TTempDir& dir)
{
    // The argument is the editor font size; FileLayout expects it written as "12" under Preview.
    TSettings s(12);
    s.FMainWindow = { -1200, 30, 1000, 700, TWindowState::wsNormal };
    // Only the size is known; FileLayout expects Height "480" under ProfileWindow, with no
    // position or state.
    s.WindowSize(TSizedWindow::swProfile) = { std::nullopt, std::nullopt, 640, 480, std::nullopt };
    s.WindowSize(TSizedWindow::swTasks).Width = 300; // height unknown
    s.PanelSize(TStoredPanel::spActionList) = 250;
    s.PanelSize(TStoredPanel::spAction) = 180;
    // Column 11 with width 0 is still written (FileLayout checks LvFiles_Col11), so zero widths
    // are not dropped on save.
    s.ColumnWidths(TStoredListView::slvFiles) = { { 0, 200 }, { 1, 80 }, { 11, 0 } };
    s.ColumnWidths(TStoredListView::slvOutputFiles) = { { 2, 55 } };
    s.FIncludeSubFolders = false;
    s.FRealtimePreview = false;
    s.FSorting.FKind = TFileProperty::sokModificationDate;
    s.FSorting.FDirection = TSortDirection::sodDown;
    s.FSorting.FNumbersByValue = false;
    s.FSorting.FIgnoreLeadingZeros = true;
    s.FVSyncScrolling = false;
    s.FJumpToFirstChange = false;
    s.FFileSearchSubFolders = true;
    // Existing folders, one with characters outside Windows-1252 and a long name.
    s.FLastPath = dir.path() + QLatin1Char('/');
    // The folder is created because loading empties a path whose folder no longer exists.
    QDir().mkpath(dir.filePath(u"Ärger ✓"_s));
    s.FLastFolderSelPath = dir.filePath(u"Ärger ✓"_s);
    const QString deep = dir.filePath(QString(90, QLatin1Char('d')));
    QDir().mkpath(deep);
    s.FLastProfileImportPath = deep;
    // An empty path must load back empty.
    s.FLastProfileExportPath.clear();
    s.FLastCsvPath = dir.filePath(u"Ärger ✓"_s);
    return s;
}

TEST(Settings, Defaults)
{
    const TSettings s;
    EXPECT_TRUE(s.FIncludeSubFolders);
    EXPECT_TRUE(s.FRealtimePreview);
    EXPECT_TRUE(s.FVSyncScrolling);
    EXPECT_TRUE(s.FJumpToFirstChange);
    EXPECT_FALSE(s.FFileSearchSubFolders);
    EXPECT_FALSE(s.FDebugMode);
    EXPECT_EQ(s.FEditorFontSize, TSettings::kDefaultEditorFontSize);
    EXPECT_EQ(TSettings(14).FEditorFontSize, 14);
    // A font size of 0 falls back to the default.
    EXPECT_EQ(TSettings(0).FEditorFontSize, TSettings::kDefaultEditorFontSize);
    EXPECT_EQ(s.FSorting.FKind, TFileProperty::sokName);
    EXPECT_EQ(s.FSorting.FDirection, TSortDirection::sodUp);
    EXPECT_TRUE(s.FSorting.FNumbersByValue);
    EXPECT_FALSE(s.FSorting.FIgnoreLeadingZeros);
    EXPECT_FALSE(s.FMainWindow.Left.has_value());
}

TEST(Settings, WrittenReadBackAndCompared)
{
    TTempDir dir;
    const TSettings saved = UnusualSettings(dir);
    // The "data" subfolder does not exist yet, so this save succeeds only if SaveToFile creates
    // missing folders.
    const QString path = dir.filePath(u"data/Settings.xml"_s);
    const TResult<void, TFileFailure> written = saved.SaveToFile(path);
    ASSERT_TRUE(written) << written.ErrorText().toStdString();

    TSettings loaded;
    ASSERT_EQ(loaded.LoadFromFile(path), TXmlLoadResult::xlrLoaded);
    // A file with main window bounds loaded, so the window is not to be centred.
    EXPECT_FALSE(loaded.CenterMainWindow());
    ExpectSameStored(loaded, saved);
    EXPECT_EQ(loaded.FLastFolderSelPath, dir.filePath(u"Ärger ✓"_s));
}

TEST(Settings, FileLayout)
{
    TTempDir dir;
    TSettings s = UnusualSettings(dir);
    const QString plain = s.FLastPath;
    const QString path = dir.filePath(u"Settings.xml"_s);
    ASSERT_TRUE(s.SaveToFile(path));
    // Base64 encoding happens only in the written file; the object's fields keep the plain path.
    EXPECT_EQ(s.FLastPath, plain); // the object keeps its paths plain

    pugi::xml_document doc;
    ASSERT_EQ(LoadXmlFile(path, doc).Reason(), TXmlLoadResult::xlrLoaded);
    const pugi::xml_node root = doc.child("Settings");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root.child("Info"));
    const pugi::xml_node main = root.child("PositionsAndDimensions").child("MainWindow");
    EXPECT_STREQ(main.child_value("Left"), "-1200");
    EXPECT_STREQ(main.child_value("WindowState"), "wsNormal");
    EXPECT_STREQ(root.child("PositionsAndDimensions").child("ProfileWindow").child_value("Height"), "480");
    EXPECT_STREQ(root.child("PositionsAndDimensions").child("ActionPanel").child_value("Height"), "180");
    EXPECT_STREQ(root.child("ListViews").child("LvFiles_Col11").child_value("Width"), "0");
    EXPECT_STREQ(root.child("ListViews").child("LvOutputFiles_Col2").child_value("Width"), "55");
    // Booleans are written with a capital first letter, as "True" and "False".
    EXPECT_STREQ(root.child("General").child_value("RealtimePreview"), "False");
    EXPECT_STREQ(root.child("Sorting").child_value("Kind"), "sokModificationDate");
    EXPECT_STREQ(root.child("Sorting").child_value("Direction"), "sodDown");
    EXPECT_EQ(XmlText(root.child("History").child("LastPath")), EncodeBase64(plain));
    EXPECT_STREQ(root.child("Preview").child_value("EditorFontSize"), "12");

    // The element order of History is checked, with the FileSearchSubFolders flag placed among the
    // paths.
    QStringList history;
    for (pugi::xml_node n : root.child("History").children())
        history << QString::fromUtf8(n.name());
    EXPECT_EQ(history, (QStringList{ u"LastPath"_s, u"LastFolderSelPath"_s, u"FileSearchSubFolders"_s,
                                     u"LastProfileImportPath"_s, u"LastProfileExportPath"_s, u"LastCsvPath"_s }));
}

TEST(Settings, MainWindowState)
{
    struct Case {
        const char* state;
        std::optional<TWindowState> expected;
        bool boundsApplied;
    };
    // wsMaximized keeps its state but drops the bounds, wsMinimized loads as wsNormal, and an
    // unknown name such as wsFullScreen leaves the state unset while the bounds still apply.
    const Case cases[] = {
        { "wsMaximized", TWindowState::wsMaximized, false },
        { "wsMinimized", TWindowState::wsNormal, true },
        { "wsNormal", TWindowState::wsNormal, true },
        { "wsFullScreen", std::nullopt, true },
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(ParseXmlText(QStringLiteral("<Settings><PositionsAndDimensions><MainWindow>"
                                                "<Left>10</Left><Top>20</Top><Width>800</Width><Height>600</Height>"
                                                "<WindowState>%1</WindowState></MainWindow>"
                                                "</PositionsAndDimensions></Settings>")
                                     .arg(QLatin1StringView(c.state)),
                                 doc));
        TSettings s;
        // ReadFromXml takes an already parsed document, so no file is involved.
        ASSERT_TRUE(s.ReadFromXml(doc));
        EXPECT_EQ(s.FMainWindow.State, c.expected) << c.state;
        EXPECT_EQ(s.FMainWindow.Left.has_value(), c.boundsApplied) << c.state;
        EXPECT_EQ(s.FMainWindow.Height.has_value(), c.boundsApplied) << c.state;
    }
}

// A file written by hand: values that do not fit, unknown elements, odd column
// names, compact layout; paths that are gone or not Base64.
TEST(Settings, HandWrittenFixture)
{
    TTempDir dir;
    const QByteArray kept = EncodeBase64(dir.path()).toUtf8();
    const QByteArray gone = EncodeBase64(dir.filePath(u"deleted"_s)).toUtf8();
    const QString path = dir.writeFile(
        u"Settings.xml"_s,
        "<Settings><PositionsAndDimensions>"
        "<MainWindow><Left>abc</Left><Top>-5</Top><Width>0</Width><Height>  480 </Height></MainWindow>"
        "<TasksWindow><Width>-3</Width><Height>400</Height></TasksWindow>"
        "<MemoPanel><Width>99999999999</Width></MemoPanel><ActionListPanel><Width>300</Width></ActionListPanel>"
        "</PositionsAndDimensions>"
        "<ListViews><LvFiles_Col0><Width>120</Width></LvFiles_Col0><LvFiles_Col3><Width>x</Width></LvFiles_Col3>"
        "<LvFiles_ColA><Width>9</Width></LvFiles_ColA><LvFiles_Col><Width>9</Width></LvFiles_Col>"
        "<LvFiles_Col9999><Width>9</Width></LvFiles_Col9999>"
        "<LvFilteredFiles_Col2><Width>33</Width></LvFilteredFiles_Col2><Other><Width>1</Width></Other></ListViews>"
        "<General><RealtimePreview>false</RealtimePreview><Unknown/></General>"
        "<Sorting><Kind>SOKSIZE</Kind><Direction>sodSideways</Direction><NumbersByValue>False</NumbersByValue></"
        "Sorting>"
        "<History><LastPath>"
            + kept + "</LastPath><LastFolderSelPath>" + gone
            + "</LastFolderSelPath>"
              "<LastProfileImportPath>***</LastProfileImportPath><FileSearchSubFolders>True</FileSearchSubFolders></"
              "History>"
              "<Preview><EditorFontSize>0</EditorFontSize><JumpToFirstChange>False</JumpToFirstChange></Preview>"
              "</Settings>");
    // The file's EditorFontSize of 0 is not applied, so this 11 stays (see the check of
    // FEditorFontSize below).
    TSettings s(11);
    ASSERT_EQ(s.LoadFromFile(path), TXmlLoadResult::xlrLoaded);
    // "abc" is not a number and Width 0 is rejected, so both stay unset; "  480 " is read despite
    // the spaces, and the negative Top of -5 is kept.
    EXPECT_EQ(s.FMainWindow.Left, std::nullopt);
    EXPECT_EQ(s.FMainWindow.Top, -5);
    EXPECT_EQ(s.FMainWindow.Width, std::nullopt);
    EXPECT_EQ(s.FMainWindow.Height, 480);
    // A negative width of -3 is rejected, and 99999999999 for the memo panel does not fit into an
    // int.
    EXPECT_EQ(s.WindowSize(TSizedWindow::swTasks).Width, std::nullopt);
    EXPECT_EQ(s.WindowSize(TSizedWindow::swTasks).Height, 400);
    EXPECT_EQ(s.PanelSize(TStoredPanel::spMemo), std::nullopt);
    EXPECT_EQ(s.PanelSize(TStoredPanel::spActionList), 300);
    // Only Col0 survives: "x" is no width, "ColA" and "Col" have no column number, and Col9999 is
    // dropped; the element "Other" matches no list view.
    EXPECT_EQ(s.ColumnWidths(TStoredListView::slvFiles), (QMap<int, int>{ { 0, 120 } }));
    EXPECT_EQ(s.ColumnWidths(TStoredListView::slvFilteredFiles), (QMap<int, int>{ { 2, 33 } }));
    EXPECT_TRUE(s.ColumnWidths(TStoredListView::slvExceptionInfo).isEmpty());
    // Lowercase "false" is accepted for a boolean.
    EXPECT_FALSE(s.FRealtimePreview);
    EXPECT_TRUE(s.FIncludeSubFolders);
    // "SOKSIZE" matches sokSize regardless of case; the unknown "sodSideways" leaves the default
    // sodUp.
    EXPECT_EQ(s.FSorting.FKind, TFileProperty::sokSize);
    EXPECT_EQ(s.FSorting.FDirection, TSortDirection::sodUp);
    EXPECT_FALSE(s.FSorting.FNumbersByValue);
    EXPECT_EQ(s.FLastPath, dir.path());
    EXPECT_TRUE(s.FLastFolderSelPath.isEmpty()); // its folder was deleted
    // "***" is not Base64, so the path stays empty.
    EXPECT_TRUE(s.FLastProfileImportPath.isEmpty());
    EXPECT_TRUE(s.FFileSearchSubFolders);
    EXPECT_EQ(s.FEditorFontSize, 11);
    EXPECT_FALSE(s.FJumpToFirstChange);
    // A file that loaded means no centring, even though Left and Width were rejected.
    EXPECT_FALSE(s.CenterMainWindow());
}

TEST(Settings, MissingOrDamagedFile)
{
    TTempDir dir;
    const QString malformed = dir.writeFile(u"m.xml"_s, "<Settings><General>");
    const QString otherRoot = dir.writeFile(u"o.xml"_s, "<Options/>");
    // A missing file, an unclosed element and a file whose root is not Settings.
    for (const QString& path : { dir.filePath(u"none.xml"_s), malformed, otherRoot }) {
        TSettings s;
        s.FLastPath = dir.filePath(u"gone"_s);
        s.FLastProfileExportPath = dir.path();
        // The result is not xlrLoaded, but the pre-set fields still go through the load.
        EXPECT_NE(s.LoadFromFile(path), TXmlLoadResult::xlrLoaded);
        EXPECT_TRUE(s.CenterMainWindow());
        EXPECT_TRUE(s.FLastPath.isEmpty()); // the folder check runs also without a file
        // A path to an existing folder is kept.
        EXPECT_EQ(s.FLastProfileExportPath, dir.path());
        EXPECT_TRUE(s.FRealtimePreview);
    }
}

TEST(Settings, FailedSaveKeepsWhatIsThere)
{
    TTempDir dir;
    // A file named Pyrax blocks creating the folder Pyrax/1.0.0, so the save must fail and leave
    // the file's content alone.
    dir.writeFile(u"Pyrax"_s, "a file");
    TSettings s;
    EXPECT_FALSE(s.SaveToFile(dir.filePath(u"Pyrax/1.0.0/Settings.xml"_s)));
    EXPECT_EQ(dir.readFile(u"Pyrax"_s), QByteArray("a file"));
}

TEST(Settings, SaveAndLoadUseTheDataFolder)
{
    // Freed first, so CreateInstance builds a new instance with font size 13.
    TSettings::FreeInstance();
    TSettings& s = TSettings::CreateInstance(13);
    EXPECT_EQ(TSettings::Instance(), &s);
    s.FVSyncScrolling = false;
    ASSERT_TRUE(s.Save());
    // Save and Load use GenericDataLocation/Pyrax/1.0.0/Settings.xml.
    const QString file =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Pyrax/1.0.0/Settings.xml"_s;
    EXPECT_TRUE(QFileInfo::exists(file));
    TSettings loaded;
    EXPECT_EQ(loaded.Load(), TXmlLoadResult::xlrLoaded);
    EXPECT_FALSE(loaded.FVSyncScrolling);
    EXPECT_EQ(loaded.FEditorFontSize, 13);
    // The file lies outside any TTempDir, so the test removes it itself.
    QFile::remove(file);
    TSettings::FreeInstance();
    EXPECT_EQ(TSettings::Instance(), nullptr);
}

} // namespace
} // namespace pyrax
