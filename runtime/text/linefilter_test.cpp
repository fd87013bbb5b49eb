/*
 * Checks TFilterItem's defaults, how each setting changes its line test, and what copying and
 * Assign carry over. It also checks that the list requires every condition, that copies of it are
 * deep, and that a LineTest closure hides lines in TLines after its list is gone.
 */
#include "runtime/text/linefilter.h"

#include "runtime/text/lines.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using enum TCompareType;

// Passing no flags replaces the default flags with an empty set; the class and the check mark keep
// their defaults.
std::unique_ptr<TFilterItem> Condition(TCompareType compareType, const QString& value, TReplaceFlags flags = {})
{
    auto item = std::make_unique<TFilterItem>();
    item->SetCompareType(compareType);
    item->SetValue(value);
    item->SetFlags(flags);
    return item;
}

TEST(FilterItem, Defaults)
{
    const TFilterItem item;
    EXPECT_TRUE(item.Checked());
    EXPECT_EQ(item.CompareType(), cmpContainsStr);
    EXPECT_EQ(item.CharType(), TCharType::chtDigit);
    EXPECT_TRUE(item.Value().isEmpty());
    EXPECT_EQ(item.Flags().mask(), 10u);
    EXPECT_FALSE(item.ComparesCharType());
    EXPECT_EQ(item.GetPropertiesToSerialize(),
              (QStringList{ u"CompareType"_s, u"CharType"_s, u"Value"_s, u"Flags"_s }));
}

TEST(FilterItem, ChangingASettingChangesTheTest)
{
    TFilterItem item;
    // 'a Dog' passes through the second alternative, 'dog'; once the value is only 'cat', it
    // fails.
    item.SetValue(u"cat\r\ndog"_s);
    EXPECT_TRUE(item.IsValidLine(u"a Dog"));
    item.SetValue(u"cat"_s);
    EXPECT_FALSE(item.IsValidLine(u"a Dog"));
    item.SetWholeWordsOnly(false);
    // With whole words off, 'cat' matches inside 'Category'; turning ignore case off then makes
    // 'Cat' differ from 'cat'.
    EXPECT_TRUE(item.IsValidLine(u"Category"));
    item.SetIgnoreCase(false);
    EXPECT_FALSE(item.IsValidLine(u"Category"));
    EXPECT_FALSE(item.GetIgnoreCase());
    EXPECT_FALSE(item.GetWholeWordsOnly());
    item.SetCompareType(cmpContainsNotStr);
    // The negated compare turns that miss into a pass.
    EXPECT_TRUE(item.IsValidLine(u"Category"));
    item.SetCompareType(cmpEndsType);
    item.SetCharType(TCharType::chtUpper);
    // cmpEndsType with chtUpper tests the class of the last character, so 'abC' passes.
    EXPECT_TRUE(item.IsValidLine(u"abC"));
    EXPECT_TRUE(item.ComparesCharType());
}

TEST(FilterItem, CopiesAndAssign)
{
    TFilterItem source;
    source.SetChecked(false);
    source.SetCompareType(cmpStartsStr);
    source.SetValue(u"ab\r\ncd"_s);

    const auto assigned = TFilterItem::CreateAndAssign(source);
    EXPECT_TRUE(StoredPropertiesEqual(*assigned, source));
    EXPECT_TRUE(assigned->Checked()); // not a stored value
    // Starts-with against the alternatives 'ab' and 'cd' accepts 'cd x' through the second one.
    EXPECT_TRUE(assigned->IsValidLine(u"cd x"));

    const TFilterItem copy(source);
    // The copy constructor, unlike CreateAndAssign, copies the cleared check mark.
    EXPECT_FALSE(copy.Checked());
    EXPECT_TRUE(copy.IsValidLine(u"ab x"));

    // Another class is ignored.
    TFilterItem target;
    TTextFilter other;
    other.SetValue(u"x"_s);
    target.Assign(other);
    EXPECT_TRUE(target.Value().isEmpty());
}

TEST(FilterItemList, EveryConditionMustHold)
{
    TFilterItemList list;
    EXPECT_TRUE(list.IsValidLine(u"anything"));
    EXPECT_TRUE(list.IsValidLine(u""));

    list.Add(Condition(cmpContainsStr, u"foo"_s));
    list.Add(Condition(cmpEndsStr, u";"_s));
    EXPECT_TRUE(list.IsValidLine(u"call foo();"));
    EXPECT_FALSE(list.IsValidLine(u"call foo()"));
    EXPECT_FALSE(list.IsValidLine(u"call bar();"));
}

TEST(FilterItemList, EditingAndDeepCopies)
{
    TFilterItemList list;
    list.Add(Condition(cmpContainsStr, u"b"_s));
    list.Insert(0, Condition(cmpStartsStr, u"a"_s));
    // Index 99 is clamped to the end, so the order becomes a, b, c.
    list.Insert(99, Condition(cmpEndsStr, u"c"_s));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0].Value(), u"a"_s);
    EXPECT_EQ(list[2].Value(), u"c"_s);
    EXPECT_TRUE(list.IsValidLine(u"abc"));

    TFilterItemList copy(list);
    // The copy is deep: changing list[1] to 'x' makes 'abc' fail in list only.
    list[1].SetValue(u"x"_s);
    EXPECT_FALSE(list.IsValidLine(u"abc"));
    EXPECT_TRUE(copy.IsValidLine(u"abc"));

    copy.Assign(list);
    EXPECT_FALSE(copy.IsValidLine(u"abc"));
    // Removing the 'x' condition lets 'abc' pass the remaining starts-with 'a' and ends-with 'c'
    // tests.
    list.Delete(1);
    list.Delete(7); // out of range: nothing
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.IsValidLine(u"abc"));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(FilterItemList, LineTestHidesLinesAndOutlivesTheList)
{
    // Five lines, one of them empty; the filter keeps 'keep 1', 'keep 2' and, through ignore case,
    // 'KEEP 3', so three remain visible.
    TLines lines(u"keep 1\r\ndrop\r\nkeep 2\r\n\r\nKEEP 3"_s);
    std::function<bool(const QString&)> test;
    {
        TFilterItemList list;
        list.Add(Condition(cmpContainsStr, u"keep"_s, TReplaceFlags{ TReplaceFlag::rfIgnoreCase }));
        test = list.LineTest();
        list[0].SetValue(u"drop"_s); // the test keeps its own conditions
    }
    lines.AddFilter(test);
    ASSERT_EQ(lines.GetCount(), 3);
    EXPECT_EQ(lines.GetLine(0)->Text(), u"keep 1"_s);
    EXPECT_EQ(lines.GetLine(2)->Text(), u"KEEP 3"_s);
    lines.RemoveFilter();
    // RemoveFilter brings back every line with its original breaks.
    EXPECT_EQ(lines.ToString(), u"keep 1\r\ndrop\r\nkeep 2\r\n\r\nKEEP 3"_s);

    // An empty list keeps every line.
    lines.AddFilter(TFilterItemList().LineTest());
    EXPECT_EQ(lines.GetCount(), 5);
}

} // namespace
} // namespace pyrax
