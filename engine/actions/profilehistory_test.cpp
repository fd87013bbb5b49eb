/*
 * Tests TProfileHistory against the program's configured paths. The fixture deletes the profiles
 * folder and the history file before and after each test, so every test starts with no profiles
 * and no stored list. TouchProfile creates an empty user profile file so that the existence check
 * passes, User builds a user entry in "Allgemein", and Names returns the entry names newest first
 * for comparison. The tests cover ordering and the 15-entry cap, the XML layout, the dropping of
 * vanished profiles on reload, damaged files, identity by type, and the caption text.
 */
#include "engine/actions/profilehistory.h"

#include "engine/config/pathes.h"
#include "runtime/storage/xml.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace pyrax {
namespace {

class ProfileHistory : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        // Removing the folder recursively also deletes every category folder the tests create.
        QDir(GetProfilesFolder()).removeRecursively();
        QFile::remove(GetPathes().OfFile.RecentlyUsedProfiles);
    }
    static void TouchProfile(const QString& category, const QString& name)
    {
        const QString file = GetProfileFileName(category, name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        // Opening for writing creates an empty file; its content does not matter because only
        // existence is checked.
        QFile(file).open(QIODevice::WriteOnly);
    }
    static std::unique_ptr<TProfileHistoryInfo> User(const QString& name, bool useSettings = true)
    {
        return std::make_unique<TProfileHistoryInfo>(TProfileType::proUser, QStringLiteral("Allgemein"), name,
                                                     useSettings);
    }
    static QStringList Names(const TProfileHistory& history)
    {
        QStringList result;
        for (int i = 0; i < history.GetCount(); ++i)
            result << history.GetItem(i)->FName;
        return result;
    }
};

TEST_F(ProfileHistory, NewestFirstAtMostFifteen)
{
    TProfileHistory history;
    // Sixteen adds exceed kMaxEntries by one, so "1", the first added, must fall off the end while
    // "16" sits at index 0.
    for (int i = 1; i <= 16; ++i) {
        TouchProfile(QStringLiteral("Allgemein"), QString::number(i));
        history.Add(User(QString::number(i)));
    }
    ASSERT_EQ(history.GetCount(), 15);
    EXPECT_EQ(history.GetItem(0)->FName, QStringLiteral("16"));
    EXPECT_EQ(history.GetItem(14)->FName, QStringLiteral("2")); // "1" was dropped
    // Index 15 is past the end, so GetItem must return null instead of reading outside the vector.
    EXPECT_EQ(history.GetItem(15), nullptr);

    // An already listed profile moves to the front with its new flag.
    history.Add(User(QStringLiteral("9"), false));
    EXPECT_EQ(history.GetCount(), 15);
    EXPECT_EQ(history.GetItem(0)->FName, QStringLiteral("9"));
    EXPECT_FALSE(history.GetItem(0)->FUseSettings);
    EXPECT_EQ(Names(history).count(QStringLiteral("9")), 1);

    // A second list on the same default file checks that Add saved each change: the order and the
    // cleared flag must survive a Reload, and every name has a touched file, so none is dropped.
    TProfileHistory reread;
    reread.Reload();
    EXPECT_EQ(Names(reread), Names(history));
    EXPECT_FALSE(reread.GetItem(0)->FUseSettings);
}

TEST_F(ProfileHistory, FileFormat)
{
    TProfileHistory history;
    TouchProfile(QStringLiteral("Allgemein"), QStringLiteral("Tabs"));
    // The sample is added first and the user profile second, so the file must hold the user entry
    // as Item0 and the sample as Item1.
    history.Add(std::make_unique<TProfileHistoryInfo>(TProfileType::proSample, QString(), QStringLiteral("Ex"), false));
    history.Add(User(QStringLiteral("Tabs")));
    pugi::xml_document doc;
    ASSERT_EQ(LoadXmlFile(history.FileName(), doc).Reason(), TXmlLoadResult::xlrLoaded);
    const pugi::xml_node items = ChildElement(ChildElement(doc, u"RecentlyUsedProfiles"), u"Items");
    EXPECT_EQ(CountChildElements(items), 2);
    const pugi::xml_node first = ChildElement(items, u"Item0");
    EXPECT_EQ(XmlText(ChildElement(first, u"ProfileType")), QStringLiteral("proUser"));
    EXPECT_EQ(XmlText(ChildElement(first, u"Category")), QStringLiteral("Allgemein"));
    EXPECT_EQ(XmlText(ChildElement(first, u"Name")), QStringLiteral("Tabs"));
    // The boolean is stored as the text "True", not as a digit.
    EXPECT_EQ(XmlText(ChildElement(first, u"UseSettings")), QStringLiteral("True"));
    EXPECT_EQ(XmlText(ChildElement(ChildElement(items, u"Item1"), u"ProfileType")), QStringLiteral("proSample"));
}

TEST_F(ProfileHistory, ReloadDropsProfilesThatAreGone)
{
    TProfileHistory history;
    TouchProfile(QStringLiteral("Allgemein"), QStringLiteral("kept"));
    TouchProfile(QStringLiteral("Allgemein"), QStringLiteral("gone"));
    history.Add(User(QStringLiteral("kept")));
    // Add performs no existence check; "gone" has its file removed only later, so only Reload sees
    // it missing.
    history.Add(User(QStringLiteral("gone")));
    // Examples are kept without a test; a shared profile needs its file.
    history.Add(std::make_unique<TProfileHistoryInfo>(TProfileType::proSample, QString(), QStringLiteral("Ex"), false));
    // No shared profile file is ever created, so Reload drops "S" whatever shared path the options
    // give.
    history.Add(
        std::make_unique<TProfileHistoryInfo>(TProfileType::proSecondary, QString(), QStringLiteral("S"), true));
    QFile::remove(GetProfileFileName(QStringLiteral("Allgemein"), QStringLiteral("gone")));

    history.Reload();
    // After the adds the order was S, Ex, gone, kept; removing S and gone leaves Ex, then kept.
    EXPECT_EQ(Names(history), (QStringList{ "Ex", "kept" }));
}

TEST_F(ProfileHistory, ReloadSurvivesDamagedFiles)
{
    const QString file = GetPathes().OfFile.RecentlyUsedProfiles;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A gap in the numbering, an unknown type, a type that names no file.
    f.write("<RecentlyUsedProfiles><Items>"
            "<Item0><ProfileType>proSample</ProfileType><Name>A</Name></Item0>"
            "<Item2><ProfileType>proSample</ProfileType><Name>B</Name></Item2>"
            "<Item1><ProfileType>proBogus</ProfileType><Name>C</Name></Item1>"
            "<Item3><ProfileType>proParam</ProfileType><Name>D</Name></Item3>"
            "</Items></RecentlyUsedProfiles>");
    f.close();
    // Items holds four children, so Reload asks for Item0 through Item3 by name and finds them
    // despite their order in the file.
    TProfileHistory history;
    history.Reload();
    // Item1 reads as a user profile without file; Item3 names no file.
    EXPECT_EQ(Names(history), (QStringList{ "A", "B" }));

    // The rewritten file is cut off inside Items, and the list must end up empty rather than keep
    // the entries read before.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<RecentlyUsedProfiles><Items>");
    f.close();
    history.Reload();
    EXPECT_EQ(history.GetCount(), 0);
}

TEST_F(ProfileHistory, ExampleAndSharedProfilesOfOneNameStaySeparate)
{
    TProfileHistory history;
    history.Add(std::make_unique<TProfileHistoryInfo>(TProfileType::proSample, QString(), QStringLiteral("X"), false));
    history.Add(
        std::make_unique<TProfileHistoryInfo>(TProfileType::proSecondary, QString(), QStringLiteral("X"), true));
    // Both entries share a name and have no category, but their types differ, so SameProfile is
    // false and the shared entry, added last, sits at index 0.
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetItem(0)->FProfileType, TProfileType::proSecondary);
}

TEST_F(ProfileHistory, Caption)
{
    EXPECT_EQ(
        TProfileHistoryInfo(TProfileType::proUser, QStringLiteral("Allgemein"), QStringLiteral("N"), true).GetCaption(),
        QStringLiteral("<Allgemein> - N"));
    // This expectation holds only while the translation leaves the sample text as it is.
    EXPECT_EQ(TProfileHistoryInfo(TProfileType::proSample, QString(), QStringLiteral("N"), false).GetCaption(),
              QStringLiteral("<Beispiele> - N"));
}

} // namespace
} // namespace pyrax
