#pragma once
// The folder selection window: the user ticks folders in a tree of the file
// system and adds them to the file list; the ticks can be saved as a folder
// selection list and loaded from one (ui/filelists/folderselectionlist.h). It
// opens modally on MSG_SHOW_FOLDER_SELECTION (the folder entry of the file
// list window's add menu); every opening starts with nothing ticked.

#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QTreeView;

namespace pyrax {

class TFolderCheckModel;
class TVYXButton;
class TVYXDropDownButton;

class TFormFolderSelection : public QDialog, public IAmForm, public IReceiveMessages {
    Q_OBJECT
public:
    enum TSelectionMenuId { smiLoad = 0, smiSave = 1 };

    explicit TFormFolderSelection(QWidget* parent = nullptr);
    ~TFormFolderSelection() override;

    // Nothing ticked, the sub-folder box from the settings, the tree read
    // afresh from `root` ("/" unless given), the home folder in view.
    void Prepare(const QString& root = QString());
    // The tree's model; Refresh replaces it.
    TFolderCheckModel* Model() const { return FModel; }
    QTreeView* Tree() const { return FTree; }

    // The menu's commands: load a list (a file that cannot be read is
    // reported and the ticks stay), save the ticks (nothing when none).
    void LoadSelection();
    void SaveSelection();
    // "OK": stores the sub-folder box into the settings, books the ticked
    // folders and closes.
    void Confirm();
    // Reads the tree again.
    void Refresh();

    void OnMessage(const TMsgInfo& msg) override;
    void AfterLanguageChanged() override;
    void StoreSettings(TSettings& settings) const override;

private:
    void FillMenu();
    void ApplySettings();

    TFolderCheckModel* FModel = nullptr;
    QTreeView* FTree = nullptr;
    QCheckBox* FChkSubFolders = nullptr;
    TVYXDropDownButton* FDbtnFolderSelection = nullptr;
    TVYXButton* FBtnUpdate = nullptr;
    TVYXButton* FBtnOk = nullptr;
    QString FRoot;
};

// Registers the window's German texts.
void RegisterFolderSelectionWindowTexts();

} // namespace pyrax
