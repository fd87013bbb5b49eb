/*
 * Checks the members of TCompareType and their German names, that the four ordering members alone
 * lack a line name, and that names come out translated once a translation file is loaded and the
 * language switched.
 */
#include "runtime/text/filterutils.h"

#include "runtime/system/translation.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using enum TCompareType;

TEST(CompareTypes, MembersAndGermanNames)
{
    // A member added without its table entry makes this fail.
    static_assert(EnumCount<TCompareType>() == 25);
    EXPECT_EQ(EnumToName(static_cast<TCompareType>(16)), QStringLiteral("cmpGreaterThanOrEqual"));
    EXPECT_EQ(EnumToName(static_cast<TCompareType>(24)), QStringLiteral("cmpDoesNotContainRegex"));

    // cmpUnknown's table entry holds empty names, so both texts are empty.
    EXPECT_EQ(GetCompareTypeText(cmpUnknown), QString());
    EXPECT_EQ(GetLineCompareTypeText(cmpUnknown), QString());
    EXPECT_EQ(GetCompareTypeText(cmpContainsType), GetCompareTypeText(cmpContainsStr));
    EXPECT_EQ(GetCompareTypeText(cmpContainsType), QStringLiteral("Enthält"));
    EXPECT_EQ(GetCompareTypeText(cmpGreaterThan), QStringLiteral("Ist größer als"));
    EXPECT_EQ(GetCompareTypeTextLowCase(cmpDoesNotContainRegex), QStringLiteral("enthält nicht Regex-Muster"));
    EXPECT_EQ(GetCompareTypeTextLowCase(cmpUnknown), QString());
    EXPECT_EQ(GetLineCompareTypeText(cmpIsEqual), QStringLiteral("Zeile entspricht"));
    EXPECT_EQ(GetLineCompareTypeText(cmpEndsNotType), QStringLiteral("Zeile endet nicht mit"));
    // The calls above ran NamesOf, which registered every name, including those never asked for
    // here.
    EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(QStringLiteral("Ist kleiner gleich")));
    EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(QStringLiteral("Zeile ist leer")));
}

TEST(CompareTypes, OrderingMembersHaveNoLineName)
{
    const TCompareTypes ordering{ cmpLessThan, cmpLessThanOrEqual, cmpGreaterThan, cmpGreaterThanOrEqual };
    for (int i = 0; i < EnumCount<TCompareType>(); ++i) {
        const auto type = static_cast<TCompareType>(i);
        EXPECT_EQ(HasLineCompareTypeText(type), !ordering.contains(type)) << i;
    }
#ifdef QT_NO_DEBUG
    EXPECT_EQ(GetLineCompareTypeText(cmpLessThan), QString());
#else
    EXPECT_DEATH(GetLineCompareTypeText(cmpLessThan), "");
#endif
}

TEST(CompareTypes, NamesAreTranslated)
{
    testing::TTempDir dir;
    const QString file =
        dir.writeFile(QStringLiteral("languages.xml"),
                      "<Translation><Item><lngDe>Enthält nicht</lngDe><lngEn>Does not contain</lngEn></Item>"
                      "<Item><lngDe>Zeile ist leer</lngDe><lngEn>Line is empty</lngEn></Item></Translation>");
    auto& manager = TLanguageManager::Instance();
    ASSERT_TRUE(manager.Load(file));
    // The language manager is a process-wide singleton, so this switch reaches GetCompareTypeText.
    manager.SetLanguage(TLanguageType::lngEn);
    EXPECT_EQ(GetCompareTypeText(cmpContainsNotType), QStringLiteral("Does not contain"));
    EXPECT_EQ(GetCompareTypeTextLowCase(cmpContainsNotStr), QStringLiteral("does not contain"));
    EXPECT_EQ(GetLineCompareTypeText(cmpIsEmpty), QStringLiteral("Line is empty"));
    // The file has a "Zeile ist leer" entry but none for "Ist leer", so the value name stays
    // German.
    EXPECT_EQ(GetCompareTypeText(cmpIsEmpty), QStringLiteral("Ist leer"));
    // Switching back keeps later tests in the same process seeing German names.
    manager.SetLanguage(TLanguageType::lngDe);
    EXPECT_EQ(GetCompareTypeText(cmpContainsNotType), QStringLiteral("Enthält nicht"));
}

} // namespace
} // namespace pyrax
