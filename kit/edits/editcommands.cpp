/*
 * Maps each context-menu command to its German caption and translation context through one table,
 * and decides from a TEditMenuState whether a command is enabled. The caption, context and text
 * lookups all go through a linear search of that table. Registration walks the same table, so each
 * caption is registered in the context used when it is looked up.
 */
#include "kit/edits/editcommands.h"

namespace pyrax {

namespace {

struct TCommandCaption {
    TEditCommand Command;
    const char16_t* Caption;
    const char16_t* Context;
};

// One row per command, in menu order; only paste has a context, so its caption can be translated
// apart from the other uses of the same word.
constexpr TCommandCaption kCaptions[] = {
    { TEditCommand::ecUndo, u"Rückgängig", u"" },
    { TEditCommand::ecRedo, u"Wiederherstellen", u"" },
    { TEditCommand::ecCut, u"Ausschneiden", u"" },
    { TEditCommand::ecCopy, u"Kopieren", u"" },
    { TEditCommand::ecPaste, u"Einfügen", kClipboardContext },
    { TEditCommand::ecDelete, u"Löschen", u"" },
    { TEditCommand::ecSelectAll, u"Alles auswählen", u"" },
    { TEditCommand::ecCopyAll, u"Alles kopieren", u"" },
};

// Linear search over eight rows; returns nullptr for a command missing from the table, which the
// callers turn into an empty string.
const TCommandCaption* RowOf(TEditCommand command)
{
    for (const TCommandCaption& entry : kCaptions) {
        if (entry.Command == command)
            return &entry;
    }
    return nullptr;
}

} // namespace

bool IsEditCommandEnabled(TEditCommand command, const TEditMenuState& state)
{
    switch (command) {
    case TEditCommand::ecUndo:
        return state.CanUndo && !state.ReadOnly;
    case TEditCommand::ecRedo:
        return state.CanRedo && !state.ReadOnly;
    case TEditCommand::ecCut:
    case TEditCommand::ecDelete:
        return state.HasSelection && !state.ReadOnly;
    case TEditCommand::ecCopy:
        return state.HasSelection;
    case TEditCommand::ecPaste:
        return !state.ReadOnly;
    case TEditCommand::ecSelectAll:
    case TEditCommand::ecCopyAll:
        return state.HasText;
    }
    // Reached only for a value outside the enumerators, which is then treated as disabled.
    return false;
}

QString EditCommandCaption(TEditCommand command)
{
    const TCommandCaption* row = RowOf(command);
    return row ? QString::fromUtf16(row->Caption) : QString();
}

QString EditCommandContext(TEditCommand command)
{
    const TCommandCaption* row = RowOf(command);
    return row ? QString::fromUtf16(row->Context) : QString();
}

QString EditCommandText(TEditCommand command)
{
    // Translates the German caption within its context, so paste is looked up under the clipboard
    // context and the others under none.
    return Tr(EditCommandCaption(command), EditCommandContext(command));
}

void RegisterEditMenuTexts(TLanguageManager& manager)
{
    for (const TCommandCaption& entry : kCaptions)
        manager.Add(QString::fromUtf16(entry.Caption), QString::fromUtf16(entry.Context));
}

} // namespace pyrax
