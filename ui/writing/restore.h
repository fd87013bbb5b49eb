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
//
// The restore runs on a worker thread, so the window paints and hears
// "Abbrechen" without pumping events; progress and the end come back as
// queued calls, at most one waiting at a time, and each shows the rows that
// changed since the last in one update (the restorer reports many files in
// batches every 50 ms). Meanwhile the backups, the "Bearbeiten" menu and the
// check boxes rest; a close asks the restore to stop and closes when it has
// ended. Afterwards the backups are listed again with the restore's own
// archive of the files it replaced, so a restore can be restored in turn;
// the result names a damaged archive or entry, or why the replaced files
// could not be backed up.

#include "engine/events/messages.h"
#include "engine/restore/restore.h"
#include "ui/shell/forminterfaces.h"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QDialog>

#include <atomic>
#include <limits>
#include <vector>

class QLabel;
class QProgressBar;
class QThread;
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
    // While `restoring`, the check boxes cannot be changed.
    void SetRestoring(bool restoring) { FRestoring = restoring; }
    // The rows from `first` to `last` whose state changed since they were
    // last shown show it: one update of the range they span, however many
    // files a restore handled in between. During a restore the window asks
    // only for the rows in view: a row's data is read as it is when it is
    // painted, so the others show their state when they come into view, and
    // each update costs the list's column fitting only when one in view changed.
    void ShowChangedStates(int first = 0, int last = std::numeric_limits<int>::max());
    // Every row shows its state again (its text changed).
    void AllStatesChanged();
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
    bool FRestoring = false;
    // Each row's state as last shown.
    std::vector<TRestoreState> FShown;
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
    // Whether a restore runs: from its start until the window has taken its
    // end (the worker's report is handled on this window's thread).
    bool Restoring() const { return FWorker != nullptr; }

    // "Wiederherstellung starten": starts restoring the checked files of the
    // chosen backup on a worker and returns; the result is reported when the
    // worker has ended (not in a command-line run). With no file checked the
    // result is reported at once.
    void StartRestore();
    // The "Bearbeiten" menu's entries, as built before it opens.
    void FillEditMenu();
    // A choice of the "Bearbeiten" menu.
    void EditMenuChosen(int id);

    // MSG_SHOW_RESTORE opens the window.
    void OnMessage(const TMsgInfo& msg) override;
    void AfterLanguageChanged() override;

public slots:
    // Empties the lists, lets the preview take its state back and, after a
    // restore, plans the check of the file list's files. While files are
    // restored it asks the restore to stop and closes when it has ended.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void FillBackupRows();
    void BackupSelectionChanged();
    void SelectBackupRow(int row);
    void ButtonClicked();
    void RestoringStarted();
    void RestoreProgress(int percent);
    void RestoringFinished();
    void UpdateActions();
    int SelectedBackupRow() const;
    // Shows the states of the file list's rows now in view.
    void ShowStatesInView();
    // Asks the running restore to stop before its next file.
    void CancelRestore();
    // The worker's end, on this window's thread.
    void RestoreEnded();
    // Shows `result` with `note` below it (not in a command-line run).
    void ReportResult(TRestoreResult result, const QString& note = QString());

    TRestorer FRestorer;
    // The running restore; its result is read once it has ended.
    QThread* FWorker = nullptr;
    TRestoreResult FWorkerResult = TRestoreResult::rsrNoChanges;
    // "Abbrechen" or a close was asked for; the worker repeats it to the
    // restorer once the run has started.
    std::atomic<bool> FCancelAsked = false;
    // The last percent the restore reported, and whether a call to show it
    // waits on this window's thread.
    std::atomic<int> FReportedPercent = 0;
    std::atomic<bool> FProgressPosted = false;
    // The result of a close asked for while the restore ran; -1 for none.
    int FPendingDone = -1;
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
