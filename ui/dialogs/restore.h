#pragma once
// The restore window: brings files back from the zip backups of earlier
// writing runs. It opens modally on MSG_SHOW_RESTORE (the header's
// "Wiederherstellen..."), lists the backups newest first, the files of the
// chosen one with a check box each, and restores the checked files to their
// places. A backup can be shown in the file manager or deleted.
//
// Before any file is restored a running preview is stopped and waited for,
// and the preview rests while the window is open, so no preview reads a file
// while it is replaced. Closing after a restore has the file list's files
// checked (and read) again.

#include "engine/events/messages.h"
#include "engine/restore/restore.h"
#include "ui/main/forminterfaces.h"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;
class QTreeView;
class QTreeWidget;

namespace pyrax {

class TImageList;
class TVYXButton;
class TVYXDropDownButton;

// The files of the chosen backup: a check box per row, its folder, its name
// and its state. The boxes can be changed only while no restore runs.
class TRestoreListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TRestoreListModel(TRestorer& restorer, QObject* parent = nullptr);

    // Shows the restorer's list as it is now.
    void Reload();
    // Every row shows its current state.
    void StatesChanged();
    // Toggles the check box of each row in `rows` (nothing while restoring).
    void ToggleRows(const QList<int>& rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TRestorer& FRestorer;
    int FRowCount = 0;
};

class TFormRestore : public QDialog, public IAmForm, public IReceiveMessages {
    Q_OBJECT
public:
    // The ids of the "Bearbeiten" menu.
    enum TEditMenuId { emiShowInFileManager = 0, emiDelete = 1 };

    explicit TFormRestore(QWidget* parent = nullptr);
    ~TFormRestore() override;

    // What opening does before the window shows: the preview rests
    // (MSG_SAVE_PREVIEW_STATE), the backups are read afresh, newest first,
    // and the first one is chosen.
    void Prepare();
    // Prepare, then shows the window modally.
    void ShowRestore();

    TRestorer& Restorer() { return FRestorer; }
    // Whether "Wiederherstellung starten" can run now.
    bool CanStart() const;
    // Whether a restore ran since the window opened.
    bool Restored() const { return FRestored; }

    // "Wiederherstellung starten": restores the checked files of the chosen
    // backup and reports the result (not in a command-line run).
    void StartRestore();
    // The "Bearbeiten" menu's entries, as built before it opens.
    void FillEditMenu();
    // A choice of the "Bearbeiten" menu.
    void EditMenuChosen(int id);

    // MSG_SHOW_RESTORE opens the window.
    void OnMessage(const TMsgInfo& msg) override;
    void AfterLanguageChanged() override;

public slots:
    // Refused while files are restored; otherwise empties the lists, lets
    // the preview take its state back and, after a restore, plans the check
    // of the file list's files.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void fillBackupRows();
    void backupSelectionChanged();
    void selectBackupRow(int row);
    void buttonClicked();
    void restoringStarted();
    void restoreProgress(int percent);
    void restoringFinished();
    void updateActions();
    int selectedBackupRow() const;

    TRestorer FRestorer;
    bool FRestored = false;
    bool FAvailableBackupSelected = false;
    bool FOpen = false;

    TImageList* FImages = nullptr;
    QTreeWidget* FLvBackups = nullptr;
    TVYXDropDownButton* FDbtnEdit = nullptr;
    TRestoreListModel* FModel = nullptr;
    QTreeView* FLvFiles = nullptr;
    QLabel* FLblFilesError = nullptr;
    QWidget* FPnlStatus = nullptr;
    QLabel* FLblStatus = nullptr;
    QProgressBar* FPbProgress = nullptr;
    TVYXButton* FBtnStart = nullptr;
};

// Registers the window's German texts.
void RegisterRestoreWindowTexts();

} // namespace pyrax
