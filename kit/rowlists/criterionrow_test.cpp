/*
 * Checks the plain row logic of criterionrow.h. The tests cover the operators offered per property
 * kind, a table of parts per property, operator and type entry, and a round trip of every kind of
 * criterion through row values and back. They also cover parsing of 64-bit numbers and compact
 * date stamps, equality compares that ignore a stale type entry, dropping a size unit or character
 * type that no editor shows, and widening two-digit years.
 */
#include "kit/rowlists/criterionrow.h"

#include "runtime/fileprops/date.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using C = TCompareType;
using P = TFileProperty;
using E = TCriterionEditor;

TEST(CriterionRow, OffersTheOperatorsOfThePropertysKind)
{
    // Text properties get no ordering compares but do get the emptiness checks; value kinds get
    // the six ordering compares and no emptiness checks.
    const std::vector<C> text{ C::cmpContainsStr, C::cmpContainsNotStr, C::cmpStartsStr,    C::cmpStartsNotStr,
                               C::cmpEndsStr,     C::cmpEndsNotStr,     C::cmpIsEqualToStr, C::cmpIsUnequalToStr,
                               C::cmpIsEmpty,     C::cmpIsNotEmpty,     C::cmpMatchesRegex, C::cmpDoesNotContainRegex };
    const std::vector<C> values{ C::cmpContainsStr,        C::cmpContainsNotStr,     C::cmpIsEqual,
                                 C::cmpIsUnequal,          C::cmpLessThan,           C::cmpLessThanOrEqual,
                                 C::cmpGreaterThan,        C::cmpGreaterThanOrEqual, C::cmpMatchesRegex,
                                 C::cmpDoesNotContainRegex };
    EXPECT_EQ(CriterionOperators(P::sokName), text);
    EXPECT_EQ(CriterionOperators(P::sokSize), values);
    EXPECT_EQ(CriterionOperators(P::sokModificationDate), values);
    EXPECT_EQ(CriterionOperators(P::sokImageWidth), values);
    // Yes/no properties and sokNone offer nothing, which later hides the operator link.
    EXPECT_TRUE(CriterionOperators(P::sokIsFile).empty());
    EXPECT_TRUE(CriterionOperators(P::sokNone).empty());
}

TEST(CriterionRow, ChoosesTheValueEditorByKindAndOperator)
{
    struct Case {
        P property;
        C op;
        bool typeEntry;
        TCriterionRowParts parts; // operator link, text-or-type link, editor
    };
    // Each entry gives the property, the operator, the type-entry flag and the expected operator
    // link, text-or-type link and editor. Any mismatch prints the names and the flag.
    const Case cases[] = {
        { P::sokName, C::cmpContainsStr, false, { true, true, E::ceText } },
        { P::sokName, C::cmpContainsStr, true, { true, true, E::ceCharType } },
        { P::sokName, C::cmpEndsNotStr, true, { true, true, E::ceCharType } },
        { P::sokName, C::cmpEndsType, false, { true, true, E::ceCharType } },
        // Equality compares with a text, never with a character type.
        { P::sokName, C::cmpIsEqualToStr, true, { true, false, E::ceText } },
        { P::sokName, C::cmpIsUnequalToStr, false, { true, false, E::ceText } },
        { P::sokName, C::cmpIsEmpty, false, { true, false, E::ceNone } },
        { P::sokName, C::cmpIsNotEmpty, true, { true, false, E::ceNone } },
        { P::sokName, C::cmpMatchesRegex, true, { true, false, E::ceText } },
        { P::sokName, C::cmpUnknown, false, { true, false, E::ceNone } },
        { P::sokName, C::cmpIsEqual, false, { true, false, E::ceText } },
        { P::sokImageWidth, C::cmpGreaterThan, false, { true, false, E::ceNumber } },
        { P::sokFileCount, C::cmpIsEqual, false, { true, false, E::ceNumber } },
        { P::sokSize, C::cmpLessThanOrEqual, false, { true, false, E::ceSize } },
        { P::sokSize, C::cmpContainsStr, false, { true, true, E::ceText } },
        { P::sokModificationDate, C::cmpIsUnequal, false, { true, false, E::ceDateTime } },
        { P::sokCreationDate, C::cmpDoesNotContainRegex, false, { true, false, E::ceText } },
        { P::sokIsFolder, C::cmpContainsStr, false, { false, false, E::ceNone } },
        { P::sokHasNoExifData, C::cmpUnknown, false, { false, false, E::ceNone } },
        { P::sokNone, C::cmpContainsStr, false, { false, false, E::ceNone } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CriterionRowParts(c.property, c.op, c.typeEntry), c.parts)
            << EnumToName(c.property).toStdString() << " " << EnumToName(c.op).toStdString() << " " << c.typeEntry;
}

struct ItemCase {
    P property;
    C type;
    const char* text;
    TSizeUnit unit;
    TCharType charType;
    bool wholeWords;
    bool ignoreCase;
};

// Sets every field a criterion stores, so the round trip below can compare each one.
fileprops::TFilterItem MakeItem(const ItemCase& c)
{
    fileprops::TFilterItem item;
    item.SetFileProperty(c.property);
    item.SetCompareType(c.type);
    item.SetText(QString::fromUtf8(c.text));
    item.SetSizeUnit(c.unit);
    item.SetCharType(c.charType);
    item.SetWholeWordsOnly(c.wholeWords);
    item.SetIgnoreCase(c.ignoreCase);
    return item;
}

TEST(CriterionRow, EveryKindOfCriterionComesBackUnchanged)
{
    // Each case holds only values some editor shows: chtDigit and suByte wherever no type or size
    // editor appears, because CriterionOf resets those.
    const ItemCase cases[] = {
        { P::sokName, C::cmpContainsStr, "report|draft", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokExtension, C::cmpIsEqualToStr, "txt", TSizeUnit::suByte, TCharType::chtDigit, true, false },
        { P::sokPath, C::cmpStartsNotStr, "/tmp", TSizeUnit::suByte, TCharType::chtDigit, false, false },
        { P::sokName, C::cmpIsEmpty, "", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokName, C::cmpMatchesRegex, "^[a-z]+\\.log$", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokName, C::cmpStartsType, "", TSizeUnit::suByte, TCharType::chtUpper, false, true },
        { P::sokNameWithoutExt, C::cmpEndsNotType, "", TSizeUnit::suByte, TCharType::chtSpace, true, false },
        { P::sokImageWidth, C::cmpGreaterThan, "1920", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokFileCount, C::cmpIsEqual, "-3", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokSize, C::cmpGreaterThan, "2", TSizeUnit::suMegaByte, TCharType::chtDigit, false, true },
        // Beyond 32 bits.
        { P::sokSize, C::cmpLessThan, "5000000000", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokSize, C::cmpIsUnequal, "9223372036854775807", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokSize, C::cmpContainsStr, "00", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokModificationDate, C::cmpLessThanOrEqual, "20240305T140709", TSizeUnit::suByte, TCharType::chtDigit,
          false, true },
        { P::sokCreationDate, C::cmpIsEqual, "01000101T000000", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokIsFile, C::cmpUnknown, "", TSizeUnit::suByte, TCharType::chtDigit, false, true },
        { P::sokHasExifData, C::cmpUnknown, "", TSizeUnit::suByte, TCharType::chtDigit, false, true },
    };
    // Every stamp here is valid and the pickers are never empty on this path, so this default must
    // not reach any Text.
    const QDateTime unused(QDate(2000, 1, 1), QTime(0, 0));
    for (const ItemCase& c : cases) {
        const fileprops::TFilterItem item = MakeItem(c);
        // The round trip under test is stored criterion, then row values, then criterion, with
        // nothing in between.
        const auto back = CriterionOf(CriterionRowValuesOf(item), unused);
        const std::string name = EnumToName(c.property).toStdString() + " " + EnumToName(c.type).toStdString();
        EXPECT_EQ(back->FileProperty(), c.property) << name;
        EXPECT_EQ(back->CompareType(), c.type) << name;
        // Text must match exactly, so "00" on a size with cmpContainsStr survives because that
        // compare uses the text editor, not the number.
        EXPECT_EQ(back->Text(), QString::fromUtf8(c.text)) << name;
        EXPECT_EQ(back->SizeUnit(), c.unit) << name;
        EXPECT_EQ(back->CharType(), c.charType) << name;
        EXPECT_EQ(back->WholeWordsOnly(), c.wholeWords) << name;
        EXPECT_EQ(back->IgnoreCase(), c.ignoreCase) << name;
    }
}

// Checks that a number beyond 32 bits survives the read, and that text which is no integer reads
// as 0 while the size unit is still taken.
TEST(CriterionRow, ReadsNumbersAsSixtyFourBitsAndDatesAsStamps)
{
    TCriterionRowValues values = CriterionRowValuesOf(
        MakeItem({ P::sokSize, C::cmpGreaterThan, "5000000000", TSizeUnit::suByte, TCharType::chtDigit, false, true }));
    EXPECT_EQ(values.Number, 5'000'000'000LL);
    values = CriterionRowValuesOf(
        MakeItem({ P::sokSize, C::cmpGreaterThan, "1,5", TSizeUnit::suKiloByte, TCharType::chtDigit, false, true }));
    EXPECT_EQ(values.Number, 0) << "no integer reads as 0";
    EXPECT_EQ(values.SizeUnit, TSizeUnit::suKiloByte);

    values = CriterionRowValuesOf(MakeItem({ P::sokModificationDate, C::cmpIsEqual, "20240305T140709",
                                             TSizeUnit::suByte, TCharType::chtDigit, false, true }));
    ASSERT_TRUE(values.DateTime.has_value());
    EXPECT_EQ(values.DateTime->date(), QDate(2024, 3, 5));
    EXPECT_EQ(values.DateTime->time().second(), 9);
    // Covers an empty text, a bare year, an impossible day and a stamp without its T separator;
    // none of them yields a date.
    for (const char* bad : { "", "2024", "20240230T140709", "20240305 140709" }) {
        values = CriterionRowValuesOf(MakeItem(
            { P::sokModificationDate, C::cmpIsEqual, bad, TSizeUnit::suByte, TCharType::chtDigit, false, true }));
        EXPECT_FALSE(values.DateTime.has_value()) << bad;
        // The row's default date stands in for a stamp it cannot show.
        const QDateTime fallback(QDate(2023, 12, 31), QTime(23, 59, 58));
        // The fallback goes into Text through DateTimeToCompactStr, giving 20231231T235958.
        EXPECT_EQ(CriterionOf(values, fallback)->Text(), QStringLiteral("20231231T235958")) << bad;
    }
}

// Reproduces a row whose link was left on the type entry by an earlier operator. Equality has no
// character-type counterpart, so the text compare and its text stay.
TEST(CriterionRow, AnEqualityCriterionNeverTurnsIntoACharacterTypeThatPassesEveryFile)
{
    TCriterionRowValues row;
    row.Property = P::sokName;
    row.Operator = C::cmpIsEqualToStr;
    row.TypeEntry = true; // left on the type entry by an earlier operator
    row.CharType = TCharType::chtDigit;
    row.Text = QStringLiteral("readme");
    const auto item = CriterionOf(row, {});
    EXPECT_EQ(item->CompareType(), C::cmpIsEqualToStr);
    EXPECT_EQ(item->Text(), QStringLiteral("readme"));

    // Switching to an operator that has a counterpart makes the same flag take effect: the compare
    // becomes cmpContainsNotType and Text stays unset.
    row.Operator = C::cmpContainsNotStr;
    const auto typed = CriterionOf(row, {});
    EXPECT_EQ(typed->CompareType(), C::cmpContainsNotType);
    EXPECT_EQ(typed->Text(), QString());
}

// Checks that once an editor hides, its value is dropped rather than saved silently.
TEST(CriterionRow, WhatNoEditorShowsIsNotKept)
{
    // A size criterion read in, then its operator switched to a text compare:
    // the unit no longer shows and is not saved.
    TCriterionRowValues row = CriterionRowValuesOf(
        MakeItem({ P::sokSize, C::cmpGreaterThan, "2", TSizeUnit::suMegaByte, TCharType::chtDigit, false, true }));
    row.Operator = C::cmpContainsStr;
    row.Text = QStringLiteral("00");
    // The operator switch hides the size unit, so suMegaByte falls back to suByte.
    EXPECT_EQ(CriterionOf(row, {})->SizeUnit(), TSizeUnit::suByte);
    // A character type chosen, then the text entry again.
    row = CriterionRowValuesOf(
        MakeItem({ P::sokName, C::cmpStartsType, "", TSizeUnit::suByte, TCharType::chtUpper, false, true }));
    // With the link back on the text entry, the stored chtUpper no longer shows and is reset to
    // chtDigit.
    row.TypeEntry = false;
    row.Text = QStringLiteral("A");
    const auto text = CriterionOf(row, {});
    EXPECT_EQ(text->CompareType(), C::cmpStartsStr);
    EXPECT_EQ(text->CharType(), TCharType::chtDigit);
}

// Two-digit years in dotted and slashed formats are widened; formats that already have four digits
// pass through.
TEST(CriterionRow, DateFormatsGetFourDigitYears)
{
    EXPECT_EQ(FourDigitYearDateFormat(QStringLiteral("dd.MM.yy")), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(FourDigitYearDateFormat(QStringLiteral("M/d/yy")), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(FourDigitYearDateFormat(QStringLiteral("yyyy-MM-dd")), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(FourDigitYearDateFormat(QStringLiteral("dd.MM.yyyy")), QStringLiteral("dd.MM.yyyy"));
}

} // namespace
} // namespace pyrax
