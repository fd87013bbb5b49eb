/*
 * Checks the code-page table and the encoding menu groups through their public calls. It confirms
 * the table's size and uniqueness, keeps its row order, and stores every text exactly as written.
 * Pages the program cannot convert into still have table entries. The group checks cover the
 * names, order and members of the four groups, and confirm that each grouped page both has a table
 * entry and is converted into something other than raw bytes.
 */
#include "runtime/encodings/encodingtypes.h"

#include "runtime/encodings/ansi.h"
#include "runtime/encodings/encodings.h"
#include "runtime/encodings/groups.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

// The first and last values check that CodePages() follows row order rather than map order.
TEST(EncodingTable, HoldsTheHundredFortyCodePagesOnce)
{
    const auto& helper = TEncodingInfoHelper::Instance();
    const auto& pages = helper.CodePages();
    EXPECT_EQ(pages.size(), 140);
    // Comparing the set size with the list size catches a repeated code page. The constructor
    // appends every row to FOrder, even when emplace keeps the earlier entry.
    EXPECT_EQ(QSet<std::uint32_t>(pages.begin(), pages.end()).size(), 140);
    EXPECT_EQ(pages.front(), 37u);
    EXPECT_EQ(pages.back(), 65001u);
    for (std::uint32_t codePage : pages) {
        const TEncodingInfo* info = FindEncodingInfo(codePage);
        ASSERT_NE(info, nullptr) << codePage;
        EXPECT_EQ(info->CodePage(), codePage);
        EXPECT_FALSE(info->Name().isEmpty()) << codePage;
        EXPECT_FALSE(info->GetDisplayName(TLanguageType::lngDe).isEmpty()) << codePage;
        EXPECT_FALSE(info->GetDisplayName(TLanguageType::lngEn).isEmpty()) << codePage;
    }
    // Numbers absent from the table yield null rather than a default entry: 1259 lies between
    // rows, and 0 has no row at all.
    EXPECT_EQ(FindEncodingInfo(1259), nullptr);
    EXPECT_EQ(FindEncodingInfo(0), nullptr);
}

TEST(EncodingTable, TextsAreStoredAsTheyStand)
{
    struct Case {
        std::uint32_t CodePage;
        const char16_t* Name;
        const char16_t* English;
        const char16_t* German;
    };
    // The cases cover names with stray blanks and a name shared by 50220 and 50222. Both must come
    // back exactly as written, which shows that lookup goes by number and that no text is
    // normalised.
    const Case cases[] = {
        { 1252, u"Windows -1252", u"Western European (Windows)", u"Westeuropäisch (Windows)" },
        { 10004, u"x mac-arabic", u"Arabic (Mac)", u"Arabisch (Mac)" },
        { 57006, u"x-iscii as", u"ISCII Assamese", u"ISCII Assamese" },
        { 50220, u"iso-2022-jp", u"Japanese (JIS)", u"Japanisch (JIS)" },
        { 50222, u"iso-2022-jp", u"Japanese (JIS-Allow 1 byte Kana - SO/SI)",
          u"Japanisch (JIS, 1 Byte Kana erlaubt - SO/SI)" },
        { 1146, u"IBM01146", u"IBM EBCDIC (UK-Euro)", u"IBM EBCDIC (Großbritannien-Europäisch)" },
    };
    for (const Case& c : cases) {
        const TEncodingInfo* info = FindEncodingInfo(c.CodePage);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Name(), QString::fromUtf16(c.Name));
        EXPECT_EQ(info->GetDisplayName(TLanguageType::lngEn), QString::fromUtf16(c.English));
        // The German cases include "ß", so a lossy conversion from the UTF-16 literals would show
        // up here.
        EXPECT_EQ(info->GetDisplayName(TLanguageType::lngDe), QString::fromUtf16(c.German));
    }
}

// The table and the conversion check are independent: a page can be unwritable and still resolve
// to its entry.
TEST(EncodingTable, PagesThatCannotBeWrittenKeepTheirEntries)
{
    const TEncodingInfoHelper& table = TEncodingInfoHelper::Instance();
    // The pages the program cannot convert into; each still has its table entry.
    for (std::uint32_t codePage : { 10001u, 10002u, 10003u, 10008u, 10021u, 20000u, 20005u, 20105u, 29001u }) {
        EXPECT_FALSE(CanConvertToCodePage(codePage)) << codePage;
        EXPECT_NE(table.GetEncodingInfo(codePage), nullptr) << codePage;
    }
}

// The first group's single member comes from SystemAnsiCodePage() at run time, so this test
// compares against that call rather than a fixed number.
TEST(EncodingGroups, FourGroupsInMenuOrder)
{
    const TEncodingGroups groups;
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].Name(), QStringLiteral("System Zeichensatz"));
    EXPECT_EQ(groups[0].CodePages(), QList<std::uint32_t>{ SystemAnsiCodePage() });
    EXPECT_EQ(groups[1].Name(), QStringLiteral("Unicode"));
    EXPECT_EQ(groups[2].Name(), QStringLiteral(u"Europäische Sprachen"));
    // The list literal in the groups code holds 32 numbers. The size stays 32 only if
    // CanConvertToCodePage accepts every one, because the group constructor drops any that fail.
    EXPECT_EQ(groups[2].CodePages().size(), 32);
    EXPECT_EQ(groups[3].Name(), QStringLiteral("Semitische Sprachen"));
    EXPECT_EQ(groups[3].CodePages(), (QList<std::uint32_t>{ 28596, 28598, 1256, 862, 864, 10004, 10005 }));
    // The names are registered for translation and come back untranslated in German.
    EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(QStringLiteral(u"Europäische Sprachen")));
    // GetName translates on each call. Comparing it with Tr of the same literal holds whatever
    // language is active.
    EXPECT_EQ(groups[2].GetName(), Tr(QStringLiteral(u"Europäische Sprachen")));
}

TEST(EncodingGroups, UnicodeGroupDisplayNamesPerLanguage)
{
    const TEncodingGroups groups;
    QStringList english, german;
    // The group keeps its list order, 1200, 1201, 12000, 12001, 65000, 65001, which is why the
    // English list below can be compared element by element. The pointer is dereferenced without a
    // check, relying on every grouped page having an entry, which the last test asserts.
    for (std::uint32_t codePage : groups[1].CodePages()) {
        english << FindEncodingInfo(codePage)->GetDisplayName(TLanguageType::lngEn);
        german << FindEncodingInfo(codePage)->GetDisplayName(TLanguageType::lngDe);
    }
    EXPECT_EQ(english, (QStringList{ "Unicode", "Unicode (Big endian)", "Unicode (UTF-32)",
                                     "Unicode (UTF-32 Big endian)", "Unicode (UTF-7)", "Unicode (UTF-8)" }));
    // Index 1 is 1201 and index 3 is 12001. Their German texts differ from the English ones in
    // capitals and a hyphen, which shows the two slots are stored separately.
    EXPECT_EQ(german[1], QStringLiteral("Unicode (Big Endian)"));
    EXPECT_EQ(german[3], QStringLiteral("Unicode (UTF-32-Big Endian)"));
}

TEST(EncodingGroups, EveryGroupedPageIsInTheTableAndConverted)
{
    for (const TEncodingGroup& group : TEncodingGroups()) {
        for (std::uint32_t codePage : group.CodePages()) {
            EXPECT_NE(FindEncodingInfo(codePage), nullptr) << codePage;
            // Every page that survives the group filter must have a real conversion and must not
            // fall back to cpcBytes.
            EXPECT_NE(GetCodePageConversion(codePage), TCodePageConversion::cpcBytes) << codePage;
        }
    }
}

} // namespace
} // namespace pyrax
