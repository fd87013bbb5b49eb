#pragma once
// The engine's answer to the action tree's questions, built from settings
// data: editing types, text and line operations from the operation factory,
// and the settings of the group actions (line filter, area limiter, repeater,
// content filter, variable limiter) with the run's variables. A derived helper
// says where an action's settings are (the processor: its stored actions) and
// may add what needs more than settings (the save-to-variable operations).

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
    std::unique_ptr<IAmTextOperation> GetTextOperation(const TTextAction& action,
                                                       TLineBreak lineBreak) override;
    // CreateLineOperation of the action's settings.
    std::unique_ptr<IAmLineOperation> GetLineOperation(const TTextAction& action) override;
    // None here; the save-to-variable operations come from a derived helper.
    std::unique_ptr<IAmVariableOperation> GetVariableOperation(const TTextAction& action) override;
    // The items of a line-filter action's TLineFilterData (decoded); none otherwise.
    TFilterItemList GetLineFilter(const TTextAction& action) override;
    // An area limiter's TAreaFilterData into `area`; nothing otherwise.
    void AssignAreaFilter(const TTextAction& action, TWorkAreaInfo& area) override;
    // A repeater's TRepetitionData into `info`; nothing otherwise.
    void AssignRepeater(const TTextAction& action, TRepetitionInfo& info) override;
    // A content filter's TTextFilterData into `filter`; for a variable filter
    // `textToTest` becomes the variable's whole content.
    void AssignTextFilter(const TTextAction& action, TTextFilter& filter,
                          QString& textToTest) override;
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

private:
    // The left part of `action` as T when the action is of `type`; null otherwise.
    template <class T>
    const T* GroupData(const TTextAction& action, TTextActionType type) const;

    TVariables& FVariables;
};

} // namespace pyrax
