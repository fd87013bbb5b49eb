/*
 * Google Test cases for the menu entry list: lookup by number through nested submenus, the text a
 * control shows, deep copies and assignment, the -1 carried by separators and submenu parents, and
 * entries keeping their address while the list grows and being removed by Delete and Clear. Most
 * cases start from SampleItems, whose tree is described above it.
 */
#include "kit/buttons/pmitemdata.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

// 0 "Ersetzen", 1 "Einfügen" (CbText "Einf."), "-", "Weitere" > { 2 "Löschen",
// "Tiefer" > { 3 "Ganz unten" } }, 4 "Zuletzt"; plus a separator and a
// parent that both carry -1.
TPmItemDataList SampleItems()
{
    TPmItemDataList items;
    items.Add(0, QStringLiteral("Ersetzen"));
    items.Add(1, QStringLiteral("Einfügen")).CbText = QStringLiteral("Einf.");
    items.AddDelimiter();
    TPmItemData& more = items.AddSubMenu(QStringLiteral("Weitere"));
    more.List.Add(2, QStringLiteral("Löschen"));
    more.List.AddSubMenu(QStringLiteral("Tiefer")).List.Add(3, QStringLiteral("Ganz unten"));
    items.Add(4, QStringLiteral("Zuletzt"));
    return items;
}

TEST(PmItemData, FindsEntriesDepthFirstAndNeverParentsOrMinusOne)
{
    TPmItemDataList items = SampleItems();
    struct Case {
        int id;
        const char* caption; // null: nothing found
    };
    // -1 fails before any search and 5 appears nowhere in the tree, so both expect null; 3 sits
    // two submenu levels deep.
    const Case cases[] = {
        { 0, "Ersetzen" }, { 1, "Einfügen" }, { 2, "Löschen" }, { 3, "Ganz unten" },
        { 4, "Zuletzt" },  { -1, nullptr },   { 5, nullptr },
    };
    for (const Case& c : cases) {
        const TPmItemData* found = items.GetItemDataById(c.id);
        if (!c.caption) {
            EXPECT_EQ(found, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.id;
        EXPECT_EQ(found->Caption, QString::fromUtf8(c.caption)) << c.id;
    }

    // A parent with its own number is searched into, never matched itself.
    TPmItemDataList parents;
    TPmItemData& parent = parents.Add(7, QStringLiteral("Eltern"));
    parent.List.Add(8, QStringLiteral("Kind"));
    EXPECT_EQ(parents.GetItemDataById(7), nullptr);
    ASSERT_NE(parents.GetItemDataById(8), nullptr);

    // The first match in list order wins, sub-entries before later entries.
    TPmItemDataList twice;
    twice.AddSubMenu(QStringLiteral("Vorn")).List.Add(9, QStringLiteral("Innen"));
    twice.Add(9, QStringLiteral("Außen"));
    // The submenu comes first in the outer list, so its inner entry 9 is found before the later
    // top-level entry 9.
    EXPECT_EQ(twice.GetItemDataById(9)->Caption, QStringLiteral("Innen"));
}

TEST(PmItemData, TextIsTheShortTextWhenThereIsOne)
{
    const TPmItemDataList items = SampleItems();
    EXPECT_EQ(items.GetText(0), QStringLiteral("Ersetzen"));
    EXPECT_EQ(items.GetText(1), QStringLiteral("Einf."));
    EXPECT_EQ(items.GetText(-1), QString());
    EXPECT_EQ(items.GetText(42), QString());
}

TEST(PmItemData, CopiesAreDeepAndAssignReplaces)
{
    TPmItemDataList items = SampleItems();
    // Fields changed on the deeply nested entry must travel through both submenu levels into the
    // copy, which shows that copying includes sub-entries.
    TPmItemData& deep = *items.GetItemDataById(3);
    deep.Checked = true;
    deep.Kind = TPMItemKind::itkRadio;
    deep.Enabled = false;
    deep.ImageIndex = 5;

    // Entry 99, added beforehand, checks that Assign replaces the old contents rather than
    // appending to them.
    TPmItemDataList copy;
    copy.Add(99, QStringLiteral("weg"));
    copy.Assign(items);
    ASSERT_EQ(copy.Count(), items.Count());
    EXPECT_EQ(copy.GetItemDataById(99), nullptr);
    const TPmItemData* copied = copy.GetItemDataById(3);
    ASSERT_NE(copied, nullptr);
    // A distinct address, together with a caption change on the copy that leaves the original
    // untouched, shows the entries are not shared.
    EXPECT_NE(copied, &deep);
    EXPECT_TRUE(copied->Checked);
    EXPECT_EQ(copied->Kind, TPMItemKind::itkRadio);
    EXPECT_FALSE(copied->Enabled);
    EXPECT_EQ(copied->ImageIndex, 5);

    copy.GetItemDataById(3)->Caption = QStringLiteral("geändert");
    EXPECT_EQ(items.GetItemDataById(3)->Caption, QStringLiteral("Ganz unten"));

    const TPmItemDataList constructed(items);
    EXPECT_EQ(constructed.GetText(1), QStringLiteral("Einf."));
    // Assign returns early when handed its own list, so the count stays that of the sample.
    copy.Assign(copy); // assigning itself keeps everything
    EXPECT_EQ(copy.Count(), items.Count());
}

TEST(PmItemData, SeparatorsAndParentsCarryMinusOne)
{
    TPmItemDataList items = SampleItems();
    // Indices 2 and 3 of the sample are the separator and the parent "Weitere", which holds 2
    // "Löschen" and the parent "Tiefer".
    EXPECT_TRUE(items[2].IsDelimiter());
    EXPECT_EQ(items[2].ID, -1);
    EXPECT_EQ(items[3].ID, -1);
    EXPECT_EQ(items[3].List.Count(), 2);
    int count = 0;
    for (const TPmItemData& item : std::as_const(items)) {
        (void)item;
        ++count;
    }
    EXPECT_EQ(count, items.Count());
}

TEST(PmItemData, EntriesStayWhereTheyAreWhileTheListGrows)
{
    TPmItemDataList items;
    // The reference taken before 199 more Adds is still written through after them, which holds
    // because each entry lives behind its own pointer.
    TPmItemData& first = items.Add(0, QStringLiteral("Erstes"));
    for (int i = 1; i < 200; ++i)
        items.Add(i, QString::number(i));
    first.Enabled = false;
    EXPECT_FALSE(items.GetItemDataById(0)->Enabled);
    items.Delete(0);
    // Index 500 is past the 199 remaining entries, so Delete ignores it and the count stays 199.
    items.Delete(500); // outside: nothing
    EXPECT_EQ(items.Count(), 199);
    EXPECT_EQ(items.GetItemDataById(0), nullptr);
    items.Clear();
    EXPECT_TRUE(items.IsEmpty());
}

} // namespace
} // namespace pyrax
