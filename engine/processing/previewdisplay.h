#pragma once
// The displayed item's texts made ready for the preview window on the preview
// thread: each text in the editors' UTF-8 with its line facts, the comparison
// of the two (diff state) and the marker lines of each side. The window then
// only hands bytes and markers to its editors; it never compares 40 MB texts
// on the main thread.
//
// A prepared display belongs to the exact texts it was made from: the window
// uses it only while the item still holds those very texts (same data), so a
// newer result is never shown with an older comparison.
//
// The work is spread so that no part waits for another it does not need: the
// unedited text is prepared on a thread of its own as soon as it is read,
// while the actions still run (TDisplayPreparation::BeginOriginal); the
// edited text and the comparison then run side by side. A large text goes
// into its editor document piece by piece, with no UTF-8 copy of the whole
// text; an unedited text that the window shows already gets no new document
// at all.

#include "engine/processing/diffmanager.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <memory>

namespace pyrax {

class TBackgroundWork;
class TSourceInfo;

// One text as an editor takes it.
struct TPreparedText {
    // The text it was made from (shares the item's data).
    QString Text;
    // Text in UTF-8; empty when the text went into EditorDocument instead, or
    // when it is the text the window shows already.
    QByteArray Utf8;
    // The number of lines an editor shows: CR, LF and CR LF end a line, and
    // the line after the last break counts (an empty text has one line).
    int EditorLineCount = 1;
    // The editor line with the most UTF-8 bytes, its break included (the
    // first of several).
    int LongestLine = 0;
    // The marker lines of this side among the editor's lines (none when the
    // texts were not compared or are equal).
    TMarkerLines Markers;
    // For a large text, the editor document built off the main thread by the
    // registered builder (see SetEditorDocumentBuilder); null when none is
    // registered, the text is small, the build failed, or the window shows
    // this text already. Its deleter frees the document, on whichever thread
    // drops the last owner.
    std::shared_ptr<void> EditorDocument;

    // True when `text` is the very text this was made from (same data), which
    // answers at once, even for 40 MB.
    bool IsMadeFrom(const QString& text) const;
};

// When the steps of preparing the displayed item ended, on the steady clock
// (a step not taken stays at the clock's zero): where the time of a preview
// goes, for the benchmark of the whole path.
struct TPreviewSteps {
    using TTime = std::chrono::steady_clock::time_point;
    TTime Started;          // the preview thread began the item
    TTime Read;             // its unedited text was read
    TTime Processed;        // the actions ran
    TTime OriginalPrepared; // the unedited text was ready for its editor
    TTime EditedPrepared;   // the edited text was ready for its editor
    TTime Compared;         // the comparison and the markers were ready
};

// Both texts of the displayed item and, when asked for, their comparison.
struct TPreparedDisplay {
    const TSourceInfo* Item = nullptr;
    TPreparedText Original;
    TPreparedText Edited;
    // The comparison of the two texts; null when it was not asked for.
    std::shared_ptr<const TDiffState> Diff;
    TPreviewSteps Steps;
};

// An editor document being made off the main thread: made with room for
// the bytes it is to hold (which is the costly part: the memory is new), then
// filled piece by piece.
class IEditorDocumentLoader {
public:
    virtual ~IEditorDocumentLoader() = default;
    // Appends UTF-8 bytes; false when the document cannot take them.
    virtual bool Add(const char* bytes, qsizetype size) = 0;
    // The document holding what was added (see TPreparedText::EditorDocument);
    // null when it failed. Once.
    virtual std::shared_ptr<void> Finish() = 0;
};

// Makes a loader with room for `bytes` UTF-8 bytes; may run on any thread;
// null when it cannot.
using TEditorDocumentBuilder = std::function<std::unique_ptr<IEditorDocumentLoader>(qsizetype bytes)>;

// Texts of at least this many UTF-8 bytes get an editor document.
constexpr qsizetype kEditorDocumentMinSize = 2 * 1024 * 1024;

// Registers the builder PrepareText uses for large texts, in place of any
// other; `owner` names the registration for RemoveEditorDocumentBuilder.
// Documents are only made for a display being prepared, none ahead: one made
// while the window switches an editor's document could crash the editor
// component.
void SetEditorDocumentBuilder(const void* owner, TEditorDocumentBuilder builder);
// Removes the builder `owner` registered (no other); returns once no build
// of it is running any more.
void RemoveEditorDocumentBuilder(const void* owner);

// The line facts of `text` (no markers), with an editor document when the
// text is large and a builder is registered, else with its UTF-8 bytes.
// `isCanceled` (may be empty) is asked between the pieces of a large text;
// once it answers true the result is incomplete and must not be shown.
TPreparedText PrepareText(const QString& text, const std::function<bool()>& isCanceled = {});

// Prepares the texts of one displayed item as they become known.
class TDisplayPreparation {
public:
    // For `item`; with `compare` the texts are compared and the markers of
    // each side put in place. `shownOriginal` is the unedited text the window
    // shows now (empty: none). `isCanceled` may be empty; once it answers
    // true the work stops early and its result must not be shown.
    TDisplayPreparation(const TSourceInfo* item, bool compare, QString shownOriginal,
                        std::function<bool()> isCanceled = {});
    // Waits for the unedited text's preparation when it still runs.
    ~TDisplayPreparation();
    TDisplayPreparation(const TDisplayPreparation&) = delete;
    TDisplayPreparation& operator=(const TDisplayPreparation&) = delete;

    // The steps taken so far; the caller stamps its own (Started, Read,
    // Processed) here.
    TPreviewSteps& Steps() { return FSteps; }
    // Starts preparing the unedited text on a thread of its own, while the
    // caller goes on (with the actions). A text equal to the one the window
    // shows is taken as that one (same data) and gets neither UTF-8 bytes
    // nor a document. For a large text the room of the edited text's
    // document is made meanwhile too, as large as the unedited text and a
    // little more (most edits change a text's length little). At most once.
    void BeginOriginal(const QString& unedited);
    // Prepares the edited text and, when asked for, the comparison, side by
    // side, and waits for the unedited text (begun here when it was not yet);
    // then the markers. Once. Its Original.Text is `unedited` or the equal
    // text the window shows.
    std::shared_ptr<TPreparedDisplay> Finish(const QString& unedited, const QString& edited);

    struct TDocumentRoom;

private:
    bool IsCanceled() const { return FIsCanceled && FIsCanceled(); }
    void Begin(const QString& unedited, bool roomForEdited);

    std::shared_ptr<TPreparedDisplay> FDisplay;
    bool FCompare;
    QString FShownOriginal;
    std::function<bool()> FIsCanceled;
    std::unique_ptr<TBackgroundWork> FOriginalWork;
    std::unique_ptr<TBackgroundWork> FRoomWork;
    std::unique_ptr<TDocumentRoom> FEditedRoom;
    TPreviewSteps FSteps;
};

// Prepares both texts of `item` and, with `compare`, compares them and puts
// the markers of each side in place (TDisplayPreparation at once).
std::shared_ptr<TPreparedDisplay> PrepareDisplay(const TSourceInfo* item, const QString& unedited,
                                                 const QString& edited, bool compare);

} // namespace pyrax
