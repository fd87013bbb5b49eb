#pragma once
// The frames that name one of the 20 variables: which one is read, or which
// one is written and the name it gets.

#include "ui/frames/boundframe.h"

namespace pyrax {

class TPmItemDataList;

// Empties `items` and fills them with the 20 variables (ids 0 to 19):
// "Variable 1" ... "Variable 20" in the current language, each followed by
// " (name)" when the program's action list reports a current name for it.
void FillVariableItems(TPmItemDataList& items);
// Registers the texts of FillVariableItems.
void RegisterVariableItemTexts();

class TFrameVariable : public TBoundFrameOf<TVariableData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameVariable(TOperationPartType partType);
    TVYXDropDownButton* TypeButton() const { return FType; }

protected:
    // Variable 1.
    void ResetData() override;
    // Chooses the variable; the name is not the frame's to write.
    void LoadData(const TVariableData& stored) override;
    void SaveData(TVariableData& stored) override;

private:
    TVYXDropDownButton* FType;
};

class TFrameSaveToVariable : public TBoundFrameOf<TVariableData> {
    Q_OBJECT
public:
    explicit TFrameSaveToVariable(TOperationPartType partType);
    TVYXDropDownButton* TypeButton() const { return FType; }
    TVYXEdit* CurrentNameEdit() const { return FCurrentName; }
    TVYXEdit* NewNameEdit() const { return FNewName; }

protected:
    // Variable 1, both names empty.
    void ResetData() override;
    // The variable, its current name and the stored name as the new one.
    void LoadData(const TVariableData& stored) override;
    // The new name when it holds more than white space, else the current one.
    void SaveData(TVariableData& stored) override;
    // A chosen variable shows its current name.
    void AdjustOnChange() override;

private:
    void ShowCurrentName();

    TVYXDropDownButton* FType;
    TVYXEdit* FCurrentName;
    TVYXEdit* FNewName;
    // The variable whose current name FCurrentName shows.
    int FShownVariable = -1;
};

} // namespace pyrax
