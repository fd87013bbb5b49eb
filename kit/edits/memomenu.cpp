/*
 * Rebuilds the editors' context menu each time it is about to open, enabling each entry from the
 * target's current EditMenuState. Each entry stores its command as a property, which ActionOf
 * reads back, and triggering it runs the command through Execute.
 */
#include "kit/edits/memomenu.h"

#include <QtGui/QAction>

namespace pyrax {

namespace {

// Separators carry no such property, so ActionOf passes over them.
const char kCommandProperty[] = "pyraxEditCommand";

} // namespace

TMemoPopupMenu::TMemoPopupMenu(QWidget* memo, IEditCommandTarget* target, TMemoMenuKind kind)
    : QMenu(memo)
    , FMemo(memo)
    , FTarget(target)
    , FKind(kind)
{
    connect(this, &QMenu::aboutToShow, this, &TMemoPopupMenu::Rebuild);
}

void TMemoPopupMenu::Rebuild()
{
    // Clearing first deletes the previous opening's entries, and their connections go with them.
    clear();
    const TEditMenuState state = FTarget->EditMenuState();
    auto add = [this, &state](TEditCommand command) {
        QAction* action = addAction(EditCommandText(command));
        action->setProperty(kCommandProperty, static_cast<int>(command));
        action->setEnabled(IsEditCommandEnabled(command, state));
        connect(action, &QAction::triggered, this, [this, command] { Execute(command); });
    };
    add(TEditCommand::ecUndo);
    add(TEditCommand::ecRedo);
    addSeparator();
    add(TEditCommand::ecCut);
    add(TEditCommand::ecCopy);
    add(TEditCommand::ecPaste);
    add(TEditCommand::ecDelete);
    if (FKind == TMemoMenuKind::mkScintilla)
        addSeparator();
    add(TEditCommand::ecSelectAll);
    add(TEditCommand::ecCopyAll);
}

QAction* TMemoPopupMenu::ActionOf(TEditCommand command) const
{
    for (QAction* action : actions()) {
        const QVariant value = action->property(kCommandProperty);
        if (value.isValid() && value.toInt() == static_cast<int>(command))
            return action;
    }
    return nullptr;
}

void TMemoPopupMenu::Execute(TEditCommand command)
{
    FTarget->ExecuteEditCommand(command);
    // Select all leaves the focus where it is. After any other command, a Scintilla editor gets
    // the focus back, unless it is disabled and so cannot take it.
    if (FKind == TMemoMenuKind::mkScintilla && command != TEditCommand::ecSelectAll && FMemo->isEnabled())
        FMemo->setFocus(Qt::PopupFocusReason);
}

} // namespace pyrax
