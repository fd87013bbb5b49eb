#pragma once
// The file list window (place "FormFiles", the main window's page "Dateien"):
// the files to edit, one row per file of the shown list, with a check box
// that says whether the file is written. The user selects, checks and
// removes files, corrects their detected encoding, sorts by a column, opens
// them, and reaches the file filter and the search in files.
//
// The selected row is the file the preview shows: whenever the first
// selected row's file changes, the window keeps its path, tells the file
// list model (SelPath) and sends MSG_SELECTED_FILE_CHANGED. The window never
// changes the store itself: it books removals and clearing with the planner
// and plans UpdateList; the scheduler hands ClearFileLv and FillFileLv back
// to it, which set its row count.

#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/sources/sources.h"
#include "ui/filelists/filelistrules.h"
#include "ui/shell/forminterfaces.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace pyrax {

class TFileListView;
class TImageList;
class TSourceInfo;
class TSourceListModel;
class TVYXDropDownButton;

class TFormFiles : public QWidget, public IAmForm, public IReceiveMessages, public IReadStateInfo {
    Q_OBJECT
public:
    // The add menu's entries.
    enum TAddMenuId { amiFiles = 0, amiFolder = 1 };

    // Builds the window, places it into its page and registers with the
    // scheduler and the messenger.
    explicit TFormFiles(QWidget* parent = nullptr);
    ~TFormFiles() override;

    // What runs whenever the selection or the rows change and when the
    // scheduler hands out UpdateDescrControls: enables the encoding button
    // for a selection; keeps the selected file (reselects it when the user
    // deselected every row, announces a new one); follows the number of
    // selected rows; sets the filter button's count.
    void IdleCheck();
    // The rows follow the scheduler's ClearFileLv and FillFileLv: the rows
    // keep showing their files (a snapshot holds them) while the file list
    // model rebuilds its list, and FillFileLv shows the new list in their
    // place, with the selected files still selected.
    void ClearRows();
    void FillRows();
    // While files are added: shows the list of what is added so far when
    // the adding thread made a newer one.
    void ShowProvisionalRows();

    // A click on the check box of `row`.
    void CheckClicked(int row);
    // Space: switches the selected rows' files (each to the opposite of the
    // first one's state).
    void ToggleSelectedChecks();
    // "Entfernen" and Delete: every row selected clears the list; otherwise
    // the selected files are booked for removal.
    void RemoveSelectedRows();
    // A click on the header of `section`: sorts by its column.
    void HeaderClicked(int section);
    // A code page chosen in the encoding menu: the selected files are read in it.
    void EncodingChosen(std::uint32_t codePage);
    // A choice in the add, the list and the context menu.
    void AddMenuChosen(int id);
    void ListMenuChosen(int id);
    void ShowSelectedInFileManager();
    void OpenSelected();
    void OpenSelectedWithTextEditor();
    // Rebuilds the list menu for the current rows and selection.
    void FillListMenu();

    // The path of the file last announced as selected.
    const QString& LastFullPath() const { return FLastFullPath; }
    // The selected rows in ascending order.
    QList<int> SelectedRows() const;
    // Selects exactly `rows` (the first of them becomes current).
    void SelectRows(const QList<int>& rows);
    TSourceListModel* Model() const { return FModel; }
    TFileListView* View() const { return FView; }

    void AfterLanguageChanged() override;
    void StoreSettings(TSettings& settings) const override;
    void OnMessage(const TMsgInfo& msg) override;
    void OnStateChanged() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    void UpdateButtons();
    void FillEncodingMenu();
    void FillAddMenu();
    void ApplySettings();
    // Columns at least as wide as their design and their caption with a sort arrow.
    void FitColumns();
    void ShowSortArrow();
    void UpdateEncodingCaption();
    void QueueIdleCheck();
    void SelectRuns(const std::vector<TRowRun>& runs, int current, bool scroll = true);
    // Shows `snapshot` as the rows; the selected files stay selected. A
    // `final` list (FillFileLv) selects the shown file (or the first row)
    // when nothing is selected and scrolls to the current row; a list shown
    // while files are added keeps the file at the top of the view in place.
    void ShowRows(TListSnapshot snapshot, bool final);
    // The items of the selected rows, in row order (rows beyond the list are skipped).
    QList<TSourceInfo*> SelectedItems() const;
    std::vector<TRowRun> SelectedRuns() const;
    void SetChecks(const std::function<bool(int row, bool checked)>& checkOf);
    void ClearList();

    int FLastSelCount = -1;
    QString FLastFullPath;
    QTimer FIdleTimer;
    // Looks for the lists of what is added so far while files are added.
    QTimer FProvisionalTimer;
    int FProvisionalSerial = 0;

    TImageList* FImages = nullptr;
    TVYXDropDownButton* FDbtnAddFilesFolders = nullptr;
    QLabel* FLblEncodingDescr = nullptr;
    TVYXDropDownButton* FDbtnEncoding = nullptr;
    TVYXDropDownButton* FDbtnList = nullptr;
    QPushButton* FBtnFileFilter = nullptr;
    QPushButton* FBtnSearch = nullptr;
    TFileListView* FView = nullptr;
    TSourceListModel* FModel = nullptr;
    QMenu* FPmFiles = nullptr;
    QAction* FPmiShowInExplorer = nullptr;
    QAction* FPmiOpenWithDefaultTextEditor = nullptr;
};

// Registers the window's German texts.
void RegisterFilesWindowTexts();

} // namespace pyrax
