#pragma once
// The program's multi-line editors on QScintilla, and the routines that give
// them the kit's context menu and options.
//
// Both kinds hold CR LF line breaks: Return types CR LF and pasted or dropped
// text is converted to CR LF, because the engine splits multi-line values at
// CR LF. Text set by the program is kept as given (the preview shows a file's
// own breaks). They show the system's fixed font and start with the kit's
// German context menu (TMemoPopupMenu). Their colours are the system's view
// colours (and follow a change of the colour scheme) until a window gives
// one a paper colour of its own: then text, caret and selection take fixed
// colours that read on it.
//
//   TSynEditMemo      the memos of the settings frames and line-filter rows:
//                     no margin, tab width 4, scroll width follows the text
//   TScintillaEditor  the editors of the preview and the search in files;
//                     line numbers on request

#include "kit/edits/editcommands.h"
#include "kit/edits/memomenu.h"

#include <Qsci/qsciscintilla.h>

namespace pyrax {

class TCustomMemo : public QsciScintilla, public IEditCommandTarget {
    Q_OBJECT
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)
    Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
    TCustomMemo(TMemoMenuKind kind, QWidget* parent);

    // The editor's context menu; a new menu replaces (and frees) the old one.
    TMemoPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TMemoPopupMenu* menu);

    // Tab inserts a tab character (not while read-only); otherwise Tab and
    // Shift+Tab move the focus. Control+Tab and Control+Shift+Tab always do.
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }
    // Return inserts a line break; otherwise Return goes to the window (a
    // default button, say) and the text keeps a single line.
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    // Long lines wrap at word boundaries.
    bool WordWrap() const;
    void SetWordWrap(bool value);

    // Sets the font of the text and of the margins.
    void SetEditorFont(const QFont& font);

    // The ground of the text: a fixed colour, on which the text is black (or
    // whatever reads on it), the caret too, and selected text lies on a fixed
    // light blue; an invalid colour gives back the system's colours.
    QColor PaperColor() const { return FPaperColor; }
    void SetPaperColor(const QColor& paper);
    // The colour of the text as it is drawn now (the default style's).
    QColor TextColor() const;

    // Where the context menu opens when it is asked for by keyboard: below
    // the caret, in global coordinates.
    QPoint CaretMenuPosition() const;

    // The menu's view of the editor and its commands (IEditCommandTarget).
    TEditMenuState EditMenuState() const override;
    void ExecuteEditCommand(TEditCommand command) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    // Called after SetEditorFont gave the text and the margins a new font.
    virtual void EditorFontChanged() {}

private:
    // Whether Tab inserts a tab here (rather than moving the focus).
    bool KeepsTab() const;
    // Text, paper, caret and selection from PaperColor or the palette.
    void ApplyColors();

    TMemoMenuKind FMenuKind;
    TMemoPopupMenu* FPopupMenu = nullptr;
    bool FWantTabs = false;
    bool FWantReturns = true;
    QColor FPaperColor;
};

class TSynEditMemo : public TCustomMemo {
    Q_OBJECT

public:
    explicit TSynEditMemo(QWidget* parent = nullptr);
};

class TScintillaEditor : public TCustomMemo {
    Q_OBJECT
    Q_PROPERTY(bool LineNumbers READ LineNumbers WRITE SetLineNumbers)

public:
    explicit TScintillaEditor(QWidget* parent = nullptr);

    // A margin at the left with the line numbers: as wide as the widest
    // number needs in the margin's font, with a digit's room beside it, and
    // never narrower than 50 design pixels. It follows the line count, the
    // font and the zoom by itself; a window that replaces the text without
    // change notices emits textChanged() afterwards (or calls
    // UpdateLineNumberWidth), so the margin follows that text too.
    bool LineNumbers() const { return FLineNumbers; }
    void SetLineNumbers(bool value);
    // Measures the margin again for the current text, font and zoom.
    void UpdateLineNumberWidth();
    // The width the line-number margin needs for `lineCount` lines in the
    // margin's current font and zoom.
    int LineNumberWidthFor(int lineCount) const;

protected:
    void EditorFontChanged() override;

private:
    bool FLineNumbers = false;
};

// The routines below take one editor or any widget, below which they prepare
// every editor of their kind (at any depth, in creation order; the widget
// itself included).

// Gives every TSynEditMemo a new context menu.
void AttachSynEditPopupMenu(QWidget* root);
// Gives every TSynEditMemo the kit's options: Alt selects columns, dragging
// moves or copies the selection, the system's fixed font in the size of the
// system's user-interface font.
void ApplySynEditOptions(QWidget* root);
// When `remove` is set and the memo's text holds a CR LF, removes every
// CR LF (one undo step) and puts the caret at the end; else changes nothing.
// A frame calls it with its regular-expression switch, which makes the
// search term one line.
void RemoveSynEditLineBreaks(TSynEditMemo* memo, bool remove);
// Gives every TScintillaEditor a new context menu.
void AttachScintillaPopupMenu(QWidget* root);
// Visits every TScintillaEditor and leaves it as it is: those editors keep
// the options their windows give them. Kept so that every preparation of a
// window reads alike.
void ApplyScintillaOptions(QWidget* root);

} // namespace pyrax
