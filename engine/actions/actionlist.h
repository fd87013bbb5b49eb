#pragma once
// The one current action list of the program: the tree of actions that the
// user edits, as a model without widgets. The action list window is a view on
// it and a command-line run uses it without any window.
//
// Ownership: the list owns every action in its tree (the top-level actions in
// SerList() and, through their child lists, every nested action) and frees
// them when they are deleted, when the list is cleared and when it is
// destroyed. Callers only borrow actions.
//
// Every insertion and move asks TTextAction::CanInsertAction whether the
// action may stand under its new group; the top level takes every action. A
// change that is refused changes nothing and sends nothing.
//
// Threads: all members run on the main thread. Preview and output threads copy
// the checked actions with CopyCheckedActions(), which holds the list's lock;
// every change of the tree, of an action's checked flag, caption or settings
// data takes the same lock, so no copy reads a list that is being changed.
// Messages are sent after the lock is released.
//
// Messages sent by the commands, in this order (2029 MSG_SELECTED_ACTION_CHANGED,
// 2034 MSG_UPDATE_PREVIEW, 2051 MSG_ACTION_TREE_CHANGED, 2028 MSG_ACTION_LIST_CHANGED):
//   add (InsertNewAction)        2051 2028 2029 2034, then 2034
//   delete (DeleteAction)        2051 2028 2029 2034 (no action left: 2051 2028 2034), then 2034
//   copy, paste, move, drop      2051 2028 2029 2034
//   check (SetActionChecked)     2034
//   selection (SelectAction)     2051 2028 2029 2034
//   clear (ClearList)            2056 2037 2051 2028 2034
//   load (LoadList)              2056 2037, then with actions: [2031] 2032 2055 2051 2028 2029 2034
//   closing (on 2057)            2056 2037 2051 2028

#include "engine/actions/actionplacement.h"
#include "engine/actions/profileio.h"
#include "engine/actions/serprofile.h"
#include "engine/events/messages.h"
#include "engine/operations/operationtexts.h"
#include "engine/operations/operationtypes.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <mutex>
#include <vector>

namespace pyrax {

class TSerData;

// Names a profile to load or save.
struct TProfileLoadInfo {
    TProfileType ProfileType = TProfileType::proUser;
    // For proHistory: the type the profile had when it was recorded.
    TProfileType OriginalProfileType = TProfileType::proUser;
    // Category (folder) of a user profile.
    QString Category;
    // Profile name without extension.
    QString Name;
    // For proHistory: whether the profile's settings (file filter) are taken over.
    bool UseSettings = false;
    // For proParam: the full file name.
    QString ParamFilename;
};

// The moves of the action list window's arrow buttons.
enum class TMoveDirection {
    mdUp,        // before the previous sibling
    mdDown,      // after the next sibling
    mdUpLeft,    // out of its group, just before the group
    mdDownLeft,  // out of its group, just after the group
    mdUpRight,   // into the previous sibling, as its last child
    mdDownRight, // into the next sibling, as its first child
};

// The settings frames, filled by the user interface.
class IOpFrameProvider {
public:
    virtual ~IOpFrameProvider() = default;
    // The (cached) frame of part type `partType`; null when it has none.
    virtual IAmOpFrame* GetFrame(TOperationPartType partType) = 0;
    // Makes `frame` fill `host` (a widget of the window); with `host` null,
    // takes it off its parent.
    virtual void PlaceFrame(IAmOpFrame* frame, QObject* host) = 0;
};

// Plans the preview again, filled by the preview.
class IPreviewPlanner {
public:
    virtual ~IPreviewPlanner() = default;
    // The whole preview.
    virtual void Update() = 0;
    // Only the selected file.
    virtual void UpdateSelected() = 0;
};

class TOpActionList : public IReceiveMessages {
public:
    // An empty list named "Neue Aktionsliste", registered with the messenger.
    TOpActionList();
    // Unregisters, drops the frame references (the windows own the frames) and
    // frees every action.
    ~TOpActionList() override;
    TOpActionList(const TOpActionList&) = delete;
    TOpActionList& operator=(const TOpActionList&) = delete;

    // The program-wide list; null before CreateInstance and after FreeInstance.
    static TOpActionList* Instance();
    // Creates the program-wide list (replacing any).
    static TOpActionList& CreateInstance();
    // Frees the program-wide list.
    static void FreeInstance();

    // --- State ----------------------------------------------------------------
    // The top-level actions in order and the list's profile settings. Threads
    // that read it hold its Monitor().
    const TSerInfoList& SerList() const { return *FSerList; }
    // The top-level actions in order.
    const std::vector<TSerInfo*>& Actions() const;
    // True when the list holds no action.
    bool IsEmpty() const { return Actions().empty(); }
    // Operation of the selected action; otUnknown when none was selected yet.
    TOperationType OpType() const { return FOpType; }
    // Stores the operation and sets the two wording keys from it
    // (otTextAdjustLbPos keeps the previous keys).
    void SetOpType(TOperationType op);
    TOperationTextType OpTxtTypeLeft() const { return FOpTxtTypeLeft; }
    TOperationTextType OpTxtTypeRight() const { return FOpTxtTypeRight; }
    IAmOpFrame* OpFrameLeft() const { return FOpFrameLeft; }
    IAmOpFrame* OpFrameRight() const { return FOpFrameRight; }
    // The profile name; the translated "Neue Aktionsliste" for a new or empty list.
    const QString& ListName() const { return FListName; }
    // The profile's category; empty at start.
    const QString& ListCat() const { return FListCat; }
    // The list was edited since it was loaded, saved or cleared.
    bool Changed() const { return FChanged; }
    // True while LoadList runs.
    bool Loading() const { return FLoading; }
    // The selected action, or null.
    TSerInfo* SelInfo() const { return FSelInfo; }
    // Stores the selection (null: none; an action not in the list counts as
    // none), takes both frames off their hosts and, for an action, sets OpType
    // from its operation. Sends nothing.
    void SetSelInfo(TSerInfo* action);
    // True when `action` is in the tree (at any depth).
    bool Contains(const TSerInfo* action) const;

    // Deep copies of the checked top-level actions, taken under the lock; with
    // `debugMode` the copy of the selected action is the break point.
    std::vector<TSerInfoTree> CopyCheckedActions(bool debugMode) const;

    // Couples the frame provider and the preview planner (null: none). A new
    // provider drops the references to the previous one's frames, which may
    // be gone with it.
    void SetFrameProvider(IOpFrameProvider* provider);
    IOpFrameProvider* FrameProvider() const { return FFrameProvider; }
    void SetPreviewPlanner(IPreviewPlanner* planner) { FPreviewPlanner = planner; }

    // --- Actions ----------------------------------------------------------------
    // A new action of `op`, not yet in the list: its action type, the
    // operation's display name as caption, checked and valid, and the default
    // settings of the operation's default left and (where it has one) right
    // part type. Sets Changed. Null for otUnknown and non-members.
    std::unique_ptr<TSerInfo> AddAction(TOperationType op);
    // The add command: AddAction, then places it as the last child of the
    // selected action or of the first of its ancestors that accepts it, else at
    // the end of the top level, and selects it. Null (nothing sent) when no
    // action can be made.
    TSerInfo* InsertNewAction(TOperationType op);
    // Inserts `action` (taken over) under `parent` (null: the top level) before
    // `index` (at the end for an index past it). Refused (false, `action` freed
    // with its children) when the parent is not in the list or a group of the
    // new subtree does not accept its child. Sets Changed;
    // sends nothing.
    bool InsertAction(std::unique_ptr<TSerInfo> action, TSerInfo* parent, qsizetype index);
    // Replaces the action's left (right) settings data by the defaults of
    // `partType` with OpPartType set; sets Changed. A part type that the
    // action's operation does not take on that side changes nothing.
    void ChangeLeftAction(TOperationPartType partType, TSerInfo* action);
    void ChangeRightAction(TOperationPartType partType, TSerInfo* action);
    // Sets the action's operation from OpType and saves each coupled frame into
    // the action's data of that side, when the data's part type is the frame's.
    void SaveAction(TSerInfo* action);
    // Deletes `action` with its children, selects the next sibling, else the
    // previous one, else the parent; names the list "Neue Aktionsliste" when it
    // is empty then. Sets Changed.
    void DeleteAction(TSerInfo* action);
    // Inserts a copy of `action` with its whole Subtree (check states included)
    // right after it and selects the copy. Sets Changed. The copy, or null.
    TSerInfo* CopyAction(TSerInfo* action);
    // The paste command: inserts an independent copy of `source` (with its
    // subtree; an action of this list or one kept elsewhere) where the add
    // command puts a new action of its operation, and selects it. Sets
    // Changed. The copy, or null when a group inside `source` refuses its
    // child.
    TSerInfo* PasteAction(const TSerInfo& source);
    // Sets the caption (an empty caption is ignored); sets Changed. Sends nothing.
    void RenameAction(const QString& newCaption, TSerInfo* action);
    // Sets the checked flag of `action` and of every action below it; sets Changed.
    void SetActionChecked(TSerInfo* action, bool checked);
    // Whether MoveAction would move `action` that way.
    bool CanMoveAction(const TSerInfo* action, TMoveDirection direction) const;
    // Moves `action` and selects it; false (nothing sent) when the move is not
    // possible or not allowed. Sets Changed.
    bool MoveAction(TSerInfo* action, TMoveDirection direction);
    // Moves `dragged` before the target (dmAbove), as its last child (dmOnNode)
    // or after it (dmBelow), and selects it; false when not allowed: never onto
    // itself or into its own subtree; the receiving group (the target for
    // dmOnNode, else the target's parent) must accept it; the top level takes
    // all (PlanDrop). Sets Changed.
    bool DropAction(TSerInfo* dragged, TSerInfo* target, TDropMode mode);
    // The selection command: makes `action` the selected one and announces it.
    void SelectAction(TSerInfo* action);
    // The clear command: frees every action, names the list "Neue Aktionsliste",
    // clears Changed, the category and the selection.
    void ClearList();

    // --- Frames and queries -------------------------------------------------------
    // Couples the provider's frame of `partType` for the given side (tftRight:
    // right, else left): loads `data` into it (or resets it) and places it in `host`.
    void CoupleFrame(TFrameType frameType, TSerData* data, TOperationPartType partType, QObject* host);
    // Takes the frame of that side off its host; the reference stays.
    void DecoupleFrame(TFrameType frameType);
    // The selected action's part type of that side (tftBoth: left, else
    // right); optUnKnown when nothing is selected or the part has no data.
    TOperationPartType GetSelOpPartType(TFrameType frameType) const;
    // The selected action's editing type; editText when nothing is selected.
    TEditingType GetSelEditingType() const;
    // The name that the actions before the selected one give variable
    // `varIndex`: the last save-to-variable action for it among the earlier
    // siblings on the path to the selection ("Unbenannt" for an empty name);
    // empty when nothing is selected or none saves it.
    QString GetCurrentVariableName(int varIndex) const;

    // --- Profiles -----------------------------------------------------------------
    // The file that `info` names (see TProfileLoadInfo); empty when none.
    static QString GetLoadFileName(const TProfileLoadInfo& info);
    // Replaces the list by the profile `info` names. An incompatible profile is
    // reported (not in a command-line run) and keeps the actions that could be
    // read; a missing or unreadable one leaves an empty list. With actions, the
    // list takes the profile's name and category, the program-wide profile takes
    // its settings (user, command-line and shared profiles; history entries by
    // their flag; never examples) and the profile is recorded as recently used.
    // Clears Changed. Answers the load result.
    TSerInfoList::TLoadResult LoadList(const TProfileLoadInfo& info);
    // Writes the list with the program-wide profile's settings to the user
    // profile of category and name (the shared folder for proSecondary). On
    // success takes name and category, records the profile and clears Changed;
    // a failed save is reported and leaves everything as it was (Changed too).
    bool SaveList(const TProfileLoadInfo& info);
    // Records the profile in the recently used profiles (not proParam).
    static void AddProfileToHistory(const TProfileLoadInfo& info);

    // Saves the selected action from its frames, then plans the preview (only
    // the selected file when `selectedOnly`).
    void SaveSelAndUpdatePreview(bool selectedOnly);

    void OnMessage(const TMsgInfo& msg) override;

private:
    void SetChanged() { FChanged = true; }
    void NameNewList();
    void Send(std::initializer_list<int32_t> messages) const;
    void AnnounceSelection() const;
    void FreeAllActions();
    void ClearContent();
    bool DropRefusedChildren();
    qsizetype CountChildren(const TSerInfo* parent) const;
    TSerInfo* ChildAt(const TSerInfo* parent, qsizetype index) const;
    qsizetype IndexOf(const TSerInfo* action) const;
    bool Accepts(const TSerInfo* group, const TSerInfo* action) const;
    void Detach(TSerInfo* action);
    void Attach(TSerInfo* action, TSerInfo* parent, qsizetype index);
    void ChangePart(TFrameType side, TOperationPartType partType, TSerInfo* action);

    // The top-level actions (owned here, with their subtrees) and the list's
    // profile settings.
    std::unique_ptr<TSerInfoList> FSerList;
    TOperationType FOpType = TOperationType::otUnknown;
    TOperationTextType FOpTxtTypeLeft = TOperationTextType::ottUnknown;
    TOperationTextType FOpTxtTypeRight = TOperationTextType::ottUnknown;
    IAmOpFrame* FOpFrameLeft = nullptr;
    IAmOpFrame* FOpFrameRight = nullptr;
    QString FListName;
    bool FChanged = false;
    QString FListCat;
    TSerInfo* FSelInfo = nullptr;
    bool FLoading = false;

    IOpFrameProvider* FFrameProvider = nullptr;
    IPreviewPlanner* FPreviewPlanner = nullptr;
};

// An independent deep copy of `action` and its subtree (check states
// included; each copy is its own original), in no list; the caller owns it.
TSerInfoTree CopyActionTree(const TSerInfo& action);

// Registers the action list's German texts with the translation manager (also
// done when a list is created).
void RegisterActionListTexts();

} // namespace pyrax
