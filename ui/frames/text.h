#pragma once
// The frame of a plain text (the constant saved into a variable): one memo.
// It edits only the text of its data and leaves the search settings alone.

#include "ui/frames/settingsframe.h"

namespace pyrax {

class TSynEditMemo;

class TFrameText : public TSettingsFrameOf<TTextOcsData> {
    Q_OBJECT
public:
    // An empty memo; not reset (the action list loads or resets it).
    explicit TFrameText(TOperationPartType partType);

    TSynEditMemo* Memo() const { return FMemo; }

protected:
    // An empty text.
    void ResetData() override;
    void LoadData(const TTextOcsData& stored) override;
    void SaveData(TTextOcsData& stored) override;

private:
    TSynEditMemo* FMemo;
};

} // namespace pyrax
