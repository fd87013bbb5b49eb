#include "kit/edits/memoaccessible.h"

#include "kit/base/accessibility.h"
#include "kit/edits/accessibletextpiece.h"
#include "kit/edits/memo.h"

#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace pyrax {

namespace {

using Sci = QsciScintillaBase;

// A text up to this size (UTF-8 bytes) is also the control's value; a
// larger one is read only through the text interface.
constexpr long kValueLimit = 64 * 1024;
// About this many units on either side of an offset are read to find a
// word, sentence or line around it.
constexpr long kBoundaryWindow = 4096;
// Positions up to here are converted by counting from the text's start
// while the document has no index of UTF-16 units per line.
constexpr long kCountedWithoutIndex = 64 * 1024;

long SendTo(const QsciScintilla* editor, unsigned int message, long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

enum class TBoundaryKind { bkBefore, bkAt, bkAfter };

class TMemoAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TMemoAccessible(TCustomMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = true;
        if (Memo()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && !Memo()->property(kAccessibleNameTextProperty).isValid()) {
            const QString byLabel = Memo()->property(kLabelNameProperty).toString();
            if (!byLabel.isEmpty())
                return byLabel;
        }
        if (kind == QAccessible::Value) {
            if (Memo()->length() > kValueLimit)
                return {};
            return Memo()->text();
        }
        return QAccessibleWidget::text(kind);
    }

    // --- selection and caret

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || selectionCount() == 0)
            return;
        const TEditorOffsets offsets(Memo());
        *startOffset = Clamped(offsets.OffsetOfPosition(Send(Sci::SCI_GETSELECTIONSTART)));
        *endOffset = Clamped(offsets.OffsetOfPosition(Send(Sci::SCI_GETSELECTIONEND)));
    }

    int selectionCount() const override { return Send(Sci::SCI_GETSELECTIONEMPTY) ? 0 : 1; }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Send(Sci::SCI_SETEMPTYSELECTION, Send(Sci::SCI_GETCURRENTPOS));
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        const TEditorOffsets offsets(Memo());
        const long start = offsets.PositionOfOffset(startOffset);
        const long end = offsets.PositionOfOffset(endOffset);
        if (selectionIndex != 0 || start < 0 || end < 0)
            return;
        Send(Sci::SCI_SETSEL, start, end);
    }

    int cursorPosition() const override
    {
        return Clamped(TEditorOffsets(Memo()).OffsetOfPosition(Send(Sci::SCI_GETCURRENTPOS)));
    }

    void setCursorPosition(int position) override
    {
        const long target = TEditorOffsets(Memo()).PositionOfOffset(position);
        if (target >= 0)
            Send(Sci::SCI_GOTOPOS, target);
    }

    // --- text

    QString text(int startOffset, int endOffset) const override
    {
        const TEditorOffsets offsets(Memo());
        const long start = offsets.PositionOfOffset(startOffset);
        const long end = offsets.PositionOfOffset(endOffset);
        if (start < 0 || end < start)
            return {};
        return Memo()->text(static_cast<int>(start), static_cast<int>(end));
    }

    int characterCount() const override { return Clamped(TEditorOffsets(Memo()).Count()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        return Boundary(TBoundaryKind::bkBefore, offset, type, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        return Boundary(TBoundaryKind::bkAt, offset, type, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        return Boundary(TBoundaryKind::bkAfter, offset, type, startOffset, endOffset);
    }

    // --- geometry

    QRect characterRect(int offset) const override
    {
        const QRect rect = CharacterRectInViewport(Memo(), offset);
        if (rect.isNull())
            return {};
        return QRect(Memo()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Memo()->viewport()->mapFromGlobal(point);
        const long position = Send(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, local.x(), local.y());
        return position < 0 ? -1 : Clamped(TEditorOffsets(Memo()).OffsetOfPosition(position));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        const TEditorOffsets offsets(Memo());
        const long start = offsets.PositionOfOffset(startIndex);
        const long end = offsets.PositionOfOffset(endIndex);
        if (start >= 0 && end >= 0)
            Send(Sci::SCI_SCROLLRANGE, end, start);
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // One look for the whole text: no attributes of its own.
        *startOffset = *endOffset = offset;
        return {};
    }

    // --- editing (refused while read-only)

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }

    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (Memo()->isReadOnly())
            return;
        const TEditorOffsets offsets(Memo());
        const long start = offsets.PositionOfOffset(startOffset);
        const long end = offsets.PositionOfOffset(endOffset);
        if (start < 0 || end < start)
            return;
        const QByteArray bytes = text.toUtf8();
        Send(Sci::SCI_SETTARGETRANGE, start, end);
        Memo()->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    }

private:
    TCustomMemo* Memo() const { return static_cast<TCustomMemo*>(widget()); }

    long Send(unsigned int message, long wParam = 0, long lParam = 0) const
    {
        return SendTo(Memo(), message, wParam, lParam);
    }

    static int Clamped(long value) { return static_cast<int>(std::clamp<long>(value, 0, INT_MAX)); }

    // The window edge at `offset`, moved out to its line's start (or end)
    // when that lies within another window's width: words, sentences and
    // lines near the offset are read whole, a single endless line is not.
    long WindowEdge(const TEditorOffsets& offsets, long offset, bool end) const
    {
        const long position = offsets.PositionOfOffset(offset);
        const long line = Send(Sci::SCI_LINEFROMPOSITION, position);
        const long lineEdge = end ? (line + 1 < Send(Sci::SCI_GETLINECOUNT) ? Send(Sci::SCI_POSITIONFROMLINE, line + 1)
                                                                            : Send(Sci::SCI_GETLENGTH))
                                  : Send(Sci::SCI_POSITIONFROMLINE, line);
        const long edge = offsets.OffsetOfPosition(lineEdge);
        return std::abs(edge - offset) <= kBoundaryWindow ? edge : offset;
    }

    // The text around `offset` by Qt's rules of `type`, read from a window of
    // a few thousand units around it only.
    QString Boundary(TBoundaryKind kind, int offset, QAccessible::TextBoundaryType type, int* startOffset,
                     int* endOffset) const
    {
        *startOffset = *endOffset = -1;
        const TEditorOffsets offsets(Memo());
        const long count = offsets.Count();
        if (offset == -1) // Qt's word for the end
            offset = static_cast<int>(count);
        if (type == QAccessible::NoBoundary) {
            if (kind != TBoundaryKind::bkAt)
                return {};
            *startOffset = 0;
            *endOffset = Clamped(count);
            return text(0, Clamped(count));
        }
        if (offset < 0 || offset > count)
            return {};
        // Qt's own rule loops for ever on the word or sentence at the very
        // end; there is none, as there is no character.
        if (offset == count && kind == TBoundaryKind::bkAt
            && (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary))
            return {};
        const long windowStart = WindowEdge(offsets, std::max(0L, offset - kBoundaryWindow), false);
        const long windowEnd = WindowEdge(offsets, std::min(count, offset + kBoundaryWindow), true);
        const TAccessibleTextPiece piece(text(Clamped(windowStart), Clamped(windowEnd)));
        const int inPiece = Clamped(offset - windowStart);
        int start = -1;
        int end = -1;
        QString found;
        switch (kind) {
        case TBoundaryKind::bkBefore:
            found = piece.textBeforeOffset(inPiece, type, &start, &end);
            break;
        case TBoundaryKind::bkAt:
            found = piece.textAtOffset(inPiece, type, &start, &end);
            break;
        case TBoundaryKind::bkAfter:
            found = piece.textAfterOffset(inPiece, type, &start, &end);
            break;
        }
        if (start < 0)
            return {};
        *startOffset = Clamped(start + windowStart);
        *endOffset = Clamped(end + windowStart);
        return found;
    }
};

} // namespace

TEditorOffsets::TEditorOffsets(const QsciScintilla* editor) : FEditor(editor)
{
    FUtf8 = Send(Sci::SCI_GETCODEPAGE) == Sci::SC_CP_UTF8;
}

long TEditorOffsets::Send(unsigned int message, long wParam, long lParam) const
{
    return SendTo(FEditor, message, wParam, lParam);
}

void TEditorOffsets::NeedIndex() const
{
    // The index is the document's: a document the editor switches to gets
    // its own when it is first asked about. Making it reads the whole text
    // (a tenth of a second for 40 MB), so only what needs it makes it.
    if (FUtf8 && !(Send(Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16))
        Send(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

long TEditorOffsets::OffsetOfPosition(long position) const
{
    position = std::clamp(position, 0L, Send(Sci::SCI_GETLENGTH));
    if (!FUtf8)
        return position;
    // Near the start (where a new text puts the caret) the units are counted
    // without the index: reporting the caret of a new 40 MB text then costs
    // nothing.
    if (position <= kCountedWithoutIndex && !(Send(Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16))
        return Send(Sci::SCI_COUNTCODEUNITS, 0, position);
    NeedIndex();
    const long line = Send(Sci::SCI_LINEFROMPOSITION, position);
    return Send(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16)
           + Send(Sci::SCI_COUNTCODEUNITS, Send(Sci::SCI_POSITIONFROMLINE, line), position);
}

long TEditorOffsets::PositionOfOffset(long offset) const
{
    if (offset < 0 || offset > Count())
        return -1;
    if (!FUtf8)
        return offset;
    NeedIndex();
    const long line = Send(Sci::SCI_LINEFROMINDEXPOSITION, offset, Sci::SC_LINECHARACTERINDEX_UTF16);
    const long lineOffset = Send(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16);
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, line);
    if (offset == lineOffset)
        return lineStart;
    const long position = Send(Sci::SCI_POSITIONRELATIVECODEUNITS, lineStart, offset - lineOffset);
    if (position > lineStart)
        return position;
    // Between the two units of a character outside the basic plane (the
    // editor answers 0): the character's start.
    return Send(Sci::SCI_POSITIONRELATIVECODEUNITS, lineStart, offset - lineOffset - 1);
}

long TEditorOffsets::Count() const
{
    return OffsetOfPosition(Send(Sci::SCI_GETLENGTH));
}

QRect CharacterRectInViewport(const QsciScintilla* editor, long offset)
{
    const TEditorOffsets offsets(editor);
    const long position = offsets.PositionOfOffset(offset);
    if (position < 0)
        return {};
    const long length = SendTo(editor, Sci::SCI_GETLENGTH);
    const long line = SendTo(editor, Sci::SCI_LINEFROMPOSITION, position);
    const long lineEnd = SendTo(editor, Sci::SCI_GETLINEENDPOSITION, line);
    const int blank = static_cast<int>(editor->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, " "));
    // The LF of a CR LF has no place of its own in the editor (it answers
    // the line's start, the first character's place): it stands a blank
    // right of the CR.
    const long shownAt = std::min(position, lineEnd);
    const int x = static_cast<int>(SendTo(editor, Sci::SCI_POINTXFROMPOSITION, 0, shownAt))
                  + blank * static_cast<int>(position - shownAt);
    const int y = static_cast<int>(SendTo(editor, Sci::SCI_POINTYFROMPOSITION, 0, shownAt));
    const int height = static_cast<int>(SendTo(editor, Sci::SCI_TEXTHEIGHT, line));
    // A character's advance on its line; a line end, the end of the text and
    // a character wrapped onto the next row are a blank wide.
    int width = blank;
    if (position < lineEnd && position < length) {
        const long next = SendTo(editor, Sci::SCI_POSITIONAFTER, position);
        const int nextX = static_cast<int>(SendTo(editor, Sci::SCI_POINTXFROMPOSITION, 0, next));
        const int nextY = static_cast<int>(SendTo(editor, Sci::SCI_POINTYFROMPOSITION, 0, next));
        if (nextY == y && nextX > x)
            width = nextX - x;
    }
    return QRect(x, y, std::max(1, width), std::max(1, height));
}

QAccessibleInterface* NewMemoAccessible(TCustomMemo* memo)
{
    return new TMemoAccessible(memo);
}

void InstallMemoAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* memo = qobject_cast<TCustomMemo*>(object);
            return memo ? NewMemoAccessible(memo) : nullptr;
        });
        return true;
    }();
    (void)installed;
}

void ReportMemoChanges(TCustomMemo* memo)
{
    QObject::connect(memo, &QsciScintilla::cursorPositionChanged, memo, [memo] {
        if (!QAccessible::isActive())
            return;
        const TEditorOffsets offsets(memo);
        QAccessibleTextCursorEvent event(
            memo, static_cast<int>(offsets.OffsetOfPosition(SendTo(memo, Sci::SCI_GETCURRENTPOS))));
        QAccessible::updateAccessibility(&event);
    });
    QObject::connect(memo, &QsciScintilla::selectionChanged, memo, [memo] {
        if (!QAccessible::isActive())
            return;
        const TEditorOffsets offsets(memo);
        QAccessibleTextSelectionEvent event(
            memo, static_cast<int>(offsets.OffsetOfPosition(SendTo(memo, Sci::SCI_GETSELECTIONSTART))),
            static_cast<int>(offsets.OffsetOfPosition(SendTo(memo, Sci::SCI_GETSELECTIONEND))));
        QAccessible::updateAccessibility(&event);
    });
    // Removed text is read just before it goes, where the editor reports
    // that; the preview's editors, which report only the change itself, tell
    // insertions.
    auto removed = std::make_shared<QString>();
    QObject::connect(memo, &QsciScintillaBase::SCN_MODIFIED, memo,
                     [memo, removed](int position, int type, const char* text, int length) {
                         if (!QAccessible::isActive())
                             return;
                         const TEditorOffsets offsets(memo);
                         const int offset = static_cast<int>(offsets.OffsetOfPosition(position));
                         if (type & Sci::SC_MOD_BEFOREDELETE) {
                             *removed = memo->text(position, position + length);
                         } else if (type & Sci::SC_MOD_INSERTTEXT) {
                             const QString inserted =
                                 text ? QString::fromUtf8(text, length) : memo->text(position, position + length);
                             QAccessibleTextInsertEvent event(memo, offset, inserted);
                             QAccessible::updateAccessibility(&event);
                         } else if ((type & Sci::SC_MOD_DELETETEXT) && !removed->isEmpty()) {
                             QAccessibleTextRemoveEvent event(memo, offset, *removed);
                             removed->clear();
                             QAccessible::updateAccessibility(&event);
                         }
                     });
}

} // namespace pyrax
