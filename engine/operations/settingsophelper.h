#pragma once
// The engine's answer to the action tree's questions, built from settings
// data: editing types, text, line and save-to-variable operations from the
// operation factory, and the settings of the group actions (line filter, area
// limiter, repeater, content filter, variable limiter) with the run's
// variables. A derived helper says where an action's settings are (the
// processor: its stored actions) and fills the run context (the processed
// file, which programs may run, cancel) before each file.

#include "engine/operations/variableoperations.h"
#include "engine/operations/xtoperations.h"
#include "runtime/text/actions.h"

namespace pyrax {

class TVariables;

class TSettingsOpHelper : public IGetOperation {
public:
    // Works with the run's `variables`, which must outlive the helper.
    explicit TSettingsOpHelper(TVariables& variables) : FVariables(variables) {}

    // The operation and the two settings parts of `action`.
    virtual TActionSettings GetSettings(const TTextAction& action) const = 0;

    // The editing type of the action's operation.
    TEditingType GetEditingType(const TTextAction& action) override;
    // CreateTextOperation of the action's settings.
    std::unique_ptr<IAmTextOperation> GetTextOperation(const TTextAction& action, TLineBreak lineBreak) override;
    // CreateLineOperation of the action's settings.
    std::unique_ptr<IAmLineOperation> GetLineOperation(const TTextAction& action) override;
    // CreateVariableOperation of the action's settings with the run context:
    // the save-to-variable operations 30 to 34, done on creation.
    std::unique_ptr<IAmVariableOperation> GetVariableOperation(const TTextAction& action) override;
    // The items of a line-filter action's TLineFilterData (decoded); none otherwise.
    TFilterItemList GetLineFilter(const TTextAction& action) override;
    // An area limiter's TAreaFilterData into `area`; nothing otherwise.
    void AssignAreaFilter(const TTextAction& action, TWorkAreaInfo& area) override;
    // A repeater's TRepetitionData into `info`; nothing otherwise.
    void AssignRepeater(const TTextAction& action, TRepetitionInfo& info) override;
    // A content filter's TTextFilterData into `filter`; for a variable filter
    // `textToTest` becomes the variable's whole content.
    void AssignTextFilter(const TTextAction& action, TTextFilter& filter, QString& textToTest) override;
    // A variable limiter's variable index and whole content; -1 otherwise.
    int GetVariableData(const TTextAction& action, QString& text) override;
    // The same, as a copy of the variable's lines.
    int GetVariableData(const TTextAction& action, TLines& lines) override;
    // The variable becomes the lines of `text`.
    void SetVariableData(int index, const QString& text) override;
    // The variable becomes a copy of the visible lines.
    void SetVariableData(int index, const TLines& lines) override;

    // The run's variables.
    TVariables& Variables() const { return FVariables; }
    // What the save-to-variable operations need besides settings; the run
    // sets it up (and FileInfo before each file).
    TVariableRunContext& RunContext() { return FRunContext; }

private:
    // The left part of `action` as T when the action is of `type`; null otherwise.
    template <class T>
    const T* GroupData(const TTextAction& action, TTextActionType type) const;

    TVariables& FVariables;
    TVariableRunContext FRunContext;
};

} // namespace pyrax
