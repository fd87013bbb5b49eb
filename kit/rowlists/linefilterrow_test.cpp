/*
 * Checks the line-filter row mapping. It covers the operator menu order, the parts each operator
 * shows, and a round trip from condition to row values and back for every compare kind. It also
 * covers how hidden terms and character types are dropped when a condition is built from a row.
 * Each table-driven case streams the operator's name on failure, so a broken entry can be
 * identified.
 */
#include "kit/rowlists/linefilterrow.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using C = TCompareType;

TEST(LineFilterRow, OffersTheLineFilterOperatorsInMenuOrder)
{
    // The order follows the enum's numeric order, which LineFilterOperators walks. A reordered
    // enum or a change to the offered set fails here.
    const std::vector<C> expected{ C::cmpContainsStr,  C::cmpContainsNotStr, C::cmpStartsStr,
                                   C::cmpStartsNotStr, C::cmpEndsStr,        C::cmpEndsNotStr,
                                   C::cmpIsEqualToStr, C::cmpIsUnequalToStr, C::cmpIsEmpty,
                                   C::cmpIsNotEmpty,   C::cmpMatchesRegex,   C::cmpDoesNotContainRegex };
    EXPECT_EQ(LineFilterOperators(), expected);
}

TEST(LineFilterRow, ShowsWhatTheOperatorNeeds)
{
    struct Case {
        C op;
        bool typeEntry;
        TLineFilterRowParts parts; // link, terms, side bar, wrap, type bar, height
    };
    // The last two rows check that cmpUnknown and an operator the rows never offer both show no
    // parts and keep the 28-pixel default height.
    const Case cases[] = {
        { C::cmpContainsStr, false, { true, true, true, false, false, 100 } },
        { C::cmpContainsStr, true, { true, false, false, false, true, 60 } },
        { C::cmpEndsNotStr, true, { true, false, false, false, true, 60 } },
        { C::cmpStartsStr, false, { true, true, true, false, false, 100 } },
        // Equality has no character-type counterpart: no link, always terms.
        { C::cmpIsEqualToStr, false, { false, true, true, false, false, 100 } },
        { C::cmpIsEqualToStr, true, { false, true, true, false, false, 100 } },
        { C::cmpIsUnequalToStr, true, { false, true, true, false, false, 100 } },
        { C::cmpMatchesRegex, false, { false, true, false, true, false, 100 } },
        { C::cmpDoesNotContainRegex, true, { false, true, false, true, false, 100 } },
        { C::cmpIsEmpty, false, { false, false, false, false, false, 28 } },
        { C::cmpIsNotEmpty, true, { false, false, false, false, false, 28 } },
        { C::cmpUnknown, false, { false, false, false, false, false, 28 } },
        { C::cmpLessThan, false, { false, false, false, false, false, 28 } },
    };
    // The operator name and the typeEntry flag are streamed, so a failure names the case that
    // broke.
    for (const Case& c : cases)
        EXPECT_EQ(LineFilterRowParts(c.op, c.typeEntry), c.parts) << EnumToName(c.op).toStdString() << c.typeEntry;
}

struct ItemCase {
    C type;
    TCharType charType;
    const char* value;
    bool ignoreCase;
    bool wholeWords;
};

// Sets every field directly on a fresh TFilterItem, without going through a row, so each
// round-trip case starts from a known condition.
std::unique_ptr<TFilterItem> MakeItem(const ItemCase& c)
{
    auto item = std::make_unique<TFilterItem>();
    item->SetCompareType(c.type);
    item->SetCharType(c.charType);
    item->SetValue(QString::fromUtf8(c.value));
    item->SetIgnoreCase(c.ignoreCase);
    item->SetWholeWordsOnly(c.wholeWords);
    return item;
}

TEST(LineFilterRow, EveryConditionKindComesBackUnchanged)
{
    // The text cases use chtDigit and the character-type cases use an empty value.
    // LineFilterItemOf resets whichever one the row does not show, so only these values can come
    // back unchanged.
    const ItemCase cases[] = {
        { C::cmpContainsStr, TCharType::chtDigit, "foo\r\nbar", true, false },
        { C::cmpContainsNotStr, TCharType::chtDigit, "x", false, true },
        { C::cmpStartsStr, TCharType::chtDigit, "Abc", false, false },
        { C::cmpStartsNotStr, TCharType::chtDigit, "#", true, true },
        { C::cmpEndsStr, TCharType::chtDigit, ";", true, false },
        { C::cmpEndsNotStr, TCharType::chtDigit, "\\", true, false },
        { C::cmpIsEqualToStr, TCharType::chtDigit, "exact line", false, false },
        { C::cmpIsUnequalToStr, TCharType::chtDigit, "a\r\nb\r\nc", true, true },
        { C::cmpIsEmpty, TCharType::chtDigit, "", true, true },
        { C::cmpIsNotEmpty, TCharType::chtDigit, "", false, false },
        { C::cmpMatchesRegex, TCharType::chtDigit, "^\\d+$", true, false },
        { C::cmpDoesNotContainRegex, TCharType::chtDigit, "(?i)todo", false, false },
        { C::cmpContainsType, TCharType::chtSpace, "", true, true },
        { C::cmpContainsNotType, TCharType::chtPunct, "", true, false },
        { C::cmpStartsType, TCharType::chtUpper, "", false, true },
        { C::cmpStartsNotType, TCharType::chtLower, "", false, false },
        { C::cmpEndsType, TCharType::chtAlnum, "", true, true },
        { C::cmpEndsNotType, TCharType::chtPunctExclAp, "", true, true },
    };
    for (const ItemCase& c : cases) {
        const auto item = MakeItem(c);
        // Condition to row values and back. Because each case holds only what its row shows, every
        // field must survive.
        const auto back = LineFilterItemOf(LineFilterRowValuesOf(*item));
        const std::string name = EnumToName(c.type).toStdString();
        EXPECT_EQ(back->CompareType(), c.type) << name;
        EXPECT_EQ(back->CharType(), c.charType) << name;
        EXPECT_EQ(back->Value(), QString::fromUtf8(c.value)) << name;
        EXPECT_EQ(back->GetIgnoreCase(), c.ignoreCase) << name;
        EXPECT_EQ(back->GetWholeWordsOnly(), c.wholeWords) << name;
    }
}

TEST(LineFilterRow, ACharacterTypeConditionShowsItsTextCounterpartWithTheTypeEntry)
{
    // cmpEndsNotType reads back as its text counterpart cmpEndsNotStr with TypeEntry set, while
    // the character type is carried over unchanged.
    const auto item = MakeItem({ C::cmpEndsNotType, TCharType::chtSpace, "", true, false });
    const TLineFilterRowValues values = LineFilterRowValuesOf(*item);
    EXPECT_EQ(values.Operator, C::cmpEndsNotStr);
    EXPECT_TRUE(values.TypeEntry);
    EXPECT_EQ(values.CharType, TCharType::chtSpace);
}

TEST(LineFilterRow, BuildsTheConditionFromTheRowsChoices)
{
    // The row keeps its terms while the type entry hides them. The first build drops the terms,
    // and turning TypeEntry off brings them back into the condition.
    TLineFilterRowValues row;
    row.Operator = C::cmpContainsStr;
    row.TypeEntry = true;
    row.CharType = TCharType::chtSpace;
    row.Terms = QStringLiteral("hidden terms");
    auto item = LineFilterItemOf(row);
    EXPECT_EQ(item->CompareType(), C::cmpContainsType);
    EXPECT_EQ(item->CharType(), TCharType::chtSpace);
    EXPECT_EQ(item->Value(), QString()) << "terms that do not show are not saved";

    row.CaseSensitive = true; // "Aa"
    row.TypeEntry = false;
    item = LineFilterItemOf(row);
    EXPECT_EQ(item->CompareType(), C::cmpContainsStr);
    EXPECT_EQ(item->CharType(), TCharType::chtDigit) << "the type no longer shows and is not kept";
    EXPECT_FALSE(item->GetIgnoreCase());
    EXPECT_EQ(item->Value(), QStringLiteral("hidden terms"));

    // An equality row never becomes a character-type condition, which
    // would pass or reject every line with no term to compare.
    row.Operator = C::cmpIsEqualToStr;
    // TypeEntry stays true, but equality has no type link, so the terms area shows and the terms
    // are kept.
    row.TypeEntry = true;
    item = LineFilterItemOf(row);
    EXPECT_EQ(item->CompareType(), C::cmpIsEqualToStr);
    EXPECT_EQ(item->Value(), QStringLiteral("hidden terms"));

    // cmpIsNotEmpty shows no terms area, so the terms still held in the row values are not saved.
    row.Operator = C::cmpIsNotEmpty;
    EXPECT_EQ(LineFilterItemOf(row)->Value(), QString());
}

TEST(LineFilterRow, ANewRowIsAContainsRowWithEmptyTerms)
{
    const TLineFilterRowValues fresh;
    EXPECT_EQ(fresh.Operator, C::cmpContainsStr);
    EXPECT_FALSE(fresh.TypeEntry);
    EXPECT_TRUE(fresh.Terms.isEmpty());
    const auto item = LineFilterItemOf(fresh);
    EXPECT_EQ(item->CompareType(), C::cmpContainsStr);
    // CaseSensitive defaults to false, and LineFilterItemOf inverts it, so a new condition ignores
    // case.
    EXPECT_TRUE(item->GetIgnoreCase()) << "\"Aa\" starts unchecked";
    EXPECT_FALSE(item->GetWholeWordsOnly());
}

} // namespace
} // namespace pyrax
