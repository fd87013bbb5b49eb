#include "kit/edits/memo.h"

#include "kit/base/accessibility.h"
#include "kit/base/contrast.h"
#include "kit/base/dpi.h"
#include "kit/edits/memoaccessible.h"
#include "kit/panels/kitaccessible.h"
#include "runtime/gui/fonts.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

#include <algorithm>
#include <cstdint>

namespace pyrax {

namespace {

constexpr int kTabWidth = 4;
constexpr int kLineNumberMargin = 0;
// The line-number margin of the windows' designs.
constexpr int kLineNumberDesignWidth = 50;
// Selected text on a paper of the window's own.
const QColor kFixedSelection(170, 205, 245);

// The editors' fixed-pitch font in the size of the user-interface font.
QFont MemoFont()
{
    return GetFixedPitchFont();
}

// Calls `prepare` for `widget` and every widget below it that is a T.
template <class T, class F>
void ForEachEditor(QWidget* widget, const F& prepare)
{
    if (!widget)
        return;
    if (auto* editor = qobject_cast<T*>(widget))
        prepare(editor);
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            ForEachEditor<T>(w, prepare);
    }
}

// Scintilla draws the selection in a fixed light grey, its text still in the
// selection's text colour (white on grey), as soon as another program owns
// the X primary selection; QScintilla learns that from the clipboard's
// selection signal. Cut off, the kit's editors keep their selection look as
// Qt's own text fields do. Each new editor connects anew.
void KeepSelectionLook()
{
    QObject::disconnect(QGuiApplication::clipboard(), QMetaMethod::fromSignal(&QClipboard::selectionChanged), nullptr,
                        QMetaMethod());
}

} // namespace

TCustomMemo::TCustomMemo(TMemoMenuKind kind, QWidget* parent) : QsciScintilla(parent), FMenuKind(kind)
{
    setUtf8(true);
    setEolMode(EolWindows);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    setEolVisibility(false);
    setTabWidth(kTabWidth);
    setIndentationsUseTabs(true);
    setAutoIndent(false);
    // No margin at all unless a kind asks for one; a little room between
    // the border (or the line numbers) and the text.
    for (int margin = 0; margin < margins(); ++margin)
        setMarginWidth(margin, 0);
    SendScintilla(SCI_SETMARGINLEFT, 0UL, static_cast<long>(ScaleForDpi(3)));
    // The horizontal scroll range follows the longest line shown.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SetEditorFont(MemoFont());
    ApplyColors();
    KeepSelectionLook();
    SetPopupMenu(new TMemoPopupMenu(this, this, kind));
    // The kit's own text interface, not the editor component's (which
    // answers every offset with one rectangle and fails at the end).
    InstallKitAccessibility();
    InstallMemoAccessibility();
    setProperty(kReadsLabelNameProperty, true);
    ReportMemoChanges(this);
}

void TCustomMemo::SetPopupMenu(TMemoPopupMenu* menu)
{
    if (menu == FPopupMenu)
        return;
    if (FPopupMenu)
        FPopupMenu->deleteLater();
    FPopupMenu = menu;
}

bool TCustomMemo::WordWrap() const
{
    return wrapMode() != WrapNone;
}

void TCustomMemo::SetWordWrap(bool value)
{
    setWrapMode(value ? WrapWord : WrapNone);
}

void TCustomMemo::SetEditorFont(const QFont& font)
{
    QsciScintilla::setFont(font);
    setMarginsFont(font);
    EditorFontChanged();
}

void TCustomMemo::SetPaperColor(const QColor& paper)
{
    FPaperColor = paper;
    ApplyColors();
}

QColor TCustomMemo::TextColor() const
{
    const long bgr = SendScintilla(SCI_STYLEGETFORE, static_cast<unsigned long>(STYLE_DEFAULT));
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void TCustomMemo::ApplyColors()
{
    const bool fixed = FPaperColor.isValid();
    const QColor paper = fixed ? FPaperColor : palette().color(QPalette::Base);
    const QColor text = fixed ? ReadableTextColor(QColor(0, 0, 0), { paper }) : palette().color(QPalette::Text);
    for (const int style : { int(STYLE_DEFAULT), 0 }) {
        SendScintilla(SCI_STYLESETBACK, style, paper);
        SendScintilla(SCI_STYLESETFORE, style, text);
    }
    setCaretForegroundColor(text);
    const QColor selection = fixed ? kFixedSelection : palette().color(QPalette::Highlight);
    setSelectionBackgroundColor(selection);
    setSelectionForegroundColor(fixed ? ReadableTextColor(text, { selection })
                                      : palette().color(QPalette::HighlightedText));
}

void TCustomMemo::changeEvent(QEvent* event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !FPaperColor.isValid())
        ApplyColors();
}

QPoint TCustomMemo::CaretMenuPosition() const
{
    auto* self = const_cast<TCustomMemo*>(this);
    const long position = self->SendScintilla(SCI_GETCURRENTPOS);
    const int x = static_cast<int>(self->SendScintilla(SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = static_cast<int>(self->SendScintilla(SCI_POINTYFROMPOSITION, 0UL, position));
    const int lineHeight = static_cast<int>(self->SendScintilla(SCI_TEXTHEIGHT, 0UL, 0L));
    return viewport()->mapToGlobal(QPoint(x, y + lineHeight));
}

TEditMenuState TCustomMemo::EditMenuState() const
{
    auto* self = const_cast<TCustomMemo*>(this);
    TEditMenuState state;
    state.HasSelection = self->SendScintilla(SCI_GETSELECTIONEMPTY) == 0;
    state.HasText = length() > 0;
    state.ReadOnly = isReadOnly();
    state.CanUndo = isUndoAvailable();
    state.CanRedo = isRedoAvailable();
    return state;
}

void TCustomMemo::ExecuteEditCommand(TEditCommand command)
{
    switch (command) {
    case TEditCommand::ecUndo:
        undo();
        break;
    case TEditCommand::ecRedo:
        redo();
        break;
    case TEditCommand::ecCut:
        cut();
        break;
    case TEditCommand::ecCopy:
        copy();
        break;
    case TEditCommand::ecPaste:
        paste();
        break;
    case TEditCommand::ecDelete:
        removeSelectedText();
        break;
    case TEditCommand::ecSelectAll:
        selectAll(true);
        break;
    case TEditCommand::ecCopyAll:
        selectAll(true);
        copy();
        break;
    }
}

void TCustomMemo::contextMenuEvent(QContextMenuEvent* event)
{
    if (!FPopupMenu) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? CaretMenuPosition() : event->globalPos();
    FPopupMenu->popup(at);
    event->accept();
}

bool TCustomMemo::KeepsTab() const
{
    return FWantTabs && !isReadOnly();
}

void TCustomMemo::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !FWantReturns) {
        event->ignore();
        return;
    }
    // Tab moves the focus on where it inserts nothing; Control+Tab always
    // does, so no editor is a trap for the keyboard.
    const bool isTab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::ShiftModifier;
    if (isTab && (modifiers == Qt::ControlModifier || (modifiers == Qt::NoModifier && !KeepsTab()))) {
        const bool backwards = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!backwards);
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

bool TCustomMemo::focusNextPrevChild(bool next)
{
    if (KeepsTab())
        return false;
    return QWidget::focusNextPrevChild(next);
}

TSynEditMemo::TSynEditMemo(QWidget* parent) : TCustomMemo(TMemoMenuKind::mkSynEdit, parent)
{
}

TScintillaEditor::TScintillaEditor(QWidget* parent) : TCustomMemo(TMemoMenuKind::mkScintilla, parent)
{
    SetWantTabs(true);
    connect(this, &QsciScintilla::linesChanged, this, &TScintillaEditor::UpdateLineNumberWidth);
    // Also the notice a window gives after putting a text in silently.
    connect(this, &QsciScintilla::textChanged, this, &TScintillaEditor::UpdateLineNumberWidth);
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, &TScintillaEditor::UpdateLineNumberWidth);
}

void TScintillaEditor::SetLineNumbers(bool value)
{
    FLineNumbers = value;
    setMarginType(kLineNumberMargin, NumberMargin);
    setMarginLineNumbers(kLineNumberMargin, value);
    if (value)
        UpdateLineNumberWidth();
    else
        setMarginWidth(kLineNumberMargin, 0);
}

int TScintillaEditor::LineNumberWidthFor(int lineCount) const
{
    const int digits = static_cast<int>(QString::number(std::max(1, lineCount)).size());
    // Nines are the widest digits in most fonts; the extra one is the room
    // on both sides of the number (Scintilla keeps a few pixels at the right).
    const QByteArray widest(digits + 1, '9');
    const int measured =
        static_cast<int>(SendScintilla(SCI_TEXTWIDTH, static_cast<uintptr_t>(STYLE_LINENUMBER), widest.constData()));
    return std::max(ScaleForDpi(kLineNumberDesignWidth), measured);
}

void TScintillaEditor::UpdateLineNumberWidth()
{
    if (!FLineNumbers)
        return;
    const int width = LineNumberWidthFor(lines());
    if (width != marginWidth(kLineNumberMargin))
        setMarginWidth(kLineNumberMargin, width);
}

void TScintillaEditor::EditorFontChanged()
{
    UpdateLineNumberWidth();
}

void AttachSynEditPopupMenu(QWidget* root)
{
    ForEachEditor<TSynEditMemo>(
        root, [](TSynEditMemo* memo) { memo->SetPopupMenu(new TMemoPopupMenu(memo, memo, TMemoMenuKind::mkSynEdit)); });
}

void ApplySynEditOptions(QWidget* root)
{
    ForEachEditor<TSynEditMemo>(root, [](TSynEditMemo* memo) {
        // Alt with a drag selects a rectangle (Scintilla's own modifier on
        // Qt); pressing Alt during a drag switches to it as well.
        memo->SendScintilla(QsciScintillaBase::SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1UL);
        memo->SetEditorFont(MemoFont());
    });
}

void RemoveSynEditLineBreaks(TSynEditMemo* memo, bool remove)
{
    if (!memo || !remove)
        return;
    const QString text = memo->text();
    if (!text.contains(QLatin1String("\r\n")))
        return;
    QString joined = text;
    joined.remove(QLatin1String("\r\n"));
    // Replaced through the selection, so the change is one undo step (setText
    // would empty the undo history).
    memo->beginUndoAction();
    memo->selectAll(true);
    memo->replaceSelectedText(joined);
    memo->endUndoAction();
    memo->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
}

void AttachScintillaPopupMenu(QWidget* root)
{
    ForEachEditor<TScintillaEditor>(root, [](TScintillaEditor* editor) {
        editor->SetPopupMenu(new TMemoPopupMenu(editor, editor, TMemoMenuKind::mkScintilla));
    });
}

void ApplyScintillaOptions(QWidget* root)
{
    ForEachEditor<TScintillaEditor>(root, [](TScintillaEditor*) {});
}

} // namespace pyrax
