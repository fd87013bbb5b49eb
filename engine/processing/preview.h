#pragma once
// The preview: for the selected file of the file list, or for the free text,
// the unedited and the edited text with their counts; and for every shown
// file whether the action list changes it (the full preview).
//
// Requests plan one of three scheduler states (CalculateSelPreview,
// CalculateFullPreview, CalculateTextPreview); when the scheduler hands one
// out, a preview thread computes it with its own processor, whose snapshot of
// the actions is taken on the main thread when the thread is created. A
// preview thread marks its state executed or canceled when it ends; a full
// preview that was not canceled then posts MSG_PREVIEW_THREAD_FINISHED, upon
// which the files found unreadable are reported (TConflictedFiles).
//
// The full preview processes the files on all cores: files are independent
// (each processing has its own variables), so the results are those of
// one-by-one processing; files are taken, counted and canceled in list
// order, and unreadable files are reported in list order.
//
// Debug mode: the snapshot of a debug-mode run stops at the selected action;
// such results are for viewing only (TProcessor::DebugMode()).

#include "engine/actions/actionlist.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/processing/previewdisplay.h"
#include "engine/processing/processingmanager.h"
#include "engine/processing/processor.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QList>
#include <QtCore/QMutex>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace pyrax {

class TSourceInfo;
class TSourceInfoRoot;
class TSources;

#define PYRAX_PREVIEW_STATE_TYPE_MEMBERS(X) X(pstInactive) X(pstActive)
PYRAX_ENUM(TPreviewStateType, PYRAX_PREVIEW_STATE_TYPE_MEMBERS)
#define PYRAX_PREVIEW_DETAIL_MEMBERS(X) X(pdDetail) X(pdStandard)
PYRAX_ENUM(TPreviewDetail, PYRAX_PREVIEW_DETAIL_MEMBERS)
#define PYRAX_PREVIEW_MODE_MEMBERS(X) X(pmAllFiles) X(pmSelectedFile) X(pmFreeText)
PYRAX_ENUM(TPreviewMode, PYRAX_PREVIEW_MODE_MEMBERS)

// The most lines of the displayed item that the preview shows in detail.
inline constexpr qsizetype kPreviewMaxLines = 100000;

// The progress of the full preview.
class TProgressInfo {
public:
    // Computed count 0; file count `fileCount`.
    void Reset(int fileCount);
    // Adds 1 to the computed count.
    void Increment();
    int FileCount() const { return FFileCount.load(std::memory_order_relaxed); }
    // "<computed> / <files>".
    QString GetProgressValue() const;

private:
    QMutex FLock;
    std::atomic<int> FFileCount{ 0 };
    std::atomic<int> FComputedCount{ 0 };
};

class TPreview;

// One preview computation on a thread of its own; the preview frees it once
// it has ended.
class TPreviewThread {
public:
    // Takes everything the run needs on the main thread; does not start.
    TPreviewThread(TPreview& preview, TPreviewMode mode, std::unique_ptr<TProcessor> processor);
    // Waits for the run to end.
    ~TPreviewThread();
    TPreviewThread(const TPreviewThread&) = delete;
    TPreviewThread& operator=(const TPreviewThread&) = delete;

    TPreviewMode Mode() const { return FMode; }
    // The processor of the run (null when there was no action list).
    const TProcessor* Processor() const { return FProcessor.get(); }

    // Starts the run.
    void Start();
    // True once the run has done its last step (its thread may still be leaving).
    bool IsFinished() const { return FFinished.load(); }
    // Waits until the thread has left (at once when it never started or was joined).
    void Wait();

private:
    void Run();
    bool IsCanceled() const;
    // Processes one item of the file list; `displayed` for the selected file.
    // Answers false only when the item's file could not be read.
    bool ProcessItem(TSourceInfo& item, bool displayed) const;
    // ProcessItem for the displayed, checked item: its display is prepared
    // while the actions run (see TDisplayPreparation).
    bool ProcessDisplayedItem(TSourceInfo& item) const;
    void RunAllFiles();
    void RunFreeText();

    TPreview& FPreview;
    TPreviewMode FMode;
    std::unique_ptr<TProcessor> FProcessor;
    // Taken on the main thread at creation.
    QList<TSourceInfo*> FItems;
    TSourceInfo* FSelected = nullptr;
    TSourceInfo* FFreeText = nullptr;
    TPreviewStateType FState;
    TPreviewDetail FDetail;
    std::thread FThread;
    std::atomic<bool> FFinished{ false };
};

class TPreview : public IReadStateInfo, public IReceiveMessages, public IPreviewPlanner {
public:
    // Makes a processor for a preview run from the current action list, on the
    // main thread; null when there is no action list.
    using TProcessorFactory = std::function<std::unique_ptr<TProcessor>()>;

    // Registers with `handler` and `messenger`. `sources`, `root` and
    // `conflicted` may be null (no file list, no unreadable-file report);
    // everything must outlive the preview.
    TPreview(TActionHandler& handler, TMessenger& messenger, TProcessingManager& manager, TSources* sources,
             TSourceInfoRoot* root, TConflictedFiles* conflicted);
    // Cancels and waits for running threads, then unregisters.
    ~TPreview() override;
    TPreview(const TPreview&) = delete;
    TPreview& operator=(const TPreview&) = delete;

    // The program-wide preview; null before CreateInstance and after FreeInstance.
    static TPreview* Instance();
    // Creates it with the program-wide instances and makes it the program-wide
    // action list's preview planner.
    static TPreview& CreateInstance();
    static void FreeInstance();

    // Sets how processors are made; without one, TProcessor::CreateForCurrentList.
    void SetProcessorFactory(TProcessorFactory factory) { FFactory = std::move(factory); }

    // Batch mode: plans the selected-file preview and, when active, the full
    // preview; free-text mode: the text preview.
    void Update() override;
    // Batch mode: plans the selected-file preview; else the text preview.
    void UpdateSelected() override;

    TPreviewStateType PreviewState() const { return FPreviewState; }
    // When it differs: stores it and in batch mode plans the full preview.
    void SetPreviewState(TPreviewStateType state);
    TPreviewDetail PreviewDetail() const { return FPreviewDetail; }
    // When it differs: stores it and plans the displayed item's preview.
    void SetPreviewDetail(TPreviewDetail detail);
    // Keeps the state and turns the preview off (MSG_SAVE_PREVIEW_STATE).
    void SavePreviewState();
    // Takes the kept state back and plans again (MSG_RESTORE_PREVIEW_STATE).
    void RestorePreviewState();

    // "<computed> / <files>" of the full preview.
    QString GetProgress() const { return FProgressInfo.GetProgressValue(); }

    // Why the displayed item has no edited text (it could not be read, or a
    // group failed); empty otherwise. Thread-safe.
    QString DisplayedErrorText() const;
    // The displayed item's texts and comparison as the last run prepared them
    // for the window (engine/processing/previewdisplay.h); null when none is
    // waiting. Hands each one out once. Thread-safe.
    std::shared_ptr<const TPreparedDisplay> TakePreparedDisplay();
    // Hands the window a preparation of the displayed item's texts (the
    // preview thread does, after storing the item's result; tests and
    // benchmarks stand in for a run with it). Thread-safe.
    void SetPreparedDisplay(std::shared_ptr<const TPreparedDisplay> prepared);
    // The unedited text the preview window shows now; the window tells it
    // each time that changes. A run that reads the same text again prepares
    // no new editor document for it. Thread-safe.
    void SetShownOriginal(const QString& text);
    QString ShownOriginal() const;
    // When the steps of the last preparation handed to the window ended.
    // Thread-safe.
    TPreviewSteps LastSteps() const;
    // Whether the last completed displayed preview was computed in debug mode.
    bool DisplayedInDebugMode() const { return FDisplayedDebugMode.load(); }

    // Waits until every preview thread has ended (tests, shut-down).
    void WaitForThreads();
    // Before writing or restoring touches files: when a preview runs, raises
    // the cancel flag, waits for every preview thread and lowers the flag
    // again; otherwise only waits. Main thread.
    void StopAndWait();

    // MSG_SAVE_PREVIEW_STATE and MSG_RESTORE_PREVIEW_STATE.
    void OnMessage(const TMsgInfo& msg) override;
    // Starts a preview thread for a handed-out preview state.
    void OnStateChanged() override;

private:
    friend class TPreviewThread;

    bool IsBatch() const { return FManager.GetMode() == TProcessingMode::procBatch; }
    void StartThread(TPreviewMode mode);
    void FreeFinishedThreads();
    void SetDisplayedError(const QString& text);
    TReadText LastRead() const;
    void SetLastRead(TReadText read);

    TActionHandler& FHandler;
    TActionStates& FStates;
    TMessenger& FMessenger;
    TProcessingManager& FManager;
    TSources* FSources;
    TSourceInfoRoot* FRoot;
    TConflictedFiles* FConflicted;
    TProcessorFactory FFactory;

    QMutex FPlanLock;
    TPreviewStateType FPreviewState = TPreviewStateType::pstActive;
    TPreviewStateType FSavedPreviewState = TPreviewStateType::pstActive;
    TPreviewDetail FPreviewDetail = TPreviewDetail::pdDetail;
    TProgressInfo FProgressInfo;

    // Guards the displayed error, the prepared display, the shown text and the steps.
    mutable QMutex FErrorLock;
    QString FDisplayedError;
    std::shared_ptr<const TPreparedDisplay> FPreparedDisplay;
    QString FShownOriginal;
    TPreviewSteps FLastSteps;
    // The displayed file's text as the last run read it: the next run of the
    // same, unchanged file takes it instead of reading it again.
    TReadText FLastRead;
    std::atomic<bool> FDisplayedDebugMode{ false };

    std::vector<std::unique_ptr<TPreviewThread>> FThreads;
};

// Registers the preview's German texts (also done on first use).
void RegisterPreviewTexts();

} // namespace pyrax
