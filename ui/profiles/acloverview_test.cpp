// The profile overview: which commands its menus offer, and what they do to
// the profile folder on disk.

#include "ui/profiles/profilewindows_test.h"

#include "engine/config/settings.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/messagedialog.h"
#include "ui/profiles/acloverview.h"
#include "ui/profiles/profileload.h"

#include <QtCore/QStandardPaths>
#include <QtWidgets/QListWidget>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// The enabled state of every entry of `items` by its number ("move" for the
// submenu), and the numbers of the move targets offered.
QMap<QString, bool> Enabling(const TPmItemDataList& items)
{
    QMap<QString, bool> enabled;
    for (const TPmItemData& item : items) {
        // Delimiters carry no command and are skipped.
        if (item.IsDelimiter())
            continue;
        // The submenu's own entry has ID -1 and is keyed "move"; its children go into the same
        // flat map below.
        enabled.insert(item.ID == -1 ? u"move"_s : QString::number(item.ID), item.Enabled);
        for (const TPmItemData& target : item.List)
            enabled.insert(QString::number(target.ID), target.Enabled);
    }
    return enabled;
}

TEST(OverviewMenus, OfferTheCommandsThatFitTheChoice)
{
    const QStringList entries = { u"Allgemein"_s, u"Web"_s, u"[Gemeinsame Profile]"_s };
    struct TCase {
        const char* Name;
        int Chosen;
        bool ProfileChosen, HasProfiles, SharedExists;
        // Category menu 0..6, then profile menu 0..5, the move submenu, its targets 1000..1002.
        QString Expected;
    };
    // One flag per ID: 1 enabled, 0 disabled, "-" not offered; spaces and bars only group them.
    const TCase cases[] = {
        // entry chosen:          NRD IEA S | RD IEA S m | 1000 1001 1002
        { "nothing chosen", -1, false, false, true, u"100 001 0|00 000 0 0|1 1 1"_s },
        { "empty category", 0, false, false, true, u"111 111 1|00 100 0 0|0 1 1"_s },
        { "category with profiles", 0, false, true, true, u"111 111 1|00 101 0 0|0 1 1"_s },
        { "one profile", 1, true, true, true, u"111 111 1|11 111 1 1|1 0 1"_s },
        { "shared gone", 1, true, true, false, u"111 111 1|11 111 1 1|1 0 -"_s },
        { "shared entry", 2, false, true, true, u"100 001 1|00 101 0 0|1 1 0"_s },
        { "shared profile", 2, true, true, true, u"100 001 1|11 111 1 0|1 1 0"_s },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOverviewMenuState state;
        state.Entries = entries;
        // Row 2 is the third entry, the shared caption.
        state.SharedEntry = 2;
        state.SharedFolderExists = c.SharedExists;
        state.ChosenEntry = c.Chosen;
        state.ProfileChosen = c.ProfileChosen;
        state.HasProfiles = c.HasProfiles;
        const QMap<QString, bool> category = Enabling(CategoryMenuItems(state));
        const QMap<QString, bool> profile = Enabling(ProfileMenuItems(state));
        QString shown;
        const auto flag = [](const QMap<QString, bool>& map, const QString& id) {
            return !map.contains(id) ? u"-"_s : map.value(id) ? u"1"_s : u"0"_s;
        };
        // Spaces after IDs 2 and 5 mirror the groups of the expected strings.
        for (int id = 0; id <= 6; ++id)
            shown += flag(category, QString::number(id)) + (id == 2 || id == 5 ? u" "_s : u""_s);
        shown += u'|';
        for (int id = 0; id <= 5; ++id)
            shown += flag(profile, QString::number(id)) + (id == 1 || id == 4 || id == 5 ? u" "_s : u""_s);
        shown += flag(profile, u"move"_s) + u'|';
        // Move targets are kMoveFirst plus the entry's row.
        for (int id = kMoveFirst; id <= kMoveFirst + 2; ++id)
            shown += flag(profile, QString::number(id)) + (id < kMoveFirst + 2 ? u" "_s : u""_s);
        EXPECT_EQ(shown, c.Expected);
    }
}

TEST(OverviewMenus, MoveTargetsAreNamesShownAsTheyAre)
{
    TOverviewMenuState state;
    // A category named "-" must not turn into a separator, and "Neu" must stay literal like any
    // category caption.
    state.Entries = { u"Neu"_s, u"-"_s, u"[Gemeinsame Profile]"_s };
    state.SharedEntry = 2;
    state.SharedFolderExists = true;
    state.ChosenEntry = 0;
    state.ProfileChosen = true;
    const TPmItemDataList items = ProfileMenuItems(state);
    const TPmItemData* neu = items.GetItemDataById(kMoveFirst);
    const TPmItemData* dash = items.GetItemDataById(kMoveFirst + 1);
    ASSERT_NE(neu, nullptr);
    ASSERT_NE(dash, nullptr);
    EXPECT_TRUE(neu->Literal) << "a category called like a menu text stays as it is";
    EXPECT_TRUE(dash->Literal);
    EXPECT_FALSE(dash->IsDelimiter());
    EXPECT_FALSE(items.GetItemDataById(kMoveFirst + 2)->Literal) << "the shared entry is translated";
}

class AclOverviewTest : public testing::ProfileWindowsTest {
protected:
    void SetUp() override
    {
        ProfileWindowsTest::SetUp();
        // The overview is reached through the load dialog, so the tests run it as embedded there.
        Load = FormAs<TFormProfileLoad>(TFormId::fiProfileLoad);
        ASSERT_NE(Load, nullptr);
        Overview = Load->Overview();
        // Found by the object names the frame's constructor sets.
        Categories = testing::FindChildByName<QListWidget>(Overview, u"lvCategories"_s);
        Profiles = testing::FindChildByName<QListWidget>(Overview, u"lvProfiles"_s);
    }

    // Shows the lists anew, as opening the dialog does.
    void Open() { Load->Prepare(QString(), QString()); }

    QStringList Texts(const QListWidget* list) const
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    // Reads the profile names from disk through the profile store, not from the list.
    QStringList ProfilesOnDisk(const QString& category) const { return GetCategoryProfiles(category); }

    TFormProfileLoad* Load = nullptr;
    TFrameAclOverview* Overview = nullptr;
    QListWidget* Categories = nullptr;
    QListWidget* Profiles = nullptr;
};

TEST_F(AclOverviewTest, ListsCategoriesProfilesAndTheSharedFolder)
{
    // The first opening on an empty data folder makes the default category.
    Open();
    EXPECT_EQ(Texts(Categories), QStringList({ u"Allgemein"_s })) << "the default category is made";
    EXPECT_TRUE(QFileInfo(GetCategoryFolder(u"Allgemein"_s)).isDir());

    WriteProfile(u"Web"_s, u"Links"_s);
    WriteProfile(u"Web"_s, u"Bilder"_s);
    // A shared folder path that does not exist gives no shared entry.
    SetSharedFolder(Dir.filePath(u"missing"_s));
    Open();
    EXPECT_EQ(Texts(Categories), QStringList({ u"Allgemein"_s, u"Web"_s })) << "no shared entry without its folder";

    // The test folder itself serves as the shared folder, with one profile written into it.
    SetSharedFolder(Dir.path());
    WriteFile(Dir.filePath(u"Team.PyxProfile"_s));
    Open();
    EXPECT_EQ(Texts(Categories), QStringList({ u"Allgemein"_s, u"Web"_s, u"[Gemeinsame Profile]"_s }));
    EXPECT_EQ(Overview->ListInfo().Category, u"Allgemein"_s);
    EXPECT_TRUE(Texts(Profiles).isEmpty());

    Overview->SelectList(u"Web"_s, u"Links"_s);
    EXPECT_EQ(Texts(Profiles), QStringList({ u"Bilder"_s, u"Links"_s }));
    EXPECT_EQ(Overview->ListInfo().ProfileType, TProfileType::proUser);
    EXPECT_EQ(Overview->ListInfo().Name, u"Links"_s);

    // Choosing row 2 in the widget goes through CategoryChosen like a user's click.
    Categories->setCurrentRow(2);
    EXPECT_EQ(Texts(Profiles), QStringList({ u"Team"_s }));
    EXPECT_EQ(Overview->ListInfo().ProfileType, TProfileType::proSecondary);
    EXPECT_TRUE(Overview->ListInfo().Name.isEmpty()) << "loading: another category forgets the profile";

    // A click beside the entries keeps the category chosen.
    Categories->clearSelection();
    // The restored selection matches FListedRow, so nothing reloads and the shared entry stays the
    // category.
    EXPECT_EQ(Overview->ListInfo().Category, u"[Gemeinsame Profile]"_s);
    EXPECT_EQ(Categories->selectedItems().size(), 1);
}

TEST_F(AclOverviewTest, TheMenusFollowTheChoice)
{
    WriteProfile(u"Allgemein"_s, u"Tabs"_s);
    WriteProfile(u"Web"_s, u"Links"_s);
    Open();
    auto* categoryMenu = testing::FindChildByName<TVYXDropDownButton>(Overview, u"dbtnEditCategory"_s);
    auto* profileMenu = testing::FindChildByName<TVYXDropDownButton>(Overview, u"dbtnEditProfile"_s);
    // The menus are built only by UpdateMenus, as BeforePopup would do.
    Overview->UpdateMenus();
    // Opening chooses Allgemein with no profile, so profile Rename is off while category Delete is
    // on.
    EXPECT_FALSE(profileMenu->Items().GetItemDataById(pcRename)->Enabled);
    EXPECT_TRUE(categoryMenu->Items().GetItemDataById(ccDelete)->Enabled);

    Overview->SelectList(u"Allgemein"_s, u"Tabs"_s);
    Overview->UpdateMenus();
    EXPECT_TRUE(profileMenu->Items().GetItemDataById(pcRename)->Enabled);
    EXPECT_FALSE(profileMenu->Items().GetItemDataById(kMoveFirst)->Enabled) << "not into its own category";
    EXPECT_TRUE(profileMenu->Items().GetItemDataById(kMoveFirst + 1)->Enabled);
    // Choosing the disabled entry does nothing.
    EXPECT_FALSE(profileMenu->TriggerMenuItem(kMoveFirst));
    // The file is still in its category: the disabled move did nothing.
    EXPECT_TRUE(Exists(GetProfileFileName(u"Allgemein"_s, u"Tabs"_s)));
}

TEST_F(AclOverviewTest, CategoriesAreCreatedRenamedAndDeletedOnDisk)
{
    Open();
    AnswerNameDialog(u"Projekte"_s);
    Overview->RunCategoryCommand(ccNew);
    EXPECT_TRUE(QFileInfo(GetCategoryFolder(u"Projekte"_s)).isDir());
    EXPECT_EQ(Texts(Categories), QStringList({ u"Allgemein"_s, u"Projekte"_s }));
    // The new category is chosen after the reload.
    EXPECT_EQ(Overview->ListInfo().Category, u"Projekte"_s);

    AnswerNameDialog(u"Kunden"_s);
    Overview->RunCategoryCommand(ccRename);
    EXPECT_FALSE(Exists(GetCategoryFolder(u"Projekte"_s)));
    EXPECT_TRUE(QFileInfo(GetCategoryFolder(u"Kunden"_s)).isDir());
    EXPECT_EQ(Overview->ListInfo().Category, u"Kunden"_s);
    EXPECT_EQ(Texts(Categories), QStringList({ u"Allgemein"_s, u"Kunden"_s }));

    // Renaming onto an existing category is refused in the dialog.
    AnswerNameDialog(u"Allgemein"_s);
    Overview->RunCategoryCommand(ccRename);
    EXPECT_FALSE(Closed);
    EXPECT_TRUE(QFileInfo(GetCategoryFolder(u"Kunden"_s)).isDir());

    // An empty category goes without a question.
    Desktop.Answerer->Messages.clear();
    // Kunden is still chosen and empty, so no question is asked.
    Overview->RunCategoryCommand(ccDelete);
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty());
    EXPECT_FALSE(Exists(GetCategoryFolder(u"Kunden"_s)));
    EXPECT_EQ(Texts(Categories), QStringList({ u"Allgemein"_s }));

    // One with profiles only after Yes, into the trash.
    const QString profile = WriteProfile(u"Web"_s, u"Links"_s);
    // Opening again lists the Web category written on disk.
    Open();
    Overview->SelectList(u"Web"_s, QString());
    Desktop.Answerer->Answer = kIdNo;
    // The Delete key goes through eventFilter; the answer No keeps the folder and its profile.
    QTest::keyClick(Categories, Qt::Key_Delete);
    ASSERT_EQ(Desktop.Answerer->Messages.size(), 1);
    EXPECT_TRUE(Desktop.Answerer->Messages.constFirst().startsWith(u"Diese Kategorie enthält Profile"_s));
    EXPECT_TRUE(Exists(profile));
    Desktop.Answerer->Answer = kIdYes;
    QTest::keyClick(Categories, Qt::Key_Delete);
    EXPECT_FALSE(Exists(GetCategoryFolder(u"Web"_s)));
    // The folder lands in the user's trash, under the home folder or under the generic data
    // location.
    EXPECT_TRUE(QDir(QDir::homePath()).exists(u".local/share/Trash/files/Web"_s)
                || !QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash/files"_s)
                        .entryList({ u"Web*"_s })
                        .isEmpty());
    EXPECT_EQ(Texts(Categories), QStringList({ u"Allgemein"_s }));
}

TEST_F(AclOverviewTest, ProfilesAreRenamedDeletedAndMovedOnDisk)
{
    for (const QString& name : { u"Eins"_s, u"Zwei"_s, u"Drei"_s })
        WriteProfile(u"Allgemein"_s, name);
    WriteProfile(u"Web"_s, u"Eins"_s);
    SetSharedFolder(Dir.path());
    Open();
    Overview->SelectList(u"Allgemein"_s, u"Zwei"_s);

    AnswerNameDialog(u"Zwo"_s);
    Overview->RunProfileCommand(pcRename);
    EXPECT_EQ(ProfilesOnDisk(u"Allgemein"_s), QStringList({ u"Drei"_s, u"Eins"_s, u"Zwo"_s }));
    EXPECT_EQ(Overview->ListInfo().Name, u"Zwo"_s);

    AnswerNameDialog(u"Eins"_s);
    Overview->RunProfileCommand(pcRename);
    EXPECT_FALSE(Closed) << "a taken name keeps the dialog open";
    EXPECT_EQ(ProfilesOnDisk(u"Allgemein"_s), QStringList({ u"Drei"_s, u"Eins"_s, u"Zwo"_s }));

    // Deleting chooses the neighbour.
    QTest::keyClick(Profiles, Qt::Key_Delete);
    // Zwo was chosen in the last row, so its deletion selects Eins, the new last row.
    EXPECT_EQ(ProfilesOnDisk(u"Allgemein"_s), QStringList({ u"Drei"_s, u"Eins"_s }));
    EXPECT_EQ(Texts(Profiles), QStringList({ u"Drei"_s, u"Eins"_s }));
    EXPECT_EQ(Overview->ListInfo().Name, u"Eins"_s);

    // Moving onto a profile of the same name asks first.
    Desktop.Answerer->Messages.clear();
    Desktop.Answerer->Answer = kIdNo;
    // kMoveFirst + 1 is Web's row; Web already has an Eins, and No cancels the move.
    Overview->RunProfileCommand(kMoveFirst + 1);
    EXPECT_EQ(Desktop.Answerer->Messages.size(), 1);
    EXPECT_EQ(ProfilesOnDisk(u"Allgemein"_s), QStringList({ u"Drei"_s, u"Eins"_s }));

    // Into its own category: nothing happens, nothing is asked.
    Desktop.Answerer->Messages.clear();
    Overview->SelectList(u"Allgemein"_s, u"Drei"_s);
    // Row 0 is Allgemein, the category the profile is in.
    Overview->RunProfileCommand(kMoveFirst + 0);
    EXPECT_TRUE(Desktop.Answerer->Messages.isEmpty());
    EXPECT_EQ(ProfilesOnDisk(u"Allgemein"_s), QStringList({ u"Drei"_s, u"Eins"_s }));

    // Drei moves to Web and leaves Allgemein's list.
    Overview->RunProfileCommand(kMoveFirst + 1);
    EXPECT_EQ(ProfilesOnDisk(u"Allgemein"_s), QStringList({ u"Eins"_s }));
    EXPECT_EQ(ProfilesOnDisk(u"Web"_s), QStringList({ u"Drei"_s, u"Eins"_s }));
    EXPECT_EQ(Texts(Profiles), QStringList({ u"Eins"_s }));

    // The shared entry moves into the shared folder, never into a category of its name.
    Overview->SelectList(u"Allgemein"_s, u"Eins"_s);
    // Row 2 is the shared entry: FolderOfRow gives the shared folder, not a category named after
    // its caption.
    Overview->RunProfileCommand(kMoveFirst + 2);
    EXPECT_TRUE(ProfilesOnDisk(u"Allgemein"_s).isEmpty());
    EXPECT_TRUE(Exists(Dir.filePath(u"Eins.PyxProfile"_s)));
    EXPECT_FALSE(Exists(GetCategoryFolder(u"[Gemeinsame Profile]"_s)));
}

TEST_F(AclOverviewTest, ImportExportAndShowGoThroughTheDesktop)
{
    const QString tabs = WriteProfile(u"Allgemein"_s, u"Tabs"_s);
    WriteProfile(u"Allgemein"_s, u"Web"_s);
    Open();
    Overview->SelectList(u"Allgemein"_s, u"Tabs"_s);

    Overview->RunProfileCommand(pcShow);
    Overview->RunCategoryCommand(ccShow);
    // The category folder is shown without its trailing slash.
    EXPECT_EQ(Desktop.Ui->ShownInFileManager, QStringList({ tabs, GetCategoryFolder(u"Allgemein"_s).chopped(1) }));

    // A cancelled folder dialog exports nothing.
    Overview->RunProfileCommand(pcExport);
    const QString target = Dir.filePath(u"export"_s);
    QDir().mkpath(target);
    // From here on the folder dialog answers with target.
    Desktop.Ui->ExistingFolder = target;
    Overview->RunProfileCommand(pcExport);
    EXPECT_TRUE(Exists(target + u"/Tabs.PyxProfile"_s));
    EXPECT_FALSE(Exists(target + u"/Web.PyxProfile"_s));
    // The picked folder is remembered as the last export folder.
    EXPECT_EQ(TSettings::Instance()->FLastProfileExportPath, target);
    // The one exported already is asked about and skipped.
    Desktop.Answerer->ApplyToAllAnswer = { mrNo, false };
    Desktop.Answerer->Messages.clear();
    // Export all sends both listed profiles, and Tabs is already in target.
    Overview->RunProfileCommand(pcExportAll);
    EXPECT_TRUE(Exists(target + u"/Web.PyxProfile"_s));
    EXPECT_EQ(Desktop.Answerer->Messages.size(), 2) << "the overwrite question and the report";

    // Profile files into the chosen category.
    const QString outside = WriteFile(Dir.filePath(u"in/Neu.xml"_s));
    Desktop.Ui->OpenFiles = { outside };
    Overview->RunProfileCommand(pcImport);
    // The imported file is listed under its base name, in order among the others.
    EXPECT_EQ(Texts(Profiles), QStringList({ u"Neu"_s, u"Tabs"_s, u"Web"_s }));

    // A folder of profiles becomes a category.
    Desktop.Ui->ExistingFolder = Dir.filePath(u"in"_s);
    WriteFile(Dir.filePath(u"in/Zwei.PyxProfile"_s));
    // The category takes the folder's name and is chosen after the reload.
    Overview->RunCategoryCommand(ccImport);
    EXPECT_EQ(Texts(Categories), QStringList({ u"Allgemein"_s, u"in"_s }));
    EXPECT_EQ(Overview->ListInfo().Category, u"in"_s);
    EXPECT_EQ(Texts(Profiles), QStringList({ u"Zwei"_s }));
    // AskFolder remembered the import folder.
    EXPECT_EQ(TSettings::Instance()->FLastProfileImportPath, Dir.filePath(u"in"_s));
}

} // namespace
} // namespace pyrax
