// A file filter's criteria as lines and back.

#include "runtime/fileprops/filterlines.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using fileprops::TFilterItem;
using fileprops::TFilterItemList;

// Saves two items and loads them back, then checks the exact first line and that no stored
// property differs.
TEST(FilterLines, EveryValueComesBackAlsoTextsWithSeparators)
{
    TFilterItemList items;
    TFilterItem& size = items.Add();
    size.SetFileProperty(TFileProperty::sokSize);
    size.SetCompareType(TCompareType::cmpGreaterThan);
    size.SetSizeUnit(TSizeUnit::suMegaByte);
    size.SetText(u"2"_s);
    TFilterItem& name = items.Add();
    name.SetFileProperty(TFileProperty::sokName);
    name.SetCompareType(TCompareType::cmpEndsNotType);
    name.SetCharType(TCharType::chtPunct);
    // Holds both separators, a CR LF pair and non-ASCII characters, which the Base64 form must
    // carry through unchanged.
    name.SetText(u"a;b=c\r\nd ü€"_s);
    name.SetWholeWordsOnly(true);
    name.SetIgnoreCase(false);

    const QStringList lines = SaveFilterItemsToStringList(items);
    ASSERT_EQ(lines.size(), 2);
    // CharType, WholeWordsOnly and IgnoreCase were not set on this item, so these values are its
    // defaults.
    EXPECT_EQ(lines[0], u"FileProperty=sokSize;CompareType=cmpGreaterThan;SizeUnit=suMegaByte;Text=Mg==;"
                        u"CharType=chtDigit;WholeWordsOnly=False;IgnoreCase=True"_s);

    TFilterItemList back;
    // The appended blank line must be skipped, so two items come back.
    ASSERT_TRUE(LoadFilterItemsFromStringList(back, lines + QStringList{ u"  "_s }));
    ASSERT_EQ(back.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(StoredPropertyDifferences(back.Item(i), items.Item(i)).isEmpty());
    }
    EXPECT_EQ(back.Item(1).Text(), u"a;b=c\r\nd ü€"_s);
}

TEST(FilterLines, AnUnreadableLineIsNamedAndChangesNothing)
{
    TFilterItemList items;
    items.Add().SetFileProperty(TFileProperty::sokName);
    const QString good = SaveFilterItemsToStringList(items).front();
    // In turn: no "=", an unknown name, an unknown enumeration value, an unconvertible Boolean and
    // a text that does not decode.
    for (const QString& bad : { u"FileProperty"_s, u"NoSuchName=1"_s, u"FileProperty=sokNoSuchThing"_s,
                                u"IgnoreCase=perhaps"_s, u"Text=***"_s }) {
        SCOPED_TRACE(bad.toStdString());
        // The bad line comes second, so the error must name 2, and the earlier single item must
        // survive.
        const auto read = LoadFilterItemsFromStringList(items, { good, bad });
        ASSERT_FALSE(read);
        EXPECT_TRUE(read.ErrorText().contains(u"2"_s)) << read.ErrorText().toStdString();
        ASSERT_EQ(items.Count(), 1);
        EXPECT_EQ(items.Item(0).FileProperty(), TFileProperty::sokName);
    }
    // A line that names only some properties keeps the others' defaults.
    ASSERT_TRUE(LoadFilterItemsFromStringList(items, { u"FileProperty=sokPath"_s }));
    EXPECT_EQ(items.Item(0).FileProperty(), TFileProperty::sokPath);
    // CompareType was not named, so it keeps its default, cmpUnknown.
    EXPECT_EQ(items.Item(0).CompareType(), TCompareType::cmpUnknown);
}

} // namespace
} // namespace pyrax
