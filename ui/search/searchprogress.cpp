/*
 * Drives the modal progress window for one search run. SetSearch stores the gathering parameters
 * and the pass options, showEvent resets the controls and calls Start, and Start launches a
 * QThread that executes RunInThread. The thread writes its progress into atomics (FDone, FTotal,
 * FTask, FSearching). A 50 ms timer on the GUI thread reads these in ShowProgress to move the bar
 * and emit FilesChecked. When the thread ends, Finished joins it, emits a last FilesChecked with
 * -1 and closes the dialog; while it runs, Cancel, closeEvent and done only raise the cancel
 * flags.
 */
#include "ui/search/searchprogress.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/buttons/button.h"
#include "runtime/system/translation.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/formaccess.h"

#include <QtCore/QThread>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include <climits>
#include <exception>

namespace pyrax {
namespace {

constexpr const char16_t* kCaption = u"Status";
constexpr const char16_t* kTitle = u"Nach Dateien suchen ...";
constexpr const char16_t* kReading = u"Status: Dateien einlesen";
constexpr const char16_t* kSearching = u"Status: Suche nach Vorkommen";
constexpr const char16_t* kCancel = u"Abbrechen";

// Passes the German source literal through Tr at the time of the call, so text set at run time
// follows the current translation.
QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

} // namespace

void RegisterSearchProgressTexts()
{
    // The function-local static runs the registration once, on the first call, however many
    // windows are built; the lambda's result only serves to initialise it.
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kReading, kSearching, kCancel });
        return true;
    }();
    (void)done;
}

TFormSearchProgress::TFormSearchProgress(QWidget* parent) : QDialog(parent)
{
    RegisterSearchProgressTexts();
    setObjectName(FormName(TFormId::fiSearchProgress));
    BuildWindow();
    // Started only by Start and stopped by Finished; each beat calls ShowProgress on the GUI
    // thread.
    FTmrProgress.setInterval(50);
    connect(&FTmrProgress, &QTimer::timeout, this, [this] { ShowProgress(); });
}

TFormSearchProgress::~TFormSearchProgress()
{
    // A window destroyed mid-run raises both flags, so gathering and pass both stop, then blocks
    // until the thread returns, because RunInThread uses this object's members.
    if (FThread) {
        FCancel = true;
        FCancelPass = true;
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }
}

void TFormSearchProgress::BuildWindow()
{
    setWindowTitle(QString::fromUtf16(kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));
    FLblStatus = new QLabel(QString::fromUtf16(kReading), frame.Center);
    FLblStatus->setObjectName(QStringLiteral("lblStatus"));
    frame.CenterLayout->addWidget(FLblStatus);
    FPbProgress = new QProgressBar(frame.Center);
    FPbProgress->setObjectName(QStringLiteral("pbStatus"));
    // A range of 0..0 shows a busy bar until ShowProgress learns a total.
    FPbProgress->setRange(0, 0);
    FPbProgress->setTextVisible(false);
    SetTranslatedAccessibleName(FPbProgress, QString::fromUtf16(kCaption));
    frame.CenterLayout->addWidget(FPbProgress);
    frame.CenterLayout->addStretch(1);

    FBtnCancel = new TVYXButton(frame.Bottom);
    FBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    FBtnCancel->SetCaption(QString::fromUtf16(kCancel));
    FBtnCancel->setMinimumWidth(ScaleForDpi(90));
    FBtnCancel->SetAutosize(true);
    frame.ButtonLayout->addWidget(FBtnCancel);
    // Clicks go through Cancel, which picks the flag by the current phase.
    connect(FBtnCancel, &TMouseEventPanel::Click, this, [this] { Cancel(); });

    setMinimumWidth(ScaleForDpi(380));
    // Width set to the scaled design width; height taken from the laid-out contents.
    resize(ScaleForDpi(420), sizeHint().height());
}

void TFormSearchProgress::SetSearch(const TSearchFilesParams* params, const TSearchTask& task)
{
    // Ignored while a thread runs, so the parameters the thread reads cannot change under it.
    if (FThread)
        return;
    // Reset first, so a null params drops any gathering left from an earlier call.
    FSearchFileParams.reset();
    if (params)
        FSearchFileParams = *params;
    FTaskParams = task.Params;
    // Marks one pending run; Start clears it, so each SetSearch allows a single run.
    FHasTask = true;
}

void TFormSearchProgress::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show while running, or a repeated show with no new SetSearch, leaves everything as it is.
    if (FThread || !FHasTask)
        return;
    FCancel = false;
    FCancelPass = false;
    // The controls go back to their starting state, since the same window may be shown again for a
    // later run.
    FLblStatus->setText(T(kReading));
    FPbProgress->setRange(0, 0);
    FBtnCancel->setEnabled(true);
    // The run starts as the window shows: it works on a thread of its own,
    // so it need not wait until the window is on the screen and painted (a
    // wait there would only delay every search).
    Start();
}

void TFormSearchProgress::Start()
{
    TSearchManager* manager = TSearchManager::Instance();
    // Without a search manager nothing starts, and FHasTask stays set.
    if (FThread || !FHasTask || !manager)
        return;
    FHasTask = false;
    FPendingResult = -1;
    FLastError.clear();
    FDone = 0;
    FTotal = 0;
    FTask = nullptr;
    // -1 lets the first report, even one of 0 files, pass the done > FToldDone test in
    // ShowProgress.
    FToldDone = -1;
    FSearching = false;
    // The file list is read here, on its own thread; a folder is walked by the run.
    if (FSearchFileParams && FSearchFileParams->Source == TSearchFilesParams::TSource::srcFileList) {
        // Resetting the parameters after this gathering keeps RunInThread from gathering a second
        // time; only other sources are left for the thread.
        manager->Search(*FSearchFileParams, &FCancel);
        FSearchFileParams.reset();
    }
    // The thread belongs to this window: Finished or the destructor joins it and frees it.
    FThread = QThread::create([this] { RunInThread(); });
    FThread->setObjectName(QStringLiteral("SearchInFiles"));
    // With this window as receiver, finished is delivered on the window's thread, where Finished
    // may touch widgets.
    connect(FThread, &QThread::finished, this, [this] { Finished(); });
    FTmrProgress.start();
    FThread->start();
}

void TFormSearchProgress::RunInThread()
{
    TSearchManager& manager = *TSearchManager::Instance();
    // Runs on the worker thread and only stores atomics; the widgets are left to ShowProgress.
    const auto progress = [this](qsizetype done, qsizetype total) {
        // True only for the first report with files after the reset in Start: reports of 0, then
        // 3, then 7 queue one ShowProgress, at 3.
        const bool first = FDone == 0 && done > 0;
        FDone = done;
        FTotal = total;
        // The first files go out at once, not on the window's next beat.
        if (first)
            QMetaObject::invokeMethod(this, &TFormSearchProgress::ShowProgress, Qt::QueuedConnection);
    };
    try {
        // Gathering that was not done in Start happens here, under FCancel, which Cancel sets
        // while FSearching is still false.
        if (FSearchFileParams)
            manager.Search(*FSearchFileParams, &FCancel);
        // FTask is stored before FSearching, so once ShowProgress sees the pass running it also
        // finds the task.
        FTask = &manager.Next(FTaskParams);
        FSearching = true;
        // The pass listens only to FCancelPass, so a cancel during gathering does not stop it.
        manager.RunLastTask(&FCancelPass, progress);
    } catch (const std::exception& error) {
        // Errors become text instead of leaving the thread; FLastError is read only after the
        // thread ended.
        FLastError = QString::fromLocal8Bit(error.what());
    } catch (...) {
        FLastError = QStringLiteral("?");
    }
}

void TFormSearchProgress::ShowProgress()
{
    // During gathering the label keeps its reading text and the bar stays busy.
    if (!FSearching)
        return;
    // Each atomic is read once, so the bar and the signal use one consistent pair while the thread
    // goes on counting.
    const qsizetype total = FTotal;
    const qsizetype done = FDone;
    FLblStatus->setText(T(kSearching));
    if (total > 0) {
        // Clamped to INT_MAX because QProgressBar takes int; a total of 0 keeps the busy bar.
        FPbProgress->setRange(0, static_cast<int>(std::min<qsizetype>(total, INT_MAX)));
        FPbProgress->setValue(static_cast<int>(std::min<qsizetype>(done, INT_MAX)));
    }
    // The files reported are final: the thread stored `done` after them.
    if (TSearchTask* task = FTask; task && done > FToldDone && FThread) {
        FToldDone = done;
        emit FilesChecked(task, done);
    }
}

void TFormSearchProgress::Finished()
{
    if (!FThread)
        return; // ended already (closed while it ran)
    FTmrProgress.stop();
    // Joins the thread before its object is handed to deleteLater.
    FThread->wait();
    FThread->deleteLater();
    FThread = nullptr;
    FSearchFileParams.reset();
    // A last update with the final counts; it emits nothing, since FThread is already null.
    ShowProgress();
    // exchange clears FTask, so the -1 report goes out only once.
    if (TSearchTask* task = FTask.exchange(nullptr))
        emit FilesChecked(task, -1);
    // Only an explicit Rejected passed to done is kept; a run that ends by itself closes the
    // window as accepted.
    QDialog::done(FPendingResult == QDialog::Rejected ? QDialog::Rejected : QDialog::Accepted);
}

void TFormSearchProgress::Cancel()
{
    if (!FThread)
        return;
    // FSearching decides the phase: before the pass only the gathering is ended.
    if (!FSearching)
        FCancel = true;
    else
        FCancelPass = true;
    // After a gathering cancel the button stays enabled, so the pass can still be cancelled; a
    // cancelled pass disables it.
    FBtnCancel->setEnabled(!FCancelPass);
}

void TFormSearchProgress::done(int result)
{
    if (FThread) {
        // Closing ends the whole run; the window closes once the thread is done.
        FPendingResult = result;
        FCancel = true;
        FCancelPass = true;
        FBtnCancel->setEnabled(false);
        // A visible window waits for the thread's finished signal, and Finished closes it.
        if (isVisible())
            return;
        // Not shown (a caller that closes at once): the run ends before the caller goes on.
        FThread->wait();
        // Finished runs here directly; the queued call that follows finds FThread null and
        // returns.
        Finished();
        return;
    }
    QDialog::done(result);
}

void TFormSearchProgress::closeEvent(QCloseEvent* event)
{
    if (FThread) {
        // The close box acts like the cancel button and the close is refused; Finished closes the
        // window later.
        Cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

namespace {
// A static object ties the form id to a factory that builds this window.
const TFormRegistration kRegistration(TFormId::fiSearchProgress, NewForm<TFormSearchProgress>);
} // namespace

} // namespace pyrax
