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

#include "engine/processing/diffmanager.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace pyrax {

class TSourceInfo;

// One text as an editor takes it.
struct TPreparedText {
    // The text it was made from (shares the item's data).
    QString Text;
    // Text in UTF-8.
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
    // For a large text, the editor document built from Utf8 off the main
    // thread by the registered builder (see SetEditorDocumentBuilder); null
    // when none is registered, the text is small or the build failed. Its
    // deleter frees the document, on whichever thread drops the last owner.
    std::shared_ptr<void> EditorDocument;

    // True when `text` is the very text this was made from (same data), which
    // answers at once, even for 40 MB.
    bool IsMadeFrom(const QString& text) const;
};

// Both texts of the displayed item and, when asked for, their comparison.
struct TPreparedDisplay {
    const TSourceInfo* Item = nullptr;
    TPreparedText Original;
    TPreparedText Edited;
    // The comparison of the two texts; null when it was not asked for.
    std::shared_ptr<const TDiffState> Diff;
};

// Builds an editor document from UTF-8 bytes; may run on any thread; null
// when it cannot.
using TEditorDocumentBuilder = std::function<std::shared_ptr<void>(const QByteArray& utf8)>;

// Texts of at least this many UTF-8 bytes get an editor document.
constexpr qsizetype kEditorDocumentMinSize = 2 * 1024 * 1024;

// Registers the builder PrepareText uses for large texts, in place of any
// other; `owner` names the registration for RemoveEditorDocumentBuilder.
void SetEditorDocumentBuilder(const void* owner, TEditorDocumentBuilder builder);
// Removes the builder `owner` registered (no other); returns once no build
// of it is running any more.
void RemoveEditorDocumentBuilder(const void* owner);

// The UTF-8 bytes and line facts of `text` (no markers), with an editor
// document when the text is large and a builder is registered.
TPreparedText PrepareText(const QString& text);

// Prepares both texts of `item` and, with `compare`, compares them and puts
// the markers of each side in place. Spreads its parts over a few threads.
std::shared_ptr<TPreparedDisplay> PrepareDisplay(const TSourceInfo* item, const QString& unedited,
                                                 const QString& edited, bool compare);

} // namespace pyrax
