/*
 * Decides which edit-menu commands are available for a TEditMenuState. It supplies their German
 * captions from one table, which also registers those captions with the language manager for
 * translation.
 */
#include "kit/editcommands.h"

namespace pyrax {

namespace {

struct TCommandCaption {
    TEditCommand Command;
    const char16_t* Caption;
};

// A command missing from this table gets an empty caption from EditCommandCaption and is not
// registered for translation.
constexpr TCommandCaption kCaptions[] = {
    { TEditCommand::ecUndo, u"Rückgängig" },
    { TEditCommand::ecRedo, u"Wiederherstellen" },
    { TEditCommand::ecCut, u"Ausschneiden" },
    { TEditCommand::ecCopy, u"Kopieren" },
    { TEditCommand::ecPaste, u"Einfügen" },
    { TEditCommand::ecDelete, u"Löschen" },
    { TEditCommand::ecSelectAll, u"Alles auswählen" },
    { TEditCommand::ecCopyAll, u"Alles kopieren" },
};

} // namespace

// Commands that change the text also require !ReadOnly. Copy needs only a selection, and Paste
// does not look at the clipboard.
bool IsEditCommandEnabled(TEditCommand command, const TEditMenuState& state)
{
    switch (command) {
    case TEditCommand::ecUndo: return state.CanUndo && !state.ReadOnly;
    case TEditCommand::ecRedo: return state.CanRedo && !state.ReadOnly;
    case TEditCommand::ecCut:
    case TEditCommand::ecDelete: return state.HasSelection && !state.ReadOnly;
    case TEditCommand::ecCopy: return state.HasSelection;
    case TEditCommand::ecPaste: return !state.ReadOnly;
    case TEditCommand::ecSelectAll:
    case TEditCommand::ecCopyAll: return state.HasText;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

QString EditCommandCaption(TEditCommand command)
{
    // Linear search that returns the first entry matching the command.
    for (const TCommandCaption& entry : kCaptions) {
        if (entry.Command == command)
            return QString::fromUtf16(entry.Caption);
    }
    return QString();
}

void RegisterEditMenuTexts(TLanguageManager& manager)
{
    for (const TCommandCaption& entry : kCaptions)
        manager.Add(QString::fromUtf16(entry.Caption));
}

} // namespace pyrax
