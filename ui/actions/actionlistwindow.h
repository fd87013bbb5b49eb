#pragma once
// The action list window: the current action list as a tree, with which the
// user builds it: adds actions from the add menu, puts them into groups and
// takes them out again, moves them, drags them, duplicates, copies and
// pastes, renames in place, ticks and unticks, deletes them and clears the
// list.
//
// The engine's action list (TOpActionList) owns the actions and carries out
// every command, sending the messages of the command itself; this window
// asks it and shows the result. The tree follows the engine on its messages:
// MSG_ACTION_TREE_CHANGED (every change of the tree and of the selection),
// MSG_ACTION_TREE_CLEARED and MSG_ACTION_LIST_READ (a loaded profile, shown
// expanded). While the window brings the tree into line, a change of the
// current row announces nothing.
//
// Commands and keys (on the tree): Insert opens the add menu, Delete deletes,
// F2 or a double click renames in place, Ctrl+D duplicates, Ctrl+C and
// Ctrl+V copy and paste, Ctrl+Up and Ctrl+Down move, Ctrl+Left and
// Ctrl+Shift+Left move out of the group (before or after it), Ctrl+Right and
// Ctrl+Shift+Right into the group above or below, Space ticks; the context
// menu offers them all. Clearing asks first when the option says so.
//
// Main thread only.

#include "engine/actions/actionlist.h"
#include "engine/events/messages.h"
#include "runtime/system/enumnames.h"
#include "ui/shell/forminterfaces.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

#include <map>

class QAction;
class QLabel;
class QMenu;

namespace pyrax {

class TActionTreeModel;
class TActionTreeView;
class TImageList;
class TVYXDropDownButton;
class TVYXImageButton;

// The commands of the window, each a QAction named as its member: delete,
// clear, rename, duplicate (acCopy: a copy right after the action), copy to
// and paste from the window's clipboard, and the six moves.
// clang-format off
#define PYRAX_ACTION_LIST_COMMAND_MEMBERS(X)                                                                           \
    X(acDelete)                                                                                                        \
    X(acClear) X(acRename) X(acCopy) X(acCopyToClipboard) X(acPaste) X(acUp) X(acDown) X(acUpLeft) X(acDownLeft)       \
        X(acUpRight) X(acDownRight)
// clang-format on
PYRAX_ENUM(TActionListCommand, PYRAX_ACTION_LIST_COMMAND_MEMBERS)

class TFormActionList : public QWidget, public IAmForm, public IReceiveMessages {
    Q_OBJECT
public:
    // Registers its texts and with the messenger; shows the program-wide
    // action list (TOpActionList::Instance(), looked up at each use).
    explicit TFormActionList(QWidget* parent = nullptr);
    ~TFormActionList() override;

    // The tree and its model, the add button and the commands (tests, the
    // form access).
    TActionTreeView* Tree() const { return FTree; }
    TActionTreeModel* Model() const { return FModel; }
    TVYXDropDownButton* AddButton() const { return FAddButton; }
    QAction* Command(TActionListCommand command) const { return FCommands.at(command); }

    // Adds an action of `op` as the add menu does.
    void AddAction(TOperationType op);
    // Runs `command` when it is enabled now.
    void Run(TActionListCommand command);
    // The context menu of the tree, built for the current state (the caller
    // owns it).
    QMenu* CreateContextMenu();

    // Sets the texts built in code into the current language.
    void UpdateLanguage();

    // A language change of the program reaches the texts built in code and
    // the rows' symbols (the line operations' symbol follows the language).
    void AfterLanguageChanged() override;

    void OnMessage(const TMsgInfo& msg) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* NewCommand(TActionListCommand command, const char16_t* text, QKeySequence key, int image);
    void BuildControls();
    void SyncTree(bool expandAll = false);
    void UpdateActions();
    void FillAddMenu();
    void CurrentRowChanged();
    void CheckRequested(TSerInfo* action, bool checked);
    // Asks the rename window for the action's new caption.
    void RenameAction(TSerInfo* action);
    void RenameRequested(TSerInfo* action, const QString& caption);
    void DropRequested(TSerInfo* dragged, TSerInfo* target, TDropMode mode);
    void ClearList();
    void ShowContextMenu(QPoint global);
    TOpActionList* List() const;

    TImageList* FOperationImages = nullptr;
    TImageList* FToolImages = nullptr;
    QLabel* FTitle = nullptr;
    TVYXDropDownButton* FAddButton = nullptr;
    TActionTreeView* FTree = nullptr;
    TActionTreeModel* FModel = nullptr;
    std::map<TActionListCommand, QAction*> FCommands;
    std::map<TActionListCommand, TVYXImageButton*> FButtons;
    QAction* FOpenAddMenu = nullptr;
    // An action copied with acCopyToClipboard, kept apart from the list.
    TSerInfoTree FClipboard;
    // True while the window brings the tree into line with the engine.
    bool FLoading = false;
};

// Registers the window's German texts with the translation manager (also done
// when a window is made; safe to call again).
void RegisterActionListWindowTexts();

} // namespace pyrax
