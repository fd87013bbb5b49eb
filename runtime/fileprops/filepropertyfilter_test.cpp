/*
 * Tests the file-property filter against fixed property values, mostly through one table of cases.
 * TFakeFile stands in for a file: it returns preset texts and counts each GetData call, which lets
 * the list test see where checking stopped. Cases() builds the table, MakeItem turns a row into a
 * TFilterItem through its setters, and DecidesEveryCaseOfTheTable checks each row's decision. A
 * second test checks that the table covers every compare type offered for each value kind. The
 * remaining tests cover defaults, XML round trips, independent copies, the effect of each setter,
 * and the ordered, all-must-pass rule of TFilterItemList.
 */
#include "runtime/fileprops/filepropertyfilter.h"

#include "runtime/fileprops/date.h"
#include "runtime/storage/xml.h"
#include "runtime/text/stringutils.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using fileprops::TFilterItem;
using fileprops::TFilterItemList;
using C = TCompareType;
using P = TFileProperty;

// An object with fixed property values; counts how often it is asked.
class TFakeFile : public IAmFilterable {
public:
    // No values at all, so every property reads as an empty string; the list test fills FValues
    // directly.
    TFakeFile() = default;
    // Holds only `property`, so asking for any other property gives an empty string.
    TFakeFile(P property, QString value) { FValues[property] = std::move(value); }

    // Counts every call, including calls for properties that are not set; an unset property gives
    // a null QString, which the filter sees as empty.
    QString GetData(TFileProperty property) const override
    {
        ++FAsked;
        const auto it = FValues.find(property);
        return it == FValues.end() ? QString() : it->second;
    }

    std::map<P, QString> FValues;
    // Mutable because GetData is const; tests reset it to 0 before the call they measure.
    mutable int FAsked = 0;
};

// Date values must be in the display form, which depends on the system locale, so date rows build
// their values through this rather than from literals.
QString Display(const QDateTime& value)
{
    return DateTimeToDisplayStr(value);
}

// The reference moment for the date rows; `stamp` below is the compact form of the same second.
const QDateTime kNoon(QDate(2024, 3, 5), QTime(12, 0, 0));

// One table row: the item's settings, the single value the fake file holds, and the decision
// expected.
struct TCase {
    const char* Name;
    P Property;
    C Compare;
    QString Text;
    QString Value;
    bool Expected;
    // The trailing fields have defaults, so a row lists only what differs, in field order. For
    // example, "contains whole word" ends in true, true, true, true: Expected, AllowSplitting,
    // IgnoreCase, WholeWords.
    bool AllowSplitting = true;
    bool IgnoreCase = true;
    bool WholeWords = false;
    TSizeUnit Unit = TSizeUnit::suByte;
    TCharType CharType = TCharType::chtDigit;
};

// Rebuilt on each call because the date values depend on the display form at run time; both table
// tests call it.
std::vector<TCase> Cases()
{
    // Rows show that units are powers of 1024: 1 MB is 1048576 bytes, so "size of 1 MB" (1048576)
    // is not greater than 1 MB while 1048577 is, and 2 KB is 2048.
    const TSizeUnit MB = TSizeUnit::suMegaByte;
    const TSizeUnit KB = TSizeUnit::suKiloByte;
    // With PB, 9999999999 times 1024 to the fifth power is far beyond the 64-bit range. The rows
    // expect it to saturate: a value equal to the largest 64-bit integer is not greater, one less
    // than it is smaller, and the negative criterion saturates low, so 0 is greater.
    const TSizeUnit PB = TSizeUnit::suPetaByte;
    // The stamp counts as half a second past 12:00:00. So noon is less than the stamp (at most and
    // before pass), not equal, and not at least, while noonAndOne at 12:00:01 is after the stamp.
    const QString noon = Display(kNoon);
    const QString noonAndOne = Display(kNoon.addSecs(1));
    // The compact form "yyyymmddThhnnss" of kNoon, as Text must hold for date criteria.
    const QString stamp = u"20240305T120000"_s;
    // Some rows worth tracing. In "equal ignores IgnoreCase", "abc" versus "ABC" fails although
    // IgnoreCase is on, so whole-value equality is case-sensitive. In "contains without
    // splitting", "a|b" is one term, which "xbx" does not contain. Yes/no rows ignore the compare
    // type and text, so "-1" passes and "0" fails even under cmpContainsStr with "x". In "size not
    // an integer", "1,5" and "1.5" cannot be read, so both greater and unequal fail.
    return {
        // --- text: terms, case, whole words, alternatives ---
        { "contains", P::sokName, C::cmpContainsStr, u"foo"_s, u"xfoox"_s, true },
        { "contains ignoring case", P::sokName, C::cmpContainsStr, u"FOO"_s, u"xfoox"_s, true },
        { "contains case-sensitive", P::sokName, C::cmpContainsStr, u"FOO"_s, u"xfoox"_s, false, true, false },
        { "contains whole word", P::sokName, C::cmpContainsStr, u"cat"_s, u"the Cat sat"_s, true, true, true, true },
        { "contains part of a word", P::sokName, C::cmpContainsStr, u"cat"_s, u"category"_s, false, true, true, true },
        { "contains one alternative", P::sokName, C::cmpContainsStr, u"a|b"_s, u"xbx"_s, true },
        { "contains without splitting", P::sokName, C::cmpContainsStr, u"a|b"_s, u"xbx"_s, false, false },
        { "contains a line", P::sokName, C::cmpContainsStr, u"foo\r\nbar"_s, u"bar.txt"_s, true, false },
        { "contains a LF line", P::sokName, C::cmpContainsStr, u"foo\nbar"_s, u"bar.txt"_s, true, false },
        { "contains not, one present", P::sokName, C::cmpContainsNotStr, u"a|b"_s, u"xbx"_s, false },
        { "contains not, none present", P::sokName, C::cmpContainsNotStr, u"a|b"_s, u"xyz"_s, true },
        { "contains not ignoring case", P::sokName, C::cmpContainsNotStr, u"B"_s, u"xbx"_s, false },
        { "starts", P::sokName, C::cmpStartsStr, u"AB"_s, u"abc"_s, true },
        { "starts, no", P::sokName, C::cmpStartsStr, u"bc"_s, u"abc"_s, false },
        { "starts not", P::sokName, C::cmpStartsNotStr, u"ab"_s, u"abc"_s, false },
        { "starts not, other", P::sokName, C::cmpStartsNotStr, u"x|y"_s, u"abc"_s, true },
        { "ends", P::sokName, C::cmpEndsStr, u"bc"_s, u"abc"_s, true },
        { "ends case-sensitive", P::sokName, C::cmpEndsStr, u"BC"_s, u"abc"_s, false, true, false },
        { "ends not", P::sokName, C::cmpEndsNotStr, u"bc"_s, u"abc"_s, false },
        { "ends not, other", P::sokName, C::cmpEndsNotStr, u"ab"_s, u"abc"_s, true },
        { "equal", P::sokName, C::cmpIsEqualToStr, u"x|abc"_s, u"abc"_s, true },
        { "equal ignores IgnoreCase", P::sokName, C::cmpIsEqualToStr, u"abc"_s, u"ABC"_s, false },
        { "unequal, equal", P::sokName, C::cmpIsUnequalToStr, u"x|abc"_s, u"abc"_s, false },
        { "unequal", P::sokName, C::cmpIsUnequalToStr, u"abc"_s, u"ABC"_s, true },
        { "empty", P::sokName, C::cmpIsEmpty, u"x"_s, u""_s, true },
        { "empty, blank", P::sokName, C::cmpIsEmpty, u""_s, u" "_s, false },
        { "not empty", P::sokName, C::cmpIsNotEmpty, u""_s, u" "_s, true },
        { "not empty, empty", P::sokName, C::cmpIsNotEmpty, u""_s, u""_s, false },
        // Texts without any non-empty alternative are not filled in yet.
        { "only empty lines, contains", P::sokName, C::cmpContainsStr, u"\r\n\r\n|"_s, u"abc"_s, true },
        { "only empty lines, contains not", P::sokName, C::cmpContainsNotStr, u"\r\n|"_s, u"abc"_s, true },
        { "only empty lines, unequal", P::sokName, C::cmpIsUnequalToStr, u""_s, u"abc"_s, true },
        { "only a bar, unsplit", P::sokName, C::cmpIsEqualToStr, u"|"_s, u"abc"_s, false, false },
        // A value compare on a text property: no alternative holds.
        { "value compare on text", P::sokName, C::cmpIsEqual, u"abc"_s, u"abc"_s, false },
        { "value compare on text, no text", P::sokName, C::cmpGreaterThan, u"\r\n"_s, u"abc"_s, true },
        // --- extensions get their dot, except for "contains" ---
        { "extension equal txt", P::sokExtension, C::cmpIsEqualToStr, u"txt|log"_s, u".txt"_s, true },
        { "extension equal log", P::sokExtension, C::cmpIsEqualToStr, u"txt|log"_s, u".log"_s, true },
        { "extension equal is case-sensitive", P::sokExtension, C::cmpIsEqualToStr, u"txt|log"_s, u".TXT"_s, false },
        { "extension equal with dot", P::sokExtension, C::cmpIsEqualToStr, u".txt"_s, u".txt"_s, true },
        { "extension ends ignoring case", P::sokExtension, C::cmpEndsStr, u"txt"_s, u".TXT"_s, true },
        { "extension starts with dot", P::sokExtension, C::cmpStartsStr, u"tx"_s, u".txt"_s, true },
        { "extension starts, not inside", P::sokExtension, C::cmpStartsStr, u"xt"_s, u".txt"_s, false },
        { "extension contains, no dot", P::sokExtension, C::cmpContainsStr, u"xt"_s, u".txt"_s, true },
        { "extension contains not, dot", P::sokExtension, C::cmpContainsNotStr, u"xt"_s, u".txt"_s, true },
        { "extension unequal", P::sokExtension, C::cmpIsUnequalToStr, u"txt"_s, u".log"_s, true },
        // --- character classes, on any kind ---
        { "contains digit", P::sokName, C::cmpContainsType, u""_s, u"ab1"_s, true },
        { "contains digit, none", P::sokName, C::cmpContainsType, u""_s, u"abc"_s, false },
        { "contains no digit", P::sokName, C::cmpContainsNotType, u""_s, u"abc"_s, true },
        { "contains no space", P::sokName, C::cmpContainsNotType, u""_s, u"a b"_s, false, true, true, false,
          TSizeUnit::suByte, TCharType::chtSpace },
        { "starts with digit", P::sokPathLength, C::cmpStartsType, u""_s, u"12"_s, true },
        { "starts with digit, empty", P::sokName, C::cmpStartsType, u""_s, u""_s, false },
        { "starts not with digit, empty", P::sokName, C::cmpStartsNotType, u""_s, u""_s, true },
        { "starts not with digit", P::sokName, C::cmpStartsNotType, u""_s, u"1a"_s, false },
        { "ends upper", P::sokName, C::cmpEndsType, u""_s, u"abC"_s, true, true, true, false, TSizeUnit::suByte,
          TCharType::chtUpper },
        { "ends upper, lower", P::sokName, C::cmpEndsType, u""_s, u"abc"_s, false, true, true, false, TSizeUnit::suByte,
          TCharType::chtUpper },
        { "ends not upper", P::sokName, C::cmpEndsNotType, u""_s, u"abc"_s, true, true, true, false, TSizeUnit::suByte,
          TCharType::chtUpper },
        // --- regular expressions: always case-sensitive ---
        { "regex", P::sokName, C::cmpMatchesRegex, u"b.d"_s, u"abcde"_s, true },
        { "regex case-sensitive", P::sokName, C::cmpMatchesRegex, u"b.d"_s, u"ABCDE"_s, false },
        { "regex, bar is no separator", P::sokName, C::cmpMatchesRegex, u"^(x|abc)$"_s, u"abc"_s, true },
        { "regex on empty value", P::sokName, C::cmpMatchesRegex, u"^$"_s, u""_s, false },
        { "regex invalid", P::sokName, C::cmpMatchesRegex, u"(a"_s, u"(a"_s, false },
        { "regex empty pattern", P::sokName, C::cmpMatchesRegex, u""_s, u"abc"_s, false },
        { "regex not", P::sokName, C::cmpDoesNotContainRegex, u"b.d"_s, u"abcde"_s, false },
        { "regex not, other case", P::sokName, C::cmpDoesNotContainRegex, u"b.d"_s, u"ABCDE"_s, true },
        { "regex not on empty value", P::sokName, C::cmpDoesNotContainRegex, u"^$"_s, u""_s, true },
        { "regex not invalid", P::sokName, C::cmpDoesNotContainRegex, u"(a"_s, u"(a"_s, true },
        { "regex on a number", P::sokPathLength, C::cmpMatchesRegex, u"^1\\d$"_s, u"12"_s, true },
        { "regex not on a size", P::sokSize, C::cmpDoesNotContainRegex, u"^1\\d$"_s, u"12"_s, false },
        { "regex on a date", P::sokModificationDate, C::cmpMatchesRegex, u"^2024-"_s, u"2024-03-05T12:00:00"_s, true },
        { "regex not on a date", P::sokModificationDate, C::cmpDoesNotContainRegex, u"1999"_s, noon, true },
        { "regex on a size", P::sokSize, C::cmpMatchesRegex, u"^\\d+$"_s, u"4096"_s, true },
        { "regex not on a number", P::sokPathLength, C::cmpDoesNotContainRegex, u"^\\d+$"_s, u"12"_s, false },
        // --- numbers ---
        { "number equal", P::sokPathLength, C::cmpIsEqual, u"10"_s, u"10"_s, true },
        { "number equal, other", P::sokPathLength, C::cmpIsEqual, u"10"_s, u"11"_s, false },
        { "number unequal", P::sokPathLength, C::cmpIsUnequal, u"10"_s, u"11"_s, true },
        { "number unequal, same", P::sokPathLength, C::cmpIsUnequal, u"10"_s, u"10"_s, false },
        { "number less", P::sokNameLength, C::cmpLessThan, u"10"_s, u"9"_s, true },
        { "number less, same", P::sokNameLength, C::cmpLessThan, u"10"_s, u"10"_s, false },
        { "number less or equal", P::sokFileCount, C::cmpLessThanOrEqual, u"10"_s, u"10"_s, true },
        { "number less or equal, more", P::sokFileCount, C::cmpLessThanOrEqual, u"10"_s, u"11"_s, false },
        { "number greater", P::sokFolderCount, C::cmpGreaterThan, u"10"_s, u"11"_s, true },
        { "number greater, same", P::sokFolderCount, C::cmpGreaterThan, u"10"_s, u"10"_s, false },
        { "number greater or equal", P::sokAudioYear, C::cmpGreaterThanOrEqual, u"10"_s, u"10"_s, true },
        { "number greater or equal, less", P::sokAudioYear, C::cmpGreaterThanOrEqual, u"10"_s, u"9"_s, false },
        { "number negative", P::sokPathLength, C::cmpLessThan, u"-1"_s, u"-5"_s, true },
        { "number beyond 32 bits", P::sokPathLength, C::cmpGreaterThan, u"10"_s, u"3000000000"_s, true },
        { "number with blanks", P::sokPathLength, C::cmpIsEqual, u" 10 "_s, u"10"_s, true },
        { "number criterion unreadable", P::sokPathLength, C::cmpIsUnequal, u"ten"_s, u"10"_s, false },
        { "number value unreadable", P::sokPathLength, C::cmpIsUnequal, u"10"_s, u""_s, false },
        { "number, text contains", P::sokPathLength, C::cmpContainsStr, u"1"_s, u"10"_s, true },
        { "number, text contains not", P::sokPathLength, C::cmpContainsNotStr, u"1"_s, u"10"_s, false },
        // --- sizes with units ---
        { "size above 1 MB", P::sokSize, C::cmpGreaterThan, u"1"_s, u"1048577"_s, true, true, true, false, MB },
        { "size of 1 MB", P::sokSize, C::cmpGreaterThan, u"1"_s, u"1048576"_s, false, true, true, false, MB },
        { "size equal 1 MB", P::sokSize, C::cmpIsEqual, u"1"_s, u"1048576"_s, true, true, true, false, MB },
        { "size unequal 2 KB", P::sokSize, C::cmpIsUnequal, u"2"_s, u"2048"_s, false, true, true, false, KB },
        { "size at most 2 KB", P::sokSize, C::cmpLessThanOrEqual, u"2"_s, u"2048"_s, true, true, true, false, KB },
        { "size at most 2 KB, above", P::sokSize, C::cmpLessThanOrEqual, u"2"_s, u"2049"_s, false, true, true, false,
          KB },
        { "size below 2 KB", P::sokSize, C::cmpLessThan, u"2"_s, u"2047"_s, true, true, true, false, KB },
        { "size at least 2 KB", P::sokSize, C::cmpGreaterThanOrEqual, u"2"_s, u"2047"_s, false, true, true, false, KB },
        { "size in bytes", P::sokSize, C::cmpIsEqual, u"1024"_s, u"1024"_s, true },
        { "size beyond 32 bits", P::sokSize, C::cmpGreaterThan, u"4"_s, u"5000000000"_s, true, true, true, false,
          TSizeUnit::suGigaByte },
        { "size not an integer", P::sokSize, C::cmpGreaterThan, u"1,5"_s, u"5000000"_s, false, true, true, false, MB },
        { "size not an integer, unequal", P::sokSize, C::cmpIsUnequal, u"1.5"_s, u"5000000"_s, false, true, true, false,
          MB },
        { "size value unreadable", P::sokSize, C::cmpLessThan, u"1"_s, u"1,5 KB"_s, false },
        // A criterion beyond the 64-bit range saturates instead of wrapping.
        { "size huge, greater", P::sokSize, C::cmpGreaterThan, u"9999999999"_s, u"9223372036854775807"_s, false, true,
          true, false, PB },
        { "size huge, less", P::sokSize, C::cmpLessThan, u"9999999999"_s, u"9223372036854775806"_s, true, true, true,
          false, PB },
        { "size huge negative", P::sokSize, C::cmpGreaterThan, u"-9999999999"_s, u"0"_s, true, true, true, false, PB },
        { "size contains", P::sokSize, C::cmpContainsStr, u"48"_s, u"1048576"_s, true, true, true, false, MB },
        { "size contains not", P::sokSize, C::cmpContainsNotStr, u"48"_s, u"1048576"_s, false, true, true, false, MB },
        // --- dates: the stamp stands for half a second past its second ---
        { "date at most", P::sokModificationDate, C::cmpLessThanOrEqual, stamp, noon, true },
        { "date equal", P::sokModificationDate, C::cmpIsEqual, stamp, noon, false },
        { "date unequal", P::sokModificationDate, C::cmpIsUnequal, stamp, noon, true },
        { "date before", P::sokCreationDate, C::cmpLessThan, stamp, noon, true },
        { "date before, later", P::sokCreationDate, C::cmpLessThan, stamp, noonAndOne, false },
        { "date after", P::sokAccessDate, C::cmpGreaterThan, stamp, noonAndOne, true },
        { "date after, same second", P::sokAccessDate, C::cmpGreaterThan, stamp, noon, false },
        { "date at least", P::sokExifDate, C::cmpGreaterThanOrEqual, stamp, noon, false },
        { "date at least, later", P::sokDocCreatedTime, C::cmpGreaterThanOrEqual, stamp, noonAndOne, true },
        { "date other day", P::sokModificationDate, C::cmpLessThan, stamp, Display(kNoon.addDays(-1).addSecs(3600)),
          true },
        { "date ISO value", P::sokModificationDate, C::cmpLessThanOrEqual, stamp, u"2024-03-05T12:00:00"_s, true },
        { "date ISO value, later", P::sokModificationDate, C::cmpLessThanOrEqual, stamp, u"2024-03-05T12:00:01"_s,
          false },
        { "date stamp invalid", P::sokModificationDate, C::cmpIsUnequal, u"20241305T120000"_s, noon, false },
        { "date stamp not a stamp", P::sokModificationDate, C::cmpLessThan, u"2024"_s, noon, false },
        { "date value unreadable", P::sokModificationDate, C::cmpIsUnequal, stamp, u"yesterday"_s, false },
        { "date value empty", P::sokModificationDate, C::cmpIsUnequal, stamp, u""_s, false },
        { "date contains", P::sokModificationDate, C::cmpContainsStr, u"03-05"_s, u"2024-03-05T12:00:00"_s, true },
        { "date contains not", P::sokModificationDate, C::cmpContainsNotStr, u"03-05"_s, u"2024-03-05T12:00:00"_s,
          false },
        // --- yes/no: passes unless the value reads as false ---
        { "yes/no true", P::sokIsFile, C::cmpUnknown, u""_s, u"True"_s, true },
        { "yes/no false", P::sokIsFile, C::cmpUnknown, u""_s, u"False"_s, false },
        { "yes/no false, any case", P::sokIsFolder, C::cmpIsEqual, u"True"_s, u"fALSE"_s, false },
        { "yes/no zero", P::sokHasExifData, C::cmpContainsStr, u"x"_s, u"0"_s, false },
        { "yes/no number", P::sokHasNoVideoData, C::cmpContainsStr, u"x"_s, u"-1"_s, true },
        { "yes/no no Boolean", P::sokIsFile, C::cmpIsEmpty, u""_s, u"vielleicht"_s, true },
        { "yes/no empty", P::sokIsFile, C::cmpIsNotEmpty, u""_s, u""_s, true },
        // --- criteria that decide nothing ---
        { "no property", P::sokNone, C::cmpIsEqualToStr, u"x"_s, u"y"_s, true },
        { "no compare type", P::sokName, C::cmpUnknown, u"x"_s, u"y"_s, true },
        { "value compare on a group", P::sokIsType, C::cmpIsEqual, u"x"_s, u"y"_s, true },
        { "text compare on a group", P::sokIsType, C::cmpIsEqualToStr, u"x"_s, u"y"_s, false },
        { "metadata without value", P::sokExifArtist, C::cmpIsEmpty, u""_s, u""_s, true },
    };
}

// Goes through every setter so the item is prepared from the row's values. It is returned by
// value, and the header says a copy shares the prepared state until it changes.
TFilterItem MakeItem(const TCase& c)
{
    TFilterItem item;
    item.SetFileProperty(c.Property);
    item.SetCompareType(c.Compare);
    item.SetText(c.Text);
    item.SetIgnoreCase(c.IgnoreCase);
    item.SetWholeWordsOnly(c.WholeWords);
    item.SetSizeUnit(c.Unit);
    item.SetCharType(c.CharType);
    return item;
}

// Each row gets a fresh item and a file holding only that row's property. On failure the row name
// and value are printed.
TEST(FileFilterItem, DecidesEveryCaseOfTheTable)
{
    for (const TCase& c : Cases()) {
        const TFilterItem item = MakeItem(c);
        const TFakeFile file(c.Property, c.Value);
        EXPECT_EQ(item.IsValid(file, c.AllowSplitting), c.Expected)
            << c.Name << ": value '" << c.Value.toStdString() << "'";
    }
}

// Cross-checks the table against GetCompareTypesOfValueKind, so adding a compare type to a kind's
// offer fails here until a row tests it.
TEST(FileFilterItem, TheTableCoversEveryCompareTypeOfferedPerKind)
{
    // Pairs of (value kind of the row's property, compare type) that at least one row exercises.
    std::set<std::pair<int, int>> covered;
    for (const TCase& c : Cases())
        covered.insert({ static_cast<int>(GetFilePropertyValueKind(c.Property)), static_cast<int>(c.Compare) });
    // Kinds 1 to 4 are the kinds that offer compare types; the ASSERT stops the loop if one of
    // them ever offers none.
    for (int kind = 1; kind <= 4; ++kind) {
        // An empty fallback, so an out-of-range kind would show up as an empty offer and fail the
        // ASSERT.
        const TCompareTypes offered = GetCompareTypesOfValueKind(static_cast<TFilePropertyValueKind>(kind), {});
        ASSERT_FALSE(offered.isEmpty());
        // Walks every compare type by number and checks only those offered for this kind.
        for (int t = 0; t < EnumCount<TCompareType>(); ++t) {
            if (offered.contains(static_cast<C>(t))) {
                EXPECT_TRUE(covered.count({ kind, t }))
                    << "kind " << kind << ": " << EnumToName(static_cast<C>(t)).toStdString();
            }
        }
    }
}

// For each moment, the criterion is its own stamp, which stands half a second later, so
// cmpLessThan holds. With the stamp one second earlier, the criterion falls half a second before
// the value and fails. Both results hold only if the display form keeps full seconds and reads
// back exactly.
TEST(FileFilterItem, DateValuesRoundTripTheDisplayForm)
{
    // Whatever the system locale, the display form reads back to the second.
    TFilterItem item;
    item.SetFileProperty(P::sokModificationDate);
    item.SetCompareType(C::cmpLessThan);
    for (const QDateTime& value :
         { QDateTime(QDate(2001, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2024, 1, 2), QTime(0, 0, 0)),
           QDateTime(QDate(2024, 7, 9), QTime(13, 5, 9)) }) {
        // A year end, a midnight and single-digit fields cover edges of the locale's date and time
        // formats.
        item.SetText(DateTimeToCompactStr(value));
        EXPECT_TRUE(item.IsValid(TFakeFile(P::sokModificationDate, Display(value)), true))
            << Display(value).toStdString();
        item.SetText(DateTimeToCompactStr(value.addSecs(-1)));
        EXPECT_FALSE(item.IsValid(TFakeFile(P::sokModificationDate, Display(value)), true))
            << Display(value).toStdString();
    }
}

// Checks the exact offer for each kind, in the order SetToText prints it, and that out-of-range
// kinds return the fallback unchanged.
TEST(FileFilterItem, CompareTypesPerValueKind)
{
    using K = TFilePropertyValueKind;
    // Non-empty so that returning the fallback can be told apart from returning an empty set.
    const TCompareTypes fallback{ C::cmpIsEmpty };
    EXPECT_TRUE(GetCompareTypesOfValueKind(K::pvkNone, fallback).isEmpty());
    const TCompareTypes text = GetCompareTypesOfValueKind(K::pvkText, fallback);
    EXPECT_EQ(SetToText(text), u"[cmpContainsStr,cmpContainsNotStr,cmpStartsStr,cmpStartsNotStr,cmpEndsStr,"
                               "cmpEndsNotStr,cmpIsEqualToStr,cmpIsUnequalToStr,cmpIsEmpty,cmpIsNotEmpty,"
                               "cmpMatchesRegex,cmpDoesNotContainRegex]"_s);
    const QString values = u"[cmpContainsStr,cmpContainsNotStr,cmpIsEqual,cmpIsUnequal,"
                           "cmpLessThan,cmpLessThanOrEqual,cmpGreaterThan,cmpGreaterThanOrEqual,"
                           "cmpMatchesRegex,cmpDoesNotContainRegex]"_s;
    EXPECT_EQ(SetToText(GetCompareTypesOfValueKind(K::pvkNumber, fallback)), values);
    EXPECT_EQ(SetToText(GetCompareTypesOfValueKind(K::pvkSize, fallback)), values);
    EXPECT_EQ(SetToText(GetCompareTypesOfValueKind(K::pvkDate, fallback)), values);
    // Kinds 5 and -1 lie on either side of pvkNone..pvkDate.
    EXPECT_EQ(GetCompareTypesOfValueKind(static_cast<K>(5), fallback), fallback);
    EXPECT_EQ(GetCompareTypesOfValueKind(static_cast<K>(-1), fallback), fallback);
}

// The defaults listed in the header, and the stored properties named in the order the header gives
// for serializing.
TEST(FileFilterItem, DefaultsAndStoredProperties)
{
    const TFilterItem item;
    EXPECT_EQ(item.FileProperty(), P::sokNone);
    EXPECT_EQ(item.CompareType(), C::cmpUnknown);
    EXPECT_EQ(item.SizeUnit(), TSizeUnit::suByte);
    EXPECT_TRUE(item.Text().isEmpty());
    EXPECT_EQ(item.CharType(), TCharType::chtDigit);
    EXPECT_FALSE(item.WholeWordsOnly());
    EXPECT_TRUE(item.IgnoreCase());
    EXPECT_FALSE(item.ComparesCharType());
    EXPECT_EQ(item.GetPropertiesToSerialize(),
              QStringList({ u"FileProperty"_s, u"CompareType"_s, u"SizeUnit"_s, u"Text"_s, u"CharType"_s,
                            u"WholeWordsOnly"_s, u"IgnoreCase"_s }));

    // Only the range cmpContainsType..cmpEndsNotType, compared by enum number, counts as a
    // character-class compare; every other type is checked to give false.
    TFilterItem typed;
    for (int t = 0; t < EnumCount<TCompareType>(); ++t) {
        typed.SetCompareType(static_cast<C>(t));
        const bool expected = t >= static_cast<int>(C::cmpContainsType) && t <= static_cast<int>(C::cmpEndsNotType);
        EXPECT_EQ(typed.ComparesCharType(), expected) << t;
    }
}

// After the round trip, the item read back must match every stored value and decide with them.
// With 2 KB = 2048 bytes, 2049 passes and 2048 does not.
TEST(FileFilterItem, ReadFromXmlItDecidesWithTheNewValues)
{
    // Profiles store an item as child elements named after its properties,
    // the text in Base64; reading goes through the setters.
    TFilterItem written;
    written.SetFileProperty(P::sokSize);
    written.SetCompareType(C::cmpGreaterThan);
    written.SetSizeUnit(TSizeUnit::suKiloByte);
    written.SetText(u"2"_s);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("Item0");
    // Only this copy is handed to WriteEncodedToXml, and the check below confirms the original's
    // text is still plain "2".
    TFilterItem encoded(written);
    WriteEncodedToXml(node, encoded);
    EXPECT_EQ(written.Text(), u"2"_s); // the copy was encoded, not the original

    TFilterItem read;
    ReadDecodedFromXml(node, read);
    // On failure, the names of the properties that differ are printed, joined by commas.
    EXPECT_TRUE(StoredPropertiesEqual(read, written))
        << StoredPropertyDifferences(read, written).join(u',').toStdString();
    EXPECT_TRUE(read.IsValid(TFakeFile(P::sokSize, u"2049"_s), true));
    EXPECT_FALSE(read.IsValid(TFakeFile(P::sokSize, u"2048"_s), true));
}

// b starts as a copy of a, so by the header it shares a's prepared pattern. Changing b's text must
// rebuild only b's, leaving a matching "^a" while b, with "^b", rejects "abc". Assign then brings
// b back in line with a.
TEST(FileFilterItem, CopiesAreIndependent)
{
    TFilterItem a;
    a.SetFileProperty(P::sokName);
    a.SetCompareType(C::cmpMatchesRegex);
    a.SetText(u"^a"_s);
    TFilterItem b(a);
    b.SetText(u"^b"_s);
    const TFakeFile file(P::sokName, u"abc"_s);
    EXPECT_TRUE(a.IsValid(file, true));
    EXPECT_FALSE(b.IsValid(file, true));
    b.Assign(a);
    EXPECT_TRUE(b.IsValid(file, true));
    EXPECT_TRUE(StoredPropertiesEqual(a, b));
}

// Trace on "Report 2024". "report" is found when case is ignored and missed once it is not. "Rep"
// is found case-sensitively, but it is only part of the word "Report", so WholeWordsOnly rejects
// it. cmpEndsType with the default chtDigit passes on the final "4" and fails once the class is
// chtAlpha.
TEST(FileFilterItem, ChangingAValueChangesTheDecision)
{
    // Every value that the decision depends on takes effect at once.
    TFilterItem item;
    const TFakeFile file(P::sokName, u"Report 2024"_s);
    item.SetFileProperty(P::sokName);
    item.SetCompareType(C::cmpContainsStr);
    item.SetText(u"report"_s);
    EXPECT_TRUE(item.IsValid(file, true));
    item.SetIgnoreCase(false);
    EXPECT_FALSE(item.IsValid(file, true));
    item.SetText(u"Rep"_s);
    EXPECT_TRUE(item.IsValid(file, true));
    item.SetWholeWordsOnly(true);
    EXPECT_FALSE(item.IsValid(file, true));
    item.SetCompareType(C::cmpEndsType);
    EXPECT_TRUE(item.IsValid(file, true));
    item.SetCharType(TCharType::chtAlpha);
    EXPECT_FALSE(item.IsValid(file, true));
    item.SetFileProperty(P::sokPath);
    // The fake file has no path, so the value is empty, and an ends-with-class test fails on an
    // empty value.
    EXPECT_FALSE(item.IsValid(file, true)); // the path is empty here
}

// FAsked shows how far the list got: each item asks for its one property once.
TEST(FileFilterItemList, AllItemsMustPassInOrder)
{
    TFakeFile file;
    file.FValues[P::sokName] = u"a.txt"_s;
    file.FValues[P::sokSize] = u"100"_s;

    TFilterItemList list;
    // No item, so GetData is never called.
    EXPECT_TRUE(list.IsValid(file, true)); // an empty list passes everything
    EXPECT_EQ(file.FAsked, 0);

    TFilterItem& size = list.Add();
    size.SetFileProperty(P::sokSize);
    size.SetCompareType(C::cmpGreaterThan);
    size.SetText(u"200"_s);
    // Items are held through unique_ptr, so the reference from the first Add stays valid after
    // this one, and both are edited through their references below.
    TFilterItem& name = list.Add();
    name.SetFileProperty(P::sokName);
    name.SetCompareType(C::cmpEndsStr);
    name.SetText(u".txt"_s);
    EXPECT_EQ(list.Count(), 2);

    file.FAsked = 0;
    // 100 is not greater than 200, so the first item fails and the name item is never asked.
    EXPECT_FALSE(list.IsValid(file, true));
    EXPECT_EQ(file.FAsked, 1); // stopped at the first item that failed

    // Now 100 > 50 and "a.txt" ends with ".txt", so both items are asked and both pass.
    size.SetText(u"50"_s);
    file.FAsked = 0;
    EXPECT_TRUE(list.IsValid(file, true));
    EXPECT_EQ(file.FAsked, 2);

    // The last item now fails while the first still passes.
    name.SetText(u".log"_s);
    EXPECT_FALSE(list.IsValid(file, true));
}

// Assign drops the existing "old" item and deep-copies the source. A later change to the source
// leaves the copy as it was.
TEST(FileFilterItemList, AssignCopiesAndEditsKeepOrder)
{
    TFilterItemList source;
    for (const char* text : { "a", "b", "c" }) {
        auto item = std::make_unique<TFilterItem>();
        item->SetText(QString::fromLatin1(text));
        source.Add(std::move(item));
    }
    TFilterItemList copy;
    copy.Add().SetText(u"old"_s);
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 3);
    source.Item(0).SetText(u"changed"_s);
    EXPECT_EQ(copy.Item(0).Text(), u"a"_s);
    EXPECT_EQ(copy.Item(2).Text(), u"c"_s);

    // Trace: after Assign the texts are [a, b, c]. Insert(1) gives [a, x, b, c]. Insert(99) is
    // clamped to Count() and appends: [a, x, b, c, end]. Delete(0) leaves [x, b, c, end], and
    // Delete(7) is outside the list.
    copy.Insert(1).SetText(u"x"_s);
    copy.Insert(99).SetText(u"end"_s);
    copy.Delete(0);
    copy.Delete(7); // outside: nothing happens
    QStringList texts;
    for (int i = 0; i < copy.Count(); ++i)
        texts << copy.Item(i).Text();
    EXPECT_EQ(texts, QStringList({ u"x"_s, u"b"_s, u"c"_s, u"end"_s }));

    // The copy constructor copies each item too, so clearing `copy` leaves all four items of
    // `duplicate` in place.
    const TFilterItemList duplicate(copy);
    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(duplicate.Count(), 4);
}

} // namespace
} // namespace pyrax
