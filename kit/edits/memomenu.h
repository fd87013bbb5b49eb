#pragma once
// The editors' German context menu. It is built anew each time it is about to
// open, so each entry is enabled only when it can act:
//
//   Rückgängig, Wiederherstellen | Ausschneiden, Kopieren, Einfügen, Löschen,
//   [| for memos of kind mkScintilla] Alles auswählen, Alles kopieren
//
// The captions pass through the translation manager when the menu is built.

#include "kit/edits/editcommands.h"

#include <QtWidgets/QMenu>

namespace pyrax {

// The two editor kinds of the program: the memos of the settings frames and
// the line-filter rows (mkSynEdit), and the editors of the preview and the
// search in files (mkScintilla), whose menu has a separator before "Alles
// auswählen" and gives the editor the focus back after it acted.
enum class TMemoMenuKind { mkSynEdit, mkScintilla };

class TMemoPopupMenu : public QMenu {
    Q_OBJECT

public:
    // A menu for `memo`, which owns it; `target` is the memo's command
    // interface (usually the memo itself) and must live as long as the menu.
    TMemoPopupMenu(QWidget* memo, IEditCommandTarget* target, TMemoMenuKind kind);

    // The editor the menu belongs to.
    QWidget* Memo() const { return FMemo; }
    TMemoMenuKind Kind() const { return FKind; }

    // Builds the entries for the editor's present state (done on every
    // opening; public for callers that inspect the menu without opening it).
    void Rebuild();

    // The entry of `command` after the last Rebuild(), or null.
    QAction* ActionOf(TEditCommand command) const;

private:
    void Execute(TEditCommand command);

    QWidget* FMemo;
    IEditCommandTarget* FTarget;
    TMemoMenuKind FKind;
};

} // namespace pyrax
