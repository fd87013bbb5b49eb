#pragma once
// The frame that removes white space: where (both ends, the start, the end,
// or lines without text) and which kinds (spaces, tabs, ASCII control
// characters).

#include "ui/frames/settingsframe.h"

class QCheckBox;

namespace pyrax {

class TVYXDropDownButton;

class TFrameRemoveSpaces : public TSettingsFrameOf<TTrimData> {
    Q_OBJECT
public:
    // Reset.
    explicit TFrameRemoveSpaces(TOperationPartType partType);

    TVYXDropDownButton* TypeButton() const { return FType; }
    QCheckBox* SpacesBox() const { return FSpaces; }
    QCheckBox* TabsBox() const { return FTabs; }
    QCheckBox* ControlCharsBox() const { return FControlChars; }

protected:
    void FillItemLists() override;
    // Both ends, every kind.
    void ResetData() override;
    void LoadData(const TTrimData& stored) override;
    void SaveData(TTrimData& stored) override;

private:
    TVYXDropDownButton* FType;
    QCheckBox* FSpaces;
    QCheckBox* FTabs;
    QCheckBox* FControlChars;
};

} // namespace pyrax
