#pragma once
// The header bar at the top of the main window (place "FormHeader"): the
// program's main commands. "Speichern..." writes the edited files through
// the tasks window, or saves the edited free text in a chosen encoding; the
// profile menu loads and saves profiles and reopens recently used ones;
// "Wiederherstellen..." opens the restore window; the view switches of the
// preview, the preview-detail menu, the debug mode switch, the main menu
// (help, options, batch script wizard, update check, about) and the button
// shown once a newer version is known.

#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "runtime/update/updatecheck.h"
#include "ui/shell/forminterfaces.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

namespace pyrax {

class TImageList;
class TjqCheckBox;
class TjqCheckBoxStyler;
class TVYXButton;
class TVYXDropDownButton;
class TVYXPanel;

class TFormHeader : public QWidget, public IAmForm, public IReceiveMessages, public IReadStateInfo {
    Q_OBJECT
public:
    // The ids of the profile menu's and the main menu's entries.
    enum TProfileMenuId { pmiLoad = 0, pmiSave = 1, pmiRecentFirst = 1000 };
    enum TMainMenuId { mmiHelp = 0, mmiOptions = 1, mmiBatchGenerator = 2, mmiCheckForUpdates = 3, mmiAbout = 5 };

    explicit TFormHeader(QWidget* parent = nullptr);
    ~TFormHeader() override;

    // "Speichern...": refuses in debug mode; saves the free text, or opens
    // the tasks window for the file list, after a running full preview has
    // stopped.
    void SaveClicked();
    // "Wiederherstellen...": opens the restore window, after a running full
    // preview has stopped.
    void RestoreClicked();
    // Saves the edited free text through the save dialog; true when written.
    // While the preview of the current text is still due or running, the
    // save waits for its end with "Speichern..." off (false now).
    bool SaveFreeText();

    // The menus as they are built before they open.
    void FillProfileMenu();
    void FillMainMenu();
    void FillPreviewDetailMenu();
    // A choice in the profile menu or the main menu.
    void ProfileMenuChosen(int id);
    void MainMenuChosen(int id);

    // The end of the update check started from the main menu.
    void UpdateListDownloaded(const QString& content);

    // Enables "Speichern..." and "Wiederherstellen..." as far as the running
    // work and the existing windows allow.
    void UpdateButtons();

    // What a hand-out of the state named `stateName` changes (empty: the
    // work in hand has ended).
    void ShowState(const QString& stateName);

    void AfterLanguageChanged() override;
    void OnMessage(const TMsgInfo& msg) override;
    void OnStateChanged() override;

private:
    void BuildBar();
    void SwitchClicked(QObject* sender);
    TjqCheckBox* NewSwitch(const char* name, int image, bool checked);
    void SetButtonEnabled(QWidget* button, bool enabled);

    std::unique_ptr<THttpFileDownloader> FHttpFile;
    TImageList* FImages = nullptr;
    TImageList* FSwitchImages = nullptr;
    bool FLoading = false;
    bool FFileCheckRunning = false;
    // A free-text save waits for the preview of the current text.
    bool FSaveAwaitsPreview = false;
    // The button that held the window's focus when it paused, and the
    // control Qt handed the focus to meanwhile.
    QPointer<QWidget> FPausedFocus;
    QPointer<QWidget> FFocusHandedTo;

    TjqCheckBoxStyler* FSwitchStyler = nullptr;
    TjqCheckBoxStyler* FDebugStyler = nullptr;

    TVYXPanel* FPnlHeader = nullptr;
    TVYXButton* FBtnStart = nullptr;
    TVYXDropDownButton* FDbtnProfile = nullptr;
    TVYXButton* FBtnRestore = nullptr;
    TjqCheckBox* FChkVSyncScrolling = nullptr;
    TjqCheckBox* FChkJumpToFirstChange = nullptr;
    TjqCheckBox* FChkViewEOL = nullptr;
    TjqCheckBox* FChkBatchPreview = nullptr;
    TVYXDropDownButton* FDbtnPreviewDetail = nullptr;
    TjqCheckBox* FChkDebugMode = nullptr;
    TVYXButton* FBtnUpdate = nullptr;
    TVYXDropDownButton* FDbtnMainMenu = nullptr;
};

// Registers the header's German texts.
void RegisterHeaderTexts();

} // namespace pyrax
