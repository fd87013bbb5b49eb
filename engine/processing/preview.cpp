/*
 * Runs previews of the planned actions on background threads and hands their results to the
 * window. Calls such as Update, UpdateSelected, SetPreviewState and RestorePreviewState only mark
 * one of three action states as planned. OnStateChanged starts the first state that FStates
 * reports as due, in the order full preview, selected file, free text, each on its own
 * TPreviewThread. The thread copies the file list, the selection, the state and the detail when it
 * is created, runs its mode, and stores counts or texts on the source items. It passes the display
 * it prepared to TPreview, whose FErrorLock guards the shared error text, prepared display, shown
 * original, last read and timing steps. Cancellation is shared through FStates, so a single
 * RaiseCancel stops every running thread.
 */
#include "engine/processing/preview.h"

#include "engine/processing/previewdisplay.h"
#include "engine/sources/sourceinfo.h"
#include "engine/sources/sources.h"
#include "runtime/system/parallel.h"
#include "runtime/system/translation.h"
#include "runtime/text/lines.h"

#include <QtCore/QMutexLocker>

#include <algorithm>
#include <chrono>
#include <utility>

namespace pyrax {

namespace {

// The notice is shown in place of an edited text for an unchecked file. It is registered for
// translation through RegisterPreviewTexts.
constexpr const char16_t* kUncheckedNotice = u"Für deaktivierte Dateien ist keine Vorschau verfügbar.";

// The single instance. CreateInstance sets it; FreeInstance clears it, and so does the destructor
// of the instance it points to.
TPreview* gPreview = nullptr;

int CountLines(const QString& text)
{
    return static_cast<int>(TLines::CountLines(text));
}

// True when both strings hold the very same characters (same data).
bool SameData(const QString& a, const QString& b)
{
    // Compares identity, not content: equal text in two separate buffers gives false, and two
    // empty strings give true. Example: a text within the limit that GetLimitedLineRange returns
    // unchanged shares its buffer, so the test succeeds.
    return a.size() == b.size() && (a.isEmpty() || a.constData() == b.constData());
}

// The number of unedited lines that the differences replace (the
// differences never overlap).
int ChangedLinesOf(const TDiffState& state)
{
    // Counts only the Original side of the comparison, which holds the replaced unedited lines.
    return static_cast<int>(state.Original.GetCount());
}

// Whether the snapshot holds any action, a text or a file action.
bool HasActions(const TProcessor& processor)
{
    return processor.GetOpCount() > 0 || processor.GetFileOpCount() > 0;
}

TActionState& StateOf(TActionStates& states, TPreviewMode mode)
{
    // pmFreeText, and any value not listed, falls through to the text preview state.
    switch (mode) {
    case TPreviewMode::pmAllFiles:
        return states.CalculateFullPreview();
    case TPreviewMode::pmSelectedFile:
        return states.CalculateSelPreview();
    case TPreviewMode::pmFreeText:
        break;
    }
    return states.CalculateTextPreview();
}

} // namespace

void RegisterPreviewTexts()
{
    // A function-local static is initialised once, even when the constructor and the preview
    // thread call this at the same time.
    static const bool registered = [] {
        RegisterTexts({ kUncheckedNotice });
        return true;
    }();
    (void)registered;
}

// --- TProgressInfo -----------------------------------------------------------------

void TProgressInfo::Reset(int fileCount)
{
    // Reset and Increment take the same lock, so an Increment is never lost between the two
    // stores. GetProgressValue reads without the lock.
    QMutexLocker lock(&FLock);
    FComputedCount.store(0, std::memory_order_relaxed);
    FFileCount.store(fileCount, std::memory_order_relaxed);
}

void TProgressInfo::Increment()
{
    QMutexLocker lock(&FLock);
    FComputedCount.fetch_add(1, std::memory_order_relaxed);
}

QString TProgressInfo::GetProgressValue() const
{
    // Formats as "computed / total", for example "12 / 40".
    return QString::number(FComputedCount.load(std::memory_order_relaxed)) + QStringLiteral(" / ")
           + QString::number(FileCount());
}

// --- TPreviewThread ----------------------------------------------------------------

TPreviewThread::TPreviewThread(TPreview& preview, TPreviewMode mode, std::unique_ptr<TProcessor> processor)
    : FPreview(preview)
    , FMode(mode)
    , FProcessor(std::move(processor))
    , FState(preview.FPreviewState)
    , FDetail(preview.FPreviewDetail)
{
    // The list and the selection are copied on the thread that builds the run, so the worker never
    // queries TSources. Without sources, the list is empty and nothing is selected.
    if (TSources* sources = preview.FSources) {
        FItems = sources->List();
        sources->GetSelectedItemInfo(FSelected);
    }
    FFreeText = &preview.FManager.SourceInfo();
}

TPreviewThread::~TPreviewThread()
{
    // Joining here keeps the thread, which captures this, from running past the object's end.
    Wait();
}

void TPreviewThread::Start()
{
    FThread = std::thread([this] { Run(); });
}

void TPreviewThread::Wait()
{
    if (FThread.joinable())
        FThread.join();
}

bool TPreviewThread::IsCanceled() const
{
    // Every run checks the same flag, so cancelling one run cancels all of them.
    return FPreview.FStates.IsCanceled();
}

// Returns false only when the processor reports a failed read. Skipped, unchecked, incomplete and
// cancelled items all return true, so only unreadable files are collected as conflicts.
bool TPreviewThread::ProcessItem(TSourceInfo& item, bool displayed) const
{
    if (!item.Checked()) {
        // An unchecked file that is not displayed keeps the result that Run already cleared.
        if (!displayed)
            return true;
        const TFileInfo info = item.FileInfo();
        // An unreadable file shows as empty beside the notice.
        const QString text = LoadTextFromFile(info.FullPath(), info.CodePage()).ValueOr(QString());
        RegisterPreviewTexts();
        const QString notice = Tr(QString::fromUtf16(kUncheckedNotice));
        TDiffInfo diff;
        diff.SetOriginalLinesCount(CountLines(text));
        diff.SetNewLinesCount(CountLines(notice));
        diff.SetDisplayedOriginalLinesCount(diff.OriginalLinesCount());
        diff.SetDisplayedNewLinesCount(diff.NewLinesCount());
        diff.SetOriginalCharsCount(static_cast<int>(text.size()));
        diff.SetNewCharsCount(static_cast<int>(notice.size()));
        // The notice is prepared without detail: it has no actions to compare.
        TDisplayPreparation preparation(&item, false, FPreview.ShownOriginal(), [this] { return IsCanceled(); });
        std::shared_ptr<TPreparedDisplay> prepared = preparation.Finish(text, notice);
        if (IsCanceled())
            return true; // an unfinished preparation is never shown
        // The prepared original may be the text the window already shows, rather than the freshly
        // read one.
        item.SetProcessingResult(prepared->Original.Text, notice, false, diff);
        FPreview.SetDisplayedError(QString());
        FPreview.SetPreparedDisplay(std::move(prepared));
        return true;
    }
    if (displayed)
        return ProcessDisplayedItem(item);

    const TFuncIsCanceled cancel = [this] { return IsCanceled(); };
    // Bulk items get no conflict list here; RunAllFiles collects their read failures afterwards.
    const TProcessingOutcome outcome = FProcessor->ProcessItem(item, cancel, nullptr);
    if (outcome.ReadFailed)
        return false;
    if (!outcome.Read || !outcome.IsComplete() || IsCanceled())
        return true; // nothing was tried, or the processor stored the unedited text only
    // Only counts go into the bulk result: no displayed counts and no changed-line count.
    TDiffInfo diff;
    diff.SetOriginalLinesCount(CountLines(outcome.OriginalText));
    diff.SetNewLinesCount(CountLines(outcome.EditedText));
    diff.SetOriginalCharsCount(static_cast<int>(outcome.OriginalText.size()));
    diff.SetNewCharsCount(static_cast<int>(outcome.EditedText.size()));
    // Only the counts and the flag stay: tens of thousands of texts would not fit.
    item.SetProcessingResult(QString(), QString(), outcome.Changed, diff);
    return true;
}

bool TPreviewThread::ProcessDisplayedItem(TSourceInfo& item) const
{
    using TClock = std::chrono::steady_clock;
    const bool detail = FDetail == TPreviewDetail::pdDetail;
    const TFuncIsCanceled cancel = [this] { return IsCanceled(); };
    // The window shows the detail with the comparison's markers; they are made
    // here, off the main thread, and give the changed-line count.
    TDisplayPreparation preparation(&item, detail, FPreview.ShownOriginal(), cancel);
    // The timestamps go into the prepared display and can be read back through LastSteps.
    preparation.Steps().Started = TClock::now();
    // The unedited text is prepared for its editor while the actions run.
    QString unedited;
    const TFileInfo info = item.FileInfo();
    // ProcessItem calls this with the text it read. The text is stored as the last read, so the
    // next run can pass it back, and the editor's copy is cut to kPreviewMaxLines in detail mode.
    const auto read = [&](const QString& text, const TFileSnapshot& state) {
        preparation.Steps().Read = TClock::now();
        FPreview.SetLastRead(TReadText{ info.FullPath(), info.CodePage(), state, text });
        unedited = detail ? TLines::GetLimitedLineRange(text, kPreviewMaxLines) : text;
        preparation.BeginOriginal(unedited);
    };
    // Only the actions changed, most often: the file is not read again while it is unchanged.
    const TReadText known = FPreview.LastRead();
    // When the processor uses `known` and skips the read, the callback does not run and `unedited`
    // stays null.
    const TProcessingOutcome outcome = FProcessor->ProcessItem(item, cancel, FPreview.FConflicted, read, &known);
    preparation.Steps().Processed = TClock::now();
    // A cancelled run clears the error instead of showing the processor's error text.
    FPreview.SetDisplayedError(outcome.Canceled ? QString() : outcome.ErrorText);
    FPreview.FDisplayedDebugMode.store(FProcessor->DebugMode());
    if (outcome.ReadFailed)
        return false;
    if (!outcome.Read)
        return true; // unchecked or canceled meanwhile: nothing was tried
    if (!outcome.IsComplete() || IsCanceled())
        return true; // the processor stored the unedited text only

    TDiffInfo diff;
    diff.SetOriginalLinesCount(CountLines(outcome.OriginalText));
    diff.SetNewLinesCount(CountLines(outcome.EditedText));
    diff.SetOriginalCharsCount(static_cast<int>(outcome.OriginalText.size()));
    diff.SetNewCharsCount(static_cast<int>(outcome.EditedText.size()));
    diff.SetDisplayedOriginalLinesCount(diff.OriginalLinesCount());
    diff.SetDisplayedNewLinesCount(diff.NewLinesCount());
    // A null text means the read callback never ran, so the unedited text comes from the outcome.
    if (unedited.isNull())
        unedited = detail ? TLines::GetLimitedLineRange(outcome.OriginalText, kPreviewMaxLines) : outcome.OriginalText;
    QString edited = outcome.EditedText;
    // Example: a 100,000-line text cut to kPreviewMaxLines keeps its full count in
    // OriginalLinesCount, while the displayed count becomes the count of the cut text.
    if (detail) {
        // A text within the limit comes back as itself: its count stands.
        edited = TLines::GetLimitedLineRange(edited, kPreviewMaxLines);
        if (!SameData(unedited, outcome.OriginalText))
            diff.SetDisplayedOriginalLinesCount(CountLines(unedited));
        if (!SameData(edited, outcome.EditedText))
            diff.SetDisplayedNewLinesCount(CountLines(edited));
    }
    std::shared_ptr<TPreparedDisplay> prepared = preparation.Finish(unedited, edited);
    if (IsCanceled())
        return true; // an unfinished preparation is never shown
    // The changed-line count comes from the prepared comparison, and only in detail mode for a
    // changed text.
    if (detail && outcome.Changed)
        diff.SetChangedLines(ChangedLinesOf(*prepared->Diff));
    // The unedited text as prepared: the window's own when it shows it already.
    item.SetProcessingResult(prepared->Original.Text, edited, outcome.Changed, diff);
    FPreview.SetPreparedDisplay(std::move(prepared));
    return true;
}

void TPreviewThread::RunAllFiles()
{
    // File actions alone run too: a job that only changes encodings or line
    // breaks rewrites files, and a file writing changes is never shown as
    // unchanged.
    if (FState == TPreviewStateType::pstInactive || !HasActions(*FProcessor))
        return;
    const qsizetype count = FItems.size();
    // A char per item rather than vector<bool>: worker threads write different elements at the
    // same time, and packed bits would share bytes.
    std::vector<char> unreadable(static_cast<std::size_t>(count), 0);
    TParallelOptions parallel;
    parallel.IsCanceled = [this] { return IsCanceled(); };
    ParallelFor(
        count,
        [&](qsizetype i) {
            // Progress counts every index, including the selected item that is skipped and empty
            // entries.
            FPreview.FProgressInfo.Increment();
            TSourceInfo* item = FItems[i];
            // The selected item is left to the selected-file run; Run did not clear its result.
            if (item && item != FSelected && !ProcessItem(*item, false))
                unreadable[static_cast<std::size_t>(i)] = 1;
        },
        parallel);
    // Conflicts are added afterwards, on this thread and in list order, so Add is never called
    // from the worker threads.
    if (FPreview.FConflicted)
        for (qsizetype i = 0; i < count; ++i)
            if (unreadable[static_cast<std::size_t>(i)])
                FPreview.FConflicted->Add(FItems[i]->FileInfo().FullPath());
}

void TPreviewThread::RunFreeText()
{
    TSourceInfo& item = *FFreeText;
    const QString unedited = item.OriginalText();
    // The preview text holds the unedited text until a result replaces it.
    item.SetPreviewText(unedited);
    const TFuncIsCanceled cancel = [this] { return IsCanceled(); };
    // The typed text is most often the one the window shows: it gets no new document.
    TDisplayPreparation preparation(&item, true, FPreview.ShownOriginal(), cancel);
    preparation.Steps().Started = preparation.Steps().Read = std::chrono::steady_clock::now();
    preparation.BeginOriginal(unedited);
    const TProcessingOutcome outcome = FProcessor->ProcessText(item, TLineBreak::lbr1310, cancel);
    preparation.Steps().Processed = std::chrono::steady_clock::now();
    FPreview.SetDisplayedError(outcome.Canceled ? QString() : outcome.ErrorText);
    FPreview.FDisplayedDebugMode.store(FProcessor->DebugMode());
    TDiffInfo diff;
    std::shared_ptr<TPreparedDisplay> prepared;
    // When the run is incomplete or cancelled, the item shows its unedited text with an empty
    // TDiffInfo.
    QString shownUnedited = unedited;
    if (outcome.IsComplete() && !IsCanceled()) {
        const QString& edited = outcome.EditedText;
        prepared = preparation.Finish(unedited, edited);
        if (IsCanceled()) {
            prepared.reset(); // an unfinished preparation is never shown
        } else {
            shownUnedited = prepared->Original.Text;
            if (outcome.TextChanged)
                diff.SetChangedLines(ChangedLinesOf(*prepared->Diff));
        }
        // The counts are set even when the preparation was cancelled. Only the display and the
        // changed-line count are dropped.
        diff.SetOriginalLinesCount(CountLines(unedited));
        diff.SetNewLinesCount(CountLines(edited));
        diff.SetDisplayedOriginalLinesCount(diff.OriginalLinesCount());
        diff.SetDisplayedNewLinesCount(diff.NewLinesCount());
        diff.SetOriginalCharsCount(static_cast<int>(unedited.size()));
        diff.SetNewCharsCount(static_cast<int>(edited.size()));
    }
    item.SetProcessingResult(shownUnedited, outcome.EditedText, outcome.Changed, diff);
    // A null display replaces any pending one, so an older prepared display is never shown after
    // this run.
    FPreview.SetPreparedDisplay(std::move(prepared));
}

void TPreviewThread::Run()
{
    switch (FMode) {
    case TPreviewMode::pmAllFiles:
        // The selected item is skipped so that it keeps its detailed result beside the bulk
        // counts.
        for (TSourceInfo* item : FItems)
            if (item && item != FSelected)
                item->ClearProcessingResult();
        if (FProcessor)
            RunAllFiles();
        break;
    case TPreviewMode::pmSelectedFile: {
        // Without an active full preview, or with nothing to run, bulk counts would be stale, so
        // every item is cleared. Otherwise only the selected item is cleared.
        const bool resetAll = FState == TPreviewStateType::pstInactive || !FProcessor || !HasActions(*FProcessor);
        for (TSourceInfo* item : FItems)
            if (item && (resetAll || item == FSelected))
                item->ClearProcessingResult();
        if (FProcessor && FSelected)
            ProcessItem(*FSelected, true);
        break;
    }
    case TPreviewMode::pmFreeText:
        if (FProcessor)
            RunFreeText();
        break;
    }

    // The end of the run: the state, then (full preview only) the report of unreadable files.
    TActionState& state = StateOf(FPreview.FStates, FMode);
    if (IsCanceled()) {
        state.MarkAsCanceled();
    } else {
        state.MarkAsExecuted();
        // Only a finished full preview posts MSG_PREVIEW_THREAD_FINISHED. A cancelled one posts
        // nothing.
        if (FMode == TPreviewMode::pmAllFiles)
            FPreview.FMessenger.InformReceiversUsingPost(MSG_PREVIEW_THREAD_FINISHED);
    }
    // The flag is set before the tick, so FreeFinishedThreads on that tick can release this
    // thread.
    FFinished.store(true);
    // The window shows the result (or the next request starts) without
    // waiting for the timer.
    FPreview.FHandler.TickSoon();
}

// --- TPreview ----------------------------------------------------------------------

TPreview::TPreview(TActionHandler& handler, TMessenger& messenger, TProcessingManager& manager, TSources* sources,
                   TSourceInfoRoot* root, TConflictedFiles* conflicted)
    : FHandler(handler)
    , FStates(handler.States())
    , FMessenger(messenger)
    , FManager(manager)
    , FSources(sources)
    , FRoot(root)
    , FConflicted(conflicted)
{
    // Registered as a receiver of the handler and the messenger; the destructor removes both
    // before it waits for threads.
    RegisterPreviewTexts();
    FHandler.AddReceiver(this);
    FMessenger.AddReceiver(this);
}

TPreview::~TPreview()
{
    FHandler.RemoveReceiver(this);
    FMessenger.RemoveReceiver(this);
    // Cancel is raised only when some thread is still running, and the threads are then joined
    // before the list is destroyed.
    const bool running =
        std::any_of(FThreads.begin(), FThreads.end(), [](const auto& thread) { return !thread->IsFinished(); });
    if (running)
        FStates.RaiseCancel();
    WaitForThreads();
    FThreads.clear();
    if (gPreview == this)
        gPreview = nullptr;
}

TPreview* TPreview::Instance()
{
    return gPreview;
}

TPreview& TPreview::CreateInstance()
{
    // Any earlier instance is deleted first. A processing manager is created if none exists.
    delete gPreview;
    TProcessingManager* manager = TProcessingManager::Instance();
    if (!manager)
        manager = &TProcessingManager::CreateInstance();
    gPreview = new TPreview(TActionHandler::Instance(), TMessenger::Instance(), *manager, TSources::Instance(),
                            TSourceInfoRoot::Instance(), TConflictedFiles::Instance());
    if (TOpActionList* list = TOpActionList::Instance())
        list->SetPreviewPlanner(gPreview);
    return *gPreview;
}

void TPreview::FreeInstance()
{
    // The planner link is cleared only when both the list and an instance exist.
    if (TOpActionList* list = TOpActionList::Instance(); list && gPreview)
        list->SetPreviewPlanner(nullptr);
    delete gPreview;
    gPreview = nullptr;
}

void TPreview::Update()
{
    {
        QMutexLocker lock(&FPlanLock);
        // In batch mode, the selected-file preview is always planned and the full preview only
        // while it is active. Otherwise the free-text preview is planned.
        if (IsBatch()) {
            FStates.CalculateSelPreview().MarkAsPlanned();
            if (FPreviewState == TPreviewStateType::pstActive)
                FStates.CalculateFullPreview().MarkAsPlanned();
        } else {
            FStates.CalculateTextPreview().MarkAsPlanned();
        }
    }
    // The user waits for it: a running preview is told to stop and the new one starts at once.
    FHandler.TickSoon();
}

void TPreview::UpdateSelected()
{
    {
        QMutexLocker lock(&FPlanLock);
        if (IsBatch())
            FStates.CalculateSelPreview().MarkAsPlanned();
        else
            FStates.CalculateTextPreview().MarkAsPlanned();
    }
    FHandler.TickSoon();
}

void TPreview::SetPreviewState(TPreviewStateType state)
{
    // Setting the same state does nothing. A change plans only the full preview, in batch mode,
    // and waits for the next OnStateChanged without calling TickSoon.
    if (state == FPreviewState)
        return;
    FPreviewState = state;
    if (IsBatch())
        FStates.CalculateFullPreview().MarkAsPlanned();
}

void TPreview::SetPreviewDetail(TPreviewDetail detail)
{
    // Setting the same detail plans nothing. A change replans only the preview that shows detail:
    // the selected file in batch mode, otherwise the free text.
    if (detail == FPreviewDetail)
        return;
    FPreviewDetail = detail;
    if (IsBatch())
        FStates.CalculateSelPreview().MarkAsPlanned();
    else
        FStates.CalculateTextPreview().MarkAsPlanned();
}

void TPreview::SavePreviewState()
{
    // The preview stays inactive until RestorePreviewState. A second save before a restore saves
    // pstInactive.
    FSavedPreviewState = FPreviewState;
    FPreviewState = TPreviewStateType::pstInactive;
}

void TPreview::RestorePreviewState()
{
    FPreviewState = FSavedPreviewState;
    // Restoring replans only in batch mode. The full preview is planned only when the restored
    // state is active.
    if (IsBatch()) {
        FStates.CalculateSelPreview().MarkAsPlanned();
        if (FPreviewState == TPreviewStateType::pstActive)
            FStates.CalculateFullPreview().MarkAsPlanned();
    }
}

std::shared_ptr<const TPreparedDisplay> TPreview::TakePreparedDisplay()
{
    QMutexLocker lock(&FErrorLock);
    // Hands over the pending display and clears it, so each prepared display is taken at most
    // once.
    return std::exchange(FPreparedDisplay, nullptr);
}

void TPreview::SetPreparedDisplay(std::shared_ptr<const TPreparedDisplay> prepared)
{
    std::shared_ptr<const TPreparedDisplay> old;
    {
        QMutexLocker lock(&FErrorLock);
        // Steps are kept only from a real display. A null one leaves LastSteps as it was.
        if (prepared)
            FLastSteps = prepared->Steps;
        old = std::exchange(FPreparedDisplay, std::move(prepared));
    }
    // A large old one is freed after the lock is released.
}

void TPreview::SetShownOriginal(const QString& text)
{
    QString old;
    QMutexLocker lock(&FErrorLock);
    old = std::exchange(FShownOriginal, text);
    lock.unlock();
    // The last reference to a large old text is dropped outside the lock.
}

TReadText TPreview::LastRead() const
{
    QMutexLocker lock(&FErrorLock);
    return FLastRead;
}

void TPreview::SetLastRead(TReadText read)
{
    QMutexLocker lock(&FErrorLock);
    // After the swap, `read` holds the old value and is destroyed when the function returns, after
    // the unlock.
    std::swap(FLastRead, read);
    lock.unlock();
    // The last reference to a large old text is dropped outside the lock.
}

QString TPreview::ShownOriginal() const
{
    QMutexLocker lock(&FErrorLock);
    return FShownOriginal;
}

TPreviewSteps TPreview::LastSteps() const
{
    QMutexLocker lock(&FErrorLock);
    return FLastSteps;
}

QString TPreview::DisplayedErrorText() const
{
    QMutexLocker lock(&FErrorLock);
    return FDisplayedError;
}

void TPreview::SetDisplayedError(const QString& text)
{
    QMutexLocker lock(&FErrorLock);
    FDisplayedError = text;
}

void TPreview::WaitForThreads()
{
    for (const auto& thread : FThreads)
        thread->Wait();
}

void TPreview::StopAndWait()
{
    // Cancel is raised, and lowered again, only when one of the three previews is running.
    // Lowering it afterwards keeps the next run from starting out cancelled.
    const bool running = FStates.CalculateFullPreview().IsRunning() || FStates.CalculateSelPreview().IsRunning()
                         || FStates.CalculateTextPreview().IsRunning();
    if (running)
        FStates.RaiseCancel();
    WaitForThreads();
    FreeFinishedThreads();
    if (running)
        FStates.LowerCancel();
}

void TPreview::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_SAVE_PREVIEW_STATE)
        SavePreviewState();
    else if (msg.Msg == MSG_RESTORE_PREVIEW_STATE)
        RestorePreviewState();
}

void TPreview::FreeFinishedThreads()
{
    // A finished run's thread is about to leave; joining it takes no time.
    std::erase_if(FThreads, [](const auto& thread) { return thread->IsFinished(); });
}

void TPreview::StartThread(TPreviewMode mode)
{
    // A set factory replaces the processor built from the current action list.
    std::unique_ptr<TProcessor> processor = FFactory ? FFactory() : TProcessor::CreateForCurrentList();
    auto thread = std::make_unique<TPreviewThread>(*this, mode, std::move(processor));
    // Progress is reset before the thread starts, so its Increments count up from 0 against the
    // number of files that are not excluded, or 0 without a root.
    FProgressInfo.Reset(FRoot ? FRoot->FileCount() - FRoot->ExcludedCount() : 0);
    // Threads of a normal process share one priority on Linux, so a raised
    // priority would change nothing; the full preview uses all cores instead.
    thread->Start();
    FThreads.push_back(std::move(thread));
}

void TPreview::OnStateChanged()
{
    // The states are checked in a fixed order, and at most one thread starts per call.
    FreeFinishedThreads();
    if (FStates.IsToExecute(FStates.CalculateFullPreview())) {
        FStates.CalculateFullPreview().MarkAsStarted();
        // When the full preview is not active, the planned run counts as executed without starting
        // a thread.
        if (FPreviewState != TPreviewStateType::pstActive) {
            FStates.CalculateFullPreview().MarkAsExecuted();
            return;
        }
        StartThread(TPreviewMode::pmAllFiles);
    } else if (FStates.IsToExecute(FStates.CalculateSelPreview())) {
        FStates.CalculateSelPreview().MarkAsStarted();
        StartThread(TPreviewMode::pmSelectedFile);
    } else if (FStates.IsToExecute(FStates.CalculateTextPreview())) {
        FStates.CalculateTextPreview().MarkAsStarted();
        StartThread(TPreviewMode::pmFreeText);
    }
}

} // namespace pyrax
