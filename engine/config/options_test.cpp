/*
 * Tests how options are stored, using real files in a temporary folder. It covers defaults without
 * a file, a full round trip, the written layout, tolerant reading of a hand-written file, values
 * that do not fit, damaged files, failed saves, saving through a link, and Load and Save on the
 * data folder. UnusualOptions sets every stored field away from its default, so a field that is
 * not written or not read shows up as a difference. TFileSizeLimit makes a write fail part-way.
 */
#include "engine/config/options.h"

#include "runtime/storage/base64.h"
#include "testing/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using testing::TTempDir;

// Makes every write beyond `bytes` fail with EFBIG for this process while it
// lives. Unlike taking away write permission, this also stops root.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        // A write past the limit raises SIGXFSZ, which would end the process; ignoring it makes
        // the write fail with EFBIG instead. The old handler is kept for the destructor.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered and the hard limit keeps its old value, so the destructor
        // may raise the soft limit back.
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        // Active reports whether the limit took effect; the test asserts it, so that a refused
        // setrlimit cannot let a save pass unnoticed.
        FActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit()
    {
        // The limit is restored before the handler, so SIGXFSZ never has its default action while
        // the low limit holds.
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    bool Active() const { return FActive; }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
    bool FActive = false;
};

TOptions UnusualOptions()
{
    // Starts from the defaults, which the constructor sets, and then changes every stored field.
    TOptions o;
    o.FLanguageType = TLanguageType::lngEn;
    o.FLanguageChosen = true;
    o.FCheckForUpdates = true;
    o.FLimitBackups = true;
    o.FMaxBackups = 3;
    o.FConfirmBackupDeletion = false;
    o.FConfirmClearActionList = false;
    // Blanks, non-ASCII letters, the XML special characters "<" and "&", and a character beyond
    // the Basic Multilingual Plane exercise escaping and UTF-8 in both directions.
    o.FDefaultTextEditor = QStringLiteral("/opt/Ed itor/bin/éditeur <x&y> \U0001F600");
    o.FActiveExclusions = { TExclusion::xclFiles, TExclusion::xclFolders };
    o.SetExcludedFoldersText(QStringLiteral("bin\r\nobj/debug\r\nÜbersicht"));
    // Gives three file masks: "*.bak", "*.tmp" and a run of 100 "x" characters.
    o.SetExcludedFilesText(QStringLiteral("*.bak\r\n*.tmp\r\n") + QString(100, QLatin1Char('x')));
    o.FAnsiAsUtf8 = false;
    o.FStartWithFilesTab = true;
    o.FSecondaryProfilePath = QStringLiteral("/srv/geteilte Profile/");
    // The setters change only the Base64 texts, so the filter is rebuilt here to match them.
    o.UpdateExclusionFilter();
    return o;
}

TEST(Options, DefaultsWithoutAFile)
{
    TTempDir dir;
    TOptions o;
    // A missing file answers xlrMissing and leaves every default in place.
    EXPECT_EQ(o.LoadFromFile(dir.filePath(QStringLiteral("Options.xml"))), TXmlLoadResult::xlrMissing);
    EXPECT_EQ(o.FLanguageType, TLanguageType::lngDe);
    EXPECT_FALSE(o.FLanguageChosen); // a fresh installation proposes the system's language
    EXPECT_FALSE(o.FCheckForUpdates);
    EXPECT_FALSE(o.FLimitBackups);
    EXPECT_EQ(o.FMaxBackups, 20);
    EXPECT_TRUE(o.FConfirmBackupDeletion);
    EXPECT_TRUE(o.FConfirmClearActionList);
    EXPECT_TRUE(o.FActiveExclusions.isEmpty());
    EXPECT_TRUE(o.FAnsiAsUtf8);
    EXPECT_FALSE(o.FStartWithFilesTab);
    EXPECT_EQ(o.GetDefaultCodePage(), 65001u);
    o.FAnsiAsUtf8 = false;
    EXPECT_EQ(o.GetDefaultCodePage(), 1252u);
    EXPECT_TRUE(o.ExclusionFilter().Folders().isEmpty());
}

TEST(Options, WrittenReadBackAndCompared)
{
    TTempDir dir;
    const TOptions saved = UnusualOptions();
    // Two missing parent folders check that SaveToFile creates them.
    const QString path = dir.filePath(QStringLiteral("a/b/Options.xml")); // folders created
    const TResult<void, TFileFailure> written = saved.SaveToFile(path);
    ASSERT_TRUE(written) << written.ErrorText().toStdString();

    TOptions loaded;
    ASSERT_EQ(loaded.LoadFromFile(path), TXmlLoadResult::xlrLoaded);
    // StoredPropertyDifferences lists the stored properties whose values differ; the list is
    // printed when it is not empty.
    EXPECT_TRUE(StoredPropertyDifferences(loaded, saved).isEmpty())
        << StoredPropertyDifferences(loaded, saved).join(u',').toStdString();
    EXPECT_EQ(loaded.Version(), 1);
    // The round trip through Base64 keeps the CR LF breaks and the non-ASCII letters of the mask
    // text.
    EXPECT_EQ(loaded.ExcludedFoldersText(), QStringLiteral("bin\r\nobj/debug\r\nÜbersicht"));
    EXPECT_EQ(loaded.ExclusionFilter().Folders(),
              (QStringList{ QStringLiteral("bin"), QStringLiteral("obj/debug"), QStringLiteral("Übersicht") }));
    EXPECT_EQ(loaded.ExclusionFilter().Files().size(), 3);
    EXPECT_EQ(loaded.GetDefaultCodePage(), 1252u);
}

TEST(Options, FileLayout)
{
    TTempDir dir;
    TOptions o;
    o.FActiveExclusions = { TExclusion::xclFolders };
    o.SetExcludedFoldersText(QStringLiteral("bin"));
    const QString path = dir.filePath(QStringLiteral("Options.xml"));
    ASSERT_TRUE(o.SaveToFile(path));

    const QByteArray bytes = dir.readFile(QStringLiteral("Options.xml"));
    // The file begins with a UTF-8 declaration, and the Options root follows on the next line.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Options>\n"));
    // Sets are written in square brackets and Booleans as "False", and the masks appear as their
    // Base64 text.
    EXPECT_TRUE(bytes.contains("<ActiveExclusions>[xclFolders]</ActiveExclusions>"));
    EXPECT_TRUE(bytes.contains("<ExcludedFolders>" + EncodeBase64(u"bin").toUtf8() + "</ExcludedFolders>"));
    EXPECT_TRUE(bytes.contains("<LanguageChosen>False</LanguageChosen>"));

    pugi::xml_document doc;
    ASSERT_EQ(LoadXmlFile(path, doc).Reason(), TXmlLoadResult::xlrLoaded);
    const pugi::xml_node root = doc.child("Options");
    EXPECT_STREQ(root.child("Info").child_value("Version"), "1");
    QStringList names;
    for (pugi::xml_node n : root.child("General").children())
        names << QString::fromUtf8(n.name());
    // The element order must follow the property table, one element for each stored property.
    EXPECT_EQ(names,
              (QStringList{ u"LanguageType"_s, u"LanguageChosen"_s, u"CheckForUpdates"_s, u"LimitBackups"_s,
                            u"MaxBackups"_s, u"ConfirmBackupDeletion"_s, u"ConfirmClearActionList"_s,
                            u"DefaultTextEditor"_s, u"ActiveExclusions"_s, u"ExcludedFolders"_s, u"ExcludedFiles"_s,
                            u"AnsiAsUtf8"_s, u"StartWithFilesTab"_s, u"SecondaryProfilePath"_s }));
}

// A file written by hand: odd letter case, blanks, a set without brackets,
// values that do not fit, unknown and missing elements, compact layout.
TEST(Options, HandWrittenFixture)
{
    TTempDir dir;
    // The mask text holds a blank line, which the filter must drop.
    const QByteArray masks = EncodeBase64(u"bin\r\n\r\nobj").toUtf8();
    const QString path =
        dir.writeFile(QStringLiteral("Options.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Options><Info><Version>7</Version></Info>"
                      "<General><Unknown>1</Unknown>"
                      "<LanguageType> LNGEN </LanguageType><LanguageChosen>true</LanguageChosen>"
                      "<CheckForUpdates>yes</CheckForUpdates><LimitBackups>TRUE</LimitBackups>"
                      "<MaxBackups> 7 </MaxBackups><ConfirmBackupDeletion>False</ConfirmBackupDeletion>"
                      "<DefaultTextEditor>  /usr/bin/kate  </DefaultTextEditor>"
                      "<ActiveExclusions>xclFiles, xclFolders</ActiveExclusions>"
                      "<ExcludedFolders>"
                          + masks
                          + "</ExcludedFolders>"
                            "<AnsiAsUtf8>False</AnsiAsUtf8><StartWithFilesTab>1</StartWithFilesTab>"
                            "<SecondaryProfilePath/></General></Options>");
    TOptions o;
    // Set beforehand, so the test can see the empty element clear it.
    o.FSecondaryProfilePath = QStringLiteral("/before");
    ASSERT_EQ(o.LoadFromFile(path), TXmlLoadResult::xlrLoaded);
    // Version 7 is taken as it stands; reading does not compare it with kOptionsVersion.
    EXPECT_EQ(o.Version(), 7);
    // " LNGEN " is read as lngEn, so enum names are trimmed and read without regard to letter
    // case. Booleans accept "true" and "TRUE" but not "yes" or "1".
    EXPECT_EQ(o.FLanguageType, TLanguageType::lngEn);
    EXPECT_TRUE(o.FLanguageChosen);
    EXPECT_FALSE(o.FCheckForUpdates); // "yes" does not fit: kept
    EXPECT_TRUE(o.FLimitBackups);
    EXPECT_EQ(o.FMaxBackups, 7);
    EXPECT_FALSE(o.FConfirmBackupDeletion);
    EXPECT_TRUE(o.FConfirmClearActionList); // missing: kept
    // Blanks around a text value are kept as they are.
    EXPECT_EQ(o.FDefaultTextEditor, QStringLiteral("  /usr/bin/kate  "));
    // A set written without brackets and in another order still reads.
    EXPECT_EQ(o.FActiveExclusions, (TActiveExclusions{ TExclusion::xclFolders, TExclusion::xclFiles }));
    EXPECT_EQ(o.ExclusionFilter().Folders(), (QStringList{ u"bin"_s, u"obj"_s }));
    // xclFiles is active, but ExcludedFiles is missing, so no file masks exist.
    EXPECT_TRUE(o.ExclusionFilter().Files().isEmpty());
    EXPECT_FALSE(o.FAnsiAsUtf8);
    EXPECT_FALSE(o.FStartWithFilesTab);             // "1" is no Boolean: kept
    EXPECT_TRUE(o.FSecondaryProfilePath.isEmpty()); // an empty element empties
}

TEST(Options, ValuesThatDoNotFitAreIgnored)
{
    struct Case {
        const char* maxBackups;
        int expected;
    };
    // "0" and "-5" fail the setter's count check, while the huge number, the letters and the empty
    // text do not fit an int; only "1" is taken.
    const Case cases[] = { { "0", 20 }, { "-5", 20 }, { "99999999999", 20 }, { "abc", 20 }, { "", 20 }, { "1", 1 } };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(ParseXmlText(QStringLiteral("<Options><General><MaxBackups>%1</MaxBackups>"
                                                "<LanguageType>lngFr</LanguageType></General></Options>")
                                     .arg(QLatin1StringView(c.maxBackups)),
                                 doc));
        TOptions o;
        ASSERT_TRUE(o.ReadFromXml(doc));
        EXPECT_EQ(o.FMaxBackups, c.expected) << c.maxBackups;
        // The test expects "lngFr" to be rejected, which leaves the language at lngDe.
        EXPECT_EQ(o.FLanguageType, TLanguageType::lngDe);
    }
}

TEST(Options, DamagedFilesChangeNothing)
{
    TTempDir dir;
    const QString malformed = dir.writeFile(QStringLiteral("m.xml"), "<Options><General><MaxBackups>3");
    const QString otherRoot =
        dir.writeFile(QStringLiteral("o.xml"), "<Settings><General><MaxBackups>3</MaxBackups></General></Settings>");
    const QString binary = dir.writeFile(QStringLiteral("b.xml"), QByteArray("\0\1\2\xff", 4));
    // Cut-off XML, a different root, binary bytes and a folder path each give a result other than
    // xlrLoaded and leave every default.
    for (const QString& path : { malformed, otherRoot, binary, dir.path() }) {
        TOptions o;
        EXPECT_NE(o.LoadFromFile(path), TXmlLoadResult::xlrLoaded) << path.toStdString();
        EXPECT_TRUE(StoredPropertiesEqual(o, TOptions()));
    }
}

TEST(Options, FailedSaveKeepsTheOldFile)
{
    TTempDir dir;
    // The data folder cannot be created: a file stands where it must be.
    const QString blocker = dir.writeFile(QStringLiteral("Pyrax"), "not a folder");
    TOptions o = UnusualOptions();
    // A file stands where a parent folder must be created, so the save fails and that file keeps
    // its content.
    const TResult<void, TFileFailure> blocked = o.SaveToFile(dir.filePath(QStringLiteral("Pyrax/1.0.0/Options.xml")));
    EXPECT_FALSE(blocked);
    EXPECT_FALSE(blocked.ErrorText().isEmpty());
    EXPECT_EQ(dir.readFile(QStringLiteral("Pyrax")), QByteArray("not a folder"));

    // The file's path is a folder.
    QDir().mkpath(dir.filePath(QStringLiteral("d/Options.xml/keep")));
    // A folder at the file's own path is not replaced, and its content must survive.
    EXPECT_FALSE(o.SaveToFile(dir.filePath(QStringLiteral("d/Options.xml"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("d/Options.xml/keep"))).isDir());

    // Writing fails half-way (the disk is full, say): the old file stays whole
    // and no temporary file is left behind.
    const QString path = dir.filePath(QStringLiteral("w/Options.xml"));
    // A first save with the defaults makes the old file that the failing save must leave alone.
    ASSERT_TRUE(TOptions().SaveToFile(path));
    const QByteArray old = dir.readFile(QStringLiteral("w/Options.xml"));
    {
        // Writes beyond 64 bytes now fail, so the larger document stops part-way.
        TFileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(o.SaveToFile(path));
    }
    // The limit ended with its scope, and the old bytes must be unchanged.
    EXPECT_EQ(dir.readFile(QStringLiteral("w/Options.xml")), old);
    // Only Options.xml remains, so the failed save left no temporary file behind.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("w"))).entryList(QDir::Files), QStringList{ u"Options.xml"_s });
    TOptions loaded;
    loaded.LoadFromFile(path);
    // The kept file loads as the defaults written first, not as UnusualOptions.
    EXPECT_TRUE(StoredPropertiesEqual(loaded, TOptions()));
}

// A data file that is a symbolic link (to a synced folder, say) stays a link.
TEST(Options, SaveWritesThroughALink)
{
    TTempDir dir;
    const QString target = dir.writeFile(u"elsewhere/real.xml"_s, "old");
    const QString link = dir.filePath(u"Options.xml"_s);
    // The link points into another folder; the save must write the target and keep the link.
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(UnusualOptions().SaveToFile(link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    TOptions loaded;
    // Loading the target directly shows that the new content went there.
    ASSERT_EQ(loaded.LoadFromFile(target), TXmlLoadResult::xlrLoaded);
    EXPECT_TRUE(StoredPropertiesEqual(loaded, UnusualOptions()));
}

TEST(Options, SaveAndLoadUseTheDataFolder)
{
    // Clears any instance left by another test, so CreateInstance starts fresh.
    TOptions::FreeInstance();
    TOptions& o = TOptions::CreateInstance();
    EXPECT_EQ(TOptions::Instance(), &o);
    o.FMaxBackups = 42;
    ASSERT_TRUE(o.Save());
    // The test expects Save and Load to use the options file under the generic data location.
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/Pyrax/1.0.0/Options.xml");
    EXPECT_TRUE(QFileInfo::exists(file));
    TOptions loaded;
    EXPECT_EQ(loaded.Load(), TXmlLoadResult::xlrLoaded);
    EXPECT_EQ(loaded.FMaxBackups, 42);
    // The file and the instance are both removed, so later tests see neither.
    QFile::remove(file);
    TOptions::FreeInstance();
    EXPECT_EQ(TOptions::Instance(), nullptr);
}

} // namespace
} // namespace pyrax
