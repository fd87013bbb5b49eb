#pragma once
// The commands of the editors' context menu (memos and one-line edits) and
// when each of them can act. Pure, so the enabling rules are table-tested.

#include "runtime/system/translation.h"

#include <QtCore/QString>

namespace pyrax {

enum class TEditCommand { ecUndo, ecRedo, ecCut, ecCopy, ecPaste, ecDelete, ecSelectAll, ecCopyAll };

// What an editor can do at the moment its menu opens.
struct TEditMenuState {
    bool HasSelection = false; // the selected text is not empty
    bool HasText = false;      // the whole text is not empty
    bool ReadOnly = false;
    bool CanUndo = false;
    bool CanRedo = false;
};

// Whether `command` can act in `state`:
// undo, redo: available and not read-only; cut, delete: a selection and not
// read-only; copy: a selection; paste: not read-only; select all, copy all:
// some text.
bool IsEditCommandEnabled(TEditCommand command, const TEditMenuState& state);

// The German caption of `command` (not translated): "Rückgängig",
// "Wiederherstellen", "Ausschneiden", "Kopieren", "Einfügen", "Löschen",
// "Alles auswählen", "Alles kopieren".
QString EditCommandCaption(TEditCommand command);

// The translation context of the clipboard's paste entry ("Einfügen" reads
// "Paste" there, where the plain text is the operation "Insert").
inline constexpr char16_t kClipboardContext[] = u"Zwischenablage";

// The translation context of `command`'s caption: kClipboardContext for paste,
// empty (none) for the others.
QString EditCommandContext(TEditCommand command);

// The caption of `command` in the current language (in its context).
QString EditCommandText(TEditCommand command);

// An editor that the context menu drives.
class IEditCommandTarget {
public:
    virtual ~IEditCommandTarget() = default;
    // The editor's state for the menu's enabling.
    virtual TEditMenuState EditMenuState() const = 0;
    // Carries out `command`; copy all selects the whole text and copies it;
    // delete removes the selection without touching the clipboard.
    virtual void ExecuteEditCommand(TEditCommand command) = 0;
};

// Registers the menu's German captions, each in its context.
void RegisterEditMenuTexts(TLanguageManager& manager = TLanguageManager::Instance());

} // namespace pyrax
