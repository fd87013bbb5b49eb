/*
 * Turns a snapshot of the checked action list into runs over single texts. The constructor
 * deep-copies the checked top-level actions under the list's monitor and splits them into text
 * actions and file actions. It also prunes their unchecked descendants and records the earliest
 * break-point position. Run applies the text actions in list order with shared variables, then the
 * file actions, which may change the code page and mark to write; the Process methods wrap Run for
 * already-read text, files, paths, list items and free text. CreateOutputProducer wraps
 * ProcessFile for the writer, and TConflictedFiles gathers unreadable paths from worker threads
 * and reports them on the main thread when a preview ends.
 */
#include "engine/processing/processor.h"

#include "engine/actions/actionlist.h"
#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/operations/operationcatalogue.h"
#include "engine/operations/variables.h"
#include "engine/output/outputinfo.h"
#include "engine/sources/sourceinfo.h"
#include "engine/sources/sources.h"
#include "runtime/encodings/ansi.h"
#include "runtime/encodings/encodings.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"

#include <QtCore/QMutexLocker>

#include <algorithm>
#include <climits>

namespace pyrax {

namespace {

// Registered with RegisterTexts by RegisterProcessorTexts and passed through Tr when shown, so the
// translated form is what the user sees.
constexpr const char16_t* kConflictedFilesText =
    u"Folgende Dateien werden aus der Dateiliste entfernt, da diese nicht gelesen werden konnten";

constexpr const char16_t* kDebugModeText = u"Das Speichern von Änderungen ist bei aktiven Debug-Modus nicht möglich!";

// Owned through CreateInstance and FreeInstance; a destructor that finds itself here resets it, so
// Instance never returns a deleted list.
TConflictedFiles* gConflictedFiles = nullptr;

// Guards SessionPermission, which the main thread sets while worker threads may read it.
QMutex gPermissionLock;
TProgramPermission& SessionPermission()
{
    static TProgramPermission permission;
    return permission;
}

// Removes the unchecked children of `action` with all their descendants, and
// prunes the checked ones alike. Line filters stored encoded are decoded here,
// once per run instead of once per file.
void PruneUnchecked(TSerInfo& action)
{
    // The decoded filter lives in the processor's own copy, so every file of the run finds it
    // decoded already.
    if (auto* filter = dynamic_cast<TLineFilterData*>(action.FrameLeft()))
        filter->EnsureDecoded();
    // Walks backwards so that removing child i does not shift the children still to be visited at
    // lower indices.
    for (qsizetype i = action.ChildCount() - 1; i >= 0; --i) {
        TSerInfo* child = action.Child(i);
        if (child->Checked()) {
            PruneUnchecked(*child);
        } else {
            action.RemoveChild(child);
            TSerInfoTreeDeleter()(child);
        }
    }
}

// The file's current code page and mark: the target every run starts from.
TFileTarget OwnTarget(const TFileInfo& info)
{
    return { info.CodePage(), info.Bom() };
}

bool SameTarget(const TFileTarget& a, const TFileTarget& b)
{
    // Both code pages go through ResolveCodePage first, so two values it maps to the same page
    // count as equal; the marks must match exactly.
    return ResolveCodePage(a.CodePage) == ResolveCodePage(b.CodePage) && a.Bom == b.Bom;
}

TFuncIsCanceled StatesCancel()
{
    // The flag is read each time the callback is called, not once when it is made, so a cancel set
    // later is still seen.
    return [] { return TActionStates::Instance().IsCanceled(); };
}

} // namespace

void RegisterProcessorTexts()
{
    // A function-local static is initialised once even when several threads arrive at the same
    // time, so the texts are registered only once.
    static const bool registered = [] {
        RegisterTexts({ kConflictedFilesText, kDebugModeText });
        return true;
    }();
    (void)registered;
}

// --- TOpHelper ---------------------------------------------------------------------

TActionSettings TOpHelper::GetSettings(const TTextAction& action) const
{
    // Any node that is not a TSerInfo yields an empty settings set.
    const auto* info = dynamic_cast<const TSerInfo*>(&action);
    if (!info)
        return {};
    return { info->OpType(), info->FrameLeft(), info->FrameRight() };
}

// --- TXTFileOp ---------------------------------------------------------------------

QString TXTFileOp::ChangeLineBreaks(const QString& text, TLineBreak lineBreak)
{
    return pyrax::ChangeLineBreaks(text, lineBreak);
}

QString TXTFileOp::GetPreviewText(const QString& text, const TSerInfo& action, TFileTarget& target)
{
    const TFileStep step = GetOperationInfo(action.OpType()).FileStep;
    QString result = text;
    // Without a step or a left part the text and the target stay as they came in.
    if (step && action.FrameLeft())
        step(*action.FrameLeft(), result, target);
    return result;
}

// --- TProcessor --------------------------------------------------------------------

TProcessor::TProcessor() = default;
TProcessor::~TProcessor() = default;

TProcessor::TProcessor(const TSerInfoList& list, const TSerInfo* selected, bool debugMode) : FDebugMode(debugMode)
{
    {
        // Held only while copying; the pruning below works on the owned copies and needs no lock.
        const std::lock_guard lock(list.Monitor());
        int index = 0;
        for (const TSerInfo* action : list.List()) {
            // Counts every entry, skipped ones included, so a stored position is the action's true
            // index in the list: with an unchecked action at 0, the next checked one is stored as
            // 1.
            const int position = index++;
            // Children are skipped here because GetCopy brings them along with their parent.
            if (!action || action->Parent() || !action->Checked())
                continue;
            TSerInfoTree copy = action->GetCopy(selected, debugMode);
            // Actions of either kind are kept apart so that Run can apply all text actions before
            // any file action.
            if (copy->ActionType() == TTextActionType::tatFileAction
                || copy->GetEditingType() == TEditingType::editFile) {
                FFileOpSerList.push_back(std::move(copy));
                FFileOpIndex.push_back(position);
            } else {
                FSerList.push_back(std::move(copy));
                FSerListIndex.push_back(position);
            }
        }
    }
    for (const TSerInfoTree& action : FSerList)
        PruneUnchecked(*action);
    for (const TSerInfoTree& action : FFileOpSerList)
        PruneUnchecked(*action);

    // Nothing behind the break point in the list runs: neither the text
    // actions nor the file actions that stand after it.
    for (std::size_t i = 0; i < FSerList.size(); ++i)
        if (FSerList[i]->IsOrHasChildWithBreakPoint())
            FStopPosition = std::min(FStopPosition, FSerListIndex[i]);
    // With break points at positions 5 and 3, FStopPosition becomes 3. Run skips positions above
    // it, so the action holding the break point still runs.
    for (std::size_t i = 0; i < FFileOpSerList.size(); ++i)
        if (FFileOpSerList[i]->IsOrHasChildWithBreakPoint())
            FStopPosition = std::min(FStopPosition, FFileOpIndex[i]);
}

void TProcessor::SetSessionProgramPermission(const TProgramPermission& permission)
{
    QMutexLocker lock(&gPermissionLock);
    SessionPermission() = permission;
}

TProgramPermission TProcessor::SessionProgramPermission()
{
    QMutexLocker lock(&gPermissionLock);
    return SessionPermission();
}

std::unique_ptr<TProcessor> TProcessor::CreateForCurrentList()
{
    // Without an action list there is nothing to snapshot, so no processor is made.
    const TOpActionList* list = TOpActionList::Instance();
    if (!list)
        return nullptr;
    const TSettings* settings = TSettings::Instance();
    // Missing settings mean no debug mode.
    auto processor = std::make_unique<TProcessor>(list->SerList(), list->SelInfo(), settings && settings->FDebugMode);
    TProcessingSettings run;
    if (const TOptions* options = TOptions::Instance())
        run.DefaultCodePage = options->GetDefaultCodePage();
    // Running the profile is what a command-line run was asked for.
    run.Programs = TParamManager::Instance().CmdMode() ? TProgramPermission::AllowAll() : SessionProgramPermission();
    // Set before the processor is handed out, since settings must not change while files are
    // processed.
    processor->SetSettings(run);
    return processor;
}

TProcessor::TRunResult TProcessor::Run(const QString& text, const TFileInfo* fileInfo, TLineBreak lineBreak,
                                       TFileTarget target, const TFuncIsCanceled& isCanceled,
                                       QList<TVariableNote>* notes) const
{
    // An empty callback counts as never canceled.
    const auto canceled = [&isCanceled] { return isCanceled && isCanceled(); };
    const int stopPosition = FStopPosition;

    TRunResult run;
    run.Text = text;
    run.Target = target;
    // One set of variables per call, shared by all the text actions of this text, so a later
    // action sees what an earlier one saved.
    TVariables variables;
    for (std::size_t i = 0; i < FSerList.size(); ++i) {
        if (FSerListIndex[i] > stopPosition)
            break;
        if (canceled()) {
            run.Result.Canceled = true;
            break;
        }
        // A fresh helper per action, though every one works on the same variables.
        TOpHelper helper(variables);
        TVariableRunContext& context = helper.RunContext();
        context.FileInfo = fileInfo;
        context.DefaultCodePage = FSettings.DefaultCodePage;
        context.Programs = FSettings.Programs;
        context.ProgramTimeoutMs = FSettings.ProgramTimeoutMs;
        context.IsCanceled = isCanceled;
        context.Notes = notes;
        // Each action gets the previous action's output; run.Result gathers cancel and failure
        // across actions.
        run.Text = FSerList[i]->ProcessText(helper, run.Text, isCanceled, lineBreak, run.Result);
        // The first action that does not complete ends the text actions.
        if (!run.Result.IsComplete())
            break;
    }
    // File actions run only when every text action completed.
    if (run.Result.IsComplete()) {
        for (std::size_t i = 0; i < FFileOpSerList.size(); ++i) {
            if (FFileOpIndex[i] > stopPosition)
                break;
            if (canceled()) {
                run.Result.Canceled = true;
                break;
            }
            // Each file action sees the target left by the previous one, so a later encoding
            // action overrides an earlier one.
            run.Text = TXTFileOp::GetPreviewText(run.Text, *FFileOpSerList[i], run.Target);
        }
    }
    // An incomplete run hands back no text and the caller's target, so nothing from it can be
    // written.
    if (!run.Result.IsComplete()) {
        run.Text.clear();
        run.Target = target;
    }
    return run;
}

TProcessingOutcome TProcessor::ProcessLoadedText(const TFileInfo& fileInfo, const QString& text,
                                                 const TFuncIsCanceled& isCanceled) const
{
    TProcessingOutcome outcome;
    outcome.Read = true;
    outcome.OriginalText = text;
    const TFileTarget own = OwnTarget(fileInfo);
    outcome.Target = own;
    // With no actions at all the text is its own result, Changed stays false and Run is skipped.
    if (FSerList.empty() && FFileOpSerList.empty()) {
        outcome.EditedText = text;
        return outcome;
    }
    // The line break is taken from the text itself, so actions inserting breaks follow the file's
    // own kind.
    TRunResult run = Run(text, &fileInfo, DetectLineBreak(text), own, isCanceled, &outcome.Notes);
    outcome.Canceled = run.Result.Canceled;
    outcome.Failed = run.Result.Failed;
    // On cancel or failure EditedText stays empty and Target stays the file's own.
    if (!outcome.IsComplete()) {
        outcome.ErrorText = run.Result.ErrorText;
        return outcome;
    }
    outcome.EditedText = std::move(run.Text);
    outcome.Target = run.Target;
    // Exactly what the line comparer would find (it tells line-break kinds
    // apart), without comparing.
    outcome.TextChanged = outcome.EditedText != outcome.OriginalText;
    // A text left unchanged while an encoding action picked another code page still gives Changed
    // true, because writing would change the bytes.
    outcome.Changed = outcome.TextChanged || !SameTarget(outcome.Target, own);
    return outcome;
}

TProcessingOutcome TProcessor::ProcessFile(const TFileInfo& fileInfo, const TFuncIsCanceled& isCanceled,
                                           QByteArray* readBytes, TFileSnapshot* readState,
                                           const TFileIdentity& expected, const TTextRead& onRead,
                                           const TReadText* known) const
{
    // The earlier text is reused only when no bytes are wanted (it has none), and when it is for
    // the same path and code page. When an expected identity is given, it must also name that very
    // file.
    if (known && !readBytes && known->State.Exists && known->Path == fileInfo.FullPath()
        && known->CodePage == fileInfo.CodePage()
        && (!expected.Known() || (known->State.Device == expected.Device && known->State.Inode == expected.Inode))) {
        // A fresh snapshot that differs from the stored one falls through to reading the file
        // again.
        const TFileSnapshot now = TakeFileSnapshot(known->Path);
        if (now.SameContentState(known->State)) {
            if (readState)
                *readState = now;
            if (onRead)
                onRead(known->Text, now);
            return ProcessLoadedText(fileInfo, known->Text, isCanceled);
        }
    }
    // Read stays false in this outcome, so IsComplete is false and a writer never writes it.
    const auto failed = [&fileInfo](const TResult<QString, TCodePageError>& text) {
        TProcessingOutcome outcome;
        outcome.Target = OwnTarget(fileInfo);
        outcome.ReadFailed = true;
        outcome.ReadError = text.Failure();
        outcome.ErrorText = text.ErrorText();
        return outcome;
    };
    // LoadTextFromFile in its two steps, keeping the bytes and the state.
    TFileSnapshot ownState;
    TResult<QByteArray, TCodePageError> bytes =
        LoadBytesFromFile(fileInfo.FullPath(), kMaxTextFileBytes, readState ? *readState : ownState, expected);
    if (!bytes) {
        TCodePageError error = bytes.Failure();
        // The load failure is tagged with the code page the file was to be read in.
        error.CodePage = fileInfo.CodePage();
        return failed(error);
    }
    QByteArray ownBytes;
    // The bytes are kept in the caller's buffer when asked for, or in a local one that only lives
    // for this call.
    QByteArray& kept = readBytes ? *readBytes : ownBytes;
    kept = std::move(bytes).Value();
    const TResult<QString, TCodePageError> text = DecodeText(kept, fileInfo.CodePage());
    if (!text)
        return failed(text);
    // onRead hears the unedited text before any action runs.
    if (onRead)
        onRead(text.Value(), readState ? *readState : ownState);
    return ProcessLoadedText(fileInfo, text.Value(), isCanceled);
}

TProcessingOutcome TProcessor::ProcessPath(const QString& path, std::uint32_t defaultCodePage,
                                           const TFuncIsCanceled& isCanceled) const
{
    std::uint32_t codePage = 0;
    TBomType bom = TBomType::bomUnknown;
    // Small-file detection comes first; when it gives no answer, the code page and mark are
    // detected separately.
    if (!DetectSmallFileEncoding(path, defaultCodePage, codePage, bom)) {
        codePage = DetectFileCodePage(path, defaultCodePage);
        bom = GetFileBomType(path);
    }
    TFileInfo info;
    info.SetFullPath(path);
    info.SetCodePage(codePage);
    info.SetBom(bom);
    info.SetNewCodePage(codePage);
    // New code page and mark equal the detected ones, so the run's target starts as the file's
    // own.
    info.SetNewBOM(bom);
    return ProcessFile(info, isCanceled);
}

TProcessingOutcome TProcessor::ProcessItem(TSourceInfo& item, const TFuncIsCanceled& isCanceled,
                                           TConflictedFiles* conflicted, const TTextRead& onRead,
                                           const TReadText* known) const
{
    // Both the early cancel check and the run use this callback.
    const TFuncIsCanceled cancel = isCanceled ? isCanceled : StatesCancel();
    // An unchecked item returns a default outcome, and the item itself is not touched.
    if (!item.Checked())
        return {};
    if (cancel()) {
        TProcessingOutcome canceled;
        canceled.Canceled = true;
        return canceled;
    }
    // The target is the file's own again before anything runs, so an encoding
    // action that was removed or unchecked no longer converts the file.
    TFileInfo info;
    // The reset is made in the item, and a copy is taken to process outside the callback.
    item.EditFileInfo([&info](TFileInfo& fi) {
        fi.SetNewCodePage(fi.CodePage());
        fi.SetNewBOM(fi.Bom());
        info = fi;
    });
    // No bytes, state or expected identity are asked for: a preview needs only the text.
    TProcessingOutcome outcome = ProcessFile(info, cancel, nullptr, nullptr, {}, onRead, known);
    if (outcome.ReadFailed && conflicted)
        conflicted->Add(info.FullPath());
    // For an unreadable or incomplete file the outcome's target is the file's own, so the reset
    // above stands.
    item.EditFileInfo([&outcome](TFileInfo& fi) {
        fi.SetNewCodePage(outcome.Target.CodePage);
        fi.SetNewBOM(outcome.Target.Bom);
    });
    // An empty TDiffInfo resets the diff counts.
    item.SetProcessingResult(outcome.OriginalText, outcome.EditedText, outcome.Changed, TDiffInfo());
    return outcome;
}

TProcessingOutcome TProcessor::ProcessText(TSourceInfo& item, TLineBreak lineBreak,
                                           const TFuncIsCanceled& isCanceled) const
{
    const TFuncIsCanceled cancel = isCanceled ? isCanceled : StatesCancel();
    // A copy taken once, so the target compared below is the one the run started from.
    const TFileInfo info = item.FileInfo();
    TProcessingOutcome outcome;
    outcome.Read = true;
    outcome.OriginalText = item.PreviewText();
    // The free text has no file: file properties are empty for it.
    TRunResult run = Run(outcome.OriginalText, nullptr, lineBreak, OwnTarget(info), cancel, &outcome.Notes);
    outcome.Canceled = run.Result.Canceled;
    outcome.Failed = run.Result.Failed;
    // Copied whether or not the run completed; it stays empty unless something went wrong.
    outcome.ErrorText = run.Result.ErrorText;
    outcome.Target = run.Target;
    if (outcome.IsComplete()) {
        outcome.EditedText = std::move(run.Text);
        outcome.TextChanged = outcome.EditedText != outcome.OriginalText;
        outcome.Changed = outcome.TextChanged || !SameTarget(outcome.Target, OwnTarget(info));
    }
    // Overwrites the free text even when the run was incomplete, leaving it empty then.
    item.SetPreviewText(outcome.EditedText);
    return outcome;
}

// --- CreateOutputProducer -----------------------------------------------------------

TOutputProducer CreateOutputProducer(std::shared_ptr<const TProcessor> processor)
{
    // Done here so the debug-mode text is registered before a worker thread first shows it.
    RegisterProcessorTexts();
    // The shared pointer is captured, so the snapshot lives as long as the producer.
    return [processor = std::move(processor)](const TOutputInfo& item,
                                              const std::function<bool()>& isCanceled) -> TProducedOutput {
        TProducedOutput produced;
        TSourceInfo* source = item.SourceInfo();
        // A default TProducedOutput is not Complete, so nothing is written for it.
        if (!processor || !source)
            return produced;
        // Refused before reading, so a debug-mode snapshot never produces output.
        if (processor->DebugMode()) {
            produced.ErrorText = Tr(QString::fromUtf16(kDebugModeText));
            return produced;
        }
        QByteArray readBytes;
        TFileSnapshot readState;
        // What is written is what the gathering checked: only the file it
        // saw under this name is read (a link swapped since is not followed).
        const TFileInfo info = source->FileInfo();
        // Passing the listed identity makes the read fail if the name now leads to another file.
        const TProcessingOutcome outcome =
            processor->ProcessFile(info, isCanceled, &readBytes, &readState, info.Identity());
        // The state the file must still have when it is replaced: that of the
        // file the bytes came from.
        if (readState.Exists)
            produced.ReadState = readState;
        // Both conditions are on one if chain: without a program-wide list, the path is simply not
        // recorded.
        if (outcome.ReadFailed)
            if (TConflictedFiles* conflicted = TConflictedFiles::Instance())
                conflicted->Add(source->FileInfo().FullPath());
        // Done for every outcome, so an item that was not read keeps its own code page and mark.
        source->EditFileInfo([&outcome](TFileInfo& fi) {
            fi.SetNewCodePage(outcome.Target.CodePage);
            fi.SetNewBOM(outcome.Target.Bom);
        });
        produced.CodePage = outcome.Target.CodePage;
        produced.Bom = outcome.Target.Bom;
        if (!outcome.IsComplete()) {
            // A canceled file gets no error text, so it is not reported as an error.
            produced.ErrorText = outcome.Canceled ? QString() : outcome.ErrorText;
            return produced;
        }
        // Reading drops any byte-order mark, and writing puts back the one the
        // file was listed with: a mark that came or went since (the file was
        // saved anew by another program) would be lost, or kept where it no
        // longer fits the bytes. Such a file is not written.
        if (BomTypeOfBytes(readBytes) != source->FileInfo().Bom()) {
            RegisterOutputTexts();
            produced.ErrorText = OutputText(outputtexts::kChangedSinceRead);
            return produced;
        }
        source->SetChanged(outcome.Changed);
        produced.Complete = true;
        produced.Changed = outcome.Changed;
        produced.Text = outcome.EditedText;
        // Moved last because readBytes is still read by the mark check above.
        produced.ReadBytes = std::move(readBytes);
        return produced;
    };
}

// --- TConflictedFiles --------------------------------------------------------------

TConflictedFiles::TConflictedFiles() : TConflictedFiles(TMessenger::Instance())
{
}

// The receiver is keyed by this object, and the destructor removes it again by that key.
TConflictedFiles::TConflictedFiles(TMessenger& messenger) : FMessenger(messenger)
{
    RegisterProcessorTexts();
    FMessenger.AddReceiverForPostedMsg(this, MSG_PREVIEW_THREAD_FINISHED, [this](int32_t) { HandlePreviewFinished(); });
}

TConflictedFiles::~TConflictedFiles()
{
    FMessenger.RemoveReceiverForPostedMsg(this, MSG_PREVIEW_THREAD_FINISHED);
    // Resets the global only if it points to this object, so a list that is not the program-wide
    // one leaves the global alone.
    if (gConflictedFiles == this)
        gConflictedFiles = nullptr;
}

TConflictedFiles* TConflictedFiles::Instance()
{
    return gConflictedFiles;
}

TConflictedFiles& TConflictedFiles::CreateInstance()
{
    // Any earlier list is deleted first, so only one program-wide list exists.
    delete gConflictedFiles;
    gConflictedFiles = new TConflictedFiles();
    return *gConflictedFiles;
}

void TConflictedFiles::FreeInstance()
{
    delete gConflictedFiles;
    gConflictedFiles = nullptr;
}

void TConflictedFiles::Add(const QString& fullPath)
{
    QMutexLocker lock(&FLock);
    // Linear search keeps each path once, even when several threads report the same file.
    if (!FList.contains(fullPath))
        FList.append(fullPath);
}

QStringList TConflictedFiles::List() const
{
    // A copy is returned under the lock, so callers never see the list while another thread
    // appends to it.
    QMutexLocker lock(&FLock);
    return FList;
}

QString TConflictedFiles::GetMsgText(const QStringList& paths)
{
    RegisterProcessorTexts();
    // The translated heading, a colon and a blank line, then one path per line, each ending in CR
    // LF.
    QString text = Tr(QString::fromUtf16(kConflictedFilesText)) + QStringLiteral(":\r\n\r\n");
    for (const QString& path : paths)
        text += path + QStringLiteral("\r\n");
    return text;
}

void TConflictedFiles::HandlePreviewFinished()
{
    QStringList paths;
    {
        QMutexLocker lock(&FLock);
        // Swapping under the lock empties the list at once; worker threads can keep adding while
        // the report runs, and they start a fresh list.
        paths.swap(FList);
    }
    if (paths.isEmpty())
        return;
    try {
        // The selection is cleared before removal is booked, so it never points at a file about to
        // go.
        if (TSources* sources = TSources::Instance(); sources && paths.contains(sources->SelPath()))
            sources->SetSelPath(QString());
        // A command-line run shows no dialog but still books the removal.
        if (!IsMessageCommandLineMode())
            MessageDlgResult(GetMsgText(paths), TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
        if (TPlanner* planner = TPlanner::Instance())
            planner->BookRemoveItems(paths);
    } catch (...) {
        // A report that fails must not take the main loop down; the files stay listed.
    }
}

} // namespace pyrax
