/*
 * The restore window lists the archives in the backup folder through a TRestorer and brings back
 * the checked files of the chosen one. Choosing a backup in the left list has the restorer read
 * its files, which TRestoreListModel then shows as checkable rows with their states. Start runs
 * RestoreFileList on a QThread. Its callbacks repeat a cancel that was asked for, and post
 * progress to the window's thread through a single queued call that is merged with later reports.
 * RestoreEnded joins the thread, rereads the backups, reports the result, and carries out a close
 * that was held back in FPendingDone. ShowRestore prepares everything afresh, and done undoes it
 * once per opening, restoring the preview state and planning a reread of the file parameters after
 * a restore.
 */
#include "ui/writing/restore.h"

#include "engine/config/parammanager.h"
#include "engine/config/pathes.h"
#include "engine/events/actionhandler.h"
#include "engine/processing/preview.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/button.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listcolumns.h"
#include "ui/shell/listwindow.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSignalBlocker>
#include <QtCore/QThread>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// German texts; T and Tr translate them when they are shown, and RegisterRestoreWindowTexts
// registers them once.
constexpr const char16_t* kCaption = u"Wiederherstellung";
constexpr const char16_t* kTitle = u"Vorherigen Dateiinhalt wiederherstellen";
constexpr const char16_t* kBackups = u"Sicherungen:";
constexpr const char16_t* kBackupColumn = u"Sicherung vom";
constexpr const char16_t* kFiles = u"Enthaltene Dateien:";
constexpr const char16_t* kPath = u"Pfad";
constexpr const char16_t* kFileName = u"Dateiname";
constexpr const char16_t* kState = u"Status";
constexpr const char16_t* kEdit = u"Bearbeiten";
constexpr const char16_t* kStart = u"Wiederherstellung starten";
constexpr const char16_t* kCancel = u"Abbrechen";
constexpr const char16_t* kRestoring = u"Status: Dateien werden wiederhergestellt";
constexpr const char16_t* kShowInFileManager = u"Im Dateimanager zeigen";
constexpr const char16_t* kDelete = u"Ausgewählte Sicherung löschen";

// Design widths of the file list's columns.
constexpr int kFileColumnWidths[] = { 200, 150, 250 };
// The columns sized by their rows.
constexpr int kNameColumn[] = { 1 };
// Column 2 holds the state texts, which KeepColumnsFitted sizes from its rows.
constexpr int kStateColumn[] = { 2 };

// Looks up the current language's text for a German text each time it is called.
QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

// The text of a backup's row: its date and time; a second archive of the
// same second ("..._001.zip") gets its number, so rows stay distinct.
QString BackupRowText(const TBackupInfo& backup)
{
    QString text = backup.GetReadableDT();
    const QString name = QFileInfo(backup.FullPath()).completeBaseName();
    bool numbered = false;
    // The base name must be longer than 16 characters and have '_' at index 15, and the part after
    // it must parse as a number. For example, a suffix "_001" gives 1, shown as " (2)", and "_000"
    // gives " (1)". A name with nothing after index 15, or with a suffix that is not a number,
    // gets no addition.
    const int number = name.size() > 16 && name.at(15) == u'_' ? name.mid(16).toInt(&numbered) : 0;
    if (numbered)
        text += QStringLiteral(" (%1)").arg(number + 1);
    return text;
}

bool AnyFileChecked(TRestorer& restorer)
{
    for (int i = 0; i < restorer.FileCount(); ++i) {
        // Rows without a restore info count as unchecked.
        if (const TRestoreInfo* info = restorer.GetRestoreInfo(i); info && info->Checked())
            return true;
    }
    return false;
}

} // namespace

void RegisterRestoreWindowTexts()
{
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kBackups, kBackupColumn, kFiles, kPath, kFileName, kState, kEdit, kStart,
                        kCancel, kRestoring, kShowInFileManager, kDelete });
        // The restorer's own texts are registered in the same one-time step.
        RegisterRestoreTexts();
        return true;
    }();
    (void)done;
}

// --- TRestoreListModel ---------------------------------------------------------

TRestoreListModel::TRestoreListModel(TRestorer& restorer, QObject* parent)
    : QAbstractTableModel(parent)
    , FRestorer(restorer)
{
}

// Takes a snapshot of each row's state into FShown, so ShowChangedStates can later signal only the
// rows that differ. The rows come from the restorer's current file list, which is empty after
// Reset.
void TRestoreListModel::Reload()
{
    beginResetModel();
    FRowCount = FRestorer.FileCount();
    FShown.assign(static_cast<size_t>(FRowCount), TRestoreState::rstReady);
    for (int row = 0; row < FRowCount; ++row)
        FShown[static_cast<size_t>(row)] = FRestorer.GetRestoreInfo(row)->State();
    endResetModel();
}

// Compares each row in first to last, clamped to the shown rows, against the snapshot, and signals
// one range from the first to the last changed row, in the state column only. If rows 3 and 7
// changed within 0 to 10, one dataChanged covers rows 3 to 7.
void TRestoreListModel::ShowChangedStates(int first, int last)
{
    int firstChanged = -1;
    int lastChanged = -1;
    for (int row = std::max(first, 0); row <= std::min(last, FRowCount - 1); ++row) {
        const TRestoreState state = FRestorer.GetRestoreInfo(row)->State();
        if (state == FShown[static_cast<size_t>(row)])
            continue;
        FShown[static_cast<size_t>(row)] = state;
        if (firstChanged < 0)
            firstChanged = row;
        lastChanged = row;
    }
    if (firstChanged >= 0)
        emit dataChanged(index(firstChanged, 2), index(lastChanged, 2), { Qt::DisplayRole, Qt::ToolTipRole });
}

// Takes a new snapshot and signals every cell, since a language change alters all texts, not only
// the states.
void TRestoreListModel::AllStatesChanged()
{
    for (int row = 0; row < FRowCount; ++row)
        FShown[static_cast<size_t>(row)] = FRestorer.GetRestoreInfo(row)->State();
    if (FRowCount > 0)
        emit dataChanged(index(0, 0), index(FRowCount - 1, columnCount() - 1));
}

void TRestoreListModel::ToggleRows(const QList<int>& rows)
{
    // Checks are frozen while a restore runs.
    if (FRestoring)
        return;
    // Each row is flipped on its own, so a selection of checked and unchecked rows swaps each
    // row's state rather than setting them all alike. Rows past the shown count are skipped.
    for (const int row : rows) {
        if (TRestoreInfo* info = row < FRowCount ? FRestorer.GetRestoreInfo(row) : nullptr) {
            info->SetChecked(!info->Checked());
            emit dataChanged(index(row, 0), index(row, 0), { Qt::CheckStateRole });
        }
    }
}

int TRestoreListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRowCount;
}

int TRestoreListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TRestoreListModel::data(const QModelIndex& index, int role) const
{
    const TRestoreInfo* info =
        index.isValid() && index.row() < FRowCount ? FRestorer.GetRestoreInfo(index.row()) : nullptr;
    if (!info)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0   ? info->GetPath()
               : index.column() == 1 ? info->GetFileName()
                                     : info->GetStateAsString();
    case Qt::ToolTipRole:
        // The state column shows the error text when there is one; otherwise the tooltip gives the
        // file's full path.
        return index.column() == 2 && !info->ErrorText().isEmpty() ? info->ErrorText() : info->FullPath();
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return info->Checked() ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool TRestoreListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check box in column 0 can be changed, and only while no restore runs.
    if (role != Qt::CheckStateRole || index.column() != 0 || FRestoring)
        return false;
    TRestoreInfo* info = index.row() < FRowCount ? FRestorer.GetRestoreInfo(index.row()) : nullptr;
    if (!info)
        return false;
    // Any value other than Qt::Checked unchecks the file.
    info->SetChecked(value.toInt() == Qt::Checked);
    emit dataChanged(index, index, { Qt::CheckStateRole });
    return true;
}

Qt::ItemFlags TRestoreListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Check boxes are offered only in the first column, and not during a restore, so the view
    // draws them as fixed.
    if (index.column() == 0 && !FRestoring)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TRestoreListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2)
        return {};
    // Translated at each call, so headerDataChanged after a language change shows the new texts.
    return T(section == 0 ? kPath : section == 1 ? kFileName : kState);
}

// --- TFormRestore --------------------------------------------------------------

TFormRestore::TFormRestore(QWidget* parent) : QDialog(parent), FRestorer(GetPathes().OfFolder.Backups)
{
    // The texts must be registered before BuildWindow uses them.
    RegisterRestoreWindowTexts();
    setObjectName(FormName(TFormId::fiRestore));
    BuildWindow();
    // These run on the worker. A cancel asked for before the run started is
    // repeated once it has (the run clears earlier requests); progress goes
    // to this window's thread.
    FRestorer.OnRestoringStarted = [this] {
        if (FCancelAsked)
            FRestorer.Cancel();
    };
    FRestorer.OnRestoreProgress = [this](int percent) {
        if (FCancelAsked)
            FRestorer.Cancel();
        // The percent is stored before the check, so a call that is already waiting shows this
        // newer value.
        FReportedPercent = percent;
        // One call waits at a time; it shows the latest state when it runs.
        if (FProgressPosted.exchange(true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag is cleared before the percent is read, so a report that arrives
                // meanwhile posts a new call instead of being lost.
                FProgressPosted = false;
                RestoreProgress(FReportedPercent);
            },
            Qt::QueuedConnection);
    };
    // Receives MSG_SHOW_RESTORE until the destructor removes it.
    TMessenger::Instance().AddReceiver(this);
}

TFormRestore::~TFormRestore()
{
    TMessenger::Instance().RemoveReceiver(this);
    // FWorker exists only from StartRestore until RestoreEnded.
    if (FWorker) {
        // The program ends during a restore: it stops before its next file,
        // and no file is left half written.
        CancelRestore();
        // Waits until RestoreFileList has returned, so the worker no longer touches the restorer
        // or the callbacks that capture this once the window is gone.
        FWorker->wait();
        delete FWorker;
        FWorker = nullptr;
    }
}

void TFormRestore::BuildWindow()
{
    setWindowTitle(QString::fromUtf16(kCaption));
    // Unlike the conflict window, this window has a close box; closing during a restore goes
    // through closeEvent and done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    auto* splitter = new QSplitter(Qt::Horizontal, frame.Center);
    splitter->setObjectName(QStringLiteral("splRestore"));
    // Neither side can be collapsed away.
    splitter->setChildrenCollapsible(false);
    frame.CenterLayout->addWidget(splitter, 1);

    // Left: the backups with the "Bearbeiten" menu below them.
    auto* left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("pnlBackups"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, ScaleForDpi(4), 0);
    auto* backupsLabel = new QLabel(QString::fromUtf16(kBackups), left);
    backupsLabel->setObjectName(QStringLiteral("lblBackups"));
    leftLayout->addWidget(backupsLabel);
    FLvBackups = new QTreeWidget(left);
    FLvBackups->setObjectName(QStringLiteral("lvBackups"));
    FLvBackups->setColumnCount(1);
    FLvBackups->setHeaderLabels({ QString::fromUtf16(kBackupColumn) });
    FLvBackups->setRootIsDecorated(false);
    FLvBackups->setUniformRowHeights(true);
    // One backup at a time: its index is used directly as the restorer's backup index.
    FLvBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    FLvBackups->header()->setStretchLastSection(true);
    FLvBackups->setMinimumWidth(ScaleForDpi(170));
    backupsLabel->setBuddy(FLvBackups);
    SetTranslatedAccessibleName(FLvBackups, QString::fromUtf16(kBackups));
    leftLayout->addWidget(FLvBackups, 1);
    // Each change of selection reloads the file list of the newly chosen backup.
    connect(FLvBackups, &QTreeWidget::itemSelectionChanged, this, [this] { BackupSelectionChanged(); });

    FImages = TImageList::ForDpi(16, this);
    // Added in this order because FillEditMenu refers to the icons by index: 0 is the folder, 1
    // the delete icon.
    FImages->AddThemeIcon(QStringLiteral("folder-open"));
    FImages->AddThemeIcon(QStringLiteral("edit-delete"));
    FDbtnEdit = new TVYXDropDownButton(left);
    FDbtnEdit->setObjectName(QStringLiteral("dbtnEdit"));
    FDbtnEdit->SetImages(FImages);
    FDbtnEdit->SetAutosize(true);
    FDbtnEdit->CaptionSettings().SetAllowChange(false);
    FDbtnEdit->SetCaption(QString::fromUtf16(kEdit));
    // The menu is rebuilt before every popup, so its entries follow the current selection.
    connect(FDbtnEdit, &TBasicButton::BeforePopup, this, [this] { FillEditMenu(); });
    connect(FDbtnEdit, &TBasicButton::ItemClick, this, [this](int id) { EditMenuChosen(id); });
    auto* editRow = new QHBoxLayout();
    editRow->addWidget(FDbtnEdit);
    editRow->addStretch(1);
    leftLayout->addLayout(editRow);

    // Right: the files of the chosen backup.
    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("pnlFiles"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(ScaleForDpi(4), 0, 0, 0);
    auto* filesLabel = new QLabel(QString::fromUtf16(kFiles), right);
    filesLabel->setObjectName(QStringLiteral("lblFiles"));
    rightLayout->addWidget(filesLabel);
    // The model reads the restorer that this window owns, which is built before BuildWindow runs.
    FModel = new TRestoreListModel(FRestorer, this);
    FLvFiles = new QTreeView(right);
    FLvFiles->setObjectName(QStringLiteral("lvFiles"));
    FLvFiles->setModel(FModel);
    FLvFiles->setRootIsDecorated(false);
    FLvFiles->setUniformRowHeights(true);
    FLvFiles->setTextElideMode(Qt::ElideMiddle);
    FLvFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing is off; the check boxes still change through setData.
    FLvFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < 3; ++i)
        FLvFiles->header()->resizeSection(i, ScaleForDpi(kFileColumnWidths[i]));
    // The folders take the room the other columns leave.
    StretchColumn(*FLvFiles->header(), 0);
    FitColumnsToCaptions(*FLvFiles->header(), kFileColumnWidths, false);
    // Name and state as wide as their rows need (the name at most a third of
    // the list, the program's own state texts up to half of it), so the
    // folders get what they leave; a state text that grows during a restore
    // widens its column again.
    KeepColumnsFitted(*FLvFiles, kNameColumn, 1.0 / 3, false);
    KeepColumnsFitted(*FLvFiles, kStateColumn, 1.0 / 2, false);
    // The filter lets Space toggle every selected row.
    FLvFiles->installEventFilter(this);
    filesLabel->setBuddy(FLvFiles);
    SetTranslatedAccessibleName(FLvFiles, QString::fromUtf16(kFiles));
    rightLayout->addWidget(FLvFiles, 1);
    FLblFilesError = new QLabel(right);
    FLblFilesError->setObjectName(QStringLiteral("lblFilesError"));
    FLblFilesError->setWordWrap(true);
    FLblFilesError->setTextFormat(Qt::PlainText);
    // Shown only when the chosen backup reported an error.
    FLblFilesError->hide();
    rightLayout->addWidget(FLblFilesError);
    splitter->setStretchFactor(0, 1);
    // Of any extra width, the files side gets three times as much as the backups side.
    splitter->setStretchFactor(1, 3);

    FPnlStatus = new QWidget(frame.Center);
    FPnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    auto* status = new QVBoxLayout(FPnlStatus);
    status->setContentsMargins(0, 0, 0, 0);
    FLblStatus = new QLabel(QString::fromUtf16(kRestoring), FPnlStatus);
    FLblStatus->setObjectName(QStringLiteral("lblStatus"));
    status->addWidget(FLblStatus);
    FPbProgress = new QProgressBar(FPnlStatus);
    FPbProgress->setObjectName(QStringLiteral("pbProgress"));
    // Matches the 0 to 100 range that RestoreProgress accepts.
    FPbProgress->setRange(0, 100);
    status->addWidget(FPbProgress);
    FPnlStatus->hide();
    frame.CenterLayout->addWidget(FPnlStatus);

    FBtnStart = new TVYXButton(frame.Bottom);
    FBtnStart->setObjectName(QStringLiteral("btnStart"));
    FBtnStart->SetCaption(QString::fromUtf16(kStart));
    FBtnStart->setMinimumWidth(ScaleForDpi(90));
    FBtnStart->SetAutosize(true);
    frame.ButtonLayout->addWidget(FBtnStart);
    // The same button starts a restore and, during one, cancels it.
    connect(FBtnStart, &TMouseEventPanel::Click, this, [this] { ButtonClicked(); });

    resize(ScaleForDpi(800), ScaleForDpi(460));
}

void TFormRestore::Prepare()
{
    // Paired with MSG_RESTORE_PREVIEW_STATE in done.
    TMessenger::Instance().InformReceivers(MSG_SAVE_PREVIEW_STATE);
    // FOpen lets done's cleanup run only once per opening.
    FOpen = true;
    FRestored = false;
    FAvailableBackupSelected = false;
    FPbProgress->setValue(0);
    FPnlStatus->hide();
    FBtnStart->SetCaption(T(kStart));
    FDbtnEdit->setEnabled(true);
    FLvBackups->setEnabled(true);

    // The backup folder is taken anew at each opening.
    FRestorer.SetBackupFolder(GetPathes().OfFolder.Backups);
    FRestorer.Reset();
    // Resetting and reloading first clears any rows left from the previous opening before the
    // backups are read.
    FModel->Reload();
    FRestorer.ReadAvailableBackups();
    FillBackupRows();
    SelectBackupRow(FRestorer.BackupCount() > 0 ? 0 : -1);
    // Called explicitly, because SelectBackupRow blocks the selection signal.
    BackupSelectionChanged();
}

void TFormRestore::FillBackupRows()
{
    // Blocking keeps clear() from firing itemSelectionChanged and reloading files while the rows
    // are rebuilt.
    const QSignalBlocker quiet(FLvBackups);
    FLvBackups->clear();
    for (int i = 0; i < FRestorer.BackupCount(); ++i) {
        const TBackupInfo* backup = FRestorer.BackupInfoAt(i);
        // Row i shows backup i, so row indexes and the restorer's backup indexes match.
        auto* row = new QTreeWidgetItem(FLvBackups, { BackupRowText(*backup) });
        row->setToolTip(0, backup->FullPath());
    }
}

void TFormRestore::ShowRestore()
{
    Prepare();
    CentreOnMainWindow(this);
    ShowModal(TFormId::fiRestore);
}

int TFormRestore::SelectedBackupRow() const
{
    const QList<QTreeWidgetItem*> selected = FLvBackups->selectedItems();
    // Returns the index of the first selected top-level item, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : FLvBackups->indexOfTopLevelItem(selected.constFirst());
}

void TFormRestore::SelectBackupRow(int row)
{
    // Signals stay blocked here; callers run BackupSelectionChanged themselves when the files
    // should follow.
    const QSignalBlocker quiet(FLvBackups);
    FLvBackups->clearSelection();
    if (QTreeWidgetItem* item = row >= 0 ? FLvBackups->topLevelItem(row) : nullptr) {
        item->setSelected(true);
        FLvBackups->setCurrentItem(item);
    }
}

void TFormRestore::BackupSelectionChanged()
{
    const int row = SelectedBackupRow();
    FAvailableBackupSelected = row >= 0;
    // When nothing is selected, -1 is passed on.
    FRestorer.ReadContainedFiles(row);
    FModel->Reload();
    // An error is shown only while a backup is chosen.
    const QString error = row >= 0 ? FRestorer.LastError() : QString();
    FLblFilesError->setText(error);
    FLblFilesError->setVisible(!error.isEmpty());
    UpdateActions();
}

bool TFormRestore::CanStart() const
{
    return !Restoring() && FAvailableBackupSelected && SelectedBackupRow() >= 0;
}

void TFormRestore::UpdateActions()
{
    // During a restore the button is "Abbrechen" and stays enabled until a close is pending; by
    // then the cancel has already been asked for.
    FBtnStart->setEnabled((Restoring() && FPendingDone < 0) || CanStart());
}

void TFormRestore::ButtonClicked()
{
    if (Restoring()) {
        CancelRestore();
        // Cancelling makes Start available again once RestoringFinished calls UpdateActions.
        FAvailableBackupSelected = true;
        return;
    }
    StartRestore();
}

void TFormRestore::StartRestore()
{
    if (!CanStart())
        return;
    // After a run, Start stays disabled until a new selection runs BackupSelectionChanged.
    // RestoreEnded reselects with signals blocked, so it does not re-enable it.
    FAvailableBackupSelected = false;
    // Marks that done must have the file parameters reread.
    FRestored = true;
    if (!AnyFileChecked(FRestorer)) {
        // Nothing to do: no worker for it. An archive that could not be
        // listed is named for what it is.
        UpdateActions();
        // With no files listed and an error from the restorer, the run is reported as failed with
        // that error; otherwise it is reported as having no changes.
        if (FRestorer.FileCount() == 0 && !FRestorer.LastError().isEmpty())
            ReportResult(TRestoreResult::rsrFailed, FRestorer.LastError());
        else
            ReportResult(TRestoreResult::rsrNoChanges);
        return;
    }
    // No preview may read a file while it is replaced.
    if (TPreview* preview = TPreview::Instance())
        preview->StopAndWait();
    // The shared flags are reset before the thread exists, so nothing from an earlier run carries
    // over.
    FCancelAsked = false;
    FProgressPosted = false;
    FPendingDone = -1;
    FWorkerResult = TRestoreResult::rsrNoChanges;
    // The result is written on the worker and read only in RestoreEnded, after wait().
    FWorker = QThread::create([this] { FWorkerResult = FRestorer.RestoreFileList(); });
    FWorker->setObjectName(QStringLiteral("Restore"));
    // With this window as the context, the handler runs on the window's thread, even though
    // finished is emitted on the worker.
    connect(FWorker, &QThread::finished, this, [this] { RestoreEnded(); });
    // The controls switch to restoring mode before the thread starts, so they are ready for the
    // first progress report.
    RestoringStarted();
    FWorker->start();
}

void TFormRestore::CancelRestore()
{
    // The flag is set first, so the worker's callbacks repeat the cancel if the run clears the
    // request.
    FCancelAsked = true;
    FRestorer.Cancel();
}

void TFormRestore::RestoreEnded()
{
    // Once the worker has been handled, a second call does nothing.
    if (!FWorker)
        return;
    FWorker->wait();
    // Deleted later rather than at once, because this runs from the thread object's own finished
    // signal.
    FWorker->deleteLater();
    FWorker = nullptr;
    RestoringFinished();
    // The restore's own archive joins the list; the chosen backup stays
    // chosen with its files and their states.
    if (!FRestorer.UndoArchive().isEmpty()) {
        FRestorer.ReadAvailableBackupsKeepingChoice();
        FillBackupRows();
        // Reselected with signals blocked, so the file list and its states stay as the run left
        // them.
        SelectBackupRow(FRestorer.BackupIndex());
    }
    ReportResult(FWorkerResult, FRestorer.ResultNote());
    // A close that was asked for during the restore happens only after the result has been
    // reported.
    if (FPendingDone >= 0) {
        // FPendingDone is reset before done runs, so the held-back close is carried out only once.
        const int result = std::exchange(FPendingDone, -1);
        done(result);
    }
}

void TFormRestore::ReportResult(TRestoreResult result, const QString& note)
{
    // In command mode, no message box is shown.
    if (TParamManager::Instance().CmdMode())
        return;
    const QString text = TRestorer::GetRestoreResultAsString(result);
    // A note is appended after a blank line; only rsrFailed shows the error icon.
    MessageDlgResult(note.isEmpty() ? text : text + u"\n\n"_s + note,
                     result == TRestoreResult::rsrFailed ? TMsgDlgType::mtError : TMsgDlgType::mtInformation,
                     TMsgButtonKind::mbkOk);
}

void TFormRestore::RestoringStarted()
{
    FBtnStart->SetCaption(T(kCancel));
    FBtnStart->setEnabled(true);
    FPbProgress->setValue(0);
    FPnlStatus->show();
    FDbtnEdit->setEnabled(false);
    FLvBackups->setEnabled(false);
    // Freezes the check boxes for the run.
    FModel->SetRestoring(true);
    ShowStatesInView();
}

void TFormRestore::RestoreProgress(int percent)
{
    if (!Restoring())
        return;
    // Values outside 0 to 100 leave the bar as it is, but the states are still refreshed.
    if (percent >= 0 && percent <= 100)
        FPbProgress->setValue(percent);
    ShowStatesInView();
}

void TFormRestore::ShowStatesInView()
{
    // Only visible rows are compared. If there is no row at the top of the viewport, nothing is
    // done.
    const QModelIndex top = FLvFiles->indexAt(QPoint(0, 0));
    if (!top.isValid())
        return;
    const QModelIndex bottom = FLvFiles->indexAt(QPoint(0, FLvFiles->viewport()->height() - 1));
    // If the viewport reaches past the last row, the range ends at the last row. For example, with
    // 5 rows in a viewport that fits 12, rows top to 4 are checked.
    FModel->ShowChangedStates(top.row(), bottom.isValid() ? bottom.row() : FModel->rowCount() - 1);
}

void TFormRestore::RestoringFinished()
{
    FModel->SetRestoring(false);
    FPnlStatus->hide();
    FBtnStart->SetCaption(T(kStart));
    FDbtnEdit->setEnabled(true);
    FLvBackups->setEnabled(true);
    FModel->ShowChangedStates();
    // Updated last, once the restoring state has ended.
    UpdateActions();
}

void TFormRestore::FillEditMenu()
{
    const bool selected = SelectedBackupRow() >= 0;
    TPmItemDataList& items = FDbtnEdit->Items();
    items.Clear();
    TPmItemData& show = items.Add(emiShowInFileManager, QString::fromUtf16(kShowInFileManager));
    show.ImageIndex = 0;
    // Both entries are disabled when no backup is chosen.
    show.Enabled = selected;
    TPmItemData& remove = items.Add(emiDelete, QString::fromUtf16(kDelete));
    remove.ImageIndex = 1;
    remove.Enabled = selected;
}

void TFormRestore::EditMenuChosen(int id)
{
    const int row = SelectedBackupRow();
    // Nothing acts without a chosen backup or during a restore.
    if (row < 0 || Restoring())
        return;
    if (id == emiShowInFileManager) {
        if (const TBackupInfo* backup = FRestorer.GetBackupInfo(row))
            UiServices().ShowInFileManager(backup->FullPath());
        return;
    }
    if (id != emiDelete)
        return;
    // The file rows are emptied before the delete, so the model holds none of the backup's entries
    // while it goes.
    FRestorer.ReadContainedFiles(-1);
    FModel->Reload();
    if (!FRestorer.DeleteBackup(row)) {
        // The backup stays; its files are shown again.
        BackupSelectionChanged();
        return;
    }
    // The restorer read the backups again: the rows follow its list.
    FillBackupRows();
    const int count = FLvBackups->topLevelItemCount();
    // The same position is kept if it still exists, otherwise the last row. Deleting row 4 of 5
    // leaves 4 rows and selects row 3; deleting the only backup selects nothing.
    SelectBackupRow(count == 0 ? -1 : std::min(row, count - 1));
    BackupSelectionChanged();
}

void TFormRestore::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_SHOW_RESTORE)
        ShowRestore();
}

void TFormRestore::AfterLanguageChanged()
{
    // The caption follows the current mode in the new language.
    FBtnStart->SetCaption(T(Restoring() ? kCancel : kStart));
    for (int i = 0; i < FLvBackups->topLevelItemCount(); ++i) {
        // Row texts are rebuilt from the restorer's list, so the dates follow the new language.
        if (const TBackupInfo* backup = FRestorer.BackupInfoAt(i))
            FLvBackups->topLevelItem(i)->setText(0, BackupRowText(*backup));
    }
    emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
    FitColumnsToCaptions(*FLvFiles->header(), kFileColumnWidths, false);
    // All state texts are redone in the new language.
    FModel->AllStatesChanged();
}

void TFormRestore::done(int result)
{
    // Returns without waiting; RestoreEnded calls done again with the stored result.
    if (Restoring()) {
        // The window closes when the restore has stopped; nothing waits here.
        FPendingDone = result;
        CancelRestore();
        UpdateActions();
        return;
    }
    QDialog::done(result);
    // The cleanup below runs only once per opening, as Prepare set FOpen.
    if (!FOpen)
        return;
    FOpen = false;
    {
        // Blocked, so clearing the list does not reload files through the selection handler.
        const QSignalBlocker quiet(FLvBackups);
        FLvBackups->clear();
    }
    FRestorer.Reset();
    FModel->Reload();
    FLblFilesError->hide();
    // Paired with MSG_SAVE_PREVIEW_STATE in Prepare.
    TMessenger::Instance().InformReceivers(MSG_RESTORE_PREVIEW_STATE);
    // The restored files differ from what the file list read: read them again.
    if (FRestored)
        TActionStates::Instance().CheckFileParameters().MarkAsPlanned();
}

void TFormRestore::closeEvent(QCloseEvent* event)
{
    if (Restoring()) {
        // The event is ignored so the window stays open until the restore has stopped; done holds
        // back the close.
        event->ignore();
        done(QDialog::Rejected);
        return;
    }
    QDialog::closeEvent(event);
}

bool TFormRestore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FLvFiles && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        QList<int> rows;
        for (const QModelIndex& index : FLvFiles->selectionModel()->selectedRows())
            rows << index.row();
        FModel->ToggleRows(rows);
        // Returning true keeps the view's own Space handling from toggling the current row a
        // second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {
const TFormRegistration kRegistration(TFormId::fiRestore, NewForm<TFormRestore>);
} // namespace

} // namespace pyrax
