/*
 * Implements the kit's inner one-line edit on top of QLineEdit. Restrictions are enforced by a
 * TRestrictionValidator, installed only while at least one restriction is on. It rewrites every
 * change through RestrictInput and reports refused input back to the edit. FUserInput is raised
 * during key, input-method, drop and mouse events and during menu commands, so only the user's
 * input opens the balloon. Focus and mouse enter and leave drive the active state sent by
 * StateChanged, and the context menu is created on first use.
 */
#include "kit/edits/basicedit.h"

#include "kit/edits/memomenu.h"

#include <QtCore/QScopedValueRollback>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QValidator>

namespace pyrax {

// Applies the edit's restrictions to every change of its text: QLineEdit
// takes the returned text and caret as the result of the change, so the
// edit's change signals carry the restricted text only.
class TRestrictionValidator : public QValidator {
public:
    explicit TRestrictionValidator(TBasicEdit* edit) : QValidator(edit), FEdit(edit) {}

    // Always answers Acceptable: input is never refused as a whole but rewritten. The balloon is
    // reported before the rewritten text and caret are handed back.
    State validate(QString& input, int& pos) const override
    {
        const TRestrictedInput result = RestrictInput(input, pos, FEdit->Restrictions());
        if (result.Balloon != TBalloonKind::bkNone)
            FEdit->RestrictionRefused(result.Balloon);
        input = result.Text;
        pos = result.Caret;
        return Acceptable;
    }

private:
    TBasicEdit* FEdit;
};

TBasicEdit::TBasicEdit(QWidget* parent) : QLineEdit(parent), FBalloon(new TBalloonHint(this))
{
    setFrame(false);
}

void TBasicEdit::SetOnlyFileNames(bool value)
{
    FRestrictions.OnlyFileNames = value;
    ApplyRestrictions();
}

void TBasicEdit::SetOnlyLetters(bool value)
{
    FRestrictions.OnlyLetters = value;
    ApplyRestrictions();
}

void TBasicEdit::SetOnlyNumbers(bool value)
{
    FRestrictions.OnlyNumbers = value;
    // Asks input methods and on-screen keyboards for digits while only numbers are allowed.
    setInputMethodHints(value ? Qt::ImhDigitsOnly : Qt::ImhNone);
    ApplyRestrictions();
}

void TBasicEdit::ApplyRestrictions()
{
    const bool any = FRestrictions.OnlyFileNames || FRestrictions.OnlyLetters || FRestrictions.OnlyNumbers;
    // The dynamic_cast tells the edit's own validator apart from one its owner installed.
    const auto* own = dynamic_cast<const TRestrictionValidator*>(validator());
    if (!any) {
        // Only the edit's own validator goes; one its owner set stays.
        if (own) {
            // The validator is detached before it is deleted, so the line edit holds no pointer to
            // a freed object.
            setValidator(nullptr);
            delete own;
        }
        return;
    }
    // While a restriction is on, any validator the owner set is replaced by the edit's own.
    if (!own)
        setValidator(new TRestrictionValidator(this));
    // The present text obeys the new restriction at once.
    const TRestrictedInput result = RestrictInput(text(), cursorPosition(), FRestrictions);
    // The text is set only when the restriction changed it, so an unchanged text keeps its caret
    // and selection.
    if (result.Text != text()) {
        setText(result.Text);
        setCursorPosition(result.Caret);
    }
}

void TBasicEdit::RestrictionRefused(TBalloonKind kind)
{
    // Outside user input, which includes text set by the program, refused characters are dropped
    // without a balloon.
    if (FUserInput)
        FBalloon->ShowBalloon(BalloonTitle(), BalloonText(kind));
}

void TBasicEdit::TabKeyPressed()
{
    insert(QStringLiteral("\t"));
}

TEditMenuState TBasicEdit::EditMenuState() const
{
    TEditMenuState state;
    state.HasSelection = hasSelectedText();
    state.HasText = !text().isEmpty();
    state.ReadOnly = isReadOnly();
    state.CanUndo = isUndoAvailable();
    state.CanRedo = isRedoAvailable();
    return state;
}

void TBasicEdit::ExecuteEditCommand(TEditCommand command)
{
    // Marks menu commands as user input. The rollback restores the previous value on every return,
    // including when calls are nested.
    const QScopedValueRollback userInput(FUserInput, true);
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
        del();
        break;
    case TEditCommand::ecSelectAll:
        selectAll();
        break;
    case TEditCommand::ecCopyAll:
        // Copy All leaves the whole text selected after copying it.
        selectAll();
        copy();
        break;
    }
}

TMemoPopupMenu* TBasicEdit::PopupMenu()
{
    if (!FPopupMenu)
        FPopupMenu = new TMemoPopupMenu(this, this, TMemoMenuKind::mkSynEdit);
    return FPopupMenu;
}

bool TBasicEdit::event(QEvent* event)
{
    // Events not listed keep the current flag, so events that arrive while user input is being
    // handled still count as user input.
    bool userInput = FUserInput;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        userInput = true;
        break;
    default:
        break;
    }
    const QScopedValueRollback userInputScope(FUserInput, userInput);
    // Tab without Control or Alt is taken. In a read-only edit it is still consumed, so the focus
    // stays but nothing is inserted.
    if (FWantTabs && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (!isReadOnly())
                TabKeyPressed();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TBasicEdit::SetActive(bool active)
{
    FActive = active;
    emit StateChanged(active);
}

void TBasicEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // This runs after the base handler, which may have selected the text. With AutoSelect off, the
    // selection is dropped and end(false) moves the caret to the end without selecting.
    if (!FAutoSelect && hasSelectedText()) {
        deselect();
        end(false);
    }
    SetActive(true);
}

void TBasicEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    SetActive(false);
}

void TBasicEdit::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    SetActive(true);
}

void TBasicEdit::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    // Leaving with the focus kept leaves the edit active, and no signal is sent.
    if (!hasFocus())
        SetActive(false);
}

void TBasicEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    // A menu opened by keyboard appears under the caret rather than at the mouse position.
    if (event->reason() == QContextMenuEvent::Keyboard)
        at = mapToGlobal(cursorRect().bottomLeft());
    PopupMenu()->popup(at);
    event->accept();
}

} // namespace pyrax
