/*
 * Tests which form a count selects and how both forms are registered. The translation file holds
 * one German and English item per form, plus a context item for the singular of kChars.
 */
#include "runtime/system/countedtext.h"

#include "runtime/system/translation.h"
#include "testing/tempdir.h"
#include "testing/translationgaps.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using enum TLanguageType;

constexpr TCountedText kWritten{ u"%s1 Datei geschrieben", u"%s1 Dateien geschrieben" };
// Both German forms alike: the singular has its own item in a context.
constexpr TCountedText kChars{ u"%s1 Zeichen", u"%s1 Zeichen" };
// Used with explicit params, so the text shown differs from the count that picks the form.
constexpr TCountedText kShown{ u"%s1 Datei", u"%s1 Dateien" };

// The Einzahl item is the only source of "%s1 character"; a singular looked up without the context
// would get "%s1 characters".
constexpr char kFile[] = "<Translation>\n"
                         "  <Item><lngDe>%s1 Datei geschrieben</lngDe><lngEn>%s1 file written</lngEn></Item>\n"
                         "  <Item><lngDe>%s1 Dateien geschrieben</lngDe><lngEn>%s1 files written</lngEn></Item>\n"
                         "  <Item><lngDe>%s1 Zeichen</lngDe><lngEn>%s1 characters</lngEn></Item>\n"
                         "  <Item><Context>Einzahl</Context><lngDe>%s1 Zeichen</lngDe>"
                         "<lngEn>%s1 character</lngEn></Item>\n"
                         "  <Item><lngDe>%s1 Datei</lngDe><lngEn>%s1 file</lngEn></Item>\n"
                         "  <Item><lngDe>%s1 Dateien</lngDe><lngEn>%s1 files</lngEn></Item>\n"
                         "</Translation>\n";

TEST(CountedText, OneTakesTheSingularEveryOtherNumberThePlural)
{
    struct Case {
        const TCountedText* Text;
        qint64 Count;
        QStringList Params;
        QString German, English;
    };
    // 0 and -1 take the plural just like 2, since only a count of exactly 1 selects the singular.
    const Case cases[] = {
        { &kWritten, 0, {}, u"0 Dateien geschrieben"_s, u"0 files written"_s },
        { &kWritten, 1, {}, u"1 Datei geschrieben"_s, u"1 file written"_s },
        { &kWritten, 2, {}, u"2 Dateien geschrieben"_s, u"2 files written"_s },
        { &kWritten, -1, {}, u"-1 Dateien geschrieben"_s, u"-1 files written"_s },
        { &kChars, 0, {}, u"0 Zeichen"_s, u"0 characters"_s },
        { &kChars, 1, {}, u"1 Zeichen"_s, u"1 character"_s },
        { &kChars, 2, {}, u"2 Zeichen"_s, u"2 characters"_s },
        // The number shown need not be the number counted.
        { &kShown, 1, { u"0/1"_s }, u"0/1 Datei"_s, u"0/1 file"_s },
        { &kShown, 2, { u"+2"_s }, u"+2 Dateien"_s, u"+2 files"_s },
    };
    testing::TTempDir dir;
    TLanguageManager manager;
    ASSERT_TRUE(manager.Load(dir.writeFile(u"languages.xml"_s, kFile)));
    for (const Case& c : cases) {
        // Labels a failing expectation with the count of the case.
        SCOPED_TRACE(c.Count);
        // One manager switches language per case, so both expectations read the same loaded items.
        manager.SetLanguage(lngDe);
        EXPECT_EQ(GetCountedText(manager, *c.Text, c.Count, c.Params), c.German);
        manager.SetLanguage(lngEn);
        EXPECT_EQ(GetCountedText(manager, *c.Text, c.Count, c.Params), c.English);
    }
}

TEST(CountedText, RegistersBothFormsSoTheCheckFindsAMissingOne)
{
    TLanguageManager registered;
    for (const TCountedText* text : { &kWritten, &kChars, &kShown })
        AddCountedText(registered, *text);
    // "%s1 Zeichen" appears once here: its plural is registered without a context, its singular
    // only under kSingularContext, as the next check shows.
    EXPECT_EQ(registered.RegisteredTexts(), (QStringList{ u"%s1 Datei"_s, u"%s1 Datei geschrieben"_s, u"%s1 Dateien"_s,
                                                          u"%s1 Dateien geschrieben"_s, u"%s1 Zeichen"_s }));
    EXPECT_EQ(registered.RegisteredTexts(QString::fromUtf16(kSingularContext)), QStringList{ u"%s1 Zeichen"_s });

    // A file with the plural only lacks the singular's item.
    testing::TTempDir dir;
    TLanguageManager file;
    ASSERT_TRUE(file.Load(dir.writeFile(
        u"languages.xml"_s, "<Translation>\n"
                            "  <Item><lngDe>%s1 Dateien geschrieben</lngDe><lngEn>%s1 files written</lngEn></Item>\n"
                            "  <Item><lngDe>%s1 Zeichen</lngDe><lngEn>%s1 characters</lngEn></Item>\n"
                            "</Translation>\n")));
    // The manager holds six entries: five without a context and one in Einzahl. The file has two
    // of them, so four are missing. The filter shows the singular is reported together with its
    // Context element.
    const testing::TTranslationGaps gaps = testing::FindTranslationGaps(registered, file);
    EXPECT_EQ(gaps.Missing.size(), 4) << gaps.Missing.join(u'\n').toStdString();
    EXPECT_TRUE(gaps.Missing.filter(u"<Context>Einzahl</Context><lngDe>%s1 Zeichen</lngDe>"_s).size() == 1)
        << gaps.Missing.join(u'\n').toStdString();
}

} // namespace
} // namespace pyrax
