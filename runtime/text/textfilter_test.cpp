#include "runtime/text/textfilter.h"
#include "runtime/text/linefilter.h"

#include "runtime/storage/xml.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using enum TCompareType;
using enum TCharType;

const TReplaceFlags kNoFlags{};
const TReplaceFlags kIgnoreCase{ TReplaceFlag::rfIgnoreCase };
const TReplaceFlags kWholeWords{ TReplaceFlag::rfWholeWordsOnly };
const TReplaceFlags kDefaultFlags{ TReplaceFlag::rfIgnoreCase, TReplaceFlag::rfWholeWordsOnly };

// One condition tested on one text by both filters. The two differ only where
// a line condition splits its value into alternatives and where a text
// filter's pattern follows the ignore-case flag.
struct TFilterCase {
    const char* Name;
    TCompareType CompareType;
    TCharType CharType;
    QString Value;
    TReplaceFlags Flags;
    QString Text;
    bool LinePasses;
    bool TextPasses;
};

void PrintTo(const TFilterCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The one routine that runs a case through the line condition and the text filter.
void ExpectBothFilters(const TFilterCase& c)
{
    TFilterItem item;
    item.SetCompareType(c.CompareType);
    item.SetCharType(c.CharType);
    item.SetValue(c.Value);
    item.SetFlags(c.Flags);
    EXPECT_EQ(item.IsValidLine(c.Text), c.LinePasses) << "line condition";
    TFilterItemList list;
    list.Add(std::make_unique<TFilterItem>(item));
    EXPECT_EQ(list.LineTest()(c.Text), c.LinePasses) << "line test of a list";

    TTextFilter filter;
    filter.SetCompareType(c.CompareType);
    filter.SetCharType(c.CharType);
    filter.SetValue(c.Value);
    filter.SetFlags(c.Flags);
    EXPECT_EQ(filter.IsValid(c.Text), c.TextPasses) << "text filter";
}

const QString kFooOrBar = QStringLiteral("foo\r\nbar");

const TFilterCase kFilterCases[] = {
    // Alternatives, one per line, for the line condition; one term for the text filter.
    { "containsFirstAlternative", cmpContainsStr, chtDigit, kFooOrBar, kNoFlags, u"a foo"_qs, true, false },
    { "containsSecondAlternative", cmpContainsStr, chtDigit, kFooOrBar, kNoFlags, u"xbar"_qs, true, false },
    { "containsNoAlternative", cmpContainsStr, chtDigit, kFooOrBar, kNoFlags, u"baz"_qs, false, false },
    { "containsWholeValueAsOneTerm", cmpContainsStr, chtDigit, kFooOrBar, kNoFlags, u"1foo\r\nbar2"_qs, true, true },
    { "containsNotNeither", cmpContainsNotStr, chtDigit, kFooOrBar, kNoFlags, u"baz"_qs, true, true },
    { "containsNotOne", cmpContainsNotStr, chtDigit, kFooOrBar, kNoFlags, u"a bar"_qs, false, true },
    { "alternativesSplitAtLf", cmpContainsStr, chtDigit, u"foo\nbar"_qs, kNoFlags, u"bar"_qs, true, false },
    { "alternativesSplitAtCr", cmpContainsStr, chtDigit, u"foo\rbar"_qs, kNoFlags, u"bar"_qs, true, false },
    { "emptyAlternativesDropped", cmpContainsNotStr, chtDigit, u"\r\n\r\nfoo\r\n"_qs, kNoFlags, u""_qs, true, true },
    { "onlyBreaksIsNoTerm", cmpContainsNotStr, chtDigit, u"\r\n"_qs, kNoFlags, u"abc"_qs, false, true },
    { "equalsOneAlternative", cmpIsEqualToStr, chtDigit, u"abc\r\ndef"_qs, kNoFlags, u"def"_qs, true, false },
    { "equalsWholeValue", cmpIsEqualToStr, chtDigit, u"abc\r\ndef"_qs, kNoFlags, u"abc\r\ndef"_qs, false, true },
    { "unequalToAllAlternatives", cmpIsUnequalToStr, chtDigit, u"abc\r\ndef"_qs, kNoFlags, u"xyz"_qs, true, true },
    { "unequalOneAlternative", cmpIsUnequalToStr, chtDigit, u"abc\r\ndef"_qs, kNoFlags, u"abc"_qs, false, true },

    // An empty value with a term or pattern compare rejects everything.
    { "emptyContains", cmpContainsStr, chtDigit, u""_qs, kNoFlags, u"abc"_qs, false, false },
    { "emptyContainsNot", cmpContainsNotStr, chtDigit, u""_qs, kNoFlags, u"abc"_qs, false, false },
    { "emptyStartsNot", cmpStartsNotStr, chtDigit, u""_qs, kNoFlags, u""_qs, false, false },
    { "emptyEquals", cmpIsEqualToStr, chtDigit, u""_qs, kNoFlags, u""_qs, false, false },
    { "emptyUnequal", cmpIsUnequalToStr, chtDigit, u""_qs, kNoFlags, u"abc"_qs, false, false },
    { "emptyRegex", cmpMatchesRegex, chtDigit, u""_qs, kNoFlags, u"abc"_qs, false, false },
    { "emptyNotRegex", cmpDoesNotContainRegex, chtDigit, u""_qs, kNoFlags, u"abc"_qs, false, false },

    // Case and whole words.
    { "defaultFlagsWord", cmpContainsStr, chtDigit, u"cat"_qs, kDefaultFlags, u"The Cat sat"_qs, true, true },
    { "defaultFlagsNotAWord", cmpContainsStr, chtDigit, u"cat"_qs, kDefaultFlags, u"category"_qs, false, false },
    { "caseSensitive", cmpContainsStr, chtDigit, u"cat"_qs, kNoFlags, u"The Cat"_qs, false, false },
    { "wordLaterInText", cmpContainsStr, chtDigit, u"cat"_qs, kWholeWords, u"cats cat"_qs, true, true },
    { "ignoreCasePerUnit", cmpContainsStr, chtDigit, u"straße"_qs, kIgnoreCase, u"STRAßE"_qs, true, true },
    { "noFullCaseMapping", cmpContainsStr, chtDigit, u"straße"_qs, kIgnoreCase, u"STRASSE"_qs, false, false },
    { "startsWord", cmpStartsStr, chtDigit, u"foo"_qs, kWholeWords, u"foo bar"_qs, true, true },
    { "startsNotAWord", cmpStartsStr, chtDigit, u"foo"_qs, kWholeWords, u"foobar"_qs, false, false },
    { "startsNot", cmpStartsNotStr, chtDigit, u"foo"_qs, kNoFlags, u"a foo"_qs, true, true },
    { "endsIgnoringCase", cmpEndsStr, chtDigit, u"bar"_qs, kIgnoreCase, u"FOOBAR"_qs, true, true },
    { "endsNot", cmpEndsNotStr, chtDigit, u"bar"_qs, kIgnoreCase, u"FOOBAR"_qs, false, false },
    { "equalsIgnoresFlags", cmpIsEqualToStr, chtDigit, u"abc"_qs, kIgnoreCase, u"ABC"_qs, false, false },
    { "equalsExactly", cmpIsEqualToStr, chtDigit, u"abc"_qs, kIgnoreCase, u"abc"_qs, true, true },
    { "unequalIgnoresFlags", cmpIsUnequalToStr, chtDigit, u"abc"_qs, kIgnoreCase, u"ABC"_qs, true, true },

    // Empty and not empty ignore the value.
    { "emptyText", cmpIsEmpty, chtDigit, u""_qs, kNoFlags, u""_qs, true, true },
    { "spacesAreNotEmpty", cmpIsEmpty, chtDigit, u"x"_qs, kNoFlags, u" "_qs, false, false },
    { "notEmpty", cmpIsNotEmpty, chtDigit, u""_qs, kNoFlags, u" "_qs, true, true },
    { "notEmptyOnEmpty", cmpIsNotEmpty, chtDigit, u""_qs, kNoFlags, u""_qs, false, false },

    // Character classes: any, first, last character; nothing in an empty text.
    { "containsDigit", cmpContainsType, chtDigit, u""_qs, kNoFlags, u"ab1c"_qs, true, true },
    { "containsNoDigit", cmpContainsType, chtDigit, u""_qs, kNoFlags, u"abc"_qs, false, false },
    { "emptyHasNoDigit", cmpContainsType, chtDigit, u""_qs, kNoFlags, u""_qs, false, false },
    { "emptyContainsNotType", cmpContainsNotType, chtDigit, u""_qs, kNoFlags, u""_qs, true, true },
    { "startsLetter", cmpStartsType, chtAlpha, u""_qs, kNoFlags, u"a1"_qs, true, true },
    { "startsNotLetter", cmpStartsNotType, chtAlpha, u""_qs, kNoFlags, u"1a"_qs, true, true },
    { "endsDigitGroup", cmpEndsType, chtDigitGroup, u""_qs, kNoFlags, u"a12"_qs, true, true },
    { "endsNotDigit", cmpEndsNotType, chtDigit, u""_qs, kNoFlags, u"a1"_qs, false, false },
    { "startsSpace", cmpStartsType, chtSpace, u""_qs, kNoFlags, u"\tx"_qs, true, true },

    // Patterns: the line condition always matches case-sensitively.
    { "regexIgnoreCase", cmpMatchesRegex, chtDigit, u"abc"_qs, kIgnoreCase, u"xABC"_qs, false, true },
    { "regexCaseSensitive", cmpMatchesRegex, chtDigit, u"abc"_qs, kNoFlags, u"xABC"_qs, false, false },
    { "regexMatches", cmpMatchesRegex, chtDigit, u"\\d+"_qs, kNoFlags, u"a12"_qs, true, true },
    { "notRegexIgnoreCase", cmpDoesNotContainRegex, chtDigit, u"abc"_qs, kIgnoreCase, u"ABC"_qs, true, false },
    { "regexEmptyTextNoMatch", cmpMatchesRegex, chtDigit, u"^$"_qs, kNoFlags, u""_qs, false, false },
    { "notRegexEmptyText", cmpDoesNotContainRegex, chtDigit, u"^$"_qs, kNoFlags, u""_qs, true, true },
    { "regexWholeValueIsPattern", cmpMatchesRegex, chtDigit, u"a\r\nb"_qs, kNoFlags, u"b"_qs, false, false },
    { "invalidPattern", cmpMatchesRegex, chtDigit, u"(abc"_qs, kNoFlags, u"(abc"_qs, false, false },
    { "invalidPatternNegated", cmpDoesNotContainRegex, chtDigit, u"(abc"_qs, kNoFlags, u"xyz"_qs, false, false },

    // Compare types without a text meaning reject.
    { "orderingCompare", cmpLessThan, chtDigit, u"5"_qs, kNoFlags, u"1"_qs, false, false },
    { "unknownCompare", cmpUnknown, chtDigit, u"a"_qs, kNoFlags, u"a"_qs, false, false },
};

class BothFilters : public ::testing::TestWithParam<TFilterCase> {};

TEST_P(BothFilters, Case)
{
    ExpectBothFilters(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, BothFilters, ::testing::ValuesIn(kFilterCases),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST(FilterCondition, LongTextsIgnoringCase)
{
    // Long texts take another path for their upper-cased copy.
    const QString text = QString(10000, u'x') + u" Needle"_qs;
    ExpectBothFilters({ "longEnds", cmpEndsStr, chtDigit, u"needle"_qs, kDefaultFlags, text, true, true });
    ExpectBothFilters({ "longShortAfter", cmpContainsStr, chtDigit, u"needle"_qs, kIgnoreCase, u"NEEDLE"_qs, true, true });
    ExpectBothFilters({ "longMissing", cmpContainsStr, chtDigit, u"pin"_qs, kIgnoreCase, text, false, false });
}

// --- The text filter's own behaviour ------------------------------------------------

TEST(TextFilter, Defaults)
{
    const TTextFilter filter;
    EXPECT_EQ(filter.CompareType(), cmpContainsStr);
    EXPECT_EQ(filter.CharType(), chtDigit);
    EXPECT_TRUE(filter.Value().isEmpty());
    EXPECT_EQ(filter.Flags().mask(), 10u);
    EXPECT_TRUE(filter.GetIgnoreCase());
    EXPECT_TRUE(filter.GetWholeWordsOnly());
    EXPECT_FALSE(filter.IsValid(u"anything"));
    EXPECT_EQ(filter.GetPropertiesToSerialize(),
              (QStringList{ u"CompareType"_qs, u"CharType"_qs, u"Value"_qs, u"Flags"_qs }));
}

TEST(TextFilter, ChangingASettingChangesTheTest)
{
    TTextFilter filter;
    filter.SetValue(u"Abc"_qs);
    EXPECT_TRUE(filter.IsValid(u"x abc y"));
    filter.SetIgnoreCase(false);
    EXPECT_FALSE(filter.IsValid(u"x abc y"));
    filter.SetWholeWordsOnly(false);
    EXPECT_TRUE(filter.IsValid(u"xAbcy"));
    filter.SetCompareType(cmpStartsStr);
    EXPECT_FALSE(filter.IsValid(u"xAbcy"));
    filter.SetCompareType(cmpContainsType);
    filter.SetCharType(chtUpper);
    EXPECT_TRUE(filter.IsValid(u"xAbcy"));
    EXPECT_TRUE(filter.ComparesCharType());
}

TEST(TextFilter, CopiesAndAssign)
{
    TTextFilter source;
    source.SetCompareType(cmpEndsStr);
    source.SetValue(u"end"_qs);
    source.SetFlags(kNoFlags);
    const auto copy = TTextFilter::CreateAndAssign(source);
    EXPECT_TRUE(StoredPropertiesEqual(*copy, source));
    EXPECT_TRUE(copy->IsValid(u"the end"));

    // Another class is ignored.
    TTextFilter target;
    TFilterItem item;
    item.SetValue(u"other"_qs);
    target.Assign(item);
    EXPECT_TRUE(target.Value().isEmpty());
}

TEST(TextFilter, OfferedCompareTypes)
{
    const TCompareTypes set = TTextFilter::GetCompareTypeSet();
    EXPECT_EQ(set, TFilterItem::GetCompareTypeSet());
    for (TCompareType t : { cmpContainsStr, cmpContainsNotStr, cmpStartsStr, cmpStartsNotStr,
                            cmpEndsStr, cmpEndsNotStr, cmpIsEqualToStr, cmpIsUnequalToStr,
                            cmpIsEmpty, cmpIsNotEmpty, cmpMatchesRegex, cmpDoesNotContainRegex })
        EXPECT_TRUE(set.contains(t)) << EnumToName(t).toStdString();
    for (TCompareType t : { cmpUnknown, cmpIsEqual, cmpIsUnequal, cmpLessThan, cmpContainsType,
                            cmpEndsNotType })
        EXPECT_FALSE(set.contains(t)) << EnumToName(t).toStdString();
}

// --- Stored properties of both filters ---------------------------------------------------

template <class TFilter>
void ExpectRoundTrip(const char* className)
{
    TFilter source;
    source.SetCompareType(cmpStartsNotType);
    source.SetCharType(chtPunctExclAp);
    source.SetValue(u"a <b> & \"c\"\r\nzwei"_qs);
    source.SetFlags(TReplaceFlags{ TReplaceFlag::rfWholeWordsOnly });

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    WriteSerializableToXml(root, source);
    EXPECT_EQ(CountChildElements(root), 4);
    EXPECT_EQ(XmlText(root.child("CompareType")), u"cmpStartsNotType"_qs);
    EXPECT_EQ(XmlText(root.child("CharType")), u"chtPunctExclAp"_qs);
    EXPECT_EQ(XmlText(root.child("Flags")), u"[rfWholeWordsOnly]"_qs);
    EXPECT_EQ(source.StoredProperties().ClassName(), QString::fromLatin1(className));

    pugi::xml_document parsed;
    ASSERT_TRUE(ParseXmlText(XmlToText(doc), parsed));
    TFilter read;
    ReadSerializableFromXml(parsed.child("Root"), read);
    EXPECT_TRUE(StoredPropertiesEqual(read, source))
        << StoredPropertyDifferences(read, source).join(u',').toStdString();

    // Reading sets the values through the setters, so the test follows them.
    for (const QString& text : { u"x"_qs, u"!x"_qs, u"'x"_qs, u""_qs })
        EXPECT_EQ(read.IsValid(text), source.IsValid(text)) << text.toStdString();
}

// The line condition's test under the text filter's name, for the shared round trip.
class TLineCondition : public TFilterItem {
public:
    bool IsValid(QStringView text) const { return IsValidLine(text); }
};

TEST(FilterStorage, TextFilterRoundTrip)
{
    ExpectRoundTrip<TTextFilter>("TTextFilter");
}

TEST(FilterStorage, LineConditionRoundTrip)
{
    ExpectRoundTrip<TLineCondition>("TFilterItem");
}

TEST(FilterStorage, FlagsReadWithoutBracketsAndUnknownNamesKept)
{
    pugi::xml_document doc;
    ASSERT_TRUE(ParseXmlText(u"<Root><CompareType>cmpIsEqualToStr</CompareType>"
                             "<Flags>rfIgnoreCase</Flags><CharType>chtNothing</CharType>"
                             "<Value>abc</Value></Root>",
                             doc));
    TFilterItem item;
    ReadSerializableFromXml(doc.child("Root"), item);
    EXPECT_EQ(item.CompareType(), cmpIsEqualToStr);
    EXPECT_EQ(item.Flags(), kIgnoreCase);
    EXPECT_EQ(item.CharType(), chtDigit);
    EXPECT_TRUE(item.IsValidLine(u"abc"));
    EXPECT_FALSE(item.IsValidLine(u"ABC"));
}

} // namespace
} // namespace pyrax
