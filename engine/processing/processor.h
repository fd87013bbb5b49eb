#pragma once
// The processor runs the action list over one text: a file of the file list,
// any file by path (the writer, a run without a window), or the free text.
//
// A TProcessor is a snapshot: it copies the checked actions of an action list
// once, on the thread that starts a run, so the user may edit the list while
// the run goes on. Text actions run in list order through the action tree;
// the two file actions (change line breaks, change encoding) run after them,
// at top level only. In debug mode the selected action is a break point:
// nothing behind it in the list runs (file actions included), and writing is
// refused (see DebugMode()).
//
// Threads: after construction a processor is read only. ProcessFile,
// ProcessItem and ProcessText may run on any number of threads at once; each
// call has its own variables (they are reset for every file anyway), so
// files processed side by side give exactly what one-by-one processing gives.
//
// What a writer may write: only an outcome whose IsComplete() is true. A file
// that could not be read, or whose run was canceled or failed, has no edited
// text and is never Changed.

#include "engine/actions/serprofile.h"
#include "engine/operations/fileoperations.h"
#include "engine/operations/settingsophelper.h"
#include "engine/operations/variableoperations.h"
#include "engine/output/output.h"
#include "engine/sources/fileinfo.h"
#include "runtime/encodings/encodings.h"
#include "runtime/text/actions.h"

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pyrax {

class TConflictedFiles;
class TMessenger;
class TSourceInfo;
class TVariables;

// The engine's answer to the action tree for the actions of a processor
// (TSerInfo nodes). One helper serves one action on one text; the processor
// fills its RunContext() (the file, cancel, programs) before it runs.
class TOpHelper : public TSettingsOpHelper {
public:
    // Works with the processing's `variables`, which must outlive the helper.
    explicit TOpHelper(TVariables& variables) : TSettingsOpHelper(variables) {}

    // The operation and both settings parts of a TSerInfo; an empty set for any other node.
    TActionSettings GetSettings(const TTextAction& action) const override;
};

// What a run needs besides its actions; taken on the main thread when the
// processor is made.
struct TProcessingSettings {
    // The code page of ASCII files (the options' default).
    std::uint32_t DefaultCodePage = 65001;
    // Which programs a file-content action may start (none unless allowed).
    TProgramPermission Programs;
    // The longest wait for such a program; negative waits without limit.
    int ProgramTimeoutMs = kDefaultProgramTimeoutMs;
};

// The file actions, run through the step their operation's catalogue row names.
class TXTFileOp {
public:
    // `text` after the file action `action`: the step of its operation
    // (fileoperations.h) applied to its left part; `target` is where an
    // encoding action puts its code page and mark. An action whose operation
    // has no file step: unchanged.
    static QString GetPreviewText(const QString& text, const TSerInfo& action, TFileTarget& target);
    // Every CR LF, CR and LF of `text` replaced by `lineBreak` (lbrNone removes them).
    static QString ChangeLineBreaks(const QString& text, TLineBreak lineBreak);
};

// How processing one file ended.
struct TProcessingOutcome {
    // The file was read.
    bool Read = false;
    // The file could not be read (see ReadError); false when reading was not
    // tried (an unchecked item, or canceled before).
    bool ReadFailed = false;
    // The run was canceled (the cancel callback answered true).
    bool Canceled = false;
    // A group could not finish (a repeat-while group reached its bound).
    bool Failed = false;
    // The unedited text as read (empty when the file could not be read).
    QString OriginalText;
    // The edited text; empty unless IsComplete().
    QString EditedText;
    // The code page and mark to write in: the file's own unless an encoding action chose others.
    TFileTarget Target;
    // The edited text differs from the unedited one (only when IsComplete()).
    bool TextChanged = false;
    // TextChanged, or the target code page or mark differs from the file's own:
    // writing the file would change its bytes (only when IsComplete()).
    bool Changed = false;
    // Why the file was not read, or why the run failed (translated); empty otherwise.
    QString ErrorText;
    // Why save-to-variable actions saved nothing or only part (programs not
    // allowed or failed, files not read), in the order they happened.
    QList<TVariableNote> Notes;
    // The reading error when the file could not be read.
    TCodePageError ReadError;

    // Read, neither canceled nor failed: the only outcome a writer may write.
    bool IsComplete() const { return Read && !Canceled && !Failed; }
};

// Told a file's unedited text as soon as it is read, with the state of the
// file it came from (Exists false when that is not known).
using TTextRead = std::function<void(const QString& text, const TFileSnapshot& state)>;

// A file's unedited text as an earlier run read it. A later run of the same
// file in the same code page takes it instead of reading the file again
// while the file is still in that state (TFileSnapshot::SameContentState,
// the test a writer makes before it replaces a file).
struct TReadText {
    QString Path;
    std::uint32_t CodePage = 0;
    TFileSnapshot State;
    QString Text;
};

class TProcessor {
public:
    // Takes the snapshot of `list` under its Monitor(): deep copies of the
    // checked top-level actions with their checked children (unchecked ones
    // are left out with all their descendants). With `debugMode` the copy of
    // `selected` (an action of the list or a descendant; may be null) is a
    // break point. Call on the thread that owns the list.
    TProcessor(const TSerInfoList& list, const TSerInfo* selected, bool debugMode);
    // Without actions: every file is read and left as it is.
    TProcessor();
    // A processor over the program-wide action list, its selected action a
    // break point when the program-wide settings are in debug mode; null when
    // there is no action list. Main thread.
    static std::unique_ptr<TProcessor> CreateForCurrentList();
    // The programs that the window run allows (the user entered them or
    // allowed them when their profile was loaded); CreateForCurrentList gives
    // a window run these and a command-line run every program. Thread-safe.
    static void SetSessionProgramPermission(const TProgramPermission& permission);
    static TProgramPermission SessionProgramPermission();

    // The run's settings (set before the first file; not while files are processed).
    const TProcessingSettings& Settings() const { return FSettings; }
    void SetSettings(const TProcessingSettings& settings) { FSettings = settings; }
    ~TProcessor();
    TProcessor(const TProcessor&) = delete;
    TProcessor& operator=(const TProcessor&) = delete;

    // The number of checked text actions at top level (file actions not counted).
    int GetOpCount() const { return static_cast<int>(FSerList.size()); }
    // The number of checked file actions at top level.
    int GetFileOpCount() const { return static_cast<int>(FFileOpSerList.size()); }
    // Whether the snapshot was taken in debug mode: a writer must refuse to write then.
    bool DebugMode() const { return FDebugMode; }

    // Reads the file of `fileInfo` (its path and code page) and runs the
    // actions over it. The target starts as the file's own code page and mark
    // on every call, so only an encoding action of this snapshot changes it.
    // `isCanceled` may be empty (never canceled). Thread-safe.
    // `readBytes`, when given, receives the file's bytes as read, and
    // `readState` the state of the file opened to read them (Exists stays
    // false when none could be opened). With `expected` Known(), only that
    // file is read: a name that leads to another now fails to read.
    // `onRead`, when given, is told the unedited text as soon as it is read,
    // before the actions run, on the calling thread (the preview prepares its
    // display of it meanwhile). `known`, when given and without `readBytes`,
    // is taken for the file's text if it still applies (see TReadText) and
    // is of the `expected` file.
    TProcessingOutcome ProcessFile(const TFileInfo& fileInfo, const TFuncIsCanceled& isCanceled,
                                   QByteArray* readBytes = nullptr, TFileSnapshot* readState = nullptr,
                                   const TFileIdentity& expected = {}, const TTextRead& onRead = {},
                                   const TReadText* known = nullptr) const;
    // ProcessFile for the file `path`, read in the code page that its mark or
    // content shows (`defaultCodePage` for ASCII text), as adding it to the
    // file list would: the entry point of a run without a file list.
    TProcessingOutcome ProcessPath(const QString& path, std::uint32_t defaultCodePage,
                                   const TFuncIsCanceled& isCanceled) const;
    // The same for the text `text` of the file `fileInfo`, already read.
    TProcessingOutcome ProcessLoadedText(const TFileInfo& fileInfo, const QString& text,
                                         const TFuncIsCanceled& isCanceled) const;

    // Processes one file item: nothing for an unchecked item or when
    // `isCanceled` answers true at once (empty: the action states' cancel
    // flag). Otherwise stores the whole result in the item (texts, changed
    // flag, diff counts reset) and the target in its NewCodePage/NewBOM; a
    // canceled or failed run stores the unedited text with an empty edited
    // text and no changed flag; an unreadable file stores empty texts, keeps
    // its changed flag cleared and is added to `conflicted` (when given).
    // Returns the outcome (Read false and no error when nothing was done;
    // Canceled too when `isCanceled` answered true at once).
    // `onRead` and `known` as for ProcessFile.
    TProcessingOutcome ProcessItem(TSourceInfo& item, const TFuncIsCanceled& isCanceled = {},
                                   TConflictedFiles* conflicted = nullptr, const TTextRead& onRead = {},
                                   const TReadText* known = nullptr) const;

    // Processes the free text held in the item's preview text with the line
    // break `lineBreak` and the action states' cancel flag (or `isCanceled`
    // when given); the item's preview text becomes the result (empty when
    // canceled or failed). No diff is computed. Returns the outcome.
    TProcessingOutcome ProcessText(TSourceInfo& item, TLineBreak lineBreak,
                                   const TFuncIsCanceled& isCanceled = {}) const;

private:
    struct TRunResult {
        QString Text;
        TProcessResult Result;
        TFileTarget Target;
    };
    TRunResult Run(const QString& text, const TFileInfo* fileInfo, TLineBreak lineBreak, TFileTarget target,
                   const TFuncIsCanceled& isCanceled, QList<TVariableNote>* notes) const;

    // Owned copies, list order; FSerListIndex/FFileOpIndex hold each copy's
    // top-level position in the action list.
    std::vector<TSerInfoTree> FSerList;
    std::vector<TSerInfoTree> FFileOpSerList;
    std::vector<int> FSerListIndex;
    std::vector<int> FFileOpIndex;
    // The list position of the top-level action that is or holds the break
    // point; INT_MAX without one.
    int FStopPosition = INT_MAX;
    bool FDebugMode = false;
    TProcessingSettings FSettings;
};

// The producer of a writing run: processes each file of the run with
// `processor` (one snapshot for the whole run) on the writer's threads.
// Complete only for a file that was read and whose actions all ran to their
// end; Changed when the text or the code page or mark to write differs from
// the file's. The item's changed flag and the code page and mark to write are
// updated; its texts are left alone. A file that cannot be read is also added
// to the program-wide TConflictedFiles. A processor taken in debug mode
// produces nothing complete: writing is refused then.
TOutputProducer CreateOutputProducer(std::shared_ptr<const TProcessor> processor);

// The files that could not be read during previews. Worker threads Add; on
// MSG_PREVIEW_THREAD_FINISHED (posted when a full preview ends) the main
// thread reports them once and books their removal from the file list.
class TConflictedFiles : public QObject {
public:
    // Registers for MSG_PREVIEW_THREAD_FINISHED with `messenger` (which must outlive it).
    explicit TConflictedFiles(TMessenger& messenger);
    // The same with the program-wide messenger.
    TConflictedFiles();
    ~TConflictedFiles() override;

    // The program-wide list; null before CreateInstance and after FreeInstance.
    static TConflictedFiles* Instance();
    // Creates the program-wide list (main thread).
    static TConflictedFiles& CreateInstance();
    // Frees it.
    static void FreeInstance();

    // Appends `fullPath` unless it is listed already. Thread-safe.
    void Add(const QString& fullPath);
    // A copy of the list. Thread-safe.
    QStringList List() const;
    // Reports the listed files (not in a command-line run), clears the file
    // list's selected path when it is one of them, books their removal with
    // the planner and empties the list. Nothing when the list is empty. Main thread.
    void HandlePreviewFinished();
    // The text of the report for `paths`, translated.
    static QString GetMsgText(const QStringList& paths);

private:
    TMessenger& FMessenger;
    mutable QMutex FLock;
    QStringList FList;
};

// Registers the processor's German texts (also done on first use).
void RegisterProcessorTexts();

} // namespace pyrax
