/*
 * Checks the drop-down menu helpers against one fixed entry list: how FillPmMenu turns entries
 * into actions, that a second fill replaces the first, how FindPmAction searches, that captions
 * are translated when the menu is built unless literal, and where DropDownMenuPosition opens a
 * menu. Each test builds its own QMenu, and the translation tests go through the shared language
 * manager.
 */
#include "kit/base/imagelist.h"
#include "kit/buttons/pmmenu.h"
#include "runtime/system/translation.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QActionGroup>
#include <QtGui/QPixmap>

#include <vector>

namespace pyrax {
namespace {

using testing::PlainIcon;

// Covers each case FillPmMenu tells apart: a pictured standard entry (10), a disabled one (11), a
// separator, a checked check box (12), a pictured submenu with two radio entries (21 checked) and
// a caption with an ampersand (13). That is six top-level actions, seven with a title.
TPmItemDataList MenuItems()
{
    TPmItemDataList items;
    items.Add(10, QStringLiteral("Ersetzen")).ImageIndex = 0;
    TPmItemData& off = items.Add(11, QStringLiteral("Gesperrt"));
    off.Enabled = false;
    items.AddDelimiter();
    TPmItemData& check = items.Add(12, QStringLiteral("Prüfen"));
    check.Kind = TPMItemKind::itkCheckbox;
    check.Checked = true;
    check.ImageIndex = 0; // only standard entries show pictures
    TPmItemData& more = items.AddSubMenu(QStringLiteral("Mehr"));
    more.ImageIndex = 0; // a submenu shows its picture too
    TPmItemData& a = more.List.Add(20, QStringLiteral("Eins"));
    a.Kind = TPMItemKind::itkRadio;
    TPmItemData& b = more.List.Add(21, QStringLiteral("Zwei"));
    b.Kind = TPMItemKind::itkRadio;
    b.Checked = true;
    items.Add(13, QStringLiteral("Suchen & Ersetzen"));
    return items;
}

TEST(PmMenu, BuildsTitleEntriesAndSubmenusWithTheirNumbers)
{
    TImageList images(QSize(16, 16));
    images.Add(PlainIcon(Qt::red));
    QMenu menu;
    std::vector<int> chosen;
    FillPmMenu(menu, MenuItems(), QStringLiteral("Auswahl"), &images, [&](int id) { chosen.push_back(id); });

    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 7);
    QAction* title = actions[0];
    EXPECT_EQ(title->text(), QStringLiteral("Auswahl"));
    EXPECT_TRUE(title->font().bold());
    EXPECT_FALSE(title->isEnabled());
    EXPECT_EQ(title->data().toInt(), -1);

    EXPECT_EQ(actions[1]->data().toInt(), 10);
    EXPECT_FALSE(actions[1]->icon().isNull());
    EXPECT_FALSE(actions[1]->isCheckable());
    EXPECT_EQ(actions[2]->data().toInt(), 11);
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_EQ(actions[3]->data().toInt(), -1);
    EXPECT_TRUE(actions[4]->isCheckable());
    EXPECT_TRUE(actions[4]->isChecked());
    EXPECT_TRUE(actions[4]->icon().isNull());
    EXPECT_EQ(actions[4]->actionGroup(), nullptr);

    QMenu* sub = actions[5]->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(actions[5]->data().toInt(), -1);
    EXPECT_FALSE(actions[5]->icon().isNull());
    ASSERT_EQ(sub->actions().size(), 2);
    QAction* one = sub->actions()[0];
    QAction* two = sub->actions()[1];
    // The two radio entries of one level share one exclusive group, so checking one unchecks the
    // other, as the picks below show.
    ASSERT_NE(one->actionGroup(), nullptr);
    EXPECT_EQ(one->actionGroup(), two->actionGroup());
    EXPECT_TRUE(one->actionGroup()->isExclusive());
    EXPECT_FALSE(one->isChecked());
    EXPECT_TRUE(two->isChecked());

    // A "&" is shown, not taken as a mnemonic.
    EXPECT_EQ(actions[6]->text(), QStringLiteral("Suchen && Ersetzen"));
    // iconText() strips the mnemonic escaping again, which gives back the caption as stored.
    EXPECT_EQ(actions[6]->iconText(), QStringLiteral("Suchen & Ersetzen"));

    // Picks: each entry reports its number; a disabled entry, the title and
    // a radio entry already checked behave as a menu makes them.
    actions[1]->trigger();
    // Expected: 10; nothing for the disabled 11 and the disabled title, since trigger() does
    // nothing on a disabled action; 20, whose radio action takes the check from 21; then 12, whose
    // checkable action toggles from checked to unchecked.
    actions[2]->trigger();
    title->trigger();
    one->trigger();
    actions[4]->trigger();
    EXPECT_EQ(chosen, (std::vector<int>{ 10, 20, 12 }));
    EXPECT_TRUE(one->isChecked());
    EXPECT_FALSE(two->isChecked());
    EXPECT_FALSE(actions[4]->isChecked()) << "a check-box entry checks itself when picked";
}

TEST(PmMenu, RebuildingReplacesEverything)
{
    QMenu menu;
    FillPmMenu(menu, MenuItems(), QString(), nullptr, {});
    ASSERT_EQ(menu.actions().size(), 6) << "no title";
    TPmItemDataList fewer;
    fewer.Add(1, QStringLiteral("Allein"));
    // The second fill must drop the six old actions and the submenu: only "Allein" remains, and
    // the old submenu's entry 20 is no longer found.
    FillPmMenu(menu, fewer, QString(), nullptr, {});
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Allein"));
    EXPECT_EQ(FindPmAction(menu, 20), nullptr);
}

TEST(PmMenu, FindsTheActionOfAChoosableEntry)
{
    QMenu menu;
    FillPmMenu(menu, MenuItems(), QStringLiteral("Titel"), nullptr, {});
    // Entry 21 sits in the submenu, so the search goes into submenus; entry 11 is disabled and
    // still found, because only being choosable counts.
    ASSERT_NE(FindPmAction(menu, 21), nullptr);
    EXPECT_EQ(FindPmAction(menu, 21)->text(), QStringLiteral("Zwei"));
    EXPECT_EQ(FindPmAction(menu, 11)->text(), QStringLiteral("Gesperrt"));
    EXPECT_EQ(FindPmAction(menu, -1), nullptr) << "title, separators and parents are never found";
    EXPECT_EQ(FindPmAction(menu, 99), nullptr);
}

TEST(PmMenu, TranslatesCaptionsAndTitleAsItBuilds)
{
    pyrax::testing::TTempDir dir;
    const QString file =
        dir.writeFile(QStringLiteral("languages.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Translation>\n"
                                                       "<Item><lngDe>Ersetzen</lngDe><lngEn>Replace</lngEn></Item>\n"
                                                       "<Item><lngDe>Auswahl</lngDe><lngEn>Choice</lngEn></Item>\n"
                                                       "</Translation>\n");
    TLanguageManager& manager = TLanguageManager::Instance();
    ASSERT_TRUE(manager.Load(file));
    manager.SetLanguage(TLanguageType::lngEn);
    QMenu menu;
    FillPmMenu(menu, MenuItems(), QStringLiteral("Auswahl"), nullptr, {});
    // Switching back to German before reading proves that the English texts were fixed while the
    // menu was built, not looked up when it is shown.
    manager.SetLanguage(TLanguageType::lngDe);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Choice"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Replace"));
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("Gesperrt")) << "no translation: as stored";
}

TEST(PmMenu, ShowsLiteralCaptionsAsStored)
{
    pyrax::testing::TTempDir dir;
    const QString file =
        dir.writeFile(QStringLiteral("languages.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Translation>\n"
                                                       "<Item><lngDe>Ersetzen</lngDe><lngEn>Replace</lngEn></Item>\n"
                                                       "</Translation>\n");
    TLanguageManager& manager = TLanguageManager::Instance();
    ASSERT_TRUE(manager.Load(file));
    manager.SetLanguage(TLanguageType::lngEn);
    // Names of folders: a folder may be called like a German text or "-".
    TPmItemDataList items;
    // Entry 1 has a translation but is literal; the literal "-" of entry 2 must become an ordinary
    // entry, not a separator; entry 3 has the same caption without Literal and is translated,
    // which shows that the table is in effect.
    items.Add(1, QStringLiteral("Ersetzen")).Literal = true;
    items.Add(2, QStringLiteral("-")).Literal = true;
    items.Add(3, QStringLiteral("Ersetzen"));
    QMenu menu;
    FillPmMenu(menu, items, QString(), nullptr, {});
    manager.SetLanguage(TLanguageType::lngDe);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Ersetzen"));
    EXPECT_FALSE(menu.actions()[1]->isSeparator());
    EXPECT_EQ(menu.actions()[1]->data().toInt(), 2);
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("Replace"));
    EXPECT_FALSE(items[1].IsDelimiter());
}

TEST(PmMenu, PlacesTheMenuBelowAboveOrClampedOnTheScreen)
{
    // The work area is 1000 x 800 at the origin and the menu is 150 x 200. Below: 125 + 200 fits.
    // Exactly: 600 + 200 = 800 still fits. Downwards from the middle: 605 + 200 overflows, and 592
    // + 200 = 792 fits. Upwards: 712 + 200 overflows, so 712 - 200 = 512. For a 900-high menu, 712
    // - 900 is below 0, so the menu opens at 0.
    const QRect screen(0, 0, 1000, 800);
    const QSize menu(150, 200);
    struct Case {
        const char* what;
        QRect control;
        QSize menu;
        QPoint expected;
    };
    // Horizontally, 950 + 150 passes 1000, so x moves to 850, and -30 moves to 0. In the offset
    // area, which starts at (1000, 900), both 1525 + 200 and 1512 + 200 pass the bottom at 1700,
    // so the menu opens upwards at 1512 - 200 = 1312.
    const Case cases[] = {
        { "below", QRect(100, 100, 80, 25), menu, QPoint(100, 125) },
        { "exactly fits below", QRect(100, 575, 80, 25), menu, QPoint(100, 600) },
        { "from the middle, downwards", QRect(100, 580, 80, 25), menu, QPoint(100, 592) },
        { "from the middle, upwards", QRect(100, 700, 80, 25), menu, QPoint(100, 512) },
        { "taller than the screen: at its top", QRect(100, 700, 80, 25), QSize(150, 900), QPoint(100, 0) },
        { "at the right edge", QRect(950, 100, 40, 25), menu, QPoint(850, 125) },
        { "left of the screen", QRect(-30, 100, 80, 25), menu, QPoint(0, 125) },
        { "screen with an offset", QRect(1100, 1500, 80, 25), menu, QPoint(1100, 1312) },
    };
    for (const Case& c : cases) {
        const QRect area = QByteArray(c.what) == "screen with an offset" ? QRect(1000, 900, 1000, 800) : screen;
        EXPECT_EQ(DropDownMenuPosition(c.control, area, c.menu), c.expected) << c.what;
    }
}

} // namespace
} // namespace pyrax
