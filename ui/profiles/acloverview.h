#pragma once
// The profile browser inside the load and the save dialog: the categories
// (the folders of the data folder's "Profiles" folder) on the left, the
// profiles of the chosen category on the right, each list with a
// "Bearbeiten" menu that creates, renames, deletes (to the desktop's trash),
// imports, exports, moves and shows profiles and categories. When the
// options name a shared profile folder that exists, the category list ends
// with the entry "[Gemeinsame Profile]", which lists that folder's profiles.
//
// The file work is the profile store's (engine/actions/profileio.h); the
// frame chooses what to do, asks the user (through the form access's name
// dialogs, the UiServices seam and the message dialog) and refreshes its
// lists. The lists are not watched for changes from outside.

#include "engine/actions/actionlist.h"
#include "ui/profiles/overviewmenus.h"

#include <QtWidgets/QWidget>

class QListWidget;
class QListWidgetItem;
class QSplitter;

namespace pyrax {

class TImageList;
class TVYXDropDownButton;

// Whether the overview serves loading or saving: when loading, choosing
// another category forgets the chosen profile name; when saving it keeps it.
enum class TOpMode { opLoad, opSave };

class TFrameAclOverview : public QWidget {
    Q_OBJECT
public:
    explicit TFrameAclOverview(QWidget* parent = nullptr);

    void SetOpMode(TOpMode mode) { FOpMode = mode; }

    // The choice: ProfileType proUser (a category) or proSecondary (the shared
    // entry), Category (the chosen entry's caption) and Name (the chosen
    // profile, or empty).
    const TProfileLoadInfo& ListInfo() const { return FListInfo; }

    // Fills the category list from the profile store (which makes the default
    // category when there is none) and appends the shared entry when the
    // shared folder exists; chooses and focuses the first entry, with no
    // profile chosen.
    void LoadCategories();
    // Chooses the category whose caption is `category` and then the profile
    // `name` in it; what matches nothing is left as it is.
    void SelectList(const QString& category, const QString& name);

    // Whether the chosen entry is the shared one.
    bool SharedChosen() const;
    // The folder of the chosen entry (with a trailing "/"); empty for none.
    QString ChosenFolder() const;
    // The profile chosen in the list now; empty for none (unlike
    // ListInfo().Name, which keeps a name across categories while saving).
    QString ChosenProfileName() const;
    // The file of the chosen profile; empty for none.
    QString ChosenProfileFile() const;
    // The state the menus are built from.
    TOverviewMenuState MenuState() const;
    // Rebuilds the entries of both menus from the current state (done before
    // each opening).
    void UpdateMenus();

    // The commands of the menus, as a choice in them runs them.
    void RunCategoryCommand(int id);
    void RunProfileCommand(int id);

signals:
    // The chosen category or profile changed (also when one was un-chosen).
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CategoryChosen();
    void ProfileChosen();
    void LoadProfilesOfChosenEntry();
    void ChooseCategory(const QString& caption);
    void ChooseProfile(const QString& name);
    QListWidgetItem* ChosenCategory() const;
    QListWidgetItem* ChosenProfile() const;
    int ChosenCategoryRow() const;
    QString FolderOfRow(int row) const;
    QString ProfileFile(const QString& name) const;
    QString AskFolder(bool forImport);
    void ReloadProfiles();

    void NewCategory();
    void AskRenameCategory();
    void DeleteCategory();
    void ImportCategory();
    void AskExportCategory(bool all);
    void RenameProfile();
    void DeleteProfile();
    void AskImportProfiles();
    void AskExportProfiles(bool all);
    void MoveChosenProfile(int targetRow);

    TProfileLoadInfo FListInfo;
    TOpMode FOpMode = TOpMode::opLoad;
    TImageList* FImages = nullptr;
    QSplitter* FSplitter = nullptr;
    QWidget* FPnlCategories = nullptr;
    TVYXDropDownButton* FDbtnEditCategory = nullptr;
    TVYXDropDownButton* FDbtnEditProfile = nullptr;
    QListWidget* FLvCategories = nullptr;
    QListWidget* FLvProfiles = nullptr;
    // The row of the category whose profiles are listed; -1 for none.
    int FListedRow = -1;
    // Set while the lists are filled in code: no Change for each step.
    bool FFilling = false;
};

// Registers the overview's German texts.
void RegisterAclOverviewTexts();

} // namespace pyrax
