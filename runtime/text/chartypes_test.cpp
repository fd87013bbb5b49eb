/*
 * Tests the class tables: all of ASCII against explicit lists, and single units against the full
 * list of their classes. It also checks the Latin-1 table against the category mapping, and the
 * group classes against their base classes over every UTF-16 unit.
 */
#include "runtime/text/chartypes.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using enum TCharType;

// Names of every class the unit belongs to, in enum order and joined by spaces, for example
// "chtPunct" for the apostrophe; an empty string when it has none.
QString ClassesOf(char16_t u)
{
    QStringList names;
    for (int t = 0; t < EnumCount<TCharType>(); ++t) {
        if (IsCharOfType(QChar(u), static_cast<TCharType>(t)))
            names << EnumToName(static_cast<TCharType>(t));
    }
    return names.join(QLatin1Char(' '));
}

TEST(CharTypes, AsciiIsExactlyAsListed)
{
    const QString punct = QStringLiteral("!\"#%&'()*,-./:;?@[\\]_{}");
    // ASCII symbols that belong to no punctuation class.
    for (QChar c : QStringLiteral("$+<=>^`|~"))
        EXPECT_FALSE(IsCharOfType(c, chtPunct)) << c.toLatin1();
    for (char16_t u = 0; u < 0x80; ++u) {
        const QChar c(u);
        const bool digit = u >= '0' && u <= '9';
        const bool upper = u >= 'A' && u <= 'Z';
        const bool lower = u >= 'a' && u <= 'z';
        const bool isPunct = punct.contains(c);
        // Below 0x80, white space is tab through carriage return plus the space; U+0085 and U+00A0
        // lie outside this loop.
        const bool space = (u >= 0x09 && u <= 0x0D) || u == 0x20;
        EXPECT_EQ(IsCharOfType(c, chtDigit), digit) << int(u);
        EXPECT_EQ(IsCharOfType(c, chtUpper), upper) << int(u);
        EXPECT_EQ(IsCharOfType(c, chtLower), lower) << int(u);
        EXPECT_EQ(IsCharOfType(c, chtAlpha), upper || lower) << int(u);
        EXPECT_EQ(IsCharOfType(c, chtAlnum), upper || lower || digit) << int(u);
        EXPECT_EQ(IsCharOfType(c, chtPunct), isPunct) << int(u);
        // Only the apostrophe separates chtPunct from chtPunctExclAp.
        EXPECT_EQ(IsCharOfType(c, chtPunctExclAp), isPunct && u != '\'') << int(u);
        EXPECT_EQ(IsCharOfType(c, chtSpace), space) << int(u);
    }
}

TEST(CharTypes, EdgeCases)
{
    struct Case {
        char16_t u;
        const char* classes;
    };
    // Superscript two has no class because below U+0100 digits are only 0 to 9, while Arabic-Indic
    // zero above it is a digit by category. The typographic apostrophe U+2019 is plain
    // punctuation, since only U+0027 drops out of chtPunctExclAp. Format characters, math signs
    // and a lone surrogate get no class.
    const Case cases[] = {
        { u'$', "" },
        { u'+', "" },
        { u'_', "chtPunct chtPunctExclAp" },
        { u'@', "chtPunct chtPunctExclAp" },
        { u'\'', "chtPunct" },
        { 0x00E4, "chtAlpha chtLower chtAlnum chtAlphaGroup chtAlnumGroup" }, // a umlaut
        { 0x00B2, "" },                                                       // superscript two
        { 0x00A0, "chtSpace" },
        { 0x0085, "chtSpace" },
        { 0x00AA, "chtAlpha chtAlnum chtAlphaGroup chtAlnumGroup" },          // ordinal, Lo
        { 0x00D7, "" },                                                       // multiplication sign
        { 0x00AB, "chtPunct chtPunctExclAp" },                                // left guillemet
        { 0x00AD, "" },                                                       // soft hyphen, Cf
        { 0x0660, "chtDigit chtAlnum chtDigitGroup chtAlnumGroup" },          // Arabic-Indic zero
        { 0x01C5, "chtAlpha chtAlnum chtAlphaGroup chtAlnumGroup" },          // titlecase Dz
        { 0x0130, "chtAlpha chtUpper chtAlnum chtAlphaGroup chtAlnumGroup" }, // I with dot
        { 0x2028, "chtSpace" },
        { 0x3000, "chtSpace" },
        { 0x200B, "" }, // zero width space, Cf
        { 0x201C, "chtPunct chtPunctExclAp" },
        { 0x2019, "chtPunct chtPunctExclAp" }, // typographic apostrophe
        { 0x2212, "" },                        // minus sign, Sm
        { 0xD83D, "" },                        // lone surrogate unit
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassesOf(c.u), QLatin1StringView(c.classes)) << std::hex << int(c.u);
}

TEST(CharTypes, Latin1SupplementFollowsTheGeneralCategory)
{
    for (char16_t u = 0x80; u < 0x100; ++u) {
        // By category U+0085 is a control, which maps to no class, while the table counts it as
        // white space.
        if (u == 0x85)
            continue; // a control character that counts as white space
        EXPECT_EQ(chartypes_detail::kLatin1[u], chartypes_detail::CategoryMask(QChar(u))) << std::hex << int(u);
    }
}

TEST(CharTypes, GroupClassesMatchLikeTheirBase)
{
    // Covers all 65536 units; ASSERT stops at the first mismatch instead of reporting thousands.
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QChar c(static_cast<char16_t>(u));
        ASSERT_EQ(IsCharOfType(c, chtAlphaGroup), IsCharOfType(c, chtAlpha)) << u;
        ASSERT_EQ(IsCharOfType(c, chtDigitGroup), IsCharOfType(c, chtDigit)) << u;
        ASSERT_EQ(IsCharOfType(c, chtAlnumGroup), IsCharOfType(c, chtAlnum)) << u;
    }
    EXPECT_TRUE(IsGroupCharType(chtDigitGroup));
    EXPECT_FALSE(IsGroupCharType(chtDigit));
}

} // namespace
} // namespace pyrax
