/*
 * Checks HasActiveCriterion against a table of criterion lists, and checks the order and contents
 * of the FilterPropertyItems menu. ListOf turns brace lists of property, comparison and text into
 * a real filter list, so each case reads as one row per criterion.
 */
#include "ui/filelists/filefilterrules.h"

#include "ui/filelists/filepropertygroups.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using C = TCompareType;
using P = TFileProperty;

// Text is UTF-8 and is converted to a QString when the item is filled.
struct TCriterion {
    P Property;
    C Compare;
    const char* Text;
};

fileprops::TFilterItemList ListOf(std::initializer_list<TCriterion> criteria)
{
    fileprops::TFilterItemList list;
    for (const TCriterion& c : criteria) {
        fileprops::TFilterItem& item = list.Add();
        item.SetFileProperty(c.Property);
        item.SetCompareType(c.Compare);
        item.SetText(QString::fromUtf8(c.Text));
    }
    return list;
}

TEST(FileFilterRules, ACriterionCountsWhenItCanKeepAFileOut)
{
    const struct {
        const char* Name;
        fileprops::TFilterItemList List;
        bool Active;
    } cases[] = {
        { "no criteria", ListOf({}), false },
        { "a fresh row", ListOf({ { P::sokNameWithoutExt, C::cmpContainsStr, "" } }), false },
        { "no property chosen", ListOf({ { P::sokNone, C::cmpContainsStr, "txt" } }), false },
        { "a text compare with a text", ListOf({ { P::sokExtension, C::cmpContainsStr, "txt" } }), true },
        { "a pattern with a text", ListOf({ { P::sokName, C::cmpMatchesRegex, "^a" } }), true },
        { "a pattern without a text", ListOf({ { P::sokName, C::cmpDoesNotContainRegex, "" } }), false },
        // "Is empty" needs no text: it filters as it stands.
        { "is empty", ListOf({ { P::sokExtension, C::cmpIsEmpty, "" } }), true },
        { "is not empty", ListOf({ { P::sokExtension, C::cmpIsNotEmpty, "" } }), true },
        { "a size compare", ListOf({ { P::sokSize, C::cmpGreaterThan, "" } }), true },
        { "a character type", ListOf({ { P::sokName, C::cmpStartsType, "" } }), true },
        { "an empty row before a real one",
          ListOf({ { P::sokName, C::cmpContainsStr, "" }, { P::sokSize, C::cmpLessThan, "10" } }), true },
    };
    // The case name is streamed out so that a failure shows which row broke.
    for (const auto& c : cases)
        EXPECT_EQ(HasActiveCriterion(c.List), c.Active) << c.Name;
}

TEST(FileFilterRules, ThePropertyMenuOffersTheFilterPropertiesThenReset)
{
    const TPmItemDataList items = FilterPropertyItems();
    const QList<TFileProperty>& properties = TFilePropertyGroups::Instance().GeneralList();
    // Pins the group's property list first, so a change to it fails here and not in the index
    // checks below.
    ASSERT_EQ(properties, (QList<TFileProperty>{ P::sokNameWithoutExt, P::sokPath, P::sokExtension, P::sokTextEncoding,
                                                 P::sokCreationDate, P::sokModificationDate, P::sokSize }));
    // Two entries besides the properties: the delimiter at index size, then the reset entry.
    ASSERT_EQ(items.Count(), properties.size() + 2);
    for (int i = 0; i < properties.size(); ++i) {
        EXPECT_EQ(items[i].ID, static_cast<int>(properties.at(i)));
        EXPECT_EQ(items[i].Caption, GetFilePropertyName(properties.at(i)));
    }
    // With seven properties the delimiter sits at index 7 and the reset entry at index 8.
    const TPmItemData& reset = items[static_cast<int>(properties.size()) + 1];
    // The code adds sokNone as the id, so the test expects sokNone to convert to 0.
    EXPECT_EQ(reset.ID, 0);
    // Compared with the German text itself, so the test expects Tr to leave these texts unchanged
    // here.
    EXPECT_EQ(reset.Caption, QStringLiteral("Zurücksetzen"));
    EXPECT_EQ(reset.CbText, QStringLiteral("Wählen..."));
}

} // namespace
} // namespace pyrax
