/*
 * Checks that a filter condition behaves the same in its two holders, TFilterItem from
 * linefilter.h and TTextFilter, except where their rules differ. Each row of kFilterCases goes
 * through ExpectBothFilters. That routine sets the same four values on a TFilterItem, a one-item
 * TFilterItemList and a TTextFilter, then compares the results with LinePasses and TextPasses.
 * Further tests cover the text filter's defaults, the rebuild after each setter, copying, the
 * offered compare types, and the XML round trip of both classes through pugixml.
 */
#include "runtime/text/linefilter.h"
#include "runtime/text/textfilter.h"

#include "runtime/storage/xml.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using enum TCompareType;
using enum TCharType;

const TReplaceFlags kNoFlags{};
const TReplaceFlags kIgnoreCase{ TReplaceFlag::rfIgnoreCase };
const TReplaceFlags kWholeWords{ TReplaceFlag::rfWholeWordsOnly };
// Matches the flags of a new filter, as the Defaults test confirms.
const TReplaceFlags kDefaultFlags{ TReplaceFlag::rfIgnoreCase, TReplaceFlag::rfWholeWordsOnly };

// One condition tested on one text by both filters. The two differ only where
// a line condition splits its value into alternatives and where a text
// filter's pattern follows the ignore-case flag.
struct TFilterCase {
    // Also serves as the gtest name of the instantiated case, so it must be unique and made only
    // of letters, digits and underscores.
    const char* Name;
    TCompareType CompareType;
    TCharType CharType;
    QString Value;
    TReplaceFlags Flags;
    QString Text;
    // Expected result of the line condition, which splits the value into alternatives and matches
    // patterns case-sensitively.
    bool LinePasses;
    // Expected result of the text filter, which keeps the value as one term and lets patterns
    // follow rfIgnoreCase.
    bool TextPasses;
};

// gtest calls this overload to print a parameter in failure messages, so a failure shows the row
// name instead of raw bytes.
void PrintTo(const TFilterCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The one routine that runs a case through the line condition and the text filter.
void ExpectBothFilters(const TFilterCase& c)
{
    // Each setter rebuilds the condition, so after the four calls the test reflects all of them.
    TFilterItem item;
    item.SetCompareType(c.CompareType);
    item.SetCharType(c.CharType);
    item.SetValue(c.Value);
    item.SetFlags(c.Flags);
    EXPECT_EQ(item.IsValidLine(c.Text), c.LinePasses) << "line condition";
    TFilterItemList list;
    // The list gets its own copy of the item. Its LineTest result is called with the text and must
    // agree with the single item, since the list holds only that one.
    list.Add(std::make_unique<TFilterItem>(item));
    EXPECT_EQ(list.LineTest()(c.Text), c.LinePasses) << "line test of a list";

    TTextFilter filter;
    filter.SetCompareType(c.CompareType);
    filter.SetCharType(c.CharType);
    filter.SetValue(c.Value);
    filter.SetFlags(c.Flags);
    EXPECT_EQ(filter.IsValid(c.Text), c.TextPasses) << "text filter";
}

// Two alternatives for the line condition; for the text filter it is one term that includes the CR
// LF.
const QString kFooOrBar = QStringLiteral("foo\r\nbar");

// The columns are name, compare, class, value, flags, text, line result and text result. In
// containsWholeValueAsOneTerm the text holds foo CR LF bar whole, so the text filter's single term
// is found, while the line condition already passes on foo. In onlyBreaksIsNoTerm the line
// condition gets no term and rejects, but the text filter's term is the CR LF itself, which abc
// lacks, so contains-not passes.
const TFilterCase kFilterCases[] = {
    // Alternatives, one per line, for the line condition; one term for the text filter.
    { "containsFirstAlternative", cmpContainsStr, chtDigit, kFooOrBar, kNoFlags, u"a foo"_s, true, false },
    { "containsSecondAlternative", cmpContainsStr, chtDigit, kFooOrBar, kNoFlags, u"xbar"_s, true, false },
    { "containsNoAlternative", cmpContainsStr, chtDigit, kFooOrBar, kNoFlags, u"baz"_s, false, false },
    { "containsWholeValueAsOneTerm", cmpContainsStr, chtDigit, kFooOrBar, kNoFlags, u"1foo\r\nbar2"_s, true, true },
    { "containsNotNeither", cmpContainsNotStr, chtDigit, kFooOrBar, kNoFlags, u"baz"_s, true, true },
    { "containsNotOne", cmpContainsNotStr, chtDigit, kFooOrBar, kNoFlags, u"a bar"_s, false, true },
    { "alternativesSplitAtLf", cmpContainsStr, chtDigit, u"foo\nbar"_s, kNoFlags, u"bar"_s, true, false },
    { "alternativesSplitAtCr", cmpContainsStr, chtDigit, u"foo\rbar"_s, kNoFlags, u"bar"_s, true, false },
    { "emptyAlternativesDropped", cmpContainsNotStr, chtDigit, u"\r\n\r\nfoo\r\n"_s, kNoFlags, u""_s, true, true },
    { "onlyBreaksIsNoTerm", cmpContainsNotStr, chtDigit, u"\r\n"_s, kNoFlags, u"abc"_s, false, true },
    { "equalsOneAlternative", cmpIsEqualToStr, chtDigit, u"abc\r\ndef"_s, kNoFlags, u"def"_s, true, false },
    { "equalsWholeValue", cmpIsEqualToStr, chtDigit, u"abc\r\ndef"_s, kNoFlags, u"abc\r\ndef"_s, false, true },
    { "unequalToAllAlternatives", cmpIsUnequalToStr, chtDigit, u"abc\r\ndef"_s, kNoFlags, u"xyz"_s, true, true },
    { "unequalOneAlternative", cmpIsUnequalToStr, chtDigit, u"abc\r\ndef"_s, kNoFlags, u"abc"_s, false, true },

    // An empty value with a term or pattern compare rejects everything.
    { "emptyContains", cmpContainsStr, chtDigit, u""_s, kNoFlags, u"abc"_s, false, false },
    { "emptyContainsNot", cmpContainsNotStr, chtDigit, u""_s, kNoFlags, u"abc"_s, false, false },
    { "emptyStartsNot", cmpStartsNotStr, chtDigit, u""_s, kNoFlags, u""_s, false, false },
    { "emptyEquals", cmpIsEqualToStr, chtDigit, u""_s, kNoFlags, u""_s, false, false },
    { "emptyUnequal", cmpIsUnequalToStr, chtDigit, u""_s, kNoFlags, u"abc"_s, false, false },
    { "emptyRegex", cmpMatchesRegex, chtDigit, u""_s, kNoFlags, u"abc"_s, false, false },
    { "emptyNotRegex", cmpDoesNotContainRegex, chtDigit, u""_s, kNoFlags, u"abc"_s, false, false },

    // Case and whole words.
    { "defaultFlagsWord", cmpContainsStr, chtDigit, u"cat"_s, kDefaultFlags, u"The Cat sat"_s, true, true },
    { "defaultFlagsNotAWord", cmpContainsStr, chtDigit, u"cat"_s, kDefaultFlags, u"category"_s, false, false },
    { "caseSensitive", cmpContainsStr, chtDigit, u"cat"_s, kNoFlags, u"The Cat"_s, false, false },
    { "wordLaterInText", cmpContainsStr, chtDigit, u"cat"_s, kWholeWords, u"cats cat"_s, true, true },
    { "ignoreCasePerUnit", cmpContainsStr, chtDigit, u"straße"_s, kIgnoreCase, u"STRAßE"_s, true, true },
    { "noFullCaseMapping", cmpContainsStr, chtDigit, u"straße"_s, kIgnoreCase, u"STRASSE"_s, false, false },
    { "startsWord", cmpStartsStr, chtDigit, u"foo"_s, kWholeWords, u"foo bar"_s, true, true },
    { "startsNotAWord", cmpStartsStr, chtDigit, u"foo"_s, kWholeWords, u"foobar"_s, false, false },
    { "startsNot", cmpStartsNotStr, chtDigit, u"foo"_s, kNoFlags, u"a foo"_s, true, true },
    { "endsIgnoringCase", cmpEndsStr, chtDigit, u"bar"_s, kIgnoreCase, u"FOOBAR"_s, true, true },
    { "endsNot", cmpEndsNotStr, chtDigit, u"bar"_s, kIgnoreCase, u"FOOBAR"_s, false, false },
    { "equalsIgnoresFlags", cmpIsEqualToStr, chtDigit, u"abc"_s, kIgnoreCase, u"ABC"_s, false, false },
    { "equalsExactly", cmpIsEqualToStr, chtDigit, u"abc"_s, kIgnoreCase, u"abc"_s, true, true },
    { "unequalIgnoresFlags", cmpIsUnequalToStr, chtDigit, u"abc"_s, kIgnoreCase, u"ABC"_s, true, true },

    // Empty and not empty ignore the value.
    { "emptyText", cmpIsEmpty, chtDigit, u""_s, kNoFlags, u""_s, true, true },
    { "spacesAreNotEmpty", cmpIsEmpty, chtDigit, u"x"_s, kNoFlags, u" "_s, false, false },
    { "notEmpty", cmpIsNotEmpty, chtDigit, u""_s, kNoFlags, u" "_s, true, true },
    { "notEmptyOnEmpty", cmpIsNotEmpty, chtDigit, u""_s, kNoFlags, u""_s, false, false },

    // Character classes: any, first, last character; nothing in an empty text.
    { "containsDigit", cmpContainsType, chtDigit, u""_s, kNoFlags, u"ab1c"_s, true, true },
    { "containsNoDigit", cmpContainsType, chtDigit, u""_s, kNoFlags, u"abc"_s, false, false },
    { "emptyHasNoDigit", cmpContainsType, chtDigit, u""_s, kNoFlags, u""_s, false, false },
    { "emptyContainsNotType", cmpContainsNotType, chtDigit, u""_s, kNoFlags, u""_s, true, true },
    { "startsLetter", cmpStartsType, chtAlpha, u""_s, kNoFlags, u"a1"_s, true, true },
    { "startsNotLetter", cmpStartsNotType, chtAlpha, u""_s, kNoFlags, u"1a"_s, true, true },
    { "endsDigitGroup", cmpEndsType, chtDigitGroup, u""_s, kNoFlags, u"a12"_s, true, true },
    { "endsNotDigit", cmpEndsNotType, chtDigit, u""_s, kNoFlags, u"a1"_s, false, false },
    { "startsSpace", cmpStartsType, chtSpace, u""_s, kNoFlags, u"\tx"_s, true, true },

    // Patterns: the line condition always matches case-sensitively.
    { "regexIgnoreCase", cmpMatchesRegex, chtDigit, u"abc"_s, kIgnoreCase, u"xABC"_s, false, true },
    { "regexCaseSensitive", cmpMatchesRegex, chtDigit, u"abc"_s, kNoFlags, u"xABC"_s, false, false },
    { "regexMatches", cmpMatchesRegex, chtDigit, u"\\d+"_s, kNoFlags, u"a12"_s, true, true },
    { "notRegexIgnoreCase", cmpDoesNotContainRegex, chtDigit, u"abc"_s, kIgnoreCase, u"ABC"_s, true, false },
    { "regexEmptyTextNoMatch", cmpMatchesRegex, chtDigit, u"^$"_s, kNoFlags, u""_s, false, false },
    { "notRegexEmptyText", cmpDoesNotContainRegex, chtDigit, u"^$"_s, kNoFlags, u""_s, true, true },
    { "regexWholeValueIsPattern", cmpMatchesRegex, chtDigit, u"a\r\nb"_s, kNoFlags, u"b"_s, false, false },
    { "invalidPattern", cmpMatchesRegex, chtDigit, u"(abc"_s, kNoFlags, u"(abc"_s, false, false },
    { "invalidPatternNegated", cmpDoesNotContainRegex, chtDigit, u"(abc"_s, kNoFlags, u"xyz"_s, false, false },

    // Compare types without a text meaning reject.
    { "orderingCompare", cmpLessThan, chtDigit, u"5"_s, kNoFlags, u"1"_s, false, false },
    { "unknownCompare", cmpUnknown, chtDigit, u"a"_s, kNoFlags, u"a"_s, false, false },
};

// A parameterised fixture over kFilterCases that adds nothing of its own.
class BothFilters : public ::testing::TestWithParam<TFilterCase> {};

TEST_P(BothFilters, Case)
{
    ExpectBothFilters(GetParam());
}

// The lambda turns each row's Name into the test name, so a failure reads as
// Cases/BothFilters.Case/ followed by the name.
INSTANTIATE_TEST_SUITE_P(Cases, BothFilters, ::testing::ValuesIn(kFilterCases),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

// 10000 units exceed the 4096-unit limit in textfilter.cpp, so the text filter upper-cases these
// texts into a copy of their own instead of the per-thread buffer.
TEST(FilterCondition, LongTextsIgnoringCase)
{
    // Long texts take another path for their upper-cased copy.
    const QString text = QString(10000, u'x') + u" Needle"_s;
    ExpectBothFilters({ "longEnds", cmpEndsStr, chtDigit, u"needle"_s, kDefaultFlags, text, true, true });
    // A short text right after the long one goes back to the per-thread buffer.
    ExpectBothFilters(
        { "longShortAfter", cmpContainsStr, chtDigit, u"needle"_s, kIgnoreCase, u"NEEDLE"_s, true, true });
    // A missing term must still be missing once the long copy has been made.
    ExpectBothFilters({ "longMissing", cmpContainsStr, chtDigit, u"pin"_s, kIgnoreCase, text, false, false });
}

// --- The text filter's own behaviour ------------------------------------------------

TEST(TextFilter, Defaults)
{
    // A new filter is a whole-word, case-ignoring contains compare with an empty value. It rejects
    // every text because the value holds no term.
    const TTextFilter filter;
    EXPECT_EQ(filter.CompareType(), cmpContainsStr);
    EXPECT_EQ(filter.CharType(), chtDigit);
    EXPECT_TRUE(filter.Value().isEmpty());
    EXPECT_EQ(filter.Flags().mask(), 10u);
    EXPECT_TRUE(filter.GetIgnoreCase());
    EXPECT_TRUE(filter.GetWholeWordsOnly());
    EXPECT_FALSE(filter.IsValid(u"anything"));
    EXPECT_EQ(filter.GetPropertiesToSerialize(),
              (QStringList{ u"CompareType"_s, u"CharType"_s, u"Value"_s, u"Flags"_s }));
}

TEST(TextFilter, ChangingASettingChangesTheTest)
{
    TTextFilter filter;
    // Trace: Abc is upper-cased to ABC and matches the standalone abc; once the compare is
    // case-sensitive it no longer does; without whole words Abc is found inside xAbcy; as a prefix
    // it fails because xAbcy starts with x; and as a class compare the value is ignored, and the
    // upper-case A satisfies chtUpper.
    filter.SetValue(u"Abc"_s);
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
    source.SetValue(u"end"_s);
    source.SetFlags(kNoFlags);
    // The copy goes through Assign and must equal the source in every stored property and in its
    // test.
    const auto copy = TTextFilter::CreateAndAssign(source);
    EXPECT_TRUE(StoredPropertiesEqual(*copy, source));
    EXPECT_TRUE(copy->IsValid(u"the end"));

    // Another class is ignored.
    TTextFilter target;
    TFilterItem item;
    item.SetValue(u"other"_s);
    // A TFilterItem is not a TTextFilter, so Assign does nothing and the value stays empty.
    target.Assign(item);
    EXPECT_TRUE(target.Value().isEmpty());
}

TEST(TextFilter, OfferedCompareTypes)
{
    const TCompareTypes set = TTextFilter::GetCompareTypeSet();
    // Both holders offer the same set.
    EXPECT_EQ(set, TFilterItem::GetCompareTypeSet());
    for (TCompareType t :
         { cmpContainsStr, cmpContainsNotStr, cmpStartsStr, cmpStartsNotStr, cmpEndsStr, cmpEndsNotStr, cmpIsEqualToStr,
           cmpIsUnequalToStr, cmpIsEmpty, cmpIsNotEmpty, cmpMatchesRegex, cmpDoesNotContainRegex })
        EXPECT_TRUE(set.contains(t)) << EnumToName(t).toStdString();
    // The ordering compares, the generic equality compares and the class compares are not offered,
    // even though Accepts handles the class compares.
    for (TCompareType t : { cmpUnknown, cmpIsEqual, cmpIsUnequal, cmpLessThan, cmpContainsType, cmpEndsNotType })
        EXPECT_FALSE(set.contains(t)) << EnumToName(t).toStdString();
}

// --- Stored properties of both filters ---------------------------------------------------

template <class TFilter>
void ExpectRoundTrip(const char* className)
{
    // The template works for any class with the four setters and an IsValid method, so both
    // holders share one round trip.
    TFilter source;
    source.SetCompareType(cmpStartsNotType);
    source.SetCharType(chtPunctExclAp);
    // The value carries XML special characters and a CR LF, which must come back unchanged through
    // escaping and parsing.
    source.SetValue(u"a <b> & \"c\"\r\nzwei"_s);
    source.SetFlags(TReplaceFlags{ TReplaceFlag::rfWholeWordsOnly });

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    WriteSerializableToXml(root, source);
    // Exactly the four stored properties are written, each as a child element named after it.
    EXPECT_EQ(CountChildElements(root), 4);
    EXPECT_EQ(XmlText(root.child("CompareType")), u"cmpStartsNotType"_s);
    EXPECT_EQ(XmlText(root.child("CharType")), u"chtPunctExclAp"_s);
    // A flag set is written as its names inside square brackets.
    EXPECT_EQ(XmlText(root.child("Flags")), u"[rfWholeWordsOnly]"_s);
    EXPECT_EQ(source.StoredProperties().ClassName(), QString::fromLatin1(className));

    pugi::xml_document parsed;
    // The document is turned into text and parsed anew, so the check covers the text form and not
    // only the in-memory tree.
    ASSERT_TRUE(ParseXmlText(XmlToText(doc), parsed));
    TFilter read;
    ReadSerializableFromXml(parsed.child("Root"), read);
    EXPECT_TRUE(StoredPropertiesEqual(read, source))
        << StoredPropertyDifferences(read, source).join(u',').toStdString();

    // Reading sets the values through the setters, so the test follows them.
    for (const QString& text : { u"x"_s, u"!x"_s, u"'x"_s, u""_s })
        EXPECT_EQ(read.IsValid(text), source.IsValid(text)) << text.toStdString();
}

// The line condition's test under the text filter's name, for the shared round trip.
class TLineCondition : public TFilterItem {
public:
    // Forwards to IsValidLine so that ExpectRoundTrip can call IsValid on the line condition too;
    // the property table stays TFilterItem's.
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
    // Flags without brackets are read, and the unknown class name chtNothing leaves CharType at
    // its default, chtDigit.
    ASSERT_TRUE(ParseXmlText(u"<Root><CompareType>cmpIsEqualToStr</CompareType>"
                             "<Flags>rfIgnoreCase</Flags><CharType>chtNothing</CharType>"
                             "<Value>abc</Value></Root>",
                             doc));
    TFilterItem item;
    ReadSerializableFromXml(doc.child("Root"), item);
    EXPECT_EQ(item.CompareType(), cmpIsEqualToStr);
    EXPECT_EQ(item.Flags(), kIgnoreCase);
    EXPECT_EQ(item.CharType(), chtDigit);
    // Equality ignores rfIgnoreCase, so only the exact spelling passes.
    EXPECT_TRUE(item.IsValidLine(u"abc"));
    EXPECT_FALSE(item.IsValidLine(u"ABC"));
}

} // namespace
} // namespace pyrax
