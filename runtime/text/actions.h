#pragma once
// The action tree: runs a list of actions over one text. Every action is a
// node; group nodes (area limiter, line filter, variable limiter, content
// filter, repeater) hold child nodes and decide on which text, on which lines,
// whether and how often the children run. A node knows nothing of operations:
// it asks IGetOperation for the operation object of an action and for the
// settings of a group, and the operation objects do the editing.
//
// Ownership: a node does not own its children; whoever builds the tree (the
// action list) owns every node and frees them. Destroying a node only detaches
// its children (their parent becomes null). Operation objects are handed out
// by IGetOperation per action and text as std::unique_ptr and freed by the
// tree when the action is done; group settings (work area, line filter, text
// filter, repeater) are made afresh for each group and each text.
//
// Threads: a run shares nothing but what IGetOperation gives; it learns of
// cancellation only through the cancel callback, which it asks at the entry of
// every node, before every child of a group and before every pass of a
// repeater. The tree must not change while it runs.

#include "runtime/storage/properties.h"
#include "runtime/text/stringutils.h"
#include "runtime/text/textutils.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

namespace pyrax {

class TFilterItemList;
class TLines;
class TRepetitionInfo;
class TTextAction;
class TTextFilter;
class TWorkAreaInfo;

// True when the run is to stop.
using TFuncIsCanceled = std::function<bool()>;

// How a run over one text ended. One result is passed through every top-level
// action of a text; once it is canceled or failed, no further node runs.
struct TProcessResult {
    // The cancel callback answered true: the text is incomplete and to be discarded.
    bool Canceled = false;
    // A group could not finish (a repeat-while group reached its bound): the
    // text must not be used or written.
    bool Failed = false;
    // Why the run failed (translated).
    QString ErrorText;

    // Neither canceled nor failed.
    bool IsComplete() const { return !Canceled && !Failed; }
};

// An operation that edits a whole text or the text of each line.
class IAmTextOperation {
public:
    virtual ~IAmTextOperation() = default;
    // The edited text.
    virtual QString EditText(const QString& text) = 0;
    // Edits the text of each visible line in place; stops early when
    // `isCanceled` answers true.
    virtual void EditTextOfLines(TLines& lines, const TFuncIsCanceled& isCanceled) = 0;
};

// An operation that edits whole lines.
class IAmLineOperation {
public:
    virtual ~IAmLineOperation() = default;
    // Edits the visible lines in place (it may add, remove or reorder them).
    virtual void EditLines(TLines& lines) = 0;
};

// An operation that saves into a variable. It does its work when
// IGetOperation creates it; it has no operation of its own.
class IAmVariableOperation {
public:
    virtual ~IAmVariableOperation() = default;
};

// What the tree asks of the engine, per action and text. Operation getters may
// answer null for an action that has nothing to do.
class IGetOperation {
public:
    virtual ~IGetOperation() = default;

    // How the action edits.
    virtual TEditingType GetEditingType(const TTextAction& action) = 0;
    // The text operation of the action; `lineBreak` is the break found in the unedited text.
    virtual std::unique_ptr<IAmTextOperation> GetTextOperation(const TTextAction& action, TLineBreak lineBreak) = 0;
    // The line operation of the action.
    virtual std::unique_ptr<IAmLineOperation> GetLineOperation(const TTextAction& action) = 0;
    // Creates the variable operation of the action, which does its work on creation.
    virtual std::unique_ptr<IAmVariableOperation> GetVariableOperation(const TTextAction& action) = 0;
    // The conditions of a line-filter group.
    virtual TFilterItemList GetLineFilter(const TTextAction& action) = 0;
    // Fills the work area of an area-limiter group.
    virtual void AssignAreaFilter(const TTextAction& action, TWorkAreaInfo& area) = 0;
    // Fills the counter of a repeater group.
    virtual void AssignRepeater(const TTextAction& action, TRepetitionInfo& info) = 0;
    // Fills the condition of a content filter; `textToTest` comes in as the
    // text and may be replaced (by a variable's content for a variable filter).
    virtual void AssignTextFilter(const TTextAction& action, TTextFilter& filter, QString& textToTest) = 0;
    // The index and content of the variable of a variable limiter; a negative
    // index when there is no such variable.
    virtual int GetVariableData(const TTextAction& action, QString& text) = 0;
    // The same as lines; `lines` is the caller's own object, never the variable's storage.
    virtual int GetVariableData(const TTextAction& action, TLines& lines) = 0;
    // Stores the text in the variable `index`.
    virtual void SetVariableData(int index, const QString& text) = 0;
    // Stores the lines' text in the variable `index`.
    virtual void SetVariableData(int index, const TLines& lines) = 0;
};

// A node of the action tree.
class TTextAction : public TStoredObject {
public:
    explicit TTextAction(TTextActionType actionType);
    // Detaches the children; frees none of them.
    ~TTextAction() override;
    TTextAction(const TTextAction&) = delete;
    TTextAction& operator=(const TTextAction&) = delete;

    // The kind of node, fixed on creation.
    TTextActionType ActionType() const { return FActionType; }
    // The group that holds this node; null at the top.
    TTextAction* Parent() const { return FParent; }
    // The children in order (not owned).
    const std::vector<TTextAction*>& Children() const { return FList; }
    // The number of children.
    qsizetype ChildCount() const { return static_cast<qsizetype>(FList.size()); }

    // Appends `child` and becomes its parent; a child of another node is moved
    // here, a null child or the node itself is ignored.
    void AddChild(TTextAction* child);
    // Inserts `child` before `index` (at the end for an index past it).
    void InsertChild(qsizetype index, TTextAction* child);
    // Removes `child` from the children (not freed); false when it is none of them.
    bool RemoveChild(TTextAction* child);
    // Removes every child (none freed).
    void ClearChildren();

    // The node this one was copied from; the node itself unless set.
    TTextAction* OriginalData() const { return FOriginalData; }
    // Names the node this one was copied from (null: the node itself).
    void SetOriginalData(TTextAction* original) { FOriginalData = original ? original : this; }

    // Whether the run stops behind this node (debug mode's selected action).
    bool IsBreakPoint() const { return FIsBreakPoint; }
    // Marks or unmarks the node as a break point.
    void SetBreakPoint(bool value) { FIsBreakPoint = value; }
    // True when a child, or a child of a child at any depth, is a break point.
    bool HasChildWithBreakPoint() const;
    // IsBreakPoint() or HasChildWithBreakPoint().
    bool IsOrHasChildWithBreakPoint() const;

    // Whether an action of type `source` with `sourceEditingType` may become a
    // child of a node of type `target`.
    static bool CanInsertAction(TTextActionType target, TTextActionType source, TEditingType sourceEditingType);

    // Runs this node over `text` and returns the edited text; the empty text
    // when the run is canceled or has failed (see `result`). `lineBreak` is the
    // break found in the unedited text, handed to every text operation.
    QString ProcessText(IGetOperation& getOperation, const QString& text, const TFuncIsCanceled& isCanceled,
                        TLineBreak lineBreak, TProcessResult& result) const;
    // Runs this node over `lines`, edited in place; unchanged when the run is
    // canceled or has failed on entry.
    void ProcessLines(IGetOperation& getOperation, TLines& lines, const TFuncIsCanceled& isCanceled,
                      TLineBreak lineBreak, TProcessResult& result) const;

    // An empty table: derived actions list their own stored properties.
    static const TPropertyTable& PropertyTable();
    // This class's table unless a derived class overrides it.
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }

private:
    std::vector<TTextAction*> FList;
    TTextActionType FActionType;
    TTextAction* FParent = nullptr;
    TTextAction* FOriginalData = this;
    bool FIsBreakPoint = false;
};

// Registers the texts that running an action tree may report (once).
void RegisterActionTexts();

} // namespace pyrax
