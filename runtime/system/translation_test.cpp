/*
 * Tests the translation manager through its public calls only: which texts Add() keeps, how
 * GetWithParam() fills placeholders, how Load() reads an XML file and keeps its state when the
 * file is broken, how a context item wins over the plain item, what the completeness check
 * reports, how a locale maps to a language, and whether readers on worker threads see only valid
 * answers while the main thread writes. Each test builds its own manager and temporary directory,
 * so no test touches the program-wide instance or the state of another test.
 */
#include "runtime/system/translation.h"

#include "testing/tempdir.h"
#include "testing/translationgaps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pyrax {
namespace {

using enum TLanguageType;

// Writes `xml` as languages.xml in the test's directory and expects Load() to succeed. The check
// is non-fatal, so the test goes on. It returns the path so that a test can load the same file
// again later.
QString LoadFixture(TLanguageManager& manager, testing::TTempDir& dir, const QByteArray& xml)
{
    const QString file = dir.writeFile(QStringLiteral("languages.xml"), xml);
    EXPECT_TRUE(manager.Load(file));
    return file;
}

TEST(LanguageManager, AddKeepsOnlyTextsWorthTranslating)
{
    struct Case {
        const char16_t* text;
        bool registered;
    };
    // Only texts with a letter, or trimmed texts of two or more characters that begin with a digit
    // and end with ".", are kept. "12", "1.5" and "1-2" fail on the last character, "." is too
    // short, and " 3. " trims to "3.". It is stored untrimmed, as the sorted list shows. "%s1"
    // counts because of its "s", and "ä" counts as a letter too.
    const Case cases[] = {
        { u"12", false },  { u" - ", false }, { u"", false },   { u".", false },
        { u"1.5", false }, { u"1-2", false }, { u"1.", true },  { u" 3. ", true },
        { u"a", true },    { u"ä", true },    { u"%s1", true }, { u"Datei (1/2)", true },
    };
    TLanguageManager manager;
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        manager.Add(text);
        // Prints the case's text when the check fails, so a failing row can be found among the
        // twelve.
        EXPECT_EQ(manager.IsRegistered(text), c.registered) << text.toStdString();
    }
    // Sorted by UTF-16 code units.
    EXPECT_EQ(manager.RegisteredTexts(),
              (QStringList{ QStringLiteral(" 3. "), QStringLiteral("%s1"), QStringLiteral("1."),
                            QStringLiteral("Datei (1/2)"), QStringLiteral("a"), QStringLiteral("ä") }));
}

// The placeholders are filled one after another in the running text. Only the first occurrence of
// each is replaced, and the search is case-sensitive.
TEST(LanguageManager, GetWithParamReplacesFirstOccurrencesInTurn)
{
    TLanguageManager manager;
    // Only the first "%s1" is replaced; the second one stays.
    EXPECT_EQ(manager.GetWithParam(QStringLiteral("%s1 und %s1"), QStringLiteral("X")), QStringLiteral("X und %s1"));
    // "a%s2" is put in first, so the first "%s2" is now the one inside it. "b" lands there, giving
    // "ab / %s2".
    EXPECT_EQ(manager.GetWithParam(QStringLiteral("%s1 / %s2"), QStringLiteral("a%s2"), QStringLiteral("b")),
              QStringLiteral("ab / %s2"));
    // "%S1" differs in case from "%s1", so it stays. The other three placeholders are filled in
    // any order in the text.
    EXPECT_EQ(manager.GetWithParam(QStringLiteral("%S1 %s3 %s4 %s2"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("3"), QStringLiteral("4")),
              QStringLiteral("%S1 3 4 2"));
    // With fewer parameters than placeholders, the rest stay as they are.
    EXPECT_EQ(manager.GetWithParam(QStringLiteral("%s1 %s2"), QStringLiteral("only")), QStringLiteral("only %s2"));
}

TEST(LanguageManager, LoadsTheTranslationFile)
{
    testing::TTempDir dir;
    TLanguageManager manager;
    manager.Add(QStringLiteral("Datei"));
    // The fixture starts with a UTF-8 byte order mark and an XML declaration. It uses white space
    // around text, empty and missing English, three items for one German key, an item without
    // German, an entity, CDATA, and a comment inside the German text.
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

    // German is current until SetLanguage(), so the text comes back unchanged.
    EXPECT_EQ(manager.Get(QStringLiteral("Datei")), QStringLiteral("Datei"));
    // German texts read from the file become registered keys, with their white space kept.
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral(" Hallo  ")));
    manager.SetLanguage(lngEn);
    struct Case {
        const char16_t* german;
        const char16_t* shown;
    };
    // The entity and CDATA are decoded to "A & B" and "A & <B>". The comment drops out, so "ge<!--
    // -->teilt" is looked up as "geteilt".
    const Case cases[] = {
        { u"Datei", u"File" },
        { u" Hallo  ", u"  Hello " },
        { u"Ohne", u"Ohne" }, // empty English: stays German
        { u"Fehlt", u"Fehlt" },
        { u"Zweimal", u"second" }, // later items overwrite; an empty one does not erase
        { u"", u"" },              // an item without German text is skipped
        { u"A & B", u"A & <B>" },
        { u"geteilt", u"split" },
        { u"Unbekannt", u"Unbekannt" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.Get(QString::fromUtf16(c.german)), QString::fromUtf16(c.shown));

    // Only the first character is upper-cased: "change all" becomes "Change all".
    EXPECT_EQ(manager.GetAsUpCase(QStringLiteral("ändern")), QStringLiteral("Change all"));
    EXPECT_EQ(manager.GetAsLowCase(QStringLiteral("Datei")), QStringLiteral("file"));
    // An empty text stays empty and does not fail on a missing first character.
    EXPECT_EQ(manager.GetAsUpCase(QString()), QString());
    manager.SetLanguage(lngDe);
    EXPECT_EQ(manager.GetAsUpCase(QStringLiteral("ändern")), QStringLiteral("Ändern"));
    EXPECT_EQ(manager.GetAsLowCase(QStringLiteral("ÄNDERN")), QStringLiteral("ändern"));
    // Translation() returns the entry itself and, unlike Get(), gives empty when there is none
    // ("Ohne" has empty English).
    EXPECT_EQ(manager.Translation(lngEn, QStringLiteral("Datei")), QStringLiteral("File"));
    EXPECT_EQ(manager.Translation(lngEn, QStringLiteral("Ohne")), QString());
}

// After a good file is loaded, each bad path must fail. It must still become FileName() and must
// leave the loaded entries alone.
TEST(LanguageManager, BrokenOrMissingFileChangesNothing)
{
    testing::TTempDir dir;
    TLanguageManager manager;
    LoadFixture(manager, dir, "<T><Item><lngDe>Datei</lngDe><lngEn>File</lngEn></Item></T>");
    manager.SetLanguage(lngEn);

    struct Case {
        const char* name;
        QByteArray content;
        bool create;
    };
    // The binary case gives its length, 13, so that QByteArray keeps the leading NUL byte instead
    // of stopping at it. "folder" is a directory, not a file.
    const Case cases[] = {
        { "missing.xml", {}, false },
        { "truncated.xml", "<T><Item><lngDe>Datei</lngDe><lngEn>Other</lngEn></Item><Item>", true },
        { "binary.xml", QByteArray("\x00\x01\xFF\xFE garbage", 13), true },
        { "empty.xml", "", true },
        { "folder", {}, false },
    };
    // Creates the directory that the "folder" case tries to load as a file.
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    for (const auto& c : cases) {
        const QString path =
            c.create ? dir.writeFile(QLatin1StringView(c.name), c.content) : dir.filePath(QLatin1StringView(c.name));
        EXPECT_FALSE(manager.Load(path)) << c.name;
        EXPECT_EQ(manager.FileName(), path);
        // English is still current, so "File" proves the earlier dictionary survived the failed
        // load.
        EXPECT_EQ(manager.Get(QStringLiteral("Datei")), QStringLiteral("File")) << c.name;
        // The truncated file carries an "Other" item before its break. This check confirms that no
        // part of a malformed file is taken.
        EXPECT_EQ(manager.Get(QStringLiteral("Other")), QStringLiteral("Other")) << c.name;
    }
}

// One German word, two meanings: the item of a context wins, the plain item
// serves every other lookup, per language.
constexpr char kWithContexts[] =
    "<Translation>\n"
    "  <Item><lngDe>Einfügen</lngDe><lngEn>Insert</lngEn></Item>\n"
    "  <Item><Context>Zwischenablage</Context><lngDe>Einfügen</lngDe><lngEn>Paste</lngEn></Item>\n"
    "  <Item><Context> Operation </Context><lngDe>Wiederholen</lngDe><lngEn>Repeat</lngEn></Item>\n"
    "  <Item><lngDe>Wiederholen</lngDe><lngEn>Retry</lngEn></Item>\n"
    "  <Item><lngDe>Datei</lngDe><lngEn>File</lngEn></Item>\n"
    "  <Item><Context>Ohne</Context><lngDe>Datei</lngDe></Item>\n"
    "  <Item><Context>Nur</Context><lngDe>Ordner</lngDe><lngEn>Directory</lngEn></Item>\n"
    // Badly named contexts: skipped, so they neither override the plain item
    // nor make a context.
    "  <Item><Context></Context><lngDe>Datei</lngDe><lngEn>empty</lngEn></Item>\n"
    "  <Item><Context>  </Context><lngDe>Datei</lngDe><lngEn>blank</lngEn></Item>\n"
    "  <Item><Context>A</Context><Context>B</Context><lngDe>Datei</lngDe><lngEn>twice</lngEn></Item>\n"
    "  <Item><Context><X>Y</X></Context><lngDe>Datei</lngDe><lngEn>nested</lngEn></Item>\n"
    "  <Item><Context>Zwischenablage</Context><lngEn>no German</lngEn></Item>\n"
    "</Translation>\n";

// The same plain items without any Context element. Here every context lookup must fall back to
// the plain item.
constexpr char kWithoutContexts[] = "<Translation>\n"
                                    "  <Item><lngDe>Einfügen</lngDe><lngEn>Insert</lngEn></Item>\n"
                                    "  <Item><lngDe>Wiederholen</lngDe><lngEn>Retry</lngEn></Item>\n"
                                    "  <Item><lngDe>Datei</lngDe><lngEn>File</lngEn></Item>\n"
                                    "</Translation>\n";

TEST(LanguageManager, ContextItemFirstThenThePlainItem)
{
    struct Case {
        const char16_t* text;
        const char16_t* context;
        const char16_t* english;        // the file with contexts
        const char16_t* englishWithout; // the file without
    };
    // "Operation" finds "Repeat" because the file's " Operation " is trimmed on load. The lookup "
    // Operation " is not trimmed, so it misses and falls back to "Retry". The items with empty,
    // blank, doubled or nested contexts must leave the plain "Datei" as "File".
    const Case cases[] = {
        { u"Einfügen", u"", u"Insert", u"Insert" },
        { u"Einfügen", u"Zwischenablage", u"Paste", u"Insert" },
        { u"Einfügen", u"Operation", u"Insert", u"Insert" },   // no item in that context
        { u"Einfügen", u"Unbekannt", u"Insert", u"Insert" },   // no such context
        { u"Wiederholen", u"Operation", u"Repeat", u"Retry" }, // context name trimmed
        { u"Wiederholen", u"", u"Retry", u"Retry" },
        { u"Wiederholen", u" Operation ", u"Retry", u"Retry" }, // lookups are exact
        { u"Datei", u"Ohne", u"File", u"File" },                // context item without English
        { u"Datei", u"", u"File", u"File" },                    // malformed items changed nothing
        { u"Datei", u"A", u"File", u"File" },
        { u"Ordner", u"Nur", u"Directory", u"Ordner" }, // only a context item
        { u"Ordner", u"", u"Ordner", u"Ordner" },
        { u"Unbekannt", u"Zwischenablage", u"Unbekannt", u"Unbekannt" },
    };
    testing::TTempDir dir;
    TLanguageManager with;
    TLanguageManager without;
    ASSERT_TRUE(with.Load(dir.writeFile(QStringLiteral("with.xml"), kWithContexts)));
    ASSERT_TRUE(without.Load(dir.writeFile(QStringLiteral("without.xml"), kWithoutContexts)));
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString context = QString::fromUtf16(c.context);
        const std::string what = (context + QStringLiteral(" | ") + text).toStdString();
        // In German every lookup shows the text itself, with or without contexts.
        for (TLanguageManager* manager : { &with, &without }) {
            manager->SetLanguage(lngDe);
            EXPECT_EQ(manager->Get(text, context), text) << what;
        }
        with.SetLanguage(lngEn);
        without.SetLanguage(lngEn);
        EXPECT_EQ(with.Get(text, context), QString::fromUtf16(c.english)) << what;
        EXPECT_EQ(without.Get(text, context), QString::fromUtf16(c.englishWithout)) << what;
        const QString shown = QString::fromUtf16(c.english);
        // Translation() is empty exactly when Get() would show the German text, for example for
        // "Ordner" without a context.
        EXPECT_EQ(with.Translation(lngEn, text, context), shown == text ? QString() : shown) << what;
    }

    // The list is sorted. "Operation" appears trimmed, and the skipped items make no context "A",
    // "B" or blank one.
    EXPECT_EQ(with.Contexts(), (QStringList{ QStringLiteral("Nur"), QStringLiteral("Ohne"), QStringLiteral("Operation"),
                                             QStringLiteral("Zwischenablage") }));
    // A file without Context elements creates no context.
    EXPECT_TRUE(without.Contexts().isEmpty());
    // The item alone, without falling back.
    EXPECT_EQ(with.ItemTranslation(lngEn, QStringLiteral("Einfügen"), QStringLiteral("Zwischenablage")),
              QStringLiteral("Paste"));
    // The "Ohne" item has no English entry; ItemTranslation() does not fall back to the plain
    // item's "File".
    EXPECT_EQ(with.ItemTranslation(lngEn, QStringLiteral("Datei"), QStringLiteral("Ohne")), QString());
    // An empty context means the plain item.
    EXPECT_EQ(with.ItemTranslation(lngEn, QStringLiteral("Einfügen"), QString()), QStringLiteral("Insert"));
    // The German entry of a context item is its German text itself.
    EXPECT_EQ(with.ItemTranslation(lngDe, QStringLiteral("Datei"), QStringLiteral("Ohne")), QStringLiteral("Datei"));
    // The case helpers take the context too.
    EXPECT_EQ(with.GetAsLowCase(QStringLiteral("Wiederholen"), QStringLiteral("Operation")), QStringLiteral("repeat"));
    EXPECT_EQ(with.GetAsUpCase(QStringLiteral("Einfügen"), QStringLiteral("Zwischenablage")), QStringLiteral("Paste"));
}

TEST(LanguageManager, RegistersTextsInAContext)
{
    TLanguageManager manager;
    manager.Add(QStringLiteral("Einfügen"), QStringLiteral("Zwischenablage"));
    // Registering the same text twice gives one key only.
    manager.Add(QStringLiteral("Einfügen"), QStringLiteral("Zwischenablage"));
    // A text that fails the rule neither becomes a key nor creates its context, so "Zahlen" stays
    // out of Contexts().
    manager.Add(QStringLiteral("12"), QStringLiteral("Zahlen")); // not worth translating
    manager.Add(QStringLiteral("Datei"), QString());             // plain
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral("Einfügen"), QStringLiteral("Zwischenablage")));
    // The context key and the plain key are separate: registering in a context does not register
    // the plain text, and the reverse holds too.
    EXPECT_FALSE(manager.IsRegistered(QStringLiteral("Einfügen")));
    EXPECT_FALSE(manager.IsRegistered(QStringLiteral("Datei"), QStringLiteral("Zwischenablage")));
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral("Datei")));
    EXPECT_EQ(manager.RegisteredTexts(), QStringList{ QStringLiteral("Datei") });
    EXPECT_EQ(manager.RegisteredTexts(QStringLiteral("Zwischenablage")), QStringList{ QStringLiteral("Einfügen") });
    EXPECT_TRUE(manager.RegisteredTexts(QStringLiteral("Zahlen")).isEmpty());
    EXPECT_EQ(manager.Contexts(), QStringList{ QStringLiteral("Zwischenablage") });

    // Registering keeps a loaded English entry.
    testing::TTempDir dir;
    ASSERT_TRUE(manager.Load(dir.writeFile(QStringLiteral("languages.xml"), kWithContexts)));
    // Adding a text again after Load() must not reset its loaded English entry.
    manager.Add(QStringLiteral("Einfügen"), QStringLiteral("Zwischenablage"));
    manager.SetLanguage(lngEn);
    EXPECT_EQ(manager.Get(QStringLiteral("Einfügen"), QStringLiteral("Zwischenablage")), QStringLiteral("Paste"));
}

// The completeness check of the shipped file: a text registered in a context
// needs its own item, however well the plain item is translated.
TEST(LanguageManager, GapsOfAFileNameTheMissingContextItems)
{
    // The registered side covers a plain text, texts in three contexts, a text with a placeholder,
    // and names that need XML escaping.
    TLanguageManager registered;
    registered.Add(QStringLiteral("Einfügen"));
    registered.Add(QStringLiteral("Einfügen"), QStringLiteral("Zwischenablage"));
    registered.Add(QStringLiteral("Wiederholen"), QStringLiteral("Operation"));
    registered.Add(QStringLiteral("Datei %s1"), QStringLiteral("Ort"));
    registered.Add(QStringLiteral("A & B"), QStringLiteral("<Kontext>"));

    testing::TTempDir dir;
    TLanguageManager file;
    // The file translates "Einfügen" only as a plain item. It gives "Wiederholen" in "Operation"
    // only a blank English, and translates "Datei %s1" without its "%s1".
    ASSERT_TRUE(
        file.Load(dir.writeFile(QStringLiteral("languages.xml"),
                                "<Translation>"
                                "<Item><lngDe>Einfügen</lngDe><lngEn>Insert</lngEn></Item>"
                                "<Item><lngDe>Wiederholen</lngDe><lngEn>Retry</lngEn></Item>"
                                "<Item><Context>Operation</Context><lngDe>Wiederholen</lngDe><lngEn> </lngEn></Item>"
                                "<Item><Context>Ort</Context><lngDe>Datei %s1</lngDe><lngEn>File</lngEn></Item>"
                                "</Translation>")));

    const testing::TTranslationGaps gaps = testing::FindTranslationGaps(registered, file);
    // The test expects a ready-to-paste item line for each context text that has no usable
    // English, sorted and XML-escaped. The line for "Einfügen" in "Zwischenablage" is listed
    // although the plain item has English. The blank " " entry counts as missing as well.
    EXPECT_EQ(
        gaps.Missing,
        (QStringList{
            QStringLiteral("  <Item><Context>&lt;Kontext&gt;</Context><lngDe>A &amp; B</lngDe><lngEn></lngEn></Item>"),
            QStringLiteral("  <Item><Context>Operation</Context><lngDe>Wiederholen</lngDe><lngEn></lngEn></Item>"),
            QStringLiteral("  <Item><Context>Zwischenablage</Context><lngDe>Einfügen</lngDe><lngEn></lngEn></Item>"),
        }));
    // The test expects a translation that drops a placeholder to be listed as "German  ->
    // English".
    EXPECT_EQ(gaps.Placeholders, QStringList{ QStringLiteral("Datei %s1  ->  File") });
}

TEST(LanguageManager, LanguageOfTheLocale)
{
    struct Case {
        const char* locale;
        TLanguageType expected;
    };
    // The German locales of three countries map to lngDe. Every other locale, the "C" locale
    // included, maps to lngEn.
    const Case cases[] = {
        { "de_DE", lngDe }, { "de_AT", lngDe }, { "de_CH", lngDe },
        { "en_US", lngEn }, { "fr_FR", lngEn }, { "C", lngEn },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLanguageManager::LanguageTypeOfLocale(QLocale(QLatin1StringView(c.locale))), c.expected) << c.locale;
    }
    EXPECT_EQ(TLanguageManager::GetLanguageTypeName(lngEn), QStringLiteral("lngEn"));
}

// Worker threads translate while the main thread registers texts, loads the
// file again and switches the language; every answer must be one of the
// texts that were valid at some moment.
TEST(LanguageManager, WorkersReadWhileTheMainThreadWrites)
{
    // Four readers loop until told to stop. The main thread makes 200 rounds of writes. It loads
    // the file again in rounds 0, 20, … 180 (10 loads) and switches the language each round.
    testing::TTempDir dir;
    TLanguageManager manager;
    const QString file =
        LoadFixture(manager, dir,
                    "<T><Item><lngDe>Datei %s1</lngDe><lngEn>File %s1</lngEn></Item>"
                    "<Item><lngDe>Ordner</lngDe><lngEn>Folder</lngEn></Item>"
                    "<Item><Context>Zwischenablage</Context><lngDe>Einfügen</lngDe><lngEn>Paste</lngEn></Item></T>");

    // Both values are shared by all threads, so they are atomic. Each worker can count wrong
    // answers without a data race.
    std::atomic<bool> stop{ false };
    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            while (!stop.load()) {
                const QString fileText = manager.GetWithParam(QStringLiteral("Datei %s1"), QStringLiteral("a"));
                const QString folder = manager.GetAsUpCase(QStringLiteral("Ordner"));
                const QString paste = manager.Get(QStringLiteral("Einfügen"), QStringLiteral("Zwischenablage"));
                // Each answer is accepted in either language, because the language may switch
                // between two calls. A mixed or empty text counts as wrong.
                if ((fileText != QStringLiteral("Datei a") && fileText != QStringLiteral("File a"))
                    || (folder != QStringLiteral("Ordner") && folder != QStringLiteral("Folder"))
                    || (paste != QStringLiteral("Einfügen") && paste != QStringLiteral("Paste")))
                    ++wrong;
                // The results are dropped. These calls only read the dictionaries while the main
                // thread adds the same keys.
                manager.IsRegistered(QStringLiteral("Text 7"));
                manager.IsRegistered(QStringLiteral("Text 7"), QStringLiteral("Kontext 7"));
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        manager.Add(QStringLiteral("Text %1").arg(round));
        // Ten contexts, "Kontext 0" to "Kontext 9", are added to again and again while workers
        // read them.
        manager.Add(QStringLiteral("Text %1").arg(round), QStringLiteral("Kontext %1").arg(round % 10));
        manager.SetLanguage(round % 2 ? lngEn : lngDe);
        if (round % 20 == 0)
            manager.Load(file);
    }
    // Stops the workers only after the last write, so every write overlaps with reading.
    stop = true;
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    // The last round's text must be registered, so no Add() was lost to a concurrent load.
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral("Text 199")));
}

} // namespace
} // namespace pyrax
