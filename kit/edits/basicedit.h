#pragma once
// The inner one-line edit of the kit's edits: a QLineEdit with input
// restrictions that explain themselves in a balloon, a Tab key that can insert
// a tab, an active state (focused or under the mouse) and the kit's German
// context menu. It is an inner part (IAmInnerControl) of the paneled and the
// bordered edit and of the spin edit.

#include "kit/base/innercontrol.h"
#include "kit/edits/editcommands.h"
#include "kit/edits/inputrestriction.h"
#include "kit/panels/balloonhint.h"

#include <QtWidgets/QLineEdit>

namespace pyrax {

class TMemoPopupMenu;

class TBasicEdit : public QLineEdit, public IAmInnerControl, public IEditCommandTarget {
    Q_OBJECT
    Q_PROPERTY(bool OnlyFileNames READ OnlyFileNames WRITE SetOnlyFileNames)
    Q_PROPERTY(bool OnlyLetters READ OnlyLetters WRITE SetOnlyLetters)
    Q_PROPERTY(bool OnlyNumbers READ OnlyNumbers WRITE SetOnlyNumbers)
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)

public:
    explicit TBasicEdit(QWidget* parent = nullptr);

    // Restrictions on every change of the text (typed, pasted, dropped or set
    // by the program); see RestrictInput. A refused character of the user's
    // input opens the balloon; a text the program sets is cleaned silently.
    bool OnlyFileNames() const { return FRestrictions.OnlyFileNames; }
    void SetOnlyFileNames(bool value);
    bool OnlyLetters() const { return FRestrictions.OnlyLetters; }
    void SetOnlyLetters(bool value);
    // Only the digits 0 to 9.
    bool OnlyNumbers() const { return FRestrictions.OnlyNumbers; }
    void SetOnlyNumbers(bool value);
    const TInputRestrictions& Restrictions() const { return FRestrictions; }

    // Tab inserts a tab character (TabKeyPressed) instead of moving the focus.
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }

    // Entering the edit by keyboard selects its whole text (the default);
    // off, the caret goes to the end instead.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }

    // Inserts a tab character at the caret (over the selection) and puts the
    // caret behind it.
    void TabKeyPressed();

    // True while the edit has the focus or the mouse is over it.
    bool IsActive() const { return FActive; }

    // The balloon that explains refused input.
    TBalloonHint& BalloonHint() { return *FBalloon; }

    TEditMenuState EditMenuState() const override;
    void ExecuteEditCommand(TEditCommand command) override;
    // The context menu, created when first asked for.
    TMemoPopupMenu* PopupMenu();

signals:
    // Active (focused or under the mouse) or not: true when the edit gains
    // the focus or the mouse enters it; false when it loses the focus, and
    // when the mouse leaves it while it has no focus.
    void StateChanged(bool active);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class TRestrictionValidator;
    void ApplyRestrictions();
    void RestrictionRefused(TBalloonKind kind);
    void SetActive(bool active);

    TInputRestrictions FRestrictions;
    bool FWantTabs = false;
    bool FAutoSelect = true;
    bool FUserInput = false; // inside the handling of the user's input
    bool FActive = false;
    TBalloonHint* FBalloon;
    TMemoPopupMenu* FPopupMenu = nullptr;
};

} // namespace pyrax
