#pragma once
// The replace and insert workers. A TStringReplacer replaces a part of a text
// by a new text and a TStringInserter inserts a new text into a text. The new
// text comes from a TInsertPatternInfo: a fixed text, a part copied from the
// text being edited, line breaks, the next value of a sequence or the next
// line of a list. The engine calls Replace or Insert once for the whole text
// or once for each line's text.
//
// A sequence or a list moves on only when something was replaced or inserted,
// so lines that the worker leaves alone do not use up values. Each worker
// holds the running state of one operation: give each run its own worker.

#include "runtime/text/sequences.h"
#include "runtime/text/stringslib.h"
#include "runtime/text/stringutils.h"
#include "runtime/text/textoperationtypes.h"
#include "runtime/text/textparts.h"

#include <QtCore/QString>

#include <cstdint>

namespace pyrax {

// What a replace addresses.
struct TReplaceInfo {
    TPositionsInfo FPosInfo;
    TPartTextInfo FPartTextInfo;
    TPartTypeInfo FPartTypeInfo;
    TReplaceOperation FReplaceOperation = TReplaceOperation::reoReplaceOccurrences;
    // The term and which of its occurrences.
    TTextInfo FOcrInfo;
    TCharTypeInfo FCharTypeInfo;
    TRegExInfo FRegExInfo;

    // Replaces the addressed part of `text` by newText. Found when the part
    // was located (for the whole text and the line breaks: when the text changed).
    TReplaceResult Apply(const QString& text, const QString& newText) const;
};

// Where an insert puts the new text.
struct TInsertInfo {
    TPositionsInfo FPosInfo;
    TInsertOperation FInsertOperation = TInsertOperation::inoInsertBeforeText;
    TPartTextInfo FTextPartInfo;
    TPartTypeInfo FPartTypeInfo;

    // Inserts newText into `text` where FInsertOperation says; found when a
    // place to insert was located.
    TReplaceResult Apply(const QString& text, const QString& newText) const;
};

// What the new text of a replace or insert is.
struct TInsertPatternInfo {
    QString FText;
    TTextInfo FTextInfo;
    TPartTextInfo FPartTextInfo;
    TPartTypeInfo FPartTypeInfo;
    TPositionsInfo FPosInfo;
    TInsertPatternOperation FInsertPatternOperation = TInsertPatternOperation::inpInsertText;
    TSequenceInfo FSequenceInfo;
    TCharTypeInfo FCharTypeInfo;
    TRegExInfo FRegExInfo;
    TLineBreak FLineBreak = TLineBreak::lbrAuto;
    std::int32_t FLineBreakCount = 1;
    TLinesAsColumnInfo FLinesAsColumnInfo;

    // The new text for the edited `text`; a sequence value is the one of the
    // key folder, extension, name.
    QString GetPatternText(const QString& text, const QString& folder = {}, const QString& extension = {},
                           const QString& name = {}) const;
    // False only for a list of lines that is used up: then there is no new text.
    bool HasPatternText() const;
    // Moves the sequence (of the key) or the list on; other new texts have no state.
    void Advance(const QString& folder, const QString& extension, const QString& name);
    // Starts the sequence again for every key and the list at its first line.
    void Reset();
};

// Replaces every line break (CR LF, CR, LF) by newText in one pass, so breaks
// inside newText are never replaced again; when newText itself holds CR LF
// only the CR LF pairs are replaced. Found when the text changed.
TReplaceResult ReplaceLineBreaks(const QString& text, const QString& newText);

// Puts newText before (`before`), behind (`behind`) or around every character
// of `text` that is one of `chars` (compared exactly); found when such a
// character occurs.
TReplaceResult InsertAtChars(const QString& text, QStringView chars, const QString& newText, bool before, bool behind);

class TStringReplacer {
public:
    TReplaceInfo FReplaceInfo;
    TInsertPatternInfo FInsertPatternInfo;

    // Replaces as FReplaceInfo says in `text`; the sequence key is folder and
    // extension. The sequence or list moves on when something was found.
    TReplaceResult Replace(const QString& text, const QString& folder = {}, const QString& extension = {});
    // The same applied to `extension` (the new text is still taken from
    // `text`); the result is the new extension.
    TReplaceResult ReplaceExtension(const QString& text, const QString& folder, const QString& extension);
    // Starts the sequence and the list again.
    void Reset() { FInsertPatternInfo.Reset(); }
};

class TStringInserter {
public:
    TInsertInfo FInsertInfo;
    TInsertPatternInfo FInsertPatternInfo;

    // Inserts as FInsertInfo says into `text`; the sequence key is folder,
    // extension and the text itself as name. The sequence or list moves on
    // when something was inserted.
    TReplaceResult Insert(const QString& text, const QString& folder = {}, const QString& extension = {});
    // Starts the sequence and the list again.
    void Reset() { FInsertPatternInfo.Reset(); }
};

} // namespace pyrax
