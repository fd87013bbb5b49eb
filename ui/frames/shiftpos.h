#pragma once
// The frame of a shift: the direction and the distance by which text moves
// forwards or backwards, or lines move up or down (line mode, the part type
// that moves lines).

#include "ui/frames/settingsframe.h"

class QLabel;

namespace pyrax {

class TVYXDropDownButton;
class TVYXSpinEdit;

class TFrameShiftPos : public TSettingsFrameOf<TShiftData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameShiftPos(TOperationPartType partType);

    // True when the frame moves lines.
    bool LineMode() const;
    TVYXDropDownButton* TypeButton() const { return FType; }
    TVYXSpinEdit* DistanceEdit() const { return FDistance; }
    QLabel* PlacesLabel() const { return FPlaces; }

protected:
    void FillItemLists() override;
    // Forwards (down) by 1.
    void ResetData() override;
    void LoadData(const TShiftData& stored) override;
    void SaveData(TShiftData& stored) override;

private:
    TVYXDropDownButton* FType;
    TVYXSpinEdit* FDistance;
    QLabel* FPlaces;
};

} // namespace pyrax
