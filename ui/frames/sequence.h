#pragma once
// The frame of a numbering put into or in place of each line's text: numbers
// or letters, start value, step, prefix and suffix. Whether the order is
// random follows from the part type alone.

#include "ui/frames/settingsframe.h"

namespace pyrax {

class TVYXDropDownButton;
class TVYXEdit;
class TVYXSpinEdit;

class TFrameSequence : public TSettingsFrameOf<TSequenceData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameSequence(TOperationPartType partType);

    TVYXDropDownButton* FormatButton() const { return FType; }
    TVYXEdit* PrefixEdit() const { return FPrefix; }
    TVYXEdit* SuffixEdit() const { return FSuffix; }
    TVYXEdit* StartEdit() const { return FStart; }
    TVYXSpinEdit* IncrementEdit() const { return FIncrement; }

protected:
    void FillItemLists() override;
    // Numbers from "0001" in steps of 1, no prefix or suffix.
    void ResetData() override;
    void LoadData(const TSequenceData& stored) override;
    void SaveData(TSequenceData& stored) override;
    // An emptied start value gets the current format's first value again.
    void AdjustOnChange() override;

private:
    // The start value takes only the format's characters and shows its first
    // value ("AAAA" or "0001").
    void SwitchFormat();
    bool Letters() const;

    TVYXDropDownButton* FType;
    TVYXEdit* FPrefix;
    TVYXEdit* FSuffix;
    TVYXEdit* FStart;
    TVYXSpinEdit* FIncrement;
};

} // namespace pyrax
