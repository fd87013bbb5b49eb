#pragma once
// The frame of one position or line number, counted from the start or from
// the end. The part types whose positions count lines (CountsLines in their
// row of partcatalogue.cpp) read "Zeile Nr.:", the others "Position:".

#include "ui/frames/settingsframe.h"

class QLabel;

namespace pyrax {

class TVYXDropDownButton;
class TVYXSpinEdit;

class TFrameSimplePos : public TSettingsFrameOf<TSimplePosData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameSimplePos(TOperationPartType partType);

    QLabel* DescrLabel() const { return FDescr; }
    TVYXSpinEdit* PosEdit() const { return FPos; }
    TVYXDropDownButton* OcrTypeButton() const { return FOcrType; }

    void UpdateLanguage() override;

protected:
    void FillItemLists() override;
    // Position 1 from the start.
    void ResetData() override;
    void LoadData(const TSimplePosData& stored) override;
    void SaveData(TSimplePosData& stored) override;

private:
    void UpdateDescr();

    QLabel* FDescr;
    TVYXSpinEdit* FPos;
    TVYXDropDownButton* FOcrType;
};

} // namespace pyrax
