#pragma once
// The frames of the two filter groups: the actions inside run only on texts
// (TFrameTextFilter) or while a variable's content (TFrameVariableFilter)
// passes a comparison with a term. The term and its toggles "Aa" and "W" are
// hidden for "ist leer" and "ist nicht leer" (a term typed before stays in
// the settings); "W" is hidden, and saved off, for the pattern comparisons.

#include "ui/frames/settingsframe.h"

class QLabel;

namespace pyrax {

class TTermEditor;
class TVYXDropDownButton;

class TFrameTextFilter : public TSettingsFrameOf<TTextFilterData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameTextFilter(TOperationPartType partType);

    TVYXDropDownButton* CompareButton() const { return FFilterType; }
    TTermEditor* TermEditor() const { return FTerm; }

protected:
    // `withVariable`: the frame also chooses one of the variables.
    TFrameTextFilter(TOperationPartType partType, bool withVariable);

    void FillItemLists() override;
    void LoadData(const TTextFilterData& stored) override;
    void SaveData(TTextFilterData& stored) override;
    void UpdateVisibility() override;

    TVYXDropDownButton* FVariable = nullptr;

private:
    TVYXDropDownButton* FFilterType;
    QLabel* FTextLabel;
    TTermEditor* FTerm;
};

class TFrameVariableFilter : public TFrameTextFilter {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameVariableFilter(TOperationPartType partType);

    TVYXDropDownButton* VariableButton() const { return FVariable; }
};

// The caption of variable `index` (0 to 19) in the variable filter: the
// translated "Variable %s1" for a blank and the number from 1, followed by
// " (name)" when `name` is not empty.
QString VariableFilterCaption(int index, const QString& name);

} // namespace pyrax
