#include "runtime/system/translation.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pyrax {
namespace {

using enum TLanguageType;

QString LoadFixture(TLanguageManager& manager, testing::TTempDir& dir, const QByteArray& xml)
{
    const QString file = dir.writeFile(QStringLiteral("languages.xml"), xml);
    EXPECT_TRUE(manager.Load(file));
    return file;
}

TEST(LanguageManager, AddKeepsOnlyTextsWorthTranslating)
{
    struct Case { const char16_t* text; bool registered; };
    const Case cases[] = {
        { u"12", false },        { u" - ", false },   { u"", false },     { u".", false },
        { u"1.5", false },       { u"1-2", false },   { u"1.", true },    { u" 3. ", true },
        { u"a", true },          { u"ä", true },      { u"%s1", true },   { u"Datei (1/2)", true },
    };
    TLanguageManager manager;
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        manager.Add(text);
        EXPECT_EQ(manager.IsRegistered(text), c.registered) << text.toStdString();
    }
    // Sorted by UTF-16 code units.
    EXPECT_EQ(manager.RegisteredTexts(),
              (QStringList{ QStringLiteral(" 3. "), QStringLiteral("%s1"), QStringLiteral("1."),
                            QStringLiteral("Datei (1/2)"), QStringLiteral("a"),
                            QStringLiteral("ä") }));
}

TEST(LanguageManager, GetWithParamReplacesFirstOccurrencesInTurn)
{
    TLanguageManager manager;
    EXPECT_EQ(manager.GetWithParam(QStringLiteral("%s1 und %s1"), QStringLiteral("X")),
              QStringLiteral("X und %s1"));
    EXPECT_EQ(manager.GetWithParam(QStringLiteral("%s1 / %s2"), QStringLiteral("a%s2"),
                                   QStringLiteral("b")),
              QStringLiteral("ab / %s2"));
    EXPECT_EQ(manager.GetWithParam(QStringLiteral("%S1 %s3 %s4 %s2"), QStringLiteral("1"),
                                   QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")),
              QStringLiteral("%S1 3 4 2"));
    EXPECT_EQ(manager.GetWithParam(QStringLiteral("%s1 %s2"), QStringLiteral("only")),
              QStringLiteral("only %s2"));
}

TEST(LanguageManager, LoadsTheTranslationFile)
{
    testing::TTempDir dir;
    TLanguageManager manager;
    manager.Add(QStringLiteral("Datei"));
    LoadFixture(manager, dir,
                "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<Sprachen>\n"
                "  <Item><lngDe>Datei</lngDe><lngEn>File</lngEn></Item>\n"
                "  <Item><lngDe> Hallo  </lngDe><lngEn>  Hello </lngEn></Item>\n"
                "  <Item><lngDe>Ohne</lngDe><lngEn></lngEn></Item>\n"
                "  <Item><lngDe>Fehlt</lngDe></Item>\n"
                "  <Item><lngDe>Zweimal</lngDe><lngEn>first</lngEn></Item>\n"
                "  <Item><lngDe>Zweimal</lngDe><lngEn>second</lngEn></Item>\n"
                "  <Item><lngDe>Zweimal</lngDe><lngEn></lngEn></Item>\n"
                "  <Item><lngEn>No German</lngEn></Item>\n"
                "  <Item><lngDe>A &amp; B</lngDe><lngEn><![CDATA[A & <B>]]></lngEn></Item>\n"
                "  <Item><lngDe>ge<!-- note -->teilt</lngDe><lngEn>split</lngEn></Item>\n"
                "  <Item><lngDe>ändern</lngDe><lngEn>change all</lngEn></Item>\n"
                "</Sprachen>\n");

    EXPECT_EQ(manager.Get(QStringLiteral("Datei")), QStringLiteral("Datei"));
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral(" Hallo  ")));
    manager.SetLanguage(lngEn);
    struct Case { const char16_t* german; const char16_t* shown; };
    const Case cases[] = {
        { u"Datei", u"File" },
        { u" Hallo  ", u"  Hello " },
        { u"Ohne", u"Ohne" },          // empty English: stays German
        { u"Fehlt", u"Fehlt" },
        { u"Zweimal", u"second" },     // later items overwrite; an empty one does not erase
        { u"", u"" },                  // an item without German text is skipped
        { u"A & B", u"A & <B>" },
        { u"geteilt", u"split" },
        { u"Unbekannt", u"Unbekannt" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.Get(QString::fromUtf16(c.german)), QString::fromUtf16(c.shown));

    EXPECT_EQ(manager.GetAsUpCase(QStringLiteral("ändern")), QStringLiteral("Change all"));
    EXPECT_EQ(manager.GetAsLowCase(QStringLiteral("Datei")), QStringLiteral("file"));
    EXPECT_EQ(manager.GetAsUpCase(QString()), QString());
    manager.SetLanguage(lngDe);
    EXPECT_EQ(manager.GetAsUpCase(QStringLiteral("ändern")), QStringLiteral("Ändern"));
    EXPECT_EQ(manager.GetAsLowCase(QStringLiteral("ÄNDERN")), QStringLiteral("ändern"));
    EXPECT_EQ(manager.Translation(lngEn, QStringLiteral("Datei")), QStringLiteral("File"));
    EXPECT_EQ(manager.Translation(lngEn, QStringLiteral("Ohne")), QString());
}

TEST(LanguageManager, BrokenOrMissingFileChangesNothing)
{
    testing::TTempDir dir;
    TLanguageManager manager;
    LoadFixture(manager, dir, "<T><Item><lngDe>Datei</lngDe><lngEn>File</lngEn></Item></T>");
    manager.SetLanguage(lngEn);

    struct Case { const char* name; QByteArray content; bool create; };
    const Case cases[] = {
        { "missing.xml", {}, false },
        { "truncated.xml", "<T><Item><lngDe>Datei</lngDe><lngEn>Other</lngEn></Item><Item>", true },
        { "binary.xml", QByteArray("\x00\x01\xFF\xFE garbage", 13), true },
        { "empty.xml", "", true },
        { "folder", {}, false },
    };
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    for (const auto& c : cases) {
        const QString path = c.create ? dir.writeFile(QLatin1StringView(c.name), c.content)
                                      : dir.filePath(QLatin1StringView(c.name));
        EXPECT_FALSE(manager.Load(path)) << c.name;
        EXPECT_EQ(manager.FileName(), path);
        EXPECT_EQ(manager.Get(QStringLiteral("Datei")), QStringLiteral("File")) << c.name;
        EXPECT_EQ(manager.Get(QStringLiteral("Other")), QStringLiteral("Other")) << c.name;
    }
}

TEST(LanguageManager, LanguageOfTheLocale)
{
    struct Case { const char* locale; TLanguageType expected; };
    const Case cases[] = {
        { "de_DE", lngDe }, { "de_AT", lngDe }, { "de_CH", lngDe },
        { "en_US", lngEn }, { "fr_FR", lngEn }, { "C", lngEn },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLanguageManager::LanguageTypeOfLocale(QLocale(QLatin1StringView(c.locale))),
                  c.expected)
            << c.locale;
    }
    EXPECT_EQ(TLanguageManager::GetLanguageTypeName(lngEn), QStringLiteral("lngEn"));
}

// Worker threads translate while the main thread registers texts, loads the
// file again and switches the language; every answer must be one of the
// texts that were valid at some moment.
TEST(LanguageManager, WorkersReadWhileTheMainThreadWrites)
{
    testing::TTempDir dir;
    TLanguageManager manager;
    const QString file = LoadFixture(
        manager, dir,
        "<T><Item><lngDe>Datei %s1</lngDe><lngEn>File %s1</lngEn></Item>"
        "<Item><lngDe>Ordner</lngDe><lngEn>Folder</lngEn></Item></T>");

    std::atomic<bool> stop{ false };
    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            while (!stop.load()) {
                const QString fileText = manager.GetWithParam(QStringLiteral("Datei %s1"),
                                                              QStringLiteral("a"));
                const QString folder = manager.GetAsUpCase(QStringLiteral("Ordner"));
                if ((fileText != QStringLiteral("Datei a") && fileText != QStringLiteral("File a"))
                    || (folder != QStringLiteral("Ordner") && folder != QStringLiteral("Folder")))
                    ++wrong;
                manager.IsRegistered(QStringLiteral("Text 7"));
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        manager.Add(QStringLiteral("Text %1").arg(round));
        manager.SetLanguage(round % 2 ? lngEn : lngDe);
        if (round % 20 == 0)
            manager.Load(file);
    }
    stop = true;
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral("Text 199")));
}

} // namespace
} // namespace pyrax
