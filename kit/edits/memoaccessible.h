#pragma once
// What screen readers learn about the memos and editors (kit/edits/memo.h): an
// editable or read-only multi-line text with Qt's text interfaces.
//
// Qt counts text in UTF-16 units, the editors in UTF-8 bytes. The
// conversions go through the editor's index of UTF-16 units per line,
// made when an assistive tool first asks: each answer costs a look-up in
// that index and a walk along one line, never along the whole text, so a
// 40 MB preview answers as fast as a memo. The caret and selection events
// of a text just put in (the caret at its start) need no index. Every
// offset from 0 to the character count (the end) has a rectangle; offsets
// outside have none.

#include <QtCore/QRect>

class QAccessibleInterface;
class QsciScintilla;

namespace pyrax {

class TCustomMemo;

// The accessible interface of `memo` (the kit's factory hands it out).
QAccessibleInterface* NewMemoAccessible(TCustomMemo* memo);

// Installs, once, the factory that gives every memo the interface of
// NewMemoAccessible; the memos call it as they are created.
void InstallMemoAccessibility();

// Reports the caret, the selection and inserted and removed text of `memo`
// to assistive tools while any listens. The memo calls it once.
void ReportMemoChanges(TCustomMemo* memo);

// Conversions between the editor's byte positions and Qt's UTF-16 offsets.
class TEditorOffsets {
public:
    explicit TEditorOffsets(const QsciScintilla* editor);

    // The offset of byte position `position` (clamped to the text).
    long OffsetOfPosition(long position) const;
    // The byte position of `offset`; -1 outside 0..Count(). An offset between
    // the two units of a character outside the basic plane gives the
    // character's start.
    long PositionOfOffset(long offset) const;
    // The number of UTF-16 units of the text.
    long Count() const;

private:
    long Send(unsigned int message, long wParam = 0, long lParam = 0) const;
    // Makes the document's index of UTF-16 units per line, unless it has one.
    void NeedIndex() const;

    const QsciScintilla* FEditor;
    bool FUtf8 = true;
};

// The rectangle of the character at `offset` in the editor's viewport
// coordinates: its advance on its line, a blank's width for a line end and
// for the end of the text; null outside 0..count.
QRect CharacterRectInViewport(const QsciScintilla* editor, long offset);

} // namespace pyrax
