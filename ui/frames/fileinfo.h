#pragma once
// The frame that chooses which property of the edited file (name, name
// without extension, extension, folder, full path) is saved into a variable.

#include "ui/frames/settingsframe.h"

namespace pyrax {

class TVYXDropDownButton;

class TFrameFileInfo : public TSettingsFrameOf<TFileInfoData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameFileInfo(TOperationPartType partType);

    TVYXDropDownButton* TypeButton() const { return FType; }

protected:
    void FillItemLists() override;
    // The file's name.
    void ResetData() override;
    void LoadData(const TFileInfoData& stored) override;
    void SaveData(TFileInfoData& stored) override;

private:
    TVYXDropDownButton* FType;
};

} // namespace pyrax
